// The colour windows through Stitchora's real start-up: the frame's colour replacement, palette replacement,
// package data and shapes-by-code commands, and the nearest-colours window a Ctrl + click on a bead opens.

#include "panels/ui/ChangePaletteDlg.h"
#include "panels/ui/CustomizePaletteAttrDlg.h"
#include "panels/ui/CustomizeViewByMfgCodeDlg.h"
#include "panels/ui/EditColorGroupDlg.h"
#include "panels/ui/NearestColorsDlg.h"
#include "panels/ui/PanelsServices.h"
#include "panels/ui/PaletteSymbolsSheet.h"
#include "panels/ui/MultiColorList.h"
#include "panels/ui/SymbolListBoxes.h"
#include "panels/ui/tests/NearestColorRows.h"

#include "app/ui/App.h"
#include "controls/ui/testing/ChooseMenuCommand.h"
#include "app/ui/AppStatusBar.h"
#include "app/ui/MainFrame.h"
#include "app/ui/tests/ProgramFixture.h"
#include "design/DesignAppSettings.h"
#include "palette/ColorUsageStats.h"
#include "palette/PaletteFiles.h"
#include "panels/PaletteAttrModel.h"
#include "panels/ViewByMfgCodeModel.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/CtrlPaneRules.h"
#include "view/PatternImageOverlay.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>

#include <wx/ctrlsub.h>
#include <wx/listctrl.h>

#include <cctype>
#include <filesystem>
#include <map>

namespace {

namespace ui = platform::uitest;

// The item of the free-symbol list that shows the code; -1 when none does.
int FreeItemOfCode(const CSymbolListBoxBase* list, int code) {
    // The item data is the character code. An item's position cannot be derived from the code,
    // because codes already taken are not in the list.
    for (int item = 0; item < list->GetCount(); ++item)
        if (list->GetItemData(item) == static_cast<ULONG_PTR>(code))
            return item;
    return -1;
}

using platform::uitest::IModalWindow;
using platform::uitest::CDialogScript;
using platform::uitest::PumpEvents;
using platform::uitest::ScriptHost;
namespace xi = platform::uitest;

// A click at a point of the window with the button and modifiers given, the pointer brought there first.
void ClickOnView(wxWindow* window, CPoint at, int button = 1, xi::KeyState keys = {}) {
    // Screen coordinates are worked out anew for the move and for the click, from a point given in
    // the window's own coordinates.
    xi::XMoveTo(xi::ScreenPoint(window, at));
    xi::XClickAt(xi::ScreenPoint(window, at), button, keys);
    // The click is only queued by the X server; pumping lets the window handle it before the
    // caller looks at the result.
    PumpEvents();
}

// Returns the palette index of each bead of part 0, in bead order. It is a copy, so tests keep it
// as a snapshot to compare with after undo or cancel. The test design has 4 columns and 3 rows,
// one colour per column: 0, 1, 2, 3 three times over.
std::vector<int> ColumnColours(const CPattern& design) {
    std::vector<int> colors;
    for (const CBeadCell& bead : design.GetPart(0).m_beads)
        colors.push_back(bead.GetColorIndex());
    return colors;
}

// The colours the control pane lists, with their counts, by mfg code.
std::map<CString, int> PaneCounts(CMainFrame* frame) {
    // Reads what the pane's list really displays, not the palette behind it. Colours without beads
    // are left out, as in the two functions below, so the maps can be compared whether or not the
    // pane lists unused colours.
    std::vector<CPaletteColor> entries;
    frame->GetCtrlPane()->GetColorList()->GetDisplayedEntries(entries);
    std::map<CString, int> counts;
    for (const CPaletteColor& entry : entries)
        if (entry.m_count != 0)
            counts[entry.m_mfgCode] = static_cast<int>(entry.m_count);
    return counts;
}

// The used colours of part 0 as the design counts them.
std::map<CString, int> CountsOf(const CPattern& design) {
    // Works on a copy of the palette, because CountDesignUsage writes the counts into the colours.
    // Counting in place would overwrite the stored counts that PaletteCounts reads. For a star the
    // result covers both sides.
    CColorSet palette = design.GetPart(0).m_palette;
    CColorUsageStats stats(design);
    palette.CountDesignUsage(stats);
    std::map<CString, int> counts;
    for (int i = 0; i < palette.GetColorCount(); ++i)
        if (palette.GetColor(i)->m_count != 0)
            counts[palette.GetColor(i)->m_mfgCode] = static_cast<int>(palette.GetColor(i)->m_count);
    return counts;
}

// The palette's own counts of part 0, which the hand-pick list shows.
std::map<CString, int> PaletteCounts(const CPattern& design) {
    // Takes the counts as they are stored and counts nothing itself, so a stale palette shows up
    // as a difference from the pane or the status bar.
    std::map<CString, int> counts;
    const CColorSet& palette = design.GetPart(0).m_palette;
    for (int i = 0; i < palette.GetColorCount(); ++i)
        if (palette.GetColor(i)->m_count != 0)
            counts[palette.GetColor(i)->m_mfgCode] = static_cast<int>(palette.GetColor(i)->m_count);
    return counts;
}

// The bead count of the status bar's design text, after its last comma, its digits grouped by spaces; empty when
// the text has none.
std::string StatusBeadCount(CMainFrame* frame) {
    // The status text is in code page 1251 and is turned into UTF-8 before it is searched and
    // compared.
    const std::string status = platform::Cp1251ToUtf8(frame->GetAppStatusBar()->FormatStatusText(1));
    // Takes the digits after the last comma and stops at the first character that is neither digit
    // nor space: a text ending in ", 1 234 b" gives "1234". Without a comma the loop starts at the
    // end of the text and the result is empty.
    const size_t comma = status.rfind(", ");
    std::string digits;
    for (size_t i = comma == std::string::npos ? status.size() : comma + 2;
         i < status.size() && (std::isdigit(static_cast<unsigned char>(status[i])) || status[i] == ' '); ++i)
        if (status[i] != ' ')
            digits += status[i];
    return digits;
}

// Adds up the beads of all colours in one of the count maps above.
int Total(const std::map<CString, int>& counts) {
    int total = 0;
    for (const auto& [code, count] : counts)
        total += count;
    return total;
}

// Path below the program's folder. It has Cyrillic letters, so the tests convert the full path
// with FromOsPath before passing it as an argument.
const char* const kHoledStar = "/Design/Samples/Звезда с отверстием.wvd";

// Starts the whole program for each test with the panels' services installed. A test calls
// StartView for the small loom design, or takes Options, puts the star sample in the arguments and
// calls InitInstance itself.
class PanelsShell : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folders.Written()); }
    // Also runs after a failed assertion, when a tool window may still be open and the frame may
    // or may not exist, hence the check before closing it.
    void TearDown() override {
        if (CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>()) {
            frame->Close();
            // wxWidgets deletes a closed top-level window later, from the event loop, so the
            // events are pumped before the application is shut down.
            PumpEvents();
        }
        m_shell.ExitInstance();
    }
    // The arguments name the design to open at start, and the star tests overwrite them. The
    // Russian resource library is why the expected texts are Russian.
    CApp::Options Options() {
        CApp::Options options;
        options.resourceLibrary = std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so";
        options.arguments = {m_folders.DesignPath()};
        options.screen = CSize(1280, 1024);
        return options;
    }
    // The program started on the test design: its view, showing the design; null (and the test failed) when it
    // did not start.
    CTabView* StartView() {
        // Uses EXPECT rather than ASSERT because the ASSERT macros return without a value, which a
        // function returning a pointer does not allow. Callers therefore have to check for null
        // themselves.
        EXPECT_TRUE(m_shell.InitInstance(Options()));
        PumpEvents();
        CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
        EXPECT_NE(frame, nullptr);
        CTabView* view = frame != nullptr ? frame->GetTabView() : nullptr;
        EXPECT_TRUE(view != nullptr && view->HasDesign());
        return view != nullptr && view->HasDesign() ? view : nullptr;
    }
    // The point is in the view's own coordinates and depends on the current drawing rectangle, so
    // it has to be taken after the view has settled and again whenever the view may have moved.
    static CPoint BeadCentre(CTabView* view, int bead) {
        const CRect r = GetBeadWindowRect(view->m_pattern, view->GetPatternImageView()->GetDrawRect(), 0, bead);
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    // Members are destroyed from the last to the first, so the application goes before the
    // services it uses, and the folders with the test design go last.
    program_test::CProgramFolders m_folders{"panels"};
    platform::uitest::CBoxesOnScreen m_boxes;
    platform::ScopedHook<IPanelsServices*> m_services = InstallPanelsServices();
    CApp m_shell;
};

