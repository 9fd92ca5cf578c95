// The magnifier over a window of known pixels and the bead finder over a plain colour list.

#include "controls/ui/ButtonWindows.h"
#include "controls/ui/StyleButtonWindows.h"
#include "design/Pattern.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "view/CtrlPaneRules.h"
#include "view/ui/CaptionBeadShape.h"
#include "view/ui/FindBeadDlg.h"
#include "view/ui/MirrorImage.h"
#include "view/ui/PlainColorList.h"
#include "view/ui/SSGroupBox.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/panel.h>

namespace {

using platform::uitest::PumpEvents;

// Each test runs with the program strings loaded and a settings store of its own, hooked in
// through the hook set for as long as the test body lasts.
class PaneWindows : public WithProgramStrings {
protected:
    // The base comes first, so the store is added on top of a fixture that is already set up.
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_store.Add(platform::testing::OwnSettingsStore());
    }
    // Undoes SetUp in reverse. The set is cleared by hand because a fixture's members outlive
    // TearDown, and the hooks would otherwise stay in while the base tears down.
    void TearDown() override {
        m_store.Clear();
        WithProgramStrings::TearDown();
    }
    platform::HookSet m_store;
};

TEST_F(PaneWindows, MagnifierShowsTheScreenAroundThePoint) {
    // Borderless, so the panel, as the frame's only child, fills it and (100, 100) is the middle
    // of the known colour. It ends at x = 300, clear of the second frame at x = 500, which would
    // otherwise risk covering the pixels being read.
    auto* target =
        new wxFrame(nullptr, wxID_ANY, wxASCII_STR("target"), wxPoint(100, 100), wxSize(200, 200), wxBORDER_NONE);
    auto* fill = new wxPanel(target);
    fill->SetBackgroundColour(wxColour(200, 40, 90));
    target->Show();
    auto* host = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("loupe"), wxPoint(500, 100), wxSize(300, 300));
    const CMirrorSettings settings;
    auto* loupe =
        new CMirrorImage(host, 1, wxPoint(0, 0), wxSize(GetMagnifiedSide(settings), GetMagnifiedSide(settings)));
    host->Show();
    PumpEvents();
    // The magnifier reads what the X server shows: the target must be on the screen first.
    const wxPoint centre = fill->ClientToScreen(wxPoint(100, 100));
    ASSERT_TRUE(platform::uitest::PumpUntil(
        [&] { return platform::uitest::ScreenPixel(CPoint(centre.x, centre.y)) == RGB(200, 40, 90); }, 20000))
        << "the target is not on the screen";
    COLORREF color = 0;
    // The call hands back the colour under the point through its last argument as well as drawing
    // the magnified blocks.
    loupe->SetSource(centre.x, centre.y, color);
    EXPECT_EQ(color, RGB(200, 40, 90));
    // (3, 3) lies inside a block and takes the target's colour; (7, 3) lies on the grid and stays
    // white.
    EXPECT_EQ(platform::uitest::WindowPixel(loupe, 3, 3), RGB(200, 40, 90));
    EXPECT_EQ(platform::uitest::WindowPixel(loupe, 7, 3), RGB(255, 255, 255));

    // Off the screen: the blocks stay grid colour, the centre is invalid.
    loupe->SetSource(20000, 5, color);
    // The variable still held the target's colour from the first call, so this also proves that a
    // point off the screen overwrites it.
    EXPECT_EQ(color, CLR_INVALID);
    EXPECT_EQ(platform::uitest::WindowPixel(loupe, 3, 3), RGB(255, 255, 255));
    // Destroying a frame only queues it; the events pumped afterwards let it really go before the
    // next test.
    host->Destroy();
    target->Destroy();
    PumpEvents();
}

