/*
 * Runs an installation as one undoable sequence: files, program group, registry values, uninstall
 * entry. RunInstallSteps leads; it has InstallPayloadItems write the files, notes changes in a
 * CInstallTrail before making them, and ends in either Keep, after the uninstall entry is written,
 * or TakeBack. Old things to be deleted are only noted on the way and go at Keep.
 * ChangedCarriedFiles and AskAboutChangedFiles belong before the run: the files to keep come in
 * again through InstallChoices::keep. errno carries the reason of a failure between the steps,
 * hence the saving and clearing of it.
 */
#include "setup/InstallSequence.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/InstallServices.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/Texts.h"
#include "platform/CodePage.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "setup/InstallData.h"
#include "setup/ProgramGroup.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "/a/b" gives "/a"; "/a" and a name without a slash both give "/".
CString FolderOf(const CString& path) {
    const auto slash = path.rfind('/');
    return slash == CString::npos || slash == 0 ? CString("/") : path.substr(0, slash);
}

// The old manuals: every file of the DOC folder whose name starts with one of the bases (any letter case) and
// ends in ".doc", and "<base>.doc" in the folder itself.
std::vector<CString> FindOldManuals(const CString& folder) {
    static const char* const kBases[] = {"Stitchora_ru", "Tintarium_ru", "yb"};
    std::vector<CString> doomed;
    const CString doc = folder + "/DOC";
    const std::vector<CString> names = FolderEntries(doc);
    for (const char* base : kBases) {
        const CString lowBase = platform::Cp1251ToLower(base);
        for (const CString& entry : names) {
            const CString name = platform::Cp1251ToLower(entry);
            // The added 4 is the length of ".doc", so base and ending cannot overlap. The base
            // needs only to start the name: "yb_old.doc" matches "yb".
            if (name.size() >= lowBase.size() + 4 && name.compare(0, lowBase.size(), lowBase) == 0 &&
                name.compare(name.size() - 4, 4, ".doc") == 0)
                doomed.push_back(doc + "/" + entry);
        }
    }
    for (const char* base : kBases)
        if (FileExists(folder + "/" + base + ".doc"))
            doomed.push_back(folder + "/" + base + ".doc");
    return doomed;
}

// The paths the table writes below the folder.
std::vector<CString> TargetsOf(const CString& folder, const InterfaceInstallData& table) {
    std::vector<CString> targets;
    for (unsigned i = 0; i < table.GetCount(); ++i) {
        const InstallItem* item = nullptr;
        if (table.GetItem(&item, i))
            targets.push_back(folder + "/" + item->path);
    }
    return targets;
}

} // namespace

bool InstallPayloadItems(const CString& folder, const InterfaceInstallData& table, platform::IProgressSink* progress,
                         CInstallTrail* trail, const std::vector<CString>& keep) {
    CInstallTrail ownTrail;
    CInstallTrail& made = trail != nullptr ? *trail : ownTrail;
    // Without a trail to keep them for, what is replaced or dropped is gone at the end.
    struct KeepOwn {
        CInstallTrail& own;
        // Declared after ownTrail and so destroyed first: Keep runs before the trail's own
        // destructor, which would take everything back. With a caller's trail, ownTrail is empty
        // and this does nothing.
        ~KeepOwn() { own.Keep(); }
    } keepOwn{ownTrail};
    // Old manuals go once the installation stands; the ones of this table's names are replaced in place.
    const std::vector<CString> targets = TargetsOf(folder, table);
    // A manual whose path the table writes must not be dropped, as the drop is carried out after
    // the copy and would delete the new file. The comparison is by exact spelling:
    // "DOC/Stitchora_ru.doc" goes, "DOC/stitchora_ru.doc" stays.
    for (const CString& manual : FindOldManuals(folder))
        if (std::find(targets.begin(), targets.end(), manual) == targets.end())
            made.Drop(manual);
    if (!FolderExists(folder))
        made.MakeFolders(folder);

    const unsigned count = table.GetCount();
    // The last position is count - 1; an empty table gets 0 instead of a negative end.
    platform::ScopedProgress bar(progress, count == 0 ? 0 : static_cast<int>(count) - 1, CString());
    int firstError = 0;
    for (unsigned i = 0; i < count; ++i) {
        bar.SetPos(static_cast<int>(i));
        const InstallItem* item = nullptr;
        if (!table.GetItem(&item, i) || !IsCarriedId(item->id) ||
            std::find(keep.begin(), keep.end(), item->path) != keep.end())
            continue;
        const CString target = folder + "/" + item->path;
        const CString itemFolder = FolderOf(target);
        if (!FolderExists(itemFolder) && !made.MakeFolders(itemFolder)) {
            // The message box may change errno, which the caller reads.
            const int error = errno;
            MessageBox(nullptr, FormatString("Failed to create a dirtectory\n%s", itemFolder.c_str()), ProductTitleRu(),
                       MB_OK);
            errno = error;
            return false;
        }
        if (i == 0)
            for (const CString& picture : FindOrgImgFiles(target))
                made.Drop(picture);
        // Protect comes before the write, so a file that could not be noted is not overwritten. A
        // failure without a code counts as EIO, as errno 0 would give the caller no reason.
        int code = 0;
        if (!made.Protect(target))
            code = errno != 0 ? errno : EIO;
        else if (WriteResourceToFile(item->id, target, code, nullptr, IsProgramId(item->id) ? 0755 : 0644))
            continue;
        // Later files are still tried; only the first code is kept.
        if (firstError == 0)
            firstError = code != 0 ? code : EIO;
    }
    // The reason of the first failure, not whatever the later files left behind.
    errno = firstError;
    return firstError == 0;
}

