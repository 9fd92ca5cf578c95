#pragma once
// The rules of the palette page and the palette choice list, apart from their windows.

#include "platform/WinTypes.h"

#include <vector>

class CColorSet;

// The palette's display name and how many of its colours the design uses.
CString FormatPaletteSummary(const CColorSet& set);
// The list mode that shows a palette view mode of the page's combo: all colours, used ones, picked ones.
int GetListModeForPaletteView(int viewMode);

// The names the choice list shows: each path's file name without folder and extension.
std::vector<CString> GetPaletteChoiceNames(const std::vector<CString>& paths);
// The item to select for the current palette's name or path: the last whose name matches it regardless of
// case, else 0; -1 for no paths.
int FindPaletteChoice(const std::vector<CString>& paths, const CString& current);
