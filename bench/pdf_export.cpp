// A real PDF document over libharu: a 200 x 300-bead loom on a 461-colour palette of which 60 are used, with the
// properties page, the design preview at 150 dpi and the bead colour list (target under 1 s), and the same with
// the colour map, one page for each of the 60 colours (target under 3 s for the whole document); its word chart on
// its own, bead by bead in two columns, where each row is one word wider than its column and broken in it
// (before its text flow slowed down: 217 ms); and a colour list table of 461 rows on its own (target under 0.3 s),
// and of 1,000 and 4,000 rows with the growth from the one to the other (target at most 4.5 times for 4 times the
// rows, and at most 1 s at 4,000); and the word chart with the colour list of a 16-ray star of 13 rings, without and
// with the squares' pictures (target under 2 s). Each case checks first that its design holds the beads and colours
// it is named for.
//   pdf_export [benchmark options]   the cases above
//   pdf_export peer [rounds]         the document of every section but the colour map beside reportlab drawing
//                                    the same document straight onto its pages: the same picture (taken from
//                                    ours), properties, colour list and word chart texts, the two in turn for each
//                                    round; medians and their ratio (target 0.4 or less); first of the loom above,
//                                    then of a busy 200 x 300 design, its 60 colours in runs of 1 to 4 beads; with
//                                    0 rounds only the peer's inputs are made and kept. Needs python3-reportlab and
//                                    poppler-utils.
//   pdf_export peer-map [rounds]     the same with the colour map's 60 pages: reportlab takes each of their 4-bit
//                                    pictures as 24-bit, over a second each.
//   pdf_export once [busy]           one export of the peer's document, of the loom or the busy design (for a
//                                    profiler).

#include "bench/Growth.h"
#include "design/DesignParams.h"
#include "design/Pattern.h"
#include "design/PdfData.h"
#include "foundation/FilesAndFolders.h"
#include "output/PdfExport.h"
#include "palette/ColorListData.h"
#include "platform/SettingsStore.h"
#include "platform/pdf/PdfLib.h"
#include "platform/testing/OwnSettingsStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kPaletteSize = 461;
constexpr int kUsed = 60;

