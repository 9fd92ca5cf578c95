// The faces of the owner-drawn push buttons and the hover tracker.

#include "controls/SoftButtons.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "platform/SettingsStore.h"
#include "platform/dc/System.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/tests/DcTestUtil.h"

namespace {
// Indexed by ring, the outermost first. A raised bevel has the light shades at the top left and
// the dark ones at the bottom right.
constexpr COLORREF kLightShades[4] = {0xF4F5F6, 0xE9ECED, 0xDEE2E5, 0xD3D9DC};
constexpr COLORREF kDarkShades[4] = {0x8E9090, 0x9CA0A1, 0xABB0B2, 0xB9C0C3};
// Has the size of the canvas in Paint, so a face that fills its rectangle leaves no red pixel.
constexpr CRect kButton{0, 0, 40, 28};
using Painted = std::unique_ptr<TestCanvas>;

// Each call gets a fresh canvas filled with red, a colour to look for where a face failed to
// paint.
Painted Paint(CButtonFaceBase& face, UINT state, bool hovering, const CString& text = "") {
    auto p = std::make_unique<TestCanvas>(40, 28, kRed);
    face.DrawItem(&p->dc, kButton, state, text, hovering);
    return p;
}
} // namespace

TEST(HoverTracker, RepaintsTheOwnerOnEnterAndLeave) {
    CHoverTracker tracker;
    int repaints = 0;
    tracker.Reset();
    tracker.Attach([&] { ++repaints; }, CHoverTracker::kInvalidateOwner);
    EXPECT_TRUE(tracker.OnMouseMove());
    EXPECT_TRUE(tracker.IsHovering());
    // Only the first move after entering counts as a change; further moves neither report one nor
    // repaint.
    EXPECT_FALSE(tracker.OnMouseMove());
    EXPECT_EQ(repaints, 1);
    EXPECT_TRUE(tracker.OnMouseLeave());
    EXPECT_FALSE(tracker.IsHovering());
    EXPECT_EQ(repaints, 2);
    // Without kInvalidateOwner the tracker still follows the mouse but leaves the owner alone, so
    // the count stays at 2.
    tracker.Attach([&] { ++repaints; }, 0);
    tracker.OnMouseMove();
    EXPECT_EQ(repaints, 2);
}

TEST(SoftButtonFace, TwoRingsOrFourWhileHovering) {
    CSoftButtonFace face;
    const COLORREF bk = face.GetBkColor();
    struct Case {
        bool hovering;
        int rings;
    } cases[] = {{false, 2}, {true, 4}};
    for (const Case& c : cases) {
        const Painted p = Paint(face, 0, c.hovering);
        for (int i = 0; i < c.rings; ++i) {
            // Point (i, i + 1) lies on the left side of ring i, just below its corner, and (39 -
            // i, 27 - i) is the ring's bottom right corner.
            EXPECT_EQ(p->At(i, i + 1), kLightShades[i]) << i;
            EXPECT_EQ(p->At(39 - i, 27 - i), kDarkShades[i]) << i;
        }
        // The first pixel inside the last ring must be background, which proves that there are no
        // more rings than expected.
        EXPECT_EQ(p->At(c.rings, c.rings + 1), bk);
        EXPECT_EQ(p->Count(kRed), 0);
    }
    // Pressed: sunken.
    const Painted pressed = Paint(face, ODS_SELECTED, false);
    EXPECT_EQ(pressed->At(0, 1), kDarkShades[0]);
    EXPECT_EQ(pressed->At(39, 26), kLightShades[0]);
}

TEST(SoftButtonFace, DisabledIsFlatGreyWithAnEngravedCaption) {
    CSoftButtonFace face;
    const Painted p = Paint(face, ODS_DISABLED, true, "&OK");
    // Four rings take rows 0 to 3, so row 4 is the first of the flat face.
    EXPECT_EQ(p->At(20, 4), 0x808080);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p->At(i, i + 1), kDarkShades[i]);
        EXPECT_EQ(p->At(39 - i, 27 - i), kDarkShades[i]);
    }
    // White comes from the caption's engraving, as the rings and the face are grey.
    EXPECT_GT(p->Count(kWhite), 3);
    // The outer ring and the engraved text.
    EXPECT_GT(p->Count(0x8E9090), 2 * (40 + 28) - 4);
}

