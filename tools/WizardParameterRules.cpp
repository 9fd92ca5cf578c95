/*
 * Turns what the wizard's parameter pages hold into checked values in a CWizardData record, then
 * builds a CPattern from that record. The validators run first: they write each value as it passes
 * and stop at the first refusal, so a refused record can be partly updated. The two build
 * functions read the record and both end in FinishNewDesign. Lengths are kept in inches and
 * converted where text is read or shown. The topology tree is one fixed list whose positions serve
 * as item numbers.
 */
#include "tools/WizardParameterRules.h"

#include "design/FlatLayout.h"
#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "design/SymmetryAxes.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "foundation/Units.h"
#include "palette/ColorSet.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/WizardData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Bounds the search in FitCount: a length that is still being approached at this count gets 19999.
constexpr int kMaxFitCount = 19999;

// The whole text as a positive int (blanks around it allowed), like an integer field's exchange.
bool ReadPositiveInt(const CString& text, int& value) {
    // The value is written only on success: " 12 " gives 12, while "12a", "0" and an empty text
    // are refused.
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0' || v <= 0 || v > INT32_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

// A double read with '.', false when the text holds no number.
bool ReadDouble(const CString& text, double& value) {
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    // Only the first character after the blanks is judged here; the rest is left to ParseDouble.
    // The cast matters because isdigit is undefined for negative char values.
    if (*p == '\0' || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == '-' || *p == '+'))
        return false;
    value = ParseDouble(text);
    return std::isfinite(value);
}

// Walks the counts upwards and relies on the size growing with the count. With 0.1 per bead and a
// length of 0.34 the differences run 0.24, 0.14, 0.04, 0.06, so it stops at 4 and returns 3. An
// equal difference neither replaces the best nor ends the search, so a tie keeps the smaller
// count. The result is 0 when no difference falls below 99999.
template <class SizeOf> int FitCount(SizeOf sizeOf, double length) {
    double best = 99999.0;
    int bestN = 0;
    for (int n = 1; n <= kMaxFitCount; ++n) {
        const double difference = std::fabs(sizeOf(n) - length);
        if (difference < best) {
            best = difference;
            bestN = n;
        } else if (difference > best) {
            break;
        }
    }
    return bestN;
}

// The kinds NormaliseGeometricKind lets through. The ranges 23 to 30, 39 to 51 and 110 to 118 are
// also the ones GetTopologyTreeItems builds its branches from, so a kind added there must be
// accepted here or it will be replaced.
bool IsTreeKind(int kind) {
    return kind == 21 || kind == 22 || (kind >= 23 && kind <= 30) || kind == 31 || (kind >= 39 && kind <= 51) ||
           kind == 61 || kind == 62 || (kind >= 110 && kind <= 118);
}

// One printf conversion of a template, filled with a double or a text.
CString FormatOne(const std::string& format, double number) {
    // The format goes straight to snprintf, so it must hold exactly one conversion and that one
    // must take a double. Output longer than 127 characters is cut.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format.c_str(), number);
    return buffer;
}

} // namespace

// A unit's position depends on the flag: millimetre is item 2 with centimetre in the list and item
// 1 without. Look items up by unit through FindLengthUnitItem, not by a fixed position.
std::vector<CLengthUnitItem> GetLengthUnitItems(bool withCentimetre) {
    std::vector<CLengthUnitItem> items{{IDS_UNIT_INCH, UNIT_INCH}};
    if (withCentimetre)
        items.push_back({IDS_UNIT_CM, UNIT_CENTIMETRE});
    items.push_back({IDS_UNIT_MM, UNIT_MILLIMETRE});
    return items;
}

int FindLengthUnitItem(const std::vector<CLengthUnitItem>& items, int unit) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].m_unit == unit)
            return static_cast<int>(i);
    // In lists from GetLengthUnitItems item 0 is the inch, so an unlisted unit selects inches.
    return 0;
}

