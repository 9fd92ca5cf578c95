// Bad days: a damaged design chosen from the recent list, a save that fails, a resource library that is gone, a
// palette saved onto a full disk. Each shows its message and loses nothing.
#include "journeys/JourneySupport.h"
#include "journeys/MenuByMouse.h"
#include "journeys/WizardSteps.h"

#include "app/ui/MainFrame.h"
#include "app/ui/RecentFileDlg.h"
#include "app/ui/tests/ProgramFixture.h"
#include "controls/ui/BmToolbar.h"
#include "design/DesignFile.h"
#include "palette_editor/ui/MainFrame.h"
#include "palette_editor/ui/testing/EditorMenus.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/testing/FileRights.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/QZ_RU.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/TabView.h"

#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace journey;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteLoom(const fs::path& path, const char* name) {
    CPattern design = program_test::MakeColumnLoom(false);
    design.m_name = name;
    CDesignSaveResult result;
    return WriteDesignFile(design, CJourneyHome::Cp(path), nullptr, result);
}

// Opens the recent-designs popup under the toolbar's Open button and clicks its row; the messages shown.
std::vector<std::string> ChooseRecent(CMainFrame* frame, int row) {
    std::vector<std::string> shown;
    platform::uitest::CDialogScript script;
    script.When(CRecentFileDlg::IDD).Then([row](platform::uitest::IModalWindow& window) {
        auto* popup = dynamic_cast<CRecentFileDlg*>(window.GetModalWindow());
        ASSERT_NE(popup, nullptr);
        popup->SelectIndex(row);
        popup->ChooseSelected();
    });
    wxWindow* open = platform::uitest::ByCommand(frame->GetToolbar(), ID_FILE_OPEN);
    EXPECT_NE(open, nullptr);
    if (open == nullptr)
        return shown;
    const wxSize size = open->GetClientSize();
    platform::uitest::SendMouse(open, wxEVT_LEFT_DOWN, CPoint(size.x - 4, size.y / 2));
    platform::uitest::SendMouse(open, wxEVT_LEFT_UP, CPoint(size.x - 4, size.y / 2));
    platform::uitest::PumpEvents();
    EXPECT_EQ(script.Pending(), 0u);
    for (const auto& box : script.Recorder().Boxes())
        shown.push_back(platform::Cp1251ToUtf8(box.text));
    return shown;
}

TEST(Journeys, BadDays) {
    CJourneyHome home("bad-days");
    CStrictBoxes boxes;
    CScreenshots shots("bad-days");
    const fs::path rose = home.Files() / "Rose.wvd", iris = home.Files() / "Iris.wvd";
    ASSERT_TRUE(WriteLoom(rose, "Rose"));
    ASSERT_TRUE(WriteLoom(iris, "Iris"));

    {
        CStitchoraRun stitchora;
        ASSERT_TRUE(stitchora.Start({CJourneyHome::Cp(iris)}));
        CTabView* view = stitchora.View();
        {
            platform::uitest::CScriptedCommonDialogs dialogs;
            dialogs.ChooseFile(rose.string());
            stitchora.Command(ID_FILE_OPEN);
            EXPECT_TRUE(dialogs.Done());
        }
        ASSERT_EQ(view->m_pattern.m_filePath, CJourneyHome::Cp(rose));
        CString second;
        ASSERT_TRUE(stitchora.Frame()->GetRecentDesignList().GetByCommandId(20001, second));
        ASSERT_EQ(second, CJourneyHome::Cp(iris));

        // Iris is damaged on disk; chosen in the recent popup under the toolbar's Open button it is refused with
        // its message and leaves the list. The view is left empty, as after any failed load; Rose, saved, is
        // still first in the list and opens again from it.
        std::string bytes = ReadBytes(iris);
        bytes.resize(bytes.size() / 2);
        std::ofstream(iris, std::ios::binary | std::ios::trunc) << bytes;
        const std::vector<std::string> shown = ChooseRecent(stitchora.Frame(), 1);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].substr(0, shown[0].find('\n')), "Ошибка загрузки дизайна");
        EXPECT_NE(shown[0].find(iris.string()), std::string::npos);
        EXPECT_EQ(ReadBytes(iris), bytes);
        EXPECT_EQ(stitchora.Frame()->GetRecentDesignList().GetCount(), 1);
        shots.Take("damaged-refused");
        EXPECT_TRUE(ChooseRecent(stitchora.Frame(), 0).empty());
        ASSERT_TRUE(view->HasDesign());
        EXPECT_EQ(view->m_pattern.m_filePath, CJourneyHome::Cp(rose));
        EXPECT_EQ(view->m_pattern.m_name, "Rose");

        // A change, then a save into the folder while it takes no new file: the message, the file as it was, the
        // change kept.
        const std::string saved = ReadBytes(rose);
        view->m_pattern.GetPart(0).m_beads[0].m_subCells[0].m_colorIndex = 3;
        view->m_pattern.SetModified(true);
        {
            const platform::testing::ScopedReadOnlyFolder closed(home.Files().string());
            ASSERT_TRUE(closed.Holds());
            boxes.Expect("Ошибка сохранения дизайна");
            stitchora.Command(ID_FILE_SAVE);
            EXPECT_TRUE(boxes.Done());
        }
        EXPECT_EQ(ReadBytes(rose), saved);
        EXPECT_TRUE(view->m_pattern.IsModified());
        EXPECT_EQ(view->m_pattern.GetPart(0).m_beads[0].m_subCells[0].m_colorIndex, 3);
        for (const fs::directory_entry& entry : fs::directory_iterator(home.Files()))
            EXPECT_TRUE(entry.path() == rose || entry.path() == iris) << "left behind: " << entry.path();
        shots.Take("save-failed");
        // Saved once the folder takes files again.
        stitchora.Command(ID_FILE_SAVE);
        EXPECT_FALSE(view->m_pattern.IsModified());
        EXPECT_NE(ReadBytes(rose), saved);
        EXPECT_TRUE(stitchora.Quit());
    }

    // Without its resource library beside it (the tests' folder has none) the program says so and does not start.
    CStitchoraRun missing;
    boxes.Expect("Нет модуля <" + platform::ToOsPath(platform::GetProgramFolder()) + "/");
    EXPECT_FALSE(missing.StartFromProgramFolder());
    EXPECT_TRUE(boxes.Done());
    EXPECT_EQ(missing.Frame(), nullptr);
}

