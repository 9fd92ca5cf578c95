#pragma once
// The rules of the preference sheets' pages apart from their windows: what a page shows for the settings it edits,
// what its apply step stores and when it refuses. The windows in app/ui read their controls into these records
// and call the apply functions.

#include "foundation/AppData.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class CPattern;
class CStarMarkData;

// The page a sheet opens on: the remembered index while it names one of the sheet's pages, else the first.
int ClampStartPage(int remembered, int pageCount);
// Program-wide, not stored: the application sheet's and the design sheet's last page, the shortcut page's and
// the toolbar page's last tab.
int& LastAppSheetPage();
int& LastDesignSheetPage();
int& LastShortcutTab();
int& LastToolbarTab();

// A resource text with its "%s" placeholders filled in order ("%%" is a percent sign); the text is never used as a
// printf format.
CString FillTextPlaceholders(const CString& format, std::initializer_list<CString> values);

// ---- General page ----

// The text's characters in threes from the right, one blank between groups ("2000000" -> "2 000 000").
CString GroupTextDigits(const CString& text);
// The label beside the largest bead count: its template text, a blank and the typed text grouped.
CString MakeMaxBeadsLabel(const CString& templateText, const CString& typed);
// The similar-colour count as stored: above 32 (unsigned, so a negative number too) becomes 32.
uint32_t ClampSimilarColors(const CString& typed);

// What the general page shows and reads back: the settings and the three typed numbers.
struct CStartupOptions {
    bool bReopenLastDesign = false;
    bool bAskToSave = false;
    bool bConfirmOverwrite = false;
    bool bHideMissingRecent = false;
    int nRecentCount = 0;
    int nColorSearchHistory = 0;
    int nBackupCopies = 0;
    bool bSymPaintAfterCreate = false;
    bool bSmallDialogs = false;
    bool bColorCursor = false;
    int nSymbolEnlarge = 0;
    bool bDeselectOnListClick = false;
    bool bHideClickHelp = false;
    int nTitleMode = 0;
    CString maxBeadsText;
    CString similarColorsText;
    CString maxImageSizeText;
};

CStartupOptions ReadStartupOptions(const CAppData& data, int maxImageSize);

// Where the general page's apply reaches beyond the settings record.
class IStartupOptionsTarget {
public:
    // The recent-designs list takes the new largest count (and cuts itself).
    virtual void SetRecentMaxCount(int count) = 0;
    virtual void SetMaxImageSize(int size) = 0;

protected:
    ~IStartupOptionsTarget() = default;
};

constexpr int kMinMaxBeads = 200000;
constexpr int kMaxMaxBeads = 7000000;

// The apply step in its order. A bead count outside 200 000..7 000 000 shows string 511 and answers false; what
// was stored before that check stays stored.
bool ApplyStartupOptions(const CStartupOptions& options, CAppData& data, IStartupOptionsTarget& target);

// Status-bar page: the three flags into the record.
void ApplyStatusBarOptions(bool beadInfo, bool designInfo, bool paletteInfo, CAppData& data);

// ---- Bead size page ----

struct CBeadSizeRow {
    CString name;
    CString width;
    CString height;
};

CBeadSizeRow MakeBeadSizeRow(const CBeadSize& size);
// The row read back: sizes parsed from their texts, user flag 0.
CBeadSize ReadBeadSizeRow(const CBeadSizeRow& row);
// The table rewritten from the rows; false (string 59117 shown, table unchanged) when there are none.
bool ApplyBeadSizeRows(const std::vector<CBeadSizeRow>& rows, CAppData& data);
// Where "Добавить..." puts its row: before the selected one, at 0 without a selection.
int BeadSizeInsertIndex(int selected);

// ---- Display page ----

constexpr int kMinRenderPercent = 3;
constexpr int kMaxRenderPercent = 4000;