TEST_F(PanelsShell, ColourReplacementAppliesUndoesAndCancelsBackToTheOpenedDesign) {
    CTabView* view = StartView();
    ASSERT_NE(view, nullptr);
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    // Taken before the dialog opens, as the state that Undo and Cancel must bring back.
    const std::vector<int> opened = ColumnColours(view->m_pattern);

    // Brings the command states up to date with the design just opened before the command is run;
    // the tests below do the same.
    frame->UpdateCommandUI();
    ASSERT_TRUE(frame->ExecuteCommand(ID_REPLACE_COLOR));
    PumpEvents();
    // The view keeps a pointer to the open dialog. The cast gives null both when nothing opened
    // and when a different window did.
    auto* dialog = dynamic_cast<CEditColorGroup*>(view->m_pColorGroupDlg);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(platform::uitest::DlgItem<CMultiColorList>(*dialog, CEditColorGroup::IDC_UPPER)->SelectIndex(1, false));
    ASSERT_TRUE(dialog->SelectTarget(3));
    xi::XClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_APPLY));
    PumpEvents();
    std::vector<int> applied = opened;
    // Colour 1 is replaced by colour 3, so each row 0, 1, 2, 3 becomes 0, 3, 2, 3.
    std::replace(applied.begin(), applied.end(), 1, 3);
    EXPECT_EQ(ColumnColours(view->m_pattern), applied);
    xi::XClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_UNDO));
    EXPECT_EQ(ColumnColours(view->m_pattern), opened);
    xi::XClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_REDO));
    EXPECT_EQ(ColumnColours(view->m_pattern), applied);
    // A person's next click comes after the window has shown the redone design.
    PumpEvents();
    // With colour 1 gone, the 12 beads split into 3 of C0, 3 of C2 and 6 of C3. C1 has no beads
    // left and so is in neither map.
    EXPECT_EQ(PaneCounts(frame), CountsOf(view->m_pattern));
    xi::XClickButton(dialog->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(view->m_pColorGroupDlg, nullptr);
    // Cancel takes back the replacement that was applied and redone, and the design counts as
    // unmodified again.
    EXPECT_EQ(ColumnColours(view->m_pattern), opened);
    EXPECT_FALSE(view->m_pattern.IsModified());
    // The pane lists the design that is back, not the one Cancel undid.
    EXPECT_EQ(PaneCounts(frame), CountsOf(view->m_pattern));
}

