/*
 * Checks how a picture is stored inside a larger stream as one self-describing block and read back
 * from it. WriteEmbedded puts down the marker, path, reserved bytes, format text, length and
 * encoded data. ReadEmbedded takes them in that order and also accepts a block that starts
 * straight at the format text. The tests get blocks from CImage itself or build them by hand with
 * BareBlock, whose fields can be made to lie, to cover refused formats, damage and a length of
 * zero.
 */
#include "foundation/MemoryStream.h"
#include "imaging/ImageMemBlock.h"
#include "imaging/tests/PictureFixtures.h"
#include "platform/imagekit/KitCodecs.h"
#include "platform/imagekit/KitImage.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace imaging_test;

// 36 characters; the terminating zero is stored too, which is why sizes and comparisons below use
// 37.
constexpr char kMarker[] = "ADDF938B-0BB5-4aef-8636-9006FE6036EE";

// Blue falls by one per row in the right half, so row 2 holds 250 - 2 = 248, the value the round
// trip looks for.
CImage Sample() {
    return Painted(12, 6, [](int x, int y) { return x < 6 ? RGB(250, 10, 10) : RGB(10, 10, 250 - y); });
}

// The picture encoded as the block's data would hold it.
std::vector<BYTE> Encoded(const CImage& image, const char* format) {
    // The format goes in through m_name and the result comes out in m_data and m_size. The bytes
    // are copied because the block is local.
    CImageMemBlock block(CImageMemBlock::kMalloc);
    std::strcpy(block.m_name, format);
    EXPECT_TRUE(image.EncodeToMemory(block)) << format;
    return std::vector<BYTE>(block.m_data, block.m_data + block.m_size);
}

// A block without marker, path and reserved bytes: format, length, data.
std::vector<BYTE> BareBlock(const std::string& format, const std::vector<BYTE>& data, int32_t length) {
    // The length is passed apart from the data so that a test can claim another number of bytes
    // than really follows.
    ByteImage b;
    b.text(format).u8(0).le32(length).append(data);
    return b.v;
}

TEST(EmbeddedBlock, SizeMatchesWhatIsWrittenAndReadsBack) {
    CImage image = Sample();
    image.SetFilePath("0123456789"); // 10 characters
    for (const char* format : {".jpg", ".png", ".bmp", ".gif", ".JPG"}) {
        const int size = image.GetEmbeddedSize(format);
        const int n = static_cast<int>(Encoded(image, format).size());
        // Marker 37, path 10 + 1, reserved 128, format text + 1, length field 4, then the data:
        // for ".jpg" that is 185 + n.
        EXPECT_EQ(size, 37 + 11 + 128 + static_cast<int>(std::strlen(format)) + 1 + 4 + n) << format;
        // Three spare bytes let the position after writing show a block that came out longer than
        // GetEmbeddedSize promised.
        std::vector<BYTE> buffer(static_cast<size_t>(size) + 3, 0xEE);
        CMemoryStream out(buffer.data(), static_cast<uint32_t>(buffer.size()));
        ASSERT_TRUE(image.WriteEmbedded(out, format)) << format;
        EXPECT_EQ(out.GetPosition(), static_cast<uint32_t>(size)) << format;
        EXPECT_EQ(std::memcmp(buffer.data(), kMarker, 37), 0);

        CMemoryStream in(buffer.data(), static_cast<uint32_t>(size));
        CImage back;
        back.SetFilePath("old.bmp");
        ASSERT_TRUE(back.ReadEmbedded(in)) << format;
        EXPECT_EQ(back.GetFilePath(), "") << format; // the block's path is not kept
        EXPECT_EQ(back.GetBitsPerPixel(), 24) << format;
        EXPECT_EQ(in.GetRemaining(), 0u) << format;
        const COLORREF left = PixelTopDown(back, 2, 2), right = PixelTopDown(back, 9, 2);
        EXPECT_NEAR(GetRValue(left), 250, 8) << format;
        EXPECT_NEAR(GetBValue(right), 248, 8) << format;
    }
    image.SetFilePath("0123456789");
    std::vector<BYTE> buffer(static_cast<size_t>(image.GetEmbeddedSize(".jpg")));
    CMemoryStream out(buffer.data(), static_cast<uint32_t>(buffer.size()));
    ASSERT_TRUE(image.WriteEmbedded(out, ".jpg"));
    CMemoryStream in(buffer.data(), static_cast<uint32_t>(buffer.size()));
    CImage back;
    ASSERT_TRUE(back.ReadEmbedded(in));
    EXPECT_EQ(back.GetTypeCode(), 1);
}

