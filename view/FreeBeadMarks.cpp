/*
 * Works out the grid cells that the row and the column of each bead's mark cover, and keeps for
 * each part what lets whole blocks of beads be judged at once. MakeBlock boils a block down to a
 * span of showing beads and a box of their centres; FindReach and AppendRuns put that box through
 * BlockReach to pass a block over or take it. A change to a bead's shows must therefore be
 * followed by MakeBlock, as SetCode and ReadAgain do. Apart from this, ArePiecesUsable cuts the
 * groups' marks into pieces that can be taken in rising order, and keeps its answer under the
 * groups' stamp until that changes or Drop is called.
 */
#include "view/FreeBeadMarks.h"

#include "design/ColorGroup.h"
#include "design/Pattern.h"
#include "foundation/CpuFeatures.h"

#include <bit>
#include <cstring>

// Picks the widest version the processor can run. The AVX-512 one takes no edge flag and neither
// cuts lines to the area nor writes places.state, so it serves only beads known to lie inside;
// with edge set the choice starts at AVX2.
int PlaceFreeMarks(const double* xs, const double* ys, int count, const CFreeMarkPlacing& placing, bool edge,
                   CFreeMarkPlaces& places) {
#if defined(__x86_64__) || defined(__i386__)
    if (!edge && CpuHasAvx512f())
        return PlaceFreeMarksInsideAvx512(xs, ys, count, placing, places);
    if (CpuHasAvx2())
        return PlaceFreeMarksAvx2(xs, ys, count, placing, edge, places);
#endif
    return PlaceFreeMarksPlain(xs, ys, count, placing, edge, places);
}

// Each mark is a row and a column of cells through the middle of its rounded rectangle, one cell
// in from its sides. Gives back the longest line's count of cells. With edge unset nothing is
// tested or cut, so the caller must know that all the beads' cells lie in the area.
int PlaceFreeMarksPlain(const double* xs, const double* ys, int count, const CFreeMarkPlacing& placing, bool edge,
                        CFreeMarkPlaces& places) {
    // A line's cells from `from` towards `until`, the end left out: its first cell and how many; at the edge cut
    // to [low, high) and none where it is not shown.
    const auto line = [edge](int from, int until, int low, int high, bool shown, int32_t& first, int32_t& cells) {
        // A line may run backwards when the mark is tiny, and its lowest cell is then the one
        // before from. With edges 10 and 16, from 11 until 15 gives cells 11 to 14; edges 10 and
        // 12 give none; edges 10 and 10, from 11 until 9, give first 10 and two cells, 10 and 11.
        // The count is always the distance between from and until before any cut.
        first = std::min(from, until + 1);
        int last = from != until ? std::max(until, from + 1) : first;
        if (edge) {
            // Cut to an area of [0, 100), cells 98 to 102 become first 98 and two cells. A line
            // wholly outside ends with last equal to first, so its count is 0 and never negative.
            first = std::max(first, low);
            last = shown ? std::max(first, std::min(last, high)) : first;
        }
        cells = last - first;
    };
    int32_t most = 0;
    for (int i = 0; i < count; ++i) {
        const double x = xs[i], y = ys[i];
        const double cx = placing.originX + placing.width * x, cy = placing.originY + placing.height * y;
        int32_t& state = places.state[i];
        state = CFreeMarkPlaces::kLaid;
        if (edge) {
            // The order matters: a bead out of the span or out of sight is passed over even if its
            // centre is too large for the plain rounding. The range test is written as a negated
            // "less than" because comparisons with NaN are false, so a NaN centre that gets this
            // far becomes kAsked and is never turned into an int.
            if (y < placing.spanTop || y > placing.spanBottom || x < placing.spanLeft || x > placing.spanRight ||
                (placing.culled &&
                 (cx + placing.reachX < placing.shownLeft || cx - placing.reachX > placing.shownRight ||
                  cy + placing.reachY < placing.shownTop || cy - placing.reachY > placing.shownBottom)))
                state = CFreeMarkPlaces::kPassedOver;
            else if (!(std::fabs(cx) < kMarkPlainRange && std::fabs(cy) < kMarkPlainRange))
                state = CFreeMarkPlaces::kAsked;
            if (state != CFreeMarkPlaces::kLaid) {
                // Only the counts are cleared; row and column keep whatever they held, so they
                // mean nothing for a bead that is not kLaid.
                places.rowCells[i] = places.columnCells[i] = 0;
                continue;
            }
        }
        const int l = RoundPlainMarkEdge(cx - placing.halfWidth), r = RoundPlainMarkEdge(cx + placing.halfWidth);
        const int t = RoundPlainMarkEdge(cy - placing.halfHeight), b = RoundPlainMarkEdge(cy + placing.halfHeight);
        // Int division cuts towards zero, so edges -3 and 0 have their middle at -1, not -2. The
        // vector code has to do the same for its places to agree.
        const int mx = (l + r) / 2, my = (t + b) / 2;
        int32_t rowFirst = 0, columnFirst = 0;
        line(l + 1, r - 1, placing.left, placing.right, my >= placing.top && my < placing.bottom, rowFirst,
             places.rowCells[i]);
        line(t + 1, b - 1, placing.top, placing.bottom, mx >= placing.left && mx < placing.right, columnFirst,
             places.columnCells[i]);
        // A line whose middle lies outside the area already has no cells; the clamp only keeps its
        // place within the grid's rows. It needs an area of at least one row and one column, since
        // std::clamp requires its low bound not to exceed its high one.
        const int rowAt = edge ? std::clamp(my, placing.top, placing.bottom - 1) : my;
        const int columnAt = edge ? std::clamp(mx, placing.left, placing.right - 1) : mx;
        // Places count cells from the area's top left corner. With stride 100, top 20 and left 10,
        // a row at my 25 whose first cell is 13 lies at 5 * 100 + 3 = 503. The next cell of a row
        // is one further on, the next of a column a whole stride.
        places.row[i] = (rowAt - placing.top) * placing.stride + (rowFirst - placing.left);
        places.column[i] = (columnFirst - placing.top) * placing.stride + (columnAt - placing.left);
        most = std::max({most, places.rowCells[i], places.columnCells[i]});
    }
    return most;
}

