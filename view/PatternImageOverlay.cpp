#include "view/PatternImageOverlay.h"

#include "design/ColorGroup.h"
#include "design/Pattern.h"
#include "foundation/Numbers.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "view/BeadShading.h"

#include <algorithm>
#include <ranges>
#include <bit>
#include <cmath>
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

bool CMarkOverlay::IsLayerFor(const CPattern& design, const CColorGroups& groups) const {
    if (!m_layerValid || m_design != &design || m_groups != &groups || m_groupsStamp != groups.GetStamp() ||
        m_lookRevision != design.GetLookRevision() || m_beadCounts.size() != static_cast<size_t>(design.GetPartCount()))
        return false;
    for (size_t p = 0; p < m_beadCounts.size(); ++p)
        if (m_beadCounts[p] != design.GetPart(static_cast<int>(p)).GetBeadCount())
            return false;
    return true;
}

void CMarkOverlay::KeepLayerFor(const CPattern& design, const CColorGroups& groups) {
    m_design = &design;
    m_groups = &groups;
    m_groupsStamp = groups.GetStamp();
    m_lookRevision = design.GetLookRevision();
    m_beadCounts.clear();
    for (int p = 0; p < design.GetPartCount(); ++p)
        m_beadCounts.push_back(design.GetPart(p).GetBeadCount());
    m_layerValid = true;
}

namespace {

// The band of a centre given as a fraction of the design's height; outside the design the edge's.
int MarkBandOf(double fraction, int count) {
    if (!(fraction > 0))
        return 0;
    if (fraction >= 1)
        return count - 1;
    return std::min(count - 1, static_cast<int>(fraction * count));
}

} // namespace

bool CMarkOverlay::AreBandsFor(const CPattern& design) const {
    if (m_bandsDesign != &design || m_bandsLookRevision != design.GetLookRevision() ||
        m_bandsBeadCounts.size() != static_cast<size_t>(design.GetPartCount()))
        return false;
    for (size_t p = 0; p < m_bandsBeadCounts.size(); ++p)
        if (m_bandsBeadCounts[p] != design.GetPart(static_cast<int>(p)).GetBeadCount())
            return false;
    return true;
}

void CMarkOverlay::MakeBands(const CPattern& design) {
    m_bands.resize(static_cast<size_t>(design.GetPartCount()));
    m_bandsBeadCounts.clear();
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
        for (int b = 0; b < count && usable; ++b) {
            const double y = part.m_beads[static_cast<size_t>(b)].m_y;
            if (!std::isfinite(y)) {
                usable = false;
                break;
            }
            const int band = MarkBandOf(y, bands.count);
            if (!m_bandRuns.empty() && m_bandRuns.back().first == band && m_bandRuns.back().second.second == b)
                ++m_bandRuns.back().second.second;
            else if (m_bandRuns.size() == mostRuns)
                usable = false;
            else
                m_bandRuns.push_back({band, {b, b + 1}});
        }
        if (!usable)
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
}

void CMarkOverlay::PrepareBands(const CPattern& design, const CColorGroups& groups) {
    if (!groups.empty() && !AreBandsFor(design))
        MakeBands(design);
}

bool CMarkOverlay::LayLines(size_t count) {
    const CRect& area = m_layerArea;
    const size_t stride = static_cast<size_t>(area.Width());
    uint8_t number = 0;
    COLORREF last = 0;
    for (size_t i = 0; i < count; ++i) {
        const CColorLine& l = m_lines[i];
        if (number == 0 || l.color != last) {
            const auto known = std::find(m_layerColors.begin(), m_layerColors.end(), l.color);
            const size_t index = static_cast<size_t>(known - m_layerColors.begin());
            if (known == m_layerColors.end()) {
                if (m_layerColors.size() == 255)
                    return false;
                m_layerColors.push_back(l.color);
            }
            number = static_cast<uint8_t>(index + 1);
            last = l.color;
        }
        // The pixels DrawColorLines gives: from the start towards the end, the end left out.
        if (l.y0 == l.y1) {
            if (l.y0 < area.top || l.y0 >= area.bottom)
                continue;
            const int a = std::max<int>(l.x0 < l.x1 ? l.x0 : l.x1 + 1, area.left);
            const int b = std::min<int>(l.x0 < l.x1 ? l.x1 : l.x0 + 1, area.right);
            uint8_t* row = m_layer.data() + static_cast<size_t>(l.y0 - area.top) * stride;
            for (int x = a; x < b; ++x)
                row[x - area.left] = number;
        } else if (l.x0 == l.x1) {
            if (l.x0 < area.left || l.x0 >= area.right)
                continue;
            const int a = std::max<int>(l.y0 < l.y1 ? l.y0 : l.y1 + 1, area.top);
            const int b = std::min<int>(l.y0 < l.y1 ? l.y1 : l.y0 + 1, area.bottom);
            for (int y = a; y < b; ++y)
                m_layer[static_cast<size_t>(y - area.top) * stride + static_cast<size_t>(l.x0 - area.left)] = number;
        } else {
            return false;
        }
    }
    return true;
}

