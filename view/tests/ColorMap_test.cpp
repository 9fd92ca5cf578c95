/*
 * Checks one cell of the colour map: a swatch, then the colour's code and its amount. The fixture
 * builds a loom of two beads and settings in which a millimetre is ten pixels, so positions can be
 * worked out by hand. Each test changes a few of those settings, draws or measures the cell, and
 * compares the result with ink boxes or with text extents taken from a probe canvas using the same
 * font.
 */
#include "view/ColorMapCells.h"
#include "view/tests/RenderTestSupport.h"

#include "foundation/LogFont.h"
#include "platform/CodePage.h"
#include "platform/tests/DcTestUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace view_test;

class ColorMapTest : public design_test::WithStore {
protected:
    // This override replaces the base fixture's SetUp, so it has to call it. The design and
    // settings are fresh for each test, which may change them freely.
    void SetUp() override {
        WithStore::SetUp();
        design = MakeLoom(2, 1, 100);
        design.m_beadEffect = 0;     // balls
        settings.SetResolution(254); // 1 mm = 10 pixels
        settings.m_swatchSize = 30;
        settings.m_drawAsBead = 1;
        settings.m_symbolInside = 0;
        settings.m_gapSwatchToCode = 1;
        settings.m_gapCodeToConsumption = 2;
        settings.m_codeText = 0;        // colour code, then
        settings.m_consumptionText = 1; // bead count
        CLogFont logFont("Arial", 16);
        ASSERT_TRUE(textFont.CreateFontIndirect(&logFont));
    }
    const CPaletteColor& Color(int i) { return *design.GetPart(0).m_palette.GetColor(i); }
    // Passes no symbol font, which goes with m_symbolInside being 0; a test that turns symbols on
    // calls DrawColorMapCells itself.
    void Draw(TestCanvas& canvas, int color) {
        DrawColorMapCells(&canvas.dc, design, 0, layout, settings, nullptr, &textFont, Color(color), kBlack, color);
    }
    // The swatch is flat: every pixel of (0, 1, 30, 39) in the colour.
    bool FlatSwatch(const TestCanvas& canvas, int color) {
        // A single differing pixel makes the swatch not flat, which is how a shaded bead is told
        // apart. Rows 0 and 39 are left out because they stay white.
        for (int y = 1; y < 39; ++y)
            for (int x = 0; x < 30; ++x)
                if (canvas.At(x, y) != kPaletteColors[color])
                    return false;
        return true;
    }

    CPattern design;
    CImageExportParam settings;
    // The cell fills the 200 x 40 canvases, and its text columns are 40 wide.
    CColorMapCellLayout layout{200, 40, 40, 40};
    CFont textFont;
};

TEST_F(ColorMapTest, SwatchIsABeadOrAFlatSquare) {
    // The canvas starts red, so a white pixel proves that the cell was cleared.
    TestCanvas bead(200, 40, RGB(255, 0, 0));
    Draw(bead, 1);
    EXPECT_FALSE(FlatSwatch(bead, 1));
    EXPECT_EQ(kWhite, bead.At(100, 0)); // the cell is white first
    settings.m_drawAsBead = 0;
    TestCanvas flat(200, 40, RGB(255, 0, 0));
    Draw(flat, 1);
    EXPECT_TRUE(FlatSwatch(flat, 1));
    EXPECT_EQ(kWhite, flat.At(10, 0));
    EXPECT_EQ(kWhite, flat.At(10, 39));
}

TEST_F(ColorMapTest, EachBeadsOwnEffectFallsBack) {
    design.m_beadEffect = 38;
    CDesignPart& part = design.GetPart(0);
    // The first bead has colour 1 and the second colour 0, so colour 2 has no bead. Drawing colour
    // 0 must find the second bead's ball and not stop at the first bead's flat square.
    part.m_beads[0].m_subCells[0] = SubCell(1, true, 13); // flat square
    part.m_beads[1].m_subCells[0] = SubCell(0, true, 1);  // ball
    struct Case {
        const char* name;
        int color;
        bool flat;
    } cases[] = {
        {"a bead of the colour's code: its effect", 0, false},
        {"no bead of the code: the part's first bead's", 2, true},
    };
    for (const Case& c : cases) {
        TestCanvas canvas(200, 40);
        Draw(canvas, c.color);
        EXPECT_EQ(c.flat, FlatSwatch(canvas, c.color)) << c.name;
    }
    // A part without beads: 37, the colour's own shape.
    part.m_beads.clear();
    part.m_palette.GetColor(2)->m_beadShape = 12;
    TestCanvas own(200, 40);
    Draw(own, 2);
    EXPECT_TRUE(FlatSwatch(own, 2));
}

