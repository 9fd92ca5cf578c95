// Seeds for the picture reader fuzz targets, made by the writers: GIFs of several sizes and palettes, BMP files
// at every depth and the same as packed DIBs.

#include "imaging/ImageBMP.h"
#include "imaging/ImageGIF.h"

#include <cstdio>
#include <string>

namespace {

// Gives true only when every byte was written and the close went through as well. fclose stands
// first in the return, so the file is closed after a short write too.
bool WriteSeed(const std::string& path, const std::vector<BYTE>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// At 8 bits or fewer, colours must lie between 1 and 256: it is the divisor for the pixel index
// and the count of entries filled in the 256-long arrays. At greater depths it is not read, so
// main passes 0.
void Paint(CFileImageImpl& impl, int colours) {
    if (impl.GetBitsPerPixel() <= 8) {
        BYTE r[256], g[256], b[256];
        for (int i = 0; i < colours; ++i) {
            // The cast keeps the low byte, so red wraps: i = 7 gives 259, stored as 3.
            r[i] = static_cast<BYTE>(i * 37);
            g[i] = static_cast<BYTE>(255 - i);
            b[i] = static_cast<BYTE>(i * 5);
        }
        impl.SetPaletteFromArrays(colours, r, g, b);
    }
    for (int y = 0; y < impl.GetHeight(); ++y) {
        for (int x = 0; x < impl.GetWidth(); ++x) {
            if (impl.GetBitsPerPixel() <= 8) {
                // The remainder keeps each index below colours, inside the palette just set: x =
                // 2, y = 1 with 4 colours gives 14 + 3 + 2 = 19, index 3.
                impl.SetPixelIndex(x, y, static_cast<BYTE>((x * 7 + y * 3 + x * y) % colours));
            } else {
                impl.SetPixelRGB(x, y, static_cast<BYTE>(x * 9), static_cast<BYTE>(y * 13), static_cast<BYTE>(x ^ y));
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: imaging_seeds <gif folder> <bmp folder>\n");
        return 2;
    }
    const std::string gifs = argv[1], bmps = argv[2];
    bool ok = true;
    // One counter serves both loops, so the numbers run on: seed0 to seed4 are GIFs and the first
    // bitmap is seed5.bmp.
    int n = 0;
    for (const auto& [w, h, colours] : {std::tuple{1, 1, 2}, {2, 2, 4}, {17, 9, 16}, {64, 40, 256}, {3, 50, 200}}) {
        CImageGIF gif;
        gif.Create(w, h, 8);
        Paint(gif, colours);
        std::vector<BYTE> bytes;
        EncodeGif(gif, bytes);
        // The write stands left of &&, so a seed that failed earlier does not keep the later ones
        // from being written.
        ok = WriteSeed(gifs + "/seed" + std::to_string(n++) + ".gif", bytes) && ok;
    }
    for (const int bits : {1, 4, 8, 16, 24, 32}) {
        for (const auto& [w, h] : {std::pair{5, 3}, {16, 16}}) {
            CImageBMP bmp;
            bmp.Create(w, h, bits);
            Paint(bmp, bits <= 8 ? 1 << bits : 0);
            ok = WriteSeed(bmps + "/seed" + std::to_string(n++) + ".bmp", EncodeDib(bmp, true)) && ok;
            ok = WriteSeed(bmps + "/seed" + std::to_string(n++) + ".dib", EncodeDib(bmp, false)) && ok;
        }
    }
    // Forms the writer does not make: run-length coding with a delta, 5-6-5 bit fields, a core header.
    BITMAPINFOHEADER h{40, 4, 3, 1, 8, BI_RLE8, 0, 0, 0, 2, 0};
    // On the 4 by 3 picture: two pixels of index 1, a delta of one right and one down, one pixel
    // of index 0 at column 3, end of line. Then come three literal indices 1, 0, 1 with a pad
    // byte, a run of nine from column 3, where one pixel is left in the row, and the end mark.
    const std::vector<BYTE> runs = {2, 1, 0, 2, 1, 1, 1, 0, 0, 0, 0, 3, 1, 0, 1, 0, 9, 1, 0, 1};
    h.biSizeImage = static_cast<DWORD>(runs.size());
    const RGBQUAD blackWhite[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    const std::vector<BYTE> rle8 = EncodeDib(h, blackWhite, {}, runs, true);
    const BITMAPINFOHEADER h565{40, 2, 2, 1, 16, BI_BITFIELDS, 8, 0, 0, 0, 0};
    // Three little-endian masks: 0xF800 for red, 0x07E0 for green, 0x001F for blue.
    const std::vector<BYTE> masks = {0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
    // Red and green in the first stored row, blue and white in the second; two 16-bit pixels fill
    // the 4-byte row, so no padding is needed.
    const std::vector<BYTE> pixels = {0, 0xF8, 0xE0, 0x07, 0x1F, 0, 0xFF, 0xFF};
    const std::vector<BYTE> bitfields = EncodeDib(h565, {}, masks, pixels, true);
    // A 12-byte header (2 by 1, one plane, 1 bit), two palette entries of three bytes, then 0x80
    // padded to four bytes: index 1, then index 0.
    const std::vector<BYTE> core = {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 255, 255, 255, 0x80, 0, 0, 0};
    ok = WriteSeed(bmps + "/rle8.bmp", rle8) && ok;
    ok = WriteSeed(bmps + "/bitfields.bmp", bitfields) && ok;
    ok = WriteSeed(bmps + "/core.dib", core) && ok;
    // A top-down run-length picture, and an OS/2 2.x header cut after 16 bytes.
    h.biHeight = -3;
    ok = WriteSeed(bmps + "/rle8-top-down.bmp", EncodeDib(h, blackWhite, {}, runs, true)) && ok;
    // The 16 bytes end just after the bit count: 1 by 1, one plane, 24 bits. One pixel and its pad
    // byte follow.
    const std::vector<BYTE> os2 = {16, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 10, 20, 30, 0};
    ok = WriteSeed(bmps + "/os2-v2.dib", os2) && ok;
    return ok ? 0 : 1;
}
