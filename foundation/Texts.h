#pragma once
// Text services shared by dialogs, views and exports. Texts are cp1251; numbers are read and written with
// '.' as the decimal point whatever the process locale.

#include "platform/WinTypes.h"

#include <string>

// The number with `separator` between groups of three digits ("1 234 567").
CString FormatGroupedNumber(DWORD number, char separator);
void FormatGroupedNumberTo(CString& out, DWORD number, char separator);

// A printf format for an int as wide as the digits of (maximum - 1): 10 → "%1d", 11 → "%2d".
CString MakeNumberFormat(int maximum);

// True when every character is a blank (space or tab); an empty text too.
bool IsBlankText(const CString& text);
// The int value of the text with every blank removed, as the C library reads it; saturates at the int range.
int ParseIntIgnoringSpaces(const CString& text);
// The C library's reading of an int: leading number, rest ignored, 0 when none; saturates at the int range.
int ParseInt(const CString& text);
// The C library's reading of a double with '.' as the point: leading number, rest ignored, 0 when none.
double ParseDouble(const CString& text);

// Position of the first occurrence of `sub` in `text` with case folded (Latin and Cyrillic); -1 when absent,
// 0 for an empty `sub`.
int FindNoCase(const CString& text, const CString& sub);

// A text of three or more characters without one leading and one trailing double quote, where present;
// shorter texts unchanged.
CString UnquoteText(const CString& text);

// "Oct  7 2025" → "7 Окт 2025"; any other text stays as it is.
void LocalizeDateText(CString& text);

// Replaces each Cyrillic letter by one Latin letter or a blank; the length never changes.
void TransliterateToLatin(std::string& text);

// The text printf makes of the format and arguments in the C locale, however long; empty when the format is
// refused.
CString FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
