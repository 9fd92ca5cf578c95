/*
 * Computes where the beads of round, star, honeycomb, double-star and pod designs lie, choosing
 * the construction by the design kind. GetMirroredPositions is the full path: it builds raw
 * positions around an origin with y upwards, turns them into beads, then scales them to fractions
 * of the design with y downwards. Pods skip the scaling because they are built as fractions. The
 * ring constructions depend on the shift and step that ComputeRingStep stores, so it has to run
 * before them.
 */
#include "design/SymmetryAxes.h"

#include "design/BeadCell.h"
#include "foundation/Rotation.h"

#include <algorithm>
#include <cmath>

namespace {

// Stars 39..51 with kind - 35 rays, double stars 110..118 with kind - 102.
int GetStarRays(int kind) {
    if (kind >= 39 && kind <= 51)
        return kind - 35;
    if (kind >= 110 && kind <= 118)
        return kind - 102;
    return 0;
}

void RotateAll(std::vector<CLayoutBead>::iterator first, std::vector<CLayoutBead>::iterator last,
               const CRotation& rotation, double angleStep) {
    for (auto it = first; it != last; ++it) {
        // The turn is applied to the stored position, so repeated calls add up; the bead's own
        // angle grows by the same step and is not reduced to one full turn.
        rotation.Rotate(it->x, it->y, it->x, it->y);
        it->angle = static_cast<float>(it->angle + angleStep);
    }
}

} // namespace

bool GetSymmetrySideCount(int kind, int& count) {
    if ((kind >= 39 && kind <= 51) || kind == 61) {
        count = 1;
        return true;
    }
    if (kind == 21 || kind == 31) {
        count = 3;
        return true;
    }
    if (kind == 22 || kind == 130) {
        count = 4;
        return true;
    }
    if (kind >= 23 && kind <= 30) {
        // Kind 23 gives 5 sides and kind 30 gives 12.
        count = kind - 18;
        return true;
    }
    // The caller gets a usable count of 3 even when the answer is false.
    count = 3;
    return false;
}

double StarWidthFromHeight(int kind, double beadHeight) {
    const int rays = GetStarRays(kind);
    if (rays == 0)
        return 0;
    // This is the width at which a bead spans one ray's sector at distance beadHeight from the
    // centre: for 4 rays and height 2 it is 2 * 2 * tan(45 degrees) = 4.
    return 2 * beadHeight * std::tan(GetPi() / rays);
}

CSymmetryAxes::CSymmetryAxes(int kind, const CSymmetryParams& params) : m_kind(kind), m_params(params) {
    if (kind >= 39 && kind <= 51)
        m_sectors = kind - 35;
    else if (kind == 22 || kind == 130)
        m_sectors = 4;
    else if (kind >= 23 && kind <= 30)
        m_sectors = kind - 18;
    else
        m_sectors = 3;
    // Tangent of half a sector's angle, 1 for four sectors. It ties sideways movement to outward
    // movement in the ring constructions.
    m_tan = std::tan(GetPi() / m_sectors);
}

void CSymmetryAxes::ComputeRingStep() {
    const double w = m_params.beadWidth, h = m_params.beadHeight;
    // Either branch ends with m_shift = m_tan * m_step, so the first bead of successive rings
    // moves parallel to the sector's edge, while the shift stays at least w and the step at least
    // h / 2. With m_tan 1, w 1 and h 3, e is 0.5 and both become 1.5; with w 2 and h 2, e is -1
    // and both become 2.
    const double e = m_tan * h / 2 - w;
    if (e >= 0) {
        m_shiftExtra = e;
        m_stepExtra = 0;
    } else {
        m_shiftExtra = 0;
        m_stepExtra = w / m_tan - h / 2;
    }
    m_shift = w + m_shiftExtra;
    m_step = h / 2 + m_stepExtra;
}

void CSymmetryAxes::BuildLayout(std::vector<CLayoutBead>& beads, int podSides, bool ringStart, double& podWidth,
                                double& podHeight) {
    beads.clear();
    podWidth = podHeight = 0;
    if (m_params.ringCount < 1)
        return;
    if (m_kind == 61) {
        BuildPod(beads, podSides, podWidth, podHeight);
        return;
    }
    ComputeRingStep();
    // The honeycomb is made from the triangle that BuildPolygonRings leaves in the list, since
    // kind 31 has three sectors; the order of the two calls matters.
    if (m_kind == 31) {
        BuildPolygonRings(beads);
        BuildHoneycomb(beads);
    } else if (m_kind == 130) {
        BuildDoubleStarPiece(beads, ringStart);
    } else {
        BuildPolygonRings(beads);
    }
}

