// What the word-chart windows draw over a design and how they find rows, on off-screen contexts: the sample
// line, the choice records, numbers and start markers, contrast, the classic number font, the bell's corner
// discs, the pod's right click, the double star's counts and the star's square numbers.

#include "design/DesignParams.h"
#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "design/PdfData.h"
#include "design/StarSquareWalker.h"
#include "design/WordChartRows.h"
#include "foundation/Numbers.h"
#include "output/WordChartMarks.h"
#include "output/WordChartSample.h"
#include "output/tests/WordChartTestDesigns.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBack = RGB(1, 2, 3);

// An off-screen context of the given size, filled with kBack.
struct Canvas {
    Canvas(int width, int height) : w(width), h(height) {
        CScreenDC screen;
        EXPECT_TRUE(dc.CreateCompatibleDC(&screen));
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&screen, width, height));
        dc.SelectObject(&bitmap);
        const CRect all(0, 0, width, height);
        dc.FillSolidRect(&all, kBack);
    }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    int Count(COLORREF color, const CRect& r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += At(x, y) == color ? 1 : 0;
        return n;
    }
    // The topmost row in the rectangle holding a pixel other than the background; -1 when none.
    int FirstInkRow(const CRect& r) const {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (At(x, y) != kBack)
                    return y;
        return -1;
    }
    int w, h;
    CDC dc;
    CBitmap bitmap;
};

CColorSet PaletteOf(std::initializer_list<COLORREF> colors) {
    CColorSet palette;
    int i = 0;
    for (COLORREF color : colors)
        palette.AddColor(CPaletteColor(CRgbColor(color), "C" + std::to_string(i++)));
    return palette;
}

// A loom of columns x rows beads, 1 x 1 each, bead i in colour `colour(i)`; drawn into (0, 0, columns * size, ...).
CPattern Loom(int columns, int rows, const CColorSet& palette, int colour = 0) {
    CPattern design;
    design.Clear(palette, true);
    design.m_kind = KIND_LOOM;
    design.m_physicalWidth = columns;
    design.m_physicalHeight = rows;
    CDesignPart& part = design.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            CBeadCell bead((c + 0.5) / columns, (r + 0.5) / rows);
            CBeadSubCell sub;
            sub.m_colorIndex = colour;
            sub.m_shown = 1;
            bead.m_subCells.push_back(sub);
            part.m_beads.push_back(bead);
        }
    return design;
}

using wordchart_test::Geometric;

class WordChartMarks : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
    }
    void TearDown() override {
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }
    platform::HookSet m_hooks;
};

// ---- The sample line

TEST_F(WordChartMarks, SampleLineFollowsTheBracketAndCountChoices) {
    struct Case {
        int corner, code;
        const char* separator;
        bool skipSingle;
        const char* line;
    } cases[] = {
        {1, 4, ", ", false, "(2A),  1B,  1C"},
        {1, 4, ", ", true, "(2A),  B,  C"},
        {4, 2, "; ", false, "2[A];  1[B];  1[C]"},
        {3, 1, ",", false, "{2(A)}, 1(B), 1(C)"},
    };
    for (const Case& c : cases) {
        CPdfData data;
        data.cornerBrackets = c.corner;
        data.codeBrackets = c.code;
        data.colorSeparator = c.separator;
        data.skipSingleCount = c.skipSingle ? 1 : 0;
        EXPECT_EQ(BuildWordChartSampleLine(data), c.line) << c.line;
    }
}

TEST_F(WordChartMarks, SampleLinePaintsTheCodesInTheStyleColours) {
    const CRect rect(0, 0, 400, 60);
    auto paint = [&](int style, int corner, int code, const char* separator) {
        auto canvas = std::make_unique<Canvas>(400, 60);
        CPdfData data;
        data.symbolStyle = style;
        data.cornerBrackets = corner;
        data.codeBrackets = code;
        data.colorSeparator = separator;
        DrawWordChartSample(&canvas->dc, rect, data);
        return canvas;
    };
    // Style 2: A, B and C each in its own colour, the rest black.
    auto coloured = paint(2, 1, 4, ", ");
    for (COLORREF color : {RGB(192, 0, 0), RGB(0, 192, 0), RGB(0, 0, 255), kBlack})
        EXPECT_GT(coloured->Count(color, rect), 10) << std::hex << color;
    // Style 0: black only.
    auto plain = paint(0, 1, 4, ", ");
    EXPECT_EQ(plain->Count(RGB(192, 0, 0), rect), 0);
    EXPECT_GT(plain->Count(kBlack, rect), 10);
    // Style 1: the first group up to its comma red, the rest black.
    auto red = paint(1, 1, 2, ", ");
    EXPECT_GT(red->Count(RGB(192, 0, 0), rect), 10);
    EXPECT_GT(red->Count(kBlack, rect), 10);
    // Style 1 without a comma in the line draws nothing.
    auto none = paint(1, 4, 2, "; ");
    EXPECT_EQ(none->Count(kBack, rect), 400 * 60);
    // The line sits in the middle: as much room left as right.
    int left = 400, right = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 400; ++x)
            if (plain->At(x, y) != kBack) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_NEAR(left, 399 - right, 4);
}

