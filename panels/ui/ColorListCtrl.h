#pragma once
// The colour list window: the rows of a palette in the suite's painted report list, with the owner's stored
// columns, click-to-sort headers, the deficit highlight, painted contour and colour cells, the usage click
// and the Ctrl + right click that brings the nearest colours next to the selected one.

#include "controls/ColorListAccess.h"
#include "controls/ui/OwnerDrawList.h"
#include "palette/ColorListData.h"
#include "panels/ColorImageList.h"
#include "panels/ColorListModel.h"
#include "view/ui/ColorPanels.h"

#include "palette/SymbolSet.h"
#include "platform/ui/SettledWork.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class CColorSet;
class CPattern;
class CPaletteCtrl;
class CStyleButton;
class IPaletteDesign;
class wxToolTip;

class CColorListCtrl : public COwnerDrawList, public IColorListAccess, public IFindBeadList {
public:
    // Reads the owner's stored view settings.
    CColorListCtrl(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size, const CString& valueName,
                   bool keepSelection, int listKind);
    // Writes the view settings back.
    ~CColorListCtrl() override;

    // Builds the columns from the view settings.
    void ApplyViewParameters();
    // Keeps the current widths in the view settings.
    void StoreColumnWidths();
    // The window width that shows every column whole beside a vertical scroll bar, at most `most`.
    int GetWidthForColumns(int most) const;

    // Fills by the list mode from the palette (the list keeps its own copy) and, for mode 0, the design.
    void FillList(const CColorSet& set, const IPaletteDesign* design);
    void FillUsedOrOther(const CColorSet& set, bool used);
    // Shows the rows as given; with the design, its symbols are drawn in the symbol column.
    void SetRows(const std::vector<CPaletteColor>& rows, const CPattern* design = nullptr);
    // Shows the given rows (the owner's palette) in the order of the item data; data outside them is skipped.
    void FillFromItems(const std::vector<CPaletteColor>& rows, const std::vector<int>& itemData, int selectedItem);
    // Empties the list, its rows' items with it.
    void ClearItems() {
        m_model.DeleteAllItems();
        DeleteAllItems();
    }
    void SetListMode(int mode) { m_listMode = mode; }
    int GetListMode() const { return m_listMode; }

    // The column chooser on this list's columns; OK rebuilds the columns keeping rows and selection.
    void ChooseColumns();
    // Takes chosen columns (each at the default width) as ChooseColumns does after OK.
    void SetColumns(const std::vector<CColumnInfo>& columns);
    void OnColumnClick(int column);
    void SortRows();
    // Brings the colours nearest to the selected one next to it.
    void ShowNearestColors();

    // The window that hears of sorts (none by default) and the one that hears of fills and right clicks (the
    // parent by default).
    void SetNotifyWindow(wxWindow* window) { m_notifyWindow = window; }
    void SetMessageWindow(wxWindow* window) { m_messageWindow = window; }
    void SetPaletteCtrl(CPaletteCtrl* palette) { m_paletteCtrl = palette; }
    // The 16 x 15 corner button at the top-right corner of a rectangle of the parent: right edge 3 pixels in,
    // top 1 pixel down; on `parent`, or beside the list when none. A button made before is destroyed.
    CStyleButton* CreateCornerButtonAt(const CRect& control, wxWindow* parent = nullptr);
    // The corner button at the list's own top-right corner, kept there as the list is laid out anew (a sheet's page
    // grows after its page is made).
    CStyleButton* CreateCornerButtonOnList();
    CStyleButton* GetCornerButton() const { return m_cornerButton; }
    // Inside a palette control mode 2 is its tile view; alone, mode 2 stands for 0.
    void SetViewMode(int mode);
    void ApplyViewStyle();
    // 0: 0xF2F2F2, 1: 0xEEEEEE, else white.
    void SetBackgroundShade(int shade);
    // The rows' swatches: drawn at the next fill after this.
    void ClearImageList();
    int GetSwatchWidth() const { return m_imageList.GetWidth(); }

    const CColorListModel& GetModel() const { return m_model; }
    CColorListData& GetViewParams() { return m_viewParams; }
    int GetSelectedEntryIndex() const;
    CString GetSelectedMfgCode() const;
    bool SelectItemByMfgCode(const CString& code);
    bool SwapItems(int a, int b);
    // A dragged item dropped over `hitItem` (-1 where no row is goes to the first place); its new position, -1
    // when it stays.
    int DropItem(int from, int hitItem);

