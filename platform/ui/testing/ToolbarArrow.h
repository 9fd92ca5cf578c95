#pragma once
// Where a person clicks to open a tool-bar button's drop-down menu: the arrow GTK draws at the button's right side.

#include "platform/WinTypes.h"

#include <optional>

class wxToolBar;

namespace platform::uitest {

// The middle of the arrow of the drop-down tool of wx id `id`, on the screen; none when the tool-bar has no such
// tool on the screen.
std::optional<CPoint> ToolDropDownArrow(wxToolBar* toolbar, int id);

} // namespace platform::uitest
