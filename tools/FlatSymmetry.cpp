/*
 * Turns beads of a flat design into grid positions, mirrors those positions about a centre bead
 * and looks up the beads at the results. The grid class answers the position queries for part 0,
 * CFlatMirror keeps a reference to such a grid and does the arithmetic, and AddMirroredCells
 * collects the images through IMirrorImages, so another shape can supply its own mirror. The
 * segment and axis functions work in drawing coordinates instead, about a centre point such as
 * GetCenterPoint yields.
 */
#include "tools/FlatSymmetry.h"

#include "design/Pattern.h"

#include <algorithm>
#include <unordered_set>

CFlatSymmetryGrid::CFlatSymmetryGrid(const CPattern& design) {
    // m_beads stays 0 on this path, which makes IsValid answer false.
    if (!design.HasParts() || !design.IsFlatGrid())
        return;
    const int beads = design.GetPart(0).GetBeadCount();
    if (m_details.Build(design.m_kind, beads, design.GetColumnCount(), design.GetRowCount(), design.m_gridColumns,
                        design.m_gridRows)) {
        // m_loom stays false here, so the queries below go to m_details.
        m_beads = beads;
        return;
    }
    m_loom = true;
    // The loom arithmetic divides by m_columns, so it must be at least 1.
    m_columns = std::max(1, design.GetColumnCount());
    m_beads = beads;
}

int CFlatSymmetryGrid::GetMaxColumn() const {
    if (!m_loom)
        return m_details.GetMaxColumn();
    // A design that does not fill its first row ends early: 3 beads in 5 columns give 2, not 4.
    return std::min(m_columns, m_beads) - 1;
}

int CFlatSymmetryGrid::GetMaxRow() const {
    if (!m_loom)
        return m_details.GetMaxRow();
    return m_beads > 0 ? (m_beads - 1) / m_columns : 0;
}

bool CFlatSymmetryGrid::GetBeadPos(int bead, CGridPos& pos) const {
    if (!m_loom)
        return m_details.GetBeadPos(bead, pos);
    if (bead < 0 || bead >= m_beads)
        return false;
    pos.column = static_cast<int16_t>(bead % m_columns);
    pos.row = static_cast<int16_t>(bead / m_columns);
    return true;
}

bool CFlatSymmetryGrid::FindBead(const CGridPos& pos, int& bead) const {
    if (!m_loom)
        return m_details.FindBead(pos, bead);
    if (pos.column < 0 || pos.column >= m_columns || pos.row < 0)
        return false;
    // Computed in 64 bits so that a large row cannot overflow. The last row may be short: 10 beads
    // in 4 columns end at (1, 2), so (2, 2) gives index 10 and is refused.
    const int64_t index = static_cast<int64_t>(pos.row) * m_columns + pos.column;
    if (index >= m_beads)
        return false;
    bead = static_cast<int>(index);
    return true;
}

int FindDefaultCenter(const CFlatSymmetryGrid& grid, int current) {
    if (!grid.IsValid())
        return current;
    const int c = grid.GetMaxColumn(), r = grid.GetMaxRow();
    const int cx = c / 2, cy = r / 2;
    std::vector<std::pair<int, int>> candidates;
    // An even largest column means one middle column, where the rows around the middle are tried;
    // otherwise the two middle columns are tried in the middle row. Largest column 4 and row 6
    // give (2, 2), (2, 3), (2, 4); largest column 5 gives (2, 3), (3, 3). In a loom grid of one or
    // two rows the first candidate has row -1, which FindBead refuses.
    if (c % 2 == 0)
        candidates = {{cx, cy - 1}, {cx, cy}, {cx, cy + 1}};
    else
        candidates = {{cx, cy}, {cx + 1, cy}};
    for (const auto& [x, y] : candidates) {
        int bead = -1;
        if (grid.FindBead(CGridPos{static_cast<int16_t>(x), static_cast<int16_t>(y)}, bead))
            return bead;
    }
    return current;
}

