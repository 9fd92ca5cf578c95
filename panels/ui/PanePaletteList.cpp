#include "panels/ui/PanePaletteList.h"

#include "design/Pattern.h"
#include "palette/ColorCellText.h"
#include "palette/ColorUsageStats.h"
#include "panels/ColorListModel.h"
#include "panels/ColorListRecord.h"
#include "panels/ui/ColorListBox.h"
#include "panels/ui/ColorListCtrl.h"
#include "panels/ui/ColumnChooserDlg.h"

#include <algorithm>
#include <utility>

namespace {

// The pane lays out this window; it keeps the palette control's two windows and corner button over its client
// area, and its Enable greys the palette control instead of making it insensitive.
class CPaletteHolder : public wxWindow {
public:
    CPaletteHolder(wxWindow* parent, CPaletteCtrl& palette) : wxWindow(parent, wxID_ANY), m_palette(palette) {
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            event.Skip();
            const wxSize size = GetClientSize();
            m_palette.MoveWindow(CRect(0, 0, size.x, size.y));
        });
    }
    bool Enable(bool enable = true) override {
        m_palette.Enable(enable);
        return true;
    }

private:
    CPaletteCtrl& m_palette;
};

} // namespace

wxWindow* CreatePaletteHolder(wxWindow* parent, CPaletteCtrl& palette, UINT listId, const wxSize& size) {
    auto* holder = new CPaletteHolder(parent, palette);
    palette.Create(holder, listId, CRect(0, 0, size.x, size.y));
    return holder;
}

namespace {

CRect ToScreen(wxWindow* window, const CRect& rect) {
    const wxPoint origin = window->ClientToScreen(wxPoint(rect.left, rect.top));
    return CRect(origin.x, origin.y, origin.x + rect.Width(), origin.y + rect.Height());
}

} // namespace

// The tiles seen as a list whose place can be kept: the top row is the first tile of the first column in view
// and a page is the columns in view, so keeping the top row keeps the same columns on the screen.
class CPaneTilePlace : public IListCtrlCalls, public IColorListAccess {
public:
    explicit CPaneTilePlace(CPaletteCtrl& palette) : m_palette(palette) {}

    int GetItemCount() const override { return Tiles().GetCount(); }
    int GetNextSelectedItem(int after) const override {
        for (const int tile : Tiles().GetModel().GetSelectedPositions())
            if (tile > after)
                return tile;
        return -1;
    }
    int GetTopIndex() const override { return Tiles().GetFirstColumn() * Tiles().GetTilesPerColumn(); }
    int GetCountPerPage() const override { return Tiles().GetVisibleColumns() * Tiles().GetTilesPerColumn(); }
    // The last column may be short: a tile past the end stands for the last one, which is in that column.
    void EnsureVisible(int row, bool /*partialOK*/) override {
        Tiles().EnsureVisible(std::min(row, Tiles().GetCount() - 1));
    }
    void SelectItem(int row) override { Tiles().SetSelection(row); }
    IColorListAccess* GetColorListAccess() override { return this; }

    bool GetItemMfgCode(int row, CString& code) const override {
        const CPaletteColor* entry = Tiles().GetModel().GetItemEntry(row);
        if (entry == nullptr)
            return false;
        code = entry->m_mfgCode;
        return true;
    }
    int FindItemByMfgCode(const CString& code) const override {
        const std::vector<CPaletteColor>& rows = Tiles().GetModel().Rows();
        for (size_t tile = 0; tile < rows.size(); ++tile)
            if (rows[tile].m_mfgCode == code)
                return static_cast<int>(tile);
        return -1;
    }
    // The view and swatch switches are the colour list's, which the tiles share.
    void CycleViewMode() override { m_palette.GetColorListCtrl()->CycleViewMode(); }
    void ToggleSwatchStyle() override { m_palette.GetColorListCtrl()->ToggleSwatchStyle(); }
    IPaletteViewHost* GetPaletteHost() override { return &m_palette; }

private:
    CColorListBox& Tiles() const { return *m_palette.GetListBox(); }

    CPaletteCtrl& m_palette;
};

CPanePaletteList::CPanePaletteList(wxWindow* parent, const CString& valueName)
    : m_palette(std::make_unique<CPaletteCtrl>(valueName, true, 0, false)) {
    m_holder = CreatePaletteHolder(parent, *m_palette, 1338, wxSize(200, 200));
    m_palette->CreateCornerButtonAt(CRect(0, 0, 200, 200));
    m_palette->SetMessageWindow(parent);
    m_palette->SetNotifyWindow(parent);
    m_tilePlace = std::make_unique<CPaneTilePlace>(*m_palette);
}

void CPanePaletteList::Fill(const CPattern& design, int part, int mode, bool countsCurrent) {
    m_palette->Clear();
    // The swatches are kept by colour: drawn again, they take the symbols and shapes the design has now.
    if (CColorListCtrl* list = m_palette->GetColorListCtrl())
        list->ClearImageList();
    if (part < 0 || part >= design.GetPartCount())
        return;
    // The counts shown are taken from the design now, whatever counted into the palette last: on a star, the beads
    // of the side in view (both when both are shown), as the status bar and the hand-pick list count them. Counts
    // just taken from the beads are those already, but for a star's side (a million beads cost some 20 ms).
    const CEditedSidesDesign inView(design, false);
    CColorSet palette = design.GetPart(part).m_palette;
    if (!countsCurrent || inView.IsStar()) {
        CColorUsageStats stats(inView);
        palette.CountDesignUsage(stats);
    }
    if (mode == 2)
        m_palette->ShowPickedOrOther(palette, true);
    else
        m_palette->SetColorSet(std::move(palette), mode == 0 ? LIST_MODE_STORED_ORDER : LIST_MODE_USED, &inView);
}