// Narrows [first, end) to the block's showing beads and asks for the box's reach only if one of
// their bytes is set. The bytes are indexed by bead within the part, not within the block. On
// Reach::none, from and until are still written and may be the wrong way round.
CFreeBeadMarks::Reach CFreeBeadMarks::FindReach(const Part& part, size_t block, const uint8_t* bytes, int first,
                                                int end, const CMarkRunSpan& k, const CRect& area, int& from,
                                                int& until) {
    const std::array<uint8_t, 2>& span = part.spans[block];
    const int start = static_cast<int>(block) * kBlock;
    from = std::max(first, start + span[0]), until = std::min(end, start + span[1]);
    if (from >= until || !AnyMarked(bytes + from, until - from))
        return Reach::none;
    return BlockReach(part.boxes[block], k, area);
}

// Gathers eight bytes at a time through memcpy, which asks no alignment of the pointer, then the
// rest singly: 19 bytes are two words and three bytes. A count of zero gives false.
bool CFreeBeadMarks::AnyMarked(const uint8_t* bytes, int count) {
    uint64_t any = 0;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + i, 8);
        any |= word;
    }
    for (; i < count; ++i)
        any |= bytes[i];
    return any != 0;
}

// Returns whether every centre of the block is finite, including those outside its span. The
// extent is only ever widened, by all finite centres, so a caller can run it over block after
// block; the box covers the span alone. The span must be made first, since the box depends on it.
bool CFreeBeadMarks::MakeBlock(Part& part, size_t block, std::array<double, 4>& extent) {
    const size_t from = block * kBlock, count = std::min(part.codes.size() - from, static_cast<size_t>(kBlock));
    const double* const xs = part.Xs(block);
    const double* const ys = part.Ys(block);
    size_t first = count, end = 0;
    for (size_t i = 0; i < count; ++i)
        if (part.shows[from + i] != 0)
            first = std::min(first, i), end = i + 1;
    // With beads 3 and 7 showing the span is [3, 8). With none, first is still count and end 0,
    // and this makes the span [0, 0), which readers take as empty. Both ends are kept in a byte,
    // so kBlock may not exceed 255.
    first = std::min(first, end);
    part.spans[block] = {static_cast<uint8_t>(first), static_cast<uint8_t>(end)};
    // The block's centres, and those of its span.
    std::array<double, 4> all{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL}, box = all;
    bool numbers = true, spanNumbers = true;
    for (size_t i = 0; i < count; ++i) {
        const double x = xs[i], y = ys[i];
        const bool number = std::isfinite(x) && std::isfinite(y);
        numbers = numbers && number;
        if (!number)
            continue;
        all = {std::min(all[0], x), std::min(all[1], y), std::max(all[2], x), std::max(all[3], y)};
        if (i >= first && i < end)
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    }
    for (size_t i = first; i < end; ++i)
        spanNumbers = spanNumbers && std::isfinite(xs[i]) && std::isfinite(ys[i]);
    // One centre in the span that is not finite spoils the whole box on purpose: BlockReach finds
    // NaN in no order and answers edge, so no bead is skipped on a box that leaves it out.
    part.boxes[block] = spanNumbers ? box : std::array<double, 4>{NAN, NAN, NAN, NAN};
    for (size_t i = 0; i < 2; ++i)
        extent[i] = std::min(extent[i], all[i]), extent[i + 2] = std::max(extent[i + 2], all[i + 2]);
    return numbers;
}

