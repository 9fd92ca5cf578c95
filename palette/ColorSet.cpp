/*
 * Holds a palette's colours with its sources, texts and stored row orders, and answers searches,
 * counts, averages and prices over them. The answers come from passes over m_colors with nothing
 * cached, so they follow each change to the vector. Copying and moving share TakeFrom. Pointers
 * handed out point into m_colors and last only until the vector is changed in size or replaced.
 * The methods that edit colours leave m_modified alone; reporting a change through SetModified is
 * up to the caller.
 */
#include "palette/ColorSet.h"

#include "foundation/Numbers.h"
#include "foundation/ProgramFolders.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"

#include "palette/ColorListRows.h"
#include "palette/OmitName.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Fills each "%s" of a format from the string table with the next argument; "%%" gives "%".
CString FillFormat(const CString& format, std::initializer_list<CString> args) {
    // With "%s,%s%%" and the arguments "12" and "05" the result is "12,05%". A "%s" beyond the
    // last argument yields nothing, and surplus arguments are ignored.
    CString out;
    auto arg = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        // A "%" at the very end has no partner and is copied as it is, like one before any other
        // character.
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                if (arg != args.end())
                    out += *arg++;
                // Steps over the second character of the pair; the loop's own increment steps over
                // the first.
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

} // namespace

CSourcePalette::CSourcePalette(const CString& path, int kind, int colorCount)
    : m_path(path), m_title(GetFileTitle(path)), m_kind(kind), m_colorCount(colorCount) {}

CColorSet::CColorSet() {
    Clear();
}

CColorSet::CColorSet(const CColorSet& other) {
    // The head text and the format code keep their starting values in the new palette, since
    // TakeFrom does not carry them.
    CopyFrom(other);
}

