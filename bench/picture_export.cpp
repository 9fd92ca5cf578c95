// The picture export's heavy steps: a 12000 x 9000 BMP cut into 3 x 3 BMP sheets with margins, numbers and
// joining marks (target under 3 s); the colour map of a design of 3 parts x 200 used colours laid out and drawn
// beside a picture (target under 1 s); a palette workbook of 1000 rows (target under 0.1 s).

#include "design/Pattern.h"
#include "imaging/BmpByRows.h"
#include "output/ImageSheetsExport.h"
#include "output/PaletteExcelExport.h"
#include "output/PrintColorMap.h"
#include "palette/ColorListData.h"
#include "platform/SettingsStore.h"
#include "platform/dc/DC.h"
#include "platform/testing/OwnSettingsStore.h"
#include "view/OutputServices.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Built at namespace scope, so it exists before main starts and before the first case runs, and
// lasts until static destruction.
const auto g_store = platform::testing::SettingsInATemporaryFolder();

// The static is filled by the first call, so later callers share one folder for the whole process.
// mkdtemp overwrites the trailing XXXXXX in place, which is why the pattern is a modifiable
// string.
std::string Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "stitchora-bench-XXXXXX").string();
        return mkdtemp(pattern.data()) != nullptr ? pattern : std::string(".");
    }();
    return folder;
}

// A picture whose rows differ, written once.
std::string BigPicture(int width, int height) {
    const std::string path = Folder() + "/whole.bmp";
    // The file name carries no size, so within one process the callers must agree on width and
    // height: a second call gets the existing file whatever size it asks for.
    if (std::filesystem::exists(path))
        return path;
    CBmpByRows file(CSize(width, height));
    if (!file.Create(path.c_str(), nullptr, nullptr, nullptr, 255))
        return {};
    for (int y = 0; y < height; ++y) {
        // Rows are visited from the highest index down: at height 9000, y = 0 asks for row 8999
        // and the last pass for row 0.
        if (!file.ReadRow(height - 1 - y, 0))
            return {};
        // Only every seventh pixel is set, 1715 of them in a row of 12000. Red follows x and
        // wraps, so x = 259 gives 3; green follows y, which makes neighbouring rows differ.
        for (int x = 0; x < width; x += 7)
            file.SetPixel(x, RGB(x % 256, y % 256, 40));
        if (!file.WriteRow())
            return {};
    }
    // An empty string stands for failure, including a failed close, and the caller tests for it.
    return file.Close() ? path : std::string();
}

void BM_SheetsFromBigPicture(benchmark::State& state) {
    constexpr int kWidth = 12000, kHeight = 9000;
    // Made ahead of the timed loop, so writing the source picture does not count towards the
    // sheets.
    const std::string picture = BigPicture(kWidth, kHeight);
    if (picture.empty()) {
        state.SkipWithError("the picture could not be written");
        return;
    }
    CImageExportParam p;
    p.SetResolution(300);
    p.m_marginsOn = 1;
    p.m_marginLeft = p.m_marginTop = p.m_marginRight = p.m_marginBottom = 10;
    p.m_sheetNumbering = 1;
    p.m_marks = 1;
    p.m_markHeight = 40;
    const CBeadAreaInfo area{kWidth, kHeight, 30, 30, 1};
    for (auto _ : state) {
        // The size is passed as pixels over 300, here 40 by 30, and that divisor has to match the
        // resolution set above.
        CImageSheetsExport sheets(picture.c_str(), CSize(3, 3), kWidth / 300.0, kHeight / 300.0, &area, p, false);
        if (!sheets.Export((Folder() + "/sheet.bmp").c_str()))
            state.SkipWithError("the sheets were not written");
    }
}
// The pass count is fixed at three, which bounds the run instead of letting the library repeat a
// slow case until its timing settles.
BENCHMARK(BM_SheetsFromBigPicture)->Unit(benchmark::kMillisecond)->Iterations(3);

CPattern MapDesign() {
    constexpr int kColors = 200, kParts = 3;
    CPattern design;
    design.m_kind = KIND_LOOM;
    design.m_physicalWidth = design.m_physicalHeight = 20;
    design.EnsurePart();
    CDesignPart& first = design.GetPart(0);
    first.m_beadWidth = first.m_beadHeight = 0.1;
    for (int i = 0; i < kColors; ++i) {
        // The casts keep the low byte: i = 100 gives green 300 - 256 = 44. Red is i itself, below
        // 200, so no two colours are equal.
        first.m_palette.AddColor(CPaletteColor(CRgbColor(static_cast<BYTE>(i), static_cast<BYTE>(i * 3), 90),
                                               "DB-" + std::to_string(1000 + i), 0, i));
        // Counts run from 10 to 209, so no colour has a zero count.
        first.m_palette.GetColor(i)->m_count = 10 + static_cast<DWORD>(i);
    }
    for (int p = 1; p < kParts; ++p)
        design.m_parts.push_back(first);
    design.m_imageExportParam.SetResolution(300);
    design.m_imageExportParam.m_colorMapPosition = 0;
    return design;
}

void BM_ColorMapLayoutAndDraw(benchmark::State& state) {
    CPattern design = MapDesign();
    const CSize picture(6000, 6000);
    CScreenDC screen;
    const std::string path = Folder() + "/map.bmp";
    for (auto _ : state) {
        CPrintColorMap map(design);
        CSize mapSize;
        // Layout has to come first: the height it puts in mapSize sizes the file that Draw then
        // fills.
        map.Layout(&screen, design, picture, mapSize);
        // Only the map's rows: the picture above it is the view's to draw.
        CBmpByRows file(CSize(picture.cx, mapSize.cy));
        if (!file.Create(path.c_str(), nullptr, nullptr, nullptr, 255) || !map.Draw(&screen, design, file))
            state.SkipWithError("the map was not drawn");
        file.Close();
    }
}
BENCHMARK(BM_ColorMapLayoutAndDraw)->Unit(benchmark::kMillisecond);

void BM_PaletteWorkbook(benchmark::State& state) {
    std::vector<CPaletteColor> rows;
    for (int i = 0; i < 1000; ++i) {
        // Red repeats after 256 rows, so row 256 has the colour of row 0, but the codes DB-0 to
        // DB-999 stay distinct.
        CPaletteColor color(CRgbColor(static_cast<BYTE>(i), 20, 30), "DB-" + std::to_string(i), 0, i);
        color.m_count = static_cast<DWORD>(i * 3);
        color.m_assignedQty = static_cast<DWORD>(i * 2);
        rows.push_back(color);
    }
    const std::vector<CColumnInfo> columns = {{COLUMN_MFG_CODE, 50}, {COLUMN_COUNT, 50}};
    const std::string path = Folder() + "/palette.xls";
    for (auto _ : state) {
        // The rows and columns are handed over by address, so both are built outside the loop and
        // must outlive the exporter.
        CPaletteExcelExport exporter(&rows, &columns, path.c_str());
        if (!exporter.Export(true))
            state.SkipWithError("the workbook was not written");
    }
}
BENCHMARK(BM_PaletteWorkbook)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The cases registered themselves through the BENCHMARK macros during static initialisation;
    // flags taken by Initialize, such as a filter, decide which of them run.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
