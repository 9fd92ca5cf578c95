// The palette symbols sheet's rules and its pages'.

#include "panels/PaletteSymbolsModel.h"

#include "foundation/AppMessageBoxes.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/MessageBox.h"
#include "platform/dc/GdiObjects.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>

namespace {

// Both flags sit outside the model because they are set before the sheet opens and read after it
// closes. The second means something only while the first is true.
bool g_pdfReturn = false;
bool g_slantedAtRequest = false;

// Inclusive bounds for the symbol size of a single colour, separate from the design-wide range,
// which ends at 170. Both fit the BYTE the size is stored in.
constexpr int kMinColorSymbolSize = 40;
constexpr int kMaxColorSymbolSize = 200;

// A trial run: the font is made for a 10 by 10 cell only to learn whether that succeeds, and is
// dropped on return.
bool MakeSymbolFont(const CSymbolSet& set, int percent) {
    CFont font;
    return set.CreateSymbolFont(CRect(0, 0, 10, 10), font, percent);
}

} // namespace

void SetSymbolsSheetPdfReturn(bool request, int symbolMode) {
    g_pdfReturn = request;
    g_slantedAtRequest = symbolMode == 1;
}

// The design and its modified flag are both taken before any edit, as OnCancel needs the two.
CPaletteSymbolsModel::CPaletteSymbolsModel(IPanelsHost& host, bool& oneSymbolForManyColors)
    : m_fontCheck(MakeSymbolFont), m_host(host), m_oneSymbolForManyColors(oneSymbolForManyColors),
      m_saved(host.GetDesign()), m_modifiedAtOpen(host.GetDesign().IsModified()) {
    const int parts = m_host.GetDesign().GetPartCount();
    // The inner max keeps the upper bound from falling below the lower one when the design has no
    // parts, which std::clamp does not allow. With 3 parts an index of 5 becomes 2 and -1 becomes
    // 0; with none the part is 0.
    m_part = std::clamp(m_host.GetCurPartIndex(), 0, std::max(parts - 1, 0));
}

void CPaletteSymbolsModel::SetCurPartIndex(int part) {
    if (part < 0 || part >= m_host.GetDesign().GetPartCount())
        return;
    m_part = part;
    m_host.SetCurPartIndex(part);
}

// Needs a design with parts: m_part is 0 even when there are none, so the editing methods test
// HasParts first. The reference points into the live design, which OnCancel overwrites as a whole.
CColorSet& CPaletteSymbolsModel::GetCurPartColorSet() {
    return m_host.GetDesign().GetPart(m_part).m_palette;
}

CSymbolSet& CPaletteSymbolsModel::GetCurPartSymbolSet() {
    return m_host.GetDesign().GetPart(m_part).m_symbolSet;
}

bool CPaletteSymbolsModel::SetSymbolForMfg(const CString& mfgCode, const CString& symbol) {
    // The cast to BYTE keeps codes above 127 positive where char is signed: a char of -64 becomes
    // 192.
    const BYTE code = symbol.empty() ? ' ' : static_cast<BYTE>(symbol[0]);
    // HasParts has to come first, as the colour set is reached through the part.
    if (!m_host.GetDesign().HasParts() || !GetCurPartColorSet().SetSymbolByMfg(mfgCode, code))
        return false;
    m_host.RedrawCellsOfColor(mfgCode, m_part);
    m_host.GetDesign().SetModified(true);
    m_host.FillColorList();
    MarkDesignChanged();
    return true;
}

// Setting m_changed is what makes OnOK refresh the list and OnCancel restore the design. The free
// functions that edit a palette or a pattern directly do not set it, so without this call after
// them Cancel would leave their edits in place.
void CPaletteSymbolsModel::MarkDesignChanged() {
    m_changed = true;
    m_host.GetDesign().SetModified(true);
    m_host.RedrawDesign();
}

// The size is written before the check, so the font is tried at the clamped value that would be
// stored: 300 is tried as 255. On failure only the size is put back here; a caller that has
// replaced the part's set must restore it itself, as ChooseFont and ApplySymbolSet do.
bool CPaletteSymbolsModel::ApplySymbolFont(int size, bool resetCodes) {
    CPattern& design = m_host.GetDesign();
    if (!design.HasParts())
        return false;
    const BYTE oldSize = design.m_symbolSize;
    design.m_symbolSize = static_cast<BYTE>(std::clamp(size, 0, 255));
    CSymbolSet& set = GetCurPartSymbolSet();
    if (!m_fontCheck(set, design.m_symbolSize)) {
        MessageBoxText(FormatString(LoadResString(IDS_SYMBOL_FONT_UNUSABLE).c_str(), set.m_faceName.c_str()),
                       MB_ICONERROR);
        // Kept, the part's set would fail every later render.
        design.m_symbolSize = oldSize;
        return false;
    }
    if (resetCodes)
        set.SetAllCodes();
    design.SetModified(true);
    m_host.RedrawDesign();
    MarkDesignChanged();
    return true;
}

