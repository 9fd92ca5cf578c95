#pragma once
// Large blocks on huge pages (see LargeBlocks.cpp): the containers that grow to tens of megabytes (a design's
// beads, an undo step's records) take LargeBlockAllocator, whose blocks of 4 MB or more ask for them; other large
// allocations ask through AskForHugePages.

#include <cstddef>
#include <memory>

namespace platform {

constexpr std::size_t kLargeBlockBytes = std::size_t(4) << 20;

// Asks the kernel to back the 2 MB-aligned inside of a block not yet touched with huge pages; a hint only.
void AskForHugePages(void* block, std::size_t size);

// The standard allocator, asking for huge pages for each block of kLargeBlockBytes or more before it is touched.
template <class T> struct LargeBlockAllocator : std::allocator<T> {
    using value_type = T;
    template <class U> struct rebind { using other = LargeBlockAllocator<U>; };

    LargeBlockAllocator() = default;
    template <class U> LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        T* const block = std::allocator<T>::allocate(n);
        if (n >= kLargeBlockBytes / sizeof(T))
            AskForHugePages(block, n * sizeof(T));
        return block;
    }
};

template <class T, class U> bool operator==(const LargeBlockAllocator<T>&, const LargeBlockAllocator<U>&) noexcept {
    return true;
}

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
