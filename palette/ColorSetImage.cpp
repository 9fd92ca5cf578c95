// The binary palette image: the palette as it travels in palette files, design files and to the palette editor.

#include "palette/ColorSet.h"

#include "foundation/MemoryStream.h"
#include "palette/PaletteDesign.h"

#include <algorithm>

namespace {

// Lays a palette out as one run of fields with no tags, so every field is found only by its place.
// GetBinarySize, WriteBinary and ReadBinary walk the same order: version block, kind, path,
// colours, list orders, palette text, sources and reserved bytes. A change to one must be made in
// the others, and older images must still read, which the version tests in ReadColorRecord and
// ReadImageTail take care of. The caller sizes the buffer with GetBinarySize before it writes.
// RebuildSourcePalettes fills in the sources from a design.
constexpr int32_t kImageVersion = 12;
constexpr uint32_t kKindReserved = 124;
constexpr uint32_t kTailReserved = 123;
constexpr uint32_t kColorReserved = 24;
// The parts of a record that are not strings: seven 4-byte words (28), six single bytes, two
// colours of 3 bytes (6) and the 24 reserved bytes, 28 + 6 + 6 + 24 = 64.
constexpr uint32_t kColorFixedSize = 64;
// Kind and colour count, 4 bytes each, and the 32 reserved bytes.
constexpr uint32_t kSourceFixedSize = 40;
constexpr uint32_t kSourceReserved = 32;

uint32_t ColorRecordSize(const CPaletteColor& c) {
    return kColorFixedSize + CMemoryStream::SizeOfString(c.m_mfgCode) + CMemoryStream::SizeOfString(c.m_nick) +
           CMemoryStream::SizeOfString(c.m_colorType) + CMemoryStream::SizeOfString(c.m_paletteName) +
           CMemoryStream::SizeOfString(c.m_shine) + CMemoryStream::SizeOfString(c.m_article) +
           CMemoryStream::SizeOfString(c.m_typeColor) + CMemoryStream::SizeOfString(c.m_durability) +
           CMemoryStream::SizeOfString(c.m_safeColor) + CMemoryStream::SizeOfString(c.m_miscInfo);
}

bool WriteColorRecord(CMemoryStream& s, const CPaletteColor& c) {
    // The chain stops at the first write that fails, and the stream then holds part of a record.
    // The order here is the one ReadColorRecord expects for version 12.
    return s.WriteDword(c.GetColorRef()) && s.WriteString(c.m_mfgCode) && s.WriteString(c.m_nick) &&
           s.WriteString(c.m_colorType) && s.WriteString(c.m_paletteName) && s.WriteByte(c.m_beadShape) &&
           s.WriteString(c.m_shine) && s.WriteString(c.m_article) && s.WriteColor(c.m_symbolColor) &&
           s.WriteByte(c.m_contourWidthScreen) && s.WriteByte(c.m_contourWidthExport) && s.WriteByte(c.m_symbolSize) &&
           s.WriteZeros(kColorReserved) && s.WriteDword(c.m_index) && s.WriteByte(c.m_enabled) &&
           s.WriteDword(c.m_beadsTube) && s.WriteDword(c.m_tubePriceCent) && s.WriteString(c.m_typeColor) &&
           s.WriteDword(c.m_gramsTube) && s.WriteDword(c.m_symbolCode) && s.WriteByte(c.m_symbolInk) &&
           s.WriteString(c.m_durability) && s.WriteString(c.m_safeColor) && s.WriteString(c.m_miscInfo) &&
           s.WriteDword(c.m_kind) && s.WriteColor(c.m_contourColor);
}

bool WriteSource(CMemoryStream& s, const CSourcePalette& source) {
    return s.WriteString(source.m_path) && s.WriteString(source.m_title) && s.WriteDword(source.m_kind) &&
           s.WriteDword(source.m_colorCount) && s.WriteZeros(kSourceReserved);
}

bool ReadSource(CMemoryStream& s, CSourcePalette& source) {
    return s.ReadString(source.m_path) && s.ReadString(source.m_title) && s.ReadDword(source.m_kind) &&
           s.ReadDword(source.m_colorCount) && s.Skip(kSourceReserved);
}

// Widths and sizes outside what the drawing code handles read as the defaults.
BYTE Checked(BYTE value, BYTE low, BYTE high, BYTE fallback) {
    return value < low || value > high ? fallback : value;
}

} // namespace

uint32_t CColorSet::GetColorRecordSize(const CPaletteColor& color) {
    return ColorRecordSize(color);
}

bool CColorSet::WriteColorRecordTo(CMemoryStream& stream, const CPaletteColor& color) {
    return WriteColorRecord(stream, color);
}

