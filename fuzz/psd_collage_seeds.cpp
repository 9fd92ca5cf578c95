// Seeds for psd_reader and collage_reader, made by the tests' writers: PSDs of every colour mode, depth and
// compression with resource blocks, and collages with image and text layers.

#include "imaging/tests/CollageFixtures.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

using namespace imaging_test;

// Closes the file even after a short write, and reports success only if both the write and the
// close succeeded.
bool WriteSeed(const std::filesystem::path& path, const std::vector<BYTE>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Crosses nine pairs of mode and channel count with two depths and two compressions, which gives
// 36 seeds.
std::vector<std::vector<BYTE>> PsdSeeds() {
    std::vector<std::vector<BYTE>> seeds;
    // RGB (3) and CMYK (4) come twice, the second time with one channel more than the colours
    // need.
    const struct {
        int mode, channels;
    } modes[] = {{1, 1}, {8, 1}, {2, 1}, {3, 3}, {3, 4}, {4, 4}, {4, 5}, {7, 3}, {9, 3}};
    for (const auto& m : modes) {
        for (int depth : {8, 16}) {
            for (int compression : {0, 1}) {
                PsdLayout l;
                l.width = 5;
                l.height = 3;
                l.mode = m.mode;
                l.depth = depth;
                l.compression = compression;
                // The mask keeps v in one byte: plane 4 at (4, 2) gives 200 + 80 + 14 = 294, kept
                // as 38. For 16 bits, times 257 repeats the byte in both halves, so 97 becomes
                // 24929 and 255 becomes 65535.
                l.planes = PsdPlanes(m.channels, 5, 3, [depth](int k, int x, int y) {
                    const int v = (k * 50 + x * 20 + y * 7) & 0xFF;
                    return depth == 16 ? v * 257 : v;
                });
                // Indexed colour needs its table, 256 entries of three bytes. The resources are
                // assigned here, before the common block is appended below; the other way round
                // the assignment would drop that block.
                if (m.mode == 2) {
                    l.colourData.assign(768, 0x40);
                    l.resources = PsdResource(1046, "", {0, 16});
                }
                const std::vector<BYTE> extra = PsdResource(1005, "abc", std::vector<BYTE>(16, 1));
                l.resources.insert(l.resources.end(), extra.begin(), extra.end());
                seeds.push_back(MakePsd(l));
            }
        }
    }
    return seeds;
}

// The face is copied without a length check, so it must fit lfFaceName with its closing zero.
void SetFont(CLayerText& layer, int height, const char* face) {
    layer.m_font.lfHeight = height;
    std::strcpy(layer.m_font.lfFaceName, face);
}

// Image layers name "p.bmp" and "p.png", which the fuzz target puts beside the collage; text layers cover one and
// more lines, angles, shadows, gradients, font heights and faces.
std::vector<std::vector<BYTE>> CollageSeeds() {
    // The layers are locals handed over by address, so the collage bytes must be finished before
    // this function returns; the return statement builds them all.
    CLayerImage image;
    image.m_path = "C:\\pictures\\p.bmp";
    image.m_rotationAngle = 30;
    image.m_lightness = 10;
    CLayerImage png;
    png.m_path = "p.png";
    png.m_x = 3, png.m_y = -2, png.m_transparency = 100;
    png.m_crop = {1, 1, 9, 7};
    png.m_hue = 20, png.m_saturation = -30;
    png.m_swirl = 1, png.m_concaveFisheye = 1;
    png.m_brightness = 5, png.m_contrast = -5;
    png.m_rotationAngle = 290, png.m_rotationMode = 1;
    png.m_filter = 2;

    // The texts cover the ways to end a line: the pair \r\n here, and in "lines" below an empty
    // line made by \n\n and a lone \r.
    CLayerText text("Hi\r\nthere");
    SetFont(text, 12, "Arial");
    text.m_shadowDepth = 3;
    text.m_gradient = 1;
    text.m_gradientColor = RGB(0, 0, 255);
    text.m_angle = 45;
    CLayerText plain("A");
    SetFont(plain, 20, "Times New Roman");
    plain.m_x = 5, plain.m_y = 4, plain.m_textColor = RGB(250, 10, 10);
    CLayerText lines("one\n\ntwo\rthree");
    // In a LOGFONT a negative height asks for the height of the characters, a positive one for
    // that of the whole cell, so this layer takes the other way of sizing a font.
    SetFont(lines, -14, "Courier New");
    lines.m_angle = -90, lines.m_transparency = 60;
    CLayerText shadow("Shadow");
    SetFont(shadow, 16, "MS Sans Serif");
    shadow.m_shadowDepth = 6, shadow.m_shadowFade = 250, shadow.m_shadowColor = RGB(90, 90, 90);
    shadow.m_font.lfWeight = 700, shadow.m_font.lfItalic = 1, shadow.m_font.lfUnderline = 1;
    // All six bytes lie above 0x7F, so this text, unlike the others, depends on the code page used
    // to read it.
    CLayerText cyrillic("\xcf\xf0\xe8\xe2\xe5\xf2");
    SetFont(cyrillic, 18, "Arial");
    cyrillic.m_angle = 180, cyrillic.m_gradient = 1, cyrillic.m_gradientColor = RGB(0, 200, 0);

    CollageHead head;
    head.width = 40;
    head.height = 30;
    // The first collage has a head and no layers. The others reuse the same layers in different
    // numbers and orders, with text before images and after them.
    return {CollageFileBytes(head, {}),
            CollageFileBytes(head, {&text}),
            CollageFileBytes(head, {&image, &text}),
            CollageFileBytes(head, {&image}),
            CollageFileBytes(head, {&png}),
            CollageFileBytes(head, {&plain, &lines}),
            CollageFileBytes(head, {&shadow, &png, &cyrillic}),
            CollageFileBytes(head, {&cyrillic, &lines, &plain, &image})};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: psd_collage_seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    // Both sets are built in memory before the first folder is made; each name becomes the
    // sub-folder for its seeds.
    const std::pair<const char*, std::vector<std::vector<BYTE>>> sets[] = {{"psd_reader", PsdSeeds()},
                                                                           {"collage_reader", CollageSeeds()}};
    for (const auto& [name, seeds] : sets) {
        std::filesystem::create_directories(root / name);
        for (size_t i = 0; i < seeds.size(); ++i) {
            // The first failed write ends the program with 1, leaving the seeds written so far in
            // place.
            if (!WriteSeed(root / name / ("seed" + std::to_string(i)), seeds[i])) {
                return 1;
            }
        }
    }
    return 0;
}
