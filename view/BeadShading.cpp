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

// Channel of a + trunc(k x ratio), the ratio in single precision as the gradients take it.
struct ChannelRatio {
    float r, g, b;
    ChannelRatio(COLORREF from, COLORREF to, float n)
        : r((int(GetRValue(to)) - int(GetRValue(from))) / n), g((int(GetGValue(to)) - int(GetGValue(from))) / n),
          b((int(GetBValue(to)) - int(GetBValue(from))) / n) {}
    COLORREF At(COLORREF from, int k) const {
        const float f = static_cast<float>(k);
        return RGB(GetRValue(from) + static_cast<int>(f * r), GetGValue(from) + static_cast<int>(f * g),
                   GetBValue(from) + static_cast<int>(f * b));
    }
};
} // namespace

void GetBeadShadeColors(COLORREF color, COLORREF& light, COLORREF& dark) {
    dark = MapChannels(color, [](int c) { return c / 2; });
    light = MapChannels(color, [](int c) {
        const int l = std::min(2 * c, 255);
        return l < 10 ? l + 10 : l;
    });
}

void GetBeadShadeColorsByDepth(COLORREF color, int depth, COLORREF& light, COLORREF& dark) {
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

COLORREF GetAngleShadeColor(double angle, COLORREF light, COLORREF dark) {
    return BlendByWeight(GetAngleShadeWeight(angle), light, dark);
}

void DrawShadedEllipseRim(CDC* dc, CPoint centre, int xRadius, int yRadius, COLORREF light, COLORREF dark) {
    const CRimGeometry* rim = GetRimGeometry(xRadius, yRadius);
    if (rim == nullptr)
        return;
    for (const CRimGeometry::Pixel& p : rim->m_pixels)
        dc->SetPixelV(centre.x + p.dx, centre.y + p.dy, BlendByWeight(p.weight, light, dark));
}

COLORREF GetThresholdContrastRgb(const CRgbColor& color) {
    return GetThresholdContrastColor(color.GetColorRef());
}

COLORREF GetBlackOrWhiteRgb(const CRgbColor& color) {
    CRgbColor contrast = color;
    contrast.SetContrastBW();
    return contrast.GetColorRef();
}

void FillVerticalGradientRect(CDC* dc, const CRect& r, COLORREF top, COLORREF bottom, int step) {
    const int h = r.Height();
    if (h <= 0)
        return;
    const ChannelRatio ratio(top, bottom, static_cast<float>(h));
    for (int y = 0; y < h; y += std::max(step, 1)) {
        CScopedPen pen(dc, 2, ratio.At(top, y));
        DrawSegment(dc, r.left, r.top + y, r.right, r.top + y);
    }
}

void FillGradientRect(CDC* dc, const CRect& r, COLORREF left, COLORREF right, int step) {
    const int w = r.Width();
    if (w <= 0)
        return;
    const ChannelRatio ratio(left, right, static_cast<float>(w));
    for (int x = 0; x < w; x += std::max(step, 1)) {
        CScopedPen pen(dc, 2, ratio.At(left, x));
        DrawSegment(dc, r.left + x, r.top, r.left + x, r.bottom);
    }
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
    lo = s >> 1;
    hi = (s & 1) != 0 ? lo + 1 : lo;
}

// ---- contour outlines

void CBeadShadeParams::DrawEllipseContour(CDC* dc, const CRect& r) const {
    if (!IsShown())
        return;
    CScopedPen pen(dc, m_contourWidth, m_contourColor);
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
    DrawSegment(dc, w1, n1);
    DrawSegment(dc, n2, e1);
    DrawSegment(dc, e2, s2);
    DrawSegment(dc, s1, w2);
}
