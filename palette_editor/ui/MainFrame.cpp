/*
 * Builds the editor's main window and carries commands from menu, toolbar, keys and list to
 * m_work, which holds the palette and its list. Create puts the parts together and
 * RegisterCommands ties command ids to handlers; a handler changes m_work, after which the title,
 * the list view and the status pane are brought up to date, the last of these at idle time.
 * Commands that need an undo step call BeginUndoStep and then CommitUndoStep, mostly both before
 * the change, since the snapshot must show the earlier state. Other running instances reach the
 * frame through an endpoint whose descriptor the GLib main loop watches. OnClose gathers the
 * window's state into the settings and cuts that link before the window is destroyed.
 */
#include "palette_editor/ui/MainFrame.h"

#include "controls/ControlsHost.h"
#include "controls/MSOfficeMenu.h"
#include "controls/ui/OfficeMenuBar.h"
#include "controls/ui/OfficeMenuPopup.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "palette/PaletteFiles.h"
#include "palette_editor/EditorCommands.h"
#include "palette_editor/ui/ColorDlg.h"
#include "palette_editor/ui/ColorListCtrl.h"
#include "palette_editor/ui/PaletteDialogs.h"
#include "palette_editor/ui/PrvPalFileDlg.h"
#include "palette_editor/ui/ShortcutDlg.h"
#include "palette_editor/ui/SmallDialogs.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/Shell.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Tooltips.h"
#include "platform/ui/WxString.h"
#include "resources/ids/QZ_RU.h"
#include "resources/ids/Shared.h"

#include <glib-unix.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <filesystem>

namespace tintarium {

namespace {

// The ids of the recent palettes run on from here, so an id less kFirstRecent is the entry's place
// in the list.
constexpr UINT kFirstRecent = ID_RECENT_PALETTE_FIRST;
constexpr UINT kLastRecent = kFirstRecent + 16;
constexpr int kListId = 7;
constexpr auto kInstanceCheckPause = std::chrono::seconds(2);

// The toolbar's buttons and the icons of the menu's commands.
constexpr std::pair<UINT, UINT> kCommandIcons[] = {
    {ID_FILE_NEW_PALETTE, 150}, {ID_FILE_OPEN_PALETTE, 151}, {ID_FILE_SAVE_PALETTE, 152}, {ID_PALETTE_PROPERTIES, 210},
    {ID_PALETTE_PDF, 153},      {ID_EDIT_UNDO, 165},         {ID_EDIT_REDO, 166},         {ID_EDIT_COLOR, 157},
    {ID_ADD_COLOR, 158},        {ID_DELETE_COLOR, 159},      {ID_CAPTURE_COLOR, 156},     {ID_FIND_COLOR, 164},
    {ID_PACKAGE_DATA, 211},     {ID_CHOOSE_COLUMNS, 163},    {ID_SHORTCUT_KEYS, 167},     {ID_APP_ABOUT, 160}};

// Gives an invalid bitmap when the resource library or the icon is missing, so a caller that needs
// a picture tests IsOk first.
wxBitmap IconBitmap(UINT id, int size) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    if (!library)
        return wxBitmap();
    const auto icon = library->Icon(id, size);
    return icon ? wxBitmap(platform::ToWxImage(*icon)) : wxBitmap();
}

// The texts of the menu's shortcut column come from the frame's table.
class CShortcutTexts : public IControlsHost {
public:
    // Keeps the store by reference; ApplyShortcuts makes this object on the stack for one call.
    explicit CShortcutTexts(CAcceleratorStore& store) : m_store(store) {}
    // From here to RefillButtonList the interface gets fixed answers and empty bodies; the
    // shortcut text is the one thing this host supplies.
    bool HasPatternImageView() override { return false; }
    int GetZoomPercent() override { return 100; }
    bool IsFitToWindow() override { return false; }
    void RequestScale(bool, int) override {}
    void NotifyControlPane() override {}
    void FocusDesignView() override {}
    void ClearHoverMarkers() override {}
    void SetBeadViewMode(int) override {}
    void SetCursorMode(int) override {}
    void RefillButtonList(int) override {}
    bool GetShortcutText(UINT command, CString& text) override {
        // Accelerator tables hold commands as 16-bit values, hence the narrowing.
        return m_store.GetShortcutText(static_cast<WORD>(command), text);
    }

private:
    CAcceleratorStore& m_store;
};

// Status pane 1: the image of the modified state and the count of marked colours, on the scroll-bar colour.
class CStatusPane : public wxWindow {
public:
    explicit CStatusPane(wxStatusBar* bar) : wxWindow(bar, wxID_ANY) {
        // The system then does not clear the background, so OnPaint has to fill the whole pane
        // itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        const platform::CResourceLibrary* library = platform::GetResourceLibrary();
        // Without the strip the pane still works and shows its text alone.
        if (const auto strip = library ? library->Bitmap(129) : std::nullopt)
            m_images = platform::ToWxImage(*strip);
        Bind(wxEVT_PAINT, &CStatusPane::OnPaint, this);
        // The status bar does not lay out child windows, so the pane follows its field by hand.
        // Skip is needed for the bar to place its own fields.
        bar->Bind(wxEVT_SIZE, [this, bar](wxSizeEvent& event) {
            event.Skip();
            Place(bar);
        });
        Place(bar);
    }
    void SetState(const CString& text, bool modified) {
        m_text = text;
        m_modified = modified;
        Refresh(false);
    }

private:
    void Place(wxStatusBar* bar) {
        // Before the bar has its height its fields have none either (GTK refuses a negative size).
        wxRect field;
        if (bar->GetFieldRect(1, field) && field.width > 0 && field.height > 0)
            SetSize(field);
    }
    void OnPaint(wxPaintEvent&) {
        wxPaintDC dc(this);
        const wxSize size = GetClientSize();
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_SCROLLBAR)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
        // The strip is a row of 16-pixel pictures. The modified state takes picture 2 at x = 32,
        // the other picture 1 at x = 16; the test below wants a strip at least 48 or 32 wide for
        // them.
        const int image = m_modified ? 2 : 1;
        if (m_images.IsOk() && m_images.GetWidth() >= 16 * (image + 1))
            dc.DrawBitmap(wxBitmap(m_images.GetSubImage(wxRect(16 * image, 0, 16, std::min(16, m_images.GetHeight())))),
                          0, std::max(0, (size.GetHeight() - 16) / 2), true);
        dc.SetTextForeground(wxColour(0, 0, 0x80));
        const wxString text = platform::ToWx(m_text);
        // Starts two pixels right of the picture. The max keeps the text from starting above the
        // pane when it is taller than the pane.
        dc.DrawText(text, 18, std::max(0, (size.GetHeight() - dc.GetTextExtent(text).GetHeight()) / 2));
    }

