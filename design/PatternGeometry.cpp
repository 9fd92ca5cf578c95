// CPattern: bead rectangles in pixels, the rendered image's size, hit tests and the bead collections of the mouse
// tools.

#include "design/BeadQuarters.h"
#include "design/LatticeLine.h"
#include "design/Pattern.h"
#include "design/RingLayout.h"
#include "foundation/Line2D.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/Numbers.h"

#include <algorithm>
#include <cmath>

namespace {

// The stored byte is the effect code plus one, which leaves 0 free to mean the effect of the
// palette colour. Byte 1 is code 0, and byte 37 is code 36.
int GetEffectCodeOfByte(BYTE effect) {
    return effect == 0 ? EFFECT_OF_PALETTE_COLOR : effect - 1;
}

} // namespace

// Takes a point in the bead's unit square, y upward, and returns the sub-cell there, or -1 for a
// bead without sub-cells. Beads split into quarters are searched by rectangle, others by an even
// grid.
int CBeadCell::GetSubCellIndexAt(double x, double y) const {
    const int count = m_subCells.size();
    if (count == 0)
        return -1;
    bool quarters = false;
    // Two or more sub-cells count as quarters when one has a quarter effect or when two of them
    // differ in effect. Equal effects that aren't quarters leave the bead to the grid below.
    if (count >= 2) {
        for (int i = 0; i < count && !quarters; ++i) {
            quarters = m_subCells[i].m_effect != 0 && IsQuarterBeadIndex(GetEffectCodeOfByte(m_subCells[i].m_effect));
            for (int j = 0; j < i && !quarters; ++j)
                quarters = m_subCells[j].m_effect != m_subCells[i].m_effect;
        }
    }
    if (quarters) {
        // Quarters are laid out from the cell's upper left corner.
        const double down = 1 - y;
        std::vector<CQuarterRect> rects;
        for (int i = 0; i < count; ++i) {
            const int code = GetEffectCodeOfByte(m_subCells[i].m_effect);
            // A code outside the range 0 to 36 is treated as covering the whole cell.
            if (code < 0 || code > 36)
                rects = {{0, 0, 1, 1}};
            else
                GetQuarterCornerOffsets(code, rects);
            for (const CQuarterRect& q : rects) {
                // Edges are inclusive, so on a shared edge the sub-cell with the lower index wins.
                if (x >= q.x && x <= q.x + q.width && down >= q.y && down <= q.y + q.height)
                    return i;
            }
        }
        // A point that no rectangle contains falls back to the first sub-cell.
        return 0;
    }
    // Sub-cells are numbered from the top row while y points up, so the row is reversed. With d =
    // 2, the point (0.7, 0.2) gives column 1, row 0 and index (2 - 1 - 0) * 2 + 1 = 3. Points
    // outside the unit square land in the border cells, because both loops stop at d - 1.
    const int d = GetDrawDivisions();
    int column = 0, row = 0;
    while (column < d - 1 && static_cast<double>(column + 1) / d < x)
        ++column;
    while (row < d - 1 && static_cast<double>(row + 1) / d < y)
        ++row;
    return (d - 1 - row) * d + column;
}

// Scales the bead by the ratio of target to physical size: a bead 2 wide in a design 100 wide
// takes 8 pixels of a 400 pixel target.
void CPattern::GetBeadSizeInRect(const CRect& target, int part, double& width, double& height) const {
    const CDesignPart& p = GetPart(part);
    width = target.Width() * p.m_beadWidth / m_physicalWidth;
    height = target.Height() * p.m_beadHeight / m_physicalHeight;
}

CRect CPattern::GetBeadRect(const CBeadCell& bead, const CRect& target, int part) const {
    double w = 0, h = 0;
    GetBeadSizeInRect(target, part, w, h);
    const double cx = target.left + target.Width() * bead.m_x, cy = target.top + target.Height() * bead.m_y;
    // The edges are rounded, not the size. Beads that touch therefore meet at the same pixel edge,
    // while their pixel widths may differ by one.
    return CRect(RoundToInt(cx - w / 2), RoundToInt(cy - h / 2), RoundToInt(cx + w / 2), RoundToInt(cy + h / 2));
}

