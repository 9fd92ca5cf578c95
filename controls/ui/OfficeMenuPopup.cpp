/*
 * Shows a menu model as a chain of pop-up windows and runs a nested event loop until a command is
 * chosen or the menu is cancelled. Track opens the first level; after that, keys from the owner's
 * top-level window and mouse positions in screen coordinates move the selection or open and cut
 * off levels, until Close stores the result and ends the loop. Each pop-up measures its rows once,
 * draws them and hands its mouse events to the tracker. The last element of m_levels is the
 * deepest open level, the one that keys act on. Windows are held by weak references, so a level
 * can outlive its window.
 */
#include "controls/ui/OfficeMenuPopup.h"

#include "platform/dc/System.h"
#include "platform/ui/WindowDC.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>

#include <algorithm>

#include <gtk/gtk.h>

namespace {
constexpr int kBorder = 1;
// Set to the running tracker by Track, which puts the previous value back at its end, so nested
// menus behave like a stack.
COfficeMenuTracker* g_active = nullptr;
} // namespace

// Lays the rows out once: m_tops gets the top of each row plus the end of the last one. Rows 20
// and 6 high give tops 1, 21 and 27, and a client height of 28. The model must therefore keep its
// rows while the pop-up exists.
COfficeMenuPopup::COfficeMenuPopup(wxWindow* parent, CMSOfficeMenu& menu, COfficeMenuTracker& tracker)
    : wxPopupWindow(parent, wxBORDER_NONE), m_menu(menu), m_tracker(tracker) {
    int top = kBorder;
    m_tops.push_back(top);
    int widest = 0;
    for (int row = 0; row < menu.GetMenuItemCount(); ++row) {
        int width = 0, height = 0;
        menu.MeasureItem(*menu.GetItem(row), width, height);
        // Room for the check mark, as the system gives owner-drawn entries.
        widest = std::max(widest, width + GetSystemMetrics(SM_CXMENUCHECK) - 1);
        top += height;
        m_tops.push_back(top);
    }
    m_width = std::max(widest, 60);
    SetClientSize(m_width + 2 * kBorder, top + kBorder);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    platform::WindowBacking::Of(this).SetPainter([this] { Paint(); });
    // Without the controller's capture (or before it), the pop-up hands its own mouse events on.
    const auto forward = [this](wxMouseEvent& e) {
        // The tracker searches the whole chain, so it needs a position that means the same for
        // each window.
        m_tracker.OnMouse(ClientToScreen(e.GetPosition()), e.GetEventType());
    };
    Bind(wxEVT_MOTION, forward);
    Bind(wxEVT_LEFT_DOWN, forward);
    Bind(wxEVT_LEFT_UP, forward);
    Bind(wxEVT_RIGHT_UP, forward);
}

// A row reaches from its own top to the next entry of m_tops. A row out of range gives an empty
// rectangle, which contains no point.
wxRect COfficeMenuPopup::GetRowRect(int row) const {
    if (row < 0 || row + 1 >= static_cast<int>(m_tops.size()))
        return wxRect();
    return wxRect(kBorder, m_tops[size_t(row)], m_width, m_tops[size_t(row) + 1] - m_tops[size_t(row)]);
}

// Returns -1 on the border as well, as the row rectangles start inside it.
int COfficeMenuPopup::HitTest(const wxPoint& client) const {
    for (int row = 0; row + 1 < static_cast<int>(m_tops.size()); ++row)
        if (GetRowRect(row).Contains(client))
            return row;
    return -1;
}

// Passing -1 clears the selection.
void COfficeMenuPopup::SetSelection(int row) {
    if (row == m_selection)
        return;
    m_selection = row;
    Invalidate();
}

void COfficeMenuPopup::Invalidate() {
    platform::WindowBacking::Of(this).InvalidateAll();
}

// The row must exist in the model, as the item is used without a null check; Paint passes only
// rows that were measured.
UINT COfficeMenuPopup::StateOf(int row) const {
    const CMSOfficeMenuItem* item = m_menu.GetItem(row);
    UINT state = 0;
    if (row == m_selection)
        state |= ODS_SELECTED;
    if (item->IsGrayed())
        state |= ODS_GRAYED;
    if (item->IsChecked())
        state |= ODS_CHECKED;
    return state;
}

