/*
 * Implements a list that paints its own rows in two layouts: a report with columns, which scrolls
 * down by rows and sideways by pixels, and a list layout, which fills columns of items from top to
 * bottom and scrolls only sideways. Mouse and key input is turned into a row and passed to
 * ChooseItem, which updates the selected flags in m_rows and sends an event; selection calls from
 * the program change the same flags silently. m_selected is the current row, which need not be a
 * selected one, and m_anchor is the fixed end of a Shift range. Scrolling goes through SetTop and
 * SetLeft, which clamp the offsets and update the bars. Painting and hit-testing share one
 * geometry, so GetItemRect and HitTest must change together.
 */
#include "controls/ui/OwnerDrawList.h"

#include "platform/dc/DC.h"
#include "platform/dc/System.h"
#include "platform/ui/StillStyle.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WxFont.h"
#include "platform/ui/WxString.h"

#include <algorithm>
#include <cstdlib>

#include <wx/settings.h>

namespace {

// The blank on each side of a cell's text; the width calculations and the drawing code both use it
// and have to agree.
constexpr int kTextIndent = 2;
// One step of the sideways scroll bar's arrows and of the arrow keys in a report.
constexpr int kSidewaysLine = 16;

} // namespace

// The dialog that makes the list knows it by its control id (its host's map); the list itself never needs it.
COwnerDrawList::COwnerDrawList(wxWindow* parent, UINT /*controlId*/, const wxPoint& pos, const wxSize& size,
                               bool header, long border)
    : wxWindow(parent, wxID_ANY, pos, size, border | wxVSCROLL | wxHSCROLL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_header(header) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The window's own font is the fallback that GetRowFont returns until SetRowFont supplies
    // another.
    const LOGFONT font = platform::WxFontToLogFont(GetFont());
    m_ownFont.CreateFontIndirect(&font);
    // A row is as high as the font's text.
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    measure.SelectObject(&m_ownFont);
    // Two pixels are added to the text height, so text 15 high gives rows of 17. The height
    // divides positions elsewhere and must never be 0.
    m_rowHeight = std::max(1, static_cast<int>(measure.GetTextExtent("Ag").cy) + 2);
    platform::WindowBacking::Of(this).SetPainter([this] { Paint(); });
    Bind(wxEVT_LEFT_DOWN, &COwnerDrawList::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &COwnerDrawList::OnLeftDClick, this);
    Bind(wxEVT_LEFT_UP, &COwnerDrawList::OnLeftUp, this);
    Bind(wxEVT_MOTION, &COwnerDrawList::OnMotion, this);
    Bind(wxEVT_RIGHT_DOWN, &COwnerDrawList::OnRightButton, this);
    Bind(wxEVT_MOUSEWHEEL, &COwnerDrawList::OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &COwnerDrawList::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        Invalidate();
        e.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        Invalidate();
        e.Skip();
    });
    // A larger window can make the current offsets too big, so both are passed through their
    // clamps again. The bars need their own update, because SetTop and SetLeft return early when
    // the offset stays the same although the page size has changed.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        SetTop(m_top);
        SetLeft(m_left);
        UpdateScrollBar();
        Invalidate();
    });
    for (const auto type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &COwnerDrawList::OnScrollWin, this);
    UpdateScrollBar();
    // Its scroll bars would otherwise fade into their overlay look after the window's first paint, the whole list
    // repainted every frame.
    platform::ShowScrollBarsStill(*this);
}

COwnerDrawList::~COwnerDrawList() = default;

// An index out of range is clamped, so -1 inserts at the front; the index really used is returned.
// The third argument is ignored.
int COwnerDrawList::InsertColumn(int index, const CString& heading, int, int width) {
    index = std::clamp(index, 0, GetColumnCount());
    m_columns.insert(m_columns.begin() + index, Column{heading, width});
    for (Row& row : m_rows) {
        // Rows may hold fewer texts than there are columns. Inserting at 1 turns the texts a, b
        // into a, blank, b; inserting at 2 leaves them alone, as a missing text reads as blank
        // anyway.
        if (static_cast<int>(row.texts.size()) > index)
            row.texts.insert(row.texts.begin() + index, CString());
    }
    ColumnsChanged();
    return index;
}

int COwnerDrawList::GetColumnWidth(int column) const {
    if (column < 0 || column >= GetColumnCount())
        return 0;
    return m_columns[column].width;
}

// A negative width is stored as 0.
BOOL COwnerDrawList::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= GetColumnCount())
        return FALSE;
    m_columns[column].width = std::max(0, width);
    ColumnsChanged();
    return TRUE;
}

