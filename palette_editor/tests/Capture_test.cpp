/*
 * Compares key names, grab modifiers and colour lines with tables of expected results, draws the
 * mirror image into a memory bitmap and probes single pixels, and feeds the sampling tick a run of
 * pointer positions. The drawing tests share one layout: a block of 33 x 33 colours, row after
 * row, shown in a client of 264 x 264 pixels. In the tick test the calls depend on the state left
 * by the earlier ones, so their order matters.
 */
#include "palette_editor/CaptureRules.h"
#include "palette_editor/tests/EditorTestSupport.h"
#include "platform/dc/DC.h"

using namespace editor_test;
using namespace tintarium;

// The cases use the modifier bits 1 Shift, 2 Ctrl, 4 Alt and 8 Win, while the name puts Alt in
// front of Ctrl: 15 reads "Shift+Alt+Ctrl+Win+".
TEST(CaptureRules, HotKeyNames) {
    const struct {
        UINT key, modifiers;
        const char* name;
    } cases[] = {
        {0x70, 0, "F1"},        {0x74, 1, "Shift+F5"},   {0x41, 15, "Shift+Alt+Ctrl+Win+A"},
        {0x60, 0, "Num 0"},     {0x69, 2, "Ctrl+Num 9"}, {0x87, 4, "Alt+F24"},
        {0x22, 0, "Page Down"}, {0x0D, 0, "Return"},     {0x31, 0, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetHotKeyName(c.key, c.modifiers), c.name) << c.key << " " << c.modifiers;
}

// Shift and Alt change places between the two sets of bits, Shift becoming 4 and Alt 1; Ctrl stays
// 2 and Win stays 8. Passing the bits through unchanged would therefore grab the wrong key
// combination.
TEST(CaptureRules, GrabModifiers) {
    EXPECT_EQ(ToGrabModifiers(0), 0u);
    EXPECT_EQ(ToGrabModifiers(kHotKeyShift | kHotKeyControl | kHotKeyAlt), 7u);
    EXPECT_EQ(ToGrabModifiers(kHotKeyShift), 4u);
    EXPECT_EQ(ToGrabModifiers(kHotKeyAlt), 1u);
    EXPECT_EQ(ToGrabModifiers(kHotKeyWin | kHotKeyShift), 12u);
}

// RGB(200, 10, 10) worked through: the inks are 55, 245 and 245, and the smallest, 55, becomes
// black. 55 * 100 / 256 = 21.5 gives 22, and the remaining 190 of the other two gives 74.2, shown
// as 75. The value in the second line is 200 * 100 / 255 = 78.4, shown as 79. For RGB(255, 128, 0)
// the hue is 60 * 128 / 255 = 30.1, shown as 31.
TEST(CaptureRules, PrintAndHueLines) {
    const struct {
        COLORREF color;
        const char* cmyk;
        const char* hsv;
    } cases[] = {
        {RGB(0, 0, 0), "CYMK  0  0  0  100", "HSV     0    0    0"},
        {RGB(255, 255, 255), "CYMK  0  0  0  0", "HSV     0    0  100"},
        {RGB(128, 128, 128), "CYMK  0  0  0  50", "HSV     0    0   51"},
        {RGB(255, 0, 0), "CYMK  0  100  100  0", "HSV     0  100  100"},
        {RGB(0, 255, 0), "CYMK  100  0  100  0", "HSV   120  100  100"},
        {RGB(0, 0, 255), "CYMK  100  100  0  0", "HSV   240  100  100"},
        // Fractions: 100/256 of each ink rounded up; a hue just above a whole degree keeps it.
        {RGB(200, 10, 10), "CYMK  0  75  75  22", "HSV     0   95   79"},
        {RGB(255, 128, 0), "CYMK  0  50  100  0", "HSV    31  100  100"},
        {RGB(10, 200, 90), "CYMK  75  0  43  22", "HSV   146   95   79"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCmykLine(c.color), c.cmyk) << std::hex << c.color;
        EXPECT_EQ(FormatHsvLine(c.color), c.hsv) << std::hex << c.color;
    }
}

namespace {

// Pixel (dx, dy) of the block gets a colour of its own.
COLORREF BlockColor(int dx, int dy) {
    // With dx and dy from -16 to 16, red and green stay within 84 to 116, so no channel wraps.
    // Offsets of opposite sign cancel out, which is why an average around the centre equals the
    // centre's colour.
    return RGB(100 + dx, 100 + dy, 7);
}

// A memory DC with its own 300 x 300 bitmap, larger than the client the tests draw into. The fill
// RGB(1, 1, 1) occurs neither in the blocks nor in the grid, so a pixel left alone can be told
// from a drawn one.
class MirrorSurface {
public:
    MirrorSurface() {
        m_bitmap.CreateBitmap(300, 300, 1, 32, nullptr);
        m_dc.CreateCompatibleDC(nullptr);
        m_old = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, 300, 300, RGB(1, 1, 1));
    }
    // The body runs before the members are destroyed, so the DC lets go of m_bitmap while both
    // still exist.
    ~MirrorSurface() { m_dc.SelectObject(m_old); }
    CDC& dc() { return m_dc; }

private:
    CBitmap m_bitmap;
    CDC m_dc;
    CBitmap* m_old = nullptr;
};

// Row by row from the top: pixel (dx, dy) lands at (dy + 16) * 33 + dx + 16, the centre at 544.
CMirrorBlock MakeBlock() {
    CMirrorBlock block;
    for (int dy = -16; dy <= 16; ++dy)
        for (int dx = -16; dx <= 16; ++dx)
            block.push_back(BlockColor(dx, dy));
    return block;
}

} // namespace

