// The editor's PDF of a 1000-colour palette listed in 6 columns, and one sample of the screen capture: the
// magnifier drawn from a 33 x 33 block with its average, and the nearest of 1000 palette colours. (The screen
// grab itself needs a display and is left out here.)

#include "palette_editor/CaptureRules.h"
#include "palette_editor/ColorListModel.h"
#include "palette_editor/ColorSet.h"
#include "palette_editor/PdfGen.h"
#include "platform/dc/DC.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

constexpr int kColors = 1000;

tintarium::CColorSet MakePalette() {
    tintarium::CColorSet palette;
    std::mt19937 random(1000);
    for (int i = 0; i < kColors; ++i) {
        const uint32_t bits = random();
        CPaletteColor c = tintarium::MakeNewColor(CRgbColor(bits & 255, (bits >> 8) & 255, (bits >> 16) & 255),
                                                  "C" + std::to_string(i), i + 1);
        c.m_nick = "colour number " + std::to_string(i);
        palette.AddColor(c);
    }
    return palette;
}

void BM_PalettePdf(benchmark::State& state) {
    using namespace tintarium;
    const tintarium::CColorSet palette = MakePalette();
    CColorListModel list("BenchList");
    list.SetColumns({{COLUMN_MFG, kSharedWidth},
                     {COLUMN_INDEX, kSharedWidth},
                     {COLUMN_DESCRIPTION, kSharedWidth},
                     {COLUMN_RED, kSharedWidth},
                     {COLUMN_GREEN, kSharedWidth},
                     {COLUMN_BLUE, kSharedWidth}});
    list.RebuildColumns(600);
    list.SetColorSet(palette, false);
    const CPaletteExportData layout;
    const auto path = std::filesystem::temp_directory_path() / "palette_export_bench.pdf";
    for (auto _ : state) {
        CPdfGen gen(list, layout, "bench");
        gen.m_progress = nullptr;
        if (!gen.Export(path.string()))
            state.SkipWithError("export failed");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_PalettePdf)->Unit(benchmark::kMillisecond);

void BM_CaptureSample(benchmark::State& state) {
    const tintarium::CColorSet palette = MakePalette();
    tintarium::CMirrorBlock block;
    std::mt19937 random(33);
    for (int i = 0; i < 33 * 33; ++i)
        block.push_back(random() & 0xFFFFFF);
    CBitmap bitmap;
    bitmap.CreateBitmap(264, 264, 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    for (auto _ : state) {
        const auto average = tintarium::DrawMirrorImage(&dc, CRect(0, 0, 264, 264), block, 1);
        benchmark::DoNotOptimize(tintarium::FindReadoutColor(palette, average.value_or(0), true));
    }
    dc.SelectObject(old);
}
BENCHMARK(BM_CaptureSample)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
