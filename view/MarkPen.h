#pragma once
// What the mark painting shares between the mark layer it keeps and the paint over a picture: the bead lookup,
// the mark colours, the lines of a mark, the grid a pen reads, and the pen that lays marks into a layer.

#include "view/PatternImageOverlay.h"
#include "design/BeadHit.h"
#include "design/ColorGroup.h"
#include "design/Pattern.h"
#include "foundation/CpuFeatures.h"
#include "foundation/Numbers.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Surface.h"
#include "view/BeadShading.h"
#include "view/MarkLayerPut.h"
#include "view/PatternImageOverlayWorkers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <new>
#include <ranges>
#include <utility>
#include <vector>

namespace view_marks {

inline const CBeadCell* FindBead(const CPattern& design, int part, int bead) {
    if (part < 0 || part >= design.GetPartCount())
        return nullptr;
    const CDesignPart& p = design.GetPart(part);
    if (bead < 0 || bead >= p.GetBeadCount())
        return nullptr;
    return &p.GetBead(bead);
}

inline void DrawLine(CDC* dc, int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

// The mark colour (black or white against the bead) of each palette colour, worked out once per paint.
class CMarkColors {
public:
    explicit CMarkColors(const CPattern& design) : m_design(design), m_known(design.GetPartCount()) {}

    // False when the palette has no such colour.
    bool Find(int part, int index, COLORREF& mark) {
        std::vector<int64_t>& known = m_known[static_cast<size_t>(part)];
        if (index >= 0 && static_cast<size_t>(index) < known.size() && known[static_cast<size_t>(index)] >= 0) {
            mark = static_cast<COLORREF>(known[static_cast<size_t>(index)]);
            return true;
        }
        const CPaletteColor* color = m_design.GetPart(part).m_palette.GetColor(index);
        if (color == nullptr)
            return false;
        mark = GetBlackOrWhiteRgb(color->m_color);
        if (index >= 0 && index < (1 << 16)) {
            if (known.size() <= static_cast<size_t>(index))
                known.resize(static_cast<size_t>(index) + 1, -1);
            known[static_cast<size_t>(index)] = mark;
        }
        return true;
    }

private:
    const CPattern& m_design;
    std::vector<std::vector<int64_t>> m_known;
};

// What the marks of one paint share: the drawing rectangle, each part's bead size in it, the mark colours.
class CMarkLines {
public:
    CMarkLines(const CPattern& design, const CRect& drawRect, std::vector<CColorLine>& lines)
        : m_drawRect(drawRect), m_width(drawRect.Width()), m_height(drawRect.Height()), m_colors(design),
          m_lines(lines) {
        for (int p = 0; p < design.GetPartCount(); ++p) {
            double w = 0, h = 0;
            design.GetBeadSizeInRect(drawRect, p, w, h);
            m_halfSizes.emplace_back(w / 2, h / 2);
        }
    }
    double HalfWidth(int part) const { return m_halfSizes[static_cast<size_t>(part)].first; }
    double HalfHeight(int part) const { return m_halfSizes[static_cast<size_t>(part)].second; }
    // The bead's centre in window coordinates, as the design places it.
    double CentreX(const CBeadCell& cell) const { return m_drawRect.left + m_width * cell.m_x; }
    double CentreY(const CBeadCell& cell) const { return m_drawRect.top + m_height * cell.m_y; }

    // Where the plus sign on a sub-cell lies: the sub-cell's rectangle, its middle and the mark colour; false for
    // a hidden sub-cell or one of no palette colour.
    struct Plus {
        int left, top, right, bottom, mx, my;
        COLORREF color;
        int part, colorIndex;
    };
    bool Place(int part, const CBeadCell& cell, int subCell, double cx, double cy, Plus& plus) {
        if (subCell < 0 || subCell >= static_cast<int>(cell.m_subCells.size()))
            return false;
        const CBeadSubCell& sub = cell.m_subCells.data()[subCell];
        if (!sub.m_shown || !m_colors.Find(part, sub.m_colorIndex, plus.color))
            return false;
        plus.part = part, plus.colorIndex = sub.m_colorIndex;
        // The bead's rectangle as the design rounds it.
        const auto [hw, hh] = m_halfSizes[static_cast<size_t>(part)];
        int l, t, r, b;
        if (std::fabs(cx) < kMarkPlainRange && std::fabs(cy) < kMarkPlainRange && std::fabs(hw) < kMarkPlainRange &&
            std::fabs(hh) < kMarkPlainRange) {
            l = RoundPlainMarkEdge(cx - hw), t = RoundPlainMarkEdge(cy - hh);
            r = RoundPlainMarkEdge(cx + hw), b = RoundPlainMarkEdge(cy + hh);
        } else {
            l = RoundToInt(cx - hw), t = RoundToInt(cy - hh), r = RoundToInt(cx + hw), b = RoundToInt(cy + hh);
        }
        const int n = cell.GetDrawDivisions();
        const int cw = (r - l) / n, ch = (b - t) / n;
        plus.left = l + (subCell % n) * cw, plus.top = t + (subCell / n) * ch;
        plus.right = plus.left + cw, plus.bottom = plus.top + ch;
        plus.mx = (plus.left + plus.right) / 2, plus.my = (plus.top + plus.bottom) / 2;
        return true;
    }
    // A plus sign on a shown sub-cell: its middle row and column, one pixel in from each side.
    void Add(int part, const CBeadCell& cell, int subCell, double cx, double cy) {
        if (subCell < 0 || subCell >= static_cast<int>(cell.m_subCells.size()))
            return;
        const CBeadSubCell& sub = cell.m_subCells.data()[subCell];
        COLORREF color = 0;
        if (!sub.m_shown || !m_colors.Find(part, sub.m_colorIndex, color))
            return;
        // The bead's rectangle as the design rounds it.
        const auto [hw, hh] = m_halfSizes[static_cast<size_t>(part)];
        const int l = RoundToInt(cx - hw), t = RoundToInt(cy - hh), r = RoundToInt(cx + hw), b = RoundToInt(cy + hh);
        const int n = cell.GetDrawDivisions();
        const int cw = (r - l) / n, ch = (b - t) / n;
        const int left = l + (subCell % n) * cw, top = t + (subCell / n) * ch;
        const int right = left + cw, bottom = top + ch;
        const int mx = (left + right) / 2, my = (top + bottom) / 2;
        // A line whose ends meet draws nothing: the marks of a far zoomed-out view add no line.
        if (left + 1 != right - 1)
            m_lines[m_count++] = CColorLine{left + 1, my, right - 1, my, color};
        if (top + 1 != bottom - 1)
            m_lines[m_count++] = CColorLine{mx, top + 1, mx, bottom - 1, color};
    }
    // The lines added since the last Clear; the vector holds room for two more than are ever gathered at once.
    size_t Count() const { return m_count; }
    void Clear() { m_count = 0; }

private:
    CRect m_drawRect;
    double m_width, m_height;
    std::vector<std::pair<double, double>> m_halfSizes;
    CMarkColors m_colors;
    std::vector<CColorLine>& m_lines;
    size_t m_count = 0;
};

// Lays plus signs straight into the dense marks' layer: colour numbers over the layer's area, each line's pixels
// as DrawColorLines gives them (from the start towards the end, the end left out), cut to the area: the layer's
// whole area or a part of it (a strip of rows laid by one thread, the place of a few changed marks). Pens of one
// layer that work at once share colours numbered before (`fixedColors`) and never number a new one.
// With 32-bit cells the pen lays the pixels themselves (`pixels`: the pixel of each colour number) straight into
// a surface's rows, `stride` cells a row; the colours are then numbered before.
// A part whose beads lie in rows and columns (see CMarkOverlay::BeadGrid), as a pen reads it.
struct CMarkGrid {
    int rows, columns;
    const double *xs, *ys; // by row class and column, by column class and row (see CBeadGridShape)
    const uint8_t* colors; // a bead's sub-cell 0: 0 no mark, kAskBead, else 1 + index into markColors
    const COLORREF* markColors;
    size_t markColorCount;
    int divisions; // of every bead
    const uint8_t *rowClasses, *columnClasses;
    int columnClassCount;
    enum : uint8_t { kAskBead = 255 };
};

template <class Cell> class CMarkPen {
public:
    CMarkPen(Cell* layer, const CRect& layerArea, const CRect& area, std::vector<COLORREF>& colors, int parts,
             bool fixedColors = false, size_t stride = 0, const uint32_t* pixels = nullptr)
        : m_layer(layer +
                  static_cast<ptrdiff_t>(area.top - layerArea.top) *
                      static_cast<ptrdiff_t>(stride != 0 ? stride : static_cast<size_t>(layerArea.Width())) +
                  (area.left - layerArea.left)),
          m_area(area), m_stride(stride != 0 ? stride : static_cast<size_t>(layerArea.Width())), m_colors(colors),
          m_numbers(static_cast<size_t>(parts)), m_fixedColors(fixedColors), m_pixels(pixels), m_base(layer),
          m_baseArea(layerArea) {}

    // From now on lays only into this part of the area it was made for.
    void Aim(const CRect& area) {
        m_layer = m_base + static_cast<ptrdiff_t>(area.top - m_baseArea.top) * static_cast<ptrdiff_t>(m_stride) +
                  (area.left - m_baseArea.left);
        m_area = area;
    }

    // False when the layer would need more colours than it can number.
    bool Lay(const CMarkLines::Plus& p) {
        // The colour's number by the palette index, found once per paint.
        std::vector<uint8_t>& numbers = m_numbers[static_cast<size_t>(p.part)];
        const size_t index = static_cast<size_t>(p.colorIndex);
        uint8_t number = index < numbers.size() ? numbers[index] : 0;
        if (number == 0) {
            const auto known = std::find(m_colors.begin(), m_colors.end(), p.color);
            if (known == m_colors.end()) {
                if (m_colors.size() == 255 || m_fixedColors)
                    return false;
                m_colors.push_back(p.color);
            }
            number = static_cast<uint8_t>(std::find(m_colors.begin(), m_colors.end(), p.color) - m_colors.begin() + 1);
            if (p.colorIndex >= 0 && p.colorIndex < (1 << 16)) {
                if (numbers.size() <= index)
                    numbers.resize(index + 1, 0);
                numbers[index] = number;
            }
        }
        if (p.left + 1 != p.right - 1)
            Row(p.my, p.left + 1, p.right - 1, CellOf(number));
        if (p.top + 1 != p.bottom - 1)
            Column(p.mx, p.top + 1, p.bottom - 1, CellOf(number));
        return true;
    }

    using RunSpan = CMarkRunSpan;
    // Lays the marks of the beads [first, end) whose byte tells sub-cell 0 alone, as Place and Lay do; every
    // other marked bead that is not in the tail bits (and is of the pass, with passes), and any this does not
    // know the colour of, goes to other(bead) in its turn. False when `other` says so.
    template <class Other>
    bool LayRun(int part, const CBeadCell* cells, const uint8_t* bytes, const uint64_t* tailBits, const uint8_t* passes,
                uint8_t pass, int first, int end, const RunSpan& k, Other&& other) {
        const std::vector<uint8_t>* numbers = &m_numbers[static_cast<size_t>(part)];
        Cell* const layer = m_layer;
        const int areaLeft = m_area.left, areaTop = m_area.top, areaRight = m_area.right, areaBottom = m_area.bottom;
        const size_t stride = m_stride;
        Cell spare = 0; // where the cells a line has not go
        double lastCy = HUGE_VAL;
        int t = 0, bt = 0;
        const bool plainHalves = std::fabs(k.halfWidth) < kMarkPlainRange && std::fabs(k.halfHeight) < kMarkPlainRange;
        for (int b = first; b < end; ++b) {
            const uint8_t byte = bytes[b];
            if (byte == 0 || (tailBits != nullptr && (tailBits[b >> 6] >> (b & 63) & 1) != 0) ||
                (passes != nullptr && passes[b] != pass))
                continue;
            const CBeadCell& cell = cells[b];
            if (byte != CColorGroups::kSubCellZeroAlone || cell.m_subCells.empty()) {
                if (!other(b))
                    return false;
                continue;
            }
            if (cell.m_y < k.top || cell.m_y > k.bottom || cell.m_x < k.left || cell.m_x > k.right)
                continue;
            const double cx = k.originX + k.width * cell.m_x, cy = k.originY + k.height * cell.m_y;
            if (k.culled && (cx + k.reachX < k.shownLeft || cx - k.reachX > k.shownRight ||
                             cy + k.reachY < k.shownTop || cy - k.reachY > k.shownBottom))
                continue;
            const CBeadSubCell& sub = cell.m_subCells.data()[0];
            if (!sub.m_shown)
                continue;
            const size_t index = static_cast<size_t>(static_cast<uint32_t>(sub.m_colorIndex));
            const uint8_t numbered = index < numbers->size() ? (*numbers)[index] : 0;
            if (numbered == 0 || !plainHalves ||
                !(std::fabs(cx) < kMarkPlainRange && std::fabs(cy) < kMarkPlainRange)) {
                if (!other(b))
                    return false;
                numbers = &m_numbers[static_cast<size_t>(part)];
                continue;
            }
            const Cell number = CellOf(numbered);
            // Beads of a row share their height: its edges are rounded once.
            if (cy != lastCy) {
                lastCy = cy;
                t = RoundPlainMarkEdge(cy - k.halfHeight), bt = RoundPlainMarkEdge(cy + k.halfHeight);
            }
            const int l = RoundPlainMarkEdge(cx - k.halfWidth), r = RoundPlainMarkEdge(cx + k.halfWidth);
            const int n = cell.GetDrawDivisions();
            const int right = l + (r - l) / n, bottom = t + (bt - t) / n;
            // The row's cells and the column's, as LayRow and LayColumn give them, found without a branch on
            // the sizes, which change from bead to bead as the edges round.
            const int my = (t + bottom) / 2, mx = (l + right) / 2;
            const auto cut = [](int from, int to, int low, int high, bool shown, int& a, int& b) {
                a = std::max(from < to ? from : to + 1, low);
                b = std::min(from < to ? to : from + 1, high);
                b = shown && from != to ? b : a;
            };
            int ra, rb, ca, cb;
            cut(l + 1, right - 1, areaLeft, areaRight, my >= areaTop && my < areaBottom, ra, rb);
            cut(t + 1, bottom - 1, areaTop, areaBottom, mx >= areaLeft && mx < areaRight, ca, cb);
            if (rb - ra <= 2 && cb - ca <= 2) {
                // Offsets of a row and a column inside the area, whether or not they are laid.
                const ptrdiff_t rowAt = static_cast<ptrdiff_t>(std::clamp(my, areaTop, areaBottom - 1) - areaTop) *
                                        static_cast<ptrdiff_t>(stride);
                const ptrdiff_t columnAt = std::clamp(mx, areaLeft, areaRight - 1) - areaLeft;
                const auto cell = [&](bool laid, ptrdiff_t at) { return laid ? layer + at : &spare; };
                *cell(ra < rb, rowAt + ra - areaLeft) = number;
                *cell(ra + 1 < rb, rowAt + ra + 1 - areaLeft) = number;
                *cell(ca < cb, columnAt + static_cast<ptrdiff_t>(ca - areaTop) * static_cast<ptrdiff_t>(stride)) =
                    number;
                *cell(ca + 1 < cb,
                      columnAt + static_cast<ptrdiff_t>(ca + 1 - areaTop) * static_cast<ptrdiff_t>(stride)) = number;
                continue;
            }
            if (l + 1 != right - 1)
                LayRow(layer, stride, areaLeft, areaTop, areaRight, areaBottom, my, l + 1, right - 1, number);
            if (t + 1 != bottom - 1)
                LayColumn(layer, stride, areaLeft, areaTop, areaRight, areaBottom, mx, t + 1, bottom - 1, number);
        }
        return true;
    }

    // LayRun for a part whose beads lie in no grid, read by blocks (CFreeBeadMarks): the colour of each bead's
    // mark is that of the part's mark colours its byte tells.
    template <class Other>
    bool LayFree(const CFreeBeadMarks::Part& part, const std::vector<COLORREF>& markColors, const uint8_t* bytes,
                 const uint64_t* tailBits, const uint8_t* passes, uint8_t pass, int first, int end, const RunSpan& k,
                 Other&& other) {
        std::array<Cell, 256> codeCells{};
        std::array<bool, 256> codeLaid{};
        NumberCodes(markColors.data(), markColors.size(), m_colors, m_fixedColors, m_pixels, codeCells, codeLaid);
        return CFreeBeadMarks::Lay(part, CMarkCells<Cell>{m_layer, m_stride, m_area}, codeCells, codeLaid, bytes,
                                   tailBits, passes, pass, first, end, k, other);
    }

    // Where LayGrid is given the groups' orders, cells are laid only where they show no mark of a later group:
    // `depth` holds the order of the group whose mark each cell of depthArea shows, depthStride a row.
    void SetDepth(uint32_t* depth, const CRect& depthArea, size_t depthStride) {
        m_depth = depth + static_cast<ptrdiff_t>(m_area.top - depthArea.top) * static_cast<ptrdiff_t>(depthStride) +
                  (m_area.left - depthArea.left);
        m_depthStride = depthStride;
    }

    // LayRun for a part whose beads lie in a grid, its beads' rows and columns read only where their marks can
    // reach the area: the edges of the marks are rounded once a row and once a column, and the colour of each
    // bead's mark is read from the grid's byte a bead rather than from the bead. With a depth (SetDepth) and
    // `orders` (the order of each bead's group) the beads of every group are laid in one walk, each at its order;
    // else only those of `pass` where there are passes. The bead's halves must be plain numbers (kMarkPlainRange).
    // Where the beads read meet the groups in their order (as within a zone marked bead after bead), they are laid
    // plainly, without the depth; once they do not, the depth is cleared and laid from then on, and where beads
    // laid plainly before (of a part read before) may have to give way, the area must be laid again (MustRedo)
    // after BeginArea(true).
    template <class Other>
    bool LayGrid(int part, const CMarkGrid& grid, const uint8_t* bytes, int count, const uint64_t* tailBits,
                 const uint8_t* passes, uint8_t pass, const uint32_t* orders, const RunSpan& k, Other&& other) {
        m_depthOn = false;
        if (m_depth == nullptr || orders == nullptr)
            return LayGridCells<kLay>(part, grid, bytes, count, tailBits, passes, pass, orders, k, other);
        if (m_redo)
            return true;
        if (!m_depthLaid) {
            m_inOrder = true;
            const uint32_t before = m_lastOrder;
            LayGridCells<kCheck>(part, grid, bytes, count, tailBits, passes, pass, orders, k, other);
            if (m_inOrder) {
                m_laidPlainly = true;
                return LayGridCells<kLay>(part, grid, bytes, count, tailBits, passes, pass, orders, k, other);
            }
            m_lastOrder = before;
            if (m_laidPlainly) {
                m_redo = true;
                return true;
            }
            ClearDepth();
            m_depthLaid = true;
        }
        m_depthOn = true;
        const bool laid = LayGridCells<kLayOver>(part, grid, bytes, count, tailBits, passes, pass, orders, k, other);
        m_depthOn = false;
        return laid;
    }
    // LayGrid's plain laying of the marks of a grid's pieces of rows, one after another in the order given.
    template <class Other>
    bool LayGridPieces(int part, const CMarkGrid& grid, const uint8_t* bytes, int count, const CMarkGridPiece* pieces,
                       size_t pieceCount, const RunSpan& k, Other&& other) {
        m_depthOn = false;
        return LayGridCells<kLay>(part, grid, bytes, count, nullptr, nullptr, 0, nullptr, k, other, pieces,
                                  pieceCount);
    }
    // Starts the laying of an area with a depth (SetDepth), laid from the start with `depth`.
    void BeginArea(bool depth) {
        m_lastOrder = 0;
        m_laidPlainly = m_redo = false;
        m_depthLaid = depth;
        if (depth)
            ClearDepth();
    }
    bool MustRedo() const { return m_redo; }

private:
    enum { kLay, kLayOver, kCheck };
    // The cell of each mark colour byte (1 + an index of markColors), numbered in `colors` as Lay numbers it; a
    // colour that cannot be numbered there is not laid.
    static void NumberCodes(const COLORREF* markColors, size_t count, std::vector<COLORREF>& colors, bool fixedColors,
                            const uint32_t* pixels, std::array<Cell, 256>& codeCells, std::array<bool, 256>& codeLaid) {
        for (size_t i = 0; i < count && i + 1 < CMarkGrid::kAskBead; ++i) {
            auto known = std::find(colors.begin(), colors.end(), markColors[i]);
            if (known == colors.end()) {
                if (colors.size() == 255 || fixedColors)
                    continue;
                colors.push_back(markColors[i]);
                known = colors.end() - 1;
            }
            codeCells[i + 1] = CellOf(static_cast<uint8_t>(known - colors.begin() + 1), pixels);
            codeLaid[i + 1] = true;
        }
    }
    // Whether the marks of beads whose centres lie at `fraction` one way can reach the area: within the span of
    // centres [low, high] and, culled, within `reach` of the shown part; `centre` in window coordinates.
    static bool Reaches(double fraction, double low, double high, double origin, double size, double reach,
                        double shownLow, double shownHigh, bool culled, double& centre) {
        if (fraction < low || fraction > high)
            return false;
        centre = origin + size * fraction;
        return !(culled && (centre + reach < shownLow || centre - reach > shownHigh));
    }
    // One way across, the bead of that centre and half size as the design rounds it, its first sub-cell's middle,
    // and the cells [a, b) of its mark's line that way, cut to [low, high): as LayRow and LayColumn give them.
    static void Cut(double centre, double half, int divisions, int low, int high, int& middle, int& a, int& b) {
        const int first = RoundPlainMarkEdge(centre - half), last = RoundPlainMarkEdge(centre + half);
        const int end = first + (last - first) / divisions;
        middle = (first + end) / 2;
        const int from = first + 1, to = end - 1;
        a = std::max(from < to ? from : to + 1, low);
        b = from != to ? std::max(a, std::min(from < to ? to : from + 1, high)) : a;
    }
    void ClearDepth() {
        for (int y = 0; y < m_area.Height(); ++y)
            std::fill_n(m_depth + static_cast<size_t>(y) * m_depthStride, static_cast<size_t>(m_area.Width()),
                        uint32_t{0});
    }
    // kLay lays the cells, kLayOver only where no mark of a later group lies; kCheck lays nothing and finds
    // whether the marked beads read (and any between them in a row) come in the groups' order after m_lastOrder
    // (m_inOrder).
    // With `pieces`, only their rows' columns, piece after piece.
    template <int kMode, class Other>
    bool LayGridCells(int part, const CMarkGrid& grid, const uint8_t* bytes, int count, const uint64_t* tailBits,
                      const uint8_t* passes, uint8_t pass, const uint32_t* orders, const RunSpan& k, Other& other,
                      const CMarkGridPiece* pieces = nullptr, size_t pieceCount = 0) {
        if (grid.rowClasses != nullptr || grid.columnClasses != nullptr)
            return LayGridCellsOf<kMode, true>(part, grid, bytes, count, tailBits, passes, pass, orders, k, other,
                                               pieces, pieceCount);
        return LayGridCellsOf<kMode, false>(part, grid, bytes, count, tailBits, passes, pass, orders, k, other, pieces,
                                            pieceCount);
    }
    // With kClasses the rows and columns come in classes (CMarkGrid's rowClasses, columnClasses); a row's marks
    // are cut by its class's columns, and once for each column class that way up.
    template <int kMode, bool kClasses, class Other>
    bool LayGridCellsOf(int part, const CMarkGrid& grid, const uint8_t* bytes, int count, const uint64_t* tailBits,
                        const uint8_t* passes, uint8_t pass, const uint32_t* orders, const RunSpan& k, Other& other,
                        const CMarkGridPiece* pieces, size_t pieceCount) {
        constexpr size_t kClassCount = kClasses ? CBeadGridShape::kMostClasses : 1;
        const GridRead read{grid, bytes, count, tailBits, passes, pass, orders, k};
        const CodeCells codes = NumberGridCodes(grid);
        const std::array<double, 12> columnsKey = ColumnsKey(part, k);
        std::array<bool, kClassCount> columnsKnown{};
        const int columnClassCount = kClasses && grid.columnClasses != nullptr ? grid.columnClassCount : 1;
        // Every row with all its columns, or the pieces' rows, each with the columns of its piece.
        const size_t jobs = pieces != nullptr ? pieceCount : static_cast<size_t>(std::max(grid.rows, 0));
        for (size_t job = 0; job < jobs; ++job) {
            const int row = pieces != nullptr ? pieces[job].row : static_cast<int>(job);
            if (row < 0 || row >= grid.rows)
                continue;
            const int64_t base = static_cast<int64_t>(row) * grid.columns;
            if (base >= count) {
                if (pieces != nullptr)
                    continue;
                break;
            }
            RowPlace<kClassCount> place;
            if (!ReachRow(read, row, columnClassCount, place))
                continue;
            const int rowClass = kClasses && grid.rowClasses != nullptr ? grid.rowClasses[row] : 0;
            const std::vector<ColumnCut>& columns = ColumnsOf<kClasses>(read, rowClass, columnsKey, columnsKnown);
            if (columns.empty())
                continue;
            size_t firstColumn = 0, endColumn = columns.size();
            if (pieces != nullptr && !PieceColumns(columns, pieces[job], firstColumn, endColumn))
                continue;
            if constexpr (kMode == kCheck) {
                if (!CheckRowOrder(read, base, columns)) {
                    m_inOrder = false;
                    return true;
                }
                continue;
            }
            PlaceRow<kMode == kLayOver>(read, columnClassCount, place);
            if constexpr (kMode == kLay) {
                if (LayPlainRow(read, base, rowClass, columns, firstColumn, endColumn, codes, columnClassCount, place))
                    continue;
            }
            if (!LayRowColumns<kMode, kClasses>(read, base, columns, firstColumn, endColumn,
                                                m_smallColumns[static_cast<size_t>(rowClass)], codes, place, other))
                return false;
        }
        return true;
    }

    // What one laying of the grid reads besides the pen: the grid, the beads' bytes and which of them it lays,
    // their orders, and the span of centres whose marks can reach the area.
    struct GridRead {
        const CMarkGrid& grid;
        const uint8_t* bytes;
        int count;
        const uint64_t* tailBits;
        const uint8_t* passes;
        uint8_t pass;
        const uint32_t* orders;
        const RunSpan& k;
    };
    // The cell of each mark colour the grid knows, numbered as Lay numbers it; a colour the pen cannot number
    // leaves its beads to `other`.
    struct CodeCells {
        std::array<Cell, 256> cells{};
        std::array<bool, 256> laid{};
        bool allLaid = false; // every mark colour of the grid has its cell
    };
    // A column whose marks can reach the area (see ColumnsOf).
    using ColumnCut = std::array<int, 7>;
    // The steps each row or bead takes are inlined into the laying: they run in the pen's innermost loops.
    // One row of the grid, for each column class: whether its height reaches the area, whether its beads must be
    // asked, the marks' level line and the cells of their upright lines.
    template <size_t kClassCount> struct RowPlace {
        std::array<double, kClassCount> cy{};
        std::array<bool, kClassCount> reached{}, askRow{}, rowShown{};
        std::array<int, kClassCount> my{}, ca{}, cb{};
        std::array<Cell*, kClassCount> rowCells{}, firstCells{};
        std::array<uint32_t*, kClassCount> rowDepth{}, firstDepth{};
    };

    CodeCells NumberGridCodes(const CMarkGrid& grid) {
        CodeCells codes;
        NumberCodes(grid.markColors, grid.markColorCount, m_colors, m_fixedColors, m_pixels, codes.cells, codes.laid);
        codes.allLaid =
            grid.markColorCount + 1 < CMarkGrid::kAskBead &&
            std::all_of(codes.laid.begin() + 1, codes.laid.begin() + 1 + static_cast<ptrdiff_t>(grid.markColorCount),
                        [](bool laid) { return laid; });
        return codes;
    }
    // All that a row class's columns are worked out from besides the class's centres.
    std::array<double, 12> ColumnsKey(int part, const RunSpan& k) const {
        return {static_cast<double>(part),
                k.left,
                k.right,
                k.originX,
                k.width,
                k.reachX,
                k.shownLeft,
                k.shownRight,
                k.halfWidth,
                static_cast<double>(m_area.left),
                static_cast<double>(m_area.right),
                k.culled ? 1.0 : 0.0};
    }
    // The columns whose marks can reach the area, in their order: the column's index, its marks' row cells
    // [a, b) (none where the ends meet), the column of their upright lines (-1 outside the area), whether the
    // bead must be asked (a centre too far out to be rounded plainly), the end of its run (below) and its
    // class; cells from the area's. For each row class, the same for every few rows laid of one area: worked
    // out once (`known`), and kept from the last laying where they were worked out for the same `key`: their
    // runs, whether they are small and their covers too.
    template <bool kClasses, size_t kClassCount>
    const std::vector<ColumnCut>& ColumnsOf(const GridRead& read, int rowClass, const std::array<double, 12>& key,
                                            std::array<bool, kClassCount>& known) {
        const CMarkGrid& grid = read.grid;
        const RunSpan& k = read.k;
        const int areaLeft = m_area.left, areaRight = m_area.right;
        const size_t rc = static_cast<size_t>(rowClass);
        std::vector<ColumnCut>& columns = m_columns[rc];
        if (known[rc])
            return columns;
        known[rc] = true;
        const double* xs = grid.xs + static_cast<ptrdiff_t>(rowClass) * grid.columns;
        if (key == m_columnsKey[rc] && xs == m_columnsXs[rc])
            return columns;
        columns.clear();
        m_columnsKey[rc] = key, m_columnsXs[rc] = xs;
        for (int c = 0; c < grid.columns; ++c) {
            const int columnClass = kClasses && grid.columnClasses != nullptr ? grid.columnClasses[c] : 0;
            double cx = 0;
            if (!Reaches(xs[c], k.left, k.right, k.originX, k.width, k.reachX, k.shownLeft, k.shownRight, k.culled, cx))
                continue;
            if (!(std::fabs(cx) < kMarkPlainRange)) {
                columns.push_back({c, 0, 0, -1, 1, 0, columnClass});
                continue;
            }
            int mx = 0, a = 0, b = 0;
            Cut(cx, k.halfWidth, grid.divisions, areaLeft, areaRight, mx, a, b);
            columns.push_back({c, a - areaLeft, b - areaLeft, mx >= areaLeft && mx < areaRight ? mx - areaLeft : -1, 0,
                               0, columnClass});
        }
        EndColumnRuns(columns);
        m_smallColumns[rc] =
            std::all_of(columns.begin(), columns.end(), [](const ColumnCut& cut) { return cut[2] - cut[1] <= 2; });
        MakeCovers(rc, columns, areaRight - areaLeft, kClasses ? grid.columnClassCount : 1);
        return columns;
    }
    // The end of the run of columns each begins whose marks lie on the same cells (beads of less than a pixel),
    // each column a run of its own where it lies on cells of its own.
    static void EndColumnRuns(std::vector<ColumnCut>& columns) {
        for (size_t i = columns.size(); i-- > 0;) {
            const ColumnCut& cut = columns[i];
            const bool same = i + 1 < columns.size() && cut[4] == 0 && columns[i + 1][4] == 0 &&
                              cut[6] == columns[i + 1][6] &&
                              std::equal(cut.begin() + 1, cut.begin() + 4, columns[i + 1].begin() + 1);
            columns[i][5] = same ? columns[i + 1][5] : static_cast<int>(i + 1);
        }
    }
    // The row's heights, one a column class, and whether each can reach the area; whether any can.
    template <size_t kClassCount>
    [[gnu::always_inline]] static bool ReachRow(const GridRead& read, int row, int columnClassCount,
                                                RowPlace<kClassCount>& place) {
        const CMarkGrid& grid = read.grid;
        const RunSpan& k = read.k;
        bool reaches = false;
        for (int j = 0; j < columnClassCount; ++j) {
            const size_t at = static_cast<size_t>(j);
            place.reached[at] = Reaches(grid.ys[static_cast<ptrdiff_t>(j) * grid.rows + row], k.top, k.bottom,
                                        k.originY, k.height, k.reachY, k.shownTop, k.shownBottom, k.culled, place.cy[at]);
            reaches = reaches || place.reached[at];
        }
        return reaches;
    }
    // The columns [first, end) of the piece's row that lie in the piece; false when none does.
    static bool PieceColumns(const std::vector<ColumnCut>& columns, const CMarkGridPiece& piece, size_t& first,
                             size_t& end) {
        const auto columnAt = [&](int c) {
            return static_cast<size_t>(
                std::lower_bound(columns.begin(), columns.end(), c,
                                 [](const ColumnCut& cut, int column) { return cut[0] < column; }) -
                columns.begin());
        };
        first = columnAt(piece.from), end = columnAt(piece.to);
        return first < end;
    }
    // Whether the marked beads of the row from its first column read to its last come in the groups' order after
    // m_lastOrder; then the last of them is m_lastOrder.
    [[gnu::always_inline]] bool CheckRowOrder(const GridRead& read, int64_t base, const std::vector<ColumnCut>& columns) {
        const int stop = static_cast<int>(std::min<int64_t>(columns.back()[0] + 1, read.count - base));
        uint32_t last = m_lastOrder;
        bool inOrder = true;
        for (int b = static_cast<int>(base) + columns.front()[0]; b < static_cast<int>(base) + stop; ++b) {
            const uint32_t order = read.bytes[b] != 0 ? read.orders[b] : last;
            inOrder &= order >= last;
            last = order;
        }
        if (!inOrder)
            return false;
        m_lastOrder = last;
        return true;
    }
    // For each column class: the marks' level line and the cells of their upright lines, where the row's beads
    // need not be asked.
    template <bool kDepth, size_t kClassCount>
    [[gnu::always_inline]] void PlaceRow(const GridRead& read, int columnClassCount, RowPlace<kClassCount>& p) const {
        const int areaTop = m_area.top, areaBottom = m_area.bottom;
        const ptrdiff_t stride = static_cast<ptrdiff_t>(m_stride), depthStride = static_cast<ptrdiff_t>(m_depthStride);
        for (size_t j = 0; j < static_cast<size_t>(columnClassCount); ++j) {
            p.askRow[j] = !(std::fabs(p.cy[j]) < kMarkPlainRange);
            if (!p.askRow[j])
                Cut(p.cy[j], read.k.halfHeight, read.grid.divisions, areaTop, areaBottom, p.my[j], p.ca[j], p.cb[j]);
            // The row of the marks' level lines where it lies in the area.
            p.rowShown[j] = p.my[j] >= areaTop && p.my[j] < areaBottom;
            p.rowCells[j] = m_layer + static_cast<ptrdiff_t>(p.rowShown[j] ? p.my[j] - areaTop : 0) * stride;
            p.rowDepth[j] =
                kDepth ? m_depth + static_cast<ptrdiff_t>(p.rowShown[j] ? p.my[j] - areaTop : 0) * depthStride : nullptr;
            // The first row of the marks' upright lines (their cells are never laid outside the area).
            p.firstCells[j] = m_layer + static_cast<ptrdiff_t>(p.ca[j] - areaTop) * stride;
            p.firstDepth[j] = kDepth ? m_depth + static_cast<ptrdiff_t>(p.ca[j] - areaTop) * depthStride : nullptr;
        }
    }
    // A row whose every bead read is marked plainly (sub-cell 0 alone, a mark colour known) shows in each cell
    // the mark of the last of its beads that lays it: laid cell by cell from the covers, without a look at each
    // bead's sizes. A row's columns may lie at a few heights (a class each): each cell row is laid from the cover
    // of what each class lays there, its level line, its upright lines, both or nothing. False, laying nothing,
    // for a row that is not plain.
    template <size_t kClassCount>
    [[gnu::always_inline]] bool LayPlainRow(const GridRead& read, int64_t base, int rowClass,
                                            const std::vector<ColumnCut>& columns, size_t firstColumn,
                                            size_t endColumn, const CodeCells& codes, int columnClassCount,
                                            const RowPlace<kClassCount>& p) {
        const int areaTop = m_area.top, areaBottom = m_area.bottom;
        const size_t rc = static_cast<size_t>(rowClass);
        const int firstRead = columns.front()[0], endRead = columns.back()[0] + 1;
        bool plainRow = m_coversUsable[rc] && codes.allLaid && read.tailBits == nullptr && read.passes == nullptr &&
                        firstColumn == 0 && endColumn == columns.size() && base + endRead <= read.count;
        int lowest = areaBottom, highest = areaTop - 1;
        for (size_t j = 0; plainRow && j < static_cast<size_t>(columnClassCount); ++j) {
            if (!p.reached[j])
                continue;
            plainRow = !p.askRow[j];
            if (p.ca[j] < p.cb[j])
                lowest = std::min(lowest, p.ca[j]), highest = std::max(highest, p.cb[j] - 1);
            if (p.rowShown[j])
                lowest = std::min(lowest, p.my[j]), highest = std::max(highest, p.my[j]);
        }
        const uint8_t* const rowCodes = read.grid.colors + base;
        if (!plainRow || !AreMarkedPlainly(read.bytes + base + firstRead, rowCodes + firstRead, endRead - firstRead,
                                           static_cast<uint8_t>(read.grid.markColorCount)))
            return false;
        for (int yy = lowest; yy <= highest; ++yy) {
            // Two bits a class: 1 its upright lines lie on the cell row, 2 its level line.
            unsigned key = 0;
            for (size_t j = 0; j < static_cast<size_t>(columnClassCount); ++j)
                if (p.reached[j])
                    key |= (static_cast<unsigned>(yy >= p.ca[j] && yy < p.cb[j]) |
                            static_cast<unsigned>(p.rowShown[j] && yy == p.my[j]) << 1)
                           << (2 * j);
            if (key == 0)
                continue;
            Cell* const line = m_layer + static_cast<ptrdiff_t>(yy - areaTop) * static_cast<ptrdiff_t>(m_stride);
            for (const auto& [x, c] : CoverOf(rc, key))
                line[x] = codes.cells[rowCodes[c]];
        }
        return true;
    }
    // The marks of the row's columns [firstColumn, endColumn), each bead the pen cannot lay from the columns
    // given to `other`; false when `other` says so.
    template <int kMode, bool kClasses, size_t kClassCount, class Other>
    [[gnu::always_inline]] bool LayRowColumns(const GridRead& read, int64_t base, const std::vector<ColumnCut>& columns,
                                              size_t firstColumn, size_t endColumn, bool smallColumns,
                                              const CodeCells& codes, const RowPlace<kClassCount>& p, Other& other) {
        const CMarkGrid& grid = read.grid;
        const uint8_t* const bytes = read.bytes;
        const int end = static_cast<int>(std::min<int64_t>(grid.columns, read.count - base));
        // Whether the bead is passed over (it lays nothing here), and whether it is laid by `other`.
        const auto passedOver = [&](int b) {
            const uint8_t byte = bytes[b];
            return byte == 0 || (read.tailBits != nullptr && (read.tailBits[b >> 6] >> (b & 63) & 1) != 0) ||
                   (read.passes != nullptr && read.passes[b] != read.pass) ||
                   (grid.colors[b] == 0 && byte == CColorGroups::kSubCellZeroAlone);
        };
        const auto asked = [&](int b, const ColumnCut& cut) {
            const uint8_t code = grid.colors[b];
            return bytes[b] != CColorGroups::kSubCellZeroAlone || code == CMarkGrid::kAskBead || !codes.laid[code] ||
                   p.askRow[kClasses ? static_cast<size_t>(cut[6]) : 0] || cut[4] != 0;
        };
        for (size_t i = firstColumn, next = firstColumn; i < endColumn; i = next) {
            next = i + 1;
            // A run lies in one column class: where its height cannot reach the area, none of it is laid.
            if (kClasses && !p.reached[static_cast<size_t>(columns[i][6])]) {
                next = static_cast<size_t>(columns[i][5]);
                continue;
            }
            size_t at = i;
            if constexpr (kMode == kLay) {
                // Of beads one after another whose marks lie on the same cells, the last laid covers the
                // others: it alone is laid, unless one after it is laid by `other`.
                const size_t runEnd = std::min(static_cast<size_t>(columns[i][5]), endColumn);
                if (runEnd > i + 1) {
                    size_t last = runEnd;
                    bool ask = false;
                    for (size_t j = runEnd; j-- > i && last == runEnd && !ask;) {
                        const int b = static_cast<int>(base) + columns[j][0];
                        if (columns[j][0] >= end || passedOver(b))
                            continue;
                        ask = asked(b, columns[j]);
                        last = j;
                    }
                    if (!ask) {
                        next = runEnd;
                        if (last == runEnd)
                            continue;
                        at = last;
                    }
                }
            }
            const ColumnCut& cut = columns[at];
            const int c = cut[0];
            if (c >= end)
                break;
            const int b = static_cast<int>(base) + c;
            if (passedOver(b))
                continue;
            uint32_t beadOrder = 0;
            if constexpr (kMode != kLay)
                beadOrder = read.orders[b];
            if (asked(b, cut)) {
                m_order = beadOrder;
                if (!other(b))
                    return false;
                continue;
            }
            LayMark<kMode == kLayOver>(cut, kClasses ? static_cast<size_t>(cut[6]) : 0, p,
                                       codes.cells[grid.colors[b]], beadOrder, smallColumns);
        }
        return true;
    }
    // One bead's mark of the column cut in the row's column class j: its level line and its upright line.
    template <bool kDepth, size_t kClassCount>
    [[gnu::always_inline]] void LayMark(const ColumnCut& cut, size_t j, const RowPlace<kClassCount>& p, Cell number,
                                        uint32_t beadOrder, bool smallColumns) {
        const int areaTop = m_area.top;
        const size_t stride = m_stride;
        if (smallColumns && p.cb[j] - p.ca[j] <= 2) {
            // A mark of a few cells each way (as on beads of a few pixels) laid without a branch on its sizes,
            // which change from bead to bead as the edges round: what a line has not goes spare. Offsets are
            // added only for a laid cell: a line the mark misses may have no row at all.
            Cell spare = 0;
            uint32_t spareDepth = 0;
            const auto put = [&](bool laid, Cell* row, uint32_t* depthRow, ptrdiff_t at, ptrdiff_t depthAt) {
                Cell* const cell = laid ? row + at : &spare;
                if constexpr (kDepth) {
                    uint32_t* const depth = laid ? depthRow + depthAt : &spareDepth;
                    const bool over = beadOrder >= *depth;
                    *cell = over ? number : *cell;
                    *depth = over ? beadOrder : *depth;
                } else {
                    (void)depthRow;
                    (void)depthAt;
                    *cell = number;
                }
            };
            const int a = cut[1], upright = cut[3];
            put(p.rowShown[j] && a < cut[2], p.rowCells[j], p.rowDepth[j], a, a);
            put(p.rowShown[j] && a + 1 < cut[2], p.rowCells[j], p.rowDepth[j], a + 1, a + 1);
            put(upright >= 0 && p.ca[j] < p.cb[j], p.firstCells[j], p.firstDepth[j], upright, upright);
            put(upright >= 0 && p.ca[j] + 1 < p.cb[j], p.firstCells[j], p.firstDepth[j], stride + upright,
                m_depthStride + upright);
            return;
        }
        if constexpr (kDepth) {
            if (p.rowShown[j])
                PutOver(p.rowCells[j], p.rowDepth[j], cut[1], cut[2], 1, 1, number, beadOrder);
            if (cut[3] >= 0)
                PutOver(m_layer + cut[3], m_depth + cut[3], p.ca[j] - areaTop, p.cb[j] - areaTop, stride,
                        m_depthStride, number, beadOrder);
        } else {
            if (p.rowShown[j])
                for (int x = cut[1]; x < cut[2]; ++x)
                    p.rowCells[j][x] = number;
            if (cut[3] >= 0)
                for (int yy = p.ca[j]; yy < p.cb[j]; ++yy)
                    m_layer[static_cast<size_t>(yy - areaTop) * stride + static_cast<size_t>(cut[3])] = number;
        }
    }

    // Whether each of the beads is marked by sub-cell 0 alone and has a mark colour of the grid's `codes`.
    static bool AreMarkedPlainly(const uint8_t* bytes, const uint8_t* colors, int count, uint8_t codes) {
        uint8_t unlike = 0;
        for (int i = 0; i < count; ++i)
            unlike |= static_cast<uint8_t>(bytes[i] != CColorGroups::kSubCellZeroAlone) |
                      static_cast<uint8_t>(static_cast<uint8_t>(colors[i] - 1) >= codes);
        return unlike == 0;
    }
    // For each column class of a row class's columns, over the area's width (cells from its left): for each cell
    // a row of their marks' level lines lays, the last column that lays it, and the same for the cells of their
    // upright lines; the covers (CoverOf) are made from them. Usable where every column is rounded plainly and the
    // columns read are one after another.
    void MakeCovers(size_t rowClass, const std::vector<std::array<int, 7>>& columns, int width, int columnClasses) {
        m_covers[rowClass].clear();
        bool usable = !columns.empty() && width > 0;
        for (size_t i = 0; usable && i < columns.size(); ++i)
            usable = columns[i][4] == 0 && columns[i][0] == columns[0][0] + static_cast<int>(i) &&
                     columns[i][6] < columnClasses;
        m_coversUsable[rowClass] = usable;
        if (!usable)
            return;
        std::vector<int32_t>& last = m_lastLaid[rowClass];
        m_coverWidth[rowClass] = width;
        last.assign(static_cast<size_t>(width) * 2 * static_cast<size_t>(columnClasses), -1);
        for (const std::array<int, 7>& cut : columns) {
            int32_t* const onRow = last.data() + static_cast<size_t>(cut[6]) * 2 * static_cast<size_t>(width);
            for (int x = cut[1]; x < cut[2]; ++x)
                onRow[x] = cut[0];
            if (cut[3] >= 0)
                onRow[width + cut[3]] = cut[0];
        }
    }
    // The cover of a cell row where each column class lays what `key` tells (two bits a class: 1 the upright lines,
    // 2 the level line): for each cell laid, the last column that lays it, as (cell, column). Made once a paint.
    const std::vector<std::pair<int32_t, int32_t>>& CoverOf(size_t rowClass, unsigned key) {
        std::vector<std::pair<unsigned, std::vector<std::pair<int32_t, int32_t>>>>& covers = m_covers[rowClass];
        for (const auto& [known, cover] : covers)
            if (known == key)
                return cover;
        covers.emplace_back(key, std::vector<std::pair<int32_t, int32_t>>());
        std::vector<std::pair<int32_t, int32_t>>& cover = covers.back().second;
        const int width = m_coverWidth[rowClass];
        const int32_t* const last = m_lastLaid[rowClass].data();
        for (int x = 0; x < width; ++x) {
            int32_t column = -1;
            for (unsigned j = 0, bits = key; bits != 0; ++j, bits >>= 2) {
                const int32_t* const onRow = last + static_cast<size_t>(j) * 2 * static_cast<size_t>(width);
                if ((bits & 1) != 0)
                    column = std::max(column, onRow[width + x]);
                if ((bits & 2) != 0)
                    column = std::max(column, onRow[x]);
            }
            if (column >= 0)
                cover.emplace_back(x, column);
        }
        return cover;
    }

    Cell CellOf(uint8_t number) const { return CellOf(number, m_pixels); }
    static Cell CellOf(uint8_t number, const uint32_t* pixels) {
        if constexpr (sizeof(Cell) == 1)
            return number;
        else
            return pixels[number];
    }
    void Row(int y, int x0, int x1, Cell number) {
        if (m_depthOn && y >= m_area.top && y < m_area.bottom)
            LineOver(static_cast<size_t>(y - m_area.top), m_area.left, m_area.right, x0, x1, 1, number);
        else if (!m_depthOn)
            LayRow(m_layer, m_stride, m_area.left, m_area.top, m_area.right, m_area.bottom, y, x0, x1, number);
    }
    void Column(int x, int y0, int y1, Cell number) {
        if (m_depthOn && x >= m_area.left && x < m_area.right)
            LineOver(static_cast<size_t>(x - m_area.left), m_area.top, m_area.bottom, y0, y1, 0, number);
        else if (!m_depthOn)
            LayColumn(m_layer, m_stride, m_area.left, m_area.top, m_area.right, m_area.bottom, x, y0, y1, number);
    }
    // A row's (across 1) or a column's (across 0) cells from `from` towards `to`, the end left out, cut to
    // [low, high), laid over the depth; `at` is the row or column within the area.
    void LineOver(size_t at, int low, int high, int from, int to, int across, Cell number) {
        const int a = std::max<int>(from < to ? from : to + 1, low);
        const int b = std::min<int>(from < to ? to : from + 1, high);
        const size_t cellStep = across != 0 ? 1 : m_stride, depthStep = across != 0 ? 1 : m_depthStride;
        PutOver(m_layer + at * (across != 0 ? m_stride : 1), m_depth + at * (across != 0 ? m_depthStride : 1), a - low,
                b - low, cellStep, depthStep, number, m_order);
    }
    // Cells [a, b) of a row or column where no mark of a later group lies yet.
    static void PutOver(Cell* line, uint32_t* depth, int a, int b, size_t step, size_t depthStep, Cell number,
                        uint32_t order) {
        for (int i = a; i < b; ++i) {
            uint32_t& laid = depth[static_cast<size_t>(i) * depthStep];
            if (order >= laid)
                line[static_cast<size_t>(i) * step] = number, laid = order;
        }
    }
    static void LayRow(Cell* layer, size_t stride, int areaLeft, int areaTop, int areaRight, int areaBottom, int y,
                       int x0, int x1, Cell number) {
        if (y < areaTop || y >= areaBottom)
            return;
        const int a = std::max<int>(x0 < x1 ? x0 : x1 + 1, areaLeft);
        const int b = std::min<int>(x0 < x1 ? x1 : x0 + 1, areaRight);
        Put(layer + static_cast<size_t>(y - areaTop) * stride, a - areaLeft, b - areaLeft, 1, number);
    }
    static void LayColumn(Cell* layer, size_t stride, int areaLeft, int areaTop, int areaRight, int areaBottom, int x,
                          int y0, int y1, Cell number) {
        if (x < areaLeft || x >= areaRight)
            return;
        const int a = std::max<int>(y0 < y1 ? y0 : y1 + 1, areaTop);
        const int b = std::min<int>(y0 < y1 ? y1 : y0 + 1, areaBottom);
        Put(layer + static_cast<size_t>(x - areaLeft), a - areaTop, b - areaTop, stride, number);
    }
    // Cells [a, b) of a row or column.
    static void Put(Cell* line, int a, int b, size_t step, Cell number) {
        for (int i = a; i < b; ++i)
            line[static_cast<size_t>(i) * step] = number;
    }

    Cell* m_layer;
    CRect m_area;
    size_t m_stride;
    // With the groups met in one walk: the order of the group whose mark each cell shows, over the area, and
    // the order of the bead's group.
    uint32_t* m_depth = nullptr;
    size_t m_depthStride = 0;
    // LayGridCells' columns, and what they were worked out for.
    std::array<std::vector<std::array<int, 7>>, CBeadGridShape::kMostClasses> m_columns; // by row class
    std::array<std::array<double, 12>, CBeadGridShape::kMostClasses> m_columnsKey{};
    std::array<const double*, CBeadGridShape::kMostClasses> m_columnsXs{};
    std::array<bool, CBeadGridShape::kMostClasses> m_smallColumns{}; // every column's row of cells two or fewer
    // By row class, the covers of its columns (MakeCovers, CoverOf): by column class, the last column laying each
    // cell of a level line, then of the upright lines; the covers made, by their keys.
    std::array<bool, CBeadGridShape::kMostClasses> m_coversUsable{};
    std::array<int, CBeadGridShape::kMostClasses> m_coverWidth{};
    std::array<std::vector<int32_t>, CBeadGridShape::kMostClasses> m_lastLaid;
    std::array<std::vector<std::pair<unsigned, std::vector<std::pair<int32_t, int32_t>>>>, CBeadGridShape::kMostClasses>
        m_covers;
    uint32_t m_order = 0;
    // The area's state with a depth: whether lines now lay over it, the order last laid plainly, whether beads
    // were laid plainly, the depth laid, the area to be laid again; kCheck's answer.
    bool m_depthOn = false;
    uint32_t m_lastOrder = 0;
    bool m_laidPlainly = false, m_depthLaid = false, m_redo = false, m_inOrder = true;
    std::vector<COLORREF>& m_colors;
    std::vector<std::vector<uint8_t>> m_numbers; // by part and palette index, 0 not yet known
    bool m_fixedColors;
    const uint32_t* m_pixels;
    Cell* m_base;
    CRect m_baseArea;
};
static_assert(CMarkGrid::kAskBead == CFreeBeadMarks::kAskBead);
using CMarkLayerPen = CMarkPen<uint8_t>;
using CMarkPixelPen = CMarkPen<uint32_t>;

// Numbers every mark colour the design's palettes give, so that pens laying at once never number a new one;
// false when there are more than a layer can number.
bool NumberMarkColors(const CPattern& design, std::vector<COLORREF>& colors);
// Zeroes the layer's pixels of the area (a part of the layer's).
void ClearMarkLayer(uint8_t* layer, const CRect& layerArea, const CRect& area);
// The band of a centre given as a fraction of the design's height; outside the design the edge's.
int MarkBandOf(double fraction, int count);

} // namespace view_marks
