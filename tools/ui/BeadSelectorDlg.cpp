/*
 * Runs the windows in which beads are marked with the mouse on the design view instead of painted.
 * The view passes its left button and moves to the open window, which hands them to its selector;
 * the selector draws back through CTabViewSelectorView. The base window supplies tool, undo and
 * clear-all commands. The forbidden-zone window works on the design's own colour groups: it puts
 * the owner's zone there on opening and copies the marks back on OK. Its pointers in the view must
 * be cleared before it is destroyed, which CloseWindow sees to.
 */
#include "tools/ui/BeadSelectorDlg.h"

#include "controls/ui/ButtonWindows.h"
#include "controls/ui/StyleButtonWindows.h"
#include "design/Pattern.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "foundation/ui/WindowPlacement.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"
#include "platform/ui/WxWindowHandle.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/TabView.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr UINT kBeadSelectorIcon = 859;
constexpr UINT kClearAllIcon = 841;

// Without a main frame or a control pane the window simply stays where it is.
void PlaceBesideControlPane(wxWindow* window) {
    IMainFrame* frame = GetMainFrameInterface();
    if (wxWindow* pane = frame != nullptr ? platform::ToWxWindow(frame->GetControlPane()) : nullptr)
        PositionWindowBeside(window, pane, true, 2);
}

} // namespace

// ---- The view as a selector sees it

void CTabViewSelectorView::DrawRubberLine(const CPoint& a, const CPoint& b) {
    m_view.DrawRubberLine(a, b);
}

void CTabViewSelectorView::DrawRubberCircle(const CPoint& centre, const CPoint& point) {
    m_view.DrawRubberCircle(centre, point);
}

void CTabViewSelectorView::RedrawDesign() {
    m_view.RedrawDesign(true, CString());
}

bool CTabViewSelectorView::CellFromPoint(const CPoint& point, CDoublePoint& cell) {
    return m_view.CellFromPoint(point, cell);
}

void CTabViewSelectorView::RepaintCell(int part, int bead, int subCell) {
    // The marks are painted over the picture with every paint of the view.
    m_view.GetPattern().AddColorToGroup(part, bead, subCell);
    m_view.Invalidate(false);
}

// ---- The base

CBaseBeadSelectorDlg::CBaseBeadSelectorDlg(CTabView& view, const CBeadSelectorSetup& setup, wxWindow* parent,
                                           bool clearAllIcon)
    : CDialog(static_cast<UINT>(setup.templateId), parent), m_view(view), m_viewAdapter(view), m_setup(setup),
      m_clearAllIcon(clearAllIcon), m_undo(&view.GetPattern()) {}

CBaseBeadSelectorDlg::~CBaseBeadSelectorDlg() = default;

long CBaseBeadSelectorDlg::GetDialogStyle() const {
    // Staying on top keeps the window in sight while the user clicks in the view.
    return wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP;
}

BOOL CBaseBeadSelectorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // A clear-all button bound as an icon button shows its icon; a plain one keeps its caption.
    if (m_clearAllIcon)
        if (auto* clearAll = dynamic_cast<CIButton*>(GetDlgItem(IDC_CLEAR_ALL))) {
            clearAll->SetIcon(kClearAllIcon, CSize(16, 16));
            clearAll->SetSpacing(-4);
        }
    SetTool(CBeadSelector::GetCurrentTool());
    if (m_setup.undoButtons != 0)
        UpdateUndoButtons();
    PlaceBesideControlPane(this);
    return TRUE;
}

// The buttons are placed by hand, outside the sizer. They are 20 pixels wide and 22 apart, which
// leaves a gap of 2: from an offset of 3 they start at 3, 25, 47 and so on.
void CBaseBeadSelectorDlg::CreateToolButtons(const CPoint& offset) {
    int x = offset.x;
    for (const CSelectorToolButton& tool : GetSelectorToolButtons(m_setup.toolCount)) {
        auto* button = new CToolbarButton(this, wxID_ANY, CString(), wxPoint(x, offset.y), wxSize(20, 20), 0);
        // Registering the id is what lets SetTool find the button again through GetDlgItem.
        AddDlgItem(tool.id, button);
        button->SetToolTip(platform::ToWx(LoadResString(tool.tip)));
        button->SetIcon(tool.icon, 16, 16, 2, 0);
        button->SetChecked(false);
        m_toolButtons.push_back(button);
        x += 22;
    }
    SetTool(CBeadSelector::GetCurrentTool());
}

