#pragma once
// Screen colour capture without windows: the hot key's name, the magnifier drawn from a block of screen
// pixels with the average of its centre, and when a timer tick samples the pointer.

#include "platform/WinTypes.h"

#include <optional>
#include <vector>

class CDC;
class CColorSet;

namespace tintarium {

// Mask bits in the hot-key control's form.
constexpr UINT kHotKeyShift = 1;
constexpr UINT kHotKeyControl = 2;
constexpr UINT kHotKeyAlt = 4;
constexpr UINT kHotKeyWin = 8;

// "Shift+", "Alt+", "Ctrl+", "Win+" in this order, then the key's name.
CString GetHotKeyName(UINT virtualKey, UINT modifiers);
// The mask for the desktop grab (1 Alt, 2 Ctrl, 4 Shift, 8 Win).
UINT ToGrabModifiers(UINT modifiers);

struct CMirrorParams {
    int radius = 16;
    int cell = 7;
    bool grid = true;
    COLORREF gridColor = RGB(255, 255, 255);
};

// The screen pixels round the point, row by row, (2 radius + 1) squared; CLR_INVALID for a pixel not read.
using CMirrorBlock = std::vector<COLORREF>;

// Draws the magnified block into `client` on the DC with the cross and the zone's red square; answers the
// average colour of the centre square ((2 cell - 1) pixels a side), nothing when no pixel of it was read.
std::optional<COLORREF> DrawMirrorImage(CDC* dc, const CRect& client, const CMirrorBlock& block, int zone,
                                        const CMirrorParams& params = {});
// Where the centre of the magnified image lies, on both axes.
int GetMirrorCentre(const CMirrorParams& params = {});

// Whether a timer tick samples the pointer: only while sampling, while the capture window is shown, when the
// pointer moved, and outside the capture window.
class CCaptureTick {
public:
    bool ShouldSample(const POINT& pointer, bool sampling, bool insideWindow, bool shown = true);
    // The window shows again after it was hidden (for the colour dialog of an added colour): the pointer stays
    // where it was left, over what that dialog covered, and is not sampled until it moves on; the added row
    // keeps its selection.
    void Hidden() { m_hidden = true; }
    void ShownAgain(const POINT& pointer);

private:
    POINT m_last{-7, -7};
    bool m_hidden = false;
};

// The readout's lines of the colour in print and hue terms: "CYMK  c  m  y  k" in percent and
// "HSV   h  s  v" with the hue in degrees, saturation and value in percent.
CString FormatCmykLine(COLORREF color);
CString FormatHsvLine(COLORREF color);

// The palette colour the readout shows beside the captured one: its index, -1 when the search is off, the
// palette empty or no colour near.
int FindReadoutColor(const ::CColorSet& palette, COLORREF color, bool searchOn);

} // namespace tintarium
