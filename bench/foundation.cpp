// CRC-32 and the trailer check over 256 MB: a million-bead design must open, trailer check included, in well
// under half a second, so both must run at 1 GB/s or more.
#include "foundation/Crc32.h"
#include "foundation/FileCrcStamp.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kSize = size_t(256) << 20;
// The text is exactly 32 characters long, its terminating null not counted.
const char kMarker[] = "benchmark marker of 32 character";

std::vector<unsigned char> MakeData() {
    std::vector<unsigned char> data(kSize);
    // The fixed seed gives the same bytes in each run. The top byte is taken because the low bits
    // of such a generator, modulo 2^32, repeat after short cycles.
    uint32_t x = 12345;
    for (auto& b : data) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 24);
    }
    return data;
}

void BM_Crc32(benchmark::State& state) {
    const std::vector<unsigned char> data = MakeData();
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc32(0, data.data(), data.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}
BENCHMARK(BM_Crc32)->Unit(benchmark::kMillisecond);

void BM_Verify(benchmark::State& state) {
    // mkstemp replaces the X's in place, so the path is a modifiable string and holds the real
    // name afterwards.
    std::string path = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : "/tmp") + "/stampXXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    const std::vector<unsigned char> data = MakeData();
    // A short write counts as a failure too, and the stamp is then not appended, because the test
    // below stops at its first true part.
    const bool written = ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    ::close(fd);
    const CFileCrcStamp stamp(kMarker);
    if (!written || !stamp.Append(path)) {
        std::remove(path.c_str());
        state.SkipWithError("cannot write the file");
        return;
    }
    stamp.Verify(path); // into the page cache
    for (auto _ : state) {
        if (stamp.Verify(path) != 0)
            state.SkipWithError("verify failed");
    }
    // The rate counts the 256 MB of data alone, without the trailer.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
    std::remove(path.c_str());
}
BENCHMARK(BM_Verify)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
