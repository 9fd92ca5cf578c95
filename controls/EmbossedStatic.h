#pragma once
// What the embossed heading static paints: its text centred line by line as raised lettering in three
// colours on a plain background.

#include "platform/WinTypes.h"

class CDC;

class C3dColorStaticLook {
public:
    C3dColorStaticLook(COLORREF face, COLORREF upperLeft, COLORREF lowerRight, COLORREF background);

    // Copies the font description; the font is made from it on every paint.
    void SetLogFont(const LOGFONT& font);

    // Paints the client rectangle (origin 0, 0) with the text.
    void Paint(CDC* dc, const CRect& client, const CString& text) const;

private:
    COLORREF m_face;
    COLORREF m_upperLeft;
    COLORREF m_lowerRight;
    COLORREF m_background;
    LOGFONT m_font{};
};
