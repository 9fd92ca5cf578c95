#pragma once
// Progress of long work. Work that takes long is handed a progress sink: it begins a range with a caption,
// moves the position through it, ends it, and between steps asks whether the user wants it stopped. The
// programs' progress faces (the main frame's progress, the captioned bar over the status bar, the renderers'
// bar) all stand on this one interface; a null sink shows nothing.

#include "platform/WinTypes.h"

namespace platform {

class IProgressSink {
public:
    // A new range of steps, 0 .. range, under the caption (cp1251; empty for none).
    virtual void Begin(int range, const CString& caption) = 0;
    virtual void SetPos(int position) = 0;
    virtual void End() = 0;
    // The user asked to stop the work; work that can stop does so at its next step.
    virtual bool IsStopRequested() const { return false; }
    // The bar's gradient, first colour to second, for the next Begin; sinks without one ignore it.
    virtual void SetColors(COLORREF, COLORREF) {}

protected:
    ~IProgressSink() = default;
};

// One range on a sink for the length of a scope: begun at once, ended when it goes. A null sink reports nothing.
class ScopedProgress {
public:
    ScopedProgress(IProgressSink* sink, int range, const CString& caption) : m_sink(sink) {
        if (m_sink != nullptr)
            m_sink->Begin(range, caption);
    }
    ~ScopedProgress() { End(); }
    ScopedProgress(const ScopedProgress&) = delete;
    ScopedProgress& operator=(const ScopedProgress&) = delete;

    void SetPos(int position) {
        m_position = position;
        if (m_sink != nullptr)
            m_sink->SetPos(position);
    }
    void Step() { SetPos(m_position + 1); }
    void End() {
        if (m_sink != nullptr) {
            m_sink->End();
            m_sink = nullptr;
        }
    }

private:
    IProgressSink* m_sink;
    int m_position = 0;
};

} // namespace platform
