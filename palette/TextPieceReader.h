#pragma once
// Reads a text held in memory the way the text palette reader takes its lines: pieces of at most a given number
// of characters, each ending after a line feed when one comes first, with CR LF read as LF.

#include "platform/WinTypes.h"

#include <cstddef>

class CTextPieceReader {
public:
    CTextPieceReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

    // False at the end of the text.
    bool ReadPiece(CString& piece, size_t limit);

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_position = 0;
};
