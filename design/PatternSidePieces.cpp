// Flat pieces that show how a side of a 3D shape is worked: the pod side piece and the sides of a twisted square.

#include "design/Pattern.h"
#include "design/PodSideWalker.h"

namespace {

// Kinds of the four pod side pieces; 993 is not used.
constexpr int32_t kPodPieceKinds[4] = {990, 991, 992, 994};

// Loop i of the piece round the running position, 2i + 4 cells.
void AddPodPieceLoop(int i, double x, double y, double xStep, double dy, const CBeadCell& bead, CBeadCells& cells) {
    // Captures x and y by reference, so each call stamps a copy of the template at the current
    // position.
    auto add = [&] {
        CBeadCell cell = bead;
        cell.m_x = x;
        cell.m_y = y;
        cells.push_back(std::move(cell));
    };
    // With i = 1 the path is the start, two rows down, two cells sideways along the bottom, back
    // up two rows and one cell towards the start: six cells. Since x and y are passed by value,
    // the caller's position does not move.
    add();
    y += (i + 1) * dy;
    add();
    for (int k = 0; k < i + 1; ++k) {
        x -= 2 * xStep;
        add();
    }
    y -= (i + 1) * dy;
    add();
    for (int k = 0; k < i; ++k) {
        x += 2 * xStep;
        add();
    }
}

} // namespace

// Lays out a flat grid of cells, then colours them from the walk along one side of the pod. This
// design is not touched until the final assignments, so a failed walk leaves it unchanged.
bool CPattern::MakePodSidePiece(const CPattern& pod, int side) {
    if (side < 0 || side > 3 || !pod.HasParts())
        return false;
    const bool forward = pod.m_pdfData.counterClockwise == 0;
    std::vector<CPodSideWalker::Row> rows;
    const CPodSideWalker walker(pod);
    if (!(forward ? walker.WalkSide(side, rows) : walker.WalkSideReversed(side, rows)))
        return false;

    const CDesignPart& source = pod.m_parts[0];
    CDesignPart part;
    part.m_palette = source.m_palette;
    part.m_symbolSet = source.m_symbolSet;
    // Width and height trade places because the beads lie turned by a quarter in this piece.
    part.m_beadWidth = source.m_beadHeight;
    part.m_beadHeight = source.m_beadWidth;

    const int n = pod.m_ringCount;
    // The piece is e bead widths wide and l bead heights high, and cell positions are fractions of
    // that size. For 5 rings e is 7 and l is 4.5.
    const double e = 2 * n - 3;
    const double l = n - 0.5;
    const double dx = 1 / e;
    const double dy = 1 / l;

    CBeadCell bead;
    CBeadSubCell subCell;
    subCell.m_rgb = 0xFFFFFF;
    subCell.m_colorIndex = 0;
    subCell.m_shown = 1;
    subCell.m_effect = 0;
    bead.m_subCells.push_back(subCell);

    CBeadCells& cells = part.m_beads;
    double x = 0.5;
    double y = 0;
    if (n < 3) {
        y = dy / 2 + 0.5;
    } else {
        const int k = (n - 1) / 2;
        // Even and odd ring counts differ by half a row: 5 rings put the first cell at 2 / 4.5, 6
        // rings at 2.5 / 5.5.
        y = (n % 2 == 0 ? k + 0.5 : k) / (n - 0.5);
    }
    CBeadCell apex = bead;
    apex.m_x = x;
    apex.m_y = y;
    cells.push_back(apex);
    // A negative step mirrors the whole piece left to right for the reversed walk.
    const double xStep = forward ? dx : -dx;
    // Each loop starts one column out and half a row up from the last, so the loops nest. For 5
    // rings they hold 4, 6 and 8 cells; with the first cell and the closing row of 3 that makes
    // 22.
    for (int i = 0; i <= n - 3; ++i) {
        x += xStep;
        y -= dy / 2;
        AddPodPieceLoop(i, x, y, xStep, dy, bead, cells);
    }
    y = 1 - dy / 2;
    x = forward ? 1 - 1.5 * dx : 1.5 * dx;
    for (int i = 0; i < n - 2; ++i) {
        CBeadCell cell = bead;
        cell.m_x = x;
        cell.m_y = y;
        cells.push_back(std::move(cell));
        x += forward ? -2 * dx : 2 * dx;
    }

    // The walked beads colour the cells in creation order; cells beyond the walk keep the template.
    size_t next = 0;
    for (const CPodSideWalker::Row& row : rows) {
        for (const CPodSideWalker::Item& item : row) {
            if (next >= cells.size())
                break;
            // An item without a valid bead leaves its cell white but still uses it up, so later
            // items keep their places.
            if (item.bead >= 0 && item.bead < source.GetBeadCount())
                cells[next].CopySubCellsFrom(source.m_beads[item.bead]);
            ++next;
        }
    }

    m_ringCount = n;
    // Must come before the move below, which empties part. With pod beads 2 wide and 3 high and 5
    // rings, the piece is 7 * 3 = 21 wide and 4.5 * 2 = 9 high.
    m_physicalWidth = e * part.m_beadWidth;
    m_physicalHeight = l * part.m_beadHeight;
    m_parts.assign(1, std::move(part));
    m_kind = kPodPieceKinds[side];
    RebuildTopologyMaps();
    return true;
}

// Returns ring + 1 bead indexes from the highest position down: ring 3 gives positions 3, 1, -1,
// -3. A ring that is too large is caught by the failed lookup, and the list may then hold the
// beads found so far, so use it only on true.
bool CPattern::CollectSquareSide(int side, int ring, std::vector<int>& beads) const {
    beads.clear();
    if (side < 0 || side > 3 || ring < 0)
        return false;
    for (int position = ring; position >= -ring; position -= 2) {
        int bead = -1;
        if (!m_ringCellMap.FindCell(side, position, ring, bead))
            return false;
        beads.push_back(bead);
    }
    return true;
}
