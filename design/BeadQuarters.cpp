#include "design/BeadQuarters.h"

namespace {

constexpr int kCodes = 37;
constexpr int kFirstPartCode = 23;

// Bit q set: quarter q is covered. Codes 0..22 cover the whole cell.
constexpr unsigned char kPartMasks[kCodes - kFirstPartCode] = {
    0b0111, 0b1011, 0b1101, 0b1110, // three-quarter stitches 23..26
    0b1001, 0b0110,                 // half stitches 27, 28
    0b0001, 0b0010, 0b0100, 0b1000, // quarter stitches 29..32
    0b0001, 0b0010, 0b0100, 0b1000, // petite stitches 33..36
};

unsigned QuarterMask(int code) {
    if (code < 0 || code >= kCodes)
        return 0;
    return code < kFirstPartCode ? 0b1111 : kPartMasks[code - kFirstPartCode];
}

} // namespace

void GetQuarterCornerOffsets(int code, std::vector<CQuarterRect>& quarters) {
    quarters.clear();
    const unsigned mask = QuarterMask(code);
    for (int q = 0; q < 4; ++q) {
        if (mask & (1u << q))
            quarters.push_back({(q & 1) ? 0.5 : 0.0, (q & 2) ? 0.5 : 0.0, 0.5, 0.5});
    }
}

bool AreQuarterMasksDisjoint(int a, int b) {
    return (QuarterMask(a) & QuarterMask(b)) == 0;
}

bool IsQuarterBeadIndex(int code) {
    return code >= 22 && code <= 36;
}
