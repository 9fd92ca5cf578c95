/*
 * Serves bytes from memory or from a regular file through one interface, each source tracking its
 * own position. The memory source only views its bytes, so they must outlive it. The file source
 * takes its size once, in Open, and checks seeks against it; with no file open it reads nothing
 * and refuses to seek.
 */
#include "imaging/ByteSource.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

size_t CMemoryByteSource::Read(void* dst, size_t count) {
    // Seek refuses positions past the end, so the subtraction cannot wrap around.
    const size_t n = std::min(count, m_bytes.size() - m_pos);
    if (n > 0) {
        std::memcpy(dst, m_bytes.data() + m_pos, n);
        m_pos += n;
    }
    return n;
}

bool CMemoryByteSource::Seek(uint64_t position) {
    if (position > m_bytes.size()) {
        return false;
    }
    m_pos = static_cast<size_t>(position);
    return true;
}

bool CFileByteSource::Open(const CString& path) {
    Close();
    std::FILE* f = std::fopen(platform::Cp1251ToUtf8(path).c_str(), "rb");
    if (f == nullptr) {
        return false;
    }
    struct stat st {};
    // Directories, pipes and devices are refused because their reported size could not bound seeks
    // and remaining bytes.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return false;
    }
    m_file = f;
    m_size = static_cast<uint64_t>(st.st_size);
    m_pos = 0;
    return true;
}

void CFileByteSource::Close() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_size = m_pos = 0;
}

size_t CFileByteSource::Read(void* dst, size_t count) {
    if (m_file == nullptr || count == 0) {
        return 0;
    }
    const size_t n = std::fread(dst, 1, count, m_file);
    m_pos += n;
    return n;
}

bool CFileByteSource::Seek(uint64_t position) {
    if (m_file == nullptr || position > m_size || fseeko(m_file, static_cast<off_t>(position), SEEK_SET) != 0) {
        return false;
    }
    m_pos = position;
    return true;
}
