#pragma once
// The address of a local socket by its path. A path too long for an address (a runtime folder deep in a temporary
// one) is reached through /proc/self/fd and a handle on its folder, kept open while the address lives.

#include <string>
#include <sys/socket.h>
#include <sys/un.h>

namespace platform {

class SocketAddress {
public:
    explicit SocketAddress(const std::string& path);
    ~SocketAddress();
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    // False when the path cannot be reached by an address at all.
    bool ok() const { return m_ok; }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&m_addr); }
    socklen_t size() const { return sizeof m_addr; }

private:
    sockaddr_un m_addr{};
    int m_folder = -1;
    bool m_ok = false;
};

} // namespace platform
