/*
 * Draws and drives the symbol sheet's lists. The base list box lays items out in columns, keeps
 * one data value per item and turns mouse, keys and scroll bar into a selection or a first visible
 * column; derived lists supply the drawing. CSymbolListBox adds a drag on top: press, motion past
 * a threshold, marker, then a message to the parent on the drop. The used-colours list instead
 * builds on an owner-drawn report list, with palette indices as item data and symbols painted in a
 * second pass.
 */
#include "panels/ui/SymbolListBoxes.h"

#include "foundation/LogFont.h"
#include "foundation/ui/ListServices.h"
#include "foundation/ui/RegisteredMessages.h"
#include "platform/Resources.h"
#include "platform/dc/DC.h"
#include "platform/dc/Icon.h"
#include "platform/dc/System.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/WindowDC.h"

#include <wx/cursor.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdlib>

namespace {

// How far the pointer moves with the button down before a press becomes a drag.
constexpr int kDragDistance = 3;
constexpr COLORREF kGridColor = RGB(192, 192, 192);
// The program's arrow with a plus: a drop here copies.
constexpr UINT kCopyCursor = 611;

// Without the resource library, the cursor or a usable size the stock hand is returned, so a drag
// still shows a cursor.
wxCursor CopyCursor() {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    const auto image = library != nullptr ? library->Cursor(kCopyCursor) : std::nullopt;
    if (!image || image->width <= 0 || image->height <= 0)
        return wxCursor(wxCURSOR_HAND);
    wxImage picture = platform::ToWxImage(*image);
    // The hot spot travels as image options, which wxCursor reads while it is being built; set
    // later they would have no effect.
    picture.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, image->hotSpot.x);
    picture.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, image->hotSpot.y);
    return wxCursor(picture);
}

} // namespace

// ---- The multi-column list box ----

CSymbolListBoxBase::CSymbolListBoxBase(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, wxID_ANY, pos, size, wxBORDER_SUNKEN | wxHSCROLL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_controlId(controlId) {
    // Turns off the separate background erase, as Paint fills the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    platform::WindowBacking::Of(this).SetPainter([this] { Paint(); });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) { OnLeftDown(event); });
    Bind(wxEVT_LEFT_DCLICK, &CSymbolListBoxBase::OnLeftDClick, this);
    Bind(wxEVT_KEY_DOWN, &CSymbolListBoxBase::OnKeyDown, this);
    // One column per wheel event, whatever the rotation's size; turning up moves towards the first
    // column.
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) { ScrollColumns(event.GetWheelRotation() > 0 ? -1 : 1); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        // A delta of 0 moves nothing by itself, but it pulls the first column back into range for
        // the new size and updates the scroll bar.
        ScrollColumns(0);
        Invalidate();
    });
    for (const auto type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &CSymbolListBoxBase::OnScrollWin, this);
    for (const auto type : {wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS})
        Bind(type, [this](wxFocusEvent& event) {
            Invalidate();
            event.Skip();
        });
}

// Keeps the pointer, not a copy: the font must stay alive as long as the list may paint with it.
void CSymbolListBoxBase::SetSymbolFont(CFont* font) {
    m_font = font;
    Invalidate();
}

int CSymbolListBoxBase::AddItem(ULONG_PTR data) {
    m_items.push_back(data);
    UpdateScrollBar();
    Invalidate();
    return GetCount() - 1;
}

void CSymbolListBoxBase::ResetContent() {
    m_items.clear();
    m_selected = -1;
    m_firstColumn = 0;
    UpdateScrollBar();
    Invalidate();
}

// Returns 0 for an item out of range, which can't be told apart from a stored 0.
ULONG_PTR CSymbolListBoxBase::GetItemData(int item) const {
    return item >= 0 && item < GetCount() ? m_items[static_cast<size_t>(item)] : 0;
}

BOOL CSymbolListBoxBase::SetItemData(int item, ULONG_PTR data) {
    if (item < 0 || item >= GetCount())
        return FALSE;
    m_items[static_cast<size_t>(item)] = data;
    Invalidate();
    return TRUE;
}

