#include "platform/ui/ProgramShell.h"

#include "platform/CodePage.h"
#include "platform/ProgramStart.h"
#include "platform/Resources.h"
#include "platform/ui/GuiClipboard.h"
#include "platform/ui/WxMessageBox.h"
#include "platform/ui/WxString.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <gtk/gtk.h>
#include <langinfo.h>
#include <wx/app.h>
#include <wx/frame.h>

namespace platform {
namespace {

class CShellApp : public wxApp {
public:
    explicit CShellApp(const ProgramShell& shell) : m_shell(shell) {}

    // The base class would parse the command line, which belongs to the program.
    bool OnInit() override {
        InstallWxMessageBox();
        InstallGuiClipboard();
        CString title = Utf8ToCp1251(m_shell.title ? m_shell.title : "");
        if (m_shell.resourceLibrary) {
            if (!LoadProgramResources(m_shell.resourceLibrary, Utf8ToCp1251(m_shell.missingFormat),
                                      Utf8ToCp1251(m_shell.name))) {
                return false;
            }
            title = LoadResourceString(m_shell.titleId);
        }
        auto* frame = new wxFrame(nullptr, wxID_ANY, ToWx(title), wxDefaultPosition, wxSize(800, 600));
        SetTopWindow(frame);
        frame->Show();
        return true;
    }

    int OnExit() override {
        SetResourceLibrary(nullptr);
        return wxApp::OnExit();
    }

private:
    ProgramShell m_shell;
};

} // namespace

void PrepareProgramProcess() {
    setenv("GDK_BACKEND", "x11", 1);
    setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        setlocale(LC_CTYPE, "C.UTF-8");
    setlocale(LC_NUMERIC, "C");
    // GTK would otherwise set the locale again when it starts, numbers included.
    gtk_disable_setlocale();
}

int RunProgramShell(int argc, char** argv, const ProgramShell& shell) {
    PrepareProgramProcess();
    wxApp::SetInstance(new CShellApp(shell));
    return wxEntry(argc, argv);
}

} // namespace platform
