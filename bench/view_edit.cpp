// Editing a rendered 1000 x 1000 loom in the design view: a region fill of all its beads and the two undos that
// take it back, a 100 x 100 rectangle painted with the mouse tool (collection, painting, partial repaint) and its
// undo and redo. Targets: the rectangle with its repaint under 50 ms, the fill under 1 s.

#include "BenchViewWindow.h"
#include "LoomDesign.h"
#include "design/BeadHit.h"
#include "palette/PaletteColor.h"
#include "view/TabViewCore.h"

#include <benchmark/benchmark.h>

namespace {

// Drives a design view without a user and times what its edits cost. Each benchmark builds its own
// EditedLoom, which joins a window, a rendered loom and an EditPane that answers the view's
// questions about tool and colour, and gives up with an error if the render failed. The fills call
// the view directly, while the rectangles go through its mouse handlers. Where a pass undoes or
// repeats an edit, the half not being measured runs with the timer paused, so that the next pass
// starts from the same design.
constexpr int kSide = 1000;
// The palette built from this keeps its channels in range: the last entry, i = 59, is (236, 19,
// 118). Above 64 colours, i * 4 would pass 255.
constexpr int kColors = 60;

class EditPane : public IViewToolHost {
public:
    bool GetCurColor(CPaletteColor&, int& index) const override {
        // Only the index is handed over; the palette colour argument stays as the caller passed
        // it.
        index = color;
        return true;
    }
    int GetDrawTool() const override { return tool; }
    int GetBeadViewMode() const override { return BEAD_VIEW_PAINT; }
    int GetCurEffect() const override { return 0; }
    int GetCurPartIndex() const override { return 0; }
    void UpdatePaletteList(bool, int) override {}
    void SelectPartColor(int, const CString&) override {}
    void ShowStatusText(const CString&, int) override {}
    void ShowBeadInfo(const CBeadHit*) override {}
    bool IsToolDialogOpen() const override { return false; }

    int color = 1;
    int tool = TOOL_RECTANGLE;
};

class EditedLoom {
public:
    explicit EditedLoom(bool oneColor) : view(&window) {
        CColorSet palette;
        for (int i = 0; i < kColors; ++i)
            palette.AddColor(CPaletteColor(CRgbColor(i * 4, 255 - i * 4, i * 2), std::to_string(i)));
        view.m_pattern = MakeLoomDesign(kSide, palette);
        view.m_pattern.m_withoutOriginal = 1;
        view.m_pattern.m_beadEffect = 12;
        // With every bead on index 0 the whole loom is one region, so a fill from one bead can
        // reach all of them. This has to come before the render, which draws these colours.
        if (oneColor)
            for (CBeadCell& bead : view.m_pattern.GetPart(0).m_beads)
                bead.m_subCells[0].m_colorIndex = 0;
        view.m_pattern.RebuildTopologyMaps();
        view.SetToolHost(&pane);
        ok = view.RenderPattern(nullptr, false, CString());
        if (ok) {
            const CSize size = view.m_pRenderDC->GetSize();
            view.GetPatternImageView()->SetZoomPercent(100, false, false);
            // Centre() reads this rectangle back, so it must cover the whole rendered picture.
            view.GetPatternImageView()->SetDrawRect(CRect(0, 0, size.cx, size.cy));
        }
    }
    // The centre of bead (column, row) on the screen.
    CPoint Centre(int column, int row) {
        const CRect r = view.GetPatternImageView()->GetDrawRect();
        // The added half aims at the middle of a bead, not at its edge: in a rectangle 2000 wide
        // starting at 0, column 450 gives 450.5 * 2000 / 1000 = 901.
        return CPoint(r.left + static_cast<int>((column + 0.5) * r.Width() / kSide),
                      r.top + static_cast<int>((row + 0.5) * r.Height() / kSide));
    }
    void PaintRectangle() {
        // Both corners belong to the rectangle: 450 to 549 is 100 beads each way.
        view.OnLButtonDown(MK_LBUTTON, Centre(450, 450));
        view.OnLButtonUp(0, Centre(549, 549));
    }

    // The view takes the addresses of window and pane, so both are declared before it: members are
    // built in this order and destroyed in reverse.
    CBenchViewWindow window;
    EditPane pane;
    CTabViewCore view;
    bool ok = false;
};

void RegionFill(benchmark::State& state) {
    EditedLoom loom(true);
    CBeadHit hit;
    if (!loom.ok || !loom.view.m_pattern.HitTestBead(0.5, 0.5, hit)) {
        state.SkipWithError("no loom");
        return;
    }
    // Kept apart because the loop overwrites hit.
    const int bead = hit.m_beadIndex;
    for (auto _ : state) {
        loom.view.m_pattern.HitTestBead(0.5, 0.5, hit);
        loom.view.FloodFill(hit, 1, false, false);
        state.PauseTiming();
        // Without these undos the next pass would fill beads that already have colour 1.
        loom.view.Undo();
        loom.view.Undo();
        state.ResumeTiming();
    }
    state.counters["beads"] = static_cast<double>(loom.view.m_pattern.GetPart(0).GetBeadCount());
    state.counters["start"] = bead;
    state.counters["target_ms"] = 1000;
}

void RegionFillUndo(benchmark::State& state) {
    EditedLoom loom(true);
    CBeadHit hit;
    if (!loom.ok) {
        state.SkipWithError("no loom");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        loom.view.m_pattern.HitTestBead(0.5, 0.5, hit);
        loom.view.FloodFill(hit, 1, false, false);
        state.ResumeTiming();
        loom.view.Undo();
        loom.view.Undo();
    }
}

void RectanglePaint(benchmark::State& state) {
    EditedLoom loom(false);
    if (!loom.ok) {
        state.SkipWithError("no loom");
        return;
    }
    int steps = 0;
    for (auto _ : state) {
        // Colours 1 and 2 take turns, so each rectangle after the first repaints beads that hold
        // the other colour.
        loom.pane.color = 1 + (steps++ % 2);
        loom.PaintRectangle();
    }
    // Nothing is undone in the loop, so this reflects the history the paints built up.
    state.counters["steps"] = loom.view.GetUndo().GetPosition() + 1;
}

void RectangleUndoRedo(benchmark::State& state, bool redo) {
    EditedLoom loom(false);
    if (!loom.ok) {
        state.SkipWithError("no loom");
        return;
    }
    // One rectangle serves the whole run: either branch below ends with it painted again.
    loom.PaintRectangle();
    for (auto _ : state) {
        if (redo) {
            state.PauseTiming();
            loom.view.Undo();
            state.ResumeTiming();
            loom.view.Redo();
        } else {
            loom.view.Undo();
            state.PauseTiming();
            loom.view.Redo();
            state.ResumeTiming();
        }
    }
}

void RectangleUndo(benchmark::State& state) {
    RectangleUndoRedo(state, false);
}

void RectangleRedo(benchmark::State& state) {
    RectangleUndoRedo(state, true);
}

} // namespace

// A fixed count keeps the library from choosing its own number of passes, each of which also
// carries an untimed fill or pair of undos over a million beads.
BENCHMARK(RegionFill)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RegionFillUndo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RectanglePaint)->Unit(benchmark::kMillisecond);
BENCHMARK(RectangleUndo)->Unit(benchmark::kMillisecond);
BENCHMARK(RectangleRedo)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
