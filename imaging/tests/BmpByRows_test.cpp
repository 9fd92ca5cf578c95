/*
 * Checks that CBmpByRows writes and rereads 24-bit BMP files row by row, mostly by comparing
 * finished files in a temporary folder with hand-worked bytes. Create lays down the header and
 * rows of a filler byte; ReadRow then chooses a row and starting column and fills the row buffer,
 * SetPixel changes that buffer, and WriteRow or WritePartialRow puts it back. Tests that read a
 * written file directly close it first. File row 0 is the bottom line of the picture.
 */
#include "foundation/MainFrameInterfaces.h"
#include "imaging/BmpByRows.h"
#include "imaging/tests/PictureFixtures.h"
#include "platform/dc/DC.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using platform::testing::ReadAll;
using platform::testing::TempFolder;
using platform::testing::WriteAll;

using imaging_test::ReadBytes;

// Copies the bytes instead of casting the pointer, because BMP fields such as the one at offset 10
// do not lie on a 4-byte boundary.
uint32_t DwordAt(const std::vector<BYTE>& bytes, size_t at) {
    uint32_t v;
    std::memcpy(&v, &bytes[at], 4);
    return v;
}

// Keeps the reported positions in order, so a test can compare the whole sequence.
class Positions : public IProgress {
public:
    void BeginProgress(int, const CString&) override {}
    void EndProgress() override {}
    void SetProgressPos(int position) override { positions.push_back(position); }
    std::vector<int> positions;
};

TEST(BmpByRows, SizesAndResolutions) {
    struct Case {
        int width;
        // Three bytes per pixel, rounded up to a multiple of 4: width 3 needs 9 and gets 12, while
        // width 4 needs exactly 12.
        int64_t stride;
    } strides[] = {{1, 4}, {3, 12}, {4, 12}, {2, 8}, {0, 0}};
    for (const Case& c : strides)
        EXPECT_EQ(CBmpByRows(CSize(c.width, 5)).GetStride(), c.stride) << c.width;

    struct Dpi {
        int dpi;
        // Dots per inch divided by 0.0254 and rounded: 300 gives 11811, 72 gives 2834.6 and so
        // 2835. Zero and negative values fall back to the figure for 96.
        int perMetre;
    } dpis[] = {{300, 11811}, {0, 3780}, {-5, 3780}, {96, 3780}, {72, 2835}};
    // The resolution pair as the header the file is written with holds it.
    CBmpByRows bmp(CSize(600, 300));
    std::vector<BYTE> header(CBmpByRows::GetHeaderSize());
    for (const Dpi& c : dpis) {
        bmp.SetXDpi(c.dpi);
        bmp.SetYDpi(c.dpi);
        bmp.BuildHeader(header.data());
        EXPECT_EQ(DwordAt(header, 38), static_cast<uint32_t>(c.perMetre)) << c.dpi;
        EXPECT_EQ(DwordAt(header, 42), static_cast<uint32_t>(c.perMetre)) << c.dpi;
    }
    // 600 pixels over 2 and 300 pixels over 1 are both 300 per unit, hence the same 11811 as for
    // 300 dpi.
    bmp.SetPhysicalSize(2.0, 1.0);
    bmp.BuildHeader(header.data());
    EXPECT_EQ(DwordAt(header, 38), 11811u);
    EXPECT_EQ(DwordAt(header, 42), 11811u);
    bmp.SetPhysicalSize(0.0, -1.0);
    bmp.BuildHeader(header.data());
    EXPECT_EQ(DwordAt(header, 38), 3780u);
    EXPECT_EQ(DwordAt(header, 42), 3780u);
}

