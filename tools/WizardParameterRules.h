#pragma once
// The rules of the wizard's two parameters pages without their windows: unit lists and conversions, fitting the
// bead counts to a physical size, Apply's checks (message and the control to focus), the topology tree and the
// design builds with the settings every new design gets.

#include "platform/WinTypes.h"
#include "resources/ids/Stitchora_RU.h"

#include <array>
#include <vector>

class CColorSet;
class CPattern;
class CWizardData;

enum : UINT {
    IDC_WIZ_SIZE_IN_BEADS = 1782,
    IDC_WIZ_SIZE_PHYSICAL = 1783,
    IDC_WIZ_WIDTH_BEADS = 1396, // the geometric page's rows
    IDC_WIZ_HEIGHT_BEADS = 1401,
    IDC_WIZ_SIZE_UNIT = 1388,
    IDC_WIZ_WIDTH = 1391,
    IDC_WIZ_HEIGHT = 1397,
    IDC_WIZ_HOLE = 1398,
    IDC_WIZ_HOLE_LABEL = 2177,
    IDC_WIZ_BEAD_UNIT = 1390,
    IDC_WIZ_BEAD_WIDTH = 1413,
    IDC_WIZ_BEAD_HEIGHT = 1414,
    IDC_WIZ_GAP = 1415,
    IDC_WIZ_BEAD_SIZES = 1411,
    IDC_WIZ_KINDS = 1997,
    IDC_WIZ_TREE = 2115,
    IDC_WIZ_COLORS = 1417,
    IDC_WIZ_FIND_COLOR = 1385,
    IDC_WIZ_COLUMNS = 1348,
    IDC_WIZ_SHAPES = 1421,
    IDC_WIZ_NAME = 1402,
    IDC_WIZ_APPLY = 1378,
    IDC_WIZ_INFO = 1306,
};

inline constexpr int kWizardMaxRows = 500;

// What a check refused: the message to show and the control to focus; message 0 refuses silently.
struct CWizardCheck {
    bool m_ok = true;
    UINT m_message = 0;
    UINT m_focus = 0;
    static CWizardCheck Refuse(UINT message, UINT focus) { return {false, message, focus}; }
};

// The unit combos: "дюйм" (0), with centimetre "см" (1), "мм" (2); string id and item data.
struct CLengthUnitItem {
    UINT m_stringId;
    int m_unit;
};
std::vector<CLengthUnitItem> GetLengthUnitItems(bool withCentimetre);
// The first item of the unit, else 0.
int FindLengthUnitItem(const std::vector<CLengthUnitItem>& items, int unit);

// A length in inches shown in the unit as "%.5f"; empty when not positive.
CString FormatWizardLength(double inches, int unit);
// A field's text in the old unit written in the new one; empty when not positive.
CString ConvertWizardLengthText(const CString& text, int fromUnit, int toUnit);
// A field's text read back into inches.
double ReadWizardLength(const CString& text, int unit);

// Fitting A (width) and B (height): the bead count whose size for the kind comes nearest to the length; the
// search stops at the first count worse than the best so far.
int FitWidthInBeads(int kind, double beadWidth, double gap, double width);
int FitHeightInBeads(int kind, double beadHeight, double gap, double height);

// The classic page's fields at Apply; lengths in inches.
struct CClassicFields {
    CString m_name;
    double m_width = 0, m_height = 0;
    CString m_widthInBeads, m_heightInBeads;
    double m_beadWidth = 0, m_beadHeight = 0;
    CString m_gap; // in the bead unit
    int m_beadUnit = 2;
    int m_kind = 1;
    bool m_colorSelected = false;
    int m_sizeUnitIndex = 0;
    int m_conversionSelection = 0;
    int m_shapeCode = 0; // of the selected shape, else of item 0
};
// Apply's checks in order; what passes goes into the record. `gapText` gets "0.00000" when the gap was unreadable.
CWizardCheck ValidateClassicParameters(const CClassicFields& fields, int projectType, CWizardData& record,
                                       CString* gapText = nullptr);
