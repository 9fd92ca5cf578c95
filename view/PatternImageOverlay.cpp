#include "view/MarkPen.h"

using namespace view_marks;

CRect GetBeadWindowRect(const CPattern& design, const CRect& drawRect, int part, int bead) {
    const CBeadCell* cell = FindBead(design, part, bead);
    return cell != nullptr ? design.GetBeadRect(*cell, drawRect, part) : CRect();
}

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
                                    auto runPen) {
        // Without a pen (nullptr) the beads are only visited: the pen's walks are left out of that copy.
        constexpr bool kPen = !std::is_null_pointer_v<decltype(runPen)>;
        const bool gridsKnown = kPen && AreBandsFor(design);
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
            const uint64_t* tailBits = tailed && pass >= -1 ? m_tailBits[static_cast<size_t>(p)].data() : nullptr;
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
            if constexpr (kPen) {
                if (grid != nullptr && grid->usable && std::fabs(span.halfWidth) < kMarkPlainRange &&
                    std::fabs(span.halfHeight) < kMarkPlainRange) {
                    const CMarkGrid view{grid->rows,
                                         grid->columns,
                                         grid->xs.data(),
                                         grid->ys.data(),
                                         grid->colors.data(),
                                         grid->markColors.data(),
                                         grid->markColors.size(),
                                         grid->divisions,
                                         grid->rowClassCount > 1 ? grid->rowClasses.data() : nullptr,
                                         grid->columnClassCount > 1 ? grid->columnClasses.data() : nullptr,
                                         grid->columnClassCount};
                    if (byPieceList ? !runPen->LayGridPieces(p, view, bytes, count, pieces, pieceCount, span, visitBead)
                                    : !runPen->LayGrid(p, view, bytes, count, tailBits, passes, passByte, orders, span,
                                                       visitBead))
                        return false;
                    continue;
                }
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
                if constexpr (kPen) {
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
            nullptr);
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
                              auto&& mark, auto runPen) {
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
            nullptr);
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
