// The swatch image list: one image per colour value, nothing for the colour -1, a fresh start after RemoveAll,
// the design left as it was, and the symbol drawn on the tile.

#include "design/Pattern.h"
#include "palette/SymbolSet.h"
#include "panels/ColorImageList.h"
#include "panels/tests/PanelsTestSupport.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"

#include <gtest/gtest.h>

using panels_test::MakeColor;

namespace {

// The pixels of an image, 0xRRGGBB (alpha dropped).
std::vector<uint32_t> Pixels(CImageList& list, int index) {
    // The extracted icon belongs to this helper. Its pixels are copied into the vector before
    // DestroyIcon, as the pointer must not be used afterwards.
    HICON icon = list.ExtractIcon(index);
    // An empty result stands for no image, so tests check the size before they read pixels.
    if (icon == nullptr)
        return {};
    const SIZE size = GetIconSize(icon);
    const uint32_t* argb = GetIconPixels(icon);
    std::vector<uint32_t> pixels(argb, argb + size.cx * size.cy);
    DestroyIcon(icon);
    for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

// A COLORREF keeps red in the low byte while the icon pixels keep it in the third, so red and blue
// change places: RGB(250, 250, 120) becomes 0xFAFA78.
uint32_t Rgb(COLORREF c) {
    return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

} // namespace

// The colour value alone is the key. A later request with another symbol, or with the other style
// flag, gets the image drawn first.
TEST(ColorImageList, OneImagePerColourValue) {
    CColorImageList images(16, 16);
    const CSymbolSet symbols;
    const CPaletteColor a = MakeColor(RGB(200, 40, 40), "A", 'A');
    const CPaletteColor b = MakeColor(RGB(200, 40, 40), "B", 'B'); // same colour, another symbol
    const CPaletteColor c = MakeColor(RGB(10, 40, 220), "C", 'C');
    const int first = images.GetPaletteColorImageIndex(a, symbols, 'A', true, nullptr, nullptr);
    ASSERT_GE(first, 0);
    EXPECT_EQ(images.GetPaletteColorImageIndex(b, symbols, 'B', true, nullptr, nullptr), first);
    EXPECT_EQ(images.GetImageIndex(b.GetColorRef(), symbols, 'B', false, &b, nullptr), first);
    const int second = images.GetPaletteColorImageIndex(c, symbols, 'C', false, nullptr, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(images.GetImageCount(), 2);
    EXPECT_EQ(images.FindImage(c.GetColorRef()), second);
    // FindImage looks a colour up without drawing it, and an unknown colour gives -1.
    EXPECT_EQ(images.FindImage(RGB(1, 2, 3)), -1);
}

TEST(ColorImageList, NoColourGivesNoImage) {
    CColorImageList images(16, 16);
    const CSymbolSet symbols;
    // The cast gives 0xFFFFFFFF, which no RGB value can equal. Both ways of asking must answer -1
    // and add nothing to the list.
    const COLORREF none = static_cast<COLORREF>(-1);
    EXPECT_EQ(images.GetColorImageIndex(none), -1);
    EXPECT_EQ(images.GetImageIndex(none, symbols, 'A', true, nullptr, nullptr), -1);
    EXPECT_EQ(images.GetImageCount(), 0);
}

TEST(ColorImageList, RemoveAllDrawsAnew) {
    CColorImageList images(16, 16);
    const CSymbolSet symbols;
    const CPaletteColor a = MakeColor(RGB(30, 160, 40), "A", 'A');
    images.GetPaletteColorImageIndex(a, symbols, 'A', true, nullptr, nullptr);
    images.GetColorImageIndex(RGB(5, 5, 5));
    ASSERT_EQ(images.GetImageCount(), 2);
    // Images are kept by colour, so without this the request below would return the old plain
    // tile. After it the indices start from 0 again.
    images.RemoveAll();
    EXPECT_EQ(images.GetImageCount(), 0);
    EXPECT_EQ(images.FindImage(a.GetColorRef()), -1);
    // The style asked for now is the one drawn: a plain tile before, a bead on the back colour after.
    images.SetBackColor(RGB(255, 0, 255));
    const int index = images.GetPaletteColorImageIndex(a, symbols, 'A', false, nullptr, nullptr);
    ASSERT_EQ(index, 0);
    // The first pixel is the top-left corner, which the bead does not cover, so it shows the back
    // colour.
    EXPECT_EQ(Pixels(images, index).front(), Rgb(RGB(255, 0, 255)));
}

TEST(ColorImageList, PlainTileCarriesTheSymbolInBlackOrWhite) {
    struct Case {
        // The light tile expects a black symbol and the dark one a white symbol.
        COLORREF color;
        COLORREF symbol;
    } cases[] = {{RGB(250, 250, 120), RGB(0, 0, 0)}, {RGB(20, 30, 90), RGB(255, 255, 255)}};
    const CSymbolSet symbols;
    for (const Case& c : cases) {
        CColorImageList images(16, 16);
        const std::vector<uint32_t> pixels = Pixels(images, images.GetColorImageIndex(c.color));
        ASSERT_EQ(pixels.size(), 256u);
        // All 16 x 16 = 256 pixels have the colour: a tile asked for by colour alone carries no
        // symbol.
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), Rgb(c.color)), 256);

        const CPaletteColor entry = MakeColor(c.color, "S", 'W');
        // A second list is needed, because the first already holds this colour and would return
        // its tile without a symbol.
        CColorImageList swatches(16, 16);
        const std::vector<uint32_t> drawn =
            Pixels(swatches, swatches.GetPaletteColorImageIndex(entry, symbols, 'W', true, nullptr, nullptr));
        ASSERT_EQ(drawn.size(), 256u);
        EXPECT_EQ(drawn.front(), Rgb(c.color));
        // How many pixels the symbol fills depends on the font, so the check asks only for more
        // than 5 in the pure symbol colour. The corner above must stay free of it.
        EXPECT_GT(std::count(drawn.begin(), drawn.end(), Rgb(c.symbol)), 5) << std::hex << c.color;
    }
}

// The design is passed in for drawing the bead and starts without parts. Whatever the drawing
// needs, no part and no modified mark may be left behind in it.
TEST(ColorImageList, ABeadSwatchLeavesTheDesignAsItWas) {
    CPattern design;
    ASSERT_FALSE(design.HasParts());
    CColorImageList images(20, 14);
    const CSymbolSet symbols;
    const CPaletteColor entry = MakeColor(RGB(200, 30, 30), "A", 'A');
    EXPECT_GE(images.GetPaletteColorImageIndex(entry, symbols, 'A', false, &design, nullptr), 0);
    EXPECT_FALSE(design.HasParts());
    EXPECT_FALSE(design.IsModified());
}
