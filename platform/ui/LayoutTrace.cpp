/*
 * Turns paint events and drawing reports into faults told per top-level window. An event filter
 * remembers which top-level window painted last; the reporters of cut texts and drawn marks hand
 * their findings to it, and it passes them on with that window. Missing pictures go straight to
 * the receiver, without a window. All of it is held by the returned hook set.
 */
#include "platform/ui/LayoutTrace.h"

#include "platform/Resources.h"
#include "platform/dc/DrawingFaults.h"

#include <wx/event.h>
#include <wx/thread.h>
#include <wx/window.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace platform {
namespace {

// Which top-level window paints: the one of the last paint event, to which what is drawn belongs. A top-level window
// going is told, so that its address, which another window may get, is forgotten.
class CPaintWatch : public wxEventFilter {
public:
    explicit CPaintWatch(ILayoutFaults& faults) : m_faults(faults) { wxEvtHandler::AddFilter(this); }
    ~CPaintWatch() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        auto* w =
            type == wxEVT_PAINT || type == wxEVT_DESTROY ? dynamic_cast<wxWindow*>(event.GetEventObject()) : nullptr;
        if (w != nullptr && type == wxEVT_PAINT) {
            m_painting = wxGetTopLevelParent(w);
            // The filter runs before the window's own paint handler, so the marks start afresh
            // before anything of this paint is drawn. A child window's paint starts them afresh
            // too.
            m_marks.Begin();
        } else if (w != nullptr && w->IsTopLevel()) {
            if (m_painting == w)
                m_painting = nullptr;
            m_faults.Gone(w);
        }
        // The filter only watches; the event goes on to its usual handlers.
        return Event_Skip;
    }

    // Drawings off the main thread (a picture written in the background) are no window's paint.
    void Cut(const CutText& cut) {
        // Null before the first paint and after the painting window has gone; a cut text reported
        // then is dropped.
        if (m_painting != nullptr && wxIsMainThread())
            m_faults.Drawn(m_painting, CutTextFault(cut));
    }
    void Marked(const DrawnMark& mark) {
        if (!wxIsMainThread())
            return;
        // The mark is added even when no window is known, and only the telling is left out.
        for (const std::string& fault : m_marks.Add(mark))
            if (m_painting != nullptr)
                m_faults.Drawn(m_painting, fault);
    }

private:
    ILayoutFaults& m_faults;
    wxWindow* m_painting = nullptr;
    CDrawnMarks m_marks;
};

class CStderrLayoutFaults : public ILayoutFaults {
public:
    void Drawn(wxWindow* top, const std::string& fault) override {
        // The same fault comes again at each repaint; insert answers true only the first time,
        // which keeps it to one line per window.
        if (m_told[top].insert(fault).second)
            std::cerr << "layout: " << top->GetLabel().utf8_string() << ": " << fault << std::endl;
    }
    void Missing(const std::string& fault) override {
        if (m_missing.insert(fault).second)
            std::cerr << "layout: " << fault << std::endl;
    }
    // A new window at the same address then gets its faults told anew.
    void Gone(wxWindow* top) override { m_told.erase(top); }

private:
    std::map<wxWindow*, std::set<std::string>> m_told;
    std::set<std::string> m_missing;
};

bool TraceAsked(const char* what) {
    const char* asked = std::getenv("STITCHORA_TRACE");
    std::string list = asked != nullptr ? asked : "";
    // With blanks for commas the stream splits the list: "a,layout b" gives a, layout and b. Whole
    // words are compared, so "layouts" does not match.
    for (char& c : list)
        if (c == ',')
            c = ' ';
    std::istringstream words(list);
    for (std::string word; words >> word;)
        if (word == what)
            return true;
    return false;
}

} // namespace

HookSet InstallLayoutTrace(ILayoutFaults* faults) {
    // The receiver must not be null and must outlive the set, which does not own it.
    auto watch = std::make_shared<CPaintWatch>(*faults);
    HookSet hooks;
    hooks.Keep(watch);
    hooks.Add(InstallCutTextReporter([watch](const CutText& cut) { watch->Cut(cut); }));
    hooks.Add(InstallDrawnMarkReporter([watch](const DrawnMark& mark) { watch->Marked(mark); }));
    hooks.Add(InstallMissingPictureReporter([faults](ResourceKind kind, UINT id) {
        // The receiver is called without a lock, so reports from other threads are dropped here as
        // in Cut and Marked.
        if (wxIsMainThread())
            faults->Missing(MissingPictureFault(kind, id));
    }));
    return hooks;
}

HookSet InstallLayoutTraceIfAsked() {
    HookSet hooks;
    if (!TraceAsked("layout"))
        return hooks;
    auto faults = std::make_shared<CStderrLayoutFaults>();
    // The trace gets only a plain pointer, so the returned set has to own the receiver as well.
    hooks.Keep(faults);
    hooks.Add(InstallLayoutTrace(faults.get()));
    return hooks;
}

} // namespace platform