// ---- Records

TEST_F(WordChartMarks, ChoiceRecordsRoundTripAndShortValuesGiveTheDefaults) {
    CLegendCommonData common;
    common.showStartMarkers = 0;
    common.markerStyle = 1;
    common.showNumbers = 0;
    common.selectedRow = 70000;
    common.Save();
    CLegendCommonData loaded;
    loaded.Load();
    EXPECT_EQ(common.ToBytes().size(), 23u);
    EXPECT_EQ(loaded.ToBytes(), common.ToBytes());
    EXPECT_EQ(loaded.selectedRow, 70000);
    std::vector<BYTE> shortValue = common.ToBytes();
    shortValue.pop_back();
    loaded.FromBytes(shortValue);
    EXPECT_EQ(loaded.ToBytes(), CLegendCommonData().ToBytes());
    EXPECT_EQ(loaded.showStartMarkers, 1);

    CLegendBellData bell;
    bell.clockwise = 0;
    bell.showStartMarkers = 1;
    bell.markerStyle = 1;
    bell.showUpperNumbers = 0;
    bell.markCorners = 0;
    bell.Save();
    CLegendBellData bellLoaded;
    bellLoaded.Load();
    EXPECT_EQ(bell.ToBytes().size(), 22u);
    EXPECT_EQ(bellLoaded.ToBytes(), bell.ToBytes());
    bellLoaded.FromBytes(std::vector<BYTE>(21, 0));
    EXPECT_EQ(bellLoaded.ToBytes(), CLegendBellData().ToBytes());
    EXPECT_EQ(bellLoaded.clockwise, 1);

    // A stored row past the rows (or negative) selects row 1.
    EXPECT_EQ(ClampSelectedRow(5, 3), 0);
    EXPECT_EQ(ClampSelectedRow(-1, 3), 0);
    EXPECT_EQ(ClampSelectedRow(2, 3), 2);
}

// ---- Numbers, markers and contrast

TEST_F(WordChartMarks, ContrastTurnsBlackAtSum384) {
    const CPattern design = Loom(2, 1, PaletteOf({RGB(128, 128, 127), RGB(128, 128, 128)}));
    CPattern two = design;
    two.GetPart(0).GetBead(1).SetColorIndex(1);
    COLORREF color = 7;
    ASSERT_TRUE(GetBeadContrastColor(two, 0, color));
    EXPECT_EQ(color, kWhite);
    ASSERT_TRUE(GetBeadContrastColor(two, 1, color));
    EXPECT_EQ(color, kBlack);
    two.GetPart(0).GetBead(1).m_subCells[0].m_colorIndex = -1;
    EXPECT_FALSE(GetBeadContrastColor(two, 1, color));
    EXPECT_FALSE(GetBeadContrastColor(two, 2, color));
    EXPECT_FALSE(GetBeadContrastColor(two, -1, color));
}

TEST_F(WordChartMarks, RowNumbersHangFromTheBeadTopAndSkipUnknownBeads) {
    const CPattern design = Loom(4, 1, PaletteOf({kBlack}));
    Canvas canvas(160, 40);
    const CRect drawRect(0, 0, 160, 40);
    NumberWordChartRow(&canvas.dc, design, drawRect, {2, 99, 0});
    // Bead 2 carries 1, bead 0 carries 3 (the unknown index keeps its place); bead 1 and 3 stay clear.
    for (int bead : {0, 2}) {
        const CRect r(bead * 40, 0, bead * 40 + 40, 40);
        const int top = canvas.FirstInkRow(r);
        EXPECT_GE(top, 0) << bead;
        EXPECT_LE(top, 12) << bead; // the text hangs from the top, not the middle
        EXPECT_GT(canvas.Count(kWhite, r), 0) << bead;
    }
    for (int bead : {1, 3})
        EXPECT_EQ(canvas.FirstInkRow(CRect(bead * 40, 0, bead * 40 + 40, 40)), -1) << bead;
}

