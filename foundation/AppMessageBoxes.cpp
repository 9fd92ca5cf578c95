/*
 * Shows messages under the application title; the lookup by string id ends in the ready-made text
 * version, so owner, title and modality are decided in one place.
 */
#include "foundation/AppMessageBoxes.h"

#include "foundation/StringResources.h"
#include "platform/MessageBox.h"
#include "resources/ids/Shared.h"

namespace {
wxWindow* g_owner = nullptr;
} // namespace

int MessageBoxText(const CString& text, UINT flags) {
    return MessageBox(g_owner, text, LoadResString(IDS_APP_TITLE), flags | MB_SYSTEMMODAL);
}

int MessageBoxById(UINT id, UINT flags, int /*helpContext*/) {
    return MessageBoxText(LoadResString(id), flags);
}

void SetMessageBoxOwner(wxWindow* owner) {
    g_owner = owner;
}
