/*
 * Paints a status strip into an off-screen bitmap and judges the result by counting pixels of
 * exact colours, or by listening to reports of drawn and cut texts. Settings flags choose which
 * information items may appear, a stub source supplies their texts and the design, and Paint takes
 * the message itself. Later tests build designs in code and give the strip a bead to describe.
 * Colours tie the checks to the painting: (0, 92, 0) marks the design's item, (64, 0, 0) the
 * palette's and (128, 128, 196) the items' frames.
 */
#include "app/StatusStrip.h"

#include "design/DesignParams.h"
#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "foundation/AppData.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/dc/DC.h"
#include "platform/dc/System.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Selector 1 yields the design text and other values yield the palette text, so a test changes an
// item by assigning a field before Paint. The pattern pointer is borrowed: whoever sets it must
// keep the design alive while the strip may read it.
struct Source : IStatusStripSource {
    CString design = "10 x 10", palette = "Palette 5";
    const CPattern* pattern = nullptr;
    CString FormatStatusText(int which) const override { return which == 1 ? design : palette; }
    const CPattern* GetStatusPattern() const override { return pattern; }
};

struct Strip {
    Strip() {
        CScreenDC screen;
        dc.CreateCompatibleDC(&screen);
        // Made compatible with the screen, not with the memory DC: a fresh memory DC holds a
        // one-bit bitmap, and a bitmap like that would have no colours to count.
        bitmap.CreateCompatibleBitmap(&screen, 500, 20);
        dc.SelectObject(&bitmap);
    }
    // Counts pixels that match the colour in every channel, so a blended letter edge such as (30,
    // 110, 30) does not count as (0, 92, 0). That is why the tests compare with zero and not with
    // an exact number of pixels.
    int Count(COLORREF color) {
        int n = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 500; ++x)
                n += dc.GetPixel(x, y) == color;
        return n;
    }
    CDC dc;
    CBitmap bitmap;
    CRect client{0, 0, 500, 20};
};

// Where the status text's area ends as the strip shows it: two pixels short of the leftmost information item's
// frame, whose left side is one blue-grey column down the strip; the strip's last column when no item shows.
int TextAreaRight(CDC& dc, const CRect& client) {
    // Goes from left to right, so the first matching column belongs to the leftmost frame. Two
    // rows are skipped at the top and at the bottom: with a height of 20, rows 2 to 17 must have
    // the frame's colour. A frame at x = 400 gives 398; a strip 500 wide without one gives 499.
    for (int x = client.left; x < client.right; ++x) {
        bool frame = true;
        for (int y = client.top + 2; y < client.bottom - 2 && frame; ++y)
            frame = dc.GetPixel(x, y) == RGB(128, 128, 196);
        if (frame)
            return x - 2;
    }
    return client.right - 1;
}

// googletest makes a new fixture object for each test, so settings, source texts and the strip's
// bead state do not carry over. The strip is a member and is therefore constructed before SetUp
// runs.
class StatusStrip : public WithProgramStrings {
protected:
    CAppData settings;
    Source source;
    CStatusStrip strip;
    Strip out;
};

TEST_F(StatusStrip, MarkedMessagesInRedOrGreenAndShortOnesPlain) {
    struct Case {
        CString text;
        int red, green;
    } cases[] = {
        {CStatusStrip::FormatPaneText(0, "WARNING"), 1, 0},
        {CStatusStrip::FormatPaneText(1, "DONE"), 0, 1},
        {CString("\t\x01"), 0, 0},
        {CString("plain text"), 0, 0},
    };
    for (const auto& c : cases) {
        // A fresh bitmap for each case, so that red or green left by the case before cannot be
        // counted.
        Strip target;
        strip.Paint(&target.dc, target.client, c.text, settings, source);
        EXPECT_EQ(target.Count(RGB(255, 0, 0)) > 0, c.red == 1) << c.text;
        EXPECT_EQ(target.Count(RGB(0, 164, 0)) > 0, c.green == 1) << c.text;
    }
    // Kinds 0 and 1 produce marked texts; kind 2 produces an empty one.
    EXPECT_EQ(CStatusStrip::FormatPaneText(2, "x"), "");
    int marker = 0;
    CString message;
    // A tab and a marker byte with no message after them are not a marked message; painting the
    // same two characters above gives neither red nor green.
    EXPECT_FALSE(CStatusStrip::ParseMarkedMessage("\t\x01", marker, message));
    // The round trip shows two rules: kind 1 comes back as marker 2, so the two numberings differ,
    // and a message of 300 characters comes back with 255.
    ASSERT_TRUE(CStatusStrip::ParseMarkedMessage(CStatusStrip::FormatPaneText(1, CString(300, 'a')), marker, message));
    EXPECT_EQ(marker, 2);
    EXPECT_EQ(message.size(), 255u);
}

