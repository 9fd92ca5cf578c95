// Runs one test process in folders of its own, so that tests run side by side in any order cannot see what another
// wrote: a fresh home with its XDG and runtime folders, a temporary and a working folder, and a view of the program
// folder (the test program hard-linked into a private folder beside links to the resource libraries it finds there,
// so that what it writes "beside the program" lands in the view). All of it is removed when the process ends.
//   test_sandbox [--display] <test program> [arguments...]
// --display gives a window test an X display to itself: one of the run's servers (STITCHORA_TEST_DISPLAYS, the
// names scripts/testenv.sh started) that no other window test holds, else $DISPLAY; it waits while all are held.
// One small process instead of a script: ctest starts it for every one of several thousand tests.
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

volatile sig_atomic_t g_child = 0;

// ctest ends a test that runs past its time with a signal: it goes on to the test.
void PassOn(int signal) {
    if (g_child > 0)
        kill(g_child, signal);
}

// A test that left a file read-only or a folder without rights still goes: the sandbox is ours alone.
void RemoveAll(const fs::path& root) {
    std::error_code ec;
    if (fs::remove_all(root, ec) != static_cast<std::uintmax_t>(-1) && !ec)
        return;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_symlink())
            chmod(it->path().c_str(), it->is_directory() ? 0700 : 0600);
    }
    chmod(root.c_str(), 0700);
    fs::remove_all(root, ec);
}

bool MakeFolders(const fs::path& home, const fs::path& root) {
    std::error_code ec;
    for (const char* sub : {".config", ".local/share", ".cache", "runtime"})
        fs::create_directories(home / sub, ec);
    for (const char* sub : {"work", "tmp", "program"})
        fs::create_directories(root / sub, ec);
    // The runtime folder must be private, as the desktop makes it.
    return !ec && chmod(home.c_str(), 0700) == 0 && chmod((home / "runtime").c_str(), 0700) == 0;
}

// The program's own folder seen from the view: the program linked, the resource libraries beside it linked too.
bool MakeProgramView(const fs::path& program, const fs::path& view) {
    std::error_code ec;
    const fs::path real = fs::canonical(program, ec);
    if (ec)
        return false;
    const fs::path linked = view / real.filename();
    // A hard link keeps /proc/self/exe inside the view; on another file system the program is copied.
    if (link(real.c_str(), linked.c_str()) != 0 && !fs::copy_file(real, linked, ec))
        return false;
    for (const auto& entry : fs::directory_iterator(real.parent_path(), ec)) {
        if (entry.path().extension() == ".so")
            fs::create_symlink(entry.path(), view / entry.path().filename(), ec);
    }
    return true;
}

std::vector<std::string> Words(const char* text) {
    std::vector<std::string> words;
    std::string word;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        if (std::isspace(static_cast<unsigned char>(*c)) == 0) {
            word += *c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Opens the lock file of a display, shared by every sandbox of the run; -1 when it cannot be made.
int OpenDisplayLock(const std::string& folder, const std::string& display) {
    std::string name = folder + "/stitchora-display-";
    for (char c : display)
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    return open((name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

// Takes a display no other window test of the run holds, waiting for one when all are held, and keeps its lock
// until this process ends. Empty when there is no display or its lock cannot be taken.
std::string HoldDisplay() {
    std::vector<std::string> displays = Words(std::getenv("STITCHORA_TEST_DISPLAYS"));
    if (displays.empty()) {
        const char* own = std::getenv("DISPLAY");
        if (own == nullptr || *own == '\0')
            return {};
        displays.emplace_back(own);
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime != nullptr && *runtime != '\0' ? runtime : "/tmp";
    std::vector<int> locks;
    for (const std::string& display : displays) {
        const int fd = OpenDisplayLock(folder, display);
        if (fd < 0) {
            std::fprintf(stderr, "test_sandbox: cannot make the lock of display %s in %s: %s\n", display.c_str(),
                         folder.c_str(), std::strerror(errno));
            return {};
        }
        locks.push_back(fd);
    }
    // Tests started together begin at different servers; while all are held, whichever is let go first is taken.
    const size_t first = static_cast<size_t>(getpid()) % displays.size();
    for (;;) {
        for (size_t k = 0; k < displays.size(); ++k) {
            const size_t i = (first + k) % displays.size();
            if (flock(locks[i], LOCK_EX | LOCK_NB) == 0)
                return displays[i];
        }
        usleep(20000);
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool wantsDisplay = argc > 1 && std::string_view(argv[1]) == "--display";
    if (wantsDisplay) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: test_sandbox [--display] <test program> [arguments...]\n");
        return 2;
    }
    // Listing the tests writes nothing: no folders for it.
    for (int i = 2; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--gtest_list_tests") {
            execv(argv[1], argv + 1);
            std::perror(argv[1]);
            return 2;
        }
    }
    std::string display;
    if (wantsDisplay && (display = HoldDisplay()).empty()) {
        std::fprintf(stderr, "test_sandbox: no X display for %s (neither STITCHORA_TEST_DISPLAYS nor DISPLAY)\n",
                     argv[1]);
        return 2;
    }
    const char* tmp = std::getenv("TMPDIR");
    // A short name: socket paths below the runtime and temporary folders must fit an address.
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/st.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("test_sandbox: mkdtemp");
        return 2;
    }
    const fs::path root = pattern, home = root / "home", view = root / "program";
    if (!MakeFolders(home, root) || !MakeProgramView(argv[1], view)) {
        std::fprintf(stderr, "test_sandbox: cannot make the folders of %s in %s\n", argv[1], root.c_str());
        RemoveAll(root);
        return 2;
    }
    const std::string linked = (view / fs::path(argv[1]).filename()).string();

    struct sigaction action = {};
    action.sa_handler = PassOn;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // Should ctest kill the sandbox outright, the test goes with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
        setenv("TMPDIR", (root / "tmp").c_str(), 1);
        if (!display.empty())
            setenv("DISPLAY", display.c_str(), 1);
        if (chdir((root / "work").c_str()) != 0)
            _exit(2);
        argv[1] = const_cast<char*>(linked.c_str());
        execv(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(2);
    }
    g_child = child;
    int status = 0;
    pid_t done;
    do {
        done = waitpid(child, &status, 0);
    } while (done < 0 && errno == EINTR);
    RemoveAll(root);
    if (done < 0)
        return 2;
    if (WIFSIGNALED(status)) {
        // Die of the same signal, so ctest reports what the test died of.
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    return WEXITSTATUS(status);
}
