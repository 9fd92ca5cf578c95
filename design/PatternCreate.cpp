// Design creation by topology: the flat weaves laid out row by row, the 3D bell body, and the geometric kinds
// through the symmetry engine and the cell maps.

#include "design/FlatLayout.h"
#include "design/Pattern.h"
#include "design/SymmetryAxes.h"
#include "foundation/Numbers.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "imaging/Image.h"
#include "palette/NearestColor.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <memory>

namespace {

// A bead of the flat creators: one cleared sub-cell with the colour, index and effect.
CBeadCell MakeFlatBead(double x, double y, BYTE alternation, COLORREF color, int colorIndex, BYTE effect, BYTE shown) {
    CBeadCell bead(x, y);
    bead.m_alternation = alternation;
    CBeadSubCell subCell;
    subCell.m_rgb = color;
    subCell.m_colorIndex = colorIndex;
    subCell.m_shown = shown;
    subCell.m_effect = effect;
    bead.m_subCells.push_back(subCell);
    return bead;
}

// The one part of a new flat design: the bead size, unit code 1, no spacing text and the palette with every colour
// enabled.
CDesignPart MakeFlatPart(double beadWidth, double beadHeight, const CColorSet& palette) {
    CDesignPart part;
    part.m_beadWidth = beadWidth;
    part.m_beadHeight = beadHeight;
    part.m_unitCode = 1;
    part.m_palette = palette;
    part.m_palette.EnableAllColors(1);
    return part;
}

// Bead rows of the peyote weaves from the top left: drop(i, j, dy) gives column j's drop in row i and whether the
// bead is hidden.
template <class Drop>
void LayOutColumnRows(CPattern& built, const CFlatDesignSize& size, int beadRows, COLORREF fillColor, int colorIndex,
                      BYTE effect, const Drop& drop) {
    const int columns = static_cast<int>(size.m_columns);
    const double bw = size.m_beadWidth, bh = size.m_beadHeight, g = size.m_spacing;
    // StartFlatDesign has to run first: it creates part 0 and sets the physical size that the
    // positions below are divided by.
    CBeadCells& beads = built.GetPart(0).m_beads;
    beads.reserve(static_cast<size_t>(columns) * beadRows);
    for (int i = 0; i < beadRows; ++i) {
        // Centre of the bead row in physical units. With a bead height of 2 and a spacing of 0.5,
        // rows 0 and 1 lie at 1 and 3.5 before a column's drop is added.
        const double y = bh / 2 + i * (bh + g);
        double x = bw / 2;
        for (int j = 0; j < columns; ++j, x += bw + g) {
            double dy = 0;
            const bool hidden = drop(i, j, dy);
            // Positions are stored as fractions of the physical size. Hidden beads are stored too,
            // with shown set to 0, so the list keeps exactly columns times beadRows entries in row
            // order.
            beads.push_back(MakeFlatBead(x / built.m_physicalWidth, (y + dy) / built.m_physicalHeight,
                                         j % 2 == 0 ? 1 : 0, fillColor, colorIndex, effect, hidden ? 0 : 1));
        }
    }
}

} // namespace

// Returns a copy of this design without its parts, for a builder to fill while this design stays
// as it was. The parts are swapped out for the time of the copy, and the returned object is
// constructed before Restore runs.
CPattern CPattern::MakeBuildTarget() {
    // The parts are replaced by every builder, so they are not copied.
    std::vector<CDesignPart> parts;
    parts.swap(m_parts);
    // Swaps the parts back when the scope ends, also when the copy throws. Without it a failed
    // copy would leave this design empty.
    struct Restore {
        std::vector<CDesignPart>& from;
        std::vector<CDesignPart>& to;
        ~Restore() { from.swap(to); }
    } restore{parts, m_parts};
    return CPattern(*this);
}

// Replaces this design with a finished build. The maps and the star side are worked out on the
// build first, and this design is overwritten last, so an exception in those steps leaves it
// unchanged.
void CPattern::AdoptBuilt(CPattern&& built) {
    built.RebuildTopologyMaps();
    // The star's hidden beads are known only now that its map is built.
    built.SetVisibleStarSide(built.m_visibleSide);
    // Values the renderer set stay with this design, as they do in place.
    built.m_imageRect.Get() = m_imageRect.Get();
    built.m_beadPixelWidth.Get() = m_beadPixelWidth.Get();
    built.m_beadPixelHeight.Get() = m_beadPixelHeight.Get();
    built.m_contourValue1.Get() = m_contourValue1.Get();
    built.m_contourValue2.Get() = m_contourValue2.Get();
    *this = std::move(built);
}

