// The bead contour page in a sheet driven by a dialog script: the contour switch, the custom mode, a width, a
// picked contour colour and Apply; the list's finder and column chooser.

#include "panels/tests/PanelsTestSupport.h"
#include "panels/ui/BeadContourPage.h"
#include "panels/ui/ColorListCtrl.h"
#include "panels/ui/ColumnChooserDlg.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/FindBead.h"
#include "view/ui/FindBeadDlg.h"

#include "controls/ui/ColorSelector.h"
#include "foundation/ui/RegisteredMessages.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <gtest/gtest.h>

namespace {

using namespace panels_test;
using platform::uitest::IModalWindow;
using platform::uitest::CDialogScript;
using platform::uitest::PumpEvents;

// Gives each test an unmodified design of two parts. Part 0 uses colours 0 and 1 of a three-colour
// palette, so its third colour is unused.
class BeadContourWindow : public WithStoreAndBoxes {
protected:
    void SetUp() override {
        WithStoreAndBoxes::SetUp();
        MakeLoom(design, {0, 1, 0}, MakePalette(3));
        AddPart(design, {1}, MakePalette(2));
        // Cleared last, after the parts are built, so that a set flag at the end of a test can
        // only come from what the test did.
        design.SetModified(false);
    }
    CPattern design;
    int redraws = 0;
};

// The code of the colour the page's list shows selected; empty without one.
CString SelectedCode(const CBeadContourPage& page) {
    // A missing list, no selected row and a row without an entry all end as an empty code, so
    // callers need a single check.
    const auto* list = platform::uitest::DlgItem<CColorListCtrl>(page, CBeadContourPage::IDC_COLORS);
    const int row = list != nullptr ? list->GetSelectedRow() : -1;
    const CPaletteColor* entry = row >= 0 ? list->GetModel().GetItemEntry(row) : nullptr;
    // Returned by value, so the code can still be used after the page and its list are gone.
    return entry != nullptr ? entry->m_mfgCode : CString();
}

// DoModal blocks until the sheet closes, so the script's steps run inside it. They store what they
// see in locals, and most checks follow once the sheet is gone.
TEST_F(BeadContourWindow, ContourOnCustomModeWidthAndColourThenApply) {
    // The starting values are the opposite of what is expected, so a step that never ran makes the
    // test fail.
    bool editableBefore = true, pickerAfter = false, partComboEnabled = false;
    int rows = 0, screenSel = -1;
    CString pickedCode;
    {
        // The page is declared before the sheet that refers to it, so it is destroyed after the
        // sheet.
        CBeadContourPage page(design, 0, [this] { ++redraws; });
        CPropertySheet sheet(IDS_DESIGN_PROPERTIES_CAPTION);
        sheet.AddPage(&page);
        CDialogScript script;
        script.When(IDS_DESIGN_PROPERTIES_CAPTION)
            .Then([&](IModalWindow&) {
                // Read before the contour switch is ticked, to catch the state in which the page
                // opens.
                editableBefore = page.GetDlgItem(CBeadContourPage::IDC_WIDTH_SCREEN)->IsEnabled();
                partComboEnabled = page.GetDlgItem(CBeadContourPage::IDC_PART)->IsEnabled();
                rows = platform::uitest::DlgItem<CColorListCtrl>(page, CBeadContourPage::IDC_COLORS)->GetItemCount();
            })
            .Tick(CBeadContourPage::IDC_SHOW_CONTOUR)
            .Press(CBeadContourPage::IDC_MODE_CUSTOM)
            .Then([&](IModalWindow&) {
                // The picker's colour field, as the person sees it take clicks or not.
                auto* field = platform::uitest::FindDescendant<CMirrorSelector>(page.GetHostWindow());
                // A failed ASSERT inside a lambda leaves only the lambda, not the test, which is
                // why the values are checked again after the sheet closes.
                ASSERT_NE(field, nullptr);
                pickerAfter = field->IsEnabled();
                // Remembers which colour the edits go to, so that it can be looked up in the
                // design after Apply.
                pickedCode = SelectedCode(page);
                ASSERT_FALSE(pickedCode.empty());
            })
            .Choose(CBeadContourPage::IDC_WIDTH_SCREEN, 2)
            .Then([&](IModalWindow&) {
                screenSel = page.GetListCurSel(CBeadContourPage::IDC_WIDTH_SCREEN);
                // Sends the colour message straight to the field's parent, standing in for a
                // person's pick without opening a colour dialog.
                kMsgColorChanged.Send(platform::uitest::ChildOf<CMirrorSelector>(page.GetHostWindow())->GetParent(),
                                      RGB(10, 20, 30));
            })
            .Press(IDOK);
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }
    EXPECT_FALSE(editableBefore) << "contours start off";
    EXPECT_TRUE(partComboEnabled);
    // Colours 0 and 1 have beads in {0, 1, 0}; the third has none, which leaves two rows.
    EXPECT_EQ(rows, 2) << "the unused colour is hidden";
    EXPECT_TRUE(pickerAfter);
    EXPECT_EQ(screenSel, 2);
    EXPECT_TRUE(design.IsContourShown());
    EXPECT_EQ(design.m_contourColorMode, 2);
    const CPaletteColor* color = design.GetPart(0).m_palette.FindColorByMfg(pickedCode);
    ASSERT_NE(color, nullptr);
    // The entry at index 2 is stored as width 3: the indexes start at 0 and the widths at 1.
    EXPECT_EQ(color->GetContourWidthScreen(), 3);
    EXPECT_EQ(color->m_contourColor.GetColorRef(), RGB(10, 20, 30));
    EXPECT_TRUE(design.IsModified());
    // The page reports changes through the callback given to it; the test asks for at least one
    // call, not an exact number.
    EXPECT_GE(redraws, 1);
}

TEST_F(BeadContourWindow, RightClickSelectionAndOnePartDisablesTheCombo) {
    // Leaves part 0 alone, so there is no other part to choose.
    design.m_parts.resize(1);
    CString selected;
    bool partComboEnabled = true;
    {
        CBeadContourPage page(design, 0, [] {});
        CPropertySheet sheet(IDS_DESIGN_PROPERTIES_CAPTION);
        sheet.AddPage(&page);
        CDialogScript script;
        script.When(IDS_DESIGN_PROPERTIES_CAPTION)
            .Then([&](IModalWindow&) {
                partComboEnabled = page.GetDlgItem(CBeadContourPage::IDC_PART)->IsEnabled();
                // Selects the row by its code, the way a caller opens the page on a given colour.
                page.SelectColorByMfgCode("C1");
                selected = SelectedCode(page);
                EXPECT_EQ(page.GetChosenPart(), 0);
            })
            .Press(IDCANCEL);
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    }
    EXPECT_FALSE(partComboEnabled);
    EXPECT_EQ(selected, "C1");
    // Selecting a colour and cancelling must not count as an edit.
    EXPECT_FALSE(design.IsModified());
}

TEST_F(BeadContourWindow, FindAndColumnsFollowTheCustomModeAndWorkOnTheList) {
    std::vector<bool> enabled;
    // Adds two values per call, Find and then Columns, so three calls give six values in a known
    // order.
    const auto readEnabled = [&](const CBeadContourPage& page) {
        for (UINT id : {UINT(CBeadContourPage::IDC_FIND), UINT(CBeadContourPage::IDC_COLUMNS)})
            enabled.push_back(page.GetDlgItem(id)->IsEnabled());
    };
    CString found;
    int columnsBefore = 0, columnsAfter = 0;
    {
        CBeadContourPage page(design, 0, [] {});
        CPropertySheet sheet(IDS_DESIGN_PROPERTIES_CAPTION);
        sheet.AddPage(&page);
        CDialogScript script;
        script.When(IDS_DESIGN_PROPERTIES_CAPTION)
            .Then([&](IModalWindow&) { readEnabled(page); })
            .Tick(CBeadContourPage::IDC_SHOW_CONTOUR)
            .Then([&](IModalWindow&) { readEnabled(page); })
            .Press(CBeadContourPage::IDC_MODE_CUSTOM)
            .Then([&](IModalWindow&) {
                readEnabled(page);
                // Taken before the chooser opens, to compare with the count after it is cancelled.
                columnsBefore = platform::uitest::DlgItem<CColorListCtrl>(page, CBeadContourPage::IDC_COLORS)->GetColumnCount();
            })
            .Press(CBeadContourPage::IDC_COLUMNS)
            .Then([&](IModalWindow&) {
                columnsAfter =
                    platform::uitest::DlgItem<CColorListCtrl>(page, CBeadContourPage::IDC_COLORS)->GetColumnCount();
            })
            .Press(CBeadContourPage::IDC_FIND)
            .Then([&](IModalWindow&) {
                // Lets pending events run so that the finder is in place before it is looked for
                // among the list's child windows.
                PumpEvents();
                CFindBeadDlg* finder = nullptr;
                for (wxWindow* child : platform::uitest::DlgItem<CColorListCtrl>(page, CBeadContourPage::IDC_COLORS)->GetChildren())
                    if (auto* candidate = dynamic_cast<CFindBeadDlg*>(child))
                        finder = candidate;
                ASSERT_NE(finder, nullptr);
                finder->SetDlgItemText(CFindBeadDlg::IDC_SEARCH_TEXT, "C1");
                // Runs the search directly once the text is set; the result is then read from the
                // list's selection, not from the finder.
                finder->Search(ID_FIND_FIRST);
                found = platform::uitest::DlgItem<CColorListCtrl>(page, CBeadContourPage::IDC_COLORS)->GetSelectedMfgCode();
            })
            .Press(IDCANCEL);
        // The chooser keeps the columns when cancelled.
        script.When(CSelectDisplayingColumnsDlg::IDD).Press(IDCANCEL);
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        // Nothing pending means that both script parts ran. Without this check the column
        // comparison would also pass if the chooser had never opened.
        EXPECT_EQ(script.Pending(), 0u) << "the column chooser showed";
    }
    // The pairs are Find and Columns at opening, after showing the contour, and after choosing the
    // custom mode; only the last pair is on.
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false, true, true}))
        << "off until the contour is shown in the custom mode with a row selected";
    // Rules out an empty list, for which equal counts would prove nothing.
    EXPECT_GT(columnsBefore, 0);
    EXPECT_EQ(columnsAfter, columnsBefore);
    EXPECT_EQ(found, "C1");
}

} // namespace
