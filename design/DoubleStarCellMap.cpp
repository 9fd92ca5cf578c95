/*
 * Translates between the bead indices of a double star and its lattice cells, and lists the beads
 * hidden under the centre. Build repeats the bead order of the star's construction without placing
 * a bead: front ray 0 is walked and copied to the other rays, then back ray 0, and the shared tips
 * join the back list under mirrored rays. BuildIndex turns the three lists into tables in which
 * the first entry for a cell or bead wins. FindCell and FindLocation read those tables, so the
 * hidden list, which relies on FindCell, has to be built after them.
 */
#include "design/DoubleStarCellMap.h"

#include "design/DoubleStarWalk.h"
#include "design/StarMapFlags.h"
#include "foundation/Rotation.h"

#include <cmath>
#include <cstdlib>

namespace {

// Numbers the beads a walk would place, without placing them.
class CBeadCounter {
public:
    explicit CBeadCounter(int first) : m_next(first) {}
    // Must advance by as many beads as the placer in the star's construction appends for the same
    // type, or the map's indices drift from the real beads.
    int Place(double, double, int type, BYTE) {
        const int first = m_next;
        m_next += type == 0 ? 2 : (type == 1 || type == 2 ? 1 : 0);
        return first;
    }

private:
    int m_next;
};

} // namespace

// With 8 rays and a row height of 1 the step is 2 tan(22.5 degrees), about 0.828.
double GetDoubleStarStep(int rays, double rowHeight) {
    return 2 * std::tan(GetPi() / rays) * rowHeight;
}

// The ray's number as counted from the other side: of 8 rays, 3 becomes 5, and 5 becomes 3 again.
int MirrorIndex(int ray, int count) {
    if (count <= 0 || ray == 0)
        return 0;
    return count - ray;
}

// The list must start with the entries of ray 0 and hold perRay of them. The index offset relies
// on the beads of the turned rays following in the same order, one block of perRay after another.
void ReplicateDoubleStarLocations(std::vector<CDoubleStarCellLocation>& list, int rays, int perRay) {
    list.reserve(list.size() + static_cast<size_t>(std::max(0, rays - 1)) * perRay);
    for (int q = 1; q < rays; ++q) {
        for (int i = 0; i < perRay; ++i) {
            CDoubleStarCellLocation copy = list[i];
            copy.m_ray = q;
            copy.m_beadIndex += q * perRay;
            list.push_back(copy);
        }
    }
}

void ReplicateDoubleStarTips(const CDoubleStarCellLocation& tip, int rays, int perRay,
                             std::vector<CDoubleStarCellLocation>& shared) {
    for (int i = 0; i < rays; ++i) {
        CDoubleStarCellLocation copy = tip;
        copy.m_ray = i;
        copy.m_beadIndex += i * perRay;
        shared.push_back(copy.SetMode(2));
    }
}

void CDoubleStarCellMap::Build(int ringCount, int rays, int hiddenRowCount, int beadCount) {
    Clear();
    m_rays = rays;
    m_rings = ringCount;
    // Below two rings a ray has no tip: nothing is shared, and such a double star is not built. Beyond 2^15 rings
    // no int counts its beads; only a part that holds them gets cells.
    constexpr int kRingLimit = 1 << 15;
    const auto beadsNeeded = [&] {
        // A ray has R * R cells of two halves, less two beads. The back has one bead fewer per
        // ray, as the tip belongs to the front: 2 rings and 8 rays give 6 front and 5 back beads a
        // ray, 88 in all.
        const int64_t perRay = 2 * static_cast<int64_t>(ringCount) * ringCount - 2;
        return rays * (2 * perRay - 1);
    };
    // The ring and ray limits are tested before the bead count is worked out. Passing the last
    // test also proves that every bead index fits an int.
    if (ringCount >= 2 && ringCount < kRingLimit && rays >= 8 && rays <= 16 && beadsNeeded() <= beadCount) {
        CDoubleStarGeometry geometry;
        geometry.step = GetDoubleStarStep(rays, 1.0);
        geometry.rowHeight = 1.0;
        geometry.originY = 0.5;
        geometry.ringCount = ringCount;
        geometry.effect = 1;

        CDoubleStarCellLocation tip;
        CBeadCounter front(0);
        WalkDoubleStarRay(geometry, 0, front, m_front, &tip);
        const int perRay = static_cast<int>(m_front.size());
        m_perRayFront = perRay;
        ReplicateDoubleStarLocations(m_front, rays, perRay);
        ReplicateDoubleStarTips(tip, rays, perRay, m_shared);

        // The back beads are numbered after those of all front rays.
        CBeadCounter back(rays * perRay);
        WalkDoubleStarRay(geometry, 1, back, m_back, nullptr);
        ReplicateDoubleStarLocations(m_back, rays, perRay - 1);
        // The tips are added only after the back rays have been copied, since the copying reads
        // its source from the start of the list. Each is taken by value, so m_shared keeps side 2
        // and its own ray numbers.
        for (CDoubleStarCellLocation shared : m_shared) {
            shared.m_ray = MirrorIndex(shared.m_ray, rays);
            m_back.push_back(shared.SetMode(1));
        }
        BuildIndex();
        BuildHiddenList(hiddenRowCount);
    } else {
        m_hiddenRowCount = hiddenRowCount;
    }
}

