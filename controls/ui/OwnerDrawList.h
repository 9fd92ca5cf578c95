#pragma once
// The suite's painted list: rows and report columns held here and painted through the window's backing by
// DrawItem on a CDC, with the list control's item calls the dialogs use. A click or a key selects a row and
// sends wxEVT_LISTBOX, a double click wxEVT_LISTBOX_DCLICK, so a dialog sees list notifications under
// the list's control id.

#include "controls/ColorListAccess.h"
#include "foundation/ui/ListServices.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Icon.h"

#include <vector>

#include <wx/ctrlsub.h>
#include <wx/window.h>

class CDC;

// Item states and the search flag, numbered as list controls number them.
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr int LVCFMT_LEFT = 0;

// Also an item container (first column's texts, item data as client data), so a dialog's list calls by control
// id reach it as they reach a list box.
class COwnerDrawList : public wxWindow, public wxItemContainer, public IListCtrlCalls, public IListItemsView {
public:
    // `header`: report columns with a header row above the rows.
    COwnerDrawList(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size, bool header,
                   long border = wxBORDER_SIMPLE);
    ~COwnerDrawList() override;

    // Columns.
    int InsertColumn(int index, const CString& heading, int format = LVCFMT_LEFT, int width = 100);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);
    BOOL DeleteColumn(int column);
    CString GetColumnHeading(int column) const;
    BOOL SetColumnHeading(int column, const CString& heading);
    // The column whose x extent holds a client x (the header scrolls sideways with the rows); -1 past the last.
    int HeaderHitTest(int x) const;
    // How far the report is scrolled sideways: the rows' and header's x origin is -GetScrollX().
    int GetScrollX() const { return m_left; }
    // The sum of the column widths.
    int GetColumnsWidth() const;
    bool HasHeader() const { return m_header; }
    int GetHeaderHeight() const;
    // The window height that shows the header and `rows` whole rows, with the border and scroll bars it has now.
    int HeightForRows(int rows) const;
    // The width a column needs to show its heading and every row's text whole, a row's picture included.
    int ColumnWidthToFit(int column);

    // Rows.
    int InsertItem(int index, const CString& text);
    BOOL SetItemText(int item, int subItem, const CString& text);
    CString GetItemText(int item, int subItem) const;
    BOOL SetItemData(int item, ULONG_PTR data);
    ULONG_PTR GetItemData(int item) const;
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    // Empties the list and gives it count rows without text, with one scroll bar update and one repaint for them
    // all rather than one for each row.
    void ResetItems(int count);
    // LVNI_SELECTED: the next selected row after `after`; LVNI_ALL: the next row.
    int GetNextItem(int after, UINT flags) const;
    // LVIS_SELECTED in the mask selects or deselects the row: a list of several selected rows adds it to them,
    // a single-selection list selects it alone.
    BOOL SetItemState(int item, UINT state, UINT mask);
    // Several rows may be selected: Ctrl+click adds or takes off one, Shift+click and Shift+arrows a range.
    void SetMultipleSelection(bool multiple) { m_multiple = multiple; }
    // Takes the selection off every row.
    void DeselectAll();
    UINT GetItemState(int item, UINT mask) const;
    BOOL GetItemRect(int item, CRect* rect) const;
    // The row at a client point; -1 outside the rows.
    int HitTest(const CPoint& point) const;
    int GetRowHeight() const { return m_rowHeight; }
    void SetRowHeight(int height);
    // The rows' font (owned by the caller); null for the window's own.
    void SetRowFont(CFont* font);
    CFont* GetRowFont();
    void SetHeaderFont(CFont* font) { m_headerFont = font; }
    // The column width that shows a heading whole in the header's font.
    int GetHeadingWidth(const CString& heading);
    // Small pictures left of the first column's text (the list is borrowed); an item's image index, -1 for none.
    void SetImageList(CImageList* images);
    BOOL SetItemImage(int item, int image);
    int GetItemImage(int item) const;

    // IListCtrlCalls
    int GetItemCount() const override { return static_cast<int>(m_rows.size()); }
    int GetNextSelectedItem(int after) const override { return GetNextItem(after, LVNI_SELECTED); }
    // The first shown row (list layout: the first of the first shown column).
    int GetTopIndex() const override;
    int GetCountPerPage() const override;
    void EnsureVisible(int row, bool partialOK) override;
    // Selects the row alone.
    void SelectItem(int row) override;

    // List layout: no header, the rows flow down columns of `columnWidth` and scroll sideways a column at a time.
    void SetListLayout(bool list, int columnWidth);
    bool IsListLayout() const { return m_listLayout; }
    int GetRowsPerColumn() const;

    void Invalidate();
    bool AcceptsFocus() const override { return true; }

    // IListItemsView
    long ListItemCount() const override { return GetItemCount(); }
    long ListTopItem() const override { return m_top; }
    int ListCountPerPage() const override { return GetCountPerPage(); }
    long ListNextItem(long after, bool selectedOnly) const override;
    bool ListItemRect(long item, CRect& rect) const override;
    CRect ListClientRect() const override;
    // Adds the row to the selection (a list of several selected rows keeps the others).
    void ListSelectItem(long item) override { SetItemState(static_cast<int>(item), LVIS_SELECTED, LVIS_SELECTED); }
    void ListEnsureVisible(long item) override { EnsureVisible(static_cast<int>(item), false); }

    // A greyed list stays sensitive (GTK gives an insensitive window no clicks at all) but paints itself grey
    // and drops its input, except that a right click becomes a context-menu event for the windows above it.
    void SetGreyed(bool greyed);
    bool IsGreyed() const { return m_greyed; }

    // wxItemContainer
    unsigned int GetCount() const override { return static_cast<unsigned int>(GetItemCount()); }
    wxString GetString(unsigned int n) const override;
    void SetString(unsigned int n, const wxString& text) override;
    // The row alone and in view; wxNOT_FOUND takes the selection off.
    void SetSelection(int n) override;
    // The focused selected row, else the first selected; wxNOT_FOUND for none.
    int GetSelection() const override;

