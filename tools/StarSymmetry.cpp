/*
 * Adds star images to painted beads, pastes one ray onto another and draws the axes of the active
 * options. Cells are addressed by ray, column and position on the visible side, and the cell maps
 * of the design translate between those keys and bead indices. For the axes, stars and double
 * stars are first reduced to the same per-ray end points, after which one drawing loop serves
 * both.
 */
#include "tools/StarSymmetry.h"

#include "design/DoubleStarCellMap.h"
#include "design/Pattern.h"
#include "design/StarGeometry.h"
#include "foundation/RectMapper.h"
#include "platform/dc/DC.h"

#include <cmath>
#include <map>
#include <optional>

// The order matters, since each step works on the list the previous one extended: the mirrors
// inside the ray come first so that their images are repeated on the other rays, and the other
// face comes last so that it receives all of them.
void AddStarSymmetricCells(const CPattern& design, const CStarPaintOptions& options, std::vector<int>& beads) {
    if (options.mode == STAR_MODE_MIRROR) {
        design.AddStarSymmetryAll(beads);
    } else {
        if (options.mirrorInRay)
            design.AddStarMirrorInRayLeftRight(beads);
        if (options.rayTopBottom)
            design.AddStarMirrorInRayTopBottom(beads);
        if (options.repeatOnRays)
            design.AddStarRepeatOnAllRays(beads);
    }
    if (options.bothSides)
        design.AddStarOtherSide(beads, options.otherSideMirrored);
}

// The lookup uses m_visibleSide, so a result belongs to the face now shown and may differ after
// the design is turned.
int FindStarRay(const CPattern& design, int bead) {
    if (design.IsStar()) {
        CStarCellLocation location;
        return design.m_starCellMap.FindLocation(design.m_visibleSide, bead, location) ? location.m_ray : -1;
    }
    if (design.IsDoubleStar()) {
        CDoubleStarCellLocation location;
        return design.m_doubleStarCellMap.FindLocation(design.m_visibleSide, bead, location) ? location.m_ray : -1;
    }
    return -1;
}

namespace {

// Columns and positions run from -h to h around the middle of a ray: a ring count of 7 gives h =
// 3.
int StarHalf(const CPattern& design) {
    return design.m_ringCount / 2;
}

// The bead of a key on the visible side.
std::optional<int> FindStarBead(const CPattern& design, int ray, int column, int position) {
    int bead = -1;
    if (!design.m_starCellMap.FindCell(CStarCellLocation(ray, column, position, -1, design.m_visibleSide), bead))
        return std::nullopt;
    return bead;
}

} // namespace

bool PasteStarRay(CPattern& design, int from, int to, bool turnOver) {
    int rays = 0;
    // IsStar must be called first, because it fills in the ray count that the range checks after
    // it use.
    if (!design.IsStar(&rays) || !design.HasParts() || from < 0 || to < 0 || from >= rays || to >= rays)
        return false;
    const int h = StarHalf(design);
    bool changed = false;
    for (int column = -h; column <= h; ++column) {
        // Turning a ray in place swaps column -c with column c. Visiting the positive columns as
        // well would swap each pair back, and column 0 maps onto itself.
        if (from == to && column >= 0)
            break;
        for (int position = -h; position <= h; ++position) {
            const std::optional<int> source = FindStarBead(design, from, column, position);
            if (!source)
                continue;
            if (from == to) {
                // A ray pasted onto itself without turning has nothing to change, so the result
                // stays false.
                if (!turnOver)
                    continue;
                const std::optional<int> other = FindStarBead(design, from, -column, position);
                // A swap needs a bead at both mirrored places; a cell without a partner keeps its
                // contents.
                if (other && *other != *source && design.SwapBeadContents(0, *source, *other))
                    changed = true;
                continue;
            }
            // Turned over, column -2 lands on column 2 at the same position. Target cells with no
            // source counterpart are left as they are.
            const std::optional<int> target = FindStarBead(design, to, turnOver ? -column : column, position);
            if (target && *target != *source && design.CopyBeadContents(0, *source, *target))
                changed = true;
        }
    }
    // The design is marked once after the loops, and not at all when no copy or swap succeeded.
    if (changed)
        design.SetModified(true);
    return changed;
}

