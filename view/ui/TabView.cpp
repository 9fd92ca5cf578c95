/*
 * Hosts the design view in a window: it feeds mouse, wheel, scroll and size events to CTabViewCore
 * and carries out the drawing, scrolling and file choosing the core asks for. Painting goes
 * through the window's backing, so changes are marked there and then refreshed. The scroll
 * position lives in m_scroll, and UpdateScrollBars fits it to the zoomed picture before painting
 * or placing it. Work that must wait until the current handling is over is posted as a message to
 * the view itself and picked up by the handlers set in the constructor.
 */
#include "view/ui/TabView.h"

#include "controls/MSOfficeMenu.h"
#include "controls/ui/PreviewFileDialogs.h"
#include "design/DesignAppSettings.h"
#include "foundation/AppData.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "palette/PaletteColor.h"
#include "palette/SymbolSet.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Region.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScrollEvents.h"
#include "platform/ui/StillStyle.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WxString.h"
#include "platform/ui/WxWindowHandle.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/DesignFileHost.h"
#include "view/DesignPictureRender.h"
#include "view/LayerOverlay.h"
#include "view/ToolsServices.h"
#include "view/ZoomSteps.h"
#include "view/ui/ColorCursorWindows.h"
#include "view/ui/DisplayOnlyColorsDialog.h"
#include "view/ui/RulerBar.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include <wx/menu.h>

// Falls back to kNoDesignBackColor without a frame or a design view, so previews can call it at
// any time.
COLORREF OpenDesignBackColor() {
    IMainFrame* frame = GetMainFrameInterface();
    auto* view = frame != nullptr ? dynamic_cast<CTabView*>(platform::ToWxWindow(frame->GetDesignView())) : nullptr;
    return view != nullptr ? view->GetDesignBackColor() : kNoDesignBackColor;
}

CTabView::CTabView(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxHSCROLL | wxVSCROLL),
      CTabViewCore(this) {
    // The system must not erase the background first: Paint covers the client area itself, and an
    // erase in between would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    platform::WindowBacking::Of(this).SetPainter([this] { Paint(); });
    Bind(wxEVT_SIZE, &CTabView::OnSize, this);
    Bind(wxEVT_MOUSEWHEEL, &CTabView::OnMouseWheel, this);
    for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION})
        Bind(type, &CTabView::OnMouse, this);
    Bind(wxEVT_RIGHT_DOWN, &CTabView::OnRightDown, this);
    // A large design's picture is painted a part at a time while nothing else waits.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        // More idle events are requested just as long as ContinueStagedPicture reports work left;
        // otherwise the program would keep spinning while idle.
        event.Skip();
        if (IsPictureStaged() && ContinueStagedPicture())
            event.RequestMore();
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        event.Skip();
        ClearHoverMarkers();
    });
    // Another window took the mouse in the middle of a drag: the drag ends without painting.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { ResetMouseToolState(); });
    for (const auto type : platform::kScrollWinEvents)
        Bind(type, &CTabView::OnScrollWin, this);
    SetScrollbar(wxHORIZONTAL, 0, 0, 0);
    SetScrollbar(wxVERTICAL, 0, 0, 0);
    // A design larger than the view when it is first shown (a zoom kept from before) would otherwise have its scroll
    // bars fade into their overlay look, the view's whole area drawn again every frame for a third of a second.
    platform::ShowScrollBarsStill(*this);
    m_interfaces.Add(InstallDesignViewWindow(this));
    kMsgNewScaleRequest.SetHandler(this, [this](WPARAM fit, LPARAM percent) -> LRESULT {
        OnNewScaleRequest(fit != 0, static_cast<int>(percent));
        return 1;
    });
    // Arrives from PostAfterDrawCompleted; the navigation window, if there is one, then learns
    // that the picture has changed.
    kMsgNextAfterDrawCompleted.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        if (m_navigation)
            kMsgImageChanged.Post(m_navigation.get());
        return 0;
    });
    kMsgNewDesignWizardFinished.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        OnNewDesignWizardFinished();
        return 1;
    });
    kMsgFinishAllDialogs.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        OnFinishAllDialogs();
        return 1;
    });
    kMsg3DBellDlgStart.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        On3DBellDlgStart();
        return 1;
    });
    kMsgPopupBead_SymPaintStarDlg.SetHandler(this, [this](WPARAM x, LPARAM y) -> LRESULT {
        ShowRayMenu(CPoint(static_cast<int>(x), static_cast<int>(y)));
        return 1;
    });
}

