#include "view/MarkPen.h"

using namespace view_marks;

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

namespace view_marks {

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

} // namespace view_marks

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

bool CMarkOverlay::IsLayerOver(const CPattern& design, const CRect& drawRect, const CColorGroups& groups,
                               const CRect& markArea) const {
    CRect within;
    return m_layerDrawRect == drawRect && IsLayerForBeads(design, groups) &&
           within.IntersectRect(markArea, m_layerArea) && within == markArea;
}

bool CMarkOverlay::FindBeadsToRelay(const CColorGroups& groups) {
    if (!groups.GetChangedBeadsSince(m_groupsStamp, m_changedBeads) ||
        m_changedBeads.size() + m_recoloured.size() > kMostRelaidBeads)
        return false;
    m_changedBeads.insert(m_changedBeads.end(), m_recoloured.begin(), m_recoloured.end());
    return true;
}

void CMarkOverlay::PutLayer(CDC* dc, PictureUnder& under) {
    if (!under.Draw())
        return;
    // Straight into the DC's pixels where it lets them be written plainly.
    CDC::DirectPixels direct;
    if (!dc->GetDirectPixels(direct)) {
        dc->SetPixelsIndexed(m_layerArea.left, m_layerArea.top, m_layerArea.Width(), m_layerArea.Height(),
                             LayerCells(), static_cast<size_t>(m_layerArea.Width()), m_layerColors.data());
        return;
    }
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
                 pixelStride, box.Width(), box.Height(), pixels.data(), static_cast<int>(m_layerColors.size()));
    dc->AddDrawnRect(box);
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
    const int threads = CMarkStripWorkers::GetMachineThreads();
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
        const int partThreads = part.GetBeadCount() >= kBeadsForStrips ? threads : 1;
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

// Many marks are read by their beads' rows (bands, grids): made with the render, else now, at the cost of reading
// each bead once.
void CMarkOverlay::MakeBandsForManyMarks(const CPattern& design, const CColorGroups& groups) {
    if (AreBandsFor(design) || !groups.IsBeadListWhole())
        return;
    size_t beadCount = 0;
    for (int p = 0; p < design.GetPartCount(); ++p)
        beadCount += static_cast<size_t>(design.GetPart(p).GetBeadCount());
    if (groups.size() * 4 >= beadCount)
        MakeBands(design);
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
