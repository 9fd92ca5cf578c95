// The test binary's operator new, failing large allocations on request (AllocationFailure.h).
#include "design/tests/AllocationFailure.h"

#include <cstdlib>
#include <new>

// Constant-initialised, so allocations made while other globals are being constructed already see
// 0, meaning no limit.
std::atomic<std::size_t> design_test::g_failAllocationsFrom{0};

void* operator new(std::size_t size) {
    const std::size_t limit = design_test::g_failAllocationsFrom.load();
    // The limit itself fails too: with 1000 set, 999 bytes pass and 1000 throw.
    if (limit != 0 && size >= limit)
        throw std::bad_alloc();
    // malloc may return null for 0 bytes, which would look like a failure.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
