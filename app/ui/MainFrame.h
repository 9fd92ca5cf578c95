#pragma once
// CMainFrame: Stitchora's main window. A vertical sizer holds the menu bar and the toolbar above the splitter
// (design area with its rulers, control pane); the status bar at the bottom; timer 77 keeps the title. It answers the
// main-frame interfaces and the controls' up-calls while it exists and stores the settings when it closes.

#include "app/AcceleratorStore.h"
#include "app/FrameCommands.h"
#include "app/ProgramCommands.h"
#include "app/RecentFiles.h"
#include "app/ShellRules.h"
#include "controls/ControlsHost.h"
#include "design/DesignPasswordList.h"
#include "foundation/MainFrameInterfaces.h"
#include "platform/Files.h"
#include "platform/Link.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/SettledWork.h"
#include "resources/ids/Shared.h"
#include "view/DesignFileHost.h"
#include "view/ToolsServices.h"
#include "view/ViewToolHost.h"

#include <wx/eventfilter.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <optional>

class wxSplitterWindow;
class wxFlexGridSizer;
class wxPanel;
class CAppStatusBar;
class CTabView;
class CAppData;
class CBmToolbar;
class CMSOfficeMenu;
class COfficeMenuBar;
class CCaptionedProgress;
class wxWindowDisabler;
class CCtrlPane;
class CRulerBar;
class CToolWindow;

