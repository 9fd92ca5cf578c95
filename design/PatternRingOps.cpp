// Round designs rebuilt at another ring count, the pieces a star is woven from, the hexagon of six triangles, and
// the small moves of bead contents between two beads.

#include "design/Pattern.h"
#include "design/RingLayout.h"
#include "design/SymmetryAxes.h"
#include "design/WordChartRows.h"
#include "foundation/Rotation.h"
#include "foundation/Texts.h"

#include <algorithm>

namespace {

// The effect byte of part 0's first bead, which a rebuilt design gives its new beads.
int FirstEffect(const CPattern& design) {
    // Each level is tested before the next is indexed, so a design with no parts, no beads or an
    // empty sub-cell list gives 0 instead of an out-of-range read.
    if (!design.HasParts() || design.GetPart(0).m_beads.empty() || design.GetPart(0).m_beads[0].m_subCells.empty())
        return 0;
    return design.GetPart(0).m_beads[0].m_subCells[0].m_effect;
}

// The trailing defaults matter to the callers: the star resizes pass only colour and effect, the
// ring resize adds a side, and MakeDoubleStarPiece is the one that sets m_last.
CFillSpec MakeFill(COLORREF color, int colorIndex, int effect, int side = 0, int pod = 0, int last = 0) {
    CFillSpec fill;
    fill.m_fillColor = color;
    fill.m_colorIndex = colorIndex;
    fill.m_effect = effect;
    fill.m_side = side;
    fill.m_pod = pod;
    fill.m_last = last;
    return fill;
}

} // namespace

// Common first step of the rebuilds and pieces here: it creates the target from parameters, using
// this design's part 0 palette, so colour indexes copied over afterwards still point at the same
// colours. Spacing is fixed at 0, and count goes in as the hidden row count.
bool CPattern::BuildTarget(CPattern& target, int kind, int rings, double beadWidth, double beadHeight, int count,
                           const CFillSpec& fill) const {
    if (!HasParts())
        return false;
    CDesignParams params;
    params.m_kind = kind;
    params.m_ringCount = rings;
    params.m_beadWidth = beadWidth;
    params.m_beadHeight = beadHeight;
    params.m_spacing = 0;
    params.m_hiddenRowCount = count;
    return target.CreateFromParams(params, m_parts[0].m_palette, fill);
}

// Builds a blank star with the new ring count, then copies sub-cells cell by cell through both
// designs' cell maps. Target beads that no source cell reaches keep what BuildTarget gave them. A
// source that is not a star returns false before the target is built.
bool CPattern::ResizeStarRings(int rings, int hiddenRows, COLORREF color, int colorIndex, CPattern& target) const {
    int rays = 0;
    if (!IsStar(&rays) || !BuildTarget(target, m_kind, rings, m_parts[0].m_beadWidth, m_parts[0].m_beadHeight,
                                       hiddenRows, MakeFill(color, colorIndex, FirstEffect(*this))))
        return false;
    // The walk covers the smaller star, with h its ring count halved and rounded up. The row
    // shifts line both rays up at their most negative row. Growing 5 rings to 9 gives m 5, h 3, dS
    // 0 and dT 2, so source rows -2..2 land on target rows -4..0. Shrinking 9 to 5 swaps the
    // roles: dS is 2 and source rows -4..0 are read.
    const int m = std::min(m_ringCount, rings);
    const int h = m / 2 + m % 2;
    const int dS = std::max((m_ringCount - rings) / 2, 0), dT = std::max((rings - m_ringCount) / 2, 0);
    const CBeadCells& source = m_parts[0].m_beads;
    CBeadCells& beads = target.m_parts[0].m_beads;
    for (int side : {0, 1}) {
        for (int ray = 0; ray < rays; ++ray) {
            for (int k = 0; k <= h; ++k) {
                // Row 0 has no opposite, so it is visited once; other distances are visited as k
                // and then -k.
                for (int n = 0; n < (k == 0 ? 1 : 2); ++n) {
                    const int row = n == 0 ? k : -k;
                    // Row k holds h - |k| positions centred on 0: with h 3, row 0 gives -2, 0, 2,
                    // row 1 gives -1, 1 and row 2 gives 0. At k equal to h the range is empty.
                    for (int p = k - h + 1; p < h - k; p += 2) {
                        int s = -1, t = -1;
                        if (FindStarBead(side, ray, p, row - dS, s) && target.FindStarBead(side, ray, p, row - dT, t))
                            beads[t].CopySubCellsFrom(source[s]);
                    }
                }
            }
        }
    }
    TakeOwnProperties(target);
    return true;
}

