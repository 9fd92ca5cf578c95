#pragma once
// TIFF files through libtiff, opened with its messages silenced and its own allocations capped. The reader keeps
// whether libtiff reported an error since the last open, so a picture whose data fails part-way counts as failed.

#include "platform/WinTypes.h"

#include <cstdarg>
#include <cstdint>
#include <span>

struct tiff;

namespace platform {

class TiffReader {
public:
    TiffReader() = default;
    ~TiffReader();
    TiffReader(const TiffReader&) = delete;
    TiffReader& operator=(const TiffReader&) = delete;

    // A file by its (cp1251) path, or bytes that stay alive while the reader is open.
    bool OpenFile(const CString& path);
    bool OpenMemory(std::span<const BYTE> bytes);
    void Close();

    // The size the first image is shown at: its ImageWidth and ImageLength, swapped for orientations that store
    // columns as rows.
    bool GetSize(uint32_t& width, uint32_t& height) const;
    // The first image the way its orientation shows it, as 32-bit values (red, green, blue, alpha in bytes 0 to
    // 3), bottom line first, into width x height values. Grey, RGB and CMYK pictures the RGBA interface refuses
    // are read line by line, cut to 8 bits a channel. False when libtiff reports any error while reading, even if
    // it went on.
    bool ReadRGBA(uint32_t* raster, uint32_t width, uint32_t height);

private:
    static int OnError(struct tiff*, void* self, const char*, const char*, va_list);
    static int OnWarning(struct tiff*, void*, const char*, const char*, va_list);
    bool Open(const CString& path, std::span<const BYTE> bytes);

    struct tiff* m_tiff = nullptr;
    std::span<const BYTE> m_bytes;
    uint64_t m_pos = 0;
    bool m_error = false;

    friend struct TiffMemoryIo;
};

} // namespace platform
