// The started Stitchora's commands as its menus and toolbar offer them: each has one handler, shows its state by
// its rule, and does what it says in the running program.
#include "journeys/wiring/WiringSupport.h"

#include "controls/BmToolbarLayout.h"
#include "controls/MSOfficeMenu.h"
#include "controls/ui/BmToolbar.h"
#include "design/PatternKind.h"
#include "foundation/AppData.h"
#include "foundation/ProgramNames.h"
#include "output/ui/PdfDataPage.h"
#include "output/ui/PdfSheet.h"
#include "palette/ColorListData.h"
#include "panels/ui/ColorListCtrl.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/RulerBar.h"
#include "view/ui/TabView.h"

#include <wx/listctrl.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace wiring_commands_test {

using namespace journey;
using namespace wiring;
using platform::uitest::PumpEvents;

// Where the ruler shows the mouse marker, the dark red line blended across it; -1 where it shows none.
int PaintedMarker(wxWindow* ruler, bool horizontal) {
    // The ruler is judged by its pixels, not by a stored position, so this also fails when the
    // marker is tracked but not drawn.
    const wxImage pixels = platform::uitest::WindowPixels(ruler);
    const int length = horizontal ? pixels.GetWidth() : pixels.GetHeight();
    for (int at = 0; at < length; ++at) {
        // One line of pixels is sampled, 4 in from the edge: along x at y = 4 for a horizontal
        // ruler, along y at x = 4 for a vertical one.
        const int x = horizontal ? at : 4, y = horizontal ? 4 : at;
        const int r = pixels.GetRed(x, y), g = pixels.GetGreen(x, y), b = pixels.GetBlue(x, y);
        // Grey pixels have equal channels and fail the first test, while a red blended over grey
        // leaves green and blue equal below a higher red. With green and blue at 120, a red of 180
        // passes and one of 130 does not, as it must exceed 136. The first hit is returned, so the
        // result is the near edge of the marker.
        if (r > g + 16 && g == b)
            return at;
    }
    return -1;
}

// Walks submenus to any depth and adds to what the set already holds. An item that opens a submenu
// is followed rather than listed, and the ids 0 and UINT(-1) are left out because they name no
// command. A command found in several menus counts once.
void CollectMenuIds(const CMSOfficeMenu& menu, std::set<UINT>& ids) {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (const CMSOfficeMenu* sub = menu.GetSubMenu(i))
            CollectMenuIds(*sub, ids);
        else if (const UINT id = menu.GetMenuItemID(i); id != 0 && id != UINT(-1))
            ids.insert(id);
    }
}

// Every command of the main menu and the toolbar: the ones the frame's state enables have a handler.
void ExpectEveryEnabledCommandHandled(CMainFrame* frame, const char* when) {
    std::set<UINT> ids;
    // A fatal assertion leaves only this helper, so the calling test still goes on to its next
    // line after a failure here.
    ASSERT_NE(frame->GetMainMenu(), nullptr);
    CollectMenuIds(*frame->GetMainMenu(), ids);
    // The sign is tested before the cast, since a negative entry would otherwise become a huge
    // unsigned id and be looked up as a command.
    for (const auto& [command, icon] : GetToolbarCommandTable())
        if (command > 0)
            ids.insert(UINT(command));
    for (UINT id : ids) {
        // A disabled command is passed over even if it has no handler. That is why the check is
        // repeated in several program states: a command is only covered in a state that enables
        // it.
        if (Enabled(frame, id)) {
            EXPECT_TRUE(frame->Commands().HasCommand(id)) << "command " << id << " is offered " << when;
        }
    }
}

// Opens with the program as a person starts it on a design file.
class StartedOn {
public:
    // A constructor cannot hold a fatal assertion, so the outcome of the start is kept in a field
    // and each test asserts it before touching the run. The design is written first because the
    // program is given its path at the start. The home is declared before this object in the tests
    // and so outlives it.
    StartedOn(CJourneyHome& home, CPattern design, const std::string& name) {
        const CString file = WriteDesign(home, std::move(design), name);
        started = run.Start({file});
    }
    CStitchoraRun run;
    bool started = false;
};

