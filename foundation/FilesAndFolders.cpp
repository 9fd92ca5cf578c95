/*
 * Gathers the file and folder helpers: tests, deletion, read-only state, exact transfers, name
 * cleaning, numbered backups and generated names. Program paths are converted to the system's form
 * right before a system call, and listed names are converted back. Deletion and backups build on
 * the existence test and the read-only helpers here. Failures are reported through return values,
 * without a message to the user.
 */
#include "foundation/FilesAndFolders.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"

#include "foundation/StringResources.h"
#include "platform/Files.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string SystemPath(const CString& path) {
    return platform::ToOsPath(path);
}

bool StatPath(const CString& path, struct stat& st) {
    return ::stat(SystemPath(path).c_str(), &st) == 0;
}

} // namespace

// Only stat has to succeed, so folders count as existing too, while a link whose target is gone
// does not.
bool FileExists(const char* path) {
    struct stat st;
    return path != nullptr && StatPath(path, st);
}

bool FolderExists(const char* path) {
    // Only absolute paths pass, and one starting with two slashes is refused. DriveExists has made
    // sure of the first character, so path[1] is at worst the terminator.
    if (path == nullptr || !DriveExists(path) || path[1] == '/')
        return false;
    CString folder = path;
    // Drops a single trailing slash but keeps the root "/" whole.
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    struct stat st;
    return StatPath(folder, st) && S_ISDIR(st.st_mode);
}

std::vector<CString> FolderEntries(const CString& folder) {
    std::vector<CString> names;
    DIR* dir = opendir(platform::ToOsPath(folder).c_str());
    // A folder that cannot be opened looks the same to the caller as an empty one.
    if (dir == nullptr)
        return names;
    while (const dirent* entry = readdir(dir)) {
        const CString name = platform::FromOsPath(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    // readdir promises no order; sorting makes the listing repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool DriveExists(const CString& path) {
    // The root stands in for a drive, so this is really a test for an absolute path.
    return !path.empty() && path[0] == '/';
}

bool CreateFolderTree(const CString& path) {
    return platform::CreateFolders(path);
}

bool ForceDeleteFile(const CString& path) {
    // A file that is already gone counts as deleted.
    if (!FileExists(path))
        return true;
    bool readOnly = false;
    if (!GetReadOnly(path, readOnly))
        return false;
    if (readOnly && !ClearReadOnly(path))
        return false;
    return ::unlink(SystemPath(path).c_str()) == 0;
}

bool SetReadOnly(const CString& path) {
    return platform::ChangeReadOnly(path, true);
}

bool ClearReadOnly(const CString& path) {
    return platform::ChangeReadOnly(path, false);
}

bool GetReadOnly(const CString& path, bool& readOnly) {
    return platform::QueryReadOnly(path, readOnly);
}

namespace {

// Repeats a read or write over short transfers and interruptions until `count` bytes moved.
template <typename Byte, typename Transfer> bool TransferExact(Byte* p, size_t count, Transfer transfer) {
    // If 4 of 10 bytes were moved, the next turn asks for the other 6 from the advanced pointer. A
    // count of 0 succeeds without a transfer.
    while (count > 0) {
        const ssize_t n = transfer(p, count);
        if (n < 0 && errno == EINTR)
            continue;
        // For a read, 0 is the end of the file, so too few bytes are a failure, and the buffer may
        // then be partly filled.
        if (n <= 0)
            return false;
        p += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool WriteFileExact(int fd, const void* buffer, size_t count) {
    return TransferExact(static_cast<const char*>(buffer), count,
                         [fd](const char* p, size_t n) { return ::write(fd, p, n); });
}

bool ReadFileExact(int fd, void* buffer, size_t count) {
    return TransferExact(static_cast<char*>(buffer), count, [fd](char* p, size_t n) { return ::read(fd, p, n); });
}

bool ReadWholeFile(const CString& path, std::vector<BYTE>& data) {
    return platform::ReadFileBytes(path, data);
}

void MakeValidFileName(CString& name) {
    // Replaces character for character, so the length stays the same, but different names can
    // meet: "a/b" and "a:b" stay apart, while "a<b" and "a>b" both become "a_b". Separators are
    // replaced as well, so this takes a bare name, not a path.
    for (char& c : name) {
        switch (c) {
        case '\\':
        case '/':
            c = '-';
            break;
        case ':':
            c = '~';
            break;
        case '*':
            c = '#';
            break;
        case '?':
        case '|':
            c = '!';
            break;
        case '"':
            c = '\'';
            break;
        case '<':
        case '>':
            c = '_';
            break;
        default:
            break;
        }
    }
}

namespace {

CString CopyName(const CString& path, int number) {
    // The number goes behind the extension: "x.dat" and 2 give "x.dat2".
    return path + std::to_string(number);
}

bool CopyFileReplacing(const CString& source, const CString& target) {
    std::vector<BYTE> data;
    // The source is read completely before the target is written, so an unreadable source leaves
    // the target alone.
    return platform::ReadFileBytes(source, data) && platform::WriteFileBytes(target, data.data(), data.size());
}

} // namespace

bool MakeBackupCopies(const CString& path, int copies) {
    // Works from the oldest copy down, so each rename finds its slot already vacated. With 3
    // copies, 2 replaces 3, 1 becomes 2 and a new 1 follows. For copies of 1 or less the loop is
    // skipped, yet copy 1 is still made.
    for (int k = copies - 1; k >= 1; --k) {
        if (!FileExists(CopyName(path, k)))
            continue;
        // A failed step leaves that copy where it was; the newest copy below still counts.
        ForceDeleteFile(CopyName(path, k + 1));
        ::rename(SystemPath(CopyName(path, k)).c_str(), SystemPath(CopyName(path, k + 1)).c_str());
    }
    ForceDeleteFile(CopyName(path, 1));
    // Copied rather than renamed, so the original stays in place; this step alone decides the
    // result.
    return CopyFileReplacing(path, CopyName(path, 1));
}

CUuid::CUuid() {
    Create();
}

int CUuid::Create() {
    const platform::Uuid uuid = platform::NewUuid();
    std::copy(uuid.begin(), uuid.end(), m_uuid);
    return 0;
}

CString CUuid::ToString() const {
    platform::Uuid uuid;
    std::copy(std::begin(m_uuid), std::end(m_uuid), uuid.begin());
    return platform::UuidToString(uuid);
}

// Only composes a path with a fresh UUID on each call; no file is created. When there is no data
// folder, path is left unchanged.
bool MakeUuidFileName(const CString& extension, CString& path) {
    const CString folder = platform::GetUserDataFolder();
    if (folder.empty())
        return false;
    path = folder + "/" + CUuid().ToString() + extension;
    return true;
}

bool GetDownloadFolder(CString& folder) {
    const CString name = LoadResString(IDS_DOWNLOAD_FOLDER);
    // With an empty name the path built below would denote the installation folder itself.
    if (name.empty())
        return false;
    // The one the set-up made in the installation folder, where this user may write into it; an installation
    // for all users (or a run from the build) has its pictures in the user's own data folder.
    CString installed;
    if (CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).GetInstallPath(installed)) {
        const CString made = installed + "/" + name;
        const std::string os = platform::ToOsPath(made);
        struct stat st;
        // Creating files in a folder takes both write and search permission; if either is missing,
        // the user's own folder is used.
        if (stat(os.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(os.c_str(), W_OK | X_OK) == 0) {
            folder = made;
            return true;
        }
    }
    return platform::GetUserFolder(name, folder);
}
