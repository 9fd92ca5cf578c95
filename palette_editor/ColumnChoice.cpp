/*
 * Keeps two column lists for a drag-and-drop choice and applies each drop to them. The constructor
 * fills the second list with the ids the first one lacks, and after that Drop moves a column from
 * one to the other or within the used list, so no id is lost or doubled by a move. CanDrag guards
 * Drop, which relies on it for a valid index.
 */
#include "palette_editor/ColumnChoice.h"

#include <algorithm>

namespace tintarium {

CColumnChoice::CColumnChoice(const std::vector<CColumnInfo>& columns, int fixedCount)
    : m_used(columns), m_fixed(fixedCount) {
    for (int id = 0; id < COLUMN_COUNT; ++id)
        if (std::none_of(m_used.begin(), m_used.end(), [id](const CColumnInfo& c) { return c.id == id; }))
            m_other.push_back({id, kSharedWidth});
}

bool CColumnChoice::CanDrag(EList source, int index) const {
    if (source == USED)
        return index >= m_fixed && index < static_cast<int>(m_used.size());
    return source == OTHER && index >= 0 && index < static_cast<int>(m_other.size());
}

bool CColumnChoice::Drop(EList source, int index, EList target, int targetIndex) {
    if (!CanDrag(source, index) || target == NONE || (target == OTHER && source == OTHER))
        return false;
    if (target == OTHER) {
        const CColumnInfo column = m_used[static_cast<size_t>(index)];
        m_used.erase(m_used.begin() + index);
        const int at = targetIndex >= 0 && targetIndex < static_cast<int>(m_other.size())
                           ? targetIndex
                           : static_cast<int>(m_other.size());
        m_other.insert(m_other.begin() + at, column);
        return true;
    }
    const int end = static_cast<int>(m_used.size());
    // A drop on no item means the end of the list, and a drop on a fixed column lands just behind
    // the fixed ones.
    int position = targetIndex >= 0 && targetIndex < end ? targetIndex : end;
    position = std::max(position, m_fixed);
    if (source == OTHER) {
        const CColumnInfo column = m_other[static_cast<size_t>(index)];
        m_other.erase(m_other.begin() + index);
        // The fixed count can exceed the length of the used list: with 2 fixed and 1 used column
        // the position is 2, and the limit brings it back to 1.
        m_used.insert(m_used.begin() + std::min(position, end), column);
        return true;
    }
    if (position == index || (index == end - 1 && position == end))
        return false;
    // Neighbours change places. Inserting in front of the next column would leave the order as it
    // was.
    if ((position == index - 1 || position == index + 1) && position < end) {
        std::swap(m_used[static_cast<size_t>(index)], m_used[static_cast<size_t>(position)]);
        return true;
    }
    const CColumnInfo column = m_used[static_cast<size_t>(index)];
    // In front of the column that was at the position.
    m_used.erase(m_used.begin() + index);
    // Erasing moved the later columns down by one. In A B C D, dragging A onto C gives position 2,
    // then 1, and the result is B A C D.
    if (position > index)
        --position;
    m_used.insert(m_used.begin() + position, column);
    return true;
}

std::vector<CColumnInfo> CColumnChoice::GetChosenColumns() const {
    std::vector<CColumnInfo> chosen = m_used;
    for (CColumnInfo& c : chosen)
        c.width = kSharedWidth;
    return chosen;
}

} // namespace tintarium
