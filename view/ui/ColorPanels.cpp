/*
 * Finds a colour list for the pane or a dialog, and holds the plain list that stands in when
 * nothing else supplies one. Both creators ask the registered panels, then the panels service,
 * then build a CPlainColorList. That list keeps m_rows, pairs of palette index and colour copy, in
 * step with the rows of its list box: Fill and Clear change both together, and the selection calls
 * go through m_rows to turn a row into a palette index.
 */
#include "view/ui/ColorPanels.h"

#include "design/Pattern.h"
#include "palette/PaletteColor.h"
#include "platform/ui/WxString.h"
#include "view/ui/CtrlPane.h"
#include "view/PanelsServices.h"
#include "view/ui/PlainColorList.h"

#include <wx/choice.h>

#include <algorithm>

namespace {
platform::Hook<IColorPanels*> g_panels;

int GetPaneCurrentPart() {
    CCtrlPane* pane = GetControlPaneWindow();
    return pane != nullptr ? pane->GetCurPartIndex() : 0;
}
} // namespace

IColorPanels* GetColorPanels() {
    return g_panels.Get();
}

platform::ScopedHook<IColorPanels*> RegisterColorPanels(IColorPanels* panels) {
    return platform::ScopedHook<IColorPanels*>(g_panels, panels);
}

std::unique_ptr<IPaneColorList> CreatePaneColorList(wxWindow* parent) {
    // A null from one source is no error: the search goes on to the next, so the caller gets a
    // list in the end.
    if (IColorPanels* panels = GetColorPanels())
        if (auto list = panels->CreatePaneColorList(parent))
            return list;
    if (IPanelsServices* services = GetPanelsServices())
        if (IColorPanels* lists = services->GetPaneListPanels())
            if (auto list = lists->CreatePaneColorList(parent))
                return list;
    return std::make_unique<CPlainColorList>(parent);
}

std::unique_ptr<IPaneColorList> CreateDialogColorList(wxWindow* parent, const CString& valueName) {
    if (IColorPanels* panels = GetColorPanels())
        if (auto list = panels->CreateColorList(parent, valueName))
            return list;
    if (IPanelsServices* services = GetPanelsServices())
        if (IColorPanels* lists = services->GetPaneListPanels())
            if (auto list = lists->CreateColorList(parent, valueName))
                return list;
    return std::make_unique<CPlainColorList>(parent, true);
}

CPlainColorList::CPlainColorList(wxWindow* parent, bool multiple)
    : m_list(new wxListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                           multiple ? wxLB_EXTENDED : wxLB_SINGLE)),
      m_multiple(multiple) {}

void CPlainColorList::GetSelectedEntryIndices(std::vector<int>& indices) const {
    indices.clear();
    for (int row = 0; row < GetRowCount(); ++row)
        if (m_list->IsSelected(row))
            indices.push_back(m_rows[static_cast<size_t>(row)].first);
}

void CPlainColorList::GetDisplayedEntries(std::vector<CPaletteColor>& entries) const {
    entries.clear();
    for (const auto& row : m_rows)
        entries.push_back(row.second);
}

void CPlainColorList::DeselectAll() {
    m_list->DeselectAll();
}

void FillDesignPartCombo(const CPattern& design, wxChoice* combo, int selection) {
    combo->Clear();
    for (int i = 0; i < design.GetPartCount(); ++i)
        combo->Append(platform::ToWx(design.GetPart(i).GetCaption(!design.IsStar())),
                      reinterpret_cast<void*>(static_cast<intptr_t>(i)));
    // -1 takes the pane's part, or 0 without a pane. An index past the combo's entries leaves
    // nothing selected.
    if (selection < 0)
        selection = GetPaneCurrentPart();
    if (selection >= 0 && selection < static_cast<int>(combo->GetCount()))
        combo->SetSelection(selection);
}

void CPlainColorList::Clear() {
    m_rows.clear();
    m_list->Clear();
}

