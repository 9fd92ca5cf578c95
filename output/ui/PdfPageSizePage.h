#pragma once
// CPDFPageSizePage: the preferences page of the PDF page size: width and height in inches, centimetres or
// millimetres, the A2..A5 shortcuts and a reset to A4. Apply stores them in the application settings in inches.

#include "controls/ui/NumEdits.h"
#include "output/PdfPageRules.h"
#include "platform/ui/PropertySheet.h"

#include <climits>

class CPDFPageSizePage : public CPropertyPage {
public:
    static constexpr UINT IDD = 296;
    static constexpr UINT IDC_LABEL = 1306;
    static constexpr UINT IDC_UNIT_LABEL = 1389;
    static constexpr UINT IDC_UNIT = IDC_PDF_PAGE_UNIT;
    static constexpr UINT IDC_WIDTH_LABEL = 1525;
    static constexpr UINT IDC_WIDTH = IDC_PDF_PAGE_WIDTH;
    static constexpr UINT IDC_HEIGHT_LABEL = 1526;
    static constexpr UINT IDC_HEIGHT = IDC_PDF_PAGE_HEIGHT;
    static constexpr UINT IDC_SHEET_GROUP = 1393;
    static constexpr UINT IDC_SHEET_LABEL = 1395;
    static constexpr UINT IDC_SHEET = 1394;
    static constexpr UINT IDC_DEFAULT = 1557;
    static constexpr UINT IDC_ZOOM_LABEL = 1558;
    static constexpr UINT IDC_ZOOM = IDC_PDF_PAGE_ZOOM;

    CPDFPageSizePage();

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    BOOL OnApply() override;

private:
    void Show(const CPdfPageSizeValues& values);
    CPdfPageSizeValues Read() const;

    // Decimal numbers of at most three decimals, of any size.
    CFloatEdit m_widthEdit{3, UINT_MAX}, m_heightEdit{3, UINT_MAX}, m_zoomEdit{3, UINT_MAX};
    bool m_ready = false;
    double m_zoom = 100.0;
};
