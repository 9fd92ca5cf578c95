/*
 * Shows a colour model in a virtual wx report list and turns window events into model changes. The
 * model is the authority: Sync pushes its row count and selection to the window, PullSelection
 * reads the window's selected rows back, and m_syncing keeps the first from setting off the
 * second. Painting takes two passes, the list's own and then the colour cells on top. Column
 * widths follow the window's size until the user drags one or if no column shares the width. The
 * row classes at the end present the list through the IReportRows interface.
 */
#include "palette_editor/ui/ColorListCtrl.h"

#include "platform/ui/WxString.h"

#include <wx/dcclient.h>
#include <wx/dnd.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/weakref.h>

#include <algorithm>
#include <memory>

namespace tintarium {

namespace {

// Drops from the shell: the first file only.
class CPaletteDropTarget : public wxFileDropTarget {
public:
    explicit CPaletteDropTarget(CColorListCtrl& list) : m_list(list) {}
    // Answers false, refusing the drop, when there is no file or nobody listens. A drop that hits
    // no row is still reported, with item -1.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override {
        if (files.empty() || !m_list.m_onDropFile)
            return false;
        int flags = 0;
        const long item = m_list.HitTest(wxPoint(x, y), flags);
        m_list.m_onDropFile(platform::FromWx(files[0]), static_cast<int>(item));
        return true;
    }

private:
    CColorListCtrl& m_list;
};

} // namespace

// Looks for the rows' window by class name, then takes a child that is not the header, and at last
// the list itself, so the result is never null.
wxWindow* ListRowsWindow(wxListCtrl& list) {
    // The generic list keeps its rows in a child window beside the header.
    for (wxWindow* child : list.GetChildren())
        if (wxString(child->GetClassInfo()->GetClassName()) == wxASCII_STR("wxListMainWindow"))
            return child;
    for (wxWindow* child : list.GetChildren())
        if (wxString(child->GetClassInfo()->GetClassName()) != wxASCII_STR("wxListHeaderWindow"))
            return child;
    return &list;
}

void PaintOverListRows(wxListCtrl& list, std::function<void(wxDC& dc, wxPoint offset, int scrollX)> over) {
    wxWindow* rows = ListRowsWindow(list);
    // Set while the list paints itself. The handler sends the same event through the rows' window
    // again, which calls this handler a second time; the flag makes that inner call step aside,
    // and without it the calls would never end. It is shared because it must live as long as the
    // bound handler.
    auto inPaint = std::make_shared<bool>(false);
    rows->Bind(wxEVT_PAINT, [&list, rows, inPaint, over = std::move(over)](wxPaintEvent& event) {
        if (*inPaint) {
            event.Skip(); // the list's own painting
            return;
        }
        // The list paints itself first; the painting goes over what it drew.
        *inPaint = true;
        rows->GetEventHandler()->ProcessEvent(event);
        *inPaint = false;
        // Without rows there is no top item whose rectangle could tell the scroll.
        if (list.GetItemCount() == 0)
            return;
        wxPaintDC dc(rows);
        // Item rectangles come in the list's client coordinates, shifted left by the sideways scroll; the rows'
        // window sits below the header.
        wxRect top;
        // A top row whose left edge lies at -40 means the list is scrolled 40 pixels sideways.
        const int scrollX = list.GetItemRect(list.GetTopItem(), top) ? -top.GetLeft() : 0;
        over(dc, rows->ScreenToClient(list.ClientToScreen(wxPoint(0, 0))), scrollX);
    });
}

// The returned function keeps a reference to dc and must not outlive it. The transparent pen stops
// DrawRectangle from adding an outline.
std::function<void(const RECT& cell, COLORREF color)> FillListCells(wxDC& dc, wxPoint offset) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    return [&dc, offset](const RECT& cell, COLORREF color) {
        dc.SetBrush(wxBrush(wxColour(GetRValue(color), GetGValue(color), GetBValue(color))));
        // The right and bottom edges are exclusive. With a header 24 high the offset is (0, -24),
        // and a cell 40, 24, 100, 44 is filled at (40, 0), 60 wide and 20 high.
        dc.DrawRectangle(cell.left + offset.x, cell.top + offset.y, cell.right - cell.left, cell.bottom - cell.top);
    };
}

wxWindow* CColorListCtrl::MainWindow() const {
    return ListRowsWindow(*const_cast<CColorListCtrl*>(this));
}

CSwatchImages::CSwatchImages(int width, int height)
    : m_cache(width, height), m_images(width, height, false, 64), m_width(width), m_height(height) {}

