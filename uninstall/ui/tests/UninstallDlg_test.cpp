/*
 * Checks the uninstall window end to end: each test installs into the fixture's folders with
 * RunInstallSteps, arms a CDialogScript and then runs the modal CUninstallDlg, which the script
 * reads and presses. The script has to exist before DoModal, since that call returns only once the
 * window is closed. What is left on disk and what the window and its message boxes said is then
 * compared. Window texts arrive in code page 1251 and are turned into UTF-8 before they meet the
 * literals.
 */
#include "foundation/ProgramNames.h"
#include "platform/Resources.h"
#include "platform/ui/testing/DialogScript.h"
#include "setup/InstallSequence.h"
#include "setup/tests/SetupFixture.h"
#include "uninstall/UninstallSteps.h"
#include "uninstall/ui/UninstallDlg.h"

#include <wx/gauge.h>

extern "C" const platform::ResourceDirectory* StitchoraResources_UnInstallResources();

namespace {

namespace fs = std::filesystem;

class UninstallWindow : public SetupFixture {
protected:
    void SetUp() override {
        SetupFixture::SetUp();
        // Registered after the base set-up and held in m_hooks, so that the registration outlasts
        // this function.
        m_hooks.Add(platform::InstallResourceLibrary(
            platform::CResourceLibrary::FromLinked(&StitchoraResources_UnInstallResources, "UnInstall")));
    }
};

TEST_F(UninstallWindow, ContinueRemovesTheInstallation) {
    const CString group = Path("home/.local/share/applications/") + ProductTitleRu();
    ASSERT_TRUE(RunInstallSteps({Path("inst"), group}, nullptr));
    ASSERT_TRUE(RegisterFileAssociation(".wvd", Path("inst"), "Stitchora"));

    platform::uitest::CDialogScript script;
    CString question;
    // Control 1000 holds the question, 1001 is Continue and IDCANCEL is Exit. Exit is pressed even
    // after the removal, because the window stays open when the steps are done.
    script.When(103).Read(1000, question).Press(1001).Press(IDCANCEL);
    CUninstallDlg dialog(Path("inst/"), Path("inst/UnInstall"), RemoveInstalledFile);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // rfind with position 0 can match only at the start, so this asks whether the question begins
    // with these words; what follows them is left open.
    EXPECT_EQ(platform::Cp1251ToUtf8(question).rfind("Это приложение удалит программу Бисероплетение с Kelvra и", 0),
              0u);
    EXPECT_FALSE(fs::exists(Os("inst")));
    EXPECT_FALSE(fs::exists(platform::ToOsPath(group)));
    platform::SettingsKey key;
    // Open has to fail for both keys: a success would mean that the key outlived the removal.
    EXPECT_NE(key.Open(HKEY_CURRENT_USER, UninstallKeyPath), ERROR_SUCCESS);
    EXPECT_NE(key.Open(HKEY_CURRENT_USER, ProgramKeyPath), ERROR_SUCCESS);
    EXPECT_FALSE(fs::exists(Os("home/.local/share/applications/stitchora.desktop")));
    // The end is said.
    ASSERT_FALSE(script.Recorder().Boxes().empty());
    EXPECT_EQ(platform::Cp1251ToUtf8(script.Recorder().Boxes().back().text),
              "Удаление программы Бисероплетение с Kelvra завершено.");
}

// An installation inside the user's data folder: the final message names each file that stays once.
TEST_F(UninstallWindow, AFileThatStaysInTheDataFolderIsNamedOnce) {
    const std::string inst = "home/.local/share/Stitchora/inst";
    ASSERT_TRUE(RunInstallSteps({Path(inst), Path("home/.local/share/applications/g")}, nullptr));
    // A file the install steps did not write, so the removal has to leave it and report it.
    WriteFile(Os(inst + "/Palettes/mine.bpl"), "the user's palette");

    platform::uitest::CDialogScript script;
    script.When(103).Press(1001).Press(IDCANCEL);
    CUninstallDlg dialog(Path(inst + "/"), Path(inst + "/UnInstall"), RemoveInstalledFile);
    dialog.DoModal();
    ASSERT_FALSE(script.Recorder().Boxes().empty());
    const std::string text = platform::Cp1251ToUtf8(script.Recorder().Boxes().back().text);
    // The whole text is compared, so a second mention of the path would fail the test.
    EXPECT_EQ(text, "Удаление программы Бисероплетение с Kelvra завершено.\n\nВаши файлы остались на месте:\n" +
                        Os(inst + "/Palettes/mine.bpl"));
    EXPECT_TRUE(fs::exists(Os(inst + "/Palettes/mine.bpl")));
}

// While the steps run the window shows what it does and how far it got, and it keeps painting during the
// pauses between the items.
TEST_F(UninstallWindow, StatusAndProgressShowWhileItWorks) {
    ASSERT_TRUE(RunInstallSteps({Path("inst"), Path("home/.local/share/applications/g")}, nullptr));
    struct Seen {
        std::string status;
        bool statusShown = false, barShown = false;
        int bar = -1;
    };
    std::vector<Seen> seen;
    // The callback needs the dialog, but is itself an argument of the dialog's constructor. The
    // pointer closes that circle and must be set before DoModal, when the callback first runs.
    CUninstallDlg* watched = nullptr;
    // Takes a sample of the status line and the bar at each file, then really removes it. A
    // missing gauge is recorded as -1.
    CUninstallDlg dialog(Path("inst/"), Path("inst/UnInstall"), [&](const CString& path) {
        CUninstallDlg& shown = *watched;
        Seen now;
        wxWindow* status = shown.GetDlgItem(1002);
        auto* bar = dynamic_cast<wxGauge*>(shown.GetDlgItem(1003));
        now.statusShown = status != nullptr && status->IsShown();
        now.status = status != nullptr ? platform::Cp1251ToUtf8(shown.GetDlgItemText(1002)) : "";
        now.barShown = bar != nullptr && bar->IsShown();
        now.bar = bar != nullptr ? bar->GetValue() : -1;
        seen.push_back(now);
        return RemoveInstalledFile(path);
    });
    watched = &dialog;
    platform::uitest::CDialogScript script;
    CString done;
    script.When(103).Press(1001).Read(1002, done).Press(IDCANCEL);
    dialog.DoModal();
    // Guards front() and back() below and makes sure that they are different samples.
    ASSERT_GT(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.statusShown && s.barShown);
        EXPECT_EQ(s.status, "Удаление файлов");
    }
    // Only the first and last samples are compared; two neighbouring files may show the same
    // value.
    EXPECT_LT(seen.front().bar, seen.back().bar) << "the bar moves on";
    EXPECT_EQ(platform::Cp1251ToUtf8(done), "Удаление программы Бисероплетение с Kelvra завершено.");
}

TEST_F(UninstallWindow, EnterDoesNotCloseAndExitLeavesEverything) {
    ASSERT_TRUE(RunInstallSteps({Path("inst"), Path("home/.local/share/applications/g")}, nullptr));
    {
        // The inner block ends this script and its dialog before the second pair is made. Exit
        // leaves the installation whole, so the second dialog starts from the same files.
        platform::uitest::CDialogScript script;
        script.When(103).Press(IDCANCEL);
        CUninstallDlg dialog(Path("inst/"), Path("inst/UnInstall"), RemoveInstalledFile);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(fs::exists(Os("inst/Stitchora")));
    }
    // Enter goes to the focused button (Continue) and never ends the window: Exit is still there to press.
    platform::uitest::CDialogScript script;
    // Had Enter closed the window, DoModal would not return the IDCANCEL of the press that
    // follows.
    script.When(103).Key(WXK_RETURN).Press(IDCANCEL);
    CUninstallDlg dialog(Path("inst/"), Path("inst/UnInstall"), RemoveInstalledFile);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

} // namespace
