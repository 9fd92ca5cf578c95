#pragma once
// Which quarters of a bead cell the part-bead effect codes cover, in the order (0, 0), (0.5, 0), (0, 0.5),
// (0.5, 0.5) from the cell's corner, in bead-cell units.

#include <vector>

struct CQuarterRect {
    double x;
    double y;
    double width;
    double height;
};

// The rectangles of the code's flagged quarters in quarter order; none for a code outside 0..36.
void GetQuarterCornerOffsets(int code, std::vector<CQuarterRect>& quarters);
// False when some quarter is flagged for both codes.
bool AreQuarterMasksDisjoint(int a, int b);
// The cross-stitch codes 22..36.
bool IsQuarterBeadIndex(int code);