TEST_F(ColorMapTest, TextsSitOnePixelAboveTheBottom) {
    // Four digits, so that the grouping space in "(1 234)" is covered.
    design.GetPart(0).m_palette.GetColor(1)->m_count = 1234;
    TestCanvas canvas(200, 40);
    Draw(canvas, 1);
    TestCanvas probe(10, 10);
    probe.dc.SelectObject(&textFont);
    const CSize first = probe.dc.GetTextExtent("C1"), second = probe.dc.GetTextExtent("(1 234)");
    // First text from x 40 (swatch 30 + 1 mm), second right-aligned in its column ending at 40 + 20 + 40 + 40.
    const CRect ink = canvas.Box(kBlack);
    // The box spans the whole canvas, so pure black in the swatch would also pull its left edge
    // below 40 and fail.
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_GE(ink.left, 40);
    EXPECT_LT(ink.left, 40 + first.cx);
    EXPECT_LE(ink.right, 140);
    EXPECT_GT(ink.right, 140 - second.cx);
    // The box ends one past the ink, so 39 means the lowest inked row is 38 at most.
    EXPECT_LE(ink.bottom, 39);
    EXPECT_GE(ink.top, 39 - std::max(first.cy, second.cy));
}

TEST_F(ColorMapTest, MeasuredWidths) {
    design.GetPart(0).m_palette.GetColor(1)->m_count = 1234;
    TestCanvas probe(10, 10);
    probe.dc.SelectObject(&textFont);
    // The amounts carry their unit.
    const CString beads = platform::Utf8ToCp1251(" шт.)");
    const CSize code = probe.dc.GetTextExtent("C1"), amount = probe.dc.GetTextExtent("(1 234" + beads),
                bare = probe.dc.GetTextExtent("(1234" + beads);
    TestCanvas canvas(10, 10);
    CColorMapCellMeasure measure;
    MeasureColorMapCell(&canvas.dc, design, layout, settings, Color(1), &textFont, 1, measure);
    EXPECT_EQ(code.cx, measure.m_firstTextWidth);
    EXPECT_EQ(amount.cx, measure.m_secondTextWidth);
    // Swatch with its gap 40, gap between the texts 20, then the layout's first column and the
    // measured amount. The column's width counts here, not the code's own.
    EXPECT_EQ(40 + 20 + layout.m_firstTextWidth + amount.cx, measure.m_width);
    EXPECT_EQ(std::max<int>(39, amount.cy), measure.m_height);

    // The amount moves into the first text and loses its grouping space. The measure is reused, so
    // the second width must be set back to 0.
    settings.m_codeText = 2; // the amount only
    MeasureColorMapCell(&canvas.dc, design, layout, settings, Color(1), &textFont, 1, measure);
    EXPECT_EQ(bare.cx, measure.m_firstTextWidth);
    EXPECT_EQ(0, measure.m_secondTextWidth);
    EXPECT_EQ(40 + bare.cx, measure.m_width);

    settings.m_consumptionText = 3; // and no amount: no text at all
    MeasureColorMapCell(&canvas.dc, design, layout, settings, Color(1), &textFont, 1, measure);
    // Without text the width is 0, not the 40 of the swatch and its gap, while the height stays
    // 39.
    EXPECT_EQ(0, measure.m_width);
    EXPECT_EQ(39, measure.m_height);
}

TEST_F(ColorMapTest, SymbolInTheSwatch) {
    settings.m_drawAsBead = 0;
    settings.m_symbolInside = 1;
    design.m_symbolColorMode = 2;
    design.GetPart(0).m_palette.GetColor(1)->m_symbolColor = CRgbColor(RGB(255, 0, 0));
    CLogFont logFont("Arial", 30);
    CFont symbolFont;
    ASSERT_TRUE(symbolFont.CreateFontIndirect(&logFont));
    TestCanvas canvas(200, 40);
    // The text colour is black, so red ink can only be the symbol.
    DrawColorMapCells(&canvas.dc, design, 0, layout, settings, &symbolFont, &textFont, Color(1), kBlack, 1);
    const CRect ink = canvas.Box(RGB(255, 0, 0));
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_GE(ink.left, 0);
    EXPECT_LE(ink.right, 30);
    // Display mode 3 writes it black.
    design.m_symbolMode = 3;
    TestCanvas black(200, 40);
    // The text colour is now blue, so black ink inside the swatch can only be the symbol, and the
    // palette's red must be gone.
    DrawColorMapCells(&black.dc, design, 0, layout, settings, &symbolFont, &textFont, Color(1), RGB(0, 0, 255), 1);
    EXPECT_TRUE(black.Box(RGB(255, 0, 0)).IsRectEmpty());
    EXPECT_FALSE((black.Box(kBlack) & CRect(0, 0, 30, 40)).IsRectEmpty());
}

} // namespace
