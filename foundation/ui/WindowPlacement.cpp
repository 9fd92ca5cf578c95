#include "foundation/ui/WindowPlacement.h"

#include "foundation/MainFrameInterfaces.h"
#include "foundation/Placement.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScreenPlace.h"
#include "platform/ui/WxCast.h"
#include "platform/ui/WxWindowHandle.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/toplevel.h>
#include <wx/dialog.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/combo.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <gtk/gtk.h>

namespace {

CRect ToCRect(const wxRect& r) {
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

CRect ScreenClientRect(wxWindow* window) {
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    return CRect(origin.x, origin.y, origin.x + size.x, origin.y + size.y);
}

CRect WorkAreaOf(wxWindow* window) {
    const int index = wxDisplay::GetFromWindow(window);
    return ToCRect(wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea());
}

// The window at the top of the owner chain: the main window of a program's windows.
wxWindow* RootOwner(wxWindow* window) {
    while (window->GetParent() != nullptr)
        window = window->GetParent();
    return window;
}

bool IsOwnerOf(wxWindow* candidate, wxWindow* window) {
    for (wxWindow* w = window->GetParent(); w != nullptr; w = w->GetParent())
        if (w == candidate)
            return true;
    return false;
}

// The other tool windows of the reference's main window now on the screen: a window placed beside keeps clear of
// them. The windows that own it (a dialog it was opened from) and modal ones, which go first, do not count.
std::vector<CRect> OtherToolWindows(wxWindow* window, wxWindow* reference, std::vector<wxWindow*>& windows) {
    wxWindow* const main = RootOwner(reference);
    std::vector<CRect> rects;
    windows.clear();
    for (wxWindow* other : wxTopLevelWindows) {
        if (other == window || other == main || !other->IsShown() || other->IsBeingDeleted() ||
            RootOwner(other) != main || IsOwnerOf(other, window))
            continue;
        if (auto* dialog = wxDynamicCast(other, wxDialog); dialog != nullptr && dialog->IsModal())
            continue;
        // A pixel round it, for the window manager's frame that the toolkit may not count yet.
        CRect rect = ToCRect(other->GetScreenRect());
        rect.InflateRect(1, 1);
        rects.push_back(rect);
        windows.push_back(other);
    }
    return rects;
}

// The highest a window placed beside the reference may reach: below the title bar of the reference's main window,
// and below the menus and tool bar that stand in the main window's client area above a pane of it.
int TopClearOfMenus(wxWindow* window, wxWindow* reference, int top) {
    wxWindow* const main = wxGetTopLevelParent(reference);
    if (main == nullptr || main == window)
        return top;
    top = std::max(top, main->GetParent() == nullptr ? platform::BelowBarsOf(main) : ScreenClientRect(main).top);
    if (reference != main && main->GetParent() == nullptr)
        top = std::max(top, reference->GetScreenRect().y);
    return top;
}

// The windows that keep off the design (KeepOffTheDesign), while they live, with where they were last placed.
std::map<const wxWindow*, wxPoint>& KeptOffTheDesign() {
    static std::map<const wxWindow*, wxPoint> windows;
    return windows;
}

// The design the user works on, as the design view of the reference's main window shows it on the screen: a window
// placed beside the pane keeps off it where the screen has room. None without a design view or a picture.
std::vector<CRect> DesignOnScreen(wxWindow* reference) {
    IMainFrame* frame = GetMainFrameInterface();
    IPatternImage* images = GetPatternImageInterface();
    wxWindow* view = frame != nullptr ? platform::ToWxWindow(frame->GetDesignView()) : nullptr;
    if (view == nullptr || images == nullptr || !view->IsShownOnScreen() || RootOwner(view) != RootOwner(reference) ||
        !images->HasPatternImage() || images->GetPatternImage() == nullptr)
        return {};
    CRect drawn = images->GetPatternImage()->GetDrawRect();
    const CRect client = ScreenClientRect(view);
    drawn.OffsetRect(client.left, client.top);
    CRect shown;
    if (!shown.IntersectRect(drawn, client))
        return {};
    return {shown};
}

// The design view, watched from the first window kept off its design, with the size it last drew its picture at.
// Before it has drawn at its size, the design's place on the screen is not known yet.
struct WatchedView {
    wxWeakRef<wxWindow> view;
    wxSize drawnAt = wxDefaultSize;
};

WatchedView& Watched() {
    static WatchedView watched;
    return watched;
}

void ShowWaitingKeptOff();

void WatchDrawing(wxWindow* view, const CRect& drawRect) {
    WatchedView& watched = Watched();
    if (watched.view.get() == view)
        return;
    watched.view = view;
    watched.drawnAt = drawRect.IsRectEmpty() ? wxDefaultSize : view->GetClientSize();
    view->Bind(wxEVT_PAINT, [view](wxPaintEvent& event) {
        event.Skip();
        if (Watched().view.get() != view)
            return;
        Watched().drawnAt = view->GetClientSize();
        // The windows that waited for the design come up once the view has drawn it.
        view->CallAfter([] { ShowWaitingKeptOff(); });
    });
}

// Whether the design the reference's main window shows stands where it will stay: a design view with a picture has
// drawn it at the size it has now.
bool DesignSettled(wxWindow* reference) {
    IMainFrame* frame = GetMainFrameInterface();
    IPatternImage* images = GetPatternImageInterface();
    wxWindow* view = frame != nullptr ? platform::ToWxWindow(frame->GetDesignView()) : nullptr;
    if (view == nullptr || images == nullptr || RootOwner(view) != RootOwner(reference) ||
        !images->HasPatternImage() || images->GetPatternImage() == nullptr)
        return true;
    WatchDrawing(view, images->GetPatternImage()->GetDrawRect());
    return Watched().drawnAt == view->GetClientSize();
}

// Whether the window shows rows the user scrolls (a list, or the rows of a list control).
bool ShowsScrolledRows(wxWindow* window) {
    for (wxWindow* w = window; w != nullptr && !w->IsTopLevel(); w = w->GetParent())
        if (wxDynamicCast(w, wxListCtrl) != nullptr || wxDynamicCast(w, wxListBox) != nullptr)
            return true;
    // A list of the program's own painting holds its items as a list box does; a drop-down does too, but its one
    // line does not scroll.
    return dynamic_cast<wxItemContainer*>(window) != nullptr && wxDynamicCast(window, wxChoice) == nullptr &&
           wxDynamicCast(window, wxComboBox) == nullptr && wxDynamicCast(window, wxComboCtrl) == nullptr;
}

// The controls of the control pane the user works with beside the design as the screen shows them: its tools,
// buttons and boxes with the status bar that describes the bead under the pointer in `controls`, its lists in
// `rows`. A frame drawn round others (a group box) is not one of them: only what it holds.
void PaneControlsOnScreen(wxWindow* reference, std::vector<CRect>& controls, std::vector<CRect>& rows) {
    controls.clear();
    rows.clear();
    IMainFrame* frame = GetMainFrameInterface();
    wxWindow* pane = frame != nullptr ? platform::ToWxWindow(frame->GetControlPane()) : nullptr;
    if (pane == nullptr || !pane->IsShownOnScreen() || RootOwner(pane) != RootOwner(reference))
        return;
    if (auto* main = wxDynamicCast(wxGetTopLevelParent(pane), wxFrame))
        if (wxStatusBar* bar = main->GetStatusBar(); bar != nullptr && bar->IsShownOnScreen())
            controls.push_back(ToCRect(bar->GetScreenRect()));
    std::vector<wxWindow*> parents{pane};
    while (!parents.empty()) {
        wxWindow* parent = parents.back();
        parents.pop_back();
        std::vector<wxWindow*> shown;
        for (wxWindow* child : parent->GetChildren())
            if (!child->IsTopLevel() && child->IsShown())
                shown.push_back(child);
        for (wxWindow* child : shown) {
            if (!child->GetChildren().empty()) {
                parents.push_back(child);
                continue;
            }
            const wxRect r = child->GetScreenRect();
            if (r.IsEmpty() || std::any_of(shown.begin(), shown.end(), [&](wxWindow* other) {
                    return other != child && r.Contains(other->GetScreenRect());
                }))
                continue;
            (ShowsScrolledRows(child) ? rows : controls).push_back(ToCRect(r));
        }
    }
}

void VetoClose(wxCloseEvent& event) {
    if (event.CanVeto())
        event.Veto();
    else
        event.Skip();
}

} // namespace

namespace {

// Where the design stood when a window kept off it was last placed: such windows move only once it moves from there.
CRect& DesignSeen() {
    static CRect seen;
    return seen;
}

// The placing itself, without taking it as the window's rule.
void PlaceBeside(wxWindow* window, wxWindow* reference, bool keepLeft, int divisor) {
    const wxSize size = window->GetSize();
    CRect area = WorkAreaOf(reference);
    CRect rect = ComputeWindowBesideRect(CSize(size.x, size.y), ScreenClientRect(reference),
                                         ToCRect(reference->GetScreenRect()), keepLeft, divisor, area);
    if (window->IsTopLevel()) {
        // Not over the title bar and menu of the reference's main window, whose buttons the user needs, nor over
        // another tool window standing beside it.
        // A window too tall to stand below the tool bar keeps at least below the title bar.
        const int clear = TopClearOfMenus(window, reference, area.top);
        if (rect.Height() <= area.bottom - clear)
            area.top = clear;
        else if (wxWindow* top = wxGetTopLevelParent(reference); top != nullptr && top != window)
            area.top = std::max(area.top, ScreenClientRect(top).top);
        // With no room clear of the others, they make room where the screen has it for all of them; a window
        // kept off the design keeps off it too where there is room, and then off the pane's controls.
        std::vector<wxWindow*> others;
        const std::vector<CRect> rects = OtherToolWindows(window, reference, others);
        std::vector<CRect> moved;
        const bool keptOff = KeptOffTheDesign().count(window) != 0;
        std::vector<CRect> controls, rows;
        if (keptOff) {
            PaneControlsOnScreen(reference, controls, rows);
            // Off the design among the windows of its main window, not away from that window.
            CRect inMain;
            if (wxWindow* top = wxGetTopLevelParent(reference); top != nullptr && top != window &&
                inMain.IntersectRect(area, ScreenClientRect(top)) && inMain.Width() >= rect.Width() &&
                inMain.Height() >= rect.Height())
                area = inMain;
        }
        const std::vector<CRect> design = keptOff ? DesignOnScreen(reference) : std::vector<CRect>{};
        if (keptOff)
            DesignSeen() = design.empty() ? CRect() : design.front();
        rect = ArrangeClearOf(rect, rects, area, moved, design, controls, rows);
        for (size_t i = 0; i < moved.size(); ++i)
            if (moved[i] != rects[i])
                others[i]->Move(moved[i].left + 1, moved[i].top + 1);
    }
    wxPoint position(rect.left, rect.top);
    if (!window->IsTopLevel() && window->GetParent() != nullptr)
        position = window->GetParent()->ScreenToClient(position);
    window->SetSize(position.x, position.y, rect.Width(), rect.Height());
    window->Refresh();
    if (const auto kept = KeptOffTheDesign().find(window); kept != KeptOffTheDesign().end())
        kept->second = window->GetPosition();
}

// How far from its place a window kept off the design may stand and still count as left there: the window
// manager's frame may shift it a little. Farther, the user moved it.
constexpr int kPlaceSlack = 12;

// When the design moves on the screen (drawn anew at another zoom, the view laid out anew), the windows kept off it
// that still stand where they were placed take their place again. The view draws its picture in its own time: the
// design's place is looked at twice a second while such a window is open.
void FollowTheDesign() {
    // Kept to the program's end: a timer must not go after the toolkit it runs on.
    static wxTimer& timer = *new wxTimer;
    static bool bound = false;
    if (!bound) {
        bound = true;
        timer.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            IMainFrame* frame = GetMainFrameInterface();
            wxWindow* view = frame != nullptr ? platform::ToWxWindow(frame->GetDesignView()) : nullptr;
            if (KeptOffTheDesign().empty() || view == nullptr) {
                timer.Stop();
                return;
            }
            const std::vector<CRect> design = DesignOnScreen(view);
            const CRect now = design.empty() ? CRect() : design.front();
            if (now == DesignSeen())
                return;
            DesignSeen() = now;
            for (const auto& [kept, placed] : KeptOffTheDesign()) {
                auto* dialog = dynamic_cast<CDialog*>(const_cast<wxWindow*>(kept));
                if (dialog == nullptr || dialog->HasOwnPlace() || !dialog->IsShown())
                    continue;
                const wxPoint at = dialog->GetPosition();
                if (std::abs(at.x - placed.x) <= kPlaceSlack && std::abs(at.y - placed.y) <= kPlaceSlack)
                    dialog->Place();
            }
        });
    }
    if (!timer.IsRunning())
        timer.Start(500);
}

} // namespace

