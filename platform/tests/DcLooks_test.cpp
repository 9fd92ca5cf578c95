/*
 * Checks the system-styled drawing pixel by pixel: 3D borders, button faces, focus rectangles,
 * icons, image lists and state text. Most tests draw on a small canvas whose ground colour differs
 * from the expected ones, so a pixel left alone can be told from a painted one. Icons are built
 * from ARGB arrays and destroyed by the test that made or extracted them. Text is judged by its
 * ink box and colour counts, as its exact pixels depend on the font.
 */
#include "DcTestUtil.h"

#include "platform/dc/Icon.h"
#include "platform/dc/System.h"

#include <vector>

namespace {
// The expected system colours, written out so that a change in the drawing's own colours shows up
// here.
const COLORREF kFace = RGB(240, 240, 240), kShadow = RGB(160, 160, 160), kLight = RGB(255, 255, 255);
const COLORREF kDark = RGB(105, 105, 105), kLight3d = RGB(227, 227, 227);
} // namespace

TEST(DcLooks, Draw3dRectGivesTheCornersToTheSecondColour) {
    TestCanvas c(12, 10);
    c.dc.Draw3dRect(RectPtr(CRect(2, 2, 8, 6)), kRed, kBlue);
    EXPECT_EQ(c.Picture(kRed, CRect(2, 2, 8, 6)), "#####.\n"
                                                  "#.....\n"
                                                  "#.....\n"
                                                  "......\n");
    EXPECT_EQ(c.Picture(kBlue, CRect(2, 2, 8, 6)), ".....#\n"
                                                   ".....#\n"
                                                   ".....#\n"
                                                   "######\n");
    EXPECT_EQ(c.dc.GetBkColor(), kBlue); // FillSolidRect's side effect, as MFC's
}

TEST(DcLooks, DrawEdgeColoursByBorder) {
    struct Case {
        UINT edge, flags;
        COLORREF outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    };
    // Red for the inner ring means that the edge is a single line and the canvas shows through.
    // BF_SOFT exchanges the two light colours between the rings and keeps the dark ones.
    const Case cases[] = {
        {BDR_RAISEDINNER, BF_RECT, kLight, kShadow, kRed, kRed},
        {BDR_SUNKENOUTER, BF_RECT, kShadow, kLight, kRed, kRed},
        {EDGE_RAISED, BF_RECT, kLight3d, kDark, kLight, kShadow},
        {EDGE_SUNKEN, BF_RECT, kShadow, kLight, kDark, kLight3d},
        {EDGE_RAISED, BF_RECT | BF_SOFT, kLight, kDark, kLight3d, kShadow},
    };
    for (const Case& k : cases) {
        TestCanvas c(10, 10, kRed);
        CRect r(0, 0, 10, 10);
        c.dc.DrawEdge(&r, k.edge, k.flags);
        EXPECT_EQ(c.At(3, 0), k.outerTopLeft) << k.edge;
        EXPECT_EQ(c.At(0, 3), k.outerTopLeft) << k.edge;
        EXPECT_EQ(c.At(9, 0), k.outerBottomRight) << k.edge; // top-right corner
        EXPECT_EQ(c.At(0, 9), k.outerBottomRight) << k.edge; // bottom-left corner
        EXPECT_EQ(c.At(3, 9), k.outerBottomRight) << k.edge;
        EXPECT_EQ(c.At(3, 1), k.innerTopLeft) << k.edge;
        EXPECT_EQ(c.At(8, 3), k.innerBottomRight) << k.edge;
        EXPECT_EQ(c.At(5, 5), kRed);
    }
    TestCanvas m(10, 10, kRed);
    CRect r(0, 0, 10, 10);
    m.dc.DrawEdge(&r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_ADJUST);
    // BF_ADJUST shrinks the caller's rectangle by the two rings drawn, from 0..10 to 2..8 each
    // way, and BF_MIDDLE fills what is left with the face colour.
    EXPECT_EQ(r, CRect(2, 2, 8, 8));
    EXPECT_EQ(m.At(5, 5), kFace);
}