TEST(CaptureRules, MirrorCellsGridAndAverage) {
    MirrorSurface s;
    // 264 is 33 cells of 8 pixels, each cell 7 pixels of colour and 1 of grid line.
    const CRect client(0, 0, 264, 264);
    const auto average = DrawMirrorImage(&s.dc(), client, MakeBlock(), 0);
    ASSERT_TRUE(average);
    // The centre 13 x 13 averages to the centre pixel's colour here.
    EXPECT_EQ(*average, RGB(100, 100, 7));
    for (const auto& [dx, dy] : {std::pair{-16, -16}, {10, -3}, {16, 16}}) {
        // The left top pixel of the cell: (10, -3) starts at x = 208, y = 104. Offset 6 is its
        // last coloured pixel and offset 7 already the grid.
        const int x = 8 * (dx + 16), y = 8 * (dy + 16);
        EXPECT_EQ(s.dc().GetPixel(x, y), BlockColor(dx, dy)) << dx << "," << dy;
        EXPECT_EQ(s.dc().GetPixel(x + 6, y + 6), BlockColor(dx, dy)) << dx << "," << dy;
        EXPECT_EQ(s.dc().GetPixel(x + 7, y + 3), RGB(255, 255, 255)) << "grid";
    }
    // Nothing outside the client.
    EXPECT_EQ(s.dc().GetPixel(280, 10), RGB(1, 1, 1));
}

TEST(CaptureRules, MirrorAverageOverTheCentreOnly) {
    MirrorSurface s;
    CMirrorBlock block(33 * 33, RGB(0, 0, 0));
    // The centre square (|dx|, |dy| < 7) white, a ring outside it red: the ring stays out of the average.
    for (int dy = -16; dy <= 16; ++dy)
        for (int dx = -16; dx <= 16; ++dx)
            block[(dy + 16) * 33 + dx + 16] =
                std::abs(dx) < 7 && std::abs(dy) < 7 ? RGB(255, 255, 255) : RGB(255, 0, 0);
    EXPECT_EQ(DrawMirrorImage(&s.dc(), CRect(0, 0, 264, 264), block, 3), RGB(255, 255, 255));
    // Unread pixels count for nothing; none read gives no average.
    EXPECT_FALSE(DrawMirrorImage(&s.dc(), CRect(0, 0, 264, 264), CMirrorBlock(33 * 33, CLR_INVALID), 1));
}

