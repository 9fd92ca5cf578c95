#pragma once
// Small designs and stream helpers for the tests of the pattern stream and the design files.

#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"
#include "foundation/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace design_file_test {

inline CColorSet Palette(int colors) {
    CColorSet palette;
    for (int i = 0; i < colors; ++i) {
        const BYTE c = static_cast<BYTE>(40 * i);
        palette.AddColor(CPaletteColor(CRgbColor(c, static_cast<BYTE>(255 - c), 7), "C" + std::to_string(i)));
    }
    return palette;
}

inline CBeadCell Bead(double x, double y, int colorIndex, BYTE shown = 1, BYTE effect = 0) {
    CBeadCell bead(x, y);
    CBeadSubCell sub;
    sub.m_colorIndex = colorIndex;
    sub.m_shown = shown;
    sub.m_effect = effect;
    sub.m_rgb = RGB(colorIndex, 1, 2);
    bead.m_subCells.push_back(sub);
    return bead;
}

// A loom design of columns x rows beads of 0.1 inch, coloured by position over a three-colour palette.
inline CPattern Loom(int columns, int rows) {
    CPattern design;
    design.Clear(Palette(3), true);
    design.m_kind = 0;
    CDesignPart& part = design.m_parts[0];
    part.m_beadWidth = part.m_beadHeight = 0.1;
    part.m_spacingText = "0";
    design.m_physicalWidth = design.m_areaWidth = 0.1 * columns;
    design.m_physicalHeight = design.m_areaHeight = 0.1 * rows;
    design.m_withoutOriginal = 1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            part.m_beads.push_back(Bead((c + 0.5) / columns, (r + 0.5) / rows, (c + r) % 3));
    }
    return design;
}

// The stream of a design as the saver writes it: GetStreamSize bytes, handed on in pieces.
inline std::vector<BYTE> StreamOf(CPattern& design) {
    const uint32_t size = design.GetStreamSize();
    std::vector<BYTE> bytes;
    EXPECT_TRUE(design.WriteStreamInChunks(1u << 16, [&bytes](const BYTE* data, size_t n) {
        bytes.insert(bytes.end(), data, data + n);
        return true;
    }));
    EXPECT_EQ(bytes.size(), size);
    return bytes;
}

inline bool ReadBack(std::vector<BYTE> bytes, int version, CPattern& design) {
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return design.ReadStream(stream, version);
}

inline std::vector<BYTE> Le32(uint32_t v) {
    return {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 24)};
}

inline std::vector<BYTE> Concat(std::vector<BYTE> a, const std::vector<BYTE>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Where the needle occurs in the bytes; it must occur exactly once.
inline size_t FindOnce(const std::vector<BYTE>& bytes, const std::vector<BYTE>& needle) {
    auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    EXPECT_NE(at, bytes.end()) << "needle not found";
    if (at == bytes.end())
        return 0;
    EXPECT_EQ(std::search(at + 1, bytes.end(), needle.begin(), needle.end()), bytes.end()) << "needle found twice";
    return static_cast<size_t>(at - bytes.begin());
}

// Replaces n bytes at the offset by others.
inline void Splice(std::vector<BYTE>& bytes, size_t at, size_t n, const std::vector<BYTE>& with) {
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), with.begin(), with.end());
}

// While alive, the process may not map more than `headroom` bytes beyond what it maps now, so a reader that
// believed a count from a file and reserved for it fails loudly instead of quietly succeeding.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(uint64_t headroom) {
        getrlimit(RLIMIT_AS, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = CurrentSize() + headroom;
        m_set = setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_saved); }
    bool IsSet() const { return m_set; }

private:
    static uint64_t CurrentSize() {
        std::ifstream statm("/proc/self/statm");
        uint64_t pages = 0;
        statm >> pages;
        return pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    }
    rlimit m_saved{};
    bool m_set = false;
};

} // namespace design_file_test