TEST(SoftButtonFace, CaptionIsBlackOnLightColoursAndWhiteOnDark) {
    struct Case {
        COLORREF color;
        COLORREF caption;
    } cases[] = {{RGB(127, 127, 127), kWhite}, {RGB(128, 127, 127), RGB(0, 0, 0)}};
    // The two colours differ by one step of red, which pins the switch from white to black text to
    // that exact place.
    for (const Case& c : cases) {
        CColorSoftButtonFace face;
        face.SetColor(c.color);
        const Painted p = Paint(face, 0, false, "MM");
        // The bounding box of the caption's pixels; its middle is compared with the button's
        // centre at 20, 14, with some play for the font.
        const CRect ink = p->Box(c.caption);
        EXPECT_FALSE(ink.IsRectEmpty()) << c.color;
        // Centred.
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 20.0, 2.0);
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 14.0, 3.0);
    }
}

// A face without a caption (an icon button's) looks as one whose caption is a blank: the text's way, with no ink.
TEST(ButtonFaces, NoCaptionLooksAsABlankOne) {
    CSoftButtonFace soft;
    CTbBtnFace toolbar;
    CToolbarButtonFace pane;
    for (CButtonFaceBase* face : {static_cast<CButtonFaceBase*>(&soft), static_cast<CButtonFaceBase*>(&toolbar),
                                  static_cast<CButtonFaceBase*>(&pane)})
        for (UINT state : {0u, UINT(ODS_SELECTED), UINT(ODS_DISABLED)})
            for (bool hovering : {false, true})
                for (const char* none : {"", "&"}) {
                    // Names the failing combination, since 36 of them run through the one check
                    // below. The caption "&" is a prefix mark with no letter after it, so it has
                    // to look as empty as "".
                    SCOPED_TRACE(testing::Message() << state << " " << hovering << " '" << none << "'");
                    EXPECT_TRUE(Paint(*face, state, hovering, none)->SameAs(*Paint(*face, state, hovering, " ")));
                }
}

TEST(TbBtnFace, NoFrameUntilHoveredAndCheckedLookUnlessHovered) {
    CTbBtnFace face;
    const COLORREF bk = face.GetBkColor();
    EXPECT_EQ(Paint(face, 0, false)->At(0, 1), bk);
    // Point (3, 4) is on the fourth ring, so the hovered face has the full bevel and not only its
    // outer part.
    EXPECT_EQ(Paint(face, 0, true)->At(3, 4), kLightShades[3]);

    // SetCheck reports whether the state changed, so setting the same value again returns false.
    EXPECT_TRUE(face.SetCheck(true));
    EXPECT_FALSE(face.SetCheck(true));
    const Painted checked = Paint(face, 0, false);
    // Sunken edge, and every second pixel of every second row lightened, the rows' start alternating.
    EXPECT_EQ(checked->At(0, 5), 0x404040);
    EXPECT_EQ(checked->At(39, 5), kWhite);
    const auto lighter = [&](int x, int y) { return checked->At(x, y) != bk; };
    // Row 2 is lightened at odd x and row 4 at even x, while row 3 is left plain.
    EXPECT_TRUE(lighter(1, 2));
    EXPECT_FALSE(lighter(2, 2));
    EXPECT_TRUE(lighter(3, 2));
    EXPECT_FALSE(lighter(1, 4));
    EXPECT_TRUE(lighter(2, 4));
    EXPECT_FALSE(lighter(3, 3));
    // Each channel is raised by 192 and held at 255, so that a bright background does not wrap
    // round to a dark one.
    EXPECT_EQ(checked->At(1, 2), RGB(std::min(GetRValue(bk) + 192, 255), std::min(GetGValue(bk) + 192, 255),
                                     std::min(GetBValue(bk) + 192, 255)));
    // The hover bevel beats the checked look.
    const Painted hovered = Paint(face, 0, true);
    EXPECT_EQ(hovered->At(0, 5), kLightShades[0]);
    // By the alternating pattern (5, 6) would be lightened in the checked look; plain background
    // here shows that hovering removes the pattern and not just the sunken edge.
    EXPECT_EQ(hovered->At(5, 6), bk);
}

