/*
 * Converts between a bead's index and its place in the rings by arithmetic alone, without a table.
 * Init fixes the sector, ring and cell counts, and FindRing, which rejects indices outside them,
 * is the step the position and image methods start from: once the ring and its first bead are
 * known, a division by ring + 1 gives the sector and the remainder gives the place in it. The axis
 * end points also need a design, so a layout built from kind and ring count returns none.
 */
#include "design/RingLayout.h"

#include "design/Pattern.h"
#include "design/SymmetryAxes.h"

#include <climits>
#include <cmath>

CRingLayout::CRingLayout(int kind, int ringCount) {
    Init(kind, ringCount);
}

CRingLayout::CRingLayout(const CPattern* design) : m_design(design) {
    // A null design leaves the layout invalid and without cells.
    if (design)
        Init(design->m_kind, design->m_ringCount);
}

void CRingLayout::Init(int kind, int ringCount) {
    m_valid = GetSymmetrySideCount(kind, m_sectors);
    m_rings = ringCount;
    m_totalCells = 0;
    // With fewer than one ring the layout can stay valid, but its 0 cells make FindRing refuse
    // every index.
    if (!m_valid || ringCount < 1)
        return;
    const int64_t total = static_cast<int64_t>(m_sectors) * ringCount * (static_cast<int64_t>(ringCount) + 1) / 2;
    if (total > INT_MAX) {
        // Bead indices are ints: a layout they cannot number has no rings.
        m_valid = false;
        return;
    }
    m_totalCells = static_cast<int>(total);
}

int CRingLayout::GetRingStart(int ring) const {
    return static_cast<int>(static_cast<int64_t>(m_sectors) * ring * (ring + 1) / 2);
}

bool CRingLayout::FindRing(int index, int& ring, int& first) const {
    // An index that passes proves there are cells, hence a positive m_sectors for the division
    // below.
    if (index < 0 || index >= m_totalCells)
        return false;
    // Ring i starts at S i (i + 1) / 2: solve for i, then settle the rounding.
    int i = static_cast<int>((std::sqrt(1.0 + 8.0 * index / m_sectors) - 1) / 2);
    // The square root may land a ring too low or too high; this loop and the next correct it. With
    // 6 sectors, index 22 solves to 2.25, so ring 2, which starts at 18.
    while (i + 1 < m_rings && GetRingStart(i + 1) <= index)
        ++i;
    while (i > 0 && GetRingStart(i) > index)
        --i;
    ring = i;
    first = GetRingStart(i);
    return true;
}

bool CRingLayout::LocateCell(int index, CRingCell& cell) const {
    if (!FindRing(index, cell.ring, cell.first))
        return false;
    cell.sector = (index - cell.first) / (cell.ring + 1);
    return true;
}

bool CRingLayout::GetSectorPosition(CRingSectorPos& pos) const {
    int ring = 0, first = 0;
    if (!FindRing(pos.index, ring, first))
        return false;
    pos.ring = ring;
    pos.sector = (pos.index - first) / (ring + 1);
    // Places 0, 1, 2 of ring 2 become offsets -2, 0, 2; in ring 1 they are -1 and 1.
    pos.offset = 2 * ((pos.index - first) % (ring + 1)) - ring;
    return true;
}

void CRingLayout::AddSectorImages(int index, std::vector<int>& images) const {
    int r = 0, f = 0;
    if (!FindRing(index, r, f))
        return;
    const int b = r + 1;
    const int s = (index - f) / b, p = (index - f) % b;
    int mirror = -1;
    // The mirror here stays within the bead's own sector. A bead in the middle is its own image
    // and is not added.
    if (IsMirrorOn() && r != 2 * p) {
        mirror = f + s * b + (r - p);
        images.push_back(mirror);
    }
    if (!IsRepeatOn())
        return;
    for (int k = 0; k < m_sectors; ++k) {
        if (k == s)
            continue;
        // The same place in sector k lies k - s blocks away. With 6 sectors, bead 21 (ring 2,
        // sector 1, place 0) has mirror 23, and sector 0 adds 18 and 20.
        images.push_back(index + (k - s) * b);
        if (mirror >= 0)
            images.push_back(mirror + (k - s) * b);
    }
}

void CRingLayout::AddSectorImagesToList(std::vector<int>& list) const {
    // The count is taken first because the call appends to this same list; the images must not be
    // expanded in turn.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i)
        AddSectorImages(list[i], list);
}

void CRingLayout::AddMirrorImages(std::vector<int>& list) const {
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        const int image = GetMirrorImage(list[i]);
        if (image >= 0)
            list.push_back(image);
    }
}

int CRingLayout::GetMirrorImage(int index) const {
    int r = 0, f = 0;
    if (!FindRing(index, r, f))
        return -1;
    const int b = r + 1;
    const int s = (index - f) / b, p = (index - f) % b;
    // Sector 0 maps to itself and the others swap round it: with 6 sectors, bead 21 goes to sector
    // 5, place 2, which is 35. A bead on the axis returns its own index.
    const int mirroredSector = s == 0 ? 0 : m_sectors - s;
    return f + mirroredSector * b + (b - 1 - p);
}

CDoublePoint CRingLayout::AxisEndPoints(size_t first, size_t end, std::vector<CDoublePoint>& points) const {
    const CBeadCells& beads = m_design->GetPart(0).m_beads;
    const size_t s = static_cast<size_t>(m_sectors), r = static_cast<size_t>(m_rings);
    CDoublePoint centre;
    // Ring 0 has one bead per sector, so these are the innermost beads.
    for (size_t i = first; i < first + s; ++i) {
        centre.x += beads[i].m_x / m_sectors;
        centre.y += beads[i].m_y / m_sectors;
    }
    for (size_t i = 0; i < s; ++i) {
        // The last ring has r beads per sector, counted back from end. With 6 sectors and end =
        // 36, r = 3 gives bead 19, the middle one; with r = 4 and end = 60, the middle falls
        // between beads 37 and 38.
        const size_t a = end - (s - i) * r + r / 2;
        if (r % 2 == 1)
            points.emplace_back(beads[a].m_x, beads[a].m_y);
        else
            points.emplace_back((beads[a - 1].m_x + beads[a].m_x) / 2, (beads[a - 1].m_y + beads[a].m_y) / 2);
    }
    return centre;
}

CDoublePoint CRingLayout::GetAxisEndPoints(std::vector<CDoublePoint>& points) const {
    points.clear();
    if (!m_valid || !m_design || !m_design->HasParts() || m_totalCells < 1)
        return CDoublePoint();
    const size_t count = m_design->GetPart(0).m_beads.size();
    if (count < static_cast<size_t>(m_totalCells))
        return CDoublePoint();
    return AxisEndPoints(0, count, points);
}

CDoublePoint CRingLayout::GetTriangleAxisEndPoints(int triangle, std::vector<CDoublePoint>& points) const {
    points.clear();
    if (!m_valid || !m_design || !m_design->HasParts() || m_totalCells < 1 || triangle < 0 || triangle > 5)
        return CDoublePoint();
    const size_t perTriangle = m_design->GetPart(0).m_beads.size() / 6;
    if (perTriangle < static_cast<size_t>(m_totalCells))
        return CDoublePoint();
    return AxisEndPoints(triangle * perTriangle, (triangle + 1) * perTriangle, points);
}
