#pragma once
// The progress bar of long renders, as a sink the GUI backs with its captioned progress bar over the status bar;
// tests install a recorder. Without an installed sink no bar is shown.

#include "platform/WinTypes.h"

class IRenderProgress {
public:
    // A new bar over `range` steps with the caption and a gradient from the first colour to the second.
    virtual void Begin(int range, const CString& caption, COLORREF startColor, COLORREF endColor) = 0;
    // One step further.
    virtual void Step() = 0;
    virtual void End() = 0;

protected:
    ~IRenderProgress() = default;
};

IRenderProgress* GetRenderProgress();
// Returns the sink installed before.
IRenderProgress* SetRenderProgress(IRenderProgress* sink);

// The renderers' gradient: violet to blue.
constexpr COLORREF kRenderProgressStart = 0x8000FF;
constexpr COLORREF kRenderProgressEnd = 0xFF0000;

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
            m_sink->Step();
        }
    }
    void End();
    bool IsShown() const { return m_sink != nullptr; }

private:
    IRenderProgress* m_sink = nullptr;
};
