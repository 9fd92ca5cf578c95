#include "view/MarkPen.h"

using namespace view_marks;

CRect GetBeadWindowRect(const CPattern& design, const CRect& drawRect, int part, int bead) {
    const CBeadCell* cell = FindBead(design, part, bead);
    return cell != nullptr ? design.GetBeadRect(*cell, drawRect, part) : CRect();
}


// One paint's marks over the shown part of the picture: how the shown marks are found (bead by bead in the groups'
// order, pass after pass, gathered and put back into that order, by pieces, or by walking the groups) and where they
// go (the kept layer, the DC's pixels, or lines).
class CMarkOverlay::MarkPaint {
public:
    MarkPaint(CMarkOverlay& overlay, CDC* dc, const CPattern& design, const CRect& drawRect,
              const CColorGroups& groups, PictureUnder& under, const ShownArea& shown);
    // Chooses how the shown marks are found and, where they are gathered, gathers them.
    void ChooseFinding();
    // Lays the places of the changed beads (m_changedBeads) into the kept layer again; false where it cannot.
    bool RelayChanged();
    // Lays the marks into the DC's pixels or a kept layer where they are dense, else draws their lines.
    void LayOrDraw();

private:
    using Runs = std::vector<std::pair<int32_t, int32_t>>;
    enum class Way { beadsInOrder, beadsGathered, groups };
    // With a pass (not -1), only the beads of its groups; with kEveryPass, a pen with a depth lays every marked
    // bead (the last groups too) at its group's order. With kByPieces, a pen lays the marked beads of grids piece
    // after piece (m_pieces); with kByFreePieces the marked beads of parts in no grid are read piece after piece
    // (m_freeBeads).
    static constexpr int kEveryPass = -2, kByPieces = -3, kByFreePieces = -4;
    // Lines are drawn in batches (their room made only when they are: a first paint's fresh pages cost).
    static constexpr size_t kBatch = 4096;
    static constexpr uint32_t kMostReadPasses = 8;
    // Marks out of order met in one walk keep the order of the group whose mark each cell shows for this many
    // rows at a time (a few pages, soon in the cache), each thread its own.
    static constexpr int kDepthRows = 64;

    // The beads of one part a walk reads: all of them, a run of pieces of its rows, or a piece of beads.
    struct PartWalk {
        int part;
        const CMarkGridPiece* pieces = nullptr;
        size_t pieceCount = 1;
        const CFreeBeadMarks::Piece* freePiece = nullptr;
        const std::vector<uint8_t>* list = nullptr;
    };
    // How a region's marks are laid: on how many strips and threads, and into the layer or the DC's pixels.
    struct Laying {
        CRect region;
        const CDC::DirectPixels* direct = nullptr;
        int beside = 0, threads = 1, strips = 1;
        std::array<uint32_t, 256> pixels{};
        CRect surfaceArea;
        size_t depthRoom = 0;
    };

    void MeasureReach(double subCellRows);
    void MeasureShownShare();
    bool AreReadByPasses() const;
    bool AreDepthOrdersKnown() const;
    void ChooseWay();
    bool FindTail();
    void MarkTailBeads();
    void Gather();
    bool OutsideOf(const CRect& area, double x, double y, int part) const;
    void CentreSpan(double from, double to, double origin, double size, double& low, double& high) const;
    CMarkRunSpan SpanOf(int part, const CRect& area, const CMarkLines& ln) const;
    static CMarkGrid PenGrid(const BeadGrid& grid);
    void BandRuns(int part, int count, const CMarkRunSpan& span, Runs& runs) const;
    bool IsSubCellZeroAlone(const CColorGroup& group) const;
    template <class Visit, class RunPen>
    bool ForMarkedBeads(const CRect& area, const CMarkLines& ln, Runs& runs, int pass, Visit&& visit, RunPen runPen);
    template <class Visit, class RunPen>
    bool ForPartMarkedBeads(const PartWalk& walk, const CRect& area, const CMarkLines& ln, Runs& runs, int pass,
                            Visit& visit, RunPen runPen);
    template <class Mark, class RunPen>
    bool ForMarks(const CRect& area, const CMarkLines& ln, Runs& runs, Mark&& mark, RunPen runPen);
    template <class Mark> bool ForFoundMarks(const CRect& area, const CMarkLines& ln, Mark& mark);
    template <class Mark>
    bool ForGroupMarks(std::list<CColorGroup>::const_iterator from, const CRect& area, const CMarkLines& ln,
                       Mark& mark);
    template <class Pen> bool LayWithin(const CRect& area, CMarkLines& ln, Pen& pen, Runs& runs);
    template <class Pen>
    bool LayArea(Pen& pen, const CRect& area, CMarkLines& ln, Runs& runs, int seat, size_t depthRoom);
    bool LayRegion(const CRect& region, const CDC::DirectPixels* direct = nullptr, int beside = 0);
    size_t MakeDepthRoom(int width, int threads);
    CMarkPixelPen PixelPen(const Laying& lay, const CRect& area) const;
    bool LayAlone(const Laying& lay);
    bool LayInStrips(const Laying& lay);
    template <class MakePen>
    bool LayStrips(const Laying& lay, const std::vector<CRect>& areas, std::vector<CMarkLines>& stripLines,
                   MakePen makePen, bool clear);
    bool LayIntoPixels();
    bool LayIntoLayer(int64_t area, int beside);
    void DrawLines();
    static void MergeMeetingBoxes(std::vector<CRect>& boxes);

