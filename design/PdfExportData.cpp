/*
 * Loads the old PDF settings record field by field, with the format number deciding which optional
 * parts are present. Read runs ReadFields, which passes fonts, byte blocks, the inner block and
 * the colour list to their own readers and stops at the first failure. Nothing in the stream marks
 * where a field begins, so each reader must consume exactly its own bytes for the next one to line
 * up.
 */
#include "design/PdfExportData.h"

#include "foundation/MemoryStream.h"

namespace {

constexpr uint32_t kInnerReservedBytes = 32;
constexpr uint32_t kTrailingReservedBytes = 3;

} // namespace

bool CRtfData::Read(CMemoryStream& stream) {
    int32_t length = 0;
    // The length is compared with the remaining data before the buffer is allocated, so a count
    // far beyond the data is refused without asking for that memory.
    if (!stream.ReadDword(length) || length < 0 || static_cast<uint32_t>(length) > stream.GetRemaining())
        return false;
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    if (!stream.GetRaw(bytes.data(), static_cast<uint32_t>(length)))
        return false;
    // Replaced only after the whole block has arrived, so a failed read leaves the old bytes.
    m_bytes = std::move(bytes);
    return true;
}

void CPdfInnerBlock::SetDefaults() {
    m_value = 3;
    for (CString& text : m_texts)
        text.clear();
    for (CPdfFontChoice& font : m_fonts)
        font = CPdfFontChoice();
}

bool CPdfInnerBlock::Read(CMemoryStream& stream) {
    if (!stream.ReadDword(m_value))
        return false;
    for (CString& text : m_texts) {
        if (!stream.ReadString(text))
            return false;
    }
    for (CPdfFontChoice& font : m_fonts) {
        if (!font.ReadStream(stream))
            return false;
    }
    // These bytes are not kept but must be consumed, or the fields after the inner block would be
    // read from them.
    return stream.Skip(kInnerReservedBytes);
}

CPdfExportData::CPdfExportData() {
    // The switches and numbers have no initialisers of their own; this call gives them their
    // values.
    SetDefaults();
}

void CPdfExportData::SetDefaults() {
    static const struct {
        const char* face;
        int size;
    } kFonts[FONT_COUNT] = {
        {"Arial", 10},
        {"Arial", 9},
        {"Arial,Bold,Italic", 16},
        {"Arial", 9},
        {"Arial,Bold,Italic", 12},
        {"Tahoma", 12},
        {"Tahoma", 10},
        {"Tahoma", 11},
        {"Tahoma", 12},
    };
    for (int i = 0; i < FONT_COUNT; ++i) {
        // A fresh font resets orientation and colour, which SetFace leaves alone; m_label
        // survives, since font assignment copies just the stored part.
        m_fonts[i] = CPdfFont();
        m_fonts[i].SetFace(kFonts[i].face, kFonts[i].size);
    }
    m_designImageSwitch = 1;
    m_switchB = 1;
    m_colorListSwitch = 1;
    m_afterColorListSwitch = 1;
    m_switchE = 0;
    m_colorTableMode = 0;
    m_switchG = 1;
    m_switchH = 0;
    m_readingScheme = 0;
    m_byteI = 1;
    m_byteJ = 1;
    m_listColumns = 2;
    m_wordChartValue = 20;
    m_byteK = 0;
    m_margin = 30;
    m_createBookmarks = 1;
    m_byteL = 1;
    m_headerText.clear();
    m_footerText.clear();
    m_symbolFace = "Symbol";
    m_textM.clear();
    m_textN.clear();
    for (CRtfData& block : m_blocks)
        block.Clear();
    m_creator.clear();
    m_author.clear();
    m_title.clear();
    m_byteO = 0;
    m_inner.SetDefaults();
    m_byteP = 1;
    m_byteQ = 0;
    m_byteR = 0;
    m_colorList.ResetColumns();
    m_byteS = 0;
}

bool CPdfExportData::Read(CMemoryStream& stream, int version) {
    if (ReadFields(stream, version))
        return true;
    // By now some fields may hold stream values, so the record is reset rather than left as a
    // mixture.
    SetDefaults();
    return false;
}

bool CPdfExportData::ReadFields(CMemoryStream& s, int version) {
    for (int i = 0; i < FONT_COUNT; ++i) {
        // Versions 0 and 1 store eight fonts; this slot keeps what it had, which is
        // Arial,Bold,Italic at 12 in a new record.
        if (i == FONT_DESIGN_IMAGE && version < 2)
            continue;
        if (!m_fonts[i].ReadStream(s))
            return false;
    }
    // The order of the terms is the layout of the stream: && evaluates left to right and stops at
    // the first short read.
    if (!(s.ReadByte(m_designImageSwitch) && s.ReadByte(m_switchB) && s.ReadByte(m_colorListSwitch) &&
          s.ReadByte(m_afterColorListSwitch) && s.ReadByte(m_switchE) && s.ReadByte(m_colorTableMode) &&
          s.ReadByte(m_switchG) && s.ReadByte(m_switchH) && s.ReadDword(m_readingScheme) && s.ReadByte(m_byteI) &&
          s.ReadByte(m_byteJ) && s.ReadDword(m_listColumns) && s.ReadDword(m_wordChartValue) && s.ReadByte(m_byteK) &&
          s.ReadDword(m_margin) && s.ReadByte(m_createBookmarks) && s.ReadByte(m_byteL) && s.ReadString(m_headerText) &&
          s.ReadString(m_footerText) && s.ReadString(m_symbolFace) && s.ReadString(m_textM) && s.ReadString(m_textN)))
        return false;
    if (m_symbolFace.empty())
        m_symbolFace = "Symbol";
    for (CRtfData& block : m_blocks) {
        if (!block.Read(s))
            return false;
    }
    if (!(s.ReadString(m_creator) && s.ReadString(m_author) && s.ReadString(m_title) && s.ReadByte(m_byteO)))
        return false;
    if (version >= 3 && !m_inner.Read(s))
        return false;
    if (!(s.ReadByte(m_byteP) && s.ReadByte(m_byteQ) && s.ReadByte(m_byteR)))
        return false;
    if (version >= 4 && !m_colorList.LoadFrom(s))
        return false;
    return s.ReadByte(m_byteS) && s.Skip(kTrailingReservedBytes);
}
