// A star in the package volume and price window: a new star painted with the symmetric drawing window holds its
// colours on both sides; the window counts every woven bead, with the unused colours hidden or shown, as the
// design's properties do.
#include "journeys/JourneySupport.h"
#include "journeys/WizardSteps.h"

#include "app/ui/MainFrame.h"
#include "controls/ui/DesignInfoList.h"
#include "panels/PaletteAttrModel.h"
#include "panels/ui/CustomizePaletteAttrDlg.h"
#include "panels/ui/MultiColorList.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/CtrlPaneRules.h"
#include "view/ui/TabView.h"

#include "platform/CodePage.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <gtest/gtest.h>

#include <wx/listctrl.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace journey;
using platform::uitest::CDialogScript;
using platform::uitest::IModalWindow;
using platform::uitest::PumpEvents;

// The "Число" and "Всего грамм" the package window shows for `code`, as "count / grams"; empty when not listed.
std::string CountAndGrams(IModalWindow& window, const CString& code) {
    auto* dialog = dynamic_cast<CCustomizePaletteAttrDlg*>(window.GetModalWindow());
    auto* list = dialog != nullptr
                     ? platform::uitest::DlgItem<CCheckColorList>(*dialog, CCustomizePaletteAttrDlg::IDC_COLORS)
                     : nullptr;
    for (int item = 0; list != nullptr && item < list->GetItemCount(); ++item) {
        std::map<std::string, std::string> cells;
        bool found = false;
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            found = found || list->GetItemText(item, column) == code;
            cells[platform::Cp1251ToUtf8(list->GetColumnHeading(column))] =
                platform::Cp1251ToUtf8(list->GetItemText(item, column));
        }
        if (found)
            return cells["Число"] + " / " + cells["Всего грамм"];
    }
    return {};
}

// The value of the properties' "Число бусинок" row.
std::string PropertiesBeadCount(CStitchoraRun& run) {
    std::string count;
    CDialogScript script;
    script.When(302)
        .Then([&](IModalWindow& window) {
            auto* list = dynamic_cast<wxListCtrl*>(platform::uitest::ScriptControl(window, 1591));
            for (long row = 0; list != nullptr && row < list->GetItemCount(); ++row)
                if (list->GetItemText(row, 0).utf8_string().rfind("Число бусинок", 0) == 0)
                    count = list->GetItemText(row, 1).utf8_string();
        })
        .Press(IDCANCEL);
    run.Command(ID_DESIGN_PROPERTIES);
    EXPECT_EQ(script.Pending(), 0u);
    return count;
}

TEST(Journeys, StarPackageWindowCountsBothSidesWithUnusedColoursShownOrHidden) {
    CJourneyHome home("star-package");
    CStrictBoxes boxes;
    CScreenshots shots("star-package");
    const fs::path palette = home.Files() / "Journey.txt";
    ASSERT_TRUE(WriteJourneyPalettes(palette));
    CStitchoraRun run;
    ASSERT_TRUE(run.Start());
    run.Frame()->SetSize(wxRect(40, 30, 1200, 860));

    // A five-ray star of four rows, white, from the wizard.
    run.Command(ID_FILE_NEW);
    CWizardSheet* sheet = OpenedWizard(run.View());
    ASSERT_NE(sheet, nullptr);
    ChooseProjectType(sheet, IDC_WIZ_TYPE_GEOMETRIC);
    {
        platform::uitest::CScriptedCommonDialogs dialogs;
        dialogs.ChooseFile(palette.string());
        PressOnPage(sheet, IDC_OPEN_PALETTE);
        EXPECT_TRUE(dialogs.Done());
    }
    PressNext(sheet);
    FillGeometricPage(sheet, 40, "4", "0", "Star", 4);
    if (OpenedWizard(run.View()) != nullptr)
        PressNext(sheet);
    ASSERT_EQ(OpenedWizard(run.View()), nullptr);
    CTabView* view = run.View();
    ASSERT_TRUE(view->HasDesign());
    ASSERT_NE(view->m_pSymPaintStarDlg, nullptr) << "a new star opens with its symmetric drawing window";

    // One click with the pencil in red on the tip of the top ray: the symmetric drawing paints every ray on
    // both sides.
    const CDesignPart& part = view->m_pattern.GetPart(0);
    int tip = -1;
    for (int bead = 0; bead < part.GetBeadCount(); ++bead)
        if (part.GetBead(bead).IsShown() && (tip < 0 || BeadCentre(view, bead).y < BeadCentre(view, tip).y))
            tip = bead;
    ASSERT_GE(tip, 0);
    ChooseTool(run.Frame(), IDC_PANE_TOOL_PENCIL);
    ChooseColor(run.Frame(), "R1");
    ClickBead(view, tip);
    shots.Take("painted");

    // Counted by hand over both sides, as the star is woven.
    const int side = view->m_pattern.m_visibleSide;
    view->m_pattern.SetVisibleStarSide(2);
    int red = 0, woven = 0;
    for (int bead = 0; bead < part.GetBeadCount(); ++bead)
        if (part.GetBead(bead).IsShown()) {
            ++woven;
            red += part.GetBead(bead).GetColorIndex() == 0 ? 1 : 0;
        }
    view->m_pattern.SetVisibleStarSide(side);
    PumpEvents();
    int redInView = 0;
    for (int bead = 0; bead < part.GetBeadCount(); ++bead)
        redInView += part.GetBead(bead).IsShown() && part.GetBead(bead).GetColorIndex() == 0 ? 1 : 0;
    ASSERT_GT(red, redInView) << "both sides hold red beads";

    // The package window, its unused colours hidden (as the program starts) and then shown.
    SetHideUnusedColors(true);
    std::string hidden, shown;
    {
        CDialogScript script;
        script.When(CCustomizePaletteAttrDlg::IDD)
            .Then([&](IModalWindow& w) { hidden = CountAndGrams(w, "R1"); })
            .Tick(CCustomizePaletteAttrDlg::IDC_HIDE_UNUSED, BST_UNCHECKED)
            .Then([&](IModalWindow& w) {
                shown = CountAndGrams(w, "R1");
                shots.Take("unused-shown");
            })
            .Press(IDCANCEL);
        run.Command(ID_PACKAGE_VOLUME_PRICE);
        EXPECT_EQ(script.Pending(), 0u);
    }
    // 10 g in a tube of 2 000 beads.
    char grams[32];
    std::snprintf(grams, sizeof grams, "%.3f", red * 10.0 / 2000);
    const std::string expected = std::to_string(red) + " / " + grams;
    EXPECT_EQ(hidden, expected);
    EXPECT_EQ(shown, expected);
    // The properties count the same woven beads (the bead records follow in brackets when they differ).
    const std::string properties = PropertiesBeadCount(run);
    EXPECT_EQ(properties.substr(0, properties.find('(')), std::to_string(woven)) << properties;

    SetHideUnusedColors(true);
    view->m_pattern.SetModified(false);
    EXPECT_TRUE(run.Quit());
}

} // namespace