// Works like ResizeStarRings, but a cell here is named by a half as well, and the tip row of the
// smaller star needs its half changed on the way. Hidden rows are passed on to the new design
// rather than copied.
bool CPattern::ResizeDoubleStarRings(int rings, int hiddenRows, COLORREF color, int colorIndex,
                                     CPattern& target) const {
    int rays = 0;
    if (!IsDoubleStar(&rays) || !BuildTarget(target, m_kind, rings, m_parts[0].m_beadWidth, m_parts[0].m_beadHeight,
                                             hiddenRows, MakeFill(color, colorIndex, FirstEffect(*this))))
        return false;
    const int R = m_ringCount;
    const bool growing = rings > R;
    // Walk the smaller star's rows; its tip row reads (growing) or writes (shrinking) half 0 both times.
    const int walked = growing ? R : rings;
    // Subtracting the shift keeps the most negative rows together. From 5 rings to 7 the shift is
    // 2, so source rows -4..4 go to target rows -6..2.
    const int shift = growing ? rings - R : R - rings;
    const CBeadCells& source = m_parts[0].m_beads;
    CBeadCells& beads = target.m_parts[0].m_beads;
    for (int side : {0, 1}) {
        for (int ray = 0; ray < rays; ++ray) {
            for (int row = 1 - walked; row <= walked - 1; ++row) {
                // Both branches give walked - 1 - |row|, so the row narrows evenly towards both
                // ends: with 5 rings walked, row 0 runs from -4 to 4 and row 4 holds only position
                // 0.
                const int w = row < 1 ? walked - 1 + row : walked - 1 - row;
                const bool tip = row == walked - 1;
                for (int p = -w; p <= w; p += 2) {
                    for (int half : {0, 1}) {
                        // The smaller star's tip falls on an ordinary row of the larger one, so
                        // half 0 there is paired with half 1 of the larger star. Growing 5 to 7,
                        // source row 4 half 0 fills target row 2 half 1.
                        const int walkedHalf = tip ? 0 : half, otherHalf = tip ? 1 : half;
                        int s = -1, t = -1;
                        if (growing) {
                            if (FindDoubleStarBead(side, ray, p, row, walkedHalf, s) &&
                                target.FindDoubleStarBead(side, ray, p, row - shift, otherHalf, t))
                                beads[t].CopySubCellsFrom(source[s]);
                        } else if (target.FindDoubleStarBead(side, ray, p, row, walkedHalf, t) &&
                                   FindDoubleStarBead(side, ray, p, row - shift, otherHalf, s)) {
                            beads[t].CopySubCellsFrom(source[s]);
                            // A bead hidden in the larger star must not leave a hole in the
                            // smaller one, so the target bead is shown after the copy. The growing
                            // branch has no such step.
                            if (!source[s].IsShown())
                                beads[t].SetShown(true);
                        }
                    }
                }
            }
        }
    }
    TakeOwnProperties(target);
    return true;
}

