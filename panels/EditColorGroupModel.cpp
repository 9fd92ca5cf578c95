// The colour replacement dialog's rules.

#include "panels/EditColorGroupModel.h"

#include "design/BeadHit.h"
#include "foundation/AppMessageBoxes.h"
#include "palette/ColorUsageStats.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>

// The first snapshot holds the design as it was on opening; it is what Cancel goes back to.
CEditColorGroupModel::CEditColorGroupModel(IPanelsHost& host) : m_host(host) {
    AppendSnapshot();
}

CColorSet CEditColorGroupModel::GetCountedPalette() const {
    const CPattern& design = m_host.GetDesign();
    if (!design.HasParts())
        return CColorSet();
    // The count runs on a copy of the first part's palette, so the design's own palette keeps its
    // numbers. A design without parts gives an empty set.
    CColorSet palette = design.GetPart(0).m_palette;
    const CEditedSidesDesign counted = GetCountedDesign();
    CColorUsageStats stats(counted);
    palette.CountDesignUsage(stats);
    return palette;
}

bool CEditColorGroupModel::Apply(const std::vector<int>& sources, int target) {
    if (sources.empty()) {
        MessageBoxById(IDS_SELECT_UPPER_COLOR, MB_ICONERROR);
        return false;
    }
    if (target < 0) {
        MessageBoxById(IDS_SELECT_LOWER_COLOR, MB_ICONERROR);
        return false;
    }
    // Only a lone source equal to the target is refused; among several sources the target may
    // appear.
    if (sources.size() == 1 && sources[0] == target) {
        MessageBoxById(IDS_SAME_SOURCE_AND_TARGET, MB_ICONERROR);
        return false;
    }
    m_host.DimColors();
    CPattern& design = m_host.GetDesign();
    // For a star with both sides not chosen, only the shown colours are replaced; otherwise the
    // replacement covers the whole design.
    const bool shownOnly = IsStar() && !m_bothSides;
    for (int source : sources) {
        if (shownOnly)
            design.ReplaceShownColor(source, target);
        else
            design.ReplaceColor(source, target);
    }
    // A new replacement after an undo drops the undone states: with snapshots 0 to 2 and the index
    // at 1, snapshot 2 is erased and the new state takes its place. The snapshot must follow the
    // replacements, since it records their result.
    m_history.erase(m_history.begin() + (m_index + 1), m_history.end());
    AppendSnapshot();
    m_host.RedrawDesign();
    return true;
}

// m_index names the snapshot that matches the design as it stands, so Undo and Redo step the index
// first and then restore.
void CEditColorGroupModel::AppendSnapshot() {
    m_history.emplace_back(m_host.GetDesign());
    m_index = static_cast<int>(m_history.size()) - 1;
}

bool CEditColorGroupModel::Undo() {
    if (!CanUndo())
        return false;
    --m_index;
    RestoreSnapshot(m_history[m_index]);
    return true;
}

bool CEditColorGroupModel::Redo() {
    if (!CanRedo())
        return false;
    ++m_index;
    RestoreSnapshot(m_history[m_index]);
    return true;
}

void CEditColorGroupModel::OnOK() {
    m_host.RedrawDesign();
    m_host.ResetUndo();
}

// Going back to the first snapshot discards all replacements at once, however many were undone or
// redone.
void CEditColorGroupModel::OnCancel() {
    if (!m_history.empty())
        RestoreSnapshot(m_history.front());
    else
        m_host.RedrawDesign();
}

// A snapshot put back unmodified tells the design's windows nothing: the pane's counts are refilled here.
void CEditColorGroupModel::RestoreSnapshot(const CColorIndexSnapshot& snapshot) {
    snapshot.RestoreTo(m_host.GetDesign());
    m_host.RedrawDesign();
    m_host.FillColorList();
}

bool CEditColorGroupModel::MarkSelected(const std::vector<int>& selection) {
    // An empty selection changes nothing, so earlier marks stay. An unchanged one is skipped to
    // spare the walk over all beads.
    if (selection.empty() || selection == m_marked)
        return false;
    m_marked = selection;
    CPattern& design = m_host.GetDesign();
    // Old groups that get cleared need a repaint even if no bead has the new colours.
    bool repaint = design.HasColorGroups();
    design.ClearColorGroups();
    for (int color : selection)
        for (int p = 0; p < design.GetPartCount(); ++p) {
            const CDesignPart& part = design.GetPart(p);
            for (int b = 0; b < part.GetBeadCount(); ++b) {
                const CSubCellList& subs = part.GetBead(b).m_subCells;
                for (int s = 0; s < subs.size(); ++s)
                    if (subs[s].m_colorIndex == color && subs[s].m_shown != 0) {
                        // The groups were cleared and each sub-cell has one colour: the toggle always sets.
                        design.AddColorToGroup(p, b, s);
                        repaint = true;
                        // One matching shown sub-cell per bead is enough for a colour, so the rest
                        // of that bead is skipped.
                        break;
                    }
            }
        }
    if (repaint)
        m_host.InvalidateView();
    return true;
}

void CEditColorGroupModel::SetShowSelected(bool on, const std::vector<int>& selection) {
    m_showSelected = on;
    if (on) {
        MarkSelected(selection);
        return;
    }
    // Forgetting the marked selection lets the same colours be marked again when the option is
    // switched back on; otherwise MarkSelected would take them as unchanged.
    m_marked.clear();
    CPattern& design = m_host.GetDesign();
    if (design.HasColorGroups()) {
        design.ClearColorGroups();
        m_host.InvalidateView();
    }
}

bool CEditColorGroupModel::GetClickedColor(const CBeadHit& hit, CPaletteColor& color) const {
    const CPattern& design = m_host.GetDesign();
    // The hit may lie outside the parts or on no sub-cell. The index is looked up in the palette
    // of the part that was hit, not in the first part's.
    if (hit.m_part < 0 || hit.m_part >= design.GetPartCount() || hit.m_subCell == nullptr)
        return false;
    return design.GetPart(hit.m_part).m_palette.GetColorCopy(hit.m_subCell->m_colorIndex, color);
}
