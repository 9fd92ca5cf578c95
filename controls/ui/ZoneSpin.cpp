/*
 * Keeps a sunken number label in step with a vertical spin button. A user's step goes through Show
 * and then m_changed, while Set updates both controls without calling m_changed itself.
 */
#include "controls/ui/ZoneSpin.h"

#include "foundation/Texts.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/DlgHost.h"
#include "platform/ui/WxString.h"

#include <wx/spinbutt.h>
#include <wx/stattext.h>

#include <algorithm>

CZoneSpin::CZoneSpin(platform::CDlgHost& host, const platform::CDialogLayout& layout, UINT textId, UINT spinId) {
    wxWindow* parent = host.GetHostWindow();
    m_text = new wxStaticText(parent, wxID_ANY, wxASCII_STR("0"), wxDefaultPosition, wxSize(layout.DluX(16), -1),
                              wxBORDER_SUNKEN | wxALIGN_RIGHT);
    host.AddDlgItem(textId, m_text);
    m_spin = new wxSpinButton(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    host.AddDlgItem(spinId, m_spin);
    // The handler captures this, so the object must keep its address and outlive the button's
    // events.
    m_spin->Bind(wxEVT_SPIN, [this](wxSpinEvent&) {
        Show(m_spin->GetValue());
        if (m_changed)
            m_changed(m_spin->GetValue());
    });
}

int CZoneSpin::Set(int max, int value) {
    m_spin->SetRange(0, max);
    // With max 10, a value of 15 is shown and returned as 10; clamp needs max to be at least 0.
    value = std::clamp(value, 0, max);
    m_spin->SetValue(value);
    Show(value);
    return value;
}

void CZoneSpin::Show(int value) {
    m_text->SetLabel(platform::ToWx(FormatString("%d", value)));
}
