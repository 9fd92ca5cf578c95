#pragma once
// Stitchora_Setup, UnInstall and the installed programs started as their user starts them, in a home of the test's
// own, on the X server: their windows found by their titles, the wizard walked with the keys and clicks a person
// gives it (XTest), its boxes answered with their default button.

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace started {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr auto kWait = std::chrono::seconds(90);

inline const std::string kWelcome = "Это программа установки 'Бисероплетение с Kelvra 3.34'";
inline const std::string kLicense = "'Бисероплетение с Kelvra 3.34' - лицензионное соглашение";
inline const std::string kFolder = "'Бисероплетение с Kelvra 3.34' - папка для установки программы";
inline const std::string kGroup = "'Бисероплетение с Kelvra 3.34' - выбор программной группы главного меню";
inline const std::string kFinish = "'Бисероплетение с Kelvra 3.34' - установка завершена";
// The finish page's title while it installs, and after the installation failed.
inline const std::string kInstalling = "'Бисероплетение с Kelvra 3.34' - установка программы";
inline const std::string kFailed = "'Бисероплетение с Kelvra 3.34' - установка не выполнена";
inline const std::string kUninstall = "Удаление приложения";

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A window may go with its program at any moment: asking about it then is no error of the test.
inline int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

class CDisplay {
public:
    CDisplay() : m_display(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreXErrors); }
    ~CDisplay() {
        if (m_display)
            XCloseDisplay(m_display);
    }
    CDisplay(const CDisplay&) = delete;
    CDisplay& operator=(const CDisplay&) = delete;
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

    Display* m_display;
};