std::vector<CString> ChangedCarriedFiles(const CString& folder) {
    static const char* const kUsersKinds[] = {".bpl", ".wvd", ".belltpl"};
    std::vector<CString> changed;
    CInstallData table;
    for (unsigned i = 0; i < table.GetCount(); ++i) {
        const InstallItem* item = nullptr;
        if (!table.GetItem(&item, i) || !IsCarriedId(item->id))
            continue;
        // Lowered for the comparison only; the list gets the table's spelling, which
        // InstallPayloadItems compares with keep.
        const CString name = platform::Cp1251ToLower(item->path);
        const bool usersKind = std::any_of(std::begin(kUsersKinds), std::end(kUsersKinds), [&](const char* tail) {
            const size_t n = std::strlen(tail);
            return name.size() > n && name.compare(name.size() - n, n, tail) == 0;
        });
        // lstat leaves out files that do not exist, which are missing rather than changed.
        const CString target = folder + "/" + item->path;
        struct stat st;
        if (usersKind && lstat(platform::ToOsPath(target).c_str(), &st) == 0 && !FileHoldsResource(item->id, target))
            changed.push_back(item->path);
    }
    return changed;
}

std::vector<CString> AskAboutChangedFiles(const std::vector<CString>& changed) {
    if (changed.empty())
        return {};
    constexpr size_t kShown = 10;
    CString names;
    for (size_t i = 0; i < changed.size() && i < kShown; ++i)
        names += "\n" + changed[i];
    // With 13 files the message names 10 and says that 3 more follow.
    if (changed.size() > kShown)
        names += FormatString(platform::Utf8ToCp1251("\n...и еще %d").c_str(), static_cast<int>(changed.size() - kShown));
    const CString text = platform::Utf8ToCp1251("Эти файлы программы изменены после ее установки:") + names +
                         platform::Utf8ToCp1251("\n\nЗаменить их файлами программы установки?\n"
                                                "Нет - они останутся как есть.");
    // Any answer other than Yes keeps the files, and the whole list is returned, not just the
    // names shown.
    if (MessageBox(nullptr, text, ProductTitleRu(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
        return {};
    return changed;
}

unsigned long long CarriedPayloadSize() {
    CInstallData table;
    unsigned long long bytes = 0;
    for (unsigned i = 0; i < table.GetCount(); ++i) {
        const InstallItem* item = nullptr;
        if (table.GetItem(&item, i) && IsCarriedId(item->id))
            bytes += ResourceSize(item->id);
    }
    return bytes;
}

namespace {

// Tells why the step failed, once the run's traces are gone and what it replaced is back.
bool Fail(CInstallTrail& trail, const char* text) {
    // TakeBack unlinks the journal and may overwrite errno, while ReportLastError is to tell of
    // the failed step.
    const int error = errno;
    trail.TakeBack();
    errno = error;
    ReportLastError(text);
    return false;
}

} // namespace

bool RunInstallSteps(const InstallChoices& choices, platform::IProgressSink* progress, CInstallTrail* given) {
    CInstallTrail own;
    if (given == nullptr)
        own.StartJournal();
    CInstallTrail& trail = given != nullptr ? *given : own;
    errno = 0;
    {
        CInstallData table;
        if (!InstallPayloadItems(choices.folder, table, progress, &trail, choices.keep))
            return Fail(trail, "An error occured while the program files coping.\nYou need to reinstall the app");
    }
    errno = 0;
    // Earlier groups of the default name go once this installation stands; one in the chosen folder has its
    // links replaced one by one, so the menu never lacks them meanwhile.
    bool reused = false;
    for (const ProgramGroupFolder& group : FindProgramGroupFolders(ProductTitleRu())) {
        if (group.folder == choices.groupFolder)
            reused = true;
        else
            trail.DropGroup(group.folder, group.common);
    }
    bool noted = true;
    // Protect stands left of &&, so each file is still noted after one has failed.
    for (const CString& file : GroupMenuFiles(choices.groupFolder))
        noted = trail.Protect(file) && noted;
    errno = 0;
    // The folder is made before it is watched, and watched before the links are written: the watch
    // entry lists what was there, and an undo removes the other files.
    noted = trail.MakeFolders(choices.groupFolder) && noted;
    // A group of another program keeps its own links.
    noted = trail.WatchFolder(choices.groupFolder) && noted;
    errno = 0;
    if (!noted || !CreateProgramGroupShortcuts(choices.groupFolder, choices.folder))
        return Fail(trail, "An error occured while the program system menu creation.\nYou need to reinstall the app");
    // Has to follow the link creation: an old file that is still the same file as its second name
    // was not rewritten, so it is a leftover link and is dropped.
    if (reused)
        trail.DropUnchanged(choices.groupFolder);
    // Read before the lines below overwrite them; noted later, the trail would hold the new
    // values.
    for (const char* name : {"InstallPath", "VersionNumber"})
        trail.NoteValue(ProgramKeyPath, name);
    for (const char* name : {"DisplayName", "UninstallString"})
        trail.NoteValue(UninstallKeyPath, name);
    CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).SetInstallPath(choices.folder);
    trail.MakeFolders(choices.folder + "/Download");
    CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).SetVersionNumber(SetupVersion);
    // The uninstall entry is the last step, and its success alone commits the run.
    CUninstallKey entry;
    if (entry.WriteEntry(choices.folder)) {
        trail.Keep();
        return true;
    }
    // No entry to remove it by: nothing of this run stays, and the earlier installation's values are back.
    trail.TakeBack();
    return false;
}
