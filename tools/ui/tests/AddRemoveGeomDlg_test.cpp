/*
 * Drives the modeless rows dialog on geometric designs: Apply changes the design at once, Cancel
 * puts the earlier one back, OK keeps the change, and a design of an unsuitable kind makes the
 * window close by itself. The dialogs are made with new and not deleted by the tests, which run an
 * idle pass after closing and only then check the outcome.
 */
#include "design/Pattern.h"
#include "platform/ui/testing/DialogScript.h"
#include "tools/tests/ToolsTestSupport.h"
#include "tools/ui/AddRemoveGeomDlg.h"

#include <gtest/gtest.h>
#include <wx/app.h>

namespace {

using design_test::Cp;
using platform::uitest::ClickButton;
using tools_test::Geometric;
using tools_test::SameBeads;

class RowsWindow : public design_test::WithStore {};

TEST_F(RowsWindow, ApplyThenCancelRestores) {
    CPattern design = Geometric(40, 7); // 4 rows
    // A full copy taken before the dialog exists, as Apply works on the design itself and Cancel
    // is measured against this state.
    const CPattern start = design;
    auto* dialog = new CAddRemoveGeomDlg(design);
    int redraws = 0, closed = 0;
    dialog->m_redraw = [&] { ++redraws; };
    dialog->m_newBeadColor = [] { return std::make_pair(RGB(250, 0, 0), 2); };
    dialog->SetClosedNotice([&] { ++closed; });
    ASSERT_TRUE(dialog->Create(CAddRemoveGeomDlg::IDD));
    EXPECT_EQ(dialog->GetDlgItemText(CAddRemoveGeomDlg::IDC_ROWS), "4");
    EXPECT_EQ(dialog->GetDlgItemText(CAddRemoveGeomDlg::IDC_START_ROWS), Cp("Начальное число 4"));
    dialog->SetDlgItemText(CAddRemoveGeomDlg::IDC_ROWS, "6");
    ClickButton(dialog->GetDlgItem(CAddRemoveGeomDlg::IDC_APPLY));
    EXPECT_EQ(design.GetMiddleRing(), 6);
    EXPECT_EQ(redraws, 1);
    ClickButton(dialog->GetDlgItem(IDCANCEL));
    // wxWidgets deletes windows queued for destruction in idle processing, so the closing is
    // counted after it.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(design.m_ringCount, start.m_ringCount);
    // The ring count alone would not show whether the beads of the removed and added rows came
    // back.
    EXPECT_TRUE(SameBeads(design, start));
}

TEST_F(RowsWindow, OkKeepsAndTheLimitIsShown) {
    CPattern design = Geometric(KIND_PEYOTE_TRIANGLE, 3);
    auto* dialog = new CAddRemoveGeomDlg(design);
    ASSERT_TRUE(dialog->Create(CAddRemoveGeomDlg::IDD));
    // Unlike the first design, whose rows edit opens with 4, the triangle opens with an empty edit
    // and no choice of hole.
    EXPECT_TRUE(dialog->GetDlgItemText(CAddRemoveGeomDlg::IDC_ROWS).empty());
    EXPECT_FALSE(dialog->GetDlgItem(CAddRemoveGeomDlg::IDC_HOLE)->IsEnabled());
    dialog->SetDlgItemText(CAddRemoveGeomDlg::IDC_ROWS, "5");
    ClickButton(dialog->GetDlgItem(CAddRemoveGeomDlg::IDC_APPLY));
    ClickButton(dialog->GetDlgItem(IDOK));
    wxTheApp->ProcessIdle();
    // The 5 typed for a triangle is its ring count itself, while the first test finds its 6
    // through GetMiddleRing.
    EXPECT_EQ(design.m_ringCount, 5);
}

TEST_F(RowsWindow, OtherKindsCloseAtOnce) {
    CPattern design;
    design.Clear(tools_test::Palette(), true);
    design.m_kind = 0;
    auto* dialog = new CAddRemoveGeomDlg(design);
    int closed = 0;
    dialog->SetClosedNotice([&] { ++closed; });
    // Creation still succeeds for this kind; the closing follows through the event queue, so
    // pending events are run before the idle pass.
    ASSERT_TRUE(dialog->Create(CAddRemoveGeomDlg::IDD));
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(closed, 1);
}

} // namespace
