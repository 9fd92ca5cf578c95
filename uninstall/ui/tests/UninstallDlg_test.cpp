#include "foundation/ProgramNames.h"
#include "platform/Resources.h"
#include "platform/ui/testing/DialogScript.h"
#include "setup/InstallSequence.h"
#include "setup/tests/SetupFixture.h"
#include "uninstall/ui/UninstallDlg.h"

extern "C" const platform::ResourceDirectory* StitchoraResources_UnInstallResources();

namespace {

namespace fs = std::filesystem;

class UninstallWindow : public SetupFixture {
protected:
    void SetUp() override {
        SetupFixture::SetUp();
        m_hooks.Add(platform::InstallResourceLibrary(
            platform::CResourceLibrary::FromLinked(&StitchoraResources_UnInstallResources, "UnInstall")));
    }
};

TEST_F(UninstallWindow, ContinueRemovesTheInstallation) {
    const CString group = Path("home/.local/share/applications/") + ProductTitleRu();
    ASSERT_TRUE(RunInstallSteps({Path("inst"), group}, nullptr));
    ASSERT_TRUE(RegisterFileAssociation(".wvd", Path("inst"), "Stitchora"));
    fs::remove(Os("inst/Download"));

    platform::uitest::CDialogScript script;
    CString question;
    script.When(103).Read(1000, question).Press(1001).Press(IDCANCEL);
    CUninstallDlg dialog(Path("inst/"), Path("inst/UnInstall"));
    dialog.SetPauses(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(platform::Cp1251ToUtf8(question).rfind("Это приложение удалит программу Бисероплетение с Kelvra и", 0),
              0u);
    EXPECT_FALSE(fs::exists(Os("inst")));
    EXPECT_FALSE(fs::exists(platform::ToOsPath(group)));
    platform::SettingsKey key;
    EXPECT_NE(key.Open(HKEY_CURRENT_USER, UninstallKeyPath), ERROR_SUCCESS);
    EXPECT_NE(key.Open(HKEY_CURRENT_USER, ProgramKeyPath), ERROR_SUCCESS);
    EXPECT_TRUE(fs::exists(Os("home/.local/share/applications/stitchora.desktop")));
}

TEST_F(UninstallWindow, EnterDoesNotCloseAndExitLeavesEverything) {
    ASSERT_TRUE(RunInstallSteps({Path("inst"), Path("home/.local/share/applications/g")}, nullptr));
    platform::uitest::CDialogScript script;
    script.When(103).Key(WXK_RETURN).Press(IDCANCEL);
    CUninstallDlg dialog(Path("inst/"), Path("inst/UnInstall"));
    dialog.SetPauses(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(fs::exists(Os("inst/Stitchora")));
}

} // namespace
