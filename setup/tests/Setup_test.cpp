/*
 * Runs the set-up's building blocks one layer at a time against a temporary home, a fake payload
 * and an in-memory settings store, then reads back what they left behind. The payload table and
 * file copying come first, next the whole sequence of files, program group and keys, and after
 * that the group, the folder page, the texts, the painting and the file types. The fixture's
 * message-box recorder stands in for the user: a test queues its answers before the call that
 * asks, and later checks the boxes by position. Several tests prepare an obstacle on disk, such as
 * a plain file where a folder must go, to pin what a failing step reports and what it leaves. Some
 * group and file-type tests also run the desktop's own tools, desktop-file-validate and xdg-mime.
 */
#include "foundation/InstallServices.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "platform/Link.h"
#include "platform/Shell.h"
#include "platform/dc/DC.h"
#include "setup/InstallData.h"
#include "setup/InstallSequence.h"
#include "setup/ProgramGroup.h"
#include "setup/SetupTexts.h"
#include "setup/tests/SetupFixture.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// The index must be below GetCount(): a failed lookup is recorded by the expectation, but the
// pointer is dereferenced all the same.
const InstallItem& Item(const CInstallData& table, unsigned index) {
    const InstallItem* item = nullptr;
    EXPECT_TRUE(table.GetItem(&item, index));
    return *item;
}

// Gives the first row that carries the id, or -1 when no row does. Comparing two results tests the
// order of rows without fixing their absolute positions.
int IndexOf(const CInstallData& table, int id) {
    for (unsigned i = 0; i < table.GetCount(); ++i) {
        if (Item(table, i).id == id)
            return static_cast<int>(i);
    }
    return -1;
}

TEST(InstallData, TableKeepsTheRowsOrderAndIds) {
    const CInstallData table;
    // The row count also fixes the last valid index, 87, and the progress range and positions
    // expected further down.
    ASSERT_EQ(table.GetCount(), 88u);
    EXPECT_EQ(Item(table, 0).id, 200);
    EXPECT_EQ(Item(table, 0).path, "Stitchora");
    EXPECT_EQ(Item(table, 8).id, 409);
    EXPECT_EQ(Item(table, 8).path, "Palettes/Bead/Delica.bpl");
    // Row order is not id order: 418 comes directly after 501, and 570 stands before 560. Sorting
    // the table by id would break both checks.
    EXPECT_EQ(IndexOf(table, 418), IndexOf(table, 501) + 1);
    EXPECT_LT(IndexOf(table, 570), IndexOf(table, 560));
    EXPECT_EQ(Item(table, 84).id, 1100);
    EXPECT_EQ(Item(table, 85).id, 1101);
    EXPECT_EQ(Item(table, 86).id, kStitchoraIconId);
    EXPECT_EQ(Item(table, 87).id, kTintariumIconId);
    EXPECT_EQ(Item(table, 3).path, "DOC/stitchora_ru.doc");
    EXPECT_EQ(IndexOf(table, 1005), -1);
    const InstallItem* none = nullptr;
    // Index 88 is one past the last row, so the lookup must refuse it rather than hand out an
    // item.
    EXPECT_FALSE(table.GetItem(&none, 88));
    // Table paths are kept in cp1251, while the literals here are UTF-8. A path with Cyrillic
    // letters therefore has to be converted before it is compared; the ASCII paths above need no
    // conversion.
    EXPECT_EQ(platform::Cp1251ToUtf8(Item(table, 72).path), "Palettes/Bead/Фарфаль.bpl");
}

// Keeps every call in order, so a test can check the exact sequence of positions and that the
// progress was ended once. The text given to Begin is dropped.
class RecordingProgress : public platform::IProgressSink {
public:
    void Begin(int range, const CString&) override { ranges.push_back(range); }
    void SetPos(int position) override { positions.push_back(position); }
    void End() override { ++ends; }
    std::vector<int> ranges, positions;
    int ends = 0;
};

using Reinstall = SetupFixture;