TEST_F(WordChartMarks, PlusSignStaysOnePixelInsideEveryBead) {
    for (int size : {9, 20, 41}) {
        // The middle bead of 3 x 3 starts the only row: its plus sign never leaves the bead.
        const CPattern design = Loom(3, 3, PaletteOf({kBlack}));
        Canvas canvas(3 * size, 3 * size);
        DrawRowStartMarkers(&canvas.dc, design, CRect(0, 0, 3 * size, 3 * size), {{4, 0}, {}}, 1);
        const CRect bead(size, size, 2 * size, 2 * size);
        const CPoint c = bead.CenterPoint();
        EXPECT_EQ(canvas.At(c.x, bead.top + 1), kWhite) << size;
        EXPECT_EQ(canvas.At(c.x, bead.bottom - 2), kWhite) << size;
        EXPECT_EQ(canvas.At(bead.left + 1, c.y), kWhite) << size;
        EXPECT_EQ(canvas.At(bead.right - 2, c.y), kWhite) << size;
        // Nothing outside the bead, so the first bead's own marker is the only one elsewhere.
        EXPECT_EQ(canvas.Count(kWhite, CRect(0, 0, 3 * size, size)), 0) << size;
        EXPECT_EQ(canvas.Count(kWhite, CRect(0, 2 * size, 3 * size, 3 * size)), 0) << size;
        EXPECT_EQ(canvas.Count(kWhite, CRect(2 * size, size, 3 * size, 2 * size)), 0) << size;
        EXPECT_EQ(canvas.Count(kWhite, CRect(0, size, size, 2 * size)), 0) << size;
    }
    // Style 0 writes the row number in the middle of the first bead.
    const CPattern design = Loom(2, 1, PaletteOf({kBlack}));
    Canvas canvas(80, 40);
    DrawRowStartMarkers(&canvas.dc, design, CRect(0, 0, 80, 40), {{0}, {1}}, 0);
    EXPECT_GT(canvas.FirstInkRow(CRect(0, 0, 40, 40)), 2);
    EXPECT_GT(canvas.Count(kWhite, CRect(40, 0, 80, 40)), 0);
}

// The height of the font the numbers are drawn with; -1 without one.
int FontHeight(const CClassicNumberFont& font) {
    LOGFONT made{};
    return font.Get() != nullptr && font.Get()->GetLogFont(&made) != 0 ? std::abs(static_cast<int>(made.lfHeight))
                                                                        : -1;
}

TEST_F(WordChartMarks, ClassicFontFitsTheWidestNumberAndIsKept) {
    Canvas canvas(10, 10);
    CClassicNumberFont font;
    EXPECT_EQ(font.Get(), nullptr);
    font.Fit(&canvas.dc, CRect(0, 0, 40, 40), 5);
    ASSERT_NE(font.Get(), nullptr);
    const int wide = FontHeight(font);
    EXPECT_GT(wide, 4);
    EXPECT_LE(wide, 40);
    CFont* kept = font.Get();
    font.Fit(&canvas.dc, CRect(100, 100, 140, 140), 5);
    EXPECT_EQ(font.Get(), kept); // the same height keeps the same font
    // A longer row needs a smaller font for three digits.
    font.Fit(&canvas.dc, CRect(0, 0, 40, 40), 150);
    EXPECT_LT(FontHeight(font), wide);
    // Too small for any height above 4: the cached font stays ...
    const int cached = FontHeight(font);
    font.Fit(&canvas.dc, CRect(0, 0, 3, 3), 150);
    EXPECT_EQ(FontHeight(font), cached);
    // ... or, with none cached, one of the bead's height is made.
    CClassicNumberFont fresh;
    fresh.Fit(&canvas.dc, CRect(0, 0, 3, 3), 150);
    ASSERT_NE(fresh.Get(), nullptr);
    EXPECT_EQ(FontHeight(fresh), 3);

    // The number is centred both ways in the bead's contrast colour.
    const CPattern design = Loom(1, 1, PaletteOf({RGB(250, 250, 250)}));
    Canvas bead(40, 40);
    CClassicNumberFont fitted;
    fitted.Fit(&bead.dc, CRect(0, 0, 40, 40), 3);
    DrawClassicNumber(&bead.dc, design, fitted.Get(), CRect(0, 0, 40, 40), 0, 1);
    EXPECT_GT(bead.Count(kBlack, CRect(0, 0, 40, 40)), 0);
    EXPECT_GT(bead.FirstInkRow(CRect(0, 0, 40, 40)), 2);
}

