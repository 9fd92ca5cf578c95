/*
 * Provides the modeless windows for symmetric painting, one class for each family of designs, and
 * the command that opens or closes them. ToggleSymmetricPaint picks the class from the design and
 * calls Open, which enters the window in its own slot of the view and as the view's symmetric
 * paint. From then on AddSymmetricCells extends a list of painted beads by their images, and
 * DrawAxes, where a class has it, shows the symmetry. Closing goes through CloseWindow, which
 * saves the options while the controls still exist, clears both entries and destroys the window.
 */
#include "tools/ui/SymPaintDialogs.h"

#include "controls/ui/MyColorDialog.h"
#include "design/Pattern.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "foundation/ui/WindowPlacement.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxWindowHandle.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/PodBellSymmetry.h"
#include "view/ui/TabView.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

constexpr UINT kSymPaintIcon = 859;
constexpr UINT kPollTimer = 77;

// Null without a main frame; PlaceBesideControlPane then leaves the window where it is.
wxWindow* ControlPane() {
    IMainFrame* frame = GetMainFrameInterface();
    return frame != nullptr ? platform::ToWxWindow(frame->GetControlPane()) : nullptr;
}

// Paints the button itself as the colour sample. A dialog without this control is left alone.
void ShowColor(platform::CDlgHost& host, UINT id, COLORREF color) {
    if (wxWindow* button = host.GetDlgItem(id))
        button->SetBackgroundColour(wxColour(GetRValue(color), GetGValue(color), GetBValue(color)));
}

// "1", "2", "3" with item data 1 to 3, the width selected.
void FillWidthList(platform::CDlgHost& host, UINT id, int width) {
    host.ResetListContent(id);
    for (int w = 1; w <= 3; ++w) {
        // The digit is built from its character code: '0' + 2 gives "2". A stored width outside 1
        // to 3 matches no entry, so this loop selects none.
        const int item = host.AddListItem(id, CString(1, static_cast<char>('0' + w)));
        host.SetListItemData(id, item, static_cast<ULONG_PTR>(w));
        if (w == width)
            host.SetListCurSel(id, item);
    }
}

// The item data, not the row, carries the meaning. The colour type list, for example, has data 1
// in row 0 and data 0 in row 1, so it has to be read through SelectedData.
void FillTwoChoices(platform::CDlgHost& host, UINT id, UINT first, ULONG_PTR firstData, UINT second,
                    ULONG_PTR secondData, bool selectFirst) {
    host.ResetListContent(id);
    host.SetListItemData(id, host.AddListItem(id, LoadResString(first)), firstData);
    host.SetListItemData(id, host.AddListItem(id, LoadResString(second)), secondData);
    host.SetListCurSel(id, selectFirst ? 0 : 1);
}

// The selected item's data, or `none` without a selection.
int SelectedData(const platform::CDlgHost& host, UINT id, int none) {
    const int item = host.GetListCurSel(id);
    return item < 0 ? none : static_cast<int>(host.GetListItemData(id, item));
}

// The colour is both the starting value and the result; it changes only when the user confirms, so
// callers may pass a copy and store it on true.
bool PickColor(wxWindow* parent, COLORREF& color) {
    CMyColorDialog dialog(color, parent, CString());
    if (dialog.DoModal() != IDOK)
        return false;
    color = dialog.GetColor();
    return true;
}

bool Checked(const platform::CDlgHost& host, UINT id) {
    return host.IsDlgButtonChecked(id) == BST_CHECKED;
}

void Check(platform::CDlgHost& host, UINT id, bool on) {
    host.CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
}

// A drop list filled after the layout: as wide as its longest entry.
void FitFilledDropList(CDialog& dialog, UINT id) {
    wxWindow* list = dialog.GetDlgItem(id);
    if (list == nullptr)
        return;
    // wxWidgets keeps the best size it computed while the list was still empty; without this call
    // the new entries would not count.
    list->InvalidateBestSize();
    // The larger of the two widths, so a list with short entries does not shrink below its laid
    // out size.
    list->SetMinSize(wxSize(std::max(list->GetSize().x, list->GetBestSize().x), -1));
    dialog.GetSizer()->SetSizeHints(&dialog);
}

// A small window as wide as the window manager needs to show its whole title (its icon and three buttons beside).
void FitSymPaintTitle(CDialog& dialog) {
    wxFont bold = dialog.GetFont();
    // Measured in bold, the wider case, since the title bar font itself is not known here.
    bold.MakeBold();
    int title = 0, height = 0;
    dialog.GetTextExtent(dialog.GetTitle(), &title, &height, nullptr, nullptr, &bold);
    // Four squares of 24 for the icon and the buttons plus 24 to spare: a title of 180 pixels asks
    // for a window of 300.
    const int wanted = title + 4 * 24 + 24;
    wxSizer* sizer = dialog.GetSizer();
    if (sizer != nullptr && dialog.GetSize().x < wanted) {
        const int frame = dialog.GetSize().x - dialog.GetClientSize().x;
        // The sizer fills only the client area, so the borders come off first. With 300 wanted and
        // borders of 10, a spacer 290 wide and without height brings the whole window to 300.
        sizer->Add(wanted - frame, 0);
        sizer->SetSizeHints(&dialog);
    }
}

} // namespace

// ---- The shared frame

CSymPaintWindow::CSymPaintWindow(UINT templateId, CTabView& view, Slot slot, wxWindow* parent)
    : CDialog(templateId, parent), m_view(view), m_slot(slot), m_parentWindow(parent) {}

// The window must be created with new, since a failed Create deletes it here. After false the
// caller may not touch the pointer again. On success the view holds it until CloseWindow.
bool CSymPaintWindow::Open() {
    const UINT templateId = GetTemplateId();
    // Entered before Create, so that the view already knows this window while the controls are
    // being set up; a failure takes both entries back.
    m_view.*m_slot = this;
    m_view.SetSymmetricPaint(this);
    if (!Create(templateId, m_parentWindow)) {
        m_view.*m_slot = nullptr;
        m_view.SetSymmetricPaint(nullptr);
        delete this;
        return false;
    }
    return true;
}

