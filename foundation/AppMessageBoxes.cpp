#include "foundation/AppMessageBoxes.h"

#include "foundation/StringResources.h"
#include "platform/MessageBox.h"

namespace {
wxWindow* g_owner = nullptr;
constexpr UINT kApplicationTitle = 0xE000;
} // namespace

int MessageBoxText(const CString& text, UINT flags) {
    return MessageBox(g_owner, text, LoadResString(kApplicationTitle), flags | MB_SYSTEMMODAL);
}

int MessageBoxById(UINT id, UINT flags, int /*helpContext*/) {
    return MessageBoxText(LoadResString(id), flags);
}

void SetMessageBoxOwner(wxWindow* owner) {
    g_owner = owner;
}