TEST(ToolbarButtonFace, CheckedShowsAGridAndASunkenBevel) {
    CToolbarButtonFace face;
    EXPECT_EQ(face.GetBkColor(), 0xC8D0D4u);
    const Painted plain = Paint(face, 0, false);
    EXPECT_EQ(plain->At(0, 1), kLightShades[0]);
    face.SetChecked(true);
    const Painted checked = Paint(face, 0, false);
    EXPECT_EQ(checked->At(0, 1), kDarkShades[0]);
    EXPECT_EQ(checked->At(1, 2), kDarkShades[1]);
    // The bevel takes rings 0 and 1, so 2 is the first grid position inside it; (5, 5) lies
    // between the grid lines and keeps the background.
    EXPECT_EQ(checked->At(2, 5), 0xE8E8E8);
    EXPECT_EQ(checked->At(5, 2), 0xE8E8E8);
    EXPECT_EQ(checked->At(5, 5), 0xC8D0D4);
    // Disabled it is the flat look, not the grid.
    const Painted disabled = Paint(face, ODS_DISABLED, false);
    // The flat look has four dark rings, so the pixel that was on the grid is now part of the
    // third one.
    EXPECT_EQ(disabled->At(2, 5), kDarkShades[2]);
    EXPECT_EQ(disabled->Count(0xE8E8E8), 0);
}

TEST(ArrowPart, DividerAndTriangleAtTheirPlaces) {
    CSoftButtonWithArrowFace soft(12, 4);
    Painted p = Paint(soft, 0, false);
    // Arrow part 28..40: c = 34, x0 = 29, y0 = 28 - 11 = 17.
    EXPECT_EQ(p->At(29, 4), 0x808080);
    EXPECT_EQ(p->At(29, 23), 0x808080);
    EXPECT_EQ(p->At(30, 10), kWhite);
    // The cut-out starts at 29, 16, so the triangle's top row is y = 17 from x = 31 to 35 and its
    // tip is at 33, 19.
    EXPECT_EQ(p->Picture(RGB(0, 0, 0), CRect(29, 16, 37, 21)), "........\n"
                                                               "..#####.\n"
                                                               "...###..\n"
                                                               "....#...\n"
                                                               "........\n");
    // The toolbar's arrow sits 4 higher and shows its divider only while hovered.
    CTbBtnWithArrowFace tb(12, 4);
    p = Paint(tb, 0, false);
    EXPECT_NE(p->At(29, 10), 0x808080);
    // The cut-out starts at y = 13 and its first row is already the triangle's top: 17 - 4 = 13.
    EXPECT_EQ(p->Picture(RGB(0, 0, 0), CRect(29, 13, 37, 16)), "..#####.\n"
                                                               "...###..\n"
                                                               "....#...\n");
    p = Paint(tb, 0, true);
    EXPECT_EQ(p->At(29, 10), 0x808080);
    // Disabled arrows are grey; pressed ones move.
    p = Paint(soft, ODS_DISABLED, false);
    EXPECT_EQ(p->At(31, 17), 0x808080);
    p = Paint(soft, ODS_SELECTED, false);
    EXPECT_EQ(p->At(32, 18), RGB(0, 0, 0));

    // The release at x = 35 falls in the arrow part, 28 to 40, and the one at x = 10 outside it.
    // Taking the click also clears it, so one release is reported once.
    soft.m_arrow.OnButtonUp(kButton, CPoint(35, 10));
    EXPECT_TRUE(soft.m_arrow.TakeArrowClicked());
    EXPECT_FALSE(soft.m_arrow.TakeArrowClicked());
    soft.m_arrow.OnButtonUp(kButton, CPoint(10, 10));
    EXPECT_FALSE(soft.m_arrow.TakeArrowClicked());
}