// The render budget as a percent of the screen area; a screen area of 0 reads as 100.
int RenderPercentOfScreen(int64_t pixelCount, int screenWidth, int screenHeight);
// The memory estimate text in kilobytes, grouped by thousands.
CString RenderMemoryText(int percent);
// The symbol-size caption and the bead-size text.
CString SymbolSizeCaption(const CString& caption, int symbolSize);
CString BeadPixelSizeText(const CString& text, UINT width, UINT height);

struct CDisplayOptions {
    CString percentText;
    bool careful = true;
    int symbolSize = 100;
    bool oneSymbolForManyColors = false;
};

enum class EDisplayApply { Refused, Applied, AppliedRerender };

// The apply step: refuses a percent outside 3..4000 with string 510 (percentText then becomes "100"),
// otherwise stores the design's fields, the application option, marks the design modified and answers whether a
// re-render is due.
EDisplayApply ApplyDisplayOptions(CDisplayOptions& options, CPattern& design, CAppData& data, int screenWidth,
                                  int screenHeight);

// ---- Ruler page ----

// The radio button's index for a stored unit: 0..3, else -1 (none selected).
int RulerUnitRadio(int32_t unit);
// Stores the chosen unit (none chosen: the stored one stays) and the marker flag and marks the design modified;
// answers whether the unit changed (the rulers then take it).
bool ApplyRulerOptions(int chosenRadio, bool marker, CPattern& design);
int32_t& DesignRulerUnit(CPattern& design);
BYTE& DesignMouseMarker(CPattern& design);

// ---- Star marker page ----

// The arc and arrow thickness as stored: the typed number taken as a byte, then 1..10.
BYTE ClampMarkerThickness(const CString& typed);
// A fold-line style shows as entry 0 (solid) or 1 (dashed).
int FoldLineStyleEntry(int32_t style);

// ---- Bead shape depth page ----

constexpr int kDepthShapeCount = 22;

// The working copy of the design's per-shape list: the design's entries, the missing codes up to 37 taking the
// defaults.
std::vector<int32_t> MakeDepthWorkingCopy(const CPattern& design);
int DefaultShapeDepth(int code);
// 16 for the volumetric ovals (5, 6), 128 otherwise.
int ShapeDepthMaximum(int code);
// The flat ovals and the square take no depth.
bool IsShapeDepthEditable(int code);
// The name of a shape of the list (strings 987.. with the square and rhombus pairs swapped).
UINT ShapeNameStringId(int code);
// The row icons of the depth page.
UINT ShapeDepthIconId(int code);

// ---- Sequin and oval page ----

constexpr int kOvalCellSize = 52;
constexpr int kOvalColorCount = 24;

// The preview cell of row r (0..2) and column c (0..7), in page client coordinates.
CRect OvalPreviewCell(int row, int column);
COLORREF OvalPreviewColor(int index);
// Shape 7 for the 1st, 3rd, ... colour, 8 for the others.
int OvalPreviewShape(int index);
// The hole text: the format filled with the hole and the bead width in millimetres.
CString SequinHoleText(const CString& format, double beadWidthInches, int holePercent);
// A typed value inside the range moves the slider; anything else is ignored.
bool ParseSliderText(const CString& text, int minimum, int maximum, int& value);

// ---- Bead-shape panel set-up ----

// The shape rows' icons (codes 0..21).
UINT ShapePanelIconId(int code);
// A row is shown checked when the list holds its code or the list is empty.
bool IsShapeRowChecked(const std::vector<int32_t>& enabled, int code);
// Brings the list in line with the checked rows (appending the checked codes it lacks, removing the unchecked
// ones); answers whether it changed. Codes without a row stay as they are.
bool SyncEnabledShapes(const std::vector<bool>& checked, std::vector<int32_t>& enabled);

// ---- Design sheet ----

class CBeadHit;
// The manufacturer code of the clicked bead's colour, looked up in the palette of `part` (the contour page's
// chosen part) by the bead's colour index; false when the bead or the colour is not there.
bool FindClickedBeadMfgCode(const CPattern& design, int part, const CBeadHit& hit, CString& code);
