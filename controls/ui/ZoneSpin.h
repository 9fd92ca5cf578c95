#pragma once
// The eyedroppers' capture zone: a number beside its up-down buttons, as a spin control shows its buddy, stepped
// within 0..max.

#include "platform/WinTypes.h"

#include <functional>

class wxSpinButton;
class wxStaticText;

namespace platform {
class CDlgHost;
class CDialogLayout;
} // namespace platform

class CZoneSpin {
public:
    // Makes both controls in the host's window and registers them under their ids.
    CZoneSpin(platform::CDlgHost& host, const platform::CDialogLayout& layout, UINT textId, UINT spinId);

    wxStaticText* GetText() const { return m_text; }
    wxSpinButton* GetSpin() const { return m_spin; }
    // The range 0..max and the position, kept inside it; answers the position shown.
    int Set(int max, int value);
    // Told each new position the buttons step to.
    std::function<void(int)> m_changed;

private:
    void Show(int value);

    wxStaticText* m_text;
    wxSpinButton* m_spin;
};
