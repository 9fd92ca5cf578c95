// The editor's PDF of a 1,000- and a 4,000-colour palette listed in 6 columns, with the growth from the one to the
// other (target at most 4.5 times for 4 times the rows, and at most 1 s at 4,000), and one sample of the screen
// capture: the magnifier drawn from a 33 x 33 block with its average, and the nearest of 1000 palette colours.
// (The screen grab itself needs a display and is left out here.)
//   palette_export first [rounds]   the first export of a new process, as a user meets it once a session, at 1,000,
//                                   4,000 and 8,000 colours, beside a lean cairo program drawing the same table
//                                   (the same cell texts, swatches, row shading, rules, page heads and feet) in a
//                                   new process of its own; the two in turn, medians and their ratio (target 1.2x);
//                                   beside them, reported only, ours with the C library's heap on huge pages.
//                                   Both processes have the font system started before they are timed, as the
//                                   editor has it once its window has drawn its list.

#include "bench/Growth.h"
#include "palette_editor/CaptureRules.h"
#include "palette_editor/ColorListModel.h"
#include "palette_editor/ColorSet.h"
#include "palette_editor/PdfGen.h"
#include "platform/dc/DC.h"
#include "platform/dc/Text.h"

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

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

// The editor's list of the palette in six columns; false unless it shows every colour once, a row each.
bool FillList(tintarium::CColorListModel& list, const tintarium::CColorSet& palette, int colors) {
    using namespace tintarium;
    list.SetColumns({{COLUMN_MFG, kSharedWidth},
                     {COLUMN_INDEX, kSharedWidth},
                     {COLUMN_DESCRIPTION, kSharedWidth},
                     {COLUMN_RED, kSharedWidth},
                     {COLUMN_GREEN, kSharedWidth},
                     {COLUMN_BLUE, kSharedWidth}});
    list.RebuildColumns(600);
    list.SetColorSet(palette, false);
    std::set<CString> codes;
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (const CPaletteColor* c = list.GetItemEntry(i))
            codes.insert(c->m_mfgCode);
    return palette.GetColorCount() == colors && list.GetItemCount() == colors &&
           static_cast<int>(codes.size()) == colors;
}

// Argument: the palette's colours.
void BM_PalettePdf(benchmark::State& state) {
    using namespace tintarium;
    const int colors = static_cast<int>(state.range(0));
    const tintarium::CColorSet palette = MakePalette(colors);
    CColorListModel list("BenchList");
    if (!FillList(list, palette, colors)) {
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

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The process's processor time so far, user and system, in milliseconds.
double ProcessorMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// What a child prints: the export's wall and processor milliseconds.
struct Times {
    double wall = -1, cpu = -1;
};

std::filesystem::path FirstTarget(const char* who) {
    return std::filesystem::temp_directory_path() / ("palette_first_" + std::string(who) + "_" +
                                                     std::to_string(getpid()) + ".pdf");
}

// The font system and fontconfig started as a program's window starts them when it first draws a text: the editor's
// list has done so long before a user exports.
void StartFonts() {
    platform::FontFileFor("Arial");
}

// In a new process: our export of the list of `colors`; prints its wall and processor milliseconds, or nothing on a
// failure.
int OurFirstExport(int colors) {
    const tintarium::CColorSet palette = MakePalette(colors);
    tintarium::CColorListModel list("BenchList");
    if (!FillList(list, palette, colors))
        return 1;
    const tintarium::CPaletteExportData layout;
    StartFonts();
    const auto path = FirstTarget("ours");
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessorMilliseconds();
    tintarium::CPdfGen gen(list, layout, "bench");
    gen.m_progress = nullptr;
    const bool written = gen.Export(path.string());
    const double ms = MillisecondsSince(start), cpu = ProcessorMilliseconds() - cpuStart;
    const bool whole = written && std::filesystem::file_size(path) >= static_cast<uintmax_t>(colors) * 60;
    std::filesystem::remove(path);
    if (!whole)
        return 1;
    std::printf("%.3f %.3f\n", ms, cpu);
    return 0;
}

// In a new process: cairo drawing the same table as a lean program would: A4 pages, a title and a head row on
// each, the rows shaded every other one, a swatch and six cells of text each with their rules, and each page's
// foot with its number; prints its wall and processor milliseconds.
int CairoFirstExport(int colors) {
    const tintarium::CColorSet palette = MakePalette(colors);
    tintarium::CColorListModel list("BenchList");
    if (!FillList(list, palette, colors))
        return 1;
    StartFonts();
    const auto path = FirstTarget("cairo");
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessorMilliseconds();
    constexpr double kWidth = 595.28, kHeight = 841.89, kMargin = 36, kRow = 14, kFont = 9;
    const int perPage = static_cast<int>((kHeight - 2 * kMargin - 40) / kRow) - 1;
    const int pages = (colors + perPage - 1) / perPage;
    const double cell = (kWidth - 2 * kMargin) / 7;
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFont);
    cairo_set_line_width(cr, 0.5);
    const auto text = [cr](double x, double y, const std::string& t) {
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, t.c_str());
    };
    for (int page = 0; page < pages; ++page) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        text(kMargin, kMargin + 10, "bench");
        double y = kMargin + 20;
        const auto columns = list.GetColumns();
        text(kMargin + 2, y + 10, "Colour");
        for (size_t k = 0; k < columns.size(); ++k)
            text(kMargin + cell * static_cast<double>(k + 1) + 2, y + 10,
                 tintarium::CColorListModel::GetColumnTitle(columns[k].id));
        for (int r = page * perPage; r < std::min(colors, (page + 1) * perPage); ++r) {
            y += kRow;
            const CPaletteColor* color = list.GetItemEntry(r);
            if (color == nullptr)
                return 1;
            if (r % 2 == 1) {
                cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
                cairo_rectangle(cr, kMargin, y, kWidth - 2 * kMargin, kRow);
                cairo_fill(cr);
            }
            const COLORREF c = color->GetColorRef();
            cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
            cairo_rectangle(cr, kMargin + 2, y + 2, cell - 4, kRow - 4);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            for (size_t k = 0; k < columns.size(); ++k) {
                text(kMargin + cell * static_cast<double>(k + 1) + 2, y + 10,
                     list.FormatColorCell(*color, static_cast<int>(k)));
                cairo_rectangle(cr, kMargin + cell * static_cast<double>(k + 1), y, cell, kRow);
            }
            cairo_rectangle(cr, kMargin, y, cell, kRow);
            cairo_stroke(cr);
        }
        text(kMargin, kHeight - kMargin, "Tintarium, page " + std::to_string(page + 1) + " of " + std::to_string(pages));
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    const double ms = MillisecondsSince(start), cpu = ProcessorMilliseconds() - cpuStart;
    const bool whole = ok && std::filesystem::file_size(path) >= static_cast<uintmax_t>(colors) * 60;
    std::filesystem::remove(path);
    if (!whole)
        return 1;
    std::printf("%.3f %.3f\n", ms, cpu);
    return 0;
}

