#include "view/DesignOverlays.h"

#include "design/Wire.h"
#include "foundation/Numbers.h"
#include "foundation/Units.h"
#include "platform/dc/DC.h"

#include <cmath>

int WireWidthToPixels(const CWireItem& wire, const CRect& target, double designWidthInches) {
    double designMm = designWidthInches;
    InchesToUnits(designMm, UNIT_MILLIMETRE);
    if (!(designMm > 0.0) || !std::isfinite(designMm)) {
        return 1;
    }
    const int width = RoundToInt(target.Width() * static_cast<double>(wire.m_thickness) / designMm);
    return width < 0 ? 1 : width;
}

void DrawWires(CDC* dc, const CRect& designRect, const CWire& wires, double designWidthInches) {
    const double w = designRect.Width(), h = designRect.Height();
    for (const CWireItem& wire : wires.m_items) {
        CPen pen(PS_SOLID, WireWidthToPixels(wire, designRect, designWidthInches), wire.m_color);
        CPen* old = dc->SelectObject(&pen);
        for (const CDoubleRect& s : wire.m_segments) {
            dc->MoveTo(RoundToInt(designRect.left + w * s.first.x), RoundToInt(designRect.top + h * s.first.y));
            dc->LineTo(RoundToInt(designRect.left + w * s.second.x), RoundToInt(designRect.top + h * s.second.y));
        }
        dc->SelectObject(old);
    }
}

void ShiftMarkRect(CRect& rect, int mode) {
    const int w = rect.Width() * 22 / 20, h = rect.Height() * 11 / 8;
    switch (mode) {
    case 1:
        rect.OffsetRect(0, h);
        break;
    case 2:
        rect.InflateRect(0, h);
        break;
    case 3:
        rect.OffsetRect(w, 0);
        break;
    case 4:
        rect.InflateRect(w, 0);
        break;
    default:
        break;
    }
}

void MoveLabelTowardCenter(const CPoint& center, CRect& label) {
    const CPoint c = label.CenterPoint();
    const double dx = c.x - center.x, dy = c.y - center.y;
    if (dx > -1.5 && dx < 1.5) {
        label.InflateRect(0, label.Width() / 2);
        return;
    }
    const double half = label.Width() / 2.0;
    const double sign = dx > 0 ? -1.0 : 1.0;
    label.OffsetRect(RoundToInt(sign * half), RoundToInt(sign * half * dy / dx));
}

CPoint SegmentMidpoint(const CRect& a, const CRect& b) {
    const CPoint ca = a.CenterPoint(), cb = b.CenterPoint();
    return CPoint((ca.x + cb.x) / 2, (ca.y + cb.y) / 2);
}
