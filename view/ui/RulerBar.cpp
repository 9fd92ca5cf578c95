/*
 * Draws a ruler along the design picture and keeps it in step with the view. The ruler holds no
 * link to the view: GetPicture finds it through the main frame and asks afresh where the picture
 * lies. PaintClient notes which picture it drew, and FollowPicture compares that note with the
 * present one to decide on a repaint. The marker moves separately, by invalidating just its own
 * bands. The state of the pane button is shared by the whole program, not kept per ruler.
 */
#include "view/ui/RulerBar.h"

#include "controls/ui/StyleButtonWindows.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/StringResources.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WxString.h"
#include "platform/ui/WxWindowHandle.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/TabView.h"

namespace {

constexpr int kRulerId = 77;
constexpr int kPaneButtonId = 7;
constexpr UINT kPaneButtonIcon = 771;

// 0 before the first click, 1 after a click that showed the pane, 2 after one that hid it. From 0
// the clicks therefore go 1, 2, 1: the first one shows.
int g_paneToggle = 0;
std::function<void(bool)>& PaneToggleHandler() {
    static std::function<void(bool)> handler;
    return handler;
}

// Null without a frame or when the frame's design view is not a CTabView, so callers must check.
CTabView* FindDesignView() {
    IMainFrame* frame = GetMainFrameInterface();
    return frame != nullptr ? dynamic_cast<CTabView*>(platform::ToWxWindow(frame->GetDesignView())) : nullptr;
}

} // namespace

CRulerBar::CRulerBar(wxWindow* parent, int orientation, int thickness, int unitMode)
    : CPaintedWindow(parent, kRulerId, wxDefaultPosition, wxDefaultSize), m_painter(orientation, thickness),
      m_unitMode(unitMode) {}

bool CRulerBar::CreateBar() {
    const int t = m_painter.GetThickness();
    SetMinSize(m_painter.GetOrientation() == RULER_HORIZONTAL ? wxSize(-1, t) : wxSize(t, -1));
    if (m_painter.GetOrientation() == RULER_HORIZONTAL) {
        // One pixel is left free on each side: a thickness of 20 gives an 18 x 18 button at (1,
        // 1).
        m_paneButton =
            new CAdjustButton(this, kPaneButtonId, kPaneButtonIcon, 8, 13, wxPoint(1, 1), wxSize(t - 2, t - 2));
        m_paneButton->SetToolTip(platform::ToWx(LoadResString(IDS_PANE_BUTTON_TIP)));
        m_paneButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnToggleControlPane(); });
    }
    // Over a ruler the mouse is off the picture, so the markers of both rulers go.
    Bind(wxEVT_MOTION, [](wxMouseEvent& event) {
        event.Skip();
        if (CTabView* view = FindDesignView())
            view->ClearHoverMarkers();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Invalidate();
        event.Skip();
    });
    return true;
}

void CRulerBar::SetUnitMode(int mode) {
    if (mode == m_unitMode)
        return;
    m_unitMode = mode;
    Invalidate();
}

// Both the old band and the new one must be repainted, so m_marker changes between the two calls.
// A negative position means no marker and has no band.
void CRulerBar::SetMarker(int position) {
    const auto invalidate = [this](int m) {
        if (m >= 0)
            platform::WindowBacking::Of(this).Invalidate(m_painter.MarkerBand(m));
    };
    invalidate(m_marker);
    m_marker = position;
    invalidate(m_marker);
    Refresh(false);
}

void CRulerBar::SetPaneToggleHandler(std::function<void(bool)> handler) {
    PaneToggleHandler() = std::move(handler);
}

void CRulerBar::OnToggleControlPane() {
    const bool show = g_paneToggle != 1;
    g_paneToggle = show ? 1 : 2;
    if (PaneToggleHandler())
        PaneToggleHandler()(show);
}

bool CRulerBar::GetPicture(CRulerPicture& picture) const {
    IPatternImage* image = GetPatternImageInterface();
    CTabView* view = FindDesignView();
    if (image == nullptr || view == nullptr || !image->HasPatternImage() || image->GetPatternImage() == nullptr)
        return false;
    // PlacePicture settles zoom and scrolling before the rectangle is read. That rectangle is in
    // the view's client coordinates and passes through the screen into the ruler's: with the view
    // starting 20 pixels to the right of the ruler, a left edge of 30 becomes 50.
    const CRect draw = view->PlacePicture();
    const wxPoint topLeft = ScreenToClient(view->ClientToScreen(wxPoint(draw.left, draw.top)));
    picture.rect = CRect(topLeft.x, topLeft.y, topLeft.x + draw.Width(), topLeft.y + draw.Height());
    image->GetPhysicalSize(picture.physicalWidth, picture.physicalHeight);
    image->GetPatternSize(picture.beads);
    picture.hasParts = view->m_pattern.HasParts();
    picture.markerShown = view->m_pattern.m_rulerFlag != 0;
    return true;
}

void CRulerBar::PaintClient(CDC* dc, const CRect& client) {
    CRulerPicture picture;
    const bool has = GetPicture(picture);
    m_painter.Paint(dc, client, m_unitMode, has ? &picture : nullptr, m_marker);
    // A paint of a part (the marker's band) leaves the rest as it was: a picture that changed since is not shown.
    const std::optional<CRulerPicture> now = has ? std::optional(picture) : std::nullopt;
    CRect painted;
    const bool whole = dc->GetClipBox(&painted) == SIMPLEREGION && (painted & client) == client;
    // A whole paint makes the note reliable. A partial one keeps it as it was if the picture is
    // the same, and otherwise clears it, so that FollowPicture repaints everything.
    if (whole || now != m_painted)
        m_paintedKnown = whole;
    m_painted = now;
}

void CRulerBar::FollowPicture() {
    CRulerPicture picture;
    const std::optional<CRulerPicture> now = GetPicture(picture) ? std::optional(picture) : std::nullopt;
    if (!m_paintedKnown || now != m_painted)
        Invalidate();
}

void UpdateRulerMarkers(CRulerBar* horizontal, CRulerBar* vertical, const CPoint& screenPoint, bool show) {
    if (horizontal != nullptr)
        horizontal->SetMarker(show ? horizontal->ScreenToClient(wxPoint(screenPoint.x, screenPoint.y)).x : -1);
    if (vertical != nullptr)
        vertical->SetMarker(show ? vertical->ScreenToClient(wxPoint(screenPoint.x, screenPoint.y)).y : -1);
}