// Prepares an older installation with four kinds of files: listed ones to replace, old ones to
// delete, the user's own, and a palette the payload does not carry. One run has to treat each kind
// differently.
TEST_F(Reinstall, ReplacesListedFilesKeepsOthersAndCleansOldOnes) {
    const std::string folder = "inst";
    WriteFile(Os("inst/Stitchora"), "old");
    // The old program is made read-only, so replacing it must not depend on the old file's write
    // permission. The new mode is checked below as well, since 0444 must not be carried over.
    chmod(Os("inst/Stitchora").c_str(), 0444);
    WriteFile(Os("inst/mine.txt"), "user");
    WriteFile(Os("inst/a.orgimg"), "x");
    // The upper-case extension shows that the clean-up of these files ignores case.
    WriteFile(Os("inst/B.ORGIMG"), "x");
    WriteFile(Os("inst/DOC/Stitchora_ru_2.doc"), "old manual");
    WriteFile(Os("inst/Palettes/Bead/Delica.bpl"), "old palette");
    WriteFile(Os("inst/Palettes/Bead/Preciosa.bpl"), "user's palette");

    RecordingProgress progress;
    const CInstallData table;
    EXPECT_TRUE(InstallPayloadItems(Path(folder), table, &progress));

    EXPECT_EQ(ReadFile(Os("inst/Stitchora")), "stitchora program");
    struct stat st {};
    ASSERT_EQ(stat(Os("inst/Stitchora").c_str(), &st), 0);
    // The mask leaves only the permission bits, because st_mode also holds the file type. The
    // program must be executable (0755), and the library beside it must not be (0644).
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    ASSERT_EQ(stat(Os("inst/libQZ_RU.so").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(ReadFile(Os("inst/icons/tintarium.png")), "png 2");
    EXPECT_EQ(ReadFile(Os("inst/mine.txt")), "user");
    EXPECT_EQ(ReadFile(Os("inst/Palettes/Bead/Preciosa.bpl")), "user's palette"); // not carried: untouched
    EXPECT_EQ(ReadFile(Os("inst/Palettes/Bead/Delica.bpl")), "file 409");
    EXPECT_FALSE(fs::exists(Os("inst/a.orgimg")));
    EXPECT_FALSE(fs::exists(Os("inst/B.ORGIMG")));
    EXPECT_FALSE(fs::exists(Os("inst/DOC/Stitchora_ru_2.doc")));
    // The old manual's name differs from the new one's only by its case and the "_2" suffix, so a
    // clean-up pattern that is too wide would delete the file just installed.
    EXPECT_EQ(ReadFile(Os("inst/DOC/stitchora_ru.doc")), "file 600"); // the new manual survives the clean-up

    // The range is the last position, not the count: 88 rows give a range of 87 and the positions
    // 0 to 87. Rows that are not carried advance the position too, so the bar reaches its end.
    ASSERT_EQ(progress.ranges, std::vector<int>{87});
    ASSERT_EQ(progress.positions.size(), 88u);
    for (int i = 0; i < 88; ++i)
        EXPECT_EQ(progress.positions[i], i);
    EXPECT_EQ(progress.ends, 1);
}

TEST_F(Reinstall, WritesEveryCarriedItemAndNoLeftOutOne) {
    const CInstallData table;
    ASSERT_TRUE(InstallPayloadItems(Path("inst"), table, nullptr)) << Texts();
    for (unsigned i = 0; i < table.GetCount(); ++i) {
        const InstallItem& item = Item(table, i);
        // Comparing for equality checks both directions at once: a carried file that is missing
        // fails, and so does a file that should have been left out but was written.
        EXPECT_EQ(fs::exists(Os("inst/" + platform::Cp1251ToUtf8(item.path))), IsCarriedId(item.id))
            << platform::Cp1251ToUtf8(item.path);
    }
    // The maker palettes without colour data and the PDF library are all that is left out.
    EXPECT_EQ(LeftOutIds().size(), 64u);
    EXPECT_TRUE(IsCarriedId(409) && IsCarriedId(410) && IsCarriedId(600) && IsCarriedId(1011) && IsCarriedId(1101));
    EXPECT_FALSE(IsCarriedId(400) || IsCarriedId(413) || IsCarriedId(563));
}

// A carried id without data makes the result false but does not end the loop: the other files are
// still written. No box appears here, so telling the user is left to the caller.
TEST_F(Reinstall, AMissingCarriedIdFailsOnlyItself) {
    m_payload.Drop(222);
    EXPECT_FALSE(InstallPayloadItems(Path("inst"), CInstallData(), nullptr));
    EXPECT_FALSE(fs::exists(Os("inst/libQZ_RU.so")));
    EXPECT_TRUE(fs::exists(Os("inst/Tintarium")));
    EXPECT_TRUE(fs::exists(Os("inst/icons/stitchora.png")));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// Unlike a missing id, a folder that cannot be made is reported at once, with its path. UnInstall
// is still there afterwards, so this function does not take back what it has already written.
TEST_F(Reinstall, AFileWhereAFolderMustGoStops) {
    WriteFile(Os("inst/icons"), "a file");
    EXPECT_FALSE(InstallPayloadItems(Path("inst"), CInstallData(), nullptr));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Failed to create a dirtectory\n" + Path("inst/icons"));
    EXPECT_TRUE(fs::exists(Os("inst/UnInstall")));
}

using Sequence = SetupFixture;

TEST_F(Sequence, WritesFilesGroupKeysAndEntry) {
    InstallChoices choices{Path("inst"), Path("home/.local/share/applications/") + ProductTitleRu()};
    ASSERT_TRUE(RunInstallSteps(choices, nullptr)) << Texts();
    CString value;
    EXPECT_TRUE(CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).GetInstallPath(value));
    EXPECT_EQ(value, Path("inst"));
    char buffer[512];
    // The size is both input and output: it goes in as the buffer's capacity and comes back as the
    // value's length. It must be set again before each query, or the next one would be offered
    // only the length of the previous value.
    DWORD size = sizeof buffer;
    ASSERT_TRUE(CRegistryReadKey(ProgramKeyPath, HKEY_CURRENT_USER).QueryValue("VersionNumber", buffer, size, &size));
    EXPECT_EQ(CString(buffer, size), "3.34");
    EXPECT_TRUE(fs::is_directory(Os("inst/Download")));

    platform::SettingsKey entry;
    ASSERT_EQ(entry.Open(HKEY_CURRENT_USER, UninstallKeyPath), ERROR_SUCCESS);
    size = sizeof buffer;
    ASSERT_EQ(entry.QueryValue("UninstallString", nullptr, buffer, &size), ERROR_SUCCESS);
    // The command carries its own quotes because the installation path may contain blanks.
    EXPECT_EQ(CString(buffer, size), "\"" + Path("inst") + "/UnInstall\"");
    size = sizeof buffer;
    ASSERT_EQ(entry.QueryValue("DisplayName", nullptr, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(CString(buffer, size), "Stitchora");
}

TEST_F(Sequence, FileFailureReportsStepOneWithTheSystemError) {
    WriteFile(Os("inst/icons"), "a file");
    EXPECT_FALSE(RunInstallSteps({Path("inst"), Path("group")}, nullptr));
    // Two boxes appear, in order: the first from the file copying, which names the folder, and the
    // second from the sequence, which names the failed step.
    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    const std::string text = platform::Cp1251ToUtf8(m_boxes.Boxes()[1].text);
    // rfind with position 0 matches only at the start, so this is a prefix test. The error number
    // that follows the prefix is left open.
    EXPECT_EQ(text.rfind("An error occured while the program files coping.\nYou need to reinstall the app\n"
                         "Системный код ошибки ",
                         0),
              0u)
        << text;
    // The icon is a field within the flags, so it is masked out before comparing; buttons or other
    // bits may be set beside it.
    EXPECT_EQ(m_boxes.Boxes()[1].flags & MB_ICONMASK, MB_ICONERROR);
}

TEST_F(Sequence, WithoutErrnoOnlyTheStepText) {
    // Calls made earlier, in the fixture's set-up for example, may have left a value in errno. It
    // is cleared so that the report has no system error to add.
    errno = 0;
    ReportLastError("step");
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "step");
}

// The group's parent is a plain file, so the group folder cannot be made. The install path and the
// uninstall entry come after the group in the sequence and must both be absent, so a failed run
// does not register itself.
TEST_F(Sequence, GroupFailureStopsBeforeTheKeys) {
    WriteFile(Os("blocker"), "file");
    EXPECT_FALSE(RunInstallSteps({Path("inst"), Path("blocker/group")}, nullptr));
    ASSERT_FALSE(m_boxes.Boxes().empty());
    EXPECT_EQ(m_boxes.Boxes().back().text.rfind("An error occured while the program system menu creation.", 0), 0u);
    CString value;
    EXPECT_FALSE(CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).GetInstallPath(value));
    platform::SettingsKey entry;
    EXPECT_NE(entry.Open(HKEY_CURRENT_USER, UninstallKeyPath), ERROR_SUCCESS);
}

using Group = SetupFixture;

// The number in front of each link's name sets its place in the group, so it must run without gaps
// even when a link is missing.
TEST_F(Group, LinksValidateAndNumbersCloseUp) {
    const CString group = Path("home/.local/share/applications/") + ProductTitleRu();
    ASSERT_TRUE(CreateProgramGroupShortcuts(group, Path("inst")));
    const std::string osGroup = platform::ToOsPath(group);
    const char* names[] = {"1 Бисероплетение с Kelvra", "2 Редактор палитры", "3 Описание Бисероплетение с Kelvra",
                           "4 Описание Редактора палитры", "5 Деинсталляция Бисероплетение с Kelvra"};
    for (const char* name : names) {
        const std::string file = osGroup + "/" + name + ".desktop";
        ASSERT_TRUE(fs::exists(file)) << file;
        // Single quotes keep the blanks in the link names together for the shell. The validator
        // has to be installed, since a command that is not found also gives a non-zero status.
        const std::string command = "desktop-file-validate '" + file + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << file << "\n" << ReadFile(file);
    }
    const std::string first = ReadFile(osGroup + "/1 Бисероплетение с Kelvra.desktop");
    EXPECT_NE(first.find("Exec=\"" + Os("inst/Stitchora") + "\""), std::string::npos) << first;
    EXPECT_NE(first.find("Icon=" + Os("inst/icons/stitchora.png")), std::string::npos);
    EXPECT_TRUE(fs::exists(platform::Desktop::MenuFilePath(false, "Бисероплетение с Kelvra")));
    EXPECT_TRUE(fs::exists(platform::Desktop::DirectoryFilePath(false, "Бисероплетение с Kelvra")));

    // A first manual link that cannot be written: the later links close up.
    fs::remove_all(osGroup);
    // A folder that already has the link's name makes writing that file fail. The number 3 is then
    // not used up: the next manual takes 3 and the uninstaller moves from 5 to 4. The call still
    // succeeds, so one lost link does not fail the group.
    fs::create_directories(osGroup + "/3 Описание Бисероплетение с Kelvra.desktop");
    ASSERT_TRUE(CreateProgramGroupShortcuts(group, Path("inst")));
    EXPECT_TRUE(fs::exists(osGroup + "/3 Описание Редактора палитры.desktop"));
    EXPECT_TRUE(fs::exists(osGroup + "/4 Деинсталляция Бисероплетение с Kelvra.desktop"));
}

TEST_F(Group, DefaultGroupsGoUnderBothRootsOthersStay) {
    const std::string title = "Бисероплетение с Kelvra";
    // False stands for the current user's folders and true for those of all users, which the
    // fixture keeps private to the test.
    for (bool common : {false, true}) {
        fs::create_directories(platform::Desktop::ApplicationsFolder(common) + "/" + title);
        fs::create_directories(platform::Desktop::ApplicationsFolder(common) + "/Other");
        platform::Desktop::WriteGroupMenu(common, title, {});
    }
    EXPECT_TRUE(DeleteProgramGroupFolders(ProductTitleRu()));
    for (bool common : {false, true}) {
        EXPECT_FALSE(fs::exists(platform::Desktop::ApplicationsFolder(common) + "/" + title));
        EXPECT_TRUE(fs::exists(platform::Desktop::ApplicationsFolder(common) + "/Other"));
        EXPECT_FALSE(fs::exists(platform::Desktop::MenuFilePath(common, title)));
    }
    // The second call finds neither group any more and says so with false; the result tells
    // whether there was something to delete.
    EXPECT_FALSE(DeleteProgramGroupFolders(ProductTitleRu()));
}

TEST_F(Group, AGroupInBothRootsIsListedOnceAndNamesMatchExactly) {
    fs::create_directories(platform::Desktop::ApplicationsFolder(true) + "/Games");
    fs::create_directories(platform::Desktop::ApplicationsFolder(false) + "/games");
    fs::create_directories(platform::Desktop::ApplicationsFolder(false) + "/Tools");
    const auto rows = EnumerateProgramGroups();
    // "Games" and "games" differ only in case and share one row, the one of all users, so three
    // folders give two rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Games");
    EXPECT_TRUE(rows[0].common);
    EXPECT_EQ(rows[1].name, "Tools");
    CString folder;
    // The name matches a row exactly, so the row's own root decides: the folder of all users is
    // returned although false was passed.
    ASSERT_TRUE(GetGroupFolder(rows, "Games", false, folder));
    EXPECT_EQ(folder, platform::FromOsPath(platform::Desktop::ApplicationsFolder(true) + "/Games"));
    // Listing ignores case but this lookup does not: "GAMES" matches no row and counts as a new
    // group. Now the false argument decides, and the folder lies under the user's root with the
    // name as typed.
    ASSERT_TRUE(GetGroupFolder(rows, "GAMES", false, folder));
    EXPECT_EQ(folder, platform::FromOsPath(platform::Desktop::ApplicationsFolder(false) + "/GAMES"));
}

using FolderPage = SetupFixture;

// Adds the sources from weakest to strongest without removing the earlier ones, so each
// expectation shows that the new source overrides those before it. None of the proposed folders is
// created here, so a proposal does not require its folder to exist.
TEST_F(FolderPage, ProposalOrder) {
    const CString byDefault = Path("home/.local/share/Stitchora/") + ProductTitleRu();
    EXPECT_EQ(ProposeInstallFolder(), byDefault);

    // A stored path that is not absolute is passed over, and the proposal stays at the default.
    CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).SetInstallPath("relative/folder");
    EXPECT_EQ(ProposeInstallFolder(), byDefault);

    // Registering the design type writes the stitchora.desktop entry, and the folder is read back
    // from the program that entry starts.
    ASSERT_TRUE(RegisterFileAssociation(".wvd", Path("old place"), "Stitchora"));
    EXPECT_EQ(ProposeInstallFolder(), Path("old place"));

    CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).SetInstallPath(Path("valid"));
    EXPECT_EQ(ProposeInstallFolder(), Path("valid"));
}

