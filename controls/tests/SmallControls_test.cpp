// The small owner-drawn buttons by pixels, the numeric edits' rules and the link rules.

#include "controls/ColorStaticRules.h"
#include "controls/NumEditRules.h"
#include "controls/StyleButtons.h"
#include "platform/dc/Icon.h"
#include "platform/dc/System.h"
#include "platform/tests/DcTestUtil.h"

#include <cstring>
#include <vector>

namespace {

constexpr COLORREF kLight = CStyleButtonFace::kLight;
constexpr COLORREF kDark = CStyleButtonFace::kDark;
using Painted = std::unique_ptr<TestCanvas>;

// Draws one face on a red canvas of its own and hands the canvas to the caller, so several states
// of the same face can be compared side by side.
Painted PaintFace(CButtonFaceBase& face, int w, int h, UINT state, const CString& text = "") {
    auto p = std::make_unique<TestCanvas>(w, h, kRed);
    face.DrawItem(&p->dc, CRect(0, 0, w, h), state, text, false);
    return p;
}

// The pixels are ARGB with alpha on top, while the canvas is read as COLORREF with red in the low
// byte: 0xFF0000FF here comes back as RGB(0, 0, 255). The returned handle has to be destroyed or
// handed on by the caller.
HICON SolidIcon(int w, int h, uint32_t argb) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h), argb);
    return CreateIconFromArgb(w, h, pixels.data());
}

} // namespace

TEST(StyleButtonFace, DrawsTheThreePictograms) {
    CStyleButtonFace face;
    // Inner rectangle (1, 1, 14, 14) of a 16 x 16 button.
    face.m_style = 0;
    Painted columns = PaintFace(face, 16, 16, 0);
    for (const int x : {2, 6, 10}) {
        EXPECT_EQ(columns->At(x, 2), kLight) << x;
        EXPECT_EQ(columns->At(x + 1, 12), kDark) << x;
        EXPECT_NE(columns->At(x, 13), kLight) << x;
    }
    // Three light columns, one pixel wide, over rows 2 to 12 make 33 pixels; each has its dark
    // column directly to the right.
    EXPECT_EQ(columns->Count(kLight), 3 * 11);
    face.m_style = 1;
    Painted dots = PaintFace(face, 16, 16, 0);
    // 18 light and 18 dark pixels fit nine dots of 2 x 2, each light on one diagonal and dark on
    // the other, as the first dot at (3, 2) shows.
    EXPECT_EQ(dots->Count(kLight), 18);
    EXPECT_EQ(dots->Count(kDark), 18);
    EXPECT_EQ(dots->At(3, 2), kLight);
    EXPECT_EQ(dots->At(4, 3), kLight);
    EXPECT_EQ(dots->At(4, 2), kDark);
    EXPECT_EQ(dots->At(11, 11), kDark);
    face.m_style = 2;
    Painted tiles = PaintFace(face, 16, 16, 0);
    EXPECT_EQ(tiles->Count(kDark), 4 * 15);
    // Right and bottom are exclusive, so the last dark column is 12 and the last dark row is 11.
    EXPECT_EQ(tiles->Box(kDark), CRect(2, 3, 13, 12));
    // An unknown style shows only its frame.
    face.m_style = 5;
    Painted none = PaintFace(face, 16, 16, 0);
    EXPECT_EQ(none->Count(kLight) + none->Count(kDark), 0);
    // Light on the left and dark on the right makes the frame look raised; the pressed state turns
    // the left edge dark.
    EXPECT_EQ(none->At(0, 5), 0xF8F8F8u);
    EXPECT_EQ(none->At(15, 5), 0x404040u);
}

