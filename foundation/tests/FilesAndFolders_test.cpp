/*
 * Runs the file, folder, file-name and backup helpers against a real file system and compares
 * results with tables of expected outcomes. The fixture hands each of its tests an empty directory
 * named after the process, and removes it afterwards. The tests in the FileNames group have no
 * such directory: they work on strings or in the user data folder. The download folder test also
 * depends on which resource library is installed and on the install path held in the settings
 * store, so its steps build on one another and must stay in order.
 */
#include "foundation/FilesAndFolders.h"

#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FilesAndFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. Tests within one
        // process share the path, which is why it is emptied before use as well as after.
        m_root = fs::temp_directory_path() / ("found2-files-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override {
        std::error_code ignored;
        // A directory without owner write permission cannot be emptied, so the right is put back
        // before the removal. The overloads taking an error code keep a failed cleanup from
        // throwing out of TearDown.
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_root, ignored);
    }
    CString Path(const std::string& name) const { return (m_root / name).string(); }
    // The stream is a temporary, destroyed at the end of the statement, so the bytes are flushed
    // and the file closed before the caller goes on.
    static void Write(const CString& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    static std::string Read(const CString& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path m_root;
};

TEST_F(FilesAndFolders, FolderExists) {
    fs::create_directories(m_root / "dir");
    Write(Path("file"), "x");
    // Only absolute paths count. "dir/" is false because it is relative, and a path starting with
    // two slashes is refused. A trailing slash after an existing folder does no harm, while a
    // plain file is not a folder.
    struct Case {
        CString path;
        bool expected;
    } cases[] = {
        {"/", true},     {Path("dir"), true},      {Path("dir") + "/", true},
        {"dir/", false}, {"relative/path", false}, {"//srv/x", false},
        {"//", false},   {Path("file"), false},    {Path("missing"), false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderExists(c.path), c.expected) << c.path;
    EXPECT_FALSE(FolderExists(static_cast<const char*>(nullptr)));
    // Existence is meant broadly here: a folder satisfies FileExists too, whereas FolderExists
    // rejects a file.
    EXPECT_TRUE(FileExists(Path("dir")));
    EXPECT_TRUE(FileExists(Path("file")));
    EXPECT_FALSE(FileExists(static_cast<const char*>(nullptr)));
    // A path from the root has a drive whether or not the rest of it exists; a drive letter has
    // none.
    EXPECT_TRUE(DriveExists("/anything"));
    EXPECT_FALSE(DriveExists("C:\\"));
}

TEST_F(FilesAndFolders, CreateFolderTree) {
    fs::create_directories(m_root / "a");
    Write(Path("file"), "x");
    struct Case {
        CString path;
        bool expected;
    } cases[] = {
        {Path("a/b/c"), true},
        {Path("a/b/c"), true},     // already there
        {Path("x/y/z/"), true},    // trailing separator
        {Path("file/sub"), false}, // a file in the way
        {Path("cyr/") + platform::Utf8ToCp1251("Дизайн"), true},
    };
    // The order of the cases matters: the second finds the tree that the first one made and must
    // still report success.
    for (const auto& c : cases)
        EXPECT_EQ(CreateFolderTree(c.path), c.expected) << c.path;
    EXPECT_TRUE(fs::is_directory(m_root / "a/b/c"));
    EXPECT_TRUE(fs::is_directory(m_root / "x/y/z"));
    // The name went in as code page 1251 and is looked up here as UTF-8, so the helper has to
    // convert it on the way to the disk.
    EXPECT_TRUE(fs::is_directory(m_root / "cyr" / "Дизайн"));
}

TEST_F(FilesAndFolders, ReadOnlyIsTheWriteBits) {
    const CString file = Path("ro");
    Write(file, "x");
    fs::permissions(file, fs::perms(0664));
    // Starts as the opposite of the expected answer, so the check below fails if the call leaves
    // it untouched.
    bool readOnly = true;
    ASSERT_TRUE(GetReadOnly(file, readOnly));
    EXPECT_FALSE(readOnly);

    ASSERT_TRUE(SetReadOnly(file));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0444));
    ASSERT_TRUE(GetReadOnly(file, readOnly));
    EXPECT_TRUE(readOnly);

    ASSERT_TRUE(ClearReadOnly(file));
    // Clearing gives back the owner's write bit only. The file began as 0664, became 0444 and ends
    // as 0644, so the group's write permission does not return.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0644));
    EXPECT_FALSE(GetReadOnly(Path("missing"), readOnly));
}