class CMainFrame : public CFrameWnd,
                   public IMainFrame,
                   public IPatternImage,
                   public IProgress,
                   public IControlsHost,
                   public IDesignFileHost,
                   public IViewToolHost,
                   public ILinkAnswerHost {
public:
    static constexpr UINT kTitleTimer = 77;
    static constexpr UINT kToolbarId = 0xE805;
    static constexpr UINT kMainMenu = 128;

    explicit CMainFrame(CAppData& settings);
    ~CMainFrame() override;

    // OnCreate and OnCreateClient: toolbar place, status bar, splitter with the two panes; the bars the
    // settings hide are toggled off once the loop runs.
    bool Create();

    // The design view as its window class (GetDesignView gives its handle).
    CTabView* GetTabView() const { return m_view; }

    // IMainFrame
    platform::WindowHandle GetStatusBar() override;
    void ClearStatusInfo() override;
    platform::WindowHandle GetDesignView() override;
    // The control pane's window; none before the frame is created.
    platform::WindowHandle GetControlPane() override;
    void EnableClose(bool enable) override;

    // IPatternImage
    bool HasPatternImage() override;
    IPatternImageLayer* GetPatternImage() override;
    void GetPhysicalSize(double& width, double& height) override;
    void GetPatternSize(CSize& size) override;

    // IProgress: a captioned progress over the status bar; the frame takes no input meanwhile.
    void BeginProgress(int range, const CString& text) override;
    void EndProgress() override;
    void SetProgressPos(int position) override;

    // IControlsHost
    bool HasPatternImageView() override;
    int GetZoomPercent() override;
    bool IsFitToWindow() override;
    void RequestScale(bool fit, int percent) override;
    void NotifyControlPane() override;
    void FocusDesignView() override;
    void ClearHoverMarkers() override;
    void SetBeadViewMode(int mode) override;
    void SetCursorMode(int mode) override;
    // The toolbar page of the preferences refills its list after a drop from its tree.
    void RefillButtonList(int index) override;
    bool GetShortcutText(UINT command, CString& text) override;

    // IViewToolHost: the control pane's colour and tool, the toolbar's bead view mode and the status bar.
    bool GetCurColor(CPaletteColor& color, int& index) const override;
    int GetDrawTool() const override;
    int GetBeadViewMode() const override { return m_beadViewMode; }
    int GetCurEffect() const override;
    int GetCurPartIndex() const override;
    void UpdatePaletteList(bool keepPosition, int part) override;
    void SelectPartColor(int part, const CString& mfgCode) override;
    void AddPartColorToList(int part, const CPaletteColor& color, int index) override;
    void SelectBeadShape(int shape) override;
    void SelectControlPaneItem(int shape) override;
    void ShowStatusText(const CString& text, int style) override;
    void ShowBeadInfo(const CBeadHit* hit) override;
    bool IsToolDialogOpen() const override;
    CCtrlPane* GetCtrlPane() const { return m_pane; }

    CAcceleratorStore& GetShortcuts() { return m_shortcuts; }

    bool AreRulersShown() const;
    void ShowRulers(bool show);
    // The splitter gives the design area the client width less the control pane, or all of it.
    void ShowControlPane();
    void HideControlPane();
    bool SaveModifiedDesign();
    void UpdateFrameTitle();
    // The status bar's design and palette texts, repainted only when one changed.
    void UpdateStatusTexts();

    CBmToolbar* GetToolbar() const { return m_toolbar; }
    CAppStatusBar* GetAppStatusBar() const { return m_statusBar; }
    // The main menu (null when the resources have none).
    CMSOfficeMenu* GetMainMenu() const { return m_menu.get(); }
    // Shows the shortcut keys' texts beside the menu's commands.
    void AppendMenuShortcutTexts();
    // Loads menu 128 again and prunes it for the design's bead shapes; the shortcut texts go with the old one.
    void RebuildMainMenu();
    // Files made by the design reader since start; deleted when the frame closes.
    int AddTempFile(const CString& path);

    // The password gate for the view's design (0 edit, 1 export): true when the command may go on.
    bool CheckDesignPassword(int kind);

    // IDesignFileHost
    void AddRecentDesign(const CString& path, const CString& text, CBitmap& picture) override;
    void RemoveRecentDesign(const CString& path) override;
    void FinishRecentDesign() override;
    void RegisterTempFile(const CString& path) override { AddTempFile(path); }
    void PostSaveCommand() override;
    // The list with every thumbnail made.
    CRecentFiles& GetRecentDesignList();

    // The window other programs find under the class name, and its answers (MainFrameLink.cpp).
    platform::Link::Endpoint& GetLinkEndpoint() { return m_link; }
    void RaiseMainWindow() override;
    void UpdateWizardImagePage() override;

    // The update rules' view of the frame, the view and the design.
    CFrameCommandState GetCommandStateRecord() const;
    // Whether the window a command opens has been registered by its folder.
    bool HasCommandWindow(UINT id) const;

    // The pane lays itself out again at its size (a part of it switched on or off, its panel's height) and
    // shows it at once.
    void RelayoutControlPane();

private:
    void RegisterCommands();
    void RegisterWindowCommands();
    // What became of the design shown when a command meant to put another in its place.
    enum class EReplacement { Replaced, Kept, HandedOn };
    // The save question, then `replace`. A "No" drops the design's edits only once another design has taken
    // its place: a design that stays (a chooser cancelled, a file refused) keeps them, and the exit still asks.
    // HandedOn leaves the answer to what `replace` started (the recent design it posted, the wizard).
    void ReplaceDesign(const std::function<EReplacement()>& replace);
    void SettleSetAsideEdits(bool replaced);
    void OpenNewDesignWizard();
    void RunNewDesignWizard(IToolsServices& tools);
    // The windows of the design that the wizard's opening closes, with where each stood (wxDefaultPosition for
    // one with no window of its own); nullopt where none was open. The star's side window keeps its own place
    // beside the pane.
    struct CWindowsOfDesign {
        std::optional<wxPoint> symmetricPaint;
        std::optional<wxPoint> wordChart;
        bool starSide = false;
    };
    static CWindowsOfDesign NoteWindowsOfDesign(const CTabViewToolWindows& windows);
    void ReopenWindowsOfDesign(const CWindowsOfDesign& closed);
    void RegisterDesignWindowCommands(platform::CCommandTable& table);
    void RegisterImportAndOutputCommands(platform::CCommandTable& table);
    void BindDisabledListMarking();
    // The command table's commands and the tool windows' messages (MainFrameCommands.cpp).
    void RegisterFrameCommands();
    void RegisterFrameMessages();
    void OnFrameCommand(UINT id);
    void OnBeadEffect(UINT id);
    void OnSymbolMode(UINT id);
    bool OnDesignCommand(UINT id);
    void OnViewCommand(UINT id);
    void ShowBeadShapeMenu();
    void ShowCommandMenu(UINT menuId, const CPoint& screenPoint);
    void PostFrameCommand(UINT id);
    CToolsCall MakeToolsCall();
    void OpenRowsWindow(IToolsServices& tools);
    void OnStarMarkers();
    static void CloseViewWindow(CToolWindow*& window);
    void OpenLink();
    void CloseLink();
    // Open, save, save as, the sibling imports and the recent designs (MainFrameFiles.cpp).
    void RegisterFileCommands();
    void OnFileOpen();
    void OnRecentDesign(UINT command);
    // The bead view mode box follows the shown design after every load.
    void OnDesignLoaded();
    // Menu 128 with the toolbar's pictures, the bead shapes the design does not offer pruned away.
    bool BuildMainMenu();
    // BuildMainMenu with the check items and colours, shown above the toolbar.
    void SetUpMainMenu();
    static void RegisterCheckItems();
    static void SetDefaultMenuColorItems();
    void OnClose(wxCloseEvent& event);
    // Every modeless window the frame owns closes while the view and the pane still stand.
    void CloseToolWindows();
    void OnTimer(wxTimerEvent& event);
    void ToggleToolbar();
    void ToggleStatusBar();

    CAppData& m_settings;
    wxSplitterWindow* m_splitter = nullptr;
    wxPanel* m_designArea = nullptr;
    wxFlexGridSizer* m_designGrid = nullptr;
    CBmToolbar* m_toolbar = nullptr;
    std::unique_ptr<CMSOfficeMenu> m_menu;
    COfficeMenuBar* m_menuBar = nullptr;
    wxPanel* m_controlPane = nullptr;
    CCtrlPane* m_pane = nullptr;
    CRulerBar* m_rulers[2] = {};
    CTabView* m_view = nullptr;
    CAppStatusBar* m_statusBar = nullptr;
    wxTimer m_timer;
    CFrameTitleKeeper m_title;
    std::vector<CString> m_tempFiles;
    bool m_closeEnabled = true;
    // The design whose edits the last "No" to the save question set aside, until it is replaced or stays.
    struct CSetAsideEdits {
        platform::Uuid guid;
        CString path;
    };
    std::optional<CSetAsideEdits> m_setAsideEdits;
    std::unique_ptr<CCaptionedProgress> m_progress;
    std::unique_ptr<wxWindowDisabler> m_modalState;
    CAcceleratorStore m_shortcuts;
    // The bead view mode chosen on the toolbar, which the control pane is given too.
    int m_beadViewMode = 0;
    int m_cursorMode = 0;
    CDesignPasswordList m_passwords;
    CRecentFiles m_recentDesigns{"RecentDesignMenu_11_Jan_2013", ID_RECENT_DESIGN_FIRST, 16};
    // The design last opened or saved, entered in m_recentDesigns with its thumbnail once the windows have
    // settled (the thumbnail is not seen before): sooner when the list is used, the picture is to be replaced or
    // user input comes first.
    struct CPendingRecent {
        CString path;
        CString text;
    };
    std::optional<CPendingRecent> m_pendingRecent;
    std::unique_ptr<platform::CSettledWork> m_recentWork;
    // The design view painted at least once; a design opened before that waits for it (OnFirstViewPaint).
    bool m_viewPainted = false;
    bool m_waitsForFirstPaint = false;
    void OnFirstViewPaint(wxPaintEvent& event);
    CRecentFileLst m_recentOriginals{ID_RECENT_PICTURE_FIRST, "RecentOriginalMenu_11_Jan_2013", 16};
    platform::HookSet m_interfaces;
    platform::Link::Endpoint m_link;
    unsigned m_linkWatch = 0;
    CString m_statusTexts[2];
};
