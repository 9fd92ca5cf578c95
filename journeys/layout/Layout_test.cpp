// The windows of the four programs laid out for GTK: each program started as its user starts it, on a
// 1366 x 768 screen with openbox, every command of its menus run and every window it opens looked at (sheets page
// by page, the windows behind their "..." buttons too), then closed. See LayoutCheck.h for what fails a window;
// the screenshots are in build/artifacts/windows/<program>/.
#include "journeys/layout/LayoutCheck.h"
#include "journeys/layout/WalkDeepButtons.h"
#include "journeys/layout/WalkStates.h"
#include "journeys/layout/WindowOrder.h"

#include "journeys/JourneySupport.h"
#include "journeys/wiring/WiringSupport.h"

#include "app/ui/AppStatusBar.h"
#include "app/ui/MainFrame.h"
#include "controls/ui/BmToolbar.h"
#include "foundation/AppData.h"
#include "foundation/LogFont.h"
#include "foundation/ui/RegisteredMessages.h"
#include "palette_editor/ui/MainFrame.h"
#include "platform/CodePage.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/GuiClipboard.h"
#include "platform/ui/WxWindowHandle.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "programs/ProgramRoots.h"
#include "resources/ids/QZ_RU.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/WizardData.h"
#include "tools/WizardSourceRules.h"
#include "tools/ui/JungleBellDlg.h"
#include "tools/ui/WizardSheet.h"
#include "view/ui/TabView.h"

#include "controls/ui/DesignInfoList.h"
#include "controls/ui/OwnerDrawList.h"
#include "controls/ui/StyleButtonWindows.h"
#include "platform/dc/Icon.h"
#include "platform/ui/WindowDC.h"
#include "view/BeadEffect.h"
#include "view/BeadPaintContext.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/treelist.h>
#include <wx/sizer.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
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
#include <optional>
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

// Every dialog template of each program with the command that opens it, or why no person can open it.
const std::vector<layoutcheck::TemplateRoute> kStitchoraTemplates = {
    {100, "command 57664 on the loom", nullptr},
    {129, "the main window of the loom: its control pane, built from the template's texts", nullptr},
    {133, "command 32044 on the loom - loom - Легенда \\ расшифровка словесного описания - Увеличить...", nullptr},
    {135, "command 32000 on the loom - loom - Мастер нового дизайна - 4 Палитра - Колонки...", nullptr},
    {137, "command 32001 on the loom: the design chooser's preview panel", nullptr},
    {139, "command 32080 on the loom", nullptr},
    {161, "the arrow of the tool bar's Open button on the loom, deeper", nullptr},
    {164, "command 32000 on the loom", nullptr},
    {172, "command 32000 on the loom", nullptr},
    {178, "command 32000 on the loom", nullptr},
    {180, "command 32000 on the loom", nullptr},
    {184, "command 32000 on the loom", nullptr},
    {188, "command 32000 on the loom", nullptr},
    {193, "command 32000 on the loom - Мастер нового дизайна - 3 Оригинальное изображение - Открыть...: the picture "
          "chooser's preview panel", nullptr},
    {199, nullptr,
     "the picture chooser's panel in save mode: no command shows a picture chooser to save (the picture export has "
     "its own panel, 882)"},
    {205, "command 32000 on the loom - Мастер нового дизайна - 4 Палитра - Открыть...: the palette chooser's preview "
          "panel", nullptr},
    {229, "command 32068 on the loom", nullptr},
    {233, "command 32068 on the loom", nullptr},
    {240, "command 32065 on the star", nullptr},
    {245, "command 32065 with small dialogs on the star, small dialogs", nullptr},
    {246, "command 32065 on the loom", nullptr},
    {247, "command 32065 with small dialogs on the loom, small dialogs", nullptr},
    {248, "command 32065 on the loom - loom - 299 Экспорт дизайна в PDF файл - 1 Экспортируемые данные - Настроить символы\\буквы...", nullptr},
    {249, "command 32065 with small dialogs on the loom, small dialogs - loom, small dialogs - 299 Экспорт дизайна в PDF файл - 1 Экспортируемые данные - Настрои", nullptr},
    {250, "command 32065 on the loom - loom - 299 Экспорт дизайна в PDF файл - 1 Экспортируемые данные - Настроить символы\\буквы...", nullptr},
    {251, "command 32065 with small dialogs on the loom, small dialogs - loom, small dialogs - 299 Экспорт дизайна в PDF файл - 1 Экспортируемые данные - Настрои", nullptr},
    {252, "command 32076 on the loom", nullptr},
    {253, "command 32076 on the loom", nullptr},
    {254, "command 32076 on the loom", nullptr},
    {255, "command 32076 with small dialogs on the loom, small dialogs", nullptr},
    {256, "command 32076 with small dialogs on the loom, small dialogs", nullptr},
    {257, "command 32076 with small dialogs on the loom, small dialogs", nullptr},
    {264, "command 32071 on the loom", nullptr},
    {265, "command 32071 with small dialogs on the loom, deeper", nullptr},
    {278, "command 32041 on the loom", nullptr},
    {282, "command 32069 on a design saved with an edit password, opened again", nullptr},
    {284, "command 32069 on the loom", nullptr},
    {288, "command 32080 on the loom", nullptr},
    {289, "command 32080 on the loom", nullptr},
    {291, "command 32080 on the loom", nullptr},
    {293, "command 32080 on the loom", nullptr},
    {295, "command 32068 on the loom - loom - 302 Свойства дизайна - 1 Атрибуты - Размер бусины...", nullptr},
    {296, "command 32080 on the loom", nullptr},
    {540, "command 32044 on the loom - loom - Легенда \\ расшифровка словесного описания - Увеличить...", nullptr},
    {555, "command 32058 on the loom", nullptr},
    {556, "command 32058 with small dialogs on the loom, deeper", nullptr},
    {796, "command 32000 - an existing design - the picture page told by another program on the loom, deeper",
     nullptr},
    {797, "command 32075 on the triangle", nullptr},
    {798, "command 32075 on the honeycomb", nullptr},
    {882, "command 32066 on the loom: the picture export chooser's panel", nullptr},
    {883, "command 32065 on the loom - loom - 299 Экспорт дизайна в PDF файл - 1 Экспортируемые данные - Настроить символы\\буквы...", nullptr},
    {884, "command 32065 on the loom - loom - 299 Экспорт дизайна в PDF файл - 1 Экспортируемые данные - Настроить символы\\буквы...", nullptr},
    {885, "command 32065 on the loom - loom - 299 Экспорт дизайна в PDF файл - 1 Экспортируемые данные - Настроить символы\\буквы...", nullptr},
    {886, "command 32048 on the loom - loom - Настройка символов цветов палитры - 3 Символы по умолчанию - Новый...", nullptr},
    {888, "command 32077 answered Yes on the loom, deeper", nullptr},
    {889, "command 32000 on the loom - loom - Мастер нового дизайна - 4 Палитра - Поиск...", nullptr},
    {915, "command 32079 on the loom", nullptr},
    {925, "command 32104 on the loom", nullptr},
    {937, "command 32044 on the loom - loom - Легенда \\ расшифровка словесного описания - Увеличить...", nullptr},
    {952, "command 32056 on the loom", nullptr},
    {983, "command 32076 - the zone's select button on the loom, deeper", nullptr},
    {1033, "command 32063 on the loom", nullptr},
    {1039, "command 32066 on the loom, saving the picture into /sys, where no one may write", nullptr},
    {1040, "command 32109 on the loom", nullptr},
    {1041, "command 32044 on the loom - loom - Легенда \\ расшифровка словесного описания - Увеличить...", nullptr},
    {1042, "command 32000 on the loom - Мастер нового дизайна - 3 Оригинальное изображение - Обрезать..., a picture "
           "opened", nullptr},
    {1100, "command 32083 on the loom", nullptr},
    {1106, "command 32044 on the loom - loom - Легенда \\ расшифровка словесного описания - Увеличить...", nullptr},
    {1118, "command 32044 on the loom - loom - Легенда \\ расшифровка словесного описания - Увеличить...", nullptr},
    {1119, "command 32098 on the 3d ball", nullptr},
    {1125, "command 32065 on the loom - loom - 299 Экспорт дизайна в PDF файл - 1 Экспортируемые данные - Настроить символы\\буквы...", nullptr},
    {1135, "command 32065 on the loom - loom - 299 Экспорт дизайна в PDF файл - 1 Экспортируемые данные - Цвет фона...", nullptr},
    {1257, "the pane's tiles - Колонки... on the loom, deeper", nullptr},
    {1267, "the pane's tiles - Колонки... on the loom, deeper - 1257 Вид окна палитры - Что именно...", nullptr},
    {1268, "command 32066 - the chooser's layout button on the loom, deeper", nullptr},
    {1272, "Ctrl + click on a bead of the loom, deeper", nullptr},
    {1276, "command 32081 on the loom", nullptr},
    {1286, "command 32075 on the loom", nullptr},
    {1287, "command 32075 on the pod", nullptr},
    {1292, "command 32075 on the loom - loom - Симметричное рисование - Центр...", nullptr},
    {1295, "command 32118 on the loom", nullptr},
    {1300, "command 32065 on the loom - loom - 299 Экспорт дизайна в PDF файл - 1 Экспортируемые данные - Настроить символы\\буквы...", nullptr},
    {2012, "command 32065 on the star - star - 299 Экспорт дизайна в PDF файл - 1 Экспортируемые данные - Квадратов 6...", nullptr},
    {2014, "command 32075 on the star", nullptr},
    {2032, "command 32065 on the 3d ball - 3d ball - 299 Экспорт дизайна в PDF файл - 1 Экспортируемые данные - Вывести #...", nullptr},
    {2036, "command 32066 on the loom, 60000 DPI typed in its chooser's panel", nullptr},
    {2037, "command 32119 on the triangle", nullptr},
    {2041, "command 32073 on the loom", nullptr},
    {2044, "command 32000 - a star made - Next on the loom, deeper", nullptr},
    {2053, "command 32044 on the loom - loom - Легенда \\ расшифровка словесного описания - Увеличить...", nullptr},
    {2095, "command 32130 on the star", nullptr},
    {2097, "the wizard's bell", nullptr},
    {2105, "command 32075 on the bell", nullptr},
    {2107, "command 32044 on the bell", nullptr},
    {2119, "command 32044 on the ring", nullptr},
    {2121, nullptr, "nothing in the program opens the bell's \"Показать как\": the window has no caller"},
    {2132, "command 32044 on the loom", nullptr},
    {2134, "command 32044 on the star", nullptr},
    {2145, "command 32118 on the loom", nullptr},
    {2149, "command 32118 on the loom - loom - Импорт цветов картинки - Фильтр...", nullptr},
    {2156, "command 32073 on the star", nullptr},
    {2162, "command 32118 on the star - star - Импорт цветов картинки - Локация...", nullptr},
    {2164, "command 32104 on the loom - loom - 925 Выбор цветов дизайна - Захватить цвет под мышью...", nullptr},
    {2171, "command 32104 - the capture - its hot key button on the loom, deeper", nullptr},
    {2172, "command 32140 on the star", nullptr},
    {2178, "command 32044 on the pod", nullptr},
    {2185, "command 32044 on the double star", nullptr},
};

