#pragma once
// The rules of the zoom combo: what a typed zoom means and what the list holds.

#include "controls/ZoomStepTable.h"
#include "platform/WinTypes.h"

#include <functional>
#include <utility>
#include <vector>

inline constexpr int kMinZoomPercent = 5;
inline constexpr int kMaxZoomPercent = 3000;

// 5..3000 by unsigned comparison: a negative value gives 3000.
int ClampZoomPercent(int percent);

// The combo's items: texts ("%u%%", or string 358 for fit) and their values; the first 14, or 15 with fit.
std::vector<std::pair<CString, int>> GetScaleListItems(bool withFit);

// A typed zoom: its leading digits. 5..3000 replaces the text with "<v>%" and answers true; otherwise the
// text becomes the parent's current zoom (clamped) and the answer is false.
bool ParseScaleText(CString& text, int& percent, const std::function<int()>& getParentZoom);
