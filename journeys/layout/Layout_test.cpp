// The windows of the four programs laid out for GTK: each program started as its user starts it, on a
// 1366 x 768 screen with openbox, every command of its menus run and every window it opens looked at (sheets page
// by page, the windows behind their "..." buttons too), then closed. See LayoutCheck.h for what fails a window;
// the screenshots are in build/artifacts/windows/<program>/.
#include "journeys/layout/LayoutCheck.h"

#include "journeys/JourneySupport.h"
#include "journeys/wiring/WiringSupport.h"

#include "foundation/AppData.h"
#include "app/ui/MainFrame.h"
#include "view/ui/TabView.h"
#include "palette_editor/ui/MainFrame.h"
#include "platform/CodePage.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/GuiClipboard.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/WxWindowHandle.h"
#include "programs/ProgramRoots.h"
#include "tools/WizardSourceRules.h"
#include "tools/ui/WizardSheet.h"
#include "foundation/ui/RegisteredMessages.h"
#include "platform/ui/testing/DialogScript.h"
#include "tools/WizardData.h"
#include "tools/ui/JungleBellDlg.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/toplevel.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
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
    {nullptr, nullptr},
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

// Stitchora started on the design `file` as its user starts it: its main window, or null.
CMainFrame* StartStitchoraOn(platform::HookSet& hooks, const CString& file) {
    if (!StartStitchoraWith(hooks, LayoutStart({file}, "libStitchora_RU.so")))
        return nullptr;
    PumpEvents();
    return dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
}

// Closes Stitchora's main window on its design left as it was; the program ends with its hooks.
void QuitStitchora(CMainFrame* frame, platform::HookSet& hooks) {
    frame->GetTabView()->m_pattern.SetModified(false);
    wxWeakRef<wxWindow> alive(frame);
    frame->Close();
    PumpEvents();
    hooks.Clear();
    PumpEvents();
    EXPECT_FALSE(alive) << "the main window went";
}

// Every command of Stitchora's menus on the design `file`, the windows named after `design`.
void WalkStitchora(CLayoutCheck& check, const CString& file, const std::string& design) {
    platform::HookSet hooks = LayoutSystemHooks();
    CMainFrame* frame = StartStitchoraOn(hooks, file);
    ASSERT_NE(frame, nullptr) << "Stitchora started on its design";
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
    QuitStitchora(frame, hooks);
}

// The shown control of the window with that text (UTF-8, without the mnemonic), or null.
wxWindow* LayoutControlLabelled(wxWindow* window, const std::string& text) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (child->IsShown() && wxControl::RemoveMnemonics(child->GetLabel()).utf8_string() == text)
            return child;
        if (wxWindow* found = LayoutControlLabelled(child, text))
            return found;
    }
    return nullptr;
}

// What a person does first in the windows whose "..." buttons need it: a picture opened in the colour import
// (its filter and location then act), the colour map ticked on the PDF sheet (its background colour then acts).
void PrepareStitchoraButtons(CLayoutCheck& check) {
    check.BeforeButtons("Импорт цветов картинки", [&check](wxWindow* dialog) {
        check.AnswerNextFile((fs::path(STITCHORA_SOURCE_DIR) / "resources/Stitchora_RU/rcdata/34.IDB_ABOUT.jpg").string());
        if (wxWindow* open = LayoutControlLabelled(dialog, "Открыть..."))
            platform::uitest::ClickButton(open);
    });
    check.BeforeButtons("299 Экспорт дизайна в PDF файл - 1 Экспортируемые данные", [](wxWindow* page) {
        if (auto* box = dynamic_cast<wxCheckBox*>(LayoutControlLabelled(page, "Карту цветов"))) {
            box->SetValue(true);
            wxCommandEvent tick(wxEVT_CHECKBOX, box->GetId());
            tick.SetEventObject(box);
            tick.SetInt(1);
            box->GetEventHandler()->ProcessEvent(tick);
        }
    });
}

