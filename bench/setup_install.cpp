// The set-up's real payload written into a temporary folder (target: 2 s), and the uninstaller's file step over
// it without its pauses (target: 0.5 s).
#include "platform/Resources.h"
#include "setup/InstallData.h"
#include "setup/InstallSequence.h"
#include "setup/ResourcePayload.h"
#include "uninstall/UninstallSteps.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

extern "C" const platform::ResourceDirectory* StitchoraResources_SetupResources();

namespace {

struct Payload {
    Payload()
        : library(platform::CResourceLibrary::FromLinked(&StitchoraResources_SetupResources, "Stitchora_Setup")),
          payload(library), installed(InstallRcDataSource(&payload)) {
        char pattern[] = "/tmp/stitchora-bench-XXXXXX";
        root = mkdtemp(pattern);
    }
    ~Payload() { std::filesystem::remove_all(root); }
    std::shared_ptr<const platform::CResourceLibrary> library;
    CResourcePayload payload;
    platform::ScopedHook<const IRcDataSource*> installed;
    std::string root;
};

void BM_InstallPayload(benchmark::State& state) {
    Payload p;
    for (auto _ : state)
        benchmark::DoNotOptimize(InstallPayloadItems(p.root + "/inst", CInstallData(), nullptr));
}
BENCHMARK(BM_InstallPayload)->Unit(benchmark::kMillisecond);

void BM_UninstallFiles(benchmark::State& state) {
    Payload p;
    UninstallView view;
    view.filePause = view.folderPause = std::chrono::milliseconds(0);
    for (auto _ : state) {
        state.PauseTiming();
        InstallPayloadItems(p.root + "/inst", CInstallData(), nullptr);
        state.ResumeTiming();
        CString error;
        benchmark::DoNotOptimize(DeleteInstalledFiles(p.root + "/inst", error, view));
    }
}
BENCHMARK(BM_UninstallFiles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
