#pragma once
// The windows a person reaches deeper than a menu command and the "..." buttons of the window it opens: a
// tool-bar button's drop-down arrow, a click with Ctrl on a bead, a list's corner button, a button of a window
// opened from another window, a preference that changes which window a command opens, the end of the new-design
// wizard, a message from another program. Each is opened through the event a person's action sends and looked at
// by the layout check.

#include "journeys/layout/LayoutCheck.h"

class CMainFrame;
namespace tintarium {
class CMainFrame;
}

namespace layoutcheck {

// Stitchora started on the loom design `file`: the windows above, named after `design`. The main window is left on
// the star the wizard made last.
void WalkDeepStitchora(CLayoutCheck& check, CMainFrame* frame, const CString& file, const std::string& design);

// Tintarium's colour capture and the hot key chooser behind its button.
void WalkDeepTintarium(CLayoutCheck& check, tintarium::CMainFrame* frame);

} // namespace layoutcheck
