/*
 * Runs a top-most window that samples the screen pixel under the mouse and shows it next to the
 * nearest palette colour. A 50 ms timer drives it: each tick passes the pointer position to the
 * tracker, which is given a reader for the loupe's pixel and either the control pane's list or a
 * design palette to match against. The swatches and status line are then refreshed from the
 * tracker's state. A global hot key reaches the same tracker through WM_HOTKEY. One slot pointer
 * records the open window; it is filled before creation and emptied on closing, so a second
 * request finds the existing window.
 */
#include "panels/ui/EyeDropperAreaDlg.h"

#include "controls/ui/ColorStatic.h"
#include "controls/ui/HotKeyEye.h"
#include "controls/ui/ZoneSpin.h"
#include "design/Pattern.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/Texts.h"
#include "foundation/ui/RegisteredMessages.h"
#include "foundation/ui/WindowPlacement.h"
#include "panels/ui/PanePaletteList.h"
#include "platform/MessageBox.h"
#include "platform/dc/DC.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/GlobalHotKey.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WxWindowHandle.h"
#include "view/Magnifier.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/MirrorImage.h"
#include "view/ui/TabView.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {
constexpr int kZoneMax = 15;
// Also the width the instructions wrap to and the width of the status line, so changing it resizes
// more than the swatches.
constexpr int kSwatchWidth = 264;
constexpr int kSwatchHeight = 72;
} // namespace

CShowCapturingColor::CShowCapturingColor(wxWindow* parent, int controlId, const wxSize& size)
    : CPaintedWindow(parent, controlId, wxDefaultPosition, size) {}

// Update repaints at once instead of waiting for the next paint event, which keeps the swatches in
// step with the moving pointer.
void CShowCapturingColor::SetShown(const CCapturingColor& shown) {
    m_shown = shown;
    Invalidate();
    Update();
}

void CShowCapturingColor::PaintClient(CDC* dc, const CRect& client) {
    PaintCapturingColor(*dc, client, m_shown);
}

// The control pane's colour list: the palette control's own nearest search where the pane has one, else the
// nearest of the rows it shows.
class CEyeDropperAreaDlg::CPaneList : public IEyeDropperPane {
public:
    // Returns false and leaves `nearest` untouched when there is no pane, no list or no row to
    // choose from.
    bool SelectNearestColor(COLORREF color, CPaletteColor& nearest) override {
        CCtrlPane* pane = GetControlPaneWindow();
        IPaneColorList* list = pane != nullptr ? pane->GetColorList() : nullptr;
        if (list == nullptr)
            return false;
        if (auto* palette = dynamic_cast<CPanePaletteList*>(list)) {
            CPaletteCtrl& ctrl = palette->GetPaletteCtrl();
            if (ctrl.GetCount() == 0)
                return false;
            ctrl.FindNearestColor(color, &nearest);
            ctrl.SelectMfg(nearest.m_mfgCode);
            // Keyboard focus moves to the palette, so a successful match here takes it from
            // whatever window had it.
            if (wxWindow* shown = ctrl.GetShownWindow())
                shown->SetFocus();
            return true;
        }
        std::vector<CPaletteColor> rows;
        list->GetDisplayedEntries(rows);
        const CPaletteColor* best = nullptr;
        double bestDistance = 0;
        for (const CPaletteColor& row : rows) {
            const double d = row.m_color.GetDistance(GetRValue(color), GetGValue(color), GetBValue(color));
            // The strict comparison keeps the earliest row on a tie: distances 4, 2.5, 2.5 select
            // the second row.
            if (best == nullptr || d < bestDistance) {
                best = &row;
                bestDistance = d;
            }
        }
        if (best == nullptr)
            return false;
        // Copied before the selection call because `best` points into the local `rows` vector.
        nearest = *best;
        list->SelectByMfgCode(nearest.m_mfgCode);
        return true;
    }
};