void CSymmetryAxes::BuildPolygonRings(std::vector<CLayoutBead>& beads) const {
    const int n = m_sectors, rings = m_params.ringCount;
    const double w = m_params.beadWidth;
    const double a = 2 * GetPi() / n;
    const CRotation turn(-a);
    beads.clear();
    beads.reserve(static_cast<size_t>(n) * rings * (rings + 1) / 2);
    // The first ring encloses a polygon of side w, whose edge lies w / (2 * m_tan) from the
    // centre; half a bead height more reaches the bead's middle. With m_tan 1, w 2 and h 2 that is
    // y = 2.
    double firstX = 0, firstY = w / (2 * m_tan) + m_params.beadHeight / 2;
    std::vector<CLayoutBead> side;
    for (int i = 0; i < rings; ++i) {
        if (i > 0) {
            firstX -= m_shift;
            firstY += m_step;
        }
        side.assign(static_cast<size_t>(i) + 1, CLayoutBead());
        for (int j = 0; j <= i; ++j) {
            // Keeps the side centred on x = 0: for i = 2 the beads lie at -2, 0 and 2 times
            // m_shift.
            side[j].x = firstX + 2 * m_shift * j;
            side[j].y = firstY;
        }
        beads.insert(beads.end(), side.begin(), side.end());
        // The same side is turned on from its last place, so the ring is stored side by side, and
        // ring i starts at index n * i * (i + 1) / 2.
        for (int k = 1; k < n; ++k) {
            RotateAll(side.begin(), side.end(), turn, a);
            beads.insert(beads.end(), side.begin(), side.end());
        }
    }
}

void CSymmetryAxes::BuildHoneycomb(std::vector<CLayoutBead>& beads) const {
    const size_t c = beads.size();
    const size_t rings = static_cast<size_t>(m_params.ringCount);
    if (c < rings + 2)
        return;
    // The last ring ends with three sides of `rings` beads, so these two are the neighbours across
    // the corner between its second and third side.
    const CLayoutBead& b = beads[c - rings];
    const CLayoutBead& m = beads[c - rings - 1];
    const double dx = std::fabs(b.x - m.x);
    // The origin is taken as values before the loop, because the loop also moves the beads that b
    // and m refer to. It lies beyond the corner, where the six triangles meet.
    const double originX = (b.x + m.x) / 2;
    const double originY = (b.y + m.y) / 2 - dx * std::tan(GetPi() / 3);
    for (CLayoutBead& bead : beads) {
        bead.x -= originX;
        bead.y -= originY;
    }
    // The copy is the pattern for all six turns of 60 degrees; the list itself is emptied and then
    // holds turn k from index k * c on.
    const std::vector<CLayoutBead> triangle = beads;
    beads.clear();
    beads.reserve(6 * c);
    for (int k = 0; k < 6; ++k) {
        const double angle = k * GetPi() / 3;
        const CRotation turn(-angle);
        for (CLayoutBead bead : triangle) {
            turn.Rotate(bead.x, bead.y, bead.x, bead.y);
            bead.angle = static_cast<float>(bead.angle + angle);
            beads.push_back(bead);
        }
    }
}

