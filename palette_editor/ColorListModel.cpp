/*
 * Keeps the colour list in two layers: m_rows owns the colours, and m_items names the row behind
 * each displayed item, with m_selected running parallel to m_items. Row operations must keep these
 * three in step. SortRows and RebuildRowsFromListOrder bring the rows into display order, which is
 * the order CopyRowsToColorSet then hands out. Columns are layered too: m_columns is what gets
 * stored, the header vectors are what the list currently shows, and RebuildColumns and
 * StoreColumnWidths carry data between them. Sorting names a column by its position among the
 * chosen ones, not by its id.
 */
#include "palette_editor/ColorListModel.h"

#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "palette/ColorCellText.h"
#include "palette/ColorSet.h"
#include "palette_editor/ColorSet.h"
#include "resources/ids/QZ_RU.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace tintarium {

namespace {

// A stored list without columns would show nothing and store an empty palette at the next save: damaged. The
// chooser offers every column, so a choice of all of them must come back.
constexpr int32_t kMaxStoredColumns = COLUMN_COUNT;
// Zero bytes that WriteSettings puts after the columns and ReadSettings skips. They belong to the
// 74 fixed bytes in GetSettingsSize: 1 + 1 + 4 + 4 + 64.
constexpr uint32_t kReserved = 64;

// Titles by column id: the string table keeps the channel and dominance titles in another order.
constexpr UINT kTitles[COLUMN_COUNT] = {
    IDS_LIST_MFG_CODE,      IDS_LIST_INDEX,        IDS_LIST_DESCRIPTION, IDS_BEADS_PER_PACK,  IDS_PACK_PRICE,
    IDS_GRAMS_PER_PACK,     IDS_LIST_COLOR_TYPE,   IDS_LIST_TYPE_COLOR,  IDS_LIST_FASTNESS,   IDS_LIST_RELIABLE,
    IDS_LIST_MISC,          IDS_LIST_RED,          IDS_LIST_GREEN,       IDS_LIST_BLUE,       IDS_LIST_RED_CHANNEL,
    IDS_LIST_GREEN_CHANNEL, IDS_LIST_BLUE_CHANNEL, IDS_LIST_HUE,         IDS_LIST_SATURATION, IDS_LIST_BRIGHTNESS,
    IDS_LIST_GLOSS,         IDS_LIST_ARTICLE,      IDS_LIST_BOOKMARK,    IDS_LIST_COLOR};

// Digits compare as characters here, so "10" sorts before "9".
bool TextLess(const CString& a, const CString& b) {
    return std::strcmp(a.c_str(), b.c_str()) < 0;
}

// The order of each column while the direction is set.
bool LessSet(int id, const CPaletteColor& a, const CPaletteColor& b) {
    // Text, dominance, channel, hue, saturation, lightness and mark run upwards; index, the three
    // package figures and the swatch use > and run from high to low.
    switch (id) {
    case COLUMN_MFG:
        return TextLess(a.m_mfgCode, b.m_mfgCode);
    case COLUMN_INDEX:
        // Compared unsigned, -1 becomes 4294967295 and so comes before every non-negative index in
        // this order.
        return static_cast<uint32_t>(a.m_index) > static_cast<uint32_t>(b.m_index);
    case COLUMN_DESCRIPTION:
        return TextLess(a.m_nick, b.m_nick);
    case COLUMN_BEADS_PACKAGE:
        return a.m_beadsTube > b.m_beadsTube;
    case COLUMN_PACKAGE_PRICE:
        return a.m_tubePriceCent > b.m_tubePriceCent;
    case COLUMN_GRAMS_PACKAGE:
        return a.m_gramsTube > b.m_gramsTube;
    case COLUMN_COLOR_TYPE:
        return TextLess(a.m_colorType, b.m_colorType);
    case COLUMN_TYPE_COLOR:
        return TextLess(a.m_typeColor, b.m_typeColor);
    case COLUMN_DURABILITY:
        return TextLess(a.m_durability, b.m_durability);
    case COLUMN_SAFE_COLOR:
        return TextLess(a.m_safeColor, b.m_safeColor);
    case COLUMN_MISC:
        return TextLess(a.m_miscInfo, b.m_miscInfo);
    case COLUMN_RED_DOMINANCE:
        return a.GetRedDominance() < b.GetRedDominance();
    case COLUMN_GREEN_DOMINANCE:
        return a.GetGreenDominance() < b.GetGreenDominance();
    case COLUMN_BLUE_DOMINANCE:
        return a.GetBlueDominance() < b.GetBlueDominance();
    case COLUMN_RED:
        return a.GetRedChannel() < b.GetRedChannel();
    case COLUMN_GREEN:
        return a.GetGreenChannel() < b.GetGreenChannel();
    case COLUMN_BLUE:
        return a.GetBlueChannel() < b.GetBlueChannel();
    case COLUMN_HUE:
        return a.GetHue() < b.GetHue();
    case COLUMN_SATURATION:
        return a.GetSaturation() < b.GetSaturation();
    case COLUMN_LIGHTNESS:
        return a.GetLightness() < b.GetLightness();
    case COLUMN_GLOSS:
        return TextLess(a.m_shine, b.m_shine);
    case COLUMN_ARTICLE:
        return TextLess(a.m_article, b.m_article);
    case COLUMN_MARK:
        return a.m_enabled < b.m_enabled;
    case COLUMN_SWATCH:
        // A COLORREF holds blue above green above red, so swatches order by blue first, then
        // green, then red.
        return a.GetColorRef() > b.GetColorRef();
    default:
        return TextLess(a.m_mfgCode, b.m_mfgCode);
    }
}

// The clear direction swaps the arguments instead of negating the result. Negation would make two
// equal colours each less than the other, which breaks the strict ordering std::stable_sort
// requires.
template <int Id, bool Direction> bool Compare(const CPaletteColor& a, const CPaletteColor& b) {
    if (Id < 0 || Id >= COLUMN_COUNT || Direction)
        return LessSet(Id, a, b);
    return LessSet(Id, b, a);
}

// Expands to one Compare instance per column id, in id order, so the id is the array index. A
// plain function pointer then carries both column and direction, with no state to pass to the
// sort.
template <int... Ids> constexpr auto MakeTable(std::integer_sequence<int, Ids...>, std::bool_constant<true>) {
    return std::array<ColorCompare, sizeof...(Ids)>{&Compare<Ids, true>...};
}
template <int... Ids> constexpr auto MakeTable(std::integer_sequence<int, Ids...>, std::bool_constant<false>) {
    return std::array<ColorCompare, sizeof...(Ids)>{&Compare<Ids, false>...};
}

constexpr auto kSetTable = MakeTable(std::make_integer_sequence<int, COLUMN_COUNT>{}, std::true_type{});
constexpr auto kClearTable = MakeTable(std::make_integer_sequence<int, COLUMN_COUNT>{}, std::false_type{});

} // namespace

