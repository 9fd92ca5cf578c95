/*
 * Holds the rules of the palette pane apart from its window: where the controls stand, what its
 * lists contain and how choices change the design. The layout functions compute rectangles from
 * sizes and state flags alone. The core methods update the pane's own state first and then call
 * hooks such as OnDrawToolChanged or UpdatePaletteList, so a hook sees the new values. Edit mode
 * and the previous display mode are kept outside the object and are therefore shared by all panes.
 */
#include "view/CtrlPaneRules.h"

#include "design/Pattern.h"
#include "foundation/AppData.h"
#include "foundation/StringResources.h"
#include "foundation/Units.h"
#include "palette/PaletteColor.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kIndividualBeadEffect = 38;

// The edit mode while no settings record is installed (tests of the pane alone).
int g_designEditMode = 1;
// The display mode before the last change of combo 898, for a cancelled hand-pick.
int g_previousViewMode = 0;

} // namespace

// A tool's number is its position here. The layout takes its x from toolX at the same position,
// and SelectDrawTool accepts 0 to 4, so both must change along with the number of rows.
const std::vector<CDrawToolEntry>& GetDrawToolTable() {
    static const std::vector<CDrawToolEntry> table = {
        {IDC_PANE_TOOL_PENCIL, 579, 421}, {IDC_PANE_TOOL_LINE, 581, 422},   {IDC_PANE_TOOL_RECTANGLE, 584, 425},
        {IDC_PANE_TOOL_CIRCLE, 588, 427}, {IDC_PANE_TOOL_REGION, 589, 428},
    };
    return table;
}

int FindDrawToolByButton(UINT button) {
    const auto& table = GetDrawToolTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].button == button)
            return static_cast<int>(i);
    return -1;
}

// The combo is 80 wide at any pane width; only its offset from the right changes. At width 200, r
// becomes 200 - 101 - 82 = 17 and the combo spans 19 to 99.
CRect CalcPartComboRect(int width) {
    int r = width;
    if (width > 120)
        r -= 101;
    else if (width > 70)
        r -= 40;
    r -= 82;
    return CRect(r + 2, 0, r + 82, 500);
}

