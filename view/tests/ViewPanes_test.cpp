// Rulers, the navigation window's arithmetic, the magnifier, the colour cursors and the original-picture layer.

#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "imaging/Image.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/tests/DcTestUtil.h"
#include "view/ColorCursor.h"
#include "view/LayerOverlay.h"
#include "view/Magnifier.h"
#include "view/NavigationRules.h"
#include "view/RulerPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Builds a picture whose size is given in inches, so pixels divided by width is the spacing of one
// inch unit: 1220 pixels over 30.5 inches is 40 pixels a unit. The bead grid of 7 by 7 only
// matters to bead mode.
CRulerPicture InchPicture(double width, int pixels, int left = 0) {
    CRulerPicture picture;
    picture.rect = CRect(left, 0, left + pixels, 100);
    picture.physicalWidth = width;
    picture.physicalHeight = 1;
    picture.hasParts = true;
    picture.beads = CSize(7, 7);
    return picture;
}

// Searches along one row only and skips columns off the canvas, so a reach may cross the edge.
// Only pure black counts; grey frame lines and blended pixels do not.
bool BlackNear(const TestCanvas& c, int x, int y, int reach) {
    for (int dx = -reach; dx <= reach; ++dx)
        if (x + dx >= 0 && x + dx < c.Width() && c.At(x + dx, y) == kBlack)
            return true;
    return false;
}

TEST(RulerBar, HorizontalScaleNumbersWholeUnitsWithHalfAndQuarterTicks) {
    TestCanvas c(1300, 16);
    const CRulerPainter ruler(RULER_HORIZONTAL, 16);
    const CRulerPicture picture = InchPicture(30.5, 1220);
    // The last argument is the marker position; -1 paints no marker.
    ruler.Paint(&c.dc, CRect(0, 0, 1300, 16), RULER_INCHES, &picture, -1);
    // 40 pixels a unit: a major mark under every label 1..30, none for 31 beyond the band.
    for (int i = 1; i <= 30; ++i)
        EXPECT_TRUE(BlackNear(c, 40 * i, 2, 2) && BlackNear(c, 40 * i, 15, 2)) << i;
    // The mark of unit 30 stands near x = 1200, so the search starts a few pixels after it. The
    // picture ends at 1220, half a unit short of a mark 31.
    for (int x = 1206; x < 1300; ++x)
        EXPECT_NE(c.At(x, 2), kBlack) << x;
    // Label text beside the first mark.
    int ink = 0;
    for (int y = 4; y <= 12; ++y)
        for (int x = 32; x <= 48; ++x)
            ink += c.At(x, y) == kBlack;
    EXPECT_GT(ink, 2);
    // Half ticks between the units, quarter ticks between those; step 31 keeps its half tick at the band's end.
    EXPECT_EQ(c.At(20, 6), kBlack);
    // Tick length tells the kinds apart: the half tick at 20 already reaches row 6, while the
    // quarter tick at 10 is black in row 8 but not in row 5.
    EXPECT_EQ(c.At(10, 8), kBlack);
    EXPECT_NE(c.At(10, 5), kBlack);
    // Step 31 begins at 1200, so its half tick falls on 1220, exactly the band's end, and is kept.
    // The second quarter tick at 1230 would lie outside and is dropped.
    EXPECT_EQ(c.At(1220, 6), kBlack);
    EXPECT_NE(c.At(1230, 8), kBlack);
}

TEST(RulerBar, HalfTicksNeedTwelvePixelsBeyondTenUnitsAndOverlappingLabelsAreSkipped) {
    const CRulerPainter ruler(RULER_HORIZONTAL, 16);
    // The spacing limit counts only past ten units. Ten units over 100 pixels keep half ticks at
    // 10 pixels a unit, while 11 over 110 lose them at the same spacing. 366 over 30.5 gives
    // exactly 12, which is enough.
    struct Case {
        double units;
        int pixels;
        bool halfTick;
    } cases[] = {{10, 100, true}, {11, 110, false}, {30.5, 305, false}, {30.5, 366, true}};
    for (const Case& k : cases) {
        TestCanvas c(400, 16);
        const CRulerPicture picture = InchPicture(k.units, k.pixels);
        ruler.Paint(&c.dc, CRect(0, 0, 400, 16), RULER_INCHES, &picture, -1);
        // Each case divides to a whole number, 10 or 12, so the cast loses nothing and the first
        // half tick is looked for at x = 5 or 6.
        const int p = static_cast<int>(k.pixels / k.units);
        EXPECT_EQ(c.At(p / 2, 10) == kBlack, k.halfTick) << k.units << " over " << k.pixels;
    }
    // Two-digit labels 10 pixels apart cannot all be drawn.
    TestCanvas c(400, 16);
    const CRulerPicture picture = InchPicture(30.5, 305);
    ruler.Paint(&c.dc, CRect(0, 0, 400, 16), RULER_INCHES, &picture, -1);
    int marks = 0;
    // Thirty drawn marks would put at least 30 black pixels in this row. Fewer than 30 shows that
    // a skipped label takes its mark with it, and more than 5 that the scale is still there.
    for (int x = 0; x < 400; ++x)
        marks += c.At(x, 2) == kBlack;
    EXPECT_GT(marks, 5);
    EXPECT_LT(marks, 30);
}