// This program again in a new process with `args` (and `environment`, NAME=value words); the times it printed,
// negative on a failure.
Times InNewProcess(const std::string& args, const std::string& environment = "") {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return {};
    self[n] = '\0';
    FILE* child = popen((environment + " '" + std::string(self) + "' " + args).c_str(), "r");
    if (child == nullptr)
        return {};
    Times times;
    if (std::fscanf(child, "%lf %lf", &times.wall, &times.cpu) != 2)
        times = Times{};
    return pclose(child) == 0 ? times : Times{};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int FirstExports(int rounds) {
    bool all = true;
    for (const int colors : {1000, 4000, 8000}) {
        std::vector<double> ours, cairo, hugeHeap, oursCpu, cairoCpu;
        for (int round = 0; round < rounds; ++round) {
            // Each goes first in every other round.
            const std::string n = std::to_string(colors);
            for (int k = 0; k < 2; ++k) {
                const bool oursNow = (round + k) % 2 == 0;
                const Times t = InNewProcess((oursNow ? "first-ours " : "first-cairo ") + n);
                if (t.wall < 0) {
                    std::fprintf(stderr, "the %s export of %d colours failed\n", oursNow ? "our" : "cairo", colors);
                    return 1;
                }
                (oursNow ? ours : cairo).push_back(t.wall);
                (oursNow ? oursCpu : cairoCpu).push_back(t.cpu);
            }
            // Reported only: ours with the C library's heap grown 64 MB at a time on huge pages, which tells how
            // much of the first export is the first touch of its memory.
            hugeHeap.push_back(InNewProcess(
                "first-ours " + n, "GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864").wall);
            std::printf("%d colours, round %d: ours %.0f ms (processor %.0f ms), cairo %.0f ms (processor %.0f ms); "
                        "ours with the heap on huge pages %.0f ms\n",
                        colors, round + 1, ours.back(), oursCpu.back(), cairo.back(), cairoCpu.back(),
                        hugeHeap.back());
        }
        const double a = Median(ours), b = Median(cairo);
        all = all && a <= 1.2 * b;
        const double ac = Median(oursCpu), bc = Median(cairoCpu);
        std::printf("palette PDF of %d colours, first export of a process: %.0f ms against cairo's %.0f ms = %.2fx "
                    "(target 1.2x or less: %s); processor time %.0f ms against %.0f ms = %.2fx; with the heap on "
                    "huge pages %.0f ms = %.2fx\n",
                    colors, a, b, a / b, a <= 1.2 * b ? "met" : "NOT met", ac, bc, ac / bc, Median(hugeHeap),
                    Median(hugeHeap) / b);
    }
    return all ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc >= 2 ? argv[1] : "";
    if (mode == "first")
        return FirstExports(argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    if ((mode == "first-ours" || mode == "first-cairo") && argc >= 3)
        return mode == "first-ours" ? OurFirstExport(std::atoi(argv[2])) : CairoFirstExport(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench_growth::Report(1000, 4000, 4.5, 1.0);
    return 0;
}
