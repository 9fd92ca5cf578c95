/*
 * Shows a copied design as a picture in a scroll view and keeps a zoom combo in step with it.
 * OnInitDialog makes the scroll view and the image view, and LayoutControls places combo and view
 * again on each usable size event. Zoom travels by messages: OnNewScaleAsked applies a request to
 * the image view, and OnShowScale posts the current percentage to the combo. Copying draws the
 * design anew at the image view's size instead of taking pixels from the screen.
 */
#include "picture_import/ui/PhotoDlg.h"

#include "controls/ui/ButtonWindows.h"
#include "design/DesignPasswordGate.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "foundation/ui/WindowPlacement.h"
#include "imaging/Image.h"
#include "imaging/ui/DlgImageScrollView.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WxString.h"
#include "platform/ui/WxWindowHandle.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/DesignPictureRender.h"
#include "view/DesignRenderer.h"
#include "view/ExportRenderer.h"
#include "view/ui/ScaleCombo.h"
#include "view/ui/TabView.h"

#include <wx/tooltip.h>

#include <algorithm>

namespace {

constexpr UINT kWindowIcon = 641;
constexpr UINT kCopyIcon = 783;
constexpr UINT kCopyTip = ID_EXPORT_CLIPBOARD;

// Without a line break, find gives npos and substr returns the whole text; "Copy\nCopies the
// picture" gives "Copy".
CString FirstLine(const CString& text) {
    return text.substr(0, text.find('\n'));
}

} // namespace

CPhotoDlg::CPhotoDlg(const CPattern& design, wxWindow* parent) : CDialog(IDD, parent), m_design(design) {}

long CPhotoDlg::GetDialogStyle() const {
    return wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX;
}

void CPhotoDlg::CreateControls() {
    m_zoom = new CScaleCombo(this);
    AddDlgItem(IDC_ZOOM, m_zoom);
    auto* copy = new CSoftButton(this, IDC_COPY, CString());
    AddDlgItem(IDC_COPY, copy);
    kMsgShowScale.SetHandler(this, [this](WPARAM, LPARAM) { return OnShowScale(); });
    kMsgNewScaleAsked.SetHandler(this, [this](WPARAM fit, LPARAM percent) { return OnNewScaleAsked(fit, percent); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skip lets the event's other handlers run too; a size with a zero side is not laid out.
        event.Skip();
        if (event.GetSize().x > 0 && event.GetSize().y > 0)
            LayoutControls();
    });
}

BOOL CPhotoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetSize(640, 480);
    // Made here, so that the size events before it exists pass it by.
    auto* scrollView = new CDlgImageScrollView();
    scrollView->CreateInDialog(this, IDC_VIEW, CRect(), CSize(100, 100));
    m_scrollView = scrollView;
    CScreenDC refDC;
    // If this fails the window still opens, empty: OnShowScale, OnNewScaleAsked and
    // CopyToClipboard each test m_imageView first.
    if (CreatePatternImageView(&refDC, m_imageView, m_scrollView, m_design)) {
        m_scrollView->SetImageView(m_imageView.get());
        m_scrollView->SetBackColor(m_design.HasBeads() ? m_design.m_backgroundColor : kNoDesignBackColor);
    }
    SetIcon(kWindowIcon);
    if (m_imageView)
        m_imageView->SetFitToWindow(true, true);
    m_zoom->Init(true);
    if (auto* copy = dynamic_cast<CSoftButton*>(GetDlgItem(IDC_COPY))) {
        copy->SetSize(22, 22);
        copy->SetIcon(kCopyIcon, 16, 16, 2, 0);
        copy->SetToolTip(platform::ToWx(FirstLine(LoadResString(kCopyTip))));
    }
    m_zoom->AddToolTip();
    // The size events so far found no scroll view and placed nothing, so the first real layout is
    // asked for here.
    LayoutControls();
    m_scrollView->SetFocus();
    // Beside the control pane, so the design it copies stays in sight.
    IMainFrame* frame = GetMainFrameInterface();
    // Without a main frame or its control pane the window stays where it is.
    if (wxWindow* pane = frame != nullptr ? platform::ToWxWindow(frame->GetControlPane()) : nullptr)
        PositionWindowBeside(this, pane, true, 2);
    Raise();
    kMsgShowScale.Post(this);
    return TRUE;
}

void CPhotoDlg::LayoutControls() {
    if (m_scrollView == nullptr || m_zoom == nullptr)
        return;
    const wxSize client = GetClientSize();
    // Wide enough for the largest percentage with the drop-down's arrow.
    const int zoomWidth = std::max(60, m_zoom->GetTextExtent(wxASCII_STR("10000%")).x + 48);
    m_zoom->SetSize(client.x - zoomWidth, 0, zoomWidth, -1);
    // The strip over the picture is as tall as GTK draws the zoom field.
    const int strip = std::max(22, m_zoom->GetSize().y);
    // With a strip of 34 in a client height of 480 the view is 446 tall; a client lower than the
    // strip gives 0, not a negative height.
    m_scrollView->SetSize(0, strip, client.x, std::max(0, client.y - strip));
    m_scrollView->Refresh();
    // A fitted picture's percentage changes with the view's size, so the combo is told again.
    kMsgShowScale.Post(this);
}

LRESULT CPhotoDlg::OnShowScale() {
    if (m_imageView)
        kMsgSetScale.Post(m_zoom, 0, m_imageView->GetZoomPercent());
    return 1;
}

LRESULT CPhotoDlg::OnNewScaleAsked(WPARAM fit, LPARAM percent) {
    if (!m_imageView)
        return 1;
    // With fit 0 the percentage counts; otherwise it is ignored, and a picture already fitted is
    // left alone.
    if (fit == 0)
        m_imageView->SetZoomPercent(static_cast<int>(percent), true, true);
    else if (!m_imageView->IsFitToWindow())
        m_imageView->SetFitToWindow(true, true);
    return 1;
}

BOOL CPhotoDlg::OnCommand(UINT id, UINT code) {
    if (id == IDC_COPY && code == BN_CLICKED) {
        CopyToClipboard();
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

void CPhotoDlg::CopyToClipboard() {
    if (!CheckDesignPassword(kExportPassword) || !m_imageView)
        return;
    const CSize size(m_imageView->GetWidth(), m_imageView->GetHeight());
    const std::unique_ptr<CImage> picture =
        CreatePatternGoodImageWithNecessaryGrid(m_design, size, kDesignBackColor, nullptr, false);
    // A picture that could not be drawn and a clipboard that refused it end in the same message.
    if (picture == nullptr || !picture->CopyToClipboard(nullptr, 96)) {
        MessageBoxById(IDS_DESIGN_PICTURE_COPY_ERROR, MB_ICONHAND);
        return;
    }
    // The design view's status bar tells of the copy, as for the view's own clipboard export.
    if (IMainFrame* frame = GetMainFrameInterface())
        if (CTabView* view = platform::WindowFromHandle<CTabView>(frame->GetDesignView()))
            view->ShowStatusMessageById(IDS_DESIGN_PICTURE_COPIED, 1);
}

void CPhotoDlg::OnCancel() {
    DestroyWindow();
}
