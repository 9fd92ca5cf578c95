#pragma once
// One cell of a symbol grid picture: the symbol text, its colour, the cell's background and whether the text is
// drawn.

#include "platform/WinTypes.h"

struct CSymbolCell {
    CString m_text;
    COLORREF m_textColor = 0;
    COLORREF m_background = 0xFFFFFF;
    BYTE m_drawText = 0;
};
