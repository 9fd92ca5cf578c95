#pragma once
// The data behind every list of palette colours: which columns it shows, in which order and width, how it is
// sorted, and a few display options. Each kind of list starts from its kind's default columns.

#include "platform/WinTypes.h"

#include <vector>

class CMemoryStream;

// Colour-list column ids.
enum EN_COLUMN_ID : int32_t {
    COLUMN_MFG_CODE = 0,
    COLUMN_INDEX = 1,
    COLUMN_NICK = 2,
    COLUMN_COUNT = 3,
    COLUMN_BEADS_TUBE = 4,
    COLUMN_TUBE_PRICE = 5,
    COLUMN_GRAMS_TUBE = 6,
    COLUMN_TOTAL_GRAMS = 7,
    COLUMN_COLOR_TYPE = 8,
    COLUMN_TYPE_COLOR = 9,
    COLUMN_DURABILITY = 10,
    COLUMN_SAFE_COLOR = 11,
    COLUMN_MISC_INFO = 12,
    COLUMN_TUBE_REMAINDER = 13,
    COLUMN_REGISTER = 14,
    COLUMN_ASSIGNED = 15,
    COLUMN_DEFICIT = 16,
    COLUMN_USAGE = 17,
    COLUMN_TUBE_COUNT = 18,
    COLUMN_DEFICIT_TUBES = 19,
    COLUMN_TOTAL_PRICE = 20,
    COLUMN_DEFICIT_PRICE = 21,
    COLUMN_PALETTE_NAME = 22,
    COLUMN_HUE = 23,
    COLUMN_SATURATION = 24,
    COLUMN_LIGHTNESS = 25,
    COLUMN_RED_CHANNEL = 26,
    COLUMN_GREEN_CHANNEL = 27,
    COLUMN_BLUE_CHANNEL = 28,
    COLUMN_RED_DOMINANCE = 29,
    COLUMN_GREEN_DOMINANCE = 30,
    COLUMN_BLUE_DOMINANCE = 31,
    COLUMN_BEAD_SHAPE = 32,
    COLUMN_KIND = 33,
    COLUMN_CONTOUR_COLOR = 34,
    COLUMN_SHINE = 35,
    COLUMN_ARTICLE = 36,
    COLUMN_SYMBOL_SIZE = 37,
    COLUMN_SYMBOL_ID = 38,
    COLUMN_COLOR = 39,
};

inline constexpr int kColumnIdCount = 40;
// The width of a column that has not been sized yet.
inline constexpr int kDefaultColumnWidth = -7;

class CColumnInfo {
public:
    CColumnInfo(int id, int width) : m_id(id), m_width(width) {}
    // Equal ids make equal columns; widths are ignored.
    bool operator==(const CColumnInfo& o) const { return m_id == o.m_id; }

    int32_t m_id;
    int32_t m_width;
};

class CColorListData {
public:
    explicit CColorListData(int kind);
    virtual ~CColorListData() = default;
    CColorListData(const CColorListData&) = default;
    CColorListData& operator=(const CColorListData&) = default;

    // Sort direction 1, sort column 0, the kind's options and default columns, view mode and swatch style 0.
    void ResetColumns();

    uint32_t GetSaveSize() const;
    bool SaveTo(CMemoryStream& stream) const;
    // False on short data; what was read up to then stays.
    bool LoadFrom(CMemoryStream& stream);

    bool HasDefaultWidths() const;
    // Positions of the first column with an id, or -1.
    int FindColumn(int id) const;

    int m_listKind; // 0..10, fixed at construction; not saved
    BYTE m_keepSelection = 0;
    BYTE m_highlightDeficit = 0;
    BYTE m_usageEditable = 0;
    BYTE m_option4 = 0;
    BYTE m_sortDescending = 1;
    int32_t m_sortColumn = 0; // a position in m_columns, not an id
    std::vector<CColumnInfo> m_columns;
    int32_t m_viewMode = 0;
    int32_t m_swatchStyle = 0; // 0 or 1
};

// The heading of a column id; unknown ids have "Неизвестно".
CString GetColumnTitle(int id);
// The spreadsheet cell class of a column id: 0 text, 1 integer, 2 real number, 3 no cell.
int GetColumnClass(int id);