BOOL COwnerDrawList::DeleteColumn(int column) {
    if (column < 0 || column >= GetColumnCount())
        return FALSE;
    m_columns.erase(m_columns.begin() + column);
    // The texts behind the column move down with it, so they stay under their headings; rows too
    // short to have a text there need no change.
    for (Row& row : m_rows)
        if (static_cast<int>(row.texts.size()) > column)
            row.texts.erase(row.texts.begin() + column);
    ColumnsChanged();
    return TRUE;
}

CString COwnerDrawList::GetColumnHeading(int column) const {
    return column >= 0 && column < GetColumnCount() ? m_columns[column].heading : CString();
}

BOOL COwnerDrawList::SetColumnHeading(int column, const CString& heading) {
    if (column < 0 || column >= GetColumnCount())
        return FALSE;
    m_columns[column].heading = heading;
    Invalidate();
    return TRUE;
}

// Narrower columns can leave m_left beyond the new end, so it is clamped before the bars are set.
void COwnerDrawList::ColumnsChanged() {
    SetLeft(m_left);
    UpdateScrollBar();
    Invalidate();
}

int COwnerDrawList::GetColumnsWidth() const {
    int width = 0;
    for (const Column& column : m_columns)
        width += column.width;
    return width;
}

int COwnerDrawList::GetContentWidth() const {
    if (!m_listLayout)
        return GetColumnsWidth();
    // Rounds up to whole columns: 10 items at 4 per column take 3 columns, which at a width of 100
    // makes 300.
    const int perColumn = GetRowsPerColumn();
    return (GetItemCount() + perColumn - 1) / perColumn * m_listColumnWidth;
}

// The last offset puts the right end of the content at the right edge of the client; content that
// fits allows only 0.
void COwnerDrawList::SetLeft(int left) {
    const int last = std::max(0, GetContentWidth() - GetClientSize().x);
    left = std::clamp(left, 0, last);
    if (left == m_left)
        return;
    m_left = left;
    UpdateScrollBar();
    Invalidate();
}

// The column width is kept at 1 or more because the hit test and the paging divide by it.
void COwnerDrawList::SetListLayout(bool list, int columnWidth) {
    columnWidth = std::max(1, columnWidth);
    if (list == m_listLayout && (!list || columnWidth == m_listColumnWidth))
        return;
    m_listLayout = list;
    m_listColumnWidth = columnWidth;
    // The offsets of one layout mean nothing in the other, so both start again at 0 before the
    // current row is brought into view.
    m_left = 0;
    m_top = 0;
    if (m_selected >= 0)
        EnsureVisible(m_selected, false);
    UpdateScrollBar();
    Invalidate();
}

// At least 1 even when the window is lower than a row, since item positions are divided by this.
int COwnerDrawList::GetRowsPerColumn() const {
    return std::max(1, GetRowsRect().Height() / m_rowHeight);
}

long COwnerDrawList::ListNextItem(long after, bool selectedOnly) const {
    return GetNextItem(static_cast<int>(after), selectedOnly ? LVNI_SELECTED : LVNI_ALL);
}

bool COwnerDrawList::ListItemRect(long item, CRect& rect) const {
    return GetItemRect(static_cast<int>(item), &rect) != FALSE;
}

CRect COwnerDrawList::ListClientRect() const {
    const wxSize size = GetClientSize();
    return CRect(0, 0, size.x, size.y);
}

// Takes a client position and adds m_left to get a position within the columns. The result is -1
// to the right of the last column, and a column of width 0 is never hit.
int COwnerDrawList::HeaderHitTest(int x) const {
    x += m_left;
    int left = 0;
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (x >= left && x < left + m_columns[i].width)
            return i;
        left += m_columns[i].width;
    }
    return -1;
}

// Is 0 in the list layout even for a list created with a header, so the rows then start at the top
// of the client.
int COwnerDrawList::GetHeaderHeight() const {
    return m_header && !m_listLayout ? m_rowHeight + 4 : 0;
}

// Gives the outer window height: what borders and a scroll bar take now is added to the header and
// the rows.
int COwnerDrawList::HeightForRows(int rows) const {
    return GetSize().y - GetClientSize().y + GetHeaderHeight() + rows * m_rowHeight;
}

// Returns the wider of the heading and the widest item without changing the column. A heading 40
// wide needs 48; an item text 60 wide behind a picture 16 wide needs 60 + 18 + 4 = 82, so the
// result is 82.
int COwnerDrawList::ColumnWidthToFit(int column) {
    if (column < 0 || column >= GetColumnCount())
        return 0;
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    measure.SelectObject(m_headerFont ? m_headerFont : GetRowFont());
    int need = static_cast<int>(measure.GetTextExtent(m_columns[static_cast<size_t>(column)].heading).cx) +
               2 * (kTextIndent + 2);
    measure.SelectObject(GetRowFont());
    int picture = 0;
    if (column == 0 && m_images != nullptr) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(*m_images, &cx, &cy);
        picture = cx + kTextIndent;
    }
    // As the rows are drawn: the text between indents on both sides, after the picture.
    for (int item = 0; item < GetItemCount(); ++item)
        need = std::max(need, static_cast<int>(measure.GetTextExtent(GetItemText(item, column)).cx) + picture +
                                  2 * kTextIndent);
    return need;
}

