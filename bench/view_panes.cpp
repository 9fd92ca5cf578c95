// The view's small windows: the navigation thumbnail of a 1000 x 1000 loom fitted into 250 x 250 (target
// 150 ms), the display-only colours' refresh of a 500 x 500 loom (150 ms), one magnifier picture (2 ms) and a
// bead finder's search through 10,000 rows (20 ms).

#include "LoomDesign.h"
#include "imaging/Image.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "view/DisplayOnlyColors.h"
#include "view/FindBead.h"
#include "view/Magnifier.h"
#include "view/PatternPreview.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The products wrap at a byte, so the colors are spread out yet the same on each run: color 7 gets
// 259 cut to 3, 637 cut to 125, and 91, under the name DB-1007.
CColorSet MakePalette(int colors) {
    CColorSet palette;
    for (int i = 0; i < colors; ++i)
        palette.AddColor(
            CPaletteColor(CRgbColor(static_cast<BYTE>(i * 37), static_cast<BYTE>(i * 91), static_cast<BYTE>(i * 13)),
                          "DB-" + std::to_string(1000 + i)));
    return palette;
}

// The design is built before the loop, so its cost stays out of the figure. The picture pointer
// starts empty in each pass, and freeing the picture is part of the timed body.
void Thumbnail(benchmark::State& state) {
    CPattern design = MakeLoomDesign(1000, MakePalette(60), false);
    design.m_beadEffect = 12;
    for (auto _ : state) {
        std::unique_ptr<CImage> image;
        if (!RenderPatternPreview(design, CRect(0, 0, 250, 250), 4, 0xA4A4A4, image))
            state.SkipWithError("no thumbnail");
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(Thumbnail)->Unit(benchmark::kMillisecond);

// One dialog works on one design for the whole run, so a pass starts from whatever the previous
// Refresh left, with the same arguments each time.
void DisplayOnlyRefresh(benchmark::State& state) {
    CPattern design = MakeLoomDesign(500, MakePalette(60));
    CDisplayOnlyColorsCore dialog(design);
    for (auto _ : state) {
        dialog.Refresh(0, {3, 17, 42}, 6, true);
        benchmark::DoNotOptimize(design.m_colorGroups.size());
    }
}
BENCHMARK(DisplayOnlyRefresh)->Unit(benchmark::kMillisecond);

void MagnifierDraw(benchmark::State& state) {
    const CMirrorSettings settings;
    // The side comes from the same settings that DrawMagnified gets, so the bitmap and the target
    // rectangle agree in size.
    const int side = GetMagnifiedSide(settings);
    CScreenGrab grab(33 * 33);
    for (size_t i = 0; i < grab.size(); ++i)
        grab[i] = RGB(i % 256, (i * 3) % 256, (i * 7) % 256);
    // A memory DC offers no useful drawing surface until a bitmap is selected into it, so this
    // must be done before the first pass.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, side, side);
    dc.SelectObject(&bitmap);
    COLORREF centre = 0;
    for (auto _ : state) {
        DrawMagnified(&dc, CRect(0, 0, side, side), settings, grab, 2, centre);
        benchmark::DoNotOptimize(centre);
    }
}
BENCHMARK(MagnifierDraw)->Unit(benchmark::kMicrosecond);

// Finder rows held in memory, with no list control behind them. Row i holds 100000 + i after its
// prefix, so only row 9999 holds 109999.
class Rows : public IFindBeadRows {
public:
    explicit Rows(int count) {
        for (int i = 0; i < count; ++i)
            m_texts.push_back("DB-" + std::to_string(100000 + i));
    }
    int GetRowCount() const override { return static_cast<int>(m_texts.size()); }
    int GetSelectedRow() const override { return m_selected; }
    void SelectShowFocus(int row) override { m_selected = row; }
    std::vector<int> GetShownColumns() const override { return {0}; }
    // The column is ignored because GetShownColumns offers column 0 alone. The row must lie
    // between 0 and GetRowCount() - 1, as the index is used unchecked.
    bool GetRowText(int row, int, CString& text) const override {
        text = m_texts[static_cast<size_t>(row)];
        return true;
    }
    int m_selected = 0;

private:
    std::vector<CString> m_texts;
};

void FinderSearch(benchmark::State& state) {
    Rows rows(10000);
    const CFindBeadOptions options;
    for (auto _ : state) {
        // Back to the first row, so that a selection made by one pass cannot become the starting
        // point of the next.
        rows.m_selected = 0;
        // The last row: every row is read, then all are counted.
        const CFindBeadResult result = RunBeadSearch(rows, ID_FIND_FIRST, "db-109999", options);
        benchmark::DoNotOptimize(result.count);
    }
}
BENCHMARK(FinderSearch)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
