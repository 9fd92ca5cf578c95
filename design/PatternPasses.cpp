// CPattern: the forbidden zone, colour replacement, part snapshots, colour counts, visibility and the
// kind-dependent queries that walk the whole design.

#include "design/Pattern.h"

#include "design/RingLayout.h"
#include "foundation/Rotation.h"
#include "foundation/TextMeasuring.h"
#include "palette/NearestColor.h"

#include <algorithm>
#include <cmath>

// The forbidden zone

namespace {

bool AddressesSubCell(const CPattern& design, int part, int bead, int subCell) {
    // The order matters: each index is checked before it is used to reach the next level.
    return part >= 0 && part < design.GetPartCount() && bead >= 0 && bead < design.GetPart(part).GetBeadCount() &&
           subCell >= 0 && subCell < design.GetPart(part).m_beads[bead].m_subCells.size();
}

} // namespace

bool CPattern::IsColorInGroup(int part, int bead, int subCell) const {
    return m_colorGroups.Contains(part, bead, subCell);
}

bool CPattern::HasColorGroup(int part, int bead) const {
    return m_colorGroups.Find(part, bead) != nullptr;
}

// Toggles the mark: when Add refuses, the sub-bead is taken as marked already and the mark is
// removed. True therefore means newly marked, while false covers both a removed mark and an
// invalid address.
bool CPattern::AddColorToGroup(int part, int bead, int subCell) {
    if (!AddressesSubCell(*this, part, bead, subCell))
        return false;
    if (m_colorGroups.Add(part, bead, subCell))
        return true;
    m_colorGroups.Remove(part, bead, subCell);
    return false;
}

bool CPattern::SetColorInGroup(int part, int bead, int subCell, bool mark) {
    if (!AddressesSubCell(*this, part, bead, subCell))
        return false;
    // Sets a definite state instead of toggling, and passes on the table's own answer.
    return mark ? m_colorGroups.Add(part, bead, subCell) : m_colorGroups.Remove(part, bead, subCell);
}


// Colour replacement

namespace {

// Sub-cells of the part with colour `from` become `to`; with shownOnly only shown ones.
bool ReplaceInPart(CDesignPart& part, int from, int to, bool shownOnly) {
    bool changed = false;
    for (CBeadCell& bead : part.m_beads)
        for (CBeadSubCell& sub : bead.m_subCells)
            if (sub.m_colorIndex == from && (!shownOnly || sub.m_shown != 0)) {
                sub.m_colorIndex = to;
                changed = true;
            }
    return changed;
}

// Beads of part 0 match by palette index; those of every other part by the two colours' mfg codes in its own
// palette, so a part with another palette never gets colours it does not have. A part lacking either code keeps
// its beads.
bool ReplaceInParts(std::vector<CDesignPart>& parts, int source, int target, bool shownOnly) {
    if (parts.empty() || source == target)
        return false;
    // The two colour pointers below point into this palette, which holds because the replacement
    // changes only the sub-beads' indices and never a palette.
    const CColorSet& palette0 = parts[0].m_palette;
    const auto inPalette = [&](int i) {
        return i >= 0 && i < palette0.GetColorCount() ? palette0.GetColor(i) : nullptr;
    };
    const CPaletteColor* from = inPalette(source);
    const CPaletteColor* to = inPalette(target);
    // Part 0 needs no palette entry, so beads with index -1 can be given a colour here. The other
    // parts are then skipped, since there is no mfg code to look up.
    bool changed = ReplaceInPart(parts[0], source, target, shownOnly);
    if (from && to)
        for (size_t p = 1; p < parts.size(); ++p) {
            CDesignPart& part = parts[p];
            // The same colour may stand at 3 in part 0 and at 7 in this part, so the indices are
            // looked up anew for each part.
            const int f = part.m_palette.FindColorIndexByMfg(from->m_mfgCode);
            const int t = part.m_palette.FindColorIndexByMfg(to->m_mfgCode);
            if (f >= 0 && t >= 0 && f != t)
                changed |= ReplaceInPart(part, f, t, shownOnly);
        }
    return changed;
}

} // namespace

bool CPattern::ReplaceColor(int from, int to) {
    const bool changed = ReplaceInParts(m_parts, from, to, false);
    if (changed)
        SetModified(true);
    return changed;
}

bool CPattern::ReplaceShownColor(int from, int to) {
    const bool changed = ReplaceInParts(m_parts, from, to, true);
    if (changed)
        SetModified(true);
    return changed;
}

