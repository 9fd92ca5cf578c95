/*
 * Checks the rules by which edit fields turn text into numbers and numbers into text, and how
 * messages take their arguments. The parsers return no value for text that is not entirely a
 * number or does not fit the type. One table drives the three whole-number parsers together, and
 * the doubles are tried under several locales because the result must not depend on the locale.
 * The locale belongs to the whole process, so that test puts it back at the end.
 */
#include "platform/DataExchangeRules.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

using namespace platform;

TEST(DataExchangeRules, WholeNumbersOnly) {
    struct Case {
        const char* text;
        std::optional<long long> asInt; // also the UINT and long answers where they fit
    } cases[] = {
        {"42", 42},
        {" 42\t", 42},
        {"-7", -7},
        {"+3", 3},
        {"0", 0},
        {"", {}},
        {"  ", {}},
        {"abc", {}},
        {"4 2", {}},
        {"42x", {}},
        {"1.5", {}},
        {"-", {}},
        {"2147483647", 2147483647LL},
        {"-2147483648", -2147483648LL},
        {"2147483648", 2147483648LL},
        {"4294967295", 4294967295LL},
        {"4294967296", 4294967296LL},
        {"99999999999999999999", {}},
    };
    // The expected answer of each parser follows from asInt and the range of its type.
    // "4294967295" is too big for an int but fits UINT and long, "-7" fits int and long but not
    // UINT, and the twenty nines fit none of them.
    for (const auto& c : cases) {
        const auto i = ParseDdxInt(c.text);
        const bool fitsInt = c.asInt && *c.asInt >= INT32_MIN && *c.asInt <= INT32_MAX;
        EXPECT_EQ(i.has_value(), fitsInt) << c.text;
        if (i && fitsInt) {
            EXPECT_EQ(*i, *c.asInt) << c.text;
        }
        const auto u = ParseDdxUInt(c.text);
        const bool fitsUInt = c.asInt && *c.asInt >= 0 && *c.asInt <= UINT32_MAX;
        EXPECT_EQ(u.has_value(), fitsUInt) << c.text;
        if (u && fitsUInt) {
            EXPECT_EQ(*u, static_cast<UINT>(*c.asInt)) << c.text;
        }
        const auto l = ParseDdxLong(c.text);
        // Every value in the table that has a number is expected here, 4294967296 included, so
        // long must be 64 bits wide.
        EXPECT_EQ(l.has_value(), c.asInt.has_value()) << c.text;
        if (l && c.asInt) {
            // Guarded by both values, because reading an empty optional is undefined and the check
            // above does not stop the test.
            EXPECT_EQ(*l, *c.asInt) << c.text;
        }
    }
}

// Doubles take '.' and ',' whatever the locale's mark is.
TEST(DataExchangeRules, DoublesWithEitherMark) {
    // No value marks text that must be refused: two marks, a mark or an exponent without digits,
    // inf and nan, or a number too big for a double such as 1e999.
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1.5", 1.5},   {"1,5", 1.5},  {" -2,25e1 ", -22.5}, {"3", 3.0},  {".5", 0.5}, {"5.", 5.0}, {"1e3", 1000},
        {"+1E-1", 0.1}, {"1.2.3", {}}, {"1,2.3", {}},        {".", {}},   {"e5", {}},  {"1e", {}},  {"", {}},
        {"inf", {}},    {"nan", {}},   {"1e999", {}},        {"1 5", {}}, {"5-", {}},  {"--5", {}},
    };
    // Copied into a string, since later setlocale calls may overwrite the text the pointer leads
    // to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C", "ru_RU.UTF-8", "de_DE.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, locale) == nullptr)
            continue; // not installed here
        for (const auto& c : cases) {
            const auto v = ParseDdxDouble(c.text);
            EXPECT_EQ(v.has_value(), c.value.has_value()) << c.text << " in " << locale;
            if (v && c.value) {
                EXPECT_DOUBLE_EQ(*v, *c.value) << c.text << " in " << locale;
            }
        }
        // Output uses the point even where the locale's mark is a comma.
        EXPECT_EQ(FormatDdxDouble(1.5), "1.5") << locale;
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(DataExchangeRules, FloatsFitAFloat) {
    EXPECT_FLOAT_EQ(*ParseDdxFloat("2,5"), 2.5f);
    // The largest float is about 3.4e38, so 3e38 passes, while 1e39 is refused although a double
    // could hold it.
    EXPECT_TRUE(ParseDdxFloat("3e38"));
    EXPECT_FALSE(ParseDdxFloat("1e39"));
    EXPECT_FALSE(ParseDdxFloat("-1e39"));
    EXPECT_FALSE(ParseDdxFloat("x"));
    // Six significant digits hide the float's rounding error: 0.1f is really about 0.10000000149.
    EXPECT_EQ(FormatDdxFloat(0.1f), "0.1");
    EXPECT_EQ(FormatDdxFloat(25.4f), "25.4");
    EXPECT_EQ(FormatDdxFloat(1.0f / 3), "0.333333");
}

TEST(DataExchangeRules, NumbersAsEditsShowThem) {
    EXPECT_EQ(FormatDdxInt(-42), "-42");
    // The value is beyond a 32-bit int, so one formatter can serve signed and unsigned numbers
    // alike.
    EXPECT_EQ(FormatDdxInt(4294967295LL), "4294967295");
    EXPECT_EQ(FormatDdxDouble(0.1), "0.1");
    EXPECT_EQ(FormatDdxDouble(100), "100");
    EXPECT_EQ(FormatDdxDouble(1e20), "1e+20");
    // Doubles show up to 15 significant digits, without trailing zeros. That is few enough for 0.1
    // to stay "0.1".
    EXPECT_EQ(FormatDdxDouble(1.0 / 3), "0.333333333333333");
    // What an edit shows reads back as the same number.
    for (const double v : {0.1, -2.5, 12345.678, 1e-7})
        EXPECT_DOUBLE_EQ(*ParseDdxDouble(FormatDdxDouble(v)), v);
}

TEST(DataExchangeRules, MessagesTakeTheirArguments) {
    EXPECT_EQ(FormatDdxMessage("between %1 and %2.", "1", "100"), "between 1 and 100.");
    // The places are filled by number, not by order. With two arguments given, %3 stays as it is,
    // and so does a percent sign with no digit after it.
    EXPECT_EQ(FormatDdxMessage("%2-%1 %3 100%", "a", "b"), "b-a %3 100%");
    EXPECT_EQ(FormatDdxMessage("no more than %1", "32"), "no more than 32");
}
