/*
 * Links long renders to the installed progress sink and pairs each bar's begin with an end on the
 * same sink.
 */
#include "view/RenderProgress.h"

namespace {

platform::Hook<platform::IProgressSink*>& RenderProgressHook() {
    static platform::Hook<platform::IProgressSink*> sink;
    return sink;
}

} // namespace

platform::IProgressSink* GetRenderProgress() {
    return RenderProgressHook().Get();
}

platform::ScopedHook<platform::IProgressSink*> InstallRenderProgress(platform::IProgressSink* sink) {
    return {RenderProgressHook(), sink};
}

void CRenderProgressBar::Begin(int range, const CString& caption) {
    // A bar still running is closed first, even when the new one will not start.
    End();
    platform::IProgressSink* const sink = RenderProgressHook().Get();
    if (caption.empty() || sink == nullptr) {
        return;
    }
    m_sink = sink;
    m_position = 0;
    m_sink->SetColors(kRenderProgressStart, kRenderProgressEnd);
    m_sink->Begin(range, caption);
}

void CRenderProgressBar::End() {
    if (m_sink != nullptr) {
        m_sink->End();
        // Makes a repeated End, such as the destructor's, do nothing.
        m_sink = nullptr;
    }
}
