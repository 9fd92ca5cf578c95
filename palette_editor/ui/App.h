#pragma once
// CApp: the editor's application object. It brings the program up in a fixed order (its settings key, the
// resource library, the settings record, the main window at its remembered place, the palette of the command
// line or the last one) and owns the settings record, which the main window writes when it closes.

#include "palette_editor/EditorSettings.h"
#include "platform/Hook.h"

#include <vector>

namespace tintarium {

class CMainFrame;

class CApp {
public:
    struct Options {
        CString resourceLibrary;        // full path; empty: QZ_RU in the program folder
        std::vector<CString> arguments; // the command line after the program name
        CSize screen{0, 0};             // empty: the display's
    };

    CApp() = default;
    ~CApp();
    bool InitInstance(const Options& options);
    int ExitInstance();

private:
    void PlaceMainWindow(CSize screen);

    CEditorSettings m_settings;
    bool m_settingsLoaded = false;
    bool m_exited = false;
    CMainFrame* m_frame = nullptr;
    platform::HookSet m_hooks;
    CString m_appDisplayName;
    bool m_displayNameSet = false;
};

} // namespace tintarium
