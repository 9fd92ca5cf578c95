// The design-wide passes over a 1000 x 1000 design of one-sub-cell beads: colour recount, colour replacement,
// copy construction, assignment, hiding every bead, and 100,000 forbidden-zone marks set and cleared. Each pass
// should stay under 50 ms on one core.

#include "LoomDesign.h"
#include "design/Pattern.h"
#include "platform/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSide = 1000;
constexpr int kBeads = kSide * kSide;
constexpr int kColors = 60;
constexpr int kMarks = 100000;

// Built on the first call and shared by the whole process. It is returned const, so a pass that
// changes beads must work on its own copy, taken before its timed loop.
const CPattern& Design() {
    static const CPattern design = [] {
        CColorSet palette;
        // The channels stay within 0 to 255: the last colour, i = 59, gives 236, 19 and 59.
        for (int i = 0; i < kColors; ++i)
            palette.AddColor(CPaletteColor(CRgbColor(i * 4, 255 - i * 4, i), std::to_string(i)));
        return MakeLoomDesign(kSide, palette);
    }();
    return design;
}

// Call it after the loop, with the items of one iteration. The 50 ms is only printed beside the
// result; nothing is compared with it.
void Done(benchmark::State& state, int64_t perIteration) {
    state.SetItemsProcessed(state.iterations() * perIteration);
    state.counters["target_ms"] = 50;
}

void UpdateColorCounts(benchmark::State& state) {
    CPattern design(Design());
    int counted = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(counted = design.UpdateColorCounts(0));
    // Checked once, outside the timing. One sub-cell a bead makes the expected count equal to the
    // bead count.
    if (counted != kBeads) {
        std::fprintf(stderr, "counted %d sub-cells, not %d\n", counted, kBeads);
        std::abort();
    }
    Done(state, kBeads);
}

void ReplaceColor(benchmark::State& state) {
    CPattern design(Design());
    int from = 3, to = 4;
    for (auto _ : state) {
        benchmark::DoNotOptimize(design.ReplaceColor(from, to));
        // The next pass turns the colour back; a second pass from 3 to 4 would find no 3 left to
        // replace.
        std::swap(from, to);
    }
    Done(state, kBeads);
}

void CopyConstruction(benchmark::State& state) {
    const CPattern& source = Design();
    for (auto _ : state) {
        CPattern copy(source);
        benchmark::DoNotOptimize(copy.m_parts.data());
    }
    Done(state, kBeads);
}

void Assign(benchmark::State& state) {
    const CPattern& source = Design();
    // The target already holds a design of the same size, so this times replacing one, where
    // CopyConstruction fills a new object.
    CPattern target(source);
    for (auto _ : state) {
        target = source;
        benchmark::DoNotOptimize(target.m_parts.data());
    }
    Done(state, kBeads);
}

void HideAndShowEveryBead(benchmark::State& state) {
    CPattern design(Design());
    std::vector<CIntPair> all;
    all.reserve(kBeads);
    for (int i = 0; i < kBeads; ++i)
        all.emplace_back(0, i);
    bool hide = true;
    for (auto _ : state) {
        if (design.SetBeadsShown(all, hide) != kBeads)
            std::abort();
        // Alternating the flag gives each pass the opposite change to make on every bead.
        hide = !hide;
    }
    Done(state, kBeads);
}

void ColourGroupMarks(benchmark::State& state) {
    CPattern design(Design());
    for (auto _ : state) {
        // The marks fall on distinct beads, seven apart: the last is 99,999 * 7 = 699,993, still
        // below 1,000,000, so the remainder never wraps round.
        for (int i = 0; i < kMarks; ++i)
            design.SetColorInGroup(0, i * 7 % kBeads, 0, true);
        // Clearing the same beads leaves no mark behind, so every iteration starts from the same
        // state.
        for (int i = 0; i < kMarks; ++i)
            design.SetColorInGroup(0, i * 7 % kBeads, 0, false);
        if (design.HasColorGroups())
            std::abort();
    }
    Done(state, 2 * kMarks);
}

} // namespace

BENCHMARK(UpdateColorCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceColor)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyConstruction)->Unit(benchmark::kMillisecond);
BENCHMARK(Assign)->Unit(benchmark::kMillisecond);
BENCHMARK(HideAndShowEveryBead)->Unit(benchmark::kMillisecond);
BENCHMARK(ColourGroupMarks)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
