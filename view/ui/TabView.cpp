#include "view/ui/TabView.h"

#include "design/DesignAppSettings.h"
#include "design/DesignFile.h"
#include "foundation/AppData.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "palette/SymbolSet.h"
#include "platform/MessageBox.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Region.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WxWindowHandle.h"
#include "view/ZoomSteps.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

constexpr UINT kDesignLoadError = 59001;
constexpr UINT kUnsupportedVersion = 487;
constexpr UINT kBeadsRemoved = 1204;

CString FormatDetail(const CDesignLoadResult& result) {
    if (result.m_detailId == 0)
        return CString();
    const CString text = LoadResString(result.m_detailId);
    if (result.m_detailId != kUnsupportedVersion)
        return text;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, text.c_str(), result.m_detailText.c_str());
    return buffer;
}

} // namespace

CTabView::CTabView(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxHSCROLL | wxVSCROLL),
      CTabViewCore(this) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    platform::WindowBacking::Of(this).SetPainter([this] { Paint(); });
    Bind(wxEVT_SIZE, &CTabView::OnSize, this);
    Bind(wxEVT_MOUSEWHEEL, &CTabView::OnMouseWheel, this);
    for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION})
        Bind(type, &CTabView::OnMouse, this);
    // Another window took the mouse in the middle of a drag: the drag ends without painting.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { ResetMouseToolState(); });
    for (const auto type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &CTabView::OnScrollWin, this);
    SetScrollbar(wxHORIZONTAL, 0, 0, 0);
    SetScrollbar(wxVERTICAL, 0, 0, 0);
    kMsgNewScaleRequest.SetHandler(this, [this](WPARAM fit, LPARAM percent) -> LRESULT {
        OnNewScaleRequest(fit != 0, static_cast<int>(percent));
        return 1;
    });
    kMsgNextAfterDrawCompleted.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        if (m_navigation)
            kMsgImageChanged.Post(m_navigation.get());
        return 0;
    });
    // The wizard's finishing steps come with the new-design wizard; a load only posts it.
    kMsgNewDesignWizardFinished.SetHandler(this, [](WPARAM, LPARAM) -> LRESULT { return 1; });
}

CTabView::~CTabView() = default;

void CTabView::Paint() {
    UpdateScrollBars();
    const bool applyingViewState = !IsViewStateApplied();
    {
        CPaintDC dc(this);
        const CRect client = GetClientRect();
        dc.FillSolidRect(&client, GetDesignBackColor());
        OnDraw(&dc);
        // The paint drew over the drag's band where it painted.
        RedrawDragBand(&dc);
    }
    // The stored zoom and scroll position were applied after this paint's picture: show them.
    // A refresh asked for inside the paint would be dropped with its update region.
    if (applyingViewState && IsViewStateApplied())
        CallAfter([this] { Invalidate(false); });
}

void CTabView::OnSize(wxSizeEvent& event) {
    UpdateScrollBars();
    Invalidate(true);
    NotifyControlPane();
    event.Skip();
}

void CTabView::NotifyControlPane() {
    IMainFrame* frame = GetMainFrameInterface();
    if (wxWindow* pane = frame != nullptr ? platform::ToWxWindow(frame->GetControlPane()) : nullptr)
        kMsgTabViewSizeChanged.Send(pane);
}

void CTabView::NotifyScrollEnded() {
    if (m_navigation)
        kMsgScrollChanged.Post(m_navigation.get());
    NotifyControlPane();
}

void CTabView::DrawWordChartSelection(EWordChart chart, CDC* dc, const CRect& drawRect) {
    if (CWordChartWindow* window = GetWordChartWindow(chart))
        window->DrawSelection(dc, drawRect);
}

void CTabView::DrawClassicBeadMark(CDC* dc, const CRect& beadRect, int beadIndex) {
    if (m_pLegendDlgClassic != nullptr)
        m_pLegendDlgClassic->DrawBeadMark(dc, beadRect, beadIndex);
}

CSize CTabView::GetScrollTotal() const {
    IPatternImageView* image = GetPatternImageView();
    if (image == nullptr || image->IsFitToWindow())
        return CSize();
    const int64_t zoom = image->GetZoomPercent();
    return CSize(static_cast<int>(std::min<int64_t>(image->GetWidth() * zoom / 100, INT32_MAX / 2)),
                 static_cast<int>(std::min<int64_t>(image->GetHeight() * zoom / 100, INT32_MAX / 2)));
}

void CTabView::UpdateScrollBars() {
    const CSize total = GetScrollTotal();
    // A bar that appears narrows the client area for the other one, so the sizes are settled twice.
    for (int pass = 0; pass < 2; ++pass) {
        const wxSize client = GetClientSize();
        m_scroll.x = std::clamp(m_scroll.x, 0, std::max(0, total.cx - client.x));
        m_scroll.y = std::clamp(m_scroll.y, 0, std::max(0, total.cy - client.y));
        const auto set = [this](int orient, int position, int page, int range) {
            if (range <= page)
                position = page = range = 0;
            int* kept = m_scrollBars[orient == wxHORIZONTAL ? 0 : 1];
            if (kept[0] != position || kept[1] != page || kept[2] != range) {
                kept[0] = position, kept[1] = page, kept[2] = range;
                SetScrollbar(orient, position, page, range);
            }
        };
        set(wxHORIZONTAL, m_scroll.x, client.x, total.cx);
        set(wxVERTICAL, m_scroll.y, client.y, total.cy);
    }
}

