/*
 * Checks CPatternMask, which holds a size, a list of (column, row) cells, a name and a flag byte.
 * The tests cover its binary stream, the refusal of damaged streams, the message boxes of its
 * validation, the cell operations and the rendering to an image. Mask builds the samples, and
 * Painted turns a rendered image back into coordinates that can be compared with a list.
 */
#include "design/PatternMask.h"
#include "design/tests/DesignTestSupport.h"

#include "imaging/Image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using design_test::ByteWriter;
using design_test::Cp;

class PatternMask : public design_test::WithStore {};

// The default name is not empty, so a mask with cells passes validation unless a test asks for an
// empty name.
CPatternMask Mask(int columns, int rows, std::vector<CPoint> cells, const CString& name = "m") {
    CPatternMask mask(CSize(columns, rows));
    mask.m_cells = std::move(cells);
    mask.m_name = name;
    return mask;
}

TEST_F(PatternMask, StreamRoundTrip) {
    CPatternMask mask = Mask(3, 2, {{0, 0}, {2, 1}}, "ab");
    mask.m_flag = 7;
    EXPECT_EQ(mask.m_kind, 100);
    const uint32_t size = mask.GetStreamSize();
    // Two size fields, the cell count, 8 bytes for each of two cells, the name with one extra
    // byte, the flag and 15 reserved bytes: 47 in all. m_kind has no place in the stream.
    EXPECT_EQ(size, 8u + 4 + 8 * 2 + 2 + 1 + 1 + 15);
    std::vector<BYTE> bytes = design_test::StreamImage(size, [&](CMemoryStream& s) { return mask.WriteStream(s); });
    // Comparing with bytes spelled out by hand catches a layout change that writer and reader
    // share, which reading back alone would miss.
    EXPECT_EQ(
        bytes,
        ByteWriter().Dword(3).Dword(2).Dword(2).Dword(0).Dword(0).Dword(2).Dword(1).Text("ab").Byte(7).Zeros(15).Get());

    CPatternMask read;
    // A leftover cell shows that reading replaces the list instead of appending to it.
    read.m_cells = {{9, 9}};
    CMemoryStream stream(bytes.data(), size);
    ASSERT_TRUE(read.ReadStream(stream));
    EXPECT_EQ(read.m_size, CSize(3, 2));
    EXPECT_EQ(read.m_cells, mask.m_cells);
    EXPECT_EQ(read.m_name, "ab");
    EXPECT_EQ(read.m_flag, 7);
    // The reader has to consume exactly its own bytes, or whatever follows in the same stream
    // would be read from the wrong place.
    EXPECT_EQ(stream.GetRemaining(), 0u);
}

TEST_F(PatternMask, DamagedStreamsAreRefused) {
    const std::vector<BYTE> good =
        ByteWriter().Dword(2).Dword(2).Dword(1).Dword(1).Dword(1).Text("x").Byte(0).Zeros(15).Get();
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        bool ok;
    };
    std::vector<BYTE> shortTail(good.begin(), good.end() - 1);
    // Ten bytes end in the middle of the cell count, which occupies bytes 8 to 11.
    std::vector<BYTE> shortHead(good.begin(), good.begin() + 10);
    // At 8 bytes a cell, a count of 0x10000000 would need 2 GiB while 4 bytes follow. The negative
    // count has 40 bytes behind it, so it has to be refused for its sign and not for a lack of
    // data.
    const Case cases[] = {
        {"whole", good, true},
        {"reserved bytes short", shortTail, false},
        {"head short", shortHead, false},
        {"count beyond the bytes", ByteWriter().Dword(2).Dword(2).Dword(0x10000000).Dword(1).Get(), false},
        {"negative count", ByteWriter().Dword(2).Dword(2).Dword(-1).Zeros(40).Get(), false},
        {"negative size", ByteWriter().Dword(-2).Dword(2).Dword(0).Text("x").Byte(0).Zeros(15).Get(), false},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = c.bytes;
        CPatternMask mask;
        CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_EQ(mask.ReadStream(stream), c.ok) << c.name;
    }
}

