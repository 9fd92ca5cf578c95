/*
 * Opens the manual, web pages and the palette editor, and answers numeric link codes. Launches go
 * through the IProgramShell passed in, so the checks and messages work with any implementation;
 * GetProgramShell supplies the desktop one.
 */
#include "app/ProgramCommands.h"

#include "foundation/AppMessageBoxes.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"

#include <utility>

namespace {

class CDesktopShell : public IProgramShell {
public:
    // The leading :: reaches the free function; without it the method would call itself.
    bool FileExists(const CString& path) override { return ::FileExists(path); }
    platform::Shell::Result Open(const CString& target, platform::Shell::LateVerdict late) override {
        return platform::Shell::Open(target, platform::Shell::kOpenWait, std::move(late));
    }
    bool Start(const CString& program) override { return platform::Shell::Start(program); }
};

CString InFolder(const CString& folder, const CString& name) {
    // "/opt/app" and "/opt/app/" both lead to "/opt/app/name", without a doubled slash.
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

void ShowMissing(const CString& path) {
    MessageBoxText(FormatString(LoadResString(IDS_NO_FILE).c_str(), path.c_str()), MB_ICONHAND);
}

} // namespace

IProgramShell& GetProgramShell() {
    static CDesktopShell desktop;
    return desktop;
}

void OpenManual(const CString& programFolder, IProgramShell& shell) {
    const CString path = InFolder(programFolder, ManualRelativePath);
    if (!shell.FileExists(path)) {
        ShowMissing(path);
        return;
    }
    // Only NoProgram is reported here; other results pass without a message.
    if (shell.Open(path) == platform::Shell::Result::NoProgram)
        MessageBoxText(LoadResString(IDS_NO_WORD_PROGRAM) + "\n" + path, MB_ICONHAND);
}

void OpenWebPage(const CString& address, IProgramShell& shell) {
    // Also when the desktop's opener takes longer than the wait to find no browser.
    const auto tell = [address](platform::Shell::Result result) {
        if (result == platform::Shell::Result::NoProgram)
            MessageBoxText(FormatString(LoadResString(IDS_NO_BROWSER).c_str(), address.c_str()), MB_ICONEXCLAMATION);
    };
    tell(shell.Open(address, tell));
}

void StartPaletteEditor(const CString& programFolder, IProgramShell& shell) {
    const CString path = InFolder(programFolder, PaletteEditorProgram);
    if (!shell.FileExists(path)) {
        ShowMissing(path);
        return;
    }
    // The editor reports its own failures.
    shell.Start(path);
}

// The return value does not tell whether a code was handled: 1000 updates the wizard page yet
// answers 0, just like an unknown code.
LRESULT AnswerLinkMessage(ULONG_PTR code, ILinkAnswerHost& host) {
    switch (code) {
    case 100:
        return 1;
    case 102:
        host.RaiseMainWindow();
        return 1;
    case 1000:
        host.UpdateWizardImagePage();
        return 0;
    default:
        return 0;
    }
}
