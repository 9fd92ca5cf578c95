// The design tools at their largest: a 100 x 100 loom repeated 16 x 16 times (2,560,000 beads), brightness and
// contrast and HSL adjustment of a 1000 x 1000 loom over a 461-colour palette, and one turn of a 16-ray star of
// 200 rows through the rotate dialog's rules (its safety copy included). Targets on one core: the repetition under 1 s,
// each adjustment under 50 ms.

#include "LoomDesign.h"
#include "tools/DesignRepeatTools.h"

#include "InputCheck.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

CColorSet Palette(int colours) {
    CColorSet p;
    for (int i = 0; i < colours; ++i)
        p.AddColor(CPaletteColor(CRgbColor((i * 37) % 256, (i * 91) % 256, (i * 13) % 256), std::to_string(i)));
    return p;
}

CPattern Loom(int side, int colours) {
    CPattern design = MakeLoomDesign(side, Palette(colours));
    design.m_areaWidth = design.m_physicalWidth;
    design.m_areaHeight = design.m_physicalHeight;
    return design;
}

void RepeatLoom16x16(benchmark::State& state) {
    const CPattern loom = Loom(100, 60);
    int beads = 0;
    for (auto _ : state) {
        CPattern design = loom;
        benchmark::DoNotOptimize(design.RepeatDesign(16, 16, true, true));
        beads = design.GetBeadCount();
    }
    RequireInput(beads == 16 * 16 * 100 * 100, "the repeat holds " + std::to_string(beads) + " beads");
}
BENCHMARK(RepeatLoom16x16)->Unit(benchmark::kMillisecond);

void AdjustBrightnessContrast(benchmark::State& state) {
    CPattern design = Loom(1000, 461);
    for (auto _ : state)
        design.AdjustBrightnessContrast(10, 20);
}
BENCHMARK(AdjustBrightnessContrast)->Unit(benchmark::kMillisecond);

void AdjustHsl(benchmark::State& state) {
    CPattern design = Loom(1000, 461);
    for (auto _ : state)
        design.AdjustHsl(30, 10, 10);
}
BENCHMARK(AdjustHsl)->Unit(benchmark::kMillisecond);

void TurnStar(benchmark::State& state) {
    CPattern star;
    CDesignParams params;
    params.m_kind = 51;       // 16 rays
    params.m_ringCount = 399; // 200 rows
    params.m_beadWidth = params.m_beadHeight = 0.1;
    CFillSpec fill;
    fill.m_effect = 1;
    if (!star.CreateFromParams(params, Palette(60), fill) || !star.IsStar() || star.GetPart(0).GetBeadCount() == 0) {
        state.SkipWithError("not a star with beads");
        return;
    }
    for (auto _ : state) {
        CRotateReflect rotate(star);
        benchmark::DoNotOptimize(rotate.Rotate(true));
    }
}
BENCHMARK(TurnStar)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