TEST_F(PaneWindows, FinderSearchesTheListAndKeepsItsHistory) {
    CColorSet palette;
    // All four share one colour, so only the codes tell the rows apart. They become rows 0 to 3 in
    // this order, with the two matches for "c2" in rows 1 and 3.
    for (const char* code : {"A10", "C2", "B7", "C22"})
        palette.AddColor(CPaletteColor(CRgbColor(10, 20, 30), code));
    CPattern design;
    design.Clear(palette, true);

    // Room above the list for the finder as GTK draws it.
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("list"), wxPoint(200, 400), wxSize(300, 300));
    CPlainColorList list(frame);
    list.Fill(design, 0, 0, false);
    frame->Show();
    PumpEvents();

    CFindBeadDlg* finder = ShowFindBeadDialog(&list);
    ASSERT_NE(finder, nullptr);
    // A second call while the finder is open gives back the same window instead of making another.
    EXPECT_EQ(ShowFindBeadDialog(&list), finder);
    PumpEvents();
    // Above the list, right edges together.
    EXPECT_LE(finder->GetScreenRect().GetBottom(), list.GetWindow()->GetScreenRect().y);

    auto* text = dynamic_cast<wxComboBox*>(finder->GetDlgItem(CFindBeadDlg::IDC_SEARCH_TEXT));
    ASSERT_NE(text, nullptr);
    text->SetValue(wxASCII_STR("c2"));
    // The lower-case text finds C2 and C22, so case is ignored and a longer code counts too: the
    // total is 2 and the first match, row 1, is selected.
    CFindBeadResult result = finder->Search(ID_FIND_FIRST);
    EXPECT_EQ(list.GetSelectedRow(), 1);
    EXPECT_EQ(platform::Cp1251ToUtf8(result.text), "Всего цветов 2");
    PumpEvents();
    // The status line shown takes room of its own: the buttons keep their height, inside the dialog.
    for (const UINT id : {ID_FIND_FIRST, ID_FIND_NEXT, ID_FIND_PREVIOUS}) {
        wxWindow* button = finder->GetDlgItem(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_GE(button->GetSize().y, button->GetMinSize().y) << id;
        EXPECT_LE(button->GetRect().GetBottom(), finder->GetClientSize().y) << id;
    }
    // Goes on from the selected row 1, passes over B7 in row 2 and stops at C22.
    result = finder->Search(ID_FIND_NEXT);
    EXPECT_EQ(list.GetSelectedRow(), 3);
    // Row 3 holds the last match, and the search reports that instead of starting again from the
    // top.
    result = finder->Search(ID_FIND_NEXT);
    EXPECT_EQ(result.status, IDS_FIND_NO_MORE);
    // A text without a single match has a status of its own, and it still enters the history
    // checked below.
    text->SetValue(wxASCII_STR("zz"));
    EXPECT_EQ(finder->Search(ID_FIND_FIRST).status, IDS_FIND_NOT_FOUND);
    // The search box's drop-down offers the texts searched for, the latest first.
    std::vector<CString> offered;
    for (unsigned int i = 0; i < text->GetCount(); ++i)
        offered.push_back(platform::FromWx(text->GetString(i)));
    // Three searches for "c2" leave one entry, not three.
    EXPECT_EQ(offered, (std::vector<CString>{"zz", "c2"}));

    finder->Close();
    PumpEvents();
    // The history must also be there once the dialog has closed, read back without it.
    EXPECT_EQ(LoadFindHistory(10), (std::vector<CString>{"zz", "c2"}));
    frame->Destroy();
    PumpEvents();
}

TEST_F(PaneWindows, GroupBoxButtonsReachTheParentAsCommands) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("box"), wxPoint(100, 100), wxSize(300, 200));
    auto* parent = new wxPanel(frame);
    std::vector<UINT> commands;
    // The id is captured by value, since the handlers run after the loop variable is gone.
    for (const UINT id : {935u, 777u, 778u})
        parent->Bind(
            wxEVT_MENU, [&commands, id](wxCommandEvent&) { commands.push_back(id); }, platform::WxCommandId(id));
    // The colour is a COLORREF with red in the lowest byte: red 0x80, green 0x80, blue 0x60.
    auto* box = new CSSGroupBox(parent, 1337, 0x608080, "Box");
    box->SetSize(0, 0, 200, 100);
    // Only the close button is given its command here; the box itself supplies 935 for this one
    // and 777 for the next.
    CExpandButton* eyedropper = box->CreateExpandButton(CRect(130, 1, 146, 16));
    CExpandButton* expand = box->CreateExpandButton2(CRect(150, 1, 166, 16));
    CCloseButton* close = box->CreateCloseButton(CRect(170, 1, 186, 16), 778);
    frame->Show();
    PumpEvents();
    ASSERT_TRUE(platform::uitest::HasXInput());
    for (wxWindow* button : std::initializer_list<wxWindow*>{eyedropper, expand, close})
        platform::uitest::XClickAt(platform::uitest::ScreenPoint(button, CPoint(5, 5)));
    // The wait's result is not needed: the comparison below shows which commands came, in click
    // order, and fails on a missing or extra one.
    platform::uitest::PumpUntil([&] { return commands.size() >= 3; });
    EXPECT_EQ(commands, (std::vector<UINT>{935, 777, 778}));
    // The caption bar's colour band behind the caption.
    EXPECT_EQ(platform::uitest::WindowPixel(box, 100, 8), 0x608080u);
    frame->Destroy();
    PumpEvents();
}