    wxImage m_images;
    CString m_text;
    bool m_modified = false;
};

// Called by the GLib main loop when the endpoint has something to read. Returning
// G_SOURCE_CONTINUE keeps the watch alive. The frame comes as a bare pointer, so the watch must be
// removed before the frame is gone.
gboolean ServeLink(gint, GIOCondition, gpointer frame) {
    static_cast<CMainFrame*>(frame)->GetEndpoint().ProcessPending();
    return G_SOURCE_CONTINUE;
}

} // namespace

CMainFrame::CMainFrame(CEditorSettings& settings)
    : CFrameWnd(nullptr, LoadResString(IDS_APP_TITLE)), m_settings(settings), m_work(*this), m_link(m_work) {}

// Handles a frame destroyed without OnClose, which otherwise has removed the watch and zeroed its
// id. The box owners are dropped so that later message boxes do not take a dead window as their
// parent.
CMainFrame::~CMainFrame() {
    if (m_linkWatch)
        g_source_remove(m_linkWatch);
    DropEditorBoxOwner(this);
    SetMessageBoxOwner(nullptr);
}

bool CMainFrame::Create() {
    // The sizer comes first because the menu bar, the toolbar and the list add themselves to it,
    // and that order is their order from top to bottom.
    SetSizer(new wxBoxSizer(wxVERTICAL));
    if (wxBitmap icon = IconBitmap(127, 32); icon.IsOk()) {
        wxIcon frameIcon;
        frameIcon.CopyFromBitmap(icon);
        SetIcon(frameIcon);
    }
    BuildMainMenu();
    BuildToolbar();
    m_list = new CColorListCtrl(this, kListId, m_work.GetList());
    GetSizer()->Add(m_list, 1, wxEXPAND);
    auto* status = CreateStatusBar(2, wxSTB_DEFAULT_STYLE, platform::WxCommandId(ID_VIEW_STATUS_BAR));
    // The marks pane as wide as its longest line in the bar's font ("отмечено 9999 из 9999 цветов") after the
    // state picture (the text starts 18 pixels in), with room for the field's border.
    const int marksWidth = std::max(
        170,
        status->GetTextExtent(platform::ToWx(FormatString(LoadResString(IDS_MARKED_OF_COLORS).c_str(), 9999, 9999))).x +
            18 + 16);
    // In wxStatusBar a negative width is a share of what is left, so pane 0 stretches while pane 1
    // keeps its width.
    const int widths[] = {-1, marksWidth};
    status->SetStatusWidths(2, widths);
    m_statusPane = new CStatusPane(status);

    // The stored settings must be in the list model before ApplyViewParameters further down passes
    // them to the control.
    m_work.GetList().LoadSettings();
    m_work.GetList().EnableRowDrag(true);
    // Goes through the command, so editing from the list and from the menu end in the same
    // handler.
    m_list->m_onEdit = [this] { ExecuteCommand(ID_EDIT_COLOR); };
    m_list->m_onContextMenu = [this](const wxPoint& point) {
        CMSOfficeMenu menu;
        if (menu.LoadMenuById(141) && menu.GetSubMenu(0))
            TrackOfficePopupMenu(menu.GetSubMenu(0), point.x, point.y, this, 0);
    };
    m_list->m_onDropFile = [this](const CString& path, int item) { m_work.OnDropFile(path, item); };
    m_list->m_onMarkChanged = [this] { ListChanged(); };

    m_link.m_onHandOver = [this] { m_handOverFlag = 1; };
    // CallAfter puts the adding off to a later turn of the event loop, so the link's callback
    // returns at once. The colour is copied into both lambdas because the outer call is over by
    // then.
    m_link.m_onCapturedColor = [this](COLORREF color) { CallAfter([this, color] { AddCapturedColor(color); }); };
    // Every message is followed by a refresh of list and title, whatever it carried. If the
    // endpoint cannot be opened the editor runs without the link, and m_linkWatch stays unset.
    if (m_endpoint.Open(TintariumWndClass, [this](DWORD, const COPYDATASTRUCT& data) {
            const LRESULT answer = m_link.OnCopyData(data);
            ListChanged();
            UpdateTitle();
            return answer;
        }))
        m_linkWatch = g_unix_fd_add(m_endpoint.Fd(), G_IO_IN, &ServeLink, this);

    RegisterCommands();
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    Bind(wxEVT_ACTIVATE, &CMainFrame::OnActivate, this);
    m_recent.Load();
    SetMessageBoxOwner(this);
    SetEditorBoxOwner(this);
    SetSize(wxSize(600, 500));
    Layout();
    m_list->ApplyViewParameters();
    // Starts on an empty palette; the title is made after it because it takes in the document's
    // name.
    m_work.ClearPalette();
    UpdateTitle();
    return true;
}