// X of the first bead centre of a row, in physical units. Kinds 10 and 12 stagger in opposite
// phase: with a bead width of 2, kind 10 starts its rows at 2, 1, 2 and kind 12 at 1, 2, 1. Other
// kinds start at half a bead, and a design without parts yields 0.
double CPattern::GetBrickRowStart(int row, int kind) const {
    const double w = HasParts() ? m_parts[0].m_beadWidth : 0;
    const bool even = row % 2 == 0;
    if (kind == 10)
        return even ? w : w / 2;
    if (kind == 12)
        return even ? w / 2 : w;
    return w / 2;
}

// Takes the bead size from part 0 and does nothing without parts, so the part must carry its final
// bead size before this call.
void CPattern::AddStaggerToPhysicalSize(int kind) {
    if (HasParts())
        AddStaggerToSize(kind, m_parts[0].m_beadWidth, m_parts[0].m_beadHeight, m_physicalWidth, m_physicalHeight);
}

// Writes the bead size straight into the given part, so that part must exist already. The kind,
// spacing and sampling mode in the parameters are not applied here.
CPattern& CPattern::ApplyDesignParams(const CDesignParams& params, int part) {
    m_areaWidth = params.m_areaWidth;
    m_areaHeight = params.m_areaHeight;
    GetPart(part).m_beadWidth = params.m_beadWidth;
    GetPart(part).m_beadHeight = params.m_beadHeight;
    m_withoutOriginal = params.m_withoutOriginal;
    return SetModified(true);
}

// Builds into a separate design and adopts it on success, so a refused size or an exception leaves
// the current beads in place. The size goes to sizeOut as soon as it is known, which lets a caller
// report it after a failure.
bool CPattern::CreateFlat(const CDesignParams& params, CColorSet& palette, CSize* sizeOut, COLORREF fillColor,
                          BYTE effect, const CSize* givenSize, bool assignSymbols) {
    // This changes the caller's palette before the build starts, so the colours stay enabled even
    // when the build fails.
    palette.EnableAllColors(1);
    try {
        CPattern built = MakeBuildTarget();
        if (!built.LayOutFlat(params, palette, sizeOut, fillColor, effect, givenSize))
            return false;
        AdoptBuilt(std::move(built));
    } catch (const std::exception&) {
        return false; // memory
    }
    // Symbols go to the caller's palette and are counted on the adopted design, so this has to
    // follow AdoptBuilt. The palette copy inside the part was made earlier and is not touched
    // here.
    if (assignSymbols)
        palette.AssignSymbolsByUsage(*this, 0);
    return true;
}

