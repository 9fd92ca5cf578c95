/*
 * Searches the rows of a colour list for a text in one column, keeps a history of searched texts
 * and works out where the finder window goes. RunBeadSearch scans from the list's selection
 * through IFindBeadRows, tests each row with FindBeadMatch, then selects the hit and counts the
 * matches. The history is a plain vector that EnterFindHistory updates, with LoadFindHistory and
 * StoreFindHistory moving it through a byte form in the registry. No state is kept between calls:
 * the list's own selection is the search position.
 */
#include "view/FindBead.h"

#include "foundation/AppData.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// The empty search has to be settled first, since find() reports an empty text at position 0 of
// every cell.
bool FindBeadMatch(const CString& cell, const CString& search, bool contains, bool matchCase) {
    // An empty search text finds only empty cells.
    if (search.empty())
        return cell.empty();
    if (matchCase)
        return contains ? cell.find(search) != CString::npos : cell == search;
    if (contains)
        return FindNoCase(cell, search) >= 0;
    // Equal lengths plus a hit at position 0 mean the whole cell matches, so no separate caseless
    // comparison is needed.
    return cell.size() == search.size() && FindNoCase(cell, search) == 0;
}

namespace {

// A row without text in the column is no match, not even for an empty search.
bool RowMatches(const IFindBeadRows& rows, int row, const CString& search, const CFindBeadOptions& options) {
    if (options.columnPosition < 0)
        return false;
    CString text;
    return rows.GetRowText(row, options.columnPosition, text) &&
           FindBeadMatch(text, search, options.contains, options.matchCase);
}

int SearchForward(const IFindBeadRows& rows, int from, const CString& search, const CFindBeadOptions& options) {
    for (int row = std::max(0, from); row < rows.GetRowCount(); ++row)
        if (RowMatches(rows, row, search, options))
            return row;
    return -1;
}

int SearchBackward(const IFindBeadRows& rows, int from, const CString& search, const CFindBeadOptions& options) {
    // Clamping to the last row keeps a stale start in range; an empty list gives -1 here and the
    // loop does not run.
    for (int row = std::min(from, rows.GetRowCount() - 1); row >= 0; --row)
        if (RowMatches(rows, row, search, options))
            return row;
    return -1;
}

CString FormatStatus(UINT id, int count) {
    const CString format = LoadResString(id);
    if (id != IDS_FIND_TOTAL)
        return format;
    // Only the total's format takes the count; the other texts are returned as loaded. A text
    // longer than 255 characters is cut.
    char text[256];
    std::snprintf(text, sizeof text, format.c_str(), count);
    return text;
}

} // namespace

CFindBeadResult RunBeadSearch(IFindBeadRows& rows, UINT command, const CString& search,
                              const CFindBeadOptions& options) {
    CFindBeadResult result;
    const int selected = rows.GetSelectedRow();
    bool searched = true;
    if (command == ID_FIND_FIRST) {
        // The selected row itself is tested first, so a selection that still matches stays put.
        // The rows above it are tried only when nothing from it downward matches.
        result.found = SearchForward(rows, selected < 0 ? 0 : selected, search, options);
        if (result.found < 0)
            result.found = SearchBackward(rows, selected - 1, search, options);
    } else if (command == ID_FIND_NEXT) {
        // With nothing selected (-1) this starts at row 0.
        result.found = SearchForward(rows, selected + 1, search, options);
    } else {
        // From row 0 or without a selection there is nothing above to search, and the "no more"
        // status below is then not given either.
        searched = selected > 0;
        if (searched)
            result.found = SearchBackward(rows, selected - 1, search, options);
    }
    if (result.found >= 0) {
        rows.SelectShowFocus(result.found);
        // The count covers the whole list, not just the rows scanned, and includes the found row.
        for (int row = 0; row < rows.GetRowCount(); ++row)
            result.count += RowMatches(rows, row, search, options);
        result.status = IDS_FIND_TOTAL;
        result.color = kFindFoundColor;
    } else if (command != ID_FIND_FIRST && searched && selected >= 0 && selected < rows.GetRowCount() &&
               RowMatches(rows, selected, search, options)) {
        // Nothing further matches but the current row does: it stays selected, while found remains
        // -1 and count 0.
        rows.SelectShowFocus(selected);
        result.status = IDS_FIND_NO_MORE;
        result.color = kFindFoundColor;
    }
    result.text = FormatStatus(result.status, result.count);
    return result;
}

std::vector<int> GetFinderAttributes(const std::vector<int>& shownColumns) {
    std::vector<int> attributes;
    // A usage column shown alone is kept, so the finder still has an attribute to offer.
    for (const int id : shownColumns)
        if (shownColumns.size() < 2 || id != kUsageColumnId)
            attributes.push_back(id);
    return attributes;
}