CPaneLayout CalcCtrlPaneLayout(int w, int h, const CPaneLayoutState& state) {
    CPaneLayout layout;
    layout.rects[IDC_PANE_PART_COMBO] = CalcPartComboRect(w);
    // The part combo gets a rectangle and is listed as hidden as well, so being in rects does not
    // exclude being in hidden.
    layout.hidden.insert(IDC_PANE_PART_COMBO);
    for (const UINT id : {IDC_PANE_ORIGINAL_GROUP, IDC_PANE_SHOW_ORIGINAL, IDC_PANE_OPACITY})
        layout.hidden.insert(id);
    const CRect original(1, 25, w, 78);
    if (state.originalShown && original.Width() > 40 && original.Height() > 1) {
        layout.rects[IDC_PANE_ORIGINAL_GROUP] = original;
        layout.rects[IDC_PANE_OPACITY] = CRect(75, 45, w - 2, 74);
        layout.rects[IDC_PANE_SHOW_ORIGINAL] = CRect(5, 45, 73, 74);
    }
    const CRect p(1, state.originalShown ? 58 : 0, w, h - 1);
    layout.paletteGroup = p;
    // With no room for the palette group the result ends here: complete stays false, and rects
    // holds no more than the part combo and the original's controls.
    if (p.Width() <= 0 || p.Height() <= 0)
        return layout;
    const int k = state.panelShown ? state.panelHeight : 0;
    layout.rects[IDC_PANE_PALETTE_GROUP] = p;

    const int field = std::max(state.fieldHeight, 20);
    const int q = p.top + (state.descriptionHidden ? 41 : 77);
    // The list's top clears the right-click row and its bottom leaves room for the drop-down row
    // and the panel. In a pane 600 high with the description shown, no original, no panel and a
    // field of 20, the list runs from 101 to 577; a field of 30 moves the top to 110.
    CRect list(p.left + 2, std::max(p.top + 101, q + field + 3), p.right - 2, p.bottom - (k + field + 2));
    // Without the description its rows are given to the list: the same pane now has the list from
    // 44 to 557.
    if (state.descriptionHidden) {
        list.top = p.top + (state.originalShown ? 63 : 44);
        list.bottom -= state.panelShown ? 40 : 20;
    }
    layout.rects[IDC_PANE_PALETTE_LIST] = list;

    // This row hangs on list.bottom, and the panel below hangs on this row, so a change to the
    // list's bottom moves everything under it.
    const int y = list.bottom + 1 + (state.descriptionHidden ? 12 : 0);
    // Buttons beside a drop-down stand centred on its row.
    const int by = y + (field - 20) / 2;
    // The drop-downs take the room up to the buttons beside them, so that their texts show whole.
    const int columns = w - 2 - std::max(58, state.columnsWidth);
    // Computed from the right: at w = 300 with the smallest button widths, columns starts at 240
    // and search at 182, and the view mode combo ends at 178. In a narrow pane the combo's minimum
    // width of 165 takes precedence over that gap.
    const int search = columns - 2 - std::max(56, state.searchWidth);
    layout.rects[IDC_PANE_VIEW_MODE] =
        CRect(list.left, y, std::max(list.left + std::max(165, state.viewModeWidth), search - 4), y + field);
    layout.rects[IDC_PANE_COLUMNS] = CRect(columns, by, w - 2, by + 20);
    layout.rects[IDC_PANE_SEARCH] = CRect(search, by, columns - 2, by + 20);
    const int b = y + field;

    const int toolX[] = {5, 30, 55, 75, 100};
    const auto& tools = GetDrawToolTable();
    for (size_t i = 0; i < tools.size(); ++i)
        layout.rects[tools[i].button] = CRect(toolX[i], p.top + 18, toolX[i] + 20, p.top + 38);

    if (state.descriptionHidden) {
        for (const UINT id :
             {IDC_PANE_DESCRIPTION, IDC_PANE_CLEAR_MARKS, IDC_PANE_RCLICK_MODE, IDC_PANE_LINK_SELECTION})
            layout.hidden.insert(id);
    } else {
        // The same centring as above for the right-click row: a field of 26 puts the 20-pixel
        // buttons 3 below its top.
        const int qy = q + 1 + (field - 20) / 2;
        layout.rects[IDC_PANE_DESCRIPTION] = CRect(3, p.top + 39, w - 2, q);
        const int clear = w - 81 - std::max(51, state.clearWidth);
        layout.rects[IDC_PANE_RCLICK_MODE] = CRect(3, q + 1, std::max(157, clear - 4), q + 1 + field);
        layout.rects[IDC_PANE_LINK_SELECTION] = CRect(w - 76, qy + 1, w - 2, qy + 21);
        layout.rects[IDC_PANE_CLEAR_MARKS] = CRect(clear, qy, w - 81, qy + 20);
    }

    // The splitter takes 7 pixels, the caption bar at least 24, and the shape list starts 4 below
    // it. As panelHeight was taken off the list's bottom, a larger panel raises b and the shape
    // list gains the height.
    if (state.panelShown) {
        layout.rects[IDC_PANE_SPLITTER] = CRect(0, b, w, b + 7);
        const int bar = std::max(24, state.captionFieldHeight + 2);
        layout.rects[IDC_PANE_CAPTION_BAR] = CRect(list.left, b + 7, list.right, b + 7 + bar);
        layout.rects[IDC_PANE_SHAPE_LIST] = CRect(list.left, b + 11 + bar, list.right, h - 2);
    } else {
        for (const UINT id : {IDC_PANE_SPLITTER, IDC_PANE_CAPTION_BAR, IDC_PANE_SHAPE_LIST})
            layout.hidden.insert(id);
    }
    layout.expanded = !state.originalShown && !state.panelShown;
    // Set only when all parts of the layout were computed, in contrast to the early return.
    layout.complete = true;
    return layout;
}

// Three buttons 16 wide, 2 apart, counted from the right: at g = 200 they start at 182, 164 and
// 146.
void CalcPaletteCornerButtons(int g, CRect& expand, CRect& corner, CRect& eyedropper) {
    expand = CRect(g - 18, 1, g - 2, 16);
    corner = expand;
    corner.OffsetRect(-18, 0);
    eyedropper = corner;
    eyedropper.OffsetRect(-18, 0);
}

bool CalcCaptionBarLayout(int w, int h, CCaptionBarLayout& layout) {
    if (w <= 0 || h <= 0)
        return false;
    const int y = (h - 15) / 2;
    const int x = w - 17;
    layout.close = CRect(x, y, x + 16, y + 15);
    layout.setup = CRect(x - 17, y, x - 1, y + 15);
    // The combo ends at 240 at most. At w = 250 that would run into the setup button, which starts
    // at 216, so the combo ends at 213 instead, 3 short of the button.
    int r = std::min(240, x - 1);
    if (r + 3 >= layout.setup.left)
        r = x - 20;
    layout.combo = CRect(18, 1, r, 200);
    return true;
}