// The pieces are forgotten even for a part out of range, because IsPartCut depends on the kept
// parts and an answer held under an unchanged stamp could otherwise outlive them.
void CFreeBeadMarks::Drop(int part) {
    if (part >= 0 && static_cast<size_t>(part) < m_parts.size())
        m_parts[static_cast<size_t>(part)] = Part();
    m_piecesMade = false;
}

// Does nothing where the part is not kept or its bead count no longer matches the design's, since
// the index could then name another bead. A bead of several sub-cells shows even with code 0.
void CFreeBeadMarks::SetCode(int part, int bead, uint8_t code, const CDesignPart& beads) {
    if (part < 0 || static_cast<size_t>(part) >= m_parts.size())
        return;
    Part& kept = m_parts[static_cast<size_t>(part)];
    if (bead < 0 || static_cast<size_t>(bead) >= kept.codes.size() || kept.codes.size() != beads.m_beads.size())
        return;
    kept.codes[static_cast<size_t>(bead)] = code;
    // A bead that comes to show a mark may widen its block's span.
    kept.shows[static_cast<size_t>(bead)] = code != 0 || beads.m_beads[static_cast<size_t>(bead)].m_subCells.size() > 1;
    // The centres have not moved, so the extent MakeBlock widens here is thrown away; only the
    // span and box are wanted.
    std::array<double, 4> extent{};
    MakeBlock(kept, static_cast<size_t>(bead) / kBlock, extent);
}

// Tests in the design's units first, then in window pixels. Reach::none means that no bead of the
// box can show, inside that all can be laid without cutting, and edge that each must be tested by
// itself; whatever is in doubt falls to edge.
CFreeBeadMarks::Reach CFreeBeadMarks::BlockReach(const std::array<double, 4>& box, const CMarkRunSpan& k,
                                                 const CRect& area) {
    const auto [minX, minY, maxX, maxY] = box;
    // A box of no numbers (a centre that is none) is read bead by bead.
    if (!(minX <= maxX && minY <= maxY))
        return Reach::edge;
    if (maxY < k.top || minY > k.bottom || maxX < k.left || minX > k.right)
        return Reach::none;
    // The centres in window pixels: the design's placing keeps their order, so every bead's lies between.
    const double x0 = k.originX + k.width * minX, x1 = k.originX + k.width * maxX;
    const double y0 = k.originY + k.height * minY, y1 = k.originY + k.height * maxY;
    // A negative width or height turns the order of the two ends round, so they are sorted again
    // before any comparison.
    const double left = std::min(x0, x1), right = std::max(x0, x1);
    const double top = std::min(y0, y1), bottom = std::max(y0, y1);
    if (k.culled && (right + k.reachX < k.shownLeft || left - k.reachX > k.shownRight ||
                     bottom + k.reachY < k.shownTop || top - k.reachY > k.shownBottom))
        return Reach::none;
    // A mark's cells lie within its bead's half size and two cells more of its centre; inside, every bead passes
    // the tests a bead at the edge is put to.
    const double halfWidth = std::fabs(k.halfWidth), halfHeight = std::fabs(k.halfHeight);
    // With centres from 50 to 90 and a half width of 6, the area must reach from 42 or less to 100
    // or more. Where marks are culled, the centres themselves must lie in the shown part, which is
    // stricter than the test with reachX and reachY that rules a block out.
    const bool inside =
        minY >= k.top && maxY <= k.bottom && minX >= k.left && maxX <= k.right && left - halfWidth - 2 >= area.left &&
        right + halfWidth + 4 <= area.right && top - halfHeight - 2 >= area.top &&
        bottom + halfHeight + 4 <= area.bottom &&
        (!k.culled || (left >= k.shownLeft && right <= k.shownRight && top >= k.shownTop && bottom <= k.shownBottom));
    return inside ? Reach::inside : Reach::edge;
}

