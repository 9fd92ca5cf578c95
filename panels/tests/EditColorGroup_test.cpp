// The colour replacement dialog's rules: Apply and its errors, its own history, OK and Cancel, the counts of a
// star's edited side, parts with their own palettes, marking and the metric.

#include "foundation/StringResources.h"
#include "panels/EditColorGroupModel.h"
#include "panels/MetricCombo.h"
#include "panels/tests/PanelsTestSupport.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

namespace {

using namespace panels_test;

// Each test starts from one loom part whose six beads use colours 0 1 2 1 3 0 of a five-colour
// palette. Colour 4 is in the palette but on no bead, so a bead showing it afterwards must have
// been written by Apply. The models edit host.design directly, and host counts the notifications
// they send, which is how the tests see redraws and resets.
class EditColorGroupTest : public WithStoreAndBoxes {
protected:
    void SetUp() override {
        WithStoreAndBoxes::SetUp();
        MakeLoom(host.design, {0, 1, 2, 1, 3, 0}, MakePalette(5));
    }
    FakeHost host;
};

// The model is new for each case but the design is shared, so a refusal that wrote anything would
// also spoil the cases after it. The three refusals are no source, no target (-1), and a single
// source equal to the target.
TEST_F(EditColorGroupTest, SelectionErrorsLeaveDesignAndHistoryAlone) {
    struct Case {
        std::vector<int> sources;
        int target;
        UINT message;
    } cases[] = {
        {{}, 2, IDS_SELECT_UPPER_COLOR},
        {{1}, -1, IDS_SELECT_LOWER_COLOR},
        {{2}, 2, IDS_SAME_SOURCE_AND_TARGET},
    };
    for (const Case& c : cases) {
        CEditColorGroupModel model(host);
        const std::vector<int> before = ColorsOf(host.design, 0);
        EXPECT_FALSE(model.Apply(c.sources, c.target));
        // This is a fatal check because back() on an empty list is undefined behaviour.
        ASSERT_FALSE(m_boxes.Boxes().empty());
        EXPECT_EQ(m_boxes.Boxes().back().text, LoadResString(c.message));
        // The mask cuts the icon bits out of the flags, so the check doesn't depend on which
        // buttons the box has.
        EXPECT_EQ(m_boxes.Boxes().back().flags & MB_ICONMASK, MB_ICONERROR);
        EXPECT_EQ(ColorsOf(host.design, 0), before);
        EXPECT_FALSE(model.CanUndo()) << "a refused Apply is no step";
        EXPECT_FALSE(host.design.IsModified());
    }
}

// A target equal to the only source is refused, but a target that is one of several sources is
// allowed. Here beads of 0 and 1 turn into 2, the bead that already has 2 stays, and colour 3
// isn't selected and survives. The whole replacement costs the host one dims call and one redraw,
// however many sources there are.
TEST_F(EditColorGroupTest, TargetAmongSourcesKeepsItsBeads) {
    CEditColorGroupModel model(host);
    ASSERT_TRUE(model.Apply({0, 2, 1}, 2));
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{2, 2, 2, 2, 3, 2}));
    EXPECT_TRUE(host.design.IsModified());
    EXPECT_EQ(host.dims, 1);
    EXPECT_EQ(host.redraws, 1);
    EXPECT_TRUE(model.CanUndo());
    EXPECT_FALSE(model.CanRedo());
}

