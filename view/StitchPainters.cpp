/*
 * Draws cross, diagonal and partial stitches as thick pen strokes between the corners of a cell.
 * CStitchTools derives the bar width, contour offsets and pens from the rectangle and shading
 * parameters, and CPenSwitch selects those pens in turn. DrawPartStitch maps its codes to a whole
 * cell or a quarter and passes that to DrawDiagonalStitch or DrawCrossStitch, so a quarter stitch
 * gets its own, thinner bar. Where the contour is shown it outlines the bars; otherwise strokes
 * shifted by a pixel give them shaded edges.
 */
#include "view/StitchPainters.h"

#include "view/BeadShading.h"
#include "view/PainterTools.h"

#include <algorithm>

namespace {
// Bar width t, contour width cw with its half hw, the offsets s and s2 of the bar's sides and caps, and the
// four pens, all from the rectangle the stitch is drawn into.
class CStitchTools {
public:
    // For a 24 by 24 cell and contour width 1: t = 8, hw = 0, s = 1 + 4 = 5 and s2 = 6. An odd t
    // adds one to s, making up for the half lost in t / 2, and a tiny cell still gets a bar one
    // pixel wide.
    CStitchTools(const CRect& r, COLORREF color, const CBeadShadeParams& p)
        : t(std::max(1, std::min(r.Width(), r.Height()) / 3)), cw(p.m_contourWidth), hw(cw / 2),
          s(std::max(1, cw / 2) + t / 2 + (t % 2 != 0 ? 1 : 0)), s2(hw == 0 ? s + 1 : s), shown(p.IsShown()),
          m_contour(PS_SOLID, cw, p.m_contourColor), m_base(PS_SOLID, t, color) {
        COLORREF light, dark;
        GetShadePair(color, p, light, dark);
        m_light.CreatePen(PS_SOLID, t, light);
        m_dark.CreatePen(PS_SOLID, t, dark);
    }

    CPen* Contour() { return &m_contour; }
    CPen* Light() { return &m_light; }
    CPen* Dark() { return &m_dark; }
    CPen* Base() { return &m_base; }

    // These stay declared before the pens: members are initialised in declaration order, and s and
    // s2 build on the values before them.
    const int t, cw, hw, s, s2;
    const bool shown;

private:
    CPen m_contour, m_light, m_dark, m_base;
};

// Selects one pen after another; the caller's pen comes back at the end.
class CPenSwitch {
public:
    // It must end before the pens it selected are destroyed, so declare it after the CStitchTools
    // that owns them.
    explicit CPenSwitch(CDC* dc) : m_dc(dc), m_old(dc->GetCurrentPen()) {}
    ~CPenSwitch() { m_dc->SelectObject(m_old); }
    CPenSwitch(const CPenSwitch&) = delete;
    CPenSwitch& operator=(const CPenSwitch&) = delete;
    void Use(CPen* pen) { m_dc->SelectObject(pen); }

private:
    CDC* m_dc;
    CPen* m_old;
};

// The sides and caps of the bar from the upper right to the lower left.
void DrawRisingBarContour(CDC* dc, const CRect& r, const CStitchTools& k) {
    // Draws with whatever pen is selected, so the caller selects the contour pen first. The sides
    // run s to either side of the light bar's line, which is shifted one pixel left; the caps sit
    // hw inside the cell's edges.
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    DrawSegment(dc, R - 1 - k.s, T, L - 1 - k.s, B);
    DrawSegment(dc, R - 1 + k.s, T, L - 1 + k.s, B);
    DrawSegment(dc, R, T + k.hw, R - k.s2 - 1, T + k.hw);
    DrawSegment(dc, R - 1, T, R - 1, T + k.s2);
    DrawSegment(dc, L, B - k.hw - 1, L + k.hw + k.s2, B - k.hw - 1);
    DrawSegment(dc, L + k.hw, B, L + k.hw, B - k.hw - k.s2);
}

// The triangle a three-quarter cross leaves out; false for the full cross.
bool GetRemovedTriangle(const CRect& r, int code, int h2, POINT p[3]) {
    // The long side is moved off the diagonal by h2, half a bar, so the remaining bar is not cut
    // along its middle. In a 24-pixel cell at the origin with h2 = 4, code 23 removes (24,4),
    // (24,24), (4,24), the lower right. On false, p is left unset.
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    switch (code) {
    case 23:
        p[0] = {R, T + h2}, p[1] = {R, B}, p[2] = {L + h2, B};
        return true;
    case 24:
        p[0] = {L, T + h2}, p[1] = {R - h2, B}, p[2] = {L, B};
        return true;
    case 25:
        p[0] = {L + h2, T}, p[1] = {R, B - h2}, p[2] = {R, T};
        return true;
    case 26:
        p[0] = {L, B - h2}, p[1] = {R - h2, T}, p[2] = {L, T};
        return true;
    default:
        return false;
    }
}

void DrawCrossBars(CDC* dc, const CRect& r, CStitchTools& k) {
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    // The rising bar is finished first, so the falling one lies over it at the crossing. Without a
    // contour, light goes one pixel left, dark one pixel right, and the base between them leaves a
    // thin strip of each.
    CPenSwitch pens(dc);
    pens.Use(k.Light());
    DrawSegment(dc, R - 1, T, L - 1, B);
    if (k.shown) {
        pens.Use(k.Contour());
        DrawRisingBarContour(dc, r, k);
    } else {
        pens.Use(k.Dark());
        DrawSegment(dc, R + 1, T, L + 1, B);
        pens.Use(k.Base());
        DrawSegment(dc, R, T, L, B);
    }
    pens.Use(k.Dark());
    DrawSegment(dc, L + 1, T, R + 1, B);
    if (!k.shown) {
        pens.Use(k.Light());
        DrawSegment(dc, L - 1, T, R - 1, B);
        pens.Use(k.Base());
        DrawSegment(dc, L, T, R, B);
    } else {
        pens.Use(k.Contour());
        DrawSegment(dc, L + 1 - k.s, T, R + 1 - k.s, B);
        DrawSegment(dc, L + 1 + k.s, T, R + 1 + k.s, B);
        DrawSegment(dc, L, T + k.hw, L + k.s2, T + k.hw);
        DrawSegment(dc, L + k.hw, T, L + k.hw, T + k.s2);
        DrawSegment(dc, R, B - k.hw - 1, R - k.hw - k.s2, B - k.hw - 1);
        DrawSegment(dc, R - k.hw - 1, B, R - k.hw - 1, B - k.hw - k.s2);
    }
}
} // namespace