void InitLogFont(LOGFONT& font, int height, int weight, bool italic, const char* faceName) {
    // Zeroing first gives defined values to the fields not set below, such as width and
    // escapement.
    std::memset(&font, 0, sizeof font);
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic ? 1 : 0;
    // A face name too long for the field is cut and still ends in a zero.
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", faceName);
    font.lfCharSet = 1;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfQuality = 2;
    font.lfPitchAndFamily = 0;
}

CString FormatPartSizeText(double beadWidth, double beadHeight) {
    double w = beadWidth, h = beadHeight;
    InchesToUnits(w, 2);
    InchesToUnits(h, 2);
    char text[96];
    // The sizes are compared exactly, before rounding. Two different sizes give a pair without a
    // unit; equal ones give a single number with it, so 0.1 inch both ways reads "2.540 " and the
    // unit text.
    if (w != h) {
        std::snprintf(text, sizeof text, "%.3f x %.3f ", w, h);
        return text;
    }
    std::snprintf(text, sizeof text, "%.3f ", w);
    return CString(text) + LoadResString(IDS_MILLIMETRE);
}

// The number beside each text is the part index, and -1 marks the entry for adding. Parts come
// first and in order, so a part's position equals its index, which SetCurPartIndex relies on.
void GetPartSizeEntries(const CPattern& design, bool addEntry, std::vector<std::pair<CString, int>>& entries) {
    entries.clear();
    for (int i = 0; i < design.GetPartCount(); ++i)
        entries.emplace_back(FormatPartSizeText(design.GetPart(i).m_beadWidth, design.GetPart(i).m_beadHeight), i);
    if (addEntry)
        entries.emplace_back(LoadResString(IDS_PANE_ADD) + "...", -1);
}

void GetBeadShapeItems(const CPattern& design, int listStyle, bool iconsWithoutText,
                       std::vector<std::pair<CString, int>>& items) {
    items.clear();
    const auto& enabled = design.m_enabledEffects;
    // Shapes come in ascending order, once each, whatever the order or repeats in the enabled
    // list. The number stays with an item whose text is left blank.
    for (int shape = 0; shape <= 21; ++shape)
        if (std::find(enabled.begin(), enabled.end(), shape) != enabled.end())
            items.emplace_back(listStyle != 0 && iconsWithoutText ? CString() : GetBeadShapeName(shape), shape);
}

// The mode is the settings record's paint mode: what the caption's combo chooses is what painting applies, and
// it is kept with the settings.
int GetDesignEditMode() {
    // Reads and writes test for the settings record in the same way, so a mode set without a
    // record is not carried over when one is installed later.
    const CAppData* settings = GetAppData();
    return settings != nullptr ? settings->nPaintMode : g_designEditMode;
}

void SetDesignEditMode(int mode) {
    if (CAppData* settings = GetAppData())
        settings->nPaintMode = mode;
    else
        g_designEditMode = mode;
}

void CCtrlPaneCore::FillPartCombo(bool addEntry, int selection) {
    m_partEntries.clear();
    if (m_design != nullptr)
        GetPartSizeEntries(*m_design, addEntry, m_partEntries);
    const int count = static_cast<int>(m_partEntries.size());
    // A selection out of range moves to the nearest entry, which can be the one for adding; an
    // empty list gives -1.
    m_partSelection = count == 0 ? -1 : std::clamp(selection, 0, count - 1);
}

int CCtrlPaneCore::GetCurPartIndex() const {
    // With nothing selected the answer is 0 even if the design has no parts, so callers compare it
    // with the part count before using it.
    if (m_partSelection < 0 || m_partSelection >= static_cast<int>(m_partEntries.size()))
        return 0;
    return m_partEntries[static_cast<size_t>(m_partSelection)].second;
}

bool CCtrlPaneCore::SetCurPartIndex(int index) {
    int parts = 0;
    // Counts the entries that stand for parts, leaving out the one for adding.
    for (const auto& entry : m_partEntries)
        parts += entry.second >= 0;
    // Selecting in an empty combo does nothing.
    if (parts == 0)
        return false;
    if (index < 0) {
        m_partSelection = 0;
        return false;
    }
    // An index out of range still changes the selection, but the result is false: index 7 with 3
    // parts selects 2.
    if (index >= parts) {
        m_partSelection = parts - 1;
        return false;
    }
    m_partSelection = index;
    return true;
}