const std::vector<layoutcheck::TemplateRoute> kTintariumTemplates = {
    {100, "command 57664", nullptr},
    {136, "command 22772: the palette chooser's preview panel", nullptr},
    {139, "command 22774", nullptr},
    {144, "command 22789", nullptr},
    {213, "command 22791", nullptr},
    {236, "command 22802 - 1001 Объем и цена упаковки бисера - Колонки...", nullptr},
    {237, "command 22797", nullptr},
    {343, "command 22776", nullptr},
    {379, "command 22804", nullptr},
    {1001, "command 22802", nullptr},
    {1008, "command 22780", nullptr},
    {1075, "command 22803", nullptr},
    {1135, "command 22791 - 213 Экспорт палитры в PDF документ - Цвет...", nullptr},
    {2171, "command 22776 - its hot key button", nullptr},
};

const std::vector<layoutcheck::TemplateRoute> kSetupTemplates = {
    {103, "starting the set-up", nullptr},
    {105, "starting the set-up", nullptr},
    {109, "starting the set-up", nullptr},
    {111, "starting the set-up", nullptr},
    {114, "starting the set-up", nullptr},
};

const std::vector<layoutcheck::TemplateRoute> kUnInstallTemplates = {
    {103, "starting the uninstaller", nullptr},
};

template <size_t N> void MarkKnown(CLayoutCheck& check, const KnownLayout (&known)[N]) {
    for (const KnownLayout& k : known)
        if (k.window != nullptr)
            check.Known(k.window, k.why);
}

} // namespace

platform::HookSet LayoutSystemHooks() {
    platform::HookSet hooks;
    hooks.Add(platform::InstallGuiClipboard());
    hooks.Add(platform::InstallDisplayMetrics());
    return hooks;
}

namespace {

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
    static const std::set<int> skipped = {ID_APP_EXIT,
                                          ID_EDIT_UNDO,
                                          ID_EDIT_REDO,
                                          ID_FILE_SAVE,
                                          ID_FILE_CLEAR,
                                          ID_TRIANGLE_HEXAGON,
                                          ID_CURVED_SQUARE,
                                          ID_COPY_STAR_SIDE,
                                          ID_PASTE_STAR_SIDE,
                                          ID_SYMBOLS_SLANTED,
                                          ID_SYMBOLS_UPRIGHT,
                                          ID_SYMBOLS_NONE,
                                          ID_SYMBOLS_NO_COLOR,
                                          ID_SYMBOLS_ONLY_NO_COLOR,
                                          ID_SYMBOLS_REVERSE_COLOR,
                                          ID_SYMBOLS_USER_COLOR,
                                          ID_VIEW_BEAD_OUTLINE,
                                          ID_VIEW_STAR_MARKERS,
                                          ID_VIEW_REFRESH,
                                          ID_VIEW_BEAD_RULERS,
                                          ID_VIEW_TOOLBAR,
                                          ID_VIEW_STATUS_BAR,
                                          ID_HELP_DESCRIPTION,
                                          ID_HELP_WEBSITE,
                                          ID_HELP_VK_PAGE,
                                          ID_PALETTE_EDITOR};
    return skipped.count(id) != 0 || (id >= ID_SHAPE_BALL && id <= ID_SHAPE_OCTAGON) || id == ID_SHAPE_BY_COLOR_CODE ||
           id == ID_SHAPE_INDIVIDUAL;
}

} // namespace

CMainFrame* StartStitchoraOn(platform::HookSet& hooks, const CString& file) {
    if (!StartStitchoraWith(hooks, LayoutStart({file}, "libStitchora_RU.so")))
        return nullptr;
    PumpEvents();
    return dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
}

void QuitStitchora(CMainFrame* frame, platform::HookSet& hooks) {
    frame->GetTabView()->m_pattern.SetModified(false);
    wxWeakRef<wxWindow> alive(frame);
    frame->Close();
    PumpEvents();
    hooks.Clear();
    PumpEvents();
    EXPECT_FALSE(alive) << "the main window went";
}

