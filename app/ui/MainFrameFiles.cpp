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
#include "view/ui/TabView.h"


namespace {

constexpr UINT ID_FILE_OPEN = 32001;
constexpr UINT ID_FILE_SAVE = 32002;
constexpr UINT ID_FILE_SAVE_AS = 32003;
constexpr UINT kFirstRecentDesign = 20000;
constexpr UINT kLastRecentDesign = 20024;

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
    table.OnCommandRange(kFirstRecentDesign, kLastRecentDesign, [this](UINT id) { OnRecentDesign(id); });
}

void CMainFrame::OnFileOpen() {
    if (!SaveModifiedDesign())
        return;
    kMsgFinishAllDialogs.Send(m_view);
    CRect button;
    if (m_toolbar->IsShown() && m_toolbar->GetDropDownRect(ID_FILE_OPEN, button)) {
        CRecentFileDlg popup(GetRecentDesignList(), CPoint(button.left, button.bottom), this);
        if (m_settings.bHideMissingRecent)
            popup.RemoveMissingFiles();
        popup.DoModal();
        return;
    }
    m_view->OpenDesign();
}

void CMainFrame::OnRecentDesign(UINT command) {
    CString path;
    if (!GetRecentDesignList().GetByCommandId(static_cast<int>(command), path))
        return;
    if (!FileExists(path)) {
        MessageBoxText(LoadResString(IDS_DESIGN_MISSING) + "\n" + path, MB_ICONHAND);
        m_recentDesigns.Remove(path);
        return;
    }
    Refresh();
    // Cancel keeps the design and the entry.
    if (SaveModifiedDesign())
        m_view->OpenDesignFile(path);
}

void CMainFrame::OnDesignLoaded() {
    RebuildMainMenu();
    m_pane->SetDesign(&m_view->m_pattern);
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

void CMainFrame::AddRecentDesign(const CString& path, const CString& text, CBitmap& picture) {
    m_recentDesigns.Add(path, picture, &text);
}

void CMainFrame::PostSaveCommand() {
    // As the menu sends it, after the load has finished: the command's own gate and save road apply.
    PostMessage(this, WM_COMMAND, ID_FILE_SAVE);
}

void CMainFrame::RemoveRecentDesign(const CString& path) {
    m_recentDesigns.Remove(path);
}

CRecentFiles& CMainFrame::GetRecentDesignList() {
    return m_recentDesigns;
}
