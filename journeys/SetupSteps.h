#pragma once
// Stitchora_Setup as a person walks it: its wizard's first pages up to the chosen folder, and its real start-up
// with the windows on the test display; UnInstall's window as the installed uninstaller shows it.

#include "journeys/JourneySupport.h"

#include "platform/CodePage.h"
#include "platform/Resources.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "programs/ProgramRoots.h"
#include "setup/ui/SetupWizard.h"
#include "uninstall/ui/UninstallDlg.h"

#include <gtest/gtest.h>

#include <chrono>

extern "C" const platform::ResourceDirectory* StitchoraResources_UnInstallResources();

namespace journey {

// The wizard's welcome page (where `welcome` runs first, when given), the licence accepted and `folder` typed
// on the folder page, each page left by Next: the steps added next act on the page after the folder's.
inline platform::uitest::CDialogScript& WalkSetupToFolder(platform::uitest::CDialogScript& script,
                                                         const fs::path& folder,
                                                         platform::uitest::CDialogScript::Step welcome = nullptr) {
    script.When(kSetupSheetId);
    if (welcome)
        script.Then(std::move(welcome));
    return script.Press(ID_WIZNEXT).Tick(1001).Press(ID_WIZNEXT).Type(1006, CJourneyHome::Cp(folder)).Press(ID_WIZNEXT);
}

// The set-up's real start-up, as its desktop entry starts it; the loop runs on until its windows are gone.
// False when it refused to start.
inline bool RunSetup() {
    platform::HookSet hooks;
    ProgramStartOptions start;
    start.systemWindowHooks = false;
    const bool started = StartStitchoraSetupWith(hooks, start);
    platform::uitest::PumpEvents();
    return started;
}

// The set-up went through every window of the script and its last box said that it installed the suite.
inline void ExpectInstalled(platform::uitest::CDialogScript& script) {
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_FALSE(script.Recorder().Boxes().empty());
    EXPECT_EQ(platform::Cp1251ToUtf8(script.Recorder().Boxes().back().text), "Установка программы успешно завершена");
}

// The set-up walked to Finish into `folder` (made when it asks) as WalkSetupToFolder walks it, `groupPage` run on
// the program group page when given, the finish page shot as "setup-done" and its box that starts the program
// unticked (the journeys start it themselves); it installed the suite.
inline void InstallToFolder(const fs::path& folder, CScreenshots& shots,
                            platform::uitest::CDialogScript::Step welcome = nullptr,
                            platform::uitest::CDialogScript::Step groupPage = nullptr) {
    platform::uitest::CDialogScript script;
    WalkSetupToFolder(script, folder, std::move(welcome));
    if (groupPage)
        script.Then(std::move(groupPage));
    script.Press(ID_WIZNEXT)
        .Then([&shots](platform::uitest::IModalWindow&) { shots.Take("setup-done"); })
        .Tick(1017, BST_UNCHECKED)
        .Press(ID_WIZFINISH);
    script.Answers({IDYES}); // the folder made
    EXPECT_TRUE(RunSetup());
    ExpectInstalled(script);
}

// UnInstall's window on the installed folder, with its own resources and the program's pauses between the items:
// "Продолжить" (1001) removes each file through `removeFile`, the window is taken as "uninstalled" and closed. The
// boxes it showed stay in the script.
inline void RunUninstaller(platform::uitest::CDialogScript& script, const fs::path& folder, CScreenshots& shots,
                           RemoveFileFunction removeFile = RemoveInstalledFile) {
    platform::HookSet hooks;
    hooks.Add(platform::InstallResourceLibrary(
        platform::CResourceLibrary::FromLinked(&StitchoraResources_UnInstallResources, "UnInstall")));
    script.When(103)
        .Press(1001)
        .Then([&shots](platform::uitest::IModalWindow&) { shots.Take("uninstalled"); })
        .Press(IDCANCEL);
    CUninstallDlg dialog(CJourneyHome::Cp(folder) + "/", CJourneyHome::Cp(folder / "UnInstall"), std::move(removeFile));
    dialog.DoModal();
    EXPECT_EQ(script.Pending(), 0u);
}

} // namespace journey
