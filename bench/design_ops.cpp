// Design creation, the undo history and the star operations at their largest: peyote and brick designs of
// 1000 x 1000 beads; a step that recolours all 1,000,000 beads added (made by hand, or recorded by comparing the
// design with its copy), undone and redone; turning, reflecting and resizing (199 to 201 rings) a 16-ray star of
// 199 rings (323,200 bead records). Targets on one core: creation, step, Undo and Redo each under 300 ms, each star
// operation under 1 s. The largest wizard star (999 rings) is reported only.

#include "design/FlatLayout.h"
#include "design/Pattern.h"
#include "design/UndoPattern.h"
#include "design/UndoRecorder.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kSide = 1000;
constexpr int kBeads = kSide * kSide;
constexpr int kStarKind = 51; // 16 rays

// The static keeps the store alive until the process ends, and calls after the first do nothing.
// Each function that builds a design can therefore call it first, whichever benchmark happens to
// run first.
void UseMemorySettings() {
    static const auto store = platform::testing::SettingsInATemporaryFolder();
}

const CColorSet& Palette() {
    static const CColorSet palette = [] {
        CColorSet p;
        for (int i = 0; i < 60; ++i)
            p.AddColor(CPaletteColor(CRgbColor(i * 4, 255 - i * 4, i), std::to_string(i)));
        return p;
    }();
    return palette;
}

// Sets only the kind, the counts and a square bead of 0.1; any other field keeps what the
// constructor gave it.
CFlatDesignSize Size(int kind, uint32_t columns, uint32_t rows) {
    CFlatDesignSize size;
    size.m_kind = kind;
    size.m_columns = columns;
    size.m_rows = rows;
    size.m_beadWidth = size.m_beadHeight = 0.1;
    return size;
}

// The row count is doubled because a peyote row fills half of the columns: 1000 x 2000 / 2 gives
// the 1,000,000 beads the check expects. The design is destroyed inside the loop, so freeing it is
// part of the measured time.
void CreatePeyote(benchmark::State& state) {
    UseMemorySettings();
    for (auto _ : state) {
        CPattern design;
        if (!design.CreatePeyote(Size(1, kSide, 2 * kSide), Palette(), RGB(10, 20, 30), 3, 1) ||
            design.GetPart(0).GetBeadCount() != kBeads)
            state.SkipWithError("not built");
        benchmark::DoNotOptimize(design.m_parts.data());
    }
    state.SetItemsProcessed(state.iterations() * kBeads);
    state.counters["target_ms"] = 300;
}

// Here the columns are doubled instead of the rows, 2000 x 1000, for the same 1,000,000 beads.
void CreateBrick(benchmark::State& state) {
    UseMemorySettings();
    for (auto _ : state) {
        CPattern design;
        if (!design.CreateBrick(Size(10, 2 * kSide, kSide), Palette(), RGB(10, 20, 30), 3, 1) ||
            design.GetPart(0).GetBeadCount() != kBeads)
            state.SkipWithError("not built");
        benchmark::DoNotOptimize(design.m_parts.data());
    }
    state.SetItemsProcessed(state.iterations() * kBeads);
    state.counters["target_ms"] = 300;
}

// One design shared by the undo, redo and recording benchmarks, and changed by them. Each must set
// the colours it relies on, or put back what it changed, and not count on the colours of a newly
// made design.
CPattern& FlatDesign() {
    static CPattern design = [] {
        UseMemorySettings();
        CPattern d;
        d.CreatePeyote(Size(1, kSide, 2 * kSide), Palette(), RGB(10, 20, 30), 3, 1);
        return d;
    }();
    return design;
}

