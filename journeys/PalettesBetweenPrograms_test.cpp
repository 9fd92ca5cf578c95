// Palettes between the programs: Tintarium opens the journeys' palette, adds a colour, saves it and writes it as
// a PDF table that poppler reads back, and sends the colour over the link to a second Tintarium; Stitchora's
// palette replacement takes that file into the open design and its pane lists the new colour.
#include "journeys/JourneySupport.h"
#include "journeys/MenuByMouse.h"
#include "journeys/WizardSteps.h"

#include "app/ui/MainFrame.h"
#include "app/ui/tests/ProgramFixture.h"
#include "design/DesignFile.h"
#include "palette_editor/ui/ColorDlg.h"
#include "palette_editor/ui/ColorListCtrl.h"
#include "palette_editor/ui/MainFrame.h"
#include "palette_editor/ui/testing/ColorListWindow.h"
#include "palette_editor/ui/testing/EditorMenus.h"
#include "palette_editor/ui/PdfLayoutDlg.h"
#include "platform/testing/RecordingOpener.h"
#include "panels/ui/ChangePaletteDlg.h"
#include "resources/ids/QZ_RU.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/TabView.h"

#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace journey;
using platform::uitest::CDialogScript;
using platform::uitest::PumpEvents;

TEST(Journeys, PalettesBetweenThePrograms) {
    CJourneyHome home("palettes");
    CStrictBoxes boxes;
    CScreenshots shots("palettes");
    ASSERT_TRUE(WriteJourneyPalettes(home.Files() / "Journey.txt"));
    CString folder;
    ASSERT_TRUE(GetPaletteKindFolder(folder, 0));
    const CString palette = folder + "/Kelvra.bpl";

    // Tintarium: the palette opened from its command line, a colour added through the colour dialog, saved.
    {
        platform::HookSet hooks;
        tintarium::CMainFrame* editor = StartTintariumOn(hooks, palette);
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(tintarium_uitest::ColorList(editor)->GetItemCount(), 5);
        editor->SelectRow(4);
        {
            CDialogScript script;
            script.When(tintarium::CColorDlg::kTemplate)
                .Type(tintarium::CColorDlg::IDC_MFG, "N9")
                .Type(tintarium::CColorDlg::IDC_RED, "120")
                .Type(tintarium::CColorDlg::IDC_GREEN, "20")
                .Type(tintarium::CColorDlg::IDC_BLUE, "160")
                .Type(tintarium::CColorDlg::IDC_DESCRIPTION, "violet")
                .Press(IDOK);
            tintarium_uitest::ChooseEditorMenu(editor, ID_ADD_COLOR);
            EXPECT_EQ(script.Pending(), 0u);
        }
        ASSERT_EQ(tintarium_uitest::ColorList(editor)->GetItemCount(), 6);
        shots.Take("tintarium-added");
        tintarium_uitest::ChooseEditorMenu(editor, ID_FILE_SAVE_PALETTE);

        // The palette as a PDF table, its target chosen in the layout dialog; poppler reads the new colour back.
        const fs::path pdf = home.Files() / "Kelvra.pdf";
        {
            // The finished PDF goes to the desktop's opener, as a PDF viewer would get it.
            platform::testing::RecordingOpener opener;
            platform::uitest::CScriptedCommonDialogs dialogs;
            dialogs.ChooseFile(pdf.string());
            CDialogScript script;
            script.When(tintarium::CPdfLayoutDlg::kTemplate)
                .Press(tintarium::CPdfLayoutDlg::IDC_CHOOSE_FILE)
                .Then([&shots](platform::uitest::IModalWindow&) { shots.Take("tintarium-pdf-layout"); })
                .Press(IDOK);
            tintarium_uitest::ChooseEditorMenu(editor, ID_PALETTE_PDF);
            EXPECT_EQ(script.Pending(), 0u);
            EXPECT_TRUE(dialogs.Done());
            EXPECT_TRUE(platform::uitest::PumpUntil([&] { return opener.Opened() == pdf.string() + "\n"; }))
                << opener.Opened();
        }
        const ToolRun text = RunTool({"pdftotext", "-layout", pdf.string(), "-"});
        EXPECT_EQ(text.status, 0);
        EXPECT_NE(text.output.find("N9"), std::string::npos) << text.output;
        EXPECT_NE(text.output.find("violet"), std::string::npos) << text.output;

        // A second Tintarium on a palette of its own takes the new colour from the first over the link.
        {
            tintarium::CColorSet other;
            other.AddColor(tintarium::MakeNewColor(CRgbColor(10, 10, 10), "K0", 1));
            const CString otherPath = folder + "/Other.bpl";
            ASSERT_TRUE(other.SaveFile(otherPath));
            platform::HookSet secondHooks;
            tintarium::CMainFrame* receiver = StartTintariumOn(secondHooks, otherPath);
            ASSERT_NE(receiver, nullptr);
            receiver->Move(700, 0);
            ASSERT_EQ(tintarium_uitest::ColorList(receiver)->GetItemCount(), 1);
            editor->SelectRow(5);
            // Sent as its menu sends it: in this one process the menu never offers it (the editor's look for
            // another one does not find the one started here).
            platform::uitest::PostCommand(editor, ID_COPY_COLOR_TO_INSTANCE);
            platform::uitest::PumpUntil([&] { return tintarium_uitest::ColorList(receiver)->GetItemCount() == 2; });
            ASSERT_EQ(tintarium_uitest::ColorList(receiver)->GetItemCount(), 2);
            std::vector<std::string> codes;
            for (const CPaletteColor& c : tintarium_uitest::ColorList(receiver)->GetModel().GetColorsInListOrder())
                codes.push_back(c.m_mfgCode);
            EXPECT_NE(std::find(codes.begin(), codes.end(), "N9"), codes.end());
            EXPECT_EQ(tintarium_uitest::ColorList(editor)->GetItemCount(), 6) << "the sender keeps its colour";
            shots.Take("tintarium-to-tintarium");
            {
                // The receiver closes without keeping its change.
                CDialogScript script;
                script.Answers({IDNO});
                receiver->Close();
                PumpEvents();
            }
            secondHooks.Clear();
            PumpEvents();
            ::CColorSet reread;
            CString error;
            ASSERT_TRUE(reread.ReadPaletteFile(otherPath, error)) << error;
            EXPECT_EQ(reread.GetColorCount(), 1);
        }

        editor->Close();
        PumpEvents();
        hooks.Clear();
        PumpEvents();
    }
    CColorSet saved;
    CString error;
    ASSERT_TRUE(saved.ReadPaletteFile(palette, error)) << error;
    ASSERT_EQ(saved.GetColorCount(), 6);

    // Stitchora: a design of four other colours takes the palette through "palette replacement".
    const fs::path design = home.Files() / "Rose.wvd";
    {
        CPattern loom = program_test::MakeColumnLoom(false);
        CDesignSaveResult result;
        ASSERT_TRUE(WriteDesignFile(loom, CJourneyHome::Cp(design), nullptr, result));
    }
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({CJourneyHome::Cp(design)}));
    IPaneColorList* colors = stitchora.Frame()->GetCtrlPane()->GetColorList();
    EXPECT_FALSE(colors->SelectByMfgCode("N9"));
    {
        CDialogScript script;
        // Yes to "the replacement cannot be undone afterwards".
        script.Answers({IDYES})
            .When(CChangePaletteDlg::IDD)
            .Choose(CChangePaletteDlg::IDC_PALETTES, 0)
            .Press(CChangePaletteDlg::IDC_TRY)
            .Then([&shots](platform::uitest::IModalWindow&) { shots.Take("replacement-tried"); })
            .Press(IDOK);
        stitchora.Command(ID_REPLACE_PALETTE);
        EXPECT_EQ(script.Pending(), 0u);
    }
    const CColorSet& replaced = stitchora.View()->m_pattern.GetPart(0).m_palette;
    ASSERT_EQ(replaced.GetColorCount(), 6);
    EXPECT_EQ(replaced.GetColor(5)->m_mfgCode, "N9");
    EXPECT_TRUE(colors->SelectByMfgCode("N9"));
    shots.Take("replaced");
    stitchora.View()->m_pattern.SetModified(false);
    EXPECT_TRUE(stitchora.Quit());
}

} // namespace
