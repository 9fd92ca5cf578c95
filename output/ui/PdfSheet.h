#pragma once
// CPdfSheet: the PDF export's settings sheet over the design's own PDF settings: the exported data, the page
// layout and the protection pages. Its OK stays refused while the settings cannot make a document; its
// "use these settings for new designs" button stores them as the user's default.

#include "output/PdfSheetRules.h"
#include "output/ui/PdfDataPage.h"
#include "output/ui/PdfLayoutPage.h"
#include "output/ui/PdfProtectPage.h"
#include "platform/ui/PropertySheet.h"
#include "resources/ids/Stitchora_RU.h"

#include <vector>

class CColorSet;
class CPaletteColor;
class CPattern;

class CPdfSheet : public CPropertySheet, private IPdfSheetPages {
public:
    static constexpr UINT IDS_CAPTION = ::IDS_PDF_SHEET_CAPTION;
    static constexpr UINT IDC_STORE_DEFAULT = 77;

    // `colors` is filled on OK with the data page's rows, in list order.
    CPdfSheet(CPattern& design, const CColorSet& palette, std::vector<CPaletteColor>& colors, UINT dataTemplate,
              wxWindow* parent, UINT firstPage = 0);

    CPdfDataPage& DataPage() { return m_dataPage; }

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;

private:
    // IPdfSheetPages
    void StoreListColumnWidths() override;
    bool StoreDataPage() override;
    bool CheckPictureSizes() override;
    void CopyListColors(std::vector<CPaletteColor>& colors) override;
    bool ValidateProtection() override;
    void StoreLayoutPage() override;
    void ShowPage(int page) override;
    void ShowError(UINT stringId) override;
    void ShowErrorText(const CString& text) override;
    void FocusControl(int id) override;

    CPattern& m_design;
    const CColorSet& m_palette;
    std::vector<CPaletteColor>& m_colors;
    CPdfDataPage m_dataPage;
    CPdfLayoutPage m_layoutPage;
    CPdfProtectPage m_protectPage;
};

// Runs the sheet for the design with the data page's template of the dialog size setting; IDOK or IDCANCEL.
int RunPdfSheet(CPattern& design, const CColorSet& palette, std::vector<CPaletteColor>& colors, wxWindow* parent);
