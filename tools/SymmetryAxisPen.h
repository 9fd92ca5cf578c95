#pragma once
// The pen the symmetric-drawing dialogs draw their axes with: inverted pixels, so the axes show on any
// background and drawing them twice takes them away, or a given colour; 1 to 3 pixels wide.

#include "platform/WinTypes.h"
#include "platform/dc/GdiObjects.h"

class CDC;
class CSymPaintData;

struct CAxisStyle {
    int colorType = 0; // 0 inverse colour, 1 the given colour
    COLORREF color = 255;
    int width = 1;
};

CAxisStyle AxisStyleOf(const CSymPaintData& settings);

// Selects the pen (and the inverting raster operation for colour type 0) while it lives.
class CAxisPen {
public:
    CAxisPen(CDC* dc, const CAxisStyle& style);
    ~CAxisPen();
    CAxisPen(const CAxisPen&) = delete;
    CAxisPen& operator=(const CAxisPen&) = delete;

    void Line(const CPoint& from, const CPoint& to);

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_oldPen = nullptr;
    int m_oldRop = 0;
};