CTabView::~CTabView() = default;

void CTabView::PostDesignChanges() {
    // The queued call goes with the window when it is destroyed first.
    CallAfter([this] { ShowDesignChanges(); });
}

void CTabView::OnDesignChangesShown(int changes) {
    // The tool windows hear of the change before the frame's callback does.
    ForEachToolWindow([](CToolWindow* window) { window->OnDesignChanged(); });
    if (m_onDesignChanged)
        m_onDesignChanged(changes);
}

void CTabView::OnRightDown(wxMouseEvent& event) {
    // While the display-only colours dialog is open a right click picks the bead's colour in it.
    if (auto* dialog = dynamic_cast<CDisplayOnlyColorsDialog*>(m_pDisplayOnlyColorsDlg)) {
        CBeadHit hit;
        // A click that hits no bead selects nothing, but the click is still used up by the dialog
        // and does not reach the tools.
        if (HitTestBeadAt(true, CPoint(event.GetX(), event.GetY()), hit) && hit.m_subCell != nullptr)
            dialog->SelectBeadColor(hit.m_part, hit.m_subCell->m_colorIndex);
        return;
    }
    UINT flags = MK_RBUTTON;
    if (event.ControlDown())
        flags |= MK_CONTROL;
    if (event.ShiftDown())
        flags |= MK_SHIFT;
    if (event.LeftIsDown())
        flags |= MK_LBUTTON;
    OnRButtonDown(flags, CPoint(event.GetX(), event.GetY()));
}

void CTabView::On3DBellDlgStart() {
    if (m_pBellDlg != nullptr)
        return;
    // Pending paints are finished first, so the window is up to date before the tool starts.
    if (wxWindow* top = wxGetTopLevelParent(this))
        top->Update();
    if (IToolsServices* tools = GetToolsServices())
        tools->Start3dBell(*this, *this, this);
}

// The menu is opened by a posted message, after the present mouse handling has returned; the point
// travels in the two message arguments.
void CTabView::PopupRayMenu(const CPoint& point) {
    kMsgPopupBead_SymPaintStarDlg.Post(this, static_cast<WPARAM>(point.x), static_cast<LPARAM>(point.y));
}

void CTabView::ShowRayMenu(const CPoint& point) {
    // The resource menu serves as a template for a wxMenu. An id of 0 becomes a separator; entries
    // with the id UINT(-1), and those for which GetRayCommandState returns false, are left out.
    CMSOfficeMenu source;
    const CMSOfficeMenu* items = source.LoadMenuById(1281) ? source.GetSubMenu(0) : nullptr;
    if (items == nullptr)
        return;
    wxMenu menu;
    for (int i = 0; i < items->GetMenuItemCount(); ++i) {
        const UINT id = items->GetMenuItemID(i);
        bool enabled = false;
        CString text;
        if (id == 0) {
            menu.AppendSeparator();
        } else if (id != UINT(-1) && GetRayCommandState(id, enabled, text)) {
            menu.Append(platform::WxCommandId(id), platform::ToWx(text))->Enable(enabled);
        }
    }
    // The picked item goes up to the frame, which runs the commands of its windows.
    PopupMenu(&menu, point.x, point.y);
}

void CTabView::ClearDesign() {
    // The staged painting stops first, as the pictures it could still be working on are released
    // below.
    DropStagedPicture();
    m_pattern.RemoveAllParts();
    m_pPatternImage.reset();
    m_pOriginalImage.reset();
    CloseWindowsOfDesign();
    Invalidate(true);
    UpdatePaletteList(false, 0);
    // With no parts left, the handler just closes the star and bell windows and returns.
    kMsgNewDesignWizardFinished.Post(this);
}

bool CTabView::OnFinishAllDialogs() {
    if (!CloseSymmetricDialogs())
        return false;
    if (wxWindow* frame = wxGetTopLevelParent(this))
        frame->Update();
    return true;
}