// The index is clamped to the end. The current row and the anchor are moved along, so they still
// refer to the same rows: with 5 current, inserting at 3 makes it 6.
int COwnerDrawList::InsertItem(int index, const CString& text) {
    index = std::clamp(index, 0, GetItemCount());
    Row row;
    row.texts.push_back(text);
    m_rows.insert(m_rows.begin() + index, std::move(row));
    if (m_selected >= index)
        ++m_selected;
    if (m_anchor >= index)
        ++m_anchor;
    UpdateScrollBar();
    Invalidate();
    return index;
}

BOOL COwnerDrawList::SetItemText(int item, int subItem, const CString& text) {
    if (item < 0 || item >= GetItemCount() || subItem < 0)
        return FALSE;
    std::vector<CString>& texts = m_rows[item].texts;
    // Texts skipped over are filled with blanks. The sub-item is not checked against the number of
    // columns, so texts can be set before their column exists.
    if (static_cast<int>(texts.size()) <= subItem)
        texts.resize(subItem + 1);
    texts[subItem] = text;
    Invalidate();
    return TRUE;
}

// A row, column or text that does not exist reads as blank, which lets rows stay shorter than the
// column list.
CString COwnerDrawList::GetItemText(int item, int subItem) const {
    if (item < 0 || item >= GetItemCount() || subItem < 0 || subItem >= static_cast<int>(m_rows[item].texts.size()))
        return {};
    return m_rows[item].texts[subItem];
}

BOOL COwnerDrawList::SetItemData(int item, ULONG_PTR data) {
    if (item < 0 || item >= GetItemCount())
        return FALSE;
    m_rows[item].data = data;
    return TRUE;
}

ULONG_PTR COwnerDrawList::GetItemData(int item) const {
    return item >= 0 && item < GetItemCount() ? m_rows[item].data : 0;
}

// Deleting the current row leaves none current; no neighbour takes its place. Rows behind it move
// up by one, and so do the indexes that refer to them.
BOOL COwnerDrawList::DeleteItem(int item) {
    if (item < 0 || item >= GetItemCount())
        return FALSE;
    m_rows.erase(m_rows.begin() + item);
    if (m_selected == item)
        m_selected = -1;
    else if (m_selected > item)
        --m_selected;
    if (m_anchor == item)
        m_anchor = -1;
    else if (m_anchor > item)
        --m_anchor;
    // With fewer rows the old top may be past the last allowed one.
    SetTop(m_top);
    UpdateScrollBar();
    Invalidate();
    return TRUE;
}

BOOL COwnerDrawList::DeleteAllItems() {
    m_rows.clear();
    m_selected = -1;
    m_anchor = -1;
    m_top = 0;
    m_pressedItem = -1;
    // In a report the columns remain, so the sideways position is kept; in the list layout the
    // content width has just dropped to 0.
    if (m_listLayout)
        m_left = 0;
    UpdateScrollBar();
    Invalidate();
    return TRUE;
}

void COwnerDrawList::ResetItems(int count) {
    // Emptied first, so the scroll bars go through the states they take when rows are added one by one.
    DeleteAllItems();
    if (count <= 0)
        return;
    // Each new row starts with one blank text for the first column.
    m_rows.resize(count);
    for (Row& row : m_rows)
        row.texts.emplace_back();
    UpdateScrollBar();
    Invalidate();
}

// Pass -1 to start from the first row. Only LVNI_SELECTED is looked at; without it the result is
// simply the following index, or -1 at the end.
int COwnerDrawList::GetNextItem(int after, UINT flags) const {
    if (flags & LVNI_SELECTED) {
        for (int item = std::max(0, after + 1); item < GetItemCount(); ++item)
            if (m_rows[item].selected)
                return item;
        return -1;
    }
    return after + 1 < GetItemCount() ? after + 1 : -1;
}

// Acts only on the LVIS_SELECTED bit of the mask; other bits are ignored and still return TRUE. No
// event is sent.
BOOL COwnerDrawList::SetItemState(int item, UINT state, UINT mask) {
    if (item < 0 || item >= GetItemCount())
        return FALSE;
    if (mask & LVIS_SELECTED) {
        const bool select = (state & LVIS_SELECTED) != 0;
        bool changed = false;
        // Without multiple selection, selecting one row has to clear the others.
        if (select && !m_multiple)
            changed = SelectOnly(item, item);
        else if (m_rows[item].selected != select) {
            m_rows[item].selected = select;
            changed = true;
        }
        if (select) {
            m_selected = item;
            m_anchor = item;
        } else if (m_selected == item) {
            // When the current row loses its selection, the first row still selected becomes
            // current, or none if there is none.
            m_selected = GetNextItem(-1, LVNI_SELECTED);
        }
        if (changed)
            Invalidate();
    }
    return TRUE;
}

