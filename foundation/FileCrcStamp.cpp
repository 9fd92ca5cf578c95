/*
 * Adds and checks a trailer made of a marker and four CRC bytes. Both directions share one chunked
 * CRC routine: appending runs it to the end of the file, checking runs it over everything but the
 * trailer. Append lifts a read-only state around the stamp, while Verify only reads. An existing
 * trailer is not looked for, so a second Append covers the first trailer as content.
 */
#include "foundation/FileCrcStamp.h"

#include "foundation/Crc32.h"
#include "foundation/FilesAndFolders.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Small enough to come from memory the process has used before: a fresh megabyte costs hundreds of page faults,
// more than reading a design.
constexpr size_t kChunkSize = 64 << 10;
constexpr size_t kCrcSize = 4;

// Closes the descriptor when its scope ends; the -1 of a failed open is held but not closed.
// Copying is disabled because two owners would close the same descriptor twice.
class CFileDescriptor {
public:
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    ~CFileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

bool IsRegularFile(int fd, off_t& size) {
    struct stat st;
    // Asks the open descriptor rather than the path, so the answer concerns the very file that is
    // read or written next.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = st.st_size;
    return true;
}

// The CRC of the file's bytes from `offset` on: `length` bytes, or up to the end when length < 0 (the count
// read is then returned in `length`).
bool CrcOfRange(int fd, off_t offset, off_t& length, uint32_t& crc) {
    const std::unique_ptr<BYTE[]> chunk(new BYTE[kChunkSize]); // read into before it is read
    crc = 0;
    off_t done = 0;
    // With a negative length the loop runs until pread reports the end; with a known one it stops
    // by itself, the last chunk being cut to what is left.
    while (length < 0 || done < length) {
        size_t want = kChunkSize;
        if (length >= 0 && static_cast<off_t>(want) > length - done)
            want = static_cast<size_t>(length - done);
        const ssize_t n = ::pread(fd, chunk.get(), want, offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        // When the length is known, an early end means the file is shorter than expected, and a
        // CRC over less than the range must not pass as the result.
        if (n < 0 || (n == 0 && length >= 0))
            return false;
        if (n == 0)
            break;
        crc = Crc32(crc, chunk.get(), static_cast<size_t>(n));
        done += n;
    }
    length = done;
    return true;
}

// Writes the trailer at the file's end; cuts a partial one off again.
bool WriteTrailer(int fd, off_t oldLength, const CString& marker, uint32_t crc) {
    std::vector<BYTE> trailer(marker.begin(), marker.end());
    trailer.resize(marker.size() + kCrcSize);
    platform::WriteLe32(trailer.data() + marker.size(), crc);
    // oldLength is the count of bytes the CRC covered, so the trailer lands directly behind them.
    if (::lseek(fd, oldLength, SEEK_SET) == oldLength && WriteFileExact(fd, trailer.data(), trailer.size()))
        return true;
    // Only an interruption is retried; after any other error the loop gives up. The caller gets
    // false either way.
    while (::ftruncate(fd, oldLength) != 0 && errno == EINTR) {
    }
    return false;
}

bool StampOpenFile(int fd, const CString& marker) {
    off_t size = 0;
    if (!IsRegularFile(fd, size))
        return false;
    // Asks for everything up to the end. The count actually read comes back in length and becomes
    // the trailer's position, in place of the size from fstat.
    off_t length = -1;
    uint32_t crc = 0;
    if (!CrcOfRange(fd, 0, length, crc))
        return false;
    return WriteTrailer(fd, length, marker, crc);
}

} // namespace

bool CFileCrcStamp::Append(const CString& path) const {
    const std::string systemPath = platform::Cp1251ToUtf8(path);
    struct stat st;
    // Tested before any permission is changed, so a folder or device is turned away untouched.
    if (::stat(systemPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    bool readOnly = false;
    if (GetReadOnly(path, readOnly) && readOnly && !ClearReadOnly(path))
        return false;
    bool ok;
    {
        // The inner block closes the file before its read-only state is put back.
        const CFileDescriptor file(::open(systemPath.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
        ok = file.Get() >= 0 && StampOpenFile(file.Get(), m_marker);
    }
    // A file that stays writable counts as a failure even if its stamp was written.
    if (readOnly && !SetReadOnly(path))
        ok = false;
    return ok;
}

int CFileCrcStamp::Verify(const CString& path) const {
    // O_NONBLOCK keeps the open from waiting for a writer when the path names a FIFO, which
    // IsRegularFile then rejects.
    const CFileDescriptor file(::open(platform::Cp1251ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    off_t size = 0;
    if (file.Get() < 0 || !IsRegularFile(file.Get(), size))
        return 2;
    const off_t trailerSize = static_cast<off_t>(m_marker.size() + kCrcSize);
    // Keeps the offsets below from going negative. A file of exactly the trailer's size passes:
    // its content is empty and its CRC is 0.
    if (size < trailerSize)
        return 2;
    std::vector<BYTE> trailer(static_cast<size_t>(trailerSize));
    if (::pread(file.Get(), trailer.data(), trailer.size(), size - trailerSize) != trailerSize ||
        std::memcmp(trailer.data(), m_marker.data(), m_marker.size()) != 0)
        return 2;
    off_t length = size - trailerSize;
    uint32_t crc = 0;
    if (!CrcOfRange(file.Get(), 0, length, crc))
        return 2;
    BYTE stored[kCrcSize];
    // Brought into the stored byte order, so comparing bytes works whatever the processor's own
    // order is.
    platform::WriteLe32(stored, crc);
    return std::memcmp(stored, trailer.data() + m_marker.size(), kCrcSize) == 0 ? 0 : 1;
}
