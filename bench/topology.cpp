// The largest geometric designs laid out by the symmetry engine with their topology maps: the wizard's largest
// star (kind 51, 999 rings, 8,016,000 bead records), a 12-gon and a honeycomb of 500 rings (1,503,000 and
// 2,254,500 beads); then random look-ups on that star. Targets on one core: each layout with its maps under 10 s,
// at least 10^6 look-ups a second.

#include "design/Pattern.h"
#include "design/SymmetryAxes.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

void UseMemorySettings() {
    static const auto store = platform::testing::SettingsInATemporaryFolder();
}

// The first part laid out by the symmetry engine and the design's maps built, as a new geometric design gets them.
void BuildDesign(CPattern& design, int kind, int rings) {
    design.Clear(CColorSet(), true);
    design.m_kind = kind;
    design.m_ringCount = rings;
    CDesignPart& part = design.GetPart(0);
    CSymmetryParams params;
    params.beadHeight = 0.1;
    params.beadWidth = kind >= 39 && kind <= 51 ? StarWidthFromHeight(kind, 0.1) : 0.1;
    params.ringCount = rings;
    params.fillEffect = 1;
    part.m_beadWidth = params.beadWidth;
    part.m_beadHeight = params.beadHeight;
    CSymmetryAxes(kind, params)
        .GetMirroredPositions(part.m_beads, design.m_physicalWidth, design.m_physicalHeight, 1, false);
    design.RebuildTopologyMaps();
    if (design.IsStar())
        design.SetVisibleStarSide(0);
}

void Layout(benchmark::State& state, int kind, int rings, int beads) {
    UseMemorySettings();
    for (auto _ : state) {
        CPattern design;
        BuildDesign(design, kind, rings);
        if (design.GetPart(0).GetBeadCount() != beads)
            state.SkipWithError("wrong bead count");
        benchmark::DoNotOptimize(design.m_parts.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(beads));
}

void StarLayout(benchmark::State& state) {
    Layout(state, 51, 999, 8016000);
}
void TwelveGonLayout(benchmark::State& state) {
    Layout(state, 30, 500, 1503000);
}
void HoneycombLayout(benchmark::State& state) {
    Layout(state, 31, 500, 2254500);
}

const CPattern& Star() {
    static const CPattern star = [] {
        UseMemorySettings();
        CPattern design;
        BuildDesign(design, 51, 999);
        return design;
    }();
    return star;
}

// Every look-up counts: a random bead located on a random side, its cell found again, its neighbours listed.
void StarLookups(benchmark::State& state) {
    const CPattern& star = Star();
    const int beads = star.GetPart(0).GetBeadCount();
    constexpr int kRounds = 1000000;
    std::mt19937 random(7);
    std::vector<int> picks(kRounds);
    for (int& pick : picks)
        pick = static_cast<int>(random() % beads);
    std::vector<int> neighbours;
    int64_t found = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            const int bead = picks[i];
            CStarCellLocation loc;
            if (star.m_starCellMap.FindLocation(bead & 1, bead, loc)) {
                int back = -1;
                found += star.m_starCellMap.FindCell(loc, back) ? 1 : 0;
            }
            star.GetNeighbourBeads(bead, neighbours);
            found += static_cast<int64_t>(neighbours.size());
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * 3 * static_cast<int64_t>(kRounds));
}

} // namespace

BENCHMARK(StarLayout)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TwelveGonLayout)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(HoneycombLayout)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(StarLookups)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
