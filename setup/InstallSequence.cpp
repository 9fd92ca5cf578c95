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
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

CString NameOf(const CString& path) {
    return path.substr(path.rfind('/') + 1);
}

} // namespace

bool CInstallTrail::MakeFolders(const CString& folder) {
    std::vector<CString> missing;
    for (CString at = folder; at.size() > 1 && !FolderExists(at); at = FolderOf(at))
        missing.push_back(at);
    const bool made = CreateFolderTree(folder);
    const int error = errno;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (FolderExists(*it))
            m_folders.push_back(*it);
    errno = error;
    return made;
}

bool CInstallTrail::SetAside(const CString& path) {
    struct stat st;
    if (lstat(platform::ToOsPath(path).c_str(), &st) != 0)
        return errno == ENOENT;
    // Beside it, so no byte is copied and no other disk is needed.
    const CString base = FolderOf(path) + "/." + NameOf(path) + ".setup-old";
    CString aside = base;
    for (int n = 2; lstat(platform::ToOsPath(aside).c_str(), &st) == 0; ++n)
        aside = base + std::to_string(n);
    if (rename(platform::ToOsPath(path).c_str(), platform::ToOsPath(aside).c_str()) != 0)
        return false;
    m_asides.emplace_back(path, aside);
    return true;
}

void CInstallTrail::NoteFolder(const CString& folder) {
    std::vector<CString> names = FolderEntries(folder);
    for (const CString& name : names)
        if (FileExists(folder + "/" + name) && !FolderExists(folder + "/" + name))
            m_noted.Note(folder + "/" + name);
    m_watched.emplace_back(folder, std::move(names));
}

void CInstallTrail::TakeBack() {
    const int error = errno;
    for (auto it = m_files.rbegin(); it != m_files.rend(); ++it)
        unlink(platform::ToOsPath(*it).c_str());
    for (const auto& [folder, names] : m_watched)
        for (const CString& name : FolderEntries(folder))
            if (!std::binary_search(names.begin(), names.end(), name) && !FolderExists(folder + "/" + name))
                unlink(platform::ToOsPath(folder + "/" + name).c_str());
    m_noted.PutBack();
    for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it)
        rmdir(platform::ToOsPath(*it).c_str());
    for (auto it = m_asides.rbegin(); it != m_asides.rend(); ++it)
        rename(platform::ToOsPath(it->second).c_str(), platform::ToOsPath(it->first).c_str());
    m_files.clear();
    m_folders.clear();
    m_asides.clear();
    m_watched.clear();
    errno = error;
}

void CInstallTrail::Keep() {
    const int error = errno;
    for (const auto& aside : m_asides)
        DeleteFolderTree(aside.second);
    errno = error;
    m_files.clear();
    m_folders.clear();
    m_asides.clear();
    m_watched.clear();
    m_noted.Forget();
}

bool InstallPayloadItems(const CString& folder, const InterfaceInstallData& table, platform::IProgressSink* progress,
                         CInstallTrail* trail) {
    CInstallTrail ownTrail;
    CInstallTrail& made = trail != nullptr ? *trail : ownTrail;
    // Without a trail to return them to, what is replaced is gone at once.
    struct KeepOwn {
        CInstallTrail& own;
        ~KeepOwn() { own.Keep(); }
    } keepOwn{ownTrail};
    const auto remove = [&made](const CString& path) {
        if (!made.SetAside(path))
            ForceDeleteFile(path);
    };
    for (const CString& manual : FindOldManuals(folder))
        remove(manual);
    if (!FolderExists(folder))
        made.MakeFolders(folder);

    const unsigned count = table.GetCount();
    platform::ScopedProgress bar(progress, count == 0 ? 0 : static_cast<int>(count) - 1, CString());
    int firstError = 0;
    for (unsigned i = 0; i < count; ++i) {
        bar.SetPos(static_cast<int>(i));
        const InstallItem* item = nullptr;
        if (!table.GetItem(&item, i) || !IsCarriedId(item->id))
            continue;
        const CString target = folder + "/" + item->path;
        const CString itemFolder = FolderOf(target);
        if (!FolderExists(itemFolder) && !made.MakeFolders(itemFolder)) {
            const int error = errno;
            MessageBox(nullptr, FormatString("Failed to create a dirtectory\n%s", itemFolder.c_str()), ProductTitleRu(),
                       MB_OK);
            errno = error;
            return false;
        }
        remove(target);
        if (i == 0)
            for (const CString& picture : FindOrgImgFiles(target))
                remove(picture);
        int code = 0;
        if (WriteResourceToFile(item->id, target, code, nullptr, IsProgramId(item->id) ? 0755 : 0644))
            made.AddFile(target);
        else if (firstError == 0)
            firstError = code != 0 ? code : EIO;
    }
    // The reason of the first failure, not whatever the later files left behind.
    errno = firstError;
    return firstError == 0;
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
    const int error = errno;
    trail.TakeBack();
    errno = error;
    ReportLastError(text);
    return false;
}