bool NeedsDefaultCenter(const CFlatSymmetryGrid& grid, int centre) {
    CGridPos pos;
    return centre == 0 || !grid.GetBeadPos(centre, pos);
}

namespace {

// Appends the value unless the set holds it already.
void AddOnce(std::vector<int>& list, std::unordered_set<int>& seen, int value) {
    if (value >= 0 && seen.insert(value).second)
        list.push_back(value);
}

} // namespace

// With centre (2, 2), all options on and (0, 1) painted, the work list is (0, 1) and its
// reflection (4, 3). The first yields (4, 1), (0, 3) and (4, 3); the second yields the same cells
// again and (0, 1), which is refused because it is painted.
bool AddMirroredCells(const IMirrorImages& mirror, const CMirrorOptions& options, const std::vector<int>& painted,
                      std::vector<int>& images) {
    std::vector<int> work = painted;
    std::vector<std::pair<int, int>> diagonal; // (painted bead, its image)
    if (options.diagonal) {
        for (int bead : painted) {
            const int d = mirror.Diagonal(bead);
            if (d >= 0) {
                diagonal.emplace_back(bead, d);
                work.push_back(d);
            }
        }
    }
    // A painted bead counts as an image only where it is its own.
    const std::unordered_set<int> paintedSet(painted.begin(), painted.end());
    // Starts from what the caller's list already holds, so those entries are not repeated.
    std::unordered_set<int> seen(images.begin(), images.end());
    const auto add = [&](int from, int image) {
        // A bead on an axis mirrors onto itself and is kept; an image that falls on a different
        // painted bead is dropped.
        if (image >= 0 && (image == from || !paintedSet.contains(image)))
            AddOnce(images, seen, image);
    };
    for (int bead : work) {
        const int h = options.leftRight ? mirror.LeftRight(bead) : -1;
        add(bead, h);
        if (options.topBottom)
            add(bead, mirror.TopBottom(bead));
        // TopBottom takes a bead, so the double mirror goes through the left-right image and is
        // skipped where that image has no bead.
        if (options.leftRight && options.topBottom && h >= 0)
            add(bead, mirror.TopBottom(h));
    }
    // With the diagonal as the sole option the loop above adds nothing, and the images come from
    // here.
    for (const auto& [from, image] : diagonal)
        add(from, image);
    return !images.empty();
}

// The grid is held by reference and must outlive the mirror. If the centre has no position,
// m_hasCenter stays false and each image is -1.
CFlatMirror::CFlatMirror(const CFlatSymmetryGrid& grid, int centre) : m_grid(grid) {
    CGridPos pos;
    if (grid.GetBeadPos(centre, pos)) {
        m_hasCenter = true;
        m_x = pos.column;
        m_y = pos.row;
    }
}

int CFlatMirror::Find(int column, int row) const {
    int bead = -1;
    // The range is checked before the narrowing cast: centre column 30000 mirrors column 0 to
    // 60000, which would wrap to -5536 as a 16-bit value.
    if (!m_hasCenter || column < INT16_MIN || column > INT16_MAX || row < INT16_MIN || row > INT16_MAX)
        return -1;
    return m_grid.FindBead(CGridPos{static_cast<int16_t>(column), static_cast<int16_t>(row)}, bead) ? bead : -1;
}

int CFlatMirror::LeftRight(int bead) const {
    CGridPos pos;
    // Reflection keeps the distance to the centre: about column 5, column 2 goes to 10 - 2 = 8.
    return m_grid.GetBeadPos(bead, pos) ? Find(2 * m_x - pos.column, pos.row) : -1;
}

int CFlatMirror::TopBottom(int bead) const {
    CGridPos pos;
    return m_grid.GetBeadPos(bead, pos) ? Find(pos.column, 2 * m_y - pos.row) : -1;
}