// Starts with usable default columns and does not touch the registry; the stored settings arrive
// only with LoadSettings.
CColorListModel::CColorListModel(const CString& valueName) : m_columns(DefaultColumns()), m_valueName(valueName) {}

std::vector<CColumnInfo> CColorListModel::DefaultColumns() {
    return {{COLUMN_MFG, kSharedWidth},
            {COLUMN_DESCRIPTION, kSharedWidth},
            {COLUMN_GLOSS, kSharedWidth},
            {COLUMN_ARTICLE, kSharedWidth},
            {COLUMN_MARK, kSharedWidth}};
}

// The order is option, direction, sort position, column count, an id and width per column, then
// the reserve. ReadSettings must take the fields in the same order, and a new field must also be
// counted in GetSettingsSize, which sizes the buffer for SaveSettings.
bool CColorListModel::WriteSettings(CMemoryStream& s) const {
    if (!s.WriteByte(m_rememberSelection) || !s.WriteByte(m_sortDirection) || !s.WriteDword(m_sortColumn) ||
        !s.WriteDword(static_cast<int32_t>(m_columns.size())))
        return false;
    for (const CColumnInfo& c : m_columns)
        if (!s.WriteDword(c.id) || !s.WriteDword(c.width))
            return false;
    return s.WriteZeros(kReserved);
}

