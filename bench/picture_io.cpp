// Pictures of 4000 x 3000 through the kit and the image object: JPEG and PNG saved and loaded (in memory and as
// files), the ".jpg" embedded block written and read, a scaled copy to 1000 x 750 and a swirl.
// Targets on one core: JPEG load and save under 300 ms each, the block under 500 ms; the scaled copy no slower than
// the plain resample of a buffer of the same size (BM_PlainResample, as bench/resample measures it).
// The picture is photo-like: smooth gradients with a little noise, which is what these paths meet in use.

#include "foundation/MemoryStream.h"
#include "imaging/Image.h"
#include "imaging/KitPictures.h"
#include "imaging/Resample.h"
#include "platform/imagekit/KitCodecs.h"
#include "platform/imagekit/KitImage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

const CImage& Photo() {
    static const CImage photo = [] {
        bool ok = false;
        CImage image(kWidth, kHeight, &ok);
        std::mt19937 random(7);
        BYTE* bits = image.GetBits();
        for (int y = 0; y < kHeight; ++y) {
            BYTE* p = bits + static_cast<size_t>(y) * image.GetRowBytes();
            for (int x = 0; x < kWidth; ++x, p += 3) {
                const int noise = static_cast<int>(random() % 9) - 4;
                p[0] = static_cast<BYTE>(std::clamp(128 + 100 * std::sin(x / 300.0) + noise, 0.0, 255.0));
                p[1] = static_cast<BYTE>(std::clamp(y * 255.0 / kHeight + noise, 0.0, 255.0));
                p[2] = static_cast<BYTE>(std::clamp(128 + 90 * std::cos((x + y) / 450.0) + noise, 0.0, 255.0));
            }
        }
        return image;
    }();
    return photo;
}

std::string TempPath(const char* extension) {
    return "/tmp/stitchora-bench-" + std::to_string(getpid()) + extension;
}

const std::vector<BYTE>& Encoded(const char* extension) {
    static std::map<std::string, std::vector<BYTE>> cache;
    std::vector<BYTE>& bytes = cache[extension];
    if (bytes.empty()) {
        std::unique_ptr<platform::KitImage> kit;
        Photo().MakeKitImage(kit, 96);
        EncodePicture(*kit, extension, bytes);
    }
    return bytes;
}

void BM_EncodeInMemory(benchmark::State& state, const char* extension) {
    for (auto _ : state) {
        std::unique_ptr<platform::KitImage> kit;
        std::vector<BYTE> out;
        if (!Photo().MakeKitImage(kit, 96) || !EncodePicture(*kit, extension, out)) {
            state.SkipWithError("encoding failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_DecodeInMemory(benchmark::State& state, const char* extension) {
    const std::vector<BYTE>& bytes = Encoded(extension);
    for (auto _ : state) {
        platform::KitImage kit;
        if (!DecodePicture(bytes, extension, kit)) {
            state.SkipWithError("decoding failed");
            break;
        }
        benchmark::DoNotOptimize(kit.GetBits());
    }
}

void BM_SaveFile(benchmark::State& state, const char* extension) {
    const std::string path = TempPath(extension);
    CImage image(Photo());
    for (auto _ : state) {
        if (!image.SaveAs(path)) {
            state.SkipWithError("saving failed");
            break;
        }
    }
    std::remove(path.c_str());
}

void BM_LoadFile(benchmark::State& state, const char* extension) {
    const std::string path = TempPath(extension);
    CImage(Photo()).SaveAs(path);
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

// As the design writer does it: the size first, then the block.
void BM_WriteJpgBlock(benchmark::State& state) {
    const CImage& image = Photo();
    for (auto _ : state) {
        std::vector<BYTE> buffer(static_cast<size_t>(image.GetEmbeddedSize(".jpg")));
        CMemoryStream stream(buffer.data(), static_cast<uint32_t>(buffer.size()));
        if (buffer.empty() || !image.WriteEmbedded(stream, ".jpg")) {
            state.SkipWithError("writing failed");
            break;
        }
    }
}

void BM_ReadJpgBlock(benchmark::State& state) {
    const CImage& image = Photo();
    std::vector<BYTE> buffer(static_cast<size_t>(image.GetEmbeddedSize(".jpg")));
    CMemoryStream out(buffer.data(), static_cast<uint32_t>(buffer.size()));
    image.WriteEmbedded(out, ".jpg");
    for (auto _ : state) {
        CMemoryStream in(buffer.data(), static_cast<uint32_t>(buffer.size()));
        CImage back;
        if (!back.ReadEmbedded(in)) {
            state.SkipWithError("reading failed");
            break;
        }
    }
}

void BM_ScaledCopy(benchmark::State& state) {
    for (auto _ : state) {
        auto copy = Photo().CreateScaledCopy(1000, 750);
        if (!copy) {
            state.SkipWithError("scaling failed");
            break;
        }
    }
}

// The same picture's pixels as a plain buffer, resampled to the same size: the scaled copy's yardstick.
void BM_PlainResample(benchmark::State& state) {
    const CImage& photo = Photo();
    RgbBuffer source;
    if (!AllocRgbBuffer(kWidth, kHeight, source)) {
        state.SkipWithError("no memory");
        return;
    }
    for (int y = 0; y < kHeight; ++y) {
        BYTE* p = source.Row(y);
        for (int x = 0; x < kWidth; ++x, p += 3) {
            photo.GetPixelRGB(x, kHeight - 1 - y, p[2], p[1], p[0]);
        }
    }
    for (auto _ : state) {
        RgbBuffer out;
        if (!ResampleDib24(source, out, 1000, 750)) {
            state.SkipWithError("resampling failed");
            break;
        }
        benchmark::DoNotOptimize(out.data.data());
    }
}

void BM_Swirl(benchmark::State& state) {
    CImage image(Photo());
    for (auto _ : state) {
        image.CircleTransform(2, 0, 100);
    }
}

BENCHMARK_CAPTURE(BM_EncodeInMemory, jpeg, ".jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeInMemory, jpeg, ".jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveFile, jpeg, ".jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadFile, jpeg, ".jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodeInMemory, png, ".png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeInMemory, png, ".png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveFile, png, ".png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadFile, png, ".png")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteJpgBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadJpgBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainResample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaledCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Swirl)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
