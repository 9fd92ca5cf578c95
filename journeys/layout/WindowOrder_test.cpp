// The windows of Stitchora in their place and order, as the window manager shows them: every command of the layout
// check's template table that opens a window by itself is given by the keys a user set for it, and the window it
// opens must be shown, inside the screen, above its owner and not over the tool windows already open beside the
// pane; a window opened from a dialog takes a click on its close button while the dialog is open; Exit with every
// tool window open ends the program.
#include "journeys/layout/LayoutCheck.h"
#include "journeys/layout/WalkStates.h"
#include "journeys/layout/WindowOrder.h"

#include "journeys/JourneySupport.h"
#include "journeys/wiring/WiringSupport.h"

#include "app/AcceleratorStore.h"
#include "app/ui/MainFrame.h"
#include "foundation/Placement.h"
#include "foundation/AppData.h"
#include "panels/ui/ChangePaletteDlg.h"
#include "panels/ui/HandPickColorDlg.h"
#include "platform/CodePage.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ScreenPlace.h"
#include "platform/ui/WxWindowHandle.h"
#include "platform/ui/testing/ChooserDriver.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/ui/ToolDialogs.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/dialog.h>
#include <wx/weakref.h>

#include <gdk/gdkx.h>
#include <X11/Xatom.h>
#include <gtk/gtk.h>

#include <csignal>
#include <map>
#include <regex>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <optional>
#include <thread>

namespace layoutcheck {
// The layout check's table of Stitchora's dialog templates and the commands that open them.
const std::vector<TemplateRoute>& StitchoraTemplateTable();
} // namespace layoutcheck

extern char** environ;

namespace window_order_test {

using journey::CJourneyHome;
using platform::uitest::PumpEvents;
using windoworder::CheckOpened;
using windoworder::Client;
using windoworder::ReadStacking;
using windoworder::XWindowOf;
namespace ui = platform::uitest;

const CSize kScreen(layoutcheck::kScreenWidth, layoutcheck::kScreenHeight);

// The layout check's display, with its window manager, is made for the process before wx opens it.
bool WindowManagerRuns() {
    GdkScreen* screen = gdk_screen_get_default();
    return screen != nullptr && GDK_IS_X11_SCREEN(screen) &&
           gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_CLIENT_LIST_STACKING"));
}

std::string Utf8Title(wxWindow* window) {
    return window->GetLabel().utf8_string();
}

// The commands the table names as opening a window on the loom by themselves.
std::set<UINT> TableCommandsOnTheLoom() {
    std::set<UINT> commands;
    const std::regex simple("command ([0-9]+) on the loom");
    for (const layoutcheck::TemplateRoute& route : layoutcheck::StitchoraTemplateTable()) {
        std::cmatch match;
        if (route.opens != nullptr && std::regex_match(route.opens, match, simple))
            commands.insert(UINT(std::stoul(match[1].str())));
    }
    return commands;
}

// The program's shown top-level windows, weakly held.
std::vector<wxWeakRef<wxWindow>> ShownWindows() {
    std::vector<wxWeakRef<wxWindow>> shown;
    for (wxWindow* window : wxTopLevelWindows)
        if (window->IsShown() && !window->IsBeingDeleted())
            shown.emplace_back(window);
    return shown;
}

bool Contains(const std::vector<wxWeakRef<wxWindow>>& windows, wxWindow* window) {
    return std::any_of(windows.begin(), windows.end(), [&](const wxWeakRef<wxWindow>& w) { return w == window; });
}

// What a window is found to be, under its title.
using Findings = std::map<std::string, std::vector<std::string>>;

void Add(Findings& findings, const std::string& name, const std::vector<std::string>& found) {
    if (!found.empty())
        findings[name].insert(findings[name].end(), found.begin(), found.end());
}

std::string Describe(const Findings& findings) {
    std::string text;
    for (const auto& [window, found] : findings)
        for (const std::string& f : found)
            text += "\n  \"" + window + "\": " + f;
    return text;
}

// The window checked in its place once the window manager shows it.
std::vector<std::string> CheckShown(wxWindow* window, const std::vector<unsigned long>& tools,
                                    const CRect& design = CRect()) {
    if (!windoworder::WaitUntilManaged(window))
        return {"never shown by the window manager"};
    return CheckOpened(ReadStacking(), XWindowOf(window), tools, kScreen, design);
}

// A click on the close button of the window's title bar, as a person closes it; true when the window went.
bool CloseByItsButton(wxWindow* window) {
    wxWeakRef<wxWindow> alive(window);
    // The window manager frames a new window a while after it is shown; its button is there only then.
    if (!windoworder::WaitUntilManaged(window, 20000))
        return false;
    const std::vector<Client> stack = ReadStacking();
    const Client* client = windoworder::Find(stack, XWindowOf(window));
    if (client == nullptr)
        return false;
    ui::XClickAt(windoworder::CloseButtonPoint(*client));
    return ui::PumpUntil([&] { return !alive || alive->IsBeingDeleted() || !alive->IsShown(); });
}

// Modal windows as they come: each checked in its place, then closed with Esc as a person closes it. Message boxes
// and file choosers are answered No or Cancel and counted.
class CModalWalk : public platform::uitest::IModalDriver,
                   public platform::IMessageBoxHandler,
                   public platform::uitest::IChooserAnswers {
public:
    CModalWalk()
        : m_driver(platform::uitest::InstallModalDriver(this)), m_boxes(platform::InstallMessageBoxHandler(this)),
          m_dialogs(platform::uitest::AnswerChoosers(this)) {}

    void Drive(platform::uitest::IModalWindow& window) override {
        ++driven;
        wxWindow* shown = window.GetModalWindow();
        if (onModal) {
            onModal(window);
        } else if (shown != nullptr) {
            Add(findings, Utf8Title(shown), CheckShown(shown, tools));
            ui::XFocus(shown);
            ui::XPressKey(WXK_ESCAPE);
            ui::PumpUntil([&] { return !window.IsModalRunning(); }, 2000);
        }
        if (window.IsModalRunning())
            window.EndModalWindow(IDCANCEL);
    }
    int Show(wxWindow*, const CString&, const CString&, UINT flags) override {
        ++boxes;
        const UINT buttons = flags & 0x0F;
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? yes : IDCANCEL;
    }
    void Beep(UINT) override {}
    void AnswerFile(wxFileDialog& chooser) override {
        ++boxes;
        platform::uitest::CancelChooser(chooser);
    }
    void AnswerFolder(wxDirDialog& chooser) override {
        ++boxes;
        platform::uitest::CancelChooser(chooser);
    }

    Findings findings;
    std::vector<unsigned long> tools;
    std::function<void(platform::uitest::IModalWindow&)> onModal;
    int boxes = 0;
    int yes = IDNO; // what a question is answered
    int driven = 0;

private:
    platform::ScopedHook<platform::uitest::IModalDriver*> m_driver;
    platform::ScopedHook<platform::IMessageBoxHandler*> m_boxes;
    platform::ScopedHook<platform::uitest::IChooserAnswers*> m_dialogs;
};

// The keys a user gave the commands on the shortcut page: Ctrl+Shift and a letter or a digit, GTK's own
// Ctrl+Shift+U left out.
std::map<UINT, int> StoreShortcuts(const std::set<UINT>& commands) {
    static const char kKeys[] = "ABCDEFGHIJKLMNOPQRSTVWXYZ0123456789";
    std::map<UINT, int> keys;
    CAcceleratorStore store;
    size_t next = 0;
    for (UINT command : commands) {
        if (next + 1 >= sizeof kKeys)
            break;
        keys[command] = kKeys[next++];
        store.SetShortcut({3, WORD(keys[command]), WORD(command)});
    }
    EXPECT_TRUE(store.Save());
    return keys;
}

// Stitchora started on a design for a walk, with a shortcut of the user's for each command it gives.
struct Started {
    platform::HookSet hooks = LayoutSystemHooks();
    CMainFrame* frame = nullptr;
    std::map<UINT, int> keys;