    CMarkOverlay& m_overlay;
    CDC* const m_dc;
    const CPattern& m_design;
    const CRect m_drawRect;
    const CColorGroups& m_groups;
    PictureUnder& m_under;
    const CRect m_visible, m_markArea;
    const bool m_culled, m_copying;
    const int m_partCount;
    CMarkLines m_markLines;
    // How far a mark reaches from its bead's centre, by part.
    std::vector<std::pair<double, double>> m_reach;
    std::vector<const CBeadCell*> m_beads;
    // The share of the picture shown, and so about how many beads and marks it holds.
    double m_shownShare = 1;
    double m_shownMarks = 0;
    uint32_t m_passCount = 0;
    bool m_byPasses = false, m_depthOrders = false, m_byPieces = false, m_byFreePieces = false;
    Way m_way = Way::groups;
    std::list<CColorGroup>::const_iterator m_tail;
    bool m_tailed = false, m_banded = false;
};

void CMarkOverlay::PaintOver(CDC* dc, const CPattern& design, const CRect& drawRect, const CColorGroups& groups,
                             int style, PictureUnder& under) {
    if (style != 0 || groups.empty())
        return;
    NoteBeadOrder(groups);
    ReadColorsAgain(design);
    // Only marks on the part of the picture the DC can show are painted: with every bead marked at a high zoom
    // nearly all of them lie outside it.
    ShownArea shown;
    shown.culled = dc->GetClipBox(&shown.visible) != ERROR;
    if (shown.culled && shown.visible.IsRectEmpty())
        return;
    MakeBandsForManyMarks(design, groups);
    // A bead's later sub-cells are marked a bead's height apart, below the bead.
    shown.subCellRows = std::max(0, groups.GetLargestSubCell());
    shown.markArea = shown.visible;
    if (shown.culled && !FindMarkArea(design, drawRect, shown))
        return;
    // The layer stands for copied lines only.
    shown.copying = dc->GetROP2() == R2_COPYPEN;
    // Where the layer shows this picture and only a few beads' marks changed since, the places of those beads
    // are laid again.
    bool relay = false;
    if (shown.copying && shown.culled && IsLayerOver(design, drawRect, groups, shown.markArea)) {
        if (m_groupsStamp == groups.GetStamp() && m_recoloured.empty()) {
            PutLayer(dc, under);
            return;
        }
        relay = FindBeadsToRelay(groups);
    }
    m_layerValid = false;
    ++m_markedPaints;
    MarkPaint paint(*this, dc, design, drawRect, groups, under, shown);
    paint.ChooseFinding();
    if (relay && paint.RelayChanged()) {
        KeepLayerFor(design, groups);
        PutLayer(dc, under);
        return;
    }
    paint.LayOrDraw();
}

// The shown part the marks can reach: within the beads' extent, where it is known, with room for a bead, rounding
// and the pen; a design smaller than the window needs a layer of its own size only. False where they reach none.
bool CMarkOverlay::FindMarkArea(const CPattern& design, const CRect& drawRect, ShownArea& shown) const {
    if (!m_beadsExtentKnown || !AreBandsFor(design))
        return true;
    double reachX = 0, reachY = 0;
    for (int p = 0; p < design.GetPartCount(); ++p) {
        double w = 0, h = 0;
        design.GetBeadSizeInRect(drawRect, p, w, h);
        reachX = std::max(reachX, std::fabs(w) / 2 + 3);
        reachY = std::max(reachY, std::fabs(h) / 2 + 3 + shown.subCellRows * (std::fabs(h) + 1));
    }
    const double x0 = drawRect.left + drawRect.Width() * m_beadsExtent[0];
    const double x1 = drawRect.left + drawRect.Width() * m_beadsExtent[2];
    const double y0 = drawRect.top + drawRect.Height() * m_beadsExtent[1];
    const double y1 = drawRect.top + drawRect.Height() * m_beadsExtent[3];
    const double left = std::min(x0, x1) - reachX, right = std::max(x0, x1) + reachX;
    const double top = std::min(y0, y1) - reachY, bottom = std::max(y0, y1) + reachY;
    if (!(std::fabs(left) < kMarkPlainRange && std::fabs(right) < kMarkPlainRange &&
          std::fabs(top) < kMarkPlainRange && std::fabs(bottom) < kMarkPlainRange))
        return true;
    const CRect extent(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                       static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1);
    return shown.markArea.IntersectRect(shown.visible, extent);
}

CMarkOverlay::MarkPaint::MarkPaint(CMarkOverlay& overlay, CDC* dc, const CPattern& design, const CRect& drawRect,
                                   const CColorGroups& groups, PictureUnder& under, const ShownArea& shown)
    : m_overlay(overlay), m_dc(dc), m_design(design), m_drawRect(drawRect), m_groups(groups), m_under(under),
      m_visible(shown.visible), m_markArea(shown.markArea), m_culled(shown.culled), m_copying(shown.copying),
      m_partCount(design.GetPartCount()), m_markLines(design, drawRect, overlay.m_lines), m_tail(groups.end()) {
    MeasureReach(shown.subCellRows);
    for (int p = 0; p < m_partCount; ++p)
        m_beads.push_back(design.GetPart(p).m_beads.data());
    MeasureShownShare();
}

// How far a mark reaches from its bead's centre: half the bead, with room for rounding and the pen, and the rows
// of the later sub-cells.
void CMarkOverlay::MarkPaint::MeasureReach(double subCellRows) {
    for (int p = 0; p < m_partCount; ++p) {
        const double halfHeight = std::fabs(m_markLines.HalfHeight(p));
        m_reach.emplace_back(std::fabs(m_markLines.HalfWidth(p)) + 2,
                             halfHeight + 2 + subCellRows * (2 * halfHeight + 1));
    }
}

void CMarkOverlay::MarkPaint::MeasureShownShare() {
    if (!m_culled)
        return;
    const double width = std::fabs(static_cast<double>(m_drawRect.Width()));
    const double height = std::fabs(static_cast<double>(m_drawRect.Height()));
    CRect picture(m_drawRect);
    picture.NormalizeRect();
    CRect shown;
    shown.IntersectRect(m_visible, picture);
    m_shownShare =
        width > 0 && height > 0 ? static_cast<double>(shown.Width()) * shown.Height() / (width * height) : 1;
}