namespace {

// The status bar describing the bead under the mouse in a main window as wide as a small screen: the
// description, its bead sample and the information items beside it are drawn while the check listens.
void DescribeBeads(CLayoutCheck& check, CMainFrame* frame, const std::string& design) {
    namespace ui = platform::uitest;
    if (!ui::HasXInput()) {
        ADD_FAILURE() << "the display takes no XTest input";
        return;
    }
    const wxRect was = frame->GetRect();
    const bool maximized = frame->IsMaximized();
    frame->Maximize(false);
    // The window manager restores the frame in its own time: a size set before its answer would be undone by it.
    if (maximized)
        ui::PumpUntil([&] { return !frame->IsMaximized() && frame->GetSize() != was.GetSize(); }, 5000);
    frame->SetSize(0, 0, 1024, 768);
    ui::PumpUntil([&] { return frame->GetSize() == wxSize(1024, 768); }, 5000);
    journey::Settle();
    CTabView* view = frame->GetTabView();
    const int count = view->m_pattern.GetPart(0).GetBeadCount();
    const wxRect shown(wxPoint(0, 0), view->GetClientSize());
    // Beads spread over the design, until the last one pointed at is described (a star's hidden side is not).
    CAppStatusBar* bar = frame->GetAppStatusBar();
    int described = 0;
    CPoint lastDescribed;
    for (int step = 0; step < 16 && count > 0 && described < 3; ++step) {
        const CPoint at = journey::BeadCentre(view, step * (count - 1) / 15);
        if (!shown.Contains(at.x, at.y))
            continue;
        ui::XMoveTo(ui::ScreenPoint(view, CPoint(at.x + 1, at.y)));
        ui::XMoveTo(ui::ScreenPoint(view, at));
        // The motion reaches the view once the server has sent it; a busy machine takes a while.
        if (ui::PumpUntil([&] { return bar->Strip().IsBeadInfoShown(); }, 2000)) {
            ++described;
            lastDescribed = at;
        }
    }
    // The last bead tried may lie under another window (a tool window beside the view): the pointer goes back to
    // one that was described.
    if (described > 0 && !bar->Strip().IsBeadInfoShown()) {
        ui::XMoveTo(ui::ScreenPoint(view, CPoint(lastDescribed.x + 1, lastDescribed.y)));
        ui::XMoveTo(ui::ScreenPoint(view, lastDescribed));
        ui::PumpUntil([&] { return bar->Strip().IsBeadInfoShown(); });
    }
    EXPECT_GT(described, 0) << design << ": no bead under the mouse was described";
    EXPECT_TRUE(bar->Strip().IsBeadInfoShown()) << design << ": a bead under the mouse is described";
    check.Inspect(bar, "status bar of the " + design + ", 1024 wide, a bead described");
    ui::XMoveTo(ui::ScreenPoint(frame, CPoint(-20, -20)));
    frame->SetSize(was);
    frame->Maximize(maximized);
    journey::Settle();
}

// Every command of Stitchora's menus on the design `file`, the windows named after `design`.
void WalkStitchora(CLayoutCheck& check, const CString& file, const std::string& design) {
    platform::HookSet hooks = LayoutSystemHooks();
    CMainFrame* frame = StartStitchoraOn(hooks, file);
    ASSERT_NE(frame, nullptr) << "Stitchora started on its design";
    check.SetDesign(design);
    check.SetRoute("the main window of the " + design);
    check.Inspect(frame, "main window");
    DescribeBeads(check, frame, design);
    check.NoteTemplate(129);
    // A star opens with its side window beside the pane, where it stays while every command runs.
    if (design == "star") {
        wxWindow* side = nullptr;
        const auto shown = [&] {
            side = nullptr;
            for (wxWindow* window : wxTopLevelWindows)
                if (window->IsShownOnScreen() && window->GetLabel().utf8_string() == "Сторона звезды")
                    side = window;
            return side != nullptr && !frame->GetTabView()->GetDrawRect().IsRectEmpty();
        };
        ASSERT_TRUE(platform::uitest::PumpUntil(shown, 20000)) << "the star's side window";
        // It takes its place again once the main window has its size back.
        platform::uitest::PumpUntil([&] { return layoutcheck::CheckWindow(side).empty(); }, 3000);
        check.Inspect(side, "Сторона звезды");
    }
    for (int id : MenuCommands("Stitchora_RU", 128)) {
        if (SkipStitchoraCommand(id))
            continue;
        frame->UpdateCommandUI();
        if (!wiring::Enabled(frame, id)) {
            std::cout << "[ greyed  ] " << id << std::endl;
            continue;
        }
        std::cout << "[ command ] " << id << std::endl;
        check.SetRoute("command " + std::to_string(id) + " on the " + design);
        // Sent as its menu sends it: the walk's point is every window's layout; `MenuBarByMouse` chooses every
        // command with the pointer.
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
    check.SetRoute("the wizard's bell");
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
    EXPECT_TRUE(wiring::Enabled(frame, ID_SYMMETRIC_DRAWING)) << "symmetric drawing on the bell";
    check.SetRoute("command 32075 on the bell");
    check.OpenAndInspect([frame] { platform::uitest::PostCommand(frame, ID_SYMMETRIC_DRAWING); });
    check.SetRoute("command 32044 on the bell");
    check.OpenAndInspect([frame] { platform::uitest::PostCommand(frame, ID_WORD_CHART); });
    QuitStitchora(frame, hooks);
}

// The windows a round design kind's commands open (symmetric drawing, its word chart).
void WalkRoundCommands(CLayoutCheck& check, const CString& file, const std::string& design,
                       std::initializer_list<UINT> commands) {
    platform::HookSet hooks = LayoutSystemHooks();
    CMainFrame* frame = StartStitchoraOn(hooks, file);
    ASSERT_NE(frame, nullptr) << "Stitchora started on its design";
    check.SetDesign(design);
    DescribeBeads(check, frame, design);
    for (const UINT command : commands) {
        frame->UpdateCommandUI();
        EXPECT_TRUE(wiring::Enabled(frame, command)) << design << ": command " << command;
        check.SetRoute("command " + std::to_string(command) + " on the " + design);
        check.OpenAndInspect([frame, command] { platform::uitest::PostCommand(frame, command); });
    }
    QuitStitchora(frame, hooks);
}

// The windows reached past a menu command's own window (WalkDeepButtons.h), on a loom design.
void WalkDeeper(CLayoutCheck& check, const CString& file, const std::string& design) {
    platform::HookSet hooks = LayoutSystemHooks();
    CMainFrame* frame = StartStitchoraOn(hooks, file);
    ASSERT_NE(frame, nullptr) << "Stitchora started on its design";
    layoutcheck::WalkDeepStitchora(check, frame, file, design);
    QuitStitchora(frame, hooks);
}

TEST(Layout, Stitchora) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    CJourneyHome home("layout-stitchora");
    CLayoutCheck check("Stitchora");
    MarkKnown(check, kStitchoraKnown);
    // The design chooser's panel shows a preview and the design's facts, no text of its template.
    check.KnowPanel(137,
                    [](wxWindow* panel) { return !platform::uitest::ChildrenOf<CDesignInfoList>(panel).empty(); });
    // Every "..." button is clicked: the check closes pop-up menus and the system font chooser itself.
    PrepareStitchoraButtons(check);
    layoutwalk::PrepareStateSteps(check, home);
    WalkStitchora(check, wiring::WriteDesign(home, wiring::Loom(), "Loom.wvd"), "loom");
    WalkStitchora(check, wiring::WriteDesign(home, wiring::Geometric(41, 5), "Star.wvd"), "star");
    WalkStitchora(check, wiring::WriteDesign(home, wiring::Ball(), "Ball.wvd"), "3d ball");
    WalkBell(check, wiring::WriteDesign(home, wiring::Loom(), "Bell.wvd"));
    WalkRoundCommands(check, wiring::WriteDesign(home, wiring::Geometric(KIND_POD, 4), "Pod.wvd"), "pod",
                      {ID_SYMMETRIC_DRAWING, ID_WORD_CHART});
    WalkRoundCommands(check, wiring::WriteDesign(home, wiring::Geometric(KIND_HONEYCOMB, 5), "Honeycomb.wvd"),
                      "honeycomb", {ID_SYMMETRIC_DRAWING});
    WalkRoundCommands(check, wiring::WriteDesign(home, wiring::Geometric(KIND_PEYOTE_TRIANGLE, 6), "Triangle.wvd"),
                      "triangle", {ID_SYMMETRIC_DRAWING, ID_BALL_3D});
    WalkRoundCommands(check, wiring::WriteDesign(home, wiring::Geometric(21, 5), "Ring.wvd"), "ring", {ID_WORD_CHART});
    WalkRoundCommands(check, wiring::WriteDesign(home, wiring::Geometric(112, 4), "DoubleStar.wvd"), "double star",
                      {ID_WORD_CHART});
    layoutwalk::WalkWithSmallDialogs(check, wiring::WriteDesign(home, wiring::Loom(), "LoomSmall.wvd"),
                                     "loom, small dialogs", {ID_EXPORT_PDF, ID_MATCH_COLORS});
    layoutwalk::WalkWithSmallDialogs(check, wiring::WriteDesign(home, wiring::Geometric(41, 5), "StarSmall.wvd"),
                                     "star, small dialogs", {ID_EXPORT_PDF});
    layoutwalk::WalkStitchoraStates(check, home);
    WalkDeeper(check, wiring::WriteDesign(home, wiring::Loom(), "LoomDeeper.wvd"), "loom, deeper");
    check.CheckTemplates("Stitchora_RU", kStitchoraTemplates);
    check.Report();
}

// Tintarium's commands that open no window of their own or leave it: exit, the marks, numbering, the bars, the
// manual, the copies to another editor.
bool SkipTintariumCommand(int id) {
    static const std::set<int> skipped = {
        ID_APP_EXIT,        ID_FILE_NEW_PALETTE, ID_FILE_SAVE_PALETTE,      ID_NUMBER_COLORS,
        ID_MARK_ALL,        ID_CLEAR_MARKS,      ID_INVERT_MARKS,           ID_VIEW_TOOLBAR,
        ID_VIEW_STATUS_BAR, ID_HELP_MANUAL,      ID_COPY_COLOR_TO_INSTANCE, ID_COPY_PALETTE_TO_INSTANCE,
        ID_DELETE_COLOR};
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
    check.SetRoute("the main window");
    check.Inspect(frame, "main window");
    for (int id : MenuCommands("QZ_RU", 127))
        if (!SkipTintariumCommand(id)) {
            check.SetRoute("command " + std::to_string(id));
            // The palette chooser's panel is looked at with a palette previewed.
            if (id == ID_FILE_OPEN_PALETTE)
                check.PickInNextChooser((fs::path(STITCHORA_BIN_DIR) / "Palettes/Bead/Delica.bpl").string());
            check.OpenAndInspect([frame, id] { platform::uitest::PostCommand(frame, UINT(id)); });
        }
    layoutcheck::WalkDeepTintarium(check, frame);
    check.CheckTemplates("QZ_RU", kTintariumTemplates);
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
    check.SetRoute("starting the set-up");
    EXPECT_TRUE(StartStitchoraSetupWith(hooks, start));
    PumpEvents();
    EXPECT_FALSE(check.Seen().empty()) << "the set-up showed its wizard";
    check.CheckTemplates("Stitchora_Setup", kSetupTemplates);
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
    check.SetRoute("starting the uninstaller");
    EXPECT_TRUE(StartUnInstallWith(hooks, start));
    PumpEvents();
    EXPECT_FALSE(check.Seen().empty()) << "the uninstaller showed its window";
    check.CheckTemplates("UnInstall", kUnInstallTemplates);
    check.Report();
}

// A list whose column is narrowed below its texts, a button narrowed below its caption and GTK's padding, or a combo
// with pictures narrowed below its picture and item, fails the check, whether our DC paints it or GTK does; the same
// control with room passes.
TEST(Layout, ANarrowedListColumnOrButtonFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    enum class Kind { PaintedList, GtkList, TreeList, PaintedButton, GtkButton, PictureCombo };
    struct Case {
        const char* name;
        Kind kind;
        int width;
        bool fails;
    };
    const Case cases[] = {
        {"painted list, narrowed", Kind::PaintedList, 40, true},
        {"painted list, with room", Kind::PaintedList, 260, false},
        {"GTK list, narrowed", Kind::GtkList, 40, true},
        {"GTK list, with room", Kind::GtkList, 260, false},
        {"tree list, narrowed", Kind::TreeList, 80, true},
        {"tree list, with room", Kind::TreeList, 260, false},
        {"painted button, narrowed", Kind::PaintedButton, 60, true},
        {"painted button, with room", Kind::PaintedButton, 160, false},
        {"GTK button, narrowed to its caption", Kind::GtkButton, 46, true},
        {"GTK button, with room", Kind::GtkButton, 90, false},
        // Room for the item's text and the arrow, but not for the picture too; then room for all.
        {"combo with pictures, narrowed", Kind::PictureCombo, 40, true},
        {"combo with pictures, with room", Kind::PictureCombo, 100, false},
    };
    for (const Case& k : cases) {
        CLayoutCheck check("narrowed column");
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Список"));
        const CString heading = platform::Utf8ToCp1251("Использованные цвета");
        const CString code = platform::Utf8ToCp1251("DB0001 Цилиндр");
        wxWindow* control = nullptr;
        switch (k.kind) {
        case Kind::PaintedList: {
            auto* painted = new COwnerDrawList(dialog, 1000, wxDefaultPosition, wxSize(300, 120), true);
            painted->InsertColumn(0, heading, LVCFMT_LEFT, k.width);
            painted->InsertItem(0, code);
            control = painted;
            break;
        }
        case Kind::GtkList: {
            auto* gtk = new wxListCtrl(dialog, wxID_ANY, wxDefaultPosition, wxSize(300, 120), wxLC_REPORT);
            gtk->InsertColumn(0, wxString::FromUTF8(platform::Cp1251ToUtf8(heading)), wxLIST_FORMAT_LEFT, k.width);
            gtk->InsertItem(0, wxString::FromUTF8(platform::Cp1251ToUtf8(code)));
            control = gtk;
            break;
        }
        case Kind::TreeList: {
            auto* tree = new wxTreeListCtrl(dialog, wxID_ANY, wxDefaultPosition, wxSize(400, 120), wxTL_SINGLE);
            tree->AppendColumn(wxString::FromUTF8(platform::Cp1251ToUtf8(heading)), k.width);
            // GTK gives the last column the rest of the list.
            tree->AppendColumn(wxString::FromUTF8("Клавиша"), 100);
            tree->AppendItem(tree->GetRootItem(), wxString::FromUTF8(platform::Cp1251ToUtf8(code)));
            control = tree;
            break;
        }
        case Kind::PaintedButton: {
            // The control pane's search button: a picture beside its caption.
            auto* button = new CIButton(dialog, 1001, platform::Utf8ToCp1251("Поиск..."), wxDefaultPosition,
                                        wxSize(k.width, 24));
            const std::vector<uint32_t> picture(16 * 16, 0xFF2060A0);
            button->TakeIcon(CreateIconFromArgb(16, 16, picture.data()), 16, 16);
            control = button;
            break;
        }
        case Kind::GtkButton: {
            const wxString caption = wxString::FromUTF8("Cancel");
            auto* button = new wxButton(dialog, wxID_ANY, caption, wxDefaultPosition, wxSize(k.width, 28));
            // Its caption's own width: a narrowed button is as wide as its letters.
            if (k.fails)
                button->SetMinSize(wxSize(button->GetTextExtent(caption).x + 2, 28));
            control = button;
            break;
        }
        case Kind::PictureCombo: {
            const wxString item = wxString::FromUTF8("Использованные цвета");
            auto* combo = new wxBitmapComboBox(dialog, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                               nullptr, wxCB_READONLY);
            wxImage swatch(16, 16);
            swatch.SetRGB(wxRect(0, 0, 16, 16), 0x20, 0x60, 0xA0);
            combo->Append(item, wxBitmap(swatch));
            combo->SetSelection(0);
            combo->SetMinSize(wxSize(combo->GetTextExtent(item).x + k.width, -1));
            control = combo;
            break;
        }
        }
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        const bool keepsWidth = k.kind == Kind::PaintedButton || k.kind == Kind::GtkButton || k.kind == Kind::PictureCombo;
        sizer->Add(control, keepsWidth ? 0 : 1, keepsWidth ? wxALL : wxEXPAND | wxALL, 10);
        // Wide enough for its title.
        sizer->SetMinSize(wxSize(240, 0));
        dialog->SetSizerAndFit(sizer);
        dialog->Show();
        check.Inspect(dialog, k.name);
        testing::TestPartResultArray failures;
        {
            testing::ScopedFakeTestPartResultReporter intercept(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            check.Report();
        }
        EXPECT_EQ(failures.size() != 0, k.fails) << k.name;
        const auto found = check.Findings().find(k.name);
        std::string all;
        if (found != check.Findings().end())
            for (const std::string& finding : found->second)
                all += finding + "\n";
        const char* expected = k.kind == Kind::GtkList || k.kind == Kind::TreeList ? "column 0"
                               : k.kind == Kind::GtkButton    ? "no padding"
                               : k.kind == Kind::PictureCombo ? "cuts its shown item"
                                                              : "drawn cut";
        if (k.fails)
            EXPECT_NE(all.find(expected), std::string::npos)
                << k.name << ":\n"
                << all;
        else
            EXPECT_EQ(all, "") << k.name;
        dialog->Destroy();
        PumpEvents();
    }
}

// A bead sample painted taller than the pane its window cut the clip to fails the check, named as a picture; the
// same sample inside the pane passes.
TEST(Layout, ABeadPicturePastItsPaneFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    const CPattern design = wiring::Loom();
    for (const bool fits : {true, false}) {
        const std::string name = fits ? "sample in its pane" : "sample taller than its pane";
        CLayoutCheck check("bead picture");
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Образец бусинки"));
        auto* pane = new wxWindow(dialog, wxID_ANY, wxDefaultPosition, wxSize(200, 40));
        pane->SetBackgroundStyle(wxBG_STYLE_PAINT);
        platform::WindowBacking::Of(pane).SetPainter([pane, &design, fits] {
            CPaintDC dc(pane);
            dc.FillSolidRect(0, 0, 200, 40, RGB(240, 240, 240));
            const CRect room(10, 10, 190, 30);
            dc.IntersectClipRect(&room);
            const CRect sample(20, fits ? 11 : 2, 44, fits ? 29 : 38);
            const CDesignPart& part = design.GetPart(0);
            const CPaletteColor& colour = *part.m_palette.GetColor(0);
            CBeadPaintContext context(&dc, &design, part, design.m_beadEffect, 0, 1, 0);
            context.m_rect = sample;
            DrawBeadEffect(context, sample, colour.GetColorRef(), 1, colour);
        });
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(pane, 0, wxALL, 10);
        dialog->SetSizerAndFit(sizer);
        dialog->Show();
        check.Inspect(dialog, name);
        testing::TestPartResultArray failures;
        {
            testing::ScopedFakeTestPartResultReporter intercept(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            check.Report();
        }
        EXPECT_EQ(failures.size() != 0, !fits) << name;
        std::string all;
        if (const auto found = check.Findings().find(name); found != check.Findings().end())
            for (const std::string& finding : found->second)
                all += finding + "\n";
        if (fits)
            EXPECT_EQ(all, "") << name;
        else
            EXPECT_NE(all.find("bead picture is drawn past its room"), std::string::npos) << name << ":\n" << all;
        dialog->Destroy();
        PumpEvents();
    }
}

// Shows `dialog`, tells whether one of the check's findings in it holds `words`, and closes it.
bool CheckFindsIn(wxDialog* dialog, const char* words) {
    dialog->Show();
    PumpEvents();
    const std::vector<std::string> findings = layoutcheck::CheckWindow(dialog);
    dialog->Destroy();
    PumpEvents();
    return std::any_of(findings.begin(), findings.end(),
                       [words](const std::string& f) { return f.find(words) != std::string::npos; });
}

// A text that runs to the frame of its group box has its last letter under the frame line, a field at the group's
// foot lies on its bottom line, and a control beside a group that reaches into it has the line drawn across it: the
// check fails each, and passes them given room.
TEST(Layout, ATextUnderItsGroupFrameFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    struct Case {
        const char* name;
        bool checkBox;
        int room;
        bool fails;
    };
    const Case cases[] = {
        {"label at the frame", false, 0, true},
        {"label with room", false, 6, false},
        {"check box at the frame", true, 0, true},
        {"check box with room", true, 6, false},
    };
    for (const Case& k : cases) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Группа"));
        auto* group = new wxStaticBoxSizer(wxVERTICAL, dialog, wxString::FromUTF8("По горизонтали"));
        const wxString text = wxString::FromUTF8("Выполнить поворот через раз");
        wxWindow* control = k.checkBox ? static_cast<wxWindow*>(new wxCheckBox(group->GetStaticBox(), wxID_ANY, text))
                                       : new wxStaticText(group->GetStaticBox(), wxID_ANY, text);
        group->Add(control, 0, wxRIGHT, k.room);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(group, 0, wxALL, 10);
        dialog->SetSizerAndFit(sizer);
        const bool under = CheckFindsIn(dialog, "under the frame");
        EXPECT_EQ(under, k.fails) << k.name;
    }
    // A field at the foot of its group lies on the frame's bottom line; with room below it, it passes.
    for (const int room : {0, 6}) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Группа"));
        auto* group = new wxStaticBoxSizer(wxVERTICAL, dialog, wxString::FromUTF8("Зазоры"));
        group->Add(new wxTextCtrl(group->GetStaticBox(), wxID_ANY, wxString::FromUTF8("1.0")), 0,
                   wxLEFT | wxRIGHT | wxBOTTOM, room);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(group, 0, wxALL, 10);
        dialog->SetSizerAndFit(sizer);
        const bool onLine = CheckFindsIn(dialog, "on the frame line");
        EXPECT_EQ(onLine, room == 0) << "a field " << room << " px above the frame's foot";
    }
    // A field beside the group that reaches into it has the frame line drawn across it; clear of it, it passes.
    for (const int gap : {-12, 6}) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Группа"));
        auto* group = new wxStaticBox(dialog, wxID_ANY, wxString::FromUTF8("Запретная зона"), wxPoint(10, 10),
                                      wxSize(200, 60));
        auto* field = new wxTextCtrl(dialog, wxID_ANY, wxString(), wxPoint(group->GetRect().GetRight() + 1 + gap, 30),
                                     wxSize(100, -1));
        dialog->SetClientSize(wxSize(field->GetRect().GetRight() + 20, 90));
        const bool across = CheckFindsIn(dialog, "across the frame");
        EXPECT_EQ(across, gap < 0) << "a field " << gap << " px from the group";
    }
}

