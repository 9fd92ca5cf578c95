#pragma once
// The installation: the carried files written below the folder with a progress bar, the program group, the
// program key's values and the uninstall entry.

#include "foundation/InstallServices.h"
#include "platform/Progress.h"
#include "platform/WinTypes.h"

#include <utility>
#include <vector>

class InterfaceInstallData;

// The version the set-up installs: in the titles, the welcome text and "VersionNumber".
inline const CString SetupVersion = "3.34";

// What one installation run made and replaced on disk, so that a run that fails leaves everything as it found
// it, an earlier installation included.
class CInstallTrail {
public:
    // Creates the folder and its missing parents, remembering those it made.
    bool MakeFolders(const CString& folder);
    void AddFile(const CString& path) { m_files.push_back(path); }
    // Moves what lies at the path (a file or a folder) aside within its folder, where TakeBack finds it again
    // and Keep deletes it. True when nothing is left at the path.
    bool SetAside(const CString& path);
    // A small file as it is now (see CNotedFiles).
    void NoteFile(const CString& path) { m_noted.Note(path); }
    // The files now in the folder; TakeBack removes the ones added to it later.
    void NoteFolder(const CString& folder);
    // Removes the files it wrote and added, puts noted files back, removes the folders it made (deepest first,
    // those left empty) and returns what it set aside.
    void TakeBack();
    // The installation stands: what was set aside is deleted.
    void Keep();

private:
    std::vector<CString> m_files;
    std::vector<CString> m_folders;
    std::vector<std::pair<CString, CString>> m_asides; // where it was, where it is now
    std::vector<std::pair<CString, std::vector<CString>>> m_watched;
    CNotedFiles m_noted;
};

// Writes every item this build carries below the folder (items it does not carry are skipped and an existing
// file there is left alone), after removing old manuals; the progress runs 0 .. count - 1 by item index. A
// folder that cannot be made stops everything with its message; any other failed file only makes the result
// false. On false, errno holds the reason of the first failure. The trail, when given, learns what was made,
// and the files replaced or removed are set aside in it; without one they are deleted.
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
// that fails says why and takes back the files, folders, group and values it made, and puts back the files,
// group and values of an earlier installation that it replaced.
bool RunInstallSteps(const InstallChoices& choices, platform::IProgressSink* progress);
