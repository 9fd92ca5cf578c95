/*
 * Checks how edits of a design become undo steps: which beads a step lists, and that undo and redo
 * bring back whole bead records. A test copies the design, edits it, hands the copy to a recorder
 * with TouchFrom and commits to the history, which it then undoes and redoes. The copy has to come
 * before the edit, because the records to go back to are taken from it. The history works on the
 * fixture's own design through a pointer, so its effect is read straight from the beads.
 */
#include "design/UndoRecorder.h"

#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"
#include "design/tests/PatternTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using design_test::SubCell;

// gtest builds a new fixture object for each test, so edits and undo steps do not carry over from
// one test to the next.
class UndoRecorderTest : public design_test::WithStringsAndStore {
protected:
    // Three parts of 5, 3 and 4 beads; bead b of part p in colour 10 p + b, the last bead of part 0 of four
    // sub-cells.
    void SetUp() override {
        WithStringsAndStore::SetUp();
        m_design.Clear(CColorSet(), true);
        m_design.m_parts.resize(3);
        const int counts[] = {5, 3, 4};
        for (int p = 0; p < 3; ++p) {
            for (int b = 0; b < counts[p]; ++b) {
                CBeadCell bead(b / 10.0, p / 10.0);
                bead.m_subCells.push_back(SubCell(10 * p + b));
                m_design.GetPart(p).m_beads.push_back(bead);
            }
        }
        // Adds colours 41, 42 and 43 after the first sub-cell's 4, so one bead has a list longer
        // than one.
        for (int i = 1; i < 4; ++i)
            Bead(0, 4).m_subCells.push_back(SubCell(40 + i));
        m_design.SetModified(false);
        m_history.SetPattern(&m_design);
    }

    CBeadCell& Bead(int part, int bead) { return m_design.GetPart(part).GetBead(bead); }

    // Copies the bead lists by value, so a snapshot keeps its contents while the design is edited,
    // undone and redone.
    std::vector<CBeadCells> Records() const {
        std::vector<CBeadCells> records;
        for (const CDesignPart& part : m_design.m_parts)
            records.push_back(part.m_beads);
        return records;
    }

    // Every record of the design the same as in the snapshot, field by field.
    void ExpectRecords(const std::vector<CBeadCells>& expected) const {
        // The sizes are compared first because the loops index the snapshot by the design's own
        // counts. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(m_design.GetPartCount(), static_cast<int>(expected.size()));
        for (int p = 0; p < m_design.GetPartCount(); ++p) {
            const CBeadCells& beads = m_design.GetPart(p).m_beads;
            ASSERT_EQ(beads.size(), expected[p].size()) << p;
            for (size_t b = 0; b < beads.size(); ++b)
                EXPECT_TRUE(beads[b].IsSameRecord(expected[p][b])) << p << " " << b;
        }
    }

    // Lists the (part, bead) pairs of the step that would be undone next, without undoing it. The
    // step's kind is dropped here; the test of hidden beads asks for it directly.
    std::vector<CIntPair> StepCells() const {
        std::vector<CIntPair> cells;
        int kind = -1;
        m_history.UndoSortedStep(cells, kind);
        return cells;
    }

    CPattern m_design;
    CUndoPattern m_history;
};

// The editor's way: the copy taken before the edit, the edit, then every bead compared with the copy.
TEST_F(UndoRecorderTest, ABeadEditedTwiceGivesOneEntryWithItsRecordsBeforeAndAfter) {
    const CPattern copy = m_design;
    // Taken by value: Bead returns a reference, which would show the later edits too.
    const CBeadCell first = Bead(1, 2);
    Bead(1, 2).SetColorIndex(50);
    Bead(1, 2).SetColorIndex(51);
    Bead(1, 2).m_subCells[0].m_effect = 7;
    CUndoRecorder recorder(m_design);
    ASSERT_TRUE(recorder.TouchFrom(copy));

    ASSERT_TRUE(recorder.Commit(m_history));
    // Three assignments to one bead make one entry: the recorder keeps the first and last state,
    // not the edits between them.
    EXPECT_EQ(StepCells(), (std::vector<CIntPair>{{1, 2}}));
    // The recorder starts afresh: a second commit has nothing to add.
    EXPECT_FALSE(recorder.Commit(m_history));

    const CBeadCell last = Bead(1, 2);
    EXPECT_FALSE(m_history.Undo()); // the effect changed
    EXPECT_FALSE(m_history.CanUndo()) << "one step";
    EXPECT_TRUE(Bead(1, 2).IsSameRecord(first));
    EXPECT_FALSE(m_history.Redo());
    EXPECT_TRUE(Bead(1, 2).IsSameRecord(last));
    EXPECT_EQ(Bead(1, 2).GetColorIndex(), 51);
}