bool CPaletteSymbolsModel::ChooseFont(const LOGFONT& chosen, int size) {
    if (!m_host.GetDesign().HasParts())
        return false;
    // The whole set is copied, since both the font and the codes are changed before the check can
    // fail.
    const CSymbolSet before = GetCurPartSymbolSet();
    GetCurPartSymbolSet().SetLogFont(chosen);
    GetCurPartSymbolSet().SetAllCodes();
    if (ApplySymbolFont(size, true))
        return true;
    GetCurPartSymbolSet() = before;
    return false;
}

bool CPaletteSymbolsModel::ApplySymbolSet(const CSymbolSet& set, int size) {
    CPattern& design = m_host.GetDesign();
    if (!design.HasParts())
        return false;
    MarkDesignChanged();
    // Both copies must be taken before the new set goes in: assigning symbols by usage rewrites
    // the palette, and a failed font check has to undo the set and the palette together.
    const CSymbolSet beforeSet = GetCurPartSymbolSet();
    const CColorSet beforePalette = GetCurPartColorSet();
    GetCurPartSymbolSet() = set;
    GetCurPartColorSet().AssignSymbolsByUsage(design, m_part);
    m_host.UpdatePaletteList(true, m_part);
    // The codes are not reset, because the applied set brings its own and the palette's symbols
    // have just been assigned.
    if (!ApplySymbolFont(size, false)) {
        GetCurPartSymbolSet() = beforeSet;
        GetCurPartColorSet() = beforePalette;
        m_host.UpdatePaletteList(true, m_part);
        return false;
    }
    design.SetModified(true);
    return true;
}

void CPaletteSymbolsModel::SetMarkFlag(bool on) {
    CPattern& design = m_host.GetDesign();
    // This reads the flag's old value, so it must run before the assignment below; afterwards a
    // switch to off would no longer clear the marks.
    if (m_markFlag && design.HasColorGroups()) {
        design.ClearColorGroups();
        m_host.InvalidateView();
    }
    m_markFlag = on;
}

void CPaletteSymbolsModel::OnOK() {
    if (m_changed)
        m_host.UpdatePaletteList(true, 0);
}

void CPaletteSymbolsModel::OnCancel() {
    if (!m_changed)
        return;
    CPattern& design = m_host.GetDesign();
    design = m_saved;
    // Put back after the design is copied: one that had unsaved changes when the sheet opened
    // stays modified, and one without them is unmodified again.
    design.SetModified(m_modifiedAtOpen);
    m_host.RedrawDesign();
}

std::vector<UINT> CPaletteSymbolsModel::TakeCommandsAfterClose() {
    std::vector<UINT> commands;
    if (!g_pdfReturn)
        return commands;
    // The slanted command goes in front of the export so that it is handled first, and only when
    // the mode at the request was not 1.
    if (!g_slantedAtRequest)
        commands.push_back(ID_SYMBOLS_SLANTED);
    commands.push_back(ID_EXPORT_PDF);
    // The request is used up here, so a second call answers an empty list.
    g_pdfReturn = false;
    return commands;
}

std::vector<int> GetUsedSymbolRows(const CColorSet& palette) {
    std::vector<int> rows;
    for (int i = 0; i < palette.GetColorCount(); ++i)
        if (palette.GetColor(i)->m_count != 0)
            rows.push_back(i);
    // The stable sort keeps palette order among equal counts: counts 5, 0, 9, 5 give rows 2, 0, 3.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](int a, int b) { return palette.GetColor(a)->m_count > palette.GetColor(b)->m_count; });
    return rows;
}

