#pragma once
// The design properties sheet: the attribute page with the design's statistics, the bead size and the bell
// template's save; and the save dialog of a bell template.

#include "platform/ui/PropertySheet.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/DesignAttributes.h"
#include "tools/DesignPasswords.h"

class CBellTemplate;
class CColorSet;
class CPattern;
class wxListCtrl;
class wxListEvent;

// The save dialog in the user's template folder, named "<width>_x_<top>"; false when the folder cannot be made,
// the dialog is cancelled or the file cannot be written (each failure told).
bool SaveTemplateAs(const CBellTemplate& bell, wxWindow* parent);

class CAttrPage : public CPropertyPage {
public:
    enum : UINT {
        IDD = 229,
        IDC_STATISTICS = 1591,
        IDC_NAME = 1402,
        IDC_AUTHOR = 1404,
        IDC_COMPANY = 1407,
        IDC_COPYRIGHT = 1409,
        IDC_EMAIL = 1410,
        IDC_WEB_SITE = 1412,
        IDC_COMMENTS = 1436,
        IDC_BEAD_SIZE = 2123,
        IDC_SAVE_BELL_TEMPLATE = 2125,
    };

    // The palette is the one of the view's current part, for the statistics.
    CAttrPage(CPattern& design, const CColorSet& palette, int currentPart, CDesignPasswordList& accepted,
              IPasswordPrompt& prompt);

    BOOL OnApply() override;
    // The statistics row's caption and value put on the clipboard.
    void CopyStatisticsRow(int row);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void FillStatistics();
    void OnBeadSize();
    void OnRightClick(wxListEvent& event);
    wxListCtrl* List() const;

    CPattern& m_design;
    const CColorSet& m_palette;
    int m_currentPart;
    CDesignPasswordList& m_accepted;
    IPasswordPrompt& m_prompt;
    CDesignAttributeTexts m_texts;
    bool m_changed = false;
};

class CPropSheet : public CPropertySheet {
public:
    static constexpr UINT kCaption = IDS_DESIGN_PROPERTIES_CAPTION;

    CPropSheet(CPattern& design, const CColorSet& palette, int currentPart, CDesignPasswordList& accepted,
               IPasswordPrompt& prompt, wxWindow* parent = nullptr);

private:
    CAttrPage m_attrPage;
};