// How the shown marks are found. With a byte for every marked bead, by reading the beads' places: in the groups'
// order as they come where the groups were made bead after bead, else gathered and put back into it, which pays
// where few are shown. Else the groups are walked in their order.
// Where only the last few groups broke the beads' order (marks made again, a small zone marked after others), the
// earlier ones are met bead by bead and those few drawn after them in their order.
void CMarkOverlay::MarkPaint::ChooseFinding() {
    m_passCount = m_groups.GetPassCount();
    m_byPasses = AreReadByPasses();
    m_depthOrders = AreDepthOrdersKnown();
    // Over grids the marks are cut into pieces of rows, where they can be, each laid plainly in their order.
    m_byPieces = m_depthOrders && m_overlay.ArePiecesUsable(m_design, m_groups);
    // Over beads in no grid, into pieces of beads one after another.
    m_byFreePieces = !m_depthOrders && m_overlay.AreBandsFor(m_design) &&
                     m_overlay.m_freeBeads.ArePiecesUsable(m_design, m_groups);
    if (!m_depthOrders && !m_byFreePieces)
        ChooseWay();
    // From the second paint on the beads are read band by band.
    if (m_way != Way::groups && m_culled && m_shownShare < 0.5) {
        if (!m_overlay.AreBandsFor(m_design) && m_overlay.m_lastDrawRect != CRect())
            m_overlay.MakeBands(m_design);
        m_banded = m_overlay.AreBandsFor(m_design);
    }
    Gather();
    m_shownMarks = m_way == Way::beadsGathered ? static_cast<double>(m_overlay.m_found.size())
                                               : static_cast<double>(m_groups.size()) * m_shownShare;
}

// Groups made in a few passes, each in the beads' order (a zone marked after another), are met bead by bead pass
// after pass.
bool CMarkOverlay::MarkPaint::AreReadByPasses() const {
    if (!m_groups.IsBeadListWhole() || m_groups.IsInBeadOrder() || m_passCount < 2 || m_passCount > kMostReadPasses)
        return false;
    for (int p = 0; p < m_partCount; ++p) {
        const std::vector<uint8_t>* list = m_groups.GetBeadList(p);
        const std::vector<uint8_t>* passes = m_groups.GetBeadPasses(p);
        if (!(list == nullptr || (passes != nullptr && passes->size() >= list->size())))
            return false;
    }
    return true;
}

// Laid into pixels over grids of beads, marks out of the beads' order (in any order) are met in one walk of the
// beads, each laid only where no mark of a later group lies yet.
bool CMarkOverlay::MarkPaint::AreDepthOrdersKnown() const {
    if (m_groups.IsInBeadOrder() || !m_groups.AreBeadOrdersKnown() || !m_overlay.AreBandsFor(m_design))
        return false;
    for (int p = 0; p < m_partCount; ++p) {
        const std::vector<uint8_t>* list = m_groups.GetBeadList(p);
        const std::vector<uint32_t>* orders = m_groups.GetBeadOrders(p);
        if (!(list == nullptr || (orders != nullptr && orders->size() >= list->size() &&
                                  m_overlay.m_grids[static_cast<size_t>(p)].usable &&
                                  std::fabs(m_markLines.HalfWidth(p)) < kMarkPlainRange &&
                                  std::fabs(m_markLines.HalfHeight(p)) < kMarkPlainRange)))
            return false;
    }
    return true;
}

// Chosen when the marks are drawn other than over grids in one walk.
void CMarkOverlay::MarkPaint::ChooseWay() {
    const bool tailFound = FindTail();
    m_way = !m_groups.IsBeadListWhole()        ? Way::groups
            : tailFound                        ? Way::beadsInOrder
            : m_culled && m_shownShare * 4 < 1 ? Way::beadsGathered
                                               : Way::groups;
    if (m_way != Way::beadsInOrder)
        m_tail = m_groups.end();
    // The last groups' beads, passed over while the beads are read.
    m_tailed = m_tail != m_groups.end();
    if (m_tailed)
        MarkTailBeads();
}

// Whether the groups are in the beads' order but for the last few (from m_tail); looking for them walks up to a
// sixteenth of the groups.
bool CMarkOverlay::MarkPaint::FindTail() {
    if (m_groups.IsInBeadOrder() || m_byPasses || !m_groups.IsBeadListWhole())
        return m_groups.IsInBeadOrder() || m_byPasses;
    const uint64_t below = m_groups.GetInBeadOrderBelow();
    const size_t most = std::max<size_t>(1024, m_groups.size() / 16);
    for (size_t n = 0; n < most && m_tail != m_groups.begin(); ++n) {
        if (std::prev(m_tail)->m_order < below)
            return true;
        --m_tail;
    }
    return m_tail == m_groups.begin();
}

void CMarkOverlay::MarkPaint::MarkTailBeads() {
    std::vector<std::vector<uint64_t>>& bits = m_overlay.m_tailBits;
    bits.resize(static_cast<size_t>(m_partCount));
    for (int p = 0; p < m_partCount; ++p)
        bits[static_cast<size_t>(p)].assign((static_cast<size_t>(m_design.GetPart(p).GetBeadCount()) + 63) / 64, 0);
    for (auto it = m_tail; it != m_groups.end(); ++it)
        if (it->m_part >= 0 && it->m_part < m_partCount && it->m_bead >= 0 &&
            it->m_bead < m_design.GetPart(it->m_part).GetBeadCount())
            bits[static_cast<size_t>(it->m_part)][static_cast<size_t>(it->m_bead) >> 6] |= uint64_t{1}
                                                                                          << (it->m_bead & 63);
}