CRect CPattern::GetBeadImageRect(const CBeadCell& bead, int part) const {
    return GetBeadRect(bead, m_imageRect, part);
}

// Chooses a size with the design's proportions and about m_renderPixelBudget pixels. Unusable
// dimensions give 100 by 100.
void CPattern::GetRenderImageSize(CSize& size) const {
    size = CSize(100, 100);
    const double w = m_physicalWidth, h = m_physicalHeight, budget = m_renderPixelBudget;
    if (!(w > 0) || !(h > 0) || !(budget > 0) || !std::isfinite(w) || !std::isfinite(h))
        return;
    // The height for a width of 1000, and then the factor that brings the area to the budget. For
    // 200 by 100 and 2,000,000 pixels, a is 500, b is 0.5 and the result is 2000 by 1000. The
    // minimum of 100 per side can exceed the budget for very long designs.
    const double a = 1000 * h / w;
    const double b = std::sqrt(1000 * a / budget);
    size = CSize(std::max(100, RoundToInt(1000 / b)), std::max(100, RoundToInt(a / b)));
}

namespace {

// The nearest bead among those the filter accepts, parts from the last to the first, ties to the bead found
// first; then the limit of 1.3 bead sizes and the sub-cell under the point.
template <class Filter> bool HitTest(CPattern& design, double x, double y, CBeadHit& hit, Filter accept) {
    hit.Reset();
    // Also a limit: beads 1000 or more physical units away are not found.
    double best = 1000;
    int bestPart = -1, bestBead = -1;
    const double w = design.m_physicalWidth, h = design.m_physicalHeight;
    for (int part = design.GetPartCount() - 1; part >= 0; --part) {
        const CDesignPart& p = design.GetPart(part);
        if (!p.m_visible)
            continue;
        for (int i = 0; i < p.GetBeadCount(); ++i) {
            const CBeadCell& bead = p.m_beads[i];
            if (!accept(bead))
                continue;
            // Differences are scaled to physical units first, since fractions of width and height
            // are not comparable in a design that isn't square.
            const double dx = (bead.m_x - x) * w, dy = (bead.m_y - y) * h;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < best) {
                best = d;
                bestPart = part;
                bestBead = i;
            }
        }
    }
    if (bestPart < 0)
        return false;
    CDesignPart& part = design.GetPart(bestPart);
    CBeadCell& bead = part.m_beads[bestBead];
    // The nearest bead is recorded before the distance check, so after a miss the hit may still
    // name a bead; its sub-cell is not set then. The pointers lead into the part's own vectors and
    // last until those are changed.
    hit.m_part = bestPart;
    hit.m_bead = &bead;
    hit.m_beadIndex = bestBead;
    // For a bead of 2 by 3 the limit is 3.9, measured from the centre.
    if (!(best < 1.3 * std::max(part.m_beadWidth, part.m_beadHeight)))
        return false;
    // The point in the bead's own unit square, y upward.
    const double u = (x - bead.m_x) * w / part.m_beadWidth + 0.5;
    const double v = 1 - ((y - bead.m_y) * h / part.m_beadHeight + 0.5);
    const int subCell = bead.GetSubCellIndexAt(u, v);
    if (subCell < 0)
        return false;
    hit.m_subCell = &bead.m_subCells[subCell];
    hit.m_subCellIndex = subCell;
    return true;
}

} // namespace

bool CPattern::HitTestBead(double x, double y, CBeadHit& hit) {
    return HitTest(*this, x, y, hit, [](const CBeadCell&) { return true; });
}

// The state is checked before the distance, so a nearer bead in the other state doesn't block the
// one wanted.
bool CPattern::HitTestBeadByState(bool shown, double x, double y, CBeadHit& hit) {
    return HitTest(*this, x, y, hit, [shown](const CBeadCell& bead) { return bead.IsShown() == shown; });
}

bool CPattern::HitTestVisibleSide(double x, double y, CBeadHit& hit) {
    return HitTest(*this, x, y, hit, [this](const CBeadCell& bead) { return IsOnVisibleSide(bead); });
}

