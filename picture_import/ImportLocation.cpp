/*
 * Counts the sectors of a design, places a button for each and decides from the ticks which beads
 * an import may touch. The layout functions return buttons in sector order, and SetTicks takes its
 * bytes in that order, so an index means the same sector in both. CImportLocationRule reads the
 * design's shape once, in its constructor, and then answers bead by bead through the cell map for
 * that shape.
 */
#include "picture_import/ImportLocation.h"

#include "design/Pattern.h"
#include "foundation/Rotation.h"

#include <algorithm>

bool GetLocationSectorCount(const CPattern& design, int& count) {
    int rays = 0;
    if (design.IsStar(&rays) || design.IsDoubleStar(&rays))
        count = rays;
    else if (design.m_kind == KIND_POD)
        count = design.m_podFlag;
    else if (design.m_kind >= 21 && design.m_kind <= 30)
        count = design.GetPolygonSides();
    else
        count = -1;
    return count > 1;
}

namespace {

CSectorButton ButtonAt(const CPoint& centre) {
    return {CRect(centre.x - 16, centre.y - 6, centre.x + 16, centre.y + 6), centre};
}

} // namespace

// The square sits at the top left of the client area with a margin of 2. For 300 x 200 at the
// origin, e is 196, the circle's centre (100, 106) and the radius 82, or 41 for the inner ring, so
// the first outer button is centred on (100, 24).
std::vector<CSectorButton> LayOutSectorButtons(const CRect& client, int ring, int count, CRect* drawArea) {
    const int side = std::min(client.Width(), client.Height());
    const int e = side - 4;
    if (drawArea != nullptr)
        *drawArea = CRect(client.left + 2, client.top + 2, client.left + 2 + e, client.top + 2 + e);
    std::vector<CSectorButton> buttons;
    if (count <= 0)
        return buttons;
    const int cx = (2 * (client.left + 2) + e) / 2;
    const int cy = (2 * (client.top + 2) + e) / 2 + 6;
    int radius = e / 2 - 16;
    if (ring == 1)
        radius /= 2;
    const double step = 2 * GetPi() / count;
    POINT p{cx, cy - radius};
    for (int i = 0; i < count; ++i) {
        buttons.push_back(ButtonAt(CPoint(p.x, p.y)));
        RotatePoint(cx, cy, step, p);
    }
    return buttons;
}

std::vector<CSectorButton> LayOutPodButtons(const CRect& client, int count) {
    std::vector<CSectorButton> buttons;
    if (count <= 0)
        return buttons;
    // For 300 x 200 at the origin and 4 sides the step is 75, with centres at x 24, 99, 174 and
    // 249 and y 90.
    const int step = client.Width() / count;
    const int y = (client.top + client.bottom) / 2 + 6 - 16;
    for (int i = 0; i < count; ++i)
        buttons.push_back(ButtonAt(CPoint(client.left + 24 + i * step, y)));
    return buttons;
}

CImportLocationRule::CImportLocationRule(const CPattern* design) : m_design(design) {
    if (m_design == nullptr)
        return;
    GetLocationSectorCount(*m_design, m_sectorCount);
    m_star = m_design->IsStar();
    // Asked only when the design is no star, so the two flags are never both set.
    m_doubleStar = !m_star && m_design->IsDoubleStar();
}

bool CImportLocationRule::IsPod() const {
    return m_design != nullptr && m_design->m_kind == KIND_POD;
}

void CImportLocationRule::SetTicks(const std::vector<BYTE>& outer, const std::vector<BYTE>& inner) {
    m_outer = outer;
    m_inner = inner;
}

bool CImportLocationRule::HasAnyTick() const {
    const auto ticked = [](BYTE b) { return b != 0; };
    return std::any_of(m_outer.begin(), m_outer.end(), ticked) || std::any_of(m_inner.begin(), m_inner.end(), ticked);
}

bool CImportLocationRule::IsBeadSelected(int beadIndex) {
    if (m_design == nullptr || !m_design->HasParts())
        return false;
    const CDesignPart& part = m_design->GetPart(0);
    // Index and visibility are settled first, so the cell maps below are asked only about shown
    // beads of part 0.
    if (beadIndex < 0 || beadIndex >= part.GetBeadCount() || !part.GetBead(beadIndex).IsShown())
        return false;
    if (m_star)
        return m_design->m_starCellMap.IsInRaySelection(m_design->m_visibleSide, m_outer, m_inner, beadIndex);
    if (m_doubleStar)
        return m_design->m_doubleStarCellMap.IsInRaySelection(m_design->m_visibleSide, m_outer, m_inner, beadIndex);
    if (IsPod()) {
        CPoint pos;
        int side = -1;
        // A side without a tick of its own counts as not ticked, also when SetTicks was never
        // called.
        if (!m_design->m_podCellMap.GetCellPos(beadIndex, pos, side) || side < 0 ||
            static_cast<size_t>(side) >= m_outer.size())
            return false;
        return m_outer[static_cast<size_t>(side)] != 0;
    }
    return m_design->m_ringCellMap.GetSectorFlag(m_outer, beadIndex) != 0;
}
