// The bead-effect pictures: the icon of each effect code and the image list the effect pickers fill from them.

#include "panels/ui/BeadEffectIcons.h"
#include "platform/testing/ProgramStrings.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imaglist.h>

#include <set>
#include <string>

namespace {

using BeadEffectIcons = WithProgramStrings;

// A drawn picture has more than one colour among its visible pixels.
bool IsDrawn(const wxBitmap& bitmap) {
    const wxImage image = bitmap.ConvertToImage();
    std::set<unsigned long> colours;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (!image.HasAlpha() || image.GetAlpha(x, y) > 0)
                colours.insert((image.GetRed(x, y) << 16) | (image.GetGreen(x, y) << 8) | image.GetBlue(x, y));
    return colours.size() > 1;
}

TEST_F(BeadEffectIcons, EveryEffectCodeHasItsPicture) {
    const struct {
        int effect;
        UINT icon;
    } cases[] = {{0, 737},  {4, 688},  {11, 744}, {21, 753}, {22, 754}, {26, 758}, {27, 717}, {28, 718}, {29, 720},
                 {30, 721}, {31, 724}, {32, 730}, {36, 734}, {-1, 0},   {37, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetBeadEffectIconId(c.effect), c.icon) << c.effect;

    wxImageList images(16, 16, true, kBeadEffectIconCount);
    AddBeadEffectIcons(images);
    ASSERT_EQ(images.GetImageCount(), kBeadEffectIconCount);
    for (int effect = 0; effect < kBeadEffectIconCount; ++effect) {
        const wxBitmap picture = images.GetBitmap(effect);
        EXPECT_EQ(picture.GetWidth(), 16) << effect;
        EXPECT_TRUE(IsDrawn(picture)) << effect;
    }
    // The cross-stitch effects 22..36 are told apart by their pictures.
    std::set<std::string> stitches;
    for (int effect = 22; effect < kBeadEffectIconCount; ++effect) {
        const wxImage image = images.GetBitmap(effect).ConvertToImage();
        stitches.insert(std::string(reinterpret_cast<const char*>(image.GetData()), 16 * 16 * 3));
    }
    EXPECT_EQ(stitches.size(), 15u);

    // Fewer codes take the first pictures only; a missing icon leaves an empty place.
    wxImageList shapes(16, 16, true, 22);
    AddBeadEffectIcons(shapes, 22);
    EXPECT_EQ(shapes.GetImageCount(), 22);
    EXPECT_FALSE(IsDrawn(LoadIconBitmap(1, 16)));
    EXPECT_EQ(LoadIconBitmap(1, 16).GetWidth(), 16);
}

} // namespace
