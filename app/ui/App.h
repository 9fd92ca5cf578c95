#pragma once
// CApp: Stitchora's application object, made by the program's start-up once wx runs (or by a window test, so
// the real start-up is what the tests drive). It owns the settings record and the symbol sets, installs what it
// answers for, and runs the start-up and exit steps.

#include "app/AcceleratorStore.h"
#include "design/DesignAppSettings.h"
#include "foundation/AppData.h"
#include "palette/SymbolSet.h"

#include "platform/Hook.h"

#include <vector>

class CMainFrame;

class CApp : public IDesignAppSettings {
public:
    struct Options {
        CString resourceLibrary;        // full path; empty: Stitchora_RU in the program folder
        std::vector<CString> arguments; // the command line after the program name
        CSize screen{0, 0};             // empty: the display's
    };

    CApp();
    // Runs ExitInstance when it did not run yet.
    ~CApp() override;

    // InitInstance's steps; false ends the program (no resource library, a named file that cannot be opened).
    bool InitInstance(const Options& options);
    // Stores the symbol sets when they were read and frees the resource library; once.
    int ExitInstance();

    // IDesignAppSettings
    int GetBeadPaintMode() const override { return m_settings.nPaintMode; }
    void GetDefaultSymbolSet(CSymbolSet& set) const override;
    int FindNearestBeadSize(float width, float height) const override;
    CSymbolSetList* GetSymbolSetList() const override { return &m_symbolSets; }

private:
    void PlaceMainWindow(CSize screen);
    void InstallShortcuts();

    CAppData m_settings;
    mutable CSymbolSetList m_symbolSets;
    bool m_symbolSetsRead = false;
    bool m_settingsLoaded = false;
    bool m_exited = false;
    CMainFrame* m_frame = nullptr;
    // The resource library and what the application answers for, installed by InitInstance.
    platform::HookSet m_hooks;
};