TEST_F(PatternMask, ValidationMessages) {
    struct Case {
        const char* name;
        CPatternMask mask;
        bool empty, valid;
        std::vector<const char*> messages; // of IsEmpty(true) then IsValid(true)
    };
    // An empty mask is reported twice, once by IsEmpty and once by IsValid, while a missing name
    // is reported by IsValid alone.
    const Case cases[] = {
        {"named with cells", Mask(2, 2, {{1, 1}}), false, true, {}},
        {"named without cells", Mask(2, 2, {}), true, false, {"Пустая маска", "Пустая маска"}},
        {"no name", Mask(2, 2, {{1, 1}}, ""), false, false, {"Пустое имя маски"}},
    };
    for (const Case& c : cases) {
        // The recorded boxes pile up over the cases, so each case counts from where the previous
        // one stopped.
        const size_t before = m_boxes.Boxes().size();
        EXPECT_EQ(c.mask.IsEmpty(false), c.empty) << c.name;
        EXPECT_EQ(c.mask.IsValid(false), c.valid) << c.name;
        EXPECT_EQ(m_boxes.Boxes().size(), before) << c.name;
        c.mask.IsEmpty(true);
        c.mask.IsValid(true);
        // This has to stop the test on a mismatch, because the loop below indexes the boxes by the
        // expected number.
        ASSERT_EQ(m_boxes.Boxes().size(), before + c.messages.size()) << c.name;
        for (size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(m_boxes.Boxes()[before + i].text, Cp(c.messages[i])) << c.name;
            EXPECT_EQ(m_boxes.Boxes()[before + i].flags & MB_ICONMASK, MB_ICONERROR) << c.name;
        }
    }
}

TEST_F(PatternMask, InvertCopyAndReset) {
    CPatternMask mask = Mask(3, 2, {{2, 1}, {0, 0}});
    // The inverted list comes out row by row, whatever the order of the original cells.
    mask.Invert();
    EXPECT_EQ(mask.m_cells, (std::vector<CPoint>{{1, 0}, {2, 0}, {0, 1}, {1, 1}}));

    CPatternMask small = Mask(2, 1, {{0, 0}});
    // Copying clips to the target's own size and replaces its cells: of the four source cells only
    // (1, 0) fits into 2 x 1, and the target's old (0, 0) is gone.
    small.CopyCellsFrom(mask);
    EXPECT_EQ(small.m_cells, (std::vector<CPoint>{{1, 0}}));

    mask.m_flag = 3;
    mask.Reset();
    EXPECT_EQ(mask.m_size, CSize(0, 0));
    EXPECT_TRUE(mask.m_cells.empty());
    EXPECT_TRUE(mask.m_name.empty());
    EXPECT_EQ(mask.m_flag, 0);
    EXPECT_EQ(mask.m_kind, 100);
}

// Painted pixels (bottom-up rows) of the picture.
std::vector<CPoint> Painted(const CImage& image, COLORREF color) {
    // The scan goes row by row from y = 0, so expected lists must be sorted by y and then by x.
    std::vector<CPoint> painted;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            COLORREF c = 0;
            if (image.GetPixelColor(x, y, c) && c == color)
                painted.emplace_back(x, y);
        }
    return painted;
}

TEST_F(PatternMask, RenderedPixels) {
    const COLORREF red = RGB(255, 0, 0);
    // A 2 x 2 mask with its cell (0, 0), on a picture of 4 x 4.
    const CPatternMask mask = Mask(2, 2, {{0, 0}});
    // A width of 5 comes out as 4, two whole repeats of the 2 column mask.
    std::unique_ptr<CImage> single = mask.RenderImage(CSize(5, 4), false, red, 0);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->GetWidth(), 4);
    EXPECT_EQ(single->GetHeight(), 4);
    // Positions (0|2, 0|2) paint rows H - 1 - y and the one below it.
    EXPECT_EQ(Painted(*single, red),
              (std::vector<CPoint>{{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}, {0, 3}, {2, 3}}));

    std::unique_ptr<CImage> doubled = mask.RenderImage(CSize(4, 4), true, red, 0);
    ASSERT_TRUE(doubled);
    // Position (0, 2) paints columns 0, 1 and rows 2, 1; position (0, 0) rows 6, 5 lie outside; (2, y) columns 4, 5.
    EXPECT_EQ(Painted(*doubled, red), (std::vector<CPoint>{{0, 1}, {1, 1}, {0, 2}, {1, 2}}));

    EXPECT_FALSE(CPatternMask(CSize(0, 3)).RenderImage(CSize(4, 4), false, red, 0));
    // A request smaller than the mask still gives one full mask width, and a mask without cells
    // still yields an image.
    std::unique_ptr<CImage> tiny = Mask(3, 3, {}).RenderImage(CSize(1, 2), false, red, 0);
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->GetWidth(), 3);
    // Unlike RenderImage, this variant keeps the requested 8 x 7, although neither is a multiple
    // of 3.
    std::unique_ptr<CImage> sized = Mask(3, 3, {{1, 1}}).RenderImageSized(CSize(8, 7), false, red, 0);
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->GetWidth(), 8);
    EXPECT_EQ(sized->GetHeight(), 7);
}

} // namespace