// With multi on nothing is marked as used and every drawable code is offered. Otherwise only
// colours with beads block their code, so the symbol of an unused colour counts as free. The range
// test keeps a code outside 0..255 from indexing past the table.
std::vector<int> GetFreeSymbols(const CColorSet& palette, bool multi) {
    std::vector<bool> used(256, false);
    if (!multi)
        for (const CPaletteColor& c : palette.m_colors)
            if (c.m_count != 0 && c.m_symbolCode >= 0 && c.m_symbolCode < 256)
                used[c.m_symbolCode] = true;
    std::vector<int> codes;
    for (int code = 0; code < 256; ++code)
        if (!used[code] && IsDrawnSymbolCode(code))
            codes.push_back(code);
    return codes;
}

bool IsDrawnSymbolCode(int code) {
    // Control characters and the one code page position without a character have no glyph in any font: a bead
    // given one would show an empty box.
    return code >= 32 && code < 256 && code != 127 && code != 152;
}

void GetFreeSymbolsHeader(bool multi, CString& text, COLORREF& color) {
    text = LoadResString(multi ? IDS_AVAILABLE_SYMBOLS : IDS_FREE_SYMBOLS);
    // A COLORREF holds blue, green and red from the high byte down, so 0x006000 is a green of 96.
    color = multi ? RGB(0, 0, 0) : 0x006000;
}

// Answers a position in codes, not a code: with 32, 33, 40 and a remembered 40 it is 2. A code
// that is no longer free gives -1.
int ReselectFreeSymbol(const std::vector<int>& codes, int rememberedCode) {
    if (rememberedCode == 0)
        return -1;
    const auto found = std::find(codes.begin(), codes.end(), rememberedCode);
    return found == codes.end() ? -1 : static_cast<int>(found - codes.begin());
}

// Adding 256 flags a used code while keeping it recoverable: code 65 in use becomes item 321, and
// GetSymbolStatus takes 256 off again.
std::vector<int> GetAllSymbolItems(const CColorSet& palette) {
    std::vector<int> items;
    for (int code = 0; code < 256; ++code)
        items.push_back(palette.IsSymbolUsed(static_cast<BYTE>(code)) ? code + 256 : code);
    return items;
}

DWORD GetSymbolStatus(const CColorSet& palette, int item, CString& text, COLORREF& color) {
    const int code = item > 255 ? item - 256 : item;
    // Usage is asked of the palette afresh, so the text and colour follow its present counts even
    // if the item's flag is from an earlier fill.
    const DWORD usage = palette.GetSymbolUsage(static_cast<BYTE>(code));
    if (usage == 0) {
        text = LoadResString(IDS_SYMBOL_FREE);
        color = 0x008000;
    } else {
        text = FormatString(LoadResString(IDS_SYMBOL_BEAD_COUNT).c_str(), static_cast<unsigned>(usage));
        color = 0x0000CA;
    }
    return usage;
}

bool AssignSelectedSymbol(CPaletteSymbolsModel& sheet, bool selectedUsed, int selectedCode, const CString& mfgCode,
                          bool multi) {
    if (selectedUsed && !multi) {
        MessageBeep(MB_ICONEXCLAMATION);
        return false;
    }
    if (selectedCode < 0) {
        MessageBoxById(IDS_CHOOSE_SYMBOL_TO_CHANGE, MB_ICONERROR);
        return false;
    }
    // The narrowing to char is undone by the BYTE cast in SetSymbolForMfg: code 200 may pass as
    // -56 and arrives as 200.
    return sheet.SetSymbolForMfg(mfgCode, CString(1, static_cast<char>(selectedCode)));
}

bool ValidateNewSetName(const CSymbolSetList& list, const CString& name) {
    if (name.empty()) {
        MessageBoxText("Blank nickname", MB_ICONERROR);
        return false;
    }
    for (const CSymbolSet& set : list.m_sets)
        if (set.m_name == name) {
            MessageBoxById(IDS_SET_NAME_TAKEN, MB_ICONERROR);
            return false;
        }
    return true;
}

int InsertNewSet(CSymbolSetList& list, int selectedRow, const CSymbolSet& set) {
    // With four sets and row 1 selected the new set lands in row 2. The clamp matters for an empty
    // list, where row 1 would lie past the end and the set goes to row 0.
    int row = selectedRow >= 0 ? selectedRow + 1 : 1;
    row = std::min(row, static_cast<int>(list.m_sets.size()));
    list.m_sets.insert(list.m_sets.begin() + row, set);
    return row;
}

bool DeleteSet(CSymbolSetList& list, int row) {
    if (row < 1 || row >= static_cast<int>(list.m_sets.size()))
        return false;
    list.m_sets.erase(list.m_sets.begin() + row);
    return true;
}

