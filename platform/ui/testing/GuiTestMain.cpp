// Test entry for window tests: a wx application is initialised (without running its loop) so tests can
// create windows, send events and pump pending ones themselves.
#include "platform/ui/ProgramShell.h"
#include "platform/ui/testing/ModalDriver.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/window.h>

namespace {
// A failed wx assertion would open a dialog and hang the test until its timeout; report it as a failure instead.
void FailOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str().data(), line) << "wx assertion failed in " << func.utf8_str().data() << ": "
                                                 << cond.utf8_str().data() << " " << msg.utf8_str().data();
}
// A modal dialog run without a script would wait for a person; it fails the test and is cancelled instead.
class CNoScript : public platform::uitest::IModalDriver {
public:
    void Drive(platform::uitest::IModalWindow& window) override {
        wxWindow* shown = window.GetModalWindow();
        ADD_FAILURE() << "modal dialog " << window.GetModalTemplateId() << " \""
                      << (shown != nullptr ? shown->GetLabel().utf8_string() : "") << "\" ran without a dialog script";
    }
};
} // namespace

class CGuiTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // ctest lists the tests before the run: that needs no display, which a loaded server may be slow to give.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // GTK's chooser keeps its settings through dconf, which a test's session has not: they stay in the process.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    wxApp::SetInstance(new CGuiTestApp());
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv))
        return 2;
    wxSetAssertHandler(FailOnWxAssert);
    CNoScript noScript;
    const auto noDialogs = platform::uitest::InstallModalDriver(&noScript);
    const auto eventLoop = platform::InstallEventLoopQueue();
    wxTheApp->CallOnInit();
    int result = 0;
    {
        // GTK's file chooser would wait for a person: any file dialog a test does not script fails it.
        platform::uitest::CScriptedCommonDialogs noFileDialogs;
        result = RUN_ALL_TESTS();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
