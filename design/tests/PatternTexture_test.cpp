#include "design/PatternTexture.h"
#include "design/tests/DesignTestSupport.h"

#include <array>

namespace {

using design_test::GetInt;
using design_test::StreamImage;

std::vector<BYTE> TextureImage(const CPatternTexture& texture) {
    return StreamImage(texture.GetStreamSize(), [&](CMemoryStream& s) { return texture.WriteStream(s); });
}

CImage Picture() {
    bool ok = false;
    CImage picture(16, 8, &ok, RGB(200, 40, 10));
    EXPECT_TRUE(ok);
    for (int x = 0; x < 8; ++x)
        picture.SetPixelColor(x, 3, RGB(0, 0, 255));
    return picture;
}

TEST(PatternTexture, DefaultsIn64Bytes) {
    CPatternTexture texture;
    ASSERT_EQ(texture.GetStreamSize(), 64u);
    const std::vector<BYTE> bytes = TextureImage(texture);
    std::vector<BYTE> expected(64, 0);
    design_test::PutInt(expected, 9, 1); // scale mode
    const double tile = 46.0;
    std::memcpy(&expected[21], &tile, 8);
    expected[31] = 255; // strength, after the empty name at 30
    design_test::PutInt(expected, 33, 0xFFFFFF);
    EXPECT_EQ(bytes, expected);

    CPatternTexture read;
    read.m_strength = 3;
    std::vector<BYTE> copy = bytes;
    CMemoryStream stream(copy.data(), 64);
    ASSERT_TRUE(read.ReadStream(stream));
    EXPECT_EQ(read.m_strength, 255);
    EXPECT_EQ(read.m_tileSize, 46.0);
    EXPECT_FALSE(read.m_ownPicture.IsValid());
    CMemoryStream shortStream(copy.data(), 63);
    EXPECT_FALSE(read.ReadStream(shortStream));
}

// A texture stream with the own picture as the given block: the fields before it, the block, the fields after.
std::vector<BYTE> WithBlock(const CPatternTexture& texture, const std::vector<BYTE>& block) {
    CPatternTexture plain = texture;
    plain.m_hasOwnPicture = 0;
    std::vector<BYTE> bytes = TextureImage(plain);
    bytes[29] = 1;
    bytes.insert(bytes.begin() + 30, block.begin(), block.end());
    return bytes;
}

std::vector<BYTE> BlockOf(const CImage& picture, const char* format) {
    return StreamImage(static_cast<uint32_t>(picture.GetEmbeddedSize(format)),
                       [&](CMemoryStream& s) { return picture.WriteEmbedded(s, format); });
}

TEST(PatternTexture, OwnPictureWrittenBackByteIdentical) {
    CPatternTexture texture;
    texture.m_name = "linen";
    texture.m_tint = 1;
    texture.m_hasOwnPicture = 1;
    texture.m_ownPicture = Picture();
    const std::vector<BYTE> written = TextureImage(texture);
    EXPECT_EQ(written, WithBlock(texture, BlockOf(Picture(), ".jpg"))); // a new picture is stored as JPEG

    // What was read is written back as it was, also in another format, never encoded again.
    for (const char* format : {".jpg", ".png"}) {
        std::vector<BYTE> bytes = WithBlock(texture, BlockOf(Picture(), format));
        CPatternTexture read;
        CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_TRUE(read.ReadStream(stream)) << format;
        EXPECT_EQ(stream.GetRemaining(), 0u);
        EXPECT_EQ(read.m_name, "linen");
        EXPECT_EQ(read.m_ownPicture.GetWidth(), 16);
        EXPECT_EQ(read.GetStreamSize(), bytes.size()) << format;
        EXPECT_EQ(TextureImage(read), bytes) << format;
        const CPatternTexture copied = read;
        EXPECT_EQ(TextureImage(copied), bytes) << format;
    }

    // A record without own picture reads none, whatever the record held before.
    CPatternTexture read;
    std::vector<BYTE> withPicture = WithBlock(texture, BlockOf(Picture(), ".png"));
    CMemoryStream first(withPicture.data(), static_cast<uint32_t>(withPicture.size()));
    ASSERT_TRUE(read.ReadStream(first));
    ASSERT_TRUE(read.m_ownPicture.IsValid());
    std::vector<BYTE> plain = TextureImage(CPatternTexture());
    CMemoryStream stream(plain.data(), static_cast<uint32_t>(plain.size()));
    ASSERT_TRUE(read.ReadStream(stream));
    EXPECT_FALSE(read.m_ownPicture.IsValid());
    EXPECT_EQ(read.GetStreamSize(), 64u);
}

TEST(PatternTexture, PictureThatDoesNotDecodeFailsTheRead) {
    CPatternTexture texture;
    texture.m_hasOwnPicture = 1;
    texture.m_ownPicture = Picture();
    std::vector<BYTE> bytes = TextureImage(texture);
    // The encoded data starts after the marker, path, reserved bytes, ".jpg" and the length.
    const size_t data = 30 + 37 + 1 + 128 + 5 + 4;
    ASSERT_GT(GetInt(bytes, data - 4), 100);
    std::fill(bytes.begin() + data, bytes.begin() + data + 100, 0x55);
    CPatternTexture read;
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_FALSE(read.ReadStream(stream));

    // A length beyond the bytes left fails without reading further.
    design_test::PutInt(bytes, data - 4, 0x7FFFFFFF);
    CMemoryStream longStream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_FALSE(read.ReadStream(longStream));
}

using BuiltInTexture = WithProgramStrings;

// The working picture comes from the program's resources, is shared by plain copies and tinted ones move its mean
// colour to the tint, whatever the record held.
TEST_F(BuiltInTexture, WorkingPictureIsTheResourcesTextureAndACopyIsTinted) {
    const auto library = platform::GetResourceLibrary()->Bitmap(277);
    ASSERT_TRUE(library);
    CPatternTexture texture;
    const CImage* working = texture.GetWorkingPicture();
    ASSERT_NE(working, nullptr);
    ASSERT_EQ(working->GetWidth(), library->width);
    ASSERT_EQ(working->GetHeight(), library->height);
    // The top-left pixel of the bitmap is the raster's top-left pixel (its rows count from the bottom).
    BYTE r = 0, g = 0, b = 0;
    ASSERT_TRUE(working->GetPixelRGB(0, working->GetHeight() - 1, r, g, b));
    EXPECT_EQ(RGB(r, g, b), RGB(library->rgba[0], library->rgba[1], library->rgba[2]));

    CPatternTexture plain = texture;
    EXPECT_EQ(plain.GetWorkingPicture(), working);

    const auto mean = [](const CImage& picture) {
        long sums[3] = {};
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x) {
                BYTE pr = 0, pg = 0, pb = 0;
                picture.GetPixelRGB(x, y, pr, pg, pb);
                sums[0] += pr, sums[1] += pg, sums[2] += pb;
            }
        const long count = static_cast<long>(picture.GetWidth()) * picture.GetHeight();
        return std::array<long, 3>{sums[0] / count, sums[1] / count, sums[2] / count};
    };
    for (const COLORREF tint : {RGB(128, 40, 200), RGB(30, 160, 90)}) {
        texture.m_tint = 1;
        texture.m_tintColor = tint;
        CPatternTexture tinted = texture;
        ASSERT_NE(tinted.GetWorkingPicture(), nullptr);
        EXPECT_NE(tinted.GetWorkingPicture(), working);
        const std::array<long, 3> now = mean(*tinted.GetWorkingPicture());
        EXPECT_NEAR(now[0], GetRValue(tint), 3);
        EXPECT_NEAR(now[1], GetGValue(tint), 3);
        EXPECT_NEAR(now[2], GetBValue(tint), 3);
        // The source keeps its picture.
        EXPECT_EQ(texture.GetWorkingPicture(), working);
    }
    texture.Reset();
    EXPECT_EQ(texture.GetWorkingPicture(), working);
}

} // namespace
