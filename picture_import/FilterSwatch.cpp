/*
 * Fills the swatch with the filter's colour and writes its red, green and blue values over it, in
 * black or white as the fill requires.
 */
#include "picture_import/FilterSwatch.h"

#include "controls/ColorFilterData.h"
#include "foundation/ContrastColors.h"
#include "foundation/LogFont.h"
#include "foundation/Texts.h"
#include "platform/dc/DC.h"

void PaintFilterSwatch(CDC& dc, const CRect& swatch, const CColorFilterData& filter) {
    if (!filter.m_on)
        return;
    const COLORREF c = filter.m_color;
    dc.FillSolidRect(&swatch, c);
    CFont font;
    font.CreateFontIndirect(&static_cast<const LOGFONT&>(CLogFont("Tahoma", 15)));
    CFont* old = dc.SelectObject(&font);
    // Keeps the fill visible between the letters.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.SetTextColor(GetBlackOrWhiteTextColor(c));
    dc.TextOut(swatch.left + 1, swatch.top + 1, FormatString("rgb %d %d %d", GetRValue(c), GetGValue(c), GetBValue(c)));
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
    // The local font has to be out of the context before it is destroyed on return.
    dc.SelectObject(old);
}