TEST(RulerBar, WithoutPictureOnlyTheGradientAndBeadModeWithoutPartsCountsTen) {
    const CRulerPainter ruler(RULER_HORIZONTAL, 16);
    TestCanvas bare(300, 16);
    // Marker position 50 is passed here too, yet without a picture neither the white band nor any
    // black mark may appear.
    ruler.Paint(&bare.dc, CRect(0, 0, 300, 16), RULER_BEADS, nullptr, 50);
    EXPECT_EQ(bare.Count(kWhite), 0);
    EXPECT_EQ(bare.Count(kBlack), 0);

    TestCanvas c(300, 16);
    // Without parts the bead count is taken as 10 instead of the 7 in the picture: 200 pixels over
    // 10 gives a mark every 20 pixels. The width of 3 inches plays no role in bead mode.
    CRulerPicture picture = InchPicture(3, 200);
    picture.hasParts = false;
    ruler.Paint(&c.dc, CRect(0, 0, 300, 16), RULER_BEADS, &picture, -1);
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(BlackNear(c, 20 * i, 2, 2)) << i;
    float nx = 0, ny = 0;
    // Millimetres come from the inch size, 2 x 25.4 = 50.8, while bead mode returns the bead count
    // itself. The 10 pixels of width affect neither.
    GetRulerUnitCounts(InchPicture(2, 10), RULER_MILLIMETRES, nx, ny);
    EXPECT_FLOAT_EQ(nx, 50.8f);
    GetRulerUnitCounts(InchPicture(2, 10), RULER_BEADS, nx, ny);
    EXPECT_FLOAT_EQ(nx, 7.0f);
}

TEST(RulerBar, FrameColoursAndTheMarkerBlend) {
    TestCanvas c(1300, 16);
    const CRulerPainter ruler(RULER_HORIZONTAL, 16);
    // The picture starts at 20 and ends at 1240, so the three left frame colours are read at 20 to
    // 22 and the right one at 1241.
    CRulerPicture picture = InchPicture(30.5, 1220, 20);
    ruler.Paint(&c.dc, CRect(0, 0, 1300, 16), RULER_INCHES, &picture, 610);
    EXPECT_EQ(c.At(20, 8), 0xBABABAu);
    EXPECT_EQ(c.At(21, 8), 0x808080u);
    EXPECT_EQ(c.At(22, 8), 0x303030u);
    EXPECT_EQ(c.At(1241, 8), 0xC8C8C8u);
    // Position 610 is 590 pixels into the picture, or 14.75 units, where at most a short quarter
    // tick falls. Rows 2 and 4 are thus free of ink: row 4 shows the marker blended over white,
    // and row 2 lies above the marker.
    EXPECT_EQ(c.At(610, 4), RGB(117, 85, 85));
    EXPECT_EQ(c.At(610, 2), kWhite);

    // Hiding the marker must win over a valid position, so the same 610 now leaves the band white.
    picture.markerShown = false;
    TestCanvas off(1300, 16);
    ruler.Paint(&off.dc, CRect(0, 0, 1300, 16), RULER_INCHES, &picture, 610);
    EXPECT_EQ(off.At(610, 4), kWhite);
    // The band to repaint for a marker is two pixels wide, one to each side of its position, and
    // spans the full bar thickness. A negative position gives an empty rectangle.
    EXPECT_EQ(ruler.MarkerBand(610), CRect(609, 0, 611, 16));
    EXPECT_TRUE(ruler.MarkerBand(-1).IsRectEmpty());
}

