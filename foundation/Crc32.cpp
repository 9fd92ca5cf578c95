#include "foundation/Crc32.h"

#include <libdeflate.h>

// libdeflate's CRC folds with the processor's carry-less multiply: a design file's tens of megabytes are
// checked several times faster than zlib's table walk, which a save of a large design waited on.
uint32_t Crc32(uint32_t previous, const void* data, size_t length) {
    if (data == nullptr)
        return 0;
    return libdeflate_crc32(previous, data, length);
}
