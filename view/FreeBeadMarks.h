#pragma once
// Marks over the beads of parts that lie in no grid (rounds, stars): what a paint needs of such a part is kept
// with the view's bands, in the beads' order: their centres, the colour of each bead's mark (a byte a bead) and a
// box round the centres of each block of beads one after another. A ring's beads follow one another around it,
// so a block's box is small: a paint reads only the blocks whose marks can reach what it shows, and lays the plain
// marks of a block in a tight walk without reading a bead. Marks out of the beads' order are cut into pieces of
// beads one after another whose marks come in the groups' order, laid piece after piece in that order, so the
// marks of later groups cover those of earlier ones as where they are drawn one by one.

#include "design/BeadCell.h"
#include "palette/ColorSet.h"
#include "platform/WinTypes.h"
#include "view/FreeBeadMarkPlaces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class CColorGroups;
class CDesignPart;
class CPattern;

// Centres and half sizes nearer zero than this round the plain way: the edges of a million marks are rounded
// without a branch on each, the same as RoundToInt within the int range.
constexpr double kMarkPlainRange = 1 << 29;
inline int RoundPlainMarkEdge(double value) {
    const int t = static_cast<int>(value);
    const double fraction = value - t;
    return t + static_cast<int>(fraction >= 0.5) - static_cast<int>(fraction <= -0.5);
}

// What reading beads again after a change nobody told of found, of the rows of a grid or the blocks of beads in no
// grid [from, to): whether a bead lies elsewhere than kept; else the beads whose marks may show otherwise (up to
// `most` of them, all counted) and those of several sub-cells, in their order.
struct CMarkColorRead {
    int from = 0, to = 0;
    bool moved = false;
    std::vector<std::pair<int32_t, int32_t>> changed;
    size_t changedCount = 0;
    std::vector<int32_t> several;

    // Starts a read of the beads from `first` on; `was` are the beads that were of several sub-cells, in their
    // order (kept while the read goes on).
    void Begin(const std::vector<int32_t>& was, int32_t first) {
        moved = false, changed.clear(), changedCount = 0, several.clear();
        m_was = &was;
        m_next = static_cast<size_t>(std::lower_bound(was.begin(), was.end(), first) - was.begin());
    }
    // Whether a bead before `end` not yet read was of several sub-cells.
    bool WasSeveralBefore(size_t end) const {
        return m_next < m_was->size() && static_cast<size_t>((*m_was)[m_next]) < end;
    }
    // Reads bead b of the part, its byte `code` against the `kept` one (kept anew), in the beads' order; whether
    // its mark may show otherwise (counted, and noted up to `most`): another byte, or several sub-cells now
    // (`many`) or before.
    bool Read(int32_t part, int32_t b, uint8_t code, uint8_t& kept, bool many, size_t most) {
        const bool was = m_next < m_was->size() && (*m_was)[m_next] == b;
        m_next += was ? 1 : 0;
        if (code == kept && !many && !was)
            return false;
        kept = code;
        if (many)
            several.push_back(b);
        if (changed.size() < most)
            changed.emplace_back(part, b);
        ++changedCount;
        return true;
    }

private:
    const std::vector<int32_t>* m_was = nullptr;
    size_t m_next = 0;
};

// What a quick sweep of beads against what was kept of them found (SweepKeptBeads).
struct CKeptBeadsSweep {
    bool moved = false, other = false;
};
// Beads [0, n) swept against what was kept of them, without a branch on each: `moved` where a centre has other bits
// than (xs[i], ys[i]) (ys null: every height `y`), `other` where a bead may show another mark than its kept byte
// `kept[i]` (another byte of the palette's `codes`, a palette index past them, no sub-cell or several). Either may
// be set for beads that are the same: the caller looks at the beads one by one then.
CKeptBeadsSweep SweepKeptBeads(const CBeadCell* beads, size_t n, const double* xs, const double* ys, double y,
                               const uint8_t* kept, const std::vector<uint8_t>& codes);

