// CColorSet: usage counts, the used-colour order and symbols.

#include "palette/ColorSet.h"
#include "palette/ColorUsageStats.h"
#include "palette/PaletteDesign.h"

#include <algorithm>
#include <numeric>

namespace {

// Calls take(index) for every colour index the walk meets, part by part, cell by cell, sub-cell by sub-cell:
// every sub-cell of a cell showing a side when bySide, else every shown sub-cell; cells that are never woven are
// left out, so the counts are what a weaver buys. Stops when take answers false.
template <typename Take> bool WalkColorIndices(const IPaletteDesign& design, bool bySide, Take take) {
    const int parts = design.GetPartCount();
    for (int part = 0; part < parts; ++part) {
        const int cells = design.GetCellCount(part);
        for (int cell = 0; cell < cells; ++cell) {
            // Only the two lowest bits of the side value count: 5 & 3 is 1 and the cell is walked,
            // 4 & 3 is 0 and it is skipped.
            if (bySide && (design.GetCellSide(part, cell) & 3) == 0)
                continue;
            if (!design.IsCellWoven(part, cell))
                continue;
            const int subCells = design.GetSubCellCount(part, cell);
            for (int sub = 0; sub < subCells; ++sub) {
                if (!bySide && design.GetSubCellShown(part, cell, sub) == 0)
                    continue;
                if (!take(design.GetSubCellColorIndex(part, cell, sub)))
                    return false;
            }
        }
    }
    return true;
}

} // namespace

// Rewrites m_count of every colour, so earlier counts are lost. An index outside the palette stops
// the walk with false. The counts made up to then remain, and m_colorsInUse is not updated.
bool CColorSet::CountDesignUsage(CColorUsageStats& stats) {
    ResetCounts();
    stats.m_beadsCounted = 0;
    const int count = GetColorCount();
    const bool ok = WalkColorIndices(stats.m_design, stats.m_design.IsAnyStar(), [&](int index) {
        if (index < 0 || index >= count)
            return false;
        ++m_colors[index].m_count;
        ++stats.m_beadsCounted;
        return true;
    });
    if (!ok)
        return false;
    stats.m_colorsInUse = GetUsedColorCount();
    return true;
}

// Recounts, then rebuilds the order in two passes: listed colours still in use keep their relative
// order, and newly met ones follow in the order of the walk. If the list was 4, 2, 7, colour 2 is
// gone and colour 5 is new, it becomes 4, 7, 5 and the result is false. True means the list was
// already right.
bool CColorSet::UpdateUsedColorOrder(CColorUsageStats& stats) {
    // A failed count makes the result false from the outset, whatever the two passes find.
    bool unchanged = CountDesignUsage(stats);
    const int count = GetColorCount();
    std::vector<int32_t> order;
    std::vector<bool> listed(count, false);
    for (int32_t index : m_listOrderC) {
        if (index >= 0 && index < count && m_colors[index].m_count != 0) {
            order.push_back(index);
            listed[index] = true;
        } else {
            unchanged = false;
        }
    }
    WalkColorIndices(stats.m_design, stats.m_design.IsStar(), [&](int index) {
        // Unlike in the count, a bad index is noted but does not end the walk, so valid colours
        // after it still get listed.
        if (index < 0 || index >= count) {
            unchanged = false;
        } else if (!listed[index]) {
            order.push_back(index);
            listed[index] = true;
            unchanged = false;
        }
        return true;
    });
    if (!unchanged || order.size() != m_listOrderC.size())
        m_listOrderC = std::move(order);
    return unchanged;
}

// Sorts positions by falling count. The stable sort keeps palette order among equal counts, so
// counts of 3, 9, 3 give 1, 0, 2.
void CColorSet::GetIndicesByCount(std::vector<int>& indices) const {
    std::vector<int> byCount(m_colors.size());
    std::iota(byCount.begin(), byCount.end(), 0);
    std::stable_sort(byCount.begin(), byCount.end(),
                     [this](int a, int b) { return m_colors[a].m_count > m_colors[b].m_count; });
    indices.clear();
    // Each position is turned back into an index by its mfg code, so the list holds what that
    // lookup answers. Colours sharing a code therefore get the same entry.
    for (int i : byCount)
        indices.push_back(FindColorIndexByMfg(m_colors[i].m_mfgCode));
}

// The ranking uses the counts of the whole design, though symbols are assigned in one part only.
// Unused colours are passed too, at the end. As a side effect the counts of this set are renewed.
void CColorSet::AssignSymbolsByUsage(IPaletteDesign& design, int part) {
    if (part < 0 || part >= design.GetPartCount())
        return;
    CColorUsageStats stats(design);
    CountDesignUsage(stats);
    std::vector<int> order;
    GetIndicesByCount(order);
    design.AssignSymbolsInOrder(part, order);
}

bool CColorSet::SetSymbolByMfg(const CString& mfgCode, BYTE symbol) {
    CPaletteColor* color = FindColorByMfg(mfgCode);
    if (!color)
        return false;
    color->m_symbolCode = symbol;
    return true;
}

// Several colours may carry the same symbol, and their counts are added. The sum is only as
// current as the last count of a design.
DWORD CColorSet::GetSymbolUsage(BYTE symbol) const {
    DWORD sum = 0;
    for (const CPaletteColor& c : m_colors)
        if (c.m_symbolCode == symbol)
            sum += c.m_count;
    return sum;
}

// A symbol held solely by colours with a count of 0 is reported as not used, so its answer also
// depends on an earlier count.
bool CColorSet::IsSymbolUsed(BYTE symbol) const {
    return std::any_of(m_colors.begin(), m_colors.end(),
                       [symbol](const CPaletteColor& c) { return c.m_symbolCode == symbol && c.m_count != 0; });
}
