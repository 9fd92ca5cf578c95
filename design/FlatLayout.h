#pragma once
// The row and column rules of the flat weaves (peyote with one to nine beads per step, brick and reverse brick,
// sacred peyote) and the physical size of n beads of a kind, as the creators and the new-design wizard use them.

#include "platform/WinTypes.h"

// 10 and 12.
bool IsBrickKind(int kind);
// True when the column sits half a bead lower: columns go in runs of N beads (N = beads per step), every second
// run lower.
bool GetPeyoteColumnShift(int kind, unsigned column);
// Kind 10 the even rows, kind 12 the odd rows; no row of any other kind.
bool IsBrickRowShifted(int kind, unsigned row);
// 0, 1/3 or 2/3 of a row pitch for column mod 3 = 0, 1, 2.
double GetSacredPeyoteOffset(unsigned column);
// The stagger of the kind added to a size.
void AddStaggerToSize(int kind, double beadWidth, double beadHeight, double& width, double& height);
// Physical width of n columns and height of n rows.
double GetDesignWidthForKind(int kind, int n, double beadWidth, double spacing);
double GetDesignHeightForKind(int kind, int n, double beadHeight, double spacing);

// The size of a flat design as the new-design wizard enters it.
class CFlatDesignSize {
public:
    // Stores the width and height of the counts and bead size.
    CFlatDesignSize& ComputeSize();

    uint32_t m_columns = 0; // brick kinds: in half-bead steps
    uint32_t m_rows = 0;    // peyote kinds: in half-bead steps, sacred peyote in thirds
    int32_t m_kind = 1;
    double m_beadWidth = 0;
    double m_beadHeight = 0;
    double m_width = 0;
    double m_height = 0;
    double m_spacing = 0;
};
