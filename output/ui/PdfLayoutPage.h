#pragma once
// CPdfLayoutPage: the PDF export sheet's page of the document's look: the font (face, size, colour) of each text
// element, each section's page orientation, the margins, header and footer, bookmarks, the removed-bead text and
// the rule that shortens colour codes. Font and orientation choices are written at once; the rest when the
// sheet stores the page.

#include "controls/ui/NumEdits.h"
#include "platform/dc/Icon.h"
#include "platform/ui/PropertySheet.h"

class CPdfData;
class CListCtrlMngFont;
class COwnerDrawList;

class CPdfLayoutPage : public CPropertyPage {
public:
    static constexpr UINT IDD = 248;
    static constexpr UINT IDD_COMPACT = 249;
    static constexpr UINT IDC_FONTS = 1454;
    static constexpr UINT IDC_FACE = 1457;
    static constexpr UINT IDC_SIZE = 902;
    static constexpr UINT IDC_COLOR = 1461;
    static constexpr UINT IDC_REMOVED = 1567;
    static constexpr UINT IDC_ORIENTATIONS = 1462;
    static constexpr UINT IDC_UPRIGHT = 1463;
    static constexpr UINT IDC_TURNED = 1464;
    static constexpr UINT IDC_BOOKMARKS = 1484;
    static constexpr UINT IDC_LEFT = 1468;
    static constexpr UINT IDC_RIGHT = 1470;
    static constexpr UINT IDC_TOP = 1466;
    static constexpr UINT IDC_BOTTOM = 1472;
    static constexpr UINT IDC_HEADER = 1474;
    static constexpr UINT IDC_FOOTER = 1475;
    static constexpr UINT IDC_RULE_MODE = 922;
    static constexpr UINT IDC_RULE_COUNT = 913;
    static constexpr UINT IDC_RULE_SIDE = 928;

    CPdfLayoutPage(CPdfData* data, bool compact = false);

    // The controls into the record; true (a refused count leaves the rule as it was). Nothing without a window.
    bool StoreToData();
    // The grid-font link: the word-chart font row and the colour-list orientation row; 1.
    LRESULT OnLinkGridFont();
    int GetSelectedFontRow() const;
    int GetSelectedOrientationRow() const;
    void SelectFontRow(int row);
    void SelectOrientationRow(int row);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    BOOL OnKillActive() override;

private:
    void OnFontRowSelected();
    void OnOrientationRowSelected();
    void FillRows();
    void FitListsToRows();
    void BuildImages();

    CPdfData* m_data;
    CListCtrlMngFont* m_fonts = nullptr;
    COwnerDrawList* m_orientations = nullptr;
    // The sections' pictures of both lists: properties, colour list, design image, colour map, word chart.
    CImageList m_images;
    CNumEdit m_ruleCount{false, false};
    bool m_ready = false;
};
