/*
 * Exercises an undo history that is bound to a design by pointer and moves a position through a
 * list of steps. A step of records holds entries, each with a bead's address and its record before
 * and after; Undo writes the first back and Redo the second, while steps that hide or show beads
 * change visibility alone. An entry copies the record it finds, so it has to be made before the
 * bead changes. The fixture supplies a six-bead design, with colours 0 to 5, and helpers that keep
 * to this order.
 */
#include "design/UndoPattern.h"

#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"
#include "design/tests/PatternTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using design_test::SubCell;

class UndoTest : public design_test::WithStringsAndStore {
protected:
    void SetUp() override {
        WithStringsAndStore::SetUp();
        m_design.Clear(CColorSet(), true);
        for (int i = 0; i < 6; ++i) {
            CBeadCell bead(i / 10.0, 0.5);
            bead.m_subCells.push_back(SubCell(i));
            m_design.GetPart(0).m_beads.push_back(bead);
        }
        // Cleared last, so that a later IsModified() tells what the test did and not what the
        // set-up did.
        m_design.SetModified(false);
        m_history.SetPattern(&m_design);
    }

    CBeadCell& Bead(int i) { return m_design.GetPart(0).GetBead(i); }

    // A kind-0 step made as the painting tools make it: the entry first, then the record and the entry's after
    // record changed alike.
    CUndoStep PaintStep(const std::vector<int>& beads, int colorIndex, BYTE shown = 1, BYTE effect = 1) {
        CUndoStep step(UNDO_RECORDS);
        for (int i : beads) {
            // The constructor copies the bead's present record into both before and after; made
            // one line later, it would lose the old colour.
            CUndoEntry entry(m_design, i, 0);
            Bead(i).m_subCells[0] = SubCell(colorIndex, shown, effect);
            // The whole record is copied, so fields outside the sub-cells, such as m_value, travel
            // with the step.
            entry.m_after = Bead(i);
            step.m_entries.push_back(entry);
        }
        return step;
    }

    // Beads hidden (kind 1) or shown (kind 2): the entries first, then the flags changed.
    void AddVisibilityStep(int kind, const std::vector<int>& beads) {
        CUndoStep step(kind);
        std::vector<CIntPair> pairs;
        for (int i : beads) {
            step.m_entries.emplace_back(m_design, i, 0);
            pairs.emplace_back(0, i);
        }
        m_history.AddStep(std::move(step));
        // True means hide here, so the flag is set for the hiding kind and clear for the showing
        // one.
        m_design.SetBeadsShown(pairs, kind == UNDO_BEADS_HIDDEN);
    }

    std::vector<int> Colors() {
        std::vector<int> colors;
        for (const CBeadCell& bead : m_design.GetPart(0).m_beads)
            colors.push_back(bead.GetColorIndex());
        return colors;
    }
    std::vector<bool> Shown() {
        std::vector<bool> shown;
        for (const CBeadCell& bead : m_design.GetPart(0).m_beads)
            shown.push_back(bead.IsShown());
        return shown;
    }

    // The history holds a pointer to the design. Members are destroyed in reverse order, so the
    // design outlives it.
    CPattern m_design;
    CUndoPattern m_history;
};

