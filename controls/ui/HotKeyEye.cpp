/*
 * Edits a hot key on a pending pair and hands it back only on OK. Each key press in the field
 * replaces m_fieldModifiers and m_fieldKey, and ShowField rewrites the text from them. m_hotKey
 * changes in OnOK alone, so after Cancel it is still the key the dialog was opened with.
 * ChooseHotKey wraps the whole round trip for callers that hold the key as two signed integers.
 */
#include "controls/ui/HotKeyEye.h"

#include "platform/CodePage.h"
#include "platform/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WxString.h"

#include <wx/button.h>
#include <wx/sizer.h>

namespace {
using platform::ToWx;

CString DialogCaption() {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    if (library == nullptr)
        return {};
    const auto dialog = library->Dialog(CHotKeyEye::kTemplateId);
    return dialog ? dialog->caption : CString();
}

CString KeyName(uint32_t vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return CString(1, static_cast<char>(vk));
    // Virtual keys 0x70 to 0x87 are F1 to F24: 0x74 less 0x6F is 5, shown as F5.
    if (vk >= 0x70 && vk <= 0x87)
        return "F" + std::to_string(vk - 0x6F);
    const int wx = platform::VirtualKeyToWxKey(vk);
    if (wx > 0 && wx < 128)
        return CString(1, static_cast<char>(wx));
    return "#" + std::to_string(vk);
}
} // namespace

CString HotKeyText(uint32_t modifiers, uint32_t virtualKey) {
    CString text;
    if ((modifiers & HOTKEYF_CONTROL) != 0)
        text += "Ctrl + ";
    if ((modifiers & HOTKEYF_SHIFT) != 0)
        text += "Shift + ";
    if ((modifiers & HOTKEYF_ALT) != 0)
        text += "Alt + ";
    // With key 0 the text ends in the last plus sign, which is what the field shows after a press
    // of a modifier alone.
    if (virtualKey != 0)
        text += KeyName(virtualKey);
    return text;
}

CHotKeyEye::CHotKeyEye(const CHotKey& hotKey, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, ToWx(DialogCaption())), m_hotKey(hotKey) {
    m_field = new wxTextCtrl(this, kHotKeyControlId, wxString(), wxDefaultPosition, wxSize(220, -1), wxTE_READONLY);
    m_field->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { OnFieldKey(e.GetKeyCode(), e.GetModifiers()); });
    // No Skip here, so typed characters do not reach the text control and its text comes from
    // ShowField.
    m_field->Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_field, 0, wxALL | wxEXPAND, 10);
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(sizer);
    platform::WidenForCaption(*this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    // The field starts with the current key.
    m_fieldModifiers = m_hotKey.m_modifiers;
    m_fieldKey = m_hotKey.m_virtualKey;
    ShowField();
    m_field->SetFocus();
}

// Nothing adds up over several presses: Ctrl pressed after E sets the key back to 0, and OK then
// does nothing until another key comes.
void CHotKeyEye::OnFieldKey(int wxKeyCode, int wxModifiers) {
    const uint32_t vk = platform::WxKeyToVirtualKey(wxKeyCode);
    m_fieldModifiers = platform::HotKeyFlagsFromWxModifiers(wxModifiers);
    // A modifier alone is shown but is no key yet.
    m_fieldKey = (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) ? 0 : vk;
    ShowField();
}

void CHotKeyEye::ShowField() {
    m_field->ChangeValue(ToWx(HotKeyText(m_fieldModifiers, m_fieldKey)));
}

void CHotKeyEye::OnOK() {
    if (m_fieldKey == 0)
        return;
    m_hotKey.m_modifiers = m_fieldModifiers;
    m_hotKey.m_virtualKey = m_fieldKey;
    Close(wxID_OK);
}

// The two references are written only on the true path, so Cancel leaves the caller's stored key
// as it was.
bool ChooseHotKey(wxWindow* parent, uint32_t id, int32_t& modifiers, int32_t& virtualKey) {
    CHotKeyEye::CHotKey key;
    key.m_value = id;
    key.m_modifiers = static_cast<uint32_t>(modifiers);
    key.m_virtualKey = static_cast<uint32_t>(virtualKey);
    CHotKeyEye chooser(key, parent);
    if (chooser.ShowModal() != wxID_OK || chooser.GetHotKey().m_virtualKey == 0)
        return false;
    modifiers = static_cast<int32_t>(chooser.GetHotKey().m_modifiers);
    virtualKey = static_cast<int32_t>(chooser.GetHotKey().m_virtualKey);
    return true;
}

void CHotKeyEye::OnCancel() {
    Close(wxID_CANCEL);
}

// EndModal is valid only while ShowModal runs; a dialog shown without it records the code and is
// hidden, not destroyed.
void CHotKeyEye::Close(int code) {
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}
