// Text palettes, the other bead program's ".btc" palettes and the XML export.

#include "palette/ColorSet.h"

#include "foundation/Texts.h"
#include "palette/TextPieceReader.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/XmlText.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kTextPieceLimit = 510;
constexpr size_t kBtcMaxColors = 1024;
constexpr BYTE kBtcMagicA[4] = {0x62, 0x74, 0x63, 0x40};
constexpr BYTE kBtcMagicB[4] = {0x40, 0x40, 0x00, 0x00};
constexpr size_t kBtcCountOffsetF = 19;
constexpr size_t kBtcCountOffsetL = 20;
constexpr size_t kBtcCountOffsetB = 16;
constexpr DWORD kDefaultBeadsTube = 2000;
constexpr DWORD kBtcBeadsTube = 1000;
constexpr DWORD kBtcTubePriceCent = 100;

CString LineError(const char* what, int lineNumber, const CString& line) {
    return "Invalid line " + std::to_string(lineNumber) + " of the palette file" + what + "\n" + line;
}

// Texts end at their first zero byte, as every record that stores them reads them back.
void CutAtZero(CString& text) {
    text.resize(std::strlen(text.c_str()));
}

// Takes the token between the first `open` and the next `close` out of the line, with the one character before
// `open`. Missing when `open` is absent, the first or the last character, or not closed.
bool TakeToken(CString& line, char open, char close, CString& value) {
    value.clear();
    const size_t start = line.find(open);
    if (start == CString::npos || start == 0 || start + 1 >= line.size())
        return false;
    const size_t end = line.find(close, start + 1);
    if (end == CString::npos)
        return false;
    value = line.substr(start + 1, end - start - 1);
    CutAtZero(value);
    // Dropping the character before the opening sign keeps single blanks between the remaining
    // fields: "12 {A1} 255" gives the value "A1" and leaves "12 255". The check for start == 0
    // above is what keeps start - 1 from wrapping.
    line = line.substr(0, start - 1) + line.substr(end + 1);
    return true;
}

// The C library's "%u": blanks, a sign and digits; a negative number wraps.
bool ScanUnsigned(const CString& text, DWORD& value) {
    unsigned v = 0;
    if (std::sscanf(text.c_str(), "%u", &v) != 1)
        return false;
    value = v;
    return true;
}

// The C library's "%f" with '.' as the point, whatever the locale.
bool ScanFloat(const CString& text, float& value) {
    const char* p = text.c_str();
    const char* const end = p + std::strlen(p);
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over by
    // hand. The plus of "+-5" is left in place, which makes that text fail instead of being read
    // as -5.
    while (p < end && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (p < end && *p == '+' && p + 1 < end && p[1] != '-')
        ++p;
    float v = 0;
    const auto result = std::from_chars(p, end, v);
    if (result.ec == std::errc::invalid_argument || result.ptr == p)
        return false;
    value = v;
    return true;
}

// The first byte is widened to unsigned before the shift, because shifting it by 24 as an int
// could reach the sign bit. The bytes 0, 0, 1, 2 give 258.
uint32_t LoadBigEndian(const BYTE* bytes) {
    return (static_cast<uint32_t>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
}

// A text of one length byte and that many characters, lying wholly before `size`.
bool ReadBtcText(const BYTE* bytes, size_t size, size_t& at, CString& text) {
    // The order of the two tests matters: size - at - 1 cannot wrap once at < size is known. With
    // size 10 and at 7, two bytes follow the length byte, so a stored length of 3 is refused.
    if (at >= size || bytes[at] > size - at - 1)
        return false;
    const size_t length = bytes[at];
    text.assign(reinterpret_cast<const char*>(bytes + at + 1), length);
    CutAtZero(text);
    // Moves on by the stored length, not by the length after the cut, so the next field is still
    // found when a text contained a zero byte.
    at += 1 + length;
    return true;
}

// A colour is five fixed bytes, of which the first three are red, green and blue, followed by two
// length-prefixed texts. The caller must pass at no greater than size, or the subtraction wraps.
// On failure the colour may be partly filled.
bool ReadBtcColor(const BYTE* bytes, size_t size, size_t& at, CPaletteColor& color) {
    if (size - at < 5)
        return false;
    color.m_color.Set(bytes[at], bytes[at + 1], bytes[at + 2]);
    at += 5;
    return ReadBtcText(bytes, size, at, color.m_mfgCode) && ReadBtcText(bytes, size, at, color.m_nick);
}

void AddAttribute(CString& element, const char* name, const CString& value) {
    element += ' ';
    element += name;
    element += "=\"";
    element += platform::XmlEscape(value);
    element += '"';
}

CString Unsigned(uint32_t value) {
    return std::to_string(value);
}

CString Fixed5(float value) {
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 5);
    return result.ec == std::errc() ? CString(text, result.ptr) : CString("0.00000");
}

} // namespace

