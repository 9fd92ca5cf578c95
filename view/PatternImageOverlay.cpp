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

namespace {

const CBeadCell* FindBead(const CPattern& design, int part, int bead) {
    if (part < 0 || part >= design.GetPartCount())
        return nullptr;
    const CDesignPart& p = design.GetPart(part);
    if (bead < 0 || bead >= p.GetBeadCount())
        return nullptr;
    return &p.GetBead(bead);
}

void DrawLine(CDC* dc, int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

} // namespace

void PutMarkLayerPlain(const uint8_t* cells, size_t cellStride, uint32_t* target, size_t pixelStride, int width,
                       int height, const uint32_t* pixels, int) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* const row = cells + static_cast<size_t>(y) * cellStride;
        uint32_t* const line = target + static_cast<size_t>(y) * pixelStride;
        for (int x = 0; x < width; ++x)
            if (row[x] != 0)
                line[x] = pixels[row[x]];
    }
}

void PutMarkLayer(const uint8_t* cells, size_t cellStride, uint32_t* target, size_t pixelStride, int width,
                  int height, const uint32_t* pixels, int most) {
#if defined(__x86_64__) || defined(__i386__)
    if (CpuHasAvx2()) {
        PutMarkLayerAvx2(cells, cellStride, target, pixelStride, width, height, pixels, most);
        return;
    }
#endif
    PutMarkLayerPlain(cells, cellStride, target, pixelStride, width, height, pixels, most);
}

CRect GetBeadWindowRect(const CPattern& design, const CRect& drawRect, int part, int bead) {
    const CBeadCell* cell = FindBead(design, part, bead);
    return cell != nullptr ? design.GetBeadRect(*cell, drawRect, part) : CRect();
}

namespace {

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
        constexpr bool kDepth = kMode == kLayOver;
        constexpr int kClassCount = kClasses ? CBeadGridShape::kMostClasses : 1;
        const int areaLeft = m_area.left, areaTop = m_area.top, areaRight = m_area.right, areaBottom = m_area.bottom;
        const size_t stride = m_stride;
        // The cell of each mark colour the grid knows, numbered as Lay numbers it; a colour the pen cannot number
        // leaves its beads to `other`.
        std::array<Cell, 256> codeCells{};
        std::array<bool, 256> codeLaid{};
        NumberCodes(grid.markColors, grid.markColorCount, m_colors, m_fixedColors, m_pixels, codeCells, codeLaid);
        const bool allCodesLaid =
            grid.markColorCount + 1 < CMarkGrid::kAskBead &&
            std::all_of(codeLaid.begin() + 1, codeLaid.begin() + 1 + static_cast<ptrdiff_t>(grid.markColorCount),
                        [](bool laid) { return laid; });
        (void)part;
        // The columns whose marks can reach the area, in their order: the column's index, its marks' row cells
        // [a, b) (none where the ends meet), the column of their upright lines (-1 outside the area), whether the
        // bead must be asked (a centre too far out to be rounded plainly), the end of its run (below) and its
        // class; cells from the area's. For each row class, the same for every few rows laid of one area: worked
        // out once.
        const std::array<double, 12> columnsKey{static_cast<double>(part),
                                                k.left,
                                                k.right,
                                                k.originX,
                                                k.width,
                                                k.reachX,
                                                k.shownLeft,
                                                k.shownRight,
                                                k.halfWidth,
                                                static_cast<double>(areaLeft),
                                                static_cast<double>(areaRight),
                                                k.culled ? 1.0 : 0.0};
        // Kept from the last laying where they were worked out for the same: their runs, whether they are small
        // and their covers too.
        std::array<bool, kClassCount> columnsKnown{};
        const auto columnsFor = [&](int rowClass) -> const std::vector<std::array<int, 7>>& {
            const size_t rc = static_cast<size_t>(rowClass);
            std::vector<std::array<int, 7>>& columns = m_columns[rc];
            if (columnsKnown[rc])
                return columns;
            columnsKnown[rc] = true;
            const double* xs = grid.xs + static_cast<ptrdiff_t>(rowClass) * grid.columns;
            if (columnsKey == m_columnsKey[rc] && xs == m_columnsXs[rc])
                return columns;
            columns.clear();
            m_columnsKey[rc] = columnsKey, m_columnsXs[rc] = xs;
            for (int c = 0; c < grid.columns; ++c) {
                const int columnClass = kClasses && grid.columnClasses != nullptr ? grid.columnClasses[c] : 0;
                double cx = 0;
                if (!Reaches(xs[c], k.left, k.right, k.originX, k.width, k.reachX, k.shownLeft, k.shownRight, k.culled,
                             cx))
                    continue;
                if (!(std::fabs(cx) < kMarkPlainRange)) {
                    columns.push_back({c, 0, 0, -1, 1, 0, columnClass});
                    continue;
                }
                int mx = 0, a = 0, b = 0;
                Cut(cx, k.halfWidth, grid.divisions, areaLeft, areaRight, mx, a, b);
                columns.push_back({c, a - areaLeft, b - areaLeft, mx >= areaLeft && mx < areaRight ? mx - areaLeft : -1,
                                   0, 0, columnClass});
            }
            // The end of the run of columns each begins whose marks lie on the same cells (beads of less than a
            // pixel), each column a run of its own where it lies on cells of its own.
            for (size_t i = columns.size(); i-- > 0;) {
                const std::array<int, 7>& cut = columns[i];
                const bool same = i + 1 < columns.size() && cut[4] == 0 && columns[i + 1][4] == 0 &&
                                  cut[6] == columns[i + 1][6] &&
                                  std::equal(cut.begin() + 1, cut.begin() + 4, columns[i + 1].begin() + 1);
                columns[i][5] = same ? columns[i + 1][5] : static_cast<int>(i + 1);
            }
            m_smallColumns[rc] = std::all_of(columns.begin(), columns.end(),
                                             [](const std::array<int, 7>& cut) { return cut[2] - cut[1] <= 2; });
            MakeCovers(rc, columns, areaRight - areaLeft, kClasses ? grid.columnClassCount : 1);
            return columns;
        };
        const int columnClassCount = kClasses && grid.columnClasses != nullptr ? grid.columnClassCount : 1;
        Cell spare = 0;
        uint32_t spareDepth = 0;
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
            // The row's heights, one a column class, and whether each can reach the area.
            std::array<double, kClassCount> cy{};
            std::array<bool, kClassCount> reached{};
            bool reaches = false;
            for (int j = 0; j < columnClassCount; ++j) {
                reached[static_cast<size_t>(j)] =
                    Reaches(grid.ys[static_cast<ptrdiff_t>(j) * grid.rows + row], k.top, k.bottom, k.originY, k.height,
                            k.reachY, k.shownTop, k.shownBottom, k.culled, cy[static_cast<size_t>(j)]);
                reaches = reaches || reached[static_cast<size_t>(j)];
            }
            if (!reaches)
                continue;
            const int rowClass = kClasses && grid.rowClasses != nullptr ? grid.rowClasses[row] : 0;
            const std::vector<std::array<int, 7>>& columns = columnsFor(rowClass);
            if (columns.empty())
                continue;
            const bool smallColumns = m_smallColumns[static_cast<size_t>(rowClass)];
            size_t firstColumn = 0, endColumn = columns.size();
            if (pieces != nullptr) {
                const auto columnAt = [&](int c) {
                    return static_cast<size_t>(
                        std::lower_bound(columns.begin(), columns.end(), c,
                                         [](const std::array<int, 7>& cut, int column) { return cut[0] < column; }) -
                        columns.begin());
                };
                firstColumn = columnAt(pieces[job].from), endColumn = columnAt(pieces[job].to);
                if (firstColumn >= endColumn)
                    continue;
            }
            if constexpr (kMode == kCheck) {
                // The marked beads of the row from its first column read to its last, in the groups' order.
                const int stop = static_cast<int>(std::min<int64_t>(columns.back()[0] + 1, count - base));
                uint32_t last = m_lastOrder;
                bool inOrder = true;
                for (int b = static_cast<int>(base) + columns.front()[0]; b < static_cast<int>(base) + stop; ++b) {
                    const uint32_t order = bytes[b] != 0 ? orders[b] : last;
                    inOrder &= order >= last;
                    last = order;
                }
                if (!inOrder) {
                    m_inOrder = false;
                    return true;
                }
                m_lastOrder = last;
                continue;
            }
            // For each column class: the marks' level line and the cells of their upright lines, as below.
            std::array<bool, kClassCount> askRow{}, rowShown{};
            std::array<int, kClassCount> my{}, ca{}, cb{};
            std::array<Cell*, kClassCount> rowCells{}, firstCells{};
            std::array<uint32_t*, kClassCount> rowDepth{}, firstDepth{};
            for (size_t j = 0; j < static_cast<size_t>(columnClassCount); ++j) {
                askRow[j] = !(std::fabs(cy[j]) < kMarkPlainRange);
                if (!askRow[j])
                    Cut(cy[j], k.halfHeight, grid.divisions, areaTop, areaBottom, my[j], ca[j], cb[j]);
                // The row of the marks' level lines where it lies in the area.
                rowShown[j] = my[j] >= areaTop && my[j] < areaBottom;
                rowCells[j] = m_layer + static_cast<ptrdiff_t>(rowShown[j] ? my[j] - areaTop : 0) *
                                            static_cast<ptrdiff_t>(stride);
                rowDepth[j] = kDepth ? m_depth + static_cast<ptrdiff_t>(rowShown[j] ? my[j] - areaTop : 0) *
                                                     static_cast<ptrdiff_t>(m_depthStride)
                                     : nullptr;
                // The first row of the marks' upright lines (their cells are never laid outside the area).
                firstCells[j] = m_layer + static_cast<ptrdiff_t>(ca[j] - areaTop) * static_cast<ptrdiff_t>(stride);
                firstDepth[j] =
                    kDepth ? m_depth + static_cast<ptrdiff_t>(ca[j] - areaTop) * static_cast<ptrdiff_t>(m_depthStride)
                           : nullptr;
            }
            if constexpr (kMode == kLay) {
                // A row whose every bead read is marked plainly (sub-cell 0 alone, a mark colour known) shows in
                // each cell the mark of the last of its beads that lays it: laid cell by cell from the covers,
                // without a look at each bead's sizes. A row's columns may lie at a few heights (a class each):
                // each cell row is laid from the cover of what each class lays there, its level line, its
                // upright lines, both or nothing.
                const size_t rc = static_cast<size_t>(rowClass);
                const int firstRead = columns.front()[0], endRead = columns.back()[0] + 1;
                bool plainRow = m_coversUsable[rc] && allCodesLaid && tailBits == nullptr && passes == nullptr &&
                                firstColumn == 0 && endColumn == columns.size() && base + endRead <= count;
                int lowest = areaBottom, highest = areaTop - 1;
                for (size_t j = 0; plainRow && j < static_cast<size_t>(columnClassCount); ++j) {
                    if (!reached[j])
                        continue;
                    plainRow = !askRow[j];
                    if (ca[j] < cb[j])
                        lowest = std::min(lowest, ca[j]), highest = std::max(highest, cb[j] - 1);
                    if (rowShown[j])
                        lowest = std::min(lowest, my[j]), highest = std::max(highest, my[j]);
                }
                const uint8_t* const rowCodes = grid.colors + base;
                if (plainRow && AreMarkedPlainly(bytes + base + firstRead, rowCodes + firstRead, endRead - firstRead,
                                                 static_cast<uint8_t>(grid.markColorCount))) {
                    for (int yy = lowest; yy <= highest; ++yy) {
                        // Two bits a class: 1 its upright lines lie on the cell row, 2 its level line.
                        unsigned key = 0;
                        for (size_t j = 0; j < static_cast<size_t>(columnClassCount); ++j)
                            if (reached[j])
                                key |= (static_cast<unsigned>(yy >= ca[j] && yy < cb[j]) |
                                        static_cast<unsigned>(rowShown[j] && yy == my[j]) << 1)
                                       << (2 * j);
                        if (key == 0)
                            continue;
                        Cell* const line =
                            m_layer + static_cast<ptrdiff_t>(yy - areaTop) * static_cast<ptrdiff_t>(stride);
                        for (const auto& [x, c] : CoverOf(rc, key))
                            line[x] = codeCells[rowCodes[c]];
                    }
                    continue;
                }
            }
            const int end = static_cast<int>(std::min<int64_t>(grid.columns, count - base));
            // Whether the bead is passed over (it lays nothing here), and whether it is laid by `other`.
            const auto passedOver = [&](int b) {
                const uint8_t byte = bytes[b];
                return byte == 0 || (tailBits != nullptr && (tailBits[b >> 6] >> (b & 63) & 1) != 0) ||
                       (passes != nullptr && passes[b] != pass) ||
                       (grid.colors[b] == 0 && byte == CColorGroups::kSubCellZeroAlone);
            };
            const auto asked = [&](int b, const std::array<int, 7>& cut) {
                const uint8_t code = grid.colors[b];
                return bytes[b] != CColorGroups::kSubCellZeroAlone || code == CMarkGrid::kAskBead || !codeLaid[code] ||
                       askRow[kClasses ? static_cast<size_t>(cut[6]) : 0] || cut[4] != 0;
            };
            for (size_t i = firstColumn, next = firstColumn; i < endColumn; i = next) {
                next = i + 1;
                // A run lies in one column class: where its height cannot reach the area, none of it is laid.
                if (kClasses && !reached[static_cast<size_t>(columns[i][6])]) {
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
                const std::array<int, 7>& cut = columns[at];
                const int c = cut[0];
                if (c >= end)
                    break;
                const int b = static_cast<int>(base) + c;
                if (passedOver(b))
                    continue;
                uint32_t beadOrder = 0;
                if constexpr (kMode != kLay)
                    beadOrder = orders[b];
                const uint8_t code = grid.colors[b];
                if (asked(b, cut)) {
                    m_order = beadOrder;
                    if (!other(b))
                        return false;
                    continue;
                }
                const size_t j = kClasses ? static_cast<size_t>(cut[6]) : 0;
                const Cell number = codeCells[code];
                if (smallColumns && cb[j] - ca[j] <= 2) {
                    // A mark of a few cells each way (as on beads of a few pixels) laid without a branch on its
                    // sizes, which change from bead to bead as the edges round: what a line has not goes spare.
                    const auto put = [&](bool laid, Cell* at, uint32_t* depthAt) {
                        Cell* const cell = laid ? at : &spare;
                        if constexpr (kDepth) {
                            uint32_t* const depth = laid ? depthAt : &spareDepth;
                            const bool over = beadOrder >= *depth;
                            *cell = over ? number : *cell;
                            *depth = over ? beadOrder : *depth;
                        } else {
                            (void)depthAt;
                            *cell = number;
                        }
                    };
                    const int a = cut[1], upright = cut[3];
                    put(rowShown[j] && a < cut[2], rowCells[j] + a, rowDepth[j] + a);
                    put(rowShown[j] && a + 1 < cut[2], rowCells[j] + a + 1, rowDepth[j] + a + 1);
                    put(upright >= 0 && ca[j] < cb[j], firstCells[j] + upright, firstDepth[j] + upright);
                    put(upright >= 0 && ca[j] + 1 < cb[j], firstCells[j] + stride + upright,
                        firstDepth[j] + m_depthStride + upright);
                    continue;
                }
                if constexpr (kDepth) {
                    if (rowShown[j])
                        PutOver(rowCells[j], rowDepth[j], cut[1], cut[2], 1, 1, number, beadOrder);
                    if (cut[3] >= 0)
                        PutOver(m_layer + cut[3], m_depth + cut[3], ca[j] - areaTop, cb[j] - areaTop, stride,
                                m_depthStride, number, beadOrder);
                } else {
                    if (rowShown[j])
                        for (int x = cut[1]; x < cut[2]; ++x)
                            rowCells[j][x] = number;
                    if (cut[3] >= 0)
                        for (int yy = ca[j]; yy < cb[j]; ++yy)
                            m_layer[static_cast<size_t>(yy - areaTop) * stride + static_cast<size_t>(cut[3])] = number;
                }
            }
        }
        return true;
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

} // namespace

