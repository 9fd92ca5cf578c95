/*
 * Gives a wx window the manner of a Win32 dialog: controls are found by numeric id, and their
 * events arrive as an id and a notification code. AttachHost binds the window's command events,
 * which OnControlEvent translates for the virtual OnCommand. The id map filled by AddDlgItem
 * serves both directions, since the text, button and list calls look a control up by id and events
 * look the id up by control. AttachHost has to come before SetTimer and UpdateData, which fail
 * while there is no window; DetachHost ends the timers and empties the map.
 */
#include "platform/ui/DlgHost.h"

#include "platform/Resources.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/WxString.h"

#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/textentry.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

namespace platform {
namespace {

wxIcon IconFromResource(const ResourceImage& image) {
    const wxImage picture = ToWxImage(image);
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(picture));
    return icon;
}

} // namespace

// The timers' handlers capture this object, so they are stopped before its members go.
CDlgHost::~CDlgHost() {
    KillAllTimers();
}

// Command events travel up from child to parent in wx, so binding on the window alone also catches
// controls nested in group boxes. The handlers capture this object and stay bound after
// DetachHost, so it must outlive the window's last command event.
void CDlgHost::AttachHost(wxWindow* window) {
    m_host = window;
    const auto route = [this, window](const wxEventTypeTag<wxCommandEvent>& type, UINT code) {
        window->Bind(type, [this, code](wxCommandEvent& event) { OnControlEvent(event, code); });
    };
    route(wxEVT_BUTTON, BN_CLICKED);
    route(wxEVT_CHECKBOX, BN_CLICKED);
    route(wxEVT_RADIOBUTTON, BN_CLICKED);
    route(wxEVT_TOGGLEBUTTON, BN_CLICKED);
    route(wxEVT_TEXT, EN_CHANGE);
    route(wxEVT_CHOICE, CBN_SELCHANGE);
    route(wxEVT_COMBOBOX, CBN_SELCHANGE);
    route(wxEVT_LISTBOX, LBN_SELCHANGE);
    route(wxEVT_LISTBOX_DCLICK, LBN_DBLCLK);
}

// With the map emptied, a late event finds id 0 in OnControlEvent and is skipped, so OnCommand is
// no longer called.
void CDlgHost::DetachHost() {
    KillAllTimers();
    m_controls.clear();
    m_host = nullptr;
}

void CDlgHost::OnControlEvent(wxCommandEvent& event, UINT code) {
    const UINT id = GetDlgCtrlID(dynamic_cast<wxWindow*>(event.GetEventObject()));
    // An edit of a combo box reports its own text changes; a drop-down's change of the text is its edit's.
    if (id != 0 && code == EN_CHANGE && dynamic_cast<wxItemContainer*>(event.GetEventObject()) != nullptr)
        code = CBN_EDITCHANGE;
    // Skip lets wx go on looking for a handler, so an unregistered control or an OnCommand that
    // returns FALSE keeps wx's own behaviour. Returning TRUE ends the event here.
    if (id == 0 || !OnCommand(id, code))
        event.Skip();
}

BOOL CDlgHost::OnCommand(UINT, UINT) {
    return FALSE;
}

void CDlgHost::OnTimer(UINT) {}

void CDlgHost::DoDataExchange(CDataExchange*) {}

// A second control under the same id replaces the first, whose events then no longer reach
// OnCommand.
wxWindow* CDlgHost::AddDlgItem(UINT id, wxWindow* control) {
    m_controls[id] = control;
    return control;
}

wxWindow* CDlgHost::GetDlgItem(UINT id) const {
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second.get();
}

// Searches the map backwards, one entry after another. 0 stands for "not registered", so 0 can't
// serve as a control's id.
UINT CDlgHost::GetDlgCtrlID(const wxWindow* control) const {
    if (control == nullptr)
        return 0;
    for (const auto& [id, window] : m_controls) {
        if (window.get() == control)
            return id;
    }
    return 0;
}

void CDlgHost::SetDlgItemText(UINT id, const CString& text) {
    wxWindow* const control = GetDlgItem(id);
    if (control == nullptr)
        return;
    // SetValue on a text field sends wxEVT_TEXT, so an attached host gets OnCommand with EN_CHANGE
    // from within this call, just as if the user had typed.
    if (auto* entry = dynamic_cast<wxTextEntry*>(control))
        entry->SetValue(ToWx(text));
    else
        control->SetLabel(ToWx(text));
}