// The shown marks gathered where they are so found, back in the groups' order.
void CMarkOverlay::MarkPaint::Gather() {
    std::vector<FoundMark>& found = m_overlay.m_found;
    found.clear();
    if (m_way != Way::beadsGathered)
        return;
    ForMarkedBeads(
        m_visible, m_markLines, m_overlay.m_shownRuns, -1,
        [&](int p, int b, const CBeadCell&, double, double, const CColorGroup* group) {
            if (group == nullptr)
                group = m_groups.Find(p, b);
            for (size_t i = 0; group != nullptr && i < group->m_subCells.size(); ++i)
                found.push_back(FoundMark{group->m_order, b, static_cast<uint32_t>(p), static_cast<uint32_t>(i),
                                          group->m_subCells[i]});
            return true;
        },
        nullptr);
    // Found bead by bead: back into the groups' order.
    if (!std::is_sorted(found.begin(), found.end()))
        std::sort(found.begin(), found.end());
}

bool CMarkOverlay::MarkPaint::OutsideOf(const CRect& area, double x, double y, int part) const {
    const auto [rx, ry] = m_reach[static_cast<size_t>(part)];
    return m_culled && (x + rx < area.left || x - rx > area.right || y + ry < area.top || y - ry > area.bottom);
}

// The span of centres (fractions of the design's size) whose marks can reach the shown part, a pixel wider than
// the test of each mark, so a bead outside it is passed over without its place worked out.
void CMarkOverlay::MarkPaint::CentreSpan(double from, double to, double origin, double size, double& low,
                                         double& high) const {
    low = -HUGE_VAL, high = HUGE_VAL;
    if (!m_culled || size == 0)
        return;
    low = (from - 1 - origin) / size, high = (to + 1 - origin) / size;
    if (low > high)
        std::swap(low, high);
}

CMarkRunSpan CMarkOverlay::MarkPaint::SpanOf(int part, const CRect& area, const CMarkLines& ln) const {
    const auto [rx, ry] = m_reach[static_cast<size_t>(part)];
    double left, right, top, bottom;
    CentreSpan(area.left - rx, area.right + rx, m_drawRect.left, m_drawRect.Width(), left, right);
    CentreSpan(area.top - ry, area.bottom + ry, m_drawRect.top, m_drawRect.Height(), top, bottom);
    return CMarkRunSpan{left,
                        right,
                        top,
                        bottom,
                        static_cast<double>(m_drawRect.left),
                        static_cast<double>(m_drawRect.top),
                        static_cast<double>(m_drawRect.Width()),
                        static_cast<double>(m_drawRect.Height()),
                        rx,
                        ry,
                        static_cast<double>(area.left),
                        static_cast<double>(area.top),
                        static_cast<double>(area.right),
                        static_cast<double>(area.bottom),
                        m_culled,
                        ln.HalfWidth(part),
                        ln.HalfHeight(part)};
}

CMarkGrid CMarkOverlay::MarkPaint::PenGrid(const BeadGrid& grid) {
    return CMarkGrid{grid.rows,
                     grid.columns,
                     grid.xs.data(),
                     grid.ys.data(),
                     grid.colors.data(),
                     grid.markColors.data(),
                     grid.markColors.size(),
                     grid.divisions,
                     grid.rowClassCount > 1 ? grid.rowClasses.data() : nullptr,
                     grid.columnClassCount > 1 ? grid.columnClasses.data() : nullptr,
                     grid.columnClassCount};
}

// The runs of beads of the bands the area's span reaches, in bead order; else every bead.
void CMarkOverlay::MarkPaint::BandRuns(int part, int count, const CMarkRunSpan& span, Runs& runs) const {
    const BeadBands* bands = m_banded ? &m_overlay.m_bands[static_cast<size_t>(part)] : nullptr;
    if (bands == nullptr || !bands->usable) {
        runs.emplace_back(0, count);
        return;
    }
    const int from = std::max(0, MarkBandOf(span.top, bands->count) - bands->spread);
    const int to = MarkBandOf(span.bottom, bands->count);
    runs.assign(bands->runs.begin() + bands->starts[static_cast<size_t>(from)],
                bands->runs.begin() + bands->starts[static_cast<size_t>(to) + 1]);
    std::sort(runs.begin(), runs.end());
}

// Calls visit(part, bead, cell, centre, group or null for sub-cell 0 alone) for each marked bead that can reach
// the area, part by part and bead by bead; `runs` is room for the runs of beads read. By pieces, the pieces in
// their order, those of one part one after another at once. Without a pen (nullptr) the beads are only visited.
template <class Visit, class RunPen>
bool CMarkOverlay::MarkPaint::ForMarkedBeads(const CRect& area, const CMarkLines& ln, Runs& runs, int pass,
                                             Visit&& visit, RunPen runPen) {
    const bool byPieceList = pass == kByPieces, byFreePieceList = pass == kByFreePieces;
    const std::vector<CMarkGridPiece>& pieces = m_overlay.m_pieces;
    const size_t segments = byPieceList       ? pieces.size()
                            : byFreePieceList ? m_overlay.m_freeBeads.Pieces().size()
                                              : static_cast<size_t>(m_partCount);
    for (size_t segment = 0; segment < segments;) {
        PartWalk walk{static_cast<int>(segment)};
        if (byFreePieceList) {
            walk.freePiece = &m_overlay.m_freeBeads.Pieces()[segment];
            walk.part = walk.freePiece->part;
        }
        if (byPieceList) {
            walk.pieces = &pieces[segment];
            walk.part = walk.pieces->part;
            while (segment + walk.pieceCount < segments && pieces[segment + walk.pieceCount].part == walk.part)
                ++walk.pieceCount;
        }
        segment += walk.pieceCount;
        walk.list = m_groups.GetBeadList(walk.part);
        if (walk.list == nullptr)
            return !byPieceList && !byFreePieceList;
        if (!ForPartMarkedBeads(walk, area, ln, runs, pass, visit, runPen))
            return false;
    }
    return true;
}

