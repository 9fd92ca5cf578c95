// The four programs, started as the user would: each shows its top window with its title and ends when
// that window is closed; without its resource library a program shows only the message and fails.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kWait = std::chrono::seconds(30);

class CDisplay {
public:
    CDisplay() : m_display(XOpenDisplay(nullptr)) {}
    ~CDisplay() {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Display* get() const { return m_display; }

    std::optional<unsigned long> Cardinal(Window w, const char* property) const {
        unsigned char* data = nullptr;
        Atom type;
        int format;
        unsigned long count, rest;
        std::optional<unsigned long> value;
        if (XGetWindowProperty(m_display, w, XInternAtom(m_display, property, False), 0, 1, False, XA_CARDINAL, &type,
                               &format, &count, &rest, &data) == Success &&
            data && count == 1 && format == 32) {
            value = *reinterpret_cast<unsigned long*>(data);
        }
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
            data) {
            title.assign(reinterpret_cast<char*>(data), count);
        }
        if (data)
            XFree(data);
        return title;
    }

    // The titled, shown top-level windows of a process.
    std::vector<std::pair<Window, std::string>> WindowsOf(pid_t pid) const {
        std::vector<std::pair<Window, std::string>> found;
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        XSync(m_display, False);
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (Cardinal(children[i], "_NET_WM_PID") != static_cast<unsigned long>(pid))
                continue;
            if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            if (std::string title = Title(children[i]); !title.empty())
                found.emplace_back(children[i], title);
        }
        if (children)
            XFree(children);
        return found;
    }

    // What the window manager's close button sends.
    void Close(Window w) const {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, w, False, NoEventMask, &event);
        XFlush(m_display);
    }

private:
    Display* m_display;
};