TEST(DcLooks, PushButtonFaceRaisedOrPushed) {
    for (bool pushed : {false, true}) {
        TestCanvas c(20, 12, kRed);
        CRect r(0, 0, 20, 12);
        c.dc.DrawFrameControl(&r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
        EXPECT_EQ(c.At(10, 6), kFace);
        // Pushing exchanges the light and dark outer edges; the face stays the same.
        EXPECT_EQ(c.At(5, 0), pushed ? kDark : kLight);
        EXPECT_EQ(c.At(5, 11), pushed ? kLight : kDark);
    }
}

TEST(DcLooks, FocusRectInvertsEvenPixelsAndUndoesItself) {
    TestCanvas c(12, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            c.dc.SetPixelV(x, y, RGB(x * 20, y * 20, 100));
    const uint64_t before = c.Checksum();
    const COLORREF corner = c.At(2, 2), odd = c.At(3, 2);
    c.dc.DrawFocusRect(RectPtr(CRect(2, 2, 9, 7)));
    // The XOR flips all three channels: RGB(40, 40, 100) becomes RGB(215, 215, 155). The next
    // pixel along is skipped, which makes the dotted look, and a second call flips the same pixels
    // back.
    EXPECT_EQ(c.At(2, 2), corner ^ 0xFFFFFF);
    EXPECT_EQ(c.At(3, 2), odd);
    EXPECT_EQ(c.At(5, 5), RGB(100, 100, 100)); // inside untouched
    c.dc.DrawFocusRect(RectPtr(CRect(2, 2, 9, 7)));
    EXPECT_EQ(c.Checksum(), before);
}

TEST(DcLooks, DisabledIconIsEmbossed) {
    std::vector<uint32_t> black(64, 0xFF000000);
    HICON icon = CreateIconFromArgb(8, 8, black.data());
    TestCanvas c(14, 14, kFace);
    c.dc.DrawState(CPoint(2, 2), CSize(0, 0), icon, DSS_DISABLED);
    // The light copy lies one pixel down and right of the shadow copy, at 3..10 against 2..9, and
    // beneath it. What stays visible of it is column 10 and row 10.
    std::string expected;
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x)
            expected += ((x == 10 && y >= 3 && y <= 10) || (y == 10 && x >= 3 && x <= 10)) ? '#' : '.';
        expected += '\n';
    }
    EXPECT_EQ(c.Picture(kLight, CRect(0, 0, 14, 14)), expected);
    EXPECT_EQ(c.Box(kShadow), CRect(2, 2, 10, 10));
    TestCanvas normal(14, 14, kFace);
    normal.dc.DrawState(CPoint(2, 2), CSize(0, 0), icon, DSS_NORMAL);
    EXPECT_EQ(normal.Box(kBlack), CRect(2, 2, 10, 10));
    DestroyIcon(icon);
}