// Fills a build target for CreateFlat. The order matters: the part and its bead size come first,
// then the grid size, then the physical size, and last the beads, whose positions are fractions of
// that physical size.
bool CPattern::LayOutFlat(const CDesignParams& params, const CColorSet& palette, CSize* sizeOut, COLORREF fillColor,
                          BYTE effect, const CSize* givenSize) {
    m_withoutOriginal = params.m_withoutOriginal;
    if (params.m_clearFirst)
        Clear(palette, true);
    m_kind = params.m_kind;
    // The build target starts without parts, and ApplyDesignParams writes into part 0. That part
    // is then replaced by a fresh one holding the bead size and palette.
    EnsurePart();
    ApplyDesignParams(params, 0);
    m_parts.assign(1, MakeFlatPart(params.m_beadWidth, params.m_beadHeight, palette));
    m_colorGroups.clear();
    m_savedColorGroups.clear();
    m_forbiddenZoneScope = 0;

    double fitted = 0;
    // A given size overrides the fitting. The fitting calls are passed no sizes, so they have just
    // the members set above to go by.
    const int columns = givenSize ? givenSize->cx : FitColumnsToArea(fitted);
    const int rows = givenSize ? givenSize->cy : FitRowsToArea(fitted);
    if (sizeOut)
        *sizeOut = CSize(columns, rows);
    // The product is formed in 64 bits so that it can't overflow before the comparison. For
    // example, 50000 by 50000 is 2.5 billion, above INT32_MAX, and is refused. Rejecting negative
    // counts also keeps the reserve below from getting a huge unsigned value.
    if (columns < 0 || rows < 0 || static_cast<int64_t>(columns) * rows > INT32_MAX)
        return false;

    m_physicalWidth = m_areaWidth;
    m_physicalHeight = m_areaHeight;
    // The stagger widens the physical size beyond the area. It has to be added before the loop,
    // because every bead position is divided by the result.
    AddStaggerToPhysicalSize(m_kind);
    m_samplingMode = params.m_samplingMode;
    BYTE shape = 0;
    const int index = CNearestColorCache(palette).FindNearest(fillColor, shape);

    const double bw = params.m_beadWidth, bh = params.m_beadHeight, g = params.m_spacing;
    CBeadCells& beads = m_parts[0].m_beads;
    beads.reserve(static_cast<size_t>(columns) * rows);
    for (int r = 0; r < rows; ++r) {
        const double y = bh / 2 + r * (bh + g);
        double x = GetBrickRowStart(r, m_kind);
        for (int c = 0; c < columns; ++c, x += bw + g) {
            double dy = 0;
            // A shifted peyote column drops by half the row pitch: with a bead height of 2 and no
            // spacing that is 1. Sacred peyote uses a per-column fraction of the same pitch
            // instead.
            if (GetPeyoteColumnShift(m_kind, c))
                dy = (bh + g) / 2;
            else if (m_kind == KIND_SACRED_PEYOTE)
                dy = (bh + g) * GetSacredPeyoteOffset(c);
            const double rx = x / m_physicalWidth, ry = (y + dy) / m_physicalHeight;
            beads.push_back(MakeFlatBead(rx, ry, c % 2 == 0 ? 1 : 0, fillColor, index, effect, 1));
        }
    }
    // SmoothColors finds neighbours by index, so it depends on the row by row order in which the
    // loop above appended the beads.
    if (m_samplingMode == 1)
        SmoothColors(palette, columns, rows);
    return true;
}

// Wraps CreateFlat with a message box on failure. The size in the text stays 0 by 0 if the build
// threw before the grid size was known.
bool CPattern::CreateLoom(const CDesignParams& params, CColorSet& palette, COLORREF fillColor, BYTE effect,
                          const CSize* givenSize) {
    CSize size(0, 0);
    if (CreateFlat(params, palette, &size, fillColor, effect, givenSize, true)) {
        // Set after CreateFlat, since adopting the build overwrites the whole design.
        m_beadEffect = effect;
        return true;
    }
    const CString text = FormatString(LoadResString(IDS_FLAT_DESIGN_MEMORY_ERROR).c_str(), static_cast<int>(size.cx),
                                      static_cast<int>(size.cy));
    MessageBox(nullptr, text, LoadResString(IDS_APP_TITLE), MB_ICONSTOP | MB_SYSTEMMODAL);
    return false;
}

// Prepares a build target for the brick and peyote creators: one empty part, with area and
// physical size both equal to the given size. Any half bead of stagger must already be included in
// that size, as none is added here.
void CPattern::StartFlatDesign(const CFlatDesignSize& size, const CColorSet& palette, double areaWidth,
                               double areaHeight) {
    m_gridColumns = static_cast<int32_t>(size.m_columns);
    m_gridRows = static_cast<int32_t>(size.m_rows);
    Clear(palette, true);
    m_areaWidth = m_physicalWidth = areaWidth;
    m_areaHeight = m_physicalHeight = areaHeight;
    m_parts.assign(1, MakeFlatPart(size.m_beadWidth, size.m_beadHeight, palette));
    m_colorGroups.clear();
    m_savedColorGroups.clear();
    m_forbiddenZoneScope = 0;
    m_withoutOriginal = 1;
    m_kind = size.m_kind;
}

// Runs a layout on a build target and adopts it if nothing throws. The layout must leave at least
// one part, because the symbols are assigned in the palette of part 0 before the adoption.
template <class LayOut> bool CPattern::BuildFlatAtomically(const LayOut& layOut) {
    try {
        CPattern built = MakeBuildTarget();
        layOut(built);
        built.m_parts[0].m_palette.AssignSymbolsByUsage(built, 0);
        AdoptBuilt(std::move(built));
        return true;
    } catch (const std::exception&) {
        return false; // memory
    }
}