uint32_t CColorSet::GetBinarySize() const {
    // The 16 bytes are the version and the three words after it. Summing in 64 bits keeps a huge
    // palette from wrapping round to a small, believable size. Without strings and lists the fixed
    // parts come to 16 + 4 + 124 + 4 + 4 + 123 = 275 bytes.
    uint64_t size = 16 + CMemoryStream::SizeOfString(m_versionBlock.m_text1) +
                    CMemoryStream::SizeOfString(m_versionBlock.m_text2) + 4 + kKindReserved +
                    CMemoryStream::SizeOfString(m_path) + 4;
    for (const CPaletteColor& color : m_colors)
        size += ColorRecordSize(color);
    size += CMemoryStream::SizeOfIntVector(m_listOrderA) + CMemoryStream::SizeOfIntVector(m_listOrderB) +
            CMemoryStream::SizeOfIntVector(m_listOrderC) + CMemoryStream::SizeOfString(m_paletteText) + 4;
    for (const CSourcePalette& source : m_sources)
        size +=
            CMemoryStream::SizeOfString(source.m_path) + CMemoryStream::SizeOfString(source.m_title) + kSourceFixedSize;
    size += kTailReserved;
    // A size that does not fit makes the caller's buffer, and so the write, fail.
    return static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX));
}

bool CColorSet::WriteBinary(CMemoryStream& s) const {
    const CPaletteVersionBlock& v = m_versionBlock;
    // The constant is written, not v.m_version, because the layout below is that of version 12
    // whatever image the palette came from.
    if (!(s.WriteDword(kImageVersion) && s.WriteDword(v.m_flags) && s.WriteDword(v.m_reserved1) &&
          s.WriteDword(v.m_reserved2) && s.WriteString(v.m_text1) && s.WriteString(v.m_text2)))
        return false;
    if (!(s.WriteDword(m_kind) && s.WriteZeros(kKindReserved) && s.WriteString(m_path)))
        return false;
    // The count is stored as a signed 32-bit word, and the reader refuses a negative one.
    if (m_colors.size() > INT32_MAX || !s.WriteDword(static_cast<int32_t>(m_colors.size())))
        return false;
    for (const CPaletteColor& color : m_colors) {
        if (!WriteColorRecord(s, color))
            return false;
    }
    if (!(s.WriteIntVector(m_listOrderA) && s.WriteIntVector(m_listOrderB) && s.WriteIntVector(m_listOrderC) &&
          s.WriteString(m_paletteText)))
        return false;
    if (m_sources.size() > INT32_MAX || !s.WriteDword(static_cast<int32_t>(m_sources.size())))
        return false;
    for (const CSourcePalette& source : m_sources) {
        if (!WriteSource(s, source))
            return false;
    }
    return s.WriteZeros(kTailReserved);
}

bool CColorSet::ReadBinary(CMemoryStream& s) {
    Clear();
    CPaletteVersionBlock& v = m_versionBlock;
    uint32_t version = 0;
    if (!(s.ReadDword(version) && s.ReadDword(v.m_flags) && s.ReadDword(v.m_reserved1) && s.ReadDword(v.m_reserved2) &&
          s.ReadString(v.m_text1) && s.ReadString(v.m_text2)))
        return false;
    // Holds the stream's version only while reading; at the end it becomes 12 again and the
    // version read moves to m_loadedVersion.
    v.m_version = static_cast<int32_t>(version);
    // Older images have neither the kind nor its reserved bytes, and m_kind then keeps the value
    // the caller gave it.
    if (version >= 7 && !(s.ReadDword(m_kind) && s.Skip(kKindReserved)))
        return false;
    int32_t count = 0;
    // A negative count must be refused before the cast to size_t below, which would make it
    // enormous.
    if (!(s.ReadString(m_path) && s.ReadDword(count)) || count < 0) {
        Clear();
        return false;
    }
    // Every colour record takes at least 25 bytes: room for what the stream can hold, made once.
    m_colors.reserve(std::min<size_t>(static_cast<size_t>(count), s.GetRemaining() / 25));
    for (int32_t i = 0; i < count; ++i) {
        CPaletteColor color(CRgbColor(0, 0, 0), CString());
        if (!ReadColorRecord(s, version, color)) {
            Clear();
            return false;
        }
        m_colors.push_back(std::move(color));
    }
    m_sourceFormat = 1;
    // The tail begins with version 8; before that the image ends with its last colour.
    if (version >= 8) {
        if (!ReadImageTail(s, version))
            return false;
    } else {
        m_listOrderA.clear();
        m_sources.clear();
    }
    v.m_loadedVersion = static_cast<int32_t>(version);
    v.m_version = kImageVersion;
    return true;
}

