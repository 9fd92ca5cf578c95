#pragma once
// The progress bar of long renders: the one progress interface, reached through an installed sink. Without one
// no bar is shown; the main frame installs its status bar's.

#include "platform/Hook.h"
#include "platform/Progress.h"
#include "platform/WinTypes.h"

// The renderers' gradient: violet to blue.
constexpr COLORREF kRenderProgressStart = 0x8000FF;
constexpr COLORREF kRenderProgressEnd = 0xFF0000;

// A face of the progress interface for sinks that count steps: a bar begun with its colours, stepped once per
// position.
class IRenderProgress : public platform::IProgressSink {
public:
    // A new bar over `range` steps with the caption and a gradient from the first colour to the second.
    virtual void Begin(int range, const CString& caption, COLORREF startColor, COLORREF endColor) = 0;
    // One step further.
    virtual void Step() = 0;

    void Begin(int range, const CString& caption) final {
        m_position = 0;
        Begin(range, caption, m_start, m_end);
    }
    void SetPos(int position) final {
        for (; m_position < position; ++m_position) {
            Step();
        }
    }
    void SetColors(COLORREF start, COLORREF end) final {
        m_start = start;
        m_end = end;
    }

protected:
    ~IRenderProgress() = default;

private:
    COLORREF m_start = kRenderProgressStart;
    COLORREF m_end = kRenderProgressEnd;
    int m_position = 0;
};

platform::IProgressSink* GetRenderProgress();
// Installs the sink (not owned; null for none) while the guard lives.
platform::ScopedHook<platform::IProgressSink*> InstallRenderProgress(platform::IProgressSink* sink);

// A bar for the length of one render: begun only with a caption and an installed sink, ended when it goes.
class CRenderProgressBar {
public:
    CRenderProgressBar() = default;
    CRenderProgressBar(int range, const CString& caption) { Begin(range, caption); }
    ~CRenderProgressBar() { End(); }
    CRenderProgressBar(const CRenderProgressBar&) = delete;
    CRenderProgressBar& operator=(const CRenderProgressBar&) = delete;

    void Begin(int range, const CString& caption);
    void Step() {
        if (m_sink != nullptr) {
            m_sink->SetPos(++m_position);
        }
    }
    void End();
    bool IsShown() const { return m_sink != nullptr; }

private:
    platform::IProgressSink* m_sink = nullptr;
    int m_position = 0;
};