TEST_F(UndoTest, EmptyHistoryHasNothingToUndoOrRedo) {
    EXPECT_FALSE(m_history.CanUndo());
    EXPECT_FALSE(m_history.CanRedo());
    std::vector<CIntPair> cells;
    // -5 is a marker: a failed call must leave both outputs as they were.
    int kind = -5;
    EXPECT_FALSE(m_history.UndoSortedStep(cells, kind));
    EXPECT_FALSE(m_history.RedoSortedStep(cells, kind));
    EXPECT_TRUE(cells.empty());
    EXPECT_EQ(kind, -5);
    EXPECT_FALSE(m_history.Undo());
    EXPECT_FALSE(m_history.Redo(&cells));
    EXPECT_EQ(m_history.GetPosition(), -1);
    EXPECT_FALSE(m_design.IsModified());
    EXPECT_EQ(Colors(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(UndoTest, NewStepAfterUndoDropsTheRedoTail) {
    // Each step's before record is the colour left by the previous one, so bead 0 goes 0, 10, 11,
    // 12 and two undos bring it back to 10.
    for (int color : {10, 11, 12})
        m_history.AddStep(PaintStep({0}, color));
    EXPECT_EQ(m_history.GetPosition(), 2);
    EXPECT_TRUE(m_history.Undo());
    EXPECT_TRUE(m_history.Undo());
    EXPECT_EQ(m_history.GetPosition(), 0);
    EXPECT_EQ(Bead(0).GetColorIndex(), 10);
    EXPECT_TRUE(m_history.CanRedo());

    // The new step takes position 1 and replaces the undone steps for colours 11 and 12, which
    // leaves two steps in the history.
    m_history.AddStep(PaintStep({1}, 20));
    EXPECT_EQ(m_history.GetPosition(), 1);
    EXPECT_FALSE(m_history.CanRedo());
    EXPECT_TRUE(m_history.CanUndo());

    // Back to the start through both remaining steps.
    EXPECT_TRUE(m_history.Undo());
    EXPECT_TRUE(m_history.Undo());
    EXPECT_FALSE(m_history.CanUndo());
    EXPECT_EQ(Colors(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// sameLook is the result expected from both Undo and Redo: true when the step changes colours
// alone, false when an effect or the visibility of a sub-cell differs too.
struct LookCase {
    const char* name;
    int colorIndex;
    BYTE shown;
    BYTE effect;
    bool sameLook;
};

class UndoLookTest : public UndoTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(UndoLookTest, UndoAndRedoRestoreTheRecordsAndTellWhetherTheLookChanged) {
    const LookCase& c = GetParam();
    // Set before the step is made, so both records of the entry hold 7. The 9 assigned later is in
    // neither, and Undo as well as Redo must overwrite it.
    Bead(2).m_value = 7;
    const CBeadCells before = m_design.GetPart(0).m_beads;
    m_history.AddStep(PaintStep({2, 4}, c.colorIndex, c.shown, c.effect));
    Bead(2).m_value = 9; // the entry's after record keeps 7
    const CBeadCell after4 = Bead(4);

    EXPECT_EQ(m_history.Undo(), c.sameLook);
    EXPECT_TRUE(m_design.IsModified());
    ASSERT_EQ(m_design.GetPart(0).GetBeadCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(Bead(i).HasSameSubCells(before[i])) << i;
        EXPECT_EQ(Bead(i).m_x, before[i].m_x) << i;
        EXPECT_EQ(Bead(i).m_value, before[i].m_value) << i;
    }

    m_design.SetModified(false);
    std::vector<CIntPair> cells;
    EXPECT_EQ(m_history.Redo(&cells), c.sameLook);
    EXPECT_EQ(cells, (std::vector<CIntPair>{{0, 2}, {0, 4}}));
    EXPECT_TRUE(m_design.IsModified());
    EXPECT_TRUE(Bead(4).HasSameSubCells(after4));
    EXPECT_EQ(Bead(2).m_value, 7);
    EXPECT_EQ(Bead(2).GetColorIndex(), c.colorIndex);
}

// The lambda turns each case name into part of the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Steps, UndoLookTest,
                         ::testing::Values(LookCase{"ColourOnly", 30, 1, 1, true},
                                           LookCase{"EffectChanged", 30, 1, 5, false},
                                           LookCase{"HiddenByTheStep", 2, 0, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoTest, HiddenBeadsComeBackOnUndoAndGoAgainOnRedo) {
    AddVisibilityStep(UNDO_BEADS_HIDDEN, {1, 3});
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true, false, true, true}));

    m_history.Undo();
    EXPECT_EQ(Shown(), std::vector<bool>(6, true));
    EXPECT_EQ(m_design.GetPart(0).GetBeadCount(), 6);
    EXPECT_TRUE(m_design.IsModified());

    // Cleared because the Undo above marked the design; otherwise the check after Redo would see
    // that older mark.
    m_design.SetModified(false);
    EXPECT_TRUE(m_history.Redo());
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true, false, true, true}));
    EXPECT_FALSE(m_design.IsModified()); // left to the view's repaint
    EXPECT_EQ(m_history.GetPosition(), 0);
}

TEST_F(UndoTest, ShownBeadsGoAgainOnUndoAndComeBackOnRedo) {
    std::vector<CIntPair> pairs{{0, 0}, {0, 5}};
    // Hides beads 0 and 5 directly, without a step, so the history knows just the showing that
    // follows and its Undo must bring this state back.
    m_design.SetBeadsShown(pairs, true);
    AddVisibilityStep(UNDO_BEADS_SHOWN, {0, 5});
    EXPECT_EQ(Shown(), std::vector<bool>(6, true));

    m_history.Undo();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, true, true, true, false}));
    EXPECT_TRUE(m_history.Redo());
    EXPECT_EQ(Shown(), std::vector<bool>(6, true));
}

