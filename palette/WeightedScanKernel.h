#pragma once
// The nearest-colour scan of CNearestColorCache, written over GCC vector types.
//
// It answers exactly what the plain scan answers: the first colour of smallest float distance, where a distance
// is the root of the weighted sum of squares. Pass 1 finds the first smallest sum without any root. The root
// can make two neighbouring sums equal, so pass 2 looks, among the colours before that one, for the first whose
// root equals the winner's. Internal linkage: each file that includes this has its own copy.

#include "palette/ColorDistance.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr int kScanLanes = 8;
constexpr int kScanPadding = 2 * kScanLanes;
typedef float ScanFloats __attribute__((vector_size(32)));
typedef int32_t ScanInts __attribute__((vector_size(32)));

// Channels in separate arrays padded to a multiple of kScanPadding with colours far beyond any real distance;
// sums receives every colour's sum. Answers the position of the nearest colour, or -1 when none lies below the
// start distance.
inline int ScanWeighted(const float* red, const float* green, const float* blue, size_t padded, float r, float g,
                        float b, float start, float* sums) {
    const ScanFloats qr = {r, r, r, r, r, r, r, r};
    const ScanFloats qg = {g, g, g, g, g, g, g, g};
    const ScanFloats qb = {b, b, b, b, b, b, b, b};
    const float w = color_distance::kGreenWeight;
    const ScanFloats wg = {w, w, w, w, w, w, w, w};
    const float huge = 3.0e38f;
    // Two running minima, over even and odd blocks, so one block need not wait for the one before.
    ScanFloats best0 = {huge, huge, huge, huge, huge, huge, huge, huge}, best1 = best0;
    ScanInts pos0 = {-1, -1, -1, -1, -1, -1, -1, -1}, pos1 = pos0;
    ScanInts pos = {0, 1, 2, 3, 4, 5, 6, 7};
    auto block = [&](size_t i, ScanFloats& best, ScanInts& bestPos) {
        ScanFloats vr, vg, vb;
        __builtin_memcpy(&vr, red + i, sizeof vr);
        __builtin_memcpy(&vg, green + i, sizeof vg);
        __builtin_memcpy(&vb, blue + i, sizeof vb);
        const ScanFloats dr = vr - qr, dg = vg - qg, db = vb - qb;
        // Red and blue weigh 1.0: multiplying by it changes no bit. Same order of operations as the plain distance.
        const ScanFloats sum = dr * dr + dg * dg * wg + db * db;
        __builtin_memcpy(sums + i, &sum, sizeof sum);
        const ScanInts take = sum < best;
        best = take ? sum : best;
        bestPos = take ? pos : bestPos;
        pos += kScanLanes;
    };
    for (size_t i = 0; i < padded; i += 2 * kScanLanes) {
        block(i, best0, pos0);
        block(i + kScanLanes, best1, pos1);
    }
    // The smallest sum, then the smallest position holding it (branch-free: the lanes are data, not decisions).
    float minSum = huge;
    for (int l = 0; l < kScanLanes; ++l) {
        minSum = best0[l] < minSum ? best0[l] : minSum;
        minSum = best1[l] < minSum ? best1[l] : minSum;
    }
    int32_t first = INT32_MAX;
    for (int l = 0; l < kScanLanes; ++l) {
        const int32_t p0 = best0[l] == minSum ? pos0[l] : INT32_MAX;
        const int32_t p1 = best1[l] == minSum ? pos1[l] : INT32_MAX;
        first = p0 < first ? p0 : first;
        first = p1 < first ? p1 : first;
    }
    if (first == INT32_MAX || first < 0)
        return -1;
    const float root = color_distance::Root(minSum);
    if (!(root < start))
        return -1;
    // A sum whose root rounds to the same float lies within a few units in the last place above minSum; such a
    // sum before the winner is rare, so one pass tells whether there is any before looking for it.
    const float limit = minSum + minSum * 0x1p-20f + 0x1p-126f;
    const ScanFloats limits = {limit, limit, limit, limit, limit, limit, limit, limit};
    const size_t before = static_cast<size_t>(first);
    const size_t whole = before - before % kScanLanes;
    ScanInts near = {0, 0, 0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < whole; i += kScanLanes) {
        ScanFloats s;
        __builtin_memcpy(&s, sums + i, sizeof s);
        near |= s <= limits;
    }
    int32_t any = 0;
    for (int l = 0; l < kScanLanes; ++l)
        any |= near[l];
    for (size_t j = any ? 0 : whole; j < before; ++j)
        if (sums[j] <= limit && color_distance::Root(sums[j]) == root)
            return static_cast<int>(j);
    return first;
}

} // namespace
