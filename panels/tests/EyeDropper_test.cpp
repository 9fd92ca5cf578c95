// The eyedropper's rules: key names, value texts, stored records, the status line and the sampling ticks.

#include "panels/EyeDropperRules.h"
#include "panels/tests/PanelsTestSupport.h"

#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "palette/ColorSet.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Surface.h"

#include <gtest/gtest.h>

namespace {

using namespace panels_test;

// The modifiers are bit flags: 1 Shift, 2 Ctrl, 4 Alt and 8 Win. The names come in the order
// Shift, Alt, Ctrl, Win, which isn't the order of the bits: 6 is 2 + 4 and reads Alt+Ctrl. Without
// modifiers there is no leading plus sign.
TEST(EyeDropperNames, HotKeyNames) {
    struct Case {
        int modifiers, key;
        const char* name;
    } cases[] = {
        {0, 0x41, "A"},        {0, 0x7B, "F12"},    {0, 0x21, "Page Up"},        {0, 0x70, "F1"},
        {0, 0x87, "F24"},      {0, 8, "Back"},      {0, 111, "Divide"},          {0, 0x22, "Page Down"},
        {1, 0x74, "Shift+F5"}, {2, 0x41, "Ctrl+A"}, {6, 0x20, "Alt+Ctrl+Space"}, {15, 0x70, "Shift+Alt+Ctrl+Win+F1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetHotKeyName(c.modifiers, c.key), c.name) << c.modifiers << " " << c.key;
}

// Black and the greys are the edge cases. Black has K = 100, where the usual CMY formula would
// divide by zero, and a colour with equal channels has no hue, so H and S are expected as 0. For
// RGB(0, 128, 255) the hue is 60 * (4 - 128 / 255), about 209.9, expected as 210. For grey 128, K
// is 49.8 and expected as 50, but V is 50.2 and expected as 51, so V isn't rounded to the nearest
// number.
TEST(EyeDropperValues, CmykHsvAndTexts) {
    struct Case {
        COLORREF color;
        int c, m, y, k, h, s, v;
        const char* html;
    } cases[] = {
        {RGB(255, 0, 0), 0, 100, 100, 0, 0, 100, 100, "HTML  #FF0000"},
        {RGB(128, 128, 128), 0, 0, 0, 50, 0, 0, 51, "HTML  #808080"},
        {RGB(0, 0, 0), 0, 0, 0, 100, 0, 0, 0, "HTML  #000000"},
        {RGB(255, 255, 255), 0, 0, 0, 0, 0, 0, 100, "HTML  #FFFFFF"},
        {RGB(0, 128, 255), 100, 50, 0, 0, 210, 100, 100, "HTML  #0080FF"},
        {RGB(0, 255, 0), 100, 0, 100, 0, 120, 100, 100, "HTML  #00FF00"},
    };
    for (const Case& c : cases) {
        int cc, m, y, k, h, s, v;
        ComputeCmyk(c.color, cc, m, y, k);
        ComputeHsv(c.color, h, s, v);
        EXPECT_EQ((std::vector<int>{cc, m, y, k}), (std::vector<int>{c.c, c.m, c.y, c.k})) << c.html;
        EXPECT_EQ((std::vector<int>{h, s, v}), (std::vector<int>{c.h, c.s, c.v})) << c.html;
        const std::vector<CString> lines = FormatColorValues(c.color);
        // The count is fatal because the lines are read by index below.
        ASSERT_EQ(lines.size(), 4u);
        // A COLORREF keeps red in its lowest byte while HTML writes red first, so the bytes have
        // to be swapped. RGB(0, 128, 255) shows it: the text must be 0080FF, not FF8000.
        EXPECT_EQ(lines[1], c.html);
    }
    const std::vector<CString> red = FormatColorValues(RGB(255, 0, 0));
    // The texts are compared with their spaces, so the padding is part of the format.
    EXPECT_EQ(red[0], "RGB   255   0   0");
    EXPECT_EQ(red[2], "CYMK  0  100  100  0");
    EXPECT_EQ(red[3], "HSV     0  100  100");
}

// Store and Stored go round the settings classes and work on the raw registry values. That lets a
// test check the exact record size and plant records which Write would not produce. The value
// names must match the ones the classes use, or Read will simply find nothing.
class EyeDropperStore : public WithStoreAndBoxes {
protected:
    static void Store(const char* name, std::vector<BYTE> bytes) {
        CRegistryWriteKey key(ProgramKeyPath, HKEY_CURRENT_USER);
        // A failure here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(key.SetBinary(name, bytes.data(), static_cast<DWORD>(bytes.size())));
    }
    static std::vector<BYTE> Stored(const char* name) {
        CRegistryReadKey key(ProgramKeyPath, HKEY_CURRENT_USER);
        DWORD size = 0;
        // A value that doesn't exist gives an empty vector, so a wrong name shows up as size 0 in
        // the checks.
        if (!key.GetValueSize(name, size))
            return {};
        std::vector<BYTE> bytes(size);
        key.QueryValue(name, bytes.data(), size, &size);
        return bytes;
    }
};

// The first Read finds nothing stored and gives the defaults: zone 2, values shown, and F1 without
// modifiers. The test relies on the store being empty at its start.
TEST_F(EyeDropperStore, RecordsRoundTripAndShortOrOddOnesGiveDefaults) {
    CCaptureSettings capture;
    CHotKeyItem hotKey;
    capture.Read();
    hotKey.Read();
    EXPECT_EQ(capture.m_zone, 2);
    EXPECT_EQ(capture.m_showValues, 1);
    EXPECT_EQ(hotKey.m_modifiers, 0);
    EXPECT_EQ(hotKey.m_keyCode, 0x70);

    capture.m_zone = 9;
    capture.m_showValues = 0;
    capture.Write();
    hotKey.m_modifiers = 3;
    hotKey.m_keyCode = 0x41;
    hotKey.Write();
    // The sizes are part of the stored format, 89 bytes for the capture settings and 40 for the
    // hot key. Changing either would make Read treat records saved earlier as short ones.
    EXPECT_EQ(Stored("CaptureBetterColor_31_March_2025").size(), 89u);
    EXPECT_EQ(Stored("CEyeDropperAreaDlg::CHotKeyItem_31_March_2025").size(), 40u);
    CCaptureSettings capture2;
    CHotKeyItem hotKey2;
    capture2.Read();
    hotKey2.Read();
    EXPECT_EQ(capture2.m_zone, 9);
    EXPECT_EQ(capture2.m_showValues, 0);
    // Modifiers 3 are 1 + 2, Shift and Ctrl, and key 0x41 is A.
    EXPECT_EQ(hotKey2.GetName(), "Shift+Ctrl+A");

    // Short records leave the defaults.
    Store("CaptureBetterColor_31_March_2025", std::vector<BYTE>(88, 1));
    // Each record is one byte short and filled with ones. If Read took even the part that is
    // there, the zone and the key code would differ from 2 and 0x70.
    Store("CEyeDropperAreaDlg::CHotKeyItem_31_March_2025", std::vector<BYTE>(39, 1));
    CCaptureSettings shortCapture;
    CHotKeyItem shortHotKey;
    shortCapture.Read();
    shortHotKey.Read();
    EXPECT_EQ(shortCapture.m_zone, 2);
    EXPECT_EQ(shortHotKey.m_keyCode, 0x70);

    // Values outside their ranges: zone 2, key F1, the four modifier flags kept.
    std::vector<BYTE> zone(89, 0);
    // The zone starts at byte 0. The 9 written earlier came back unchanged, but 16 is out of range
    // and falls back to 2.
    zone[0] = 16;
    Store("CaptureBetterColor_31_March_2025", zone);
    std::vector<BYTE> key(40, 0);
    // The hot key's two numbers start at bytes 0 and 4, and both are set to 0xFF. They are
    // repaired differently: the modifiers are masked, 0xFF & 15 = 15, while the key code is
    // replaced by the default 0x70.
    key[0] = 0xFF;
    key[4] = 0xFF;
    Store("CEyeDropperAreaDlg::CHotKeyItem_31_March_2025", key);
    CCaptureSettings oddCapture;
    CHotKeyItem oddHotKey;
    oddCapture.Read();
    oddHotKey.Read();
    EXPECT_EQ(oddCapture.m_zone, 2);
    EXPECT_EQ(oddHotKey.m_keyCode, 0x70);
    EXPECT_EQ(oddHotKey.m_modifiers, 15);
}

TEST_F(EyeDropperStore, StatusTextsAndInstructions) {
    CString text;
    COLORREF color = 0;
    GetCaptureStatusText(CAPTURE_STATUS_CAN, "F1", text, color);
    EXPECT_EQ(text, Cp("Нажмите F1 для захвата цвета"));
    EXPECT_EQ(color, RGB(0, 96, 0));
    GetCaptureStatusText(CAPTURE_STATUS_THERE, "F1", text, color);
    EXPECT_EQ(text, Cp("Цвет уже есть"));
    EXPECT_EQ(color, RGB(192, 0, 0));
    GetCaptureStatusText(CAPTURE_STATUS_NONE, "F1", text, color);
    // The same string still holds the text of the call before, so this also shows that the
    // function clears it when there is no status.
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(color, RGB(202, 202, 202));
    EXPECT_NE(GetEyeDropperInstructions(false, "Shift+F5").find("Shift+F5"), CString::npos);
    EXPECT_NE(GetEyeDropperInstructions(true, "F2").find(Cp("F2 для добавления")), CString::npos);
}

// Stands in for the hand-pick dialog. It notes the code of each colour it is asked about and
// returns whatever the test has set, so the mapping of answers to statuses can be tried without a
// real list.
class FakeOwner : public IEyeDropperOwner {
public:
    int ClassifyColor(const CPaletteColor& color) override {
        classified.push_back(color.m_mfgCode);
        return answer;
    }
    int OnNeedCaptureColor() override { return captureAnswer; }
    int answer = 1;
    int captureAnswer = 7;
    std::vector<CString> classified;
};

class FakePane : public IEyeDropperPane {
public:
    bool SelectNearestColor(COLORREF color, CPaletteColor& nearest) override {
        asked.push_back(color);
        // On failure the output colour is left untouched, so the tracker has to go by the return
        // value.
        if (!has)
            return false;
        nearest = MakeColor(RGB(250, 0, 0), "RED");
        return true;
    }
    bool has = true;
    std::vector<COLORREF> asked;
};

// Tick returns true when it has taken a sample. The two flags after the point say whether the
// pointer is over the dialog or over its owner. Without an owner the nearest colour comes from the
// pane, and the hot key switches pausing on and off.
TEST(EyeDropperTracking, PaneModeSamplesOnlyMovesOutsideAndPausesOnTheHotKey) {
    CEyeDropperTracker tracker;
    FakePane pane;
    int reads = 0;
    const auto capture = [&](const CPoint&) {
        ++reads;
        return RGB(255, 0, 0);
    };
    EXPECT_TRUE(tracker.Tick(CPoint(10, 10), false, false, capture, &pane, nullptr));
    EXPECT_EQ(tracker.GetShown().m_captured, RGB(255, 0, 0));
    EXPECT_EQ(tracker.GetShown().m_nearestName, "RED");
    // A still pointer does no work.
    EXPECT_FALSE(tracker.Tick(CPoint(10, 10), false, false, capture, &pane, nullptr));
    // Inside the dialog nothing happens.
    EXPECT_FALSE(tracker.Tick(CPoint(20, 20), true, false, capture, &pane, nullptr));
    EXPECT_EQ(reads, 1);
    // Back to the same point after moving away samples again.
    EXPECT_TRUE(tracker.Tick(CPoint(11, 10), false, false, capture, &pane, nullptr));
    EXPECT_TRUE(tracker.Tick(CPoint(10, 10), false, false, capture, &pane, nullptr));
    // Only the last sampled point is remembered: (10, 10), (11, 10) and (10, 10) again make three
    // reads, while the still pointer and the move inside the dialog add none.
    EXPECT_EQ(reads, 3);
    // The hot key pauses and resumes.
    tracker.OnHotKey();
    EXPECT_TRUE(tracker.IsPaused());
    EXPECT_FALSE(tracker.Tick(CPoint(30, 30), false, false, capture, &pane, nullptr));
    tracker.OnHotKey();
    // The point is the one just refused during the pause and yet it is sampled now, so a paused
    // Tick must not remember where the pointer was.
    EXPECT_TRUE(tracker.Tick(CPoint(30, 30), false, false, capture, &pane, nullptr));
    // An empty pane list shows no nearest colour.
    pane.has = false;
    EXPECT_TRUE(tracker.Tick(CPoint(31, 30), false, false, capture, &pane, nullptr));
    // Tick is still true, because the captured colour is new even with no nearest one. The value
    // -1 marks "none"; it can't clash with a colour made by RGB, whose top byte is zero.
    EXPECT_EQ(tracker.GetShown().m_nearest, static_cast<COLORREF>(-1));
}

// With an owner set, the tracker looks up the nearest colour in the palette and hands that colour,
// not the sampled one, to the owner. The sample (240, 10, 10) lies closest to RED. The answers 1,
// 0 and 2 become the statuses CAN, THERE and NONE.
TEST(EyeDropperTracking, HandPickModeClassifiesAndCaptures) {
    CEyeDropperTracker tracker;
    FakeOwner owner;
    tracker.SetOwner(&owner);
    CColorSet palette;
    palette.AddColor(MakeColor(RGB(0, 0, 250), "BLUE"));
    palette.AddColor(MakeColor(RGB(250, 0, 0), "RED"));
    const auto capture = [](const CPoint&) { return RGB(240, 10, 10); };

    EXPECT_TRUE(tracker.Tick(CPoint(5, 5), false, false, capture, nullptr, &palette));
    EXPECT_EQ(owner.classified, (std::vector<CString>{"RED"}));
    EXPECT_EQ(tracker.GetStatus(), CAPTURE_STATUS_CAN);
    EXPECT_TRUE(tracker.TakeStatusChange());
    // Reading the change also resets it, so the caller repaints the status line once per change.
    EXPECT_FALSE(tracker.TakeStatusChange());
    EXPECT_EQ(tracker.GetShown().m_nearestName, "RED");

    // Inside the dialog or its owner only the status clears.
    EXPECT_FALSE(tracker.Tick(CPoint(6, 5), false, true, capture, nullptr, &palette));
    EXPECT_EQ(tracker.GetStatus(), CAPTURE_STATUS_NONE);
    // The owner wasn't asked again; the status is cleared without a sample.
    EXPECT_EQ(owner.classified.size(), 1u);

    owner.answer = 0;
    EXPECT_TRUE(tracker.Tick(CPoint(7, 5), false, false, capture, nullptr, &palette));
    EXPECT_EQ(tracker.GetStatus(), CAPTURE_STATUS_THERE);
    owner.answer = 2;
    EXPECT_TRUE(tracker.Tick(CPoint(8, 5), false, false, capture, nullptr, &palette));
    EXPECT_EQ(tracker.GetStatus(), CAPTURE_STATUS_NONE);
    // Answer 2 also drops the nearest colour, although the palette has one.
    EXPECT_EQ(tracker.GetShown().m_nearest, static_cast<COLORREF>(-1));

    // The hot key hands the capture to the owner; its answer 7 says the colour is there now.
    owner.answer = 1;
    // This Tick sets the status to CAN again, so that the THERE after the hot key can only come
    // from the owner's answer. In this mode the hot key doesn't pause.
    tracker.Tick(CPoint(9, 5), false, false, capture, nullptr, &palette);
    tracker.OnHotKey();
    EXPECT_EQ(tracker.GetStatus(), CAPTURE_STATUS_THERE);
    EXPECT_FALSE(tracker.IsPaused());

    // An empty palette: status 0.
    CColorSet empty;
    EXPECT_TRUE(tracker.Tick(CPoint(10, 5), false, false, capture, nullptr, &empty));
    EXPECT_EQ(tracker.GetStatus(), CAPTURE_STATUS_NONE);
}

TEST_F(EyeDropperStore, SwatchPairPaintsBothHalves) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 200, 80));
    dc.SelectObject(&bitmap);
    CCapturingColor shown;
    shown.m_captured = RGB(255, 0, 0);
    shown.m_nearest = RGB(0, 0, 255);
    shown.m_nearestName = "B1";
    shown.m_showValues = false;
    PaintCapturingColor(dc, CRect(0, 0, 200, 80), shown);
    // The colours are read straight from the bitmap's pixels, so the bitmap must be selected into
    // the DC before painting.
    const platform::Surface* s = bitmap.GetSurface();
    EXPECT_EQ(platform::ToColorRef(s->Row(40)[10]), RGB(255, 0, 0));
    EXPECT_EQ(platform::ToColorRef(s->Row(40)[190]), RGB(0, 0, 255));
    // Between the halves the face colour stays.
    EXPECT_NE(platform::ToColorRef(s->Row(40)[99]), RGB(255, 0, 0));
    // Columns 99 and 100 lie on either side of the middle of the 200-pixel width. Neither half may
    // reach its own side of that line, so a gap remains between the two.
    EXPECT_NE(platform::ToColorRef(s->Row(40)[100]), RGB(0, 0, 255));
}

} // namespace