// Works on a local menu and stores it only once it has loaded. On failure no menu bar is added,
// and Create goes on without one.
bool CMainFrame::BuildMainMenu() {
    auto menu = std::make_unique<CMSOfficeMenu>();
    if (!menu->LoadMenuById(kMainMenu))
        return false;
    std::vector<std::pair<UINT, UINT>> icons(std::begin(kCommandIcons), std::end(kCommandIcons));
    menu->SetCommandIcons(icons);
    // Cleared before adding, so the two commands would not be listed twice if the menu were built
    // again.
    ClearCheckBoxCommands();
    AddCheckBoxCommand(ID_VIEW_TOOLBAR);
    AddCheckBoxCommand(ID_VIEW_STATUS_BAR);
    // The menu moves into the member first: the bar refers to *m_menu, which must stay alive as
    // long as the bar.
    m_menu = std::move(menu);
    m_menuBar = new COfficeMenuBar(this, *m_menu);
    GetSizer()->Add(m_menuBar, 0, wxEXPAND);
    return true;
}

void CMainFrame::BuildToolbar() {
    m_toolbar = new wxToolBar(this, platform::WxCommandId(ID_VIEW_TOOLBAR), wxDefaultPosition, wxDefaultSize,
                              wxTB_FLAT | wxTB_HORIZONTAL);
    m_toolbar->SetToolBitmapSize(wxSize(24, 24));
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    // With no library or no toolbar resource the bar is still created, only without buttons.
    const auto toolbar = library ? library->Toolbar(127) : std::nullopt;
    if (toolbar) {
        for (UINT command : toolbar->commands) {
            // Command 0 in the resource stands for a separator.
            if (command == 0) {
                m_toolbar->AddSeparator();
                continue;
            }
            // Stays 0 for a command that the icon table does not list.
            UINT icon = 0;
            for (auto [c, i] : kCommandIcons)
                if (c == command)
                    icon = i;
            CString tip = LoadResString(command);
            // Command strings hold a long text, a line break and a short tip. "Opens a
            // palette\nOpen" gives "Open"; a string without a break is used whole.
            if (const size_t line = tip.find('\n'); line != CString::npos)
                tip = tip.substr(line + 1);
            m_toolbar->AddTool(platform::WxCommandId(command), wxString(), IconBitmap(icon, 24), platform::ToWx(tip),
                               command == ID_FILE_OPEN_PALETTE ? wxITEM_DROPDOWN : wxITEM_NORMAL);
        }
    }
    // Has to follow the adding of the tools, which wxToolBar does not show before it.
    m_toolbar->Realize();
    // A button's tip would stay over the dialog it opens, and over any other.
    platform::HideTooltipsWhenModal();
    // Runs for every button. Without Skip the event would end here and the command would not reach
    // the frame.
    m_toolbar->Bind(wxEVT_TOOL, [](wxCommandEvent& event) {
        platform::HideTooltipUntilLeft(nullptr);
        event.Skip();
    });
    // The arrow beside the open button sends its own event; a click on the button itself still
    // goes the usual way to OnOpen.
    m_toolbar->Bind(
        wxEVT_TOOL_DROPDOWN, [this](wxCommandEvent&) { OnOpenDropDown(); },
        platform::WxCommandId(ID_FILE_OPEN_PALETTE));
    GetSizer()->Add(m_toolbar, 0, wxEXPAND);
}

// Shows the recent palettes under the open button, or nothing at all when there are none. The ids
// come from the recent range, so a choice ends in OnRecent just as it does from the main menu.
void CMainFrame::OnOpenDropDown() {
    if (m_recent.GetEntries().empty())
        return;
    wxMenu menu;
    for (size_t i = 0; i < m_recent.GetEntries().size(); ++i)
        menu.Append(platform::WxCommandId(kFirstRecent + static_cast<UINT>(i)),
                    platform::ToWx(m_recent.GetEntries()[i]));
    m_toolbar->PopupMenu(&menu, m_toolbar->ScreenToClient(wxGetMousePosition()));
}

