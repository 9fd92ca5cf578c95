// The colour replacement window, modeless as the frame opens it: Apply, its undo and redo, the selection errors,
// a right click on a bead, OK and Cancel.

#include "panels/tests/PanelsTestSupport.h"
#include "panels/ui/EditColorGroupDlg.h"
#include "panels/ui/PickColorList.h"

#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <gtest/gtest.h>

namespace {

using namespace panels_test;
using platform::uitest::ClickButton;
using platform::uitest::PumpEvents;

class EditColorGroupWindow : public WithStoreAndBoxes {
protected:
    void SetUp() override {
        WithStoreAndBoxes::SetUp();
        MakeLoom(host.design, {0, 1, 2, 1}, MakePalette(4));
        host.design.SetModified(false);
    }
    CEditColorGroup* Open() {
        auto* dialog = new CEditColorGroup(host, &slot);
        EXPECT_TRUE(dialog->Open(nullptr, false));
        PumpEvents();
        return dialog;
    }
    FakeHost host;
    CToolWindow* slot = nullptr;
};

TEST_F(EditColorGroupWindow, ApplyUndoRedoThenCancelRestores) {
    CEditColorGroup* dialog = Open();
    ASSERT_EQ(slot, dialog);
    EXPECT_EQ(dialog->GetUpperList()->GetItemCount(), 3) << "the used colours";
    EXPECT_EQ(dialog->GetLowerList()->GetItemCount(), 4) << "every colour";
    EXPECT_FALSE(dialog->GetDlgItem(CEditColorGroup::IDC_UNDO)->IsEnabled());

    ClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_APPLY));
    EXPECT_EQ(BoxTexts(), (std::vector<CString>{Cp("Пожалуйста выделите цвет в верхнем списке")}));
    ASSERT_TRUE(dialog->GetUpperList()->SelectIndex(1, false));
    dialog->GetUpperList()->SelectIndex(2, true);
    ASSERT_TRUE(dialog->GetLowerList()->SelectIndex(3, false));
    ClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_APPLY));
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
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 1, 2, 1}));
    EXPECT_FALSE(host.design.IsModified());
    EXPECT_EQ(host.undoResets, 0);
}

TEST_F(EditColorGroupWindow, RightClickSelectsTheBeadsColourAndOkKeepsTheDesign) {
    CEditColorGroup* dialog = Open();
    CBeadHit hit;
    hit.m_part = 0;
    hit.m_beadIndex = 2;
    hit.m_bead = &host.design.GetPart(0).GetBead(2);
    hit.m_subCellIndex = 0;
    hit.m_subCell = &hit.m_bead->m_subCells[0];
    dialog->GetUpperList()->SelectIndex(0, false);
    dialog->OnBeadRightClick(hit);
    EXPECT_EQ(dialog->GetUpperList()->GetSelectedIndices(), (std::vector<int>{2}));
    dialog->GetLowerList()->SelectIndex(0, false);
    ClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_APPLY));
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 1, 0, 1}));
    ClickButton(dialog->GetDlgItem(IDOK));
    PumpEvents();
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(host.undoResets, 1);
}

} // namespace