// Adds the stretches of beads [from, until) that may show, in rising order. The runs are appended
// to what the vector holds, so the first may join on to a run left there by an earlier call.
void CFreeBeadMarks::AppendRuns(const Part& part, const CMarkRunSpan& k, int first, int end,
                                std::vector<std::pair<int32_t, int32_t>>& runs) {
    end = std::min(end, static_cast<int>(part.codes.size()));
    // The area only tells which blocks are inside it, which a run does not need.
    const CRect area(0, 0, 0, 0);
    for (int block = std::max(first, 0) / kBlock; block * kBlock < end; ++block) {
        const std::array<uint8_t, 2>& span = part.spans[static_cast<size_t>(block)];
        const int from = std::max(first, block * kBlock + span[0]);
        const int until = std::min(end, block * kBlock + span[1]);
        if (from >= until || BlockReach(part.boxes[static_cast<size_t>(block)], k, area) == Reach::none)
            continue;
        // Neighbouring blocks join only when one span ends at its block's end and the next starts
        // at its block's beginning; unshowing beads between them start a new run.
        if (!runs.empty() && runs.back().second == from)
            runs.back().second = until;
        else
            runs.emplace_back(from, until);
    }
}

// Tries the cheapest way first: the answer kept for this stamp, then a recut around a few changed
// beads, then a full cut. A false answer is kept too, so a failed cut is not tried again until the
// stamp changes.
bool CFreeBeadMarks::ArePiecesUsable(const CPattern& design, const CColorGroups& groups) {
    const uint64_t stamp = groups.GetStamp();
    if (m_piecesMade && m_piecesGroups == &groups && m_piecesStamp == stamp)
        return m_piecesUsable;
    const bool known = groups.AreBeadOrdersKnown();
    // A few changes since the pieces were cut, or since the groups were in the beads' order (each part then one
    // piece), cut only the pieces they lie in.
    const bool fromPieces = known && m_piecesMade && m_piecesUsable && m_piecesGroups == &groups &&
                            groups.GetChangedBeadsSince(m_piecesStamp, m_changes) && m_changes.size() <= kMostChanges;
    // Asked only if the first way is ruled out, as both fill m_changes and CutChanged must read
    // the list that belongs to the pieces it starts from. Both must also be settled before the
    // stamps below are overwritten.
    const bool fromBeadOrder = !fromPieces && known && m_inOrderGroups == &groups &&
                               groups.GetChangedBeadsSince(m_inOrderStamp, m_changes) &&
                               m_changes.size() <= kMostChanges;
    // Groups in bead order get no pieces, but their stamp is kept so that the first few changes
    // after it can be cut from one piece for each part.
    if (groups.IsInBeadOrder())
        m_inOrderGroups = &groups, m_inOrderStamp = stamp;
    m_piecesMade = true, m_piecesUsable = false;
    m_piecesGroups = &groups, m_piecesStamp = stamp;
    if (!known || groups.IsInBeadOrder()) {
        m_pieces.clear();
        return false;
    }
    bool cutBefore = fromPieces;
    if (fromBeadOrder) {
        // Each part's marks one piece, as they were.
        m_pieces.clear();
        cutBefore = true;
        for (int p = 0; p < design.GetPartCount() && groups.GetBeadList(p) != nullptr; ++p) {
            const std::vector<uint8_t>& bytes = *groups.GetBeadList(p);
            // A part that cannot be cut is no hindrance as long as it has no marks; a single
            // marked byte in it rules this way out, since its marks would be in no piece.
            if (IsPartCut(design, groups, p))
                AddPiece(groups, p, 0, design.GetPart(p).GetBeadCount(), m_pieces);
            else
                cutBefore = cutBefore && std::none_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b != 0; });
        }
    }
    // If the recut fails, m_pieces may be half changed; the full cut below clears it before use.
    if (cutBefore && CutChanged(design, groups)) {
        m_piecesUsable = true;
        return true;
    }
    // Past this many pieces the paint walks the groups instead.
    const size_t most = 64 + groups.size() / 16;
    // A piece runs while its marks' orders rise; where such pieces' orders interleave, while they follow one
    // another (an order belongs to one group, so pieces of orders one after another never interleave).
    for (const bool following : {false, true}) {
        // Say one part has orders 1, 5, 9 and another 3, 4. Rising pieces span 1 to 9 and 3 to 4,
        // which overlap, so the first pass fails. The second cuts 1, 5 and 9 apart and keeps 3 to
        // 4 whole, and these sort cleanly.
        m_pieces.clear();
        bool cut = true;
        for (int p = 0; cut && p < design.GetPartCount(); ++p) {
            const std::vector<uint8_t>* list = groups.GetBeadList(p);
            if (list == nullptr)
                break;
            const std::vector<uint32_t>* orders = groups.GetBeadOrders(p);
            const int count = std::min(static_cast<int>(list->size()), design.GetPart(p).GetBeadCount());
            const uint8_t* bytes = list->data();
            if (!IsPartCut(design, groups, p)) {
                cut = std::none_of(bytes, bytes + std::max(count, 0), [](uint8_t byte) { return byte != 0; });
                continue;
            }
            cut = CutMarksIntoPieces(bytes, orders->data(), 0, count, following,
                                     [&](uint32_t first, uint32_t last, int from, int to) {
                                         // Returning false stops the cutting once the limit is
                                         // reached. For groups of size 1600 that is 64 + 100 = 164
                                         // pieces, counted over all parts together.
                                         if (m_pieces.size() >= most)
                                             return false;
                                         m_pieces.push_back(Piece{first, last, p, from, to});
                                         return true;
                                     });
        }
        if (cut && SortPieces()) {
            m_piecesUsable = true;
            return true;
        }
    }
    m_pieces.clear();
    return false;
}