void PaintMark(CDC* dc, const CPattern& design, const CRect& drawRect, int part, int bead, int subCell, int style) {
    const CBeadCell* cell = FindBead(design, part, bead);
    if (cell == nullptr || style != 0)
        return;
    std::vector<CColorLine> lines(2);
    CMarkLines marks(design, drawRect, lines);
    marks.Add(part, *cell, subCell, marks.CentreX(*cell), marks.CentreY(*cell));
    dc->DrawColorLines(lines.data(), marks.Count());
}

void PaintMarks(CDC* dc, const CPattern& design, const CRect& drawRect, const CColorGroups& groups, int style) {
    CMarkOverlay overlay;
    overlay.Paint(dc, design, drawRect, groups, style);
}

CMarkOverlay::CMarkOverlay() = default;
CMarkOverlay::~CMarkOverlay() = default;

bool CMarkOverlay::IsLayerForBeads(const CPattern& design, const CColorGroups& groups) const {
    if (!m_layerValid || m_design != &design || m_groups != &groups || m_lookRevision != design.GetLookRevision() ||
        m_beadCounts.size() != static_cast<size_t>(design.GetPartCount()) ||
        m_beadSizes.size() != m_beadCounts.size() * 2 + 2)
        return false;
    for (size_t p = 0; p < m_beadCounts.size(); ++p) {
        const CDesignPart& part = design.GetPart(static_cast<int>(p));
        if (m_beadCounts[p] != part.GetBeadCount() || !(m_beadSizes[2 * p] == part.m_beadWidth) ||
            !(m_beadSizes[2 * p + 1] == part.m_beadHeight))
            return false;
    }
    return m_beadSizes[m_beadSizes.size() - 2] == design.m_physicalWidth &&
           m_beadSizes.back() == design.m_physicalHeight;
}

void CMarkOverlay::KeepLayerFor(const CPattern& design, const CColorGroups& groups) {
    m_design = &design;
    m_groups = &groups;
    m_groupsStamp = groups.GetStamp();
    m_lookRevision = design.GetLookRevision();
    m_beadCounts.clear();
    m_beadSizes.clear();
    for (int p = 0; p < design.GetPartCount(); ++p) {
        const CDesignPart& part = design.GetPart(p);
        m_beadCounts.push_back(part.GetBeadCount());
        m_beadSizes.push_back(part.m_beadWidth), m_beadSizes.push_back(part.m_beadHeight);
    }
    m_beadSizes.push_back(design.m_physicalWidth), m_beadSizes.push_back(design.m_physicalHeight);
    m_layerValid = true;
    m_recoloured.clear();
}

namespace {

// Numbers every mark colour the design's palettes give, so that pens laying at once never number a new one;
// false when there are more than a layer can number.
bool NumberMarkColors(const CPattern& design, std::vector<COLORREF>& colors) {
    for (int p = 0; p < design.GetPartCount(); ++p) {
        const CColorSet& palette = design.GetPart(p).m_palette;
        for (int i = 0; i < palette.GetColorCount(); ++i) {
            const COLORREF mark = GetBlackOrWhiteRgb(palette.GetColor(i)->m_color);
            if (std::find(colors.begin(), colors.end(), mark) != colors.end())
                continue;
            if (colors.size() == 255)
                return false;
            colors.push_back(mark);
        }
    }
    return true;
}

// Zeroes the layer's pixels of the area (a part of the layer's).
void ClearMarkLayer(uint8_t* layer, const CRect& layerArea, const CRect& area) {
    const size_t stride = static_cast<size_t>(layerArea.Width());
    for (int y = area.top; y < area.bottom; ++y)
        std::fill_n(layer + static_cast<size_t>(y - layerArea.top) * stride +
                        static_cast<size_t>(area.left - layerArea.left),
                    static_cast<size_t>(area.Width()), uint8_t{0});
}

// The band of a centre given as a fraction of the design's height; outside the design the edge's.
int MarkBandOf(double fraction, int count) {
    if (!(fraction > 0))
        return 0;
    if (fraction >= 1)
        return count - 1;
    return std::min(count - 1, static_cast<int>(fraction * count));
}

} // namespace

bool CMarkOverlay::MakeGridCodes(const CColorSet& palette, std::vector<COLORREF>& markColors,
                                 std::vector<uint8_t>& codes) {
    markColors.clear();
    codes.assign(static_cast<size_t>(std::max(0, palette.GetColorCount())), 0);
    for (int i = 0; i < palette.GetColorCount(); ++i) {
        const CPaletteColor* color = palette.GetColor(i);
        if (color == nullptr)
            continue;
        const COLORREF mark = GetBlackOrWhiteRgb(color->m_color);
        auto known = std::find(markColors.begin(), markColors.end(), mark);
        if (known == markColors.end()) {
            if (markColors.size() + 1 >= CMarkGrid::kAskBead)
                return false;
            markColors.push_back(mark);
            known = markColors.end() - 1;
        }
        codes[static_cast<size_t>(i)] = static_cast<uint8_t>(known - markColors.begin() + 1);
    }
    return true;
}

