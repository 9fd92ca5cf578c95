// Large blocks on huge pages. A design of a million beads, its undo steps and its copies are blocks of tens of
// megabytes; touching such a block for the first time costs a page fault for every 4 KB page, which on some
// machines is most of the work of a copy or an edit. The code that makes such a block asks the kernel for 2 MB
// pages (where it gives them only on request) before the block is first touched, so a fresh block costs a fault
// per 2 MB. The global allocator stays the standard one: replacing it fights the sanitisers' own.

#include "platform/LargeBlocks.h"

#include <cstdint>
#include <sys/mman.h>
#include <utility>

namespace platform {

void AskForHugePages(void* block, std::size_t size) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + size) & ~(kHugePage - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE); // a hint: a refusal changes nothing
}

bool PageBlock::Allocate(std::size_t bytes) {
    Release();
    if (bytes == 0)
        return false;
    constexpr std::size_t kPage = 4096;
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    const bool huge = bytes >= kHugeBlockFrom;
    const std::size_t unit = huge ? kHugePage : kPage;
    if (bytes > SIZE_MAX - 2 * unit)
        return false;
    const std::size_t mapped = (bytes + unit - 1) / unit * unit;
    // A huge block is mapped with room to move its start onto a 2 MB boundary; the ends left over go back.
    const std::size_t reserve = huge ? mapped + kHugePage : mapped;
    void* base = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return false;
    auto* start = static_cast<char*>(base);
    if (huge) {
        const auto address = reinterpret_cast<std::uintptr_t>(base);
        start = reinterpret_cast<char*>((address + kHugePage - 1) & ~(kHugePage - 1));
        const std::size_t head = static_cast<std::size_t>(start - static_cast<char*>(base));
        if (head > 0)
            munmap(base, head);
        if (reserve - head > mapped)
            munmap(start + mapped, reserve - head - mapped);
        madvise(start, mapped, MADV_HUGEPAGE); // a hint: a refusal changes nothing
    }
    m_data = start;
    m_bytes = bytes;
    m_mapped = mapped;
    m_huge = huge;
    return true;
}

void PageBlock::Release() {
    if (m_data != nullptr)
        munmap(m_data, m_mapped);
    m_data = nullptr;
    m_bytes = m_mapped = 0;
    m_huge = false;
}

void PageBlock::Swap(PageBlock& other) noexcept {
    std::swap(m_data, other.m_data);
    std::swap(m_bytes, other.m_bytes);
    std::swap(m_mapped, other.m_mapped);
    std::swap(m_huge, other.m_huge);
}

} // namespace platform