TEST(StyleButtonFace, PressedMovesThePictogramAndDisabledGreysOnlyTheFrame) {
    CStyleButtonFace face;
    face.m_style = 2;
    Painted up = PaintFace(face, 16, 16, 0);
    Painted pressed = PaintFace(face, 16, 16, ODS_SELECTED);
    // The expected box is derived from the unpressed painting, so the check is about the one-pixel
    // shift and not about absolute coordinates.
    CRect moved = up->Box(kDark);
    moved.OffsetRect(1, 1);
    EXPECT_EQ(pressed->Box(kDark), moved);
    EXPECT_EQ(pressed->At(0, 5), 0x404040u);
    // Disabled gives both edges the same grey, while the pictogram keeps its full 4 * 15 dark
    // pixels.
    Painted disabled = PaintFace(face, 16, 16, ODS_DISABLED);
    EXPECT_EQ(disabled->At(0, 5), 0x808080u);
    EXPECT_EQ(disabled->At(15, 5), 0x808080u);
    EXPECT_EQ(disabled->Count(kDark), 4 * 15);
    CAsStyleButtonFace as;
    // The styles are numbered differently in this face: 2 gives the picture that CStyleButtonFace
    // draws for style 1.
    as.m_style = 2;
    EXPECT_EQ(PaintFace(as, 16, 16, 0)->Count(kLight), 18); // the dot grid
}

// The fill depends on the kind, and the frame edge on the item state. In the pressed case the fill
// turns white and the sampled point moves with the symbol from (7, 7) to (8, 8); disabled changes
// the edge but not the fill. The colours are COLORREF values, so the low byte is red.
TEST(ExpandButtonFace, SymbolsByKindAndState) {
    // Inner rectangle (2, 2, 13, 13) of a 16 x 16 button.
    struct Case {
        int kind, state;
        UINT itemState;
        COLORREF fill;
        CPoint inside;
        COLORREF edge;
    } cases[] = {
        {0, 0, 0, 0x608080, {7, 7}, 0xF8F8F8},
        {0, 0, ODS_SELECTED, 0xFFFFFF, {8, 8}, 0x404040},
        {0, 0, ODS_DISABLED, 0x608080, {7, 7}, 0x808080},
        {0, 1, 0, 0x608080, {6, 8}, 0xF8F8F8},
        {1, 0, 0, 0xFFFF80, {7, 7}, 0xF8F8F8},
        {1, 1, ODS_DISABLED, 0xFFFF80, {8, 8}, 0x808080},
    };
    for (const Case& c : cases) {
        CExpandButtonFace face(c.kind);
        face.m_state = c.state;
        Painted p = PaintFace(face, 16, 16, c.itemState);
        EXPECT_EQ(p->At(c.inside.x, c.inside.y), c.fill) << c.kind << c.state;
        EXPECT_EQ(p->At(0, 5), c.edge) << c.kind << c.state;
        EXPECT_GT(p->Count(0x000000), 0);
    }
    // Folded rectangle: outline along the inner rectangle.
    CExpandButtonFace folded(0);
    Painted f = PaintFace(folded, 16, 16, 0);
    EXPECT_EQ(f->At(2, 2), 0x000000u);
    // The inner rectangle ends before 13, so (12, 12) is its last pixel.
    EXPECT_EQ(f->At(12, 12), 0x000000u);
    // Unfolded: two offset rectangles, the corner (2, 2) left out.
    folded.m_state = 1;
    Painted u = PaintFace(folded, 16, 16, 0);
    EXPECT_NE(u->At(2, 2), 0x000000u);
    // One rectangle reaches the top row only further right and the other reaches the left column
    // only further down, so each of these two pixels belongs to a different outline.
    EXPECT_EQ(u->At(4, 2), 0x000000u);
    EXPECT_EQ(u->At(2, 5), 0x000000u);
}

TEST(CloseButtonFace, CrossOf34PixelsMovingWhenPressed) {
    CCloseButtonFace face;
    Painted up = PaintFace(face, 16, 16, 0);
    // The count fits two strokes, two pixels wide over nine rows: 9 * 4 is 36, less the two pixels
    // they share where they cross in row 7.
    EXPECT_EQ(up->Count(CCloseButtonFace::kCross), 34);
    // Inner rectangle (2, 2, ...): the cross starts at (4 - 1, 4 - 1).
    EXPECT_EQ(up->Box(CCloseButtonFace::kCross), CRect(3, 3, 13, 12));
    EXPECT_EQ(up->At(7, 7), CCloseButtonFace::kCross);
    Painted pressed = PaintFace(face, 16, 16, ODS_SELECTED);
    EXPECT_EQ(pressed->Box(CCloseButtonFace::kCross), CRect(4, 4, 14, 13));
    Painted disabled = PaintFace(face, 16, 16, ODS_DISABLED);
    // The disabled cross changes colour instead of disappearing: (7, 7), inside the crossing, is
    // grey.
    EXPECT_EQ(disabled->Count(CCloseButtonFace::kCross), 0);
    EXPECT_EQ(disabled->At(7, 7), 0x808080u);
}

