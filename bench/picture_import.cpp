// The picture import at its largest, on a photo-like picture (smooth gradients with noise: about a million
// distinct colours at 1600 x 1600): the whole import as the dialog runs it (sampling, the marked beads reduced to
// 40 colours of a 461-colour palette and written back) on square looms of 800, 1600 and 3200 beads a side, with
// the peak memory it adds; its two stages on their own at 1600; and one slider release of the colour adjustment
// on a 1000 x 1000 loom (the working copy, the transform and a 300 x 300 "after" picture at factor 4); and the
// whole import of a picture of noise at 1600 (about 2.37 million colours, nearly one a pixel).
// Targets on one core: the whole import at 1600 within 1 s, growing linearly with the beads, and adding at most
// twice the design's size in memory, the session's copy of the beads for Cancel counted as the dialog makes it
// (added_MB against added_target_MB); sampling 0.5 s, reduction 1 s, the slider release 250 ms. Each whole import
// prints its figures beside their targets (time_ms and target_ms; peak_MB, the picture, the design and what the
// import added, and peak_target_MB) and a
// fingerprint of the design it gave, so that two builds can be seen to give the same beads.

#include "LoomDesign.h"
#include "controls/ColorFilterData.h"
#include "design/DesignFile.h"
#include "design/PictureImport.h"
#include "imaging/Image.h"
#include "picture_import/AdjustSession.h"
#include "picture_import/PictureImportSession.h"
#include "picture_import/tests/PhotoPicture.h"
#include "view/DesignPictureRender.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <sys/resource.h>

namespace {

CColorSet Palette(int colours) {
    CColorSet p;
    for (int i = 0; i < colours; ++i)
        p.AddColor(CPaletteColor(CRgbColor((i * 37) % 256, (i * 91) % 256, (i * 13) % 256), std::to_string(i)));
    return p;
}

std::unique_ptr<CImage> Picture(int side, bool noise = false) {
    return noise ? import_photo::NoisePicture(side, side, 12345) : import_photo::PhotoLikePicture(side, side, 12345);
}

size_t DistinctColours(const CImage& picture) {
    std::unordered_set<COLORREF> seen;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) {
            COLORREF c = 0;
            picture.GetPixelColor(x, y, c);
            seen.insert(c);
        }
    return seen.size();
}

// The resident memory now and at its peak since the last reset, in MB (Linux).
double StatusMB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::string(field).size())) / 1024;
    return 0;
}
// Freed memory the allocator still holds goes back first: what the import reuses of it would not show.
void ResetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The picture has the colours its case is named for: a photo-like one about one for every two pixels, noise nearly
// one for each.
bool HasItsColours(const CImage& picture, bool noise) {
    const double pixels = static_cast<double>(picture.GetWidth()) * picture.GetHeight();
    const double share = static_cast<double>(DistinctColours(picture)) / pixels;
    return noise ? share > 0.9 : share > 0.3 && share < 0.9;
}

// The whole import as the dialog's Import runs it, into a loom of side x side beads from a picture of the same
// size; memory counters: what the import adds at its peak beside the picture and the design. Second argument: 1
// for the picture of noise.
void WholeImport(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool noise = state.range(1) != 0;
    const std::unique_ptr<CImage> picture = Picture(side, noise);
    if (!HasItsColours(*picture, noise)) {
        state.SkipWithError("the picture does not have the colours it is named for");
        return;
    }
    const CPattern loom = MakeLoomDesign(side, Palette(461));
    // The sizes of the picture's pixels and of the design's bead records.
    const double pictureMB = static_cast<double>(picture->GetRowBytes()) * side / (1 << 20);
    const double designMB = static_cast<double>(sizeof(CBeadCell)) * side * side / (1 << 20);
    CColorFilterData filter;
    filter.m_on = false;
    CPictureImportSession::Request request;
    request.picture = picture.get();
    request.designRect = CRect(0, 0, side, side);
    request.pictureRect = CRect(0, 0, side, side);
    request.colorCountText = "40";
    double added = 0;
    double fastest = 1e300;
    uint64_t fingerprint = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CPattern> design = std::make_unique<CPattern>(loom);
        ResetPeak();
        const double start = StatusMB("VmRSS:");
        // The session as the dialog opens it, with its copy of the beads for Cancel: what a user's process pays.
        std::unique_ptr<CPictureImportSession> session = std::make_unique<CPictureImportSession>(design.get());
        const auto begun = std::chrono::steady_clock::now();
        state.ResumeTiming();
        CString status;
        if (session->Import(request, filter, nullptr, status) != CPictureImportSession::Result::Imported)
            state.SkipWithError("not imported");
        state.PauseTiming();
        fastest = std::min(fastest,
                           std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
        added = std::max(added, StatusMB("VmHWM:") - start);
        fingerprint = import_photo::BeadFingerprint(*design);
        session.reset();
        design.reset();
        state.ResumeTiming();
    }
    state.counters["colours"] = static_cast<double>(DistinctColours(*picture));
    state.counters["time_ms"] = fastest;
    state.counters["target_ms"] = side == 1600 ? 1000 : 1000.0 * side * side / (1600.0 * 1600.0);
    state.counters["picture_MB"] = pictureMB;
    state.counters["design_MB"] = designMB;
    state.counters["added_MB"] = added;
    state.counters["peak_MB"] = pictureMB + designMB + added;
    state.counters["peak_target_MB"] = 2 * pictureMB + designMB;
    state.counters["added_target_MB"] = 2 * designMB;
    state.SetLabel("fingerprint " + std::to_string(fingerprint));
}
BENCHMARK(WholeImport)->Args({800, 0})->Args({1600, 0})->Args({1600, 1})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeImport)->Args({3200, 0})->Iterations(1)->Unit(benchmark::kMillisecond);

