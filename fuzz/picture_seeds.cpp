// Seeds for the picture fuzz targets, made by the writers and by hand: picture_seeds <folder> writes one
// sub-folder per target (png_decoder, jpeg_decoder, tiff_reader, tga_decoder, pcx_decoder, ico_reader,
// signature_fallback, embedded_block, picture_head).

#include "foundation/MemoryStream.h"
#include "imaging/ImageMemBlock.h"
#include "imaging/tests/CollageFixtures.h"
#include "imaging/tests/PictureFixtures.h"
#include "platform/imagekit/KitCodecs.h"

#include <cstdio>
#include <filesystem>
#include <map>

namespace {

using namespace imaging_test;

// Colours change along both axes, so swapped or shifted rows and columns show: pixel (2, 1) is
// RGB(74, 53, 33).
CImage Sample(int width, int height) {
    return Painted(width, height, [](int x, int y) { return RGB(x * 37, y * 53, (x ^ y) * 11); });
}

// The format travels in the block's name, which must be set before EncodeToMemory, as the call has
// no other argument for it. The bytes are copied out because the block ends with the function.
std::vector<BYTE> Encoded(const CImage& image, const char* format) {
    CImageMemBlock block(CImageMemBlock::kMalloc);
    std::strcpy(block.m_name, format);
    image.EncodeToMemory(block);
    return std::vector<BYTE>(block.m_data, block.m_data + block.m_size);
}

// Both calls must get the same format, since the buffer is sized for that format's block.
std::vector<BYTE> Block(const CImage& image, const char* format) {
    std::vector<BYTE> bytes(static_cast<size_t>(image.GetEmbeddedSize(format)));
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    image.WriteEmbedded(stream, format);
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_seeds <folder>\n");
        return 2;
    }
    // The keys become the sub-folder names at the end. References to a map's values stay valid
    // while further keys are added, which the lists named below rely on.
    std::map<std::string, std::vector<std::vector<BYTE>>> seeds;
    const CImage small = Sample(7, 5), wide = Sample(40, 3);
    std::vector<std::vector<BYTE>>& png = seeds["png_decoder"];
    png.push_back(Encoded(small, ".png"));
    // 0xA0 holds the bits 1, 0, 1, 0 for the four pixels.
    png.push_back(MakePng({4, 1, PNG_COLOR_TYPE_GRAY, 1, {{0xA0}}}));
    png.push_back(MakePng({2, 1, PNG_COLOR_TYPE_GRAY, 16, {{1, 2, 3, 4}}}));
    png.push_back(MakePng({2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{1, 2, 3, 4}}}));
    // 0xE4 is 11 10 01 00 in binary, so the indices are 3, 2, 1, 0; index 3 lies past the three
    // palette entries. The two alpha values cover only the first two entries.
    png.push_back(MakePng({4, 1, PNG_COLOR_TYPE_PALETTE, 2, {{0xE4}}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {0, 128}}));
    png.push_back(MakePng({1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {{1, 2, 3, 4, 5, 6, 7, 8}}}));
    PngLayout interlaced{3, 9, PNG_COLOR_TYPE_RGB, 8, {}, {}, {}, true};
    // Each row is 3 pixels of 3 bytes, and nine rows go one past the 8-row pattern of PNG
    // interlacing.
    interlaced.rows.assign(9, std::vector<BYTE>(9, 77));
    png.push_back(MakePng(interlaced));

    std::vector<std::vector<BYTE>>& jpeg = seeds["jpeg_decoder"];
    jpeg.push_back(Encoded(small, ".jpg"));
    jpeg.push_back(Encoded(wide, ".jpg"));
    std::vector<BYTE> grey(24 * 16);
    for (size_t i = 0; i < grey.size(); ++i) {
        grey[i] = static_cast<BYTE>(i * 7);
    }
    jpeg.push_back(MakeJpeg({24, 16, 1, JCS_GRAYSCALE, JCS_GRAYSCALE, grey, true}));
    // Four samples for each of 8 by 8 pixels. The same samples are stored once as CMYK and once
    // converted to YCCK.
    const std::vector<BYTE> cmyk(8 * 8 * 4, 100);
    jpeg.push_back(MakeJpeg({8, 8, 4, JCS_CMYK, JCS_CMYK, cmyk}));
    jpeg.push_back(MakeJpeg({8, 8, 4, JCS_CMYK, JCS_YCCK, cmyk}));

    std::vector<std::vector<BYTE>>& tiff = seeds["tiff_reader"];
    tiff.push_back(Encoded(small, ".tif"));
    // WriteTiffPages needs a path, so the two-page file is made in the target folder itself, read
    // back and removed. This happens before the loop at the end creates any folder.
    const std::string pages = std::string(argv[1]) + "/pages.tif";
    WriteTiffPages(pages, {{3, 2, RGB(255, 0, 0)}, {5, 5, RGB(0, 0, 255)}});
    tiff.push_back(ReadBytes(pages));
    std::remove(pages.c_str());
    // 3 by 2 pixels of 3 samples make the 18 values. The picture_head seeds take this file by its
    // position as tiff[2], so keep its place in the list.
    tiff.push_back(MakeTiff({3, 2, PHOTOMETRIC_RGB, 8, 3, std::vector<uint16_t>(18, 90), ORIENTATION_RIGHTTOP}));
    tiff.push_back(MakeTiff({2, 2, PHOTOMETRIC_MINISBLACK, 12, 1, {0x123, 0x456, 0x789, 0xABC}, ORIENTATION_LEFTBOT}));
    tiff.push_back(MakeTiff({2, 1, PHOTOMETRIC_SEPARATED, 16, 4, std::vector<uint16_t>(8, 0x4000)}));
    // The same shape as the seed before, but with each ink in a plane of its own instead of
    // interleaved.
    tiff.push_back(
        MakeTiff({2, 1, PHOTOMETRIC_SEPARATED, 16, 4, std::vector<uint16_t>(8, 0x8000), 1, PLANARCONFIG_SEPARATE}));

    std::vector<std::vector<BYTE>>& tga = seeds["tga_decoder"];
    tga.push_back(ByteImage().append(TgaHeader(2, 0, 0, 2, 2, 24, 0)).fill(12, 9).v);
    // 0x82 repeats one blue-green-red triple three times, here red; the 0 brings one literal
    // pixel, which completes the 2 by 2 picture.
    tga.push_back(ByteImage().append(TgaHeader(10, 0, 0, 2, 2, 24, 0x20)).bytes({0x82, 0, 0, 255, 0, 1, 2, 3}).v);
    // Two 3-byte map entries, then 0x01 for two literal indices, 1 and 0.
    tga.push_back(ByteImage().append(TgaHeader(9, 2, 24, 2, 1, 8, 0x20)).fill(6, 50).bytes({0x01, 1, 0}).v);
    // The map has a single entry, 0x7C00, which is red in 5-5-5; the second pixel's index 5 lies
    // beyond it.
    tga.push_back(ByteImage().append(TgaHeader(1, 1, 16, 2, 1, 8, 0)).le16(0x7C00).bytes({0, 5}).v);
    tga.push_back(ByteImage().append(TgaHeader(11, 0, 0, 3, 1, 8, 0)).bytes({0x82, 7}).v);
    tga.push_back(ByteImage().append(TgaHeader(2, 0, 0, 2, 1, 16, 0)).le16(0x03E0).le16(0x001F).v);
    tga.push_back(ByteImage().append(TgaHeader(2, 0, 0, 2, 2, 24, 0x10)).fill(12, 30).v);
    // Two literal pixels, then 0x83 for a run of four. With rows of three pixels the run crosses
    // from the first row into the second.
    tga.push_back(
        ByteImage().append(TgaHeader(10, 0, 0, 3, 2, 24, 0x30)).bytes({0x01, 1, 2, 3, 4, 5, 6, 0x83, 9, 9, 9}).v);

    std::vector<std::vector<BYTE>>& pcx = seeds["pcx_decoder"];
    // 0xC3 repeats the 1 three times and the 2 stands for itself, which fills the 2 by 2 picture.
    // 0x0C announces the 768 palette bytes at the end of the file.
    pcx.push_back(ByteImage().append(PcxHeader(8, 1, 2, 2, 2)).bytes({0xC3, 1, 2, 0x0C}).fill(768, 40).v);
    pcx.push_back(ByteImage().append(PcxHeader(8, 3, 2, 1, 2, 0)).bytes({10, 20, 30, 40, 50, 60}).v);
    // One row of four 1-bit planes at 2 bytes each makes the 8 bytes. 0x80 sets the first pixel in
    // every plane, index 15, and leaves the second at 0.
    pcx.push_back(ByteImage().append(PcxHeader(1, 4, 2, 1, 2, 1, std::vector<BYTE>(48, 99))).fill(8, 0x80).v);
    pcx.push_back(ByteImage().append(PcxHeader(1, 1, 3, 1, 2)).bytes({0xA0, 0}).v);

    seeds["ico_reader"].push_back(IconFile({{16, RGB(255, 0, 0)}, {32, RGB(0, 0, 255)}}));
    seeds["ico_reader"].push_back(IconFile({{4, RGB(1, 2, 3)}}));

    std::vector<std::vector<BYTE>>& fallback = seeds["signature_fallback"];
    for (const char* format : {".jpg", ".png", ".gif", ".bmp", ".tif"}) {
        fallback.push_back(Encoded(small, format));
    }
    fallback.push_back(IconFile({{4, RGB(1, 2, 3)}}));

    std::vector<std::vector<BYTE>>& blocks = seeds["embedded_block"];
    CImage named = small;
    named.SetFilePath("/pictures/photo.jpg");
    for (const char* format : {".jpg", ".png", ".bmp", ".gif"}) {
        blocks.push_back(Block(named, format));
    }
    // A block whose length is zero, with no picture bytes after it.
    blocks.push_back(ByteImage().text(".bmp").u8(0).le32(0).v);
    const std::vector<BYTE> bare = Encoded(small, ".png");
    blocks.push_back(ByteImage().text(".png").u8(0).le32(static_cast<int64_t>(bare.size())).append(bare).v);

    // The extension's number (in picture_head's order) first, then the file.
    std::vector<std::vector<BYTE>>& heads = seeds["picture_head"];
    // The number is an index into kExtensions of the fuzz target, so it has to change with that
    // table: 4 gives ".tif".
    const auto add = [&heads](int extension, const std::vector<BYTE>& file) {
        heads.push_back(ByteImage().u8(extension).append(file).v);
    };
    add(0, Encoded(small, ".bmp"));
    add(1, Encoded(wide, ".gif"));
    add(2, Encoded(small, ".jpg"));
    add(3, Encoded(wide, ".png"));
    add(4, tiff[2]); // stored turned: its columns are rows
    PsdLayout psd;
    psd.width = 3;
    psd.height = 2;
    // Plane, column and row each change the sample: plane 1 at (2, 1) is 60 + 18 + 1 = 79. The
    // largest, 139, still fits a byte.
    psd.planes = PsdPlanes(3, 3, 2, [](int k, int x, int y) { return k * 60 + x * 9 + y; });
    add(5, MakePsd(psd));
    // This seed and the next take files from the lists above by position, so a new entry put in
    // front of them would change what is written here.
    add(6, tga[0]);
    add(7, pcx[1]);
    add(8, IconFile({{4, RGB(1, 2, 3)}}));
    add(0, Encoded(small, ".png")); // a PNG named as a bitmap

    bool ok = true;
    for (const auto& [target, files] : seeds) {
        const std::string folder = std::string(argv[1]) + "/" + target;
        std::filesystem::create_directories(folder);
        for (size_t i = 0; i < files.size(); ++i) {
            // An empty file counts as a failure and is not written, so an encoder that gave
            // nothing shows in the exit code. The other seeds are still written.
            ok = !files[i].empty() && WriteBytes(folder + "/seed" + std::to_string(i), files[i]) && ok;
        }
    }
    return ok ? 0 : 1;
}
