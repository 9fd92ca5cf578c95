// libFuzzer target: the GIF reader on arbitrary bytes, then the writer on what it read.

#include "imaging/ImageGIF.h"
#include "platform/imagekit/Limits.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const auto limits = platform::InstallLimits(platform::Limits{1024, 1 << 18});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMemoryByteSource source(std::span<const BYTE>(data, size));
    CImageGIF impl;
    if (impl.Load(source) && impl.HasRaster()) {
        BYTE r, g, b;
        impl.GetPixelRGB(0, 0, r, g, b);
        impl.GetPixelRGB(impl.GetWidth() - 1, impl.GetHeight() - 1, r, g, b);
        std::vector<BYTE> out;
        EncodeGif(impl, out);
    }
    return 0;
}
