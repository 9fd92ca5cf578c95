#include "controls/ui/ProgressWindows.h"

#include "foundation/MainFrameInterfaces.h"
#include "foundation/StringResources.h"
#include "platform/ui/WxWindowHandle.h"

#include <wx/app.h>
#include <wx/evtloop.h>

#include <algorithm>

namespace {
wxWindow* StatusBarOf(IMainFrame* host) {
    return host != nullptr ? platform::ToWxWindow(host->GetStatusBar()) : nullptr;
}

void DestroyWindow(wxWindow* window) {
    if (window != nullptr)
        window->Destroy();
}

// Shows the bar at once: a repaint, and the interface events only, so no command runs meanwhile.
void UpdateNow(wxWindow* window) {
    window->Update();
    if (wxTheApp != nullptr)
        wxTheApp->SafeYieldFor(nullptr, wxEVT_CATEGORY_UI);
}

// The caption at the status bar's left, `width` wide, shown at once when it has text and the bar leaves room
// for it; the left edge left for the bar.
int PutCaption(wxWindow* statusBar, wxWeakRef<CCaptionProgress>& caption, const CString& text, int width, bool room) {
    if (text.empty() || !room)
        return 0;
    caption = new CCaptionProgress(statusBar, wxPoint(0, 0), wxSize(width, statusBar->GetClientSize().y), text);
    UpdateNow(caption.get());
    return width;
}

void RemoveBar(IMainFrame* host, wxWindow* caption, wxWindow* bar) {
    if (host != nullptr)
        host->ClearStatusInfo();
    DestroyWindow(caption);
    DestroyWindow(bar);
}
} // namespace

CGradientProgressCtrl::CGradientProgressCtrl(wxWindow* parent, const wxPoint& pos, const wxSize& size, bool showPercent)
    : CPaintedWindow(parent, kProgressBarId, pos, size), CGradientProgressLook(showPercent) {}

void CGradientProgressCtrl::SetRange(int32_t low, int32_t high) {
    CGradientProgressLook::SetRange(low, high);
    Invalidate();
}

void CGradientProgressCtrl::SetPos(int32_t position) {
    CGradientProgressLook::SetPos(position);
    Invalidate();
}

CCaptionProgress::CCaptionProgress(wxWindow* parent, const wxPoint& pos, const wxSize& size, const CString& text)
    : CPaintedWindow(parent, kProgressCaptionId, pos, size), m_text(text) {}

CCaptionedProgress::CCaptionedProgress(IMainFrame* host, int32_t range, const CString& caption, bool autoScale,
                                       bool showPercent)
    : m_autoScale(autoScale), m_host(host), m_showPercent(showPercent) {
    Create(range, caption);
}

std::unique_ptr<CCaptionedProgress> CCaptionedProgress::ConstructWithCaptionId(IMainFrame* host, int32_t range,
                                                                               UINT captionId, bool autoScale,
                                                                               bool showPercent) {
    const CString caption = captionId != 0 ? LoadResString(captionId) : CString();
    return std::make_unique<CCaptionedProgress>(host, range, caption, autoScale, showPercent);
}

CCaptionedProgress::~CCaptionedProgress() {
    RemoveBar(m_host, m_caption.get(), m_bar.get());
}

bool CCaptionedProgress::Create(int32_t range, const CString& caption) {
    m_position = 0;
    int32_t barRange = range;
    if (!m_scale.Choose(m_autoScale, range, m_minimumRange, barRange)) {
        m_shown = false;
        return true;
    }
    wxWindow* statusBar = StatusBarOf(m_host);
    if (statusBar == nullptr) {
        m_shown = false;
        return true;
    }
    m_shown = true;
    const wxSize size = statusBar->GetClientSize();
    if (!caption.empty())
        m_captionWidth = MeasureProgressCaption(caption);
    const int left = PutCaption(statusBar, m_caption, caption, m_captionWidth, m_captionWidth + 70 < size.x);
    m_bar = new CGradientProgressCtrl(statusBar, wxPoint(left, 0), wxSize(std::max(size.x - left, 1), size.y),
                                      m_showPercent);
    m_bar->SetRange(0, barRange);
    return true;
}

void CCaptionedProgress::SetPos(int position) {
    if (!m_shown || !m_bar)
        return;
    m_position = m_scale.Apply(position);
    m_bar->SetPos(m_position);
    const int painted = m_bar->GetFilledWidth(m_bar->GetClientSize().x);
    if (painted != m_paintedWidth) {
        m_paintedWidth = painted;
        UpdateNow(m_bar.get());
    }
}

void CCaptionedProgress::SetStartColor(COLORREF color) {
    if (m_bar)
        m_bar->SetStartColor(color);
}

void CCaptionedProgress::SetEndColor(COLORREF color) {
    if (m_bar)
        m_bar->SetEndColor(color);
}

CPlainProgress::CPlainProgress(IMainFrame* host, int32_t range, const CString& caption) : m_host(host) {
    Create(range, caption);
}

std::unique_ptr<CPlainProgress> CPlainProgress::ConstructWithCaptionId(IMainFrame* host, int32_t range,
                                                                       UINT captionId) {
    return std::make_unique<CPlainProgress>(host, range, captionId != 0 ? LoadResString(captionId) : CString());
}

CPlainProgress::~CPlainProgress() {
    RemoveBar(m_host, m_caption.get(), m_bar.get());
}

bool CPlainProgress::Create(int32_t range, const CString& caption) {
    if (range < m_minimumRange) {
        m_shown = false;
        return true;
    }
    wxWindow* statusBar = StatusBarOf(m_host);
    if (statusBar == nullptr) {
        m_shown = false;
        return true;
    }
    m_shown = true;
    const wxSize size = statusBar->GetClientSize();
    const int left = PutCaption(statusBar, m_caption, caption, 200, size.x > 270);
    // The bar runs from 1 to the range.
    m_bar = new wxGauge(statusBar, wxID_ANY, std::max(range - 1, 1), wxPoint(left, 0),
                        wxSize(std::max(size.x - left, 1), size.y));
    return true;
}

void CPlainProgress::SetPos(int32_t position) {
    if (!m_shown || !m_bar)
        return;
    m_position = position;
    m_bar->SetValue(std::clamp(position - 1, 0, m_bar->GetRange()));
}

platform::ScopedHook<CaptionedProgressFactory> InstallControlsProgressBars() {
    return InstallCaptionedProgressFactory([](IMainFrame& frame, int range, const CString& caption) {
        return std::make_unique<CCaptionedProgress>(&frame, range, caption, true, false);
    });
}