TEST_F(FilesAndFolders, ForceDeleteFile) {
    const CString file = Path("locked");
    Write(file, "x");
    fs::permissions(file, fs::perms(0444));
    EXPECT_TRUE(ForceDeleteFile(file));
    EXPECT_FALSE(fs::exists(file));
    // A file that is already gone counts as deleted, while a folder is refused even when empty.
    EXPECT_TRUE(ForceDeleteFile(Path("never")));
    fs::create_directories(m_root / "folder");
    EXPECT_FALSE(ForceDeleteFile(Path("folder")));
}

TEST_F(FilesAndFolders, ExactTransfersAndWholeFiles) {
    const CString file = Path("data");
    const std::string bytes(100000, 'q');
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(WriteFileExact(fd, bytes.data(), bytes.size()));
    ::close(fd);

    std::vector<BYTE> data;
    ASSERT_TRUE(ReadWholeFile(file, data));
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);

    const int in = ::open(file.c_str(), O_RDONLY);
    std::string head(10, '\0');
    EXPECT_TRUE(ReadFileExact(in, head.data(), head.size()));
    ::lseek(in, -4, SEEK_END);
    EXPECT_FALSE(ReadFileExact(in, head.data(), head.size())); // only 4 bytes left
    ::close(in);

    Write(Path("empty"), "");
    // The vector still holds the 100000 bytes of the earlier read; finding it empty shows that old
    // content is replaced, not kept or appended to.
    ASSERT_TRUE(ReadWholeFile(Path("empty"), data));
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(ReadWholeFile(Path("missing"), data));
    fs::create_directories(m_root / "folder");
    // On Linux a folder can be opened for reading and fails only at the read itself, so both steps
    // have to be checked by the helper.
    EXPECT_FALSE(ReadWholeFile(Path("folder"), data));
}