TEST_F(WordChartMarks, RingAndBellMarksFollowTheirChoices) {
    const CPattern design = Loom(4, 1, PaletteOf({kBlack}));
    const CWordChartRowList rows = {{0, 1}, {2, 3}};
    const CRect drawRect(0, 0, 160, 40);
    auto ink = [](const Canvas& c, int bead) { return c.FirstInkRow(CRect(bead * 40, 0, bead * 40 + 40, 40)) >= 0; };
    {
        Canvas canvas(160, 40);
        CRingChartMarks marks;
        marks.row = 1;
        marks.markers = false;
        DrawRingWordChart(&canvas.dc, design, drawRect, rows, marks);
        EXPECT_FALSE(ink(canvas, 0));
        EXPECT_TRUE(ink(canvas, 2));
        EXPECT_TRUE(ink(canvas, 3));
    }
    {
        Canvas canvas(160, 40);
        CRingChartMarks marks;
        marks.row = 7; // outside the rows: no numbers, only the markers
        DrawRingWordChart(&canvas.dc, design, drawRect, rows, marks);
        EXPECT_TRUE(ink(canvas, 0));
        EXPECT_FALSE(ink(canvas, 1));
        EXPECT_TRUE(ink(canvas, 2));
        EXPECT_FALSE(ink(canvas, 3));
    }
}

TEST_F(WordChartMarks, BellCornerDiscsOnlyOnNumberedRows) {
    // A bell of 10 columns and 3 rows split by an empty grid row: two descriptions.
    CPattern bell;
    bell.Clear(PaletteOf({kBlack}), true);
    bell.m_kind = KIND_BELL;
    for (int i = 0; i < 30; ++i) {
        CBeadCell bead((i % 10 + 0.5) / 10, (i / 10 + 0.5) / 3);
        CBeadSubCell sub;
        sub.m_colorIndex = 0;
        sub.m_shown = 1;
        bead.m_subCells.push_back(sub);
        bell.GetPart(0).m_beads.push_back(bead);
    }
    bell.m_physicalWidth = 10;
    bell.m_physicalHeight = 3;
    bell.GetPart(0).m_beadWidth = bell.GetPart(0).m_beadHeight = 1;
    ASSERT_TRUE(bell.m_topologyDetails.Build(KIND_BELL, 30, 10, 3, 10, 3));
    const CWordChartRowList upper = {{0, 2}, {10, 12}};
    const CWordChartRowList lower = {{20, 22}};
    const CRect drawRect(0, 0, 400, 120);
    const COLORREF red = RGB(255, 0, 0);
    CBellChartMarks marks;
    marks.upperRow = 0;
    marks.lowerNumbers = false;
    Canvas canvas(400, 120);
    DrawBellWordChart(&canvas.dc, bell, drawRect, upper, lower, marks);
    auto beadRect = [&](int b) { return bell.GetBeadRect(bell.GetPart(0).GetBead(b), drawRect, 0); };
    for (int b : {0, 2})
        EXPECT_EQ(canvas.Count(red, beadRect(b)) > 0, bell.IsBellBorderBead(b)) << b;
    for (int b : {10, 12, 20, 22})
        EXPECT_EQ(canvas.Count(red, beadRect(b)), 0) << b;
    // Without the corner choice no disc is drawn.
    marks.corners = false;
    Canvas plain(400, 120);
    DrawBellWordChart(&plain.dc, bell, drawRect, upper, lower, marks);
    EXPECT_EQ(plain.Count(red, drawRect), 0);
}