bool CColorListModel::ReadSettings(CMemoryStream& s) {
    int32_t count = 0;
    std::vector<CColumnInfo> columns;
    // The chain stops at the first failed read, and the count is bounded before the loop uses it:
    // with 24 columns known, a stored 25 is refused and no column is read.
    bool ok = s.ReadByte(m_rememberSelection) && s.ReadByte(m_sortDirection) && s.ReadDword(m_sortColumn) &&
              s.ReadDword(count) && count > 0 && count <= kMaxStoredColumns;
    for (int32_t i = 0; ok && i < count; ++i) {
        CColumnInfo c;
        ok = s.ReadDword(c.id) && s.ReadDword(c.width);
        columns.push_back(c);
    }
    ok = ok && s.Skip(kReserved);
    // The columns were gathered in a local vector, so a fault halfway leaves no partial list.
    // Their ids are not checked here: an unknown id gets a fallback title, cell text and compare
    // function where it is used.
    m_columns = ok ? columns : DefaultColumns();
    return ok;
}

void CColorListModel::LoadSettings() {
    const CRegistryReadKey key(GetApplicationKeyPath(), HKEY_CURRENT_USER);
    DWORD size = 0;
    std::vector<BYTE> bytes;
    // The size is asked first to make room for the data. When the value is missing or cannot be
    // read, the buffer stays empty and ReadSettings falls back to the default columns.
    if (key.GetValueSize(m_valueName, size)) {
        bytes.resize(size);
        if (!key.QueryValue(m_valueName, bytes.data(), size, &size))
            bytes.clear();
    }
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ReadSettings(stream);
}

bool CColorListModel::SaveSettings() const {
    // With the five default columns this is 74 + 8 * 5 = 114 bytes.
    std::vector<BYTE> bytes(GetSettingsSize(), 0);
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!WriteSettings(stream))
        return false;
    CRegistryWriteKey key(GetApplicationKeyPath(), HKEY_CURRENT_USER);
    return key.SetBinary(m_valueName, bytes.data(), static_cast<DWORD>(bytes.size()));
}

CString CColorListModel::GetColumnTitle(int id) {
    // The range test guards the table, since an id may come straight from stored settings.
    return LoadResString(id >= 0 && id < COLUMN_COUNT ? kTitles[id] : IDS_LIST_UNKNOWN);
}

// Sorts the ids by what FormatCell gives for them: 0 for text and the mark, 1 for whole numbers, 2
// for price, grams, hue, saturation and lightness, 3 for the swatch and for unknown ids.
int CColorListModel::GetColumnValueKind(int id) {
    switch (id) {
    case COLUMN_INDEX:
    case COLUMN_BEADS_PACKAGE:
    case COLUMN_RED_DOMINANCE:
    case COLUMN_GREEN_DOMINANCE:
    case COLUMN_BLUE_DOMINANCE:
    case COLUMN_RED:
    case COLUMN_GREEN:
    case COLUMN_BLUE:
        return 1;
    case COLUMN_PACKAGE_PRICE:
    case COLUMN_GRAMS_PACKAGE:
    case COLUMN_HUE:
    case COLUMN_SATURATION:
    case COLUMN_LIGHTNESS:
        return 2;
    case COLUMN_MFG:
    case COLUMN_DESCRIPTION:
    case COLUMN_COLOR_TYPE:
    case COLUMN_TYPE_COLOR:
    case COLUMN_DURABILITY:
    case COLUMN_SAFE_COLOR:
    case COLUMN_MISC:
    case COLUMN_GLOSS:
    case COLUMN_ARTICLE:
    case COLUMN_MARK:
        return 0;
    default:
        return 3;
    }
}

// Writes an edited cell back into a colour. Numeric, mark and swatch columns answer false and
// leave the colour as it was.
bool CColorListModel::SetColumnTextField(int id, CPaletteColor& color, const CString& text) {
    // The note columns, colour type to misc, have no case in the switch below; ColorNoteText finds
    // their string, and a null answer means the id is another column.
    if (CString* note = ColorNoteText(color, id, COLUMN_COLOR_TYPE)) {
        *note = text;
        return true;
    }
    switch (id) {
    case COLUMN_MFG:
        color.m_mfgCode = text;
        return true;
    case COLUMN_DESCRIPTION:
        color.m_nick = text;
        return true;
    case COLUMN_GLOSS:
        color.m_shine = text;
        return true;
    case COLUMN_ARTICLE:
        color.m_article = text;
        return true;
    default:
        return false;
    }
}

