/*
 * Converts text between cp1251, UTF-8 and UTF-16, and folds case and compares directly on cp1251
 * bytes. Conversions go through single Unicode code points: one step decodes a character, the next
 * encodes it. Lenient conversions to cp1251 put '?' where a character has no byte, while the
 * strict one stops and reports the place. Apart from the constant tables there is no shared state.
 */
#include "platform/CodePage.h"

#include <array>

namespace platform {
namespace {

// Indexed by byte - 0x80 and covers 0x80..0xBF. The entries are distinct and lie outside both
// ASCII and U+0410..U+044F, so the reverse search in UnicodeToCp1251 gives back the same byte.
// Byte 0x98 maps to U+0098, its own value, so it survives a round trip as well.
constexpr std::array<char16_t, 64> kHigh80 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Pairs of (upper, lower) cp1251 letters outside the regular А..я block.
constexpr std::array<std::pair<unsigned char, unsigned char>, 15> kCasePairs = {{{0x80, 0x90},
                                                                                  {0x81, 0x83},
                                                                                  {0x8A, 0x9A},
                                                                                  {0x8C, 0x9C},
                                                                                  {0x8D, 0x9D},
                                                                                  {0x8E, 0x9E},
                                                                                  {0x8F, 0x9F},
                                                                                  {0xA1, 0xA2},
                                                                                  {0xA3, 0xBC},
                                                                                  {0xA5, 0xB4},
                                                                                  {0xA8, 0xB8},
                                                                                  {0xAA, 0xBA},
                                                                                  {0xAF, 0xBF},
                                                                                  {0xB2, 0xB3},
                                                                                  {0xBD, 0xBE}}};

// Picks the length from the value and puts six bits in each trailing byte: U+2116 becomes E2 84
// 96. Nothing is validated here, so callers must keep out surrogates and values above U+10FFFF.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; advances i. Malformed input yields U+FFFD and moves one byte.
char32_t NextUtf8(std::string_view text, size_t& i) {
    // The caller must ensure i < text.size().
    const auto b0 = static_cast<unsigned char>(text[i]);
    int len = 0;
    char32_t c = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        c = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The sequence is cut off by the end of the text. This test also keeps the loop below within
    // bounds.
    if (i + len > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read again as
            // a start: D0 41 yields U+FFFD and then 'A'.
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // The smallest value that needs each length, indexed by len. It rejects overlong forms: C0 AF
    // decodes to 0x2F, which is below 0x80.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += len;
    return c;
}

// U+FFFD has no cp1251 byte either, so each malformed byte that NextUtf8 steps over ends up as one
// '?'.
char ToByte(char32_t c) {
    const int b = UnicodeToCp1251(c);
    return static_cast<char>(b < 0 ? '?' : b);
}

} // namespace

char32_t Cp1251ToUnicode(unsigned char byte) {
    if (byte < 0x80) return byte;
    // The top 64 bytes run parallel to U+0410..U+044F, so an offset is enough: 0xFF gives 0x0410 +
    // 0x3F = 0x044F.
    if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
    return kHigh80[byte - 0x80];
}

int UnicodeToCp1251(char32_t ch) {
    if (ch < 0x80) return static_cast<int>(ch);
    if (ch >= 0x0410 && ch <= 0x044F) return static_cast<int>(0xC0 + (ch - 0x0410));
    // A linear search through 64 entries, reached only by characters outside the two direct
    // ranges.
    for (size_t k = 0; k < kHigh80.size(); ++k) {
        if (kHigh80[k] == ch) return static_cast<int>(0x80 + k);
    }
    return -1;
}

std::string Cp1251ToUtf8(std::string_view text) {
    std::string out;
    // Only an estimate: some characters, such as U+2116, take three bytes, and the string then
    // grows.
    out.reserve(text.size() * 2);
    for (char c : text) AppendUtf8(out, Cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1251(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) out += ToByte(NextUtf8(text, i));
    return out;
}

// On failure out keeps the characters converted before the bad one. badOffset may be null, and is
// written only on failure.
bool Utf8ToCp1251Strict(std::string_view text, std::string& out, size_t* badOffset) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // Kept because NextUtf8 moves i on; the offset reported is the byte where the character
        // starts.
        const size_t start = i;
        const char32_t c = NextUtf8(text, i);
        // A U+FFFD properly encoded in the input is refused just like malformed bytes, since the
        // decoder returns the same value for both.
        const int b = c == 0xFFFD ? -1 : UnicodeToCp1251(c);
        if (b < 0) {
            if (badOffset) *badOffset = start;
            return false;
        }
        out += static_cast<char>(b);
    }
    return true;
}

std::u16string Cp1251ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // The cast loses nothing, as every cp1251 character fits in one UTF-16 unit.
    for (char c : text) out += static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf16ToCp1251(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        // A full pair gives a single '?'. A lone surrogate takes the other branch and also becomes
        // '?', since no byte maps to it.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            ++i; // a pair: outside the code page in any case
            out += '?';
        } else {
            out += ToByte(u);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // An unpaired half must be replaced, because AppendUtf8 would encode it as it stands.
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

void AppendUtf8Char(std::string& out, char32_t ch) { AppendUtf8(out, ch); }

char Cp1251ToUpper(char c) {
    // Unsigned, because a plain char may be negative for bytes from 0x80 up and the range tests
    // would then fail.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
    // Lower case 0xE0..0xFF sits 32 above upper case 0xC0..0xDF. Letters outside that block have
    // no fixed distance and need the pair table: 0xB8 becomes 0xA8.
    if (b >= 0xE0) return static_cast<char>(b - 32);
    for (auto [upper, lower] : kCasePairs) {
        if (b == lower) return static_cast<char>(upper);
    }
    return c;
}

char Cp1251ToLower(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
    if (b >= 0xC0 && b <= 0xDF) return static_cast<char>(b + 32);
    for (auto [upper, lower] : kCasePairs) {
        if (b == upper) return static_cast<char>(lower);
    }
    return c;
}

std::string Cp1251ToUpper(std::string_view text) {
    std::string out(text);
    // One byte always maps to one byte, so the text can be changed in place and keeps its length.
    for (char& c : out) c = Cp1251ToUpper(c);
    return out;
}

std::string Cp1251ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = Cp1251ToLower(c);
    return out;
}

// Orders by the upper-cased byte value, not by the alphabet: 0xA8 sorts before 0xC0, although that
// letter comes later in Russian.
int Cp1251CompareNoCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(Cp1251ToUpper(a[i]));
        const auto cb = static_cast<unsigned char>(Cp1251ToUpper(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // The common part is equal, so the shorter text comes first: "ab" against "ABC" gives -1.
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace platform
