#pragma once
// The control pane's rules without its windows: where every control goes for a client size, the caption bar's
// and the splitter's arithmetic, the part combo's texts, and the pane's state machine (current part, drawing
// tool, tool description, design edit mode, palette display mode and its hand-pick flow, bead-shape items).

#include "platform/MessageBox.h"
#include "platform/WinTypes.h"
#include "resources/ids/Stitchora_RU.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

class CPattern;

// Control ids of the pane's form.
enum : UINT {
    IDC_PANE_VIEW_MODE = 898,
    IDC_PANE_ORIGINAL_GROUP = 1329,
    IDC_PANE_SHOW_ORIGINAL = 1334,
    IDC_PANE_OPACITY = 1336,
    IDC_PANE_PALETTE_GROUP = 1337,
    IDC_PANE_PALETTE_LIST = 1338,
    IDC_PANE_TOOL_PENCIL = 1339,
    IDC_PANE_TOOL_LINE = 1340,
    IDC_PANE_TOOL_RECTANGLE = 1341,
    IDC_PANE_TOOL_CIRCLE = 1343,
    IDC_PANE_TOOL_REGION = 1344,
    IDC_PANE_DESCRIPTION = 1347,
    IDC_PANE_COLUMNS = 1348,
    IDC_PANE_RCLICK_MODE = 1349,
    IDC_PANE_LINK_SELECTION = 1356,
    IDC_PANE_CLEAR_MARKS = 1360,
    IDC_PANE_SEARCH = 1385,
    IDC_PANE_PART_COMBO = 1411,
    IDC_PANE_SHAPE_LIST = 1819,
    IDC_PANE_SPLITTER = 12,
    IDC_PANE_CAPTION_BAR = 77,
    IDC_PANE_ORIGINAL_CLOSE = 778,
};

// Commands of the group boxes' and caption bar's buttons (the frame commands the pane posts have their names in
// resources/ids/Stitchora_RU.h).
enum : UINT {
    ID_PANE_EXPAND = 777,
    ID_PANE_CLOSE_ORIGINAL = 778,
    ID_PANE_CLOSE_SHAPES = 779,
    ID_PANE_SETUP_SHAPES = 780,
    ID_PANE_EYEDROPPER = 935,
};

// The drawing tools: button id, icon and tooltip string.
struct CDrawToolEntry {
    UINT button;
    UINT icon;
    UINT text;
};
const std::vector<CDrawToolEntry>& GetDrawToolTable();
// The tool of a button id; -1 for another id.
int FindDrawToolByButton(UINT button);

struct CPaneLayoutState {
    bool originalShown = false;
    bool panelShown = false;
    bool descriptionHidden = false;
    int panelHeight = 100;
    // The height of a one-line drop-down as the toolkit draws it (its list drops below, outside the layout).
    int fieldHeight = 20;
    // The same for the bead-shape caption bar's mode combo (its own font): the bar is at least 24 pixels high and
    // holds it whole.
    int captionFieldHeight = 20;
    // The widths the search, columns and clear-marks buttons need for their captions, and the colour-mode combo for
    // its pictures and longest item; each is at least what the pane's plan gives it.
    int searchWidth = 56;
    int columnsWidth = 58;
    int clearWidth = 51;
    int viewModeWidth = 165;
};

struct CPaneLayout {
    std::map<UINT, CRect> rects;
    // Controls the layout hides; the others it places are shown.
    std::set<UINT> hidden;
    CRect paletteGroup;
    // The palette group's expand button shows the expanded look.
    bool expanded = false;
    // False when the palette group has no room: only the part combo and the original group were placed.
    bool complete = false;
};

CRect CalcPartComboRect(int width);
CPaneLayout CalcCtrlPaneLayout(int width, int height, const CPaneLayoutState& state);
// The palette group's corner buttons in its own coordinates (g its client width): expand, view style, eyedropper.
void CalcPaletteCornerButtons(int groupWidth, CRect& expand, CRect& corner, CRect& eyedropper);

