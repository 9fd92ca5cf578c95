#pragma once
// Splits a text into lines at CR and LF. Line breaks are stepped over wherever they stand, so empty lines are
// never returned and a text that begins with a line break still yields its lines.

#include "platform/WinTypes.h"

#include <cstddef>

class CLineReader {
public:
    // The text stays the caller's and must outlive the reader.
    explicit CLineReader(const CString& text) : m_text(&text), m_position(0), m_length(text.size()) {}
    // The next line; false when none is left.
    bool ReadLine(CString& line);

private:
    void SkipLineBreaks();

    const CString* m_text;
    size_t m_position;
    size_t m_length;
};