// A program started with the environment given (the rest of the test's own after it).
class CProgram {
public:
    CProgram(const std::string& path, const std::vector<std::string>& env) {
        std::vector<std::string> all = env;
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('='));
            if (std::none_of(env.begin(), env.end(),
                             [&](const std::string& mine) { return mine.rfind(name + "=", 0) == 0; }))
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
    CProgram(const CProgram&) = delete;
    CProgram& operator=(const CProgram&) = delete;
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
    // The exit status (128 + the signal for one ended by a signal), or nothing while it still runs.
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
template <class Done> bool WaitFor(CProgram& program, Done done) {
    for (const auto end = Clock::now() + kWait; Clock::now() < end;
         std::this_thread::sleep_for(std::chrono::milliseconds(30))) {
        if (done())
            return true;
        if (!program.Running())
            return done();
    }
    return false;
}

// A home of the test's own under the temporary folder, with the installation's default place in it, and the
// wizard and the uninstaller walked there as a person walks them.
class StartedSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(m_display.get(), nullptr);
        int event, error, major, minor;
        ASSERT_TRUE(XTestQueryExtension(m_display.get(), &event, &error, &major, &minor));
        m_root = fs::temp_directory_path() / ("started_setup_" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "home");
        fs::create_directories(m_root / "run");
        fs::permissions(m_root / "run", fs::perms::owner_all);
        m_config = m_root / "home/.config";
        m_inst = m_root / "home/.local/share/Stitchora/Бисероплетение с Kelvra";
        m_journal = m_config / "Stitchora/setup-journal";
    }
    void TearDown() override { fs::remove_all(m_root); }

    // The environment of a program started in the test's home.
    std::vector<std::string> HomeEnv() const {
        return {"HOME=" + (m_root / "home").string(), "XDG_CONFIG_HOME=" + m_config.string(),
                "XDG_DATA_HOME=" + (m_root / "home/.local/share").string(),
                "XDG_RUNTIME_DIR=" + (m_root / "run").string()};
    }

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

    // "Далее" clicked until a window of one of the titles shows (a click while the page is still being set up may
    // come to nothing). With `acceptFirst` the agreement's accept choice is clicked first.
    bool Advance(CProgram& program, Window sheet, const std::vector<std::string>& next, bool acceptFirst = false) {
        const auto shown = [&] {
            return std::any_of(next.begin(), next.end(),
                               [&](const std::string& title) { return Shows(program, title); });
        };
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (acceptFirst)
                m_display.ClickFromCorner(sheet, 670, 124);
            m_display.ClickFromCorner(sheet, 173, 32);
            const auto end = Clock::now() + std::chrono::seconds(3 + attempt * 3);
            while (Clock::now() < end && program.Running()) {
                if (shown())
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
        }
        return shown();
    }
    bool Advance(CProgram& program, Window sheet, const std::string& next, bool acceptFirst = false) {
        return Advance(program, sheet, std::vector<std::string>{next}, acceptFirst);
    }

    // A box of the program over its wizard (any window not titled as a page of it) but `not`, once it shows.
    std::optional<Window> WaitForBox(CProgram& program, std::optional<Window> not_ = std::nullopt) {
        std::optional<Window> box;
        WaitFor(program, [&] {
            for (const auto& [window, text] : m_display.WindowsOf(program.Pid()))
                if (text.find("Бисероплетение с Kelvra 3.34") == std::string::npos && window != not_)
                    box = window;
            return box.has_value();
        });
        return box;
    }

    // A box of the program over its wizard (but `not`), answered with its default button; the box.
    std::optional<Window> AnswerBox(CProgram& program, std::optional<Window> not_ = std::nullopt) {
        const std::optional<Window> box = WaitForBox(program, not_);
        if (box)
            m_display.Key(*box, XK_Return);
        return box;
    }

    // Welcome, the agreement accepted, the proposed folder (its question answered Yes, and `questions` more after
    // it with their default buttons): Next on each, as a person who reads nothing goes through, up to the group
    // page. The wizard's window.
    std::optional<Window> WalkToGroup(CProgram& setup, int questions = 0) {
        const auto welcome = WaitForTitle(setup, kWelcome);
        if (!welcome) {
            ADD_FAILURE() << "the wizard did not open";
            return std::nullopt;
        }
        EXPECT_TRUE(Advance(setup, *welcome, kLicense));
        // The agreement page puts the focus on its accept choice once it shows: Space takes it, Enter goes on.
        EXPECT_TRUE(Advance(setup, *welcome, kFolder, true)) << "the agreement page was not left";
        EXPECT_TRUE(Advance(setup, *welcome, ""));
        std::optional<Window> answered = AnswerBox(setup);
        EXPECT_TRUE(answered);
        for (int i = 0; i < questions && answered; ++i) {
            answered = AnswerBox(setup, answered);
            EXPECT_TRUE(answered) << "question " << i + 1 << " after the folder's";
        }
        if (!WaitForTitle(setup, kGroup)) {
            ADD_FAILURE() << "the group page did not show";
            return std::nullopt;
        }
        return welcome;
    }

    // On to the proposed group and Next: the finish page installs.
    void WalkToFinish(CProgram& setup, int questions = 0) {
        const auto sheet = WalkToGroup(setup, questions);
        ASSERT_TRUE(sheet);
        // The finish page starts its work as it shows (its title says so until it is done): a Setup stopped there
        // may never show it.
        ASSERT_TRUE(Advance(setup, *sheet, {kInstalling, kFinish, kFailed}) || !setup.Running());
    }

    // A Setup walked to its finish page, which installs; once the installation has ended (its journal made on
    // the page's first display is gone again) the Setup is stopped there.
    void InstallWithSetup(int questions = 0) {
        CProgram setup(STITCHORA_BIN_DIR "/Stitchora_Setup", HomeEnv());
        ASSERT_GT(setup.Pid(), 0);
        WalkToFinish(setup, questions);
        ASSERT_TRUE(WaitFor(setup, [&] { return !fs::exists(m_journal); })) << "the installation did not end";
        ASSERT_TRUE(fs::exists(m_inst / "UnInstall"));
    }

    // The installed UnInstall, continued with Enter and each of its messages answered, until the installation
    // is gone and it has said so; how many messages it showed.
    int RunUninstall(const std::vector<std::string>& env) {
        CProgram uninstall((m_inst / "UnInstall").string(), env);
        const auto dialog = WaitForTitle(uninstall, kUninstall);
        if (!dialog) {
            ADD_FAILURE() << "UnInstall showed no window";
            return 0;
        }
        m_display.Key(*dialog, XK_Return); // "Продолжить" has the focus
        std::set<Window> boxes;
        bool done = false;
        WaitFor(uninstall, [&] {
            for (const auto& [window, text] : m_display.WindowsOf(uninstall.Pid()))
                if (window != *dialog) {
                    // Its last message comes once it has removed itself; a step's message holds it before that.
                    if (boxes.insert(window).second)
                        done = !fs::exists(m_inst / "UnInstall");
                    m_display.Key(window, XK_Return);
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
            return done;
        });
        // Exit, as its user leaves it: the program's end is part of what it leaves behind.
        m_display.Close(*dialog);
        EXPECT_TRUE(uninstall.Wait()) << "UnInstall did not end when closed";
        return static_cast<int>(boxes.size());
    }

    // The program's window closed as its user closes it, each message it shows on the way out answered with its
    // default button; its exit status.
    std::optional<int> CloseProgram(CProgram& program, Window window) {
        m_display.Close(window);
        WaitFor(program, [&] {
            for (const auto& [shown, text] : m_display.WindowsOf(program.Pid()))
                if (shown != window) {
                    m_display.Key(shown, XK_Return);
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
            return false;
        });
        return program.Wait();
    }

    CDisplay m_display;
    fs::path m_root, m_config, m_inst, m_journal;
};

inline const std::string kStitchoraTitle = "Не озаглавленный - Бисероплетение с Kelvra 3.34";
inline const std::string kTintariumTitle = "Редактор палитры 1.3.09 - Новая палитра";

} // namespace started