// AddPiece follows the list and orders without checking them, so this must have held for a part
// before its beads are handed over.
bool CFreeBeadMarks::IsPartCut(const CPattern& design, const CColorGroups& groups, int part) const {
    const std::vector<uint8_t>* list = groups.GetBeadList(part);
    const std::vector<uint32_t>* orders = groups.GetBeadOrders(part);
    const Part* kept = Find(part);
    return list != nullptr && kept != nullptr && orders != nullptr && orders->size() >= list->size() &&
           kept->codes.size() == static_cast<size_t>(design.GetPart(part).GetBeadCount());
}

// Trims unmarked beads from both ends, so that first and last are orders of real marks: bytes 0,
// 3, 0, 5, 0 give the piece [1, 4). Unmarked beads may stay in the middle. A stretch with no marks
// adds nothing. The caller answers for the orders rising from one end to the other.
void CFreeBeadMarks::AddPiece(const CColorGroups& groups, int part, int from, int to, std::vector<Piece>& pieces) {
    const std::vector<uint8_t>& bytes = *groups.GetBeadList(part);
    const std::vector<uint32_t>& orders = *groups.GetBeadOrders(part);
    to = std::min(to, static_cast<int>(bytes.size()));
    while (from < to && bytes[static_cast<size_t>(from)] == 0)
        ++from;
    while (to > from && bytes[static_cast<size_t>(to) - 1] == 0)
        --to;
    if (from < to)
        pieces.push_back(Piece{orders[static_cast<size_t>(from)], orders[static_cast<size_t>(to) - 1], part, from, to});
}

// True only if the pieces can be taken one after another. Once sorted by first order, comparing
// neighbours is enough: 1 to 4 and 5 to 9 pass, 1 to 6 and 5 to 9 do not, and a shared order fails
// as well.
bool CFreeBeadMarks::SortPieces() {
    const auto byOrder = [](const Piece& a, const Piece& b) { return a.first < b.first; };
    std::sort(m_pieces.begin(), m_pieces.end(), byOrder);
    return std::adjacent_find(m_pieces.begin(), m_pieces.end(),
                              [](const Piece& a, const Piece& b) { return a.last >= b.first; }) == m_pieces.end();
}

