#pragma once
// A report list of palette colours with a swatch, mfg code, name and bead count per row, one or several rows
// selected. The dialogs that pick source and target colours (replacement, shapes by colour code) use it; each
// item's data is the colour's palette index.

#include "palette/PaletteColor.h"

#include <vector>

#include <wx/listctrl.h>

class CPickColorList : public wxListCtrl {
public:
    CPickColorList(wxWindow* parent, const wxSize& size, bool multiSelect);

    // Shows the palette rows of `order` (palette indices) in that order; rows outside the palette are skipped.
    void ShowRows(const std::vector<CPaletteColor>& palette, const std::vector<int>& order);
    int GetIndexOfItem(int item) const;
    // The palette indices of the selected rows, top to bottom; the first selected one (-1 for none).
    std::vector<int> GetSelectedIndices() const;
    int GetFirstSelectedIndex() const;
    // Selects the row of a palette index, keeping or dropping the other selected rows; false without one.
    bool SelectIndex(int index, bool keepOthers);
    void SelectIndices(const std::vector<int>& indices);
    void DeselectAll();
    // The items reordered (palette indices), the selection kept.
    void Reorder(const std::vector<int>& order);
    const CPaletteColor* GetColorOfItem(int item) const;

private:
    std::vector<CPaletteColor> m_palette;
    wxImageList m_swatches;
};
