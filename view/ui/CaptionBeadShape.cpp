/*
 * Builds two self-painted pane windows: a caption bar with an edit-mode list, a setup button and a
 * close button, and a splitter bar dragged up or down. Neither acts on the panes itself; choices
 * and drags go to handlers set from outside, and closing is posted to the parent as a command.
 * During a drag the splitter only moves a tracker line, and the distance is reported once, at the
 * end.
 */
#include "view/ui/CaptionBeadShape.h"

#include "controls/ResourceIcons.h"
#include "controls/ui/ResourceBitmaps.h"
#include "controls/ui/StyleButtonWindows.h"
#include "foundation/StringResources.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Icon.h"
#include "platform/dc/System.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WxFont.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/CtrlPaneRules.h"

#include <wx/choice.h>
#include <wx/sizer.h>

namespace {
// The position in this table is the mode number that the list shows, reports and stores, so the
// order must not change without the code that reads the mode. The range check in the constructor
// relies on these four entries.
constexpr UINT kModeTexts[] = {IDS_EDIT_MODE_COLOR_AND_SHAPE, IDS_EDIT_MODE_COLOR, IDS_EDIT_MODE_SHAPE,
                               IDS_EDIT_MODE_PALETTE};
constexpr UINT kCaptionIcon = 818;
constexpr UINT kSplitterCursor = 613;
} // namespace

CCaptionBeadShape::CCaptionBeadShape(wxWindow* parent)
    : CPaintedWindow(parent, IDC_PANE_CAPTION_BAR, wxDefaultPosition, wxDefaultSize) {
    m_combo = new wxChoice(this, wxID_ANY);
    const wxFont font = platform::PixelSizedFont(wxFontInfo(wxSize(0, 15)).FaceName(wxASCII_STR("Arial")).Italic());
    m_combo->SetFont(font);
    for (const UINT text : kModeTexts)
        m_combo->Append(platform::ToWx(LoadResString(text)));
    const int stored = GetDesignEditMode();
    // A stored mode outside 0 to 3 falls back to 1, colour only. Setting the selection from code
    // sends no choice event, so no mode is applied here.
    m_combo->SetSelection(stored >= 0 && stored <= 3 ? stored : 1);
    m_combo->SetToolTip(platform::ToWx(LoadResString(IDS_DESIGN_EDIT_MODE)));
    m_combo->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ApplyMode(); });
    m_setup = new CAsStyleButton(this, ID_PANE_SETUP_SHAPES, wxDefaultPosition, wxSize(16, 15));
    m_setup->SetToolTip(platform::ToWx(LoadResString(IDS_BEAD_SHAPE_PANE_SETUP)));
    m_setup->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSetupPanel(); });
    // Stays disabled until SetSetupHandler supplies something to call.
    m_setup->Enable(false);
    m_close = new CCloseButton(this, ID_PANE_CLOSE_SHAPES, wxDefaultPosition, wxSize(16, 15));
    m_close->SetToolTip(platform::ToWx(LoadResString(IDS_CLOSE_WINDOW)));
    // The command is posted, not sent, so the button's own event handler has finished before the
    // parent acts and perhaps destroys this bar.
    m_close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (GetParent() != nullptr)
            PostMessage(GetParent(), WM_COMMAND, ID_PANE_CLOSE_SHAPES, 0);
    });
    m_icon = LoadIconResource(kCaptionIcon, 16);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Relayout();
        // Skip lets the default size handling run as well.
        event.Skip();
    });
}

// The icon loaded in the constructor belongs to this window and is freed here; it is null if
// loading failed.
CCaptionBeadShape::~CCaptionBeadShape() {
    if (m_icon != nullptr)
        DestroyIcon(m_icon);
}

void CCaptionBeadShape::Relayout() {
    const wxSize size = GetClientSize();
    CCaptionBarLayout layout;
    // Without a usable layout the controls stay where they are.
    if (!CalcCaptionBarLayout(size.x, size.y, layout))
        return;
    const auto place = [](wxWindow* window, const CRect& r) { window->SetSize(r.left, r.top, r.Width(), r.Height()); };
    place(m_close, layout.close);
    place(m_setup, layout.setup);
    // The drop-down list is the combo's own; its height is the field's.
    m_combo->SetSize(layout.combo.left, layout.combo.top, std::max(1, layout.combo.Width()), -1);
}

