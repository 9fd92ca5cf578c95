/*
 * Checks the rules behind the column chooser and the colour dialog by calling them directly. Drops
 * in the chooser are compared through the ids left in its lists, each case starting from a new
 * choice. The duplicate check runs with a recorder in place of real message boxes, so its answers
 * must be queued before the call that asks.
 */
#include "palette_editor/ColorDlgRules.h"
#include "palette_editor/ColumnChoice.h"

#include "palette_editor/tests/EditorTestSupport.h"
#include "platform/testing/MessageBoxRecorder.h"

using namespace editor_test;
using namespace tintarium;

using DialogRules = EditorTest;

namespace {

CString Ids(const std::vector<CColumnInfo>& columns) {
    CString s;
    for (const CColumnInfo& c : columns)
        s += std::to_string(c.id) + " ";
    return s;
}

} // namespace

// The two lists split the ids 0 to 23 between them: the used ones in shown order, the others
// ascending.
TEST_F(DialogRules, ColumnChoiceStartsFromTheShownColumns) {
    CColumnChoice choice(CColorListModel::DefaultColumns());
    EXPECT_EQ(Ids(choice.GetUsed()), "0 2 20 21 22 ");
    EXPECT_EQ(Ids(choice.GetOther()), "1 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 23 ");
}

TEST_F(DialogRules, ColumnChoiceDrops) {
    using L = CColumnChoice;
    // The target index counts in the list as it stands before the move, and -1 means its end.
    // Moving item 0 onto item 3, which is id 21, therefore puts it in front of 21. Dropping on the
    // next neighbour by that rule would change nothing, so the two swap instead. Drops within the
    // other list or outside both lists change nothing.
    const struct {
        L::EList source;
        int index;
        L::EList target;
        int targetIndex;
        bool changed;
        const char* used;
    } cases[] = {
        {L::USED, 0, L::USED, 3, true, "2 20 0 21 22 "}, // in front of the item dropped on
        {L::USED, 0, L::USED, 1, true, "2 0 20 21 22 "}, // neighbours swap
        {L::USED, 2, L::USED, 2, false, "0 2 20 21 22 "},   {L::USED, 4, L::USED, -1, false, "0 2 20 21 22 "},
        {L::USED, 0, L::USED, -1, true, "2 20 21 22 0 "},   {L::OTHER, 0, L::USED, -1, true, "0 2 20 21 22 1 "},
        {L::OTHER, 0, L::USED, 1, true, "0 1 2 20 21 22 "}, {L::OTHER, 0, L::OTHER, 3, false, "0 2 20 21 22 "},
        {L::USED, 1, L::NONE, -1, false, "0 2 20 21 22 "},  {L::USED, 1, L::OTHER, 0, true, "0 20 21 22 "},
    };
    for (const auto& c : cases) {
        CColumnChoice choice(CColorListModel::DefaultColumns());
        EXPECT_EQ(choice.Drop(c.source, c.index, c.target, c.targetIndex), c.changed) << c.used;
        EXPECT_EQ(Ids(choice.GetUsed()), c.used);
    }
    CColumnChoice choice(CColorListModel::DefaultColumns());
    ASSERT_TRUE(choice.Drop(L::USED, 1, L::OTHER, 0));
    // Id 2 goes in front of id 1, on which it was dropped; the other list is not put back into
    // ascending order.
    EXPECT_EQ(Ids(choice.GetOther()).substr(0, 4), "2 1 ");
}

TEST_F(DialogRules, TheLastUsedColumnOutTurnsOkOff) {
    CColumnChoice choice({{COLUMN_MFG, 40}});
    EXPECT_TRUE(choice.CanConfirm());
    // The width of 40 passed in is not kept: a chosen column comes out with the shared width.
    EXPECT_EQ(choice.GetChosenColumns()[0].width, kSharedWidth);
    ASSERT_TRUE(choice.Drop(CColumnChoice::USED, 0, CColumnChoice::OTHER, -1));
    EXPECT_FALSE(choice.CanConfirm());
}

TEST_F(DialogRules, ColourDialogValues) {
    EXPECT_EQ(MakeDefaultMfgCode(12, 34, 56), "12.34.56");
    EXPECT_EQ(PriceToHundredths(14.29), 1429u);
    // 0.125 is exact in binary, so 12.5 hundredths is a true half, and it goes up to 13. A
    // negative price becomes 0.
    EXPECT_EQ(PriceToHundredths(0.125), 13u);
    EXPECT_EQ(PriceToHundredths(1000.0), 100000u);
    EXPECT_EQ(PriceToHundredths(-3.0), 0u);
    EXPECT_EQ(ClampSwatchChannel(300), 255);
    // Each channel is taken from 255: 0, 55, 255 give 255, 200, 0.
    EXPECT_EQ(ComplementColor(CRgbColor(0, 55, 255)), CRgbColor(255, 200, 0));
}

TEST_F(DialogRules, DuplicateCheck) {
    platform::CMessageBoxRecorder boxes;
    CColorListModel list("TestList");
    ::CColorSet palette;
    palette.AddColor(Color(1, 2, 3, "A"));
    palette.AddColor(Color(9, 9, 9, "B"));
    palette.AddColor(Color(9, 9, 9, "C"));
    list.SetColorSet(palette, false);
    std::vector<int> shown;
    CDuplicateMessages messages;
    messages.m_showItem = [&](int item, bool) { shown.push_back(item); };
    // Its own code passes.
    EXPECT_TRUE(CheckDuplicates(list, 1, "B", 5, 5, 5, messages));
    // Item -1 stands for a colour not yet in the list, so no row is exempt. "B" is item 1, and the
    // message counts from one: #2.
    EXPECT_FALSE(CheckDuplicates(list, -1, "B", 5, 5, 5, messages));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, Cp("Цвет с MFG кодом уже есть на позиции #2"));
    // Equal numbers ask for every colour; Yes goes on.
    boxes.Answer(IDYES);
    boxes.Answer(IDYES);
    EXPECT_TRUE(CheckDuplicates(list, -1, "N", 9, 9, 9, messages));
    EXPECT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[2].text, Cp("Цвет с RGB кодом уже имеется как цвет <C>\nПродолжить ?:"));
    boxes.Answer(IDNO);
    EXPECT_FALSE(CheckDuplicates(list, -1, "N", 9, 9, 9, messages));
    // One entry for the refused code, two for the questions answered with Yes, and one for the No,
    // which ends the check before "C" is reached.
    EXPECT_EQ(shown, (std::vector<int>{1, 1, 2, 1}));
}

TEST_F(DialogRules, ComboTextsAreDistinctAndInByteOrder) {
    CColorListModel list("TestList");
    ::CColorSet palette;
    for (const char* gloss : {"matt", "", "Glass", "matt", "gloss"}) {
        CPaletteColor c = Color(1, 1, 1, "x");
        c.m_shine = gloss;
        palette.AddColor(c);
    }
    list.SetColorSet(palette, false);
    // The two "matt" become one and the empty text is left out. "Glass" stands before "gloss"
    // because 'G' (0x47) is the smaller byte; letter case is not evened out.
    EXPECT_EQ(CollectGlossTexts(list), (std::vector<CString>{"Glass", "gloss", "matt"}));
    EXPECT_TRUE(CollectArticleTexts(list).empty());
}