// The holed star sample as shipped: the control pane lists the beads of the side in view, as the status bar and
// the palette's own counts (the hand-pick list) count them, in both of its lists of the design's colours; never
// the beads of the side turned away, the star's hole or the second record of a bead its two sides share.
TEST_F(PanelsShell, ThePaneCountsTheHoledStarsSideInViewAsTheStatusBarDoes) {
    // The usual options, with the star sample put in place of the test design.
    CApp::Options options = Options();
    options.arguments = {platform::FromOsPath(std::string(STITCHORA_BIN_DIR) + kHoledStar)};
    ASSERT_TRUE(m_shell.InitInstance(options));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    ASSERT_NE(frame, nullptr);
    CTabView* view = frame->GetTabView();
    ASSERT_TRUE(view != nullptr && view->HasDesign() && view->m_pattern.IsStar());
    // The comparison below is about side 0, the one the sample opens on.
    ASSERT_EQ(view->m_pattern.m_visibleSide, 0);
    const std::map<CString, int> inPalette = PaletteCounts(view->m_pattern);
    const std::string status = StatusBeadCount(frame);
    ASSERT_FALSE(status.empty()) << platform::Cp1251ToUtf8(frame->GetAppStatusBar()->FormatStatusText(1));
    // Both come as text, so the map's total is turned into a string. The grouping spaces were
    // already dropped from the status count.
    ASSERT_EQ(std::to_string(Total(inPalette)), status);
    // Makes sure the sample can reveal the mistake this test looks for: with no beads on the other
    // side, counting one side or both would give the same total.
    ASSERT_LT(Total(inPalette), Total(CountsOf(view->m_pattern))) << "the star has beads on its other side";

    // The control is used through its item container interface, which is what gives the selected
    // entry.
    auto* modes = dynamic_cast<wxItemContainer*>(frame->GetCtrlPane()->GetControl(IDC_PANE_VIEW_MODE));
    ASSERT_NE(modes, nullptr);
    for (const int mode : {0, 1}) {
        // The display mode picked from the combo box's list with the pointer.
        auto* combo = frame->GetCtrlPane()->GetControl(IDC_PANE_VIEW_MODE);
        ASSERT_TRUE(xi::XPickListEntry(combo, mode)) << mode;
        // The choice arrives through the event queue, so the selection is waited for before the
        // list is read.
        EXPECT_TRUE(xi::PumpUntil([&] { return modes->GetSelection() == mode; })) << mode;
        PumpEvents();
        // The list is read again for each mode, since choosing a mode fills it anew.
        const std::map<CString, int> pane = PaneCounts(frame);
        EXPECT_EQ(pane, inPalette) << "display mode " << mode;
        EXPECT_EQ(std::to_string(Total(pane)), StatusBeadCount(frame)) << "display mode " << mode;
    }
}

// The holed star sample as shipped, its colours replaced: the upper list counts the beads of the side in view as
// the pane, the status bar and the palette's counts (the hand-pick list) do, and with both sides the beads of both;
// never the star's hole or the second record of a bead its two sides share.
TEST_F(PanelsShell, ColourReplacementCountsTheHoledStarsBeadsAsThePaneAndStatusBarDo) {
    CApp::Options options = Options();
    options.arguments = {platform::FromOsPath(std::string(STITCHORA_BIN_DIR) + kHoledStar)};
    ASSERT_TRUE(m_shell.InitInstance(options));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    ASSERT_NE(frame, nullptr);
    CTabView* view = frame->GetTabView();
    ASSERT_TRUE(view != nullptr && view->HasDesign() && view->m_pattern.IsStar());
    // The three counts are taken before the dialog opens, so they are what the user saw when
    // giving the command.
    const std::map<CString, int> pane = PaneCounts(frame);
    const std::string status = StatusBeadCount(frame);
    const std::map<CString, int> inPalette = PaletteCounts(view->m_pattern);

    frame->UpdateCommandUI();
    ASSERT_TRUE(frame->ExecuteCommand(ID_REPLACE_COLOR));
    PumpEvents();
    auto* dialog = dynamic_cast<CEditColorGroup*>(view->m_pColorGroupDlg);
    ASSERT_NE(dialog, nullptr);
    // Reads the upper list afresh at each call, because the check box below changes its content.
    // Rows without a colour are skipped, and counts are added up, so several rows with the same
    // code still give one total.
    const auto listed = [dialog] {
        std::map<CString, int> counts;
        CMultiColorList* upper = platform::uitest::DlgItem<CMultiColorList>(*dialog, CEditColorGroup::IDC_UPPER);
        for (int item = 0; item < upper->GetItemCount(); ++item)
            if (const CPaletteColor* row = upper->GetColorOfItem(item); row != nullptr && row->m_count != 0)
                counts[row->m_mfgCode] += static_cast<int>(row->m_count);
        return counts;
    };
    // The dialog must start with one side, otherwise the first comparison would be made with the
    // counts of both.
    ASSERT_FALSE(dialog->IsDlgButtonChecked(CEditColorGroup::IDC_BOTH_SIDES));
    const std::map<CString, int> inView = listed();
    EXPECT_EQ(inView, inPalette) << "the side in view";
    EXPECT_EQ(inView, pane) << "the side in view";
    EXPECT_EQ(std::to_string(Total(inView)), status) << "the status bar";
    // Both sides edited: the beads of both, each threaded bead once.
    xi::XClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_BOTH_SIDES));
    EXPECT_TRUE(dialog->IsDlgButtonChecked(CEditColorGroup::IDC_BOTH_SIDES));
    PumpEvents();
    // CountsOf takes in both sides, so it is the right measure here, while the pane's counts were
    // right for one side.
    EXPECT_EQ(listed(), CountsOf(view->m_pattern)) << "both sides";
    // Nothing was replaced; the dialog is closed so that none is open when the frame goes.
    xi::XClickButton(dialog->GetDlgItem(IDCANCEL));
    PumpEvents();
}

