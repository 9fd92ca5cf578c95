#pragma once
// CMainFrame: the editor's only top-level window. It carries the owner-drawn menu, the toolbar, the two-pane
// status bar and the colour list; it is found by other programs under the editor's window class, owns the recent
// list and the undo store, routes every command and stores the settings when it closes.

#include "app/AcceleratorStore.h"
#include "palette_editor/CommonUndo.h"
#include "palette_editor/EditorCommands.h"
#include "palette_editor/EditorLink.h"
#include "palette_editor/EditorSettings.h"
#include "palette_editor/PaletteWork.h"
#include "palette_editor/RecentPalettes.h"
#include "platform/Link.h"
#include "platform/dc/Gdi.h"
#include "platform/ui/FrameWnd.h"
#include "resources/ids/QZ_RU.h"

#include <chrono>
#include <memory>

class CMSOfficeMenu;
class COfficeMenuBar;
class wxToolBar;

namespace tintarium {

class CColorListCtrl;
class CEyeDropperAreaDlg;
class CFindBeadDlg;
class CGroupActionDlg;

class CMainFrame : public CFrameWnd, public IPaletteViewHost {
public:
    static constexpr UINT kMainMenu = 127;

    explicit CMainFrame(CEditorSettings& settings);
    ~CMainFrame() override;
    bool Create();

    CAcceleratorStore& GetShortcuts() { return m_shortcuts; }
    platform::Link::Endpoint& GetEndpoint() { return m_endpoint; }
    bool IsHandOver() const { return m_handOverFlag != 0; }

    bool OpenPalettePath(const CString& path);
    void UpdateTitle();
    // The frame's accelerators and the menu's key texts from the shortcut table.
    void ApplyShortcuts();
    // Code 100 to the main program, when it runs.
    void SendStartNotice();
    void SelectRow(int item);
    void ScrollRowToTop(int item);
    // The colour under the pointer, as the capture window reports it.
    void OnCaptureReadout(COLORREF color, bool buttonHeld);
    // The capture window's hot key: the last captured colour is added.
    void AddLastCapturedColor();

    // The list shows the item selected until what this answers goes; then the earlier selection and scroll
    // position come back.
    std::shared_ptr<void> ShowListItem(int item);

    // IPaletteViewHost
    void ListChanged() override;
    void TitleChanged() override { UpdateTitle(); }
    void PaletteReplaced() override { m_undo.Clear(); }
    bool AskSavePath(UINT titleId, CString& path) override;

private:
    void RegisterCommands();
    bool BuildMainMenu();
    void BuildToolbar();
    void BeginUndoStep();
    void CommitUndoStep();
    bool OtherInstanceExists();
    CEditorState State();
    void OnClose(wxCloseEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnEditColor();
    void OnAddColor();
    void OnDeleteColor();
    void OnOpen();
    void OnSaveAs();
    void OnImportCsv();
    void OnRecent(UINT id);
    void OnStartupOptions();
    void OnChooseColumns();
    void OnManual();
    void OnPixelViewer();
    void OnOpenDropDown();
    void AddCapturedColor(COLORREF color);
    // The palette as the list holds it now, edits and marks not yet taken over included: what a colour is looked
    // up in.
    const ::CColorSet& ListedPalette();
    void ToggleBar(wxWindow* bar);
    void RegisterDialogCommands();
    void OnPaletteProperties();
    void OnPackageData();
    void OnFindColor();
    void OnGroupActions();
    void OnGroupClosed();
    void OnToggleCapture();
    // Pane 0 emptied of the capture's readout, for good.
    void ClearCaptureReadout();
    // The colour dialog (or not, as the capture window's options say), then the colour goes in after the
    // selected row.
    void AddColorShared(CPaletteColor color, const CString& title);

    CEditorSettings& m_settings;
    CPaletteWork m_work;
    CEditorLink m_link;
    CCommonUndo m_undo;
    bool m_undoSnapshotWritten = true; // the last BeginUndoStep's
    CRecentPaletteList m_recent;
    CAcceleratorStore m_shortcuts;
    std::unique_ptr<CMSOfficeMenu> m_menu;
    COfficeMenuBar* m_menuBar = nullptr;
    wxToolBar* m_toolbar = nullptr;
    wxWindow* m_statusPane = nullptr;
    CColorListCtrl* m_list = nullptr;
    platform::Link::Endpoint m_endpoint;
    unsigned m_linkWatch = 0;
    BYTE m_handOverFlag = 0;
    CString m_statusText;
    bool m_statusModified = false;
    // Whether another editor runs, asked at most every few seconds.
    bool m_otherInstance = false;
    std::chrono::steady_clock::time_point m_otherInstanceAsked{};
    CFindBeadDlg* m_find = nullptr;
    CGroupActionDlg* m_group = nullptr;
    CEyeDropperAreaDlg* m_eyeDropper = nullptr;
    COLORREF m_lastCaptured = CLR_INVALID;
};

} // namespace tintarium
