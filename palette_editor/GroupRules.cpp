/*
 * Runs one session of group changes on the selected rows. The constructor takes the backups and
 * begins an undo step before anything can change; Apply and DeleteSelected then work on the live
 * list and note that something changed. The session ends with Ok, which commits the step, or
 * Cancel, which puts the backups back. Both do nothing when no change was noted.
 */
#include "palette_editor/GroupRules.h"

#include "palette_editor/CommonUndo.h"
#include "palette_editor/PaletteWork.h"

namespace tintarium {

CGroupActionRules::CGroupActionRules(CPaletteWork& work, CCommonUndo& undo)
    : m_work(work), m_undo(undo), m_backup(work.GetList().GetColorsInListOrder()), m_paletteBackup(work.GetPalette()),
      m_startItem(work.GetList().GetSelectedItem()), m_startModified(work.IsModified()) {
    // A failed snapshot does not stop the session; Ok reports it, and only when there is a change
    // to keep.
    m_snapshotWritten = m_undo.BeginStep(m_work);
}

std::vector<int> CGroupActionRules::OfferedAttributes(const std::vector<int>& columnIds) {
    std::vector<int> offered;
    for (int id : columnIds)
        if (id != COLUMN_MFG && id != COLUMN_MARK && CColorListModel::GetColumnValueKind(id) == 0)
            offered.push_back(id);
    return offered;
}

bool CGroupActionRules::Apply(int columnId, const CString& value) {
    CColorListModel& list = m_work.GetList();
    bool changed = false;
    for (int item = 0; item < list.GetItemCount(); ++item) {
        if (!list.IsItemSelected(item))
            continue;
        CPaletteColor* row = list.GetItemEntry(item);
        if (row == nullptr)
            continue;
        CColorListModel::SetColumnTextField(columnId, *row, value);
        // The list rows and the palette's colours are separate objects, so the value is set in
        // both. The palette's colour is looked up by code, not by row position.
        if (CPaletteColor* color = m_work.GetPalette().FindColorByMfg(row->m_mfgCode)) {
            CColorListModel::SetColumnTextField(columnId, *color, value);
            changed = true;
        }
    }
    if (changed) {
        m_changed = true;
        m_work.SetModified(true);
    }
    return changed;
}

std::vector<int> CGroupActionRules::SelectedEntries() const {
    const CColorListModel& list = m_work.GetList();
    std::vector<int> entries;
    for (int item = 0; item < list.GetItemCount(); ++item)
        if (list.IsItemSelected(item))
            entries.push_back(list.GetItemEntryIndex(item));
    return entries;
}

void CGroupActionRules::DeleteSelected() {
    // The entry indices are collected before any row goes, because list positions and the
    // selection shift once rows are deleted.
    const std::vector<int> entries = SelectedEntries();
    if (entries.empty())
        return;
    m_changed = true;
    m_work.GetList().DeleteRows(entries);
    m_work.SetModified(true);
}

void CGroupActionRules::SelectMarked(bool on) {
    CColorListModel& list = m_work.GetList();
    list.ClearSelection();
    if (!on)
        return;
    for (int item = 0; item < list.GetItemCount(); ++item)
        if (const CPaletteColor* row = list.GetItemEntry(item); row && row->m_enabled)
            list.SelectItem(item);
}

bool CGroupActionRules::Ok() {
    if (!m_changed)
        return true;
    // CommitStep comes first in the condition so that it runs even when the snapshot was not
    // written.
    return m_undo.CommitStep(true) && m_snapshotWritten;
}

int CGroupActionRules::UndoError() const {
    return m_undo.GetLastError();
}

int CGroupActionRules::Cancel() {
    if (!m_changed)
        return -1;
    // The palette goes back too, so that it never holds values the list no longer shows.
    static_cast<::CColorSet&>(m_work.GetPalette()) = m_paletteBackup;
    CColorSet shown;
    shown.m_colors = m_backup;
    m_work.GetList().SetColorSet(shown, true);
    // The start row was noted against the list as it was, so it is checked against the rows now
    // present before it is selected.
    if (m_startItem >= 0 && m_startItem < m_work.GetList().GetItemCount())
        m_work.GetList().SelectItem(m_startItem);
    m_work.SetModified(m_startModified);
    return m_startItem;
}

} // namespace tintarium