// The weak reference turns null once the owner window is destroyed; m_slotHasOwner is kept apart
// so that "owner gone" can be told from "never had an owner".
CEyeDropperAreaDlg::CEyeDropperAreaDlg(CToolWindow** slot, wxWindow* slotOwner)
    : CDialog(IDD, nullptr), m_slot(slot), m_slotHasOwner(slotOwner != nullptr), m_slotOwner(slotOwner),
      m_pane(std::make_unique<CPaneList>()), m_grab(std::make_unique<platform::GlobalHotKey>()) {
    // One call both moves the loupe to the point and yields the colour there. It uses m_mirror, so
    // it must not run before CreateControls has made the control.
    m_reader = [this](const CPoint& point) {
        COLORREF color = CLR_INVALID;
        m_mirror->SetSource(point.x, point.y, color);
        return color;
    };
}

CEyeDropperAreaDlg::~CEyeDropperAreaDlg() {
    m_grab->Unregister();
    ClearSlot();
}

// The slot may be a member of the owner window, so it is dereferenced only while that owner lives
// or when none was given. Comparing with `this` avoids erasing another window's entry. A second
// call does nothing, as m_slot is null by then.
void CEyeDropperAreaDlg::ClearSlot() {
    if (m_slot != nullptr && (!m_slotHasOwner || m_slotOwner) && *m_slot == this)
        *m_slot = nullptr;
    m_slot = nullptr;
}

// The object must come from `new`: a failed creation deletes it here, and the caller must not
// touch it after false.
bool CEyeDropperAreaDlg::Open(wxWindow* mainWindow) {
    m_mainWindow = mainWindow;
    if (m_slot != nullptr)
        *m_slot = this;
    if (Create(IDD, mainWindow) == FALSE) {
        ClearSlot();
        delete this;
        return false;
    }
    Show(true);
    return true;
}

long CEyeDropperAreaDlg::GetDialogStyle() const {
    return wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxSTAY_ON_TOP;
}

void CEyeDropperAreaDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    wxWindow* parent = GetHostWindow();
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Label(IDC_INSTRUCTIONS), 0, wxEXPAND | wxBOTTOM, layout.DluY(3));
    const int side = GetMagnifiedSide(CMirrorSettings());
    m_mirror = new CMirrorImage(parent, IDC_MIRROR, wxDefaultPosition, wxSize(side, side));
    AddDlgItem(IDC_MIRROR, m_mirror);
    // The loupe asks for the radius through this callback, so a changed zone needs no more than
    // the new setting and a repaint.
    m_mirror->SetSamplingRadiusSource([this] { return m_settings.m_zone; });
    content->Add(m_mirror, 0, wxALIGN_CENTER_HORIZONTAL);
    m_zone = std::make_unique<CZoneSpin>(*this, layout, IDC_ZONE_EDIT, IDC_ZONE);
    m_zone->m_changed = [this](int zone) {
        m_settings.m_zone = zone;
        m_mirror->Invalidate();
    };
    content->Add(layout.Line({layout.Label(IDC_ZONE_LABEL), m_zone->GetText(), m_zone->GetSpin(),
                              layout.Label(IDC_HOT_KEY_LABEL), layout.Button(IDC_HOT_KEY, 70)}),
                 0, wxTOP, layout.DluY(3));
    content->Add(layout.Check(IDC_SHOW_VALUES), 0, wxTOP, layout.DluY(2));
    m_swatches = new CShowCapturingColor(parent, IDC_SWATCHES, wxSize(kSwatchWidth, kSwatchHeight));
    AddDlgItem(IDC_SWATCHES, m_swatches);
    content->Add(m_swatches, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, layout.DluY(3));
    auto* status = new wxStaticText(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(kSwatchWidth, -1));
    AddDlgItem(IDC_STATUS, status);
    content->Add(status, 0, wxEXPAND | wxTOP, layout.DluY(2));
    layout.Finish(content);
}

