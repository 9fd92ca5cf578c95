#include "platform/ui/StillStyle.h"

#include <gtk/gtk.h>
#include <vector>
#include <wx/checkbox.h>
#include <wx/window.h>

namespace platform {

namespace {

GtkStyleProvider* NoTransitions() {
    static GtkCssProvider* const provider = [] {
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(css, "* { transition: none; }", -1, nullptr);
        return css;
    }();
    return GTK_STYLE_PROVIDER(provider);
}

// The widget and every widget inside it, its own parts (a combo box's button, cell view and arrow) included.
void CollectWidgets(GtkWidget* widget, std::vector<GtkWidget*>& widgets) {
    widgets.push_back(widget);
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer list) { CollectWidgets(child, *static_cast<std::vector<GtkWidget*>*>(list)); },
            &widgets);
}

// A transition starts when a widget's style is worked out anew while the frame clock runs. The styles are worked out
// here, after `change`, under a provider that allows none (the widget's colour for its own node, its sizes for the
// nodes of its parts), and the provider is taken off again: the styles worked out after that differ from these only
// in their transitions, which start nothing.
template <class Change> void RestyleStill(const std::vector<GtkWidget*>& widgets, Change change) {
    for (GtkWidget* w : widgets)
        gtk_style_context_add_provider(gtk_widget_get_style_context(w), NoTransitions(),
                                       GTK_STYLE_PROVIDER_PRIORITY_USER + 1);
    change();
    for (GtkWidget* w : widgets) {
        GtkStyleContext* style = gtk_widget_get_style_context(w);
        GdkRGBA color;
        gtk_style_context_get_color(style, gtk_style_context_get_state(style), &color);
        int size = 0;
        gtk_widget_get_preferred_width(w, &size, nullptr);
        gtk_widget_get_preferred_height(w, &size, nullptr);
    }
    for (GtkWidget* w : widgets)
        gtk_style_context_remove_provider(gtk_widget_get_style_context(w), NoTransitions());
}

// After GTK's own map, which realised the window if it was not yet and so made its scroll bars overlay indicators.
void OnScrolledWindowMapped(GtkWidget* scrolled, gpointer) {
    std::vector<GtkWidget*> widgets;
    for (GtkWidget* bar : {gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(scrolled)),
                           gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(scrolled))})
        if (bar != nullptr)
            CollectWidgets(bar, widgets);
    RestyleStill(widgets, [] {});
}

// The widgets held without transitions until their first change of state after their first drawing; the held
// styles and those worked out then differ in that change as GTK would have them differ, and fade as it fades them.
struct HeldStill {
    std::vector<GtkWidget*> widgets;
};

// The box and its parts go together: the handlers of whichever comes first go with them.
void ForgetStill(GtkWidget* widget, gpointer held) {
    g_signal_handlers_disconnect_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, held);
    delete static_cast<HeldStill*>(held);
}

void ReleaseStill(GtkWidget* widget, GtkStateFlags, gpointer held) {
    for (GtkWidget* w : static_cast<HeldStill*>(held)->widgets)
        gtk_style_context_remove_provider(gtk_widget_get_style_context(w), NoTransitions());
    ForgetStill(widget, held);
}

gboolean OnFirstDrawn(GtkWidget* widget, cairo_t*, gpointer held) {
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(&OnFirstDrawn), held);
    g_signal_connect(widget, "state-flags-changed", G_CALLBACK(ReleaseStill), held);
    return FALSE;
}

} // namespace

void EnableStill(wxWindow& window, bool enable) {
    GtkWidget* const widget = window.GetHandle();
    if (widget == nullptr || window.IsThisEnabled() == enable) {
        window.Enable(enable);
        return;
    }
    std::vector<GtkWidget*> widgets;
    CollectWidgets(widget, widgets);
    RestyleStill(widgets, [&] { window.Enable(enable); });
}

void SetValueStill(wxCheckBox& box, bool ticked) {
    box.SetValue(ticked);
    GtkWidget* const widget = box.GetHandle();
    if (widget == nullptr || gtk_widget_get_mapped(widget))
        return;
    auto* held = new HeldStill;
    CollectWidgets(widget, held->widgets);
    for (GtkWidget* w : held->widgets)
        gtk_style_context_add_provider(gtk_widget_get_style_context(w), NoTransitions(),
                                       GTK_STYLE_PROVIDER_PRIORITY_USER + 1);
    g_signal_connect_after(widget, "draw", G_CALLBACK(OnFirstDrawn), held);
    g_signal_connect(widget, "destroy", G_CALLBACK(ForgetStill), held);
}

void ShowScrollBarsStill(wxWindow& window) {
    GtkWidget* const widget = window.GetHandle();
    if (widget != nullptr && GTK_IS_SCROLLED_WINDOW(widget))
        g_signal_connect_after(widget, "map", G_CALLBACK(OnScrolledWindowMapped), nullptr);
}

} // namespace platform
