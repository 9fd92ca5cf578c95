// The colour lists' work on 1000 colours, apart from the windows: the report fill (rows, every cell text and the
// bead swatches, cold with a new image list and warm with the swatches cached), a sort by hue, 40 rows of painted
// cells and a fill of the tiles with their texts laid out.

#include "foundation/LogFont.h"
#include "palette/ColorCellText.h"
#include "palette/ColorSet.h"
#include "palette/SymbolSet.h"
#include "panels/ColorImageList.h"
#include "panels/ColorListBoxModel.h"
#include "panels/ColorListBoxParam.h"
#include "panels/ColorListModel.h"
#include "panels/ColorListPainting.h"
#include "panels/ColorTilePainting.h"
#include "platform/SettingsStore.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"

#include "InputCheck.h"
#include "platform/testing/OwnSettingsStore.h"

#include <benchmark/benchmark.h>

#include <random>
#include <set>

namespace {

constexpr int kColors = 1000;

// The fixed seed repeats the same draws on each call, so the benchmarks here all work on the same
// palette and their times can be compared between runs.
CColorSet MakePalette() {
    CColorSet set;
    std::mt19937 random(7);
    for (int i = 0; i < kColors; ++i) {
        // The BYTE casts keep the low eight bits of each draw. The number strings run from 10000
        // to 10999, so they are all different and equally long.
        CPaletteColor c(
            CRgbColor(static_cast<BYTE>(random()), static_cast<BYTE>(random()), static_cast<BYTE>(random())),
            std::to_string(10000 + i).c_str(), random() % 5000);
        c.m_index = i;
        c.m_nick = "Colour " + std::to_string(i);
        // Cycles through the values 0 to 36, so colour 37 has the same shape value as colour 0.
        c.m_beadShape = static_cast<BYTE>(i % 37);
        set.AddColor(c);
    }
    RequireInput(set.GetColorCount() == kColors, "the palette holds " + std::to_string(set.GetColorCount()) + " colours");
    return set;
}

const std::vector<CColumnInfo>& Columns() {
    // Built on the first call and kept. The list data is a temporary that is gone after this
    // statement, so its columns are held by value and not by reference.
    static const std::vector<CColumnInfo> columns = CColorListData(0).m_columns;
    return columns;
}

// Fills `model` and `texts` from the palette, and the swatches too when a list is given. Callers
// pass a model that has not been filled before, since the check at the end wants exactly kColors
// items in it.
void FillReport(CColorListModel& model, CColorSet& set, std::vector<CString>& texts,
                CColorImageList* swatches = nullptr) {
    static const CSymbolSet symbols;
    std::vector<int> order;
    // `order` receives indices into set.m_colors, and the loop below uses them both for the
    // model's items and for reading the rows.
    GetFillListOrder(LIST_MODE_STORED_ORDER, set, nullptr, order);
    model.SetRows(set.m_colors);
    texts.clear();
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    for (int index : order) {
        model.AppendItem(index);
        const CPaletteColor& row = set.m_colors[static_cast<size_t>(index)];
        // A negative index means there is no image for the palette colour, and a plain one for its
        // RGB value is requested instead. The symbol letters repeat after 26 rows: index 27 asks
        // for 'B'.
        if (swatches != nullptr &&
            swatches->GetPaletteColorImageIndex(row, symbols, 'A' + index % 26, false, nullptr, &screen) < 0)
            swatches->GetColorImageIndex(row.GetColorRef());
        // Texts are stored row after row, so with N columns the text of the list's row r in column
        // c is at r * N + c.
        for (int column = 0; column < static_cast<int>(Columns().size()); ++column)
            texts.push_back(FormatColorCellByColumn(set.m_colors[static_cast<size_t>(index)], Columns(), column));
    }
    RequireInput(model.GetItemCount() == kColors && !Columns().empty() &&
                     texts.size() == static_cast<size_t>(kColors) * Columns().size(),
                 "the report does not list every colour in every column");
}

void BM_ReportFillCold(benchmark::State& state) {
    CColorSet set = MakePalette();
    std::vector<CString> texts;
    for (auto _ : state) {
        CColorListModel model;
        // Model and image list are both new on each pass, so no swatch survives from the pass
        // before and all of them are made within the measured time.
        CColorImageList swatches(16, 16);
        FillReport(model, set, texts, &swatches);
        benchmark::DoNotOptimize(texts.data());
    }
}
BENCHMARK(BM_ReportFillCold)->Unit(benchmark::kMillisecond);

void BM_ReportFillWarm(benchmark::State& state) {
    CColorSet set = MakePalette();
    std::vector<CString> texts;
    CColorImageList swatches(16, 16);
    CColorListModel first;
    // This untimed fill puts the swatches into the list; the timed passes then ask for the same
    // colours and symbols with a new model but the same list.
    FillReport(first, set, texts, &swatches);
    for (auto _ : state) {
        CColorListModel model;
        FillReport(model, set, texts, &swatches);
        benchmark::DoNotOptimize(texts.data());
    }
}
BENCHMARK(BM_ReportFillWarm)->Unit(benchmark::kMillisecond);

void BM_SortByHue(benchmark::State& state) {
    CColorSet set = MakePalette();
    CColorListModel model;
    std::vector<CString> texts;
    FillReport(model, set, texts);
    bool descending = true;
    for (auto _ : state) {
        // The direction flips after each pass. Otherwise the second and later passes would sort
        // rows that are already in the wanted order, which can be much less work.
        model.SortItems(COLUMN_HUE, descending);
        descending = !descending;
        benchmark::DoNotOptimize(model.GetItemData(0));
    }
}
BENCHMARK(BM_SortByHue)->Unit(benchmark::kMillisecond);

void BM_PaintFortyRows(benchmark::State& state) {
    CColorSet set = MakePalette();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    // Forty rows of 17 pixels make 680. A cell is 16 high, so one line of the row's background
    // stays visible below it: row 2 starts at 34 and its cells end before 50.
    bitmap.CreateCompatibleBitmap(&dc, 600, 40 * 17);
    dc.SelectObject(&bitmap);
    for (auto _ : state) {
        for (int row = 0; row < 40; ++row) {
            const CPaletteColor& c = set.m_colors[static_cast<size_t>(row)];
            COLORREF text = 0, back = RGB(255, 255, 255);
            GetDeficitColors(c, text, back);
            dc.FillSolidRect(0, row * 17, 600, 17, back);
            PaintContourCell(&dc, CRect(100, row * 17, 140, row * 17 + 16), c.m_contourColor.GetColorRef(),
                             c.GetColorRef());
            PaintColorCell(&dc, CRect(140, row * 17, 180, row * 17 + 16), c.GetColorRef());
        }
        // Tells the compiler that memory may be read here, so the pixel writes of a pass cannot be
        // dropped as unused.
        benchmark::ClobberMemory();
    }
    // Forty rows of cells in their own colours.
    std::set<COLORREF> cells;
    // Samples the middle of the plain colour cell, which spans x 140 to 180; for row 2 the point
    // is (160, 42). The pixels are those left by the last pass.
    for (int row = 0; row < 40; ++row)
        cells.insert(dc.GetPixel(160, row * 17 + 8));
    // Asking for 30 and not 40 leaves room for rows that happen to share a colour.
    RequireInput(cells.size() >= 30, "the forty rows painted " + std::to_string(cells.size()) + " cell colours");
}
BENCHMARK(BM_PaintFortyRows)->Unit(benchmark::kMicrosecond);

void BM_TileFill(benchmark::State& state) {
    // Declared first, so the store outlives the parameters and the other locals of this benchmark.
    auto store = platform::testing::SettingsInATemporaryFolder();
    CColorSet set = MakePalette();
    CColorListBoxParam params("BenchTiles");
    params.m_textColumns = {COLUMN_MFG_CODE, COLUMN_COUNT};
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CLogFont lf("DejaVu Sans", 12);
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    for (auto _ : state) {
        CColorListBoxModel box;
        box.FillStoredOrder(set);
        size_t laid = 0;
        for (const CPaletteColor& row : box.Rows())
            laid += LayoutTileTexts(&dc, CRect(0, 0, 150, 20), row, params.m_textColumns).size();
        benchmark::DoNotOptimize(laid);
        // Checked within the loop because the box ends with the pass. A tile may lay out one text
        // or more, so the total has to be at least the number of colours.
        RequireInput(box.Rows().size() == kColors && laid >= kColors, "the tiles do not show every colour's texts");
    }
}
BENCHMARK(BM_TileFill)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
