// Stitchora and Tintarium started, as their user starts them, on a home whose settings store is new, has odd files
// beside it, or was damaged: each program starts and ends, and nothing beside the store is followed or changed.
#include "platform/SettingsStore.h"
#include "platform/testing/EarlierRun.h"
#include "programs/tests/StartedSetup.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sys/stat.h>

namespace {

using namespace started;
using platform::SettingsKey;
using platform::SettingsStore;

const char kOwnKey[] = "Software\\Odd files\\Values";
const char kProgramKey[] = "SoftWare\\Emil Vardomirski\\Stitchora RU";

// The 1000 bytes of the store's value i: a head that no other value holds, then bytes of every kind.
std::string ValueBytes(int i) {
    std::string data = "value " + std::to_string(i) + ":";
    for (size_t at = data.size(); at < 1000; ++at)
        data += static_cast<char>((at * 131 + static_cast<size_t>(i) * 7) & 0xFF);
    return data;
}

unsigned ModeOf(const fs::path& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// What a program did from its start to its end.
struct ProgramRun {
    bool shown = false;        // its window showed
    std::set<Window> messages; // the messages it showed meanwhile
    std::optional<int> status;
};

class SettingsOddFiles : public StartedSetupTest {
protected:
    fs::path Db() const { return m_config / "Stitchora/settings.db"; }

    // Steps with the store of the test's home, as an earlier run of the programs (in a process of its own).
    void OnTheStore(const std::function<void()>& steps) const {
        const std::string config = m_config.string();
        platform::testing::InAnEarlierRun([&] {
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            steps();
        });
    }

    // A store as earlier runs left it: `values` values of 1000 bytes under a key of its own.
    void MakeStore(int values) const {
        OnTheStore([&] {
            SettingsKey key;
            ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kOwnKey), ERROR_SUCCESS);
            for (int i = 0; i < values; ++i) {
                const std::string data = ValueBytes(i);
                ASSERT_EQ(key.SetValue("v" + std::to_string(i), REG_BINARY, data.data(), 1000), ERROR_SUCCESS);
            }
        });
    }

    // A message answered with its default button, and gone before the next look at the program's windows.
    void AnswerWithEnter(CProgram& started, Window box) {
        m_display.Key(box, XK_Return);
        WaitFor(started, [&] {
            for (const auto& shown : m_display.WindowsOf(started.Pid()))
                if (shown.first == box)
                    return false;
            return true;
        });
    }

    // The program's window once it shows, each message the program shows meanwhile answered with its default
    // button and counted.
    std::optional<Window> WaitAnswering(CProgram& started, const std::string& title, ProgramRun& run) {
        std::optional<Window> window;
        WaitFor(started, [&] {
            for (const auto& [shown, text] : m_display.WindowsOf(started.Pid())) {
                if (text == title) {
                    window = shown;
                } else if (!text.empty()) {
                    run.messages.insert(shown);
                    AnswerWithEnter(started, shown);
                    return false;
                }
            }
            return window.has_value();
        });
        run.shown = run.shown || window.has_value();
        return window;
    }

    // The started program's window closed as its user closes it, each message answered, until it ends.
    void CloseAnswering(CProgram& started, Window window, ProgramRun& run) {
        auto closed = Clock::now() - std::chrono::hours(1);
        WaitFor(started, [&] {
            for (const auto& [shown, text] : m_display.WindowsOf(started.Pid())) {
                if (shown != window && !text.empty()) {
                    run.messages.insert(shown);
                    AnswerWithEnter(started, shown);
                    return false;
                }
            }
            // Closed again now and then: a message may have held the window when it was closed.
            if (Clock::now() - closed > std::chrono::seconds(2)) {
                m_display.Close(window);
                closed = Clock::now();
            }
            return false;
        });
        run.status = started.Wait();
    }

    // The program started on the home and used as a person who only wants it gone: each message it shows
    // answered with its default button, its window closed once it shows.
    ProgramRun RunAndClose(const std::string& program, const std::string& title) {
        CProgram started((fs::path(STITCHORA_BIN_DIR) / program).string(), HomeEnv());
        ProgramRun run;
        if (const std::optional<Window> window = WaitAnswering(started, title, run))
            CloseAnswering(started, *window, run);
        else
            run.status = started.Wait();
        return run;
    }
};

// A new user's first starts: Stitchora and Tintarium each start on a home without settings, read nothing into
// being, and keep their settings once they write them.
TEST_F(SettingsOddFiles, TheFirstStartsMakeTheStoreOnlyToWriteInIt) {
    const ProgramRun stitchora = RunAndClose("Stitchora", kStitchoraTitle);
    EXPECT_TRUE(stitchora.shown);
    EXPECT_EQ(stitchora.messages.size(), 0u);
    EXPECT_EQ(stitchora.status, 0);
    const ProgramRun tintarium = RunAndClose("Tintarium", kTintariumTitle);
    EXPECT_TRUE(tintarium.shown);
    EXPECT_EQ(tintarium.messages.size(), 0u);
    EXPECT_EQ(tintarium.status, 0);
    EXPECT_EQ(ModeOf(Db()), 0600u);
    OnTheStore([] {
        SettingsKey key;
        EXPECT_EQ(key.Open(HKEY_CURRENT_USER, kProgramKey), ERROR_SUCCESS) << "Stitchora's settings";
        EXPECT_EQ(key.Open(HKEY_CURRENT_USER, std::string(kProgramKey) + "\\Tintarium"), ERROR_SUCCESS)
            << "Tintarium's settings";
    });
}

