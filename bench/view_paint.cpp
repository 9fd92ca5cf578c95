// The design view's paint: a rendered loom of flat squares (default pixel budget) painted into a 1920 x 1080
// frame buffer with marks on, as a user has them: every tenth bead marked or every bead marked (or, for the
// picture's own cost, none), fitted and at 100, 800, 1600 and 3000 %, on a 500 x 500 loom and a 1000 x 1000 one
// (that one also at 15 %, smaller than fitted).
// The view stays on the design's middle, or (scroll 1) moves by a pixel before every paint, as while the user
// scrolls, so nothing drawn before is reused. first_paint_ms is the first paint after the render of the marked
// design (the view has nothing kept yet), second_paint_ms the paint after it, render_ms that render;
// marks_changed_paint_ms the paint after a mark was taken off and made again (the groups then no longer come in the
// beads' order), recoloured_paint_ms the paint after a bead was painted in another colour as the editors do (the
// view told which bead), recoloured_untold_paint_ms after one was changed with no word of which (every bead is read
// again). PaintZones marks every bead zone after zone of rows, the zones out of the beads' order.
// Target for every case: 8 ms a paint, whatever the zoom and the number of marks, on one core and on several:
// `taskset -c 0 build/bench/view_paint` and, say, `taskset -c 0,1,6,7 build/bench/view_paint`; threads tells how many
// threads a paint may use on the cores given (one for one or two cores).

#include "BenchViewWindow.h"
#include "LoomDesign.h"
#include "design/BeadHit.h"
#include "design/FlatLayout.h"
#include "design/SymmetryAxes.h"
#include "platform/dc/DC.h"
#include "platform/testing/OwnSettingsStore.h"
#include "view/PatternImageOverlayWorkers.h"
#include "view/TabViewCore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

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

// The frame buffer of a full HD window, its pixels touched once: a window's paint buffer is not new memory at
// every paint.
struct CFrame {
    CDC dc;
    CBitmap bitmap;
    const CRect client{0, 0, 1920, 1080};
    CFrame() {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(&client, 0);
    }
    // A paint of the view as a window's: the background, then the view.
    void Paint(CTabViewCore& view) { view.PaintOnBackground(&dc); }
};

// The view scrolled as the window scrolls it.
class CScrolledView : public CTabViewCore {
public:
    using CTabViewCore::CTabViewCore;
    using CTabViewCore::ScrollViewTo;
};

// The marked design painted: zoom percent (0 fitted), scrolling (0 or 1).
void PaintDesign(benchmark::State& state, CPattern design, int zoom, bool scrolling) {
    CBenchViewWindow window;
    CScrolledView view(&window);
    view.m_pattern = std::move(design);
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
        view.ScrollViewTo(middle);
    }
    CFrame frame;
    const auto first = std::chrono::steady_clock::now();
    frame.Paint(view);
    const double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
    // The paint after it, which keeps the marks for the paints that follow.
    const auto second = std::chrono::steady_clock::now();
    frame.Paint(view);
    const double secondMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - second).count();
    int step = 0;
    for (auto _ : state) {
        if (scrolling)
            view.ScrollViewTo(CPoint(middle.x + (++step % 2), middle.y));
        frame.Paint(view);
    }
    // One mark taken off and made again (it moves to the end of the groups' order), then a paint.
    view.m_pattern.m_colorGroups.Remove(0, 0, 0);
    view.m_pattern.m_colorGroups.Add(0, 0, 0);
    const auto remarked = std::chrono::steady_clock::now();
    frame.Paint(view);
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
        frame.Paint(view);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - recoloured).count();
    };
    state.counters["recoloured_paint_ms"] = recolourPaint(0, true);
    state.counters["recoloured_untold_paint_ms"] = recolourPaint(1, false);
    state.counters["render_ms"] = renderMs;
    state.counters["first_paint_ms"] = firstMs;
    state.counters["second_paint_ms"] = secondMs;
    state.counters["zoom"] = view.GetPatternImageView()->GetZoomPercent();
    state.counters["marks"] = static_cast<double>(view.m_pattern.m_colorGroups.size());
    state.counters["target_ms"] = kTargetMs;
    state.counters["threads"] = CMarkStripWorkers::GetMachineThreads();
}