// Rings are numbered from the centre, so a cell has the same sector, offset and ring in both sizes
// and no shift is needed. Going from 5 rings to 8 copies rings 0 to 4 and leaves 5 to 7 as built;
// going from 8 to 5 drops the outer three.
bool CPattern::ResizeRingDesign(int rings, COLORREF color, int colorIndex, CPattern& target) const {
    if (m_kind != KIND_PEYOTE_TRIANGLE && m_kind != KIND_TWISTED_SQUARE)
        return false;
    const int side = m_kind == KIND_TWISTED_SQUARE ? 1 : 0;
    if (!BuildTarget(target, m_kind, rings, m_parts[0].m_beadWidth, m_parts[0].m_beadHeight, 0,
                     MakeFill(color, colorIndex, FirstEffect(*this), side)))
        return false;
    const int m = std::min(m_ringCount, rings);
    const int sectors = m_kind == KIND_PEYOTE_TRIANGLE ? 3 : 4;
    const CBeadCells& source = m_parts[0].m_beads;
    CBeadCells& beads = target.m_parts[0].m_beads;
    for (int sector = 0; sector < sectors; ++sector) {
        for (int ring = m - 1; ring >= 0; --ring) {
            // Ring r has r + 1 offsets per sector, two apart: ring 2 gives -2, 0, 2.
            for (int p = -ring; p <= ring; p += 2) {
                int s = -1, t = -1;
                if (FindRingBead(sector, p, ring, s) && target.FindRingBead(sector, p, ring, t))
                    beads[t].CopySubCellsFrom(source[s]);
            }
        }
    }
    TakeOwnProperties(target);
    return true;
}

// Writes into the target's part 0, so it may run only after BuildTarget has succeeded.
void CPattern::TakeStarOutputSettings(CPattern& target) const {
    target.m_starMarks = m_starMarks;
    target.m_parts[0].m_symbolSet = m_parts[0].m_symbolSet;
    CopyDisplaySettingsTo(target);
}

// Makes the blank square that ExtractStarRay can fill with one ray. The rings argument is an
// output: it is set as soon as this design proves to be a star, even if the build then fails, and
// stays untouched otherwise.
bool CPattern::MakeStarSquare(CPattern& target, int& rings, double beadWidth, double beadHeight) const {
    if (!IsStar())
        return false;
    rings = GetSquareRingCount();
    if (!BuildTarget(target, KIND_TWISTED_SQUARE, rings, beadWidth, beadHeight, 0, MakeFill(0, 0, m_beadEffect, 1)))
        return false;
    TakeStarOutputSettings(target);
    return true;
}

// Relies on bead order instead of the cell maps: the star must store its rays one after another,
// each with as many beads as the square and in the same order. A square of 12 beads takes star
// beads 24 to 35 for ray 2.
bool CPattern::ExtractStarRay(CPattern& square, int ray) const {
    int rays = 0;
    if (!IsStar(&rays) || ray < 0 || ray >= rays || !square.HasParts())
        return false;
    CBeadCells& beads = square.m_parts[0].m_beads;
    const CBeadCells& star = m_parts[0].m_beads;
    const size_t n = beads.size();
    const size_t first = static_cast<size_t>(ray) * n;
    // The second bound stops the copy if the star's list ends early. Just the first sub-cell is
    // carried over, and beads without sub-cells on either side are passed by.
    for (size_t i = 0; i < n && first + i < star.size(); ++i) {
        if (!beads[i].m_subCells.empty() && !star[first + i].m_subCells.empty())
            beads[i].m_subCells[0] = star[first + i].m_subCells[0];
    }
    // Ring j holds j beads on each of the four sides, turned a quarter further from side to side.
    const double pi = GetPi();
    const float angles[4] = {static_cast<float>(3 * pi / 2), static_cast<float>(pi), static_cast<float>(pi / 2), 0};
    size_t i = 0;
    // Angles follow storage order. Beads 0 to 3 form ring 1 with one bead per side; ring 2 then
    // gives beads 4 and 5 the first angle, 6 and 7 the second, 8 and 9 the third, 10 and 11 the
    // last. The repeated i < n tests keep a partly filled last ring within the list.
    for (size_t j = 1; i < n; ++j) {
        for (int quarter = 0; quarter < 4 && i < n; ++quarter) {
            for (size_t k = 0; k < j && i < n; ++k)
                beads[i++].m_angle = angles[quarter];
        }
    }
    return true;
}

// The bead height is used for both dimensions, so the piece has square cells whatever the star's
// bead width is. The option reaches CreateFromParams through the fill's m_last.
bool CPattern::MakeDoubleStarPiece(CPattern& target, BYTE option) const {
    if (!IsDoubleStar() || !HasParts())
        return false;
    const double h = m_parts[0].m_beadHeight;
    if (!BuildTarget(target, KIND_DOUBLE_STAR_PIECE, m_ringCount, h, h, 0, MakeFill(0, 0, 12, 1, 0, option)))
        return false;
    TakeStarOutputSettings(target);
    return true;
}

