/*
 * Pins down the stored byte layout, the handling of damaged data and the drawing of two parts of a
 * design: the wire list and the text labels. The stream tests write an object, check fixed offsets
 * in the bytes, then read them back whole, cut short or with a falsified count. The other tests
 * cover wire lengths and their text, the label colours, and labels painted on a black in-memory
 * picture whose pixels are read back. Sizes and offsets in the tests depend on the sample items
 * built by GoldWire and LabelAB, so changing a sample shifts them.
 */
#include "design/TextLabels.h"
#include "design/Wire.h"
#include "design/tests/DesignTestSupport.h"
#include "foundation/TextMeasuring.h"
#include "platform/dc/DC.h"

#include <cstring>

namespace {

using design_test::Cp;
using design_test::GetInt;
using design_test::PutInt;
using design_test::StreamImage;

// The name takes 3 bytes with its closing null, which fixes the offsets used below: colour at 4,
// name at 8, thickness at 11, segment count at 15, first segment at 19.
CWireItem GoldWire() {
    CWireItem item;
    item.m_color = 0x00D7FF;
    item.m_name = "Au";
    item.m_thickness = 1.2f;
    item.m_segments.push_back({{0, 0}, {1, 0}});
    return item;
}

TEST(Wire, EmptyListAndOneItem) {
    CWire wire;
    // A 4-byte item count and 16 closing bytes, all zero for an empty list.
    EXPECT_EQ(wire.GetStreamSize(), 20u);
    EXPECT_EQ(StreamImage(20, [&](CMemoryStream& s) { return wire.WriteStream(s); }), std::vector<BYTE>(20, 0));

    wire.m_items.push_back(GoldWire());
    // The 20 bytes of the empty list plus 63 for the item: 4 colour, 3 name, 4 thickness, 4
    // segment count, 32 for one segment of four doubles, and 16 more at its end.
    ASSERT_EQ(wire.GetStreamSize(), 83u);
    std::vector<BYTE> bytes = StreamImage(83, [&](CMemoryStream& s) { return wire.WriteStream(s); });
    EXPECT_EQ(GetInt(bytes, 0), 1);
    EXPECT_EQ(GetInt(bytes, 4), 0x00D7FF);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 11), std::string("Au\0", 3));
    float thickness = 0;
    // Copied out with memcpy because offset 11 is not aligned for a float.
    std::memcpy(&thickness, &bytes[11], 4);
    EXPECT_EQ(thickness, 1.2f);
    EXPECT_EQ(GetInt(bytes, 15), 1);
    double endX = 0;
    // A segment stores start x, start y, end x, end y as doubles, so end x lies 16 bytes in.
    std::memcpy(&endX, &bytes[19 + 16], 8);
    EXPECT_EQ(endX, 1.0);

    CWire read;
    // An item already in the list must be replaced by the reading, not added to: the size below is
    // 1, not 2.
    read.m_items.push_back(CWireItem());
    CMemoryStream stream(bytes.data(), 83);
    ASSERT_TRUE(read.ReadStream(stream));
    ASSERT_EQ(read.m_items.size(), 1u);
    EXPECT_EQ(read.m_items[0].m_name, "Au");
    EXPECT_EQ(read.m_items[0].m_segments.size(), 1u);
    // Reading does not work out a length, although the segment has one; it stays 0 until it is set
    // from GetLength.
    EXPECT_EQ(read.m_items[0].m_length, 0.0);
}