TEST_F(StatusStrip, TextAreaReachesTheRightEdgeWithoutInformationItems) {
    settings.bStatusDesignInfo = settings.bStatusPaletteInfo = false;
    strip.Paint(&out.dc, out.client, "text", settings, source);
    EXPECT_EQ(TextAreaRight(out.dc, out.client), 499);
    // With both items off, the strip's plain face colour must still be there near the right end,
    // at column 497 of 500.
    EXPECT_EQ(out.dc.GetPixel(497, 10), GetSysColor(COLOR_BTNFACE));

    settings.bStatusDesignInfo = true;
    strip.Paint(&out.dc, out.client, "text", settings, source);
    const int withDesign = TextAreaRight(out.dc, out.client);
    // The design's item must take more than 24 pixels from the text: the area has to end left of
    // column 475.
    EXPECT_LT(withDesign, 499 - 24);
    EXPECT_GT(out.Count(RGB(0, 92, 0)), 0);
    settings.bStatusPaletteInfo = true;
    strip.Paint(&out.dc, out.client, "text", settings, source);
    // The palette's item stands left of the design's, so switching it on moves the leftmost frame,
    // and with it the end of the text area, at least another 25 pixels to the left.
    EXPECT_LT(TextAreaRight(out.dc, out.client), withDesign - 24);
    EXPECT_GT(out.Count(RGB(64, 0, 0)), 0);
}

// An information item that the strip has no room for beside the ones right of it is left out whole; none loses its
// first letters past the strip's left edge.
TEST_F(StatusStrip, AnItemWithoutRoomGivesWayWhole) {
    settings.bStatusDesignInfo = settings.bStatusPaletteInfo = true;
    // The strip works with CP1251 strings, while the literals here are UTF-8, so Cyrillic texts
    // are converted on the way in and converted back for failure messages.
    const CString design = platform::Utf8ToCp1251("Реальный размер 7.28 x 10.32 см, 3 584 бусинок");
    const CString palette =
        platform::Utf8ToCp1251("Delica, цветов: отмеченно для использования 1103 из 1103, использованно 6");
    // The design's item is placed first, at the right. In the second case it leaves too little
    // room for the long palette text; in the third the doubled design text does not fit, yet the
    // short palette item still appears, so one item left out does not stop the other.
    const struct Case {
        CString design, palette;
        bool designShown, paletteShown;
    } cases[] = {
        {design, "Palette 5", true, true},
        {design, palette, true, false},
        {design + design, "Palette 5", false, true},
    };
    for (const Case& c : cases) {
        source.design = c.design;
        source.palette = c.palette;
        Strip target;
        int leftOfTheStrip = 0;
        {
            // The reporter is held just for the inner block, so it hears this one Paint. It counts
            // texts whose ink begins left of column 0, which pixel counting could not see because
            // the bitmap cuts them off.
            const auto drawn = platform::InstallDrawnMarkReporter([&](const platform::DrawnMark& mark) {
                leftOfTheStrip += mark.kind == platform::DrawnMark::Kind::Text && mark.ink.left < 0;
            });
            strip.Paint(&target.dc, target.client, "", settings, source);
        }
        const std::string what = platform::Cp1251ToUtf8(c.design + " | " + c.palette);
        EXPECT_EQ(leftOfTheStrip, 0) << what;
        EXPECT_EQ(target.Count(RGB(0, 92, 0)) > 0, c.designShown) << what;
        EXPECT_EQ(target.Count(RGB(64, 0, 0)) > 0, c.paletteShown) << what;
    }
}

