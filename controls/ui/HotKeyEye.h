#pragma once
// The dialog in which the user picks the eyedropper's global hot key: a read-only field that shows the keys
// pressed in it, OK and Cancel. The key is kept as the eyedropper's record stores it: hot-key flags and a
// virtual-key code.

#include "platform/WinTypes.h"

#include <wx/dialog.h>
#include <wx/textctrl.h>

class CHotKeyEye : public wxDialog {
public:
    static constexpr UINT kTemplateId = 2171;
    static constexpr int kHotKeyControlId = 1544;

    struct CHotKey {
        uint32_t m_value = 0;     // passed through unchanged
        uint32_t m_modifiers = 0; // HOTKEYF_ flags
        uint32_t m_virtualKey = 0;
    };

    CHotKeyEye(const CHotKey& hotKey, wxWindow* parent);

    const CHotKey& GetHotKey() const { return m_hotKey; }
    // A key pressed in the field (wx key code and modifiers).
    void OnFieldKey(int wxKeyCode, int wxModifiers);
    // OK takes a field that holds a key; with none the dialog stays open.
    void OnOK();
    void OnCancel();

private:
    void ShowField();
    void Close(int code);

    CHotKey m_hotKey;
    uint32_t m_fieldModifiers = 0;
    uint32_t m_fieldKey = 0;
    wxTextCtrl* m_field = nullptr;
};

// Opens the chooser modally on a stored key (hot-key flags and virtual-key code); on OK with a key chosen both
// take the new values and the answer is true.
bool ChooseHotKey(wxWindow* parent, uint32_t id, int32_t& modifiers, int32_t& virtualKey);

// The text a hot-key field shows: "Ctrl + Shift + E".
CString HotKeyText(uint32_t modifiers, uint32_t virtualKey);
