/*
 * Shows a picture in a maximised window and lets the user mark the part to keep. The picture
 * control passes the mouse to a selection object, repaints itself and posts messages to the
 * dialog, which shows the current size in its title. OK counts only when something is marked, and
 * the caller then fetches the cropped picture from the dialog.
 */
#include "picture_import/ui/CutOriginalDlg.h"

#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "imaging/Image.h"
#include "platform/dc/System.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/Messages.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>

namespace {

constexpr UINT kCropIcon = 844;

} // namespace

CCutImageCtrl::CCutImageCtrl(wxWindow* parent, int controlId, const CImage* picture)
    : CPaintedWindow(parent, controlId, wxDefaultPosition, wxDefaultSize), m_picture(picture), m_selection(picture) {
    // One handler serves press, release and movement, and OnMouse tells them apart by the event.
    Bind(wxEVT_LEFT_DOWN, &CCutImageCtrl::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &CCutImageCtrl::OnMouse, this);
    Bind(wxEVT_MOTION, &CCutImageCtrl::OnMouse, this);
}

void CCutImageCtrl::PaintClient(CDC* dc, const CRect& client) {
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    if (m_picture == nullptr)
        return;
    const_cast<CImage*>(m_picture)->DrawFittedCentered(dc, client, nullptr);
    // The picture has to be drawn first: GetDrawRect gives the place where it was just drawn, and
    // the selection needs that rectangle to draw itself over the picture.
    m_selection.SetDrawRect(m_picture->GetDrawRect());
    m_selection.DrawSelection(*dc);
}

void CCutImageCtrl::OnMouse(wxMouseEvent& event) {
    event.Skip();
    const CPoint point(event.GetX(), event.GetY());
    // The whole look is repainted from the selection, so the changes are drawn on a scratch reference.
    CScreenDC scratch;
    CCropSelection::Notice notice = CCropSelection::Notice::None;
    if (event.LeftDown()) {
        // With the mouse captured, a drag that leaves the control still delivers its movements and
        // its release here.
        CaptureMouse();
        notice = m_selection.OnLButtonDown(point, scratch);
    } else if (event.LeftUp()) {
        // wxWidgets does not allow releasing a mouse that is not captured, which can be the case
        // when the button went down elsewhere.
        if (HasCapture())
            ReleaseMouse();
        notice = m_selection.OnLButtonUp(point, scratch);
    } else if (event.Dragging() && event.LeftIsDown()) {
        notice = m_selection.OnMouseMove(point, scratch);
    } else {
        // Plain movement without the button changes nothing, so it neither repaints nor sends a
        // message.
        return;
    }
    Invalidate();
    Tell(notice);
}

void CCutImageCtrl::Tell(CCropSelection::Notice notice) {
    if (notice == CCropSelection::Notice::Changing)
        kMsgSelectionChanging.Post(GetParent());
    else if (notice == CCropSelection::Notice::Changed)
        kMsgSelectionChanged.Post(GetParent());
}

CCutOriginalDlg::CCutOriginalDlg(const CImage* picture, UINT templateId, wxWindow* parent)
    : CDialog(templateId, parent), m_picture(picture) {}

long CCutOriginalDlg::GetDialogStyle() const {
    return wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX;
}

void CCutOriginalDlg::CreateControls() {
    m_crop = new CCutImageCtrl(this, IDC_CROP, m_picture);
    AddDlgItem(IDC_CROP, m_crop);
    platform::CDialogLayout layout(*this);
    layout.Label(IDC_HINT);
    layout.Button(IDOK);
    layout.Button(IDCANCEL);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        LayoutControls(GetClientSize().x, GetClientSize().y);
    });
    kMsgSelectionChanged.SetHandler(this, [this](WPARAM, LPARAM) { return OnSelectionChanged(); });
    kMsgSelectionChanging.SetHandler(this, [this](WPARAM, LPARAM) { return OnSelectionChanging(); });
}

BOOL CCutOriginalDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    Raise();
    SetIcon(kCropIcon);
    m_hint.SubclassDlgItem(IDC_HINT, *this);
    GetDlgItem(IDC_HINT)->Hide();
    // This becomes the size the window returns to when the user restores it from its maximised
    // state.
    SetSize(800, 600);
    LayoutControls(GetClientSize().x, GetClientSize().y);
    // Kept before any size is appended, so that OnSelectionChanging can build each title from the
    // bare caption.
    m_caption = GetWindowText();
    Maximize();
    return TRUE;
}

void CCutOriginalDlg::LayoutControls(int cx, int cy) {
    if (cx <= 0 || cy <= 0 || m_crop == nullptr)
        return;
    const auto place = [this](UINT id, const CRect& r) {
        if (wxWindow* w = GetDlgItem(id))
            w->SetSize(r.left, r.top, r.Width(), r.Height());
    };
    place(IDC_CROP, CRect(0, 0, cx, cy - 28));
    m_crop->Invalidate();
    // 48 pixels each, or what GTK needs to show a caption whole.
    const auto width = [this](UINT id) {
        const wxWindow* w = GetDlgItem(id);
        return std::max(48, w != nullptr ? w->GetBestSize().x : 0);
    };
    // The buttons are placed from the right edge inwards. With a client area of 800 by 600 and
    // buttons 48 wide, the picture gets 800 by 572, Cancel runs from 751 to 799, OK from 701 to
    // 749, and the hint takes 1 to 700.
    const CRect cancel(cx - 1 - width(IDCANCEL), cy - 27, cx - 1, cy - 1);
    const CRect ok(cancel.left - 2 - width(IDOK), cancel.top, cancel.left - 2, cancel.bottom);
    place(IDCANCEL, cancel);
    place(IDOK, ok);
    place(IDC_HINT, CRect(1, cy - 27, ok.left - 1, cy - 1));
    Refresh(false);
}

void CCutOriginalDlg::OnOK() {
    // OK without a selection ends as Cancel, so a caller that sees IDOK can count on a marked
    // part.
    EndDialog(m_crop != nullptr && m_crop->GetSelection().HasSelection() ? IDOK : IDCANCEL);
}

bool CCutOriginalDlg::GetCroppedImage(std::unique_ptr<CImage>& cropped) const {
    return m_crop != nullptr && m_crop->CreateCroppedImage(cropped);
}

LRESULT CCutOriginalDlg::OnSelectionChanged() {
    // The hint on moving the selection appears once, after the first finished selection; later
    // ones only update the title.
    if (!m_hintShown) {
        m_hintShown = true;
        m_hint.SetText(LoadResString(IDS_CROP_HINT_MOVE));
        if (wxWindow* hint = GetDlgItem(IDC_HINT))
            hint->Show();
    }
    return OnSelectionChanging();
}

LRESULT CCutOriginalDlg::OnSelectionChanging() {
    if (m_crop != nullptr)
        SetWindowText(m_caption + " " + m_crop->GetSizeText());
    return 1;
}
