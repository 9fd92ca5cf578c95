#pragma once
// The process's peak resident memory, for tests that bound what a reader holds at once: reset the peak, do the
// work, read how far the peak rose.

#include <cstdint>
#include <cstdio>

namespace platform::testing {

// Starts a new peak at the present size; false where the system offers no such reset.
inline bool ResetPeakMemory() {
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (f == nullptr) {
        return false;
    }
    const bool written = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && written;
}

// The peak resident size since the last reset, in bytes; -1 when unknown.
inline int64_t PeakMemory() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) {
        return -1;
    }
    char line[256];
    long long kilobytes = -1;
    while (std::fgets(line, sizeof line, f) != nullptr && std::sscanf(line, "VmHWM: %lld kB", &kilobytes) != 1) {
    }
    std::fclose(f);
    return kilobytes < 0 ? -1 : static_cast<int64_t>(kilobytes) * 1024;
}

// Whether freed memory goes back at once: not under the address sanitizer, which keeps it aside.
constexpr bool kPeakMemoryIsMeaningful =
#if defined(__SANITIZE_ADDRESS__)
    false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    false;
#else
    true;
#endif
#else
    true;
#endif

} // namespace platform::testing
