#pragma once
// The layout walks that first make the state a window needs, as its user makes it (a design saved with a password,
// a picture export into a folder no one may write into or larger than the warning size, a picture opened in the
// new-design wizard, the small dialogs preference), and then open the window the way the user does.

#include "journeys/layout/LayoutCheck.h"

#include <initializer_list>
#include <string>

class CMainFrame;

namespace journey {
class CJourneyHome;
}

// The hooks a started program has from its system, but for the message boxes the check answers.
platform::HookSet LayoutSystemHooks();
// Stitchora started on the design `file` as its user starts it: its main window, or null.
CMainFrame* StartStitchoraOn(platform::HookSet& hooks, const CString& file);
// Closes Stitchora's main window on its design left as it was; the program ends with its hooks.
void QuitStitchora(CMainFrame* frame, platform::HookSet& hooks);

namespace layoutwalk {

// What the person does in windows of the main walk before their buttons act: a small picture of the home opened on
// the wizard's original picture page, so that its crop button has a picture to crop.
void PrepareStateSteps(layoutcheck::CLayoutCheck& check, const journey::CJourneyHome& home);

// The windows Stitchora's commands open on the design `file` as the "small dialogs" preference makes them, named
// after `design`.
void WalkWithSmallDialogs(layoutcheck::CLayoutCheck& check, const CString& file, const std::string& design,
                          std::initializer_list<UINT> commands);

// The windows that need a state of their own, each opened in a run of Stitchora of its own.
void WalkStitchoraStates(layoutcheck::CLayoutCheck& check, const journey::CJourneyHome& home);

} // namespace layoutwalk
