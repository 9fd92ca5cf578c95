#pragma once
// Work that can wait until the program's windows have settled (nothing painted for a moment) but must be done
// before the user acts: it runs once nothing was painted for `quiet`, or sooner, ahead of the next key, mouse
// button, wheel turn or menu command that reaches any window, or when its owner asks for it.

#include <chrono>
#include <functional>
#include <memory>

#include <wx/timer.h>

class wxEventFilter;

namespace platform {

class CSettledWork {
public:
    CSettledWork(std::function<void()> work, std::chrono::milliseconds quiet);
    ~CSettledWork();
    CSettledWork(const CSettledWork&) = delete;
    CSettledWork& operator=(const CSettledWork&) = delete;

    // The work is due: it runs once the windows settle or input comes, whichever is first.
    void Schedule();
    // Runs the work now if it is due; then it is no longer due.
    void RunNow();
    // No longer due, without running it.
    void Cancel();

private:
    std::function<void()> m_work;
    std::chrono::milliseconds m_quiet;
    bool m_due = false;
    std::unique_ptr<wxEventFilter> m_watch;
    wxTimer m_timer;
};

} // namespace platform