// Reflects both coordinates in one step, so no bead is needed at the left-right or top-bottom
// position in between.
int CFlatMirror::Diagonal(int bead) const {
    CGridPos pos;
    return m_grid.GetBeadPos(bead, pos) ? Find(2 * m_x - pos.column, 2 * m_y - pos.row) : -1;
}

bool GetCenterPoint(const CPattern& design, int centre, const CRect& drawRect, CPoint& point) {
    if (!design.HasParts() || centre < 0 || centre >= design.GetPart(0).GetBeadCount())
        return false;
    const CRect bead = design.GetBeadRect(design.GetPart(0).GetBead(centre), drawRect, 0);
    point = CPoint((bead.left + bead.right) / 2, (bead.top + bead.bottom) / 2);
    return true;
}

namespace {

// Points on any of the four edges count as inside, unlike PtInRect, which leaves out the right and
// bottom edges.
bool Inside(const CRect& rect, const CPoint& p) {
    return p.x >= rect.left && p.x <= rect.right && p.y >= rect.top && p.y <= rect.bottom;
}

// Inverted segments drawn twice erase each other, so every image is listed once.
void AddSegmentOnce(std::vector<CSegment>& segments, const CSegment& segment) {
    if (std::find(segments.begin(), segments.end(), segment) == segments.end())
        segments.push_back(segment);
}

} // namespace

// About (50, 50), the segment (10, 20)-(30, 20) gives (90, 80)-(70, 80) by the diagonal, then (90,
// 20)-(70, 20) and (10, 80)-(30, 80). The images of the reflected source repeat these, so four
// segments remain with all options on.
void GetMirroredSegments(const CPoint& centre, const CRect& drawRect, const CSegment& segment,
                         const CMirrorOptions& options, std::vector<CSegment>& segments) {
    AddSegmentOnce(segments, segment);
    std::vector<CSegment> sources{segment};
    if (options.diagonal) {
        const CPoint a(2 * centre.x - segment.first.x, 2 * centre.y - segment.first.y);
        const CPoint b(2 * centre.x - segment.second.x, 2 * centre.y - segment.second.y);
        if (Inside(drawRect, a) && Inside(drawRect, b)) {
            AddSegmentOnce(segments, CSegment(a, b));
            sources.emplace_back(a, b);
        }
    }
    const auto leftRight = [&](const CPoint& p) { return CPoint(2 * centre.x - p.x, p.y); };
    const auto topBottom = [&](const CPoint& p) { return CPoint(p.x, 2 * centre.y - p.y); };
    for (const CSegment& s : sources) {
        if (options.leftRight)
            AddSegmentOnce(segments, CSegment(leftRight(s.first), leftRight(s.second)));
        if (options.topBottom) {
            const CSegment v(topBottom(s.first), topBottom(s.second));
            AddSegmentOnce(segments, v);
            if (options.leftRight)
                AddSegmentOnce(segments, CSegment(leftRight(v.first), leftRight(v.second)));
        }
    }
}

void DrawFlatAxes(CDC* dc, const CRect& drawRect, const CPoint& centre, const CMirrorOptions& options,
                  const CAxisStyle& style) {
    if (dc == nullptr)
        return;
    CAxisPen pen(dc, style);
    if (options.topBottom)
        pen.Line(CPoint(drawRect.left, centre.y), CPoint(drawRect.right, centre.y));
    if (options.leftRight)
        pen.Line(CPoint(centre.x, drawRect.top), CPoint(centre.x, drawRect.bottom));
    if (options.diagonal) {
        // One length for both directions keeps the diagonals at 45 degrees. With left and top at 0
        // and the centre at (80, 40), e is 40 and the first line runs from (40, 0) to (120, 80).
        const int e = std::min(centre.x - drawRect.left, centre.y - drawRect.top);
        pen.Line(CPoint(centre.x - e, centre.y - e), CPoint(centre.x + e, centre.y + e));
        pen.Line(CPoint(centre.x - e, centre.y + e), CPoint(centre.x + e, centre.y - e));
    }
}
