// The set-up's real payload written into a temporary folder (target: 2 s), and the uninstaller's file step over
// it without its pauses (target: 0.5 s).
#include "platform/Resources.h"
#include "setup/InstallData.h"
#include "setup/InstallSequence.h"
#include "setup/ResourcePayload.h"
#include "uninstall/UninstallSteps.h"

#include "InputCheck.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

// Times writing the set-up's linked resources into a temporary folder and deleting the result
// again. Payload makes those resources the installed RC data source while it lives, and owns the
// folder. Both benchmarks first pass through RequireWholePayload, so that an empty or partial
// payload is not measured as a fast one, and then work on the same inst subfolder. The uninstall
// benchmark refills that subfolder off the clock before each deletion.
extern "C" const platform::ResourceDirectory* StitchoraResources_SetupResources();

namespace {

struct Payload {
    Payload()
        : library(platform::CResourceLibrary::FromLinked(&StitchoraResources_SetupResources, "Stitchora_Setup")),
          payload(library), installed(InstallRcDataSource(&payload)) {
        char pattern[] = "/tmp/stitchora-bench-XXXXXX";
        // mkdtemp overwrites the X's in place, so pattern has to be a writable array; root keeps
        // its own copy of the name.
        root = mkdtemp(pattern);
    }
    ~Payload() { std::filesystem::remove_all(root); }
    // The order of these members matters: payload is built from library and the hook points at
    // payload, so destruction in reverse takes the hook away first.
    std::shared_ptr<const platform::CResourceLibrary> library;
    CResourcePayload payload;
    platform::ScopedHook<const IRcDataSource*> installed;
    std::string root;
};

// The files under a folder and their bytes.
std::pair<int, uintmax_t> FilesUnder(const std::string& folder) {
    std::pair<int, uintmax_t> found{0, 0};
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty walk, hence 0 files and 0
    // bytes.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file()) {
            ++found.first;
            found.second += entry.file_size();
        }
    return found;
}

// The payload installed once: the program files, megabytes of them, all written.
void RequireWholePayload(const Payload& p) {
    RequireInput(InstallPayloadItems(p.root + "/inst", CInstallData(), nullptr), "the payload did not install");
    const auto [files, bytes] = FilesUnder(p.root + "/inst");
    // 1 << 20 is 1,048,576 bytes: three large files fail, and so do four that total less.
    RequireInput(files >= 4 && bytes >= (uintmax_t{1} << 20),
                 "the payload installed " + std::to_string(files) + " files of " + std::to_string(bytes) + " bytes");
}

void BM_InstallPayload(benchmark::State& state) {
    Payload p;
    RequireWholePayload(p);
    for (auto _ : state)
        benchmark::DoNotOptimize(InstallPayloadItems(p.root + "/inst", CInstallData(), nullptr));
}
BENCHMARK(BM_InstallPayload)->Unit(benchmark::kMillisecond);

void BM_UninstallFiles(benchmark::State& state) {
    Payload p;
    UninstallView view;
    view.filePause = view.folderPause = std::chrono::milliseconds(0);
    RequireWholePayload(p);
    for (auto _ : state) {
        state.PauseTiming();
        InstallPayloadItems(p.root + "/inst", CInstallData(), nullptr);
        state.ResumeTiming();
        CString error;
        benchmark::DoNotOptimize(DeleteInstalledFiles(p.root + "/inst", error, view));
    }
    // The uninstaller keeps only itself, which is still running.
    std::error_code error;
    // If the folder itself is gone the walk is empty and the check passes.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(p.root + "/inst", error))
        RequireInput(!entry.is_regular_file() || entry.path().filename() == "UnInstall",
                     "the uninstaller left " + entry.path().string());
}
BENCHMARK(BM_UninstallFiles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
