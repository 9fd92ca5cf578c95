#pragma once
// CColorListModel: what the editor's colour list holds and does without a window: its own copies of the
// palette's colours (rows), the items in display order (each naming its row), the chosen columns with their
// stored settings, cell texts, sorting with the header marker, marks, selection and the row operations. The
// list window shows the model and forwards the user's actions to it.

#include "palette/PaletteColor.h"
#include "platform/WinTypes.h"

#include <functional>
#include <vector>

class CColorSet;
class CMemoryStream;

namespace tintarium {

enum EN_COLUMN_ID : int32_t {
    COLUMN_MFG = 0,
    COLUMN_INDEX = 1,
    COLUMN_DESCRIPTION = 2,
    COLUMN_BEADS_PACKAGE = 3,
    COLUMN_PACKAGE_PRICE = 4,
    COLUMN_GRAMS_PACKAGE = 5,
    COLUMN_COLOR_TYPE = 6,
    COLUMN_TYPE_COLOR = 7,
    COLUMN_DURABILITY = 8,
    COLUMN_SAFE_COLOR = 9,
    COLUMN_MISC = 10,
    COLUMN_RED_DOMINANCE = 11,
    COLUMN_GREEN_DOMINANCE = 12,
    COLUMN_BLUE_DOMINANCE = 13,
    COLUMN_RED = 14,
    COLUMN_GREEN = 15,
    COLUMN_BLUE = 16,
    COLUMN_HUE = 17,
    COLUMN_SATURATION = 18,
    COLUMN_LIGHTNESS = 19,
    COLUMN_GLOSS = 20,
    COLUMN_ARTICLE = 21,
    COLUMN_MARK = 22,
    COLUMN_SWATCH = 23,
    COLUMN_COUNT = 24,
};

// Width -7: the columns share the list's width equally.
struct CColumnInfo {
    int32_t id = 0;
    int32_t width = -7;
    bool operator==(const CColumnInfo&) const = default;
};
constexpr int32_t kSharedWidth = -7;

// Shared widths that show every column's widest text whole: when the needs fit the room together, each column
// gets its need and an equal part of what is left; otherwise every column an equal part of the room.
std::vector<int> ShareColumnWidths(int room, const std::vector<int>& needs);

using ColorCompare = bool (*)(const CPaletteColor& a, const CPaletteColor& b);

class CColorListModel {
public:
    // The value name under which the columns, the sort and the option are stored.
    explicit CColorListModel(const CString& valueName);

    // The stored settings: read once by the owner (defaults on any fault), written when the list goes.
    void LoadSettings();
    bool SaveSettings() const;
    uint32_t GetSettingsSize() const { return 74 + 8 * static_cast<uint32_t>(m_columns.size()); }
    bool WriteSettings(CMemoryStream& stream) const;
    // Fields read before a fault keep their values; the columns then become the defaults.
    bool ReadSettings(CMemoryStream& stream);
    static std::vector<CColumnInfo> DefaultColumns();

    // Columns.
    static CString GetColumnTitle(int id);
    static int GetColumnValueKind(int id);
    static bool SetColumnTextField(int id, CPaletteColor& color, const CString& text);
    static CString FormatCell(const CPaletteColor& color, int id);
    static ColorCompare GetCompareFunction(int id, bool direction);
    CString FormatColorCell(const CPaletteColor& color, int position) const;
    const std::vector<CColumnInfo>& GetColumns() const { return m_columns; }
    // Chosen columns: every width shared; the header titles start plain.
    void SetColumns(const std::vector<CColumnInfo>& columns);
    int FindColumnPosition(int id) const;
    int GetMarkColumnPosition() const { return FindColumnPosition(COLUMN_MARK); }
    int GetSwatchColumnPosition() const { return FindColumnPosition(COLUMN_SWATCH); }
    // The width each column gets when the columns are (re)built into a list of that client width.
    std::vector<int> GetBuildWidths(int clientWidth) const;
    // The header's current widths, as the user sized them.
    const std::vector<int>& GetHeaderWidths() const { return m_headerWidths; }
    void SetHeaderWidth(int position, int width);
    // The header's current widths become the stored ones.
    void StoreColumnWidths();
    // Left and right edge of a column in content coordinates (the list's left edge scrolled fully left).
    bool GetColumnExtent(int position, int& left, int& right) const;
    // The header text of a column: its title, with " ^" or " v" on the sorted one.
    CString GetHeaderText(int position) const;
    // Plain header titles and widths for a list of that client width.
    void RebuildColumns(int clientWidth);

    // Rows and items.
    void SetColorSet(const ::CColorSet& palette, bool sortAfter);
    void FillList(bool sortAfter);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    int GetItemEntryIndex(int item) const;
    const CPaletteColor* GetItemEntry(int item) const;
    CPaletteColor* GetItemEntry(int item);
    bool CopyItemEntry(int item, CPaletteColor& color) const;

    // Selection: one item, except in multiple-selection mode.
    void SetMultipleSelection(bool on);
    bool IsMultipleSelection() const { return m_multiple; }
    void SelectItem(int item, bool selected = true);
    void ClearSelection();
    bool IsItemSelected(int item) const;
    int GetSelectedItem() const;
    bool CopySelectedEntry(CPaletteColor& color, int* row = nullptr) const;
    bool SetSelectedEntry(const CPaletteColor& color);
    CString GetSelectedMfgCode() const;
    bool SelectItemByMfgCode(const CString& code);
    int CountSelectedItems() const;

    // Marks.
    int CountMarkedRows() const;
    bool SetAllMarks(BYTE value);
    // A click at x (content coordinates) on an item: toggles that colour's mark when x lies inside the mark column
    // and the colour has a code. True when a mark changed.
    bool MarkClick(int x, int item, BYTE& newValue);

    // Sorting.
    void OnColumnClick(int position);
    void SortRows();
    bool GetRememberSelection() const { return m_rememberSelection; }
    void SetRememberSelection(bool on) { m_rememberSelection = on; }
    // Told the sorted rows after every sort: the owner's palette takes their order.
    std::function<void(const std::vector<CPaletteColor>&)> m_onSorted;

    // Row operations.
    void InsertRow(int item, const CPaletteColor& color, int row);
    bool DeleteRow(int item);
    void DeleteRows(std::vector<int> rows);
    void RebuildRowsFromListOrder();
    void CopyRowsToColorSet(::CColorSet& palette) const;
    bool SwapItemRows(int a, int b);
    // Display order of the rows (the colour of every item in turn).
    std::vector<CPaletteColor> GetColorsInListOrder() const;

    void EnableRowDrag(bool on) { m_dragEnabled = on; }
    bool IsRowDragEnabled() const { return m_dragEnabled; }

private:
    void InsertRowItem(int item, int row);

    bool m_rememberSelection = false;
    std::vector<CString> m_headerTitles;
    std::vector<int> m_headerWidths;
    int32_t m_markedHeader = -1;
    std::vector<CColumnInfo> m_columns;
    CString m_valueName;
    bool m_sortDirection = true;
    int32_t m_sortColumn = 0;
    std::vector<CPaletteColor> m_rows;
    std::vector<int> m_items; // row of each item, display order
    std::vector<BYTE> m_selected;
    bool m_multiple = false;
    bool m_dragEnabled = false;
};

} // namespace tintarium
