/*
 * Gives the bead painters their light and dark colours, gradients, elliptic rim and contour
 * outlines. GetShadePair picks between the two ways of deriving a colour pair, and
 * DrawFaceGradient feeds such a pair into a gradient fill. The contour methods share the record's
 * width and colour and return before making a pen when the contour is hidden. No state is kept
 * here between calls.
 */
#include "view/BeadShading.h"

#include "foundation/ContrastColors.h"
#include "foundation/Rotation.h"
#include "palette/RgbColor.h"
#include "platform/dc/System.h"
#include "view/PainterTools.h"
#include "view/RimGeometry.h"

#include <algorithm>
#include <cmath>

namespace {
template <class F> COLORREF MapChannels(COLORREF c, F f) {
    return RGB(f(GetRValue(c)), f(GetGValue(c)), f(GetBValue(c)));
}

// Lines of a 2-pixel pen across the rectangle every step rows, blending from one colour to the other.
void FillVerticalGradient(CDC* dc, const CRect& r, COLORREF from, COLORREF to, int step) {
    const int n = r.Height();
    if (n <= 0)
        return;
    const CColorSteps steps(from, to, n);
    // A step below 1 counts as 1, or the loop would never end. The pen is two pixels wide, so
    // steps above 2 leave rows between the lines unpainted.
    for (int k = 0; k < n; k += std::max(step, 1)) {
        CScopedPen pen(dc, 2, steps.At(k));
        DrawSegment(dc, r.left, r.top + k, r.right, r.top + k);
    }
}
} // namespace

void GetBeadShadeColors(COLORREF color, COLORREF& light, COLORREF& dark) {
    dark = MapChannels(color, [](int c) { return c / 2; });
    light = MapChannels(color, [](int c) {
        // The added 10 keeps black from having a black highlight: 0 gives 10, 4 gives 8 and then
        // 18, 5 gives 10 and stays, 200 is capped at 255.
        const int l = std::min(2 * c, 255);
        return l < 10 ? l + 10 : l;
    });
}

void GetBeadShadeColorsByDepth(COLORREF color, int depth, COLORREF& light, COLORREF& dark) {
    // The sum is made in 64 bits, so even a huge depth cannot overflow before the clamp.
    light =
        MapChannels(color, [depth](int c) { return static_cast<int>(std::clamp<long long>(0LL + c + depth, 0, 255)); });
    dark =
        MapChannels(color, [depth](int c) { return static_cast<int>(std::clamp<long long>(0LL + c - depth, 0, 255)); });
}

void GetShadePair(COLORREF color, const CBeadShadeParams& params, COLORREF& light, COLORREF& dark) {
    if (params.HasDepth())
        GetBeadShadeColorsByDepth(color, params.m_depth, light, dark);
    else
        GetBeadShadeColors(color, light, dark);
}

void DrawShadedEllipseRim(CDC* dc, CPoint centre, int xRadius, int yRadius, COLORREF light, COLORREF dark) {
    const CColoredRim* rim = GetColoredRim(xRadius, yRadius, light, dark);
    if (rim == nullptr)
        return;
    // The rim's points are relative to its centre; the last two arguments move them into place.
    dc->SetPixelsV(rim->m_points.data(), rim->m_colors.data(), rim->m_points.size(), centre.x, centre.y);
}

COLORREF GetBlackOrWhiteRgb(const CRgbColor& color) {
    CRgbColor contrast = color;
    contrast.SetContrastBW();
    return contrast.GetColorRef();
}

void FillVerticalGradientRect(CDC* dc, const CRect& r, COLORREF top, COLORREF bottom, int step) {
    FillVerticalGradient(dc, r, top, bottom, step);
}

void DrawFaceGradient(CDC* dc, const CRect& client, int depth, bool horizontal, int step) {
    COLORREF light, dark;
    GetBeadShadeColorsByDepth(GetSysColor(COLOR_BTNFACE), depth, light, dark);
    if (horizontal)
        FillGradientRect(dc, client, light, dark, step);
    else
        FillVerticalGradientRect(dc, client, dark, light, step);
}

void SplitCenter(int a, int b, int& lo, int& hi) {
    const int s = a + b;
    // 3 and 6 add up to 9, giving 4 and 5; 4 and 6 give 5 twice. The shift rounds down for
    // negative sums too, so hi is never below lo.
    lo = s >> 1;
    hi = (s & 1) != 0 ? lo + 1 : lo;
}

// ---- contour outlines

void CBeadShadeParams::DrawEllipseContour(CDC* dc, const CRect& r) const {
    if (!IsShown())
        return;
    CScopedPen pen(dc, m_contourWidth, m_contourColor);
    // Equal start and end points make Arc draw the whole ellipse, and its interior stays
    // unpainted.
    dc->Arc(r.left, r.top, r.right, r.bottom, r.left, r.top, r.left, r.top);
}

void CBeadShadeParams::DrawRectContour(CDC* dc, const CRect& r) const {
    if (!IsShown())
        return;
    CScopedPen pen(dc, m_contourWidth, m_contourColor);
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.right, r.top);
    dc->LineTo(r.right, r.bottom);
    dc->LineTo(r.left, r.bottom);
    dc->LineTo(r.left, r.top);
}

void CBeadShadeParams::DrawHexagonContour(CDC* dc, const CRect& r) const {
    if (!IsShown())
        return;
    CScopedPen pen(dc, m_contourWidth, m_contourColor);
    // The slanted sides take a third of the width at each end: at width 30 the top edge runs from
    // 10 to 20.
    const int a = r.Width() / 3, m = r.top + r.Height() / 2;
    const POINT p[6] = {{r.left + a, r.top},     {r.right - a, r.top},   {r.right, m},
                        {r.right - a, r.bottom}, {r.left + a, r.bottom}, {r.left, m}};
    for (int i = 0; i < 6; ++i)
        DrawSegment(dc, p[i], p[(i + 1) % 6]);
}

void CBeadShadeParams::DrawRhombusContour(CDC* dc, const POINT points[8]) const {
    if (!IsShown())
        return;
    CScopedPen pen(dc, m_contourWidth, m_contourColor);
    const POINT &w1 = points[0], &w2 = points[1], &e1 = points[2], &e2 = points[3];
    const POINT &n1 = points[4], &n2 = points[5], &s1 = points[6], &s2 = points[7];
    // Only the four slanted sides are drawn; the two points of a corner pair are not joined.
    DrawSegment(dc, w1, n1);
    DrawSegment(dc, n2, e1);
    DrawSegment(dc, e2, s2);
    DrawSegment(dc, s1, w2);
}