UINT COwnerDrawList::GetItemState(int item, UINT mask) const {
    UINT state = 0;
    if (item >= 0 && item < GetItemCount() && m_rows[item].selected)
        state |= LVIS_SELECTED;
    // LVIS_FOCUSED here marks the current row, whether or not the list has the keyboard.
    if (item >= 0 && item == m_selected)
        state |= LVIS_FOCUSED;
    return state & mask;
}

wxString COwnerDrawList::GetString(unsigned int n) const {
    return platform::ToWx(GetItemText(static_cast<int>(n), 0));
}

void COwnerDrawList::SetString(unsigned int n, const wxString& text) {
    SetItemText(static_cast<int>(n), 0, platform::FromWx(text));
}

// An index out of range, such as wxNOT_FOUND, clears the selection. No event is sent.
void COwnerDrawList::SetSelection(int n) {
    if (n < 0 || n >= GetItemCount()) {
        DeselectAll();
        return;
    }
    SelectItem(n);
    EnsureVisible(n, false);
}

// Toggling with Ctrl can leave the current row unselected, so the first selected row is the second
// choice.
int COwnerDrawList::GetSelection() const {
    if (m_selected >= 0 && m_selected < GetItemCount() && m_rows[m_selected].selected)
        return m_selected;
    const int first = GetNextItem(-1, LVNI_SELECTED);
    return first >= 0 ? first : wxNOT_FOUND;
}

int COwnerDrawList::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                                  wxClientDataType type) {
    int last = wxNOT_FOUND;
    for (unsigned int i = 0; i < items.GetCount(); ++i) {
        // The row has to exist before its client data can be assigned. The result is the index of
        // the last row added, or wxNOT_FOUND when there was none.
        last = InsertItem(static_cast<int>(pos + i), platform::FromWx(items[i]));
        if (clientData != nullptr)
            AssignNewItemClientData(static_cast<unsigned int>(last), clientData, i, type);
    }
    return last;
}

// Client data and SetItemData share one slot in the row, so setting one replaces the other.
void COwnerDrawList::DoSetItemClientData(unsigned int n, void* clientData) {
    SetItemData(static_cast<int>(n), reinterpret_cast<ULONG_PTR>(clientData));
}

void* COwnerDrawList::DoGetItemClientData(unsigned int n) const {
    return reinterpret_cast<void*>(GetItemData(static_cast<int>(n)));
}

// Makes the row the only selected one, the current one and the anchor, without scrolling or
// sending an event.
void COwnerDrawList::SelectItem(int row) {
    if (row < 0 || row >= GetItemCount())
        return;
    if (SelectOnly(row, row))
        Invalidate();
    m_selected = row;
    m_anchor = row;
}

void COwnerDrawList::DeselectAll() {
    // The range from 0 to -1 is empty, so each row falls outside it and is cleared.
    if (SelectOnly(0, -1))
        Invalidate();
    m_selected = -1;
}

// Both ends are included. It touches only the flags, so callers set m_selected and m_anchor
// themselves, and the result tells them whether a repaint is needed.
bool COwnerDrawList::SelectOnly(int first, int last) {
    bool changed = false;
    for (int item = 0; item < GetItemCount(); ++item) {
        const bool in = item >= first && item <= last;
        if (m_rows[item].selected != in) {
            m_rows[item].selected = in;
            changed = true;
        }
    }
    return changed;
}

CRect COwnerDrawList::GetRowsRect() const {
    const wxSize size = GetClientSize();
    // The min keeps the rectangle from turning upside down when the window is lower than its
    // header.
    return CRect(0, std::min(GetHeaderHeight(), size.y), size.x, size.y);
}

// The rectangle is in client coordinates and may lie outside the visible part.
BOOL COwnerDrawList::GetItemRect(int item, CRect* rect) const {
    if (item < 0 || item >= GetItemCount() || rect == nullptr)
        return FALSE;
    const CRect rows = GetRowsRect();
    if (m_listLayout) {
        const int perColumn = GetRowsPerColumn();
        // With 4 rows per column, a width of 100 and m_left at 100, item 9 is in column 2, row 1:
        // its left edge is 200 - 100 = 100 and it starts one row below the top.
        const int left = item / perColumn * m_listColumnWidth - m_left;
        const int top = rows.top + item % perColumn * m_rowHeight;
        *rect = CRect(left, top, left + m_listColumnWidth, top + m_rowHeight);
        return TRUE;
    }
    // The row spans the columns, scrolled sideways with them, and at least the client.
    const int top = rows.top + (item - m_top) * m_rowHeight;
    *rect = CRect(-m_left, top, std::max(rows.right, GetColumnsWidth()) - m_left, top + m_rowHeight);
    return TRUE;
}

