// The file dialogs' preview rules: the palette line, the design files read, the author row, the preview frame
// and the picture size kept in proportion.

#include "controls/FilePreviews.h"
#include "foundation/StringResources.h"
#include "palette/ColorSet.h"
#include "platform/CodePage.h"
#include "platform/dc/System.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/tests/DcTestUtil.h"
#include "resources/ids/Stitchora_RU.h"

#include <climits>

using platform::Utf8ToCp1251;

namespace {
// The cut at the first return leaves no final mark here, while the other head ends in a comma at
// that point. Together they cover both forms of the line.
const CString kHead1 = "Mireli and spool palette. 5.01. 22 Jule 2012\r\n              \r\n\r\n";
const CString kHead4 = "BiserKelvra Palette File 0001,\r\n                        Inc.\r\n\r\n";
} // namespace

// The kind names come from the program's string resources, so these tests need them in place.
class PaletteLine : public WithProgramStrings {};

TEST_F(PaletteLine, KindCountHeadAndVersion) {
    const CString beads = LoadResString(IDS_COLOR_KIND_BEADS);
    EXPECT_EQ(FormatPaletteInfo(beads, 3, kHead1, 12),
              Utf8ToCp1251("Бисер, 3 цветов. Mireli and spool palette. 5.01. 22 Jule 2012, #12"));
    // Head 4 loses its final comma.
    EXPECT_EQ(FormatPaletteInfo(beads, 3, kHead4, 12),
              Utf8ToCp1251("Бисер, 3 цветов. BiserKelvra Palette File 0001, #12"));
    // From a palette: kind 1 names floss.
    CColorSet set;
    // This overload takes kind, count, head and version from the set itself. The set has no
    // colours, hence the 0 in the line.
    set.m_kind = 1;
    set.m_headText = kHead4;
    set.m_versionBlock.m_loadedVersion = 7;
    EXPECT_EQ(FormatPaletteInfo(set), Utf8ToCp1251("Мулине, 0 цветов. BiserKelvra Palette File 0001, #7"));
}

TEST(PaletteHead, CutAtTheFirstLineAndOneFinalMark) {
    // The text is cut before the first return, and then one full stop or comma is dropped from its
    // end, so "two marks.." keeps one. A return at the very start cuts nothing, which leaves that
    // head whole.
    const struct {
        CString head, cut;
    } cases[] = {
        {"Palette File V.5,\r\nmore", "Palette File V.5"},
        {"Spindlewife Palette File, version 01.10.\r\n\r\n", "Spindlewife Palette File, version 01.10"},
        {"two marks..\r\n", "two marks."},
        {"\r\nstarts with a return", "\r\nstarts with a return"},
        {"no return.", "no return"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutPaletteHeadText(c.head), c.cut) << c.head;
}

TEST(DesignPreview, ExtensionsReadAndAuthorRow) {
    // Case does not matter, but the dot is part of the extension and the whole of it must match:
    // "wvd" and ".wvdx" are refused below.
    for (const char* e : {".wvd", ".WVD", ".pw", ".Dl", ".sw"})
        EXPECT_TRUE(IsDesignPreviewExtension(e)) << e;
    for (const char* e : {".txt", "", ".wvdx", "wvd", ".pal"})
        EXPECT_FALSE(IsDesignPreviewExtension(e)) << e;
    for (const char* e : {".zip", ".ZIP", ".Zip"})
        EXPECT_TRUE(IsDesignArchiveExtension(e)) << e;
    for (const char* e : {".wvd", "zip", ".zipx", ""})
        EXPECT_FALSE(IsDesignArchiveExtension(e)) << e;
    EXPECT_EQ(GetPathDotExtension("/home/a.b/design.WVD"), ".WVD");
    // The dot in the folder name does not count; the search stays within the last part of the
    // path. With several dots the last one decides, and the case is kept.
    EXPECT_EQ(GetPathDotExtension("/home/a.b/design"), "");
    EXPECT_EQ(GetPathDotExtension("design.tar.gz"), ".gz");

    // An empty e-mail is left out along with its comma, and the two flags add their words in a
    // fixed order. Without an author the row is empty, whatever else is given.
    const struct {
        CString author, email;
        bool edit, exp;
        const char* row;
    } cases[] = {
        {"Ann", "ann@example.org", true, true, "Ann, ann@example.org, правка, экспорт"},
        {"Ann", "", false, true, "Ann, экспорт"},
        {"Ann", "", true, false, "Ann, правка"},
        {"Ann", "", false, false, "Ann"},
        {"", "ann@example.org", true, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDesignAuthor(c.author, c.email, c.edit, c.exp), Utf8ToCp1251(c.row));
}

TEST(PreviewFrame, CrossWithoutTextAndCentredTextWithIt) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    TestCanvas canvas(60, 40, RGB(1, 2, 3));
    // A null message asks for the cross, and a text takes its place.
    DrawPreviewFrame(&canvas.dc, CRect(0, 0, 60, 40), nullptr);
    EXPECT_EQ(canvas.At(0, 20), RGB(0, 0, 0));        // left edge black
    EXPECT_EQ(canvas.At(30, 0), RGB(0, 0, 0));        // top edge black
    EXPECT_EQ(canvas.At(59, 20), RGB(255, 255, 255)); // right edge white
    EXPECT_EQ(canvas.At(30, 39), RGB(255, 255, 255));
    // In a 60 by 40 frame the diagonals fall 2 pixels for every 3 across: 15 * 40 / 60 = 10, and
    // the same holds for 45 seen from the right.
    EXPECT_EQ(canvas.At(15, 10), RGB(0, 0, 0)); // on the diagonal
    EXPECT_EQ(canvas.At(45, 10), RGB(0, 0, 0)); // on the other one
    EXPECT_EQ(canvas.At(30, 5), face);

    TestCanvas text(200, 100, RGB(1, 2, 3));
    const CString message = "Error";
    DrawPreviewFrame(&text.dc, CRect(0, 0, 200, 100), &message);
    EXPECT_EQ(text.At(25, 25), face); // no cross
    // The ink lies in the band from 12 above the middle, 18 high, centred.
    CRect ink;
    bool any = false;
    // Starts one pixel in, because the black left and top edges of the frame would otherwise count
    // as ink.
    for (int y = 1; y < 99; ++y)
        for (int x = 1; x < 199; ++x)
            if (text.At(x, y) == RGB(0, 0, 0)) {
                // The first pixel sets the box and later ones widen it. The right and bottom edges
                // are one past the pixel, so ink.bottom may equal the end of the band.
                ink = any ? (ink | CRect(x, y, x + 1, y + 1)) : CRect(x, y, x + 1, y + 1);
                any = true;
            }
    ASSERT_TRUE(any);
    // The middle of 100 is 50, so the band runs from 50 - 12 = 38 to 38 + 18 = 56.
    EXPECT_GE(ink.top, 38);
    EXPECT_LE(ink.bottom, 56);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 3);
}

