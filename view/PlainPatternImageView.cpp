#include "view/PlainPatternImageView.h"

#include "foundation/Numbers.h"
#include "platform/dc/GdiObjects.h"

#include <algorithm>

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