// A status text the strip has no room for beside the information items is shown whole: the palette's item gives
// way first, then the design's; a short text leaves both.
TEST_F(StatusStrip, ATextWithoutRoomIsShownWholeAndTheItemsGiveWay) {
    settings.bStatusDesignInfo = settings.bStatusPaletteInfo = true;
    source.design = "10 x 10";
    source.palette = platform::Utf8ToCp1251("Delica, цветов 1103 из 1103");
    const CString summary = platform::Utf8ToCp1251("Режим видимая сторона, бусинок всего 688, поменяли 17");
    // The flag for whole says if the text must be visible to its full extent. The summary costs
    // the palette's item its place, and three summaries in a row cost both.
    const struct Case {
        CString text;
        bool whole, designShown, paletteShown;
    } cases[] = {
        {"text", true, true, true},
        {summary, true, true, false},
        // Wider than the whole strip: it takes all of it.
        {summary + summary + summary, false, false, false},
    };
    for (const Case& c : cases) {
        Strip target;
        std::vector<platform::DrawnMark> texts;
        {
            const auto drawn = platform::InstallDrawnMarkReporter([&](const platform::DrawnMark& mark) {
                // The items' own texts are reported too, so a mark is kept only when its string
                // equals the whole message. A message drawn in pieces or shortened would leave the
                // list empty.
                if (mark.kind == platform::DrawnMark::Kind::Text && mark.utf8 == platform::Cp1251ToUtf8(c.text))
                    texts.push_back(mark);
            });
            strip.Paint(&target.dc, target.client, c.text, settings, source);
        }
        const std::string what = platform::Cp1251ToUtf8(c.text);
        // Must stop the test on failure, because the next check reads the first element.
        ASSERT_EQ(texts.size(), 1u) << what;
        // Equal rectangles for the ink and its shown part mean that nothing was clipped.
        if (c.whole)
            EXPECT_EQ(texts[0].shown, texts[0].ink) << what;
        EXPECT_EQ(target.Count(RGB(0, 92, 0)) > 0, c.designShown) << what;
        EXPECT_EQ(target.Count(RGB(64, 0, 0)) > 0, c.paletteShown) << what;
    }
}

// The frame's border lies on the strip's first pixels: a text, plain or marked, starts a few pixels in.
TEST_F(StatusStrip, TextsStartClearOfTheLeftEdge) {
    settings.bStatusDesignInfo = settings.bStatusPaletteInfo = false;
    const struct Case {
        CString text;
        COLORREF color;
    } cases[] = {
        {"HHHH", RGB(0, 0, 0)},
        {CStatusStrip::FormatPaneText(0, "HHHH"), RGB(255, 0, 0)},
        {CStatusStrip::FormatPaneText(1, "HHHH"), RGB(0, 164, 0)},
    };
    for (const Case& c : cases) {
        Strip target;
        strip.Paint(&target.dc, target.client, c.text, settings, source);
        // Columns 0 and 1 must hold no pixel of the text's colour, and columns 2 to 13 at least
        // one, so the text starts neither on the border nor far from it.
        int edge = 0, inside = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 2; ++x)
                edge += target.dc.GetPixel(x, y) == c.color;
            for (int x = 2; x < 14; ++x)
                inside += target.dc.GetPixel(x, y) == c.color;
        }
        EXPECT_EQ(edge, 0) << c.text;
        EXPECT_GT(inside, 0) << c.text;
    }
}

