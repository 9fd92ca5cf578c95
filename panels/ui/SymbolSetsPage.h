#pragma once
// The symbols sheet's "Символы по умолчанию" page: the user's symbol sets (name, font, the order in which
// their codes are handed out) and the new-set dialog. Every edit goes into the program's set list at once; only
// "Применить к дизайну" and a font change touch the design.

#include "palette/SymbolSet.h"
#include "platform/dc/GdiObjects.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertySheet.h"

#include <memory>

class CColorStatic;
class CPaletteSymbolsSheet;
class CSymbolListBox;
class wxListCtrl;
class wxSpinButton;

// "Создать новый набор символов": a name and a font; the name must be new.
class CCreateNewSymbolSetDlg : public CDialog {
public:
    enum : UINT { IDD = 886, IDC_FACE = 887, IDC_NAME = 1402, IDC_FONT = 1481, IDC_NAME_LABEL = 1403 };
    CCreateNewSymbolSetDlg(const CSymbolSetList& sets, wxWindow* parent);
    ~CCreateNewSymbolSetDlg() override;

    CSymbolSet m_set;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;

private:
    void ShowFace();

    const CSymbolSetList& m_sets;
    std::unique_ptr<CColorStatic> m_face;
};

class CPaletteSymbolsByDefaultPage3 : public CPropertyPage {
public:
    enum : UINT {
        IDD = 885,
        IDC_COLUMNS = 1708,
        IDC_COLUMNS_LABEL = 1709,
        IDC_SYMBOLS = 1707,
        IDC_SETS = 1701,
        IDC_HINT = 1306,
        IDC_APPLY = 1378,
        IDC_NEW = 1552,
        IDC_DELETE = 1703,
        IDC_RENAME = 1705,
        IDC_PROPERTIES = 1381,
        IDC_MAKE_DEFAULT = 1557,
    };
    CPaletteSymbolsByDefaultPage3(CPaletteSymbolsSheet& sheet, CSymbolSetList& sets);
    ~CPaletteSymbolsByDefaultPage3() override;

    BOOL OnSetActive() override;
    void FillSymbolSets();
    // The selected set's codes into the symbol list.
    void FillSetSymbols();
    int GetSelectedSet() const;
    void SelectSet(int row);

    // The Delete and Insert keys, and a symbol dropped on another.
    void DeleteSelectedSymbol();
    void InsertAllSymbols();
    LRESULT OnSwap(WPARAM target, LPARAM source);
    // The end of a label edit with its text; a cancelled edit changes nothing.
    void OnEndLabelEdit(int row, const CString& text, bool cancelled);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void SetColumns(int count);
    void OnNewSet();
    void OnProperties();
    CSymbolSet* SelectedSet();

    CPaletteSymbolsSheet& m_sheet;
    CSymbolSetList& m_setList;
    wxListCtrl* m_sets = nullptr;
    CSymbolListBox* m_symbols = nullptr;
    wxSpinButton* m_spin = nullptr;
    std::unique_ptr<CColorStatic> m_hint;
    CFont m_symbolFont;
};
