// The design view's renders at the default pixel budget (4 x 1920 x 1080): a 1000 x 1000 loom of flat squares
// (beads about 3 pixels; target at least 10 million beads a second), a 500 x 500 loom (about 6 pixels) rendered
// and a 1920 x 1080 viewport of it copied at 100 % (target within 16 ms), the same loom as balls with contours and
// slanted symbols, a partial repaint of 100 beads of the large loom, and the shipped sample OM (3584 horizontal
// cylinders of about 43 x 53 pixels in a 2419 x 3429 picture) rendered into a new picture, and again into the same
// one. A new picture here may take the pages malloc kept of the one freed before it; in fresh pages, as when the
// program starts on the design, the freed memory is given back to the kernel before each render.

#include "LoomDesign.h"
#include "design/DesignFile.h"
#include "palette/SymbolSet.h"
#include "platform/dc/DC.h"
#include "view/TabViewCore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

constexpr int kColors = 60;

CPattern MakeLoom(int side, int effect, bool contour, int symbolMode) {
    CColorSet palette;
    for (int i = 0; i < kColors; ++i) {
        CPaletteColor color(CRgbColor(i * 4, 255 - i * 4, i * 2), std::to_string(i));
        color.m_symbolCode = 'A' + i % 26;
        palette.AddColor(color);
    }
    CPattern d = MakeLoomDesign(side, palette, false);
    d.m_renderPixelBudget = 4 * 1920 * 1080;
    d.m_withoutOriginal = 1;
    d.m_beadEffect = effect;
    d.m_symbolMode = symbolMode;
    d.ShowContour(contour);
    return d;
}

void Render(benchmark::State& state, int side, int effect, bool contour, int symbolMode) {
    CTabViewCore view;
    view.m_pattern = MakeLoom(side, effect, contour, symbolMode);
    for (auto _ : state) {
        if (!view.RenderPattern(nullptr, false, CString())) {
            state.SkipWithError("render failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(side) * side);
    state.counters["bitmap_px"] = view.GetPatternImageView()->GetWidth();
    state.counters["bead_px"] = static_cast<UINT>(view.m_pattern.m_beadPixelWidth);
}

void FlatSquares1000(benchmark::State& state) {
    Render(state, 1000, 12, false, 0);
}

void FlatSquares500AndViewport(benchmark::State& state) {
    CTabViewCore view;
    view.m_pattern = MakeLoom(500, 12, false, 0);
    CDC window;
    CBitmap windowBitmap;
    window.CreateCompatibleDC(nullptr);
    windowBitmap.CreateCompatibleBitmap(&window, 1920, 1080);
    window.SelectObject(&windowBitmap);
    for (auto _ : state) {
        if (!view.RenderPattern(nullptr, false, CString())) {
            state.SkipWithError("render failed");
            return;
        }
        // The viewport at 100 %, scrolled to the middle of the picture.
        CDC& source = view.m_pRenderDC->m_memDC;
        const CSize size = view.m_pRenderDC->GetSize();
        window.StretchBlt(0, 0, 1920, 1080, &source, (size.cx - 1920) / 2, (size.cy - 1080) / 2, 1920, 1080, SRCCOPY);
    }
    state.SetItemsProcessed(state.iterations() * 500 * 500);
    state.counters["bead_px"] = static_cast<UINT>(view.m_pattern.m_beadPixelWidth);
}

void BallsWithContourAndSymbols500(benchmark::State& state) {
    Render(state, 500, 0, true, 1);
}

void PartialRepaint100(benchmark::State& state) {
    CTabViewCore view;
    view.m_pattern = MakeLoom(1000, 12, false, 0);
    view.RenderPattern(nullptr, false, CString());
    view.GetPatternImageView()->SetDrawRect(CRect(0, 0, 2880, 2880));
    std::vector<CIntPair> cells;
    for (int i = 0; i < 100; ++i) {
        cells.emplace_back(0, (i * 7919) % (1000 * 1000));
    }
    int color = 0;
    for (auto _ : state) {
        color = (color + 1) % kColors;
        for (const CIntPair& cell : cells) {
            view.m_pattern.GetPart(0).m_beads[cell.m_second].m_subCells[0].m_colorIndex = color;
        }
        view.RenderChangedCells(cells, false);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

// The sample as the program opens it: `fresh` renders each time into a new picture, else again into the one
// picture; `freshPages` gives the memory freed back to the kernel first, so the new picture's pages are faulted
// in as at the start.
void RenderSampleOM(benchmark::State& state, bool fresh, bool freshPages = false) {
    CPattern sample;
    CDesignLoadResult loaded;
    if (!LoadDesignFromFile(std::string(STITCHORA_BIN_DIR) + "/Design/Samples/OM.wvd", sample, CSymbolSet(), loaded)) {
        state.SkipWithError("the sample did not open");
        return;
    }
    auto view = std::make_unique<CTabViewCore>();
    view->m_pattern = sample;
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            view.reset();
            if (freshPages)
                malloc_trim(0);
            view = std::make_unique<CTabViewCore>();
            view->m_pattern = sample;
            state.ResumeTiming();
        }
        if (!view->RenderPattern(nullptr, false, CString())) {
            state.SkipWithError("render failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * sample.GetBeadCount());
    state.counters["bitmap_px"] = view->GetPatternImageView()->GetWidth();
    state.counters["bead_px"] = static_cast<UINT>(view->m_pattern.m_beadPixelWidth);
}

void SampleOMOpened(benchmark::State& state) {
    RenderSampleOM(state, true);
}

void SampleOMOpenedInFreshPages(benchmark::State& state) {
    RenderSampleOM(state, true, true);
}

void SampleOMAgain(benchmark::State& state) {
    RenderSampleOM(state, false);
}

} // namespace

BENCHMARK(FlatSquares1000)->Unit(benchmark::kMillisecond);
BENCHMARK(FlatSquares500AndViewport)->Unit(benchmark::kMillisecond);
BENCHMARK(BallsWithContourAndSymbols500)->Unit(benchmark::kMillisecond);
BENCHMARK(PartialRepaint100)->Unit(benchmark::kMicrosecond);
BENCHMARK(SampleOMOpened)->Unit(benchmark::kMillisecond);
BENCHMARK(SampleOMOpenedInFreshPages)->Unit(benchmark::kMillisecond);
BENCHMARK(SampleOMAgain)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
