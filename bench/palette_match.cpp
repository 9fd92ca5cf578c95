// Matching a picture to a palette pixel by pixel, as the design model does when it turns a picture into beads:
// CNearestColorCache::FindNearest over a 1600 x 1600 picture of gradients and noise, cache cold each run, against
// the plain scan of the enabled colours by weighted distance. Every 97th pixel's answer is checked against that
// scan.

#include "palette/ColorSet.h"
#include "palette/NearestColor.h"

#include "InputCheck.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kSide = 1600;

// The plain scan: the first enabled colour of the least weighted RGB distance below 1000, or -1.
int PlainNearest(const CColorSet& palette, COLORREF c) {
    float best = 1000.0f;
    int found = -1;
    for (int i = 0; i < palette.GetColorCount(); ++i) {
        const CPaletteColor& entry = palette.m_colors[static_cast<size_t>(i)];
        const float d = entry.m_color.GetDistance(GetRValue(c), GetGValue(c), GetBValue(c));
        if (entry.m_enabled != 0 && d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

size_t DistinctColors(const std::vector<COLORREF>& pixels) {
    std::vector<bool> seen(1u << 24);
    size_t count = 0;
    for (COLORREF c : pixels) {
        if (!seen[c & 0xFFFFFF]) {
            seen[c & 0xFFFFFF] = true;
            ++count;
        }
    }
    return count;
}

const std::vector<COLORREF>& Picture() {
    static const std::vector<COLORREF> picture = [] {
        std::mt19937 random(1600);
        std::vector<COLORREF> pixels;
        pixels.reserve(kSide * kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const uint32_t noise = random();
                auto channel = [](int base, uint32_t bits) { return std::clamp(base + int(bits & 63) - 32, 0, 255); };
                const int r = channel(x * 255 / (kSide - 1), noise);
                const int g = channel(y * 255 / (kSide - 1), noise >> 6);
                const int b = channel((x + kSide - 1 - y) * 255 / (2 * kSide - 2), noise >> 12);
                pixels.push_back(RGB(r, g, b));
            }
        }
        const size_t distinct = DistinctColors(pixels);
        RequireInput(distinct >= 500000, "the noisy picture has only " + std::to_string(distinct) + " colours");
        return pixels;
    }();
    return picture;
}

const CColorSet& Palette() {
    static const CColorSet palette = [] {
        std::mt19937 random(461);
        CColorSet set;
        for (int i = 0; i < 461; ++i) {
            const uint32_t bits = random();
            CPaletteColor c(CRgbColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF), std::to_string(i));
            c.m_enabled = i % 29 == 5 ? 0 : 1;
            c.m_beadShape = static_cast<BYTE>(i % 22);
            set.AddColor(c);
        }
        RequireInput(set.GetColorCount() == 461, "the palette holds " + std::to_string(set.GetColorCount()) + " colours");
        return set;
    }();
    return palette;
}

void CachedMatch(benchmark::State& state) {
    const std::vector<COLORREF>& pixels = Picture();
    const CColorSet& palette = Palette();
    std::vector<int> answers(pixels.size());
    for (auto _ : state) {
        CNearestColorCache cache(palette);
        BYTE shape = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            answers[i] = cache.FindNearest(pixels[i], shape);
        benchmark::DoNotOptimize(answers.data());
    }
    for (size_t i = 0; i < pixels.size(); i += 97) {
        if (PlainNearest(palette, pixels[i]) != answers[i]) {
            std::fprintf(stderr, "pixel %zu: the cache and the plain scan disagree\n", i);
            std::abort();
        }
    }
    // Gradients over the whole cube reach most of the palette, not a handful of its colours.
    std::vector<bool> used(static_cast<size_t>(palette.GetColorCount()));
    size_t reached = 0;
    for (int answer : answers)
        if (answer >= 0 && answer < palette.GetColorCount() && !used[static_cast<size_t>(answer)]) {
            used[static_cast<size_t>(answer)] = true;
            ++reached;
        }
    RequireInput(reached >= 200, "the picture matched only " + std::to_string(reached) + " palette colours");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pixels.size()));
    state.counters["distinct_colours"] = static_cast<double>(DistinctColors(pixels));
}

// The plain scan, every 7th pixel, for comparison.
void PlainScan(benchmark::State& state) {
    const std::vector<COLORREF>& pixels = Picture();
    const CColorSet& palette = Palette();
    int64_t matched = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < pixels.size(); i += 7) {
            benchmark::DoNotOptimize(PlainNearest(palette, pixels[i]));
            ++matched;
        }
    }
    state.SetItemsProcessed(matched);
}

} // namespace

BENCHMARK(CachedMatch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PlainScan)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
