// A real PDF document over libharu: a 200 x 300-bead loom on a 461-colour palette of which 60 are used, with the
// properties page, the design preview at 150 dpi and the bead colour list (target under 1 s), and the same with
// the colour map, one page for each of the 60 colours (target under 3 s for the whole document); and a colour list
// table of 461 rows on its own (target under 0.3 s), and of 1,000 and 4,000 rows with the growth from the one to
// the other (target at most 4.5 times for 4 times the rows, and at most 1 s at 4,000); and the word chart with the
// colour list of a 16-ray star of 13 rings, without and with the squares' pictures (target under 2 s). Each case
// checks first that its design holds the beads and colours it is named for.

#include "bench/Growth.h"
#include "design/DesignParams.h"
#include "design/Pattern.h"
#include "design/PdfData.h"
#include "foundation/FilesAndFolders.h"
#include "output/PdfExport.h"
#include "palette/ColorListData.h"
#include "platform/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr int kPaletteSize = 461;
constexpr int kUsed = 60;

CPattern MakeDesign(int columns, int rows, int paletteSize = kPaletteSize) {
    static const auto store = platform::InstallSettingsStore(platform::SettingsStore::OpenMemory());
    CColorSet palette;
    for (int i = 0; i < paletteSize; ++i) {
        CPaletteColor color(CRgbColor(static_cast<BYTE>(i * 37), static_cast<BYTE>(i * 11), static_cast<BYTE>(i)),
                            "DB-" + std::to_string(1000 + i), 0, i);
        color.m_symbolCode = 'A' + i % 26;
        palette.AddColor(color);
    }
    CPattern d;
    d.Clear(palette, true);
    d.m_kind = 0;
    d.m_name = "Bench";
    d.m_physicalWidth = columns * 0.1;
    d.m_physicalHeight = rows * 0.1;
    d.m_withoutOriginal = 1;
    d.m_attr.m_author = "Bench";
    d.m_attr.m_comments = "A design for timing the PDF export.";
    CDesignPart& part = d.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            CBeadCell bead((c + 0.5) / columns, (r + 0.5) / rows);
            CBeadSubCell s;
            s.m_colorIndex = (r * 7 + c) % kUsed;
            s.m_shown = 1;
            s.m_effect = 1;
            bead.m_subCells.push_back(s);
            part.m_beads.push_back(bead);
            part.m_palette.GetColor(s.m_colorIndex)->m_count++;
        }
    d.m_imageExportParam.SetResolution(150);
    return d;
}

std::vector<CPaletteColor> UsedColors(const CPattern& d, int count) {
    std::vector<CPaletteColor> list;
    for (int i = 0; i < count; ++i)
        list.push_back(*d.GetPart(0).m_palette.GetColor(i));
    return list;
}

// The design is a loom of columns x rows beads using the first kUsed colours of a palette of `paletteSize`.
bool IsLoom(const CPattern& d, int columns, int rows, int paletteSize) {
    const CDesignPart& part = d.GetPart(0);
    int used = 0;
    for (int i = 0; i < part.m_palette.GetColorCount(); ++i)
        used += part.m_palette.GetColor(i)->m_count > 0 ? 1 : 0;
    return !d.IsStar() && part.GetBeadCount() == columns * rows && part.m_palette.GetColorCount() == paletteSize &&
           used == std::min(kUsed, columns * rows);
}

std::string Target() {
    return (std::filesystem::temp_directory_path() / "stitchora_bench.pdf").string();
}

