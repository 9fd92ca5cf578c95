/*
 * Paints a ruler bar in layers: Paint lays the face gradient, asks GetRulerUnitCounts how many
 * units the design picture spans, and hands the count of its own axis to DrawHorizontalScale or
 * DrawVerticalScale. These fill a white band along the picture, place numbers and marks at a pitch
 * of picture length over unit count, and close with DrawRulerFrame. The marker comes last, because
 * BlendMarker mixes its colour with the pixels already there.
 */
#include "view/RulerPainter.h"

#include "foundation/Numbers.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "view/BeadShading.h"
#include "view/PainterTools.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr COLORREF kMarkerColor = 0x000030;

void DrawEdges(CDC* dc, int l, int t, int r, int b, COLORREF color) {
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, color);
    CPen* old = dc->SelectObject(&pen);
    DrawSegment(dc, l, t, r, t);
    DrawSegment(dc, l, t, l, b);
    // The caller's pen goes back before the local one is destroyed, as a pen must not be deleted
    // while selected.
    dc->SelectObject(old);
}

CString NumberText(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", i);
    return text;
}

// n rounded up: truncated, plus one when the truncation is below n.
int UnitCount(float n) {
    // 12.7 truncates to 12, which is below n, so the count is 13; an exact 12 stays 12.
    const int count = static_cast<int>(n);
    return static_cast<float>(count) < n ? count + 1 : count;
}

} // namespace

// The physical size counts as inches: metric modes scale it, and an unknown mode reads as inches.
// Results may be fractional: 4 inches give 10.16 centimetres.
void GetRulerUnitCounts(const CRulerPicture& picture, int unitMode, float& nx, float& ny) {
    const auto w = static_cast<float>(picture.physicalWidth);
    const auto h = static_cast<float>(picture.physicalHeight);
    switch (unitMode) {
    case RULER_BEADS:
        if (picture.hasParts) {
            nx = static_cast<float>(picture.beads.cx);
            ny = static_cast<float>(picture.beads.cy);
        } else {
            nx = ny = 10.0f;
        }
        break;
    case RULER_CENTIMETRES:
        nx = w * 2.54f;
        ny = h * 2.54f;
        break;
    case RULER_MILLIMETRES:
        nx = w * 25.4f;
        ny = h * 25.4f;
        break;
    default:
        nx = w;
        ny = h;
        break;
    }
}

void DrawRulerFrame(CDC* dc, int left, int top, int right, int bottom) {
    const int r = right + 1;
    DrawEdges(dc, left, top, r, bottom, 0xBABABA);
    DrawEdges(dc, left + 1, top + 1, r, bottom, 0x808080);
    DrawEdges(dc, left + 2, top + 2, r, bottom, 0x303030);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, 0xC8C8C8);
    CPen* old = dc->SelectObject(&pen);
    DrawSegment(dc, left + 1, bottom - 1, r, bottom - 1);
    DrawSegment(dc, r, top + 2, r, bottom);
    dc->SelectObject(old);
}

void CRulerPainter::Paint(CDC* dc, const CRect& client, int unitMode, const CRulerPicture* picture, int marker) const {
    DrawFaceGradient(dc, client, 32, m_orientation == RULER_VERTICAL, 1);
    if (picture == nullptr)
        return;
    float nx = 0, ny = 0;
    GetRulerUnitCounts(*picture, unitMode, nx, ny);
    const float n = m_orientation == RULER_HORIZONTAL ? nx : ny;
    // The negated test turns away NaN as well as zero and negative counts, since the scales divide
    // by n.
    if (!(n > 0))
        return;
    CFont font;
    font.CreateFont(n > 10 ? 11 : 13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 204, 0, 0, 0, 0, "Tahoma");
    CFont* oldFont = dc->SelectObject(&font);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, 0);
    CPen* oldPen = dc->SelectObject(&pen);
    const COLORREF oldText = dc->SetTextColor(0);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    if (m_orientation == RULER_HORIZONTAL)
        DrawHorizontalScale(dc, client, picture->rect, n);
    else
        DrawVerticalScale(dc, client, picture->rect, n);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldFont);
    if (picture->markerShown && marker >= 0)
        BlendMarker(dc, marker);
}