TEST(BellRightClick, SwitchesTheNumberingToTheDescriptionOfTheBead) {
    const CWordChartRowList upper = {{0, 1}, {2, 3}};
    const CWordChartRowList lower = {{4, 5}, {6, 7}};
    struct Case {
        int bead;
        bool found, inUpper;
        int row;
        bool upperOn, lowerOn;
    } cases[] = {
        {3, true, true, 1, true, false},
        {6, true, false, 1, false, true},
        {9, false, false, -1, true, true}, // no row: the numbering stays as it was
    };
    for (const Case& c : cases) {
        const CBellRightClick click = FindBellRowOfBead(upper, lower, c.bead, true, true);
        EXPECT_EQ(click.found, c.found) << c.bead;
        EXPECT_EQ(click.upper, c.inUpper) << c.bead;
        EXPECT_EQ(click.row, c.row) << c.bead;
        EXPECT_EQ(click.upperNumbers, c.upperOn) << c.bead;
        EXPECT_EQ(click.lowerNumbers, c.lowerOn) << c.bead;
    }
}

// ---- Pods

TEST_F(WordChartMarks, PodRightClickOnASideStartTakesThePreviousSide) {
    const CPattern pod = Geometric(KIND_POD, 4, 0, 3);
    const CPodCellMap& map = pod.m_podCellMap;
    ASSERT_EQ(map.GetSideCount(), 3);
    const int perSide = map.GetSideStart(1);
    for (int side : {0, 1, 2}) {
        int bead = map.GetSideStart(side);
        int found = -1;
        CPoint pos;
        int s = -1;
        ASSERT_TRUE(map.GetCellPos(bead, pos, s));
        if (pos.y != 0)
            continue; // the block does not start in the middle row
        ASSERT_TRUE(MapPodRightClick(map, bead, found));
        EXPECT_EQ(found, side == 0 ? 2 : side - 1) << side;
        ASSERT_TRUE(map.GetCellPos(bead, pos, s));
        EXPECT_EQ(pos, CPoint(3, 0)) << side;
    }
    // Any other bead keeps its side and index; an index outside the map is refused.
    int bead = perSide + 3;
    int side = -1;
    ASSERT_TRUE(MapPodRightClick(map, bead, side));
    EXPECT_EQ(bead, perSide + 3);
    EXPECT_EQ(side, 1);
    bead = 3 * perSide + 5;
    EXPECT_FALSE(MapPodRightClick(map, bead, side));

    // Every bead of side 1's rows is found in side 1 (or a later side's first row).
    const CPodSideRows rows = BuildPodSideRows(pod, false);
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_FALSE(rows[1].empty());
    const int probe = rows[1][1].front().bead;
    int foundSide = -1, foundRow = -1;
    ASSERT_TRUE(FindPodRowOfBead(rows, probe, foundSide, foundRow));
    EXPECT_EQ(foundSide, 1);
    EXPECT_EQ(foundRow, 1);
    EXPECT_FALSE(FindPodRowOfBead(rows, -5, foundSide, foundRow));
    // The other direction walks the same rows.
    const CPodSideRows reversed = BuildPodSideRows(pod, true);
    ASSERT_EQ(reversed.size(), 3u);
    EXPECT_EQ(reversed[1].size(), rows[1].size());
}

TEST(PodRowSearch, ALaterSidesFirstRowWins) {
    CPodSideRows rows(2);
    rows[0] = {{{1, 0}}, {{2, 0}, {7, 0}}};
    rows[1] = {{{7, 0}, {8, 0}}, {{9, 0}}};
    int side = -1, row = -1;
    ASSERT_TRUE(FindPodRowOfBead(rows, 7, side, row));
    EXPECT_EQ(side, 1);
    EXPECT_EQ(row, 0);
    ASSERT_TRUE(FindPodRowOfBead(rows, 2, side, row));
    EXPECT_EQ(side, 0);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(PodRowBeads(rows[1][0]), (std::vector<int>{7, 8}));
}

// ---- Stars