void DrawCrossStitch(CDC* dc, const CRect& r, COLORREF color, int code, const CBeadShadeParams* params) {
    CStitchTools k(r, color, *params);
    CRgn clip;
    if (!clip.CreateRectRgnIndirect(&r))
        return;
    POINT triangle[3];
    if (GetRemovedTriangle(r, code, k.t / 2, triangle)) {
        CRgn removed;
        if (removed.CreatePolygonRgn(triangle, 3, ALTERNATE))
            clip.CombineRgn(&clip, &removed, RGN_DIFF);
    }
    // The caller's clip comes back afterwards; inside it the bars are limited to the cell.
    const int saved = dc->SaveDC();
    // Combining with AND keeps the caller's own clip in force, so the stitch can only narrow it.
    dc->SelectClipRgn(&clip, RGN_AND);
    DrawCrossBars(dc, r, k);
    dc->RestoreDC(saved);
}

void DrawDiagonalStitch(CDC* dc, const CRect& r, COLORREF color, int direction, const CBeadShadeParams* params) {
    CStitchTools k(r, color, *params);
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    // Direction 1 rises to the right and other values fall. No clip is set here, unlike in
    // DrawCrossStitch. Without a contour the base covers all but a light strip on the left.
    CPenSwitch pens(dc);
    pens.Use(k.Light());
    if (direction == 1)
        DrawSegment(dc, R - 1, T, L - 1, B);
    else
        DrawSegment(dc, L - 1, T, R - 1, B);
    if (k.shown) {
        pens.Use(k.Contour());
        if (direction == 1) {
            DrawRisingBarContour(dc, r, k);
        } else {
            DrawSegment(dc, L - 1 - k.s, T, R - 1 - k.s, B);
            DrawSegment(dc, L - 1 + k.s, T, R - 1 + k.s, B);
            DrawSegment(dc, L, T + k.hw, L + k.s2, T + k.hw);
            DrawSegment(dc, L + k.hw, T, L + k.hw, T + k.s2);
            DrawSegment(dc, R, B - k.hw - 1, R - k.hw - k.s2 - 1, B - k.hw - 1);
            DrawSegment(dc, R - k.hw - 1, B, R - k.hw - 1, B - k.hw - k.s2);
        }
    } else {
        pens.Use(k.Base());
        if (direction == 1)
            DrawSegment(dc, R, T, L, B);
        else
            DrawSegment(dc, L, T, R, B);
    }
}

void DrawPartStitch(CDC* dc, const CRect& r, COLORREF color, int code, const CBeadShadeParams* params) {
    // An odd size gives its spare pixel to the right or lower quarters: 25 wide from 0 splits into
    // 12 and 13.
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const CRect quarters[4] = {CRect(r.left, r.top, cx, cy), CRect(cx, r.top, r.right, cy),
                               CRect(r.left, cy, cx, r.bottom), CRect(cx, cy, r.right, r.bottom)};
    // Quarters are indexed upper left, upper right, lower left, lower right. Codes 29 and 32 take
    // 0 and 3, which the falling diagonal crosses; 30 and 31 take 1 and 2 on the rising one.
    switch (code) {
    case 27:
    case 28:
        DrawDiagonalStitch(dc, r, color, code - 27, params);
        break;
    case 29:
    case 32:
        DrawDiagonalStitch(dc, quarters[code - 29], color, 0, params);
        break;
    case 30:
    case 31:
        DrawDiagonalStitch(dc, quarters[code - 29], color, 1, params);
        break;
    case 33:
    case 34:
    case 35:
    case 36:
        // 22 matches no case in GetRemovedTriangle, so the quarter gets a full cross.
        DrawCrossStitch(dc, quarters[code - 33], color, 22, params);
        break;
    default:
        break;
    }
}
