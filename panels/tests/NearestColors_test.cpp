// The nearest-colours dialog's rules: its rows, Replace and back, marks that follow the bead, an empty
// palette and the window's place.

#include "panels/NearestColorsModel.h"
#include "panels/tests/PanelsTestSupport.h"

#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Surface.h"

#include <gtest/gtest.h>

namespace {

using namespace panels_test;

class NearestColorsTest : public WithStoreAndBoxes {
protected:
    FakeHost host;
};

// The clicked bead has N0, so the rows are the other four colours. N2 differs from it by 10 in red
// only and must come first, and the first row is selected on opening.
TEST_F(NearestColorsTest, RowsAreTheOtherColoursNearestFirst) {
    CColorSet palette;
    const COLORREF colors[] = {RGB(100, 100, 100), RGB(0, 0, 0), RGB(110, 100, 100), RGB(255, 255, 255),
                               RGB(150, 150, 150)};
    for (int i = 0; i < 5; ++i)
        palette.AddColor(MakeColor(colors[i], ("N" + std::to_string(i)).c_str()));
    MakeLoom(host.design, {0, 1}, palette);
    CNearestColorsModel model(host, HitOf(host.design, 0, 0));
    ASSERT_EQ(model.GetRows().size(), 4u);
    EXPECT_EQ(model.GetRows()[0].m_mfgCode, "N2");
    EXPECT_EQ(model.m_selectedRow, 0);
    EXPECT_EQ(model.GetCurrentColor().m_mfgCode, "N0") << "the clicked bead's own colour";
    EXPECT_EQ(model.GetMetric(), 0);
    EXPECT_EQ(host.dims, 1);
}

// Replace looks the chosen row's code up in the palette and takes the first colour that has it.
// The selected row is colour 3, but its code C1 belongs to colour 1 as well, so the bead gets
// index 1.
TEST_F(NearestColorsTest, ReplaceWritesTheFirstColourOfTheCodeAndBackRestores) {
    CColorSet palette = MakePalette(4);
    palette.GetColor(3)->m_mfgCode = "C1"; // two colours of one code
    MakeLoom(host.design, {0, 2}, palette);
    CNearestColorsModel model(host, HitOf(host.design, 0, 0));
    // Choose the row of palette colour 3, whose code is also colour 1's.
    for (size_t i = 0; i < model.GetRows().size(); ++i)
        if (model.GetRows()[i].GetColorRef() == palette.GetColor(3)->GetColorRef())
            model.m_selectedRow = static_cast<int>(i);
    ASSERT_TRUE(model.Replace());
    EXPECT_EQ(ColorsOf(host.design, 0)[0], 1);
    EXPECT_TRUE(host.design.IsModified());
    EXPECT_EQ(host.refreshes, 1);
    // Replace leaves no step in the view's undo; BackToInitial is the way back.
    EXPECT_EQ(host.undoSteps, 0);
    ASSERT_TRUE(model.BackToInitial());
    EXPECT_EQ(ColorsOf(host.design, 0)[0], 0);
    // Going back restores the colour but not the modified flag, unlike undo in the colour
    // replacement dialog.
    EXPECT_TRUE(host.design.IsModified());
    // No selected row: nothing.
    model.m_selectedRow = -1;
    EXPECT_FALSE(model.Replace());
}

// The model marks the bead it was opened on, and SetSource moves that mark. If the old one weren't
// cleared, marks would pile up with every bead clicked.
TEST_F(NearestColorsTest, TheNextBeadTakesTheMarkFromThePrevious) {
    MakeLoom(host.design, {0, 1, 2}, MakePalette(3));
    CNearestColorsModel model(host, HitOf(host.design, 0, 0));
    EXPECT_TRUE(host.design.IsColorInGroup(0, 0, 0));
    model.SetSource(HitOf(host.design, 0, 2));
    EXPECT_FALSE(host.design.IsColorInGroup(0, 0, 0));
    EXPECT_TRUE(host.design.IsColorInGroup(0, 2, 0));
    model.SetMark(false);
    EXPECT_FALSE(host.design.HasColorGroups());
    model.SetMark(true);
    // The mark is switched on again first, so there is something for SwitchOffMarks to remove.
    model.SwitchOffMarks();
    EXPECT_FALSE(host.design.HasColorGroups());
}

// Both bad indices, 7 above the range and -3 below it, become 2, the last of three colours. The
// correction is written into the design as soon as the bead becomes the source, so the rest of the
// model can use the index without checking.
TEST_F(NearestColorsTest, IndicesOutsideThePaletteAndAnEmptyPalette) {
    MakeLoom(host.design, {7, -3}, MakePalette(3));
    {
        CNearestColorsModel model(host, HitOf(host.design, 0, 0));
        EXPECT_EQ(ColorsOf(host.design, 0)[0], 2);
        model.SetSource(HitOf(host.design, 0, 1));
        EXPECT_EQ(ColorsOf(host.design, 0)[1], 2);
        EXPECT_EQ(model.GetCurrentColor().m_mfgCode, "C2");
    }
    // An empty palette has no valid index to correct to, so the bead keeps its 5. There are no
    // rows or marks, and all the actions refuse instead of reading a colour. The first model is
    // gone by now, so none is left holding a bead of the replaced design.
    MakeLoom(host.design, {5}, CColorSet());
    CNearestColorsModel model(host, HitOf(host.design, 0, 0));
    EXPECT_EQ(ColorsOf(host.design, 0)[0], 5);
    EXPECT_TRUE(model.GetRows().empty());
    EXPECT_FALSE(model.Replace());
    EXPECT_FALSE(model.BackToInitial());
    CPaletteColor color(CRgbColor(0), CString());
    EXPECT_FALSE(model.PrepareAddToColorList(color));
    EXPECT_EQ(ColorsOf(host.design, 0)[0], 5);
    EXPECT_FALSE(host.design.HasColorGroups());
}

// The clicked bead is in part 1, so the pane must be switched there before a colour is added, or
// it would land in another part's list. The prepared colour is the selected row's, with its count
// set to 0.
TEST_F(NearestColorsTest, AddToColorListSwitchesThePanesPart) {
    MakeLoom(host.design, {0, 1}, MakePalette(3));
    AddPart(host.design, {2, 1}, MakePalette(3));
    CNearestColorsModel model(host, HitOf(host.design, 1, 0));
    CPaletteColor color(CRgbColor(0), CString());
    ASSERT_TRUE(model.PrepareAddToColorList(color));
    EXPECT_EQ(host.curPart, 1);
    EXPECT_EQ(color.m_count, 0u);
    EXPECT_EQ(color.m_mfgCode, model.GetRows()[0].m_mfgCode);
}

// The outer size is 310 x 230, and the window starts 8 pixels right of and below the click. When
// it doesn't fit, the axes differ: x slides back to the screen's edge, 1920 - 310 = 1610, but y
// jumps above the click, 1000 - 8 - 230 = 762.
TEST(NearestColorsPlacement, BesideTheClickInsideTheScreen) {
    const CSize client(300, 200), frame(10, 30), screen(1920, 1050);
    struct Case {
        CPoint click;
        CRect expected;
    } cases[] = {
        {{100, 100}, {108, 108, 418, 338}},
        {{1900, 1000}, {1610, 762, 1920, 992}},
        {{100, 1000}, {108, 762, 418, 992}},
        {{1800, 100}, {1610, 108, 1920, 338}},
    };
    for (const Case& c : cases) {
        const CRect r = PlaceNearestColorsWindow(c.click, client, frame, screen);
        EXPECT_EQ(r, c.expected) << c.click.x << "," << c.click.y;
    }
}

} // namespace

