/*
 * Builds a 24-bit bitmap on disk through a buffer of one row, and reads such files back the same
 * way. Create lays down the header and the filled rows in a temporary. ReadRow or ReadRowPart then
 * loads a row and makes it current, SetPixel changes the buffer, and WriteRow or WritePartialRow
 * puts bytes back into the current row, so a write before the first read is refused. Close commits
 * the temporary unless a write failed, while Discard drops it. Create and OpenForReading both
 * start with Discard, which lets one object serve several files in turn.
 */
#include "imaging/BmpByRows.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/Numbers.h"
#include "platform/Files.h"
#include "platform/dc/DC.h"

#include <climits>
#include <cmath>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace {

// Stored byte by byte, low byte first, so the result depends neither on the host's byte order nor
// on the alignment of the address: 0x4D42 becomes the bytes 42 4D, the letters BM.
void PutWord(BYTE* at, uint16_t v) {
    at[0] = static_cast<BYTE>(v);
    at[1] = static_cast<BYTE>(v >> 8);
}

void PutDword(BYTE* at, uint32_t v) {
    PutWord(at, static_cast<uint16_t>(v));
    PutWord(at + 2, static_cast<uint16_t>(v >> 16));
}

} // namespace

CBmpByRows::CBmpByRows(CSize size) : m_width(size.cx), m_height(size.cy) {}

CBmpByRows::~CBmpByRows() {
    Discard();
}

int64_t CBmpByRows::GetStride() const {
    if (m_width <= 0)
        return 0;
    // Rounds the row's bits up to whole 32-bit units: 5 pixels are 120 bits, (120 + 31) / 32 is 4
    // units, hence 16 bytes with one of padding. The product is taken in 64 bits because a large
    // width times 24 does not fit an int.
    return (static_cast<int64_t>(m_width) * 24 + 31) / 32 * 4;
}

int CBmpByRows::PixelsPerMetre(int dpi) {
    if (dpi <= 0)
        dpi = 96;
    // 96 dpi is 3779.5 pixels per metre and is rounded to 3780. The cap keeps the conversion to
    // int defined for a huge dpi.
    return static_cast<int>(std::min<double>(std::floor(dpi * 10000.0 / 254 + 0.5), INT_MAX));
}

void CBmpByRows::SetPhysicalSize(double widthInches, double heightInches) {
    auto dpi = [](int pixels, double inches) {
        // The quotient for zero inches may be infinite or not a number; the next line turns it
        // into 0, which PixelsPerMetre then reads as 96 dpi. 600 pixels over 2 inches give 300.
        const double value = pixels / inches;
        return inches > 0 && std::isfinite(value) ? RoundToInt(value) : 0;
    };
    SetXDpi(dpi(m_width, widthInches));
    SetYDpi(dpi(m_height, heightInches));
}

void CBmpByRows::BuildHeader(BYTE* header) const {
    // The fields not set below rely on this zero, among them the compression field, where 0 means
    // plain uncompressed pixels.
    std::fill(header, header + GetHeaderSize(), BYTE{0});
    const uint32_t imageSize = static_cast<uint32_t>(GetImageSize());
    PutWord(header, 0x4D42);
    PutDword(header + 2, GetHeaderSize() + imageSize);
    PutDword(header + 10, GetHeaderSize());
    PutDword(header + 14, 40);
    PutDword(header + 18, static_cast<uint32_t>(m_width));
    // A positive height declares the rows as stored bottom row first, which is the order RowOffset
    // counts in.
    PutDword(header + 22, static_cast<uint32_t>(m_height));
    PutWord(header + 26, 1);
    PutWord(header + 28, 24);
    PutDword(header + 34, imageSize);
    PutDword(header + 38, static_cast<uint32_t>(m_xPixelsPerMetre));
    PutDword(header + 42, static_cast<uint32_t>(m_yPixelsPerMetre));
}

bool CBmpByRows::Create(const char* path, int* error, IProgress* progress, int* counter, int fill) {
    auto fail = [&](int code) {
        if (error != nullptr)
            *error = code;
        return false;
    };
    Discard();
    // The file size has to fit the header's 32-bit field: 40000 by 40000 pixels need 4.8 billion
    // bytes and are refused.
    if (m_width <= 0 || m_height <= 0 || GetHeaderSize() + GetImageSize() > UINT32_MAX)
        return fail(ERROR_CREATE);
    // Rows are read back and written in any order, so the temporary gets a descriptor of its own.
    m_writer = std::make_unique<platform::SafeFileWriter>(path);
    if (m_writer->IsOpen())
        m_fd = ::open(m_writer->TempOsPath().c_str(), O_RDWR | O_CLOEXEC);
    // Discard left the descriptor at -1, so this one test covers both a writer that did not open
    // and a second open that failed.
    if (m_fd < 0) {
        Discard();
        return fail(ERROR_CREATE);
    }
    BYTE header[GetHeaderSize()];
    BuildHeader(header);
    if (!WriteFileExact(m_fd, header, sizeof header)) {
        Discard();
        return fail(ERROR_WRITE);
    }
    try {
        // The row buffer doubles as the pattern for the filling loop, so the padding bytes get the
        // fill value too.
        m_row.assign(static_cast<size_t>(GetStride()), static_cast<BYTE>(fill));
    } catch (const std::bad_alloc&) {
        m_failed = true; // a file of the header alone never takes the target's place
        return fail(ERROR_MEMORY);
    }
    for (int row = 0; row < m_height; ++row) {
        // The caller's counter is advanced rather than restarted, so a count begun before this
        // call runs on through the rows.
        if (progress != nullptr && counter != nullptr)
            progress->SetProgressPos(++*counter);
        if (!WriteFileExact(m_fd, m_row.data(), m_row.size())) {
            Discard();
            return fail(ERROR_WRITE);
        }
    }
    m_currentRow = -1;
    return true;
}

