// The colour replacement window, modeless as the frame opens it: Apply, its undo and redo, the selection errors,
// a right click on a bead, OK and Cancel, the star's side turned over, the sorted targets, marking, and the
// lists' column chooser and finders.

#include "controls/ui/ButtonWindows.h"
#include "foundation/ui/RegisteredMessages.h"
#include "platform/CodePage.h"
#include "panels/tests/PanelsTestSupport.h"
#include "panels/ui/ColorListCtrl.h"
#include "panels/ui/ColumnChooserDlg.h"
#include "panels/ui/EditColorGroupDlg.h"
#include "panels/ui/MultiColorList.h"
#include "panels/ui/PaletteCtrl.h"
#include "view/ui/FindBeadDlg.h"

#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The upper list: the colours of the design that the window replaces.
CMultiColorList* UpperList(const CEditColorGroup* dialog) {
    // The dialog's child is looked up by its id on each call, so the tests keep no list pointer
    // between steps.
    return platform::uitest::DlgItem<CMultiColorList>(*dialog, CEditColorGroup::IDC_UPPER);
}

// The lower list: every colour of the palette, the targets.
CColorListCtrl* LowerList(const CEditColorGroup* dialog) {
    return platform::uitest::DlgItem<CColorListCtrl>(*dialog, CEditColorGroup::IDC_LOWER);
}

using namespace panels_test;
using platform::uitest::CDialogScript;
using platform::uitest::ClickButton;
using platform::uitest::PumpEvents;

// Each test opens the window over a fresh four-bead design. The slot holds the open window and
// turns null once it has closed and the events are pumped.
class EditColorGroupWindow : public WithStoreAndBoxes {
protected:
    void SetUp() override {
        WithStoreAndBoxes::SetUp();
        // The beads have colours 0, 1, 2 and 1, and colour 3 is unused: the upper list gets three
        // rows and the lower one four.
        MakeLoom(host.design, {0, 1, 2, 1}, MakePalette(4));
        // Cleared so that a later modified flag can only come from what the test does.
        host.design.SetModified(false);
    }
    CEditColorGroup* Open() {
        auto* dialog = new CEditColorGroup(host, &slot);
        EXPECT_TRUE(dialog->Open(nullptr, false));
        PumpEvents();
        return dialog;
    }
    CBeadHit HitOf(int bead) { return panels_test::HitOf(host.design, 0, bead); }
    FakeHost host;
    CToolWindow* slot = nullptr;
};

