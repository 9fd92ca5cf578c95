#pragma once
// The symbol sheet's owner-drawn lists: three multi-column list boxes of symbol codes (all codes with their use,
// the free codes, a symbol set's codes in order with drag reordering) and the report list of used colours with
// their symbols. Each draws its characters with a symbol font that its page supplies; they paint only, the
// pages own the data.

#include "controls/ui/OwnerDrawList.h"
#include "palette/ColorSet.h"
#include "panels/SymbolListPainting.h"

#include <map>

#include <wx/window.h>

class CImageList;

// A list box of items that run down a column, then into the next column; one item selected at a time. A click
// or a key that moves the selection sends wxEVT_LISTBOX, a double click wxEVT_LISTBOX_DCLICK.
class CSymbolListBoxBase : public wxWindow {
public:
    CSymbolListBoxBase(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size);

    // Not owned; null draws no items.
    void SetSymbolFont(CFont* font);
    CFont* GetSymbolFont() const { return m_font; }

    // The item with its data (the code) at the end; its index.
    int AddItem(ULONG_PTR data);
    void ResetContent();
    int GetCount() const { return static_cast<int>(m_items.size()); }
    ULONG_PTR GetItemData(int item) const;
    BOOL SetItemData(int item, ULONG_PTR data);
    BOOL DeleteItem(int item);
    // -1 when nothing is selected.
    int GetCurSel() const { return m_selected; }
    // Selects and scrolls into view (-1 clears); sends nothing.
    void SetCurSel(int item);

    void SetColumnWidth(int width);
    CRect GetItemRect(int item) const { return Layout().GetItemRect(item); }
    int ItemFromPoint(const CPoint& client) const { return Layout().ItemFromPoint(client, GetCount()); }
    // While off, changes are not painted.
    void SetRedraw(bool redraw);
    void Invalidate();
    bool AcceptsFocus() const override { return true; }

protected:
    virtual void DrawItem(CDC* dc, const CRect& rect, int item, bool selected) = 0;
    // After the items, over them.
    virtual void PaintOverItems(CDC*) {}
    virtual void OnLeftDown(wxMouseEvent& event);
    CMultiColumnLayout Layout() const;
    void ScrollColumns(int delta);
    // Selects by the user's hand and tells the parent.
    void ChooseItem(int item);

private:
    void Paint();
    void UpdateScrollBar();
    void OnLeftDClick(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnScrollWin(wxScrollWinEvent& event);
    void Notify(wxEventType type);

    UINT m_controlId;
    CFont* m_font = nullptr;
    std::vector<ULONG_PTR> m_items;
    int m_selected = -1;
    int m_itemHeight = kSymbolItemHeight;
    int m_columnWidth = kSymbolItemWidth;
    int m_firstColumn = 0;
    bool m_redraw = true;
};

// Every code of the part: blue when selected, red when a colour uses it (data = code + 256), else green.
class CAllSymbolListBox : public CSymbolListBoxBase {
public:
    using CSymbolListBoxBase::CSymbolListBoxBase;

protected:
    void DrawItem(CDC* dc, const CRect& rect, int item, bool selected) override;
};

// The codes no used colour carries, black on white, the selected one white on blue.
class CFreeSymbolListBox : public CSymbolListBoxBase {
public:
    using CSymbolListBoxBase::CSymbolListBoxBase;

protected:
    void DrawItem(CDC* dc, const CRect& rect, int item, bool selected) override;
};

// A symbol set's codes in their order. A symbol dragged onto another item posts "MsgSwap" (target, source) to
// the parent; a marker shows where it would land, the copy cursor over the items and the stop cursor elsewhere.
class CSymbolListBox : public CSymbolListBoxBase {
public:
    CSymbolListBox(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size);

    // The drag's steps, as the mouse drives them.
    void BeginDrag(int item);
    // The item under the point, scrolling when the point is beyond the list's sides; the marker follows.
    void Dragging(const CPoint& client);
    void Dropped(const CPoint& client);
    void CancelDrag();
    bool IsDragging() const { return m_dragSource >= 0; }
    // Whether the copy cursor (over an item) or the stop cursor shows.
    bool IsCopyCursorShown() const { return m_copyCursor; }

protected:
    void DrawItem(CDC* dc, const CRect& rect, int item, bool selected) override;
    void PaintOverItems(CDC* dc) override;
    void OnLeftDown(wxMouseEvent& event) override;

private:
    int ItemFromPointScrolling(const CPoint& client);
    void SetMarker(int item);
    void EndCapture();

    int m_pressed = -1;
    CPoint m_pressPoint;
    int m_dragSource = -1;
    int m_marker = -1;
    bool m_copyCursor = false;
};

// The used colours of a part: the row's swatch from the image list, then over it the colour's symbol in the
// symbol font, its mfg code and bead count. Item data is the colour's index in the list's palette copy.
class CUsedSymbolsListCtrl : public COwnerDrawList {
public:
    CUsedSymbolsListCtrl(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size);

    void SetSymbolFont(CFont* font);
    // The width of a column that shows `text` (a code, a count) whole in the rows' font.
    int GetUsedTextWidth(const CString& text);
    void SetColorSet(const CColorSet& palette);
    // The rows' swatches (not owned) and each row's image index.
    void SetImageList(CImageList* images) { m_images = images; }
    void SetItemImage(int item, int image);
    int GetItemImage(int item) const;
    // The palette copy's colour of a row; null for none.
    const CPaletteColor* GetRowColor(int item) const;

protected:
    void DrawItem(CDC* dc, const CRect& rect, int item, UINT state) override;
    void PaintOverRows(CDC* dc) override;

private:
    CFont* m_font = nullptr;
    CColorSet m_palette;
    CImageList* m_images = nullptr;
    // Image index by item data (the palette index), so refills keep it.
    std::map<ULONG_PTR, int> m_imageOfData;
    CFont m_rowFont;
};