TEST_F(WordChartMarks, DoubleStarCountsTheSidesOfItsRow) {
    CDoubleStarCounts counts;
    counts.face = 2;
    counts.back = 2;
    counts.both = 2;
    EXPECT_EQ(FormatDoubleStarCount(counts), platform::Utf8ToCp1251("Всего бусин 6, лицо 2, обратно 2, общие 2"));

    // A star with a hole: its last row runs through the hole, whose beads are not woven and so not counted.
    const CPattern star = Geometric(110, 3, 1);
    CStarRayRing ring(star.m_doubleStarCellMap);
    ASSERT_GT(ring.GetRayLength(), 0);
    std::vector<int> beads;
    Canvas canvas(400, 400);
    CDoubleStarCounts drawn;
    for (const int row : {1, 2}) {
        beads.clear();
        ASSERT_TRUE(ring.GetCell(row, 0, beads));
        int sides[4] = {0, 0, 0, 0}, hole = 0;
        for (int b : beads)
            ++(star.m_doubleStarCellMap.IsHidden(b) ? hole : sides[star.GetPart(0).GetBead(b).m_side & 3]);
        EXPECT_EQ(hole, row == 2 ? 2 : 0) << row;
        ASSERT_TRUE(DrawDoubleStarRow(&canvas.dc, star, CRect(0, 0, 400, 400), ring, 0, row, drawn));
        EXPECT_EQ(drawn.face, sides[1]) << row;
        EXPECT_EQ(drawn.back, sides[2]) << row;
        EXPECT_EQ(drawn.both, sides[3]) << row;
        EXPECT_EQ(drawn.face + drawn.back + drawn.both + hole, static_cast<int>(beads.size())) << row;
    }
    beads.clear();
    ASSERT_TRUE(ring.GetCell(1, 0, beads));
    EXPECT_FALSE(DrawDoubleStarRow(&canvas.dc, star, CRect(0, 0, 400, 400), ring, 99, 1, drawn));
    int row = -1, square = -1;
    ASSERT_TRUE(FindDoubleStarRowOfBead(ring, beads.front(), row, square));
    EXPECT_LE(row, 1);
    EXPECT_FALSE(FindDoubleStarRowOfBead(ring, -3, row, square));
}

TEST_F(WordChartMarks, StarSquareNumbersMarkEveryShownBeadOrOneSquare) {
    const CPattern star = Geometric(41, 5, 1);
    const CRect drawRect(0, 0, 600, 600);
    Canvas all(600, 600);
    NumberStarSquares(&all.dc, star, drawRect, -1);
    Canvas one(600, 600);
    NumberStarSquares(&one.dc, star, drawRect, 2);
    int inSquare = 0, outside = 0;
    for (int b = 0; b < star.GetPart(0).GetBeadCount(); ++b) {
        if (!star.GetPart(0).GetBead(b).IsShown() || star.GetStarLegendRow(b) < 0)
            continue;
        const CRect r = star.GetBeadRect(star.GetPart(0).GetBead(b), drawRect, 0);
        if (r.Width() < 6)
            continue;
        const bool drawnAll = all.FirstInkRow(r) >= 0;
        EXPECT_TRUE(drawnAll) << b;
        if (star.GetStarLegendRow(b) == 2)
            inSquare += one.FirstInkRow(r) >= 0 ? 1 : 0;
        else
            outside += one.FirstInkRow(r) >= 0 ? 1 : 0;
    }
    EXPECT_GT(inSquare, 0);
    // Neighbouring numbers may spill over a bead edge, never a whole square's worth.
    EXPECT_LT(outside, inSquare);
}

} // namespace

namespace {

TEST_F(WordChartMarks, StarBeadsOfASquareFindTheirRow) {
    CPattern star = Geometric(41, 5, 1);
    CPattern square;
    int rings = 0;
    ASSERT_TRUE(star.MakeStarSquare(square, rings, 1.0, 1.0));
    CStarSquareWalker walker(star);
    ASSERT_TRUE(walker.BuildSquare(1, square));
    CWordChartRowList rows;
    ASSERT_TRUE(square.BuildRingWordChart(rows, 0));
    EXPECT_EQ(static_cast<int>(rows.size()), rings);
    // Beads of the square's hidden rows have no row; the others find theirs.
    int found = 0;
    for (int b = 0; b < star.GetPart(0).GetBeadCount(); ++b) {
        const int c = walker.StarToSquare(b);
        if (star.GetStarLegendRow(b) != 1 || c < 0)
            continue;
        const int row = FindListContainingItem(c, rows);
        if (row < 0)
            continue;
        ++found;
        // The row's beads lead back to star beads, the clicked one among them.
        std::vector<int> back;
        for (int d : rows[row])
            back.push_back(walker.SquareToStar(d));
        EXPECT_NE(std::find(back.begin(), back.end(), b), back.end()) << b;
    }
    EXPECT_GT(found, 0);
}

} // namespace
