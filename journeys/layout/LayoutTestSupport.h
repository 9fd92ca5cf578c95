#pragma once
// What the layout tests share: the process's display with its window manager and a program's start as the walk
// makes it.

#include "programs/ProgramRoots.h"

#include <vector>

// The test's own display with a window manager, made before wx opens one; false while the tests are only listed
// or when it could not start.
extern const bool kLayoutDisplay;

// A program's start on these arguments with its resource library `library` (a file of the program folder), without
// the system's window hooks: the check answers the message boxes and choosers.
ProgramStartOptions LayoutStart(std::vector<CString> arguments, const char* library);
