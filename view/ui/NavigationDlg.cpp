/*
 * Shows the design scaled down with a frame around the part visible in the view, and scrolls the
 * view when that frame is dragged. The preview turns mouse moves into posted steps; the dialog
 * scales them to the view's size, scrolls it and recomputes the frame. Changes made in the view
 * come back as scroll and image messages. UpdateThumbnail sets the picture size, from which
 * UpdateViewport derives the frame and the drag scales, so it has to run first.
 */
#include "view/ui/NavigationDlg.h"

#include "controls/ui/ResourceBitmaps.h"
#include "foundation/AppData.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/ui/RegisteredMessages.h"
#include "foundation/ui/WindowPlacement.h"
#include "imaging/Image.h"
#include "platform/dc/GdiObjects.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WxWindowHandle.h"
#include "view/ExportRenderer.h"
#include "view/ZoomSteps.h"
#include "view/ui/ScaleCombo.h"
#include "view/ui/TabView.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

// Null when there is no main frame; callers then leave out the placement beside the pane.
wxWindow* ControlPane() {
    IMainFrame* frame = GetMainFrameInterface();
    return frame != nullptr ? platform::ToWxWindow(frame->GetControlPane()) : nullptr;
}

} // namespace

CExternPatternPreview::CExternPatternPreview(wxWindow* parent, int controlId)
    : CPaintedWindow(parent, controlId, wxDefaultPosition, wxDefaultSize) {}

void CExternPatternPreview::SetImage(CImage* image) {
    m_image = image;
    Invalidate();
}

void CExternPatternPreview::PaintClient(CDC* dc, const CRect& client) {
    PaintNavigationPreview(dc, client, OpenDesignBackColor(), m_image, CSize(), CRelViewport());
}

CNavigationPreview::CNavigationPreview(wxWindow* parent, int controlId) : CExternPatternPreview(parent, controlId) {
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        // Skipping lets the window's default handling of the mouse event go on as well.
        event.Skip();
        OnButtonDown(CPoint(event.GetX(), event.GetY()));
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        event.Skip();
        OnMove(CPoint(event.GetX(), event.GetY()), event.LeftIsDown());
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        OnButtonUp();
    });
}

void CNavigationPreview::SetViewport(const CRelViewport& viewport) {
    m_viewport = viewport;
    Invalidate();
}

// Derives both rectangles in client coordinates. It must run after a change of the picture size or
// the viewport and before the rectangles are read for hit testing or drag scales.
void CNavigationPreview::CalcViewportRect() {
    CalcNavigationRects(GetClientCRect(), m_pictureSize, m_viewport, m_pictureRect, m_viewportRect);
}

void CNavigationPreview::PaintClient(CDC* dc, const CRect& client) {
    // The client size may have changed since the last calculation. Recomputing here keeps the area
    // that reacts to the mouse in step with the painted frame.
    if (m_viewport.width > 0 && m_viewport.height > 0)
        CalcViewportRect();
    PaintNavigationPreview(dc, client, OpenDesignBackColor(), m_image, m_pictureSize, m_viewport);
}

void CNavigationPreview::OnButtonDown(const CPoint& point) {
    if (IsDraggableFrame(m_pictureRect, m_viewportRect, point)) {
        m_dragging = true;
        m_last = point;
    }
    UpdateCursor();
}

// Hovering is judged only outside a drag, so it keeps its last value while one runs.
void CNavigationPreview::OnMove(const CPoint& point, bool leftDown) {
    if (!m_dragging) {
        m_hovering = IsDraggableFrame(m_pictureRect, m_viewportRect, point);
    } else if (leftDown) {
        // Steps are relative to the previous move, not to the press: from a press at (50, 40),
        // moves to (53, 41) and (55, 41) post (3, 1) and (2, 0). Negative steps survive the
        // unsigned WPARAM because the handler casts back to int.
        kMsgDragging.Post(GetParent(), static_cast<WPARAM>(point.x - m_last.x),
                          static_cast<LPARAM>(point.y - m_last.y));
        m_last = point;
    } else {
        // A release outside the window may not reach OnButtonUp, so a move with the button up ends
        // the drag too.
        m_dragging = false;
    }
    UpdateCursor();
}

void CNavigationPreview::OnButtonUp() {
    m_dragging = false;
    UpdateCursor();
}

// Dragging takes precedence over hovering, and the null cursor gives the window back its default
// one.
void CNavigationPreview::UpdateCursor() {
    if (m_dragging) {
        SetCursor(wxCursor(wxCURSOR_SIZING));
    } else if (m_hovering) {
        if (!m_hoverCursor)
            m_hoverCursor = LoadResourceCursor(kHoverCursorId, wxCURSOR_HAND);
        SetCursor(*m_hoverCursor);
    } else {
        SetCursor(wxNullCursor);
    }
}

