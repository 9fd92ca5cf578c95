// The model steps of the wizard's Apply (the build, symbols by usage, a new identity): a peyote of 1000 columns by
// 1000 peyote rows from the classic page (two rows to a bead row: 500,000 beads) and a 16-ray star of 300 rows from
// the geometric page. Target for the peyote: 500 ms.

#include "design/Pattern.h"
#include "palette/ColorSet.h"
#include "tools/WizardData.h"
#include "tools/WizardParameterRules.h"

#include "InputCheck.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

CColorSet Palette() {
    CColorSet p;
    for (int i = 0; i < 40; ++i)
        p.AddColor(CPaletteColor(CRgbColor((i * 37) % 256, (i * 91) % 256, (i * 13) % 256), std::to_string(i)));
    return p;
}

void ApplyPeyote1000(benchmark::State& state) {
    CWizardData record;
    record.m_designParams.m_kind = 1;
    record.m_designParams.m_beadWidth = 0.1;
    record.m_designParams.m_beadHeight = 0.1;
    record.m_designParams.m_spacing = 0;
    record.m_beadShape = 1;
    record.m_designName = "Bench";
    int beads = 0;
    for (auto _ : state) {
        CColorSet palette = Palette();
        CPattern design;
        if (!BuildClassicDesign(design, record, palette, RGB(37, 91, 13), 1, 1000, 1000) ||
            (beads = design.GetPart(0).GetBeadCount()) == 0) {
            state.SkipWithError("no peyote built");
            break;
        }
    }
    RequireInput(beads == 1000 * 500, "the peyote holds " + std::to_string(beads) + " beads");
    // The figure says how many beads it built.
    state.counters["beads"] = beads;
}
BENCHMARK(ApplyPeyote1000)->Unit(benchmark::kMillisecond);

void ApplyStar16Rays300Rows(benchmark::State& state) {
    CWizardData record;
    record.m_designParams.m_kind = 51; // 16 rays
    record.m_designParams.m_ringCount = 2 * 300 - 1;
    record.m_designParams.m_beadWidth = 0.1;
    record.m_designParams.m_beadHeight = 0.1;
    record.m_fillMode = 1;
    record.m_beadShape = 1;
    record.m_designName = "Bench";
    const CColorSet palette = Palette();
    for (auto _ : state) {
        CPattern design;
        if (!BuildGeometricDesign(design, record, palette, RGB(37, 91, 13), 1, 0) || !design.IsStar() ||
            design.GetPart(0).GetBeadCount() == 0) {
            state.SkipWithError("not a star with beads");
            break;
        }
    }
}
BENCHMARK(ApplyStar16Rays300Rows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