// Cuts the marked beads (a byte not 0) of [from, to) into pieces of beads one after another whose marks' orders rise
// (`following`: follow one another), unmarked beads between them left in: add(first order, last order, first bead,
// end bead) for each piece in the beads' order. False where add says so.
template <class Add>
bool CutMarksIntoPieces(const uint8_t* bytes, const uint32_t* orders, int from, int to, bool following, Add&& add) {
    bool open = false;
    uint32_t first = 0, last = 0;
    int start = 0, end = 0;
    for (int b = from; b < to; ++b) {
        if (bytes[b] == 0)
            continue;
        const uint32_t o = orders[b];
        if (open && (following ? o == last + 1 : o > last)) {
            last = o, end = b + 1;
            continue;
        }
        if (open && !add(first, last, start, end))
            return false;
        open = true;
        first = last = o, start = b, end = b + 1;
    }
    return !open || add(first, last, start, end);
}

// Where the bytes of a run of beads are read and the beads' marks laid without a call a bead.
struct CMarkRunSpan {
    double left, right, top, bottom; // the centres (fractions) that can reach the shown part
    double originX, originY, width, height;
    double reachX, reachY, shownLeft, shownTop, shownRight, shownBottom;
    bool culled;
    double halfWidth, halfHeight;
};

// The cells a pen lays into: the cell of the area's top left corner, the cells of a row, the area (window pixels).
template <class Cell> struct CMarkCells {
    Cell* layer;
    size_t stride;
    CRect area;
};

class CFreeBeadMarks {
public:
    // Beads a block: a ring of a few thousand beads crosses a view in a few arcs of many blocks each.
    static constexpr int kBlock = kFreeMarkBlock;
    // The colour byte of a bead's mark that asks the bead (it is laid by the paint's own walk).
    static constexpr uint8_t kAskBead = 255;
    // The colour byte of a bead's mark, that of its sub-cell 0: kAskBead for a bead of no sub-cells, 0 for a hidden
    // sub-cell or one of no palette colour, else the byte `codes` gives its palette colour; an index past the
    // palette's gives its first colour, so such a bead is asked.
    static uint8_t CodeOf(const CBeadCell& cell, const std::vector<uint8_t>& codes, const CColorSet& palette) {
        if (cell.m_subCells.empty())
            return kAskBead;
        const CBeadSubCell& sub = cell.m_subCells.data()[0];
        const int index = sub.m_colorIndex;
        if (!sub.m_shown)
            return 0;
        if (index >= 0 && static_cast<size_t>(index) < codes.size())
            return codes[static_cast<size_t>(index)];
        return palette.GetColor(index) == nullptr ? 0 : kAskBead;
    }

    struct Part {
        bool usable = false;
        // The centres, fractions of the design's width and height, block after block: a block's kBlock centres
        // across, then its kBlock heights, so that a block is read in one stream.
        std::vector<double> centres;
        std::vector<uint8_t> codes; // sub-cell 0's mark: 0 none, kAskBead, else 1 + an index of the mark colours
        std::vector<uint8_t> shows; // whether a bead may show a mark: its code, or sub-cells past the first
        const double* Xs(size_t block) const { return centres.data() + block * 2 * kBlock; }
        const double* Ys(size_t block) const { return centres.data() + block * 2 * kBlock + kBlock; }
        // By block: the beads that may show a mark, [first, end) from the block's first, and the least and most
        // centres of those (left, top, right, bottom); a block with a centre that is no number is laid as where
        // it reaches past the area. A star's beads of its hidden side lie in long runs, passed over so.
        std::vector<std::array<uint8_t, 2>> spans;
        std::vector<std::array<double, 4>> boxes;
    };