// The beads go from 0 1 2 1 3 0 to 4 1 2 1 3 4 and then to 4 4 2 4 3 4, and the undos walk back
// through the same states. Each step has to restore exact indices: after the second Apply, beads
// that came from 0 and from 1 both hold 4, so a reverse replacement could not tell them apart.
TEST_F(EditColorGroupTest, UndoRedoAndApplyAfterUndoDropsRedo) {
    CEditColorGroupModel model(host);
    ASSERT_TRUE(model.Apply({0}, 4));
    ASSERT_TRUE(model.Apply({1}, 4));
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{4, 1, 2, 1, 3, 4}));
    EXPECT_TRUE(model.CanRedo());
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 1, 2, 1, 3, 0}));
    // Undoing the last step also brings back the modified flag from before the first Apply, not
    // only the colours.
    EXPECT_FALSE(host.design.IsModified());
    EXPECT_FALSE(model.CanUndo());
    ASSERT_TRUE(model.Redo());
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{4, 1, 2, 1, 3, 4}));
    // A new Apply while a redo is waiting cuts that redo off. The history is now 0 to 4 followed
    // by 3 to 2, and the step 1 to 4 can't be reached any more.
    ASSERT_TRUE(model.Apply({3}, 2));
    EXPECT_FALSE(model.CanRedo());
    EXPECT_FALSE(model.Redo());
    // Two steps back lead to the start: the step undone before the new Apply is gone.
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{4, 1, 2, 1, 3, 4}));
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 1, 2, 1, 3, 0}));
    EXPECT_FALSE(model.CanUndo());
}

// Both ways of closing are run on one design. The inner scope ends the cancelled model before the
// next one opens, and the second half relies on Cancel having put the design back fully.
TEST_F(EditColorGroupTest, CancelRestoresDesignAndFlagOkEmptiesTheViewsUndo) {
    {
        CEditColorGroupModel model(host);
        ASSERT_TRUE(model.Apply({0}, 3));
        ASSERT_TRUE(model.Apply({1}, 3));
        // One step is still applied and one waits for redo when Cancel comes, so Cancel has to
        // return to the opening state from the middle of the history.
        model.Undo();
        model.OnCancel();
        EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 1, 2, 1, 3, 0}));
        EXPECT_FALSE(host.design.IsModified());
        EXPECT_EQ(host.undoResets, 0);
    }
    CEditColorGroupModel model(host);
    ASSERT_TRUE(model.Apply({0}, 3));
    model.OnOK();
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{3, 1, 2, 1, 3, 3}));
    EXPECT_TRUE(host.design.IsModified());
    // OK empties the view's undo once because the colours have changed underneath it. After Cancel
    // the design is as it was, so that undo is left alone.
    EXPECT_EQ(host.undoResets, 1);
}

TEST_F(EditColorGroupTest, OtherPartsReplaceTheSameMfgCodesInTheirOwnPalettes) {
    // The palette of part 1 holds C3 and C0 in other places and lacks C4.
    CColorSet other;
    // In this palette X9 is index 0, C3 is 1 and C0 is 2. Replacing 0 by 3 in part 0 means C0 by
    // C3, which here is index 2 by index 1, so beads 0 1 2 2 become 0 1 1 1. Reusing part 0's
    // indices would change the X9 bead instead.
    other.AddColor(MakeColor(RGB(1, 2, 3), "X9"));
    other.AddColor(MakeColor(RGB(60, 170, 40), "C3"));
    other.AddColor(MakeColor(RGB(0, 200, 40), "C0"));
    AddPart(host.design, {0, 1, 2, 2}, other);
    CEditColorGroupModel model(host);
    ASSERT_TRUE(model.Apply({0}, 3));
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{3, 1, 2, 1, 3, 3}));
    EXPECT_EQ(ColorsOf(host.design, 1), (std::vector<int>{0, 1, 1, 1}));
    // A target its palette lacks: part 1 keeps its beads.
    ASSERT_TRUE(model.Apply({3}, 4));
    // Apply still succeeds, because part 0 has C4 and its beads change. A part that can't find the
    // target code is skipped without failing the whole step.
    EXPECT_EQ(ColorsOf(host.design, 1), (std::vector<int>{0, 1, 1, 1}));
}

