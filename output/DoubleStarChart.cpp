/*
 * Cuts a row of palette indices into parts and turns them into groups of counted items. The halves
 * and quarters are plain slices, while the segment and last-row functions lay out groups and use
 * GroupRuns to merge equal neighbours. Input of the wrong size yields false or an empty result.
 */
#include "output/DoubleStarChart.h"

#include <cstddef>

bool TakeHalf(const std::vector<int>& colors, int index, std::vector<int>& part) {
    part.clear();
    if (colors.size() % 2 != 0 || index < 0 || index > 1)
        return false;
    const std::size_t half = colors.size() / 2;
    part.assign(colors.begin() + static_cast<std::ptrdiff_t>(index * half),
                colors.begin() + static_cast<std::ptrdiff_t>((index + 1) * half));
    return true;
}

// The part is cleared first, so it stays empty on failure. With 12 colours, index 2 takes
// positions 6 to 8. An empty row succeeds with an empty part.
bool TakeQuarter(const std::vector<int>& colors, int index, std::vector<int>& part) {
    part.clear();
    if (colors.size() % 4 != 0 || index < 0 || index > 3)
        return false;
    const std::size_t quarter = colors.size() / 4;
    part.assign(colors.begin() + static_cast<std::ptrdiff_t>(index * quarter),
                colors.begin() + static_cast<std::ptrdiff_t>((index + 1) * quarter));
    return true;
}

CChartGroup GroupRuns(const std::vector<int>& colors, bool bracketed) {
    CChartGroup group;
    for (int color : colors) {
        if (!group.empty() && group.back().m_colorIndex == color)
            ++group.back().m_count;
        else
            group.emplace_back(color, 1);
    }
    // When all the colours are equal, the single item both opens and closes.
    if (bracketed && !group.empty()) {
        group.front().m_opens = true;
        group.back().m_closes = true;
    }
    return group;
}

std::vector<CChartGroup> GroupRowSegment(const std::vector<int>& colors) {
    std::vector<CChartGroup> groups;
    // The size test comes first because the unsigned subtraction would wrap below four. Eight
    // colours give one bracketed group and two pairs.
    if (colors.size() < 4 || (colors.size() - 4) % 2 != 0)
        return groups;
    groups.push_back(GroupRuns({colors.begin(), colors.begin() + 4}, true));
    for (std::size_t i = 4; i + 1 < colors.size(); i += 2)
        groups.push_back(GroupRuns({colors[i], colors[i + 1]}, false));
    return groups;
}

std::vector<CChartGroup> GroupLastRowSide(const std::vector<int>& colors, int rings, int side) {
    std::vector<CChartGroup> groups;
    // The required 4 * rings - 5 colours equal 4 * m + 3: sides 0 and 2 take 2 * m + 1 each, side
    // 3 takes the last one and side 1 takes none. With 3 rings, side 0 reads positions 0 to 2,
    // side 2 reads 3 to 5 and side 3 reads 6.
    const int m = rings - 2;
    if (m < 1 || static_cast<int>(colors.size()) != 4 * rings - 5)
        return groups;
    switch (side) {
    case 0:
    case 2: {
        const std::size_t start = side == 0 ? 0 : static_cast<std::size_t>(2 * m + 1);
        // The bracket opens on the skip and closes on the colour, so the two items form one
        // bracketed group.
        groups.push_back({CChartItem(CChartItem::kSkip, 3, true, false), CChartItem(colors[start], 1, false, true)});
        for (int j = 0; j < m; ++j) {
            const std::size_t at = start + 1 + 2 * static_cast<std::size_t>(j);
            groups.push_back(GroupRuns({colors[at], colors[at + 1]}, false));
        }
        break;
    }
    case 1:
        groups.push_back({CChartItem(CChartItem::kSkip, 4, true, true), CChartItem(CChartItem::kSkipToEnd, 1)});
        break;
    case 3:
        groups.push_back({CChartItem(CChartItem::kSkip, 3, true, false), CChartItem(colors.back(), 1, false, true)});
        groups.push_back({CChartItem(CChartItem::kSkipToEnd, 1)});
        break;
    default:
        break;
    }
    return groups;
}
