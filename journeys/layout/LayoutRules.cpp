#include "journeys/layout/LayoutRules.h"

#include "platform/ui/testing/WindowDrivers.h"

#include <wx/bmpcbox.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/control.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/window.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>

namespace layoutcheck {

std::string ControlName(wxWindow* w);

namespace {

std::string RectOf(const wxRect& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + " at (" + std::to_string(r.x) + "," +
           std::to_string(r.y) + ")";
}

// A control the check takes whole (a composite control's parts are its own); group boxes and books hold controls.
bool IsWholeControl(wxWindow* w) {
    return dynamic_cast<wxControl*>(w) != nullptr && dynamic_cast<wxStaticBox*>(w) == nullptr &&
           dynamic_cast<wxBookCtrlBase*>(w) == nullptr;
}

bool HasShownChildren(wxWindow* w) {
    for (wxWindow* child : w->GetChildren())
        if (!child->IsTopLevel() && child->IsShown())
            return true;
    return false;
}

// Where a window shows on the screen: its rectangle cut to every parent's client area up to its top-level window.
wxRect VisibleRect(wxWindow* w) {
    wxRect r = w->GetScreenRect();
    for (wxWindow* p = w->GetParent(); p != nullptr && !r.IsEmpty(); p = p->GetParent()) {
        r.Intersect(wxRect(p->ClientToScreen(wxPoint(0, 0)), p->GetClientSize()));
        if (p->IsTopLevel())
            break;
    }
    return r;
}

// Shown, and in a book on the page shown (GTK maps the book's other pages off the screen).
bool IsVisible(wxWindow* w) {
    for (wxWindow* p = w; p != nullptr; p = p->GetParent()) {
        if (!p->IsShown())
            return false;
        if (p->IsTopLevel())
            return true;
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(p->GetParent()); book != nullptr && book->GetCurrentPage() != p)
            return false;
    }
    return true;
}

struct Unit {
    wxWindow* window;
    wxRect shown;
};

// The controls a person sees, each taken whole: GTK's controls, and our painted windows that hold no others.
void CollectUnits(wxWindow* parent, std::vector<Unit>& units, std::vector<wxWindow*>& groups) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !IsVisible(child))
            continue;
        if (dynamic_cast<wxStaticBox*>(child) != nullptr)
            groups.push_back(child);
        if (IsWholeControl(child) || (dynamic_cast<wxControl*>(child) == nullptr && !HasShownChildren(child))) {
            const wxRect shown = VisibleRect(child);
            if (!shown.IsEmpty())
                units.push_back({child, shown});
            continue;
        }
        CollectUnits(child, units, groups);
    }
}

bool IsInside(wxWindow* w, wxWindow* ancestor) {
    for (wxWindow* p = w; p != nullptr; p = p->GetParent())
        if (p == ancestor)
            return true;
    return false;
}

// A painted window that is no control, behind controls it holds whole (a frame or a backdrop of our drawing).
bool IsBackdropOf(const Unit& back, const wxRect& front) {
    return dynamic_cast<wxControl*>(back.window) == nullptr && back.shown.Contains(front);
}

} // namespace

void CheckCoveredControls(wxWindow* top, std::vector<std::string>& findings) {
    std::vector<Unit> units;
    std::vector<wxWindow*> groups;
    CollectUnits(top, units, groups);
    for (size_t i = 0; i < units.size(); ++i) {
        for (size_t j = i + 1; j < units.size(); ++j) {
            const Unit& a = units[i];
            const Unit& b = units[j];
            // Siblings are told by the rule of a parent's children.
            if (a.window->GetParent() == b.window->GetParent())
                continue;
            if (IsBackdropOf(a, b.shown) || IsBackdropOf(b, a.shown))
                continue;
            const wxRect both = a.shown.Intersect(b.shown);
            if (both.width > 1 && both.height > 1)
                findings.push_back(ControlName(a.window) + " " + RectOf(a.shown) + " and " + ControlName(b.window) +
                                   " " + RectOf(b.shown) + " lie on each other (their parents differ)");
        }
    }
    for (wxWindow* group : groups) {
        const wxRect frame = group->GetScreenRect();
        for (const Unit& u : units) {
            if (IsInside(u.window, group) || u.window->GetParent() == group->GetParent())
                continue;
            if (IsBackdropOf(u, frame))
                continue;
            const wxRect both = frame.Intersect(u.shown);
            if (both.width > 1 && both.height > 1 && !frame.Contains(u.shown))
                findings.push_back(ControlName(u.window) + " " + RectOf(u.shown) + " is crossed by the frame of the group " +
                                   ControlName(group) + " " + RectOf(frame));
        }
    }
}

