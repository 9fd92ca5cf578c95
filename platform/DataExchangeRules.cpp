/*
 * Turns edit text into numbers and numbers into text. The integer parsers share one 64-bit parse
 * and then narrow it to their own range; the float parser narrows the result of the double one in
 * the same way. A refusal is just an empty optional, and the message texts are built separately
 * from string resources.
 */
#include "platform/DataExchangeRules.h"

#include "platform/Resources.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace platform {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The text without blanks around it; empty when nothing else is left.
CString Trimmed(const CString& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// A signed decimal number of the whole text, in 64 bits.
std::optional<long long> ParseWhole(const CString& text) {
    const CString t = Trimmed(text);
    if (t.empty())
        return std::nullopt;
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size())
        return std::nullopt;
    // Checked by hand because strtoll would stop quietly at the first foreign character and read
    // "12a" as 12.
    for (size_t k = i; k < t.size(); ++k) {
        if (t[k] < '0' || t[k] > '9')
            return std::nullopt;
    }
    // strtoll reports overflow through errno and does not clear it on success, so a stale ERANGE
    // would refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(t.c_str(), &end, 10);
    if (errno == ERANGE)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<int> ParseDdxInt(const CString& text) {
    const auto v = ParseWhole(text);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<UINT> ParseDdxUInt(const CString& text) {
    const auto v = ParseWhole(text);
    // "-1" is a whole number to ParseWhole; it is refused here instead of wrapping to a large
    // unsigned value.
    if (!v || *v < 0 || *v > std::numeric_limits<UINT>::max())
        return std::nullopt;
    return static_cast<UINT>(*v);
}

std::optional<long> ParseDdxLong(const CString& text) {
    const auto v = ParseWhole(text);
    if (!v || *v < std::numeric_limits<long>::min() || *v > std::numeric_limits<long>::max())
        return std::nullopt;
    return static_cast<long>(*v);
}

std::optional<double> ParseDdxDouble(const CString& text) {
    CString t = Trimmed(text);
    if (t.empty())
        return std::nullopt;
    // Digits, one decimal mark of either kind, an exponent; parsed in the C locale's form.
    bool digits = false, mark = false, exponent = false;
    for (size_t i = 0; i < t.size(); ++i) {
        char& c = t[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if ((c == '.' || c == ',') && !mark && !exponent) {
            // Only one mark is taken, so "1,234.5" with a thousands separator is refused.
            mark = true;
            c = '.';
        } else if ((c == '-' || c == '+') && (i == 0 || t[i - 1] == 'e' || t[i - 1] == 'E')) {
        } else if ((c == 'e' || c == 'E') && digits && !exponent) {
            exponent = true;
            // The exponent needs digits of its own: "1e" ends with digits false and is refused,
            // "1e5" passes.
            digits = false;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    // strtod reads the locale's decimal mark, so the mark is given in that form.
    if (const size_t dot = t.find('.'); dot != CString::npos)
        t[dot] = *std::localeconv()->decimal_point;
    char* end = nullptr;
    const double value = std::strtod(t.c_str(), &end);
    // A value too large for a double, such as "1e999", comes back as infinity and is refused here.
    if (end == nullptr || *end != 0 || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<float> ParseDdxFloat(const CString& text) {
    const auto value = ParseDdxDouble(text);
    // Tested before the cast, because converting a double beyond float's range is undefined.
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*value);
}

CString FormatDdxInt(long long value) {
    return std::to_string(value);
}

namespace {
CString FormatReal(double value, int digits) {
    char buffer[64];
    // %g drops trailing zeros and changes to exponent form for large values: with 6 digits, 0.5
    // gives "0.5" and 1234567 gives "1.23457e+06".
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    CString text = buffer;
    for (char& c : text) {
        if (c == ',')
            c = '.';
    }
    return text;
}
} // namespace

CString FormatDdxDouble(double value) {
    return FormatReal(value, 15);
}

CString FormatDdxFloat(float value) {
    return FormatReal(value, 6);
}

CString FormatDdxMessage(const CString& format, const CString& arg1, const CString& arg2) {
    CString out;
    for (size_t i = 0; i < format.size(); ++i) {
        // The format is walked once, so a "%1" inside an argument is not expanded again; a '%'
        // before anything else is copied as it stands.
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == '1' || format[i + 1] == '2')) {
            out += format[i + 1] == '1' ? arg1 : arg2;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

CString DdxMessage(UINT id, const CString& arg1, const CString& arg2) {
    return FormatDdxMessage(LoadResourceString(id), arg1, arg2);
}

} // namespace platform
