// Turning, reflecting and copying the contents of polygon, star and double-star designs. Records never move:
// their sub-cell lists do, found through the cell maps.

#include "design/Pattern.h"

#include <utility>

namespace {

// The cells of a ray of half-height h: rows -h..h, row y holding positions -(h - |y|) .. h - |y| in steps of 2.
template <class Visit> bool ForEachRayCell(int h, int firstRow, int lastRow, Visit visit) {
    // Stops at the first visit that returns false, leaving earlier visits in effect. For h = 2 the
    // rows hold 1, 2, 3, 2 and 1 cells. A row beyond h has a negative width and yields nothing.
    for (int y = firstRow; y <= lastRow; ++y) {
        const int w = h - (y < 0 ? -y : y);
        for (int p = -w; p <= w; p += 2) {
            if (!visit(p, y))
                return false;
        }
    }
    return true;
}

template <class Visit> bool ForEachRayCell(int h, Visit visit) {
    return ForEachRayCell(h, -h, h, visit);
}

} // namespace

// The flag only matters for even ring counts: 6 rings give 3 without it and 4 with it, while 5
// rings give 2 both ways. It also changes which positions a walk visits, since row 0 holds -3, -1,
// 1, 3 for 3 but -4, -2, 0, 2, 4 for 4.
int CPattern::GetStarHalfHeight(bool h1) const {
    const int n = m_ringCount;
    return h1 && n % 2 == 0 ? n / 2 + 1 : n / 2;
}

// A cell map entry that does not point into part 0's beads counts as a miss. The index is written
// only on success, so callers can preset it to -1.
bool CPattern::FindStarBead(int side, int ray, int position, int row, int& index) const {
    CStarCellLocation key(ray, position, row, -1, side);
    int found = -1;
    if (!m_starCellMap.FindCell(key, found) || !HasParts() || !IsBeadIndex(found, m_parts[0].m_beads))
        return false;
    index = found;
    return true;
}

// Same contract as FindStarBead, with half choosing between the beads that share a position and
// row.
bool CPattern::FindDoubleStarBead(int side, int ray, int position, int row, int half, int& index) const {
    CDoubleStarCellLocation key(ray, position, row, -1, side, static_cast<BYTE>(half));
    int found = -1;
    if (!m_doubleStarCellMap.FindCell(key, found) || !HasParts() || !IsBeadIndex(found, m_parts[0].m_beads))
        return false;
    index = found;
    return true;
}

bool CPattern::FindRingBead(int sector, int offset, int ring, int& index) const {
    int found = -1;
    if (!m_ringCellMap.FindCell(sector, offset, ring, found) || !HasParts() || !IsBeadIndex(found, m_parts[0].m_beads))
        return false;
    index = found;
    return true;
}

// Does no range check, so pass only indexes that a Find call has returned. The constant true lets
// ray visitors return this call directly and carry on.
bool CPattern::SwapPart0SubCells(int a, int b) {
    CBeadCells& beads = GetPart(0).m_beads;
    beads[a].SwapSubCells(beads[b]);
    return true;
}

// Rotation.

bool CPattern::CanRotate() const {
    return GetPolygonSides() >= 1 || IsAnyStar();
}

bool CPattern::Rotate(bool clockwise) {
    if (IsStar())
        return RotateStar(clockwise);
    if (IsDoubleStar())
        return RotateDoubleStar(clockwise);
    if (m_ringCellMap.IsValid())
        return RotatePolygon(clockwise);
    return false;
}

bool CPattern::RotatePolygon(bool clockwise) {
    const int sides = GetPolygonSides();
    if (!m_ringCellMap.IsValid() || sides < 0 || !HasParts())
        return false;
    // Every side is both a source and a target, so the copies read from a snapshot. Done in place,
    // side 0 would overwrite side 1 before side 1 was read, and its contents would spread round
    // the whole polygon.
    const CBeadCells snapshot = m_parts[0].m_beads;
    for (int i = 0; i < sides; ++i) {
        // Adding sides - 1 steps back by one without going negative: with 4 sides, side 0 goes to
        // 1 clockwise and to 3 the other way.
        const int t = (i + (clockwise ? 1 : sides - 1)) % sides;
        if (!CopyPolygonSide(i, t, snapshot, m_parts[0].m_beads))
            return false;
    }
    return true;
}

