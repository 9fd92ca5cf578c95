#pragma once
// The headless half of dialog data exchange: how a control's text becomes a number and back, and the
// messages a refused value shows. Numbers take '.' or ',' as the decimal mark whatever the locale.

#include "platform/WinTypes.h"

#include <optional>

// The framework's data-exchange messages in the string table.
constexpr UINT AFX_IDP_PARSE_INT = 61712;         // "Please enter an integer."
constexpr UINT AFX_IDP_PARSE_REAL = 61713;        // "Please enter a number."
constexpr UINT AFX_IDP_PARSE_INT_RANGE = 61714;   // "... between %1 and %2."
constexpr UINT AFX_IDP_PARSE_REAL_RANGE = 61715;  // "... between %1 and %2."
constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 61716; // "... no more than %1 characters."
constexpr UINT AFX_IDP_PARSE_UINT = 61719;        // "Please enter a positive integer."

namespace platform {

// Whole texts only: blanks around the number are allowed, anything else refuses it; so does a value
// outside the type's range.
std::optional<int> ParseDdxInt(const CString& text);
std::optional<UINT> ParseDdxUInt(const CString& text);
std::optional<long> ParseDdxLong(const CString& text);
std::optional<double> ParseDdxDouble(const CString& text);
// A double that fits a float.
std::optional<float> ParseDdxFloat(const CString& text);

// Numbers as an edit shows them (doubles with 15 significant digits, floats with 6, and '.').
CString FormatDdxInt(long long value);
CString FormatDdxDouble(double value);
CString FormatDdxFloat(float value);

// The message's text with %1 and %2 replaced.
CString FormatDdxMessage(const CString& format, const CString& arg1, const CString& arg2 = {});
// The refusal of a value: the message of string `id` with its arguments.
CString DdxMessage(UINT id, const CString& arg1 = {}, const CString& arg2 = {});

} // namespace platform
