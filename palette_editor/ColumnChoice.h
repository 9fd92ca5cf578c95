#pragma once
// CColumnChoice: the rules of the column choice dialog. Columns move by dragging between the used list (shown
// columns, in display order) and the other list (every other id, ascending).

#include "palette_editor/ColorListModel.h"

#include <vector>

namespace tintarium {

class CColumnChoice {
public:
    enum EList { NONE = -1, USED = 0, OTHER = 1 };

    CColumnChoice(const std::vector<CColumnInfo>& columns, int fixedCount = 0);

    const std::vector<CColumnInfo>& GetUsed() const { return m_used; }
    const std::vector<CColumnInfo>& GetOther() const { return m_other; }
    // Used items below the fixed count cannot be dragged.
    bool CanDrag(EList source, int index) const;
    // A column dragged from `source` at `index` and dropped on `target` over item `targetIndex` (-1: on no item).
    // True when the lists changed.
    bool Drop(EList source, int index, EList target, int targetIndex);
    bool CanConfirm() const { return !m_used.empty(); }
    // The used columns with shared widths.
    std::vector<CColumnInfo> GetChosenColumns() const;

private:
    std::vector<CColumnInfo> m_used;
    std::vector<CColumnInfo> m_other;
    int m_fixed = 0;
};

} // namespace tintarium
