#pragma once
// The word chart of a double star: the rows of one square split into segments, and each segment into groups of
// counted colours with the brackets a beader follows. The PDF writer turns the groups into text.

#include <vector>

// One item of a group: a palette colour, a skip (-1) or a skip to the end of the line (-2), with its count.
class CChartItem {
public:
    static constexpr int kSkip = -1;
    static constexpr int kSkipToEnd = -2;

    CChartItem() = default;
    CChartItem(int colorIndex, int count, bool opens = false, bool closes = false) {
        Set(colorIndex, count, opens, closes);
    }
    void Set(int colorIndex, int count, bool opens, bool closes) {
        m_colorIndex = colorIndex;
        m_count = count;
        m_opens = opens;
        m_closes = closes;
    }
    bool operator==(const CChartItem&) const = default;

    int m_colorIndex = 0;
    int m_count = 0;
    bool m_opens = false;
    bool m_closes = false;
};

using CChartGroup = std::vector<CChartItem>;

// Half or quarter `index` of a row's colours; false when the row does not divide so.
bool TakeHalf(const std::vector<int>& colors, int index, std::vector<int>& part);
bool TakeQuarter(const std::vector<int>& colors, int index, std::vector<int>& part);
// Equal neighbours counted together; a bracketed group opens at its first item and closes at its last.
CChartGroup GroupRuns(const std::vector<int>& colors, bool bracketed);
// A segment of a row: its first four colours in brackets, then pair by pair; nothing for fewer than four colours
// or an odd number after them.
std::vector<CChartGroup> GroupRowSegment(const std::vector<int>& colors);
// Side 0..3 of the last row of a square of `rings` rings, whose 4 * rings - 5 colours are given; nothing when the
// row holds another number of colours.
std::vector<CChartGroup> GroupLastRowSide(const std::vector<int>& colors, int rings, int side);
