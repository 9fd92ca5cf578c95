#include "app/ui/App.h"

#include "app/ShellRules.h"
#include "app/ui/MainFrame.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/ClipboardText.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/ProgramFolders.h"
#include "foundation/RegistryKey.h"
#include "foundation/StringResources.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/ProgramStart.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "platform/ui/CommandIds.h"
#include "view/TabViewCore.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/TabView.h"

#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/display.h>

namespace {

CString FormatText(UINT id, const CString& argument) {
    const CString pattern = LoadResString(id);
    std::vector<char> text(pattern.size() + argument.size() + 1);
    std::snprintf(text.data(), text.size(), pattern.c_str(), argument.c_str());
    return text.data();
}

// The file a command line names must open for reading as a regular file, as the document it stands for.
bool CanOpenForReading(const CString& path) {
    const std::string os = platform::ToOsPath(path);
    struct stat st {};
    if (stat(os.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int fd = open(os.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

} // namespace

CApp::CApp() = default;

CApp::~CApp() {
    ExitInstance();
    SetAppData(nullptr);
}

void CApp::GetDefaultSymbolSet(CSymbolSet& set) const {
    m_symbolSets.GetDefaultSet(set);
}

int CApp::FindNearestBeadSize(float width, float height) const {
    return m_settings.beadSizes.empty() ? -1 : m_settings.FindNearestBeadSize(width, height);
}

bool CApp::InitInstance(const Options& options) {
    SetApplicationStarting(true);
    std::optional<platform::ScopedResourceLibrary> library;
    if (options.resourceLibrary.empty()) {
        if (auto loaded =
                platform::LoadProgramResources("Stitchora_RU", platform::Utf8ToCp1251("Нет модуля <%s>"), "Stitchora"))
            library.emplace(std::move(*loaded));
    } else if (auto loaded = platform::CResourceLibrary::Load(options.resourceLibrary)) {
        library.emplace(platform::InstallResourceLibrary(std::move(loaded)));
    }
    if (!library) {
        SetApplicationStarting(false);
        return false;
    }
    m_hooks.Add(std::move(*library));

    m_settingsLoaded = m_settings.Load();
    SetAppData(&m_settings);
    RemoveKilledSaves();
    m_hooks.Add(InstallDesignAppSettings(this));
    m_symbolSets.LoadFromRegistry();
    m_symbolSetsRead = true;

    bool open = false;
    bool namedOnCommandLine = false;
    // The arguments as one command line, as the Windows program received it.
    CString commandLine;
    for (const CString& argument : options.arguments)
        commandLine += (commandLine.empty() ? "" : " ") + argument;
    CString named;
    if (!commandLine.empty())
        UnquoteCommandLine(commandLine, named);
    if (!named.empty() && FileExists(named)) {
        open = namedOnCommandLine = true;
        m_settings.strLastDesign = named;
    }
    if (!open && m_settingsLoaded && m_settings.bReopenLastDesign && FileExists(m_settings.strLastDesign))
        open = true;

    // What the command line names as the document, a quoted empty name being none.
    const bool namesDocument = !commandLine.empty() && commandLine != "\"\"";
    if (namesDocument && !CanOpenForReading(named)) {
        MessageBoxText(FormatText(IDS_FAILED_TO_OPEN_DOC, named), MB_ICONEXCLAMATION);
        SetApplicationStarting(false);
        return false;
    }

    m_frame = new CMainFrame(m_settings);
    if (!m_frame->Create()) {
        m_frame->Destroy();
        m_frame = nullptr;
        SetApplicationStarting(false);
        return false;
    }
    wxTheApp->SetTopWindow(m_frame);

    // The last run ended inside a design load: that design is not opened again, and the user is told once the
    // main window is on the screen.
    CString marker;
    time_t when = 0;
    const bool crashedInLoad = CAppRegistryKey().GetLatestNonLoadedDesign(marker, when) && !marker.empty();
    if (crashedInLoad)
        open = false;

    m_frame->UpdateFrameTitle();
    // A design named on the command line opens on a first run too; the remembered one needs loaded settings.
    const bool opening = open && (m_settingsLoaded || namedOnCommandLine) && FileExists(m_settings.strLastDesign);
    // The tool bar and menus show what can be done before the window first appears: a control whose state
    // changes once it is on the screen repaints, and the toolkit's boxes play a state animation. The bar's
    // controls are built enabled, as they stay with a design open.
    if (!opening)
        m_frame->UpdateCommandUI();
    PlaceMainWindow(options.screen);
    m_frame->Update();
    if (crashedInLoad) {
        SetClipboardText(marker, m_frame);
        MessageBoxText(FormatText(IDS_EARLIER_LOAD_ERROR, marker), MB_ICONHAND);
        CAppRegistryKey().ClearLatestNonLoadedDesign();
    }
    // Settings set aside at this start (damaged, or a newer version's) are said once the window is up.
    if (CString aside; GetSettingsSetAsideText(IDS_SETTINGS_SET_ASIDE, aside))
        MessageBoxText(aside, MB_ICONEXCLAMATION);

    if (opening) {
        const CString path = m_settings.strLastDesign;
        CTabView* view = m_frame->GetTabView();
        view->OpenDesignFile(path);
        // The counts and texts the opened design gives the panes are in place for the window's first paint,
        // rather than painted a second time once the queued update runs.
        if (view->HasDesignChangesPending())
            view->ShowDesignChanges();
    }
    InstallShortcuts();
    m_frame->UpdateFrameTitle();
    m_frame->UpdateCommandUI();
    SetApplicationStarting(false);
    return true;
}

void CApp::PlaceMainWindow(CSize screen) {
    if (screen.cx <= 0 || screen.cy <= 0) {
        const wxRect area = wxDisplay(0u).GetGeometry();
        screen = CSize(area.width, area.height);
    }
    CStartPlacement placement = GetStartPlacement(m_settings, screen);
    if (placement.maximized) {
        // The size the restore button gives is the one the user left. Before there is one (the record's default
        // rectangle, as on the first start), it is one that shows the whole tool bar, the zoom box at its end,
        // rather than a default too narrow for the bar and the status bar's items.
        if (m_settings.rcWindow == CAppData().rcWindow)
            placement.normal = m_frame->WidenedForWholeToolbar(placement.normal);
        m_settings.rcWindow = placement.rect;
        m_frame->ShowMaximized(placement.rect, placement.normal);
        return;
    }
    m_frame->SetSize(placement.rect.left, placement.rect.top, placement.rect.Width(), placement.rect.Height());
    m_frame->Show();
    m_frame->Raise();
    m_frame->Layout();
    m_frame->ShowControlPane();
}

void CApp::InstallShortcuts() {
    // The frame keeps the store: the controls ask it for the texts shown beside the commands.
    CAcceleratorStore& store = m_frame->GetShortcuts();
    if (!store.LoadFromRegistry())
        return;
    m_frame->SetAcceleratorTable(platform::WxAcceleratorTable(store.GetAccelEntries()));
    m_frame->AppendMenuShortcutTexts();
}

int CApp::ExitInstance() {
    if (m_exited)
        return 0;
    m_exited = true;
    if (m_symbolSetsRead)
        m_symbolSets.SaveToRegistry();
    // Settings that wait for a store another program holds go in now, or beside it for the next start; told
    // while the resource library is still there.
    if (const auto store = platform::SettingsStore::CurrentIfOpen())
        store->WriteWaitingBeforeExit();
    m_hooks.Clear();
    return 0;
}