CPattern& CSymPaintWindow::Design() {
    return m_view.GetPattern();
}

void CSymPaintWindow::RedrawView() {
    m_view.Invalidate(false);
}

// Handles the colour, width and colour type controls shared by the ring, honeycomb and star
// windows. True means the command is used up, even if the colour dialog was cancelled; false lets
// the caller pass it on to the base class.
bool CSymPaintWindow::OnAxisLookCommand(UINT id, CSymPaintData& settings,
                                        const std::function<void()>& colorTypeChanged) {
    // The same control ids in every dialog that shows the axes' look.
    constexpr UINT kColorType = 1987, kColor = 1461, kWidth = 1985;
    switch (id) {
    case kColor: {
        COLORREF color = settings.m_axisColor;
        if (PickColor(this, color)) {
            settings.m_axisColor = color;
            ShowColor(*this, kColor, color);
            RedrawView();
        }
        return true;
    }
    case kWidth:
        // Without a selection the width stays as it was.
        settings.m_axisWidth = SelectedData(*this, kWidth, settings.m_axisWidth);
        RedrawView();
        return true;
    case kColorType:
        settings.m_axisColorType = SelectedData(*this, kColorType, 1);
        // No redraw here: the callbacks given by the ring and star windows set which controls are
        // enabled and then redraw the view themselves.
        colorTypeChanged();
        return true;
    default:
        return false;
    }
}

// The order matters: SaveOptions may read check boxes, so it has to run before DestroyWindow. The
// flag makes a second call during closing return at once.
void CSymPaintWindow::CloseWindow() {
    if (m_closing)
        return;
    m_closing = true;
    SaveOptions();
    // Cleared only while the entry still points to this window, so that a different one registered
    // meanwhile keeps its place.
    if (m_view.*m_slot == this)
        m_view.*m_slot = nullptr;
    if (m_view.GetSymmetricPaint() == this)
        m_view.SetSymmetricPaint(nullptr);
    m_view.Invalidate(false);
    DestroyWindow();
}

void CSymPaintWindow::PlaceBesideControlPane(bool keepLeft) {
    if (wxWindow* pane = ControlPane())
        PositionWindowBeside(this, pane, keepLeft, 2);
}

// ---- Flat designs

CSymPaintClassicDlg::CSymPaintClassicDlg(CTabView& view, wxWindow* parent)
    : CSymPaintWindow(IDD, view, &CTabViewToolWindows::m_pSymPaintClassicDlg, parent),
      m_sHorz("SerializeValuebHorz", &m_horz, true), m_sVert("SerializeValuebVert", &m_vert, true),
      m_sDiagonal("SerializeValuebDiagonal", &m_diagonal, true),
      m_sColorType("SerializeValueGridColorType", &m_colorType, GRID_INVERTED),
      m_sColor("SerializeValueColGrid", &m_color, 255UL), m_sWidth("SerializeValueGridWidth", &m_width, 1),
      m_grid(view.GetPattern()) {
    // The centre belongs to the design, as a setting stored in m_symmetrySetting, and not to this
    // window. One that is already usable is therefore kept when the window opens again.
    if (NeedsDefaultCenter(m_grid, Design().m_symmetrySetting))
        SetDefaultCenter();
}

CSymPaintClassicDlg::~CSymPaintClassicDlg() = default;

// Used at construction and for the centre window's button that returns to the middle. It changes
// only the setting; the caller redraws if the view is already showing axes.
void CSymPaintClassicDlg::SetDefaultCenter() {
    Design().m_symmetrySetting = FindDefaultCenter(m_grid, Design().m_symmetrySetting);
}

void CSymPaintClassicDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Label(IDC_INFO), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    for (UINT id : {IDC_HORZ, IDC_VERT, IDC_DIAGONAL})
        content->Add(layout.Check(id), 0, wxBOTTOM, layout.DluY(2));
    content->Add(layout.Radio(IDC_INVERTED, true), 0, wxTOP, layout.DluY(4));
    content->Add(layout.Radio(IDC_CONSTANT, false), 0, wxBOTTOM, layout.DluY(2));
    content->Add(layout.Line({layout.Button(IDC_COLOR, 50), layout.DropList(IDC_WIDTH, 30)}), 0, wxBOTTOM,
                 layout.DluY(4));
    content->Add(layout.Button(IDC_CENTER, 60), 0, wxBOTTOM, layout.DluY(6));
    // There is no OK button because each option takes effect as soon as it is changed.
    content->Add(layout.ButtonRow({IDCANCEL}), 0, wxEXPAND);
    layout.Finish(content);
}

BOOL CSymPaintClassicDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    Check(*this, IDC_HORZ, m_horz);
    Check(*this, IDC_VERT, m_vert);
    Check(*this, IDC_DIAGONAL, m_diagonal);
    // A stored colour type other than GRID_CONSTANT is shown as inverted.
    CheckRadioButton(IDC_INVERTED, IDC_CONSTANT, m_colorType == GRID_CONSTANT ? IDC_CONSTANT : IDC_INVERTED);
    UpdateColorButton();
    FillWidthList(*this, IDC_WIDTH, m_width);
    SetIcon(kSymPaintIcon);
    PlaceBesideControlPane(true);
    RedrawView();
    return TRUE;
}

void CSymPaintClassicDlg::UpdateColorButton() {
    ShowColor(*this, IDC_COLOR, static_cast<COLORREF>(m_color));
    // Inverted axes have no colour of their own, so the button is enabled only for the constant
    // colour. It has to be called again after each change of m_colorType.
    EnableDlgItem(IDC_COLOR, m_colorType == GRID_CONSTANT);
}

