// A first run as a new user has it: Stitchora_Setup's wizard into a fresh folder with Cyrillic letters, every
// file it carries in place (the Delica palettes, the samples, the bell templates and the manuals as RTF); then the
// installed Stitchora, started from the installed folder with nothing of the user's yet, makes a design with the
// Delica palette, opens every sample design and opens its manual; at last UnInstall leaves no file of the suite
// behind, the desktop link included.
//
// The installed program's part runs this test program again from a copy inside the installed folder, so that
// the program folder the start-up finds is the installed one.
#include "journeys/JourneySupport.h"
#include "journeys/SetupSteps.h"
#include "journeys/WizardSteps.h"

#include "app/ui/MainFrame.h"
#include "design/PatternKind.h"
#include "foundation/ProgramNames.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "programs/ProgramRoots.h"
#include "resources/ids/Stitchora_RU.h"
#include "setup/InstallData.h"
#include "setup/ui/SetupWizard.h"
#include "uninstall/ui/UninstallDlg.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>

#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using namespace journey;
using platform::uitest::IModalWindow;
using platform::uitest::CDialogScript;

constexpr char kInstalledRun[] = "STITCHORA_JOURNEY_INSTALLED";

const char* const kSampleTitles[] = {"Треугольник мозаики",
                                     "Снежинки",
                                     "Семиугольник",
                                     "Снежная королева",
                                     "OM",
                                     "Женщина в шляпке",
                                     "Будда",
                                     "Солнце как 6-ти конечная звезда",
                                     "Жучок",
                                     "Новогодний колокольчик от Ортинеллы",
                                     "Звезда с отверстием"};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// This test program run again from the installed folder, for the installed program's part only.
int RunFromInstalledFolder(const fs::path& folder) {
    const fs::path copy = folder / "journey-probe";
    std::error_code ec;
    fs::copy_file("/proc/self/exe", copy, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return -1;
    fs::permissions(copy, fs::perms::owner_all, ec);
    setenv(kInstalledRun, "1", 1);
    std::string filter = "--gtest_filter=Journeys.InstalledStitchoraMakesADesignOpensSamplesAndManual";
    std::vector<char*> argv{const_cast<char*>(copy.c_str()), filter.data(), nullptr};
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, copy.c_str(), nullptr, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &status, 0);
    unsetenv(kInstalledRun);
    fs::remove(copy, ec);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Journeys, FirstRunFromTheInstaller) {
    CJourneyHome home("firstrun");
    home.MoveUserHome();
    CScreenshots shots("firstrun");
    const fs::path folder = home.Files() / "Бисероплетение с Kelvra";
    const fs::path desktopLink = home.Root() / "home/Desktop/Бисероплетение с Kelvra.desktop";

    // Set-up to Finish, with the desktop link it offers.
    InstallToFolder(folder, shots, [&shots](IModalWindow&) { shots.Take("setup-welcome"); });

    // Every file the set-up carries is there and not empty; the manuals are RTF documents.
    const CInstallData table;
    for (unsigned i = 0; i < table.GetCount(); ++i) {
        const InstallItem* item = nullptr;
        ASSERT_TRUE(table.GetItem(&item, i));
        if (!IsCarriedId(item->id))
            continue;
        const fs::path file = folder / platform::Cp1251ToUtf8(item->path);
        EXPECT_TRUE(fs::is_regular_file(file) && fs::file_size(file) > 0) << file;
    }
    for (const char* manual : {"DOC/stitchora_ru.doc", "DOC/tintarium_ru.doc"}) {
        const std::string text = ReadAll(folder / manual);
        EXPECT_EQ(text.rfind("{\\rtf1", 0), 0u) << manual;
        EXPECT_GT(text.size(), 2000u) << manual;
    }
    EXPECT_TRUE(fs::exists(desktopLink));

    // The installed program's part, from the installed folder.
    EXPECT_EQ(RunFromInstalledFolder(folder), 0) << "the installed Stitchora's part failed (its output is above)";

    // UnInstall leaves nothing of the suite: no file in the folder, no desktop link, no program group.
    {
        CDialogScript script;
        RunUninstaller(script, folder, shots);
    }
    std::vector<std::string> left;
    if (fs::exists(folder))
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            if (!entry.is_directory())
                left.push_back(entry.path().string());
    EXPECT_EQ(left, std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(desktopLink));
    EXPECT_FALSE(fs::exists(home.Data() / "applications" / "Бисероплетение с Kelvra"));
}