// The cache hands out an index per colour and the image list must hold the pictures in the same
// order. An index equal to the image count is a new colour: with 3 images, index 3 adds the
// fourth. An index still beyond the list gives -1, no picture.
int CSwatchImages::GetImageIndex(COLORREF color) {
    const int index = m_cache.GetImageIndex(color);
    if (index >= 0 && index == m_images.GetImageCount()) {
        wxImage image(m_width, m_height);
        image.SetRGB(wxRect(0, 0, m_width, m_height), GetRValue(color), GetGValue(color), GetBValue(color));
        m_images.Add(wxBitmap(image));
    }
    return index < m_images.GetImageCount() ? index : -1;
}

CColorListCtrl::CColorListCtrl(wxWindow* parent, int id, CColorListModel& model)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN),
      m_model(model), m_icons(16, 16) {
    // SetImageList does not take ownership; m_icons keeps the images.
    SetImageList(&m_icons.GetImageList(), wxIMAGE_LIST_SMALL);
    Bind(wxEVT_LIST_ITEM_SELECTED, &CColorListCtrl::OnSelected, this);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &CColorListCtrl::OnDeselected, this);
    Bind(wxEVT_LIST_COL_CLICK, &CColorListCtrl::OnColumnClick, this);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CColorListCtrl::OnActivated, this);
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CColorListCtrl::OnRightClick, this);
    Bind(wxEVT_LIST_BEGIN_DRAG, &CColorListCtrl::OnBeginDrag, this);
    Bind(wxEVT_LIST_COL_END_DRAG, &CColorListCtrl::OnColumnResized, this);
    Bind(wxEVT_SIZE, &CColorListCtrl::OnSize, this);
    // Mouse and key events arrive at the rows' window, not at the list. Their points are therefore
    // in its coordinates, as HitTest wants them.
    wxWindow* main = MainWindow();
    main->Bind(wxEVT_LEFT_DOWN, &CColorListCtrl::OnLeftDown, this);
    main->Bind(wxEVT_LEFT_UP, &CColorListCtrl::OnLeftUp, this);
    main->Bind(wxEVT_MOTION, &CColorListCtrl::OnMotion, this);
    // The virtual list changes a range of rows (Shift with a click or an arrow, a click among several selected
    // rows) without an event per row: the rows shown selected are read back after each click and key.
    main->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        // Skipping lets the list act on the key; the selection is read only after that.
        event.Skip();
        PullSelectionLater();
    });
    PaintOverListRows(*this, [this](wxDC& dc, wxPoint offset, int scrollX) { PaintSwatchCells(dc, offset, scrollX); });
    SetDropTarget(new CPaletteDropTarget(*this));
}

// Rebuilds the columns from scratch. The width has a floor of 100 so that a window not yet laid
// out still gives the model something to divide.
void CColorListCtrl::ApplyViewParameters() {
    DeleteAllColumns();
    const int width = std::max(GetClientSize().GetWidth(), 100);
    m_model.RebuildColumns(width);
    const auto& widths = m_model.GetHeaderWidths();
    for (size_t i = 0; i < widths.size(); ++i)
        AppendColumn(platform::ToWx(m_model.GetHeaderText(static_cast<int>(i))),
                     i == 0 ? wxLIST_FORMAT_LEFT : wxLIST_FORMAT_RIGHT, widths[i]);
    // Both resets come before ShareWidth: the flag would make it return at once, and old
    // measurements belong to the former columns.
    m_widthsSetByUser = false;
    m_columnNeeds.clear();
    ShareWidth();
}

void CColorListCtrl::OnSize(wxSizeEvent& event) {
    event.Skip();
    // The rows' window takes its new size after this handler.
    CallAfter([self = wxWeakRef<CColorListCtrl>(this)] {
        if (self)
            self->ShareWidth();
    });
}

void CColorListCtrl::ShareWidth() {
    const auto& columns = m_model.GetColumns();
    // One column marked as shared is enough: the widths of all columns are then set below.
    const bool shared =
        std::any_of(columns.begin(), columns.end(), [](const CColumnInfo& c) { return c.width == kSharedWidth; });
    const int count = GetColumnCount();
    if (!shared || m_widthsSetByUser || count == 0)
        return;
    const int room = ListRowsWindow(*this)->GetClientSize().GetWidth();
    // Less than one pixel per column, such as 5 pixels for 8 columns, leaves the widths as they
    // are.
    if (room / count <= 0)
        return;
    // Called for its side effect: it fills m_columnNeeds when that is out of date. The sum is not
    // used here.
    GetNeededRowsWidth();
    const std::vector<int> widths = ShareColumnWidths(room, m_columnNeeds);
    for (int i = 0; i < count; ++i) {
        const int width = widths[static_cast<size_t>(i)];
        if (GetColumnWidth(i) != width)
            SetColumnWidth(i, width);
        // The model is told even when the window's width was already right, so that the two agree.
        m_model.SetHeaderWidth(i, width);
    }
}

