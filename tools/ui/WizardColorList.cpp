/*
 * Shows a whole palette in the suite's colour list and translates between list items, palette
 * entries and colours for the wizard pages. ShowPalette must fill the list before a colour can be
 * selected in it. The bead finder is held by a weak reference, as it can go before the list does.
 */
#include "tools/ui/WizardColorList.h"

#include "controls/ui/StyleButtonWindows.h"
#include "palette/ColorSet.h"

CWizardColorList::CWizardColorList(wxWindow* parent, UINT controlId, const wxSize& size, const CString& valueName,
                                   bool keepSelection)
    : CColorListCtrl(parent, controlId, wxDefaultPosition, size, valueName, keepSelection, 1) {}

CWizardColorList::~CWizardColorList() {
    // Deleted at once: a finder waiting for idle time would ask a list that is gone.
    if (CFindBeadDlg* finder = m_finder.get())
        delete finder;
}

void CWizardColorList::ShowPalette(const CColorSet& palette) {
    SetListMode(LIST_MODE_STORED_ORDER);
    FillList(palette, nullptr);
}

void CWizardColorList::Select(int item) {
    SelectItem(item);
    EnsureVisible(item, false);
}

// The nearest row is an index into the model's rows, not a list item, so the item is looked up by
// colour value. When several items share that colour the first one wins.
bool CWizardColorList::SelectNearestColor(COLORREF color) {
    const CColorListModel& model = GetModel();
    const int row = model.FindNearestRow(color);
    if (row < 0)
        return false;
    const COLORREF nearest = model.Rows()[static_cast<size_t>(row)].GetColorRef();
    for (int item = 0; item < model.GetItemCount(); ++item) {
        const CPaletteColor* entry = model.GetItemEntry(item);
        if (entry != nullptr && entry->GetColorRef() == nearest) {
            Select(item);
            return true;
        }
    }
    return false;
}

// On false the outputs may already be partly written, so callers must go by the result.
bool CWizardColorList::GetSelectedColor(COLORREF& color, int& index) const {
    const CPaletteColor* entry = GetModel().GetItemEntry(GetSelectedRow());
    if (entry == nullptr)
        return false;
    color = entry->GetColorRef();
    index = GetSelectedEntryIndex();
    return index >= 0;
}

wxWindow* CWizardColorList::MakeCornerButton() {
    if (GetCornerButton() != nullptr)
        return GetCornerButton();
    CStyleButton* button = CreateCornerButtonAt(CRect());
    // The minimum is pinned to the button's own size, so a sizer can't squeeze it.
    button->SetMinSize(button->GetSize());
    return button;
}

void CWizardColorList::ShowFindDialog() {
    m_finder = ShowFindBeadDialog(this);
}

void CWizardColorList::CloseFindDialog() {
    if (CFindBeadDlg* finder = m_finder.get())
        finder->DestroyWindow();
    m_finder = nullptr;
}