// The bell's window as the wizard's bell opens it (its start message to the view, the wizard's last settings with
// the shipped palette), its template made into the bell, then the bell's symmetric drawing.
void WalkBell(CLayoutCheck& check, const CString& file) {
    CWizardData wizard;
    wizard.Load();
    wizard.m_palettePath = CJourneyHome::Cp(fs::path(STITCHORA_BIN_DIR) / "Palettes/Bead/Delica.bpl");
    wizard.m_designParams.m_beadWidth = 0.1;
    wizard.m_designParams.m_beadHeight = 0.1;
    wizard.m_fillColor = RGB(230, 200, 20);
    wizard.m_beadShape = 1;
    ASSERT_TRUE(wizard.Save());
    platform::HookSet hooks = LayoutSystemHooks();
    CMainFrame* frame = StartStitchoraOn(hooks, file);
    ASSERT_NE(frame, nullptr) << "Stitchora started on its design";
    CTabView* view = frame->GetTabView();
    check.SetDesign("bell");
    check.OpenAndInspect([view] { kMsg3DBellDlgStart.Post(view); });
    // Made again, now to build the bell with it.
    kMsg3DBellDlgStart.Post(view);
    PumpEvents();
    auto* bell = dynamic_cast<C3DJungleBellDlg*>(view->m_pBellDlg);
    ASSERT_NE(bell, nullptr) << "the bell's start message opens its window";
    if (view->m_pattern.m_kind != KIND_BELL_TEMPLATE) {
        journey::MakeBellTemplate(bell);
    }
    ASSERT_EQ(view->m_pattern.m_kind, KIND_BELL_TEMPLATE);
    platform::uitest::ClickButton(bell->GetDlgItem(C3DJungleBellDlg::IDC_CREATE_BELL));
    PumpEvents();
    ASSERT_EQ(view->m_pattern.m_kind, KIND_BELL);
    platform::uitest::ClickButton(bell->GetDlgItem(IDCANCEL));
    PumpEvents();
    frame->UpdateCommandUI();
    EXPECT_TRUE(wiring::Enabled(frame, 32075)) << "symmetric drawing on the bell";
    check.OpenAndInspect([frame] { platform::uitest::PostCommand(frame, 32075); });
    QuitStitchora(frame, hooks);
}

// The symmetric drawing window of a round design kind, opened by its command.
void WalkSymmetricDrawing(CLayoutCheck& check, const CString& file, const std::string& design) {
    platform::HookSet hooks = LayoutSystemHooks();
    CMainFrame* frame = StartStitchoraOn(hooks, file);
    ASSERT_NE(frame, nullptr) << "Stitchora started on its design";
    check.SetDesign(design);
    frame->UpdateCommandUI();
    EXPECT_TRUE(wiring::Enabled(frame, 32075)) << design;
    check.OpenAndInspect([frame] { platform::uitest::PostCommand(frame, 32075); });
    QuitStitchora(frame, hooks);
}

// The PDF sheet as the "small dialogs" preference makes it, on the design `file`.
void WalkCompactPdfSheet(CLayoutCheck& check, const CString& file, const std::string& design) {
    platform::HookSet hooks = LayoutSystemHooks();
    CMainFrame* frame = StartStitchoraOn(hooks, file);
    ASSERT_NE(frame, nullptr) << "Stitchora started on its design";
    CAppData* app = GetAppData();
    ASSERT_NE(app, nullptr);
    const bool small = app->bSmallDialogs;
    app->bSmallDialogs = true;
    check.SetDesign(design);
    check.OpenAndInspect([frame] { platform::uitest::PostCommand(frame, 32065); });
    app->bSmallDialogs = small;
    QuitStitchora(frame, hooks);
}

