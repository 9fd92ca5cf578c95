#pragma once
// What the design view paints over the shown design picture after every paint, since it is not part of the
// rendered bitmap: marks on the marked beads and the centre cross. Both follow the rectangle the picture was
// last drawn at, so zoom and scroll changes move them without a render.

#include "platform/WinTypes.h"

#include <cstdint>
#include <vector>

class CDC;
class CPattern;
class CColorGroups;
struct CColorLine;

// The bead's rectangle in window coordinates; empty for indices outside the design.
CRect GetBeadWindowRect(const CPattern& design, const CRect& drawRect, int part, int bead);

// A plus sign on one shown sub-cell, black or white by the sub-cell's colour; nothing for a hidden sub-cell or
// indices outside the design.
void PaintMark(CDC* dc, const CPattern& design, const CRect& drawRect, int part, int bead, int subCell, int style);
// Every marked sub-cell of the groups; groups of a negative bead index are skipped.
void PaintMarks(CDC* dc, const CPattern& design, const CRect& drawRect, const CColorGroups& groups, int style);

// PaintMarks for a view that paints the same marks again and again. The marked sub-cells are kept in the groups'
// order (later marks cover earlier ones) in blocks, each with the box its beads' centres span, so a paint visits
// only the blocks that reach the part of the picture the DC shows and draws their marks in one pass. The blocks are
// made again when the groups, the design or its look change, and after Forget (a new render may have moved the
// beads). Where the marks are dense (a few pixels or less each, as on a large design zoomed out) the pixels they
// leave are kept as a layer and put back as they are while the picture stays where it is, until ForgetColors
// (the view calls it whenever beads may have changed colour).
class CMarkOverlay {
public:
    CMarkOverlay();
    ~CMarkOverlay();
    CMarkOverlay(const CMarkOverlay&) = delete;
    CMarkOverlay& operator=(const CMarkOverlay&) = delete;

    void Paint(CDC* dc, const CPattern& design, const CRect& drawRect, const CColorGroups& groups, int style);
    void Forget() { m_valid = false; }
    void ForgetColors() { m_layerValid = false; }

private:
    struct Mark {
        int32_t bead;
        uint16_t part, subCell; // a sub-cell index past 0xFFFF names none (a bead holds fewer)
    };
    struct Block {
        double left, top, right, bottom; // bead centres, fractions of the design's size
        uint32_t first, end;             // in m_marks
    };
    bool IsUpToDate(const CPattern& design, const CColorGroups& groups) const;
    void Build(const CPattern& design, const CColorGroups& groups);
    // The lines gathered so far into the layer; false when they do not fit one (slanted, too many colours).
    bool LayLines();

    bool m_valid = false;
    const CPattern* m_design = nullptr;
    const CColorGroups* m_groups = nullptr;
    uint64_t m_lookRevision = 0, m_groupsStamp = 0;
    std::vector<int> m_beadCounts;
    std::vector<Mark> m_marks;
    std::vector<Block> m_blocks;
    std::vector<CColorLine> m_lines;
    // The dense marks' pixels: colour numbers over m_layerArea (window pixels) for the picture at m_layerDrawRect.
    bool m_layerValid = false;
    CRect m_layerArea, m_layerDrawRect, m_lastDrawRect;
    std::vector<uint8_t> m_layer;
    std::vector<COLORREF> m_layerColors;
};

// The design's centre cross over the drawing rectangle when it is shown; colour -1 inverts.
void DrawCenterCrossOverlay(CDC* dc, const CPattern& design, const CRect& drawRect);
