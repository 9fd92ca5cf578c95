/*
 * Keeps the look of the palette tiles as one binary registry value under the current user. Loading
 * reads the value into a buffer and parses it as a stream of fields, and saving builds the same
 * record in a buffer of exactly the computed size. SaveTo, LoadFrom and GetSaveSize therefore have
 * to change together, field for field. The typed tile sizes are checked by free functions that
 * return the message id of a refusal, which a formatter then turns into text.
 */
#include "panels/ColorListBoxParam.h"

#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/StringResources.h"
#include "resources/ids/Stitchora_RU.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kParamReserveBytes = 12;

CLogFont DefaultTileFont() {
    CLogFont font("Tahoma", 18);
    font.lfWeight = FW_NORMAL;
    return font;
}

int ReadTypedNumber(const CString& text) {
    // Digits after an optional sign, the rest ignored; far too long numbers saturate instead of overflowing.
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    // The sign is taken once and passed over. A minus gives a number below both minimums, so "-40"
    // is refused like a size that is too small.
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (value < 1000000000LL)
            value = value * 10 + (*p - '0');
    return static_cast<int>(negative ? -value : value);
}

} // namespace

CColorListBoxParam::CColorListBoxParam(const CString& valueName) : m_font(DefaultTileFont()), m_valueName(valueName) {
    // A failed load may already have overwritten some fields, so the defaults are set for all of
    // them again.
    if (!Load())
        SetDefaults();
}

// The value name does not take part, so two records stored under different names can be equal. The
// fonts are compared byte by byte, including what follows the end of the face name.
bool CColorListBoxParam::operator==(const CColorListBoxParam& o) const {
    return m_tileWidth == o.m_tileWidth && m_tileHeight == o.m_tileHeight && m_showIcon == o.m_showIcon &&
           m_showText == o.m_showText && m_markBold == o.m_markBold && m_markItalic == o.m_markItalic &&
           m_markUnderline == o.m_markUnderline && m_markDottedContour == o.m_markDottedContour &&
           m_markCrosshair == o.m_markCrosshair && m_textColumns == o.m_textColumns &&
           std::memcmp(static_cast<const LOGFONT*>(&m_font), static_cast<const LOGFONT*>(&o.m_font), sizeof(LOGFONT)) ==
               0;
}

void CColorListBoxParam::SetDefaults() {
    m_tileWidth = 150;
    m_tileHeight = 20;
    m_showIcon = 1;
    m_showText = 1;
    m_markBold = 1;
    m_markItalic = 1;
    m_markUnderline = 0;
    m_markDottedContour = 1;
    m_markCrosshair = 0;
    m_textColumns.assign(1, 0);
    m_font = DefaultTileFont();
}

// Two sizes, seven flag bytes, the column count, four bytes per column, the font and the reserve:
// one column gives 35 bytes plus the font. Save allocates just this much, so a new field must be
// added here as well.
uint32_t CColorListBoxParam::GetSaveSize() const {
    return 4 + 4 + 7 + 4 + 4 * static_cast<uint32_t>(m_textColumns.size()) + sizeof(LOGFONT) + kParamReserveBytes;
}

bool CColorListBoxParam::SaveTo(CMemoryStream& stream) const {
    if (!(stream.WriteDword(m_tileWidth) && stream.WriteDword(m_tileHeight) && stream.WriteByte(m_showIcon) &&
          stream.WriteByte(m_showText) && stream.WriteByte(m_markBold) && stream.WriteByte(m_markItalic) &&
          stream.WriteByte(m_markUnderline) && stream.WriteByte(m_markDottedContour) &&
          stream.WriteByte(m_markCrosshair) && stream.WriteDword(static_cast<int32_t>(m_textColumns.size()))))
        return false;
    for (int32_t id : m_textColumns)
        if (!stream.WriteDword(id))
            return false;
    return stream.WriteLogFont(m_font) && stream.WriteZeros(kParamReserveBytes);
}

bool CColorListBoxParam::LoadFrom(CMemoryStream& stream) {
    int32_t count = 0;
    if (!(stream.ReadDword(m_tileWidth) && stream.ReadDword(m_tileHeight) && stream.ReadByte(m_showIcon) &&
          stream.ReadByte(m_showText) && stream.ReadByte(m_markBold) && stream.ReadByte(m_markItalic) &&
          stream.ReadByte(m_markUnderline) && stream.ReadByte(m_markDottedContour) &&
          stream.ReadByte(m_markCrosshair) && stream.ReadDword(count)))
        return false;
    // The old columns go before the count is judged, so a failure from here on leaves the list
    // empty or partly filled. With 40 bytes remaining a count of 11 is refused, as only ten ids
    // fit.
    m_textColumns.clear();
    // A count the remaining bytes cannot hold fails before anything is reserved.
    if (count < 0 || static_cast<uint32_t>(count) > stream.GetRemaining() / 4)
        return false;
    m_textColumns.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        if (!stream.ReadDword(id))
            return false;
        m_textColumns.push_back(id);
    }
    if (!stream.ReadLogFont(m_font))
        return false;
    // The stored name may lack its terminator, and code that reads it as a string would run past
    // the array.
    m_font.lfFaceName[LF_FACESIZE - 1] = '\0';
    // The reserve has to be present too: a record that ends right after the font does not load.
    return stream.Skip(kParamReserveBytes);
}

bool CColorListBoxParam::Load() {
    CRegistryReadKey key(ProgramKeyPath, HKEY_CURRENT_USER);
    DWORD size = 0;
    if (!key.IsOpen() || !key.GetValueSize(m_valueName, size) || size == 0)
        return false;
    std::vector<BYTE> bytes(size);
    DWORD read = size;
    if (!key.QueryValue(m_valueName, bytes.data(), size, &read) || read > size)
        return false;
    // The stream covers the bytes really read, which may be fewer than the size asked for before.
    CMemoryStream stream(bytes.data(), read);
    return LoadFrom(stream);
}

bool CColorListBoxParam::Save() const {
    // The buffer has its full size from the start because the stream writes into this memory and
    // the registry call takes all of it.
    std::vector<BYTE> bytes(GetSaveSize());
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!SaveTo(stream))
        return false;
    CRegistryWriteKey key(ProgramKeyPath, HKEY_CURRENT_USER);
    return key.IsOpen() && key.SetBinary(m_valueName, bytes.data(), static_cast<DWORD>(bytes.size()));
}

UINT CheckTileWidth(const CString& text, int largestWidth, int& width) {
    // The number is handed back even when it is refused, so a caller should parse into a local
    // variable, as ApplyTileSizes does.
    width = ReadTypedNumber(text);
    return width < kTileWidthMin || width > largestWidth ? IDS_TILE_WIDTH_INVALID : 0;
}

UINT CheckTileHeight(const CString& text, int& height) {
    height = ReadTypedNumber(text);
    return height < kTileHeightMin || height > kTileHeightMax ? IDS_TILE_HEIGHT_INVALID : 0;
}

CString FormatTileSizeRefusal(UINT id, const CString& text, int largestWidth) {
    std::string format;
    LoadStringStd(id, format);
    const bool width = id == IDS_TILE_WIDTH_INVALID;
    char buffer[512];
    // The message text must take a string and then two integers, in that order. A result longer
    // than the buffer is cut at 511 characters.
    std::snprintf(buffer, sizeof buffer, format.c_str(), text.c_str(), width ? kTileWidthMin : kTileHeightMin,
                  width ? largestWidth : kTileHeightMax);
    return buffer;
}
