// The windows of the four programs laid out for GTK: each program started as its user starts it, on a
// 1366 x 768 screen with openbox, every command of its menus run and every window it opens looked at (sheets page
// by page, the windows behind their "..." buttons too), then closed. See LayoutCheck.h for what fails a window;
// the screenshots are in build/artifacts/windows/<program>/.
#include "journeys/layout/LayoutCheck.h"
#include "journeys/layout/LayoutTestSupport.h"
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

// The test's own display with a window manager, made before wx opens one. Listing the tests needs none.
extern const bool kLayoutDisplay = [] {
    // This runs while the file's statics are initialised, before main and before gtest has read
    // its flags, so the arguments are taken from /proc. They are separated there by NUL bytes,
    // which is why the text is read through iterators into a std::string and not as a C string,
    // which would end at the program's name.
    std::ifstream cmdline("/proc/self/cmdline");
    const std::string words((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    // The flag is looked for anywhere in the joined text, so its place among the arguments does
    // not matter. Listing then starts no display, and kLayoutDisplay stays false without any test
    // having failed.
    if (words.find("--gtest_list_tests") != std::string::npos)
        return false;
    // The result is only stored here. Each TEST below asserts it first, so a display that did not
    // start fails the tests that need it and does not stop the process during initialisation.
    return layoutcheck::StartManagedDisplay();
}();

namespace {

using journey::CJourneyHome;
namespace fs = std::filesystem;
using layoutcheck::CLayoutCheck;
using platform::uitest::PumpEvents;

// Windows known to fail the check until they are mended, with what is wrong in them.
struct KnownLayout {
    // The window's name as given to CLayoutCheck::Known, or null in a row that only fills the
    // table.
    const char* window;
    // The reason passed along with the name. MarkKnown does not look at it when the name is null.
    const char* why;
};

// C++ allows no array of zero length, and MarkKnown takes its size from the array's type, so a
// table without entries keeps one row of nulls. Real entries may stand beside that row or replace
// it.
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

// Template numbers belong to one program's resources: 100, 139, 1135 and 2171 are in Stitchora's
// table too and mean other routes there. Each row here has a route, so the third field, the reason
// why no person can open a template, is null throughout.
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

// The set-up has no menu to walk. Its five templates share one route, worded as the StitchoraSetup
// test words it in SetRoute.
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

// The table is taken by reference to an array so that N is deduced from it; passed as a pointer it
// would lose its length. Rows with a null name are passed over, so a table holding only its filler
// row marks nothing.
template <size_t N> void MarkKnown(CLayoutCheck& check, const KnownLayout (&known)[N]) {
    for (const KnownLayout& k : known)
        if (k.window != nullptr)
            check.Known(k.window, k.why);
}

} // namespace

// The caller's arguments are taken by value and moved into the options. Stitchora and Tintarium
// start through this; the set-up and the uninstaller fill their own options, as they are given
// neither arguments nor a library.
ProgramStartOptions LayoutStart(std::vector<CString> arguments, const char* library) {
    ProgramStartOptions start;
    start.arguments = std::move(arguments);
    // The library is named by its file alone, such as libQZ_RU.so, and is joined to the program
    // folder here. The first operand must be a std::string for the + signs to join text.
    start.resourceLibrary = std::string(STITCHORA_BIN_DIR) + "/" + library;
    start.systemWindowHooks = false;
    return start;
}

// Each walk makes this set before it starts a program and passes the same set to the start by
// reference. It has to stay in scope while the program's windows live, and it is cleared only
// after the main window has been closed or destroyed.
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
    // A file that cannot be opened gives no lines and so an empty list, and the walk over the menu
    // then runs no command at all. The folder name and the menu number must therefore fit the
    // resource table.
    std::ifstream in(fs::path(STITCHORA_SOURCE_DIR) / "resources" / folder / "menus.txt");
    std::vector<int> ids;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        // rfind with position 0 tests only the start of the line. Each such line sets `inside`
        // anew, so the wanted menu ends where the next one begins: with menu 128 asked for, "MENU,
        // tab, 128" turns it on and a following "MENU, tab, 129" turns it off. The number starts
        // at offset 5, after the four letters and the tab.
        if (line.rfind("MENU\t", 0) == 0)
            inside = std::atoi(line.c_str() + 5) == menu;
        // Items are looked for anywhere in the line, so those indented under a submenu count as
        // well. The number is read from 5 characters past the match, and atoi stops at the first
        // character that is no digit. An id listed twice is kept twice and is then run twice.
        const size_t item = line.find("ITEM\t");
        if (inside && item != std::string::npos)
            ids.push_back(std::atoi(line.c_str() + item + 5));
    }
    return ids;
}


