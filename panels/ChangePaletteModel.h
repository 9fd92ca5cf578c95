#pragma once
// The replace-palette dialog's rules: tries of palette files on a working copy of the design, each mapping
// part 0's colours to the nearest colours of the new palette, undone one by one, kept by OK.

#include "design/Pattern.h"
#include "panels/ColorIndexSnapshot.h"
#include "panels/PanelsHost.h"

#include <vector>

// Maps every colour index part 0's beads use to the nearest enabled colour of the same kind in `palette`, which
// replaces the part's palette with every colour enabled. Indices outside the old palette map like its first
// colour; a colour with no enabled colour of its kind maps to 0.
void MapPartToPalette(CDesignPart& part, const CColorSet& palette);

class CChangePaletteModel {
public:
    explicit CChangePaletteModel(IPanelsHost& host);

    // The display name of the working copy's part-0 palette.
    CString GetWorkingPaletteName() const;
    // Tries the palette file; `row` is the selected row's text (empty: none selected). Refusals and read errors
    // are shown; a read error keeps the undo entry. Answers whether the working copy changed.
    bool Try(const CString& row, const CString& path);
    bool CanUndo() const { return !m_undo.empty(); }
    bool Undo();
    bool IsApplied() const { return m_applied; }
    const CPattern& GetWorkingCopy() const { return m_working; }
    // The view's design, as it stays until OK.
    CPattern& GetDesign() { return m_host.GetDesign(); }

    // OK keeps the last try (and empties the view's undo history); answers IDOK, or IDCANCEL without a try.
    int OnOK();
    void OnCancel();

private:
    IPanelsHost& m_host;
    CPattern m_backup;
    CPattern m_working;
    // The first part before each try: its palette and its beads' colour indices.
    struct CTry {
        CColorSet m_palette;
        CColorIndexSnapshot m_indices;
    };
    std::vector<CTry> m_undo;
    bool m_applied = false;
};
