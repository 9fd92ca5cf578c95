#pragma once
// A full disk for the length of a scope: no file of this process may grow past `bytes`. A write that would gets an
// error (EFBIG) as in the programs, whose start-up meets the limit so (platform::MeetFileSizeLimitAsFullDisk); the
// test process is set up the same way for the scope.

#include "platform/Files.h"

#include <csignal>
#include <sys/resource.h>

namespace platform::testing {

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        sigaction(SIGXFSZ, nullptr, &m_previousAction);
        platform::MeetFileSizeLimitAsFullDisk();
        getrlimit(RLIMIT_FSIZE, &m_previous);
        const rlimit limit{bytes, m_previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        sigaction(SIGXFSZ, &m_previousAction, nullptr);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    struct sigaction m_previousAction {};
};

} // namespace platform::testing