BOOL CSymbolListBoxBase::DeleteItem(int item) {
    if (item < 0 || item >= GetCount())
        return FALSE;
    m_items.erase(m_items.begin() + item);
    // The selection stays with its item: with 5 selected, deleting 2 makes it 4, while deleting 5
    // leaves none. No event is sent.
    if (m_selected == item)
        m_selected = -1;
    else if (m_selected > item)
        --m_selected;
    // The removed item may have been alone in the last column, so the first column is clamped
    // again.
    ScrollColumns(0);
    UpdateScrollBar();
    Invalidate();
    return TRUE;
}

// Selects without notifying, for use from code; user input goes through ChooseItem, which sends
// the event. An item out of range clears the selection.
void CSymbolListBoxBase::SetCurSel(int item) {
    m_selected = item >= 0 && item < GetCount() ? item : -1;
    if (m_selected >= 0) {
        m_firstColumn = Layout().ScrollToShow(m_selected, GetCount());
        UpdateScrollBar();
    }
    Invalidate();
}

void CSymbolListBoxBase::SetColumnWidth(int width) {
    // At least 1, so the layout is not given a zero or negative column width.
    m_columnWidth = std::max(1, width);
    ScrollColumns(0);
    UpdateScrollBar();
    Invalidate();
}

// Turned off around many changes, it makes Invalidate do nothing; turning it on again repaints
// once for them all.
void CSymbolListBoxBase::SetRedraw(bool redraw) {
    m_redraw = redraw;
    if (redraw)
        Invalidate();
}

// Built afresh from the current client size and first column on each call. A copy taken before a
// scroll still describes the old position.
CMultiColumnLayout CSymbolListBoxBase::Layout() const {
    CMultiColumnLayout layout;
    const wxSize client = GetClientSize();
    layout.itemHeight = m_itemHeight;
    layout.columnWidth = m_columnWidth;
    layout.clientWidth = client.x;
    layout.clientHeight = client.y;
    layout.firstColumn = m_firstColumn;
    return layout;
}

void CSymbolListBoxBase::ScrollColumns(int delta) {
    const CMultiColumnLayout layout = Layout();
    // The last column that may stand first. With 10 columns and 4 visible it is 6, so a delta of 4
    // from column 5 stops at 6; when everything fits it is 0.
    const int last = std::max(0, layout.GetColumnCount(GetCount()) - layout.GetVisibleColumns());
    const int first = std::clamp(m_firstColumn + delta, 0, last);
    if (first != m_firstColumn) {
        m_firstColumn = first;
        Invalidate();
    }
    UpdateScrollBar();
}

void CSymbolListBoxBase::UpdateScrollBar() {
    const CMultiColumnLayout layout = Layout();
    const int columns = layout.GetColumnCount(GetCount());
    const int visible = layout.GetVisibleColumns();
    // A range of 0 makes the scroll bar go away when all columns fit.
    SetScrollbar(wxHORIZONTAL, m_firstColumn, visible, columns > visible ? columns : 0);
}

// The backing and the window are both marked, since the painting is registered with the backing.
// Refresh skips the erase because Paint covers the background.
void CSymbolListBoxBase::Invalidate() {
    if (!m_redraw)
        return;
    platform::WindowBacking::Of(this).InvalidateAll();
    Refresh(false);
}

void CSymbolListBoxBase::Paint() {
    CPaintDC dc(this);
    const wxSize client = GetClientSize();
    dc.FillSolidRect(0, 0, client.x, client.y, GetSysColor(COLOR_WINDOW));
    const CMultiColumnLayout layout = Layout();
    const int first = m_firstColumn * layout.GetRowsPerColumn();
    // One column more than the visible count, so that a column cut by the right edge is painted
    // too. With 8 rows, first column 2 and 4 visible, items 16 to 55 are drawn.
    const int last = std::min(GetCount(), first + (layout.GetVisibleColumns() + 1) * layout.GetRowsPerColumn());
    for (int item = first; item < last; ++item)
        DrawItem(&dc, layout.GetItemRect(item), item, item == m_selected);
    // Comes after the items so that a derived list's marker lies on top of them.
    PaintOverItems(&dc);
}

