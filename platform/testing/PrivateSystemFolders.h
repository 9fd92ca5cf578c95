#pragma once
// The desktop folders of all users (/usr/local/share and /etc/xdg), made private to the calling thread, the
// threads it starts and the programs it runs, for the length of a scope: the thread gets a mount namespace of its
// own, and each folder an overlay whose writes land on a tmpfs. What is there stays readable; nothing written
// reaches the machine's folders, and tests running at the same time do not see each other's files. Needs root
// (CAP_SYS_ADMIN); without it Ready() is false and Why() says what failed.

#include <string>
#include <vector>

namespace platform::testing {

class ScopedPrivateSystemFolders {
public:
    ScopedPrivateSystemFolders();
    ~ScopedPrivateSystemFolders();
    ScopedPrivateSystemFolders(const ScopedPrivateSystemFolders&) = delete;
    ScopedPrivateSystemFolders& operator=(const ScopedPrivateSystemFolders&) = delete;

    bool Ready() const { return m_why.empty(); }
    const std::string& Why() const { return m_why; }

private:
    bool Mount();
    bool Fail(const char* what, const std::string& path = {});

    std::string m_scratch;              // the tmpfs that holds every overlay's writes
    std::vector<std::string> m_mounted; // in mounting order
    std::string m_why;
};

} // namespace platform::testing