// Fills the frame's command table. The handlers capture this and read the members when they run,
// so dialogs and palettes opened later are seen without registering again.
void CMainFrame::RegisterCommands() {
    platform::CCommandTable& t = Commands();

    t.OnCommand(ID_FILE_NEW_PALETTE, [this](UINT) {
        if (!m_work.AskSaveChanges())
            return;
        m_work.ClearPalette();
        // An empty path makes the palette a new document, no longer tied to the file that was open
        // before. The title depends on it and is set afterwards.
        m_work.SetPath(CString());
        UpdateTitle();
    });
    t.OnCommand(ID_FILE_OPEN_PALETTE, [this](UINT) { OnOpen(); });
    t.OnCommand(ID_FILE_SAVE_PALETTE, [this](UINT) {
        {
            // The inner braces end the guard as soon as the saving is done, before the title is
            // updated.
            CListPositionGuard position(*m_list);
            m_work.Save();
        }
        UpdateTitle();
    });
    t.OnCommand(ID_FILE_SAVE_PALETTE_AS, [this](UINT) { OnSaveAs(); });
    t.OnCommand(ID_FILE_IMPORT_CSV, [this](UINT) { OnImportCsv(); });
    t.OnCommand(ID_COPY_COLOR_TO_INSTANCE, [this](UINT) {
        // Looks for the peer at this moment instead of using the remembered answer of
        // OtherInstanceExists, which may be up to two seconds old; if the peer has gone, nothing
        // is sent.
        if (const auto peer = CEditorLink::FindOtherInstance(&m_endpoint))
            m_link.SendSelectedColor(*peer);
    });
    t.OnCommand(ID_COPY_PALETTE_TO_INSTANCE, [this](UINT) {
        if (const auto peer = CEditorLink::FindOtherInstance(&m_endpoint))
            m_link.SendPaletteFile(*peer);
    });
    // Close sends the close event, so leaving by the menu passes the same question about unsaved
    // changes in OnClose as the window's own button.
    t.OnCommand(ID_APP_EXIT, [this](UINT) { Close(); });
    t.OnCommand(ID_EDIT_COLOR, [this](UINT) { OnEditColor(); });
    t.OnCommand(ID_ADD_COLOR, [this](UINT) { OnAddColor(); });
    t.OnCommand(ID_DELETE_COLOR, [this](UINT) { OnDeleteColor(); });
    t.OnCommand(ID_NUMBER_COLORS, [this](UINT) {
        // Both calls come before the renumbering: the snapshot has to hold the palette as it was,
        // and the step is then kept at once.
        BeginUndoStep();
        CommitUndoStep();
        CListPositionGuard position(*m_list);
        m_work.TakeListOrder();
    });
    t.OnCommand(ID_CHOOSE_COLUMNS, [this](UINT) { OnChooseColumns(); });
    t.OnCommand(ID_VIEW_TOOLBAR, [this](UINT) { ToggleBar(m_toolbar); });
    t.OnUpdate(ID_VIEW_TOOLBAR, [this](CCmdUI* ui) { ui->SetCheck(m_toolbar && m_toolbar->IsShown()); });
    t.OnCommand(ID_VIEW_STATUS_BAR, [this](UINT) { ToggleBar(GetStatusBar()); });
    t.OnUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) { ui->SetCheck(GetStatusBar() && GetStatusBar()->IsShown()); });
    // The loop's values are captured by copy, since the handlers run long after the loop has
    // ended.
    for (auto [id, how] : {std::pair<UINT, int>{ID_MARK_ALL, 0}, {ID_CLEAR_MARKS, 1}, {ID_INVERT_MARKS, 2}}) {
        t.OnCommand(id, [this, how](UINT) { m_work.ChangeMarks(how); });
    }
    for (auto [id, mark] : {std::pair<UINT, BYTE>{ID_SET_ALL_MARKS, 1}, {ID_CLEAR_ALL_MARKS, 0}}) {
        t.OnCommand(id, [this, mark](UINT) {
            BeginUndoStep();
            CommitUndoStep();
            m_work.SetAllMarks(mark);
        });
    }
    t.OnCommand(ID_EDIT_UNDO, [this](UINT) {
        // A failed undo is reported with the reason that the undo store kept.
        if (!m_undo.Undo(m_work))
            TellUndoSnapshotFailed(kUndoNotMade, m_undo.GetLastError());
    });
    t.OnCommand(ID_EDIT_REDO, [this](UINT) { m_undo.Redo(m_work); });
    t.OnCommand(ID_STARTUP_OPTIONS, [this](UINT) { OnStartupOptions(); });
    t.OnCommand(ID_APP_ABOUT, [this](UINT) { CAboutDlg(this).DoModal(); });
    t.OnCommand(ID_SHORTCUT_KEYS, [this](UINT) {
        CCustShortcutKeyDlg dialog(kMainMenu, kMainMenu, m_menu.get(), this);
        if (dialog.DoModal() != IDOK)
            return;
        // The dialog's table replaces the frame's only after OK; ApplyShortcuts then makes it take
        // effect.
        m_shortcuts = dialog.GetTable();
        ApplyShortcuts();
    });
    t.OnCommand(ID_HELP_MANUAL, [this](UINT) { OnManual(); });
    t.OnCommand(ID_PIXEL_VIEWER, [this](UINT) { OnPixelViewer(); });
    // A command with the rule Always needs no update handler. The others work out the whole state
    // afresh whenever their item is updated, which is why the costly part of State is remembered.
    for (const CEditorCommand& command : GetEditorCommands())
        if (command.rule != EEnable::Always)
            t.OnUpdate(command.id,
                       [this, rule = command.rule](CCmdUI* ui) { ui->Enable(tintarium::IsEnabled(rule, State())); });
    RegisterDialogCommands();
    t.OnCommandRange(kFirstRecent, kLastRecent, [this](UINT id) { OnRecent(id); });
    // The palette now open is ticked and cannot be chosen again. Names are compared without regard
    // to case, and a document without a path matches no entry.
    t.OnUpdateRange(kFirstRecent, kLastRecent, [this](CCmdUI* ui) {
        CString path;
        const bool current = m_recent.GetEntry(ui->m_nID - kFirstRecent, path) && !m_work.GetPath().empty() &&
                             platform::Cp1251CompareNoCase(path, m_work.GetPath()) == 0;
        ui->SetCheck(current ? 1 : 0);
        ui->Enable(!current);
    });
}

