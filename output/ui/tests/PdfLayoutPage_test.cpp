/*
 * Opens the PDF layout page alone in a modal property sheet and works its controls by script. The
 * script is set up first, because DoModal blocks until a scripted button closes the sheet; the
 * steps then run in order against the live page. One test follows the row lists, the grid's link
 * message and the storing of edits into the page's CPdfData. The other sends real keystrokes to
 * the count field and reads back what the field let through.
 */
#include "output/ui/PdfLayoutPage.h"

#include "controls/ResourceIcons.h"
#include "controls/ui/OwnerDrawList.h"
#include "design/PdfData.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "output/tests/OutputTestSupport.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/ui/Messages.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/XInput.h"

#include <gtest/gtest.h>
#include <wx/window.h>

namespace {

using platform::uitest::IModalWindow;
using platform::uitest::CDialogScript;
using platform::uitest::ScriptControl;


// Adds a settings store of the test's own to the program strings of the base. The hook goes in
// after the base is set up and comes out before the base is torn down, so the two nest.
class PdfLayoutPage : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
    }
    void TearDown() override {
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }
    platform::HookSet m_hooks;
};

TEST_F(PdfLayoutPage, FixedColourRowsGridLinkAndStoredControls) {
    CPdfData data;
    // Starts the omit rule from zeros, so the 3 and the 1 checked at the end can only have come
    // from the dialog.
    data.mfgCodeOmit = COmitName(0, 0, 0);
    CPdfLayoutPage page(&data);
    CPropertySheet sheet(kSheetCaption);
    sheet.AddPage(&page);
    // Made-up events: this one-page sheet lays the page out cut off on the right, the turned radio out of a click's reach.
    CDialogScript script(CDialogScript::Input::MadeUpEvents);
    script.When(kSheetCaption)
        .Then([&page](IModalWindow& w) {
            EXPECT_EQ(page.GetSelectedFontRow(), 0);
            // Each section's picture beside its rows: properties, colour list, design image, colour map, word chart.
            auto* fonts = dynamic_cast<COwnerDrawList*>(ScriptControl(w, CPdfLayoutPage::IDC_FONTS));
            auto* sides = dynamic_cast<COwnerDrawList*>(ScriptControl(w, CPdfLayoutPage::IDC_ORIENTATIONS));
            ASSERT_TRUE(fonts != nullptr && sides != nullptr);
            // Expected picture index for each row, in list order. Font rows 6 and 7 share picture
            // 4, and the two lists use the same numbers for the same sections: the colour list is
            // 1 in font row 5 and in orientation row 2.
            const int fontImages[] = {-1, -1, -1, -1, 0, 1, 4, 4}, sideImages[] = {0, 2, 1, 3, 4, -1};
            for (int row = 0; row < 8; ++row)
                EXPECT_EQ(fonts->GetItemImage(row), fontImages[row]) << row;
            for (int row = 0; row < 6; ++row)
                EXPECT_EQ(sides->GetItemImage(row), sideImages[row]) << row;
            for (const UINT id : {625u, 672u, 805u, 804u, 790u})
                EXPECT_TRUE(HasIconResource(id)) << id;
            // True marks the rows whose colour can't be chosen: 3, 5, 6 and 7. Walking through all
            // eight proves that the colour control is switched both off and on again as the
            // selection moves.
            const bool fixed[] = {false, false, false, true, false, true, true, true};
            for (int row = 0; row < 8; ++row) {
                page.SelectFontRow(row);
                EXPECT_EQ(ScriptControl(w, CPdfLayoutPage::IDC_COLOR)->IsEnabled(), !fixed[row]) << row;
            }
            // Windows messages registered under the same string get the same number, so the test
            // reaches the page's handler by name alone. The string must match the page's exactly.
            const UINT link = RegisterWindowMessage("MsgLinkGridFont");
            // The answer 1 means the page handled the link. One message moves both lists, the
            // fonts to row 6 and the orientations to row 2, and the later tick of the turned radio
            // depends on that second move.
            EXPECT_EQ(SendMessage(page.GetHostWindow(), link), 1);
            EXPECT_EQ(page.GetSelectedFontRow(), 6);
            EXPECT_EQ(page.GetSelectedOrientationRow(), 2);
            EXPECT_FALSE(ScriptControl(w, CPdfLayoutPage::IDC_COLOR)->IsEnabled()) << "word chart colour is fixed";
        })
        .Tick(CPdfLayoutPage::IDC_TURNED)
        .Type(CPdfLayoutPage::IDC_HEADER, "Head")
        .Type(CPdfLayoutPage::IDC_RULE_COUNT, "")
        .Then([&page](IModalWindow&) { EXPECT_FALSE(static_cast<CPropertyPage&>(page).OnKillActive()); })
        .ExpectMessage("Please enter an integer.")
        .Type(CPdfLayoutPage::IDC_RULE_COUNT, "3")
        .Choose(CPdfLayoutPage::IDC_RULE_MODE, 1)
        .Then([&page](IModalWindow&) { EXPECT_TRUE(page.StoreToData()); })
        .Press(IDOK);
    // Every step above runs inside this call. An empty count first makes OnKillActive refuse to
    // leave the page; after 3 is typed, the same page stores its data and OK closes the sheet.
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // The turned radio acts on the selected orientation row. The link left row 2 selected, so the
    // 1 lands in the colour list's font and not in that of row 0.
    EXPECT_EQ(data.colorListFont.m_orientation, 1) << "the colour-list row was chosen by the link";
    EXPECT_EQ(data.headerText, "Head");
    EXPECT_EQ(data.mfgCodeOmit.m_count, 3);
    EXPECT_EQ(data.mfgCodeOmit.m_mode, 1);
}

} // namespace

namespace {

// Keys typed into the count of the shortening rule: letters and signs do nothing, a number above 100 becomes 100.
TEST_F(PdfLayoutPage, TheRuleCountTakesOnlyNumbersUpTo100) {
    // Typing goes through the X server's test extension; without it no keystroke could arrive, so
    // the test is skipped instead of failing.
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "no XTest";
    CPdfData data;
    CPdfLayoutPage page(&data);
    CPropertySheet sheet(kSheetCaption);
    sheet.AddPage(&page);
    CString typed, clamped;
    CDialogScript script;
    script.When(kSheetCaption)
        .Type(CPdfLayoutPage::IDC_RULE_COUNT, "")
        .Then([](IModalWindow& w) {
            // The field is emptied first, so only these keys count: z, z, the minus, the point and
            // the x are dropped, and 1 and 5 join to 15.
            EXPECT_TRUE(platform::uitest::TypeThroughX(ScriptControl(w, CPdfLayoutPage::IDC_RULE_COUNT), "zz-1.x5"));
        })
        .Read(CPdfLayoutPage::IDC_RULE_COUNT, typed)
        .Type(CPdfLayoutPage::IDC_RULE_COUNT, "")
        .Then([](IModalWindow& w) {
            // 9 and 91 are within the range; the third key makes 913, which is over 100 and is
            // replaced by 100.
            EXPECT_TRUE(platform::uitest::TypeThroughX(ScriptControl(w, CPdfLayoutPage::IDC_RULE_COUNT), "913"));
        })
        .Read(CPdfLayoutPage::IDC_RULE_COUNT, clamped)
        .Press(IDCANCEL);
    // The sheet is cancelled, so its result says nothing; the two strings were read while it was
    // still open.
    sheet.DoModal();
    EXPECT_EQ(typed, "15");
    EXPECT_EQ(clamped, "100");
}

} // namespace
