/*
 * Shows a box whose content is drawn into a backing bitmap and then copied to a canvas window.
 * Painting also returns the footer layout, and mouse moves and clicks are tested against the link
 * rectangle of the latest paint. The copied or saved picture is taken from the same backing
 * bitmap. The data button opens a menu whose choice goes back through OnCommand, so button and
 * menu share one dispatcher.
 */
#include "app/ui/AboutDlg.h"

#include "app/PreferenceRules.h"
#include "app/ProgramCommands.h"
#include "controls/MSOfficeMenu.h"
#include "controls/ui/OfficeMenuPopup.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/BuildDate.h"
#include "foundation/ClipboardText.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "imaging/Image.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Shared.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/cursor.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/sizer.h>

namespace {

// The box without its picture.
constexpr int kPlainWidth = 420;
constexpr int kPlainHeight = 380;

// Falls back to the stock hand when there is no resource library or it has no such cursor, so the
// result is never null.
std::unique_ptr<wxCursor> LoadHandCursor() {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    const auto image = library != nullptr ? library->Cursor(CAboutDlg::kCursorId) : std::nullopt;
    if (!image)
        return std::make_unique<wxCursor>(wxCURSOR_HAND);
    wxImage picture = platform::ToWxImage(*image);
    // wxCursor reads the hot spot from the image's options; without them the link would be hit by
    // another point of the hand than its finger.
    picture.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, image->hotSpot.x);
    picture.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, image->hotSpot.y);
    return std::make_unique<wxCursor>(picture);
}

CString VersionText() {
    CString text;
    GetBuildDateText(text);
    return text;
}

} // namespace

CAboutDlg::CAboutDlg(wxWindow* parent) : CDialog(IDD, parent), m_parentWindow(parent) {}

// Defined here because the header only declares wxCursor, and the unique_ptr needs the complete
// type to delete it.
CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::CreateControls() {
    m_hand = LoadHandCursor();
    if (m_picture.LoadFromRcDataResource(kPictureId))
        m_pictureSize = m_picture.GetSizeInPixels(nullptr);
    const bool withPicture = m_picture.IsLoaded() && m_pictureSize.cx > 0 && m_pictureSize.cy > 0;
    // The picture sets the width, and the caption and 52 more rows are added to its height: a
    // picture of 400 by 300 gives a window 400 wide and 352 plus the caption high.
    const CSize window = withPicture ? CSize(m_pictureSize.cx, m_pictureSize.cy + kAboutCaptionHeight + 6 + 46)
                                     : CSize(kPlainWidth, kPlainHeight);
    const CSize client = AboutClientSize(window);
    m_canvas = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxSize(client.cx, client.cy));
    // The paint handler covers the whole canvas, so wxWidgets need not erase it first, which would
    // flicker.
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_canvas, 1, wxEXPAND);
    SetSizer(sizer);
    SetClientSize(client.cx, client.cy);
    m_canvas->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
    m_canvas->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        m_overLink = m_footer.link.PtInRect(CPoint(e.GetX(), e.GetY()));
        // The null cursor gives the canvas its default pointer back once the mouse leaves the
        // link.
        m_canvas->SetCursor(m_overLink && m_hand ? *m_hand : wxNullCursor);
    });
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN})
        m_canvas->Bind(type, [this](wxMouseEvent& e) { ClickAt(CPoint(e.GetX(), e.GetY())); });
    // Without a picture there is no data button, and so no way to its menu.
    if (withPicture) {
        m_dataButton = new wxButton(m_canvas, wxID_ANY, platform::ToWx(LoadResString(IDS_DATA_BUTTON) + "..."));
        // The font comes before the measuring, since the best size depends on it. A best size of
        // 100 by 28 becomes 119 by 28.
        m_dataButton->SetFont(wxFont(wxFontInfo(wxSize(0, 13)).FaceName(wxASCII_STR("Arial"))));
        // As large as GTK draws it, at least the size the box was drawn with.
        const wxSize best = m_dataButton->GetBestSize();
        const CRect button = AboutDataButtonRect(client, CSize(std::max(best.x, 119), std::max(best.y, 22)));
        m_dataButton->SetSize(button.left, button.top, button.Width(), button.Height());
        AddDlgItem(IDC_DATA, m_dataButton);
    }
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_picture.IsLoaded() && m_parentWindow != nullptr) {
        const wxRect parent = m_parentWindow->GetScreenRect();
        const int display = wxDisplay::GetFromWindow(m_parentWindow);
        const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetGeometry();
        const CSize size(GetSize().x, GetSize().y);
        // Takes off the height that CreateControls added, so the placement works with the
        // picture's height.
        const CRect place = PlaceAboutBox(CSize(size.cx, size.cy - kAboutCaptionHeight - 6 - 46),
                                          CRect(parent.x - screen.x, parent.y - screen.y,
                                                parent.GetRight() + 1 - screen.x, parent.GetBottom() + 1 - screen.y),
                                          CSize(screen.width, screen.height));
        Move(place.left + screen.x, place.top + screen.y);
    }
    SetIcon(kIconId);
    SetWindowText(LoadResString(IDS_ABOUT_WORD) + " " + LoadResString(IDS_APP_TITLE));
    return TRUE;
}