TEST(Wiring, EveryOfferedCommandHasItsHandler) {
    CJourneyHome home("wiring-handlers");
    CStrictBoxes boxes;
    {
        // The inner scope ends this run before the loop starts the next one, so two programs are
        // not alive together.
        CStitchoraRun empty;
        ASSERT_TRUE(empty.Start()) << "the start-up registers every command once";
        ExpectEveryEnabledCommandHandled(empty.Frame(), "without a design");
    }
    // Kind 0 stands for the loom here and its ring count is not used. The other pairs are passed
    // on as the kind and ring count of a geometric design.
    for (const auto& [kind, rings] : {std::pair{0, 0}, std::pair{40, 5}, std::pair{22, 4}}) {
        StartedOn program(home, kind == 0 ? Loom() : Geometric(kind, rings), "Kind" + std::to_string(kind) + ".wvd");
        ASSERT_TRUE(program.started);
        // The temporary string lives until the end of the full statement, so the pointer taken
        // from it stays good for the whole call.
        ExpectEveryEnabledCommandHandled(program.run.Frame(), ("on kind " + std::to_string(kind)).c_str());
        // The commands that had no place: the oval settings in the view menu, the original picture's menu.
        std::set<UINT> ids;
        CollectMenuIds(*program.run.Frame()->GetMainMenu(), ids);
        // The ids come from a set, so a count of 1 means the command is present; it would not
        // reveal the same item standing in two menus.
        EXPECT_EQ(ids.count(ID_VIEW_OVAL_SETTINGS), 1u);
        EXPECT_EQ(ids.count(ID_CURVED_SQUARE), 1u);
        CMSOfficeMenu original;
        // This menu is loaded by its own number, apart from the main menu whose ids were gathered
        // above.
        ASSERT_TRUE(original.LoadMenuById(560));
        ASSERT_NE(original.GetSubMenu(0), nullptr);
        EXPECT_EQ(original.GetSubMenu(0)->GetMenuItemID(0), 32099u);
        EXPECT_TRUE(Enabled(program.run.Frame(), ID_ORIGINAL_BUTTON));
    }
}

TEST(Wiring, StarMarkersAreAStarsOwnSwitch) {
    CJourneyHome home("wiring-star-markers");
    CStrictBoxes boxes;
    {
        StartedOn loom(home, Loom(), "Loom.wvd");
        ASSERT_TRUE(loom.started);
        EXPECT_FALSE(Enabled(loom.run.Frame(), ID_VIEW_STAR_MARKERS));
    }
    {
        StartedOn star(home, Geometric(41, 5), "Star.wvd");
        ASSERT_TRUE(star.started);
        CMainFrame* frame = star.run.Frame();
        CTabView* view = star.run.View();
        ASSERT_TRUE(view->m_pattern.IsStar());
        ASSERT_TRUE(Enabled(frame, ID_VIEW_STAR_MARKERS));
        const int before = Check(frame, ID_VIEW_STAR_MARKERS);
        // The later checks use 1 - before, which only makes sense for 0 and 1. An item without a
        // check state gives -1, and the flipped value would then be 2.
        ASSERT_NE(before, -1) << "the item shows whether the markers are on";
        star.run.Command(ID_VIEW_STAR_MARKERS);
        EXPECT_EQ(Check(frame, ID_VIEW_STAR_MARKERS), 1 - before);
        // The flag in the design must agree with the check mark: starting from 0, one command
        // makes both 1.
        EXPECT_EQ(view->m_pattern.m_storedFlags[0], before == 0 ? 1 : 0);
        EXPECT_EQ(view->m_pDesignParamSheet, nullptr) << "the item switches; the design sheet stays closed";
        // The second run shows that the command is a true switch and puts the design back as it
        // was opened.
        star.run.Command(ID_VIEW_STAR_MARKERS);
        EXPECT_EQ(Check(frame, ID_VIEW_STAR_MARKERS), before);
    }
    {
        StartedOn doubleStar(home, Geometric(112, 5), "DoubleStar.wvd");
        ASSERT_TRUE(doubleStar.started);
        EXPECT_FALSE(Enabled(doubleStar.run.Frame(), ID_VIEW_STAR_MARKERS));
    }
}

