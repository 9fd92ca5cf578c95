// libFuzzer target: a picture's size read from its head against the picture the loader makes of the same file
// under the same name. The first byte picks the name's extension, the rest is the file. A collage counts on that
// size to refuse work before doing it, so a head that tells one size of a file that loads at another traps.

#include "fuzz/ProcessFolder.h"
#include "imaging/Image.h"
#include "imaging/PictureSize.h"
#include "platform/imagekit/Limits.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The names the loader tells formats by; metafiles and collages have no head of a size.
constexpr const char* kExtensions[] = {".bmp", ".gif", ".jpg", ".png", ".tif", ".psd", ".tga", ".pcx", ".ico"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const auto limits = platform::InstallLimits(platform::Limits{512, 1 << 16});
    MakeProcessFolder("picture-head-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const char* extension = kExtensions[data[0] % std::size(kExtensions)];
    const std::filesystem::path path = ProcessFolder() / (std::string("p") + extension);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return 0;
    }
    const bool written = std::fwrite(data + 1, 1, size - 1, f) == size - 1;
    if (std::fclose(f) != 0 || !written) {
        return 0;
    }
    int64_t width = 0, height = 0;
    const bool told = ReadPictureSize(path.string(), width, height);
    bool ok = false;
    const CImage picture(path.string(), &ok);
    if (told && ok && picture.IsValid() && (picture.GetWidth() != width || picture.GetHeight() != height)) {
        __builtin_trap();
    }
    return 0;
}