TEST(Wire, DamagedCountsAndShortRecords) {
    CWire wire;
    wire.m_items = {GoldWire(), GoldWire()};
    const uint32_t size = wire.GetStreamSize();
    const std::vector<BYTE> good = StreamImage(size, [&](CMemoryStream& s) { return wire.WriteStream(s); });
    // Each case overwrites one count and may shorten the stream. Items read whole before the
    // damage stay in the list although ReadStream returns false. An item count that cannot fit is
    // refused before any item is read, so 1000 leaves none, not two.
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
        uint32_t size;
        size_t itemsAfter;
    } cases[] = {
        {"negative item count", 0, -1, size, 0},
        {"item count beyond the bytes", 0, 1000, size, 0},
        {"segment count beyond the bytes", 15, 0x40000000, size, 0},
        {"negative segment count", 15 + 63, -5, size, 1},
        {"cut in the second item", 0, 2, size - 20, 1},
        {"cut in the closing bytes", 0, 2, size - 1, 2},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = good;
        PutInt(bytes, c.at, c.value);
        CWire read;
        CMemoryStream stream(bytes.data(), c.size);
        EXPECT_FALSE(read.ReadStream(stream)) << c.what;
        EXPECT_EQ(read.m_items.size(), c.itemsAfter) << c.what;
    }
}

TEST(Wire, LengthsAndText) {
    CWireItem item = GoldWire();
    // Points are fractions of the design, here 10 by 4 inches, and the result is in metres: 10 *
    // 2.54 / 100. The odd digits come from 2.54 held as a float.
    EXPECT_DOUBLE_EQ(CWireItem::GetSegmentLength(10, 4, item.m_segments[0]), 0.25399999618530273);
    EXPECT_EQ(CWireItem::GetSegmentLength(10, 4, {{0.3, 0.3}, {0.3, 0.3}}), 0.0);
    item.m_segments.push_back({{0, 0}, {0, 0.75}}); // 3 inches down a 4-inch design
    // 10 inches across plus 0.75 * 4 = 3 inches down.
    EXPECT_DOUBLE_EQ(item.GetLength(10, 4), 13 * 2.5399999618530273 / 100);
    EXPECT_EQ(CWireItem().GetLength(10, 4), 0.0);

    // Leaves about 0.0002 m, which is shown as 0.00. The text uses the stored m_length and does
    // not measure the segments again.
    item.m_length = item.GetLength(10, 4) - 0.33;
    EXPECT_EQ(item.FormatLengthText(), Cp("Au,  1 мм, 0.00 м"));
    item.m_length = 0.25399999618530273;
    EXPECT_EQ(item.FormatLengthText(), Cp("Au,  1 мм, 0.25 м"));
    item.m_thickness = 12.5f;
    item.m_name = Cp("Серебро");
    // The nearest double lies just below 1.005, so two decimals give 1.00.
    item.m_length = 1.005;
    EXPECT_EQ(item.FormatLengthText(), Cp("Серебро, 12 мм, 1.00 м"));
}

class WireTitle : public design_test::WithStore {};

TEST_F(WireTitle, FromTheStringTable) {
    EXPECT_EQ(CWire::GetTitle(), Cp("Проволока (канитель)"));
}

CTextLabel LabelAB() {
    CTextLabel label;
    label.m_x = 5;
    label.m_y = -7;
    label.m_text = "AB";
    label.m_fillMode = 1;
    label.m_shadowDepth = 3;
    label.m_transparency = 40;
    return label;
}

TEST(TextLabels, BlockAndRecordSizes) {
    CTextLabels labels;
    EXPECT_FALSE(labels.HasLabels());
    // One byte for the shown flag, 4 for the label count and 132 closing bytes.
    ASSERT_EQ(labels.GetStreamSize(), 137u);
    EXPECT_EQ(StreamImage(137, [&](CMemoryStream& s) { return labels.WriteStream(s); }), std::vector<BYTE>(137, 0));

    const CTextLabel label = LabelAB();
    // 27 bytes up to the font, 60 for the font, 7 for the shadow and transparency fields, and 64
    // zero bytes at the end.
    ASSERT_EQ(label.GetStreamSize(), 158u);
    std::vector<BYTE> bytes = StreamImage(158, [&](CMemoryStream& s) { return label.WriteStream(s); });
    EXPECT_EQ(GetInt(bytes, 0), 5);
    EXPECT_EQ(GetInt(bytes, 4), -7);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 11), std::string("AB\0", 3));
    EXPECT_EQ(GetInt(bytes, 11), 1);
    EXPECT_EQ(GetInt(bytes, 15), 0xFFFFFF);
    EXPECT_EQ(GetInt(bytes, 19), 0x0000FF);
    EXPECT_EQ(GetInt(bytes, 23), 0xFF0000);
    EXPECT_EQ(GetInt(bytes, 27), 48); // font height, then the LOGFONT fields one by one
    // Offsets 23 and 28 within the font are lfCharSet and lfFaceName of LOGFONT.
    EXPECT_EQ(bytes[27 + 23], 204);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[27 + 28])), "Arial");
    EXPECT_EQ(bytes[87], 3);
    EXPECT_EQ(GetInt(bytes, 88), 0x00FF00);
    EXPECT_EQ(bytes[92], 255);
    EXPECT_EQ(bytes[93], 40);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 94, bytes.end()), std::vector<BYTE>(64, 0));
}