TEST_F(UndoTest, StepOfAnotherKindOnlyMovesThePosition) {
    CUndoStep step = PaintStep({0}, 40);
    // PaintStep has already coloured the bead 40. With a kind the history does not handle, Undo
    // and Redo leave that colour alone, but still move the position, mark the design modified and
    // return true.
    step.m_kind = 3;
    m_history.AddStep(std::move(step));
    EXPECT_TRUE(m_history.Undo());
    EXPECT_EQ(Bead(0).GetColorIndex(), 40);
    EXPECT_EQ(m_history.GetPosition(), -1);
    EXPECT_TRUE(m_design.IsModified());

    m_design.SetModified(false);
    std::vector<CIntPair> cells;
    EXPECT_TRUE(m_history.Redo(&cells));
    EXPECT_TRUE(cells.empty());
    EXPECT_EQ(m_history.GetPosition(), 0);
    EXPECT_TRUE(m_design.IsModified());
}

TEST_F(UndoTest, RedoSortedStepAfterUndoListsTheSameCells) {
    m_history.AddStep(PaintStep({5, 1, 3}, 8));
    std::vector<CIntPair> undoCells, redoCells;
    int undoKind = -1, redoKind = -1;
    ASSERT_TRUE(m_history.UndoSortedStep(undoCells, undoKind));
    m_history.Undo();
    ASSERT_TRUE(m_history.RedoSortedStep(redoCells, redoKind));
    // Cells are listed in the order of the step's entries, 5, 1, 3, and not by bead number.
    EXPECT_EQ(undoCells, (std::vector<CIntPair>{{0, 5}, {0, 1}, {0, 3}}));
    EXPECT_EQ(redoCells, undoCells);
    EXPECT_EQ(redoKind, UNDO_RECORDS);
    EXPECT_EQ(undoKind, redoKind);
}

