#include "platform/ui/Dialog.h"

#include "platform/ui/ScreenPlace.h"
#include "platform/ui/WxString.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <limits>
#include <map>

namespace {

// The dialogs whose modal loop runs now, by template.
std::multimap<UINT, wxWindow*>& RunningModalTemplates() {
    static std::multimap<UINT, wxWindow*> running;
    return running;
}

// A dialog of the template runs modally and the new one is not opened from inside it.
bool AskedAgainFromOutside(UINT templateId, wxWindow* parent) {
    if (templateId == 0)
        return false;
    const auto [first, last] = RunningModalTemplates().equal_range(templateId);
    for (auto it = first; it != last; ++it)
        for (wxWindow* w = parent; w != nullptr; w = w->GetParent())
            if (w == it->second)
                return false;
    return first != last;
}

bool AnyModalRunning() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog != nullptr && dialog->IsModal())
            return true;
    return false;
}

// An owned window stays above its owner as the window manager keeps a transient; kept above every window of the
// desktop it would cover the program's own dialogs, choosers and message boxes too. A tool window opened from a
// modal one (the eyedropper of the colour choice) is the exception: it must come up over that window, which the
// window manager keeps above the windows opened beside it.
long WithoutKeepAbove(long style, bool owned, bool besideModal) {
    return owned && !besideModal ? style & ~wxSTAY_ON_TOP : style;
}

// The owner was asked to show but the window manager has not mapped it yet: a window mapped before its owner
// would not be taken for the owner's transient, and the owner would come up over it.
bool OwnerNotOnScreenYet(wxWindow* owner) {
    wxWindow* top = owner != nullptr ? wxGetTopLevelParent(owner) : nullptr;
    GdkWindow* window = top != nullptr && top->GetHandle() != nullptr ? gtk_widget_get_window(top->GetHandle()) : nullptr;
    return window != nullptr && top->IsShown() && (gdk_window_get_state(window) & GDK_WINDOW_STATE_WITHDRAWN) != 0;
}

gboolean ShowAfterOwner(GtkWidget* owner, GdkEvent*, gpointer data) {
    auto* dialog = static_cast<wxWeakRef<wxWindow>*>(data);
    if (*dialog && !(*dialog)->IsBeingDeleted())
        (*dialog)->Show();
    // Once: the connection's end frees the reference.
    g_signal_handlers_disconnect_by_data(owner, data);
    return FALSE;
}

void ForgetDialog(gpointer data, GClosure*) {
    delete static_cast<wxWeakRef<wxWindow>*>(data);
}

} // namespace

namespace platform {

// The title font is the window manager's; a bold face of the system's size stands in.
void WidenForCaption(wxDialog& dialog) {
    const wxString caption = dialog.GetTitle();
    if (caption.empty())
        return;
    constexpr int kTitleBarButtonsPx = 96;
    const wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
    int width = 0, height = 0;
    dialog.GetTextExtent(caption, &width, &height, nullptr, nullptr, &bold);
    const int need = width + kTitleBarButtonsPx;
    if (need <= dialog.GetSize().x)
        return;
    // Only the width changes: the window's height before it is shown may not count its frame yet.
    const int more = need - dialog.GetSize().x;
    const wxSize client = dialog.GetClientSize();
    if (const wxSize min = dialog.GetMinSize(); min.x != wxDefaultCoord)
        dialog.SetMinSize(wxSize(min.x + more, min.y));
    dialog.SetClientSize(wxSize(client.x + more, client.y));
    dialog.Layout();
    KeepOnScreen(dialog);
}

namespace {

// Where the window, not shown yet, goes centred on its owner's window as the screen shows it.
wxPoint CentredOnOwner(wxTopLevelWindow& window, wxWindow* owner) {
    wxWindow* top = owner != nullptr ? wxGetTopLevelParent(owner) : nullptr;
    if (top == nullptr)
        return window.GetPosition();
    const wxRect frame = ShownFrameOf(top);
    const wxSize size = window.GetSize();
    return wxPoint(frame.x + (frame.width - size.x) / 2, frame.y + (frame.height - size.y) / 2);
}

} // namespace

void KeepOnScreen(wxTopLevelWindow& window) {
    if (!window.IsShown())
        return;
    const wxRect now = window.GetRect();
    const wxPoint to = KeptInside(now, WorkAreaAt(now.GetPosition() + now.GetSize() / 2), RowBelowOwnersBars(&window));
    if (to != now.GetPosition())
        window.Move(to);
}

} // namespace platform

