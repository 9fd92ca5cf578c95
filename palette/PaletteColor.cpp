/*
 * Works out how many tubes, how much money and how many grams a palette colour takes, and turns
 * such figures into text for lists and legends. Beads become tubes by rounding up and tubes become
 * a price in cents; the deficit follows the same path from the beads still lacking. These figures
 * are computed from the fields at each call, so there is nothing to refresh after a field changes.
 */
#include "palette/PaletteColor.h"

#include "foundation/Numbers.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"

#include "palette/OmitName.h"
#include "resources/ids/Stitchora_RU.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr DWORD kFallbackBeadsTube = 2000;

// The text is cut at 63 characters. The arguments go through C varargs, so they must be plain
// values of the types the format names.
template <typename... Args> CString Printf(const char* format, Args... args) {
    char text[64];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

CString FormatCentsAsUnits(DWORD cents) {
    return Printf("%.2f", cents / 100.0);
}

CString Grouped(DWORD n) {
    return FormatGroupedNumber(n, ' ');
}

struct ShapeName {
    int shape;
    UINT stringId;
};

// The first entry also names any shape not listed here, so it has to stay first.
constexpr ShapeName kShapeNames[] = {
    {0, IDS_SHAPE_BALL},
    {1, IDS_SHAPE_BALL_LEFT},
    {2, IDS_SHAPE_BALL_RIGHT},
    {3, IDS_SHAPE_CIRCLE},
    {4, IDS_SHAPE_SEQUIN},
    {5, IDS_SHAPE_OVAL_3D_LEFT},
    {6, IDS_SHAPE_OVAL_3D_RIGHT},
    {7, IDS_SHAPE_OVAL_FLAT_LEFT},
    {8, IDS_SHAPE_OVAL_FLAT_RIGHT},
    {9, IDS_SHAPE_HORIZONTAL_CYLINDER},
    {10, IDS_SHAPE_VERTICAL_CYLINDER},
    {11, IDS_SHAPE_SQUARE_3D},
    {12, IDS_SHAPE_SQUARE},
    {13, IDS_SHAPE_RHOMB_3D},
    {14, IDS_SHAPE_RHOMB},
    {15, IDS_SHAPE_LEFT_TRIANGLE},
    {16, IDS_SHAPE_RIGHT_TRIANGLE},
    {17, IDS_SHAPE_TOP_TRIANGLE},
    {18, IDS_SHAPE_BOTTOM_TRIANGLE},
    {19, IDS_SHAPE_STAR_OF_DAVID},
    {20, IDS_SHAPE_HEXAGON},
    {21, IDS_SHAPE_OCTAGON},
};

} // namespace

CPaletteColor::CPaletteColor(const CRgbColor& color, const CString& mfgCode, DWORD count, int index, DWORD beadsTube,
                             DWORD tubePriceCent)
    : m_color(color), m_mfgCode(mfgCode), m_count(count), m_index(index), m_beadsTube(beadsTube),
      m_tubePriceCent(tubePriceCent) {}

namespace {

// A tube size of 0 is replaced, which keeps the divisions below from dividing by zero.
DWORD BeadsPerTube(DWORD beadsTube) {
    return beadsTube != 0 ? beadsTube : kFallbackBeadsTube;
}

DWORD TubesFor(DWORD beads, DWORD beadsTube) {
    if (beads == 0)
        return 0;
    const DWORD perTube = BeadsPerTube(beadsTube);
    // 4001 beads at 2000 a tube give 2 and a remainder, so 3 tubes. Adding perTube - 1 before
    // dividing would round up too, but could overflow for a very large count.
    return beads / perTube + (beads % perTube != 0 ? 1 : 0);
}

} // namespace

DWORD CPaletteColor::GetTubeCount() const {
    return TubesFor(m_count, m_beadsTube);
}

// The beads left over once the tubes are used: 3 tubes of 2000 for 4001 beads leave 1999. Rounding
// up means the tubes hold at least m_count, so the difference is not negative.
DWORD CPaletteColor::GetTubeRemainder() const {
    return GetTubeCount() * BeadsPerTube(m_beadsTube) - m_count;
}

DWORD CPaletteColor::GetDeficit() const {
    return m_assignedQty < m_count ? m_count - m_assignedQty : 0;
}

// The lacking beads are rounded to tubes by themselves, not taken as a difference of tube counts:
// with 4001 needed and 3999 assigned, the 2 missing beads still take one tube.
DWORD CPaletteColor::GetDeficitTubeCount() const {
    return TubesFor(GetDeficit(), m_beadsTube);
}

DWORD CPaletteColor::GetTotalPrice() const {
    return GetTubeCount() * m_tubePriceCent;
}

DWORD CPaletteColor::GetDeficitPrice() const {
    return GetDeficitTubeCount() * m_tubePriceCent;
}