// Gathers what the enabling rules look at into one value. Selected row and mark column are
// negative when there is none, hence the tests against 0.
CEditorState CMainFrame::State() {
    CEditorState state;
    state.handOver = m_work.IsHandOver();
    state.rowSelected = m_work.GetSelectedIndex() >= 0;
    state.colorCount = m_work.GetPalette().GetColorCount();
    state.rowCount = m_work.GetList().GetItemCount();
    state.markColumnShown = m_work.GetList().GetMarkColumnPosition() >= 0;
    state.canUndo = m_undo.CanUndo();
    state.canRedo = m_undo.CanRedo();
    state.findOpen = m_find != nullptr;
    state.groupOpen = m_group != nullptr;
    // Asked only where it matters, and then at most every few seconds.
    state.otherInstance = (state.rowSelected || state.colorCount > 0) && OtherInstanceExists();
    return state;
}

// Layout gives a hidden bar's room to the list. The status bar is not in the sizer: the frame
// places it, and needs a size event to do so again.
void CMainFrame::ToggleBar(wxWindow* bar) {
    if (!bar)
        return;
    bar->Show(!bar->IsShown());
    Layout();
    if (bar == GetStatusBar())
        SendSizeEvent();
}

// Update handlers ask this again and again, so the search for a peer is made at most once in two
// seconds. Asked at 10.0 s, it gives the same answer at 11.9 s and searches again at 12.0 s. The
// time is noted even when no peer was found.
bool CMainFrame::OtherInstanceExists() {
    const auto now = std::chrono::steady_clock::now();
    if (now - m_otherInstanceAsked >= kInstanceCheckPause) {
        m_otherInstanceAsked = now;
        m_otherInstance = CEditorLink::FindOtherInstance(&m_endpoint).has_value();
    }
    return m_otherInstance;
}

// Remembers whether the snapshot could be written, because the failure is reported in
// CommitUndoStep. A step begun and not committed is how a cancelled edit leaves nothing to undo.
void CMainFrame::BeginUndoStep() {
    m_undoSnapshotWritten = m_undo.BeginStep(m_work);
}

// Needs BeginUndoStep first. A snapshot that was not written is not committed, so either failure
// ends in a single message.
void CMainFrame::CommitUndoStep() {
    // The change goes ahead: the palette is whole in the editor, only its undo step is missing.
    if (!m_undoSnapshotWritten || !m_undo.CommitStep(true))
        TellUndoSnapshotFailed(kUndoStepNotKept, m_undo.GetLastError());
}

// Brings the list control in line with the model; does nothing while there is no control yet.
void CMainFrame::ListChanged() {
    if (m_list)
        m_list->Sync();
}

void CMainFrame::UpdateTitle() {
    SetTitle(platform::ToWx(LoadResString(IDS_APP_TITLE) + " - " + m_work.GetDocumentTitle()));
}

// A row outside the list is ignored, so callers may pass a computed place, but a new row must be
// inserted before it can be selected.
void CMainFrame::SelectRow(int item) {
    if (item < 0 || item >= m_work.GetList().GetItemCount())
        return;
    m_work.SelectRow(item);
    m_list->EnsureVisible(item);
    m_list->SetFocus();
}

// The control can only make a row visible, so the last row of the wanted page is asked for as
// well. With 20 rows to a page, row 30 of 100 also asks for row 49, which leaves 30 on top. Near
// the end the last row is the limit: row 95 asks for row 99 and stands lower in the window.
void CMainFrame::ScrollRowToTop(int item) {
    if (item < 0 || item >= m_list->GetItemCount())
        return;
    m_list->EnsureVisible(item);
    const int last = std::min(item + m_list->GetCountPerPage() - 1, m_list->GetItemCount() - 1);
    m_list->EnsureVisible(last);
}

