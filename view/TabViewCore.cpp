#include "view/TabViewCore.h"

#include "view/PlainPatternImageView.h"

#include <algorithm>

int ClampZoom(int percent) {
    const auto p = static_cast<unsigned>(percent);
    return p < 5u ? 5 : p > 3000u ? 3000 : percent;
}

CTabViewCore::CTabViewCore(IDesignViewWindow* window) : m_window(window) {}

CTabViewCore::~CTabViewCore() {
    // The image view shows the buffer's bitmap, so it goes first.
    m_pPatternImage.reset();
    m_pRenderDC.reset();
}

CRect CTabViewCore::GetClientRect() const {
    return m_window != nullptr ? m_window->GetClientRect() : CRect();
}

std::unique_ptr<IPatternImageView> CTabViewCore::MakePatternImageView(CBitmap* bitmap, bool fitToWindow) {
    std::unique_ptr<IPatternImageView> view;
    if (m_window != nullptr) {
        view = m_window->CreatePatternImageView(bitmap, fitToWindow);
    }
    if (!view) {
        view = std::make_unique<CPlainPatternImageView>(m_window, bitmap, fitToWindow);
    }
    return view;
}

void CTabViewCore::SetZoomRestoreMode(int mode) {
    if (mode == kZoomKeep) {
        if (!m_pPatternImage || m_pPatternImage->IsFitToWindow()) {
            mode = kZoomFit;
        } else {
            m_savedZoom = m_pPatternImage->GetZoomPercent();
        }
    }
    m_zoomRestoreMode = mode;
}

void CTabViewCore::RestoreZoom(bool invalidate) {
    if (!m_pPatternImage) {
        return;
    }
    int zoom = 0;
    if (m_zoomRestoreMode == kZoomFit) {
        m_zoomRestoreMode = kZoomStart;
    } else if (m_zoomRestoreMode == kZoomKeep) {
        zoom = m_savedZoom;
    } else {
        zoom = ComputeStartZoom(*m_pPatternImage);
    }
    if (zoom <= 0) {
        m_pPatternImage->SetFitToWindow(true, invalidate);
    } else {
        m_pPatternImage->SetZoomPercent(ClampZoom(zoom), true, true);
    }
    m_pPatternImage->SetDrawRect(CRect());
}

int CTabViewCore::ComputeStartZoom(const IPatternImageView& image) const {
    const int w = image.GetWidth(), h = image.GetHeight();
    if (w <= 0 || h <= 0) {
        return 0;
    }
    const CRect client = GetClientRect();
    const double r = std::min(static_cast<double>(client.Width()) / w, static_cast<double>(client.Height()) / h);
    if (r > 1.0) {
        return 0;
    }
    if (r >= 0.75) {
        return 100;
    }
    return r >= 0.3 ? 50 : 25;
}
