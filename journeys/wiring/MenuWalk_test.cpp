// Every item of the started Stitchora's main menu and toolbar, for no design, a loom, a star, a triangle and a 3D
// ball: what
// the frame's own update pass shows (the pass the menu bar runs before it opens a menu) against the rule each
// command has, and each item that shows enabled, sent as its menu sends it, does something a person notices.
#include "journeys/wiring/WiringSupport.h"

#include "app/ui/AppStatusBar.h"
#include "controls/BmToolbarLayout.h"
#include "controls/MSOfficeMenu.h"
#include "controls/ui/BmToolbar.h"
#include "controls/ui/OfficeMenuPopup.h"
#include "design/PatternKind.h"
#include "foundation/AppData.h"
#include "platform/Files.h"
#include "platform/testing/MemoryClipboard.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ModalDriver.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/TabView.h"

#include <wx/app.h>
#include <wx/dialog.h>

#include <chrono>
#include <map>
#include <set>
#include <sstream>

namespace wiring_menu_walk_test {

using namespace journey;
using namespace wiring;
namespace ui = platform::uitest;

struct Shown {
    bool enabled = false;
    int check = -1; // -1: the rule marks nothing
};

// The rules of the commands, read off the design and the frame as a person would see them.
struct Facts {
    bool design = false;
    int kind = KIND_NOT_SET;
    bool beads = false;
    bool round = false;
    bool star = false;    // a star, not a double star
    bool anyStar = false; // a star or a double star
    bool canRotate = false;
    bool validRings = false;
    bool wordChart = false;
    bool undo = false;
    bool redo = false;
    int effect = -1;
    int symbols = 0;
    int symbolColours = 0;
    bool contour = false;
    bool markers = false;
    bool navigation = false;
    bool rulers = false;
    bool shapePane = false;
    bool originalOnPane = false;
    bool toolbar = false;
    bool statusBar = false;
};

Facts Read(CStitchoraRun& run) {
    Facts f;
    CTabView* view = run.View();
    const CPattern& d = view->m_pattern;
    f.design = view->HasDesign();
    if (f.design) {
        f.kind = d.m_kind;
        f.beads = d.HasBeads();
        f.round = IsRoundKind(d.m_kind);
        f.star = d.IsStar();
        f.anyStar = d.IsAnyStar();
        f.canRotate = d.CanRotate();
        f.validRings = d.m_ringCellMap.IsValid();
        f.wordChart = d.HasWordChartRows();
        f.undo = view->CanUndo();
        f.redo = view->CanRedo();
        f.effect = d.m_beadEffect;
        f.symbols = d.m_symbolMode;
        f.symbolColours = d.m_symbolColorMode;
        f.contour = d.IsContourShown();
        f.markers = d.m_storedFlags[0] != 0;
    }
    f.navigation = view->GetNavigationWindow() != nullptr;
    const CAppData* settings = GetAppData();
    f.rulers = settings->bShowRulers;
    f.shapePane = settings->bShowBeadShapePane;
    f.originalOnPane = settings->bShowOriginalOnPane;
    f.toolbar = run.Frame()->GetToolbar()->IsShown();
    f.statusBar = run.Frame()->GetAppStatusBar()->IsShown();
    return f;
}

// The bead effect a shape command sets: ID_SHAPE_BALL + n, the square and rhombus pairs swapped.
int EffectOf(UINT id) {
    switch (id) {
    case ID_SHAPE_FLAT_SQUARE:
        return 12;
    case ID_SHAPE_SQUARE:
        return 11;
    case ID_SHAPE_FLAT_RHOMB:
        return 14;
    case ID_SHAPE_RHOMB:
        return 13;
    case ID_SHAPE_BY_COLOR_CODE:
        return 37;
    case ID_SHAPE_INDIVIDUAL:
        return 38;
    default:
        return int(id) - ID_SHAPE_BALL;
    }
}

// No tool window is open while the walk asks: idle holds throughout.
std::optional<Shown> Rule(UINT id, const Facts& f) {
    const auto on = [](bool enabled) { return Shown{enabled, -1}; };
    const auto marked = [](bool enabled, bool check) { return Shown{enabled, check ? 1 : 0}; };
    if ((id >= ID_SHAPE_BALL && id <= ID_SHAPE_LAST) || id == ID_SHAPE_BY_COLOR_CODE || id == ID_SHAPE_INDIVIDUAL)
        return marked(f.design, f.design && f.effect == EffectOf(id));
    switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_CLEAR:
    case ID_IMPORT_GLASSWRIGHT:
    case ID_IMPORT_FLOSS:
    case ID_IMPORT_SATIN:
    case ID_BALL_3D:
    case ID_TRIANGLE_HEXAGON:
    case ID_APP_PREFERENCES:
        return on(true); // idle
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_EXPORT_CLIPBOARD:
    case ID_DESIGN_WINDOW:
    case ID_VIEW_REFRESH:
    case ID_ORIGINAL_BUTTON:
        return on(f.design);
    case ID_DESIGN_PROPERTIES:
    case ID_DESIGN_PROTECTION:
    case ID_REPLACE_COLOR:
    case ID_REPLACE_PALETTE:
    case ID_MATCH_COLORS:
    case ID_PACKAGE_VOLUME_PRICE:
    case ID_DESIGN_COLORS:
    case ID_EXPORT_PICTURE:
    case ID_FILE_PRINT:
    case ID_SHOWN_COLORS:
    case ID_COLOR_CODE_SHAPES:
    case ID_SHAPE_PANEL_SETUP:
    case ID_SYMBOLS_SETUP:
    case ID_DESIGN_SETTINGS:
    case ID_VIEW_BACKGROUND_COLOR:
    case ID_VIEW_OVAL_SETTINGS:
    case ID_VIEW_OUTLINE_SETTINGS:
        return on(f.design); // design-idle
    case ID_EDIT_UNDO:
        return on(f.design && f.undo);
    case ID_EDIT_REDO:
        return on(f.design && f.redo);
    case ID_CURVED_SQUARE:
        return on(f.design && f.kind == KIND_TWISTED_SQUARE);
    case ID_REPEAT_DESIGN:
        // A round kind that can be rotated gets the repeat dialog; every other kind the design-by-sample one.
        return on(f.beads && (!f.round || f.canRotate));
    case ID_ADD_REMOVE_ROWS:
        return on(f.design && (f.anyStar || f.kind == KIND_PEYOTE_TRIANGLE || f.kind == KIND_TWISTED_SQUARE));
    case ID_REFLECT_ROTATE:
        return on(f.beads && (f.anyStar || (GetPolygonSidesOfKind(f.kind) > 0 && f.validRings)));
    case ID_COPY_STAR_SIDE:
        return on(f.design && f.anyStar);
    case ID_PASTE_STAR_SIDE:
        return on(false); // nothing copied yet
    case ID_SYMMETRIC_DRAWING:
        return on(f.beads && f.kind != KIND_3D_BALL);
    case ID_PICTURE_COLORS:
    case ID_PALETTE_EDITOR:
    case ID_HELP_DESCRIPTION:
    case ID_HELP_WEBSITE:
    case ID_HELP_VK_PAGE:
    case ID_APP_ABOUT:
    case ID_APP_EXIT:
    case 281:
        return on(true);
    case ID_EXPORT_PDF:
        return on(f.design && f.kind != 100);
    case ID_WORD_CHART:
        return on(f.beads && f.wordChart);
    case ID_SYMBOLS_SLANTED:
    case ID_SYMBOLS_BUTTON:
        return marked(f.design, f.design && f.symbols == 1);
    case ID_SYMBOLS_UPRIGHT:
        return marked(f.design, f.design && f.symbols == 2);
    case ID_SYMBOLS_NONE:
        return marked(f.design, f.design && f.symbols == 0);
    case ID_SYMBOLS_NO_COLOR:
        return marked(f.design, f.design && f.symbols == 3);
    case ID_SYMBOLS_ONLY_NO_COLOR:
    case ID_SYMBOLS_REVERSE_COLOR:
    case ID_SYMBOLS_USER_COLOR:
        return marked(f.design && f.symbolColours != int(id - ID_SYMBOLS_ONLY_NO_COLOR),
                      f.design && f.symbolColours == int(id - ID_SYMBOLS_ONLY_NO_COLOR));
    case ID_VIEW_BEAD_OUTLINE:
        return marked(f.design, f.design && f.contour);
    case ID_VIEW_STAR_MARKERS:
        return marked(f.beads && f.star, f.beads && f.star && f.markers);
    case ID_VIEW_BEAD_RULERS:
        return marked(true, f.rulers);
    case ID_VIEW_NAVIGATOR:
        return marked(f.design, f.navigation);
    case ID_ORIGINAL_ON_PANE:
        return marked(true, f.originalOnPane);
    case ID_VIEW_SHAPE_PANE:
        return marked(true, f.shapePane);
    case ID_VIEW_TOOLBAR:
        return marked(true, f.toolbar);
    case ID_VIEW_STATUS_BAR:
        return marked(true, f.statusBar);
    default:
        return std::nullopt;
    }
}

