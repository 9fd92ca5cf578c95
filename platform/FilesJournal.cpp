#include "platform/FilesJournal.h"

#include "platform/Files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t kTagLength = 16;

// Below $XDG_DATA_HOME, in the programs' data folder.
constexpr char kJournalFolder[] = "/Stitchora/.writes";

std::string JournalFolderOs() {
    const std::string base = XdgFolderOs("XDG_DATA_HOME", ".local/share");
    return base.empty() ? std::string() : base + kJournalFolder;
}

bool IsTemporaryTag(std::string_view name) {
    return name.size() == kTagLength &&
           name.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The path an entry holds names the temporary of that tag: an absolute path of a hidden file whose name ends with
// the tag and the marker.
bool NamesTemporaryOfTag(const std::string& path, std::string_view tag) {
    const std::string ending = "." + std::string(tag) + kTemporaryMarker;
    const size_t slash = path.find_last_of('/');
    return !path.empty() && path.front() == '/' && slash != std::string::npos && slash + 1 < path.size() &&
           path[slash + 1] == '.' && path.size() - slash - 1 > ending.size() + 1 &&
           path.compare(path.size() - ending.size(), ending.size(), ending) == 0;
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

bool EarlierThan(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// One entry: when no write holds it, the temporary it names goes, then the entry. An empty entry is a write that
// was ended before it could say where it writes, unless it is younger than this process: its write may be just
// beginning.
void RemoveKilledWrite(int folderFd, const char* tag, const timespec* started) {
    const int fd = openat(folderFd, tag, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return;
    }
    char text[PATH_MAX + 1];
    const ssize_t n = pread(fd, text, sizeof text, 0);
    if (n < 0 || (n == 0 && (started == nullptr || !EarlierThan(st.st_mtim, *started)))) {
        close(fd);
        return;
    }
    const std::string temporary(text, static_cast<size_t>(n));
    struct stat found;
    if (static_cast<size_t>(n) < sizeof text && NamesTemporaryOfTag(temporary, tag) &&
        lstat(temporary.c_str(), &found) == 0 && S_ISREG(found.st_mode) && found.st_uid == geteuid())
        unlink(temporary.c_str());
    unlinkat(folderFd, tag, 0);
    close(fd);
}

} // namespace

std::string NewTemporaryTag() {
    const Uuid uuid = NewUuid();
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string tag;
    for (size_t i = 0; i < kTagLength / 2; ++i) {
        tag += kDigits[uuid[i] >> 4];
        tag += kDigits[uuid[i] & 15];
    }
    return tag;
}

mode_t NewFileMode() {
    unsigned mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr)
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        std::fclose(status);
    }
    return 0666 & ~static_cast<mode_t>(mask);
}

WriteJournalEntry::WriteJournalEntry(const std::string& tag, const std::string& temporaryOsPath) {
    const std::string folder = JournalFolderOs();
    if (folder.empty())
        return;
    // Another write may take the folder away when it leaves it empty: made again then. The data folder itself is
    // not made here (mkdir of the journal folder alone fails without it).
    for (int attempt = 0; attempt < 4 && m_fd < 0; ++attempt) {
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            break;
        m_path = folder + "/" + tag;
        m_fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0 && errno != ENOENT)
            break;
    }
    const auto written = [&] {
        const ssize_t n = write(m_fd, temporaryOsPath.data(), temporaryOsPath.size());
        return n == static_cast<ssize_t>(temporaryOsPath.size());
    };
    // A sweep holds an entry only for a moment: waiting for the lock is short.
    if (m_fd >= 0 && (flock(m_fd, LOCK_EX) != 0 || !written())) {
        unlink(m_path.c_str());
        close(m_fd);
        m_fd = -1;
    }
    if (m_fd < 0)
        m_path.clear();
}

WriteJournalEntry::~WriteJournalEntry() {
    if (m_fd < 0)
        return;
    const int failure = errno;
    unlink(m_path.c_str());
    close(m_fd);
    // Left only while writes run; another write's entry keeps it.
    rmdir(JournalFolderOs().c_str());
    errno = failure;
}

void RemoveKilledWrites() {
    const std::string folder = JournalFolderOs();
    DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
    if (dir == nullptr)
        return;
    timespec started{};
    const bool knowStart = ProcessStartTime(started);
    while (const dirent* entry = readdir(dir))
        if (IsTemporaryTag(entry->d_name))
            RemoveKilledWrite(dirfd(dir), entry->d_name, knowStart ? &started : nullptr);
    closedir(dir);
    rmdir(folder.c_str());
}

} // namespace platform