TEST(ColorFilterButtonFace, OffIsCrossedOutOnTheFaceColourOnShowsTheColour) {
    // Filter data is kept in the settings, so the test works on a store of its own. The inner
    // block ends the face's life while that store still exists.
    const auto store = platform::testing::OwnSettingsStore();
    {
        CColorFilterButtonFace face;
        Painted p = Paint(face, 0, false);
        // Two diagonals across the face deflated by 1.
        EXPECT_GT(p->Count(RGB(0, 0, 0)), 60);
        // Point (20, 4) is away from both diagonals, so it shows the fill and not the cross.
        EXPECT_EQ(p->At(20, 4), GetSysColor(COLOR_BTNFACE));
        CColorFilterData filter;
        filter.m_on = true;
        filter.m_color = RGB(0, 128, 0);
        face.SetFilter(filter);
        p = Paint(face, 0, false);
        EXPECT_EQ(p->Count(RGB(0, 0, 0)), 0);
        EXPECT_EQ(p->At(10, 10), RGB(0, 128, 0));
        EXPECT_EQ(p->At(20, 4), RGB(0, 128, 0));
    }
}

TEST(ColorFilterData, AcceptsAndRoundTrips) {
    const auto store = platform::testing::OwnSettingsStore();
    {
        CColorFilterData filter;
        EXPECT_EQ(filter.m_color, 0xFFFFFFu);
        EXPECT_EQ(filter.m_tolerance, 3);
        EXPECT_FALSE(filter.m_on);
        EXPECT_TRUE(filter.Accepts(RGB(255, 255, 255)));
        filter.m_on = true;
        // The filter takes out colours close to its own. From white, (252, 255, 253) differs by 3
        // and 2, within the tolerance of 3, and is refused; (251, 255, 255) differs by 4 in red,
        // and one channel beyond the tolerance is enough to be accepted.
        EXPECT_FALSE(filter.Accepts(RGB(252, 255, 253)));
        EXPECT_TRUE(filter.Accepts(RGB(251, 255, 255)));
        filter.m_tolerance = 7;
    }
    // The values were assigned straight to the members and no save was called; a new object finds
    // them because the first one stored them when its block ended.
    CColorFilterData again;
    EXPECT_TRUE(again.m_on);
    EXPECT_EQ(again.m_tolerance, 7);
}

TEST(ColorFilterData, StoredImageAndShortValue) {
    const auto store = platform::testing::OwnSettingsStore();
    {
        CColorFilterData filter;
        filter.m_color = RGB(1, 2, 3);
        filter.m_tolerance = 0;
        filter.m_on = true;
        // With tolerance 0 only the exact colour is refused, and a step of one in blue already
        // passes.
        EXPECT_FALSE(filter.Accepts(RGB(1, 2, 3)));
        EXPECT_TRUE(filter.Accepts(RGB(1, 2, 4)));
    }
    // 25 bytes: colour, tolerance, the flag and 16 zeros.
    CRegistryWriteKey key(ProgramKeyPath, HKEY_CURRENT_USER);
    DWORD size = 0;
    // The first call asks for the size alone, which must be checked before the buffer is made from
    // it.
    ASSERT_TRUE(key.GetValueSize("ColorFilterData 29 February 2024", size));
    ASSERT_EQ(size, 25u);
    std::vector<BYTE> bytes(size);
    ASSERT_TRUE(key.QueryValue("ColorFilterData 29 February 2024", bytes.data(), size));
    // The colour takes four bytes with red first, the tolerance four, and the flag is byte 8.
    // Together with the 16 reserved bytes that makes 25.
    std::vector<BYTE> expected = {1, 2, 3, 0, 0, 0, 0, 0, 1};
    expected.resize(25, 0);
    EXPECT_EQ(bytes, expected);
    // Off, whatever colour and tolerance it holds, takes every colour.
    {
        CColorFilterData off;
        // The filter reads back as on from the block above, so it has to be switched off here.
        off.m_on = false;
        EXPECT_TRUE(off.Accepts(RGB(1, 2, 3)));
        off.m_on = true;
    }
    // A value cut short of its reserved bytes reads as the defaults.
    const BYTE shortValue[24] = {9, 9, 9, 0, 7, 0, 0, 0, 1};
    // One byte short of 25, though colour, tolerance and flag are all there and all differ from
    // the defaults. Reading even one of them from the short value would fail a check below.
    ASSERT_TRUE(key.SetBinary("ColorFilterData 29 February 2024", shortValue, sizeof shortValue));
    CColorFilterData defaults;
    EXPECT_EQ(defaults.m_color, 0xFFFFFFu);
    EXPECT_EQ(defaults.m_tolerance, 3);
    EXPECT_FALSE(defaults.m_on);
}
