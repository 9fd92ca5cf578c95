// The word chart: the PDF word chart of a peyote-1 design of 200 columns by 300 peyote rows (two rows to a bead
// row: 30,000 beads) written in three columns over libharu (target under 2 s), and the rows of a 1000 x 1000-bead
// loom (target under 0.2 s).

#include "bench/LoomDesign.h"
#include "design/FlatLayout.h"
#include "design/Pattern.h"
#include "design/PdfData.h"
#include "output/PdfExport.h"
#include "output/WordChart.h"
#include "platform/testing/OwnSettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The products are cut to a byte: color 11 gets 11 * 37 = 407, kept as 151, then 121 and 55.
CColorSet Palette(int count) {
    CColorSet palette;
    for (int i = 0; i < count; ++i)
        palette.AddColor(
            CPaletteColor(CRgbColor(static_cast<BYTE>(i * 37), static_cast<BYTE>(i * 11), static_cast<BYTE>(i * 5)),
                          "C" + std::to_string(i), 0, i));
    return palette;
}

CPattern Peyote(uint32_t columns, uint32_t rows) {
    // Being static, the settings store is made on the first call and kept until the process ends,
    // so it outlives the designs and exports made after it.
    static const auto store = platform::testing::SettingsInATemporaryFolder();
    CFlatDesignSize size;
    size.m_kind = 1;
    size.m_columns = columns;
    size.m_rows = rows;
    size.m_beadWidth = size.m_beadHeight = 0.1;
    CPattern design;
    if (!design.CreatePeyote(size, Palette(12), 0, 1, 1))
        return design;
    // The divisor 1 + i % 4 changes from bead to bead: beads 4 to 7 get colors 4, 2, 2 and 1. The
    // final % 12 keeps each index inside the 12-color palette.
    CBeadCells& beads = design.GetPart(0).m_beads;
    // Runs of one to four beads, so the lines hold many groups.
    for (size_t i = 0; i < beads.size(); ++i)
        beads[i].m_subCells[0].m_colorIndex = static_cast<int>((i / (1 + i % 4)) % 12);
    design.m_withoutOriginal = 1;
    // Two peyote rows make one bead row and an odd last row counts as one more: 300 rows give 200
    // * 150 = 30,000 beads, 301 would give 200 * 151.
    RequireInput(design.GetBeadCount() == static_cast<int>(columns * (rows / 2 + rows % 2)),
                 "the peyote holds " + std::to_string(design.GetBeadCount()) + " beads");
    return design;
}

void PdfWordChartThreeColumns(benchmark::State& state) {
    CPattern design = Peyote(200, 300);
    // The switches are changed in a copy, so the design keeps its own PDF settings. With the other
    // sections off, the time is that of the word chart.
    CPdfData data = design.m_pdfData;
    data.exportWordChart = 1;
    data.exportProperties = data.exportDesignImage = data.exportColorList = data.exportColorMap = 0;
    data.wordChartLayout = 2;
    data.wordChartColumns = 3;
    std::vector<CPaletteColor> colors;
    // The 12 must match the palette size used in Peyote, since each GetColor result is
    // dereferenced without a check.
    for (int i = 0; i < 12; ++i)
        colors.push_back(*design.GetPart(0).m_palette.GetColor(i));
    const std::string target = (std::filesystem::temp_directory_path() / "stitchora_word_chart.pdf").string();
    for (auto _ : state) {
        // The export object gets pointers to the design, the data and the colors, so all three are
        // declared outside the loop and outlive it. Building the object is part of the timed work.
        CPdfExport exportObject(&design, &data, &colors);
        if (!exportObject.Export(target)) {
            state.SkipWithError(exportObject.GetErrorText().c_str());
            break;
        }
    }
    std::error_code error;
    RequireInput(std::filesystem::file_size(target, error) > 20000, "the word chart PDF is nearly empty");
    std::remove(target.c_str());
}

// The chart is built anew in each pass. The assignment inside DoNotOptimize keeps the result alive
// and also leaves the last row count for the check after the loop.
void LoomRows(benchmark::State& state) {
    const CPattern design = MakeLoomDesign(1000, Palette(20));
    const CWordChartOptions options;
    size_t rows = 0;
    for (auto _ : state) {
        const CWordChart chart(design, options);
        benchmark::DoNotOptimize(rows = chart.GetRows().size());
    }
    RequireInput(rows == 1000, "the loom's chart has " + std::to_string(rows) + " rows");
}

// The iteration counts are fixed, so the library does not choose them from the running time.
BENCHMARK(PdfWordChartThreeColumns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoomRows)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
