/*
 * Starts the editor and takes it down again. InitInstance returns false if the resource library or
 * the main window cannot be had; missing settings do not stop it. What it changes outside the
 * object, such as the key path, the installed library and the display name, is put back by
 * ExitInstance.
 */
#include "palette_editor/ui/App.h"

#include "foundation/ProgramFolders.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "palette_editor/ui/ColorListCtrl.h"
#include "palette_editor/ui/MainFrame.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/ProgramStart.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Shared.h"

#include <wx/app.h>
#include <wx/display.h>

#include <filesystem>
#include <optional>

namespace tintarium {

// Covers a start that failed halfway as well; after an explicit ExitInstance the second call does
// nothing.
CApp::~CApp() {
    ExitInstance();
}

bool CApp::InitInstance(const Options& options) {
    // Every store of the editor keeps its values under the editor's own key.
    SetApplicationKeyPath(GetEditorKeyPath());
    // Stays empty if loading fails on either path, which ends the start below.
    std::optional<platform::ScopedResourceLibrary> library;
    if (options.resourceLibrary.empty()) {
        if (auto loaded = platform::LoadProgramResources("QZ_RU", platform::Utf8ToCp1251("Нет модуля %s"), "Tintarium"))
            library.emplace(std::move(*loaded));
    } else if (auto loaded = platform::CResourceLibrary::Load(options.resourceLibrary)) {
        library.emplace(platform::InstallResourceLibrary(std::move(loaded)));
    }
    if (!library)
        return false;
    // Handing the library to the member keeps it installed after this function returns, until
    // ExitInstance clears the set.
    m_hooks.Add(std::move(*library));
    // The framework's own messages (a number out of range, ...) carry the program's title, as every box does.
    if (wxTheApp != nullptr) {
        // The old name is kept for ExitInstance. The new title is a resource text, so the library
        // must be in place by now.
        m_appDisplayName = platform::FromWx(wxTheApp->GetAppDisplayName());
        wxTheApp->SetAppDisplayName(platform::ToWx(LoadResString(IDS_APP_TITLE)));
        m_displayNameSet = true;
    }

    // The result is remembered because the last palette is reopened only from settings that were
    // really read.
    m_settingsLoaded = m_settings.Load();
    RemoveKilledSaves();

    m_frame = new CMainFrame(m_settings);
    if (!m_frame->Create()) {
        // wxWidgets top-level windows are removed with Destroy, not delete.
        m_frame->Destroy();
        m_frame = nullptr;
        return false;
    }
    wxTheApp->SetTopWindow(m_frame);
    // The start notice; a hand-over arrives while it waits.
    m_frame->SendStartNotice();
    PlaceMainWindow(options.screen);
    // Settings set aside at this start (damaged, or a newer version's) are said once the window is up.
    if (CString aside; GetSettingsSetAsideText(IDS_EDITOR_SETTINGS_SET_ASIDE, aside))
        EditorMessageBox(aside, MB_ICONEXCLAMATION);

    CString commandLine;
    // Joins the arguments with single spaces, so a path split at its blank comes together again:
    // "my" and "set.bpl" give "my set.bpl".
    for (const CString& argument : options.arguments)
        commandLine += (commandLine.empty() ? "" : " ") + argument;
    if (!commandLine.empty()) {
        m_frame->OpenPalettePath(UnquoteText(commandLine));
    } else if (m_settingsLoaded && m_settings.m_reopenLast && !m_frame->IsHandOver()) {
        // The error_code form returns false for a path that cannot be queried, where the other
        // form would throw.
        std::error_code ec;
        if (std::filesystem::is_regular_file(platform::ToOsPath(m_settings.m_lastPalette), ec))
            m_frame->OpenPalettePath(m_settings.m_lastPalette);
        if (m_settings.m_selectedRow >= 0)
            m_frame->SelectRow(m_settings.m_selectedRow);
        // Comes after the selection, so that the remembered top row settles the final scroll
        // position.
        if (m_settings.m_topRow >= 0)
            m_frame->ScrollRowToTop(m_settings.m_topRow);
    }

    if (m_frame->GetShortcuts().LoadFromRegistry())
        m_frame->ApplyShortcuts();
    return true;
}

void CApp::PlaceMainWindow(CSize screen) {
    // Without a usable size from the caller, the first display's full area is taken.
    if (screen.cx <= 0 || screen.cy <= 0) {
        const wxRect area = wxDisplay(0u).GetGeometry();
        screen = CSize(area.GetWidth(), area.GetHeight());
    }
    if (m_settings.m_maximized) {
        // Worked out before the record is overwritten with the full screen, or the window's normal
        // place would be lost.
        const RECT normal = GetStartWindowRect(m_settings.m_windowRect);
        m_settings.m_windowRect = RECT{0, 0, screen.cx, screen.cy};
        m_frame->ShowMaximized(CRect(m_settings.m_windowRect), CRect(normal));
    } else {
        const RECT r = GetStartWindowRect(m_settings.m_windowRect);
        m_settings.m_windowRect = r;
        // SetSize wants width and height where the record holds edges: left 100 and right 900 make
        // 800.
        m_frame->SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
        m_frame->Show();
        m_frame->Raise();
    }
    // Paints now, without waiting for the event loop, as the rest of the start may show a message
    // or load a palette.
    m_frame->Update();
}

int CApp::ExitInstance() {
    if (m_exited)
        return 0;
    // Set before the work, so a repeated call returns at the top and restores nothing twice.
    m_exited = true;
    if (m_displayNameSet && wxTheApp != nullptr)
        wxTheApp->SetAppDisplayName(platform::ToWx(m_appDisplayName));
    // Settings that wait for a store another program holds go in now, or beside it for the next start.
    if (const auto store = platform::SettingsStore::CurrentIfOpen())
        store->WriteWaitingBeforeExit();
    m_hooks.Clear();
    SetApplicationKeyPath(ProgramKeyPath);
    return 0;
}

} // namespace tintarium