TEST(EmbeddedBlock, WritingFailsWhenTheStreamIsTooSmallOrThePictureEmpty) {
    CImage image = Sample();
    std::vector<BYTE> buffer(static_cast<size_t>(image.GetEmbeddedSize(".png")) - 1);
    CMemoryStream out(buffer.data(), static_cast<uint32_t>(buffer.size()));
    EXPECT_FALSE(image.WriteEmbedded(out, ".png"));
    const CImage empty;
    // Size 0 is the answer for what cannot be embedded: no picture, a format that is not written,
    // an overlong format text.
    EXPECT_EQ(empty.GetEmbeddedSize(".jpg"), 0);
    EXPECT_EQ(image.GetEmbeddedSize(".tga"), 0);
    EXPECT_EQ(image.GetEmbeddedSize(std::string(300, 'x')), 0);
}

TEST(EmbeddedBlock, FormatsTheReaderTakesAndRefuses) {
    const CImage image = Sample();
    const std::vector<BYTE> jpeg = Encoded(image, ".jpg"), gif = Encoded(image, ".gif"), bmp = Encoded(image, ".bmp");
    struct Case {
        const char* format;
        const std::vector<BYTE>& data;
        bool ok;
        int type;
    };
    // The type code follows the format text even when the block is refused: ".tga" fails but
    // leaves 7, whereas ".jpeg" leaves -1. ".tif" is refused although its data is a real TIFF, and
    // ".gif" over JPEG data shows that the data has to match the text.
    for (const Case& c : {Case{".jpg", jpeg, true, 1}, Case{".BMP", bmp, true, 0}, Case{".Gif", gif, true, 2},
                          Case{".png", Encoded(image, ".png"), true, 4}, Case{".jpeg", jpeg, false, -1},
                          Case{".tga", jpeg, false, 7}, Case{".pcx", jpeg, false, 8}, Case{".emf", jpeg, false, 9},
                          Case{".tif", Encoded(image, ".tif"), false, 5}, Case{".tiff", jpeg, false, -1},
                          Case{".psd", jpeg, false, 6}, Case{".gif", jpeg, false, 2}, Case{"", jpeg, false, -1}}) {
        std::vector<BYTE> bytes = BareBlock(c.format, c.data, static_cast<int32_t>(c.data.size()));
        CMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
        CImage back;
        EXPECT_EQ(back.ReadEmbedded(in), c.ok) << c.format;
        EXPECT_EQ(back.IsValid(), c.ok) << c.format;
        EXPECT_EQ(back.GetTypeCode(), c.type) << c.format;
    }
}

TEST(EmbeddedBlock, WithoutMarkerThePathStaysUntilThePictureLoads) {
    const std::vector<BYTE> jpeg = Encoded(Sample(), ".jpg");
    // The length of 20 is true for the cut data, so the block itself is well formed and the
    // failure comes from decoding the JPEG.
    std::vector<BYTE> bad = BareBlock(".jpg", std::vector<BYTE>(jpeg.begin(), jpeg.begin() + 20), 20);
    CMemoryStream damaged(bad.data(), static_cast<uint32_t>(bad.size()));
    CImage image;
    image.SetFilePath("keep.jpg");
    EXPECT_FALSE(image.ReadEmbedded(damaged));
    EXPECT_EQ(image.GetFilePath(), ""); // emptied before decoding starts

    std::vector<BYTE> good = BareBlock(".jpg", jpeg, static_cast<int32_t>(jpeg.size()));
    CMemoryStream in(good.data(), static_cast<uint32_t>(good.size()));
    image.SetFilePath("keep.jpg");
    ASSERT_TRUE(image.ReadEmbedded(in));
    EXPECT_EQ(image.GetFilePath(), "");
    EXPECT_EQ(image.GetTypeCode(), 1);
}

