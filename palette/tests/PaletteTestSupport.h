#pragma once
// Shared pieces of the palette tests: the program's string table, and small palettes built in the test.

#include "palette/ColorSet.h"
#include "platform/CodePage.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <string>

namespace palette_test {

// Loads the program's own resource library for the texts the palette model takes from it.
class WithStrings : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        std::shared_ptr<platform::CResourceLibrary> library =
            platform::CResourceLibrary::Load(std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so", &error);
        ASSERT_TRUE(library) << error;
        platform::SetResourceLibrary(library);
    }
    void TearDown() override { platform::SetResourceLibrary(nullptr); }
};

inline CString Cp(const char* utf8) {
    return platform::Utf8ToCp1251(utf8);
}

inline CPaletteColor MakeColor(BYTE r, BYTE g, BYTE b, const CString& mfg, DWORD count = 0) {
    return CPaletteColor(CRgbColor(r, g, b), mfg, count);
}

} // namespace palette_test
