// The panes beside and around the design view in the running program: the rulers, the control pane's tools,
// panel and splitter, the navigation window, the display-only colours dialog and the original picture over the
// design.

#include "app/ui/App.h"
#include "app/ui/AppPreferences.h"
#include "app/ui/BeadShapePanelDlg.h"
#include "app/ui/MainFrame.h"
#include "app/ui/tests/ProgramFixture.h"
#include "controls/ui/StyleButtonWindows.h"
#include "design/DesignFile.h"
#include "design/Pattern.h"
#include "foundation/AppData.h"
#include "foundation/Texts.h"
#include "foundation/ui/RegisteredMessages.h"
#include "imaging/Image.h"
#include "palette/SymbolSet.h"
#include "platform/SettingsStore.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/LayerOverlay.h"
#include "view/NavigationRules.h"
#include "view/PatternImageOverlay.h"
#include "view/ui/CaptionBeadShape.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/DisplayOnlyColorsDialog.h"
#include "view/ui/NavigationDlg.h"
#include "view/ui/PlainColorList.h"
#include "view/ui/RulerBar.h"
#include "view/ui/SSGroupBox.h"
#include "view/ui/TabView.h"

#include "platform/ui/testing/XInput.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/GtkWidgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/slider.h>

using platform::uitest::CDialogScript;
using platform::uitest::PumpEvents;
using platform::uitest::SendMouse;
using platform::uitest::WindowPixel;

