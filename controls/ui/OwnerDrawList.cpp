#include "controls/ui/OwnerDrawList.h"

#include "platform/dc/DC.h"
#include "platform/dc/System.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WxFont.h"

#include <algorithm>

namespace {

constexpr int kTextIndent = 2;

} // namespace

wxWindow* GetFocusWnd() {
    return wxWindow::FindFocus();
}

COwnerDrawList::COwnerDrawList(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size, bool header,
                               long border)
    : wxWindow(parent, wxID_ANY, pos, size, border | wxVSCROLL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_controlId(controlId), m_header(header) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const LOGFONT font = platform::WxFontToLogFont(GetFont());
    m_ownFont.CreateFontIndirect(&font);
    // A row is as high as the font's text.
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    measure.SelectObject(&m_ownFont);
    m_rowHeight = std::max(1, static_cast<int>(measure.GetTextExtent("Ag").cy) + 2);
    platform::WindowBacking::Of(this).SetPainter([this] { Paint(); });
    Bind(wxEVT_LEFT_DOWN, &COwnerDrawList::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &COwnerDrawList::OnLeftDClick, this);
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
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        SetTop(m_top);
        UpdateScrollBar();
        Invalidate();
    });
    for (const auto type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &COwnerDrawList::OnScrollWin, this);
    UpdateScrollBar();
}

COwnerDrawList::~COwnerDrawList() = default;

int COwnerDrawList::InsertColumn(int index, const CString& heading, int, int width) {
    index = std::clamp(index, 0, GetColumnCount());
    m_columns.insert(m_columns.begin() + index, Column{heading, width});
    for (Row& row : m_rows) {
        if (static_cast<int>(row.texts.size()) > index)
            row.texts.insert(row.texts.begin() + index, CString());
    }
    Invalidate();
    return index;
}

int COwnerDrawList::GetColumnWidth(int column) const {
    if (column < 0 || column >= GetColumnCount())
        return 0;
    return m_columns[column].width;
}

BOOL COwnerDrawList::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= GetColumnCount())
        return FALSE;
    m_columns[column].width = std::max(0, width);
    Invalidate();
    return TRUE;
}

BOOL COwnerDrawList::DeleteColumn(int column) {
    if (column < 0 || column >= GetColumnCount())
        return FALSE;
    m_columns.erase(m_columns.begin() + column);
    for (Row& row : m_rows)
        if (static_cast<int>(row.texts.size()) > column)
            row.texts.erase(row.texts.begin() + column);
    Invalidate();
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

int COwnerDrawList::HeaderHitTest(int x) const {
    int left = 0;
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (x >= left && x < left + m_columns[i].width)
            return i;
        left += m_columns[i].width;
    }
    return -1;
}

int COwnerDrawList::GetHeaderHeight() const {
    return m_header ? m_rowHeight + 4 : 0;
}

int COwnerDrawList::InsertItem(int index, const CString& text) {
    index = std::clamp(index, 0, GetItemCount());
    Row row;
    row.texts.push_back(text);
    m_rows.insert(m_rows.begin() + index, std::move(row));
    if (m_selected >= index)
        ++m_selected;
    UpdateScrollBar();
    Invalidate();
    return index;
}

BOOL COwnerDrawList::SetItemText(int item, int subItem, const CString& text) {
    if (item < 0 || item >= GetItemCount() || subItem < 0)
        return FALSE;
    std::vector<CString>& texts = m_rows[item].texts;
    if (static_cast<int>(texts.size()) <= subItem)
        texts.resize(subItem + 1);
    texts[subItem] = text;
    Invalidate();
    return TRUE;
}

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

BOOL COwnerDrawList::DeleteItem(int item) {
    if (item < 0 || item >= GetItemCount())
        return FALSE;
    m_rows.erase(m_rows.begin() + item);
    if (m_selected == item)
        m_selected = -1;
    else if (m_selected > item)
        --m_selected;
    SetTop(m_top);
    UpdateScrollBar();
    Invalidate();
    return TRUE;
}

BOOL COwnerDrawList::DeleteAllItems() {
    m_rows.clear();
    m_selected = -1;
    m_top = 0;
    UpdateScrollBar();
    Invalidate();
    return TRUE;
}

int COwnerDrawList::GetNextItem(int after, UINT flags) const {
    if (flags & LVNI_SELECTED)
        return m_selected > after ? m_selected : -1;
    return after + 1 < GetItemCount() ? after + 1 : -1;
}

BOOL COwnerDrawList::SetItemState(int item, UINT state, UINT mask) {
    if (item < 0 || item >= GetItemCount())
        return FALSE;
    if (mask & LVIS_SELECTED) {
        const int selected = (state & LVIS_SELECTED) ? item : (m_selected == item ? -1 : m_selected);
        if (selected != m_selected) {
            m_selected = selected;
            Invalidate();
        }
    }
    return TRUE;
}

UINT COwnerDrawList::GetItemState(int item, UINT mask) const {
    UINT state = 0;
    if (item >= 0 && item == m_selected)
        state |= LVIS_SELECTED;
    return state & mask;
}