void SampleLoom1600(benchmark::State& state) {
    const CPattern loom = MakeLoomDesign(1600, Palette(461));
    const std::unique_ptr<CImage> picture = Picture(1600);
    if (!HasItsColours(*picture, false) || loom.GetPart(0).GetBeadCount() != 1600 * 1600) {
        state.SkipWithError("not the photo-like picture and its loom");
        return;
    }
    CColorFilterData filter;
    filter.m_on = false;
    const CPictureImportRequest request(CPictureSampleParams(picture.get()), CRect(0, 0, 1600, 1600),
                                        CRect(0, 0, 1600, 1600));
    for (auto _ : state) {
        state.PauseTiming();
        CPattern design = loom;
        state.ResumeTiming();
        design.SampleBeadsFromPicture(request, filter, nullptr);
        benchmark::DoNotOptimize(design);
    }
}
BENCHMARK(SampleLoom1600)->Unit(benchmark::kMillisecond);

void ReduceLoom1600To40(benchmark::State& state) {
    CPattern loom = MakeLoomDesign(1600, Palette(461));
    const std::unique_ptr<CImage> picture = Picture(1600);
    if (!HasItsColours(*picture, false) || loom.GetPart(0).GetBeadCount() != 1600 * 1600) {
        state.SkipWithError("not the photo-like picture and its loom");
        return;
    }
    CColorFilterData filter;
    filter.m_on = false;
    loom.SampleBeadsFromPicture(
        CPictureImportRequest(CPictureSampleParams(picture.get()), CRect(0, 0, 1600, 1600), CRect(0, 0, 1600, 1600)),
        filter, nullptr);
    const std::vector<CPaletteColor>& colours = loom.GetPart(0).m_palette.m_colors;
    for (auto _ : state) {
        state.PauseTiming();
        CBeadCells beads = loom.GetPart(0).m_beads;
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReduceImportMarkedBeadColors(beads, colours, 0, 40, 1, CString(), 0));
    }
}
BENCHMARK(ReduceLoom1600To40)->Unit(benchmark::kMillisecond);

