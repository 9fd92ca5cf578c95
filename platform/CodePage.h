#pragma once
// The one place where texts change encoding. Inside the programs every text is cp1251; UTF-8 and UTF-16
// appear only at the edges (widgets, file names, clipboard, pango).

#include <string>
#include <string_view>

namespace platform {

// The Unicode character of a cp1251 byte. The one unassigned byte, 0x98, maps to U+0098 as Windows does.
char32_t Cp1251ToUnicode(unsigned char byte);
// The cp1251 byte of a character, or -1 when cp1251 has none.
int UnicodeToCp1251(char32_t ch);

std::string Cp1251ToUtf8(std::string_view text);
// Characters cp1251 lacks, and malformed UTF-8 bytes, become '?'.
std::string Utf8ToCp1251(std::string_view text);
// Strict form for our own sources: false at malformed UTF-8 or a character cp1251 lacks, with the byte
// offset of the offending sequence in *badOffset.
bool Utf8ToCp1251Strict(std::string_view text, std::string& out, size_t* badOffset = nullptr);
std::u16string Cp1251ToUtf16(std::string_view text);
std::string Utf16ToCp1251(std::u16string_view text);
// UTF-16 (lone surrogates become U+FFFD) to UTF-8, for text handed to pango.
std::string Utf16ToUtf8(std::u16string_view text);
void AppendUtf8Char(std::string& out, char32_t ch);

// Case mapping of cp1251 text: ASCII and every Cyrillic letter of the code page.
char Cp1251ToUpper(char c);
char Cp1251ToLower(char c);
std::string Cp1251ToUpper(std::string_view text);
std::string Cp1251ToLower(std::string_view text);
// Compares as the upper-cased texts would; <0, 0 or >0.
int Cp1251CompareNoCase(std::string_view a, std::string_view b);

} // namespace platform
