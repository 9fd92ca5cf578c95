/*
 * Runs the design's property sheet on a small loom design and works its attribute page: applying
 * behind the edit password, copying a statistics row, the alignment of the edits and the bead-size
 * dialog. The list of accepted passwords and the prompt are handed to the sheet by the caller, so
 * a password once accepted can serve later changes. Controls are reached from script steps, while
 * DoModal keeps the page alive.
 */
#include "design/Pattern.h"
#include "foundation/ClipboardText.h"
#include "platform/testing/MemoryClipboard.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "tools/tests/ToolsTestSupport.h"
#include "tools/ui/PasswordDialogs.h"
#include "tools/ui/PropSheet.h"
#include "tools/ui/ToolDialogs.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>

#include <algorithm>
#include <vector>

namespace {

using design_test::Cp;
using platform::uitest::CDialogScript;

class PropertiesWindow : public design_test::WithStringsAndStore {};

// Makes a loom design of 10 by 10 beads. The size passed in agrees with the parameters: area 1
// over bead size 0.1 gives 10 each way.
CPattern Loom10() {
    CPattern design;
    CDesignParams params;
    params.m_kind = 0;
    params.m_areaWidth = params.m_areaHeight = 1;
    params.m_beadWidth = params.m_beadHeight = 0.1;
    CColorSet palette = tools_test::Palette();
    const CSize size(10, 10);
    EXPECT_TRUE(design.CreateLoom(params, palette, 0, 1, &size));
    design.m_gridColumns = design.m_gridRows = 10;
    return design;
}

TEST_F(PropertiesWindow, ApplyAsksForTheEditPasswordOnce) {
    CPattern design = Loom10();
    design.m_editPassword = "pen";
    // Cleared so that the modified state at the end can only come from the sheet.
    design.SetModified(false);
    CDesignPasswordList accepted;
    CAskPasswordPrompt prompt;
    CDialogScript script;
    script.When(CPropSheet::kCaption).Type(CAttrPage::IDC_AUTHOR, Cp("Анна")).Press(ID_APPLY_NOW).Press(IDOK);
    // The prompt opens over the sheet and so has its own chain. The OK that follows Apply should
    // need no second prompt, as the password is in the accepted list by then.
    script.When(CAskPasswordDlg::IDD).Type(CAskPasswordDlg::IDC_PASSWORD, "pen").Press(IDOK);
    CPropSheet sheet(design, design.GetPart(0).m_palette, 0, accepted, prompt);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(design.m_attr.m_author, Cp("Анна"));
    EXPECT_TRUE(design.IsModified());
}

TEST_F(PropertiesWindow, StatisticsRowGoesToTheClipboard) {
    // Set up before the sheet runs, so the copied row lands in memory and the check below reads it
    // from there.
    platform::CMemoryClipboard clipboard;
    CPattern design = Loom10();
    CDesignPasswordList accepted;
    CAskPasswordPrompt prompt;
    CPropSheet sheet(design, design.GetPart(0).m_palette, 0, accepted, prompt);
    // Starts as true, so the final check fails if the script step never reads the button.
    bool bellButton = true;
    CDialogScript script;
    script.When(CPropSheet::kCaption)
        .Then([&](platform::uitest::IModalWindow&) {
            CAttrPage& page = *platform::uitest::PageOf<CAttrPage>(sheet);
            page.CopyStatisticsRow(1);
            bellButton = page.GetDlgItem(CAttrPage::IDC_SAVE_BELL_TEMPLATE)->IsEnabled();
        })
        .ExpectMessage(Cp("Сетка: 10 x 10 бусинок\nскопировано в буфере обмена"))
        .Press(IDCANCEL);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    CString text;
    ASSERT_TRUE(GetClipboardText(text));
    // The clipboard gets the bare row, while the message adds a line of its own below it.
    EXPECT_EQ(text, Cp("Сетка: 10 x 10 бусинок"));
    // A plain loom design is no bell template, so there is nothing for that button to save.
    EXPECT_FALSE(bellButton);
}

// The attribute edits stand in one column, each right of its caption, as the person sees the page.
TEST_F(PropertiesWindow, TheAttributeEditsStartInOneColumn) {
    CPattern design = Loom10();
    CDesignPasswordList accepted;
    CAskPasswordPrompt prompt;
    CPropSheet sheet(design, design.GetPart(0).m_palette, 0, accepted, prompt);
    std::vector<int> lefts;
    int captionsEnd = 0;
    CDialogScript script;
    script.When(CPropSheet::kCaption)
        .Then([&](platform::uitest::IModalWindow&) {
            CAttrPage& page = *platform::uitest::PageOf<CAttrPage>(sheet);
            for (const UINT id : {CAttrPage::IDC_NAME, CAttrPage::IDC_AUTHOR, CAttrPage::IDC_COMPANY,
                                  CAttrPage::IDC_COPYRIGHT, CAttrPage::IDC_EMAIL, CAttrPage::IDC_WEB_SITE}) {
                wxWindow* edit = page.GetDlgItem(id);
                // Inside the lambda a failed ASSERT leaves only this step, not the test; the size
                // check after DoModal stops the test before it uses an incomplete list.
                ASSERT_NE(edit, nullptr) << id;
                // Screen coordinates, so edits and captions compare correctly even under different
                // parents.
                lefts.push_back(edit->GetScreenRect().x);
            }
            // Only labels that begin above the lower edge of the last edit count as captions; text
            // further down may reach as far right as it likes.
            for (wxWindow* label : platform::uitest::ChildrenOf<wxStaticText>(page.GetHostWindow()))
                if (label->GetScreenRect().y < page.GetDlgItem(CAttrPage::IDC_WEB_SITE)->GetScreenRect().GetBottom())
                    captionsEnd = std::max(captionsEnd, label->GetScreenRect().GetRight());
        })
        .Press(IDCANCEL);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    ASSERT_EQ(lefts.size(), 6u);
    for (const int left : lefts)
        EXPECT_EQ(left, lefts.front()) << "the edits start at different places";
    // The widest caption decides: its right end must lie left of the shared column.
    EXPECT_GT(lefts.front(), captionsEnd) << "an edit over its caption";
}

TEST_F(PropertiesWindow, BeadSizeScalesTheDesign) {
    CPattern design = Loom10();
    // Taken before the sheet runs, because the sheet changes the design in place.
    const double width = design.m_physicalWidth;
    CDesignPasswordList accepted;
    CAskPasswordPrompt prompt;
    CDialogScript script;
    script.When(CPropSheet::kCaption).Press(CAttrPage::IDC_BEAD_SIZE).Press(IDOK);
    // The bead-size dialog opens from the sheet's button while the sheet's own chain waits to
    // press OK, so it is answered by a chain of its own.
    script.When(CBeadParamDlg::IDD).Type(CBeadParamDlg::IDC_WIDTH, "5.08").Press(IDOK);
    CPropSheet sheet(design, design.GetPart(0).m_palette, 0, accepted, prompt);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // Typed in millimetres, kept in inches: 5.08 / 25.4 = 0.2. The bead was 0.1 wide, so the width
    // of the design doubles with it; the tolerance allows for rounding in the conversion.
    EXPECT_NEAR(design.GetPart(0).m_beadWidth, 0.2, 1e-5);
    EXPECT_NEAR(design.m_physicalWidth, 2 * width, 1e-5);
}

} // namespace