void CSymmetryAxes::BuildDoubleStarPiece(std::vector<CLayoutBead>& beads, bool ringStart) const {
    const int rings = m_params.ringCount;
    const double w = m_params.beadWidth, h = m_params.beadHeight;
    const double a = GetPi() / 2;
    const CRotation turn(a);
    CLayoutBead templ;
    templ.angle = static_cast<float>(-GetPi() / 2);
    beads.clear();
    beads.reserve(static_cast<size_t>(4) * rings * (rings + 1));
    // Each side is a column of bead pairs centred on y = 0. The start rises by 2 * w per ring
    // while the pairs are 4 * w apart, so ring 1 has beads at 2.5, 1.5, -1.5 and -2.5 times w.
    double startX = -w * rings * std::sqrt(static_cast<double>(2.27f)), startY = w / 2;
    std::vector<CLayoutBead> ring, side;
    for (int i = 0; i < rings; ++i) {
        if (i > 0) {
            startX -= h / 2;
            startY += 2 * w;
        }
        side.clear();
        for (int pair = 0; pair <= i; ++pair) {
            CLayoutBead bead = templ;
            bead.x = startX;
            bead.y = startY - 4 * w * pair;
            side.push_back(bead);
            bead.y -= w;
            side.push_back(bead);
        }
        ring = side;
        for (int k = 1; k < 4; ++k) {
            RotateAll(side.begin(), side.end(), turn, a);
            ring.insert(ring.end(), side.begin(), side.end());
        }
        // Changes only which bead comes first, not where beads lie. Inner rings start at the last
        // pair of their first side; the last ring starts at its first side or, with ringStart, a
        // whole side later.
        size_t shift = 2 * static_cast<size_t>(i);
        if (i == rings - 1)
            shift = ringStart ? 2 * static_cast<size_t>(rings) : 0;
        std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(shift % ring.size()), ring.end());
        beads.insert(beads.end(), ring.begin(), ring.end());
    }
    // The corners and edges of the last ring that the piece does not use.
    const size_t m = 2 * static_cast<size_t>(rings), b = beads.size() - 4 * m;
    auto empty = [&](size_t from, size_t to) {
        for (size_t i = from; i <= to; ++i)
            beads[b + i].empty = true;
    };
    empty(0, 0);
    empty(m - 2, m - 1);
    empty(m, 2 * m - 1);
    empty(2 * m, 2 * m);
    empty(3 * m - 1, 3 * m - 1);
    empty(3 * m, 4 * m - 1);
}

void CSymmetryAxes::BuildPod(std::vector<CLayoutBead>& beads, int podSides, double& width, double& height) const {
    const int n = m_params.ringCount;
    beads.clear();
    if (n < 2)
        return;
    const int sides = std::clamp(podSides, 1, 4);
    // The middle row has n beads and the rows on either side shrink to 2. For n = 3 that makes 3
    // rows of 2, 3 and 2 beads, n * n - 2 = 7 per side.
    const int rows = 2 * n - 3;
    height = rows * m_params.beadHeight;
    const double dy = 1.0 / rows;
    // One free column separates neighbouring sides, so a side starts n + 1 columns after the
    // previous one: two sides with n = 3 take 7 columns.
    const int columns = sides * n + (sides - 1);
    width = columns * m_params.beadWidth;
    const double dx = 1.0 / columns;
    const double sideStep = static_cast<double>(n + 1) / columns;
    beads.reserve(static_cast<size_t>(sides) * (static_cast<size_t>(n) * n - 2));
    auto addRow = [&](double x0, int i, double y) {
        for (int j = 0; j < n - i; ++j) {
            CLayoutBead bead;
            // Positions are already fractions of the pod. Each row further from the middle moves
            // in by half a column, which centres its shorter run of beads.
            bead.x = x0 + (i + 1) * dx / 2 + j * dx;
            bead.y = y;
            beads.push_back(bead);
        }
    };
    for (int k = 0; k < sides; ++k) {
        const double x0 = k * sideStep;
        for (int i = 0; i <= n - 2; ++i)
            addRow(x0, i, 0.5 - i * dy);
        // Starts at 1 because the middle row was placed by the loop before.
        for (int i = 1; i <= n - 2; ++i)
            addRow(x0, i, 0.5 + i * dy);
    }
}

void NormalizeBeadPositions(CBeadCells& beads, double& width, double& height, double beadWidth, double beadHeight) {
    width = height = 0;
    if (beads.empty())
        return;
    double left = beads[0].m_x, right = left, bottom = beads[0].m_y, top = bottom;
    for (const CBeadCell& bead : beads) {
        left = std::min(left, bead.m_x);
        right = std::max(right, bead.m_x);
        bottom = std::min(bottom, bead.m_y);
        top = std::max(top, bead.m_y);
    }
    // Half the bead's diagonal is enough room for a bead turned to any angle. Beads of 3 by 4 give
    // 2.5, so centres at x 0 and 10 make a width of 15 and land at 1/6 and 5/6.
    const double r = std::sqrt(beadWidth * beadWidth + beadHeight * beadHeight) / 2;
    left -= r;
    bottom -= r;
    width = right + r - left;
    height = top + r - bottom;
    for (CBeadCell& bead : beads) {
        bead.m_x = (bead.m_x - left) / width;
        // Turns the y axis over: the lowest layout position gets the largest fraction.
        bead.m_y = 1 - (bead.m_y - bottom) / height;
    }
}