// Each call asks one question first: to create when the folder is missing, to overwrite when it
// exists. The boxes add up over the whole test, so index 2 is the question of the third call.
TEST_F(FolderPage, NextAsksCreatesAndChecksWriting) {
    const CString missing = Path("new/folder");
    m_boxes.Answer(IDNO);
    EXPECT_FALSE(CheckInstallFolder(missing));
    EXPECT_FALSE(fs::exists(Os("new/folder")));
    m_boxes.Answer(IDYES);
    EXPECT_TRUE(CheckInstallFolder(missing));
    EXPECT_TRUE(fs::is_directory(Os("new/folder")));
    EXPECT_EQ(m_boxes.Boxes()[0].text, Ru("Папка не существует\n") + missing + Ru("\nСоздать папку ?"));

    m_boxes.Answer(IDNO);
    EXPECT_FALSE(CheckInstallFolder(missing));
    EXPECT_EQ(m_boxes.Boxes()[2].text, Ru("Папка уже существует\n") + missing + Ru("\nПереписать содержимое папки ?"));

    // No one, not even root, creates files in /proc.
    m_boxes.Answer(IDYES);
    // /proc exists, so the overwrite question comes first and is answered with Yes; the refusal is
    // the box after it.
    EXPECT_FALSE(CheckInstallFolder("/proc"));
    EXPECT_EQ(m_boxes.Boxes().back().text,
              "You don't have a permission for writting within the folder\n/proc\nYou have to select another folder");

    WriteFile(Os("file"), "x");
    m_boxes.Answer(IDYES);
    EXPECT_FALSE(CheckInstallFolder(Path("file/sub")));
    // Only the beginning is compared, because a further line follows the path.
    EXPECT_EQ(m_boxes.Boxes().back().text.rfind(Ru("Не могу создать папку\n") + Path("file/sub") + "\n", 0), 0u);
}

