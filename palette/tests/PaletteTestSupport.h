#pragma once
// Shared pieces of the palette tests: the program's string table, small palettes built in the test, and a
// palette's binary image.

#include "foundation/MemoryStream.h"
#include "palette/ColorSet.h"
#include "platform/CodePage.h"
#include "platform/Resources.h"
#include "platform/testing/ProgramStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace palette_test {

// The texts the palette model takes from the program's string table.
using WithStrings = WithProgramStrings;

inline CString Cp(const char* utf8) {
    return platform::Utf8ToCp1251(utf8);
}

inline CPaletteColor MakeColor(BYTE r, BYTE g, BYTE b, const CString& mfg, DWORD count = 0) {
    return CPaletteColor(CRgbColor(r, g, b), mfg, count);
}

// The plain scan the nearest-colour caches must agree with: the first enabled colour of the least weighted RGB
// distance below 1000, and its bead shape; -1 (the shape untouched) when none is.
inline int PlainNearest(const CColorSet& set, int r, int g, int b, BYTE* beadShape = nullptr) {
    float best = 1000.0f;
    int found = -1;
    for (int i = 0; i < set.GetColorCount(); ++i) {
        const CPaletteColor& c = set.m_colors[static_cast<size_t>(i)];
        const float d = c.m_color.GetDistance(r, g, b);
        if (c.m_enabled != 0 && d < best) {
            best = d;
            found = i;
            if (beadShape != nullptr)
                *beadShape = c.GetBeadShape();
        }
    }
    return found;
}

// A palette file read as the program reads it, its error text dropped.
inline bool ReadPalette(CColorSet& set, const CString& path) {
    CString error;
    return set.ReadPaletteFile(path, error);
}

// The bytes the palette writes as its binary image.
inline std::vector<BYTE> ImageOf(const CColorSet& set) {
    std::vector<BYTE> image(set.GetBinarySize());
    CMemoryStream stream(image.data(), static_cast<uint32_t>(image.size()));
    EXPECT_TRUE(set.WriteBinary(stream));
    return image;
}

} // namespace palette_test