    // Kept for a part that lies in no grid, made as the bands are; `code(cell)` gives a bead's colour byte. The
    // least and most centres (left, top, right, bottom) of the part's beads are taken into `extent`, and
    // `extentKnown` turns false where a centre is no number. False where the part cannot be kept.
    template <class Code>
    bool Make(int part, const CDesignPart& beads, Code&& code, std::array<double, 4>& extent, bool& extentKnown);
    // A part in a grid has none.
    void Drop(int part);
    const Part* Find(int part) const {
        return part >= 0 && static_cast<size_t>(part) < m_parts.size() && m_parts[static_cast<size_t>(part)].usable
                   ? &m_parts[static_cast<size_t>(part)]
                   : nullptr;
    }
    // A bead of the part that shows another colour now.
    void SetCode(int part, int bead, uint8_t code, const CDesignPart& beads);
    // After a change nobody told of: reads the blocks [read.from, read.to) of a kept part's beads (as many as it
    // keeps) against the kept centres and colour bytes, with the palette's colour bytes `codes`; `severalBefore`
    // are the beads that were of several sub-cells, in their order. Where no bead moved, the changed beads' bytes
    // are kept anew, and the spans of their blocks where they came to show a mark or ceased to. A bead of several
    // sub-cells, now or before, counts as changed: its byte tells nothing of its other sub-cells.
    void ReadAgain(int part, const CDesignPart& beads, const std::vector<uint8_t>& codes,
                   const std::vector<int32_t>& severalBefore, size_t most, CMarkColorRead& read);
    static int BlockCount(const Part& part) { return static_cast<int>((part.codes.size() + kBlock - 1) / kBlock); }

    // Beads [from, to) of a part whose marks come in the groups' order, from the order `first` to `last`.
    struct Piece {
        uint32_t first, last;
        int32_t part, from, to;
    };
    // Cuts the marks out of the beads' order into pieces (Pieces); whether they could be: every marked part
    // kept here and not too many pieces. Made again only when the groups changed; a few changed marks cut only
    // the pieces they lie in.
    bool ArePiecesUsable(const CPattern& design, const CColorGroups& groups);
    const std::vector<Piece>& Pieces() const { return m_pieces; }

    // Appends the runs of beads of [first, end) whose blocks can reach the span, in the beads' order.
    static void AppendRuns(const Part& part, const CMarkRunSpan& k, int first, int end,
                           std::vector<std::pair<int32_t, int32_t>>& runs);

    // Lays the marks of the beads [first, end) that are marked plainly (sub-cell 0 alone, a colour byte whose
    // `laid` is set), in the beads' order, into `to`: each as a pen lays it, its lines cut to the area. Every
    // other marked bead that is not in the tail bits (and is of the pass, with passes) goes to other(bead) in
    // its turn; false when `other` says so. The halves must round plainly (kMarkPlainRange).
    template <class Cell, class Other>
    static bool Lay(const Part& part, const CMarkCells<Cell>& to, const std::array<Cell, 256>& cells,
                    const std::array<bool, 256>& laid, const uint8_t* bytes, const uint64_t* tailBits,
                    const uint8_t* passes, uint8_t pass, int first, int end, const CMarkRunSpan& k, Other&& other);

private:
    enum class Reach { none, inside, edge };
    // Whether the marks of a block's beads can reach the area of the span, and whether every one of them lies
    // inside it, a few cells in from its edges.
    static Reach BlockReach(const std::array<double, 4>& box, const CMarkRunSpan& k, const CRect& area);
    // Whether any of the beads is marked.
    static bool AnyMarked(const uint8_t* bytes, int count);
    // Whether the mark of any of the first `count` beads placed has no cell either way.
    static bool AnyLaysNothing(const CFreeMarkPlaces& places, int count) {
        bool none = false;
        for (int i = 0; i < count; ++i)
            none |= (places.rowCells[i] | places.columnCells[i]) == 0;
        return none;
    }
    // Every marked bead of [first, end) (not in the tail bits, of the pass) to other(bead).
    template <class Other>
    static bool AskAll(const uint8_t* bytes, const uint64_t* tailBits, const uint8_t* passes, uint8_t pass, int first,
                       int end, Other& other) {
        for (int b = first; b < end; ++b)
            if (bytes[b] != 0 && !(tailBits != nullptr && (tailBits[b >> 6] >> (b & 63) & 1) != 0) &&
                !(passes != nullptr && passes[b] != pass) && !other(b))
                return false;
        return true;
    }
    // The places of the marks of beads [first, end) of a block: worked out for all of them at once (a few at a
    // time where the processor can), then laid one after another; at the `edge` of the area, cut to it.
    template <bool kFiltered, class Cell, class Other>
    static bool LayPlaced(const Part& part, const CMarkCells<Cell>& to, const std::array<Cell, 256>& cells,
                          const std::array<bool, 256>& laid, const uint8_t* bytes, const uint64_t* tailBits,
                          const uint8_t* passes, uint8_t pass, int first, int end, const CMarkRunSpan& k, bool edge,
                          Other& other);
    // The span and box of a block; its centres taken into `extent` (left, top, right, bottom) where they are
    // numbers, false where one is none.
    static bool MakeBlock(Part& part, size_t block, std::array<double, 4>& extent);
    // Where a block reaches (none where it has no marked bead that may show), and its beads [from, until) of
    // [first, end).
    static Reach FindReach(const Part& part, size_t block, const uint8_t* bytes, int first, int end,
                           const CMarkRunSpan& k, const CRect& area, int& from, int& until);

