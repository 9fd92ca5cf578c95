/*
 * Formats, parses and rewrites short cp1251 texts. The integer readers share one clamped strtoll
 * call, which also tells the date reader where to go on; ParseDouble and FormatString share one
 * "C" locale object, so the process locale doesn't change their decimal point. The rewriting
 * functions work byte by byte, which holds because cp1251 keeps each character in one byte.
 */
#include "foundation/Texts.h"

#include "platform/CodePage.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// strtol's reading, clamped to the int range; *end gets the first unread character.
int ParseIntAt(const char* text, const char** end) {
    // strtoll stops at its own limits on overflow, so even a number too long for 64 bits reaches
    // the clamps below with the right sign: "3000000000" gives INT_MAX.
    char* stop = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &stop, 10);
    if (end)
        *end = stop;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

locale_t ClassicLocale() {
    // Created once and kept for the life of the process, since any thread may be formatting with
    // it.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

} // namespace

CString FormatGroupedNumber(DWORD number, char separator) {
    const std::string digits = std::to_string(number);
    if (digits.size() <= 3)
        return digits;
    // The first group takes what is left over: 1234567 has 7 digits, 7 % 3 = 1, so "1" comes
    // first, then "234" and "567". With 6 digits the remainder is 0 and must become 3, or the
    // result would start with a separator.
    size_t group = digits.size() % 3;
    if (group == 0)
        group = 3;
    CString out = digits.substr(0, group);
    for (size_t i = group; i < digits.size(); i += 3) {
        out += separator;
        out.append(digits, i, 3);
    }
    return out;
}

void FormatGroupedNumberTo(CString& out, DWORD number, char separator) {
    out = FormatGroupedNumber(number, separator);
}

CString MakeNumberFormat(int maximum) {
    int width = 1;
    // 64-bit so that the bound passing INT_MAX cannot wrap round.
    for (long long bound = 10; bound < maximum; bound *= 10)
        ++width;
    return "%" + std::to_string(width) + "d";
}

bool IsBlankText(const CString& text) {
    for (char c : text) {
        if (!IsBlank(c))
            return false;
    }
    return true;
}

int ParseIntIgnoringSpaces(const CString& text) {
    // "1 234" is read as 1234. Line breaks are not blanks here, so "12\n34" still ends at 12.
    CString packed;
    for (char c : text) {
        if (!IsBlank(c))
            packed += c;
    }
    return ParseInt(packed);
}

int ParseInt(const CString& text) {
    return ParseIntAt(text.c_str(), nullptr);
}

double ParseDouble(const CString& text) {
    return strtod_l(text.c_str(), nullptr, ClassicLocale());
}

int FindNoCase(const CString& text, const CString& sub) {
    // The position found in the folded copies is used for `text` itself, so folding must keep one
    // byte per character.
    const size_t at = platform::Cp1251ToUpper(text).find(platform::Cp1251ToUpper(sub));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

void LocalizeDateText(CString& text) {
    static const std::array<std::pair<const char*, CString>, 12> months = {{
        {"Jan", platform::Utf8ToCp1251("Янв")},
        {"Feb", platform::Utf8ToCp1251("Фев")},
        {"Mar", platform::Utf8ToCp1251("Мар")},
        {"Apr", platform::Utf8ToCp1251("Апр")},
        {"May", platform::Utf8ToCp1251("Май")},
        {"Jun", platform::Utf8ToCp1251("Июн")},
        {"Jul", platform::Utf8ToCp1251("Июл")},
        {"Aug", platform::Utf8ToCp1251("Авг")},
        {"Sep", platform::Utf8ToCp1251("Сен")},
        {"Oct", platform::Utf8ToCp1251("Окт")},
        {"Nov", platform::Utf8ToCp1251("Ноя")},
        {"Dec", platform::Utf8ToCp1251("Дек")},
    }};
    // Read as "%s %d %d" would: a word, then two numbers, each after optional white space.
    const char* p = text.c_str();
    while (IsSpace(*p))
        ++p;
    const char* wordStart = p;
    while (*p && !IsSpace(*p))
        ++p;
    const std::string word(wordStart, p);
    if (word.empty())
        return;
    int numbers[2] = {0, 0};
    for (int& number : numbers) {
        const char* end = nullptr;
        number = ParseIntAt(p, &end);
        // No digits were read. The text is still unchanged here, as it is assigned only once the
        // word and both numbers are known.
        if (end == p)
            return;
        p = end;
    }
    for (const auto& [english, russian] : months) {
        // The match is exact and case-sensitive: "October" or "oct" leaves the text alone. After a
        // match, whatever followed the second number is dropped.
        if (word == english) {
            text = std::to_string(numbers[0]) + " " + russian + " " + std::to_string(numbers[1]);
            return;
        }
    }
}

void TransliterateToLatin(std::string& text) {
    // Cyrillic capitals 0xC0..0xDF and small letters 0xE0..0xFF in alphabet order; Ё and ё apart.
    static constexpr char capitals[] = "ABVGDEGZIIKLMNOPRSTYFXCCSS I EYY";
    static constexpr char smalls[] = "abvgdegziiklmnoprstyfxccss i eyy";
    // 32 letters and the terminating zero, so that each index from 0 to 31 below has an entry; the
    // blanks stand at the hard and soft signs.
    static_assert(sizeof(capitals) == 33 && sizeof(smalls) == 33);
    for (char& c : text) {
        // Plain char may be signed; without the cast, letters from 0xC0 up would compare as
        // negative numbers.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0xC0 && b <= 0xDF) {
            c = capitals[b - 0xC0];
        } else if (b >= 0xE0) {
            c = smalls[b - 0xE0];
        } else if (b == 0xA8) {
            c = 'E';
        } else if (b == 0xB8) {
            c = 'e';
        }
    }
}

CString FormatString(const char* format, ...) {
    // The C locale for this thread while formatting, so that numbers always take '.' as the point.
    const locale_t previous = uselocale(ClassicLocale());
    va_list args;
    va_start(args, format);
    // The measuring call uses up `args`, so the writing call needs a copy of its own.
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    CString text;
    if (size >= 0) {
        // vsnprintf also writes a terminating zero; the extra byte makes room for it and is cut
        // off afterwards.
        text.resize(static_cast<size_t>(size) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<size_t>(size));
    }
    va_end(again);
    uselocale(previous);
    return text;
}

CString UnquoteText(const CString& text) {
    if (text.size() < 3)
        return text;
    // The two ends are looked at separately, so a text with a quote on one side only loses just
    // that one.
    size_t begin = text.front() == '"' ? 1 : 0;
    size_t end = text.back() == '"' ? text.size() - 1 : text.size();
    return text.substr(begin, end - begin);
}