BOOL CSymPaintClassicDlg::OnCommand(UINT id, UINT code) {
    // Shared by the three mirror check boxes. It copies the tick into the option and redraws only
    // on a real change, so a repeated notification costs nothing.
    const auto toggle = [&](bool& option) {
        const bool now = Checked(*this, id);
        if (now != option) {
            option = now;
            RedrawView();
        }
        return TRUE;
    };
    switch (id) {
    case IDC_HORZ:
        return toggle(m_horz);
    case IDC_VERT:
        return toggle(m_vert);
    case IDC_DIAGONAL:
        return toggle(m_diagonal);
    case IDC_INVERTED:
    case IDC_CONSTANT:
        m_colorType = id == IDC_CONSTANT ? GRID_CONSTANT : GRID_INVERTED;
        UpdateColorButton();
        RedrawView();
        return TRUE;
    case IDC_COLOR: {
        COLORREF color = static_cast<COLORREF>(m_color);
        if (PickColor(this, color)) {
            m_color = color;
            UpdateColorButton();
            RedrawView();
        }
        return TRUE;
    }
    case IDC_WIDTH:
        // A drop list also reports events such as opening and closing; only a new selection
        // changes the width.
        if (code == CBN_SELCHANGE) {
            m_width = SelectedData(*this, IDC_WIDTH, m_width);
            RedrawView();
        }
        return TRUE;
    case IDC_CENTER:
        OpenCenterWindow();
        return TRUE;
    default:
        return CSymPaintWindow::OnCommand(id, code);
    }
}

// Opens at most one centre window. While m_centerDlg is set, OnViewLButtonUp treats a click on a
// bead as the choice of a new centre.
void CSymPaintClassicDlg::OpenCenterWindow() {
    if (m_centerDlg != nullptr)
        return;
    auto* window = new CSelectCenterDlg(this);
    if (!window->Create(CSelectCenterDlg::IDD, this))
        return;
    m_centerDlg = window;
    // The centre window sends this just before it destroys itself, so the pointer is dropped while
    // it is still valid and clicks stop moving the centre.
    kMsgSelectCenterDlgFinished.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        m_centerDlg = nullptr;
        return 0;
    });
    // The centre window asks for the default centre but stays open, so m_centerDlg is left as it
    // is.
    kMsgSelectCenterDlg_SetZero.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        SetDefaultCenter();
        RedrawView();
        return 0;
    });
}

// Has no options to write itself; it takes the centre window down together with this one.
// Destroying that window directly skips its Finish, so no message comes back to a window that is
// closing.
void CSymPaintClassicDlg::SaveOptions() {
    if (m_centerDlg != nullptr) {
        CDialog* window = m_centerDlg;
        // Cleared first, so the member does not point to a window being destroyed.
        m_centerDlg = nullptr;
        window->DestroyWindow();
    }
}

void CSymPaintClassicDlg::AddSymmetricCells(std::vector<int>& beads) {
    const CFlatMirror mirror(m_grid, Design().m_symmetrySetting);
    // The images go into their own list, so the beads being mirrored are not changed while they
    // are read. They are appended after the originals, and only when AddMirroredCells reports
    // success.
    std::vector<int> images;
    if (AddMirroredCells(mirror, GetOptions(), beads, images))
        beads.insert(beads.end(), images.begin(), images.end());
}

void CSymPaintClassicDlg::GetMirroredSegments(const CPoint& a, const CPoint& b, const CRect& drawRect,
                                              std::vector<std::pair<CPoint, CPoint>>& segments) {
    CPoint centre;
    // The leading colons reach the free function, which this method's own name would otherwise
    // hide. Without a centre point, the segments stay untouched.
    if (GetCenterPoint(Design(), Design().m_symmetrySetting, drawRect, centre))
        ::GetMirroredSegments(centre, drawRect, CSegment(a, b), GetOptions(), segments);
}

void CSymPaintClassicDlg::DrawAxes(CDC* dc, const CRect& drawRect) {
    // The centre is worked out anew from the design for each drawing, so a changed setting or
    // drawing area shows up at the next redraw.
    CPoint centre;
    if (GetCenterPoint(Design(), Design().m_symmetrySetting, drawRect, centre))
        DrawFlatAxes(dc, drawRect, centre, GetOptions(),
                     CAxisStyle{m_colorType, static_cast<COLORREF>(m_color), m_width});
}

// Takes the clicked bead as the centre while the centre window is open; clicks beside the beads,
// with a negative index, are ignored. Both paths return false.
bool CSymPaintClassicDlg::OnViewLButtonUp(const CBeadHit& hit) {
    if (m_centerDlg == nullptr || hit.m_beadIndex < 0)
        return false;
    Design().m_symmetrySetting = hit.m_beadIndex;
    RedrawView();
    // Posted and not sent, so the centre window reacts only after this click has been dealt with.
    // Whether it then closes depends on its own check box.
    kMsgCheckAndProcessAutoCloseWindow.Post(m_centerDlg);
    return false;
}

// ---- The centre window

CSelectCenterDlg::CSelectCenterDlg(wxWindow* parent)
    : CDialog(IDD, parent), m_parent(parent), m_sCloseAfterClick("CSelectCenterDlg", &m_closeAfterClick, true) {}

void CSelectCenterDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Label(IDC_INFO), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.Check(IDC_CLOSE_AFTER_CLICK), 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.Button(IDC_TO_MIDDLE, 150), 0, wxBOTTOM, layout.DluY(6));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxEXPAND);
    layout.Finish(content);
}

BOOL CSelectCenterDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    Check(*this, IDC_CLOSE_AFTER_CLICK, m_closeAfterClick);
    kMsgCheckAndProcessAutoCloseWindow.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        // OnOK destroys this window, so it is put off until the message handler has returned;
        // called directly, it would remove the window from under its own handler.
        if (m_closeAfterClick)
            CallAfter([this] { OnOK(); });
        return 0;
    });
    return TRUE;
}

