#pragma once
// The editor's dialogs over the palette being edited: properties (name and bead shape), package data of the
// ticked colours, the modeless find window and the modeless group actions window.

#include "controls/ui/ColorStatic.h"
#include "controls/ui/NumEdits.h"
#include "palette_editor/FindRules.h"
#include "palette_editor/GroupRules.h"
#include "palette_editor/PaletteWork.h"
#include "palette_editor/PropertyRules.h"
#include "palette_editor/ui/ColorListCtrl.h"
#include "platform/ui/Dialog.h"

#include <functional>
#include <memory>

class wxImageList;

namespace tintarium {

class CFindBeadDlg;

// "Свойства палитры": the palette's name and the bead shape of all its colours.
class CPalettePropDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 1075;
    enum : UINT { IDC_SHAPES = 1014, IDC_NAME = 1005, IDC_FILE = 1006 };
    CPalettePropDlg(CColorSet& palette, wxWindow* parent);
    ~CPalettePropDlg() override;

    // The shape item chosen at OK, -1 for none.
    int GetChosenShape() const { return m_chosenShape; }
    // Whether OK changed the palette.
    bool IsModified() const { return m_modified; }
    void SelectShape(int item);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CColorSet& m_palette;
    std::unique_ptr<wxImageList> m_images;
    int m_chosenShape = -1;
    bool m_modified = false;
};

// A colour list with a tick box in every row; the ticks follow the colours across refills.
class CCheckedColorListCtrl : public CColorListCtrl {
public:
    CCheckedColorListCtrl(wxWindow* parent, int id, CColorListModel& model);
    CPackageTicks& GetTicks() { return m_ticks; }
    // Fills the rows again from the palette, ticks kept by code.
    void Refill(const ::CColorSet& palette);
    bool OnGetItemIsChecked(long item) const override { return m_ticks.IsTicked(static_cast<int>(item)); }

private:
    CPackageTicks m_ticks;
};

// "Объем и цена упаковки бисера": grams, beads and price per package for the ticked colours.
class CCustomizePaletteAttrDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 1001;
    enum : UINT {
        IDC_HEADING = 1064,
        IDC_GRAMS = 1066,
        IDC_BEADS = 1068,
        IDC_PRICE = 1070,
        IDC_LIST = 138,
        IDC_CHANGE = 1074,
        IDC_FIND = 1056,
        IDC_TICK_ALL = 1071,
        IDC_CLEAR_ALL = 1072,
        IDC_COLUMNS = 1073,
    };
    static constexpr char kListValueName[] = "CustomizePaletteAttrDlg";

    // Works on its own copy of `palette` (the editor's colours as its list holds them): its sorts and changes
    // reach the document only through the changes OK hands on.
    CCustomizePaletteAttrDlg(const ::CColorSet& palette, wxWindow* parent);
    ~CCustomizePaletteAttrDlg() override;

    // Each "Изменить" that changed colours, in order.
    const std::vector<CPackageChange>& GetChanges() const { return m_changes; }
    void OnChange();

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;
    void OnCancel() override;

private:
    ::CColorSet m_palette;
    std::vector<CPackageChange> m_changes;
    CTubeInfo m_values;
    CColorListModel m_model{kListValueName};
    CCheckedColorListCtrl* m_list = nullptr;
    CColorStatic m_heading{RGB(96, 64, 0), "Tahoma", 15, true, false};
    CNumEdit m_gramsEdit{true, false};
    CNumEdit m_beadsEdit{false, false};
    CFloatEdit m_priceEdit{2, 1000};
    bool m_changed = false;
    CFindBeadDlg* m_find = nullptr;
};

// "Найти цвет по атрибуту": modeless; finds rows by the text of one column, marks the found colours.
class CFindBeadDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 237;
    enum : UINT {
        IDC_TEXT = 1048,
        IDC_RESULT = 1051,
        IDC_COLUMN = 1063,
        IDC_FIND = 1056,
        IDC_BELOW = 1049,
        IDC_ABOVE = 1050,
        IDC_MARK = 1052,
        IDC_CLEAR = 1053,
        IDC_MARKED = 1054,
        IDC_FROM_CLIPBOARD = 1089,
        IDC_RUN_FROM_CLIPBOARD = 1090,
        IDC_CONTAINS = 1091,
        IDC_EQUALS = 1092,
        IDC_REPOSITION = 1093,
        IDC_MATCH_CASE = 1094,
    };

    // `list` the window of `model`; `placement` the window it opens against.
    CFindBeadDlg(CColorListModel& model, CColorListCtrl* list, wxWindow* placement, wxWindow* parent);
    ~CFindBeadDlg() override;

    // While the group window is open the found colours are selected when marked.
    std::function<bool()> m_groupOpen;
    // After marks changed.
    std::function<void()> m_marksChanged;

    void ShowMarkedCount(int count);
    CFindQuery ReadQuery();
    void RunFind();
    void RunNext(bool below);
    static CString& SearchText();

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnCancel() override;

private:
    void ShowOutcome(const CFindOutcome& outcome);
    void HideResult();
    void ShowFoundRow();
    void Reposition();

    CColorListModel& m_model;
    CColorListCtrl* m_listWindow;
    wxWindow* m_placement;
    CFindRules m_rules;
    CColorStatic m_result{RGB(192, 0, 0), CString(), 14, false, false};
    CMarkedCountLine m_markedLine;
    bool m_fromClipboard = false;
    bool m_runFromClipboard = true;
    bool m_contains = true;
    bool m_reposition = true;
    bool m_matchCase = false;
    int32_t m_latestId = 0;
    struct Stored;
    std::unique_ptr<Stored> m_stored;
};

// "Правка атрибутов группы цветов": modeless; sets one attribute of the selected colours or deletes them.
class CGroupActionDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 379;
    enum : UINT {
        IDC_HELP = 240,
        IDC_APPLY = 3,
        IDC_DELETE = 4,
        IDC_TEXT = 1048,
        IDC_ATTRIBUTE = 1063,
        IDC_SELECT_MARKED = 1092,
        IDC_SELECTED = 1090,
    };
    CGroupActionDlg(CPaletteWork& work, CCommonUndo& undo, CColorListCtrl* list, wxWindow* parent);
    ~CGroupActionDlg() override;

    void OnSelectionChanged();

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Sync();

    CPaletteWork& m_work;
    CColorListCtrl* m_list;
    CGroupActionRules m_rules;
    CColorStatic m_help{RGB(96, 64, 0), CString(), 14, false, false};
    int m_startTop = 0;
    bool m_selectMarked = true;
    int32_t m_latestId = 0;
    struct Stored;
    std::unique_ptr<Stored> m_stored;
};

} // namespace tintarium