TEST(BmpByRows, CreatedFile) {
    TempFolder folder;
    const std::string path = folder / "picture.bmp";
    // The old content is longer than the 70 bytes expected below, so a file that was overwritten
    // without being cut would fail the size check.
    WriteAll(path, "an older file, longer than the new picture will be ...................................");
    CBmpByRows bmp(CSize(2, 2));
    bmp.SetXDpi(300);
    Positions progress;
    int counter = 10, error = -1;
    ASSERT_TRUE(bmp.Create(path.c_str(), &error, &progress, &counter, 255));
    // The caller's counter starts at 10 and goes up by one for each of the two rows.
    EXPECT_EQ(progress.positions, (std::vector<int>{11, 12}));
    bmp.Close();
    const std::vector<BYTE> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 70u);
    EXPECT_EQ(bytes[0], 0x42);
    EXPECT_EQ(bytes[1], 0x4D);
    // Fields are read as 32-bit values, so offset 26 holds planes (1) and bit depth (24) together.
    // The file size is 54 + 2 rows x 8 bytes = 70. The vertical resolution at 42 stays 0 because
    // SetYDpi was not called; calling it with 0 would have stored 3780.
    struct Field {
        size_t at;
        uint32_t value;
    } fields[] = {{2, 70}, {6, 0},   {10, 54},    {14, 40}, {18, 2}, {22, 2}, {26, 1 | 24 << 16},
                  {30, 0}, {34, 16}, {38, 11811}, {42, 0},  {46, 0}, {50, 0}};
    for (const Field& f : fields)
        EXPECT_EQ(DwordAt(bytes, f.at), f.value) << f.at;
    // The filler covers the padding too: 6 pixel bytes and 2 padding bytes in each row.
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 54, bytes.end()), std::vector<BYTE>(16, 0xFF));
    EXPECT_FALSE(bmp.ReadRow(0, 0)); // closed
}

TEST(BmpByRows, RowsAndPixels) {
    TempFolder folder;
    const std::string path = folder / "rows.bmp";
    CBmpByRows bmp(CSize(3, 2));
    int error = -1;
    ASSERT_TRUE(bmp.Create(path.c_str(), &error, nullptr, nullptr, 0));
    EXPECT_FALSE(bmp.WriteRow()); // no row chosen yet
    ASSERT_TRUE(bmp.ReadRow(1, 0));
    bmp.SetPixel(0, RGB(1, 2, 3));
    bmp.SetPixel(2, RGB(4, 5, 6));
    bmp.SetPixel(3, RGB(9, 9, 9)); // past the width: nothing
    bmp.SetPixel(-1, RGB(9, 9, 9));
    // Pixels are held blue, green, red, the reverse of the RGB arguments.
    EXPECT_EQ(std::vector<BYTE>(bmp.GetRowBuffer().begin(), bmp.GetRowBuffer().begin() + 3),
              (std::vector<BYTE>{3, 2, 1}));
    ASSERT_TRUE(bmp.WriteRow());
    // A piece of row 0 from column 1: two pixels.
    ASSERT_TRUE(bmp.ReadRow(0, 1));
    // Index 0 now means picture column 1, because the read began there.
    bmp.SetPixel(0, RGB(7, 7, 7));
    bmp.SetPixel(1, RGB(8, 8, 8));
    // Offset and length count bytes from the start of the row: 3 and 6 cover columns 1 and 2 and
    // leave column 0 as it was.
    ASSERT_TRUE(bmp.WritePartialRow(3, 6));
    // 8 + 6 = 14 would run beyond the 12-byte row.
    EXPECT_FALSE(bmp.WritePartialRow(8, 6)); // past the row
    EXPECT_FALSE(bmp.WritePartialRow(-1, 2));
    for (auto [row, x] : {std::pair{2, 0}, {-1, 0}, {0, 3}, {0, -1}})
        EXPECT_FALSE(bmp.ReadRow(row, x)) << row << " " << x;
    bmp.Close();
    // Row 0, then row 1, each as three pixels and three bytes of padding.
    const std::vector<BYTE> expected = {0, 0, 0, 7, 7, 7, 8, 8, 8, 0, 0, 0, 3, 2, 1, 0, 0, 0, 6, 5, 4, 0, 0, 0};
    const std::vector<BYTE> bytes = ReadBytes(path);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 54, bytes.end()), expected);
}

