// The replace-palette dialog's rules.

#include "panels/ChangePaletteModel.h"

#include "foundation/AppMessageBoxes.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <vector>

void MapPartToPalette(CDesignPart& part, const CColorSet& palette) {
    // The old colours are copied first, because the next line overwrites the palette that the
    // beads' indices still refer to.
    const CColorSet old = part.m_palette;
    part.m_palette = palette;
    part.m_palette.EnableAllColors(1);
    // Old index -> new index, each looked up once; -1 not yet.
    std::vector<int> mapped(static_cast<size_t>(std::max(old.GetColorCount(), 1)), -1);
    // Takes an index into the old palette and answers one into the new palette. With an empty old
    // palette there is no colour to compare, and the answer is 0.
    const auto lookUp = [&](int oldIndex) {
        const CPaletteColor* color = old.GetColor(oldIndex);
        if (color == nullptr)
            return 0;
        int distance = 0;
        const int index = part.m_palette.FindNearestColorOfKind(
            color->m_kind, color->GetRedChannel(), color->GetGreenChannel(), color->GetBlueChannel(), distance);
        return index < 0 ? 0 : index;
    };
    for (CBeadCell& bead : part.m_beads)
        for (CBeadSubCell& sub : bead.m_subCells) {
            // Keeps the access to mapped in bounds: with 10 old colours, index 12 shares slot 0
            // with index 0. Slot 0 exists even for an empty old palette, as mapped has at least
            // one element.
            const int oldIndex = sub.m_colorIndex >= 0 && sub.m_colorIndex < old.GetColorCount() ? sub.m_colorIndex : 0;
            int& target = mapped[static_cast<size_t>(oldIndex)];
            if (target < 0)
                target = lookUp(oldIndex);
            sub.m_colorIndex = target;
        }
}

CChangePaletteModel::CChangePaletteModel(IPanelsHost& host)
    : m_host(host), m_backup(host.GetDesign()), m_working(host.GetDesign()) {}

CString CChangePaletteModel::GetWorkingPaletteName() const {
    CString name;
    if (m_working.HasParts())
        m_working.GetPart(0).m_palette.GetPaletteName(name);
    return name;
}

bool CChangePaletteModel::Try(const CString& row, const CString& path) {
    if (row.empty()) {
        MessageBoxById(IDS_CHOOSE_REPLACING_PALETTE, MB_ICONSTOP);
        return false;
    }
    const CString name = GetWorkingPaletteName();
    // The comparison is with the working copy, whose palette an earlier successful try has already
    // replaced.
    if (row == name) {
        MessageBoxText(FormatString(LoadResString(IDS_SAME_PALETTE_NAMES).c_str(), name.c_str()), MB_ICONSTOP);
        return false;
    }
    if (!m_working.HasParts())
        return false;
    // Palette and indices are saved as a pair before the mapping changes both, since the indices
    // have a meaning only with their own palette.
    m_undo.push_back({m_working.GetPart(0).m_palette, CColorIndexSnapshot(m_working, 0)});
    CColorSet palette;
    CString error;
    // A file without colours would leave every bead on a colour that does not exist.
    if (!palette.ReadPaletteFile(path, error) || palette.GetColorCount() == 0) {
        MessageBoxById(IDS_PALETTE_LOAD_FAILED, MB_ICONSTOP);
        return false;
    }
    MapPartToPalette(m_working.GetPart(0), palette);
    m_applied = true;
    return true;
}

bool CChangePaletteModel::Undo() {
    if (m_undo.empty())
        return false;
    // Both halves of the newest entry are restored before it is dropped, so tries are undone last
    // first.
    m_working.GetPart(0).m_palette = m_undo.back().m_palette;
    m_undo.back().m_indices.RestoreTo(m_working);
    m_undo.pop_back();
    return true;
}

int CChangePaletteModel::OnOK() {
    if (!m_applied)
        return IDCANCEL;
    CPattern& design = m_host.GetDesign();
    // The assignment overwrites the host's whole design, so symbols are assigned on that design
    // afterwards, and the redraw and list update follow once its content is final.
    design = m_working;
    design.SetModified(true);
    if (design.HasParts())
        design.GetPart(0).m_palette.AssignSymbolsByUsage(design, 0);
    design.SetModified(true);
    m_host.RedrawDesign();
    m_host.UpdatePaletteList(true, 0);
    // The view's undo steps hold indices into the palette that was replaced.
    m_host.ResetUndo();
    return IDOK;
}

void CChangePaletteModel::OnCancel() {
    // Puts back the copy taken at construction; without a successful try the host's design is left
    // alone.
    if (m_applied)
        m_host.GetDesign() = m_backup;
}