TEST(PicturePreview, FailureTextByExtension) {
    // PNG and TIFF names give the string id 491, in either case of letters; 0 means that there is
    // no special text. A dot in a folder name is not an extension, as the last check shows.
    EXPECT_EQ(GetPicturePreviewFailureText("/a/b.png"), 491u);
    EXPECT_EQ(GetPicturePreviewFailureText("/a/b.TIF"), 491u);
    EXPECT_EQ(GetPicturePreviewFailureText("/a/b.tiff"), 491u);
    EXPECT_EQ(GetPicturePreviewFailureText("/a/b.jpg"), 0u);
    EXPECT_EQ(GetPicturePreviewFailureText("/a/b.clc"), 0u);
    EXPECT_EQ(GetPicturePreviewFailureText("/a.png/b"), 0u);
}

TEST(PictureSize, WidthOrHeightSetsTheOtherInProportion) {
    CPixelSizeCoupling size;
    // Sets the stored size and with it the ratio, here 4 to 3. OnTimer compares the two typed
    // values with the stored ones to see which was changed.
    size.SetPixelSize(400, 300);
    // Width 800: the height shows 600 and both are kept.
    CPixelSizeCoupling::Shown shown = size.OnTimer(800, 300);
    EXPECT_TRUE(shown.height);
    EXPECT_FALSE(shown.width);
    // 800 * 300 / 400 = 600. The flag names the field to rewrite, and value is what to write
    // there.
    EXPECT_EQ(shown.value, 600);
    EXPECT_EQ(size.GetWidth(), 800);
    EXPECT_EQ(size.GetHeight(), 600);
    // The next tick sees both fields agree: nothing moves, the typed width is not rounded back.
    shown = size.OnTimer(800, 600);
    EXPECT_FALSE(shown.width || shown.height);
    size.SetPixelSize(400, 300);
    shown = size.OnTimer(802, 300);
    EXPECT_EQ(shown.value, 602); // 601.5 rounds away from zero
    // Worked back, a height of 602 would give a width of 802.67, so 803. The tick must therefore
    // leave a pair alone once it matches the stored size.
    shown = size.OnTimer(802, 602);
    EXPECT_FALSE(shown.width || shown.height);
    EXPECT_EQ(size.GetWidth(), 802);
    // Height 150: width 200.
    size.SetPixelSize(400, 300);
    shown = size.OnTimer(400, 150);
    EXPECT_TRUE(shown.width);
    // 150 * 400 / 300 = 200, the same rule applied from the height.
    EXPECT_EQ(shown.value, 200);
    // 0 or less keeps the stored values: nothing.
    size.SetPixelSize(400, 300);
    shown = size.OnTimer(0, 300);
    EXPECT_FALSE(shown.width || shown.height);
    EXPECT_EQ(size.GetWidth(), 400);
    shown = size.OnTimer(-5, -5);
    EXPECT_FALSE(shown.width || shown.height);
}

TEST(PictureSize, NothingCoupledWithoutRatioOrBeyondTheIntRange) {
    CPixelSizeCoupling size;
    // With a height of 0 there is no ratio to keep, so OnTimer moves nothing, even when both
    // fields hold usable values.
    size.SetPixelSize(400, 0);
    CPixelSizeCoupling::Shown shown = size.OnTimer(800, 0);
    EXPECT_FALSE(shown.width || shown.height);
    shown = size.OnTimer(800, 50);
    EXPECT_FALSE(shown.width || shown.height);
    // Stores the typed pair as it stands, without fitting one to the other.
    size.TakeTyped(800, 50);
    EXPECT_EQ(size.GetWidth(), 800);
    EXPECT_EQ(size.GetHeight(), 50);

    size.SetPixelSize(1, 1000);
    shown = size.OnTimer(INT_MAX, 1000); // the height would be about 2e12
    EXPECT_FALSE(shown.width || shown.height);
    // A result that does not fit an int is dropped together with the typed value, and the stored
    // width stays 1.
    EXPECT_EQ(size.GetWidth(), 1);
    size.SetPixelSize(1000, 1);
    shown = size.OnTimer(1, 1); // the height would be 0.001
    EXPECT_FALSE(shown.width || shown.height);
    // Values of 0 or less are not taken over, so the width from SetPixelSize remains.
    size.TakeTyped(0, -1);
    EXPECT_EQ(size.GetWidth(), 1000);
}