TEST(BmpByRows, PasteFromDC) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 3, 2));
    dc.SelectObject(&bitmap);
    const COLORREF top[3] = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0)};
    const COLORREF bottom[3] = {RGB(0, 10, 0), RGB(0, 20, 0), RGB(0, 30, 0)};
    for (int x = 0; x < 3; ++x) {
        dc.SetPixel(x, 0, top[x]);
        dc.SetPixel(x, 1, bottom[x]);
    }

    // The point names the file column and file row that receive the lower left corner of the 3 x 2
    // piece. Columns past the right edge are dropped and the paste still succeeds: at column 2 of
    // 4 only the first two fit. Rows are not cut: from file row 2 of 3 the piece would need row 3,
    // so it is refused and row 2 keeps its filler.
    struct Case {
        const char* name;
        CPoint at;
        bool ok;
        // Colour of picture pixel (column, file row) after the paste; 0xFFFFFF where nothing was pasted.
        std::vector<std::pair<CPoint, COLORREF>> pixels;
    } cases[] = {
        {"inside",
         CPoint(0, 0),
         true,
         {{CPoint(0, 0), bottom[0]}, {CPoint(2, 0), bottom[2]}, {CPoint(0, 1), top[0]}, {CPoint(3, 0), 0xFFFFFF}}},
        {"cut at the right edge",
         CPoint(2, 1),
         true,
         {{CPoint(2, 1), bottom[0]}, {CPoint(3, 1), bottom[1]}, {CPoint(3, 2), top[1]}, {CPoint(1, 1), 0xFFFFFF}}},
        {"above the top row", CPoint(0, 2), false, {{CPoint(0, 2), 0xFFFFFF}, {CPoint(1, 2), 0xFFFFFF}}},
        {"right of the picture", CPoint(5, 0), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder / "paste.bmp";
        CBmpByRows bmp(CSize(4, 3));
        ASSERT_TRUE(bmp.Create(path.c_str(), nullptr, nullptr, nullptr, 255));
        EXPECT_EQ(bmp.PasteFromDC(&dc, CSize(3, 2), c.at), c.ok);
        for (const auto& [point, color] : c.pixels) {
            // Reading from the wanted column puts that pixel at the start of the buffer.
            ASSERT_TRUE(bmp.ReadRow(point.y, point.x));
            const BYTE* p = bmp.GetRowBuffer().data();
            EXPECT_EQ(RGB(p[2], p[1], p[0]), color) << point.x << ", " << point.y;
        }
    }
}

// A piece of a row read, and a row read, filled and written back as the big picture export does.
TEST(BmpByRows, PartialReadsAndRowsWrittenBack) {
    TempFolder folder;
    const std::string path = folder / "rows.bmp";
    CBmpByRows bmp(CSize(5, 2));
    ASSERT_TRUE(bmp.Create(path.c_str(), nullptr, nullptr, nullptr, 0));
    ASSERT_TRUE(bmp.ReadRow(1, 0));
    // Red is ten times the column, so the values read back tell which column they came from.
    for (int x = 0; x < 5; ++x)
        bmp.SetPixel(x, RGB(10 * x, 1, 2));
    ASSERT_TRUE(bmp.WriteRow());
    EXPECT_FALSE(bmp.ReadRow(2, 0));
    bmp.Close();

    // The size given here does not matter: the reads below succeed because it is taken from the
    // opened file.
    CBmpByRows read(CSize(0, 0));
    ASSERT_TRUE(read.OpenForReading(path.c_str()));
    ASSERT_TRUE(read.ReadRowPart(1, 1, 2));
    const BYTE* p = read.GetRowBuffer().data();
    EXPECT_EQ(RGB(p[2], p[1], p[0]), RGB(10, 1, 2));
    EXPECT_EQ(RGB(p[5], p[4], p[3]), RGB(20, 1, 2));
    // A count past the end stops at the row's end.
    ASSERT_TRUE(read.ReadRowPart(1, 3, 10));
    // Starting at column 3 of 5, only columns 3 and 4 remain; the second pixel in the buffer is
    // column 4, red 40.
    EXPECT_EQ(RGB(p[5], p[4], p[3]), RGB(40, 1, 2));
    EXPECT_FALSE(read.ReadRowPart(0, 5, 1));
}

TEST(BmpByRows, RefusedFiles) {
    TempFolder folder;
    const std::string path = folder / "huge.bmp";
    WriteAll(path, "kept");
    // 70000 x 70000 needs 210000 x 70000 = 14.7 billion bytes, more than the 32-bit size field of
    // a BMP can hold. Such sizes must be refused before the file is opened for writing, or the
    // existing content would be lost.
    struct Case {
        CSize size;
    } cases[] = {{CSize(70000, 70000)}, {CSize(0, 5)}, {CSize(5, -1)}};
    for (const Case& c : cases) {
        CBmpByRows bmp(c.size);
        int error = -1;
        EXPECT_FALSE(bmp.Create(path.c_str(), &error, nullptr, nullptr, 255));
        EXPECT_EQ(error, CBmpByRows::ERROR_CREATE);
        EXPECT_EQ(ReadAll(path), "kept");
    }
    CBmpByRows bmp(CSize(2, 2));
    int error = -1;
    EXPECT_FALSE(bmp.Create((folder / "missing/x.bmp").c_str(), &error, nullptr, nullptr, 0));
    EXPECT_EQ(error, CBmpByRows::ERROR_CREATE);
}

} // namespace