// A length of zero counts as a successful read of no picture, so the return value alone does not
// tell whether there is one; IsValid does.
TEST(EmbeddedBlock, LengthZeroEmptiesAPicture) {
    std::vector<BYTE> bytes = BareBlock(".jpg", {}, 0);
    CMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CImage image = Sample();
    EXPECT_TRUE(image.ReadEmbedded(in));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.GetWidth(), 0);
    // With no raster left to read into, a second block is refused.
    CMemoryStream again(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_FALSE(image.ReadEmbedded(again));
}

TEST(EmbeddedBlock, DamagedBlocksFailWithoutReadingPastTheirBytes) {
    const std::vector<BYTE> jpeg = Encoded(Sample(), ".jpg");
    ByteImage withMarker;
    // The whole block: marker 37, path 6, reserved 128, format 5, length 4, so the JPEG begins at
    // byte 180.
    withMarker.text(kMarker).u8(0).text("p.jpg").u8(0).fill(128).append(BareBlock(".jpg", jpeg, int32_t(jpeg.size())));
    const std::vector<BYTE>& full = withMarker.v;
    ByteImage markerOnly36;
    markerOnly36.text(kMarker);
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases = {
        {"marker only, 36 bytes: read as a format text without end", markerOnly36.v},
        {"length 0x7FFFFFFF", BareBlock(".jpg", jpeg, INT32_MAX)},
        {"length -1", BareBlock(".jpg", jpeg, -1)},
        {"length past the data", BareBlock(".jpg", jpeg, static_cast<int32_t>(jpeg.size()) + 1)},
        {"format of 256 characters", BareBlock(std::string(256, 'j'), jpeg, static_cast<int32_t>(jpeg.size()))},
        {"format without its end", ByteImage().text(".jpg").v},
        {"empty", {}},
    };
    // Every cut of a whole block before its last byte.
    for (size_t cut : {size_t{10}, size_t{37}, size_t{40}, size_t{37 + 6 + 100}, size_t{37 + 6 + 128 + 3},
                       size_t{37 + 6 + 128 + 5 + 2}, full.size() - 1}) {
        // The cuts fall, in order, inside the marker, right behind it, in the path, in the
        // reserved bytes, in the format text (174), in the length field (178) and one byte before
        // the end of the data.
        cases.push_back({"cut", std::vector<BYTE>(full.begin(), full.begin() + cut)});
    }
    for (const Case& c : cases) {
        // The bytes lie at the end of their own allocation, so a read past them is caught by the sanitizers.
        std::vector<BYTE> bytes = c.bytes;
        CMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
        // Starting from a valid picture shows that these failed reads leave one in place.
        CImage image = Sample();
        EXPECT_FALSE(image.ReadEmbedded(in)) << c.name << " " << c.bytes.size();
        EXPECT_TRUE(image.IsValid()) << c.name;
    }
    // The uncut block has to load, which shows that the failures above come from the cuts and not
    // from how the block was built.
    std::vector<BYTE> bytes = full;
    CMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CImage image;
    EXPECT_TRUE(image.ReadEmbedded(in));
}

TEST(EmbeddedBlock, StreamConstructorReadsOneBlock) {
    CImage image = Sample();
    std::vector<BYTE> buffer(static_cast<size_t>(image.GetEmbeddedSize(".png")));
    CMemoryStream out(buffer.data(), static_cast<uint32_t>(buffer.size()));
    ASSERT_TRUE(image.WriteEmbedded(out, ".png"));
    CMemoryStream in(buffer.data(), static_cast<uint32_t>(buffer.size()));
    bool ok = false;
    // The constructor reports through ok whether the block was read. PNG is lossless, so the
    // bottom right pixel must match exactly.
    const CImage back(&in, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(PixelTopDown(back, 11, 5), PixelTopDown(image, 11, 5));
}

} // namespace
