#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "platform/Link.h"
#include "platform/testing/FileSizeLimit.h"
#include "setup/FinishSteps.h"
#include "setup/tests/SetupFixture.h"

#include <map>

namespace {

namespace fs = std::filesystem;

class Finish : public SetupFixture {
protected:
    InstallChoices Choices() const {
        return {Path("inst"), Path("home/.local/share/applications/") + ProductTitleRu()};
    }
    const std::string m_link = "home/Desktop/Бисероплетение с Kelvra.desktop";
};

TEST_F(Finish, InstallsOnceAndFinishesOnce) {
    CFinishSteps steps;
    ASSERT_TRUE(steps.OnFirstShow(Path("inst")));
    EXPECT_TRUE(fs::exists(Os("home/.local/share/applications/tintarium.desktop")));
    EXPECT_FALSE(fs::exists(Os("inst"))); // the associations come first, the files later
    ASSERT_TRUE(steps.OnActivate(Choices(), nullptr)) << Texts();
    fs::remove(Os("inst/Stitchora"));
    EXPECT_TRUE(steps.OnActivate(Choices(), nullptr)); // going back and forth installs nothing again
    EXPECT_FALSE(fs::exists(Os("inst/Stitchora")));

    steps.OnFinish(Path("inst"), {true, false, false});
    EXPECT_TRUE(fs::exists(Os(m_link)));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(platform::Cp1251ToUtf8(m_boxes.Boxes()[0].text), "Установка программы успешно завершена");
    fs::remove(Os(m_link));
    steps.OnFinish(Path("inst"), {true, false, false});
    EXPECT_FALSE(fs::exists(Os(m_link)));
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
}

TEST_F(Finish, AFailedInstallationMakesNothingAtFinish) {
    WriteFile(Os("inst/icons"), "a file");
    CFinishSteps steps;
    EXPECT_FALSE(steps.OnActivate(Choices(), nullptr));
    EXPECT_EQ(platform::Cp1251ToUtf8(m_boxes.Boxes().back().text), "Ошибка установки программы");
    const size_t boxes = m_boxes.Boxes().size();
    steps.OnFinish(Path("inst"), {true, false, false});
    EXPECT_FALSE(fs::exists(Os(m_link)));
    EXPECT_EQ(m_boxes.Boxes().size(), boxes);
}

TEST_F(Finish, DecliningToCloseARunningProgramWritesNothing) {
    fs::create_directories(Os("runtime"));
    fs::permissions(Os("runtime"), fs::perms::owner_all);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = runtime != nullptr ? runtime : "";
    setenv("XDG_RUNTIME_DIR", Os("runtime").c_str(), 1);
    {
        platform::Link::Endpoint design;
        ASSERT_TRUE(design.Open(StitchoraWndClass, [](DWORD, const COPYDATASTRUCT&) { return LRESULT(0); }));
        m_boxes.Answer(IDNO);
        CFinishSteps steps;
        EXPECT_FALSE(steps.OnFirstShow(Path("inst")));
        EXPECT_FALSE(fs::exists(Os("home/.local/share/applications")));
        // The wizard does not just vanish: the user is told that nothing was installed and what to do.
        ASSERT_EQ(m_boxes.Boxes().size(), 2u);
        EXPECT_EQ(platform::Cp1251ToUtf8(m_boxes.Boxes()[1].text).rfind("Установка программы прервана", 0), 0u);
    }
    if (runtime != nullptr)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

// Every file and folder below the root, with each file's bytes and mode: what a user or the desktop finds.
std::map<std::string, std::string> Snapshot(const std::string& root) {
    std::map<std::string, std::string> all;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().string().substr(root.size());
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            all[name] = "<folder>";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            all[name] = std::string(std::istreambuf_iterator<char>(in), {}) + " mode " +
                        std::to_string(static_cast<unsigned>(fs::status(it->path(), ec).permissions()));
        }
    }
    return all;
}

// The paths whose state differs between two snapshots, one a line: what went, what came, what changed.
std::string Differences(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after) {
    std::string out;
    for (const auto& [path, state] : before) {
        const auto it = after.find(path);
        if (it == after.end())
            out += "gone: " + path + "\n";
        else if (it->second != state)
            out += "changed: " + path + "\n";
    }
    for (const auto& [path, state] : after)
        if (!before.count(path))
            out += "new: " + path + "\n";
    return out;
}

// A set-up run again over a working installation that fails (a full disk, a group that cannot be made) or is
// cancelled leaves that installation as it was: its files, program group and menu, desktop link, file types
// with their entries and default applications, and its values.
TEST_F(Finish, ARunThatDoesNotInstallLeavesTheEarlierInstallationAsItWas) {
    // Big enough for a full disk to stop it, small enough for a test.
    m_payload.Put(200, std::string(256 * 1024, 's'));
    {
        CFinishSteps first;
        ASSERT_TRUE(first.OnFirstShow(Path("first place")));
        ASSERT_TRUE(first.OnActivate({Path("first place"), Choices().groupFolder}, nullptr)) << Texts();
        first.OnFinish(Path("first place"), {true, false, false});
    }
    WriteFile(Os("first place/mine.txt"), "the user's");
    const auto before = Snapshot(m_root);
    ASSERT_TRUE(before.count("/" + m_link));
    ASSERT_TRUE(before.count("/home/.local/share/mime/packages/stitchora.xml"));
    struct Case {
        const char* name;
        const char* folder;
        const char* group; // below the root; empty: the default group
        bool fullDisk;
        bool cancelled;
    };
    const Case cases[] = {
        {"another folder on a full disk", "second", "", true, false},
        {"the same folder on a full disk", "first place", "", true, false},
        {"a group that cannot be made", "first place", "blocker/group", false, false},
        {"cancelled after the file types", "second", "", false, true},
    };
    WriteFile(Os("blocker"), "a file where the group's folder must go");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto blocker = Snapshot(m_root);
        {
            CFinishSteps again;
            ASSERT_TRUE(again.OnFirstShow(Path(c.folder)));
            if (!c.cancelled) {
                InstallChoices choices{Path(c.folder), *c.group ? Path(c.group) : Choices().groupFolder};
                std::optional<platform::testing::ScopedFileSizeLimit> full;
                if (c.fullDisk)
                    full.emplace(64 * 1024);
                EXPECT_FALSE(again.OnActivate(choices, nullptr));
            }
        }
        EXPECT_EQ(Differences(blocker, Snapshot(m_root)), "");
        CString value;
        EXPECT_TRUE(CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).GetInstallPath(value));
        EXPECT_EQ(value, Path("first place"));
        fs::remove_all(Os("second"));
    }
    fs::remove(Os("blocker"));
    EXPECT_EQ(Differences(before, Snapshot(m_root)), "");
}

} // namespace
