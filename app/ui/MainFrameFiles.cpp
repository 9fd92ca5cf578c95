// The main frame's file commands: open (with the recent-designs popup), save, save as, the sibling imports and
// the recent-design commands the popup posts.
#include "app/ui/MainFrame.h"
#include "view/ui/CtrlPane.h"

#include "app/PreferenceRules.h"
#include "app/ui/AppStatusBar.h"
#include "app/ui/RecentFileDlg.h"
#include "controls/ui/BmToolbar.h"
#include "foundation/AppData.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/RulerBar.h"
#include "view/TabViewCore.h"
#include "view/ui/TabView.h"

#include <chrono>

namespace {

// The windows have settled once nothing was painted for this long (the paints of a design just opened, the tool
// bar's animation of the boxes it enables or greys).
constexpr auto kSettledAfter = std::chrono::milliseconds(100);

} // namespace

void CMainFrame::RegisterFileCommands() {
    platform::CCommandTable& table = Commands();
    auto design = [this](CCmdUI* ui) { ui->Enable(m_view != nullptr && m_view->HasDesign() ? TRUE : FALSE); };
    table.OnCommand(ID_FILE_OPEN, [this](UINT) { OnFileOpen(); });
    table.OnUpdate(ID_FILE_OPEN, [this](CCmdUI* ui) { ui->Enable(IsToolDialogOpen() ? FALSE : TRUE); });
    table.OnCommand(ID_FILE_SAVE, [this](UINT) { m_view->SaveDesign(); });
    table.OnUpdate(ID_FILE_SAVE, design);
    table.OnCommand(ID_FILE_SAVE_AS, [this](UINT) { m_view->SaveDesignAs(); });
    table.OnUpdate(ID_FILE_SAVE_AS, design);
    table.OnCommandRange(ID_RECENT_DESIGN_FIRST, ID_RECENT_DESIGN_LAST, [this](UINT id) { OnRecentDesign(id); });
}

void CMainFrame::OnFileOpen() {
    ReplaceDesign([this] {
        kMsgFinishAllDialogs.Send(m_view);
        CRect button;
        if (m_toolbar->IsShown() && m_toolbar->GetDropDownRect(ID_FILE_OPEN, button)) {
            CRecentFileDlg popup(GetRecentDesignList(), CPoint(button.left, button.bottom), this);
            if (m_settings.bHideMissingRecent)
                popup.RemoveMissingFiles();
            // The entry chosen comes as a recent-design command, which opens it.
            return popup.DoModal() == IDOK ? EReplacement::HandedOn : EReplacement::Kept;
        }
        return m_view->OpenDesign() ? EReplacement::Replaced : EReplacement::Kept;
    });
}

void CMainFrame::OnRecentDesign(UINT command) {
    CString path;
    if (!GetRecentDesignList().GetByCommandId(static_cast<int>(command), path))
        return;
    if (!FileExists(path)) {
        MessageBoxText(LoadResString(IDS_DESIGN_MISSING) + "\n" + path, MB_ICONHAND);
        m_recentDesigns.Remove(path);
        SettleSetAsideEdits(false);
        return;
    }
    Refresh();
    // Cancel keeps the design and the entry.
    ReplaceDesign([this, &path] { return m_view->OpenDesignFile(path) ? EReplacement::Replaced : EReplacement::Kept; });
}

void CMainFrame::OnDesignLoaded() {
    RebuildMainMenu();
    m_pane->SetDesign(&m_view->m_pattern, m_view->AreOpenCountsCurrent());
    m_statusBar->Repaint();
    UpdateFrameTitle();
    // The bead view modes apply to peyote and brick designs.
    const int kind = m_view->m_pattern.m_kind;
    m_toolbar->EnableComboCtrl(m_view->HasDesign() && kind >= 1 && kind <= 10);
    // The rulers number each design in its own unit.
    if (m_view->HasDesign())
        for (CRulerBar* ruler : m_rulers)
            ruler->SetUnitMode(DesignRulerUnit(m_view->m_pattern));
    m_beadViewMode = 0;
}

// The thumbnail, resampled from the whole picture, takes tens of milliseconds for a picture of a few megabytes:
// it is made once the windows have settled, from the view's picture as it was drawn for the design.
void CMainFrame::AddRecentDesign(const CString& path, const CString& text, CBitmap&) {
    FinishRecentDesign();
    m_pendingRecent = CPendingRecent{path, text};
    if (!m_recentWork)
        m_recentWork = std::make_unique<platform::CSettledWork>([this] { FinishRecentDesign(); }, kSettledAfter);
    // A design opened at start-up, before the window was ever painted, has settled nothing yet: the quiet is
    // counted from the design view's first paint, not from the open, so the first content is not held back.
    if (IsApplicationStarting() && m_view != nullptr && !m_viewPainted) {
        if (!m_waitsForFirstPaint) {
            m_waitsForFirstPaint = true;
            m_view->Bind(wxEVT_PAINT, &CMainFrame::OnFirstViewPaint, this);
        }
        return;
    }
    m_recentWork->Schedule();
}

void CMainFrame::OnFirstViewPaint(wxPaintEvent& event) {
    event.Skip();
    m_viewPainted = true;
    if (!m_waitsForFirstPaint)
        return;
    m_waitsForFirstPaint = false;
    // Taken out after the paint's handlers have run: an unbind from within the walk would cut it.
    CallAfter([this] {
        m_view->Unbind(wxEVT_PAINT, &CMainFrame::OnFirstViewPaint, this);
        if (m_pendingRecent && m_recentWork)
            m_recentWork->Schedule();
    });
}

void CMainFrame::FinishRecentDesign() {
    if (!m_pendingRecent)
        return;
    const CPendingRecent pending = std::move(*m_pendingRecent);
    m_pendingRecent.reset();
    m_recentWork->Cancel();
    // The thumbnail is made from the whole picture.
    if (m_view != nullptr)
        m_view->FinishPicture();
    IPatternImageView* image = m_view != nullptr ? m_view->GetPatternImageView() : nullptr;
    if (image != nullptr && image->GetBitmap() != nullptr)
        m_recentDesigns.Add(pending.path, *image->GetBitmap(), &pending.text);
}

void CMainFrame::PostSaveCommand() {
    // As the menu sends it, after the load has finished: the command's own gate and save road apply.
    PostMessage(this, WM_COMMAND, ID_FILE_SAVE);
}

void CMainFrame::RemoveRecentDesign(const CString& path) {
    FinishRecentDesign();
    m_recentDesigns.Remove(path);
}

CRecentFiles& CMainFrame::GetRecentDesignList() {
    FinishRecentDesign();
    return m_recentDesigns;
}
