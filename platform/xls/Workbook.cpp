/*
 * Turns fonts, formats and sheets held in memory into BIFF8 records and wraps them in an OLE2 file
 * through libgsf. Sheets only collect cells; nothing is encoded until BuildStream, which writes
 * the workbook-wide records first, then each sheet, and fills in the sheet offsets as they become
 * known. Each record is assembled in its own buffer, so its length is known before its header goes
 * out. Cells, formats and fonts refer to each other by index, so the order of the written records
 * must match the numbers that AddFont and AddFormat returned.
 */
#include "platform/xls/Workbook.h"

#include "platform/Files.h"

#include <cstring>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>
#include <mutex>

namespace platform::xls {

namespace {

// Record types.
constexpr uint16_t kBof = 0x0809;
constexpr uint16_t kEof = 0x000A;
constexpr uint16_t kCodePage = 0x0042;
constexpr uint16_t kWindow1 = 0x003D;
constexpr uint16_t kFont = 0x0031;
constexpr uint16_t kXf = 0x00E0;
constexpr uint16_t kStyle = 0x0293;
constexpr uint16_t kBoundSheet = 0x0085;
constexpr uint16_t kSst = 0x00FC;
constexpr uint16_t kContinue = 0x003C;
constexpr uint16_t kDimensions = 0x0200;
constexpr uint16_t kWindow2 = 0x023E;
constexpr uint16_t kNumber = 0x0203;
constexpr uint16_t kLabelSst = 0x00FD;
constexpr uint16_t kBlank = 0x0201;

// The most data bytes one record carries; longer data goes on in CONTINUE records.
constexpr size_t kMaxRecordData = 8224;
// Style formats every workbook starts with, then the default cell format.
constexpr int kStyleFormats = 15;
constexpr int kDefaultCellFormat = 15;
// Four fonts every workbook starts with; font index 4 does not exist in BIFF.
constexpr int kBuiltInFonts = 4;

// A growing byte buffer that writes integers low byte first: 0x0809 goes out as 09 08. F64 copies
// the double in the host's byte order, which agrees with that on a little-endian machine.
class Bytes {
public:
    void U8(unsigned v) { m_data.push_back(static_cast<unsigned char>(v)); }
    void U16(unsigned v) {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void F64(double v) {
        unsigned char raw[8];
        std::memcpy(raw, &v, sizeof raw);
        m_data.insert(m_data.end(), raw, raw + 8);
    }
    void Append(const std::vector<unsigned char>& more) { m_data.insert(m_data.end(), more.begin(), more.end()); }
    // Two bytes per character (the high-byte flag set), after a length of `lengthBytes` bytes.
    void WideString(const std::u16string& text, int lengthBytes) {
        if (lengthBytes == 1)
            U8(static_cast<unsigned>(text.size()));
        else
            U16(static_cast<unsigned>(text.size()));
        // The length before this flag counts UTF-16 units, not bytes, so a surrogate pair counts
        // as two.
        U8(1);
        for (char16_t c : text)
            U16(c);
    }
    size_t Size() const { return m_data.size(); }
    std::vector<unsigned char>& Data() { return m_data; }

private:
    std::vector<unsigned char> m_data;
};

// The header is four bytes, type and then data length; BuildStream relies on that size when it
// computes where a sheet offset lies.
void Record(Bytes& out, uint16_t type, const std::vector<unsigned char>& data) {
    out.U16(type);
    out.U16(static_cast<unsigned>(data.size()));
    out.Append(data);
}

void PutBof(Bytes& out, unsigned kind) {
    Bytes b;
    b.U16(0x0600);
    b.U16(kind);
    b.U16(0x0DBB);
    b.U16(0x07CC);
    b.U32(0);
    b.U32(0x06);
    Record(out, kBof, b.Data());
}

void PutFont(Bytes& out, const Font& font) {
    Bytes b;
    b.U16(static_cast<unsigned>(font.heightTwips));
    b.U16(0);
    b.U16(static_cast<unsigned>(font.colorIndex));
    b.U16(static_cast<unsigned>(font.weight));
    b.U16(0);
    b.U8(0);
    b.U8(0);
    b.U8(0);
    b.U8(0);
    // The length takes one byte and the flag after it says one byte per character, so a name must
    // stay within 255 single-byte characters.
    b.U8(static_cast<unsigned>(font.name.size()));
    b.U8(0);
    for (char c : font.name)
        b.U8(static_cast<unsigned char>(c));
    Record(out, kFont, b.Data());
}

void PutXf(Bytes& out, int font, bool style, uint32_t fillPattern, int patternColor) {
    Bytes b;
    b.U16(static_cast<unsigned>(font));
    b.U16(0);                      // General number format
    b.U16(style ? 0xFFF5 : 0x0001); // locked; a style has no parent, a cell the Normal style
    b.U8(0x20);                    // bottom aligned
    b.U8(0);
    b.U8(0);
    b.U8(style ? 0 : 0xF8); // a cell format carries its own font, alignment, borders and fill
    b.U32((64u << 16) | (64u << 23));
    // fillPattern arrives already shifted to its place and is only ORed in; kFillSolid is bit 26,
    // clear of the two colour fields below it.
    b.U32(64u | (64u << 7) | fillPattern);
    // Two 7-bit colour indices share the word: pattern colour 5 gives 5 + 65 * 128 = 8325.
    b.U16(static_cast<unsigned>(patternColor & 0x7F) | (65u << 7));
    Record(out, kXf, b.Data());
}

// The shared strings, split over CONTINUE records between whole strings.
void PutSst(Bytes& out, const std::vector<std::u16string>& strings, uint32_t total) {
    Bytes current;
    // The first count is of text cells, repeats included; the second is of distinct strings.
    current.U32(total);
    current.U32(static_cast<uint32_t>(strings.size()));
    uint16_t type = kSst;
    for (const std::u16string& s : strings) {
        Bytes one;
        one.WideString(s, 2);
        // A string takes 3 bytes plus 2 per character. With strings of 100 characters, 40 of them
        // and the 8 bytes of counts make 8128; the next would reach 8331, so it opens a CONTINUE
        // record.
        if (current.Size() + one.Size() > kMaxRecordData) {
            Record(out, type, current.Data());
            current = Bytes();
            type = kContinue;
        }
        current.Append(one.Data());
    }
    Record(out, type, current.Data());
}

void PutCellHead(Bytes& b, int row, int column, int format) {
    b.U16(static_cast<unsigned>(row));
    b.U16(static_cast<unsigned>(column));
    b.U16(static_cast<unsigned>(format < 0 ? kDefaultCellFormat : format));
}

void PutSheet(Bytes& out, const CWorksheet& sheet, const std::map<std::u16string, uint32_t>& sst) {
    PutBof(out, 0x0010);
    // Starting at -1 makes an empty sheet come out as 0 rows and 0 columns, since the record
    // stores one past the last used index.
    int lastRow = -1, lastColumn = -1;
    for (const auto& [at, cell] : sheet.GetCells()) {
        lastRow = std::max(lastRow, at.first);
        lastColumn = std::max(lastColumn, at.second);
    }
    Bytes d;
    d.U32(0);
    d.U32(static_cast<uint32_t>(lastRow + 1));
    d.U16(0);
    d.U16(static_cast<unsigned>(lastColumn + 1));
    d.U16(0);
    Record(out, kDimensions, d.Data());
    for (const auto& [at, cell] : sheet.GetCells()) {
        Bytes b;
        PutCellHead(b, at.first, at.second, cell.format);
        uint16_t type = kBlank;
        if (cell.kind == CWorksheet::Cell::Text) {
            // at() throws for a string that is not in the table, so the table must be built from
            // the same cells that are written here.
            b.U32(sst.at(cell.text));
            type = kLabelSst;
        } else if (cell.kind == CWorksheet::Cell::Number) {
            b.F64(cell.number);
            type = kNumber;
        }
        Record(out, type, b.Data());
    }
    Bytes w;
    w.U16(0x06B6);
    w.U16(0);
    w.U16(0);
    w.U16(64);
    w.U16(0);
    w.U16(0);
    w.U16(0);
    w.U32(0);
    Record(out, kWindow2, w.Data());
    Record(out, kEof, {});
}

} // namespace

// An address outside the sheet changes nothing; a valid one replaces whatever cell was there,
// value and format together.
bool CWorksheet::Put(int row, int column, Cell cell) {
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
        return false;
    m_cells[{row, column}] = std::move(cell);
    return true;
}

bool CWorksheet::SetText(int row, int column, const std::u16string& text, int format) {
    Cell cell;
    cell.kind = Cell::Text;
    cell.format = format;
    // A cell holds at most 32767 characters.
    cell.text = text.substr(0, 32767);
    return Put(row, column, std::move(cell));
}

bool CWorksheet::SetNumber(int row, int column, double value, int format) {
    Cell cell;
    cell.kind = Cell::Number;
    cell.format = format;
    cell.number = value;
    return Put(row, column, std::move(cell));
}

bool CWorksheet::SetBlank(int row, int column, int format) {
    Cell cell;
    cell.format = format;
    return Put(row, column, std::move(cell));
}

CWorkbook::CWorkbook() : m_fonts(kBuiltInFonts) {}

int CWorkbook::AddFont(const Font& font) {
    // The first added font is the fifth record, and the size after the push, 5, is its index
    // because 4 is skipped.
    m_fonts.push_back(font);
    return static_cast<int>(m_fonts.size()); // record n is font n + 1 from the fifth on
}

int CWorkbook::AddFormat(const CellFormat& format) {
    m_formats.push_back(format);
    // Formats 0 to 14 are the styles and 15 the default cell format, so the first added one is 16.
    return kDefaultCellFormat + static_cast<int>(m_formats.size());
}

CWorksheet& CWorkbook::AddSheet(const std::u16string& name) {
    // A sheet name holds at most 31 characters.
    m_sheets.emplace_back(name.substr(0, 31));
    // The reference points into a vector: adding another sheet may move the sheets and leave it
    // dangling, so fill a sheet before adding the next.
    return m_sheets.back();
}

std::vector<unsigned char> CWorkbook::BuildStream() const {
    std::vector<std::u16string> strings;
    std::map<std::u16string, uint32_t> sst;
    uint32_t total = 0;
    for (const CWorksheet& sheet : m_sheets)
        for (const auto& [at, cell] : sheet.GetCells())
            if (cell.kind == CWorksheet::Cell::Text) {
                ++total;
                // The index is the list's size before the push, and a repeated string is not
                // inserted again: "a", "b", "a" give indices 0, 1, 0 with a total of 3.
                if (sst.emplace(cell.text, static_cast<uint32_t>(strings.size())).second)
                    strings.push_back(cell.text);
            }

    Bytes out;
    PutBof(out, 0x0005);
    Bytes cp;
    cp.U16(1200); // UTF-16
    Record(out, kCodePage, cp.Data());
    Bytes w1;
    for (unsigned v : {0u, 0u, 0x3A5Cu, 0x2328u, 0x38u, 0u, 0u, 1u, 0x258u})
        w1.U16(v);
    Record(out, kWindow1, w1.Data());
    for (const Font& font : m_fonts)
        PutFont(out, font);
    // Styles, default cell format, then added formats: a cell refers to a format by its position
    // in this sequence, so the order must not change.
    for (int i = 0; i < kStyleFormats; ++i)
        PutXf(out, 0, true, 0, 64);
    PutXf(out, 0, false, 0, 64);
    for (const CellFormat& f : m_formats)
        PutXf(out, f.font, false, f.fillPattern, f.patternColor);
    Bytes style;
    style.U16(0x8000);
    style.U8(0);
    style.U8(0xFF);
    Record(out, kStyle, style.Data());
    std::vector<size_t> positions;
    for (const CWorksheet& sheet : m_sheets) {
        Bytes b;
        // Holds the place of the sheet's stream offset, unknown until the records before that
        // sheet are written.
        b.U32(0);
        b.U8(0);
        b.U8(0);
        b.WideString(sheet.GetName(), 1);
        // Taken before the record is appended; the 4 steps over its header to the first data byte.
        positions.push_back(out.Size() + 4);
        Record(out, kBoundSheet, b.Data());
    }
    PutSst(out, strings, total);
    Record(out, kEof, {});
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        // The sheet's BOF record starts here, so the offset must be read before PutSheet appends
        // anything.
        const uint32_t at = static_cast<uint32_t>(out.Size());
        for (int k = 0; k < 4; ++k)
            out.Data()[positions[i] + static_cast<size_t>(k)] = static_cast<unsigned char>(at >> (8 * k));
        PutSheet(out, m_sheets[i], sst);
    }
    return std::move(out.Data());
}

std::vector<unsigned char> CWorkbook::BuildFile() const {
    static std::once_flag once;
    // libgsf needs its types set up before use; call_once keeps this to a single run even with
    // several threads saving.
    std::call_once(once, [] { gsf_init(); });
    const std::vector<unsigned char> stream = BuildStream();
    std::vector<unsigned char> file;
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* ole = gsf_outfile_msole_new(memory);
    bool ok = ole != nullptr;
    if (ok) {
        GsfOutput* child = gsf_outfile_new_child(ole, "Workbook", FALSE);
        ok = child != nullptr && gsf_output_write(child, stream.size(), stream.data());
        if (child != nullptr) {
            // The close stands first in the condition so that it runs even after a failed write;
            // the child is closed before its container.
            ok = gsf_output_close(child) && ok;
            g_object_unref(child);
        }
        ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
        g_object_unref(ole);
    }
    if (ok) {
        // The bytes belong to the memory output, so they are copied out before it is released.
        const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
        const gsf_off_t size = gsf_output_size(memory);
        if (bytes != nullptr && size > 0)
            file.assign(bytes, bytes + size);
    }
    // Closing the container may already have closed the output beneath it.
    if (!gsf_output_is_closed(memory))
        gsf_output_close(memory);
    g_object_unref(memory);
    return file;
}

bool CWorkbook::Save(const std::string& path) const {
    const std::vector<unsigned char> file = BuildFile();
    if (file.empty())
        return false;
    SafeFileWriter writer(path);
    // The chain stops at the first failure, so Commit is reached only after a complete write.
    return writer.IsOpen() && writer.Write(file.data(), file.size()) && writer.Commit();
}

} // namespace platform::xls