CString FormatWizardLength(double inches, int unit) {
    const float shown = InchesToUnitsF(static_cast<float>(inches), unit);
    // Written as a negated comparison so that NaN gives the empty text as well.
    if (!(shown > 0))
        return {};
    return FormatString("%.5f", static_cast<double>(shown));
}

double ReadWizardLength(const CString& text, int unit) {
    // UnitsToInchesF converts in place and works in float, so the result carries float precision
    // although it is returned as a double.
    float length = static_cast<float>(ParseDouble(text));
    UnitsToInchesF(length, unit);
    return length;
}

// Goes through inches: "1" in inches comes out as "25.40000" in millimetres. The result is rounded
// to five decimals, so converting back and forth can shift the last digits.
CString ConvertWizardLengthText(const CString& text, int fromUnit, int toUnit) {
    return FormatWizardLength(ReadWizardLength(text, fromUnit), toUnit);
}

// The size formula depends on the kind, so the count is found by trying sizes in FitCount instead
// of dividing the width by the bead.
int FitWidthInBeads(int kind, double beadWidth, double gap, double width) {
    return FitCount([&](int n) { return GetDesignWidthForKind(kind, n, beadWidth, gap); }, width);
}

int FitHeightInBeads(int kind, double beadHeight, double gap, double height) {
    return FitCount([&](int n) { return GetDesignHeightForKind(kind, n, beadHeight, gap); }, height);
}

// Each value is stored as soon as it passes, so a refusal further down leaves the earlier ones in
// the record. The name is only checked here; BuildClassicDesign takes it from the record's
// m_designName, which the caller must fill.
CWizardCheck ValidateClassicParameters(const CClassicFields& f, int projectType, CWizardData& record,
                                       CString* gapText) {
    if (IsBlankText(f.m_name))
        return CWizardCheck::Refuse(IDS_BAD_DESIGN_NAME, IDC_WIZ_NAME);
    CDesignParams& params = record.m_designParams;
    // The negated form refuses NaN along with zero and negative lengths.
    if (!(f.m_width > 0))
        return CWizardCheck::Refuse(IDS_BAD_DESIGN_WIDTH, IDC_WIZ_WIDTH);
    params.m_areaWidth = f.m_width;
    params.m_kind = f.m_kind;
    if (!(f.m_height > 0))
        return CWizardCheck::Refuse(IDS_BAD_DESIGN_HEIGHT, IDC_WIZ_HEIGHT);
    params.m_areaHeight = f.m_height;
    // Sacred peyote needs at least 3 beads each way at this stage, other kinds 1;
    // CheckClassicBeadCounts later raises that 1 to 2.
    const int least = f.m_kind == KIND_SACRED_PEYOTE ? 3 : 1;
    int count = 0;
    if (!ReadPositiveInt(f.m_widthInBeads, count) || count < least)
        return CWizardCheck::Refuse(IDS_BAD_DESIGN_WIDTH, IDC_WIZ_WIDTH_BEADS);
    record.m_widthInBeads = count;
    if (!ReadPositiveInt(f.m_heightInBeads, count) || count < least)
        return CWizardCheck::Refuse(IDS_BAD_DESIGN_HEIGHT, IDC_WIZ_HEIGHT_BEADS);
    record.m_heightInBeads = count;
    if (!(f.m_beadWidth > 0))
        return CWizardCheck::Refuse(IDS_BAD_BEAD_WIDTH, IDC_WIZ_BEAD_WIDTH);
    if (!(f.m_beadHeight > 0))
        return CWizardCheck::Refuse(IDS_BAD_BEAD_HEIGHT, IDC_WIZ_BEAD_HEIGHT);
    params.m_beadWidth = f.m_beadWidth;
    params.m_beadHeight = f.m_beadHeight;
    double gap = 0;
    // An unreadable gap does not stop Apply: it counts as 0, and the field's text is corrected
    // through gapText if the caller passed one.
    if (!ReadDouble(f.m_gap, gap)) {
        gap = 0;
        if (gapText != nullptr)
            *gapText = "0.00000";
    }
    // The gap is the one length that arrives as text in the bead unit, so it is converted here;
    // the others are already in inches.
    float spacing = static_cast<float>(gap);
    UnitsToInchesF(spacing, f.m_beadUnit);
    params.m_spacing = spacing;
    params.m_withoutOriginal = projectType == 0 ? 1 : 0;
    params.m_clearFirst = 1;
    // Only project type 0 needs a fill colour. The sizes and the gap are already in the record
    // when this refuses.
    if (projectType == 0 && !f.m_colorSelected)
        return CWizardCheck::Refuse(IDS_NO_FILL_COLOR, IDC_WIZ_COLORS);
    record.m_proportional = 0;
    record.m_sizeUnitIndex = f.m_sizeUnitIndex;
    params.m_samplingMode = MapColorConversion(f.m_conversionSelection);
    record.m_handPickFlag = 0;
    // Shifted by one because 0 in the record means no shape chosen: shape code 0 is stored as 1.
    record.m_beadShape = static_cast<BYTE>(f.m_shapeCode + 1);
    return {};
}