// A tabbed book too narrow for its tabs hides some behind GTK's scroll arrows: the check fails it, and passes the
// same book given the room its tabs need.
TEST(Layout, ABookHidingTabsFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    for (const bool room : {false, true}) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Параметры"));
        auto* book = new wxNotebook(dialog, wxID_ANY);
        for (const char* tab : {"Отображение", "Маркеры звезды", "Глубина эффектов", "Контур", "Фон окна"})
            book->AddPage(new wxPanel(book, wxID_ANY, wxDefaultPosition, wxSize(1, 1)), wxString::FromUTF8(tab));
        book->SetMinSize(wxSize(room ? platform::TabsWidth(book) : 200, 60));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(book, 0, wxALL, 10);
        dialog->SetSizerAndFit(sizer);
        const bool hides = CheckFindsIn(dialog, "hides some of its");
        EXPECT_EQ(hides, !room) << (room ? "with room" : "narrowed");
    }
}

// GTK lets a group's last control reach the group's bottom line, which then runs through the control's edge.
TEST(Layout, AControlOnItsGroupBottomLineFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    struct Case {
        const char* name;
        bool field;
        int room;
        bool fails;
    };
    const Case cases[] = {
        {"field on the line", true, 0, true},
        {"field with room", true, 4, false},
        {"button on the line", false, 0, true},
        {"button with room", false, 4, false},
    };
    for (const Case& k : cases) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Группа"));
        auto* group = new wxStaticBoxSizer(wxVERTICAL, dialog, wxString::FromUTF8("Свойства документа"));
        const wxString text = wxString::FromUTF8("Создатель");
        wxWindow* control = k.field ? static_cast<wxWindow*>(new wxTextCtrl(group->GetStaticBox(), wxID_ANY, text))
                                    : new wxButton(group->GetStaticBox(), wxID_ANY, text);
        group->Add(control, 0, wxLEFT | wxRIGHT | wxBOTTOM, k.room);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(group, 0, wxALL, 10);
        dialog->SetSizerAndFit(sizer);
        dialog->Show();
        PumpEvents();
        const std::vector<std::string> findings = layoutcheck::CheckWindow(dialog);
        const bool onLine = std::any_of(findings.begin(), findings.end(), [](const std::string& f) {
            return f.find("lies on the frame line") != std::string::npos;
        });
        EXPECT_EQ(onLine, k.fails) << k.name;
        dialog->Destroy();
        PumpEvents();
    }
}

