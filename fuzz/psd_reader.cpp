// libFuzzer target: the PSD reader on arbitrary bytes, then every pixel of the raster it made.

#include "imaging/ImageBMP.h"
#include "imaging/PsdReader.h"
#include "platform/imagekit/Limits.h"

#include <cstddef>
#include <cstdint>

// The static keeps what InstallLimits returned until the process ends, so the limits set once here
// hold for every input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const auto limits = platform::InstallLimits(platform::Limits{1024, 1 << 18});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CPsdReader reader;
    // LoadPsdBytes reports success as 0, so the bitmap is taken only then, and it is still tested
    // for null before use.
    if (reader.LoadPsdBytes(data, size) == 0) {
        if (auto bitmap = reader.DetachBitmap()) {
            unsigned sum = 0;
            for (int y = 0; y < bitmap->GetHeight(); ++y) {
                for (int x = 0; x < bitmap->GetWidth(); ++x) {
                    BYTE r, g, b;
                    if (bitmap->GetPixelRGB(x, y, r, g, b)) {
                        sum += r + g + b;
                    }
                }
            }
            // Storing the sum in a volatile keeps the compiler from dropping the pixel reads as
            // unused work.
            static volatile unsigned sink;
            sink = sum;
        }
    }
    return 0;
}