// The holed star painted by hand while the status bar is hidden (so nothing else recounts the palette): the
// symbols sheet's used list counts the beads of the side in view, as the pane does; never both sides.
TEST_F(PanelsShell, TheSymbolsSheetCountsTheStarsSideInViewAfterAPencilStroke) {
    // The stroke, the tool button and the menu are worked with the pointer, so without X input the
    // test is skipped instead of failing.
    if (!ui::HasXInput())
        GTEST_SKIP() << "needs input through the X server";
    CApp::Options options = Options();
    options.arguments = {platform::FromOsPath(std::string(STITCHORA_BIN_DIR) + kHoledStar)};
    ASSERT_TRUE(m_shell.InitInstance(options));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    ASSERT_NE(frame, nullptr);
    CTabView* view = frame->GetTabView();
    ASSERT_TRUE(view != nullptr && view->HasDesign() && view->m_pattern.IsStar());
    // Clicks go to screen positions, so the frame has to be on the screen before the first one.
    ASSERT_TRUE(ui::PumpUntil([&] { return ui::IsOnScreen(frame); }));

    COfficeMenuBar* bar = ui::ChildOf<COfficeMenuBar>(frame);
    ASSERT_NE(bar, nullptr);
    // The menu entry toggles the bar, which is shown at start; the next line waits until it is
    // hidden. This has to come before the stroke.
    ASSERT_TRUE(controls_uitest::ChooseMenuCommand(bar, *frame->GetMainMenu(), ID_VIEW_STATUS_BAR));
    ASSERT_TRUE(ui::PumpUntil([&] { return !frame->GetAppStatusBar()->IsShown(); }));
    // Picks the pencil, so that the next click on the view paints a bead.
    ui::XClickAt(ui::ScreenPoint(frame->GetCtrlPane()->GetControl(IDC_PANE_TOOL_PENCIL)));
    PumpEvents();
    // A bead of the side in view, away from the star's rays' joins.
    int bead = -1;
    // Takes the first bead that lies on the side in view (bit 0 of its side mask) and consists of
    // a single cell. The bead < 0 condition ends the loop at the first match.
    for (int b = 0; b < view->m_pattern.GetCellCount(0) && bead < 0; ++b)
        if ((view->m_pattern.GetCellSide(0, b) & 1) != 0 && view->m_pattern.GetSubCellCount(0, b) == 1)
            bead = b;
    ASSERT_GE(bead, 0);
    // The test does not need to know the pencil's colour, it just waits for this one to change.
    // The bead must therefore not have the pencil's colour already, or the wait below would fail.
    const int before = view->m_pattern.GetPart(0).GetBead(bead).GetColorIndex();
    ui::XClickAt(ui::ScreenPoint(view, BeadCentre(view, bead)));
    ASSERT_TRUE(ui::PumpUntil([&] { return view->m_pattern.GetPart(0).GetBead(bead).GetColorIndex() != before; }));
    PumpEvents();

    // Opened after the stroke, so the sheet has to come up with counts that include the new bead.
    ASSERT_TRUE(controls_uitest::ChooseMenuCommand(bar, *frame->GetMainMenu(), ID_SYMBOLS_SETUP));
    ASSERT_TRUE(ui::PumpUntil([] {
        auto* sheet = ui::ShownTopLevel<CPaletteSymbolsSheet>();
        return sheet != nullptr && ui::IsOnScreen(sheet);
    }));
    PumpEvents();
    // Searches the whole sheet for the list of used symbols, whichever page holds it.
    auto* used = ui::ChildOf<CUsedSymbolsListCtrl>(ui::ShownTopLevel<CPaletteSymbolsSheet>());
    ASSERT_NE(used, nullptr);
    // Each row shows its palette colour's code and count.
    std::map<CString, int> listed;
    // The item data is an index into the live palette, so the counts are read from there at this
    // moment, after the sheet has opened.
    const CColorSet& palette = view->m_pattern.GetPart(0).m_palette;
    for (int item = 0; item < used->GetItemCount(); ++item) {
        const CPaletteColor* color = palette.GetColor(static_cast<int>(used->GetItemData(item)));
        ASSERT_NE(color, nullptr);
        listed[color->m_mfgCode] = static_cast<int>(color->m_count);
    }
    const std::map<CString, int> pane = PaneCounts(frame);
    EXPECT_EQ(listed, pane);
    // As in the pane's test, this shows that one side and both sides really differ, so the
    // equality above means something.
    EXPECT_LT(Total(listed), Total(CountsOf(view->m_pattern))) << "the star has beads on its other side";
    view->m_pPaletteSymbolsSheet->CloseToolWindow();
    PumpEvents();
    // The stroke left the design modified; with the flag cleared, TearDown closes an unmodified
    // one.
    view->m_pattern.SetModified(false);
}

