/*
 * Shows palette colours as a table with chosen columns, or as cells holding a swatch and the mfg
 * code. The model keeps the colour rows and, apart from them, the order of items, where an item's
 * data is the index of its row. A fill replaces the rows, appends the items, queues their swatches
 * with MakeSwatches and lets ShowItems copy the model into the base list. Swatch images are drawn
 * when a row first needs them or when FinishSwatches completes the queue. Columns, sort, view mode
 * and swatch style live in m_viewParams, which the destructor saves if changed.
 */
#include "panels/ui/ColorListCtrl.h"

#include "controls/ui/StyleButtonWindows.h"
#include "design/Pattern.h"
#include "foundation/AppData.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "palette/ColorCellText.h"
#include "palette/ColorSet.h"
#include "panels/ColorListModel.h"
#include "panels/ColorListPainting.h"
#include "panels/ColorListRecord.h"
#include "panels/ui/ColumnChooserDlg.h"
#include "panels/ui/PaletteCtrl.h"
#include "platform/dc/DC.h"
#include "platform/dc/System.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/FindBeadDlg.h"

#include <wx/settings.h>

#include <algorithm>
#include <utility>

namespace {
constexpr int kTextIndent = 2;
} // namespace

CColorListCtrl::CColorListCtrl(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size,
                               const CString& valueName, bool keepSelection, int listKind)
    : COwnerDrawList(parent, controlId, pos, size, true), m_valueName(valueName),
      m_viewParams(MakeColorListViewParams(valueName, keepSelection, listKind)) {
    // Rows high enough for their swatches.
    SetRowHeight(std::max(GetRowHeight(), m_imageList.GetHeight() + 2));
    // A colour list takes several rows with Ctrl and Shift; its owners read them all or the first.
    SetMultipleSelection(true);
    // The starting record in written form, against which the destructor compares.
    WriteColorListRecord(m_viewParams, m_readRecord);
}

CColorListCtrl::~CColorListCtrl() {
    // The corner button may sit on another window and outlive the list: it must not call into it then.
    if (m_cornerButton != nullptr) {
        m_cornerButton->SetOwnerList(nullptr);
        m_cornerButton->Unbind(wxEVT_DESTROY, &CColorListCtrl::OnCornerButtonDestroy, this);
    }
    std::vector<BYTE> now;
    // Saves only when the record could be written and differs from the one taken at construction,
    // so merely opening a list stores nothing.
    if (WriteColorListRecord(m_viewParams, now) && now != m_readRecord)
        SaveColorListViewParams(m_valueName, m_viewParams);
}

// Rebuilds the columns from m_viewParams and then the cells through ShowItems. Columns go from the
// last to the first so that the remaining positions stay valid.
void CColorListCtrl::ApplyViewParameters() {
    while (GetColumnCount() > 0)
        DeleteColumn(GetColumnCount() - 1);
    const int count = static_cast<int>(m_viewParams.m_columns.size());
    const bool defaults = m_viewParams.HasDefaultWidths();
    // An equal share of the client width less 16: 416 pixels and 4 columns give 100 each. Without
    // columns the division is skipped.
    const int shared = count > 0 ? std::max(1, (GetClientSize().x - 16) / count) : 0;
    // A default width holds at least the column's title whole (and so the codes, no longer than their title):
    // a list made before its window has its size would otherwise share out almost nothing.
    CDC measure;
    // A memory DC is enough to measure text and needs no visible window.
    measure.CreateCompatibleDC(nullptr);
    measure.SelectObject(GetRowFont());
    std::vector<CString> titles;
    for (int i = 0; i < count; ++i) {
        const CColumnInfo& column = m_viewParams.m_columns[static_cast<size_t>(i)];
        titles.push_back(GetColumnTitle(column.m_id));
        int titled = static_cast<int>(measure.GetTextExtent(titles.back()).cx) + 16;
        // The first column also holds the row's marks beside its text.
        if (i == 0) {
            const CFirstColumnMarks marks = GetFirstColumnMarks(CRect(0, 0, 0, GetRowHeight()));
            titled += marks.left + marks.right;
        }
        // Default widths take the larger of share and title; widths that were set before are used
        // as they are.
        InsertColumn(i, titles.back(), LVCFMT_LEFT, defaults ? std::max(shared, titled) : column.m_width);
    }
    // The plain titles are kept as the base for the headings SortRows marks. They are moved last,
    // since the loop above still uses them.
    m_marks.Reset(std::move(titles));
    ShowItems();
}