// Follows one replacement through Apply, Undo and Redo, then cancels while it is in force, so that
// Cancel itself has to restore the colours.
TEST_F(EditColorGroupWindow, ApplyUndoRedoThenCancelRestores) {
    CEditColorGroup* dialog = Open();
    ASSERT_EQ(slot, dialog);
    EXPECT_EQ(UpperList(dialog)->GetItemCount(), 3) << "the used colours";
    EXPECT_EQ(LowerList(dialog)->GetItemCount(), 4) << "every colour";
    EXPECT_FALSE(dialog->GetDlgItem(CEditColorGroup::IDC_UNDO)->IsEnabled());
    // The buttons paint the short Undo and Redo texts.
    for (const auto& [id, caption] :
         {std::pair{CEditColorGroup::IDC_UNDO, "Отмена"}, std::pair{CEditColorGroup::IDC_REDO, "Повтор"}}) {
        auto* button = dynamic_cast<CButtonWindow*>(dialog->GetDlgItem(id));
        ASSERT_NE(button, nullptr);
        // Declared before the reporter, so it is destroyed after it: the reporter's callback holds
        // a reference to this vector.
        std::vector<std::string> texts;
        const auto drawn = platform::InstallDrawnMarkReporter([&](const platform::DrawnMark& mark) {
            if (mark.kind == platform::DrawnMark::Kind::Text)
                texts.push_back(mark.utf8);
        });
        // A plain copy for the lambda below, since C++17 does not let a lambda capture a
        // structured binding.
        const std::string wanted = caption;
        // Forces a repaint now that the reporter is installed; text painted earlier would not have
        // been recorded.
        InvalidateWindow(button);
        EXPECT_TRUE(platform::uitest::PumpUntil([&] {
            button->Update();
            return std::find(texts.begin(), texts.end(), wanted) != texts.end();
        })) << wanted << " never painted";
    }

    // Nothing is selected in the upper list yet, so Apply asks for a colour there and replaces
    // nothing.
    ClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_APPLY));
    EXPECT_EQ(BoxTexts(), (std::vector<CString>{Cp("Пожалуйста выделите цвет в верхнем списке")}));
    ASSERT_TRUE(UpperList(dialog)->SelectIndex(1, false));
    // The second argument adds to the selection, so colours 1 and 2 are replaced together.
    UpperList(dialog)->SelectIndex(2, true);
    ASSERT_TRUE(dialog->SelectTarget(3));
    ClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_APPLY));
    // Beads 1, 2 and 3 had colours 1, 2 and 1 and all become 3; bead 0 was not selected and keeps
    // its colour.
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 3, 3, 3}));
    EXPECT_TRUE(dialog->GetDlgItem(CEditColorGroup::IDC_UNDO)->IsEnabled());
    EXPECT_FALSE(dialog->GetDlgItem(CEditColorGroup::IDC_REDO)->IsEnabled());

    ClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_UNDO));
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 1, 2, 1}));
    EXPECT_TRUE(dialog->GetDlgItem(CEditColorGroup::IDC_REDO)->IsEnabled());
    ClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_REDO));
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 3, 3, 3}));

    ClickButton(dialog->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(slot, nullptr);
    // The redone replacement was still in the design, so these colours come from Cancel. The
    // design also counts as unmodified again, and the host's undo is not reset.
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 1, 2, 1}));
    EXPECT_FALSE(host.design.IsModified());
    EXPECT_EQ(host.undoResets, 0);
}

TEST_F(EditColorGroupWindow, RightClickSelectsTheBeadsColourAndOkKeepsTheDesign) {
    CEditColorGroup* dialog = Open();
    const CBeadHit hit = HitOf(2);
    // Another row is selected first, to show that the right click replaces the selection: {0}
    // becomes {2}.
    UpperList(dialog)->SelectIndex(0, false);
    dialog->OnBeadRightClick(hit);
    EXPECT_EQ(UpperList(dialog)->GetSelectedIndices(), (std::vector<int>{2}));
    dialog->SelectTarget(0);
    ClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_APPLY));
    // Only bead 2 had colour 2, so it alone takes colour 0.
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 1, 0, 1}));
    ClickButton(dialog->GetDlgItem(IDOK));
    PumpEvents();
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 1, 0, 1}));
    // OK resets the host's undo once, where Cancel in the test above leaves it alone.
    EXPECT_EQ(host.undoResets, 1);
}

// The sides are set before the window opens, because its first counts already depend on them.
TEST_F(EditColorGroupWindow, VisibleSideChangeRecountsUnlessBothSidesAreEdited) {
    host.design.m_kind = 39;
    host.design.m_visibleSide = 0;
    // Colour 0 on the front only, colour 1 on both sides, colour 2 on the back.
    const BYTE sides[] = {1, 3, 2, 3};
    // The loop indexes the sides by bead, so the design must not have more beads than the four
    // values given above.
    CBeadCells& beads = host.design.GetPart(0).m_beads;
    for (size_t i = 0; i < beads.size(); ++i)
        beads[i].m_side = sides[i];
    CEditColorGroup* dialog = Open();
    // Searches by palette index, since a row's position need not equal it. The -1 for a missing
    // colour keeps it apart from a colour listed with count 0.
    auto countOf = [&](int index) {
        const CColorListModel& lower = LowerList(dialog)->GetModel();
        for (int position = 0; position < lower.GetItemCount(); ++position)
            if (lower.GetItemData(position) == index)
                return static_cast<int>(lower.GetItemEntry(position)->m_count);
        return -1;
    };
    EXPECT_EQ(countOf(0), 1);
    // Bead 2 is on the back only, so its colour stays in the list with a count of 0 while the
    // front is visible.
    EXPECT_EQ(countOf(2), 0);
    // The frame passes the message on when the star is turned over.
    host.design.m_visibleSide = 1;
    // The design's side has already changed; the message is what makes the window count again, and
    // 1 is the answer expected from it.
    EXPECT_EQ(kMsgStarVisibleSideChanged.Send(dialog), 1);
    EXPECT_EQ(countOf(0), 0);
    EXPECT_EQ(countOf(2), 1);
    // Editing both sides, the counts stay those of both sides.
    ClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_BOTH_SIDES));
    // Colour 0 is on the front only and the back is visible, so a count of 1 shows that both sides
    // are counted.
    EXPECT_EQ(countOf(0), 1);
    host.design.m_visibleSide = 0;
    kMsgStarVisibleSideChanged.Send(dialog);
    // The front is visible again, where colour 2 counted 0 before; it keeps 1 because both sides
    // are being edited.
    EXPECT_EQ(countOf(2), 1);
    dialog->CloseToolWindow();
    PumpEvents();
}

