#pragma once
// One bead painted with a chosen effect and depth, as the design view would paint a teal bead, on a copy of the
// design so that trying depths never touches the working design.

#include "design/Pattern.h"
#include "palette/PaletteColor.h"

class CDC;

class CBeadEffectPreview {
public:
    // The palette's first colour gives the bead's contour; without one a default entry serves.
    CBeadEffectPreview(const CPattern& design, const CColorSet* palette);

    // A code outside 0..36 is ignored (false).
    bool SetEffect(int code);
    // Every per-effect depth of the copy.
    void SetDepth(int depth);

    // The centred square of side min(width, height) - 2.
    static CRect GetBeadRect(const CRect& client);
    void Paint(CDC* dc, const CRect& client, COLORREF face);

private:
    CPattern m_design;
    const CColorSet* m_palette;
    int m_effect = 0;
};