// Positions count all shown columns, so they can differ from indexes into GetFinderAttributes:
// with 17, 3, 5 shown, id 5 is at position 2 but is attribute 1.
int FindColumnPosition(const std::vector<int>& shownColumns, int columnId) {
    const auto found = std::find(shownColumns.begin(), shownColumns.end(), columnId);
    return found == shownColumns.end() ? -1 : static_cast<int>(found - shownColumns.begin());
}

void EnterFindHistory(std::vector<CString>& history, const CString& text, int limit) {
    if (text.empty())
        return;
    const auto found = std::find(history.begin(), history.end(), text);
    if (found == history.end())
        history.insert(history.begin(), text);
    else if (found != history.begin())
        std::iter_swap(found, history.begin());
    if (limit >= 0 && static_cast<int>(history.size()) > limit)
        history.resize(static_cast<size_t>(limit));
}

// Layout: a four-byte count, lowest byte first, then each text with a closing NUL. One entry "ab"
// takes 7 bytes: 1 0 0 0 a b 0. A negative limit stores no entries, whereas EnterFindHistory and
// DecodeFindHistory take it as no limit.
std::vector<BYTE> EncodeFindHistory(const std::vector<CString>& history, int limit) {
    const size_t n = std::min(history.size(), static_cast<size_t>(std::max(0, limit)));
    std::vector<BYTE> bytes(4);
    const auto count = static_cast<uint32_t>(n);
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<BYTE>(count >> (8 * i));
    for (size_t i = 0; i < n; ++i) {
        bytes.insert(bytes.end(), history[i].begin(), history[i].end());
        bytes.push_back(0);
    }
    return bytes;
}

std::vector<CString> DecodeFindHistory(const std::vector<BYTE>& bytes, int limit) {
    std::vector<CString> history;
    if (bytes.size() < 4)
        return history;
    // The top byte is shifted as unsigned to avoid signed overflow; a count with its high bit set
    // comes out negative and is rejected.
    const int32_t count =
        static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
    // Every entry needs at least its NUL.
    if (count < 0 || static_cast<size_t>(count) > bytes.size() - 4)
        return history;
    size_t at = 4;
    for (int32_t i = 0; i < count; ++i) {
        // An entry without its NUL discards those already read too. Bytes after the last counted
        // entry are ignored.
        const auto end = std::find(bytes.begin() + static_cast<ptrdiff_t>(at), bytes.end(), BYTE{0});
        if (end == bytes.end())
            return {};
        history.emplace_back(bytes.begin() + static_cast<ptrdiff_t>(at), end);
        at = static_cast<size_t>(end - bytes.begin()) + 1;
    }
    if (limit >= 0 && static_cast<int>(history.size()) > limit)
        history.resize(static_cast<size_t>(limit));
    return history;
}

std::vector<CString> LoadFindHistory(int limit) {
    const CRegistryReadKey key(ProgramKeyPath, HKEY_CURRENT_USER);
    DWORD size = 0;
    // The size is checked before the buffer is allocated, so a stored value above 1 MiB is treated
    // as no history.
    if (!key.GetValueSize(kFindHistoryValue, size) || size == 0 || size > (1u << 20))
        return {};
    std::vector<BYTE> bytes(size);
    if (!key.QueryValue(kFindHistoryValue, bytes.data(), size))
        return {};
    return DecodeFindHistory(bytes, limit);
}

void StoreFindHistory(const std::vector<CString>& history, int limit) {
    const std::vector<BYTE> bytes = EncodeFindHistory(history, limit);
    CRegistryWriteKey(ProgramKeyPath, HKEY_CURRENT_USER)
        .SetBinary(kFindHistoryValue, bytes.data(), static_cast<DWORD>(bytes.size()));
}

int GetFindHistoryLimit() {
    const CAppData* settings = GetAppData();
    return settings != nullptr ? settings->nColorSearchHistory : 10;
}

CRect PlaceFinderAboveList(const CSize& size, const CRect& list) {
    CRect r(list.right - size.cx, list.top - 1 - size.cy, list.right, list.top - 1);
    // Moving down keeps the size but may cover the list: a height of 50 over a list at top 40
    // gives -11 to 39, shifted to 0 to 50.
    if (r.top < 0)
        r.OffsetRect(0, -r.top);
    return r;
}

CRect RepositionFinder(const CRect& finder, const CRect& row, const CSize& screen) {
    CRect r(finder.left, row.bottom + 7, finder.left + finder.Width(), row.bottom + 7 + finder.Height());
    // For a row from 700 to 720, a finder 100 high and a screen of 800, the bottom would be 827,
    // so it moves to 593 to 693, again 7 pixels from the row.
    if (r.bottom >= screen.cy)
        r.OffsetRect(0, (row.top - 7) - r.bottom);
    if (r.right > screen.cx)
        r.OffsetRect(screen.cx - r.right, 0);
    // The left edge is corrected last, so a finder wider than the screen keeps its left side
    // visible.
    if (r.left < 0)
        r.OffsetRect(-r.left, 0);
    return r;
}
