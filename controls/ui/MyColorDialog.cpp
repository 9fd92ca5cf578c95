#include "controls/ui/MyColorDialog.h"

#include "platform/ui/DialogLayout.h"

#include <wx/button.h>

#include <algorithm>

namespace {
// The strip under the picker that holds OK and Cancel.
constexpr int kButtonStrip = 24;
} // namespace

CMyColorDialog::CMyColorDialog(COLORREF color, wxWindow* parent, const CString& caption)
    : CDialog(kTemplateId, parent), m_selector(color, 0), m_color(color), m_caption(caption) {}

void CMyColorDialog::CreateControls() {
    platform::CDialogLayout layout(*this);
    SetClientSize(layout.DluX(332), layout.DluY(170));
    // OK and Cancel at the bottom right, as large as GTK draws them; made in Tab order.
    wxButton* ok = layout.Button(IDOK, 40);
    wxButton* cancel = layout.Button(IDCANCEL, 40);
    ok->SetDefault();
    SetDefID(IDOK);
    int right = GetClientSize().x - layout.DluX(4);
    for (wxButton* button : {cancel, ok}) {
        const wxSize size = button->GetMinSize();
        right -= size.x;
        button->SetSize(right, GetClientSize().y - size.y - layout.DluY(3), size.x, size.y);
        right -= layout.DluX(4);
    }
}

BOOL CMyColorDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    const wxSize client = GetClientSize();
    // The picker above the buttons' strip.
    int strip = kButtonStrip;
    if (wxWindow* ok = GetDlgItem(IDOK))
        strip = std::max(strip, client.y - ok->GetPosition().y + 2);
    m_selector.Create(this, CRect(0, 0, client.x, client.y - strip), 0);
    if (!m_caption.empty())
        SetWindowText(m_caption);
    return TRUE;
}

void CMyColorDialog::OnOK() {
    m_color = m_selector.GetColor();
    CDialog::OnOK();
}