CString CColorListModel::FormatCell(const CPaletteColor& c, int id) {
    if (const CString* note = ColorNoteText(c, id, COLUMN_COLOR_TYPE))
        return *note;
    switch (id) {
    case COLUMN_MFG:
        return c.m_mfgCode;
    case COLUMN_INDEX:
        return FormatString("%d", c.m_index);
    case COLUMN_DESCRIPTION:
        return c.m_nick;
    case COLUMN_BEADS_PACKAGE:
        return FormatString("%d", static_cast<int>(c.m_beadsTube));
    case COLUMN_PACKAGE_PRICE:
        return FormatPackagePrice(c.m_tubePriceCent);
    case COLUMN_GRAMS_PACKAGE:
        return FormatString("%.1f", static_cast<double>(c.m_gramsTube));
    case COLUMN_RED_DOMINANCE:
        return FormatString("%d", c.GetRedDominance());
    case COLUMN_GREEN_DOMINANCE:
        return FormatString("%d", c.GetGreenDominance());
    case COLUMN_BLUE_DOMINANCE:
        return FormatString("%d", c.GetBlueDominance());
    case COLUMN_RED:
        return FormatString("%d", c.GetRedChannel());
    case COLUMN_GREEN:
        return FormatString("%d", c.GetGreenChannel());
    case COLUMN_BLUE:
        return FormatString("%d", c.GetBlueChannel());
    case COLUMN_HUE:
        return FormatString("%.2f", static_cast<double>(c.GetHue()));
    case COLUMN_SATURATION:
        return FormatString("%.2f", static_cast<double>(c.GetSaturation()));
    case COLUMN_LIGHTNESS:
        return FormatString("%.2f", static_cast<double>(c.GetLightness()));
    case COLUMN_GLOSS:
        return c.m_shine;
    case COLUMN_ARTICLE:
        return c.m_article;
    case COLUMN_MARK:
        return c.m_enabled == 1 ? "[X]" : "[  ]";
    case COLUMN_SWATCH:
        return CString();
    default:
        return "Unknown";
    }
}

ColorCompare CColorListModel::GetCompareFunction(int id, bool direction) {
    // An id out of range sorts by code in the set direction, whatever direction was asked for.
    if (id < 0 || id >= COLUMN_COUNT)
        return kSetTable[COLUMN_MFG];
    return direction ? kSetTable[static_cast<size_t>(id)] : kClearTable[static_cast<size_t>(id)];
}

// Takes a position among the chosen columns and translates it to the column id that FormatCell
// needs.
CString CColorListModel::FormatColorCell(const CPaletteColor& color, int position) const {
    if (position < 0 || position >= static_cast<int>(m_columns.size()))
        return CString();
    return FormatCell(color, m_columns[static_cast<size_t>(position)].id);
}

// Only the chosen columns change here. The header titles and widths still describe the former
// columns until RebuildColumns runs, and m_sortColumn keeps its position until SortRows clamps it.
void CColorListModel::SetColumns(const std::vector<CColumnInfo>& columns) {
    m_columns = columns;
    for (CColumnInfo& c : m_columns)
        c.width = kSharedWidth;
}

int CColorListModel::FindColumnPosition(int id) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].id == id)
            return static_cast<int>(i);
    // A column that is not chosen gives -1, which GetColumnExtent refuses, so MarkClick can pass
    // the result on untested.
    return -1;
}

std::vector<int> CColorListModel::GetBuildWidths(int clientWidth) const {
    std::vector<int> widths;
    // A single shared width makes all columns equal, even those with a width of their own. Five
    // columns in 503 pixels get 100 each, and the 3 left over stay unused.
    const bool shared =
        std::any_of(m_columns.begin(), m_columns.end(), [](const CColumnInfo& c) { return c.width == kSharedWidth; });
    const int n = static_cast<int>(m_columns.size());
    for (const CColumnInfo& c : m_columns)
        widths.push_back(shared ? clientWidth / std::max(n, 1) : c.width);
    return widths;
}

// Touches the header only; the width reaches the stored settings through StoreColumnWidths and
// then SaveSettings.
void CColorListModel::SetHeaderWidth(int position, int width) {
    if (position >= 0 && position < static_cast<int>(m_headerWidths.size()))
        m_headerWidths[static_cast<size_t>(position)] = width;
}

void CColorListModel::StoreColumnWidths() {
    // Stops at the shorter vector, because the header may not have been rebuilt since the columns
    // were chosen. Before the first RebuildColumns it is empty and nothing is stored.
    for (size_t i = 0; i < m_columns.size() && i < m_headerWidths.size(); ++i)
        m_columns[i].width = m_headerWidths[i];
}

