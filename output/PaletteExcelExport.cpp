/*
 * Writes a colour list into an xls workbook, with titles in row 0 and one row per colour below.
 * Write builds a new workbook, adds the header and formats, fills the rows and saves at the end,
 * while Export turns exceptions into a false result. The format numbers kept in the object belong
 * to the current workbook and are set before the rows that use them.
 */
#include "output/PaletteExcelExport.h"

#include "foundation/Texts.h"
#include "palette/ColorCellText.h"
#include "palette/ColorListData.h"
#include "palette/PaletteColor.h"
#include "platform/CodePage.h"
#include "platform/xls/Workbook.h"

#include <exception>

namespace {

constexpr size_t kMaxWideText = 2048;
constexpr int kBold = 700;

std::u16string Wide(const CString& text) {
    std::u16string wide = platform::Cp1251ToUtf16(text);
    // The limit counts UTF-16 units; every code page 1251 character takes one, so the cut never
    // splits a character.
    if (wide.size() > kMaxWideText)
        wide.resize(kMaxWideText);
    return wide;
}

// A colour with no need is never short; with a need of 120, a stock of 119 is short and 120 is
// not.
bool IsShort(const CPaletteColor& color) {
    return color.m_count != 0 && color.m_assignedQty < color.m_count;
}

} // namespace

CPaletteExcelExport::CPaletteExcelExport(const std::vector<CPaletteColor>* colors,
                                         const std::vector<CColumnInfo>* columns, const char* path)
    : m_colors(colors), m_columns(columns), m_path(path != nullptr ? path : "") {}

CPaletteExcelExport::~CPaletteExcelExport() = default;

bool CPaletteExcelExport::Export(bool highlightShortage) {
    try {
        return Write(highlightShortage);
    } catch (const std::exception&) {
        return false;
    }
}

bool CPaletteExcelExport::Write(bool highlightShortage) {
    if (m_colors == nullptr || m_columns == nullptr || m_path.empty())
        return false;
    m_book = std::make_unique<platform::xls::CWorkbook>();
    platform::xls::CWorksheet& sheet = m_book->AddSheet(u"Sheet1");
    // With no columns there is nothing to write, so this ends before a file is saved.
    if (WriteHeader(sheet) == 0)
        return false;
    const int font = m_book->AddFont({"Arial", 200, kBold, platform::xls::kColorRed});
    m_highlightFormat = m_book->AddFormat({font, platform::xls::kFillSolid, platform::xls::kColorYellow});
    int row = 1;
    for (const CPaletteColor& color : *m_colors)
        WriteRow(sheet, row++, color, highlightShortage);
    return m_book->Save(m_path);
}

int CPaletteExcelExport::WriteHeader(platform::xls::CWorksheet& sheet) {
    m_boldFormat = m_book->AddFormat({m_book->AddFont({"Arial", 200, kBold, platform::xls::kColorAutomatic}), 0, 64});
    int column = 0;
    for (const CColumnInfo& info : *m_columns)
        sheet.SetText(0, column++, Wide(GetColumnTitle(info.m_id)), m_boldFormat);
    return column;
}

void CPaletteExcelExport::WriteRow(platform::xls::CWorksheet& sheet, int row, const CPaletteColor& color,
                                   bool highlightShortage) {
    // A format of -1 stands for no highlight.
    const int format = highlightShortage && IsShort(color) ? m_highlightFormat : -1;
    for (int c = 0; c < static_cast<int>(m_columns->size()); ++c) {
        const CString text = FormatColorCellByColumn(color, *m_columns, c);
        // Numbers are read back from the displayed text, so cells follow what the list shows; "1
        // 250" in a whole-number column is stored as 1250.
        switch (GetColumnClass((*m_columns)[static_cast<size_t>(c)].m_id)) {
        case 0:
            sheet.SetText(row, c, Wide(text), format);
            break;
        case 1:
            sheet.SetNumber(row, c, ParseIntIgnoringSpaces(text), format);
            break;
        case 2:
            sheet.SetNumber(row, c, ParseDouble(text), format);
            break;
        default:
            // A column without a value still gets a coloured blank cell, so the highlight runs
            // across the whole row.
            if (format >= 0)
                sheet.SetBlank(row, c, format);
            break;
        }
    }
}
