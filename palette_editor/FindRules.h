#pragma once
// What the find window does to the colour list, without the window: which columns it offers, whether a row's
// cell matches, Find and Next with their results, marking the found colours, and where the window goes
// beside the found row.

#include "palette_editor/ColorListModel.h"
#include "platform/WinTypes.h"

#include <optional>
#include <vector>

namespace tintarium {

struct CFindQuery {
    int columnId = COLUMN_MFG;
    CString text;
    bool contains = true;   // "содержит"; false: "равен"
    bool matchCase = false; // ignoring case covers every cp1251 letter, Cyrillic too
};

bool CellMatches(const CString& cell, const CFindQuery& query);

enum class EFindResult { Found, NoMore, NotFound };

struct CFindOutcome {
    EFindResult result = EFindResult::NotFound;
    int item = -1; // the row selected, -1 for none
    int count = 0; // matching rows of the whole list when found
};

// The result line: its text, its colour and whether the mark button is enabled after it.
struct CFindResultLine {
    CString text;
    COLORREF color = 0;
    bool markEnabled = false;
};
CFindResultLine GetResultLine(const CFindOutcome& outcome);

class CFindRules {
public:
    explicit CFindRules(CColorListModel& list) : m_list(list) {}

    // The list's columns in display order; the mark column only when it is the only one.
    static std::vector<int> OfferedColumns(const CColorListModel& list);

    bool ItemMatches(int item, const CFindQuery& query) const;
    int CountMatches(const CFindQuery& query) const;
    // Downward from the current row (the first selected, else 0), then upward from the row above it.
    CFindOutcome Find(const CFindQuery& query);
    // The next match below or above the current row; the current row itself when no other matches.
    CFindOutcome Next(const CFindQuery& query, bool below);
    // Every matching row gets mark 1 (and is selected when `select`); the items changed.
    std::vector<int> MarkMatches(const CFindQuery& query, bool select);
    // Every row's mark to 0; the items changed.
    std::vector<int> ClearMarks();

private:
    int CurrentItem() const;
    CFindOutcome Select(int item, const CFindQuery& query);

    CColorListModel& m_list;
};

// The window's place beside the found row (both rectangles in screen coordinates): 7 pixels below it, or when
// it would reach the screen's bottom, 7 pixels above it with its left edge on the row's.
CRect GetRepositionedRect(const CRect& row, const CRect& window, int screenHeight);

// The marked count line, only when the count differs from the last one shown.
class CMarkedCountLine {
public:
    std::optional<CString> Update(int count);

private:
    int m_last = -1;
};

} // namespace tintarium
