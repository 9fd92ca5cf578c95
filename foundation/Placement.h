#pragma once
// The rectangles behind the window and list helpers, computed without windows so they can be checked alone.

#include "platform/WinTypes.h"

#include <vector>

// Where a window of the given outer size goes beside a reference window: at the left of the reference's client
// area when `keepLeft` is set and it fits there, else at its right; vertically centred on the reference's top +
// its height / divisor, kept above the reference's bottom and inside the screen. Rectangles are in screen
// coordinates; a divisor below 1 counts as 1.
CRect ComputeWindowBesideRect(const CSize& windowSize, const CRect& referenceClient, const CRect& referenceWindow,
                              bool keepLeft, int divisor, const CRect& screen);

// The rectangle moved as little as it must to lie inside `area` (top first) without covering any of `others`
// (the tool windows already open beside the pane): its left edge at its own place, at an edge of the area or of
// another window or that far left of one, its top likewise; the nearest such place that covers none. When no place is clear, the
// place among those that hides the least of the others, the nearest of equals. Of the places equally clear of the
// others, one that hides the least of `work` (the design the user works on), which does not move; of those, one
// that hides the least of `aside` (the controls the user works with beside the design), then of `rows` (the lists
// beside it, whose hidden rows the user can scroll into sight).
CRect PlaceClearOf(const CRect& rect, const std::vector<CRect>& others, const CRect& area,
                   const std::vector<CRect>& work = {}, const std::vector<CRect>& aside = {},
                   const std::vector<CRect>& rows = {});

// The place of a window opened among `others` inside `area`: clear of them where PlaceClearOf finds room. Where it
// finds none, the windows are laid out anew when they all fit clear of each other: the largest keeps its place and
// each next, larger ones first, takes its nearest clear place; `moved` then holds the others' new rectangles in
// their order. Empty `moved`: the others stay, and the window takes the place that hides the least of them. Each
// keeps clear of `work` as PlaceClearOf does; where the window's own place hides some of it, the others are laid
// out anew too when that hides less of it. The window itself keeps clear of `aside` and `rows` after that; the
// others do not move for them.
CRect ArrangeClearOf(const CRect& rect, const std::vector<CRect>& others, const CRect& area, std::vector<CRect>& moved,
                     const std::vector<CRect>& work = {}, const std::vector<CRect>& aside = {},
                     const std::vector<CRect>& rows = {});

// The rectangles of n 32 x 12 radio buttons on a circle inside the frame (dialog coordinates): the first at the
// top, each next a 1/n turn further clockwise, the point rounded to whole pixels at each step.
std::vector<CRect> ComputeRadioButtonsInCircle(const CRect& frame, int count);

// An item is visible when one of its corners lies in the client rectangle (right and bottom excluded).
bool IsItemRectVisible(const CRect& item, const CRect& client);
