#pragma once
// The caption group box's paint: a coloured caption bar with an optional icon and the caption in white. No
// group frame is drawn.

#include "platform/WinTypes.h"
#include "platform/dc/Gdi.h"

class CDC;
class CFont;

enum { GROUP_ALIGN_LEFT = 256, GROUP_ALIGN_RIGHT = 512, GROUP_ALIGN_CENTER = 768 };

struct CGroupBoxLooks {
    COLORREF captionColor = 0x608080;
    int alignment = GROUP_ALIGN_LEFT;
    // The box's style has the icon or bitmap bit: no caption text.
    bool noCaptionText = false;
    bool enabled = true;
};

// Draws the box; the caption's start x, or INT_MIN when no text was drawn.
int DrawGroupBox(CDC* dc, const CRect& inner, const CString& caption, CFont* font, HICON icon,
                 const CGroupBoxLooks& looks);