BOOL CEyeDropperAreaDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_status = std::make_unique<CColorStatic>(RGB(0, 0, 192), "Arial", 18, true, false);
    m_status->SubclassDlgItem(IDC_STATUS, *this);
    m_status->SetText(CString());
    // Settings and hot key are read before the zone, instructions and key registration below,
    // which all depend on them.
    m_settings.Read();
    m_hotKey.Read();
    m_tracker.SetShowValues(m_settings.m_showValues != 0);
    // The value Set returns is stored back, so the setting agrees with what the spin control
    // reports for the limit of 15.
    m_settings.m_zone = m_zone->Set(kZoneMax, m_settings.m_zone);
    m_instructions = std::make_unique<CColorStatic>(RGB(0, 0, 0), "Tahoma", 13, false, false);
    m_instructions->SubclassDlgItem(IDC_INSTRUCTIONS, *this);
    ShowInstructions();
    // The final size has to be known before the window is placed beside the main one.
    Layout();
    Fit();
    if (m_mainWindow != nullptr)
        PositionWindowBeside(this, m_mainWindow, false, 2);
    RegisterHotKey();
    platform::SetMessageHandler(this, WM_HOTKEY, [this](WPARAM id, LPARAM) {
        if (static_cast<int>(id) == CHotKeyItem::kId)
            OnHotKey();
        return LRESULT(0);
    });
    kMsgLButtonDown.SetHandler(this, [this](WPARAM x, LPARAM y) -> LRESULT {
        ::MessageBox(this, FormatString("x %d, y %d", static_cast<int>(x), static_cast<int>(y)), CString(),
                     MB_ICONINFORMATION);
        return 0;
    });
    // Started after the controls, settings and tracker options are in place, since a tick uses
    // them all.
    SetTimer(kTimerId, kTimerPeriod);
    SetDlgItemText(IDC_HOT_KEY, m_hotKey.GetName());
    CheckDlgButton(IDC_SHOW_VALUES, m_settings.m_showValues ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

// The window and design are held as plain pointers and read on every sample, so the caller must
// pass a null owner before either is destroyed.
void CEyeDropperAreaDlg::SetOwner(IEyeDropperOwner* owner, wxWindow* window, const CPattern* design) {
    m_tracker.SetOwner(owner);
    m_ownerWindow = owner != nullptr ? window : nullptr;
    m_design = owner != nullptr ? design : nullptr;
    ShowInstructions();
    ShowStatus();
}

// Does nothing until OnInitDialog has made the label, which lets SetOwner be called earlier.
void CEyeDropperAreaDlg::ShowInstructions() {
    if (!m_instructions)
        return;
    m_instructions->SetText(GetEyeDropperInstructions(m_tracker.IsHandPick(), m_hotKey.GetName()));
    // The lines are long: they wrap to the loupe's width and the window follows their height.
    if (auto* label = dynamic_cast<wxStaticText*>(GetDlgItem(IDC_INSTRUCTIONS))) {
        // Wrap breaks the label's current text, so it has to follow SetText.
        label->Wrap(kSwatchWidth);
        Layout();
        Fit();
    }
}

void CEyeDropperAreaDlg::ShowStatus() {
    // The label is tested first, so a status change is not taken from the tracker while there is
    // nowhere to show it.
    if (!m_status || !m_tracker.TakeStatusChange())
        return;
    CString text;
    COLORREF color = 0;
    GetCaptureStatusText(m_tracker.GetStatus(), m_hotKey.GetName(), text, color);
    m_status->SetTextColor(color);
    m_status->SetText(text);
}

void CEyeDropperAreaDlg::RegisterHotKey() {
    // A key the desktop will not give only leaves the window tracking.
    m_grab->Register(this, CHotKeyItem::kId, platform::HotKeyFlagsToModifiers(static_cast<BYTE>(m_hotKey.m_modifiers)),
                     static_cast<UINT>(m_hotKey.m_keyCode));
}

// The client rectangle is relative to the window, hence the conversion: with the client origin at
// (100, 200), screen point (130, 250) becomes (30, 50). The title bar and borders count as
// outside.
bool CEyeDropperAreaDlg::InsideClient(wxWindow* window, const CPoint& screen) const {
    if (window == nullptr || !window->IsShown())
        return false;
    return window->GetClientRect().Contains(window->ScreenToClient(wxPoint(screen.x, screen.y)));
}

bool CEyeDropperAreaDlg::Sample(const CPoint& pointer) {
    const bool insideSelf = InsideClient(this, pointer);
    const bool insideOwner = InsideClient(m_ownerWindow, pointer);
    // Stays null without a design or when the design has no parts; the tracker receives that null.
    const CColorSet* palette = m_design != nullptr && m_design->HasParts() ? &m_design->GetPart(0).m_palette : nullptr;
    const bool sampled = m_tracker.Tick(pointer, insideSelf, insideOwner, m_reader, m_pane.get(), palette);
    if (sampled)
        m_swatches->SetShown(m_tracker.GetShown());
    // Runs even when nothing was sampled, because the tick may still have changed the status.
    ShowStatus();
    return sampled;
}

void CEyeDropperAreaDlg::OnTimer(UINT id) {
    if (id != kTimerId)
        return CDialog::OnTimer(id);
    if (m_tracker.IsPaused())
        return;
    const wxPoint pointer = wxGetMousePosition();
    Sample(CPoint(pointer.x, pointer.y));
}

void CEyeDropperAreaDlg::OnHotKey() {
    m_tracker.OnHotKey();
    ShowStatus();
}

void CEyeDropperAreaDlg::ChooseHotKey() {
    // The `::` is needed, as the member of the same name would hide the free function. A false
    // result keeps the present key registered.
    if (!::ChooseHotKey(this, static_cast<uint32_t>(CHotKeyItem::kId), m_hotKey.m_modifiers, m_hotKey.m_keyCode))
        return;
    SetDlgItemText(IDC_HOT_KEY, m_hotKey.GetName());
    // The old key is released first because the new one is registered through the same object and
    // id.
    m_grab->Unregister();
    RegisterHotKey();
    ShowInstructions();
}

BOOL CEyeDropperAreaDlg::OnCommand(UINT id, UINT code) {
    switch (id) {
    case IDC_HOT_KEY:
        ChooseHotKey();
        return TRUE;
    case IDC_SHOW_VALUES: {
        m_settings.m_showValues = IsDlgButtonChecked(id) ? 1 : 0;
        m_tracker.SetShowValues(m_settings.m_showValues != 0);
        // Redrawn here rather than left to the next tick, which does not sample while the tracker
        // is paused.
        m_swatches->SetShown(m_tracker.GetShown());
        return TRUE;
    }
    default:
        return CDialog::OnCommand(id, code);
    }
}

// Settings and hot key are saved here and not in the destructor, so a window destroyed by another
// route does not store them. The m_closing flag stops a repeated call from saving and destroying
// twice.
void CEyeDropperAreaDlg::OnCancel() {
    if (m_closing)
        return;
    m_closing = true;
    m_settings.Write();
    m_hotKey.Write();
    KillTimer(kTimerId);
    m_grab->Unregister();
    ClearSlot();
    DestroyWindow();
}

namespace {
CToolWindow* g_eyeDropperWithoutView = nullptr;

// Looks up the design view on each call and returns the address of its member, or the global when
// there is no such view. `owner` is written only in the first case, so callers initialise it to
// null.
CToolWindow** EyeDropperSlot(wxWindow** owner = nullptr) {
    IMainFrame* frame = GetMainFrameInterface();
    wxWindow* window = frame != nullptr ? platform::ToWxWindow(frame->GetDesignView()) : nullptr;
    if (auto* view = dynamic_cast<CTabView*>(window)) {
        if (owner != nullptr)
            *owner = view;
        return &view->m_pEyeDropperDlg;
    }
    return &g_eyeDropperWithoutView;
}
} // namespace

CEyeDropperAreaDlg* GetOpenEyeDropper() {
    // The cast gives null for an empty slot and also for a tool window of another type.
    return dynamic_cast<CEyeDropperAreaDlg*>(*EyeDropperSlot());
}

// An already open window is returned as it stands, with `mainWindow` ignored.
CEyeDropperAreaDlg* OpenEyeDropper(wxWindow* mainWindow) {
    if (CEyeDropperAreaDlg* open = GetOpenEyeDropper())
        return open;
    wxWindow* owner = nullptr;
    CToolWindow** slot = EyeDropperSlot(&owner);
    auto* dialog = new CEyeDropperAreaDlg(slot, owner);
    return dialog->Open(mainWindow) ? dialog : nullptr;
}

void CloseOpenEyeDropper() {
    if (CEyeDropperAreaDlg* open = GetOpenEyeDropper())
        open->CloseToolWindow();
}