// busy: the colours in runs of 1 to 4 beads along the rows (a fixed sequence), as a picture imported into a
// design gives them, instead of the diagonal stripes.
CPattern MakeDesign(int columns, int rows, int paletteSize = kPaletteSize, bool busy = false) {
    static const auto store = platform::testing::SettingsInATemporaryFolder();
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
    uint32_t seed = 12345;
    int runLeft = 0, runColour = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            CBeadCell bead((c + 0.5) / columns, (r + 0.5) / rows);
            CBeadSubCell s;
            if (busy && runLeft == 0) {
                seed = seed * 1103515245u + 12345u;
                runLeft = 1 + static_cast<int>((seed >> 16) % 4);
                runColour = static_cast<int>((seed >> 8) % kUsed);
            }
            --runLeft;
            s.m_colorIndex = busy ? runColour : (r * 7 + c) % kUsed;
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

// The sections of the loom's document.
enum Sections { kListed = 0, kWithMap = 1, kWordChartAlone = 2, kEvery = 3, kEveryButMap = 4 };

CPdfData SectionsData(const CPattern& design, int sections) {
    CPdfData data = design.m_pdfData;
    const bool listed = sections != kWordChartAlone;
    data.exportProperties = data.exportDesignImage = data.exportColorList = listed ? 1 : 0;
    data.exportColorMap = sections == kWithMap || sections == kEvery ? 1 : 0;
    data.exportWordChart = sections == kWordChartAlone || sections == kEvery || sections == kEveryButMap ? 1 : 0;
    return data;
}

bool ExportLoom(CPattern& design, int sections, const std::string& target, std::string& error) {
    CPdfData data = SectionsData(design, sections);
    std::vector<CPaletteColor> colors = UsedColors(design, kUsed);
    CPdfExport exportObject(&design, &data, &colors);
    if (!exportObject.Export(target)) {
        error = exportObject.GetErrorText();
        return false;
    }
    return true;
}

// Argument: the sections (Sections).
void Export(benchmark::State& state) {
    CPattern design = MakeDesign(200, 300);
    if (!IsLoom(design, 200, 300, kPaletteSize)) {
        state.SkipWithError("not the 200 x 300 loom");
        return;
    }
    const int sections = static_cast<int>(state.range(0));
    if (sections == kWordChartAlone && SectionsData(design, sections).wordChartStyle != 2) {
        state.SkipWithError("the word chart is not bead by bead");
        return;
    }
    for (auto _ : state) {
        std::string error;
        if (!ExportLoom(design, sections, Target(), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["target_ms"] = sections == kListed ? 1000 : sections == kWordChartAlone ? 217 : 3000;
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
            auto lib = platform::pdf::CreatePdfLib();
            platform::pdf::IPdfLib* writer = lib.get();
            CPdfExport exportObject(&design, &data, &colors, std::move(lib));
            written = writer->begin_document(Target(), "") != -1 &&
                      exportObject.WriteColorListTable(design.GetPart(0), data.colorListFont);
            if (written) {
                exportObject.CloseAllPages();
                writer->end_document("");
                written = writer->LastError() == nullptr;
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
    static const auto store = platform::testing::SettingsInATemporaryFolder();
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

BENCHMARK(Export)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(kListed)->Arg(kWithMap)->Arg(kWordChartAlone);
BENCHMARK(ColorListTable)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(kPaletteSize)->Arg(1000)->Arg(4000);
BENCHMARK(StarWordChart)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(3);

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// reportlab drawing the same document straight onto its pages, as a lean program would (no paragraph or table
// objects to lay out): the properties text, the picture fitted on a page of its own, the colour list's rows with
// their swatches and rules, the word chart's lines in two columns, and with maps > 0 that many map pages. Content
// streams compressed as ours are. Prints the milliseconds of the drawing and the write, the imports left out as
// our program's start is.
constexpr char kPeerScript[] = R"(import glob, os, sys, time
from reportlab.lib.pagesizes import A4
from reportlab.pdfgen import canvas

folder, target, maps = sys.argv[1], sys.argv[2], int(sys.argv[3])
start = time.perf_counter()
width, height = A4
margin, gap, leading = 36, 12, 11
column = (width - 2 * margin - gap) / 2
pdf = canvas.Canvas(target, pagesize=A4, pageCompression=1)

def lines_down(lines, columns):
    x_at = [margin] if columns == 1 else [margin, margin + column + gap]
    col, y = 0, height - margin
    pdf.setFont('Helvetica', 9)
    for line in lines:
        if y < margin:
            col += 1
            if col == len(x_at):
                pdf.showPage()
                pdf.setFont('Helvetica', 9)
                col = 0
            y = height - margin
        pdf.drawString(x_at[col], y, line)
        y -= leading
    pdf.showPage()

def picture_page(path, title):
    if title:
        pdf.setFont('Helvetica', 9)
        pdf.drawString(margin, height - margin, title)
    pdf.drawImage(path, margin, margin, width - 2 * margin, height - 2 * margin - 40, preserveAspectRatio=True)
    pdf.showPage()

texts = open(os.path.join(folder, 'listed.txt'), encoding='utf-8', errors='replace').read().split('\f')
lines_down([line for line in texts[0].splitlines() if line.strip()], 1)
pictures = sorted(glob.glob(os.path.join(folder, 'img-*.png')))
picture_page(pictures[0], '')
y = height - margin - 14
pdf.setFont('Helvetica', 9)
for x, text in ((margin + 44, 'Code'), (margin + 164, 'Symbol'), (margin + 224, 'Beads')):
    pdf.drawString(x, y + 3, text)
for line in open(os.path.join(folder, 'colours.tsv'), encoding='utf-8'):
    code, r, g, b, count, symbol = line.rstrip('\n').split('\t')
    y -= 14
    if y < margin:
        pdf.showPage()
        pdf.setFont('Helvetica', 9)
        y = height - margin - 14
    pdf.setFillColorRGB(int(r) / 255, int(g) / 255, int(b) / 255)
    pdf.rect(margin, y, 40, 14, stroke=1, fill=1)
    pdf.setFillColorRGB(0, 0, 0)
    pdf.rect(margin + 40, y, 240, 14, stroke=1, fill=0)
    pdf.drawString(margin + 44, y + 3, code)
    pdf.drawString(margin + 164, y + 3, symbol)
    pdf.drawString(margin + 224, y + 3, count)
pdf.showPage()
chart = [line.rstrip() for line in open(os.path.join(folder, 'chart.txt'), encoding='utf-8', errors='replace')]
lines_down([line for line in chart if line.strip()], 2)
for picture in pictures[len(pictures) - maps:] if maps > 0 else []:
    picture_page(picture, 'Colour map')
pdf.save()
print((time.perf_counter() - start) * 1000)
)";

// The whole document beside reportlab's, in turn, `rounds` times; with the colour map or without it; of the
// bench's loom or of the busy design.
int RunPeerOn(int rounds, bool withMap, bool busy) {
    CPattern design = MakeDesign(200, 300, kPaletteSize, busy);
    if (!IsLoom(design, 200, 300, kPaletteSize)) {
        std::fprintf(stderr, "not the 200 x 300 loom\n");
        return 1;
    }
    const int sections = withMap ? kEvery : kEveryButMap;
    const std::string folder = (std::filesystem::temp_directory_path() / "stitchora_pdf_peer").string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string ours = folder + "/ours.pdf", theirs = folder + "/theirs.pdf", answer = folder + "/ms.txt";
    // The peer's inputs, from our own document: its pictures, the properties page's text, the word chart's text
    // (exported alone) and the colours listed.
    std::string error;
    if (!ExportLoom(design, sections, ours, error) ||
        std::system(("pdfimages -png '" + ours + "' '" + folder + "/img'").c_str()) != 0 ||
        !ExportLoom(design, kListed, folder + "/listed.pdf", error) ||
        std::system(("pdftotext -layout '" + folder + "/listed.pdf' '" + folder + "/listed.txt'").c_str()) != 0 ||
        !ExportLoom(design, kWordChartAlone, folder + "/chart.pdf", error) ||
        std::system(("pdftotext '" + folder + "/chart.pdf' '" + folder + "/chart.txt'").c_str()) != 0) {
        std::fprintf(stderr, "the peer's inputs were not made: %s\n", error.c_str());
        return 1;
    }
    {
        std::ofstream list(folder + "/colours.tsv");
        for (const CPaletteColor& c : UsedColors(design, kUsed))
            list << c.m_mfgCode << '\t' << int(c.m_color.GetRed()) << '\t' << int(c.m_color.GetGreen()) << '\t'
                 << int(c.m_color.GetBlue()) << '\t' << c.m_count << '\t' << char(c.m_symbolCode) << '\n';
        std::ofstream(folder + "/peer.py") << kPeerScript;
    }
    if (rounds == 0) {
        std::printf("the peer's inputs and script are in %s\n", folder.c_str());
        return 0;
    }
    std::vector<double> ourTimes, peerTimes;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        if (!ExportLoom(design, sections, ours, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        ourTimes.push_back(MillisecondsSince(start));
        double peer = 0;
        const std::string command = "/usr/bin/python3 '" + folder + "/peer.py' '" + folder + "' '" + theirs + "' " +
                                    (withMap ? "60" : "0") + " > '" + answer + "'";
        if (std::system(command.c_str()) != 0 || !(std::ifstream(answer) >> peer) || peer <= 0) {
            std::fprintf(stderr, "reportlab (python3-reportlab) did not write the document\n");
            return 1;
        }
        peerTimes.push_back(peer);
        std::printf("round %d: ours %.0f ms, reportlab %.0f ms\n", round + 1, ourTimes.back(), peer);
    }
    const double ourMedian = Median(ourTimes), peerMedian = Median(peerTimes);
    std::printf("design PDF, %s, %s (%zu KB; reportlab's %zu KB): %.0f ms against reportlab's %.0f ms = %.2fx "
                "(target 0.4x or less: %s)\n",
                withMap ? "every section" : "every section but the colour map",
                busy ? "the busy design" : "the bench's loom",
                static_cast<size_t>(std::filesystem::file_size(ours) / 1024),
                static_cast<size_t>(std::filesystem::file_size(theirs) / 1024), ourMedian, peerMedian,
                ourMedian / peerMedian, ourMedian <= 0.4 * peerMedian ? "met" : "NOT met");
    std::filesystem::remove_all(folder);
    return 0;
}

int RunPeer(int rounds, bool withMap) {
    for (bool busy : {false, true})
        if (const int failed = RunPeerOn(rounds, withMap, busy); failed != 0)
            return failed;
    return 0;
}

// One export of the peer's document, for a profiler.
int ExportOnce(bool busy) {
    CPattern design = MakeDesign(200, 300, kPaletteSize, busy);
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    if (!ExportLoom(design, kEveryButMap, Target(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%.0f ms\n", MillisecondsSince(start));
    std::remove(Target().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "once")
        return ExportOnce(argc >= 3 && std::string(argv[2]) == "busy");
    if (argc >= 2 && (std::string(argv[1]) == "peer" || std::string(argv[1]) == "peer-map"))
        return RunPeer(argc >= 3 ? std::max(0, std::atoi(argv[2])) : 5, std::string(argv[1]) == "peer-map");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench_growth::Report(1000, 4000, 4.5, 1.0);
    return 0;
}
