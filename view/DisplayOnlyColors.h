#pragma once
// The display-only colours dialog's work on the design: it keeps a copy of the design taken when it opened,
// washes every colour of a part but the chosen ones out towards white, marks the chosen colours' beads, and
// gives the copy back when it closes, so nothing of it stays in the design.

#include "design/Pattern.h"

#include <vector>

// A colour washed out at the slider's position 1..20: k = position x 5 percent of the colour, the rest white.
COLORREF WashOutColor(COLORREF color, int position);

class CDisplayOnlyColorsCore {
public:
    explicit CDisplayOnlyColorsCore(CPattern& design) : m_design(design), m_saved(design) {}

    // The copy back, then the chosen colours' marks (with the option) and every other colour of the part
    // washed out.
    void Refresh(int part, const std::vector<int>& selected, int position, bool mark);
    // The marks of the chosen colours alone, or none without the option.
    void Mark(const std::vector<int>& selected, bool mark);
    // The design as it was when the dialog opened.
    void Restore() { m_design = m_saved; }

    const CPattern& GetSaved() const { return m_saved; }

private:
    void MarkChosenColors(const std::vector<int>& selected);

    CPattern& m_design;
    CPattern m_saved;
};

// The slider position and the mark option, kept for the program's run.
struct CDisplayOnlyOptions {
    int position = 6;
    bool mark = true;
};
CDisplayOnlyOptions& GetDisplayOnlyOptions();
