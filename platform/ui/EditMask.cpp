/*
 * Reaches through wx to the native GtkEntry and flips its visibility flag; an edit without one,
 * because it is null, multi-line or has no widget, is left alone.
 */
#include "platform/ui/EditMask.h"

#include <gtk/gtk.h>
#include <wx/textctrl.h>

namespace platform {

namespace {

GtkEntry* EntryOf(const wxTextCtrl* edit) {
    if (edit == nullptr || edit->IsMultiLine())
        return nullptr;
    GtkWidget* widget = edit->GetHandle();
    return widget != nullptr && GTK_IS_ENTRY(widget) ? GTK_ENTRY(widget) : nullptr;
}

} // namespace

void SetEditPasswordMask(wxTextCtrl* edit, bool masked) {
    if (GtkEntry* entry = EntryOf(edit)) {
        gtk_entry_set_invisible_char(entry, '*');
        gtk_entry_set_visibility(entry, masked ? FALSE : TRUE);
    }
}

} // namespace platform
