// The design view's paint: a rendered loom of flat squares (default pixel budget) painted into a 1920 x 1080
// frame buffer with marks on, as a user has them: every tenth bead marked or every bead marked (or, for the
// picture's own cost, none), fitted and at 100, 800, 1600 and 3000 %, on a 500 x 500 loom and a 1000 x 1000 one
// (that one also at 15 %, smaller than fitted).
// The view stays on the design's middle, or (scroll 1) moves by a pixel before every paint, as while the user
// scrolls, so nothing drawn before is reused. first_paint_ms is the first paint after the render of the marked
// design (the view has nothing kept yet), render_ms that render; marks_changed_paint_ms the paint after a mark
// was taken off and made again (the groups then no longer come in the beads' order), recoloured_paint_ms the paint
// after a bead was painted in another colour as the editors do (the view told which bead),
// recoloured_untold_paint_ms after one was changed with no word of which (every bead is read again). PaintZones marks every bead zone after zone of rows, the zones out of the
// beads' order.
// Target for every case: 8 ms a paint, whatever the zoom and the number of marks.

#include "BenchViewWindow.h"
#include "LoomDesign.h"
#include "design/BeadHit.h"
#include "platform/dc/DC.h"
#include "view/TabViewCore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr int kColors = 60;
constexpr double kTargetMs = 8;

// zones > 1: every bead marked, zone after zone of rows (the lowest zone first, then the rest from the top down),
// each bead after bead, so that the groups do not come in the beads' order.
CPattern MakeMarkedLoom(int side, int every, int zones = 1) {
    CColorSet palette;
    for (int i = 0; i < kColors; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(i * 4, 255 - i * 4, i * 2), std::to_string(i)));
    CPattern d = MakeLoomDesign(side, palette, false);
    d.m_renderPixelBudget = 4 * 1920 * 1080;
    d.m_withoutOriginal = 1;
    d.m_beadEffect = 12;
    d.ShowContour(false);
    for (int bead = 0; zones <= 1 && every > 0 && bead < side * side; bead += every)
        d.m_colorGroups.Add(0, bead, 0);
    const int rows = (side + zones - 1) / std::max(zones, 1);
    for (int n = 0; zones > 1 && n < zones; ++n) {
        const int first = (n + zones - 1) % zones * rows;
        for (int bead = first * side; bead < std::min(first + rows, side) * side; ++bead)
            d.m_colorGroups.Add(0, bead, 0);
    }
    return d;
}

// Arguments: loom side, every how many beads a mark, zoom percent (0 fitted), scrolling (0 or 1); zones of marks
// made out of the beads' order (PaintZones).
void PaintMarked(benchmark::State& state, int side, int every, int zoom, bool scrolling, int zones) {
    CBenchViewWindow window;
    CTabViewCore view(&window);
    view.m_pattern = MakeMarkedLoom(side, every, zones);
    const auto rendering = std::chrono::steady_clock::now();
    const bool rendered = view.RenderPattern(nullptr, zoom == 0, CString());
    const double renderMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - rendering).count();
    if (!rendered) {
        state.SkipWithError("render failed");
        return;
    }
    CPoint middle;
    if (zoom != 0) {
        view.GetPatternImageView()->SetZoomPercent(zoom, false, false);
        const CSize size = view.m_pRenderDC->GetSize();
        const CSize shown(static_cast<LONG>(static_cast<int64_t>(size.cx) * zoom / 100),
                          static_cast<LONG>(static_cast<int64_t>(size.cy) * zoom / 100));
        middle = CPoint((shown.cx - 1920) / 2, (shown.cy - 1080) / 2);
        view.SetScrollPosition(middle);
    }
    CDC frame;
    CBitmap frameBitmap;
    frame.CreateCompatibleDC(nullptr);
    frameBitmap.CreateCompatibleBitmap(&frame, 1920, 1080);
    frame.SelectObject(&frameBitmap);
    const CRect client(0, 0, 1920, 1080);
    // The frame's pixels touched once before: a window's paint buffer is not new memory at every paint.
    frame.FillSolidRect(&client, 0);
    const auto first = std::chrono::steady_clock::now();
    frame.FillSolidRect(&client, view.GetDesignBackColor());
    view.OnDraw(&frame);
    const double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
    int step = 0;
    for (auto _ : state) {
        if (scrolling)
            view.SetScrollPosition(CPoint(middle.x + (++step % 2), middle.y));
        frame.FillSolidRect(&client, view.GetDesignBackColor());
        view.OnDraw(&frame);
    }
    // One mark taken off and made again (it moves to the end of the groups' order), then a paint.
    view.m_pattern.m_colorGroups.Remove(0, 0, 0);
    view.m_pattern.m_colorGroups.Add(0, 0, 0);
    const auto remarked = std::chrono::steady_clock::now();
    frame.FillSolidRect(&client, view.GetDesignBackColor());
    view.OnDraw(&frame);
    state.counters["marks_changed_paint_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - remarked).count();
    // A bead painted in another colour as the view's editors do (the bead repainted, then the design marked
    // modified), then a paint; then one changed with no word of which bead (the view forgets every colour it
    // kept of the marks), then a paint.
    const auto recolourPaint = [&](int bead, bool told) {
        CSubCellList& subCells = view.m_pattern.GetPart(0).GetBead(bead).m_subCells;
        subCells[0].m_colorIndex = (subCells[0].m_colorIndex + 1) % kColors;
        if (told)
            view.RenderChangedCells({CIntPair(0, bead)}, false);
        view.m_pattern.SetModified(true);
        const auto recoloured = std::chrono::steady_clock::now();
        frame.FillSolidRect(&client, view.GetDesignBackColor());
        view.OnDraw(&frame);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - recoloured).count();
    };
    state.counters["recoloured_paint_ms"] = recolourPaint(0, true);
    state.counters["recoloured_untold_paint_ms"] = recolourPaint(1, false);
    state.counters["render_ms"] = renderMs;
    state.counters["first_paint_ms"] = firstMs;
    state.counters["zoom"] = view.GetPatternImageView()->GetZoomPercent();
    state.counters["marks"] = static_cast<double>(view.m_pattern.m_colorGroups.size());
    state.counters["target_ms"] = kTargetMs;
}

void Paint(benchmark::State& state) {
    PaintMarked(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)), state.range(3) != 0, 1);
}

// Every bead marked in zones of rows out of the beads' order (a zone marked after another).
void PaintZones(benchmark::State& state) {
    PaintMarked(state, static_cast<int>(state.range(0)), 1, static_cast<int>(state.range(2)), false,
                static_cast<int>(state.range(1)));
}

void Cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"side", "every", "zoom", "scroll"});
    for (int every : {10, 1})
        for (int zoom : {0, 100, 800, 1600, 3000})
            b->Args({500, every, zoom, 0});
    // 15 %: beads of less than half a pixel, marks of several beads on the same pixels.
    for (int zoom : {0, 15, 100, 3000})
        b->Args({1000, 1, zoom, 0});
    // No marks: what the picture alone costs.
    for (int zoom : {0, 100, 3000})
        b->Args({1000, 0, zoom, 0});
    // Scrolling: where the picture is larger than the window.
    for (int zoom : {100, 800, 3000})
        b->Args({500, 1, zoom, 1});
    for (int zoom : {100, 3000})
        b->Args({1000, 1, zoom, 1});
}

} // namespace

void ZoneCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"side", "zones", "zoom"});
    for (int zones : {2, 4, 16})
        for (int zoom : {0, 100})
            b->Args({1000, zones, zoom});
}

BENCHMARK(Paint)->Apply(Cases)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintZones)->Apply(ZoneCases)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
