// Pictures of 4000 x 3000 through the kit and the image object: JPEG and PNG saved and loaded (in memory and as
// files), the ".jpg" embedded block written and read, a scaled copy to 1000 x 750 and a swirl.
// Targets on one core: JPEG load and save under 300 ms each, the block under 500 ms; the scaled copy no slower than
// the plain resample of a buffer of the same size (BM_PlainResample, as bench/resample measures it). At the end
// the JPEG save to a file is set against Pillow saving the same pixels at the same quality (python3-pil, when
// installed), written beside the target, flushed and renamed over it as ours is: target within 1.5x of Pillow.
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
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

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
    // Made before the clock runs: this case comes first, and the picture's making is no part of an encode.
    const CImage& photo = Photo();
    for (auto _ : state) {
        std::unique_ptr<platform::KitImage> kit;
        std::vector<BYTE> out;
        if (!photo.MakeKitImage(kit, 96) || !EncodePicture(*kit, extension, out)) {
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
    const CImage& photo = Photo();
    for (auto _ : state) {
        auto copy = photo.CreateScaledCopy(1000, 750);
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

// Keeps the real time of the JPEG file save for the yardstick.
class SaveReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && run.benchmark_name() == "BM_SaveFile/jpeg")
                m_saveMs = run.GetAdjustedRealTime();
    }
    double m_saveMs = 0;
};

// Pillow's save of the same pixels to a JPEG file at the kit's default quality, median of 5; 0 without Pillow.
double PillowSaveMs() {
    const std::string raw = TempPath(".rgb"), script = TempPath(".py"), answer = TempPath(".txt");
    {
        const CImage& photo = Photo();
        std::ofstream out(raw, std::ios::binary);
        std::vector<char> row(static_cast<size_t>(kWidth) * 3);
        for (int y = kHeight - 1; y >= 0; --y) { // the picture's rows run bottom-up
            const BYTE* p = photo.GetBits() + static_cast<size_t>(y) * photo.GetRowBytes();
            for (int x = 0; x < kWidth; ++x) {
                row[3 * x] = static_cast<char>(p[3 * x + 2]);
                row[3 * x + 1] = static_cast<char>(p[3 * x + 1]);
                row[3 * x + 2] = static_cast<char>(p[3 * x]);
            }
            out.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
        // As our save puts a file in place: written beside it, flushed to the disk and renamed over it.
        std::ofstream(script) << "import os, sys, time\nfrom PIL import Image\n"
                                 "w, h, q, raw, target = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), "
                                 "sys.argv[4], sys.argv[5]\n"
                                 "image = Image.frombytes('RGB', (w, h), open(raw, 'rb').read())\n"
                                 "times = []\n"
                                 "for i in range(5):\n"
                                 "    t = time.perf_counter()\n"
                                 "    with open(target + '.tmp', 'wb') as f:\n"
                                 "        image.save(f, 'JPEG', quality=q); f.flush(); os.fsync(f.fileno())\n"
                                 "    os.rename(target + '.tmp', target)\n"
                                 "    times.append(time.perf_counter() - t)\n"
                                 "print(sorted(times)[2] * 1000)\n";
    }
    // Debian's own interpreter, which python3-pil installs into.
    const std::string command = "/usr/bin/python3 " + script + " " + std::to_string(kWidth) + " " + std::to_string(kHeight) +
                                " " + std::to_string(platform::KitImage::kDefaultJpegQuality) + " " + raw + " " +
                                TempPath("-pil.jpg") + " > " + answer + " 2>/dev/null";
    double ms = 0;
    if (std::system(command.c_str()) == 0)
        std::ifstream(answer) >> ms;
    for (const std::string& path : {raw, script, answer, TempPath("-pil.jpg")})
        std::remove(path.c_str());
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SaveReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.m_saveMs > 0) {
        const double pillow = PillowSaveMs();
        if (pillow <= 0)
            std::printf("JPEG save: %.1f ms; Pillow (python3-pil) not available for the yardstick\n", reporter.m_saveMs);
        else
            std::printf("JPEG save: %.1f ms against Pillow's save, flush and rename, %.1f ms for the same pixels = "
                        "%.2fx (target 1.5x or less: %s)\n",
                        reporter.m_saveMs, pillow, reporter.m_saveMs / pillow,
                        reporter.m_saveMs <= 1.5 * pillow ? "met" : "NOT met");
    }
    benchmark::Shutdown();
    return 0;
}