// Sent synchronously under the window's own wx id, not m_controlId, with the selected item as the
// event's integer.
void CSymbolListBoxBase::Notify(wxEventType type) {
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetInt(m_selected);
    ProcessWindowEvent(event);
}

// The way in for user choices: choosing the selected item again, or none, sends no event.
void CSymbolListBoxBase::ChooseItem(int item) {
    if (item < 0 || item >= GetCount() || item == m_selected)
        return;
    SetCurSel(item);
    Notify(wxEVT_LISTBOX);
}

void CSymbolListBoxBase::OnLeftDown(wxMouseEvent& event) {
    SetFocus();
    ChooseItem(ItemFromPoint(CPoint(event.GetX(), event.GetY())));
    event.Skip();
}

void CSymbolListBoxBase::OnLeftDClick(wxMouseEvent& event) {
    const int item = ItemFromPoint(CPoint(event.GetX(), event.GetY()));
    if (item < 0)
        return;
    ChooseItem(item);
    // Sent even when the item was already selected, where ChooseItem stays silent.
    Notify(wxEVT_LISTBOX_DCLICK);
}

void CSymbolListBoxBase::OnKeyDown(wxKeyEvent& event) {
    // Left and Right move by a full column, so with 8 rows Left from item 10 goes to 2.
    const int rows = Layout().GetRowsPerColumn();
    int item = m_selected;
    switch (event.GetKeyCode()) {
    case WXK_UP:
        item = std::max(0, item - 1);
        break;
    case WXK_DOWN:
        item = std::min(GetCount() - 1, item + 1);
        break;
    case WXK_LEFT:
        item = std::max(0, item - rows);
        break;
    case WXK_RIGHT:
        // With nothing selected, -1 counts as item 0 here, so the step lands on the item one
        // column to the right.
        item = std::min(GetCount() - 1, std::max(0, item) + rows);
        break;
    case WXK_HOME:
        item = 0;
        break;
    case WXK_END:
        item = GetCount() - 1;
        break;
    default:
        event.Skip();
        return;
    }
    // In an empty list the keys yield 0 or less, or an index past the end, and ChooseItem turns
    // those down.
    ChooseItem(item);
}

// Works out a wanted first column without checking it; ScrollColumns clamps it. That is why the
// item count can serve as the target for the end.
void CSymbolListBoxBase::OnScrollWin(wxScrollWinEvent& event) {
    const int page = Layout().GetVisibleColumns();
    const wxEventType type = event.GetEventType();
    int first = m_firstColumn;
    if (type == wxEVT_SCROLLWIN_TOP)
        first = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        first = GetCount();
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        --first;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        ++first;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        first -= page;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        first += page;
    else
        first = event.GetPosition();
    ScrollColumns(first - m_firstColumn);
}

// ---- The three symbol lists ----

void CAllSymbolListBox::DrawItem(CDC* dc, const CRect& rect, int item, bool selected) {
    DrawAllSymbolItem(dc, rect, GetItemData(item), selected, GetSymbolFont());
}

void CFreeSymbolListBox::DrawItem(CDC* dc, const CRect& rect, int item, bool selected) {
    DrawFreeSymbolItem(dc, rect, static_cast<int>(GetItemData(item)), selected, GetSymbolFont());
}

