/*
 * Checks the logic behind the find and group-action windows without opening either. CFindRules
 * searches, selects and marks rows of a list model, and GetResultLine turns its outcome into the
 * text, colour and button state to show. CGroupActionRules edits the selected rows of a
 * CPaletteWork together with the matching palette colours. Its construction starts the action, and
 * Ok or Cancel ends it: Ok leaves one undo step behind, Cancel restores the start and leaves none.
 */
#include "palette_editor/CommonUndo.h"
#include "palette_editor/FindRules.h"
#include "palette_editor/GroupRules.h"
#include "palette_editor/tests/EditorTestSupport.h"
#include "platform/tests/TestSupport.h"

#include <optional>

using namespace editor_test;
using namespace tintarium;

namespace {

// All rows share one colour and start unmarked, so matches depend on the texts alone and any mark
// counted later was set by the code under test.
CColorListModel MakeList(std::initializer_list<std::pair<const char*, const char*>> rows) {
    CColorListModel list("FindTestList");
    ::CColorSet palette;
    for (const auto& [code, description] : rows) {
        CPaletteColor c = Color(10, 20, 30, Cp(code), 0);
        c.m_nick = Cp(description);
        palette.AddColor(c);
    }
    list.SetColorSet(palette, false);
    return list;
}

// By default a query looks for part of a description and ignores case. The braces fill CFindQuery
// in field order, and the two adjacent flags could be swapped without a compile error.
CFindQuery Query(const char* text, int column = COLUMN_DESCRIPTION, bool contains = true, bool matchCase = false) {
    return {column, Cp(text), contains, matchCase};
}

} // namespace

TEST(FindRules, CellMatching) {
    // With contains off the whole cell must equal the text. Ignoring case has to work for Cyrillic
    // letters of the code page as well as Latin ones.
    const struct {
        const char* cell;
        const char* text;
        bool contains, matchCase, match;
    } cases[] = {
        {"", "", true, false, true},
        {"", "", false, true, true},
        {"abc", "", true, false, true},   // an empty text is in every cell
        {"abc", "", false, false, false}, // "равен" matches only empty cells
        {"Красный", "красный", false, false, true},
        {"Красный", "красный", false, true, false},
        {"Тёмно-КРАСНЫЙ", "красн", true, false, true},
        {"Тёмно-КРАСНЫЙ", "красн", true, true, false},
        {"abc", "abcd", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " / " + c.text);
        EXPECT_EQ(CellMatches(Cp(c.cell), {COLUMN_MFG, Cp(c.text), c.contains, c.matchCase}), c.match);
    }
}

TEST(FindRules, OfferedColumnsLeaveTheMarkOutUnlessAlone) {
    CColorListModel list("FindTestList");
    EXPECT_EQ(CFindRules::OfferedColumns(list),
              (std::vector<int>{COLUMN_MFG, COLUMN_DESCRIPTION, COLUMN_GLOSS, COLUMN_ARTICLE}));
    // With the mark as the only column it is offered after all, so the choice is not empty.
    list.SetColumns({{COLUMN_MARK, kSharedWidth}});
    EXPECT_EQ(CFindRules::OfferedColumns(list), std::vector<int>{COLUMN_MARK});
}

// A separate suite is needed because googletest does not let TEST and TEST_F share one suite name.
class FindList : public EditorTest {};

TEST_F(FindList, FindStartsAtTheSelectionAndWrapsUpwards) {
    CColorListModel list = MakeList({{"1", "красный"}, {"2", "синий"}, {"3", "Красный тёмный"}});
    CFindRules find(list);
    // Nothing selected: row 0 is the first tried.
    CFindOutcome o = find.Find(Query("красный"));
    EXPECT_EQ(o.result, EFindResult::Found);
    EXPECT_EQ(o.item, 0);
    // The count covers all matches, not just the row found: row 2 contains the word too, in
    // another case.
    EXPECT_EQ(o.count, 2);
    EXPECT_EQ(list.GetSelectedItem(), 0);
    EXPECT_EQ(GetResultLine(o).text, Cp("Всего цветов 2"));
    EXPECT_EQ(GetResultLine(o).color, RGB(0, 128, 0));
    EXPECT_TRUE(GetResultLine(o).markEnabled);

    list.SelectItem(1);
    // From row 1 down: row 2 matches before any wrap.
    EXPECT_EQ(find.Find(Query("красный")).item, 2);
    list.SelectItem(2);
    // From row 2 down nothing matches; upwards row 1 does.
    EXPECT_EQ(find.Find(Query("синий")).item, 1);
    // Without any match the mark button is disabled as well.
    o = find.Find(Query("зелёный"));
    EXPECT_EQ(o.result, EFindResult::NotFound);
    EXPECT_EQ(GetResultLine(o).text, Cp("Цвет не найден"));
    EXPECT_EQ(GetResultLine(o).color, RGB(128, 0, 0));
    EXPECT_FALSE(GetResultLine(o).markEnabled);
}

