#pragma once
// The window API that dialogs, property sheets and property pages share: controls found by their dialog control
// ids, their texts and states, list and combo helpers, the window's caption and icon, timers, control
// notifications with the control's id, and data exchange.
//
// wx rejects window ids of 32767 and above, so controls are created with ids wx assigns and the dialog's
// control id is kept in a per-window map; a handler always sees the dialog's control id.

#include "platform/WinTypes.h"

#include <map>
#include <memory>
#include <optional>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

class wxCommandEvent;
class wxItemContainer;
class CDataExchange;

// Control notifications, as the dialogs' command handlers see them.
constexpr UINT BN_CLICKED = 0;
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_EDITCHANGE = 5;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
constexpr UINT EN_CHANGE = 0x0300;

// Button states.
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_INDETERMINATE = 2;

// List and combo results.
constexpr int LB_ERR = -1;
constexpr int CB_ERR = -1;

namespace platform {

class CDlgHost {
public:
    CDlgHost() = default;
    virtual ~CDlgHost();
    CDlgHost(const CDlgHost&) = delete;
    CDlgHost& operator=(const CDlgHost&) = delete;

    // The window the controls live in; null while it does not exist.
    wxWindow* GetHostWindow() const { return m_host; }
    // The dialog template id: its texts in the resource library's dialog table.
    UINT GetTemplateId() const { return m_templateId; }

    // Registers a control under its dialog control id (replacing an earlier one) and returns it.
    wxWindow* AddDlgItem(UINT id, wxWindow* control);
    // Null for an id no control of this window has.
    wxWindow* GetDlgItem(UINT id) const;
    // The dialog control id of a control of this window; 0 when it has none.
    UINT GetDlgCtrlID(const wxWindow* control) const;

    // Texts: an edit's or combo's contents, otherwise the control's label.
    void SetDlgItemText(UINT id, const CString& text);
    CString GetDlgItemText(UINT id) const;
    void CheckDlgButton(UINT id, UINT check);
    UINT IsDlgButtonChecked(UINT id) const;
    // Checks `check` and clears the other radio buttons first..last.
    void CheckRadioButton(UINT first, UINT last, UINT check);
    // The id of the checked radio button of first..last; 0 when none is.
    UINT GetCheckedRadioButton(UINT first, UINT last) const;
    void EnableDlgItem(UINT id, BOOL enable = TRUE);

    // List boxes, combo boxes and drop-down lists by id; indices are 0-based, -1 (LB_ERR, CB_ERR) for none.
    int AddListItem(UINT id, const CString& text);
    void ResetListContent(UINT id);
    int GetListCount(UINT id) const;
    CString GetListItemText(UINT id, int index) const;
    int GetListCurSel(UINT id) const;
    void SetListCurSel(UINT id, int index);
    void SetListItemData(UINT id, int index, ULONG_PTR data);
    ULONG_PTR GetListItemData(UINT id, int index) const;
    // The index of the item with exactly this text; -1 when none has it.
    int FindListItemExact(UINT id, const CString& text) const;

    // The window's caption.
    void SetWindowText(const CString& text);
    CString GetWindowText() const;
    // The resource library's icon `iconId` (16 and 32 pixels) as the window's icon; FALSE when the library
    // has no such icon or the window has no icon of its own (a page).
    BOOL SetIcon(UINT iconId);

    // A timer that calls OnTimer(id) every `elapse` milliseconds while the window exists; setting an id again
    // restarts it. Returns the id, 0 when there is no window.
    UINT SetTimer(UINT id, UINT elapse);
    BOOL KillTimer(UINT id);

    // Exchanges the members with the controls through DoDataExchange: TRUE reads and validates the controls
    // (nothing is written to the members when a value is refused), FALSE shows the members.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // The text of one of this window's controls in the dialog table; nullopt when the table has none.
    std::optional<CString> GetDialogText(UINT controlId) const;
    std::optional<CString> GetDialogCaption() const;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnTimer(UINT id);
    // A control's notification (BN_CLICKED, EN_CHANGE, CBN_SELCHANGE, ...) with the control's id; TRUE when
    // handled. Unhandled notifications go on to the parent window.
    virtual BOOL OnCommand(UINT id, UINT code);

    void SetTemplateId(UINT templateId) { m_templateId = templateId; }
    // Makes `window` the host of the controls and routes its controls' notifications to OnCommand.
    void AttachHost(wxWindow* window);
    // Called when the host window goes; the map and timers are cleared.
    void DetachHost();
    void KillAllTimers();
    // Forgets every control (their windows are about to be made again).
    void ClearDlgItems() { m_controls.clear(); }

private:
    void OnControlEvent(wxCommandEvent& event, UINT code);
    wxItemContainer* ItemContainer(UINT id) const;

    wxWindow* m_host = nullptr;
    UINT m_templateId = 0;
    std::map<UINT, wxWeakRef<wxWindow>> m_controls;
    std::map<UINT, std::unique_ptr<wxTimer>> m_timers;
};

} // namespace platform