bool CCtrlPaneCore::SelectDrawTool(int tool) {
    // Choosing the current tool again returns false and does not call the hook.
    if (tool == m_drawTool || tool < 0 || tool > 4)
        return false;
    const int previous = m_drawTool;
    m_drawTool = tool;
    OnDrawToolChanged(previous);
    return true;
}

bool CCtrlPaneCore::ShowToolDescription(UINT button) {
    const int tool = FindDrawToolByButton(button);
    if (tool < 0)
        return false;
    const UINT text = GetDrawToolTable()[static_cast<size_t>(tool)].text;
    // The text already shown is not announced again, so repeated calls for one button cause a
    // single change.
    if (text == m_shownToolText)
        return false;
    m_shownToolText = text;
    m_descriptionDefault = false;
    OnDescriptionChanged();
    return true;
}

bool CCtrlPaneCore::RestoreDefaultDescription() {
    if (m_descriptionDefault)
        return false;
    m_descriptionDefault = true;
    // Without this reset, ShowToolDescription would take the last tool's text as still shown and
    // refuse to bring it back.
    m_shownToolText = 0;
    OnDescriptionChanged();
    return true;
}

int CCtrlPaneCore::GetDesignBeadEffect() const {
    return m_design != nullptr ? m_design->m_beadEffect : 0;
}

void CCtrlPaneCore::SetEditMode(int mode) {
    SetDesignEditMode(mode);
    // Mode 3 is a command rather than a lasting mode: it falls back to 1, resets the caption and
    // posts the palette replacement.
    if (mode == 3) {
        SetDesignEditMode(1);
        OnCaptionModeReset();
        PostFrameCommand(ID_REPLACE_PALETTE);
    }
    OnEditModeApplied(GetDesignEditMode());
    // Reads the stored mode instead of the argument, which differ after mode 3. The question about
    // individual shapes comes up for modes 0 and 2 only, and not if the design already uses effect
    // 38.
    const int stored = GetDesignEditMode();
    if ((stored == 0 || stored == 2) && GetDesignBeadEffect() != kIndividualBeadEffect &&
        AskYesNo(IDS_EDIT_SHAPE_QUESTION) == IDYES)
        PostFrameCommand(ID_SHAPE_INDIVIDUAL);
}

void CCtrlPaneCore::OnSelChangeViewMode(int selection) {
    if (m_design == nullptr)
        return;
    // Must be saved before the mode is overwritten, since a cancelled hand-pick goes back by it.
    g_previousViewMode = m_design->m_viewMode;
    m_design->m_viewMode = selection;
    m_viewModeSelection = selection;
    if (!HasDesign()) {
        if (selection == 3)
            m_design->m_viewMode = m_viewModeSelection = 0;
        UpdatePaletteList(true, true, 0);
        return;
    }
    const CDesignPart* part =
        GetCurPartIndex() < m_design->GetPartCount() ? &m_design->GetPart(GetCurPartIndex()) : nullptr;
    // Mode 2 shows a hand-picked list, so choosing it while the part has none opens the pick, just
    // as mode 3 does.
    if (selection == 3 || (selection == 2 && part != nullptr && part->m_palette.m_listOrderA.empty())) {
        OnHandPickColor();
        return;
    }
    UpdatePaletteList(true, true, 0);
}

int CCtrlPaneCore::OnHandPickColor() {
    if (m_design == nullptr)
        return 0;
    std::vector<int> chosen;
    if (RunHandPick(chosen)) {
        // A finished pick lands in mode 2, so mode 3 does not stay behind as the display mode.
        m_design->m_viewMode = m_viewModeSelection = 2;
        if (GetCurPartIndex() < m_design->GetPartCount())
            m_design->GetPart(GetCurPartIndex()).m_palette.m_listOrderA.assign(chosen.begin(), chosen.end());
        UpdatePaletteList(true, true, 0);
        return 1;
    }
    // Cancelling restores 0 if the mode before was 0 and otherwise gives 1, even if it was 2 or 3.
    m_design->m_viewMode = m_viewModeSelection = g_previousViewMode == 0 ? 0 : 1;
    UpdatePaletteList(true, true, 0);
    return 0;
}

void CCtrlPaneCore::SyncViewMode() {
    if (m_design == nullptr)
        return;
    // Mode 1 is not kept for a design without parts.
    if (!m_design->HasParts() && m_design->m_viewMode == 1)
        m_design->m_viewMode = 0;
    const int mode = m_design->m_viewMode;
    // A mode outside 0 to 3 shows as the first entry, while the design keeps its own value.
    m_viewModeSelection = mode >= 0 && mode <= 3 ? mode : 0;
}