bool CPattern::CreateBrick(const CFlatDesignSize& size, const CColorSet& palette, COLORREF fillColor, int colorIndex,
                           BYTE effect) {
    return BuildFlatAtomically([&](CPattern& built) {
        const uint32_t columns = size.m_columns;
        // Two neighbouring design columns share one bead position per row, rounded up: 5 columns
        // give 3 beads per row, 4 columns give 2.
        const int perRow = static_cast<int>(columns / 2 + columns % 2);
        const double bw = size.m_beadWidth, bh = size.m_beadHeight, g = size.m_spacing;
        double width = perRow * bw + (perRow - 1) * g;
        // With an even count every row shows all its beads, and the stagger needs half a bead
        // more. For 4 columns the width is 2.5 beads plus one spacing.
        if (columns % 2 == 0)
            width += bw / 2;
        const int rows = static_cast<int>(size.m_rows);
        built.StartFlatDesign(size, palette, width, rows * bh + (rows - 1) * g);

        CBeadCells& beads = built.m_parts[0].m_beads;
        beads.reserve(static_cast<size_t>(perRow) * size.m_rows);
        bool shifted = IsBrickRowShifted(size.m_kind, 0);
        for (int i = 0; i < rows; ++i, shifted = !shifted) {
            const double y = bh / 2 + i * (bh + g);
            double x = built.GetBrickRowStart(i, size.m_kind);
            for (int j = 0; j < perRow; ++j, x += bw + g) {
                // With an odd count the shifted rows show one bead less. For 5 columns, rows
                // alternate between 3 and 2 shown beads; the third is kept as hidden so that every
                // row has the same length.
                const bool hidden = columns % 2 == 1 && shifted && j == perRow - 1;
                beads.push_back(MakeFlatBead(x / built.m_physicalWidth, y / built.m_physicalHeight, j % 2 == 0 ? 1 : 0,
                                             fillColor, colorIndex, effect, hidden ? 0 : 1));
            }
        }
    });
}

bool CPattern::CreatePeyote(const CFlatDesignSize& size, const CColorSet& palette, COLORREF fillColor, int colorIndex,
                            BYTE effect) {
    return BuildFlatAtomically([&](CPattern& built) {
        const int columns = static_cast<int>(size.m_columns);
        const uint32_t rows = size.m_rows;
        // Works like the brick layout turned by 90 degrees: 5 rows give 3 bead rows, and the
        // shifted columns hide their bead in the last one, leaving 2. An even count hides nothing
        // and adds half a bead of height instead.
        const int beadRows = static_cast<int>(rows / 2 + rows % 2);
        const double bw = size.m_beadWidth, bh = size.m_beadHeight, g = size.m_spacing;
        double height = beadRows * bh + (beadRows - 1) * g;
        if (rows % 2 == 0)
            height += bh / 2;
        built.StartFlatDesign(size, palette, columns * bw + (columns - 1) * g, height);
        built.m_samplingMode = 3;

        LayOutColumnRows(built, size, beadRows, fillColor, colorIndex, effect, [&](int i, int j, double& dy) {
            const bool shift = GetPeyoteColumnShift(size.m_kind, j);
            dy = shift ? (bh + g) / 2 : 0;
            return rows % 2 == 1 && i == beadRows - 1 && shift; // hidden
        });
    });
}

