// Large blocks on huge pages. A design of a million beads, its undo steps and its copies are blocks of tens of
// megabytes; touching such a block for the first time costs a page fault for every 4 KB page, which on some
// machines is most of the work of a copy or an edit. Blocks from 4 MB up ask the kernel for 2 MB pages (where it
// gives them only on request), so a fresh block costs a fault per 2 MB. Everything else is the standard
// allocation: malloc underneath, freed by the standard delete.
//
// The definition is weak, so that a program or test that replaces operator new itself (or a sanitiser's runtime)
// keeps its own.

#include "platform/LargeBlocks.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace platform {

void AskForHugePages(void* block, std::size_t size) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + size) & ~(kHugePage - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE); // a hint: a refusal changes nothing
}

} // namespace platform

__attribute__((weak)) void* operator new(std::size_t size) {
    if (size == 0)
        size = 1;
    void* block = std::malloc(size);
    while (block == nullptr) {
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
        block = std::malloc(size);
    }
    if (size >= platform::kLargeBlockBytes)
        platform::AskForHugePages(block, size);
    return block;
}

__attribute__((weak)) void* operator new[](std::size_t size) {
    return ::operator new(size);
}