// Fills path only after OK; a cancelled dialog or an empty name gives false, and the caller then
// saves nothing. A palette without a file starts in the palette folder with no name proposed.
bool CMainFrame::AskSavePath(UINT titleId, CString& path) {
    const bool floss = m_work.GetPalette().m_kind == 1;
    // A palette that has a file proposes its folder and name.
    const CString& current = m_work.GetPath();
    // FileNameStart divides the path: the part from there on is the name, and the part before it
    // serves as the folder below.
    const CString name = current.empty() ? CString() : current.substr(platform::FileNameStart(current));
    CFileDialog dialog(FALSE, ".bpl", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LoadResString(floss ? IDS_FLOSS_PALETTE_FILTER : IDS_BEAD_PALETTE_FILTER), this);
    dialog.SetTitle(LoadResString(titleId));
    CString folder;
    if (!current.empty())
        folder = current.substr(0, platform::FileNameStart(current));
    else
        m_work.GetPalette().GetPaletteFolder(folder);
    dialog.SetInitialFolder(folder);
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return !path.empty();
}

// Path, recent list and title change only after the file has been read, so a failed opening does
// not put a bad file among the recent ones.
bool CMainFrame::OpenPalettePath(const CString& path) {
    if (!m_work.OpenPaletteFile(path))
        return false;
    m_work.SetPath(path);
    m_list->Refresh();
    m_recent.Add(path);
    UpdateTitle();
    return true;
}

// Unsaved changes are settled before the chooser appears; a false answer ends the command with the
// palette untouched.
void CMainFrame::OnOpen() {
    if (!m_work.SaveModified())
        return;
    // The program's small icon, for the chooser's frame.
    wxIcon icon;
    if (wxBitmap bitmap = IconBitmap(127, 16); bitmap.IsOk())
        icon.CopyFromBitmap(bitmap);
    CPrvPalFileDlg dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                          LoadResString(IDS_PALETTE_OPEN_FILTER), this, icon);
    dialog.SetTitle(LoadResString(IDS_CHOOSE_PALETTE_FILE_TITLE));
    CString folder;
    // With an error code is_regular_file returns false instead of throwing, for instance when a
    // folder on the way cannot be read.
    std::error_code ec;
    // The last palette's folder is proposed only while that file still exists; otherwise the
    // folder that belongs to the current kind of palette is used.
    if (!m_settings.m_lastPalette.empty() &&
        std::filesystem::is_regular_file(platform::ToOsPath(m_settings.m_lastPalette), ec))
        folder = m_settings.m_lastPalette.substr(0, platform::FileNameStart(m_settings.m_lastPalette));
    else
        GetPaletteOpenFolder(folder, m_work.GetPalette().m_kind);
    dialog.SetInitialFolder(folder);
    if (dialog.DoModal() == IDOK)
        OpenPalettePath(dialog.GetPathName());
}

void CMainFrame::OnSaveAs() {
    CString path;
    if (!AskSavePath(IDS_SAVE_EDITOR_PALETTE_AS, path))
        return;
    {
        CListPositionGuard position(*m_list);
        m_work.SaveAs(path);
    }
    UpdateTitle();
}

void CMainFrame::OnImportCsv() {
    if (!m_work.AskSaveChanges())
        return;
    CFileDialog dialog(TRUE, ".csv", CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LoadResString(IDS_CSV_PALETTE_FILTER), this);
    dialog.SetTitle(LoadResString(IDS_IMPORT_CSV_TITLE));
    if (dialog.DoModal() != IDOK)
        return;
    Refresh();
    CString failure;
    if (m_work.ImportCsv(dialog.GetPathName(), &failure)) {
        // The imported colours have no palette file of their own yet, so the path of the former
        // palette must not stay with them.
        m_work.SetPath(CString());
        UpdateTitle();
    } else {
        EditorMessageBox(failure, MB_ICONSTOP);
    }
}

void CMainFrame::OnEditColor() {
    // Only a start value: GetSelectedColor fills it in, and without a selection the command ends.
    CPaletteColor color = MakeNewColor(CRgbColor(0, 0, 0));
    int row = -1;
    if (!m_work.GetSelectedColor(color, row))
        return;
    const int item = m_work.GetSelectedIndex();
    // The snapshot is taken before the dialog, but the step is committed only after the colour has
    // been replaced. Cancelling, or a replacement that fails, adds no undo step.
    BeginUndoStep();
    CColorDlg dialog(color, item, 157, LoadResString(IDS_EDIT_COLOR_TITLE), this, false, false, m_work.GetList(),
                     m_work.GetPalette().GetNameText());
    // Lets the dialog have another row shown in this window while it is open.
    dialog.m_showItem = [this](int shown) { return ShowListItem(shown); };
    if (dialog.DoModal() != IDOK)
        return;
    if (m_work.ReplaceSelectedColor(dialog.GetResultColor())) {
        m_work.SetModified(true);
        CommitUndoStep();
    } else {
        EditorMessageBox("CMainFrame::OnEditModifyColor() - SetSelectedPalette() - Unexpected Error", MB_ICONSTOP);
    }
}