TEST(Wiring, StarSidePasteIsOfferedOnlyWhileACopyFits) {
    CJourneyHome home("wiring-star-side-paste");
    CStrictBoxes boxes;
    StartedOn star(home, Geometric(40, 5), "Star.wvd");
    ASSERT_TRUE(star.started);
    CMainFrame* frame = star.run.Frame();
    EXPECT_FALSE(Enabled(frame, ID_PASTE_STAR_SIDE)) << "nothing copied yet";
    // The copy is kept by the view, and the paste command's state depends on it from here on.
    star.run.Command(ID_COPY_STAR_SIDE);
    ASSERT_NE(star.run.View()->m_pStarSideCopy, nullptr);
    EXPECT_TRUE(Enabled(frame, ID_PASTE_STAR_SIDE));
    // A copy that no longer fits the design, as when another star is opened in its place.
    star.run.View()->m_pStarSideCopy->m_kind = 41;
    EXPECT_FALSE(Enabled(frame, ID_PASTE_STAR_SIDE)) << "a star of another ray count takes nothing";
    // With the kind put back the command is offered again, which shows that the kind alone caused
    // the refusal and that the copy itself survived it.
    star.run.View()->m_pStarSideCopy->m_kind = 40;
    ASSERT_TRUE(Enabled(frame, ID_PASTE_STAR_SIDE));
    star.run.Command(ID_PASTE_STAR_SIDE);
    EXPECT_FALSE(Enabled(frame, ID_PASTE_STAR_SIDE)) << "the copy is used up by its paste";
}

TEST(Wiring, TheTwistedSquareChangesItsSpacingBothWays) {
    CJourneyHome home("wiring-twisted-square");
    CStrictBoxes boxes;
    {
        StartedOn loom(home, Loom(), "Loom.wvd");
        ASSERT_TRUE(loom.started);
        EXPECT_FALSE(Enabled(loom.run.Frame(), ID_CURVED_SQUARE));
    }
    StartedOn square(home, Geometric(KIND_TWISTED_SQUARE, 4), "Square.wvd");
    ASSERT_TRUE(square.started);
    CTabView* view = square.run.View();
    ASSERT_TRUE(Enabled(square.run.Frame(), ID_CURVED_SQUARE));
    const bool half = view->m_pattern.HasTwistedSquareHalfSpacing();
    // A copy, not a reference: the command changes the beads of the open design, and the old
    // positions are needed for both comparisons below.
    const CBeadCells before = view->m_pattern.GetPart(0).m_beads;
    square.run.Command(ID_CURVED_SQUARE);
    EXPECT_NE(view->m_pattern.HasTwistedSquareHalfSpacing(), half);
    EXPECT_TRUE(view->m_pattern.IsModified());
    const CBeadCells& after = view->m_pattern.GetPart(0).m_beads;
    // The sizes must match before the loops, which use one index for both lists.
    ASSERT_EQ(after.size(), before.size());
    bool moved = false;
    // One bead shifted by more than 1e-6 is enough here, since some beads may stay put. The way
    // back is held to a tighter 1e-9 for each bead, so a drift left by the two switches would
    // show.
    for (size_t i = 0; i < after.size(); ++i)
        moved = moved || std::abs(after[i].m_y - before[i].m_y) > 1e-6;
    EXPECT_TRUE(moved) << "the rings moved";
    square.run.Command(ID_CURVED_SQUARE);
    EXPECT_EQ(view->m_pattern.HasTwistedSquareHalfSpacing(), half);
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR(view->m_pattern.GetPart(0).m_beads[i].m_y, before[i].m_y, 1e-9) << i;
    // The first switch marked the design as modified; the mark is cleared before the program is
    // torn down at the end of the scope.
    view->m_pattern.SetModified(false);
}

