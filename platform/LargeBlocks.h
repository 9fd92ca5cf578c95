#pragma once
// Large blocks on huge pages (see LargeBlocks.cpp): every block of 4 MB or more that operator new hands out asks
// for them; other large allocations ask through this.

#include <cstddef>

namespace platform {

constexpr std::size_t kLargeBlockBytes = std::size_t(4) << 20;

// Asks the kernel to back the 2 MB-aligned inside of a block not yet touched with huge pages; a hint only.
void AskForHugePages(void* block, std::size_t size);

// Zero-filled memory of its own mapping. From kHugeBlockFrom up it takes whole 2 MB pages, asked for as huge
// pages: a fresh picture of a megabyte or two (a window's kept picture) then costs a fault or two rather than
// hundreds, for at most a page of 2 MB unused at its end.
class PageBlock {
public:
    static constexpr std::size_t kHugeBlockFrom = std::size_t(512) << 10;

    PageBlock() = default;
    PageBlock(PageBlock&& other) noexcept { Swap(other); }
    PageBlock& operator=(PageBlock&& other) noexcept {
        Swap(other);
        return *this;
    }
    PageBlock(const PageBlock&) = delete;
    PageBlock& operator=(const PageBlock&) = delete;
    ~PageBlock() { Release(); }

    // False (and empty) without memory.
    bool Allocate(std::size_t bytes);
    void Release();
    void* Data() const { return m_data; }
    std::size_t Bytes() const { return m_bytes; }
    // 2 MB-aligned and a whole number of 2 MB pages.
    bool OnHugePages() const { return m_huge; }

private:
    void Swap(PageBlock& other) noexcept;

    void* m_data = nullptr;
    std::size_t m_bytes = 0;  // as asked for
    std::size_t m_mapped = 0; // as mapped
    bool m_huge = false;
};

} // namespace platform
