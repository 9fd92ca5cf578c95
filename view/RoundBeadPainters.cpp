#include "view/RoundBeadPainters.h"

#include "foundation/ContrastColors.h"
#include "view/BeadShading.h"
#include "view/PainterTools.h"
#include "view/RingMaskCache.h"

#include <algorithm>

namespace {
// Rings from the colour at the rim towards light, one pixel inwards each.
void DrawBallRings(CDC* dc, const CRect& r, COLORREF color, COLORREF light) {
    int n = std::min(r.Width() / 2, r.Height() / 2);
    if (n <= 0)
        n = 1;
    const CColorSteps steps(color, light, n);
    CRect ring = r;
    for (int i = 0; i < n; ++i) {
        const COLORREF c = steps.At(i);
        CScopedPen pen(dc, 1, c);
        CScopedBrush brush(dc, c);
        dc->Ellipse(&ring);
        ring.DeflateRect(1, 1);
    }
}

// A line of a 2-pixel pen.
void DrawThickSegment(CDC* dc, COLORREF color, int x0, int y0, int x1, int y1) {
    CScopedPen pen(dc, 2, color);
    DrawSegment(dc, x0, y0, x1, y1);
}
} // namespace

void DrawBallBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    COLORREF light, dark;
    GetShadePair(color, *params, light, dark);
    DrawBallRings(dc, r, color, light);
    params->DrawEllipseContour(dc, r);
}

void DrawTiltedBallBead(CDC* dc, const CRect& r, COLORREF color, int code, const CBeadShadeParams* params) {
    COLORREF light, dark;
    GetBeadShadeColors(color, light, dark);
    DrawBallRings(dc, r, color, light);

    CRgn cell, moved;
    CRect shifted = r;
    const int dx = (16 * r.Width()) / 32, dy = (17 * r.Height()) / 32;
    shifted.OffsetRect(code == 2 ? -dx : dx, dy);
    if (cell.CreateEllipticRgnIndirect(&r) && moved.CreateEllipticRgnIndirect(&shifted) &&
        cell.CombineRgn(&cell, &moved, RGN_AND) == COMPLEXREGION) {
        COLORREF unused, crescent;
        GetBeadShadeColorsByDepth(color, 24, unused, crescent);
        CBrush brush(crescent);
        dc->FillRgn(&cell, &brush);
    }
    params->DrawEllipseContour(dc, r);
}

void DrawCircleBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    {
        CScopedPen pen(dc, 1, color);
        CScopedBrush brush(dc, color);
        dc->Ellipse(&r);
    }
    const int a = r.Width() >> 1, b = r.Height() >> 1;
    COLORREF light, dark;
    GetShadePair(color, *params, light, dark);
    DrawShadedEllipseRim(dc, CPoint(r.left + a, r.top + b), a, b, light, dark);
    params->DrawEllipseContour(dc, r);
}

void DrawCenteredBeadShape(CDC* dc, const CRect& r, int percent, COLORREF color, const CBeadShadeParams* params) {
    const int w = r.Width(), h = r.Height();
    const int iw = percent * w / 100, ih = percent * h / 100;
    const int il = (r.left + r.right) / 2 - iw / 2, it = (r.top + r.bottom) / 2 - ih / 2;
    const CRect inner(il, it, il + iw, it + ih);
    if (const CRingMask* mask = GetRingMask(w, h, percent))
        dc->SetPixelsV(mask->m_points.data(), mask->m_points.size(), r.left, r.top, color);
    params->DrawEllipseContour(dc, r);
    params->DrawEllipseContour(dc, inner);
}

namespace {
// Dark at the two long edges, light in the middle; horizontal cylinders lie along the rows.
void DrawCylinder(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params, bool horizontal) {
    COLORREF light, dark;
    GetShadePair(color, *params, light, dark);
    if (horizontal) {
        const int m = (r.top + r.bottom) / 2;
        FillVerticalGradientRect(dc, CRect(r.left, r.top, r.right, m), dark, light, 1);
        FillVerticalGradientRect(dc, CRect(r.left, m, r.right, r.bottom), light, dark, 1);
        DrawThickSegment(dc, dark, r.left, r.top, r.left, r.bottom);
        DrawThickSegment(dc, dark, r.right, r.top, r.right, r.bottom);
    } else {
        const int m = (r.left + r.right) / 2;
        FillGradientRect(dc, CRect(r.left, r.top, m, r.bottom), dark, light, 1);
        FillGradientRect(dc, CRect(m, r.top, r.right, r.bottom), light, dark, 1);
        DrawThickSegment(dc, dark, r.left, r.top, r.right, r.top);
        DrawThickSegment(dc, dark, r.left, r.bottom, r.right, r.bottom);
    }
    params->DrawRectContour(dc, r);
}
} // namespace

void DrawHorizontalCylinderBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    DrawCylinder(dc, r, color, params, true);
}

void DrawVerticalCylinderBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    DrawCylinder(dc, r, color, params, false);
}

void DrawRaisedSquareBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    COLORREF light, dark;
    GetShadePair(color, *params, light, dark);
    const int n = std::min(r.Width(), r.Height()) / 2 + 1;
    const CColorSteps steps(dark, light, n);
    CRect ring = r;
    for (int i = 0; i < n; ++i) {
        CScopedPen pen(dc, 2, steps.At(i));
        dc->Rectangle(&ring);
        ring.DeflateRect(1, 1);
        if (ring.right < ring.left || ring.bottom < ring.top)
            break;
    }
    params->DrawRectContour(dc, r);
}

void DrawSquareBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    CRgn cell;
    if (cell.CreateRectRgnIndirect(&r)) {
        CBrush brush(color);
        dc->FillRgn(&cell, &brush);
    }
    params->DrawRectContour(dc, r);
}

void DrawCrossedCell(CDC* dc, const CRect& r, COLORREF color) {
    CBrush brush(color);
    dc->FillRect(&r, &brush);
    CScopedPen pen(dc, 1, GetBlackOrWhiteTextColor(color));
    DrawSegment(dc, r.left, r.top, r.right, r.bottom);
    DrawSegment(dc, r.left, r.bottom, r.right, r.top);
}

void DrawContrastEllipseMark(CDC* dc, const CRect& r, COLORREF color) {
    CScopedPen pen(dc, 1, GetThresholdContrastColor(color));
    const int y = (r.top + r.bottom) / 2;
    dc->Arc(r.left, r.top, r.right, r.bottom, r.left, y, r.left, y);
}

void DrawContrastFrameMark(CDC* dc, const CRect& r, COLORREF color) {
    CBrush brush(GetThresholdContrastColor(color));
    dc->FrameRect(&r, &brush);
}

void DrawEmptyCellMark(CDC* dc, const CRect& r) {
    CScopedPen pen(dc, 1, RGB(0, 0, 0));
    DrawSegment(dc, r.left, r.top, r.right, r.top);
    DrawSegment(dc, r.left, r.top, r.left, r.bottom);
    DrawSegment(dc, r.left, r.bottom, r.right, r.bottom);
    DrawSegment(dc, r.right, r.top, r.right, r.bottom);
    DrawSegment(dc, r.left, r.top, r.right, r.bottom);
    DrawSegment(dc, r.right, r.top, r.left, r.bottom);
}
