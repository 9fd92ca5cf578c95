/*
 * Decides which palette colours a colour list shows, in what order, and how its items are sorted,
 * moved and searched. The order functions produce colour indices from the palette's stored lists.
 * The model keeps rows apart from items: an item is only a row index, so sorting, swapping and
 * moving rearrange the items while the rows stay where they are. Searches differ in what they
 * return, an item position or a row index, and the two agree only while the items are in row
 * order. The nearest-item search and the swap plan work together to gather similar colours around
 * one item.
 */
#include "panels/ColorListModel.h"

#include "design/Pattern.h"
#include "palette/ColorSet.h"
#include "palette/ColorUsageStats.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

void IdentityOrder(int count, std::vector<int>& order) {
    order.resize(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
}

// Compares instead of subtracting, so distant values cannot overflow and the result is exactly -1,
// 0 or 1.
template <typename T> int Compare(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The order is by character code: "A10" comes before "A2", and capitals before small Latin
// letters.
int CompareText(const CString& a, const CString& b) {
    const int r = std::strcmp(a.c_str(), b.c_str());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// A byte of 255 becomes -1 and so sorts before 0.
int8_t SignedByte(BYTE b) {
    return static_cast<int8_t>(b);
}

uint32_t ContourKey(const CPaletteColor& c) {
    return c.m_contourColor.GetPackedRGB();
}

} // namespace

// A star counts its part 0 by the sides of its beads, narrowed to the edited ones (1 front, 2 back); a double star
// has no side to choose and counts its shown beads, as everything else.
CEditedSidesDesign::CEditedSidesDesign(const CPattern& design, bool bothSides)
    : m_design(design), m_bySide(design.IsStar()),
      m_sides(static_cast<BYTE>(bothSides ? 3
                                          : (design.m_visibleSide >= 0 && design.m_visibleSide <= 2
                                                 ? design.m_visibleSide + 1
                                                 : 1))) {}

int CEditedSidesDesign::GetPartCount() const {
    return m_design.GetPartCount();
}
int CEditedSidesDesign::GetCellCount(int part) const {
    return m_design.GetCellCount(part);
}
BYTE CEditedSidesDesign::GetCellSide(int part, int cell) const {
    const BYTE side = m_design.GetCellSide(part, cell);
    // Only part 0 is narrowed. With the mask 2 a bead of side 3 reports 2 and a bead of side 1
    // reports 0, while beads of the other parts keep their side.
    return part == 0 ? static_cast<BYTE>(side & m_sides) : side;
}
int CEditedSidesDesign::GetSubCellCount(int part, int cell) const {
    return m_design.GetSubCellCount(part, cell);
}
int CEditedSidesDesign::GetSubCellColorIndex(int part, int cell, int subCell) const {
    return m_design.GetSubCellColorIndex(part, cell, subCell);
}
BYTE CEditedSidesDesign::GetSubCellShown(int part, int cell, int subCell) const {
    return m_design.GetSubCellShown(part, cell, subCell);
}
bool CEditedSidesDesign::IsCellWoven(int part, int cell) const {
    return m_design.IsCellWoven(part, cell);
}

const CPattern* GetSwatchDesign(const IPaletteDesign* design) {
    // The wrapper is not itself a pattern, so it is opened first. A null design, or one of another
    // type, gives null.
    if (const auto* edited = dynamic_cast<const CEditedSidesDesign*>(design))
        return &edited->GetPattern();
    return dynamic_cast<const CPattern*>(design);
}

// May change the palette: the used mode refreshes its used-colour order, and the stored mode
// replaces an order of the wrong length. The result is empty for an unknown mode and for the used
// mode without a design.
void GetFillListOrder(int listMode, CColorSet& set, const IPaletteDesign* design, std::vector<int>& order) {
    order.clear();
    const int count = set.GetColorCount();
    std::vector<int> source;
    switch (listMode) {
    case LIST_MODE_USED:
        if (!design)
            return;
        {
            // The order is read only after this update, since the design may have changed since
            // the last fill.
            CColorUsageStats stats(*design);
            set.UpdateUsedColorOrder(stats);
        }
        source.assign(set.m_listOrderC.begin(), set.m_listOrderC.end());
        break;
    case LIST_MODE_STORED_ORDER:
        // An order whose length does not fit the palette is replaced in the palette itself, so the
        // reset outlasts this call.
        if (static_cast<int>(set.m_listOrderB.size()) != count) {
            set.m_listOrderB.resize(static_cast<size_t>(count));
            std::iota(set.m_listOrderB.begin(), set.m_listOrderB.end(), 0);
        }
        source.assign(set.m_listOrderB.begin(), set.m_listOrderB.end());
        break;
    case LIST_MODE_ENABLED:
        // The source is left empty on purpose: the enabled colours are then picked from the plain
        // palette order below.
        break;
    default:
        return;
    }
    // The used mode comes here as well when its order is empty, and the count test below then does
    // the choosing.
    if (source.empty())
        IdentityOrder(count, source);
    for (int index : source) {
        // Orders come from files: an entry that is no colour is skipped.
        if (index < 0 || index >= count)
            continue;
        const CPaletteColor& c = set.m_colors[static_cast<size_t>(index)];
        // The used mode tests the count even for colours its order names, so a listed colour with
        // count 0 is left out.
        const bool shown = listMode == LIST_MODE_ENABLED        ? c.m_enabled != 0
                           : listMode == LIST_MODE_STORED_ORDER ? true
                                                                : c.m_count != 0;
        if (shown)
            order.push_back(index);
    }
}

// Splits the palette in two. With five colours and the picked list 3, 1, the used half is 3, 1 in
// list order and the other half is 0, 2, 4 in palette order.
void GetUsedOrOtherOrder(const CColorSet& set, bool used, std::vector<int>& order) {
    order.clear();
    const int count = set.GetColorCount();
    std::vector<int> listed;
    for (int32_t index : set.m_listOrderA)
        if (index >= 0 && index < count)
            listed.push_back(index);
    // The stored list is tested, not the filtered one. A list holding nothing but invalid indices
    // therefore still counts as a choice: the used half is empty and the other half has all
    // colours.
    if (set.m_listOrderA.empty())
        for (int i = 0; i < count; ++i)
            if (set.m_colors[static_cast<size_t>(i)].m_count != 0)
                listed.push_back(i);
    if (used) {
        order = std::move(listed);
        return;
    }
    // Marking the listed colours first avoids searching the list for each colour.
    std::vector<bool> inList(static_cast<size_t>(count), false);
    for (int index : listed)
        inList[static_cast<size_t>(index)] = true;
    for (int i = 0; i < count; ++i)
        if (!inList[static_cast<size_t>(i)])
            order.push_back(i);
}

// For these columns ColorRowLess turns the direction round, so a sort that is not descending puts
// the largest value first. Ids outside the known range answer as the total grams column does,
// which is also the key they are compared by.
bool IsAscendingSortColumn(int id) {
    switch (id) {
    case COLUMN_INDEX:
    case COLUMN_BEADS_TUBE:
    case COLUMN_TUBE_PRICE:
    case COLUMN_GRAMS_TUBE:
    case COLUMN_TOTAL_GRAMS:
        return true;
    default:
        return id < 0 || id >= kColumnIdCount;
    }
}

// Gives the sign of a against b in natural order. Direction is left to ColorRowLess, so a new
// column needs its key here and, if it should start with the largest value, an entry in
// IsAscendingSortColumn.
int CompareColorRowKeys(int id, const CPaletteColor& a, const CPaletteColor& b) {
    switch (id) {
    case COLUMN_MFG_CODE:
        return CompareText(a.m_mfgCode, b.m_mfgCode);
    case COLUMN_INDEX:
        return Compare<uint32_t>(a.m_index, b.m_index);
    case COLUMN_NICK:
        return CompareText(a.m_nick, b.m_nick);
    case COLUMN_COUNT:
        return Compare(a.m_count, b.m_count);
    case COLUMN_BEADS_TUBE:
        return Compare(a.m_beadsTube, b.m_beadsTube);
    case COLUMN_TUBE_PRICE:
        return Compare(a.m_tubePriceCent, b.m_tubePriceCent);
    case COLUMN_GRAMS_TUBE:
        return Compare(a.m_gramsTube, b.m_gramsTube);
    case COLUMN_COLOR_TYPE:
        return CompareText(a.m_colorType, b.m_colorType);
    case COLUMN_TYPE_COLOR:
        return CompareText(a.m_typeColor, b.m_typeColor);
    case COLUMN_DURABILITY:
        return CompareText(a.m_durability, b.m_durability);
    case COLUMN_SAFE_COLOR:
        return CompareText(a.m_safeColor, b.m_safeColor);
    case COLUMN_MISC_INFO:
        return CompareText(a.m_miscInfo, b.m_miscInfo);
    case COLUMN_TUBE_REMAINDER:
        return Compare(a.GetTubeRemainder(), b.GetTubeRemainder());
    case COLUMN_REGISTER:
        return Compare(a.m_registerQty, b.m_registerQty);
    case COLUMN_ASSIGNED:
        return Compare(a.m_assignedQty, b.m_assignedQty);
    case COLUMN_DEFICIT:
        return Compare(a.GetDeficit(), b.GetDeficit());
    case COLUMN_USAGE:
        return Compare(SignedByte(a.m_enabled), SignedByte(b.m_enabled));
    case COLUMN_TUBE_COUNT:
        return Compare(a.GetTubeCount(), b.GetTubeCount());
    case COLUMN_DEFICIT_TUBES:
        return Compare(a.GetDeficitTubeCount(), b.GetDeficitTubeCount());
    case COLUMN_TOTAL_PRICE:
        return Compare(a.GetTotalPrice(), b.GetTotalPrice());
    case COLUMN_DEFICIT_PRICE:
        return Compare(a.GetDeficitPrice(), b.GetDeficitPrice());
    case COLUMN_PALETTE_NAME:
        return CompareText(a.m_paletteName, b.m_paletteName);
    case COLUMN_HUE:
        return Compare(a.GetHue(), b.GetHue());
    case COLUMN_SATURATION:
        return Compare(a.GetSaturation(), b.GetSaturation());
    case COLUMN_LIGHTNESS:
        return Compare(a.GetLightness(), b.GetLightness());
    case COLUMN_RED_CHANNEL:
        return Compare<int>(a.GetRedChannel(), b.GetRedChannel());
    case COLUMN_GREEN_CHANNEL:
        return Compare<int>(a.GetGreenChannel(), b.GetGreenChannel());
    case COLUMN_BLUE_CHANNEL:
        return Compare<int>(a.GetBlueChannel(), b.GetBlueChannel());
    case COLUMN_RED_DOMINANCE:
        return Compare(a.GetRedDominance(), b.GetRedDominance());
    case COLUMN_GREEN_DOMINANCE:
        return Compare(a.GetGreenDominance(), b.GetGreenDominance());
    case COLUMN_BLUE_DOMINANCE:
        return Compare(a.GetBlueDominance(), b.GetBlueDominance());
    case COLUMN_BEAD_SHAPE:
        return Compare(SignedByte(a.m_beadShape), SignedByte(b.m_beadShape));
    case COLUMN_KIND:
        return Compare(a.m_kind, b.m_kind);
    case COLUMN_CONTOUR_COLOR:
        return Compare(ContourKey(a), ContourKey(b));
    case COLUMN_SHINE:
        return CompareText(a.m_shine, b.m_shine);
    case COLUMN_ARTICLE:
        return CompareText(a.m_article, b.m_article);
    case COLUMN_SYMBOL_SIZE:
        return Compare(a.m_symbolSize, b.m_symbolSize);
    case COLUMN_SYMBOL_ID:
        return Compare<uint32_t>(a.m_symbolCode, b.m_symbolCode);
    case COLUMN_COLOR:
        // A COLORREF holds blue in its highest byte, so blue weighs most: pure red comes before
        // pure green, and pure green before pure blue.
        return Compare<uint32_t>(a.GetColorRef(), b.GetColorRef());
    case COLUMN_TOTAL_GRAMS:
    // Unknown ids end here too, so a stale column id still gives a defined order.
    default:
        return Compare(a.GetTotalGrams(), b.GetTotalGrams());
    }
}

void CColumnSortMarks::Reset(std::vector<CString> titles) {
    m_titles = std::move(titles);
    // New titles carry no mark, so there is no old column to put back on the next call.
    m_markedColumn = -1;
}

// Returns the header texts to set and writes the corrected column back: with three titles, column
// 7 becomes 2. The changes must be applied in their order. When the same column is marked again it
// appears twice, first plain and then with its mark, and the later text has to win.
std::vector<std::pair<int, CString>> CColumnSortMarks::Mark(int32_t& sortColumn, bool descending) {
    std::vector<std::pair<int, CString>> changes;
    const int count = static_cast<int>(m_titles.size());
    if (count == 0) {
        sortColumn = 0;
        m_markedColumn = -1;
        return changes;
    }
    sortColumn = std::clamp<int32_t>(sortColumn, 0, count - 1);
    if (m_markedColumn >= 0 && m_markedColumn < count)
        changes.emplace_back(m_markedColumn, m_titles[static_cast<size_t>(m_markedColumn)]);
    m_markedColumn = sortColumn;
    changes.emplace_back(sortColumn, m_titles[static_cast<size_t>(sortColumn)] + (descending ? " v" : " ^"));
    return changes;
}

void CColorListModel::SetRows(std::vector<CPaletteColor> rows) {
    m_rows = std::move(rows);
    // The items are indices into the old rows and would point at wrong colours, so the caller
    // inserts them anew.
    m_items.clear();
}

void CColorListModel::InsertItem(int position, int rowIndex) {
    position = std::clamp(position, 0, GetItemCount());
    // An index that belongs to no row is still inserted. Such an item has data but no entry, and
    // the searches and the sort have to allow for it.
    if (IsRow(rowIndex))
        m_rows[static_cast<size_t>(rowIndex)].m_listPosition = rowIndex;
    m_items.insert(m_items.begin() + position, rowIndex);
}

int CColorListModel::GetItemData(int item) const {
    return item >= 0 && item < GetItemCount() ? m_items[static_cast<size_t>(item)] : -1;
}

const CPaletteColor* CColorListModel::GetItemEntry(int item) const {
    const int data = GetItemData(item);
    return IsRow(data) ? &m_rows[static_cast<size_t>(data)] : nullptr;
}

CPaletteColor* CColorListModel::GetItemEntry(int item) {
    // Dropping const is allowed because this object is not const here.
    return const_cast<CPaletteColor*>(std::as_const(*this).GetItemEntry(item));
}

int CColorListModel::FindItemByMfgCode(const CString& code) const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (const CPaletteColor* c = GetItemEntry(i); c && c->m_mfgCode == code)
            return i;
    return -1;
}

// Compares the listed items only and returns the row index, not the item position: with the items
// 4, 2 and the second one nearest, the answer is 2. If nothing is found the answer is 0 and the
// output stays untouched.
int CColorListModel::FindNearestColor(COLORREF color, CPaletteColor* out) const {
    int best = 0xFFFF;
    int answer = 0;
    const CPaletteColor* found = nullptr;
    for (int i = 0; i < GetItemCount(); ++i) {
        const CPaletteColor* c = GetItemEntry(i);
        if (!c)
            continue;
        const int d = static_cast<int>(c->m_color.GetDistance(GetRValue(color), GetGValue(color), GetBValue(color)));
        // The strict comparison keeps the earliest item among equals.
        if (d < best) {
            best = d;
            answer = m_items[static_cast<size_t>(i)];
            found = c;
        }
    }
    if (found && out)
        *out = *found;
    return answer;
}

// Searches all rows, whether or not an item shows them, and returns -1 when there are none.
int CColorListModel::FindNearestRow(COLORREF color) const {
    int best = 0xFFFFFFF;
    int answer = -1;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const int d = m_rows[i].m_color.GetDistanceInt(GetRValue(color), GetGValue(color), GetBValue(color));
        if (d < best) {
            best = d;
            answer = static_cast<int>(i);
        }
    }
    return answer;
}

