// The windows of the four programs laid out for GTK: each program started as its user starts it, on a
// 1366 x 768 screen with openbox, every command of its menus run and every window it opens looked at (sheets page
// by page, the windows behind their "..." buttons too), then closed. See LayoutCheck.h for what fails a window;
// the screenshots are in build/artifacts/windows/<program>/.
#include "journeys/layout/LayoutCheck.h"

#include "journeys/JourneySupport.h"
#include "journeys/wiring/WiringSupport.h"

#include "app/ui/MainFrame.h"
#include "view/ui/TabView.h"
#include "palette_editor/ui/MainFrame.h"
#include "platform/CodePage.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/GuiClipboard.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "programs/ProgramRoots.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include <cstring>
#include <fstream>
#include <set>

namespace {

using journey::CJourneyHome;
namespace fs = std::filesystem;
using layoutcheck::CLayoutCheck;
using platform::uitest::PumpEvents;

// The test's own display with a window manager, made before wx opens one. Listing the tests needs none.
const bool kLayoutDisplay = [] {
    std::ifstream cmdline("/proc/self/cmdline");
    const std::string words((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    if (words.find("--gtest_list_tests") != std::string::npos)
        return false;
    return layoutcheck::StartManagedDisplay();
}();

// Windows known to fail the check until they are mended, with what is wrong in them.
struct KnownLayout {
    const char* window;
    const char* why;
};

const KnownLayout kStitchoraKnown[] = {
    {"loom - Мастер нового дизайна - 2 Существующий дизайн", "controls without room, sheet changes size"},
    {"loom - Мастер нового дизайна - 3 Оригинальное изображение", "sheet changes size"},
    {"loom - Мастер нового дизайна - 4 Палитра", "sheet changes size"},
    {"loom - Мастер нового дизайна - 5 Параметры классического дизайна", "sheet changes size"},
    {"loom - Мастер нового дизайна - 6 Параметры геометрического дизайна", "sheet changes size"},
    {"star - Мастер нового дизайна - 2 Существующий дизайн", "controls without room, sheet changes size"},
    {"star - Мастер нового дизайна - 3 Оригинальное изображение", "sheet changes size"},
    {"star - Мастер нового дизайна - 4 Палитра", "sheet changes size"},
    {"star - Мастер нового дизайна - 5 Параметры классического дизайна", "sheet changes size"},
    {"star - Мастер нового дизайна - 6 Параметры геометрического дизайна", "sheet changes size"},
};

const KnownLayout kTintariumKnown[] = {
    {nullptr, nullptr},
};

const KnownLayout kSetupKnown[] = {
    {nullptr, nullptr},
};

const KnownLayout kUnInstallKnown[] = {
    {nullptr, nullptr},
};

template <size_t N> void MarkKnown(CLayoutCheck& check, const KnownLayout (&known)[N]) {
    for (const KnownLayout& k : known)
        if (k.window != nullptr)
            check.Known(k.window, k.why);
}

// The hooks a started program has from its system, but for the message boxes the check answers.
platform::HookSet LayoutSystemHooks() {
    platform::HookSet hooks;
    hooks.Add(platform::InstallGuiClipboard());
    hooks.Add(platform::InstallDisplayMetrics());
    return hooks;
}

// The command ids of a program's main menu, in menu order, as its resource table lists them ("MENU <id>" at the
// left edge starts a menu, "ITEM <tab> <id>" an item).
std::vector<int> MenuCommands(const char* folder, int menu) {
    std::ifstream in(fs::path(STITCHORA_SOURCE_DIR) / "resources" / folder / "menus.txt");
    std::vector<int> ids;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind("MENU\t", 0) == 0)
            inside = std::atoi(line.c_str() + 5) == menu;
        const size_t item = line.find("ITEM\t");
        if (inside && item != std::string::npos)
            ids.push_back(std::atoi(line.c_str() + item + 5));
    }
    return ids;
}

ProgramStartOptions LayoutStart(std::vector<CString> arguments, const char* library) {
    ProgramStartOptions start;
    start.arguments = std::move(arguments);
    start.resourceLibrary = std::string(STITCHORA_BIN_DIR) + "/" + library;
    start.systemWindowHooks = false;
    return start;
}

// Stitchora's commands that open no window of their own or leave the program: exit, undo, the shapes, the
// symbol and bar switches, the design changes, the web pages and the manual, the palette editor's own process.
bool SkipStitchoraCommand(int id) {
    static const std::set<int> skipped = {57665, 57643, 57644, 32002, 32133, 32120, 32128, 32145, 32146, 32045,
                                          32046, 32139, 32060, 32101, 32102, 32103, 32100, 32136, 32111, 32042,
                                          59392, 59393, 32082, 32108, 32129, 32086};
    return skipped.count(id) != 0 || (id >= 32004 && id <= 32025) || id == 32061 || id == 32062;
}

// Every command of Stitchora's menus on the design `file`, the windows named after `design`.
void WalkStitchora(CLayoutCheck& check, const CString& file, const std::string& design) {
    platform::HookSet hooks = LayoutSystemHooks();
    ASSERT_TRUE(StartStitchoraWith(hooks, LayoutStart({file}, "libStitchora_RU.so")));
    PumpEvents();
    auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame, nullptr);
    check.SetDesign(design);
    check.Inspect(frame, "main window");
    for (int id : MenuCommands("Stitchora_RU", 128)) {
        if (SkipStitchoraCommand(id))
            continue;
        frame->UpdateCommandUI();
        if (!wiring::Enabled(frame, id)) {
            std::cout << "[ greyed  ] " << id << std::endl;
            continue;
        }
        std::cout << "[ command ] " << id << std::endl;
        check.OpenAndInspect([frame, id] { platform::uitest::PostCommand(frame, UINT(id)); });
    }
    frame->GetTabView()->m_pattern.SetModified(false);
    wxWeakRef<wxWindow> alive(frame);
    frame->Close();
    PumpEvents();
    hooks.Clear();
    PumpEvents();
    EXPECT_FALSE(alive) << "the main window went";
}