CColorSet& CColorSet::operator=(const CColorSet& other) {
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CColorSet::CColorSet(CColorSet&& other) noexcept {
    TakeFrom(std::move(other));
}

CColorSet& CColorSet::operator=(CColorSet&& other) noexcept {
    // Without this test the strings and vectors would be moved onto themselves, which may leave
    // them empty.
    if (this != &other)
        TakeFrom(std::move(other));
    return *this;
}

CColorSet::~CColorSet() {
    Clear();
}

void CColorSet::CopyFrom(const CColorSet& other) {
    // `other` is a const lvalue here, so each forward in TakeFrom yields a const member and the
    // assignment copies it.
    TakeFrom(other);
}

// Everything but the head text and the format code, which belong to the file this palette was read from.
template <class Source> void CColorSet::TakeFrom(Source&& other) {
    // Plain numbers are assigned directly; strings and vectors go through forward, which moves
    // them for an rvalue source and copies them otherwise. Each forward gives up only the member
    // it names, so `other` may be used again on the next line. A new member has to be added here,
    // or copies and moves both lose it.
    m_modified = other.m_modified;
    m_loaded = other.m_loaded;
    m_sourceFormat = other.m_sourceFormat;
    m_path = std::forward<Source>(other).m_path;
    m_brand = std::forward<Source>(other).m_brand;
    m_author = std::forward<Source>(other).m_author;
    m_versionBlock = std::forward<Source>(other).m_versionBlock;
    m_kind = other.m_kind;
    m_listOrderA = std::forward<Source>(other).m_listOrderA;
    m_listOrderB = std::forward<Source>(other).m_listOrderB;
    m_listOrderC = std::forward<Source>(other).m_listOrderC;
    m_sources = std::forward<Source>(other).m_sources;
    m_paletteText = std::forward<Source>(other).m_paletteText;
    m_colors = std::forward<Source>(other).m_colors;
}

bool CColorSet::OnReadProgress(int) {
    return true;
}

bool CColorSet::SetModified(bool modified) {
    // The former state is answered so that a caller can put it back later.
    const bool previous = m_modified != 0;
    m_modified = modified ? 1 : 0;
    return previous;
}

// Empties the colours, sources and palette text only; the path, brand, author, stored row orders
// and modified flag stay.
void CColorSet::Clear() {
    m_colors.clear();
    m_sources.clear();
    m_paletteText.clear();
}

CPaletteColor* CColorSet::GetColor(int i) {
    // Casting const away is sound because this overload runs on a non-const palette.
    return const_cast<CPaletteColor*>(static_cast<const CColorSet*>(this)->GetColor(i));
}

const CPaletteColor* CColorSet::GetColor(int i) const {
    if (i < 0 || m_colors.empty())
        return nullptr;
    // An index past the end gives the first colour: with 10 colours, index 12 answers colour 0. A
    // non-null result therefore does not prove the index valid; null comes only for a negative
    // index or an empty palette.
    return i < GetColorCount() ? &m_colors[i] : &m_colors.front();
}

bool CColorSet::GetColorCopy(int i, CPaletteColor& out) const {
    // Strict, unlike GetColor: an index past the end fails and leaves `out` untouched.
    if (i < 0 || i >= GetColorCount())
        return false;
    out = m_colors[i];
    return true;
}

void CColorSet::AddColor(const CPaletteColor& color) {
    // May move the whole vector in memory, after which pointers from GetColor or FindColorByMfg no
    // longer hold.
    m_colors.push_back(color);
}

BYTE CColorSet::GetBeadShapeAt(int i) const {
    if (i < 0 || i >= GetColorCount())
        return 0;
    return m_colors[i].GetBeadShape();
}

// The first colour with the code wins. `index` may be null and is written only on a match, which
// is what lets FindColorIndexByMfg preset it to -1 for "not found".
const CPaletteColor* CColorSet::FindColorByMfg(const CString& mfgCode, int* index) const {
    for (size_t i = 0; i < m_colors.size(); ++i) {
        if (m_colors[i].m_mfgCode == mfgCode) {
            if (index)
                *index = static_cast<int>(i);
            return &m_colors[i];
        }
    }
    return nullptr;
}

CPaletteColor* CColorSet::FindColorByMfg(const CString& mfgCode, int* index) {
    return const_cast<CPaletteColor*>(static_cast<const CColorSet*>(this)->FindColorByMfg(mfgCode, index));
}

int CColorSet::FindColorIndexByMfg(const CString& mfgCode) const {
    int index = -1;
    FindColorByMfg(mfgCode, &index);
    return index;
}

int CColorSet::FindColorIndexByRgb(const CRgbColor& color) const {
    for (size_t i = 0; i < m_colors.size(); ++i)
        if (m_colors[i].m_color == color)
            return static_cast<int>(i);
    return -1;
}

int CColorSet::GetUsedColorCount() const {
    return static_cast<int>(
        std::count_if(m_colors.begin(), m_colors.end(), [](const CPaletteColor& c) { return c.m_count != 0; }));
}

int CColorSet::GetEnabledColorCount() const {
    return static_cast<int>(
        std::count_if(m_colors.begin(), m_colors.end(), [](const CPaletteColor& c) { return c.m_enabled != 0; }));
}

void CColorSet::GetUsedColors(std::vector<CPaletteColor>& out) const {
    out.clear();
    for (const CPaletteColor& c : m_colors)
        if (c.m_count != 0)
            out.push_back(c);
}

// Looks at the kind of each colour, not at the palette's own m_kind. An empty palette answers
// true, as no colour speaks against it.
bool CColorSet::IsNeedlePalette() const {
    return std::all_of(m_colors.begin(), m_colors.end(), [](const CPaletteColor& c) { return c.m_kind == 1; });
}

// `shape` is set in every case: to -1 for an empty palette, otherwise to the first colour's shape,
// even when the answer is false because another colour differs.
bool CColorSet::GetCommonBeadShape(int& shape) const {
    if (m_colors.empty()) {
        shape = -1;
        return false;
    }
    const BYTE first = m_colors.front().m_beadShape;
    shape = first;
    return std::all_of(m_colors.begin(), m_colors.end(),
                       [first](const CPaletteColor& c) { return c.m_beadShape == first; });
}

int CColorSet::GetKindName(CString* text) const {
    // Kinds other than 1 all count as 0.
    const int kind = m_kind == 1 ? 1 : 0;
    if (text)
        *text = GetColorKindName(kind);
    return kind;
}

void CColorSet::GetPaletteName(CString& name) const {
    if (m_colors.empty()) {
        name.clear();
        return;
    }
    const CString& first = m_colors.front().m_paletteName;
    // A single colour with a different name makes the palette composite.
    const bool composite = std::any_of(m_colors.begin(), m_colors.end(),
                                       [&first](const CPaletteColor& c) { return c.m_paletteName != first; });
    name = composite ? LoadResString(IDS_COMPOSITE_PALETTE) : first;
}

CTubeInfo CColorSet::GetAverageTubeInfo() const {
    CTubeInfo average;
    // 64 bits keep the sum of many int counts from overflowing before the division.
    int64_t beads = 0;
    for (const CPaletteColor& c : m_colors) {
        const CTubeInfo info = c.GetTubeInfo();
        average.m_grams += info.m_grams;
        average.m_price += info.m_price;
        beads += info.m_beadsTube;
    }
    // An empty palette divides by 1, not by 0.
    const int divisor = m_colors.empty() ? 1 : GetColorCount();
    average.m_grams /= divisor;
    average.m_price /= divisor;
    // Integer division drops the fraction: tubes of 100, 100 and 101 beads average 100.
    average.m_beadsTube = static_cast<int>(beads / divisor);
    return average;
}

// Prices are summed in hundredths: 1205 is split into 12 and 5 and shown as "12" and "05". The sum
// itself is returned in hundredths, unrounded.
double CColorSet::GetTotalCostText(CString& text) const {
    double sum = 0.0;
    for (const CPaletteColor& c : m_colors)
        sum += c.GetTotalPrice();
    // Truncated before the conversion, so that 199 gives 1 whole unit and not a rounded 2.
    const int whole = RoundToInt(std::trunc(sum / 100.0));
    const int rest = RoundToInt(sum - whole * 100.0);
    char restText[16];
    std::snprintf(restText, sizeof restText, "%2d", rest);
    // "%2d" pads a single digit with a blank, which becomes the leading zero.
    if (restText[0] == ' ')
        restText[0] = '0';
    text = FillFormat(LoadResString(IDS_TOTAL_COST), {FormatGroupedNumber(static_cast<DWORD>(whole), ' '), restText});
    return sum;
}

void CColorSet::EnableAllColors(BYTE value) {
    for (CPaletteColor& c : m_colors)
        c.m_enabled = value;
}

void CColorSet::EnableUsedColors() {
    // Only switches colours on; unused colours keep the flag they had.
    for (CPaletteColor& c : m_colors)
        if (c.m_count != 0)
            c.m_enabled = 1;
}

void CColorSet::ResetCounts() {
    for (CPaletteColor& c : m_colors)
        c.m_count = 0;
}

void CColorSet::SetAllBeadShapes(BYTE shape) {
    for (CPaletteColor& c : m_colors)
        c.m_beadShape = shape;
}

void CColorSet::SetAllPaletteNames(const CString& name) {
    for (CPaletteColor& c : m_colors)
        c.m_paletteName = name;
}

void CColorSet::FillEmptyPaletteNames(const CString& name) {
    for (CPaletteColor& c : m_colors)
        if (c.m_paletteName.empty())
            c.m_paletteName = name;
}

bool CColorSet::ApplyOmitName(const COmitName& omit) {
    bool allKept = true;
    // Goes through all colours even after a code has come out empty. False thus means that at
    // least one code is now empty, with the new codes already stored and the old ones gone.
    for (CPaletteColor& c : m_colors) {
        c.m_mfgCode = omit.Apply(c.m_mfgCode);
        if (c.m_mfgCode.empty())
            allKept = false;
    }
    return allKept;
}

void CColorSet::StoreListOrder(const IColorListRows& list) {
    const int mode = list.GetListKind();
    // List kind 0 is stored in m_listOrderC, kind 1 in m_listOrderB and every other kind in
    // m_listOrderA. The reference makes the lines below replace that member directly.
    std::vector<int32_t>& order = mode == 0 ? m_listOrderC : mode == 1 ? m_listOrderB : m_listOrderA;
    order.clear();
    const int rows = list.GetItemCount();
    for (int row = 0; row < rows; ++row)
        order.push_back(static_cast<int32_t>(list.GetItemData(row)));
}

// Makes 62 copies of the colour that differ only in symbol code: the blank, 1 to 9, A to Z and a
// to z, without the digit 0. `color` must not be an element of this palette, because the clearing
// comes before the copying.
void FillSymbolSamplePalette(const CPaletteColor& color, CColorSet& palette) {
    palette.m_colors.clear();
    auto add = [&](int symbol) {
        palette.m_colors.push_back(color);
        palette.m_colors.back().m_symbolCode = symbol;
    };
    add(' ');
    for (int c = '1'; c <= '9'; ++c)
        add(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        add(c);
    for (int c = 'a'; c <= 'z'; ++c)
        add(c);
}
