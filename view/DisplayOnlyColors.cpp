/*
 * Shows a part with only the chosen colours at full strength by changing the design itself.
 * Refresh starts from the saved copy each time, so washing out does not build up as the slider
 * moves. MarkChosenColors works on all parts, while the washing out touches one part's palette.
 */
#include "view/DisplayOnlyColors.h"

#include <algorithm>

// At position 6, k is 30, and a channel of 100 becomes (100 * 30 + 255 * 70) / 100 = 208. Position
// 20 leaves the colour as it is.
COLORREF WashOutColor(COLORREF color, int position) {
    const int k = position * 100 / 20;
    const auto wash = [k](int c) { return static_cast<BYTE>((c * k + 255 * (100 - k)) / 100); };
    return RGB(wash(GetRValue(color)), wash(GetGValue(color)), wash(GetBValue(color)));
}

void CDisplayOnlyColorsCore::Refresh(int part, const std::vector<int>& selected, int position, bool mark) {
    if (mark)
        m_design.ClearColorGroups();
    m_design = m_saved;
    if (mark)
        MarkChosenColors(selected);
    // A part out of range still gets the restored design and the marks.
    if (part < 0 || part >= m_design.GetPartCount())
        return;
    CColorSet& palette = m_design.GetPart(part).m_palette;
    for (int i = 0; i < palette.GetColorCount(); ++i) {
        if (std::find(selected.begin(), selected.end(), i) != selected.end())
            continue;
        CRgbColor& rgb = palette.m_colors[static_cast<size_t>(i)].m_color;
        rgb.SetColorRef(WashOutColor(rgb.GetColorRef(), position));
    }
}

void CDisplayOnlyColorsCore::Mark(const std::vector<int>& selected, bool mark) {
    m_design.ClearColorGroups();
    if (mark)
        MarkChosenColors(selected);
}

void CDisplayOnlyColorsCore::MarkChosenColors(const std::vector<int>& selected) {
    for (int p = 0; p < m_design.GetPartCount(); ++p) {
        const CDesignPart& part = m_design.GetPart(p);
        for (int b = 0; b < part.GetBeadCount(); ++b) {
            const auto& subCells = part.GetBead(b).m_subCells;
            for (int s = 0; s < static_cast<int>(subCells.size()); ++s)
                if (subCells[s].m_shown != 0 &&
                    std::find(selected.begin(), selected.end(), subCells[s].m_colorIndex) != selected.end())
                    m_design.AddColorToGroup(p, b, s);
        }
    }
}

CDisplayOnlyOptions& GetDisplayOnlyOptions() {
    static CDisplayOnlyOptions options;
    return options;
}
