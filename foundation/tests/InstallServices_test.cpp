/*
 * Tests what installing and removing the program does to a system: unpacking resources, finding
 * and deleting files, writing registry entries, desktop links and file types. The fixture gives
 * each test a fresh directory and its own settings store, so the entries written do not carry over
 * between tests. Failures are provoked with missing parent folders and with /proc, where even root
 * cannot create files.
 */
#include "foundation/InstallServices.h"
#include "foundation/RegistryKey.h"
#include "platform/CodePage.h"
#include "platform/Desktop.h"
#include "platform/SettingsStore.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/tests/TestSupport.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace {

namespace fs = std::filesystem;

class InstallServices : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/stitchora-services-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        // Held in a member because a local would be gone before the test body runs.
        m_hooks.Add(platform::testing::OwnSettingsStore());
    }
    void TearDown() override { fs::remove_all(m_root); }
    static void Write(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
    }
    std::string m_root;
    platform::HookSet m_hooks;
};

struct OnePayload : IRcDataSource {
    std::optional<std::span<const BYTE>> RcData(UINT id) const override {
        if (id != 7)
            return std::nullopt;
        // The length of 5 leaves out the literal's terminating zero. The literal lives as long as
        // the program, so the span stays valid after the return.
        return std::span<const BYTE>(reinterpret_cast<const BYTE*>("seven"), 5);
    }
};

TEST_F(InstallServices, WriteResourceToFile) {
    OnePayload payload;
    auto installed = InstallRcDataSource(&payload);
    // Starts as neither success nor a system code, so the 0 below must come from the call.
    int code = -1;
    CString text;
    EXPECT_TRUE(WriteResourceToFile(7, m_root + "/a", code, &text, 0755));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fs::status(m_root + "/a").permissions() & fs::perms::all, fs::perms(0755));
    // The text names the step that failed. An unknown resource is noticed before the target is
    // created, so no empty file stays behind.
    EXPECT_FALSE(WriteResourceToFile(8, m_root + "/b", code, &text));
    EXPECT_EQ(text, "Error <FindResource>");
    EXPECT_FALSE(fs::exists(m_root + "/b"));
    // The parent folder is not created on demand; its absence shows up as a write error with a
    // nonzero code.
    EXPECT_FALSE(WriteResourceToFile(7, m_root + "/missing/c", code, &text));
    EXPECT_EQ(text, "Error <Write>");
    EXPECT_NE(code, 0);
}

TEST_F(InstallServices, OrgImgFilesAreFoundInAnyCaseFoldersAreNot) {
    Write(m_root + "/a.orgimg", "");
    Write(m_root + "/B.ORGIMG", "");
    Write(m_root + "/keep.png", "");
    fs::create_directories(m_root + "/dir.orgimg");
    // The argument names a file in the folder to search, and that file need not exist. Folder
    // order is unspecified, hence the sort, which puts "B" before "a" by byte value.
    std::vector<CString> found = FindOrgImgFiles(m_root + "/Stitchora");
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<CString>{m_root + "/B.ORGIMG", m_root + "/a.orgimg"}));
}

TEST_F(InstallServices, TreeRemovalNeverFollowsLinks) {
    Write(m_root + "/outside/precious", "x");
    Write(m_root + "/tree/sub/file", "x");
    fs::create_directory_symlink(m_root + "/outside", m_root + "/tree/sub/link");
    EXPECT_TRUE(DeleteFolderTree(m_root + "/tree"));
    EXPECT_FALSE(fs::exists(m_root + "/tree"));
    EXPECT_TRUE(fs::exists(m_root + "/outside/precious"));
    // Removing a tree that is already gone succeeds, so an interrupted removal can be repeated.
    EXPECT_TRUE(DeleteFolderTree(m_root + "/tree"));
}

TEST_F(InstallServices, WritableFolders) {
    EXPECT_TRUE(IsFolderWritable(m_root));
    // Whatever the check does to find out, it must leave nothing in the folder.
    EXPECT_TRUE(fs::is_empty(m_root));
    EXPECT_FALSE(IsFolderWritable("/proc"));
    EXPECT_FALSE(IsFolderWritable(m_root + "/missing"));
}

TEST_F(InstallServices, FileContainsText) {
    Write(m_root + "/f", "abc/Path/x");
    EXPECT_TRUE(FileContainsText(m_root + "/f", "/Path/"));
    EXPECT_FALSE(FileContainsText(m_root + "/f", "/path/"));
    EXPECT_FALSE(FileContainsText(m_root + "/none", "a"));
}

