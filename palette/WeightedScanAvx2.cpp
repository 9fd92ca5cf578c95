// The scan kernel built for AVX2 (this file alone is compiled with it).
#include "palette/WeightedScanKernel.h"

namespace nearest_detail {

int ScanWeightedAvx2(const float* red, const float* green, const float* blue, size_t padded, float r, float g, float b,
                     float start, float* sums) {
    return ScanWeighted(red, green, blue, padded, r, g, b, start, sums);
}

} // namespace nearest_detail
