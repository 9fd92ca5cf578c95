// Saving and opening a 1000 x 1000 loom design (1,000,000 beads) with a 461-colour palette as a design file:
// the whole save through the temporary file with the trailer, and the whole open with the trailer's check; beside
// them the raw cost of the same bytes (read from the page cache into a fresh buffer, and into a buffer read into
// before, which costs no new pages; written, flushed and renamed into place), and at the end the ratios: open
// within 5x of the read into a fresh buffer (its ratio to the read into a used buffer printed beside it), save
// within 2x of the raw write, and the peak memory of each beside the design's own size (within 10 % more).
// `design_files turns [rounds]` saves and writes the raw bytes in turn (written, flushed, renamed and the folder
// flushed, as a save does), which a loaded machine needs for a fair ratio (target 1.2x or less).

#include "LoomDesign.h"
#include "design/DesignFile.h"
#include "design/Pattern.h"
#include "foundation/ProgramNames.h"
#include "palette/SymbolSet.h"
#include "platform/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSide = 1000;
constexpr int kLargeSide = 2000;
constexpr int kColors = 461;

CPattern MakeDesign(int side) {
    CColorSet palette;
    for (int i = 0; i < kColors; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(i % 256, 255 - i % 256, i / 2), "M" + std::to_string(i)));
    CPattern d = MakeLoomDesign(side, palette);
    d.m_withoutOriginal = 1;
    return d;
}

std::map<int, CPattern>& Designs() {
    static std::map<int, CPattern> designs;
    return designs;
}

CPattern& Design(int side) {
    auto& designs = Designs();
    auto found = designs.find(side);
    if (found == designs.end()) {
        designs.clear(); // one big design in memory at a time
        found = designs.emplace(side, MakeDesign(side)).first;
    }
    return found->second;
}

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "design-files-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern;
    }();
    return folder;
}

std::string SavedPath(int side = kSide) {
    const std::string p = Folder() + "/big" + std::to_string(side) + DesignExtension;
    CDesignSaveResult result;
    if (!std::filesystem::exists(p) && !WriteDesignFile(Design(side), p, nullptr, result))
        std::abort();
    return p;
}

void Bytes(benchmark::State& state, const std::string& path, int side = kSide) {
    RequireInput(std::filesystem::file_size(path) >= static_cast<uintmax_t>(side) * side,
                 path + " holds less than a byte a bead");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
    state.SetItemsProcessed(state.iterations() * side * side);
}

void SaveDesignFile(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    CPattern& design = Design(side);
    const std::string path = Folder() + "/save" + DesignExtension;
    for (auto _ : state) {
        CDesignSaveResult result;
        if (!WriteDesignFile(design, path, nullptr, result))
            std::abort();
    }
    Bytes(state, path, side);
}

void OpenDesignFile(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const std::string path = SavedPath(side);
    const CSymbolSet symbols;
    for (auto _ : state) {
        CPattern design;
        CDesignLoadResult result;
        if (!LoadDesignFromFile(path, design, symbols, result) || design.GetBeadCount() != side * side ||
            design.GetPart(0).m_palette.GetColorCount() != kColors) {
            std::fprintf(stderr, "the design did not open whole\n");
            std::abort();
        }
        benchmark::DoNotOptimize(design.m_parts.data());
    }
    Bytes(state, path, side);
}

// The bytes of the saved design, read whole as a plain file into a buffer; argument 0: a fresh buffer each time
// (its pages are new to the process, as the open's are), 1: one buffer read into again and again.
void RawReadBytes(benchmark::State& state) {
    const std::string path = SavedPath();
    const size_t size = std::filesystem::file_size(path);
    const bool reused = state.range(0) != 0;
    std::vector<char> kept(reused ? size : 0);
    for (auto _ : state) {
        std::vector<char> fresh(reused ? 0 : size);
        std::vector<char>& bytes = reused ? kept : fresh;
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        size_t done = 0;
        while (fd >= 0 && done < size) {
            const ssize_t n = read(fd, bytes.data() + done, size - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        if (fd < 0 || done != size)
            std::abort();
        close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
    Bytes(state, path);
}

bool WriteRaw(const std::vector<char>& bytes, const std::string& path);

// The same bytes written to a temporary, flushed and renamed over the target, as a save puts them in place.
void RawWriteBytes(benchmark::State& state) {
    const std::string source = SavedPath();
    const size_t size = std::filesystem::file_size(source);
    std::vector<char> bytes(size);
    {
        const int fd = open(source.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || read(fd, bytes.data(), size) != static_cast<ssize_t>(size))
            std::abort();
        close(fd);
    }
    const std::string path = Folder() + "/raw.wvd";
    for (auto _ : state) {
        if (!WriteRaw(bytes, path))
            std::abort();
    }
    Bytes(state, path);
}

// Prints every run as usual and keeps the real time of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_times[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
                    run.GetAdjustedRealTime();
        }
    }

    void PrintRatios() const {
        const auto ratio = [this](const char* what, const char* design, const char* raw, double target) {
            const auto d = m_times.find(design), r = m_times.find(raw);
            if (d == m_times.end() || r == m_times.end() || r->second <= 0)
                return;
            const double x = d->second / r->second;
            std::printf("%s: %.1f ms against %.1f ms for the raw bytes = %.2fx (target %.0fx or less: %s)\n", what,
                        d->second, r->second, x, target, x <= target ? "met" : "NOT met");
        };
        const std::string small = "/" + std::to_string(kSide), large = "/" + std::to_string(kLargeSide);
        ratio("open", ("OpenDesignFile" + small).c_str(), "RawReadBytes/0", 5);
        const auto open = m_times.find("OpenDesignFile" + small), cached = m_times.find("RawReadBytes/1");
        if (open != m_times.end() && cached != m_times.end() && cached->second > 0)
            std::printf("open: %.1f ms against %.1f ms for the raw bytes read into a used buffer = %.1fx\n",
                        open->second, cached->second, open->second / cached->second);
        ratio("save", ("SaveDesignFile" + small).c_str(), "RawWriteBytes", 2);
        // Four times the beads should cost about four times as much.
        for (const char* what : {"SaveDesignFile", "OpenDesignFile"}) {
            const auto a = m_times.find(what + small), b = m_times.find(what + large);
            if (a != m_times.end() && b != m_times.end() && a->second > 0)
                std::printf("%s: 1,000,000 beads %.1f ms, 4,000,000 beads %.1f ms = %.2fx\n", what, a->second,
                            b->second, b->second / a->second);
        }
    }

private:
    std::map<std::string, double> m_times;
};