// The combo's order differs from the stored codes. Selection 2 and anything outside the list, such
// as -1 for no selection, give 0.
int MapColorConversion(int selection) {
    switch (selection) {
    case 0:
        return 2;
    case 1:
        return 3;
    case 3:
        return 1;
    default:
        return 0;
    }
}

CWizardCheck CheckClassicBeadCounts(int width, int height, int maxBeads) {
    if (width < 2)
        return CWizardCheck::Refuse(IDS_BAD_BEAD_WIDTH, IDC_WIZ_WIDTH_BEADS);
    if (height < 2)
        return CWizardCheck::Refuse(IDS_BAD_BEAD_HEIGHT, IDC_WIZ_HEIGHT_BEADS);
    // The product is taken in 64 bits: 50000 by 50000 is 2,500,000,000, more than a 32-bit int
    // holds. The limit itself is still allowed.
    if (maxBeads > 0 && int64_t{width} * height > maxBeads)
        return CWizardCheck::Refuse(IDS_TOO_MANY_BEADS, IDC_WIZ_WIDTH_BEADS);
    return {};
}

// Run this once per design, after its cells exist: it counts them and their colours, and a second
// run would divide a small design's render budget again.
void FinishNewDesign(CPattern& design, CColorSet& symbolPalette, const CString& name) {
    // Applies up to and including 100 cells, such as 10 by 10.
    if (int64_t{design.GetColumnCount()} * design.GetRowCount() <= 100)
        design.m_renderPixelBudget /= 10;
    symbolPalette.m_listOrderA.clear();
    symbolPalette.AssignSymbolsByUsage(design, 0);
    design.m_beadEffect = kEffectOfEachColour;
    design.ResetForNewDesign();
    // Set after ResetForNewDesign, so the given name stands whatever the reset does.
    design.m_name = name;
}

// The bead counts come from the arguments, not from the record's m_widthInBeads and
// m_heightInBeads. The caller's palette is changed: it gets the record's bead shape, even if the
// build then fails, and symbols on success.
bool BuildClassicDesign(CPattern& design, const CWizardData& record, CColorSet& palette, COLORREF color, int index,
                        int width, int height) {
    palette.SetAllBeadShapes(record.m_beadShape);
    CFlatDesignSize size;
    size.m_columns = static_cast<uint32_t>(width);
    size.m_rows = static_cast<uint32_t>(height);
    size.m_kind = record.m_designParams.m_kind;
    size.m_beadWidth = record.m_designParams.m_beadWidth;
    size.m_beadHeight = record.m_designParams.m_beadHeight;
    size.m_spacing = record.m_designParams.m_spacing;
    // Needs the counts, kind, bead size and spacing set above, and must come before a creator
    // takes the size.
    size.ComputeSize();
    const BYTE shape = record.m_beadShape;
    bool built = false;
    // Tested ahead of the two families, so this kind gets its own creator whatever their tests say
    // about it.
    if (size.m_kind == KIND_SACRED_PEYOTE)
        built = design.CreateSacredPeyote(size, palette, color, index, shape);
    else if (IsBrickKind(size.m_kind))
        built = design.CreateBrick(size, palette, color, index, shape);
    else if (IsPeyoteKind(size.m_kind))
        built = design.CreatePeyote(size, palette, color, index, shape);
    // Also reached when the kind belongs to none of the three branches, since no creator has run
    // then.
    if (!built)
        return false;
    design.m_grid[0].m_shown = 0;
    FinishNewDesign(design, palette, record.m_designName);
    return true;
}

