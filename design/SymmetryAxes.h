#pragma once
// The symmetry engine: the sector counts of the round topologies and the bead layouts of the geometric designs
// (polygon rings, the honeycomb, the double-star piece, the 3D pod and stars). Builder coordinates are inches with
// x to the right and y upward, centred on the design's centre; side 0 of a polygon lies above the centre. The beads
// leave the builder in relative positions (0..1 of the design's width and height, y downward).

#include "design/BeadCell.h"
#include "foundation/DoublePoint.h"

#include <cstdint>
#include <vector>

class CStarCellLocation;

// The number of symmetry sectors of a round kind; false (and 3) for a kind without rings.
bool GetSymmetrySideCount(int kind, int& count);
// The bead width of a star or double star of the given bead height: 2 h tan(pi / rays); 0 for other kinds.
double StarWidthFromHeight(int kind, double beadHeight);

// The builder's parameter record.
struct CSymmetryParams {
    double beadWidth = 0;  // inches
    double beadHeight = 0; // inches
    int32_t ringCount = 0;
    int32_t fillEffect = 0;     // effect byte of every new sub-cell (its low byte is kept)
    int32_t fillFirstValue = 0; // the sub-cell's first int (its colour)
    int32_t fillColorIndex = 0;
    int32_t twistFlag = 0; // kind 22: re-space the rings by half a bead height after the layout
};

// One bead as the layouts place it, before it becomes a bead record.
struct CLayoutBead {
    double x = 0;
    double y = 0;
    float angle = 0;
    bool empty = false; // emptied after the layout (no colour, not shown)
};

// The bounding box of the bead centres widened by half the bead diagonal becomes the design area; positions become
// relative to it with y downward. An empty vector gives 0 x 0.
void NormalizeBeadPositions(CBeadCells& beads, double& width, double& height, double beadWidth, double beadHeight);

class CSymmetryAxes {
public:
    CSymmetryAxes(int kind, const CSymmetryParams& params);

    // Replaces the beads with the new design's beads in their final order and gives the design's physical size.
    // The pod side count serves kind 61, the ring-start flag kind 130. A ring count below 1 builds nothing.
    void GetMirroredPositions(CBeadCells& beads, double& width, double& height, int podSides, bool ringStart);
    // The layout alone, in builder coordinates (the pod already relative, with its size).
    void BuildLayout(std::vector<CLayoutBead>& beads, int podSides, bool ringStart, double& podWidth,
                     double& podHeight);

    // Kind 22, on relative positions: side 0 of every inner ring one (mode 0) or half (mode 1) a bead height inside
    // the next ring, the other sides turned copies of it. Nothing changes when the beads do not hold the rings.
    void RespaceTwistedSquare(CBeadCells& beads, double designHeight, int mode) const;

    // Stars: every bead with its location, as the star cell map lists them.
    void BuildStarCellLocations(std::vector<CStarCellLocation>& front, std::vector<CStarCellLocation>& back,
                                std::vector<CStarCellLocation>& tips) const;

private:
    void ComputeRingStep();
    void BuildPolygonRings(std::vector<CLayoutBead>& beads) const;
    void BuildHoneycomb(std::vector<CLayoutBead>& beads) const;
    void BuildDoubleStarPiece(std::vector<CLayoutBead>& beads, bool ringStart) const;
    void BuildPod(std::vector<CLayoutBead>& beads, int podSides, double& width, double& height) const;
    void BuildStar(CBeadCells& beads) const;
    // A bead record with one sub-cell of the fill values.
    CBeadCell MakeBead(double x, double y, bool shown) const;

    int m_kind;
    CSymmetryParams m_params;
    int m_sectors = 3;
    double m_tan = 0;
    double m_shiftExtra = 0;
    double m_stepExtra = 0;
    double m_shift = 0;
    double m_step = 0;
};