TEST(RulerBar, VerticalScaleRunsDownTheBand) {
    TestCanvas c(16, 500);
    const CRulerPainter ruler(RULER_VERTICAL, 16);
    CRulerPicture picture;
    picture.rect = CRect(0, 0, 100, 400);
    picture.physicalWidth = 1;
    // 400 pixels over 10 inches give 40 pixels a unit, now measured down the bar. Columns take the
    // role that rows have in the horizontal scale, so the half tick again reaches further than the
    // quarter tick.
    picture.physicalHeight = 10;
    ruler.Paint(&c.dc, CRect(0, 0, 16, 500), RULER_INCHES, &picture, -1);
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(c.At(14, 40 * i), kBlack) << i;
    EXPECT_EQ(c.At(6, 20), kBlack);  // half tick
    EXPECT_EQ(c.At(8, 10), kBlack);  // quarter tick
    EXPECT_NE(c.At(8, 450), kWhite); // below the band
}

TEST(NavigationWindow, ViewportFrameAndDragScales) {
    CRect pictureRect, frame;
    // The 200 x 100 preview is centred with margins of 10. The frame then starts at 10 + 0.25 x
    // 200 = 60 and is 0.5 x 200 = 100 wide.
    CalcNavigationRects(CRect(0, 0, 220, 120), CSize(200, 100), CRelViewport{0.25, 0, 0.5, 1}, pictureRect, frame);
    EXPECT_EQ(pictureRect, CRect(10, 10, 210, 110));
    EXPECT_EQ(frame, CRect(60, 10, 160, 110));
    double sx = 0, sy = 0;
    // The design is 2000 pixels wide and its preview 200, so one preview pixel moves the design by
    // 10. The height fits the window, so that axis gets 0 and cannot be dragged.
    CalcDragScales(CSize(2000, 300), CSize(1000, 300), pictureRect, frame, sx, sy);
    EXPECT_DOUBLE_EQ(sx, 10.0);
    EXPECT_DOUBLE_EQ(sy, 0.0);
    EXPECT_EQ(ScaleDrag(1, 1, sx, sy), CPoint(10, 0));
    // Drags round to the nearest pixel with halves going away from zero: -0.4 becomes 0 and -0.5
    // becomes -1.
    EXPECT_EQ(ScaleDrag(-1, 0, 0.4, 0), CPoint(0, 0));
    EXPECT_EQ(ScaleDrag(-1, 0, 0.5, 0), CPoint(-1, 0));
    EXPECT_TRUE(IsDraggableFrame(pictureRect, frame, CPoint(100, 50)));

    // A design that fits: the frame is the picture, nothing drags.
    const CRelViewport whole = CalcRelativeViewport(CSize(500, 300), CSize(800, 600), CPoint(0, 0));
    // 800 / 500 would be 1.6; the share shown is capped at 1 so that the frame never outgrows the
    // picture.
    EXPECT_DOUBLE_EQ(whole.width, 1.0);
    EXPECT_DOUBLE_EQ(whole.height, 1.0);
    CalcNavigationRects(CRect(0, 0, 220, 120), CSize(200, 100), whole, pictureRect, frame);
    EXPECT_EQ(frame, pictureRect);
    CalcDragScales(CSize(500, 300), CSize(800, 600), pictureRect, frame, sx, sy);
    EXPECT_EQ(sx, 0.0);
    EXPECT_EQ(sy, 0.0);
    // The same point was draggable above. It still lies inside the frame, but a frame equal to the
    // picture has nowhere to go.
    EXPECT_FALSE(IsDraggableFrame(pictureRect, frame, CPoint(100, 50)));
}

TEST(NavigationWindow, PreviewPaintsTheTwoPixelGreenFrame) {
    TestCanvas c(220, 120);
    PaintNavigationPreview(&c.dc, CRect(0, 0, 220, 120), 0xA4A4A4, nullptr, CSize(200, 100),
                           CRelViewport{0.25, 0, 0.5, 1});
    // The frame is (60, 10) to (160, 110) and its two pixels are drawn inwards: rows 10 and 11 are
    // green, and row 12 already shows the background, as no picture is given.
    EXPECT_EQ(c.At(100, 10), 0x008000u);
    EXPECT_EQ(c.At(100, 11), 0x008000u);
    EXPECT_EQ(c.At(100, 12), 0xA4A4A4u);
    EXPECT_EQ(c.At(60, 50), 0x008000u);
    EXPECT_EQ(c.At(61, 50), 0x008000u);
}

