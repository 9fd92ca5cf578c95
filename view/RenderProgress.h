#pragma once
// The progress bar of long renders: the one progress interface, reached through an installed sink. Without one
// no bar is shown; the main frame installs its status bar's.

#include "platform/Hook.h"
#include "platform/Progress.h"
#include "platform/WinTypes.h"

// The renderers' gradient: violet to blue.
constexpr COLORREF kRenderProgressStart = 0x8000FF;
constexpr COLORREF kRenderProgressEnd = 0xFF0000;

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

private:
    platform::IProgressSink* m_sink = nullptr;
    int m_position = 0;
};