void CMarkOverlay::MakeGrid(const CDesignPart& part, BeadGrid& grid) {
    grid.usable = false;
    // The code of each palette colour, found once (and kept for every part, so that a changed palette shows).
    const CColorSet& palette = part.m_palette;
    if (!MakeGridCodes(palette, grid.markColors, grid.codes))
        return;
    const int count = part.GetBeadCount();
    if (count == 0)
        return;
    const CBeadCell* cells = part.m_beads.data();
    grid.divisions = cells[0].GetDrawDivisions();
    grid.colors.resize(static_cast<size_t>(count));
    grid.several.clear();
    grid.usable = FindBeadGridShape(cells, count, grid, [&](int b, const CBeadCell& cell) {
        if (cell.GetDrawDivisions() != grid.divisions)
            return false;
        grid.colors[static_cast<size_t>(b)] = CFreeBeadMarks::CodeOf(cell, grid.codes, palette);
        // A bead may be read again (the search starts over with another row length).
        if (cell.m_subCells.size() > 1 && (grid.several.empty() || grid.several.back() < b))
            grid.several.push_back(b);
        return true;
    });
}

void CMarkOverlay::ReadGridColors(const CDesignPart& part, int partIndex, BeadGrid& grid,
                                  const std::vector<uint8_t>& codes, size_t most, ColorRead& read) {
    const CBeadCell* const cells = part.m_beads.data();
    const CColorSet& palette = part.m_palette;
    const size_t columns = static_cast<size_t>(grid.columns), rows = static_cast<size_t>(grid.rows);
    const uint8_t* const columnClasses = grid.columnClasses.data();
    const int divisions = grid.divisions;
    read.Begin(grid.several, static_cast<int32_t>(static_cast<size_t>(read.from) * columns));
    if (read.from >= read.to)
        return;
    // The beads two blocks on are fetched while these are read: the stream alone leaves the memory idle.
    constexpr size_t kAhead = 2 * CFreeBeadMarks::kBlock;
    const CBeadCell* const last = cells + static_cast<size_t>(read.to) * columns - 1;
    for (size_t row = static_cast<size_t>(read.from); row < static_cast<size_t>(read.to); ++row) {
        const CBeadCell* const line = cells + row * columns;
        const CBeadCell* const ahead = std::min(line + kAhead, last);
        const double* const xs = grid.xs.data() + static_cast<size_t>(grid.rowClasses[row]) * columns;
        std::array<double, CBeadGridShape::kMostClasses> heights{};
        for (size_t j = 0; j < static_cast<size_t>(grid.columnClassCount); ++j)
            heights[j] = grid.ys[j * rows + row];
        uint8_t* const colors = grid.colors.data() + row * columns;
        const auto readRow = [&](auto oneHeight) {
            const auto heightOf = [&](size_t c) {
                return decltype(oneHeight)::value ? heights[0] : heights[columnClasses[c]];
            };
            std::array<double, CFreeBeadMarks::kBlock> blockHeights;
            for (size_t first = 0; first < columns; first += CFreeBeadMarks::kBlock) {
                const size_t end = std::min(columns, first + CFreeBeadMarks::kBlock);
                const char* const fetched = reinterpret_cast<const char*>(std::min(ahead + first, last));
                const char* const fetchedEnd = reinterpret_cast<const char*>(std::min(ahead + end, last + 1));
                for (const char* at = fetched; at < fetchedEnd; at += 64)
                    __builtin_prefetch(at);
                if constexpr (!decltype(oneHeight)::value)
                    for (size_t c = first; c < end; ++c)
                        blockHeights[c - first] = heightOf(c);
                // A block of the row in one sweep: any bead elsewhere, any byte of another colour or bead of
                // several sub-cells; the beads are looked at one by one only where something is. Centres of
                // other bits (as -0 for 0) are compared as numbers, bead by bead.
                const CKeptBeadsSweep sweep = divisions != 1
                                                  ? CKeptBeadsSweep{true, true}
                                                  : SweepKeptBeads(line + first, end - first, xs + first,
                                                                   decltype(oneHeight)::value ? nullptr
                                                                                              : blockHeights.data(),
                                                                   heights[0], colors + first, codes);
                if (sweep.moved)
                    for (size_t c = first; c < end; ++c) {
                        const CBeadCell& cell = line[c];
                        if (!(cell.m_x == xs[c]) || !(cell.m_y == heightOf(c)) ||
                            cell.GetDrawDivisions() != divisions)
                            return true;
                    }
                if (!sweep.other && !read.WasSeveralBefore(row * columns + end))
                    continue;
                // A bead of several sub-cells, now or when last read, may show other marks whatever its byte.
                for (size_t c = first; c < end; ++c)
                    read.Read(partIndex, static_cast<int32_t>(row * columns + c),
                              CFreeBeadMarks::CodeOf(line[c], codes, palette), colors[c],
                              line[c].m_subCells.size() > 1, most);
            }
            return false;
        };
        read.moved = grid.columnClassCount == 1 ? readRow(std::true_type()) : readRow(std::false_type());
        if (read.moved)
            return;
    }
}

void CMarkOverlay::ReadColorsAgain(const CPattern& design) {
    if (!m_colorsUnread)
        return;
    m_colorsUnread = false;
    const auto forgetAll = [&] { m_layerValid = false, m_bandsDesign = nullptr, m_recoloured.clear(); };
    // The bands of this design as drawn now, every part's beads in a grid or kept as beads in no grid; else
    // everything is made anew.
    const size_t parts = static_cast<size_t>(design.GetPartCount());
    bool kept = m_bandsDesign == &design && m_bandsLookRevision == design.GetLookRevision() &&
                m_bandsBeadCounts.size() == parts && m_grids.size() >= parts;
    for (size_t p = 0; kept && p < parts; ++p) {
        const BeadGrid& grid = m_grids[p];
        const CFreeBeadMarks::Part* free = m_freeBeads.Find(static_cast<int>(p));
        kept = m_bandsBeadCounts[p] == design.GetPart(static_cast<int>(p)).GetBeadCount() &&
               (grid.usable ? static_cast<int64_t>(grid.rows) * grid.columns == m_bandsBeadCounts[p]
                            : free != nullptr && free->codes.size() == static_cast<size_t>(m_bandsBeadCounts[p]));
    }
    if (!kept) {
        forgetAll();
        return;
    }
    // The kept layer is laid again where a few beads changed, else all of it.
    bool relay = m_layerValid;
    size_t changedCount = 0;
    const int threads = m_stripThreads > 0 ? m_stripThreads : CMarkStripWorkers::GetMachineThreads();
    for (size_t p = 0; p < parts; ++p) {
        const CDesignPart& part = design.GetPart(static_cast<int>(p));
        BeadGrid& grid = m_grids[p];
        if (!MakeGridCodes(part.m_palette, m_paletteMarks, m_paletteCodes)) {
            forgetAll();
            return;
        }
        // Other mark colours give the bytes other meanings.
        relay = relay && m_paletteMarks == grid.markColors;
        const size_t most = relay ? kMostRelaidBeads + 1 : 0;
        // Many beads are read in strips (of a grid's rows, of the blocks of beads in no grid) on the strip threads,
        // where there are cores for them.
        constexpr int kBeadsForStrips = 1 << 16;
        const CFreeBeadMarks::Part* free = grid.usable ? nullptr : m_freeBeads.Find(static_cast<int>(p));
        const int lines = free != nullptr ? CFreeBeadMarks::BlockCount(*free) : grid.rows;
        // Four strips a thread: a thread that wakes late takes one of the last, small shares.
        constexpr int kStripsAThread = 4;
        const int partThreads = m_stripThreads > 0 || part.GetBeadCount() >= kBeadsForStrips ? threads : 1;
        const int strips = std::clamp(partThreads > 1 ? partThreads * kStripsAThread : 1, 1, std::max(lines, 1));
        m_colorReads.resize(static_cast<size_t>(strips));
        for (int i = 0; i < strips; ++i) {
            m_colorReads[static_cast<size_t>(i)].from = static_cast<int>(static_cast<int64_t>(lines) * i / strips);
            m_colorReads[static_cast<size_t>(i)].to = static_cast<int>(static_cast<int64_t>(lines) * (i + 1) / strips);
        }
        const auto readStrip = [&](int i, int) {
            ColorRead& read = m_colorReads[static_cast<size_t>(i)];
            try {
                if (free != nullptr)
                    m_freeBeads.ReadAgain(static_cast<int>(p), part, m_paletteCodes, grid.several, most, read);
                else
                    ReadGridColors(part, static_cast<int>(p), grid, m_paletteCodes, most, read);
            } catch (...) {
                read.moved = true; // everything is made anew
            }
        };
        if (strips > 1)
            CMarkStripWorkers::Get().Run(strips, partThreads, readStrip);
        else
            readStrip(0, 0);
        grid.several.clear();
        for (const ColorRead& read : m_colorReads) {
            if (read.moved) {
                forgetAll();
                return;
            }
            for (const auto& bead : read.changed)
                if (m_recoloured.size() < most)
                    m_recoloured.push_back(bead);
            changedCount += read.changedCount;
            grid.several.insert(grid.several.end(), read.several.begin(), read.several.end());
        }
        grid.markColors.swap(m_paletteMarks), grid.codes.swap(m_paletteCodes);
    }
    if (!relay || m_recoloured.size() > kMostRelaidBeads || changedCount > kMostRelaidBeads)
        m_layerValid = false, m_recoloured.clear();
}