// Counts

int CPattern::GetUsedColorCount() const {
    // Summed per part, so a colour used in two parts counts twice.
    int count = 0;
    for (const CDesignPart& part : m_parts)
        count += part.m_palette.GetUsedColorCount();
    return count;
}

bool CPattern::HasWires() const {
    return CountWires() > 0;
}

int CPattern::CountWires() const {
    // A wire without segments does not count, so HasWires is false when there are only such wires.
    return static_cast<int>(std::count_if(m_wires.m_items.begin(), m_wires.m_items.end(),
                                          [](const CWireItem& wire) { return !wire.m_segments.empty(); }));
}

void CPattern::UpdateWireLengths() {
    // The lengths depend on the physical size, so they are out of date after either dimension
    // changes until this runs again.
    for (CWireItem& wire : m_wires.m_items)
        wire.m_length = wire.GetLength(m_physicalWidth, m_physicalHeight);
}

void CPattern::RemoveHiddenBeads() {
    size_t removed = 0;
    for (CDesignPart& part : m_parts)
        removed += std::erase_if(part.m_beads, [](const CBeadCell& bead) { return !bead.IsShown(); });
    // Erasing shifts the numbers of later beads (without bead 2, bead 5 becomes 4), so maps that
    // refer to beads by number must be rebuilt.
    if (removed > 0)
        RebuildTopologyMaps();
}

// Recounts every part, whichever one is asked for; `part` only selects whose sub-beads are
// returned. A number that matches no part still refreshes all counts and returns 0.
int CPattern::UpdateColorCounts(int part) {
    // The loop below adds to the counts, so they must start from zero.
    for (CDesignPart& p : m_parts)
        p.m_palette.ResetCounts();
    int counted = 0;
    for (int k = 0; k < GetPartCount(); ++k) {
        std::vector<CPaletteColor>& colors = m_parts[k].m_palette.m_colors;
        const int colorCount = static_cast<int>(colors.size());
        const CBeadCells& beads = m_parts[k].m_beads;
        for (size_t b = 0; b < beads.size(); ++b) {
            // A bead threaded once is counted once, also where two records draw it (a pod's seam).
            if (!IsCellWoven(k, static_cast<int>(b)))
                continue;
            for (const CBeadSubCell& s : beads[b].m_subCells) {
                if (s.m_shown == 0 || s.m_colorIndex < 0 || s.m_colorIndex >= colorCount)
                    continue;
                ++colors[s.m_colorIndex].m_count;
                if (k == part)
                    ++counted;
            }
        }
    }
    return counted;
}

// Sums the counts stored in the palette without walking the beads, so it is only as fresh as the
// last UpdateColorCounts.
int CPattern::GetCountedSubCells(int part) const {
    if (part < 0 || part >= GetPartCount())
        return 0;
    int64_t counted = 0;
    for (const CPaletteColor& color : m_parts[part].m_palette.m_colors)
        counted += color.m_count;
    return static_cast<int>(counted);
}

int CPattern::GetShownBeadCount() const {
    int count = 0;
    for (int k = 0; k < GetPartCount(); ++k) {
        const CBeadCells& beads = m_parts[k].m_beads;
        // Counts whole beads, unlike UpdateColorCounts, which counts sub-beads.
        for (size_t b = 0; b < beads.size(); ++b)
            count += beads[b].IsShown() && IsCellWoven(k, static_cast<int>(b)) ? 1 : 0;
    }
    return count;
}

void CPattern::AssignSymbolsInOrder(int part, const std::vector<int>& order) {
    if (part >= 0 && part < GetPartCount())
        AssignSymbolCodes(order, m_parts[part]);
}

