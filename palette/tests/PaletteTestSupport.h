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

// The bytes the palette writes as its binary image.
inline std::vector<BYTE> ImageOf(const CColorSet& set) {
    std::vector<BYTE> image(set.GetBinarySize());
    CMemoryStream stream(image.data(), static_cast<uint32_t>(image.size()));
    EXPECT_TRUE(set.WriteBinary(stream));
    return image;
}

} // namespace palette_test