bool CColorListModel::GetColumnExtent(int position, int& left, int& right) const {
    if (position < 0 || position >= static_cast<int>(m_headerWidths.size()))
        return false;
    left = 0;
    // The left edge is the sum of the widths before it: with widths 100, 80 and 60, position 1
    // spans 100 to 180.
    for (int i = 0; i < position; ++i)
        left += m_headerWidths[static_cast<size_t>(i)];
    right = left + m_headerWidths[static_cast<size_t>(position)];
    return true;
}

CString CColorListModel::GetHeaderText(int position) const {
    if (position < 0 || position >= static_cast<int>(m_headerTitles.size()))
        return CString();
    CString text = m_headerTitles[static_cast<size_t>(position)];
    // The marker is added on reading and never kept in m_headerTitles, so a new sort needs no
    // clean-up of the old title.
    if (position == m_markedHeader)
        text += m_sortDirection ? " ^" : " v";
    return text;
}

std::vector<int> ShareColumnWidths(int room, const std::vector<int>& needs) {
    const int count = static_cast<int>(needs.size());
    if (count == 0)
        return {};
    int total = 0;
    for (int need : needs)
        total += std::max(need, 0);
    // Needs of 50, 100 and 30 total 180. A room of 300 leaves 120, so each column gains 40 and
    // they become 90, 140 and 70. A room of 150 is too small, and each gets 50.
    if (total > room)
        return std::vector<int>(needs.size(), room / count);
    std::vector<int> widths;
    for (int need : needs)
        widths.push_back(std::max(need, 0) + (room - total) / count);
    return widths;
}

void CColorListModel::RebuildColumns(int clientWidth) {
    m_headerWidths = GetBuildWidths(clientWidth);
    m_headerTitles.clear();
    // The marker goes with the old header and returns at the next SortRows, so a caller that wants
    // it shown has to sort after rebuilding.
    m_markedHeader = -1;
    for (const CColumnInfo& c : m_columns)
        m_headerTitles.push_back(GetColumnTitle(c.id));
}

void CColorListModel::SetColorSet(const ::CColorSet& palette, bool sortAfter) {
    // Read before the rows are replaced, since the selection still refers to the old ones. The
    // code, not the item number, is what can be found again in another palette.
    const CString code = m_rememberSelection ? GetSelectedMfgCode() : CString();
    m_rows = palette.m_colors;
    FillList(sortAfter);
    // Comes after FillList, which drops the selection and may reorder the items. Without a
    // matching code nothing is selected.
    if (!code.empty())
        SelectItemByMfgCode(code);
}

// Puts items back to one per row in row order, so a display order made by SwapItemRows is lost
// unless RebuildRowsFromListOrder has taken it over first.
void CColorListModel::FillList(bool sortAfter) {
    m_items.clear();
    m_selected.clear();
    for (size_t r = 0; r < m_rows.size(); ++r)
        InsertRowItem(static_cast<int>(r), static_cast<int>(r));
    if (sortAfter)
        SortRows();
}

// The row must already be in m_rows, as it is indexed without a test; the item position is
// clamped, so a number past the end appends. The flag goes in at the same place to keep m_selected
// parallel to m_items.
void CColorListModel::InsertRowItem(int item, int row) {
    m_rows[static_cast<size_t>(row)].m_listPosition = row;
    const auto at = static_cast<std::ptrdiff_t>(std::clamp(item, 0, GetItemCount()));
    m_items.insert(m_items.begin() + at, row);
    m_selected.insert(m_selected.begin() + at, 0);
}

int CColorListModel::GetItemEntryIndex(int item) const {
    return item >= 0 && item < GetItemCount() ? m_items[static_cast<size_t>(item)] : -1;
}