int COwnerDrawList::HitTest(const CPoint& point) const {
    const CRect rows = GetRowsRect();
    if (!rows.PtInRect(point))
        return -1;
    if (m_listLayout) {
        const int perColumn = GetRowsPerColumn();
        const int row = (point.y - rows.top) / m_rowHeight;
        // The strip below the last whole row belongs to no item; without this check it would hit
        // the top of the next column.
        if (row >= perColumn)
            return -1;
        // The reverse of GetItemRect: x 130 with m_left 100 and a width of 100 is column 2, so
        // with 4 rows per column and row 1 the item is 9.
        const int item = (point.x + m_left) / m_listColumnWidth * perColumn + row;
        return item < GetItemCount() ? item : -1;
    }
    const int item = m_top + (point.y - rows.top) / m_rowHeight;
    return item < GetItemCount() ? item : -1;
}

// A new height changes how many rows fit, so the top row is clamped again.
void COwnerDrawList::SetRowHeight(int height) {
    m_rowHeight = std::max(1, height);
    SetTop(m_top);
    UpdateScrollBar();
    Invalidate();
}

// Only the pointer is kept, so the font must live as long as it is in use here; null goes back to
// the list's own font. The row height does not follow the font.
void COwnerDrawList::SetRowFont(CFont* font) {
    m_rowFont = font;
    Invalidate();
}

CFont* COwnerDrawList::GetRowFont() {
    return m_rowFont ? m_rowFont : &m_ownFont;
}

int COwnerDrawList::GetHeadingWidth(const CString& heading) {
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    measure.SelectObject(m_headerFont ? m_headerFont : GetRowFont());
    // The heading is drawn inside the cell's raised edge, indented on both sides.
    return static_cast<int>(measure.GetTextExtent(heading).cx) + 2 * (kTextIndent + 2) + 2;
}

// The list layout counts whole columns only: 4 rows per column in a client 350 wide with columns
// of 100 make 12.
int COwnerDrawList::GetCountPerPage() const {
    if (m_listLayout)
        return GetRowsPerColumn() * std::max(1, GetClientSize().x / m_listColumnWidth);
    return std::max(1, GetRowsRect().Height() / m_rowHeight);
}

int COwnerDrawList::GetTopIndex() const {
    if (!m_listLayout)
        return m_top;
    // The first item of the leftmost column that is at least partly in view, limited to the last
    // item, and 0 for an empty list.
    return std::min(std::max(0, GetItemCount() - 1), m_left / m_listColumnWidth * GetRowsPerColumn());
}

void COwnerDrawList::EnsureVisible(int row, bool partialOK) {
    if (row < 0 || row >= GetItemCount())
        return;
    if (m_listLayout) {
        // Scrolls just far enough to show the item's whole column.
        const int left = row / GetRowsPerColumn() * m_listColumnWidth;
        if (left < m_left)
            SetLeft(left);
        else if (left + m_listColumnWidth > m_left + GetClientSize().x)
            SetLeft(left + m_listColumnWidth - GetClientSize().x);
        return;
    }
    const int height = GetRowsRect().Height();
    const int full = std::max(1, height / m_rowHeight);
    // Rounded up to count a row that is cut off at the bottom: a height of 105 with rows of 20 has
    // 5 full rows and 6 partly shown.
    const int partly = std::max(full, (height + m_rowHeight - 1) / m_rowHeight);
    // A row above the view becomes the top one, a row below it the last full one. In a view of 5
    // full rows, the row at m_top + 5 moves the top by one, unless partialOK accepts it cut off.
    if (row < m_top)
        SetTop(row);
    else if (row >= m_top + (partialOK ? partly : full))
        SetTop(row - full + 1);
}

void COwnerDrawList::SetTop(int top) {
    if (m_listLayout)
        top = 0;
    // The last top that still fills the page: 100 rows at 12 per page stop at 88.
    const int last = std::max(0, GetItemCount() - GetCountPerPage());
    top = std::clamp(top, 0, last);
    if (top == m_top)
        return;
    m_top = top;
    UpdateScrollBar();
    Invalidate();
}

