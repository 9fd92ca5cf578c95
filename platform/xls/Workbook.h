#pragma once
// An Excel 97-2003 workbook (BIFF8 records in the "Workbook" stream of an OLE2 compound file): fonts, cell
// formats with a solid fill, one or more worksheets of text and number cells. Built in memory, saved whole.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform::xls {

// Colour indices of the standard BIFF8 palette.
constexpr int kColorBlack = 0;
constexpr int kColorRed = 2;
constexpr int kColorYellow = 5;
// The system's window text colour: a font without a colour of its own.
constexpr int kColorAutomatic = 0x7FFF;
// The fill pattern bits of a cell format (the pattern's place in the format's second border word).
constexpr uint32_t kFillSolid = 0x04000000;

struct Font {
    std::string name = "Arial"; // ASCII
    int heightTwips = 200;
    int weight = 400; // 700 bold
    int colorIndex = kColorAutomatic;
};

struct CellFormat {
    int font = 0; // an index from CWorkbook::AddFont, 0 the default font
    uint32_t fillPattern = 0;
    int patternColor = 64; // 64: the system's window colour
};

class CWorksheet {
public:
    // The largest cell address BIFF8 holds: 65536 rows, 256 columns.
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;

    explicit CWorksheet(std::u16string name) : m_name(std::move(name)) {}

    const std::u16string& GetName() const { return m_name; }
    // False for an address outside the sheet. Format -1: the default cell format.
    bool SetText(int row, int column, const std::u16string& text, int format = -1);
    bool SetNumber(int row, int column, double value, int format = -1);
    // A cell without a value that still shows its format.
    bool SetBlank(int row, int column, int format);

    struct Cell {
        enum Kind { Blank, Text, Number } kind = Blank;
        int format = -1;
        std::u16string text;
        double number = 0;
    };
    // Row-major, as the records are written.
    const std::map<std::pair<int, int>, Cell>& GetCells() const { return m_cells; }

private:
    bool Put(int row, int column, Cell cell);

    std::u16string m_name;
    std::map<std::pair<int, int>, Cell> m_cells;
};

class CWorkbook {
public:
    CWorkbook();

    // The new font's or format's index for CellFormat::font or a cell.
    int AddFont(const Font& font);
    int AddFormat(const CellFormat& format);
    CWorksheet& AddSheet(const std::u16string& name);

    // The bytes of the "Workbook" stream.
    std::vector<unsigned char> BuildStream() const;
    // The compound file holding the stream; empty when the container cannot be made.
    std::vector<unsigned char> BuildFile() const;
    // Writes the file beside the target and renames it over the target only when complete: a failed save leaves
    // an existing file as it was. The path is 8-bit in code page 1251.
    bool Save(const std::string& path) const;

private:
    std::vector<Font> m_fonts;
    std::vector<CellFormat> m_formats;
    std::vector<CWorksheet> m_sheets;
};

} // namespace platform::xls