namespace {

// The tool windows whose first showing waits for the design to be drawn.
std::vector<wxWeakRef<wxWindow>>& WaitingForTheDesign() {
    static std::vector<wxWeakRef<wxWindow>> waiting;
    return waiting;
}

void ShowWaitingKeptOff() {
    // Showing one may open or close others.
    std::vector<wxWeakRef<wxWindow>> waiting;
    waiting.swap(WaitingForTheDesign());
    // A waiting window's showing places it again, and shows it only once that succeeds; the others are shown
    // already.
    for (const wxWeakRef<wxWindow>& window : waiting)
        if (window && !window->IsBeingDeleted() && !window->IsShown())
            window->Show();
}

} // namespace

bool IsLaidOut(wxWindow* reference) {
    if (const wxSize size = reference->GetClientSize(); size.x <= 0 || size.y <= 0)
        return false;
    wxWindow* main = wxGetTopLevelParent(reference);
    GdkWindow* shown = main != nullptr && main->GetHandle() != nullptr ? gtk_widget_get_window(main->GetHandle()) : nullptr;
    if (shown == nullptr || !gdk_window_is_visible(shown))
        return true;
    // GTK has laid the window out at the size the window manager gave it.
    return gtk_widget_get_allocated_width(main->GetHandle()) == gdk_window_get_width(shown) &&
           gtk_widget_get_allocated_height(main->GetHandle()) == gdk_window_get_height(shown);
}

