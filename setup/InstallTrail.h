#pragma once
// What one installation run changes, written down before each change in the user's set-up journal. A run that
// fails takes everything back itself; a run that is stopped (killed, the power gone) is finished or taken back
// by the next set-up or uninstaller from the journal. An earlier installation's files are never away: a file
// about to be replaced keeps a second name (a hard link) until the run stands, and nothing is deleted before.

#include "platform/WinTypes.h"

#include <string>
#include <vector>

class CInstallTrail {
public:
    CInstallTrail() = default;
    // A trail left neither kept nor taken back is taken back.
    ~CInstallTrail();
    CInstallTrail(const CInstallTrail&) = delete;
    CInstallTrail& operator=(const CInstallTrail&) = delete;

    // Starts the journal (a stopped run's journal is dealt with first); without it the trail still takes back
    // a failed run, but not a stopped one. False when another set-up holds the journal or it cannot be written.
    bool StartJournal();

    // Creates the folder and its missing parents, remembering those it made.
    bool MakeFolders(const CString& folder);
    // Before a file is written at the path: what lies there keeps a second name beside it (or, where a second
    // name cannot be made, is moved aside), else the path is noted as new. False when the path is not free to be
    // written (errno says why).
    bool Protect(const CString& path);
    // Deleted once the installation stands; until then it stays as it is.
    void Drop(const CString& path);
    // A program group of the suite's name to go, with its menu, once the installation stands.
    void DropGroup(const CString& folder, bool common);
    // The folder's files are protected; files added to it later are removed when the run is taken back.
    bool WatchFolder(const CString& folder);
    // The files of the folder that the run did not rewrite are dropped.
    void DropUnchanged(const CString& folder);
    // A value of a key of the current user as it is now, put back when the run is taken back.
    bool NoteValue(const CString& key, const CString& name);

    // Everything the run made is removed and everything it replaced is back.
    void TakeBack();
    // The installation stands: what was replaced or dropped is deleted.
    void Keep();

    struct Entry {
        std::string kind;
        std::vector<CString> fields;
    };

private:
    bool Record(Entry entry);
    void EndJournal();

    std::vector<Entry> m_entries;
    int m_journal = -1;
};

// A run that was stopped before it ended: finished when it had come to stand, else taken back. Nothing when
// there was none or a set-up is running now. A journal that is not one the trail wrote (damaged, or anything
// but a file in its place) is renamed beside itself and the user told; nothing is done by it.
void RecoverStoppedInstall();
