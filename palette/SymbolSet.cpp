/*
 * Builds, edits and stores the fonts and character codes from which colour symbols are drawn. A
 * set pairs font attributes with an ordered code list; the presets fill both, while the LOGFONT
 * methods touch only the font side. Saving writes a set's fields in a fixed order that loading and
 * the size calculation must mirror. The list wraps its sets in a count and a reserved tail, and
 * hands the whole record to the blob helpers, with the presets as fallback.
 */
#include "palette/SymbolSet.h"

#include "foundation/MemoryStream.h"
#include "foundation/RecordBlob.h"
#include "foundation/StringResources.h"
#include "platform/MessageBox.h"
#include "platform/dc/GdiObjects.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr BYTE kCyrillicCharset = 204;
// Doubles as the test in GetDistinctCodes for fonts whose codes are pictures, where the look-alike
// table does not apply.
constexpr BYTE kSymbolCharset = 2;
constexpr LONG kBoldWeight = 700;
constexpr LONG kNormalWeight = 400;
// Reserved bytes are written as zeros and skipped on load. They are part of the stored layout, so
// changing either length shifts everything read after it.
constexpr uint32_t kSetReserved = 15;
constexpr uint32_t kListReserved = 32;
const CString kRegistryValue = "SymbolSet_03_March_2021";

// The order matters: codes are copied into the set as they stand here, and that is the hand-out
// order.
constexpr int32_t kSymbolCodes[] = {
    169, 168, 167, 170, 89,  87,  83,  116, 81,  107, 106, 103, 68,  101, 102, 99,  97,  73,  74,  108, 109, 110, 112,
    42,  229, 113, 114, 115, 119, 86,  118, 88,  117, 121, 122, 98,  71,  100, 69,  70,  67,  104, 105, 66,  65,  75,
    76,  77,  78,  82,  85,  84,  43,  198, 33,  120, 209, 194, 193, 192, 181, 180, 196, 195, 197, 171, 172, 173, 174,
    175, 36,  35,  34,  38,  182, 202, 203, 204, 205, 206, 161, 60,  62,  165, 63,  64,  49,  50,  51,  52,  53,  54,
    55,  56,  57,  37,  80,  39,  40,  41,  199, 200, 201, 94,  166, 111, 126, 219, 220, 222, 221, 223, 224, 225, 226,
    227, 90,  210, 211, 214, 163, 179, 61,  72,  208, 213, 217, 218, 177, 184, 185, 186, 187};

constexpr int32_t kWebdingsCodes[] = {
    169, 168, 167, 170, 89,  87,  83,  116, 81,  107, 103, 68,  101, 102, 97,  73,  74,  108, 110, 112, 42,
    229, 114, 115, 86,  118, 88,  117, 121, 122, 98,  71,  100, 69,  70,  67,  104, 105, 66,  65,  75,  77,
    78,  82,  85,  84,  43,  198, 33,  120, 194, 193, 192, 181, 180, 196, 195, 197, 171, 172, 173, 175, 35,
    34,  38,  211, 202, 204, 205, 206, 161, 60,  62,  63,  64,  50,  55,  56,  57,  37,  80,  40,  41,  199,
    200, 201, 94,  223, 226, 227, 90,  182, 210, 214, 163, 179, 61,  72,  208, 184, 185};

static_assert(std::size(kSymbolCodes) == 133 && std::size(kWebdingsCodes) == 101);

// Code page 1251 codes that put no mark on the page: delete, the unassigned 0x98, the no-break space and the soft
// hyphen. A colour given one would show no symbol at all.
bool DrawsNothing(int code) {
    return code == 0x7F || code == 0x98 || code == 0xA0 || code == 0xAD;
}

// Code page 1251 glyphs that a text font draws alike, each group in one line: the Latin letters and their Cyrillic
// twins, the upright strokes, the zero and the round O, three and Ze, and the quotes and dashes of one shape.
constexpr int kLookAlikeGroups[][5] = {
    {'A', 0xC0},        {'B', 0xC2},        {'C', 0xD1},        {'E', 0xC5},          {'H', 0xCD},
    {'K', 0xCA},        {'M', 0xCC},        {'O', 0xCE, '0'},   {'P', 0xD0},          {'T', 0xD2},
    {'X', 0xD5},        {'a', 0xE0},        {'c', 0xF1},        {'e', 0xE5},          {'o', 0xEE},
    {'p', 0xF0},        {'x', 0xF5},        {'y', 0xF3},        {'J', 0xA3},          {'j', 0xBC},
    {'S', 0xBD},        {'s', 0xBE},        {'I', 0xB2, 'l', '|', 0xA6},              {'i', 0xB3},
    {'3', 0xC7},        {'\'', 0x91, 0x92, '`'},                               {'"', 0x93, 0x94},
    {',', 0x82},        {'-', 0x96, 0x97},
};