class CProgram {
public:
    // `extra` goes into the environment after the test's own, without its GDK_GL.
    CProgram(const std::string& path, const std::string& configHome, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            if (entry.rfind("XDG_CONFIG_HOME=", 0) != 0 && entry.rfind("GDK_GL=", 0) != 0)
                env.push_back(entry);
        }
        env.push_back("XDG_CONFIG_HOME=" + configHome);
        env.insert(env.end(), extra.begin(), extra.end());
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        if (posix_spawn(&m_pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            m_pid = 0;
    }
    ~CProgram() {
        if (m_pid > 0 && !m_status) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    pid_t Pid() const { return m_pid; }

    // The exit status, or nothing when the program is still running after the wait.
    std::optional<int> Wait() {
        for (const auto end = Clock::now() + kWait; !m_status && Clock::now() < end;) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        return m_status;
    }

    bool Running() {
        int status = 0;
        if (!m_status && waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return !m_status;
    }

private:
    pid_t m_pid = 0;
    std::optional<int> m_status;
};

// Waits for the program's first titled window.
std::optional<std::pair<Window, std::string>> WaitForWindow(const CDisplay& display, CProgram& program) {
    for (const auto end = Clock::now() + kWait; Clock::now() < end && program.Running();) {
        const auto windows = display.WindowsOf(program.Pid());
        if (!windows.empty())
            return windows.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

// The window's pixels once two looks a moment apart agree (the first paints are over); empty if they never do.
std::vector<unsigned long> SettledPixels(const CDisplay& display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display.get(), window, &attributes))
        return {};
    const auto grab = [&] {
        std::vector<unsigned long> pixels;
        XImage* image = XGetImage(display.get(), window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image == nullptr)
            return pixels;
        pixels.reserve(static_cast<size_t>(attributes.width) * static_cast<size_t>(attributes.height));
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
                pixels.push_back(XGetPixel(image, x, y));
        XDestroyImage(image);
        return pixels;
    };
    std::vector<unsigned long> last = grab();
    for (const auto end = Clock::now() + kWait; Clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::vector<unsigned long> now = grab();
        if (!now.empty() && now == last)
            return now;
        last = std::move(now);
    }
    return {};
}

// Whether the process has an OpenGL library mapped.
bool MapsOpenGl(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/libGL") != std::string::npos || line.find("/libEGL") != std::string::npos)
            return true;
    return false;
}

// Whether the process ignores a signal, as its status tells.
bool IgnoresSignal(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigIgn:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
    return false;
}

class ProgramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(m_display.get(), nullptr);
        m_dir = fs::temp_directory_path() / ("programs_test_" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "config");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    CDisplay m_display;
    fs::path m_dir;
};

} // namespace

TEST_F(ProgramsTest, EachProgramShowsItsTitleAndEndsWhenClosed) {
    struct Case {
        const char* program;
        const char* title;
    } cases[] = {
        {"Stitchora", "Не озаглавленный - Бисероплетение с Kelvra 3.34"},
        {"Tintarium", "Редактор палитры 1.3.09 - Новая палитра"},
        {"Stitchora_Setup", "Это программа установки 'Бисероплетение с Kelvra 3.34'"},
        {"UnInstall", "Удаление приложения"},
    };
    for (const auto& c : cases) {
        CProgram program(std::string(STITCHORA_BIN_DIR) + "/" + c.program, (m_dir / "config").string());
        ASSERT_GT(program.Pid(), 0) << c.program;
        const auto window = WaitForWindow(m_display, program);
        ASSERT_TRUE(window) << c.program << " showed no window";
        EXPECT_EQ(window->second, c.title) << c.program;
        m_display.Close(window->first);
        EXPECT_EQ(program.Wait(), 0) << c.program;
    }
}

// Every program meets a file-size limit as it meets a full disk: a write past it fails and is told, instead of the
// signal ending the program with the user's unsaved work. Started under a limit, each runs and ends as usual.
TEST_F(ProgramsTest, EveryProgramMeetsAFileSizeLimitAsAFullDisk) {
    for (const char* name : {"Stitchora", "Tintarium", "Stitchora_Setup", "UnInstall"}) {
        SCOPED_TRACE(name);
        CProgram program(std::string(STITCHORA_BIN_DIR) + "/" + name, (m_dir / "config").string());
        ASSERT_GT(program.Pid(), 0);
        const rlimit limit{50 << 10, RLIM_INFINITY};
        ASSERT_EQ(prlimit(program.Pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
        const auto window = WaitForWindow(m_display, program);
        ASSERT_TRUE(window) << "showed no window";
        EXPECT_TRUE(IgnoresSignal(program.Pid(), SIGXFSZ));
        // Its settings may not fit on the way out: it says so in a message, which is closed too.
        std::vector<std::string> shown;
        for (const auto end = Clock::now() + kWait; program.Running() && Clock::now() < end;) {
            for (const auto& [w, title] : m_display.WindowsOf(program.Pid())) {
                shown.push_back(title);
                m_display.Close(w);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        EXPECT_EQ(program.Wait(), 0) << "ended by a signal, or not at all";
    }
}

TEST_F(ProgramsTest, WithoutItsLibraryAProgramShowsOnlyTheMessageAndFails) {
    for (const char* name : {"Stitchora", "Tintarium"}) {
        // A copy of the program in a folder of its own, without the library beside it.
        const fs::path copy = m_dir / name;
        fs::copy_file(fs::path(STITCHORA_BIN_DIR) / name, copy, fs::copy_options::overwrite_existing);
        CProgram program(copy.string(), (m_dir / "config").string());
        const auto window = WaitForWindow(m_display, program);
        ASSERT_TRUE(window) << name << " showed no message";
        EXPECT_EQ(window->second, name) << "the message's caption";
        EXPECT_EQ(m_display.WindowsOf(program.Pid()).size(), 1u);
        m_display.Close(window->first);
        const auto status = program.Wait();
        ASSERT_TRUE(status) << name;
        EXPECT_NE(*status, 0) << name;
        EXPECT_TRUE(fs::is_empty(m_dir / "config")) << name << " wrote settings";
    }
}

// The programs start without the toolkit's OpenGL, which it would load only to choose visuals: no GL library is
// mapped, and the first window shows the same pixels as when the toolkit loads it (an empty GDK_GL leaves it on).
TEST_F(ProgramsTest, AProgramStartsWithoutOpenGlAndItsWindowLooksTheSame) {
    for (const char* name : {"Stitchora", "Tintarium"}) {
        SCOPED_TRACE(name);
        std::vector<unsigned long> pixels[2];
        for (int withGl : {0, 1}) {
            fs::remove_all(m_dir / "config");
            fs::create_directories(m_dir / "config");
            CProgram program(std::string(STITCHORA_BIN_DIR) + "/" + name, (m_dir / "config").string(),
                             withGl ? std::vector<std::string>{"GDK_GL="} : std::vector<std::string>{});
            const auto window = WaitForWindow(m_display, program);
            ASSERT_TRUE(window);
            if (!withGl)
                EXPECT_FALSE(MapsOpenGl(program.Pid()));
            pixels[withGl] = SettledPixels(m_display, window->first);
            ASSERT_FALSE(pixels[withGl].empty());
            m_display.Close(window->first);
            EXPECT_EQ(program.Wait(), 0);
        }
        EXPECT_TRUE(pixels[0] == pixels[1]) << "the window's pixels differ";
    }
}
