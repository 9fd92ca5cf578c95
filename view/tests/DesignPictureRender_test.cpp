/*
 * Renders a small loom design to an image and checks its size, one bead's colour and the refusal
 * of an empty size, along with the rule that picks the supersampled size.
 */
#include "view/DesignPictureRender.h"
#include "view/ExportRenderer.h"
#include "view/tests/RenderTestSupport.h"

#include "imaging/Image.h"

#include <gtest/gtest.h>

namespace {

using namespace view_test;

class DesignPictureRender : public design_test::WithStore {};

TEST_F(DesignPictureRender, PreviewPictureAtTheWantedSize) {
    // Previews start at four times their size and step down until a side fits 4096 pixels.
    EXPECT_EQ(GetSupersampledSize(CSize(1200, 900), 4), CSize(3600, 2700));
    // Factor 2 would still be 4200 wide, so the size stays at factor 1.
    EXPECT_EQ(GetSupersampledSize(CSize(2100, 1000), 4), CSize(2100, 1000));

    CPattern design = MakeLoom(10, 7, 100, 0.85);
    const std::unique_ptr<CImage> picture = RenderDesignImage(nullptr, design, CSize(100, 70));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), 100);
    EXPECT_EQ(picture->GetHeight(), 70);
    COLORREF c = 0;
    // Cells are 10 pixels wide, so this is the first bead's centre.
    ASSERT_TRUE(picture->GetPixelColorTopDown(5, 5, c));
    EXPECT_EQ(c, kPaletteColors[0]);
    EXPECT_FALSE(RenderDesignImage(nullptr, design, CSize(0, 70)));
}

} // namespace