    // What did not come: empty once the main window is shown by the window manager.
    std::string Start(const CString& design, std::set<UINT> commands) {
        commands.insert(ID_APP_EXIT);
        keys = StoreShortcuts(commands);
        frame = StartStitchoraOn(hooks, design);
        if (frame == nullptr)
            return "Stitchora did not start on " + platform::Cp1251ToUtf8(design);
        if (!windoworder::WaitUntilManaged(frame))
            return "the main window \"" + Utf8Title(frame) + "\" was never shown by the window manager";
        return {};
    }
    // The command's keys pressed in the main window; the windows it left open (modal ones ran their course).
    std::vector<wxWindow*> Choose(UINT id) {
        const auto key = keys.find(id);
        EXPECT_NE(key, keys.end()) << "command " << id << " has a shortcut";
        if (key == keys.end())
            return {};
        const std::vector<wxWeakRef<wxWindow>> before = ShownWindows();
        ui::XFocus(frame);
        ui::XPressKey(key->second, {true, true, false});
        std::vector<wxWindow*> opened;
        ui::PumpUntil(
            [&] {
                opened.clear();
                for (const wxWeakRef<wxWindow>& w : ShownWindows())
                    if (!Contains(before, w.get()))
                        opened.push_back(w.get());
                return !opened.empty();
            },
            1500);
        return opened;
    }
};

// Exit by its keys: what of the program is still there once it is done.
std::vector<std::string> LeftAfterExit(Started& run) {
    run.frame->GetTabView()->m_pattern.SetModified(false);
    run.Choose(ID_APP_EXIT);
    const auto left = [] {
        std::vector<std::string> names;
        for (wxWindow* window : wxTopLevelWindows)
            if (!window->IsBeingDeleted() && !wxTheApp->IsScheduledForDestruction(window))
                names.push_back("\"" + Utf8Title(window) + "\" left open at Exit");
        return names;
    };
    ui::PumpUntil(
        [&] {
            wxTheApp->ProcessIdle();
            return left().empty();
        },
        3000);
    run.hooks.Clear();
    return left();
}

// The tool windows a person keeps beside the pane while painting, in the order they open them; the colour
// replacement last, since it holds the design's other commands while it is open.
constexpr UINT kToolCommands[] = {ID_VIEW_NAVIGATOR, ID_SYMMETRIC_DRAWING, ID_WORD_CHART, ID_DESIGN_WINDOW,
                                  ID_REPLACE_COLOR};

TEST(WindowOrder, EachCommandsWindowIsShownOnScreenAboveItsOwnerAndBesideTheOtherToolWindows) {
    ASSERT_TRUE(WindowManagerRuns()) << "no display with a window manager";
    CJourneyHome home("order-walk");
    const std::set<UINT> commands = TableCommandsOnTheLoom();
    ASSERT_GT(commands.size(), 10u) << "the table names the commands that open windows";
    CModalWalk modal;
    Started run;
    ASSERT_EQ(run.Start(wiring::WriteDesign(home, wiring::Loom(), "Loom.wvd"), commands), "");
    for (UINT id : commands) {
        SCOPED_TRACE("command " + std::to_string(id));
        const int asked = modal.driven + modal.boxes;
        const std::vector<wxWindow*> opened = run.Choose(id);
        EXPECT_TRUE(!opened.empty() || modal.driven + modal.boxes > asked) << "command " << id << " showed a window";
        for (wxWindow* window : opened) {
            const std::string name = std::to_string(id) + " " + Utf8Title(window);
            SCOPED_TRACE("its window \"" + Utf8Title(window) + "\"");
            Add(modal.findings, name, CheckShown(window, {}));
            if (!CloseByItsButton(window) && window != nullptr)
                window->Destroy();
            PumpEvents();
        }
    }
    EXPECT_TRUE(modal.findings.empty()) << "windows out of their place:" << Describe(modal.findings);
    modal.findings.clear();

    // The tool windows together: each one opened keeps clear of those open before it.
    for (UINT id : kToolCommands) {
        SCOPED_TRACE("tool window of command " + std::to_string(id));
        const std::vector<wxWindow*> opened = run.Choose(id);
        EXPECT_FALSE(opened.empty()) << "command " << id << " opened a window";
        for (wxWindow* window : opened) {
            Add(modal.findings, std::to_string(id) + " " + Utf8Title(window), CheckShown(window, modal.tools));
            modal.tools.push_back(XWindowOf(window));
        }
    }
    EXPECT_TRUE(modal.findings.empty()) << "tool windows out of their place:" << Describe(modal.findings);
    const std::vector<std::string> left = LeftAfterExit(run);
    EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);

    // The star's tool windows together: its side, shown with the star, then the symmetric drawing and the word
    // chart, each clear of those open before it and of the star the user paints and right-clicks, where the
    // screen has room.
    modal.findings.clear();
    modal.tools.clear();
    Started star;
    ASSERT_EQ(star.Start(wiring::WriteDesign(home, wiring::Geometric(41, 5), "Star.wvd"),
                         {ID_SYMMETRIC_DRAWING, ID_WORD_CHART}),
              "");
    CTabView* view = star.frame->GetTabView();
    ASSERT_TRUE(ui::PumpUntil([&] { return !view->GetDrawRect().IsRectEmpty(); })) << "the star drawn";
    // The star as the view shows it on the screen.
    const auto drawn = [view] {
        CRect rect = view->GetDrawRect();
        const wxPoint origin = view->ClientToScreen(wxPoint(0, 0));
        rect.OffsetRect(origin.x, origin.y);
        const wxSize size = view->GetClientSize();
        CRect shown;
        shown.IntersectRect(rect, CRect(origin.x, origin.y, origin.x + size.x, origin.y + size.y));
        return shown;
    };
    // Once the window manager shows it in its place, or gives up.
    const auto placed = [&](wxWindow* window) {
        std::vector<std::string> found;
        ui::PumpUntil([&] { return (found = CheckShown(window, modal.tools, drawn())).empty(); }, 5000);
        return found;
    };
    wxWindow* side = nullptr;
    ASSERT_TRUE(ui::PumpUntil([&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (window->IsShown() && Utf8Title(window) == "Сторона звезды")
                side = window;
        return side != nullptr;
    })) << "the star's side window";
    Add(modal.findings, Utf8Title(side), placed(side));
    modal.tools.push_back(XWindowOf(side));
    for (UINT id : {ID_SYMMETRIC_DRAWING, ID_WORD_CHART}) {
        SCOPED_TRACE("the star's tool window of command " + std::to_string(id));
        const std::vector<wxWindow*> opened = star.Choose(id);
        EXPECT_FALSE(opened.empty()) << "command " << id << " opened a window";
        for (wxWindow* window : opened) {
            Add(modal.findings, std::to_string(id) + " " + Utf8Title(window), placed(window));
            modal.tools.push_back(XWindowOf(window));
        }
    }
    EXPECT_TRUE(modal.findings.empty()) << "the star's tool windows out of their place:" << Describe(modal.findings);
    const std::vector<std::string> leftOfStar = LeftAfterExit(star);
    EXPECT_TRUE(leftOfStar.empty()) << ::testing::PrintToString(leftOfStar);
}

// What a window kept beside the design hides, tier by tier: the design, the pane's tools and buttons with the
// status bar, the pane's lists; with the best place it had, clear of the program's other windows.
struct WorkHidden {
    long long design = 0, controls = 0, rows = 0;
    std::string where;
};

long long HiddenOf(const CRect& r, const std::vector<CRect>& work) {
    long long hidden = 0;
    for (const CRect& w : work) {
        const long long x = std::min(r.right, w.right) - std::max(r.left, w.left);
        const long long y = std::min(r.bottom, w.bottom) - std::max(r.top, w.top);
        if (x > 0 && y > 0)
            hidden += x * y;
    }
    return hidden;
}

// The window's place and the least it could hide, on the main window `frame` as the screen shows it.
std::pair<WorkHidden, WorkHidden> HiddenWork(CMainFrame* frame, wxWindow* window) {
    const auto screen = [](const wxRect& r) { return CRect(r.x, r.y, r.GetRight() + 1, r.GetBottom() + 1); };
    CTabView* view = frame->GetTabView();
    CRect design = view->GetDrawRect();
    const wxPoint origin = view->ClientToScreen(wxPoint(0, 0));
    design.OffsetRect(origin.x, origin.y);
    design.IntersectRect(design, screen(wxRect(origin, view->GetClientSize())));
    wxWindow* pane = platform::ToWxWindow(frame->GetControlPane());
    std::vector<CRect> controls{screen(frame->wxFrame::GetStatusBar()->GetScreenRect())}, rows;
    std::vector<wxWindow*> parents{pane};
    while (!parents.empty()) {
        wxWindow* parent = parents.back();
        parents.pop_back();
        for (wxWindow* child : parent->GetChildren()) {
            if (child->IsTopLevel() || !child->IsShown())
                continue;
            if (!child->GetChildren().empty() && !dynamic_cast<wxItemContainer*>(child)) {
                parents.push_back(child);
                continue;
            }
            const wxRect r = child->GetScreenRect();
            bool frames = false;
            for (wxWindow* other : parent->GetChildren())
                frames = frames || (other != child && other->IsShown() && r.Contains(other->GetScreenRect()));
            if (frames || r.IsEmpty())
                continue;
            const bool list = (dynamic_cast<wxItemContainer*>(child) != nullptr && !dynamic_cast<wxChoice*>(child) &&
                               !dynamic_cast<wxComboBox*>(child)) ||
                              dynamic_cast<wxListCtrl*>(parent) != nullptr;
            (list ? rows : controls).push_back(screen(r));
        }
    }
    std::vector<CRect> others;
    for (wxWindow* other : wxTopLevelWindows)
        if (other != window && other != frame && other->IsShown() && window->GetParent() != other)
            others.push_back(screen(other->GetScreenRect()));
    const wxRect work = platform::WorkAreaAt(window->GetScreenRect().GetPosition());
    const wxPoint corner = frame->ClientToScreen(wxPoint(0, 0));
    CRect area(work.x, std::max({work.y, platform::RowBelowOwnersBars(window), pane->GetScreenRect().y}),
               work.GetRight() + 1, work.GetBottom() + 1);
    area.IntersectRect(area, screen(wxRect(corner, frame->GetClientSize())));
    const CRect placed = screen(window->GetScreenRect());
    const CRect best = PlaceClearOf(placed, others, area, {design}, controls, rows);
    const auto of = [&](const CRect& r) {
        return WorkHidden{HiddenOf(r, {design}), HiddenOf(r, controls), HiddenOf(r, rows),
                          std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + " at (" +
                              std::to_string(r.left) + "," + std::to_string(r.top) + ")"};
    };
    return {of(placed), of(best)};
}