bool CPattern::CreateSacredPeyote(const CFlatDesignSize& size, const CColorSet& palette, COLORREF fillColor,
                                  int colorIndex, BYTE effect) {
    return BuildFlatAtomically([&](CPattern& built) {
        const int columns = static_cast<int>(size.m_columns);
        const int r = static_cast<int>(size.m_rows % 3);
        // One bead row covers three design rows, rounded up. For 7 rows, r is 1 and there are 3
        // bead rows.
        const int beadRows = static_cast<int>(size.m_rows / 3) + (r != 0 ? 1 : 0);
        const double bw = size.m_beadWidth, bh = size.m_beadHeight, g = size.m_spacing;
        double height = beadRows * bh * 1.6666666666666667 + (beadRows - 1) * g;
        if (r == 1)
            height -= bh * 0.6666666666666666;
        else if (r == 2)
            height -= bh * 0.3333333333333333;
        built.StartFlatDesign(size, palette, columns * bw + (columns - 1) * g, height);
        // Has to follow StartFlatDesign, which sets the kind from the size record.
        built.m_kind = KIND_SACRED_PEYOTE;
        built.m_samplingMode = 3;

        LayOutColumnRows(built, size, beadRows, fillColor, colorIndex, effect, [&](int i, int j, double& dy) {
            dy = (bh + g) * GetSacredPeyoteOffset(j);
            // The last bead row is partial when the count isn't a multiple of 3. With 7 rows r is
            // 1, so columns 0, 3, 6 show 3 beads and the columns between them show 2.
            return r != 0 && i == beadRows - 1 && j % 3 >= r; // hidden
        });
    });
}

// Gives each inner bead the palette colour nearest to the mean of its 3 by 3 block; the border
// beads keep theirs. The work is done in place, so the means include colours already replaced
// above and to the left.
void CPattern::SmoothColors(const CColorSet& palette, int columns, int rows) {
    if (!HasParts() || columns < 3 || rows < 3)
        return;
    CBeadCells& beads = m_parts[0].m_beads;
    if (static_cast<int64_t>(columns) * rows > static_cast<int64_t>(beads.size()))
        return;
    // A bead without sub-cells counts as black in its neighbours' means.
    auto colorOf = [&beads](int64_t i) { return beads[i].m_subCells.empty() ? 0 : beads[i].m_subCells[0].m_rgb; };
    for (int row = 1; row < rows - 1; ++row) {
        for (int column = 1; column < columns - 1; ++column) {
            const int64_t index = static_cast<int64_t>(row) * columns + column;
            int sum[3] = {0, 0, 0};
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    const COLORREF color = colorOf(index + static_cast<int64_t>(dr) * columns + dc);
                    sum[0] += GetRValue(color);
                    sum[1] += GetGValue(color);
                    sum[2] += GetBValue(color);
                }
            }
            CBeadCell& bead = beads[index];
            if (bead.m_subCells.empty())
                continue;
            int distance = 0;
            // The sum is divided as integers: one channel value of 255 among eight zeros gives 28.
            const int nearest = palette.FindNearestColor(sum[0] / 9, sum[1] / 9, sum[2] / 9, distance);
            bead.m_subCells[0].m_colorIndex = nearest;
            if (const CPaletteColor* color = palette.GetColor(nearest))
                bead.m_subCells[0].m_rgb = color->GetColorRef();
        }
    }
}

// Lays the bell out as a flat grid of kind 1, with the three row groups stacked and no spacing.
// The exact size is passed on, so nothing is fitted, and symbols are not assigned.
bool CPattern::CreateBell(const CBellTemplate& bell) {
    if (!bell.m_palette)
        return false;
    CDesignParams params;
    const int rows = bell.m_topRows + bell.m_middleRows + bell.m_bottomRows;
    params.m_areaWidth = bell.m_columns * bell.m_beadWidth;
    params.m_areaHeight = rows * bell.m_beadHeight;
    params.m_beadWidth = bell.m_beadWidth;
    params.m_beadHeight = bell.m_beadHeight;
    params.m_spacing = 0;
    params.m_kind = 1;
    params.m_withoutOriginal = 1;
    params.m_clearFirst = 1;
    const CSize size(bell.m_columns, rows);
    return CreateFlat(params, *bell.m_palette, nullptr, bell.m_fillColor, bell.m_effect, &size, false);
}

CSize CPattern::GetBellGridSize(int part) const {
    return CSize(GetAreaColumnCount(part), GetAreaRowCount(part));
}

// Splits a row by row index: with 10 columns, index 23 becomes column 3, row 2. The position is
// also written for an index out of range, so callers must look at the result; with no columns it
// is left alone.
bool CPattern::BellIndexToPos(int index, CPoint& position, int part) const {
    const CSize grid = GetBellGridSize(part);
    if (grid.cx <= 0)
        return false;
    position = CPoint(index % grid.cx, index / grid.cx);
    return index >= 0 && position.y < grid.cy;
}