TEST_F(EditColorGroupTest, StarWithBothSidesOffEditsAndCountsTheVisibleSideOnly) {
    host.design.m_kind = 39;
    host.design.m_visibleSide = 0;
    // Sides: front, back, both, front, back, front; the view shows the front side's beads.
    const BYTE sides[] = {1, 2, 3, 1, 2, 1};
    // A reference, not a copy, so the later check on bead 1 reads the live design and would notice
    // if counting had switched hidden beads on.
    CBeadCells& beads = host.design.GetPart(0).m_beads;
    for (size_t i = 0; i < beads.size(); ++i) {
        beads[i].m_side = sides[i];
        beads[i].SetShown(sides[i] != 2);
    }
    CEditColorGroupModel model(host);
    model.m_bothSides = false;
    CColorSet counted = model.GetCountedPalette();
    EXPECT_EQ(counted.GetColor(0)->m_count, 2u); // beads 0 and 5, both on the front
    EXPECT_EQ(counted.GetColor(1)->m_count, 1u); // bead 3 only; bead 1 is on the back
    model.m_bothSides = true;
    counted = model.GetCountedPalette();
    // With both sides on, bead 1 on the back joins bead 3, so colour 1 counts two.
    EXPECT_EQ(counted.GetColor(1)->m_count, 2u);
    // The working design was not touched by counting.
    EXPECT_EQ(beads[1].m_subCells[0].m_shown, 0);

    model.m_bothSides = false;
    // Only bead 3 changes here; bead 1 has the same colour but lies on the back. The second Apply,
    // with both sides on, finds colour 1 left on bead 1 alone.
    ASSERT_TRUE(model.Apply({1}, 4));
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 1, 2, 4, 3, 0}));
    model.m_bothSides = true;
    ASSERT_TRUE(model.Apply({1}, 4));
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 4, 2, 4, 3, 0}));
}

// MarkSelected compares the selection with the last one it marked and returns false without
// invalidating when they are equal. A new model remembers an empty selection, so an empty first
// call is also no work. The arguments of IsColorInGroup are part, bead and sub-cell, not a colour.
TEST_F(EditColorGroupTest, MarkingWalksOnlyANewSelection) {
    CEditColorGroupModel model(host);
    EXPECT_FALSE(model.MarkSelected({}));
    EXPECT_TRUE(model.MarkSelected({1}));
    EXPECT_TRUE(host.design.IsColorInGroup(0, 1, 0));
    EXPECT_TRUE(host.design.IsColorInGroup(0, 3, 0));
    EXPECT_FALSE(host.design.IsColorInGroup(0, 0, 0));
    EXPECT_EQ(host.invalidations, 1);
    // The same selection again does no work.
    EXPECT_FALSE(model.MarkSelected({1}));
    EXPECT_EQ(host.invalidations, 1);
    EXPECT_TRUE(model.MarkSelected({0, 2}));
    EXPECT_EQ(host.invalidations, 2);
    // Marks of the former selection are dropped, not added to: beads 1 and 3 had colour 1, which
    // is no longer selected.
    EXPECT_FALSE(host.design.IsColorInGroup(0, 1, 0));
    EXPECT_TRUE(host.design.IsColorInGroup(0, 0, 0));
    EXPECT_TRUE(host.design.IsColorInGroup(0, 2, 0));
    // Switching marking off forgets the selection and clears the marks.
    model.SetShowSelected(false, {0, 2});
    EXPECT_FALSE(host.design.HasColorGroups());
    EXPECT_TRUE(model.GetMarkedSelection().empty());
}

// The fields are only assigned and no save is called, so the inner scope matters: the values are
// stored by the time the first model has been destroyed, and the second model reads them when it
// is built.
TEST_F(EditColorGroupTest, CheckBoxesAreStoredAndTheMetricKeptForTheRun) {
    {
        CEditColorGroupModel model(host);
        EXPECT_FALSE(model.m_autoSort);
        model.m_autoSort = true;
        model.m_bothSides = true;
    }
    CEditColorGroupModel model(host);
    EXPECT_TRUE(model.m_autoSort);
    EXPECT_TRUE(model.m_bothSides);
    EXPECT_FALSE(model.m_showSelected);

    EXPECT_EQ(GetColorGroupMetric(), 0);
    SetColorGroupMetric(2);
    EXPECT_EQ(GetColorGroupMetric(), 2);
    // The metric lives outside any model and would carry over into later tests in the same
    // process, where 0 is expected as the start value.
    SetColorGroupMetric(0);
}