TEST(IButtonFace, IconAloneIsCentredAndMovesWhenPressed) {
    CIButtonFace face;
    face.TakeIcon(SolidIcon(16, 16, 0xFF00FF00), 16, 16);
    Painted p = PaintFace(face, 40, 30, 0);
    // Centred means (40 - 16) / 2 = 12 across and (30 - 16) / 2 = 7 down; pressing adds one to
    // both.
    EXPECT_EQ(p->Box(RGB(0, 255, 0)), CRect(12, 7, 28, 23));
    Painted pressed = PaintFace(face, 40, 30, ODS_SELECTED);
    EXPECT_EQ(pressed->Box(RGB(0, 255, 0)), CRect(13, 8, 29, 24));
}

// Each case is painted by the face and again by hand, and the two canvases must match pixel for
// pixel. Measuring the caption on the hand-drawn canvas keeps the expected point independent of
// the installed font's widths.
TEST(IButtonFace, CaptionPlacement) {
    const CString caption = "Apply";
    struct Case {
        const char* what;
        bool icon;
        int width;
    } cases[] = {{"caption alone", false, 80}, {"beside the image", true, 120}, {"wider than the room", true, 40}};
    for (const Case& c : cases) {
        CIButtonFace face;
        if (c.icon)
            face.TakeIcon(SolidIcon(16, 16, 0xFF00FF00), 16, 16);
        Painted p = PaintFace(face, c.width, 30, 0, caption);
        // The same face drawn by hand at the expected point.
        TestCanvas expected(c.width, 30, kRed);
        CRect r(0, 0, c.width, 30);
        expected.dc.DrawFrameControl(&r, DFC_BUTTON, DFCS_BUTTONPUSH);
        const CSize extent = expected.dc.GetTextExtent(caption);
        int x = (c.width - extent.cx) / 2;
        if (c.icon) {
            const int used = 16 + 8 + 4;
            // The icon takes a margin of 4, its own 16 and a gap of 8, 28 in all, and the caption
            // is centred in what remains. At width 40 only 12 pixels remain, so the max holds a
            // wider caption at x = 28 instead of letting it slide back over the icon.
            x = used + std::max(0, c.width - used - extent.cx) / 2;
            HICON icon = SolidIcon(16, 16, 0xFF00FF00);
            expected.dc.DrawState(CPoint(4, 7), CSize(16, 16), icon, DST_ICON);
            // DrawState does not take over the icon, so the handle made for this drawing is
            // released here.
            DestroyIcon(icon);
        }
        const int y = (30 - extent.cy) / 2 - 1;
        // The caption's room is the face inside its frame.
        expected.dc.DrawState(CPoint(x, y), CSize(c.width - 2 - x, 30 - 2 - y), caption.c_str(), DST_PREFIXTEXT,
                              TRUE, static_cast<int>(caption.size()));
        EXPECT_TRUE(p->SameAs(expected)) << c.what;
    }
}

// The focus frame is toggled over the existing picture, so painting it a second time restores the
// old pixels. The face therefore has to remember whether the frame is on: a repeated paint without
// focus must not toggle it again.
TEST(IButtonFace, FocusOnlyPaintTogglesTheFrame) {
    CIButtonFace face;
    TestCanvas canvas(40, 30, kRed);
    const CRect r(0, 0, 40, 30);
    face.DrawItemAction(&canvas.dc, r, 0, ODA_DRAWENTIRE, "OK");
    TestCanvas plain(40, 30, kRed);
    face.DrawItemAction(&plain.dc, r, 0, ODA_DRAWENTIRE, "OK");
    const uint64_t before = canvas.Checksum();
    face.DrawItemAction(&canvas.dc, r, ODS_FOCUS, ODA_FOCUS, "OK");
    EXPECT_NE(canvas.Checksum(), before);
    face.DrawItemAction(&canvas.dc, r, 0, ODA_FOCUS, "OK");
    EXPECT_EQ(canvas.Checksum(), before);
    // A focus-only paint with no change draws nothing.
    face.DrawItemAction(&canvas.dc, r, 0, ODA_FOCUS, "OK");
    EXPECT_EQ(canvas.Checksum(), before);
}