// The hook to the test's settings store is held from SetUp to TearDown. The store has to start
// without a saved rectangle, since the first check expects the default.
class NavigationRect : public ::testing::Test {
protected:
    void SetUp() override { m_store.Add(platform::testing::OwnSettingsStore()); }
    void TearDown() override { m_store.Clear(); }
    // Writes raw bytes under the value's name, bypassing StoreNavigationRect, so that a test can
    // store a length that function would not produce.
    static void Store(const std::string& bytes) {
        CRegistryWriteKey(ProgramKeyPath, HKEY_CURRENT_USER)
            .SetBinary(kNavigationPosValue, bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    platform::HookSet m_store;
};

TEST_F(NavigationRect, SixteenBytesOrTheDefault) {
    // A left edge of -1 with zeros elsewhere is the answer when no usable rectangle is stored.
    EXPECT_EQ(LoadNavigationRect(), CRect(-1, 0, 0, 0));
    StoreNavigationRect(CRect(10, 20, 110, 220));
    EXPECT_EQ(LoadNavigationRect(), CRect(10, 20, 110, 220));
    // A rectangle is four 32-bit numbers, 16 bytes. One byte less is rejected as a whole rather
    // than read in part, even though a valid value stood here before.
    Store(std::string(15, '\x01'));
    EXPECT_EQ(LoadNavigationRect(), CRect(-1, 0, 0, 0));
}

TEST(Magnifier, EnlargedBlocksGridCrosshairAndSamplingSquare) {
    const CMirrorSettings settings;
    const int side = GetMagnifiedSide(settings);
    // 33 blocks of 7 pixels with 32 grid lines between them: 231 + 32 = 263. Blocks therefore
    // repeat every 8 pixels.
    ASSERT_EQ(side, 263);
    CScreenGrab grab(33 * 33, RGB(0, 0, 255));
    // The grab is stored row by row, 33 to a row, so the index is row x 33 + column. The next
    // entry is row 2, column 3, whose block is sampled at (27, 19) below.
    grab[16 * 33 + 16] = CLR_INVALID; // the centre, off the screen
    grab[2 * 33 + 3] = CLR_INVALID;
    TestCanvas c(side, side, RGB(1, 1, 1));
    COLORREF centre = 0;
    DrawMagnified(&c.dc, CRect(0, 0, side, side), settings, grab, 2, centre);
    EXPECT_EQ(centre, CLR_INVALID);
    EXPECT_EQ(c.At(3, 3), RGB(0, 0, 255));
    EXPECT_EQ(c.At(7, 3), kWhite);                 // grid line
    EXPECT_EQ(c.At(3 * 8 + 3, 2 * 8 + 3), kWhite); // unreadable block
    // Crosshair: inverted up to the gap of 5 around (131, 131).
    EXPECT_EQ(c.At(131, 50), RGB(255, 255, 0));
    // The gap begins at 131 - 5 = 126, so row 125 is still inverted: blue turns to yellow.
    EXPECT_EQ(c.At(131, 125), RGB(255, 255, 0));
    EXPECT_NE(c.At(131, 127), RGB(255, 255, 0));
    // Red square of half side (2 + 1) x 7 = 21.
    EXPECT_EQ(c.At(120, 110), 0x0000FFu);
    // The square's edges lie at 131 - 21 = 110 and 131 + 21 = 152. A COLORREF keeps red in its low
    // byte, so 0x0000FF is red and cannot be confused with the blue blocks.
    EXPECT_EQ(c.At(152, 140), 0x0000FFu);

    TestCanvas plain(side, side);
    // A range of -1 turns the sampling square off.
    DrawMagnified(&plain.dc, CRect(0, 0, side, side), settings, grab, -1, centre);
    EXPECT_EQ(plain.Count(0x0000FF), 0);
}

TEST(Magnifier, SmallControlShowsWhatFits) {
    const CMirrorSettings settings;
    CScreenGrab grab(33 * 33, RGB(10, 20, 30));
    TestCanvas c(100, 100, RGB(1, 1, 1));
    COLORREF centre = 0;
    // The control is 50 x 50 on a canvas of 100, so painting must stop at its edge. The centre
    // block starts at 16 x 8 = 128, far outside, yet its colour is still reported.
    DrawMagnified(&c.dc, CRect(0, 0, 50, 50), settings, grab, -1, centre);
    EXPECT_EQ(centre, RGB(10, 20, 30));
    EXPECT_EQ(c.At(60, 60), RGB(1, 1, 1));
    EXPECT_EQ(c.At(49, 40), RGB(10, 20, 30));
}

TEST(ColorCursor, ArrowOutlineAndFillInContrastColours) {
    // The last two cases sit on either side of the switch: raising red alone from 127 to 128 turns
    // the outline from white to black.
    struct Case {
        COLORREF color;
        COLORREF outline;
    } cases[] = {{RGB(255, 255, 255), kBlack},
                 {RGB(0, 0, 0), kWhite},
                 {RGB(127, 127, 127), kWhite},
                 {RGB(128, 127, 127), kBlack}};
    for (const Case& k : cases) {
        std::vector<COLORREF> pixels;
        COLORREF back = 0;
        BuildColorCursorPicture(k.color, pixels, back);
        ASSERT_EQ(pixels.size(), 32u * 32u);
        // The exact counts also show that the background differs from both arrow colours; a shared
        // colour would raise them.
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), k.outline), 47) << k.color;
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), k.color), 58) << k.color;
        EXPECT_EQ(pixels[0], k.outline);
        // Only black and white are tied to this grey. For RGB(127, 127, 127) it is the fill
        // itself, so the background there has to be another colour.
        if (k.color == 0 || k.color == 0xFFFFFF) {
            EXPECT_EQ(back, 0x7F7F7Fu);
        }
        EXPECT_EQ(pixels[31], back); // the corner away from the arrow shows through
    }
}