void CCaptionBeadShape::PaintClient(CDC* dc, const CRect& client) {
    // A COLORREF is written blue first: red and green are 0x80 and blue is 0x60.
    dc->FillSolidRect(&client, 0x608080);
    if (m_icon != nullptr)
        DrawIconEx(dc->GetSafeHdc(), 1, 3, m_icon, 16, 16, 0, nullptr, DI_NORMAL);
}

void CCaptionBeadShape::SetSetupHandler(std::function<void()> handler) {
    m_onSetup = std::move(handler);
    // The member is tested because the parameter has been moved from. An empty handler disables
    // the button again.
    m_setup->Enable(static_cast<bool>(m_onSetup));
}

void CCaptionBeadShape::EnableModeCombo(bool enable) {
    m_combo->Enable(enable);
}

void CCaptionBeadShape::ApplyMode() {
    const int selection = m_combo->GetSelection();
    if (selection != wxNOT_FOUND && m_onMode)
        m_onMode(selection);
}

// Shows a mode set elsewhere. It does not call the mode handler, so that handler may call it
// without a loop, and a mode outside the list is ignored.
void CCaptionBeadShape::ShowMode(int mode) {
    if (mode >= 0 && mode < static_cast<int>(m_combo->GetCount()))
        m_combo->SetSelection(mode);
}

void CCaptionBeadShape::OnSetupPanel() {
    if (m_onSetup)
        m_onSetup();
}

CBmSplitterCtrl::CBmSplitterCtrl(wxWindow* parent)
    : CPaintedWindow(parent, IDC_PANE_SPLITTER, wxDefaultPosition, wxDefaultSize) {
    SetCursor(*LoadResourceCursor(kSplitterCursor, wxCURSOR_SIZENS));
    // Capture keeps the moves coming once the pointer leaves the thin bar; the check avoids
    // capturing twice, which wxWidgets does not allow. Positions are kept in screen coordinates so
    // that start and current stay comparable.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        if (!HasCapture())
            CaptureMouse();
        BeginDrag(ClientToScreen(event.GetPosition()).y);
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        if (m_tracking)
            DragTo(ClientToScreen(event.GetPosition()).y);
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) {
        // Capture is released before EndDrag, whose handler may rearrange the windows.
        if (HasCapture())
            ReleaseMouse();
        if (m_tracking)
            EndDrag();
    });
    // wxWidgets requires this event to be handled by a window that captures the mouse. Losing
    // capture ends the drag at its last position and still reports the move.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        if (m_tracking)
            EndDrag();
    });
}

// Each position is passed twice, once to show the line and once to remove it, so the handler has
// to toggle what it draws. It receives y in the parent's coordinates.
void CBmSplitterCtrl::DrawTracker(int screenY) {
    if (m_drawTracker && GetParent() != nullptr)
        m_drawTracker(GetParent()->ScreenToClient(wxPoint(0, screenY)).y);
}

void CBmSplitterCtrl::BeginDrag(int screenY) {
    m_tracking = true;
    m_startY = m_currentY = screenY;
    DrawTracker(m_currentY);
}

// The limit is checked against the start of the drag, not the last step. A refused position leaves
// the line at the last allowed one. Without a height handler the panel counts as 100 high.
void CBmSplitterCtrl::DragTo(int screenY) {
    const int height = m_panelHeight ? m_panelHeight() : 100;
    if (screenY == m_currentY || !IsSplitterMoveAllowed(height, m_startY, screenY))
        return;
    DrawTracker(m_currentY);
    m_currentY = screenY;
    DrawTracker(m_currentY);
}

// Removes the line before reporting. The distance is positive for an upward drag: from 300 to 260
// gives 40. A click without movement reports 0.
void CBmSplitterCtrl::EndDrag() {
    DrawTracker(m_currentY);
    m_tracking = false;
    if (m_moved)
        m_moved(m_startY - m_currentY);
}

void CBmSplitterCtrl::PaintClient(CDC* dc, const CRect& client) {
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    for (const auto& [y, color] :
         {std::pair<int, COLORREF>{client.top + 1, 0xF0F0F0}, std::pair<int, COLORREF>{client.bottom - 1, 0x5C5C5C}}) {
        CPen pen;
        pen.CreatePen(PS_SOLID, 2, color);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(client.left, y);
        dc->LineTo(client.right, y);
        // The old pen goes back before this one is destroyed at the end of the pass, as a pen must
        // not be deleted while selected.
        dc->SelectObject(old);
    }
}
