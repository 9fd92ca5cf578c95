#include "palette_editor/PaletteExportData.h"

#include "foundation/RecordBlob.h"

namespace tintarium {

namespace {
constexpr uint32_t kElementReserve = 32;
constexpr uint32_t kTailReserve = 64;
} // namespace

void CPaletteExportData::SetDefaults() {
    m_elements.fill(CPdfTextStyle{});
    m_margin = 30;
    m_showTitle = 1;
    m_creator.clear();
    m_author.clear();
    m_title.clear();
    m_headerText.clear();
    m_footerText.clear();
}

uint32_t CPaletteExportData::GetStreamSize() const {
    uint32_t size = 0;
    for (const CPdfTextStyle& e : m_elements)
        size += CMemoryStream::SizeOfString(e.m_face) + 12 + kElementReserve;
    for (const CString* s : {&m_headerText, &m_footerText, &m_creator, &m_author, &m_title})
        size += CMemoryStream::SizeOfString(*s);
    return size + 4 + 1 + kTailReserve;
}

bool CPaletteExportData::Write(CMemoryStream& s) const {
    for (const CPdfTextStyle& e : m_elements)
        if (!s.WriteString(e.m_face) || !s.WriteDword(e.m_size) || !s.WriteDword(e.m_orientation) ||
            !s.WriteDword(e.m_color) || !s.WriteZeros(kElementReserve))
            return false;
    return s.WriteDword(m_margin) && s.WriteByte(m_showTitle) && s.WriteString(m_headerText) &&
           s.WriteString(m_footerText) && s.WriteString(m_creator) && s.WriteString(m_author) &&
           s.WriteString(m_title) && s.WriteZeros(kTailReserve);
}

bool CPaletteExportData::Read(CMemoryStream& s) {
    for (CPdfTextStyle& e : m_elements)
        if (!s.ReadString(e.m_face) || !s.ReadDword(e.m_size) || !s.ReadDword(e.m_orientation) ||
            !s.ReadDword(e.m_color) || !s.Skip(kElementReserve))
            return false;
    return s.ReadDword(m_margin) && s.ReadByte(m_showTitle) && s.ReadString(m_headerText) &&
           s.ReadString(m_footerText) && s.ReadString(m_creator) && s.ReadString(m_author) && s.ReadString(m_title) &&
           s.Skip(kTailReserve);
}

bool CPaletteExportData::Save() const {
    return SaveRecordBlob(kValueName, EBlobForm::Sealed, GetStreamSize(),
                          [this](CMemoryStream& s) { return Write(s); });
}

bool CPaletteExportData::Load() {
    return LoadRecordBlob(
        kValueName, EBlobForm::Sealed, [this](CMemoryStream& s) { return Read(s); }, [this] { SetDefaults(); });
}

const std::vector<CString>& GetPdfFontNames() {
    static const std::vector<CString> names = {
        "Arial",          "Arial,Bold",         "Arial,Italic",      "Arial,Bold,Italic",
        "Century",        "Century,Bold",       "Century,Italic",    "Century,Bold,Italic",
        "Courier",        "Courier-Bold",       "Courier-Oblique",   "Courier-BoldOblique",
        "Helvetica",      "Helvetica-Bold",     "Helvetica-Oblique", "Helvetica-BoldOblique",
        "Tahoma",         "Tahoma,Bold",        "Verdana",           "Verdana,Bold",
        "Verdana,Italic", "Verdana,Bold,Italic"};
    return names;
}

} // namespace tintarium