void CMarkOverlay::ForgetColorsOf(const CPattern& design, const std::vector<CIntPair>& beads) {
    // Every bead is to be read again anyway, these with the others.
    if (m_colorsUnread)
        return;
    if (!AreBandsFor(design)) {
        m_layerValid = false;
        return;
    }
    // Past a quarter of the beads, reading them all again costs no more.
    size_t beadCount = 0;
    for (int p = 0; p < design.GetPartCount(); ++p)
        beadCount += static_cast<size_t>(design.GetPart(p).GetBeadCount());
    if (beads.size() * 4 > beadCount) {
        ForgetColors();
        return;
    }
    // A palette colour changed (the mark over it may turn from black to white): everything.
    for (int p = 0; p < design.GetPartCount(); ++p) {
        const BeadGrid& grid = m_grids[static_cast<size_t>(p)];
        if (!MakeGridCodes(design.GetPart(p).m_palette, m_paletteMarks, m_paletteCodes) ||
            m_paletteMarks != grid.markColors || m_paletteCodes != grid.codes) {
            ForgetColors();
            return;
        }
    }
    bool severalAdded = false;
    for (const CIntPair& pair : beads) {
        const CBeadCell* cell = FindBead(design, pair.m_first, pair.m_second);
        if (cell == nullptr)
            continue;
        BeadGrid& grid = m_grids[static_cast<size_t>(pair.m_first)];
        const uint8_t code = CFreeBeadMarks::CodeOf(*cell, grid.codes, design.GetPart(pair.m_first).m_palette);
        if (grid.usable)
            grid.colors[static_cast<size_t>(pair.m_second)] = code;
        else
            m_freeBeads.SetCode(pair.m_first, pair.m_second, code, design.GetPart(pair.m_first));
        if (m_layerValid)
            m_recoloured.emplace_back(pair.m_first, pair.m_second);
        // A bead given sub-cells may lose them untold: a read after ForgetColors must lay its place again then.
        if (cell->m_subCells.size() > 1)
            grid.several.push_back(pair.m_second), severalAdded = true;
    }
    for (BeadGrid& grid : m_grids)
        if (severalAdded && !std::is_sorted(grid.several.begin(), grid.several.end())) {
            std::sort(grid.several.begin(), grid.several.end());
            grid.several.erase(std::unique(grid.several.begin(), grid.several.end()), grid.several.end());
        }
    // The kept layer is laid again where a few beads changed, else all of it.
    if (m_recoloured.size() > kMostRelaidBeads)
        m_layerValid = false, m_recoloured.clear();
}

bool CMarkOverlay::AreBandsFor(const CPattern& design) const {
    if (m_colorsUnread || m_bandsDesign != &design || m_bandsLookRevision != design.GetLookRevision() ||
        m_bandsBeadCounts.size() != static_cast<size_t>(design.GetPartCount()))
        return false;
    for (size_t p = 0; p < m_bandsBeadCounts.size(); ++p)
        if (m_bandsBeadCounts[p] != design.GetPart(static_cast<int>(p)).GetBeadCount())
            return false;
    return true;
}