TEST_F(UndoRecorderTest, AnEditThatChangedNothingAddsNoStep) {
    // A step undone beforehand must still be there to redo afterwards.
    const CPattern start = m_design;
    // Colour 0 becomes 60, and the undo below leaves this one step waiting to be redone.
    Bead(0, 0).SetColorIndex(60);
    CUndoRecorder earlier(m_design);
    ASSERT_TRUE(earlier.TouchFrom(start));
    ASSERT_TRUE(earlier.Commit(m_history));
    // Undo returns true here, where only a colour index differs, but false in the test above,
    // where the effect changed as well.
    ASSERT_TRUE(m_history.Undo());

    struct Case {
        const char* name;
        std::function<void()> edit;
    } cases[] = {
        {"nothing changed", [] {}},
        {"painted with what it had", [&] { Bead(0, 2).SetColorIndex(Bead(0, 2).GetColorIndex()); }},
        {"changed and changed back",
         [&] {
             const CBeadCell was = Bead(1, 0);
             Bead(1, 0).SetColorIndex(70);
             Bead(1, 0).m_x = 0.9;
             // Puts back the whole record, position included, so the bead ends equal to the copy
             // although it was written to three times.
             Bead(1, 0) = was;
         }},
    };
    // One snapshot serves all the cases, as none of them may leave a lasting change.
    const auto records = Records();
    for (const Case& c : cases) {
        const CPattern copy = m_design;
        c.edit();
        CUndoRecorder recorder(m_design);
        // TouchFrom succeeds even when nothing differs. It is Commit that compares the records and
        // reports whether a step was added.
        ASSERT_TRUE(recorder.TouchFrom(copy)) << c.name;
        EXPECT_FALSE(recorder.Commit(m_history)) << c.name;
        // A new step would have dropped the one waiting to be redone and become undoable.
        EXPECT_FALSE(m_history.CanUndo()) << c.name;
        EXPECT_TRUE(m_history.CanRedo()) << c.name;
        ExpectRecords(records);
    }
}

TEST_F(UndoRecorderTest, AChangeOfAnyFieldOfTheRecordCounts) {
    // Each entry changes one thing in the record of bead (2, 2), so a field left out of the
    // comparison fails under its own name.
    const std::pair<const char*, std::function<void(CBeadCell&)>> changes[] = {
        {"colour index", [](CBeadCell& b) { b.m_subCells[0].m_colorIndex += 1; }},
        {"shown flag", [](CBeadCell& b) { b.m_subCells[0].m_shown = 0; }},
        {"effect", [](CBeadCell& b) { b.m_subCells[0].m_effect = 9; }},
        {"colour", [](CBeadCell& b) { b.m_subCells[0].m_rgb ^= 1; }},
        {"another sub-cell", [](CBeadCell& b) { b.m_subCells.push_back(SubCell(1)); }},
        {"position", [](CBeadCell& b) { b.m_y += 0.01; }},
        {"alternation", [](CBeadCell& b) { b.m_alternation = 0; }},
        {"side", [](CBeadCell& b) { b.m_side = 2; }},
        {"int value", [](CBeadCell& b) { b.m_value = 5; }},
        {"angle", [](CBeadCell& b) { b.m_angle = 0.5f; }},
    };
    for (const auto& [name, change] : changes) {
        const auto before = Records();
        const CPattern copy = m_design;
        change(Bead(2, 2));
        const auto after = Records();
        CUndoRecorder recorder(m_design);
        ASSERT_TRUE(recorder.TouchFrom(copy)) << name;
        ASSERT_TRUE(recorder.Commit(m_history)) << name;
        EXPECT_EQ(StepCells(), (std::vector<CIntPair>{{2, 2}})) << name;
        m_history.Undo();
        ExpectRecords(before);
        m_history.Redo();
        ExpectRecords(after);
        // Brings the bead back to its starting record for the next case, whose commit replaces the
        // step left to redo.
        m_history.Undo();
    }
}

