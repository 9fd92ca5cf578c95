// Stitchora's main window from its start-up until it settles: the program's real start-up (as the program
// folder's Stitchora runs it, with a fresh user: no settings, no design) in a process of its own, watched by an
// event filter that notes every paint, show and size event; once more with a shipped sample design named on the
// command line. Settled is the last of them before a quiet second.
// Printed: the time from the start to the last event, how often the design view drew itself (rather than only
// put its kept picture back), its paint events (full ones cover its whole client area), the paint events over
// the whole frame, the paint events of every window and the most shows any one window had. The yardstick is a bare
// wxWidgets frame with a panel of the same size, started the same way in a process of its own.
// Target: the view drawn once, one full paint of the frame, and settled within 1.5 times the bare frame's time
// (at least 100 ms).
//
// Run it under a display (scripts/testenv.sh gives a virtual one and a fresh home).

#include "app/ui/MainFrame.h"
#include "platform/ui/ProgramShell.h"
#include "platform/ui/WindowDC.h"
#include "programs/ProgramRoots.h"
#include "view/ui/TabView.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <typeinfo>
#include <unistd.h>

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kQuietMs = 1000;
constexpr int kGiveUpMs = 10000;

struct Settling {
    Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    int paints = 0;
    int viewPaints = 0;
    int viewFullPaints = 0;
    int viewDraws = 0;       // paints that drew the view (its backing was invalid), not only showed it again
    int frameFullPaints = 0; // paint events over the whole frame
    std::map<wxWindow*, int> shows;
    wxWindow* view = nullptr;
    wxWindow* frame = nullptr;
    bool backed = false; // the view paints through a window backing

    double LastMs() const { return std::chrono::duration<double, std::milli>(last - start).count(); }
    int MostShows() const {
        int most = 0;
        for (const auto& [window, count] : shows)
            most = std::max(most, count);
        return most;
    }
};

class SettleWatch : public wxEventFilter {
public:
    explicit SettleWatch(Settling& s) : m_s(s) { wxEvtHandler::AddFilter(this); }
    ~SettleWatch() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (m_log && (type == wxEVT_ACTIVATE || type == wxEVT_SET_FOCUS)) {
            const wxObject* target = event.GetEventObject();
            std::printf("  %6.0f ms %-5s %s\n",
                        std::chrono::duration<double, std::milli>(Clock::now() - m_s.start).count(),
                        type == wxEVT_ACTIVATE ? "activate" : "focus", target != nullptr ? typeid(*target).name() : "");
        }
        if (type != wxEVT_PAINT && type != wxEVT_SHOW && type != wxEVT_SIZE)
            return Event_Skip;
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        m_s.last = Clock::now();
        if (m_log && window != nullptr) {
            const wxRect box = window->GetUpdateRegion().GetBox();
            const platform::WindowBacking* backing = platform::WindowBacking::Find(window);
            const bool drawn = type == wxEVT_PAINT && backing != nullptr && !backing->InvalidRegion().IsEmpty();
            const wxPoint at = window->GetScreenPosition();
            std::printf("  %6.0f ms %-5s %-24s %4dx%-4d at %d,%d update %d,%d %dx%d%s\n", m_s.LastMs(),
                        type == wxEVT_PAINT  ? "paint"
                        : type == wxEVT_SHOW ? "show"
                                             : "size",
                        typeid(*window).name(), window->GetSize().x, window->GetSize().y, at.x, at.y, box.x, box.y, box.width,
                        box.height, drawn ? " drawn" : "");
        }
        if (type == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown())
            ++m_s.shows[window];
        if (type != wxEVT_PAINT)
            return Event_Skip;
        ++m_s.paints;
        if (window != nullptr && window == m_s.frame) {
            const wxRect box = window->GetUpdateRegion().GetBox();
            const wxSize client = window->GetClientSize();
            if (box.x <= 0 && box.y <= 0 && box.GetRight() >= client.x - 1 && box.GetBottom() >= client.y - 1)
                ++m_s.frameFullPaints;
        }
        if (window != nullptr && window == m_s.view) {
            ++m_s.viewPaints;
            if (!m_s.backed || !platform::WindowBacking::Of(window).InvalidRegion().IsEmpty())
                ++m_s.viewDraws;
            const wxRect box = window->GetUpdateRegion().GetBox();
            const wxSize client = window->GetClientSize();
            if (box.x <= 0 && box.y <= 0 && box.GetRight() >= client.x - 1 && box.GetBottom() >= client.y - 1)
                ++m_s.viewFullPaints;
        }
        return Event_Skip;
    }

