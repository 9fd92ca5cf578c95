/*
 * Checks the turning of text into pixel positions and the drawing of embossed text by comparing
 * them with pixels drawn on a test canvas. The fixture installs a progress bar factory and a main
 * frame, and each bar made writes into a log that the tests read afterwards. Expected pixels come
 * from drawing the same text with the same font, so the tests hold no fixed glyph shapes and don't
 * depend on which font the system supplies.
 */
#include "foundation/TextMeasuring.h"

#include "foundation/LogFont.h"
#include "foundation/MainFrameInterfaces.h"
#include "platform/tests/DcTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

using Canvas = TestCanvas;

// The pixels whose colour passes the test.
std::set<std::pair<int, int>> Where(const Canvas& canvas, const std::function<bool(COLORREF)>& test) {
    // The set orders by x, then y, whatever the scan order, so two results can be compared
    // directly.
    std::set<std::pair<int, int>> found;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (test(canvas.At(x, y)))
                found.emplace(x, y);
        }
    }
    return found;
}

// A DC with the font selected, for measuring.
class FontDC {
public:
    // A constructor can't use the ASSERT macros, which return from the function, so failures here
    // are only recorded. The font is declared before the DC and is therefore destroyed after it,
    // while the DC no longer needs it.
    explicit FontDC(const LOGFONT& font) {
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(m_font.CreateFontIndirect(&font));
        dc.SelectObject(&m_font);
    }
    CFont m_font;
    CDC dc;
};

// A negative height asks for the character height without the internal leading, as usual in a
// LOGFONT.
CLogFont Font(const char* face, int height, bool italic = false, BYTE quality = 0) {
    CLogFont font(face, height);
    font.SetItalic(italic);
    font.lfQuality = quality;
    return font;
}

// Records what the rasteriser does with its bar.
struct BarLog {
    int made = 0;
    // Stays at -1 until a bar is made, so that a range of 0 can be told from no bar.
    int range = -1;
    CString caption;
    std::vector<int> positions;
};

// Holds only a reference: the log must outlive the bar, whose ownership passes to the code that
// asked the factory for it.
class CLoggedBar : public ICaptionedProgressBar {
public:
    explicit CLoggedBar(BarLog& log) : m_log(log) {}
    void SetPos(int position) override { m_log.positions.push_back(position); }

private:
    BarLog& m_log;
};

// A main frame that does nothing: it only has to be present, since the rasteriser makes no bar
// without one.
class CFrame : public IMainFrame {
public:
    platform::WindowHandle GetStatusBar() override { return {}; }
    void ClearStatusInfo() override {}
    platform::WindowHandle GetDesignView() override { return {}; }
    platform::WindowHandle GetControlPane() override { return {}; }
    void EnableClose(bool) override {}
};

class RasterizeText : public ::testing::Test {
protected:
    void SetUp() override {
        m_hooks.Add(InstallCaptionedProgressFactory([this](IMainFrame&, int range, const CString& caption) {
            ++m_log.made;
            m_log.range = range;
            m_log.caption = caption;
            return std::make_unique<CLoggedBar>(m_log);
        }));
        m_hooks.Add(InstallMainFrameInterfaces(&m_frame, nullptr));
    }
    // The hooks go before the members they point to: the factory captures the fixture and the
    // frame is installed by address.
    void TearDown() override { m_hooks.Clear(); }
    BarLog m_log;
    CFrame m_frame;
    platform::HookSet m_hooks;
};

// Draws the text as the rasteriser does, for comparison.
void DrawReference(Canvas& canvas, const LOGFONT& font, const CString& text) {
    // White text on a canvas filled with 0 leaves fully covered pixels at 0xFFFFFF and smoothed
    // edges at values in between.
    CFont textFont;
    textFont.CreateFontIndirect(&font);
    canvas.dc.SelectObject(&textFont);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.SetTextColor(0xFFFFFF);
    canvas.dc.TextOut(0, 0, text);
}

