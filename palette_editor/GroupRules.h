#pragma once
// What the group actions window does, without the window: the attributes it offers, setting one attribute of
// every selected colour, deleting the selected colours, selecting the marked ones, and OK (one undo step) or
// Cancel (the list, the palette and the modified state as at the start).

#include "palette_editor/ColorSet.h"
#include "platform/WinTypes.h"

#include <vector>

namespace tintarium {

class CCommonUndo;
class CPaletteWork;

class CGroupActionRules {
public:
    // Takes the backup and the first selected row, and writes the pending undo snapshot.
    CGroupActionRules(CPaletteWork& work, CCommonUndo& undo);

    // Text columns of the list in its order, without the code and the mark.
    static std::vector<int> OfferedAttributes(const std::vector<int>& columnIds);

    // Every selected row and the first palette colour of its code take the value. True when a palette colour
    // was changed (the palette is then modified).
    bool Apply(int columnId, const CString& value);
    // The entry indices of the selected rows, in list order.
    std::vector<int> SelectedEntries() const;
    // Deletes those rows; the palette is modified.
    void DeleteSelected();
    // On: exactly the marked rows selected; off: nothing selected.
    void SelectMarked(bool on);

    // Keeps the changes as one undo step; false when the step could not be written (UndoError says why).
    bool Ok();
    // Puts the list back when something changed; the row to select again (-1 for none).
    int Cancel();

    bool IsChanged() const { return m_changed; }
    int UndoError() const;

private:
    CPaletteWork& m_work;
    CCommonUndo& m_undo;
    std::vector<CPaletteColor> m_backup;
    CColorSet m_paletteBackup;
    int m_startItem = -1;
    bool m_startModified = false;
    bool m_changed = false;
    bool m_snapshotWritten = true;
};

} // namespace tintarium
