#include "foundation/Crc32.h"

#include <zlib.h>

uint32_t Crc32(uint32_t previous, const void* data, size_t length) {
    if (data == nullptr)
        return 0;
    return static_cast<uint32_t>(crc32_z(previous, static_cast<const Bytef*>(data), length));
}
