// Repeating a design across and down, and turning a bell template into the bell's body.

#include "design/Pattern.h"

#include <cstdint>
#include <new>
#include <stdexcept>

namespace {

// The argument is 64-bit so that a product can be tested before it is narrowed to int; zero passes
// and a negative count does not.
bool FitsInt32(int64_t count) {
    return count >= 0 && count <= INT32_MAX;
}

// A rectangle of grid cells lying inside a design of the given size.
bool IsInsideGrid(const CRect& rect, int columns, int rows) {
    // Right and bottom are exclusive, so the whole grid (0, 0, columns, rows) passes, and so does
    // an empty rectangle.
    return rect.left >= 0 && rect.top >= 0 && rect.right <= columns && rect.bottom <= rows && rect.left <= rect.right &&
           rect.top <= rect.bottom;
}

} // namespace

// Builds the repeated design in a copy and takes it over only at the end, so each early return
// leaves this design as it was. Flat grids get a new layout that is then filled with the old
// cells' contents; other kinds get their beads copied with scaled positions.
bool CPattern::RepeatDesign(int nx, int ny, bool mirrorAcross, bool mirrorDown) {
    if (nx < 1 || ny < 1 || !HasParts())
        return false;
    try {
        CPattern built(*this);
        const int columns = built.GetColumnCount();
        CBeadCells saved;
        // The swap empties the copy's list while keeping the beads as the source: the branch for
        // other kinds appends to that empty list.
        saved.swap(built.m_parts[0].m_beads);

        if (IsFlatGridKind(built.m_kind)) {
            // The bead list holds whole rows of `columns` beads; a count from the area or the staggered physical
            // height can be a row more than the copies fill.
            int rows = built.GetRowCount();
            // With 10 columns and 200 beads, rows becomes 20 even if GetRowCount() says 21. A list
            // that is empty or does not divide evenly keeps the counted rows.
            if (columns > 0 && !saved.empty() && saved.size() % static_cast<size_t>(columns) == 0)
                rows = static_cast<int>(saved.size() / static_cast<size_t>(columns));
            const int64_t newColumns = static_cast<int64_t>(columns) * nx;
            const int64_t newRows = static_cast<int64_t>(rows) * ny;
            // The order matters: the product is formed only after both sides are known to fit in
            // 31 bits, so it cannot overflow 64 bits.
            if (!FitsInt32(newColumns) || !FitsInt32(newRows) || !FitsInt32(newColumns * newRows))
                return false;
            const CDesignPart& part = built.m_parts[0];
            // The grid's own extent: the layout adds the kind's stagger once, not once per copy.
            CDesignParams params;
            params.m_areaWidth = static_cast<double>(newColumns) * part.m_beadWidth;
            params.m_areaHeight = static_cast<double>(newRows) * part.m_beadHeight;
            params.m_beadWidth = part.m_beadWidth;
            params.m_beadHeight = part.m_beadHeight;
            params.m_spacing = 0;
            params.m_kind = built.m_kind;
            params.m_samplingMode = built.m_samplingMode;
            params.m_withoutOriginal = built.m_withoutOriginal;
            // The layout gives the symbols out anew by the fill colour's use; the copies keep the design's palette.
            const CColorSet kept = part.m_palette;
            // CreateLoom gets its own palette to work on. The kept one has to be a copy, not a
            // reference, because part refers into the very design that is being laid out again.
            CColorSet palette = kept;
            const CSize size(static_cast<int>(newColumns), static_cast<int>(newRows));
            if (!built.CreateLoom(params, palette, 0, static_cast<BYTE>(built.m_beadEffect), &size))
                return false;
            built.m_parts[0].m_palette = kept;

            // The fitted grid can differ from the counted one: neither list is read or written past its end.
            CBeadCells& beads = built.m_parts[0].m_beads;
            // Runs through the new grid row by row without a reset, which is why the loops nest as
            // copy down, row, copy across, column. With 3 columns and nx 2, the first source row
            // fills cells 0 to 5 before the second begins.
            size_t next = 0;
            bool down = false;
            for (int i = 0; i < ny; ++i) {
                for (int j = 0; j < rows; ++j) {
                    bool across = false;
                    for (int k = 0; k < nx; ++k) {
                        for (int l = 0; l < columns && next < beads.size(); ++l, ++next) {
                            // In a mirrored copy of 4 rows, row 0 reads source row 3 and row 3
                            // reads source row 0; columns work the same way.
                            const int64_t sourceRow = down ? rows - j - 1 : j;
                            const int64_t sourceColumn = across ? columns - l - 1 : l;
                            const int64_t source = sourceRow * columns + sourceColumn;
                            // Only the first sub-cell is taken over, so the bead keeps the
                            // position the new layout gave it. Cells without a source or without
                            // sub-cells stay as laid out.
                            if (source < static_cast<int64_t>(saved.size()) && !saved[source].m_subCells.empty() &&
                                !beads[next].m_subCells.empty())
                                beads[next].m_subCells[0] = saved[source].m_subCells[0];
                        }
                        // The flag starts afresh in each row, so copies alternate plain, mirrored,
                        // plain from the left, in the same pattern on every row.
                        if (mirrorAcross)
                            across = !across;
                    }
                }
                if (mirrorDown)
                    down = !down;
            }
        } else {
            built.m_physicalWidth *= nx;
            built.m_physicalHeight *= ny;
            built.m_areaWidth = built.m_physicalWidth;
            built.m_areaHeight = built.m_physicalHeight;
            const int64_t total = static_cast<int64_t>(saved.size()) * nx * ny;
            if (!FitsInt32(total))
                return false;
            CBeadCells& beads = built.m_parts[0].m_beads;
            beads.reserve(static_cast<size_t>(total));
            bool down = false;
            for (int m = 0; m < ny; ++m) {
                bool across = false;
                for (int n = 0; n < nx; ++n) {
                    for (const CBeadCell& bead : saved) {
                        CBeadCell copy = bead;
                        // Positions are fractions of the design's size, so mirroring is 1 minus
                        // the position.
                        const double x = across ? 1 - copy.m_x : copy.m_x;
                        const double y = down ? 1 - copy.m_y : copy.m_y;
                        // Shrinks the fraction to one copy's share and shifts it to that copy.
                        // With nx 2, x 0.25 in the second copy becomes 0.5 + 0.125 = 0.625, or
                        // 0.875 when mirrored.
                        copy.m_x = static_cast<double>(n) / nx + x / nx;
                        copy.m_y = static_cast<double>(m) / ny + y / ny;
                        beads.push_back(std::move(copy));
                    }
                    if (mirrorAcross)
                        across = !across;
                }
                if (mirrorDown)
                    down = !down;
            }
            built.m_kind = 100;
        }
        AdoptBuilt(std::move(built));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

// Makes the template's column count even, then repeats it n times across, all in a copy. With n 3,
// a template of 7 columns grows to 8 and then to 24.
bool CPattern::ConvertBellTemplate(int n) {
    if (m_kind != KIND_BELL_TEMPLATE)
        return false;
    try {
        CPattern built(*this);
        // AppendColumn hands the current kind to the layout and RepeatColumns rebuilds the maps
        // under it, so both steps run as kind 1; the bell kind is set only after them.
        built.m_kind = 1;
        // The added column is hidden. It must come before the repeat, so that each copy includes
        // it.
        if (built.m_bellTemplate.m_columns % 2 != 0 && !built.AppendColumn(1, false))
            return false;
        if (!built.RepeatColumns(n))
            return false;
        built.m_kind = KIND_BELL;
        AdoptBuilt(std::move(built));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

// Repeats each row n times side by side in every part, changing this design directly. An n of 1 or
// less succeeds and changes nothing.
bool CPattern::RepeatColumns(int n) {
    if (n <= 1)
        return true;
    const int columns = GetColumnCount();
    const int rows = GetRowCount();
    if (!FitsInt32(static_cast<int64_t>(columns) * rows * n))
        return false;
    try {
        // Every part is built aside first, so a failure leaves all of them as they were.
        std::vector<CBeadCells> rebuilt(m_parts.size());
        for (size_t p = 0; p < m_parts.size(); ++p) {
            const CBeadCells& beads = m_parts[p].m_beads;
            CBeadCells& target = rebuilt[p];
            target.reserve(static_cast<size_t>(columns) * rows * n);
            for (int i = 0; i < rows; ++i) {
                for (int j = 0; j < n; ++j) {
                    for (int k = 0; k < columns; ++k) {
                        const int64_t index = static_cast<int64_t>(i) * columns + k;
                        // A part may hold fewer beads than the grid has cells; the absent ones are
                        // skipped rather than read past the end.
                        if (index >= static_cast<int64_t>(beads.size()))
                            continue;
                        CBeadCell copy = beads[index];
                        // With n 4, a bead at 0.5 lands in the last copy at 0.125 + 0.75 = 0.875.
                        copy.m_x = copy.m_x / n + static_cast<double>(j) / n;
                        target.push_back(std::move(copy));
                    }
                }
            }
        }
        // The width changes only once all the lists are built, so running out of memory above
        // cannot leave a wide design with its old beads.
        m_physicalWidth *= n;
        m_areaWidth = m_physicalWidth;
        for (size_t p = 0; p < m_parts.size(); ++p)
            m_parts[p].m_beads.swap(rebuilt[p]);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    // Bead numbers have shifted: with 8 columns and n 2, the first bead of the second row moves
    // from 8 to 16.
    RebuildTopologyMaps();
    return true;
}

// Adds one column at the right by laying out a wider grid in a copy and copying the old contents
// into it. Any count other than 1 is refused, as is a design without beads.
bool CPattern::AppendColumn(int columns, bool shown) {
    if (columns != 1 || !HasBeads())
        return false;
    try {
        CPattern built(*this);
        const int oldColumns = GetColumnCount();
        const CDesignPart& part = m_parts[0];
        CDesignParams params;
        params.m_areaWidth = part.m_beadWidth * (oldColumns + 1);
        params.m_areaHeight = m_areaHeight;
        params.m_beadWidth = part.m_beadWidth;
        params.m_beadHeight = part.m_beadHeight;
        params.m_spacing = 0;
        params.m_kind = m_kind;
        params.m_samplingMode = m_samplingMode;
        params.m_withoutOriginal = 1;
        CColorSet palette = part.m_palette;
        const BYTE firstEffect = part.m_beads[0].m_subCells.empty() ? 0 : part.m_beads[0].m_subCells[0].m_effect;
        // The layout is given the first bead's effect less one; zero stays zero, since subtracting
        // would wrap the byte to 255.
        const BYTE effect = firstEffect > 0 ? static_cast<BYTE>(firstEffect - 1) : 0;
        const int64_t gridRows =
            static_cast<int64_t>(m_bellTemplate.m_topRows) + m_bellTemplate.m_middleRows + m_bellTemplate.m_bottomRows;
        if (!FitsInt32(gridRows) || !FitsInt32(static_cast<int64_t>(m_bellTemplate.m_columns) + 1))
            return false;
        const CSize grid(m_bellTemplate.m_columns + 1, static_cast<int>(gridRows));
        if (!built.CreateLoom(params, palette, 0, effect, &grid))
            return false;

        // The same rectangle serves both designs, so old columns keep their places and the new one
        // is left over at the right. CopyRegion refuses it if either grid is too small.
        const CRect region(0, 0, oldColumns, built.GetRowCount());
        if (!CopyRegion(*this, region, built, region))
            return false;
        CBeadCells& beads = built.m_parts[0].m_beads;
        const int64_t width = static_cast<int64_t>(oldColumns) + 1;
        for (int64_t row = 0; row < built.GetRowCount(); ++row) {
            // With 7 old columns the width is 8, so the new column's beads are 7, 15, 23 and so
            // on.
            const int64_t last = width * (row + 1) - 1;
            if (last < static_cast<int64_t>(beads.size()))
                beads[last].SetShown(shown);
        }
        AdoptBuilt(std::move(built));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

// Copies sub-cells between equally large rectangles of the first parts; the target's beads keep
// their own positions and visibility. All checks come before the first write, so a refusal leaves
// the target unchanged.
bool CopyRegion(const CPattern& source, const CRect& sourceRect, CPattern& target, const CRect& targetRect) {
    const int sourceColumns = source.GetColumnCount(), sourceRows = source.GetRowCount();
    const int targetColumns = target.GetColumnCount(), targetRows = target.GetRowCount();
    if (!IsInsideGrid(sourceRect, sourceColumns, sourceRows) || !IsInsideGrid(targetRect, targetColumns, targetRows))
        return false;
    if (sourceRect.Width() != targetRect.Width() || sourceRect.Height() != targetRect.Height())
        return false;
    if (!source.HasParts() || !target.HasParts())
        return false;
    const CBeadCells& from = source.GetPart(0).m_beads;
    CBeadCells& to = target.GetPart(0).m_beads;
    // Rectangle rows count from the opposite end to the bead list: in a grid of 4 rows and 5
    // columns, row 0, column 2 is bead 3 * 5 + 2 = 17.
    const auto sourceIndex = [&](int i, int j) { return static_cast<int64_t>(sourceRows - i - 1) * sourceColumns + j; };
    // Takes source coordinates and shifts them by the distance between the rectangles before
    // turning the row round with the target's own row count.
    const auto targetIndex = [&](int i, int j) {
        return static_cast<int64_t>(targetRows - (targetRect.top + i - sourceRect.top) - 1) * targetColumns +
               targetRect.left + j - sourceRect.left;
    };
    // A grid larger than its bead list copies nothing rather than part of the rectangle.
    if (sourceRect.Width() > 0 && sourceRect.Height() > 0) {
        // Because rows are turned round, the top right cell has the highest index in the
        // rectangle, so testing it covers all the others. An empty rectangle has no such cell; it
        // skips the test and succeeds without copying.
        const int64_t lastSource = sourceIndex(sourceRect.top, sourceRect.right - 1);
        const int64_t lastTarget = targetIndex(sourceRect.top, sourceRect.right - 1);
        if (lastSource >= static_cast<int64_t>(from.size()) || lastTarget >= static_cast<int64_t>(to.size()))
            return false;
    }
    for (int i = sourceRect.top; i < sourceRect.bottom; ++i)
        for (int j = sourceRect.left; j < sourceRect.right; ++j)
            to[targetIndex(i, j)].m_subCells = from[sourceIndex(i, j)].m_subCells;
    return true;
}