// For 3 rings the rows -2 to 2 hold 1, 2, 3, 2 and 1 cells, so m_rowStarts becomes 0, 1, 3, 6, 8
// and a ray takes 9 cells.
void CDoubleStarCellMap::BuildIndex() {
    const int r = m_rings;
    m_rowStarts.resize(2 * static_cast<size_t>(r) - 1);
    int start = 0;
    for (int row = -(r - 1); row <= r - 1; ++row) {
        m_rowStarts[row + r - 1] = start;
        start += r - std::abs(row);
    }
    const size_t cells = static_cast<size_t>(m_rays) * r * r * 2;
    const size_t beads = static_cast<size_t>(m_rays) * (2 * static_cast<size_t>(m_perRayFront) - 1);

    auto fill = [&](std::vector<int32_t>& table, std::vector<int32_t>& entries,
                    const std::vector<CDoubleStarCellLocation>& list) {
        table.assign(cells, kNone);
        entries.assign(beads, kNone);
        for (size_t i = 0; i < list.size(); ++i) {
            const CDoubleStarCellLocation& loc = list[i];
            const int64_t slot = GetSlot(loc.m_ray, loc.m_position, loc.m_row, loc.m_half);
            if (slot >= 0 && table[slot] == kNone)
                table[slot] = loc.m_beadIndex;
            if (loc.m_beadIndex >= 0 && static_cast<size_t>(loc.m_beadIndex) < beads &&
                entries[loc.m_beadIndex] == kNone)
                entries[loc.m_beadIndex] = static_cast<int32_t>(i);
        }
    };
    fill(m_frontCells, m_frontEntries, m_front);
    fill(m_backCells, m_backEntries, m_back);
    fill(m_sharedCells, m_sharedEntries, m_shared);
}

// Gives the table slot of a half cell, or -1 when the lattice has no such cell. With 3 rings, ray
// 0, row 1, position 1 and half 1: along is 2, the cell is 6 + 1 = 7 and the slot 2 * 7 + 1 = 15.
int64_t CDoubleStarCellMap::GetSlot(int ray, int position, int row, int half) const {
    const int r = m_rings;
    if (m_rowStarts.empty() || ray < 0 || ray >= m_rays || half < 0 || half > 1 || row < -(r - 1) || row > r - 1)
        return -1;
    // Row y holds R - |y| cells at positions from -(R - 1 - |y|) in steps of 2.
    const int64_t along = static_cast<int64_t>(position) + r - 1 - std::abs(row);
    // An odd distance falls between two cells of the row.
    if (along < 0 || along % 2 != 0 || along / 2 > r - 1 - std::abs(row))
        return -1;
    const int64_t cell = static_cast<int64_t>(ray) * r * r + m_rowStarts[row + r - 1] + along / 2;
    return 2 * cell + half;
}