TEST(FileNames, MakeValidFileName) {
    // The replacement cannot be undone: both slashes become "-", both angle brackets "_", and "?"
    // and "|" both "!". Cyrillic letters, the number sign, spaces and dots pass unchanged.
    struct Case {
        CString text;
        CString expected;
    } cases[] = {
        {"a\\b/c:d*e?f\"g<h>i|j", "a-b-c~d#e!f'g_h_i!j"},
        {platform::Utf8ToCp1251("Дизайн №1.wvd"), platform::Utf8ToCp1251("Дизайн №1.wvd")},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The function edits its argument in place, so it gets a copy and the table stays
        // constant.
        CString text = c.text;
        MakeValidFileName(text);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(FileNames, UuidText) {
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    CUuid a, b;
    // A default-constructed object already carries a fresh value; Create, called below, replaces
    // it and returns 0 on success.
    EXPECT_TRUE(std::regex_match(a.ToString(), form)) << a.ToString();
    EXPECT_NE(a.ToString(), b.ToString());
    const CString before = a.ToString();
    EXPECT_EQ(a.Create(), 0);
    EXPECT_NE(a.ToString(), before);
}

TEST(FileNames, UuidNamesLieAtTheTopOfTheDataFolder) {
    const CString data = platform::GetUserDataFolder();
    ASSERT_FALSE(data.empty());
    const std::regex form("/[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.orgimg");
    CString first, second;
    ASSERT_TRUE(MakeUuidFileName(".orgimg", first));
    ASSERT_TRUE(MakeUuidFileName(".orgimg", second));
    EXPECT_NE(first, second);
    ASSERT_EQ(first.compare(0, data.size(), data), 0) << first;
    // With the data folder's prefix cut off, the rest must be one slash, the identifier in lower
    // case and the extension, which rules out a subfolder.
    EXPECT_TRUE(std::regex_match(first.substr(data.size()), form)) << first;
    // Only a name is produced. Creating the file is left to the caller.
    EXPECT_FALSE(fs::exists(first));
}

TEST(FileNames, DownloadFolderIsTheInstallationsOrMadeInTheDataFolder) {
    CString folder;
    const auto none = platform::InstallResourceLibrary(nullptr);
    EXPECT_FALSE(GetDownloadFolder(folder)); // no name without the resource library
    std::string error;
    std::shared_ptr<platform::CResourceLibrary> library =
        platform::CResourceLibrary::Load(std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so", &error);
    ASSERT_TRUE(library) << error;
    const auto installed = platform::InstallResourceLibrary(library);
    ASSERT_TRUE(GetDownloadFolder(folder));
    EXPECT_EQ(folder, platform::GetUserDataFolder() + "/Download");
    // The call creates the fallback folder itself, so callers need not do so.
    EXPECT_TRUE(fs::is_directory(platform::ToOsPath(folder)));

    // With the installation folder the set-up recorded: its Download folder, while the user may write there.
    const auto store = platform::testing::OwnSettingsStore();
    const fs::path install = fs::path(platform::ToOsPath(platform::GetUserDataFolder())) / "Installed";
    fs::create_directories(install / "Download");
    // This recorded path is what the next call looks up; the Download folder below it must exist
    // already to be chosen.
    ASSERT_TRUE(CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).SetInstallPath(install.string()));
    ASSERT_TRUE(GetDownloadFolder(folder));
    EXPECT_EQ(folder, install.string() + "/Download");
    fs::permissions(install / "Download", fs::perms::owner_write, fs::perm_options::remove);
    if (access((install / "Download").c_str(), W_OK) != 0) { // root may write anyway
        ASSERT_TRUE(GetDownloadFolder(folder));
        EXPECT_EQ(folder, platform::GetUserDataFolder() + "/Download") << "a folder the user cannot write to";
    }
    // Write permission returns first, so that the next case differs from the successful one only
    // in the missing folder.
    fs::permissions(install / "Download", fs::perms::owner_write, fs::perm_options::add);
    fs::remove_all(install / "Download");
    ASSERT_TRUE(GetDownloadFolder(folder));
    EXPECT_EQ(folder, platform::GetUserDataFolder() + "/Download") << "an installation without the folder";
    fs::remove_all(install);
}

TEST_F(FilesAndFolders, BackupCopiesRotate) {
    const CString design = Path("x.wvd");
    struct Step {
        int copies;
        std::string content;
        std::vector<std::string> expected; // x.wvd1, x.wvd2, ... ("" = missing)
    } steps[] = {
        {1, "A", {"A", ""}},       {1, "B", {"B", ""}},           {2, "C", {"C", "B", ""}},
        {2, "D", {"D", "C", ""}},  {3, "E", {"E", "D", "C", ""}}, {3, "F", {"F", "E", "D", ""}},
        {2, "G", {"G", "F", "D"}}, // fewer copies wanted: the third stays as it was
    };
    // The steps share one folder and build on each other. At "C" two copies are wanted: "B" moves
    // from x.wvd1 to x.wvd2 and "C" becomes x.wvd1. "A" is gone by then, because the step before
    // it kept a single copy and overwrote it.
    for (const auto& step : steps) {
        Write(design, step.content);
        ASSERT_TRUE(MakeBackupCopies(design, step.copies)) << step.content;
        for (size_t k = 0; k < step.expected.size(); ++k) {
            const CString copy = design + std::to_string(k + 1);
            if (step.expected[k].empty()) {
                EXPECT_FALSE(fs::exists(copy)) << step.content << " copy " << k + 1;
            } else {
                EXPECT_EQ(Read(copy), step.expected[k]) << step.content << " copy " << k + 1;
            }
        }
        // The design is copied, not renamed, so it must still be in place with its content after
        // the rotation.
        EXPECT_EQ(Read(design), step.content);
    }
    // Nothing but the design and its copies is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root), fs::directory_iterator()), 4);
    EXPECT_FALSE(MakeBackupCopies(Path("missing.wvd"), 2));
}

TEST_F(FilesAndFolders, BackupOfAReadOnlyDesignStaysRotatable) {
    const CString design = Path("ro.wvd");
    Write(design, "1");
    fs::permissions(design, fs::perms(0444));
    ASSERT_TRUE(MakeBackupCopies(design, 2));
    // The second call has to move on a copy taken from a write-protected file. If it tried to
    // overwrite that copy through its inherited 0444 mode, an ordinary user would be refused.
    ASSERT_TRUE(MakeBackupCopies(design, 2));
    EXPECT_EQ(Read(design + "2"), "1");
    EXPECT_EQ(Read(design + "1"), "1");
}

} // namespace