// The first piece is read as the title and then dropped. A file without even that piece counts as
// read successfully and leaves the set cleared.
bool CColorSet::ReadTextPaletteFile(CTextPieceReader& file, CString& error) {
    error.clear();
    Clear();
    CString title;
    if (!file.ReadPiece(title, kTextPieceLimit))
        return true;
    m_sourceFormat = 1;
    return ReadTextPalette(file, error);
}

bool CColorSet::ReadTextPalette(CTextPieceReader& file, CString& error) {
    error.clear();
    Clear();
    int lineNumber = 1;
    CString line;
    while (file.ReadPiece(line, kTextPieceLimit)) {
        CPaletteColor color(CRgbColor(0, 0, 0), CString());
        // One bad line ends the reading with false, but the colours of the lines before it stay in
        // m_colors.
        if (!ParseTextColorLine(line, color, lineNumber, error))
            return false;
        m_colors.push_back(std::move(color));
        // A false answer from the progress hook stops early without being an error: the result is
        // true and the colours read so far are kept.
        if (!OnReadProgress(lineNumber))
            return true;
    }
    return true;
}

// Each marked field is cut out of a working copy by its own signs, so the fields may stand in any
// order, and what remains must start with four numbers. "7 {A1} (x) [NO] 255 0 16" shrinks to "7
// 255 0 16", which gives index 7, colour 255, 0, 16 and a disabled entry.
bool CColorSet::ParseTextColorLine(const CString& line, CPaletteColor& color, int& lineNumber, CString& error) const {
    ++lineNumber;
    CString rest = line, value;
    if (!TakeToken(rest, '{', '}', color.m_mfgCode)) {
        error = LineError(" (mfg code)", lineNumber, line);
        return false;
    }
    // This field must be present, but its text is not stored. The stored tube price comes from the
    // field between two '=' signs below.
    if (!TakeToken(rest, '(', ')', value)) {
        error = LineError(" (price)", lineNumber, line);
        return false;
    }
    const bool flagGiven = TakeToken(rest, '[', ']', value);
    // Only the exact text "NO" disables the colour. Any other text, or no flag at all, leaves it
    // enabled.
    color.m_enabled = flagGiven && value == "NO" ? 0 : 1;
    CString beads, price, grams;
    // These three fields are optional. TakeToken empties its result first, so a missing field
    // reaches the number scans below as an empty text and fails there, which selects the default.
    TakeToken(rest, '|', '|', beads);
    TakeToken(rest, '=', '=', price);
    TakeToken(rest, '~', '~', grams);
    int index = 0, red = 0, green = 0, blue = 0;
    if (std::sscanf(rest.c_str(), "%d %d %d %d", &index, &red, &green, &blue) < 4) {
        error = LineError("", lineNumber, line);
        return false;
    }
    color.m_index = index;
    // The casts keep the low byte of each number, so 256 is stored as 0.
    color.m_color.Set(static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue));
    if (!ScanUnsigned(beads, color.m_beadsTube))
        color.m_beadsTube = kDefaultBeadsTube;
    if (!ScanUnsigned(price, color.m_tubePriceCent))
        color.m_tubePriceCent = 0;
    // The result is ignored on purpose of the default: on failure ScanFloat does not touch
    // m_gramsTube, and the colour keeps the value it was constructed with.
    ScanFloat(grams, color.m_gramsTube);
    return true;
}

// Tries the two layouts in turn, told apart by their first four bytes, and records which one
// fitted as source format 3 or 4. The colours go to the caller's vector, while brand and author
// are written straight into this set, possibly even when the read fails later.
bool CColorSet::ReadBtcFile(const CString& path, std::vector<CPaletteColor>& colors) {
    std::vector<BYTE> data;
    if (!platform::ReadFileBytes(path, data))
        return false;
    if (ReadBtcLayoutA(data.data(), data.size(), colors)) {
        m_sourceFormat = 3;
        return true;
    }
    if (ReadBtcLayoutB(data.data(), data.size(), colors)) {
        m_sourceFormat = 4;
        return true;
    }
    return false;
}

bool CColorSet::ReadBtcLayoutA(const BYTE* bytes, size_t size, std::vector<CPaletteColor>& colors) {
    colors.clear();
    if (size < 4 || std::memcmp(bytes, kBtcMagicA, 4) != 0)
        return false;
    // The fifth byte decides where the count lies: offset 20 when it is 'L', otherwise 19. The
    // size is tested first because a four-byte file passes the check above.
    const bool countAtL = size > 4 && bytes[4] == 'L';
    return ReadBtcBody(bytes, size, countAtL ? kBtcCountOffsetL : kBtcCountOffsetF, colors);
}