// More hidden than the best place by more than the frame's border could make.
std::string HidesMoreThanItMust(CMainFrame* frame, wxWindow* window) {
    const auto [now, best] = HiddenWork(frame, window);
    constexpr long long kSlack = 2500;
    const char* what = now.design > best.design + kSlack ? "the design"
                       : now.design + kSlack >= best.design && now.controls > best.controls + kSlack
                           ? "the pane's tools and buttons or the status bar"
                       : now.design + kSlack >= best.design && now.controls + kSlack >= best.controls &&
                               now.rows > best.rows + kSlack
                           ? "the pane's lists"
                           : nullptr;
    if (what == nullptr)
        return {};
    return "at " + now.where + " it hides " + what + " (design " + std::to_string(now.design) + ", tools " +
           std::to_string(now.controls) + ", lists " + std::to_string(now.rows) + " px) where " + best.where +
           " hides less (" + std::to_string(best.design) + ", " + std::to_string(best.controls) + ", " +
           std::to_string(best.rows) + ")";
}

// The star's side window and the ball's window on a maximised first run at 1366 x 768, the shipped star and
// triangle fitted to the view: no place is clear of the design and the pane, so each stands where it hides the
// least of the design, then of the pane's tools and buttons, then of its lists.
TEST(WindowOrder, TheStarSideAndTheBallWindowHideTheLeastOfTheWork) {
    ASSERT_TRUE(WindowManagerRuns()) << "no display with a window manager";
    CJourneyHome home("order-work");
    const auto sample = [](const char* name) {
        return platform::Utf8ToCp1251(std::string(STITCHORA_BIN_DIR) + "/Design/Samples/" + name);
    };
    {
        Started star;
        ASSERT_EQ(star.Start(sample("Звезда с отверстием.wvd"), {}), "");
        wxWindow* side = nullptr;
        ASSERT_TRUE(ui::PumpUntil([&] {
            for (wxWindow* window : wxTopLevelWindows)
                if (window->IsShownOnScreen() && Utf8Title(window) == "Сторона звезды")
                    side = window;
            return side != nullptr && !star.frame->GetTabView()->GetDrawRect().IsRectEmpty() &&
                   windoworder::WaitUntilManaged(side);
        })) << "the star's side window";
        std::string found;
        ui::PumpUntil([&] { return (found = HidesMoreThanItMust(star.frame, side)).empty(); }, 5000);
        EXPECT_EQ(found, "") << "\"Сторона звезды\"";
        LeftAfterExit(star);
    }
    CModalWalk modal;
    std::string found = "never shown";
    modal.onModal = [&](platform::uitest::IModalWindow& window) {
        wxWindow* shown = window.GetModalWindow();
        auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
        if (shown != nullptr && frame != nullptr && windoworder::WaitUntilManaged(shown))
            ui::PumpUntil([&] { return (found = HidesMoreThanItMust(frame, shown)).empty(); }, 5000);
        window.EndModalWindow(IDCANCEL);
    };
    Started triangle;
    ASSERT_EQ(triangle.Start(sample("Треугольник мозаики.wvd"), {ID_BALL_3D}), "");
    ASSERT_TRUE(ui::PumpUntil([&] { return !triangle.frame->GetTabView()->GetDrawRect().IsRectEmpty(); }));
    triangle.Choose(ID_BALL_3D);
    EXPECT_EQ(found, "") << "\"Создать 3d шар\"";
    LeftAfterExit(triangle);
}

// "Создать 3d шар" on a maximised first run at 1366 x 768: each "Создать" draws a ball of another size, and the
// window, still where it was put, takes the place that hides the least of that ball, then of the pane: the
// default ball, one much wider apart (its triangles spread over the view's width) and one close together again.
TEST(WindowOrder, TheBallWindowKeepsOffEachBallTheUserBuilds) {
    ASSERT_TRUE(WindowManagerRuns()) << "no display with a window manager";
    CJourneyHome home("order-ball");
    CModalWalk modal;
    std::vector<std::string> found;
    int built = 0;
    modal.onModal = [&](platform::uitest::IModalWindow& window) {
        auto* dialog = dynamic_cast<C3dBallSpacers*>(window.GetModalWindow());
        auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
        if (dialog == nullptr || frame == nullptr || !windoworder::WaitUntilManaged(dialog)) {
            found.push_back("the ball's window was not shown");
            window.EndModalWindow(IDCANCEL);
            return;
        }
        CTabView* view = frame->GetTabView();
        for (const char* gap : {"", "300", "5"}) {
            const std::string ball = *gap == 0 ? "the default ball" : std::string("columns ") + gap + " apart";
            if (*gap != 0) {
                wxWindow* edit = dialog->GetDlgItem(C3dBallSpacers::IDC_COLUMN_GAP);
                if (!ui::AwaitReachable(edit)) {
                    found.push_back(ball + ": the column gap cannot be reached");
                    break;
                }
                ui::XClickAt(ui::ScreenPoint(edit));
                ui::XPressKey('A', {false, true, false});
                ui::XType(gap);
            }
            const CRect before = view->GetDrawRect();
            wxWindow* create = dialog->GetDlgItem(IDOK);
            if (!ui::AwaitReachable(create)) {
                found.push_back(ball + ": \"Создать\" cannot be reached");
                break;
            }
            ui::XClickButton(create);
            if (!ui::PumpUntil([&] { return view->GetDrawRect() != before; })) {
                found.push_back(ball + ": not drawn anew");
                continue;
            }
            ++built;
            std::string hides;
            ui::PumpUntil([&] { return (hides = HidesMoreThanItMust(frame, dialog)).empty(); }, 5000);
            if (!hides.empty())
                found.push_back(ball + ": " + hides);
        }
        window.EndModalWindow(IDCANCEL);
    };
    Started triangle;
    ASSERT_EQ(triangle.Start(platform::Utf8ToCp1251(std::string(STITCHORA_BIN_DIR) +
                                                    "/Design/Samples/Треугольник мозаики.wvd"),
                             {ID_BALL_3D}),
              "");
    ASSERT_TRUE(ui::PumpUntil([&] { return !triangle.frame->GetTabView()->GetDrawRect().IsRectEmpty(); }));
    triangle.Choose(ID_BALL_3D);
    EXPECT_EQ(built, 3);
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
    LeftAfterExit(triangle);
}

TEST(WindowOrder, APictureWindowOpenedFromTheReplacePaletteDialogAnswersWhileTheDialogIsOpen) {
    ASSERT_TRUE(WindowManagerRuns()) << "no display with a window manager";
    CJourneyHome home("order-replace");
    CModalWalk modal;
    Started run;
    ASSERT_EQ(run.Start(wiring::WriteDesign(home, wiring::Loom(), "Loom.wvd"), {ID_REPLACE_PALETTE}), "");
    modal.yes = IDYES; // the replacement asks first whether to go on
    bool ran = false, closed = false;
    std::vector<std::string> found;
    modal.onModal = [&](platform::uitest::IModalWindow& window) {
        if (window.GetModalTemplateId() != CChangePaletteDlg::IDD)
            return;
        ran = true;
        wxWindow* dialog = window.GetModalWindow();
        wxWindow* button = nullptr;
        if (auto* host = dynamic_cast<CChangePaletteDlg*>(dialog))
            button = host->GetDlgItem(CChangePaletteDlg::IDC_SHOW_DESIGN);
        if (button == nullptr || !windoworder::WaitUntilManaged(dialog))
            return;
        const std::vector<wxWeakRef<wxWindow>> before = ShownWindows();
        ui::XClickAt(ui::ScreenPoint(button));
        wxWindow* picture = nullptr;
        ui::PumpUntil([&] {
            for (const wxWeakRef<wxWindow>& w : ShownWindows())
                if (!Contains(before, w.get()))
                    picture = w.get();
            return picture != nullptr;
        });
        if (picture == nullptr)
            return;
        found = CheckShown(picture, {});
        closed = CloseByItsButton(picture);
        ui::XFocus(dialog);
        ui::XPressKey(WXK_ESCAPE);
        ui::PumpUntil([&] { return !window.IsModalRunning(); }, 2000);
    };
    run.Choose(ID_REPLACE_PALETTE);
    EXPECT_TRUE(ran) << "Правка -> Заменить палитру, by its keys, opened its dialog";
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
    EXPECT_TRUE(closed) << "the picture window took the click on its close button while the dialog was open";
    EXPECT_TRUE(LeftAfterExit(run).empty());
}

