#include "platform/ui/testing/ToolbarArrow.h"

#include "platform/ui/testing/WindowDrivers.h"

#include <wx/toolbar.h>

#include <gtk/gtk.h>

namespace platform::uitest {

namespace {

// The first descendant of the type, depth first.
void FindDescendant(GtkWidget* widget, GType type, GtkWidget*& found) {
    if (found != nullptr)
        return;
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) {
        found = widget;
        return;
    }
    if (!GTK_IS_CONTAINER(widget))
        return;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child != nullptr && found == nullptr; child = child->next)
        FindDescendant(GTK_WIDGET(child->data), type, found);
    g_list_free(children);
}

} // namespace

std::optional<CPoint> ToolDropDownArrow(wxToolBar* toolbar, int id) {
    if (toolbar == nullptr)
        return std::nullopt;
    PumpEvents();
    GtkWidget* bar = nullptr;
    FindDescendant(toolbar->GetHandle(), GTK_TYPE_TOOLBAR, bar);
    const int position = toolbar->GetToolPos(id);
    if (bar == nullptr || position < 0 || position >= gtk_toolbar_get_n_items(GTK_TOOLBAR(bar)))
        return std::nullopt;
    // wxGTK gives a drop-down tool a box of its button and a toggle button with the arrow.
    GtkWidget* arrow = nullptr;
    FindDescendant(GTK_WIDGET(gtk_toolbar_get_nth_item(GTK_TOOLBAR(bar), position)), GTK_TYPE_TOGGLE_BUTTON, arrow);
    if (arrow == nullptr || !gtk_widget_get_mapped(arrow))
        return std::nullopt;
    // The allocation counts from the window the button draws in.
    GtkAllocation area;
    gtk_widget_get_allocation(arrow, &area);
    gint x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(arrow), &x, &y);
    return CPoint(x + area.x + area.width / 2, y + area.y + area.height / 2);
}

} // namespace platform::uitest