// A range of 0 takes the bar away when everything fits. The client width is read only after the
// vertical bar is set, because that bar can take some of it.
void COwnerDrawList::UpdateScrollBar() {
    const int page = GetCountPerPage();
    if (m_listLayout)
        SetScrollbar(wxVERTICAL, 0, 0, 0);
    else
        SetScrollbar(wxVERTICAL, m_top, page, GetItemCount() > page ? GetItemCount() : 0);
    const int width = GetClientSize().x;
    const int content = GetContentWidth();
    SetScrollbar(wxHORIZONTAL, m_left, width, content > width ? content : 0);
}

void COwnerDrawList::Invalidate() {
    platform::WindowBacking::Of(this).InvalidateAll();
    Refresh(false);
}

void COwnerDrawList::Paint() {
    CPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.FillSolidRect(0, 0, size.x, size.y, GetSysColor(COLOR_WINDOW));
    if (m_header)
        DrawHeader(&dc);
    const CRect rows = GetRowsRect();
    // Clipping to the rows area keeps the rows off the header, and PaintOverRows draws under the
    // same clip.
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(&rows);
    // For drawing, LVIS_FOCUSED means that the list has the keyboard, and it is passed with each
    // row. GetItemState uses the same bit for the current row.
    const UINT focus = FindFocus() == this ? LVIS_FOCUSED : 0;
    for (int item = GetTopIndex(); item < GetItemCount(); ++item) {
        CRect rect;
        GetItemRect(item, &rect);
        // Items are visited in the order they are laid out, so the first one past the bottom or
        // the right edge ends the loop.
        if (rect.top >= rows.bottom || rect.left >= rows.right)
            break;
        // This applies only when the rows area is lower than one row, as the list layout otherwise
        // holds whole rows. A report does draw its last row cut off.
        if (rect.bottom > rows.bottom && m_listLayout)
            continue;
        DrawItem(&dc, rect, item, focus | (m_rows[item].selected ? LVIS_SELECTED : 0));
    }
    PaintOverRows(&dc);
    dc.RestoreDC(saved);
}