TEST(Layout, Stitchora) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    CJourneyHome home("layout-stitchora");
    CLayoutCheck check("Stitchora");
    MarkKnown(check, kStitchoraKnown);
    // Every "..." button is clicked: the check closes pop-up menus and the system font chooser itself.
    PrepareStitchoraButtons(check);
    WalkStitchora(check, wiring::WriteDesign(home, wiring::Loom(), "Loom.wvd"), "loom");
    WalkStitchora(check, wiring::WriteDesign(home, wiring::Geometric(41, 5), "Star.wvd"), "star");
    WalkBell(check, wiring::WriteDesign(home, wiring::Loom(), "Bell.wvd"));
    WalkSymmetricDrawing(check, wiring::WriteDesign(home, wiring::Geometric(KIND_POD, 4), "Pod.wvd"), "pod");
    WalkSymmetricDrawing(check, wiring::WriteDesign(home, wiring::Geometric(KIND_HONEYCOMB, 5), "Honeycomb.wvd"),
                         "honeycomb");
    WalkSymmetricDrawing(check, wiring::WriteDesign(home, wiring::Geometric(KIND_PEYOTE_TRIANGLE, 6), "Triangle.wvd"),
                         "triangle");
    WalkCompactPdfSheet(check, wiring::WriteDesign(home, wiring::Loom(), "LoomSmall.wvd"), "loom, small dialogs");
    WalkCompactPdfSheet(check, wiring::WriteDesign(home, wiring::Geometric(41, 5), "StarSmall.wvd"),
                        "star, small dialogs");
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

// The X window of a shown top-level window, 0 before it has one.
unsigned long XWindowOf(wxWindow* window) {
    GdkWindow* gdk = window->GetHandle() != nullptr ? gtk_widget_get_window(window->GetHandle()) : nullptr;
    return gdk != nullptr && GDK_IS_X11_WINDOW(gdk) ? GDK_WINDOW_XID(gdk) : 0;
}

// A property of X windows (a root's or a window's list of windows or atoms), as the window manager keeps it.
std::vector<unsigned long> WindowManagerList(unsigned long window, const char* name, Atom type) {
    Display* display = gdk_x11_get_default_xdisplay();
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window == 0 ? DefaultRootWindow(display) : window,
                           XInternAtom(display, name, False), 0, 1024, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data != nullptr)
        XFree(data);
    return items;
}

// Where the window manager stacks `window`: a higher place is nearer the person; -1 when it stacks it nowhere.
int StackPlace(wxWindow* window) {
    const std::vector<unsigned long> stack = WindowManagerList(0, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    const auto at = std::find(stack.begin(), stack.end(), XWindowOf(window));
    return at == stack.end() ? -1 : static_cast<int>(at - stack.begin());
}

// Runs the program's loop until `done` or a few seconds have passed; what `done` says last.
bool WaitForWindows(const std::function<bool()>& done) {
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
         std::chrono::steady_clock::now() < until;) {
        if (done())
            return true;
        journey::Settle();
    }
    return done();
}

