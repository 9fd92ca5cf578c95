#pragma once
// Under a display the system colours are the toolkit's (the theme's), so owner-drawn controls match the
// native ones around them.

#include "platform/dc/System.h"

namespace platform {
// The toolkit's colours answer GetSysColor while the guard lives.
ScopedHook<ColorProvider> InstallDisplayColors();
} // namespace platform