void COfficeMenuPopup::Paint() {
    CPaintDC dc(this);
    const wxSize size = GetClientSize();
    CBrush frame(0x808080);
    CRect all(0, 0, size.x, size.y);
    dc.FrameRect(&all, &frame);
    for (int row = 0; row + 1 < static_cast<int>(m_tops.size()); ++row) {
        const wxRect r = GetRowRect(row);
        m_menu.DrawItem(&dc, CRect(r.x, r.y, r.x + r.width, r.y + r.height), *m_menu.GetItem(row), StateOf(row));
    }
}

COfficeMenuTracker::COfficeMenuTracker(wxWindow* owner, CMSOfficeMenu& menu, std::function<void(CMSOfficeMenu&)> update)
    : m_owner(owner), m_menu(menu), m_update(std::move(update)) {}

COfficeMenuTracker::~COfficeMenuTracker() {
    CloseLevelsAfter(-1);
    if (g_active == this)
        g_active = nullptr;
}

COfficeMenuTracker* COfficeMenuTracker::GetActive() {
    return g_active;
}

// Blocks in its own event loop. It returns 0 at once when the owner is gone, this tracker is
// already running or the menu has no entries.
UINT COfficeMenuTracker::Track(const wxPoint& screenPoint) {
    if (!m_owner || m_open || m_menu.GetMenuItemCount() == 0)
        return 0;
    m_chosen = 0;
    m_open = true;
    COfficeMenuTracker* previous = g_active;
    g_active = this;
    m_hookWindow = wxGetTopLevelParent(m_owner.get());
    if (m_hookWindow) {
        m_hookWindow->Bind(wxEVT_CHAR_HOOK, &COfficeMenuTracker::OnCharHook, this);
        m_hookWindow->Bind(wxEVT_ACTIVATE, &COfficeMenuTracker::OnActivate, this);
    }
    // A modal window's toolkit grab keeps every click from the pop-ups, which are windows of their own; while the
    // menu is up the window stops being the toolkit's modal one (the program's other windows stay disabled).
    GtkWindow* suspendedModal = nullptr;
    if (m_hookWindow && m_hookWindow->GetHandle() != nullptr && GTK_IS_WINDOW(m_hookWindow->GetHandle()) &&
        gtk_window_get_modal(GTK_WINDOW(m_hookWindow->GetHandle()))) {
        suspendedModal = GTK_WINDOW(m_hookWindow->GetHandle());
        gtk_window_set_modal(suspendedModal, FALSE);
    }
    // With nothing selected yet, Move(1) starts at row 0 and stops at the first entry that can be
    // chosen.
    OpenLevel(m_menu, screenPoint);
    if (m_selectFirst)
        Move(1);
    wxEvtHandler::AddFilter(this);
    // An owner that goes away ends the menu.
    const auto ownerGone = [this](wxWindowDestroyEvent& e) {
        e.Skip();
        Close(0);
    };
    m_owner->Bind(wxEVT_DESTROY, ownerGone);

    wxGUIEventLoop loop;
    m_loop = &loop;
    // Close may already have been called while the level was opening. There was no loop to exit
    // then, so the cleared m_open is what keeps the loop from starting.
    if (m_open)
        loop.Run();
    // The loop is a local object, so the pointer to it must not outlive this call.
    m_loop = nullptr;
    wxEvtHandler::RemoveFilter(this);
    if (m_owner)
        m_owner->Unbind(wxEVT_DESTROY, ownerGone);

    if (m_hookWindow) {
        m_hookWindow->Unbind(wxEVT_CHAR_HOOK, &COfficeMenuTracker::OnCharHook, this);
        m_hookWindow->Unbind(wxEVT_ACTIVATE, &COfficeMenuTracker::OnActivate, this);
    }
    CloseLevelsAfter(-1);
    // The raw GTK pointer belongs to m_hookWindow and is only usable while that weak reference
    // still holds.
    if (suspendedModal != nullptr && m_hookWindow)
        gtk_window_set_modal(suspendedModal, TRUE);
    g_active = previous;
    return m_chosen;
}