// The marked beads of one part: with a pen, a grid's by its rows, a part in no grid by its blocks, in one walk;
// else the runs of beads of the bands the area spans.
template <class Visit, class RunPen>
bool CMarkOverlay::MarkPaint::ForPartMarkedBeads(const PartWalk& walk, const CRect& area, const CMarkLines& ln,
                                                 Runs& runs, int pass, Visit& visit, RunPen runPen) {
    constexpr bool kPen = !std::is_null_pointer_v<RunPen>;
    const int p = walk.part;
    const CBeadCell* cells = m_beads[static_cast<size_t>(p)];
    const int count = std::min(static_cast<int>(walk.list->size()), m_design.GetPart(p).GetBeadCount());
    const uint8_t* bytes = walk.list->data();
    const uint64_t* tailBits = m_tailed && pass >= -1 ? m_overlay.m_tailBits[static_cast<size_t>(p)].data() : nullptr;
    const uint8_t* passes = pass >= 0 ? m_groups.GetBeadPasses(p)->data() : nullptr;
    const uint32_t* orders = pass == kEveryPass ? m_groups.GetBeadOrders(p)->data() : nullptr;
    const uint8_t passByte = static_cast<uint8_t>(std::max(pass, 0));
    const CMarkRunSpan span = SpanOf(p, area, ln);
    const auto visitBead = [&](int b) {
        const CBeadCell& cell = cells[b];
        if (cell.m_y < span.top || cell.m_y > span.bottom || cell.m_x < span.left || cell.m_x > span.right)
            return true;
        const double cx = ln.CentreX(cell), cy = ln.CentreY(cell);
        if (OutsideOf(area, cx, cy, p))
            return true;
        const CColorGroup* group = bytes[b] == CColorGroups::kSubCellZeroAlone ? nullptr : m_groups.Find(p, b);
        return visit(p, b, cell, cx, cy, group);
    };
    const bool plainHalves =
        std::fabs(span.halfWidth) < kMarkPlainRange && std::fabs(span.halfHeight) < kMarkPlainRange;
    // The grids and the parts in no grid are known while the bands are.
    const bool gridsKnown = m_overlay.AreBandsFor(m_design);
    if constexpr (kPen) {
        const BeadGrid* grid = gridsKnown ? &m_overlay.m_grids[static_cast<size_t>(p)] : nullptr;
        if (grid != nullptr && grid->usable && plainHalves)
            return pass == kByPieces
                       ? runPen->LayGridPieces(p, PenGrid(*grid), bytes, count, walk.pieces, walk.pieceCount, span,
                                               visitBead)
                       : runPen->LayGrid(p, PenGrid(*grid), bytes, count, tailBits, passes, passByte, orders, span,
                                         visitBead);
    }
    const CFreeBeadMarks::Part* free = gridsKnown && plainHalves ? m_overlay.m_freeBeads.Find(p) : nullptr;
    if (pass == kByPieces || (pass == kByFreePieces && free == nullptr))
        return false;
    runs.clear();
    if (free != nullptr) {
        const int from = walk.freePiece != nullptr ? walk.freePiece->from : 0;
        const int to = std::min(walk.freePiece != nullptr ? walk.freePiece->to : count, count);
        if constexpr (kPen)
            return runPen->LayFree(*free, m_overlay.m_grids[static_cast<size_t>(p)].markColors, bytes, tailBits,
                                   passes, passByte, from, to, span, visitBead);
        CFreeBeadMarks::AppendRuns(*free, span, from, to, runs);
    } else {
        BandRuns(p, count, span, runs);
    }
    for (const auto& [first, end] : runs) {
        // Laying, the plain marks of the run are laid in one tight walk.
        if constexpr (kPen) {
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
    return true;
}

// Calls mark(part, cell, sub-cell, centre) for every shown mark that can reach the area, in the groups' order
// (the beads read in their order, or pass after pass, then the last groups); with a pen the plain marks of the
// beads read are laid by runs instead. False when a call says so.
template <class Mark, class RunPen>
bool CMarkOverlay::MarkPaint::ForMarks(const CRect& area, const CMarkLines& ln, Runs& runs, Mark&& mark,
                                       RunPen runPen) {
    if (m_way == Way::beadsGathered)
        return ForFoundMarks(area, ln, mark);
    const auto beadMark = [&](int p, int, const CBeadCell& cell, double cx, double cy, const CColorGroup* group) {
        if (group == nullptr)
            return mark(p, cell, 0, cx, cy);
        for (int subCell : group->m_subCells)
            if (!mark(p, cell, subCell, cx, cy))
                return false;
        return true;
    };
    if (m_depthOrders && runPen != nullptr)
        return ForMarkedBeads(area, ln, runs, m_byPieces ? kByPieces : kEveryPass, beadMark, runPen);
    if (m_byFreePieces)
        return ForMarkedBeads(area, ln, runs, kByFreePieces, beadMark, runPen);
    auto from = m_groups.begin();
    if (m_way == Way::beadsInOrder) {
        for (int pass = m_byPasses ? 0 : -1; pass < (m_byPasses ? static_cast<int>(m_passCount) : 0); ++pass)
            if (!ForMarkedBeads(area, ln, runs, pass, beadMark, runPen))
                return false;
        from = m_tail;
    }
    return ForGroupMarks(from, area, ln, mark);
}

template <class Mark>
bool CMarkOverlay::MarkPaint::ForFoundMarks(const CRect& area, const CMarkLines& ln, Mark& mark) {
    for (const FoundMark& found : m_overlay.m_found) {
        const CBeadCell& cell = m_beads[found.part][found.bead];
        const double cx = ln.CentreX(cell), cy = ln.CentreY(cell);
        if (!OutsideOf(area, cx, cy, static_cast<int>(found.part)) &&
            !mark(static_cast<int>(found.part), cell, found.subCell, cx, cy))
            return false;
    }
    return true;
}

// The bead's byte tells a group of sub-cell 0 alone without a visit to the group's list of sub-cells.
bool CMarkOverlay::MarkPaint::IsSubCellZeroAlone(const CColorGroup& group) const {
    const std::vector<uint8_t>* list = m_groups.GetBeadList(group.m_part);
    return list != nullptr && static_cast<size_t>(group.m_bead) < list->size() &&
           (*list)[static_cast<size_t>(group.m_bead)] == CColorGroups::kSubCellZeroAlone;
}

template <class Mark>
bool CMarkOverlay::MarkPaint::ForGroupMarks(std::list<CColorGroup>::const_iterator from, const CRect& area,
                                            const CMarkLines& ln, Mark& mark) {
    for (const CColorGroup& group : std::ranges::subrange(from, m_groups.end())) {
        if (group.m_bead < 0 || group.m_part < 0 || group.m_part >= m_partCount ||
            group.m_bead >= m_design.GetPart(group.m_part).GetBeadCount())
            continue;
        const CBeadCell& cell = m_beads[static_cast<size_t>(group.m_part)][group.m_bead];
        const double cx = ln.CentreX(cell), cy = ln.CentreY(cell);
        if (OutsideOf(area, cx, cy, group.m_part))
            continue;
        if (IsSubCellZeroAlone(group)) {
            if (!mark(group.m_part, cell, 0, cx, cy))
                return false;
            continue;
        }
        for (int subCell : group.m_subCells)
            if (!mark(group.m_part, cell, subCell, cx, cy))
                return false;
    }
    return true;
}

// Lays the marks that reach the area into the layer's pixels of it (false when they do not fit a layer, which
// plus signs in black and white always do).
template <class Pen>
bool CMarkOverlay::MarkPaint::LayWithin(const CRect& area, CMarkLines& ln, Pen& pen, Runs& runs) {
    return ForMarks(
        area, ln, runs,
        [&](int part, const CBeadCell& cell, int subCell, double cx, double cy) {
            CMarkLines::Plus plus;
            return !ln.Place(part, cell, subCell, cx, cy, plus) || pen.Lay(plus);
        },
        &pen);
}

// Lays the marks that reach an area of the region; out of order a few rows at a time, depth cleared.
template <class Pen>
bool CMarkOverlay::MarkPaint::LayArea(Pen& pen, const CRect& area, CMarkLines& ln, Runs& runs, int seat,
                                      size_t depthRoom) {
    if (!m_depthOrders || m_byPieces)
        return LayWithin(area, ln, pen, runs);
    uint32_t* const depth = m_overlay.m_depth.get() + depthRoom * static_cast<size_t>(seat);
    for (int top = area.top; top < area.bottom; top += kDepthRows) {
        const CRect rows(area.left, top, area.right, std::min(area.bottom, top + kDepthRows));
        pen.Aim(rows);
        pen.SetDepth(depth, rows, static_cast<size_t>(rows.Width()));
        pen.BeginArea(false);
        if (!LayWithin(rows, ln, pen, runs))
            return false;
        if (pen.MustRedo()) {
            pen.BeginArea(true);
            if (!LayWithin(rows, ln, pen, runs))
                return false;
        }
    }
    return true;
}

// Lays the region's marks, in strips of rows on the strip threads where they are asked for: each strip reads the
// beads of its rows in the same order and lays only its own pixels, so the pixels are those of one pass. Into the
// layer, or with `direct` straight into the DC's pixels, which then need no layer of fresh memory nor a pass to put
// it back. Every strip is done when this returns.
// With `beside`, the picture under the marks is drawn by this thread while the strip threads lay them.
bool CMarkOverlay::MarkPaint::LayRegion(const CRect& region, const CDC::DirectPixels* direct, int beside) {
    // Marks are laid on the painting thread alone unless the picture is drawn beside them. On a machine of
    // 4 to 8 cores, threads woken for a paint wrote the frame's and the layer's pixels two to eight times
    // slower than the painting thread for their first milliseconds, so that a paint laid in strips waited
    // longer than one thread took (and over beads in no grid each strip reads every block's box).
    // Two strips a thread, so that a thread that wakes late takes one of the last, small shares.
    constexpr int kStripsAThread = 2;
    Laying lay;
    lay.region = region, lay.direct = direct, lay.beside = beside;
    lay.threads = beside > 1 ? beside : 1;
    lay.strips = std::min(lay.threads > 1 ? lay.threads * kStripsAThread : 1, region.Height());
    // Beside the picture, this thread takes a seat of its own first.
    const int seats = beside > 1 ? 1 : 0;
    lay.threads = std::min(lay.threads, lay.strips + seats);
    // The pixels' pens lay only colours numbered before.
    if (direct != nullptr) {
        if (!NumberMarkColors(m_design, m_overlay.m_layerColors))
            return false;
        for (size_t n = 0; n < m_overlay.m_layerColors.size(); ++n)
            lay.pixels[n + 1] = platform::ToPixel(m_overlay.m_layerColors[n]) & 0xFFFFFFu;
        lay.surfaceArea = CRect(-direct->offX, -direct->offY, direct->surface->Width() - direct->offX,
                                direct->surface->Height() - direct->offY);
    }
    if ((lay.strips > 1 || seats > 0) && direct == nullptr && !NumberMarkColors(m_design, m_overlay.m_layerColors)) {
        // Laid by this thread after the picture, its colours numbered as they come.
        if (seats > 0 && !m_under.Draw())
            return false;
        lay.strips = lay.threads = 1;
    }
    lay.depthRoom = MakeDepthRoom(region.Width(), lay.threads);
    if (lay.strips <= 1 && lay.threads <= 1)
        return LayAlone(lay);
    return LayInStrips(lay);
}

// Room for the depth of a few rows of the region for each thread, where marks out of order are met in one walk;
// the room a thread.
size_t CMarkOverlay::MarkPaint::MakeDepthRoom(int width, int threads) {
    const size_t depthRoom = static_cast<size_t>(width) * kDepthRows;
    if (m_depthOrders && !m_byPieces && depthRoom * static_cast<size_t>(threads) > m_overlay.m_depthRoom) {
        m_overlay.m_depth.reset();
        m_overlay.m_depthRoom = 0;
        m_overlay.m_depth.reset(new uint32_t[depthRoom * static_cast<size_t>(threads)]);
        m_overlay.m_depthRoom = depthRoom * static_cast<size_t>(threads);
    }
    return depthRoom;
}

CMarkPixelPen CMarkOverlay::MarkPaint::PixelPen(const Laying& lay, const CRect& area) const {
    return CMarkPixelPen(lay.direct->surface->Bits(), lay.surfaceArea, area, m_overlay.m_layerColors, m_partCount,
                         true, static_cast<size_t>(lay.direct->surface->Stride()), lay.pixels.data());
}

bool CMarkOverlay::MarkPaint::LayAlone(const Laying& lay) {
    if (lay.direct != nullptr) {
        CMarkPixelPen pen = PixelPen(lay, lay.region);
        return LayArea(pen, lay.region, m_markLines, m_overlay.m_shownRuns, 0, lay.depthRoom);
    }
    ClearMarkLayer(m_overlay.LayerCells(), m_overlay.m_layerArea, lay.region);
    CMarkLayerPen pen(m_overlay.LayerCells(), m_overlay.m_layerArea, lay.region, m_overlay.m_layerColors,
                      m_partCount);
    return LayArea(pen, lay.region, m_markLines, m_overlay.m_shownRuns, 0, lay.depthRoom);
}

bool CMarkOverlay::MarkPaint::LayInStrips(const Laying& lay) {
    // Every strip reads only the beads of its rows.
    if (m_way != Way::groups && !m_overlay.AreBandsFor(m_design))
        m_overlay.MakeBands(m_design);
    m_banded = m_overlay.AreBandsFor(m_design);
    const CRect& region = lay.region;
    std::vector<CRect> areas;
    std::vector<CMarkLines> stripLines;
    areas.reserve(static_cast<size_t>(lay.strips)), stripLines.reserve(static_cast<size_t>(lay.strips));
    m_overlay.m_stripRuns.resize(static_cast<size_t>(lay.strips));
    for (int i = 0; i < lay.strips; ++i) {
        const int top = region.top + static_cast<int>(static_cast<int64_t>(region.Height()) * i / lay.strips);
        const int bottom =
            region.top + static_cast<int>(static_cast<int64_t>(region.Height()) * (i + 1) / lay.strips);
        areas.emplace_back(region.left, top, region.right, bottom);
        stripLines.emplace_back(m_design, m_drawRect, m_overlay.m_lines);
    }
    if (lay.direct != nullptr)
        return LayStrips(lay, areas, stripLines, [&](const CRect& area) { return PixelPen(lay, area); }, false);
    return LayStrips(
        lay, areas, stripLines,
        [&](const CRect& area) {
            return CMarkLayerPen(m_overlay.LayerCells(), m_overlay.m_layerArea, area, m_overlay.m_layerColors,
                                 m_partCount, true);
        },
        true);
}

template <class MakePen>
bool CMarkOverlay::MarkPaint::LayStrips(const Laying& lay, const std::vector<CRect>& areas,
                                        std::vector<CMarkLines>& stripLines, MakePen makePen, bool clear) {
    using Pen = decltype(makePen(areas[0]));
    std::vector<Pen> pens;
    pens.reserve(static_cast<size_t>(lay.strips));
    for (const CRect& area : areas)
        pens.push_back(makePen(area));
    std::vector<char> laid(static_cast<size_t>(lay.strips), 0);
    const std::function<void(int, int)> layStrip = [&](int i, int seat) {
        const size_t k = static_cast<size_t>(i);
        try {
            if (clear)
                ClearMarkLayer(m_overlay.LayerCells(), m_overlay.m_layerArea, areas[k]);
            laid[k] = LayArea(pens[k], areas[k], stripLines[k], m_overlay.m_stripRuns[k], seat, lay.depthRoom);
        } catch (...) {
            laid[k] = 0;
        }
    };
    if (lay.beside > 1)
        CMarkStripWorkers::Get().RunBeside([&] { m_under.Draw(); }, lay.strips, lay.threads, layStrip);
    else
        CMarkStripWorkers::Get().Run(lay.strips, lay.threads, layStrip);
    return std::all_of(laid.begin(), laid.end(), [](char ok) { return ok != 0; });
}

// Draws the shown marks' lines in batches.
void CMarkOverlay::MarkPaint::DrawLines() {
    if (!m_under.Draw())
        return;
    if (m_depthOrders) {
        m_depthOrders = false;
        ChooseWay();
        if (m_way != Way::groups && m_culled && m_shownShare < 0.5)
            m_banded = m_overlay.AreBandsFor(m_design);
        Gather();
    }
    std::vector<CColorLine>& batch = m_overlay.m_lines;
    batch.resize(kBatch + 2);
    m_markLines.Clear();
    ForMarks(
        m_visible, m_markLines, m_overlay.m_shownRuns,
        [&](int part, const CBeadCell& cell, int subCell, double cx, double cy) {
            m_markLines.Add(part, cell, subCell, cx, cy);
            if (m_markLines.Count() >= kBatch) {
                m_dc->DrawColorLines(batch.data(), m_markLines.Count());
                m_markLines.Clear();
            }
            return true;
        },
        nullptr);
    m_dc->DrawColorLines(batch.data(), m_markLines.Count());
    m_markLines.Clear();
}

// The layer's pixels the changed beads' marks can reach, laid again: a box a bead, boxes that meet made one.
bool CMarkOverlay::MarkPaint::RelayChanged() {
    std::vector<CRect>& boxes = m_overlay.m_relayBoxes;
    boxes.clear();
    for (const auto& [p, b] : m_overlay.m_changedBeads) {
        const CBeadCell* cell = FindBead(m_design, p, b);
        if (cell == nullptr)
            continue;
        const double cx = m_markLines.CentreX(*cell), cy = m_markLines.CentreY(*cell);
        const auto [rx, ry] = m_reach[static_cast<size_t>(p)];
        if (!(std::fabs(cx) + rx < kMarkPlainRange && std::fabs(cy) + ry < kMarkPlainRange))
            return false;
        CRect box(static_cast<int>(std::floor(cx - rx)) - 1, static_cast<int>(std::floor(cy - ry)) - 1,
                  static_cast<int>(std::ceil(cx + rx)) + 2, static_cast<int>(std::ceil(cy + ry)) + 2);
        if (box.IntersectRect(box, m_overlay.m_layerArea))
            boxes.push_back(box);
    }
    MergeMeetingBoxes(boxes);
    // A few rows each: their beads are read band by band.
    if (m_way != Way::groups && !m_overlay.AreBandsFor(m_design))
        m_overlay.MakeBands(m_design);
    m_banded = m_way != Way::groups && m_overlay.AreBandsFor(m_design);
    for (const CRect& box : boxes)
        if (!LayRegion(box))
            return false;
    return true;
}

void CMarkOverlay::MarkPaint::MergeMeetingBoxes(std::vector<CRect>& boxes) {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i)
            for (size_t j = i + 1; j < boxes.size() && !merged; ++j) {
                CRect common;
                if (common.IntersectRect(boxes[i], boxes[j])) {
                    boxes[i].UnionRect(boxes[i], boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<ptrdiff_t>(j));
                    merged = true;
                }
            }
    }
}

