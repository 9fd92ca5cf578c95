/*
 * Unpacks the first entry of a zip archive straight from memory by giving minizip a table of file
 * callbacks in place of a disk file. The callbacks share one Source, a read position over the
 * caller's bytes, which serves both as the opaque pointer and as the open stream. The constructor
 * opens the archive, the destructor closes it, and each read in between moves that one position,
 * so an object serves one reader at a time.
 */
#include "foundation/MemoryZip.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

using Source = CMemoryZip::Source;

voidpf ZCALLBACK OpenSource(voidpf opaque, const void*, int mode) {
    // Reading only.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    static_cast<Source*>(opaque)->position = 0;
    return opaque;
}

// Near the end it gives fewer bytes than asked: with size 100 and position 90, a request for 32
// copies 10. The subtraction cannot wrap, as position never passes size.
uLong ZCALLBACK ReadSource(voidpf, voidpf stream, void* buffer, uLong size) {
    Source* source = static_cast<Source*>(stream);
    const size_t n = std::min<size_t>(size, source->size - source->position);
    if (n > 0)
        std::memcpy(buffer, source->data + source->position, n);
    source->position += n;
    return static_cast<uLong>(n);
}

uLong ZCALLBACK WriteSource(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK TellSource(voidpf, voidpf stream) {
    return static_cast<Source*>(stream)->position;
}

long ZCALLBACK SeekSource(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    Source* source = static_cast<Source*>(stream);
    uint64_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = source->position;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = source->size;
        break;
    default:
        return -1;
    }
    // A subtraction, because base + offset could wrap. With size 100 and base 40, offset 60 lands
    // on the end and 61 is refused, the position unchanged.
    if (offset > source->size - base)
        return -1;
    source->position = static_cast<size_t>(base + offset);
    return 0;
}

int ZCALLBACK CloseSource(voidpf, voidpf) {
    return 0;
}

int ZCALLBACK SourceError(voidpf, voidpf) {
    return 0;
}

} // namespace

CMemoryZip::CMemoryZip(const BYTE* data, size_t size) : m_source{data, size, 0} {
    zlib_filefunc64_def functions{OpenSource, ReadSource,  WriteSource, TellSource,
                                  SeekSource, CloseSource, SourceError, &m_source};
    // minizip keeps the pointer to m_source while the archive is open, one reason why the object
    // cannot be copied.
    m_zip = unzOpen2_64("", &functions);
}

CMemoryZip::~CMemoryZip() {
    if (m_zip)
        unzClose(m_zip);
}

bool CMemoryZip::ReadFirstEntry(std::vector<BYTE>& out, uint64_t maxSize) {
    out.clear();
    if (!m_zip || unzGoToFirstFile(m_zip) != UNZ_OK)
        return false;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > maxSize)
        return false;
    // minizip deciphers whenever it is given a password, so only an enciphered entry gets the empty one.
    const bool enciphered = (info.flag & 1) != 0;
    if (unzOpenCurrentFilePassword(m_zip, enciphered ? "" : nullptr) != UNZ_OK)
        return false;
    bool ok = true;
    try {
        out.resize(static_cast<size_t>(info.uncompressed_size));
    } catch (const std::bad_alloc&) {
        // Noted instead of returned: the entry is open and must still be closed below.
        ok = false;
    }
    size_t done = 0;
    while (ok && done < out.size()) {
        const unsigned chunk = static_cast<unsigned>(std::min<size_t>(out.size() - done, 1u << 20));
        const int n = unzReadCurrentFile(m_zip, out.data() + done, chunk);
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Nothing may follow the stated size.
    BYTE extra = 0;
    ok = ok && unzReadCurrentFile(m_zip, &extra, 1) == 0;
    // The close stands first so that it runs after a failure too. It is also where minizip reports
    // a wrong CRC.
    ok = unzCloseCurrentFile(m_zip) == UNZ_OK && ok;
    if (!ok)
        out.clear();
    return ok;
}