// The combo relies on a metric's number being its position in the list. A stored number outside 0
// to 2, such as 7 or -1, selects the first entry.
TEST_F(EditColorGroupTest, MetricEntriesAndSortByDistance) {
    const std::vector<CMetricEntry> entries = GetMetricComboEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].m_text, Cp("Солнце"));
    EXPECT_EQ(entries[1].m_text, Cp("Луна"));
    EXPECT_EQ(entries[2].m_text, Cp("Венера"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(entries[i].m_metric, i);
    EXPECT_EQ(GetMetricComboSelection(1), 1);
    EXPECT_EQ(GetMetricComboSelection(7), 0);
    EXPECT_EQ(GetMetricComboSelection(-1), 0);

    const std::vector<CPaletteColor> rows = {MakeColor(RGB(0, 0, 0), "K"), MakeColor(RGB(250, 0, 0), "R"),
                                             MakeColor(RGB(200, 10, 10), "r"), MakeColor(RGB(250, 0, 0), "R2")};
    std::vector<int> items = {0, 1, 2, 3};
    // Rows 1 and 3 are the same colour, 5 away from the reference in red, so they tie and must
    // keep their input order. Row 2 is further off and black comes last, which gives 1 3 2 0. The
    // items are row numbers; the rows themselves aren't moved.
    SortItemsByDistance(items, rows, MakeColor(RGB(255, 0, 0), "ref"), 1);
    EXPECT_EQ(items, (std::vector<int>{1, 3, 2, 0}));
}

} // namespace

namespace {

// Both snapshots are taken before anything is changed. One covers all parts, the other only part
// 1, and each also keeps the design's modified flag.
TEST(ColorIndexSnapshot, RestoresIndicesAndFlagOnlyOntoTheSameLayout) {
    using namespace panels_test;
    CPattern design;
    MakeLoom(design, {0, 1, 2}, MakePalette(3));
    AddPart(design, {2, 2}, MakePalette(3));
    const CColorIndexSnapshot all(design);
    const CColorIndexSnapshot partOne(design, 1);
    design.GetPart(0).GetBead(0).m_subCells[0].m_colorIndex = 2;
    design.GetPart(1).GetBead(1).m_subCells[0].m_colorIndex = 0;
    design.SetModified(true);
    ASSERT_TRUE(partOne.RestoreTo(design));
    // Bead 0 of part 0 keeps its changed colour 2, because the snapshot of part 1 writes to that
    // part alone. The modified flag belongs to the whole design and is restored all the same.
    EXPECT_EQ(ColorsOf(design, 0), (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(ColorsOf(design, 1), (std::vector<int>{2, 2}));
    EXPECT_FALSE(design.IsModified());
    ASSERT_TRUE(all.RestoreTo(design));
    EXPECT_EQ(ColorsOf(design, 0), (std::vector<int>{0, 1, 2}));
    // A bead more, a sub-cell more or a part less: refused, nothing written.
    design.GetPart(1).GetBead(0).m_subCells.push_back(SubCell(1));
    // This change shows whether a refused restore writes anything. Part 0 still matches the
    // snapshot, so code that checked the layout part by part while writing would turn this 1 back
    // into 2.
    design.GetPart(0).GetBead(2).m_subCells[0].m_colorIndex = 1;
    EXPECT_FALSE(all.RestoreTo(design));
    EXPECT_EQ(ColorsOf(design, 0), (std::vector<int>{0, 1, 1}));
    // Removing part 1 takes the extra sub-cell with it, so the missing part is now the only
    // difference in layout.
    design.m_parts.pop_back();
    EXPECT_FALSE(all.RestoreTo(design));
}

} // namespace
