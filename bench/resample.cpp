// Area-averaging resampling of a 4000 x 3000 picture to a reduced, a lightly reduced and an enlarged size.
// Target: 800 x 600 in under 100 ms on one core.

#include "imaging/Resample.h"

#include "InputCheck.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

const RgbBuffer& Source() {
    static const RgbBuffer source = [] {
        RgbBuffer b;
        AllocRgbBuffer(4000, 3000, b);
        std::mt19937 random(1);
        for (BYTE& v : b.data) {
            v = static_cast<BYTE>(random());
        }
        RequireInput(b.width == 4000 && b.height == 3000 &&
                         b.data.size() >= static_cast<size_t>(b.rowBytes) * 3000 && b.rowBytes >= 4000 * 3,
                     "the source is not a 4000 x 3000 picture");
        return b;
    }();
    return source;
}

void BM_Resample(benchmark::State& state) {
    const RgbBuffer& source = Source();
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    for (auto _ : state) {
        RgbBuffer out;
        if (!ResampleDib24(source, out, width, height)) {
            state.SkipWithError("resampling failed");
            break;
        }
        benchmark::DoNotOptimize(out.data.data());
    }
    // Input megapixels per second.
    state.counters["Mpx/s"] =
        benchmark::Counter(double(source.width) * source.height / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_Resample)->Args({800, 600})->Args({1000, 750})->Args({5000, 3750})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
