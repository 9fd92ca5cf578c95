// The editor's work on a large palette: a 5000-colour palette file opened into the view's palette and listed,
// the list sorted by hue, and one undo step (the palette written as the pending snapshot and committed).

#include "palette_editor/CommonUndo.h"
#include "palette_editor/PaletteWork.h"
#include "platform/Files.h"

#include "InputCheck.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

constexpr int kColors = 5000;

// Stands in for the editor's window: a request for a save path gets false at once and the string
// is left untouched, so no run waits for a user.
class CHost : public tintarium::IPaletteViewHost {
public:
    bool AskSavePath(UINT, CString&) override { return false; }
};

// The folder is made on the first call and its path kept for later ones; create_directories
// accepts a folder left by an earlier run.
std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / "palette_editor_bench";
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

// The first call builds and saves the palette file, and later calls only return its path. The
// fixed seed gives the same colours in each run, so timings stay comparable.
CString PalettePath() {
    static const CString path = [] {
        tintarium::CColorSet palette;
        std::mt19937 random(5000);
        for (int i = 0; i < kColors; ++i) {
            // One 32-bit draw supplies three channels, lowest byte first, and its top byte is
            // dropped: 0x11223344 gives 0x44, 0x33, 0x22.
            const uint32_t bits = random();
            CPaletteColor c = tintarium::MakeNewColor(CRgbColor(bits & 255, (bits >> 8) & 255, (bits >> 16) & 255),
                                                      "C" + std::to_string(i), i + 1);
            c.m_nick = "colour number " + std::to_string(i);
            c.m_paletteName = "large";
            palette.AddColor(c);
        }
        const CString p = platform::FromOsPath((Folder() / "large.bpl").string());
        palette.SaveFile(p);
        return p;
    }();
    return path;
}

void OpenAndList(benchmark::State& state) {
    // Fetched before the loop, so that writing the file on first use is not timed.
    const CString path = PalettePath();
    CHost host;
    for (auto _ : state) {
        // A new object for each iteration makes every opening start from an empty state; its
        // construction and destruction count in the time.
        tintarium::CPaletteWork work(host);
        work.GetList().RebuildColumns(800);
        benchmark::DoNotOptimize(work.OpenPaletteFile(path));
        // The texts the list shows for every row and column.
        size_t length = 0;
        for (int item = 0; item < work.GetList().GetItemCount(); ++item)
            for (int column = 0; column < static_cast<int>(work.GetList().GetColumns().size()); ++column)
                length += work.GetList().FormatColorCell(*work.GetList().GetItemEntry(item), column).size();
        // Using the summed length keeps the compiler from dropping the formatting loop.
        benchmark::DoNotOptimize(length);
        RequireInput(work.GetList().GetItemCount() == kColors && work.GetPalette().GetColorCount() == kColors,
                     "the palette file did not open with every colour listed");
    }
}
BENCHMARK(OpenAndList)->Unit(benchmark::kMillisecond);

void SortByHue(benchmark::State& state) {
    CHost host;
    tintarium::CPaletteWork work(host);
    work.OpenPaletteFile(PalettePath());
    // The hue column must stay at index 1, the index the timed loop clicks.
    work.GetList().SetColumns({{tintarium::COLUMN_MFG}, {tintarium::COLUMN_HUE}});
    work.GetList().RebuildColumns(800);
    RequireInput(work.GetList().GetItemCount() == kColors, "the list does not show every colour");
    // The list is kept between iterations, so each click after the first starts from the order the
    // previous one left.
    for (auto _ : state)
        work.GetList().OnColumnClick(1);
}
BENCHMARK(SortByHue)->Unit(benchmark::kMillisecond);

void UndoStep(benchmark::State& state) {
    CHost host;
    tintarium::CPaletteWork work(host);
    work.OpenPaletteFile(PalettePath());
    work.GetPalette().SetNameText(PalettePath());
    RequireInput(work.GetPalette().GetColorCount() == kColors, "the open palette does not hold every colour");
    // The undo folder the editor uses, below a data folder of the bench's own.
    setenv("XDG_DATA_HOME", Folder().c_str(), 1);
    // Created after the variable is set, so that any lookup of the data folder by this object
    // already finds the bench's own.
    tintarium::CCommonUndo undo;
    for (auto _ : state) {
        // Nothing edits the palette between steps, so each iteration snapshots the same 5000
        // colours.
        undo.BeginStep(work);
        undo.CommitStep(true);
    }
}
BENCHMARK(UndoStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
