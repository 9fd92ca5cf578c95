#pragma once
// The installation: the carried files written below the folder with a progress bar, the program group, the
// program key's values and the uninstall entry.

#include "foundation/InstallServices.h"
#include "platform/Progress.h"
#include "platform/WinTypes.h"
#include "setup/InstallTrail.h"

#include <utility>
#include <vector>

class InterfaceInstallData;

// The version the set-up installs: in the titles, the welcome text and "VersionNumber".
inline const CString SetupVersion = "3.34";

// Writes every item this build carries below the folder (items it does not carry are skipped and an existing
// file there is left alone), after removing old manuals; the progress runs 0 .. count - 1 by item index. A
// folder that cannot be made stops everything with its message; any other failed file only makes the result
// false. On false, errno holds the reason of the first failure. The files of `keep` (paths below the folder, as the
// table names them) are left as they are. The trail, when given, learns what was made
// and replaced, and the files to be removed wait in it for the installation to stand; without one they are
// deleted at once.
bool InstallPayloadItems(const CString& folder, const InterfaceInstallData& table, platform::IProgressSink* progress,
                         CInstallTrail* trail = nullptr, const std::vector<CString>& keep = {});

// The carried files below the folder that a user changes in the programs (palettes, designs, bell templates) and
// that hold other bytes than this set-up carries: the user's work or an older release's, which a re-install must
// not replace unasked. Their paths below the folder, as the table names them.
std::vector<CString> ChangedCarriedFiles(const CString& folder);

// Asks whether the changed files named (see ChangedCarriedFiles) are to be replaced; No, the default, keeps them.
// The files to keep.
std::vector<CString> AskAboutChangedFiles(const std::vector<CString>& changed);

// The bytes of every item this build carries.
unsigned long long CarriedPayloadSize();

// What the wizard's pages chose.
struct InstallChoices {
    CString folder;
    CString groupFolder; // the group page's folder for the all-users choice below
    std::vector<CString> keep; // carried files the user chose to keep, as the table names them
};

// The installation sequence; true only when the files, the group and the uninstall entry were all made. A run
// that fails says why and takes back the files, folders, group and values it made, and puts back the files,
// group and values of an earlier installation that it replaced. Every step is in the set-up journal first, so a
// run that is stopped is finished or taken back by the next set-up or uninstaller (RecoverStoppedInstall), and
// an earlier installation's programs stay whole in their places throughout.
// The trail, when given, has its journal started and may hold what the caller changed before; it is kept or
// taken back with the run.
bool RunInstallSteps(const InstallChoices& choices, platform::IProgressSink* progress,
                     CInstallTrail* trail = nullptr);
