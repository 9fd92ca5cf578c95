#pragma once
// Opening files and web addresses with the desktop's program for them, and starting programs. Everything goes
// to the new process as an argument vector: no shell ever sees a text, so no character in a path or address
// can change what is run.

#include "platform/WinTypes.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace platform::Shell {

enum class Result {
    Ok,
    NotFound,  // the file does not exist
    NoProgram, // no program is associated with the file's type (the shell's 31), or there is no opener
    Failed,    // the opener or the program it started failed; the file may have been shown
};

// How long Open waits for the opener's verdict. Some desktops keep the opener running as long as the viewer
// it started; one still running after this long counts as a success.
constexpr std::chrono::milliseconds kOpenWait{3000};

// Opens a file or a web address (cp1251) with the desktop's program for it (`xdg-open`).
Result Open(const CString& target, std::chrono::milliseconds wait = kOpenWait);

// As Open; an opener still running after `wait` is watched on, and `late` hears, on the main thread (PostToMain),
// how it ended when that is a failure. A busy machine's opener may take longer than the wait to find no program.
using LateVerdict = std::function<void(Result)>;
Result Open(const CString& target, std::chrono::milliseconds wait, LateVerdict late);

// Starts a program (a cp1251 path, or a name looked up on PATH) with arguments and does not wait for it.
// True when the program was started.
bool Start(const CString& program, const std::vector<CString>& arguments = {});

// Runs a program (argv[0], looked up on PATH without a '/') with the argument vector as the system takes it
// (UTF-8) and waits for its end. Its exit code; -1 when it could not be started or did not end by itself.
int RunAndWait(const std::vector<std::string>& argv);

} // namespace platform::Shell