TEST(TextLabels, RoundTripAndDamagedCounts) {
    CTextLabels labels;
    labels.m_shown = 1;
    labels.m_referenceWidth = 800;
    labels.m_labels = {LabelAB(), CTextLabel()};
    const uint32_t size = labels.GetStreamSize();
    // The second label has an empty text and so is 2 bytes shorter than the one with "AB".
    ASSERT_EQ(size, 137u + 158 + 156);
    const std::vector<BYTE> good = StreamImage(size, [&](CMemoryStream& s) { return labels.WriteStream(s); });

    CTextLabels read;
    std::vector<BYTE> copy = good;
    CMemoryStream stream(copy.data(), size);
    ASSERT_TRUE(read.ReadStream(stream));
    ASSERT_EQ(read.m_labels.size(), 2u);
    EXPECT_EQ(read.m_labels[0].m_text, "AB");
    EXPECT_EQ(read.m_labels[0].m_transparency, 40);
    EXPECT_EQ(read.m_referenceWidth, 800);
    EXPECT_EQ(read.m_shown, 1);

    // Unlike the wire list, a label list damaged within its records ends up empty, even if the
    // first record was whole. Only a cut after the last record keeps the labels, and the reading
    // still fails.
    struct Case {
        const char* what;
        int32_t count;
        uint32_t size;
        size_t labelsAfter;
    } cases[] = {
        {"count promising more", 3, size, 0},
        {"negative count", -1, size, 0},
        {"cut in a record", 2, 1 + 4 + 158 + 155, 0},
        {"cut in the closing bytes", 2, size - 1, 2},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = good;
        PutInt(bytes, 1, c.count);
        CTextLabels damaged;
        // Starts with one label, so that a count of 0 afterwards proves the list was emptied.
        damaged.m_labels = {CTextLabel()};
        CMemoryStream damagedStream(bytes.data(), c.size);
        EXPECT_FALSE(damaged.ReadStream(damagedStream)) << c.what;
        EXPECT_EQ(damaged.m_labels.size(), c.labelsAfter) << c.what;
    }

    // Too short for the count: the list stays as it was.
    CTextLabels untouched;
    untouched.m_labels = {CTextLabel()};
    // Four bytes hold the shown flag and only three of the count's four bytes.
    CMemoryStream tiny(copy.data(), 4);
    EXPECT_FALSE(untouched.ReadStream(tiny));
    EXPECT_EQ(untouched.m_labels.size(), 1u);

    labels.Clear();
    EXPECT_EQ(labels.m_shown, 0);
    EXPECT_FALSE(labels.HasLabels());
}