TEST_F(FolderPage, ACancelledSetupTakesBackOnlyTheEmptyFoldersItMade) {
    fs::create_directories(Os("there"));
    const CString folder = Path("there/new/deep");
    CString created;
    m_boxes.Answer(IDYES);
    ASSERT_TRUE(CheckInstallFolder(folder, &created));
    // "there" existed, so the outermost folder made is "there/new", not the "deep" below it. That
    // is where the later removal must stop.
    EXPECT_EQ(created, Path("there/new"));
    RemoveCreatedFolders(folder, created);
    EXPECT_FALSE(fs::exists(Os("there/new")));
    EXPECT_TRUE(fs::is_directory(Os("there"))) << "a folder that was there before stays";

    // A folder that holds a file keeps it and everything above it.
    m_boxes.Answer(IDYES);
    ASSERT_TRUE(CheckInstallFolder(folder, &created));
    WriteFile(Os("there/new/mine.txt"), "x");
    RemoveCreatedFolders(folder, created);
    // Removal goes upwards from the deepest folder: "deep" is empty and goes, "new" holds a file
    // and stays.
    EXPECT_FALSE(fs::exists(Os("there/new/deep")));
    EXPECT_TRUE(fs::exists(Os("there/new/mine.txt")));

    // An existing folder is no folder of the set-up's.
    m_boxes.Answer(IDYES);
    // `created` still holds "there/new" from the call before. It must be emptied when nothing was
    // made, or a later clean-up would work with a folder from an earlier attempt.
    ASSERT_TRUE(CheckInstallFolder(Path("there"), &created));
    EXPECT_TRUE(created.empty());
}

