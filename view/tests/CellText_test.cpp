/*
 * Checks how cell text and symbols get their font, place and frame. The first test asks a
 * CFontContainer for heights worked out from the cell, the colour's size and a sub-cell divisor,
 * and for one shared font per height. The others draw on a TestCanvas and judge the ink by its
 * count, box or colours, so they need no exact glyph shapes.
 */
#include "BeadEffectFixture.h"
#include "PainterTestUtil.h"
#include "palette/ColorSet.h"
#include "palette/PaletteColor.h"
#include "palette/SymbolSet.h"
#include "view/CellText.h"

namespace {
// The colours differ only in symbol size, a percentage kept in a byte, so a size above 255 would
// wrap.
CColorSet PaletteOfSizes(std::initializer_list<int> sizes) {
    CColorSet palette;
    for (int size : sizes) {
        CPaletteColor color(CRgbColor(10, 20, 30), "code");
        color.m_symbolSize = static_cast<BYTE>(size);
        palette.AddColor(color);
    }
    return palette;
}

int HeightOf(CFont* font) {
    LOGFONT lf{};
    font->GetLogFont(&lf);
    return lf.lfHeight;
}
} // namespace

TEST(CellText, FontHeightFollowsCellColourAndDivisor) {
    const CColorSet palette = PaletteOfSizes({50, 100, 200});
    CSymbolSet symbols;
    symbols.InitWebdingsSet();
    symbols.m_bold = 1;
    CFontContainer fonts(symbols, &palette, CRect(0, 0, 40, 60));
    struct Case {
        int index, divisor, height;
    };
    // The height is the cell's shorter side, 40, times the size in percent, then divided by the
    // divisor: index 2 gives 40 x 200 / 100 = 80.
    const Case cases[] = {
        {0, 4, 5},                                                   // (40 x 50 div 100) div 4
        {0, 1, 20},  {1, 2, 20}, {2, 1, 80}, {1, 1, 40}, {7, 1, 20}, // past the end: the first colour
        {-1, 1, 40},                                                 // negative: size 100
        {1, 0, 40},                                                  // no sub-cell grid counts as one
    };
    for (const Case& k : cases) {
        EXPECT_EQ(fonts.GetFontKey(k.index, k.divisor), k.height) << k.index << "/" << k.divisor;
        CFont* font = fonts.GetFont(k.index, k.divisor);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(HeightOf(font), k.height) << k.index << "/" << k.divisor;
        LOGFONT lf{};
        font->GetLogFont(&lf);
        EXPECT_STREQ(lf.lfFaceName, "Webdings");
        EXPECT_EQ(lf.lfWeight, 700);
    }
    // One font per height: (0, 1), (1, 2) share 20; (1, 1), (-1, 1) and (1, 0) share 40.
    EXPECT_EQ(fonts.GetFontCount(), 4u);
    // Pointers are compared: colours of different sizes must share one font object when their
    // heights come out equal.
    EXPECT_EQ(fonts.GetFont(0, 1), fonts.GetFont(1, 2));
    EXPECT_EQ(fonts.GetFont(0, 4), fonts.GetFont(0, 4));
    EXPECT_NE(fonts.GetFont(1, 2), fonts.GetFont(2, 1));
}

TEST(CellText, SymbolWithoutSuffixIsCentredLikeText) {
    CCellTextStyle style;
    // Shape 3 draws no frame, so only glyph ink is compared.
    style.m_frameShape = 3;
    TestCanvas symbol(60, 60, kCanvasBack), text(60, 60, kCanvasBack);
    DrawCellSymbol(&symbol.dc, CRect(10, 10, 50, 50), 'W', 0, style);
    DrawCellText(&text.dc, CRect(10, 10, 50, 50), "W", style);
    // Two blank canvases would also be the same, so the ink is counted first.
    EXPECT_GT(symbol.Count(kBlack), 20);
    EXPECT_TRUE(symbol.SameAs(text));
    // A suffix moves the symbol left by half its width.
    TestCanvas suffixed(60, 60, kCanvasBack);
    DrawCellSymbol(&suffixed.dc, CRect(10, 10, 50, 50), 'W', '1', style);
    EXPECT_LT(suffixed.Box(kBlack).left, symbol.Box(kBlack).left);
    EXPECT_GT(suffixed.Box(kBlack).right, symbol.Box(kBlack).right);
}

TEST(CellText, Frames) {
    struct Case {
        int shape, width;
        int minCount, maxCount;
    };
    // The text is empty, so all the red is frame. Shape 0 at width 3 may have 480 pixels give or
    // take 40; shapes 3 and 7 draw nothing even with a width set.
    const Case cases[] = {
        {0, 0, 4 * 40, 4 * 40},
        {0, 1, 4 * 40, 4 * 40}, // width 0 is one pixel wide
        {0, 3, 4 * 40 * 3 - 40, 4 * 40 * 3 + 40},
        {1, 1, 100, 140},
        {2, 1, 100, 160},
        {3, 1, 0, 0},
        {7, 5, 0, 0},
    };
    for (const Case& k : cases) {
        CCellTextStyle style;
        style.m_color = kRed;
        style.m_frameShape = static_cast<BYTE>(k.shape);
        style.m_frameWidth = k.width;
        TestCanvas c(60, 60, kCanvasBack);
        DrawCellText(&c.dc, CRect(10, 10, 50, 50), "", style);
        EXPECT_GE(c.Count(kRed), k.minCount) << k.shape << "/" << k.width;
        EXPECT_LE(c.Count(kRed), k.maxCount) << k.shape << "/" << k.width;
    }
}

TEST(CellText, TextKeepsTheDcAsItWas) {
    TestCanvas c(60, 60, kCanvasBack);
    CFont* font = c.dc.GetCurrentFont();
    // Blue and OPAQUE differ from what the drawing needs, so a state that is not put back shows up
    // below.
    c.dc.SetTextColor(kBlue);
    c.dc.SetBkMode(OPAQUE);
    CCellTextStyle style;
    style.m_color = kRed;
    style.m_heightPercent = 0; // the face's default height
    DrawCellText(&c.dc, CRect(10, 10, 50, 50), "12", style);
    EXPECT_GT(c.Count(kRed), 10);
    EXPECT_EQ(c.dc.GetCurrentFont(), font);
    EXPECT_EQ(c.dc.GetTextColor(), kBlue);
    EXPECT_EQ(c.dc.GetBkMode(), OPAQUE);
    // Transparent: the text leaves the background between its strokes.
    EXPECT_EQ(ColorsIn(c, CRect(0, 0, 60, 60)).size(), 2u);
}
