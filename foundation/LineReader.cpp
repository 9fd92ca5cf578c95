#include "foundation/LineReader.h"

namespace {
bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}
} // namespace

void CLineReader::SkipLineBreaks() {
    while (m_position < m_length && IsLineBreak((*m_text)[m_position]))
        ++m_position;
}

bool CLineReader::ReadLine(CString& line) {
    if (m_position >= m_length)
        return false;
    // A break where a line should start ends the reading: it steps over that one break and yields nothing. Reads
    // stop at the first failure, so a text that begins with a line break gives no lines.
    if (IsLineBreak((*m_text)[m_position])) {
        ++m_position;
        return false;
    }
    size_t end = m_position;
    while (end < m_length && !IsLineBreak((*m_text)[end]))
        ++end;
    line.assign(*m_text, m_position, end - m_position);
    m_position = end;
    SkipLineBreaks();
    return true;
}