// Stitchora's commands that open no window of their own or leave the program: exit, undo, the shapes, the
// symbol and bar switches, the design changes, the web pages and the manual, the palette editor's own process.
bool SkipStitchoraCommand(int id) {
    // The set is built at the first call and kept, as the walk asks once for each menu item.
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
    // The shapes are skipped as a range with both ends included, so any command given an id
    // between ID_SHAPE_BALL and ID_SHAPE_OCTAGON is left out of the walk too. The two shape
    // commands compared by name are skipped wherever their ids lie.
    return skipped.count(id) != 0 || (id >= ID_SHAPE_BALL && id <= ID_SHAPE_OCTAGON) || id == ID_SHAPE_BY_COLOR_CODE ||
           id == ID_SHAPE_INDIVIDUAL;
}

} // namespace

// Null means either that the start failed or that the application's top window is no CMainFrame.
// Callers assert the result before using it. The hooks go in by reference, because the caller
// needs them again for QuitStitchora.
CMainFrame* StartStitchoraOn(platform::HookSet& hooks, const CString& file) {
    if (!StartStitchoraWith(hooks, LayoutStart({file}, "libStitchora_RU.so")))
        return nullptr;
    // The events queued by the start are handled first, so that the top window is asked for once
    // the program has settled.
    PumpEvents();
    return dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
}

// The order matters: the modified flag goes off first so that the close meets a design without
// changes, then the window is closed, and the hooks are cleared only after that.
void QuitStitchora(CMainFrame* frame, platform::HookSet& hooks) {
    frame->GetTabView()->m_pattern.SetModified(false);
    // Closing a frame deletes it later, from the event loop, and `frame` then points at freed
    // memory. The weak reference turns null when the window is destroyed, so the last line can ask
    // about it without touching the old pointer.
    wxWeakRef<wxWindow> alive(frame);
    frame->Close();
    PumpEvents();
    // The hooks stay in place while the window is taken down in the pump above. The second pump
    // handles whatever clearing them has left in the queue.
    hooks.Clear();
    PumpEvents();
    EXPECT_FALSE(alive) << "the main window went";
}

