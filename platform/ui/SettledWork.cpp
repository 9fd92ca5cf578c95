#include "platform/ui/SettledWork.h"

#include <utility>

#include <wx/event.h>
#include <wx/eventfilter.h>

namespace platform {
namespace {

// Calls `before` ahead of every key pressed, mouse button pressed, wheel turned and menu command, and notes the
// time of the last paint of any window.
class CInputAndPaintWatch : public wxEventFilter {
public:
    explicit CInputAndPaintWatch(std::function<void()> before) : m_before(std::move(before)) {
        wxEvtHandler::AddFilter(this);
    }
    ~CInputAndPaintWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        const auto* mouse = dynamic_cast<const wxMouseEvent*>(&event);
        if (type == wxEVT_PAINT)
            m_lastPaint = std::chrono::steady_clock::now();
        else if (type == wxEVT_KEY_DOWN || type == wxEVT_CHAR_HOOK || type == wxEVT_MENU ||
                 (mouse != nullptr && (mouse->ButtonDown() || mouse->ButtonDClick() || type == wxEVT_MOUSEWHEEL)))
            m_before();
        return Event_Skip;
    }
    // How long it is until nothing was painted for `quiet`; zero once it is so.
    std::chrono::milliseconds UntilQuiet(std::chrono::milliseconds quiet) const {
        const auto since = std::chrono::steady_clock::now() - m_lastPaint;
        return since >= quiet ? std::chrono::milliseconds(0)
                              : std::chrono::ceil<std::chrono::milliseconds>(quiet - since);
    }

private:
    std::function<void()> m_before;
    std::chrono::steady_clock::time_point m_lastPaint = std::chrono::steady_clock::now();
};

} // namespace

CSettledWork::CSettledWork(std::function<void()> work, std::chrono::milliseconds quiet)
    : m_work(std::move(work)), m_quiet(quiet) {
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        const auto wait = static_cast<CInputAndPaintWatch*>(m_watch.get())->UntilQuiet(m_quiet);
        if (wait.count() > 0)
            m_timer.StartOnce(static_cast<int>(wait.count()));
        else
            RunNow();
    });
}

CSettledWork::~CSettledWork() {
    m_timer.Stop();
}

void CSettledWork::Schedule() {
    m_due = true;
    // The watch stays once made: a filter taken out while the filters are being called would cut their walk.
    if (!m_watch)
        m_watch = std::make_unique<CInputAndPaintWatch>([this] { RunNow(); });
    m_timer.StartOnce(static_cast<int>(m_quiet.count()));
}

void CSettledWork::RunNow() {
    if (!m_due)
        return;
    Cancel();
    m_work();
}

void CSettledWork::Cancel() {
    m_due = false;
    m_timer.Stop();
}

} // namespace platform
