/*
 * Shows palette colours as tiles that fill a column from top to bottom before the next column
 * starts, and scrolls sideways by whole columns. The model holds the rows and the selection, the
 * view parameters hold the tile look, and both are handed out by reference, so a caller that
 * changes the model calls Refill and one that changes the parameters calls ApplyViewParams. Clicks
 * and keys change the model and then go through Refill, which prepares the swatches, scrolls the
 * selection into view and invalidates the window. Paint looks those swatches up by colour and
 * posts a message when a selected tile was painted.
 */
#include "panels/ui/ColorListBox.h"

#include "foundation/ui/RegisteredMessages.h"
#include "palette/ColorCellText.h"
#include "palette/SymbolSet.h"
#include "panels/ColorTilePainting.h"
#include "platform/dc/DC.h"
#include "platform/ui/WindowDC.h"

#include <algorithm>

// The swatch images are sized from the tile height in m_params, so m_params has to stay declared
// before m_images. A tile height changed later does not resize them.
CColorListBox::CColorListBox(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size,
                             const CString& valueName)
    : wxWindow(parent, wxID_ANY, pos, size, wxBORDER_SIMPLE | wxHSCROLL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_controlId(controlId), m_params(valueName + "_color_listbox_param"),
      m_images(m_params.m_tileHeight, m_params.m_tileHeight) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    platform::WindowBacking::Of(this).SetPainter([this] { Paint(); });
    Bind(wxEVT_LEFT_DOWN, &CColorListBox::OnLeftDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CColorListBox::OnRightDown, this);
    Bind(wxEVT_RIGHT_UP, &CColorListBox::OnRightUp, this);
    Bind(wxEVT_KEY_DOWN, &CColorListBox::OnKeyDown, this);
    // A rotation of 120 with a delta of 120 lowers the first column by one. The max keeps a zero
    // delta from dividing.
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
        if (!m_greyed)
            ScrollToColumn(m_firstColumn - event.GetWheelRotation() / std::max(1, event.GetWheelDelta()));
    });
    // Tiles per column and visible columns both follow the client size, so a resize needs the
    // whole layout again.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        ApplyViewParams();
    });
    for (const auto type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &CColorListBox::OnScroll, this);
    ApplyViewParams();
}

void CColorListBox::ApplyViewParams() {
    CLogFont normal = m_params.m_font;
    m_normalFont.DeleteObject();
    m_normalFont.CreateFontIndirect(&normal);
    CLogFont marked = normal;
    if (m_params.m_markBold)
        marked.lfWeight = 700;
    marked.lfItalic = m_params.m_markItalic;
    marked.lfUnderline = m_params.m_markUnderline;
    m_markedFont.DeleteObject();
    m_markedFont.CreateFontIndirect(&marked);
    // The leading :: picks the free function, since the plain name is the member without
    // arguments. The result replaces the stored width, so SaveViewParams writes the fitted value.
    m_params.m_tileWidth = ::GetTileWidth(m_params.m_tileWidth, GetClientSize().x);
    // The column count may have shrunk, and this clamps the first column again. It returns early
    // when nothing moves, hence the separate scroll bar update and repaint below.
    ScrollToColumn(m_firstColumn);
    UpdateScrollBar();
    platform::WindowBacking::Of(this).InvalidateAll();
    Refresh(false);
}

int CColorListBox::GetTileWidth() const {
    return std::max(1, static_cast<int>(m_params.m_tileWidth));
}

// A tile row cut off at the bottom is not counted: 100 pixels with tiles 30 high give 3. The
// result is at least 1, as other methods divide by it.
int CColorListBox::GetTilesPerColumn() const {
    return std::max(1, GetClientSize().y / std::max(1, static_cast<int>(m_params.m_tileHeight)));
}

// Rounds up so that a partly filled last column counts: 10 tiles at 4 per column give (10 + 3) / 4
// = 3.
int CColorListBox::GetColumnCount() const {
    const int per = GetTilesPerColumn();
    return (GetCount() + per - 1) / per;
}

int CColorListBox::GetVisibleColumns() const {
    return std::max(1, GetClientSize().x / GetTileWidth());
}

// With 4 tiles per column and first column 1, tile 9 lies in column 2, row 1, so its left is one
// tile width and its top one tile height.
CRect CColorListBox::GetTileRect(int tile) const {
    const int per = GetTilesPerColumn();
    const int left = (tile / per - m_firstColumn) * GetTileWidth();
    const int top = (tile % per) * m_params.m_tileHeight;
    return CRect(left, top, left + GetTileWidth(), top + m_params.m_tileHeight);
}

