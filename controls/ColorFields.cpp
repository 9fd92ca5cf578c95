/*
 * Paints three colour controls and turns mouse points into colour values. The faces own no window
 * and keep no rectangle: each call gets the client rectangle, so painting and mouse handling must
 * be given the same one. A press starts a drag, a move or release converts the point to the 0..240
 * scale, and the return value tells the caller what changed. Repaints are requested through
 * m_sink, usually once for the old place and once for the new.
 */
#include "controls/ColorFields.h"

#include "controls/LineDrawing.h"
#include "palette/HslColor.h"
#include "platform/dc/DC.h"
#include "platform/dc/System.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr COLORREF kEdgeDark = 0x303030;
constexpr COLORREF kEdgeLight = 0xFFFFFF;

// trunc(scale x (part / whole)), in double precision as the pixel arithmetic is.
int ScaledPart(int scale, int part, int whole) {
    // An empty client area gives 0 instead of a division by zero.
    if (whole <= 0)
        return 0;
    // It works in both directions: pixel 50 of 200 gives 240 x 0.25 = 60 on the scale, and 60 of
    // 240 gives pixel 50 back.
    return static_cast<int>(scale * (static_cast<double>(part) / whole));
}

} // namespace

CMirrorSelectorFace::CMirrorSelectorFace(COLORREF color) {
    CHslColor hsl(color);
    hsl.UpdateHsl();
    m_hue = hsl.GetScaledHue();
    // m_value counts from the top of the field, where saturation is highest, so it is the mirrored
    // saturation: 200 is kept as 39. OnButtonUp mirrors it back with the same formula.
    m_value = kHslScale - 1 - hsl.GetScaledSaturation();
}

CPoint CMirrorSelectorFace::MarkerPoint(const CRect& client, int hue, int value) {
    return CPoint(client.left + ScaledPart(client.Width(), hue, kHslScale),
                  client.top + ScaledPart(client.Height(), value, kHslScale));
}

CRect CMirrorSelectorFace::MarkerRect(const CRect& client, int hue, int value) {
    const CPoint p = MarkerPoint(client, hue, value);
    return CRect(p.x - 10, p.y - 10, p.x + 10, p.y + 10);
}

void CMirrorSelectorFace::Paint(CDC* dc, const CRect& client) const {
    dc->SaveDC();
    dc->IntersectClipRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    if (m_enabled) {
        CHslColor hsl(0);
        // Lightness is fixed for the whole field; only hue (across) and saturation (down) vary.
        hsl.SetScaledLightness(105);
        // One row of buffers serves all rows: the points keep y = 0 and the row is passed to
        // SetPixelsV as an offset. The max keeps a negative width from turning into a huge size_t.
        std::vector<POINT> points(static_cast<size_t>(std::max(w, 0)));
        std::vector<COLORREF> colors(points.size());
        for (int j = 0; j < w; ++j)
            points[static_cast<size_t>(j)] = POINT{client.left + j, 0};
        for (int i = 0; i < h; ++i) {
            // With h = 100 the top row gets 240 x 0.99, cut to 237, and the bottom row gets 0.
            hsl.SetScaledSaturation(ScaledPart(kHslScale, h - i - 1, h));
            for (int j = 0; j < w; ++j) {
                hsl.SetScaledHue(ScaledPart(kHslScale, j, w));
                hsl.ComputeRgb();
                colors[static_cast<size_t>(j)] = hsl.GetColorRef();
            }
            dc->SetPixelsV(points.data(), colors.data(), points.size(), 0, client.top + i);
        }
    } else {
        dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    }
    // A negative hue means "no marker"; OnButtonDown relies on this to paint the field without it.
    if (m_hue >= 0 && m_enabled) {
        const CPoint p = MarkerPoint(client, m_hue, m_value);
        CPen pen;
        pen.CreatePen(PS_SOLID, 3, 0xFFFFFF);
        CPen* old = dc->SelectObject(&pen);
        // Four separate arms leave the centre open, so the picked colour stays visible.
        DrawLine(dc, p.x, p.y - 9, p.x, p.y - 4);
        DrawLine(dc, p.x, p.y + 9, p.x, p.y + 4);
        DrawLine(dc, p.x - 10, p.y, p.x - 5, p.y);
        DrawLine(dc, p.x + 9, p.y, p.x + 4, p.y);
        dc->SelectObject(old);
    }
    dc->Draw3dRect(&client, kEdgeDark, kEdgeLight);
    dc->RestoreDC(-1);
}