CNavigationDlg::CNavigationDlg(CTabView* view, wxWindow* parent)
    : CDialog(IDD, parent), m_view(view), m_viewAlive(view), m_storedRect(LoadNavigationRect()) {}

// The weak reference is cleared when the view window is destroyed, while the typed pointer is not,
// so the view must be reached through this method.
CTabView* CNavigationDlg::View() const {
    return m_viewAlive ? m_view : nullptr;
}

// Stores the loaded place, or the one KeepCurrentRect took on closing; a window destroyed in
// another way writes the loaded place back. The view's pointer is cleared only while it still
// means this window, so that a newer one is not forgotten.
CNavigationDlg::~CNavigationDlg() {
    StoreNavigationRect(m_storedRect);
    if (View() != nullptr && View()->GetNavigationWindow() == this)
        View()->SetNavigationWindow(nullptr);
}

long CNavigationDlg::GetDialogStyle() const {
    return wxCAPTION | wxCLOSE_BOX | wxSTAY_ON_TOP | wxFRAME_TOOL_WINDOW;
}

void CNavigationDlg::CreateControls() {
    auto* content = new wxBoxSizer(wxVERTICAL);
    m_scale = new CScaleCombo(this);
    AddDlgItem(IDC_SCALE, m_scale);
    m_preview = new CNavigationPreview(this, IDC_PREVIEW);
    m_preview->SetMinSize(wxSize(220, 160));
    AddDlgItem(IDC_PREVIEW, m_preview);
    content->Add(m_preview, 1, wxEXPAND | wxALL, 2);
    content->Add(m_scale, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2);
    SetSizerAndFit(content);

    kMsgDragging.SetHandler(this, [this](WPARAM dx, LPARAM dy) -> LRESULT {
        return OnDragging(static_cast<int>(dx), static_cast<int>(dy));
    });
    // The view has scrolled by itself, so only the frame moves; the thumbnail stays valid.
    kMsgScrollChanged.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        UpdateViewport();
        return 1;
    });
    kMsgImageChanged.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        if (UpdateThumbnail()) {
            m_preview->SetImage(m_thumbnail.get());
            UpdateViewport();
            m_scale->SetScaleText(GetZoomPercent());
        }
        return 1;
    });
    // The combo's request is passed on to the view only when there is a picture to zoom.
    kMsgNewScaleAsked.SetHandler(this, [this](WPARAM fit, LPARAM percent) -> LRESULT {
        if (View() != nullptr && View()->GetPatternImageView() != nullptr)
            kMsgNewScaleRequest.Post(View(), fit, percent);
        return 1;
    });
    kMsgGetCurScale.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT { return GetZoomPercent(); });
}

int CNavigationDlg::GetZoomPercent() const {
    // Without a picture the combo shows 100 %.
    IPatternImageView* image = View() != nullptr ? View()->GetPatternImageView() : nullptr;
    return image != nullptr ? image->GetZoomPercent() : 100;
}

BOOL CNavigationDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(kSmallIcon);
    // The combo is initialised before UpdateThumbnail, which writes the current zoom into it.
    m_scale->Init(true);
    if (UpdateThumbnail())
        m_preview->SetImage(m_thumbnail.get());
    m_scale->AddToolTip();
    if (wxWindow* pane = ControlPane())
        PositionWindowBeside(this, pane, true, 2);
    // Comes after UpdateThumbnail, because the frame is calculated inside the picture size set
    // there.
    UpdateViewport();
    PlaceWindow();
    return TRUE;
}

void CNavigationDlg::PlaceWindow() {
    // A left edge of -1 marks that no place has been stored.
    if (m_storedRect.left == -1) {
        if (wxWindow* pane = ControlPane())
            PositionWindowBeside(this, pane, false, 100);
        return;
    }
    wxPoint place(m_storedRect.left, m_storedRect.top);
    const wxSize size = GetSize();
    // A place left by a display that is gone comes back onto the nearest one.
    if (wxDisplay::GetFromPoint(place) == wxNOT_FOUND) {
        const int nearest = wxDisplay::GetFromWindow(GetParent() != nullptr ? GetParent() : this);
        const wxRect area = wxDisplay(nearest == wxNOT_FOUND ? 0u : static_cast<unsigned>(nearest)).GetClientArea();
        // On a display from 0 to 1919, a window 240 wide stored at 2500 comes back to 1679. The
        // inner maximum keeps the upper limit from falling below the lower one, which std::clamp
        // does not allow, when the window is larger than the display.
        place.x = std::clamp(place.x, area.x, std::max(area.x, area.GetRight() - size.x));
        place.y = std::clamp(place.y, area.y, std::max(area.y, area.GetBottom() - size.y));
    }
    Move(place);
}