TEST(Wiring, WindowsAndPanesShowTheirStateAndLayOutAtOnce) {
    CJourneyHome home("wiring-panes");
    CStrictBoxes boxes;
    StartedOn loom(home, Loom(), "Loom.wvd");
    ASSERT_TRUE(loom.started);
    CMainFrame* frame = loom.run.Frame();
    CTabView* view = loom.run.View();

    // The navigation window's item is checked while it is open.
    EXPECT_EQ(Check(frame, ID_VIEW_NAVIGATOR), 0);
    // The same command opens the window and closes it, so the check mark is read before, between
    // and after the two runs.
    loom.run.Command(ID_VIEW_NAVIGATOR);
    EXPECT_NE(view->GetNavigationWindow(), nullptr);
    EXPECT_EQ(Check(frame, ID_VIEW_NAVIGATOR), 1);
    loom.run.Command(ID_VIEW_NAVIGATOR);
    EXPECT_EQ(view->GetNavigationWindow(), nullptr);
    EXPECT_EQ(Check(frame, ID_VIEW_NAVIGATOR), 0);

    // The bead-shape panel comes and goes with the item, without waiting for a resize.
    CCtrlPane* pane = frame->GetCtrlPane();
    ASSERT_NE(pane, nullptr);
    // The starting state is read rather than assumed, and each later check is relative to it. If
    // the panel starts shown, the first command must hide it and clear the check mark.
    const bool shown = GetAppData()->bShowBeadShapePane;
    loom.run.Command(ID_VIEW_SHAPE_PANE);
    EXPECT_NE(GetAppData()->bShowBeadShapePane, shown);
    EXPECT_EQ(pane->GetControl(IDC_PANE_SHAPE_LIST)->IsShown(), !shown);
    EXPECT_EQ(Check(frame, ID_VIEW_SHAPE_PANE), shown ? 0 : 1);
    // The second run also puts the application-wide setting back to what it was.
    loom.run.Command(ID_VIEW_SHAPE_PANE);
    EXPECT_EQ(pane->GetControl(IDC_PANE_SHAPE_LIST)->IsShown(), shown);
}

TEST(Wiring, SymbolSetUpShowsTheSymbolsFirst) {
    CJourneyHome home("wiring-symbols");
    CStrictBoxes boxes;
    StartedOn loom(home, Loom(), "Loom.wvd");
    ASSERT_TRUE(loom.started);
    CTabView* view = loom.run.View();
    // The design must start with symbols off, or the change to 1 below would prove nothing.
    ASSERT_EQ(view->m_pattern.m_symbolMode, 0);
    loom.run.Command(ID_SYMBOLS_SETUP);
    EXPECT_EQ(view->m_pattern.m_symbolMode, 1);
    ASSERT_NE(view->m_pPaletteSymbolsSheet, nullptr);
    view->m_pPaletteSymbolsSheet->CloseToolWindow();
    // Events are pumped so that whatever the closing left in the queue is handled before the test
    // goes on.
    PumpEvents();
    view->m_pattern.SetModified(false);
}

TEST(Wiring, PictureImportWithoutADesignExplainsItself) {
    CJourneyHome home("wiring-import");
    CStrictBoxes boxes;
    CStitchoraRun empty;
    ASSERT_TRUE(empty.Start());
    ASSERT_TRUE(Enabled(empty.Frame(), ID_PICTURE_COLORS)) << "offered without a design, to say what it needs";
    // The expected message is registered before the command runs, because the box comes up during
    // the command.
    boxes.Expect("Импортировать цвета можно только в уже созданную схему");
    empty.Command(ID_PICTURE_COLORS);
    EXPECT_TRUE(boxes.Done());
    EXPECT_EQ(empty.View()->m_pImportPhotoDlg, nullptr);
}