// The group a code belongs to, or -1.
int LookAlikeGroup(int code) {
    // Short groups are padded with zeros, which the member test skips, so code 0 belongs to no
    // group.
    for (size_t g = 0; g < std::size(kLookAlikeGroups); ++g)
        for (int member : kLookAlikeGroups[g])
            if (member != 0 && member == code)
                return static_cast<int>(g);
    return -1;
}

// String 152 with the face name and the bead's width and height.
CString SymbolFontError(const CString& faceName, int width, int height) {
    CString text = LoadResString(IDS_SYMBOL_FONT_ERROR);
    auto replace = [&text](const char* what, const CString& by) {
        // Only the first match is replaced, so the two calls for "%d" below fill the width first
        // and the height second. A placeholder absent from the text is passed over.
        const size_t at = text.find(what);
        if (at != CString::npos)
            text.replace(at, 2, by);
    };
    replace("%s", faceName);
    replace("%d", std::to_string(width));
    replace("%d", std::to_string(height));
    return text;
}

} // namespace

CSymbolSet::CSymbolSet() {
    SetDefault();
}

// Clears everything a preset does not set itself, so nothing of the former font or codes is left
// when a set is switched.
void CSymbolSet::Reset(const char* name, BYTE charset) {
    m_name = name;
    m_faceName = name;
    m_charset = charset;
    m_bold = 0;
    m_italic = 0;
    m_extra = 0;
    m_codes.clear();
}

void CSymbolSet::InitArialSet() {
    Reset("Arial", kCyrillicCharset);
    for (int code = 'A'; code <= 'Z'; ++code)
        m_codes.push_back(code);
    for (int code = '0'; code <= '9'; ++code)
        m_codes.push_back(code);
    for (int code = 'a'; code <= 'z'; ++code)
        m_codes.push_back(code);
    // Adds the remaining codes after the letters and digits. Of the 206 codes from 49 to 254, 4
    // draw nothing and 61 are already listed, so 141 are added to the first 62, making 203.
    for (int code = 49; code <= 254; ++code) {
        if (!DrawsNothing(code) && std::find(m_codes.begin(), m_codes.end(), code) == m_codes.end())
            m_codes.push_back(code);
    }
}

bool CSymbolSet::AreLookAlikes(int a, int b) {
    if (a == b)
        return true;
    const int group = LookAlikeGroup(a);
    // The check for a group is needed because two codes outside the table both give -1 and would
    // otherwise count as alike.
    return group >= 0 && group == LookAlikeGroup(b);
}

std::vector<int32_t> CSymbolSet::GetDistinctCodes() const {
    if (m_charset == kSymbolCharset)
        return m_codes;
    std::vector<int32_t> distinct;
    // The earliest code of a group is the one kept. In the Arial set "O" comes before "0", so the
    // zero is dropped, as is the Cyrillic 0xCE. Repeated codes go too, since a code looks like
    // itself.
    for (int32_t code : m_codes)
        if (std::none_of(distinct.begin(), distinct.end(), [code](int32_t kept) { return AreLookAlikes(code, kept); }))
            distinct.push_back(code);
    return distinct;
}

void CSymbolSet::InitSymbolFontSet() {
    Reset("Symbol", kSymbolCharset);
    m_codes.assign(std::begin(kSymbolCodes), std::end(kSymbolCodes));
}

void CSymbolSet::InitWebdingsSet() {
    Reset("Webdings", kSymbolCharset);
    m_codes.assign(std::begin(kWebdingsCodes), std::end(kWebdingsCodes));
}

// Replaces the code list only; the name, font and charset stay as they were.
void CSymbolSet::SetAllCodes() {
    m_codes.resize(256);
    for (int code = 0; code < 256; ++code)
        m_codes[code] = code;
}

void CSymbolSet::GetLogFont(LOGFONT& font) const {
    font = LOGFONT{};
    // The structure was zeroed just before, so copying at most LF_FACESIZE - 1 characters leaves a
    // terminating zero even when a long name is cut.
    std::strncpy(font.lfFaceName, m_faceName.c_str(), LF_FACESIZE - 1);
    font.lfCharSet = m_charset;
    if (m_bold)
        font.lfWeight = kBoldWeight;
    if (m_italic)
        font.lfItalic = 1;
}