BOOL CSelectCenterDlg::OnCommand(UINT id, UINT code) {
    if (id == IDC_CLOSE_AFTER_CLICK) {
        m_closeAfterClick = Checked(*this, id);
        return TRUE;
    }
    // The button only asks: the design and its centre are the parent's business, and this window
    // stays open for further clicks.
    if (id == IDC_TO_MIDDLE) {
        kMsgSelectCenterDlg_SetZero.Post(m_parent);
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

// Send waits for the parent, which forgets its pointer to this window before DestroyWindow runs.
// Swapping the two lines would leave the parent with a dead pointer for a moment.
void CSelectCenterDlg::Finish(WPARAM how) {
    kMsgSelectCenterDlgFinished.Send(m_parent, how);
    DestroyWindow();
}

void CSelectCenterDlg::OnOK() {
    Finish(1);
}

// Cancel closes the window but does not bring an earlier centre back, since each click was already
// stored in the design. The parent's handler ignores whether it gets 1 or 2.
void CSelectCenterDlg::OnCancel() {
    Finish(2);
}

// ---- Ring designs

CSymPaintAllDlg::CSymPaintAllDlg(CTabView& view, UINT templateId, wxWindow* parent)
    : CSymPaintWindow(templateId, view, &CTabViewToolWindows::m_pSymPaintAllDlg, parent), m_layout(&view.GetPattern()) {
}

// The part of the layout that differs: CSymPaintHexagonDlg overrides it with its radio buttons and
// list. CreateControls calls it between the info text and the common check boxes.
void CSymPaintAllDlg::CreateChoiceControls(wxSizer* content) {
    platform::CDialogLayout layout(*this);
    content->Add(layout.DropList(IDC_MODE, 120), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
}

void CSymPaintAllDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Label(IDC_INFO), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    CreateChoiceControls(content);
    content->Add(layout.Check(IDC_MIRROR), 0, wxBOTTOM, layout.DluY(2));
    content->Add(layout.Check(IDC_REPEAT), 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.Check(IDC_SHOW_AXES), 0, wxBOTTOM, layout.DluY(2));
    content->Add(layout.Line({layout.DropList(IDC_COLOR_TYPE, 70), layout.Button(IDC_COLOR, 40),
                              layout.DropList(IDC_WIDTH, 25)}),
                 0, wxBOTTOM, layout.DluY(6));
    content->Add(layout.ButtonRow({IDC_FINISH}), 0, wxEXPAND);
    layout.Finish(content);
}

BOOL CSymPaintAllDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The cells are found through the ring layout, so a design without a complete one is turned
    // away. The closing waits in CallAfter because the dialog is still being initialised here.
    if (!Design().HasCompleteRingLayout()) {
        // Nothing is stored for a design the window cannot serve.
        m_refused = true;
        MessageBoxById(IDS_NO_RING_LAYOUT, MB_ICONHAND);
        CallAfter([this] { OnCancel(); });
        return TRUE;
    }
    // Bound to its stored value here and not in the constructor, so that a refused design does not
    // touch the stored mode.
    m_sMode.emplace("SerializeSymPaintAllDlgMainMode", &m_mode, MODE_REPEAT);
    // The honeycomb has no mode choice: it always repeats, and that is what it leaves stored.
    if (!HasModeCombo())
        m_mode = MODE_REPEAT;
    CSymPaintData& settings = m_layout.GetSettings();
    // Without saved settings the defaults apply; either way the controls below are filled from the
    // same object that later commands change.
    if (!settings.Load())
        settings.SetDefaults();
    Check(*this, IDC_MIRROR, settings.m_mirror != 0);
    Check(*this, IDC_REPEAT, settings.m_repeat != 0);
    SetIcon(kSymPaintIcon);
    FitSymPaintTitle(*this);
    PlaceBesideControlPane(false);
    Check(*this, IDC_SHOW_AXES, settings.m_showAxes != 0);
    ShowColor(*this, IDC_COLOR, settings.m_axisColor);
    FillWidthList(*this, IDC_WIDTH, settings.m_axisWidth);
    // Row 0 has data 1, the given colour, and row 1 has data 0, the inverse; the third pair of
    // values in m_axisColorType follows that data.
    FillTwoChoices(*this, IDC_COLOR_TYPE, IDS_GIVEN_COLOR, 1, IDS_INVERSE_COLOR, 0, settings.m_axisColorType == 1);
    FitFilledDropList(*this, IDC_COLOR_TYPE);
    if (HasModeCombo())
        FillTwoChoices(*this, IDC_MODE, IDS_REPEAT_BY_OPTIONS, 0, IDS_MIRROR_LEFT_RIGHT, 1, m_mode == MODE_REPEAT);
    // Has to come after the controls are filled, as it reads the mode and the axes' tick back from
    // them. Called earlier, the empty mode list would turn a stored MODE_MIRROR into MODE_REPEAT.
    UpdateControls();
    // Fires five times a second. Only the honeycomb window does something with it: it polls the
    // ticks in its list.
    m_timerRunning = SetTimer(kPollTimer, 200) != 0;
    return TRUE;
}

// Takes the mode and the axes' tick from the controls, enables what fits them and redraws. The
// settings object, not the check box, is what DrawAxes looks at.
void CSymPaintAllDlg::UpdateControls() {
    CSymPaintData& settings = m_layout.GetSettings();
    if (HasModeCombo())
        m_mode = SelectedData(*this, IDC_MODE, 0) == 1 ? MODE_MIRROR : MODE_REPEAT;
    settings.m_showAxes = Checked(*this, IDC_SHOW_AXES) ? 1 : 0;
    const bool shown = settings.m_showAxes != 0;
    // The colour button needs both conditions: axes in sight and the given colour chosen. With the
    // inverse colour there is nothing to pick.
    EnableDlgItem(IDC_COLOR, shown && settings.m_axisColorType == 1);
    EnableDlgItem(IDC_MIRROR, m_mode == MODE_REPEAT);
    EnableDlgItem(IDC_REPEAT, m_mode == MODE_REPEAT);
    // IDC_WHERE is the honeycomb's list of parts, created only by CSymPaintHexagonDlg.
    for (UINT id : {IDC_COLOR_TYPE, IDC_WIDTH, IDC_WHERE})
        EnableDlgItem(id, shown);
    RedrawView();
}

BOOL CSymPaintAllDlg::OnCommand(UINT id, UINT code) {
    switch (id) {
    case IDC_MIRROR:
        // Goes straight into the layout's settings, which AddSymmetricCells hands on with the
        // layout, so the next stroke already uses it.
        m_layout.SetMirrorOn(Checked(*this, id));
        return TRUE;
    case IDC_REPEAT:
        m_layout.SetRepeatOn(Checked(*this, id));
        return TRUE;
    case IDC_SHOW_AXES:
    // Both need the same refresh, since UpdateControls reads the mode and the tick together.
    case IDC_MODE:
        UpdateControls();
        return TRUE;
    default:
        if (OnAxisLookCommand(id, m_layout.GetSettings(), [this] { UpdateControls(); }))
            return TRUE;
        return CSymPaintWindow::OnCommand(id, code);
    }
}

void CSymPaintAllDlg::OnTimer(UINT id) {
    CDialog::OnTimer(id);
}

void CSymPaintAllDlg::SaveOptions() {
    // In a refused window the settings were not loaded, so saving would overwrite the user's
    // stored ones.
    if (!m_refused)
        m_layout.GetSettings().Save();
}

void CSymPaintAllDlg::AddSymmetricCells(std::vector<int>& beads) {
    // The window's stored mode is translated into the painting rules' own constants; a mode other
    // than MODE_MIRROR repeats.
    AddRingSymmetricCells(m_layout, m_mode == MODE_MIRROR ? ROUND_MODE_MIRROR : ROUND_MODE_REPEAT, beads);
}

void CSymPaintAllDlg::DrawAxes(CDC* dc, const CRect& drawRect) {
    if (m_layout.GetSettings().m_showAxes != 0)
        DrawRingAxes(dc, drawRect, m_layout, m_mode == MODE_MIRROR ? ROUND_MODE_MIRROR : ROUND_MODE_REPEAT,
                     AxisStyleOf(m_layout.GetSettings()));
}

// ---- Honeycombs

std::array<bool, 6>& CSymPaintHexagonDlg::ShowFlags() {
    // Static, so the ticks outlive the window and are shared by later honeycomb windows, but they
    // are lost when the program ends. All six parts start out ticked.
    static std::array<bool, 6> flags{true, true, true, true, true, true};
    return flags;
}

CSymPaintHexagonDlg::CSymPaintHexagonDlg(CTabView& view, wxWindow* parent) : CSymPaintAllDlg(view, IDD, parent) {
    m_mode = MODE_REPEAT;
}

void CSymPaintHexagonDlg::CreateChoiceControls(wxSizer* content) {
    platform::CDialogLayout layout(*this);
    content->Add(layout.RadioGroup({IDC_ALL, IDC_EVERY_SECOND, IDC_OPPOSITE, IDC_NONE}), 0, wxBOTTOM, layout.DluY(4));
    m_where = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, wxSize(layout.DluX(40), layout.DluY(60)));
    // Registered under its id, so that the id-based calls of the base class, such as
    // EnableDlgItem, reach this list made by hand.
    AddDlgItem(IDC_WHERE, m_where);
    content->Add(m_where, 0, wxBOTTOM, layout.DluY(4));
}

