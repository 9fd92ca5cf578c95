// The design view's paint: a rendered 500 x 500 loom of flat squares (default pixel budget) painted into a
// 1920 x 1080 frame buffer with a mark on every tenth bead, at 100 % and fitted. Target 16 ms a paint.

#include "BenchViewWindow.h"
#include "LoomDesign.h"
#include "platform/dc/DC.h"
#include "view/TabViewCore.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 500;
constexpr int kColors = 60;

CPattern MakeMarkedLoom() {
    CColorSet palette;
    for (int i = 0; i < kColors; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(i * 4, 255 - i * 4, i * 2), std::to_string(i)));
    CPattern d = MakeLoomDesign(kSide, palette, false);
    d.m_renderPixelBudget = 4 * 1920 * 1080;
    d.m_withoutOriginal = 1;
    d.m_beadEffect = 12;
    d.ShowContour(false);
    for (int bead = 0; bead < kSide * kSide; bead += 10)
        d.m_colorGroups.Add(0, bead, 0);
    return d;
}

void Paint(benchmark::State& state, bool fit) {
    CBenchViewWindow window;
    CTabViewCore view(&window);
    view.m_pattern = MakeMarkedLoom();
    if (!view.RenderPattern(nullptr, fit, CString())) {
        state.SkipWithError("render failed");
        return;
    }
    if (!fit) {
        view.GetPatternImageView()->SetZoomPercent(100, false, false);
        const CSize size = view.m_pRenderDC->GetSize();
        view.SetScrollPosition(CPoint((size.cx - 1920) / 2, (size.cy - 1080) / 2));
    }
    CDC frame;
    CBitmap frameBitmap;
    frame.CreateCompatibleDC(nullptr);
    frameBitmap.CreateCompatibleBitmap(&frame, 1920, 1080);
    frame.SelectObject(&frameBitmap);
    for (auto _ : state) {
        const CRect client(0, 0, 1920, 1080);
        frame.FillSolidRect(&client, view.GetDesignBackColor());
        view.OnDraw(&frame);
    }
    state.counters["zoom"] = view.GetPatternImageView()->GetZoomPercent();
}

void PaintAt100(benchmark::State& state) {
    Paint(state, false);
}

void PaintFitted(benchmark::State& state) {
    Paint(state, true);
}

} // namespace

BENCHMARK(PaintAt100)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintFitted)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
