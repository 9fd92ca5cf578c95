#pragma once
// Start-up of the four programs until their application classes take over: the process set-up every
// program needs before wx starts, and a shell application that loads the resource library and shows the
// program's top window.

#include "platform/WinTypes.h"

#include <string>

namespace platform {

// X11 through GDK (XWayland on a Wayland desktop), the user's locale with UTF-8 text and C numbers.
// Call before wx starts.
void PrepareProgramProcess();

struct ProgramShell {
    const char* name;            // the program's name, the caption of the missing-library message
    const char* resourceLibrary; // base name of the resource library, or null when the program has none
    const char* missingFormat;   // UTF-8, "%s" = the library's full path
    UINT titleId;                // string of the title in the resource library
    const char* title;           // UTF-8, the title of a program without resource library
};

// Runs the program: PrepareProgramProcess, then wx with the shell application. The exit code is non-zero
// when start-up fails.
int RunProgramShell(int argc, char** argv, const ProgramShell& shell);

} // namespace platform