// Copies the widths on screen into the view parameters. The destructor writes the parameters and
// does not ask the columns, so widths dragged by the user are kept only if this ran before.
void CColorListCtrl::StoreColumnWidths() {
    for (int i = 0; i < GetColumnCount() && i < static_cast<int>(m_viewParams.m_columns.size()); ++i)
        m_viewParams.m_columns[static_cast<size_t>(i)].m_width = GetColumnWidth(i);
}

// Width of the whole control at which the columns fit beside a vertical scroll bar: columns of
// 300, a frame of 2 and a bar of 17 make 319, cut to the given limit.
int CColorListCtrl::GetWidthForColumns(int most) const {
    int width = 0;
    for (int i = 0; i < GetColumnCount(); ++i)
        width += GetColumnWidth(i);
    const int frame = GetSize().x - GetClientSize().x;
    return std::min(most, width + frame + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
}

std::vector<int> CColorListCtrl::GetColumnWidths() const {
    std::vector<int> widths;
    for (int i = 0; i < GetColumnCount(); ++i)
        widths.push_back(GetColumnWidth(i));
    return widths;
}

wxWindow* CColorListCtrl::MessageWindow() const {
    return m_messageWindow != nullptr ? m_messageWindow : GetParent();
}

// Sent, not posted, so the receiver has handled the start before the rows change and the end
// before the fill returns.
void CColorListCtrl::SendFillMessage(bool started) const {
    (started ? kMsgFillListStarted : kMsgFillListEnded).Send(MessageWindow());
}

void CColorListCtrl::FillList(const CColorSet& set, const IPaletteDesign* design) {
    // The order is worked out on this copy, whose colours then move into the model. Order and rows
    // therefore agree and the caller's set stays as it was.
    CColorSet copy(set);
    SendFillMessage(true);
    std::vector<int> order;
    GetFillListOrder(m_listMode, copy, design, order);
    m_model.SetRows(std::move(copy.m_colors));
    // Items may show fewer rows than the model holds, or in another sequence; from here on an item
    // number must not be taken for a row index.
    for (int index : order)
        m_model.AppendItem(index);
    MakeSwatches(GetSwatchDesign(design));
    ShowItems();
    SendFillMessage(false);
}

// Entries pointing outside the rows are skipped, which shifts later items up. With data 2, -1, 0
// and selected item 2, the selection lands on item 1. If the selected entry itself is skipped,
// nothing is selected. This fill sends no start or end message.
void CColorListCtrl::FillFromItems(const std::vector<CPaletteColor>& rows, const std::vector<int>& itemData,
                                   int selectedItem) {
    m_model.SetRows(rows);
    int selected = -1;
    for (size_t i = 0; i < itemData.size(); ++i) {
        if (itemData[i] < 0 || itemData[i] >= static_cast<int>(rows.size()))
            continue;
        if (static_cast<int>(i) == selectedItem)
            selected = m_model.GetItemCount();
        // Appended after the selected position was taken, because the count before appending is
        // the new item's number.
        m_model.AppendItem(itemData[i]);
    }
    MakeSwatches(nullptr);
    ShowItems();
    if (selected >= 0) {
        SelectItem(selected);
        EnsureVisible(selected, false);
    }
}

void CColorListCtrl::FillUsedOrOther(const CColorSet& set, bool used) {
    SendFillMessage(true);
    // Remembered by code and read before the model changes, as the same colour may get another
    // item number or be absent from the new list.
    const CString kept = m_viewParams.m_keepSelection ? GetSelectedMfgCode() : CString();
    // The mode stays set, so a later FillList orders by it too.
    m_listMode = used ? LIST_MODE_PICKED : LIST_MODE_NOT_PICKED;
    std::vector<int> order;
    GetUsedOrOtherOrder(set, used, order);
    m_model.SetRows(set.m_colors);
    for (int index : order)
        m_model.AppendItem(index);
    MakeSwatches(nullptr);
    ShowItems();
    if (!kept.empty())
        SelectItemByMfgCode(kept);
    SendFillMessage(false);
}

// Shows the rows in the order given. Only the end of the fill is announced here.
void CColorListCtrl::SetRows(const std::vector<CPaletteColor>& rows, const CPattern* design) {
    m_model.SetRows(rows);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        m_model.AppendItem(i);
    MakeSwatches(design);
    ShowItems();
    SendFillMessage(false);
}

// Queues the swatches the image list lacks and sets up the symbol font. The queue refers to the
// given design until m_pendingSwatches is reset, so the design must live that long.
void CColorListCtrl::MakeSwatches(const CPattern* design) {
    // Swatches are kept by colour across fills, each drawn as the fill that first listed its colour draws it.
    FinishSwatches();
    static const CSymbolSet kDefaultSymbols;
    const CSymbolSet& symbols =
        design != nullptr && design->HasParts() ? design->GetPart(0).m_symbolSet : kDefaultSymbols;
    m_imageList.SetBackColor(m_backColor);
    if (design != nullptr && design->HasParts()) {
        // As high as the rows' font, moved away from zero by the symbol enlargement.
        LOGFONT logFont{};
        design->GetPart(0).m_symbolSet.GetLogFont(logFont);
        LOGFONT rowFont{};
        GetRowFont()->GetLogFont(&rowFont);
        const int enlarge = GetAppData() != nullptr ? GetAppData()->nSymbolEnlarge : 0;
        const int height = rowFont.lfHeight != 0 ? rowFont.lfHeight : GetRowHeight() - 2;
        // Negative font heights grow downwards: with an enlargement of 2, -12 becomes -14 and 12
        // becomes 14. A row font without a height falls back on the row height less 2.
        logFont.lfHeight = height < 0 ? height - enlarge : height + enlarge;
        m_symbolFont.DeleteObject();
        m_hasSymbolFont = m_symbolFont.CreateFontIndirect(&logFont) != FALSE;
    }
    CSwatchFill fill{design, symbols, m_viewParams.m_swatchStyle == 1, m_backColor, {}, {}};
    // Room for a row each, taken once: grown row by row, each larger block of the thousand rows took fresh pages.
    fill.rows.reserve(static_cast<size_t>(m_model.GetItemCount()));
    for (int item = 0; item < m_model.GetItemCount(); ++item) {
        const CPaletteColor* row = m_model.GetItemEntry(item);
        if (row == nullptr || m_imageList.IsCached(row->GetColorRef()))
            continue;
        // emplace fails for a colour already listed, so the first row of a colour decides its
        // swatch. Red, red, blue queue two rows, with red at 0 and blue at 1.
        if (fill.rowOf.emplace(row->GetColorRef(), fill.rows.size()).second)
            fill.rows.push_back(*row);
    }
    // Nothing new to draw, so no queue is left behind and no work is scheduled.
    if (fill.rows.empty())
        return;
    m_pendingSwatches = std::move(fill);
    m_swatchWork.Schedule();
}

// Returns the image for a colour, drawing it first if it is still queued. This lets DrawItem show
// a row before the scheduled work has reached it. A negative result means there is no image.
int CColorListCtrl::SwatchImage(COLORREF color) {
    if (m_pendingSwatches && !m_imageList.IsCached(color)) {
        const CSwatchFill& fill = *m_pendingSwatches;
        if (const auto found = fill.rowOf.find(color); found != fill.rowOf.end()) {
            const CPaletteColor& row = fill.rows[found->second];
            CDC screen;
            screen.CreateCompatibleDC(nullptr);
            // The queue's own background is used, because SetBackgroundShade may have changed
            // m_backColor since the fill.
            m_imageList.SetBackColor(fill.back);
            // If the palette swatch cannot be made, an image from the bare colour takes its place.
            if (m_imageList.GetPaletteColorImageIndex(row, fill.symbols, row.m_symbolCode, fill.plain, fill.design,
                                                      &screen) < 0)
                m_imageList.GetColorImageIndex(color);
        }
    }
    return m_imageList.FindImage(color);
}

// Completes the queue at once. The work is cancelled first so it cannot run on a queue that is
// gone, and the reset comes last because SwatchImage reads the queue.
void CColorListCtrl::FinishSwatches() {
    m_swatchWork.Cancel();
    if (!m_pendingSwatches)
        return;
    for (const CPaletteColor& row : m_pendingSwatches->rows)
        SwatchImage(row.GetColorRef());
    m_pendingSwatches.reset();
}

// Drops the queue along with the images, so rows are drawn without swatches until the next fill
// queues them again.
void CColorListCtrl::ClearImageList() {
    m_swatchWork.Cancel();
    m_pendingSwatches.reset();
    m_imageList.RemoveAll();
}

// Recreates the list's items from the model. Callers that want a selection afterwards set it again
// themselves.
void CColorListCtrl::ShowItems() {
    ResetItems(m_model.GetItemCount());
    for (int item = 0; item < m_model.GetItemCount(); ++item) {
        SetItemData(item, static_cast<ULONG_PTR>(m_model.GetItemData(item)));
        SetItemTexts(item);
    }
    // Both steps measure the cell texts, so they have to follow the loop.
    WidenDefaultColumns();
    UpdateListLayout();
}

// Grows columns to their widest cell, and only in the table view with default widths, so widths
// chosen by the user are left alone. Columns are not narrowed here.
void CColorListCtrl::WidenDefaultColumns() {
    if (m_viewParams.m_viewMode != 0 || !m_viewParams.HasDefaultWidths())
        return;
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    measure.SelectObject(GetRowFont());
    for (int column = 0; column < GetColumnCount(); ++column) {
        int widest = 0;
        for (int item = 0; item < GetItemCount(); ++item)
            widest = std::max(widest, static_cast<int>(measure.GetTextExtent(GetItemText(item, column)).cx));
        if (widest == 0)
            continue;
        // Room for the indent on both sides and 2 spare pixels: a text of 50 needs 56.
        int need = widest + 2 * kTextIndent + 2;
        // As a row draws its first cell: the swatch, then the marks beside the text.
        if (column == 0) {
            const CFirstColumnMarks marks = GetFirstColumnMarks(CRect(0, 0, 0, GetRowHeight()));
            need += m_imageList.GetWidth() + kTextIndent + marks.left + marks.right;
        }
        if (need > GetColumnWidth(column))
            SetColumnWidth(column, need);
    }
}

// Sets the cell layout for view mode 1 and plain rows otherwise. Cells share one width, taken from
// the longest code but at least from four digits, so an empty list still gets a usable width.
void CColorListCtrl::UpdateListLayout() {
    if (m_viewParams.m_viewMode != 1) {
        SetListLayout(false, 1);
        return;
    }
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    measure.SelectObject(GetRowFont());
    int widest = measure.GetTextExtent("0000").cx;
    for (int item = 0; item < GetItemCount(); ++item)
        widest = std::max(widest, static_cast<int>(measure.GetTextExtent(GetItemText(item, 0)).cx));
    SetListLayout(true, m_imageList.GetWidth() + widest + 4 * kTextIndent);
}

void CColorListCtrl::SetItemTexts(int item) {
    const CPaletteColor* row = m_model.GetItemEntry(item);
    if (!row)
        return;
    for (int column = 0; column < static_cast<int>(m_viewParams.m_columns.size()); ++column) {
        // The list view shows the mfg code alone.
        if (m_viewParams.m_viewMode == 1) {
            // Column 0 holds the code whatever the first chosen column is; the other cells keep
            // their old texts, which is why ApplyViewStyle writes them again on the way back.
            SetItemText(item, 0, row->m_mfgCode);
            break;
        }
        SetItemText(item, column, FormatColorCellByColumn(*row, m_viewParams.m_columns, column));
    }
}

void CColorListCtrl::ChooseColumns() {
    CSelectDisplayingColumnsDlg dialog(GetParent(), m_viewParams.m_columns);
    if (dialog.DoModal() == IDOK)
        SetColumns(dialog.GetColumns());
}

void CColorListCtrl::SetColumns(const std::vector<CColumnInfo>& columns) {
    // An empty choice is ignored, so the list keeps the columns it has.
    if (columns.empty())
        return;
    // The item number is enough here, as changing columns does not reorder the items.
    const int selected = GetNextItem(-1, LVNI_SELECTED);
    m_viewParams.m_columns = columns;
    // The items keep their order; only their cells are made anew.
    ApplyViewParameters();
    if (selected >= 0) {
        SelectItem(selected);
        EnsureVisible(selected, false);
    }
}

// Clicking the sorted column flips the direction; another column takes over the current direction.
// From ascending on column 1, a click on 1 gives descending, and a click on 3 then sorts column 3
// descending.
void CColorListCtrl::OnColumnClick(int column) {
    if (column == m_viewParams.m_sortColumn)
        m_viewParams.m_sortDescending = m_viewParams.m_sortDescending ? 0 : 1;
    else
        m_viewParams.m_sortColumn = column;
    // Taken before sorting, since the selected colour moves to another item.
    const CString kept = m_viewParams.m_keepSelection ? GetSelectedMfgCode() : CString();
    if (m_notifyWindow != nullptr)
        kMsgNotifySortStarting.Send(m_notifyWindow);
    SortRows();
    if (m_notifyWindow != nullptr)
        kMsgNotifySortEnded.Send(m_notifyWindow);
    if (!kept.empty())
        SelectItemByMfgCode(kept);
}

void CColorListCtrl::SortRows() {
    if (m_viewParams.m_columns.empty())
        return;
    for (const auto& [position, text] : m_marks.Mark(m_viewParams.m_sortColumn, m_viewParams.m_sortDescending != 0))
        SetColumnHeading(position, text);
    // m_sortColumn is a position among the shown columns, while the model sorts by column id.
    const int id = m_viewParams.m_columns[static_cast<size_t>(m_viewParams.m_sortColumn)].m_id;
    m_model.SortItems(id, m_viewParams.m_sortDescending != 0);
    ShowItems();
}

// Gives the row index in the model, not the item number; -1 without a selection. With several rows
// selected it is the first one's.
int CColorListCtrl::GetSelectedEntryIndex() const {
    const int item = GetNextItem(-1, LVNI_SELECTED);
    return item >= 0 ? m_model.GetItemData(item) : -1;
}

CString CColorListCtrl::GetSelectedMfgCode() const {
    // Without a selection -1 goes to GetItemEntry, and the null check covers that case.
    const CPaletteColor* row = m_model.GetItemEntry(GetNextItem(-1, LVNI_SELECTED));
    return row ? row->m_mfgCode : CString();
}

bool CColorListCtrl::SelectItemByMfgCode(const CString& code) {
    const int item = m_model.FindItemByMfgCode(code);
    if (item < 0)
        return false;
    SelectItem(item);
    EnsureVisible(item, false);
    return true;
}

// Exchanges two items and rewrites just those two lines. The selection is put back by position, so
// it stays on the same line even when another colour has moved there.
bool CColorListCtrl::SwapItems(int a, int b) {
    const int selected = GetNextItem(-1, LVNI_SELECTED);
    if (!m_model.SwapItems(a, b))
        return false;
    for (int item : {a, b}) {
        SetItemData(item, static_cast<ULONG_PTR>(m_model.GetItemData(item)));
        SetItemTexts(item);
    }
    if (selected >= 0)
        SelectItem(selected);
    return true;
}

int CColorListCtrl::DropItem(int from, int hitItem) {
    // A drop that moves nothing comes back negative, and ShowMovedItem then leaves the list alone.
    return ShowMovedItem(DropDraggedItem(m_model, from, hitItem));
}

int CColorListCtrl::ShowMovedItem(int moved) {
    if (moved < 0)
        return -1;
    // Read before ShowItems rebuilds the items.
    const int top = GetTopIndex();
    ShowItems();
    // The rows stay where they were scrolled to.
    EnsureVisible(std::min(top + GetCountPerPage(), GetItemCount() - 1), false);
    // The row one page below was shown first, so this lifts the old top row back to the top. With
    // top 20 and 10 rows per page, row 30 comes into view and then row 20 scrolls up to its place.
    EnsureVisible(top, false);
    SelectItem(moved);
    EnsureVisible(moved, false);
    return moved;
}

void CColorListCtrl::ShowNearestColors() {
    const int s = GetNextItem(-1, LVNI_SELECTED);
    if (s < 0)
        return;
    std::vector<int> found;
    // As many as the application's preferences ask for.
    const CAppData* settings = GetAppData();
    // Falls back on 4 when there are no application settings.
    const int count = settings != nullptr ? static_cast<int>(settings->nSimilarColors) : 4;
    m_model.FindNearestItems(s, count, found, 0);
    for (const auto& [target, from] : PlanNearestSwaps(s, found, GetItemCount()))
        SwapItems(target, from);
}

void CColorListCtrl::ShowFindDialog() {
    ShowFindBeadDialog(this);
}

// The return value tells whether the id was one of this list's two buttons.
bool CColorListCtrl::OnListButton(UINT id) {
    constexpr UINT kFindButton = 1385, kColumnsButton = 1348;
    if (id == kFindButton)
        ShowFindDialog();
    else if (id == kColumnsButton)
        ChooseColumns();
    return id == kFindButton || id == kColumnsButton;
}

void CColorListCtrl::SelectShowFocus(int row) {
    if (row < 0 || row >= GetItemCount())
        return;
    SelectItem(row);
    EnsureVisible(row, false);
    SetFocus();
}

std::vector<int> CColorListCtrl::GetShownColumns() const {
    std::vector<int> ids;
    for (const CColumnInfo& column : m_viewParams.m_columns)
        ids.push_back(column.m_id);
    return ids;
}

// The text is formatted from the model, not read from the cells, so the finder searches the chosen
// columns even while the list view shows the code alone.
bool CColorListCtrl::GetRowText(int row, int columnPosition, CString& text) const {
    const CPaletteColor* entry = m_model.GetItemEntry(row);
    if (entry == nullptr || columnPosition < 0 || columnPosition >= static_cast<int>(m_viewParams.m_columns.size()))
        return false;
    text = FormatColorCellByColumn(*entry, m_viewParams.m_columns, columnPosition);
    return true;
}

CRect CColorListCtrl::GetRowScreenRect(int row) {
    CRect rect;
    // A row without a rectangle gives an empty one.
    if (!GetItemRect(row, &rect))
        return CRect();
    const wxPoint origin = ClientToScreen(wxPoint(rect.left, rect.top));
    return CRect(origin.x, origin.y, origin.x + rect.Width(), origin.y + rect.Height());
}

bool CColorListCtrl::GetItemMfgCode(int row, CString& code) const {
    const CPaletteColor* entry = m_model.GetItemEntry(row);
    if (!entry)
        return false;
    code = entry->m_mfgCode;
    return true;
}

// Steps 0, 1, 2 and back to 0. Without a palette control, SetViewMode turns 2 into 0, so the list
// just alternates between 0 and 1.
void CColorListCtrl::CycleViewMode() {
    SetViewMode((m_viewParams.m_viewMode + 1) % 3);
}

IPaletteViewHost* CColorListCtrl::GetPaletteHost() {
    return m_paletteCtrl;
}

void CColorListCtrl::SetViewMode(int mode) {
    // Inside a palette control the request is passed on and nothing is changed here; asking for
    // the current mode does nothing.
    if (m_paletteCtrl != nullptr) {
        if (mode != m_viewParams.m_viewMode)
            m_paletteCtrl->SetViewMode(mode);
        return;
    }
    // Without a palette control around the list there is no tile view.
    if (mode == 2)
        mode = 0;
    m_viewParams.m_viewMode = mode;
    if (m_cornerButton != nullptr)
        m_cornerButton->SetStyle(mode);
    ApplyViewStyle();
}

// Mode 2 leaves the list as it is. Otherwise the texts come first, because UpdateListLayout
// measures them.
void CColorListCtrl::ApplyViewStyle() {
    if (m_viewParams.m_viewMode == 2)
        return;
    for (int item = 0; item < GetItemCount(); ++item)
        SetItemTexts(item);
    UpdateListLayout();
    Invalidate();
}

// Places the button on the given parent, or on the list's parent when none is given. The window
// belongs to that parent; the list holds a mere pointer to it.
CStyleButton* CColorListCtrl::CreateCornerButtonAt(const CRect& control, wxWindow* parent) {
    const CRect r = GetCornerButtonRect(control);
    if (m_cornerButton != nullptr) {
        // Unbound before Destroy, so the old button's destroy event does not reach the list while
        // it is being replaced.
        m_cornerButton->Unbind(wxEVT_DESTROY, &CColorListCtrl::OnCornerButtonDestroy, this);
        m_cornerButton->Destroy();
    }
    m_cornerButton = new CStyleButton(parent != nullptr ? parent : GetParent(), 7, wxPoint(r.left, r.top),
                                      wxSize(r.Width(), r.Height()));
    // A button on another parent may go first, with that parent: the list then forgets it.
    m_cornerButton->Bind(wxEVT_DESTROY, &CColorListCtrl::OnCornerButtonDestroy, this);
    m_cornerButton->SetOwnerList(this);
    m_cornerButton->SetStyle(m_viewParams.m_viewMode);
    m_cornerButton->SetToolTip(platform::ToWx(LoadResString(IDS_COLOR_LIST_VIEW_TIP)));
    return m_cornerButton;
}

void CColorListCtrl::OnCornerButtonDestroy(wxWindowDestroyEvent& event) {
    event.Skip();
    // Destroy events also travel up from child windows, so the object is compared before the
    // pointer is dropped.
    if (event.GetEventObject() == m_cornerButton)
        m_cornerButton = nullptr;
}

CStyleButton* CColorListCtrl::CreateCornerButtonOnList() {
    const auto corner = [this] {
        const wxRect list = GetRect();
        // wxRect's right and bottom are the last pixels inside, CRect's lie one beyond: a list at
        // 10 with width 100 ends at 109 in one and 110 in the other.
        return GetCornerButtonRect(CRect(list.GetLeft(), list.GetTop(), list.GetRight() + 1, list.GetBottom() + 1));
    };
    CStyleButton* button = CreateCornerButtonAt(corner());
    const auto follow = [this, corner](wxEvent& event) {
        event.Skip();
        // The button can be destroyed before the list, while these handlers stay bound.
        if (m_cornerButton != nullptr) {
            const CRect r = corner();
            m_cornerButton->Move(r.left, r.top);
        }
    };
    Bind(wxEVT_SIZE, follow);
    Bind(wxEVT_MOVE, follow);
    return button;
}

// Shades 0 and 1 are light greys and other values give white. Swatches already made or queued keep
// their former background.
void CColorListCtrl::SetBackgroundShade(int shade) {
    m_backColor = shade == 0 ? RGB(0xF2, 0xF2, 0xF2) : shade == 1 ? RGB(0xEE, 0xEE, 0xEE) : RGB(255, 255, 255);
    Invalidate();
}

// Images of the old style would still be found by colour, so they are thrown out. The list needs a
// new fill to get swatches in the new style.
void CColorListCtrl::ToggleSwatchStyle() {
    m_viewParams.m_swatchStyle = m_viewParams.m_swatchStyle ? 0 : 1;
    ClearImageList();
}

void CColorListCtrl::OnRowClick(const CPoint& point, int item) {
    int entry = -1, enabled = 0;
    // The columns' extents are taken where the rows are scrolled to.
    if (m_viewParams.m_viewMode != 0 ||
        !ClickUsageColumn(m_model, m_viewParams, GetColumnWidths(), GetScrollX(), point.x, item >= 0,
                          GetNextItem(-1, LVNI_SELECTED), entry, enabled))
        return;
    // The usage change was made in the model, so the selected row's cells are written again from
    // it.
    SetItemTexts(GetNextItem(-1, LVNI_SELECTED));
    Invalidate();
    // Posted: the parent hears of it after the click has been handled.
    kMsgColorPaletteUsageChanged.Post(GetParent(), static_cast<WPARAM>(entry), static_cast<LPARAM>(enabled));
}

void CColorListCtrl::OnRightDown(const CPoint& point, bool ctrl) {
    // As a list view does, the button first selects the row under it.
    const int item = HitTest(point);
    if (item >= 0)
        ChooseItem(item);
    // Ctrl asks for the nearest colours in place of the right click message. CallAfter lets the
    // mouse event finish before the rows are swapped.
    if (ctrl)
        CallAfter([this] { ShowNearestColors(); });
    else if (GetNextItem(-1, LVNI_SELECTED) >= 0)
        kMsgRClick.Post(MessageWindow());
}

void CColorListCtrl::DrawListCell(CDC* dc, const CRect& rect, int item, const CPaletteColor* row) {
    CRect textRect(rect.left + kTextIndent, rect.top, rect.right - kTextIndent, rect.bottom);
    const int image = row != nullptr ? SwatchImage(row->GetColorRef()) : -1;
    if (image >= 0) {
        // Centred in the row: a row of 20 with a swatch of 16 leaves 2 pixels above.
        m_imageList.Draw(dc, image, CPoint(rect.left + 1, rect.top + (rect.Height() - m_imageList.GetHeight()) / 2),
                         ILD_NORMAL);
    }
    // The swatch's room is left free even without an image, so the codes stay in line.
    textRect.left = rect.left + m_imageList.GetWidth() + 2 * kTextIndent;
    dc->DrawText(GetItemText(item, 0), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// Paints one row: background, then cells from left to right. Colours are settled in order, with
// the deficit colours used on unselected rows only and the greyed look applied last, so it
// overrides the text colour of both.
void CColorListCtrl::DrawItem(CDC* dc, const CRect& rect, int item, UINT state) {
    const CPaletteColor* row = m_model.GetItemEntry(item);
    const bool selected = (state & LVIS_SELECTED) != 0;
    COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : m_backColor;
    if (row && m_viewParams.m_highlightDeficit && !selected)
        GetDeficitColors(*row, text, back);
    if (IsGreyed()) {
        text = GetSysColor(COLOR_GRAYTEXT);
        back = selected ? GetSysColor(COLOR_BTNFACE) : back;
    }
    dc->FillSolidRect(&rect, back);
    dc->SetTextColor(text);
    dc->SetBkMode(TRANSPARENT);
    CFont* old = dc->SelectObject(GetRowFont());
    if (IsListLayout()) {
        DrawListCell(dc, rect, item, row);
        dc->SelectObject(old);
        return;
    }
    int left = rect.left;
    for (int column = 0; column < GetColumnCount(); ++column) {
        const int width = GetColumnWidth(column);
        // With -1 none of the painted cells below match and the column is drawn as text. That
        // happens when painting is switched off, outside the table view, or for a column beyond
        // the chosen ones.
        const int id = m_paintOverColumns && m_viewParams.m_viewMode == 0 &&
                               column < static_cast<int>(m_viewParams.m_columns.size())
                           ? m_viewParams.m_columns[static_cast<size_t>(column)].m_id
                           : -1;
        // One pixel short of the row's bottom, so a line of row background separates painted
        // cells.
        const CRect cell(left, rect.top, left + width, rect.bottom - 1);
        const CFirstColumnMarks marks = column == 0 ? GetFirstColumnMarks(rect) : CFirstColumnMarks();
        // Without a symbol font the symbol column falls through to the plain text branch.
        if (row && id == COLUMN_SYMBOL_ID && m_hasSymbolFont) {
            CRect label = cell;
            const int image = column == 0 ? SwatchImage(row->GetColorRef()) : -1;
            if (image >= 0) {
                m_imageList.Draw(dc, image, CPoint(left + 1, rect.top + (rect.Height() - m_imageList.GetHeight()) / 2),
                                 ILD_NORMAL);
                label.left += m_imageList.GetWidth() + 2;
            }
            // Room at both ends is reserved for the first column's marks; in other columns it is
            // zero.
            label.left += marks.left;
            label.right -= marks.right;
            const bool focused = selected && (state & LVIS_FOCUSED) != 0;
            const COLORREF textBack = GetSymbolCellBack(focused, selected, GetSysColor(COLOR_HIGHLIGHT), m_backColor);
            PaintSymbolCell(dc, label, CString(1, static_cast<char>(row->m_symbolCode)), textBack, m_backColor,
                            &m_symbolFont);
        } else if (row && id == COLUMN_CONTOUR_COLOR) {
            PaintContourCell(dc, cell, row->m_contourColor.GetColorRef(), row->GetColorRef());
        } else if (row && id == COLUMN_COLOR) {
            PaintColorCell(dc, cell, row->GetColorRef());
        } else {
            CRect textRect(left + kTextIndent, rect.top, left + width - kTextIndent, rect.bottom);
            // The swatch belongs to the first column, whichever column that is, and moves its text
            // to the right.
            const int image = column == 0 && row != nullptr ? SwatchImage(row->GetColorRef()) : -1;
            if (image >= 0) {
                const int top = rect.top + (rect.Height() - m_imageList.GetHeight()) / 2;
                m_imageList.Draw(dc, image, CPoint(left + 1, top), ILD_NORMAL);
                textRect.left = left + m_imageList.GetWidth() + 2 * kTextIndent;
            }
            textRect.left += marks.left;
            textRect.right -= marks.right;
            dc->DrawText(GetItemText(item, column), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_RIGHT);
        }
        left += width;
    }
    // The DC gets its former font back, so it is not left holding the list's row font.
    dc->SelectObject(old);
}
