/*
 * Installs the suite into the fixture's folders and checks what the uninstall steps remove, what
 * they leave and which messages they give. Tests on the fixture start from a fresh installation
 * with a desktop link, then call single steps in the order RunUninstall uses, or RunUninstall
 * itself. Paths handed to the steps come from Path in the program's code page, while checks on the
 * disk use the UTF-8 paths of Os, so error texts are converted before they are compared. The last
 * test needs no installation and looks only at the uninstaller's linked resources.
 */
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "platform/Resources.h"
#include "platform/testing/FileRights.h"
#include "resources/ids/uninstall/UnInstall.h"
#include "setup/InstallData.h"
#include "setup/InstallSequence.h"
#include "setup/ProgramGroup.h"
#include "setup/SetupTexts.h"
#include "setup/tests/SetupFixture.h"
#include "uninstall/UninstallSteps.h"

#include <set>

namespace {

namespace fs = std::filesystem;

class Uninstall : public SetupFixture {
protected:
    // A failed ASSERT here is fatal in SetUp, so the test body does not run against a half-made
    // installation.
    void SetUp() override {
        SetupFixture::SetUp();
        // Pause returns at once for zero; the defaults would cost 100 ms for each table item and
        // 900 ms for each data folder.
        m_view.filePause = m_view.folderPause = std::chrono::milliseconds(0);
        // The group bears the title without a version, which is the second of the two names
        // DeleteProgramGroup tries.
        m_group = Path("home/.local/share/applications/") + ProductTitleRu();
        ASSERT_TRUE(RunInstallSteps({Path("inst"), m_group}, nullptr)) << Texts();
        ASSERT_TRUE(CreateDesktopShortcut(false, Path("inst/Stitchora"), ProductTitleRu(), "d"));
    }
    // No callbacks or progress sink are set: Show and Hide skip empty functions, and files go
    // through the default RemoveInstalledFile.
    UninstallView m_view;
    CString m_group;
};

TEST_F(Uninstall, FilesGoTheUninstallerAndUserFilesStay) {
    WriteFile(Os("inst/Stitchora.log"), "log");
    // This file is not in the install table, so the first step passes it by; it then keeps its
    // folder from being removed by the second.
    WriteFile(Os("inst/Palettes/mine.bpl"), "user palette");
    WriteFile(Os("home/Desktop/other.desktop"), "[Desktop Entry]\nExec=" + Os("INST/Stitchora") + "\n");
    CString error;
    // The trailing slash is deliberate: WithoutSlash strips it, so "inst/" and "inst" must give
    // the same paths.
    EXPECT_TRUE(DeleteInstalledFiles(Path("inst/"), error, m_view)) << platform::Cp1251ToUtf8(error);
    EXPECT_TRUE(fs::exists(Os("inst/UnInstall")));
    EXPECT_FALSE(fs::exists(Os("inst/Stitchora")));
    // The folder is not deleted by name: it goes because RemoveEmptyFolders tries the folder of
    // each table file and climbs until one is not empty.
    EXPECT_FALSE(fs::exists(Os("inst/icons")));
    EXPECT_FALSE(fs::exists(Os("inst/Stitchora.log")));
    EXPECT_FALSE(fs::exists(Os("home/Desktop/Бисероплетение с Kelvra.desktop")));
    EXPECT_TRUE(fs::exists(Os("home/Desktop/other.desktop"))); // other letter case: not ours
    // The first step tries only folders of table files and their parents; this one is left to
    // DeleteInstalledFolders.
    EXPECT_TRUE(fs::exists(Os("inst/Download")));

    EXPECT_FALSE(DeleteInstalledFolders(Path("inst/"), error, m_view));
    // The line break on both sides makes this match the whole line, not a longer path that merely
    // begins with the folder.
    EXPECT_NE(error.find("\n" + Path("inst/Palettes") + "\n"), CString::npos) << platform::Cp1251ToUtf8(error);
    EXPECT_TRUE(fs::exists(Os("inst/Palettes/mine.bpl")));
}

// The path is held in code page 1251 but the link's bytes are UTF-8. RemoveShortcutsTo converts
// the path before searching; without that an ASCII folder would still match and this one would
// not.
TEST_F(Uninstall, ADesktopLinkIntoACyrillicFolderGoesWithItsProgram) {
    const CString folder = Path("Бисероплетение с Kelvra");
    ASSERT_TRUE(RunInstallSteps({folder, m_group}, nullptr)) << Texts();
    ASSERT_TRUE(CreateDesktopShortcut(false, folder + "/Stitchora", ProductTitleRu(), "d"));
    const std::string link = Os("home/Desktop/Бисероплетение с Kelvra.desktop");
    ASSERT_TRUE(fs::exists(link));
    CString error;
    EXPECT_TRUE(DeleteInstalledFiles(folder + "/", error, m_view)) << platform::Cp1251ToUtf8(error);
    EXPECT_FALSE(fs::exists(Os("Бисероплетение с Kelvra/Stitchora")));
    EXPECT_FALSE(fs::exists(link));
}

// The manuals' folder takes no change: its files stay and are listed, the others go.
TEST_F(Uninstall, AFileThatStaysIsListed) {
    CString error;
    {
        // Unlinking needs write permission on the folder, not on the file, so closing the folder
        // is what makes the removal fail. The inner scope ends the restriction before the checks
        // below.
        const platform::testing::ScopedReadOnlyFolder closed(Os("inst/DOC"));
        ASSERT_TRUE(closed.Holds());
        EXPECT_FALSE(DeleteInstalledFiles(Path("inst"), error, m_view));
    }
    const std::string text = platform::Cp1251ToUtf8(error);
    // Searching backwards from position 0 tests for a prefix. It fixes the heading, both paths in
    // their order and the closing text right after them, so a third listed file would fail the
    // test.
    EXPECT_EQ(text.rfind("Ошибка удаления файлов\n" + Os("inst/DOC/stitchora_ru.doc") + "\n" +
                             Os("inst/DOC/tintarium_ru.doc") + "\nЭти файлы могут быть",
                         0),
              0u)
        << text;
    EXPECT_TRUE(fs::exists(Os("inst/DOC/stitchora_ru.doc")));
    // One failed file does not stop the loop: the remaining table items are still removed.
    EXPECT_FALSE(fs::exists(Os("inst/Tintarium")));
}

TEST_F(Uninstall, KeyGroupAndEntry) {
    // A subkey with a value shows that the whole tree below the program key goes, not just an
    // empty key.
    CRegistryWriteKey(ProgramKeyPath + "\\Tintarium", HKEY_CURRENT_USER).SetBinary("x", "1", 1);
    CString error;
    EXPECT_TRUE(DeleteProgramRegistryKey(error));
    platform::SettingsKey key;
    EXPECT_NE(key.Open(HKEY_CURRENT_USER, ProgramKeyPath + "\\Tintarium"), ERROR_SUCCESS);
    EXPECT_NE(key.Open(HKEY_CURRENT_USER, ProgramKeyPath), ERROR_SUCCESS);

    EXPECT_TRUE(DeleteProgramGroup(error));
    EXPECT_FALSE(fs::exists(platform::ToOsPath(m_group)));
    // With the group gone neither name is found, so the step answers false; RunUninstall would
    // report that.
    EXPECT_FALSE(DeleteProgramGroup(error));

    EXPECT_TRUE(DeleteUninstallKey());
    EXPECT_NE(key.Open(HKEY_CURRENT_USER, UninstallKeyPath), ERROR_SUCCESS);
}

TEST_F(Uninstall, EverythingEmptiedGoesWithTheUninstaller) {
    CString error;
    EXPECT_TRUE(DeleteInstalledFiles(Path("inst"), error, m_view));
    EXPECT_TRUE(DeleteInstalledFolders(Path("inst"), error, m_view)) << platform::Cp1251ToUtf8(error);
    // DeleteInstalledFiles skips the uninstaller's own file, so it must go here before the install
    // folder can be empty for rmdir.
    EXPECT_TRUE(ScheduleSelfDelete(Path("inst/UnInstall")));
    EXPECT_TRUE(RemoveInstallFolderIfEmpty(Path("inst/")));
    EXPECT_FALSE(fs::exists(Os("inst")));
}

TEST_F(Uninstall, AFolderThatStaysIsToldWithItsOwnReason) {
    WriteFile(Os("inst/Palettes/mine.bpl"), "user palette");
    // The download folder's rmdir fails too, but its result is not used: the folder is neither
    // listed nor counted as a failure.
    WriteFile(Os("inst/Download/got.zip"), "download");
    CString error;
    EXPECT_TRUE(DeleteInstalledFiles(Path("inst"), error, m_view));
    errno = 0;
    EXPECT_FALSE(DeleteInstalledFolders(Path("inst"), error, m_view));
    // The step saves the errno of the first folder that stayed and restores it at the end, because
    // later calls may overwrite it.
    EXPECT_EQ(errno, ENOTEMPTY);
    EXPECT_TRUE(fs::exists(Os("inst/Download/got.zip")));
    ReportLastError(error);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    // On Linux 39 is ENOTEMPTY, the same reason checked above.
    EXPECT_NE(platform::Cp1251ToUtf8(m_boxes.Boxes()[0].text).find("Системный код ошибки 39"), std::string::npos);
}

TEST_F(Uninstall, ContinueRemovesEverythingWithTheFileTypes) {
    // Other programs' default applications stay.
    WriteFile(Os("home/.config/mimeapps.list"), "[Default Applications]\ntext/plain=editor.desktop\n");
    // Registered here so that the two UnregisterFileAssociation calls in RunUninstall have
    // something to take back.
    ASSERT_TRUE(RegisterFileAssociation(".wvd", Path("inst"), "Stitchora"));
    ASSERT_TRUE(RegisterFileAssociation(".bpl", Path("inst"), "Tintarium"));
    RunUninstall(Path("inst/"), Path("inst/UnInstall"), m_view);
    // Each of the four steps reports its failure in a box, so no box means that all four
    // succeeded.
    EXPECT_TRUE(m_boxes.Boxes().empty()) << Texts();
    EXPECT_FALSE(fs::exists(Os("inst")));
    EXPECT_FALSE(fs::exists(platform::ToOsPath(m_group)));
    EXPECT_FALSE(fs::exists(platform::Desktop::MenuFilePath(false, "Бисероплетение с Kelvra")));
    platform::SettingsKey key;
    EXPECT_NE(key.Open(HKEY_CURRENT_USER, UninstallKeyPath), ERROR_SUCCESS);
    EXPECT_NE(key.Open(HKEY_CURRENT_USER, ProgramKeyPath), ERROR_SUCCESS);
    EXPECT_FALSE(fs::exists(Os("home/.local/share/applications/stitchora.desktop")));
    EXPECT_FALSE(fs::exists(Os("home/.local/share/applications/tintarium.desktop")));
    EXPECT_FALSE(fs::exists(Os("home/.local/share/mime/packages/stitchora.xml")));
    EXPECT_EQ(ReadFile(Os("home/.config/mimeapps.list")), "[Default Applications]\ntext/plain=editor.desktop\n");

    // A second run finds the files gone, and says what else is missing.
    RunUninstall(Path("inst/"), Path("inst/UnInstall"), m_view);
    // Missing files and folders are skipped without an error, so the first two steps succeed
    // again. The registry key and the program group fail when absent, giving one box each in the
    // order of the steps.
    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_EQ(platform::Cp1251ToUtf8(m_boxes.Boxes()[0].text).rfind("Ошибка удаления ключа реестра", 0), 0u);
    EXPECT_EQ(platform::Cp1251ToUtf8(m_boxes.Boxes()[1].text).rfind("Ошибка удаления главного меню.", 0), 0u);
    // The next set-up does not propose the removed folder.
    EXPECT_EQ(ProposeInstallFolder().find(Path("inst")), CString::npos);
}

// Of the suite nothing stays in the home but the user's own files, which the last message names: the data
// folders the programs made and left empty, the keys above the suite's that held only them, the databases,
// menus and type lists the set-up wrote into.
TEST_F(Uninstall, NothingButTheUsersFilesStays) {
    const std::string data = "home/.local/share/Stitchora/";
    // Nested empty folders need the removal to go deepest first: a parent is empty only after its
    // children are gone.
    for (const char* empty : {"Palettes/Bead", "UndoQZ/1234", "PDF Export"})
        fs::create_directories(Os(data + empty));
    // This file holds its own folder and the data folder above it in place, while their empty
    // neighbours go.
    WriteFile(Os(data + "Design/Мой узор.wvd"), "the user's design");
    WriteFile(Os("inst/notes.txt"), "the user's notes");
    ASSERT_TRUE(RegisterFileAssociation(".wvd", Path("inst"), "Stitchora"));
    CRegistryWriteKey("Software\\Other maker\\Tool", HKEY_CURRENT_USER).SetBinary("x", "1", 1);
    const std::vector<CString> kept = RunUninstall(Path("inst/"), Path("inst/UnInstall"), m_view);
    // The order counts: entries left in the install folder come first, then files of the data
    // folder.
    EXPECT_EQ(kept, (std::vector<CString>{Path("inst/notes.txt"), Path(data + "Design/Мой узор.wvd")}));
    EXPECT_EQ(platform::Cp1251ToUtf8(KeptFilesText(kept)),
              "\n\nВаши файлы остались на месте:\n" + Os("inst/notes.txt") + "\n" + Os(data + "Design/Мой узор.wvd"));
    EXPECT_EQ(KeptFilesText({}), "");

    // The whole home is compared as an exact set, so an unexpected leftover fails the test just as
    // a lost user file does.
    std::set<std::string> left;
    for (fs::recursive_directory_iterator it(Os("home")), end; it != end; ++it)
        left.insert(it->path().string().substr(Os("home/").size()));
    EXPECT_EQ(left, (std::set<std::string>{".config", ".local", ".local/share", ".local/share/Stitchora",
                                           ".local/share/Stitchora/Design",
                                           ".local/share/Stitchora/Design/Мой узор.wvd", "Desktop"}));
    platform::SettingsKey key;
    EXPECT_NE(key.Open(HKEY_CURRENT_USER, "SoftWare\\Emil Vardomirski"), ERROR_SUCCESS);
    EXPECT_NE(key.Open(HKEY_CURRENT_USER, "Software\\Microsoft"), ERROR_SUCCESS);
    // Another program's key keeps the keys above it.
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, "Software\\Other maker\\Tool"), ERROR_SUCCESS);
}