int CColorListCtrl::GetNeededRowsWidth() {
    // Measuring goes through every cell, so its result is kept. Clearing m_columnNeeds is how
    // other methods ask for a new measurement.
    if (m_columnNeeds.size() != static_cast<size_t>(GetColumnCount()))
        m_columnNeeds = MeasureColumnNeeds();
    int total = 0;
    for (int need : m_columnNeeds)
        total += need;
    return total;
}

// A column needs the larger of its header and its widest cell, each with its padding. For a first
// column with 16 pixel swatches and no check boxes, a header of 40 needs 52 and a text of 50 needs
// 50 + 8 + 16 + 4 = 78, so the result is 78. With no cell text the header alone decides.
std::vector<int> CColorListCtrl::MeasureColumnNeeds() const {
    // The room GTK and the list draw around a header's and a cell's text, and the row's small swatch.
    constexpr int kHeaderPadding = 12, kCellPadding = 8, kIconGap = 4;
    std::vector<int> needs;
    for (int c = 0; c < GetColumnCount(); ++c) {
        int need = GetTextExtent(platform::ToWx(m_model.GetHeaderText(c))).x + kHeaderPadding;
        int widest = 0;
        for (int item = 0; item < m_model.GetItemCount(); ++item)
            if (const CPaletteColor* row = m_model.GetItemEntry(item))
                widest = std::max(widest, GetTextExtent(platform::ToWx(m_model.FormatColorCell(*row, c))).x);
        // Row 0 is asked on behalf of the whole column, since which column carries the swatch does
        // not depend on the row.
        int before = OnGetItemColumnImage(0, c) >= 0 ? m_icons.GetImageList().GetSize().x + kIconGap : 0;
        // A list with check boxes draws each row's box in front of the first column's text.
        if (c == 0 && HasCheckBoxes())
            before += wxRendererNative::Get().GetCheckBoxSize(const_cast<CColorListCtrl*>(this)).x + 5 * kIconGap;
        if (widest > 0)
            need = std::max(need, widest + kCellPadding + before);
        needs.push_back(need);
    }
    return needs;
}

void CColorListCtrl::UpdateHeaders() {
    for (int i = 0; i < GetColumnCount(); ++i) {
        wxListItem column;
        // Only the text is marked as set, so widths and alignment stay.
        column.SetMask(wxLIST_MASK_TEXT);
        column.SetText(platform::ToWx(m_model.GetHeaderText(i)));
        SetColumn(i, column);
    }
}