BOOL CSymPaintHexagonDlg::OnInitDialog() {
    // The base class fills the common controls first. Its return value does not tell a refusal, so
    // the list below is filled in that case too, shortly before the window closes.
    CSymPaintAllDlg::OnInitDialog();
    // The copy choice is not stored: each new window starts with all.
    CheckRadioButton(IDC_ALL, IDC_NONE, IDC_ALL);
    if (m_where != nullptr) {
        m_where->Clear();
        for (int i = 0; i < 6; ++i) {
            // Labels count from 1 while flags count from 0, so the row "1" belongs to flag 0.
            m_where->Append(wxString::Format(wxASCII_STR("%d"), i + 1));
            m_where->Check(static_cast<unsigned>(i), ShowFlags()[i]);
        }
        // All six parts in sight, however tall GTK draws a row.
        m_where->InvalidateBestSize();
        // Only the height may grow, up to what six rows need; the width stays as laid out.
        m_where->SetMinSize(wxSize(m_where->GetSize().x, std::max(m_where->GetSize().y, m_where->GetBestSize().y)));
        GetSizer()->SetSizeHints(this);
    }
    return TRUE;
}

void CSymPaintHexagonDlg::OnTimer(UINT id) {
    if (id == kPollTimer)
        PollShowFlags();
    CSymPaintAllDlg::OnTimer(id);
}

// Compares the ticks with the flags instead of relying on a notification from the list, so a click
// shows in the view within about 200 ms. Several changes found in one pass cause a single redraw.
void CSymPaintHexagonDlg::PollShowFlags() {
    // The timer could find the list missing or not yet filled, and asking for a row that does not
    // exist is an error in wxWidgets.
    if (m_where == nullptr || m_where->GetCount() < 6)
        return;
    bool changed = false;
    for (unsigned i = 0; i < 6; ++i) {
        const bool checked = m_where->IsChecked(i);
        if (checked != ShowFlags()[i]) {
            ShowFlags()[i] = checked;
            changed = true;
        }
    }
    if (changed)
        RedrawView();
}

