/*
 * Creates 3D balls from a triangle and edits the sides of a ball's triangles. C3dBallCreation
 * turns gaps in inches into shown thousandths when loading and back into inches when building.
 * C3dBallSides keeps one chosen triangle, which UpdateSides and ChangeSide both work on, and
 * changes the ball it refers to directly.
 */
#include "tools/BallTools.h"

#include "design/3dBallSideTable.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kShownPerInch = 1000;

// The defaults are single-precision constants: shown as they are, 0.015 inch reads "14.9999996647239". To the
// millionth of a thousandth they read as typed, which changes no bead.
double ShownBallGap(double inches) {
    // For 14.9999996647239 the scaled value rounds to 15000000, and dividing gives 15.
    return std::round(inches * kShownPerInch * 1e6) / 1e6;
}

} // namespace

C3dBallCreation::C3dBallCreation(const CPattern& triangle) : m_triangle(triangle) {
    C3dBallGaps gaps;
    gaps.Load(m_triangle);
    Show(gaps);
}

void C3dBallCreation::Show(const C3dBallGaps& gaps) {
    m_edgeGap = ShownBallGap(gaps.m_edgeRowGap);
    m_middleGap = ShownBallGap(gaps.m_middleRowGap);
    m_columnGap = ShownBallGap(gaps.m_columnGap);
}

void C3dBallCreation::SetDefaults() {
    C3dBallGaps gaps;
    gaps.SetDefaults(m_triangle);
    Show(gaps);
}

bool C3dBallCreation::Build(CPattern& target) const {
    C3dBallGaps gaps;
    gaps.m_edgeRowGap = m_edgeGap / kShownPerInch;
    gaps.m_middleRowGap = m_middleGap / kShownPerInch;
    gaps.m_columnGap = m_columnGap / kShownPerInch;
    if (!m_triangle.Build3dBall(gaps.m_edgeRowGap, gaps.m_middleRowGap, gaps.m_columnGap, target))
        return false;
    // Reached only after a successful build, so gaps that gave no ball are not stored.
    gaps.Save(m_triangle);
    return true;
}

void C3dBallSides::UpdateSides(std::array<int, 3>& selections) const {
    for (int side = 0; side < 3; ++side) {
        const int fill = m_ball.Get3dBallEdgeFill(m_triangle, side);
        if (fill != kNoMatch)
            selections[side] = fill;
    }
}

void C3dBallSides::ChangeSide(int side, int fill, std::vector<int>& changed) {
    m_ball.Apply3dBallFaceFill(m_triangle, side, fill, changed);
}

bool C3dBallSides::SelectFromBead(int bead) {
    if (!m_ball.HasParts() || bead < 0)
        return false;
    const uint32_t perTriangle = static_cast<uint32_t>(m_ball.GetPart(0).GetBeadCount()) / kTriangles;
    if (perTriangle == 0)
        return false;
    const uint32_t triangle = static_cast<uint32_t>(bead) / perTriangle;
    // With 309 beads each triangle gets 309 / 20 = 15: bead 47 falls in triangle 3, while bead 305
    // gives 20 and is held at 19, the last one.
    m_triangle = static_cast<int>(triangle < kTriangles ? triangle : kTriangles - 1);
    return true;
}

bool C3dBallSides::StoreForNewBalls() const {
    C3dBallSideTable table;
    table.SetPattern(&m_ball);
    return table.Save();
}
