#pragma once
// The palette symbols sheet's rules apart from its windows: the part whose symbols are edited, a symbol given to
// a colour, the part's symbol font and set, the mark flag, OK and Cancel with the way back to the PDF export.

#include "design/Pattern.h"
#include "foundation/SerializeValue.h"
#include "palette/SymbolSet.h"
#include "panels/PanelsHost.h"
#include "resources/ids/Stitchora_RU.h"

#include <functional>
#include <vector>

// The symbol size the sheet's spin and page 2's slider offer.
constexpr int kMinDesignSymbolSize = 40;
constexpr int kMaxDesignSymbolSize = 170;

// Set by the PDF settings page before it opens the sheet: close the sheet back into the PDF export.
void SetSymbolsSheetPdfReturn(bool request, int symbolMode);

class CPaletteSymbolsModel {
public:
    // Whether a set's font can be made at a symbol size; the symbol sets' own check by default.
    using FontCheck = std::function<bool(const CSymbolSet&, int percent)>;

    // Copies the design for Cancel.
    CPaletteSymbolsModel(IPanelsHost& host, bool& oneSymbolForManyColors);

    int GetCurPartIndex() const { return m_part; }
    // The part combo: one entry per part, disabled with one part or none.
    bool IsPartComboEnabled() const { return m_host.GetDesign().GetPartCount() > 1; }
    // Another part: the control pane follows.
    void SetCurPartIndex(int part);
    CColorSet& GetCurPartColorSet();
    CSymbolSet& GetCurPartSymbolSet();

    // The colour with that mfg code in the current part takes the first character of `symbol` (a blank for an
    // empty text); false, changing nothing, when no colour has the code.
    bool SetSymbolForMfg(const CString& mfgCode, const CString& symbol);
    void MarkDesignChanged();

    // The design's symbol size becomes `size` and the set's font is checked at it. A font that cannot be made is
    // reported (1630) and leaves the part's set and the size as they were.
    bool ApplySymbolFont(int size, bool resetCodes);
    // The font dialog's choice: face, charset, bold and italic, every code 0..255.
    bool ChooseFont(const LOGFONT& chosen, int size);
    // Page 3's "Применить к дизайну": the set copied into the part, symbols by usage.
    bool ApplySymbolSet(const CSymbolSet& set, int size);

    // The mark check box: switching it off clears the design's marks.
    void SetMarkFlag(bool on);
    bool m_markFlag = true;

    // OK and Cancel; then the commands to send the main frame (the PDF return, if requested).
    void OnOK();
    void OnCancel();
    std::vector<UINT> TakeCommandsAfterClose();

    FontCheck m_fontCheck;

private:
    IPanelsHost& m_host;
    bool& m_oneSymbolForManyColors;
    CPattern m_saved;
    bool m_modifiedAtOpen = false;
    bool m_changed = false;
    int m_part = 0;
    CSerializeValue<bool> m_markValue{"SerializeValueMarkInMainWindowClickedSymbol", &m_markFlag, true};
};

// Page 1: the used colours (palette indices, most beads first) and the free codes.
std::vector<int> GetUsedSymbolRows(const CColorSet& palette);
std::vector<int> GetFreeSymbols(const CColorSet& palette, bool multi);
// Whether a symbol code stands for a character a font draws.
bool IsDrawnSymbolCode(int code);
// The free table's heading: "Доступные символы" in black with multi-symbol on, else "Свободные символы" in green.
void GetFreeSymbolsHeader(bool multi, CString& text, COLORREF& color);
// The free item to select after a refill: the one with the remembered code; code 0 is never reselected.
int ReselectFreeSymbol(const std::vector<int>& codes, int rememberedCode);

// Page 2: 256 items, code + 256 where a colour with beads carries it; the status line of an item.
std::vector<int> GetAllSymbolItems(const CColorSet& palette);
DWORD GetSymbolStatus(const CColorSet& palette, int item, CString& text, COLORREF& color);
// A left click on a bead while page 2 shows: the selected code (-1 none) goes to the colour. A used symbol
// without multi-symbol only beeps; nothing selected is reported (1648).
bool AssignSelectedSymbol(CPaletteSymbolsModel& sheet, bool selectedUsed, int selectedCode, const CString& mfgCode,
                          bool multi);

// Page 3: the user's symbol sets.
// The new-set dialog's name check ("Blank nickname", 1658).
bool ValidateNewSetName(const CSymbolSetList& list, const CString& name);
// Inserted below the selected row (row 1 with none); answers the new row.
int InsertNewSet(CSymbolSetList& list, int selectedRow, const CSymbolSet& set);
// Row 0, the default set, stays.
bool DeleteSet(CSymbolSetList& list, int row);
bool MakeDefaultSet(CSymbolSetList& list, int row);
// A drop of the symbol at `source` on `target`: the two codes exchange places; positions outside the set are
// ignored.
bool SwapSetSymbols(CSymbolSet& set, int target, int source);
// The Delete key: the last symbol stays (1670), no selection is reported (1668).
bool DeleteSetSymbol(CSymbolSet& set, int selected);
// The Insert key: the missing codes appended ascending; answers how many.
int InsertAllSymbols(CSymbolSet& set);

// Pages 4 and 5.
// The selector and copy buttons work in the custom mode with a row selected; the hint greys otherwise.
bool IsSymbolColorEditable(int mode, bool rowSelected);
COLORREF GetSymbolColorHintColor(bool editable);
// A mode button; false when the mode is already set (nothing marked).
bool SetSymbolColorMode(CPattern& design, int mode);
// The symbol colour of the colour with that code; false when the part's palette lacks it.
bool SetSymbolColorByMfg(CColorSet& palette, const CString& mfgCode, COLORREF color);
void CopySymbolColorsFromContour(CColorSet& palette);
void CopySymbolColorsToContour(CColorSet& palette);
// 40..200, else message 150.
bool ValidateSymbolSize(int size);
// The size for one colour (by code) or for every colour of the palette; false when nothing took it.
bool SetColorSymbolSize(CColorSet& palette, const CString& mfgCode, int size);
void SetAllColorSymbolSizes(CColorSet& palette, int size);