// Reads the radio buttons at the moment of painting. No checked button counts as all, the same as
// IDC_ALL.
int CSymPaintHexagonDlg::GetCopyChoice() const {
    switch (GetCheckedRadioButton(IDC_ALL, IDC_NONE)) {
    case IDC_EVERY_SECOND:
        return HONEYCOMB_COPY_EVERY_SECOND;
    case IDC_OPPOSITE:
        return HONEYCOMB_COPY_OPPOSITE;
    case IDC_NONE:
        return HONEYCOMB_COPY_NONE;
    default:
        return HONEYCOMB_COPY_ALL;
    }
}

void CSymPaintHexagonDlg::AddSymmetricCells(std::vector<int>& beads) {
    // Passes the bead count of the first part, or 0 for a design without parts, because GetPart(0)
    // needs at least one.
    AddHoneycombCells(m_layout, Design().HasParts() ? Design().GetPart(0).GetBeadCount() : 0, GetCopyChoice(), beads);
}

void CSymPaintHexagonDlg::DrawAxes(CDC* dc, const CRect& drawRect) {
    // The ticked parts affect only the drawn axes; AddSymmetricCells does not look at them.
    if (m_layout.GetSettings().m_showAxes != 0)
        DrawHoneycombAxes(dc, drawRect, m_layout, ShowFlags(), AxisStyleOf(m_layout.GetSettings()));
}

// ---- Stars

CSymPaintStarDlg::CSymPaintStarDlg(CTabView& view, wxWindow* parent)
    : CSymPaintWindow(IDD, view, &CTabViewToolWindows::m_pSymPaintStarDlg, parent), m_layout(&view.GetPattern()),
      m_sMode("SerializeSymPaintStarMainMode", &m_mode, MODE_REPEAT) {}

void CSymPaintStarDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Label(IDC_INFO), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.DropList(IDC_MODE, 120), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    // The first three options concern the rays and are disabled in mirror mode; the last two
    // concern the other side and stay available in both modes.
    for (UINT id : {IDC_RAY_LEFT_RIGHT, IDC_RAY_TOP_BOTTOM, IDC_ALL_RAYS, IDC_BOTH_SIDES, IDC_OTHER_MIRRORED})
        content->Add(layout.Check(id), 0, wxBOTTOM, layout.DluY(2));
    content->Add(layout.Check(IDC_SHOW_AXES), 0, wxTOP | wxBOTTOM, layout.DluY(2));
    content->Add(layout.Line({layout.DropList(IDC_COLOR_TYPE, 70), layout.Button(IDC_COLOR, 40),
                              layout.DropList(IDC_WIDTH, 25)}),
                 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.Button(IDC_COPY_MIRRORED, 150), 0, wxEXPAND | wxBOTTOM, layout.DluY(2));
    content->Add(layout.Button(IDC_COPY, 150), 0, wxEXPAND | wxBOTTOM, layout.DluY(6));
    content->Add(layout.ButtonRow({IDCANCEL}), 0, wxEXPAND);
    layout.Finish(content);
}

BOOL CSymPaintStarDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The user paints the star with the window open.
    KeepOffTheDesign(this);
    PlaceBesideControlPane(false);
    CSymPaintData& settings = m_layout.GetSettings();
    // Stars keep their choices in the same settings type as ring designs: m_repeat holds the tick
    // for all rays and m_mirror the one for left and right within a ray.
    if (!settings.Load())
        settings.SetDefaults();
    Check(*this, IDC_BOTH_SIDES, settings.m_bothSides != 0);
    Check(*this, IDC_OTHER_MIRRORED, settings.m_otherSideMirrored != 0);
    Check(*this, IDC_ALL_RAYS, settings.m_repeat != 0);
    Check(*this, IDC_RAY_LEFT_RIGHT, settings.m_mirror != 0);
    Check(*this, IDC_RAY_TOP_BOTTOM, settings.m_rayTopBottom != 0);
    FillTwoChoices(*this, IDC_MODE, IDS_REPEAT_BY_OPTIONS, 0, IDS_MIRROR_LEFT_RIGHT, 1, m_mode == MODE_REPEAT);
    EnableDlgItem(IDC_OTHER_MIRRORED, settings.m_bothSides != 0);
    // Follows the filling of the mode list, and m_mode is already loaded by the constructor, so
    // the ray options start in the right state.
    ApplyMode();
    Check(*this, IDC_SHOW_AXES, settings.m_showAxes != 0);
    ShowColor(*this, IDC_COLOR, settings.m_axisColor);
    FillWidthList(*this, IDC_WIDTH, settings.m_axisWidth);
    FillTwoChoices(*this, IDC_COLOR_TYPE, IDS_GIVEN_COLOR, 1, IDS_INVERSE_COLOR, 0, settings.m_axisColorType == 1);
    FitFilledDropList(*this, IDC_COLOR_TYPE);
    // Reads the tick set a few lines above; run before that, it would store the axes as hidden.
    ApplyShowAxes();
    SetIcon(kSymPaintIcon);
    return TRUE;
}

// Disables the ray options outside MODE_REPEAT but leaves their ticks, so they are back unchanged
// when the user returns to that mode.
void CSymPaintStarDlg::ApplyMode() {
    for (UINT id : {IDC_ALL_RAYS, IDC_RAY_LEFT_RIGHT, IDC_RAY_TOP_BOTTOM})
        EnableDlgItem(id, m_mode == MODE_REPEAT);
}

// Copies the tick into the settings first, because both the enabling below and DrawAxes go by
// m_showAxes.
void CSymPaintStarDlg::ApplyShowAxes() {
    CSymPaintData& settings = m_layout.GetSettings();
    settings.m_showAxes = Checked(*this, IDC_SHOW_AXES) ? 1 : 0;
    EnableDlgItem(IDC_COLOR, settings.m_showAxes != 0 && settings.m_axisColorType == 1);
    EnableDlgItem(IDC_COLOR_TYPE, settings.m_showAxes != 0);
    EnableDlgItem(IDC_WIDTH, settings.m_showAxes != 0);
    RedrawView();
}