// The indexes are tested again against the lists passed in, because FindRingBead checks them only
// against this design's part 0. A missing cell ends the copy with the earlier rings already
// written.
bool CPattern::CopyPolygonSide(int from, int to, const CBeadCells& source, CBeadCells& target) {
    for (int ring = 0; ring < m_ringCount; ++ring) {
        for (int p = -ring; p <= ring; p += 2) {
            int s = -1, t = -1;
            if (!FindRingBead(from, p, ring, s) || !FindRingBead(to, p, ring, t) || !IsBeadIndex(s, source) ||
                !IsBeadIndex(t, target))
                return false;
            target[t].CopySubCellsFrom(source[s]);
        }
    }
    return true;
}

bool CPattern::MirrorPolygonSide(int side) {
    for (int ring = 0; ring < m_ringCount; ++ring) {
        // Only negative offsets are walked, so each pair is swapped once; going over the full
        // range would swap it back. Ring 3 swaps -3 with 3 and -1 with 1, while in ring 2 the bead
        // at 0 stays.
        for (int p = -ring; p < 0; p += 2) {
            int a = -1, b = -1;
            if (!FindRingBead(side, p, ring, a) || !FindRingBead(side, -p, ring, b))
                return false;
            SwapPart0SubCells(a, b);
        }
    }
    return true;
}

// Here the full range is right, since the pairs lie on two sides. Both arguments must differ: with
// the same side twice, each pair would be swapped and then swapped back.
bool CPattern::SwapPolygonSidesMirrored(int first, int second) {
    for (int ring = 0; ring < m_ringCount; ++ring) {
        for (int p = -ring; p <= ring; p += 2) {
            int a = -1, b = -1;
            if (!FindRingBead(first, p, ring, a) || !FindRingBead(second, -p, ring, b))
                return false;
            SwapPart0SubCells(a, b);
        }
    }
    return true;
}

bool CPattern::RotateStar(bool clockwise) {
    int rays = 0;
    if (!IsStar(&rays) || !HasParts())
        return false;
    const CBeadCells snapshot = m_parts[0].m_beads;
    for (int i = 0; i < rays; ++i) {
        // The two sides number their turn in opposite directions. With 5 rays and a clockwise
        // turn, ray 0 goes to ray 1 on side 0 but to ray 4 on side 1.
        const int forward = (i + 1) % rays, backward = (i + rays - 1) % rays;
        if (!CopyStarRay(0, i, clockwise ? forward : backward, snapshot, m_parts[0].m_beads) ||
            !CopyStarRay(1, i, clockwise ? backward : forward, snapshot, m_parts[0].m_beads))
            return false;
    }
    return true;
}

bool CPattern::RotateDoubleStar(bool clockwise) {
    int rays = 0;
    if (!IsDoubleStar(&rays) || !HasParts())
        return false;
    // As in RotateStar, rays are read from a snapshot, because each one is overwritten by its
    // neighbour during the loop.
    const CBeadCells snapshot = m_parts[0].m_beads;
    for (int i = 0; i < rays; ++i) {
        const int forward = (i + 1) % rays, backward = (i + rays - 1) % rays;
        if (!CopyDoubleStarRay(0, i, clockwise ? forward : backward, snapshot, m_parts[0].m_beads) ||
            !CopyDoubleStarRay(1, i, clockwise ? backward : forward, snapshot, m_parts[0].m_beads))
            return false;
    }
    return true;
}

// Ray copies.

bool CPattern::CopyStarRay(int side, int from, int to, const CBeadCells& source, CBeadCells& target) {
    // Strict copy: a cell missing from either ray makes it fail at that point, which in turn stops
    // RotateStar partway. It walks with the larger half height, so for even ring counts the extra
    // row must be present in the map.
    return ForEachRayCell(GetStarHalfHeight(true), [&](int p, int y) {
        int s = -1, t = -1;
        if (!FindStarBead(side, from, p, y, s) || !FindStarBead(side, to, p, y, t) || !IsBeadIndex(s, source) ||
            !IsBeadIndex(t, target))
            return false;
        target[t].CopySubCellsFrom(source[s]);
        return true;
    });
}

bool CPattern::CopyDoubleStarRay(int side, int from, int to, const CBeadCells& source, CBeadCells& target) {
    return ForEachRayCell(m_ringCount - 1, [&](int p, int y) {
        // Not every cell has both halves. A half missing from the source ray is simply skipped,
        // but one that exists there and not in the target ray is a failure.
        for (int half : {1, 0}) {
            int s = -1, t = -1;
            if (!FindDoubleStarBead(side, from, p, y, half, s) || !IsBeadIndex(s, source))
                continue;
            if (!FindDoubleStarBead(side, to, p, y, half, t) || !IsBeadIndex(t, target))
                return false;
            target[t].CopySubCellsFrom(source[s]);
        }
        return true;
    });
}