TEST(Wiring, IdleCommandsWaitForABusyToolWindow) {
    CJourneyHome home("wiring-idle");
    CStrictBoxes boxes;
    StartedOn loom(home, Loom(), "Loom.wvd");
    ASSERT_TRUE(loom.started);
    CMainFrame* frame = loom.run.Frame();
    CTabView* view = loom.run.View();
    // The same list is checked three times: with no tool window, while one is open, and after it
    // has closed. A command added here is held to all three.
    const UINT idle[] = {ID_FILE_NEW,     ID_FILE_OPEN,    ID_APP_PREFERENCES, ID_IMPORT_GLASSWRIGHT,
                         ID_IMPORT_FLOSS, ID_IMPORT_SATIN, ID_FILE_CLEAR};
    for (UINT id : idle)
        EXPECT_TRUE(Enabled(frame, id)) << id;
    loom.run.Command(ID_SHOWN_COLORS);
    ASSERT_NE(view->m_pDisplayOnlyColorsDlg, nullptr);
    for (UINT id : idle)
        EXPECT_FALSE(Enabled(frame, id)) << id << " while the display-only colours are open";
    // This one is left out of the list on purpose; it shows that an open tool window does not
    // disable every command.
    EXPECT_TRUE(Enabled(frame, ID_PICTURE_COLORS)) << "always offered";
    view->m_pDisplayOnlyColorsDlg->CloseToolWindow();
    PumpEvents();
    for (UINT id : idle)
        EXPECT_TRUE(Enabled(frame, id)) << id;
}

// The File menu's imports of the sibling programs' designs: each item is there under its program's name, asks for
// that program's files under its own title, and opens the chosen one.
TEST(Wiring, TheFileMenuImportsEachSiblingProgramsDesigns) {
    // The texts are UTF-8, while the program's menu labels and titles are in code page 1251. They
    // are therefore converted before being compared.
    struct Case {
        UINT id;
        const char* item;
        const char* title;
        const char* pattern;
        const char* file;
    };
    const Case cases[] = {
        {ID_IMPORT_GLASSWRIGHT, "Glasswright...", "Импорт дизайна Glasswright", "*.pw", "Sibling.pw"},
        {ID_IMPORT_FLOSS, "Бисер и мулине...", "Импорт дизайна бисер и мулине", "*.dl", "Sibling.dl"},
        {ID_IMPORT_SATIN, "Бисерная гладь...", "Импорт дизайна для вышивки бисером", "*.sw", "Sibling.sw"},
    };
    CJourneyHome home("wiring-siblings");
    CStrictBoxes boxes;
    // One run serves all three cases, so from the second pass on the import happens with the
    // previous design still open.
    CStitchoraRun run;
    ASSERT_TRUE(run.Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The menu is built again for each design opened.
        CMSOfficeMenu* file = run.Frame()->GetMainMenu()->GetSubMenu(0);
        ASSERT_NE(file, nullptr);
        // Stays -1 when no item carries the id, which the assertion below catches before the
        // position is used to fetch the label.
        int position = -1;
        for (int i = 0; i < file->GetMenuItemCount(); ++i)
            if (file->GetMenuItemID(i) == c.id)
                position = i;
        ASSERT_GE(position, 0) << "in the File menu";
        std::string label = platform::Cp1251ToUtf8(file->GetItem(position)->GetTextA());
        // Drops the shortcut after the tab: "Name...  \tCtrl+X" becomes "Name...  ". Without a
        // tab, find gives npos and the whole label is kept.
        label = label.substr(0, label.find('\t'));
        // Trims the trailing spaces. For a label of spaces only, npos + 1 wraps to 0 and the
        // result is an empty string, so the comparison fails cleanly.
        EXPECT_EQ(label.substr(0, label.find_last_not_of(' ') + 1), c.item);
        // A design as this program writes it, under the sibling's extension.
        const CString path = CJourneyHome::Cp(home.Files() / c.file);
        // The content is this program's own format and only the extension differs, so the case
        // covers the item, the dialog and the opening, not the reading of a sibling's format.
        // Overwriting lets the copy succeed if the target is already there.
        fs::copy_file(platform::ToOsPath(WriteDesign(home, Loom(), "Written.wvd")), platform::ToOsPath(path),
                      fs::copy_options::overwrite_existing);
        // Created anew in each pass, so the single request asserted below belongs to this case
        // alone. The answer has to be in place before the command asks for a file.
        platform::uitest::CScriptedCommonDialogs dialogs;
        dialogs.ChooseFile(platform::Cp1251ToUtf8(path));
        run.Command(c.id);
        ASSERT_EQ(dialogs.FileRequests().size(), 1u);
        const platform::FileDialogRequest& asked = dialogs.FileRequests()[0];
        EXPECT_EQ(platform::Cp1251ToUtf8(asked.title), c.title);
        ASSERT_FALSE(asked.filters.empty());
        EXPECT_EQ(asked.filters[0].patterns, std::vector<CString>{c.pattern});
        EXPECT_TRUE(run.View()->HasDesign());
        EXPECT_EQ(run.View()->m_pattern.m_filePath, path);
        // The bead count is compared with a freshly built loom, so a design left open from the
        // previous pass is not told apart by it; the file path checked above does that.
        EXPECT_EQ(run.View()->m_pattern.GetPart(0).m_beads.size(), Loom().GetPart(0).m_beads.size());
        EXPECT_TRUE(boxes.Shown().empty());
    }
}

