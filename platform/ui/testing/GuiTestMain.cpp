// Test entry for window tests: a wx application is initialised (without running its loop) so tests can
// create windows, send events and pump pending ones themselves.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

class CGuiTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new CGuiTestApp());
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) return 2;
    wxTheApp->CallOnInit();
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
