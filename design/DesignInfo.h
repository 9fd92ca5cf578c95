#pragma once
// The facts about a design as caption and value rows, in the order the attributes page, the PDF export and the
// open dialog's preview show them.

#include "platform/WinTypes.h"

#include <vector>

class CColorSet;
class CPattern;

class CDesignInfoItem {
public:
    // The caption is the string of the id (none for 0).
    CDesignInfoItem(UINT captionId, const CString& value);

    CString m_caption;
    CString m_value;
};

// Empties the list and fills it for the design, counting and (with withPalette) naming the palette. `extension`
// is the dotted extension of the file the design was read from, empty when unknown; the bead size and the
// second count are the current part's.
void BuildDesignInfoList(const CPattern& design, const CColorSet& palette, std::vector<CDesignInfoItem>& list,
                         bool withPalette, const CString& extension, int currentPart);
