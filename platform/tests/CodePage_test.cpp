/*
 * Checks the conversions between cp1251 and Unicode, in UTF-8, UTF-16 and single characters, and
 * the case rules built on cp1251. The lenient conversion puts a question mark where a character
 * cannot be kept, while the strict one fails and reports the byte offset. The Cyrillic literals
 * are UTF-8, so expected values are either converted first or spelled out as bytes.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CodePage, EveryByteRoundTripsThroughUtf8AndUtf16) {
    std::string all;
    // Byte 0 is among them, so the conversions must go by the string's length and not stop at a
    // NUL.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
    EXPECT_EQ(Utf16ToCp1251(Cp1251ToUtf16(all)), all);
}

TEST(CodePage, KnownCharacters) {
    struct Case {
        unsigned char byte;
        char32_t ch;
    } cases[] = {{0x41, U'A'},    {0xC0, U'А'},    {0xFF, U'я'},    {0xA8, U'Ё'},    {0xB8, U'ё'},
                 {0xB9, U'№'},    {0x88, U'€'},    {0x98, 0x0098},  {0x96, U'–'},    {0xA0, 0x00A0},
                 {0x80, U'Ђ'},    {0xBF, U'ї'},    {0xA5, U'Ґ'},    {0x99, U'™'},    {0x00, 0}};
    // Both directions are checked for each pair. Byte 0x98, which cp1251 leaves unassigned, maps
    // to U+0098, and this keeps the round trip of all 256 bytes whole.
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1251ToUnicode(c.byte), c.ch) << int(c.byte);
        EXPECT_EQ(UnicodeToCp1251(c.ch), c.byte) << int(c.byte);
    }
}

TEST(CodePage, MissingAndMalformedBecomeQuestionMarks) {
    // The literal is split because the b would otherwise be read as another digit of the hex
    // escape.
    EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\xAD" "b"), "a?b");       // a CJK character
    EXPECT_EQ(Utf8ToCp1251("x\xFFy"), "x?y");                 // a stray byte
    EXPECT_EQ(Utf8ToCp1251("\xD0"), "?");                     // a cut sequence
    EXPECT_EQ(Utf8ToCp1251("\xC0\xAF"), "??");                // an overlong form
    // A surrogate pair is one character, so its two UTF-16 units give one question mark.
    EXPECT_EQ(Utf16ToCp1251(u"\U0001F600z"), "?z");
    EXPECT_EQ(Utf8ToCp1251("Привет"), "\xCF\xF0\xE8\xE2\xE5\xF2");
}

TEST(CodePage, CaseMappingCoversCyrillic) {
    EXPECT_EQ(Cp1251ToUpper(Utf8ToCp1251("абвёїyz")), Utf8ToCp1251("АБВЁЇYZ"));
    EXPECT_EQ(Cp1251ToLower(Utf8ToCp1251("ЯЎЄQ№")), Utf8ToCp1251("яўєq№"));
    EXPECT_EQ(Cp1251CompareNoCase(Utf8ToCp1251("Ключ"), Utf8ToCp1251("КЛЮЧ")), 0);
    // Compared as plain bytes, a (0x61) would come after B (0x42).
    EXPECT_LT(Cp1251CompareNoCase("a", "B"), 0);
    EXPECT_GT(Cp1251CompareNoCase("ab", "A"), 0);
}

TEST(CodePage, StrictConversionRefusesWhatItCannotKeep) {
    struct Case {
        const char* utf8;
        bool ok;
        size_t badOffset;
    } cases[] = {{"Привет №1", true, 0}, {"ab中", false, 2}, {"a\xD0", false, 1}, {"\xC0\xAF", false, 0}};
    for (const auto& c : cases) {
        std::string out;
        // Starts at a value no case expects, so a failure that reports no offset is noticed. The
        // offset counts UTF-8 bytes and names the start of the bad character: 1 for the cut
        // sequence after the a.
        size_t bad = 99;
        EXPECT_EQ(Utf8ToCp1251Strict(c.utf8, out, &bad), c.ok) << c.utf8;
        if (c.ok) EXPECT_EQ(out, Utf8ToCp1251(c.utf8));
        else EXPECT_EQ(bad, c.badOffset) << c.utf8;
    }
}