void CRulerPainter::DrawHorizontalScale(CDC* dc, const CRect& client, const CRect& picture, float n) const {
    // The band is cut at the client's edge, but p comes from the whole picture, so units keep
    // their size when part of it is out of view.
    CRect band(picture.left, 1, std::min(picture.right, client.right), m_thickness);
    dc->FillSolidRect(&band, 0xFFFFFF);
    const float p = static_cast<float>(picture.Width()) / n;
    const int count = UnitCount(n);
    // Least pitch in pixels for half marks; quarter marks need twice that. 20 units over 400
    // pixels give p = 20: halves are drawn, quarters are not, as 10 < 12.
    const float t = count > 10 ? 12.0f : 7.5f;
    int e = -100;
    for (int i = 1; i <= count; ++i) {
        const float xf = static_cast<float>(i) * p;
        const int xi = RoundToInt(xf);
        // A partial last unit gets no number: for n = 3.4 the loop runs to 4, but pass 4 only adds
        // marks that still fall within the band.
        if (static_cast<float>(i) <= n) {
            const CString text = NumberText(i);
            const CSize size = dc->GetTextExtent(text);
            int tx = band.left + xi - size.cx / 2;
            if (i == count)
                tx -= size.cx / 2;
            const int ty = band.top + band.Height() / 2 - size.cy / 2;
            // Numbers that would crowd the previous one are passed over. With a pitch of 5,
            // numbers 12 pixels wide and the band at 0, number 1 takes -1 to 11, 2 and 3 are
            // dropped, and 4 starts at 14.
            if (e + 2 < tx && tx + size.cx - 1 <= band.right) {
                dc->TextOut(tx, ty, text);
                e = tx + size.cx;
                const int x = i == count ? tx + size.cx : tx + size.cx / 2;
                DrawSegment(dc, x, band.top, x, band.top + 2);
                DrawSegment(dc, x, band.bottom - 2, x, band.bottom);
            }
        }
        if (p >= t) {
            const int x = band.left + RoundToInt(xf - p / 2);
            if (x <= band.right)
                DrawSegment(dc, x, band.top + 4, x, band.bottom - 4);
            if (p / 2 >= t)
                for (const int k : {1, 3}) {
                    const int qx = band.left + RoundToInt(xf - static_cast<float>(k) * p / 4);
                    if (qx <= band.right)
                        DrawSegment(dc, qx, band.top + 6, qx, band.bottom - 6);
                }
        }
    }
    // The frame reaches two pixels past the band across its thickness: with band.top at 1, the
    // three upper edges lie on rows -1, 0 and 1.
    DrawRulerFrame(dc, band.left, band.top - 2, band.right, band.bottom + 2);
}

void CRulerPainter::DrawVerticalScale(CDC* dc, const CRect& client, const CRect& picture, float n) const {
    CRect band(0, picture.top, m_thickness, std::min(picture.bottom, client.bottom));
    dc->FillSolidRect(&band, 0xFFFFFF);
    const float p = static_cast<float>(picture.Height()) / n;
    const int count = UnitCount(n);
    const float t = 10.0f;
    int e = -100;
    for (int i = 1; i <= count; ++i) {
        const float yf = static_cast<float>(i) * p;
        const int yi = RoundToInt(yf);
        if (static_cast<float>(i) <= n) {
            const CString text = NumberText(i);
            const CSize size = dc->GetTextExtent(text);
            const int tx = band.left + band.Width() / 2 - size.cx / 2;
            int ty = band.top + yi - size.cy / 2;
            // The last number moves up by another half height, so that it ends at the picture's
            // edge instead of straddling it.
            if (i == count)
                ty -= size.cy / 2;
            if (e + 2 < ty) {
                dc->TextOut(tx, ty, text);
                e = ty + size.cy;
                const int y = i == count ? ty + size.cy : ty + size.cy / 2;
                DrawSegment(dc, band.left, y, band.left + 2, y);
                DrawSegment(dc, band.right - 2, y, band.right, y);
            }
        }
        if (p >= t) {
            const int y = band.top + RoundToInt(yf - p / 2);
            if (y <= band.bottom)
                DrawSegment(dc, band.left + 4, y, band.right - 4, y);
            if (p / 2 >= t)
                for (const int k : {1, 3}) {
                    const int qy = band.top + RoundToInt(yf - static_cast<float>(k) * p / 4);
                    if (qy <= band.bottom)
                        DrawSegment(dc, band.left + 6, qy, band.right - 6, qy);
                }
        }
    }
    DrawRulerFrame(dc, band.left - 2, band.top, band.right + 2, band.bottom);
}

void CRulerPainter::BlendMarker(CDC* dc, int m) const {
    // Two parts marker to one part background: on white, red becomes (2 * 48 + 255) / 3 = 117,
    // green and blue 85. A second pass at the same m darkens the line further, so the ruler
    // beneath must be repainted first.
    const auto blend = [](BYTE c, BYTE old) { return static_cast<BYTE>((2 * c + old) / 3); };
    for (int a = 3; a <= m_thickness - 2; ++a) {
        const int x = m_orientation == RULER_HORIZONTAL ? m : a;
        const int y = m_orientation == RULER_HORIZONTAL ? a : m;
        const COLORREF old = dc->GetPixel(x, y);
        // No pixel could be read, so the marker's colour goes on unmixed.
        if (old == CLR_INVALID) {
            dc->SetPixelV(x, y, kMarkerColor);
            continue;
        }
        dc->SetPixelV(x, y,
                      RGB(blend(GetRValue(kMarkerColor), GetRValue(old)),
                          blend(GetGValue(kMarkerColor), GetGValue(old)),
                          blend(GetBValue(kMarkerColor), GetBValue(old))));
    }
}

CRect CRulerPainter::MarkerBand(int m) const {
    if (m < 0)
        return CRect();
    // Right and bottom are exclusive: m = 50 covers pixels 49 and 50.
    return m_orientation == RULER_HORIZONTAL ? CRect(m - 1, 0, m + 1, m_thickness)
                                             : CRect(0, m - 1, m_thickness, m + 1);
}
