/*
 * Computes where windows and radio buttons go, from rectangles alone. PlaceClearOf is the core: it
 * tries a grid of candidate positions and keeps the one that hides least, then the nearest.
 * ArrangeClearOf calls it once for the new window and, if that place still hides another window or
 * some of the work, once more for each window to try a new layout of them all. Nothing is kept
 * between calls.
 */
#include "foundation/Placement.h"

#include "foundation/Rotation.h"

#include <algorithm>
#include <tuple>
#include <cstdlib>

CRect ComputeWindowBesideRect(const CSize& windowSize, const CRect& referenceClient, const CRect& referenceWindow,
                              bool keepLeft, int divisor, const CRect& screen) {
    const int width = windowSize.cx;
    const int height = windowSize.cy;
    int left = referenceClient.left;
    if (!keepLeft || left + width > referenceClient.right)
        left = referenceClient.right - width;
    // With divisor 2 the anchor is the middle of the reference, with 1 its bottom; a reference
    // from 100 to 500 and divisor 4 gives 200.
    const int anchor = referenceWindow.top + referenceWindow.Height() / std::max(divisor, 1);
    int top = anchor - height / 2;
    if (top + height > referenceWindow.bottom)
        top = referenceWindow.bottom - height;
    if (top < screen.top)
        top = screen.top;
    if (left < screen.left)
        left = screen.left;
    // Tested after the left edge, so the right edge wins when the window is wider than the screen.
    if (left + width > screen.right)
        left = screen.right - width;
    return CRect(left, top, left + width, top + height);
}

namespace {

int ClampSpan(int start, int length, int low, int high) {
    // The low bound wins when the span is too long. In 0 to 100, start 90 with length 30 gives 70,
    // while length 120 gives 0.
    return std::max(low, std::min(start, high - length));
}

bool CoversAny(const CRect& rect, const std::vector<CRect>& others) {
    return std::any_of(others.begin(), others.end(), [&](const CRect& o) {
        // Strict comparisons: rectangles that merely share an edge do not cover each other, which
        // lets windows stand flush side by side.
        return rect.left < o.right && o.left < rect.right && rect.top < o.bottom && o.top < rect.bottom;
    });
}

// How much of the others the rectangle hides, in square pixels.
long long CoveredArea(const CRect& rect, const std::vector<CRect>& others) {
    long long covered = 0;
    // Summed for each rectangle separately, so pixels where two of the others overlap count twice.
    for (const CRect& o : others) {
        const long long w = std::min(rect.right, o.right) - std::max(rect.left, o.left);
        const long long h = std::min(rect.bottom, o.bottom) - std::max(rect.top, o.top);
        if (w > 0 && h > 0)
            covered += w * h;
    }
    return covered;
}

} // namespace

CRect PlaceClearOf(const CRect& rect, const std::vector<CRect>& others, const CRect& area,
                   const std::vector<CRect>& work, const std::vector<CRect>& aside,
                   const std::vector<CRect>& rows) {
    const int width = rect.Width(), height = rect.Height();
    const CRect inside(CPoint(ClampSpan(rect.left, width, area.left, area.right),
                              ClampSpan(rect.top, height, area.top, area.bottom)),
                       CSize(width, height));
    if (!CoversAny(inside, others) && !CoversAny(inside, work) && !CoversAny(inside, aside) &&
        !CoversAny(inside, rows))
        return inside;
    // A candidate takes its left and its top independently from these lists, so n rectangles in
    // all give (3 + 3n) squared places: 225 for four. Duplicates do no harm.
    std::vector<int> lefts{inside.left, area.left, area.right - width};
    std::vector<int> tops{inside.top, area.top, area.bottom - height};
    for (const std::vector<CRect>* list : {&others, &work, &aside, &rows})
        for (const CRect& o : *list) {
            // In turn: flush to the right of the rectangle, flush to its left, and with left edges
            // aligned. The tops work the same way.
            lefts.insert(lefts.end(), {o.right, o.left - width, o.left});
            tops.insert(tops.end(), {o.bottom, o.top - height, o.top});
        }
    // The nearest clear place; with none, the one that hides the least of the others, then of the work, then of
    // the controls beside it, then of the lists, then the nearest.
    CRect best = inside;
    long long bestCovered = CoveredArea(inside, others);
    long long bestWork = CoveredArea(inside, work);
    long long bestAside = CoveredArea(inside, aside);
    long long bestRows = CoveredArea(inside, rows);
    // Distances count from the clamped place, not from the rectangle as passed, so `inside` starts
    // at 0 and wins all ties.
    long bestDistance = 0;
    for (int left : lefts) {
        for (int top : tops) {
            const CRect place(CPoint(left, top), CSize(width, height));
            // A window larger than the area fails here for every candidate, which leaves `inside`
            // as the answer.
            if (left < area.left || top < area.top || place.right > area.right || place.bottom > area.bottom)
                continue;
            const long long covered = CoveredArea(place, others);
            const long long hidden = CoveredArea(place, work);
            const long long hiddenAside = CoveredArea(place, aside);
            const long long hiddenRows = CoveredArea(place, rows);
            const long distance = std::labs(long(left) - inside.left) + std::labs(long(top) - inside.top);
            // Compared in order, a later value counting only when all earlier ones are equal: one
            // pixel less of the others outweighs any amount of work hidden. The strict comparison
            // keeps the first of equal places.
            if (std::tie(covered, hidden, hiddenAside, hiddenRows, distance) <
                std::tie(bestCovered, bestWork, bestAside, bestRows, bestDistance)) {
                best = place;
                bestCovered = covered;
                bestWork = hidden;
                bestAside = hiddenAside;
                bestRows = hiddenRows;
                bestDistance = distance;
            }
        }
    }
    return best;
}

