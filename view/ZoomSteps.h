#pragma once
// The zoom steps offered wherever a design picture is zoomed, and the rules of the zoom combo: what a typed
// zoom means and what the list holds.

#include "platform/WinTypes.h"

#include <functional>
#include <utility>
#include <vector>

// 14 percentages and -1 for fit to window.
inline constexpr int kZoomSteps[15] = {10, 25, 50, 75, 100, 125, 150, 200, 250, 300, 400, 500, 800, 1600, -1};
inline constexpr int kZoomPercentSteps = 14;
inline constexpr int kMinZoomPercent = 5;
inline constexpr int kMaxZoomPercent = 3000;

// 5..3000 by unsigned comparison: a negative value gives 3000.
int ClampZoomPercent(int percent);

// The next larger (or smaller) of the 14 percentages from the current zoom; unchanged past the ends.
int NextZoomStep(int current, bool larger);

// The combo's items: texts ("%u%%", or string 358 for fit) and their values; the first 14, or 15 with fit.
std::vector<std::pair<CString, int>> GetScaleListItems(bool withFit);

// A typed zoom: its leading digits. 5..3000 replaces the text with "<v>%" and answers true; otherwise the
// text becomes the parent's current zoom (clamped) and the answer is false.
bool ParseScaleText(CString& text, int& percent, const std::function<int()>& getParentZoom);
