#include "app/ui/RecentFileDlg.h"

#include "app/RecentFiles.h"
#include "app/ui/AppStatusBar.h"
#include "app/ui/MainFrame.h"
#include "controls/ui/ListControls.h"
#include "foundation/LogFont.h"
#include "platform/ui/WxString.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <functional>
#include <vector>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

constexpr int kListWidth = 144;
constexpr int kPictureSide = 228;
// The popup is 36 pixels taller than the picture.
constexpr int kPathHeight = 35;

wxImage ToWxImage(const CImage& picture) {
    const int width = picture.GetWidth(), height = picture.GetHeight();
    wxImage image(width, height, false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            COLORREF color = 0;
            picture.GetPixelColorTopDown(x, y, color);
            image.SetRGB(x, y, GetRValue(color), GetGValue(color), GetBValue(color));
        }
    }
    return image;
}

// A press that reaches the pop-up's own window outside its rectangle was made elsewhere: on another window of
// the program (the modal grab hands it here) or outside the program (the pointer grab does).
gboolean OnPressNearPopup(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* popup = static_cast<CRecentFileDlg*>(data);
    if (popup->GetScreenRect().Contains(wxPoint(int(event->x_root), int(event->y_root))))
        return FALSE;
    popup->ClosedByOutsideClick(reinterpret_cast<GdkEvent*>(event));
    return TRUE;
}

gboolean OnReleaseNearPopup(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* popup = static_cast<CRecentFileDlg*>(data);
    return popup->KeepOutsideRelease(reinterpret_cast<GdkEvent*>(event)) ? TRUE : FALSE;
}

// Where a window manager runs, it tells the pop-up of a click on another program by taking the activation away.
bool WindowManagerRuns() {
    GdkScreen* screen = gdk_screen_get_default();
    return screen != nullptr && GDK_IS_X11_SCREEN(screen) &&
           gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"));
}

} // namespace

CRecentFileDlg::CRecentFileDlg(CRecentFiles& files, const CPoint& anchor, wxWindow* parent)
    : CDialog(IDD, parent), m_files(files), m_anchor(anchor), m_owner(parent),
      m_path(RGB(64, 32, 0), CString(), 14, false, false) {}

void CRecentFileDlg::RemoveMissingFiles() {
    m_files.RemoveMissing();
}

long CRecentFileDlg::GetDialogStyle() const {
    return wxBORDER_SIMPLE;
}

void CRecentFileDlg::CreateControls() {
    m_list = new CListCtrlMenu(this, IDC_LIST, wxPoint(0, 0), wxSize(kListWidth, kPictureSide));
    AddDlgItem(IDC_LIST, m_list);
    m_picture = new wxPanel(this, wxID_ANY, wxPoint(kListWidth, 0), wxSize(kPictureSide, kPictureSide));
    m_picture->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // The path takes the room under the picture: two lines of it.
    auto* path =
        new wxStaticText(this, wxID_ANY, wxString(), wxPoint(0, kPictureSide + 1),
                         wxSize(kListWidth + kPictureSide - 6, kPathHeight), wxST_NO_AUTORESIZE | wxBORDER_SUNKEN);
    AddDlgItem(IDC_PATH, path);
    m_path.SubclassWindow(path);
    m_picture->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintPicture(); });
    // The list selects the row under the mouse and tells it as a selection change.
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowSelected(); });
    m_list->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        if (m_list->HitTest(CPoint(event.GetX(), event.GetY())) >= 0)
            CallAfter([this] { ChooseSelected(); });
    });
    // An outside click takes the activation away where a window manager moves it; where none does, the pointer
    // is grabbed while the pop-up shows and a press outside it closes it.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (event.GetActive())
            m_activated = true;
        else if (m_activated && IsModal())
            EndDialog(IDCANCEL);
    });
    g_signal_connect(GetHandle(), "button-press-event", G_CALLBACK(OnPressNearPopup), this);
    g_signal_connect(GetHandle(), "button-release-event", G_CALLBACK(OnReleaseNearPopup), this);
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            CallAfter([this] { GrabPointer(true); });
        else
            GrabPointer(false);
    });
}

void CRecentFileDlg::GrabPointer(bool grab) {
    GdkWindow* window = GetHandle() != nullptr ? gtk_widget_get_window(GetHandle()) : nullptr;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    if (seat == nullptr)
        return;
    if (!grab) {
        if (m_grabbed)
            gdk_seat_ungrab(seat);
        m_grabbed = false;
        return;
    }
    if (m_grabbed || window == nullptr || !IsShown() || WindowManagerRuns())
        return;
    // The program's own windows keep their events (the modal grab brings their presses here).
    m_grabbed = gdk_seat_grab(seat, window, GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE, nullptr, nullptr, nullptr,
                              nullptr) == GDK_GRAB_SUCCESS;
}

CRecentFileDlg::~CRecentFileDlg() {
    DropOutsideClick();
}

