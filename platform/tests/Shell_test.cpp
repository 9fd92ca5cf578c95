/*
 * Runs Shell::Open and Shell::Start against small shell scripts instead of real programs. The
 * fixture puts a temporary folder first on PATH, and a test writes a fake there under the name it
 * expects to be launched. The fake leaves its arguments in a file beside itself, which the test
 * reads back and compares, while the script's ending decides the result that Open should report. A
 * fake must therefore be written before the call that launches it.
 */
#include "platform/Shell.h"

#include "platform/CodePage.h"
#include "platform/MainQueue.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A folder first on PATH that holds fake programs. Each fake records its arguments NUL-separated in
// <name>.args, then does what its script says.
class ShellTest : public ::testing::Test {
protected:
    static std::string OldPath() {
        const char* path = std::getenv("PATH");
        return path ? path : "";
    }

    // These three members depend on their order: the folder must exist before its path is copied,
    // and the path before PATH is built from it. Destruction runs backwards, so PATH is restored
    // before the folder is removed.
    platform::testing::TempFolder m_folder;
    const std::string m_dir = m_folder.Path();
    platform::testing::ScopedEnv m_path{"PATH", (m_dir + ":" + OldPath()).c_str()};

    // The arguments go to a .tmp file that is then renamed, so a reader that sees .args never
    // finds it half written. The recording comes before the script's own ending, so even a fake
    // that kills itself leaves its arguments.
    std::string WriteFake(const std::string& name, const std::string& then) {
        const std::string path = m_dir + "/" + name;
        std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" << path << ".tmp'\nmv '"
                            << path << ".tmp' '" << path << ".args'\n"
                            << then << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    // The arguments a fake received; waits for them when the fake runs on its own.
    std::vector<std::string> ArgumentsOf(const std::string& name) {
        const std::string path = m_dir + "/" + name + ".args";
        // Gives up after about 10 seconds (1000 waits of 10 ms); the file then fails to open and
        // the result is an empty list.
        for (int i = 0; i < 1000 && !fs::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        std::vector<std::string> args;
        std::string arg;
        // Each argument ends in a NUL, so spaces and quotes inside one survive: "x y" stays a
        // single entry.
        while (std::getline(all, arg, '\0'))
            args.push_back(arg);
        return args;
    }
};

TEST_F(ShellTest, OpenPassesTheTargetAsOneUnchangedArgument) {
    WriteFake("xdg-open", "exit 0");
    const struct {
        CString target;
        std::string received;
    } cases[] = {
        {"a b;'c\"", "a b;'c\""},
        {"http://example.com/?q=1&x=$(id)`id`|id", "http://example.com/?q=1&x=$(id)`id`|id"},
        {Utf8ToCp1251("/home/u/Путь.doc"), "/home/u/Путь.doc"},
        {"-help", "./-help"}, // never an option of the opener
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shell::Open(c.target), Shell::Result::Ok) << c.received;
        EXPECT_EQ(ArgumentsOf("xdg-open"), std::vector<std::string>{c.received});
    }
}

TEST_F(ShellTest, OpenMapsTheOpenersExitCodes) {
    const struct {
        std::string then;
        Shell::Result result;
    } cases[] = {
        {"exit 0", Shell::Result::Ok},         {"exit 1", Shell::Result::Failed}, {"exit 2", Shell::Result::NotFound},
        {"exit 3", Shell::Result::NoProgram},  {"exit 4", Shell::Result::Failed}, {"exit 5", Shell::Result::Failed},
        {"kill -9 $$", Shell::Result::Failed},
    };
    for (const auto& c : cases) {
        WriteFake("xdg-open", c.then);
        EXPECT_EQ(Shell::Open("/some/file.doc"), c.result) << c.then;
    }
}

TEST_F(ShellTest, OpenerThatKeepsRunningCountsAsSuccess) {
    // The sleep of 3 seconds far outlasts the 100 ms wait below.
    WriteFake("xdg-open", "exec sleep 3 >/dev/null 2>&1");
    EXPECT_EQ(Shell::Open("/some/file.pdf", std::chrono::milliseconds(100)), Shell::Result::Ok);
}

// A busy machine's opener may give up after the wait: its failure still reaches the caller, on the main thread.
TEST_F(ShellTest, AnOpenerThatFailsAfterTheWaitIsHeardLate) {
    std::mutex lock;
    std::vector<std::function<void()>> queued;
    // Declared after the mutex and the vector its lambda refers to, so it is destroyed before
    // them.
    const auto queue = InstallMainQueue([&](std::function<void()> work) {
        std::lock_guard hold(lock);
        queued.push_back(std::move(work));
    });
    WriteFake("xdg-open", "sleep 0.3; exit 3");
    std::vector<Shell::Result> heard;
    EXPECT_EQ(Shell::Open("/some/file.pdf", std::chrono::milliseconds(20),
                          [&heard](Shell::Result result) { heard.push_back(result); }),
              Shell::Result::Ok);
    EXPECT_TRUE(heard.empty()) << "nothing is heard on the opener's own thread";
    for (int i = 0; i < 2000; ++i) {
        {
            // The lock is released before the sleep, so that the work can be queued between two
            // looks.
            std::lock_guard hold(lock);
            if (!queued.empty())
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard hold(lock);
    ASSERT_EQ(queued.size(), 1u);
    // The test plays the main thread's part: the callback runs only here, and exit code 3 arrives
    // as NoProgram.
    queued[0]();
    EXPECT_EQ(heard, std::vector<Shell::Result>{Shell::Result::NoProgram});
}

TEST_F(ShellTest, OpenWithoutAnOpenerFindsNoProgram) {
    // PATH now holds only the fixture's folder, where this test has written no opener; m_path
    // still restores the old value.
    setenv("PATH", m_dir.c_str(), 1);
    EXPECT_EQ(Shell::Open("/some/file.doc"), Shell::Result::NoProgram);
}

TEST_F(ShellTest, StartPassesArgumentsUnchanged) {
    const std::string tool = WriteFake("tool", "exit 0");
    EXPECT_TRUE(Shell::Start("tool", {"x y", "$HOME;`id`", Utf8ToCp1251("Ёж")}));
    EXPECT_EQ(ArgumentsOf("tool"), (std::vector<std::string>{"x y", "$HOME;`id`", "Ёж"}));
    // Without this, ArgumentsOf would find the first run's record at once instead of waiting for
    // the second.
    fs::remove(tool + ".args");
    EXPECT_TRUE(Shell::Start(tool));
    EXPECT_EQ(ArgumentsOf("tool"), std::vector<std::string>{});
    EXPECT_FALSE(Shell::Start(m_dir + "/missing"));
}

} // namespace
