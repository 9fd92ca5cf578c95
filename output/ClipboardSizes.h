#pragma once
// The picture sizes offered for a clipboard copy of a design: a ladder of render sizes from a small share of the
// screen's pixels up, each with the resolution it gives the design's physical width.

#include "platform/WinTypes.h"

#include <vector>

class CPattern;

struct CClipboardSize {
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_resolution = 0; // dots per inch
};

struct CClipboardLadder {
    std::vector<CClipboardSize> m_sizes;
    int m_selected = -1; // the size nearest the design's own render budget; -1 when the ladder is empty
};

// The sizes for a screen of that many pixels. The design's render budget is changed while the ladder is built
// and is always given back.
CClipboardLadder BuildClipboardLadder(CPattern& design, const CSize& screen);
// The two texts of a row: "W x H " and the resolution.
CString FormatClipboardSize(const CClipboardSize& size);
CString FormatClipboardResolution(const CClipboardSize& size);