// The key's own bead index is ignored, and beadIndex is left untouched when nothing is found.
bool CDoubleStarCellMap::FindCell(const CDoubleStarCellLocation& key, int& beadIndex) const {
    if (m_perRayFront < 1)
        return false;
    const int64_t slot = GetSlot(key.m_ray, key.m_position, key.m_row, key.m_half);
    int32_t found = kNone;
    if (key.m_side == 0) {
        if (slot >= 0)
            found = m_frontCells[slot];
    } else if (key.m_side == 1) {
        if (slot >= 0)
            found = m_backCells[slot];
        if (found == kNone) {
            // A back ray shares the tip of the mirrored front ray, and m_sharedCells is filed by
            // front ray.
            const int64_t mirrored = GetSlot(MirrorIndex(key.m_ray, m_rays), key.m_position, key.m_row, key.m_half);
            if (mirrored >= 0)
                found = m_sharedCells[mirrored];
        }
    } else if (key.m_side == 2) {
        if (slot >= 0)
            found = m_sharedCells[slot];
    }
    if (found == kNone)
        return false;
    beadIndex = found;
    return true;
}

bool CDoubleStarCellMap::FindLocation(int side, int beadIndex, CDoubleStarCellLocation& location) const {
    // One bound serves all three entry tables, because BuildIndex gives them the same size.
    if (m_perRayFront < 1 || side < 0 || side > 2 || beadIndex < 0 ||
        static_cast<size_t>(beadIndex) >= m_frontEntries.size())
        return false;
    const std::vector<int32_t>& entries = side == 0 ? m_frontEntries : side == 1 ? m_backEntries : m_sharedEntries;
    const std::vector<CDoubleStarCellLocation>& list = side == 0 ? m_front : side == 1 ? m_back : m_shared;
    if (entries[beadIndex] != kNone) {
        location = list[entries[beadIndex]];
        return true;
    }
    if (side == 1 && m_sharedEntries[beadIndex] != kNone) {
        location = m_shared[m_sharedEntries[beadIndex]];
        location.m_ray = MirrorIndex(location.m_ray, m_rays);
        return true;
    }
    return false;
}

// The count is in half rows: 3 hides the inner point and then both halves of the next row, on the
// front and the back of every ray.
void CDoubleStarCellMap::BuildHiddenList(int hiddenRowCount) {
    m_hidden.clear();
    m_hiddenRowCount = hiddenRowCount;
    if (hiddenRowCount == 0)
        return;
    const int r = m_rings;
    auto addHalfRow = [&](int halfWidth, int row, BYTE half) {
        for (int side = 0; side <= 1; ++side) {
            for (int p = -halfWidth; p <= halfWidth; p += 2) {
                for (int ray = 0; ray < m_rays; ++ray) {
                    int bead = -1;
                    if (FindCell(CDoubleStarCellLocation(ray, p, row, -1, side, half), bead))
                        m_hidden.push_back(bead);
                }
            }
        }
    };
    // The inner point, then the lower and the upper half of each following row.
    addHalfRow(0, 1 - r, 0);
    int n = hiddenRowCount - 1, halfWidth = 1, row = 2 - r;
    BYTE half = 1;
    // Stops short of row R - 1, so the shared tips are not hidden however large the count is.
    while (n > 0 && row < r - 1) {
        addHalfRow(halfWidth, row, half);
        half ^= 1;
        if (--n == 0)
            break;
        addHalfRow(halfWidth, row, half);
        half ^= 1;
        if (--n == 0)
            break;
        ++row;
        // Rows widen up to row 0 and narrow after it: with 3 rings the half widths of rows -1, 0
        // and 1 are 1, 2 and 1.
        halfWidth += row > 0 ? -1 : 1;
    }
    MarkHiddenBeads(m_hidden, m_frontEntries.size(), m_isHidden);
}

bool CDoubleStarCellMap::IsHidden(int beadIndex) const {
    return IsMarkedBead(m_isHidden, beadIndex);
}

// A bead without a location on that side belongs to no selection.
bool CDoubleStarCellMap::IsInRaySelection(int side, const std::vector<BYTE>& first, const std::vector<BYTE>& second,
                                          int beadIndex) const {
    CDoubleStarCellLocation loc;
    return FindLocation(side, beadIndex, loc) && IsInChosenRays(loc.m_ray, loc.m_row, first, second);
}