// The handlers form one sequence: OnLeftDown notes the item and captures the mouse, motion past
// the threshold starts the drag, and the button coming up ends it with a drop or a plain release.
CSymbolListBox::CSymbolListBox(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size)
    : CSymbolListBoxBase(parent, controlId, pos, size) {
    // A press over an item holds the mouse until the button comes up, wherever that is.
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        event.Skip();
        const CPoint point(event.GetX(), event.GetY());
        // The distance counts on each axis separately: 3 pixels is still a click, 4 starts the
        // drag.
        if (!IsDragging() && m_pressed >= 0 &&
            (std::abs(point.x - m_pressPoint.x) > kDragDistance || std::abs(point.y - m_pressPoint.y) > kDragDistance))
            BeginDrag(m_pressed);
        if (IsDragging())
            Dragging(point);
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        m_pressed = -1;
        if (IsDragging())
            Dropped(CPoint(event.GetX(), event.GetY()));
        else
            EndCapture();
    });
    // wxWidgets expects a window that captures the mouse to handle losing it; the drag is given up
    // without a drop.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_pressed = -1;
        CancelDrag();
    });
}

void CSymbolListBox::DrawItem(CDC* dc, const CRect& rect, int item, bool selected) {
    DrawSymbolListItem(dc, rect, static_cast<int>(GetItemData(item)), selected, GetSymbolFont());
}

void CSymbolListBox::PaintOverItems(CDC* dc) {
    if (m_marker >= 0)
        DrawInsertionMarker(dc, GetItemRect(m_marker));
}

void CSymbolListBox::OnLeftDown(wxMouseEvent& event) {
    // The base goes first, so a press focuses the list and selects the item even if it then
    // becomes a drag.
    CSymbolListBoxBase::OnLeftDown(event);
    m_pressPoint = CPoint(event.GetX(), event.GetY());
    m_pressed = ItemFromPoint(m_pressPoint);
    if (m_pressed >= 0 && !HasCapture())
        CaptureMouse();
}

void CSymbolListBox::BeginDrag(int item) {
    if (item < 0 || item >= GetCount())
        return;
    m_dragSource = item;
    if (!HasCapture())
        CaptureMouse();
}

// Scrolls one column per call while the pointer is outside, back for left or above, onward for
// right or below. The lookup comes after the scroll, so it sees the new columns.
int CSymbolListBox::ItemFromPointScrolling(const CPoint& client) {
    const wxSize size = GetClientSize();
    if (client.x < 0 || client.y < 0)
        ScrollColumns(-1);
    else if (client.x >= size.x || client.y >= size.y)
        ScrollColumns(1);
    return ItemFromPoint(client);
}

void CSymbolListBox::Dragging(const CPoint& client) {
    if (!IsDragging())
        return;
    const int item = ItemFromPointScrolling(client);
    SetMarker(item);
    // Off the items there is no place to drop, which the no-entry cursor shows.
    m_copyCursor = item >= 0;
    SetCursor(m_copyCursor ? CopyCursor() : wxCursor(wxCURSOR_NO_ENTRY));
}

void CSymbolListBox::Dropped(const CPoint& client) {
    // Saved first, because EndCapture resets the source to -1.
    const int source = m_dragSource;
    EndCapture();
    if (source < 0)
        return;
    const int target = ItemFromPoint(client);
    // The list doesn't rearrange its items: the parent gets the target in WPARAM and the source in
    // LPARAM and carries out the change.
    if (IsSymbolDropSwap(source, target, GetCount()))
        kMsgSwap.Post(GetParent(), static_cast<WPARAM>(target), static_cast<LPARAM>(source));
}

void CSymbolListBox::CancelDrag() {
    EndCapture();
}

void CSymbolListBox::SetMarker(int item) {
    // Dragging calls this on pointer moves, so an unchanged marker must not cause a repaint.
    if (item == m_marker)
        return;
    m_marker = item;
    Invalidate();
}

// Common end of a click, a drop and a cancelled drag: clears the drag state, marker and cursor.
void CSymbolListBox::EndCapture() {
    m_dragSource = -1;
    m_copyCursor = false;
    SetMarker(-1);
    SetCursor(wxNullCursor);
    // wxWidgets asserts when the mouse is released by a window that doesn't hold it, and the
    // capture may already be gone.
    if (HasCapture())
        ReleaseMouse();
}

// ---- The used colours ----