// A text value of a key as it was before the run, to be written back when the run fails.
class CEarlierValue {
public:
    CEarlierValue(const CString& key, const char* name) : m_key(key), m_name(name) {
        platform::SettingsKey open;
        DWORD size = 0;
        if (open.Open(HKEY_CURRENT_USER, m_key) != ERROR_SUCCESS || open.GetValueSize(m_name, &size) != ERROR_SUCCESS)
            return;
        m_bytes.resize(size);
        m_had = open.QueryValue(m_name, &m_type, m_bytes.data(), &size) == ERROR_SUCCESS;
        m_bytes.resize(size);
    }
    void PutBack() const {
        platform::SettingsKey open;
        if (m_had) {
            if (open.Create(HKEY_CURRENT_USER, m_key) == ERROR_SUCCESS)
                open.SetValue(m_name, m_type, m_bytes.data(), static_cast<DWORD>(m_bytes.size()));
        } else if (open.Open(HKEY_CURRENT_USER, m_key, KEY_ALL_ACCESS) == ERROR_SUCCESS) {
            open.DeleteValue(m_name);
        }
    }
    bool Had() const { return m_had; }

private:
    CString m_key;
    const char* m_name;
    bool m_had = false;
    DWORD m_type = REG_SZ;
    std::vector<BYTE> m_bytes;
};

} // namespace

bool RunInstallSteps(const InstallChoices& choices, platform::IProgressSink* progress) {
    CInstallTrail trail;
    errno = 0;
    {
        CInstallData table;
        if (!InstallPayloadItems(choices.folder, table, progress, &trail))
            return Fail(trail, "An error occured while the program files coping.\nYou need to reinstall the app");
    }
    errno = 0;
    // Earlier groups of the default name go aside, with their menus, until this installation stands.
    for (const ProgramGroupFolder& group : FindProgramGroupFolders(ProductTitleRu())) {
        for (const CString& file : GroupMenuFiles(group.folder))
            trail.NoteFile(file);
        if (trail.SetAside(group.folder))
            platform::Desktop::RemoveGroupMenu(group.common, platform::Cp1251ToUtf8(ProductTitleRu()));
    }
    for (const CString& file : GroupMenuFiles(choices.groupFolder))
        trail.NoteFile(file);
    errno = 0;
    trail.MakeFolders(choices.groupFolder);
    // A group of another program keeps its own links.
    trail.NoteFolder(choices.groupFolder);
    errno = 0;
    if (!CreateProgramGroupShortcuts(choices.groupFolder, choices.folder))
        return Fail(trail, "An error occured while the program system menu creation.\nYou need to reinstall the app");
    const CEarlierValue earlierPath(ProgramKeyPath, "InstallPath");
    const CEarlierValue earlierVersion(ProgramKeyPath, "VersionNumber");
    const CEarlierValue earlierName(UninstallKeyPath, "DisplayName");
    const CEarlierValue earlierCommand(UninstallKeyPath, "UninstallString");
    CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).SetInstallPath(choices.folder);
    trail.MakeFolders(choices.folder + "/Download");
    CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).SetVersionNumber(SetupVersion);
    CUninstallKey entry;
    if (entry.WriteEntry(choices.folder)) {
        trail.Keep();
        return true;
    }
    // No entry to remove it by: nothing of this run stays, and the earlier installation's values are back.
    if (!earlierName.Had() && !earlierCommand.Had())
        DeleteUninstallKey();
    for (const CEarlierValue* value : {&earlierPath, &earlierVersion, &earlierName, &earlierCommand})
        value->PutBack();
    trail.TakeBack();
    return false;
}
