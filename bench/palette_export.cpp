// The editor's PDF of a 1,000- and a 4,000-colour palette listed in 6 columns, with the growth from the one to the
// other (target at most 4.5 times for 4 times the rows, and at most 1 s at 4,000), and one sample of the screen
// capture: the magnifier drawn from a 33 x 33 block with its average, and the nearest of 1000 palette colours.
// (The screen grab itself needs a display and is left out here.)

#include "bench/Growth.h"
#include "palette_editor/CaptureRules.h"
#include "palette_editor/ColorListModel.h"
#include "palette_editor/ColorSet.h"
#include "palette_editor/PdfGen.h"
#include "platform/dc/DC.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <set>

namespace {

constexpr int kColors = 1000;

tintarium::CColorSet MakePalette(int colors = kColors) {
    tintarium::CColorSet palette;
    std::mt19937 random(1000);
    for (int i = 0; i < colors; ++i) {
        const uint32_t bits = random();
        CPaletteColor c = tintarium::MakeNewColor(CRgbColor(bits & 255, (bits >> 8) & 255, (bits >> 16) & 255),
                                                  "C" + std::to_string(i), i + 1);
        c.m_nick = "colour number " + std::to_string(i);
        palette.AddColor(c);
    }
    return palette;
}

// Argument: the palette's colours.
void BM_PalettePdf(benchmark::State& state) {
    using namespace tintarium;
    const int colors = static_cast<int>(state.range(0));
    const tintarium::CColorSet palette = MakePalette(colors);
    CColorListModel list("BenchList");
    list.SetColumns({{COLUMN_MFG, kSharedWidth},
                     {COLUMN_INDEX, kSharedWidth},
                     {COLUMN_DESCRIPTION, kSharedWidth},
                     {COLUMN_RED, kSharedWidth},
                     {COLUMN_GREEN, kSharedWidth},
                     {COLUMN_BLUE, kSharedWidth}});
    list.RebuildColumns(600);
    list.SetColorSet(palette, false);
    // The list must show every colour once, each a row of its own.
    std::set<CString> codes;
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (const CPaletteColor* c = list.GetItemEntry(i))
            codes.insert(c->m_mfgCode);
    if (palette.GetColorCount() != colors || list.GetItemCount() != colors || static_cast<int>(codes.size()) != colors) {
        state.SkipWithError("the list does not hold the palette's colours");
        return;
    }
    const CPaletteExportData layout;
    const auto path = std::filesystem::temp_directory_path() / "palette_export_bench.pdf";
    for (auto _ : state) {
        bool written = false;
        bench_growth::Timed("palette PDF", colors, [&] {
            CPdfGen gen(list, layout, "bench");
            gen.m_progress = nullptr;
            written = gen.Export(path.string());
        });
        // A written table of this many rows takes at least about 60 bytes a row.
        if (!written || std::filesystem::file_size(path) < static_cast<uintmax_t>(colors) * 60) {
            state.SkipWithError("export failed");
            break;
        }
    }
    state.counters["target_ms"] = 1000;
    std::filesystem::remove(path);
}
BENCHMARK(BM_PalettePdf)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1000)->Arg(4000);

void BM_CaptureSample(benchmark::State& state) {
    const tintarium::CColorSet palette = MakePalette();
    tintarium::CMirrorBlock block;
    std::mt19937 random(33);
    for (int i = 0; i < 33 * 33; ++i)
        block.push_back(random() & 0xFFFFFF);
    if (palette.GetColorCount() != kColors) {
        state.SkipWithError("the palette does not hold its colours");
        return;
    }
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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench_growth::Report(1000, 4000, 4.5, 1.0);
    return 0;
}
