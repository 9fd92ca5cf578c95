/*
 * Fits one owner-drawn list base to the looks of several dialogs. The constructors settle fonts,
 * row heights, columns and event handlers; the drawing overrides gather a row's text, item data
 * and selection and pass them to free painting functions. Swatch colours and check marks live in
 * the item data and so belong to the row, while crossed rows are remembered by index. Columns that
 * must fill their list are refitted on its size events.
 */
#include "controls/ui/ListControls.h"

#include "controls/ListPainting.h"
#include "foundation/LogFont.h"
#include "foundation/ui/ListServices.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/System.h"
#include "platform/ui/WxString.h"

#include <algorithm>

namespace {

constexpr int kLargeFontHeight = 28;
constexpr int kSmallFontHeight = 13;
constexpr BYTE kCyrillicCharset = 204;

void MakeTahoma(CFont& font, int height) {
    CLogFont lf("Tahoma", height);
    lf.lfCharSet = kCyrillicCharset;
    font.CreateFontIndirect(&lf);
}

// Measures on a memory DC made without a source DC, so the height is known before the list is
// first painted.
int TextHeight(CFont& font) {
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    measure.SelectObject(&font);
    return measure.GetTextExtent("Ag").cy;
}

} // namespace

CListCtrlHigh::CListCtrlHigh(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size, bool header)
    : COwnerDrawList(parent, controlId, pos, size, header) {
    // Both fonts are made first, because the base is given their addresses and TextHeight measures
    // the large one.
    MakeTahoma(m_largeFont, kLargeFontHeight);
    MakeTahoma(m_smallFont, kSmallFontHeight);
    // The rows are as high as the large font; the header takes the small one.
    SetRowFont(&m_largeFont);
    SetHeaderFont(&m_smallFont);
    SetRowHeight(TextHeight(m_largeFont));
}

void CListCtrlHigh::DrawItem(CDC* dc, const CRect& rect, int item, UINT state) {
    // Selection and focus are read at each paint, so GetHighRowState can tell a selected row in
    // the focused list from one in a list that has lost the focus.
    const int rowState = GetHighRowState((state & LVIS_SELECTED) != 0, FindFocus() == this);
    DrawHighRow(dc, rect, GetItemText(item, 0), rowState, &m_smallFont);
}

CListCtrlMenu::CListCtrlMenu(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size)
    : COwnerDrawList(parent, controlId, pos, size, false, wxBORDER_NONE) {
    Bind(wxEVT_MOTION, &CListCtrlMenu::OnMouseMove, this);
}

void CListCtrlMenu::SetMenuFont(CFont* font) {
    m_menuFont = font;
    // A text height of 16 gives rows of 18. A null font leaves the row height as it was. The
    // height is measured only here, so a font changed in place needs another call.
    if (font)
        SetRowHeight(TextHeight(*font) + 2);
    Invalidate();
}

void CListCtrlMenu::DrawItem(CDC* dc, const CRect& rect, int item, UINT state) {
    DrawMenuRow(dc, rect, GetItemText(item, 0), (state & LVIS_SELECTED) != 0, m_menuFont);
}

void CListCtrlMenu::OnMouseMove(wxMouseEvent& event) {
    event.Skip();
    const int row = HitTest(CPoint(event.GetX(), event.GetY()));
    // The pointer moves many times within one row; the owner is notified only for a move that
    // MenuHoverSelects accepts against the present selection.
    if (MenuHoverSelects(row, GetSelected())) {
        SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        // A selection change as any other, so the owner follows the hovered row.
        Notify(wxEVT_LISTBOX);
    }
}

CListPal::CListPal(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size)
    : COwnerDrawList(parent, controlId, pos, size, true) {
    // A chooser's panel grows with its texts and the chooser: the swatches grow with the list.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        FitSwatchColumn();
    });
}

void CListPal::InsertSwatchColumn(const CString& title, int margin) {
    m_margin = margin;
    InsertColumn(0, title, LVCFMT_LEFT, std::max(1, GetClientSize().x - margin));
}

void CListPal::FitSwatchColumn() {
    // m_margin is -1 until InsertSwatchColumn has run, and a size event may come before that.
    if (m_margin < 0 || GetColumnCount() == 0)
        return;
    // A client width of 200 with a margin of 20 gives 180; a list narrower than its margin still
    // gets a column of 1.
    const int width = std::max(1, GetClientSize().x - m_margin);
    if (width != GetColumnWidth(0))
        SetColumnWidth(0, width);
}

void CListPal::DrawItem(CDC* dc, const CRect& rect, int item, UINT) {
    DrawPaletteRow(dc, rect, GetColumnWidth(0), static_cast<COLORREF>(GetItemData(item)));
}

CListCtrlMngFont::CListCtrlMngFont(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size,
                                   RowColor color)
    : COwnerDrawList(parent, controlId, pos, size, true), m_color(std::move(color)) {}

// These are row indices, not item data: after rows are inserted, removed or reordered the caller
// has to pass them again.
void CListCtrlMngFont::SetCrossedItems(const std::vector<int>& items) {
    m_crossed = items;
    Invalidate();
}

void CListCtrlMngFont::PaintOverRows(CDC* dc) {
    CVisibleListItems visible(static_cast<IListItemsView&>(*this));
    // The loop has no step of its own: GetNext moves item to the next visible row and ends the
    // loop when there is none.
    for (long item = 0; visible.GetNext(item);) {
        CRect bounds;
        GetItemRect(static_cast<int>(item), &bounds);
        const CRect box = GetFontRowBoxRect(bounds, GetColumnWidth(0), GetColumnWidth(1), GetColumnWidth(2), GetColumnWidth(3));
        const bool crossed = std::find(m_crossed.begin(), m_crossed.end(), item) != m_crossed.end();
        // A crossed row takes colour 0 without asking the owner. So does a list built with an
        // empty function, since calling an empty std::function throws.
        DrawFontRowBox(dc, box, crossed, crossed || !m_color ? 0 : m_color(GetItemData(item)));
    }
}

CCheckBoxListCtrl::CCheckBoxListCtrl(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size)
    : COwnerDrawList(parent, controlId, pos, size, false) {
    // An initial width of 100 gives a column of 96, and a default width of -1 gives 200. The first
    // size event replaces either by the client width, at least 20.
    InsertColumn(0, CString(), LVCFMT_LEFT, size.x > 0 ? std::max(20, size.x - 4) : 200);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        SetColumnWidth(0, std::max(20, GetClientSize().x));
    });
}

void CCheckBoxListCtrl::SetItems(const std::vector<CString>& paths) {
    DeleteAllItems();
    for (const CString& name : GetFileListNames(paths))
        AddItem(GetItemCount(), name.c_str(), false);
}

int CCheckBoxListCtrl::AddItem(int index, const char* text, bool checked) {
    const int row = InsertItem(index, CString(text ? text : ""));
    // The check state goes to the row that InsertItem reports, which need not be the index asked
    // for.
    SetItemData(row, checked ? 1 : 0);
    return row;
}
