#pragma once
// Large blocks on huge pages (see LargeBlocks.cpp): every block of 4 MB or more that operator new hands out asks
// for them; other large allocations ask through this.

#include <cstddef>

namespace platform {

constexpr std::size_t kLargeBlockBytes = std::size_t(4) << 20;

// Asks the kernel to back the 2 MB-aligned inside of a block not yet touched with huge pages; a hint only.
void AskForHugePages(void* block, std::size_t size);

} // namespace platform
