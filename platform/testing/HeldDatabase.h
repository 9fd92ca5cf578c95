#pragma once
// Another process holding a SQLite database's write lock, as another program of the suite in the middle of a long
// write: python3's sqlite3 begins an exclusive transaction on the file and keeps it until Release() or the end.

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::testing {

class HeldDatabase {
public:
    explicit HeldDatabase(const std::string& path) {
        static const char kScript[] = "import sqlite3, sys\n"
                                      "c = sqlite3.connect(sys.argv[1], timeout=30, isolation_level=None)\n"
                                      "c.execute('BEGIN EXCLUSIVE')\n"
                                      "print('held', flush=True)\n"
                                      "sys.stdin.read()\n"
                                      "c.execute('ROLLBACK')\n";
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0)
            return;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        char* argv[] = {const_cast<char*>("python3"), const_cast<char*>("-c"), const_cast<char*>(kScript),
                        const_cast<char*>(path.c_str()), nullptr};
        if (posix_spawnp(&m_pid, "python3", &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        m_input = in[1];
        // The lock is held once the child says so; an end of its output first means it failed.
        std::string said;
        char c;
        ssize_t n;
        while (m_pid > 0 && said.size() < 5 && ((n = read(out[0], &c, 1)) == 1 || (n < 0 && errno == EINTR)))
            if (n == 1)
                said += c;
        close(out[0]);
        m_held = said == "held\n";
    }
    ~HeldDatabase() { Release(); }
    HeldDatabase(const HeldDatabase&) = delete;
    HeldDatabase& operator=(const HeldDatabase&) = delete;

    bool Held() const { return m_held; }

    // Ends the transaction and the process: the database is free when this returns.
    void Release() {
        if (m_input >= 0) {
            close(m_input);
            m_input = -1;
        }
        if (m_pid > 0) {
            int status = 0;
            while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
            m_pid = -1;
        }
        m_held = false;
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    bool m_held = false;
};

} // namespace platform::testing
