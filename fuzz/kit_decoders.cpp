// libFuzzer targets for the picture decoders of the kit and the fallback, one per FUZZ_DECODER value: the decoder
// on arbitrary bytes under small Limits, then every pixel of what it made read once.

#include "imaging/IcoReader.h"
#include "imaging/KitPictures.h"
#include "imaging/TiffLoader.h"
#include "platform/imagekit/KitCodecs.h"
#include "platform/imagekit/Limits.h"

#include <cstddef>
#include <cstdint>

namespace {

bool Decode(std::span<const BYTE> bytes, platform::KitImage& kit) {
#if FUZZ_DECODER == 1
    return platform::DecodePng(bytes, kit);
#elif FUZZ_DECODER == 2
    return platform::DecodeJpeg(bytes, kit);
#elif FUZZ_DECODER == 3
    CTiffLoader loader;
    uint32_t width = 0, height = 0;
    if (!loader.Load(bytes)) {
        return false;
    }
    loader.GetSize(width, height);
    if (!kit.Create(static_cast<int>(width), static_cast<int>(height))) {
        return false;
    }
    for (uint32_t y = 0; y < height; ++y) {
        const BYTE* row = loader.GetRow(y);
        for (uint32_t x = 0; x < width; ++x, row += 4) {
            kit.SetPixelColor(static_cast<int>(x), static_cast<int>(y), RGB(row[0], row[1], row[2]));
        }
    }
    return true;
#elif FUZZ_DECODER == 4
    return platform::DecodeTga(bytes, kit);
#elif FUZZ_DECODER == 5
    return platform::DecodePcx(bytes, kit);
#elif FUZZ_DECODER == 6
    return DecodeIco(bytes, kit);
#elif FUZZ_DECODER == 7
    return DecodePictureBySignature(bytes, kit);
#else
#error "FUZZ_DECODER names the decoder"
#endif
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Limits::SetCurrent(platform::Limits{1024, 1 << 18});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::KitImage kit;
    if (Decode(std::span<const BYTE>(data, size), kit)) {
        unsigned sum = 0;
        for (int y = 0; y < kit.GetHeight(); ++y) {
            for (int x = 0; x < kit.GetWidth(); ++x) {
                sum += kit.GetPixelColor(x, y).rgbGreen;
            }
        }
        volatile unsigned sink = sum;
        (void)sink;
    }
    return 0;
}
