// The bead finder's search and history, the display-only colours, the effect preview, the caption group box and
// the design preview control.

#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "imaging/Image.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Icon.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/tests/DcTestUtil.h"
#include "view/BeadEffectPreview.h"
#include "view/DisplayOnlyColors.h"
#include "view/FindBead.h"
#include "view/GroupBoxPainter.h"
#include "view/PatternPreview.h"
#include "view/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using view_test::MakeLoom;

// A list held in memory that stands in for the dialog's list of colours. The selected row is the
// state that carries over from one search command to the next, so a test can drive a whole series
// of commands on one object.
class TextRows : public IFindBeadRows {
public:
    // A selection of -1 means that no row is selected.
    explicit TextRows(std::vector<CString> rows, int selected = -1) : m_rows(std::move(rows)), m_selected(selected) {}
    int GetRowCount() const override { return static_cast<int>(m_rows.size()); }
    int GetSelectedRow() const override { return m_selected; }
    // Only records the row; the next search starts from it.
    void SelectShowFocus(int row) override { m_selected = row; }
    std::vector<int> GetShownColumns() const override { return {0}; }
    // The position counts within the shown columns, of which there is just one. For a wrong
    // position or row the text is left untouched and false is returned.
    bool GetRowText(int row, int position, CString& text) const override {
        if (position != 0 || row < 0 || row >= GetRowCount())
            return false;
        text = m_rows[static_cast<size_t>(row)];
        return true;
    }
    std::vector<CString> m_rows;
    int m_selected;
};