void CollectItems(CMSOfficeMenu& menu, CMainFrame* frame, std::map<UINT, Shown>& items) {
    // The frame's update pass over the level, as the menu bar runs it before showing it.
    UpdateMenuFromHandlers(frame, menu);
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (CMSOfficeMenu* sub = menu.GetSubMenu(i)) {
            CollectItems(*sub, frame, items);
            continue;
        }
        const UINT id = menu.GetMenuItemID(i);
        const CMSOfficeMenuItem* item = menu.GetItem(i);
        if (id == 0 || id == UINT(-1) || item == nullptr || item->IsSeparator())
            continue;
        items[id] = Shown{!item->IsGrayed(), item->IsChecked() ? 1 : 0};
    }
}

// The toolbar's buttons as the frame's update pass leaves them.
std::map<UINT, bool> ToolbarButtons(CMainFrame* frame) {
    frame->UpdateCommandUI();
    ui::PumpEvents();
    std::map<UINT, bool> buttons;
    for (const auto& [command, icon] : GetToolbarCommandTable()) {
        if (command <= 0)
            continue;
        if (wxWindow* button = frame->GetToolbar()->FindWindow(platform::WxCommandId(UINT(command))))
            buttons[UINT(command)] = button->IsEnabled();
    }
    return buttons;
}

