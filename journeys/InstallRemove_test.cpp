// Install and remove: Stitchora_Setup's wizard to Finish into a temporary folder, the file type and the menu
// entries as the desktop sees them, the installed Stitchora started from its desktop entry's Exec line, a second
// set-up onto a full disk that leaves the first installation as it was, then UnInstall removing what Setup wrote
// and leaving a file the user put into the folder.
#include "journeys/JourneySupport.h"
#include "journeys/SetupSteps.h"

#include "foundation/InstallServices.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Link.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "programs/ProgramRoots.h"
#include "setup/ui/SetupWizard.h"
#include "uninstall/UninstallSteps.h"
#include "uninstall/ui/UninstallDlg.h"

#include <gtest/gtest.h>

#include <wx/display.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

using namespace journey;
using platform::uitest::IModalWindow;
using platform::uitest::CDialogScript;

// The words of a desktop entry's Exec value: quoted words unquoted, field codes (%f, %F, %u, ...) dropped.
std::vector<std::string> ExecWords(const std::string& exec) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == '\\' && quoted && i + 1 < exec.size()) {
            word += exec[++i];
        } else if (c == ' ' && !quoted) {
            if (any && !(word.size() == 2 && word[0] == '%'))
                words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any && !(word.size() == 2 && word[0] == '%'))
        words.push_back(word);
    return words;
}

std::string ExecLine(const fs::path& entry) {
    std::ifstream in(entry);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Exec=", 0) == 0)
            return line.substr(5);
    return {};
}

// The titles of the shown top-level windows of a process on the display.
std::vector<std::string> WindowTitlesOf(pid_t pid) {
    std::vector<std::string> titles;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return titles;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            unsigned char* data = nullptr;
            Atom type;
            int format;
            unsigned long items, rest;
            bool ours = false;
            if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &rest, &data) == Success &&
                data != nullptr && items == 1 && format == 32)
                ours = *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid);
            if (data != nullptr)
                XFree(data);
            XWindowAttributes attributes;
            if (!ours || !XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            data = nullptr;
            if (XGetWindowProperty(display, children[i], nameAtom, 0, 1024, False, utf8, &type, &format, &items, &rest,
                                   &data) == Success &&
                data != nullptr)
                titles.emplace_back(reinterpret_cast<char*>(data), items);
            if (data != nullptr)
                XFree(data);
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return titles;
}

