#pragma once
// The six pages of the new-design wizard and their base. The rules they apply live headless in
// tools/Wizard*Rules; the pages read and write their controls and call them.

#include "controls/ui/NumEdits.h"
#include "foundation/SerializeValue.h"
#include "palette/ColorSet.h"
#include "platform/ui/PropertySheet.h"
#include "tools/WizardParameterRules.h"
#include "tools/WizardSheetRules.h"
#include "tools/WizardSourceRules.h"

#include <memory>
#include <vector>

class CWizardData;
class CImage;
class CWizardColorList;
class CWizardSheet;
class wxListBox;
class wxTreeCtrl;

class CWizardPage : public CPropertyPage {
public:
    static constexpr UINT IDC_TITLE = 1362;

    explicit CWizardPage(UINT templateId) : CPropertyPage(templateId) {}
    CWizardSheet* GetSheet() const;
    CWizardData& GetWizardData() const;
    BOOL OnSetActive() override;
    void SetFinishCaption();

protected:
    // The page's title line, in bold; the classic parameters page has none.
    wxWindow* AddTitle(int pointSize);
    // Reports a refusal and focuses its control; true when the check passed.
    bool Accept(const CWizardCheck& check);
    virtual int GetPageIndex() const = 0;
};

class CWiz_1_ProjectTypePage : public CWizardPage {
public:
    CWiz_1_ProjectTypePage() : CWizardPage(164) {}

protected:
    int GetPageIndex() const override { return WIZ_PAGE_PROJECT_TYPE; }
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
};

// The recent designs with their information; Apply opens the chosen one in the view.
class CWiz_2C_SelectExistedProjectPage : public CWizardPage {
public:
    static constexpr UINT IDC_LIST = 1320, IDC_INFO = 1306, IDC_OPEN = 1370, IDC_APPLY = 1378, IDC_PREVIEW = 909;
    CWiz_2C_SelectExistedProjectPage() : CWizardPage(180) {}
    ~CWiz_2C_SelectExistedProjectPage() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

protected:
    int GetPageIndex() const override { return WIZ_PAGE_EXISTING_DESIGN; }
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void ShowSelection();
    void OnOpen();
    void OnApplyDesign();
    std::vector<CString> m_paths;
    // The selected design's picture, replaced at every selection.
    std::unique_ptr<CImage> m_preview;
};

// The recent pictures; Next takes the selected one into the record.
class CWiz_2A_SelectOriginalImage : public CWizardPage {
public:
    static constexpr UINT IDC_LIST = 1320, IDC_INFO = 1306, IDC_AUTHOR = 792, IDC_DOWNLOAD = 794, IDC_OPEN = 1370,
                          IDC_CROP = 1375, IDC_COPY = 1535, IDC_PASTE = 1371, IDC_PREVIEW = 909;
    CWiz_2A_SelectOriginalImage() : CWizardPage(172) {}
    LRESULT OnWizardNext() override;
    // The list read again (another program brought pictures).
    void Refresh();

protected:
    int GetPageIndex() const override { return WIZ_PAGE_ORIGINAL_IMAGE; }
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void Fill();
    void Refill();
    void UpdateAuthorCaption();
    void ShowSelection();
    CString GetSelectedPicture() const;
    // A picture opened, pasted or cropped: first in the recent list, at the top of the shown one, selected.
    void AddPicture(const CString& path);
    void OnOpen();
    void OnPaste();
    void OnCopy();
    void OnCrop();
    // A new picture saved into the OriginalImage folder and added; false with its message shown.
    bool StorePicture(CImage& picture, const CString* source);
    void OnAuthor();
    void OnDownloader();
    std::vector<CString> m_authors;
    int m_author = -1;            // -1: the recent pictures
    std::vector<CString> m_paths; // of the shown items
};

class CWiz_2B_SelectPalette : public CWizardPage {
public:
    static constexpr UINT IDC_PALETTES = 1711, IDC_COLORS = 1376, IDC_PATH = 1306, IDC_OPEN = 1370;
    static constexpr const char* kColorListValue = "PaletteColorsNewDesignWizard_18_May_2021";
    CWiz_2B_SelectPalette() : CWizardPage(178) {}
    CColorSet& GetColorSet() { return m_palette; }
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardNext() override;

protected:
    int GetPageIndex() const override { return WIZ_PAGE_PALETTE; }
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    int GetSelectedItem() const;
    void OnOpen();
    void ShowSelectedPalette();
    CColorSet m_palette;
    CWizardColorList* m_colors = nullptr;
    std::vector<CString> m_paths;
    bool m_initialised = false;
};