// Gives the colour at place j of `order` the j-th code of its list, starting over when the list
// runs out, so codes repeat only when there are more places than codes. Colours not named in
// `order` are not given a new code by this step. Without any distinct code the palette stays as it
// is.
void AssignSymbolCodes(const std::vector<int>& order, CDesignPart& part) {
    // Handed out without look-alikes, so that no two colours read as one in a chart.
    const std::vector<int32_t> distinct = part.m_symbolSet.GetDistinctCodes();
    if (distinct.empty())
        return;
    // A digit beside a count in a word chart reads as part of the count: the colours in use get digits only after
    // every other code, the colours not in use (painted later, keeping their code) none while there are others.
    std::vector<int32_t> codes, others;
    for (int32_t code : distinct)
        (code >= '0' && code <= '9' ? others : codes).push_back(code);
    // Must be copied before the digits are appended. With the codes A, B and 1, colours in use
    // draw from A, B, 1 and unused ones from A, B.
    const std::vector<int32_t> unused = codes.empty() ? others : codes;
    codes.insert(codes.end(), others.begin(), others.end());
    CColorSet& palette = part.m_palette;
    const int colorCount = palette.GetColorCount();
    std::vector<bool> inUse(static_cast<size_t>(std::max(colorCount, 0)), false);
    for (const CBeadCell& bead : part.m_beads)
        for (const CBeadSubCell& s : bead.m_subCells)
            if (s.m_colorIndex >= 0 && s.m_colorIndex < colorCount)
                inUse[static_cast<size_t>(s.m_colorIndex)] = true;
    for (size_t j = 0; j < order.size(); ++j) {
        if (order[j] >= 0 && order[j] < colorCount) {
            const std::vector<int32_t>& from = inUse[static_cast<size_t>(order[j])] ? codes : unused;
            // Place j counts through both lists together: with the lists above, place 2 gives 1 to
            // a colour in use and A to an unused one. The list is never empty here, since at least
            // one distinct code exists.
            palette.m_colors[order[j]].m_symbolCode = from[j % from.size()];
        }
    }
    BYTE ink = 0;
    for (int i = 0; i < colorCount; ++i) {
        // With distinct mfg codes each colour finds itself and the symbol copy changes nothing.
        // Entries that share a code all write to the one the search returns, and the last one
        // wins.
        const int first = palette.FindColorIndexByMfg(palette.m_colors[i].m_mfgCode);
        if (first < 0)
            continue;
        palette.m_colors[first].m_symbolCode = palette.m_colors[i].m_symbolCode;
        // The inks go 1, 2, 0 and round again, advancing only for colours that were found.
        ink = static_cast<BYTE>((ink + 1) % 3);
        palette.m_colors[first].m_symbolInk = ink;
    }
}

// Visibility

int CPattern::SetBeadsShown(const std::vector<CIntPair>& beads, bool hide) {
    int changed = 0;
    // The state to be left: 1 when hiding, 0 when showing.
    const BYTE from = hide ? 1 : 0;
    for (const CIntPair& pair : beads) {
        if (pair.m_first < 0 || pair.m_first >= GetPartCount())
            continue;
        CBeadCells& partBeads = m_parts[pair.m_first].m_beads;
        if (pair.m_second < 0 || pair.m_second >= static_cast<int>(partBeads.size()))
            continue;
        for (CBeadSubCell& s : partBeads[pair.m_second].m_subCells) {
            // Compared as yes or no, because any nonzero value counts as shown.
            if ((s.m_shown != 0) == (from != 0)) {
                s.m_shown = hide ? 0 : 1;
                ++changed;
            }
        }
    }
    return changed;
}

// Kinds

bool CPattern::HasCompleteRingLayout() const {
    if (!IsRound() || !HasParts())
        return false;
    const CRingLayout layout(m_kind, m_ringCount);
    // More beads than the layout has cells are accepted; fewer mean that some cell has no bead.
    return layout.IsValid() && m_parts[0].GetBeadCount() >= layout.GetTotalCells();
}

// Finds the bead's ray, position and row on the visible side and turns them into a legend ray. The
// result is -1 when the design is no star or the bead has no location on that side.
int CPattern::GetStarLegendRow(int bead) const {
    int rays = 0;
    if (!IsStar(&rays))
        return -1;
    CStarCellLocation location;
    if (!m_starCellMap.FindLocation(m_visibleSide, bead, location))
        return -1;
    return GetStarLegendRay(location.m_ray, location.m_position, location.m_row, rays, GetMiddleRing(), m_visibleSide);
}

bool CPattern::IsPolygonReflectionSymmetric() {
    if (!m_ringCellMap.IsValid() || GetPolygonSides() < 3)
        return false;
    // Works through the reflection steps, for a square (0,0), (1,3), (2,2), and stops at the first
    // one that fails. The steps that ran before it are not taken back here.
    for (const auto& [first, second] : GetPolygonReflectionSteps(GetPolygonSides())) {
        if (!(first == second ? MirrorPolygonSide(first) : SwapPolygonSidesMirrored(first, second)))
            return false;
    }
    return true;
}