// The update has to run before the window is constructed, because the constructor measures the
// entries as they are at that moment.
void COfficeMenuTracker::OpenLevel(CMSOfficeMenu& menu, const wxPoint& screenPoint) {
    if (m_update)
        m_update(menu);
    // The pop-ups hang from the owner's top-level, so an owner that goes takes nothing of the chain with it.
    auto* window = new COfficeMenuPopup(wxGetTopLevelParent(m_owner.get()), menu, *this);
    // Kept on the display that holds the point.
    const int display = wxDisplay::GetFromPoint(screenPoint);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    wxPoint at = screenPoint;
    const wxSize size = window->GetSize();
    // On a display spanning 0 to 1919, a pop-up 150 wide asked for at 1900 moves to 1769. The
    // outer max keeps the left edge in view when the pop-up is wider than the display.
    if (at.x + size.x > area.GetRight())
        at.x = std::max(area.x, area.GetRight() - size.x);
    if (at.y + size.y > area.GetBottom())
        at.y = std::max(area.y, area.GetBottom() - size.y);
    // The empty size makes the point itself the position, with no control to be placed beside.
    window->Position(at, wxSize(0, 0));
    window->Show();
    m_levels.push_back({&menu, window});
}

// Works from the deepest level upwards; -1 closes the whole chain. Each window is hidden first, so
// it leaves the screen whenever its object is really deleted.
void COfficeMenuTracker::CloseLevelsAfter(int level) {
    while (static_cast<int>(m_levels.size()) > level + 1) {
        if (COfficeMenuPopup* window = m_levels.back().window.get()) {
            window->Hide();
            window->Destroy();
        }
        m_levels.pop_back();
    }
}

// -1 stands for no selection, for a level that is not open and for a window that is gone.
int COfficeMenuTracker::GetSelection(int level) const {
    const COfficeMenuPopup* window = GetLevelWindow(level);
    return window != nullptr ? window->GetSelection() : -1;
}

COfficeMenuPopup* COfficeMenuTracker::GetLevelWindow(int level) const {
    return level >= 0 && level < GetLevelCount() ? m_levels[size_t(level)].window.get() : nullptr;
}

// Move, Choose and OnKey ask this, so separators and greyed entries are stepped over and cannot be
// chosen.
bool COfficeMenuTracker::IsSelectable(const CMSOfficeMenu& menu, int row) const {
    const CMSOfficeMenuItem* item = menu.GetItem(row);
    return item != nullptr && !item->IsSeparator() && !item->IsGrayed();
}

// Deeper levels belong to the row selected before, so they go first.
void COfficeMenuTracker::Select(int level, int row) {
    CloseLevelsAfter(level);
    if (COfficeMenuPopup* window = GetLevelWindow(level))
        window->SetSelection(row);
}

void COfficeMenuTracker::OpenSubMenu(int level) {
    // This reference points into m_levels, and the push_back in OpenLevel can move the elements.
    // It must not be used after that call; the position passed there is computed beforehand.
    const Level& l = m_levels[size_t(level)];
    if (!l.window)
        return;
    const int row = l.window->GetSelection();
    CMSOfficeMenu* sub = l.menu->GetSubMenu(row);
    if (sub == nullptr || sub->GetMenuItemCount() == 0)
        return;
    CloseLevelsAfter(level);
    const wxRect r = l.window->GetRowRect(row);
    OpenLevel(*sub, l.window->ClientToScreen(wxPoint(r.GetRight() + 1, r.y)));
}

void COfficeMenuTracker::Move(int step) {
    if (m_levels.empty())
        return;
    const int level = GetLevelCount() - 1;
    const CMSOfficeMenu& menu = *m_levels.back().menu;
    const int n = menu.GetMenuItemCount();
    int row = GetSelection(level);
    for (int k = 0; k < n; ++k) {
        // Wraps at both ends: with 4 rows, 3 and step 1 give 0, and 0 and step -1 give 3. At most
        // n rows are tried, so a menu without a selectable row keeps its selection.
        row = row < 0 ? (step > 0 ? 0 : n - 1) : (row + step + n) % n;
        if (IsSelectable(menu, row)) {
            Select(level, row);
            return;
        }
    }
}