TEST_F(RasterizeText, PurePixelsColumnByColumn) {
    struct Case {
        CLogFont font;
        bool smooth;
    } cases[] = {{Font("Arial", -24), false}, {Font("Arial", -24, false, ANTIALIASED_QUALITY), true}};
    for (const auto& c : cases) {
        CSize size;
        // The stale point must be gone afterwards: the call replaces the list and does not append
        // to it.
        std::vector<CPoint> points = {CPoint(99, 99)};
        ASSERT_TRUE(RasterizeTextPixels("Ab", c.font, size, points, ""));
        EXPECT_EQ(size, FontDC(c.font).dc.GetTextExtent("Ab"));
        Canvas reference(size.cx, size.cy, 0);
        DrawReference(reference, c.font, "Ab");
        const auto white = Where(reference, [](COLORREF p) { return p == 0xFFFFFF; });
        // Smoothed edge pixels, neither white nor black. They must exist in the antialiased case,
        // or that case would not prove that they are left out of the points.
        const auto grey = Where(reference, [](COLORREF p) { return p != 0xFFFFFF && p != 0; });
        EXPECT_EQ(!grey.empty(), c.smooth);
        ASSERT_EQ(points.size(), white.size());
        EXPECT_FALSE(points.empty());
        // Equal counts, membership in the white set and a strictly rising order together prove
        // that the points are exactly the white pixels, with no duplicates. The order runs down
        // each column, then on to the next: (3,7), (3,8), (4,0).
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_TRUE(white.count({points[i].x, points[i].y})) << points[i].x << "," << points[i].y;
            if (i > 0) {
                const CPoint& a = points[i - 1];
                EXPECT_TRUE(a.x < points[i].x || (a.x == points[i].x && a.y < points[i].y)) << i;
            }
        }
    }
    EXPECT_EQ(m_log.made, 0); // no caption, no bar
}

TEST_F(RasterizeText, BarFollowsTheColumns) {
    const CLogFont font = Font("Arial", -20);
    CSize size;
    std::vector<CPoint> points;
    ASSERT_TRUE(RasterizeTextPixels("Hello", font, size, points, "Scanning"));
    EXPECT_EQ(m_log.made, 1);
    EXPECT_EQ(m_log.range, size.cx);
    EXPECT_EQ(m_log.caption, "Scanning");
    // One step is reported for each column, from 0 to width - 1: a text 5 pixels wide gives 0, 1,
    // 2, 3, 4 with a range of 5.
    ASSERT_EQ(m_log.positions.size(), static_cast<size_t>(size.cx));
    for (int x = 0; x < size.cx; ++x)
        EXPECT_EQ(m_log.positions[x], x);

    m_log = BarLog();
    // An empty text is a success with width 0 and no points, so the bar never gets a position.
    ASSERT_TRUE(RasterizeTextPixels("", font, size, points, "Scanning"));
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(size.cx, 0);
    EXPECT_TRUE(m_log.positions.empty());

    // No main frame or no factory: no bar, the same points.
    const std::vector<CPoint> withBar = (RasterizeTextPixels("Hi", font, size, points, "x"), points);
    {
        // The block limits the missing frame to this case, so that the next one tests the missing
        // factory alone.
        const auto noFrame = InstallMainFrameInterfaces(nullptr, nullptr);
        m_log = BarLog();
        ASSERT_TRUE(RasterizeTextPixels("Hi", font, size, points, "x"));
        EXPECT_EQ(m_log.made, 0);
        EXPECT_EQ(points, withBar);
    }
    const auto noFactory = InstallCaptionedProgressFactory(nullptr);
    ASSERT_TRUE(RasterizeTextPixels("Hi", font, size, points, "x"));
    EXPECT_EQ(points, withBar);
}

