// libFuzzer target: the BMP reader on arbitrary bytes (files with and without file header, packed DIBs), then
// every pixel of what it read and the writer.

#include "imaging/ImageBMP.h"
#include "platform/imagekit/Limits.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const auto limits = platform::InstallLimits(platform::Limits{1024, 1 << 18});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMemoryByteSource source(std::span<const BYTE>(data, size));
    CImageBMP impl;
    if (impl.Load(source)) {
        for (int y = 0; y < impl.GetHeight(); ++y) {
            for (int x = 0; x < impl.GetWidth(); ++x) {
                BYTE r, g, b;
                if (impl.GetPixelRGB(x, y, r, g, b)) {
                    impl.SetPixelRGB(x, y, b, g, r);
                }
            }
        }
        const std::vector<BYTE> file = EncodeDib(impl, true);
        CMemoryByteSource again(file);
        CImageBMP back;
        back.Load(again);
    }
    return 0;
}