CString CDlgHost::GetDlgItemText(UINT id) const {
    const wxWindow* const control = GetDlgItem(id);
    if (control == nullptr)
        return {};
    // A combo box is both a text entry and an item container. The entry is tried first, so text
    // typed by the user is returned even when it matches no item.
    if (const auto* entry = dynamic_cast<const wxTextEntry*>(control))
        return FromWx(entry->GetValue());
    if (const auto* choice = dynamic_cast<const wxItemContainerImmutable*>(control))
        return FromWx(choice->GetStringSelection());
    return FromWx(control->GetLabel());
}

// An unknown id gives a null control, all the casts fail and nothing happens. A two-state box
// takes BST_INDETERMINATE as unchecked. Unlike a click, setting the value sends no event.
void CDlgHost::CheckDlgButton(UINT id, UINT check) {
    wxWindow* const control = GetDlgItem(id);
    if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
        if (box->Is3State())
            box->Set3StateValue(check == BST_INDETERMINATE ? wxCHK_UNDETERMINED
                                : check == BST_CHECKED     ? wxCHK_CHECKED
                                                           : wxCHK_UNCHECKED);
        else
            box->SetValue(check == BST_CHECKED);
    } else if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
        radio->SetValue(check == BST_CHECKED);
    } else if (auto* toggle = dynamic_cast<wxToggleButton*>(control)) {
        toggle->SetValue(check == BST_CHECKED);
    }
}

UINT CDlgHost::IsDlgButtonChecked(UINT id) const {
    const wxWindow* const control = GetDlgItem(id);
    if (const auto* box = dynamic_cast<const wxCheckBox*>(control)) {
        switch (box->Get3StateValue()) {
        case wxCHK_CHECKED:
            return BST_CHECKED;
        case wxCHK_UNDETERMINED:
            return BST_INDETERMINATE;
        default:
            return BST_UNCHECKED;
        }
    }
    if (const auto* radio = dynamic_cast<const wxRadioButton*>(control))
        return radio->GetValue() ? BST_CHECKED : BST_UNCHECKED;
    if (const auto* toggle = dynamic_cast<const wxToggleButton*>(control))
        return toggle->GetValue() ? BST_CHECKED : BST_UNCHECKED;
    return BST_UNCHECKED;
}

void CDlgHost::CheckRadioButton(UINT first, UINT last, UINT check) {
    // When last is the largest UINT, ++id wraps to 0, which still passes id <= last; id >= first
    // then ends the loop for a first above 0. With first 10, last 12 and check 11, buttons 10 and
    // 12 are cleared, then 11 is set.
    for (UINT id = first; id <= last && id >= first; ++id) {
        if (id != check)
            CheckDlgButton(id, BST_UNCHECKED);
    }
    CheckDlgButton(check, BST_CHECKED);
}

// Returns the lowest checked id in the range, or 0 when none is. Gaps in the range do no harm, as
// an unregistered id reads as unchecked.
UINT CDlgHost::GetCheckedRadioButton(UINT first, UINT last) const {
    for (UINT id = first; id <= last && id >= first; ++id) {
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return id;
    }
    return 0;
}

void CDlgHost::EnableDlgItem(UINT id, BOOL enable) {
    if (wxWindow* const control = GetDlgItem(id))
        control->Enable(enable != FALSE);
}

// Null both for an unknown id and for a control without items; the list methods below rely on this
// one test.
wxItemContainer* CDlgHost::ItemContainer(UINT id) const {
    return dynamic_cast<wxItemContainer*>(GetDlgItem(id));
}

// Returns the position wx gave the item, which in a sorted list need not be the last; use it for
// SetListItemData.
int CDlgHost::AddListItem(UINT id, const CString& text) {
    wxItemContainer* const list = ItemContainer(id);
    return list != nullptr ? list->Append(ToWx(text)) : LB_ERR;
}

void CDlgHost::ResetListContent(UINT id) {
    if (wxItemContainer* const list = ItemContainer(id))
        list->Clear();
}

int CDlgHost::GetListCount(UINT id) const {
    const wxItemContainer* const list = ItemContainer(id);
    return list != nullptr ? static_cast<int>(list->GetCount()) : LB_ERR;
}

CString CDlgHost::GetListItemText(UINT id, int index) const {
    const wxItemContainer* const list = ItemContainer(id);
    if (list == nullptr || index < 0 || static_cast<unsigned>(index) >= list->GetCount())
        return {};
    return FromWx(list->GetString(index));
}

// With nothing selected wx returns wxNOT_FOUND, which is -1 like Win32's LB_ERR, so callers need
// one test only.
int CDlgHost::GetListCurSel(UINT id) const {
    const wxItemContainer* const list = ItemContainer(id);
    return list != nullptr ? list->GetSelection() : LB_ERR;
}

