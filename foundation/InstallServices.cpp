/*
 * Carries out the file, settings and desktop work of installing and uninstalling. Carried items
 * are looked up by id in the source that InstallRcDataSource sets; while none is set, every lookup
 * finds nothing. Registering a file type writes the shared MIME package, a desktop entry and a
 * default application, and a CAssociationRecord passed along notes the earlier state before the
 * first write. Its PutBack restores the defaults type by type and leaves the files to CNotedFiles.
 * Removal acts only on an entry identical to the one registration would write.
 */
#include "foundation/InstallServices.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/CodePage.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A static inside the function exists from its first use, so the hook does not depend on the order
// in which globals are initialised.
platform::Hook<const IRcDataSource*>& RcDataHook() {
    static platform::Hook<const IRcDataSource*> hook;
    return hook;
}

// "a/b" gives "a", "/x" gives "/" and "x" gives ".". Both "/" and "." give themselves, so a loop
// that climbs with this function needs its own stop there.
CString FolderOf(const CString& path) {
    const auto slash = path.rfind('/');
    if (slash == CString::npos)
        return ".";
    return slash == 0 ? CString("/") : path.substr(0, slash);
}

CString NameOf(const CString& path) {
    const auto slash = path.rfind('/');
    return slash == CString::npos ? path : path.substr(slash + 1);
}

bool EndsWithNoCase(const CString& text, const CString& tail) {
    return text.size() >= tail.size() &&
           platform::Cp1251CompareNoCase(std::string_view(text).substr(text.size() - tail.size()), tail) == 0;
}

// Called by nftw for each entry. One that has vanished meanwhile counts as removed; any other
// failure returns -1, which ends the walk.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    return remove(path) == 0 || errno == ENOENT ? 0 : -1;
}

struct AssociationType {
    const char* extension;
    const char* type;
    const char* comment;
    const char* commentRu; // UTF-8
};
// One MIME package describes all rows. A new row whose program has another name also needs that
// program's entry id in the list that UnregisterFileAssociation checks before it removes the
// package.
constexpr AssociationType kTypes[] = {
    {DesignExtension, "application/x-stitchora-design", "Stitchora design", "Дизайн Stitchora"},
    {".bpl", "application/x-tintarium-palette", "Tintarium palette", "Палитра Tintarium"},
};

} // namespace

CString ProductTitleRu() {
    return platform::Utf8ToCp1251("Бисероплетение с Kelvra");
}

platform::ScopedHook<const IRcDataSource*> InstallRcDataSource(const IRcDataSource* source) {
    return platform::ScopedHook<const IRcDataSource*>(RcDataHook(), source);
}

// An item that is carried but empty gives 0 as well, so 0 alone does not tell that the id is
// unknown.
size_t ResourceSize(int id) {
    const IRcDataSource* source = RcDataHook().Get();
    const auto data = source != nullptr ? source->RcData(static_cast<UINT>(id)) : std::nullopt;
    return data ? data->size() : 0;
}