// A figure of this process's memory from /proc/self/status ("VmRSS", "VmHWM"), in bytes.
long long StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::atoll(line.c_str() + field.size() + 1) * 1024;
    }
    return -1;
}

// Starts the peak over from what is resident now.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// In a child process, so that no earlier work counts: the design's resident size, and the peak above the memory
// before the step, for a save of the design in memory and for an open of its file.
void PrintPeakMemory(int side) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        long long figures[4] = {};
        Designs().clear();
        malloc_trim(0);
        const long long before = StatusBytes("VmRSS");
        {
            CPattern design = MakeDesign(side);
            malloc_trim(0);
            figures[0] = StatusBytes("VmRSS") - before;
            const std::string path = Folder() + "/peak" + DesignExtension;
            ResetPeak();
            const long long start = StatusBytes("VmRSS");
            CDesignSaveResult saved;
            if (!WriteDesignFile(design, path, nullptr, saved))
                _exit(1);
            figures[1] = StatusBytes("VmHWM") - start;
            design = CPattern();
            malloc_trim(0);
            const long long empty = StatusBytes("VmRSS");
            ResetPeak();
            const CSymbolSet symbols;
            CDesignLoadResult loaded;
            if (!LoadDesignFromFile(path, design, symbols, loaded))
                _exit(1);
            figures[3] = StatusBytes("VmHWM") - empty;
            malloc_trim(0);
            figures[2] = StatusBytes("VmRSS") - empty;
            std::filesystem::remove(path);
        }
        const bool sent = write(pipeEnds[1], figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
        _exit(sent ? 0 : 1);
    }
    close(pipeEnds[1]);
    long long figures[4] = {};
    const bool got = child > 0 && read(pipeEnds[0], figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
    close(pipeEnds[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    if (!got || figures[0] <= 0 || figures[2] <= 0)
        return;
    const auto line = [](const char* what, long long design, long long peak) {
        const double x = static_cast<double>(peak) / static_cast<double>(design);
        std::printf("%s peak memory: %.1f MB above the start against %.1f MB of design = %.2fx (target 1.10x or "
                    "less: %s)\n",
                    what, peak / 1e6, design / 1e6, x, x <= 1.10 ? "met" : "NOT met");
    };
    // The save's peak is what it needs beside the design it writes.
    line("save", figures[0], figures[0] + figures[1]);
    line("open", figures[2], figures[3]);
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// The process's processor time in milliseconds, every thread and the kernel's work for it included.
double ProcessorMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The bytes written to a temporary, flushed, renamed over the target and the rename flushed with the folder: the
// floor of a save that keeps the old file on any failure.
bool WriteRaw(const std::vector<char>& bytes, const std::string& path) {
    const std::string temp = path + ".tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written = fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                         fsync(fd) == 0;
    if (!(fd >= 0 && close(fd) == 0 && written && rename(temp.c_str(), path.c_str()) == 0))
        return false;
    const int folder = open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = folder >= 0 && fsync(folder) == 0;
    return folder >= 0 && close(folder) == 0 && flushed;
}

// The first save of a process against the later ones: each run a new process makes the design, saves it twice and
// writes the saved bytes raw; the figures of the runs and their medians.
int FirstSaves(int runs) {
    std::vector<std::array<double, 3>> figures;
    for (int run = 0; run < runs; ++run) {
        int ends[2];
        if (pipe(ends) != 0)
            return 1;
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            std::array<double, 3> times{};
            CPattern design = MakeDesign(kSide);
            const std::string path = Folder() + "/first" + std::to_string(run) + DesignExtension;
            for (int k = 0; k < 2; ++k) {
                CDesignSaveResult result;
                const auto start = std::chrono::steady_clock::now();
                if (!WriteDesignFile(design, path, nullptr, result))
                    _exit(1);
                times[static_cast<size_t>(k)] = Milliseconds(start);
            }
            std::ifstream in(path, std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            RequireInput(bytes.size() >= static_cast<size_t>(kSide) * kSide, "the saved design is short");
            const auto start = std::chrono::steady_clock::now();
            if (!WriteRaw(bytes, path + ".raw"))
                _exit(1);
            times[2] = Milliseconds(start);
            std::filesystem::remove(path);
            std::filesystem::remove(path + ".raw");
            _exit(write(ends[1], times.data(), sizeof times) == static_cast<ssize_t>(sizeof times) ? 0 : 1);
        }
        close(ends[1]);
        std::array<double, 3> times{};
        const bool got = child > 0 && read(ends[0], times.data(), sizeof times) == static_cast<ssize_t>(sizeof times);
        close(ends[0]);
        if (child > 0)
            waitpid(child, nullptr, 0);
        if (!got)
            return 1;
        std::printf("run %d: first save %.1f ms, second save %.1f ms, raw write %.1f ms: %.2fx / %.2fx\n", run + 1,
                    times[0], times[1], times[2], times[0] / times[2], times[1] / times[2]);
        figures.push_back(times);
    }
    const auto median = [&](size_t k) {
        std::vector<double> v;
        for (const auto& f : figures)
            v.push_back(f[k]);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("median of %d processes: first save %.1f ms, second %.1f ms, raw write %.1f ms: %.2fx / %.2fx\n",
                runs, median(0), median(1), median(2), median(0) / median(2), median(1) / median(2));
    std::filesystem::remove_all(Folder());
    return 0;
}

// Saves of the design and raw writes of its bytes in turn, `rounds` of each after one of each unmeasured, in this
// one process: both replace a file of the same size beside them, so they meet the same disk and the same load.
int SavesBesideRaw(int rounds) {
    CPattern& design = Design(kSide);
    const std::string path = Folder() + "/turns" + DesignExtension, raw = Folder() + "/turns.raw";
    CDesignSaveResult result;
    if (!WriteDesignFile(design, path, nullptr, result))
        return 1;
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RequireInput(bytes.size() >= static_cast<size_t>(kSide) * kSide, "the saved design is short");
    if (!WriteRaw(bytes, raw))
        return 1;
    std::vector<double> saves, writes, saveWork, writeWork;
    const auto save = [&] {
        const auto start = std::chrono::steady_clock::now();
        const double work = ProcessorMilliseconds();
        const bool saved = WriteDesignFile(design, path, nullptr, result);
        saves.push_back(Milliseconds(start));
        saveWork.push_back(ProcessorMilliseconds() - work);
        return saved;
    };
    const auto write = [&] {
        const auto start = std::chrono::steady_clock::now();
        const double work = ProcessorMilliseconds();
        const bool written = WriteRaw(bytes, raw);
        writes.push_back(Milliseconds(start));
        writeWork.push_back(ProcessorMilliseconds() - work);
        return written;
    };
    // Each goes first in every other round: neither always meets what the other left the disk to do.
    for (int round = 0; round < rounds; ++round) {
        if (!(round % 2 == 0 ? save() && write() : write() && save()))
            return 1;
        std::printf("round %d: save %.1f ms, raw write %.1f ms\n", round + 1, saves.back(), writes.back());
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double saveMs = median(saves), writeMs = median(writes);
    std::printf("save of %zu bytes: median %.1f ms against %.1f ms for their write, flush, rename and the folder's "
                "flush = %.2fx (target 1.2x or less: %s)\n",
                bytes.size(), saveMs, writeMs, saveMs / writeMs, saveMs <= 1.2 * writeMs ? "met" : "NOT met");
    std::printf("processor time: median %.1f ms a save against %.1f ms a write of the bytes\n", median(saveWork),
                median(writeWork));
    std::filesystem::remove_all(Folder());
    return 0;
}

} // namespace

BENCHMARK(SaveDesignFile)->Arg(kSide)->Arg(kLargeSide)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawWriteBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenDesignFile)->Arg(kSide)->Arg(kLargeSide)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawReadBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // design_files first-saves [runs]: only the first save of each of several processes.
    if (argc >= 2 && std::string(argv[1]) == "first-saves")
        return FirstSaves(argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    // design_files turns [rounds]: saves and raw writes of the same bytes in turn.
    if (argc >= 2 && std::string(argv[1]) == "turns")
        return SavesBesideRaw(argc >= 3 ? std::max(1, std::atoi(argv[2])) : 9);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    PrintPeakMemory(kSide);
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