CUsedSymbolsListCtrl::CUsedSymbolsListCtrl(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size)
    : COwnerDrawList(parent, controlId, pos, size, true) {
    // The texts' font fixes the row height.
    CLogFont font("Arial", 20);
    // If the font can't be created, the list keeps its default font and row height.
    if (m_rowFont.CreateFontIndirect(&font)) {
        SetRowFont(&m_rowFont);
        CDC measure;
        measure.CreateCompatibleDC(nullptr);
        measure.SelectObject(&m_rowFont);
        // The text height plus 2, but at least 18: a height of 20 gives 22, one of 14 gives 18.
        SetRowHeight(std::max(18, static_cast<int>(measure.GetTextExtent("Ag").cy) + 2));
    }
}

// Measures in the row font on a memory context, so a column can be sized to its text outside
// painting.
int CUsedSymbolsListCtrl::GetUsedTextWidth(const CString& text) {
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    measure.SelectObject(GetRowFont());
    return static_cast<int>(measure.GetTextExtent(text).cx) + kUsedTextMargin;
}

void CUsedSymbolsListCtrl::SetSymbolFont(CFont* font) {
    m_font = font;
    Invalidate();
}

// The list draws from its own palette member, so later edits to the caller's set show after
// another call.
void CUsedSymbolsListCtrl::SetColorSet(const CColorSet& palette) {
    m_palette = palette;
    Invalidate();
}

void CUsedSymbolsListCtrl::SetItemImage(int item, int image) {
    if (item >= 0 && item < GetItemCount()) {
        // Stored under the item's data, not its row, so the image stays with its colour when rows
        // move; rows with equal data share one.
        m_imageOfData[GetItemData(item)] = image;
        Invalidate();
    }
}

int CUsedSymbolsListCtrl::GetItemImage(int item) const {
    const auto found = m_imageOfData.find(GetItemData(item));
    return item >= 0 && item < GetItemCount() && found != m_imageOfData.end() ? found->second : -1;
}

const CPaletteColor* CUsedSymbolsListCtrl::GetRowColor(int item) const {
    if (item < 0 || item >= GetItemCount())
        return nullptr;
    // Here too the item data is a palette index.
    return m_palette.GetColor(static_cast<int>(GetItemData(item)));
}

void CUsedSymbolsListCtrl::DrawItem(CDC* dc, const CRect& rect, int item, UINT state) {
    COwnerDrawList::DrawItem(dc, rect, item, state);
    const int image = GetItemImage(item);
    if (m_images != nullptr && image >= 0) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(*m_images, &cx, &cy);
        // Centred vertically: a 16-pixel image in a 22-pixel row starts 3 pixels down.
        m_images->Draw(dc, image, CPoint(rect.left + 2, rect.top + (rect.Height() - cy) / 2), ILD_TRANSPARENT);
    }
    // Grid lines between the columns and below the row.
    int x = rect.left;
    for (int column = 0; column < GetColumnCount(); ++column) {
        x += GetColumnWidth(column);
        // The line takes the column's last pixel: widths of 50 and 80 put lines at offsets 49 and
        // 129.
        dc->FillSolidRect(x - 1, rect.top, 1, rect.Height(), kGridColor);
    }
    dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, kGridColor);
}

// Draws the symbol texts after the rows. Until a symbol font is set they are left out.
void CUsedSymbolsListCtrl::PaintOverRows(CDC* dc) {
    if (m_font == nullptr)
        return;
    const bool focused = FindFocus() == this;
    const int width0 = GetColumnWidth(0), width1 = GetColumnWidth(1);
    CVisibleListItems visible(static_cast<IListItemsView&>(*this));
    for (long item = 0; visible.GetNext(item);) {
        CRect rect;
        GetItemRect(static_cast<int>(item), &rect);
        // The selected look is passed on when the list has the focus; otherwise a selected row's
        // texts are drawn as normal ones.
        if (const CPaletteColor* color = GetRowColor(static_cast<int>(item)))
            DrawUsedSymbolTexts(dc, rect, *color, focused && GetItemState(static_cast<int>(item), LVIS_SELECTED) != 0,
                                m_font, GetRowFont(), width0, width1);
    }
}
