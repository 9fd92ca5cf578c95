#pragma once
// Large allocations fail while a guard lives, as when memory runs out on a large design. The test binary's
// operator new honours it.

#include <atomic>
#include <cstddef>

namespace design_test {

extern std::atomic<std::size_t> g_failAllocationsFrom;

class FailLargeAllocations {
public:
    // Allocations of at least `from` bytes throw; 0 lets all through.
    explicit FailLargeAllocations(std::size_t from) { g_failAllocationsFrom = from; }
    ~FailLargeAllocations() { g_failAllocationsFrom = 0; }
    FailLargeAllocations(const FailLargeAllocations&) = delete;
    FailLargeAllocations& operator=(const FailLargeAllocations&) = delete;
};

} // namespace design_test