// Of the eight mounts only sda1 and sda2 remain. proc and tmpfs are not block devices, loop0 and
// the optical sr0 are left out by kind, sdb1 is reported removable, and the second sda1 line
// repeats a device already listed.
TEST(DriveRows, LocalMountsOncePerDevice) {
    const std::string mounts = "/dev/sda1 / ext4 rw 0 0\n"
                               "proc /proc proc rw 0 0\n"
                               "/dev/loop0 /snap/core squashfs ro 0 0\n"
                               "/dev/sdb1 /media/stick vfat rw 0 0\n"
                               "/dev/sr0 /media/cd iso9660 ro 0 0\n"
                               "/dev/sda2 /home/big\\040disk xfs rw 0 0\n"
                               "/dev/sda1 /var/lib/bind ext4 rw 0 0\n"
                               "tmpfs /tmp tmpfs rw 0 0\n";
    DriveProbe probe;
    probe.isRemovable = [](const std::string& device) { return device == "/dev/sdb1"; };
    probe.freeSpace = [](const std::string& mount, uint64_t& bytes) {
        // The mounts text writes a blank as the octal escape \040. The probe must receive the
        // decoded path, or this comparison would not match and the row would show a size.
        if (mount == "/home/big disk")
            return false;
        bytes = 5'000'000'000'000ull;
        return true;
    };
    probe.label = [](const std::string& device) { return device == "/dev/sda2" ? "Data" : ""; };
    const auto rows = ReadDriveRows(mounts, probe);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].drive, " /");
    // 5,000,000,000,000 bytes divided by 1000 give 5,000,000,000, shown in groups of three with
    // blanks.
    EXPECT_EQ(rows[0].freeKb, "5 000 000 000");
    EXPECT_EQ(rows[0].fileSystem, "ext4");
    // With a label the mount has no blank in front; without one, as in the first row, it does. The
    // failed free-space query turns only the size into "..." and keeps the row.
    EXPECT_EQ(rows[1].drive, "/home/big disk: Data");
    EXPECT_EQ(rows[1].freeKb, "...");
}