// Built from the live check boxes for each use, so a changed tick counts at once, while the
// settings object gets these values only in SaveOptions. It therefore works only while the
// controls exist. Disabled boxes still report their ticks; the mode is passed along with them.
CStarPaintOptions CSymPaintStarDlg::GetOptions() const {
    CStarPaintOptions options;
    options.mode = m_mode == MODE_MIRROR ? STAR_MODE_MIRROR : STAR_MODE_REPEAT;
    options.bothSides = Checked(*this, IDC_BOTH_SIDES);
    options.otherSideMirrored = Checked(*this, IDC_OTHER_MIRRORED);
    options.repeatOnRays = Checked(*this, IDC_ALL_RAYS);
    options.mirrorInRay = Checked(*this, IDC_RAY_LEFT_RIGHT);
    options.rayTopBottom = Checked(*this, IDC_RAY_TOP_BOTTOM);
    return options;
}

BOOL CSymPaintStarDlg::OnCommand(UINT id, UINT code) {
    CSymPaintData& settings = m_layout.GetSettings();
    switch (id) {
    case IDC_BOTH_SIDES:
        // Mirroring the other side has a meaning only when both sides are painted.
        EnableDlgItem(IDC_OTHER_MIRRORED, Checked(*this, IDC_BOTH_SIDES));
        return TRUE;
    case IDC_MODE:
        m_mode = SelectedData(*this, IDC_MODE, 0) == 1 ? MODE_MIRROR : MODE_REPEAT;
        ApplyMode();
        RedrawView();
        return TRUE;
    case IDC_ALL_RAYS:
    case IDC_RAY_LEFT_RIGHT:
    case IDC_RAY_TOP_BOTTOM:
        RedrawView();
        return TRUE;
    case IDC_SHOW_AXES:
        ApplyShowAxes();
        return TRUE;
    case IDC_COPY_MIRRORED:
    case IDC_COPY: {
        // The wait cursor lasts until this block is left, which covers the copying and the redraw.
        wxBusyCursor wait;
        // One call serves both buttons: true copies the star mirrored, false as it is. This
        // changes the design's beads, unlike the options, so the design is marked as modified and
        // redrawn in full.
        Design().CopyStarToOtherSide(id == IDC_COPY_MIRRORED);
        Design().SetModified(true);
        m_view.RedrawDesign(true, CString());
        return TRUE;
    }
    default:
        if (OnAxisLookCommand(id, settings, [this] { ApplyShowAxes(); }))
            return TRUE;
        return CSymPaintWindow::OnCommand(id, code);
    }
}

// Moves the ticks from the check boxes into the settings and writes them. The axes' colour, width
// and type are already there, as OnAxisLookCommand stores them directly.
void CSymPaintStarDlg::SaveOptions() {
    CSymPaintData& settings = m_layout.GetSettings();
    settings.m_bothSides = Checked(*this, IDC_BOTH_SIDES) ? 1 : 0;
    settings.m_otherSideMirrored = Checked(*this, IDC_OTHER_MIRRORED) ? 1 : 0;
    settings.m_repeat = Checked(*this, IDC_ALL_RAYS) ? 1 : 0;
    settings.m_mirror = Checked(*this, IDC_RAY_LEFT_RIGHT) ? 1 : 0;
    settings.m_rayTopBottom = Checked(*this, IDC_RAY_TOP_BOTTOM) ? 1 : 0;
    settings.m_showAxes = Checked(*this, IDC_SHOW_AXES) ? 1 : 0;
    settings.Save();
}

void CSymPaintStarDlg::AddSymmetricCells(std::vector<int>& beads) {
    AddStarSymmetricCells(Design(), GetOptions(), beads);
}

void CSymPaintStarDlg::DrawAxes(CDC* dc, const CRect& drawRect) {
    if (m_layout.GetSettings().m_showAxes != 0)
        DrawStarAxes(dc, drawRect, Design(), GetOptions(), AxisStyleOf(m_layout.GetSettings()));
}

int CSymPaintStarDlg::FindRayOfBead(int part, int bead) {
    // Rays are looked up only in part 0; a bead of another part gives -1, meaning no ray.
    return part == 0 ? FindStarRay(Design(), bead) : -1;
}

// The view is redrawn only after a successful paste; a false from PasteStarRay is handed back
// without a redraw.
bool CSymPaintStarDlg::PasteRay(int from, int to, bool turnOver) {
    if (!PasteStarRay(Design(), from, to, turnOver))
        return false;
    m_view.RedrawDesign(true, CString());
    return true;
}

// ---- 3D pods

CSymPaint3DPodDlg::CSymPaint3DPodDlg(CTabView& view, wxWindow* parent)
    : CSymPaintWindow(IDD, view, &CTabViewToolWindows::m_pSymPaintPodDlg, parent),
      m_sHorz("CSymPaint3DPodDlg_SerializeValuebHorz", &m_horz, true),
      m_sVert("CSymPaint3DPodDlg_SerializeValuebVert", &m_vert, true),
      m_sDiagonal("CSymPaint3DPodDlg_SerializeValuebDiagonal", &m_diagonal, true),
      m_sOtherSides("CSymPaint3DPodDlg_SerializeValuebOtherSides", &m_otherSides, true),
      m_sGridColor("CSymPaint3DPodDlg_SerializeValueColGrid", &m_gridColor, 255UL),
      m_sGridWidth("CSymPaint3DPodDlg_SerializeValueGridWidth", &m_gridWidth, 1) {}

void CSymPaint3DPodDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Label(IDC_INFO), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    for (UINT id : {IDC_HORZ, IDC_VERT, IDC_DIAGONAL, IDC_OTHER_SIDES})
        content->Add(layout.Check(id), 0, wxBOTTOM, layout.DluY(2));
    content->Add(layout.ButtonRow({IDCANCEL}), 0, wxEXPAND | wxTOP, layout.DluY(4));
    layout.Finish(content);
}

