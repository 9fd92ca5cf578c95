#include "tools/StarSymmetry.h"

#include "design/Pattern.h"
#include "design/StarGeometry.h"
#include "foundation/RectMapper.h"
#include "platform/dc/DC.h"

#include <optional>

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
    if (!design.IsStar(&rays) || !design.HasParts() || from < 0 || to < 0 || from >= rays || to >= rays)
        return false;
    const int h = StarHalf(design);
    bool changed = false;
    for (int column = -h; column <= h; ++column) {
        if (from == to && column >= 0)
            break;
        for (int position = -h; position <= h; ++position) {
            const std::optional<int> source = FindStarBead(design, from, column, position);
            if (!source)
                continue;
            if (from == to) {
                if (!turnOver)
                    continue;
                const std::optional<int> other = FindStarBead(design, from, -column, position);
                if (other && *other != *source && design.SwapBeadContents(0, *source, *other))
                    changed = true;
                continue;
            }
            const std::optional<int> target = FindStarBead(design, to, turnOver ? -column : column, position);
            if (target && *target != *source && design.CopyBeadContents(0, *source, *target))
                changed = true;
        }
    }
    if (changed)
        design.SetModified(true);
    return changed;
}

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
    if (!design.IsStar(&rays) || !design.HasParts())
        return;
    const CRectMapper mapper(drawRect);
    const std::vector<CBeadCell>& beads = design.GetPart(0).m_beads;
    const auto pointOf = [&](int ray, int column, int position) -> std::optional<CPoint> {
        const std::optional<int> bead = FindStarBead(design, ray, column, position);
        if (!bead || *bead >= static_cast<int>(beads.size()))
            return std::nullopt;
        return mapper.RelToPoint(CDoublePoint(beads[*bead].m_x, beads[*bead].m_y));
    };
    const CPoint centre = GetStarCenterPoint(design, drawRect);
    const int h = StarHalf(design);
    for (int ray = 0; ray < rays; ++ray) {
        if (options.rayTopBottom) {
            const auto left = pointOf(ray, -h, 0), right = pointOf(ray, h, 0);
            if (!left || !right)
                return;
            pen.Line(*left, *right);
        }
        if (options.mirrorInRay) {
            const auto tip = pointOf(ray, 0, h);
            if (!tip)
                return;
            pen.Line(*tip, centre);
        }
        if (options.repeatOnRays) {
            const auto tip = pointOf(ray, 0, h), next = pointOf((ray + 1) % rays, 0, h);
            if (!tip || !next)
                return;
            pen.Line(CPoint((tip->x + next->x) / 2, (tip->y + next->y) / 2), centre);
        }
    }
}