TEST(ColorCursor, EachColourIsBuiltOnceFailuresToo) {
    CColorCursorCache<int> cache;
    int builds = 0;
    // Returns 0 for colour 1 to act as a failed build. The cache has to keep that 0 like any other
    // result, so four calls make only two builds.
    const auto build = [&builds](COLORREF c, int) {
        ++builds;
        return c == 1 ? 0 : 7;
    };
    EXPECT_EQ(cache.Get(5, 1, build), 7);
    EXPECT_EQ(cache.Get(5, 1, build), 7);
    EXPECT_EQ(cache.Get(1, 1, build), 0);
    EXPECT_EQ(cache.Get(1, 1, build), 0);
    EXPECT_EQ(builds, 2);
}

TEST(LayerOverlay, CoversThePictureOrTheClientAreaAndMovesOnce) {
    const CRect view(100, 100, 400, 300);
    // A picture that fits is only shifted by the view's origin: 10 + 100 and 20 + 100. The
    // 17-pixel scroll bars are not taken off here.
    EXPECT_EQ(FitLayerRect(view, CRect(10, 20, 110, 120), 17, 17), CRect(110, 120, 210, 220));
    // A picture reaching past the client area gets the client area less the bars: 400 - 17 = 383
    // and 300 - 17 = 283.
    EXPECT_EQ(FitLayerRect(view, CRect(-50, -60, 550, 440), 17, 17), CRect(100, 100, 383, 283));

    bool ok = false;
    CLayerOverlay layer(std::make_unique<CImage>(10, 10, &ok, RGB(0, 0, 255)), 128);
    // A call with false moves nothing and leaves no placement behind, so the next call still
    // counts as a move. Repeating that one returns false until ResetPlacement forgets the
    // position.
    EXPECT_FALSE(layer.FitOverDesign(false, view, CRect(10, 20, 110, 120), 17, 17));
    EXPECT_TRUE(layer.FitOverDesign(true, view, CRect(10, 20, 110, 120), 17, 17));
    EXPECT_FALSE(layer.FitOverDesign(true, view, CRect(10, 20, 110, 120), 17, 17));
    layer.ResetPlacement();
    EXPECT_TRUE(layer.FitOverDesign(true, view, CRect(10, 20, 110, 120), 17, 17));
}

TEST(LayerOverlay, BlendsThePictureAtItsAlphaOverTheDrawnRectangle) {
    struct Case {
        int alpha;
        // At alpha 24 the red keeps 255 - 24 = 231 and the blue adds 24.
        COLORREF inside;
    } cases[] = {{0, RGB(255, 0, 0)}, {24, RGB(231, 0, 24)}, {255, RGB(0, 0, 255)}};
    for (const Case& k : cases) {
        bool ok = false;
        CLayerOverlay layer(std::make_unique<CImage>(10, 10, &ok, RGB(0, 0, 255)), k.alpha);
        ASSERT_TRUE(ok);
        EXPECT_TRUE(layer.SetOpacity(k.alpha));
        TestCanvas frame(60, 40, RGB(255, 0, 0));
        // The picture spans x from 20 to 80 but the client area ends at 50. So x = 30 is blended,
        // 10 lies left of the picture, and 55 is inside the picture but clipped.
        layer.Compose(&frame.dc, CRect(0, 0, 50, 40), CRect(20, 10, 80, 30));
        EXPECT_EQ(frame.At(30, 20), k.inside) << k.alpha;
        EXPECT_EQ(frame.At(10, 20), RGB(255, 0, 0));
        EXPECT_EQ(frame.At(55, 20), RGB(255, 0, 0)) << "outside the client area";
    }
}

} // namespace
