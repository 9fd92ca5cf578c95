#pragma once
// The package volume and price dialog's rules: the typed values checked, given to the checked colours,
// the rows re-checked after a refill, OK and Cancel.

#include "palette/ColorSet.h"
#include "panels/PanelsHost.h"

#include <vector>

// The edits of the three values.
constexpr int IDC_PACKAGE_GRAMS = 1766;
constexpr int IDC_PACKAGE_BEADS = 1767;
constexpr int IDC_PACKAGE_PRICE = 1768;

// "Спрятать неиспользованные цвета": on when the program starts, kept for the run.
bool GetHideUnusedColors();
void SetHideUnusedColors(bool hide);

// Which rows are checked again after a refill: those whose mfg code was checked before.
std::vector<bool> RecheckRows(const std::vector<CString>& checkedCodes, const std::vector<CPaletteColor>& rows);

class CPaletteAttrModel {
public:
    // The palette of the view's current part; the typed values start at its averages.
    CPaletteAttrModel(IPanelsHost& host, CColorSet& palette);

    CTubeInfo m_typed;

    // "Изменить" for the checked rows' mfg codes: a value of 0 is refused with its field's name and answers
    // that edit's id; no checked row is refused and answers -1; otherwise 0.
    int Change(const std::vector<CString>& checkedCodes);
    bool IsChanged() const { return m_changed; }
    // The palette with every colour counted over the beads the design weaves (a star's both sides), as the list
    // of used colours counts them: the rows and the total then agree whether unused colours are hidden or not.
    CColorSet GetCountedPalette() const;
    CString GetTotalCostText() const;

    int OnOK();
    void OnCancel();

private:
    IPanelsHost& m_host;
    CColorSet& m_palette;
    CColorSet m_backup;
    bool m_changed = false;
};