namespace {

// The status bar describing the bead under the mouse in a main window as wide as a small screen: the
// description, its bead sample and the information items beside it are drawn while the check listens.
void DescribeBeads(CLayoutCheck& check, CMainFrame* frame, const std::string& design) {
    namespace ui = platform::uitest;
    // Without XTest input the pointer cannot be moved and no bead would ever be described.
    // ADD_FAILURE does not end the caller, so the walk goes on to the commands with the failure
    // recorded.
    if (!ui::HasXInput()) {
        ADD_FAILURE() << "the display takes no XTest input";
        return;
    }
    // Place, size and maximized state are noted before anything changes, and the end of the
    // function puts them back. The size also serves to tell when the window manager has really
    // restored a maximized frame.
    const wxRect was = frame->GetRect();
    const bool maximized = frame->IsMaximized();
    frame->Maximize(false);
    // The window manager restores the frame in its own time: a size set before its answer would be undone by it.
    if (maximized)
        ui::PumpUntil([&] { return !frame->IsMaximized() && frame->GetSize() != was.GetSize(); }, 5000);
    frame->SetSize(0, 0, 1024, 768);
    // The window manager applies the size in its own time. The wait ends after five seconds at the
    // latest and its result is not tested, so a size that is refused does not stop the walk here.
    ui::PumpUntil([&] { return frame->GetSize() == wxSize(1024, 768); }, 5000);
    journey::Settle();
    CTabView* view = frame->GetTabView();
    // Bead numbers count within the design's first part. A part without beads gives 0, and the
    // loop below then does not run.
    const int count = view->m_pattern.GetPart(0).GetBeadCount();
    // The rectangle starts at 0,0 because bead centres are compared with it in the view's own
    // coordinates. Beads scrolled out of the view fall outside it and are passed over.
    const wxRect shown(wxPoint(0, 0), view->GetClientSize());
    // Beads spread over the design, until the last one pointed at is described (a star's hidden side is not).
    CAppStatusBar* bar = frame->GetAppStatusBar();
    int described = 0;
    CPoint lastDescribed;
    // At most 16 beads are tried and three described ones are enough. Testing the count keeps an
    // empty part from giving the bead number -1.
    for (int step = 0; step < 16 && count > 0 && described < 3; ++step) {
        // The numbers run evenly from the first bead to the last. With 100 beads, step 1 gives 1 *
        // 99 / 15 = 6, step 7 gives 46 and step 15 gives 99. Multiplying before dividing matters:
        // 99 / 15 taken first is 6, and step 15 would stop at bead 90.
        const CPoint at = journey::BeadCentre(view, step * (count - 1) / 15);
        if (!shown.Contains(at.x, at.y))
            continue;
        // The pointer goes one pixel to the right and then to the centre. The X server reports no
        // motion for a pointer that is already at its target, so the detour makes sure the view
        // gets one.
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
        // The same detour as in the loop. `lastDescribed` holds a real point only when something
        // was described, which the condition above has tested.
        ui::XMoveTo(ui::ScreenPoint(view, CPoint(lastDescribed.x + 1, lastDescribed.y)));
        ui::XMoveTo(ui::ScreenPoint(view, lastDescribed));
        ui::PumpUntil([&] { return bar->Strip().IsBeadInfoShown(); });
    }
    // Both checks are non-fatal, so the status bar is still inspected and the frame gets its size
    // back when they fail.
    EXPECT_GT(described, 0) << design << ": no bead under the mouse was described";
    EXPECT_TRUE(bar->Strip().IsBeadInfoShown()) << design << ": a bead under the mouse is described";
    check.Inspect(bar, "status bar of the " + design + ", 1024 wide, a bead described");
    // The pointer leaves the beads before the frame is resized, so it does not rest on one while
    // the view is laid out again.
    ui::XMoveTo(ui::ScreenPoint(frame, CPoint(-20, -20)));
    // The size comes first and the maximized state after it. A frame that was not maximized gets
    // its old rectangle and Maximize(false) changes nothing more.
    frame->SetSize(was);
    frame->Maximize(maximized);
    journey::Settle();
}

// Every command of Stitchora's menus on the design `file`, the windows named after `design`.
void WalkStitchora(CLayoutCheck& check, const CString& file, const std::string& design) {
    // The program is started anew for each design and quit at the end, so what the commands change
    // in one design does not carry over to the next walk through its window.
    platform::HookSet hooks = LayoutSystemHooks();
    CMainFrame* frame = StartStitchoraOn(hooks, file);
    // A fatal assertion in a helper returns from that helper only. The test goes on with its next
    // design, and the failure stays recorded.
    ASSERT_NE(frame, nullptr) << "Stitchora started on its design";
    // Design and route are set before the first inspection, since they tell the check where the
    // windows it looks at come from. The route is set again before each command.
    check.SetDesign(design);
    check.SetRoute("the main window of the " + design);
    check.Inspect(frame, "main window");
    DescribeBeads(check, frame, design);
    // The control pane is built from template 129's texts inside the main window and never opens
    // as a dialog, so the template is reported by hand.
    check.NoteTemplate(129);
    // A star opens with its side window beside the pane, where it stays while every command runs.
    if (design == "star") {
        wxWindow* side = nullptr;
        // The test for the wait also delivers the window: it leaves the match in `side`. It starts
        // from null on each try, so a window that has gone since the last try is not kept. Besides
        // the side window, it waits for the view to have a drawing area.
        const auto shown = [&] {
            side = nullptr;
            for (wxWindow* window : wxTopLevelWindows)
                if (window->IsShownOnScreen() && window->GetLabel().utf8_string() == "Сторона звезды")
                    side = window;
            return side != nullptr && !frame->GetTabView()->GetDrawRect().IsRectEmpty();
        };
        // `side` is used below without another test, so the wait has to succeed before the walk
        // goes on.
        ASSERT_TRUE(platform::uitest::PumpUntil(shown, 20000)) << "the star's side window";
        // It takes its place again once the main window has its size back.
        platform::uitest::PumpUntil([&] { return layoutcheck::CheckWindow(side).empty(); }, 3000);
        check.Inspect(side, "Сторона звезды");
    }
    // The list is in menu order, and each command acts on the design as the commands before it
    // left it.
    for (int id : MenuCommands("Stitchora_RU", 128)) {
        if (SkipStitchoraCommand(id))
            continue;
        // An earlier command may have changed what can be used, so the states are brought up to
        // date before they are read.
        frame->UpdateCommandUI();
        // A greyed command is printed and passed over without a failure, because the same menu is
        // walked on designs of different kinds. WalkRoundCommands, which names its commands for
        // one kind, takes a greyed one as a failure.
        if (!wiring::Enabled(frame, id)) {
            std::cout << "[ greyed  ] " << id << std::endl;
            continue;
        }
        // The id is printed and flushed before the command runs, so the last line of the output
        // names the command at work if the walk hangs or crashes.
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
    // The search goes depth first and returns the first match. When two controls have the same
    // text, the one earlier in the order of the children wins.
    for (wxWindow* child : window->GetChildren()) {
        // Dialogs and frames can be children of a window without being part of its surface, so the
        // search does not enter them.
        if (child->IsTopLevel())
            continue;
        // The mnemonic sign is taken out of the label before the comparison, so a label "&Open" is
        // found by the text "Open".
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
    // The step is stored under the window's name and runs later, when the check comes to that
    // window's buttons. It holds the check by reference, which is sound as long as the check
    // itself is what calls it.
    check.BeforeButtons("Импорт цветов картинки", [&check](wxWindow* dialog) {
        // The answer is laid ready before the click, because the click is what brings up the
        // chooser that takes it.
        check.AnswerNextFile((fs::path(STITCHORA_SOURCE_DIR) / "resources/Stitchora_RU/rcdata/34.IDB_ABOUT.jpg").string());
        if (wxWindow* open = LayoutControlLabelled(dialog, "Открыть..."))
            platform::uitest::ClickButton(open);
    });
    // A sheet's page is named by the sheet and then the page, in the form the template table's
    // routes use. The step is given the page and not the whole sheet.
    check.BeforeButtons("299 Экспорт дизайна в PDF файл - 1 Экспортируемые данные", [](wxWindow* page) {
        // The cast gives null when no control has the text and also when the one found is no check
        // box, so one assertion covers both. ASSERT returns from the function it stands in, which
        // is allowed here because the lambda returns nothing.
        auto* box = dynamic_cast<wxCheckBox*>(LayoutControlLabelled(page, "Карту цветов"));
        ASSERT_NE(box, nullptr) << "the PDF sheet's colour map box";
        // A click toggles the box, so a box that is already ticked must be left alone.
        if (!box->GetValue())
            platform::uitest::ClickButton(box);
        EXPECT_TRUE(box->GetValue()) << "the click ticked the colour map";
    });
}

// The bell's window as the wizard's bell opens it (its start message to the view, the wizard's last settings with
// the shipped palette), its template made into the bell, then the bell's symmetric drawing.
void WalkBell(CLayoutCheck& check, const CString& file) {
    // The stored settings are loaded first and only the fields set below differ from them. They
    // are saved before the program starts, so the start and the bell's window find them in place.
    CWizardData wizard;
    wizard.Load();
    wizard.m_palettePath = CJourneyHome::Cp(fs::path(STITCHORA_BIN_DIR) / "Palettes/Bead/Delica.bpl");
    wizard.m_designParams.m_beadWidth = 0.1;
    wizard.m_designParams.m_beadHeight = 0.1;
    wizard.m_fillColor = RGB(230, 200, 20);
    wizard.m_beadShape = 1;
    // The rest of the walk builds on these settings, so a failed save ends it before the program
    // is started.
    ASSERT_TRUE(wizard.Save());
    platform::HookSet hooks = LayoutSystemHooks();
    CMainFrame* frame = StartStitchoraOn(hooks, file);
    ASSERT_NE(frame, nullptr) << "Stitchora started on its design";
    CTabView* view = frame->GetTabView();
    check.SetDesign("bell");
    check.SetRoute("the wizard's bell");
    // This first posting is for the inspection of the bell's window alone. The message is posted a
    // second time below to get a window that stays open for the steps that follow.
    check.OpenAndInspect([view] { kMsg3DBellDlgStart.Post(view); });
    // Made again, now to build the bell with it.
    kMsg3DBellDlgStart.Post(view);
    // A posted message waits in the queue. Until the events are pumped, the view has no bell
    // window to cast.
    PumpEvents();
    auto* bell = dynamic_cast<C3DJungleBellDlg*>(view->m_pBellDlg);
    ASSERT_NE(bell, nullptr) << "the bell's start message opens its window";
    // The template is made only if the design is not one yet. The assertion after it holds for
    // both ways, because the button that creates the bell works on a template.
    if (view->m_pattern.m_kind != KIND_BELL_TEMPLATE) {
        journey::MakeBellTemplate(bell);
    }
    ASSERT_EQ(view->m_pattern.m_kind, KIND_BELL_TEMPLATE);
    platform::uitest::ClickButton(bell->GetDlgItem(C3DJungleBellDlg::IDC_CREATE_BELL));
    PumpEvents();
    // The kind tells whether the click did its work. The two commands below are routed as commands
    // on the bell and would mean nothing on a design that is still a template.
    ASSERT_EQ(view->m_pattern.m_kind, KIND_BELL);
    // The bell's window is closed before the menu commands run, so that they act on the main
    // window alone.
    platform::uitest::ClickButton(bell->GetDlgItem(IDCANCEL));
    PumpEvents();
    // The design has changed its kind since the start, so the command states are refreshed before
    // symmetric drawing is asked for.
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
    // Unlike WalkStitchora, this runs just the commands it is given and does not inspect the main
    // window by itself. The status bar is still inspected with a bead described.
    platform::HookSet hooks = LayoutSystemHooks();
    CMainFrame* frame = StartStitchoraOn(hooks, file);
    ASSERT_NE(frame, nullptr) << "Stitchora started on its design";
    check.SetDesign(design);
    DescribeBeads(check, frame, design);
    for (const UINT command : commands) {
        frame->UpdateCommandUI();
        // The caller chose the command for this kind, so finding it greyed is a failure. The
        // command is posted all the same and the remaining ones still run.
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
    // The walk gets the design's file besides the open frame.
    layoutcheck::WalkDeepStitchora(check, frame, file, design);
    QuitStitchora(frame, hooks);
}

// What is known or needs preparing is registered with the check first, then come the walks, and
// the comparison with the template table and the report close the test. One check serves all the
// walks, since the table's routes are spread over them.
TEST(Layout, Stitchora) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    // The home is made before the check and the designs, which are written into it. As a local
    // declared first, it is also destroyed last.
    CJourneyHome home("layout-stitchora");
    CLayoutCheck check("Stitchora");
    MarkKnown(check, kStitchoraKnown);
    // The design chooser's panel shows a preview and the design's facts, no text of its template.
    check.KnowPanel(137,
                    [](wxWindow* panel) { return !platform::uitest::ChildrenOf<CDesignInfoList>(panel).empty(); });
    // Every "..." button is clicked: the check closes pop-up menus and the system font chooser itself.
    PrepareStitchoraButtons(check);
    // The state steps are prepared before the first walk, together with the button steps above, so
    // they are in place when the windows they belong to open.
    layoutwalk::PrepareStateSteps(check, home);
    // Each design is written to a file with a name of its own, so no walk opens a file that an
    // earlier one has worked on.
    WalkStitchora(check, wiring::WriteDesign(home, wiring::Loom(), "Loom.wvd"), "loom");
    WalkStitchora(check, wiring::WriteDesign(home, wiring::Geometric(41, 5), "Star.wvd"), "star");
    WalkStitchora(check, wiring::WriteDesign(home, wiring::Ball(), "Ball.wvd"), "3d ball");
    WalkBell(check, wiring::WriteDesign(home, wiring::Loom(), "Bell.wvd"));
    // The commands are those the template table needs from each kind: the pod gives templates 1287
    // and 2178, the honeycomb 798, the triangle 797 and 2037, the ring 2119 and the double star
    // 2185. Leaving out a command here leaves its template without a route.
    WalkRoundCommands(check, wiring::WriteDesign(home, wiring::Geometric(KIND_POD, 4), "Pod.wvd"), "pod",
                      {ID_SYMMETRIC_DRAWING, ID_WORD_CHART});
    WalkRoundCommands(check, wiring::WriteDesign(home, wiring::Geometric(KIND_HONEYCOMB, 5), "Honeycomb.wvd"),
                      "honeycomb", {ID_SYMMETRIC_DRAWING});
    WalkRoundCommands(check, wiring::WriteDesign(home, wiring::Geometric(KIND_PEYOTE_TRIANGLE, 6), "Triangle.wvd"),
                      "triangle", {ID_SYMMETRIC_DRAWING, ID_BALL_3D});
    WalkRoundCommands(check, wiring::WriteDesign(home, wiring::Geometric(21, 5), "Ring.wvd"), "ring", {ID_WORD_CHART});
    WalkRoundCommands(check, wiring::WriteDesign(home, wiring::Geometric(112, 4), "DoubleStar.wvd"), "double star",
                      {ID_WORD_CHART});
    // These walks cover the table's rows "with small dialogs", whose templates differ from the
    // usual ones: matching colours opens 252 to 254 normally and 255 to 257 here.
    layoutwalk::WalkWithSmallDialogs(check, wiring::WriteDesign(home, wiring::Loom(), "LoomSmall.wvd"),
                                     "loom, small dialogs", {ID_EXPORT_PDF, ID_MATCH_COLORS});
    layoutwalk::WalkWithSmallDialogs(check, wiring::WriteDesign(home, wiring::Geometric(41, 5), "StarSmall.wvd"),
                                     "star, small dialogs", {ID_EXPORT_PDF});
    layoutwalk::WalkStitchoraStates(check, home);
    WalkDeeper(check, wiring::WriteDesign(home, wiring::Loom(), "LoomDeeper.wvd"), "loom, deeper");
    // The table is compared after the last walk, because some of its rows are reached only by the
    // deeper one. A walk added later belongs above this line.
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
    // Only listed ids are skipped. A new command in Tintarium's menu is walked unless it is added
    // to the set.
    return skipped.count(id) != 0;
}

// The course is that of the Stitchora test with a single walk: the main window, the menu, the
// windows behind further buttons, then the table and the report. The frame is taken down last,
// since the walks work on it.
TEST(Layout, Tintarium) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    CJourneyHome home("layout-tintarium");
    CLayoutCheck check("Tintarium");
    MarkKnown(check, kTintariumKnown);
    const CString palette = CJourneyHome::Cp(fs::path(STITCHORA_BIN_DIR) / "Palettes/Bead/Delica.bpl");
    platform::HookSet hooks = LayoutSystemHooks();
    // The palette's path is put in quotation marks so that it reads as one argument.
    ASSERT_TRUE(StartTintariumWith(hooks, LayoutStart({"\"" + palette + "\""}, "libQZ_RU.so")));
    PumpEvents();
    // The main window is picked out of the top-level windows by its class. The namespace matters:
    // the plain CMainFrame in this file is Stitchora's.
    tintarium::CMainFrame* frame = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* f = dynamic_cast<tintarium::CMainFrame*>(window))
            frame = f;
    ASSERT_NE(frame, nullptr);
    check.SetRoute("the main window");
    check.Inspect(frame, "main window");
    // Menu 127 is Tintarium's main menu. No command is tested for being greyed here, so each one
    // that is not skipped is posted.
    for (int id : MenuCommands("QZ_RU", 127))
        if (!SkipTintariumCommand(id)) {
            check.SetRoute("command " + std::to_string(id));
            // The palette chooser's panel is looked at with a palette previewed.
            if (id == ID_FILE_OPEN_PALETTE)
                check.PickInNextChooser((fs::path(STITCHORA_BIN_DIR) / "Palettes/Bead/Delica.bpl").string());
            check.OpenAndInspect([frame, id] { platform::uitest::PostCommand(frame, UINT(id)); });
        }
    // The deeper windows come after the menu and use the same frame, without a new start.
    layoutcheck::WalkDeepTintarium(check, frame);
    check.CheckTemplates("QZ_RU", kTintariumTemplates);
    check.Report();
    // Destroy takes the frame away without a close event, so nothing can ask a question or refuse.
    // The deletion itself happens in the pump that follows, and the hooks are cleared after it.
    frame->Destroy();
    PumpEvents();
    hooks.Clear();
}

// No window is opened or inspected by name here. The check looks at the wizard while the start
// call runs, so what it must know is set before that call.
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
    // The route has to be set before the start, because the wizard comes up during it.
    check.SetRoute("starting the set-up");
    // This is an EXPECT so that the template table and the report still follow a failed start and
    // show how far the set-up came.
    EXPECT_TRUE(StartStitchoraSetupWith(hooks, start));
    PumpEvents();
    // Without this, a start that returned true but showed nothing would go unnoticed at this
    // point.
    EXPECT_FALSE(check.Seen().empty()) << "the set-up showed its wizard";
    check.CheckTemplates("Stitchora_Setup", kSetupTemplates);
    check.Report();
}

// The test follows the set-up's pattern, with one template and no button to skip.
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
    // Seen holds what the check met during the start, since nothing in this test opens a window
    // afterwards.
    EXPECT_FALSE(check.Seen().empty()) << "the uninstaller showed its window";
    check.CheckTemplates("UnInstall", kUnInstallTemplates);
    check.Report();
}

} // namespace

namespace layoutcheck {
// For the walk of the windows' order (WindowOrder_test.cpp), which opens the windows of the same table.
const std::vector<TemplateRoute>& StitchoraTemplateTable() {
    // The table is local to this file, so others get a reference to it, which stays valid until
    // the process ends. The vector is filled during static initialisation, whose order between
    // files is not fixed, so this must not be called from another file's static initialiser.
    return kStitchoraTemplates;
}
} // namespace layoutcheck
