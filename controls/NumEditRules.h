#pragma once
// The rules of the numeric edit boxes without their windows: which typed characters pass, and what the checks
// posted after a character make of the text.

#include "platform/WinTypes.h"

#include <functional>
#include <optional>

constexpr int kBackspaceChar = 8;

// The text's leading digits as a number, 0 when it starts with none; saturates far above any maximum.
long long ReadLeadingNumber(const CString& text);

// Digits and backspace pass; '.' only when allowed and the text has none yet.
bool NumEditAcceptsChar(const CString& text, int ch, bool allowDecimalPoint);
// A pasted text passes when each of its characters would, typed in turn after the current text (a backspace
// never does); `accepts` is the box's rule for one typed character.
bool EditAcceptsPaste(const CString& text, const CString& pasted,
                      const std::function<bool(const CString&, int)>& accepts);

// The range check: the text to show instead, or nothing when it stays (an empty text stays).
std::optional<CString> CheckNumRange(const CString& text, int minimum, int maximum);
// The decimal check: the last valid text when the decimals or the whole part exceed their maximum.
std::optional<CString> CheckFloatText(const CString& text, const CString& lastValid, int maxDecimals,
                                      unsigned int maxValue);