// The maker's code and count of each row of the PDF sheet's colour list, read while the sheet is up.
std::map<std::string, std::string> PdfSheetCounts(CStitchoraRun& run) {
    std::map<std::string, std::string> counts;
    // The sheet is modal, so its steps are scripted before the command that opens it. The rows are
    // read inside the script, while the list exists, and the sheet is then cancelled so that
    // nothing is exported.
    platform::uitest::CDialogScript script;
    script.When(CPdfSheet::IDS_CAPTION)
        .Then([&](platform::uitest::IModalWindow& sheet) {
            // The cast gives null if the control is missing or of another type, and the assertion
            // then leaves only this lambda. The counts stay empty, so the caller's comparison
            // fails as well.
            auto* list = dynamic_cast<CColorListCtrl*>(platform::uitest::ScriptControl(sheet, CPdfDataPage::IDC_LIST));
            ASSERT_NE(list, nullptr);
            // The columns are found by their titles because their order is not taken for granted.
            // The position i in the shown list is what the rows are read by; columns[i] is only
            // used to look up the title.
            const std::vector<int> columns = list->GetShownColumns();
            int code = -1, count = -1;
            for (size_t i = 0; i < columns.size(); ++i) {
                const std::string title = platform::Cp1251ToUtf8(GetColumnTitle(columns[i]));
                if (title == "Число")
                    count = int(i);
                else if (title == "Mfg код")
                    code = int(i);
            }
            ASSERT_GE(count, 0) << "the list shows the count";
            ASSERT_GE(code, 0) << "the list shows the maker's code";
            for (int row = 0; row < list->GetRowCount(); ++row) {
                CString codeText, countText;
                list->GetRowText(row, code, codeText);
                list->GetRowText(row, count, countText);
                // Rows are keyed by the maker's code, so two rows with the same code would fall
                // together and the last count would win.
                counts[platform::Cp1251ToUtf8(codeText)] = platform::Cp1251ToUtf8(countText);
            }
        })
        .Press(IDCANCEL);
    run.Command(ID_EXPORT_PDF);
    // A non-fatal check, since a fatal one cannot be used in a function that returns a value. It
    // fails if the sheet never came up.
    EXPECT_EQ(script.Pending(), 0u);
    return counts;
}

// The PDF sheet of a design just opened, from the command line or the Open command, lists each used colour with
// its bead count, as the written PDF has it.
TEST(Wiring, ThePdfSheetCountsTheBeadsOfADesignJustOpened) {
    CJourneyHome home("wiring-pdf-counts");
    CStrictBoxes boxes;
    // Written once and opened by both runs below, so the two ways of opening are compared on the
    // same file.
    const CString file = WriteDesign(home, Loom(), "Loom.wvd");
    // The loom has one colour per column, four columns of three beads.
    const std::map<std::string, std::string> expected = {{"C0", "3"}, {"C1", "3"}, {"C2", "3"}, {"C3", "3"}};
    {
        CStitchoraRun run;
        ASSERT_TRUE(run.Start({file}));
        EXPECT_EQ(PdfSheetCounts(run), expected) << "started on the design";
    }
    {
        // A second program, started empty, so that the counts can only come from the design opened
        // by the command.
        CStitchoraRun run;
        ASSERT_TRUE(run.Start());
        platform::uitest::CScriptedCommonDialogs dialogs;
        dialogs.ChooseFile(platform::Cp1251ToUtf8(file));
        run.Command(ID_FILE_OPEN);
        ASSERT_TRUE(run.View()->HasDesign());
        EXPECT_EQ(PdfSheetCounts(run), expected) << "opened with the Open command";
    }
}