void COwnerDrawList::DrawHeader(CDC* dc) {
    const int height = GetHeaderHeight();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const int saved = dc->SaveDC();
    dc->SelectObject(m_headerFont ? m_headerFont : GetRowFont());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    // Starting at -m_left keeps the headings above their columns while the report scrolls
    // sideways.
    int left = -m_left;
    for (const Column& column : m_columns) {
        CRect cell(left, 0, left + column.width, height);
        dc->FillSolidRect(&cell, face);
        dc->DrawEdge(&cell, EDGE_RAISED, BF_RECT);
        CRect text = cell;
        text.DeflateRect(kTextIndent + 2, 0);
        dc->DrawText(column.heading, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        left += column.width;
    }
    const wxSize size = GetClientSize();
    // The space behind the last column is drawn as one more, empty cell.
    if (left < size.x) {
        CRect rest(left, 0, size.x, height);
        dc->FillSolidRect(&rest, face);
        dc->DrawEdge(&rest, EDGE_RAISED, BF_RECT);
    }
    dc->RestoreDC(saved);
}

void COwnerDrawList::DrawItem(CDC* dc, const CRect& rect, int item, UINT state) {
    const bool selected = (state & LVIS_SELECTED) != 0;
    dc->FillSolidRect(&rect, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // A greyed list uses the grey text colour even on a selected row.
    dc->SetTextColor(GetSysColor(m_greyed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc->SetBkMode(TRANSPARENT);
    CFont* old = dc->SelectObject(GetRowFont());
    int left = rect.left;
    const int columns = std::max(1, GetColumnCount());
    for (int column = 0; column < columns; ++column) {
        // A list without columns draws the first text across the whole row.
        const int width = GetColumnCount() ? GetColumnWidth(column) : rect.Width();
        CRect cell(left + kTextIndent, rect.top, left + width - kTextIndent, rect.bottom);
        if (column == 0 && m_images != nullptr) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(*m_images, &cx, &cy);
            const int image = GetItemImage(item);
            // The picture is centred: one 16 high in a row of 20 is drawn 2 pixels down.
            if (image >= 0)
                m_images->Draw(dc, image, CPoint(cell.left, rect.top + (rect.Height() - cy) / 2), ILD_TRANSPARENT);
            // The text moves over even for a row without a picture, so that the texts line up.
            cell.left += cx + kTextIndent;
        }
        CString text = GetItemText(item, column);
        dc->DrawText(text, &cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        left += width;
    }
    dc->SelectObject(old);
}

// The list keeps only the pointer, so the images must outlive their use here. Rows grow to the
// picture height plus 2 when needed, but do not shrink again for smaller pictures.
void COwnerDrawList::SetImageList(CImageList* images) {
    m_images = images;
    if (images != nullptr) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(*images, &cx, &cy);
        if (cy + 2 > m_rowHeight)
            SetRowHeight(cy + 2);
    }
    Invalidate();
}

BOOL COwnerDrawList::SetItemImage(int item, int image) {
    if (item < 0 || item >= GetItemCount())
        return FALSE;
    m_rows[static_cast<size_t>(item)].image = image;
    Invalidate();
    return TRUE;
}

// DrawItem draws no picture for a negative number, so a missing row gives -1.
int COwnerDrawList::GetItemImage(int item) const {
    return item >= 0 && item < GetItemCount() ? m_rows[static_cast<size_t>(item)].image : -1;
}

// Handlers run before this returns and may change the list. The event carries the current row,
// which a Ctrl click may just have deselected.
void COwnerDrawList::Notify(wxEventType type) {
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetInt(m_selected);
    ProcessWindowEvent(event);
}

// Applies one user choice. A row out of range does nothing, so a click below the last row keeps
// the selection.
void COwnerDrawList::ChooseItem(int item, bool ctrl, bool shift) {
    if (item < 0 || item >= GetItemCount())
        return;
    bool changed = false;
    if (m_multiple && shift) {
        // The anchor stays put while Shift is used: with anchor 2, choosing 5 selects 2 to 5, and
        // choosing 1 after that selects 1 to 2. With Ctrl as well, the range is added to what is
        // already selected. Without a valid anchor the row itself becomes one.
        const int anchor = m_anchor >= 0 && m_anchor < GetItemCount() ? m_anchor : item;
        const int first = std::min(anchor, item);
        const int last = std::max(anchor, item);
        if (ctrl) {
            for (int i = first; i <= last; ++i)
                if (!m_rows[i].selected) {
                    m_rows[i].selected = true;
                    changed = true;
                }
        } else {
            changed = SelectOnly(first, last);
        }
        m_anchor = anchor;
    } else if (m_multiple && ctrl) {
        m_rows[item].selected = !m_rows[item].selected;
        changed = true;
        m_anchor = item;
    } else {
        changed = SelectOnly(item, item);
        m_anchor = item;
    }
    // Moving the current row counts as a change even when the flags stay the same.
    const bool moved = item != m_selected;
    m_selected = item;
    if (!changed && !moved)
        return;
    Invalidate();
    EnsureVisible(item, false);
    // Sent last, so handlers find the selection and the scroll position already updated.
    Notify(wxEVT_LISTBOX);
}

// Greying blocks clicks and keys but not the wheel or the scroll bars, and the program can still
// change the rows and the selection.
void COwnerDrawList::SetGreyed(bool greyed) {
    if (greyed == m_greyed)
        return;
    m_greyed = greyed;
    Invalidate();
}

void SendGreyedContextMenu(wxWindow* window, const wxPoint& client) {
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, window->GetId(), window->ClientToScreen(client));
    menu.SetEventObject(window);
    window->ProcessWindowEvent(menu);
}

void COwnerDrawList::OnLeftDown(wxMouseEvent& event) {
    if (m_greyed)
        return;
    SetFocus();
    const CPoint point(event.GetX(), event.GetY());
    // A press on the header leaves the selection alone and starts no drag.
    if (m_header && point.y >= 0 && point.y < GetHeaderHeight()) {
        const int column = HeaderHitTest(point.x);
        if (column >= 0)
            OnHeaderClick(column);
        event.Skip();
        return;
    }
    const int item = HitTest(point);
    // The choice is made first, so OnRowClick already finds the new selection. Below the last row
    // it is called with -1.
    ChooseItem(item, event.ControlDown(), event.ShiftDown());
    m_pressedItem = item;
    m_pressedAt = point;
    OnRowClick(point, item);
    event.Skip();
}

void COwnerDrawList::OnMotion(wxMouseEvent& event) {
    event.Skip();
    if (m_greyed)
        return;
    const CPoint point(event.GetX(), event.GetY());
    if (m_pressedItem >= 0 && event.LeftIsDown()) {
        // The pointer has to move at least 3 pixels even where the system reports a smaller
        // distance, or a negative value for an unknown one.
        const int dx = std::max(3, wxSystemSettings::GetMetric(wxSYS_DRAG_X, this));
        const int dy = std::max(3, wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this));
        if (std::abs(point.x - m_pressedAt.x) >= dx || std::abs(point.y - m_pressedAt.y) >= dy) {
            const int item = m_pressedItem;
            // Cleared before the call, so one press begins at most one drag.
            m_pressedItem = -1;
            OnBeginDrag(item, m_pressedAt);
        }
    }
    OnPointerMove(point);
}

void COwnerDrawList::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    m_pressedItem = -1;
    if (!m_greyed)
        OnLeftButtonUp(CPoint(event.GetX(), event.GetY()));
}

