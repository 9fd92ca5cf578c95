#pragma once
// CPaletteSymbolsSheet: "Настройка символов цветов палитры", the modeless sheet in which the symbols of the open
// design's colours are edited: by tables of used colours and free symbols, and by clicks in the design window.
// Every change goes into the working design at once; Cancel puts back the design as it was opened.

#include "panels/PaletteSymbolsModel.h"
#include "panels/TabViewPanelsHost.h"
#include "panels/ui/SymbolColorPage.h"
#include "panels/ui/SymbolSetsPage.h"
#include "panels/ui/ToolWindowSlot.h"
#include "platform/ui/PropertySheet.h"
#include "view/ToolWindows.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "panels/ColorSwatchCache.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Icon.h"
#include "resources/ids/Stitchora_RU.h"

class CAllSymbolListBox;
class CColorStatic;
class CFreeSymbolListBox;
class CPaletteSymbolsSheet;
class CUsedSymbolsListCtrl;
class wxFont;
class wxKeyEvent;
class wxSlider;
class wxSpinButton;

// Page 1: the used colours with their symbols and the free symbol codes.
class CPaletteSymbolsByTablesPage1 : public CPropertyPage {
public:
    enum : UINT {
        IDD = 883,
        IDC_FREE_HEADER = 1697,
        IDC_USED_HEADER = 1691,
        IDC_HINT = 1306,
        IDC_FREE = 1699,
        IDC_USED = 1310,
        IDC_CHANGE = 1513,
    };
    explicit CPaletteSymbolsByTablesPage1(CPaletteSymbolsSheet& sheet);
    ~CPaletteSymbolsByTablesPage1() override;

    void FillUsedSymbols();
    void RefreshFreeSymbols();
    void SelectColorByMfg(const CString& mfgCode);
    void OnPartChanged();
    BOOL OnSetActive() override;

    // Button 1513: the selected free symbol to the selected used colour.
    void Change();

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void UpdateFreeHeader();
    void ShowUsedPreview();
    // The width each column of the used table needs for its heading and its texts.
    std::array<int, 3> ColumnNeeds() const;

    CPaletteSymbolsSheet& m_sheet;
    CFreeSymbolListBox* m_free = nullptr;
    CUsedSymbolsListCtrl* m_used = nullptr;
    CImageList m_swatches;
    CColorSwatchCache m_swatchCache{&m_swatches, 20, 20};
    std::unique_ptr<CColorStatic> m_statics[3];
};

// Page 2: every symbol code, green when free and red when used; a left click on a bead gives it the selection.
class CPaletteSymbolsByDesignWindowPage2 : public CPropertyPage {
public:
    enum : UINT {
        IDD = 884,
        IDC_FREE_LEGEND = 1610,
        IDC_USED_LEGEND = 1608,
        IDC_LEGEND = 1689,
        IDC_STATUS = 1681,
        IDC_HINT = 1306,
        IDC_SYMBOLS = 1478,
        IDC_SIZE = 1911,
        IDC_SIZE_TEXT = 1685,
    };
    explicit CPaletteSymbolsByDesignWindowPage2(CPaletteSymbolsSheet& sheet);
    ~CPaletteSymbolsByDesignWindowPage2() override;

    void FillAllSymbols();
    void AssignSelectedSymbol(const CString& mfgCode);
    void SelectSymbolOfColor(const CString& mfgCode);
    BOOL OnSetActive() override;

    void SelectCode(int code);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void UpdateSymbolStatus();
    void ShowSizeText();
    void OnSlider();

    CPaletteSymbolsSheet& m_sheet;
    CAllSymbolListBox* m_symbols = nullptr;
    wxSlider* m_slider = nullptr;
    CString m_sizeFormat;
    bool m_selectedUsed = true;
    std::unique_ptr<CColorStatic> m_statics[5];
};

class CColorListCtrl;

// Page 5: the symbol size of each colour of part 0, for one colour or for all.
class CPaletteSymbolsCustomizeColorPage5 : public CPropertyPage {
public:
    enum : UINT {
        IDD = 1300,
        IDC_COLORS = 1320,
        IDC_SIZE = 1434,
        IDC_ALL_SIZES = 1302,
        IDC_APPLY = 1301,
        IDC_APPLY_ALL = 1303,
        IDC_SIZE_LABEL = 1435,
        IDC_ALL_SIZES_LABEL = 1304,
        IDC_FIND = 1385,
        IDC_COLUMNS = 1348,
    };
    explicit CPaletteSymbolsCustomizeColorPage5(CPaletteSymbolsSheet& sheet);
    ~CPaletteSymbolsCustomizeColorPage5() override;