TEST(CaptureRules, MirrorMarks) {
    for (int zone : {0, 1, 15}) {
        MirrorSurface s;
        CMirrorBlock block(33 * 33, RGB(0, 0, 0));
        DrawMirrorImage(&s.dc(), CRect(0, 0, 264, 264), block, zone);
        const int c = GetMirrorCentre();
        // The cross inverts black cells to white and stops 5 pixels short of the centre.
        EXPECT_EQ(s.dc().GetPixel(c - 5, c - 40), RGB(0, 0, 0)) << "off the cross";
        EXPECT_EQ(s.dc().GetPixel(c, 2), RGB(255, 255, 255));
        if (zone > 0) {
            EXPECT_EQ(s.dc().GetPixel(c - 5, c), RGB(255, 255, 255));
            EXPECT_EQ(s.dc().GetPixel(c - 3, c), RGB(0, 0, 0));
            EXPECT_EQ(s.dc().GetPixel(c, c + 5), RGB(255, 255, 255));
            EXPECT_EQ(s.dc().GetPixel(c, c + 3), RGB(0, 0, 0));
        }
        // The red square's half side is (zone + 1) x 7, its lines 2 pixels wide.
        const int half = (zone + 1) * 7;
        EXPECT_EQ(s.dc().GetPixel(c - half, c + 3), RGB(255, 0, 0)) << zone;
        EXPECT_EQ(s.dc().GetPixel(c - half + 1, c + 3), RGB(255, 0, 0)) << zone;
        EXPECT_NE(s.dc().GetPixel(c - half + 2, c + 3), RGB(255, 0, 0)) << zone;
        EXPECT_EQ(s.dc().GetPixel(c + 3, c + half - 1), RGB(255, 0, 0)) << zone;
    }
}

TEST(CaptureRules, TickSamplesOnlyAMovedPointerOutsideTheShownWindow) {
    CCaptureTick tick;
    EXPECT_TRUE(tick.ShouldSample({10, 10}, true, false));
    EXPECT_FALSE(tick.ShouldSample({10, 10}, true, false));
    EXPECT_FALSE(tick.ShouldSample({11, 10}, true, true));
    // The same place is accepted by the next call, so a refused call does not count as having
    // sampled it.
    EXPECT_FALSE(tick.ShouldSample({12, 10}, false, false));
    EXPECT_TRUE(tick.ShouldSample({12, 10}, true, false));
    // Hidden, nothing is sampled; shown again, the pointer's place counts as sampled until it moves.
    tick.Hidden();
    EXPECT_FALSE(tick.ShouldSample({13, 10}, true, false, false));
    tick.ShownAgain({14, 10});
    EXPECT_FALSE(tick.ShouldSample({14, 10}, true, false, true));
    EXPECT_TRUE(tick.ShouldSample({15, 10}, true, false, true));
    // Shown without having been hidden (the first showing) takes no place.
    tick.ShownAgain({16, 10});
    EXPECT_TRUE(tick.ShouldSample({16, 10}, true, false, true));
}

using CaptureReadout = EditorTest;

// RGB(250, 0, 0) is nearest to the red at index 1. An empty palette and a search switched off both
// give -1.
TEST_F(CaptureReadout, NearestColourOnlyWithSearchAndColours) {
    tintarium::CColorSet palette;
    EXPECT_EQ(FindReadoutColor(palette, RGB(250, 0, 0), true), -1);
    palette.AddColor(Color(0, 0, 255, "blue"));
    palette.AddColor(Color(255, 0, 0, "red"));
    EXPECT_EQ(FindReadoutColor(palette, RGB(250, 0, 0), true), 1);
    EXPECT_EQ(FindReadoutColor(palette, RGB(250, 0, 0), false), -1);
}