std::function<bool(const CPaletteColor&, const CPaletteColor&)> ColorRowLess(int id, bool sortDescending) {
    // A sort by count with the flag false gives the smallest first, while one by total grams with
    // the flag false gives the largest first.
    const bool largestFirst = sortDescending != IsAscendingSortColumn(id);
    return [id, largestFirst](const CPaletteColor& a, const CPaletteColor& b) {
        const int r = CompareColorRowKeys(id, a, b);
        // Equal keys give false in both directions. Standard sorting requires that, so the
        // descending case must not become a mere negation of the ascending one.
        return largestFirst ? r > 0 : r < 0;
    };
}

void CColorListModel::SortItems(int id, bool sortDescending) {
    const auto less = ColorRowLess(id, sortDescending);
    // Items without a row keep to the end, in their order.
    auto firstInvalid = std::stable_partition(m_items.begin(), m_items.end(), [this](int d) { return IsRow(d); });
    // The comparison indexes the rows without a check, so the sort must stop before the items that
    // have none. Being stable, it keeps the previous order among equal keys, so sorting by a
    // second column first orders the ties.
    std::stable_sort(m_items.begin(), firstInvalid, [&](int a, int b) {
        return less(m_rows[static_cast<size_t>(a)], m_rows[static_cast<size_t>(b)]);
    });
}

