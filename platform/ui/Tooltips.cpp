#include "platform/ui/Tooltips.h"

#include <wx/modalhook.h>
#include <wx/tooltip.h>
#include <wx/app.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <map>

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

class CTooltipHider : public wxModalDialogHook {
protected:
    int Enter(wxDialog*) override {
        HideShownTooltips();
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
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
