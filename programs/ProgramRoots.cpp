/*
 * Gathers what the programs' start functions begin with: the shared window hooks and the process's
 * arguments.
 */
#include "programs/ProgramRoots.h"

#include "platform/Files.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/GuiClipboard.h"
#include "platform/ui/LayoutTrace.h"
#include "platform/ui/WxMessageBox.h"
#include "platform/ui/WxString.h"

#include <wx/app.h>
#include <wx/frame.h>

platform::HookSet InstallWindowHooks() {
    platform::HookSet hooks;
    hooks.Add(platform::InstallWxMessageBox());
    hooks.Add(platform::InstallGuiClipboard());
    hooks.Add(platform::InstallDisplayMetrics());
    hooks.Add(platform::InstallLayoutTraceIfAsked());
    return hooks;
}

ProgramStartOptions CommandLineStart() {
    ProgramStartOptions start;
    // Index 0 is the program's own name and is left out. wxTheApp must exist by now, as the
    // arguments are read from it.
    for (int i = 1; i < wxTheApp->argc; ++i)
        start.arguments.push_back(platform::FromOsPath(wxTheApp->argv[i].utf8_string()));
    return start;
}