// Beside a good store SQLite would open its journal, log and index: what stands there in their place and is not a
// file (a FIFO a program would wait on for ever, a link to the user's file) keeps the programs from neither their
// start nor their end, and is left as it is. Their settings of that run are not kept, which they say.
TEST_F(SettingsOddFiles, WhatStandsBesideTheStoreNeitherHoldsTheProgramsNorIsChanged) {
    const fs::path mine = m_root / "mine.txt";
    const struct {
        const char* tail;
        bool fifo; // else a link to the user's file
    } cases[] = {{"-journal", true}, {"-wal", true}, {"-shm", true}, {"-journal", false}, {"-wal", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tail) + (c.fifo ? " FIFO" : " link"));
        fs::remove_all(m_config);
        MakeStore(1);
        const fs::path side = Db().string() + c.tail;
        std::ofstream(mine, std::ios::binary) << "the user's own bytes";
        fs::permissions(mine, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        if (c.fifo)
            ASSERT_EQ(mkfifo(side.c_str(), 0644), 0);
        else
            fs::create_symlink(mine, side);
        const std::string db = ReadAll(Db());

        // Stitchora, and Tintarium started while it runs; each says that its settings are not kept.
        CProgram stitchora(STITCHORA_BIN_DIR "/Stitchora", HomeEnv());
        ProgramRun first;
        const auto window = WaitAnswering(stitchora, kStitchoraTitle, first);
        EXPECT_TRUE(window) << "Stitchora did not start";
        const ProgramRun tintarium = RunAndClose("Tintarium", kTintariumTitle);
        EXPECT_TRUE(tintarium.shown) << "Tintarium did not start";
        EXPECT_EQ(tintarium.messages.size(), 1u);
        EXPECT_EQ(tintarium.status, 0);
        if (window)
            CloseAnswering(stitchora, *window, first);
        EXPECT_EQ(first.messages.size(), 1u);
        EXPECT_EQ(first.status, 0);

        struct stat st {};
        ASSERT_EQ(lstat(side.c_str(), &st), 0);
        EXPECT_TRUE(c.fifo ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
        EXPECT_EQ(ReadAll(mine), "the user's own bytes");
        EXPECT_EQ(ModeOf(mine), 0640u);
        EXPECT_TRUE(ReadAll(Db()) == db) << "the store was changed";
        fs::remove(side);
    }
}

// A store that has a second name elsewhere (a hard link the user made) keeps the mode that name shows: the
// programs use it and change no file's rights.
TEST_F(SettingsOddFiles, AStoreWithASecondNameKeepsItsMode) {
    MakeStore(1);
    const fs::path second = m_root / "settings backup.db";
    fs::create_hard_link(Db(), second);
    fs::permissions(second,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    const ProgramRun stitchora = RunAndClose("Stitchora", kStitchoraTitle);
    EXPECT_TRUE(stitchora.shown);
    EXPECT_EQ(stitchora.messages.size(), 0u);
    EXPECT_EQ(stitchora.status, 0);
    EXPECT_EQ(ModeOf(second), 0644u);
    EXPECT_EQ(fs::hard_link_count(second), 2u);
}

constexpr int kValues = 60;

// A store whose last page went bad: Stitchora sets it aside, says so, starts with the values that could be read,
// and keeps them.
TEST_F(SettingsOddFiles, AStoreWhoseLastPageWentBadIsSalvagedAtTheStart) {
    MakeStore(kValues);
    std::string bytes = ReadAll(Db());
    // The page of the last value is the table's last.
    const size_t at = bytes.find(ValueBytes(kValues - 1).substr(0, 10));
    ASSERT_NE(at, std::string::npos);
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at / 4096 * 4096), 4096, '\xA5');
    std::ofstream(Db(), std::ios::binary | std::ios::trunc) << bytes;

    const ProgramRun stitchora = RunAndClose("Stitchora", kStitchoraTitle);
    EXPECT_TRUE(stitchora.shown) << "Stitchora did not start";
    EXPECT_EQ(stitchora.messages.size(), 1u) << "the store set aside is told";
    EXPECT_EQ(stitchora.status, 0);
    OnTheStore([] {
        SettingsKey key;
        ASSERT_EQ(key.Open(HKEY_CURRENT_USER, kOwnKey), ERROR_SUCCESS);
        int read = 0;
        for (int i = 0; i < kValues; ++i) {
            std::string data(1000, '\0');
            DWORD size = 1000;
            if (key.QueryValue("v" + std::to_string(i), nullptr, data.data(), &size) == ERROR_SUCCESS) {
                EXPECT_TRUE(data == ValueBytes(i)) << i;
                ++read;
            }
        }
        EXPECT_GE(read, kValues - 8);
        EXPECT_LT(read, kValues);
    });
}

} // namespace