bool CColorListModel::SwapItems(int a, int b) {
    const int count = GetItemCount();
    if (a < 0 || b < 0 || a == b || a >= count || b >= count)
        return false;
    std::swap(m_items[static_cast<size_t>(a)], m_items[static_cast<size_t>(b)]);
    return true;
}

int CColorListModel::MoveItem(int to, int from) {
    const int count = GetItemCount();
    // `to` is an insertion position: count moves the item to the end.
    if (to < 0 || from < 0 || to == from || from >= count || to > count)
        return -1;
    // Inserting an item before its next neighbour would change nothing, so this case moves the
    // neighbour up instead: from 2 to 3 makes items 2 and 3 change places and returns 2.
    if (to == from + 1)
        std::swap(to, from);
    const int rowIndex = m_items[static_cast<size_t>(from)];
    m_items.insert(m_items.begin() + to, rowIndex);
    // The insertion shifts a source that lies at or after the target. Moving D from 3 to 1 in
    // ABCDE gives ADBCDE for a moment, and the old D is now at 4.
    const int old = from >= to ? from + 1 : from;
    m_items.erase(m_items.begin() + old);
    // Removing a source before the target pulls the inserted item back by one: B moved from 1 to 4
    // in ABCDE gives ACDBE and returns 3.
    return old < to ? to - 1 : to;
}