void CPlainColorList::Fill(const CPattern& design, int part, int mode, bool /*countsCurrent*/) {
    // Cleared before the range check, so a bad part leaves an empty list and not the old rows.
    Clear();
    if (part < 0 || part >= design.GetPartCount())
        return;
    const CColorSet& palette = design.GetPart(part).m_palette;
    // Skips indices outside the palette and missing colours, so row and palette index can differ:
    // a stored order 3, 9, 0 with five colours gives rows 0 and 1 for colours 3 and 0.
    const auto add = [&](int index) {
        if (const CPaletteColor* color =
                index >= 0 && index < palette.GetColorCount() ? palette.GetColor(index) : nullptr)
            m_rows.emplace_back(index, *color);
    };
    if (mode == 2) {
        for (const int32_t index : palette.m_listOrderA)
            add(index);
    } else {
        // Mode 0 starts with the flags set, so the beads need no scan. Otherwise a colour is
        // listed once a shown sub-cell uses it, in palette order however often it occurs.
        std::vector<bool> used(static_cast<size_t>(palette.GetColorCount()), mode == 0);
        if (mode != 0)
            for (const CBeadCell& bead : design.GetPart(part).m_beads)
                for (const CBeadSubCell& sub : bead.m_subCells)
                    if (sub.m_shown != 0 && sub.m_colorIndex >= 0 && sub.m_colorIndex < palette.GetColorCount())
                        used[static_cast<size_t>(sub.m_colorIndex)] = true;
        for (int i = 0; i < palette.GetColorCount(); ++i)
            if (used[static_cast<size_t>(i)])
                add(i);
    }
    wxArrayString items;
    for (const auto& [index, color] : m_rows) {
        CString text = color.m_mfgCode;
        if (!color.m_nick.empty())
            text += " " + color.m_nick;
        items.Add(platform::ToWx(text));
    }
    if (!items.IsEmpty())
        m_list->Append(items);
}

bool CPlainColorList::GetSelectedEntry(CPaletteColor& entry, int& index) const {
    const int row = GetSelectedRow();
    if (row < 0)
        return false;
    index = m_rows[static_cast<size_t>(row)].first;
    entry = m_rows[static_cast<size_t>(row)].second;
    return true;
}

int CPlainColorList::GetSelectedRow() const {
    if (m_multiple) {
        wxArrayInt rows;
        // GetSelection is meant for single-selection boxes, so here the first of the selected rows
        // counts.
        return m_list->GetSelections(rows) > 0 ? rows[0] : -1;
    }
    const int row = m_list->GetSelection();
    return row == wxNOT_FOUND || row >= GetRowCount() ? -1 : row;
}

// A row out of range clears the selection in both kinds of list. The extended kind is cleared
// first because SetSelection would add to what is already selected.
void CPlainColorList::SelectRow(int row) {
    if (m_multiple)
        m_list->DeselectAll();
    if (row >= 0 && row < GetRowCount())
        m_list->SetSelection(row);
    else if (!m_multiple && m_list->GetSelection() != wxNOT_FOUND)
        m_list->SetSelection(wxNOT_FOUND);
}

bool CPlainColorList::SelectByMfgCode(const CString& code) {
    const auto found =
        std::find_if(m_rows.begin(), m_rows.end(), [&code](const auto& row) { return row.second.m_mfgCode == code; });
    if (found == m_rows.end())
        return false;
    // m_rows and the box share their order, so the offset in m_rows is the row; of two equal codes
    // the first wins.
    SelectShowFocus(static_cast<int>(found - m_rows.begin()));
    return true;
}

void CPlainColorList::SelectShowFocus(int row) {
    SelectRow(row);
    if (row >= 0 && row < GetRowCount())
        m_list->EnsureVisible(row);
}

bool CPlainColorList::GetRowText(int row, int columnPosition, CString& text) const {
    if (columnPosition != 0 || row < 0 || row >= GetRowCount())
        return false;
    text = m_rows[static_cast<size_t>(row)].second.m_mfgCode;
    return true;
}

CRect CPlainColorList::GetRowScreenRect(int row) {
    // A list box tells no row rectangles: rows of the font's height from the top, scrolled rows not counted.
    const int height = m_list->GetCharHeight() + 4;
    // With a character height of 16 and row 5 at the top, row 8 gets 3 * 20 = 60 pixels; rows
    // above the top get 0.
    const int top = std::max(0, row - m_list->GetTopItem()) * height;
    const wxPoint origin = m_list->ClientToScreen(wxPoint(0, top));
    return CRect(origin.x, origin.y, origin.x + m_list->GetClientSize().x, origin.y + height);
}
