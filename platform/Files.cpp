#include "platform/Files.h"

#include "platform/CodePage.h"
#include "platform/FileNames.h"

#include <algorithm>
#include <cerrno>
#include <climits>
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

// When this process began, on the real-time clock: its start in clock ticks after boot, moved by the distance
// between the two clocks now.
bool ProcessStartTime(timespec& started) {
    FILE* file = std::fopen("/proc/self/stat", "re");
    if (file == nullptr)
        return false;
    char line[1024];
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    const char* fields = read ? std::strrchr(line, ')') : nullptr;
    if (fields == nullptr)
        return false;
    // After the name: state is field 3, start time field 22.
    unsigned long long ticks = 0;
    if (std::sscanf(fields + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &ticks) != 1)
        return false;
    const long perSecond = sysconf(_SC_CLK_TCK);
    timespec boot{}, real{};
    if (perSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0 || clock_gettime(CLOCK_REALTIME, &real) != 0)
        return false;
    const auto toNs = [](const timespec& t) { return static_cast<long double>(t.tv_sec) * 1e9L + t.tv_nsec; };
    const long double startNs = toNs(real) - (toNs(boot) - static_cast<long double>(ticks) * 1e9L / perSecond);
    if (startNs < 0)
        return false;
    started.tv_sec = static_cast<time_t>(startNs / 1e9L);
    started.tv_nsec = static_cast<long>(startNs - static_cast<long double>(started.tv_sec) * 1e9L);
    return true;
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

bool FindReadPath(std::string_view relative, CString& path) {
    const CString user = GetUserDataFolder() + "/" + CString(relative);
    struct stat st;
    if (stat(ToOsPath(user).c_str(), &st) == 0) {
        path = user;
        return true;
    }
    const CString installed = GetProgramFolder() + "/" + CString(relative);
    if (stat(ToOsPath(installed).c_str(), &st) == 0) {
        path = installed;
        return true;
    }
    path = user;
    return false;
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
        m_keepMode = true;
        m_mode = st.st_mode & 07777;
    }
    RemoveStaleTemporaries();
    // O_EXCL with a fresh random name: never another file's, and the umask gives a new file its usual mode.
    const std::string folder = ParentOf(m_target);
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        const CString tag = UuidToString(NewUuid()).substr(0, 8);
        m_temp = folder + "/." + NameOf(m_target) + "." + tag + ".tmp";
        m_fd = open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST) {
            break;
        }
    }
    // Held until the file is closed: another process's sweep leaves a temporary alone while its save runs, however
    // long ago the save began.
    if (m_fd >= 0) {
        flock(m_fd, LOCK_EX | LOCK_NB);
    }
    if (m_fd < 0) {
        m_temp.clear();
    }
}

namespace {

// Our temporaries: "." name "." eight hexadecimal digits ".tmp".
bool IsSafeWriterTemporary(const std::string& entry) {
    constexpr size_t kTagLength = 8;
    constexpr std::string_view kSuffix = ".tmp";
    if (entry.size() < 1 + 1 + 1 + kTagLength + kSuffix.size() || entry[0] != '.' ||
        entry.compare(entry.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return false;
    const size_t tagAt = entry.size() - kSuffix.size() - kTagLength;
    const std::string_view tag(entry.data() + tagAt, kTagLength);
    return entry[tagAt - 1] == '.' &&
           std::all_of(tag.begin(), tag.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A temporary no running save holds: its writer ended without finishing.
bool IsAbandonedTemporary(int dirFd, const char* name) {
    const int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return free;
}

// Removes the temporaries of the folder that were last written before this process began and that no running save
// holds: another process's save may have opened its temporary before this process began.
void RemoveStaleTemporariesOs(const std::string& folder) {
    timespec started{};
    if (!ProcessStartTime(started))
        return;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = readdir(dir)) {
        if (!IsSafeWriterTemporary(entry->d_name))
            continue;
        struct stat st;
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            (st.st_mtim.tv_sec < started.tv_sec ||
             (st.st_mtim.tv_sec == started.tv_sec && st.st_mtim.tv_nsec < started.tv_nsec)) &&
            IsAbandonedTemporary(dirfd(dir), entry->d_name))
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

} // namespace

void SafeFileWriter::RemoveStaleTemporaries() const {
    RemoveStaleTemporariesOs(ParentOf(m_target));
}

void RemoveStaleTemporaries(const CString& folder) {
    RemoveStaleTemporariesOs(ToOsPath(folder));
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
    bool ok = !m_failed && (!m_keepMode || fchmod(m_fd, m_mode) == 0) && fsync(m_fd) == 0;
    ok = close(m_fd) == 0 && ok;
    m_fd = -1;
    if (ok && rename(m_temp.c_str(), m_target.c_str()) == 0) {
        m_temp.clear();
        const int dir = open(ParentOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            fsync(dir);
            close(dir);
        }
        return true;
    }
    Discard();
    return false;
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
