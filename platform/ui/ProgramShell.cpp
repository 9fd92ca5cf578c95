#include "platform/ui/ProgramShell.h"

#include "platform/Files.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <gtk/gtk.h>
#include <langinfo.h>
#include <wx/app.h>
#include <wx/translation.h>

namespace platform {
namespace {

class CShellApp : public wxApp {
public:
    explicit CShellApp(ProgramStart start) : m_start(std::move(start)) {}

    // The base class would parse the command line, which belongs to the program.
    bool OnInit() override {
        UseRussianWxTexts();
        m_hooks.Add(InstallEventLoopQueue());
        return m_start(m_hooks);
    }

    int OnExit() override {
        m_hooks.Clear();
        return wxApp::OnExit();
    }

private:
    ProgramStart m_start;
    HookSet m_hooks;
};

} // namespace

ScopedHook<MainQueue, std::mutex> InstallEventLoopQueue() {
    return InstallMainQueue([](std::function<void()> work) {
        if (wxAppConsole* app = wxAppConsole::GetInstance())
            app->CallAfter(std::move(work));
    });
}

void UseRussianWxTexts() {
    auto* translations = new wxTranslations();
    translations->SetLanguage(wxString::FromAscii("ru"));
    translations->AddStdCatalog();
    wxTranslations::Set(translations);
}

void UseRussianMessages() {
    // gettext reads LANGUAGE only under a messages locale other than "C"; C.UTF-8 is always there.
    if (setlocale(LC_MESSAGES, "ru_RU.UTF-8") == nullptr) {
        const char* messages = setlocale(LC_MESSAGES, nullptr);
        if (messages == nullptr || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
            setlocale(LC_MESSAGES, "C.UTF-8");
    }
    setenv("LANGUAGE", "ru", 1);
}

void PrepareProgramProcess() {
    setenv("GDK_BACKEND", "x11", 1);
    MeetFileSizeLimitAsFullDisk();
    // GDK opens the system's OpenGL when it connects, only to pick GL-capable visuals; the programs draw
    // without GL. Loading it (on a machine without a GPU: a software renderer and its compiler) took longer
    // than a bare window takes to show. A GDK_GL the user set stays as it is.
    setenv("GDK_GL", "disable", 0);
    setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        setlocale(LC_CTYPE, "C.UTF-8");
    setlocale(LC_NUMERIC, "C");
    UseRussianMessages();
    // GTK would otherwise set the locale again when it starts, numbers included.
    gtk_disable_setlocale();
}

int RunProgramShell(int argc, char** argv, ProgramStart start) {
    PrepareProgramProcess();
    wxApp::SetInstance(new CShellApp(std::move(start)));
    return wxEntry(argc, argv);
}

} // namespace platform
