#pragma once
// CPdfDataPage: the PDF export sheet's first page. It chooses the document's sections and their options
// (properties, design pictures with their resolution, the colour table with its columns and colour coding, the
// word chart, the colour map) and the target file, over the design's own PDF settings; its colour list's rows
// become the export's colour table.

#include "platform/ui/PropertySheet.h"

#include <memory>
#include <vector>

class CColorListCtrl;
class CColorSet;
class CInnerLink;
class CPaletteColor;
class CPattern;
class CPdfData;
class CStaticWordChartPreview;

class CPdfDataPage : public CPropertyPage {
public:
    // Round designs, and the same with reduced dialog sizes; then the others.
    static constexpr UINT IDD_ROUND = 240;
    static constexpr UINT IDD_ROUND_COMPACT = 245;
    static constexpr UINT IDD_FLAT = 246;
    static constexpr UINT IDD_FLAT_COMPACT = 247;

    static constexpr UINT IDC_PROPERTIES = 1441;
    static constexpr UINT IDC_EDIT_PROPERTIES = 1442;
    static constexpr UINT IDC_IMAGE = 1443;
    static constexpr UINT IDC_SIDES = 1444;
    static constexpr UINT IDC_RESOLUTION = 1922;
    static constexpr UINT IDC_PIXELS = 1439;
    static constexpr UINT IDC_COLOR_LIST = 1451;
    static constexpr UINT IDC_LIST = 1452;
    static constexpr UINT IDC_COLUMNS = 1348;
    static constexpr UINT IDC_CODING = 1995;
    static constexpr UINT IDC_SYMBOLS = 1350;
    static constexpr UINT IDC_WORD_CHART = 1986;
    static constexpr UINT IDC_STAR_PARAMS = 2033;
    static constexpr UINT IDC_INDENT = 1924;
    static constexpr UINT IDC_SEPARATOR = 1926;
    static constexpr UINT IDC_DIRECTION = 1448;
    static constexpr UINT IDC_SKIP_SINGLE = 1994;
    static constexpr UINT IDC_SYMBOL_STYLE = 1991;
    static constexpr UINT IDC_EXTRA_SPACING = 1993;
    static constexpr UINT IDC_CORNER_BRACKETS = 1446;
    static constexpr UINT IDC_CODE_BRACKETS = 1449;
    static constexpr UINT IDC_ORDER = 1988;
    static constexpr UINT IDC_STYLE = 1989;
    static constexpr UINT IDC_FLAT_SEPARATOR = 1992;
    static constexpr UINT IDC_COLORED_TEXT = 1990;
    static constexpr UINT IDC_COLOR_MAP = 1450;
    static constexpr UINT IDC_MAP_BACKGROUND = 1458;
    static constexpr UINT IDC_TARGET = 1476;
    static constexpr UINT IDC_BROWSE = 1456;
    static constexpr UINT IDC_FONT_LINK = 1673;

    // The template that fits the design and the dialog size setting.
    static UINT TemplateFor(const CPattern& design, bool compact);

    CPdfDataPage(CPattern& design, const CColorSet& palette, UINT templateId);
    ~CPdfDataPage() override;

    // The controls into the settings; false (with the message shown) when the word chart is refused.
    bool SaveToData();
    // The star square and picture size checks.
    bool ValidateForExport();
    void FillExportColorList(std::vector<CPaletteColor>& colors) const;
    void StoreListColumns();
    // The design's visible star side back as the page found it.
    void RestoreStarSide();

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void CreateWordChartControls(class wxSizer* group);
    // The steps of OnInitDialog: the settings into the controls, group by group, then what the design's kind locks.
    void InitPropertiesAndText(bool star);
    void InitColorList(bool star);
    void InitTargetAndLinks();
    void InitWordChart();
    void LockForKind();
    void SetLayoutControls();
    void EnableWordChartControls();
    // The controls into the settings without the word-chart refusal.
    void StoreControls();
    // Round page: the settings stored and the sample line shown with them.
    void UpdateSample();
    void UpdatePixelText();
    void UpdateStarButtonText();
    // With an oversize DPI: the export sent the user, since the square's picture at it would be that large.
    void OnStarParams(int oversizeDpi, const CSize& oversize);
    // Opens the options once the event that asked for them is over; asked again meanwhile, still once.
    void QueueStarParams(int oversizeDpi, const CSize& oversize);
    void OnBrowse();
    void OnSymbols();
    void ForwardToLayoutPage(UINT message);

    CPattern& m_design;
    const CColorSet& m_palette;
    CPdfData* m_data;
    bool m_round;
    bool m_starParamsShown = false;
    // The options dialog is asked for once however often the check ran before it opened.
    bool m_starParamsQueued = false;
    bool m_initialised = false;
    int m_savedStarSide;
    CString m_pixelTemplate;
    CColorListCtrl* m_list = nullptr;
    CStaticWordChartPreview* m_sample = nullptr;
    std::unique_ptr<CInnerLink> m_fontLink;
};
