// The started Stitchora's settings as a person changes them: chosen on their page, kept over a restart and acted
// on by the windows that read them.
#include "journeys/wiring/WiringSupport.h"

#include "journeys/WizardSteps.h"

#include "app/ui/AppPreferences.h"
#include "foundation/AppData.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/ui/PropSheet.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"

#include <wx/spinbutt.h>

namespace wiring_settings_test {

using namespace journey;
using namespace wiring;
using platform::uitest::PumpEvents;

// Changes settings through the program's own dialogs and checks that a later run in the same
// CJourneyHome acts on them. Each test has a first CStitchoraRun that makes the change and ends
// with Quit, in an inner scope so that it is destroyed before the next run starts. What passes
// between the runs is kept in the home, so both must share it. Dialogs are answered by a
// CDialogScript set up before the command that opens them.
constexpr UINT kAppPreferences = ID_APP_PREFERENCES;
constexpr UINT kDesignProperties = ID_DESIGN_PROPERTIES;

// The general preferences page: the edit typed, then OK.
void SetPreference(CStitchoraRun& run, UINT edit, const CString& text) {
    platform::uitest::CDialogScript script;
    script.When(CCustParamApp::IDS_CAPTION).Type(edit, text).Press(IDOK);
    run.Command(kAppPreferences);
    // Nothing pending means the sheet did come up and was answered; without this check a
    // preference that was never typed would show only as a puzzling failure after the restart.
    EXPECT_EQ(script.Pending(), 0u);
}

// The maker's code of the colour on a row of the pane's list.
CString CodeOnRow(CCtrlPane* pane, int row) {
    // Reading a code moves the list's selection, because the pane reports its current colour and
    // not that of a given row. A row without a colour gives "?", which matches none of the codes
    // the test looks for.
    pane->GetColorList()->SelectRow(row);
    CPaletteColor colour{CRgbColor(), CString()};
    int index = -1;
    return pane->GetCurColor(colour, index) ? colour.m_mfgCode : CString("?");
}

TEST(Wiring, SimilarColoursGatherAsManyAsThePreferenceSays) {
    CJourneyHome home("w-similar");
    CStrictBoxes boxes;
    // A grey "T" far up the list; its four nearest colours ("N1" nearest) far down; bright colours between.
    CPattern loom = Loom();
    CColorSet& palette = loom.GetPart(0).m_palette;
    // The bright colours all have red 255 and blue 0, so each is at least 155 in red and 100 in
    // blue away from the grey and cannot count among its nearest.
    for (int i = 0; i < 26; ++i) {
        if (i == 6)
            palette.AddColor(CPaletteColor(CRgbColor(100, 100, 100), "T"));
        else
            palette.AddColor(CPaletteColor(CRgbColor(255, i * 9, 0), "F" + std::to_string(i)));
    }
    // The red steps grow with the square: 103, 112, 127 and 148 against the grey's 100. The
    // distances 3, 12, 27 and 48 leave no ties, so the order N1 to N4 is certain.
    for (int k = 1; k <= 4; ++k)
        palette.AddColor(CPaletteColor(CRgbColor(100 + 3 * k * k, 100, 100), "N" + std::to_string(k)));
    const CString file = WriteDesign(home, loom, "Greys.wvd");
    {
        CStitchoraRun first;
        ASSERT_TRUE(first.Start());
        SetPreference(first, CStartupOptPage::IDC_SIMILAR, "2");
        ASSERT_TRUE(first.Quit());
    }
    CStitchoraRun again;
    ASSERT_TRUE(again.Start({file}));
    EXPECT_EQ(GetAppData()->nSimilarColors, 2u) << "kept over the restart";
    CCtrlPane* pane = again.Frame()->GetCtrlPane();
    int target = -1;
    std::vector<CString> before;
    // The whole order is recorded before the click, to tell later which rows kept their colour.
    for (int row = 0; row < pane->GetColorList()->GetFindList()->GetRowCount(); ++row) {
        before.push_back(CodeOnRow(pane, row));
        if (before.back() == "T")
            target = row;
    }
    // The checks below read two rows on either side of the target, so those rows must exist.
    ASSERT_GT(target, 1);
    ASSERT_LT(target + 2, static_cast<int>(before.size()));

    // Ctrl + right click on the grey: the two nearest come beside it, the nearest below; no more move.
    IFindBeadList* rows = pane->GetColorList()->GetFindList();
    wxWindow* list = rows->GetListWindow();
    const CRect rect = rows->GetRowScreenRect(target);
    // The row's rectangle is in screen coordinates, while the mouse events take the list's client
    // coordinates.
    const wxPoint at = list->ScreenToClient(wxPoint(rect.left + 10, (rect.top + rect.bottom) / 2));
    platform::uitest::SendMouse(list, wxEVT_RIGHT_DOWN, CPoint(at.x, at.y), platform::uitest::KeyState{false, true});
    platform::uitest::SendMouse(list, wxEVT_RIGHT_UP, CPoint(at.x, at.y), platform::uitest::KeyState{false, true});
    PumpEvents();
    EXPECT_EQ(CodeOnRow(pane, target), "T");
    EXPECT_EQ(CodeOnRow(pane, target + 1), "N1");
    EXPECT_EQ(CodeOnRow(pane, target - 1), "N2");
    // Rows two away keep their colours, so the near colours change places with the target's
    // neighbours; an insertion would push the old neighbour out to this row.
    EXPECT_EQ(CodeOnRow(pane, target + 2), before[static_cast<size_t>(target) + 2]) << "a third stays away";
    EXPECT_EQ(CodeOnRow(pane, target - 2), before[static_cast<size_t>(target) - 2]);
}

TEST(Wiring, ThePropertiesOpenOnThePageLeftLastEvenAfterARestart) {
    CJourneyHome home("w-props-page");
    CStrictBoxes boxes;
    const CString file = WriteDesign(home, Loom(), "Loom.wvd");
    {
        CStitchoraRun first;
        ASSERT_TRUE(first.Start({file}));
        platform::uitest::CDialogScript script;
        script.When(CPropSheet::kCaption)
            .Then([](platform::uitest::IModalWindow& w) {
                auto* sheet = dynamic_cast<CPropertySheet*>(w.GetModalWindow());
                // A failed ASSERT here leaves only the lambda, not the test.
                ASSERT_NE(sheet, nullptr);
                ASSERT_GE(sheet->GetPageCount(), 2);
                EXPECT_EQ(sheet->GetActiveIndex(), 0) << "a first opening starts on the first page";
                // The sheet is then cancelled, so the page must be remembered without OK.
                sheet->SetActivePage(1);
            })
            .Press(IDCANCEL);
        first.Command(kDesignProperties);
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_TRUE(first.Quit());
    }
    CStitchoraRun again;
    ASSERT_TRUE(again.Start({file}));
    // No page has index -1, so the last check also fails if the sheet was never reached.
    int opened = -1;
    platform::uitest::CDialogScript script;
    script.When(CPropSheet::kCaption)
        .Then([&](platform::uitest::IModalWindow& w) {
            if (auto* sheet = dynamic_cast<CPropertySheet*>(w.GetModalWindow()))
                opened = sheet->GetActiveIndex();
        })
        .Press(IDCANCEL);
    again.Command(kDesignProperties);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(opened, 1);
}

TEST(Wiring, TheRecentListKeepsItsChosenLengthAfterARestart) {
    CJourneyHome home("w-recent");
    CStrictBoxes boxes;
    std::vector<CString> files;
    // Four files against a length of 2: from the third one on, an unlimited list would be too
    // long.
    for (int i = 0; i < 4; ++i)
        files.push_back(WriteDesign(home, Loom(), "Loom" + std::to_string(i) + ".wvd"));
    {
        CStitchoraRun first;
        ASSERT_TRUE(first.Start());
        // The count is a read-only field moved by its arrows.
        platform::uitest::CDialogScript script;
        script.When(CCustParamApp::IDS_CAPTION)
            .Then([](platform::uitest::IModalWindow& w) {
                auto* sheet = dynamic_cast<CCustParamApp*>(w.GetModalWindow());
                ASSERT_NE(sheet, nullptr);
                auto* spin = dynamic_cast<wxSpinButton*>(
                    platform::uitest::PageOf<CStartupOptPage>(*sheet)->GetDlgItem(CStartupOptPage::IDC_RECENT_SPIN));
                ASSERT_NE(spin, nullptr);
                ASSERT_TRUE(StepSpinTo(spin, 2));
            })
            .Press(IDOK);
        first.Command(kAppPreferences);
        EXPECT_EQ(GetAppData()->nRecentCount, 2);
        ASSERT_TRUE(first.Quit());
    }
    for (const CString& file : files) {
        CStitchoraRun again;
        ASSERT_TRUE(again.Start({file}));
        // An upper bound, since after the first file the list may hold just one entry.
        EXPECT_LE(again.Frame()->GetRecentDesignList().GetCount(), 2);
    }
}

TEST(Wiring, TheBeadLimitRefusesALargerNewDesignAfterARestart) {
    CJourneyHome home("w-max-beads");
    CStrictBoxes boxes;
    const fs::path textPalette = home.Files() / "Journey.txt";
    ASSERT_TRUE(WriteJourneyPalettes(textPalette));
    {
        CStitchoraRun first;
        ASSERT_TRUE(first.Start());
        SetPreference(first, CStartupOptPage::IDC_MAX_BEADS, "200000");
        ASSERT_TRUE(first.Quit());
    }
    CStitchoraRun again;
    ASSERT_TRUE(again.Start());
    CWizardSheet* sheet = WizardOnParameters(again, textPalette, IDC_WIZ_TYPE_CLASSIC);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_CLASSIC);
    // The expected message is registered first because the box appears while the page is being
    // filled in.
    boxes.Expect("В дизайне больше бусинок, чем разрешено в параметрах приложения");
    // 500 by 500 makes 250000 beads, above the limit of 200000.
    FillClassicPage(sheet, "Big", 1, 500, 500, 4);
    EXPECT_TRUE(boxes.Done());
    EXPECT_FALSE(again.View()->HasDesign());
    // Within the limit the design is made.
    FillClassicPage(sheet, "Big", 1, 400, 500, 4);
    // 400 by 500 is exactly 200000, so a count equal to the limit is accepted. The same sheet is
    // used again, so the refusal must leave it open.
    EXPECT_TRUE(again.View()->HasDesign());
    EXPECT_EQ(again.View()->m_pattern.GetColumnCount(), 400);
    PressButton(*sheet, IDCANCEL);
}

} // namespace wiring_settings_test
