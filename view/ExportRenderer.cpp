#include "view/ExportRenderer.h"

#include <algorithm>

CSize GetSupersampledSize(const CSize& wanted, int startFactor) {
    for (int f = std::max(startFactor, 1); f > 1; --f) {
        const long long w = static_cast<long long>(wanted.cx) * f, h = static_cast<long long>(wanted.cy) * f;
        if (w <= kMaxSupersampledSide && h <= kMaxSupersampledSide) {
            return CSize(static_cast<int>(w), static_cast<int>(h));
        }
    }
    return wanted;
}
