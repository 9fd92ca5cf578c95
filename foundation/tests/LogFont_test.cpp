/*
 * Builds a CLogFont from a face name and a height, switches its styles, and reads the plain
 * LOGFONT fields back.
 */
#include "foundation/LogFont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(LogFont, ConstructorAndSetters) {
    CLogFont font("Arial", -12);
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfCharSet, RUSSIAN_CHARSET);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(font.lfWeight, 0);
    // The OR is zero only if each field is zero, so one comparison covers them all.
    EXPECT_EQ(font.lfWidth | font.lfEscapement | font.lfOrientation, 0);
    EXPECT_EQ(font.lfItalic | font.lfUnderline | font.lfStrikeOut | font.lfOutPrecision | font.lfClipPrecision |
                  font.lfQuality | font.lfPitchAndFamily,
              0);

    struct Case {
        bool on;
        LONG weight;
        BYTE flag;
    } cases[] = {{true, 700, 1}, {false, 0, 0}};
    for (const auto& c : cases) {
        // The second row runs on the same font, so switching off must bring weight 700 back to 0,
        // not merely leave a fresh font alone.
        font.SetBold(c.on);
        font.SetItalic(c.on);
        font.SetUnderline(c.on);
        EXPECT_EQ(font.lfWeight, c.weight);
        EXPECT_EQ(font.lfItalic, c.flag);
        EXPECT_EQ(font.lfUnderline, c.flag);
    }

    const CLogFont unnamed;
    EXPECT_STREQ(unnamed.lfFaceName, "");
    EXPECT_EQ(unnamed.lfCharSet, RUSSIAN_CHARSET);
}

TEST(LogFont, FaceNamesAreCutAt31Characters) {
    struct Case {
        std::string name;
        std::string stored;
    } cases[] = {
        {"Times New Roman", "Times New Roman"},
        {std::string(31, 'a'), std::string(31, 'a')},
        {std::string(32, 'b'), std::string(31, 'b')},
        {std::string(100, 'c'), std::string(31, 'c')},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The 36-character first name fills the field, so each later name has to end itself:
        // without its own zero byte, the old letters would show behind "Times New Roman" or the
        // empty name.
        CLogFont font("Long name that fills the whole field", 10);
        font.SetFaceName(c.name.c_str());
        EXPECT_EQ(std::string(font.lfFaceName), c.stored);
        EXPECT_EQ(font.lfFaceName[31], '\0');
        EXPECT_EQ(std::string(CLogFont(c.name.c_str(), 1).lfFaceName), c.stored);
    }
}

} // namespace