void CMirrorSelectorFace::InvalidateMarker(const CRect& client) const {
    CRect r = MarkerRect(client, m_hue, m_value);
    // The 3 pixel pen reaches one pixel past the arm ends, which MarkerRect does not count.
    r.InflateRect(1, 1);
    m_sink.Invalidate(&r);
}

bool CMirrorSelectorFace::OnButtonDown(const CRect& client) {
    if (!m_enabled || m_dragging)
        return false;
    // The marker hides while the button is held.
    const int hue = m_hue;
    const int value = m_value;
    // The old rectangle is computed from m_hue and m_value, so this must come before they are
    // cleared.
    InvalidateMarker(client);
    m_hue = -1;
    m_value = -1;
    // The paint has to happen now, while the hue is -1. The real values return right after it, so
    // a cancelled drag still has its old position.
    m_sink.Update();
    m_hue = hue;
    m_value = value;
    m_dragging = true;
    return true;
}

std::optional<std::pair<int, int>> CMirrorSelectorFace::OnButtonUp(const CRect& client, CPoint point) {
    if (!m_enabled)
        return std::nullopt;
    // Invalidate the old place before the fields change, or its rectangle can no longer be
    // computed.
    InvalidateMarker(client);
    m_hue = ScaledPart(kHslScale, point.x - client.left, client.Width());
    m_value = ScaledPart(kHslScale, point.y - client.top, client.Height());
    if (m_dragging) {
        InvalidateMarker(client);
        m_dragging = false;
    }
    // For a point inside the client both values are 0..239, so the mirrored saturation is too.
    return std::make_pair(m_hue, kHslScale - 1 - m_value);
}

bool CMirrorSelectorFace::SetEnabled(bool enabled) {
    // Taken before the flag is cleared, since the caller needs to know that a drag was cut off.
    const bool dragEnded = !enabled && m_dragging;
    if (dragEnded)
        m_dragging = false;
    m_enabled = enabled;
    m_sink.Invalidate(nullptr);
    return dragEnded;
}

// The value is the position from the top, as in m_value, not the saturation that OnButtonUp
// returns.
void CMirrorSelectorFace::SetMarker(const CRect& client, int hue, int value) {
    InvalidateMarker(client);
    m_hue = hue;
    m_value = value;
    InvalidateMarker(client);
}

CLumSelectorFace::CLumSelectorFace(COLORREF color) : m_base(color) {
    CHslColor hsl(color);
    hsl.UpdateHsl();
    m_lightness = hsl.GetScaledLightness();
}

CRect CLumSelectorFace::HandleRect(const CRect& client, int lightness) {
    // The 12 x 12 handle stays whole on its track at the right edge, at the ends of the scale too.
    const int y = client.bottom - ScaledPart(client.Height(), lightness, kHslScale);
    // With 200 rows from 0, lightness 240 gives y = 0, moved to 6 so that the handle covers 0..12.
    // Below 12 rows the clamp's lower bound would pass its upper one, which std::clamp does not
    // allow.
    const int centre = client.Height() >= 12 ? std::clamp(y, client.top + 6, client.bottom - 6) : y;
    return CRect(client.right - 12, centre - 6, client.right, centre + 6);
}

void CLumSelectorFace::Paint(CDC* dc, const CRect& client) const {
    dc->SaveDC();
    dc->IntersectClipRect(&client);
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    if (m_enabled) {
        CHslColor hsl(m_base);
        const int h = client.Height();
        for (int i = client.top; i < client.bottom; ++i) {
            hsl.SetLightness(static_cast<float>(h - 1 - i) / static_cast<float>(h));
            hsl.ComputeRgb();
            CPen pen;
            pen.CreatePen(PS_SOLID, 1, hsl.GetColorRef());
            // The old pen goes back before this row's pen is destroyed, because a GDI object must
            // not be deleted while selected.
            CPen* old = dc->SelectObject(&pen);
            // The right 12 pixels stay in the button face colour as the handle's track.
            DrawLine(dc, client.left, i, client.right - 12, i);
            dc->SelectObject(old);
        }
    }
    dc->Draw3dRect(&client, kEdgeDark, kEdgeLight);
    // The handle over the frame: drawn under it, the frame's edge took the handle's right side.
    if (m_enabled) {
        const CRect handle = HandleRect(client, m_lightness);
        dc->FillSolidRect(&handle, m_base);
        dc->Draw3dRect(&handle, kEdgeLight, kEdgeDark);
    }
    dc->RestoreDC(-1);
}