// Pours the ray's cells, ring by ring, into the piece's beads in storage order. The position in
// the piece runs on across rings, so the order given by the cursor must match the order in which
// the piece was created. A ring the cursor cannot supply returns false and leaves the earlier
// rings filled.
bool CPattern::ExtractDoubleStarRay(CPattern& piece, int ray) const {
    int rays = 0;
    if (!IsDoubleStar(&rays) || ray < 0 || ray >= rays || !piece.HasParts())
        return false;
    const CStarRayRing cursor(m_doubleStarCellMap);
    const CBeadCells& star = m_parts[0].m_beads;
    CBeadCells& beads = piece.m_parts[0].m_beads;
    size_t next = 0;
    for (int k = 0; k < m_ringCount; ++k) {
        std::vector<int> cells;
        if (!cursor.GetCell(k, ray, cells))
            return false;
        const bool lastRing = k == m_ringCount - 1;
        for (int index : cells) {
            // In the last ring, empty beads of the piece take no star cell; without this skip the
            // cells after such a bead would all land one place too early.
            while (lastRing && next < beads.size() && beads[next].IsEmpty())
                ++next;
            if (next >= beads.size())
                return true;
            CBeadCell& bead = beads[next++];
            if (!IsBeadIndex(index, star) || m_doubleStarCellMap.IsHidden(index)) {
                // A hidden or invalid star cell still uses up its bead in the piece, which keeps
                // the following beads in step.
                bead.SetShown(false);
                continue;
            }
            bead.CopySubCellsFrom(star[index]);
            bead.SetShown(true);
        }
    }
    return true;
}

// The hexagon is assembled in a separate design and handed to the target only at the end. Called
// on anything but a peyote triangle with parts, it returns silently and leaves the target as it
// was.
void CPattern::MakeHexagonFromTriangle(CPattern& target) const {
    if (m_kind != KIND_PEYOTE_TRIANGLE || !HasParts())
        return;
    const int rings = CRingLayout(this).GetRingCount();
    CPattern built = target.MakeBuildTarget();
    CDesignPart part;
    const CDesignPart& triangle = m_parts[0];
    part.m_beadWidth = triangle.m_beadWidth;
    part.m_beadHeight = triangle.m_beadHeight;
    part.m_palette = triangle.m_palette;
    part.m_symbolSet = triangle.m_symbolSet;
    CSymmetryParams geometry;
    geometry.beadWidth = triangle.m_beadWidth;
    geometry.beadHeight = triangle.m_beadHeight;
    geometry.ringCount = rings;
    geometry.fillEffect = m_beadEffect;
    geometry.fillFirstValue = 0xFFFFFF;
    geometry.fillColorIndex = 0;
    CSymmetryAxes(KIND_HONEYCOMB, geometry)
        .GetMirroredPositions(part.m_beads, built.m_areaWidth, built.m_areaHeight, 0, false);

    size_t next = 0;
    // Each block repeats the triangle's bead list in storage order, so block b starts at b times
    // its length: with 30 beads, block 2 fills beads 60 to 89. The inner break ends one block
    // only, but next no longer moves, so later blocks stop at once.
    for (int block = 0; block < 6; ++block) {
        for (const CBeadCell& source : triangle.m_beads) {
            if (next >= part.m_beads.size())
                break;
            CBeadCell& bead = part.m_beads[next++];
            if (!bead.m_subCells.empty() && !source.m_subCells.empty())
                bead.m_subCells[0] = source.m_subCells[0];
        }
    }
    built.m_parts.assign(1, std::move(part));
    built.m_physicalWidth = built.m_areaWidth;
    built.m_physicalHeight = built.m_areaHeight;
    TakeDerivedDesignSettings(built);
    // Kind, ring count and name are assigned after TakeDerivedDesignSettings, so these values
    // stand whatever that call wrote.
    built.m_kind = KIND_HONEYCOMB;
    built.m_ringCount = rings;
    built.m_name = FormatString("6 %s", m_name.c_str());
    built.m_withoutOriginal = 1;
    built.SetModified(true);
    target.AdoptBuilt(std::move(built));
}

