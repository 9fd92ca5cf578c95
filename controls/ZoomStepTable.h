#pragma once
// The zoom steps offered wherever a design picture is zoomed: the toolbar's zoom box, the zoom combos and the
// design view's wheel zoom all step through this one table.

// 14 percentages and -1 for fit to window.
inline constexpr int kZoomSteps[15] = {10, 25, 50, 75, 100, 125, 150, 200, 250, 300, 400, 500, 800, 1600, -1};
inline constexpr int kZoomPercentSteps = 14;

// The next larger (or smaller) of the 14 percentages from the current zoom; unchanged past the ends.
int NextZoomStep(int current, bool larger);