namespace {

TEST(NearestColorsPainting, SwatchAndSimilarColourCell) {
    using namespace panels_test;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 120, 40));
    dc.SelectObject(&bitmap);
    const platform::Surface* s = bitmap.GetSurface();
    // Right and bottom are exclusive, as in painting, so a filled rectangle counts exactly width
    // times height.
    const auto count = [&](const CRect& r, COLORREF c) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += platform::ToColorRef(s->Row(y)[x]) == c;
        return n;
    };
    PaintStAsColor(dc, CRect(0, 0, 120, 40), RGB(1, 2, 3));
    EXPECT_EQ(count(CRect(0, 0, 120, 40), RGB(1, 2, 3)), 120 * 40);

    struct Case {
        COLORREF color;
        COLORREF ink;
    } cases[] = {{RGB(250, 250, 200), RGB(0, 0, 0)}, {RGB(20, 40, 90), RGB(255, 255, 255)}};
    for (const Case& c : cases) {
        // The whole bitmap is refilled for each case, which wipes the previous cell and gives a
        // known colour for the check outside it.
        PaintStAsColor(dc, CRect(0, 0, 120, 40), RGB(7, 7, 7));
        PaintSimilarColorCell(dc, CRect(0, 10, 80, 30), MakeColor(c.color, "M-12"));
        // The cell has 80 * 20 = 1600 pixels. The text's exact shape isn't fixed, so the checks
        // set only lower bounds: over 600 pixels of the colour itself and over 10 of ink, black on
        // the light colour and white on the dark one.
        EXPECT_GT(count(CRect(0, 10, 80, 30), c.color), 600);
        EXPECT_GT(count(CRect(0, 10, 80, 30), c.ink), 10);
        // Nothing outside the cell.
        EXPECT_EQ(count(CRect(0, 0, 120, 10), RGB(7, 7, 7)), 1200);
        // The area right of the cell is 40 * 20 = 800 pixels, so one stray pixel of a text running
        // over the edge would fail here.
        EXPECT_EQ(count(CRect(80, 10, 120, 30), RGB(7, 7, 7)), 800);
    }
}

} // namespace
