#include "controls/ui/ProgressWindows.h"

#include "foundation/MainFrameInterfaces.h"
#include "foundation/StringResources.h"
#include "platform/ui/WxWindowHandle.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>

namespace {
wxWindow* StatusBarOf(IMainFrame* host) {
    return host != nullptr ? platform::ToWxWindow(host->GetStatusBar()) : nullptr;
}

void DestroyWindow(wxWindow* window) {
    if (window != nullptr)
        window->Destroy();
}

// The bar is repainted at most this often while the work runs: smooth to the eye, and each repaint costs a round
// trip to the X server and the gradient's bands.
constexpr std::chrono::milliseconds kRepaintEvery(33);

// Paints what is invalid of the window now, and handles no event meanwhile: no command runs, no window is disabled,
// enabled or laid out again, so a step of the work costs the same with the bar as without it.
void PaintNow(wxWindow* window) {
    window->Update();
}

// Gives new children of the window their places at once: GTK sizes a new window only when its loop next runs,
// and the work that shows the bar keeps the loop waiting until it is done.
void PlaceNow(wxWindow* window) {
    GtkWidget* top = gtk_widget_get_toplevel(window->GetHandle());
    if (top != nullptr && GTK_IS_CONTAINER(top))
        gtk_container_check_resize(GTK_CONTAINER(top));
}

// The caption at the status bar's left, `width` wide, made when it has text and the bar leaves room for it; the
// left edge left for the bar.
int PutCaption(wxWindow* statusBar, wxWeakRef<CCaptionProgress>& caption, const CString& text, int width, bool room) {
    if (text.empty() || !room)
        return 0;
    caption = new CCaptionProgress(statusBar, wxPoint(0, 0), wxSize(width, statusBar->GetClientSize().y), text);
    return width;
}

// The status bar a progress shows in: null, and nothing shown, when the work is too short for a bar (`wanted`
// false) or the host has no status bar.
wxWindow* ShownStatusBar(IMainFrame* host, bool wanted, bool& shown) {
    wxWindow* statusBar = wanted ? StatusBarOf(host) : nullptr;
    shown = statusBar != nullptr;
    return statusBar;
}

// The bar's place right of the caption: the status bar's height, the rest of its width (at least 1).
wxRect BarRect(wxWindow* statusBar, int left) {
    const wxSize size = statusBar->GetClientSize();
    return wxRect(wxPoint(left, 0), wxSize(std::max(size.x - left, 1), size.y));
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
    const int width = GetClientSize().x;
    const int64_t shown = GetShownState(width);
    CGradientProgressLook::SetPos(position);
    // Only a position that paints differently is repainted: work steps far more often than the bar changes.
    if (GetShownState(width) != shown)
        Invalidate();
}

CCaptionProgress::CCaptionProgress(wxWindow* parent, const wxPoint& pos, const wxSize& size, const CString& text)
    : CPaintedWindow(parent, kProgressCaptionId, pos, size), m_text(text) {}

CCaptionedProgress::CCaptionedProgress(IMainFrame* host, int32_t range, const CString& caption, bool autoScale,
                                       bool showPercent)
    : m_autoScale(autoScale), m_host(host), m_showPercent(showPercent) {
    Create(range, caption);
}

CCaptionedProgress::~CCaptionedProgress() {
    RemoveBar(m_host, m_caption.get(), m_bar.get());
}

bool CCaptionedProgress::Create(int32_t range, const CString& caption) {
    m_position = 0;
    int32_t barRange = range;
    const bool wanted = m_scale.Choose(m_autoScale, range, m_minimumRange, barRange);
    wxWindow* statusBar = ShownStatusBar(m_host, wanted, m_shown);
    if (statusBar == nullptr)
        return true;
    if (!caption.empty())
        m_captionWidth = MeasureProgressCaption(caption);
    const bool room = m_captionWidth + 70 < statusBar->GetClientSize().x;
    const wxRect place = BarRect(statusBar, PutCaption(statusBar, m_caption, caption, m_captionWidth, room));
    m_bar = new CGradientProgressCtrl(statusBar, place.GetPosition(), place.GetSize(), m_showPercent);
    m_bar->SetRange(0, barRange);
    PlaceNow(statusBar);
    // Work done within the pause needs no bar: the first repaint comes once the work has taken that long.
    m_nextRepaint = std::chrono::steady_clock::now() + kRepaintEvery;
    return true;
}

void CCaptionedProgress::SetPos(int position) {
    if (!m_shown || !m_bar)
        return;
    m_position = m_scale.Apply(position);
    // Work steps far more often than a scaled bar moves.
    if (m_position == m_bar->GetPos())
        return;
    m_bar->SetPos(m_position);
    // An empty bar (before the first step that shows, or at the end) waits for the window's own paint.
    const int64_t shown = m_bar->GetShownState(m_bar->GetClientSize().x);
    if (shown < 0 || shown == m_paintedState)
        return;
    // A change within the pause is painted by the next repaint (the caption with the first), or by the windows' own
    // paint once the work is done.
    const auto now = std::chrono::steady_clock::now();
    if (now < m_nextRepaint)
        return;
    m_paintedState = shown;
    m_nextRepaint = now + kRepaintEvery;
    PaintNow(m_bar.get());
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

CPlainProgress::~CPlainProgress() {
    RemoveBar(m_host, m_caption.get(), m_bar.get());
}

bool CPlainProgress::Create(int32_t range, const CString& caption) {
    wxWindow* statusBar = ShownStatusBar(m_host, range >= m_minimumRange, m_shown);
    if (statusBar == nullptr)
        return true;
    const bool room = statusBar->GetClientSize().x > 270;
    const wxRect place = BarRect(statusBar, PutCaption(statusBar, m_caption, caption, 200, room));
    // The bar runs from 1 to the range.
    m_bar = new wxGauge(statusBar, wxID_ANY, std::max(range - 1, 1), place.GetPosition(), place.GetSize());
    PlaceNow(statusBar);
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