TEST(Wiring, ToolWindowsMakeWayForThePdfSettings) {
    CJourneyHome home("wiring-make-way");
    CStrictBoxes boxes;
    StartedOn loom(home, Loom(), "Loom.wvd");
    ASSERT_TRUE(loom.started);
    CTabView* view = loom.run.View();
    loom.run.Command(ID_SYMMETRIC_DRAWING);
    ASSERT_NE(view->m_pSymPaintClassicDlg, nullptr);
    // The member's type need not be a window, so the cast may give null; the lambda below then
    // looks for the window another way.
    auto* symmetric = dynamic_cast<wxWindow*>(view->m_pSymPaintClassicDlg);
    std::function<bool()> shown = [&] {
        if (symmetric != nullptr)
            return symmetric->IsShown();
        // The fallback takes any visible top-level window whose parent is the frame. It cannot
        // tell which tool window it found, so no other one should be open during this test.
        for (wxWindow* window : wxTopLevelWindows)
            if (window != loom.run.Frame() && window->IsShown() && window->GetParent() == loom.run.Frame())
                return true;
        return false;
    };
    ASSERT_TRUE(shown());
    // Set only from inside the script, so it stays false and the test fails if the sheet never
    // opens.
    bool hiddenMeanwhile = false;
    {
        platform::uitest::CDialogScript script;
        script.When(CPdfSheet::IDS_CAPTION)
            .Then([&](platform::uitest::IModalWindow&) { hiddenMeanwhile = !shown(); })
            .Press(IDCANCEL);
        // Returns once the scripted Cancel has closed the sheet, so the check after it sees the
        // state once the settings are gone.
        loom.run.Command(ID_EXPORT_PDF);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_TRUE(hiddenMeanwhile) << "the symmetric drawing window hid while the PDF settings were open";
    EXPECT_TRUE(shown()) << "and came back";
    loom.run.Command(ID_SYMMETRIC_DRAWING);
}

TEST(Wiring, TheToolbarTakesTheHoverMarkersAway) {
    CJourneyHome home("w-hover");
    CStrictBoxes boxes;
    StartedOn loom(home, Loom(), "Loom.wvd");
    ASSERT_TRUE(loom.started);
    CTabView* view = loom.run.View();
    platform::uitest::SendMouse(view, wxEVT_MOTION, BeadCentre(view, 5));
    PumpEvents();
    // The markers must be seen first; otherwise the -1 expected below would also hold for rulers
    // that never drew one.
    ASSERT_GE(PaintedMarker(view->GetRuler(0), true), 0) << "the rulers follow the mouse over the design";
    ASSERT_GE(PaintedMarker(view->GetRuler(1), false), 0);
    // Only the toolbar is sent this movement. The view gets no event of its own from the test, so
    // the markers have to go because of the toolbar.
    platform::uitest::SendMouse(loom.run.Frame()->GetToolbar(), wxEVT_MOTION, CPoint(3, 3));
    PumpEvents();
    EXPECT_EQ(PaintedMarker(view->GetRuler(0), true), -1);
    EXPECT_EQ(PaintedMarker(view->GetRuler(1), false), -1);
}

TEST(Wiring, TheWebPagesAreTheirOwn) {
    CJourneyHome home("wiring-pages");
    CStrictBoxes boxes;
    CStitchoraRun empty;
    ASSERT_TRUE(empty.Start());
    empty.Command(ID_HELP_WEBSITE);
    empty.Command(ID_HELP_VK_PAGE);
    const std::vector<CString> opened = empty.Opened();
    // Fatal, because the two elements are read by index below. The pages are expected in the order
    // in which the commands were run.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], ProductWebAddress);
    EXPECT_EQ(opened[1], ProductSocialPageAddress);
    // The checks above would both pass if the two constants held the same address; this one rules
    // that out.
    EXPECT_NE(opened[0], opened[1]);
}

} // namespace wiring_commands_test
