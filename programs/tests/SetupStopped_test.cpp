// Stitchora_Setup re-installing over a working installation, walked by keys through the X server and stopped
// for real (SIGKILL, as kill -9 or a power cut stops it) at each kind of step it takes: the earlier installation's
// files stay in place and whole at every such moment, and the next Setup, or UnInstall, finds what the stopped
// one left and puts the installation back as it was or removes it cleanly.
#include "platform/testing/HeldDatabase.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr auto kWait = std::chrono::seconds(90);

const std::string kWelcome = "Это программа установки 'Бисероплетение с Kelvra 3.34'";
const std::string kLicense = "'Бисероплетение с Kelvra 3.34' - лицензионное соглашение";
const std::string kFolder = "'Бисероплетение с Kelvra 3.34' - папка для установки программы";
const std::string kGroup = "'Бисероплетение с Kelvra 3.34' - выбор программной группы главного меню";
const std::string kFinish = "'Бисероплетение с Kelvra 3.34' - установка завершена";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A window may go with its program at any moment: asking about it then is no error of the test.
int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

class CDisplay {
public:
    CDisplay() : m_display(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreXErrors); }
    ~CDisplay() {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Display* get() const { return m_display; }

    // The shown, titled top-level windows of a process.
    std::vector<std::pair<Window, std::string>> WindowsOf(pid_t pid) const {
        std::vector<std::pair<Window, std::string>> found;
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        XSync(m_display, False);
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (Pid(children[i]) != static_cast<unsigned long>(pid))
                continue;
            if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            found.emplace_back(children[i], Title(children[i]));
        }
        if (children)
            XFree(children);
        return found;
    }

    // The key pressed and let go in the window, as a person's keyboard gives it to the focused window.
    void Key(Window window, KeySym key) const {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(m_display, &focus, &revert);
        if (focus != window) {
            XRaiseWindow(m_display, window);
            XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
        }
        XSync(m_display, False);
        const KeyCode code = XKeysymToKeycode(m_display, key);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XSync(m_display, False);
    }

    // What the window manager's close button sends.
    void Close(Window window) const {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

    // A click of the left button at a point given from the window's right and bottom edges, where the wizard's
    // buttons keep their places whatever the page.
    void ClickFromCorner(Window window, int fromRight, int fromBottom) const {
        XWindowAttributes attributes;
        Window child;
        int x = 0, y = 0;
        if (!XGetWindowAttributes(m_display, window, &attributes) ||
            !XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), attributes.width - fromRight,
                                   attributes.height - fromBottom, &x, &y, &child))
            return;
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XSync(m_display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XSync(m_display, False);
    }

private:
    unsigned long Pid(Window w) const {
        unsigned char* data = nullptr;
        Atom type;
        int format;
        unsigned long count, rest, value = 0;
        if (XGetWindowProperty(m_display, w, XInternAtom(m_display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                               &type, &format, &count, &rest, &data) == Success &&
            data && count == 1 && format == 32)
            value = *reinterpret_cast<unsigned long*>(data);
        if (data)
            XFree(data);
        return value;
    }
    std::string Title(Window w) const {
        unsigned char* data = nullptr;
        Atom type;
        int format;
        unsigned long count, rest;
        std::string title;
        if (XGetWindowProperty(m_display, w, XInternAtom(m_display, "_NET_WM_NAME", False), 0, 1024, False,
                               XInternAtom(m_display, "UTF8_STRING", False), &type, &format, &count, &rest,
                               &data) == Success &&
            data)
            title.assign(reinterpret_cast<char*>(data), count);
        if (data)
            XFree(data);
        return title;
    }

    Display* m_display;
};

