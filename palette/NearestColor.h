#pragma once
// Nearest-colour matching over a plain vector of palette colours, and the memo caches a picture conversion uses,
// where the same pixel colours come up again and again.

#include "palette/PaletteColor.h"
#include "palette/RgbColor.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CColorSet;

// The enabled colour of the kind nearest by the metric (CRgbColor::GetDistanceBy, truncated to int); the first of
// equal distances wins. -1 when no colour qualifies.
int FindNearestColorOfKindInList(const std::vector<CPaletteColor>& colors, const CRgbColor& color, int kind,
                                 BYTE* beadShape, int metric);

namespace nearest_detail {

struct Answer {
    int32_t index;
    BYTE beadShape;
};

// COLORREF -> answer. Plain colours (high byte 0) go into pages of a table indexed by the colour, allocated
// as they are first touched; anything else into a small open-addressing map.
class AnswerMap {
public:
    AnswerMap();
    ~AnswerMap();
    bool Find(COLORREF key, Answer& answer) const;
    void Insert(COLORREF key, const Answer& answer);

private:
    static constexpr int kPageBits = 12;
    struct Slot {
        COLORREF key;
        Answer answer;
        bool used;
    };
    size_t SlotOf(COLORREF key) const;
    void Grow();

    // An entry is 0 when empty, else (index + 2) << 8 | bead shape.
    std::vector<std::unique_ptr<uint32_t[]>> m_pages;
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

class WeightedScan;
class KindScan;

} // namespace nearest_detail

// Nearest enabled colour of a palette by the float weighted RGB distance, looked for among the few colours that
// a grid over the RGB cube names for the colour's cell (CNearestColorGrid). The colours it searches are those of
// the palette when it was built: one cache serves one conversion.
class CNearestColorCache {
public:
    explicit CNearestColorCache(const CColorSet& palette);
    ~CNearestColorCache();
    CNearestColorCache(const CNearestColorCache&) = delete;
    CNearestColorCache& operator=(const CNearestColorCache&) = delete;

    // The colour's index, or -1 (the shape then stays as it was, and is remembered so).
    int FindNearest(COLORREF color, BYTE& beadShape);

private:
    nearest_detail::AnswerMap m_answers;
    const CColorSet& m_palette;
    std::unique_ptr<nearest_detail::WeightedScan> m_scan;
};

// The same within one colour kind and by a chosen metric (codes of CRgbColor::GetDistanceBy).
class CNearestKindColorCache {
public:
    CNearestKindColorCache(const std::vector<CPaletteColor>& colors, int kind, int metric);
    ~CNearestKindColorCache();
    CNearestKindColorCache(const CNearestKindColorCache&) = delete;
    CNearestKindColorCache& operator=(const CNearestKindColorCache&) = delete;

    int FindNearest(COLORREF color, BYTE& beadShape);

private:
    nearest_detail::AnswerMap m_answers;
    const std::vector<CPaletteColor>& m_colors;
    int m_kind;
    int m_metric;
    std::unique_ptr<nearest_detail::KindScan> m_scan;
};