// A share of the tube's weight, not of whole tubes: 500 beads from a 10 gram tube of 2000 weigh
// 2.5 grams, which the next method rounds up to 3.
double CPaletteColor::GetTotalGrams() const {
    return static_cast<double>(m_count) * m_gramsTube / static_cast<double>(BeadsPerTube(m_beadsTube));
}

int CPaletteColor::GetTotalGramsRoundedUp() const {
    return RoundToInt(std::ceil(GetTotalGrams()));
}

CTubeInfo CPaletteColor::GetTubeInfo() const {
    CTubeInfo info;
    info.m_grams = m_gramsTube;
    // The stored tube size goes out as it is: a 0 stays 0 and is not replaced by the fallback used
    // in the calculations.
    info.m_beadsTube = static_cast<int>(m_beadsTube);
    info.m_price = m_tubePriceCent / 100.0;
    return info;
}

void CPaletteColor::SetTubeInfo(const CTubeInfo& info) {
    m_beadsTube = static_cast<DWORD>(info.m_beadsTube);
    // The product can fall just short of a whole cent, as 19.99 * 100 does in binary, and a bare
    // cast would then lose that cent.
    m_tubePriceCent = static_cast<DWORD>(RoundToInt(info.m_price * 100.0));
    m_gramsTube = static_cast<float>(info.m_grams);
}

CString CPaletteColor::FormatHue() const {
    return Printf("%.2f", GetHue());
}

CString CPaletteColor::FormatSaturation() const {
    return Printf("%.2f", GetSaturation());
}

CString CPaletteColor::FormatLightness() const {
    return Printf("%.2f", GetLightness());
}

CString CPaletteColor::FormatRedChannel() const {
    return Printf("%d", GetRedChannel());
}

CString CPaletteColor::FormatGreenChannel() const {
    return Printf("%d", GetGreenChannel());
}

CString CPaletteColor::FormatBlueChannel() const {
    return Printf("%d", GetBlueChannel());
}

CString CPaletteColor::FormatRedDominance() const {
    return Printf("%d", GetRedDominance());
}

CString CPaletteColor::FormatGreenDominance() const {
    return Printf("%d", GetGreenDominance());
}

CString CPaletteColor::FormatBlueDominance() const {
    return Printf("%d", GetBlueDominance());
}

CString CPaletteColor::FormatTubeRemainder() const {
    return Printf("%u", GetTubeRemainder());
}

CString CPaletteColor::FormatTotalPrice() const {
    return FormatCentsAsUnits(GetTotalPrice());
}

CString CPaletteColor::FormatDeficitPrice() const {
    return FormatCentsAsUnits(GetDeficitPrice());
}

CString CPaletteColor::GetBeadShapeText() const {
    return GetBeadShapeName(GetBeadShape());
}

CString CPaletteColor::GetKindName() const {
    return GetColorKindName(m_kind);
}

// Fills texts with up to two parts: the shortened code for style 0 or a number counted from 1 for
// style 1, then the amount chosen by mode. Style 2 gives the amount alone. An unknown style leaves
// the list empty, an unknown mode leaves out the amount.
void CPaletteColor::GetLegendTexts(int style, int mode, int runningNumber, const COmitName& omit,
                                   std::vector<CString>& texts) const {
    texts.clear();
    if (style < 0 || style > 2)
        return;
    if (style == 0)
        texts.push_back(omit.Apply(m_mfgCode));
    else if (style == 1)
        texts.push_back(Printf("%d", runningNumber + 1));
    switch (mode) {
    case 0:
        // Only style 0 shows the needle amount for kinds other than 0; the other styles show grams
        // for every kind.
        if (style == 0 && m_kind != 0)
            texts.push_back(Printf("(%.2f)", m_needleAmount));
        else
            texts.push_back(Printf("(%d)", GetTotalGramsRoundedUp()));
        break;
    case 1:
        // Style 2 writes the digits unbroken, the others with spaces between groups.
        if (style == 2)
            texts.push_back(Printf("(%u)", m_count));
        else
            texts.push_back("(" + Grouped(m_count) + ")");
        break;
    case 2:
        texts.push_back(Printf("(%u)", GetTubeCount()));
        break;
    default:
        break;
    }
}

CString GetBeadShapeName(int shape) {
    for (const ShapeName& name : kShapeNames)
        if (name.shape == shape)
            return LoadResString(name.stringId);
    return LoadResString(kShapeNames[0].stringId);
}

CString GetColorKindName(int kind) {
    return LoadResString(kind == 1 ? IDS_COLOR_KIND_FLOSS : IDS_COLOR_KIND_BEADS);
}

CString FormatCents(DWORD cents) {
    // The cents are padded with a space that is then turned into a zero: 1205 gives "12. 5", then
    // "12.05". The second character from the end always belongs to the cents, so a grouping space
    // is never touched.
    CString text = Grouped(cents / 100) + "." + Printf("%2d", static_cast<int>(cents % 100));
    if (text[text.size() - 2] == ' ')
        text[text.size() - 2] = '0';
    return text;
}
