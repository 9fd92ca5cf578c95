/*
 * Works out the resolution of exported pictures from a stored limit on their longest side.
 * GetExportDpi gets it through GetMaxImageScale and FitImageScale and keeps it in the export
 * settings it is given.
 */
#include "design/PictureResolution.h"

#include "design/ImageExportParam.h"
#include "foundation/SerializeValue.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
constexpr char kMaxImageSizeValue[] = "SerializeMaxImageSize22Feb2024";
constexpr int kUnchosenDpi = 300;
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
    // Read only: the persisted value's holder would write it back.
    BYTE bytes[foundation_detail::StoredSize<int>()];
    return foundation_detail::LoadSerializedBytes(kMaxImageSizeValue, bytes, sizeof bytes)
               ? foundation_detail::DecodeStored<int>(bytes)
               : kDefaultMaxImageSize;
}

void SetMaxImageSize(int size) {
    int stored = 0;
    CSerializeValue<int> value(kMaxImageSizeValue, &stored, kDefaultMaxImageSize);
    // Assigned after the holder is bound to the variable, so the new size is what gets written
    // back.
    stored = size;
}

int GetMaxImageScale(double width, double height) {
    return FitImageScale(GetMaxImageSize(), width, height);
}

int FitImageScale(int maximum, double width, double height) {
    // With a limit of 1200, 8 by 10 inches gives 120; 0.5 by 0.5 would give 2400 and is held at
    // 1200.
    const double scale = maximum / std::max(width, height);
    // A zero size divides to infinity; NaN from a NaN size gives the largest side too.
    if (!(scale < maximum))
        return maximum;
    return scale <= INT_MIN ? INT_MIN : static_cast<int>(scale);
}

int GetExportDpi(CImageExportParam& param, double width, double height) {
    // Once replaced, the resolution is returned as it stands and later sizes have no effect,
    // unless it came out as 300 itself.
    if (param.GetResolution() == kUnchosenDpi)
        param.SetResolution(GetMaxImageScale(width, height));
    return param.GetResolution();
}
