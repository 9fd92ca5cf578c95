/*
 * Copies bytes one by one from a position kept between calls, so the next piece starts where the
 * last one stopped.
 */
#include "palette/TextPieceReader.h"

bool CTextPieceReader::ReadPiece(CString& piece, size_t limit) {
    piece.clear();
    while (m_position < m_size && piece.size() < limit) {
        char c = static_cast<char>(m_data[m_position++]);
        // CR LF counts as one character towards the limit; a CR followed by anything else, or
        // ending the text, stays in the piece.
        if (c == '\r' && m_position < m_size && m_data[m_position] == '\n')
            c = static_cast<char>(m_data[m_position++]);
        piece += c;
        if (c == '\n')
            break;
    }
    return !piece.empty();
}
