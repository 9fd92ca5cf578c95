/*
 * Represents a pixel region as bands of rows from top to bottom, each pointing at a run of
 * left-to-right spans in one shared array, with a bounding box beside them. Regions are built by
 * BeginRows, then AddBand or AddSpanRow in rising row order, then EndRows, which computes the box.
 * Combine sweeps two regions strip by strip, merges their spans and swaps the finished result in.
 * Right and bottom edges are exclusive throughout.
 */
#include "platform/dc/Region.h"

#include "platform/dc/Gdi.h"

#include <algorithm>
#include <climits>

namespace platform {

void Region::SetEmpty() {
    m_bands.clear();
    m_spans.clear();
    m_box = CRect();
}

void Region::SetRect(const CRect& r) {
    SetEmpty();
    if (r.IsRectEmpty())
        return;
    const Span s{r.left, r.right};
    m_spans.push_back(s);
    m_bands.push_back(Band{r.top, r.bottom, 0, 1});
    m_box = r;
}

int Region::Type() const {
    if (m_bands.empty())
        return NULLREGION;
    return m_bands.size() == 1 && m_bands[0].count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

size_t Region::LowerBand(int y) const {
    // Finds the first band ending below y, which need not contain y: with bands 0 to 10 and 20 to
    // 30, row 15 yields the second. Callers therefore also check the index and the band's top.
    auto it = std::upper_bound(m_bands.begin(), m_bands.end(), y, [](int v, const Band& b) { return v < b.bottom; });
    return static_cast<size_t>(it - m_bands.begin());
}

bool Region::Contains(int x, int y) const {
    if (!m_box.PtInRect(CPoint(x, y)))
        return false;
    const size_t i = LowerBand(y);
    if (i == m_bands.size() || m_bands[i].top > y)
        return false;
    for (const Span& s : SpansOf(m_bands[i])) {
        // Spans run left to right, so once x lies before one, no later span can hold it.
        if (x < s.left)
            return false;
        if (x < s.right)
            return true;
    }
    return false;
}

void Region::Offset(int dx, int dy) {
    for (Band& b : m_bands) {
        b.top += dy;
        b.bottom += dy;
    }
    for (Span& s : m_spans) {
        s.left += dx;
        s.right += dx;
    }
    // An empty region keeps its default box, whatever the offset.
    if (!m_bands.empty())
        m_box.OffsetRect(dx, dy);
}

void Region::Swap(Region& o) noexcept {
    m_bands.swap(o.m_bands);
    m_spans.swap(o.m_spans);
    std::swap(m_box, o.m_box);
}

void Region::BeginRows() {
    SetEmpty();
}

bool Region::BandEquals(const Band& b, std::span<const Span> spans) const {
    if (b.count != spans.size())
        return false;
    return std::equal(spans.begin(), spans.end(), m_spans.begin() + b.first);
}

void Region::AddBand(int top, int bottom, std::span<const Span> spans) {
    if (spans.empty() || top >= bottom)
        return;
    if (!m_bands.empty()) {
        Band& last = m_bands.back();
        // Joining adjacent bands with equal spans keeps the form minimal, which Type relies on to
        // recognise a rectangle: rows 3 and 4 with span 2 to 7 become one band from 3 to 5.
        if (last.bottom == top && BandEquals(last, spans)) {
            last.bottom = bottom;
            return;
        }
    }
    // The start index is read before the spans are appended, so it points at the first of them.
    m_bands.push_back(Band{top, bottom, static_cast<uint32_t>(m_spans.size()), static_cast<uint32_t>(spans.size())});
    m_spans.insert(m_spans.end(), spans.begin(), spans.end());
}

void Region::AddSpanRow(int y, int left, int right) {
    if (left >= right)
        return;
    const Span s{left, right};
    // Call this at most once per row: a second span for the same y would become a separate band
    // over the same row.
    AddBand(y, y + 1, std::span<const Span>(&s, 1));
}

void Region::EndRows() {
    if (m_bands.empty()) {
        m_box = CRect();
        return;
    }
    int l = INT_MAX, r = INT_MIN;
    for (const Band& b : m_bands) {
        // With sorted spans, the first and last of each band give its extent. Until this pass the
        // box is empty and Contains finds nothing.
        l = std::min(l, m_spans[b.first].left);
        r = std::max(r, m_spans[b.first + b.count - 1].right);
    }
    m_box = CRect(l, m_bands.front().top, r, m_bands.back().bottom);
}

namespace {

bool Keep(int op, bool inA, bool inB) {
    switch (op) {
    case RGN_AND:
        return inA && inB;
    case RGN_OR:
        return inA || inB;
    case RGN_XOR:
        return inA != inB;
    case RGN_DIFF:
        return inA && !inB;
    default:
        return inA;
    }
}

// Merges two sorted span lists of one band by the operation into out.
void MergeSpans(std::span<const Region::Span> a, std::span<const Region::Span> b, int op,
                std::vector<Region::Span>& out) {
    out.clear();
    size_t ia = 0, ib = 0;
    bool inA = false, inB = false;
    int start = 0;
    bool inside = false;
    while (ia < a.size() * 2 || ib < b.size() * 2) {
        // Even indices are left edges and odd ones right edges; a finished list reports INT_MAX,
        // so the other one goes on alone.
        const int xa = ia < a.size() * 2 ? (ia % 2 ? a[ia / 2].right : a[ia / 2].left) : INT_MAX;
        const int xb = ib < b.size() * 2 ? (ib % 2 ? b[ib / 2].right : b[ib / 2].left) : INT_MAX;
        const int x = std::min(xa, xb);
        // Edges at the same x are taken together, so a union of 0 to 5 and 5 to 9 stays inside at
        // 5 and gives one span.
        if (xa == x) {
            inA = !inA;
            ++ia;
        }
        if (xb == x) {
            inB = !inB;
            ++ib;
        }
        const bool now = Keep(op, inA, inB);
        if (now && !inside) {
            // When one input itself holds touching spans, the span just closed is reopened instead
            // of leaving a seam.
            if (!out.empty() && out.back().right == x) {
                start = out.back().left;
                out.pop_back();
            } else {
                start = x;
            }
            inside = true;
        } else if (!now && inside) {
            out.push_back(Region::Span{start, x});
            inside = false;
        }
    }
}

thread_local Region t_combineScratch;
thread_local std::vector<Region::Span> t_mergeScratch;

} // namespace

bool Region::Combine(const Region& a, const Region& b, int op) {
    if (op < RGN_AND || op > RGN_COPY)
        return false;
    // Building in per-thread scratch lets this region also be a or b, since the inputs stay
    // untouched until the final swap.
    Region& out = t_combineScratch;
    out.BeginRows();
    if (op == RGN_COPY) {
        out.m_bands.assign(a.m_bands.begin(), a.m_bands.end());
        out.m_spans.assign(a.m_spans.begin(), a.m_spans.end());
        out.m_box = a.m_box;
        Swap(out);
        return true;
    }
    const std::span<const Span> none;
    size_t ia = 0, ib = 0;
    const size_t na = a.m_bands.size(), nb = b.m_bands.size();
    int y = INT_MIN;
    // Each pass handles one strip in which neither input changes bands: rows 0 to 10 and 5 to 15
    // give strips 0 to 5, 5 to 10 and 10 to 15.
    while (ia < na || ib < nb) {
        const Band* ba = ia < na ? &a.m_bands[ia] : nullptr;
        const Band* bb = ib < nb ? &b.m_bands[ib] : nullptr;
        // The next row that anything covers.
        int yStart = INT_MAX;
        if (ba)
            yStart = std::min(yStart, std::max(ba->top, y));
        if (bb)
            yStart = std::min(yStart, std::max(bb->top, y));
        y = yStart;
        const bool coverA = ba && ba->top <= y;
        const bool coverB = bb && bb->top <= y;
        int yEnd = INT_MAX;
        if (ba)
            yEnd = std::min(yEnd, coverA ? ba->bottom : ba->top);
        if (bb)
            yEnd = std::min(yEnd, coverB ? bb->bottom : bb->top);
        MergeSpans(coverA ? a.SpansOf(*ba) : none, coverB ? b.SpansOf(*bb) : none, op, t_mergeScratch);
        out.AddBand(y, yEnd, t_mergeScratch);
        y = yEnd;
        // A band may cover several strips, so its index moves on only when the sweep reaches its
        // bottom.
        if (ba && ba->bottom <= y)
            ++ia;
        if (bb && bb->bottom <= y)
            ++ib;
    }
    out.EndRows();
    Swap(out);
    return true;
}

} // namespace platform