// Dense marks (one for every few pixels) go into a layer kept for the next paints of the same picture. A layer of
// fresh memory costs its pages: the first paint of a picture lays them straight into its pixels or draws lines
// instead, unless the layer's room is there already.
void CMarkOverlay::MarkPaint::LayOrDraw() {
    const int64_t area = static_cast<int64_t>(m_markArea.Width()) * m_markArea.Height();
    const CRect last = m_overlay.m_lastDrawRect;
    const bool again = last == m_drawRect;
    // A picture scrolled is likely to be scrolled again; one of a new render or zoom to be painted again as it is.
    const bool scrolled = !again && last.Size() == m_drawRect.Size();
    m_overlay.m_lastDrawRect = m_drawRect;
    const size_t layerRoom = m_overlay.m_layerRoom;
    const bool layered = again || static_cast<size_t>(area) <= layerRoom;
    const bool dense = m_copying && m_culled && m_shownMarks * 16 >= static_cast<double>(area);
    // The picture not drawn yet: the marks go into the layer on the strip threads while it is, rather than
    // straight into its pixels after it.
    const int besideThreads = CMarkStripWorkers::GetMachineThreads();
    const bool beside = !m_under.Asked() && besideThreads > 1 && dense && layered;
    // A new picture laid by this thread alone where the layer's room is there: into the layer, which costs a put
    // more than laying straight into the pixels but leaves the paint after it only the put.
    const bool keepNew = !scrolled && !beside && static_cast<size_t>(area) <= layerRoom;
    if (!beside && !m_under.Draw())
        return;
    if (!again && !beside && !keepNew && dense && LayIntoPixels())
        return;
    // On two cores the marks of a new picture are laid after it; in strips where the strip threads are awake
    // from its shrink.
    const int afterThreads = !beside && besideThreads <= 1 && CMarkStripWorkers::Get().AreKeptAwake()
                                 ? CMarkStripWorkers::GetShrinkThreads()
                                 : 0;
    if (dense && layered && LayIntoLayer(area, beside ? besideThreads : afterThreads))
        return;
    DrawLines();
}