// Argument: 1 with the colour map.
void Export(benchmark::State& state) {
    CPattern design = MakeDesign(200, 300);
    if (!IsLoom(design, 200, 300, kPaletteSize)) {
        state.SkipWithError("not the 200 x 300 loom");
        return;
    }
    CPdfData data = design.m_pdfData;
    data.exportProperties = data.exportDesignImage = data.exportColorList = 1;
    data.exportWordChart = 0;
    data.exportColorMap = state.range(0) != 0 ? 1 : 0;
    std::vector<CPaletteColor> colors = UsedColors(design, kUsed);
    for (auto _ : state) {
        CPdfExport exportObject(&design, &data, &colors);
        if (!exportObject.Export(Target())) {
            state.SkipWithError(exportObject.GetErrorText().c_str());
            break;
        }
    }
    state.counters["target_ms"] = state.range(0) != 0 ? 3000 : 1000;
    std::remove(Target().c_str());
}

// Argument: the rows of the colour list, each a colour of the design's palette.
void ColorListTable(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    CPattern design = MakeDesign(20, 20, rows);
    CPdfData data = design.m_pdfData;
    std::vector<CPaletteColor> colors = UsedColors(design, rows);
    if (!IsLoom(design, 20, 20, rows) || static_cast<int>(colors.size()) != rows) {
        state.SkipWithError("the list does not hold its rows");
        return;
    }
    for (auto _ : state) {
        bool written = false;
        bench_growth::Timed("design colour list", rows, [&] {
            CPdfExport exportObject(&design, &data, &colors);
            written = exportObject.Pdf().begin_document(Target(), "") != -1 &&
                      exportObject.WriteColorListTable(design.GetPart(0), data.colorListFont);
            if (written) {
                exportObject.CloseAllPages();
                exportObject.Pdf().end_document("");
            }
        });
        if (!written) {
            state.SkipWithError("table not written");
            break;
        }
    }
    state.counters["target_ms"] = rows <= kPaletteSize ? 300 : 1000;
    std::remove(Target().c_str());
}

void StarWordChart(benchmark::State& state) {
    static const auto store = platform::InstallSettingsStore(platform::SettingsStore::OpenMemory());
    CColorSet palette;
    for (int i = 0; i < 8; ++i) {
        CPaletteColor color(CRgbColor(static_cast<BYTE>(i * 30), 90, static_cast<BYTE>(255 - i * 30)),
                            "S-" + std::to_string(i), 0, i);
        color.m_symbolCode = 'a' + i;
        palette.AddColor(color);
    }
    CDesignParams params;
    params.m_kind = 51;
    // Stars have an odd ring count; an even one makes a star without beads.
    params.m_ringCount = 13;
    params.m_beadWidth = params.m_beadHeight = 0.1;
    CFillSpec fill;
    fill.m_effect = 1;
    CPattern design;
    if (!design.CreateFromParams(params, palette, fill)) {
        state.SkipWithError("star not made");
        return;
    }
    CBeadCells& beads = design.GetPart(0).m_beads;
    if (!design.IsStar() || beads.size() < 100) {
        state.SkipWithError("not a star with beads");
        return;
    }
    for (size_t i = 0; i < beads.size(); ++i)
        for (CBeadSubCell& sub : beads[i].m_subCells)
            sub.m_colorIndex = static_cast<int>(i / 3 % 8);
    // Argument: the squares' picture size kind (0 none); their beads are an inch across, drawn at 150 dpi.
    design.m_starRecord.m_pictureSizeCode = static_cast<int32_t>(state.range(0));
    design.m_starRecord.m_resolution = 150;
    CPdfData data = design.m_pdfData;
    data.exportWordChart = data.exportColorList = 1;
    data.exportProperties = data.exportDesignImage = data.exportColorMap = 0;
    std::vector<CPaletteColor> colors = UsedColors(design, 8);
    for (auto _ : state) {
        CPdfExport exportObject(&design, &data, &colors);
        if (!exportObject.Export(Target())) {
            state.SkipWithError(exportObject.GetErrorText().c_str());
            break;
        }
    }
    state.counters["target_ms"] = 2000;
    std::remove(Target().c_str());
}

BENCHMARK(Export)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1);
BENCHMARK(ColorListTable)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(kPaletteSize)->Arg(1000)->Arg(4000);
BENCHMARK(StarWordChart)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(3);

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