// The returned flag tells if the display changed: a new bead gives true, the same bead again gives
// false, and hiding works the same way. With the setting off, showing a bead returns false but is
// still remembered.
TEST_F(StatusStrip, OneRepaintPerBeadChange) {
    CBeadHit a, b;
    a.m_part = 0, a.m_beadIndex = 3, a.m_subCellIndex = 0;
    b = a;
    b.m_beadIndex = 4;
    EXPECT_TRUE(strip.ShowBeadInfo(a, settings));
    EXPECT_FALSE(strip.ShowBeadInfo(a, settings));
    EXPECT_TRUE(strip.ShowBeadInfo(b, settings));
    EXPECT_TRUE(strip.HideBeadInfo(settings));
    EXPECT_FALSE(strip.HideBeadInfo(settings));
    settings.bStatusBeadInfo = false;
    EXPECT_FALSE(strip.ShowBeadInfo(a, settings)); // state kept, nothing painted
    EXPECT_TRUE(strip.IsBeadInfoShown());
}

TEST_F(StatusStrip, DisplayCommands) {
    CString text = "status";
    // Each command flips its flag, and the flags start out true. Switching bead information off
    // also empties the status text; switching it on again leaves the text alone.
    strip.OnDisplayCommand(CStatusStrip::kCmdBeadInfo, settings, text);
    EXPECT_FALSE(settings.bStatusBeadInfo);
    EXPECT_EQ(text, "");
    text = "again";
    strip.OnDisplayCommand(CStatusStrip::kCmdBeadInfo, settings, text);
    EXPECT_TRUE(settings.bStatusBeadInfo);
    EXPECT_EQ(text, "again");
    strip.OnDisplayCommand(CStatusStrip::kCmdDesignInfo, settings, text);
    strip.OnDisplayCommand(CStatusStrip::kCmdPaletteInfo, settings, text);
    EXPECT_FALSE(settings.bStatusDesignInfo);
    EXPECT_FALSE(settings.bStatusPaletteInfo);
}

TEST_F(StatusStrip, InformationItemsShowTheirPictures) {
    // The fixture's strip was made before the resources were there; this one has the pictures.
    CStatusStrip withPictures;
    const COLORREF pictureBlue = RGB(40, 90, 190);
    settings.bStatusDesignInfo = settings.bStatusPaletteInfo = false;
    withPictures.Paint(&out.dc, out.client, "text", settings, source);
    // This check with both items off proves that the blue does not come from the strip or the
    // message, so finding it below must mean that a picture was drawn.
    EXPECT_EQ(out.Count(pictureBlue), 0);
    settings.bStatusDesignInfo = settings.bStatusPaletteInfo = true;
    withPictures.Paint(&out.dc, out.client, "text", settings, source);
    EXPECT_GT(out.Count(pictureBlue), 0);
    // The pictures' grey background lets the strip's gradient through.
    EXPECT_EQ(out.Count(RGB(192, 192, 192)), 0);
}

// Adds a settings store of its own for tests that build designs. It is installed after the base
// set-up and dropped before the base tear-down, in reverse order.
class BeadPlaces : public StatusStrip {
protected:
    void SetUp() override {
        StatusStrip::SetUp();
        m_store.Add(platform::testing::OwnSettingsStore());
    }
    void TearDown() override {
        m_store.Clear();
        StatusStrip::TearDown();
    }
    // Builds a design of one red, (200, 0, 0), for the palette entry and the fill alike; a later
    // test looks for that red as the bead's sample. A failed creation is reported with its kind,
    // but the design is still returned.
    static CPattern Make(int kind, int rings) {
        CColorSet palette;
        palette.AddColor(CPaletteColor(CRgbColor(RGB(200, 0, 0)), "C1"));
        CPattern design;
        CDesignParams params;
        params.m_kind = kind;
        params.m_ringCount = rings;
        params.m_beadWidth = params.m_beadHeight = 0.1;
        CFillSpec fill;
        fill.m_fillColor = RGB(200, 0, 0);
        fill.m_effect = 1;
        fill.m_side = kind == KIND_TWISTED_SQUARE ? 1 : 0;
        EXPECT_TRUE(design.CreateFromParams(params, palette, fill)) << kind;
        // As a loaded design has them.
        design.RebuildTopologyMaps();
        return design;
    }
    platform::HookSet m_store;
};