// Adds up to n item positions, nearest first. Entries already in the list are passed over, so a
// caller can exclude items by putting them there.
void CColorListModel::FindNearestItems(int s, int n, std::vector<int>& found, int metric) const {
    const CPaletteColor* origin = GetItemEntry(s);
    if (!origin)
        return;
    for (int pass = 0; pass < n; ++pass) {
        // This is also a limit: an item at a distance of 1000 or more is not taken.
        float best = 1000.0f;
        int bestItem = -1;
        for (int i = 0; i < GetItemCount(); ++i) {
            if (i == s || std::find(found.begin(), found.end(), i) != found.end())
                continue;
            const CPaletteColor* c = GetItemEntry(i);
            if (!c)
                continue;
            const float d = origin->GetDistanceBy(metric, *c);
            if (d < best) {
                best = d;
                bestItem = i;
            }
        }
        // No candidate is left, and further passes would find none either, so the list may end up
        // shorter than n.
        if (bestItem < 0)
            break;
        found.push_back(bestItem);
    }
}

// Plans swaps that bring the found items next to s, nearest first. The pairs are positions at the
// time of each swap, so they must be carried out in the order returned. As long as the found list
// leaves out s, as FindNearestItems does, s itself stays in place.
std::vector<std::pair<int, int>> PlanNearestSwaps(int s, const std::vector<int>& found, int count) {
    std::vector<int> targets;
    for (int k = 1; targets.size() < found.size(); ++k) {
        const bool below = s + k < count;
        // Position 0 is not used as a target. With s at 3 and seven items the full sequence is 4,
        // 2, 5, 1, 6.
        const bool above = s - k > 0;
        if (!below && !above)
            break;
        if (below)
            targets.push_back(s + k);
        if (above)
            targets.push_back(s - k);
    }
    // Each found item is followed to where the earlier swaps moved it: swapping the positions as first found
    // would undo earlier steps (two neighbours found on both sides change places twice).
    std::vector<int> at(static_cast<size_t>(std::max(count, 0)));
    std::iota(at.begin(), at.end(), 0); // the item (by original position) at each position
    std::vector<std::pair<int, int>> swaps;
    // One round can add two targets, so there may be one more than needed. Near the ends of a
    // short list there may be fewer, and the remaining found items then stay put.
    for (size_t j = 0; j < found.size() && j < targets.size(); ++j) {
        const int target = targets[j];
        const auto it = std::find(at.begin(), at.end(), found[j]);
        if (target < 1 || target >= count || it == at.end())
            continue;
        const int from = static_cast<int>(it - at.begin());
        // For s at 3 and found items 2, 4, the first swap is 4 with 2. That already brings item 4
        // to its target 2, so no second swap is recorded.
        if (from == target)
            continue;
        std::swap(at[static_cast<size_t>(target)], at[static_cast<size_t>(from)]);
        swaps.emplace_back(target, from);
    }
    return swaps;
}
