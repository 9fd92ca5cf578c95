#pragma once
// A colour list as the user sees it (rows in list order, columns in display order) written as an ".xls"
// workbook: a bold title row, then one row per colour with text, whole-number and decimal cells by column;
// colours whose stock is below the design's need can be highlighted.

#include "platform/WinTypes.h"

#include <memory>
#include <vector>

class CColumnInfo;
class CPaletteColor;
namespace platform::xls {
class CWorkbook;
class CWorksheet;
} // namespace platform::xls

class CPaletteExcelExport {
public:
    // Neither vector is owned; both must outlive the export.
    CPaletteExcelExport(const std::vector<CPaletteColor>* colors, const std::vector<CColumnInfo>* columns,
                        const char* path);
    virtual ~CPaletteExcelExport();
    CPaletteExcelExport(const CPaletteExcelExport&) = delete;
    CPaletteExcelExport& operator=(const CPaletteExcelExport&) = delete;

    // An existing file of that name is replaced only by a complete workbook; false when nothing was written.
    bool Export(bool highlightShortage);

private:
    bool Write(bool highlightShortage);
    int WriteHeader(platform::xls::CWorksheet& sheet);
    void WriteRow(platform::xls::CWorksheet& sheet, int row, const CPaletteColor& color, bool highlightShortage);

    const std::vector<CPaletteColor>* m_colors;
    const std::vector<CColumnInfo>* m_columns;
    CString m_path;
    std::unique_ptr<platform::xls::CWorkbook> m_book;
    int m_boldFormat = -1;
    int m_highlightFormat = -1;
};
