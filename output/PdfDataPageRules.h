#pragma once
// The rules of the PDF data page: which radio button and list item show a stored value, what a typed value is
// stored as, when the word chart cannot be chosen, the picture size text and the proposed target file. The
// window moves values in and out of its controls and asks these.

#include "platform/WinTypes.h"

#include <utility>
#include <vector>

class CPattern;
class CPdfData;

// Radio buttons of the word-chart layout.
enum : int { IDC_PDF_LAYOUT_1 = 1217, IDC_PDF_LAYOUT_2 = 1218, IDC_PDF_LAYOUT_3 = 1219, IDC_PDF_LAYOUT_TABLE = 1220 };

class CPdfDataPageRules {
public:
    // The flat page's radio of a stored layout; an unknown layout shows 1218 and becomes 0.
    static int FlatLayoutRadio(int& layout);
    // The round page's; kind 61 has no table (1220 shows as 1218).
    static int RoundLayoutRadio(int& layout, int kind);
    // What the flat page stores for a radio: (columns, layout).
    static std::pair<int, int> FlatLayoutOfRadio(int radio);
    static int RoundLayoutOfRadio(int radio);

    // The flat order list as (string id, stored order); the loom-only entry for looms.
    static std::vector<std::pair<UINT, int>> FlatOrderItems(bool loom);
    // The list item of a stored order; an unknown order selects item 2 and becomes 3.
    static int FlatOrderItem(int& order);

    // The resolution a typed number stores: 2..70000, else 300.
    static int ResolutionOfTyped(long long typed);
    // The separator a typed text stores: 1 to 3 characters, else ", ".
    static CString SeparatorOfTyped(const CString& typed);
    // The colour indent a typed number stores: 7..100, else 25.
    static int IndentOfTyped(long long typed);

    // On opening a flat page: a design that is not a flat grid, or a peyote of kinds 2 to 9, cannot have a word
    // chart; the switch is cleared and true answers that its check box is disabled.
    static bool WordChartLockedOnFlatPage(const CPattern& design, CPdfData& data);
    // The message a stored word chart is refused with (0 when allowed): ring kinds 14 to 20 have none.
    static UINT WordChartRefusal(int kind, bool wordChart);

    // The pixel text: the template filled with the picture size at `resolution` (grouped digits) and part 0's
    // bead size; the picture size empty when the design has no size.
    static CString PixelText(const CString& pattern, const CPattern& design, int resolution);
    // "<user data>/PDF Export/<design name>.pdf", the folder made when missing.
    static CString ProposeTargetFile(const CPattern& design);
    // The same name, nothing made.
    static CString ProposedTargetFile(const CPattern& design);
};