TEST(SetupTexts, TitlesStampAndLanguages) {
    auto ru = [](const char* s) { return platform::Utf8ToCp1251(s); };
    EXPECT_EQ(platform::Cp1251ToUtf8(FormatPageTitle(ru("'Бисероплетение с Kelvra %s' - установка завершена"))),
              "'Бисероплетение с Kelvra 3.34' - установка завершена");
    EXPECT_EQ(FormatPageTitle("no marker"), "no marker");
    EXPECT_EQ(platform::Cp1251ToUtf8(GetBuildStamp("Sep 22 2026")), "Сборка от: 22 Сен 2026");
    EXPECT_NE(GetWelcomeHeading().find("3.34"), CString::npos);
    // Only the Cyrillic code page counts as Russian; UTF-8 does not.
    EXPECT_EQ(FormatLanguagesLine("us", "ru", 65001),
              "Installed languages are: us(English); ru(Russian);\n console output code page 65001(Not Russian)");
    // An empty second layout still leaves its separator, so the line has the same shape for one
    // layout as for two. A layout that is neither Russian nor English, like "de" below, gets no
    // language in brackets.
    EXPECT_EQ(FormatLanguagesLine("ru", "", 1251),
              "Installed languages are: ru(Russian); ;\n console output code page 1251(Russian)");
    EXPECT_EQ(FormatLanguagesLine("", "de", 0),
              "Installed languages are: ; de;\n console output code page 0(Not Russian)");
    // One byte above 20 MB already counts as a whole further megabyte, giving 21. Zero bytes still
    // show 1 MB, so the figure does not fall to 0.
    EXPECT_EQ(FormatInstallSpace(20 * 1024 * 1024 + 1), " 21 MB");
    EXPECT_EQ(FormatInstallSpace(0), " 1 MB");
}