    bool IsChanged() const { return m_changed; }
    BOOL OnSetActive() override;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void ShowColors();
    void OnRowSelected();
    void MarkPageChanged();

    CPaletteSymbolsSheet& m_sheet;
    CColorListCtrl* m_colors = nullptr;
    bool m_initialised = false;
    bool m_changed = false;
};

class CPaletteSymbolsSheet : public CPropertySheet, public CToolWindow {
public:
    static constexpr UINT IDS_CAPTION = ::IDS_SYMBOLS_SHEET_CAPTION;
    static constexpr UINT IDC_FONT = 1515;
    static constexpr UINT IDC_FONT_NAME = 1111;
    static constexpr UINT IDC_SIZE_LABEL = 7;
    static constexpr UINT IDC_SIZE_VALUE = 9;
    static constexpr UINT IDC_SIZE_SPIN = 8;
    static constexpr UINT IDC_PART = 1777;
    static constexpr UINT IDC_MARK = 777;
    static constexpr UINT IDC_MULTI = 778;
    // The symbol last picked, in the part's symbol font.
    static constexpr UINT IDC_PREVIEW = 10;

    // `slot` holds the sheet while it is open. `multi` is the program's one-symbol-for-many-colours setting;
    // `startPage` the page it opens on, written back when it closes; `sets` the user's symbol sets (null: a
    // list of the presets that lives as long as the program).
    CPaletteSymbolsSheet(IPanelsHost& host, bool& multi, int& startPage, CToolWindow** slot = nullptr,
                         CSymbolSetList* sets = nullptr);
    ~CPaletteSymbolsSheet() override;

    bool Open(wxWindow* parent);
    void OwnHost(std::unique_ptr<CTabViewPanelsHost> host) { m_ownedHost = std::move(host); }
    // Commands for the main frame after the sheet closed (the way back to the PDF export).
    std::function<void(UINT)> m_sendCommand;

    CPaletteSymbolsModel& Model() { return m_model; }
    CPattern& Design() { return m_host.GetDesign(); }
    bool IsMulti() const { return m_multi; }
    // The part's symbol font for the symbol lists, and for the preview.
    CFont* GetListFont() { return m_listCFont.GetSafeHandle() != nullptr ? &m_listCFont : nullptr; }
    const wxFont& GetPreviewFont() const { return *m_listFont; }
    // In the part's symbol font, or in the set's font when one is given.
    void ShowSymbolPreview(int code, COLORREF color, const CSymbolSet* set = nullptr);
    // The default-sets page's "Применить к дизайну".
    void ApplySymbolSet(const CSymbolSet& set);

    // The view's clicks on a bead of the part; false when the sheet takes no right click.
    void OnDesignLeftClick(const CString& mfgCode, int part);
    bool OnDesignRightClick(const CString& mfgCode, int part);

    // CToolWindow
    void CloseToolWindow() override { OnCancel(); }
    void ShowToolWindow(bool show) override { Show(show); }

protected:
    long GetDialogStyle() const override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;
    void OnCancel() override;
    // The sheet's sizer places OK and Cancel, taller here than the pixels left above them: the multi-symbol box
    // then goes beside OK rather than over it.

private:
    void CreateListFont();
    void ShowFontName();
    void SwitchPart(int part);
    void OnSizeSpin();
    void OnChooseFont();
    void AfterFontApplied();
    void OnPageActivated();
    void OnCharHook(wxKeyEvent& event);
    void Close(bool ok);

    std::unique_ptr<CTabViewPanelsHost> m_ownedHost;
    IPanelsHost& m_host;
    bool& m_multi;
    int& m_startPage;
    CPaletteSymbolsModel m_model;
    CToolWindowSlot m_slot;
    CPaletteSymbolsByTablesPage1 m_page1;
    CPaletteSymbolsByDesignWindowPage2 m_page2;
    CPaletteSymbolsByDefaultPage3 m_page3;
    CPaletteSymbolsCustomizeColorPage4 m_page4;
    CPaletteSymbolsCustomizeColorPage5 m_page5;
    std::unique_ptr<wxFont> m_listFont;
    CFont m_listCFont;
    std::unique_ptr<wxFont> m_textFont;
    std::unique_ptr<CColorStatic> m_fontName;
    wxSpinButton* m_spin = nullptr;
    bool m_closing = false;
};
