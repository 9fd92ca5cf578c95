// Saving and opening a 1000 x 1000 loom design (1,000,000 beads) with a 461-colour palette as a design file:
// the whole save through the temporary file with the trailer, and the whole open with the trailer's check; beside
// them the raw cost of the same bytes (read from the page cache; written, flushed and renamed into place), and at
// the end the ratios: open within 5x and save within 2x of the raw cost.

#include "LoomDesign.h"
#include "design/DesignFile.h"
#include "design/Pattern.h"
#include "foundation/ProgramNames.h"
#include "palette/SymbolSet.h"
#include "platform/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSide = 1000;
constexpr int kBeads = kSide * kSide;
constexpr int kColors = 461;

CPattern& Design() {
    static CPattern design = [] {
        CColorSet palette;
        for (int i = 0; i < kColors; ++i)
            palette.AddColor(CPaletteColor(CRgbColor(i % 256, 255 - i % 256, i / 2), "M" + std::to_string(i)));
        CPattern d = MakeLoomDesign(kSide, palette);
        d.m_withoutOriginal = 1;
        return d;
    }();
    return design;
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

const std::string& SavedPath() {
    static const std::string path = [] {
        const std::string p = Folder() + "/big" + DesignExtension;
        CDesignSaveResult result;
        if (!WriteDesignFile(Design(), p, nullptr, result))
            std::abort();
        return p;
    }();
    return path;
}

void Bytes(benchmark::State& state, const std::string& path) {
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
    state.SetItemsProcessed(state.iterations() * kBeads);
}

void SaveDesignFile(benchmark::State& state) {
    CPattern& design = Design();
    const std::string path = Folder() + "/save" + DesignExtension;
    for (auto _ : state) {
        CDesignSaveResult result;
        if (!WriteDesignFile(design, path, nullptr, result))
            std::abort();
    }
    Bytes(state, path);
}

void OpenDesignFile(benchmark::State& state) {
    const std::string& path = SavedPath();
    const CSymbolSet symbols;
    for (auto _ : state) {
        CPattern design;
        CDesignLoadResult result;
        if (!LoadDesignFromFile(path, design, symbols, result) || design.GetBeadCount() != kBeads ||
            design.GetPart(0).m_palette.GetColorCount() != kColors) {
            std::fprintf(stderr, "the design did not open whole\n");
            std::abort();
        }
        benchmark::DoNotOptimize(design.m_parts.data());
    }
    Bytes(state, path);
}

// The bytes of the saved design, read whole as a plain file.
void RawReadBytes(benchmark::State& state) {
    const std::string& path = SavedPath();
    const size_t size = std::filesystem::file_size(path);
    for (auto _ : state) {
        std::vector<char> bytes(size);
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

// The same bytes written to a temporary, flushed and renamed over the target, as a save puts them in place.
void RawWriteBytes(benchmark::State& state) {
    const std::string& source = SavedPath();
    const size_t size = std::filesystem::file_size(source);
    std::vector<char> bytes(size);
    {
        const int fd = open(source.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || read(fd, bytes.data(), size) != static_cast<ssize_t>(size))
            std::abort();
        close(fd);
    }
    const std::string path = Folder() + "/raw.wvd", temp = Folder() + "/.raw.wvd.tmp";
    for (auto _ : state) {
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || write(fd, bytes.data(), size) != static_cast<ssize_t>(size) || fsync(fd) != 0 || close(fd) != 0 ||
            rename(temp.c_str(), path.c_str()) != 0)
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
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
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
        ratio("open", "OpenDesignFile", "RawReadBytes", 5);
        ratio("save", "SaveDesignFile", "RawWriteBytes", 2);
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

BENCHMARK(SaveDesignFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawWriteBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenDesignFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawReadBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