// A window that lacks a group box its template names (the pod's word-chart window, whose help text asks for the
// side, the direction and the row by their groups' names) fails the check; the window with all three passes.
class CGroupsWindow : public CDialog {
public:
    explicit CGroupsWindow(std::vector<const char*> groups) : CDialog(2178), m_groups(std::move(groups)) {}

protected:
    void CreateControls() override {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        for (const char* group : m_groups) {
            auto* box = new wxStaticBoxSizer(wxVERTICAL, GetHostWindow(), wxString::FromUTF8(group));
            box->Add(new wxRadioButton(box->GetStaticBox(), wxID_ANY, wxString::FromUTF8("1")), 0, wxALL, 4);
            sizer->Add(box, 0, wxEXPAND | wxALL, 6);
        }
        GetHostWindow()->SetSizerAndFit(sizer);
    }

private:
    std::vector<const char*> m_groups;
};

TEST(Layout, AWindowWithoutAGroupItsTemplateNamesFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    struct Case {
        const char* name;
        std::vector<const char*> groups;
        bool fails;
    };
    const Case cases[] = {
        {"all three groups", {" Сторона ", " Направление ", " Строка "}, false},
        {"the row group missing", {" Сторона ", " Направление "}, true},
    };
    for (const Case& k : cases) {
        CLayoutCheck check("groups");
        auto* window = new CGroupsWindow(k.groups);
        ASSERT_TRUE(window->Create(2178, nullptr)) << k.name;
        window->Show();
        check.Inspect(window, k.name);
        testing::TestPartResultArray failures;
        {
            testing::ScopedFakeTestPartResultReporter intercept(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            check.CheckTemplates("Stitchora_RU", {});
        }
        bool missing = false;
        for (int i = 0; i < failures.size(); ++i)
            missing = missing || std::string(failures.GetTestPartResult(i).message()).find("names the group") !=
                                     std::string::npos;
        EXPECT_EQ(missing, k.fails) << k.name;
        window->DestroyWindow();
        PumpEvents();
    }
}

// A push button or radio button whose text was not found shows a blank face: the check fails it, and passes the
// same control with its text.
TEST(Layout, AButtonOrRadioWithoutTextFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    struct Case {
        const char* name;
        bool radio;
        const char* text;
        bool fails;
    };
    const Case cases[] = {
        {"blank button", false, "", true},
        {"button with its text", false, "Добавить", false},
        {"blank radio", true, "", true},
        {"radio with its text", true, "Ваши цвета", false},
    };
    for (const Case& k : cases) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Выбор цвета"));
        const wxString text = wxString::FromUTF8(k.text);
        wxWindow* control = k.radio ? static_cast<wxWindow*>(new wxRadioButton(dialog, wxID_ANY, text))
                                    : new wxButton(dialog, wxID_ANY, text, wxDefaultPosition, wxSize(100, -1));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(control, 0, wxALL, 10);
        sizer->SetMinSize(wxSize(240, 0));
        dialog->SetSizerAndFit(sizer);
        dialog->Show();
        PumpEvents();
        const std::vector<std::string> findings = layoutcheck::CheckWindow(dialog);
        const bool blank = std::any_of(findings.begin(), findings.end(), [](const std::string& f) {
            return f.find("shows no text") != std::string::npos;
        });
        EXPECT_EQ(blank, k.fails) << k.name;
        dialog->Destroy();
        PumpEvents();
    }
}