bool CPanePaletteList::GetSelectedEntry(CPaletteColor& entry, int& index) const {
    int position = -1;
    if (!m_palette->CopySelectedEntry(entry, &position))
        return false;
    index = m_palette->GetRowIndex(position);
    return index >= 0;
}

int CPanePaletteList::GetSelectedRow() const {
    CPaletteColor entry{CRgbColor(), CString()};
    int position = -1;
    return m_palette->CopySelectedEntry(entry, &position) ? position : -1;
}

void CPanePaletteList::AppendEntry(const CPaletteColor& entry, int index) {
    // The tiles find every colour by its code, so only the list needs a row added.
    CColorListCtrl* list = m_palette->GetListCtrlIfShown();
    if (list == nullptr)
        return;
    const CColorListModel& model = list->GetModel();
    std::vector<CPaletteColor> rows = model.Rows();
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return;
    rows[static_cast<size_t>(index)] = entry;
    std::vector<int> items;
    for (int item = 0; item < model.GetItemCount(); ++item)
        items.push_back(model.GetItemData(item));
    items.push_back(index);
    list->FillFromItems(rows, items, static_cast<int>(items.size()) - 1);
}

wxWindow* CPanePaletteList::TakeCornerButton(wxWindow* parent) {
    return m_palette->TakeCornerButton(parent);
}

IListCtrlCalls* CPanePaletteList::GetPositionCalls() {
    if (m_palette->GetListCtrlIfShown() != nullptr)
        return &m_palette->GetListCtrl();
    return m_palette->GetListBox() != nullptr ? m_tilePlace.get() : nullptr;
}

void CPanePaletteList::SelectRow(int row) {
    m_palette->SelectPosition(row);
}

void CPanePaletteList::SelectShowFocus(int row) {
    m_palette->SelectPosition(row);
    if (wxWindow* shown = m_palette->GetShownWindow())
        shown->SetFocus();
}

CPanePaletteList::~CPanePaletteList() {
    // The pane goes before its windows: their layouts are kept for the next start now.
    if (CColorListCtrl* list = m_palette->GetColorListCtrl())
        list->StoreColumnWidths();
    if (CColorListBox* box = m_palette->GetListBox())
        box->SaveViewParams();
}

void CPanePaletteList::ChooseColumns() {
    m_palette->ChooseColumns(m_holder);
}

std::vector<int> CPanePaletteList::GetShownColumns() const {
    std::vector<int> ids;
    if (CColorListCtrl* list = m_palette->GetListCtrlIfShown()) {
        for (const CColumnInfo& column : list->GetViewParams().m_columns)
            ids.push_back(column.m_id);
    } else if (CColorListBox* box = m_palette->GetListBox()) {
        ids.assign(box->GetViewParams().m_textColumns.begin(), box->GetViewParams().m_textColumns.end());
    }
    return ids;
}

bool CPanePaletteList::GetRowText(int row, int columnPosition, CString& text) const {
    const CPaletteColor* entry = m_palette->GetRow(row);
    const std::vector<int> ids = GetShownColumns();
    if (entry == nullptr || columnPosition < 0 || columnPosition >= static_cast<int>(ids.size()))
        return false;
    text = FormatColorCell(*entry, ids[static_cast<size_t>(columnPosition)]);
    return true;
}

CRect CPanePaletteList::GetRowScreenRect(int row) {
    if (CColorListCtrl* list = m_palette->GetListCtrlIfShown()) {
        CRect rect;
        return list->GetItemRect(row, &rect) ? ToScreen(list, rect) : CRect();
    }
    CColorListBox* box = m_palette->GetListBox();
    return box != nullptr && row >= 0 && row < box->GetCount() ? ToScreen(box, box->GetTileRect(row)) : CRect();
}

int CPanePaletteList::GetListKind() const {
    const CColorListCtrl* list = m_palette->GetColorListCtrl();
    const int mode = list != nullptr ? list->GetListMode() : LIST_MODE_PICKED;
    return mode == LIST_MODE_USED ? 0 : mode == LIST_MODE_STORED_ORDER ? 1 : 2;
}

void CPanePaletteList::GetDisplayedEntries(std::vector<CPaletteColor>& entries) const {
    entries.clear();
    for (int row = 0; row < m_palette->GetCount(); ++row)
        if (const CPaletteColor* color = m_palette->GetRow(row))
            entries.push_back(*color);
}

// The order the report's sort column gives, so other parts' colours follow the current part's list.
std::function<bool(const CPaletteColor&, const CPaletteColor&)> CPanePaletteList::GetCompareFunction() const {
    CColorListCtrl* list = m_palette->GetColorListCtrl();
    if (list == nullptr)
        return {};
    const CColorListData& params = list->GetViewParams();
    if (params.m_columns.empty() || params.m_sortColumn < 0 ||
        static_cast<size_t>(params.m_sortColumn) >= params.m_columns.size())
        return {};
    return ColorRowLess(params.m_columns[static_cast<size_t>(params.m_sortColumn)].m_id, params.m_sortDescending != 0);
}

int CPanePaletteList::GetDisabledRowAt(const CPoint& screen) {
    CColorListCtrl* list = m_palette->GetListCtrlIfShown();
    if (list == nullptr || m_palette->IsEnabled())
        return -1;
    const wxPoint client = list->ScreenToClient(wxPoint(screen.x, screen.y));
    return list->HitTest(CPoint(client.x, client.y));
}
