#include "platform/ui/Tooltips.h"

#include <wx/modalhook.h>

#include <gtk/gtk.h>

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