namespace {

// The pixels the person sees where the control lies: read from its top-level window on the X server. Empty when
// the window is not on the screen.
std::vector<uint32_t> ShownPixels(wxWindow* control) {
    wxWindow* top = wxGetTopLevelParent(control);
    GtkWidget* topWidget = top != nullptr ? top->GetHandle() : nullptr;
    GdkWindow* gdk = topWidget != nullptr ? gtk_widget_get_window(topWidget) : nullptr;
    if (gdk == nullptr || !GDK_IS_X11_WINDOW(gdk) || !gdk_window_is_viewable(gdk))
        return {};
    int originX = 0, originY = 0;
    gdk_window_get_origin(gdk, &originX, &originY);
    const wxRect r = control->GetScreenRect();
    const int width = std::min(r.width, gdk_window_get_width(gdk) - (r.x - originX));
    const int height = std::min(r.height, gdk_window_get_height(gdk) - (r.y - originY));
    if (width <= 0 || height <= 0 || r.x < originX || r.y < originY)
        return {};
    Display* display = GDK_WINDOW_XDISPLAY(gdk);
    XSync(display, False);
    // A window the server has not mapped yet answers with an error, not pixels.
    GdkDisplay* gdkDisplay = gdk_window_get_display(gdk);
    gdk_x11_display_error_trap_push(gdkDisplay);
    XImage* image = XGetImage(display, GDK_WINDOW_XID(gdk), r.x - originX, r.y - originY, unsigned(width),
                              unsigned(height), AllPlanes, ZPixmap);
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    if (image == nullptr)
        return {};
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)));
    XDestroyImage(image);
    return pixels;
}

// The control's pixels once GTK has drawn the state just given it: they changed from `before`, or a while passed.
std::vector<uint32_t> PixelsAfterChange(wxWindow* control, const std::vector<uint32_t>& before) {
    // The change is drawn by the frame the settled windows wait for; a window busy with a timer of its own may
    // take longer, and the deadline only ends a wait for a change that never shows.
    platform::uitest::PumpEvents();
    std::vector<uint32_t> now = ShownPixels(control);
    for (auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(5000);
         now == before && std::chrono::steady_clock::now() < until;) {
        wxGUIEventLoop loop;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
        timer.StartOnce(20);
        loop.Run();
        wxTheApp->ProcessPendingEvents();
        now = ShownPixels(control);
    }
    return now;
}

void CollectMarks(wxWindow* parent, std::vector<wxWindow*>& marks) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !IsVisible(child))
            continue;
        if (dynamic_cast<wxCheckBox*>(child) != nullptr || dynamic_cast<wxRadioButton*>(child) != nullptr)
            marks.push_back(child);
        else
            CollectMarks(child, marks);
    }
}

// The radio set with `radio` in its group, or null when none is.
wxRadioButton* SetRadioOfGroup(wxRadioButton* radio) {
    for (wxRadioButton* r = radio->GetFirstInGroup(); r != nullptr; r = r->GetNextInGroup())
        if (r->GetValue())
            return r;
    return nullptr;
}

} // namespace

