// The colour dialogs' host over the design view and the control pane.

#include "panels/TabViewPanelsHost.h"

#include "design/UndoPattern.h"
#include "view/TabViewCore.h"

CPattern& CTabViewPanelsHost::GetDesign() {
    // A reference to the view's own design, so what a dialog writes through it changes the working
    // design at once.
    return m_view.GetPattern();
}

void CTabViewPanelsHost::RedrawDesign() {
    m_view.RedrawDesign(true, CString());
}

void CTabViewPanelsHost::InvalidateView() {
    // The view may have no window, and then there is nothing to repaint.
    if (IDesignViewWindow* window = m_view.GetWindow())
        window->Invalidate(false);
}

void CTabViewPanelsHost::RenderChangedCells(const std::vector<CIntPair>& cells) {
    m_view.RenderChangedCells(cells, false);
}

void CTabViewPanelsHost::RedrawCellsOfColor(const CString& mfgCode, int part) {
    m_view.RedrawCellsOfColor(mfgCode, part);
}

void CTabViewPanelsHost::ResetUndo() {
    m_view.ResetUndo();
}

void CTabViewPanelsHost::AddUndoStepByDiff(const CPattern& before) {
    // Steps added through this host carry the same kind, UNDO_RECORDS, whichever dialog made the
    // change.
    m_view.AddUndoStepByDiff(before, UNDO_RECORDS);
}

void CTabViewPanelsHost::SetModifiedAndRefresh() {
    m_view.SetModifiedAndRefresh();
}

int CTabViewPanelsHost::GetCurPartIndex() const {
    return m_pane != nullptr ? m_pane->GetCurPartIndex() : 0;
}

// The pane's refill for a part selects that part.
void CTabViewPanelsHost::SetCurPartIndex(int part) {
    if (m_pane != nullptr)
        m_pane->UpdatePaletteList(true, part);
}

void CTabViewPanelsHost::UpdatePaletteList(bool keepPosition, int part) {
    if (m_pane != nullptr)
        m_pane->UpdatePaletteList(keepPosition, part);
}

void CTabViewPanelsHost::FillColorList() {
    // Refills for the part the pane already shows, with the keep-position flag set.
    if (m_pane != nullptr)
        m_pane->UpdatePaletteList(true, m_pane->GetCurPartIndex());
}

// The groups are kept in the design, so this works without a pane. With no groups set it returns
// early and spares the repaint.
void CTabViewPanelsHost::DimColors() {
    CPattern& design = m_view.GetPattern();
    if (!design.HasColorGroups())
        return;
    design.ClearColorGroups();
    InvalidateView();
}