// The inverse of GetTileRect. Negative points are refused first, because integer division would
// round a small negative value to 0 and hit the first tile.
int CColorListBox::HitTest(const wxPoint& point) const {
    if (point.x < 0 || point.y < 0)
        return -1;
    const int per = GetTilesPerColumn();
    const int row = point.y / std::max(1, static_cast<int>(m_params.m_tileHeight));
    // The strip below the last whole tile belongs to no tile; without this test it would hit the
    // top of the next column.
    if (row >= per)
        return -1;
    const int tile = (m_firstColumn + point.x / GetTileWidth()) * per + row;
    return tile < GetCount() ? tile : -1;
}

// Stops where the last columns fill the client: with 10 columns and 4 visible, the first column
// goes no further than 6. When the clamped column is the current one nothing is repainted, so
// callers that changed something else repaint themselves.
void CColorListBox::ScrollToColumn(int column) {
    const int last = std::max(0, GetColumnCount() - GetVisibleColumns());
    column = std::clamp(column, 0, last);
    if (column == m_firstColumn)
        return;
    m_firstColumn = column;
    UpdateScrollBar();
    platform::WindowBacking::Of(this).InvalidateAll();
    Refresh(false);
}

// Scrolls as little as needed. A column to the left becomes the first one; one to the right
// becomes the last visible one, so column 9 with 4 visible gives first column 6.
void CColorListBox::EnsureVisible(int tile) {
    if (tile < 0 || tile >= GetCount())
        return;
    const int column = tile / GetTilesPerColumn();
    if (column < m_firstColumn)
        ScrollToColumn(column);
    else if (column >= m_firstColumn + GetVisibleColumns())
        ScrollToColumn(column - GetVisibleColumns() + 1);
}

void CColorListBox::UpdateScrollBar() {
    const int visible = GetVisibleColumns();
    // The range drops to 0 when the columns fit, which takes the bar away.
    SetScrollbar(wxHORIZONTAL, m_firstColumn, visible, GetColumnCount() > visible ? GetColumnCount() : 0);
}

void CColorListBox::MakeSwatches() {
    if (!m_params.m_showIcon)
        return;
    static const CSymbolSet kDefaultSymbols;
    const bool plain = m_swatchStyle != nullptr && *m_swatchStyle == 1;
    // The returned index is not needed: the call is made to have the image in m_images, where
    // Paint finds it by colour.
    for (const CPaletteColor& row : m_model.Rows())
        m_images.GetImageIndex(row.GetColorRef(), kDefaultSymbols, row.m_symbolCode, plain, &row, nullptr);
}

void CColorListBox::Refill() {
    MakeSwatches();
    UpdateScrollBar();
    EnsureVisible(m_model.GetSelection());
    platform::WindowBacking::Of(this).InvalidateAll();
    Refresh(false);
}

// Sends no wxEVT_LISTBOX, so selections made by code or by keys raise none; OnLeftDown does that
// for clicks.
void CColorListBox::SetSelection(int tile) {
    m_model.SetSelection(tile);
    Refill();
}

void CColorListBox::SetGreyed(bool greyed) {
    m_greyed = greyed;
    platform::WindowBacking::Of(this).InvalidateAll();
    Refresh(false);
}

void CColorListBox::Paint() {
    CPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.FillSolidRect(0, 0, size.x, size.y, kTileBoxBackground);
    const int per = GetTilesPerColumn();
    const int first = m_firstColumn * per;
    // One column beyond the whole ones is included for the column cut off at the right edge; the
    // loop stops once a tile starts outside the client.
    const int last = std::min(GetCount(), first + (GetVisibleColumns() + 1) * per);
    bool selectionPainted = false;
    for (int tile = first; tile < last; ++tile) {
        const CRect rect = GetTileRect(tile);
        if (rect.left >= size.x)
            break;
        const int saved = dc.SaveDC();
        // Keeps long text inside its own tile; RestoreDC lifts the clip again.
        dc.IntersectClipRect(&rect);
        const CPaletteColor& row = m_model.Rows()[static_cast<size_t>(tile)];
        selectionPainted |= DrawColorTile(&dc, rect, row, m_params, m_model.IsSelected(tile), 0, &m_normalFont,
                                          &m_markedFont, &m_images, m_images.FindImage(row.GetColorRef()));
        dc.RestoreDC(saved);
    }
    if (m_greyed) {
        // A disabled list shows its tiles through a veil of the box's background.
        for (int y = 0; y < size.y; y += 2)
            dc.FillSolidRect(0, y, size.x, 1, kTileBoxBackground);
    }
    // Posted, so the receiver acts after painting is over. It can come again with a later repaint
    // although the selection is the same.
    if (selectionPainted)
        kMsgSelectionChangedBox.Post(MessageWindow());
}

