#pragma once
// The runs of one word-chart row: how many beads of one colour follow each other. The first and second marks
// tell the chart where the row starts and where its second stitch lies; the paired mark joins border beads of a
// bell two by two.

#include "platform/WinTypes.h"

#include <vector>

class CCellRun {
public:
    CCellRun() = default;
    CCellRun(int colorIndex, int count, BYTE first = 0, BYTE second = 0, BYTE paired = 0)
        : m_colorIndex(colorIndex), m_count(count), m_first(first), m_second(second), m_paired(paired) {}

    // The colour and count with the three marks cleared.
    void Init(int colorIndex, int count) { *this = CCellRun(colorIndex, count); }

    bool operator==(const CCellRun&) const = default;

    int32_t m_colorIndex = 0;
    int32_t m_count = 0;
    BYTE m_first = 0;
    BYTE m_second = 0;
    BYTE m_paired = 0;
};

// Appends the runs of one row of colour indices (-1 for a hidden bead). With firstPair, the first two beads
// are counted as one pair of their own; a row of fewer than two beads is taken as without it.
void BuildCellRuns(bool firstPair, const std::vector<int>& colors, std::vector<CCellRun>& runs);

// Joins paired beads two by two and merges the unmarked runs between the marked ones.
void CompactCellRuns(std::vector<CCellRun>& runs);