CRect ArrangeClearOf(const CRect& rect, const std::vector<CRect>& others, const CRect& area, std::vector<CRect>& moved,
                     const std::vector<CRect>& work, const std::vector<CRect>& aside,
                     const std::vector<CRect>& rows) {
    moved.clear();
    const CRect alone = PlaceClearOf(rect, others, area, work, aside, rows);
    // Only the others and the work can start a new layout; a place that hides just `aside` or
    // `rows` is accepted as it is.
    const bool clear = !CoversAny(alone, others);
    if (clear && !CoversAny(alone, work))
        return alone;
    // The new window last in the list; larger windows are placed first, the others of equal size before it.
    std::vector<CRect> all = others;
    all.push_back(rect);
    std::vector<size_t> order(all.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto size = [](const CRect& r) { return static_cast<long long>(r.Width()) * r.Height(); };
    // Sorts indices, not rectangles, so `all` keeps the callers' order, on which `moved` and the
    // new window's last position depend.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return size(all[a]) > size(all[b]); });
    std::vector<CRect> placed;
    for (size_t index : order) {
        const bool own = index + 1 == all.size();
        // Tested only against windows already placed; those still to come will make way for this
        // one. The first thus moves only for the area, the work and, if it is the new window,
        // `aside` and `rows`.
        const CRect place = PlaceClearOf(all[index], placed, area, work, own ? aside : std::vector<CRect>{},
                                         own ? rows : std::vector<CRect>{});
        // One window without room drops the whole layout. `moved` is still empty here, so the
        // caller sees the others as staying.
        if (CoversAny(place, placed))
            return alone;
        all[index] = place;
        placed.push_back(place);
    }
    // Clear of each other either way: the others move only when that hides less of the work.
    if (clear) {
        // Compares the work hidden by all windows together, the others at their old places against
        // the new layout. A tie keeps them where they are.
        long long before = CoveredArea(alone, work), after = 0;
        for (const CRect& o : others)
            before += CoveredArea(o, work);
        for (const CRect& r : all)
            after += CoveredArea(r, work);
        if (after >= before)
            return alone;
    }
    moved.assign(all.begin(), all.end() - 1);
    return all.back();
}

std::vector<CRect> ComputeRadioButtonsInCircle(const CRect& frame, int count) {
    std::vector<CRect> rects;
    if (count <= 0)
        return rects;
    // The halves are integer divisions, so the centre falls on a whole pixel. A frame of 200 x 100
    // at the origin gives centre (100, 56), radius 34 and a first button centred on (100, 22).
    const double cx = (frame.left + frame.right) / 2;
    const double cy = (frame.top + frame.bottom) / 2 + 6;
    const int radius = std::min(frame.Width(), frame.Height()) / 2 - 16;
    const double step = 2 * GetPi() / count;
    CPoint p(static_cast<int>(cx), static_cast<int>(cy) - radius);
    for (int i = 0; i < count; ++i) {
        rects.emplace_back(p.x - 16, p.y - 6, p.x + 16, p.y + 6);
        // Turns p in place, so each button starts from the rounded point of the one before.
        RotatePoint(cx, cy, step, p);
    }
    return rects;
}

bool IsItemRectVisible(const CRect& item, const CRect& client) {
    const CPoint corners[] = {
        {item.left, item.top}, {item.right, item.top}, {item.right, item.bottom}, {item.left, item.bottom}};
    return std::any_of(std::begin(corners), std::end(corners), [&](const CPoint& c) { return client.PtInRect(c); });
}
