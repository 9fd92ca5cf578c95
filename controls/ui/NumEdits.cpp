/*
 * Filters what is typed or pasted into a text control and corrects the number afterwards. The base
 * class owns the event bindings and the route from input to Accepts, OnAccepted and OnCheck; the
 * derived classes supply the rules. The split into two steps is needed because a character event
 * comes before the text changes: Accepts judges the old text and the new character, while OnCheck
 * sees the result. One object serves one control at a time.
 */
#include "controls/ui/NumEdits.h"

#include "controls/NumEditRules.h"
#include "foundation/ui/RegisteredMessages.h"
#include "platform/Clipboard.h"
#include "platform/ui/DlgHost.h"
#include "platform/ui/WxString.h"

#include <wx/textctrl.h>

namespace {
// Keys that edit nothing themselves or belong to the dialog (Enter, Tab, Esc, shortcuts) are not filtered.
bool IsFilteredChar(const wxKeyEvent& event) {
    const int ch = event.GetKeyCode();
    // Codes from WXK_START up are wx's own numbers for keys such as arrows and function keys, not
    // characters.
    if (event.GetUnicodeKey() == WXK_NONE || ch >= WXK_START)
        return false;
    if ((event.GetModifiers() & (wxMOD_CONTROL | wxMOD_ALT)) != 0)
        return false;
    return ch != WXK_RETURN && ch != WXK_TAB && ch != WXK_ESCAPE && ch != WXK_DELETE;
}
} // namespace

CEditFilterBase::~CEditFilterBase() {
    Unbind();
}

// Mirrors SubclassWindow: an event bound there needs its counterpart here, or the control could
// call into a destroyed object. If the control died first, the weak reference is null and nothing
// is left to undo.
void CEditFilterBase::Unbind() {
    wxTextCtrl* edit = m_edit.get();
    if (edit == nullptr)
        return;
    edit->Unbind(wxEVT_CHAR, &CEditFilterBase::OnChar, this);
    edit->Unbind(wxEVT_KEY_DOWN, &CEditFilterBase::OnKeyDown, this);
    edit->Unbind(wxEVT_KILL_FOCUS, &CEditFilterBase::OnKillFocus, this);
    edit->Unbind(wxEVT_TEXT_PASTE, &CEditFilterBase::OnPaste, this);
    kMsgCheckFloat.SetHandler(edit, {});
    m_edit = nullptr;
}

void CEditFilterBase::SubclassWindow(wxTextCtrl* edit, UINT controlId) {
    // Detaching first keeps one object from listening to two controls, or twice to the same one. A
    // null edit therefore just detaches.
    Unbind();
    if (edit == nullptr)
        return;
    m_edit = edit;
    m_controlId = controlId;
    edit->Bind(wxEVT_CHAR, &CEditFilterBase::OnChar, this);
    // OnKeyDown and OnKillFocus are virtual, so these bindings reach the overrides of the derived
    // classes.
    edit->Bind(wxEVT_KEY_DOWN, &CEditFilterBase::OnKeyDown, this);
    edit->Bind(wxEVT_KILL_FOCUS, &CEditFilterBase::OnKillFocus, this);
    edit->Bind(wxEVT_TEXT_PASTE, &CEditFilterBase::OnPaste, this);
    kMsgCheckFloat.SetHandler(edit, [this](WPARAM, LPARAM) -> LRESULT {
        OnCheck();
        return 1;
    });
}

bool CEditFilterBase::SubclassDlgItem(UINT id, platform::CDlgHost& host) {
    auto* edit = dynamic_cast<wxTextCtrl*>(host.GetDlgItem(id));
    // A control of that id which is not a wxTextCtrl also gives false, and an earlier binding then
    // stays in place.
    if (edit == nullptr)
        return false;
    SubclassWindow(edit, id);
    return true;
}

CString CEditFilterBase::GetText() const {
    return m_edit ? platform::FromWx(m_edit->GetValue()) : CString();
}

void CEditFilterBase::SetText(const CString& text) {
    if (!m_edit)
        return;
    // SetValue, unlike ChangeValue, sends a text event, so listeners hear of a corrected number as
    // well.
    m_edit->SetValue(platform::ToWx(text));
    m_edit->SetInsertionPointEnd();
}

void CEditFilterBase::OnChar(wxKeyEvent& event) {
    if (!IsFilteredChar(event)) {
        event.Skip();
        return;
    }
    const int ch = event.GetKeyCode();
    if (!Accepts(GetText(), ch))
        return; // swallowed
    OnAccepted();
    event.Skip();
}

void CEditFilterBase::OnPaste(wxClipboardTextEvent& event) {
    CString pasted;
    if (!platform::Clipboard().GetText(pasted)) {
        event.Skip();
        return;
    }
    // Each character is judged against the text built up so far, so a paste follows the same rule
    // as typing.
    if (!EditAcceptsPaste(GetText(), pasted, [this](const CString& sofar, int ch) { return Accepts(sofar, ch); }))
        return; // refused as a whole
    OnAccepted();
    event.Skip();
}

void CEditFilterBase::OnKeyDown(wxKeyEvent& event) {
    event.Skip();
}

void CEditFilterBase::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
}

void CNumEdit::SetRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
    m_rangeCheck = true;
}

bool CNumEdit::Accepts(const CString& text, int ch) const {
    return NumEditAcceptsChar(text, ch, m_allowDecimalPoint);
}

void CNumEdit::OnAccepted() {
    if (m_rangeCheck && GetEdit() != nullptr)
        kMsgCheckFloat.Post(GetEdit());
}

void CNumEdit::OnCheck() {
    if (!m_rangeCheck)
        return;
    const CString text = GetText();
    // An empty box is left alone, so the user can clear it before typing a new number.
    if (text.empty())
        return;
    // The check is off while SetText runs, so events raised by the correction cannot start another
    // one.
    m_rangeCheck = false;
    if (const auto shown = CheckNumRange(text, m_minimum, m_maximum))
        SetText(*shown);
    m_rangeCheck = true;
}

void CNumEdit::OnKeyDown(wxKeyEvent& event) {
    wxTextCtrl* edit = GetEdit();
    if ((event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) && m_notifyOnEnter &&
        edit != nullptr && edit->GetParent() != nullptr)
        kMsgEnterPushed.Post(edit->GetParent(), static_cast<WPARAM>(GetDlgCtrlID()), 0);
    // The dialog's default button still acts.
    event.Skip();
}

void CNumEditNotifyKillFocus::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
    if (GetEdit() != nullptr && GetEdit()->GetParent() != nullptr)
        kMsgKillFocus.Send(GetEdit()->GetParent(), 0, 0);
}

bool CFloatEdit::Accepts(const CString& text, int ch) const {
    return NumEditAcceptsChar(text, ch, true);
}

void CFloatEdit::OnAccepted() {
    // This is still the text without the new character. Typing 7 after 12.5 stores 12.5, and
    // OnCheck then passes both 12.57 and 12.5 to CheckFloatText.
    m_lastValid = GetText();
    if (GetEdit() != nullptr)
        kMsgCheckFloat.Post(GetEdit());
}

void CFloatEdit::OnCheck() {
    if (const auto shown = CheckFloatText(GetText(), m_lastValid, m_maxDecimals, m_maxValue))
        SetText(*shown);
}
