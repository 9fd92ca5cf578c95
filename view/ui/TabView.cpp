#include "view/ui/TabView.h"

#include "controls/ui/PreviewFileDialogs.h"
#include "design/DesignAppSettings.h"
#include "foundation/AppData.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "palette/SymbolSet.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Region.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WxWindowHandle.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/DesignFileHost.h"
#include "view/ToolsServices.h"
#include "view/ZoomSteps.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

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
    // A new or loaded design: the star-side window follows it (the tools' windows open it).
    kMsgNewDesignWizardFinished.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        if (IToolsServices* tools = GetToolsServices())
            tools->OnNewDesignWizardFinished(*this, *this, this);
        if (m_pattern.HasParts())
            m_pattern.RebuildTopologyMaps();
        return 1;
    });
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

void CTabView::OnDesignLoaded(bool loaded) {
    if (loaded)
        kMsgNewDesignWizardFinished.Post(this);
    if (m_onDesignLoaded)
        m_onDesignLoaded();
}

bool CTabView::ChooseDesignFile(CString& path, bool open, const CString& title) {
    CString start;
    m_pattern.GetFilePathOrDefault(start);
    const CString folder = start.substr(0, platform::FileNameStart(start));
    CString name;
    if (!open) {
        name = platform::GetFileTitle(start);
    }
    DWORD flags = OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (open)
        flags |= OFN_FILEMUSTEXIST;
    else if (GetAppData() == nullptr || GetAppData()->bConfirmOverwrite)
        flags |= OFN_OVERWRITEPROMPT;
    CPreViewDesignFileDlg dialog(open ? TRUE : FALSE, DesignExtension, name, flags,
                                 LoadResString(open ? IDS_OPEN_DESIGN_FILTER : IDS_SAVE_DESIGN_FILTER), this);
    dialog.SetInitialFolder(open ? FindDesignStartFolder(folder) : folder);
    if (!title.empty())
        dialog.SetTitle(title);
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

bool CTabView::ChooseSiblingDesignFile(int kind, CString& path) {
    static constexpr UINT kFilters[] = {IDS_SW_FILTER, IDS_DL_FILTER, IDS_PW_FILTER};
    static constexpr UINT kTitles[] = {IDS_SW_IMPORT_TITLE, IDS_DL_IMPORT_TITLE, IDS_PW_IMPORT_TITLE};
    if (kind < 0 || kind > 2)
        return false;
    CFileDialog dialog(TRUE, DesignExtension, CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST,
                       LoadResString(kFilters[kind]), this);
    dialog.SetTitle(LoadResString(kTitles[kind]));
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}