// Tintarium saving onto a full disk: the save's message, the old file as it was, the palette still modified. On
// the way out the settings cannot be written either, which it says once.
TEST(Journeys, TintariumSavesOntoAFullDisk) {
    CJourneyHome home("tintarium-full-disk");
    CStrictBoxes boxes;
    CScreenshots shots("tintarium-full-disk");
    ASSERT_TRUE(WriteJourneyPalettes(home.Files() / "Journey.txt"));
    CString folder;
    ASSERT_TRUE(GetPaletteKindFolder(folder, 0));
    const CString palette = folder + "/Kelvra.bpl";
    const std::string old = ReadBytes(platform::ToOsPath(palette));

    platform::HookSet hooks;
    tintarium::CMainFrame* editor = StartTintariumOn(hooks, palette);
    ASSERT_NE(editor, nullptr);
    tintarium_uitest::ChooseEditorMenu(editor, ID_NUMBER_COLORS); // "Пронумеровать цвета": the palette is modified
    ASSERT_NE(platform::Cp1251ToUtf8(platform::FromWx(editor->GetTitle())).find("***"), std::string::npos);
    {
        platform::testing::ScopedFileSizeLimit full(64);
        boxes.Expect("Ошибка сохранения палитры в файл\n" + platform::Cp1251ToUtf8(palette));
        tintarium_uitest::ChooseEditorMenu(editor, ID_FILE_SAVE_PALETTE);
        EXPECT_TRUE(boxes.Done());
    }
    EXPECT_EQ(ReadBytes(platform::ToOsPath(palette)), old);
    EXPECT_NE(platform::Cp1251ToUtf8(platform::FromWx(editor->GetTitle())).find("***"), std::string::npos);
    shots.Take("save-failed");
    {
        // Closing without the change: the settings written on the way out do not fit either, said once.
        platform::testing::ScopedFileSizeLimit full(64);
        boxes.Expect("Палитра была модифицирована", IDNO);
        boxes.Expect("Настройки программы не могут быть сохранены");
        editor->Close();
        platform::uitest::PumpEvents();
        hooks.Clear();
        platform::uitest::PumpEvents();
        EXPECT_TRUE(boxes.Done());
    }
    EXPECT_EQ(ReadBytes(platform::ToOsPath(palette)), old);
    for (const fs::directory_entry& entry : fs::directory_iterator(platform::ToOsPath(folder)))
        EXPECT_EQ(entry.path().filename().string()[0] == '.', false) << "left behind: " << entry.path();
}

} // namespace
