#pragma once
// A 24-bit bitmap file larger than memory, built one row at a time: the file is created at its full size and
// filled, then rows are read into one row buffer, changed and written back, in any order. It is built as a
// temporary beside the target (platform::SafeFileWriter) and replaces a file of that name only when Close finds
// every write done, so a failed or abandoned picture leaves the old file as it was.

#include "platform/WinTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDC;
class IProgress;

namespace platform {
class SafeFileWriter;
}

class CBmpByRows {
public:
    // Errors of Create.
    enum { ERROR_CREATE = 0, ERROR_WRITE = 1, ERROR_MEMORY = 2 };

    explicit CBmpByRows(CSize size);
    virtual ~CBmpByRows();
    CBmpByRows(const CBmpByRows&) = delete;
    CBmpByRows& operator=(const CBmpByRows&) = delete;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Bytes of a row, padded to a multiple of 4; 0 for a size that is not positive.
    int64_t GetStride() const;
    int64_t GetImageSize() const { return GetStride() * (m_height > 0 ? m_height : 0); }
    static constexpr int GetHeaderSize() { return 54; }

    // Pixels per metre for the header; 0 dpi or less counts as 96.
    void SetXDpi(int dpi) { m_xPixelsPerMetre = PixelsPerMetre(dpi); }
    void SetYDpi(int dpi) { m_yPixelsPerMetre = PixelsPerMetre(dpi); }
    // The resolutions of the picture printed at that size; a size that is not positive and finite gives 96 dpi.
    void SetPhysicalSize(double widthInches, double heightInches);
    // The 54 bytes of the file and information headers.
    void BuildHeader(BYTE* header) const;

    // Creates the file's temporary, writes the header and `height` rows of the fill byte, and keeps it open with
    // the row buffer allocated. A size the header's 32-bit fields cannot describe is refused before anything is
    // touched. With both a progress and a counter, the counter counts the rows.
    bool Create(const char* path, int* error, IProgress* progress, int* counter, int fill);
    // Opens an existing 24-bit bottom-up file of this kind for reading rows (size taken from its header); false
    // when it is not one or holds fewer bytes than its rows need.
    bool OpenForReading(const char* path);
    // Makes `row` (0 = the bottom row) current and reads it from pixel column x to its end into the start of the
    // buffer.
    bool ReadRow(int row, int x);
    // The same for `count` pixels only (to the end of the row at most).
    bool ReadRowPart(int row, int x, int count);
    // Buffer pixel x as blue, green, red; a column outside the picture is not written.
    void SetPixel(int x, COLORREF color);
    bool WriteRow();
    // The first byteCount bytes of the buffer at byteOffset of the current row.
    bool WritePartialRow(int byteOffset, int byteCount);
    // Copies the top-left block of the device context with its lowest row at file row at.y and its first column
    // at at.x; cut at the right edge, refused when it reaches above the top row.
    bool PasteFromDC(CDC* dc, CSize block, CPoint at);
    // Ends the work: a created file replaces the one of its name when every write succeeded (true), else it is
    // dropped (false). Also frees the row buffer; a file opened for reading is closed (true).
    bool Close();
    // Drops a created file unfinished, the old one of its name staying as it was; the destructor does the same
    // when Close was not called.
    void Discard();

    const std::vector<BYTE>& GetRowBuffer() const { return m_row; }

private:
    static int PixelsPerMetre(int dpi);
    bool Seek(int64_t offset) const;
    int64_t RowOffset(int row) const { return GetHeaderSize() + GetStride() * row; }

    int m_width;
    int m_height;
    int m_fd = -1;
    std::unique_ptr<platform::SafeFileWriter> m_writer; // while a created file is being built
    bool m_failed = false;                              // a write of the created file failed
    int m_currentRow = -1;
    std::vector<BYTE> m_row;
    int m_xPixelsPerMetre = 0;
    int m_yPixelsPerMetre = 0;
};