// Follows one window through its life: opened by a click, used to replace a bead's colour, pointed
// at another bead by a second click, and closed.
TEST_F(PanelsShell, CtrlClickOpensTheNearestColoursAndReplaceTakesTheRow) {
    CTabView* view = StartView();
    ASSERT_NE(view, nullptr);
    // Paints at once and handles what is queued, so the bead's position is measured on a settled
    // view.
    view->Update();
    PumpEvents();

    // Bead 5 is in the second row of four, in column 1, so its colour is C1.
    const CPoint bead = BeadCentre(view, 5);
    ASSERT_TRUE(xi::HasXInput());
    ClickOnView(view, bead, 1, {.control = true});
    // The result is not checked here: if the window does not come in time, the pointer stays null
    // and the assertion below fails.
    xi::PumpUntil([&] { return view->m_pNearestColorsDlg != nullptr; });
    auto* nearest = dynamic_cast<CNearestColors*>(view->m_pNearestColorsDlg);
    ASSERT_NE(nearest, nullptr);
    // The caption names the clicked bead's colour.
    const auto captionOf = [&](int index) {
        // The dialog's text is in code page 1251, so the prefix is converted before the colour's
        // code is added, giving "Исходный цвет C1" for index 1.
        return platform::Utf8ToCp1251("Исходный цвет ") + view->m_pattern.GetPart(0).m_palette.GetColor(index)->m_mfgCode;
    };
    const int clicked = view->m_pattern.GetPart(0).GetBead(5).GetColorIndex();
    EXPECT_EQ(nearest->GetDlgItemText(CNearestColors::IDC_CAPTION), captionOf(clicked));
    // Reads the codes as painted in the window. No row is selected by the test, so Replace is
    // expected to take the first.
    const std::vector<CString> shown = panels_uitest::PaintedCodes(nearest);
    ASSERT_FALSE(shown.empty());
    const CString first = shown[0];
    xi::XClickButton(nearest->GetDlgItem(CNearestColors::IDC_REPLACE));
    PumpEvents();
    const int now = view->m_pattern.GetPart(0).GetBead(5).GetColorIndex();
    // Compared by code and not by index, because the index the replacement has in the palette is
    // not known beforehand.
    EXPECT_EQ(view->m_pattern.GetPart(0).m_palette.GetColor(now)->m_mfgCode, first);

    // A second Ctrl + click retargets the open window.
    const CPoint other = BeadCentre(view, 2);
    ClickOnView(view, other, 1, {.control = true});
    // Bead 2 is in column 2, so the expected caption names C2 and differs from the first one; a
    // window that kept its old bead would fail.
    const CString second = captionOf(view->m_pattern.GetPart(0).GetBead(2).GetColorIndex());
    xi::PumpUntil([&] { return nearest->GetDlgItemText(CNearestColors::IDC_CAPTION) == second; });
    // The pointer must be the same: the click reuses the open window and does not make a second
    // one.
    EXPECT_EQ(view->m_pNearestColorsDlg, nearest);
    EXPECT_EQ(nearest->GetDlgItemText(CNearestColors::IDC_CAPTION), second);
    xi::XClickButton(nearest->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(view->m_pNearestColorsDlg, nullptr);
}

TEST_F(PanelsShell, ShapesByCodeOpensFromTheFrameAndCloseRestoresTheEffect) {
    CTabView* view = StartView();
    ASSERT_NE(view, nullptr);
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    // Opening the dialog switches the effect at once, so the earlier one is kept here to compare
    // with after closing.
    const int effect = view->m_pattern.m_beadEffect;
    frame->UpdateCommandUI();
    ASSERT_TRUE(frame->ExecuteCommand(ID_COLOR_CODE_SHAPES));
    PumpEvents();
    auto* dialog = dynamic_cast<CCustomizeViewByMfgCodeDlg*>(view->m_pViewByMfgCodeDlg);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(view->m_pattern.m_beadEffect, EFFECT_BY_COLOR_CODE);
    EXPECT_EQ(platform::uitest::DlgItem<CMultiColorList>(*dialog, CCustomizeViewByMfgCodeDlg::IDC_COLORS)->GetItemCount(), 4);
    // A right click on a bead selects its colour.
    ClickOnView(view, BeadCentre(view, 6), 3);
    xi::PumpUntil([&] { return !platform::uitest::DlgItem<CMultiColorList>(*dialog, CCustomizeViewByMfgCodeDlg::IDC_COLORS)->GetSelectedIndices().empty(); });
    EXPECT_EQ(platform::uitest::DlgItem<CMultiColorList>(*dialog, CCustomizeViewByMfgCodeDlg::IDC_COLORS)->GetSelectedIndices(), (std::vector<int>{2}));
    xi::XClickButton(dialog->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(view->m_pViewByMfgCodeDlg, nullptr);
    // Closing with this button gives the effect back; the last test of the file closes with OK,
    // which keeps it.
    EXPECT_EQ(view->m_pattern.m_beadEffect, effect);
}

TEST_F(PanelsShell, SymbolsSheetChangesASymbolAndCancelRestoresIt) {
    CTabView* view = StartView();
    ASSERT_NE(view, nullptr);
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    // This reference follows the live palette, while the symbol on the next line is copied and so
    // keeps the value from before the change.
    const CColorSet& palette = view->m_pattern.GetPart(0).m_palette;
    const int symbol = palette.GetColor(2)->m_symbolCode;
    frame->UpdateCommandUI();
    ASSERT_TRUE(frame->ExecuteCommand(ID_SYMBOLS_SETUP));
    PumpEvents();
    auto* sheet = dynamic_cast<CPaletteSymbolsSheet*>(view->m_pPaletteSymbolsSheet);
    ASSERT_NE(sheet, nullptr);
    // Goes to the tables page explicitly, so the test does not depend on the page the sheet opens
    // on.
    sheet->SetActivePage(0);
    PumpEvents();
    auto& tables = (*ui::PageOf<CPaletteSymbolsByTablesPage1>(*sheet));
    auto* used = ui::DlgItem<CUsedSymbolsListCtrl>(tables, CPaletteSymbolsByTablesPage1::IDC_USED);
    auto* free = ui::DlgItem<CFreeSymbolListBox>(tables, CPaletteSymbolsByTablesPage1::IDC_FREE);
    ASSERT_NE(used, nullptr);
    ASSERT_NE(free, nullptr);
    ASSERT_EQ(used->GetItemCount(), 4);
    int row = -1;
    // The row is found by its palette index, since the position in the list need not be the same.
    for (int item = 0; item < used->GetItemCount(); ++item)
        if (used->GetItemData(item) == 2)
            row = item;
    // Despite its name this is the position in the free list, not a character code. It is -1 if
    // '#' is already taken, which the assertion below catches.
    const int code = FreeItemOfCode(free, '#');
    ASSERT_GE(row, 0);
    ASSERT_GE(code, 0);
    used->SelectItem(row);
    free->SetCurSel(code);
    xi::XClickButton(tables.GetDlgItem(CPaletteSymbolsByTablesPage1::IDC_CHANGE));
    PumpEvents();
    EXPECT_EQ(view->m_pattern.GetPart(0).m_palette.GetColor(2)->m_symbolCode, '#');
    EXPECT_TRUE(view->m_pattern.IsModified());
    xi::XClickButton(sheet->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(view->m_pPaletteSymbolsSheet, nullptr);
    EXPECT_EQ(view->m_pattern.GetPart(0).m_palette.GetColor(2)->m_symbolCode, symbol);
    EXPECT_FALSE(view->m_pattern.IsModified());
}

// Covers two kinds of change with different fates on Cancel: the order of symbols in a default set
// belongs to the program and stays, the symbol colour mode belongs to the design and is put back.
TEST_F(PanelsShell, SymbolsSheetEditsADefaultSetAndTheSymbolColourMode) {
    CTabView* view = StartView();
    ASSERT_NE(view, nullptr);
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    // Points at the program's live list, so an edit made in the sheet can be seen through it
    // straight away.
    CSymbolSetList* sets = GetDesignAppSettings().GetSymbolSetList();
    ASSERT_NE(sets, nullptr) << "the program's own list";
    // A copy of the first set before the drag. The drag goes from item 0 to item 2, so at least
    // three codes are needed.
    const std::vector<int32_t> codes = sets->m_sets[0].m_codes;
    ASSERT_GE(codes.size(), 3u);
    const int mode = view->m_pattern.m_symbolColorMode;
    // The test later switches to mode 2, which would prove nothing if the design started in it.
    ASSERT_NE(mode, 2);

    frame->UpdateCommandUI();
    ASSERT_TRUE(frame->ExecuteCommand(ID_SYMBOLS_SETUP));
    PumpEvents();
    auto* sheet = dynamic_cast<CPaletteSymbolsSheet*>(view->m_pPaletteSymbolsSheet);
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(2);
    PumpEvents();
    EXPECT_FALSE(sheet->GetDlgItem(CPaletteSymbolsSheet::IDC_FONT)->IsEnabled());
    // The list shows the codes of the first set in order, so item n of the list stands for code n
    // of the copy.
    CSymbolListBox* symbols = ui::DlgItem<CSymbolListBox>((*ui::PageOf<CPaletteSymbolsByDefaultPage3>(*sheet)),
                                                          CPaletteSymbolsByDefaultPage3::IDC_SYMBOLS);
    ASSERT_EQ(symbols->GetCount(), static_cast<int>(codes.size()));
    // The first symbol dragged onto the third: the two change places in the program's list.
    const CRect first = symbols->GetItemRect(0), third = symbols->GetItemRect(2);
    xi::XDragTo(xi::ScreenPoint(symbols, first.CenterPoint()), xi::ScreenPoint(symbols, third.CenterPoint()));
    xi::PumpUntil([&] { return sets->m_sets[0].m_codes[0] == codes[2]; });
    // Tells a swap from a move: a, b, c must become c, b, a. Taking out the first and inserting it
    // at the third place would give b, c, a.
    EXPECT_EQ(sets->m_sets[0].m_codes[0], codes[2]);
    EXPECT_EQ(sets->m_sets[0].m_codes[2], codes[0]);

    sheet->SetActivePage(3);
    PumpEvents();
    CPaletteSymbolsCustomizeColorPage4& colours = (*ui::PageOf<CPaletteSymbolsCustomizeColorPage4>(*sheet));
    const UINT custom = CPaletteSymbolsCustomizeColorPage4::IDC_MODE_CUSTOM;
    xi::XClickButton(colours.GetDlgItem(custom));
    PumpEvents();
    // The mode is written to the design as soon as the button is clicked, without waiting for OK.
    // The from-contour button checked below is enabled in this mode.
    EXPECT_EQ(view->m_pattern.m_symbolColorMode, 2);
    EXPECT_TRUE(view->m_pattern.IsModified());
    EXPECT_TRUE(colours.GetDlgItem(CPaletteSymbolsCustomizeColorPage4::IDC_FROM_CONTOUR)->IsEnabled());

    xi::XClickButton(sheet->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(view->m_pPaletteSymbolsSheet, nullptr);
    EXPECT_EQ(view->m_pattern.m_symbolColorMode, mode);
    EXPECT_FALSE(view->m_pattern.IsModified());
    EXPECT_EQ(sets->m_sets[0].m_codes[0], codes[2]) << "the sets are the program's, Cancel keeps them";
}

} // namespace

// Runs the command twice: refused at the question, then accepted and carried through. The palette
// file and the undo step are prepared first, as the dialog lists palettes from the folder and the
// last check needs something to forget.
TEST_F(PanelsShell, ReplacePaletteAsksFirstThenRemapsPartZeroAndEmptiesTheUndo) {
    CTabView* view = StartView();
    ASSERT_NE(view, nullptr);
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    // A palette of the same colours in the opposite order, in the user's palette folder.
    CString folder;
    ASSERT_TRUE(GetPaletteKindFolder(folder, PaletteKind));
    // The folder may not exist yet in the test's own directories, so it is created before the file
    // is saved.
    std::filesystem::create_directories(platform::ToOsPath(folder));
    CColorSet other;
    // Counts down, so index 0 gets the colour of the old index 3 and the code "N3". The colours
    // stay equal and just the indices turn round, which makes the expected remapping exact.
    for (int i = 3; i >= 0; --i)
        other.AddColor(CPaletteColor(CRgbColor(program_test::kColors[i]), "N" + std::to_string(i)));
    other.SetAllPaletteNames("Other");
    ASSERT_TRUE(other.SaveFile(folder + "/Other" + GetPaletteExtension(PaletteKind)));
    // An undo step of the view's own, which the replacement forgets.
    const CPattern before = view->m_pattern;
    // Paints bead 0 with colour 1 directly in the design; the undo step is then made from the
    // difference to the copy taken above.
    view->m_pattern.GetPart(0).GetBead(0).m_subCells[0].m_colorIndex = 1;
    view->AddUndoStepByDiff(before, 0);
    ASSERT_TRUE(view->CanUndo());
    frame->UpdateCommandUI();
    {
        // No: nothing opens.
        CDialogScript script;
        // Answers the question with No. The block ends this script before the second one is
        // created.
        script.Answers({IDNO});
        ASSERT_TRUE(frame->ExecuteCommand(ID_REPLACE_PALETTE));
        // Exactly one box means the command stopped at the question.
        ASSERT_EQ(script.Recorder().Boxes().size(), 1u);
        EXPECT_EQ(script.Recorder().Boxes()[0].text,
                  platform::Utf8ToCp1251("Отмена замены палитр будет невозможна.\nОткрыть окно замены ?"));
    }
    CDialogScript script;
    // Answers Yes, then works the dialog: the palette is chosen by its exact name, whatever its
    // place in the list, tried, and accepted with OK.
    script.Answers({IDYES})
        .When(CChangePaletteDlg::IDD)
        .Then([](IModalWindow& w) {
            platform::CDlgHost* host = ScriptHost(w, CChangePaletteDlg::IDC_PALETTES);
            host->SetListCurSel(CChangePaletteDlg::IDC_PALETTES,
                                host->FindListItemExact(CChangePaletteDlg::IDC_PALETTES, "Other"));
        })
        .Press(CChangePaletteDlg::IDC_TRY)
        .Press(IDOK);
    // The dialog is modal, so the command returns after the script has pressed OK.
    ASSERT_TRUE(frame->ExecuteCommand(ID_REPLACE_PALETTE));
    PumpEvents();
    // No step is left over, so the dialog did open and each press was made.
    EXPECT_EQ(script.Pending(), 0u);
    // Taken after the replacement, so it refers to the part as it now is.
    const CDesignPart& part = view->m_pattern.GetPart(0);
    EXPECT_EQ(part.m_palette.GetColor(0)->m_mfgCode, "N3");
    // Column c keeps its colour, now at palette index 3 - c (bead 0 was painted with colour 1).
    EXPECT_EQ(ColumnColours(view->m_pattern), (std::vector<int>{2, 2, 1, 0, 3, 2, 1, 0, 3, 2, 1, 0}));
    EXPECT_TRUE(view->m_pattern.IsModified());
    EXPECT_FALSE(view->CanUndo());
}

// Checks two of four colours, so the same run shows that Change reaches the checked ones and
// leaves the others alone.
TEST_F(PanelsShell, PackageDataOfTwoCheckedColoursIsKeptByOk) {
    CTabView* view = StartView();
    ASSERT_NE(view, nullptr);
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    ASSERT_FALSE(view->m_pattern.IsModified());
    CDialogScript script;
    script.When(CCustomizePaletteAttrDlg::IDD)
        .Then([](IModalWindow& w) {
            // A cast to a reference throws if the window is of another type, so the steps cannot
            // go on with the wrong dialog.
            auto& dialog = dynamic_cast<CCustomizePaletteAttrDlg&>(*w.GetModalWindow());
            // An ASSERT inside the lambda leaves just the lambda, not the test. The boxes would
            // then stay unchecked and the comparison of the bead numbers at the end would fail
            // too.
            ASSERT_EQ(platform::uitest::DlgItem<CCheckColorList>(dialog, CCustomizePaletteAttrDlg::IDC_COLORS)->GetItemCount(), 4);
            platform::uitest::DlgItem<CCheckColorList>(dialog, CCustomizePaletteAttrDlg::IDC_COLORS)->SetItemChecked(1, true);
            platform::uitest::DlgItem<CCheckColorList>(dialog, CCustomizePaletteAttrDlg::IDC_COLORS)->SetItemChecked(3, true);
        })
        .Type(IDC_PACKAGE_BEADS, "700")
        .Type(IDC_PACKAGE_GRAMS, "5")
        .Type(IDC_PACKAGE_PRICE, "3.50")
        .Press(CCustomizePaletteAttrDlg::IDC_CHANGE)
        .Press(IDOK);
    frame->UpdateCommandUI();
    ASSERT_TRUE(frame->ExecuteCommand(ID_PACKAGE_VOLUME_PRICE));
    PumpEvents();
    EXPECT_EQ(script.Pending(), 0u);
    const CColorSet& palette = view->m_pattern.GetPart(0).m_palette;
    std::vector<unsigned> beads;
    for (int i = 0; i < 4; ++i)
        beads.push_back(palette.GetColor(i)->m_beadsTube);
    // Colours 1 and 3 take the typed 700, and the unchecked 0 and 2 keep the 2000 they had.
    EXPECT_EQ(beads, (std::vector<unsigned>{2000, 700, 2000, 700}));
    // The price is stored in hundredths: "3.50" becomes 350.
    EXPECT_EQ(palette.GetColor(1)->m_tubePriceCent, 350u);
    EXPECT_TRUE(view->m_pattern.IsModified());
}

// Gives one colour a shape, shows the design by colour code and accepts with OK, where the earlier
// test of this dialog cancels.
TEST_F(PanelsShell, ShapesByCodeGiveAShapeAndApplyShowsTheDesignByColourCode) {
    CTabView* view = StartView();
    ASSERT_NE(view, nullptr);
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    frame->UpdateCommandUI();
    ASSERT_TRUE(frame->ExecuteCommand(ID_COLOR_CODE_SHAPES));
    PumpEvents();
    auto* dialog = dynamic_cast<CCustomizeViewByMfgCodeDlg*>(view->m_pViewByMfgCodeDlg);
    ASSERT_NE(dialog, nullptr);
    // Selects colour 1 before a shape is chosen, since the shape goes to the selected colour.
    platform::uitest::DlgItem<CMultiColorList>(*dialog, CCustomizeViewByMfgCodeDlg::IDC_COLORS)->SelectIndex(1, false);
    // The shapes on offer depend on the design, so one is taken from the list and not written here
    // as a number. The second is used, which needs at least two.
    const std::vector<int> offered = GetOfferedBeadShapes(view->m_pattern);
    ASSERT_GT(offered.size(), 1u);
    dialog->ChooseShape(offered[1]);
    // The shape is in the palette right after the choice, before the apply button or OK is
    // pressed.
    EXPECT_EQ(view->m_pattern.GetPart(0).m_palette.GetColor(1)->m_beadShape, offered[1]);
    xi::XClickButton(dialog->GetDlgItem(CCustomizeViewByMfgCodeDlg::IDC_APPLY_BY_CODE));
    EXPECT_EQ(view->m_pattern.m_beadEffect, EFFECT_BY_COLOR_CODE);
    xi::XClickButton(dialog->GetDlgItem(IDOK));
    PumpEvents();
    EXPECT_EQ(view->m_pViewByMfgCodeDlg, nullptr);
    // Checked again after closing, because closing the dialog is the moment at which the effect
    // could be put back.
    EXPECT_EQ(view->m_pattern.m_beadEffect, EFFECT_BY_COLOR_CODE);
    EXPECT_TRUE(view->m_pattern.IsModified());
}