// Recuts m_pieces around the beads in m_changes, and expects the pieces to have been right before
// those changes. False means a part could not be cut or the new pieces overlap.
bool CFreeBeadMarks::CutChanged(const CPattern& design, const CColorGroups& groups) {
    // The changed beads that lie in the design, by part and bead.
    m_changed.clear();
    for (const auto& [p, b] : m_changes)
        if (p >= 0 && p < design.GetPartCount() && b >= 0 && b < design.GetPart(p).GetBeadCount())
            m_changed.emplace_back(p, b);
    // Sorted by part and then bead, the changes inside a piece are one unbroken range that
    // lower_bound can find; without repeats, no bead becomes two pieces.
    std::sort(m_changed.begin(), m_changed.end());
    m_changed.erase(std::unique(m_changed.begin(), m_changed.end()), m_changed.end());
    // Each piece a changed bead lies in is cut around it: the beads between changed ones keep their orders, so
    // what is left of the piece on either side still rises; a changed bead still marked is a piece of its own.
    // A changed bead in no piece is one too.
    std::vector<Piece> kept;
    kept.reserve(m_pieces.size() + 2 * m_changed.size());
    std::vector<char> placed(m_changed.size(), 0);
    const auto add = [&](int p, int from, int to) { AddPiece(groups, p, from, to, kept); };
    for (const Piece& piece : m_pieces) {
        const auto first = std::lower_bound(m_changed.begin(), m_changed.end(), std::make_pair(piece.part, piece.from));
        const auto last = std::lower_bound(first, m_changed.end(), std::make_pair(piece.part, piece.to));
        if (first != last && !IsPartCut(design, groups, piece.part))
            return false;
        int from = piece.from;
        // A piece [10, 20) with beads 13 and 14 changed gives [10, 13), [13, 14), an empty
        // stretch, [14, 15) and, after the loop, [15, 20). AddPiece drops the empty stretch and
        // any changed bead that lost its mark.
        for (auto it = first; it != last; ++it) {
            add(piece.part, from, it->second);
            add(piece.part, it->second, it->second + 1);
            placed[static_cast<size_t>(it - m_changed.begin())] = 1;
            from = it->second + 1;
        }
        if (first == last)
            kept.push_back(piece);
        else
            add(piece.part, from, piece.to);
    }
    for (size_t i = 0; i < m_changed.size(); ++i) {
        if (placed[i] != 0)
            continue;
        const auto [p, b] = m_changed[i];
        const std::vector<uint8_t>* list = groups.GetBeadList(p);
        if (list == nullptr || static_cast<size_t>(b) >= list->size() || (*list)[static_cast<size_t>(b)] == 0)
            continue;
        if (!IsPartCut(design, groups, p))
            return false;
        add(p, b, b + 1);
    }
    m_pieces.swap(kept);
    return SortPieces();
}

namespace {

// Compares without branching on the beads' values, gathering differences over the whole block.
// Centres are compared by their bits, so 0.0 and -0.0 count as moved while a NaN of the same bits
// does not.
template <bool kOneHeight>
CKeptBeadsSweep SweepBeads(const CBeadCell* beads, size_t n, const double* xs, const double* ys, double y,
                           const uint8_t* kept, const uint8_t* codes, uint32_t codeCount) {
    const uint64_t height = std::bit_cast<uint64_t>(y);
    uint64_t moved = 0;
    uint32_t other = 0;
    for (size_t i = 0; i < n; ++i) {
        const CBeadCell& cell = beads[i];
        moved |= (std::bit_cast<uint64_t>(cell.m_x) ^ std::bit_cast<uint64_t>(xs[i])) |
                 (std::bit_cast<uint64_t>(cell.m_y) ^ (kOneHeight ? height : std::bit_cast<uint64_t>(ys[i])));
        // Sub-cell 0 of one: shown, its palette colour's byte, else none (CodeOf's answer for such beads).
        const CBeadSubCell& sub = *cell.m_subCells.data();
        // A negative index becomes a huge unsigned one and so fails the range test below, along
        // with those past the end.
        const uint32_t index = static_cast<uint32_t>(sub.m_colorIndex);
        const bool inside = index < codeCount;
        // Byte 0 stands in for an index out of range so that the read stays in the table, which
        // must not be empty; such a bead is reported as other whatever byte comes out. The mask is
        // all ones for a shown sub-cell and zero for one that is not.
        const uint32_t code = codes[inside ? index : 0] & (0u - static_cast<uint32_t>(sub.m_shown != 0));
        other |= static_cast<uint32_t>(cell.m_subCells.size() != 1) | static_cast<uint32_t>(!inside) |
                 static_cast<uint32_t>(code != kept[i]);
    }
    return {moved != 0, other != 0};
}

} // namespace