void AdjustSliderRelease1000(benchmark::State& state) {
    const CPattern loom = MakeLoomDesign(1000, Palette(461));
    if (loom.GetPart(0).GetBeadCount() != 1000 * 1000) {
        state.SkipWithError("not the 1000 x 1000 loom");
        return;
    }
    CAdjustSession session(loom);
    session.SetAfterChanged([&session] {
        benchmark::DoNotOptimize(RenderDesignImage(nullptr, session.GetWorkingCopy(), CSize(300, 300)));
    });
    session.Activate(0);
    int position = 60;
    for (auto _ : state) {
        session.SetPosition(0, 0, position);
        session.Release(0, 0);
        position = position == 60 ? 40 : 60;
    }
}
BENCHMARK(AdjustSliderRelease1000)->Unit(benchmark::kMillisecond);

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// `picture_import first [runs]`: the first import of a new process, as a user meets it once a session, at 1600
// (photo-like and noise) and 3200 (photo-like): each run a new process makes the picture and the loom, opens the
// session as the dialog does (its copy of the beads for Cancel) and times the import; prints each run, the
// medians against the targets, and the session's opening beside them. `picture_import first-one side noise [path]`
// is one such run; with a path it also saves the imported design and the design after Cancel beside it.
int FirstImport(int side, bool noise, const char* savePath) {
    const std::unique_ptr<CImage> picture = Picture(side, noise);
    const CPattern loom = MakeLoomDesign(side, Palette(461));
    if (loom.GetPart(0).GetBeadCount() != side * side)
        return 1;
    std::unique_ptr<CPattern> design = std::make_unique<CPattern>(loom);
    CColorFilterData filter;
    filter.m_on = false;
    CPictureImportSession::Request request;
    request.picture = picture.get();
    request.designRect = CRect(0, 0, side, side);
    request.pictureRect = CRect(0, 0, side, side);
    request.colorCountText = "40";
    const auto opened = std::chrono::steady_clock::now();
    const long faultsBefore = MinorFaults();
    CPictureImportSession session(design.get());
    const auto begun = std::chrono::steady_clock::now();
    const long faultsOpened = MinorFaults();
    CString status;
    if (session.Import(request, filter, nullptr, status) != CPictureImportSession::Result::Imported)
        return 1;
    const auto done = std::chrono::steady_clock::now();
    const long faultsDone = MinorFaults();
    const uint64_t fingerprint = import_photo::BeadFingerprint(*design);
    // The same import once more in this process, on a fresh copy of the loom and a new session: a later import.
    std::unique_ptr<CPattern> again = std::make_unique<CPattern>(loom);
    std::unique_ptr<CPictureImportSession> second = std::make_unique<CPictureImportSession>(again.get());
    const auto secondBegun = std::chrono::steady_clock::now();
    if (second->Import(request, filter, nullptr, status) != CPictureImportSession::Result::Imported)
        return 1;
    const auto secondDone = std::chrono::steady_clock::now();
    // With a path: the imported design, and the design after Cancel, as design files, to compare builds by.
    if (savePath != nullptr) {
        CDesignSaveResult saved;
        if (!WriteDesignFile(*design, CString(savePath) + "-imported", picture.get(), saved) || !session.Cancel() ||
            !WriteDesignFile(*design, CString(savePath) + "-cancelled", picture.get(), saved))
            return 1;
    }
    const auto ms = [](auto from, auto to) { return std::chrono::duration<double, std::milli>(to - from).count(); };
    std::printf("%.1f %.1f %.1f %ld %ld %llu\n", ms(begun, done), ms(opened, begun), ms(secondBegun, secondDone),
                faultsOpened - faultsBefore, faultsDone - faultsOpened,
                static_cast<unsigned long long>(fingerprint));
    return 0;
}

int FirstImports(const char* self, int runs) {
    struct Case {
        int side;
        bool noise;
    };
    bool all = true;
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    for (const Case c : {Case{1600, false}, Case{1600, true}, Case{3200, false}}) {
        std::vector<double> imports, opens, laters;
        unsigned long long fingerprint = 0;
        for (int run = 0; run < runs; ++run) {
            const std::string command = std::string("'") + self + "' first-one " + std::to_string(c.side) + " " +
                                        (c.noise ? "1" : "0");
            FILE* child = popen(command.c_str(), "r");
            double import = -1, open = -1, later = -1;
            long openFaults = 0, importFaults = 0;
            if (child == nullptr ||
                std::fscanf(child, "%lf %lf %lf %ld %ld %llu", &import, &open, &later, &openFaults, &importFaults,
                            &fingerprint) != 6 ||
                pclose(child) != 0) {
                std::fprintf(stderr, "the import of %d² did not run\n", c.side);
                return 1;
            }
            imports.push_back(import);
            opens.push_back(open);
            laters.push_back(later);
            std::printf("%d² %s, run %d: first import %.0f ms, %ld page faults (session opened in %.0f ms, %ld "
                        "faults); a second import in the process %.0f ms\n",
                        c.side, c.noise ? "noise" : "photo-like", run + 1, import, importFaults, open, openFaults,
                        later);
        }
        const double target = 1000.0 * c.side * c.side / (1600.0 * 1600.0);
        const int over = static_cast<int>(std::count_if(imports.begin(), imports.end(), [&](double t) { return t > target; }));
        all = all && over == 0;
        std::printf("%d² %s, first import of a process: median %.0f ms (%.0f-%.0f), %d of %d over the target of "
                    "%.0f ms; session opened in %.0f ms; a second import %.0f ms; fingerprint %llu\n",
                    c.side, c.noise ? "noise" : "photo-like", median(imports),
                    *std::min_element(imports.begin(), imports.end()), *std::max_element(imports.begin(), imports.end()),
                    over, runs, target, median(opens), median(laters), fingerprint);
    }
    return all ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc >= 2 ? argv[1] : "";
    if (mode == "first-one" && argc >= 4)
        return FirstImport(std::atoi(argv[2]), std::atoi(argv[3]) != 0, argc >= 5 ? argv[4] : nullptr);
    if (mode == "first")
        return FirstImports(argv[0], argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