bool MakeDefaultSet(CSymbolSetList& list, int row) {
    if (row < 1 || row >= static_cast<int>(list.m_sets.size()))
        return false;
    // A copy, not a reference, because the erase destroys the element. Sets A, B, C with row 2
    // become C, A, B; the former default moves down to row 1.
    const CSymbolSet set = list.m_sets[row];
    list.m_sets.erase(list.m_sets.begin() + row);
    list.m_sets.insert(list.m_sets.begin(), set);
    return true;
}

bool SwapSetSymbols(CSymbolSet& set, int target, int source) {
    const int count = static_cast<int>(set.m_codes.size());
    if (target == source || target < 0 || source < 0 || target >= count || source >= count)
        return false;
    std::swap(set.m_codes[target], set.m_codes[source]);
    return true;
}

// The count is tested before the selection, so with a single symbol left the answer is the list
// message whatever is selected, and this function never empties a set.
bool DeleteSetSymbol(CSymbolSet& set, int selected) {
    if (set.m_codes.size() < 2) {
        MessageBoxById(IDS_SYMBOL_LIST_EMPTY, MB_ICONERROR);
        return false;
    }
    if (selected < 0 || selected >= static_cast<int>(set.m_codes.size())) {
        MessageBoxById(IDS_CHOOSE_SYMBOL_TO_DELETE, MB_ICONERROR);
        return false;
    }
    set.m_codes.erase(set.m_codes.begin() + selected);
    return true;
}

// Existing codes keep their places, so an order arranged with SwapSetSymbols survives. All of
// 0..255 is covered, including codes IsDrawnSymbolCode rejects, and a second call adds nothing and
// answers 0.
int InsertAllSymbols(CSymbolSet& set) {
    int added = 0;
    for (int code = 0; code < 256; ++code)
        if (std::find(set.m_codes.begin(), set.m_codes.end(), code) == set.m_codes.end()) {
            set.m_codes.push_back(code);
            ++added;
        }
    return added;
}

bool IsSymbolColorEditable(int mode, bool rowSelected) {
    return mode == 2 && rowSelected;
}

COLORREF GetSymbolColorHintColor(bool editable) {
    return editable ? 0x004060 : 0x808080;
}

bool SetSymbolColorMode(CPattern& design, int mode) {
    if (design.m_symbolColorMode == mode)
        return false;
    design.m_symbolColorMode = mode;
    return true;
}

bool SetSymbolColorByMfg(CColorSet& palette, const CString& mfgCode, COLORREF color) {
    CPaletteColor* found = palette.FindColorByMfg(mfgCode);
    if (!found)
        return false;
    found->m_symbolColor = CRgbColor(color);
    return true;
}

// Overwrites the symbol colour of every palette entry, used or not. Copying back the other way
// does not recover the former colours, as both fields are then equal.
void CopySymbolColorsFromContour(CColorSet& palette) {
    for (CPaletteColor& c : palette.m_colors)
        c.m_symbolColor = c.m_contourColor;
}

void CopySymbolColorsToContour(CColorSet& palette) {
    for (CPaletteColor& c : palette.m_colors)
        c.m_contourColor = c.m_symbolColor;
}

// Both ends are accepted: 40 and 200 pass, 39 and 201 are reported.
bool ValidateSymbolSize(int size) {
    if (size >= kMinColorSymbolSize && size <= kMaxColorSymbolSize)
        return true;
    MessageBoxText(FormatString(LoadResString(IDS_SYMBOL_SIZE_RANGE).c_str(), static_cast<unsigned>(size),
                                static_cast<unsigned>(kMinColorSymbolSize), static_cast<unsigned>(kMaxColorSymbolSize)),
                   MB_ICONERROR);
    return false;
}

// Expects a size that has passed ValidateSymbolSize, since the BYTE cast keeps only the low eight
// bits: 300 would be stored as 44. The same holds for SetAllColorSymbolSizes.
bool SetColorSymbolSize(CColorSet& palette, const CString& mfgCode, int size) {
    CPaletteColor* found = palette.FindColorByMfg(mfgCode);
    if (!found)
        return false;
    found->m_symbolSize = static_cast<BYTE>(size);
    return true;
}

void SetAllColorSymbolSizes(CColorSet& palette, int size) {
    for (CPaletteColor& c : palette.m_colors)
        c.m_symbolSize = static_cast<BYTE>(size);
}
