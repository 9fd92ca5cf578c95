#include "view/PlainPatternImageView.h"

#include "foundation/Numbers.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

CPlainPatternImageView::CPlainPatternImageView(IDesignViewWindow* window, CBitmap* bitmap, bool fitToWindow)
    : m_window(window), m_bitmap(bitmap), m_fitToWindow(fitToWindow) {}

int CPlainPatternImageView::GetWidth() const {
    return m_bitmap != nullptr ? m_bitmap->GetBitmapDimension().cx : 0;
}

int CPlainPatternImageView::GetHeight() const {
    return m_bitmap != nullptr ? m_bitmap->GetBitmapDimension().cy : 0;
}

void CPlainPatternImageView::SetFitToWindow(bool on, bool invalidate) {
    m_fitToWindow = on;
    if (invalidate && m_window != nullptr) {
        m_window->Invalidate(true);
    }
}

int CPlainPatternImageView::GetZoomPercent() {
    const int w = GetWidth(), h = GetHeight();
    if (m_fitToWindow && m_window != nullptr && w > 0 && h > 0) {
        const CRect client = m_window->GetClientRect();
        m_zoom = RoundToInt(std::min(100.0 * client.Width() / w, 100.0 * client.Height() / h));
    }
    return m_zoom;
}

void CPlainPatternImageView::SetZoomPercent(int percent, bool invalidate, bool erase) {
    m_fitToWindow = false;
    m_zoom = percent;
    if (invalidate && m_window != nullptr) {
        m_window->Invalidate(erase);
    }
}

CSize CPlainPatternImageView::GetPaintedSize() {
    const int w = GetWidth(), h = GetHeight();
    if (w <= 0 || h <= 0)
        return CSize();
    if (m_fitToWindow && m_window != nullptr) {
        const CRect client = m_window->GetClientRect();
        const double s = std::min(static_cast<double>(client.Width()) / w, static_cast<double>(client.Height()) / h);
        return CSize(std::max(1, static_cast<int>(s * w)), std::max(1, static_cast<int>(s * h)));
    }
    const int64_t zoom = GetZoomPercent();
    return CSize(static_cast<int>(std::min<int64_t>(w * zoom / 100, INT32_MAX / 2)),
                 static_cast<int>(std::min<int64_t>(h * zoom / 100, INT32_MAX / 2)));
}

CRect CPlainPatternImageView::PlaceDrawRect(const CPoint& scroll) {
    const CSize painted = GetPaintedSize();
    if (m_bitmap == nullptr || painted.cx <= 0 || painted.cy <= 0)
        return m_drawRect;
    const CRect client = m_window != nullptr ? m_window->GetClientRect() : CRect(0, 0, painted.cx, painted.cy);
    const int x = client.Width() >= painted.cx ? (client.Width() - painted.cx) / 2 : -scroll.x;
    const int y = client.Height() >= painted.cy ? (client.Height() - painted.cy) / 2 : -scroll.y;
    m_drawRect = CRect(x, y, x + painted.cx, y + painted.cy);
    return m_drawRect;
}

bool CPlainPatternImageView::Paint(CDC* dc, const CPoint& scroll, CDC* source) {
    const CSize painted = GetPaintedSize();
    if (dc == nullptr || m_bitmap == nullptr || painted.cx <= 0 || painted.cy <= 0)
        return false;
    const CRect client = m_window != nullptr ? m_window->GetClientRect() : CRect(0, 0, painted.cx, painted.cy);
    PlaceDrawRect(scroll);
    const int x = m_drawRect.left, y = m_drawRect.top;

    CDC ownDC;
    CBitmap* old = nullptr;
    if (source == nullptr) {
        if (!ownDC.CreateCompatibleDC(dc) || (old = ownDC.SelectObject(m_bitmap)) == nullptr)
            return false;
        source = &ownDC;
    }
    CDC& memDC = *source;
    const int w = GetWidth(), h = GetHeight();
    // Only the visible part of the picture is drawn.
    const CRect visible = m_drawRect & client;
    if (visible.IsRectEmpty()) {
    } else if (painted.cx == w && painted.cy == h) {
        dc->BitBlt(visible.left, visible.top, visible.Width(), visible.Height(), &memDC, visible.left - x,
                   visible.top - y, SRCCOPY);
    } else {
        {
            const double sx = static_cast<double>(w) / painted.cx, sy = static_cast<double>(h) / painted.cy;
            const int srcLeft = static_cast<int>((visible.left - x) * sx);
            const int srcTop = static_cast<int>((visible.top - y) * sy);
            const int srcRight = std::min(w, static_cast<int>(std::ceil((visible.right - x) * sx)));
            const int srcBottom = std::min(h, static_cast<int>(std::ceil((visible.bottom - y) * sy)));
            const int oldMode = dc->SetStretchBltMode(COLORONCOLOR);
            dc->StretchBlt(visible.left, visible.top, visible.Width(), visible.Height(), &memDC, srcLeft, srcTop,
                           srcRight - srcLeft, srcBottom - srcTop, SRCCOPY);
            dc->SetStretchBltMode(oldMode);
        }
    }
    if (old != nullptr)
        ownDC.SelectObject(old);
    return true;
}