void CSymbolSet::SetLogFont(const LOGFONT& font) {
    // The length is bounded because a face name that fills the array may have no terminator. The
    // set's own name and its codes are left alone.
    m_faceName.assign(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
    m_charset = font.lfCharSet;
    // Only a flag is kept, so the exact weight is lost: 600 is stored as bold and comes back from
    // GetLogFont as 700.
    m_bold = font.lfWeight > kNormalWeight ? 1 : 0;
    m_italic = font.lfItalic != 0 ? 1 : 0;
}

bool CSymbolSet::CreateSymbolFont(const CRect& bead, CFont& font, int percent) const {
    LOGFONT lf;
    GetLogFont(lf);
    // Integer division rounds down: 80 percent of a 15 x 12 bead is 960 / 100, a height of 9.
    lf.lfHeight = percent * std::min(bead.Width(), bead.Height()) / 100;
    if (font.CreateFontIndirect(&lf))
        return true;
    MessageBox(nullptr, SymbolFontError(m_faceName, bead.Width(), bead.Height()), LoadResString(IDS_APP_TITLE),
               MB_OK | MB_SYSTEMMODAL);
    return false;
}

uint32_t CSymbolSet::GetSaveSize() const {
    // Must add up to what SaveTo writes: the 3 is charset, bold and italic, the 4 is the code
    // count, the 1 is the extra byte. The 133 codes of the Symbol preset take 532 bytes, so that
    // set needs 555 besides its two strings.
    return CMemoryStream::SizeOfString(m_name) + CMemoryStream::SizeOfString(m_faceName) + 3 + 4 +
           4 * static_cast<uint32_t>(m_codes.size()) + 1 + kSetReserved;
}

bool CSymbolSet::SaveTo(CMemoryStream& s) const {
    if (!(s.WriteString(m_name) && s.WriteString(m_faceName) && s.WriteByte(m_charset) && s.WriteByte(m_bold) &&
          s.WriteByte(m_italic) && s.WriteDword(static_cast<int32_t>(m_codes.size()))))
        return false;
    for (int32_t code : m_codes) {
        if (!s.WriteDword(code))
            return false;
    }
    return s.WriteByte(m_extra) && s.WriteZeros(kSetReserved);
}

bool CSymbolSet::LoadFrom(CMemoryStream& s) {
    int32_t count = 0;
    // Fields are read straight into the members, so a failure part way leaves a mix of new and old
    // values.
    if (!(s.ReadString(m_name) && s.ReadString(m_faceName) && s.ReadByte(m_charset) && s.ReadByte(m_bold) &&
          s.ReadByte(m_italic) && s.ReadDword(count)) ||
        count < 0)
        return false;
    m_codes.clear();
    // Codes are appended as they are read, with no room reserved from the count, so a count larger
    // than the data ends at the first failed read.
    for (int32_t i = 0; i < count; ++i) {
        int32_t code = 0;
        if (!s.ReadDword(code))
            return false;
        m_codes.push_back(code);
    }
    return s.ReadByte(m_extra) && s.Skip(kSetReserved);
}

CSymbolSetList::CSymbolSetList() {
    ResetToDefaults();
}

void CSymbolSetList::ResetToDefaults() {
    // A default-constructed set is already the Arial preset, so only the other two need filling.
    m_sets.assign(3, CSymbolSet());
    m_sets[1].InitSymbolFontSet();
    m_sets[2].InitWebdingsSet();
}

void CSymbolSetList::GetDefaultSet(CSymbolSet& set) {
    if (m_sets.empty())
        ResetToDefaults();
    set = m_sets.front();
}

uint32_t CSymbolSetList::GetSaveSize() const {
    uint32_t size = 4 + kListReserved;
    for (const CSymbolSet& set : m_sets)
        size += set.GetSaveSize();
    return size;
}

bool CSymbolSetList::SaveTo(CMemoryStream& s) const {
    if (!s.WriteDword(static_cast<int32_t>(m_sets.size())))
        return false;
    for (const CSymbolSet& set : m_sets) {
        if (!set.SaveTo(s))
            return false;
    }
    return s.WriteZeros(kListReserved);
}

bool CSymbolSetList::LoadFrom(CMemoryStream& s) {
    int32_t count = 0;
    if (!s.ReadDword(count) || count < 0)
        return false;
    // The old sets are dropped only once the count has proved readable and not negative. A later
    // failure leaves the sets read so far, which is why the registry load passes a reset as its
    // fallback. A count of 0 is accepted and gives an empty list, which GetDefaultSet refills.
    m_sets.clear();
    for (int32_t i = 0; i < count; ++i) {
        CSymbolSet set;
        if (!set.LoadFrom(s))
            return false;
        m_sets.push_back(std::move(set));
    }
    return s.Skip(kListReserved);
}

void CSymbolSetList::LoadFromRegistry() {
    LoadRecordBlob(
        kRegistryValue, EBlobForm::Sealed, [this](CMemoryStream& s) { return LoadFrom(s); },
        [this] { ResetToDefaults(); });
}

void CSymbolSetList::SaveToRegistry() const {
    // The size is worked out from the same sets just before writing, so GetSaveSize and SaveTo
    // have to change together.
    SaveRecordBlob(kRegistryValue, EBlobForm::Sealed, GetSaveSize(), [this](CMemoryStream& s) { return SaveTo(s); });
}
