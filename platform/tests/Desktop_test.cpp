/*
 * Tests desktop entries, default applications, group menus and the launching of programs against
 * real files. The fixture points the home, config and data variables at a fresh temporary folder,
 * so per-user paths resolve inside it and vanish afterwards. Tests that write to the folders of
 * all users first open a private view of those folders and stop if it isn't ready. Output is
 * checked both as text and by running outside programs, whose exit codes come back through the
 * same call that the last test covers.
 */
#include "platform/Desktop.h"
#include "platform/Shell.h"
#include "platform/testing/PrivateSystemFolders.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/stitchora-desktop-XXXXXX";
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array,
        // and m_root can be taken from it only after the call.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty string, so that
            // TearDown can unset the first and restore the second. Saving has to come before the
            // setenv calls below.
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", m_root.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root + "/data").c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        fs::remove_all(m_root);
    }
    static std::string Read(const std::string& path) {
        // A file that can't be opened reads as an empty string, so a missing file shows up as a
        // failed comparison in the caller.
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string m_root;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(Desktop, EntriesQuoteEveryWordAndValidate) {
    platform::Desktop::Entry program;
    program.name = "Программа";
    program.comment = "two\nlines";
    program.exec = {m_root + "/a \"b\" $c\\d%e"};
    program.execFieldCode = "%f";
    program.path = m_root;
    const std::string text = platform::Desktop::FormatEntry(program);
    // Two layers of escaping meet here. Quoting the word puts one backslash before a quote, dollar
    // or backslash, then the entry's string rules double every backslash: a quote gets two in
    // front, and a single backslash ends up as four. A literal percent sign is doubled, while the
    // field code stays outside the quotes with its single one.
    EXPECT_NE(text.find("Exec=\"" + m_root + "/a \\\\\"b\\\\\" \\\\$c\\\\\\\\d%%e\" %f\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Comment=two\\nlines\n"), std::string::npos);

    platform::Desktop::Entry document;
    document.kind = platform::Desktop::Entry::Kind::Link;
    document.name = "Описание";
    document.url = platform::Desktop::FileUrl(m_root + "/DOC/a b.doc");
    EXPECT_EQ(document.url, "file://" + m_root + "/DOC/a%20b.doc");
    for (const auto& [file, entry] : {std::pair{"/p.desktop", program}, std::pair{"/d.desktop", document}}) {
        ASSERT_TRUE(platform::Desktop::WriteEntry(m_root + file, entry));
        // A validator that can't be started gives -1, so this also fails where
        // desktop-file-validate isn't installed.
        EXPECT_EQ(platform::Shell::RunAndWait({"desktop-file-validate", m_root + file}), 0) << Read(m_root + file);
    }
}

TEST_F(Desktop, DesktopFolderFromUserDirs) {
    // With no user-dirs.dirs yet, the answer falls back to Desktop under HOME. The second call
    // must see the file written in between, so the first answer can't be cached.
    EXPECT_EQ(platform::Desktop::DesktopFolder(), m_root + "/Desktop");
    fs::create_directories(m_root + "/config");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the next call reads it.
    std::ofstream(m_root + "/config/user-dirs.dirs") << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"\n";
    EXPECT_EQ(platform::Desktop::DesktopFolder(), m_root + "/Рабочий стол");
}

TEST_F(Desktop, DefaultApplicationsKeepOtherLines) {
    fs::create_directories(m_root + "/config");
    std::ofstream(m_root + "/config/mimeapps.list")
        << "[Added Associations]\ntext/plain=a.desktop;\n[Default Applications]\ntext/plain=b.desktop\n"
           "application/x-stitchora-design=old.desktop\n";
    ASSERT_TRUE(platform::Desktop::SetDefaultApplication("application/x-stitchora-design", "stitchora.desktop"));
    ASSERT_TRUE(platform::Desktop::SetDefaultApplication("application/x-tintarium-palette", "tintarium.desktop"));
    // The existing design line is replaced where it stands and the palette line, new to the list,
    // goes at the end. The text/plain line under Added Associations has to survive too, as do both
    // section headers.
    EXPECT_EQ(Read(m_root + "/config/mimeapps.list"),
              "[Added Associations]\ntext/plain=a.desktop;\n[Default Applications]\ntext/plain=b.desktop\n"
              "application/x-stitchora-design=stitchora.desktop\napplication/x-tintarium-palette=tintarium.desktop\n");
}

TEST_F(Desktop, GroupMenuNamesTheEntriesOfItsFolder) {
    const platform::testing::ScopedPrivateSystemFolders system;
    // Stops the test before anything is written under /etc when the private view couldn't be set
    // up.
    ASSERT_TRUE(system.Ready()) << system.Why();
    ASSERT_TRUE(platform::Desktop::WriteGroupMenu(true, "A & B", {"1 x.desktop"}));
    const std::string menu = Read(platform::Desktop::MenuFilePath(true, "A & B"));
    EXPECT_EQ(
        platform::Desktop::MenuFilePath(true, "A & B").rfind("/etc/xdg/menus/applications-merged/stitchora-", 0),
        0u);
    EXPECT_NE(menu.find("<Name>A &amp; B</Name>"), std::string::npos);
    // An entry is listed under its group's name, a hyphen and its own file name, with the
    // ampersand escaped for XML.
    EXPECT_NE(menu.find("<Filename>A &amp; B-1 x.desktop</Filename>"), std::string::npos);
    EXPECT_TRUE(fs::exists(platform::Desktop::DirectoryFilePath(true, "A & B")));
    EXPECT_TRUE(platform::Desktop::RemoveGroupMenu(true, "A & B"));
    EXPECT_FALSE(fs::exists(platform::Desktop::MenuFilePath(true, "A & B")));
}

// What a test writes into the folders of all users is seen by it and the programs it starts, never by the rest
// of the machine (a view of / opened before, as another process has it), and goes with the scope.
TEST_F(Desktop, WritesToTheFoldersOfAllUsersStayPrivateToTheTest) {
    // Has to be opened before the private view exists, since the descriptor keeps pointing at the
    // root as it was then. Appending an absolute path to its /proc/self/fd link looks that path up
    // in the old view.
    const int machine = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(machine, 0);
    const std::vector<std::string> written = {
        platform::Desktop::ApplicationsFolder(true) + "/stitchora-private-check.desktop",
        platform::Desktop::ConfigRoot(true) + "/menus/applications-merged/stitchora-private-check.menu"};
    const std::string seenByTheMachine = "/proc/self/fd/" + std::to_string(machine);
    const auto onTheMachine = [&](const std::string& path) { return fs::exists(seenByTheMachine + path); };
    {
        const platform::testing::ScopedPrivateSystemFolders system;
        ASSERT_TRUE(system.Ready()) << system.Why();
        for (const auto& path : written) {
            platform::Desktop::Entry entry;
            entry.name = "check";
            ASSERT_TRUE(platform::Desktop::WriteEntry(path, entry)) << path;
            EXPECT_TRUE(fs::exists(path));
            // Runs a separate process to show that started programs share the private view.
            EXPECT_EQ(platform::Shell::RunAndWait({"test", "-f", path}), 0) << path;
            EXPECT_FALSE(onTheMachine(path)) << path;
        }
        // What was there before stays readable.
        for (const auto& root : {platform::Desktop::DataRoot(true), platform::Desktop::ConfigRoot(true)}) {
            std::error_code ec;
            for (const auto& item : fs::directory_iterator(seenByTheMachine + root, ec))
                EXPECT_TRUE(fs::exists(root + "/" + item.path().filename().string())) << item.path();
            // If the folder can't be opened the loop runs zero times and checks nothing, so the
            // error code must be tested as well.
            EXPECT_FALSE(ec) << root << ": " << ec.message();
        }
    }
    // The scope has ended, so the files must be gone from this process's own view too.
    for (const auto& path : written) {
        EXPECT_FALSE(fs::exists(path)) << path;
        EXPECT_FALSE(onTheMachine(path)) << path;
    }
    close(machine);
}

// A program's own exit status comes back unchanged, while -1 means nothing was run, either because
// the program doesn't exist or because the argument list is empty.
TEST(ShellRunAndWait, ExitCodes) {
    EXPECT_EQ(platform::Shell::RunAndWait({"true"}), 0);
    EXPECT_EQ(platform::Shell::RunAndWait({"sh", "-c", "exit 3"}), 3);
    EXPECT_EQ(platform::Shell::RunAndWait({"/nonexistent/program"}), -1);
    EXPECT_EQ(platform::Shell::RunAndWait({}), -1);
}

} // namespace