TEST(TextLabels, GradientAndBlend) {
    CTextLabel label; // red on the left, blue on the right
    const CSize extent(100, 20);
    EXPECT_EQ(label.GetGradientColor(CPoint(0, 20), extent), RGB(255, 0, 0));
    EXPECT_EQ(label.GetGradientColor(CPoint(100, 20), extent), RGB(0, 0, 255));
    // Halfway, 127.5 is cut to 127. The colour depends on x alone, as the next check at another
    // height shows.
    EXPECT_EQ(label.GetGradientColor(CPoint(50, 20), extent), RGB(127, 0, 127));
    EXPECT_EQ(label.GetGradientColor(CPoint(50, 0), extent), RGB(127, 0, 127));

    // t is the weight of the colour underneath: 0 keeps the label's colour and 255 keeps what was
    // there. With t = 51, a fifth of 255, red is 200 * 0.8 + 100 * 0.2 = 180.
    struct Case {
        COLORREF color, under;
        BYTE t;
        COLORREF result;
    } cases[] = {
        {RGB(255, 255, 255), RGB(0, 0, 0), 128, RGB(127, 127, 127)},
        {RGB(255, 10, 0), RGB(1, 2, 3), 255, RGB(1, 2, 3)},
        {RGB(255, 10, 0), RGB(1, 2, 3), 0, RGB(255, 10, 0)},
        {RGB(200, 100, 50), RGB(100, 200, 250), 51, RGB(180, 120, 90)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTextLabel::Blend(c.color, c.under, c.t), c.result) << int(c.t);
}

class LabelPainting : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test paints without a bitmap.
    void SetUp() override {
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(&m_dc, 40, 30));
        m_dc.SelectObject(&m_bitmap);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x)
                m_dc.SetPixelV(x, y, RGB(0, 0, 0));
        }
    }

    CDC m_dc;
    CBitmap m_bitmap;
    const CRect m_target{0, 0, 40, 30};
};

TEST_F(LabelPainting, TextPixelsBlendedAndClipped) {
    CTextLabel label;
    label.m_solidColor = RGB(255, 255, 255);
    label.m_transparency = 128;
    const std::vector<CPoint> ink = {{0, 0}, {1, 0}, {3, 2}};
    // The ink points are relative to the text's position: (1, 0) lands on (39, 27), and (3, 2) on
    // (41, 29), beyond the target's width of 40.
    label.PaintText(m_dc, m_target, CPoint(38, 27), CSize(4, 3), ink);
    EXPECT_EQ(m_dc.GetPixel(38, 27), RGB(127, 127, 127));
    EXPECT_EQ(m_dc.GetPixel(39, 27), RGB(127, 127, 127));
    EXPECT_EQ(m_dc.GetPixel(37, 27), RGB(0, 0, 0)); // (3, 2) fell outside and was skipped

    label.m_transparency = 255;
    label.PaintText(m_dc, m_target, CPoint(0, 0), CSize(4, 3), ink);
    EXPECT_EQ(m_dc.GetPixel(0, 0), RGB(0, 0, 0));
}

TEST_F(LabelPainting, ShadowLayersAtTheirTransparency) {
    CTextLabel label;
    label.m_shadowColor = RGB(0, 255, 0);
    label.m_shadowDepth = 2;
    label.m_shadowFade = 255;
    // (0, 0) + (1, 1) is ink itself; the one edge point is (2, 2).
    const std::vector<CPoint> ink = {{0, 0}, {1, 1}};
    label.DrawShadow(m_dc, m_target, CPoint(10, 10), CSize(2, 2), ink);
    // Layer 1 (t = 2) at edge + (1, 1), layer 2 (t = 4) at edge + (2, 2), both over black.
    EXPECT_EQ(m_dc.GetPixel(13, 13), RGB(0, 253, 0));
    EXPECT_EQ(m_dc.GetPixel(14, 14), RGB(0, 251, 0));
    EXPECT_EQ(m_dc.GetPixel(12, 12), RGB(0, 0, 0));

    // A fade smaller than the depth: step 0, every layer at the label's own transparency (0: replaced).
    label.m_shadowFade = 1;
    label.m_shadowColor = RGB(9, 9, 9);
    label.DrawShadow(m_dc, m_target, CPoint(0, 0), CSize(2, 2), ink);
    EXPECT_EQ(m_dc.GetPixel(3, 3), RGB(9, 9, 9));
    EXPECT_EQ(m_dc.GetPixel(4, 4), RGB(9, 9, 9));

    // Without depth there are no layers, so the pixel keeps the 9, 9, 9 of the previous drawing.
    label.m_shadowDepth = 0;
    label.m_shadowColor = RGB(1, 1, 1);
    label.DrawShadow(m_dc, m_target, CPoint(0, 0), CSize(2, 2), ink);
    EXPECT_EQ(m_dc.GetPixel(3, 3), RGB(9, 9, 9));
}

