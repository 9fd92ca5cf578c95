#pragma once
// The bead finder's rules: matching a cell text, searching a colour list forward or backward from its
// selection, counting the matches, the search history and its stored form, and where the finder window goes.

#include "platform/WinTypes.h"
#include "resources/ids/Stitchora_RU.h"

#include <vector>

// The rows of the colour list a finder serves.
class IFindBeadRows {
public:
    virtual int GetRowCount() const = 0;
    // -1 when no row is selected.
    virtual int GetSelectedRow() const = 0;
    // Selects the row alone, scrolls it into view and gives it the focus.
    virtual void SelectShowFocus(int row) = 0;
    // The column ids shown, in display order.
    virtual std::vector<int> GetShownColumns() const = 0;
    // The row's text in the column at a position among the shown ones; false when there is no such text.
    virtual bool GetRowText(int row, int columnPosition, CString& text) const = 0;

protected:
    ~IFindBeadRows() = default;
};

enum : UINT { ID_FIND_FIRST = 1385, ID_FIND_NEXT = 891, ID_FIND_PREVIOUS = 892 };
constexpr COLORREF kFindFoundColor = 0x008000;
constexpr COLORREF kFindNotFoundColor = 0x000080;
// The usage column, left out of the attributes when two or more columns are shown.
constexpr int kUsageColumnId = 17;

bool FindBeadMatch(const CString& cell, const CString& search, bool contains, bool matchCase);

struct CFindBeadOptions {
    bool contains = true;
    bool matchCase = false;
    // The searched column's position among the shown ones; -1 when the attribute is no longer shown.
    int columnPosition = 0;
};

struct CFindBeadResult {
    int found = -1;
    int count = 0;
    UINT status = IDS_FIND_NOT_FOUND;
    COLORREF color = kFindNotFoundColor;
    // The status text with the count filled in.
    CString text;
};

// One search by command (find, next, previous); the found row is selected.
CFindBeadResult RunBeadSearch(IFindBeadRows& rows, UINT command, const CString& search,
                              const CFindBeadOptions& options);

// The finder's attribute entries: the shown columns, the usage column left out when two or more are shown.
std::vector<int> GetFinderAttributes(const std::vector<int>& shownColumns);
// The position among the shown columns of the column id; -1 when it is not shown.
int FindColumnPosition(const std::vector<int>& shownColumns, int columnId);

// Search history, most recent first.
void EnterFindHistory(std::vector<CString>& history, const CString& text, int limit);
std::vector<BYTE> EncodeFindHistory(const std::vector<CString>& history, int limit);
// A damaged value gives an empty history.
std::vector<CString> DecodeFindHistory(const std::vector<BYTE>& bytes, int limit);
constexpr const char* kFindHistoryValue = "FindBeadDlgHistory";
std::vector<CString> LoadFindHistory(int limit);
void StoreFindHistory(const std::vector<CString>& history, int limit);
// The history length setting, 10 without settings.
int GetFindHistoryLimit();

// The finder above its list: bottom one pixel above the list, right edges together, never above the screen.
CRect PlaceFinderAboveList(const CSize& size, const CRect& list);
// The finder below the found row, above it near the screen's bottom, inside the screen's width.
CRect RepositionFinder(const CRect& finder, const CRect& row, const CSize& screen);