void CRecentFileDlg::DropOutsideClick() {
    for (GdkEvent*& event : {std::ref(m_outsidePress), std::ref(m_outsideRelease)}) {
        if (event != nullptr)
            gdk_event_free(event);
        event = nullptr;
    }
}

void CRecentFileDlg::ClosedByOutsideClick(GdkEvent* press) {
    // The click still reaches the window it was made on, once the pop-up is gone; one on the pop-up's own window
    // (outside the program, under the pointer grab) has nowhere to go.
    GdkWindow* own = GetHandle() != nullptr ? gtk_widget_get_window(GetHandle()) : nullptr;
    if (press != nullptr && m_outsidePress == nullptr && press->button.window != own)
        m_outsidePress = gdk_event_copy(press);
    if (IsModal())
        CallAfter([this] {
            if (IsModal())
                EndDialog(IDCANCEL);
        });
}

bool CRecentFileDlg::KeepOutsideRelease(GdkEvent* release) {
    if (m_outsidePress == nullptr || m_outsideRelease != nullptr ||
        release->button.button != m_outsidePress->button.button)
        return false;
    m_outsideRelease = gdk_event_copy(release);
    return true;
}

int CRecentFileDlg::DoModal() {
    DropOutsideClick();
    const int result = CDialog::DoModal();
    if (m_outsidePress != nullptr) {
        // Handed on in the order it was made, ahead of what GDK has queued since.
        std::vector<GdkEvent*> queued;
        while (GdkEvent* event = gdk_event_get())
            queued.push_back(event);
        gdk_event_put(m_outsidePress);
        if (m_outsideRelease != nullptr)
            gdk_event_put(m_outsideRelease);
        for (GdkEvent* event : queued) {
            gdk_event_put(event);
            gdk_event_free(event);
        }
    }
    DropOutsideClick();
    return result;
}

BOOL CRecentFileDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const CRect place = PlaceRecentPopup(m_anchor, CSize(screen.width, screen.height));
    SetClientSize(place.Width(), place.Height());
    Move(place.left, place.top);
    m_listFont.CreateFontIndirect(&static_cast<const LOGFONT&>(CLogFont("MS Sans Serif", 10)));
    m_list->SetMenuFont(&m_listFont);
    m_list->InsertColumn(0, CString(), LVCFMT_LEFT, kListWidth - 3);
    for (int i = 0; i < m_files.GetCount(); ++i)
        m_list->InsertItem(m_list->GetItemCount(), GetRecentItemText(m_files.GetEntry(i)));
    m_path.SetLogFont(CLogFont("Tahoma", 13));
    if (m_files.GetCount() > 0)
        SelectIndex(0);
    m_list->SetFocus();
    return FALSE;
}

int CRecentFileDlg::GetSelectedIndex() const {
    const int index = m_list != nullptr ? m_list->GetNextItem(-1, LVNI_SELECTED) : -1;
    return index < 0 || index >= m_files.GetCount() ? -1 : index;
}

void CRecentFileDlg::SelectIndex(int index) {
    if (index < 0 || index >= m_list->GetItemCount())
        return;
    m_list->SetItemState(index, LVIS_SELECTED, LVIS_SELECTED);
    ShowSelected();
}

void CRecentFileDlg::ShowSelected() {
    const int index = GetSelectedIndex();
    m_path.SetText(index >= 0 ? m_files.GetEntry(index).m_path : CString());
    m_picture->Refresh();
    if (index >= 0) {
        if (auto* frame = dynamic_cast<CMainFrame*>(m_owner))
            frame->GetAppStatusBar()->SetStatusText(platform::ToWx(m_files.GetEntry(index).m_path), 0);
    }
}

void CRecentFileDlg::PaintPicture() {
    wxPaintDC dc(m_picture);
    dc.SetBackground(wxBrush(m_picture->GetBackgroundColour()));
    dc.Clear();
    const int index = GetSelectedIndex();
    if (index < 0 || !m_files.GetEntry(index).m_thumbnail)
        return;
    const CImage& thumbnail = *m_files.GetEntry(index).m_thumbnail;
    int width = 0, height = 0;
    thumbnail.CalcFitSize(CRect(0, 0, kPictureSide, kPictureSide), width, height);
    if (width <= 0 || height <= 0)
        return;
    const wxBitmap bitmap(ToWxImage(thumbnail).Scale(width, height, wxIMAGE_QUALITY_HIGH));
    dc.DrawBitmap(bitmap, 0, 0);
}

void CRecentFileDlg::ChooseSelected() {
    if (IsModal())
        OnOK();
}

void CRecentFileDlg::OnOK() {
    const int index = GetSelectedIndex();
    if (index >= 0 && m_owner != nullptr) {
        const UINT command = static_cast<UINT>(m_files.GetFirstCommandId() + index);
        if (auto* frame = dynamic_cast<CFrameWnd*>(m_owner))
            frame->CallAfter([frame, command] { frame->ExecuteCommand(command); });
    }
    EndDialog(IDOK);
}
