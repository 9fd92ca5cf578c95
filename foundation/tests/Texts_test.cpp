/*
 * Checks the text helpers with tables of inputs and expected results: number formatting and
 * parsing, searching, dates, transliteration and quotes. The helpers work on CP1251 text, while
 * the literals here are UTF-8, so Cyrillic goes through one conversion helper first. Most of the
 * rows are edge cases, such as empty text, values out of range and input that must come back
 * unchanged.
 */
#include "foundation/Texts.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstring>

namespace {

CString Cp(const char* utf8) {
    return platform::Utf8ToCp1251(utf8);
}

// Digits are grouped in threes from the right, with no separator before the first group. The last
// row is the largest 32-bit DWORD.
TEST(Texts, GroupedNumbers) {
    struct Case {
        DWORD number;
        char separator;
        const char* expected;
    } cases[] = {
        {0, ' ', "0"},
        {999, ' ', "999"},
        {1000, ' ', "1 000"},
        {12345, ' ', "12 345"},
        {123456, ',', "123,456"},
        {1234567, ' ', "1 234 567"},
        {4294967295u, ' ', "4 294 967 295"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGroupedNumber(c.number, c.separator), c.expected);
        // The form with an output argument must replace the old content, not add to it.
        CString out = "old";
        FormatGroupedNumberTo(out, c.number, c.separator);
        EXPECT_EQ(out, c.expected);
    }
}

// The width is the number of digits in maximum - 1, and at least 1: 10 gives 9 and one digit, 11
// gives 10 and two, 101 gives 100 and three. INT_MIN must not go through that subtraction, which
// would overflow.
TEST(Texts, MakeNumberFormat) {
    struct Case {
        int maximum;
        const char* expected;
    } cases[] = {
        {INT_MIN, "%1d"}, {0, "%1d"},   {1, "%1d"},          {9, "%1d"},           {10, "%1d"},       {11, "%2d"},
        {100, "%2d"},     {101, "%3d"}, {1000000000, "%9d"}, {1000000001, "%10d"}, {INT_MAX, "%10d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeNumberFormat(c.maximum), c.expected) << c.maximum;
}

TEST(Texts, BlankTexts) {
    struct Case {
        const char* text;
        bool blank;
    } cases[] = {{"", true}, {" ", true}, {" \t ", true}, {" a ", false}, {"0", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsBlankText(c.text), c.blank) << c.text;
}

// Blanks are dropped first, then the leading integer is read: " -1 2" becomes "-12", and "12a3"
// stops at the letter. Text without a leading number gives 0, and values out of range stop at
// INT_MAX or INT_MIN.
TEST(Texts, ParseIntIgnoringSpaces) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"", 0},
        {"1 234 567", 1234567},
        {" -1 2", -12},
        {"12a3", 12},
        {"abc", 0},
        {"99 999 999 999", INT_MAX},
        {"-99 999 999 999", INT_MIN},
        // Longer than any fixed buffer: every non-blank is kept.
        {"0000000000 0000000000 0000000000 0000000000 0000000000 0000000000 0000000000 42", 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseIntIgnoringSpaces(c.text), c.expected) << c.text;
}

TEST(Texts, ParseDoubleUsesPointWhateverTheLocale) {
    // A locale with a decimal comma, where one is installed, must not change the reading.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    // Where neither locale is installed, the current one stays and the cases still run.
    std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // Reading stops at the first character that can't belong to the number, so "3,5" gives 3 even
    // under a locale with a decimal comma.
    struct Case {
        const char* text;
        double expected;
    } cases[] = {{"2.5", 2.5}, {" -0.25mm", -0.25}, {"", 0.0}, {"x1", 0.0}, {"3,5", 3.0}, {"1e3", 1000.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParseDouble(c.text), c.expected) << c.text;
    // The locale belongs to the whole process and would affect later tests. The old name was
    // copied into a string because later setlocale calls may overwrite the returned buffer.
    std::setlocale(LC_NUMERIC, old.c_str());
}

// Positions count CP1251 bytes: seven letters and a blank put the second word at 8. The letter ё
// needs its own rows, since it lies outside the unbroken а to я range of that code page. An empty
// search text is found at 0, even in an empty text.
TEST(Texts, FindNoCase) {
    struct Case {
        CString text;
        CString sub;
        int expected;
    } cases[] = {
        {Cp("ёлка"), Cp("ЁЛ"), 0},
        {Cp("зелёная ЁЛКА"), Cp("ёлка"), 8},
        {Cp("Бисер"), Cp("СЕР"), 2},
        {"Hello", "LLO", 2},
        {"Hello", "", 0},
        {"", "", 0},
        {"Hello", "xyz", -1},
        {"ab", "abc", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindNoCase(c.text, c.sub), c.expected) << c.text << " / " << c.sub;
}

// The input has the form of the compiler's __DATE__, which pads a one-digit day with a blank. Day
// and year lose their leading zeros, and the day moves to the front. An unknown month, a month in
// the wrong case or a missing part leaves the whole text unchanged.
TEST(Texts, LocalizeDateText) {
    struct Case {
        const char* text;
        const char* expected; // UTF-8
    } cases[] = {
        {"Oct  7 2025", "7 Окт 2025"},
        {"Jan 01 2024", "1 Янв 2024"},
        {"May 31 0999", "31 Май 999"},
        {"Dec 25 2000", "25 Дек 2000"},
        {"Foo 7 2025", "Foo 7 2025"},
        {"oct 7 2025", "oct 7 2025"},
        {"Oct 7", "Oct 7"},
        {"not a date", "not a date"},
        {"", ""},
    };
    for (const auto& c : cases) {
        CString text = c.text;
        LocalizeDateText(text);
        EXPECT_EQ(text, Cp(c.expected)) << c.text;
    }
}

// Each Cyrillic letter becomes exactly one character, so the length never changes. The hard and
// soft signs become blanks, and several letters share a result (Г and Ж both give G), so the text
// can't be turned back.
TEST(Texts, TransliterateToLatin) {
    struct Case {
        const char* text; // UTF-8
        const char* expected;
    } cases[] = {
        {"Жёлтый Щит", "Geltii Sit"},
        {"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "ABVGDEEGZIIKLMNOPRSTYFXCCSS I EYY"},
        {"абвгдеёжзийклмнопрстуфхцчшщъыьэюя", "abvgdeegziiklmnoprstyfxccss i eyy"},
        {"Bead №5, «ok»", "Bead №5, «ok»"},
    };
    for (const auto& c : cases) {
        std::string text = Cp(c.text);
        const size_t length = text.size();
        TransliterateToLatin(text);
        EXPECT_EQ(text, Cp(c.expected)) << c.text;
        EXPECT_EQ(text.size(), length);
    }
}

} // namespace

// A quote is removed at either end, even without its partner. Text that would end up empty, a lone
// quote or a pair with nothing inside, stays as it is.
TEST(Texts, UnquoteText) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"\"/home/u/a b.bpl\"", "/home/u/a b.bpl"},
        {"\"abc", "abc"},
        {"abc\"", "abc"},
        {"\"a\"", "a"},
        {"\"\"", "\"\""},
        {"\"", "\""},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnquoteText(c.text), c.expected) << c.text;
}
