#include "platform/Files.h"

#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/FilesJournal.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <new>
#include <pwd.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <uuid/uuid.h>

namespace platform {

namespace {

constexpr char kProductFolder[] = "Stitchora";

std::string HomeFolderOs() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/') {
        return home;
    }
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        return pw->pw_dir;
    }
    return {};
}

std::string ParentOf(const std::string& osPath) {
    const size_t slash = osPath.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : osPath.substr(0, slash);
}

std::string NameOf(const std::string& osPath) {
    const size_t slash = osPath.find_last_of('/');
    return slash == std::string::npos ? osPath : osPath.substr(slash + 1);
}

bool IsFolderOs(const std::string& osPath) {
    struct stat st;
    return stat(osPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteAll(int fd, const BYTE* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The user's product folder below an XDG base folder, made private when it is ours.
std::string UserProductFolderOs(const char* variable, const char* fallbackBelowHome) {
    const std::string base = XdgFolderOs(variable, fallbackBelowHome);
    if (base.empty()) {
        return {};
    }
    const std::string folder = base + "/" + kProductFolder;
    return CreatePrivateFolderOs(folder) ? folder : std::string();
}

} // namespace

std::string ToOsPath(std::string_view path) {
    return Cp1251ToUtf8(path);
}

CString FromOsPath(std::string_view osPath) {
    return Utf8ToCp1251(osPath);
}

CString GetProgramFile() {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) {
        return {};
    }
    buffer.resize(static_cast<size_t>(n));
    return FromOsPath(buffer);
}

CString GetProgramFolder() {
    const CString file = GetProgramFile();
    return file.empty() ? CString() : CString(ParentOf(file));
}

CString GetUserDataFolder() {
    return FromOsPath(UserProductFolderOs("XDG_DATA_HOME", ".local/share"));
}

bool GetUserFolder(std::string_view relative, CString& folder) {
    const CString base = GetUserDataFolder();
    if (base.empty()) {
        return false;
    }
    folder = base + "/" + CString(relative);
    return CreateFolders(folder);
}

bool CreateFolders(const CString& path) {
    return CreateFoldersOs(ToOsPath(path), 0777);
}

bool QueryReadOnly(const CString& path, bool& readOnly) {
    struct stat st;
    if (stat(ToOsPath(path).c_str(), &st) != 0) {
        return false;
    }
    readOnly = (st.st_mode & 0222) == 0;
    return true;
}

bool ChangeReadOnly(const CString& path, bool readOnly) {
    const std::string os = ToOsPath(path);
    struct stat st;
    if (stat(os.c_str(), &st) != 0) {
        return false;
    }
    const mode_t mode = readOnly ? (st.st_mode & ~mode_t(0222)) : (st.st_mode | S_IWUSR);
    return chmod(os.c_str(), mode & 07777) == 0;
}

bool ReadFileBytes(const CString& path, std::vector<BYTE>& data) {
    data.clear();
    const int fd = open(ToOsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = false;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        try {
            data.resize(static_cast<size_t>(st.st_size));
            size_t done = 0;
            while (done < data.size()) {
                const ssize_t n = read(fd, data.data() + done, data.size() - done);
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                if (n <= 0) {
                    break;
                }
                done += static_cast<size_t>(n);
            }
            ok = done == data.size();
        } catch (const std::bad_alloc&) {
        }
    }
    close(fd);
    if (!ok) {
        data.clear();
    }
    return ok;
}

bool WriteFileBytes(const CString& path, const void* data, size_t size) {
    SafeFileWriter writer(path);
    return writer.Write(data, size) && writer.Commit();
}

SafeFileWriter::SafeFileWriter(const CString& path, ReadOnlyTarget readOnly) : m_target(ToOsPath(path)) {
    struct stat st;
    if (lstat(m_target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = realpath(m_target.c_str(), nullptr)) {
            m_target = real;
            std::free(real);
        }
    }
    if (stat(m_target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || ((st.st_mode & 0222) == 0 && readOnly == ReadOnlyTarget::Refuse)) {
            return;
        }
        m_mode = st.st_mode & 07777;
    } else {
        m_mode = NewFileMode();
    }
    RemoveKilledWrites();
    // O_EXCL with a fresh random name: never another file's. Private until Commit gives it the target's mode, so a
    // private file's new content is never readable by others, not even after a kill.
    const std::string folder = ParentOf(m_target);
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        const std::string tag = NewTemporaryTag();
        m_temp = folder + "/." + NameOf(m_target) + "." + tag + kTemporaryMarker;
        // Noted before the temporary exists, so that a kill at any moment leaves nothing the next start misses.
        m_journal = std::make_unique<WriteJournalEntry>(tag, m_temp);
        m_fd = open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_fd < 0) {
            const int failure = errno;
            m_journal.reset();
            if (failure != EEXIST)
                break;
        }
    }
    if (m_fd < 0) {
        m_temp.clear();
    }
}