BOOL CSymPaint3DPodDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    Check(*this, IDC_HORZ, m_horz);
    Check(*this, IDC_VERT, m_vert);
    Check(*this, IDC_DIAGONAL, m_diagonal);
    Check(*this, IDC_OTHER_SIDES, m_otherSides);
    SetIcon(kSymPaintIcon);
    RedrawView();
    PlaceBesideControlPane(true);
    return TRUE;
}

BOOL CSymPaint3DPodDlg::OnCommand(UINT id, UINT code) {
    // Maps the control to the option it sets, so the four check boxes share one path. A null
    // pointer means the id is none of them and goes to the base class.
    bool* option = id == IDC_HORZ          ? &m_horz
                   : id == IDC_VERT        ? &m_vert
                   : id == IDC_DIAGONAL    ? &m_diagonal
                   : id == IDC_OTHER_SIDES ? &m_otherSides
                                           : nullptr;
    if (option == nullptr)
        return CSymPaintWindow::OnCommand(id, code);
    const bool now = Checked(*this, id);
    // The option is already bound to its stored value, so setting the field is enough here; an
    // unchanged tick causes no redraw.
    if (now != *option) {
        *option = now;
        RedrawView();
    }
    return TRUE;
}

// Works as for flat designs, but the mirror is built from the pod's cell map and not from a grid
// and a centre. The originals stay in front and their images follow.
void CSymPaint3DPodDlg::AddSymmetricCells(std::vector<int>& beads) {
    const CPodMirror mirror(Design().m_podCellMap);
    std::vector<int> images;
    if (AddMirroredCells(mirror, {m_horz, m_vert, m_diagonal}, beads, images))
        beads.insert(beads.end(), images.begin(), images.end());
}

// A step apart from the mirroring above, with its own check box: it extends whatever list it is
// given, so images already added to that list are carried to the other sides too.
void CSymPaint3DPodDlg::AddOtherSidesCells(std::vector<int>& beads) {
    if (m_otherSides)
        AddPodOtherSides(Design().m_podCellMap, beads);
}

// ---- 3D bells

C3DJungleBellSymPaintDlg::C3DJungleBellSymPaintDlg(CTabView& view, wxWindow* parent)
    : CSymPaintWindow(IDD, view, &CTabViewToolWindows::m_pBellSymPaintDlg, parent) {}

void C3DJungleBellSymPaintDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Check(IDC_REPEAT), 0, wxBOTTOM, layout.DluY(6));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxEXPAND);
    layout.Finish(content);
}

BOOL C3DJungleBellSymPaintDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Repeating is not stored: it is ticked each time the window opens.
    Check(*this, IDC_REPEAT, true);
    // Worked out once, when the window opens, and used for each stroke until it closes.
    m_partWidth = GetBellPartWidth(Design());
    SetIcon(kSymPaintIcon);
    FitSymPaintTitle(*this);
    PlaceBesideControlPane(false);
    return TRUE;
}

void C3DJungleBellSymPaintDlg::AddSymmetricCells(std::vector<int>& beads) {
    // Reads the check box directly, so unticking it stops the repeats from the next call on
    // without any command handler.
    if (Checked(*this, IDC_REPEAT))
        AddBellRepeats(Design().m_topologyDetails, m_partWidth, beads);
}

// ---- Command ID_SYMMETRIC_DRAWING

CSymPaintWindow* GetOpenSymPaintWindow(const CTabView& view) {
    // A dynamic_cast of a null pointer gives null, so empty slots are passed over just like
    // windows of another type. The first match wins.
    for (CToolWindow* window : {view.m_pSymPaintClassicDlg, view.m_pSymPaintAllDlg, view.m_pSymPaintStarDlg,
                                view.m_pSymPaintPodDlg, view.m_pBellSymPaintDlg})
        if (auto* open = dynamic_cast<CSymPaintWindow*>(window))
            return open;
    return nullptr;
}

bool CanToggleSymmetricPaint(const CTabView& view) {
    const CPattern& design = view.m_pattern;
    // An open window can be closed whatever the design looks like now, so this comes before the
    // checks on the design.
    if (GetOpenSymPaintWindow(view) != nullptr)
        return true;
    if (!design.HasBeads())
        return false;
    // Flat grids and round designs qualify, except 3D balls, for which there is no window here.
    return design.IsFlatGrid() || (design.IsRound() && design.m_kind != KIND_3D_BALL);
}

// True means that something happened: an open window was closed or a new one opened. False comes
// back when the design does not qualify or the window could not be created.
bool ToggleSymmetricPaint(CTabView& view, wxWindow* parent) {
    if (CSymPaintWindow* open = GetOpenSymPaintWindow(view)) {
        open->CloseToolWindow();
        return true;
    }
    if (!CanToggleSymmetricPaint(view))
        return false;
    const CPattern& design = view.m_pattern;
    CSymPaintWindow* window = nullptr;
    // The special kinds are tested first, because they may count as round as well and would
    // otherwise get the general ring window. What is neither special nor round must be a flat
    // grid, as CanToggleSymmetricPaint let it through.
    if (design.IsAnyStar())
        window = new CSymPaintStarDlg(view, parent);
    else if (design.m_kind == KIND_POD)
        window = new CSymPaint3DPodDlg(view, parent);
    else if (design.m_kind == KIND_BELL)
        window = new C3DJungleBellSymPaintDlg(view, parent);
    else if (design.IsHoneycomb())
        window = new CSymPaintHexagonDlg(view, parent);
    else if (design.IsRound())
        window = new CSymPaintAllDlg(view, CSymPaintAllDlg::IDD, parent);
    else
        window = new CSymPaintClassicDlg(view, parent);
    // The pointer is not kept here: after success the view's slot holds the window, and after a
    // failure Open has already deleted it.
    return window->Open();
}
