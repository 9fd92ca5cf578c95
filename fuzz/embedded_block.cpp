// libFuzzer target: the embedded image block reader on arbitrary bytes under small Limits; a picture it reads is
// written back as a block.

#include "foundation/MemoryStream.h"
#include "imaging/Image.h"
#include "platform/imagekit/Limits.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const auto limits = platform::InstallLimits(platform::Limits{1024, 1 << 18});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The stream's bytes end where the allocation ends, so a read past them is caught.
    std::vector<BYTE> bytes(data, data + size);
    CMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CImage image;
    if (image.ReadEmbedded(in) && image.IsValid()) {
        std::vector<BYTE> out(static_cast<size_t>(image.GetEmbeddedSize(".png")));
        CMemoryStream stream(out.data(), static_cast<uint32_t>(out.size()));
        image.WriteEmbedded(stream, ".png");
    }
    return 0;
}