// Combo 919's selection as the record's colour conversion.
int MapColorConversion(int selection);
// After validation: counts below 2 stop Apply.
// The bead counts of a classic design: at least 2 each, and no more beads than the preferences allow (`maxBeads`,
// 0 for no limit).
CWizardCheck CheckClassicBeadCounts(int width, int height, int maxBeads);
// Builds the classic design from the record into `design`, then gives it what every new design gets. False,
// leaving the design as it was, when the creator fails.
bool BuildClassicDesign(CPattern& design, const CWizardData& record, CColorSet& palette, COLORREF color, int index,
                        int width, int height);
// The palette-independent settings of a new design: render budget, symbols by use, effect, identity, name.
void FinishNewDesign(CPattern& design, CColorSet& symbolPalette, const CString& name);
CString FormatClassicBuiltSize(const CPattern& design);
CString FormatFittedSize(double width, int across, double height, int down);
// After a bead-size entry: with both physical lengths positive the record takes the bead size and gap (inches)
// and the answer is the fitted size for the status bar; empty, the record unchanged, otherwise.
CString RefreshClassicFit(CWizardData& record, double width, double height, double beadWidth, double beadHeight,
                          double gap);

// The topology tree of the geometric page.
struct CTopologyTreeItem {
    int m_parent; // index of the branch, -1 at the root
    UINT m_stringId;
    int m_number; // for "%d" texts, else 0
    UINT m_icon;
    int m_kind;
};
const std::vector<CTopologyTreeItem>& GetTopologyTreeItems();
// The tree's image list in order (873 and 874 are loaded but no item shows them); an item's image is the
// position of its icon, -1 for an icon outside the list.
inline constexpr std::array<UINT, 9> kTopologyTreeIcons = {870, 871, 881, 873, 874, 875, 872, 876, 667};
int GetTopologyTreeImage(UINT icon);
CString GetTopologyTreeItemText(const CTopologyTreeItem& item);
// The item to preselect for the view's kind (never the bell), -1 for none.
int FindTopologyTreeItem(int kind);
// The kind an item stands for; with no item (-1 or outside the tree) the page's kind is kNoTopologyKind.
inline constexpr int kNoTopologyKind = 1000;
int GetTopologyItemKind(int item);
// A kind that is none of the tree's becomes 21.
int NormaliseGeometricKind(int kind);
// The label of 1398 for the kind: 2159, 2161 for the 3D figure, 0 for none.
UINT GetHoleLabelId(int kind);
bool IsHoleEnabled(int kind);
// The bead width shown for a bead height: the star width for star kinds, else the height.
double GetGeometricBeadWidth(int kind, double beadHeight);
// The star width update: 1413's text from 1414's for star kinds, empty for others.
CString FormatStarBeadWidth(int kind, const CString& heightText);
// The rows and hole the page shows for the record.
int GetShownRowCount(const CWizardData& record);
CString GetShownHoleText(const CWizardData& record);
// A tree selection: what the hole field and the bead width then show. The bead height is the one the page shows,
// typed or filled in, and stays; star kinds derive the width from it, the other kinds show the width typed for
// them (`typedWidth`, 0 for none) or else the height. Lengths in inches.
struct CTopologyFields {
    UINT m_holeLabel = 0;
    bool m_holeEnabled = false;
    bool m_beadWidthEnabled = true;
    double m_beadWidth = 0;
};
CTopologyFields SelectTopology(int kind, double beadHeight, double typedWidth);
// The 3D figure's side count from 1398.
int ClampPodSides(int sides);

struct CGeometricFields {
    bool m_itemSelected = false;
    int m_itemKind = 0;
    CString m_rows, m_hole;
    double m_beadWidth = 0, m_beadHeight = 0; // inches
    bool m_colorSelected = false;
    COLORREF m_color = 0;
    int m_colorIndex = 0;
    int m_shapeCode = -1; // -1: no shape selected
    CString m_name;
};
// Validation; `rowsLimited` is set when 59025 is to be shown with 500 before going on.
CWizardCheck ValidateGeometricParameters(const CGeometricFields& fields, CWizardData& record, bool& rowsLimited);
// Builds the record's geometric design (not the bell) and gives it what every new design gets.
bool BuildGeometricDesign(CPattern& design, const CWizardData& record, const CColorSet& palette, COLORREF color,
                          int index, int podSides);
// Label 1306: the template filled with the size in the bead unit, the unit's name and the shown beads.
CString FormatGeometricInfo(const CString& format, const CPattern& design, int beadUnit);