bool CPattern::GetFirstPartBeadSize(double& width, double& height) const {
    if (!HasParts())
        return false;
    width = m_parts[0].m_beadWidth;
    height = m_parts[0].m_beadHeight;
    return true;
}

// Discards the build when the kind is refused, leaving this design unchanged. Exceptions are not
// caught here, unlike in the flat creators, and pass to the caller.
bool CPattern::BuildGeometric(const CDesignParams& params, const CColorSet& palette, const CFillSpec& fill) {
    CPattern built = MakeBuildTarget();
    if (!built.LayOutGeometric(params, palette, fill))
        return false;
    AdoptBuilt(std::move(built));
    return true;
}

// Double stars have their own builder and return early. The other kinds need a known side count
// and get their beads from CSymmetryAxes; star kinds then also receive ray count, hidden rows and
// marks.
bool CPattern::LayOutGeometric(const CDesignParams& params, const CColorSet& palette, const CFillSpec& fill) {
    Clear(palette, true);
    m_withoutOriginal = 1;
    int rays = 0;
    if (IsDoubleStarKind(params.m_kind, &rays)) {
        m_starHiddenRows = params.m_hiddenRowCount;
        if (!BuildDoubleStar(params, palette, fill))
            return false;
        m_starRecord.SetRayCount(rays);
        return true;
    }
    int sides = 0;
    if (!GetSymmetrySideCount(params.m_kind, sides))
        return false;

    // The build target arrives without parts and nothing in this function adds one, so this relies
    // on Clear leaving part 0.
    CDesignPart& part = m_parts[0];
    part.m_beadWidth = params.m_beadWidth;
    part.m_beadHeight = params.m_beadHeight;
    CSymmetryParams geometry;
    geometry.beadWidth = params.m_beadWidth;
    geometry.beadHeight = params.m_beadHeight;
    geometry.ringCount = params.m_ringCount;
    geometry.fillEffect = fill.m_effect;
    geometry.fillFirstValue = static_cast<int32_t>(fill.m_fillColor);
    geometry.fillColorIndex = fill.m_colorIndex;
    // The twist applies to the twisted square alone, and there when the fill's side is 1. The
    // value is kept in m_storedFlag3 further down.
    geometry.twistFlag = params.m_kind == KIND_TWISTED_SQUARE && fill.m_side == 1 ? 1 : 0;
    CSymmetryAxes(params.m_kind, geometry)
        .GetMirroredPositions(part.m_beads, m_areaWidth, m_areaHeight, fill.m_pod, fill.m_last != 0);
    m_physicalWidth = m_areaWidth;
    m_physicalHeight = m_areaHeight;

    m_beadEffect = fill.m_effect;
    m_kind = params.m_kind;
    m_ringCount = params.m_ringCount;
    if (m_kind == KIND_TWISTED_SQUARE)
        m_storedFlag3 = static_cast<BYTE>(geometry.twistFlag);
    if (m_kind == KIND_POD)
        m_podFlag = static_cast<BYTE>(fill.m_pod);
    if (IsStarKind(m_kind, &rays)) {
        m_starRecord.SetRayCount(rays);
        m_starHiddenRows = params.m_hiddenRowCount;
        // If the default marks can't be loaded, they are reset rather than left as copied from the
        // previous design.
        if (!m_starMarks.LoadDefault())
            m_starMarks.Reset();
    }
    return true;
}

// Moves the existing beads between the two spacings instead of building a new design, so it works
// directly on part 0.
bool CPattern::ToggleTwistedSquareSpacing() {
    // The comparison is written as a negation so that a NaN height is refused as well as zero or
    // less.
    if (m_kind != KIND_TWISTED_SQUARE || m_parts.empty() || !(m_physicalHeight > 0))
        return false;
    CDesignPart& part = m_parts[0];
    CSymmetryParams geometry;
    geometry.beadWidth = part.m_beadWidth;
    geometry.beadHeight = part.m_beadHeight;
    geometry.ringCount = m_ringCount;
    const int mode = HasTwistedSquareHalfSpacing() ? 0 : 1;
    CSymmetryAxes(m_kind, geometry).RespaceTwistedSquare(part.m_beads, m_physicalHeight, mode);
    m_storedFlag3 = mode == 1 ? 1 : 0;
    SetModified(true);
    return true;
}