// Labels drawn whole: the rasterised text at the scaled position and font height, over a black picture.
class LabelDrawing : public ::testing::Test {
protected:
    // Makes a new black picture each time, since one test draws at several sizes, and stores its
    // size for CountLit. A failed ASSERT ends only this method, not the test calling it.
    void Prepare(int width, int height) {
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(&m_dc, width, height));
        m_dc.SelectObject(&m_bitmap);
        m_size = CSize(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                m_dc.SetPixelV(x, y, RGB(0, 0, 0));
        }
    }
    int CountLit() const {
        int lit = 0;
        for (int y = 0; y < m_size.cy; ++y) {
            for (int x = 0; x < m_size.cx; ++x)
                lit += m_dc.GetPixel(x, y) != RGB(0, 0, 0);
        }
        return lit;
    }

    CDC m_dc;
    CBitmap m_bitmap;
    CSize m_size;
};

TEST_F(LabelDrawing, ScaledFromTheReferenceWidth) {
    CTextLabels labels;
    labels.m_shown = 1;
    labels.m_referenceWidth = 100;
    CTextLabel label;
    label.m_x = 10;
    label.m_y = 5;
    label.m_text = "Hi";
    label.m_font.lfHeight = 20;
    label.m_fillMode = 1;
    labels.m_labels = {label};

    // The scale is the drawing width over the reference width. At factor 2 that is 200 / 100, so
    // position (10, 5) becomes (20, 10) and font height 20 becomes 40.
    for (int factor : {1, 2}) {
        Prepare(100 * factor, 60 * factor);
        labels.Draw(m_dc, CRect(0, 0, m_size.cx, m_size.cy), m_size.cx);
        LOGFONT font = label.m_font;
        font.lfHeight = 20 * factor;
        CSize extent;
        std::vector<CPoint> ink;
        ASSERT_TRUE(RasterizeTextPixels("Hi", font, extent, ink, ""));
        ASSERT_FALSE(ink.empty());
        const CPoint position(10 * factor, 5 * factor);
        // The gradient is looked up by the point within the text, before the position is added.
        for (const CPoint& q : ink)
            ASSERT_EQ(m_dc.GetPixel(q + position), label.GetGradientColor(q, extent)) << factor;
        // As many lit pixels as ink points means nothing was painted elsewhere. The count works
        // because the gradient from red to blue never reaches black.
        EXPECT_EQ(CountLit(), static_cast<int>(ink.size()));
    }
}

TEST_F(LabelDrawing, NothingWhenHiddenOrWithoutReference) {
    // Each case breaks one condition: the labels are hidden, or the reference width they are
    // scaled by is zero or negative.
    struct Case {
        BYTE shown;
        int reference;
    } cases[] = {{0, 100}, {1, 0}, {1, -5}};
    for (const Case& c : cases) {
        Prepare(80, 40);
        CTextLabels labels;
        labels.m_shown = c.shown;
        labels.m_referenceWidth = c.reference;
        labels.m_labels = {CTextLabel()};
        labels.m_labels[0].m_text = "Text";
        labels.Draw(m_dc, CRect(0, 0, 80, 40), 80);
        EXPECT_EQ(CountLit(), 0) << int(c.shown) << " " << c.reference;
        // HasLabels tells whether the list holds labels, not whether they can be seen, and Draw
        // leaves the list alone.
        EXPECT_TRUE(labels.HasLabels());
    }

    // An empty text leaves no ink.
    Prepare(80, 40);
    CTextLabels labels;
    labels.m_shown = 1;
    labels.m_referenceWidth = 80;
    labels.m_labels = {CTextLabel()};
    // A depth is set because the shadow is built from the ink too, so an empty text must leave
    // none of it either.
    labels.m_labels[0].m_shadowDepth = 3;
    labels.Draw(m_dc, CRect(0, 0, 80, 40), 80);
    EXPECT_EQ(CountLit(), 0);
}

} // namespace
