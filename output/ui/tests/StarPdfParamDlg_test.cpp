/*
 * Drives the star PDF parameter window through scripts and checks both what its controls show and
 * what OK writes back to the pattern's star record. Each test fills the record, queues the
 * script's steps, and only then runs the modal dialog, which holds the pattern under test. The
 * star's kind decides how many ray boxes appear and which options can be used.
 */
#include "output/ui/StarPdfParamDlg.h"

#include "design/Pattern.h"
#include "output/StarPdfParamRules.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/ui/testing/DialogScript.h"

#include <gtest/gtest.h>
#include <wx/window.h>

namespace {

using platform::uitest::IModalWindow;
using platform::uitest::CDialogScript;
using platform::uitest::ScriptControl;
using platform::uitest::ScriptHost;

class StarPdfParams : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
    }
    void TearDown() override {
        // Undone in reverse order of SetUp: the settings hook goes before the base fixture's
        // strings.
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }
    platform::HookSet m_hooks;
};

TEST_F(StarPdfParams, TwelveRaysInTwoRowsAndOkNeedsOne) {
    CPattern star;
    star.m_kind = 47; // twelve rays
    // Three flags for twelve rays: the third box must open ticked, and boxes past the stored
    // flags, such as the sixth, unticked.
    star.m_starRecord.m_rayFlags = {1, 0, 1};
    star.m_starRecord.m_resolution = 450;
    CDialogScript script;
    script.When(CStarPdfParamDlg::IDD)
        .Tick(CStarPdfParamDlg::IDC_PICTURE)
        .Then([](IModalWindow& w) {
            for (int i = 0; i < 12; ++i) {
                wxWindow* box = ScriptControl(w, IDC_STAR_RAY_FIRST + i);
                ASSERT_NE(box, nullptr) << i;
                const CRect r = CStarPdfParamRules::RayBoxRect(i);
                EXPECT_EQ(box->GetPosition(), wxPoint(r.left, r.top)) << i;
                EXPECT_EQ(box->GetLabel(), wxString::Format(wxASCII_STR("%d"), i + 1));
            }
            // Ray boxes have consecutive ids, so no control at offset 12 shows that the row of
            // boxes ends at twelve.
            EXPECT_EQ(ScriptControl(w, IDC_STAR_RAY_FIRST + 12), nullptr);
            platform::CDlgHost* host = ScriptHost(w, IDC_STAR_RAY_FIRST);
            EXPECT_EQ(host->IsDlgButtonChecked(IDC_STAR_RAY_FIRST + 2), 1u);
            EXPECT_EQ(host->IsDlgButtonChecked(IDC_STAR_RAY_FIRST + 5), 0u) << "unstored flags open unticked";
            EXPECT_EQ(host->GetDlgItemText(CStarPdfParamDlg::IDC_DPI), "450");
            EXPECT_FALSE(ScriptControl(w, CStarPdfParamDlg::IDC_LINES)->IsEnabled()) << "stars have no last-row lines";
        })
        .Press(CStarPdfParamDlg::IDC_COLOR)
        .Press(CStarPdfParamDlg::IDC_CLEAR_ALL)
        .Press(IDOK)
        .ExpectMessage(platform::Utf8ToCp1251("Необходимо отметить хотя бы один квадрат"))
        .Tick(IDC_STAR_RAY_FIRST + 11)
        .Press(IDOK);
    // The colour button opens the colour dialog over the record's colour.
    script.When(1135).Press(IDCANCEL);
    CStarPdfParamDlg dialog(star, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Clear all left no ray, so the first OK was refused with a message and the window stayed
    // open. Ticking offset 11 let the second OK through, and the three stored flags grew to twelve
    // with only the last set.
    EXPECT_EQ(star.m_starRecord.m_rayFlags, (std::vector<BYTE>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(StarPdfParams, DoubleStarsHaveNoArrow) {
    CPattern star;
    star.m_kind = 110;
    // Set on purpose against the kind: the box must still open unticked, and OK must store 0.
    star.m_starRecord.m_arrow = 1;
    star.m_starRecord.m_pictureSizeCode = 0;
    CDialogScript script;
    script.When(CStarPdfParamDlg::IDD)
        .Then([](IModalWindow& w) {
            EXPECT_EQ(ScriptHost(w, CStarPdfParamDlg::IDC_ARROW)->IsDlgButtonChecked(CStarPdfParamDlg::IDC_ARROW), 0u);
            EXPECT_FALSE(ScriptControl(w, CStarPdfParamDlg::IDC_LINES)->IsEnabled());
        })
        .Tick(CStarPdfParamDlg::IDC_PICTURE)
        .Then([](IModalWindow& w) {
            // Ticking the picture turns on the lines and size controls, while arrow and colour
            // stay unavailable. Lines was disabled before the tick, unlike the twelve-ray star,
            // where it is disabled even with the picture ticked.
            EXPECT_FALSE(ScriptControl(w, CStarPdfParamDlg::IDC_ARROW)->IsEnabled());
            EXPECT_FALSE(ScriptControl(w, CStarPdfParamDlg::IDC_COLOR)->IsEnabled());
            EXPECT_TRUE(ScriptControl(w, CStarPdfParamDlg::IDC_LINES)->IsEnabled());
            EXPECT_TRUE(ScriptControl(w, CStarPdfParamDlg::IDC_SIZE)->IsEnabled());
        })
        .Press(IDOK);
    CStarPdfParamDlg dialog(star, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(star.m_starRecord.m_arrow, 0);
    // The record began with size code 0; choosing the picture and pressing OK leaves 1.
    EXPECT_EQ(star.m_starRecord.m_pictureSizeCode, 1);
}

} // namespace