void CTabView::OnNewDesignWizardFinished() {
    // The member is set to null before the window closes, so code that runs during the closing no
    // longer finds it. The loop works on the addresses of the members for that reason.
    for (CToolWindow** window : {&m_pVisibleStarSideDlg, &m_pShowBellAsDlg})
        if (CToolWindow* w = *window) {
            *window = nullptr;
            w->CloseToolWindow();
        }
    for (CWordChartWindow** window : {&m_pLegendDlgStar, &m_pLegendDlg2DropStar})
        if (CWordChartWindow* w = *window) {
            *window = nullptr;
            w->CloseToolWindow();
        }
    if (!m_pattern.HasParts())
        return;
    // A new design has no file yet: it goes by the name the wizard gave it, not the last file's.
    m_designTitle = m_pattern.m_name;
    // The visible-side window of stars comes with the design tools' windows.
    if (!m_pattern.IsAnyStar())
        m_pattern.m_starCellMap.Clear();
    // A cell map of another bead kind must not survive from the previous design; the topology maps
    // are rebuilt once these are cleared.
    if (m_pattern.m_kind != KIND_POD)
        m_pattern.m_podCellMap.Clear();
    m_pattern.RebuildTopologyMaps();
    if (IToolsServices* tools = GetToolsServices())
        tools->OnNewDesignWizardFinished(*this, *this, this);
}

void CTabView::Paint() {
    // The stored zoom and scroll position first: the scroll bars and the one picture follow them.
    ApplyStoredViewState();
    UpdateScrollBars();
    {
        // One paint DC serves the design, the overlay and the drag band, in that order; the later
        // ones lie on top.
        CPaintDC dc(this);
        const CRect client = GetClientRect();
        PaintOnBackground(&dc);
        // The original picture over the design and its overlays, under the drag's band.
        if (m_layer != nullptr && GetPatternImageView() != nullptr)
            m_layer->Compose(&dc, client, GetPatternImageView()->GetDrawRect());
        // The paint drew over the drag's band where it painted.
        RedrawDragBand(&dc);
    }
}

// The bars are settled before the control pane is told, so it finds the final client size.
void CTabView::OnSize(wxSizeEvent& event) {
    UpdateScrollBars();
    Invalidate(true);
    NotifyControlPane();
    event.Skip();
}

void CTabView::ShowToolDialogs(bool show) {
    // A tool window that is also a wxWindow is shown or hidden as such too, besides being told
    // through its own interface.
    ForEachGroupDialog([show](CToolWindow* window) {
        window->ShowToolWindow(show);
        if (auto* shown = dynamic_cast<wxWindow*>(window))
            shown->Show(show);
    });
}