namespace {

using program_test::kColors;

// Where the ruler shows the mouse marker, the dark red line blended across it; -1 where it shows none.
int PaintedMarker(wxWindow* ruler, bool horizontal) {
    // One snapshot of the ruler serves the whole scan, so all the pixels compared come from the
    // same moment.
    const wxImage pixels = platform::uitest::WindowPixels(ruler);
    const int length = horizontal ? pixels.GetWidth() : pixels.GetHeight();
    for (int at = 0; at < length; ++at) {
        const int x = horizontal ? at : 4, y = horizontal ? 4 : at;
        const int r = pixels.GetRed(x, y), g = pixels.GetGreen(x, y), b = pixels.GetBlue(x, y);
        // White, black and grey have three equal channels and fail the first test, so neither the
        // band nor its labels count. The blended marker RGB(117, 85, 85) passes: 117 is above 85 +
        // 16, and green equals blue.
        if (r > g + 16 && g == b)
            return at;
    }
    return -1;
}

// Each test gets its own running program with a design written to its own folders. SetUp starts it
// and fetches the frame, the view and the pane, which belong to the program and are not deleted
// here. Tests then drive the windows and read back pixels, control sizes and the settings in
// GetAppData(). Input and posted commands take effect through the event loop, so PumpEvents or
// PumpUntil comes between an action and its check.
class Panes : public ::testing::Test {
protected:
    // A failed ASSERT here ends SetUp and skips the test body, but TearDown still runs. The
    // pointers therefore start as null, and m_view is set as soon as m_frame is known to be there.
    void SetUp() override {
        ASSERT_TRUE(m_folders.Written());
        CApp::Options options;
        options.resourceLibrary = std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so";
        options.arguments = {m_folders.DesignPath()};
        options.screen = CSize(1280, 1024);
        ASSERT_TRUE(m_shell.InitInstance(options));
        PumpEvents();
        m_frame = platform::uitest::ShownTopLevel<CMainFrame>();
        ASSERT_NE(m_frame, nullptr);
        m_view = m_frame->GetTabView();
        m_pane = m_frame->GetCtrlPane();
        ASSERT_TRUE(m_view->HasDesign());
        ASSERT_NE(m_pane, nullptr);
        // The view is painted before a test starts, because many tests read its pixels or its draw
        // rectangle first.
        m_view->Update();
        PumpEvents();
    }
    void TearDown() override {
        // Null means that SetUp stopped before it found the main window, so there is nothing to
        // close.
        if (m_frame != nullptr) {
            // The mark of a changed design is cleared before Close, so that the frame closes on a
            // design that counts as unchanged, whatever the test did to it.
            m_view->m_pattern.SetModified(false);
            m_frame->Close();
            PumpEvents();
        }
    }
    CPoint BeadCentre(int bead) const {
        // The rectangle is in the view's client pixels and follows the picture's present draw
        // rectangle, so a centre worked out before a zoom or a scroll no longer fits after it.
        const CRect r = GetBeadWindowRect(m_view->m_pattern, m_view->GetPatternImageView()->GetDrawRect(), 0, bead);
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Off the centre, where a bead's mark does not reach.
    COLORREF ViewPixel(int bead) const {
        const CPoint c = BeadCentre(bead);
        // The point stays on the bead only while the bead is drawn more than 40 pixels wide and
        // high; at a smaller scale it would read a neighbour.
        return WindowPixel(m_view, c.x + 20, c.y + 20);
    }

    // Members are destroyed in reverse order, so the program in m_shell goes before the box
    // recorder and the folders it works in. Keep the folders first and the program after them.
    program_test::CProgramFolders m_folders{"panes"};
    platform::uitest::CBoxesOnScreen m_boxes;
    CApp m_shell;
    CMainFrame* m_frame = nullptr;
    CTabView* m_view = nullptr;
    CCtrlPane* m_pane = nullptr;
};

TEST_F(Panes, RulerNumbersThePictureAndFollowsTheMouse) {
    CRulerBar* ruler = m_view->GetRuler(0);
    ASSERT_NE(ruler, nullptr);
    const CRect draw = m_view->GetPatternImageView()->GetDrawRect();
    // The ruler and the view are separate windows, so the picture's left edge goes through screen
    // coordinates to become a place on the ruler.
    const wxPoint origin = ruler->ScreenToClient(m_view->ClientToScreen(wxPoint(draw.left, 0)));
    // The white band over the picture, the label "1" a quarter of the picture in (four beads).
    const int unit = draw.Width() / 4;
    EXPECT_EQ(WindowPixel(ruler, origin.x + unit / 8, 8), RGB(255, 255, 255));
    // Black pixels are counted in a box 13 wide and 11 high around the place of the label.
    // Requiring more than 2 keeps a stray dark pixel from passing as a digit, without fixing the
    // font's exact shape.
    int ink = 0;
    for (int y = 3; y < 14; ++y)
        for (int x = origin.x + unit - 6; x <= origin.x + unit + 6; ++x)
            ink += WindowPixel(ruler, x, y) == RGB(0, 0, 0);
    EXPECT_GT(ink, 2);

    const CPoint c = BeadCentre(5);
    // The mouse goes 7 pixels right of the centre, so a marker that snapped to the bead instead of
    // following the mouse would fail the next check.
    SendMouse(m_view, wxEVT_MOTION, CPoint(c.x + 7, c.y));
    PumpEvents();
    const int marker = PaintedMarker(ruler, true);
    EXPECT_EQ(marker, ruler->ScreenToClient(m_view->ClientToScreen(wxPoint(c.x + 7, c.y))).x);
    EXPECT_EQ(WindowPixel(ruler, marker, 4), RGB(117, 85, 85));
    // Ruler 1 is the vertical one. Here it is enough that the marker shows somewhere along it.
    EXPECT_GE(PaintedMarker(m_view->GetRuler(1), false), 0);
}

// "Очистить" takes the design away: the ruler no longer numbers the old design's scale.
TEST_F(Panes, RulerDropsTheNumbersOfAClearedDesign) {
    CRulerBar* ruler = m_view->GetRuler(0);
    ASSERT_NE(ruler, nullptr);
    // The label's place is worked out while the design is still there; the counter below goes on
    // looking at that same place after the picture has gone.
    const CRect draw = m_view->GetPatternImageView()->GetDrawRect();
    const wxPoint origin = ruler->ScreenToClient(m_view->ClientToScreen(wxPoint(draw.left, 0)));
    const int unit = draw.Width() / 4;
    const auto ink = [&] {
        int dark = 0;
        for (int y = 3; y < 14; ++y)
            for (int x = origin.x + unit - 6; x <= origin.x + unit + 6; ++x)
                dark += WindowPixel(ruler, x, y) == RGB(0, 0, 0);
        return dark;
    };
    // Without this check the test would also pass on a ruler that had never painted a number.
    ASSERT_GT(ink(), 2) << "the label of the first quarter";
    // The command is posted, not called, so it runs only when the loop is pumped. The wait ends
    // once the view has no design.
    PostMessage(m_frame, WM_COMMAND, ID_FILE_CLEAR, 0);
    ASSERT_TRUE(platform::uitest::PumpUntil([this] { return !m_view->HasDesign(); }));
    m_view->Update();
    // The ruler's repaint may come after the clearing, so the pixels are polled until no black is
    // left.
    EXPECT_TRUE(platform::uitest::PumpUntil([&] { return ink() == 0; })) << "the old label stays";
}

TEST_F(Panes, ToolsPanelAndSplitter) {
    wxWindow* line = m_pane->GetControl(IDC_PANE_TOOL_LINE);
    ASSERT_NE(line, nullptr);
    SendMouse(line, wxEVT_LEFT_DOWN, CPoint(5, 5));
    SendMouse(line, wxEVT_LEFT_UP, CPoint(5, 5));
    PumpEvents();
    // The choice is asked of the pane and of the frame, since both must report the same tool after
    // one click on the button.
    EXPECT_EQ(m_pane->GetDrawTool(), 1);
    EXPECT_EQ(m_frame->GetDrawTool(), 1);

    // The splitter starts hidden. The expand command must bring up the splitter, the caption bar
    // and the shape list together and record the panel as shown in the settings.
    EXPECT_FALSE(m_pane->GetControl(IDC_PANE_SPLITTER)->IsShown());
    PostMessage(m_pane, WM_COMMAND, ID_PANE_EXPAND, 0);
    PumpEvents();
    EXPECT_TRUE(m_pane->GetControl(IDC_PANE_SPLITTER)->IsShown());
    EXPECT_TRUE(m_pane->GetControl(IDC_PANE_CAPTION_BAR)->IsShown());
    EXPECT_TRUE(m_pane->GetControl(IDC_PANE_SHAPE_LIST)->IsShown());
    EXPECT_TRUE(GetAppData()->bShowBeadShapePane);

    wxWindow* bar = m_pane->GetControl(IDC_PANE_SPLITTER);
    const int before = m_pane->GetControl(IDC_PANE_SHAPE_LIST)->GetSize().y;
    // The drag shows its line, 4 pixels high across the pane, until the button goes up.
    const auto trackerShown = [this] {
        // The line is recognised by its size alone: a visible child as wide as the pane's client
        // area and 4 pixels high.
        for (wxWindow* child : m_pane->GetChildren())
            if (child->IsShown() && child->GetSize() == wxSize(m_pane->GetClientSize().x, 4))
                return true;
        return false;
    };
    // Positions are relative to the splitter. From y = 3 to y = -37 the mouse goes 40 pixels up,
    // so the list must grow by exactly 40, and the stored panel height ends at 140.
    SendMouse(bar, wxEVT_LEFT_DOWN, CPoint(20, 3));
    EXPECT_TRUE(trackerShown());
    SendMouse(bar, wxEVT_MOTION, CPoint(20, -37));
    SendMouse(bar, wxEVT_LEFT_UP, CPoint(20, -37));
    PumpEvents();
    EXPECT_EQ(GetAppData()->nPanelSize, 140);
    EXPECT_FALSE(trackerShown());
    EXPECT_EQ(m_pane->GetControl(IDC_PANE_SHAPE_LIST)->GetSize().y, before + 40);
}

// The pane's set-up dialogs change its layout while they are open: the height typed for the bead-shape panel
// and the hidden mouse-click help are laid out at once, without a resize of the pane.
TEST_F(Panes, SetUpDialogsLayThePaneOutAtOnce) {
    constexpr UINT kShapePanelSetup = ID_SHAPE_PANEL_SETUP;
    constexpr UINT kPreferences = ID_APP_PREFERENCES;
    PostMessage(m_pane, WM_COMMAND, ID_PANE_EXPAND, 0);
    PumpEvents();
    ASSERT_TRUE(m_pane->GetControl(IDC_PANE_SHAPE_LIST)->IsShown());
    const int height = GetAppData()->nPanelSize;
    const int list = m_pane->GetControl(IDC_PANE_SHAPE_LIST)->GetSize().y;
    // The field clamps its number to the range key by key: "3" shows 30 at once, and "301" follows.
    CString field;
    int shownHeight = 0;
    {
        // The script must exist before the command is run: ExecuteCommand comes back only after
        // the modal dialog has closed, and the steps are carried out while it is open. The block
        // ends the script before the next dialog needs its own.
        CDialogScript script;
        script.When(CCustBeadShapePaneDlg::IDD)
            .Type(CCustBeadShapePaneDlg::IDC_HEIGHT, "31")
            .Read(CCustBeadShapePaneDlg::IDC_HEIGHT, field)
            .Then([&](platform::uitest::IModalWindow&) {
                // The layout is read here, inside the dialog's life, because Cancel puts the old
                // height back and a later reading would miss the change.
                PumpEvents();
                shownHeight = m_pane->GetControl(IDC_PANE_SHAPE_LIST)->GetSize().y;
            })
            .Press(IDCANCEL);
        m_frame->ExecuteCommand(kShapePanelSetup);
    }
    ASSERT_EQ(field, "301");
    // The list takes up the whole change of the panel's height: from a panel of 100, a typed 301
    // would make the list 201 pixels taller.
    EXPECT_EQ(shownHeight, list + 301 - height) << "the panel's list while the set-up dialog is open";
    EXPECT_EQ(GetAppData()->nPanelSize, height);
    EXPECT_EQ(m_pane->GetControl(IDC_PANE_SHAPE_LIST)->GetSize().y, list) << "Cancel puts the height back";

    // The help has to be visible at the start, or finding it hidden later would prove nothing. For
    // the same reason helpShown begins as true: a script step that never ran leaves it true and
    // fails the test.
    ASSERT_FALSE(GetAppData()->bHideClickHelp);
    ASSERT_TRUE(m_pane->GetControl(IDC_PANE_DESCRIPTION)->IsShown());
    bool helpShown = true;
    {
        CDialogScript script;
        script.When(CCustParamApp::IDS_CAPTION)
            .Then([](platform::uitest::IModalWindow& w) {
                // The tick box is on page 0, so that page is made active before the script ticks
                // it. A failed ASSERT here leaves only this lambda, not the test.
                ASSERT_TRUE(dynamic_cast<CCustParamApp*>(w.GetModalWindow())->SetActivePage(0));
            })
            .Tick(CStartupOptPage::IDC_HIDE_CLICK_HELP)
            .Then([&](platform::uitest::IModalWindow&) {
                PumpEvents();
                helpShown = m_pane->GetControl(IDC_PANE_DESCRIPTION)->IsShown();
            })
            .Press(IDOK);
        m_frame->ExecuteCommand(kPreferences);
    }
    EXPECT_FALSE(helpShown) << "the mouse-click help while the preferences are open";
    // This dialog is closed with OK, so the setting stays, unlike the cancelled height above.
    EXPECT_TRUE(GetAppData()->bHideClickHelp);
}

TEST_F(Panes, NavigationWindowScrollsTheViewAndKeepsItsPlace) {
    // The large scale makes the picture wider than the view; without a scroll range there would be
    // nothing for the navigation frame to move.
    m_view->OnNewScaleRequest(false, 800);
    m_view->Update();
    PumpEvents();
    int finished = 0;
    // The handler counts how often the frame is told that the navigation window has finished; one
    // close must give exactly one message.
    kMsgFinishNavigationDlg.SetHandler(m_frame, [&finished](WPARAM, LPARAM) -> LRESULT { return ++finished; });

    ToggleNavigationWindow(m_view, m_frame);
    PumpEvents();
    auto* dialog = dynamic_cast<CNavigationDlg*>(m_view->GetNavigationWindow());
    ASSERT_NE(dialog, nullptr);
    // First use: at the top of the pane's column, right edges together.
    const wxRect paneRect = m_pane->GetScreenRect();
    const wxRect placed = dialog->GetScreenRect();
    EXPECT_NEAR(placed.GetRight(), paneRect.GetRight(), 12) << placed.x << " pane " << paneRect.x;
    EXPECT_LT(placed.y, paneRect.y + paneRect.height / 4);

    auto* preview = dynamic_cast<CNavigationPreview*>(dialog->GetDlgItem(CNavigationDlg::IDC_PREVIEW));
    ASSERT_NE(preview, nullptr);
    const CRect frame = preview->GetViewportRect();
    // The frame's travel across the thumbnail covers the view's whole scroll range at 800 %.
    const int range = m_view->GetPatternImageView()->GetWidth() * 8 - m_view->GetClientRect().Width();
    const int travel = preview->GetPictureRect().Width() - frame.Width();
    // Both must be above zero: travel is the divisor further down, and a zero range would make the
    // expected scroll step zero.
    ASSERT_GT(range, 0);
    ASSERT_GT(travel, 0);
    // The press lands in the middle of the viewport frame, so the move after it drags the frame by
    // one pixel.
    const CPoint inside((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    const CPoint scroll = m_view->GetScrollPosition();
    SendMouse(preview, wxEVT_LEFT_DOWN, inside);
    // A move with the left button held.
    wxMouseEvent move(wxEVT_MOTION);
    move.SetEventObject(preview);
    move.SetPosition(wxPoint(inside.x + 1, inside.y));
    move.SetLeftDown(true);
    preview->GetEventHandler()->ProcessEvent(move);
    SendMouse(preview, wxEVT_LEFT_UP, CPoint(inside.x + 1, inside.y));
    PumpEvents();
    // One pixel on the thumbnail is worth range / travel pixels in the view, rounded to the
    // nearest. With 2300 and 147 that is 15.65, so 16; dividing as integers would lose the
    // fraction and give 15.
    EXPECT_EQ(m_view->GetScrollPosition().x, scroll.x + static_cast<int>(static_cast<double>(range) / travel + 0.5));

    dialog->Close();
    PumpEvents();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(m_view->GetNavigationWindow(), nullptr);
    const CRect stored = LoadNavigationRect();
    EXPECT_NE(stored.left, -1);

    ToggleNavigationWindow(m_view, m_frame);
    PumpEvents();
    // The window is looked up again, because the earlier pointer belongs to the window that was
    // closed.
    auto* again = dynamic_cast<CNavigationDlg*>(m_view->GetNavigationWindow());
    ASSERT_NE(again, nullptr);
    // Under X a window may reach its final position some time after it is shown, so the position
    // is polled.
    EXPECT_TRUE(platform::uitest::PumpUntil([&] { return again->GetPosition() == wxPoint(stored.left, stored.top); }))
        << "reopened at " << again->GetPosition().x << "," << again->GetPosition().y << ", kept " << stored.left << ","
        << stored.top;
    ToggleNavigationWindow(m_view, m_frame);
    PumpEvents();
}

// The dialog's colour list: without the panels' lists in this program, the plain list box.
wxListBox* ColorRows(CDisplayOnlyColorsDialog* dialog) {
    return platform::uitest::DlgItem<wxListBox>(*dialog, CDisplayOnlyColorsDialog::IDC_COLORS);
}

// A person's click on a row of the dialog's colour list, in the middle of the row GTK shows.
void ClickColorRow(CDisplayOnlyColorsDialog* dialog, int row) {
    wxListBox* list = ColorRows(dialog);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(platform::uitest::AwaitReachable(list));
    // The handle of a wxListBox in GTK is the scrolled window around the list, so the tree view
    // that holds the rows has to be searched for inside it.
    const auto isTreeView = [](GtkWidget* widget) { return GTK_IS_TREE_VIEW(widget) != FALSE; };
    auto* view = GTK_TREE_VIEW(platform::uitest::FindGtkWidget(list->GetHandle(), isTreeView));
    ASSERT_NE(view, nullptr);
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    // The row is scrolled into sight first; otherwise its area could lie outside the visible part
    // and the click would miss it.
    gtk_tree_view_scroll_to_cell(view, path, nullptr, FALSE, 0, 0);
    GdkRectangle cell{};
    gtk_tree_view_get_cell_area(view, path, gtk_tree_view_get_column(view, 0), &cell);
    // The path belongs to this function. It is freed right after its last use and before the next
    // ASSERT, which may return early.
    gtk_tree_path_free(path);
    GdkWindow* bin = gtk_tree_view_get_bin_window(view);
    // Without a bin window the tree is not realized yet, and a cell without height is no row that
    // can be clicked.
    ASSERT_TRUE(bin != nullptr && cell.height > 0) << row;
    int x = 0, y = 0;
    gdk_window_get_origin(bin, &x, &y);
    // The cell area is relative to the bin window, so that window's screen origin is added. The
    // click goes at most 30 pixels into the row: 30 in a cell 200 wide, 20 in one 40 wide.
    platform::uitest::XClickAt(CPoint(x + cell.x + std::min(cell.width / 2, 30), y + cell.y + cell.height / 2));
    EXPECT_TRUE(platform::uitest::PumpUntil([&] { return list->IsSelected(row); })) << row;
}

TEST_F(Panes, DisplayOnlyColoursWashTheOthersAndSaveTheOriginals) {
    const COLORREF untouched = ViewPixel(1);
    CDisplayOnlyColorsDialog* dialog = OpenDisplayOnlyColorsDialog(m_view, m_frame);
    ASSERT_NE(dialog, nullptr);
    PumpEvents();
    ASSERT_NE(ColorRows(dialog), nullptr);
    ASSERT_EQ(ColorRows(dialog)->GetCount(), 4u);
    // The first four beads carry colours 0 to 3 in turn, so row 1 is the colour of bead 1: that
    // bead must keep its look while beads 0 and 2 change.
    ClickColorRow(dialog, 1);
    dialog->Refresh();
    m_view->Update();
    PumpEvents();
    EXPECT_EQ(ViewPixel(1), untouched);
    EXPECT_NE(ViewPixel(0), kColors[0]);
    EXPECT_NE(ViewPixel(2), kColors[2]);

    // Saving gives the design back first: the file holds the original colours.
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_FILE_SAVE));
    PumpEvents();
    // Saving also takes the dialog away, so the old pointer is not used again and a new dialog is
    // opened below.
    EXPECT_EQ(m_view->m_pDisplayOnlyColorsDlg, nullptr);
    CPattern saved;
    CDesignLoadResult loaded;
    // The file is loaded into a fresh pattern, so washed colours that had been written to it would
    // show, even with the design in the window already put back.
    ASSERT_TRUE(LoadDesignFromFile(m_folders.DesignPath(), saved, CSymbolSet(), loaded));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(saved.GetPart(0).m_palette.GetColor(i)->m_color.GetColorRef(), kColors[i]) << i;

    // Closing with Cancel leaves the design as it was, marks too.
    dialog = OpenDisplayOnlyColorsDialog(m_view, m_frame);
    ASSERT_NE(dialog, nullptr);
    PumpEvents();
    ClickColorRow(dialog, 2);
    dialog->Refresh();
    // The marks must exist while the dialog is open, so that their absence after closing shows
    // they were taken back.
    EXPECT_TRUE(m_view->m_pattern.HasColorGroups());
    dialog->CloseToolWindow();
    PumpEvents();
    EXPECT_FALSE(m_view->m_pattern.HasColorGroups());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_view->m_pattern.GetPart(0).m_palette.GetColor(i)->m_color.GetColorRef(), kColors[i]) << i;
}

// Every mode of the pane (original picture group, bead-shape panel, mouse help): the controls the layout places
// are shown at its rectangles, the others hidden, and the shown ones keep the pane's tab order; the panel shows the
// design's shapes with the shape the view paints selected and the caption's combo on the edit mode; the
// original group's slider keeps its position.
TEST_F(Panes, EachModeShowsItsControlsAtTheirPlacesInTabOrder) {
    // The pane's controls in tab order.
    const UINT order[] = {IDC_PANE_PART_COMBO,      IDC_PANE_ORIGINAL_GROUP,  IDC_PANE_OPACITY,
                          IDC_PANE_SHOW_ORIGINAL,   IDC_PANE_PALETTE_GROUP,   IDC_PANE_TOOL_PENCIL,
                          IDC_PANE_TOOL_LINE,       IDC_PANE_TOOL_RECTANGLE,  IDC_PANE_TOOL_CIRCLE,
                          IDC_PANE_TOOL_REGION,     IDC_PANE_DESCRIPTION,     IDC_PANE_CLEAR_MARKS,
                          IDC_PANE_RCLICK_MODE,     IDC_PANE_LINK_SELECTION,  IDC_PANE_PALETTE_LIST,
                          IDC_PANE_VIEW_MODE,       IDC_PANE_SEARCH,          IDC_PANE_COLUMNS,
                          IDC_PANE_SPLITTER,        IDC_PANE_CAPTION_BAR,     IDC_PANE_SHAPE_LIST};
    // The selected shape and the edit mode are read once before the loop; no change of layout may
    // alter them.
    const int shape = m_pane->GetSelectedBeadShape();
    const int editMode = GetDesignEditMode();
    // The eight combinations of the three flags, then the first again, so that the pane must also
    // find its way back from the mode with all three set.
    const struct {
        bool original, panel, helpHidden;
    } modes[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, false},
                 {false, false, true},  {false, true, true},  {true, false, true},  {true, true, true},
                 {false, false, false}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(testing::Message() << "original " << mode.original << " panel " << mode.panel << " help hidden "
                                        << mode.helpHidden);
        GetAppData()->bShowOriginalOnPane = mode.original;
        GetAppData()->bShowBeadShapePane = mode.panel;
        GetAppData()->bHideClickHelp = mode.helpHidden;
        // The flags above are written straight into the settings; the pane lays itself out by them
        // when it gets this message.
        kMsgResizeCtrlPane.Send(m_pane);
        PumpEvents();

        // The expected rectangles come from the layout function, fed with the sizes of the live
        // controls. The test thus checks that the pane applies the layout, not that the layout's
        // own numbers are right.
        CPaneLayoutState state;
        state.originalShown = mode.original;
        state.panelShown = mode.panel;
        state.descriptionHidden = mode.helpHidden;
        state.panelHeight = GetAppData()->nPanelSize;
        state.fieldHeight = m_pane->GetControl(IDC_PANE_VIEW_MODE)->GetBestSize().y;
        state.captionFieldHeight =
            dynamic_cast<CCaptionBeadShape*>(m_pane->GetControl(IDC_PANE_CAPTION_BAR))->GetModeCombo()->GetBestSize().y;
        state.searchWidth = m_pane->GetControl(IDC_PANE_SEARCH)->GetSize().x;
        state.columnsWidth = m_pane->GetControl(IDC_PANE_COLUMNS)->GetSize().x;
        // The clearing button's width is read only while the help is shown; with the help hidden
        // the state keeps its default.
        if (!mode.helpHidden)
            state.clearWidth = m_pane->GetControl(IDC_PANE_CLEAR_MARKS)->GetSize().x;
        const wxSize client = m_pane->GetClientSize();
        const CPaneLayout layout = CalcCtrlPaneLayout(client.x, client.y, state);
        ASSERT_TRUE(layout.complete);
        std::map<wxWindow*, UINT> ids;
        std::vector<UINT> shownInOrder;
        for (const UINT id : order) {
            const auto placed = layout.rects.find(id);
            // A control counts as shown only if the layout gives it a rectangle, the rectangle is
            // not empty and the control is not in the hidden set.
            const bool shown =
                placed != layout.rects.end() && !placed->second.IsRectEmpty() && layout.hidden.count(id) == 0;
            wxWindow* window = m_pane->GetControl(id);
            if (!shown) {
                // A control that is not shown may be hidden or not exist at all.
                EXPECT_TRUE(window == nullptr || !window->IsShown()) << id;
                continue;
            }
            shownInOrder.push_back(id);
            ASSERT_NE(window, nullptr) << id;
            ids[window] = id;
            EXPECT_TRUE(window->IsShown()) << id;
            const CRect& r = placed->second;
            // The view mode field is held to its position only, and its size is left out of the
            // comparison.
            if (id != IDC_PANE_VIEW_MODE)
                EXPECT_EQ(window->GetRect(), wxRect(r.left, r.top, r.Width(), r.Height())) << id;
            else
                EXPECT_EQ(window->GetPosition(), wxPoint(r.left, r.top)) << id;
        }
        // wxWidgets tabs through the children in the order of the parent's list, so that list, cut
        // down to the shown controls, must match the expected order.
        std::vector<UINT> tabOrder;
        for (wxWindow* child : m_pane->GetChildren())
            if (const auto found = ids.find(child); found != ids.end() && child->IsShown())
                tabOrder.push_back(found->second);
        EXPECT_EQ(tabOrder, shownInOrder);

        EXPECT_EQ(m_pane->GetSelectedBeadShape(), shape);
        if (mode.panel) {
            auto* list = static_cast<wxListCtrl*>(m_pane->GetControl(IDC_PANE_SHAPE_LIST));
            std::vector<std::pair<CString, int>> items;
            GetBeadShapeItems(m_view->m_pattern, GetAppData()->nBeadShapeListStyle,
                              GetAppData()->bBeadShapeListOption, items);
            // The counts must agree before the loop, which reads the list by the index of the
            // expected items.
            ASSERT_EQ(list->GetItemCount(), static_cast<int>(items.size()));
            for (size_t i = 0; i < items.size(); ++i) {
                EXPECT_EQ(list->GetItemData(static_cast<long>(i)), items[i].second) << i;
                EXPECT_EQ(list->GetItemText(static_cast<long>(i)), platform::ToWx(items[i].first)) << i;
            }
            EXPECT_EQ(dynamic_cast<CCaptionBeadShape*>(m_pane->GetControl(IDC_PANE_CAPTION_BAR))
                          ->GetModeCombo()
                          ->GetSelection(),
                      editMode);
        }
        if (mode.original) {
            EXPECT_EQ(dynamic_cast<wxSlider*>(m_pane->GetControl(IDC_PANE_OPACITY))->GetValue(), 15);
            EXPECT_FALSE(dynamic_cast<wxSlider*>(m_pane->GetControl(IDC_PANE_OPACITY))->IsEnabled());
        }
    }
}