// Failure still reports the measured size, but leaves the points as they were and makes no bar. At
// 33 pixels a letter, 1000 letters would take 33000, past the limit of 32767 checked here.
TEST_F(RasterizeText, SizeIsSetWhenTheBitmapCannotBeMade) {
    const CLogFont font = Font("Arial", -40);
    const CString text(1000, 'W'); // wider than any bitmap
    CSize size;
    std::vector<CPoint> points = {CPoint(1, 2)};
    EXPECT_FALSE(RasterizeTextPixels(text, font, size, points, "x"));
    EXPECT_GT(size.cx, 32767);
    EXPECT_EQ(points, std::vector<CPoint>{CPoint(1, 2)});
    EXPECT_EQ(m_log.made, 0);
}

TEST(EmbossedText, ShadowAboveLeftAndBelowRight) {
    const CLogFont font = Font("Arial", -20);
    constexpr COLORREF background = RGB(255, 255, 255), text = RGB(0, 0, 0), shadow = RGB(200, 0, 0);
    // The text's own pixels at the origin.
    Canvas alone(120, 40, 0);
    DrawReference(alone, font, "Hm");
    const auto ink = Where(alone, [](COLORREF p) { return p == 0xFFFFFF; });
    ASSERT_FALSE(ink.empty());

    // The first case gives x outright, so the client width of 0 plays no part. The second passes
    // -1 to centre the text: a width of 30 in 160 would start at (160 - 30) / 2 = 65.
    struct Case {
        int x, y, clientWidth;
        int expectedX;
    } cases[] = {{20, 10, 0, 20}, {-1, 12, 160, (160 - FontDC(font).dc.GetTextExtent("Hm").cx) / 2}};
    for (const auto& c : cases) {
        Canvas canvas(200, 60, background);
        // Values the drawing does not use itself, so that the check at the end of the loop can
        // tell restored state from leftovers.
        canvas.dc.SetTextColor(RGB(1, 2, 3));
        canvas.dc.SetBkMode(OPAQUE);
        CRect rect;
        DrawEmbossedText(&canvas.dc, "Hm", font, c.clientWidth, text, shadow, c.y, c.x, &rect);
        EXPECT_EQ(rect.TopLeft(), CPoint(c.expectedX, c.y));
        EXPECT_EQ(rect.Size(), FontDC(font).dc.GetTextExtent("Hm"));
        std::set<std::pair<int, int>> textAt, shadowAt;
        for (auto [x, y] : ink)
            textAt.emplace(x + c.expectedX, y + c.y);
        for (auto [x, y] : ink) {
            // The shadow is the text moved one pixel down-right and one up-left, and the text
            // covers it where they meet. Ink at (5,5) drawn at (20,10) gives text at (25,15) and
            // shadow at (26,16) and (24,14), unless other ink lies there.
            for (int d : {1, -1}) {
                if (!textAt.count({x + c.expectedX + d, y + c.y + d}))
                    shadowAt.emplace(x + c.expectedX + d, y + c.y + d);
            }
        }
        EXPECT_EQ(Where(canvas, [](COLORREF p) { return p == text; }), textAt);
        EXPECT_EQ(Where(canvas, [](COLORREF p) { return p == shadow; }), shadowAt);
        EXPECT_EQ(Where(canvas, [](COLORREF p) { return p != text && p != shadow && p != background; }).size(), 0u);
        // The DC's own state is back.
        EXPECT_EQ(canvas.dc.GetTextColor(), RGB(1, 2, 3));
        EXPECT_EQ(canvas.dc.GetBkMode(), OPAQUE);
    }
    // Centred in a window narrower than the text: x goes negative.
    Canvas canvas(200, 60, background);
    CRect rect;
    // By the same centring, a text 30 wide would start at (4 - 30) / 2 = -13; the result is not
    // clamped to 0.
    DrawEmbossedText(&canvas.dc, "Hm", font, 4, text, shadow, 0, -1, &rect);
    EXPECT_LT(rect.left, 0);
}

} // namespace