TEST_F(PaneWindows, ToolButtonsShowTheirPictures) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("tools"), wxPoint(100, 100), wxSize(200, 100));
    auto* parent = new wxPanel(frame);
    std::vector<CToolbarButton*> buttons;
    for (const CDrawToolEntry& tool : GetDrawToolTable()) {
        // The count before the push sets the place: x = 5, 30, 55 and so on, which leaves 5 pixels
        // between buttons.
        auto* button = new CToolbarButton(parent, static_cast<int>(tool.button), CString(),
                                          wxPoint(5 + 25 * static_cast<int>(buttons.size()), 10), wxSize(20, 20), 0);
        EXPECT_TRUE(button->SetIcon(tool.icon, 16, 16, 2, 0)) << tool.icon;
        buttons.push_back(button);
    }
    frame->Show();
    PumpEvents();
    for (CToolbarButton* button : buttons) {
        const wxImage pixels = platform::uitest::WindowPixels(button);
        int coloured = 0;
        // Greys have equal red and blue, so a button's plain face adds nothing; a pixel such as
        // (200, 40, 90), 110 apart, counts.
        for (int y = 0; y < pixels.GetHeight(); ++y)
            for (int x = 0; x < pixels.GetWidth(); ++x)
                coloured += std::abs(pixels.GetRed(x, y) - pixels.GetBlue(x, y)) > 60 ? 1 : 0;
        EXPECT_GT(coloured, 10) << button->GetId();
    }
    frame->Destroy();
    PumpEvents();
}

TEST_F(PaneWindows, SplitterKeepsThePanelWithinItsLimitsAndAReleaseInPlaceMovesNothing) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("split"), wxPoint(100, 100), wxSize(300, 400));
    auto* pane = new wxPanel(frame);
    auto* bar = new CBmSplitterCtrl(pane);
    bar->SetSize(0, 200, 300, 7);
    std::vector<int> trackers, moves;
    int height = 100;
    bar->m_drawTracker = [&trackers](int y) { trackers.push_back(y); };
    bar->m_moved = [&moves](int delta) { moves.push_back(delta); };
    // Captured by reference, so each drag below can set the height the splitter asks for.
    bar->m_panelHeight = [&height] { return height; };
    frame->Show();
    PumpEvents();
    ASSERT_TRUE(platform::uitest::HasXInput());
    const CPoint grip = platform::uitest::ScreenPoint(bar);
    platform::uitest::XClickAt(grip);
    EXPECT_TRUE(platform::uitest::PumpUntil([&] { return !moves.empty(); }));
    // A press and release in place still reports once, with a move of 0.
    EXPECT_EQ(moves, std::vector<int>{0});
    EXPECT_EQ(trackers.size(), 2u);

    // Dragged in steps of 10 pixels: the line follows while the panel stays within 30 and 500 pixels.
    const struct {
        int height;
        int by;
        int moved;
    } drags[] = {{100, -40, 40}, {60, 60, -30}, {470, -60, 30}};
    int x = grip.x;
    // Dragging up makes the panel taller. 100 dragged by -40 grows by 40; 60 dragged by 60 would
    // reach 0 and stops at 30, so -30; 470 dragged by -60 would reach 530 and stops at 500, so 30.
    for (const auto& drag : drags) {
        height = drag.height;
        moves.clear();
        // Each press away from the last one, so GTK takes none for the second press of a double click.
        x -= 40;
        // A step within the limits is waited for until the line stands there, as a person's slow drag is seen
        // step by step; on a busy machine the toolkit would otherwise merge two steps into the later one.
        const int steps = std::abs(drag.by) / 10;
        int step = 0;
        platform::uitest::XDragTo(CPoint(x, grip.y), CPoint(x, grip.y + drag.by), steps, [&] {
            // Multiplied before dividing, so the steps come out whole: -40 in 4 steps gives -10,
            // -20, -30, -40.
            const int offset = drag.by * ++step / steps;
            const int panel = height - offset;
            // Past a limit the line does not follow, and waiting for it would only run into the
            // time-out. In the second drag the panel goes 50, 40, 30 and the remaining steps
            // return here.
            if (panel < 30 || panel > 500)
                return;
            // The tracker is told heights in the pane's coordinates, while the drag is in the
            // screen's.
            const int lineY = pane->ScreenToClient(wxPoint(0, grip.y + offset)).y;
            platform::uitest::PumpUntil([&] { return !trackers.empty() && trackers.back() == lineY; });
        });
        EXPECT_TRUE(platform::uitest::PumpUntil([&] { return !moves.empty(); })) << drag.by;
        // One report for the whole drag, made of the total and not of the single steps.
        EXPECT_EQ(moves, std::vector<int>{drag.moved}) << drag.height << " dragged by " << drag.by;
    }
    frame->Destroy();
    PumpEvents();
}

} // namespace
