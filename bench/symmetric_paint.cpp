// The images of one paint step with symmetric drawing: a 100 x 100 rectangle on a 1000 x 1000 loom with all
// three axes, and a 2,000-bead stroke on a 16-ray star of 100 rows with every option on. Target: 20 ms each.
#include "bench/LoomDesign.h"
#include "design/Pattern.h"
#include "palette/ColorSet.h"
#include "tools/FlatSymmetry.h"
#include "tools/StarSymmetry.h"
#include "tools/WizardData.h"
#include "tools/WizardParameterRules.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times how a set of painted beads is extended with its symmetric images, once on a flat loom and
// once on a star. Both benchmarks build the design and the list of painted beads before the timed
// loop, so that only the symmetry step and the filling of its vector are measured. This palette
// supplies the colours of both designs.
CColorSet Palette() {
    CColorSet p;
    for (int i = 0; i < 40; ++i)
        p.AddColor(CPaletteColor(CRgbColor((i * 37) % 256, (i * 91) % 256, (i * 13) % 256), std::to_string(i)));
    return p;
}

void FlatRectangleAllAxes(benchmark::State& state) {
    const CPattern design = MakeLoomDesign(1000, Palette(), false);
    const CFlatSymmetryGrid grid(design);
    const CFlatMirror mirror(grid, FindDefaultCenter(grid, 0));
    std::vector<int> painted;
    // A cell's index is row * 1000 + column, so the 10,000 cells run from 100150 to 199249.
    for (int row = 100; row < 200; ++row)
        for (int column = 150; column < 250; ++column)
            painted.push_back(row * 1000 + column);
    for (auto _ : state) {
        std::vector<int> images;
        AddMirroredCells(mirror, CMirrorOptions{}, painted, images);
        benchmark::DoNotOptimize(images.data());
    }
}
BENCHMARK(FlatRectangleAllAxes)->Unit(benchmark::kMillisecond);

void StarStrokeEveryOption(benchmark::State& state) {
    CWizardData record;
    record.m_designParams.m_kind = 51; // 16 rays
    record.m_designParams.m_ringCount = 2 * 100 - 1;
    record.m_designParams.m_beadWidth = 0.1;
    record.m_designParams.m_beadHeight = 0.1;
    record.m_fillMode = 1;
    record.m_beadShape = 1;
    record.m_designName = "Bench";
    CPattern design;
    const CColorSet palette = Palette();
    // This colour is entry 1 of Palette(): 1 * 37, 1 * 91, 1 * 13.
    BuildGeometricDesign(design, record, palette, RGB(37, 91, 13), 1, 0);
    std::vector<int> stroke;
    for (int bead = 0; bead < design.GetPart(0).GetBeadCount() && stroke.size() < 2000; ++bead) {
        // Beads are taken from a single ray in index order until there are 2,000.
        if (FindStarRay(design, bead) == 3)
            stroke.push_back(bead);
    }
    // The loop above stops at 2,000, so another size means that the ray had too few beads.
    if (!design.IsStar() || stroke.size() != 2000) {
        state.SkipWithError("not a 2,000-bead stroke on a star");
        return;
    }
    CStarPaintOptions options;
    options.otherSideMirrored = true;
    for (auto _ : state) {
        // The images are added to the list passed in, so each run starts from a fresh copy;
        // otherwise the stroke would grow from run to run.
        std::vector<int> beads = stroke;
        AddStarSymmetricCells(design, options, beads);
        benchmark::DoNotOptimize(beads.data());
    }
}
BENCHMARK(StarStrokeEveryOption)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