// The tool belongs to CBeadSelector as a class and not to this window, so the next selector window
// opens with the tool chosen here.
void CBaseBeadSelectorDlg::SetTool(int tool) {
    CBeadSelector::SetCurrentTool(tool);
    // A tool without a button gives 0, and then every button is unchecked; otherwise the one
    // matching button is checked and the rest are cleared.
    const UINT checked = GetButtonOfTool(tool);
    for (CToolbarButton* button : m_toolButtons)
        button->SetChecked(checked != 0 && GetDlgItem(checked) == button);
}

void CBaseBeadSelectorDlg::UpdateUndoButtons() {
    if (m_setup.undoButtons == 0)
        return;
    EnableDlgItem(IDC_UNDO, m_undo.CanUndo());
    EnableDlgItem(IDC_REDO, m_undo.CanRedo());
}

BOOL CBaseBeadSelectorDlg::OnCommand(UINT id, UINT code) {
    // These five ids are the tool buttons. They are handled here even if the selector refuses the
    // command, so the base dialog does not see them.
    if (id >= 1339 && id <= 1343) {
        if (Selector().OnToolCommand(id)) {
            // The selector has set the current tool itself; it is read back to bring the checked
            // button into line before the derived window is told.
            SetTool(CBeadSelector::GetCurrentTool());
            OnToolChanged();
        }
        return TRUE;
    }
    // When the set-up has no undo buttons the two ids fall through to the base dialog.
    if ((id == IDC_UNDO || id == IDC_REDO) && m_setup.undoButtons != 0) {
        if (id == IDC_UNDO)
            m_undo.Undo();
        else
            m_undo.Redo();
        // A step changes the design itself, so the view is redrawn first, and then both buttons
        // are enabled anew, since a step can use up one direction and open the other.
        m_viewAdapter.RedrawDesign();
        UpdateUndoButtons();
        return TRUE;
    }
    // The forbidden-zone window's IDC_SWITCH_OFF_ALL has the same value, 271, so its button
    // arrives here and reaches that window's own OnClearAll.
    if (id == IDC_CLEAR_ALL) {
        OnClearAll();
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

// ---- The forbidden zone

CSelectForbiddenDlg::CSelectForbiddenDlg(CTabView& view, CColorGroups& zone, wxWindow* owner, wxWindow* parent)
    : CBaseBeadSelectorDlg(view, CForbiddenZoneSelector::kSetup, parent, true),
      m_selector(view.GetPattern(), m_viewAdapter), m_zone(zone), m_owner(owner), m_parentWindow(parent) {
    m_selector.ResetDrag();
}

// The window is entered in the view before it is created, and both entries are taken back if
// creation fails. The object then deletes itself, so after false the caller must not touch it.
bool CSelectForbiddenDlg::Open() {
    m_view.m_pSelectForbiddenDlg = this;
    m_view.SetBeadSelector(this);
    if (!Create(IDD, m_parentWindow)) {
        m_view.m_pSelectForbiddenDlg = nullptr;
        m_view.SetBeadSelector(nullptr);
        delete this;
        return false;
    }
    return true;
}

void CSelectForbiddenDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    // Room for the tool buttons, which are placed by their own offsets.
    content->AddSpacer(30);
    m_tabs = new wxNotebook(this, wxID_ANY);
    for (UINT tab : {IDS_MARK_TAB, IDS_UNMARK_TAB, IDS_TOGGLE_TAB})
        m_tabs->AddPage(new wxPanel(m_tabs, wxID_ANY, wxDefaultPosition, wxSize(1, 1)),
                        platform::ToWx(LoadResString(tab)));
    AddDlgItem(IDC_TABS, m_tabs);
    // All three tabs in sight: GTK would hide the last behind scroll arrows.
    m_tabs->SetMinSize(wxSize(platform::TabsWidth(m_tabs), -1));
    // Book events travel up from child windows, so the sender is checked before the tab is stored.
    // Skip lets the notebook's other handlers see the event too.
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        if (event.GetEventObject() == m_tabs && event.GetSelection() >= 0)
            CForbiddenZoneSelector::SetCurrentTab(event.GetSelection());
        event.Skip();
    });
    content->Add(m_tabs, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.Line({layout.Label(IDC_LABEL), layout.Label(IDC_COUNT)}), 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.Button(IDC_SWITCH_OFF_ALL, 80), 0, wxBOTTOM, layout.DluY(6));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxEXPAND);
    layout.Finish(content);
}