CBeadCell CSymmetryAxes::MakeBead(double x, double y, bool shown) const {
    CBeadCell bead(x, y);
    CBeadSubCell subCell;
    subCell.m_rgb = static_cast<COLORREF>(m_params.fillFirstValue);
    subCell.m_colorIndex = m_params.fillColorIndex;
    subCell.m_shown = shown ? 1 : 0;
    subCell.m_effect = static_cast<BYTE>(m_params.fillEffect);
    bead.m_subCells.push_back(subCell);
    return bead;
}

void CSymmetryAxes::GetMirroredPositions(CBeadCells& beads, double& width, double& height, int podSides,
                                         bool ringStart) {
    beads.clear();
    width = height = 0;
    if (m_params.ringCount < 1)
        return;
    if (m_kind >= 39 && m_kind <= 51) {
        // Needed here because stars do not pass through BuildLayout, which does this for the other
        // ring designs.
        ComputeRingStep();
        BuildStar(beads);
    } else {
        std::vector<CLayoutBead> layout;
        double podWidth = 0, podHeight = 0;
        BuildLayout(layout, podSides, ringStart, podWidth, podHeight);
        beads.reserve(layout.size());
        for (const CLayoutBead& place : layout) {
            beads.push_back(MakeBead(place.x, place.y, true));
            beads.back().m_angle = place.angle;
            if (place.empty)
                beads.back().ResetToEmpty();
        }
        if (m_kind == 61) {
            width = podWidth;
            height = podHeight;
            return;
        }
    }
    NormalizeBeadPositions(beads, width, height, m_params.beadWidth, m_params.beadHeight);
    // Has to come after the scaling, since the respacing works in fractions of the design height.
    if (m_kind == 22 && m_params.twistFlag == 1)
        RespaceTwistedSquare(beads, height, 1);
}

void CSymmetryAxes::RespaceTwistedSquare(CBeadCells& beads, double designHeight, int mode) const {
    const int n = 4, rings = m_params.ringCount;
    // Counts the beads before a ring: 0, 4, 12 and 24 for rings 0 to 3. The size check below
    // relies on it to keep the later indices inside the list.
    const auto ringStart = [](int ring) { return static_cast<size_t>(2) * ring * (ring + 1); };
    if (m_kind != 22 || rings < 1 || !(designHeight > 0) || beads.size() < ringStart(rings))
        return;
    // One bead height as a fraction of the design; mode 1 uses half of it as the ring distance.
    double g = m_params.beadHeight / designHeight;
    if (mode == 1)
        g /= 2;
    // The mean of the first ring's four beads, taken before any bead is moved.
    CDoublePoint centre;
    for (size_t i = 0; i < n; ++i) {
        centre.x += beads[i].m_x / n;
        centre.y += beads[i].m_y / n;
    }
    // Side 0 of each inner ring g further in than the next ring's; x stays.
    double y0 = beads[ringStart(rings - 1)].m_y;
    // The outermost ring stays and the y of side 0 grows towards the centre. With 3 rings, y0 0.1
    // and g 0.05, ring 1 gets 0.15 and ring 0 gets 0.2.
    for (int e = rings - 1; e >= 1; --e) {
        y0 += g;
        for (int k = 0; k < e; ++k)
            beads[ringStart(e - 1) + k].m_y = y0;
    }
    // The other sides of every inner ring: side 0 turned about the centre.
    for (int ring = 0; ring + 1 < rings; ++ring) {
        for (int l = 1; l < n; ++l) {
            for (int k = 0; k <= ring; ++k) {
                const CBeadCell& from = beads[ringStart(ring) + k];
                CDoublePoint p(from.m_x, from.m_y);
                RotateDoublePoint(centre, l * 2 * GetPi() / n, p);
                CBeadCell& to = beads[ringStart(ring) + static_cast<size_t>(l) * (ring + 1) + k];
                to.m_x = p.x;
                to.m_y = p.y;
            }
        }
    }
}