void PositionWindowBeside(wxWindow* window, wxWindow* reference, bool keepLeft, int divisor,
                          const std::function<void()>& fit) {
    // A dialog keeps the rule: placed so again once its frame's whole size is known, and whenever its main window
    // is laid out anew.
    if (auto* dialog = dynamic_cast<CDialog*>(window)) {
        dialog->SetPlacement(
            [dialog, weak = wxWeakRef<wxWindow>(reference), keepLeft, divisor, fit] {
                if (!weak)
                    return true;
                if (!IsLaidOut(weak.get()))
                    return false;
                // A tool window kept off the design comes up once the design stands where it stays.
                if (dialog->IsModeless() && !dialog->IsShown() && KeptOffTheDesign().count(dialog) != 0 &&
                    !DesignSettled(weak.get())) {
                    auto& waiting = WaitingForTheDesign();
                    if (std::find(waiting.begin(), waiting.end(), dialog) == waiting.end())
                        waiting.emplace_back(dialog);
                    return false;
                }
                if (fit)
                    fit();
                PlaceBeside(dialog, weak.get(), keepLeft, divisor);
                return true;
            },
            wxGetTopLevelParent(reference));
        dialog->Place();
        return;
    }
    if (fit)
        fit();
    PlaceBeside(window, reference, keepLeft, divisor);
}