void CMainFrame::OnAddColor() {
    // While the eye dropper is open the command takes the path shared with it and skips the colour
    // dialog below.
    if (m_eyeDropper) {
        AddColorShared(MakeNewColor(CRgbColor(255, 255, 255)), LoadResString(IDS_ADD_SELECTED_COLOR));
        return;
    }
    CPaletteColor color = MakeNewColor(CRgbColor(0, 0, 0));
    color.m_index = m_work.NextColorIndex();
    CString title = LoadResString(ID_ADD_COLOR);
    // The part before the line break becomes the title, the opposite half to the one the toolbar
    // takes for its tip.
    if (const size_t line = title.find('\n'); line != CString::npos)
        title.erase(line);
    CColorDlg dialog(color, -1, 158, title, this, true, true, m_work.GetList(), m_work.GetPalette().GetNameText());
    dialog.m_showItem = [this](int shown) { return ShowListItem(shown); };
    if (dialog.DoModal() != IDOK)
        return;
    // After OK and before the first change, so a cancelled dialog costs no snapshot.
    BeginUndoStep();
    CommitUndoStep();
    const int selected = m_work.GetSelectedIndex();
    // Below the selected row, or at the end without a selection: row 4 selected gives 5. The place
    // is counted in list rows, so it is held to the number of colours when it is used for the
    // palette.
    const int at = selected >= 0 ? selected + 1 : m_work.GetList().GetItemCount();
    m_work.GetPalette().InsertColor(dialog.GetResultColor(), std::min(at, m_work.GetPalette().GetColorCount()));
    m_work.InsertRow(at, dialog.GetResultColor(), m_work.GetPalette().GetColorCount() - 1);
    // Must follow InsertRow: with a place at the end, the row does not exist before it and
    // SelectRow would ignore the call.
    SelectRow(at);
    m_work.SetModified(true);
}

// Selects the colour if the list already has it, and otherwise inserts it beside its nearest
// neighbour. A nearest row 12 at distance 9 gives the new colour place 12, ahead of that
// neighbour; at distance 0 nothing is added and row 12 is just selected.
void CMainFrame::AddCapturedColor(COLORREF color) {
    int distance = 0;
    // In the list's order: the nearest colour's place in the palette is its row.
    const int nearest =
        ListedPalette().FindNearestColor(GetRValue(color), GetGValue(color), GetBValue(color), distance);
    // Nothing marked: the colour goes at the end.
    const int at = nearest >= 0 ? nearest : m_work.GetList().GetItemCount();
    // Both tests are needed: with no nearest colour the distance alone does not show that the
    // colour is missing.
    if (distance != 0 || nearest < 0) {
        BeginUndoStep();
        CommitUndoStep();
        const CString code =
            FormatString(LoadResString(IDS_CAPTURED_RGB).c_str(), GetRValue(color), GetGValue(color), GetBValue(color));
        CPaletteColor added = MakeNewColor(CRgbColor(GetRValue(color), GetGValue(color), GetBValue(color)), code);
        m_work.GetPalette().InsertColor(added, std::min(at, m_work.GetPalette().GetColorCount()));
        m_work.InsertRow(at, added, -1);
        m_work.SetModified(true);
    }
    SelectRow(at);
}