// A file already missing is no failure, so an uninstall that was broken off can be run again to
// its end.
TEST_F(Uninstall, RunningTwiceFindsNothingToDelete) {
    CString error;
    EXPECT_TRUE(DeleteInstalledFiles(Path("inst"), error, m_view));
    EXPECT_TRUE(DeleteInstalledFiles(Path("inst"), error, m_view));
}

} // namespace

// The C linkage makes the linker look for the plain, unmangled name.
extern "C" const platform::ResourceDirectory* StitchoraResources_UnInstallResources();

namespace {

TEST(UninstallResources, LinkedIntoTheProgram) {
    const auto library = platform::CResourceLibrary::FromLinked(&StitchoraResources_UnInstallResources, "UnInstall");
    ASSERT_NE(library, nullptr);
    // The same template number the dialog's constructor passes to CDialog.
    const auto dialog = library->Dialog(103);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(platform::Cp1251ToUtf8(dialog->caption), "Удаление приложения");
    // Control 2 is IDCANCEL, the one button enabled again after the removal.
    EXPECT_EQ(platform::Cp1251ToUtf8(dialog->controls.at(2)), "Выход");
    EXPECT_TRUE(library->String(IDS_UNINSTALL_PROMPT));
    // OnInitDialog sets the window's icon from this id, 128.
    EXPECT_TRUE(library->Icon(128, 32));
    EXPECT_EQ(platform::CResourceLibrary::FromLinked(nullptr, "none"), nullptr);
}

} // namespace