void KeepOffTheDesign(wxWindow* window) {
    if (window == nullptr || !KeptOffTheDesign().emplace(window, wxDefaultPosition).second)
        return;
    FollowTheDesign();
    window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == window)
            KeptOffTheDesign().erase(window);
        event.Skip();
    });
}

void PositionWindowBesidePane(wxWindow* window, bool keepLeft, int divisor) {
    IMainFrame* frame = GetMainFrameInterface();
    wxWindow* reference = frame != nullptr ? platform::ToWxWindow(frame->GetControlPane()) : nullptr;
    if (reference == nullptr)
        reference = window->GetParent();
    if (reference != nullptr)
        PositionWindowBeside(window, reference, keepLeft, divisor);
}

int GetRoomBelowMenus(wxWindow* reference) {
    const CRect area = WorkAreaOf(reference);
    return area.bottom - TopClearOfMenus(nullptr, reference, area.top);
}

void GetCtrlRectInDialog(wxWindow* dialog, wxWindow* control, CRect& rect) {
    const CRect controlClient = ScreenClientRect(control);
    const wxPoint dialogOrigin = dialog->ClientToScreen(wxPoint(0, 0));
    rect = controlClient;
    rect.OffsetRect(-dialogOrigin.x, -dialogOrigin.y);
}

bool SetFileDialogIcon(wxWindow* dialog, const wxIcon& icon) {
    wxWindow* parent = dialog->GetParent();
    if (parent == nullptr)
        return false;
    if (auto* top = platform::WxKindOf<wxTopLevelWindow>(wxGetTopLevelParent(parent)))
        top->SetIcon(icon);
    return true;
}

void EnableCloseCommand(wxWindow* window, bool enable) {
    if (auto* top = platform::WxKindOf<wxTopLevelWindow>(window))
        top->EnableCloseButton(enable);
    window->Unbind(wxEVT_CLOSE_WINDOW, VetoClose);
    if (!enable)
        window->Bind(wxEVT_CLOSE_WINDOW, VetoClose);
}

bool CreateRadioButtonsInCircle(wxWindow* dialog, wxWindow* frame, int count, int firstId,
                                std::vector<wxRadioButton*>& buttons, CRect* frameRect) {
    CRect frameInDialog;
    GetCtrlRectInDialog(dialog, frame, frameInDialog);
    if (frameRect != nullptr)
        *frameRect = frameInDialog;
    const std::vector<CRect> rects = ComputeRadioButtonsInCircle(frameInDialog, count);
    for (size_t i = 0; i < rects.size(); ++i) {
        const CRect& r = rects[i];
        auto* button = new wxRadioButton();
        // The ring is one group of its own.
        if (!button->Create(dialog, firstId + static_cast<int>(i), wxString(static_cast<char>('A' + i)),
                            wxPoint(r.left, r.top), wxSize(r.Width(), r.Height()), i == 0 ? wxRB_GROUP : 0)) {
            delete button;
            return false;
        }
        // GTK draws a radio button larger than the ring's cell: it keeps the cell's centre at its own size.
        const wxSize size = button->GetBestSize();
        button->SetSize(r.left + (r.Width() - size.x) / 2, r.top + (r.Height() - size.y) / 2, size.x, size.y);
        buttons.push_back(button);
    }
    return true;
}