// Kind 0 is Russian, 1 English and 2 anything else, including an empty name. Both the eight-digit
// Windows identifiers and the short layout names are understood.
TEST(SetupTexts, KeyboardLayouts) {
    const struct {
        const char* layout;
        int kind;
    } cases[] = {{"00000419", 0}, {"00000409", 1}, {"ru", 0}, {"us", 1}, {"de", 2}, {"", 2}, {"00000407", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyKeyboardLayout(c.layout), c.kind) << c.layout;
}

TEST(PaintWaves, FirstDotAndFan) {
    CDC dc;
    CBitmap bitmap;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 120, 100));
    dc.SelectObject(&bitmap);
    CBrush white(RGB(255, 255, 255));
    const CRect all(0, 0, 120, 100);
    // A new bitmap has no defined background for this test, so it is filled with white first; a
    // pixel that is not white afterwards was painted by the waves.
    dc.FillRect(&all, &white);
    PaintWaves(dc, all);
    EXPECT_EQ(dc.GetPixel(20, 0), RGB(167, 165, 176));
    EXPECT_EQ(dc.GetPixel(19, 0), RGB(255, 255, 255)); // left of the first wave
    EXPECT_NE(dc.GetPixel(21, 0), RGB(255, 255, 255)); // the second wave's first dot, one to the right
    // At the top row the fan ends before the right edge, so the last column keeps the background.
    EXPECT_EQ(dc.GetPixel(119, 0), RGB(255, 255, 255));
}

// The text the agreement page shows: the runs written in turn.
std::string PageText(const std::vector<RtfRun>& runs) {
    std::string text;
    for (const auto& run : runs)
        text += run.text;
    return text;
}

TEST(Rtf, TextEscapesAndSkippedDestinations) {
    const std::string rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0;}"
                            "{\\*\\generator Test;}\\f0 \\'cf\\'f0\\'e8 {\\b bold}\\par"
                            "\\u1044?\\u1072?\\tab end\\line x\\{y\\}}";
    const auto runs = ReadRtf(std::span(reinterpret_cast<const BYTE*>(rtf.data()), rtf.size()));
    EXPECT_EQ(PageText(runs), "При bold\nДа\tend\nx{y}");
    // The joined text cannot show formatting, so the runs are searched. The run must be exactly
    // "bold", which also shows that the style ends with its group.
    bool sawBold = false;
    for (const auto& run : runs)
        sawBold = sawBold || (run.bold && run.text == "bold");
    EXPECT_TRUE(sawBold);
    // Damaged input ends quietly.
    const std::string broken = "{\\rtf1 abc\\'4";
    EXPECT_EQ(PageText(ReadRtf(std::span(reinterpret_cast<const BYTE*>(broken.data()), broken.size()))), "abc");
    // A reader that called itself for each brace could exhaust the stack on 100,000 open groups;
    // nesting this deep must simply yield no text.
    std::string deep(100000, '{');
    EXPECT_EQ(PageText(ReadRtf(std::span(reinterpret_cast<const BYTE*>(deep.data()), deep.size()))), "");
}

using Associations = SetupFixture;

// Returns what the command writes to its standard output, without trailing line ends and blanks so
// that it can be compared with a plain literal. The exit status is not passed on; a command that
// cannot be started gives an empty string.
std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