void CColorListBox::OnLeftDown(wxMouseEvent& event) {
    if (m_greyed)
        return;
    SetFocus();
    const int tile = HitTest(event.GetPosition());
    const bool multi = m_model.IsMultiSelect() && (event.ControlDown() || event.ShiftDown());
    // A plain click on the tile that is already the sole selection changes nothing and raises no
    // event. With Ctrl or Shift in a multiple selection list, the click goes to the model even
    // then.
    if (tile >= 0 && (multi || tile != m_model.GetSelection() || m_model.GetSelectedPositions().size() > 1)) {
        m_model.ClickTile(tile, event.ControlDown(), event.ShiftDown());
        Refill();
        wxCommandEvent notice(wxEVT_LISTBOX, GetId());
        notice.SetEventObject(this);
        // The clicked tile, not the selection; a handler that needs several tiles reads the model.
        notice.SetInt(tile);
        ProcessWindowEvent(notice);
    }
    event.Skip();
}

// A greyed list still offers its context menu, raised here in screen coordinates, while OnRightUp
// holds back the right click message.
void CColorListBox::OnRightDown(wxMouseEvent& event) {
    if (m_greyed) {
        wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, GetId(), ClientToScreen(event.GetPosition()));
        menu.SetEventObject(this);
        ProcessWindowEvent(menu);
        return;
    }
    event.Skip();
}

void CColorListBox::OnRightUp(wxMouseEvent& event) {
    event.Skip();
    if (!m_greyed)
        kMsgRClick.Post(MessageWindow());
}

void CColorListBox::OnKeyDown(wxKeyEvent& event) {
    if (m_greyed)
        return;
    const int per = GetTilesPerColumn();
    // With nothing selected the keys count from tile 0.
    int tile = std::max(0, m_model.GetSelection());
    switch (event.GetKeyCode()) {
    case WXK_UP:
        --tile;
        break;
    case WXK_DOWN:
        ++tile;
        break;
    case WXK_LEFT:
        // One column sideways in the same row. At 4 per column, Right from tile 8 of 10 asks for
        // 12 and is clamped to 9.
        tile -= per;
        break;
    case WXK_RIGHT:
        tile += per;
        break;
    case WXK_HOME:
        tile = 0;
        break;
    case WXK_END:
        tile = GetCount() - 1;
        break;
    default:
        event.Skip();
        return;
    }
    // An empty list is left out because std::clamp must not get an upper bound below the lower
    // one.
    if (GetCount() > 0)
        SetSelection(std::clamp(tile, 0, GetCount() - 1));
}

void CColorListBox::OnScroll(wxScrollWinEvent& event) {
    const wxEventType type = event.GetEventType();
    int column = m_firstColumn;
    if (type == wxEVT_SCROLLWIN_TOP)
        column = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        column = GetColumnCount();
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        --column;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        ++column;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        column -= GetVisibleColumns();
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        column += GetVisibleColumns();
    else
        column = event.GetPosition();
    ScrollToColumn(column);
}

void CColorListBox::SelectShowFocus(int row) {
    if (row < 0 || row >= GetCount())
        return;
    SetSelection(row);
    SetFocus();
}

std::vector<int> CColorListBox::GetShownColumns() const {
    return std::vector<int>(m_params.m_textColumns.begin(), m_params.m_textColumns.end());
}

// columnPosition counts within the chosen text columns and is not a column id. On false the text
// is left untouched.
bool CColorListBox::GetRowText(int row, int columnPosition, CString& text) const {
    const CPaletteColor* entry = m_model.GetItemEntry(row);
    if (entry == nullptr || columnPosition < 0 || columnPosition >= static_cast<int>(m_params.m_textColumns.size()))
        return false;
    text = FormatColorCell(*entry, m_params.m_textColumns[static_cast<size_t>(columnPosition)]);
    return true;
}

CRect CColorListBox::GetRowScreenRect(int row) {
    if (row < 0 || row >= GetCount())
        return CRect();
    const CRect tile = GetTileRect(row);
    const wxPoint origin = ClientToScreen(wxPoint(tile.left, tile.top));
    return CRect(origin.x, origin.y, origin.x + tile.Width(), origin.y + tile.Height());
}
