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

    std::vector<CPoint> m_points;
};

class CRingMaskCache {
public:
    explicit CRingMaskCache(size_t budgetBytes = kDefaultBudget) : m_masks(budgetBytes) {}

    // The mask of that size and percent, built when missing; valid until the next call.
    const CRingMask* Find(int width, int height, int percent);
    // Appends the mask's points to the list.
    void GetMask(int width, int height, int percent, std::vector<CPoint>& points);

    size_t Count() const { return m_masks.Count(); }
    size_t Bytes() const { return m_masks.Bytes(); }
    void SetBudget(size_t bytes) { m_masks.SetBudget(bytes); }
    void Clear() { m_masks.Clear(); }
    // Masks built so far, the first requests of each key.
    size_t BuildCount() const { return m_builds; }

    static constexpr size_t kDefaultBudget = size_t{16} << 20;

private:
    struct Key {
        int width, height, percent;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return HashInts({k.width, k.height, k.percent}); }
    };
    CLruCache<Key, CRingMask, KeyHash> m_masks;
    size_t m_builds = 0;
};

// The program's one cache, made on first use.
CRingMaskCache& GetRingMaskCache();
inline const CRingMask* GetRingMask(int width, int height, int percent) {
    return GetRingMaskCache().Find(width, height, percent);
}
