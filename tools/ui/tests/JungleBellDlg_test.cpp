/*
 * Takes the bell dialog through its whole path: measurements make a template, a click on a
 * template cell hides beads, and the bell button turns the template into a bell. The dialog works
 * directly on the design and reports through callbacks, which the tests count or record. The
 * design handed over is empty, so the fixture first saves a wizard record with palette path, bead
 * size, shape and colour.
 */
#include "design/Pattern.h"
#include "platform/CodePage.h"
#include "platform/tests/TestSupport.h"
#include "platform/ui/testing/DialogScript.h"
#include "tools/WizardData.h"
#include "tools/tests/ToolsTestSupport.h"
#include "tools/ui/JungleBellDlg.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>

namespace {

using design_test::Cp;
using platform::uitest::ClickButton;

class BellWindow : public design_test::WithStore {
protected:
    // The palette file is written before the record that names it, so the saved path leads to an
    // existing file. A failed ASSERT here makes GoogleTest skip the test body.
    void SetUp() override {
        design_test::WithStore::SetUp();
        m_palettePath = platform::FromOsPath(m_folder.Path() + "/beads.bpl");
        CColorSet palette = tools_test::Palette();
        ASSERT_TRUE(palette.CreateBinaryFile(m_palettePath));
        CWizardData wizard;
        wizard.m_palettePath = m_palettePath;
        wizard.m_designParams.m_beadWidth = 0.1;
        wizard.m_designParams.m_beadHeight = 0.1;
        wizard.m_fillColor = RGB(250, 0, 0);
        wizard.m_fillColorIndex = 2;
        wizard.m_beadShape = 1;
        ASSERT_TRUE(wizard.Save());
    }

    // A member and not a local of SetUp, so the folder with the palette file lasts as long as the
    // test.
    platform::testing::TempFolder m_folder;
    CString m_palettePath;
};

TEST_F(BellWindow, TemplateClickBellAndFinish) {
    CPattern design;
    auto* dialog = new C3DJungleBellDlg(design);
    int fitted = 0, finished = 0;
    std::vector<int> cells;
    dialog->m_showFitted = [&] { ++fitted; };
    dialog->m_redrawCells = [&](const std::vector<int>& changed) { cells = changed; };
    dialog->m_finished = [&] { ++finished; };
    ASSERT_TRUE(dialog->Create(C3DJungleBellDlg::IDD));
    EXPECT_FALSE(dialog->GetDlgItem(C3DJungleBellDlg::IDC_CREATE_BELL)->IsEnabled()) << "no template made yet";
    // The template buttons and the bell button carry their 16-pixel pictures, with room before the text, and are
    // as wide as GTK draws picture and text.
    for (UINT id : {C3DJungleBellDlg::IDC_CREATE_TEMPLATE, C3DJungleBellDlg::IDC_DELETE_TEMPLATE,
                    C3DJungleBellDlg::IDC_SAVE_TEMPLATE, C3DJungleBellDlg::IDC_CREATE_BELL}) {
        auto* button = dynamic_cast<wxButton*>(dialog->GetDlgItem(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->GetBitmap().GetHeight(), 16) << id;
        // The picture is 16 pixels high, and the width beyond 16 is the room before the text.
        EXPECT_GT(button->GetBitmap().GetWidth(), 16) << id;
        EXPECT_GE(button->GetSize().x, button->GetBestSize().x) << id;
    }
    EXPECT_FALSE(dialog->GetDlgItem(C3DJungleBellDlg::IDC_CREATE_BELL)->IsEnabled());

    // A zero stops at its field.
    dialog->SetDlgItemText(IDC_BELL_WIDTH, "5");
    dialog->SetDlgItemText(IDC_BELL_TOP, "4");
    dialog->SetDlgItemText(IDC_BELL_GAP, "0");
    dialog->SetDlgItemText(IDC_BELL_BOTTOM, "3");
    ClickButton(dialog->GetDlgItem(C3DJungleBellDlg::IDC_CREATE_TEMPLATE));
    // An ASSERT, because back() on an empty list would be undefined.
    ASSERT_FALSE(m_boxes.Boxes().empty());
    EXPECT_EQ(m_boxes.Boxes().back().text, Cp("Неверная высота зазора"));
    EXPECT_FALSE(dialog->GetDlgItem(C3DJungleBellDlg::IDC_CREATE_BELL)->IsEnabled());

    dialog->SetDlgItemText(IDC_BELL_GAP, "2");
    ClickButton(dialog->GetDlgItem(C3DJungleBellDlg::IDC_CREATE_TEMPLATE));
    ASSERT_EQ(design.m_kind, KIND_BELL_TEMPLATE);
    // Width 5 times the rows of top, gap and bottom: 5 * (4 + 2 + 3) = 45.
    EXPECT_EQ(design.GetPart(0).GetBeadCount(), 45);
    EXPECT_EQ(fitted, 1);
    EXPECT_TRUE(dialog->GetDlgItem(C3DJungleBellDlg::IDC_CREATE_BELL)->IsEnabled());

    // A click on row 2 of column 1 hides rows 0 and 1 of the column.
    dialog->OnViewLButtonDown(2 * 5 + 1);
    // Cells are numbered row by row, 5 to a row: 11 = 2 * 5 + 1 is the clicked cell, and above it
    // in column 1 lie 6 and 1. The clicked bead itself stays shown.
    EXPECT_FALSE(design.GetPart(0).GetBead(1).IsShown());
    EXPECT_FALSE(design.GetPart(0).GetBead(6).IsShown());
    EXPECT_TRUE(design.GetPart(0).GetBead(11).IsShown());
    // The redraw covers more than the two hidden beads: the clicked cell 11 and the one below it,
    // 16, are in the list too.
    EXPECT_EQ(cells, (std::vector<int>{1, 6, 11, 16}));

    ClickButton(dialog->GetDlgItem(C3DJungleBellDlg::IDC_CREATE_BELL));
    EXPECT_EQ(design.m_kind, KIND_BELL);
    // Six times the template's 5 columns.
    EXPECT_EQ(design.GetColumnCount(), 30);
    // The design is now a bell and no longer a template, so the button goes off again.
    EXPECT_FALSE(dialog->GetDlgItem(C3DJungleBellDlg::IDC_CREATE_BELL)->IsEnabled());

    ClickButton(dialog->GetDlgItem(IDCANCEL));
    wxTheApp->ProcessIdle();
    // Closing with Cancel also counts as finishing, and the callback must have come exactly once.
    EXPECT_EQ(finished, 1);
}

TEST_F(BellWindow, DeletingTheOnlyTemplateIsRefused) {
    CPattern design;
    auto* dialog = new C3DJungleBellDlg(design);
    ASSERT_TRUE(dialog->Create(C3DJungleBellDlg::IDD));
    // No template has been made in this test, so the request must end in a message box.
    ClickButton(dialog->GetDlgItem(C3DJungleBellDlg::IDC_DELETE_TEMPLATE));
    ASSERT_FALSE(m_boxes.Boxes().empty());
    EXPECT_EQ(m_boxes.Boxes().back().text, Cp("Нельзя удалить единственный шаблон"));
    // Without a template design the bell button does nothing.
    dialog->OnViewLButtonDown(0);
    // The click on cell 0 must not give the empty design any parts.
    EXPECT_FALSE(design.HasParts());
    // No button closes the dialog here, so the test destroys it and lets the idle pass complete
    // that.
    dialog->DestroyWindow();
    wxTheApp->ProcessIdle();
}

} // namespace
