#pragma once
// Shared pieces of the palette tests: the program's string table, and small palettes built in the test.

#include "palette/ColorSet.h"
#include "platform/CodePage.h"
#include "platform/Resources.h"
#include "platform/testing/ProgramStrings.h"

#include <gtest/gtest.h>

#include <string>

namespace palette_test {

// The texts the palette model takes from the program's string table.
using WithStrings = WithProgramStrings;

inline CString Cp(const char* utf8) {
    return platform::Utf8ToCp1251(utf8);
}

inline CPaletteColor MakeColor(BYTE r, BYTE g, BYTE b, const CString& mfg, DWORD count = 0) {
    return CPaletteColor(CRgbColor(r, g, b), mfg, count);
}

} // namespace palette_test
