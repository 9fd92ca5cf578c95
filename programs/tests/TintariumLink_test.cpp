// A running Tintarium takes a colour and a palette from another editor (here the test, through the window link)
// and answers colour queries from its palette.
#include "foundation/FilesAndFolders.h"
#include "foundation/ProgramNames.h"
#include "palette_editor/ColorSet.h"
#include "palette_editor/EditorLink.h"
#include "palette_editor/PaletteWork.h"
#include "palette_editor/tests/EditorTestSupport.h"
#include "platform/Files.h"
#include "platform/Link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Each test starts the real Tintarium binary as a child process with a fresh config folder, waits
// for its window to be found through platform::Link, and then sends it messages synchronously.
// Delivery is checked from outside: the editor is asked for the nearest colour before or after a
// transfer, and the folders are searched for left-over palette files. The editor object lives in
// an inner block, so the process is killed and reaped before its folders are removed.
extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

class CRunningEditor {
public:
    // `dataHome` empty: the test's own data folder.
    explicit CRunningEditor(const std::string& configHome, const std::string& dataHome = {}) {
        // Inherited entries for the variables set below are dropped first, because with two
        // entries of one name a lookup usually returns the earlier one, which would be the test's
        // own.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("XDG_CONFIG_HOME=", 0) != 0 &&
                (dataHome.empty() || std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0))
                env.emplace_back(*e);
        env.push_back("XDG_CONFIG_HOME=" + configHome);
        if (!dataHome.empty())
            env.push_back("XDG_DATA_HOME=" + dataHome);
        // These pointers lead into the strings of env, so env must not change from here until the
        // spawn.
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string path = std::string(STITCHORA_BIN_DIR) + "/Tintarium";
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        // posix_spawn returns an error number rather than -1. A pid of 0 then marks "not started",
        // and the destructor must skip it, since kill(0, ...) would signal the test's whole
        // process group.
        if (posix_spawn(&m_pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            m_pid = 0;
    }
    ~CRunningEditor() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // The editor's window once it can be found.
    std::optional<platform::Link::Peer> Find() const {
        for (const auto end = Clock::now() + std::chrono::seconds(30); Clock::now() < end;) {
            // The pid is compared so that a window of another running Tintarium is not taken for
            // this one; the search then goes on every 50 ms for up to 30 seconds.
            if (auto peer = platform::Link::Find(TintariumWndClass); peer && peer->pid == static_cast<DWORD>(m_pid))
                return peer;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = 0;
};

LRESULT Query(const platform::Link::Peer& peer, COLORREF color) {
    // 4 is the size in bytes of the COLORREF, whose address stays valid because Send returns only
    // with the answer.
    const COPYDATASTRUCT data{tintarium::LINK_NEAREST_COLOR, 4, &color};
    return platform::Link::Send(peer, data);
}

} // namespace

TEST(TintariumLink, AColourAndAPaletteArriveFromAnotherEditor) {
    const fs::path dir = fs::temp_directory_path() / ("tintarium-link-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    {
        CRunningEditor editor((dir / "config").string());
        ASSERT_GT(editor.Pid(), 0);
        const auto peer = editor.Find();
        ASSERT_TRUE(peer);
        // Asked before anything is sent: -1 shows that the colour is not there yet, so the same
        // query succeeding below proves the transfer.
        EXPECT_EQ(Query(*peer, RGB(7, 8, 9)), -1);

        std::vector<BYTE> buffer;
        ASSERT_TRUE(tintarium::WriteColorToBuffer(tintarium::MakeNewColor(CRgbColor(7, 8, 9), "sent"), buffer));
        const COPYDATASTRUCT color{tintarium::LINK_COLOR, static_cast<DWORD>(buffer.size()), buffer.data()};
        EXPECT_EQ(platform::Link::Send(*peer, color), TRUE);
        EXPECT_EQ(Query(*peer, RGB(7, 8, 9)), static_cast<LRESULT>(RGB(7, 8, 9)));

        tintarium::CColorSet palette;
        palette.AddColor(tintarium::MakeNewColor(CRgbColor(50, 60, 70), "file"));
        CString path;
        ASSERT_TRUE(MakeUuidFileName(".bpl", path));
        ASSERT_TRUE(palette.SaveFile(path));
        // The size counts the terminating zero, so the receiver gets a complete C string.
        const COPYDATASTRUCT file{tintarium::LINK_PALETTE_FILE, static_cast<DWORD>(path.size() + 1),
                                  const_cast<char*>(path.c_str())};
        EXPECT_EQ(platform::Link::Send(*peer, file), TRUE);
        // Blue 71 is one off the stored 70, so this answer needs a nearest match, not an exact
        // one.
        EXPECT_EQ(Query(*peer, RGB(50, 60, 71)), static_cast<LRESULT>(RGB(50, 60, 70)));
        // The test never deletes the file itself; it has to be gone by the time Send has returned.
        EXPECT_FALSE(fs::exists(platform::ToOsPath(path)));
    }
    fs::remove_all(dir);
}

// "Копировать палитру" to an editor whose data folder is another one: the palette arrives, and the temporary file
// the sender wrote is gone from the sender's folder and the receiver's alike.
TEST(TintariumLink, APaletteReachesAnEditorWithAnotherDataFolder) {
    const fs::path dir = fs::temp_directory_path() / ("tintarium-link-data-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    fs::create_directories(dir / "data");
    const fs::path ours = platform::ToOsPath(platform::GetUserDataFolder());
    fs::create_directories(ours);
    // The error_code overload makes a missing folder count as 0 instead of throwing.
    const auto palettes = [](const fs::path& folder) {
        int count = 0;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            count += entry.path().extension() == ".bpl" ? 1 : 0;
        return count;
    };
    {
        // Only the child gets the other data folder; this process, which is the sender, keeps its
        // own.
        CRunningEditor editor((dir / "config").string(), (dir / "data").string());
        ASSERT_GT(editor.Pid(), 0);
        const auto peer = editor.Find();
        ASSERT_TRUE(peer);

        editor_test::CTestHost host;
        tintarium::CPaletteWork work(host);
        work.ClearPalette();
        work.GetPalette().AddColor(tintarium::MakeNewColor(CRgbColor(50, 60, 70), "file"));
        work.RefillList();
        tintarium::CEditorLink link(work);
        EXPECT_TRUE(link.SendPaletteFile(*peer));
        EXPECT_EQ(Query(*peer, RGB(50, 60, 71)), static_cast<LRESULT>(RGB(50, 60, 70)));
        // The count is absolute, so a .bpl file already lying in the test's data folder would fail
        // this too.
        EXPECT_EQ(palettes(ours), 0);
        EXPECT_EQ(palettes(dir / "data/Stitchora"), 0);
    }
    fs::remove_all(dir);
}