CString FormatClassicBuiltSize(const CPattern& design) {
    // Both lengths come first, then both counts. The resource text must keep its conversions in
    // that order, because printf-style arguments are matched by position alone.
    return FormatString(LoadResString(IDS_CLASSIC_BUILT_SIZE).c_str(), design.GetWidthCm(), design.GetHeightCm(),
                        static_cast<unsigned>(design.GetColumnCount()), static_cast<unsigned>(design.GetRowCount()));
}

// Each length is followed by its own count here, unlike the order in FormatClassicBuiltSize.
CString FormatFittedSize(double width, int across, double height, int down) {
    return FormatString(LoadResString(IDS_FITTED_SIZE).c_str(), width, across, height, down);
}

// The fitted counts go only into the returned text; the record's bead counts stay as they were.
CString RefreshClassicFit(CWizardData& record, double width, double height, double beadWidth, double beadHeight,
                          double gap) {
    if (!(width > 0) || !(height > 0))
        return CString();
    CDesignParams& params = record.m_designParams;
    params.m_spacing = gap;
    params.m_beadWidth = beadWidth;
    params.m_beadHeight = beadHeight;
    double usedWidth = 0, usedHeight = 0;
    // This fit does not take the kind into account, unlike FitWidthInBeads. It also gives back the
    // length the beads really use, which is what the text shows.
    const int across = FitBeadCount(width, beadWidth, gap, usedWidth);
    const int down = FitBeadCount(height, beadHeight, gap, usedHeight);
    return FormatFittedSize(usedWidth, across, usedHeight, down);
}

// The polygons of five to twelve sides.
constexpr int kPolygonKindCount = 8;

// Built on the first call and then shared. Positions in the list are the item numbers used for
// parents and by FindTopologyTreeItem and GetTopologyItemKind, so an item inserted in the middle
// shifts those after it.
const std::vector<CTopologyTreeItem>& GetTopologyTreeItems() {
    static const std::vector<CTopologyTreeItem> items = [] {
        std::vector<CTopologyTreeItem> v;
        // Must stay first, because the star items below name their parent as 0. The branch carries
        // kind 40 itself, so selecting it is the same as selecting that star.
        v.push_back({-1, IDS_KIND_STARS, 0, 881, 40});
        // The number put into the name follows from the kind: 39 gives 4 and 51 gives 16.
        for (int kind = 39; kind <= 51; ++kind)
            v.push_back({0, IDS_KIND_STAR, kind - 35, 881, kind});
        // Taken before the push, so it is the index the branch is about to get: 14, after one
        // branch and 13 stars. The polygon branch does the same.
        const int doubleStar = static_cast<int>(v.size());
        v.push_back({-1, IDS_KIND_DOUBLE_STARS, 0, 881, 112});
        // Here the number is the kind less 102, so 110 gives 8 and 118 gives 16.
        for (int kind = 110; kind <= 118; ++kind)
            v.push_back({doubleStar, IDS_KIND_DOUBLE_STAR, kind - 102, 881, kind});
        v.push_back({-1, IDS_KIND_3D_FIGURES, 0, 875, KIND_POD});
        v.push_back({-1, IDS_KIND_BELL, 0, 667, KIND_BELL});
        v.push_back({-1, IDS_KIND_PEYOTE_TRIANGLE, 0, 870, KIND_PEYOTE_TRIANGLE});
        v.push_back({-1, IDS_KIND_TWISTED_SQUARE, 0, 871, KIND_TWISTED_SQUARE});
        v.push_back({-1, IDS_KIND_HONEYCOMB, 0, 876, KIND_HONEYCOMB});
        const int polygon = static_cast<int>(v.size());
        v.push_back({-1, IDS_KIND_POLYGONS, 0, 872, 23});
        // The polygons' names stand one after another in the table, from the five-sided one (kind 23) on.
        for (int kind = 23; kind < 23 + kPolygonKindCount; ++kind)
            v.push_back({polygon, static_cast<UINT>(IDS_KIND_POLYGON_5 + (kind - 23)), 0, 872, kind});
        return v;
    }();
    return items;
}