    // Whether the part's marks can be cut into pieces.
    bool IsPartCut(const CPattern& design, const CColorGroups& groups, int part) const;
    // Adds the piece of the marked beads of [from, to) of a part whose marks' orders rise there (none where none
    // is marked).
    static void AddPiece(const CColorGroups& groups, int part, int from, int to, std::vector<Piece>& pieces);
    // Puts the pieces in the groups' order; false where their orders interleave.
    bool SortPieces();
    // Cuts the pieces the beads of m_changes lie in; false where that does not give pieces in order.
    bool CutChanged(const CPattern& design, const CColorGroups& groups);
    static constexpr size_t kMostChanges = 64;

    std::vector<Part> m_parts;
    std::vector<Piece> m_pieces;
    const CColorGroups* m_piecesGroups = nullptr;
    uint64_t m_piecesStamp = 0;
    bool m_piecesMade = false, m_piecesUsable = false;
    // The groups last seen in the beads' order, and their stamp then.
    const CColorGroups* m_inOrderGroups = nullptr;
    uint64_t m_inOrderStamp = 0;
    std::vector<std::pair<int32_t, int32_t>> m_changes, m_changed;
};

template <class Code>
bool CFreeBeadMarks::Make(int part, const CDesignPart& beads, Code&& code, std::array<double, 4>& extent,
                          bool& extentKnown) {
    if (part < 0)
        return false;
    if (m_parts.size() <= static_cast<size_t>(part))
        m_parts.resize(static_cast<size_t>(part) + 1);
    Part& kept = m_parts[static_cast<size_t>(part)];
    const CBeadCells& cells = beads.m_beads;
    const size_t count = cells.size(), blocks = (count + kBlock - 1) / kBlock;
    kept.centres.resize(blocks * 2 * kBlock);
    kept.codes.resize(count), kept.shows.resize(count);
    kept.spans.resize(blocks), kept.boxes.resize(blocks);
    bool usable = true;
    // Block by block: the centres, codes, and the span and box of the beads that may show a mark.
    std::array<double, 4> least{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    bool finite = true;
    for (size_t block = 0; block < blocks; ++block) {
        const size_t from = block * kBlock, until = std::min(count, from + kBlock);
        double* const xs = kept.centres.data() + block * 2 * kBlock;
        double* const ys = xs + kBlock;
        std::fill(xs + (until - from), xs + kBlock, 0.0), std::fill(ys + (until - from), ys + kBlock, 0.0);
        for (size_t b = from; b < until; ++b) {
            const CBeadCell& cell = cells[b];
            xs[b - from] = cell.m_x, ys[b - from] = cell.m_y;
            const uint8_t c = code(cell);
            kept.codes[b] = c;
            kept.shows[b] = c != 0 || cell.m_subCells.size() > 1;
            // The walk lays a bead's first sub-cell as one of the whole bead.
            usable = usable && cell.GetDrawDivisions() == 1;
        }
        finite = MakeBlock(kept, block, least) && finite;
    }
    for (size_t i = 0; i < 2; ++i)
        extent[i] = std::min(extent[i], least[i]), extent[i + 2] = std::max(extent[i + 2], least[i + 2]);
    extentKnown = extentKnown && finite;
    kept.usable = usable;
    m_piecesMade = false;
    return usable;
}

template <class Cell, class Other>
bool CFreeBeadMarks::Lay(const Part& part, const CMarkCells<Cell>& to, const std::array<Cell, 256>& cells,
                         const std::array<bool, 256>& laid, const uint8_t* bytes, const uint64_t* tailBits,
                         const uint8_t* passes, uint8_t pass, int first, int end, const CMarkRunSpan& k,
                         Other&& other) {
    end = std::min(end, static_cast<int>(part.codes.size()));
    const bool filtered = tailBits != nullptr || passes != nullptr;
    // The places inside the area are counted in 32 bits.
    const bool placeable = static_cast<double>(to.area.Height()) * static_cast<double>(to.stride) < 0x7FFFFFFF;
    // The blocks that reach the area, each found while the one before is laid and its beads fetched meanwhile:
    // blocks passed over leave gaps the processor does not foresee.
    const auto next = [&](int block, Reach& reach, int& from, int& until) {
        for (reach = Reach::none; block * kBlock < end; ++block) {
            reach = FindReach(part, static_cast<size_t>(block), bytes, first, end, k, to.area, from, until);
            if (reach != Reach::none)
                break;
        }
        if (reach != Reach::none) {
            const char* at = reinterpret_cast<const char*>(part.Xs(static_cast<size_t>(block)));
            for (size_t line = 0; line < 2 * kBlock * sizeof(double); line += 64)
                __builtin_prefetch(at + line);
            __builtin_prefetch(part.codes.data() + from), __builtin_prefetch(bytes + from);
        }
        return block;
    };
    Reach reach = Reach::none, nextReach = Reach::none;
    int from = 0, until = 0, nextFrom = 0, nextUntil = 0;
    for (int block = next(std::max(first, 0) / kBlock, reach, from, until); reach != Reach::none;
         reach = nextReach, from = nextFrom, until = nextUntil) {
        block = next(block + 1, nextReach, nextFrom, nextUntil);
        const bool edge = reach != Reach::inside;
        const bool laidAll =
            !placeable ? AskAll(bytes, tailBits, passes, pass, from, until, other)
            : filtered
                ? LayPlaced<true>(part, to, cells, laid, bytes, tailBits, passes, pass, from, until, k, edge, other)
                : LayPlaced<false>(part, to, cells, laid, bytes, tailBits, passes, pass, from, until, k, edge, other);
        if (!laidAll)
            return false;
    }
    return true;
}

template <bool kFiltered, class Cell, class Other>
bool CFreeBeadMarks::LayPlaced(const Part& part, const CMarkCells<Cell>& to, const std::array<Cell, 256>& cells,
                               const std::array<bool, 256>& laid, const uint8_t* bytes, const uint64_t* tailBits,
                               const uint8_t* passes, uint8_t pass, int first, int end, const CMarkRunSpan& k,
                               bool edge, Other& other) {
    const CFreeMarkPlacing placing{k.originX,
                                   k.originY,
                                   k.width,
                                   k.height,
                                   k.halfWidth,
                                   k.halfHeight,
                                   to.area.left,
                                   to.area.top,
                                   to.area.right,
                                   to.area.bottom,
                                   static_cast<int32_t>(to.stride),
                                   k.left,
                                   k.top,
                                   k.right,
                                   k.bottom,
                                   k.reachX,
                                   k.reachY,
                                   k.shownLeft,
                                   k.shownTop,
                                   k.shownRight,
                                   k.shownBottom,
                                   k.culled};
    CFreeMarkPlaces places;
    const size_t block = static_cast<size_t>(first / kBlock), offset = static_cast<size_t>(first % kBlock);
    const int most =
        PlaceFreeMarks(part.Xs(block) + offset, part.Ys(block) + offset, end - first, placing, edge, places);
    const uint8_t* const codes = part.codes.data();
    Cell* const layer = to.layer;
    const ptrdiff_t stride = static_cast<ptrdiff_t>(to.stride);
    Cell spare = 0; // where the cells a line has not go
    // Whether the bead is laid here (else passed over, or laid by `other`: false when it says so).
    bool stop = false;
    const auto plain = [&](int b) {
        const uint8_t byte = bytes[b];
        if (byte == 0)
            return false;
        if constexpr (kFiltered)
            if ((tailBits != nullptr && (tailBits[b >> 6] >> (b & 63) & 1) != 0) ||
                (passes != nullptr && passes[b] != pass))
                return false;
        const uint8_t code = codes[b];
        if (byte != 1 || code == kAskBead) {
            stop = !other(b);
            return false;
        }
        // A hidden sub-cell or one of no palette colour shows no mark; nor does a bead the tests passed over.
        const int32_t state = edge ? places.state[b - first] : CFreeMarkPlaces::kLaid;
        if (code == 0 || state == CFreeMarkPlaces::kPassedOver)
            return false;
        if (laid[code] && state == CFreeMarkPlaces::kLaid)
            return true;
        stop = !other(b);
        return false;
    };
    // Lays each bead laid here with lay(place, number), in the beads' order. Inside the area every bead passes
    // the tests, so a run of beads marked plainly (a byte of sub-cell 0 alone, a colour laid here) is laid with
    // one question a bead; the first other bead is put to plain() as every bead at the edge is.
    const auto walk = [&](auto&& lay) {
        for (int b = first; b < end; ++b) {
            if constexpr (!kFiltered) {
                if (!edge) {
                    for (; b < end; ++b) {
                        const uint8_t code = codes[b];
                        if (!((bytes[b] == 1) & laid[code]))
                            break;
                        lay(static_cast<size_t>(b - first), cells[code]);
                    }
                    if (b == end)
                        break;
                }
            }
            if (plain(b))
                lay(static_cast<size_t>(b - first), cells[codes[b]]);
            else if (stop)
                return false;
        }
        return true;
    };
    if (most <= 1) {
        // Beads of a pixel or two: a cell or none each way, laid without a branch on which.
        return walk([&](size_t i, Cell number) {
            *(places.rowCells[i] > 0 ? layer + places.row[i] : &spare) = number;
            *(places.columnCells[i] > 0 ? layer + places.column[i] : &spare) = number;
        });
    }
    if (most == 2 && !edge && !AnyLaysNothing(places, end - first)) {
        // Lines of one or two cells each way (beads of two or three pixels, as a ring's fitted), laid as four
        // cells without a branch: a line's one cell twice, a line of none on the other's first cell.
        const int32_t down = static_cast<int32_t>(stride);
        return walk([&](size_t i, Cell number) {
            const int32_t row = places.row[i], column = places.column[i];
            const int32_t rowCells = places.rowCells[i], columnCells = places.columnCells[i];
            const int32_t rowAt = row + ((column - row) & -static_cast<int32_t>(rowCells == 0));
            const int32_t columnAt = column + ((row - column) & -static_cast<int32_t>(columnCells == 0));
            layer[rowAt] = number, layer[rowAt + (rowCells >> 1)] = number;
            layer[columnAt] = number, layer[columnAt + down * (columnCells >> 1)] = number;
        });
    }
    return walk([&](size_t i, Cell number) {
        const ptrdiff_t row = places.row[i], column = places.column[i];
        const int32_t rowCells = places.rowCells[i], columnCells = places.columnCells[i];
        if (rowCells <= 2 && columnCells <= 2) {
            // A mark of a few cells each way (as on beads of a few pixels) laid without a branch on its sizes,
            // which change from bead to bead as the edges round.
            *(rowCells > 0 ? layer + row : &spare) = number;
            *(rowCells > 1 ? layer + row + 1 : &spare) = number;
            *(columnCells > 0 ? layer + column : &spare) = number;
            *(columnCells > 1 ? layer + column + stride : &spare) = number;
            return;
        }
        for (ptrdiff_t c = 0; c < rowCells; ++c)
            layer[row + c] = number;
        for (ptrdiff_t c = 0; c < columnCells; ++c)
            layer[column + c * stride] = number;
    });
}