SafeFileWriter::~SafeFileWriter() {
    Discard();
}

void SafeFileWriter::Discard() {
    // Clearing up after a failure must not replace the failure's own reason.
    const int failure = errno;
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        unlink(m_temp.c_str());
        m_temp.clear();
    }
    m_journal.reset();
    errno = failure;
}

bool SafeFileWriter::Write(const void* data, size_t size) {
    if (m_fd < 0 || m_failed) {
        return false;
    }
    if (size > 0 && !WriteAll(m_fd, static_cast<const BYTE*>(data), size)) {
        m_failed = true;
        return false;
    }
    // A large file's written bytes are sent on their way to the disk while the caller makes the next ones, so
    // the flush in Commit has little left to wait for. Only a start: a refusal changes nothing, Commit's fsync
    // decides.
    constexpr uint64_t kWritebackStep = uint64_t(4) << 20;
    m_written += size;
    if (m_written - m_writebackFrom >= kWritebackStep) {
        sync_file_range(m_fd, static_cast<off_t>(m_writebackFrom), static_cast<off_t>(m_written - m_writebackFrom),
                        SYNC_FILE_RANGE_WRITE);
        m_writebackFrom = m_written;
    }
    return true;
}

bool SafeFileWriter::Commit() {
    if (m_fd < 0) {
        return false;
    }
    // fsync covers what a library wrote through TempOsPath too: it is the same file.
    bool ok = !m_failed && fchmod(m_fd, m_mode) == 0 && fsync(m_fd) == 0;
    ok = close(m_fd) == 0 && ok;
    m_fd = -1;
    // The journal's entry, and with it the lock that keeps sweeps away, goes only once the temporary is in place.
    if (ok && rename(m_temp.c_str(), m_target.c_str()) == 0) {
        m_temp.clear();
        const int dir = open(ParentOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            fsync(dir);
            close(dir);
        }
        m_journal.reset();
        return true;
    }
    Discard();
    return false;
}

void MeetFileSizeLimitAsFullDisk() {
    signal(SIGXFSZ, SIG_IGN);
}

Uuid NewUuid() {
    Uuid uuid;
    uuid_generate_random(uuid.data());
    return uuid;
}

CString UuidToString(const Uuid& uuid) {
    char text[37];
    uuid_unparse_lower(uuid.data(), text);
    return text;
}

std::string XdgFolderOs(const char* variable, const char* fallbackBelowHome) {
    const char* value = std::getenv(variable);
    if (value && *value == '/') {
        return value;
    }
    const std::string home = HomeFolderOs();
    return home.empty() ? std::string() : home + "/" + fallbackBelowHome;
}

bool CreateFoldersOs(const std::string& osPath, mode_t mode) {
    if (osPath.empty()) {
        return false;
    }
    for (size_t slash = osPath.find('/', 1); slash != std::string::npos; slash = osPath.find('/', slash + 1)) {
        const std::string part = osPath.substr(0, slash);
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST) {
            return false;
        }
    }
    if (mkdir(osPath.c_str(), mode) != 0 && errno != EEXIST) {
        return false;
    }
    return IsFolderOs(osPath);
}

bool CreatePrivateFolderOs(const std::string& osPath) {
    if (!CreateFoldersOs(osPath, 0700)) {
        return false;
    }
    struct stat st;
    if (stat(osPath.c_str(), &st) != 0) {
        return false;
    }
    // On a read-only disk the folder cannot be made private, and nobody can write into it either: it is used
    // as it is.
    if (st.st_uid == geteuid() && (st.st_mode & 077) != 0) {
        return chmod(osPath.c_str(), st.st_mode & 07700) == 0 || errno == EROFS;
    }
    return true;
}

} // namespace platform
