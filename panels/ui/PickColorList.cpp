/*
 * Fills and queries a report list in which a row is known by its colour's palette index, kept as
 * the item data, and not by its position. ShowRows copies the palette, rebuilds rows and swatches
 * in the wanted order and puts the old selection back; Reorder is the same step with the palette
 * already held. Selection calls translate between palette indices and rows, so callers don't have
 * to follow row numbers when the order changes.
 */
#include "panels/ui/PickColorList.h"

#include "foundation/StringResources.h"
#include "platform/ui/WxString.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>

namespace {

// Shared by the swatch bitmaps and the image list, which needs its bitmaps in its own size.
constexpr int kSwatch = 14;
constexpr UINT kPickCodeTitle = 361;
constexpr UINT kPickCountTitle = 497;

wxBitmap SwatchBitmap(COLORREF color) {
    wxBitmap bitmap(kSwatch, kSwatch);
    wxMemoryDC dc(bitmap);
    dc.SetPen(*wxGREY_PEN);
    dc.SetBrush(wxBrush(wxColour(GetRValue(color), GetGValue(color), GetBValue(color))));
    dc.DrawRectangle(0, 0, kSwatch, kSwatch);
    // The bitmap must leave the device context before it is handed to the image list; one still
    // selected there can't be used reliably elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

CPickColorList::CPickColorList(wxWindow* parent, const wxSize& size, bool multiSelect)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, size,
                 wxLC_REPORT | wxLC_HRULES | (multiSelect ? 0 : wxLC_SINGLE_SEL)),
      m_swatches(kSwatch, kSwatch, false) {
    // SetImageList leaves ownership with the caller, which is why the list is a member and not a
    // local.
    SetImageList(&m_swatches, wxIMAGE_LIST_SMALL);
    // The three columns share the width 3 : 5 : 2. A size.x of 408 gives 400 and columns of 120,
    // 200 and 80; a size.x of 100 is raised to 120 and gives 36, 60 and 24.
    const int width = std::max(120, size.x - 8);
    AppendColumn(platform::ToWx(LoadResString(kPickCodeTitle)), wxLIST_FORMAT_LEFT, width * 3 / 10);
    AppendColumn(wxString(), wxLIST_FORMAT_LEFT, width * 5 / 10);
    AppendColumn(platform::ToWx(LoadResString(kPickCountTitle)), wxLIST_FORMAT_RIGHT, width * 2 / 10);
}

void CPickColorList::ShowRows(const std::vector<CPaletteColor>& palette, const std::vector<int>& order) {
    // Read before DeleteAllItems, which drops the rows together with their selected state.
    const std::vector<int> kept = GetSelectedIndices();
    m_palette = palette;
    Freeze();
    DeleteAllItems();
    // Emptied along with the rows, so old swatches don't pile up from one fill to the next.
    m_swatches.RemoveAll();
    // Counts the rows really inserted, apart from the position in the order. With three colours,
    // the order {2, 9, 0} gives item 0 for colour 2 and item 1 for colour 0, with no gap for 9.
    long item = 0;
    for (int index : order) {
        if (index < 0 || index >= static_cast<int>(m_palette.size()))
            continue;
        const CPaletteColor& color = m_palette[static_cast<size_t>(index)];
        const int image = m_swatches.Add(SwatchBitmap(color.GetColorRef()));
        InsertItem(item, platform::ToWx(color.m_mfgCode), image);
        SetItem(item, 1, platform::ToWx(color.m_nick));
        SetItem(item, 2, wxString::Format(wxASCII_STR("%lu"), static_cast<unsigned long>(color.m_count)));
        // The link back from row to palette; the lookups by index and the selection calls rely on
        // it.
        SetItemData(item, index);
        ++item;
    }
    Thaw();
    // Indices that no longer have a row are passed over, since SelectIndex just returns false for
    // them.
    SelectIndices(kept);
}

int CPickColorList::GetIndexOfItem(int item) const {
    return item >= 0 && item < GetItemCount() ? static_cast<int>(GetItemData(item)) : -1;
}

// The pointer leads into the list's own palette copy, so it must not be kept across ShowRows or
// Reorder, which replace that copy. A row out of range gives null.
const CPaletteColor* CPickColorList::GetColorOfItem(int item) const {
    const int index = GetIndexOfItem(item);
    return index >= 0 && index < static_cast<int>(m_palette.size()) ? &m_palette[static_cast<size_t>(index)]
                                                                     : nullptr;
}

std::vector<int> CPickColorList::GetSelectedIndices() const {
    std::vector<int> indices;
    for (long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item >= 0;
         item = GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        indices.push_back(static_cast<int>(GetItemData(item)));
    return indices;
}

int CPickColorList::GetFirstSelectedIndex() const {
    const long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return item < 0 ? -1 : static_cast<int>(GetItemData(item));
}

void CPickColorList::DeselectAll() {
    // The search goes on from the row just cleared, so changing its state doesn't disturb the
    // walk.
    for (long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item >= 0;
         item = GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        SetItemState(item, 0, wxLIST_STATE_SELECTED);
}

bool CPickColorList::SelectIndex(int index, bool keepOthers) {
    // Searches by item data from the top; if an index was shown twice, the first row is taken.
    const long item = FindItem(-1, static_cast<wxUIntPtr>(index));
    if (item < 0)
        return false;
    // Dropped after the row has been found, so an unknown index leaves the selection as it was.
    if (!keepOthers)
        DeselectAll();
    SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    EnsureVisible(item);
    return true;
}

void CPickColorList::SelectIndices(const std::vector<int>& indices) {
    for (int index : indices)
        SelectIndex(index, true);
}

void CPickColorList::Reorder(const std::vector<int>& order) {
    // Passes a temporary copy, because ShowRows assigns to m_palette while reading its palette
    // argument.
    ShowRows(std::vector<CPaletteColor>(m_palette), order);
}
