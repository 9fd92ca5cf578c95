/*
 * Applies one colour and effect to single beads or lists of beads, and finds the connected region
 * around a start bead. Painting runs from Apply to PaintCell, which changes the cell in the design
 * and appends the before and after states to the undo list shared by reference. The fill only
 * reads part 0 and returns bead numbers. One search loop serves both region kinds, which differ
 * only in the test they hand it.
 */
#include "view/CellPainter.h"

#include "design/Pattern.h"
#include "palette/ColorSet.h"

#include <cmath>

CCellPainter::CCellPainter(CPattern& design, const CColorSet& palette, int effect, int colorIndex,
                           CUndoEntries& entries)
    : m_design(design), m_entries(entries), m_colorIndex(colorIndex) {
    // The palette is asked only for a valid colour index; with any other index the effect stays
    // 37. The member holds the effect plus 1, so effect 5 is stored as 6 and -1 as 0.
    if (effect == EFFECT_OF_PALETTE_COLOR && colorIndex >= 0 && colorIndex < palette.GetColorCount())
        effect = palette.GetBeadShapeAt(colorIndex);
    m_effect = static_cast<BYTE>(effect + 1);
}

bool CCellPainter::PaintCell(int bead, int part, bool& onlyColor) {
    onlyColor = true;
    if (part < 0 || part >= m_design.GetPartCount() || bead < 0 || bead >= m_design.GetPart(part).GetBeadCount())
        return false;
    CBeadCell& cell = m_design.GetPart(part).GetBead(bead);
    const BYTE shown = cell.IsShown() ? 1 : 0;
    // The entry must be made before the cell is painted, because its m_before is what the result
    // is compared with below.
    CUndoEntry entry(m_design, bead, part);
    bool effectKept = true;
    cell.ApplyWithAppMode(m_colorIndex, m_effect, shown, effectKept);
    // Painting may leave the sub-cells as they were. The entry is then dropped, so undo holds no
    // step without effect.
    if (cell.HasSameSubCells(entry.m_before))
        return false;
    onlyColor = cell.IsSameLook(entry.m_before);
    entry.m_after = cell;
    m_entries.push_back(std::move(entry));
    return true;
}

bool CCellPainter::Apply(const std::vector<CIntPair>& beads, bool& onlyColor) {
    onlyColor = true;
    bool changed = false;
    // Each pair is (part, bead). Beads that did not change have no say in onlyColor, which turns
    // false as soon as one changed bead differs in more than colour.
    for (const CIntPair& pair : beads) {
        bool colorOnly = true;
        if (PaintCell(pair.m_second, pair.m_first, colorOnly)) {
            changed = true;
            onlyColor = onlyColor && colorOnly;
        }
    }
    return changed;
}

namespace {

// A loom's beads lie row by row; its row length is the run of beads that share the first bead's row. 0 when the
// beads do not fill whole rows.
int LoomRowLength(const CDesignPart& part) {
    const int count = part.GetBeadCount();
    if (count == 0)
        return 0;
    const double y = part.GetBead(0).m_y;
    int columns = 1;
    while (columns < count && std::abs(part.GetBead(columns).m_y - y) < 1e-9)
        ++columns;
    // With 12 beads and a first run of 4 the row length is 4; with 10 beads the last row would be
    // short, so the result is 0 and the design's own neighbours are used.
    return count % columns == 0 ? columns : 0;
}

} // namespace

void CRegionFill::GetNeighbours(int bead, std::vector<int>& beads) const {
    if (m_loomColumns <= 0) {
        m_design.GetNeighbourBeads(bead, beads);
        return;
    }
    // Loom beads touch by row and column.
    beads.clear();
    const int columns = m_loomColumns, count = m_design.GetPart(0).GetBeadCount();
    // The remainder tests stop a step from wrapping into the next row: with 4 columns, bead 7 ends
    // its row, so it gets 6, 3 and, if it exists, 11, but not 8.
    if (bead % columns != 0)
        beads.push_back(bead - 1);
    if ((bead + 1) % columns != 0)
        beads.push_back(bead + 1);
    if (bead >= columns)
        beads.push_back(bead - columns);
    if (bead + columns < count)
        beads.push_back(bead + columns);
}

CRegionFill::CRegionFill(const CPattern& design) : m_design(design) {
    if (design.IsLoom() && design.HasParts())
        m_loomColumns = LoomRowLength(design.GetPart(0));
}

template <class Test> void CRegionFill::Fill(int start, std::vector<int>& region, Test accept) const {
    region.clear();
    if (!m_design.HasParts())
        return;
    const CDesignPart& part = m_design.GetPart(0);
    const int count = part.GetBeadCount();
    if (start < 0 || start >= count)
        return;
    // Frontier by frontier: a loop, since a region of a million beads is far too deep for recursion.
    std::vector<bool> taken(static_cast<size_t>(count), false);
    // The start bead joins the region without being tested. Beads are marked when they are found,
    // not when they are expanded, so one reached from two sides is listed once.
    taken[start] = true;
    region.push_back(start);
    std::vector<int> frontier{start}, next, neighbours;
    while (!frontier.empty()) {
        next.clear();
        for (int bead : frontier) {
            GetNeighbours(bead, neighbours);
            for (int n : neighbours) {
                // The range test has to come first, as it guards the indexing of taken and the
                // GetBead call.
                if (n < 0 || n >= count || taken[n] || !accept(part.GetBead(n)))
                    continue;
                taken[n] = true;
                region.push_back(n);
                next.push_back(n);
            }
        }
        frontier.swap(next);
    }
}

void CRegionFill::FillSameColor(int start, int keyColor, int, std::vector<int>& region) const {
    Fill(start, region, [keyColor](const CBeadCell& bead) { return bead.HasShownSubCellOfColor(keyColor); });
}

void CRegionFill::FillEmpty(int start, int, std::vector<int>& region) const {
    Fill(start, region, [](const CBeadCell& bead) { return bead.HasHiddenSubCell(); });
}
