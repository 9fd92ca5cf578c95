// The rows of a 3D bell's word chart, found on the bell's grid positions, and its border beads.

#include "design/Pattern.h"

// index is written only on success. Callers may pass row -1 or columns beyond the grid and rely on
// the lookup failing.
bool CPattern::FindShownBellBead(int column, int row, int& index) const {
    int found = -1;
    if (!m_topologyDetails.FindBead(CGridPos{static_cast<int16_t>(column), static_cast<int16_t>(row)}, found) ||
        !HasParts() || found < 0 || found >= m_parts[0].GetBeadCount() || !m_parts[0].m_beads[found].IsShown())
        return false;
    index = found;
    return true;
}

// Scans each row from column 0 upwards, then goes one row down. A negative row skips the loop and
// gives -1, which BuildBellRowStarts uses when its first chain reaches row 0.
int CPattern::FindFirstShownAtOrBelowRow(int row, CPoint* position) const {
    if (!m_topologyDetails.IsBuilt())
        return -1;
    const int maxColumn = m_topologyDetails.GetMaxColumn();
    for (int r = row; r >= 0; --r) {
        for (int c = 0; c <= maxColumn; ++c) {
            int index = -1;
            if (FindShownBellBead(c, r, index)) {
                if (position)
                    *position = CPoint(c, r);
                return index;
            }
        }
    }
    return -1;
}

// Looks just one row down, beginning beside the bead's column and wrapping round; the same column
// is not tried. With X = 9 and column 8, rightward tries 9, 0, 1 .. 7. position stays unchanged
// when nothing is found.
int CPattern::NextBellRowStart(int bead, bool rightward, CPoint* position) const {
    CGridPos at;
    if (!m_topologyDetails.IsBuilt() || !m_topologyDetails.GetBeadPos(bead, at))
        return -1;
    const int x = m_topologyDetails.GetMaxColumn(), c = at.column, r = at.row - 1;
    for (int i = 0; i < x; ++i) {
        // Rightward: c + 1 .. X, then 0 .. c - 1; leftward: c - 1 .. 0, then X .. c + 1.
        const int column = rightward ? (c + 1 + i) % (x + 1) : (c - 1 - i + 2 * (x + 1)) % (x + 1);
        int index = -1;
        if (FindShownBellBead(column, r, index)) {
            if (position)
                *position = CPoint(column, r);
            return index;
        }
    }
    return -1;
}

// Follows two runs of rows separated by a gap. If rows 12..5 chain and row 4 has no shown bead,
// first gets 8 starts and the search resumes at row 4 for second. On a false return, first may
// already be filled.
bool CPattern::BuildBellRowStarts(std::vector<int>& first, std::vector<int>& second, bool rightward) const {
    auto chain = [&](int start, CPoint at, std::vector<int>& list) {
        list.push_back(start);
        for (int next = NextBellRowStart(start, rightward, &at); next >= 0;
             next = NextBellRowStart(next, rightward, &at))
            list.push_back(next);
        // A failed step leaves at alone, so this is the row of the last start in the chain.
        return at.y;
    };
    CPoint at;
    const int s = FindFirstShownAtOrBelowRow(m_topologyDetails.GetMaxRow(), &at);
    if (s < 0)
        return false;
    const int lastRow = chain(s, at, first);
    const int t = FindFirstShownAtOrBelowRow(lastRow - 1, &at);
    if (t < 0)
        return false;
    chain(t, at, second);
    return true;
}

// Makes one full turn from the start's own column, so i = 0 yields the start itself if it is
// shown. Hidden beads and empty positions leave no placeholder in the row.
void CPattern::CollectBellRow(int start, bool rightward, std::vector<int>& beads) const {
    CGridPos at;
    if (!m_topologyDetails.IsBuilt() || !m_topologyDetails.GetBeadPos(start, at))
        return;
    const int x = m_topologyDetails.GetMaxColumn(), c = at.column;
    for (int i = 0; i <= x; ++i) {
        const int column = rightward ? (c + i) % (x + 1) : (c - i + (x + 1)) % (x + 1);
        int index = -1;
        if (FindShownBellBead(column, at.row, index))
            beads.push_back(index);
    }
}

bool CPattern::BuildBellWordChart(std::vector<std::vector<int>>& firstRows, std::vector<std::vector<int>>& secondRows,
                                  bool rightward) const {
    if (m_kind != KIND_BELL || !m_topologyDetails.IsBuilt())
        return false;
    std::vector<int> first, second;
    if (!BuildBellRowStarts(first, second, rightward))
        return false;
    // The pairs hold pointers, so the copies made by the loop still append to the caller's lists.
    for (auto [starts, rows] : {std::pair{&first, &firstRows}, std::pair{&second, &secondRows}}) {
        for (int start : *starts) {
            rows->emplace_back();
            CollectBellRow(start, rightward, rows->back());
        }
    }
    return true;
}

bool CPattern::IsBellBorderBead(int bead) const {
    CGridPos at;
    if (!m_topologyDetails.IsBuilt() || !m_topologyDetails.GetBeadPos(bead, at))
        return false;
    // The columns are split into five panels of width w, and the two outermost columns on either
    // side of a panel count as border. With 50 columns w is 10: remainders 0, 1, 8 and 9 are
    // border, 2..7 go on to the neighbour test. Testing w < 1 first avoids a remainder by zero.
    const int w = (m_topologyDetails.GetMaxColumn() + 1) / 5, c = at.column, r = at.row;
    if (w < 1 || c % w <= 1 || c % w >= w - 2)
        return true;
    // An inner bead needs its four diagonal neighbours present and shown; one missing or hidden
    // makes it border.
    for (int d : {-1, 1}) {
        int shown = 0;
        for (int dr : {-1, 1}) {
            int index = -1;
            if (!m_topologyDetails.FindBead(CGridPos{static_cast<int16_t>(c + d), static_cast<int16_t>(r + dr)}, index))
                return true;
            shown +=
                HasParts() && index >= 0 && index < m_parts[0].GetBeadCount() && m_parts[0].m_beads[index].IsShown();
        }
        if (shown < 2)
            return true;
    }
    return false;
}
