#pragma once
// A set of pixels kept as y-x bands: rows of equal extent grouped into bands, each band a sorted list of
// disjoint, non-touching spans. The storage is kept between uses, so a warm combine allocates nothing.

#include "platform/WinTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class Region {
public:
    struct Span {
        int left;
        int right; // exclusive
        bool operator==(const Span&) const = default;
    };
    struct Band {
        int top;
        int bottom; // exclusive
        uint32_t first;
        uint32_t count;
    };

    void SetEmpty();
    void SetRect(const CRect& r);
    // NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
    int Type() const;
    bool IsEmpty() const { return m_bands.empty(); }
    const CRect& Box() const { return m_box; }
    bool Contains(int x, int y) const;
    void Offset(int dx, int dy);
    // *this = a op b for RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY; *this may be a or b. False for an unknown op.
    bool Combine(const Region& a, const Region& b, int op);
    void Swap(Region& o) noexcept;

    std::span<const Band> Bands() const { return m_bands; }
    std::span<const Span> SpansOf(const Band& b) const { return {m_spans.data() + b.first, b.count}; }
    // Index of the band holding row y, or of the first band below it (Bands().size() when none).
    size_t LowerBand(int y) const;

    // Building row by row, top to bottom; spans of a row sorted by left and disjoint.
    void BeginRows();
    void AddRow(int y, std::span<const Span> spans) { AddBand(y, y + 1, spans); }
    void AddBand(int top, int bottom, std::span<const Span> spans);
    void AddSpanRow(int y, int left, int right);
    void EndRows();

private:
    bool BandEquals(const Band& b, std::span<const Span> spans) const;

    std::vector<Band> m_bands;
    std::vector<Span> m_spans;
    CRect m_box;
};

} // namespace platform