CRect COwnerDrawList::GetRowsRect() const {
    const wxSize size = GetClientSize();
    return CRect(0, std::min(GetHeaderHeight(), size.y), size.x, size.y);
}

BOOL COwnerDrawList::GetItemRect(int item, CRect* rect) const {
    if (item < 0 || item >= GetItemCount() || rect == nullptr)
        return FALSE;
    const CRect rows = GetRowsRect();
    const int top = rows.top + (item - m_top) * m_rowHeight;
    *rect = CRect(rows.left, top, rows.right, top + m_rowHeight);
    return TRUE;
}

int COwnerDrawList::HitTest(const CPoint& point) const {
    const CRect rows = GetRowsRect();
    if (!rows.PtInRect(point))
        return -1;
    const int item = m_top + (point.y - rows.top) / m_rowHeight;
    return item < GetItemCount() ? item : -1;
}

void COwnerDrawList::SetRowHeight(int height) {
    m_rowHeight = std::max(1, height);
    SetTop(m_top);
    UpdateScrollBar();
    Invalidate();
}

void COwnerDrawList::SetRowFont(CFont* font) {
    m_rowFont = font;
    Invalidate();
}

CFont* COwnerDrawList::GetRowFont() {
    return m_rowFont ? m_rowFont : &m_ownFont;
}

int COwnerDrawList::GetCountPerPage() const {
    return std::max(1, GetRowsRect().Height() / m_rowHeight);
}

void COwnerDrawList::EnsureVisible(int row, bool partialOK) {
    if (row < 0 || row >= GetItemCount())
        return;
    const int height = GetRowsRect().Height();
    const int full = std::max(1, height / m_rowHeight);
    const int partly = std::max(full, (height + m_rowHeight - 1) / m_rowHeight);
    if (row < m_top)
        SetTop(row);
    else if (row >= m_top + (partialOK ? partly : full))
        SetTop(row - full + 1);
}

void COwnerDrawList::SetTop(int top) {
    const int last = std::max(0, GetItemCount() - GetCountPerPage());
    top = std::clamp(top, 0, last);
    if (top == m_top)
        return;
    m_top = top;
    UpdateScrollBar();
    Invalidate();
}

void COwnerDrawList::UpdateScrollBar() {
    const int page = GetCountPerPage();
    SetScrollbar(wxVERTICAL, m_top, page, GetItemCount() > page ? GetItemCount() : 0);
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
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(&rows);
    const UINT focus = FindFocus() == this ? LVIS_FOCUSED : 0;
    for (int item = m_top; item < GetItemCount(); ++item) {
        CRect rect;
        GetItemRect(item, &rect);
        if (rect.top >= rows.bottom)
            break;
        DrawItem(&dc, rect, item, focus | (item == m_selected ? LVIS_SELECTED : 0));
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
    int left = 0;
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
    dc->SetTextColor(GetSysColor(m_greyed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc->SetBkMode(TRANSPARENT);
    CFont* old = dc->SelectObject(GetRowFont());
    int left = rect.left;
    const int columns = std::max(1, GetColumnCount());
    for (int column = 0; column < columns; ++column) {
        const int width = GetColumnCount() ? GetColumnWidth(column) : rect.Width();
        CRect cell(left + kTextIndent, rect.top, left + width - kTextIndent, rect.bottom);
        CString text = GetItemText(item, column);
        dc->DrawText(text, &cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        left += width;
    }
    dc->SelectObject(old);
}

void COwnerDrawList::Notify(wxEventType type) {
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetInt(m_selected);
    ProcessWindowEvent(event);
}

void COwnerDrawList::ChooseItem(int item) {
    if (item < 0 || item >= GetItemCount() || item == m_selected)
        return;
    SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
    EnsureVisible(item, false);
    Notify(wxEVT_LISTBOX);
}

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
    if (m_header && point.y >= 0 && point.y < GetHeaderHeight()) {
        const int column = HeaderHitTest(point.x);
        if (column >= 0)
            OnHeaderClick(column);
        event.Skip();
        return;
    }
    const int item = HitTest(point);
    ChooseItem(item);
    OnRowClick(point, item);
    event.Skip();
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
        ChooseItem(item);
        Notify(wxEVT_LISTBOX_DCLICK);
    }
}

void COwnerDrawList::OnWheel(wxMouseEvent& event) {
    const int rows = event.GetWheelRotation() / std::max(1, event.GetWheelDelta()) * 3;
    SetTop(m_top - rows);
}

void COwnerDrawList::OnKeyDown(wxKeyEvent& event) {
    if (m_greyed)
        return;
    const int page = GetCountPerPage();
    int item = m_selected;
    switch (event.GetKeyCode()) {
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
    ChooseItem(item);
}

void COwnerDrawList::OnScrollWin(wxScrollWinEvent& event) {
    const int page = GetCountPerPage();
    const wxEventType type = event.GetEventType();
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
    SetTop(top);
}