bool CLumSelectorFace::OnButtonDown(const CRect& client, CPoint point) {
    // A press elsewhere on the slider does nothing; it does not make the handle jump.
    if (!m_enabled || m_dragging || !HandleRect(client, m_lightness).PtInRect(point))
        return false;
    m_dragging = true;
    return true;
}

std::optional<int> CLumSelectorFace::OnMouseMove(const CRect& client, CPoint point, bool leftHeld) {
    if (!m_enabled || !m_dragging || !leftHeld)
        return std::nullopt;
    const int h = client.Height();
    // Measured from the bottom, so moving up makes the colour lighter. The accepted range 0..h-1
    // keeps the result below 240: with h = 200, d = 199 gives 238.
    const int d = client.bottom - point.y;
    if (d < 0 || d >= h)
        return std::nullopt;
    CRect r = HandleRect(client, m_lightness);
    m_sink.Invalidate(&r);
    m_lightness = ScaledPart(kHslScale, d, h);
    r = HandleRect(client, m_lightness);
    m_sink.Invalidate(&r);
    return m_lightness;
}

bool CLumSelectorFace::OnButtonUp() {
    if (!m_enabled || !m_dragging)
        return false;
    m_dragging = false;
    return true;
}

bool CLumSelectorFace::SetEnabled(bool enabled) {
    const bool dragEnded = !enabled && m_dragging;
    if (dragEnded)
        m_dragging = false;
    m_enabled = enabled;
    m_sink.Invalidate(nullptr);
    return dragEnded;
}

void CLumSelectorFace::SetBaseColor(COLORREF color) {
    m_base = color;
    // Both the track and the handle's fill derive from m_base, so everything is repainted.
    m_sink.Invalidate(nullptr);
}

void CSampleColorFace::Paint(CDC* dc, const CRect& client) const {
    // The window ends at its client area: a value that passes it is cut, and told as cut.
    dc->SaveDC();
    dc->IntersectClipRect(&client);
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    LOGFONT lf{};
    lf.lfHeight = 14;
    lf.lfCharSet = 204;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc->SelectObject(&font);
    struct Piece {
        CString text;
        COLORREF color;
    };
    // The text is split because each number has its own colour. COLORREF holds red in the low
    // byte, so 0x000066 is dark red and 0x660000 dark blue, matching the channel shown.
    const Piece pieces[] = {{"RGB", 0x000000},
                            {"  " + std::to_string(GetRValue(m_color)), 0x000066},
                            {"  " + std::to_string(GetGValue(m_color)), 0x006600},
                            {"  " + std::to_string(GetBValue(m_color)), 0x660000}};
    // A narrow sample keeps its numbers whole: the swatch gives way to them.
    int numbers = 0;
    // The extents depend on the selected font, so measuring comes after SelectObject.
    for (const Piece& piece : pieces)
        numbers += dc->GetTextExtent(piece.text).cx;
    // With a client 200 wide and 90 pixels of text, 200 - 2 - 90 - 2 leaves a swatch of 106
    // instead of 170; with no room left it is 0.
    const int swatchWidth = std::max(0, std::min(m_swatchWidth, client.Width() - 2 - numbers - 2));
    CRect swatch = client;
    swatch.right = swatch.left + swatchWidth;
    dc->FillSolidRect(&swatch, m_color);

    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->GetTextColor();
    int x = client.left + swatchWidth + 2;
    for (const Piece& piece : pieces) {
        dc->SetTextColor(piece.color);
        dc->TextOut(x, client.top + 1, piece.text);
        x += dc->GetTextExtent(piece.text).cx;
    }
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
    dc->Draw3dRect(&client, kEdgeDark, kEdgeLight);
    dc->RestoreDC(-1);
}