void COwnerDrawList::OnRightButton(wxMouseEvent& event) {
    if (m_greyed) {
        // Not skipped, so GTK adds no context-menu event of its own.
        SendGreyedContextMenu(this, event.GetPosition());
        return;
    }
    event.Skip();
    const CPoint point(event.GetX(), event.GetY());
    if (GetRowsRect().PtInRect(point))
        OnRightDown(point, event.ControlDown());
}

void COwnerDrawList::OnLeftDClick(wxMouseEvent& event) {
    if (m_greyed)
        return;
    const int item = HitTest(CPoint(event.GetX(), event.GetY()));
    if (item >= 0) {
        // The press before it already chose with the modifiers.
        if (!m_rows[item].selected)
            ChooseItem(item);
        Notify(wxEVT_LISTBOX_DCLICK);
    }
}

void COwnerDrawList::OnWheel(wxMouseEvent& event) {
    // Turning the wheel up gives positive steps and lowers the offset. A rotation of 120 with a
    // delta of 120 is one step: 3 rows, 48 pixels sideways, or one column in the list layout.
    const int steps = event.GetWheelRotation() / std::max(1, event.GetWheelDelta());
    if (m_listLayout)
        SetLeft(m_left - steps * m_listColumnWidth);
    else if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL || event.ShiftDown())
        SetLeft(m_left - steps * 3 * kSidewaysLine);
    else
        SetTop(m_top - steps * 3);
}

// Works out a target row from the current one and leaves the selection rules to ChooseItem. In an
// empty list the target is out of range there, so nothing happens.
void COwnerDrawList::OnKeyDown(wxKeyEvent& event) {
    if (m_greyed)
        return;
    const int page = GetCountPerPage();
    int item = m_selected;
    const int perColumn = GetRowsPerColumn();
    switch (event.GetKeyCode()) {
    case WXK_LEFT:
        // In a report, Left and Right scroll the view and leave the current row alone. In the list
        // layout they move by one column: at 4 rows per column, Right goes from 5 to 9, or to the
        // last item if there are fewer.
        if (!m_listLayout) {
            SetLeft(m_left - kSidewaysLine);
            return;
        }
        item = std::max(0, item - perColumn);
        break;
    case WXK_RIGHT:
        if (!m_listLayout) {
            SetLeft(m_left + kSidewaysLine);
            return;
        }
        item = std::min(GetItemCount() - 1, std::max(0, item + perColumn));
        break;
    case WXK_UP:
        item = std::max(0, item - 1);
        break;
    case WXK_DOWN:
        item = std::min(GetItemCount() - 1, item + 1);
        break;
    case WXK_PAGEUP:
        item = std::max(0, item - page);
        break;
    case WXK_PAGEDOWN:
        // With no current row, -1 is treated as row 0 before the page is added.
        item = std::min(GetItemCount() - 1, std::max(0, item) + page);
        break;
    case WXK_HOME:
        item = 0;
        break;
    case WXK_END:
        item = GetItemCount() - 1;
        break;
    default:
        event.Skip();
        return;
    }
    ChooseItem(item, false, event.ShiftDown());
}

void COwnerDrawList::OnScrollWin(wxScrollWinEvent& event) {
    const wxEventType type = event.GetEventType();
    if (event.GetOrientation() == wxHORIZONTAL) {
        const int line = m_listLayout ? m_listColumnWidth : kSidewaysLine;
        // A page keeps one line of the previous view visible, but is never smaller than a line.
        const int page = std::max(line, GetClientSize().x - line);
        // The value may run past either end here, since SetLeft clamps it. In the list layout it
        // is first rounded to the nearest column: at a width of 100, 149 becomes 100 and 150
        // becomes 200.
        int left = m_left;
        if (type == wxEVT_SCROLLWIN_TOP)
            left = 0;
        else if (type == wxEVT_SCROLLWIN_BOTTOM)
            left = GetContentWidth();
        else if (type == wxEVT_SCROLLWIN_LINEUP)
            left -= line;
        else if (type == wxEVT_SCROLLWIN_LINEDOWN)
            left += line;
        else if (type == wxEVT_SCROLLWIN_PAGEUP)
            left -= page;
        else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
            left += page;
        else
            left = event.GetPosition();
        // The list layout scrolls by whole columns.
        if (m_listLayout)
            left = (left + m_listColumnWidth / 2) / m_listColumnWidth * m_listColumnWidth;
        SetLeft(left);
        return;
    }
    const int page = GetCountPerPage();
    int top = m_top;
    if (type == wxEVT_SCROLLWIN_TOP)
        top = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        top = GetItemCount();
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        --top;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        ++top;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        top -= page;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        top += page;
    else
        top = event.GetPosition();
    // The clamp in SetTop turns the item count used for the bottom into the last full page, and a
    // negative value into 0.
    SetTop(top);
}
