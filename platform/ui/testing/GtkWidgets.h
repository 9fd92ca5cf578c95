#pragma once
// Finds a GTK widget inside a window wx made, where wx hands out no window of its own (a chooser's list, a tool
// bar's arrow).

#include <gtk/gtk.h>

#include <functional>

namespace platform::uitest {

// The first widget from `root` down (itself included), depth first, that `wanted` takes; `skip` and what it holds
// are left out.
GtkWidget* FindGtkWidget(GtkWidget* root, const std::function<bool(GtkWidget*)>& wanted, GtkWidget* skip = nullptr);

} // namespace platform::uitest