TEST_F(BeadPlaces, DescribeTheBeadByTheDesignsTopology) {
    const struct Case {
        int kind, rings, bead;
        const char* pattern; // UTF-8
    } cases[] = {
        {41, 5, 0, "^ Луч [0-9]+, x -?[0-9]+, y -?[0-9]+ цвет $"},
        {41, 5, 100000, "^№ 100001 цвет $"},
        {110, 3, 0, "^x -?[0-9]+, y -?[0-9]+, луч [0-9]+, (верх|низ)$"},
        {24, 3, 0, "^ 6-многоугольник, лист [0-9]+, x -?[0-9]+, y [0-9]+, цвет $"},
        {27, 3, 5, "^ 9-многоугольник, лист [0-9]+, x -?[0-9]+, y [0-9]+, цвет $"},
        {KIND_TWISTED_SQUARE, 3, 0, "^ Сторона (верх|право|низ|лево), x -?[0-9]+, y [0-9]+, цвет $"},
        {KIND_PEYOTE_TRIANGLE, 3, 0, "^ Сторона (верх|право|лево), x -?[0-9]+, y [0-9]+, цвет $"},
    };
    // The expressions must match the whole text, in UTF-8. The entry with bead 100000 skips both
    // searches below, keeps its index and is described by a number counted from one: 100001.
    for (const Case& c : cases) {
        const CPattern design = Make(c.kind, c.rings);
        CBeadHit hit;
        hit.m_part = 0, hit.m_beadIndex = c.bead, hit.m_subCellIndex = 0;
        // A star's own bead: the first one its visible side shows.
        CStarCellLocation at;
        CDoubleStarCellLocation doubleAt;
        // The index is checked against the bead count before the lookup, so the search ends even
        // if the visible side shows no bead. Double stars and stars have separate maps and
        // location types, hence two loops.
        while (design.IsDoubleStar() && c.bead == 0 && hit.m_beadIndex < design.GetBeadCount() &&
               !design.m_doubleStarCellMap.FindLocation(design.m_visibleSide, hit.m_beadIndex, doubleAt))
            ++hit.m_beadIndex;
        while (design.IsStar() && c.bead == 0 && hit.m_beadIndex < design.GetBeadCount() &&
               !design.m_starCellMap.FindLocation(design.m_visibleSide, hit.m_beadIndex, at))
            ++hit.m_beadIndex;
        const CString text = platform::Cp1251ToUtf8(CStatusStrip::FormatPlaceText(design, hit));
        EXPECT_THAT(text, testing::MatchesRegex(c.pattern)) << c.kind << " " << c.bead;
    }
}