// Copies just the single bead at position 0 of the last row, and fails if either ray lacks it.
bool CPattern::CopyStarRayTip(int side, int from, int to, const CBeadCells& source, CBeadCells& target) {
    const int h = GetStarHalfHeight(true);
    int s = -1, t = -1;
    if (!FindStarBead(side, from, 0, h, s) || !FindStarBead(side, to, 0, h, t) || !IsBeadIndex(s, source) ||
        !IsBeadIndex(t, target))
        return false;
    target[t].CopySubCellsFrom(source[s]);
    return true;
}

bool CPattern::CopyDoubleStarRayTip(int side, int from, int to, const CBeadCells& source, CBeadCells& target) {
    const int h = m_ringCount - 1;
    // Unlike CopyStarRayTip, absent halves are tolerated, and the result is true even when nothing
    // was copied.
    for (int half : {1, 0}) {
        int s = -1, t = -1;
        if (FindDoubleStarBead(side, from, 0, h, half, s) && FindDoubleStarBead(side, to, 0, h, half, t) &&
            IsBeadIndex(s, source) && IsBeadIndex(t, target))
            target[t].CopySubCellsFrom(source[s]);
    }
    return true;
}

// Mirrors within a ray and between rays.

bool CPattern::MirrorStarRayLeftRight(int side, int ray) {
    // Visits the whole ray but acts on negative positions only, so no pair is swapped twice. Cells
    // without a partner are passed over, and the method reports true in any case.
    ForEachRayCell(GetStarHalfHeight(false), [&](int p, int y) {
        int a = -1, b = -1;
        if (p < 0 && FindStarBead(side, ray, p, y, a) && FindStarBead(side, ray, -p, y, b))
            SwapPart0SubCells(a, b);
        return true;
    });
    return true;
}

bool CPattern::MirrorDoubleStarRayLeftRight(int side, int ray) {
    const int h = m_ringCount - 1;
    for (int half : {1, 0}) {
        // The end rows -h and h are left out: they hold only position 0, which is its own mirror
        // image. In the remaining rows a missing cell is a failure, for both halves.
        const bool done = ForEachRayCell(h, 1 - h, h - 1, [&](int p, int y) {
            int a = -1, b = -1;
            if (p >= 0)
                return true;
            if (!FindDoubleStarBead(side, ray, p, y, half, a) || !FindDoubleStarBead(side, ray, -p, y, half, b))
                return false;
            return SwapPart0SubCells(a, b);
        });
        if (!done)
            return false;
    }
    return true;
}

bool CPattern::MirrorStarRayTopBottom(int side, int ray) {
    const int h = GetStarHalfHeight(true);
    // Row 0 is its own mirror and stays. For h = 2, row -1 swaps positions -1 and 1 with row 1,
    // then row -2 swaps position 0 with row 2.
    for (int y = -1; y >= -h; --y) {
        const int w = h + y;
        for (int p = -w; p <= w; p += 2) {
            int a = -1, b = -1;
            if (!FindStarBead(side, ray, p, y, a) || !FindStarBead(side, ray, p, -y, b))
                return false;
            SwapPart0SubCells(a, b);
        }
    }
    return true;
}

bool CPattern::MirrorDoubleStarRayTopBottom(int side, int ray) {
    const int h = m_ringCount - 1;
    // Skips the swap when either bead is absent, so in the rows before the tips a gap does not
    // count as a failure.
    auto swap = [&](int p, int y1, int half1, int y2, int half2) {
        int a = -1, b = -1;
        if (FindDoubleStarBead(side, ray, p, y1, half1, a) && FindDoubleStarBead(side, ray, p, y2, half2, b))
            SwapPart0SubCells(a, b);
    };
    // Turning a ray upside down exchanges the halves as well as the rows. The first pass swaps
    // half 1 of row y with half 0 of row -y, the second half 0 of y with half 1 of -y; together
    // they cover both halves of every row between the tips except row 0.
    for (int pass : {0, 1}) {
        for (int y = -1; y >= 1 - h; --y) {
            const int w = h + y;
            for (int p = -w; p <= w; p += 2)
                swap(p, y, pass == 0 ? 1 : 0, -y, pass == 0 ? 0 : 1);
        }
    }
    // Row 0 maps onto itself, so only its two halves change places.
    for (int p = -h; p <= h; p += 2)
        swap(p, 0, 1, 0, 0);
    int a = -1, b = -1;
    // The tips are the exception to the exchange of halves: half 0 swaps with half 0. If one is
    // missing the result is false, though the other rows have already been swapped.
    if (!FindDoubleStarBead(side, ray, 0, h, 0, a) || !FindDoubleStarBead(side, ray, 0, -h, 0, b))
        return false;
    return SwapPart0SubCells(a, b);
}