BOOL CSelectForbiddenDlg::OnInitDialog() {
    CBaseBeadSelectorDlg::OnInitDialog();
    // The design's colour groups are overwritten here, and the redraw that follows shows the
    // owner's zone as marks.
    m_view.GetPattern().m_colorGroups = m_zone;
    m_viewAdapter.RedrawDesign();
    // The buttons did not exist yet when the base's OnInitDialog set the tool, so they take their
    // checked state once they are made.
    CreateToolButtons(CPoint(3, 24));
    SetTool(CBeadSelector::GetCurrentTool());
    if (m_tabs != nullptr)
        m_tabs->ChangeSelection(static_cast<size_t>(CForbiddenZoneSelector::GetCurrentTab()));
    UpdateCount();
    if (wxWindow* count = GetDlgItem(IDC_COUNT)) {
        wxFont font(wxFontInfo().FaceName(wxASCII_STR("Tahoma")).Bold());
        font.SetPixelSize(wxSize(0, 13));
        count->SetFont(font);
        count->SetForegroundColour(wxColour(0, 0x60, 0));
    }
    SetIcon(kBeadSelectorIcon);
    return TRUE;
}

void CSelectForbiddenDlg::UpdateCount() {
    SetDlgItemText(IDC_COUNT, m_selector.GetCountText());
}

// A press, move or release can each change the marks, so all three handlers refresh the count
// after the selector has done its work.
void CSelectForbiddenDlg::OnViewLButtonDown(bool found, const CBeadHit& hit, UINT flags, const CPoint& point) {
    m_selector.OnViewLButtonDown(found, hit, flags, point);
    UpdateCount();
}

void CSelectForbiddenDlg::OnViewMouseMove(bool found, const CBeadHit& hit, UINT flags, const CPoint& point) {
    m_selector.OnViewMouseMove(found, hit, flags, point);
    UpdateCount();
}

void CSelectForbiddenDlg::OnViewLButtonUp(const CPoint& point) {
    m_selector.OnViewLButtonUp(point);
    UpdateCount();
}

BOOL CSelectForbiddenDlg::OnCommand(UINT id, UINT code) {
    return CBaseBeadSelectorDlg::OnCommand(id, code);
}

void CSelectForbiddenDlg::OnClearAll() {
    // Nothing is repainted or counted when the selector reports that no mark was switched off.
    if (m_selector.SwitchOffAll()) {
        m_view.Invalidate(false);
        UpdateCount();
    }
}

void CSelectForbiddenDlg::OnOK() {
    // This is the one place where the owner's zone is written; Cancel closes without it. m_zone is
    // a reference, so the owner's object must live as long as this window.
    m_zone = m_view.GetPattern().m_colorGroups;
    CloseWindow();
}

void CSelectForbiddenDlg::OnCancel() {
    CloseWindow();
}

void CSelectForbiddenDlg::CloseWindow() {
    // The flag keeps a second call, from a button or from CloseToolWindow, from posting the
    // message and destroying the window again.
    if (m_closing)
        return;
    m_closing = true;
    // Each pointer is cleared just when it still points to this window, so that another selector
    // entered in the meantime keeps its place.
    if (m_view.m_pSelectForbiddenDlg == this)
        m_view.m_pSelectForbiddenDlg = nullptr;
    if (m_view.GetBeadSelector() == this)
        m_view.SetBeadSelector(nullptr);
    // The owner is told after OK and after Cancel alike; the message carries zeros, so it does not
    // say which it was.
    if (m_owner != nullptr)
        kMsgSelectForbiddenCompleted.Post(m_owner, 0, 0);
    DestroyWindow();
}

// One such window can be open per view, and a design without parts has nothing to mark. The new
// window looks after itself: Open deletes it on failure, and CloseWindow ends it later.
bool OpenSelectForbidden(CTabView& view, CColorGroups& zone, wxWindow* owner, wxWindow* parent) {
    if (view.m_pSelectForbiddenDlg != nullptr || !view.m_pattern.HasParts())
        return false;
    return (new CSelectForbiddenDlg(view, zone, owner, parent))->Open();
}
