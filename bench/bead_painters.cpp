// Beads per second through the bead-effect dispatcher, per family of effects, at 8, 16 and 32 pixels with warm
// caches; and the cold preparation of one oval painter and one sequin ring mask.
#include "design/DesignPart.h"
#include "design/Pattern.h"
#include "palette/ColorSet.h"
#include "palette/PaletteColor.h"
#include "platform/dc/DC.h"
#include "view/BeadEffect.h"
#include "view/BeadPaintContext.h"
#include "view/OvalBeadPainters.h"
#include "view/RingMaskCache.h"

#include "InputCheck.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
// The 5s in Bench's check and in BeadsPerSecond's loops count these entries, so a change in their
// number has to be made there too. None of them equals Bench::kBlank.
constexpr COLORREF kColors[] = {RGB(100, 150, 200), RGB(255, 255, 255), RGB(0, 0, 0), RGB(200, 30, 40),
                                RGB(20, 20, 120)};

// `codes` go to DrawBeadEffect as they stand. The list must not be empty, because the timed loop
// takes n modulo its size.
struct Family {
    const char* name;
    std::vector<int> codes;
    int mode; // the design's display mode
};

// kRegistered hands out pointers to these entries, so the array has to last for the whole run and
// stay defined above it: the vectors are filled at start-up in order of definition.
const Family kFamilies[] = {
    {"balls_0_2", {0, 1, 2}, 0},
    {"circle_sequin_3_4", {3, 4}, 0},
    {"shaded_ovals_5_6", {5, 6}, 0},
    {"flat_ovals_7_8", {7, 8}, 0},
    {"squares_cylinders_9_12", {9, 10, 11, 12}, 0},
    {"square_12", {12}, 0},
    {"circle_3", {3}, 0},
    {"sequin_4", {4}, 0},
    {"polygons_13_21", {13, 14, 15, 16, 17, 18, 19, 20, 21}, 0},
    {"stitches_22_36", {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}, 0},
    {"crossed_99", {99}, 0},
    // The colourless mode: beads as white shapes, and stitches in grey.
    {"display_mode_3", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 99}, 3},
    {"display_mode_3_stitches", {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}, 3},
};

// A canvas of 512 x 512 pixels with a design of one part whose palette holds the colours.
struct Bench {
    Bench(int mode, bool contour) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 512, 512);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 512, 512, kBlank);
        CColorSet palette;
        for (COLORREF c : kColors)
            palette.AddColor(CPaletteColor(CRgbColor(c), "c"));
        pattern.Clear(palette, true);
        pattern.m_symbolMode = mode;
        pattern.ShowContour(contour);
        RequireInput(pattern.GetPart(0).m_palette.GetColorCount() == 5, "the design's palette lacks its five colours");
    }
    // Near-black instead of black, so that a pixel painted pure black still counts as painted when
    // BeadsPerSecond compares against it.
    static constexpr COLORREF kBlank = RGB(1, 2, 3);
    CDC dc;
    CBitmap bitmap;
    CPattern pattern;
};

void BeadsPerSecond(benchmark::State& state, const Family* family) {
    Bench b(family->mode, state.range(1) != 0);
    const int side = static_cast<int>(state.range(0));
    // Whole cells along one edge of the canvas: 64 at 8 px, 32 at 16 px and 16 at 32 px.
    const int across = 512 / side;
    const CDesignPart& part = b.pattern.GetPart(0);
    CBeadPaintContext context(&b.dc, &b.pattern, part, 0, 0, 0, 0);
    const size_t codes = family->codes.size();
    // Warm the caches: every code, colour and cell position's size once.
    for (size_t c = 0; c < codes; ++c)
        for (int i = 0; i < 5; ++i)
            DrawBeadEffect(context, CRect(0, 0, side, side), kColors[i], family->codes[c], *part.m_palette.GetColor(i));
    // Each effect of the family paints its cell.
    for (size_t c = 0; c < codes; ++c) {
        // Counting starts at cell 1 because the warming above painted in cell 0, and the check
        // needs a cell that is still blank. At 32 px the code with c = 16 gets cell 17, which is x
        // = 32, y = 32.
        const int cell = static_cast<int>(c) + 1, x = (cell % across) * side, y = (cell / across) * side;
        DrawBeadEffect(context, CRect(x, y, x + side, y + side), kColors[0], family->codes[c],
                       *part.m_palette.GetColor(0));
        int painted = 0;
        for (int py = y; py < y + side; ++py)
            for (int px = x; px < x + side; ++px)
                painted += b.dc.GetPixel(px, py) != Bench::kBlank;
        RequireInput(painted > 0, std::string(family->name) + ": effect " + std::to_string(family->codes[c]) +
                                      " painted nothing at " + std::to_string(side) + " px");
    }
    size_t n = 0;
    for (auto _ : state) {
        // The beads walk the canvas row by row and start again at the top when it is full. At 16
        // px there are 1024 cells, so n = 33 gives x = 16, y = 16 and n = 1024 is back at the
        // corner.
        const int cell = static_cast<int>(n % (across * across));
        const int x = (cell % across) * side, y = (cell / across) * side;
        // Colour and effect advance together. Three codes meet all five colours within 15 beads,
        // while in a family of 15 codes a code keeps the same colour throughout.
        const int colour = static_cast<int>(n % 5);
        DrawBeadEffect(context, CRect(x, y, x + side, y + side), kColors[colour], family->codes[n % codes],
                       *part.m_palette.GetColor(colour));
        ++n;
    }
    // One iteration paints one bead, so the iteration count divided by the measured time is the
    // bead rate.
    state.counters["beads/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void ColdOvalPreparation(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    COvalPainterCache<CEffect6BeadPainter> cache;
    for (auto _ : state) {
        // Emptying the cache inside the timed loop makes Find prepare the painter anew on each
        // pass; the figure therefore includes the cost of Clear.
        cache.Clear();
        benchmark::DoNotOptimize(cache.Find(90, CRect(0, 0, side, side), RGB(100, 150, 200), 16));
    }
}

void ColdRingMask(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    CRingMaskCache cache;
    for (auto _ : state) {
        // As with the oval painter, without this call the passes after the first would time a
        // lookup in a filled cache.
        cache.Clear();
        benchmark::DoNotOptimize(cache.Find(side, side, 50));
    }
}

// The value is not read; initialising it runs the lambda before main, in time for the library to
// see the benchmarks. Three sizes times two contour settings give six runs per family.
const bool kRegistered = [] {
    for (const Family& f : kFamilies)
        benchmark::RegisterBenchmark(f.name, BeadsPerSecond, &f)
            ->ArgNames({"px", "contour"})
            ->ArgsProduct({{8, 16, 32}, {0, 1}});
    return true;
}();
} // namespace

BENCHMARK(ColdOvalPreparation)->Arg(16)->Arg(32);
BENCHMARK(ColdRingMask)->Arg(16)->Arg(32);

BENCHMARK_MAIN();
