/*
 * Splits a ring's beads, fed in order through Add, into run-length coded groups. Finish comes
 * once, after the last Add, since another call could move another bead.
 */
#include "design/RunGroups.h"

#include <algorithm>

CRunGroups::CRunGroups(int mode, int groupCount, int length) : m_mode(mode), m_length(length) {
    const int count = std::max(0, mode == 1 ? groupCount - 1 : groupCount);
    m_groups.resize(static_cast<size_t>(count));
    m_sums.assign(static_cast<size_t>(count), 0);
}

void CRunGroups::Add(int value) {
    if (m_groups.empty())
        return;
    size_t target = 0;
    if (m_mode == 1 || m_mode == 2) {
        // A full group is closed even in mid-run: with length 3, values 5 5 7 7 give {5,2}{7,1}
        // and {7,1}. Beads beyond the last group go to group 0.
        while (m_firstOpen < m_groups.size() && !m_groups[m_firstOpen].empty() && m_sums[m_firstOpen] >= m_length)
            ++m_firstOpen;
        target = m_firstOpen < m_groups.size() ? m_firstOpen : 0;
    }
    CRunGroup& group = m_groups[target];
    if (!group.empty() && group.back().value == value)
        ++group.back().count;
    else
        group.push_back({value, 1});
    ++m_sums[target];
}

void CRunGroups::Finish() {
    if (m_mode != 1 || m_length <= 1 || m_groups.empty() || m_groups.back().empty())
        return;
    CRunGroup& last = m_groups.back();
    const int value = last.back().value;
    if (--last.back().count == 0)
        last.pop_back();
    --m_sums.back();
    // Two groups of 3 beads become groups of 1, 3 and 2.
    m_groups.insert(m_groups.begin(), CRunGroup{{value, 1}});
    m_sums.insert(m_sums.begin(), 1);
    m_firstOpen = 0;
}

void CRunGroups::GetGroups(std::vector<CRunGroup>& groups) const {
    groups = m_groups;
}
