#include "platform/ui/testing/ToolbarArrow.h"

#include "platform/ui/testing/GtkWidgets.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <wx/toolbar.h>

#include <gtk/gtk.h>

namespace platform::uitest {

std::optional<CPoint> ToolDropDownArrow(wxToolBar* toolbar, int id) {
    if (toolbar == nullptr)
        return std::nullopt;
    PumpEvents();
    GtkWidget* bar = FindGtkWidget(toolbar->GetHandle(), [](GtkWidget* w) { return GTK_IS_TOOLBAR(w); });
    const int position = toolbar->GetToolPos(id);
    if (bar == nullptr || position < 0 || position >= gtk_toolbar_get_n_items(GTK_TOOLBAR(bar)))
        return std::nullopt;
    // wxGTK gives a drop-down tool a box of its button and a toggle button with the arrow.
    GtkWidget* arrow = FindGtkWidget(GTK_WIDGET(gtk_toolbar_get_nth_item(GTK_TOOLBAR(bar), position)),
                                     [](GtkWidget* w) { return GTK_IS_TOGGLE_BUTTON(w); });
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