TEST_F(UndoRecorderTest, BeadsOfSeveralPartsInOneStepUndoneAndRedoneExactly) {
    const auto before = Records();
    const CPattern copy = m_design;
    Bead(1, 2).SetColorIndex(80);
    Bead(0, 4).m_subCells[2].m_shown = 0; // one sub-cell of four
    Bead(0, 4).m_subCells[3].m_effect = 12;
    Bead(2, 0).m_value = 3;
    Bead(2, 0).m_angle = 1.25f;
    // The sub-cell list grows from one to two, so undo has to restore its length as well as its
    // values.
    Bead(0, 1).m_subCells.push_back(SubCell(81));
    // (1, 0) stays as it was: no entry.
    const auto after = Records();
    CUndoRecorder recorder(m_design);
    ASSERT_TRUE(recorder.TouchFrom(copy));

    ASSERT_TRUE(recorder.Commit(m_history));
    // Sorted by part and then bead, not in the order of the edits, which began with (1, 2).
    EXPECT_EQ(StepCells(), (std::vector<CIntPair>{{0, 1}, {0, 4}, {1, 2}, {2, 0}}));

    // The second round shows that undoing and redoing leaves the stored records intact for further
    // use.
    for (int round = 0; round < 2; ++round) {
        m_history.Undo();
        ExpectRecords(before);
        std::vector<CIntPair> cells;
        m_history.Redo(&cells);
        EXPECT_EQ(cells.size(), 4u);
        ExpectRecords(after);
    }
}

TEST_F(UndoRecorderTest, ABeadGoneBeforeTheCommitIsNotRecorded) {
    // A bead gone before the commit has no after record to give.
    const CPattern copy = m_design;
    Bead(2, 3).SetColorIndex(90);
    Bead(2, 1).SetColorIndex(91);
    CUndoRecorder recorder(m_design);
    ASSERT_TRUE(recorder.TouchFrom(copy));
    // Removes (2, 3) after it was touched. Its index is now past the end of the part, so only (2,
    // 1) can still be recorded.
    m_design.GetPart(2).m_beads.pop_back();
    ASSERT_TRUE(recorder.Commit(m_history));
    EXPECT_EQ(StepCells(), (std::vector<CIntPair>{{2, 1}}));
}

TEST_F(UndoRecorderTest, AnEditAlreadyMadeIsRecordedFromTheCopyTakenBeforeIt) {
    const CPattern copy = m_design;
    Bead(2, 1).SetColorIndex(20);
    Bead(0, 3).m_subCells[0].m_effect = 4;
    Bead(1, 1).SetColorIndex(22);
    // This becomes bead (1, 3). It gets no entry, and undo does not take it away: the part still
    // has 4 beads at the end.
    m_design.GetPart(1).m_beads.emplace_back(0.5, 0.5); // not in the copy
    CUndoRecorder recorder(m_design);
    ASSERT_TRUE(recorder.TouchFrom(copy));
    // Every place the copy holds was touched, the unchanged ones too: a change after it is recorded from the copy.
    Bead(2, 3).SetColorIndex(24);

    ASSERT_TRUE(recorder.Commit(m_history));
    EXPECT_EQ(StepCells(), (std::vector<CIntPair>{{0, 3}, {1, 1}, {2, 1}, {2, 3}}));
    m_history.Undo();
    EXPECT_EQ(Bead(2, 3).GetColorIndex(), 23);
    EXPECT_EQ(Bead(2, 1).GetColorIndex(), 21);
    EXPECT_EQ(Bead(0, 3).m_subCells[0].m_effect, 1);
    EXPECT_EQ(Bead(1, 1).GetColorIndex(), 11);
    EXPECT_EQ(m_design.GetPart(1).GetBeadCount(), 4);
}

TEST_F(UndoRecorderTest, HiddenBeadsAreOneStepOfThatKind) {
    const CPattern copy = m_design;
    const std::vector<CIntPair> beads{{0, 2}, {2, 3}};
    // With true as its argument this call leaves both beads hidden, as the checks after Undo and
    // Redo show.
    m_design.SetBeadsShown(beads, true);
    // The kind given to the recorder is stored with the step and read back by UndoSortedStep
    // below.
    CUndoRecorder recorder(m_design, UNDO_BEADS_HIDDEN);
    ASSERT_TRUE(recorder.TouchFrom(copy));
    ASSERT_TRUE(recorder.Commit(m_history));

    std::vector<CIntPair> cells;
    int kind = -1;
    ASSERT_TRUE(m_history.UndoSortedStep(cells, kind));
    EXPECT_EQ(kind, UNDO_BEADS_HIDDEN);
    EXPECT_EQ(cells, beads);
    m_history.Undo();
    EXPECT_TRUE(Bead(0, 2).IsShown());
    EXPECT_TRUE(Bead(2, 3).IsShown());
    EXPECT_TRUE(m_history.Redo());
    EXPECT_FALSE(Bead(0, 2).IsShown());
    EXPECT_FALSE(Bead(2, 3).IsShown());
}

} // namespace
