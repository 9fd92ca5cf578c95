// Tubes between the programs: the beads per tube, tube price and grams a person types into Tintarium's colour
// dialog are saved with the palette; Stitchora's palette replacement takes that file into a design, and its
// package volume and price window shows them in the colour's row and counts them into the total cost.
#include "journeys/JourneySupport.h"
#include "journeys/WizardSteps.h"

#include "app/ui/MainFrame.h"
#include "app/ui/tests/ProgramFixture.h"
#include "design/DesignFile.h"
#include "palette_editor/ui/ColorDlg.h"
#include "palette_editor/ui/MainFrame.h"
#include "palette_editor/ui/testing/EditorMenus.h"
#include "panels/ui/ChangePaletteDlg.h"
#include "panels/ui/CustomizePaletteAttrDlg.h"
#include "panels/ui/MultiColorList.h"
#include "resources/ids/QZ_RU.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/TabView.h"

#include "platform/CodePage.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace journey;
using platform::uitest::CDialogScript;
using platform::uitest::IModalWindow;
using platform::uitest::PumpEvents;

// The row of `code` in the package window's list, read across as the window shows it: heading -> text (UTF-8).
std::map<std::string, std::string> PackageRow(CCustomizePaletteAttrDlg& dialog, const CString& code) {
    std::map<std::string, std::string> cells;
    auto* list = platform::uitest::DlgItem<CCheckColorList>(dialog, CCustomizePaletteAttrDlg::IDC_COLORS);
    if (list == nullptr)
        return cells;
    for (int item = 0; item < list->GetItemCount(); ++item) {
        bool found = false;
        for (int column = 0; column < list->GetColumnCount(); ++column)
            found = found || list->GetItemText(item, column) == code;
        if (!found)
            continue;
        for (int column = 0; column < list->GetColumnCount(); ++column)
            cells[platform::Cp1251ToUtf8(list->GetColumnHeading(column))] =
                platform::Cp1251ToUtf8(list->GetItemText(item, column));
        break;
    }
    return cells;
}

TEST(Journeys, TubesTypedInTintariumArriveInStitchorasPackageWindow) {
    CJourneyHome home("tubes");
    CStrictBoxes boxes;
    CScreenshots shots("tubes");
    ASSERT_TRUE(WriteJourneyPalettes(home.Files() / "Journey.txt"));
    CString folder;
    ASSERT_TRUE(GetPaletteKindFolder(folder, 0));
    const CString palette = folder + "/Kelvra.bpl";

    // Tintarium: the first colour's tube typed into its colour dialog, the palette saved.
    {
        platform::HookSet hooks;
        tintarium::CMainFrame* editor = StartTintariumOn(hooks, palette);
        ASSERT_NE(editor, nullptr);
        editor->SelectRow(0);
        {
            CDialogScript script;
            script.When(tintarium::CColorDlg::kTemplate)
                .Type(tintarium::CColorDlg::IDC_BEADS, "1000")
                .Type(tintarium::CColorDlg::IDC_PRICE, "77.5")
                .Type(tintarium::CColorDlg::IDC_GRAMS, "5")
                .Press(IDOK);
            tintarium_uitest::ChooseEditorMenu(editor, ID_EDIT_COLOR);
            EXPECT_EQ(script.Pending(), 0u);
        }
        tintarium_uitest::ChooseEditorMenu(editor, ID_FILE_SAVE_PALETTE);
        editor->Close();
        PumpEvents();
        hooks.Clear();
        PumpEvents();
    }

    // Stitchora: a loom of the journeys' colours as they were before, three beads of each of the first four.
    const fs::path design = home.Files() / "Rose.wvd";
    {
        CPattern loom = program_test::MakeColumnLoom(false);
        CColorSet before;
        for (const PaletteEntry& e : kJourneyColors)
            before.AddColor(CPaletteColor(CRgbColor(e.r, e.g, e.b), e.code));
        loom.GetPart(0).m_palette = before;
        CDesignSaveResult result;
        ASSERT_TRUE(WriteDesignFile(loom, CJourneyHome::Cp(design), nullptr, result));
    }
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({CJourneyHome::Cp(design)}));
    {
        CDialogScript script;
        // Yes to "the replacement cannot be undone afterwards".
        script.Answers({IDYES})
            .When(CChangePaletteDlg::IDD)
            .Choose(CChangePaletteDlg::IDC_PALETTES, 0)
            .Press(CChangePaletteDlg::IDC_TRY)
            .Press(IDOK);
        stitchora.Command(ID_REPLACE_PALETTE);
        EXPECT_EQ(script.Pending(), 0u);
    }

    std::map<std::string, std::string> red, green;
    CString total;
    {
        CDialogScript script;
        script.When(CCustomizePaletteAttrDlg::IDD)
            .Then([&](IModalWindow& w) {
                auto& dialog = dynamic_cast<CCustomizePaletteAttrDlg&>(*w.GetModalWindow());
                red = PackageRow(dialog, "R1");
                green = PackageRow(dialog, "G2");
                shots.Take("package-window");
            })
            .Read(CCustomizePaletteAttrDlg::IDC_TOTAL, total)
            .Press(IDCANCEL);
        stitchora.Command(ID_PACKAGE_VOLUME_PRICE);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(red["Число"], "3");
    EXPECT_EQ(red["Бусин в упаковке"], "1 000");
    EXPECT_EQ(red["Цена упаковки"], "77.50");
    EXPECT_EQ(red["Грамм в упаковке"], "5.000");
    EXPECT_EQ(red["Всего грамм"], "0.015");
    EXPECT_EQ(red["Суммарная стоимость"], "77.50");
    // A colour left alone keeps its tube.
    EXPECT_EQ(green["Бусин в упаковке"], "2 000");
    EXPECT_EQ(green["Цена упаковки"], "140.00");
    // One tube of each of the four colours in use: 77.50 + 3 x 140.00.
    EXPECT_EQ(platform::Cp1251ToUtf8(total), "Общая стоимость бисера: 497 рублей 50 копеек");

    stitchora.View()->m_pattern.SetModified(false);
    EXPECT_TRUE(stitchora.Quit());
}

} // namespace