void CheckMarksShow(wxWindow* top, std::vector<std::string>& findings) {
    std::vector<wxWindow*> marks;
    CollectMarks(top, marks);
    if (marks.empty())
        return;
    // A theme's fading in of a mark would show a picture between the two states.
    GtkSettings* settings = gtk_settings_get_default();
    gboolean animations = FALSE;
    g_object_get(settings, "gtk-enable-animations", &animations, nullptr);
    g_object_set(settings, "gtk-enable-animations", FALSE, nullptr);
    for (wxWindow* mark : marks) {
        const std::vector<uint32_t> was = ShownPixels(mark);
        if (was.empty())
            continue;
        std::vector<uint32_t> set, cleared;
        if (auto* box = dynamic_cast<wxCheckBox*>(mark)) {
            const wxCheckBoxState state = box->Get3StateValue();
            // The state it does not show now first, then the one it shows.
            box->SetValue(state != wxCHK_CHECKED);
            std::vector<uint32_t> other = PixelsAfterChange(mark, was);
            (state == wxCHK_CHECKED ? cleared : set) = std::move(other);
            box->Set3StateValue(state);
            (state == wxCHK_CHECKED ? set : cleared) = PixelsAfterChange(mark, state == wxCHK_CHECKED ? cleared : set);
        } else if (auto* radio = dynamic_cast<wxRadioButton*>(mark)) {
            // A radio is cleared by setting another of its group.
            wxRadioButton* setOne = SetRadioOfGroup(radio);
            wxRadioButton* other = nullptr;
            for (wxRadioButton* r = radio->GetFirstInGroup(); r != nullptr && other == nullptr; r = r->GetNextInGroup())
                if (r != radio)
                    other = r;
            if (other == nullptr)
                continue;
            if (setOne == radio) {
                other->SetValue(true);
                cleared = PixelsAfterChange(mark, was);
                radio->SetValue(true);
                set = PixelsAfterChange(mark, cleared);
            } else {
                radio->SetValue(true);
                set = PixelsAfterChange(mark, was);
                if (setOne != nullptr)
                    setOne->SetValue(true);
                cleared = PixelsAfterChange(mark, set);
            }
        }
        if (!set.empty() && set == cleared)
            findings.push_back(ControlName(mark) + " looks the same set and cleared: its mark does not show");
    }
    g_object_set(settings, "gtk-enable-animations", animations, nullptr);
}

void CheckPictureCombos(wxWindow* parent, std::vector<std::string>& findings) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        if (auto* combo = dynamic_cast<wxBitmapComboBox*>(child)) {
            for (unsigned i = 0; i < combo->GetCount(); ++i)
                if (!combo->GetItemBitmap(i).IsOk()) {
                    findings.push_back(ControlName(child) + " shows its item \"" + combo->GetString(i).utf8_string() +
                                       "\" without a picture");
                    break;
                }
            continue;
        }
        CheckPictureCombos(child, findings);
    }
}

namespace {

void CollectPlaces(wxWindow* parent, wxWindow* top, ControlPlaces& out) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !IsVisible(child))
            continue;
        out.places[child] = wxRect(top->ScreenToClient(child->GetScreenPosition()), child->GetSize());
        out.names[child] = ControlName(child);
        if (!IsWholeControl(child))
            CollectPlaces(child, top, out);
    }
}

} // namespace

ControlPlaces PlacesOf(wxWindow* top) {
    ControlPlaces out;
    out.window = top->GetSize();
    CollectPlaces(top, top, out);
    return out;
}

void CheckNoneMoved(const ControlPlaces& before, wxWindow* top, const std::string& after,
                    std::vector<std::string>& findings) {
    const ControlPlaces now = PlacesOf(top);
    // A window that changed its size, or shows other controls now, was laid out anew.
    if (now.window != before.window || now.places.size() != before.places.size())
        return;
    for (const auto& [window, place] : now.places)
        if (before.places.count(window) == 0)
            return;
    for (const auto& [window, place] : before.places) {
        const wxRect& was = place;
        const wxRect& is = now.places.at(window);
        if (was != is)
            findings.push_back(before.names.at(window) + " moves from " + RectOf(was) + " to " + RectOf(is) +
                               " after " + after + ", which does not lay the window out");
    }
}

} // namespace layoutcheck
