// The colour picker without windows: layout, the field, slider and sample looks and picks, the selector's
// colour rules, and the palette with its stored colours.

#include "controls/ColorFields.h"
#include "controls/ColorPalette.h"
#include "controls/ColorSelectorCore.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "palette/HslColor.h"
#include "platform/SettingsStore.h"
#include "platform/dc/System.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/tests/DcTestUtil.h"

#include <gmock/gmock.h>
#include <memory>

#include <cstring>
#include <string>
#include <vector>

namespace {

// All four edges must match, so rectangles of equal size at different places count as different.
bool Same(const CRect& a, const CRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Goes through EXPECT_TRUE, so a failure prints the expression and the expected edges, but not the
// edges that the layout gave.
#define EXPECT_RECT(actual, l, t, r, b) EXPECT_TRUE(Same(actual, CRect(l, t, r, b))) << #actual

// Takes the place of the selector's parts and owner: a call from the core is added to the list for
// its kind. Order is kept within one list but not between lists, so a test can check how many
// calls of a kind came and with what values, not which part was told first.
struct PartsLog : IColorSelectorParts {
    void MoveFieldMarker(int hue, int value) override { markers.push_back({hue, value}); }
    void SetSliderLightness(int lightness) override { lightnesses.push_back(lightness); }
    void SetSliderBaseColor(COLORREF color) override { bases.push_back(color); }
    void PostSampleColor(COLORREF color) override { samples.push_back(color); }
    void NotifyOwner(UINT message, COLORREF color) override { owner.push_back({message, color}); }
    void EnableParts(bool enable) override { enables.push_back(enable); }
    std::vector<std::pair<int, int>> markers;
    std::vector<int> lightnesses;
    std::vector<COLORREF> bases, samples;
    std::vector<std::pair<UINT, COLORREF>> owner;
    std::vector<bool> enables;
};

// googletest builds a new fixture object for each test, so each starts with its own settings store
// and nothing saved by one test reaches the next. The hooks are held in a member so that they last
// for the whole test body.
class WithStore : public testing::Test {
protected:
    void SetUp() override { m_store.Add(platform::testing::OwnSettingsStore()); }
    platform::HookSet m_store;

    // A failed ASSERT_TRUE leaves only this helper, not the test that called it, and it needs a
    // function that returns void.
    static void StoreBytes(const std::vector<BYTE>& bytes) {
        CRegistryWriteKey key(ProgramKeyPath, HKEY_CURRENT_USER);
        ASSERT_TRUE(key.SetBinary(CSerializeColor::kValueName, bytes.data(), static_cast<DWORD>(bytes.size())));
    }
    // Asks for the size first, then reads into a buffer of just that length; a missing value gives
    // an empty vector. EXPECT_TRUE is used because a fatal assertion cannot stand in a function
    // that returns a value.
    static std::vector<BYTE> StoredBytes() {
        const CRegistryReadKey key(ProgramKeyPath, HKEY_CURRENT_USER);
        DWORD size = 0;
        if (!key.GetValueSize(CSerializeColor::kValueName, size))
            return {};
        std::vector<BYTE> bytes(size);
        EXPECT_TRUE(key.QueryValue(CSerializeColor::kValueName, bytes.data(), size));
        return bytes;
    }
};

} // namespace

TEST(ColorSelectorLayout, FieldIsASquareBySizeOfTheShorterSide) {
    // The shorter side, 200, less the 16 rows of the sample gives a field of 184. From the right
    // come the slider's 29 columns (271 to 300), a gap of 5, then the field, whose left edge is
    // 266 - 184 = 82. The palette takes the rest, ending one column before the field.
    const CColorSelectorLayout wide = LayoutColorSelector(CRect(0, 0, 300, 200));
    EXPECT_RECT(wide.field, 82, 0, 266, 184);
    EXPECT_RECT(wide.slider, 271, 0, 300, 184);
    EXPECT_RECT(wide.sample, 82, 184, 300, 200);
    EXPECT_RECT(wide.palette, 0, 0, 81, 200);
    // A tall rectangle is sized by its width.
    const CColorSelectorLayout tall = LayoutColorSelector(CRect(10, 20, 210, 520));
    EXPECT_EQ(tall.field.Width(), 184);
    EXPECT_EQ(tall.field.Height(), 184);
    // 34 is the slider's 29 columns and the gap of 5. The rectangle starts at (10, 20), so a
    // layout that forgot the offset would fail here.
    EXPECT_EQ(tall.field.right, 210 - 34);
    EXPECT_EQ(tall.field.top, 20);
}

TEST(MirrorSelectorFace, PicksHueAndSaturationAtTheRelease) {
    // 240 pixels for a scale of 240 make one pixel one step.
    const CRect client(0, 0, 240, 240);
    CMirrorSelectorFace field(RGB(255, 0, 0));
    // Hue grows to the right and saturation grows upwards: at y = 120 it is 239 - 120 = 119, and
    // the last row gives 0.
    struct Case {
        CPoint point;
        int hue, saturation;
    } cases[] = {{{0, 0}, 0, 239}, {{120, 239}, 120, 0}, {{239, 120}, 239, 119}};
    for (const Case& c : cases) {
        // Each press after a release starts a drag again; one while held starts nothing.
        EXPECT_TRUE(field.OnButtonDown(client));
        EXPECT_FALSE(field.OnButtonDown(client));
        // The pick comes from the point of the release; the press is not even given a point.
        const auto pick = field.OnButtonUp(client, c.point);
        ASSERT_TRUE(pick.has_value());
        EXPECT_EQ(pick->first, c.hue);
        EXPECT_EQ(pick->second, c.saturation);
    }
    // A release without a press still picks.
    EXPECT_TRUE(field.OnButtonUp(client, CPoint(0, 0)).has_value());
    EXPECT_TRUE(field.OnButtonDown(client)) << "the last release ended its drag";
}

TEST(MirrorSelectorFace, MarkerHidesWhileHeldAndDisablingEndsTheDrag) {
    const CRect client(0, 0, 100, 100);
    CMirrorSelectorFace field(RGB(0, 0, 255));
    TestCanvas marked(100, 100, kRed);
    // The picture to compare with: enabled, no drag, marker drawn.
    field.Paint(&marked.dc, client);
    // The repaint the press asks for shows the field without its marker: only the marker's pixels change.
    std::vector<int> changedAtUpdate;
    // The callback runs inside OnButtonDown, so it paints the field as it is at that moment.
    // Painting after the press has returned would show the marker again.
    field.m_sink.update = [&] {
        TestCanvas now(100, 100, kRed);
        field.Paint(&now.dc, client);
        int changed = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                changed += now.At(x, y) != marked.At(x, y);
        changedAtUpdate.push_back(changed);
    };
    EXPECT_TRUE(field.OnButtonDown(client));
    // One press asks for one repaint. This has to be an ASSERT, since the next lines read element
    // 0.
    ASSERT_EQ(changedAtUpdate.size(), 1u);
    EXPECT_GT(changedAtUpdate[0], 0);
    // Fewer than 200 of the 10,000 pixels may differ: enough for a marker, too few for a field
    // painted in other colours.
    EXPECT_LT(changedAtUpdate[0], 200);
    // Then the marker stands where it stood.
    TestCanvas after(100, 100, kRed);
    field.Paint(&after.dc, client);
    EXPECT_TRUE(after.SameAs(marked));
    // A second press while dragging starts nothing.
    EXPECT_FALSE(field.OnButtonDown(client));
    // True comes back here with a drag under way. The enabling below changes the state as well and
    // gives false, so the result does not simply tell that the state changed.
    EXPECT_TRUE(field.SetEnabled(false));
    EXPECT_FALSE(field.OnButtonUp(client, CPoint(5, 5)).has_value());
    EXPECT_FALSE(field.OnButtonDown(client));
    EXPECT_FALSE(field.SetEnabled(true));
    EXPECT_TRUE(field.OnButtonDown(client)) << "the disabling ended the drag: a new press starts one";
}

TEST(MirrorSelectorFace, PaintsHuesSaturationMarkerAndEdge) {
    const CRect client(0, 0, 120, 120);
    CMirrorSelectorFace field(RGB(255, 0, 0)); // hue 0, full saturation: marker at the top left
    TestCanvas canvas(120, 120, kRed);
    field.Paint(&canvas.dc, client);
    EXPECT_EQ(canvas.At(0, 0), 0x303030u);
    EXPECT_EQ(canvas.At(119, 119), 0xFFFFFFu);
    // The bottom row is grey (saturation 0 at lightness 105).
    CHslColor grey(0);
    // The field is painted at lightness 105, not at the lightness of the colour it was given,
    // which is 120 for red.
    grey.SetScaledLightness(105);
    grey.SetScaledSaturation(2); // trunc(240 x 1 / 120) on the last row inside the edge
    // Column 30 of 120 stands for hue 240 x 30 / 120 = 60.
    grey.SetScaledHue(60);
    grey.ComputeRgb();
    EXPECT_EQ(canvas.At(30, 118), grey.GetColorRef());
    // Marker arms of white, 3 pixels wide, around a point moved away from the corner.
    CMirrorSelectorFace moved(RGB(255, 0, 0));
    // Hue 120 of 240 over 120 columns puts the marker at x = 60, far enough from the edge for all
    // four arms to show.
    moved.SetMarker(client, 120, 120);
    TestCanvas c2(120, 120, kRed);
    moved.Paint(&c2.dc, client);
    const CPoint p = CMirrorSelectorFace::MarkerPoint(client, 120, 120);
    EXPECT_EQ(p.x, 60);
    // The first four points lie on the four arms; (59, 55) lies one column beside the middle of
    // the upper arm, which a line one pixel wide would miss.
    for (const CPoint arm : {CPoint(60, 52), CPoint(60, 67), CPoint(52, 60), CPoint(67, 60), CPoint(59, 55)})
        EXPECT_EQ(c2.At(arm.x, arm.y), kWhite) << arm.x << "," << arm.y;
    // The centre stays open, and the arms end inside the marker's rectangle.
    for (const CPoint open : {CPoint(60, 60), CPoint(61, 61), CPoint(60, 48), CPoint(72, 60), CPoint(55, 55)})
        EXPECT_NE(c2.At(open.x, open.y), kWhite) << open.x << "," << open.y;
    // Disabled: the face colour, no marker.
    moved.SetEnabled(false);
    TestCanvas c3(120, 120, kRed);
    moved.Paint(&c3.dc, client);
    EXPECT_EQ(c3.At(60, 52), GetSysColor(COLOR_BTNFACE));
    // The right column and the bottom row have 120 pixels each and share one corner, which makes
    // 239. A marker still drawn would raise the count.
    EXPECT_EQ(c3.Count(kWhite), 120 + 120 - 1); // only the light edge
}

TEST(LumSelectorFace, DragsOnlyFromTheHandle) {
    const CRect client(0, 0, 29, 200);
    CLumSelectorFace slider(RGB(128, 128, 128));
    slider.SetLightness(120);
    // Lightness 120 of 240 is row 200 - 200 x 120 / 240 = 100, and the handle reaches 6 rows to
    // either side of it.
    const CRect handle = CLumSelectorFace::HandleRect(client, 120);
    EXPECT_RECT(handle, 17, 94, 29, 106);
    // At the ends of the scale the handle stays whole inside the slider.
    EXPECT_RECT(CLumSelectorFace::HandleRect(client, 240), 17, 0, 29, 12);
    // Lightness 0 belongs to row 200, where half of the handle would hang out below the slider, so
    // it is moved up to start at 188.
    EXPECT_RECT(CLumSelectorFace::HandleRect(client, 0), 17, 188, 29, 200);
    // Beside the handle nothing starts.
    EXPECT_FALSE(slider.OnButtonDown(client, CPoint(5, 100)));
    // The button is held, but no drag was started on the handle, so the move gives nothing.
    EXPECT_FALSE(slider.OnMouseMove(client, CPoint(5, 50), true).has_value());
    ASSERT_TRUE(slider.OnButtonDown(client, CPoint(20, 100)));
    // d counts rows up from the bottom edge, and the lightness is 240 x d / 200 rounded down: 199
    // gives 238.8, so 238, and 1 gives 1.2, so 1. At d = 200, the topmost row, the move gives no
    // value, so a drag on this slider does not reach 240.
    struct Case {
        int d;
        std::optional<int> lightness;
    } cases[] = {{199, 238}, {200, std::nullopt}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        const auto l = slider.OnMouseMove(client, CPoint(20, client.bottom - c.d), true);
        EXPECT_EQ(l, c.lightness) << c.d;
    }
    // Without the button held nothing moves.
    EXPECT_FALSE(slider.OnMouseMove(client, CPoint(20, 100), false).has_value());
    // True means that a drag ended; the second release finds none to end.
    EXPECT_TRUE(slider.OnButtonUp());
    EXPECT_FALSE(slider.OnButtonUp());
    // Disabling during a drag ends it.
    slider.SetLightness(120);
    // The lightness is set back to 120 first because this press at row 100 has to hit the handle,
    // whatever the moves above left behind.
    ASSERT_TRUE(slider.OnButtonDown(client, CPoint(20, 100)));
    EXPECT_TRUE(slider.SetEnabled(false));
    EXPECT_FALSE(slider.SetEnabled(true));
    EXPECT_FALSE(slider.OnMouseMove(client, CPoint(20, 50), true).has_value()) << "the drag ended with the disabling";
    EXPECT_FALSE(slider.OnButtonUp());
}

TEST(LumSelectorFace, PaintsGradientHandleAndDisabledTrack) {
    const CRect client(0, 0, 29, 100);
    CLumSelectorFace slider(RGB(0, 0, 255));
    TestCanvas canvas(29, 100, kRed);
    slider.Paint(&canvas.dc, client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(canvas.At(0, 0), 0x303030u);
    for (const int row : {1, 50, 98}) {
        CHslColor expected(RGB(0, 0, 255));
        // The base colour's own lightness is replaced row by row: row 1 gets 0.98, row 50 gets
        // 0.49 and row 98 gets 0.01.
        expected.SetLightness(static_cast<float>(99 - row) / 100.0f);
        expected.ComputeRgb();
        EXPECT_EQ(canvas.At(2, row), expected.GetColorRef()) << row;
        // Column 16 is the last one of the gradient; the handle and its track begin at 17.
        EXPECT_EQ(canvas.At(16, row), expected.GetColorRef()) << row;
    }
    EXPECT_EQ(canvas.At(17, 20), face); // the track above the handle
    EXPECT_EQ(canvas.At(20, 10), face); // the handle's track
    const CRect handle = CLumSelectorFace::HandleRect(client, 120); // blue's lightness, half the scale
    // Three pixels in from the corner is past the handle's own edge, where its filling shows the
    // colour.
    EXPECT_EQ(canvas.At(handle.left + 3, handle.top + 3), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(handle.left, handle.top + 3), 0xFFFFFFu);
    // The handle is whole: its dark right edge on the slider's last column, its light left edge beside the track.
    EXPECT_EQ(canvas.At(client.right - 1, handle.top + 3), 0x303030u);
    EXPECT_EQ(canvas.At(client.right - 1, handle.bottom - 1), 0x303030u);
    EXPECT_EQ(canvas.At(client.right - 1, handle.top - 2), 0xFFFFFFu); // the frame's light edge above it
    // When disabled, both the gradient and the handle's filling turn to the face colour, while the
    // dark frame stays.
    slider.SetEnabled(false);
    TestCanvas off(29, 100, kRed);
    slider.Paint(&off.dc, client);
    EXPECT_EQ(off.At(5, 50), face);
    EXPECT_EQ(off.At(handle.left + 3, handle.top + 3), face);
    EXPECT_EQ(off.At(0, 0), 0x303030u);
}

TEST(SampleColorFace, ShowsTheSwatchAndTheRgbNumbers) {
    CSampleColorFace sample(RGB(255, 0, 16));
    TestCanvas canvas(320, 16, kRed);
    sample.Paint(&canvas.dc, CRect(0, 0, 320, 16));
    EXPECT_EQ(canvas.At(100, 8), RGB(255, 0, 16));
    // With no SetSwatchWidth call the swatch still covers column 169 and has ended by 171.
    EXPECT_EQ(canvas.At(169, 8), RGB(255, 0, 16));
    EXPECT_NE(canvas.At(171, 8), RGB(255, 0, 16));
    // The four pieces in their colours, in order, right of the swatch.
    int lastLeft = 171;
    // A COLORREF keeps red in its low byte, so after black these are dark red, dark green and dark
    // blue.
    for (const COLORREF color : {0x000000u, 0x000066u, 0x006600u, 0x660000u}) {
        const CRect box = canvas.Box(color);
        ASSERT_FALSE(box.IsRectEmpty()) << std::hex << color;
        // Comparing left edges is enough to prove the order of the pieces; it does not prove that
        // they keep apart.
        EXPECT_GE(box.left, lastLeft) << std::hex << color;
        lastLeft = box.left;
    }
    CSampleColorFace narrow(RGB(1, 2, 3));
    narrow.SetSwatchWidth(136);
    TestCanvas c2(320, 16, kRed);
    narrow.Paint(&c2.dc, CRect(0, 0, 320, 16));
    EXPECT_EQ(c2.At(135, 8), RGB(1, 2, 3));
    EXPECT_NE(c2.At(137, 8), RGB(1, 2, 3));
    // A sample narrower than the swatch and its numbers: the swatch gives way, the numbers stay whole inside.
    CSampleColorFace cramped(RGB(255, 0, 16));
    // A swatch of its usual width, about 170, would leave only some 50 columns here for the
    // numbers.
    TestCanvas c3(220, 16, kRed);
    cramped.Paint(&c3.dc, CRect(0, 0, 220, 16));
    EXPECT_EQ(c3.At(20, 8), RGB(255, 0, 16));
    const CRect blue = c3.Box(0x660000u);
    // The check on the right edge would mean nothing for an empty box, so the number must be found
    // first.
    ASSERT_FALSE(blue.IsRectEmpty());
    EXPECT_LT(blue.right, 219) << "the last number ends inside the sample";
}

// The sample's numbers end inside its window: one too narrow for them tells the text drawn cut, one with room none.
TEST(SampleColorFace, NumbersPastTheWindowAreToldAsCut) {
    std::vector<std::string> cuts;
    const auto reporter =
        platform::InstallCutTextReporter([&cuts](const platform::CutText& cut) { cuts.push_back(cut.utf8); });
    for (const int width : {220, 60}) {
        // One reporter serves both widths, so the list is emptied to judge each width by its own
        // cuts.
        cuts.clear();
        CSampleColorFace sample(RGB(255, 0, 16));
        TestCanvas canvas(width, 16, kRed);
        sample.Paint(&canvas.dc, CRect(0, 0, width, 16));
        // At 220 the swatch shrinks and no text may be cut; at 60 at least one piece must be
        // reported.
        EXPECT_EQ(cuts.empty(), width == 220) << width << " px: " << ::testing::PrintToString(cuts);
    }
}

TEST(ColorSelectorCore, FieldPicksKeepLightnessAndMoveTheSliderBase) {
    PartsLog log;
    CColorSelectorCore core(RGB(200, 40, 40), 0xC123);
    core.SetParts(&log, true);
    CHslColor before(core.GetColor());
    const int lightness = before.GetScaledLightness();
    core.OnHueSaturationPicked(80, 200);
    CHslColor after(core.GetColor());
    // The colour passes through whole RGB bytes on its way, which can shift the lightness by a
    // step.
    EXPECT_NEAR(after.GetScaledLightness(), lightness, 1);
    // The exact counts also show that SetParts sends no sample, base or owner message by itself.
    ASSERT_EQ(log.samples.size(), 1u);
    ASSERT_EQ(log.bases.size(), 1u);
    // The slider's base is the picked colour itself, the same value that the owner is told.
    EXPECT_EQ(log.bases[0], core.GetColor());
    ASSERT_EQ(log.owner.size(), 1u);
    EXPECT_EQ(log.owner[0].first, 0xC123u);
    EXPECT_EQ(log.owner[0].second, core.GetColor());
}

TEST(ColorSelectorCore, LightnessPicksKeepTheSliderBase) {
    PartsLog log;
    CColorSelectorCore core(RGB(40, 120, 200), 0xC123);
    core.SetParts(&log, true);
    CHslColor start(core.GetColor());
    // This colour has a hue of 210 degrees, which is 140 on the scale of 240.
    const int hue = start.GetScaledHue();
    // The picks follow one another on the same core, so a hue that drifted a little with each
    // conversion would add up and leave the tolerance.
    for (int l : {60, 180, 90, 150}) {
        core.OnLightnessPicked(l);
        CHslColor now(core.GetColor());
        EXPECT_NEAR(now.GetScaledHue(), hue, 2) << l;
    }
    // The slider puts its own lightness into the base colour for each row it paints, so a new
    // lightness calls for no new base.
    EXPECT_TRUE(log.bases.empty());
    EXPECT_EQ(log.samples.size(), 4u);
    EXPECT_EQ(log.owner.size(), 4u);
}

TEST(ColorSelectorCore, SetColorMovesEveryPartAndMessageZeroPostsNothing) {
    PartsLog log;
    // The second argument is the owner's message; with 0 the parts are still told of a new colour,
    // but the owner is not.
    CColorSelectorCore core(0, 0);
    core.SetParts(&log, true);
    core.SetColor(RGB(255, 0, 0));
    ASSERT_EQ(log.markers.size(), 1u);
    EXPECT_EQ(log.markers[0], std::make_pair(240, -1)); // red's hue is 360 degrees; full saturation at the top
    ASSERT_EQ(log.lightnesses.size(), 1u);
    // Red's lightness is half way between its largest and smallest component, 0.5, which is 120 of
    // 240.
    EXPECT_EQ(log.lightnesses[0], 120);
    EXPECT_EQ(log.bases.back(), RGB(255, 0, 0));
    EXPECT_EQ(log.samples.back(), RGB(255, 0, 0));
    EXPECT_TRUE(log.owner.empty());
    EXPECT_EQ(core.GetColor(), RGB(255, 0, 0));
}

TEST(ColorSelectorCore, EnableWithTheSameStateDoesNothing) {
    PartsLog log;
    CColorSelectorCore core(0, 1);
    core.SetParts(&log, true);
    // After SetParts(&log, true) the core counts as enabled, so this call finds nothing to change.
    EXPECT_FALSE(core.Enable(true));
    EXPECT_TRUE(log.enables.empty());
    EXPECT_TRUE(core.Enable(false));
    EXPECT_FALSE(core.Enable(false));
    EXPECT_TRUE(core.Enable(true));
    // The parts hear of the two real changes only, not of the two repeated calls.
    EXPECT_EQ(log.enables, (std::vector<bool>{false, true}));
}

TEST(ColorPaletteLayout, PlacesButtonsAndCells) {
    // The origin (-1, -1) stands for none given, so the buttons take their usual places above the
    // cells.
    const CColorPaletteLayout plain = LayoutColorPalette(CSize(227, 252), CPoint(-1, -1), 0);
    EXPECT_EQ(plain.cell, 23);
    EXPECT_RECT(plain.CellRect(0), 3, 36, 26, 59);
    // Cells are 23 wide with 4 between them, eight to a row. Cell 9 is the second in the second
    // row: 3 + 27 = 30 and 36 + 27 = 63.
    EXPECT_RECT(plain.CellRect(9), 30, 63, 53, 86);
    // Both pages use one grid, so button 64 + 9 lies exactly where button 9 does.
    EXPECT_RECT(plain.CellRect(64 + 9), 30, 63, 53, 86);
    EXPECT_RECT(plain.add, 126, 9, 198, 29);
    EXPECT_TRUE(plain.extra.IsRectEmpty());
    const CColorPaletteLayout origin = LayoutColorPalette(CSize(227, 252), CPoint(4, 180), 1);
    EXPECT_RECT(origin.add, 4, 201, 78, 223);
    EXPECT_RECT(origin.extra, 4, 224, 144, 246);
    const CColorPaletteLayout two = LayoutColorPalette(CSize(227, 252), CPoint(-1, -1), 2);
    EXPECT_RECT(two.add, 126, 1, 198, 21);
    // Mode 2 stacks extra directly under add, rows 1 to 21 and 21 to 41. Add moves up from row 9
    // for this, and the grid starts below both.
    EXPECT_RECT(two.extra, 126, 21, 198, 41);
    EXPECT_EQ(two.gridTop.y, 46);
    // An origin with a zero coordinate is not given.
    EXPECT_RECT(LayoutColorPalette(CSize(227, 252), CPoint(0, 180), 0).add, 126, 9, 198, 29);
}

// Controls as large as GTK draws them: nothing overlaps, everything stays in the palette, the cells start below.
TEST(ColorPaletteLayout, MeasuredControlsFitAndClearTheCells) {
    // The first size is the least that the standard radio must get, as the checks on its height
    // and width show.
    const CColorPaletteSizes gtk{CSize(147, 20), CSize(96, 20), CSize(80, 19), CSize(150, 19)};
    struct Case {
        CSize size;
        CPoint origin;
        int extraMode;
        // Whether add stands to the right of the standard radio. A radio of 147 leaves 94 columns
        // of 241, but only 54 of 201, less than any of the measured widths, so there add has to go
        // elsewhere. In the case with an origin it is not beside the radio either, although the
        // width is 241.
        bool addBeside;
    };
    const Case cases[] = {
        {CSize(241, 220), CPoint(-1, -1), 0, true},  {CSize(241, 220), CPoint(4, 180), 1, false},
        {CSize(201, 200), CPoint(-1, -1), 1, false}, {CSize(320, 252), CPoint(-1, -1), 2, true},
        {CSize(160, 260), CPoint(-1, -1), 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.cx << "x" << c.size.cy << " mode " << c.extraMode);
        const CColorPaletteLayout l = LayoutColorPalette(c.size, c.origin, c.extraMode, gtk);
        std::vector<CRect> controls{l.standardRadio, l.ownRadio, l.add};
        if (c.extraMode != 0)
            controls.push_back(l.extra);
        EXPECT_GE(l.standardRadio.Height(), 20);
        EXPECT_GE(l.standardRadio.Width(), 147);
        EXPECT_EQ(l.add.left > l.standardRadio.right, c.addBeside);
        const CRect area(0, 0, c.size.cx, c.size.cy);
        for (size_t i = 0; i < controls.size(); ++i) {
            CRect inside;
            inside.IntersectRect(area, controls[i]);
            // The part inside the area equals the control only when nothing of it sticks out.
            EXPECT_EQ(inside, controls[i]) << "control " << i;
            EXPECT_LT(controls[i].bottom, l.gridTop.y) << "control " << i;
            for (size_t j = i + 1; j < controls.size(); ++j) {
                CRect both;
                // IntersectRect gives false when nothing is shared. Right and bottom edges lie
                // outside a rectangle, so two controls may touch.
                EXPECT_FALSE(both.IntersectRect(controls[i], controls[j])) << i << " and " << j;
            }
        }
        EXPECT_GT(l.cell, 8);
        // Cell 63 is the last of a page, at the bottom right, so when it fits the whole grid fits.
        EXPECT_LE(l.CellRect(63).bottom, c.size.cy);
        EXPECT_LE(l.CellRect(63).right, c.size.cx);
    }
}

TEST_F(WithStore, FirstStartShowsSortedStandardColoursWithGreysLast) {
    // With no record stored the constructor supplies the defaults: 60 colours, four greys from
    // white down to black, then 64 empty slots for the user's own.
    CSerializeColor store;
    EXPECT_EQ(store.m_page, 0);
    ASSERT_EQ(store.m_colors.size(), 128u);
    EXPECT_EQ(store.m_colors[60], 0xFFFFFFu);
    EXPECT_EQ(store.m_colors[61], 0xAAAAAAu);
    EXPECT_EQ(store.m_colors[62], 0x555555u);
    EXPECT_EQ(store.m_colors[63], 0x000000u);
    for (int i = 64; i < 128; ++i)
        EXPECT_EQ(store.m_colors[static_cast<size_t>(i)], kEmptyColorSlot) << i;
    // Hue descends.
    for (int i = 1; i < 60; ++i) {
        CHslColor a(store.m_colors[static_cast<size_t>(i - 1)]);
        CHslColor b(store.m_colors[static_cast<size_t>(i)]);
        // Neighbours may share a hue; only a rise is an error.
        EXPECT_GE(a.GetHue(), b.GetHue()) << i;
    }
}

TEST_F(WithStore, RecordRoundTripsIn584Bytes) {
    {
        // The record is written when the object is destroyed at the end of this block; no call
        // here saves it.
        CSerializeColor store;
        store.m_page = 1;
        store.m_colors[64] = RGB(1, 2, 3);
    }
    const std::vector<BYTE> bytes = StoredBytes();
    // 8 bytes for page and count, 128 colours of 4 bytes and 64 zero bytes: 8 + 512 + 64 = 584.
    ASSERT_EQ(bytes.size(), 584u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[4], 128);
    // Slot 64 begins at byte 8 + 4 x 64 = 264, with the red byte first because the low byte of a
    // COLORREF is stored first.
    EXPECT_EQ(bytes[8 + 4 * 64], 1);
    EXPECT_EQ(bytes[8 + 4 * 64 + 1], 2);
    for (size_t i = 520; i < 584; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    CSerializeColor again;
    EXPECT_EQ(again.m_page, 1);
    EXPECT_EQ(again.m_colors[64], RGB(1, 2, 3));
}

// Two palettes open at once, as on the pages of one sheet: the one that goes last writes only its own changes over
// the record the other left, so neither loses what the user added in the other.
TEST_F(WithStore, TwoPalettesOpenAtOnceKeepEachOthersChanges) {
    {
        // Pointers let the test choose the order of destruction. All three objects read the
        // settings before any of them has written.
        auto background = std::make_unique<CSerializeColor>();
        auto contour = std::make_unique<CSerializeColor>();
        auto third = std::make_unique<CSerializeColor>();
        background->m_colors[64] = RGB(1, 2, 3);
        background->m_page = 1;
        third->m_colors[70] = RGB(7, 7, 7);
        background.reset();
        // This one was built before the other saved, so its own slot 64 is still empty. Writing
        // its whole record would wipe out RGB(1, 2, 3).
        third.reset();
        contour.reset(); // built first, unchanged, destroyed last
    }
    CSerializeColor stored;
    EXPECT_EQ(stored.m_colors[64], RGB(1, 2, 3));
    EXPECT_EQ(stored.m_colors[70], RGB(7, 7, 7));
    EXPECT_EQ(stored.m_page, 1);
    // A slot changed in both goes the way of the palette that went last.
    {
        // Locals are destroyed in reverse order: second writes 5, 5, 5 and then first, going last,
        // writes 4, 4, 4.
        CSerializeColor first, second;
        first.m_colors[64] = RGB(4, 4, 4);
        second.m_colors[64] = RGB(5, 5, 5);
    }
    CSerializeColor again;
    EXPECT_EQ(again.m_colors[64], RGB(4, 4, 4));
    EXPECT_EQ(again.m_colors[70], RGB(7, 7, 7));
}

TEST_F(WithStore, OtherCountsAndShortRecordsGiveTheDefaults) {
    {
        CSerializeColor model; // saved as it goes
        model.m_page = 1;
        model.m_colors[0] = RGB(9, 9, 9);
    }
    std::vector<BYTE> good = StoredBytes();
    ASSERT_EQ(good.size(), 584u);
    std::vector<BYTE> count127 = good;
    count127[4] = 127;
    // One colour of 4 bytes goes too, so the length of 580 agrees with 127 colours and the record
    // must be refused for its count.
    count127.resize(good.size() - 4);
    // 300 bytes end among the colours: (300 - 8) / 4 = 73 of the 128 are there.
    std::vector<BYTE> shortRecord(good.begin(), good.begin() + 300);
    // All colours are present and only the last of the 64 closing zero bytes is missing, yet the
    // record must not be used.
    std::vector<BYTE> noReserve(good.begin(), good.end() - 1);
    for (const auto* bytes : {&count127, &shortRecord, &noReserve}) {
        // Each bad record still says page 1 and has RGB(9, 9, 9) in slot 0, so the checks below
        // would notice one that was used even in part.
        StoreBytes(*bytes);
        CSerializeColor store;
        EXPECT_EQ(store.m_page, 0);
        EXPECT_EQ(store.m_colors[63], 0u);
        EXPECT_NE(store.m_colors[0], RGB(9, 9, 9));
    }
}

TEST_F(WithStore, AddFillsTheFirstOwnSlotAndOverwritesIt) {
    CSerializeColor store;
    CColorPaletteModel palette(store);
    // The answer is an optional: false on page 0, true on page 1, and empty for a page number that
    // is neither.
    EXPECT_EQ(palette.AddEnabledAfterShow(), std::optional<bool>(false));
    EXPECT_TRUE(palette.IsButtonShown(0));
    EXPECT_FALSE(palette.IsButtonShown(64));
    EXPECT_TRUE(palette.SelectPage(1));
    EXPECT_EQ(palette.AddEnabledAfterShow(), std::optional<bool>(true));
    // Choosing the page already shown reports no change.
    EXPECT_FALSE(palette.SelectPage(1));
    palette.OnAdd(RGB(10, 20, 30));
    EXPECT_EQ(palette.GetSelection(), 64);
    EXPECT_EQ(palette.GetButtonColor(64), RGB(10, 20, 30));
    // The second colour goes into slot 64 again and not into the next one, so 65 stays empty.
    palette.OnAdd(RGB(40, 50, 60));
    EXPECT_EQ(palette.GetSelection(), 64);
    EXPECT_EQ(palette.GetButtonColor(64), RGB(40, 50, 60));
    EXPECT_EQ(palette.GetButtonColor(65), kEmptyColorSlot);
    // An empty slot only selects; a filled one gives its colour.
    EXPECT_FALSE(palette.OnButtonClicked(70).has_value());
    EXPECT_EQ(palette.GetSelection(), 70);
    EXPECT_EQ(palette.OnButtonClicked(64), std::optional<COLORREF>(RGB(40, 50, 60)));
    // A page change clears the selection.
    EXPECT_TRUE(palette.SelectPage(0));
    EXPECT_EQ(palette.GetSelection(), -1);
    // Disabled: clicks are ignored.
    palette.SetEnabled(false);
    EXPECT_FALSE(palette.OnButtonClicked(3).has_value());
    EXPECT_EQ(palette.GetSelection(), -1);
    // CopyBack hands the palette's colours to the store, and a disabled palette still does so.
    palette.CopyBack();
    EXPECT_EQ(store.m_colors[64], RGB(40, 50, 60));
}

TEST_F(WithStore, AnUnknownStoredPageShowsEveryButton) {
    CSerializeColor store;
    // 7 is neither of the two pages, so the buttons of both halves count as shown and there is no
    // answer for the add button.
    store.m_page = 7;
    CColorPaletteModel palette(store);
    EXPECT_TRUE(palette.IsButtonShown(0));
    EXPECT_TRUE(palette.IsButtonShown(127));
    EXPECT_FALSE(palette.AddEnabledAfterShow().has_value());
}

TEST(ColorButtonLook, FillsWithColourWhiteOrFace) {
    // Disabling wins over the colour, and an empty slot is drawn white instead of with the value
    // that marks it empty.
    struct Case {
        COLORREF color;
        bool enabled;
        COLORREF fill;
    } cases[] = {{RGB(1, 2, 3), true, RGB(1, 2, 3)},
                 {kEmptyColorSlot, true, 0xFFFFFF},
                 {RGB(1, 2, 3), false, GetSysColor(COLOR_BTNFACE)}};
    for (const Case& c : cases) {
        TestCanvas canvas(20, 20, kRed);
        PaintColorButton(&canvas.dc, CRect(0, 0, 20, 20), c.color, c.enabled);
        EXPECT_EQ(canvas.At(10, 10), c.fill);
        // Light on the left and dark on the right, so the button looks raised, while the field's
        // dark top left corner makes it look sunken.
        EXPECT_EQ(canvas.At(0, 5), 0xFFFFFFu);
        EXPECT_EQ(canvas.At(19, 5), 0x303030u);
    }
}