void COfficeMenuTracker::Choose(int level, int row) {
    const CMSOfficeMenu& menu = *m_levels[size_t(level)].menu;
    if (!IsSelectable(menu, row))
        return;
    const CMSOfficeMenuItem* item = menu.GetItem(row);
    // OpenSubMenu makes the sub-menu the deepest level, so the Move that follows selects the first
    // usable entry there.
    if (item->m_subMenu != nullptr) {
        Select(level, row);
        OpenSubMenu(level);
        Move(1);
        return;
    }
    Close(item->m_command);
}

// Only records the result and ends the loop. Track takes the windows down afterwards, so a handler
// of a pop-up can call this while it is still running.
void COfficeMenuTracker::Close(UINT command) {
    m_chosen = command;
    m_open = false;
    if (m_loop != nullptr && m_loop->IsRunning())
        m_loop->Exit();
}

bool COfficeMenuTracker::OnKey(int keyCode) {
    if (!m_open || m_levels.empty() || !m_levels.back().window)
        return false;
    const int last = GetLevelCount() - 1;
    switch (keyCode) {
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        Move(1);
        return true;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        Move(-1);
        return true;
    // Right opens the selected entry's sub-menu; without a usable one the key goes to m_sideKey
    // from whatever level is deepest. Left is passed there only from the first level, since deeper
    // down it closes one level.
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: {
        const int row = GetSelection(last);
        if (m_levels.back().menu->GetSubMenu(row) != nullptr && IsSelectable(*m_levels.back().menu, row)) {
            Choose(last, row);
            return true;
        }
        return m_sideKey && m_sideKey(WXK_RIGHT);
    }
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        if (last > 0) {
            CloseLevelsAfter(last - 1);
            return true;
        }
        return m_sideKey && m_sideKey(WXK_LEFT);
    case WXK_ESCAPE:
        if (last > 0)
            CloseLevelsAfter(last - 1);
        else
            Close(0);
        return true;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_SPACE:
        Choose(last, GetSelection(last));
        return true;
    case WXK_F10:
    case WXK_ALT:
        Close(0);
        return true;
    default:
        return true; // the menu has the keyboard while it is open
    }
}

void COfficeMenuTracker::OnMouse(const wxPoint& screenPoint, wxEventType type) {
    if (!m_open)
        return;
    // The deepest level is asked first, because a pop-up moved to fit the display can cover its
    // parent.
    for (int level = GetLevelCount() - 1; level >= 0; --level) {
        COfficeMenuPopup* window = m_levels[size_t(level)].window.get();
        if (window == nullptr || !window->GetScreenRect().Contains(screenPoint))
            continue;
        const int row = window->HitTest(window->ScreenToClient(screenPoint));
        if (row < 0)
            return;
        const CMSOfficeMenuItem* item = m_levels[size_t(level)].menu->GetItem(row);
        if (type == wxEVT_MOTION) {
            if (window->GetSelection() != row || level + 1 < GetLevelCount()) {
                // Moving within a row whose sub-menu is open must change nothing; Select would
                // close that sub-menu on each motion event.
                if (window->GetSelection() == row && item->m_subMenu != nullptr)
                    return;
                // A separator clears the selection. A greyed entry can be highlighted, but its
                // sub-menu stays closed.
                Select(level, item->IsSeparator() ? -1 : row);
                if (item->m_subMenu != nullptr && !item->IsGrayed())
                    OpenSubMenu(level);
            }
        } else if (type == wxEVT_LEFT_UP || type == wxEVT_RIGHT_UP) {
            Choose(level, row);
        }
        return;
    }
    // Outside the chain only a press closes the menu; motion and releases are ignored.
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN)
        Close(0);
}

void COfficeMenuTracker::OnCharHook(wxKeyEvent& event) {
    if (!OnKey(event.GetKeyCode()))
        event.Skip();
}

void COfficeMenuTracker::OnActivate(wxActivateEvent& event) {
    event.Skip();
    if (!event.GetActive())
        Close(0);
}

// Sees the program's events before their handlers do. Presses on a window of the chain continue to
// OnMouse; other presses close the menu, and Event_Processed keeps them from the window
// underneath.
int COfficeMenuTracker::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (!m_open || (type != wxEVT_LEFT_DOWN && type != wxEVT_RIGHT_DOWN && type != wxEVT_MIDDLE_DOWN))
        return Event_Skip;
    for (const Level& level : m_levels)
        if (event.GetEventObject() == level.window.get())
            return Event_Skip;
    Close(0);
    return Event_Processed;
}