void CTabView::NotifyControlPane() {
    IMainFrame* frame = GetMainFrameInterface();
    // Sent, not posted: the pane has dealt with the new size when this returns.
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

bool CTabView::PassRightClickToWordCharts(int beadIndex) {
    // The classic chart takes the click for itself and the answer is true. The other charts that
    // are open are each given the click, but the answer stays false.
    if (m_pLegendDlgClassic != nullptr) {
        m_pLegendDlgClassic->OnBeadRightClick(beadIndex);
        return true;
    }
    for (CWordChartWindow* w : {m_pLegendDlgCommon, m_pLegendDlgStar, m_pLegendDlg2DropStar, m_pLegendDlgBell,
                                m_pLegendDlgPod})
        if (w != nullptr)
            w->OnBeadRightClick(beadIndex);
    return false;
}

// The size of the picture at the current zoom: 4000 x 3000 at 150 % gives 6000 x 4500. It is empty
// without a picture or when fitted to the window, as there is then nothing to scroll.
CSize CTabView::GetScrollTotal() const {
    IPatternImageView* image = GetPatternImageView();
    if (image == nullptr || image->IsFitToWindow())
        return CSize();
    // The product is formed in 64 bits, since width times percent can exceed an int; the result is
    // capped at half the int range.
    const int64_t zoom = image->GetZoomPercent();
    return CSize(static_cast<int>(std::min<int64_t>(image->GetWidth() * zoom / 100, INT32_MAX / 2)),
                 static_cast<int>(std::min<int64_t>(image->GetHeight() * zoom / 100, INT32_MAX / 2)));
}

void CTabView::UpdateScrollBars() {
    const CSize total = GetScrollTotal();
    // A bar that appears narrows the client area for the other one, so the sizes are settled twice.
    for (int pass = 0; pass < 2; ++pass) {
        const wxSize client = GetClientSize();
        // The position stays within what can be scrolled: a total of 800 in a client width of 500
        // allows 0 to 300, so 400 becomes 300. A total smaller than the client gives 0.
        m_scroll.x = std::clamp(m_scroll.x, 0, std::max(0, total.cx - client.x));
        m_scroll.y = std::clamp(m_scroll.y, 0, std::max(0, total.cy - client.y));
        const auto set = [this](int orient, int position, int page, int range) {
            // A range that fits on one page is set to zeros, which takes the bar away.
            if (range <= page)
                position = page = range = 0;
            int* kept = m_scrollBars[orient == wxHORIZONTAL ? 0 : 1];
            // SetScrollbar is called on a real change alone. It can alter the client size and so
            // lead back here through OnSize; the values are stored before the call so that such a
            // nested run finds them unchanged and stops.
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
    // The comparison uses the position after clamping: scrolling further at the end of the picture
    // repaints nothing.
    if (m_scroll != old)
        Invalidate(false);
}

void CTabView::OnMouseWheel(wxMouseEvent& event) {
    // A horizontal wheel, or a turn that ZoomByWheel does not use, is left to the default
    // handling.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL ||
        !ZoomByWheel(event.GetWheelRotation(), CPoint(event.GetX(), event.GetY())))
        event.Skip();
}

void CTabView::OnMouse(wxMouseEvent& event) {
    // Skipped at once so that the default handling of a click, such as taking the keyboard focus,
    // still happens.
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
        // The button's own flag is set on a press and cleared on a release, whatever state the
        // event reports.
        flags |= MK_LBUTTON;
        OnLButtonDown(flags, point);
        // A drag keeps the mouse until its release.
        if (GetPressPoint().x != -1 && !HasCapture())
            CaptureMouse();
    } else if (type == wxEVT_LEFT_UP) {
        flags &= ~MK_LBUTTON;
        // The mouse is released before the tool handles the button, so a window opened by
        // OnLButtonUp does not meet a captured mouse.
        if (HasCapture())
            ReleaseMouse();
        OnLButtonUp(flags, point);
    } else {
        OnMouseMove(flags, point);
        UpdateToolCursor(point);
        const wxPoint screen = ClientToScreen(wxPoint(point.x, point.y));
        // The point goes over in screen coordinates because each ruler converts it to its own. Off
        // the picture the markers disappear.
        UpdateRulerMarkers(m_rulerH, m_rulerV, CPoint(screen.x, screen.y), IsPointInImage(point));
    }
}

void CTabView::BeforeDesignWrite() {
    if (m_pDisplayOnlyColorsDlg != nullptr)
        m_pDisplayOnlyColorsDlg->CloseToolWindow();
}

void CTabView::UpdateToolCursor(const CPoint& point) {
    // A drawing tool with a chosen colour shows the colour under the arrow over the picture; while a tool window
    // that takes the mouse is open, nothing is drawn, so the plain arrow shows.
    const CAppData* settings = GetAppData();
    CPaletteColor color{CRgbColor(), CString()};
    int index = -1;
    const wxCursor* cursor = nullptr;
    // Missing settings count as the coloured cursor being switched on. The checks run from left to
    // right, so the tool host is asked for its colour last, and just when the mouse is over the
    // picture.
    if ((settings == nullptr || settings->bColorCursor) && !IsToolDialogOpen() && GetToolHost() != nullptr &&
        IsPointInImage(point) && GetToolHost()->GetCurColor(color, index))
        cursor = GetColorCursor(color.m_color.GetColorRef(), 1);
    SetCursor(cursor != nullptr ? *cursor : wxNullCursor);
}

// The rulers are not owned, and either may be null.
void CTabView::SetRulers(CRulerBar* horizontal, CRulerBar* vertical) {
    m_rulerH = horizontal;
    m_rulerV = vertical;
}

void CTabView::UpdateRulers() {
    for (CRulerBar* ruler : {m_rulerH, m_rulerV})
        if (ruler != nullptr && ruler->IsShown())
            ruler->FollowPicture();
}

// The rulers ask here for the picture's place. The steps follow the same order as in Paint, stored
// state, scroll limits, then placing, so that rulers and picture agree even if the ruler paints
// first.
CRect CTabView::PlacePicture() {
    ApplyStoredViewState();
    UpdateScrollBars();
    IPatternImageView* image = GetPatternImageView();
    return image != nullptr ? image->PlaceDrawRect(m_scroll) : CRect();
}

void CTabView::ClearHoverMarkers() {
    UpdateRulerMarkers(m_rulerH, m_rulerV, CPoint(), false);
}

// The layer is not owned and must be taken away with null before it is destroyed, since Paint uses
// the pointer.
void CTabView::SetLayerOverlay(CLayerOverlay* layer) {
    m_layer = layer;
    Invalidate(false);
}

CRect CTabView::GetScreenRect() const {
    const wxRect r = wxWindow::GetScreenRect();
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

CDC* CTabView::BeginViewDraw() {
    // The DC lives in m_bandDC from here to EndViewDraw; the returned pointer must not be used
    // after that.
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
    position = platform::ScrolledPosition(event, position, line, page, extent);
    // The other direction keeps its position; ScrollTo clamps the new one.
    ScrollTo(horizontal ? CPoint(position, m_scroll.y) : CPoint(m_scroll.x, position));
    // The navigation window and the control pane are told when the scrolling ends, not at every
    // step of a drag.
    if (platform::EndsScroll(event, *this))
        NotifyScrollEnded();
}

CRect CTabView::GetClientRect() const {
    const wxSize size = GetClientSize();
    return CRect(0, 0, size.x, size.y);
}

void CTabView::Invalidate(bool) {
    // Zoom and fit changes come through here.
    UpdateScrollBars();
    // The two calls belong together: the backing is told what is out of date, and Refresh brings
    // the paint event. The erase argument has no effect.
    platform::WindowBacking::Of(this).InvalidateAll();
    Refresh(false);
}

void CTabView::InvalidateRect(const CRect& rect, bool) {
    platform::WindowBacking::Of(this).Invalidate(rect);
    Refresh(false, nullptr);
}

// Just the region's bounding box is used, so two small areas in opposite corners repaint
// everything between them.
void CTabView::InvalidateRgn(const CRgn& region, bool erase) {
    InvalidateRect(region.GetRegion()->Box(), erase);
}

void CTabView::PostAfterDrawCompleted() {
    kMsgNextAfterDrawCompleted.Post(this);
}

void CTabView::OnDesignLoaded(bool loaded) {
    // The message is posted, so its handler runs after the frame's callback below has returned.
    // The callback also runs when loading failed.
    if (loaded)
        kMsgNewDesignWizardFinished.Post(this);
    if (m_onDesignLoaded) {
        // The frame's set-up of the loaded design fills the control pane's lists: the changes the load left
        // pending need not fill them again.
        m_onDesignLoaded();
        NoteColorListFilled();
    }
}

bool CTabView::ChooseDesignFile(CString& path, bool open, const CString& title) {
    CString start;
    m_pattern.GetFilePathOrDefault(start);
    // The folder is everything before the file name. The name itself is suggested for saving,
    // while opening starts with an empty one.
    const CString folder = start.substr(0, platform::FileNameStart(start));
    CString name;
    if (!open) {
        name = platform::GetFileTitle(start);
    }
    DWORD flags = OFN_HIDEREADONLY | OFN_ENABLESIZING;
    // Opening demands an existing file. Saving asks before overwriting unless the setting turns
    // that off; without settings it asks.
    if (open)
        flags |= OFN_FILEMUSTEXIST;
    else if (GetAppData() == nullptr || GetAppData()->bConfirmOverwrite)
        flags |= OFN_OVERWRITEPROMPT;
    CPreViewDesignFileDlg dialog(open ? TRUE : FALSE, DesignExtension, name, flags,
                                 LoadResString(open ? IDS_OPEN_DESIGN_FILTER : IDS_SAVE_DESIGN_FILTER), this);
    dialog.SetInitialFolder(open ? FindDesignStartFolder(folder) : folder);
    if (!title.empty())
        dialog.SetTitle(title);
    // Cancelling leaves the caller's path untouched.
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

bool CTabView::ChooseSaveFile(const CSaveFileRequest& request, CString& path) {
    // The question before overwriting does not depend on the user's setting here, unlike in
    // ChooseDesignFile.
    CFileDialog dialog(FALSE, request.extension, request.fileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       request.filter, this);
    dialog.SetTitle(request.title);
    dialog.SetFilterIndex(request.filterIndex);
    if (!request.folder.empty())
        dialog.SetInitialFolder(request.folder);
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

bool CTabView::ChooseSiblingDesignFile(int kind, CString& path) {
    static constexpr UINT kFilters[] = {IDS_SW_FILTER, IDS_DL_FILTER, IDS_PW_FILTER};
    static constexpr UINT kTitles[] = {IDS_SW_IMPORT_TITLE, IDS_DL_IMPORT_TITLE, IDS_PW_IMPORT_TITLE};
    // The kind is an index into both tables, so it is checked before use: 1 takes IDS_DL_FILTER
    // and IDS_DL_IMPORT_TITLE, and 3 is refused without a dialog.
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