// What the desktop knows of the suite's file types and menus, through its own tools and files: the default
// application of each type by xdg-mime and gio, and the bytes of every entry, menu, MIME and link file.
std::map<std::string, std::string> DesktopState(const CJourneyHome& home) {
    std::map<std::string, std::string> state;
    for (const char* type : {"application/x-stitchora-design", "application/x-tintarium-palette"}) {
        state[std::string("xdg-mime ") + type] = RunTool({"xdg-mime", "query", "default", type}).output;
        state[std::string("gio ") + type] = RunTool({"gio", "mime", type}).output;
    }
    for (const fs::path& root : {home.Data(), home.Root() / "config", home.Root() / "home/Desktop"}) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().string();
            // The suite's own settings and data are not the desktop's.
            if (name.find("/Stitchora/") != std::string::npos || !it->is_regular_file(ec))
                continue;
            std::ifstream in(it->path(), std::ios::binary);
            state[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return state;
}

// Every file and folder below the journey's root but its private run-time folder, as paths below the root.
std::set<std::string> Listing(const CJourneyHome& home) {
    std::set<std::string> names;
    std::error_code ec;
    const std::string root = home.Root().string() + "/";
    for (fs::recursive_directory_iterator it(home.Root(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().string().substr(root.size());
        if (name.rfind("runtime", 0) == 0)
            continue;
        names.insert(name);
    }
    return names;
}

TEST(Journeys, InstallAndRemove) {
    CJourneyHome home("install");
    home.MoveUserHome();
    CScreenshots shots("install");
    const fs::path folder = home.Files() / "Kelvra";
    const fs::path applications = home.Data() / "applications";

    // The set-up's real start-up, its wizard walked to Finish; the program is started below, from its desktop
    // entry.
    InstallToFolder(folder, shots, nullptr, [&shots](IModalWindow&) { shots.Take("setup-ready"); });
    for (const char* program : {"Stitchora", "Tintarium", "UnInstall", "libStitchora_RU.so", "libQZ_RU.so"})
        EXPECT_TRUE(fs::exists(folder / program)) << program;

    // The desktop's view of it: the design type opens with our entry, the program group has its entries.
    const ToolRun mime = RunTool({"xdg-mime", "query", "default", "application/x-stitchora-design"});
    EXPECT_EQ(mime.status, 0);
    EXPECT_EQ(mime.output, "stitchora.desktop\n");
    const fs::path group = applications / "Бисероплетение с Kelvra";
    size_t entries = 0;
    if (fs::exists(group))
        for (const fs::directory_entry& entry : fs::directory_iterator(group))
            entries += entry.path().extension() == ".desktop" ? 1 : 0;
    EXPECT_GE(entries, 3u) << "the program group's entries";

    // The installed Stitchora from the Exec line of its entry shows its window.
    const std::vector<std::string> words = ExecWords(ExecLine(applications / "stitchora.desktop"));
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(fs::path(words[0]), folder / "Stitchora");
    std::vector<char*> argv;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    // "<document> - <program>": the program's title ends it.
    const std::string title = "Бисероплетение с Kelvra 3.34";
    bool shown = false;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         !shown && std::chrono::steady_clock::now() < until;) {
        for (const std::string& t : WindowTitlesOf(pid))
            shown = shown || (t.size() >= title.size() && t.compare(t.size() - title.size(), title.size(), title) == 0);
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::string seen;
    for (const std::string& t : WindowTitlesOf(pid))
        seen += " \"" + t + "\"";
    EXPECT_TRUE(shown) << "no window \"" << title << "\" of the installed program; its windows:" << seen;
    if (shown)
        shots.Take("installed-program");
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);

    // Set-up again, into another folder, on a disk too full for the programs: it fails, and the first
    // installation opens its file types, shows its menu and keeps its desktop link as before.
    const std::map<std::string, std::string> installed = DesktopState(home);
    ASSERT_EQ(installed.at("xdg-mime application/x-stitchora-design"), "stitchora.desktop\n");
    ASSERT_NE(installed.at("gio application/x-tintarium-palette").find("tintarium.desktop"), std::string::npos);
    ASSERT_EQ(installed.count((home.Root() / "home/Desktop/Бисероплетение с Kelvra.desktop").string()), 1u);
    const fs::path second = home.Files() / "Второе место";
    {
        CDialogScript script;
        WalkSetupToFolder(script, second)
            .Press(ID_WIZNEXT)
            .Then([](IModalWindow& window) {
                // The installation runs once the page shows; Finish comes back when it is over.
                auto* sheet = dynamic_cast<CSetupPropertySheet*>(window.GetModalWindow());
                ASSERT_NE(sheet, nullptr);
                EXPECT_TRUE(platform::uitest::PumpUntil(
                    [sheet] {
                        wxWindow* finish = sheet->GetDlgItem(ID_WIZFINISH);
                        return finish != nullptr && finish->IsEnabled();
                    },
                    120000));
            })
            .Press(ID_WIZFINISH);
        script.Answers({IDYES});
        {
            // Room for the set-up's small files, none for the programs (nor for a screenshot).
            platform::testing::ScopedFileSizeLimit full(2 << 20);
            EXPECT_TRUE(RunSetup());
        }
        EXPECT_EQ(script.Pending(), 0u);
        std::string texts;
        for (const auto& box : script.Recorder().Boxes())
            texts += platform::Cp1251ToUtf8(box.text) + "\n";
        EXPECT_NE(texts.find("Ошибка установки программы"), std::string::npos) << texts;
    }
    EXPECT_FALSE(fs::exists(second));
    EXPECT_EQ(DesktopState(home), installed);
    EXPECT_TRUE(fs::exists(folder / "Stitchora"));

    // UnInstall in the installed folder removes the installation and keeps the user's own file.
    std::ofstream(folder / "mine.txt") << "kept";
    {
        CDialogScript script;
        // The window as it works: a shot at the tenth file it removes.
        int removed = 0;
        RunUninstaller(script, folder, shots, [&](const CString& path) {
            if (++removed == 10)
                shots.Take("uninstalling");
            return RemoveInstalledFile(path);
        });
        ASSERT_FALSE(script.Recorder().Boxes().empty());
        // The end, and the user's file that stayed, by name.
        EXPECT_EQ(platform::Cp1251ToUtf8(script.Recorder().Boxes().back().text),
                  "Удаление программы Бисероплетение с Kelvra завершено.\n\nВаши файлы остались на месте:\n" +
                      (folder / "mine.txt").string());
    }
    for (const char* program : {"Stitchora", "Tintarium", "UnInstall", "libStitchora_RU.so", "libQZ_RU.so"})
        EXPECT_FALSE(fs::exists(folder / program)) << program;
    EXPECT_TRUE(fs::exists(folder / "mine.txt"));
    EXPECT_FALSE(fs::exists(group));
    platform::SettingsKey key;
    EXPECT_NE(key.Open(HKEY_CURRENT_USER, UninstallKeyPath), ERROR_SUCCESS);
    // Nothing of the suite is left in the home: its folders, data, settings, menus and file types are gone; the
    // journey's own folders, the user's desktop folder and the user's file stay.
    const std::set<std::string> expected = {"config", "data",        "files", "files/Kelvra", "files/Kelvra/mine.txt",
                                            "home",   "home/Desktop"};
    EXPECT_EQ(Listing(home), expected);
}

// A set-up walked to the program group page and cancelled there: the folder it made for the installation goes
// again, and nothing was installed.
TEST(Journeys, CancelledSetupLeavesNoFolder) {
    CJourneyHome home("setup-cancelled");
    const fs::path folder = home.Files() / "Kelvra" / "Suite";
    // The desktop's opener, as the web link hands it the address.
    const platform::testing::RecordingOpener opener(home.Root() / "bin");
    CDialogScript script;
    WalkSetupToFolder(script, folder,
                      [](IModalWindow& window) {
                          // The welcome page's web link, clicked.
                          auto* sheet = dynamic_cast<CSetupPropertySheet*>(window.GetModalWindow());
                          ASSERT_NE(sheet, nullptr);
                          wxWindow* link = sheet->GetActivePage()->GetDlgItem(1031);
                          ASSERT_NE(link, nullptr);
                          platform::uitest::SendMouse(link, wxEVT_LEFT_DOWN, CPoint(2, 2));
                          platform::uitest::SendMouse(link, wxEVT_LEFT_UP, CPoint(2, 2));
                      })
        .Press(IDCANCEL);
    script.Answers({IDYES}); // "Папка не существует ... Создать папку ?"
    EXPECT_TRUE(RunSetup());
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_FALSE(fs::exists(home.Files() / "Kelvra"));
    EXPECT_TRUE(fs::is_directory(home.Files()));
    EXPECT_EQ(opener.Opened(), std::string(ProductWebAddress) + "\n");
}

// The wizard opens in the middle of the screen, here where no window manager places it.
TEST(Journeys, SetupOpensInTheMiddleOfTheScreen) {
    CJourneyHome home("setup-place");
    wxRect frame, screen;
    CDialogScript script;
    script.When(kSetupSheetId)
        .Then([&](IModalWindow& window) {
            Settle();
            wxWindow* sheet = window.GetModalWindow();
            ASSERT_NE(sheet, nullptr);
            frame = sheet->GetScreenRect();
            screen = wxDisplay(sheet).GetGeometry();
        })
        .Press(IDCANCEL);
    EXPECT_TRUE(RunSetup());
    ASSERT_FALSE(frame.IsEmpty());
    EXPECT_NEAR(frame.x + frame.width / 2, screen.x + screen.width / 2, 1) << frame.x << "," << frame.y;
    EXPECT_NEAR(frame.y + frame.height / 2, screen.y + screen.height / 2, 1) << frame.x << "," << frame.y;
}

// "Нет" to the question about a running program of the suite: the set-up says that it ends and why, writes
// nothing and takes its new folder back.
TEST(Journeys, SetupRefusedForARunningEditorSaysSo) {
    CJourneyHome home("setup-refused");
    CScreenshots shots("setup-refused");
    const fs::path folder = home.Files() / "Kelvra";
    // A palette editor runs: its link window answers.
    platform::Link::Endpoint editor;
    ASSERT_TRUE(editor.Open(TintariumWndClass, [](DWORD, const COPYDATASTRUCT&) { return LRESULT(0); }));
    CDialogScript script;
    // Next on the group page: the wizard ends itself once the finish page has said why.
    WalkSetupToFolder(script, folder)
        .Then([&shots](IModalWindow&) { shots.Take("group-page"); })
        .Press(ID_WIZNEXT);
    script.Answers({IDYES, IDNO, IDOK});
    EXPECT_TRUE(RunSetup());
    const auto& boxes = script.Recorder().Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(platform::Cp1251ToUtf8(boxes[1].text).rfind("Обнаружено запущенное приложение", 0), 0u);
    EXPECT_EQ(platform::Cp1251ToUtf8(boxes[2].text).rfind("Установка программы прервана", 0), 0u);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(home.Data() / "applications" / "stitchora.desktop"));
}

} // namespace