bool CColorSet::ReadColorRecord(CMemoryStream& s, uint32_t version, CPaletteColor& c) {
    COLORREF color = 0;
    // Members that an older record lacks get a default here or, like m_gramsTube below version 2,
    // keep what the caller's colour held.
    if (!(s.ReadDword(color) && s.ReadString(c.m_mfgCode) && s.ReadString(c.m_nick) && s.ReadString(c.m_colorType) &&
          s.ReadString(c.m_paletteName) && s.ReadByte(c.m_beadShape)))
        return false;
    c.m_color.SetColorRef(color);
    c.m_shine.clear();
    c.m_article.clear();
    if (version >= 10 && !(s.ReadString(c.m_shine) && s.ReadString(c.m_article)))
        return false;
    c.m_symbolColor = CRgbColor(0, 0, 0);
    if (version >= 11 && !s.ReadColor(c.m_symbolColor))
        return false;
    c.m_contourWidthScreen = 1;
    c.m_contourWidthExport = 1;
    c.m_symbolSize = 100;
    // The reserved block shrank as fields were added, so each version has its own length to skip.
    // Version 10 skips 30 bytes; version 11 spends the same 30 on the 3-byte symbol colour read
    // above, 3 sizes and 24 reserved bytes. A wrong length would shift every later field.
    if (version < 7) {
        if (!s.Skip(2))
            return false;
    } else if (version <= 9) {
        if (!s.Skip(32))
            return false;
    } else if (version == 10) {
        if (!s.Skip(30))
            return false;
    } else {
        BYTE screen = 0, output = 0, size = 0;
        if (!(s.ReadByte(screen) && s.ReadByte(output) && s.ReadByte(size) && s.Skip(kColorReserved)))
            return false;
        // A value out of range is replaced, not moved to the nearest limit: a screen width of 16
        // stays, 17 becomes 1, and a symbol size of 39 becomes 100.
        c.m_contourWidthScreen = Checked(screen, 1, 16, 1);
        c.m_contourWidthExport = Checked(output, 1, 32, 1);
        c.m_symbolSize = Checked(size, 40, 200, 100);
    }
    int32_t dropped = 0;
    // Records up to version 5 have one more word before the index; it is read only to get past it.
    if (version <= 5 && !s.ReadDword(dropped))
        return false;
    if (!(s.ReadDword(c.m_index) && s.ReadByte(c.m_enabled) && s.ReadDword(c.m_beadsTube) &&
          s.ReadDword(c.m_tubePriceCent) && s.ReadString(c.m_typeColor)))
        return false;
    if (version >= 2 && !s.ReadDword(c.m_gramsTube))
        return false;
    c.m_symbolCode = 0;
    if (version >= 3 && !s.ReadDword(c.m_symbolCode))
        return false;
    c.m_symbolInk = 0;
    if (version >= 4 && !s.ReadByte(c.m_symbolInk))
        return false;
    if (version >= 5 && !(s.ReadString(c.m_durability) && s.ReadString(c.m_safeColor) && s.ReadString(c.m_miscInfo)))
        return false;
    c.m_kind = 0;
    if (version >= 7 && !s.ReadDword(c.m_kind))
        return false;
    if (version >= 9)
        return s.ReadColor(c.m_contourColor);
    // Before version 9 no contour colour was stored, so it is derived from the bead colour, on a
    // copy that leaves m_color unchanged.
    c.m_contourColor = c.m_color;
    c.m_contourColor.Invert();
    return true;
}

bool CColorSet::ReadImageTail(CMemoryStream& s, uint32_t version) {
    if (!s.ReadIntVector(m_listOrderA))
        return false;
    // Versions 8 to 11 hold list A alone, and the palette text follows it directly.
    if (version >= 12 && !(s.ReadIntVector(m_listOrderB) && s.ReadIntVector(m_listOrderC)))
        return false;
    int32_t count = 0;
    if (!(s.ReadString(m_paletteText) && s.ReadDword(count)) || count < 0)
        return false;
    m_sources.clear();
    // Nothing is reserved from the count, so one that is too large ends at the first record that
    // cannot be read.
    for (int32_t i = 0; i < count; ++i) {
        CSourcePalette source;
        if (!ReadSource(s, source))
            return false;
        m_sources.push_back(std::move(source));
    }
    return s.Skip(kTailReserved);
}

void CColorSet::RebuildSourcePalettes(const IPaletteDesign& design) {
    m_listOrderA.clear();
    m_sources.clear();
    if (m_colors.empty())
        return;
    for (int part = 0; part < design.GetPartCount(); ++part) {
        for (int cell = 0; cell < design.GetCellCount(part); ++cell) {
            for (int sub = 0; sub < design.GetSubCellCount(part, cell); ++sub) {
                const int index = design.GetSubCellColorIndex(part, cell, sub);
                // The colour is fetched from m_colors directly, without the fallback of GetColor,
                // so an index outside the palette has to be dropped here.
                if (design.GetSubCellShown(part, cell, sub) == 0 || index < 0 || index >= GetColorCount())
                    continue;
                const CPaletteColor& color = m_colors[index];
                // The palette name stands in for the path, and the constructor takes the title
                // from it; find then compares title and kind.
                const CSourcePalette source(color.m_paletteName, color.m_kind, 1);
                auto found = std::find(m_sources.begin(), m_sources.end(), source);
                if (found != m_sources.end())
                    ++found->m_colorCount;
                else
                    m_sources.push_back(source);
            }
        }
    }
}