namespace {

// Where the axes of one ray run: its tip and the two ends of the line across its widest part.
struct CRayAxisEnds {
    std::optional<CPoint> tip;
    std::optional<CPoint> acrossFrom;
    std::optional<CPoint> acrossTo;
};

// Accepts an empty lookup result, so callers can pass FindStarBead straight in; a missing bead or
// an index outside part 0 gives an empty point.
std::optional<CPoint> BeadPoint(const CPattern& design, const CRectMapper& mapper, std::optional<int> bead) {
    const CBeadCells& beads = design.GetPart(0).m_beads;
    if (!bead || *bead < 0 || *bead >= static_cast<int>(beads.size()))
        return std::nullopt;
    return mapper.RelToPoint(CDoublePoint(beads[*bead].m_x, beads[*bead].m_y));
}

std::vector<CRayAxisEnds> StarRayAxisEnds(const CPattern& design, const CRectMapper& mapper, int rays) {
    const int h = StarHalf(design);
    std::vector<CRayAxisEnds> ends(rays);
    for (int ray = 0; ray < rays; ++ray) {
        // The tip is the middle column at the outermost position; the line across joins the two
        // outermost columns at position 0. An end whose bead is missing stays empty.
        ends[ray].tip = BeadPoint(design, mapper, FindStarBead(design, ray, 0, h));
        ends[ray].acrossFrom = BeadPoint(design, mapper, FindStarBead(design, ray, -h, 0));
        ends[ray].acrossTo = BeadPoint(design, mapper, FindStarBead(design, ray, h, 0));
    }
    return ends;
}

// A double star's rays on its visible face: the tip is the bead the two faces share, the line across runs
// along row 0 (the row the top-bottom mirror keeps) between its outermost cells, each the middle of its two
// half beads.
std::vector<CRayAxisEnds> DoubleStarRayAxisEnds(const CPattern& design, const CRectMapper& mapper, int rays) {
    const CDoubleStarCellMap& map = design.m_doubleStarCellMap;
    // Per ray, the row-0 cells of the visible face by their position across the ray.
    std::vector<std::map<int, std::vector<CPoint>>> across(rays);
    std::vector<CRayAxisEnds> ends(rays);
    for (const auto* list : {&map.GetFrontList(), &map.GetBackList(), &map.GetSharedList()}) {
        for (const CDoubleStarCellLocation& location : *list) {
            if (location.m_ray < 0 || location.m_ray >= rays)
                continue;
            const std::optional<CPoint> point = BeadPoint(design, mapper, location.m_beadIndex);
            if (!point)
                continue;
            // The shared bead belongs to both faces, so it is taken before the test for the
            // visible side; the other cells count just for the face shown and row 0.
            if (location.m_side == 2)
                ends[location.m_ray].tip = point;
            else if (location.m_side == design.m_visibleSide && location.m_row == 0)
                across[location.m_ray][location.m_position].push_back(*point);
        }
    }
    // The lists passed in are created by push_back and so never empty, which keeps n above 0.
    // Points at x 10 and 13 average to 11.5, which lround makes 12.
    const auto middle = [](const std::vector<CPoint>& points) {
        double x = 0, y = 0;
        for (const CPoint& p : points) {
            x += p.x;
            y += p.y;
        }
        const double n = static_cast<double>(points.size());
        return CPoint(static_cast<int>(std::lround(x / n)), static_cast<int>(std::lround(y / n)));
    };
    for (int ray = 0; ray < rays; ++ray) {
        if (across[ray].empty())
            continue;
        // std::map keeps its keys sorted, so the first and last entries are the outermost
        // positions across the ray. A ray with a single position gets the same point for both
        // ends.
        ends[ray].acrossFrom = middle(across[ray].begin()->second);
        ends[ray].acrossTo = middle(across[ray].rbegin()->second);
    }
    return ends;
}

// The middle of the tips, as for a star.
std::optional<CPoint> CentreOfTips(const std::vector<CRayAxisEnds>& ends) {
    double x = 0, y = 0;
    for (const CRayAxisEnds& ray : ends) {
        if (!ray.tip)
            return std::nullopt;
        x += ray.tip->x;
        y += ray.tip->y;
    }
    if (ends.empty())
        return std::nullopt;
    const double n = static_cast<double>(ends.size());
    return CPoint(static_cast<int>(std::lround(x / n)), static_cast<int>(std::lround(y / n)));
}

} // namespace

void DrawStarAxes(CDC* dc, const CRect& drawRect, const CPattern& design, const CStarPaintOptions& options,
                  const CAxisStyle& style) {
    if (dc == nullptr)
        return;
    CAxisPen pen(dc, style);
    if (options.mode == STAR_MODE_MIRROR) {
        const int middle = (drawRect.left + drawRect.right) / 2;
        pen.Line(CPoint(middle, drawRect.top), CPoint(middle, drawRect.bottom));
        return;
    }
    int rays = 0;
    const bool star = design.IsStar(&rays);
    // The double star test runs just when the design is not a star, and it then fills in the ray
    // count.
    if ((!star && !design.IsDoubleStar(&rays)) || !design.HasParts())
        return;
    const CRectMapper mapper(drawRect);
    const std::vector<CRayAxisEnds> ends =
        star ? StarRayAxisEnds(design, mapper, rays) : DoubleStarRayAxisEnds(design, mapper, rays);
    std::optional<CPoint> centre = star ? GetStarCenterPoint(design, drawRect) : CentreOfTips(ends);
    for (int ray = 0; ray < rays; ++ray) {
        const CRayAxisEnds& own = ends[ray];
        if (options.rayTopBottom) {
            // Returns instead of skipping the ray; lines drawn before this point stay.
            if (!own.acrossFrom || !own.acrossTo)
                return;
            pen.Line(*own.acrossFrom, *own.acrossTo);
        }
        if (options.mirrorInRay) {
            if (!own.tip || !centre)
                return;
            pen.Line(*own.tip, *centre);
        }
        if (options.repeatOnRays) {
            // The modulo closes the circle: with 6 rays, ray 5 is paired with ray 0.
            const CRayAxisEnds& next = ends[(ray + 1) % rays];
            if (!own.tip || !next.tip || !centre)
                return;
            // The line between two rays starts halfway between their tips: tips at (100, 0) and
            // (160, 40) give (130, 20).
            pen.Line(CPoint((own.tip->x + next.tip->x) / 2, (own.tip->y + next.tip->y) / 2), *centre);
        }
    }
}