TEST(IButtonFace, BitmapMapsItsTransparentColourAndHasADisabledLook) {
    CIButtonFace face;
    constexpr uint32_t kMagenta = 0x00FF00FF;
    constexpr uint32_t kBlueRow = 0x000000FF;
    // All 64 pixels start blue, then the first 8, the top row, become the transparent colour. In
    // these 0x00RRGGBB values blue is the low byte, unlike in COLORREF.
    std::vector<uint32_t> rows(8 * 8, kBlueRow);
    for (int x = 0; x < 8; ++x)
        rows[static_cast<size_t>(x)] = kMagenta; // the top row is transparent
    // The 8 x 8 source is stretched to 16 x 16, so its one transparent row covers two rows on the
    // button, 7 and 8.
    ASSERT_TRUE(face.SetBitmapPixels(rows.data(), 8, 8, 16, 16, RGB(255, 0, 255)));
    Painted on = PaintFace(face, 40, 30, 0);
    // Centred at (12, 7): the top rows show the button face, the rest blue.
    EXPECT_EQ(on->At(14, 7), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(on->At(14, 12), RGB(0, 0, 255));
    // No magenta may be left, neither in the transparent rows nor as a blended edge of exactly
    // that colour.
    EXPECT_EQ(on->Count(RGB(255, 0, 255)), 0);
    Painted off = PaintFace(face, 40, 30, ODS_DISABLED);
    EXPECT_NE(off->At(14, 12), RGB(0, 0, 255));
    EXPECT_FALSE(off->SameAs(*on));
    // An icon replaces the bitmaps.
    face.TakeIcon(SolidIcon(16, 16, 0xFF00FF00), 16, 16);
    Painted icon = PaintFace(face, 40, 30, 0);
    int blue = 0, green = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            blue += icon->At(x, y) == RGB(0, 0, 255) ? 1 : 0;
            green += icon->At(x, y) == RGB(0, 255, 0) ? 1 : 0;
        }
    EXPECT_EQ(blue, 0) << "the bitmap is not drawn";
    EXPECT_GT(green, 100) << "the icon is";
}

TEST(AdjustButtonFace, IconMovesWhenPressedAndRisesWhenDisabled) {
    CAdjustButtonFace face(SolidIcon(8, 13, 0xFF0000FF), 8, 13);
    Painted up = PaintFace(face, 12, 17, 0);
    EXPECT_EQ(up->At(11, 16), 0xC0C0C0u);
    // The picture sits at the top left corner of the face and is not centred, unlike the icon of
    // CIButtonFace.
    EXPECT_EQ(up->Box(RGB(0, 0, 255)), CRect(0, 0, 8, 13));
    Painted pressed = PaintFace(face, 12, 17, ODS_SELECTED);
    EXPECT_EQ(pressed->Box(RGB(0, 0, 255)), CRect(1, 1, 9, 14));
    // Greyed, two pixels higher: row 12, the icon's last when enabled, stays the face (the embossed
    // highlight lies one pixel below the greyed picture).
    Painted disabled = PaintFace(face, 12, 17, ODS_DISABLED);
    // Raised by two, the 13 rows end at row 10 and the highlight at row 11, so row 12 is the first
    // to be free.
    EXPECT_EQ(disabled->Count(RGB(0, 0, 255)), 0);
    bool anyIconRow = false;
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(disabled->At(x, 12), 0xC0C0C0u) << x;
        EXPECT_EQ(up->At(x, 12), RGB(0, 0, 255)) << x;
        anyIconRow = anyIconRow || disabled->At(x, 5) != 0xC0C0C0u;
    }
    // Without this check a disabled face that drew no picture at all would also pass the test of
    // row 12.
    EXPECT_TRUE(anyIconRow);
}