void CMarkOverlay::MakeBands(const CPattern& design) {
    // Every bead is read: a layer laid before the beads were last read is no longer known to show them.
    if (std::exchange(m_colorsUnread, false))
        m_layerValid = false, m_recoloured.clear();
    m_bands.resize(static_cast<size_t>(design.GetPartCount()));
    m_grids.resize(static_cast<size_t>(design.GetPartCount()));
    m_bandsBeadCounts.clear();
    m_beadsExtentKnown = true;
    m_beadsExtent = {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (int p = 0; p < design.GetPartCount(); ++p) {
        const CDesignPart& part = design.GetPart(p);
        const int count = part.GetBeadCount();
        m_bandsBeadCounts.push_back(count);
        BeadBands& bands = m_bands[static_cast<size_t>(p)];
        bands.usable = false;
        bands.count = std::clamp(count / 256, 1, 4096);
        // Runs of beads in one band, in bead order; beads laid row by row make a run or a few a row.
        m_bandRuns.clear();
        const size_t mostRuns = static_cast<size_t>(count) / 16 + 16;
        bool usable = count > 0;
        // A grid's beads of a row share a band: its runs and extent come from its rows and columns.
        BeadGrid& grid = m_grids[static_cast<size_t>(p)];
        MakeGrid(part, grid);
        const auto finite = [](const std::vector<double>& values) {
            return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
        };
        const bool byRows = grid.usable && finite(grid.xs) && finite(grid.ys);
        bands.spread = 0;
        // Beads in no grid are read by blocks (the bands of rings would be runs of a bead or two), their extent
        // found with them.
        // Beads of several sub-cells are kept for the colours read again after ForgetColors.
        if (!grid.usable)
            grid.several.clear();
        const CBeadCell* const cells = part.m_beads.data();
        const bool free = !grid.usable && MakeGridCodes(part.m_palette, m_paletteMarks, m_paletteCodes) &&
                          m_freeBeads.Make(
                              p, part,
                              [&](const CBeadCell& cell) {
                                  if (cell.m_subCells.size() > 1)
                                      grid.several.push_back(static_cast<int32_t>(&cell - cells));
                                  return CFreeBeadMarks::CodeOf(cell, grid.codes, part.m_palette);
                              },
                              m_beadsExtent, m_beadsExtentKnown);
        if (!free)
            m_freeBeads.Drop(p);
        for (int i = 0; byRows && i < 2; ++i) {
            const std::vector<double>& centres = i == 0 ? grid.xs : grid.ys;
            const auto [low, high] = std::minmax_element(centres.begin(), centres.end());
            m_beadsExtent[i] = std::min(m_beadsExtent[i], *low);
            m_beadsExtent[i + 2] = std::max(m_beadsExtent[i + 2], *high);
        }
        for (int row = 0; byRows && usable && row < grid.rows; ++row) {
            double low = grid.ys[static_cast<size_t>(row)], high = low;
            for (size_t j = 1; j < static_cast<size_t>(grid.columnClassCount); ++j) {
                const double y = grid.ys[j * static_cast<size_t>(grid.rows) + static_cast<size_t>(row)];
                low = std::min(low, y), high = std::max(high, y);
            }
            const int band = MarkBandOf(low, bands.count);
            bands.spread = std::max(bands.spread, MarkBandOf(high, bands.count) - band);
            const int first = row * grid.columns;
            if (!m_bandRuns.empty() && m_bandRuns.back().first == band && m_bandRuns.back().second.second == first)
                m_bandRuns.back().second.second = first + grid.columns;
            else if (m_bandRuns.size() == mostRuns)
                usable = false;
            else
                m_bandRuns.push_back({band, {first, first + grid.columns}});
        }
        for (int b = 0; !byRows && !free && b < count; ++b) {
            const double x = part.m_beads[static_cast<size_t>(b)].m_x, y = part.m_beads[static_cast<size_t>(b)].m_y;
            if (std::isfinite(x) && std::isfinite(y)) {
                m_beadsExtent[0] = std::min(m_beadsExtent[0], x), m_beadsExtent[1] = std::min(m_beadsExtent[1], y);
                m_beadsExtent[2] = std::max(m_beadsExtent[2], x), m_beadsExtent[3] = std::max(m_beadsExtent[3], y);
            } else {
                m_beadsExtentKnown = false;
            }
            if (!usable)
                continue;
            if (!std::isfinite(y)) {
                usable = false;
                continue;
            }
            const int band = MarkBandOf(y, bands.count);
            if (!m_bandRuns.empty() && m_bandRuns.back().first == band && m_bandRuns.back().second.second == b)
                ++m_bandRuns.back().second.second;
            else if (m_bandRuns.size() == mostRuns)
                usable = false;
            else
                m_bandRuns.push_back({band, {b, b + 1}});
        }
        if (!usable || free)
            continue;
        bands.starts.assign(static_cast<size_t>(bands.count) + 1, 0);
        for (const auto& run : m_bandRuns)
            ++bands.starts[static_cast<size_t>(run.first) + 1];
        for (size_t k = 0; k < static_cast<size_t>(bands.count); ++k)
            bands.starts[k + 1] += bands.starts[k];
        bands.runs.resize(m_bandRuns.size());
        std::vector<uint32_t> next(bands.starts.begin(), bands.starts.end() - 1);
        for (const auto& run : m_bandRuns)
            bands.runs[next[static_cast<size_t>(run.first)]++] = run.second;
        bands.usable = true;
    }
    m_bandsDesign = &design;
    m_bandsLookRevision = design.GetLookRevision();
    m_piecesMade = false;
}

bool CMarkOverlay::CutRowIntoPieces(int part, int row, const uint8_t* bytes, const uint32_t* orders, int count,
                                    size_t most) {
    const BeadGrid& grid = m_grids[static_cast<size_t>(part)];
    const int base = row * grid.columns;
    const int end = std::min(grid.columns, count - base);
    return CutMarksIntoPieces(bytes + base, orders + base, 0, end, m_piecesFollowing,
                              [&](uint32_t first, uint32_t last, int from, int to) {
                                  if (m_pieces.size() >= most)
                                      return false;
                                  m_pieces.push_back(CMarkGridPiece{first, last, part, row, from, to});
                                  return true;
                              });
}

bool CMarkOverlay::ArePiecesUsable(const CPattern& design, const CColorGroups& groups) {
    if (m_piecesMade && m_piecesGroups == &groups && m_piecesStamp == groups.GetStamp())
        return m_piecesUsable;
    // Past this many pieces the marks are laid over a record of the order each pixel shows instead.
    const size_t most = 64 + groups.size() / 16;
    // A few marks changed since the pieces were cut, or since the groups were last seen in the beads' order
    // (each row then one piece): only the changed rows are cut again.
    const bool ordersKnown = groups.AreBeadOrdersKnown() && AreBandsFor(design);
    const bool fewChanged = ordersKnown && m_piecesMade && m_piecesUsable && m_piecesGroups == &groups &&
                            groups.GetChangedBeadsSince(m_piecesStamp, m_pieceChanges) &&
                            m_pieceChanges.size() <= kMostRelaidBeads;
    const bool fromBeadOrder = !fewChanged && ordersKnown && m_inBeadOrderGroups == &groups &&
                               groups.GetChangedBeadsSince(m_inBeadOrderStamp, m_pieceChanges) &&
                               m_pieceChanges.size() <= kMostRelaidBeads;
    m_piecesMade = true, m_piecesUsable = false;
    m_piecesGroups = &groups, m_piecesStamp = groups.GetStamp();
    if (!ordersKnown) {
        m_pieces.clear();
        return false;
    }
    m_pieceRows.clear();
    for (const auto& [p, b] : m_pieceChanges)
        if ((fewChanged || fromBeadOrder) && p >= 0 && p < design.GetPartCount() && b >= 0 &&
            b < design.GetPart(p).GetBeadCount())
            m_pieceRows.emplace_back(p, b / std::max(m_grids[static_cast<size_t>(p)].columns, 1));
    std::sort(m_pieceRows.begin(), m_pieceRows.end());
    m_pieceRows.erase(std::unique(m_pieceRows.begin(), m_pieceRows.end()), m_pieceRows.end());
    const auto changedRow = [&](int p, int row) {
        return std::binary_search(m_pieceRows.begin(), m_pieceRows.end(), std::make_pair(p, row));
    };
    // Cuts the rows (every row, or the changed ones, the others kept or, from the beads' order, one piece each)
    // and puts the pieces in order; false where they cannot be laid so.
    const auto cut = [&](bool everyRow) {
        if (fewChanged && !everyRow)
            std::erase_if(m_pieces, [&](const CMarkGridPiece& piece) { return changedRow(piece.part, piece.row); });
        else
            m_pieces.clear();
        const size_t kept = m_pieces.size();
        for (int p = 0; p < design.GetPartCount(); ++p) {
            const std::vector<uint8_t>* list = groups.GetBeadList(p);
            if (list == nullptr)
                break;
            const std::vector<uint32_t>* orders = groups.GetBeadOrders(p);
            const BeadGrid& grid = m_grids[static_cast<size_t>(p)];
            const int count = std::min(static_cast<int>(list->size()), design.GetPart(p).GetBeadCount());
            const uint8_t* bytes = list->data();
            if (!grid.usable || orders == nullptr || orders->size() < list->size()) {
                if (std::any_of(bytes, bytes + count, [](uint8_t byte) { return byte != 0; }))
                    return false;
                continue;
            }
            for (int row = 0, base = 0; row < grid.rows && base < count; ++row, base += grid.columns) {
                if (everyRow || changedRow(p, row)) {
                    if (!CutRowIntoPieces(p, row, bytes, orders->data(), count, most))
                        return false;
                    continue;
                }
                if (fewChanged)
                    continue;
                // A row as it was while the groups came in the beads' order: its marks' orders rise.
                const int end = std::min(grid.columns, count - base);
                int first = 0, last = end - 1;
                while (first < end && bytes[base + first] == 0)
                    ++first;
                while (last > first && bytes[base + last] == 0)
                    --last;
                if (first == end)
                    continue;
                if (m_pieces.size() >= most)
                    return false;
                m_pieces.push_back(CMarkGridPiece{(*orders)[static_cast<size_t>(base + first)],
                                                  (*orders)[static_cast<size_t>(base + last)], p, row, first,
                                                  last + 1});
            }
        }
        const auto byOrder = [](const CMarkGridPiece& a, const CMarkGridPiece& b) { return a.first < b.first; };
        std::sort(m_pieces.begin() + static_cast<ptrdiff_t>(kept), m_pieces.end(), byOrder);
        std::inplace_merge(m_pieces.begin(), m_pieces.begin() + static_cast<ptrdiff_t>(kept), m_pieces.end(), byOrder);
        return std::adjacent_find(m_pieces.begin(), m_pieces.end(), [](const CMarkGridPiece& a,
                                                                       const CMarkGridPiece& b) {
                   return a.last >= b.first;
               }) == m_pieces.end();
    };
    if (fromBeadOrder)
        m_piecesFollowing = false;
    if ((fewChanged || fromBeadOrder) && cut(false)) {
        m_piecesUsable = true;
        return true;
    }
    // A piece runs while its marks' orders rise; where such pieces' orders interleave, while they follow one
    // another (an order belongs to one group, so pieces of orders one after another never interleave).
    for (const bool following : {false, true}) {
        m_piecesFollowing = following;
        if (cut(true)) {
            m_piecesUsable = true;
            return true;
        }
    }
    m_pieces.clear();
    return false;
}

void CMarkOverlay::NoteBeadOrder(const CColorGroups& groups) {
    if (groups.IsInBeadOrder())
        m_inBeadOrderGroups = &groups, m_inBeadOrderStamp = groups.GetStamp();
}

void CMarkOverlay::PrepareBands(const CPattern& design, const CColorGroups& groups) {
    NoteBeadOrder(groups);
    ReadColorsAgain(design);
    if (!groups.empty() && !AreBandsFor(design))
        MakeBands(design);
    if (!groups.empty() && !groups.IsInBeadOrder())
        ArePiecesUsable(design, groups);
    // In the beads' order too: a few marks changed later are cut from there.
    if (!groups.empty() && AreBandsFor(design))
        m_freeBeads.ArePiecesUsable(design, groups);
    // Many marks: the strip threads and the layer's memory (a full HD window's, its pages faulted in) are made
    // now rather than by the first paints, where they cost milliseconds (a fresh huge page alone can).
    if (groups.size() >= kMarksMadeAhead) {
        if (m_stripThreads == 0)
            CMarkStripWorkers::Get().Prepare(CMarkStripWorkers::GetMachineThreads(), kStripThreadsAwake);
        if (m_layerRoom < kLayerRoomMadeAhead)
            MakeLayerRoom(kLayerRoomMadeAhead);
    }
}

void CMarkOverlay::MakeLayerRoom(size_t cells) {
    m_layerRoom = 0;
    if (!m_layer.Allocate(cells))
        throw std::bad_alloc();
    m_layerRoom = cells;
    // The fresh pages are faulted in here, one after another, rather than by strips on several threads at once,
    // which wait on one another's faults of the same huge page.
    for (size_t at = 0; at < m_layerRoom; at += 4096)
        LayerCells()[at] = 0;
}

void CMarkOverlay::PaintOver(CDC* dc, const CPattern& design, const CRect& drawRect, const CColorGroups& groups,
                             int style, PictureUnder& under) {
    if (style != 0 || groups.empty())
        return;
    NoteBeadOrder(groups);
    ReadColorsAgain(design);
    // Only marks on the part of the picture the DC can show are painted: with every bead marked at a high zoom
    // nearly all of them lie outside it.
    CRect visible;
    const bool culled = dc->GetClipBox(&visible) != ERROR;
    if (culled && visible.IsRectEmpty())
        return;
    // Many marks are read by their beads' rows (bands, grids): made with the render, else now, at the cost of
    // reading each bead once.
    if (!AreBandsFor(design) && groups.IsBeadListWhole()) {
        size_t beadCount = 0;
        for (int p = 0; p < design.GetPartCount(); ++p)
            beadCount += static_cast<size_t>(design.GetPart(p).GetBeadCount());
        if (groups.size() * 4 >= beadCount)
            MakeBands(design);
    }
    // The shown part the marks can reach: within the beads' extent, where it is known, with room for a bead,
    // rounding and the pen; a design smaller than the window needs a layer of its own size only.
    CRect markArea = visible;
    // A bead's later sub-cells are marked a bead's height apart, below the bead.
    const double subCellRows = std::max(0, groups.GetLargestSubCell());
    if (culled && m_beadsExtentKnown && AreBandsFor(design)) {
        double reachX = 0, reachY = 0;
        for (int p = 0; p < design.GetPartCount(); ++p) {
            double w = 0, h = 0;
            design.GetBeadSizeInRect(drawRect, p, w, h);
            reachX = std::max(reachX, std::fabs(w) / 2 + 3);
            reachY = std::max(reachY, std::fabs(h) / 2 + 3 + subCellRows * (std::fabs(h) + 1));
        }
        const double x0 = drawRect.left + drawRect.Width() * m_beadsExtent[0];
        const double x1 = drawRect.left + drawRect.Width() * m_beadsExtent[2];
        const double y0 = drawRect.top + drawRect.Height() * m_beadsExtent[1];
        const double y1 = drawRect.top + drawRect.Height() * m_beadsExtent[3];
        const double left = std::min(x0, x1) - reachX, right = std::max(x0, x1) + reachX;
        const double top = std::min(y0, y1) - reachY, bottom = std::max(y0, y1) + reachY;
        if (std::fabs(left) < kMarkPlainRange && std::fabs(right) < kMarkPlainRange &&
            std::fabs(top) < kMarkPlainRange && std::fabs(bottom) < kMarkPlainRange) {
            const CRect extent(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                               static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1);
            if (!markArea.IntersectRect(visible, extent))
                return;
        }
    }
    const auto putLayer = [&] {
        if (!under.Draw())
            return;
        // Straight into the DC's pixels where it lets them be written plainly.
        CDC::DirectPixels direct;
        if (dc->GetDirectPixels(direct)) {
            CRect device(m_layerArea), box;
            device.OffsetRect(direct.offX, direct.offY);
            if (!box.IntersectRect(device, direct.box))
                return;
            std::array<uint32_t, 256> pixels{};
            for (size_t n = 0; n < m_layerColors.size() && n < 255; ++n)
                pixels[n + 1] = platform::ToPixel(m_layerColors[n]);
            const size_t stride = static_cast<size_t>(m_layerArea.Width());
            const size_t pixelStride = static_cast<size_t>(direct.surface->Stride());
            PutMarkLayer(LayerCells() + static_cast<size_t>(box.top - device.top) * stride +
                             static_cast<size_t>(box.left - device.left),
                         stride, direct.surface->Bits() + static_cast<size_t>(box.top) * pixelStride +
                             static_cast<size_t>(box.left),
                         pixelStride, box.Width(), box.Height(), pixels.data(),
                         static_cast<int>(m_layerColors.size()));
            dc->AddDrawnRect(box);
            return;
        }
        dc->SetPixelsIndexed(m_layerArea.left, m_layerArea.top, m_layerArea.Width(), m_layerArea.Height(),
                             LayerCells(), static_cast<size_t>(m_layerArea.Width()), m_layerColors.data());
    };
    // The layer stands for copied lines only.
    const bool copying = dc->GetROP2() == R2_COPYPEN;
    CRect within;
    // Where the layer shows this picture and only a few beads' marks changed since, the places of those beads
    // are laid again.
    bool relay = false;
    if (copying && culled && m_layerDrawRect == drawRect && IsLayerForBeads(design, groups) &&
        within.IntersectRect(markArea, m_layerArea) && within == markArea) {
        if (m_groupsStamp == groups.GetStamp() && m_recoloured.empty()) {
            putLayer();
            return;
        }
        relay = groups.GetChangedBeadsSince(m_groupsStamp, m_changedBeads) &&
                m_changedBeads.size() + m_recoloured.size() <= kMostRelaidBeads;
        if (relay)
            m_changedBeads.insert(m_changedBeads.end(), m_recoloured.begin(), m_recoloured.end());
    }
    m_layerValid = false;
    ++m_markedPaints;
    // Lines are drawn in batches (their room made only when they are: a first paint's fresh pages cost).
    constexpr size_t kBatch = 4096;
    CMarkLines lines(design, drawRect, m_lines);
    // How far a mark reaches from its bead's centre: half the bead, with room for rounding and the pen, and the
    // rows of the later sub-cells.
    std::vector<std::pair<double, double>> reach;
    for (int p = 0; p < design.GetPartCount(); ++p) {
        const double halfHeight = std::fabs(lines.HalfHeight(p));
        reach.emplace_back(std::fabs(lines.HalfWidth(p)) + 2, halfHeight + 2 + subCellRows * (2 * halfHeight + 1));
    }
    const auto outsideOf = [&](const CRect& area, double x, double y, int part) {
        const auto [rx, ry] = reach[static_cast<size_t>(part)];
        return culled && (x + rx < area.left || x - rx > area.right || y + ry < area.top || y - ry > area.bottom);
    };
    std::vector<const CBeadCell*> beads;
    for (int p = 0; p < design.GetPartCount(); ++p)
        beads.push_back(design.GetPart(p).m_beads.data());
    // The share of the picture shown, and so about how many beads and marks it holds.
    double shownShare = 1;
    if (culled) {
        const double width = std::fabs(static_cast<double>(drawRect.Width()));
        const double height = std::fabs(static_cast<double>(drawRect.Height()));
        CRect picture(drawRect);
        picture.NormalizeRect();
        CRect shown;
        shown.IntersectRect(visible, picture);
        shownShare =
            width > 0 && height > 0 ? static_cast<double>(shown.Width()) * shown.Height() / (width * height) : 1;
    }
    const double marks = static_cast<double>(groups.size());
    // How the shown marks are found. With a byte for every marked bead, by reading the beads' places: in the
    // groups' order as they come where the groups were made bead after bead, else gathered and put back into
    // it, which pays where few are shown. Else the groups are walked in their order.
    // Where only the last few groups broke the beads' order (marks made again, a small zone marked after
    // others), the earlier ones are met bead by bead and those few drawn after them in their order.
    // Groups made in a few passes, each in the beads' order (a zone marked after another), are met bead by
    // bead pass after pass.
    enum class Way { beadsInOrder, beadsGathered, groups };
    constexpr uint32_t kMostReadPasses = 8;
    const uint32_t passCount = groups.GetPassCount();
    bool byPasses =
        groups.IsBeadListWhole() && !groups.IsInBeadOrder() && passCount >= 2 && passCount <= kMostReadPasses;
    for (int p = 0; byPasses && p < design.GetPartCount(); ++p) {
        const std::vector<uint8_t>* list = groups.GetBeadList(p);
        const std::vector<uint8_t>* passes = groups.GetBeadPasses(p);
        byPasses = list == nullptr || (passes != nullptr && passes->size() >= list->size());
    }
    // Laid into pixels over grids of beads, marks out of the beads' order (in any order) are met in one walk of
    // the beads, each laid only where no mark of a later group lies yet.
    bool depthOrders = !groups.IsInBeadOrder() && groups.AreBeadOrdersKnown() && AreBandsFor(design);
    for (int p = 0; depthOrders && p < design.GetPartCount(); ++p) {
        const std::vector<uint8_t>* list = groups.GetBeadList(p);
        const std::vector<uint32_t>* orders = groups.GetBeadOrders(p);
        depthOrders =
            list == nullptr ||
            (orders != nullptr && orders->size() >= list->size() && m_grids[static_cast<size_t>(p)].usable &&
             std::fabs(lines.HalfWidth(p)) < kMarkPlainRange && std::fabs(lines.HalfHeight(p)) < kMarkPlainRange);
    }
    // Over grids the marks are cut into pieces of rows, where they can be, each laid plainly in their order.
    const bool byPieces = depthOrders && ArePiecesUsable(design, groups);
    // Over beads in no grid, into pieces of beads one after another.
    const bool byFreePieces = !depthOrders && AreBandsFor(design) && m_freeBeads.ArePiecesUsable(design, groups);
    auto tail = groups.end();
    Way way = Way::groups;
    bool tailed = false;
    // Chosen when the marks are drawn other than over grids in one walk: looking for the last groups walks up to
    // a sixteenth of them.
    const auto chooseWay = [&] {
        bool tailFound = groups.IsInBeadOrder() || byPasses;
        if (groups.IsBeadListWhole() && !tailFound) {
            const uint64_t below = groups.GetInBeadOrderBelow();
            const size_t most = std::max<size_t>(1024, groups.size() / 16);
            for (size_t n = 0; n < most && tail != groups.begin(); ++n) {
                if (std::prev(tail)->m_order < below) {
                    tailFound = true;
                    break;
                }
                --tail;
            }
            tailFound = tailFound || tail == groups.begin();
        }
        way = !groups.IsBeadListWhole()      ? Way::groups
              : tailFound                    ? Way::beadsInOrder
              : culled && shownShare * 4 < 1 ? Way::beadsGathered
                                             : Way::groups;
        if (way != Way::beadsInOrder)
            tail = groups.end();
        // The last groups' beads, passed over while the beads are read.
        tailed = tail != groups.end();
        if (tailed) {
            m_tailBits.resize(static_cast<size_t>(design.GetPartCount()));
            for (int p = 0; p < design.GetPartCount(); ++p)
                m_tailBits[static_cast<size_t>(p)].assign(
                    (static_cast<size_t>(design.GetPart(p).GetBeadCount()) + 63) / 64, 0);
            for (auto it = tail; it != groups.end(); ++it)
                if (it->m_part >= 0 && it->m_part < design.GetPartCount() && it->m_bead >= 0 &&
                    it->m_bead < design.GetPart(it->m_part).GetBeadCount())
                    m_tailBits[static_cast<size_t>(it->m_part)][static_cast<size_t>(it->m_bead) >> 6] |=
                        uint64_t{1} << (it->m_bead & 63);
        }
    };
    if (!depthOrders && !byFreePieces)
        chooseWay();
    // The span of centres (fractions of the design's size) whose marks can reach the shown part, a pixel wider
    // than the test of each mark, so a bead outside it is passed over without its place worked out.
    const auto centreSpan = [&](double from, double to, double origin, double size, double& low, double& high) {
        low = -HUGE_VAL, high = HUGE_VAL;
        if (!culled || size == 0)
            return;
        low = (from - 1 - origin) / size, high = (to + 1 - origin) / size;
        if (low > high)
            std::swap(low, high);
    };
    // From the second paint on the beads are read band by band.
    bool banded = false;
    if (way != Way::groups && culled && shownShare < 0.5) {
        if (!AreBandsFor(design) && m_lastDrawRect != CRect())
            MakeBands(design);
        banded = AreBandsFor(design);
    }
    // Calls visit(part, bead, cell, group or null for sub-cell 0 alone) for each marked bead that can reach the
    // area, part by part and bead by bead; `runs` is room for the runs of beads read.
    // With a pass (not -1), only the beads of its groups; with kEveryPass, a pen with a depth lays every marked
    // bead (the last groups too) at its group's order.
    constexpr int kEveryPass = -2;
    // With kByPieces, a pen lays the marked beads of grids piece after piece (m_pieces); with kByFreePieces the
    // marked beads of parts in no grid are read piece after piece (m_freeBeads).
    constexpr int kByPieces = -3, kByFreePieces = -4;
    const auto forMarkedBeads = [&](const CRect& area, const CMarkLines& ln,
                                    std::vector<std::pair<int32_t, int32_t>>& runs, int pass, auto&& visit,
                                    auto* runPen) {
        const bool gridsKnown = runPen != nullptr && AreBandsFor(design);
        // Part by part; by pieces, the pieces in their order, those of one part one after another at once.
        const bool byPieceList = pass == kByPieces, byFreePieceList = pass == kByFreePieces;
        const size_t segments = byPieceList       ? m_pieces.size()
                                : byFreePieceList ? m_freeBeads.Pieces().size()
                                                  : static_cast<size_t>(design.GetPartCount());
        for (size_t segment = 0; segment < segments;) {
            int p = static_cast<int>(segment);
            const CMarkGridPiece* pieces = nullptr;
            const CFreeBeadMarks::Piece* freePiece = byFreePieceList ? &m_freeBeads.Pieces()[segment] : nullptr;
            if (freePiece != nullptr)
                p = freePiece->part;
            size_t pieceCount = 1;
            if (byPieceList) {
                pieces = &m_pieces[segment];
                p = pieces->part;
                while (segment + pieceCount < segments && m_pieces[segment + pieceCount].part == p)
                    ++pieceCount;
            }
            segment += pieceCount;
            const std::vector<uint8_t>* list = groups.GetBeadList(p);
            if (list == nullptr) {
                if (byPieceList || byFreePieceList)
                    return false;
                break;
            }
            const CBeadCell* cells = beads[static_cast<size_t>(p)];
            const int count = std::min(static_cast<int>(list->size()), design.GetPart(p).GetBeadCount());
            const uint8_t* bytes = list->data();
            const uint64_t* tailBits =
                tailed && pass >= -1 ? m_tailBits[static_cast<size_t>(p)].data() : nullptr;
            const uint8_t* passes = pass >= 0 ? groups.GetBeadPasses(p)->data() : nullptr;
            const uint32_t* orders = pass == kEveryPass ? groups.GetBeadOrders(p)->data() : nullptr;
            const uint8_t passByte = static_cast<uint8_t>(std::max(pass, 0));
            const auto [rx, ry] = reach[static_cast<size_t>(p)];
            double left, right, top, bottom;
            centreSpan(area.left - rx, area.right + rx, drawRect.left, drawRect.Width(), left, right);
            centreSpan(area.top - ry, area.bottom + ry, drawRect.top, drawRect.Height(), top, bottom);
            const auto visitBead = [&](int b) {
                const CBeadCell& cell = cells[b];
                if (cell.m_y < top || cell.m_y > bottom || cell.m_x < left || cell.m_x > right)
                    return true;
                const double cx = ln.CentreX(cell), cy = ln.CentreY(cell);
                if (outsideOf(area, cx, cy, p))
                    return true;
                const CColorGroup* group = bytes[b] == CColorGroups::kSubCellZeroAlone ? nullptr : groups.Find(p, b);
                return visit(p, b, cell, cx, cy, group);
            };
            const CMarkRunSpan span{left,
                                    right,
                                    top,
                                    bottom,
                                    static_cast<double>(drawRect.left),
                                    static_cast<double>(drawRect.top),
                                    static_cast<double>(drawRect.Width()),
                                    static_cast<double>(drawRect.Height()),
                                    rx,
                                    ry,
                                    static_cast<double>(area.left),
                                    static_cast<double>(area.top),
                                    static_cast<double>(area.right),
                                    static_cast<double>(area.bottom),
                                    culled,
                                    ln.HalfWidth(p),
                                    ln.HalfHeight(p)};
            const BeadGrid* grid = gridsKnown ? &m_grids[static_cast<size_t>(p)] : nullptr;
            if (grid != nullptr && grid->usable && std::fabs(span.halfWidth) < kMarkPlainRange &&
                std::fabs(span.halfHeight) < kMarkPlainRange) {
                const CMarkGrid view{
                    grid->rows,          grid->columns,           grid->xs.data(),         grid->ys.data(),
                    grid->colors.data(), grid->markColors.data(), grid->markColors.size(), grid->divisions,
                    grid->rowClassCount > 1 ? grid->rowClasses.data() : nullptr,
                    grid->columnClassCount > 1 ? grid->columnClasses.data() : nullptr, grid->columnClassCount};
                if (byPieceList ? !runPen->LayGridPieces(p, view, bytes, count, pieces, pieceCount, span, visitBead)
                                : !runPen->LayGrid(p, view, bytes, count, tailBits, passes, passByte, orders, span,
                                                   visitBead))
                    return false;
                continue;
            }
            const CFreeBeadMarks::Part* free = AreBandsFor(design) ? m_freeBeads.Find(p) : nullptr;
            if (free != nullptr &&
                !(std::fabs(span.halfWidth) < kMarkPlainRange && std::fabs(span.halfHeight) < kMarkPlainRange))
                free = nullptr;
            if (byPieceList || (byFreePieceList && free == nullptr))
                return false;
            // The runs of beads of the bands the area spans, in bead order; else every bead. A part in no grid
            // by its blocks, laid by a pen in one walk.
            runs.clear();
            const BeadBands* bands = banded ? &m_bands[static_cast<size_t>(p)] : nullptr;
            if (free != nullptr) {
                const int from = freePiece != nullptr ? freePiece->from : 0;
                const int to = std::min(freePiece != nullptr ? freePiece->to : count, count);
                if (runPen != nullptr) {
                    if (!runPen->LayFree(*free, m_grids[static_cast<size_t>(p)].markColors, bytes, tailBits, passes,
                                         passByte, from, to, span, visitBead))
                        return false;
                    continue;
                }
                CFreeBeadMarks::AppendRuns(*free, span, from, to, runs);
            } else if (bands != nullptr && bands->usable) {
                const int from = std::max(0, MarkBandOf(top, bands->count) - bands->spread);
                const int to = MarkBandOf(bottom, bands->count);
                runs.assign(bands->runs.begin() + bands->starts[static_cast<size_t>(from)],
                            bands->runs.begin() + bands->starts[static_cast<size_t>(to) + 1]);
                std::sort(runs.begin(), runs.end());
            } else {
                runs.emplace_back(0, count);
            }
            for (const auto& [first, end] : runs) {
                // Laying, the plain marks of the run are laid in one tight walk.
                if (runPen != nullptr) {
                    if (!runPen->LayRun(p, cells, bytes, tailBits, passes, passByte, first, std::min(end, count), span,
                                        visitBead))
                        return false;
                    continue;
                }
                for (int b = first; b < std::min(end, count); ++b) {
                    if (bytes[b] == 0 || (tailBits != nullptr && (tailBits[b >> 6] >> (b & 63) & 1) != 0) ||
                        (passes != nullptr && passes[b] != passByte))
                        continue;
                    if (!visitBead(b))
                        return false;
                }
            }
        }
        return true;
    };
    // The shown marks gathered where they are so found.
    const auto gather = [&] {
        m_found.clear();
        if (way != Way::beadsGathered)
            return;
        forMarkedBeads(
            visible, lines, m_shownRuns, -1,
            [&](int p, int b, const CBeadCell&, double, double, const CColorGroup* group) {
                if (group == nullptr)
                    group = groups.Find(p, b);
                for (size_t i = 0; group != nullptr && i < group->m_subCells.size(); ++i)
                    m_found.push_back(FoundMark{group->m_order, b, static_cast<uint32_t>(p), static_cast<uint32_t>(i),
                                                group->m_subCells[i]});
                return true;
            },
            static_cast<CMarkLayerPen*>(nullptr));
        // Found bead by bead: back into the groups' order.
        if (!std::is_sorted(m_found.begin(), m_found.end()))
            std::sort(m_found.begin(), m_found.end());
    };
    gather();
    const double shownMarks = way == Way::beadsGathered ? static_cast<double>(m_found.size()) : marks * shownShare;
    const int partCount = design.GetPartCount();
    // Calls mark(part, cell, sub-cell, centre) for every shown mark that can reach the area, in the groups' order
    // (the beads read in their order, or pass after pass, then the last groups); with a pen the plain marks of the
    // beads read are laid by runs instead. False when a call says so.
    const auto forMarks = [&](const CRect& area, const CMarkLines& ln, std::vector<std::pair<int32_t, int32_t>>& runs,
                              auto&& mark, auto* runPen) {
        if (way == Way::beadsGathered) {
            for (const FoundMark& found : m_found) {
                const CBeadCell& cell = beads[found.part][found.bead];
                const double cx = ln.CentreX(cell), cy = ln.CentreY(cell);
                if (!outsideOf(area, cx, cy, static_cast<int>(found.part)) &&
                    !mark(static_cast<int>(found.part), cell, found.subCell, cx, cy))
                    return false;
            }
            return true;
        }
        const auto beadMark = [&](int p, int, const CBeadCell& cell, double cx, double cy, const CColorGroup* group) {
            if (group == nullptr)
                return mark(p, cell, 0, cx, cy);
            for (int subCell : group->m_subCells)
                if (!mark(p, cell, subCell, cx, cy))
                    return false;
            return true;
        };
        if (depthOrders && runPen != nullptr)
            return forMarkedBeads(area, ln, runs, byPieces ? kByPieces : kEveryPass, beadMark, runPen);
        if (byFreePieces)
            return forMarkedBeads(area, ln, runs, kByFreePieces, beadMark, runPen);
        auto from = groups.begin();
        if (way == Way::beadsInOrder) {
            for (int pass = byPasses ? 0 : -1; pass < (byPasses ? static_cast<int>(passCount) : 0); ++pass)
                if (!forMarkedBeads(area, ln, runs, pass, beadMark, runPen))
                    return false;
            from = tail;
        }
        // The bead's byte tells a group of sub-cell 0 alone without a visit to the group's list of sub-cells.
        const auto subCellZeroAlone = [&](const CColorGroup& group) {
            const std::vector<uint8_t>* list = groups.GetBeadList(group.m_part);
            return list != nullptr && static_cast<size_t>(group.m_bead) < list->size() &&
                   (*list)[static_cast<size_t>(group.m_bead)] == CColorGroups::kSubCellZeroAlone;
        };
        for (const CColorGroup& group : std::ranges::subrange(from, groups.end())) {
            if (group.m_bead < 0 || group.m_part < 0 || group.m_part >= partCount ||
                group.m_bead >= design.GetPart(group.m_part).GetBeadCount())
                continue;
            const CBeadCell& cell = beads[static_cast<size_t>(group.m_part)][group.m_bead];
            const double cx = ln.CentreX(cell), cy = ln.CentreY(cell);
            if (outsideOf(area, cx, cy, group.m_part))
                continue;
            if (subCellZeroAlone(group)) {
                if (!mark(group.m_part, cell, 0, cx, cy))
                    return false;
                continue;
            }
            for (int subCell : group.m_subCells)
                if (!mark(group.m_part, cell, subCell, cx, cy))
                    return false;
        }
        return true;
    };
    // Lays the marks that reach the area into the layer's pixels of it (false when they do not fit a layer,
    // which plus signs in black and white always do).
    const auto layWithin = [&](const CRect& area, CMarkLines& ln, auto& pen,
                               std::vector<std::pair<int32_t, int32_t>>& runs) {
        return forMarks(
            area, ln, runs,
            [&](int part, const CBeadCell& cell, int subCell, double cx, double cy) {
                CMarkLines::Plus plus;
                return !ln.Place(part, cell, subCell, cx, cy, plus) || pen.Lay(plus);
            },
            &pen);
    };
    // Lays the region's marks, in strips of rows on the strip threads where they are asked for: each strip
    // reads the beads of its rows in the same order and lays only its own pixels, so the pixels are those of one
    // pass. Into the layer, or with `direct` straight into the DC's pixels, which then need no layer of fresh
    // memory nor a pass to put it back. Every strip is done when this returns.
    // With `beside`, the picture under the marks is drawn by this thread while the strip threads lay them.
    const auto layRegion = [&](const CRect& region, const CDC::DirectPixels* direct = nullptr, int beside = 0) {
        // Marks are laid on the painting thread alone unless strips are asked for (SetStripThreads). On a machine of
        // 4 to 8 cores, threads woken for a paint wrote the frame's and the layer's pixels two to eight times
        // slower than the painting thread for their first milliseconds, so that a paint laid in strips waited
        // longer than one thread took (and over beads in no grid each strip reads every block's box).
        // Two strips a thread, so that a thread that wakes late takes one of the last, small shares.
        constexpr int kStripsAThread = 2;
        int threads = std::max(beside > 1 ? beside : m_stripThreads, 1);
        int strips = std::min(threads > 1 ? threads * kStripsAThread : 1, region.Height());
        // Beside the picture, this thread takes a seat of its own first.
        const int seats = beside > 1 ? 1 : 0;
        threads = std::min(threads, strips + seats);
        // The pixels' pens lay only colours numbered before.
        std::array<uint32_t, 256> pixels{};
        if (direct != nullptr) {
            if (!NumberMarkColors(design, m_layerColors))
                return false;
            for (size_t n = 0; n < m_layerColors.size(); ++n)
                pixels[n + 1] = platform::ToPixel(m_layerColors[n]) & 0xFFFFFFu;
        }
        const CRect surfaceArea = direct != nullptr
                                      ? CRect(-direct->offX, -direct->offY, direct->surface->Width() - direct->offX,
                                              direct->surface->Height() - direct->offY)
                                      : CRect();
        const auto pixelPen = [&](const CRect& area) {
            return CMarkPixelPen(direct->surface->Bits(), surfaceArea, area, m_layerColors, partCount, true,
                                 static_cast<size_t>(direct->surface->Stride()), pixels.data());
        };
        if ((strips > 1 || seats > 0) && direct == nullptr && !NumberMarkColors(design, m_layerColors)) {
            // Laid by this thread after the picture, its colours numbered as they come.
            if (seats > 0 && !under.Draw())
                return false;
            strips = threads = 1;
        }
        // Marks out of order met in one walk: the order of the group whose mark each cell shows, for a few rows
        // at a time (a few pages, soon in the cache), each thread its own.
        constexpr int kDepthRows = 64;
        const size_t depthRoom = static_cast<size_t>(region.Width()) * kDepthRows;
        if (depthOrders && !byPieces && depthRoom * static_cast<size_t>(threads) > m_depthRoom) {
            m_depth.reset();
            m_depthRoom = 0;
            m_depth.reset(new uint32_t[depthRoom * static_cast<size_t>(threads)]);
            m_depthRoom = depthRoom * static_cast<size_t>(threads);
        }
        // Lays the marks that reach an area of the region; out of order a few rows at a time, depth cleared.
        const auto layArea = [&](auto& pen, const CRect& area, CMarkLines& ln,
                                 std::vector<std::pair<int32_t, int32_t>>& runs, int seat) {
            if (!depthOrders || byPieces)
                return layWithin(area, ln, pen, runs);
            uint32_t* const depth = m_depth.get() + depthRoom * static_cast<size_t>(seat);
            for (int top = area.top; top < area.bottom; top += kDepthRows) {
                const CRect rows(area.left, top, area.right, std::min(area.bottom, top + kDepthRows));
                pen.Aim(rows);
                pen.SetDepth(depth, rows, static_cast<size_t>(rows.Width()));
                pen.BeginArea(false);
                if (!layWithin(rows, ln, pen, runs))
                    return false;
                if (pen.MustRedo()) {
                    pen.BeginArea(true);
                    if (!layWithin(rows, ln, pen, runs))
                        return false;
                }
            }
            return true;
        };
        if (strips <= 1 && threads <= 1) {
            if (direct != nullptr) {
                CMarkPixelPen pen = pixelPen(region);
                return layArea(pen, region, lines, m_shownRuns, 0);
            }
            ClearMarkLayer(LayerCells(), m_layerArea, region);
            CMarkLayerPen pen(LayerCells(), m_layerArea, region, m_layerColors, partCount);
            return layArea(pen, region, lines, m_shownRuns, 0);
        }
        // Every strip reads only the beads of its rows.
        if (way != Way::groups && !AreBandsFor(design))
            MakeBands(design);
        banded = AreBandsFor(design);
        std::vector<CRect> areas;
        std::vector<CMarkLines> stripLines;
        areas.reserve(static_cast<size_t>(strips)), stripLines.reserve(static_cast<size_t>(strips));
        m_stripRuns.resize(static_cast<size_t>(strips));
        for (int i = 0; i < strips; ++i) {
            const int top = region.top + static_cast<int>(static_cast<int64_t>(region.Height()) * i / strips);
            const int bottom = region.top + static_cast<int>(static_cast<int64_t>(region.Height()) * (i + 1) / strips);
            areas.emplace_back(region.left, top, region.right, bottom);
            stripLines.emplace_back(design, drawRect, m_lines);
        }
        const auto layStrips = [&](auto makePen, bool clear) {
            using Pen = decltype(makePen(areas[0]));
            std::vector<Pen> pens;
            pens.reserve(static_cast<size_t>(strips));
            for (const CRect& area : areas)
                pens.push_back(makePen(area));
            std::vector<char> laid(static_cast<size_t>(strips), 0);
            const std::function<void(int, int)> layStrip = [&](int i, int seat) {
                const size_t k = static_cast<size_t>(i);
                try {
                    if (clear)
                        ClearMarkLayer(LayerCells(), m_layerArea, areas[k]);
                    laid[k] = layArea(pens[k], areas[k], stripLines[k], m_stripRuns[k], seat);
                } catch (...) {
                    laid[k] = 0;
                }
            };
            if (beside > 1)
                CMarkStripWorkers::Get().RunBeside([&] { under.Draw(); }, strips, threads, layStrip);
            else
                CMarkStripWorkers::Get().Run(strips, threads, layStrip);
            return std::all_of(laid.begin(), laid.end(), [](char ok) { return ok != 0; });
        };
        if (direct != nullptr)
            return layStrips(pixelPen, false);
        return layStrips(
            [&](const CRect& area) {
                return CMarkLayerPen(LayerCells(), m_layerArea, area, m_layerColors, partCount, true);
            },
            true);
    };
    // Draws the shown marks' lines in batches.
    const auto drawLines = [&] {
        if (!under.Draw())
            return;
        if (depthOrders) {
            depthOrders = false;
            chooseWay();
            if (way != Way::groups && culled && shownShare < 0.5)
                banded = AreBandsFor(design);
            gather();
        }
        m_lines.resize(kBatch + 2);
        lines.Clear();
        forMarks(
            visible, lines, m_shownRuns,
            [&](int part, const CBeadCell& cell, int subCell, double cx, double cy) {
                lines.Add(part, cell, subCell, cx, cy);
                if (lines.Count() >= kBatch) {
                    dc->DrawColorLines(m_lines.data(), lines.Count());
                    lines.Clear();
                }
                return true;
            },
            static_cast<CMarkLayerPen*>(nullptr));
        dc->DrawColorLines(m_lines.data(), lines.Count());
        lines.Clear();
    };
    // The layer's pixels the changed beads' marks can reach, laid again: a box a bead, boxes that meet made one.
    const auto relayChanged = [&] {
        m_relayBoxes.clear();
        for (const auto& [p, b] : m_changedBeads) {
            const CBeadCell* cell = FindBead(design, p, b);
            if (cell == nullptr)
                continue;
            const double cx = lines.CentreX(*cell), cy = lines.CentreY(*cell);
            const auto [rx, ry] = reach[static_cast<size_t>(p)];
            if (!(std::fabs(cx) + rx < kMarkPlainRange && std::fabs(cy) + ry < kMarkPlainRange))
                return false;
            CRect box(static_cast<int>(std::floor(cx - rx)) - 1, static_cast<int>(std::floor(cy - ry)) - 1,
                      static_cast<int>(std::ceil(cx + rx)) + 2, static_cast<int>(std::ceil(cy + ry)) + 2);
            if (box.IntersectRect(box, m_layerArea))
                m_relayBoxes.push_back(box);
        }
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < m_relayBoxes.size() && !merged; ++i)
                for (size_t j = i + 1; j < m_relayBoxes.size() && !merged; ++j) {
                    CRect common;
                    if (common.IntersectRect(m_relayBoxes[i], m_relayBoxes[j])) {
                        m_relayBoxes[i].UnionRect(m_relayBoxes[i], m_relayBoxes[j]);
                        m_relayBoxes.erase(m_relayBoxes.begin() + static_cast<ptrdiff_t>(j));
                        merged = true;
                    }
                }
        }
        // A few rows each: their beads are read band by band.
        if (way != Way::groups && !AreBandsFor(design))
            MakeBands(design);
        banded = way != Way::groups && AreBandsFor(design);
        for (const CRect& box : m_relayBoxes)
            if (!layRegion(box))
                return false;
        return true;
    };
    if (relay && relayChanged()) {
        KeepLayerFor(design, groups);
        putLayer();
        return;
    }
    // Dense marks (one for every few pixels) go into a layer kept for the next paints of the same picture. A
    // layer of fresh memory costs its pages: the first paint of a picture draws lines instead, unless threads
    // lay marks so dense (one for every two pixels) that lines cost more.
    const int64_t area = static_cast<int64_t>(markArea.Width()) * markArea.Height();
    const bool again = m_lastDrawRect == drawRect, firstOfPicture = m_lastDrawRect == CRect();
    // A picture scrolled is likely to be scrolled again; one of a new render or zoom to be painted again as it is.
    const bool scrolled = !again && m_lastDrawRect.Size() == drawRect.Size();
    m_lastDrawRect = drawRect;
    const bool threads = m_stripThreads > 1;
    const bool layered = again || static_cast<size_t>(area) <= m_layerRoom ||
                         (threads && (!firstOfPicture || shownMarks * 2 >= static_cast<double>(area)));
    // The picture not drawn yet: the marks go into the layer on the strip threads while it is, rather than
    // straight into its pixels after it.
    const int besideThreads = m_stripThreads != 0 ? m_stripThreads : CMarkStripWorkers::GetMachineThreads();
    const bool beside = !under.Asked() && besideThreads > 1 && copying && culled && layered &&
                        shownMarks * 16 >= static_cast<double>(area);
    // A new picture laid by this thread alone where the layer's room is there: into the layer, which costs a put
    // more than laying straight into the pixels but leaves the paint after it only the put.
    const bool keepNew = !scrolled && !beside && m_stripThreads <= 1 && static_cast<size_t>(area) <= m_layerRoom;
    // A new picture (its first paint, a scroll) with dense marks: laid straight into the DC's pixels where it
    // lets them be written plainly. If that fails half done, the lines drawn after cover every pixel it wrote.
    CDC::DirectPixels direct;
    if (!beside && !under.Draw())
        return;
    if (!again && !beside && !keepNew && copying && culled && shownMarks * 16 >= static_cast<double>(area) &&
        dc->GetDirectPixels(direct)) {
        CRect device(markArea);
        device.OffsetRect(direct.offX, direct.offY);
        CRect inside;
        m_layerColors.clear();
        if (inside.IntersectRect(device, direct.box) && inside == device && layRegion(markArea, &direct)) {
            dc->AddDrawnRect(device);
            return;
        }
        m_layerColors.clear();
    }
    if (copying && culled && layered && shownMarks * 16 >= static_cast<double>(area)) {
        m_layerArea = markArea;
        m_layerColors.clear();
        if (static_cast<size_t>(area) > m_layerRoom)
            MakeLayerRoom(static_cast<size_t>(area));
        if (layRegion(markArea, nullptr, beside ? besideThreads : 0)) {
            m_layerDrawRect = drawRect;
            KeepLayerFor(design, groups);
            putLayer();
            return;
        }
    }
    drawLines();
}

void DrawCenterCrossOverlay(CDC* dc, const CPattern& design, const CRect& drawRect) {
    const CCenterCrossSettings& cross = design.m_centerCross;
    if (!cross.shown)
        return;
    const int cx = (drawRect.left + drawRect.right) / 2;
    const int cy = (drawRect.top + drawRect.bottom) / 2;
    const bool invert = cross.color == static_cast<COLORREF>(-1);
    CPen pen;
    pen.CreatePen(PS_SOLID, cross.width, invert ? 0 : cross.color);
    CPen* old = dc->SelectObject(&pen);
    const int oldRop = invert ? dc->SetROP2(R2_NOT) : 0;
    DrawLine(dc, cx, drawRect.top, cx, drawRect.bottom);
    DrawLine(dc, drawRect.left, cy, drawRect.right, cy);
    if (invert)
        dc->SetROP2(oldRop);
    dc->SelectObject(old);
}
