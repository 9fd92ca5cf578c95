#pragma once
// How the owner-drawn lists paint their rows, headless: the two-line rows of the design chooser, the menu-like
// rows of the recent lists, the palette preview's swatches and the font list's colour boxes; and the names a
// file list shows.

#include "platform/WinTypes.h"

#include <vector>

class CDC;
class CFont;

// The two lines of a tall row: the first is the longest prefix that fits `width` in the DC's font (cut at any
// character, possibly empty), the second the rest.
struct CTwoLines {
    CString first;
    CString second;
};
CTwoLines SplitTextInTwoLines(CDC* dc, const CString& text, int width);

// 0 not selected, 1 selected in a list without the focus, 2 selected with the focus.
int GetHighRowState(bool selected, bool listHasFocus);
// One tall row: the state's background and text colour, the text in two lines in `font`.
void DrawHighRow(CDC* dc, const CRect& row, const CString& text, int state, CFont* font);

// One menu-like row: selected rows in a light purple with white text and a black frame, others in the button
// face with black text; the font, when given, is selected for the text.
void DrawMenuRow(CDC* dc, const CRect& row, const CString& text, bool selected, CFont* font);
// The menu-like lists select the row under the mouse when it is a row and not the selected one.
bool MenuHoverSelects(int rowUnderMouse, int selectedRow);

// One palette preview row: grey, and the colour as wide as column 0 less one pixel, a pixel short of the bottom.
void DrawPaletteRow(CDC* dc, const CRect& row, int column0Width, COLORREF color);

// The font list's box of one row: the fourth column's cell (never past the row), a pixel in from the top and the
// bottom.
CRect GetFontRowBoxRect(const CRect& rowBounds, int width0, int width1, int width2, int width3);
// The box in the colour, or a grey box with both diagonals for a row without a colour.
void DrawFontRowBox(CDC* dc, const CRect& box, bool crossed, COLORREF color);
constexpr COLORREF kCrossedBoxFill = 0x00C4C4C4;
constexpr COLORREF kCrossedBoxLines = 0x00404040;

// The bare file names (no folder, no extension, at most 259 characters) of the paths, in order.
std::vector<CString> GetFileListNames(const std::vector<CString>& paths);