TEST_F(Associations, TheDesktopKnowsOurTypesAndPrograms) {
    ASSERT_TRUE(RegisterFileAssociation(".wvd", Path("inst"), "Stitchora"));
    ASSERT_TRUE(RegisterFileAssociation(".bpl", Path("inst"), "Tintarium"));
    // Only the suite's own file types are accepted, so a foreign suffix such as .txt is refused.
    EXPECT_FALSE(RegisterFileAssociation(".txt", Path("inst"), "Stitchora"));
    const std::string entry = ReadFile(Os("home/.local/share/applications/stitchora.desktop"));
    // %f is where the desktop puts the file that was opened. NoDisplay keeps this entry out of the
    // menus, where the program group has its own links.
    EXPECT_NE(entry.find("Exec=\"" + Os("inst/Stitchora") + "\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("NoDisplay=true"), std::string::npos);
    WriteFile(Os("a.wvd"), "design");
    WriteFile(Os("b.bpl"), "palette");
    // The desktop's name is fixed so that the answers do not depend on the session running the
    // test. The trailing blank separates these assignments from the command appended to them.
    const std::string env =
        "XDG_CURRENT_DESKTOP=GNOME XDG_DATA_DIRS=" + Os("home/.local/share") + ":/usr/local/share:/usr/share ";
    EXPECT_EQ(Capture(env + "xdg-mime query filetype '" + Os("a.wvd") + "' 2>/dev/null"),
              "application/x-stitchora-design");
    EXPECT_EQ(Capture(env + "xdg-mime query filetype '" + Os("b.bpl") + "' 2>/dev/null"),
              "application/x-tintarium-palette");
    EXPECT_EQ(Capture(env + "xdg-mime query default application/x-stitchora-design 2>/dev/null"), "stitchora.desktop");
    EXPECT_EQ(Capture(env + "xdg-mime query default application/x-tintarium-palette 2>/dev/null"), "tintarium.desktop");
}

// Every desktop entry a whole installation writes, into a folder with Cyrillic letters and blanks: the file
// types, the program group's links and the desktop link.
TEST_F(Associations, EveryEntryTheSetUpWritesValidates) {
    const CString folder = Path("Бисероплетение с Kelvra");
    ASSERT_TRUE(RegisterFileAssociation(".wvd", folder, "Stitchora"));
    ASSERT_TRUE(RegisterFileAssociation(".bpl", folder, "Tintarium"));
    ASSERT_TRUE(RunInstallSteps({folder, Path("home/.local/share/applications/") + ProductTitleRu()}, nullptr))
        << Texts();
    ASSERT_TRUE(CreateDesktopShortcut(false, folder + "/Stitchora", ProductTitleRu(), "d"));
    std::vector<std::string> entries;
    // Searching the whole root rather than known paths also catches an entry written to an
    // unexpected place, which would change the count.
    for (const auto& entry : fs::recursive_directory_iterator(m_root))
        if (entry.path().extension() == ".desktop")
            entries.push_back(entry.path().string());
    EXPECT_EQ(entries.size(), 8u); // two file types, five group links, the desktop link
    for (const std::string& file : entries)
        EXPECT_EQ(platform::Shell::RunAndWait({"desktop-file-validate", file}), 0) << file << "\n" << ReadFile(file);
}

using Running = SetupFixture;

TEST_F(Running, FindsTheSuitesWindowsAndAsks) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer only tells whether the variable was set, so that an unset one is not restored as an
    // empty one.
    const std::string saved = runtime != nullptr ? runtime : "";
    fs::create_directories(Os("runtime"));
    chmod(Os("runtime").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", Os("runtime").c_str(), 1);
    {
        EXPECT_EQ(FindRunningProgram(), 0);
        // An open endpoint under the program's window class name is what counts as a running
        // program. It closes at the end of its scope, which is how the test ends a program.
        platform::Link::Endpoint editor;
        ASSERT_TRUE(editor.Open(TintariumWndClass, [](DWORD, const COPYDATASTRUCT&) { return LRESULT(0); }));
        EXPECT_EQ(FindRunningProgram(), 2);
        {
            platform::Link::Endpoint design;
            ASSERT_TRUE(design.Open(StitchoraWndClass, [](DWORD, const COPYDATASTRUCT&) { return LRESULT(0); }));
            // With both running, the design program is reported first; the editor shows up again
            // once this endpoint has closed.
            EXPECT_EQ(FindRunningProgram(), 1);
        }
        m_boxes.Answer(IDYES); // the editor still runs: asked again
        m_boxes.Answer(IDNO);
        EXPECT_FALSE(AskToCloseRunningPrograms());
        EXPECT_EQ(m_boxes.Boxes().size(), 2u);
        EXPECT_NE(platform::Cp1251ToUtf8(m_boxes.Boxes()[0].text).find("Редактор палитры.\n"), std::string::npos);
    }
    // Nothing runs any more, so the call returns true at once, without a question that would need
    // an answer.
    EXPECT_TRUE(AskToCloseRunningPrograms());
    if (runtime != nullptr)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