// A new picture (its first paint, a scroll) with dense marks: laid straight into the DC's pixels where it lets
// them be written plainly. If that fails half done, the lines drawn after cover every pixel it wrote.
bool CMarkOverlay::MarkPaint::LayIntoPixels() {
    CDC::DirectPixels direct;
    if (!m_dc->GetDirectPixels(direct))
        return false;
    CRect device(m_markArea);
    device.OffsetRect(direct.offX, direct.offY);
    CRect inside;
    m_overlay.m_layerColors.clear();
    if (inside.IntersectRect(device, direct.box) && inside == device && LayRegion(m_markArea, &direct)) {
        m_dc->AddDrawnRect(device);
        return true;
    }
    m_overlay.m_layerColors.clear();
    return false;
}

// Into the layer kept for the next paints of the same picture, then put over it.
bool CMarkOverlay::MarkPaint::LayIntoLayer(int64_t area, int beside) {
    m_overlay.m_layerArea = m_markArea;
    m_overlay.m_layerColors.clear();
    if (static_cast<size_t>(area) > m_overlay.m_layerRoom)
        m_overlay.MakeLayerRoom(static_cast<size_t>(area));
    if (!LayRegion(m_markArea, nullptr, beside))
        return false;
    m_overlay.m_layerDrawRect = m_drawRect;
    m_overlay.KeepLayerFor(m_design, m_groups);
    m_overlay.PutLayer(m_dc, m_under);
    return true;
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