void CMainFrame::OnDeleteColor() {
    CPaletteColor color = MakeNewColor(CRgbColor(0, 0, 0));
    int row = -1;
    if (!m_work.GetSelectedColor(color, row))
        return;
    const CString text = FormatString(LoadResString(IDS_CONFIRM_DELETE_COLOR).c_str(), color.m_mfgCode.c_str());
    // The question names the colour by its code. The undo step is begun only after a yes, so a
    // refusal changes nothing.
    if (EditorMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    BeginUndoStep();
    CommitUndoStep();
    m_work.DeleteColor(color.m_mfgCode, m_work.GetSelectedIndex());
}

void CMainFrame::OnRecent(UINT id) {
    CString path;
    // The entry is looked up first, so an id without an entry does not raise the question about
    // unsaved changes.
    if (!m_recent.GetEntry(id - kFirstRecent, path) || !m_work.SaveModified())
        return;
    std::error_code ec;
    if (std::filesystem::is_regular_file(platform::ToOsPath(path), ec)) {
        OpenPalettePath(path);
        return;
    }
    // The file is gone, so its entry leaves the list before the user is told.
    m_recent.Remove(path);
    EditorMessageBox(FormatString(LoadResString(IDS_FILE_DOES_NOT_EXIST).c_str(), path.c_str()), MB_ICONINFORMATION);
}

void CMainFrame::OnStartupOptions() {
    CStartupOpt dialog(m_settings.m_reopenLast, m_settings.m_recentLength, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_settings.m_reopenLast = dialog.m_reopen != 0;
    m_settings.m_recentLength = dialog.m_length;
    // The new length holds at once; the settings themselves are written in OnClose.
    m_recent.SetMax(m_settings.m_recentLength);
}

void CMainFrame::OnChooseColumns() {
    CColorListModel& model = m_work.GetList();
    CSelectDisplayingColumnsDlg dialog(model.GetColumns(), model.GetRememberSelection(), this);
    if (dialog.DoModal() != IDOK)
        return;
    // The order matters: the model gets the new columns, the control is set up from them, and only
    // then are the rows filled in again.
    model.SetColumns(dialog.GetChosenColumns());
    model.SetRememberSelection(dialog.GetRememberSelection());
    m_list->ApplyViewParameters();
    model.FillList(true);
    // The sort marks its column's header only once the rows are sorted.
    m_list->UpdateHeaders();
    ListChanged();
}

void CMainFrame::OnManual() {
    const CString path = platform::GetProgramFolder() + "/DOC/tintarium_ru.doc";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(platform::ToOsPath(path), ec)) {
        // The literals here are UTF-8 while the program's strings are CP1251, so the text is
        // converted and the path joined on as it is.
        EditorMessageBox(platform::Utf8ToCp1251("Нет файла\n") + path, MB_ICONSTOP);
        return;
    }
    // Also when the desktop's opener takes longer than the wait to find no program.
    const auto tell = [path](platform::Shell::Result result) {
        // The other results need no message. The path is captured by copy because this may run
        // after OnManual has returned.
        if (result == platform::Shell::Result::NoProgram)
            EditorMessageBox(platform::Utf8ToCp1251("Необходимо установить приложение для чтения doc-документации\n") +
                                 path,
                             MB_ICONSTOP);
    };
    // The same function takes the result known by the end of the wait and, as a callback, one that
    // comes later.
    tell(platform::Shell::Open(path, platform::Shell::kOpenWait, tell));
}

void CMainFrame::OnPixelViewer() {
    const CString path = platform::GetProgramFolder() + "/Grainlens";
    std::error_code ec;
    // Tested before starting, so that a missing program is named to the user.
    if (!std::filesystem::is_regular_file(platform::ToOsPath(path), ec)) {
        EditorMessageBox(FormatString(LoadResString(IDS_FILE_DOES_NOT_EXIST).c_str(), path.c_str()), MB_ICONSTOP);
        return;
    }
    platform::Shell::Start(path);
}

// Keys and menu texts are set from the same table, so the menu shows the keys that work. Without a
// menu only the keys are set.
void CMainFrame::ApplyShortcuts() {
    SetAcceleratorTable(platform::WxAcceleratorTable(m_shortcuts.GetAccelEntries()));
    if (m_menu) {
        CShortcutTexts texts(m_shortcuts);
        m_menu->AppendShortcutTexts(texts);
    }
}

void CMainFrame::SendStartNotice() {
    CEditorLink::SendStartNotice();
}

// Idle events come often, so text and modified state are compared with what was last shown and an
// unchanged pair costs no repaint. Handlers therefore need not update the status pane themselves.
void CMainFrame::OnIdle(wxIdleEvent& event) {
    event.Skip();
    // Stands before the early return, so an open find dialog gets its count even when the status
    // text is unchanged.
    if (m_find)
        m_find->ShowMarkedCount(m_work.GetList().CountMarkedRows());
    const CString text = m_work.GetStatusText();
    const bool modified = m_work.IsModified();
    if (text == m_statusText && modified == m_statusModified)
        return;
    m_statusText = text;
    m_statusModified = modified;
    if (wxStatusBar* status = GetStatusBar())
        status->SetStatusText(platform::ToWx(text), 1);
    // The cast holds because Create puts nothing but a CStatusPane into this member.
    if (m_statusPane)
        static_cast<CStatusPane*>(m_statusPane)->SetState(text, modified);
}

void CMainFrame::OnActivate(wxActivateEvent& event) {
    event.Skip();
    if (!event.GetActive())
        return;
    // A box or dialog shown while the window manager was still taking this window on (a palette named on the
    // command line that cannot be read) would stay behind it, and the window would look frozen: it comes up.
    CallAfter([this] {
        // Looks for shown modal dialogs that belong directly to this frame; a dialog opened from
        // another dialog has a different parent and is passed over.
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(window);
                dialog != nullptr && dialog->IsModal() && dialog->IsShown() && dialog->GetParent() == this)
                dialog->Raise();
    });
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    // A close that cannot be refused skips the question; otherwise a false answer from
    // SaveModified keeps the window open with nothing stored.
    if (event.CanVeto() && !m_work.SaveModified()) {
        event.Veto();
        return;
    }
    // The changes are saved or given up by now, and the palette no longer counts as modified while
    // the window goes down.
    m_work.SetModified(false);
    // The widths are read from the control while it still exists and must be stored before
    // SaveSettings below writes them out.
    m_list->StoreColumnWidths();
    m_settings.m_selectedRow = m_work.GetSelectedIndex();
    // An empty list has no top row, which is kept as -1.
    m_settings.m_topRow = m_list->GetItemCount() > 0 ? m_list->GetTopItem() : -1;
    m_settings.m_lastPalette = m_work.GetPath();
    m_settings.m_maximized = IsMaximized() ? 1 : 0;
    const CRect kept = GetRectToKeep();
    m_settings.m_windowRect = RECT{kept.left, kept.top, kept.right, kept.bottom};
    m_settings.Save();
    m_recent.Save();
    m_work.GetList().SaveSettings();
    // The link is cut before Destroy because wxWidgets deletes a frame later, from the event loop,
    // and a message arriving in between would reach a window on its way out.
    m_endpoint.Close();
    if (m_linkWatch) {
        g_source_remove(m_linkWatch);
        // Zeroed so that the destructor does not remove the same source again.
        m_linkWatch = 0;
    }
    Destroy();
}

} // namespace tintarium