// The filter judges one character against the text already in the box. A decimal point needs
// decimals switched on and no earlier point, a minus is refused even at the start, and backspace
// has to pass or the box could not be corrected.
TEST(NumEditRules, CharacterFilter) {
    struct Case {
        const char* text;
        int ch;
        bool decimals;
        bool accepted;
    } cases[] = {{"", '5', false, true},    {"1", kBackspaceChar, false, true},
                 {"", 'a', true, false},    {"", '-', true, false},
                 {"1", '.', false, false},  {"1", '.', true, true},
                 {"1.5", '.', true, false}, {"", ' ', true, false}};
    for (const Case& c : cases)
        EXPECT_EQ(NumEditAcceptsChar(c.text, c.ch, c.decimals), c.accepted) << c.text << " " << char(c.ch);
    // A paste passes as the boxes judge it: each character typed in turn.
    const auto paste = [](const CString& text, const CString& pasted, bool decimals) {
        // The callback receives the text as it has grown so far, so one refused character refuses
        // the whole paste. For "1." and "2.5" the 2 passes, then the point meets the one already
        // there.
        return EditAcceptsPaste(
            text, pasted, [decimals](const CString& sofar, int ch) { return NumEditAcceptsChar(sofar, ch, decimals); });
    };
    EXPECT_TRUE(paste("1", "23.5", true));
    EXPECT_FALSE(paste("", "12a", true));
    EXPECT_FALSE(paste("1.", "2.5", true));
    EXPECT_FALSE(paste("", "1.5", false));
}

// No value means the text may stay; otherwise the result is the text to show instead. An empty box
// is left alone, and a number too long for an integer is held at the upper limit rather than
// wrapping round.
TEST(NumEditRules, RangeCheck) {
    struct Case {
        const char* text;
        std::optional<CString> shown;
    } cases[] = {{"253", std::nullopt}, {"259", "255"},     {"", std::nullopt}, {"999999999999999999999", "255"},
                 {"5", std::nullopt},   {"0", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(CheckNumRange(c.text, 0, 255), c.shown) << c.text;
    EXPECT_EQ(CheckNumRange("3", 10, 20), std::optional<CString>("10"));
    EXPECT_EQ(ReadLeadingNumber("12ab"), 12);
    // Reading stops at the first character that is not a digit, so text without a leading digit
    // counts as 0.
    EXPECT_EQ(ReadLeadingNumber("ab"), 0);
}

// Refused text is replaced by the second argument, not by the nearest limit: 101 gives "1.25", not
// "100". Three decimals are one too many for the limit of 2, and 100.5 passes because a fraction
// above the whole number 100 is still accepted.
TEST(NumEditRules, DecimalCheck) {
    struct Case {
        const char* text;
        std::optional<CString> shown;
    } cases[] = {{"1.25", std::nullopt}, {"1.253", "1.25"},  {"100.5", std::nullopt},
                 {"101", "1.25"},        {"", std::nullopt}, {"99999999999999999", "1.25"}};
    for (const Case& c : cases)
        EXPECT_EQ(CheckFloatText(c.text, "1.25", 2, 100), c.shown) << c.text;
}

// Links are judged by their scheme, without regard to case, and a scheme with nothing after it is
// refused. Local paths, file links and script links must stay refused, because an accepted link
// counts as openable.
TEST(ColorStaticRules, FontAndOpenableLinks) {
    const LOGFONT lf = MakeColorStaticFont("Arial", 16, true, true);
    EXPECT_EQ(lf.lfCharSet, 204);
    EXPECT_EQ(lf.lfHeight, 16);
    EXPECT_EQ(lf.lfWeight, 900);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(MakeColorStaticFont("Arial", 16, false, false).lfWeight, 0);
    struct Case {
        const char* link;
        bool openable;
    } cases[] = {{"http://example.org", true},
                 {"HTTPS://example.org/x", true},
                 {"mailto:a@b.c", true},
                 {"mailto::a@b.c", true},
                 {"file:///etc/passwd", false},
                 {"/usr/bin/xterm", false},
                 {"javascript:alert(1)", false},
                 {"http://", false},
                 {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsOpenableLink(c.link), c.openable) << c.link;
}