void CDlgHost::SetListCurSel(UINT id, int index) {
    wxItemContainer* const list = ItemContainer(id);
    if (list == nullptr)
        return;
    // An index outside the list clears the selection: in a list of 3 items, both -1 and 3 do so.
    list->SetSelection(index >= 0 && static_cast<unsigned>(index) < list->GetCount() ? index : wxNOT_FOUND);
}

// The number is kept in the item's untyped client pointer, which wx never frees. If it is really a
// pointer, the caller still owns what it points to.
void CDlgHost::SetListItemData(UINT id, int index, ULONG_PTR data) {
    wxItemContainer* const list = ItemContainer(id);
    if (list != nullptr && index >= 0 && static_cast<unsigned>(index) < list->GetCount())
        list->SetClientData(index, reinterpret_cast<void*>(data));
}

ULONG_PTR CDlgHost::GetListItemData(UINT id, int index) const {
    const wxItemContainer* const list = ItemContainer(id);
    // wx asserts when client data is read from a list that has none, hence the HasClientData test.
    // A result of 0 may mean a stored 0, no data or a bad index.
    if (list == nullptr || index < 0 || static_cast<unsigned>(index) >= list->GetCount() || !list->HasClientData())
        return 0;
    return reinterpret_cast<ULONG_PTR>(list->GetClientData(index));
}

// The whole text must match, including its case.
int CDlgHost::FindListItemExact(UINT id, const CString& text) const {
    const wxItemContainer* const list = ItemContainer(id);
    return list != nullptr ? list->FindString(ToWx(text), true) : LB_ERR;
}

void CDlgHost::SetWindowText(const CString& text) {
    if (m_host != nullptr)
        m_host->SetLabel(ToWx(text));
}

CString CDlgHost::GetWindowText() const {
    return m_host != nullptr ? FromWx(m_host->GetLabel()) : CString();
}

// Works for top-level windows only. One of the two sizes is enough; with neither found, the window
// keeps its present icons.
BOOL CDlgHost::SetIcon(UINT iconId) {
    auto* window = dynamic_cast<wxTopLevelWindow*>(m_host);
    const CResourceLibrary* const library = GetResourceLibrary();
    if (window == nullptr || library == nullptr)
        return FALSE;
    wxIconBundle icons;
    for (const int size : {16, 32}) {
        if (const auto image = library->Icon(iconId, size))
            icons.AddIcon(IconFromResource(*image));
    }
    if (icons.IsEmpty())
        return FALSE;
    window->SetIcons(icons);
    return TRUE;
}

UINT CDlgHost::SetTimer(UINT id, UINT elapse) {
    if (m_host == nullptr)
        return 0;
    // Each id has one timer. Calling again with a running id restarts it at the new interval, and
    // the handler is bound only on creation, so OnTimer isn't called twice per tick.
    auto& timer = m_timers[id];
    if (!timer) {
        timer = std::make_unique<wxTimer>();
        timer->Bind(wxEVT_TIMER, [this, id](wxTimerEvent&) { OnTimer(id); });
    }
    // The timer repeats until it is killed. An elapse of 0 becomes 1 ms.
    timer->Start(static_cast<int>(std::max<UINT>(elapse, 1)));
    return id;
}

BOOL CDlgHost::KillTimer(UINT id) {
    const auto it = m_timers.find(id);
    if (it == m_timers.end())
        return FALSE;
    it->second->Stop();
    m_timers.erase(it);
    return TRUE;
}

void CDlgHost::KillAllTimers() {
    for (auto& [id, timer] : m_timers)
        timer->Stop();
    m_timers.clear();
}

// No value means the library, the template or the control's entry is missing; an entry with empty
// text still comes back as a value.
std::optional<CString> CDlgHost::GetDialogText(UINT controlId) const {
    const CResourceLibrary* const library = GetResourceLibrary();
    const auto dialog = library != nullptr ? library->Dialog(m_templateId) : std::nullopt;
    if (!dialog)
        return std::nullopt;
    const auto it = dialog->controls.find(controlId);
    return it == dialog->controls.end() ? std::nullopt : std::optional<CString>(it->second);
}

std::optional<CString> CDlgHost::GetDialogCaption() const {
    const CResourceLibrary* const library = GetResourceLibrary();
    const auto dialog = library != nullptr ? library->Dialog(m_templateId) : std::nullopt;
    // Unlike a control's text, an empty caption counts as none.
    if (!dialog || dialog->caption.empty())
        return std::nullopt;
    return dialog->caption;
}

BOOL CDlgHost::UpdateData(BOOL saveAndValidate) {
    if (m_host == nullptr)
        return FALSE;
    // The same DoDataExchange override serves both directions, because dx carries the flag; the
    // result is what dx reports once the override has run.
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.Finish();
}

} // namespace platform