void CColorListCtrl::Sync() {
    // Changing row states raises selection events. While this flag is set PullSelection ignores
    // them; otherwise it would copy a half-applied selection back into the model.
    m_syncing = true;
    // Other rows: the shared widths are measured again on their texts.
    const bool otherRows = GetItemCount() != m_model.GetItemCount();
    SetItemCount(m_model.GetItemCount());
    for (int item = 0; item < m_model.GetItemCount(); ++item) {
        const bool selected = m_model.IsItemSelected(item);
        // Only rows that differ are touched, which spares events and repainting.
        if (selected != (GetItemState(item, wxLIST_STATE_SELECTED) != 0))
            SetItemState(item, selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
    m_syncing = false;
    if (otherRows) {
        m_columnNeeds.clear();
        ShareWidth();
    }
    Refresh(false);
}

void CColorListCtrl::StoreColumnWidths() {
    for (int i = 0; i < GetColumnCount(); ++i)
        m_model.SetHeaderWidth(i, GetColumnWidth(i));
    m_model.StoreColumnWidths();
}

void CColorListCtrl::ScrollToItem(int item) {
    if (item >= 0 && item < GetItemCount())
        EnsureVisible(item);
}

wxString CColorListCtrl::OnGetItemText(long item, long column) const {
    const CPaletteColor* row = m_model.GetItemEntry(static_cast<int>(item));
    return row ? platform::ToWx(m_model.FormatColorCell(*row, static_cast<int>(column))) : wxString();
}

// Runs while the list draws and may add a picture for a colour not met before, which is why
// m_icons is mutable.
int CColorListCtrl::OnGetItemImage(long item) const {
    const CPaletteColor* row = m_model.GetItemEntry(static_cast<int>(item));
    return row ? m_icons.GetImageIndex(row->GetColorRef()) : -1;
}

int CColorListCtrl::OnGetItemColumnImage(long item, long column) const {
    // The colour column has no picture: its whole cell is painted.
    return column == 0 && column != m_model.GetSwatchColumnPosition() ? OnGetItemImage(item) : -1;
}

void CColorListCtrl::PaintSwatchCells(wxDC& dc, wxPoint offset, int scrollX) {
    // A negative position means the colour column is not among those shown.
    if (m_model.GetSwatchColumnPosition() < 0)
        return;
    ForEachSwatchCell(m_model, CColorListRows(*this), scrollX, FillListCells(dc, offset));
}

void CColorListCtrl::OnSelected(wxListEvent&) {
    PullSelection();
}

void CColorListCtrl::OnDeselected(wxListEvent&) {
    PullSelection();
}

void CColorListCtrl::PullSelectionLater() {
    CallAfter([self = wxWeakRef<CColorListCtrl>(this)] {
        if (self)
            self->PullSelection();
    });
}

// Compares the whole window with the model instead of trusting single events, so it can be called
// at any time and as often as needed. If the window shows rows 2, 3 and 4 and the model has only
// 2, the model's selection is rebuilt from the three rows and the owner is told once; a second
// call finds no difference and stays silent.
void CColorListCtrl::PullSelection() {
    // Until Sync the window may still show rows the model no longer has.
    if (m_syncing || GetItemCount() != m_model.GetItemCount())
        return;
    std::vector<int> shown;
    bool same = true;
    for (int item = 0; item < m_model.GetItemCount(); ++item) {
        const bool selected = GetItemState(item, wxLIST_STATE_SELECTED) != 0;
        if (selected)
            shown.push_back(item);
        same = same && selected == m_model.IsItemSelected(item);
    }
    if (same)
        return;
    m_model.ClearSelection();
    for (int item : shown)
        m_model.SelectItem(item);
    if (m_onSelectionChanged)
        m_onSelectionChanged();
}

void CColorListCtrl::SetMultipleSelection(bool on) {
    if (!on) {
        // A list of one selection forgets the highlight of rows it did not select itself: they are cleared while
        // the list still holds several.
        m_syncing = true;
        for (long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item >= 0;
             item = GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            SetItemState(item, 0, wxLIST_STATE_SELECTED);
        m_syncing = false;
    }
    m_model.SetMultipleSelection(on);
    // A style change may rebuild the columns: they come back from the model with the widths the user set.
    StoreColumnWidths();
    SetSingleStyle(wxLC_SINGLE_SEL, !on);
    if (GetColumnCount() == 0)
        ApplyViewParameters();
    // Puts the model's selection back on the rows, including those cleared above.
    Sync();
}

void CColorListCtrl::OnColumnClick(wxListEvent& event) {
    // The model sorts first; the headers then take its new marker, and Sync moves the highlight to
    // where the model's selection now stands.
    m_model.OnColumnClick(event.GetColumn());
    UpdateHeaders();
    Sync();
    if (m_onSorted)
        m_onSorted();
}

void CColorListCtrl::OnActivated(wxListEvent&) {
    if (m_onEdit)
        m_onEdit();
}

void CColorListCtrl::OnRightClick(wxListEvent& event) {
    if (m_onContextMenu)
        m_onContextMenu(ClientToScreen(event.GetPoint()));
}

void CColorListCtrl::OnColumnResized(wxListEvent& event) {
    // From here ShareWidth leaves the widths alone until ApplyViewParameters makes the columns
    // anew.
    m_widthsSetByUser = true;
    m_model.SetHeaderWidth(event.GetColumn(), GetColumnWidth(event.GetColumn()));
    event.Skip();
}

// Takes a point in the rows' window's coordinates and gives -1 when it hits no row.
int CColorListCtrl::HitItem(const wxPoint& point) const {
    int flags = 0;
    return static_cast<int>(const_cast<CColorListCtrl*>(this)->HitTest(point, flags));
}

void CColorListCtrl::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    // After the click has selected the item: the mark column toggles its mark.
    const wxPoint point = event.GetPosition();
    CallAfter([this, point] {
        PullSelection();
        const int item = HitItem(point);
        if (item < 0)
            return;
        // With single selection the clicked row is selected in the model directly, even if
        // PullSelection returned early.
        if (!m_model.IsMultipleSelection())
            m_model.SelectItem(item);
        // The mark column is found by its place in the unscrolled content: a click at 10 in a list
        // scrolled 40 sideways counts as 50.
        const wxPoint content = CalcUnscrolledPosition(point);
        BYTE mark = 0;
        if (m_model.MarkClick(content.x, item, mark)) {
            RefreshItem(item);
            if (m_onMarkChanged)
                m_onMarkChanged();
        }
    });
}

// Starts a row drag if the model allows it. The capture keeps motion and the button's release
// coming when the pointer leaves the window, so OnLeftUp can end the drag.
void CColorListCtrl::OnBeginDrag(wxListEvent& event) {
    if (!m_model.IsRowDragEnabled())
        return;
    m_dragging = true;
    m_dragSource = static_cast<int>(event.GetIndex());
    MainWindow()->SetCursor(wxCursor(wxCURSOR_HAND));
    if (!MainWindow()->HasCapture())
        MainWindow()->CaptureMouse();
}

void CColorListCtrl::OnMotion(wxMouseEvent& event) {
    if (m_dragging) {
        const int y = event.GetPosition().y;
        const int height = MainWindow()->GetClientSize().GetHeight();
        // Near the top or bottom edge the list scrolls three lines per motion event, so a pointer
        // at rest does not scroll. In a window 200 high that is y up to 11, or from 189 on.
        if (y <= 11)
            ScrollLines(-3);
        else if (y > height - 12)
            ScrollLines(3);
    }
    event.Skip();
}

void CColorListCtrl::OnLeftUp(wxMouseEvent& event) {
    // A plain click among several selected rows leaves only that row selected when the button goes up.
    PullSelectionLater();
    if (m_dragging) {
        m_dragging = false;
        // wx asserts when a window without the capture releases it, and the capture may have gone
        // meanwhile.
        if (MainWindow()->HasCapture())
            MainWindow()->ReleaseMouse();
        MainWindow()->SetCursor(wxNullCursor);
        const int target = HitItem(event.GetPosition());
        // A release outside the rows, or a swap the model refuses, changes nothing.
        if (target >= 0 && m_model.SwapItemRows(m_dragSource, target)) {
            Sync();
            EnsureVisible(target);
        }
    }
    event.Skip();
}

int CReportListRows::GetItemCount() const {
    return m_wxList.GetItemCount();
}

int CReportListRows::GetTopIndex() const {
    // An empty list has no top item to ask for, so 0 stands in.
    return m_wxList.GetItemCount() > 0 ? m_wxList.GetTopItem() : 0;
}

int CReportListRows::GetCountPerPage() const {
    return m_wxList.GetCountPerPage();
}

RECT CReportListRows::GetItemRect(int item) const {
    wxRect r;
    if (!m_wxList.GetItemRect(item, r))
        return RECT{0, 0, 0, 0};
    // wxRect's right and bottom are the last pixels inside, while RECT's lie one beyond: a row
    // from 0 with width 100 has GetRight 99 and gives 100. A row the list cannot place gives an
    // empty rectangle.
    return RECT{r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1};
}

RECT CReportListRows::GetClientRect() const {
    const wxSize size = m_wxList.GetClientSize();
    return RECT{0, 0, size.GetWidth(), size.GetHeight()};
}

int CReportListRows::GetSelectedItem() const {
    return static_cast<int>(m_wxList.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CReportListRows::SelectItem(int item) {
    // The focus moves with the selection, so arrow keys go on from this row.
    m_wxList.SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void CReportListRows::EnsureVisible(int item) {
    m_wxList.EnsureVisible(item);
}

CColorListRows::CColorListRows(CColorListCtrl& list) : CReportListRows(list), m_list(list) {}

// The model's count, which can differ from the window's until the next Sync.
int CColorListRows::GetItemCount() const {
    return m_list.GetModel().GetItemCount();
}

int CColorListRows::GetSelectedItem() const {
    return m_list.GetModel().GetSelectedItem();
}

// Goes through the model and then Sync, so m_onSelectionChanged is not called for a selection made
// in code.
void CColorListRows::SelectItem(int item) {
    m_list.GetModel().SelectItem(item);
    m_list.Sync();
}

void CColorListRows::EnsureVisible(int item) {
    // The window learns of rows added meanwhile before it scrolls to one.
    if (m_list.GetItemCount() != m_list.GetModel().GetItemCount())
        m_list.Sync();
    m_list.ScrollToItem(item);
}

} // namespace tintarium
