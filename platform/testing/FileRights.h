#pragma once
// Files and folders closed to the test as they are to an ordinary user, also when the tests run as root.

#include <fcntl.h>
#include <linux/capability.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace platform::testing {

// While it lives, this thread works without the rights that let root write any file: another user's file, or a
// folder without write permission, is then as closed to it as to anybody else.
class WithoutOverridingRights {
public:
    WithoutOverridingRights() {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (const int right : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[0].effective &= ~(1u << right);
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~WithoutOverridingRights() {
        if (m_lowered)
            syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutOverridingRights(const WithoutOverridingRights&) = delete;
    WithoutOverridingRights& operator=(const WithoutOverridingRights&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

// A folder whose files can be read and changed in place but where nothing can be created, renamed or removed, for
// the length of a scope (in this thread). Holds() says whether it is so: a process with other rights may not be.
class ScopedReadOnlyFolder {
public:
    explicit ScopedReadOnlyFolder(std::string folder) : m_folder(std::move(folder)) {
        struct stat st {};
        if (stat(m_folder.c_str(), &st) != 0)
            return;
        m_mode = st.st_mode & 07777;
        m_changed = chmod(m_folder.c_str(), m_mode & ~0222) == 0;
    }
    ~ScopedReadOnlyFolder() {
        if (m_changed)
            chmod(m_folder.c_str(), m_mode);
    }
    ScopedReadOnlyFolder(const ScopedReadOnlyFolder&) = delete;
    ScopedReadOnlyFolder& operator=(const ScopedReadOnlyFolder&) = delete;

    bool Holds() const { return m_changed && faccessat(AT_FDCWD, m_folder.c_str(), W_OK, AT_EACCESS) != 0; }

private:
    std::string m_folder;
    mode_t m_mode = 0;
    bool m_changed = false;
    WithoutOverridingRights m_rights;
};

} // namespace platform::testing
