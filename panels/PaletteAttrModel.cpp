// The package volume and price dialog's rules.

#include "panels/PaletteAttrModel.h"

#include "design/Pattern.h"
#include "palette/ColorUsageStats.h"

#include "foundation/AppMessageBoxes.h"
#include "foundation/StringResources.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>

namespace {

// Lives for the run rather than in a model, so the choice outlasts a single opening of the dialog.
bool g_hideUnused = true;

// Labels of the three edits.

} // namespace

bool GetHideUnusedColors() {
    return g_hideUnused;
}

void SetHideUnusedColors(bool hide) {
    g_hideUnused = hide;
}

// The answer runs parallel to rows: element i tells whether rows[i] is checked. Matching goes by
// mfg code because positions shift when a refill hides or shows colours; a checked code without a
// row simply drops out.
std::vector<bool> RecheckRows(const std::vector<CString>& checkedCodes, const std::vector<CPaletteColor>& rows) {
    std::vector<bool> checked;
    for (const CPaletteColor& row : rows)
        checked.push_back(std::find(checkedCodes.begin(), checkedCodes.end(), row.m_mfgCode) != checkedCodes.end());
    return checked;
}

// The backup is copied here, before Change can touch the palette, so it holds the state OnCancel
// returns to. The palette itself is held by reference and must outlive the model.
CPaletteAttrModel::CPaletteAttrModel(IPanelsHost& host, CColorSet& palette)
    : m_typed(palette.GetAverageTubeInfo()), m_host(host), m_palette(palette), m_backup(palette) {}

int CPaletteAttrModel::Change(const std::vector<CString>& checkedCodes) {
    const struct {
        bool zero;
        UINT label;
        int edit;
    } checks[] = {
        {m_typed.m_beadsTube == 0, IDS_BEADS_TEXT, IDC_PACKAGE_BEADS},
        {m_typed.m_grams == 0.0, IDS_GRAMS_TEXT, IDC_PACKAGE_GRAMS},
        {m_typed.m_price == 0.0, IDS_PRICE_TEXT, IDC_PACKAGE_PRICE},
    };
    // The table's order decides which field is named when several are zero: with beads and price
    // both 0, only the beads edit is reported and answered.
    for (const auto& check : checks)
        if (check.zero) {
            MessageBoxText(LoadResString(IDS_BAD_VALUE) + "\n" + LoadResString(check.label), MB_ICONSTOP);
            return check.edit;
        }
    if (checkedCodes.empty()) {
        MessageBoxById(IDS_CHECK_ONE_COLOR, MB_ICONSTOP);
        return -1;
    }
    // Codes the palette lacks are skipped. m_changed turns true only once a colour has taken the
    // values, so OK after a run without a match still ends as a cancel.
    bool found = false;
    for (const CString& code : checkedCodes)
        if (CPaletteColor* color = m_palette.FindColorByMfg(code)) {
            color->SetTubeInfo(m_typed);
            found = true;
        }
    if (found)
        m_changed = true;
    return 0;
}

// Counting goes into a copy, so the live palette keeps its own counts.
CColorSet CPaletteAttrModel::GetCountedPalette() const {
    // The palette's own counts are those of the side in view, which every repaint of the status bar sets.
    CColorSet counted = m_palette;
    CColorUsageStats stats(m_host.GetDesign());
    counted.CountDesignUsage(stats);
    return counted;
}

CString CPaletteAttrModel::GetTotalCostText() const {
    CString text;
    GetCountedPalette().GetTotalCostText(text);
    return text;
}

// Without a change the answer is IDCANCEL, and neither the list refresh nor the design's modified
// flag is touched.
int CPaletteAttrModel::OnOK() {
    if (!m_changed)
        return IDCANCEL;
    m_host.UpdatePaletteList(true, m_host.GetCurPartIndex());
    m_host.GetDesign().SetModified(true);
    return IDOK;
}

void CPaletteAttrModel::OnCancel() {
    if (m_changed)
        m_palette = m_backup;
}
