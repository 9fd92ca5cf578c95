#include "controls/ui/MyColorDialog.h"

#include "platform/ui/DialogLayout.h"

#include <wx/button.h>

namespace {
// The strip under the picker that holds OK and Cancel.
constexpr int kButtonStrip = 24;
} // namespace

CMyColorDialog::CMyColorDialog(COLORREF color, wxWindow* parent, const CString& caption)
    : CDialog(kTemplateId, parent), m_selector(color, 0), m_color(color), m_caption(caption) {}

void CMyColorDialog::CreateControls() {
    platform::CDialogLayout layout(*this);
    SetClientSize(layout.DluX(332), layout.DluY(170));
    struct Place {
        UINT id;
        int x;
    } const places[] = {{IDOK, 234}, {IDCANCEL, 292}};
    for (const Place& place : places) {
        wxButton* button = layout.Button(place.id, 40);
        button->SetPosition(wxPoint(layout.DluX(place.x), layout.DluY(156)));
        if (place.id == IDOK) {
            button->SetDefault();
            SetDefID(IDOK);
        }
    }
}

BOOL CMyColorDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    const wxSize client = GetClientSize();
    m_selector.Create(this, CRect(0, 0, client.x, client.y - kButtonStrip), 0);
    if (!m_caption.empty())
        SetWindowText(m_caption);
    return TRUE;
}

void CMyColorDialog::OnOK() {
    m_color = m_selector.GetColor();
    CDialog::OnOK();
}
