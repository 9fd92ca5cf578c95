#include "platform/ui/SystemColors.h"

#include "platform/dc/System.h"

#include <wx/settings.h>

namespace platform {
namespace {
// wx numbers its system colours as the Windows colour indices.
COLORREF DisplayColor(int index) {
    if (index < 0 || index > COLOR_MENUBAR || index == 25)
        return CLR_INVALID;
    const wxColour c = wxSystemSettings::GetColour(static_cast<wxSystemColour>(index));
    return c.IsOk() ? RGB(c.Red(), c.Green(), c.Blue()) : CLR_INVALID;
}
} // namespace

ScopedHook<ColorProvider> InstallDisplayColors() {
    return InstallSysColorProvider(&DisplayColor);
}
} // namespace platform
