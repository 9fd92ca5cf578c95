/*
 * Searches the colour list by the text its cells show and marks or selects what is found. Find and
 * Next pick a row through ItemMatches, and Select makes it the only selected one and counts the
 * matches in the whole list. The selection is also the search's memory: the next call starts from
 * the first selected row, so no position is kept here.
 */
#include "palette_editor/FindRules.h"

#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/CodePage.h"
#include "resources/ids/QZ_RU.h"

namespace tintarium {

namespace {
constexpr int kGap = 7;
} // namespace

bool CellMatches(const CString& cell, const CFindQuery& q) {
    // An empty text finds empty cells in every mode, so a search can look for rows where a column
    // is not filled in.
    if (cell.empty() && q.text.empty())
        return true;
    if (q.contains) {
        if (q.matchCase)
            return cell.find(q.text) != CString::npos;
        return FindNoCase(cell, q.text) >= 0;
    }
    return q.matchCase ? cell == q.text : platform::Cp1251CompareNoCase(cell, q.text) == 0;
}

CFindResultLine GetResultLine(const CFindOutcome& o) {
    switch (o.result) {
    case EFindResult::Found:
        return {FormatString(LoadResString(IDS_TOTAL_FOUND).c_str(), o.count), RGB(0, 128, 0), o.count > 0};
    case EFindResult::NoMore:
        return {LoadResString(IDS_NO_MORE), RGB(0, 128, 0), true};
    case EFindResult::NotFound:
        break;
    }
    // NotFound leaves the switch and ends here, so the function returns a line for any value.
    return {LoadResString(IDS_NOT_FOUND), RGB(128, 0, 0), false};
}

std::vector<int> CFindRules::OfferedColumns(const CColorListModel& list) {
    std::vector<int> ids;
    const auto& columns = list.GetColumns();
    for (const CColumnInfo& c : columns)
        if (c.id != COLUMN_MARK || columns.size() == 1)
            ids.push_back(c.id);
    return ids;
}

bool CFindRules::ItemMatches(int item, const CFindQuery& query) const {
    const CPaletteColor* color = m_list.GetItemEntry(item);
    if (color == nullptr)
        return false;
    // The query holds a column id, but cells are formatted by display position. The comparison is
    // with the formatted text, not with the stored value.
    const int position = m_list.FindColumnPosition(query.columnId);
    return CellMatches(m_list.FormatColorCell(*color, position), query);
}

int CFindRules::CountMatches(const CFindQuery& query) const {
    int count = 0;
    for (int item = 0; item < m_list.GetItemCount(); ++item)
        count += ItemMatches(item, query) ? 1 : 0;
    return count;
}

int CFindRules::CurrentItem() const {
    const int selected = m_list.GetSelectedItem();
    return selected >= 0 ? selected : 0;
}

CFindOutcome CFindRules::Select(int item, const CFindQuery& query) {
    m_list.ClearSelection();
    m_list.SelectItem(item);
    return {EFindResult::Found, item, CountMatches(query)};
}

CFindOutcome CFindRules::Find(const CFindQuery& query) {
    const int count = m_list.GetItemCount();
    const int current = CurrentItem();
    // With 10 rows and row 4 current, rows 4 to 9 are tried first, then 3, 2, 1, 0: the search
    // above takes the nearest match, not the topmost.
    for (int item = current; item < count; ++item)
        if (ItemMatches(item, query))
            return Select(item, query);
    for (int item = current - 1; item >= 0; --item)
        if (ItemMatches(item, query))
            return Select(item, query);
    return {};
}

CFindOutcome CFindRules::Next(const CFindQuery& query, bool below) {
    const int count = m_list.GetItemCount();
    const int current = CurrentItem();
    if (below) {
        for (int item = current + 1; item < count; ++item)
            if (ItemMatches(item, query))
                return Select(item, query);
    } else {
        for (int item = current - 1; item >= 0; --item)
            if (ItemMatches(item, query))
                return Select(item, query);
    }
    // The current row is tried last, and there is no wrapping to the other end. The bound matters
    // for an empty list, where the current row is 0 but no such row exists.
    if (current < count && ItemMatches(current, query)) {
        CFindOutcome outcome = Select(current, query);
        outcome.result = EFindResult::NoMore;
        return outcome;
    }
    return {};
}

std::vector<int> CFindRules::MarkMatches(const CFindQuery& query, bool select) {
    std::vector<int> changed;
    for (int item = 0; item < m_list.GetItemCount(); ++item) {
        if (!ItemMatches(item, query))
            continue;
        if (CPaletteColor* row = m_list.GetItemEntry(item))
            row->m_enabled = 1;
        if (select)
            m_list.SelectItem(item);
        changed.push_back(item);
    }
    return changed;
}

std::vector<int> CFindRules::ClearMarks() {
    std::vector<int> changed;
    for (int item = 0; item < m_list.GetItemCount(); ++item)
        if (CPaletteColor* row = m_list.GetItemEntry(item)) {
            row->m_enabled = 0;
            changed.push_back(item);
        }
    return changed;
}

CRect GetRepositionedRect(const CRect& row, const CRect& window, int screenHeight) {
    const int width = window.Width(), height = window.Height();
    CRect placed(window.left, row.bottom + kGap, window.left + width, row.bottom + kGap + height);
    // On a screen 1080 high, a row from 900 to 920 and a window 200 high give a bottom of 920 + 7
    // + 200 = 1127, so the window goes above, from 693 to 893.
    if (placed.bottom >= screenHeight)
        placed = CRect(row.left, row.top - kGap - height, row.left + width, row.top - kGap);
    return placed;
}

std::optional<CString> CMarkedCountLine::Update(int count) {
    // The last count starts at -1, so the first call returns a line even for 0.
    if (count == m_last)
        return std::nullopt;
    m_last = count;
    return FormatString(LoadResString(IDS_MARKED_COUNT).c_str(), count);
}

} // namespace tintarium