int GetTopologyTreeImage(UINT icon) {
    const auto found = std::find(kTopologyTreeIcons.begin(), kTopologyTreeIcons.end(), icon);
    // The position in kTopologyTreeIcons is the image number, so that array and the image list
    // must keep the same order.
    return found != kTopologyTreeIcons.end() ? static_cast<int>(found - kTopologyTreeIcons.begin()) : -1;
}

CString GetTopologyTreeItemText(const CTopologyTreeItem& item) {
    const CString text = LoadResString(item.m_stringId);
    // A text without a number is returned as it is and not used as a format, so a percent sign in
    // it would stay.
    return item.m_number != 0 ? FormatString(text.c_str(), item.m_number) : text;
}

int FindTopologyTreeItem(int kind) {
    if (kind == KIND_BELL)
        return -1;
    // The first match wins, so a kind held by both a branch and a leaf finds the branch: kind 40
    // gives item 0, not the leaf at 2. Kinds 112 and 23 behave the same way.
    const auto& items = GetTopologyTreeItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].m_kind == kind)
            return static_cast<int>(i);
    return -1;
}

int GetTopologyItemKind(int item) {
    const auto& items = GetTopologyTreeItems();
    // The range is checked before the cast to size_t, which would turn -1 into a huge index.
    return item >= 0 && item < static_cast<int>(items.size()) ? items[static_cast<size_t>(item)].m_kind
                                                              : kNoTopologyKind;
}

int NormaliseGeometricKind(int kind) {
    return IsTreeKind(kind) ? kind : KIND_PEYOTE_TRIANGLE;
}

// The 3D figure uses the hole field for its number of sides, hence its own label. The kinds with a
// label here are the ones IsHoleEnabled accepts; keep the two in step.
UINT GetHoleLabelId(int kind) {
    if (kind == KIND_POD)
        return IDS_POD_SIDES;
    return IsAnyStarKind(kind) ? IDS_HOLE : 0;
}

bool IsHoleEnabled(int kind) {
    return kind == KIND_POD || IsAnyStarKind(kind);
}

double GetGeometricBeadWidth(int kind, double beadHeight) {
    return IsAnyStarKind(kind) ? StarWidthFromHeight(kind, beadHeight) : beadHeight;
}

CString FormatStarBeadWidth(int kind, const CString& heightText) {
    if (!IsAnyStarKind(kind))
        return {};
    return FormatString("%.5f", StarWidthFromHeight(kind, ParseDouble(heightText)));
}

// Undoes the star conversion in ValidateGeometricParameters: 5 rows are stored as 9 rings, and 9 /
// 2 + 1 shows 5 again. Double stars and the other kinds show the ring count directly.
int GetShownRowCount(const CWizardData& record) {
    int rings = record.m_designParams.m_ringCount;
    // Replaced for display only; the record keeps its value. For a star these 7 rings show as 4
    // rows.
    if (rings < 0 || rings > 300)
        rings = 7;
    return IsStarKind(record.m_designParams.m_kind) ? rings / 2 + 1 : rings;
}

CString GetShownHoleText(const CWizardData& record) {
    if (!IsAnyStarKind(record.m_designParams.m_kind))
        return {};
    return FormatString("%d", record.m_designParams.m_hiddenRowCount);
}

