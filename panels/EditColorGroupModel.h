#pragma once
// The colour replacement dialog's rules: which colours its lists count, Apply with its own history of design
// snapshots, Undo and Redo, OK and Cancel, and the marking of the selected colours' beads.

#include "design/Pattern.h"
#include "foundation/SerializeValue.h"
#include "palette/ColorSet.h"
#include "panels/ColorListModel.h"
#include "panels/ColorIndexSnapshot.h"
#include "panels/PanelsHost.h"

#include <memory>
#include <vector>

class CBeadHit;

class CEditColorGroupModel {
public:
    // Takes the first snapshot of the design.
    explicit CEditColorGroupModel(IPanelsHost& host);

    // A copy of part 0's palette counted from the beads the dialog edits: on a star the beads of the visible
    // side, or of both sides when both are edited; elsewhere the shown beads.
    CColorSet GetCountedPalette() const;
    // The design as the dialog's lists count it.
    CEditedSidesDesign GetCountedDesign() const { return CEditedSidesDesign(m_host.GetDesign(), m_bothSides); }

    // Replaces the beads of the sources by the target. The selection errors are shown and answer false, leaving
    // design and history as they were.
    bool Apply(const std::vector<int>& sources, int target);
    bool CanUndo() const { return !m_history.empty() && m_index > 0; }
    bool CanRedo() const { return !m_history.empty() && m_index + 1 < static_cast<int>(m_history.size()); }
    bool Undo();
    bool Redo();
    // OK keeps the design and empties the view's undo history; Cancel puts back the design as it was opened.
    void OnOK();
    void OnCancel();

    // Marks the beads of the selected colours; answers whether it walked the design (a new selection).
    bool MarkSelected(const std::vector<int>& selection);
    // Check box "Отмечать бусинки…": on marks the selection at once, off forgets it and clears the marks.
    void SetShowSelected(bool on, const std::vector<int>& selection);
    // The colour of a right-clicked bead in its part's palette; false when the index is outside it.
    bool GetClickedColor(const CBeadHit& hit, CPaletteColor& color) const;

    bool IsStar() const { return m_host.GetDesign().IsStar(); }
    const std::vector<int>& GetMarkedSelection() const { return m_marked; }

    // The three check boxes, stored under the program key when the model goes.
    bool m_autoSort = false;
    bool m_showSelected = false;
    bool m_bothSides = false;

private:
    void AppendSnapshot();
    void RestoreSnapshot(const CColorIndexSnapshot& snapshot);

    IPanelsHost& m_host;
    CSerializeValue<bool> m_autoSortValue{"SerializeValueAutoSort_1.02.22", &m_autoSort, false};
    CSerializeValue<bool> m_showSelectedValue{"SerializeValueShowSelected_1.02.22", &m_showSelected, false};
    CSerializeValue<bool> m_bothSidesValue{"SerializeBothSidesAtTime_1.02.22", &m_bothSides, false};
    std::vector<CColorIndexSnapshot> m_history;
    int m_index = -1;
    std::vector<int> m_marked;
};
