#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "programs/ProgramRoots.h"
#include "setup/ResourcePayload.h"
#include "setup/InstallTrail.h"
#include "setup/SetupTexts.h"
#include "setup/ui/SetupWizard.h"

#include <wx/app.h>

extern "C" const platform::ResourceDirectory* StitchoraResources_SetupResources();

bool StartStitchoraSetup(platform::HookSet& hooks) {
    return StartStitchoraSetupWith(hooks, CommandLineStart());
}

bool StartStitchoraSetupWith(platform::HookSet& hooks, const ProgramStartOptions& start) {
    if (start.systemWindowHooks)
        hooks.Add(InstallWindowHooks());
    // The set-up's own texts, dialogs and icons, and the files it installs, are linked into it.
    std::shared_ptr<const platform::CResourceLibrary> library =
        platform::CResourceLibrary::FromLinked(&StitchoraResources_SetupResources, "Stitchora_Setup");
    static CResourcePayload payload(nullptr);
    payload = CResourcePayload(library);
    hooks.Add(platform::InstallResourceLibrary(library));
    hooks.Add(InstallRcDataSource(&payload));
    if (FindRunningProgram() == 1) {
        MessageBox(
            nullptr,
            platform::Utf8ToCp1251("Нужно завершить выполняющуюся копию программы и начать ее установку заново."),
            ProductTitleRu(), MB_OK | MB_ICONERROR);
        return false;
    }
    // A set-up stopped half-way is finished or taken back before anything is proposed from what it left.
    RecoverStoppedInstall();
    RunSetupWizard();
    // The program ends with its window, as one closed by its user.
    wxTheApp->CallAfter([] { wxTheApp->ExitMainLoop(); });
    return true;
}
