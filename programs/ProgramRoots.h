#pragma once
// The composition roots: one start-up per program, the only code that sees every folder. Each installs the
// program's real hooks into the set the process keeps until the program ends, then does the application's part
// of start-up (its resource library and first window), which the application class takes over once it exists.

#include "platform/Hook.h"
#include "platform/WinTypes.h"

bool StartStitchora(platform::HookSet& hooks);
bool StartTintarium(platform::HookSet& hooks);
bool StartStitchoraSetup(platform::HookSet& hooks);
bool StartUnInstall(platform::HookSet& hooks);

// What the windows of every program stand on: the wx message box, the system clipboard, the display's metrics.
platform::HookSet InstallWindowHooks();

// The program's top window with the title (cp1251), shown.
void ShowProgramWindow(const CString& title);