// Null for an item out of range, including the -1 of an empty selection, so callers can pass
// GetSelectedItem straight in.
const CPaletteColor* CColorListModel::GetItemEntry(int item) const {
    const int row = GetItemEntryIndex(item);
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

CPaletteColor* CColorListModel::GetItemEntry(int item) {
    // Shares the range tests of the const form. Casting const away is sound because this object is
    // not const.
    return const_cast<CPaletteColor*>(std::as_const(*this).GetItemEntry(item));
}

bool CColorListModel::CopyItemEntry(int item, CPaletteColor& color) const {
    const CPaletteColor* row = GetItemEntry(item);
    if (!row)
        return false;
    color = *row;
    return true;
}

void CColorListModel::SetMultipleSelection(bool on) {
    m_multiple = on;
    if (!on) {
        // Taken before the selection is cleared: of several selected items, the first one stays.
        const int first = GetSelectedItem();
        ClearSelection();
        if (first >= 0)
            SelectItem(first);
    }
}

void CColorListModel::SelectItem(int item, bool selected) {
    if (item < 0 || item >= GetItemCount())
        return;
    // Single mode drops the former selection first. Deselecting touches only the given item in
    // either mode.
    if (selected && !m_multiple)
        ClearSelection();
    m_selected[static_cast<size_t>(item)] = selected ? 1 : 0;
}

void CColorListModel::ClearSelection() {
    std::fill(m_selected.begin(), m_selected.end(), 0);
}

bool CColorListModel::IsItemSelected(int item) const {
    return item >= 0 && item < GetItemCount() && m_selected[static_cast<size_t>(item)] != 0;
}

// Selection flags are exactly 0 or 1, which lets this search and CountSelectedItems compare with
// 1.
int CColorListModel::GetSelectedItem() const {
    const auto it = std::find(m_selected.begin(), m_selected.end(), 1);
    return it == m_selected.end() ? -1 : static_cast<int>(it - m_selected.begin());
}

bool CColorListModel::CopySelectedEntry(CPaletteColor& color, int* row) const {
    const int item = GetSelectedItem();
    if (!CopyItemEntry(item, color))
        return false;
    if (row)
        *row = GetItemEntryIndex(item);
    return true;
}

// Overwrites the whole row in place, its list position included. Nothing is sorted again, so the
// item stays where it is even if its sort value changed.
bool CColorListModel::SetSelectedEntry(const CPaletteColor& color) {
    CPaletteColor* row = GetItemEntry(GetSelectedItem());
    if (!row)
        return false;
    *row = color;
    return true;
}

CString CColorListModel::GetSelectedMfgCode() const {
    const CPaletteColor* row = GetItemEntry(GetSelectedItem());
    return row ? row->m_mfgCode : CString();
}

// The first item in display order wins when a code occurs twice. When no item has the code, the
// present selection stays.
bool CColorListModel::SelectItemByMfgCode(const CString& code) {
    for (int item = 0; item < GetItemCount(); ++item) {
        const CPaletteColor* row = GetItemEntry(item);
        if (row && row->m_mfgCode == code) {
            SelectItem(item);
            return true;
        }
    }
    return false;
}

int CColorListModel::CountSelectedItems() const {
    return static_cast<int>(std::count(m_selected.begin(), m_selected.end(), 1));
}

int CColorListModel::CountMarkedRows() const {
    return static_cast<int>(
        std::count_if(m_rows.begin(), m_rows.end(), [](const CPaletteColor& c) { return c.m_enabled != 0; }));
}

// True only if at least one mark differed from the value, so the caller can tell a real change
// from a repeated command.
bool CColorListModel::SetAllMarks(BYTE value) {
    bool changed = false;
    for (int item = 0; item < GetItemCount(); ++item) {
        CPaletteColor* row = GetItemEntry(item);
        if (row && row->m_enabled != value) {
            row->m_enabled = value;
            changed = true;
        }
    }
    return changed;
}

bool CColorListModel::MarkClick(int x, int item, BYTE& newValue) {
    int left = 0, right = 0;
    CPaletteColor* row = GetItemEntry(item);
    // Fails when the mark column is not chosen, when the header has not been built yet, or when
    // the click hit no item.
    if (!GetColumnExtent(GetMarkColumnPosition(), left, right) || !row)
        return false;
    // The clicked row's mark: with several rows selected the first of them may be another.
    if (x <= left || x >= right || row->m_mfgCode.empty())
        return false;
    row->m_enabled = row->m_enabled ? 0 : 1;
    newValue = row->m_enabled;
    return true;
}

void CColorListModel::OnColumnClick(int position) {
    // A second click on the same column turns the direction round; a click on another column keeps
    // the direction in force.
    if (position == m_sortColumn)
        m_sortDirection = !m_sortDirection;
    else
        m_sortColumn = position;
    SortRows();
}

void CColorListModel::SortRows() {
    if (m_columns.empty())
        return;
    // Saved because the items and flags are rebuilt below. Only one code is kept, so a multiple
    // selection shrinks to its first item.
    const CString code = GetSelectedMfgCode();
    // The position may come from stored settings or from a longer set of columns: with 5 columns,
    // 9 becomes 4. The empty case has returned above, so the upper bound is never below 0.
    m_sortColumn = std::clamp<int32_t>(m_sortColumn, 0, static_cast<int32_t>(m_columns.size()) - 1);
    m_markedHeader = m_sortColumn;
    // Starts from the display order rather than the row order, so with the stable sort equal
    // colours stay as the user last saw them.
    std::vector<CPaletteColor> sorted = GetColorsInListOrder();
    std::stable_sort(sorted.begin(), sorted.end(),
                     GetCompareFunction(m_columns[static_cast<size_t>(m_sortColumn)].id, m_sortDirection));
    m_rows = std::move(sorted);
    m_items.clear();
    m_selected.clear();
    for (size_t r = 0; r < m_rows.size(); ++r)
        InsertRowItem(static_cast<int>(r), static_cast<int>(r));
    // An empty code is skipped, as it would select the first colour without a code although
    // nothing may have been selected.
    if (!code.empty())
        SelectItemByMfgCode(code);
    // Called last, when rows, items and selection agree again, so the owner may read the model
    // from inside the call.
    if (m_onSorted)
        m_onSorted(m_rows);
}

void CColorListModel::InsertRow(int item, const CPaletteColor& color, int row) {
    // A row out of range means append.
    if (row < 0 || row > static_cast<int>(m_rows.size()))
        row = static_cast<int>(m_rows.size());
    m_rows.insert(m_rows.begin() + row, color);
    // Rows from the insertion point on have moved up by one, so the items naming them follow. With
    // row 2 inserted, an item showing row 3 now names row 4. This runs before the new item exists,
    // which would otherwise be shifted too.
    for (int& r : m_items)
        if (r >= row)
            ++r;
    InsertRowItem(item, row);
}

bool CColorListModel::DeleteRow(int item) {
    const int row = GetItemEntryIndex(item);
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return false;
    // The counterpart of the shift in InsertRow: items past the deleted row step down by one. The
    // item naming the row itself is removed below, together with its flag.
    for (int& r : m_items)
        if (r > row)
            --r;
    m_rows.erase(m_rows.begin() + row);
    m_items.erase(m_items.begin() + item);
    m_selected.erase(m_selected.begin() + item);
    return true;
}

void CColorListModel::DeleteRows(std::vector<int> rows) {
    // Erasing from the highest row down keeps the lower indices valid. Duplicates must go, or the
    // second erase would hit the row that moved into the gap: 2, 5, 2 becomes 5, 2.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int r : rows)
        if (r >= 0 && r < static_cast<int>(m_rows.size()))
            m_rows.erase(m_rows.begin() + r);
    // Refilled with nothing selected: the caller's position guard brings the selection back by index.
    FillList(false);
}

// Returns copies, so SortRows and RebuildRowsFromListOrder can replace m_rows with the result.
std::vector<CPaletteColor> CColorListModel::GetColorsInListOrder() const {
    std::vector<CPaletteColor> colors;
    colors.reserve(m_items.size());
    for (int item = 0; item < GetItemCount(); ++item)
        if (const CPaletteColor* row = GetItemEntry(item))
            colors.push_back(*row);
    return colors;
}

// Makes a display order permanent after SwapItemRows, which leaves the rows alone. The refill
// clears the selection, so a caller that needs it must save it first.
void CColorListModel::RebuildRowsFromListOrder() {
    m_rows = GetColorsInListOrder();
    FillList(false);
}

void CColorListModel::CopyRowsToColorSet(::CColorSet& palette) const {
    // Only the colours: the palette's name, source and texts are not the list's to drop.
    palette.m_colors.clear();
    // Copies in row order, not display order: after SwapItemRows, RebuildRowsFromListOrder has to
    // run first for the palette to receive the order shown.
    for (const CPaletteColor& c : m_rows)
        palette.AddColor(c);
}

bool CColorListModel::SwapItemRows(int a, int b) {
    if (!GetItemEntry(a) || !GetItemEntry(b))
        return false;
    // Only the row numbers trade places; the colours stay put in m_rows. The selection is set on
    // b, so a colour moved from a to b stays selected as it travels.
    std::swap(m_items[static_cast<size_t>(a)], m_items[static_cast<size_t>(b)]);
    SelectItem(b);
    return true;
}

} // namespace tintarium
