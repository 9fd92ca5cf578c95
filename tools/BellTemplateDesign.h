#pragma once
// The rules of the 3D bell dialog without its window: reading the template's counts, laying out the template
// design, shortening its columns and turning it into the bell.

#include "platform/WinTypes.h"

#include <cstdint>
#include <vector>

class CBellTemplate;
class CColorSet;
class CPattern;
class CWizardData;

// Control ids of the four counts.
enum : UINT {
    IDC_BELL_WIDTH = 1523,
    IDC_BELL_TOP = 2102,
    IDC_BELL_GAP = 1473,
    IDC_BELL_BOTTOM = 2104,
};

struct CBellTemplateFields {
    uint32_t m_width = 0;
    uint32_t m_top = 0;
    uint32_t m_gap = 0;
    uint32_t m_bottom = 0;
    CString m_comment;
};

// The counts go into the template in the order top, bottom, gap, width; the first zero stops with its message
// (2052, 2054, 2056, 2058) and control, the template keeping what was read before it.
bool ReadTemplateFields(const CBellTemplateFields& fields, CBellTemplate& bell, UINT& messageId, UINT& controlId);

enum class EBellTemplateBuild { Built, NoFillColor, CreateFailed };

// The template grid as a design of kind 63: bead size, fill colour and shape from the wizard's settings, a
// one-colour sample palette of the fill colour, gap rows hidden and every second bead of the last row. Built into
// a fresh design that replaces `design` only when it was made. With resetColumns every column gets its full
// height back.
EBellTemplateBuild MakeBellTemplateDesign(CBellTemplate& bell, const CWizardData& wizard, const CColorSet& palette,
                                          CColorSet& samplePalette, bool resetColumns, CPattern& design);

// A click on cell (x, y) of the template: in the top part the column starts at row y, in the bottom part it
// ends before row y (the last row's bead of an odd column stays hidden); gap rows change nothing. The indices of
// the beads set are appended to `changed`.
void SetBellColumnHeight(CPattern& design, CBellTemplate& bell, int x, int y, std::vector<int>& changed);

// The columns of a loaded template shortened as its edge tables say.
void ApplyBellTemplateEdges(CPattern& design, CBellTemplate& bell);

// The template recoloured with the palette colour nearest to its fill colour and repeated five times round the
// bell (kind 62). False when the conversion refuses: the recoloured template stays.
bool MakeBellFromTemplate(CPattern& design, const CBellTemplate& bell, CColorSet palette);

// Deleting needs a second template to fall back on.
inline bool CanDeleteBellTemplate(int listed) {
    return listed > 1;
}