// The sizes are compared first, so a file of another length is never read. lstat looks at the path
// itself: a symbolic link does not match, even when its target holds the right bytes.
bool FileHoldsResource(int id, const CString& path) {
    const IRcDataSource* source = RcDataHook().Get();
    const auto data = source != nullptr ? source->RcData(static_cast<UINT>(id)) : std::nullopt;
    struct stat st;
    // Nothing but a regular file is read: a FIFO would hold the set-up for ever.
    if (!data || lstat(platform::ToOsPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<size_t>(st.st_size) != data->size())
        return false;
    std::vector<BYTE> bytes;
    return platform::ReadFileBytes(path, bytes) && std::equal(bytes.begin(), bytes.end(), data->begin(), data->end());
}

bool WriteResourceToFile(int id, const CString& path, int& errorCode, CString* errorText, unsigned mode) {
    const IRcDataSource* source = RcDataHook().Get();
    const auto data = source != nullptr ? source->RcData(static_cast<UINT>(id)) : std::nullopt;
    if (!data) {
        errorCode = 0;
        if (errorText != nullptr)
            *errorText = "Error <FindResource>";
        return false;
    }
    // A read-only earlier file is replaced like any other; the new one has its mode before it takes the name,
    // so a program is never there without being executable.
    platform::SafeFileWriter writer(path, platform::SafeFileWriter::ReadOnlyTarget::Replace);
    const bool written = writer.IsOpen() && writer.Write(data->data(), data->size()) &&
                         chmod(writer.TempOsPath().c_str(), mode) == 0 && writer.Commit() &&
                         chmod(platform::ToOsPath(path).c_str(), mode) == 0;
    if (!written) {
        // Read before any other call can change errno. A failure that left it at 0 becomes EIO,
        // because 0 with a false result means that the id is not carried.
        errorCode = errno != 0 ? errno : EIO;
        if (errorText != nullptr)
            *errorText = "Error <Write>";
        return false;
    }
    errorCode = 0;
    return true;
}

// Only collects the paths and deletes nothing. The path names a file beside the wanted ones:
// "/a/x.wvd" searches "/a", and so does "/a/". A symbolic link counts as a file even when it
// points to a folder.
std::vector<CString> FindOrgImgFiles(const CString& path) {
    const CString folder = FolderOf(path);
    std::vector<CString> doomed;
    for (const CString& name : FolderEntries(folder)) {
        const CString full = folder + "/" + name;
        struct stat st;
        if (EndsWithNoCase(name, ".orgimg") && lstat(platform::ToOsPath(full).c_str(), &st) == 0 &&
            !S_ISDIR(st.st_mode))
            doomed.push_back(full);
    }
    return doomed;
}

void ReportLastError(const CString& text) {
    // Taken first, as later calls may overwrite errno. Without a code or a system text for it, the
    // given text is shown alone.
    const int code = errno;
    CString message = text;
    CString system;
    if (code != 0 && GetLastErrorText(system))
        message = FormatString("%s\n%s %d\n%s", text.c_str(), platform::Utf8ToCp1251("Системный код ошибки").c_str(),
                               code, system.c_str());
    MessageBox(nullptr, message, ProductTitleRu(), MB_OK | MB_ICONERROR);
}

// Creating a real file also catches what permission bits do not show, such as a file system
// mounted read-only. O_EXCL makes the probe fail rather than open, and then delete, a file that
// was already there.
bool IsFolderWritable(const CString& folder) {
    CString name = folder;
    if (name.empty() || name.back() != '/')
        name += '/';
    name += platform::UuidToString(platform::NewUuid());
    const std::string os = platform::ToOsPath(name);
    const int fd = open(os.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    close(fd);
    unlink(os.c_str());
    return true;
}

// A path that does not exist counts as success.
bool DeleteFolderTree(const CString& path) {
    const std::string os = platform::ToOsPath(path);
    struct stat st;
    if (lstat(os.c_str(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return unlink(os.c_str()) == 0;
    // FTW_DEPTH visits the contents before their folder, which must be empty to be removed, and
    // FTW_PHYS keeps the walk from following links out of the tree. The result of the walk is not
    // used; the lstat after it decides whether anything is left.
    nftw(os.c_str(), RemoveEntry, 32, FTW_DEPTH | FTW_PHYS);
    return lstat(os.c_str(), &st) != 0 && errno == ENOENT;
}

HRESULT CreateShellLink(const CString& target, const CString& linkPath, const CString& description) {
    using platform::Desktop::Entry;
    Entry entry;
    CString title = NameOf(linkPath);
    // The title shown is the link's file name without the 8 characters of ".desktop":
    // "Stitchora.desktop" becomes "Stitchora".
    if (EndsWithNoCase(title, ".desktop"))
        title.resize(title.size() - 8);
    entry.name = platform::Cp1251ToUtf8(title);
    entry.comment = platform::Cp1251ToUtf8(description);
    const CString targetName = NameOf(target);
    const std::string osTarget = platform::ToOsPath(target);
    // A dot in the name decides the kind. "/x/Tintarium" gets a launcher with the icon
    // "/x/icons/tintarium.png", while "/x/Help.pdf" gets a link to its file URL. A program with a
    // dot in its name would be taken for a document.
    if (targetName.find('.') == CString::npos) {
        // A program: started with its folder as working folder and its own icon.
        const CString folder = FolderOf(target);
        entry.kind = Entry::Kind::Application;
        entry.exec = {osTarget};
        entry.path = platform::ToOsPath(folder);
        const char* icon = platform::Cp1251CompareNoCase(targetName, "Tintarium") == 0 ? "tintarium" : "stitchora";
        entry.icon = entry.path + "/icons/" + icon + ".png";
    } else {
        entry.kind = Entry::Kind::Link;
        entry.url = platform::Desktop::FileUrl(osTarget);
    }
    return platform::Desktop::WriteEntry(platform::ToOsPath(linkPath), entry) ? S_OK : E_FAIL;
}

// Creates the key at once but keeps only whether that worked; WriteEntry opens it again for itself
// and refuses when this first attempt failed.
CUninstallKey::CUninstallKey() {
    platform::SettingsKey key;
    m_open = key.Create(HKEY_CURRENT_USER, UninstallKeyPath, KEY_ALL_ACCESS) == ERROR_SUCCESS;
}

bool CUninstallKey::WriteEntry(const CString& folder) {
    platform::SettingsKey key;
    if (!m_open || key.Create(HKEY_CURRENT_USER, UninstallKeyPath, KEY_ALL_ACCESS) != ERROR_SUCCESS)
        return false;
    // The quotes keep a folder with spaces in one piece: "/opt/My Beads" gives "/opt/My
    // Beads/UnInstall" inside quotes. A slash is added only where the folder does not end with
    // one.
    CString command = "\"" + folder;
    if (folder.empty() || folder.back() != '/')
        command += '/';
    command += "UnInstall\"";
    const bool name = key.SetValue("DisplayName", REG_SZ, ProductName.data(), static_cast<DWORD>(ProductName.size())) ==
                      ERROR_SUCCESS;
    // Both results are stored before they are combined, so this value is written even when the
    // first one failed.
    const bool uninstall =
        key.SetValue("UninstallString", REG_SZ, command.data(), static_cast<DWORD>(command.size())) == ERROR_SUCCESS;
    return name && uninstall;
}

bool DeleteUninstallKey() {
    return DeleteRegistryTree(HKEY_CURRENT_USER, UninstallKeyPath);
}

bool DeleteRegistryTree(HKEY root, const CString& subKey) {
    platform::SettingsKey key;
    // The empty name opens the root itself, because DeleteTree takes its subkey relative to an
    // open key.
    if (key.Open(root, "", KEY_ALL_ACCESS) != ERROR_SUCCESS)
        return false;
    return key.DeleteTree(subKey) == ERROR_SUCCESS;
}

namespace {

// Letter case is ignored. The pointer leads into the constant table and stays valid; null means an
// extension that is not handled here, and the callers then change nothing.
const AssociationType* FindAssociationType(const CString& extension) {
    for (const auto& type : kTypes) {
        if (platform::Cp1251CompareNoCase(extension, type.extension) == 0)
            return &type;
    }
    return nullptr;
}

// "Tintarium" gives "tintarium.desktop". UnregisterFileAssociation looks for the entries under
// such lower-case names, so the two must stay in step.
std::string AssociationEntryId(const CString& program) {
    return platform::Cp1251ToUtf8(platform::Cp1251ToLower(program)) + ".desktop";
}

// The hidden entry that opens a file of the type with <folder>/<program>.
platform::Desktop::Entry AssociationEntry(const AssociationType& type, const CString& folder, const CString& program) {
    // Registration writes this entry and removal compares the file on disk with it byte for byte.
    // After a change to any field here, entries written earlier no longer match and are left in
    // place.
    platform::Desktop::Entry entry;
    entry.name = platform::Cp1251ToUtf8(program);
    CString programPath = folder;
    if (programPath.empty() || programPath.back() != '/')
        programPath += '/';
    programPath += program;
    entry.exec = {platform::ToOsPath(programPath)};
    entry.execFieldCode = "%f";
    entry.mimeTypes = {type.type};
    entry.noDisplay = true;
    return entry;
}

} // namespace

void CNotedFiles::Note(const CString& path) {
    // A second note would record a state the installation has already changed, so it is ignored.
    for (const State& state : m_files)
        if (state.path == path)
            return;
    State state;
    state.path = path;
    const std::string os = platform::ToOsPath(path);
    struct stat st;
    state.existed = lstat(os.c_str(), &st) == 0;
    if (state.existed) {
        state.mode = st.st_mode & 07777;
        platform::ReadFileBytes(path, state.bytes);
    }
    // Climbs from the file's folder to the first one that exists and puts each missing one in
    // front, outermost first. With only "/h" present, "/h/a/b/x" gives "/h/a", "/h/a/b". The
    // length test ends the climb at "/" or ".", which FolderOf would return for ever.
    for (CString folder = FolderOf(path); folder.size() > 1 && !FolderExists(folder); folder = FolderOf(folder))
        state.missingFolders.insert(state.missingFolders.begin(), folder);
    m_files.push_back(std::move(state));
}

// Files go back before folders, since rmdir removes only empty ones; `beforeFolders` runs between
// the two, when the old files are in place again.
void CNotedFiles::PutBack(const std::function<void()>& beforeFolders) {
    for (auto it = m_files.rbegin(); it != m_files.rend(); ++it) {
        const std::string os = platform::ToOsPath(it->path);
        if (it->existed) {
            // The folder may have been removed since the note, so it is made again first. The mode
            // is set only once the bytes are written.
            if (platform::CreateFoldersOs(platform::ToOsPath(FolderOf(it->path)), 0755) &&
                platform::WriteFileBytes(it->path, it->bytes.data(), it->bytes.size()))
                chmod(os.c_str(), static_cast<mode_t>(it->mode));
        } else {
            // The file was absent when noted. If it was never created, unlink fails without
            // consequence.
            unlink(os.c_str());
        }
    }
    if (beforeFolders)
        beforeFolders();
    // Deepest first; a folder that holds anything else stays.
    for (auto it = m_files.rbegin(); it != m_files.rend(); ++it)
        for (auto folder = it->missingFolders.rbegin(); folder != it->missingFolders.rend(); ++folder)
            rmdir(platform::ToOsPath(*folder).c_str());
    m_files.clear();
}

// Leaves the files as they are now; a later PutBack finds nothing to restore.
void CNotedFiles::Forget() {
    m_files.clear();
}

// These paths are also built in CAssociationRecord::Note, and the entry's path in
// RegisterFileAssociation; a change of place has to be made in all of them.
std::vector<CString> AssociationFiles(const CString& program) {
    return {platform::FromOsPath(platform::Desktop::UserDataHome() + "/mime/packages/stitchora.xml"),
            platform::FromOsPath(platform::Desktop::ApplicationsFolder(false) + "/" + AssociationEntryId(program)),
            platform::FromOsPath(platform::Desktop::UserConfigHome() + "/mimeapps.list")};
}

void CAssociationRecord::Note(const CString& extension, const CString& program) {
    const AssociationType* chosen = FindAssociationType(extension);
    if (chosen == nullptr)
        return;
    const std::string list = platform::Desktop::UserConfigHome() + "/mimeapps.list";
    // Asked only at the very first note, before a registration can have created the list. Later
    // the answer could be about a list made by the installation itself.
    if (m_files.Empty() && m_defaults.empty())
        m_listExisted = access(list.c_str(), F_OK) == 0;
    m_files.Note(platform::FromOsPath(platform::Desktop::UserDataHome() + "/mime/packages/stitchora.xml"));
    m_files.Note(
        platform::FromOsPath(platform::Desktop::ApplicationsFolder(false) + "/" + AssociationEntryId(program)));
    // A type noted before keeps its first earlier default; the files of a further program have
    // still been noted above.
    for (const DefaultLine& line : m_defaults)
        if (line.type == chosen->type)
            return;
    // The current default has to be fetched now, because the registration that follows replaces
    // it.
    m_defaults.push_back(
        {chosen->type, AssociationEntryId(program), platform::Desktop::GetDefaultApplication(chosen->type)});
}

void CAssociationRecord::PutBack() {
    if (Empty())
        return;
    // The list of defaults is not among the noted files, so each type is set back by itself: to
    // its earlier application, or, where it had none, by removing this program's entry.
    for (auto it = m_defaults.rbegin(); it != m_defaults.rend(); ++it) {
        if (!it->earlier.empty())
            platform::Desktop::SetDefaultApplication(it->type, it->earlier);
        else
            platform::Desktop::RemoveDefaultApplication(it->type, it->entryId);
    }
    // An empty list is removed only when there was none before the first note; one the user
    // already had stays, even if empty.
    if (!m_listExisted)
        platform::Desktop::RemoveEmptyDefaultsList();
    m_defaults.clear();
    // The databases follow the files back, before the folders this registration made are removed.
    m_files.PutBack([] { platform::Desktop::RefreshDatabases(); });
}

bool RegisterFileAssociation(const CString& extension, const CString& folder, const CString& program,
                             CAssociationRecord* record) {
    const AssociationType* chosen = FindAssociationType(extension);
    if (chosen == nullptr)
        return false;
    // Has to come before the first write below, or the record would take the new files for the
    // earlier state.
    if (record != nullptr)
        record->Note(extension, program);
    // Both types are described whichever extension was asked for, because they share one package
    // file and writing only the chosen type would drop the other.
    std::vector<platform::Desktop::MimeType> types;
    for (const auto& type : kTypes)
        types.push_back({type.type, std::string("*") + type.extension, type.comment, type.commentRu});
    if (!platform::Desktop::WriteMimePackage("stitchora", types))
        return false;
    const std::string entryId = AssociationEntryId(program);
    // When this fails, the package written above stays; the caller's record is what can put the
    // earlier state back.
    if (!platform::Desktop::WriteEntry(platform::Desktop::ApplicationsFolder(false) + "/" + entryId,
                                       AssociationEntry(*chosen, folder, program)))
        return false;
    platform::Desktop::SetDefaultApplication(chosen->type, entryId);
    // Comes last, so that the databases are rebuilt from the finished package, entry and default.
    platform::Desktop::RefreshDatabases();
    return true;
}

void UnregisterFileAssociation(const CString& extension, const CString& folder, const CString& program) {
    const AssociationType* chosen = FindAssociationType(extension);
    if (chosen == nullptr)
        return;
    const std::string applications = platform::Desktop::ApplicationsFolder(false);
    const std::string entryId = AssociationEntryId(program);
    const std::string entryPath = applications + "/" + entryId;
    std::vector<BYTE> bytes;
    // An unreadable entry, or one that differs in any byte, such as one for another folder, ends
    // the call before anything is removed.
    if (!platform::ReadFileBytes(platform::FromOsPath(entryPath), bytes) ||
        std::string(bytes.begin(), bytes.end()) !=
            platform::Desktop::FormatEntry(AssociationEntry(*chosen, folder, program)))
        return;
    unlink(entryPath.c_str());
    platform::Desktop::RemoveDefaultApplication(chosen->type, entryId);
    // Checked after the unlink above, so the entry just removed no longer counts. The package
    // describes both types and may go only when neither program's entry is left.
    bool othersLeft = false;
    for (const char* id : {"stitchora.desktop", "tintarium.desktop"})
        othersLeft = othersLeft || access((applications + "/" + id).c_str(), F_OK) == 0;
    if (!othersLeft)
        platform::Desktop::RemoveMimePackage("stitchora");
    platform::Desktop::RefreshDatabases();
}

int ClassifyKeyboardLayout(const CString& layout) {
    if (layout == "ru")
        return 0;
    if (layout == "us")
        return 1;
    // 419 and 409 are decimal literals here, although layout ids are commonly written in
    // hexadecimal with these digits: the text "419" has to be read in base ten to match.
    const int value = ParseInt(layout);
    return value == 419 ? 0 : value == 409 ? 1 : 2;
}

// Loads the whole file into memory. An empty text is found in any readable file that is not empty;
// in an empty file the search ends where it begins, and the answer is false.
bool FileContainsText(const CString& path, const CString& text) {
    std::vector<BYTE> data;
    if (!platform::ReadFileBytes(path, data))
        return false;
    // Byte for byte as unsigned values: a signed char never equals a byte above 127 (Cyrillic paths).
    const auto* first = reinterpret_cast<const BYTE*>(text.data());
    return std::search(data.begin(), data.end(), first, first + text.size()) != data.end();
}

void GetLogFilePath(CString& path) {
    path = platform::GetProgramFolder() + "/Stitchora.log";
}

// Works even while that program runs: unlinking takes away the name, and the system keeps the
// file's contents until the process ends.
bool ScheduleSelfDelete(const CString& path) {
    return ForceDeleteFile(path);
}

unsigned GetConsoleOutputCodePage() {
    const char* codeset = nl_langinfo(CODESET);
    if (codeset == nullptr)
        return 0;
    // Upper case lets "utf-8" and "UTF-8" match alike. The codeset is that of the program's
    // current locale, so it reflects the user's settings only after setlocale has adopted them.
    const CString name = platform::Cp1251ToUpper(codeset);
    if (name == "CP1251" || name == "WINDOWS-1251")
        return 1251;
    if (name == "UTF-8" || name == "UTF8")
        return 65001;
    return 0;
}
