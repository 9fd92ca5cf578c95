/*
 * Draws a dialog's picture through a window backing whose painter is Paint: it fills the
 * background, then has the image view draw while GetDC hands out the paint DC. The scroll position
 * and the total size are the shared state; ScrollTo alone changes the position and clamps it, so
 * bar events and new sizes both go through it. CreateInDialog has to succeed before anything that
 * touches the window.
 */
#include "imaging/ui/DlgImageScrollView.h"

#include "platform/dc/DC.h"
#include "platform/dc/System.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ScrollEvents.h"
#include "platform/ui/WindowDC.h"

#include <algorithm>

namespace {

platform::Hook<std::function<void()>> g_pickToggle;

} // namespace

CDlgImageScrollView::CDlgImageScrollView() = default;

CDlgImageScrollView::~CDlgImageScrollView() = default;

bool CDlgImageScrollView::CreateInDialog(wxWindow* dialog, UINT id, const CRect& rect, const CSize& scrollSize) {
    if (dialog == nullptr)
        return false;
    wxRect place(rect.left, rect.top, rect.Width(), rect.Height());
    if (rect.IsRectEmpty())
        place = wxRect(wxPoint(0, 0), dialog->GetClientSize());
    // The default constructor makes no native window; Create does, and the calls below depend on
    // it.
    if (!Create(dialog, platform::WxCommandId(id), place.GetPosition(), place.GetSize(),
                wxBORDER_SIMPLE | wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE))
        return false;
    // Stops wx from erasing the background itself, since Paint fills it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    platform::WindowBacking::Of(this).SetPainter([this] { Paint(); });
    for (const auto type : platform::kScrollWinEvents)
        Bind(type, &CDlgImageScrollView::OnScrollWin, this);
    Bind(wxEVT_MOTION, &CDlgImageScrollView::OnMouseMove, this);
    Bind(wxEVT_RIGHT_DOWN, &CDlgImageScrollView::OnRightDown, this);
    // The thumb length and the need for a bar depend on the client size, so both are worked out
    // again.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        UpdateScrollBars();
        Invalidate(true);
    });
    SetScrollSizes(MM_TEXT, scrollSize);
    return true;
}

CRect CDlgImageScrollView::GetClientRect() const {
    const wxSize size = GetClientSize();
    return CRect(0, 0, size.x, size.y);
}

CDC* CDlgImageScrollView::GetDC() {
    // While Paint runs, the caller shares its DC. Otherwise the view owns a client DC, one at a
    // time: another call destroys the one handed out before.
    if (m_paintDC)
        return m_paintDC;
    m_clientDC = std::make_unique<CClientDC>(this);
    return m_clientDC.get();
}

void CDlgImageScrollView::ReleaseDC(CDC* dc) {
    if (dc != nullptr && dc == m_clientDC.get())
        m_clientDC.reset();
}

void CDlgImageScrollView::SetScrollSizes(int, const CSize& total) {
    m_total = CSize(std::max(0L, static_cast<long>(total.cx)), std::max(0L, static_cast<long>(total.cy)));
    // ScrollTo returns early when the position stays put, so the bars are brought up to the new
    // size here first.
    UpdateScrollBars();
    ScrollTo(m_scroll);
}

void CDlgImageScrollView::Invalidate(bool) {
    platform::WindowBacking::Of(this).InvalidateAll();
    Refresh(false);
}

void CDlgImageScrollView::UpdateScrollBars() {
    const wxSize client = GetClientSize();
    SetScrollbar(wxHORIZONTAL, m_scroll.x, client.x, m_total.cx > client.x ? m_total.cx : 0);
    SetScrollbar(wxVERTICAL, m_scroll.y, client.y, m_total.cy > client.y ? m_total.cy : 0);
}

void CDlgImageScrollView::ScrollTo(const CPoint& position) {
    const wxSize client = GetClientSize();
    // The inner max keeps the upper bound from falling below 0, as std::clamp requires: a total of
    // 400 in a client of 300 allows 0 to 100, a total of 100 allows just 0.
    const CPoint clamped(std::clamp<int>(position.x, 0, std::max<int>(0, m_total.cx - client.x)),
                         std::clamp<int>(position.y, 0, std::max<int>(0, m_total.cy - client.y)));
    if (clamped == m_scroll)
        return;
    m_scroll = clamped;
    UpdateScrollBars();
    Invalidate(true);
}

void CDlgImageScrollView::OnScrollWin(wxScrollWinEvent& event) {
    const bool horizontal = event.GetOrientation() == wxHORIZONTAL;
    const wxSize client = GetClientSize();
    int position = horizontal ? m_scroll.x : m_scroll.y;
    // The framework's defaults: a page is the client's side, a line a tenth of it.
    const int page = std::max(1, horizontal ? client.x : client.y);
    // A page of 250 gives a line of 25; below 10 the division gives 0, and the step is raised to
    // 1.
    const int line = std::max(1, page / 10);
    position = platform::ScrolledPosition(event, position, line, page, horizontal ? m_total.cx : m_total.cy);
    ScrollTo(horizontal ? CPoint(position, m_scroll.y) : CPoint(m_scroll.x, position));
}

void CDlgImageScrollView::Paint() {
    CPaintDC dc(this);
    EraseBackground(&dc);
    m_paintDC = &dc;
    OnDraw();
    // The DC dies with this call, so GetDC must stop handing it out.
    m_paintDC = nullptr;
}

void CDlgImageScrollView::EraseBackground(CDC* dc) {
    const CRect client = GetClientRect();
    // The default erasing paints the window colour.
    dc->FillSolidRect(&client, m_backColor == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_WINDOW) : m_backColor);
}

void CDlgImageScrollView::OnDraw() {
    if (m_imageView == nullptr)
        return;
    if (m_drawMode)
        m_imageView->Paint(nullptr, true, nullptr);
    else
        m_imageView->PaintAtZoom(nullptr, true, nullptr);
}

void CDlgImageScrollView::OnMouseMove(wxMouseEvent& event) {
    event.Skip();
    // A parent without the interface gives null and is told nothing.
    if (auto* owner = dynamic_cast<IImageScrollViewOwner*>(GetParent()))
        owner->OnViewMouseMove(event.GetX(), event.GetY());
}

void CDlgImageScrollView::OnRightDown(wxMouseEvent& event) {
    event.Skip();
    // An empty function means that no toggle is installed.
    if (const std::function<void()>& toggle = g_pickToggle.Get())
        toggle();
}

platform::ScopedHook<std::function<void()>> InstallImageViewPickToggle(std::function<void()> toggle) {
    return platform::ScopedHook<std::function<void()>>(g_pickToggle, std::move(toggle));
}