// A null ys means that all beads share the height y; otherwise y is not used.
CKeptBeadsSweep SweepKeptBeads(const CBeadCell* beads, size_t n, const double* xs, const double* ys, double y,
                               const uint8_t* kept, const std::vector<uint8_t>& codes) {
    // With no codes there is nothing to compare with and no byte 0 to read, so both answers are
    // yes, which sends the caller the long way.
    if (codes.empty())
        return {true, true};
    const uint32_t count = static_cast<uint32_t>(std::min<size_t>(codes.size(), UINT32_MAX));
    return ys == nullptr ? SweepBeads<true>(beads, n, xs, ys, y, kept, codes.data(), count)
                         : SweepBeads<false>(beads, n, xs, ys, y, kept, codes.data(), count);
}

// Reads the blocks from read.from up to read.to against the design's beads. The part must be kept
// and have as many beads as the design's, as neither is checked here. At the first block with a
// moved centre it sets read.moved and stops, and the changes made in earlier blocks stay.
void CFreeBeadMarks::ReadAgain(int part, const CDesignPart& beads, const std::vector<uint8_t>& codes,
                               const std::vector<int32_t>& severalBefore, size_t most, CMarkColorRead& read) {
    read.Begin(severalBefore, static_cast<int32_t>(static_cast<size_t>(read.from) * kBlock));
    Part& kept = m_parts[static_cast<size_t>(part)];
    const CBeadCell* const cells = beads.m_beads.data();
    const CColorSet& palette = beads.m_palette;
    const size_t count = kept.codes.size();
    // The beads and centres of the block this many on are fetched while a block is read: the stream alone leaves
    // the memory idle.
    constexpr size_t kAhead = 2;
    for (size_t block = static_cast<size_t>(read.from); block < static_cast<size_t>(read.to); ++block) {
        const size_t from = block * kBlock, n = std::min(count - from, static_cast<size_t>(kBlock));
        const CBeadCell* const line = cells + from;
        const double* const xs = kept.Xs(block);
        const double* const ys = kept.Ys(block);
        uint8_t* const keptCodes = kept.codes.data() + from;
        if (block + kAhead < static_cast<size_t>(read.to)) {
            const char* const beadsAhead = reinterpret_cast<const char*>(cells + from + kAhead * kBlock);
            for (size_t at = 0; at < kBlock * sizeof(CBeadCell); at += 64)
                __builtin_prefetch(beadsAhead + at);
            // One stretch of 2 * kBlock doubles is meant to take in both the xs and the ys. The
            // last block may be shorter than this, but fetching ahead past its end does not fault.
            const char* const centresAhead = reinterpret_cast<const char*>(kept.Xs(block + kAhead));
            for (size_t at = 0; at < 2 * kBlock * sizeof(double); at += 64)
                __builtin_prefetch(centresAhead + at);
        }
        // The block in one sweep: any centre of other bits, any byte of another colour or bead of several
        // sub-cells; the beads are looked at one by one only where something is.
        const CKeptBeadsSweep sweep = SweepKeptBeads(line, n, xs, ys, 0, keptCodes, codes);
        if (sweep.moved) {
            read.moved = true;
            return;
        }
        // The bytes alone do not settle it: a bead that had several sub-cells and byte 0, and now
        // has one that also gives 0, looks the same to the sweep although its shows must fall to
        // 0.
        if (!sweep.other && !read.WasSeveralBefore(from + n))
            continue;
        bool spanChanged = false;
        for (size_t i = 0; i < n; ++i) {
            const CBeadCell& cell = line[i];
            const bool many = cell.m_subCells.size() > 1;
            if (!read.Read(part, static_cast<int32_t>(from + i), CodeOf(cell, codes, palette), keptCodes[i], many,
                           most))
                continue;
            const uint8_t shows = keptCodes[i] != 0 || many;
            spanChanged = spanChanged || shows != kept.shows[from + i];
            kept.shows[from + i] = shows;
        }
        // The span and box depend on shows and the centres, and the sweep has found the centres
        // unmoved, so a block whose shows stayed the same needs no remaking.
        if (spanChanged) {
            std::array<double, 4> extent{};
            MakeBlock(kept, block, extent);
        }
    }
}