// The description of the bead under the mouse on every topology, with long information items and a long colour
// code: drawn whole, its sample within the band of the items' frames, nothing of it over the items; the items
// give way only when the description needs their room.
TEST_F(BeadPlaces, TheBeadDescriptionSitsWholeInItsArea) {
    settings.bStatusDesignInfo = settings.bStatusPaletteInfo = settings.bStatusBeadInfo = true;
    source.design = platform::Utf8ToCp1251("Реальный размер 134.68 x 141.46 см, 3 900 бусинок");
    source.palette = platform::Utf8ToCp1251(", цветов: отмеченно для использования 4 из 4, использованно 1");
    // Ten by ten beads, each higher than wide, in the same red as the other designs.
    const auto loom = [] {
        CColorSet palette;
        palette.AddColor(CPaletteColor(CRgbColor(RGB(200, 0, 0)), "C1"));
        CPattern design;
        CDesignParams params;
        params.m_beadWidth = 0.1, params.m_beadHeight = 0.15;
        const CSize size(10, 10);
        EXPECT_TRUE(design.CreateLoom(params, palette, RGB(200, 0, 0), 1, &size));
        return design;
    };
    // The ball is derived from a flat triangle design and written into a second pattern, whose
    // topology maps have to be built separately.
    const auto ball = [] {
        CPattern made;
        EXPECT_TRUE(Make(KIND_PEYOTE_TRIANGLE, 3).Build3dBall(0, 0, 0, made));
        made.RebuildTopologyMaps();
        return made;
    };
    const struct Case {
        const char* name;
        std::function<CPattern()> make;
    } designs[] = {
        {"loom", loom},
        {"star", [] { return Make(41, 5); }},
        {"double star", [] { return Make(112, 4); }},
        {"3d ball", ball},
    };
    // The palette's item, beside the text, gives way first.
    const struct Width {
        int width;
        bool design, palette;
    } widths[] = {{1600, true, true}, {1024, true, false}, {500, false, false}};
    std::vector<platform::CutText> cuts;
    // Stays installed for the whole test, so the list must be emptied before each Paint; otherwise
    // a cut text would be blamed on later widths too.
    const auto reporter =
        platform::InstallCutTextReporter([&cuts](const platform::CutText& cut) { cuts.push_back(cut); });
    for (const Case& c : designs) {
        CPattern design = c.make();
        design.GetPart(0).m_palette.GetColor(0)->m_mfgCode = platform::Utf8ToCp1251("DB-0123 Длинное имя цвета");
        // Points at a local of this loop, so it has to be set again for each design before the
        // strip paints.
        source.pattern = &design;
        CBeadHit hit;
        hit.m_part = 0, hit.m_beadIndex = 0, hit.m_subCellIndex = 0;
        CDoubleStarCellLocation doubleAt;
        while (design.IsDoubleStar() && hit.m_beadIndex < design.GetBeadCount() &&
               !design.m_doubleStarCellMap.FindLocation(design.m_visibleSide, hit.m_beadIndex, doubleAt))
            ++hit.m_beadIndex;
        // A search that found nothing ends with the index equal to the bead count, which is no
        // bead.
        ASSERT_LT(hit.m_beadIndex, design.GetBeadCount()) << c.name;
        // The result is ignored: two designs in a row may use the same bead index, which counts as
        // no change, and the bead stays shown.
        strip.ShowBeadInfo(hit, settings);
        for (const Width& w : widths) {
            const std::string what = std::string(c.name) + " at " + std::to_string(w.width);
            CScreenDC screen;
            CDC dc;
            dc.CreateCompatibleDC(&screen);
            CBitmap bitmap;
            bitmap.CreateCompatibleBitmap(&screen, w.width, 22);
            dc.SelectObject(&bitmap);
            cuts.clear();
            strip.Paint(&dc, CRect(0, 0, w.width, 22), "", settings, source);
            for (const platform::CutText& cut : cuts)
                ADD_FAILURE() << what << ": " << (cut.picture ? "picture " : "text ") << cut.utf8 << " cut";
            const int textRight = TextAreaRight(dc, CRect(0, 0, w.width, 22));
            int sample = 0, onEdges = 0, pastArea = 0, designInk = 0, paletteInk = 0;
            for (int y = 0; y < 22; ++y)
                for (int x = 0; x < w.width; ++x) {
                    const COLORREF p = dc.GetPixel(x, y);
                    designInk += p == RGB(0, 92, 0);
                    paletteInk += p == RGB(64, 0, 0);
                    // Keeps strong reds, shaded ones included: (200, 0, 0) passes, while the
                    // palette ink (64, 0, 0) fails on red and the frame (128, 128, 196) on green
                    // and blue.
                    if (GetRValue(p) < 120 || GetGValue(p) > 60 || GetBValue(p) > 60)
                        continue;
                    ++sample;
                    // Rows 0 and 21 are the first and last of a strip 22 high.
                    onEdges += y == 0 || y == 21;
                    pastArea += x >= textRight;
                }
            // Without this minimum the two zero checks below would also pass for a strip with no
            // sample at all.
            EXPECT_GT(sample, 20) << what << ": the sample is shown";
            EXPECT_EQ(onEdges, 0) << what << ": the sample keeps off the strip's edges";
            EXPECT_EQ(pastArea, 0) << what << ": the sample stays in its area";
            EXPECT_EQ(designInk > 0, w.design) << what << ": the design's item";
            EXPECT_EQ(paletteInk > 0, w.palette) << what << ": the palette's item";
        }
    }
}

} // namespace
