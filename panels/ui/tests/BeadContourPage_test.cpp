// The bead contour page in a sheet driven by a dialog script: the contour switch, the custom mode, a width, a
// picked contour colour and Apply.

#include "panels/tests/PanelsTestSupport.h"
#include "panels/ui/BeadContourPage.h"
#include "panels/ui/ColorListCtrl.h"

#include "controls/ui/ColorSelector.h"
#include "foundation/ui/RegisteredMessages.h"
#include "platform/ui/testing/DialogScript.h"

#include <gtest/gtest.h>

namespace {

using namespace panels_test;
using platform::IModalWindow;
using platform::uitest::CDialogScript;

constexpr UINT kContourPageSheet = 302;

class BeadContourWindow : public WithStoreAndBoxes {
protected:
    void SetUp() override {
        WithStoreAndBoxes::SetUp();
        MakeLoom(design, {0, 1, 0}, MakePalette(3));
        AddPart(design, {1}, MakePalette(2));
        design.SetModified(false);
    }
    CPattern design;
    int redraws = 0;
};

TEST_F(BeadContourWindow, ContourOnCustomModeWidthAndColourThenApply) {
    bool editableBefore = true, pickerAfter = false, partComboEnabled = false;
    int rows = 0, screenSel = -1;
    CString pickedCode;
    {
        CBeadContourPage page(design, 0, [this] { ++redraws; });
        CPropertySheet sheet(kContourPageSheet);
        sheet.AddPage(&page);
        CDialogScript script;
        script.When(kContourPageSheet)
            .Then([&](IModalWindow&) {
                editableBefore = page.GetDlgItem(CBeadContourPage::IDC_WIDTH_SCREEN)->IsEnabled();
                partComboEnabled = page.GetDlgItem(CBeadContourPage::IDC_PART)->IsEnabled();
                rows = page.GetList()->GetItemCount();
            })
            .Tick(CBeadContourPage::IDC_SHOW_CONTOUR)
            .Press(CBeadContourPage::IDC_MODE_CUSTOM)
            .Then([&](IModalWindow&) {
                pickerAfter = page.GetPicker()->IsEnabled();
                pickedCode = page.GetModel().GetRow(page.GetSelectedRow())->m_mfgCode;
            })
            .Choose(CBeadContourPage::IDC_WIDTH_SCREEN, 2)
            .Then([&](IModalWindow&) {
                screenSel = page.GetListCurSel(CBeadContourPage::IDC_WIDTH_SCREEN);
                kMsgColorChanged.Send(page.GetPicker()->GetField()->GetParent(), RGB(10, 20, 30));
            })
            .Press(IDOK);
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }
    EXPECT_FALSE(editableBefore) << "contours start off";
    EXPECT_TRUE(partComboEnabled);
    EXPECT_EQ(rows, 2) << "the unused colour is hidden";
    EXPECT_TRUE(pickerAfter);
    EXPECT_EQ(screenSel, 2);
    EXPECT_TRUE(design.IsContourShown());
    EXPECT_EQ(design.m_contourColorMode, 2);
    const CPaletteColor* color = design.GetPart(0).m_palette.FindColorByMfg(pickedCode);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetContourWidthScreen(), 3);
    EXPECT_EQ(color->m_contourColor.GetColorRef(), RGB(10, 20, 30));
    EXPECT_TRUE(design.IsModified());
    EXPECT_GE(redraws, 1);
}

TEST_F(BeadContourWindow, RightClickSelectionAndOnePartDisablesTheCombo) {
    design.m_parts.resize(1);
    CString selected;
    bool partComboEnabled = true;
    {
        CBeadContourPage page(design, 0, [] {});
        CPropertySheet sheet(kContourPageSheet);
        sheet.AddPage(&page);
        CDialogScript script;
        script.When(kContourPageSheet)
            .Then([&](IModalWindow&) {
                partComboEnabled = page.GetDlgItem(CBeadContourPage::IDC_PART)->IsEnabled();
                page.SelectColorByMfgCode("C1");
                if (const CPaletteColor* row = page.GetModel().GetRow(page.GetSelectedRow()))
                    selected = row->m_mfgCode;
                EXPECT_EQ(page.GetChosenPart(), 0);
            })
            .Press(IDCANCEL);
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    }
    EXPECT_FALSE(partComboEnabled);
    EXPECT_EQ(selected, "C1");
    EXPECT_FALSE(design.IsModified());
}

} // namespace
