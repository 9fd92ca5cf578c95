#pragma once
// Ring masks of the sequin: the pixels of a cell-sized ellipse outside its centred hole, found once per size and
// hole percent by drawing the ring through a clip and reading it back.

#include "platform/WinTypes.h"
#include "view/LruCache.h"

#include <vector>

class CRingMask {
public:
    // Columns left to right, each top to bottom; empty when the scratch bitmap cannot be made.
    void Build(int width, int height, int percent);

    std::vector<POINT> m_points;
};

struct CRingMaskKey {
    int width, height, percent;
    bool operator==(const CRingMaskKey&) const = default;
};
struct CRingMaskKeyHash {
    size_t operator()(const CRingMaskKey& k) const { return HashInts({k.width, k.height, k.percent}); }
};

class CRingMaskCache : public CLruCache<CRingMaskKey, CRingMask, CRingMaskKeyHash> {
public:
    static constexpr size_t kDefaultBudget = size_t{16} << 20;
    explicit CRingMaskCache(size_t budgetBytes = kDefaultBudget) : CLruCache(budgetBytes) {}

    // The mask of that size and percent, built when missing; valid until the next call.
    const CRingMask* Find(int width, int height, int percent);
};

// The program's one cache, made on first use.
CRingMaskCache& GetRingMaskCache();
inline const CRingMask* GetRingMask(int width, int height, int percent) {
    return GetRingMaskCache().Find(width, height, percent);
}