TEST(Layout, Stitchora) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    CJourneyHome home("layout-stitchora");
    CLayoutCheck check("Stitchora");
    MarkKnown(check, kStitchoraKnown);
    // Pop-up menus and the system font chooser wait for a person; the centre of symmetry is picked on the design.
    check.SkipButtons({"Копировать данные...", "Свойства..."});
    WalkStitchora(check, wiring::WriteDesign(home, wiring::Loom(), "Loom.wvd"), "loom");
    WalkStitchora(check, wiring::WriteDesign(home, wiring::Geometric(41, 5), "Star.wvd"), "star");
    check.Report();
}

// Tintarium's commands that open no window of their own or leave it: exit, the marks, numbering, the bars, the
// manual, the copies to another editor.
bool SkipTintariumCommand(int id) {
    static const std::set<int> skipped = {57665, 22777, 22778, 22792, 22805, 22806, 22807, 59392, 59393, 22800,
                                          22787, 22788, 22775};
    return skipped.count(id) != 0;
}

TEST(Layout, Tintarium) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    CJourneyHome home("layout-tintarium");
    CLayoutCheck check("Tintarium");
    MarkKnown(check, kTintariumKnown);
    const CString palette = CJourneyHome::Cp(fs::path(STITCHORA_BIN_DIR) / "Palettes/Bead/Delica.bpl");
    platform::HookSet hooks = LayoutSystemHooks();
    ASSERT_TRUE(StartTintariumWith(hooks, LayoutStart({"\"" + palette + "\""}, "libQZ_RU.so")));
    PumpEvents();
    tintarium::CMainFrame* frame = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* f = dynamic_cast<tintarium::CMainFrame*>(window))
            frame = f;
    ASSERT_NE(frame, nullptr);
    check.Inspect(frame, "main window");
    for (int id : MenuCommands("QZ_RU", 127))
        if (!SkipTintariumCommand(id))
            check.OpenAndInspect([frame, id] { platform::uitest::PostCommand(frame, UINT(id)); });
    check.Report();
    frame->Destroy();
    PumpEvents();
    hooks.Clear();
}

TEST(Layout, StitchoraSetup) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    CJourneyHome home("layout-setup");
    CLayoutCheck check("Stitchora_Setup");
    MarkKnown(check, kSetupKnown);
    // "Выбрать..." shows GTK's own folder chooser, which no test can answer.
    check.SkipButtons({"Выбрать..."});
    platform::HookSet hooks = LayoutSystemHooks();
    ProgramStartOptions start;
    start.systemWindowHooks = false;
    EXPECT_TRUE(StartStitchoraSetupWith(hooks, start));
    PumpEvents();
    EXPECT_FALSE(check.Seen().empty()) << "the set-up showed its wizard";
    check.Report();
}

TEST(Layout, UnInstall) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    CJourneyHome home("layout-uninstall");
    CLayoutCheck check("UnInstall");
    MarkKnown(check, kUnInstallKnown);
    platform::HookSet hooks = LayoutSystemHooks();
    ProgramStartOptions start;
    start.systemWindowHooks = false;
    EXPECT_TRUE(StartUnInstallWith(hooks, start));
    PumpEvents();
    EXPECT_FALSE(check.Seen().empty()) << "the uninstaller showed its window";
    check.Report();
}

} // namespace