// Run only by the journey above, from the copy inside the installed folder.
TEST(Journeys, InstalledStitchoraMakesADesignOpensSamplesAndManual) {
    if (std::getenv(kInstalledRun) == nullptr)
        GTEST_SKIP() << "the first-run journey runs this part from the installed folder";
    const fs::path folder = platform::ToOsPath(platform::GetProgramFolder());
    CJourneyHome home("firstrun-installed");
    CStrictBoxes boxes;
    CScreenshots shots("firstrun-installed");

    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.StartFromProgramFolder());
    stitchora.Frame()->SetSize(wxRect(40, 30, 1100, 820));
    CTabView* view = stitchora.View();

    // A new design: the wizard lists the installed Delica palettes, though the user has none of their own.
    stitchora.Command(ID_FILE_NEW);
    CWizardSheet* sheet = OpenedWizard(view);
    ASSERT_NE(sheet, nullptr);
    ChooseProjectType(sheet, IDC_WIZ_TYPE_CLASSIC);
    EXPECT_EQ(ListedPalettes(sheet), (std::vector<std::string>{"Delica", "Miyuki Delica 11"}));
    EXPECT_EQ(ShownPaletteColors(sheet), 1103);
    shots.Take("wizard-palette");
    PressNext(sheet);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_CLASSIC);
    FillClassicPage(sheet, "Первый", 1, 30, 40, 10);
    PressNext(sheet);
    EXPECT_EQ(OpenedWizard(view), nullptr);
    ASSERT_TRUE(view->HasDesign());
    EXPECT_EQ(view->m_pattern.GetPart(0).m_palette.GetColorCount(), 1103);
    EXPECT_EQ(view->m_pattern.GetPart(0).GetBeadCount(), 30 * 40 / 2);
    shots.Take("delica-design");
    {
        platform::uitest::CScriptedCommonDialogs dialogs;
        dialogs.ChooseFile((home.Files() / "Первый.wvd").string());
        stitchora.Command(ID_FILE_SAVE_AS);
        EXPECT_TRUE(dialogs.Done());
    }

    // Every sample opens with its beads and colours.
    int number = 0;
    for (const char* title : kSampleTitles) {
        const fs::path sample = folder / "Design/Samples" / (std::string(title) + ".wvd");
        {
            platform::uitest::CScriptedCommonDialogs dialogs;
            dialogs.ChooseFile(sample.string());
            stitchora.Command(ID_FILE_OPEN);
            EXPECT_TRUE(dialogs.Done()) << title;
        }
        ASSERT_TRUE(view->HasDesign()) << title;
        EXPECT_EQ(view->m_pattern.m_filePath, CJourneyHome::Cp(sample)) << title;
        EXPECT_GT(view->m_pattern.GetShownBeadCount(), 100) << title;
        EXPECT_GE(view->m_pattern.GetUsedColorCount(), 3) << title;
        shots.Take("sample-" + std::to_string(++number));
    }

    // The manual goes to the desktop's program for documents.
    stitchora.Command(ID_HELP_DESCRIPTION);
    EXPECT_EQ(stitchora.Opened(), std::vector<CString>{CJourneyHome::Cp(folder / "DOC/stitchora_ru.doc")});
    EXPECT_TRUE(stitchora.Quit());
}

} // namespace