// The step a whole-design recolouring gives: every record before and after.
CUndoStep RecolourStep(CPattern& design, int from, int to) {
    CUndoStep step(UNDO_RECORDS);
    CBeadCells& beads = design.GetPart(0).m_beads;
    // Reserved at full size so that appending a million entries never moves those already written.
    step.m_entries.reserve(beads.size());
    for (int i = 0; i < static_cast<int>(beads.size()); ++i) {
        // Both sides of the entry start from the design's bead i, then differ in one colour index.
        // The design itself is not recoloured here, and the colour before is written as `from`
        // whatever the bead holds.
        CUndoEntry& entry = step.m_entries.emplace_back(design, i, 0);
        entry.m_before.m_subCells[0].m_colorIndex = from;
        entry.m_after.m_subCells[0].m_colorIndex = to;
    }
    return step;
}

// The time covers building the step as well as handing it to the history. The reset outside the
// timing empties the history, so steps of this size don't pile up from one iteration to the next.
void AddStep(benchmark::State& state) {
    CPattern& design = FlatDesign();
    CUndoPattern history(&design);
    for (auto _ : state) {
        history.AddStep(RecolourStep(design, 3, 4));
        state.PauseTiming();
        history.Reset();
        state.ResumeTiming();
    }
    // Counts the entries themselves, in units of 1,048,576 bytes, without any memory they may own
    // elsewhere.
    state.counters["step MB"] = static_cast<double>(kBeads * sizeof(CUndoEntry)) / (1 << 20);
    state.SetItemsProcessed(state.iterations() * kBeads);
    state.counters["target_ms"] = 300;
}

// Times one direction over a history of a single step and takes the opposite direction untimed, so
// every iteration starts at the same place in the history.
void UndoAndRedo(benchmark::State& state, bool undo) {
    CPattern& design = FlatDesign();
    CUndoPattern history(&design);
    history.AddStep(RecolourStep(design, 3, 4));
    // A new step can only be undone, so the redo case needs it undone once before the loop.
    if (!undo)
        history.Undo();
    for (auto _ : state) {
        const bool sameLook = undo ? history.Undo() : history.Redo();
        state.PauseTiming();
        // The last bead stands for the whole design: colour 3 after an undo, 4 after a redo. The
        // call must also return true.
        if (!sameLook || design.GetPart(0).GetBead(kBeads - 1).GetColorIndex() != (undo ? 3 : 4))
            state.SkipWithError("not applied");
        undo ? history.Redo() : history.Undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBeads);
    state.counters["target_ms"] = 300;
}

void Undo(benchmark::State& state) {
    UndoAndRedo(state, true);
}

void Redo(benchmark::State& state) {
    UndoAndRedo(state, false);
}

// The step of a whole-design edit recorded from the copy taken before it: every bead compared, all recoloured.
void RecordStepFromCopy(benchmark::State& state) {
    CPattern& design = FlatDesign();
    // Taken before the recolouring, this copy serves twice: the recorder compares the design with
    // it, and the beads are restored from it at the end.
    const CPattern before = design;
    // Colour 5 has to differ from what the beads held, or the comparison finds nothing to record.
    // The undo and redo benchmarks leave 3 or 4.
    for (CBeadCell& bead : design.GetPart(0).m_beads)
        bead.m_subCells[0].m_colorIndex = 5;
    CUndoPattern history(&design);
    for (auto _ : state) {
        // A new recorder for each iteration. The design and the copy stay as they are during the
        // loop, so each comparison meets the same differences.
        CUndoRecorder recorder(design);
        if (!recorder.TouchFrom(before) || !recorder.Commit(history) || !history.CanUndo())
            state.SkipWithError("not recorded");
        state.PauseTiming();
        history.Reset();
        state.ResumeTiming();
    }
    // The design is shared, so its bead records go back to what they were before this benchmark.
    design.GetPart(0).m_beads = before.GetPart(0).m_beads;
    state.SetItemsProcessed(state.iterations() * kBeads);
    state.counters["target_ms"] = 300;
}

