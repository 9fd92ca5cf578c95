// The colour dialogs on a rendered 1000 x 1000 loom with a 500-colour palette. Targets: the colour replacement's
// Apply of 3 sources with its snapshot and re-render under 300 ms (also measured with the counting and ordering
// that refill its two lists after it); marking one colour's beads under 50 ms, and the poll that finds the same
// selection marked already; a replace-palette try onto a 500-colour palette under 150 ms.

#include "BenchViewWindow.h"
#include "LoomDesign.h"
#include "palette/PaletteColor.h"
#include "panels/ChangePaletteModel.h"
#include "panels/ColorListModel.h"
#include "panels/EditColorGroupModel.h"
#include "panels/TabViewPanelsHost.h"
#include "view/TabViewCore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kSide = 1000;
constexpr int kColors = 500;

CColorSet MakePalette(int shift) {
    CColorSet palette;
    for (int i = 0; i < kColors; ++i)
        palette.AddColor(CPaletteColor(CRgbColor((i * 7 + shift) % 256, (i * 13) % 256, (i * 29 + shift) % 256),
                                       "M" + std::to_string(i)));
    return palette;
}

class RenderedLoom {
public:
    RenderedLoom() : view(&window), host(view, nullptr) {
        view.m_pattern = MakeLoomDesign(kSide, MakePalette(0));
        view.m_pattern.m_withoutOriginal = 1;
        view.m_pattern.m_beadEffect = 12;
        view.m_pattern.RebuildTopologyMaps();
        ok = view.RenderPattern(nullptr, false, CString());
    }
    CBenchViewWindow window;
    CTabViewCore view;
    CTabViewPanelsHost host;
    bool ok = false;
};

// Argument 1 adds what the window does after Apply to refill its lists: the part's colours counted as the window
// edits them, the used ones and every one in order.
void ColorGroupApply(benchmark::State& state) {
    RenderedLoom loom;
    if (!loom.ok) {
        state.SkipWithError("no loom");
        return;
    }
    const bool refill = state.range(0) != 0;
    CEditColorGroupModel model(loom.host);
    for (auto _ : state) {
        model.Apply({1, 2, 3}, 4);
        if (refill) {
            CColorSet counted = model.GetCountedPalette();
            std::vector<int> used, all;
            GetFillListOrder(LIST_MODE_USED, counted, &loom.view.m_pattern, used);
            GetFillListOrder(LIST_MODE_STORED_ORDER, counted, &loom.view.m_pattern, all);
            benchmark::DoNotOptimize(used.size() + all.size());
        }
        state.PauseTiming();
        model.Undo();
        state.ResumeTiming();
    }
}

void MarkSameSelectionPoll(benchmark::State& state) {
    RenderedLoom loom;
    if (!loom.ok) {
        state.SkipWithError("no loom");
        return;
    }
    CEditColorGroupModel model(loom.host);
    model.MarkSelected({7});
    for (auto _ : state)
        benchmark::DoNotOptimize(model.MarkSelected({7}));
}

void MarkOneColor(benchmark::State& state) {
    RenderedLoom loom;
    if (!loom.ok) {
        state.SkipWithError("no loom");
        return;
    }
    CEditColorGroupModel model(loom.host);
    int color = 0;
    for (auto _ : state)
        model.MarkSelected({color++ % kColors});
    state.counters["marked"] = static_cast<double>(kSide) * kSide / kColors;
}

void ReplacePaletteTry(benchmark::State& state) {
    RenderedLoom loom;
    const std::string folder = std::filesystem::temp_directory_path() / "stitchora-colour-dialogs-bench";
    std::filesystem::create_directories(folder);
    const CString path = folder + "/Other.bpl";
    CColorSet other = MakePalette(5);
    if (!loom.ok || !other.SaveFile(path)) {
        state.SkipWithError("no loom or palette file");
        return;
    }
    CChangePaletteModel model(loom.host);
    for (auto _ : state) {
        model.Try("Other", path);
        state.PauseTiming();
        model.Undo();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(ColorGroupApply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MarkOneColor)->Unit(benchmark::kMillisecond);
BENCHMARK(MarkSameSelectionPoll)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReplacePaletteTry)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