// The colours a window shows on the screen, as the server holds them: one when nothing was drawn into it.
size_t ShownColours(wxWindow* window) {
    GdkWindow* gdk = window->GetHandle() != nullptr ? gtk_widget_get_window(window->GetHandle()) : nullptr;
    if (gdk == nullptr || !gdk_window_is_viewable(gdk))
        return 0;
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk, 0, 0, gdk_window_get_width(gdk), gdk_window_get_height(gdk));
    if (shot == nullptr)
        return 0;
    std::set<uint32_t> colours;
    const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
    const guchar* bytes = gdk_pixbuf_get_pixels(shot);
    for (int y = 0; y < gdk_pixbuf_get_height(shot); ++y)
        for (int x = 0; x < gdk_pixbuf_get_width(shot); ++x) {
            const guchar* p = bytes + y * stride + x * channels;
            colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    g_object_unref(shot);
    return colours.size();
}

// The eyedropper opened from the colour choice (a modal window) comes up over it, drawn, for the person to use.
TEST(WindowOrder, TheEyedropperOpenedFromTheColourChoiceIsDrawnAboveIt) {
    ASSERT_TRUE(WindowManagerRuns()) << "no display with a window manager";
    CJourneyHome home("order-eyedropper");
    CModalWalk modal;
    Started run;
    ASSERT_EQ(run.Start(wiring::WriteDesign(home, wiring::Loom(), "Loom.wvd"), {ID_DESIGN_COLORS}), "");
    bool ran = false;
    std::vector<std::string> found;
    size_t colours = 0;
    modal.onModal = [&](platform::uitest::IModalWindow& window) {
        if (window.GetModalTemplateId() != CHandPickColorDlg::IDD)
            return;
        ran = true;
        wxWindow* dialog = window.GetModalWindow();
        auto* host = dynamic_cast<CHandPickColorDlg*>(dialog);
        wxWindow* button = host != nullptr ? host->GetDlgItem(CHandPickColorDlg::IDC_EYEDROPPER) : nullptr;
        if (button == nullptr || !windoworder::WaitUntilManaged(dialog))
            return;
        const std::vector<wxWeakRef<wxWindow>> before = ShownWindows();
        ui::XClickAt(ui::ScreenPoint(button));
        wxWindow* eyedropper = nullptr;
        ui::PumpUntil([&] {
            for (const wxWeakRef<wxWindow>& w : ShownWindows())
                if (!Contains(before, w.get()))
                    eyedropper = w.get();
            return eyedropper != nullptr;
        });
        if (eyedropper == nullptr)
            return;
        found = CheckShown(eyedropper, {XWindowOf(dialog)});
        const std::vector<Client> stack = ReadStacking();
        const auto at = [&](wxWindow* w) {
            const Client* c = windoworder::Find(stack, XWindowOf(w));
            return c != nullptr ? int(c - stack.data()) : -1;
        };
        if (at(eyedropper) < at(dialog))
            found.push_back("under the colour choice it was opened from");
        ui::PumpUntil([&] { return (colours = ShownColours(eyedropper)) > 1; }, 5000);
        CloseByItsButton(eyedropper);
        ui::XFocus(dialog);
        ui::XPressKey(WXK_ESCAPE);
        ui::PumpUntil([&] { return !window.IsModalRunning(); }, 2000);
    };
    run.Choose(ID_DESIGN_COLORS);
    EXPECT_TRUE(ran) << "the colour choice opened by its keys";
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
    EXPECT_GT(colours, 1u) << "the eyedropper is drawn, not left blank";
    EXPECT_TRUE(LeftAfterExit(run).empty());
}

TEST(WindowOrder, TheWalkFindsAnOwnerlessWindowOneUnderItsOwnerAndOneLeftOpenAtExit) {
    ASSERT_TRUE(WindowManagerRuns()) << "no display with a window manager";
    CJourneyHome home("order-faults");
    CModalWalk modal;
    Started run;
    ASSERT_EQ(run.Start(wiring::WriteDesign(home, wiring::Loom(), "Loom.wvd"), {}), "");
    const auto has = [](const std::vector<std::string>& found, const std::string& what) {
        return std::any_of(found.begin(), found.end(), [&](const std::string& f) { return f.rfind(what, 0) == 0; });
    };

    // An owned window in its place passes; the same window without an owner fails.
    auto* owned = new wxDialog(run.frame, wxID_ANY, wxString::FromUTF8("Своя"), wxPoint(700, 300), wxSize(200, 150));
    owned->Show();
    const std::vector<std::string> ownedFound = CheckShown(owned, {});
    EXPECT_TRUE(ownedFound.empty()) << ::testing::PrintToString(ownedFound);
    auto* stray = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Ничья"), wxPoint(1000, 300), wxSize(200, 150));
    stray->Show();
    EXPECT_TRUE(has(CheckShown(stray, {}), "has no owner"));

    // The owned window put under its owner in the stacking order fails; over another tool window too.
    std::vector<Client> stack = ReadStacking();
    const auto at = [&](wxWindow* w) {
        return std::find_if(stack.begin(), stack.end(), [&](const Client& c) { return c.window == XWindowOf(w); });
    };
    ASSERT_TRUE(at(owned) != stack.end() && at(run.frame) != stack.end());
    EXPECT_TRUE(CheckOpened(stack, XWindowOf(owned), {}, kScreen).empty());
    std::iter_swap(at(owned), at(run.frame));
    EXPECT_TRUE(has(CheckOpened(stack, XWindowOf(owned), {}, kScreen), "under its owner"));
    // Away from the menus, which the walk opens: a window opened over a tool window of its owner covers it.
    auto* tool = new wxDialog(run.frame, wxID_ANY, wxString::FromUTF8("Инструмент"), wxPoint(700, 500),
                              wxSize(200, 150));
    tool->Show();
    ASSERT_TRUE(windoworder::WaitUntilManaged(tool));
    auto* over = new wxDialog(run.frame, wxID_ANY, wxString::FromUTF8("Поверх"), wxPoint(750, 520), wxSize(200, 150));
    over->Show();
    EXPECT_TRUE(has(CheckShown(over, {XWindowOf(tool)}), "covers the tool"));
    EXPECT_TRUE(CheckShown(tool, {XWindowOf(over)}).empty()) << "the one under it covers nothing";
    over->Destroy();
    tool->Destroy();
    PumpEvents();

    // The ownerless window outlives Exit; the owned one goes with the main window.
    wxWeakRef<wxWindow> ownedAlive(owned);
    const std::vector<std::string> left = LeftAfterExit(run);
    EXPECT_FALSE(ownedAlive);
    ASSERT_EQ(left.size(), 1u) << ::testing::PrintToString(left);
    EXPECT_NE(left[0].find("Ничья"), std::string::npos);
    stray->Destroy();
    PumpEvents();
}

// ---- the started program, in its own process ----