// Only sub-cells change places; both beads keep their position and angle. Unequal sub-cell counts
// are refused, so a bead never ends up with a different number of sub-cells than it had.
bool CPattern::SwapBeadContents(int part, int a, int b) {
    if (part < 0 || part >= GetPartCount())
        return false;
    CBeadCells& beads = m_parts[part].m_beads;
    if (!IsBeadIndex(a, beads) || !IsBeadIndex(b, beads) || beads[a].m_subCells.size() != beads[b].m_subCells.size())
        return false;
    beads[a].SwapSubCells(beads[b]);
    return true;
}

bool CPattern::CopyBeadContents(int part, int source, int target) {
    if (part < 0 || part >= GetPartCount())
        return false;
    CBeadCells& beads = m_parts[part].m_beads;
    if (!IsBeadIndex(source, beads) || !IsBeadIndex(target, beads) ||
        beads[source].m_subCells.size() != beads[target].m_subCells.size())
        return false;
    beads[target].CopySubCellsFrom(beads[source]);
    return true;
}

// Beads with m_side 3 are laid out for one side at a time, and this turns the layout to the
// requested side. A side of 2 changes nothing.
void CPattern::MirrorSharedStarBeads(int side) {
    if (!IsAnyStar() || side == 2 || !HasParts())
        return;
    CBeadCells& beads = m_parts[0].m_beads;
    std::vector<size_t> shared;
    for (size_t i = 0; i < beads.size(); ++i) {
        if (beads[i].m_side == 3)
            shared.push_back(i);
    }
    if (shared.size() < 2)
        return;
    // The present orientation is read from the beads themselves, which makes a repeated call
    // harmless. With the first shared bead at x 0.5 and the second at 0.3 it is 1; asking for side
    // 0 moves the second to 0.7, and the next such call finds 0 and returns.
    const int orientation = beads[shared[0]].m_x >= beads[shared[1]].m_x ? 1 : 0;
    if (side == orientation)
        return;
    // Starts at 1 because the first shared bead is the fixed reference for the comparison above.
    // Positions are fractions of the width, so 1 - x mirrors them, and the angle changes sign to
    // match.
    for (size_t i = 1; i < shared.size(); ++i) {
        CBeadCell& bead = beads[shared[i]];
        bead.m_x = 1 - bead.m_x;
        bead.m_angle = -bead.m_angle;
    }
}

namespace {

// Entries are merged by m_mfgCode, not by palette index. If indexes 4 and 9 share a code, they
// give one entry with count 2, holding the data of whichever was met first.
void CountColorByCode(const CColorSet& palette, int index, std::vector<CPaletteColor>& colors) {
    if (index < 0 || index >= palette.GetColorCount())
        return;
    const CPaletteColor* color = palette.GetColor(index);
    auto known = std::find_if(colors.begin(), colors.end(),
                              [color](const CPaletteColor& c) { return c.m_mfgCode == color->m_mfgCode; });
    if (known != colors.end()) {
        ++known->m_count;
    } else {
        colors.push_back(*color);
        // The copied palette entry brings its own m_count, which has to be replaced for the tally
        // to start at one.
        colors.back().m_count = 1;
    }
}

} // namespace

// The list is not cleared, so counts are added to whatever the caller passes in. The tally is of
// shown sub-cells rather than beads: a woven bead with two shown sub-cells adds two. New colours
// are appended in order of first use.
void CPattern::CollectUsedColors(std::vector<CPaletteColor>& colors) const {
    if (!HasParts())
        return;
    const CColorSet& palette = m_parts[0].m_palette;
    const CBeadCells& beads = m_parts[0].m_beads;
    for (size_t i = 0; i < beads.size(); ++i) {
        if (!IsCellWoven(0, static_cast<int>(i)))
            continue;
        for (const CBeadSubCell& subCell : beads[i].m_subCells)
            if (subCell.m_shown != 0)
                CountColorByCode(palette, subCell.m_colorIndex, colors);
    }
}