namespace {
constexpr int kPlaceRetryMs = 50;
constexpr int kPlaceTries = 200;
} // namespace

CDialog::CDialog(UINT nIDTemplate, wxWindow* pParentWnd) : m_parent(pParentWnd) {
    SetTemplateId(nIDTemplate);
    m_placeRetry.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // A window still without its place after some seconds comes up where it is kept whole rather than never.
        if (!m_showWhenPlaced)
            m_placeRetry.Stop();
        else if (Place() || ++m_placeTries >= kPlaceTries)
            ShowPlaced();
    });
}

CDialog::~CDialog() {
    WindowGoes();
}

bool CDialog::BuildWindow(wxWindow* parent) {
    if (m_built)
        return true;
    const long style = WithoutKeepAbove(GetDialogStyle(), parent != nullptr, m_modeless && AnyModalRunning());
    if (!wxDialog::Create(parent, wxID_ANY, platform::ToWx(GetDialogCaption().value_or(CString())), wxDefaultPosition,
                          wxDefaultSize, style))
        return false;
    m_built = true;
    m_owner = parent;
    m_hasOwner = parent != nullptr;
    AttachHost(this);
    Bind(wxEVT_CHAR_HOOK, &CDialog::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CDialog::OnClose, this);
    Bind(wxEVT_SIZE, &CDialog::OnFrameSize, this);
    if (parent != nullptr) {
        // An owner going first takes this window with it; from then on it is told nothing.
        parent->Bind(wxEVT_DESTROY, [self = wxWeakRef<wxWindow>(this), this, parent](wxWindowDestroyEvent& event) {
            if (self && event.GetEventObject() == parent)
                m_closedNotice = nullptr;
            event.Skip();
        });
    }
    CreateControls();
    OnInitDialog();
    platform::WidenForCaption(*this);
    return true;
}

void CDialog::RebuildControls() {
    KillAllTimers();
    ClearDlgItems();
    SetSizer(nullptr);
    DestroyChildren();
    CreateControls();
    OnInitDialog();
    platform::WidenForCaption(*this);
    // The window kept its size from the last run, so showing it again brings no size event to lay out the new
    // controls: they are laid out here, or they would all stand in the top left corner.
    Layout();
}

int CDialog::DoModal() {
    m_ended = false;
    m_result = IDCANCEL;
    if (m_modeless)
        return -1;
    // A command queued before the window came up must not open it a second time inside its own loop: the loops
    // would nest and the outer window could not end before the inner one. The second asking counts as cancelled;
    // a window that opens another of its kind itself still may.
    const UINT templateId = GetTemplateId();
    if (AskedAgainFromOutside(templateId, m_parent))
        return IDCANCEL;
    if (m_built)
        RebuildControls();
    else if (!BuildWindow(m_parent))
        return -1;
    if (!m_ended) {
        const auto running = RunningModalTemplates().emplace(templateId, this);
        ShowModal();
        RunningModalTemplates().erase(running);
    }
    return m_result;
}

bool CDialog::Show(bool show) {
    if (show && !m_everShown) {
        m_everShown = true;
        // Before a window's first showing wx may not know the frame the window manager puts round it: the window
        // is placed for its size without it, and again once it is told.
        m_frameUntold = HasFlag(wxCAPTION) && GetSize() == GetClientSize();
        m_sizeUntold = GetSize();
        // A modeless window whose place is not to be had yet (the pane it stands beside is not laid out) comes up
        // once it is, rather than at the screen's corner.
        if (!Place() && m_modeless) {
            WaitForPlace();
            return true;
        }
    } else if (m_showWhenPlaced) {
        // Hidden by the program meanwhile, it waits no more; shown again, it still waits for its place.
        if (show && !Place())
            return true;
        m_showWhenPlaced = false;
        m_placeRetry.Stop();
    }
    const bool firstMapping = show && !m_mapped;
    const bool changed = wxDialog::Show(show);
    if (firstMapping) {
        m_mapped = true;
        MoveUnmappedToPlace();
    }
    return changed;
}