void CMarkOverlay::Paint(CDC* dc, const CPattern& design, const CRect& drawRect, const CColorGroups& groups,
                         int style) {
    if (style != 0 || groups.empty())
        return;
    // Only marks on the part of the picture the DC can show are painted: with every bead marked at a high zoom
    // nearly all of them lie outside it.
    CRect visible;
    const bool culled = dc->GetClipBox(&visible) != ERROR;
    if (culled && visible.IsRectEmpty())
        return;
    const auto putLayer = [&] {
        dc->SetPixelsIndexed(m_layerArea.left, m_layerArea.top, m_layerArea.Width(), m_layerArea.Height(),
                             m_layer.data(), static_cast<size_t>(m_layerArea.Width()), m_layerColors.data());
    };
    // The layer stands for copied lines only.
    const bool copying = dc->GetROP2() == R2_COPYPEN;
    CRect within;
    if (copying && culled && m_layerDrawRect == drawRect && IsLayerFor(design, groups) &&
        within.IntersectRect(visible, m_layerArea) && within == visible) {
        putLayer();
        return;
    }
    m_layerValid = false;
    // Lines are drawn (or laid) in batches.
    constexpr size_t kBatch = 4096;
    m_lines.resize(kBatch + 2);
    CMarkLines lines(design, drawRect, m_lines);
    // How far a mark reaches from its bead's centre: half the bead, with room for rounding and the pen.
    std::vector<std::pair<double, double>> reach;
    for (int p = 0; p < design.GetPartCount(); ++p)
        reach.emplace_back(std::fabs(lines.HalfWidth(p)) + 2, std::fabs(lines.HalfHeight(p)) + 2);
    const auto outside = [&](double x, double y, int part) {
        const auto [rx, ry] = reach[static_cast<size_t>(part)];
        return culled && (x + rx < visible.left || x - rx > visible.right || y + ry < visible.top ||
                          y - ry > visible.bottom);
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
        shownShare = width > 0 && height > 0 ? static_cast<double>(shown.Width()) * shown.Height() / (width * height) : 1;
    }
    const double marks = static_cast<double>(groups.size());
    // How the shown marks are found. With a byte for every marked bead, by reading the beads' places: in the
    // groups' order as they come where the groups were made bead after bead, else gathered and put back into
    // it, which pays where few are shown. Else the groups are walked in their order.
    // Where only the last few groups broke the beads' order (marks made again, a small zone marked after
    // others), the earlier ones are met bead by bead and those few drawn after them in their order.
    enum class Way { beadsInOrder, beadsGathered, groups };
    auto tail = groups.end();
    bool tailFound = groups.IsInBeadOrder();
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
    const Way way = !groups.IsBeadListWhole()      ? Way::groups
                    : tailFound                    ? Way::beadsInOrder
                    : culled && shownShare * 4 < 1 ? Way::beadsGathered
                                                   : Way::groups;
    if (way != Way::beadsInOrder)
        tail = groups.end();
    // The last groups' beads, passed over while the beads are read.
    const bool tailed = tail != groups.end();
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
    // shown part, part by part and bead by bead.
    const auto forMarkedBeads = [&](auto&& visit) {
        for (int p = 0; p < design.GetPartCount(); ++p) {
            const std::vector<uint8_t>* list = groups.GetBeadList(p);
            if (list == nullptr)
                break;
            const CBeadCell* cells = beads[static_cast<size_t>(p)];
            const int count = std::min(static_cast<int>(list->size()), design.GetPart(p).GetBeadCount());
            const uint8_t* bytes = list->data();
            const uint64_t* tailBits = tailed ? m_tailBits[static_cast<size_t>(p)].data() : nullptr;
            const auto [rx, ry] = reach[static_cast<size_t>(p)];
            double left, right, top, bottom;
            centreSpan(visible.left - rx, visible.right + rx, drawRect.left, drawRect.Width(), left, right);
            centreSpan(visible.top - ry, visible.bottom + ry, drawRect.top, drawRect.Height(), top, bottom);
            // The runs of beads of the bands the shown part spans, in bead order; else every bead.
            m_shownRuns.clear();
            const BeadBands* bands = banded ? &m_bands[static_cast<size_t>(p)] : nullptr;
            if (bands != nullptr && bands->usable) {
                const int from = MarkBandOf(top, bands->count), to = MarkBandOf(bottom, bands->count);
                m_shownRuns.assign(bands->runs.begin() + bands->starts[static_cast<size_t>(from)],
                                   bands->runs.begin() + bands->starts[static_cast<size_t>(to) + 1]);
                std::sort(m_shownRuns.begin(), m_shownRuns.end());
            } else {
                m_shownRuns.emplace_back(0, count);
            }
            for (const auto& [first, end] : m_shownRuns) {
                for (int b = first; b < std::min(end, count); ++b) {
                    if (bytes[b] == 0 || (tailBits != nullptr && (tailBits[b >> 6] >> (b & 63) & 1) != 0))
                        continue;
                    const CBeadCell& cell = cells[b];
                    if (cell.m_y < top || cell.m_y > bottom || cell.m_x < left || cell.m_x > right)
                        continue;
                    const double cx = lines.CentreX(cell), cy = lines.CentreY(cell);
                    if (outside(cx, cy, p))
                        continue;
                    const CColorGroup* group =
                        bytes[b] == CColorGroups::kSubCellZeroAlone ? nullptr : groups.Find(p, b);
                    if (!visit(p, b, cell, cx, cy, group))
                        return false;
                }
            }
        }
        return true;
    };
    m_found.clear();
    if (way == Way::beadsGathered) {
        forMarkedBeads([&](int p, int b, const CBeadCell&, double, double, const CColorGroup* group) {
            if (group == nullptr)
                group = groups.Find(p, b);
            for (size_t i = 0; group != nullptr && i < group->m_subCells.size(); ++i)
                m_found.push_back(FoundMark{group->m_order, b, static_cast<uint32_t>(p), static_cast<uint32_t>(i),
                                            group->m_subCells[i]});
            return true;
        });
        // Found bead by bead: back into the groups' order.
        if (!std::is_sorted(m_found.begin(), m_found.end()))
            std::sort(m_found.begin(), m_found.end());
    }
    const double shownMarks = way == Way::beadsGathered ? static_cast<double>(m_found.size()) : marks * shownShare;
    const auto flush = [&](bool layered) {
        const size_t count = lines.Count();
        lines.Clear();
        if (layered)
            return LayLines(count);
        dc->DrawColorLines(m_lines.data(), count);
        return true;
    };
    const auto add = [&](int part, const CBeadCell& cell, int subCell, double cx, double cy, bool layered) {
        lines.Add(part, cell, subCell, cx, cy);
        return lines.Count() < kBatch || flush(layered);
    };
    // Draws the shown marks' lines or, with `layered`, lays them into the layer (false when they do not fit one,
    // which plus signs in black and white always do).
    const auto gather = [&](bool layered) {
        lines.Clear();
        if (way == Way::beadsGathered) {
            for (const FoundMark& mark : m_found) {
                const CBeadCell& cell = beads[mark.part][mark.bead];
                if (!add(mark.part, cell, mark.subCell, lines.CentreX(cell), lines.CentreY(cell), layered))
                    return false;
            }
            return flush(layered);
        }
        const int partCount = design.GetPartCount();
        // The bead's byte tells a group of sub-cell 0 alone without a visit to the group's list of sub-cells.
        const auto subCellZeroAlone = [&](const CColorGroup& group) {
            const std::vector<uint8_t>* list = groups.GetBeadList(group.m_part);
            return list != nullptr && static_cast<size_t>(group.m_bead) < list->size() &&
                   (*list)[static_cast<size_t>(group.m_bead)] == CColorGroups::kSubCellZeroAlone;
        };
        auto from = groups.begin();
        if (way == Way::beadsInOrder) {
            const bool all = forMarkedBeads(
                [&](int p, int, const CBeadCell& cell, double cx, double cy, const CColorGroup* group) {
                    if (group == nullptr)
                        return add(p, cell, 0, cx, cy, layered);
                    for (int subCell : group->m_subCells)
                        if (!add(p, cell, subCell, cx, cy, layered))
                            return false;
                    return true;
                });
            if (!all)
                return false;
            from = tail;
        }
        for (const CColorGroup& group : std::ranges::subrange(from, groups.end())) {
            if (group.m_bead < 0 || group.m_part < 0 || group.m_part >= partCount ||
                group.m_bead >= design.GetPart(group.m_part).GetBeadCount())
                continue;
            const CBeadCell& cell = beads[static_cast<size_t>(group.m_part)][group.m_bead];
            const double cx = lines.CentreX(cell), cy = lines.CentreY(cell);
            if (outside(cx, cy, group.m_part))
                continue;
            if (subCellZeroAlone(group)) {
                if (!add(group.m_part, cell, 0, cx, cy, layered))
                    return false;
                continue;
            }
            for (int subCell : group.m_subCells)
                if (!add(group.m_part, cell, subCell, cx, cy, layered))
                    return false;
        }
        return flush(layered);
    };
    // Dense marks (one for every few pixels) go into a layer kept for the next paints of the same picture: it
    // pays from the second paint on, while the picture moves (scrolling) lines are drawn.
    const int64_t area = static_cast<int64_t>(visible.Width()) * visible.Height();
    const bool again = m_lastDrawRect == drawRect;
    m_lastDrawRect = drawRect;
    if (copying && culled && again && shownMarks * 16 >= static_cast<double>(area)) {
        m_layerArea = visible;
        m_layerColors.clear();
        m_layer.assign(static_cast<size_t>(area), 0);
        if (gather(true)) {
            m_layerDrawRect = drawRect;
            KeepLayerFor(design, groups);
            putLayer();
            return;
        }
    }
    gather(false);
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
