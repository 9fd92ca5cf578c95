#pragma once
// The composition roots: one start-up per program, the only code that sees every folder. Each installs the
// program's real hooks into the set the process keeps until the program ends, then does the application's part
// of start-up (its resource library and first window), which the application class takes over once it exists.

#include "platform/Hook.h"
#include "platform/WinTypes.h"

#include <vector>

bool StartStitchora(platform::HookSet& hooks);
bool StartTintarium(platform::HookSet& hooks);
bool StartStitchoraSetup(platform::HookSet& hooks);
bool StartUnInstall(platform::HookSet& hooks);

// What the windows of every program stand on: the wx message box, the system clipboard, the display's metrics,
// wx's file and folder choosers; and the layout trace when STITCHORA_TRACE asks for it.
platform::HookSet InstallWindowHooks();

// A start-up run by other code than main(), as the journeys through the programs run them: the command line
// after the program's name, the resource library (empty: the program folder's), the screen to place the window
// on (empty: the display's), and whether the system's message box, clipboard and file choosers go in (a caller
// answering them itself leaves them out).
struct ProgramStartOptions {
    std::vector<CString> arguments;
    CString resourceLibrary;
    CSize screen{0, 0};
    bool systemWindowHooks = true;
};
bool StartStitchoraWith(platform::HookSet& hooks, const ProgramStartOptions& start);
bool StartTintariumWith(platform::HookSet& hooks, const ProgramStartOptions& start);
bool StartStitchoraSetupWith(platform::HookSet& hooks, const ProgramStartOptions& start);
bool StartUnInstallWith(platform::HookSet& hooks, const ProgramStartOptions& start);
// What main() starts with: the process's command line.
ProgramStartOptions CommandLineStart();
