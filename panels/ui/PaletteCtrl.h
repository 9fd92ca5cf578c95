#pragma once
// One palette shown in one of two windows at the same place: the colour list (report or list view) or the
// tile view. The list's view mode decides which is shown (2: tiles); every call goes to the shown one, so its
// owners need not know which it is. A plain class: the windows belong to the parent window.

#include "controls/ColorListAccess.h"
#include "palette/ColorSet.h"
#include "platform/WinTypes.h"

#include <memory>
#include <vector>

class CColorListBox;
class CColorListCtrl;
class CStyleButton;
class IPaletteDesign;
class wxWindow;

class CPaletteCtrl : public IPaletteViewHost {
public:
    inline static constexpr UINT kTileViewId = 170;

    CPaletteCtrl(const CString& valueName, bool keepSelection, int listKind, bool multiSelect = false);
    virtual ~CPaletteCtrl();
    CPaletteCtrl(const CPaletteCtrl&) = delete;
    CPaletteCtrl& operator=(const CPaletteCtrl&) = delete;

    // Makes both windows in the parent's rectangle and shows the one of the stored view mode.
    bool Create(wxWindow* parent, UINT listId, const CRect& rect);
    void MoveWindow(const CRect& rect);

    // IPaletteViewHost
    int GetViewMode() const override;
    IListCtrlCalls& GetListCtrl() override;
    int GetListBoxCurSel() const override;
    void SetListBoxCurSel(int row) override;
    CString GetListBoxText(int row) const override;

    void SetViewMode(int mode);
    CColorListCtrl* GetColorListCtrl() const { return m_list; }
    CColorListBox* GetListBox() const { return m_box; }
    // The list control, null while the tiles are shown.
    CColorListCtrl* GetListCtrlIfShown() const;
    wxWindow* GetShownWindow() const;

    // The part's colours by list mode (tiles: 0 used, 1 stored order, other modes leave them as they are).
    void SetColorSet(CColorSet set, int listMode, const IPaletteDesign* design);
    // The picked-colour list's colours, or with `used` false every other one (tiles: the picked ones).
    void ShowPickedOrOther(const CColorSet& set, bool used);
    void Clear();
    int GetCount() const;

    // The row at a position; null outside the rows.
    const CPaletteColor* GetRow(int position) const;
    // The palette index of the row at a position; -1 outside the rows.
    int GetRowIndex(int position) const;
    bool CopySelectedEntry(CPaletteColor& entry, int* position) const;
    // Every selected position of the shown window (tiles with multiple selection: all the selected tiles).
    void GetSelectedPositions(std::vector<int>& positions) const;
    void GetSelectedIndices(std::vector<int>& indices) const;
    // Selects the row at a position in the shown window and brings it into view.
    void SelectPosition(int position);
    bool SelectMfg(const CString& code);
    void ClearSelection();
    int FindNearestColor(COLORREF color, CPaletteColor* out) const;

    // Disabled, both windows stay sensitive but paint greyed and pass only a right click on, as a context menu.
    void Enable(bool enable);
    bool IsEnabled() const { return m_enabled; }

    void SetNotifyWindow(wxWindow* window);
    // The window told of fills, right clicks and the painted tile selection.
    void SetMessageWindow(wxWindow* window);
    CStyleButton* CreateCornerButtonAt(const CRect& control);
    // The corner button moved to `parent`, whose owner places it from then on (the control stops moving it with
    // the list); null when there is none.
    wxWindow* TakeCornerButton(wxWindow* parent);
    void SetBackgroundShade(int shade);
    // The list's column chooser, or the tile look dialog over `parent` while the tiles are shown.
    void ChooseColumns(wxWindow* parent);

private:
    void ShowShownWindow();

    CString m_valueName;
    bool m_keepSelection;
    int m_listKind;
    bool m_multiSelect;
    bool m_enabled = true;
    CColorListCtrl* m_list = nullptr;
    bool m_cornerPlacedByOwner = false;
    CColorListBox* m_box = nullptr;
    // The shown part's colours: every item of both windows indexes them.
    CColorSet m_set;
    // Cleared when this object goes, so that the windows' destruction notices find nothing to clear.
    std::shared_ptr<CPaletteCtrl*> m_self = std::make_shared<CPaletteCtrl*>(this);
};
