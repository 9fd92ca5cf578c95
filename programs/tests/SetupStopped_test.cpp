// Stitchora_Setup re-installing over a working installation, walked by keys through the X server and stopped
// for real (SIGKILL, as kill -9 or a power cut stops it) at each kind of step it takes: the earlier installation's
// files stay in place and whole at every such moment, and the next Setup, or UnInstall, finds what the stopped
// one left and puts the installation back as it was or removes it cleanly.
#include "platform/testing/HeldDatabase.h"
#include "programs/tests/StartedSetup.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace {

using namespace started;

// Every file below the folder with its bytes, but the settings database (the suite's keys are checked by the
// programs' behaviour) and what the desktop's tools derive from the MIME packages and entries.
std::map<std::string, std::string> FilesBelow(const fs::path& root) {
    std::map<std::string, std::string> files;
    if (!fs::exists(root))
        return files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = fs::relative(it->path(), root).string();
        if (it->is_directory() || relative.rfind("run/", 0) == 0 || relative.find("settings.db") != std::string::npos ||
            relative.find("steps.log") != std::string::npos || relative.find("mimeinfo.cache") != std::string::npos ||
            (relative.find(".local/share/mime/") != std::string::npos &&
             relative.find(".local/share/mime/packages/") == std::string::npos))
            continue;
        files[relative] = it->is_symlink() ? "-> " + fs::read_symlink(it->path()).string() : ReadAll(it->path());
    }
    return files;
}

// The paths whose presence or bytes differ; empty when the two agree.
std::string Differences(const std::map<std::string, std::string>& now,
                        const std::map<std::string, std::string>& expected) {
    std::string out;
    for (const auto& [path, bytes] : expected) {
        const auto found = now.find(path);
        if (found == now.end())
            out += "missing " + path + "\n";
        else if (found->second != bytes)
            out += "changed " + path + "\n";
    }
    for (const auto& [path, bytes] : now)
        if (!expected.count(path))
            out += "added " + path + "\n";
    return out;
}

// A step the Setup took, as written down: number, call and path.
struct Step {
    long number = 0;
    std::string call;
    std::string path;
};

class SetupStopped : public StartedSetupTest {
protected:
    std::vector<std::string> Env(long killAt) const {
        std::vector<std::string> env = HomeEnv();
        env.insert(env.end(), {"LD_PRELOAD=" STOP_AT_STEP_LIBRARY, "STITCHORA_STEP_PROGRAM=Stitchora_Setup",
                               "STITCHORA_STEP_UNDER=" + m_root.string() + "/", "STITCHORA_STEP_LOG=" + Log().string(),
                               "STITCHORA_STEP_KILL=" + std::to_string(killAt)});
        return env;
    }
    fs::path Log() const { return m_root / "steps.log"; }

    // The steps the Setup took so far.
    std::vector<Step> Steps() const {
        std::vector<Step> steps;
        std::istringstream in(ReadAll(Log()));
        for (std::string line; std::getline(in, line);) {
            Step step;
            std::istringstream fields(line);
            fields >> step.number >> step.call;
            std::getline(fields, step.path);
            if (!step.path.empty())
                step.path.erase(0, 1);
            steps.push_back(step);
        }
        return steps;
    }
    // The run wrote its journal and has removed it again: the installation stands or was taken back.
    bool JournalEnded() const {
        bool opened = false;
        for (const Step& step : Steps()) {
            if (step.path == m_journal.string() && step.call == "open")
                opened = true;
            if (opened && step.path == m_journal.string() && step.call == "unlink")
                return true;
        }
        return false;
    }

    // A Setup walked to its finish page; `killAt` 0 lets it install (it is then stopped on its finish page).
    void RunSetup(long killAt) {
        fs::remove(Log());
        CProgram setup(STITCHORA_BIN_DIR "/Stitchora_Setup", Env(killAt));
        ASSERT_GT(setup.Pid(), 0);
        WalkToFinish(setup);
        if (killAt == 0) {
            ASSERT_TRUE(WaitFor(setup, [&] { return JournalEnded(); })) << "the installation did not end";
        } else {
            ASSERT_TRUE(setup.Wait()) << "not stopped at step " << killAt;
        }
    }

    int RunUninstall() { return StartedSetupTest::RunUninstall(Env(-1)); }
};

// The steps to stop at, from the journal's start on: the first of each call on each kind of place (the program,
// the other installed files, the journal, the settings, the menu, the file types) and the last step, so every
// kind of step is met without stopping at each of the hundreds of files.
std::vector<long> ChooseStops(const std::vector<Step>& steps, const std::string& inst, const std::string& journal) {
    std::set<std::string> kinds;
    std::set<long> stops;
    bool started = false;
    for (const auto& step : steps) {
        started = started || (step.path == journal && step.call == "open");
        if (!started)
            continue;
        const std::string name = fs::path(step.path).filename().string();
        std::string place = "elsewhere";
        if (step.path == journal)
            place = "the journal";
        else if (name.find("settings.db") != std::string::npos)
            place = "the settings";
        else if (step.path.rfind(inst + "/", 0) == 0)
            place = name == "Stitchora" || name.rfind(".Stitchora.", 0) == 0 ? "the program" : "the installed files";
        else if (step.path.find("/mime") != std::string::npos || name == "stitchora.desktop" ||
                 name == "tintarium.desktop")
            place = "the file types";
        else if (step.path.find("/applications/") != std::string::npos || step.path.find("/menus/") != std::string::npos ||
                 step.path.find("/desktop-directories/") != std::string::npos)
            place = "the menu";
        if (kinds.insert(step.call + " " + place).second)
            stops.insert(step.number);
        stops.insert(steps.back().number);
    }
    return {stops.begin(), stops.end()};
}