bool CPattern::SwapStarRaysMirrored(int side, int first, int second) {
    const int h = GetStarHalfHeight(true);
    // The walk stops one row short at both ends, so the beads in rows -h and h stay with their
    // rays. The two rays must be different, or each pair would be swapped back again.
    return ForEachRayCell(h, 1 - h, h - 1, [&](int p, int y) {
        int a = -1, b = -1;
        if (!FindStarBead(side, first, p, y, a) || !FindStarBead(side, second, -p, y, b))
            return false;
        return SwapPart0SubCells(a, b);
    });
}

bool CPattern::SwapDoubleStarRaysMirrored(int side, int first, int second) {
    const int h = m_ringCount - 1;
    // Halves are kept: a bead of half 1 trades with half 1 of the other ray at the opposite
    // position.
    for (int half : {1, 0}) {
        const bool done = ForEachRayCell(h, 1 - h, h - 1, [&](int p, int y) {
            int a = -1, b = -1;
            if (!FindDoubleStarBead(side, first, p, y, half, a) || !FindDoubleStarBead(side, second, -p, y, half, b))
                return false;
            return SwapPart0SubCells(a, b);
        });
        if (!done)
            return false;
    }
    return true;
}

// Despite its name this changes the design: it reflects the contents on both sides, and the result
// tells whether the needed cells were found, not whether the star was symmetric.
bool CPattern::IsStarReflectionSymmetric() {
    int rays = 0;
    if (!IsStar(&rays))
        return false;
    for (int side : {0, 1}) {
        for (int j = 0; j <= rays / 2; ++j) {
            // Ray j trades with ray rays - j. With 5 rays, ray 0 is mirrored in itself and 1
            // trades with 4, 2 with 3. With 6 rays, ray 3 lies opposite ray 0 and is mirrored in
            // itself too.
            const bool inItself = j == 0 || (rays % 2 == 0 && j == rays / 2);
            if (!(inItself ? MirrorStarRayLeftRight(side, j) : SwapStarRaysMirrored(side, j, rays - j)))
                return false;
        }
    }
    return true;
}

// Also performs the reflection rather than testing for it, and a failure midway leaves the rays
// done so far reflected.
bool CPattern::IsDoubleStarReflectionSymmetric() {
    int rays = 0;
    if (!IsDoubleStar(&rays))
        return false;
    for (int side : {0, 1}) {
        for (int j = 0; j <= rays / 2; ++j) {
            const bool inItself = j == 0 || (rays % 2 == 0 && j == rays / 2);
            if (!(inItself ? MirrorDoubleStarRayLeftRight(side, j) : SwapDoubleStarRaysMirrored(side, j, rays - j)))
                return false;
        }
    }
    return true;
}

// Copies from the visible side to the other one. With reflect, both the ray order and the position
// within the ray are mirrored; without it, each bead keeps its ray, position and row. Cells found
// on only one side are skipped.
void CPattern::CopyStarToOtherSide(bool reflect) {
    int rays = 0;
    if (!IsAnyStar(&rays) || !HasParts())
        return;
    const int from = m_visibleSide, to = m_visibleSide == 0 ? 1 : 0;
    CBeadCells& beads = m_parts[0].m_beads;
    for (int r = 0; r < rays; ++r) {
        const int targetRay = reflect ? MirrorIndex(r, rays) : r;
        if (IsStar()) {
            ForEachRayCell(GetStarHalfHeight(false), [&](int p, int y) {
                int s = -1, t = -1;
                if (FindStarBead(from, r, p, y, s) && FindStarBead(to, targetRay, reflect ? -p : p, y, t))
                    beads[t].CopySubCellsFrom(beads[s]);
                return true;
            });
            continue;
        }
        ForEachRayCell(m_ringCount - 1, [&](int p, int y) {
            for (int half : {0, 1}) {
                int s = -1, t = -1;
                if (FindDoubleStarBead(from, r, p, y, half, s) &&
                    FindDoubleStarBead(to, targetRay, reflect ? -p : p, y, half, t))
                    beads[t].CopySubCellsFrom(beads[s]);
            }
            return true;
        });
    }
}

