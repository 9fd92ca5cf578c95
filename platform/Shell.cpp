#include "platform/Shell.h"

#include "platform/CodePage.h"
#include "platform/MainQueue.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform::Shell {

namespace {

// Starts argv[0] (looked up on PATH when it has no slash) with the given arguments. The new process gets
// default signal handling, stdin from /dev/null and none of our other descriptors. -1 when it could not start.
pid_t Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Collects a child we no longer wait for, so it leaves no zombie behind; `ended` hears its exit status.
void ReapLater(pid_t pid, std::function<void(int)> ended = {}) {
    std::thread([pid, ended = std::move(ended)] {
        int status = 0;
        pid_t r;
        while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (r == pid && ended)
            ended(status);
    }).detach();
}

// xdg-open's exit codes: 2 a file does not exist, 3 no program for it was found, 4 the action failed (also when
// the program it started, which may have shown the file, ended with an error).
Result ResultOfExit(int status) {
    if (!WIFEXITED(status))
        return Result::Failed;
    switch (WEXITSTATUS(status)) {
    case 0:
        return Result::Ok;
    case 2:
        return Result::NotFound;
    case 3:
        return Result::NoProgram;
    default:
        return Result::Failed;
    }
}

} // namespace

Result Open(const CString& target, std::chrono::milliseconds wait) {
    return Open(target, wait, {});
}

Result Open(const CString& target, std::chrono::milliseconds wait, LateVerdict late) {
    std::string argument = Cp1251ToUtf8(target);
    // A leading '-' would be read as an option of the opener; a relative path keeps its meaning with "./".
    if (!argument.empty() && argument[0] == '-')
        argument = "./" + argument;

    const pid_t pid = Spawn({"xdg-open", argument});
    // Without the desktop's opener nothing can show the file.
    if (pid < 0)
        return Result::NoProgram;

    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return ResultOfExit(status);
        if (r < 0 && errno != EINTR)
            return Result::Failed;
        if (std::chrono::steady_clock::now() >= deadline) {
            if (!late) {
                ReapLater(pid);
                return Result::Ok;
            }
            ReapLater(pid, [late = std::move(late)](int status) {
                const Result result = ResultOfExit(status);
                if (result != Result::Ok)
                    PostToMain([late, result] { late(result); });
            });
            return Result::Ok;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool Start(const CString& program, const std::vector<CString>& arguments) {
    std::vector<std::string> argv{Cp1251ToUtf8(program)};
    for (const auto& a : arguments)
        argv.push_back(Cp1251ToUtf8(a));
    const pid_t pid = Spawn(argv);
    if (pid < 0)
        return false;
    ReapLater(pid);
    return true;
}

int RunAndWait(const std::vector<std::string>& argv) {
    if (argv.empty())
        return -1;
    const pid_t pid = Spawn(argv);
    if (pid < 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace platform::Shell
