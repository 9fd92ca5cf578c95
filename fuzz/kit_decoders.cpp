// libFuzzer targets for the picture decoders of the kit and the fallback, one per FUZZ_DECODER value: the decoder
// on arbitrary bytes under small Limits, then every pixel of what it made read once.

#include "imaging/IcoReader.h"
#include "imaging/KitPictures.h"
#include "imaging/TiffLoader.h"
#include "platform/imagekit/KitCodecs.h"
#include "platform/imagekit/Limits.h"

#include <cstddef>
#include <cstdint>
#include <vector>
#include <zlib.h>

namespace {

bool Decode(std::span<const BYTE> bytes, platform::KitImage& kit) {
#if FUZZ_DECODER == 1
    // Chunks whose checksum no longer fits would all stop at the first check; mend them so mutations go deeper.
    std::vector<BYTE> mended(bytes.begin(), bytes.end());
    for (size_t at = 8; at + 12 <= mended.size();) {
        const uint32_t length =
            (uint32_t{mended[at]} << 24) | (mended[at + 1] << 16) | (mended[at + 2] << 8) | mended[at + 3];
        if (length > mended.size() - at - 12) {
            break;
        }
        const uint32_t crc = static_cast<uint32_t>(crc32(0, mended.data() + at + 4, length + 4));
        for (int i = 0; i < 4; ++i) {
            mended[at + 8 + length + i] = static_cast<BYTE>(crc >> (24 - 8 * i));
        }
        at += 12 + length;
    }
    return platform::DecodePng(mended, kit);
#elif FUZZ_DECODER == 2
    return platform::DecodeJpeg(bytes, kit);
#elif FUZZ_DECODER == 3
    CTiffLoader loader;
    return loader.Load(bytes) && loader.CopyTo(kit);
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
    static const auto limits = platform::InstallLimits(platform::Limits{1024, 1 << 18});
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
