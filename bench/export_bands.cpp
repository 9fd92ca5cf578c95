// The large picture export by row bands: a 200 x 200 loom of 0.1-inch beads at 300 dpi (6000 x 6000 pixels)
// with a 100-pixel legend strip below, in one band and in four (target under 3 s in one band); and the status
// bar's design and palette texts of a 1000 x 1000 loom (target under 5 ms each).

#include "LoomDesign.h"
#include "design/ImageExportParam.h"
#include "imaging/BmpByRows.h"
#include "platform/Files.h"
#include "view/BigImageExport.h"
#include "view/OutputServices.h"
#include "view/TabViewCore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace {

// Stands in for the output services during the export. It lays the legend out as a strip 100
// pixels high, then reports success without drawing into it, so legend cells add no drawing time
// to the measurement.
class Legend : public IOutputServices {
public:
    bool LayoutColorMap(CPattern&, int, int, int, CSize& size) override {
        size = CSize(0, 100);
        return true;
    }
    bool DrawColorMapToBmp(CPattern&, CBmpByRows&, int, int, int) override { return true; }
};

CColorSet Palette() {
    CColorSet palette;
    // The three channels stay within a byte over the 60 steps: the last colour, i = 59, is 236,
    // 19, 118.
    for (int i = 0; i < 60; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(i * 4, 255 - i * 4, i * 2), std::to_string(i)));
    return palette;
}

void ExportBands(benchmark::State& state) {
    Legend legend;
    // The result is kept in a named local so that it lives through every export below. It is
    // destroyed before legend, which was declared first.
    const auto registered = RegisterOutputServices(&legend);
    CPattern design = MakeLoomDesign(200, Palette());
    design.m_beadEffect = 12;
    design.m_imageExportParam.SetResolution(300);
    design.m_imageExportParam.m_colorMapPosition = 0;
    const std::string path = (std::filesystem::temp_directory_path() / "export_bands.bmp").string();
    const int bands = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CSize resolution;
        // Each round writes the same path again. A failure must leave the loop once the error is
        // reported, and the break still reaches the removal of the file.
        if (!SaveHugePatternImageWithColorTableByRows(design, path, design.m_imageExportParam, bands, resolution,
                                                      nullptr, false, nullptr)) {
            state.SkipWithError(design.m_imageExportParam.GetErrorText().c_str());
            break;
        }
    }
    std::remove(path.c_str());
}
BENCHMARK(ExportBands)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// Answers the view with fixed values: no current colour, zero for each index and mode, no open
// dialog. The update calls do nothing, so the view has a host without a user interface behind it.
class Pane : public IViewToolHost {
public:
    bool GetCurColor(CPaletteColor&, int&) const override { return false; }
    int GetDrawTool() const override { return 0; }
    int GetBeadViewMode() const override { return 0; }
    int GetCurEffect() const override { return 0; }
    int GetCurPartIndex() const override { return 0; }
    void UpdatePaletteList(bool, int) override {}
    void SelectPartColor(int, const CString&) override {}
    void ShowStatusText(const CString&, int) override {}
    void ShowBeadInfo(const CBeadHit*) override {}
    bool IsToolDialogOpen() const override { return false; }
};

void StatusText(benchmark::State& state) {
    CTabViewCore view;
    Pane pane;
    view.SetToolHost(&pane);
    view.m_pattern = MakeLoomDesign(1000, Palette());
    view.m_pattern.m_renderPixelBudget = 1000 * 1000;
    view.m_pattern.m_withoutOriginal = 1;
    // The design is rendered once, before the timing starts, so the loop measures only the making
    // of the text.
    if (!view.RenderPattern(nullptr, false, CString())) {
        state.SkipWithError("render failed");
        return;
    }
    const int kind = static_cast<int>(state.range(0));
    CString text;
    for (auto _ : state) {
        view.FormatStatusText(kind, text);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(StatusText)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