// Side 3 belongs to both sides, side 1 to visible side 0 and side 2 to any other. A bead with
// another side value is on neither.
bool CPattern::IsOnVisibleSide(const CBeadCell& bead) const {
    return bead.m_side == 3 || (bead.m_side == 1 && m_visibleSide == 0) || (bead.m_side == 2 && m_visibleSide != 0);
}

// Appends the beads on the lattice line between beads a and b. Nothing is added unless both lie on
// the same ray of the visible side.
void CPattern::CollectStarRayBeads(int a, int b, std::vector<CIntPair>& beads) const {
    CStarCellLocation first, second;
    if (!IsStar() || !m_starCellMap.FindLocation(m_visibleSide, a, first) ||
        !m_starCellMap.FindLocation(m_visibleSide, b, second) || first.m_ray != second.m_ray)
        return;
    const auto add = [&](int position, int row) {
        int bead = -1;
        // Lattice positions without a bead are skipped. The pairs name part 0.
        if (m_starCellMap.FindCell(CStarCellLocation(first.m_ray, position, row, -1, m_visibleSide), bead))
            beads.emplace_back(0, bead);
    };
    WalkLatticeLine(first.m_position, first.m_row, second.m_position, second.m_row, add);
}

namespace {

// Beads the filter accepts whose centre lies within half a bead of the pixel segment.
template <class Filter>
void CollectNearSegment(const CPattern& design, const CPoint& p1, const CPoint& p2, const CRect& target,
                        std::vector<CIntPair>& beads, Filter accept) {
    // The segment is moved to the target's corner because the bead centres below are also measured
    // from there.
    const CSegment2D segment(CDoublePoint(p1.x - target.left, p1.y - target.top),
                             CDoublePoint(p2.x - target.left, p2.y - target.top));
    for (int part = 0; part < design.GetPartCount(); ++part) {
        const CDesignPart& p = design.GetPart(part);
        if (!p.m_visible)
            continue;
        double w = 0, h = 0;
        design.GetBeadSizeInRect(target, part, w, h);
        // Half the shorter side, so for tall beads the width decides how near the line must pass.
        const double reach = std::min(w, h) / 2;
        for (int i = 0; i < p.GetBeadCount(); ++i) {
            const CBeadCell& bead = p.m_beads[i];
            if (!accept(bead))
                continue;
            const double d = segment.DistanceTo(CDoublePoint(target.Width() * bead.m_x, target.Height() * bead.m_y));
            if (d >= 0 && d <= reach)
                beads.emplace_back(part, i);
        }
    }
}

// Converts a pixel to a fraction of the target, the form the hit tests expect: with left 100 and
// width 400, x = 300 gives 0.5. The target must not be empty.
CDoublePoint RelativeTo(const CRect& target, const CPoint& p) {
    return CDoublePoint(static_cast<double>(p.x - target.left) / target.Width(),
                        static_cast<double>(p.y - target.top) / target.Height());
}

} // namespace

void CPattern::CollectBeadsOnLine(const CPoint& p1, const CPoint& p2, const CRect& target,
                                  std::vector<CIntPair>& beads) const {
    CollectNearSegment(*this, p1, p2, target, beads, [this](const CBeadCell& bead) { return IsOnVisibleSide(bead); });
}