// The result of the creation is not checked here; RotateStar and ReflectStar test the star with
// IsStarWithBeads before their loops.
CPattern BuildStar(int rings) {
    UseMemorySettings();
    CPattern star;
    CDesignParams params;
    params.m_kind = kStarKind;
    params.m_ringCount = rings;
    params.m_beadWidth = params.m_beadHeight = 0.1;
    CFillSpec fill;
    fill.m_effect = 1;
    star.CreateFromParams(params, Palette(), fill);
    CBeadCells& beads = star.GetPart(0).m_beads;
    // Neighbouring records get different colours, and the remainder keeps each index within the
    // palette's 60 entries, 0 to 59.
    for (size_t i = 0; i < beads.size(); ++i)
        beads[i].m_subCells[0].m_colorIndex = static_cast<int>(i % 60);
    return star;
}

// Any count other than 199 returns the 999-ring star, which is built only when first asked for.
// The callers fetch their star before the loop, so building it is not timed.
CPattern& Star(int rings) {
    static CPattern small = BuildStar(199);
    if (rings == 199)
        return small;
    static CPattern largest = BuildStar(999);
    return largest;
}

// A star built from an even ring count, or one that failed, has no beads.
bool IsStarWithBeads(const CPattern& star) {
    return star.IsStar() && star.GetPart(0).GetBeadCount() > 0;
}

void RotateStar(benchmark::State& state) {
    CPattern& star = Star(static_cast<int>(state.range(0)));
    if (!IsStarWithBeads(star)) {
        state.SkipWithError("not a star with beads");
        return;
    }
    // Each turn starts from the result of the one before, and the shared star stays turned for the
    // benchmarks that follow.
    for (auto _ : state) {
        if (!star.Rotate(true))
            state.SkipWithError("not turned");
    }
    state.SetItemsProcessed(state.iterations() * star.GetPart(0).GetBeadCount());
}

void ReflectStar(benchmark::State& state) {
    CPattern& star = Star(static_cast<int>(state.range(0)));
    if (!IsStarWithBeads(star)) {
        state.SkipWithError("not a star with beads");
        return;
    }
    for (auto _ : state) {
        // The call's name reads like a question, but it is timed here as the reflection, with true
        // taken as success.
        if (!star.IsStarReflectionSymmetric())
            state.SkipWithError("not reflected");
    }
    state.SetItemsProcessed(state.iterations() * star.GetPart(0).GetBeadCount());
}

void ResizeStar(benchmark::State& state) {
    const int rings = static_cast<int>(state.range(0));
    const CPattern& star = Star(rings);
    for (auto _ : state) {
        CPattern target;
        // Adding two keeps the ring count odd, 199 to 201 or 999 to 1001; an even count would give
        // no beads. The result goes into a new target, so every iteration resizes the same source
        // star.
        if (!star.ResizeStarRings(rings + 2, 0, 0, 0, target))
            state.SkipWithError("not resized");
        benchmark::DoNotOptimize(target.m_parts.data());
    }
    // Counts the beads of the source star, not those of the larger result.
    state.SetItemsProcessed(state.iterations() * star.GetPart(0).GetBeadCount());
}

} // namespace

BENCHMARK(CreatePeyote)->Unit(benchmark::kMillisecond);
BENCHMARK(CreateBrick)->Unit(benchmark::kMillisecond);
BENCHMARK(AddStep)->Unit(benchmark::kMillisecond);
BENCHMARK(Undo)->Unit(benchmark::kMillisecond);
BENCHMARK(Redo)->Unit(benchmark::kMillisecond);
BENCHMARK(RecordStepFromCopy)->Unit(benchmark::kMillisecond);
// 199 rings: the targets; 999 rings, the wizard's largest star: reported only.
BENCHMARK(RotateStar)->Arg(199)->Arg(999)->Unit(benchmark::kMillisecond);
BENCHMARK(ReflectStar)->Arg(199)->Arg(999)->Unit(benchmark::kMillisecond);
BENCHMARK(ResizeStar)->Arg(199)->Arg(999)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
