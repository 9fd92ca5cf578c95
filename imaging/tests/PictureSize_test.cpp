/*
 * Holds the size read from the head of a picture file against the size of the picture loaded from
 * the same file, and checks that heads without a usable size are refused. The sample bytes come
 * from the project's own writer, from the fixtures or from hand-built headers, and go into a
 * temporary folder because both readers take a path. Each good file is also compared with fixed
 * numbers, so a mistake shared by both readers still shows.
 */
#include "imaging/PictureSize.h"

#include "imaging/Image.h"
#include "imaging/tests/CollageFixtures.h"
#include "imaging/tests/PictureFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace imaging_test;

// The picture our own writer makes of a painted picture, as bytes.
std::vector<BYTE> Saved(const TempFolder& folder, int width, int height, const std::string& name) {
    CImage picture = Painted(width, height, [](int x, int y) { return RGB(x * 30, y * 40, 90); });
    picture.SaveAs(folder / name);
    return ReadBytes(folder / name);
}

// A GIF of the writer whose screen is larger than its picture, with a comment and a control block before the
// picture's descriptor.
std::vector<BYTE> GifWithBlocksFirst(const TempFolder& folder) {
    std::vector<BYTE> gif = Saved(folder, 5, 3, "blocks.gif");
    // The screen descriptor ends at byte 13 and 256 three-byte colours follow, so the picture's
    // descriptor, marked by a comma, is at 781. With any other layout the empty result makes the
    // calling case fail.
    const size_t descriptor = 13 + 3 * 256;
    if (gif.size() <= descriptor || gif[descriptor] != ',') {
        return {};
    }
    // These are the low bytes of the little-endian screen width and height; the high bytes are 0
    // for a 5 x 3 picture. A reader that took the screen for the picture would now answer 40 x 30.
    gif[6] = 40, gif[8] = 30;
    const std::vector<BYTE> blocks = {'!', 0xFE, 5, 'h', 'e', 'l', 'l', 'o', 0, '!', 0xF9, 4, 0, 0, 0, 0, 0};
    gif.insert(gif.begin() + static_cast<std::ptrdiff_t>(descriptor), blocks.begin(), blocks.end());
    return gif;
}

// A 3 x 2 BMP whose height is stored as -2, the mark of rows running from the top; the size
// expected is the positive 2. Each row of 9 bytes is padded to 12.
std::vector<BYTE> TopDownBmp() {
    ByteImage b;
    b.text("BM").le32(14 + 40 + 2 * 12).le32(0).le32(14 + 40);
    b.le32(40).le32(3).le32(-2).le16(1).le16(24).le32(0).le32(2 * 12).le32(0).le32(0).le32(0).le32(0);
    return b.fill(2 * 12, 0x80).v;
}

} // namespace

// Whatever the format, the head gives the size the loader makes of the file, without the loading.
TEST(PictureHead, TheHeadTellsTheSizeTheLoaderMakes) {
    TempFolder folder;
    PsdLayout psd;
    psd.width = 6;
    psd.height = 4;
    psd.planes = PsdPlanes(3, 6, 4, [](int k, int x, int y) { return k * 50 + x + y; });
    JpegLayout progressive{11, 6, 3, JCS_RGB, JCS_YCbCr, std::vector<BYTE>(11 * 6 * 3, 100), true};
    ByteImage tga;
    tga.append(TgaHeader(2, 0, 0, 2, 3, 24, 0)).fill(2 * 3 * 3, 7);
    ByteImage pcx;
    pcx.append(PcxHeader(8, 3, 2, 1, 2, 0)).bytes({10, 20, 30, 40, 50, 60});
    const std::string tiff = folder / "pages.tif";
    // The pages differ in size, so the answer shows which was used: the first, 9 x 7, not the
    // larger second.
    ASSERT_TRUE(WriteTiffPages(tiff, {{9, 7, RGB(1, 2, 3)}, {30, 30, RGB(4, 5, 6)}}));
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        int64_t width, height;
    } cases[] = {
        {"a.bmp", Saved(folder, 7, 5, "w.bmp"), 7, 5},
        {"top-down.bmp", TopDownBmp(), 3, 2},
        {"a.gif", Saved(folder, 13, 4, "w.gif"), 13, 4},
        {"blocks.gif", GifWithBlocksFirst(folder), 5, 3},
        {"a.jpg", Saved(folder, 17, 9, "w.jpg"), 17, 9},
        {"progressive.jpg", MakeJpeg(progressive), 11, 6},
        {"a.png", Saved(folder, 8, 21, "w.png"), 8, 21},
        {"pages.tif", ReadBytes(tiff), 9, 7},
        {"a.psd", MakePsd(psd), 6, 4},
        {"a.tga", tga.v, 2, 3},
        {"a.pcx", pcx.v, 2, 1},
        // Named for one format, holding another: the loader goes by the bytes.
        {"png-inside.bmp", Saved(folder, 4, 6, "x.png"), 4, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        bool ok = false;
        const CImage loaded(path, &ok);
        ASSERT_TRUE(ok);
        int64_t width = 0, height = 0;
        ASSERT_TRUE(ReadPictureSize(path, width, height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(width, loaded.GetWidth());
        EXPECT_EQ(height, loaded.GetHeight());
    }
}

TEST(PictureHead, HeadsThatTellNothingGiveNoSize) {
    TempFolder folder;
    std::vector<BYTE> png = Saved(folder, 8, 8, "p.png");
    std::vector<BYTE> jpeg = Saved(folder, 8, 8, "p.jpg");
    // Offset of the baseline frame marker FF C0, whose segment carries the JPEG's size. The search
    // starts behind the two-byte start marker, and the case below keeps just the bytes before the
    // frame.
    const size_t frame = [&] {
        for (size_t i = 2; i + 1 < jpeg.size(); ++i) {
            if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
                return i;
            }
        }
        return jpeg.size();
    }();
    // Twenty bytes of PNG reach the end of the width but not the height. The bare GIF head states
    // a 1 x 1 screen but has no picture descriptor, and the screen alone is not accepted as a
    // size.
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"icon.ico", IconFile({{16, RGB(1, 2, 3)}})},
        // A Targa by its name is read as one, whatever its first bytes say; these tell no Targa's size.
        {"bitmap-inside.tga", Saved(folder, 4, 6, "x.bmp")},
        {"unknown.xyz", std::vector<BYTE>(64, 0x55)},
        {"cut.png", std::vector<BYTE>(png.begin(), png.begin() + 20)},
        {"no-frame.jpg", std::vector<BYTE>(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(frame))},
        {"only-a-head.gif", std::vector<BYTE>{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'}},
        {"empty.bmp", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        int64_t width = -1, height = -1;
        EXPECT_FALSE(ReadPictureSize(path, width, height));
    }
    int64_t width = 0, height = 0;
    EXPECT_FALSE(ReadPictureSize(folder / "missing.png", width, height));
}
