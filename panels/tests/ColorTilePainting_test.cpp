/*
 * Checks how a colour tile is drawn and where its texts and swatch go. Each test sets up the tile
 * settings, draws a dark tile on a canvas and probes single pixels, mostly away from the texts so
 * that the font's exact shapes do not matter. The layout test also compares the computed text
 * rectangles with what is really drawn.
 */
#include "foundation/LogFont.h"
#include "palette/ColorListData.h"
#include "palette/PaletteColor.h"
#include "panels/ColorImageList.h"
#include "panels/ColorListBoxParam.h"
#include "panels/ColorTilePainting.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/tests/DcTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Tile settings load from the settings store when they are constructed, so the fixture provides
// one; otherwise values stored elsewhere could replace the defaults the tests rely on.
class ColorTiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_store.Add(platform::testing::OwnSettingsStore());
        CLogFont lf("DejaVu Sans", 12);
        ASSERT_TRUE(m_font.CreateFontIndirect(&lf));
    }
    void TearDown() override { m_store.Clear(); }

    platform::HookSet m_store;
    CFont m_font;
};

constexpr COLORREF kTile = RGB(30, 60, 90); // dark: white text

TEST_F(ColorTiles, FillBorderAndSelectionMarks) {
    CColorListBoxParam params("Tiles");
    // Text and dotted contour are switched off so that the probed pixels can show only fill, edges
    // and crosshair.
    params.m_showText = 0;
    params.m_markCrosshair = 1;
    params.m_markDottedContour = 0;
    const CPaletteColor row(CRgbColor(kTile), "A1");
    const CRect tile(10, 5, 110, 25);
    struct Case {
        bool selected;
        COLORREF topLeft, bottomRight;
    } cases[] = {{false, kTileLightEdge, kTileDarkEdge}, {true, kTileDarkEdge, kTileLightEdge}};
    for (const Case& c : cases) {
        TestCanvas canvas(130, 40, RGB(1, 1, 1));
        EXPECT_EQ(DrawColorTile(&canvas.dc, tile, row, params, c.selected, 0, &m_font, &m_font), c.selected);
        EXPECT_EQ(canvas.At(10, 8), c.topLeft);
        EXPECT_EQ(canvas.At(30, 5), c.topLeft);
        // Right and bottom are exclusive, so the last column is 109 and the last row 24.
        EXPECT_EQ(canvas.At(109, 8), c.bottomRight);
        EXPECT_EQ(canvas.At(30, 24), c.bottomRight);
        EXPECT_EQ(canvas.At(9, 15), RGB(1, 1, 1)); // nothing outside the tile
        EXPECT_EQ(canvas.At(30, 10), kTile);
        // The crosshair through the middle, in the text colour, only on the selected tile.
        EXPECT_EQ(canvas.At(60, 10) == RGB(255, 255, 255), c.selected);
        // The tile's middle is x 60 and y 15: the probe above lies on the vertical line only, this
        // one on the horizontal line only.
        EXPECT_EQ(canvas.At(30, 15) == RGB(255, 255, 255), c.selected);
    }
}

// Texts are placed from the right: the first column ends 5 pixels inside the tile, and the next
// ends one text height before the first begins. Each is centred by its height.
TEST_F(ColorTiles, TextsRightAlignedWithGaps) {
    CColorListBoxParam params("Tiles");
    params.m_textColumns = {COLUMN_MFG_CODE, COLUMN_INDEX};
    CPaletteColor row(CRgbColor(kTile), "A1");
    row.m_index = 77;
    TestCanvas canvas(200, 40);
    // The layout measures with whatever font the canvas holds, so the font must be selected first.
    canvas.dc.SelectObject(&m_font);
    const CRect tile(0, 0, 150, 30);
    const auto texts = LayoutTileTexts(&canvas.dc, tile, row, params.m_textColumns);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "A1");
    EXPECT_EQ(texts[0].rect.right, 145);
    EXPECT_EQ(texts[1].text, "77");
    EXPECT_EQ(texts[1].rect.right, texts[0].rect.left - texts[0].rect.Height());
    EXPECT_EQ(texts[0].rect.top, (30 - texts[0].rect.Height()) / 2);

    // Drawn, the text lies in its place in white; a swatch moves the text area's left edge only.
    TestCanvas drawn(200, 40, RGB(1, 1, 1));
    DrawColorTile(&drawn.dc, tile, row, params, false, 16, &m_font, &m_font);
    const CRect white = drawn.Box(RGB(255, 255, 255));
    // The drawn glyphs may fill less than their rectangles, so these are limits, not exact
    // positions.
    EXPECT_GE(white.left, texts[1].rect.left);
    EXPECT_LE(white.right, 145);
}

// The swatch covers x 6 but has ended by x 30. With the icon switched off, the swatch passed in is
// ignored and the tile's colour shows at both places.
TEST_F(ColorTiles, SwatchStandsOverTheColourAndPushesTheText) {
    CColorListBoxParam params("Tiles");
    params.m_textColumns = {COLUMN_MFG_CODE};
    const CPaletteColor row(CRgbColor(kTile), "A1");
    CColorImageList swatches(20, 20);
    const int swatch = swatches.GetColorImageIndex(RGB(250, 0, 0));
    ASSERT_GE(swatch, 0);
    struct Case {
        bool showIcon;
        COLORREF atSwatch;
    } cases[] = {{true, RGB(250, 0, 0)}, {false, kTile}};
    for (const Case& c : cases) {
        params.m_showIcon = c.showIcon;
        TestCanvas canvas(120, 30, RGB(1, 1, 1));
        DrawColorTile(&canvas.dc, CRect(0, 0, 100, 20), row, params, false, 0, &m_font, &m_font, &swatches, swatch);
        EXPECT_EQ(canvas.At(6, 10), c.atSwatch) << c.showIcon;
        EXPECT_EQ(canvas.At(30, 10), kTile);
    }
}

TEST_F(ColorTiles, DottedContourAndWidth) {
    CColorListBoxParam params("Tiles");
    params.m_showText = 0;
    const CPaletteColor row(CRgbColor(kTile), "A1");
    TestCanvas plain(60, 30), marked(60, 30);
    DrawColorTile(&plain.dc, CRect(0, 0, 50, 20), row, params, false, 0, &m_font, &m_font);
    DrawColorTile(&marked.dc, CRect(0, 0, 50, 20), row, params, true, 0, &m_font, &m_font);
    int differing = 0;
    // Selection changes the edges too, so the comparison stays off the border. Asking for more
    // than 10 of 46 pixels leaves open on which pixel the dots begin.
    for (int x = 2; x < 48; ++x)
        differing += plain.At(x, 1) != marked.At(x, 1);
    EXPECT_GT(differing, 10); // the focus rectangle's dots on row 1, two pixels in
    // A list narrower than the wanted 150 shrinks the tile to 120, but 16 is too narrow to follow
    // and the 150 stays. A wider list does not stretch it.
    EXPECT_EQ(GetTileWidth(150, 120), 120);
    EXPECT_EQ(GetTileWidth(150, 16), 150);
    EXPECT_EQ(GetTileWidth(150, 300), 150);
}

} // namespace