// A list alone in a group box whose rows fill only a strip of the frame fails the check; the same list drawing
// across its frame passes, and so does a frame that holds more than the list.
TEST(Layout, AListLeavingMostOfItsFrameEmptyFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    enum class Kind { PaintedOnTheFrame, GtkInTheFrame, PaintedBesideAPicture };
    struct Case {
        const char* name;
        Kind kind;
        int column; // the list's column, or for a GTK list box its own width
        bool fails;
    };
    const Case cases[] = {
        {"painted swatches, column at the left", Kind::PaintedOnTheFrame, 150, true},
        {"painted swatches, column across", Kind::PaintedOnTheFrame, 370, false},
        {"GTK list box at the left", Kind::GtkInTheFrame, 120, true},
        {"GTK list box across", Kind::GtkInTheFrame, 380, false},
        {"painted swatches beside a picture", Kind::PaintedBesideAPicture, 150, false},
    };
    for (const Case& k : cases) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Просмотр палитры"));
        auto* group = new wxStaticBoxSizer(wxHORIZONTAL, dialog, wxString::FromUTF8(" Просмотр "));
        if (k.kind == Kind::GtkInTheFrame) {
            const wxString rows[] = {wxString::FromUTF8("DB0001 Цилиндр"), wxString::FromUTF8("DB0002")};
            auto* list = new wxListBox(group->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxSize(k.column, 120), 2,
                                       rows);
            group->Add(list, 0, wxFIXED_MINSIZE);
            group->AddSpacer(400 - k.column);
        } else {
            // As the palette chooser's panel places it: on the frame, a sibling of the box.
            auto* list = new COwnerDrawList(dialog, 1320, wxDefaultPosition, wxSize(300, 120), true);
            list->InsertColumn(0, platform::Utf8ToCp1251("Цвет"), LVCFMT_LEFT, k.column);
            list->InsertItem(0, CString());
            group->Add(list, 1, wxEXPAND);
            if (k.kind == Kind::PaintedBesideAPicture)
                group->Add(new wxPanel(dialog, wxID_ANY, wxDefaultPosition, wxSize(60, 120)), 0, wxLEFT, 4);
        }
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(group, 1, wxEXPAND | wxALL, 10);
        sizer->SetMinSize(wxSize(420, 0));
        dialog->SetSizerAndFit(sizer);
        dialog->Show();
        PumpEvents();
        const std::vector<std::string> findings = layoutcheck::CheckWindow(dialog);
        std::string all;
        for (const std::string& f : findings)
            all += f + "\n";
        EXPECT_EQ(all.find("inside its frame") != std::string::npos, k.fails) << k.name << ":\n" << all;
        dialog->Destroy();
        PumpEvents();
    }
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

