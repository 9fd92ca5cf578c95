/*
 * Fills in a Unix-domain address once, in the constructor; a path that does not fit goes through a
 * descriptor on its folder, which the destructor closes.
 */
#include "platform/SocketAddress.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

SocketAddress::SocketAddress(const std::string& path) {
    m_addr.sun_family = AF_UNIX;
    std::string target = path;
    // Equal length is already too long, because the copy below includes the terminating zero.
    if (path.size() >= sizeof m_addr.sun_path) {
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos)
            return;
        m_folder = open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_folder < 0)
            return;
        target = "/proc/self/fd/" + std::to_string(m_folder) + path.substr(slash);
        if (target.size() >= sizeof m_addr.sun_path)
            return;
    }
    // Also copies the terminating zero.
    std::memcpy(m_addr.sun_path, target.c_str(), target.size() + 1);
    m_ok = true;
}

SocketAddress::~SocketAddress() {
    if (m_folder >= 0)
        close(m_folder);
}

} // namespace platform
