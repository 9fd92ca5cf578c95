// Saving and opening a 1000 x 1000 loom design (1,000,000 beads) with a 461-colour palette as a design file:
// the whole save through the temporary file with the trailer, and the whole open with the trailer's check.
// Each should stay under 0.5 s.

#include "LoomDesign.h"
#include "design/DesignFile.h"
#include "design/Pattern.h"
#include "foundation/ProgramNames.h"
#include "palette/SymbolSet.h"
#include "platform/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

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

} // namespace

BENCHMARK(SaveDesignFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenDesignFile)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