TEST_F(FindList, NextAboveOnTheFirstRow) {
    CColorListModel list = MakeList({{"1", "красный"}, {"2", "синий"}, {"3", "красный"}});
    CFindRules find(list);
    list.SelectItem(0);
    // The search goes upwards from the top row, which matches itself. The answer is therefore
    // NoMore, and the selection stays put.
    CFindOutcome o = find.Next(Query("красный"), false);
    EXPECT_EQ(o.result, EFindResult::NoMore);
    EXPECT_EQ(list.GetSelectedItem(), 0);
    EXPECT_EQ(GetResultLine(o).text, Cp("Больше нет совпадений"));
    EXPECT_TRUE(GetResultLine(o).markEnabled);
    // The word stands in row 1, below the selection, but Next does not wrap as Find does. The
    // selected row does not match either, so the result is NotFound.
    EXPECT_EQ(find.Next(Query("синий"), false).result, EFindResult::NotFound);
    // Below finds the next one and counts the whole list.
    o = find.Next(Query("красный"), true);
    EXPECT_EQ(o.item, 2);
    EXPECT_EQ(o.count, 2);
    // Row 2 is now selected and nothing follows it; the match in row 0 is not revisited.
    EXPECT_EQ(find.Next(Query("красный"), true).result, EFindResult::NoMore);
}

TEST_F(FindList, MarkAndClearMarks) {
    CColorListModel list = MakeList({{"1", "красный"}, {"2", "синий"}, {"3", "красный"}});
    // Without multiple selection rows 0 and 2 could not both stay selected.
    list.SetMultipleSelection(true);
    CFindRules find(list);
    EXPECT_EQ(find.MarkMatches(Query("красный"), true), (std::vector<int>{0, 2}));
    EXPECT_EQ(list.CountMarkedRows(), 2);
    EXPECT_TRUE(list.IsItemSelected(0));
    EXPECT_TRUE(list.IsItemSelected(2));
    EXPECT_FALSE(list.IsItemSelected(1));
    find.ClearMarks();
    EXPECT_EQ(list.CountMarkedRows(), 0);
}

TEST(FindRules, RepositionBelowOrAboveTheRow) {
    // The window is 300 by 200 and keeps that size. Below a row ending at 818 it would reach 818 +
    // 7 + 200 = 1025, past 1000, so it ends at 800 - 7 = 793 instead. In the last case 593 + 7 +
    // 200 is exactly 800, which already sends it above, to 586.
    const CRect window(100, 50, 400, 250);
    // Room below: 7 pixels under the row, the left edge kept.
    EXPECT_EQ(GetRepositionedRect(CRect(20, 300, 500, 318), window, 1000), CRect(100, 325, 400, 525));
    // Near the screen's bottom: above the row, on its left edge.
    EXPECT_EQ(GetRepositionedRect(CRect(20, 800, 500, 818), window, 1000), CRect(20, 593, 320, 793));
    // A bottom exactly at the screen height counts as off the screen.
    EXPECT_EQ(GetRepositionedRect(CRect(20, 593, 500, 593), window, 800).bottom, 586);
}

TEST_F(FindList, MarkedCountLineOnlyOnChange) {
    // The line remembers the last count and returns a text only when it changes, so a caller can
    // skip needless updates. A change to 0 still gives a text.
    CMarkedCountLine line;
    EXPECT_EQ(line.Update(5), std::optional<CString>(Cp("5 отмечено")));
    EXPECT_EQ(line.Update(5), std::nullopt);
    EXPECT_TRUE(line.Update(0).has_value());
}

// Provides three rows, A and C marked and B not, together with an undo store of its own.
class GroupActions : public EditorTest {
protected:
    void SetUp() override {
        // Must come first: m_folder is empty until the base has run, and the data folder is set
        // from it.
        EditorTest::SetUp();
        // The undo store keeps its snapshots below the test's own data folder.
        m_data.emplace("XDG_DATA_HOME", m_folder.c_str());
        m_undo = std::make_unique<CCommonUndo>();
        m_work = std::make_unique<CPaletteWork>(m_host);
        for (const auto& [code, mark] : {std::pair{"A", 1}, {"B", 0}, {"C", 1}})
            m_work->GetPalette().AddColor(Color(1, 2, 3, code, static_cast<BYTE>(mark)));
        m_work->RefillList();
        m_work->GetList().SetMultipleSelection(true);
    }
    // The work and the undo store go before the environment override is released, and the base
    // removes the folder last.
    void TearDown() override {
        m_work.reset();
        m_undo.reset();
        m_data.reset();
        EditorTest::TearDown();
    }
    CTestHost m_host;
    std::optional<platform::testing::ScopedEnv> m_data;
    std::unique_ptr<CCommonUndo> m_undo;
    std::unique_ptr<CPaletteWork> m_work;
};

TEST_F(GroupActions, OfferedAttributesAreTheTextColumns) {
    // Offering every column id shows which ones pass the filter; code, mark and red value are not
    // among them.
    std::vector<int> all;
    for (int id = 0; id < COLUMN_COUNT; ++id)
        all.push_back(id);
    EXPECT_EQ(CGroupActionRules::OfferedAttributes(all), (std::vector<int>{2, 6, 7, 8, 9, 10, 20, 21}));
    EXPECT_TRUE(CGroupActionRules::OfferedAttributes({COLUMN_MFG, COLUMN_MARK, COLUMN_RED}).empty());
}

