/*
 * Declares a property page that edits through its own CBeadContourModel and shows itself to
 * callers as IBeadContourPage. The design is held by reference and must outlive the page. Callers
 * ask for the chosen part or select a colour by code, while the sheet drives the page through the
 * protected overrides, OnApply and OnKillActive.
 */
#pragma once
// CBeadContourPage: "Контур", the design sheet's page that switches bead contours on and off, chooses how
// their colours are made and edits each colour's contour colour and line widths.

#include "panels/BeadContourModel.h"
#include "platform/ui/PropertySheet.h"
#include "view/PreferencePages.h"

#include <functional>
#include <memory>

class CColorListCtrl;
class CColorSelector;
class CColorStatic;
class wxFont;

class CBeadContourPage : public CPropertyPage, public IBeadContourPage {
public:
    enum : UINT {
        IDD = 1106,
        IDC_COLORS = 1320,
        IDC_WIDTH_SCREEN = 1116,
        IDC_WIDTH_EXPORT = 1117,
        IDC_PART = 1976,
        IDC_FROM_SYMBOLS = 1909,
        IDC_TO_SYMBOLS = 1910,
        IDC_HINT = 1921,
        IDC_HIDE_UNUSED = 1763,
        IDC_SHOW_CONTOUR = 1887,
        // The three mode ids must stay consecutive and in this order, since OnCommand subtracts
        // IDC_MODE_BW to get the mode.
        IDC_MODE_BW = 1863,
        IDC_MODE_REVERSED = 1864,
        IDC_MODE_CUSTOM = 1865,
        IDC_FIND = 1385,
        IDC_COLUMNS = 1348,
        IDC_SAME_WIDTH = 1274,
        IDC_WIDTH_SCREEN_LABEL = 1118,
        IDC_WIDTH_EXPORT_LABEL = 1119,
        IDC_PART_LABEL = 1977,
    };

    // `redraw` re-renders the design keeping zoom and scroll.
    CBeadContourPage(CPattern& design, int currentPart, std::function<void()> redraw);
    ~CBeadContourPage() override;

    // IBeadContourPage
    CPropertyPage* GetPage() override { return this; }
    int GetChosenPart() const override { return m_model.GetPart(); }
    void SelectColorByMfgCode(const CString& mfgCode) override;

    // A row of the model, or -1 without a selection.
    int GetSelectedRow() const;

    BOOL OnApply() override;
    BOOL OnKillActive() override;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void ShowPalette();
    void UpdateEnabled();
    void UpdatePreview();
    void SyncWidthCombos();
    void OnShowContourClicked();
    void OnMode(int mode);
    LRESULT OnColorChanged(COLORREF color);
    LRESULT OnContourAsColor();

    CPattern& m_design;
    std::function<void()> m_redraw;
    CBeadContourModel m_model;
    int m_startPart;
    // Created as a child window of the page, which owns it; null until CreateControls has run.
    CColorListCtrl* m_list = nullptr;
    std::unique_ptr<CColorSelector> m_picker;
    std::unique_ptr<CColorStatic> m_hint;
    std::unique_ptr<wxFont> m_checkFont;
    // False until OnInitDialog has filled the controls and while SyncWidthCombos sets the combos.
    bool m_ready = false;
};
