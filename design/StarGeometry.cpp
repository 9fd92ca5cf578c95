#include "design/StarGeometry.h"

#include "design/BeadCell.h"
#include "design/Pattern.h"
#include "design/StarCellMap.h"
#include "design/SymmetryAxes.h"
#include "foundation/Numbers.h"
#include "foundation/RectMapper.h"
#include "foundation/Rotation.h"

#include <climits>
#include <cmath>

CStarGridIndex::CStarGridIndex(int ringCount, int rays, bool& isOdd) : m_ringCount(ringCount), m_rays(rays) {
    isOdd = ringCount >= 1 && ringCount % 2 == 1;
    if (!isOdd)
        return;
    // The ring count may come from a file: counted in 64 bits, the largest int included.
    const int64_t rows = (static_cast<int64_t>(ringCount) + 1) / 2;
    const int64_t perRay = 2 * rows * (rows + 1);
    if (rays < 1 || perRay > INT_MAX / rays) {
        // Bead indices are ints: a star they cannot number gets no cells.
        isOdd = false;
        return;
    }
    m_rows = static_cast<int>(rows);
    m_rowStarts.resize(static_cast<size_t>(rows) + 1);
    m_rowStarts[0] = 0;
    for (int k = 1; k <= rows; ++k)
        m_rowStarts[k] = m_rowStarts[k - 1] + 4 * k;
    m_cellsPerRay = m_rowStarts[rows];
}

int CStarGridIndex::GetCellIndex(const CStarCellPlacement& cell, bool mirrored) const {
    if (cell.ray < 0 || cell.ray >= m_rays || cell.row < 0 || cell.row >= m_rows || cell.segment < 0 ||
        cell.segment > 3)
        return -1;
    const int p = mirrored ? cell.row - cell.position : cell.position;
    if (p < 0 || p > cell.row)
        return -1;
    return m_cellsPerRay * cell.ray + m_rowStarts[cell.row] + cell.segment * (cell.row + 1) + p;
}

bool CStarGridIndex::ResolveCell(CStarCellPlacement& cell, bool mirrored) const {
    cell.beadIndex = GetCellIndex(cell, mirrored);
    return cell.beadIndex >= 0;
}

CStarRayMirror::CStarRayMirror(int kind) {
    if (kind >= 39 && kind <= 51)
        m_rays = kind - 35;
}

CPoint GetStarCenterPoint(const CPattern& design, const CRect& rect) {
    int rays = 0;
    if (!design.IsStar(&rays) || !design.HasParts())
        return CPoint();
    const CRectMapper mapper(rect);
    const CBeadCells& beads = design.GetPart(0).m_beads;
    double x = 0, y = 0;
    for (int ray = 0; ray < rays; ++ray) {
        int bead = -1;
        const CStarCellLocation tip(ray, 0, design.m_ringCount / 2, -1, design.m_visibleSide);
        if (design.m_starCellMap.FindCell(tip, bead) && static_cast<size_t>(bead) < beads.size()) {
            const CPoint p = mapper.RelToPoint(CDoublePoint(beads[bead].m_x, beads[bead].m_y));
            x += p.x;
            y += p.y;
        }
    }
    return CPoint(RoundToInt(x / rays), RoundToInt(y / rays));
}

namespace {

// The walk of the symmetry engine over the two faces of a star: ray 0 is laid out column by column, then turned
// into every further ray; each placement comes with its location key.
class CStarFaces {
public:
    CStarFaces(int kind, int ringCount, int rays, double beadWidth, double beadHeight)
        : m_grid(ringCount, rays, m_valid), m_mirror(kind), m_rays(rays), m_ringCount(ringCount), m_w(beadWidth),
          m_h(beadHeight) {}
    bool IsValid() const { return m_valid; }
    const CStarGridIndex& GetGrid() const { return m_grid; }

    // `place(placement)` for every placed bead, `key(location)` for every front key in list order.
    template <class Place, class Key> bool WalkFront(Place&& place, Key&& key) const {
        Ray0 ray0;
        if (!MakeRayZero(true, ray0))
            return false;
        return Replicate(ray0, true, place, key, [](const CStarCellLocation&) {});
    }

    // The same for the back; `tip(location)` gets the tip keys renumbered, ray 0 first.
    template <class Place, class Key, class Tip> bool WalkBack(Place&& place, Key&& key, Tip&& tip) const {
        Ray0 ray0;
        if (!MakeRayZero(false, ray0))
            return false;
        std::vector<CStarCellLocation> tips;
        const bool ok =
            Replicate(ray0, false, place, key, [&tips](const CStarCellLocation& loc) { tips.push_back(loc); });
        // Tip key k takes the bead of the tip list's entry m, m the mirror of (k - 1) mod R.
        const int rays = static_cast<int>(tips.size());
        std::vector<int> beads;
        for (const CStarCellLocation& loc : tips)
            beads.push_back(loc.m_beadIndex);
        for (int k = 0; k < rays; ++k) {
            const int m = m_mirror.Mirror((k - 1 + rays) % rays);
            tips[k].m_beadIndex = m >= 0 && m < rays ? beads[m] : -1;
            tip(tips[k]);
        }
        return ok;
    }

private:
    struct Ray0 {
        std::vector<CStarCellPlacement> cells;
        std::vector<CStarCellLocation> keys;
    };

