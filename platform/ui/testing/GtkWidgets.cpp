/*
 * Walks the widget tree recursively, testing a widget before its children and stopping at the
 * first hit.
 */
#include "platform/ui/testing/GtkWidgets.h"

namespace platform::uitest {

GtkWidget* FindGtkWidget(GtkWidget* root, const std::function<bool(GtkWidget*)>& wanted, GtkWidget* skip) {
    if (root == nullptr || root == skip)
        return nullptr;
    if (wanted(root))
        return root;
    if (!GTK_IS_CONTAINER(root))
        return nullptr;
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(root));
    // A hit ends the loop rather than returning, so the list is freed either way.
    for (GList* c = children; c != nullptr && found == nullptr; c = c->next)
        found = FindGtkWidget(GTK_WIDGET(c->data), wanted, skip);
    g_list_free(children);
    return found;
}

} // namespace platform::uitest
