#pragma once
// The installation: the carried files written below the folder with a progress bar, the program group, the
// program key's values and the uninstall entry.

#include "platform/Progress.h"
#include "platform/WinTypes.h"

#include <vector>

class InterfaceInstallData;

// The version the set-up installs: in the titles, the welcome text and "VersionNumber".
inline const CString SetupVersion = "3.34";

// What one installation run made on disk, so that a run that fails can take it back.
class CInstallTrail {
public:
    // Creates the folder and its missing parents, remembering those it made.
    bool MakeFolders(const CString& folder);
    void AddFile(const CString& path) { m_files.push_back(path); }
    // Removes the files it wrote and then the folders it made, deepest first, those left empty.
    void TakeBack();

private:
    std::vector<CString> m_files;
    std::vector<CString> m_folders;
};

// Writes every item this build carries below the folder (items it does not carry are skipped and an existing
// file there is left alone), after removing old manuals; the progress runs 0 .. count - 1 by item index. A
// folder that cannot be made stops everything with its message; any other failed file only makes the result
// false. On false, errno holds the reason of the first failure. The trail, when given, learns what was made.
bool InstallPayloadItems(const CString& folder, const InterfaceInstallData& table, platform::IProgressSink* progress,
                         CInstallTrail* trail = nullptr);

// The bytes of every item this build carries.
unsigned long long CarriedPayloadSize();

// What the wizard's pages chose.
struct InstallChoices {
    CString folder;
    CString groupFolder; // the group page's folder for the all-users choice below
};

// The installation sequence; true only when the files, the group and the uninstall entry were all made. A run
// that fails says why and takes back the files, folders, group and values it made.
bool RunInstallSteps(const InstallChoices& choices, platform::IProgressSink* progress);