// An empty search matches only an empty cell, even when searching for a part of the text, where an
// ordinary substring test would accept every cell. Without "contains" the whole cell must be
// equal, so "DB-001" does not find "DB-0012".
TEST(BeadFinder, MatchTable) {
    struct Case {
        CString cell, search;
        bool contains, matchCase, match;
    } cases[] = {
        {"", "", true, false, true},
        {"", "", false, true, true},
        {"A12", "", true, false, false},
        {"", "a", true, false, false},
        {"DB-0012", "b-00", true, false, true},
        {"DB-0012", "b-00", true, true, false},
        {"DB-0012", "B-00", true, true, true},
        {"db-0012", "DB-0012", false, false, true},
        {"db-0012", "DB-0012", false, true, false},
        {"DB-0012", "DB-001", false, false, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(FindBeadMatch(k.cell, k.search, k.contains, k.matchCase), k.match)
            << k.cell << " / " << k.search << " " << k.contains << k.matchCase;
}

// The results carry message texts, so these tests need the program's strings loaded.
class BeadFinderSearch : public WithProgramStrings {};

TEST_F(BeadFinderSearch, CommandsOnEmptyLastAndFirstRows) {
    const CFindBeadOptions options;
    TextRows empty({});
    for (const UINT command : {ID_FIND_FIRST, ID_FIND_NEXT, ID_FIND_PREVIOUS}) {
        const CFindBeadResult r = RunBeadSearch(empty, command, "1", options);
        EXPECT_EQ(r.status, IDS_FIND_NOT_FOUND) << command;
        // Colours are stored as 0x00BBGGRR: this is dark red for a failure, and 0x008000 below is
        // dark green.
        EXPECT_EQ(r.color, 0x000080u);
        EXPECT_EQ(platform::Cp1251ToUtf8(r.text), "Цвет не найден");
    }

    TextRows last({"11", "20", "31"}, 2);
    // The selected row "31" contains the text itself, so this also shows that Next begins after
    // the selection. Running out of rows has its own status, keeps the green colour and leaves the
    // selection where it was.
    CFindBeadResult r = RunBeadSearch(last, ID_FIND_NEXT, "1", options);
    EXPECT_EQ(r.status, IDS_FIND_NO_MORE);
    EXPECT_EQ(r.color, 0x008000u);
    EXPECT_EQ(last.m_selected, 2);

    TextRows first({"11", "20", "31"}, 0);
    r = RunBeadSearch(first, ID_FIND_PREVIOUS, "1", options);
    EXPECT_EQ(r.status, IDS_FIND_NOT_FOUND);
    // With no row selected there is nothing before the selection, so Previous fails although two
    // rows match.
    TextRows none({"11", "20", "31"});
    EXPECT_EQ(RunBeadSearch(none, ID_FIND_PREVIOUS, "1", options).status, IDS_FIND_NOT_FOUND);

    // Row 0 is still selected and is found at once, so Find, unlike Next, includes the selected
    // row. The count covers all matches, "11" and "31", not just the one found.
    r = RunBeadSearch(first, ID_FIND_FIRST, "1", options);
    EXPECT_EQ(r.found, 0);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.color, 0x008000u);
    EXPECT_EQ(platform::Cp1251ToUtf8(r.text), "Всего цветов 2");
    // Skips "20" and lands on row 2. The step back below works only because this search moved the
    // selection.
    r = RunBeadSearch(first, ID_FIND_NEXT, "1", options);
    EXPECT_EQ(r.found, 2);
    r = RunBeadSearch(first, ID_FIND_PREVIOUS, "1", options);
    EXPECT_EQ(r.found, 0);

    // Find starts at the selection and turns back when nothing lies ahead.
    TextRows back({"11", "20", "30"}, 2);
    // The selected "30" does not match and is the last row, so the search wraps round to row 0.
    EXPECT_EQ(RunBeadSearch(back, ID_FIND_FIRST, "1", options).found, 0);
    // An attribute no longer shown matches nothing.
    CFindBeadOptions gone;
    gone.columnPosition = -1;
    EXPECT_EQ(RunBeadSearch(back, ID_FIND_FIRST, "1", gone).status, IDS_FIND_NOT_FOUND);
    EXPECT_EQ(FindColumnPosition({3, 0, 17}, 17), 2);
    EXPECT_EQ(FindColumnPosition({3, 0}, 17), -1);
    // Attribute 17 is left out when others are shown, but kept when it is the only one, so the
    // list does not become empty.
    EXPECT_EQ(GetFinderAttributes({3, 17, 0}), (std::vector<int>{3, 0}));
    EXPECT_EQ(GetFinderAttributes({17}), (std::vector<int>{17}));
}

TEST(BeadFinderHistory, OrderLimitAndStoredForm) {
    std::vector<CString> history = {"a", "b", "c"};
    // An entry already present moves to the front instead of being added twice; the others keep
    // their order.
    EnterFindHistory(history, "b", 10);
    EXPECT_EQ(history, (std::vector<CString>{"b", "a", "c"}));
    EnterFindHistory(history, "b", 10);
    EXPECT_EQ(history, (std::vector<CString>{"b", "a", "c"}));
    // An empty text is not remembered.
    EnterFindHistory(history, "", 10);
    EXPECT_EQ(history.size(), 3u);
    // Three old and twelve new entries make fifteen. The limit of ten drops the oldest, leaving
    // "n11" down to "n2".
    for (int i = 0; i < 12; ++i)
        EnterFindHistory(history, "n" + std::to_string(i), 10);
    EXPECT_EQ(history.size(), 10u);
    EXPECT_EQ(history.front(), "n11");

    const std::vector<BYTE> bytes = EncodeFindHistory(history, 10);
    EXPECT_EQ(DecodeFindHistory(bytes, 10), history);
    // A smaller limit on reading shortens the list rather than refusing it.
    EXPECT_EQ(DecodeFindHistory(bytes, 3).size(), 3u);
    std::vector<BYTE> noNul = bytes;
    // The last byte ends the last entry. Without it the whole history is refused, not just that
    // entry.
    noNul.pop_back();
    EXPECT_TRUE(DecodeFindHistory(noNul, 10).empty());
    std::vector<BYTE> tooMany = bytes;
    // The head now claims more than the bytes after it can supply, and decoding must give up
    // instead of reading past the end.
    tooMany[0] = 0xFF;
    tooMany[1] = 0xFF;
    EXPECT_TRUE(DecodeFindHistory(tooMany, 10).empty());
    // Too short even for the head.
    EXPECT_TRUE(DecodeFindHistory({1, 2}, 10).empty());
}

TEST(BeadFinderHistory, RegistryRoundTrip) {
    // The test's own settings store is in force while this object lives, so the round trip starts
    // from an empty history.
    platform::HookSet store;
    store.Add(platform::testing::OwnSettingsStore());
    EXPECT_TRUE(LoadFindHistory(10).empty());
    StoreFindHistory({"x1", "y2"}, 10);
    EXPECT_EQ(LoadFindHistory(10), (std::vector<CString>{"x1", "y2"}));
    // The length is given because the value contains zero bytes. Its head says 5, but only an
    // unterminated "ab" follows, so loading falls back to an empty history.
    CRegistryWriteKey(ProgramKeyPath, HKEY_CURRENT_USER).SetBinary(kFindHistoryValue, "\x05\0\0\0ab", 6);
    EXPECT_TRUE(LoadFindHistory(10).empty());
}

TEST(BeadFinderPlacement, AboveTheListBelowTheRowInsideTheScreen) {
    // The right edges line up, so left = 600 - 200 = 400. The bottom is one pixel above the list's
    // top: 399, and the top is 399 - 100 = 299.
    EXPECT_EQ(PlaceFinderAboveList(CSize(200, 100), CRect(300, 400, 600, 700)), CRect(400, 299, 600, 399));
    // The finder would start at 49 - 100 = -51, so its top is held at 0.
    EXPECT_EQ(PlaceFinderAboveList(CSize(200, 100), CRect(300, 50, 600, 700)).top, 0);
    const CSize screen(1000, 800);
    // The finder goes seven pixels below the row, 216 + 7 = 223, and keeps its horizontal place.
    EXPECT_EQ(RepositionFinder(CRect(100, 0, 300, 100), CRect(0, 200, 500, 216), screen), CRect(100, 223, 300, 323));
    // Below the row it would end at 723 + 100 = 823, past the screen's 800. It goes above instead,
    // with its bottom seven pixels over the row: 700 - 7 = 693.
    EXPECT_EQ(RepositionFinder(CRect(100, 0, 300, 100), CRect(0, 700, 500, 716), screen), CRect(100, 593, 300, 693));
    // It would reach x = 1100 and is pushed back to the screen's edge; the next case does the same
    // on the left.
    EXPECT_EQ(RepositionFinder(CRect(900, 0, 1100, 100), CRect(0, 200, 500, 216), screen).right, 1000);
    EXPECT_EQ(RepositionFinder(CRect(-50, 0, 150, 100), CRect(0, 200, 500, 216), screen).left, 0);
}

// The parts' beads, palettes and marks, the things the dialog touches.
bool SameDesign(const CPattern& a, const CPattern& b) {
    if (a.GetPartCount() != b.GetPartCount() || a.m_colorGroups.size() != b.m_colorGroups.size())
        return false;
    for (int p = 0; p < a.GetPartCount(); ++p) {
        const CColorSet& pa = a.GetPart(p).m_palette;
        const CColorSet& pb = b.GetPart(p).m_palette;
        // The counts must agree before the loop below, which looks up every index of the first
        // palette in the second as well.
        if (pa.GetColorCount() != pb.GetColorCount())
            return false;
        for (int i = 0; i < pa.GetColorCount(); ++i)
            if (pa.GetColor(i)->m_color.GetColorRef() != pb.GetColor(i)->m_color.GetColorRef())
                return false;
        for (int bead = 0; bead < a.GetPart(p).GetBeadCount(); ++bead)
            if (a.HasColorGroup(p, bead) != b.HasColorGroup(p, bead))
                return false;
    }
    return true;
}

TEST(DisplayOnlyColors, WashOutBySliderPosition) {
    // Each channel moves towards white by (20 - position) / 20 of the distance left. For black at
    // 1 that is 255 * 19 / 20 = 242.25, cut to 242; at 6 it is 178.5, cut to 178. At 20 nothing
    // changes.
    EXPECT_EQ(WashOutColor(RGB(0, 0, 0), 1), RGB(242, 242, 242));
    EXPECT_EQ(WashOutColor(RGB(0, 0, 0), 6), RGB(178, 178, 178));
    EXPECT_EQ(WashOutColor(RGB(10, 200, 77), 20), RGB(10, 200, 77));
}

TEST(DisplayOnlyColors, UnchosenColoursWashedMarksToggledCopyRestored) {
    CPattern design = MakeLoom(3, 2, 4);
    // Marked before the dialog object is made, so this mark belongs to the state that Restore has
    // to bring back.
    design.AddColorToGroup(0, 5, 0);
    const CPattern before = design;
    CDisplayOnlyColorsCore dialog(design);
    const auto colorOf = [&design](int i) { return design.GetPart(0).m_palette.GetColor(i)->m_color.GetColorRef(); };

    // Nothing is chosen and the slider is one step short of no wash at all, so even the weakest
    // wash must alter all six colours.
    dialog.Refresh(0, {}, 20 - 1, false);
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(colorOf(i), view_test::kPaletteColors[i]) << i;
    // The colours come back exactly although the previous call had washed them: each refresh works
    // from the kept copy, so washes do not pile up.
    dialog.Refresh(0, {0, 1, 2, 3, 4, 5}, 1, false);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(colorOf(i), view_test::kPaletteColors[i]) << i;

    dialog.Refresh(0, {1}, 6, true);
    EXPECT_EQ(colorOf(1), view_test::kPaletteColors[1]);
    EXPECT_EQ(colorOf(0), WashOutColor(view_test::kPaletteColors[0], 6));
    // Bead i carries colour i: bead 1 is marked, the copy's mark on bead 5 stays, a chosen marked bead toggles off.
    EXPECT_TRUE(design.HasColorGroup(0, 1));
    EXPECT_TRUE(design.HasColorGroup(0, 5));
    EXPECT_FALSE(design.HasColorGroup(0, 0));
    // Bead 5 carries a mark in the copy, so choosing its colour takes the mark away.
    dialog.Refresh(0, {5}, 6, true);
    EXPECT_FALSE(design.HasColorGroup(0, 5));
    dialog.Mark({1}, false);
    EXPECT_FALSE(design.HasColorGroup(0, 1));
    dialog.Mark({1}, true);
    EXPECT_TRUE(design.HasColorGroup(0, 1));

    // Both kinds of change must be undone: the washed palette and the mark on bead 5 that the last
    // refresh removed.
    dialog.Restore();
    EXPECT_TRUE(SameDesign(design, before));
    EXPECT_TRUE(design.HasColorGroup(0, 5));
}

TEST(BeadEffectPreview, EffectRangeBeadRectAndDepthOnTheCopy) {
    CPattern design = MakeLoom(2, 2, 4);
    // Forty entries give every effect code from 0 to 36 a depth of its own to read.
    design.m_effectSettings.assign(40, 5);
    CBeadEffectPreview preview(design, &design.GetPart(0).m_palette);
    EXPECT_TRUE(preview.SetEffect(36));
    EXPECT_FALSE(preview.SetEffect(37));
    EXPECT_FALSE(preview.SetEffect(-1));
    preview.SetDepth(90);
    // The depth set on the preview must not reach the caller's design.
    EXPECT_EQ(design.m_effectSettings[3], 5);
    // The depth reaches the painted bead, on the copy only: a preview made afterwards paints the design's depth.
    const auto painted = [](CBeadEffectPreview& p, int effect) {
        // A fresh canvas for each painting, so that equal checksums mean equal pictures.
        TestCanvas t(60, 60, RGB(1, 2, 3));
        p.SetEffect(effect);
        p.Paint(&t.dc, CRect(0, 0, 60, 60), RGB(9, 9, 9));
        return t.Checksum();
    };
    int deeper = 0;
    for (int effect = 0; effect <= 36; ++effect) {
        CBeadEffectPreview deep(design, &design.GetPart(0).m_palette);
        deep.SetDepth(90);
        CBeadEffectPreview later(design, &design.GetPart(0).m_palette), five(design, &design.GetPart(0).m_palette);
        five.SetDepth(5);
        // The later preview was made after another had been set to 90. It must paint like one set
        // explicitly to the design's own depth of 5.
        EXPECT_EQ(painted(later, effect), painted(five, effect)) << effect;
        // Counts the effects whose picture depends on the depth. The test asks only for at least
        // one, not for all of them.
        deeper += painted(deep, effect) != painted(later, effect) ? 1 : 0;
    }
    EXPECT_GT(deeper, 0);
    EXPECT_TRUE(CBeadEffectPreview::GetBeadRect(CRect(0, 0, 2, 2)).IsRectEmpty());
    // The bead is a centred square one pixel inside the shorter side: 40 - 2 = 38, and left = (60
    // - 38) / 2 = 11. For the 2 x 2 area above, that leaves nothing.
    EXPECT_EQ(CBeadEffectPreview::GetBeadRect(CRect(0, 0, 60, 40)), CRect(11, 1, 49, 39));

    // The petite stitch sits in the lower right quarter: the codes refused above left it chosen.
    TestCanvas c(60, 60, RGB(1, 2, 3));
    preview.Paint(&c.dc, CRect(0, 0, 60, 60), RGB(9, 9, 9));
    const CRect bead = CBeadEffectPreview::GetBeadRect(CRect(0, 0, 60, 60));
    int upperLeft = 0, lowerRight = 0;
    for (int y = bead.top; y < bead.bottom; ++y)
        for (int x = bead.left; x < bead.right; ++x) {
            if (c.At(x, y) == RGB(9, 9, 9))
                continue;
            // Pixels in the backdrop colour were skipped, so these counts cover bead pixels only.
            // The centre of the 60 x 60 area is at 30.
            lowerRight += x >= 30 && y >= 30;
            upperLeft += x < 30 && y < 30;
        }
    EXPECT_GT(lowerRight, 0);
    EXPECT_EQ(upperLeft, 0);

    // No parts and no palette: still a bead, no crash.
    CPattern bare;
    CBeadEffectPreview empty(bare, nullptr);
    TestCanvas d(40, 40, RGB(1, 2, 3));
    empty.Paint(&d.dc, CRect(0, 0, 40, 40), RGB(9, 9, 9));
    // Here the bead rectangle is empty as well, the smallest case the painter has to survive.
    empty.Paint(&d.dc, CRect(0, 0, 2, 2), RGB(9, 9, 9));
}

TEST(GroupBox, CaptionPlacesTextByAlignmentAndIcon) {
    TestCanvas c(200, 40);
    CFont font;
    font.CreatePointFont(80, "MS Sans Serif");
    CGroupBoxLooks looks;
    const CRect inner(0, 0, 200, 40);
    // The caption is measured with a space on each side, in the font used for drawing, since the
    // expected positions below depend on that width. The canvas's earlier font is selected again
    // before the box is drawn.
    const CSize extent = [&] {
        CFont* old = c.dc.SelectObject(&font);
        const CSize s = c.dc.GetTextExtent(CString(" Box "));
        c.dc.SelectObject(old);
        return s;
    }();
    EXPECT_EQ(DrawGroupBox(&c.dc, inner, "Box", &font, nullptr, looks), 8);
    // The frame's top edge is a dark line with a white one directly beneath it, which gives the
    // etched look.
    EXPECT_EQ(c.At(150, 15), 0x608080u);
    EXPECT_EQ(c.At(150, 16), 0xFFFFFFu);
    looks.alignment = GROUP_ALIGN_RIGHT;
    // The function returns the caption's left edge. The margin of 8 now counts from the right
    // side, while centring below uses no margin.
    EXPECT_EQ(DrawGroupBox(&c.dc, inner, "Box", &font, nullptr, looks), 200 - 8 - extent.cx);
    looks.alignment = GROUP_ALIGN_CENTER;
    EXPECT_EQ(DrawGroupBox(&c.dc, inner, "Box", &font, nullptr, looks), (200 - extent.cx) / 2);
    looks.alignment = GROUP_ALIGN_LEFT;
    // Opaque green, so that the icon's pixels can be told from the frame and the background.
    std::vector<uint32_t> argb(16 * 16, 0xFF00FF00);
    HICON icon = CreateIconFromArgb(16, 16, argb.data());
    EXPECT_EQ(DrawGroupBox(&c.dc, inner, "Box", &font, icon, looks), 13);
    EXPECT_EQ(c.At(5, 5), RGB(0, 255, 0));
    looks.noCaptionText = true;
    // INT_MIN says that no caption was placed, even though a text was passed; callers must not use
    // it as a position.
    EXPECT_EQ(DrawGroupBox(&c.dc, inner, "Box", &font, icon, looks), INT_MIN);
    DestroyIcon(icon);
}

TEST(PatternPreview, FittedPictureAndNoPictureForADesignWithoutSize) {
    CPattern design = MakeLoom(4, 2, 8);
    std::unique_ptr<CImage> image;
    // The 4 x 2 design is twice as wide as high, so the width of 200 limits it and the picture
    // becomes 200 x 100, without padding.
    ASSERT_TRUE(RenderPatternPreview(design, CRect(0, 0, 200, 200), 2, 0xA4A4A4, image));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 200);
    EXPECT_EQ(image->GetHeight(), 100);
    CImage* kept = image.get();
    CPattern flat;
    // A design without size is refused and the caller's picture stays: the pointer comparison
    // shows that it was neither replaced nor released.
    EXPECT_FALSE(RenderPatternPreview(flat, CRect(0, 0, 200, 200), 2, 0xA4A4A4, image));
    EXPECT_EQ(image.get(), kept);
    TestCanvas c(200, 200);
    PaintPatternPreview(&c.dc, CRect(0, 0, 200, 200), 0xA4A4A4, image.get());
    // The picture is 100 high and centred in 200, so a band of 50 rows above it shows the
    // background; the point below lies within the picture.
    EXPECT_EQ(c.At(100, 10), 0xA4A4A4u);
    EXPECT_NE(c.At(100, 100), 0xA4A4A4u);
}

} // namespace