// Runs the program's loop until `done`: the window manager answers in its own time, later on a busy machine.
bool WaitForWindows(const std::function<bool()>& done) {
    return platform::uitest::PumpUntil(done);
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

    platform::uitest::PostCommand(frame, ID_FILE_NEW);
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

// Stitchora started maximised with the rectangle an earlier run left (none on a first start), and restored by the
// restore button of its title bar; each start in a test of its own, as a program starts once in its process.
void StartMaximisedAndRestore(const std::optional<CRect>& stored) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    ASSERT_TRUE(platform::uitest::HasXInput()) << "the display takes no XTest input";
    CJourneyHome home("layout-restore");
    if (stored) {
        CAppData settings;
        settings.SetDefaults();
        settings.bMaximized = true;
        settings.rcWindow = *stored;
        ASSERT_TRUE(settings.Save());
    }
    journey::CStrictBoxes boxes;
    platform::HookSet hooks = LayoutSystemHooks();
    ASSERT_TRUE(StartStitchoraWith(hooks, LayoutStart({}, "libStitchora_RU.so")));
    auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame, nullptr);
    const auto managed = [frame] {
        const std::vector<windoworder::Client> stack = windoworder::ReadStacking();
        const windoworder::Client* client = windoworder::Find(stack, XWindowOf(frame));
        return client != nullptr && client->viewable ? std::optional<windoworder::Client>(*client) : std::nullopt;
    };
    ASSERT_TRUE(WaitForWindows([&] { return frame->IsMaximized() && managed(); })) << "the window starts maximised";
    const CRect maximized = managed()->frame;
    const CPoint restore = windoworder::TitleButtonPoint(*managed(), 1);
    ASSERT_GE(restore.x, 0) << "the title bar shows no restore button";

    platform::uitest::XClickAt(restore);
    ASSERT_TRUE(WaitForWindows([&] {
        const auto client = managed();
        return !frame->IsMaximized() && client && client->frame != maximized;
    })) << "the restore button left the window maximised";
    const CRect restored = managed()->frame;
    const std::string place = std::to_string(restored.Width()) + "x" + std::to_string(restored.Height()) + " at (" +
                              std::to_string(restored.left) + "," + std::to_string(restored.top) + ")";
    EXPECT_GE(restored.Width(), 200) << place;
    EXPECT_GE(restored.Height(), 150) << place;
    EXPECT_TRUE(restored.left >= 0 && restored.top >= 0 && restored.right <= layoutcheck::kScreenWidth &&
                restored.bottom <= layoutcheck::kScreenHeight)
        << place << " leaves the screen";
    if (stored) {
        EXPECT_NEAR(restored.Width(), stored->Width(), 2) << place;
        EXPECT_NEAR(restored.Height(), stored->Height(), 2) << place;
    } else {
        // The zoom box at the bar's end stands whole inside the bar the window shows.
        wxWindow* last = nullptr;
        for (wxWindow* control : frame->GetToolbar()->GetChildren())
            if (control->IsShown() && (last == nullptr || control->GetRect().GetRight() > last->GetRect().GetRight()))
                last = control;
        ASSERT_NE(last, nullptr);
        ASSERT_TRUE(WaitForWindows([&] { return frame->GetToolbar()->GetSize().x + 8 >= restored.Width(); }));
        EXPECT_LE(last->GetRect().GetRight() + 1, frame->GetToolbar()->GetClientSize().x)
            << place << " cuts the tool bar's last box";
    }
    QuitStitchora(frame, hooks);
}

// A new user's main window starts maximised; the restore button of its title bar then gives a window of a
// normal size on the screen, not the sliver GTK had made before the window was first shown, and one that shows
// the whole tool bar, the zoom box at its end.
TEST(Layout, StitchoraStartedMaximisedRestoresToANormalSize) {
    StartMaximisedAndRestore(std::nullopt);
}

// A size the user left comes back as it was, narrower than the tool bar or not.
TEST(Layout, StitchoraStartedMaximisedRestoresToTheSizeTheUserLeft) {
    StartMaximisedAndRestore(CRect(40, 50, 740, 570));
}

} // namespace