TEST_F(SetupStopped, AStoppedReinstallLeavesTheEarlierInstallationWholeAndTheNextSetupRepairsIt) {
    // The working installation.
    RunSetup(0);
    ASSERT_FALSE(HasFatalFailure());
    const fs::path program = m_inst / "Stitchora";
    ASSERT_TRUE(fs::exists(program));
    const auto earlier = FilesBelow(m_root);
    // A whole re-install, its steps written down: the same files again, nothing left beside them.
    RunSetup(0);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Differences(FilesBelow(m_root), earlier), "");
    std::vector<Step> steps = Steps();
    ASSERT_FALSE(steps.empty());
    const std::vector<long> stops = ChooseStops(steps, m_inst.string(), m_journal.string());
    std::cout << steps.size() << " steps, stopped at " << stops.size() << " of them\n";

    for (size_t i = 0; i < stops.size(); ++i) {
        const long stop = stops[i];
        const std::string at = "stopped at step " + std::to_string(stop) + " (" + steps[stop - 1].call + " " +
                               steps[stop - 1].path + ")";
        std::cout << at << std::endl;
        RunSetup(stop);
        ASSERT_FALSE(HasFatalFailure()) << at;
        // Meanwhile the earlier installation starts: every file of it in place, whole.
        const auto now = FilesBelow(m_root);
        for (const auto& [path, bytes] : earlier) {
            const auto found = now.find(path);
            ASSERT_NE(found, now.end()) << path << " missing, " << at;
            EXPECT_TRUE(found->second == bytes) << path << " changed, " << at;
        }
        struct stat st {};
        ASSERT_EQ(stat(program.c_str(), &st), 0) << at;
        EXPECT_TRUE(st.st_mode & S_IXUSR) << at;

        if (i % 10 == 5) {
            // UnInstall after a stopped Setup removes the installation and trips on nothing the Setup left.
            const int boxes = RunUninstall();
            EXPECT_FALSE(fs::exists(m_inst)) << at;
            EXPECT_EQ(boxes, 1) << "UnInstall said more than that it was done, " << at;
            EXPECT_FALSE(fs::exists(m_journal)) << at;
            // And the installation again, for the next stop.
            RunSetup(0);
            ASSERT_FALSE(HasFatalFailure()) << at;
            EXPECT_EQ(Differences(FilesBelow(m_root), earlier), "") << at;
            continue;
        }
        // The next Setup finishes or takes back the stopped one before its first page shows.
        CProgram next(STITCHORA_BIN_DIR "/Stitchora_Setup", Env(-1));
        ASSERT_TRUE(WaitForTitle(next, kWelcome)) << at;
        next.Kill();
        EXPECT_EQ(Differences(FilesBelow(m_root), earlier), "") << at;
    }

    // The installation the stops left behind starts.
    CProgram started(program.string(), Env(-1));
    EXPECT_TRUE(WaitForTitle(started, "Не озаглавленный - Бисероплетение с Kelvra 3.34"));
}

} // namespace

namespace {

// Tintarium ended while another program held the settings: what it could not write waits beside the store for the
// next start, which never comes after UnInstall. UnInstall, run while the other program still holds the store,
// leaves nothing of the suite's settings behind.
TEST_F(SetupStopped, UnInstallLeavesNoSettingsBehind) {
    RunSetup(0);
    ASSERT_FALSE(HasFatalFailure());
    const fs::path settings = m_root / "home/.config/Stitchora";
    const std::string db = (settings / "settings.db").string();
    ASSERT_TRUE(fs::exists(db));
    {
        platform::testing::HeldDatabase other(db);
        ASSERT_TRUE(other.Held());
        CProgram tintarium((m_inst / "Tintarium").string(), Env(-1));
        const auto window = WaitForTitle(tintarium, "Редактор палитры 1.3.09 - Новая палитра");
        ASSERT_TRUE(window);
        m_display.Close(*window);
        ASSERT_EQ(tintarium.Wait(), 0);
        ASSERT_TRUE(fs::exists(db + ".unwritten"));
        // The other program is still at it while UnInstall runs.
        EXPECT_EQ(RunUninstall(), 1);
    }
    EXPECT_FALSE(fs::exists(m_inst));
    std::string left;
    if (fs::exists(settings))
        for (const auto& entry : fs::directory_iterator(settings))
            left += " " + entry.path().filename().string();
    EXPECT_FALSE(fs::exists(settings)) << "left:" << left;
}

} // namespace
