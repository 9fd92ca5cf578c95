// The main window as other programs of the suite find it: the palette editor's messages come in on the link's
// socket, served from the GLib loop.
#include "app/ui/MainFrame.h"

#include "foundation/ProgramNames.h"
#include "view/UpperServices.h"
#include "view/ui/TabView.h"

#include <glib-unix.h>

namespace {

gboolean ServeFrameLink(gint, GIOCondition, gpointer frame) {
    static_cast<CMainFrame*>(frame)->GetLinkEndpoint().ProcessPending();
    return G_SOURCE_CONTINUE;
}

} // namespace

void CMainFrame::OpenLink() {
    // The sender waits for the answer, so it is quick and never shows a window.
    if (m_link.Open(StitchoraWndClass,
                    [this](DWORD, const COPYDATASTRUCT& data) { return AnswerLinkMessage(data.dwData, *this); }))
        m_linkWatch = g_unix_fd_add(m_link.Fd(), G_IO_IN, &ServeFrameLink, this);
}

void CMainFrame::CloseLink() {
    if (m_linkWatch != 0) {
        g_source_remove(m_linkWatch);
        m_linkWatch = 0;
    }
    m_link.Close();
}

void CMainFrame::RaiseMainWindow() {
    Raise();
    Update();
}

void CMainFrame::UpdateWizardImagePage() {
    if (IToolsServices* tools = GetToolsServices(); tools != nullptr && m_view != nullptr)
        tools->UpdateWizardImagePage(*m_view);
}