// Pasting another design's star.

bool CPattern::CanPasteStarLayout(const CPattern& other) const {
    // Kind and ray count must agree, but ring counts may differ, because the copy methods below
    // line up stars of unequal size.
    int rays = 0, otherRays = 0;
    return other.m_kind == m_kind && IsAnyStar(&rays) && other.IsAnyStar(&otherRays) && rays == otherRays &&
           HasParts() && other.HasParts();
}

// More than a comparison: when the layouts are compatible, it pastes the other design's visible
// side into this one's and returns true. On false nothing has changed.
bool CPattern::IsSameStarLayout(const CPattern& other) {
    if (!CanPasteStarLayout(other))
        return false;
    if (IsStar())
        CopyStarContentsFrom(other);
    else
        CopyDoubleStarContentsFrom(other);
    return true;
}

void CPattern::CopyStarContentsFrom(const CPattern& source) {
    int rays = 0;
    if (!IsStar(&rays) || !source.IsStar() || !HasParts() || !source.HasParts())
        return;
    // The smaller star's rows are walked and d lines up the lower ends. With a target middle of 2
    // and a source middle of 4, d is -2, so target rows -2..2 read source rows -4..0. With the
    // sizes reversed, source rows -2..2 go to target rows -4..0.
    const int d = GetMiddleRing() - source.GetMiddleRing();
    const bool targetSmaller = d < 0;
    const int h = (targetSmaller ? *this : source).GetStarHalfHeight(false);
    for (int r = 0; r < rays; ++r) {
        ForEachRayCell(h, [&](int p, int y) {
            int s = -1, t = -1;
            const int sourceRow = targetSmaller ? y + d : y, targetRow = targetSmaller ? y : y - d;
            if (FindStarBead(m_visibleSide, r, p, targetRow, t) &&
                source.FindStarBead(source.m_visibleSide, r, p, sourceRow, s))
                m_parts[0].RemapColors(source.m_parts[0], s, t);
            return true;
        });
    }
}

void CPattern::CopyDoubleStarContentsFrom(const CPattern& source) {
    int rays = 0;
    if (!IsDoubleStar(&rays) || !source.IsDoubleStar() || !HasParts() || !source.HasParts())
        return;
    const int targetRings = m_ringCount, sourceRings = source.m_ringCount;
    // Rows run up to the smaller star's tip. For a target of 5 rings and a source of 7, h is 4 and
    // target row y reads source row y - 2, so row -4 meets row -6.
    const int h = std::min(targetRings, sourceRings) - 1;
    auto carry = [&](int r, int p, int sourceRow, int sourceHalf, int targetRow, int targetHalf) {
        int s = -1, t = -1;
        if (FindDoubleStarBead(m_visibleSide, r, p, targetRow, targetHalf, t) &&
            source.FindDoubleStarBead(source.m_visibleSide, r, p, sourceRow, sourceHalf, s))
            m_parts[0].RemapColors(source.m_parts[0], s, t);
    };
    for (int r = 0; r < rays; ++r) {
        ForEachRayCell(h, [&](int p, int y) {
            for (int half : {0, 1}) {
                if (targetRings < sourceRings) {
                    // Rays aligned at their inner points; the target's tip takes the source's lower bead.
                    const int sourceHalf = y == h && half == 0 ? 1 : half;
                    carry(r, p, y + h - (sourceRings - 1), sourceHalf, y, half);
                } else {
                    const bool tip = y == h;
                    // The source's tip bead is in half 0 and lands on a row inside the larger
                    // target, where it goes to half 1. From 5 rings to 7, source row 4 fills
                    // target row 2.
                    carry(r, p, y, tip ? 0 : half, y + h - (targetRings - 1), tip ? 1 : half);
                }
            }
            return true;
        });
    }
}

int CPattern::CountSelectedStarRays() const {
    int rays = 0;
    // The condition is evaluated first, so rays is already set when it is passed on. Designs that
    // are not stars count as 0.
    return IsAnyStar(&rays) ? m_starRecord.CountSelectedRays(rays) : 0;
}
