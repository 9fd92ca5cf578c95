#include "platform/ui/Tooltips.h"

#include <wx/modalhook.h>
#include <wx/tooltip.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <map>
#include <vector>

namespace platform {
namespace {

void HideShownTooltips() {
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w != nullptr; w = w->next) {
        GtkWidget* window = GTK_WIDGET(w->data);
        if (gtk_widget_get_mapped(window) &&
            gtk_window_get_type_hint(GTK_WINDOW(window)) == GDK_WINDOW_TYPE_HINT_TOOLTIP)
            gtk_widget_hide(window);
    }
    g_list_free(windows);
}

// The tips of the windows a modal window stands over, switched off while it is up: a tip GTK had due when the
// modal opened (the pointer came to rest on a control just before) would come up over it, and so would one for
// the pointer nudged on a control it leaves in view. Each modal keeps the controls it silenced, to give them
// their tips back as it ends.
std::vector<std::vector<GtkWidget*>>& SilencedByModal() {
    static std::vector<std::vector<GtkWidget*>> silenced;
    return silenced;
}

std::vector<wxDialog*>& OpenModals() {
    static std::vector<wxDialog*> modals;
    return modals;
}

void SilenceTips(GtkWidget* widget, std::vector<GtkWidget*>& silenced) {
    if (gtk_widget_get_has_tooltip(widget)) {
        gtk_widget_set_has_tooltip(widget, FALSE);
        silenced.push_back(GTK_WIDGET(g_object_ref(widget)));
    }
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer list) { SilenceTips(child, *static_cast<std::vector<GtkWidget*>*>(list)); },
            &silenced);
}

bool OwnedBy(wxWindow* window, wxWindow* owner) {
    for (wxWindow* w = window; w != nullptr; w = w->GetParent())
        if (w == owner)
            return true;
    return false;
}

// Whether the window stands behind an open modal window: not the innermost modal nor one of its own.
bool BehindModal(wxWindow* window) {
    return !OpenModals().empty() && window != nullptr && !OwnedBy(window, OpenModals().back());
}

class CTooltipHider : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        std::vector<GtkWidget*> silenced;
        for (wxWindow* window : wxTopLevelWindows)
            if (window != dialog && !OwnedBy(window, dialog) && window->GetHandle() != nullptr)
                SilenceTips(window->GetHandle(), silenced);
        SilencedByModal().push_back(std::move(silenced));
        OpenModals().push_back(dialog);
        HideShownTooltips();
        // GTK asks the control under the pointer again: with its tip off, a tip it had due does not come.
        if (GdkDisplay* display = gdk_display_get_default())
            gtk_tooltip_trigger_tooltip_query(display);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {
        if (OpenModals().empty())
            return;
        OpenModals().pop_back();
        for (GtkWidget* widget : SilencedByModal().back()) {
            gtk_widget_set_has_tooltip(widget, TRUE);
            g_object_unref(widget);
        }
        SilencedByModal().pop_back();
    }
};

} // namespace

// Gives a control its tip back once the pointer is off it. The pointer is asked, since the toolkit reports a leave
// when a grab ends (the button's own, a window coming up) with the pointer still on the control.
class CTipRestorer : public wxTimer {
public:
    CTipRestorer(wxWindow* control, wxString tip) : m_control(control), m_tip(std::move(tip)) { Start(150); }

    static std::map<wxWindow*, CTipRestorer*>& Pending() {
        static std::map<wxWindow*, CTipRestorer*> pending;
        return pending;
    }

    void Notify() override {
        if (m_control && m_control->GetScreenRect().Contains(wxGetMousePosition()))
            return;
        // Its window stands behind a modal one: the tip comes back once that has gone.
        if (m_control && BehindModal(wxGetTopLevelParent(m_control)))
            return;
        if (m_control)
            m_control->SetToolTip(m_tip);
        Stop();
        Pending().erase(m_key);
        wxTheApp->CallAfter([this] { delete this; });
    }

private:
    wxWeakRef<wxWindow> m_control;
    wxWindow* const m_key = m_control.get();
    wxString m_tip;
};

void HideTooltipUntilLeft(wxWindow* control) {
    HideShownTooltips();
    if (control == nullptr || control->GetToolTip() == nullptr)
        return;
    const wxString tip = control->GetToolTipText();
    control->UnsetToolTip();
    // GTK asks the widget under the pointer again: without a tip now, it takes its window down.
    if (GdkDisplay* display = gdk_display_get_default())
        gtk_tooltip_trigger_tooltip_query(display);
    if (CTipRestorer::Pending().count(control) == 0)
        CTipRestorer::Pending()[control] = new CTipRestorer(control, tip);
}

void HideTooltipsWhenModal() {
    // Registered for the process's life: wx keeps the hooks in a list of its own and never frees them.
    static CTooltipHider* const hider = [] {
        auto* h = new CTooltipHider;
        h->Register();
        return h;
    }();
    (void)hider;
}

} // namespace platform