// Tries three ways in turn: a run within one ring, a row or column of the topology grid, then the
// distance to the pixel line. Both ends must first hit shown beads.
void CPattern::CollectLineCells(const CPoint& p1, const CPoint& p2, const CRect& target, std::vector<CIntPair>& beads) {
    const CDoublePoint a = RelativeTo(target, p1), b = RelativeTo(target, p2);
    CBeadHit first, second;
    if (!HitTestBeadByState(true, a.x, a.y, first) || !HitTestBeadByState(true, b.x, b.y, second))
        return;
    const CRingLayout layout(this);
    if (layout.IsValid() && layout.GetSectorCount() > 1) {
        CRingCell one, two;
        if (!layout.LocateCell(first.m_beadIndex, one) || !layout.LocateCell(second.m_beadIndex, two))
            return;
        if (first.m_part == second.m_part && one.ring == two.ring) {
            // Takes the beads between the two by index, whichever end came first, so the run
            // doesn't pass over the ring's start.
            for (int i = std::min(first.m_beadIndex, second.m_beadIndex);
                 i <= std::max(first.m_beadIndex, second.m_beadIndex); ++i)
                beads.emplace_back(first.m_part, i);
            return;
        }
    }
    // These hit tests accept hidden beads too and overwrite both hits, so from here the ends may
    // differ from the shown beads found above.
    if (m_topologyDetails.IsBuilt() && HitTestBead(a.x, a.y, first) && HitTestBead(b.x, b.y, second) &&
        first.m_part == second.m_part) {
        CGridPos one, two;
        if (m_topologyDetails.GetBeadPos(first.m_beadIndex, one) &&
            m_topologyDetails.GetBeadPos(second.m_beadIndex, two)) {
            const auto add = [&](int column, int row) {
                int bead = -1;
                if (m_topologyDetails.FindBead({static_cast<int16_t>(column), static_cast<int16_t>(row)}, bead))
                    beads.emplace_back(first.m_part, bead);
            };
            // Just straight rows and columns are collected. For ends that share neither, nothing
            // is added, and the return below also keeps the pixel search from running.
            if (one.row == two.row) {
                for (int c = std::min(one.column, two.column); c <= std::max(one.column, two.column); ++c)
                    add(c, one.row);
            } else if (one.column == two.column) {
                for (int r = std::min(one.row, two.row); r <= std::max(one.row, two.row); ++r)
                    add(one.column, r);
            }
        }
        return;
    }
    // Two equal pixels select nothing on this path.
    if (p1 != p2)
        CollectNearSegment(*this, p1, p2, target, beads, [](const CBeadCell& bead) { return bead.IsShown(); });
}

namespace {

// Every bead of the visible parts in the shown state that `inside` accepts; with a caption the progress runs
// over all beads and steps for each tested one.
template <class Inside>
void CollectInside(const CPattern& design, std::vector<CIntPair>& beads, bool shown, const CString& caption,
                   IProgress* progress, Inside inside) {
    // An empty caption turns progress off even if an object was passed; the null pointer then
    // skips all three progress calls.
    if (caption.empty())
        progress = nullptr;
    if (progress)
        progress->BeginProgress(design.GetBeadCount(), caption);
    int step = 0;
    for (int part = 0; part < design.GetPartCount(); ++part) {
        const CDesignPart& p = design.GetPart(part);
        if (!p.m_visible)
            continue;
        for (int i = 0; i < p.GetBeadCount(); ++i) {
            const CBeadCell& bead = p.m_beads[i];
            if (bead.IsShown() != shown)
                continue;
            if (progress)
                progress->SetProgressPos(++step);
            if (inside(bead))
                beads.emplace_back(part, i);
        }
    }
    if (progress)
        progress->EndProgress();
}

} // namespace

// The corners may come in any order and are fractions of the design, like bead positions. A bead
// counts by its centre, with the edges included.
void CPattern::CollectBeadsInRect(const CDoublePoint& a, const CDoublePoint& b, std::vector<CIntPair>& beads,
                                  bool shown, const CString& caption, IProgress* progress) const {
    const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    CollectInside(*this, beads, shown, caption, progress, [&](const CBeadCell& bead) {
        return bead.m_x >= left && bead.m_x <= right && bead.m_y >= top && bead.m_y <= bottom;
    });
}

void CPattern::CollectBeadsInCircle(const CDoublePoint& centre, double radius, std::vector<CIntPair>& beads, bool shown,
                                    const CString& caption, IProgress* progress) const {
    // Grid designs have tall cells: the circle reaches 1.8 times as far up and down.
    const bool tall = (m_kind >= 1 && m_kind <= 10) || m_kind == 12 || m_kind == 13 || m_kind == 62;
    const double s = tall ? 1.8 : 1.0;
    CollectInside(*this, beads, shown, caption, progress, [&](const CBeadCell& bead) {
        const double dx = (bead.m_x - centre.x) * s, dy = bead.m_y - centre.y;
        // With a radius of 0.1 and s = 1.8, a bead straight to the side is taken up to 0.1 and one
        // straight above up to 0.18.
        return std::sqrt(dx * dx + dy * dy) <= radius * s;
    });
}
