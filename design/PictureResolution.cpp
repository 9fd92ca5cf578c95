#include "design/PictureResolution.h"

#include "design/ProgramValues.h"
#include "foundation/MemoryStream.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
constexpr char kMaxImageSizeValue[] = "SerializeMaxImageSize22Feb2024";
constexpr int kDefaultMaxImageSize = 1200;
constexpr WORD kUnchosenDpi = 300;
} // namespace

int PictureSizeCodeToPercent(int code) {
    switch (code) {
    case 2:
        return 50;
    case 3:
        return 30;
    case 4:
        return 20;
    default:
        return 0;
    }
}

int GetMaxImageSize() {
    std::vector<BYTE> bytes;
    if (!ReadProgramValue(kMaxImageSizeValue, bytes) || bytes.size() != 4)
        return kDefaultMaxImageSize;
    int32_t size = 0;
    CMemoryStream stream(bytes.data(), 4);
    stream.ReadDword(size);
    return size;
}

bool SetMaxImageSize(int size) {
    BYTE bytes[4];
    CMemoryStream stream(bytes, sizeof bytes);
    stream.WriteDword(static_cast<int32_t>(size));
    return WriteProgramValue(kMaxImageSizeValue, bytes, sizeof bytes);
}

int GetMaxImageScale(double width, double height) {
    const int maximum = GetMaxImageSize();
    const double scale = maximum / std::max(width, height);
    // A zero size divides to infinity; NaN from a NaN size gives the largest side too.
    if (!(scale < maximum))
        return maximum;
    return scale <= INT_MIN ? INT_MIN : static_cast<int>(scale);
}

int GetExportDpi(WORD& storedDpi, double width, double height) {
    if (storedDpi == kUnchosenDpi)
        storedDpi = static_cast<WORD>(std::clamp(GetMaxImageScale(width, height), 0, 0xFFFF));
    return storedDpi;
}