CTopologyFields SelectTopology(int kind, double beadHeight, double typedWidth) {
    CTopologyFields fields;
    fields.m_beadWidth =
        IsAnyStarKind(kind) || !(typedWidth > 0) ? GetGeometricBeadWidth(kind, beadHeight) : typedWidth;
    fields.m_holeLabel = GetHoleLabelId(kind);
    fields.m_holeEnabled = IsHoleEnabled(kind);
    // A star's width is computed from the height, so it is not open to typing.
    fields.m_beadWidthEnabled = !IsAnyStarKind(kind);
    return fields;
}

int ClampPodSides(int sides) {
    return sides < 2 ? 2 : sides > 4 ? 4 : sides;
}

// Stores values as they pass, like the classic check, so a late refusal leaves the earlier ones in
// the record. The flag can be set even when the result is a refusal.
CWizardCheck ValidateGeometricParameters(const CGeometricFields& f, CWizardData& record, bool& rowsLimited) {
    rowsLimited = false;
    if (!f.m_itemSelected)
        return CWizardCheck::Refuse(0, 0);
    CDesignParams& params = record.m_designParams;
    // Normalised first, because the least row count, the hole check and the ring count all depend
    // on the final kind.
    const int kind = NormaliseGeometricKind(f.m_itemKind);
    const bool star = IsStarKind(kind), doubleStar = IsDoubleStarKind(kind);
    int rows = 0;
    // A star needs at least 2 rows, a double star 3, other kinds 1.
    if (!ReadPositiveInt(f.m_rows, rows) || (star && rows < 2) || (doubleStar && rows < 3))
        return CWizardCheck::Refuse(IDS_BAD_ROW_COUNT, IDC_WIZ_WIDTH_BEADS);
    int hole = 0;
    // Captures by reference, so the second call sees the limited row count. With 5 rows the
    // largest hole that fits is 8, since 10 >= 8 + 2. The 64-bit arithmetic keeps large typed
    // numbers from overflowing.
    const auto holeFits = [&] { return int64_t{2} * rows >= int64_t{hole} + 2; };
    if (star || doubleStar) {
        hole = ParseInt(f.m_hole);
        if (!holeFits())
            return CWizardCheck::Refuse(IDS_HOLE_TOO_LARGE, IDC_WIZ_HOLE);
    }
    // For example 600 rows with a hole of 1100 pass the first check (1200 >= 1102) but fail once
    // the rows are cut to 500 (1000 >= 1102 is false).
    if (rows > kWizardMaxRows) {
        rowsLimited = true;
        rows = kWizardMaxRows;
        // The limit can leave a hole larger than the star.
        if ((star || doubleStar) && !holeFits())
            return CWizardCheck::Refuse(IDS_HOLE_TOO_LARGE, IDC_WIZ_HOLE);
    }
    params.m_kind = kind;
    // Only single stars are converted: 5 rows become 9 rings. GetShownRowCount must stay the
    // inverse of this.
    params.m_ringCount = star ? 2 * rows - 1 : rows;
    params.m_hiddenRowCount = hole;
    if (!(f.m_beadWidth > 0))
        return CWizardCheck::Refuse(IDS_BAD_BEAD_WIDTH, IDC_WIZ_BEAD_WIDTH);
    if (!(f.m_beadHeight > 0))
        return CWizardCheck::Refuse(IDS_BAD_BEAD_HEIGHT, IDC_WIZ_BEAD_HEIGHT);
    params.m_beadWidth = f.m_beadWidth;
    params.m_beadHeight = f.m_beadHeight;
    params.m_spacing = 0;
    params.m_withoutOriginal = 1;
    params.m_clearFirst = 1;
    if (!f.m_colorSelected)
        return CWizardCheck::Refuse(IDS_NO_FILL_COLOR, IDC_WIZ_COLORS);
    record.m_geometricColor = f.m_color;
    record.m_fillColorIndex = f.m_colorIndex;
    record.m_gridWithoutPicture.m_shown = 0;
    record.m_gridWithPicture.m_shown = 0;
    // With no shape selected the record keeps the shape it had.
    if (f.m_shapeCode >= 0)
        record.m_beadShape = static_cast<BYTE>(f.m_shapeCode + 1);
    record.m_handPickFlag = 0;
    record.m_fillMode = 1;
    // Stored before it is checked, and checked last, so a blank name reaches the record along with
    // everything above.
    record.m_designName = f.m_name;
    if (IsBlankText(f.m_name))
        return CWizardCheck::Refuse(IDS_BAD_DESIGN_NAME, IDC_WIZ_NAME);
    return {};
}