// What both parameters pages share: the colour list of the palette page's palette and the bead shapes.
class CWizardParamsPage : public CWizardPage {
public:
    static constexpr const char* kColorListValue = "NewDesignColor_18_May_2021";
    using CWizardPage::CWizardPage;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    wxWindow* MakeColorList();
    // Find, columns and the list's corner button, in a row.
    wxSizer* MakeColorButtons();
    wxWindow* MakeShapeList();
    void FillShapes();
    // The selected colour of the list; false when none is.
    bool GetSelectedColor(COLORREF& color, int& index) const;
    // The selected shape's code, -1 for none.
    int GetSelectedShape() const;
    // Reads a length field in the bead unit combo's unit (1390).
    double ReadBeadLength(UINT id) const;
    int GetUnit(UINT comboId) const;
    void FillUnitCombo(UINT comboId, bool withCentimetre, int unit);
    void ConvertUnitFields(UINT comboId, std::initializer_list<UINT> fields);
    // The application's bead-size table in 1411, the entry nearest to the record's bead selected.
    void FillBeadSizes();
    // The chosen entry's size into the record (inches); false without an entry.
    bool TakeBeadSize();
    // After a design was built: render, undo reset, Next enabled.
    void ShowNewDesign();
    CWizardColorList* m_colors = nullptr;
    bool m_reacting = false;
    bool m_appliedHere = false;
    std::vector<int> m_shapeCodes;
    int m_lastUnit[2] = {2, 2}; // 1388, 1390
    // The colour selected when the page was left.
    COLORREF m_chosenColor = 0;
    bool m_colorChosen = false;
};

class CWiz_3_SelectPatternParameters : public CWizardParamsPage {
public:
    // Kept hidden: proportional to the picture, the maximum colour count, colour model and colour conversion.
    static constexpr UINT IDC_PROPORTIONAL = 1399, IDC_MAX_COLORS = 1423, IDC_MAX_COLORS_LABEL = 1788,
                          IDC_COLOR_MODEL = 916, IDC_COLOR_MODEL_LABEL = 1981, IDC_CONVERSION = 919,
                          IDC_CONVERSION_LABEL = 917, IDC_CONVERSION_AGAIN = 920;
    CWiz_3_SelectPatternParameters() : CWizardParamsPage(184) {}
    ~CWiz_3_SelectPatternParameters() override;
    BOOL OnSetActive() override;

protected:
    int GetPageIndex() const override { return WIZ_PAGE_CLASSIC; }
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    int GetKind() const;
    void EnableSizeFields();
    void FitCounts(bool width, bool height);
    void FitPhysical();
    void OnBeadSizeEntry();
    void OnApplyDesign();
    int m_maxColorCount = 40;
    std::unique_ptr<CSerializeValue<int>> m_maxColorValue;
    CFloatEdit m_widthEdit{5, 900}, m_heightEdit{5, 900}, m_gapEdit{5, 20};
    CNumEdit m_beadWidthEdit{true, false}, m_beadHeightEdit{true, false}, m_maxColorsEdit{false, false};
};

class CWiz_3_SelectCGBParameters : public CWizardParamsPage {
public:
    CWiz_3_SelectCGBParameters() : CWizardParamsPage(188) {}

protected:
    int GetPageIndex() const override { return WIZ_PAGE_GEOMETRIC; }
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    // The kind of the selected tree item, kNoTopologyKind with none.
    int GetSelectedKind() const;
    void OnTreeSelection();
    void UpdateStarWidth();
    void OnApplyDesign();
    CString m_infoFormat;
    // The bead width the user typed or took from a bead-size entry (inches), 0 for none.
    double m_typedWidth = 0;
    CNumEditNotifyKillFocus m_rowsEdit{false, false};
    CNumEdit m_holeEdit{false, false}, m_beadWidthEdit{true, false}, m_beadHeightEdit{true, false};
};
