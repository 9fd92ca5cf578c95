#pragma once
// Symmetric drawing on flat designs: the grid positions the mirror arithmetic works on, the default centre,
// the images of painted beads across up to three axes through the centre bead, the mirrored rubber bands of
// the line and rectangle tools and the axes drawn over the design.

#include "design/TopologyDetails.h"
#include "platform/WinTypes.h"
#include "tools/SymmetryAxisPen.h"

#include <utility>
#include <vector>

class CDC;
class CPattern;

// Grid positions of part 0 of a flat design: the design's own grid where its kind has one, else the plain loom
// grid (column = index mod columns, row = index / columns).
class CFlatSymmetryGrid {
public:
    explicit CFlatSymmetryGrid(const CPattern& design);

    bool IsValid() const { return m_beads > 0; }
    int GetMaxColumn() const;
    int GetMaxRow() const;
    bool GetBeadPos(int bead, CGridPos& pos) const;
    bool FindBead(const CGridPos& pos, int& bead) const;

private:
    CTopologyDetails m_details;
    bool m_loom = false;
    int m_columns = 0;
    int m_beads = 0;
};

struct CMirrorOptions {
    bool leftRight = true; // the vertical axis
    bool topBottom = true; // the horizontal axis
    bool diagonal = true;  // the point reflection through the centre
};

// The first bead near the grid's middle, or `current` when none is there.
int FindDefaultCenter(const CFlatSymmetryGrid& grid, int current);
// A centre of 0 counts as not set, and one without a grid position cannot serve.
bool NeedsDefaultCenter(const CFlatSymmetryGrid& grid, int centre);

// The three images of a bead, each -1 where no bead is.
class IMirrorImages {
public:
    virtual int LeftRight(int bead) const = 0;
    virtual int TopBottom(int bead) const = 0;
    virtual int Diagonal(int bead) const = 0;

protected:
    ~IMirrorImages() = default;
};

// The images of the painted beads by the options, each once in the order found; the painted beads appear only
// where they are their own images. True when there is at least one.
bool AddMirroredCells(const IMirrorImages& mirror, const CMirrorOptions& options, const std::vector<int>& painted,
                      std::vector<int>& images);

// Mirror images about the centre bead's grid position.
class CFlatMirror : public IMirrorImages {
public:
    CFlatMirror(const CFlatSymmetryGrid& grid, int centre);
    int LeftRight(int bead) const override;
    int TopBottom(int bead) const override;
    int Diagonal(int bead) const override;

private:
    int Find(int column, int row) const;

    const CFlatSymmetryGrid& m_grid;
    bool m_hasCenter = false;
    int m_x = 0;
    int m_y = 0;
};

using CSegment = std::pair<CPoint, CPoint>;

// The middle of the centre bead's rectangle in the drawing rectangle; false when the bead does not exist.
bool GetCenterPoint(const CPattern& design, int centre, const CRect& drawRect, CPoint& point);

// The segment and its images about the centre point. The diagonal image is the point reflection, the rule of
// the bead images; it is dropped when either of its ends leaves the drawing rectangle.
void GetMirroredSegments(const CPoint& centre, const CRect& drawRect, const CSegment& segment,
                         const CMirrorOptions& options, std::vector<CSegment>& segments);

// The axes through the centre point: horizontal for top-bottom, vertical for left-right, and the two diagonals
// of half-length min(cx - left, cy - top).
void DrawFlatAxes(CDC* dc, const CRect& drawRect, const CPoint& centre, const CMirrorOptions& options,
                  const CAxisStyle& style);