protected:
    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                      wxClientDataType type) override;
    void DoClear() override { DeleteAllItems(); }
    void DoDeleteOneItem(unsigned int n) override { DeleteItem(static_cast<int>(n)); }
    void DoSetItemClientData(unsigned int n, void* clientData) override;
    void* DoGetItemClientData(unsigned int n) const override;

    // One row in its rectangle; `state` holds LVIS_SELECTED and LVIS_FOCUSED (the list has the focus).
    virtual void DrawItem(CDC* dc, const CRect& rect, int item, UINT state);
    // After the rows, over them.
    virtual void PaintOverRows(CDC*) {}
    // A left click on a column's header (it selects no row).
    virtual void OnHeaderClick(int) {}
    // A left click on the rows, after the selection moved; `item` -1 below the last row.
    virtual void OnRowClick(const CPoint&, int) {}
    // The right button went down over the rows; `ctrl`: with Ctrl held.
    virtual void OnRightDown(const CPoint&, bool) {}
    // The left button went down on a row and the pointer then moved past the drag threshold.
    virtual void OnBeginDrag(int, const CPoint&) {}
    // The pointer moved, and the left button came up (also outside the window while it holds the capture).
    virtual void OnPointerMove(const CPoint&) {}
    virtual void OnLeftButtonUp(const CPoint&) {}
    // The selection moved to `item` by the mouse or the keyboard: the row alone, or with Ctrl held in a list of
    // several it is added or taken off, with Shift the rows from the anchor to it.
    void ChooseItem(int item, bool ctrl = false, bool shift = false);
    // Sends the list notification with the focused row.
    void Notify(wxEventType type);
    // The rectangle of the rows below the header.
    CRect GetRowsRect() const;
    int GetSelected() const { return m_selected; }

private:
    struct Row {
        std::vector<CString> texts;
        ULONG_PTR data = 0;
        int image = -1;
        bool selected = false;
    };
    struct Column {
        CString heading;
        int width = 100;
    };
    void Paint();
    void DrawHeader(CDC* dc);
    void SetTop(int top);
    void UpdateScrollBar();
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnRightButton(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnScrollWin(wxScrollWinEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void SetLeft(int left);
    // Sets every row's flag to whether it lies in [first, last]; true when one changed.
    bool SelectOnly(int first, int last);
    void ColumnsChanged();
    // The scroll range sideways: the columns' width in a report, the columns of rows in list layout.
    int GetContentWidth() const;

    bool m_header;
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    // The focused row (the last chosen), -1 for none; the selected rows carry their own flag.
    int m_selected = -1;
    // Where a Shift range starts.
    int m_anchor = -1;
    bool m_multiple = false;
    int m_top = 0;
    int m_rowHeight = 16;
    CFont* m_rowFont = nullptr;
    CFont* m_headerFont = nullptr;
    CFont m_ownFont;
    CImageList* m_images = nullptr;
    bool m_greyed = false;
    int m_left = 0;
    bool m_listLayout = false;
    int m_listColumnWidth = 100;
    // Where the left button went down on a row, until a drag begins or the button comes up.
    int m_pressedItem = -1;
    CPoint m_pressedAt;
};

// Sends a greyed window's right click at a client point up the window chain as a context-menu event.
void SendGreyedContextMenu(wxWindow* window, const wxPoint& client);
