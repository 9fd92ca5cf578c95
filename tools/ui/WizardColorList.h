#pragma once
// The wizard pages' colour list: the suite's colour list showing a whole palette, with its bead finder,
// column chooser and corner button, and the nearest-colour selection the parameters pages start from.

#include "panels/ui/ColorListCtrl.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/FindBeadDlg.h"

#include <wx/weakref.h>

#include <vector>

class CColorSet;

class CWizardColorList : public CColorListCtrl {
public:
    // The view settings are kept under `valueName`.
    CWizardColorList(wxWindow* parent, UINT controlId, const wxSize& size, const CString& valueName,
                     bool keepSelection);
    // The finder asks its list for the list's window when it goes, so it goes first.
    ~CWizardColorList() override;

    // Every colour of the palette, in its stored order.
    void ShowPalette(const CColorSet& palette);
    // Selects the first item of the colour nearest to `color` among all rows; false for an empty list.
    bool SelectNearestColor(COLORREF color);
    // The selected item's colour and palette entry; false when nothing is selected.
    bool GetSelectedColor(COLORREF& color, int& index) const;
    // The corner button, made once, sized for a sizer.
    wxWindow* MakeCornerButton();

    void ShowFindDialog();
    void CloseFindDialog();

private:
    void Select(int item);
    wxWeakRef<CFindBeadDlg> m_finder;
};