// The new-design wizard as File > New opens it under a window manager: beside the control pane, not in the
// screen's corner over the menu; with the choice of an existing design; above its main window but under another
// program's window brought to the front.
TEST(Layout, StitchoraWizardOpensBesideThePaneAndAboveItsMainWindowOnly) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    CJourneyHome home("layout-wizard-place");
    journey::CStrictBoxes boxes;
    platform::HookSet hooks = LayoutSystemHooks();
    ASSERT_TRUE(StartStitchoraWith(
        hooks, LayoutStart({wiring::WriteDesign(home, wiring::Loom(), "Loom.wvd")}, "libStitchora_RU.so")));
    auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame, nullptr);
    wxWindow* pane = platform::ToWxWindow(frame->GetControlPane());
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(WaitForWindows([&] { return StackPlace(frame) >= 0 && pane->IsShownOnScreen(); }));

    platform::uitest::PostCommand(frame, 32000);
    const auto sheet = [frame] { return dynamic_cast<CWizardSheet*>(frame->GetTabView()->m_pWizardSheet); };
    const wxRect paneArea(pane->ClientToScreen(wxPoint(0, 0)), pane->GetClientSize());
    // Right-aligned in the pane's area (the wizard is wider than the pane), its bottom at the pane's bottom.
    const auto besidePane = [&] {
        if (sheet() == nullptr || StackPlace(sheet()) < 0)
            return false;
        const wxRect placed = sheet()->GetScreenRect();
        return std::abs(placed.GetRight() - paneArea.GetRight()) <= 4 &&
               placed.GetBottom() <= paneArea.GetBottom() + 4 && placed.GetTop() >= 0 && placed.GetLeft() > 0;
    };
    ASSERT_TRUE(WaitForWindows([&] { return sheet() != nullptr; })) << "File > New opened no wizard";
    const bool placed = WaitForWindows(besidePane);
    const wxRect at = sheet()->GetScreenRect();
    EXPECT_TRUE(placed) << "the wizard is at " << at.x << "," << at.y << " " << at.width << "x" << at.height
                        << "; the pane's area " << paneArea.x << "," << paneArea.y << " " << paneArea.width << "x"
                        << paneArea.height;

    CPropertyPage* page = sheet()->GetActivePage();
    ASSERT_NE(page, nullptr);
    auto* existing = dynamic_cast<wxRadioButton*>(page->GetDlgItem(IDC_WIZ_TYPE_EXISTING));
    ASSERT_NE(existing, nullptr);
    EXPECT_TRUE(existing->IsShownOnScreen());
    EXPECT_EQ(existing->GetLabel(), wxString::FromUTF8("Открыть уже существующий дизайн"));
    EXPECT_TRUE(wxRect(page->GetHostWindow()->GetClientSize()).Contains(existing->GetRect()));

    const std::vector<unsigned long> states = WindowManagerList(XWindowOf(sheet()), "_NET_WM_STATE", XA_ATOM);
    EXPECT_EQ(std::count(states.begin(), states.end(),
                         XInternAtom(gdk_x11_get_default_xdisplay(), "_NET_WM_STATE_ABOVE", False)),
              0)
        << "the window manager keeps the wizard above every window";
    // Its main window brought forward: the wizard stays above it.
    frame->Raise();
    EXPECT_TRUE(WaitForWindows([&] { return StackPlace(sheet()) > StackPlace(frame); }))
        << "the wizard went under its main window";
    // Another program's window brought forward goes over the wizard.
    auto* other =
        new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("Другая программа"), at.GetPosition(), at.GetSize());
    other->Show();
    other->Raise();
    EXPECT_TRUE(WaitForWindows([&] { return StackPlace(other) > StackPlace(sheet()); }))
        << "the wizard stays above another program's window";
    other->Destroy();

    sheet()->CloseToolWindow();
    PumpEvents();
    QuitStitchora(frame, hooks);
}

} // namespace

namespace {

// The set-up's wizard opens in the middle of the screen, the window manager's frame counted.
TEST(Layout, StitchoraSetupOpensInTheMiddleOfTheScreen) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    CJourneyHome home("layout-setup-place");
    struct CPlaceOfTheWizard : platform::IModalDriver {
        wxRect frame;
        void Drive(platform::IModalWindow& window) override {
            wxWindow* shown = window.GetModalWindow();
            ASSERT_NE(shown, nullptr);
            // Until the window manager has put its frame round the wizard (a while at most), then once more.
            for (int wait = 0; wait < 20 && shown->GetSize() == shown->GetClientSize(); ++wait)
                journey::Settle();
            journey::Settle();
            frame = shown->GetScreenRect();
            window.EndModalWindow(IDCANCEL);
        }
    } place;
    const auto driver = platform::InstallModalDriver(&place);
    journey::CStrictBoxes boxes;
    platform::HookSet hooks = LayoutSystemHooks();
    ProgramStartOptions start;
    start.systemWindowHooks = false;
    EXPECT_TRUE(StartStitchoraSetupWith(hooks, start));
    PumpEvents();
    ASSERT_FALSE(place.frame.IsEmpty());
    EXPECT_NEAR(place.frame.x + place.frame.width / 2, layoutcheck::kScreenWidth / 2, 1) << place.frame.y;
    EXPECT_NEAR(place.frame.y + place.frame.height / 2, layoutcheck::kScreenHeight / 2, 1) << place.frame.y;
}

} // namespace