class CProgram {
public:
    CProgram(const std::string& path, const std::vector<std::string>& env) {
        std::vector<std::string> all = env;
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('='));
            if (std::none_of(env.begin(), env.end(), [&](const std::string& mine) { return mine.rfind(name + "=", 0) == 0; }))
                all.push_back(entry);
        }
        std::vector<char*> envp;
        for (auto& e : all)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        if (posix_spawn(&m_pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            m_pid = 0;
    }
    ~CProgram() { Kill(); }
    pid_t Pid() const { return m_pid; }
    void Kill() {
        if (m_pid > 0 && !m_status) {
            kill(m_pid, SIGKILL);
            Wait();
        }
    }
    bool Running() {
        int status = 0;
        if (!m_status && m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
        return m_pid > 0 && !m_status;
    }
    std::optional<int> Wait() {
        for (const auto end = Clock::now() + kWait; Running() && Clock::now() < end;)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return m_status;
    }

private:
    pid_t m_pid = 0;
    std::optional<int> m_status;
};

// Waits until `done` holds or the program ends; its last answer.
template <class Done>
bool WaitFor(CProgram& program, Done done) {
    for (const auto end = Clock::now() + kWait; Clock::now() < end; std::this_thread::sleep_for(std::chrono::milliseconds(30))) {
        if (done())
            return true;
        if (!program.Running())
            return done();
    }
    return false;
}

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

class SetupStopped : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(m_display.get(), nullptr);
        int event, error, major, minor;
        ASSERT_TRUE(XTestQueryExtension(m_display.get(), &event, &error, &major, &minor));
        m_root = fs::temp_directory_path() / ("setup_stopped_" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "home");
        fs::create_directories(m_root / "run");
        fs::permissions(m_root / "run", fs::perms::owner_all);
        m_inst = m_root / "home/.local/share/Stitchora/Бисероплетение с Kelvra";
        m_journal = m_root / "home/.config/Stitchora/setup-journal";
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::vector<std::string> Env(long killAt) const {
        return {"HOME=" + (m_root / "home").string(),
                "XDG_CONFIG_HOME=" + (m_root / "home/.config").string(),
                "XDG_DATA_HOME=" + (m_root / "home/.local/share").string(),
                "XDG_RUNTIME_DIR=" + (m_root / "run").string(),
                "LD_PRELOAD=" STOP_AT_STEP_LIBRARY,
                "STITCHORA_STEP_PROGRAM=Stitchora_Setup",
                "STITCHORA_STEP_UNDER=" + m_root.string() + "/",
                "STITCHORA_STEP_LOG=" + Log().string(),
                "STITCHORA_STEP_KILL=" + std::to_string(killAt)};
    }
    fs::path Log() const { return m_root / "steps.log"; }

    // The window of the program with that title, once it shows.
    std::optional<Window> WaitForTitle(CProgram& program, const std::string& title) {
        std::optional<Window> found;
        WaitFor(program, [&] {
            for (const auto& [window, text] : m_display.WindowsOf(program.Pid()))
                if (text == title)
                    found = window;
            return found.has_value();
        });
        return found;
    }

    // Whether the program shows a window of that title, or (for an empty title) one besides the wizard.
    bool Shows(CProgram& program, const std::string& title) {
        for (const auto& [window, text] : m_display.WindowsOf(program.Pid()))
            if (title.empty() ? text.find("Бисероплетение с Kelvra 3.34") == std::string::npos : text == title)
                return true;
        return false;
    }

    // "Далее" clicked until `next` shows (a click while the page is still being set up may come to nothing).
    // With `acceptFirst` the agreement's accept choice is clicked first.
    bool Advance(CProgram& program, Window sheet, const std::string& next, bool acceptFirst = false) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (acceptFirst)
                m_display.ClickFromCorner(sheet, 670, 124);
            m_display.ClickFromCorner(sheet, 173, 32);
            const auto end = Clock::now() + std::chrono::seconds(3 + attempt * 3);
            while (Clock::now() < end && program.Running()) {
                if (Shows(program, next))
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
        }
        return Shows(program, next);
    }

    // A box of the program over its wizard, answered with its default button (Yes).
    bool AnswerBox(CProgram& program) {
        std::optional<Window> box;
        WaitFor(program, [&] {
            for (const auto& [window, text] : m_display.WindowsOf(program.Pid()))
                if (text.find("Бисероплетение с Kelvra 3.34") == std::string::npos)
                    box = window;
            return box.has_value();
        });
        if (!box)
            return false;
        m_display.Key(*box, XK_Return);
        return true;
    }

    // Welcome, the agreement accepted, the proposed folder (its question answered Yes), the proposed group:
    // Next on each with Enter, as a person who reads nothing goes through. The finish page installs.
    void WalkToFinish(CProgram& setup) {
        const auto welcome = WaitForTitle(setup, kWelcome);
        ASSERT_TRUE(welcome);
        ASSERT_TRUE(Advance(setup, *welcome, kLicense));
        // The agreement page puts the focus on its accept choice once it shows: Space takes it, Enter goes on.
        ASSERT_TRUE(Advance(setup, *welcome, kFolder, true)) << "the agreement page was not left";
        ASSERT_TRUE(Advance(setup, *welcome, ""));
        ASSERT_TRUE(AnswerBox(setup));
        ASSERT_TRUE(WaitForTitle(setup, kGroup));
        // The finish page starts its work as it shows: a Setup stopped there may never show it.
        ASSERT_TRUE(Advance(setup, *welcome, kFinish) || !setup.Running());
    }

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

    // The installed UnInstall, continued with Enter and each of its messages answered, until the installation
    // is gone and it has said so; how many messages it showed.
    int RunUninstall() {
        CProgram uninstall((m_inst / "UnInstall").string(), Env(-1));
        const auto dialog = WaitForTitle(uninstall, "Удаление приложения");
        if (!dialog) {
            ADD_FAILURE() << "UnInstall showed no window";
            return 0;
        }
        m_display.Key(*dialog, XK_Return); // "Продолжить" has the focus
        int boxes = 0;
        WaitFor(uninstall, [&] {
            for (const auto& [window, text] : m_display.WindowsOf(uninstall.Pid()))
                if (window != *dialog) {
                    ++boxes;
                    m_display.Key(window, XK_Return);
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
            return !fs::exists(m_inst) && boxes > 0;
        });
        // Exit, as its user leaves it: the program's end is part of what it leaves behind.
        m_display.Close(*dialog);
        EXPECT_TRUE(uninstall.Wait()) << "UnInstall did not end when closed";
        return boxes;
    }

    CDisplay m_display;
    fs::path m_root, m_inst, m_journal;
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