TEST_F(GroupActions, SelectMarkedApplyAndOkMakeOneUndoStep) {
    ASSERT_FALSE(m_undo->CanUndo());
    CGroupActionRules group(*m_work, *m_undo);
    group.SelectMarked(true);
    EXPECT_EQ(m_work->GetList().CountSelectedItems(), 2);
    // Apply writes to the selected list rows and to the palette colours with the same code; B is
    // not selected and keeps its empty text.
    EXPECT_TRUE(group.Apply(COLUMN_MISC, Cp("Разное")));
    EXPECT_TRUE(m_work->IsModified());
    EXPECT_EQ(m_work->GetPalette().FindColorByMfg("A")->m_miscInfo, Cp("Разное"));
    EXPECT_EQ(m_work->GetPalette().FindColorByMfg("B")->m_miscInfo, CString());
    EXPECT_EQ(m_work->GetList().GetItemEntry(2)->m_miscInfo, Cp("Разное"));
    // A and C are still selected, so only B remains.
    group.DeleteSelected();
    EXPECT_EQ(m_work->GetList().GetItemCount(), 1);
    group.Ok();
    group.SelectMarked(false);
    EXPECT_EQ(m_work->GetList().CountSelectedItems(), 0);
    // One undo takes back the whole action, and no second is offered.
    ASSERT_TRUE(m_undo->Undo(*m_work));
    EXPECT_FALSE(m_undo->CanUndo());
    EXPECT_EQ(m_work->GetList().GetItemCount(), 3);
    EXPECT_EQ(m_work->GetPalette().FindColorByMfg("A")->m_miscInfo, CString());
}

TEST_F(GroupActions, ARowWithoutAPaletteColourChangesAlone) {
    CGroupActionRules group(*m_work, *m_undo);
    // Changed after the start, whose undo snapshot rebuilds the palette from the list.
    m_work->GetList().GetItemEntry(1)->m_mfgCode = "gone";
    m_work->GetList().SelectItem(1);
    ASSERT_EQ(m_work->GetList().CountSelectedItems(), 1);
    // No palette colour has the code "gone", so Apply returns false and neither the action nor the
    // work counts as changed, although the row itself takes the new text.
    EXPECT_FALSE(group.Apply(COLUMN_GLOSS, "x"));
    EXPECT_FALSE(group.IsChanged());
    EXPECT_FALSE(m_work->IsModified());
    EXPECT_EQ(m_work->GetList().GetItemEntry(1)->m_shine, "x");
}

TEST_F(GroupActions, CancelPutsRowsPaletteAndModifiedBack) {
    // Selected before the action starts, so this is the selection that Cancel has to bring back.
    m_work->GetList().SelectItem(1);
    CGroupActionRules group(*m_work, *m_undo);
    group.SelectMarked(true);
    group.Apply(COLUMN_ARTICLE, "new");
    group.DeleteSelected();
    ASSERT_TRUE(m_work->IsModified());
    // Returns the row selected at the start, although SelectMarked and the deletion have replaced
    // that selection since.
    EXPECT_EQ(group.Cancel(), 1);
    EXPECT_FALSE(m_work->IsModified());
    ASSERT_EQ(m_work->GetList().GetItemCount(), 3);
    for (int item = 0; item < 3; ++item)
        EXPECT_EQ(m_work->GetList().GetItemEntry(item)->m_article, CString()) << item;
    EXPECT_EQ(m_work->GetPalette().FindColorByMfg("A")->m_article, CString());
    EXPECT_TRUE(m_work->GetList().IsItemSelected(1));
    // No step stays behind: the next step is the one undo takes back.
    EXPECT_FALSE(m_undo->CanUndo());
    ASSERT_TRUE(m_undo->BeginStep(*m_work));
    ASSERT_TRUE(m_undo->CommitStep(true));
    // Both the row and the palette colour are changed after BeginStep, so Undo has a later state
    // to take back.
    m_work->GetList().GetItemEntry(0)->m_article = "later";
    m_work->GetPalette().FindColorByMfg("A")->m_article = "later";
    ASSERT_TRUE(m_undo->Undo(*m_work));
    EXPECT_FALSE(m_undo->CanUndo());
    EXPECT_EQ(m_work->GetPalette().FindColorByMfg("A")->m_article, CString());
}

TEST_F(GroupActions, CancelAfterOnlySelectingChangesNothing) {
    CGroupActionRules group(*m_work, *m_undo);
    group.SelectMarked(true);
    // Only the selection changed and no row was selected at the start, so Cancel returns -1 and
    // leaves A and C selected.
    EXPECT_EQ(group.Cancel(), -1);
    EXPECT_EQ(m_work->GetList().GetItemCount(), 3);
    EXPECT_TRUE(group.SelectedEntries().size() == 2);
}
