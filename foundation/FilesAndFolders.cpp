#include "foundation/FilesAndFolders.h"

#include "platform/CodePage.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string SystemPath(const CString& path) {
    return platform::Cp1251ToUtf8(path);
}

bool StatPath(const CString& path, struct stat& st) {
    return ::stat(SystemPath(path).c_str(), &st) == 0;
}

bool ChangeWriteBits(const CString& path, bool writable) {
    struct stat st;
    if (!StatPath(path, st))
        return false;
    const mode_t mode = writable ? (st.st_mode | S_IWUSR) : (st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
    return ::chmod(SystemPath(path).c_str(), mode & 07777) == 0;
}

} // namespace

bool FileExists(const char* path) {
    struct stat st;
    return path != nullptr && StatPath(path, st);
}

bool FolderExists(const char* path) {
    if (path == nullptr || !DriveExists(path) || path[1] == '/')
        return false;
    CString folder = path;
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    struct stat st;
    return StatPath(folder, st) && S_ISDIR(st.st_mode);
}

bool DriveExists(const CString& path) {
    return !path.empty() && path[0] == '/';
}

bool CreateFolderTree(const CString& path) {
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/')
            continue;
        const CString folder = path.substr(0, i);
        if (!FolderExists(folder) && ::mkdir(SystemPath(folder).c_str(), 0777) != 0)
            return false;
    }
    if (FolderExists(path))
        return true;
    return ::mkdir(SystemPath(path).c_str(), 0777) == 0;
}

bool GetFileStatus(const CString& path, CFileStatus& status) {
    struct statx sx;
    if (::statx(AT_FDCWD, SystemPath(path).c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return false;
    status.m_mtime = sx.stx_mtime.tv_sec;
    status.m_atime = sx.stx_atime.tv_sec;
    status.m_ctime = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
    status.m_size = sx.stx_size;
    status.m_attribute = 0;
    if ((sx.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        status.m_attribute |= FILE_ATTRIBUTE_READONLY;
    if (S_ISDIR(sx.stx_mode))
        status.m_attribute |= FILE_ATTRIBUTE_DIRECTORY;
    return true;
}

bool ForceDeleteFile(const CString& path) {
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
    return ChangeWriteBits(path, false);
}

bool ClearReadOnly(const CString& path) {
    return ChangeWriteBits(path, true);
}

bool GetReadOnly(const CString& path, bool& readOnly) {
    struct stat st;
    if (!StatPath(path, st))
        return false;
    readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return true;
}

namespace {

// Repeats a read or write over short transfers and interruptions until `count` bytes moved.
template <typename Byte, typename Transfer> bool TransferExact(Byte* p, size_t count, Transfer transfer) {
    while (count > 0) {
        const ssize_t n = transfer(p, count);
        if (n < 0 && errno == EINTR)
            continue;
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
    const int fd = ::open(SystemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        try {
            data.assign(static_cast<size_t>(st.st_size), 0);
            ok = ReadFileExact(fd, data.data(), data.size());
        } catch (const std::bad_alloc&) {
            errno = ENOMEM;
            ok = false;
        }
    }
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return ok;
}

void MakeValidFileName(CString& name) {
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
    return path + std::to_string(number);
}

// Copies through a temporary file beside the target, so the target is either the whole copy or untouched.
bool CopyFileReplacing(const CString& source, const CString& target) {
    std::vector<BYTE> data;
    struct stat st;
    if (!ReadWholeFile(source, data) || !StatPath(source, st))
        return false;
    const CString temporary = target + ".tmp" + CUuid().ToString();
    const int fd = ::open(SystemPath(temporary).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = WriteFileExact(fd, data.data(), data.size()) && ::fchmod(fd, st.st_mode & 07777) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(SystemPath(temporary).c_str(), SystemPath(target).c_str()) == 0;
    if (!ok) {
        const int savedErrno = errno;
        ::unlink(SystemPath(temporary).c_str());
        errno = savedErrno;
    }
    return ok;
}

} // namespace

bool MakeBackupCopies(const CString& path, int copies) {
    for (int k = copies - 1; k >= 1; --k) {
        if (!FileExists(CopyName(path, k)))
            continue;
        // A failed step leaves that copy where it was; the newest copy below still counts.
        ForceDeleteFile(CopyName(path, k + 1));
        ::rename(SystemPath(CopyName(path, k)).c_str(), SystemPath(CopyName(path, k + 1)).c_str());
    }
    ForceDeleteFile(CopyName(path, 1));
    return CopyFileReplacing(path, CopyName(path, 1));
}

CUuid::CUuid() {
    Create();
}

int CUuid::Create() {
    uuid_generate(m_uuid);
    return 0;
}

CString CUuid::ToString() const {
    char text[37];
    uuid_unparse_lower(m_uuid, text);
    return text;
}