// Arguments: loom side, every how many beads a mark, zoom percent (0 fitted), scrolling (0 or 1); zones of marks
// made out of the beads' order (PaintZones).
void PaintMarked(benchmark::State& state, int side, int every, int zoom, bool scrolling, int zones) {
    PaintDesign(state, MakeMarkedLoom(side, every, zones), zoom, scrolling);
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
    // Scrolling a shrunk picture: a new shrink each paint.
    b->Args({1000, 1, 80, 1});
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
namespace {

// Designs whose beads lie in no loom grid, each of about a million beads, every bead marked: brick (rows half a
// bead apart), peyote (columns half a bead apart), a round 12-gon of 400 rings and a 16-ray star of 349 rings.
// zones > 1: marked zone after zone of beads (the last zone first, then the rest from the first on), each bead
// after bead, so that the groups do not come in the beads' order.
enum OffsetLayout { kBrick, kPeyote, kTwelveGon, kStar };

CPattern MakeMarkedOffsetDesign(int layout, int zones) {
    static const auto store = platform::testing::SettingsInATemporaryFolder();
    CColorSet palette;
    for (int i = 0; i < kColors; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(i * 4, 255 - i * 4, i * 2), std::to_string(i)));
    CPattern d;
    CFlatDesignSize size;
    size.m_beadWidth = size.m_beadHeight = 0.1;
    if (layout == kBrick || layout == kPeyote) {
        size.m_kind = layout == kBrick ? 10 : 1;
        // Brick rows and peyote columns count half beads.
        size.m_columns = layout == kBrick ? 2000 : 1000;
        size.m_rows = layout == kBrick ? 1000 : 2000;
        if (!(layout == kBrick ? d.CreateBrick(size, palette, RGB(0, 0, 0), 0, 1)
                               : d.CreatePeyote(size, palette, RGB(0, 0, 0), 0, 1)))
            return d;
    } else {
        const int kind = layout == kTwelveGon ? 30 : 51;
        d.Clear(palette, true);
        d.m_kind = kind;
        d.m_ringCount = layout == kTwelveGon ? 400 : 349; // a star's rings are odd
        CDesignPart& part = d.GetPart(0);
        CSymmetryParams params;
        params.beadHeight = 0.1;
        params.beadWidth = layout == kStar ? StarWidthFromHeight(kind, 0.1) : 0.1;
        params.ringCount = d.m_ringCount;
        params.fillEffect = 1;
        part.m_beadWidth = params.beadWidth;
        part.m_beadHeight = params.beadHeight;
        CSymmetryAxes(kind, params).GetMirroredPositions(part.m_beads, d.m_physicalWidth, d.m_physicalHeight, 1, false);
        d.RebuildTopologyMaps();
        if (d.IsStar())
            d.SetVisibleStarSide(0);
    }
    CDesignPart& part = d.GetPart(0);
    for (int b = 0; b < part.GetBeadCount(); ++b)
        for (CBeadSubCell& sub : part.GetBead(b).m_subCells)
            sub.m_colorIndex = (b * 7 + b / 997) % kColors;
    d.m_renderPixelBudget = 4 * 1920 * 1080;
    d.m_withoutOriginal = 1;
    d.m_beadEffect = 12;
    d.ShowContour(false);
    const int beads = part.GetBeadCount();
    const int zone = (beads + std::max(zones, 1) - 1) / std::max(zones, 1);
    for (int n = 0; n < std::max(zones, 1); ++n) {
        const int first = (n + zones - 1) % std::max(zones, 1) * zone;
        for (int bead = first; bead < std::min(first + zone, beads); ++bead)
            d.m_colorGroups.Add(0, bead, 0);
    }
    return d;
}

// Arguments: layout (OffsetLayout), zones of marks, zoom percent (0 fitted).
void PaintOffsetBeads(benchmark::State& state) {
    PaintDesign(state, MakeMarkedOffsetDesign(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))),
                static_cast<int>(state.range(2)), false);
}

void OffsetCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"layout", "zones", "zoom"});
    for (int layout : {kBrick, kPeyote, kTwelveGon, kStar})
        for (int zones : {1, 16})
            for (int zoom : {0, 100})
                b->Args({layout, zones, zoom});
    // Zoomed in, where the shown marks are drawn as lines, found by bands of rows.
    for (int layout : {kBrick, kPeyote})
        for (int zoom : {800, 3000})
            b->Args({layout, 1, zoom});
    // A few zones, read pass after pass.
    for (int layout : {kBrick, kStar})
        b->Args({layout, 4, 0});
}

} // namespace

BENCHMARK(PaintOffsetBeads)->Apply(OffsetCases)->Unit(benchmark::kMillisecond);
namespace {

// The paint after a change nobody told of, over and over: a bead (another each time) painted in another colour
// with no word of which, then a paint, fitted, every bead marked; the time of each is recoloured_untold_paint_ms.
// Layouts as PaintOffsetBeads', and 4 for the 1000 x 1000 loom.
// The marked design of a layout (as PaintOffsetBeads', 4 the 1000 x 1000 loom) rendered fitted and painted once;
// false where it could not be rendered.
bool ShowFitted(benchmark::State& state, CTabViewCore& view, CFrame& frame) {
    const int layout = static_cast<int>(state.range(0));
    view.m_pattern = layout == 4 ? MakeMarkedLoom(1000, 1) : MakeMarkedOffsetDesign(layout, 1);
    if (!view.RenderPattern(nullptr, true, CString())) {
        state.SkipWithError("render failed");
        return false;
    }
    frame.Paint(view);
    return true;
}

void PaintUntold(benchmark::State& state) {
    CBenchViewWindow window;
    CTabViewCore view(&window);
    CFrame frame;
    if (!ShowFitted(state, view, frame))
        return;
    CDesignPart& part = view.m_pattern.GetPart(0);
    int bead = 0;
    for (auto _ : state) {
        bead = (bead + 7919) % part.GetBeadCount();
        CSubCellList& subCells = part.GetBead(bead).m_subCells;
        subCells[0].m_colorIndex = (subCells[0].m_colorIndex + 1) % kColors;
        view.m_pattern.SetModified(true);
        frame.Paint(view);
    }
    state.counters["target_ms"] = kTargetMs;
}

} // namespace

BENCHMARK(PaintUntold)->ArgName("layout")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
namespace {

// New pictures over and over: the zoom steps between the fitted one and a percent less (each a picture of every
// bead, marked), and each new picture is painted twice; the time of each iteration is both paints, the first of
// them and the paint after it are first_paint_ms and second_paint_ms (their middles over the run). Layouts as
// PaintUntold's.
void PaintNewPictures(benchmark::State& state) {
    CBenchViewWindow window;
    CTabViewCore view(&window);
    CFrame frame;
    if (!ShowFitted(state, view, frame))
        return;
    const int fitted = view.GetPatternImageView()->GetZoomPercent();
    std::vector<double> firsts, seconds;
    int step = 0;
    for (auto _ : state) {
        view.GetPatternImageView()->SetZoomPercent(fitted - (++step % 2), false, false);
        const auto first = std::chrono::steady_clock::now();
        frame.Paint(view);
        const auto second = std::chrono::steady_clock::now();
        frame.Paint(view);
        const auto end = std::chrono::steady_clock::now();
        firsts.push_back(std::chrono::duration<double, std::milli>(second - first).count());
        seconds.push_back(std::chrono::duration<double, std::milli>(end - second).count());
    }
    const auto middle = [](std::vector<double>& values) {
        std::nth_element(values.begin(), values.begin() + static_cast<ptrdiff_t>(values.size() / 2), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    state.counters["first_paint_ms"] = middle(firsts);
    state.counters["second_paint_ms"] = middle(seconds);
    state.counters["zoom"] = fitted;
    state.counters["target_ms"] = kTargetMs;
}

} // namespace

BENCHMARK(PaintNewPictures)->ArgName("layout")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