// The first half checks the order of the targets for a selected source, the second how the marks
// in the design move when a right click changes that source.
TEST_F(EditColorGroupWindow, AutoSortPutsTheNearestTargetsFirstAndMarkingFollowsRightClicks) {
    CEditColorGroup* dialog = Open();
    ClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_AUTO_SORT));
    ASSERT_TRUE(UpperList(dialog)->SelectIndex(2, false));
    // The palette's colours step evenly: the source itself, then its neighbours, the farthest last.
    const CColorListModel& lower = LowerList(dialog)->GetModel();
    ASSERT_EQ(lower.GetItemCount(), 4);
    EXPECT_EQ(lower.GetItemData(0), 2);
    // Colour 0 is two steps from colour 2. Colours 1 and 3 are one step away each, a tie, so the
    // order of the two middle rows is not checked.
    EXPECT_EQ(lower.GetItemData(3), 0);

    ClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_SHOW_SELECTED));
    // The middle argument is a bead, not a colour: bead 2 is the one with the selected colour 2.
    EXPECT_TRUE(host.design.IsColorInGroup(0, 2, 0));
    const CBeadHit hit = HitOf(1);
    dialog->OnBeadRightClick(hit);
    EXPECT_EQ(UpperList(dialog)->GetSelectedIndices(), (std::vector<int>{1}));
    EXPECT_TRUE(host.design.IsColorInGroup(0, 1, 0));
    // Beads 1 and 3 share colour 1, so a right click on bead 1 marks both and takes the mark off
    // bead 2.
    EXPECT_TRUE(host.design.IsColorInGroup(0, 3, 0));
    EXPECT_FALSE(host.design.IsColorInGroup(0, 2, 0));
    dialog->CloseToolWindow();
    PumpEvents();
}

TEST_F(EditColorGroupWindow, ListButtonsOpenTheColumnChooserAndTheFinders) {
    CEditColorGroup* dialog = Open();
    CDialogScript script;
    // One answer is queued for each chooser before the clicks that open them; none may be left
    // pending afterwards.
    script.When(CSelectDisplayingColumnsDlg::IDD).Press(IDCANCEL);
    script.When(CSelectDisplayingColumnsDlg::IDD).Press(IDCANCEL);
    ClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_UPPER_COLUMNS));
    ClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_LOWER_COLUMNS));
    EXPECT_EQ(script.Pending(), 0u);
    const int columns = UpperList(dialog)->GetColumnCount();
    EXPECT_GT(columns, 0) << "Cancel keeps the columns";

    ClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_UPPER_FIND));
    ClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_LOWER_FIND));
    PumpEvents();
    int finders = 0;
    // Both pointers are cast to the base class because a braced list in a range-for needs one
    // common type.
    for (wxWindow* list : {static_cast<wxWindow*>(UpperList(dialog)), static_cast<wxWindow*>(LowerList(dialog))})
        for (wxWindow* child : list->GetChildren())
            finders += dynamic_cast<CFindBeadDlg*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(finders, 2);
    // Closing with the finders open takes them along.
    ClickButton(dialog->GetDlgItem(IDCANCEL));
    PumpEvents();
    // The window has closed and cleared its slot even though two finders were still open over its
    // lists.
    EXPECT_EQ(slot, nullptr);
}

} // namespace