    // Column d (0..H - 1) starts at (-d w / 2, y0 + d h) on the left half, (d w / 2, y0 + d h) on the right; its
    // cells lie 2 h apart along +y, its grid row is H - 1 - d, and its keys run along the ray from -(N - 1) / 2 + d
    // in steps of 2.
    bool MakeRayZero(bool front, Ray0& ray) const {
        const int rows = m_grid.GetRowCount();
        const double a = 2 * GetPi() / m_rays;
        const double y0 = m_h / 2 + m_w / (2 * std::tan(GetPi() / m_rays));
        const CRotation turn(front ? -a : a);
        const int lowest = -(m_ringCount - 1) / 2;
        auto add = [&](bool left, int d, int j) {
            CStarCellPlacement cell;
            cell.row = rows - 1 - d;
            const int down = cell.row - j; // grid positions counted from the row's end
            const bool turned = left == front;
            cell.point = CDoublePoint((left ? -d : d) * m_w / 2, y0 + d * m_h + 2 * m_h * j);
            if (turned) {
                cell.point = turn.RotatePoint(cell.point);
                cell.angle = static_cast<float>(front ? a : -a);
            }
            cell.segment = front ? (left ? 2 : 3) : (left ? 0 : 1);
            cell.position = left == front ? down : j;
            cell.side = front ? 1 : 2;
            const bool tip = left && d == 0 && j == rows - 1;
            if (!m_grid.ResolveCell(cell, !front))
                return false;
            if (tip && front)
                return true; // the front copy of the tip is neither placed nor keyed
            int keyRay = 0;
            if (front)
                keyRay = left ? 1 % m_rays : 0;
            else
                keyRay = left ? 0 : m_rays - 1;
            int side = front ? 0 : 1;
            if (tip) {
                cell.side = 3;
                side = 2;
            }
            ray.cells.push_back(cell);
            ray.keys.emplace_back(keyRay, left ? -d : d, lowest + d + 2 * j, cell.beadIndex, side);
            return true;
        };
        for (int d = 0; d < rows; ++d) {
            for (int j = 0; j < rows - d; ++j) {
                if (!add(true, d, j))
                    return false;
            }
        }
        for (int d = 1; d < rows; ++d) {
            for (int j = 0; j < rows - d; ++j) {
                if (!add(false, d, j))
                    return false;
            }
        }
        return true;
    }

    // Ray 0 as made, then each further ray turned once more from the one before.
    template <class Place, class Key, class Tip>
    bool Replicate(Ray0& ray0, bool front, Place& place, Key& key, Tip&& tip) const {
        const double a = 2 * GetPi() / m_rays;
        const CRotation turn(front ? -a : a);
        for (int e = 0; e < m_rays; ++e) {
            for (size_t i = 0; i < ray0.cells.size(); ++i) {
                CStarCellPlacement& cell = ray0.cells[i];
                CStarCellLocation loc = ray0.keys[i];
                if (e > 0) {
                    cell.point = turn.RotatePoint(cell.point);
                    cell.angle = static_cast<float>(cell.angle + (front ? a : -a));
                    cell.ray = e;
                    if (!m_grid.ResolveCell(cell, !front))
                        return false;
                    loc.m_beadIndex = cell.beadIndex;
                    loc.m_ray = front ? (loc.m_ray + e) % m_rays : ((loc.m_ray - e) % m_rays + m_rays) % m_rays;
                }
                key(loc);
                if (loc.m_side == 2)
                    tip(loc);
                place(cell);
            }
        }
        return true;
    }

    bool m_valid = false;
    CStarGridIndex m_grid;
    CStarRayMirror m_mirror;
    int m_rays;
    int m_ringCount;
    double m_w;
    double m_h;
};

} // namespace

void CSymmetryAxes::BuildStarCellLocations(std::vector<CStarCellLocation>& front, std::vector<CStarCellLocation>& back,
                                           std::vector<CStarCellLocation>& tips) const {
    front.clear();
    back.clear();
    tips.clear();
    if (m_kind < 39 || m_kind > 51)
        return;
    const CStarFaces faces(m_kind, m_params.ringCount, m_sectors, m_params.beadWidth, m_params.beadHeight);
    if (!faces.IsValid())
        return;
    const size_t perFace = static_cast<size_t>(faces.GetGrid().GetCellCount()) / 2;
    front.reserve(perFace);
    back.reserve(perFace);
    auto none = [](const CStarCellPlacement&) {};
    faces.WalkFront(none, [&front](const CStarCellLocation& loc) { front.push_back(loc); });
    faces.WalkBack(
        none, [&back](const CStarCellLocation& loc) { back.push_back(loc); },
        [&tips](const CStarCellLocation& loc) { tips.push_back(loc); });
}

void CSymmetryAxes::BuildStar(CBeadCells& beads) const {
    beads.clear();
    const CStarFaces faces(m_kind, m_params.ringCount, m_sectors, m_params.beadWidth, m_params.beadHeight);
    if (!faces.IsValid())
        return;
    beads.assign(static_cast<size_t>(faces.GetGrid().GetCellCount()), MakeBead(0, 0, false));
    auto place = [&beads](const CStarCellPlacement& cell) {
        CBeadCell& bead = beads[cell.beadIndex];
        bead.m_x = cell.point.x;
        bead.m_y = cell.point.y;
        bead.m_angle = cell.angle;
        bead.m_side = cell.side;
        bead.m_subCells[0].m_shown = 1;
    };
    auto none = [](const CStarCellLocation&) {};
    if (faces.WalkFront(place, none))
        faces.WalkBack(place, none, none);
}