TEST_F(UndoTest, HistoryBoundToACopyLeavesTheWorkingDesign) {
    CPattern copy(m_design);
    CUndoPattern selector(&copy);
    CUndoStep step(UNDO_RECORDS);
    CUndoEntry entry(copy, 2, 0);
    // The copy's bead itself is not recoloured, only the after record. Colour 33 can thus reach
    // the copy through Redo alone, which proves that the step was applied there.
    entry.m_after.m_subCells[0].m_colorIndex = 33;
    step.m_entries.push_back(entry);
    selector.AddStep(std::move(step));
    selector.Undo();
    selector.Redo();
    EXPECT_EQ(copy.GetPart(0).GetBead(2).GetColorIndex(), 33);
    EXPECT_EQ(Colors(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(m_design.IsModified());
}

TEST_F(UndoTest, EntriesAddressingNoRecordAreSkipped) {
    CUndoStep step = PaintStep({1}, 50);
    CUndoEntry outside;
    outside.m_part = 0;
    // Beads run from 0 to 5, so 6 is one past the end. The second entry fails on its part instead.
    outside.m_bead = 6;
    step.m_entries.push_back(outside);
    outside.m_part = 3;
    outside.m_bead = 0;
    step.m_entries.push_back(outside);
    m_history.AddStep(std::move(step));

    // One entry without a record is enough to turn the result false, though the colour-only change
    // to bead 1 would give true. The valid entry is still applied.
    EXPECT_FALSE(m_history.Undo());
    EXPECT_EQ(Bead(1).GetColorIndex(), 1);
    EXPECT_EQ(m_design.GetPart(0).GetBeadCount(), 6);
    std::vector<CIntPair> cells;
    EXPECT_FALSE(m_history.Redo(&cells));
    EXPECT_EQ(Bead(1).GetColorIndex(), 50);
    // Redo lists all three entries, including the two it could not apply, so the list is no proof
    // that a bead exists.
    EXPECT_EQ(cells.size(), 3u);

    AddVisibilityStep(UNDO_BEADS_HIDDEN, {2});
    m_history.Undo();
    // Added after an Undo, this step replaces the one that hid bead 2. Its entry for part 3 makes
    // Redo return false, while bead 4 is hidden all the same.
    CUndoStep hide(UNDO_BEADS_HIDDEN);
    hide.m_entries.emplace_back(m_design, 4, 0);
    hide.m_entries.push_back(outside);
    m_history.AddStep(std::move(hide));
    m_history.Undo();
    EXPECT_FALSE(m_history.Redo());
    EXPECT_FALSE(Bead(4).IsShown());
}

TEST_F(UndoTest, EntryOutsideTheDesignHoldsDefaultRecords) {
    // The address is kept even when no bead is there; the records stay at their defaults, with no
    // sub-cells.
    const CUndoEntry entry(m_design, 99, 0);
    EXPECT_EQ(entry.m_part, 0);
    EXPECT_EQ(entry.m_bead, 99);
    EXPECT_TRUE(entry.m_before.m_subCells.empty());
    const CUndoEntry pair(m_design, CIntPair(0, 3));
    EXPECT_EQ(pair.m_bead, 3);
    EXPECT_EQ(pair.m_after.GetColorIndex(), 3);
}

} // namespace

namespace {

TEST_F(UndoTest, RecordsOfEveryGridSizeComeBackWhole) {
    // Beads split into sub-cell grids of 4, 9 and 100, a grid merged back to one sub-cell, and a bead listed twice
    // in one step: Undo and Redo write every record back bit for bit, whether it fits in its target's room or not.
    const CBeadCells start = m_design.GetPart(0).m_beads;
    CUndoStep step(UNDO_RECORDS);
    // Beads start with one sub-cell, so Undo has to shrink grids of 4, 9 and 100 to a single
    // sub-cell and Redo has to grow them again.
    const int sizes[] = {4, 9, 100, 1, 4, 1};
    for (int i = 0; i < 6; ++i) {
        CUndoEntry entry(m_design, i, 0);
        CBeadCell& bead = Bead(i);
        bead.m_subCells.clear();
        for (int k = 0; k < sizes[i]; ++k)
            bead.m_subCells.push_back(SubCell(10 + i + k, static_cast<BYTE>(k % 2), static_cast<BYTE>(k % 5)));
        bead.m_value = 100 + i;
        entry.m_after = bead;
        step.m_entries.push_back(entry);
    }
    CUndoEntry twice(m_design, 1, 0);
    // Bead 1 is already edited when this entry copies it, so its before record would hold the
    // edited state. With the starting record put in, both entries for bead 1 agree and the order
    // in which they are written does not matter.
    twice.m_before = start[1];
    step.m_entries.push_back(twice);
    const CBeadCells edited = m_design.GetPart(0).m_beads;
    m_history.AddStep(std::move(step));

    // The second round works on records that Redo wrote, not on those the test edited by hand, so
    // a loss in the first round would show here as well.
    for (int round = 0; round < 2; ++round) {
        m_history.Undo();
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(Bead(i).IsSameRecord(start[i])) << "undo, bead " << i << ", round " << round;
        m_history.Redo();
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(Bead(i).IsSameRecord(edited[i])) << "redo, bead " << i << ", round " << round;
    }
}

} // namespace