bool CBmpByRows::OpenForReading(const char* path) {
    Discard();
    m_fd = ::open(platform::ToOsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    BYTE header[GetHeaderSize()];
    if (m_fd < 0 || !ReadFileExact(m_fd, header, sizeof header)) {
        Close();
        return false;
    }
    // The highest byte is made unsigned before its shift, since shifting a set top bit into a
    // signed int is not a plain value operation.
    auto dword = [&](int at) {
        return static_cast<int32_t>(header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
                                    static_cast<uint32_t>(header[at + 3]) << 24);
    };
    const int32_t offset = dword(10);
    m_width = dword(18);
    m_height = dword(22);
    const int bits = header[28] | header[29] << 8;
    const off_t end = ::lseek(m_fd, 0, SEEK_END);
    // The width and height are stored first because GetImageSize works from them. Comparing that
    // size with the real length of the file before the row buffer is allocated stops a short file
    // from claiming huge rows. A negative height, which marks rows stored top first, is refused as
    // well.
    if (header[0] != 'B' || header[1] != 'M' || bits != 24 || offset != GetHeaderSize() || m_width <= 0 ||
        m_height <= 0 || end < 0 || static_cast<int64_t>(end) < GetHeaderSize() + GetImageSize()) {
        Close();
        return false;
    }
    try {
        m_row.assign(static_cast<size_t>(GetStride()), 0);
    } catch (const std::bad_alloc&) {
        Close();
        return false;
    }
    return true;
}

bool CBmpByRows::Seek(int64_t offset) const {
    return ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

bool CBmpByRows::ReadRow(int row, int x) {
    return ReadRowPart(row, x, m_width);
}

bool CBmpByRows::ReadRowPart(int row, int x, int count) {
    if (m_fd < 0 || m_row.empty() || row < 0 || row >= m_height || x < 0 || x >= m_width || count < 0)
        return false;
    m_currentRow = row;
    // A whole row takes its padding with it.
    const size_t bytes = count >= m_width - x ? m_row.size() - 3 * static_cast<size_t>(x)
                                              : 3 * static_cast<size_t>(count);
    return Seek(RowOffset(row) + 3 * static_cast<int64_t>(x)) && ReadFileExact(m_fd, m_row.data(), bytes);
}

// The column counts from the start of the buffer, not of the picture: after a read from column 10,
// x = 0 changes picture column 10.
void CBmpByRows::SetPixel(int x, COLORREF color) {
    if (x < 0 || x >= m_width || m_row.empty())
        return;
    BYTE* pixel = m_row.data() + 3 * static_cast<size_t>(x);
    pixel[0] = GetBValue(color);
    pixel[1] = GetGValue(color);
    pixel[2] = GetRValue(color);
}

// Puts the whole buffer at the start of the row, so it belongs with a row read from column 0;
// after a read further right, use WritePartialRow with the matching byte offset.
bool CBmpByRows::WriteRow() {
    return WritePartialRow(0, static_cast<int>(m_row.size()));
}

bool CBmpByRows::WritePartialRow(int byteOffset, int byteCount) {
    if (m_fd < 0 || m_currentRow < 0 || byteOffset < 0 || byteCount < 0 ||
        static_cast<int64_t>(byteOffset) + byteCount > static_cast<int64_t>(m_row.size()))
        return false;
    if (Seek(RowOffset(m_currentRow) + byteOffset) && WriteFileExact(m_fd, m_row.data(), byteCount))
        return true;
    // Refused arguments leave the file usable, but a failed seek or write may have left a row half
    // written, so Close must not commit it.
    m_failed = true;
    return false;
}

bool CBmpByRows::PasteFromDC(CDC* dc, CSize block, CPoint at) {
    if (dc == nullptr || at.x < 0 || at.y < 0 || block.cx < 0 || block.cy < 0)
        return false;
    int w = block.cx;
    // At column 90 of a picture 100 wide, a block of 20 is cut to 10. A start exactly at the right
    // edge leaves 0 and succeeds without work; one beyond it goes negative and is refused.
    if (static_cast<int64_t>(at.x) + w > m_width)
        w = m_width - at.x;
    if (w < 0 || static_cast<int64_t>(at.y) + block.cy > m_height)
        return false;
    if (w == 0)
        return true;
    for (int i = 0; i < block.cy; ++i) {
        // Reading makes the row current for the write below and lines up buffer pixel 0 with
        // column at.x.
        if (!ReadRow(at.y + i, at.x))
            return false;
        // The device context counts rows from the top and the file from the bottom: for a block 10
        // high, i = 0 takes row 9.
        for (int j = 0; j < w; ++j)
            SetPixel(j, dc->GetPixel(j, block.cy - 1 - i));
        if (!WritePartialRow(3 * at.x, 3 * w))
            return false;
    }
    return true;
}

bool CBmpByRows::Close() {
    m_row.clear();
    m_row.shrink_to_fit();
    bool ok = true;
    if (m_fd >= 0) {
        // The descriptor is closed before the commit, so an error reported by the close still
        // keeps the target from being replaced.
        ok = ::close(m_fd) == 0;
        m_fd = -1;
    }
    if (m_writer) {
        // The writer flushes the temporary to the disk before it takes the target's place.
        ok = ok && !m_failed && m_writer->Commit();
        m_writer.reset();
    }
    m_failed = false;
    m_currentRow = -1;
    return ok;
}

void CBmpByRows::Discard() {
    // The writer has to go before Close is called, because Close would commit a writer it still
    // finds.
    m_writer.reset();
    m_failed = false;
    Close();
}
