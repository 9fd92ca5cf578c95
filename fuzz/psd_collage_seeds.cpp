// Seeds for psd_reader and collage_reader, made by the tests' writers: PSDs of every colour mode, depth and
// compression with resource blocks, and collages with image and text layers.

#include "imaging/tests/CollageFixtures.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

using namespace imaging_test;

bool WriteSeed(const std::filesystem::path& path, const std::vector<BYTE>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

std::vector<std::vector<BYTE>> PsdSeeds() {
    std::vector<std::vector<BYTE>> seeds;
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
                l.planes = PsdPlanes(m.channels, 5, 3, [depth](int k, int x, int y) {
                    const int v = (k * 50 + x * 20 + y * 7) & 0xFF;
                    return depth == 16 ? v * 257 : v;
                });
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

std::vector<std::vector<BYTE>> CollageSeeds() {
    CLayerImage image;
    image.m_path = "C:\\pictures\\p.bmp";
    image.m_rotationAngle = 30;
    image.m_lightness = 10;
    CLayerText text("Hi\r\nthere");
    text.m_font.lfHeight = 12;
    std::strcpy(text.m_font.lfFaceName, "Arial");
    text.m_shadowDepth = 3;
    text.m_gradient = 1;
    text.m_gradientColor = RGB(0, 0, 255);
    text.m_angle = 45;
    CollageHead head;
    head.width = 40;
    head.height = 30;
    return {CollageFileBytes(head, {}), CollageFileBytes(head, {&text}), CollageFileBytes(head, {&image, &text}),
            CollageFileBytes(head, {&image})};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: psd_collage_seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    const std::pair<const char*, std::vector<std::vector<BYTE>>> sets[] = {{"psd_reader", PsdSeeds()},
                                                                           {"collage_reader", CollageSeeds()}};
    for (const auto& [name, seeds] : sets) {
        std::filesystem::create_directories(root / name);
        for (size_t i = 0; i < seeds.size(); ++i) {
            if (!WriteSeed(root / name / ("seed" + std::to_string(i)), seeds[i])) {
                return 1;
            }
        }
    }
    return 0;
}