// A process of the built program, ended by its pid when the test leaves it running.
class CProgramProcess {
public:
    bool Start(const std::vector<std::string>& argv) {
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        return posix_spawn(&m_pid, args[0], nullptr, nullptr, args.data(), environ) == 0;
    }
    // Waits up to `timeout` for the end; its exit status, -1 when it still runs or was ended by a signal.
    int WaitForEnd(std::chrono::milliseconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (m_pid > 0) {
            int status = 0;
            const pid_t r = waitpid(m_pid, &status, WNOHANG);
            if (r == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (std::chrono::steady_clock::now() >= until)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    pid_t Pid() const { return m_pid; }
    ~CProgramProcess() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
};

// The process's managed windows, bottom first.
std::vector<Client> WindowsOf(int pid) {
    std::vector<Client> windows;
    for (const Client& client : ReadStacking())
        if (client.pid == pid)
            windows.push_back(client);
    return windows;
}

std::vector<unsigned long> Ids(const std::vector<Client>& clients) {
    std::vector<unsigned long> ids;
    for (const Client& c : clients)
        ids.push_back(c.window);
    return ids;
}

// The windows of the process that came since `before`, once one came.
std::vector<Client> NewWindows(int pid, const std::vector<Client>& before) {
    std::vector<Client> fresh;
    ui::PumpUntil(
        [&] {
            fresh.clear();
            for (const Client& c : WindowsOf(pid))
                if (windoworder::Find(before, c.window) == nullptr && c.viewable)
                    fresh.push_back(c);
            return !fresh.empty();
        });
    return fresh;
}

// A click on the title bar of the window, where a person takes hold of it to give it the keyboard; a person types
// once the window shows it has the keyboard, which the window manager gives a moment after the click.
void ClickTitleBar(const Client& client) {
    ui::XClickAt(CPoint(client.frame.left + client.frame.Width() / 3, client.frame.top + 6));
    ui::PumpUntil([&] { return windoworder::HasFocus(client); });
}

constexpr BYTE kCtrlShift = 3;
constexpr UINT kExitKey = 'Q';

TEST(WindowOrder, TheStartedProgramShowsTheStarSideOnTopAndExitWithEveryToolWindowOpenEndsIt) {
    ASSERT_TRUE(WindowManagerRuns()) << "no display with a window manager";
    CJourneyHome home("order-process");
    // A user's settings: the last size of the window, the navigation window left open, shortcuts of their own.
    {
        CAppData settings;
        settings.SetDefaults();
        settings.bMaximized = false;
        settings.rcWindow = CRect(0, 0, 1200, 720);
        settings.bShowNavigation = true;
        ASSERT_TRUE(settings.Save());
        CAcceleratorStore keys;
        const std::pair<UINT, char> shortcuts[] = {
            {ID_SYMMETRIC_DRAWING, 'S'}, {ID_WORD_CHART, 'W'}, {ID_DESIGN_WINDOW, 'D'}, {ID_APP_EXIT, kExitKey}};
        for (const auto& [command, key] : shortcuts)
            keys.SetShortcut({kCtrlShift, WORD(key), WORD(command)});
        ASSERT_TRUE(keys.Save());
    }
    const CString star = wiring::WriteDesign(home, wiring::Geometric(41, 5), "Звезда.wvd");
    CProgramProcess program;
    ASSERT_TRUE(program.Start({std::string(STITCHORA_BIN_DIR) + "/Stitchora", platform::Cp1251ToUtf8(star)}));

    // Started on a star: its side window, the navigation window and the main window.
    std::vector<Client> windows;
    const auto titled = [&](const std::string& title) -> const Client* {
        for (const Client& c : windows)
            if (c.title == title && c.viewable)
                return &c;
        return nullptr;
    };
    ASSERT_TRUE(ui::PumpUntil(
        [&] {
            windows = WindowsOf(program.Pid());
            return windows.size() >= 3 && titled("Сторона звезды") != nullptr;
        },
        30000))
        << "the program shows its windows";
    ui::PumpUntil([&] { return false; }, 300);
    windows = WindowsOf(program.Pid());
    const Client* side = titled("Сторона звезды");
    ASSERT_NE(side, nullptr);
    const Client* main = windoworder::Find(windows, side->owner);
    ASSERT_NE(main, nullptr) << "the star side window belongs to the main window";
    const std::vector<Client> all = ReadStacking();
    EXPECT_TRUE(CheckOpened(all, side->window, {}, kScreen).empty())
        << ::testing::PrintToString(CheckOpened(all, side->window, {}, kScreen));
    // Beside the pane once the main window has come up, not where the pane stood before: never over the main
    // window's title bar and menus (about 60 pixels), whose menus the user needs.
    const int menusEnd = main->frame.top + 60;
    const unsigned long mainId = main->window;
    ui::PumpUntil([&] {
        windows = WindowsOf(program.Pid());
        side = titled("Сторона звезды");
        return side != nullptr && side->frame.top >= menusEnd;
    });
    ASSERT_NE(side, nullptr);
    main = windoworder::Find(windows, mainId);
    ASSERT_NE(main, nullptr);
    EXPECT_GE(side->frame.top, menusEnd)
        << "\"Сторона звезды\" at (" << side->frame.left << "," << side->frame.top << ") over the menus";
    // On top: no window above it hides any of it.
    bool above = false;
    for (const Client& c : all) {
        if (above && c.viewable) {
            const CRect& a = c.frame;
            const CRect& b = side->frame;
            EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                << "\"" << c.title << "\" hides \"Сторона звезды\"";
        }
        above = above || c.window == side->window;
    }
    const Client mainWindow = *main;
    // The navigation window the last run left open comes up above the main window.
    ASSERT_TRUE(ui::PumpUntil([&] {
        windows = WindowsOf(program.Pid());
        return titled("Окно навигации") != nullptr;
    })) << "the navigation window is shown";
    {
        const Client* navigation = titled("Окно навигации");
        ASSERT_NE(navigation, nullptr);
        const unsigned long navigationId = navigation->window;
        const std::vector<Client> stack = ReadStacking();
        const auto at = [&](unsigned long id) {
            for (size_t i = 0; i < stack.size(); ++i)
                if (stack[i].window == id)
                    return static_cast<int>(i);
            return -1;
        };
        EXPECT_GT(at(navigationId), at(mainWindow.window)) << "\"Окно навигации\" under the main window";
    }

    // The tool windows by their shortcuts, each clear of the ones before it.
    std::vector<unsigned long> tools;
    for (const Client& c : windows)
        if (c.window != mainWindow.window)
            tools.push_back(c.window);
    for (const char key : {'S', 'W', 'D'}) {
        SCOPED_TRACE(std::string(1, key));
        const std::vector<Client> before = WindowsOf(program.Pid());
        ClickTitleBar(mainWindow);
        ui::XPressKey(key, {true, true, false});
        const std::vector<Client> fresh = NewWindows(program.Pid(), before);
        ASSERT_FALSE(fresh.empty()) << "Ctrl+Shift+" << key << " opened a window";
        for (const Client& c : fresh) {
            const std::vector<std::string> found = CheckOpened(ReadStacking(), c.window, tools, kScreen);
            std::string shown;
            for (const Client& w : WindowsOf(program.Pid()))
                shown += "\n  " + w.title + " " + std::to_string(w.frame.left) + "," + std::to_string(w.frame.top) +
                         " " + std::to_string(w.frame.Width()) + "x" + std::to_string(w.frame.Height());
            EXPECT_TRUE(found.empty()) << c.title << ": " << ::testing::PrintToString(found) << shown;
            tools.push_back(c.window);
        }
    }
    EXPECT_GE(WindowsOf(program.Pid()).size(), 6u);

    ClickTitleBar(mainWindow);
    ui::XPressKey(kExitKey, {true, true, false});
    EXPECT_EQ(program.WaitForEnd(std::chrono::seconds(5)), 0) << "Exit ended the program within 5 s, with status 0";
}

} // namespace window_order_test

namespace window_order_test {

// Файл > Новый on a star: the star's side and word-chart windows close before the wizard comes up, instead of
// standing beside it and then beside the new design.
TEST(WindowOrder, FileNewClosesTheWindowsOfTheOldStar) {
    ASSERT_TRUE(WindowManagerRuns()) << "no display with a window manager";
    CJourneyHome home("order-new");
    {
        CAppData settings;
        settings.SetDefaults();
        settings.bMaximized = false;
        settings.rcWindow = CRect(0, 0, 1200, 720);
        ASSERT_TRUE(settings.Save());
        CAcceleratorStore keys;
        for (const auto& [command, key] : {std::pair<UINT, char>{ID_WORD_CHART, 'W'}, {ID_FILE_NEW, 'N'}})
            keys.SetShortcut({kCtrlShift, WORD(key), WORD(command)});
        ASSERT_TRUE(keys.Save());
    }
    const CString star = wiring::WriteDesign(home, wiring::Geometric(41, 5), "Звезда.wvd");
    CProgramProcess program;
    ASSERT_TRUE(program.Start({std::string(STITCHORA_BIN_DIR) + "/Stitchora", platform::Cp1251ToUtf8(star)}));
    std::vector<Client> windows;
    const auto shown = [&](const std::string& title) {
        windows = WindowsOf(program.Pid());
        return std::any_of(windows.begin(), windows.end(),
                           [&](const Client& c) { return c.title == title && c.viewable; });
    };
    ASSERT_TRUE(ui::PumpUntil([&] { return shown("Сторона звезды"); }, 30000)) << "the star's side window";
    const auto main = std::find_if(windows.begin(), windows.end(), [](const Client& c) { return c.owner == 0; });
    ASSERT_NE(main, windows.end());
    const Client mainWindow = *main;
    ClickTitleBar(mainWindow);
    ui::XPressKey('W', {true, true, false});
    ASSERT_TRUE(ui::PumpUntil([&] { return shown("Легенда звезды"); }, 20000)) << "the star's word chart";

    ClickTitleBar(mainWindow);
    ui::XPressKey('N', {true, true, false});
    ASSERT_TRUE(ui::PumpUntil([&] { return shown("Мастер нового дизайна"); }, 20000)) << "the wizard";
    ui::PumpUntil([&] { return !shown("Сторона звезды") && !shown("Легенда звезды"); }, 3000);
    EXPECT_FALSE(shown("Сторона звезды")) << "the old star's side beside the wizard";
    EXPECT_FALSE(shown("Легенда звезды")) << "the old star's word chart beside the wizard";
}

} // namespace window_order_test

namespace window_order_test {

// The program started maximised, as a new user's is, on `design`, with shortcuts of the user's own; its main
// window, once it is shown.
std::optional<Client> StartMaximised(CJourneyHome& home, CProgramProcess& program, const CString& design,
                                     std::initializer_list<std::pair<UINT, char>> shortcuts) {
    CAppData settings;
    settings.SetDefaults();
    settings.bMaximized = true;
    settings.rcWindow = CRect(0, 0, 800, 600);
    CAcceleratorStore keys;
    for (const auto& [command, key] : shortcuts)
        keys.SetShortcut({kCtrlShift, WORD(key), WORD(command)});
    if (!settings.Save() || !keys.Save() ||
        !program.Start({std::string(STITCHORA_BIN_DIR) + "/Stitchora", platform::Cp1251ToUtf8(design)}))
        return std::nullopt;
    std::optional<Client> main;
    ui::PumpUntil(
        [&] {
            for (const Client& c : WindowsOf(program.Pid()))
                if (c.owner == 0 && c.viewable && c.frame.Width() >= kScreen.cx - 4)
                    main = c;
            return main.has_value();
        },
        30000);
    return main;
}

std::optional<Client> Titled(int pid, const std::string& title) {
    for (const Client& c : WindowsOf(pid))
        if (c.title == title && c.viewable)
            return c;
    return std::nullopt;
}

std::string Place(const CRect& r) {
    return std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + " at (" + std::to_string(r.left) + "," +
           std::to_string(r.top) + ")";
}

// On a short screen with the main window maximised, the colour replacement window opens beside the pane at the
// right, below the menus and tool bar, whole on the screen.
TEST(WindowOrder, TheColourReplacementOpensBesideThePaneOfAMaximisedWindow) {
    ASSERT_TRUE(WindowManagerRuns()) << "no display with a window manager";
    CJourneyHome home("order-replace");
    CProgramProcess program;
    const std::optional<Client> main =
        StartMaximised(home, program, platform::Utf8ToCp1251(std::string(STITCHORA_BIN_DIR) + "/Design/Samples/OM.wvd"),
                       {{ID_REPLACE_COLOR, 'R'}});
    ASSERT_TRUE(main) << "the main window comes up maximised";
    ClickTitleBar(*main);
    ui::XPressKey('R', {true, true, false});
    std::optional<Client> dialog;
    ASSERT_TRUE(ui::PumpUntil([&] { return (dialog = Titled(program.Pid(), "Замена выбранного цвета")).has_value(); },
                              8000))
        << "Ctrl+Shift+R opened the colour replacement";
    // Where the window manager put it once it settled: a loaded machine may bring the window's placement late.
    ui::PumpUntil([&] {
        dialog = Titled(program.Pid(), "Замена выбранного цвета");
        return dialog && dialog->frame.top >= main->frame.top + 60 && dialog->frame.right > kScreen.cx * 2 / 3;
    });
    ASSERT_TRUE(dialog);
    const CRect& r = dialog->frame;
    EXPECT_GE(r.top, main->frame.top + 60) << Place(r) << " over the menus";
    EXPECT_LE(r.bottom, kScreen.cy) << Place(r) << " below the screen";
    EXPECT_GT(r.right, kScreen.cx * 2 / 3) << Place(r) << " not beside the pane";
    EXPECT_LE(r.right, kScreen.cx) << Place(r);
}

// The first window a new user opens, by keys, on a maximised first run comes up in its place at once: the frame the
// window manager first maps is where the window stays, beside the pane or centred on the main window, below the
// menus (a window too tall for the room below them below the title bar), never at the screen's corner. wx may know
// nothing yet of the frame round a process's first dialog, and may map it where its X window was made.
void FirstWindowMapsInItsPlace(UINT command, char key, const std::string& title, bool besidePane) {
    ASSERT_TRUE(WindowManagerRuns()) << "no display with a window manager";
    CJourneyHome home("order-first-map");
    CProgramProcess program;
    const std::optional<Client> main = StartMaximised(
        home, program, platform::Utf8ToCp1251(std::string(STITCHORA_BIN_DIR) + "/Design/Samples/OM.wvd"),
        {{command, key}});
    ASSERT_TRUE(main) << "the main window comes up maximised";
    windoworder::CFrameWatch watch;
    ClickTitleBar(*main);
    ui::XPressKey(key, {true, true, false});
    std::optional<CRect> first;
    ASSERT_TRUE(ui::PumpUntil([&] { return (first = watch.FirstShown(title)).has_value(); }, 20000))
        << "the key opened no window";
    // Where it stays: the frame it was mapped with, unless something moves it. Under load the window manager may
    // settle the frame's own border a moment after mapping it, a few pixels; a jump from elsewhere is what counts.
    const auto settledNear = [](const CRect& a, const CRect& b) {
        constexpr int kBorder = 8;
        return std::abs(a.left - b.left) <= kBorder && std::abs(a.top - b.top) <= kBorder &&
               std::abs(a.right - b.right) <= kBorder && std::abs(a.bottom - b.bottom) <= kBorder;
    };
    std::optional<Client> shown;
    ui::PumpUntil([&] {
        shown = Titled(program.Pid(), title);
        watch.FirstShown(title);
        return shown && shown->frame == *first;
    });
    ASSERT_TRUE(shown);
    std::string all;
    for (const Client& c : WindowsOf(program.Pid()))
        all += "\n  " + c.title + " " + Place(c.frame);
    EXPECT_TRUE(settledNear(shown->frame, *first))
        << Place(shown->frame) << " moved after it was first shown at " << Place(*first) << all;
    const CRect& r = *first;
    const int titleBarEnd = main->frame.top + 19;
    const int menusEnd = main->frame.top + 60;
    EXPECT_GE(r.top, r.Height() <= kScreen.cy - menusEnd ? menusEnd : titleBarEnd) << Place(r) << " over the menus";
    EXPECT_GE(r.left, 0) << Place(r);
    EXPECT_LE(r.bottom, kScreen.cy) << Place(r) << " below the screen";
    if (besidePane)
        EXPECT_GE(r.right, main->frame.right - 4) << Place(r) << " not beside the pane at the right";
    else
        EXPECT_LE(std::abs(r.CenterPoint().x - main->frame.CenterPoint().x), 8)
            << Place(r) << " not centred on the main window " << Place(main->frame);
}

TEST(WindowOrder, TheColourReplacementOpenedFirstMapsBesideThePane) {
    FirstWindowMapsInItsPlace(ID_REPLACE_COLOR, 'R', "Замена выбранного цвета", true);
}

TEST(WindowOrder, TheWizardOpenedFirstMapsBesideThePane) {
    FirstWindowMapsInItsPlace(ID_FILE_NEW, 'N', "Мастер нового дизайна", true);
}

TEST(WindowOrder, ThePackageVolumeOpenedFirstMapsCentredOnTheMainWindow) {
    FirstWindowMapsInItsPlace(ID_PACKAGE_VOLUME_PRICE, 'P', "Объем и цена упаковки бисера", false);
}

// The picture of the window's title bar as the window manager is given it: its smallest image's width, height and
// pixels (ARGB); empty when the window has none.
std::vector<unsigned long> TitleBarIcon(unsigned long window) {
    Display* display = gdk_x11_get_default_xdisplay();
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> smallest;
    if (XGetWindowProperty(display, Window(window), XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long at = 0; at + 2 <= count;) {
            const unsigned long size = values[at] * values[at + 1];
            if (at + 2 + size > count)
                break;
            if (smallest.empty() || values[at] < smallest[0])
                smallest.assign(values + at, values + at + 2 + size);
            at += 2 + size;
        }
    }
    if (data != nullptr)
        XFree(data);
    return smallest;
}

// A window that changes a design's shape stands beside the pane, the maximised main window's right-hand column,
// clear of the design it changes and below the menus, from the first frame the window manager maps; with a
// picture of its own in its title bar, not the main window's.
void EditingWindowOpensBesideThePane(UINT command, const std::string& title, bool triangle) {
    ASSERT_TRUE(WindowManagerRuns()) << "no display with a window manager";
    CJourneyHome home("order-editing");
    const CString design = triangle
                               ? wiring::WriteDesign(home, wiring::Geometric(KIND_PEYOTE_TRIANGLE, 5), "Треугольник.wvd")
                               : wiring::WriteDesign(home, wiring::Loom(), "Полотно.wvd");
    CProgramProcess program;
    const std::optional<Client> main = StartMaximised(home, program, design, {{command, 'E'}});
    ASSERT_TRUE(main) << "the main window comes up maximised";
    windoworder::CFrameWatch watch;
    ClickTitleBar(*main);
    ui::XPressKey('E', {true, true, false});
    std::optional<CRect> first;
    ASSERT_TRUE(ui::PumpUntil([&] { return (first = watch.FirstShown(title)).has_value(); }, 20000))
        << "the key opened no window";
    const CRect& r = *first;
    EXPECT_GE(r.top, main->frame.top + 60) << Place(r) << " over the menus";
    EXPECT_LE(r.bottom, kScreen.cy) << Place(r) << " below the screen";
    EXPECT_LE(r.right, kScreen.cx) << Place(r);
    EXPECT_GT(r.CenterPoint().x, kScreen.cx * 2 / 3) << Place(r) << " over the design, not beside the pane";
    std::optional<Client> shown;
    ASSERT_TRUE(ui::PumpUntil([&] { return (shown = Titled(program.Pid(), title)).has_value(); }));
    const std::vector<unsigned long> icon = TitleBarIcon(shown->window);
    ASSERT_GE(icon.size(), 2u) << "no picture in the title bar";
    EXPECT_EQ(icon[0], 16u) << "the title bar's picture is not 16 pixels wide";
    EXPECT_NE(icon, TitleBarIcon(main->window)) << "the main window's picture";
}

TEST(WindowOrder, TheRoundRepeatOpensBesideThePaneWithItsPicture) {
    EditingWindowOpensBesideThePane(ID_REPEAT_DESIGN, "Повторить дизайн", true);
}

TEST(WindowOrder, TheRowsWindowOpensBesideThePaneWithItsPicture) {
    EditingWindowOpensBesideThePane(ID_ADD_REMOVE_ROWS, "Добавить \\ удалить ряды", true);
}

TEST(WindowOrder, TheRotateWindowOpensBesideThePaneWithItsPicture) {
    EditingWindowOpensBesideThePane(ID_REFLECT_ROTATE, "Повернуть, отразить", true);
}

TEST(WindowOrder, TheSampleRepeatOpensBesideThePaneWithItsPicture) {
    EditingWindowOpensBesideThePane(ID_REPEAT_DESIGN, "Повтор дизайна по образцу", false);
}

// The picture import stands at the bottom left of the main window's client area, its whole frame inside it, from
// the first frame the window manager maps: on a main window of its normal size, and on a maximised one.
void PictureImportMapsAtTheMainWindowsBottomLeft(bool maximised) {
    ASSERT_TRUE(WindowManagerRuns()) << "no display with a window manager";
    CJourneyHome home("order-picture-import");
    CProgramProcess program;
    CAppData settings;
    settings.SetDefaults();
    settings.bMaximized = maximised;
    settings.rcWindow = CRect(120, 40, 1120, 640);
    CAcceleratorStore keys;
    keys.SetShortcut({kCtrlShift, WORD('I'), WORD(ID_PICTURE_COLORS)});
    ASSERT_TRUE(settings.Save() && keys.Save());
    ASSERT_TRUE(program.Start({std::string(STITCHORA_BIN_DIR) + "/Stitchora",
                               std::string(STITCHORA_BIN_DIR) + "/Design/Samples/OM.wvd"}));
    std::optional<Client> main;
    ASSERT_TRUE(ui::PumpUntil(
        [&] {
            for (const Client& c : WindowsOf(program.Pid()))
                if (c.owner == 0 && c.viewable && (!maximised || c.frame.Width() >= kScreen.cx - 4))
                    main = c;
            return main.has_value();
        },
        30000))
        << "the main window came up";
    windoworder::CFrameWatch watch;
    ClickTitleBar(*main);
    ui::XPressKey('I', {true, true, false});
    const std::string title = "Импорт цветов картинки";
    std::optional<CRect> first;
    ASSERT_TRUE(ui::PumpUntil([&] { return (first = watch.FirstShown(title)).has_value(); }, 20000))
        << "the key opened no window";
    // The main window as it stands now, laid out.
    for (const Client& c : WindowsOf(program.Pid()))
        if (c.window == main->window)
            main = c;
    const CRect& r = *first;
    EXPECT_LE(std::abs(r.left - main->frame.left), 4) << Place(r) << " not at the left of " << Place(main->frame);
    EXPECT_LE(r.bottom, main->frame.bottom) << Place(r) << " runs past the bottom of " << Place(main->frame);
    EXPECT_GE(r.bottom, main->frame.bottom - 40) << Place(r) << " not at the bottom of " << Place(main->frame);
    EXPECT_GE(r.top, main->frame.top + 60) << Place(r) << " over the menus";
    EXPECT_LE(r.bottom, kScreen.cy) << Place(r) << " below the screen";
}

TEST(WindowOrder, ThePictureImportMapsAtTheBottomLeftOfTheMainWindow) {
    PictureImportMapsAtTheMainWindowsBottomLeft(false);
}

TEST(WindowOrder, ThePictureImportMapsAtTheBottomLeftOfTheMaximisedMainWindow) {
    PictureImportMapsAtTheMainWindowsBottomLeft(true);
}

// A window placed before it is first shown opens where it was placed: the package volume and price window,
// centred on its owner, opens over the middle of the main window, not at the screen's corner over its menus.
TEST(WindowOrder, ADialogOpensWhereItWasPlacedNotAtTheCorner) {
    ASSERT_TRUE(WindowManagerRuns()) << "no display with a window manager";
    CJourneyHome home("order-centred");
    CProgramProcess program;
    const std::optional<Client> main =
        StartMaximised(home, program, platform::Utf8ToCp1251(std::string(STITCHORA_BIN_DIR) + "/Design/Samples/OM.wvd"),
                       {{ID_PACKAGE_VOLUME_PRICE, 'P'}});
    ASSERT_TRUE(main) << "the main window comes up maximised";
    ClickTitleBar(*main);
    ui::XPressKey('P', {true, true, false});
    std::optional<Client> dialog;
    ASSERT_TRUE(ui::PumpUntil(
        [&] { return (dialog = Titled(program.Pid(), "Объем и цена упаковки бисера")).has_value(); }, 8000))
        << "Ctrl+Shift+P opened the package volume and price";
    const CPoint middle = main->frame.CenterPoint();
    const auto centred = [&] {
        dialog = Titled(program.Pid(), "Объем и цена упаковки бисера");
        return dialog && std::abs(dialog->frame.CenterPoint().x - middle.x) <= 8 &&
               std::abs(dialog->frame.CenterPoint().y - middle.y) <= 32;
    };
    // A loaded machine may bring the window manager's placing late.
    ui::PumpUntil(centred);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(centred()) << Place(dialog->frame) << " not centred on the main window " << Place(main->frame);
    EXPECT_GE(dialog->frame.top, main->frame.top + 60) << Place(dialog->frame) << " over the menus";
}

// The star's side window stands beside the pane of the maximised main window, and stays inside the main window
// when that is restored to its normal size.
TEST(WindowOrder, TheStarSideFollowsThePaneWhenTheMainWindowIsRestored) {
    ASSERT_TRUE(WindowManagerRuns()) << "no display with a window manager";
    CJourneyHome home("order-restore");
    CProgramProcess program;
    const CString star = wiring::WriteDesign(home, wiring::Geometric(41, 5), "Звезда.wvd");
    const std::optional<Client> main = StartMaximised(home, program, star, {});
    ASSERT_TRUE(main) << "the main window comes up maximised";
    const auto inside = [](const CRect& inner, const CRect& outer) {
        return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
               inner.bottom <= outer.bottom;
    };
    std::optional<Client> side;
    ui::PumpUntil([&] {
        side = Titled(program.Pid(), "Сторона звезды");
        return side && side->frame.top >= main->frame.top + 60;
    });
    ASSERT_TRUE(side) << "the star's side window";
    EXPECT_GE(side->frame.top, main->frame.top + 60) << Place(side->frame) << " over the menus";
    EXPECT_GT(side->frame.right, kScreen.cx * 2 / 3) << Place(side->frame) << " not beside the pane";

    const CPoint restore = windoworder::TitleButtonPoint(*main, 1);
    ASSERT_GE(restore.x, 0) << "the title bar shows no restore button";
    ui::XClickAt(restore);
    std::optional<Client> restored;
    ASSERT_TRUE(ui::PumpUntil([&] {
        const std::vector<Client> now = WindowsOf(program.Pid());
        const Client* found = windoworder::Find(now, main->window);
        restored = found != nullptr ? std::optional<Client>(*found) : std::nullopt;
        return restored && restored->frame.Width() < kScreen.cx - 100;
    })) << "the restore button restored the main window";
    ui::PumpUntil([&] {
        side = Titled(program.Pid(), "Сторона звезды");
        return side && inside(side->frame, restored->frame);
    });
    ASSERT_TRUE(side);
    EXPECT_TRUE(inside(side->frame, restored->frame))
        << "\"Сторона звезды\" " << Place(side->frame) << " outside the main window " << Place(restored->frame);
}

// The program closed maximised starts maximised again, and the restore button of its title bar gives back the
// size the window had before it was maximised, not the maximised size once more; also after a first start that
// was never restored. Each start is a process of its own, as a user's are; the window manager maximises,
// restores and closes the window.
void ClosedMaximisedRestoresToItsSizeBefore(const std::string& programFile) {
    ASSERT_TRUE(WindowManagerRuns()) << "no display with a window manager";
    ASSERT_TRUE(ui::HasXInput()) << "the display takes no XTest input";
    // The program's main window, once it is shown maximised or not as asked.
    const auto mainWindow = [](CProgramProcess& program, bool maximised, int waitMs = 30000) {
        std::optional<Client> main;
        ui::PumpUntil(
            [&] {
                main.reset();
                for (const Client& c : WindowsOf(program.Pid()))
                    if (c.owner == 0 && c.viewable && (c.frame.Width() >= kScreen.cx - 4) == maximised)
                        main = c;
                return main.has_value();
            },
            waitMs);
        return main;
    };
    // The maximise or restore button of the title bar clicked; the window as the window manager then shows it.
    // On a busy machine the window manager may still be redrawing the frame as the click lands, and lets it go:
    // the button is found again and clicked once more, as a user would.
    const auto toggle = [&](CProgramProcess& program, const Client& main, bool maximise) {
        std::optional<Client> now;
        Client before = main;
        for (int attempt = 0; attempt < 3 && !now; ++attempt) {
            const CPoint button = windoworder::TitleButtonPoint(before, 1);
            EXPECT_GE(button.x, 0) << "the title bar shows no maximise button";
            ui::XClickAt(button);
            now = mainWindow(program, maximise, 10000);
            if (!now)
                if (std::optional<Client> still = mainWindow(program, !maximise, 1000))
                    before = *still;
        }
        // Where the window manager leaves it once it settled.
        ui::PumpUntil([] { return false; }, 300);
        return now ? mainWindow(program, maximise) : now;
    };
    const std::string path = std::string(STITCHORA_BIN_DIR) + "/" + programFile;

    // A new user's first start is maximised, and closed so by the title bar's close button.
    {
        CProgramProcess program;
        ASSERT_TRUE(program.Start({path}));
        const std::optional<Client> first = mainWindow(program, true);
        ASSERT_TRUE(first) << "the first start is maximised";
        ui::XClickAt(windoworder::CloseButtonPoint(*first));
        ASSERT_EQ(program.WaitForEnd(std::chrono::seconds(30)), 0) << "the close button ended the program";
    }
    // The next start is maximised too; restored, the window takes a normal size. Maximised again and closed.
    CRect normal;
    {
        CProgramProcess program;
        ASSERT_TRUE(program.Start({path}));
        const std::optional<Client> second = mainWindow(program, true);
        ASSERT_TRUE(second) << "closed maximised, the program starts maximised";
        const std::optional<Client> restored = toggle(program, *second, false);
        ASSERT_TRUE(restored) << "the restore button left the window maximised";
        normal = restored->frame;
        const std::optional<Client> maximised = toggle(program, *restored, true);
        ASSERT_TRUE(maximised) << "the maximise button maximised the window";
        ui::XClickAt(windoworder::CloseButtonPoint(*maximised));
        ASSERT_EQ(program.WaitForEnd(std::chrono::seconds(30)), 0) << "the close button ended the program";
    }
    // Restored once more, the window takes the size it had before it was maximised.
    CProgramProcess program;
    ASSERT_TRUE(program.Start({path}));
    const std::optional<Client> third = mainWindow(program, true);
    ASSERT_TRUE(third) << "closed maximised, the program starts maximised";
    const std::optional<Client> restored = toggle(program, *third, false);
    ASSERT_TRUE(restored) << "the restore button left the window maximised";
    EXPECT_TRUE(restored->frame.Size() == normal.Size())
        << "restored to " << Place(restored->frame) << ", before it was maximised " << Place(normal);
    ui::XClickAt(windoworder::CloseButtonPoint(*restored));
    EXPECT_EQ(program.WaitForEnd(std::chrono::seconds(30)), 0) << "the close button ended the program";
}

TEST(WindowOrder, TintariumClosedMaximisedRestoresToItsSizeBeforeAtTheNextStart) {
    CJourneyHome home("order-tintarium-restore");
    ClosedMaximisedRestoresToItsSizeBefore("Tintarium");
}

TEST(WindowOrder, StitchoraClosedMaximisedRestoresToItsSizeBeforeAtTheNextStart) {
    CJourneyHome home("order-stitchora-restore");
    ClosedMaximisedRestoresToItsSizeBefore("Stitchora");
}
} // namespace window_order_test

namespace window_order_test {

bool Overlap(const CRect& a, const CRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A star in the maximised main window of a short screen: its side window, then the symmetric drawing and the
// word chart opened by their keys stand beside the pane, none over another.
TEST(WindowOrder, TheStarsToolWindowsStandClearOfEachOther) {
    ASSERT_TRUE(WindowManagerRuns()) << "no display with a window manager";
    CJourneyHome home("order-star-tools");
    CProgramProcess program;
    const CString star = wiring::WriteDesign(home, wiring::Geometric(41, 5), "Звезда.wvd");
    const std::optional<Client> main = StartMaximised(home, program, star, {{ID_SYMMETRIC_DRAWING, 'S'}, {ID_WORD_CHART, 'W'}});
    ASSERT_TRUE(main) << "the main window comes up maximised";
    ASSERT_TRUE(ui::PumpUntil([&] {
        const std::optional<Client> side = Titled(program.Pid(), "Сторона звезды");
        return side && side->frame.top >= main->frame.top + 60;
    })) << "the star's side window below the menus";
    const char* const titles[] = {"Сторона звезды", "Симметричное рисование звезды", "Легенда звезды"};
    const char keys[] = {'S', 'W'};
    for (int opened = 1; opened < 3; ++opened) {
        // The main window's status bar takes the click that gives it the keys (two clicks on its title bar would
        // restore it from maximised), where no tool window stands over it.
        CPoint onStatusBar(main->frame.left + 40, main->frame.bottom - 8);
        const std::vector<Client> windows = WindowsOf(program.Pid());
        for (int x = main->frame.left + 40; x < main->frame.right - 40; x += 16) {
            const CPoint at(x, main->frame.bottom - 8);
            if (std::none_of(windows.begin(), windows.end(),
                             [&](const Client& c) { return c.viewable && c.owner != 0 && c.frame.PtInRect(at); })) {
                onStatusBar = at;
                break;
            }
        }
        ui::XClickAt(onStatusBar);
        ui::XPressKey(keys[opened - 1], {true, true, false});
        ASSERT_TRUE(ui::PumpUntil([&] { return Titled(program.Pid(), titles[opened]).has_value(); }, 20000))
            << titles[opened];
        // Until the window manager shows them clear of each other, or gives up.
        std::vector<std::optional<Client>> shown;
        const auto clear = [&] {
            shown.clear();
            for (int i = 0; i <= opened; ++i)
                shown.push_back(Titled(program.Pid(), titles[i]));
            for (int i = 0; i <= opened; ++i)
                for (int j = i + 1; j <= opened; ++j)
                    if (!shown[i] || !shown[j] || Overlap(shown[i]->frame, shown[j]->frame))
                        return false;
            return true;
        };
        ui::PumpUntil(clear, 5000);
        for (int i = 0; i <= opened; ++i) {
            ASSERT_TRUE(shown[i]) << titles[i];
            for (int j = i + 1; j <= opened; ++j)
                EXPECT_FALSE(shown[j] && Overlap(shown[i]->frame, shown[j]->frame))
                    << titles[j] << " " << Place(shown[j]->frame) << " over " << titles[i] << " "
                    << Place(shown[i]->frame);
        }
    }
}

} // namespace window_order_test

namespace window_order_test {

// The navigation window the last run left open, restored at the start of a maximised main window, comes up above
// it, as the window manager stacks them.
TEST(WindowOrder, TheRestoredNavigationWindowComesUpAboveTheMaximisedMainWindow) {
    ASSERT_TRUE(WindowManagerRuns()) << "no display with a window manager";
    CJourneyHome home("order-navigation");
    CAppData settings;
    settings.SetDefaults();
    settings.bMaximized = true;
    settings.rcWindow = CRect(0, 0, 800, 600);
    settings.bShowNavigation = true;
    ASSERT_TRUE(settings.Save());
    CProgramProcess program;
    ASSERT_TRUE(program.Start({std::string(STITCHORA_BIN_DIR) + "/Stitchora",
                               std::string(STITCHORA_BIN_DIR) + "/Design/Samples/OM.wvd"}));
    // Bottom first: the navigation window's place above the main window, once both are shown.
    int navigation = -1, main = -1;
    const auto both = [&] {
        const std::vector<Client> windows = WindowsOf(program.Pid());
        navigation = main = -1;
        for (size_t i = 0; i < windows.size(); ++i) {
            if (!windows[i].viewable)
                continue;
            if (windows[i].title == "Окно навигации")
                navigation = static_cast<int>(i);
            else if (windows[i].owner == 0 && windows[i].frame.Width() >= kScreen.cx - 4)
                main = static_cast<int>(i);
        }
        return navigation >= 0 && main >= 0 && navigation > main;
    };
    ui::PumpUntil(both, 30000);
    ASSERT_GE(navigation, 0) << "the navigation window is shown";
    ASSERT_GE(main, 0) << "the main window is shown maximised";
    EXPECT_GT(navigation, main) << "\"Окно навигации\" under the main window";
}

} // namespace window_order_test
