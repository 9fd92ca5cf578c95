/*
 * Pins down the picture adjustment: what slider positions mean, how a channel moves, what the undo
 * list keeps and how a session plays changes on a working copy. The session tests use rows of
 * three or four beads with tiny palettes, so a colour change shows as a changed palette index.
 * Their usual course is to activate a page, release a slider and compare indices, and some then
 * close the session into a copy of the design. Positions are raw slider steps, not the values
 * shown to the user.
 */
#include "design/ColorGroup.h"
#include "picture_import/AdjustSession.h"
#include "picture_import/AdjustSettings.h"
#include "picture_import/tests/PictureImportTestSupport.h"

namespace {

using namespace import_test;

TEST(AdjustUndoList, UndoRedoAndANewChangeDropsTheRedo) {
    const auto record = [](int value) {
        CAdjustSettings s;
        s.m_page = 0;
        // Old and new differ by one, so each record is unlike the others and a comparison tells
        // which one came back.
        s.m_old[0] = value - 1;
        s.m_new[0] = value;
        return s;
    };
    CAdjustUndoList list;
    EXPECT_FALSE(list.CanUndo());
    EXPECT_FALSE(list.CanRedo());
    list.Add(record(1));
    list.Add(record(2));
    CAdjustSettings out;
    list.Undo(out);
    EXPECT_EQ(out, record(2));
    list.Undo(out);
    EXPECT_EQ(out, record(1));
    EXPECT_FALSE(list.CanUndo());
    list.Redo(out);
    // Redo hands out the record it puts back. Record 2 is still ahead, so CanRedo holds until
    // record 3 is added.
    EXPECT_EQ(out, record(1));
    EXPECT_TRUE(list.CanRedo());
    list.Add(record(3));
    EXPECT_FALSE(list.CanRedo());
    // Record 2 went: two records are left, 3 and then 1.
    list.Undo(out);
    EXPECT_EQ(out, record(3));
    list.Undo(out);
    EXPECT_EQ(out, record(1));
    EXPECT_FALSE(list.CanUndo());
}

class AdjustSliders : public WithStore {};

// The expected values fix the scales: brightness on page 0 has 5 a step around 51, so 102 gives
// 255. A colour channel on page 2 has 2.5 a step around 41, so 61 gives 50, and 0 gives -102.5,
// shown as -102.
TEST_F(AdjustSliders, ValuesAndLabels) {
    const struct {
        int page, slider, position, value;
        const char* label;
    } cases[] = {
        {0, 0, 102, 255, "Яркость 255"},  {0, 0, 51, 0, "Яркость 0"},         {0, 1, 0, -100, "Контрастность -100"},
        {1, 0, 90, 180, "Оттенок 180"},   {1, 1, 0, -50, "Насыщенность -50"}, {1, 2, 100, 50, "Яркость 50"},
        {2, 0, 0, -102, "Красный -102%"}, {2, 0, 81, 100, "Красный 100%"},    {2, 1, 41, 0, "Зеленый 0%"},
        {2, 2, 61, 50, "Синий 50%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetAdjustSliderValue(c.page, c.slider, c.position), c.value) << c.label;
        EXPECT_EQ(FormatAdjustSliderLabel(c.page, c.slider, c.position), Cp(c.label));
    }
    // Whatever its scale, a slider at its neutral position has to mean no change.
    for (int page = 0; page < ADJUST_PAGE_COUNT; ++page)
        for (size_t s = 0; s < GetAdjustSliders(page).size(); ++s)
            EXPECT_EQ(GetAdjustSliderValue(page, static_cast<int>(s), GetAdjustSliders(page)[s].neutral), 0);
}

// A positive x goes that share of the way to 255, a negative one towards 0, and fractions are
// dropped: 100 + 155 * 0.25 = 138.75 gives 138, and 101 * 0.5 = 50.5 gives 50. An x of -1.025, the
// lowest colour slider value, would pass 0 and has to stop there.
TEST(ApplyChannel, MovesTheChannelTowardsAnEnd) {
    const struct {
        int channel;
        float x;
        int result;
    } cases[] = {{100, 0.25f, 138}, {101, -0.5f, 50}, {0, 1.0f, 255},    {100, 1.0f, 255},
                 {254, 1.0f, 255},  {77, -1.025f, 0}, {255, -1.025f, 0}, {90, 0.0f, 90}};
    for (const auto& c : cases)
        EXPECT_EQ(ApplyChannel(c.channel, c.x), c.result) << c.channel << " " << c.x;
}

// The flag chooses between the words for beads and crosses, and thousands are set apart by a
// space.
TEST_F(AdjustSliders, ZoneCountText) {
    EXPECT_EQ(FormatZoneCount(1234, false), Cp("1 234 бусинок"));
    EXPECT_EQ(FormatZoneCount(7, true), Cp("7 крестиков"));
}

// A design of grey shades with a white in the palette: full brightness turns every bead white.
class AdjustSession : public WithStore {
protected:
    static constexpr COLORREF kWhite = RGB(255, 255, 255);
    // The beads get indices 0, 1, 2, 0; white, index 3, is used by none, so a 3 in a result can
    // only come from an adjustment.
    CPattern m_design = [] {
        CPattern design = RowDesign(PaletteOf({RGB(60, 60, 60), RGB(120, 120, 120), RGB(180, 180, 180), kWhite}), 4, 0);
        for (int i = 0; i < 4; ++i)
            design.GetPart(0).GetBead(i).SetColorIndex(i % 3);
        return design;
    }();

    // One complete slider drag: the position is set, then let go.
    static void Release(CAdjustSession& session, int page, int slider, int position) {
        session.SetPosition(page, slider, position);
        session.Release(page, slider);
    }
};

TEST_F(AdjustSession, FullBrightnessWhitensTheWorkingCopyOnly) {
    CAdjustSession session(m_design);
    int renders = 0;
    session.SetAfterChanged([&] { ++renders; });
    session.Activate(0);
    Release(session, 0, 0, 102);
    EXPECT_EQ(IndicesOf(session.GetWorkingCopy()), (std::vector<int>{3, 3, 3, 3}));
    EXPECT_EQ(IndicesOf(m_design), (std::vector<int>{0, 1, 2, 0}));
    // One call in all, for the released slider; Activate adds none.
    EXPECT_EQ(renders, 1);
    // Close writes to the design it is handed, here a copy with the modified flag cleared, so the
    // flag seen afterwards is Close's doing.
    CPattern design = m_design;
    design.SetModified(false);
    EXPECT_TRUE(session.Close(true, design));
    EXPECT_EQ(IndicesOf(design), (std::vector<int>{3, 3, 3, 3}));
    EXPECT_TRUE(design.IsModified());
}

TEST_F(AdjustSession, OkWithoutChangesWritesNothing) {
    CAdjustSession session(m_design);
    session.Activate(0);
    CPattern design = m_design;
    design.SetModified(false);
    // False means that nothing was written, although the dialog was closed with OK.
    EXPECT_FALSE(session.Close(true, design));
    EXPECT_FALSE(design.IsModified());
    // Cancel after a change leaves the design as it was.
    CAdjustSession changed(m_design);
    changed.Activate(0);
    Release(changed, 0, 0, 102);
    EXPECT_FALSE(changed.Close(false, design));
    EXPECT_EQ(IndicesOf(design), IndicesOf(m_design));
}

TEST_F(AdjustSession, UndoTwiceRedoOnceShowsTheFirstChange) {
    CAdjustSession session(m_design);
    session.Activate(0);
    Release(session, 0, 1, 0); // contrast -100: every channel 128
    const std::vector<int> first = IndicesOf(session.GetWorkingCopy());
    // Of the greys 60, 120, 180 and 255, the one nearest to 128 is 120, index 1.
    EXPECT_EQ(first, (std::vector<int>{1, 1, 1, 1}));
    Release(session, 0, 0, 102);
    EXPECT_EQ(session.Undo(), CAdjustSession::Step::Applied);
    EXPECT_EQ(session.Undo(), CAdjustSession::Step::Applied);
    EXPECT_EQ(IndicesOf(session.GetWorkingCopy()), IndicesOf(m_design));
    EXPECT_EQ(session.Redo(), CAdjustSession::Step::Applied);
    // Only the contrast change is back: its slider is at 0 again, while brightness stands at its
    // neutral 51.
    EXPECT_EQ(session.GetPosition(0, 1), 0);
    EXPECT_EQ(session.GetPosition(0, 0), 51);
    EXPECT_EQ(IndicesOf(session.GetWorkingCopy()), first);
    // The second redo brings back brightness; with both records applied, a third finds nothing.
    EXPECT_EQ(session.Redo(), CAdjustSession::Step::Applied);
    EXPECT_EQ(session.Redo(), CAdjustSession::Step::None);
}

TEST_F(AdjustSession, UndoOfAnotherPageOnlyBringsItBack) {
    CAdjustSession session(m_design);
    session.Activate(0);
    Release(session, 0, 0, 61); // +50
    Release(session, 0, 0, 102);
    session.Activate(1);
    const std::vector<int> shown = IndicesOf(session.GetWorkingCopy());
    // The latest record belongs to page 0 while page 1 is active, so this step only changes the
    // page and leaves the colours alone.
    EXPECT_EQ(session.Undo(), CAdjustSession::Step::Switched);
    EXPECT_EQ(session.GetActivePage(), 0);
    EXPECT_EQ(IndicesOf(session.GetWorkingCopy()), shown);
    // The slider goes back; the page's base, taken when it became active again, already holds the change.
    EXPECT_EQ(session.Undo(), CAdjustSession::Step::Applied);
    // The switching step has used up the record of the second move, so this one undoes the first,
    // from 51 to 61, and the slider lands on 51, not 61.
    EXPECT_EQ(session.GetPosition(0, 0), 51);
    EXPECT_EQ(IndicesOf(session.GetWorkingCopy()), shown);
}

TEST_F(AdjustSession, BackToOriginalKeepsTheHistory) {
    CAdjustSession session(m_design);
    session.Activate(0);
    Release(session, 0, 0, 102);
    session.Activate(2);
    Release(session, 2, 0, 0);
    session.BackToOriginal();
    EXPECT_EQ(IndicesOf(session.GetWorkingCopy()), IndicesOf(m_design));
    // 51, 41 and 45 are the neutral positions of the three sliders, not zero.
    EXPECT_EQ(session.GetPosition(0, 0), 51);
    EXPECT_EQ(session.GetPosition(2, 0), 41);
    EXPECT_EQ(session.GetPosition(1, 0), 45); // never shown, never moved
    // Both records stay: two steps undo, and no third.
    EXPECT_TRUE(session.GetHistory().CanUndo());
    // The test asks only that the step isn't None: the two records belong to different pages, so a
    // step may apply a change or merely switch the page.
    EXPECT_NE(session.Undo(), CAdjustSession::Step::None);
    EXPECT_TRUE(session.GetHistory().CanUndo());
    EXPECT_NE(session.Undo(), CAdjustSession::Step::None);
    EXPECT_FALSE(session.GetHistory().CanUndo());
}

TEST_F(AdjustSession, RgbPageSkipsHiddenSubBeadsAndZoneModeKeepsTheZone) {
    // A red channel at full: grey 60 becomes (255, 60, 60), nearest by L*a*b* among these is the red entry.
    CPattern design = RowDesign(PaletteOf({RGB(60, 60, 60), RGB(255, 60, 60), RGB(255, 255, 255)}), 3, 0);
    // Hides the middle bead through its only tested sub-cell; all three beads start with index 0.
    design.GetPart(0).GetBead(1).m_subCells[0].m_shown = 0;
    struct {
        int page;
        int slider, position;
        std::vector<int> indices;
    } cases[] = {
        {2, 0, 81, {1, 0, 1}},  // the hidden bead keeps its colour on the RGB page
        {0, 0, 102, {2, 2, 2}}, // brightness takes hidden sub-beads too
    };
    for (const auto& c : cases) {
        // A new session for each case, since the working copy keeps the changes of the one before.
        CAdjustSession session(design);
        session.Activate(c.page);
        Release(session, c.page, c.slider, c.position);
        EXPECT_EQ(IndicesOf(session.GetWorkingCopy()), c.indices) << c.page;
    }
    // Bead 0 in the zone, outside-only mode: it keeps its colour.
    design.GetPart(0).GetBead(1).m_subCells[0].m_shown = 1;
    design.AddColorToGroup(0, 0, 0);
    CAdjustSession session(design);
    session.SetZoneMode(1);
    session.Activate(0);
    Release(session, 0, 0, 102);
    // Full brightness turns beads 1 and 2 white, index 2.
    EXPECT_EQ(IndicesOf(session.GetWorkingCopy()), (std::vector<int>{0, 2, 2}));
    // Without a zone no mode other than 0 holds: the design handed back keeps scope 0.
    session.SetZone(CColorGroups());
    CPattern closed = design;
    // The brightness change is still pending, so Close has something to write and hands the scope
    // back with it.
    ASSERT_TRUE(session.Close(true, closed));
    EXPECT_EQ(closed.m_forbiddenZoneScope, 0);
}

} // namespace