TEST_F(InstallServices, ReportLastErrorAddsTheSystemText) {
    platform::CMessageBoxRecorder boxes;
    // The function reads errno as its input, so it is set right before each call. ENOENT is 2 and
    // adds the code and system text; 0 leaves the message as given.
    errno = ENOENT;
    ReportLastError("text");
    errno = 0;
    ReportLastError("plain");
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(platform::Cp1251ToUtf8(boxes.Boxes()[0].text), "text\nСистемный код ошибки 2\nНет такого файла или папки");
    EXPECT_EQ(boxes.Boxes()[1].text, "plain");
    EXPECT_EQ(boxes.Boxes()[1].flags & MB_ICONMASK, MB_ICONERROR);
}

TEST_F(InstallServices, InstallPathAndVersionWithoutTerminator) {
    CInstallPathKey key("SoftWare\\Test", HKEY_CURRENT_USER);
    ASSERT_TRUE(key.SetInstallPath("/opt/x"));
    ASSERT_TRUE(key.SetVersionNumber("3.34"));
    DWORD size = 0;
    ASSERT_TRUE(key.GetValueSize("InstallPath", size));
    // The stored size is the length of "/opt/x" alone, without a terminating zero, so a reader has
    // to build its string from the size, as done below.
    EXPECT_EQ(size, 6u);
    char value[16] = {};
    ASSERT_TRUE(key.QueryValue("VersionNumber", value, sizeof value, &size));
    EXPECT_EQ(CString(value, size), "3.34");
}

TEST_F(InstallServices, UninstallEntryQuotesThePath) {
    // One folder contains a space, which is why the command needs quotes; the other ends in a
    // slash, which must not be doubled.
    for (const CString folder : {"/opt/a b", "/opt/c/"}) {
        ASSERT_TRUE(CUninstallKey().WriteEntry(folder));
        platform::SettingsKey key;
        ASSERT_EQ(key.Open(HKEY_CURRENT_USER, UninstallKeyPath), ERROR_SUCCESS);
        char buffer[256];
        DWORD size = sizeof buffer;
        ASSERT_EQ(key.QueryValue("UninstallString", nullptr, buffer, &size), ERROR_SUCCESS);
        EXPECT_EQ(CString(buffer, size), folder.back() == '/' ? "\"/opt/c/UnInstall\"" : "\"/opt/a b/UnInstall\"");
    }
    EXPECT_TRUE(DeleteUninstallKey());
    platform::SettingsKey key;
    EXPECT_NE(key.Open(HKEY_CURRENT_USER, UninstallKeyPath), ERROR_SUCCESS);
}

TEST_F(InstallServices, LinksToProgramsAndDocuments) {
    ASSERT_EQ(CreateShellLink("/opt/s/Tintarium", m_root + "/t.desktop", "d"), S_OK);
    std::ifstream in(m_root + "/t.desktop");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // The shown name is the link file's own name without its extension, and the working folder is
    // the one holding the program.
    EXPECT_NE(text.find("Type=Application\nName=t\nComment=d\nExec=\"/opt/s/Tintarium\"\nPath=/opt/s\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Icon=/opt/s/icons/tintarium.png"), std::string::npos);
    ASSERT_EQ(CreateShellLink("/opt/s/DOC/a.doc", m_root + "/d.desktop", "d"), S_OK);
    EXPECT_EQ(CreateShellLink("/opt/s/DOC/a.doc", m_root + "/new/d.desktop", "d"), S_OK); // folders are made
    EXPECT_EQ(CreateShellLink("/opt/s/DOC/a.doc", "/proc/d.desktop", "d"), E_FAIL);
}

// A Russian desktop names our file types in Russian: the MIME database the registration builds holds the Russian
// comment beside the English one.
TEST_F(InstallServices, FileTypesCarryRussianNames) {
    // Both variables must be set before registering, since they steer the user's data and
    // configuration folders into the test directory.
    const platform::testing::ScopedEnv data("XDG_DATA_HOME", (m_root + "/data").c_str());
    const platform::testing::ScopedEnv config("XDG_CONFIG_HOME", (m_root + "/config").c_str());
    ASSERT_TRUE(RegisterFileAssociation(".bpl", platform::Utf8ToCp1251(m_root + "/inst"), "Tintarium"));
    // One call for ".bpl" is expected to describe both types, the palette and the design.
    for (const auto& [type, russian] : {std::pair<std::string, std::string>{"x-tintarium-palette", "Палитра Tintarium"},
                                        {"x-stitchora-design", "Дизайн Stitchora"}}) {
        std::ifstream in(m_root + "/data/mime/application/" + type + ".xml");
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find("<comment xml:lang=\"ru\">" + russian + "</comment>"), std::string::npos) << text;
    }
}

} // namespace
