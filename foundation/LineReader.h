#pragma once
// Splits a text into lines at CR and LF. The breaks after a line are stepped over, so empty lines are never
// returned; a text that begins with a line break yields no lines (its first read fails).

#include "platform/WinTypes.h"

#include <cstddef>

class CLineReader {
public:
    // The text stays the caller's and must outlive the reader.
    explicit CLineReader(const CString& text) : m_text(&text), m_position(0), m_length(text.size()) {}
    // The next line; false when none is left, or when a line break stands where the next line should start.
    bool ReadLine(CString& line);

private:
    void SkipLineBreaks();

    const CString* m_text;
    size_t m_position;
    size_t m_length;
};
