#pragma once
// The generic process of the four programs: the set-up every program needs before wx starts, and the wx
// application that runs the program's start-up and keeps the hooks it installed until the program ends.

#include "platform/Hook.h"
#include "platform/MainQueue.h"

#include <functional>

namespace platform {

// X11 through GDK (XWayland on a Wayland desktop) without its OpenGL, a file-size limit met as a full disk, the
// user's locale with UTF-8 text and C numbers, and Russian messages (UseRussianMessages). Call before wx starts.
void PrepareProgramProcess();

// The programs speak Russian whatever the desktop's language: GTK's and GLib's own texts (the choosers' buttons,
// their messages) come from their Russian catalogues. Call before the first text is translated.
void UseRussianMessages();
// wxWidgets' own texts (its file dialogs' messages) from its Russian catalogue. Call once wx is up.
void UseRussianWxTexts();

// The event loop as the main-thread queue (PostToMain): work from another thread runs after the events before it.
ScopedHook<MainQueue, std::mutex> InstallEventLoopQueue();

// The program's start-up, run once wx is up: installs the program's hooks into the set (they live until the
// program ends) and shows its first window; false ends the program at once.
using ProgramStart = std::function<bool(HookSet& hooks)>;

// Runs the program: PrepareProgramProcess, then wx with the start-up. The exit code is non-zero when start-up
// fails.
int RunProgramShell(int argc, char** argv, ProgramStart start);

} // namespace platform
