/*
 * Turns a row of colour indices into runs, and reduces runs by pairing and merging them.
 * BuildCellRuns appends one row to the caller's list and marks its start and second stitch;
 * CompactCellRuns rewrites a whole list, first pairing neighbours, then merging equal unmarked
 * ones. BuildCellRuns does not set the paired mark, so it must be set on the runs before
 * CompactCellRuns can pair them.
 */
#include "design/CellRuns.h"

#include <numeric>

namespace {

// Consecutive equal colours as runs; a finished run of hidden beads is dropped, the last run always kept.
void AppendColorRuns(std::vector<int>::const_iterator from, std::vector<int>::const_iterator to,
                     std::vector<CCellRun>& runs) {
    // An empty row still yields this run of colour -1 and count 0, so the caller can rely on one
    // run being appended. The colours 4 4 -1 -1 7 give (4, 2) and (7, 1); the colours -1 -1 give
    // (-1, 2).
    CCellRun current(-1, 0);
    if (from != to)
        current.Init(*from++, 1);
    for (; from != to; ++from) {
        if (*from == current.m_colorIndex) {
            ++current.m_count;
            continue;
        }
        if (current.m_colorIndex >= 0)
            runs.push_back(current);
        current.Init(*from, 1);
    }
    runs.push_back(current);
}

bool IsMarked(const CCellRun& run) {
    return run.m_first != 0 || run.m_second != 0;
}

// Step 1: paired neighbours become one run of two or two runs of one; everything else a run of one.
std::vector<CCellRun> PairRuns(const std::vector<CCellRun>& runs) {
    std::vector<CCellRun> paired;
    const size_t n = runs.size();
    for (size_t i = 0; i < n; ++i) {
        const CCellRun& run = runs[i];
        // The incoming counts are not read, so each run is expected to stand for one bead. Paired
        // 3 3 become one run of two with both marks; paired 3 5 become 3 with the first mark and 5
        // with the second.
        if (i + 1 < n && run.m_paired && runs[i + 1].m_paired) {
            const CCellRun& next = runs[i + 1];
            if (run.m_colorIndex == next.m_colorIndex) {
                paired.emplace_back(run.m_colorIndex, 2, 1, 1, 1);
            } else {
                paired.emplace_back(run.m_colorIndex, 1, 1, 0, 1);
                paired.emplace_back(next.m_colorIndex, 1, 0, 1, 1);
            }
            ++i;
            continue;
        }
        // A last paired bead without a partner stays paired if its colour matches a paired first
        // or previous run; otherwise it falls through and loses its marks.
        if (i + 1 == n && run.m_paired) {
            const bool firstMatches = runs[0].m_paired && runs[0].m_colorIndex == run.m_colorIndex;
            const bool previousMatches = i > 0 && runs[i - 1].m_paired && runs[i - 1].m_colorIndex == run.m_colorIndex;
            if (firstMatches || previousMatches) {
                paired.emplace_back(run.m_colorIndex, 1, 1, 1, 1);
                break;
            }
        }
        paired.emplace_back(run.m_colorIndex, 1, 0, 0, 0);
    }
    return paired;
}

bool IsOneFullPairedRun(const std::vector<CCellRun>& runs) {
    if (runs.empty())
        return false;
    const int color = runs[0].m_colorIndex;
    for (const CCellRun& run : runs) {
        if (!run.m_paired || run.m_colorIndex != color)
            return false;
    }
    // Five paired beads of colour 3 arrive here as counts 2, 2 and 1, which add up to 5.
    const int total =
        std::accumulate(runs.begin(), runs.end(), 0, [](int sum, const CCellRun& run) { return sum + run.m_count; });
    return color >= 0 && total == 5;
}

} // namespace

void BuildCellRuns(bool firstPair, const std::vector<int>& colors, std::vector<CCellRun>& runs) {
    // The list may already hold earlier rows, so the marks below are set relative to this index.
    const size_t start = runs.size();
    const bool pairFirst = firstPair && colors.size() >= 2;
    if (pairFirst) {
        if (colors[0] == colors[1]) {
            runs.emplace_back(colors[0], 2);
        } else {
            runs.emplace_back(colors[0], 1);
            runs.emplace_back(colors[1], 1);
        }
        if (colors.size() > 2)
            AppendColorRuns(colors.begin() + 2, colors.end(), runs);
    } else {
        AppendColorRuns(colors.begin(), colors.end(), runs);
    }

    runs[start].m_first = 1;
    // Without a pair the second mark goes to the row's last run, which is also the first when
    // there is just one.
    if (!pairFirst)
        runs.back().m_second = 1;
    else if (runs[start].m_count >= 2)
        runs[start].m_second = 1;
    else if (runs.size() > start + 1)
        runs[start + 1].m_second = 1;
}

void CompactCellRuns(std::vector<CCellRun>& runs) {
    std::vector<CCellRun> paired = PairRuns(runs);
    if (IsOneFullPairedRun(paired)) {
        runs.assign(1, CCellRun(paired[0].m_colorIndex, 5, 1, 1, 1));
        return;
    }
    runs.clear();
    for (const CCellRun& run : paired) {
        // After PairRuns only paired runs carry marks, and they stay separate. Unpaired 2 2 2
        // become one run of three.
        if (!IsMarked(run) && !runs.empty() && !IsMarked(runs.back()) && runs.back().m_colorIndex == run.m_colorIndex) {
            ++runs.back().m_count;
            continue;
        }
        runs.push_back(IsMarked(run) ? run : CCellRun(run.m_colorIndex, 1));
    }
}