bool CColorSet::ReadBtcLayoutB(const BYTE* bytes, size_t size, std::vector<CPaletteColor>& colors) {
    colors.clear();
    if (size < 4 || std::memcmp(bytes, kBtcMagicB, 4) != 0)
        return false;
    return ReadBtcBody(bytes, size, kBtcCountOffsetB, colors);
}

// The part both layouts share: a big-endian count at countOffset, then brand, author and the
// colours one after another. Bytes left over after the last colour are ignored.
bool CColorSet::ReadBtcBody(const BYTE* bytes, size_t size, size_t countOffset, std::vector<CPaletteColor>& colors) {
    if (size < countOffset + 4)
        return false;
    const uint32_t count = LoadBigEndian(bytes + countOffset);
    // Limits the loop before any colour is read. An empty palette is refused as well as one above
    // 1024 colours.
    if (count < 1 || count > kBtcMaxColors)
        return false;
    size_t at = countOffset + 4;
    // At least one byte must remain after the two texts. This also ensures at < size when
    // ReadBtcColor first subtracts them.
    if (!ReadBtcText(bytes, size, at, m_brand) || !ReadBtcText(bytes, size, at, m_author) || at >= size)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        CPaletteColor color(CRgbColor(0, 0, 0), CString());
        if (!ReadBtcColor(bytes, size, at, color)) {
            // All or nothing: a colour cut off by the end of the data discards those already read,
            // so the caller gets no partial list.
            colors.clear();
            return false;
        }
        // The index is the position in the file. The fields below get fixed values, since
        // ReadBtcColor fills only the colour, the code and the nick.
        color.m_index = static_cast<int32_t>(i);
        color.m_colorType.clear();
        color.m_count = 0;
        color.m_enabled = 1;
        color.m_beadsTube = kBtcBeadsTube;
        color.m_tubePriceCent = kBtcTubePriceCent;
        color.m_gramsTube = 10.0f;
        color.m_typeColor.clear();
        color.m_registerQty = 0;
        color.m_assignedQty = 0;
        colors.push_back(std::move(color));
    }
    return true;
}

void CPaletteColor::FormatXmlElement(CString& text, bool withCount) const {
    text = "<Color";
    AddAttribute(text, "mfg", m_mfgCode);
    AddAttribute(text, "nick", m_nick);
    // The index is written as unsigned, so a stored -1 would appear as 4294967295.
    AddAttribute(text, "index", Unsigned(static_cast<uint32_t>(m_index)));
    if (withCount)
        AddAttribute(text, "count", Unsigned(m_count));
    AddAttribute(text, "rgb",
                 Unsigned(m_color.GetRed()) + "," + Unsigned(m_color.GetGreen()) + "," + Unsigned(m_color.GetBlue()));
    AddAttribute(text, "ColorType", m_colorType);
    AddAttribute(text, "TypeColor", m_typeColor);
    AddAttribute(text, "Durability", m_durability);
    AddAttribute(text, "SafeColor", m_safeColor);
    AddAttribute(text, "MiscInfo", m_miscInfo);
    AddAttribute(text, "BeadsTube", Unsigned(m_beadsTube));
    AddAttribute(text, "TubePriceCent", Unsigned(m_tubePriceCent));
    AddAttribute(text, "GramsBead", Fixed5(m_gramsTube));
    text += "/>";
}

void CColorSet::FormatXml(CString& text, const CPaletteXmlInfo& info) const {
    text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Palette numColors=\"" + std::to_string(GetColorCount()) +
           "\" software=\"" + platform::XmlEscape(info.m_software) + "\" VersionID=\"" +
           platform::XmlEscape(info.m_versionId) + "\" weblink=\"" + platform::XmlEscape(info.m_webLink) +
           "\"><Colors>";
    // One string serves all colours. FormatXmlElement assigns to it before appending, so nothing
    // of the previous element remains.
    CString element;
    for (const CPaletteColor& color : m_colors) {
        color.FormatXmlElement(element, info.m_withCounts);
        text += element;
    }
    text += "</Colors></Palette>";
}

bool CColorSet::ExportXml(const CString& path, const CPaletteXmlInfo& info) const {
    CString text;
    FormatXml(text, info);
    TransliterateToLatin(text);
    // What transliteration leaves of cp1251 beyond ASCII (dashes, quotes, signs) is written as the file declares.
    const std::string utf8 = platform::Cp1251ToUtf8(text);
    // Commit runs only after a complete Write, and a failure of either gives false.
    platform::SafeFileWriter writer(path);
    return writer.Write(utf8.data(), utf8.size()) && writer.Commit();
}

CString CColorSet::GetSymbolText(int i) const {
    // A code of 0 formats as nothing, like "%c" into a C string.
    const CPaletteColor* color = GetColor(i);
    const char symbol = color ? static_cast<char>(color->m_symbolCode) : '\0';
    return symbol == '\0' ? CString() : CString(1, symbol);
}