private:
    Settling& m_s;
    // STITCHORA_SETTLE_LOG=1 lists every event noted.
    const bool m_log = std::getenv("STITCHORA_SETTLE_LOG") != nullptr;
};

void Report(const char* what, const Settling& s) {
    std::printf("%-10s settled_ms=%.0f view_draws=%d view_paints=%d view_full_paints=%d frame_full_paints=%d paints=%d "
                "most_shows_of_a_window=%d\n",
                what, s.LastMs(), s.viewDraws, s.viewPaints, s.viewFullPaints, s.frameFullPaints, s.paints,
                s.MostShows());
    std::fflush(stdout);
}

// An application that starts its window in Start, then runs until nothing was painted, shown or sized for a
// quiet second, and reports.
class WatchedApp : public wxApp {
public:
    bool OnInit() override {
        m_watch = std::make_unique<SettleWatch>(m_settling);
        if (!Start())
            return false;
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            const auto now = Clock::now();
            if (now - m_settling.last < std::chrono::milliseconds(kQuietMs) &&
                now - m_settling.start < std::chrono::milliseconds(kGiveUpMs))
                return;
            m_timer.Stop();
            m_watch.reset();
            Report(Name(), m_settling);
            if (wxWindow* top = GetTopWindow())
                top->Destroy();
            ExitMainLoop();
        });
        m_timer.Start(20);
        return true;
    }
    int OnExit() override {
        m_hooks.Clear();
        return wxApp::OnExit();
    }

protected:
    virtual bool Start() = 0;
    virtual const char* Name() const = 0;
    Settling m_settling;
    platform::HookSet m_hooks;

private:
    std::unique_ptr<SettleWatch> m_watch;
    wxTimer m_timer;
};

class BareApp : public WatchedApp {
    bool Start() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("Bare"));
        m_settling.view = new wxPanel(frame);
        m_settling.frame = frame;
        frame->SetSize(0, 0, 1280, 1000);
        frame->Show();
        return true;
    }
    const char* Name() const override { return "bare"; }
};

// The program's own start-up, as its main() runs it, with the resource library of the build; with a shipped
// sample design on the command line, as a double click on a design file starts it, when `withDesign`.
template <bool withDesign> class StitchoraApp : public WatchedApp {
    bool Start() override {
        ProgramStartOptions start;
        start.resourceLibrary = std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so";
        start.screen = CSize(1280, 1000);
        if (withDesign)
            start.arguments.push_back(std::string(STITCHORA_BIN_DIR) + "/Design/Samples/OM.wvd");
        if (!StartStitchoraWith(m_hooks, start))
            return false;
        if (auto* frame = dynamic_cast<CMainFrame*>(GetTopWindow())) {
            m_settling.view = frame->GetTabView();
            m_settling.frame = frame;
            m_settling.backed = true;
        }
        return true;
    }
    const char* Name() const override { return withDesign ? "OM.wvd" : "Stitchora"; }
};

template <class App> void RunInChild(int argc, char** argv) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        platform::PrepareProgramProcess();
        wxApp::SetInstance(new App());
        wxEntry(argc, argv);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char** argv) {
    // --bare, --stitchora or --design: that one run only, in this process (for a profiler).
    const std::string only = argc > 1 ? argv[1] : "";
    if (only == "--stitchora" || only == "--bare" || only == "--design") {
        platform::PrepareProgramProcess();
        wxApp::SetInstance(only == "--bare"        ? static_cast<wxApp*>(new BareApp())
                           : only == "--stitchora" ? static_cast<wxApp*>(new StitchoraApp<false>())
                                                   : new StitchoraApp<true>());
        int one = 1;
        return wxEntry(one, argv);
    }
    std::printf("target: view_draws=1, frame_full_paints=1, settled_ms <= 1.5 x bare (at least 100)\n");
    for (int run = 0; run < 3; ++run) {
        RunInChild<BareApp>(argc, argv);
        RunInChild<StitchoraApp<false>>(argc, argv);
        RunInChild<StitchoraApp<true>>(argc, argv);
    }
    return 0;
}
