#include "view/RenderProgress.h"

namespace {
IRenderProgress* g_renderProgress = nullptr;
}

IRenderProgress* GetRenderProgress() {
    return g_renderProgress;
}

IRenderProgress* SetRenderProgress(IRenderProgress* sink) {
    IRenderProgress* before = g_renderProgress;
    g_renderProgress = sink;
    return before;
}

void CRenderProgressBar::Begin(int range, const CString& caption) {
    End();
    if (caption.empty() || g_renderProgress == nullptr) {
        return;
    }
    m_sink = g_renderProgress;
    m_sink->Begin(range, caption, kRenderProgressStart, kRenderProgressEnd);
}

void CRenderProgressBar::End() {
    if (m_sink != nullptr) {
        m_sink->End();
        m_sink = nullptr;
    }
}