void CDialog::SetPlacement(std::function<bool()> place, wxWindow* follow) {
    m_place = std::move(place);
    if (follow != nullptr && follow != m_follow.get()) {
        m_follow = follow;
        // The connection goes with this window.
        follow->Bind(wxEVT_SIZE, &CDialog::OnFollowedSize, this);
    }
}

bool CDialog::Place() {
    m_placing = true;
    bool placed = true;
    // A place the program gave is the window's own (a place beside what it serves, where the user left it): kept
    // inside the work area only.
    bool ownPlace = false;
    if (m_place) {
        const std::function<bool()> place = m_place;
        placed = place();
    } else if (HasOwnPlace()) {
        // Where the program put it: wx may have taken the unmapped window's place at the corner for its own since.
        Move(m_programPlace);
        ownPlace = true;
    } else if (GetParent() != nullptr) {
        // A window the program gave no place opens centred on its owner, where the window manager would place it:
        // GTK asks for the screen's corner otherwise, and a window manager that keeps a dialog's own place
        // (openbox) keeps it there.
        Move(platform::CentredOnOwner(*this, GetParent()));
    }
    const wxRect now = GetRect();
    const wxPoint to = platform::KeptInside(now, platform::WorkAreaAt(now.GetPosition() + now.GetSize() / 2),
                                            ownPlace ? std::numeric_limits<int>::min()
                                                     : platform::RowBelowOwnersBars(this));
    if (to != now.GetPosition())
        Move(to);
    m_lastPlace = GetPosition();
    m_placing = false;
    return placed;
}

void CDialog::OnFollowedSize(wxSizeEvent& event) {
    event.Skip();
    // After the layout that sized it has put the windows round it in their places too.
    CallAfter([this] {
        // Laid out at last: shown where it goes now.
        if (m_showWhenPlaced) {
            Place();
            ShowPlaced();
            return;
        }
        // Where the user moved it, it stays.
        if (IsShown() && platform::IsMapped(this) && GetPosition() == m_lastPlace)
            Place();
    });
}

// The window manager may settle the main window without giving it a new size (a size taken and given back while the
// machine is busy), so the rule is also tried again on a timer: a window left waiting would never come up.
void CDialog::WaitForPlace() {
    m_showWhenPlaced = true;
    if (!m_placeRetry.IsRunning()) {
        m_placeTries = 0;
        m_placeRetry.Start(kPlaceRetryMs);
    }
}

void CDialog::ShowPlaced() {
    m_showWhenPlaced = false;
    m_placeRetry.Stop();
    Show();
}

// On a first showing wx may make the X window at once, at the screen's corner, and show it only once the window
// manager has told the frame's size; GTK then maps it where it was made. It goes to its place before that. A window
// GTK was asked to show is the window manager's to move.
void CDialog::MoveUnmappedToPlace() {
    GdkWindow* made = GetHandle() != nullptr ? gtk_widget_get_window(GetHandle()) : nullptr;
    if (made == nullptr || gtk_widget_get_visible(GetHandle()))
        return;
    const wxPoint at = GetPosition();
    gdk_window_move(made, at.x, at.y);
}

void CDialog::OnFrameSize(wxSizeEvent& event) {
    event.Skip();
    if (!m_frameUntold)
        return;
    if (GetSize() == GetClientSize()) {
        m_sizeUntold = GetSize();
        return;
    }
    // Told the frame round it at last (before the window is mapped, or just after): placed for its whole size.
    m_frameUntold = false;
    // Before it is mapped wx keeps the window's outer size, taking the frame off the room inside: the room the
    // window was laid out for comes back.
    if (GetSize() == m_sizeUntold)
        SetClientSize(m_sizeUntold);
    Place();
    MoveUnmappedToPlace();
}

void CDialog::KeepWhole(const wxRect& rect) {
    const bool placing = m_placing;
    m_placing = true;
    SetSize(rect);
    m_placing = placing;
}

