#pragma once
// The rules of the PDF layout page: which font record each row of its two lists edits, which rows keep a fixed
// colour, where the grid-font link leads, and how the code-shortening controls are stored.

#include "platform/WinTypes.h"

#include <vector>

class CPdfData;
class CPdfFont;
class COmitName;

struct CPdfFontRow {
    CPdfFont* font;
    UINT label; // string id
    int icon;   // image list index, -1 for none
};

class CPdfLayoutRules {
public:
    // The font list: title, header, footer, version identifier, properties, colour list, word chart, removed beads.
    static std::vector<CPdfFontRow> FontRows(CPdfData& data);
    // The orientation list: properties, design image, colour list, colour map, word chart, removed beads.
    static std::vector<CPdfFontRow> OrientationRows(CPdfData& data);
    // Rows whose colour the document fixes: their colour button is disabled and their cell crossed.
    static bool IsFixedColorRow(int row);
    // The rows the grid-font link selects: (font row, orientation row).
    static constexpr int kGridLinkFontRow = 6;
    static constexpr int kGridLinkOrientationRow = 2;
    // The font list's column widths for a client width, in the list's order.
    static std::vector<int> FontColumnWidths(int clientWidth);
    // Stores the shortening rule from the two lists' selections and the count text; false (string id 61712, the
    // rule unchanged) when the count is not an integer.
    // The count of the shortening rule: characters kept or dropped.
    static constexpr int kRuleCountMin = 0;
    static constexpr int kRuleCountMax = 100;
    // The text of a refusal of StoreRule.
    static CString RuleMessage(UINT messageId);
    static bool StoreRule(int modeItem, int sideItem, const CString& countText, COmitName& rule, UINT& messageId);
    // The first text element the document will write whose face the PDF writer cannot embed on this computer:
    // its face and its label's string id. False when every face in use can be embedded.
    static bool FindUnusableFace(const CPdfData& data, CString& face, UINT& label);
    // The refusal that names the element and its face.
    static CString UnusableFaceMessage(const CString& face, UINT label);
};
