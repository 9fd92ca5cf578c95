#pragma once
// The owner-drawn lists of the dialogs: tall two-line rows (the wizard's design chooser), menu-like rows (the
// recent lists), palette swatches (the palette open dialog) and font rows with a colour box (the PDF layout
// page); and the file list of the palette replacement dialog.

#include "controls/ui/OwnerDrawList.h"

#include <functional>


class CListCtrlHigh : public COwnerDrawList {
public:
    CListCtrlHigh(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size, bool header = true);

protected:
    void DrawItem(CDC* dc, const CRect& rect, int item, UINT state) override;

private:
    CFont m_largeFont;
    CFont m_smallFont;
};

class CListCtrlMenu : public COwnerDrawList {
public:
    // Without a border, as a menu.
    CListCtrlMenu(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size);
    // The rows' font; the owner keeps it alive.
    void SetMenuFont(CFont* font);

protected:
    void DrawItem(CDC* dc, const CRect& rect, int item, UINT state) override;

private:
    void OnMouseMove(wxMouseEvent& event);
    CFont* m_menuFont = nullptr;
};

// One column; each row's item data is the COLORREF of its swatch.
class CListPal : public COwnerDrawList {
public:
    CListPal(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size);
    // The swatch column: titled, as wide as the client area less `margin`, and kept so as the list is resized.
    void InsertSwatchColumn(const CString& title, int margin);

protected:
    void DrawItem(CDC* dc, const CRect& rect, int item, UINT state) override;

private:
    void FitSwatchColumn();
    int m_margin = -1;
};

// Report rows painted as a list paints them, then from the fourth column on a box in the colour of the row's
// record (the owner's function of the item data), or a crossed box for the rows listed as without colour.
class CListCtrlMngFont : public COwnerDrawList {
public:
    using RowColor = std::function<COLORREF(ULONG_PTR itemData)>;
    CListCtrlMngFont(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size, RowColor color);
    void SetCrossedItems(const std::vector<int>& items);

protected:
    void PaintOverRows(CDC* dc) override;

private:
    RowColor m_color;
    std::vector<int> m_crossed;
};

// Files by their bare names, each row unchecked: a painted report of one column without a header, reached by the
// dialogs' list calls as a list box is; a row's check state is its item data (1 checked, 0 not).
class CCheckBoxListCtrl : public COwnerDrawList {
public:
    CCheckBoxListCtrl(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size);
    // Replaces the rows by the paths' names (no folder, no extension).
    void SetItems(const std::vector<CString>& paths);
    // Inserts a row at the index with its check state; the row's index.
    int AddItem(int index, const char* text, bool checked);
};
