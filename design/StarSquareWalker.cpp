/*
 * Colours a twisted square from four half-rays of a star and records which square bead stands for
 * which star bead. The constructor prepares one blank square; BuildSquare copies it for a ray and
 * fills its sides 3, 2, 1 and 0 in turn, each row by row from the outside in. The two lookup maps
 * describe the last build only, and the star is held by reference, so it must outlive the walker.
 */
#include "design/StarSquareWalker.h"

CStarSquareWalker::CStarSquareWalker(const CPattern& star)
    : m_star(star), m_half(star.m_starCellMap.GetRingCount() / 2), m_rays(star.m_starCellMap.GetRayCount()) {
    if (!star.m_starCellMap.IsBuilt() || !star.MakeStarSquare(m_square, m_squareRings, 1.0, 1.0) ||
        !m_square.HasParts())
        return;
    for (CBeadCell& bead : m_square.GetPart(0).m_beads) {
        bead.SetColorIndex(0);
        bead.SetShown(true);
    }
    m_ready = m_square.m_ringCellMap.IsValid();
}

int CStarSquareWalker::MirrorRay(int i) const {
    if (i < 0 || i >= m_rays)
        return -1;
    // Of 6 rays, 0 and 3 mirror to themselves and 1 goes to 5; of 5 rays only 0 is its own mirror
    // and 2 goes to 3.
    if (i == 0 || (m_rays % 2 == 0 && i == m_rays / 2))
        return i;
    return m_rays - i;
}

int CStarSquareWalker::StarToSquare(int starBead) const {
    const auto it = m_starToSquare.find(starBead);
    return it == m_starToSquare.end() ? -1 : it->second;
}

int CStarSquareWalker::SquareToStar(int squareBead) const {
    const auto it = m_squareToStar.find(squareBead);
    return it == m_squareToStar.end() ? -1 : it->second;
}

bool CStarSquareWalker::CollectStarRow(const Source& source, int r, std::vector<int>& beads) const {
    beads.clear();
    // Row r holds r + 1 beads whose x runs from -r to r in steps of 2. With m_half 3 and r 2, p is
    // 1 and x takes -2, 0, 2, or the reverse when not ascending. An r outside 0..m_half is
    // refused.
    int p = m_half - r;
    if (p < 0 || p > m_half)
        return false;
    if (source.upper == 0)
        p = -p;
    for (int k = 0; k <= r; ++k) {
        const int x = source.ascending != 0 ? -r + 2 * k : r - 2 * k;
        CStarCellLocation key(source.ray, p, x, -1, source.mode);
        int bead = -1;
        if (!m_star.m_starCellMap.FindCell(key, bead))
            return false;
        beads.push_back(bead);
    }
    return true;
}

bool CStarSquareWalker::FillSquareSide(int side, const Source& source, bool hideOuterRow, const CPattern& square,
                                       CDesignPart& target) {
    const CDesignPart& star = m_star.GetPart(0);
    for (int r = m_half; r >= 0; --r) {
        std::vector<int> starRow;
        std::vector<int> squareRow;
        if (!CollectStarRow(source, r, starRow) || !square.CollectSquareSide(side, r, squareRow) ||
            starRow.size() != squareRow.size())
            return false;
        // Equal row lengths let the beads be paired by position, in the direction the source gave
        // them.
        for (size_t i = 0; i < starRow.size(); ++i) {
            const int from = starRow[i];
            const int to = squareRow[i];
            if (from < 0 || from >= star.GetBeadCount() || to < 0 || to >= target.GetBeadCount())
                return false;
            m_starToSquare[from] = to;
            m_squareToStar[to] = from;
            CBeadCell& bead = target.GetBead(to);
            bead.CopySubCellsFrom(star.GetBead(from));
            bead.SetShown(!(hideOuterRow && r == m_half));
        }
    }
    return true;
}

bool CStarSquareWalker::BuildSquare(int ray, CPattern& square) {
    if (!m_ready || ray < 0 || ray >= m_rays || !m_star.HasParts())
        return false;
    // Cleared only after the checks, so a refused call keeps the previous mapping, while a failure
    // further down leaves a partly filled one.
    m_starToSquare.clear();
    m_squareToStar.clear();
    square = m_square;
    square.RebuildTopologyMaps();
    // The rows are looked up in an untouched copy while the square's own part takes the colours.
    const CPattern layout = square;
    CDesignPart& target = square.GetPart(0);

    // Each step flips upper and ascending. For ray 4 of 5 the sides 3, 2, 1, 0 take rays 4, 0, 0,
    // 1: the ray, its wrapped neighbour, then the mirrors of both with mode 1.
    Source source{ray, 1, 0, 0};
    if (!FillSquareSide(3, source, false, layout, target))
        return false;
    source.upper ^= 1;
    source.ascending ^= 1;
    source.ray = ray + 1 == m_rays ? 0 : ray + 1;
    if (!FillSquareSide(2, source, true, layout, target))
        return false;
    source.mode = 1;
    source.upper ^= 1;
    source.ascending ^= 1;
    source.ray = MirrorRay(source.ray);
    if (!FillSquareSide(1, source, false, layout, target))
        return false;
    source.upper ^= 1;
    source.ascending ^= 1;
    source.ray = MirrorRay(ray);
    if (!FillSquareSide(0, source, false, layout, target))
        return false;

    const int q = m_squareRings;
    // The corner is looked up in the blank square; its index fits the target too, which began as a
    // copy of it.
    int corner = -1;
    if (m_square.m_ringCellMap.FindCell(0, -(q - 1), q - 1, corner) && corner >= 0 && corner < target.GetBeadCount() &&
        target.GetBead(corner).IsShown())
        target.GetBead(corner).SetShown(false);
    return true;
}
