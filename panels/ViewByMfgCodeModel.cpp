// The bead-display-by-colour-code dialog's rules.

#include "panels/ViewByMfgCodeModel.h"

#include "foundation/AppMessageBoxes.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>

// Walking the codes rather than the enabled list gives sorted shapes without duplicates: enabled
// {5, 2, 5, 30} gives {2, 5}.
std::vector<int> GetOfferedBeadShapes(const CPattern& design) {
    std::vector<int> shapes;
    for (int shape = 0; shape <= 21; ++shape)
        if (std::find(design.m_enabledEffects.begin(), design.m_enabledEffects.end(), shape) !=
            design.m_enabledEffects.end())
            shapes.push_back(shape);
    return shapes;
}

// The backup is copied in the initializer list, before the body changes the display, so it holds
// the display the user had on opening.
CViewByMfgCodeModel::CViewByMfgCodeModel(IPanelsHost& host) : m_host(host), m_backup(host.GetDesign()) {
    CPattern& design = m_host.GetDesign();
    // With 3 parts and a pane index of 5 the part becomes 2. The inner max keeps the upper bound
    // at 0 for a design without parts, since clamp needs its bounds in order.
    m_part = std::clamp(m_host.GetCurPartIndex(), 0, std::max(0, design.GetPartCount() - 1));
    if (design.m_beadEffect != EFFECT_BY_COLOR_CODE) {
        design.m_beadEffect = EFFECT_BY_COLOR_CODE;
        m_host.RedrawDesign();
    }
}

// Changes only the palette of the part chosen at construction and asks for no redraw itself.
// Indices outside the palette are skipped. Giving a colour its old shape again does not clear
// m_changed.
bool CViewByMfgCodeModel::ChooseShape(const std::vector<int>& selectedColors, int shape) {
    CPattern& design = m_host.GetDesign();
    if (!design.HasParts())
        return false;
    CColorSet& palette = design.GetPart(m_part).m_palette;
    bool any = false;
    for (int index : selectedColors)
        if (index >= 0 && index < palette.GetColorCount() && palette.GetColor(index)->m_beadShape != shape) {
            palette.GetColor(index)->m_beadShape = static_cast<BYTE>(shape);
            any = true;
        }
    if (any)
        m_changed = true;
    return any;
}

// With m_addToSelection, {1, 4} and colour 2 give {1, 4, 2}; without it the result is {2}. A
// colour already selected stays in, it is not toggled off.
std::vector<int> CViewByMfgCodeModel::SelectOnRightClick(const std::vector<int>& selection, int colorIndex) const {
    std::vector<int> result = m_addToSelection ? selection : std::vector<int>();
    if (std::find(result.begin(), result.end(), colorIndex) == result.end())
        result.push_back(colorIndex);
    return result;
}

// m_changed stays set after an apply, so a later OK still adds the undo step and Cancel still puts
// the backup back.
bool CViewByMfgCodeModel::ApplyByColorCode() {
    if (!m_changed) {
        MessageBoxById(IDS_NO_CHANGES, MB_ICONINFORMATION);
        return false;
    }
    CPattern& design = m_host.GetDesign();
    design.SetModified(true);
    design.m_beadEffect = EFFECT_BY_COLOR_CODE;
    m_host.RedrawDesign();
    return true;
}

// Each part takes the shapes of its own palette; a sub-cell whose colour is outside it keeps its effect.
bool CViewByMfgCodeModel::ApplyIndividually() {
    if (!m_changed) {
        MessageBoxById(IDS_NO_CHANGES, MB_ICONINFORMATION);
        return false;
    }
    CPattern& design = m_host.GetDesign();
    for (int p = 0; p < design.GetPartCount(); ++p) {
        CDesignPart& part = design.GetPart(p);
        // The effect stored in a sub-cell is the colour's shape plus one: shape 4 is written as
        // effect 5.
        for (CBeadCell& bead : part.m_beads)
            for (CBeadSubCell& sub : bead.m_subCells)
                if (sub.m_colorIndex >= 0 && sub.m_colorIndex < part.m_palette.GetColorCount())
                    sub.m_effect = static_cast<BYTE>(1 + part.m_palette.GetColor(sub.m_colorIndex)->GetBeadShape());
    }
    design.SetModified(true);
    design.m_beadEffect = EFFECT_INDIVIDUAL;
    m_host.RedrawDesign();
    return true;
}

// For leaving without shape changes: only the display code can differ from the backup, so the full
// render is skipped when it does not.
void CViewByMfgCodeModel::RestoreEffectCode() {
    CPattern& design = m_host.GetDesign();
    if (design.m_beadEffect != m_backup.m_beadEffect) {
        design.m_beadEffect = m_backup.m_beadEffect;
        m_host.RedrawDesign();
    }
}

// OK without a change ends like Cancel, with no undo step and no modified mark. Otherwise the step
// is the difference from the opening backup, so all choices and applies of the session are undone
// together.
int CViewByMfgCodeModel::OnOK() {
    if (!m_changed) {
        RestoreEffectCode();
        return IDCANCEL;
    }
    m_host.GetDesign().SetModified(true);
    m_host.RedrawDesign();
    m_host.AddUndoStepByDiff(m_backup);
    m_host.UpdatePaletteList(true, m_part);
    return IDOK;
}

void CViewByMfgCodeModel::OnCancel() {
    if (!m_changed) {
        RestoreEffectCode();
        return;
    }
    // The whole design is put back, because an individual apply may have rewritten sub-cells in
    // every part, not just the palette shown.
    m_host.GetDesign() = m_backup;
    m_host.RedrawDesign();
}

CPattern CViewByMfgCodeModel::MakeTryCopy() const {
    // The display is set on the copy, so the working design is left as it is.
    CPattern copy(m_host.GetDesign());
    copy.m_beadEffect = EFFECT_BY_COLOR_CODE;
    return copy;
}