// Draws the pattern anew at the size that fits the preview. Returns false without a picture, when
// the fitted size is empty or when drawing fails; the picture size is already set in the last two
// cases.
bool CNavigationDlg::UpdateThumbnail() {
    m_thumbnail.reset();
    IPatternImageView* image = View() != nullptr ? View()->GetPatternImageView() : nullptr;
    if (image == nullptr)
        return false;
    const wxSize client = m_preview->GetClientSize();
    int width = 0, height = 0;
    CalcFitSize(CRect(0, 0, client.x, client.y), image->GetWidth(), image->GetHeight(), width, height);
    m_preview->SetPictureSize(CSize(width, height));
    std::unique_ptr<CBitmap> bitmap;
    if (width <= 0 || height <= 0 ||
        !CreateScaledPatternBitmap(nullptr, View()->m_pattern, CSize(width, height), 4, bitmap,
                                   View()->GetDesignBackColor(), nullptr, nullptr, nullptr, false, 0) ||
        bitmap == nullptr)
        return false;
    m_thumbnail = std::make_unique<CImage>(bitmap.get());
    m_scale->SetScaleText(GetZoomPercent());
    return true;
}

void CNavigationDlg::UpdateViewport() {
    if (View() == nullptr)
        return;
    IPatternImageView* image = View()->GetPatternImageView();
    CSize total;
    if (image != nullptr && !image->IsFitToWindow()) {
        // The product is formed in 64 bits so that a large picture at a high zoom does not
        // overflow before the division: 4000 pixels at 250 % give 10000.
        const int64_t zoom = image->GetZoomPercent();
        total =
            CSize(static_cast<int>(image->GetWidth() * zoom / 100), static_cast<int>(image->GetHeight() * zoom / 100));
    }
    const CRect client = View()->GetClientRect();
    // A fitted picture has no scrolled size: the whole design shows.
    if (total.cx <= 0 || total.cy <= 0)
        total = client.Size();
    m_preview->SetViewport(CalcRelativeViewport(total, client.Size(), View()->GetScrollPosition()));
    // The rectangles must be brought up to date before the drag scales below read them, without
    // waiting for the next paint.
    m_preview->CalcViewportRect();
    CalcDragScales(total, client.Size(), m_preview->GetPictureRect(), m_preview->GetViewportRect(), m_dragScaleX,
                   m_dragScaleY);
}

LRESULT CNavigationDlg::OnDragging(int dx, int dy) {
    const CPoint step = ScaleDrag(dx, dy, m_dragScaleX, m_dragScaleY);
    if (step.x == 0 && step.y == 0)
        return 1;
    const CPoint at = View()->GetScrollPosition();
    View()->ScrollTo(CPoint(at.x + step.x, at.y + step.y));
    // The frame is taken from the view's scroll position after the scroll and not from the step,
    // so it shows where the view really stands.
    UpdateViewport();
    return 1;
}

void CNavigationDlg::KeepCurrentRect() {
    const wxRect r = GetRect();
    m_storedRect = CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

// Unlike OnCancel, this sends the frame no message. The rectangle must be taken while the window
// exists, since the destructor only stores it.
void CNavigationDlg::CloseByCommand() {
    KeepCurrentRect();
    if (View() != nullptr)
        View()->SetNavigationWindow(nullptr);
    DestroyWindow();
}

void CNavigationDlg::OnCancel() {
    KeepCurrentRect();
    if (wxWindow* frame = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr)
        kMsgFinishNavigationDlg.Post(frame);
    // The view forgets the window before it is destroyed, so that the toggle command opens a new
    // one and does not close this one again.
    if (View() != nullptr)
        View()->SetNavigationWindow(nullptr);
    DestroyWindow();
}

void ToggleNavigationWindow(CTabView* view, wxWindow* frame) {
    if (view == nullptr)
        return;
    if (wxWindow* open = view->GetNavigationWindow()) {
        // The cast relies on the view being given only CNavigationDlg windows through
        // SetNavigationWindow.
        static_cast<CNavigationDlg*>(open)->CloseByCommand();
        return;
    }
    auto* dialog = new CNavigationDlg(view, frame);
    if (!dialog->Create(CNavigationDlg::IDD, frame)) {
        delete dialog;
        return;
    }
    // Create shows it, or, while the main window is not on the screen yet, shows it once that is: shown before
    // its owner, the window manager would not keep it above the owner.
    view->SetNavigationWindow(dialog);
}
