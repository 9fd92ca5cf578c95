/*
 * Decides which characters a numeric edit box takes and what its text turns into afterwards.
 * EditAcceptsPaste replays a paste through the box's rule for typed characters, while
 * CheckNumRange and CheckFloatText judge the text by the number ReadLeadingNumber finds in it.
 * Nothing is kept between calls: the caller supplies the last valid text.
 */
#include "controls/NumEditRules.h"

namespace {
// Larger than any int or unsigned maximum, small enough never to overflow while reading.
constexpr long long kSaturation = 1'000'000'000'000LL;
} // namespace

long long ReadLeadingNumber(const CString& text) {
    long long n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + (c - '0');
        // Clamping in every round keeps the next multiplication small, however many digits follow.
        if (n > kSaturation)
            n = kSaturation;
    }
    return n;
}

bool NumEditAcceptsChar(const CString& text, int ch, bool allowDecimalPoint) {
    if ((ch >= '0' && ch <= '9') || ch == kBackspaceChar)
        return true;
    return ch == '.' && allowDecimalPoint && text.find('.') == CString::npos;
}

bool EditAcceptsPaste(const CString& text, const CString& pasted,
                      const std::function<bool(const CString&, int)>& accepts) {
    CString sofar = text;
    for (const char c : pasted) {
        if (c == kBackspaceChar || !accepts(sofar, static_cast<unsigned char>(c)))
            return false;
        // Later characters are judged against the grown text, so "1.2.3" fails at its second
        // point.
        sofar += c;
    }
    return true;
}

std::optional<CString> CheckNumRange(const CString& text, int minimum, int maximum) {
    if (text.empty())
        return std::nullopt;
    const long long n = ReadLeadingNumber(text);
    if (n > maximum)
        return std::to_string(maximum);
    if (n < minimum)
        return std::to_string(minimum);
    return std::nullopt;
}

std::optional<CString> CheckFloatText(const CString& text, const CString& lastValid, int maxDecimals,
                                      unsigned int maxValue) {
    if (text.empty())
        return std::nullopt;
    const size_t point = text.find('.');
    // "12.345" has size 6 and its point at 2, which makes 3 decimals.
    if (point != CString::npos && static_cast<long long>(text.size() - point - 1) > maxDecimals)
        return lastValid;
    if (ReadLeadingNumber(text) > static_cast<long long>(maxValue))
        return lastValid;
    return std::nullopt;
}