void CDialog::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
    if ((x != wxDefaultCoord || y != wxDefaultCoord) && !m_placing) {
        // The program's latest word on the place holds: a place it gives (one the user left it at) replaces the
        // rule it set before.
        m_placed = true;
        m_place = nullptr;
        m_programPlace = wxPoint(x != wxDefaultCoord ? x : GetPosition().x, y != wxDefaultCoord ? y : GetPosition().y);
    }
    wxDialog::DoSetSize(x, y, width, height, sizeFlags);
}

BOOL CDialog::Create(UINT nIDTemplate, wxWindow* pParentWnd) {
    if (m_built)
        return FALSE;
    SetTemplateId(nIDTemplate);
    m_parent = pParentWnd;
    m_modeless = true;
    if (!BuildWindow(pParentWnd))
        return FALSE;
    // A modal window's grab would keep this one from every click and from its close button until the modal one
    // ends: opened beside a modal window, it takes its input apart from it.
    if (AnyModalRunning() && GetHandle() != nullptr) {
        GtkWindowGroup* group = gtk_window_group_new();
        gtk_window_group_add_window(group, GTK_WINDOW(GetHandle()));
        g_object_unref(group);
    }
    if (OwnerNotOnScreenYet(pParentWnd)) {
        g_signal_connect_data(wxGetTopLevelParent(pParentWnd)->GetHandle(), "map-event", G_CALLBACK(ShowAfterOwner),
                              new wxWeakRef<wxWindow>(this), ForgetDialog, GConnectFlags(0));
        return TRUE;
    }
    Show();
    return TRUE;
}

bool CDialog::OwnerGoing() const {
    if (!m_hasOwner)
        return false;
    wxWindow* const owner = m_owner.get();
    return owner == nullptr || owner->IsBeingDeleted() ||
           (wxTheApp != nullptr && wxTheApp->IsScheduledForDestruction(owner));
}

void CDialog::WindowGoes() {
    if (m_gone || !m_built)
        return;
    m_gone = true;
    KillAllTimers();
    auto notice = std::move(m_closedNotice);
    m_closedNotice = nullptr;
    if (m_modeless && notice && !OwnerGoing())
        notice();
}

BOOL CDialog::DestroyWindow() {
    if (!m_built || m_gone)
        return FALSE;
    if (!m_modeless) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    WindowGoes();
    Hide();
    return Destroy() ? TRUE : FALSE;
}

void CDialog::EndDialog(int nResult) {
    m_result = nResult;
    m_ended = true;
    if (IsModal())
        EndModal(nResult);
    else if (m_modeless)
        Hide();
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCommand(UINT id, UINT code) {
    if (code != BN_CLICKED)
        return FALSE;
    if (id == IDOK) {
        OnOK();
        return TRUE;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    return FALSE;
}

void CDialog::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    if (key == WXK_ESCAPE) {
        OnCommand(IDCANCEL, BN_CLICKED);
        return;
    }
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER) {
        event.Skip();
        return;
    }
    // A multi-line edit takes its own line breaks; a focused button is the one Enter presses.
    wxWindow* const focus = wxWindow::FindFocus();
    if (auto* text = dynamic_cast<wxTextCtrl*>(focus); text != nullptr && text->IsMultiLine()) {
        event.Skip();
        return;
    }
    // A field that acts on Enter itself (a typed zoom) takes it; the default button stays where it is.
    if (focus != nullptr && dynamic_cast<wxTextEntry*>(focus) != nullptr && focus->HasFlag(wxTE_PROCESS_ENTER)) {
        event.Skip();
        return;
    }
    UINT id = GetDefID();
    if (dynamic_cast<wxButton*>(focus) != nullptr && GetDlgCtrlID(focus) != 0)
        id = GetDlgCtrlID(focus);
    const wxWindow* const button = GetDlgItem(id);
    if (button != nullptr && (!button->IsEnabled() || !button->IsShown()))
        return;
    OnCommand(id, BN_CLICKED);
}

void CDialog::OnClose(wxCloseEvent& event) {
    if (event.CanVeto()) {
        event.Veto();
        OnCommand(IDCANCEL, BN_CLICKED);
        return;
    }
    if (m_modeless)
        DestroyWindow();
    else
        EndDialog(IDCANCEL);
}
