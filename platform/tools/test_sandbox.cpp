// Runs one test process in folders of its own, so that tests run side by side in any order cannot see what another
// wrote: a fresh home with its XDG and runtime folders, a temporary and a working folder, and a view of the program
// folder (the test program hard-linked into a private folder beside links to the resource libraries it finds there,
// so that what it writes "beside the program" lands in the view). All of it is removed when the process ends.
//   test_sandbox <test program> [arguments...]
// One small process instead of a script: ctest starts it for every one of several thousand tests.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: test_sandbox <test program> [arguments...]\n");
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