struct CCaptionBarLayout {
    CRect close;
    CRect setup;
    CRect combo;
};
// False unless both sides are positive.
bool CalcCaptionBarLayout(int width, int height, CCaptionBarLayout& layout);

constexpr int kMinPanelHeight = 30;
constexpr int kMaxPanelHeight = 500;
inline int ClampPanelHeight(int height) {
    return height < kMinPanelHeight ? kMinPanelHeight : height > kMaxPanelHeight ? kMaxPanelHeight : height;
}
// Whether a splitter drag from startY to y keeps the panel within its limits.
inline bool IsSplitterMoveAllowed(int panelHeight, int startY, int y) {
    const int h = panelHeight + (startY - y);
    return h >= kMinPanelHeight && h <= kMaxPanelHeight;
}
// The layer's alpha for the opacity slider's position 0..31.
inline int OpacityFromSlider(int position) {
    return (31 - position) * 8;
}

// Every byte zero, then the height, weight, italic flag and face; default character set, stroke precisions,
// proof quality.
void InitLogFont(LOGFONT& font, int height, int weight, bool italic, const char* faceName);

// The part combo's text of a part's bead size (inches): "%.3f x %.3f " in millimetres, or one number and "мм".
CString FormatPartSizeText(double beadWidth, double beadHeight);
// One entry per part (item data: its position), then "Добавить..." (-1) when asked.
void GetPartSizeEntries(const CPattern& design, bool addEntry, std::vector<std::pair<CString, int>>& entries);

// The bead-shape list's items: the enabled effects 0..21 in shape order, texts empty in the icon styles with
// icons without text.
void GetBeadShapeItems(const CPattern& design, int listStyle, bool iconsWithoutText,
                       std::vector<std::pair<CString, int>>& items);

// The design edit mode (0 colour and shape, 1 colour only, 2 shape only, 3 replace palette), program-wide.
int GetDesignEditMode();
void SetDesignEditMode(int mode);

class CCtrlPaneCore {
public:
    virtual ~CCtrlPaneCore() = default;

    // The working design; null while there is none.
    void SetDesign(CPattern* design) { m_design = design; }

    // The combo of parts.
    void FillPartCombo(bool addEntry, int selection);
    int GetCurPartIndex() const;
    // Clamps a bad index and answers false.
    bool SetCurPartIndex(int index);

    // Drawing tools: false when the tool is already current.
    int GetDrawTool() const { return m_drawTool; }
    bool SelectDrawTool(int tool);

    // Description: the whole help text of a tool button once, and the default text back.
    bool ShowToolDescription(UINT button);
    bool RestoreDefaultDescription();

    // Design edit mode from the caption bar.
    void SetEditMode(int mode);

    // Palette display mode (combo 898).
    void OnSelChangeViewMode(int selection);
    int OnHandPickColor();
    // Sets the combo to the design's mode (a design without parts shows mode 1 as 0).
    void SyncViewMode();

protected:
    // What the pane asks of the windows around it; the window overrides these, tests record them.
    virtual bool HasDesign() const { return m_design != nullptr && !m_partEntries.empty(); }
    virtual int GetDesignBeadEffect() const;
    virtual void PostFrameCommand(UINT /*command*/) {}
    // A Yes/No question with a string id; answers IDYES or IDNO.
    virtual int AskYesNo(UINT /*text*/) { return IDNO; }
    virtual void OnDrawToolChanged(int /*previous*/) {}
    virtual void OnDescriptionChanged() {}
    virtual void OnEditModeApplied(int /*mode*/) {}
    virtual void OnCaptionModeReset() {}
    // The hand-pick dialog: true on OK with the chosen colour indices.
    virtual bool RunHandPick(std::vector<int>& /*chosen*/) { return false; }
    // Refills the colour list for the current part.
    virtual void UpdatePaletteList(bool /*keepPosition*/, bool /*refreshShapes*/, int /*part*/) {}

    CPattern* m_design = nullptr;
    std::vector<std::pair<CString, int>> m_partEntries;
    int m_partSelection = -1;
    int m_drawTool = 0;
    UINT m_shownToolText = 0;
    bool m_descriptionDefault = true;
    int m_viewModeSelection = 0;
};
