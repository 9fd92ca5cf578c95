// A new double star: the walk over ray 0 of each side places its beads, turned copies make the other rays.

#include "design/DoubleStarWalk.h"
#include "design/Pattern.h"
#include "design/SymmetryAxes.h"
#include "foundation/Rotation.h"

namespace {

// Appends the beads of one cell: type 0 an upper and a lower bead a quarter row height above and below the
// point, 1 only the upper, 2 only the lower one, other types none.
class CDoubleStarBeadPlacer {
public:
    CDoubleStarBeadPlacer(CBeadCells& beads, const CDoubleStarGeometry& geometry)
        : m_beads(beads), m_quarter(geometry.rowHeight / 4) {
        CBeadSubCell subCell;
        subCell.m_rgb = geometry.color;
        subCell.m_colorIndex = geometry.colorIndex;
        subCell.m_shown = 1;
        subCell.m_effect = geometry.effect;
        m_template.m_subCells.push_back(subCell);
    }

    int Place(double x, double y, int type, BYTE side) {
        const int first = static_cast<int>(m_beads.size());
        m_template.m_x = x;
        m_template.m_side = side;
        if (type == 0 || type == 1)
            Append(y + m_quarter);
        if (type == 0 || type == 2)
            Append(y - m_quarter);
        return first;
    }

private:
    void Append(double y) {
        m_template.m_y = y;
        m_beads.push_back(m_template);
    }

    CBeadCells& m_beads;
    CBeadCell m_template;
    double m_quarter;
};

} // namespace

void WalkDoubleStarHalfRay(const CDoubleStarGeometry& geometry, int side, CBeadCells& beads,
                           std::vector<CDoubleStarCellLocation>& list, CDoubleStarCellLocation* tip) {
    CDoubleStarBeadPlacer placer(beads, geometry);
    WalkDoubleStarRay(geometry, side, placer, list, tip);
}

void RotateDoubleStarRays(int rays, int first, int count, CBeadCells& beads) {
    if (rays < 2 || first < 0 || count < 1 || static_cast<size_t>(first) + count > beads.size())
        return;
    beads.reserve(beads.size() + static_cast<size_t>(rays - 1) * count);
    for (int i = 1; i < rays; ++i) {
        const double angle = i * 2 * GetPi() / rays;
        const CRotation turn(-angle);
        for (int j = first; j < first + count; ++j) {
            CBeadCell copy = beads[j];
            turn.Rotate(copy.m_x, copy.m_y, copy.m_x, copy.m_y);
            copy.m_angle = static_cast<float>(angle);
            beads.push_back(copy);
        }
    }
}

bool CPattern::BuildDoubleStar(const CDesignParams& params, const CColorSet&, const CFillSpec& fill) {
    m_doubleStarCellMap.Clear();
    m_kind = params.m_kind;
    int rays = 0;
    // Below two rings a ray has no tip for the sides to share.
    if (!IsDoubleStar(&rays) || params.m_ringCount < 2)
        return false;
    CDoubleStarGeometry geometry;
    geometry.step = GetDoubleStarStep(rays, 1.0);
    geometry.rowHeight = 1.0;
    geometry.originY = 0.5;
    geometry.ringCount = params.m_ringCount;
    geometry.color = fill.m_fillColor;
    geometry.colorIndex = fill.m_colorIndex;
    geometry.effect = static_cast<BYTE>(fill.m_effect);

    EnsurePart();
    CDesignPart& part = GetPart(0);
    CBeadCells& beads = part.m_beads;
    beads.clear();
    std::vector<CDoubleStarCellLocation> locations;
    CDoubleStarCellLocation tip;
    WalkDoubleStarHalfRay(geometry, 0, beads, locations, &tip);
    const int perRay = static_cast<int>(beads.size());
    RotateDoubleStarRays(rays, 0, perRay, beads);
    WalkDoubleStarHalfRay(geometry, 1, beads, locations, nullptr);
    RotateDoubleStarRays(rays, rays * perRay, perRay - 1, beads);

    NormalizeBeadPositions(beads, m_areaWidth, m_areaHeight, geometry.step, geometry.rowHeight);
    // The walk lays the star out with rows one unit high; the design takes the bead height the user chose, the
    // star's proportions kept, so that its size is that of the beads it is woven from.
    const double unitBead = geometry.rowHeight / 2;
    const double scale = params.m_beadHeight > 0 ? params.m_beadHeight / unitBead : 1.0;
    part.m_beadWidth = geometry.step * scale;
    part.m_beadHeight = unitBead * scale;
    m_areaWidth *= scale;
    m_areaHeight *= scale;
    m_physicalWidth = m_areaWidth;
    m_physicalHeight = m_areaHeight;
    m_ringCount = params.m_ringCount;
    m_visibleSide = 0;
    SetVisibleStarSide(0);
    return true;
}