void CTabView::ScrollTo(const CPoint& position) {
    const CPoint old = m_scroll;
    m_scroll = position;
    UpdateScrollBars();
    if (m_scroll != old)
        Invalidate(false);
}

void CTabView::OnMouseWheel(wxMouseEvent& event) {
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL ||
        !ZoomByWheel(event.GetWheelRotation(), CPoint(event.GetX(), event.GetY())))
        event.Skip();
}

void CTabView::OnMouse(wxMouseEvent& event) {
    event.Skip();
    UINT flags = 0;
    if (event.LeftIsDown())
        flags |= MK_LBUTTON;
    if (event.ShiftDown())
        flags |= MK_SHIFT;
    if (event.ControlDown())
        flags |= MK_CONTROL;
    const CPoint point(event.GetX(), event.GetY());
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        flags |= MK_LBUTTON;
        OnLButtonDown(flags, point);
        // A drag keeps the mouse until its release.
        if (GetPressPoint().x != -1 && !HasCapture())
            CaptureMouse();
    } else if (type == wxEVT_LEFT_UP) {
        flags &= ~MK_LBUTTON;
        if (HasCapture())
            ReleaseMouse();
        OnLButtonUp(flags, point);
    } else {
        OnMouseMove(flags, point);
    }
}

CDC* CTabView::BeginViewDraw() {
    m_bandDC = std::make_unique<CClientDC>(this);
    return m_bandDC.get();
}

void CTabView::EndViewDraw(CDC*) {
    m_bandDC.reset();
}

void CTabView::OnScrollWin(wxScrollWinEvent& event) {
    const bool horizontal = event.GetOrientation() == wxHORIZONTAL;
    const CSize total = GetScrollTotal();
    const int extent = horizontal ? total.cx : total.cy;
    int position = horizontal ? m_scroll.x : m_scroll.y;
    // A tenth of the picture a page, a tenth of a page a line.
    const int page = std::max(1, extent / 10);
    const int line = std::max(1, page / 10);
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_TOP)
        position = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        position = extent;
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        position -= line;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        position += line;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        position -= page;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        position += page;
    else
        position = event.GetPosition();
    ScrollTo(horizontal ? CPoint(position, m_scroll.y) : CPoint(m_scroll.x, position));
    // Every scroll but a thumb still being dragged ends here.
    if (type != wxEVT_SCROLLWIN_THUMBTRACK)
        NotifyScrollEnded();
}

CRect CTabView::GetClientRect() const {
    const wxSize size = GetClientSize();
    return CRect(0, 0, size.x, size.y);
}

void CTabView::Invalidate(bool) {
    // Zoom and fit changes come through here.
    UpdateScrollBars();
    platform::WindowBacking::Of(this).InvalidateAll();
    Refresh(false);
}

void CTabView::InvalidateRect(const CRect& rect, bool) {
    platform::WindowBacking::Of(this).Invalidate(rect);
    Refresh(false, nullptr);
}

void CTabView::InvalidateRgn(const CRgn& region, bool erase) {
    InvalidateRect(region.GetRegion()->Box(), erase);
}

void CTabView::PostAfterDrawCompleted() {
    kMsgNextAfterDrawCompleted.Post(this);
}

bool CTabView::LoadDesignFromFile(const CString& path, CString& detail) {
    detail.clear();
    m_pattern.ClearColorGroups();
    m_pattern.m_savedColorGroups.clear();
    CSymbolSet symbols;
    GetDesignAppSettings().GetDefaultSymbolSet(symbols);
    CDesignLoadResult result;
    const bool loaded = ::LoadDesignFromFile(path, m_pattern, symbols, result);
    CAppData* settings = GetAppData();
    if (loaded) {
        if (result.m_messageId != 0)
            MessageBoxText(LoadResString(result.m_messageId) + result.m_messagePath, MB_ICONHAND);
        if (result.m_removedBeads != 0) {
            char text[256];
            std::snprintf(text, sizeof text, LoadResString(kBeadsRemoved).c_str(), result.m_removedBeads);
            MessageBoxText(text, 0);
        }
        m_pOriginalImage = std::move(result.m_originalImage);
        RecountColorUsage();
        if (settings != nullptr)
            settings->strLastDesign = path;
        SetZoomRestoreMode(kZoomFit);
        RenderPattern(nullptr, true, CString());
        RequestViewStateApply();
        kMsgNewDesignWizardFinished.Post(this);
    } else {
        detail = FormatDetail(result);
        m_pattern.RemoveAllParts();
        // The previous design's picture must not stay on the screen over an empty design.
        m_pPatternImage.reset();
        m_pRenderDC.reset();
        if (settings != nullptr && settings->strLastDesign == path)
            settings->strLastDesign.clear();
        Invalidate(true);
    }
    if (m_onDesignLoaded)
        m_onDesignLoaded();
    return loaded;
}

bool CTabView::OpenDesignFile(const CString& path) {
    CString detail;
    if (LoadDesignFromFile(path, detail))
        return true;
    CString text = LoadResString(kDesignLoadError) + "\n" + path;
    if (!detail.empty())
        text += "\n" + detail;
    MessageBoxText(text, MB_ICONHAND);
    return false;
}
