// PSD and collage pictures: a 4000 x 3000 RGB PackBits PSD loaded (target 400 ms) and a 1920 x 1080 collage
// rendered (target 3 s) with three image layers (one turned 30 degrees, one with HSL and a fisheye) under a
// two-line 96-pixel text layer with a shadow of 5 and a gradient.

#include "InputCheck.h"
#include "imaging/Image.h"
#include "imaging/tests/CollageFixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace imaging_test;

std::string BenchPath(const std::string& name) {
    return "/tmp/stitchora-bench-" + std::to_string(getpid()) + "-" + name;
}

bool WriteAll(const std::string& path, const std::vector<BYTE>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

void BM_LoadPsdPackBits(benchmark::State& state) {
    PsdLayout l;
    l.width = 4000;
    l.height = 3000;
    l.compression = 1;
    l.planes = PsdPlanes(3, l.width, l.height, [](int k, int x, int y) {
        return static_cast<int>(128 + 100 * std::sin((x + 40 * k) / 300.0)) + (y / 200) % 8;
    });
    const std::string path = BenchPath("p.psd");
    WriteAll(path, MakePsd(l));
    for (auto _ : state) {
        bool ok = false;
        CImage image(path, &ok);
        if (!ok) {
            state.SkipWithError("loading failed");
            break;
        }
        benchmark::DoNotOptimize(image.GetBits());
    }
    std::remove(path.c_str());
}

void BM_RenderCollage(benchmark::State& state) {
    const std::string folder = BenchPath("collage");
    std::filesystem::create_directories(folder);
    bool ok = false;
    CImage picture(800, 600, &ok);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            picture.SetPixelRGB(x, y, static_cast<BYTE>(x), static_cast<BYTE>(y), static_cast<BYTE>(x + y));
        }
    }
    picture.SaveAs(folder + "/p.bmp");
    CLayerImage plain, turned, adjusted;
    for (CLayerImage* layer : {&plain, &turned, &adjusted}) {
        layer->m_path = "C:\\pictures\\p.bmp";
        layer->m_width = 800;
        layer->m_height = 800;
    }
    turned.m_x = 600, turned.m_y = 200, turned.m_rotationAngle = 30;
    adjusted.m_x = 1100, adjusted.m_y = 400, adjusted.m_hue = 20, adjusted.m_lightness = 10;
    adjusted.m_convexFisheye = 1;
    CLayerText text("Stitchora\r\ncollage");
    text.m_font.lfHeight = 96;
    std::strcpy(text.m_font.lfFaceName, "Arial");
    text.m_x = 100, text.m_y = 100;
    text.m_shadowDepth = 5;
    text.m_gradient = 1;
    text.m_textColor = RGB(255, 0, 0);
    text.m_gradientColor = RGB(0, 0, 255);
    CollageHead head;
    head.width = 1920;
    head.height = 1080;
    const std::string path = folder + "/c.clc";
    WriteAll(path, CollageFileBytes(head, {&text, &adjusted, &turned, &plain}));
    for (auto _ : state) {
        CImage image(path, &ok);
        if (!ok) {
            state.SkipWithError("rendering failed");
            break;
        }
        benchmark::DoNotOptimize(image.GetBits());
    }
    std::filesystem::remove_all(folder);
}

// A small collage file asking for far more work than any picture: 256 text layers of a 4000-pixel font, or 1,000
// layers of one 4000 x 3000 picture. Each layer alone is allowed; together they ask for more pixels than the
// picture bound, which is known from the texts' measured rasters and the picture's head before anything is drawn
// (target: refused well under a second, as a damaged file is).
void BM_RefuseHeavyCollage(benchmark::State& state) {
    const bool text = state.range(0) != 0;
    const std::string folder = BenchPath("heavy");
    std::filesystem::create_directories(folder);
    bool ok = false;
    CImage picture(4000, 3000, &ok);
    picture.SaveAs(folder + "/p.bmp");
    CLayerImage image;
    image.m_path = "p.bmp";
    image.m_width = 4000;
    image.m_height = 3000;
    CLayerText words("WWWW");
    words.m_font.lfHeight = 4000;
    std::strcpy(words.m_font.lfFaceName, "Arial");
    const CLayer* layer = text ? static_cast<const CLayer*>(&words) : &image;
    const std::string path = folder + "/c.clc";
    const std::vector<BYTE> bytes = CollageFileBytes({}, std::vector<const CLayer*>(text ? 256 : 1000, layer));
    WriteAll(path, bytes);
    RequireInput(bytes.size() < 200000, "the collage file is not small");
    for (auto _ : state) {
        CImage collage(path, &ok);
        if (ok) {
            state.SkipWithError("rendered rather than refused");
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_LoadPsdPackBits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseHeavyCollage)->ArgName("text")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RenderCollage)->Unit(benchmark::kMillisecond);

} // namespace
