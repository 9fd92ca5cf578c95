#pragma once
// The installation: the carried files written below the folder with a progress bar, the program group, the
// program key's values and the uninstall entry.

#include "platform/Progress.h"
#include "platform/WinTypes.h"

class InterfaceInstallData;

// The version the set-up installs: in the titles, the welcome text and "VersionNumber".
inline const CString SetupVersion = "3.34";

// Writes every item this build carries below the folder (items it does not carry are skipped and an existing
// file there is left alone), after removing old manuals; the progress runs 0 .. count - 1 by item index. A
// folder that cannot be made stops everything with its message; any other failed file only makes the result
// false.
bool InstallPayloadItems(const CString& folder, const InterfaceInstallData& table, platform::IProgressSink* progress);

// What the wizard's pages chose.
struct InstallChoices {
    CString folder;
    CString groupFolder; // the group page's folder for the all-users choice below
};

// The installation sequence; true only when the files, the group and the uninstall entry were all made.
bool RunInstallSteps(const InstallChoices& choices, platform::IProgressSink* progress);