void CAboutDlg::Paint() {
    // wxWidgets requires this object in a paint handler even when nothing is drawn, so it comes
    // before the early returns.
    wxPaintDC window(m_canvas);
    const wxSize client = m_canvas->GetClientSize();
    if (client.x <= 0 || client.y <= 0)
        return;
    if (m_backingSize != CSize(client.x, client.y)) {
        // The DC goes first, because a bitmap cannot be deleted while it is selected into one.
        m_backing.DeleteDC();
        m_backingBitmap.DeleteObject();
        if (!m_backing.CreateCompatibleDC(nullptr) ||
            !m_backingBitmap.CreateCompatibleBitmap(&m_backing, client.x, client.y))
            return;
        m_backing.SelectObject(&m_backingBitmap);
        m_backingSize = CSize(client.x, client.y);
    }
    m_footer = PaintAboutBox(&m_backing, m_backingSize, &m_picture, VersionText(), ProductWebAddress);
    window.DrawBitmap(platform::ToWxBitmap(m_backingBitmap), 0, 0);
}

bool CAboutDlg::ClickAt(const CPoint& point) {
    if (!m_footer.link.PtInRect(point))
        return false;
    OpenWebPage(ProductWebAddress, GetProgramShell());
    return true;
}

bool CAboutDlg::MakePicture(CImage& picture) {
    if (m_canvas == nullptr)
        return false;
    // Refresh marks the canvas as dirty and Update paints it at once, so the backing bitmap is
    // current before it is read.
    m_canvas->Refresh();
    m_canvas->Update();
    if (m_backingSize.cx <= 0)
        return false;
    return MakeWindowPicture(m_backing, m_backingSize, picture);
}

void CAboutDlg::OnDataButton() {
    CMSOfficeMenu menu;
    if (!menu.LoadMenuById(kMenuId) || menu.GetSubMenu(0) == nullptr || m_dataButton == nullptr)
        return;
    const wxRect button = m_dataButton->GetScreenRect();
    COfficeMenuTracker tracker(this, *menu.GetSubMenu(0));
    // The menu opens on the row just below the button: with a top of 500 and a height of 22,
    // GetBottom is 521 and the menu starts at 522. Zero means nothing was chosen.
    const UINT chosen = tracker.Track(wxPoint(button.x, button.GetBottom() + 1));
    if (chosen != 0)
        OnCommand(chosen, BN_CLICKED);
}

void CAboutDlg::OnCopyPicture() {
    CImage picture;
    // The message appears only after both the drawing and the copying have succeeded.
    if (MakePicture(picture) && picture.CopyToClipboard(nullptr, 96))
        MessageBoxById(IDS_PICTURE_COPIED, MB_ICONASTERISK);
}

void CAboutDlg::OnSavePicture() {
    CFileDialog dialog(FALSE, ".jpg", {}, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LoadResString(IDS_JPEG_FILTER), this);
    dialog.SetTitle(LoadResString(IDS_SAVE_TITLE));
    if (dialog.DoModal() != IDOK)
        return;
    // The picture is made after the file dialog is accepted, so cancelling does no drawing.
    CImage picture;
    if (MakePicture(picture))
        picture.SaveAs(dialog.GetPathName(), -1);
}

void CAboutDlg::OnCopyVersion() {
    const CString version = VersionText();
    SetClipboardText(version, this);
    MessageBoxText(FillTextPlaceholders(LoadResString(IDS_VERSION_COPIED), {version}), MB_ICONASTERISK);
}

BOOL CAboutDlg::OnCommand(UINT id, UINT code) {
    // Menu choices arrive with the same click code as the button, since OnDataButton passes it on.
    // Other ids and codes go to the base class.
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_DATA:
            OnDataButton();
            return TRUE;
        case ID_COPY_PICTURE:
            OnCopyPicture();
            return TRUE;
        case ID_SAVE_PICTURE:
            OnSavePicture();
            return TRUE;
        case ID_COPY_VERSION:
            OnCopyVersion();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(id, code);
}