TEST_F(Panes, OriginalPictureBlendsOverTheDesign) {
    bool ok = false;
    m_view->m_pOriginalImage = std::make_unique<CImage>(40, 30, &ok, RGB(0, 0, 255));
    ASSERT_TRUE(ok);
    // The flag is a negative one: 0 says that the design does have an original picture.
    m_view->m_pattern.m_withoutOriginal = 0;
    // The bead's own colour is read before the picture is turned on, as the base of the blend and
    // for the comparison at the end.
    const COLORREF bead = ViewPixel(0);
    kMsgCheckAndTurnOnShowOriginal.Send(m_pane);
    m_view->Update();
    PumpEvents();
    ASSERT_TRUE(m_pane->IsOriginalShown());
    // The picture weighs 24 parts and the design 231 of 255, with the fraction cut off. Blue 255
    // over a bead's blue of 30 gives (6120 + 6930) / 255 = 51.
    const auto mix = [](int a, int b) { return (a * 24 + b * 231) / 255; };
    EXPECT_EQ(ViewPixel(0), RGB(mix(0, GetRValue(bead)), mix(0, GetGValue(bead)), mix(255, GetBValue(bead))));
    m_pane->HideOriginalImage();
    m_view->Update();
    PumpEvents();
    // Hiding the picture must bring back the exact colour, which shows that the blend was only
    // painted and not written into the design.
    EXPECT_EQ(ViewPixel(0), bead);
}

} // namespace