namespace {

// The set-up's wizard opens in the middle of the screen, the window manager's frame counted.
TEST(Layout, StitchoraSetupOpensInTheMiddleOfTheScreen) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    CJourneyHome home("layout-setup-place");
    struct CPlaceOfTheWizard : platform::uitest::IModalDriver {
        wxRect frame;
        void Drive(platform::uitest::IModalWindow& window) override {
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
    const auto driver = platform::uitest::InstallModalDriver(&place);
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

namespace layoutcheck {
// For the walk of the windows' order (WindowOrder_test.cpp), which opens the windows of the same table.
const std::vector<TemplateRoute>& StitchoraTemplateTable() {
    return kStitchoraTemplates;
}
} // namespace layoutcheck

namespace {

// The findings the check keeps for the window looked at as `name`, one a line.
std::string FindingsOf(const CLayoutCheck& check, const std::string& name) {
    std::string all;
    if (const auto found = check.Findings().find(name); found != check.Findings().end())
        for (const std::string& finding : found->second)
            all += finding + "\n";
    return all;
}

// A window whose one pane our DC paints with `paint`, looked at by `check` as `name`: its findings.
// `program` names the folder of its screenshots.
std::string PaintedPaneFindings(const std::string& program, const std::string& name,
                                const std::function<void(CDC&)>& paint) {
    CLayoutCheck check(program);
    auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Упаковка"));
    auto* pane = new wxWindow(dialog, wxID_ANY, wxDefaultPosition, wxSize(240, 60));
    pane->SetBackgroundStyle(wxBG_STYLE_PAINT);
    platform::WindowBacking::Of(pane).SetPainter([pane, paint] {
        CPaintDC dc(pane);
        dc.FillSolidRect(0, 0, 240, 60, RGB(255, 255, 255));
        CFont font;
        CLogFont face("Arial", 16);
        font.CreateFontIndirect(&face);
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        paint(dc);
        dc.SelectObject(old);
    });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(pane, 0, wxALL, 10);
    dialog->SetSizerAndFit(sizer);
    dialog->Show();
    check.Inspect(dialog, name);
    const std::string all = FindingsOf(check, name);
    dialog->Destroy();
    PumpEvents();
    return all;
}

} // namespace

// Two texts of one row drawn into each other's room (a code run into the count beside it) fail the check; the same
// texts side by side pass, and so does one text drawn twice in its place.
TEST(Layout, TextsDrawnOverEachOtherFailTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    struct Case {
        const char* name;
        int countX;
        const char* count;
        bool fails;
    };
    const Case cases[] = {
        {"count over the code", 40, "726", true},
        {"count beside the code", 120, "726", false},
        {"the code drawn twice", 10, "DB2126", false},
    };
    for (const Case& k : cases) {
        const std::string all = PaintedPaneFindings("texts over texts", k.name, [&k](CDC& dc) {
            dc.TextOut(10, 20, CString("DB2126"));
            dc.TextOut(k.countX, 20, CString(k.count));
        });
        EXPECT_EQ(all.find("drawn over each other") != std::string::npos, k.fails) << k.name << ":\n" << all;
    }
}

// A text whose first letters lie left of its cell (right-aligned and wider than the cell), or that a swatch, a
// check box or an icon drawn after it covers, fails the check; the same text with room, the box beside it, or a
// row painted anew over the whole text, passes.
TEST(Layout, ATextLeftOfItsCellOrUnderAPictureFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    const std::vector<uint32_t> picture(16 * 16, 0xFF2060A0);
    struct Case {
        const char* name;
        std::function<void(CDC&)> paint;
        const char* finding; // null when it passes
    };
    const CString kind = platform::Utf8ToCp1251("Специальный Цилиндр");
    const Case cases[] = {
        {"right-aligned, wider than its cell",
         [&](CDC& dc) {
             CRect cell(60, 20, 140, 40);
             dc.DrawText(kind, &cell, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
         },
         "starts left of its cell"},
        {"right-aligned, with room",
         [&](CDC& dc) {
             CRect cell(10, 20, 230, 40);
             dc.DrawText(kind, &cell, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
         },
         nullptr},
        {"check box drawn over the code",
         [&](CDC& dc) {
             dc.TextOut(10, 20, CString("DB0201"));
             dc.FillSolidRect(8, 22, 13, 13, RGB(255, 255, 255));
         },
         "lies under a filled box"},
        {"check box beside the code",
         [&](CDC& dc) {
             dc.TextOut(30, 20, CString("DB0201"));
             dc.FillSolidRect(8, 22, 13, 13, RGB(255, 255, 255));
         },
         nullptr},
        {"row painted anew over the code",
         [&](CDC& dc) {
             dc.TextOut(10, 20, CString("DB0201"));
             dc.FillSolidRect(0, 15, 240, 30, RGB(255, 255, 255));
             dc.TextOut(10, 20, CString("DB0202"));
         },
         nullptr},
        {"icon drawn over the code",
         [&](CDC& dc) {
             dc.TextOut(10, 20, CString("DB0201"));
             HICON icon = CreateIconFromArgb(16, 16, picture.data());
             dc.DrawState(CPoint(12, 20), CSize(0, 0), icon, DSS_NORMAL);
             DestroyIcon(icon);
         },
         "lies under a picture"},
    };
    for (const Case& k : cases) {
        const std::string all = PaintedPaneFindings("text under a picture", k.name, k.paint);
        if (k.finding != nullptr)
            EXPECT_NE(all.find(k.finding), std::string::npos) << k.name << ":\n" << all;
        else
            EXPECT_EQ(all, "") << k.name;
    }
}

// A control covered by a control of another parent, or crossed by the frame of a group box it is not in, fails the
// check; the same controls apart pass.
TEST(Layout, AControlCoveredByAnotherOrCrossedByAFrameFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    struct Case {
        const char* name;
        bool frame; // the cover is a group box's frame, else a field of another panel
        int shift;  // how far the covered field lies from the cover's right edge (negative: under it)
        const char* finding;
    };
    const Case cases[] = {
        {"field under another panel's field", false, -30, "lie on each other"},
        {"field beside another panel's field", false, 10, nullptr},
        {"field crossed by a group's frame", true, -30, "crossed by the frame"},
        {"field beside a group", true, 10, nullptr},
    };
    for (const Case& k : cases) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Экспорт картинки"));
        dialog->SetClientSize(420, 120);
        wxRect cover;
        if (k.frame) {
            auto* group = new wxStaticBox(dialog, wxID_ANY, wxString::FromUTF8("Размер"), wxPoint(10, 10),
                                          wxSize(180, 80));
            cover = group->GetRect();
        } else {
            auto* left = new wxPanel(dialog, wxID_ANY, wxPoint(10, 10), wxSize(180, 80));
            auto* field = new wxTextCtrl(left, wxID_ANY, wxString::FromUTF8("100"), wxPoint(0, 20), wxSize(180, -1));
            cover = wxRect(left->GetPosition() + field->GetPosition(), field->GetSize());
        }
        // The covered field in a panel of its own, as a chooser's panel holds its fields.
        auto* right = new wxPanel(dialog, wxID_ANY, wxPoint(cover.GetRight() + 1 + k.shift, 10), wxSize(150, 80));
        new wxTextCtrl(right, wxID_ANY, wxString::FromUTF8("по высоте"), wxPoint(0, 20), wxSize(140, -1));
        CLayoutCheck check("covered control");
        dialog->Show();
        check.Inspect(dialog, k.name);
        const std::string all = FindingsOf(check, k.name);
        if (k.finding != nullptr)
            EXPECT_NE(all.find(k.finding), std::string::npos) << k.name << ":\n" << all;
        else
            EXPECT_EQ(all.find("lie on each other") == std::string::npos &&
                          all.find("crossed by the frame") == std::string::npos,
                      true)
                << k.name << ":\n"
                << all;
        dialog->Destroy();
        PumpEvents();
    }
}

// A check box or radio button whose set state a style has taken out of its pixels (its mark painted in its
// background's colour) fails the check; the same controls as GTK draws them pass, and are left as they were.
TEST(Layout, ACheckMarkThatDoesNotShowFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    for (const bool hidden : {false, true}) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Установка"));
        auto* box = new wxCheckBox(dialog, wxID_ANY, wxString::FromUTF8("Ярлык на рабочем столе"));
        box->SetValue(true);
        auto* agree = new wxRadioButton(dialog, wxID_ANY, wxString::FromUTF8("Я принимаю"), wxDefaultPosition,
                                        wxDefaultSize, wxRB_GROUP);
        auto* refuse = new wxRadioButton(dialog, wxID_ANY, wxString::FromUTF8("Я не принимаю"));
        refuse->SetValue(true);
        if (hidden) {
            // The marks drawn white on white.
            GtkCssProvider* css = gtk_css_provider_new();
            gtk_css_provider_load_from_data(
                css, "check, radio { -gtk-icon-source: none; background: white; border-color: white; color: white; }",
                -1, nullptr);
            gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(box->GetHandle()), GTK_STYLE_PROVIDER(css),
                                                      GTK_STYLE_PROVIDER_PRIORITY_USER);
            g_object_unref(css);
        }
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        for (wxWindow* w : {static_cast<wxWindow*>(box), static_cast<wxWindow*>(agree), static_cast<wxWindow*>(refuse)})
            sizer->Add(w, 0, wxALL, 6);
        dialog->SetSizerAndFit(sizer);
        CLayoutCheck check("check marks");
        const std::string name = hidden ? "marks hidden" : "GTK's marks";
        dialog->Show();
        check.Inspect(dialog, name);
        const std::string all = FindingsOf(check, name);
        int count = 0;
        for (size_t at = all.find("looks the same set and cleared"); at != std::string::npos;
             at = all.find("looks the same set and cleared", at + 1))
            ++count;
        EXPECT_EQ(count, hidden ? 3 : 0) << name << ":\n" << all;
        EXPECT_TRUE(box->GetValue()) << "the check box is left set";
        EXPECT_TRUE(refuse->GetValue()) << "the radio set is left set";
        EXPECT_FALSE(agree->GetValue());
        dialog->Destroy();
        PumpEvents();
    }
}

// A picture combo with an item that lacks its picture fails the check; with every picture it passes.
TEST(Layout, APictureComboItemWithoutItsPictureFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    for (const bool lacking : {false, true}) {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8("Палитра"));
        auto* combo = new wxBitmapComboBox(dialog, wxID_ANY, wxString(), wxDefaultPosition, wxSize(260, -1), 0,
                                           nullptr, wxCB_READONLY);
        wxImage swatch(16, 16);
        swatch.SetRGB(wxRect(0, 0, 16, 16), 0x20, 0x60, 0xA0);
        combo->Append(wxString::FromUTF8("Все цвета"), wxBitmap(swatch));
        combo->Append(wxString::FromUTF8("Использованные цвета"), lacking ? wxNullBitmap : wxBitmap(swatch));
        combo->SetSelection(0);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(combo, 0, wxALL, 10);
        dialog->SetSizerAndFit(sizer);
        EXPECT_EQ(CheckFindsIn(dialog, "without a picture"), lacking) << (lacking ? "a picture lacking" : "all");
    }
}

// A window whose "..." button moves one of its controls though the window keeps its size and its controls (a row
// jumping up after the first click) fails the check; a button that leaves the window as it was passes.
TEST(Layout, AControlMovingAfterACommandFailsTheCheck) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    for (const bool jumps : {false, true}) {
        const std::string name = jumps ? "the row jumps" : "the row stays";
        CLayoutCheck check("moving control");
        auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString::FromUTF8(jumps ? "Прыжок" : "Покой"));
        auto* button = new wxButton(dialog, wxID_ANY, wxString::FromUTF8("Применить..."), wxPoint(10, 10));
        auto* row = new wxStaticText(dialog, wxID_ANY, wxString::FromUTF8("Название"), wxPoint(10, 80));
        dialog->SetClientSize(300, 140);
        button->Bind(wxEVT_BUTTON, [row, jumps](wxCommandEvent&) {
            if (jumps)
                row->Move(10, 40);
        });
        check.OpenAndInspect([dialog] { dialog->Show(); });
        const std::string all = FindingsOf(check, jumps ? "Прыжок" : "Покой");
        EXPECT_EQ(all.find("moves from") != std::string::npos, jumps) << name << ":\n" << all;
        dialog->Destroy();
        PumpEvents();
    }
}
