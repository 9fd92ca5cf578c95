/*
 * Keeps a colour list's columns, sorting and display options and moves them to and from a stream.
 * Construction fills them from a table row chosen by the list kind, and LoadFrom replaces them
 * with stored ones. GetSaveSize, SaveTo and LoadFrom share one layout, so a change to one has to
 * be made in all three. The free functions give a column id its heading and its cell class.
 */
#include "palette/ColorListData.h"

#include "foundation/MemoryStream.h"
#include "foundation/StringResources.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Closes each saved record: written as zeros and skipped on loading, so its size is part of the
// stored layout.
constexpr uint32_t kReservedBytes = 124;

// The options stand in the order m_keepSelection, m_highlightDeficit, m_usageEditable, m_option4;
// the columns are ids from left to right.
struct KindDefaults {
    BYTE options[4];
    std::initializer_list<int> columns;
};

// The list kind is the row number, so the order of the rows must stay. Kind 2, for example, makes
// the usage editable and shows the columns 0, 39, 3 and 17: code, colour, count and usage.
const KindDefaults kKindDefaults[] = {
    {{0, 0, 0, 1}, {38, 39, 0, 3}},
    {{0, 0, 0, 0}, {0, 39}},
    {{0, 0, 1, 0}, {0, 39, 3, 17}},
    {{1, 0, 0, 1}, {0, 3, 4, 5, 6, 7, 18, 20}},
    {{1, 0, 0, 1}, {0, 32, 3}},
    {{1, 0, 0, 1}, {0, 23, 24, 25, 26, 27, 28, 3}},
    {{1, 0, 0, 1}, {0, 39, 34, 3}},
    {{1, 0, 0, 1}, {0, 39, 3}},
    {{0, 0, 0, 1}, {0}},
    {{1, 0, 0, 1}, {0, 39, 3, 37}},
    {{0, 0, 0, 1}, {39, 0, 3}},
};

} // namespace

CColorListData::CColorListData(int kind) : m_listKind(kind) {
    ResetColumns();
}

void CColorListData::ResetColumns() {
    m_sortDescending = 1;
    m_sortColumn = 0;
    m_columns.clear();
    // A kind outside the table ends up with no columns and keeps the four options it had.
    if (m_listKind >= 0 && m_listKind < static_cast<int>(std::size(kKindDefaults))) {
        const KindDefaults& defaults = kKindDefaults[m_listKind];
        m_keepSelection = defaults.options[0];
        m_highlightDeficit = defaults.options[1];
        m_usageEditable = defaults.options[2];
        m_option4 = defaults.options[3];
        for (int id : defaults.columns)
            m_columns.emplace_back(id, kDefaultColumnWidth);
    }
    m_viewMode = 0;
    m_swatchStyle = 0;
}

uint32_t CColorListData::GetSaveSize() const {
    // 145 fixed bytes and 8 for each column: a list of four columns takes 177.
    return 5 + 4 + 4 + 8 * static_cast<uint32_t>(m_columns.size()) + 4 + 4 + kReservedBytes;
}

bool CColorListData::SaveTo(CMemoryStream& stream) const {
    // The chain stops at the first write that fails, which leaves the part written so far in the
    // stream.
    if (!(stream.WriteByte(m_keepSelection) && stream.WriteByte(m_highlightDeficit) &&
          stream.WriteByte(m_usageEditable) && stream.WriteByte(m_option4) && stream.WriteByte(m_sortDescending) &&
          stream.WriteDword(m_sortColumn) && stream.WriteDword(static_cast<int32_t>(m_columns.size()))))
        return false;
    for (const CColumnInfo& column : m_columns)
        if (!(stream.WriteDword(column.m_id) && stream.WriteDword(column.m_width)))
            return false;
    return stream.WriteDword(m_viewMode) && stream.WriteDword(m_swatchStyle) && stream.WriteZeros(kReservedBytes);
}

bool CColorListData::LoadFrom(CMemoryStream& stream) {
    int32_t count = 0;
    // The count is checked before the columns are cleared, so a record that fails here leaves the
    // old columns in place.
    if (!(stream.ReadByte(m_keepSelection) && stream.ReadByte(m_highlightDeficit) && stream.ReadByte(m_usageEditable) &&
          stream.ReadByte(m_option4) && stream.ReadByte(m_sortDescending) && stream.ReadDword(m_sortColumn) &&
          stream.ReadDword(count)) ||
        count < 0)
        return false;
    m_columns.clear();
    // Each column takes 8 bytes: a count the data cannot hold reserves nothing.
    if (count > 0 && static_cast<uint32_t>(count) <= stream.GetRemaining() / 8)
        m_columns.reserve(count);
    // A count too large for the data still enters the loop and ends it at the first read that
    // fails.
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0, width = 0;
        if (!(stream.ReadDword(id) && stream.ReadDword(width)))
            return false;
        m_columns.emplace_back(id, width);
    }
    // A sort column past the columns stays as stored: the sort clamps it to the last column.
    if (!(stream.ReadDword(m_viewMode) && stream.ReadDword(m_swatchStyle)))
        return false;
    // An unknown style falls back to 0 and does not fail the load.
    if (m_swatchStyle != 0 && m_swatchStyle != 1)
        m_swatchStyle = 0;
    return stream.Skip(kReservedBytes);
}

// One unsized column is enough for true; a list without columns answers false.
bool CColorListData::HasDefaultWidths() const {
    return std::any_of(m_columns.begin(), m_columns.end(),
                       [](const CColumnInfo& c) { return c.m_width == kDefaultColumnWidth; });
}

int CColorListData::FindColumn(int id) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].m_id == id)
            return static_cast<int>(i);
    return -1;
}

// Headings come from two runs of string ids, which must stay consecutive and in column order: id
// 38 loads IDS_COLUMN_SYMBOL_SIZE + 1.
CString GetColumnTitle(int id) {
    if (id >= 0 && id <= 36)
        return LoadResString(IDS_COLUMN_MFG_CODE + id);
    if (id >= 37 && id <= 39)
        return LoadResString(IDS_COLUMN_SYMBOL_SIZE + (id - 37));
    return LoadResString(IDS_COLUMN_UNKNOWN);
}

int GetColumnClass(int id) {
    switch (id) {
    case 1:
    case 3:
    case 4:
    case 13:
    case 14:
    case 15:
    case 16:
    case 18:
    case 19:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 37:
        return 1;
    case 5:
    case 6:
    case 7:
    case 20:
    case 21:
    case 23:
    case 24:
    case 25:
        return 2;
    case 0:
    case 2:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 17:
    case 22:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
        return 0;
    default:
        // Left for the symbol (38), the colour swatch (39) and ids outside the enumeration; a new
        // column needs a case above to get a cell.
        return 3;
    }
}