bool BuildGeometricDesign(CPattern& design, const CWizardData& record, const CColorSet& palette, COLORREF color,
                          int index, int podSides) {
    // Colours are enabled and shapes set on a copy, so the caller's palette stays unchanged,
    // unlike in BuildClassicDesign.
    CColorSet copy(palette);
    copy.EnableAllColors(1);
    copy.SetAllBeadShapes(record.m_beadShape);
    CFillSpec fill;
    fill.m_fillColor = color;
    fill.m_colorIndex = index;
    fill.m_effect = record.m_beadShape;
    fill.m_side = record.m_fillMode;
    // The side count matters for this kind only and is brought into 2 to 4 here, so the caller may
    // pass the typed number.
    if (record.m_designParams.m_kind == KIND_POD)
        fill.m_pod = ClampPodSides(podSides);
    if (!design.CreateFromParams(record.m_designParams, copy, fill))
        return false;
    design.m_pictureBehind = 0;
    design.m_pictureBehindHidden = 0;
    // Copied after the creation, so the record's grids replace whatever the creator set.
    design.m_grid[0] = record.m_gridWithoutPicture;
    design.m_grid[1] = record.m_gridWithPicture;
    // Symbols are assigned in the palette held by the design's first part, not in the local copy,
    // which ends with this function.
    FinishNewDesign(design, design.GetPart(0).m_palette, record.m_designName);
    return true;
}

// Fills the template by hand so that its numbers and texts may stand in any mix; the size and the
// texts each keep their own order.
CString FormatGeometricInfo(const CString& format, const CPattern& design, int beadUnit) {
    double width = 0, height = 0;
    design.GetPhysicalSize(width, height);
    const double numbers[] = {InchesToUnitsF(static_cast<float>(width), beadUnit),
                              InchesToUnitsF(static_cast<float>(height), beadUnit)};
    // Any unit but the inch is named as millimetres, so the caller should pass one of those two.
    const CString texts[] = {LoadResString(beadUnit == UNIT_INCH ? IDS_UNIT_INCH : IDS_UNIT_MM),
                             FormatGroupedNumber(static_cast<DWORD>(design.GetShownBeadCount()), ' ')};
    // The template is filled conversion by conversion: numbers first, then texts.
    CString out;
    // Separate counters: "%f %s %f" takes the width, the unit name and then the height. A second
    // "%s" takes the bead count.
    size_t numberIndex = 0, textIndex = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        size_t j = i + 1;
        // Skips flags, width and precision, so in "%.2f" j lands on the f.
        while (j < format.size() && std::strchr("-+ #0123456789.", format[j]) != nullptr)
            ++j;
        // A percent sign with no conversion letter after it ends the text and is dropped.
        if (j >= format.size())
            break;
        // Numbers keep their precision because the whole conversion is passed on; texts go in
        // without any width given. An unknown conversion, or one with no value left, adds nothing.
        const char conversion = format[j];
        if (conversion == 'f' && numberIndex < std::size(numbers))
            out += FormatOne(format.substr(i, j - i + 1), numbers[numberIndex++]);
        else if (conversion == 's' && textIndex < std::size(texts))
            out += texts[textIndex++];
        else if (conversion == '%')
            out += '%';
        // Moves to the conversion letter; the loop's own step then passes it.
        i = j;
    }
    return out;
}