TEST(DcLooks, IconsBlendByAlpha) {
    const uint32_t px[4] = {0xFFFF0000, 0x80FF0000, 0x00FF0000, 0xFF0000FF};
    HICON icon = CreateIconFromArgb(2, 2, px);
    TestCanvas c(6, 6);
    DrawIconEx(&c.dc, 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(c.At(1, 1), kRed);
    // Alpha 0x80 is 128 of 255, so over white the red stays 255 and the other channels keep 255 -
    // 128 = 127. Alpha 0 leaves the canvas white whatever colour the pixel holds.
    EXPECT_EQ(c.At(2, 1), RGB(255, 127, 127));
    EXPECT_EQ(c.At(1, 2), kWhite);
    EXPECT_EQ(c.At(2, 2), kBlue);
    TestCanvas big(6, 6);
    DrawIconEx(&big.dc, 0, 0, icon, 4, 4, 0, nullptr, DI_NORMAL);
    // A size of 0 above meant the icon's own size; 4 x 4 doubles it, so the one opaque red pixel
    // becomes a 2 x 2 block. Its half-transparent neighbour is not pure red and stays out of the
    // box.
    EXPECT_EQ(big.Box(kRed), CRect(0, 0, 2, 2));
    DestroyIcon(icon);
}

TEST(DcLooks, ImageListMasksAndExtracts) {
    CImageList list;
    ASSERT_TRUE(list.Create(4, 4, ILC_COLOR24 | ILC_MASK, 2, 1));
    CBitmap strip;
    strip.CreateCompatibleBitmap(nullptr, 8, 4);
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap* old = mem.SelectObject(&strip);
    mem.FillSolidRect(0, 0, 8, 4, RGB(1, 1, 1));
    mem.FillSolidRect(1, 1, 2, 2, kBlue);
    mem.FillSolidRect(4, 0, 4, 4, kRed);
    // The strip leaves the memory context before it goes to the list; a bitmap still selected in a
    // context should not be added.
    mem.SelectObject(old);
    // The strip is 8 wide and the images 4, so one call adds two images and returns the index of
    // the first. RGB(1, 1, 1) is the colour masked out, and must not appear in either style.
    EXPECT_EQ(list.Add(&strip, RGB(1, 1, 1)), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    for (UINT style : {ILD_TRANSPARENT, ILD_NORMAL}) {
        TestCanvas c(10, 10, kFace);
        list.Draw(&c.dc, 0, CPoint(3, 3), style);
        EXPECT_EQ(c.Count(RGB(1, 1, 1)), 0);
        EXPECT_EQ(c.Box(kBlue), CRect(4, 4, 6, 6));
        list.Draw(&c.dc, 1, CPoint(0, 0), style);
        EXPECT_EQ(c.Box(kRed), CRect(0, 0, 4, 4));
    }
    HICON icon = list.ExtractIcon(0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(GetIconSize(icon).cx, 4);
    // The extracted icon is appended after images 0 and 1. It still belongs to the caller and is
    // destroyed here.
    EXPECT_EQ(list.Add(icon), 2);
    DestroyIcon(icon);
    // Index -1 removes all the images, after which extracting any gives null.
    EXPECT_TRUE(list.Remove(-1));
    EXPECT_EQ(list.GetImageCount(), 0);
    EXPECT_EQ(list.ExtractIcon(0), nullptr);
}

TEST(DcLooks, MappedBitmapReplacesColours) {
    CBitmap b;
    b.CreateCompatibleBitmap(nullptr, 3, 1);
    b.GetSurface()->Row(0)[0] = platform::ToPixel(RGB(192, 192, 192));
    b.GetSurface()->Row(0)[1] = platform::ToPixel(kRed);
    const COLORMAP map[] = {{RGB(192, 192, 192), kFace}};
    CBitmap mapped;
    // Attach hands the new bitmap to the object, which frees it. Colours listed in the map are
    // replaced; red is not listed and comes through as it was.
    mapped.Attach(CreateMappedBitmap(b, 0, map, 1));
    ASSERT_NE(mapped.GetSurface(), nullptr);
    EXPECT_EQ(platform::ToColorRef(mapped.GetSurface()->Row(0)[0]), kFace);
    EXPECT_EQ(platform::ToColorRef(mapped.GetSurface()->Row(0)[1]), kRed);
}

// A state text given a size stays inside it; with no size it is drawn whole.
TEST(DcLooks, StateTextStaysInItsSize) {
    TestCanvas whole(120, 30, kFace);
    whole.dc.DrawState(CPoint(2, 2), CSize(0, 0), "Wide caption", 0, TRUE);
    const CRect ink = whole.Box(kBlack);
    // The whole text must be wider than the cut one may be, or the limit below would hold without
    // any cutting.
    ASSERT_GT(ink.Width(), 20);
    TestCanvas cut(120, 30, kFace);
    cut.dc.DrawState(CPoint(2, 2), CSize(12, 20), "Wide caption", 0, TRUE);
    // The text starts at column 2 and is 12 wide, so its ink may end no later than 14. The count
    // that follows rules out passing by drawing nothing.
    EXPECT_LE(cut.Box(kBlack).right, 14);
    EXPECT_GT(cut.Count(kBlack), 0);
}

TEST(DcLooks, DisabledPrefixTextIsEngraved) {
    TestCanvas c(80, 30, kFace);
    c.dc.DrawState(CPoint(2, 2), CSize(0, 0), "&Ok", DSS_DISABLED, TRUE);
    // The text is drawn in the shadow and light colours and not at all in black. The bounds are
    // loose because the ink depends on the font.
    EXPECT_GT(c.Count(kShadow), 5);
    EXPECT_GT(c.Count(kLight), 5);
    EXPECT_EQ(c.Count(kBlack), 0);
}