    // IColorListAccess
    bool GetItemMfgCode(int row, CString& code) const override;
    int FindItemByMfgCode(const CString& code) const override { return m_model.FindItemByMfgCode(code); }
    void CycleViewMode() override;
    void ToggleSwatchStyle() override;
    IPaletteViewHost* GetPaletteHost() override;
    IColorListAccess* GetColorListAccess() override { return this; }

    // The bead finder over this list (one at a time; a second call raises the open one).
    void ShowFindDialog();
    // A click of the find (1385) or columns (1348) button that a page keeps beside the list: the finder or the
    // column chooser; false for any other id.
    bool OnListButton(UINT id);
    // IFindBeadList
    int GetRowCount() const override { return GetItemCount(); }
    int GetSelectedRow() const override { return GetNextItem(-1, LVNI_SELECTED); }
    void SelectShowFocus(int row) override;
    std::vector<int> GetShownColumns() const override;
    bool GetRowText(int row, int columnPosition, CString& text) const override;
    wxWindow* GetListWindow() override { return this; }
    CRect GetRowScreenRect(int row) override;

protected:
    void DrawItem(CDC* dc, const CRect& rect, int item, UINT state) override;
    void OnHeaderClick(int column) override { OnColumnClick(column); }
    void OnRowClick(const CPoint& point, int item) override;
    void OnRightDown(const CPoint& point, bool ctrl) override;
    wxWindow* GetNotifyWindow() const { return m_notifyWindow; }
    // Off: the contour, colour and symbol columns show as text, the rest as the list paints it.
    void SetPaintOverColumns(bool paint) { m_paintOverColumns = paint; }
    // The room a row's own marks (a check box, an icon) take in the first column, left after the swatch and at the
    // right end: its text is drawn between them, never under them.
    struct CFirstColumnMarks {
        int left = 0;
        int right = 0;
    };
    virtual CFirstColumnMarks GetFirstColumnMarks(const CRect&) const { return {}; }

private:
    // Mirrors the model's items into the window's rows.
    void ShowItems();
    void SetItemTexts(int item);
    // The swatch of every item's colour not drawn yet, beads painted as the design paints them: those of the rows
    // painted as they are painted, the rest once the windows settle or input comes (or the list is filled again).
    void MakeSwatches(const CPattern* design);
    void FinishSwatches();
    // The image of the colour's swatch, made now if it waits; -1 when none.
    int SwatchImage(COLORREF color);
    std::vector<int> GetColumnWidths() const;
    wxWindow* MessageWindow() const;
    void SendFillMessage(bool started) const;
    // The list view: as wide as the widest mfg code beside its swatch.
    void UpdateListLayout();
    // Columns still at their default widths grow to hold their rows' texts whole beside the row's marks.
    void WidenDefaultColumns();
    int ShowMovedItem(int moved);
    void DrawListCell(CDC* dc, const CRect& rect, int item, const CPaletteColor* row);
    void OnCornerButtonDestroy(wxWindowDestroyEvent& event);

    CString m_valueName;
    CColorListData m_viewParams;
    // The record as read: a list left as it was stores nothing, so it cannot undo what a twin list stored.
    std::vector<BYTE> m_readRecord;
    CColorListModel m_model;
    CColumnSortMarks m_marks;
    int m_listMode = 0;
    COLORREF m_backColor = RGB(255, 255, 255);
    wxWindow* m_notifyWindow = nullptr;
    wxWindow* m_messageWindow = nullptr;
    CPaletteCtrl* m_paletteCtrl = nullptr;
    CStyleButton* m_cornerButton = nullptr;
    CColorImageList m_imageList{16, 16};
    // The swatches a fill left to make, each with the first row of its colour and what the fill drew them with.
    struct CSwatchFill {
        const CPattern* design = nullptr;
        CSymbolSet symbols;
        bool plain = false;
        COLORREF back = RGB(255, 255, 255);
        std::vector<CPaletteColor> rows;
        std::map<COLORREF, size_t> rowOf;
    };
    std::optional<CSwatchFill> m_pendingSwatches;
    platform::CSettledWork m_swatchWork{[this] { FinishSwatches(); }, std::chrono::milliseconds(100)};
    // The symbol column's font: the first part's symbol font of the design of the last fill that had one.
    CFont m_symbolFont;
    bool m_hasSymbolFont = false;
    bool m_paintOverColumns = true;
};