// Modal windows and message boxes: each noted and answered with Cancel or No.
class CNoticer : public platform::uitest::IModalDriver, public platform::IMessageBoxHandler {
public:
    CNoticer() : m_modal(platform::uitest::InstallModalDriver(this)), m_boxes(platform::InstallMessageBoxHandler(this)) {}
    void Drive(platform::uitest::IModalWindow& window) override {
        ++events;
        if (window.GetModalTemplateId() == pressOk)
            if (wxWindow* ok = platform::uitest::ScriptControl(window, IDOK)) {
                ui::ClickButton(ok);
                ui::PumpEvents();
            }
        if (window.IsModalRunning())
            window.EndModalWindow(IDCANCEL);
    }
    int Show(wxWindow*, const CString&, const CString&, UINT flags) override {
        ++events;
        const UINT buttons = flags & 0x0F;
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDNO : IDCANCEL;
    }
    void Beep(UINT) override {}
    int events = 0;
    UINT pressOk = 0; // the window answered with its OK button

private:
    platform::ScopedHook<platform::uitest::IModalDriver*> m_modal;
    platform::ScopedHook<platform::IMessageBoxHandler*> m_boxes;
};

// What a person can see of the program: its windows, the menu's marks, the design's look and the bars.
std::string Look(CStitchoraRun& run) {
    std::ostringstream look;
    for (wxWindow* window : wxTopLevelWindows)
        if (window->IsShown() && !window->IsBeingDeleted())
            look << window << ' ';
    std::map<UINT, Shown> items;
    CollectItems(*run.Frame()->GetMainMenu(), run.Frame(), items);
    for (const auto& [id, shown] : items)
        look << id << ':' << shown.enabled << shown.check << ' ';
    const Facts f = Read(run);
    const CPattern& d = run.View()->m_pattern;
    look << f.design << f.kind << d.IsModified() << (d.HasParts() ? d.GetPart(0).m_beads.size() : 0) << f.effect << f.symbols
         << f.symbolColours << f.contour << f.markers << f.rulers << f.shapePane << f.originalOnPane << f.toolbar
         << f.statusBar << run.View()->GetPatternImageView();
    return look.str();
}

struct Kind {
    const char* name;
    std::function<std::optional<CPattern>()> design;
};

// A radio item already marked: choosing it again changes nothing, as it should.
bool IsRadioCommand(UINT id) {
    return (id >= ID_SHAPE_BALL && id <= ID_SHAPE_LAST) || id == ID_SHAPE_BY_COLOR_CODE || id == ID_SHAPE_INDIVIDUAL ||
           id == ID_SYMBOLS_SLANTED || id == ID_SYMBOLS_UPRIGHT || id == ID_SYMBOLS_NONE ||
           (id >= ID_SYMBOLS_ONLY_NO_COLOR && id <= ID_SYMBOLS_USER_COLOR);
}

// The clipboard copy's window, answered with OK so the picture is copied.
constexpr UINT kClipboardWindow = 1276;

// What a command does away from the looks above: Save writes the file again, the clipboard copy puts the
// picture on the clipboard.
struct Elsewhere {
    fs::path file;
    fs::file_time_type written;
    platform::CMemoryClipboard clipboard;
};

