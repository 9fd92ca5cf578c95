#pragma once
// How a bench's time grows with its input: each run of a sized case notes its fastest pass in processor time (the
// machine is shared, so the wall clock counts the neighbours' work too), and after the runs the program prints the
// time at the largest size and the growth from the smallest to the largest beside the targets.

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <string>

#include <time.h>

namespace bench_growth {

// Fastest pass in seconds, by case name and size.
inline std::map<std::string, std::map<long, double>>& Fastest() {
    static std::map<std::string, std::map<long, double>> fastest;
    return fastest;
}

inline double ProcessorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times one pass of `work` and notes it.
template <class Work> void Timed(const std::string& name, long size, Work&& work) {
    const double start = ProcessorSeconds();
    work();
    const double seconds = ProcessorSeconds() - start;
    auto [at, added] = Fastest()[name].emplace(size, seconds);
    if (!added)
        at->second = std::min(at->second, seconds);
}

// One line per case with both sizes: the time at `to`, the growth from `from` and whether both meet their targets.
// False when a case was not run at both sizes or misses a target.
inline bool Report(long from, long to, double growthTarget, double secondsTarget) {
    bool met = true;
    for (const auto& [name, sizes] : Fastest()) {
        const auto small = sizes.find(from), large = sizes.find(to);
        if (small == sizes.end() || large == sizes.end()) {
            std::printf("%s: not run at both %ld and %ld\n", name.c_str(), from, to);
            met = false;
            continue;
        }
        const double growth = large->second / std::max(small->second, std::numeric_limits<double>::min());
        const bool ok = growth <= growthTarget && large->second <= secondsTarget;
        std::printf("%s, processor time: %.0f ms at %ld, %.0f ms at %ld (target <= %.0f ms), grows %.2fx (target <= "
                    "%.1fx)%s\n",
                    name.c_str(), small->second * 1000, from, large->second * 1000, to, secondsTarget * 1000, growth,
                    growthTarget, ok ? "" : "  NOT MET");
        met = met && ok;
    }
    return met;
}

} // namespace bench_growth
