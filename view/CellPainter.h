#pragma once
// CCellPainter: paints listed beads with one palette colour and effect in the application's paint mode and
// keeps an undo entry for every bead it changed.

#include "design/UndoPattern.h"

#include <vector>

class CColorSet;
class CPattern;

class CCellPainter {
public:
    // Effect 37 takes the bead shape of the painted colour from the palette.
    CCellPainter(CPattern& design, const CColorSet& palette, int effect, int colorIndex, CUndoEntries& entries);

    // True when the bead changed; onlyColor tells whether colours were all that changed.
    bool PaintCell(int bead, int part, bool& onlyColor);
    bool Apply(const std::vector<CIntPair>& beads, bool& onlyColor);

private:
    CPattern& m_design;
    CUndoEntries& m_entries;
    BYTE m_effect;
    int m_colorIndex;
};

// The region tool's search over part 0: the connected beads from a start bead that pass a test, frontier by
// frontier.
class CRegionFill {
public:
    explicit CRegionFill(const CPattern& design);

    // Beads with a shown sub-cell of the key colour.
    void FillSameColor(int start, int keyColor, int flag, std::vector<int>& region) const;
    // Beads with at least one hidden sub-cell.
    void FillEmpty(int start, int flag, std::vector<int>& region) const;

private:
    template <class Test> void Fill(int start, std::vector<int>& region, Test accept) const;
    // The design's neighbours of a bead; a loom's by row and column, which the design itself does not give.
    void GetNeighbours(int bead, std::vector<int>& beads) const;

    const CPattern& m_design;
    int m_loomColumns = 0; // a loom's row length, 0 for every other design
};