bool ActedElsewhere(UINT id, Elsewhere& before) {
    switch (id) {
    case ID_FILE_SAVE:
        return fs::last_write_time(before.file) != before.written;
    case ID_EXPORT_CLIPBOARD:
        return before.clipboard.HasPicture();
    default:
        return false;
    }
}

TEST(MenuWalk, EveryItemShowsItsRuleAndActs) {
    const Kind kinds[] = {
        {"no design", [] { return std::optional<CPattern>(); }},
        {"loom", [] { return std::optional<CPattern>(Loom()); }},
        {"star", [] { return std::optional<CPattern>(Geometric(41, 5)); }},
        {"peyote triangle", [] { return std::optional<CPattern>(Geometric(KIND_PEYOTE_TRIANGLE, 4)); }},
        {"3d ball", [] { return std::optional<CPattern>(Ball()); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        CJourneyHome home(std::string("wiring-walk-") + std::to_string(kind.name[0]));
        const std::optional<CPattern> design = kind.design();
        const CString file = design ? WriteDesign(home, *design, "Walk.wvd") : CString();
        auto run = std::make_unique<CStitchoraRun>();
        CNoticer noticer;
        ASSERT_TRUE(file.empty() ? run->Start() : run->Start({file}));
        if (design)
            ASSERT_EQ(run->View()->m_pattern.m_kind, design->m_kind);

        // What each item shows against its rule.
        std::map<UINT, Shown> items;
        CollectItems(*run->Frame()->GetMainMenu(), run->Frame(), items);
        const Facts facts = Read(*run);
        for (const auto& [id, shown] : items) {
            const std::optional<Shown> rule = Rule(id, facts);
            if (!rule) {
                ADD_FAILURE() << "menu item " << id << " has no rule";
                continue;
            }
            EXPECT_EQ(shown.enabled, rule->enabled) << "menu item " << id;
            if (rule->check >= 0)
                EXPECT_EQ(shown.check, rule->check) << "menu item " << id << "'s mark";
        }
        for (const auto& [id, enabled] : ToolbarButtons(run->Frame())) {
            const std::optional<Shown> rule = Rule(id, facts);
            if (rule)
                EXPECT_EQ(enabled, rule->enabled) << "toolbar button " << id;
        }

        // Each enabled item sent as its menu sends it, in a fresh program when the one before changed the design.
        for (const auto& [id, shown] : items) {
            // The walk keeps the program; quitting has its own test.
            if (!shown.enabled || id == ID_APP_EXIT || (IsRadioCommand(id) && shown.check == 1))
                continue;
            const std::string before = Look(*run);
            // What the program asked: windows, boxes and what it handed the desktop's opener.
            const auto asked = [&] { return noticer.events + static_cast<int>(run->Opened().size()); };
            const int events = asked();
            Elsewhere elsewhere;
            if (!file.empty()) {
                elsewhere.file = fs::path(platform::ToOsPath(file));
                fs::last_write_time(elsewhere.file, fs::last_write_time(elsewhere.file) - std::chrono::hours(1));
                elsewhere.written = fs::last_write_time(elsewhere.file);
            }
            noticer.pressOk = id == ID_EXPORT_CLIPBOARD ? kClipboardWindow : 0;
            ui::CScriptedCommonDialogs files;
            files.CancelFileDialog();
            files.CancelFileDialog();
            files.CancelFolderDialog();
            ui::PostCommand(run->Frame(), id);
            ui::PumpEvents();
            const bool seen = asked() != events || !files.FileRequests().empty() || Look(*run) != before;
            if (id == ID_FILE_CLEAR && !facts.design) {
                // Nothing to clear: nothing asked, nothing changed.
                EXPECT_FALSE(seen) << "clearing no design";
            } else if (id == ID_FILE_SAVE || id == ID_EXPORT_CLIPBOARD) {
                EXPECT_TRUE(ActedElsewhere(id, elsewhere)) << "menu item " << id << " did not do its work";
            } else {
                EXPECT_TRUE(seen) << "menu item " << id << " did nothing a person sees";
            }
            // Back to the state the walk started from.
            if (run->Frame() != nullptr && run->View() != nullptr)
                run->View()->m_pattern.SetModified(false);
            run.reset();
            run = std::make_unique<CStitchoraRun>();
            ASSERT_TRUE(file.empty() ? run->Start() : run->Start({file}));
        }
    }
}

} // namespace wiring_menu_walk_test
