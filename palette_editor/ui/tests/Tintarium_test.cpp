// The editor through its real start-up, with the user's folders in a temporary place, message boxes recorded
// and dialogs run by scripts.
#include "palette_editor/ColorSet.h"
#include "palette_editor/EditorLink.h"
#include "palette_editor/EditorSettings.h"
#include "palette_editor/RecentPalettes.h"
#include "palette_editor/ui/App.h"
#include "palette_editor/ui/ColorDlg.h"
#include "palette_editor/ui/ColorListCtrl.h"
#include "palette_editor/ui/MainFrame.h"
#include "palette_editor/ui/ShortcutDlg.h"
#include "palette_editor/ui/SmallDialogs.h"
#include "palette_editor/ui/tests/TintariumTestSupport.h"
#include "palette_editor/ui/testing/ColorListWindow.h"
#include "palette_editor/ui/testing/CommandRows.h"

#include "controls/ui/testing/ChooseMenuCommand.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ScreenGrab.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/ToolbarArrow.h"
#include "platform/ui/testing/TreeRows.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/QZ_RU.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/treelist.h>
#include <wx/listctrl.h>
#include <wx/statbmp.h>
#include <wx/statusbr.h>

namespace fs = std::filesystem;
using namespace tintarium;
using platform::uitest::CDialogScript;
using platform::uitest::PumpEvents;

namespace {

using tintarium_test::Color;
using tintarium_test::Cp;
using tintarium_test::Menu;
using tintarium_uitest::ColorList;
using tintarium_uitest::SelectedRow;

// Each test starts from the same palette file, t.bpl, with the rows C1 B2 A3 D4 E5. The helpers
// read what the list control shows, so a test compares what a user would see and not only the
// model behind it.
class Tintarium : public tintarium_test::TintariumTest {
protected:
    // The codes stand in neither rising nor falling order, so a sort in either direction changes
    // the rows. The trailing 0 leaves B2 and A3 unmarked, while C1, D4 and E5 take the default
    // mark of 1: three marked of five.
    void SetUp() override {
        SetUpFolders("tintarium", {Color(200, 10, 10, "C1"), Color(10, 200, 10, "B2", 0), Color(10, 10, 200, "A3", 0),
                                   Color(90, 90, 90, "D4"), Color(1, 2, 3, "E5")});
    }
    static CString Title(CMainFrame* frame) { return platform::FromWx(frame->GetTitle()); }
    // The codes the rows show, top to bottom (the code is the first column).
    static CString Codes(CMainFrame* frame) {
        // Each code is followed by a space, the last one too, so an expected string ends in a
        // space ("S1 ") and a list without rows gives "".
        CString s;
        for (long row = 0; row < ColorList(frame)->GetItemCount(); ++row)
            s += Shown(frame, row, 0) + " ";
        return s;
    }
    static CString Shown(CMainFrame* frame, int item, int column) {
        return platform::FromWx(ColorList(frame)->GetItemText(item, column));
    }

    // Stands in for the window of a second editor that has none. Its one override answers false
    // and leaves the path as it was, so a save that asks for a path gets none.
    class COtherHost : public tintarium::IPaletteViewHost {
    public:
        bool AskSavePath(UINT, CString&) override { return false; }
    };

    // A member of the fixture and not a local of the test, so it outlives the CPaletteWork that is
    // built on it in the test body.
    COtherHost m_otherHost;
};

namespace ui = platform::uitest;

// The entries of the Open button's pop-up menu, opened by a click on the button's arrow as a person opens it and
// read once it is up; a menu still up seconds later is closed, so the test never waits for a person. Empty when
// no menu came up by the time the click was handled.
std::vector<std::string> RecentMenuTexts(CMainFrame* frame) {
    std::vector<std::string> texts;
    // The arrow's place is optional. Without one the test is marked as failed and the empty list
    // goes back, so the dereference at the click is reached only with a real point.
    const std::optional<CPoint> arrow =
        ui::ToolDropDownArrow(ui::ChildOf<wxToolBar>(frame), platform::WxCommandId(ID_FILE_OPEN_PALETTE));
    EXPECT_TRUE(arrow.has_value()) << "the Open button has its arrow";
    if (!arrow)
        return texts;
    // These locals and texts are captured by reference in the timer's handler. They are declared
    // before the timer, so they are still alive when it is destroyed.
    bool read = false;
    int seen = 0, ticks = 0;
    wxTimer timer;
    // The handler works in two stages: it reads the menu on the second tick that finds it up and
    // presses Escape, and later ticks only watch the time. It is bound and started before the
    // click, so the menu can be read and closed even while PumpEvents is still busy with it.
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Counts from the start of the timer, ticks without a menu included, so the limit below
        // runs from about the time of the click and not from the menu's appearance.
        ++ticks;
        if (!ui::IsPopupMenuShown())
            return;
        // Placed and drawn: up for a tick already.
        if (!read && ++seen >= 2) {
            // Set before the items are read, so the following ticks skip this branch and the texts
            // are collected once. Those ticks fall through to the time limit, which also covers a
            // menu that stayed up after Escape.
            read = true;
            for (const ui::MenuItemOnScreen& item : ui::ShownPopupMenuItems())
                texts.push_back(item.text);
            ui::XPressKey(WXK_ESCAPE);
        } else if (ticks > 50) {
            // First reached on tick 51, at 100 ms a tick a little over five seconds after the
            // start.
            ui::CancelShownPopupMenu();
        }
    });
    timer.Start(100);
    ui::XClickAt(*arrow);
    PumpEvents();
    // With nothing read and no menu up there is nothing to wait for, and the empty list is
    // returned without delay. Otherwise the wait goes on until the texts are in and the menu is
    // gone, so the next click does not land on an open menu.
    if (read || ui::IsPopupMenuShown())
        ui::PumpUntil([&] { return read && !ui::IsPopupMenuShown(); }, 8000);
    timer.Stop();
    return texts;
}

// A point of a list's cell on the screen: `share` of the way across the cell, halfway down.
CPoint CellPointOf(wxListCtrl* list, int item, int column, double share = 0.5) {
    wxRect cell;
    EXPECT_TRUE(list->GetSubItemRect(item, column, cell, wxLIST_RECT_BOUNDS)) << item << " " << column;
    // The cell's rectangle is in the list's own coordinates and the mouse needs screen ones. A
    // cell at x 10, 80 wide, with a share of 0.5 gives 10 + 40 = 50; at y 20 and 18 high it gives
    // 20 + 9 = 29. Both are then moved by the list's place on the screen.
    const wxPoint at = list->ClientToScreen(
        wxPoint(cell.x + static_cast<int>(cell.width * share), cell.y + cell.height / 2));
    return CPoint(at.x, at.y);
}

// A point of a column's header on the screen, `share` of the way across it: the header stands above the first row.
CPoint HeaderPointOf(wxListCtrl* list, int column, double share = 0.5) {
    wxRect cell;
    EXPECT_TRUE(list->GetSubItemRect(0, column, cell, wxLIST_RECT_BOUNDS)) << column;
    // The top of row 0 is taken as the height of the header, so half of it is the header's middle:
    // a row starting at y 24 gives y 12. This needs at least one row and a list scrolled to the
    // top.
    const wxPoint at = list->ClientToScreen(wxPoint(cell.x + static_cast<int>(cell.width * share), cell.y / 2));
    return CPoint(at.x, at.y);
}

} // namespace

// Two runs of the editor in one process. The first lives in its own block, so its CApp is
// destroyed before the stored settings are read and before the second start. Later steps build on
// earlier ones: the edited row N9 is the one looked for in the saved file, and the row selected
// before saving is the one expected after the restart.
TEST_F(Tintarium, EditsUndoesSavesAndRemembersThePalette) {
    {
        CApp app;
        // The path is passed in quotes here, while other tests pass it bare; the editor has to
        // open the palette from either form.
        ASSERT_TRUE(app.InitInstance(Options({"\"" + m_palette + "\""})));
        CMainFrame* frame = platform::uitest::ShownTopLevel<tintarium::CMainFrame>();
        PumpEvents();
        EXPECT_EQ(Title(frame), Cp("Редактор палитры 1.3.09 - t.bpl"));
        ASSERT_EQ(ColorList(frame)->GetItemCount(), 5);
        EXPECT_EQ(Shown(frame, 0, 0), "C1");
        // Row 1 is B2, written with mark 0, so its mark column shows the empty brackets.
        EXPECT_EQ(Shown(frame, 1, 4), "[  ]");

        // Add by the colour dialog: after the selected row, the title marked.
        frame->SelectRow(0);
        {
            // The script is set up before the command is chosen, because the dialog opens and has
            // to be answered before Menu returns.
            CDialogScript script;
            script.When(CColorDlg::kTemplate)
                .Type(CColorDlg::IDC_MFG, "N9")
                .Type(CColorDlg::IDC_RED, "7")
                .Type(CColorDlg::IDC_GREEN, "8")
                .Type(CColorDlg::IDC_BLUE, "9")
                .Press(IDOK);
            Menu(frame, ID_ADD_COLOR);
        }
        EXPECT_EQ(Codes(frame), "C1 N9 B2 A3 D4 E5 ");
        EXPECT_EQ(SelectedRow(ColorList(frame)), 1);
        EXPECT_EQ(Title(frame), Cp("Редактор палитры 1.3.09 - t.bpl ***"));

        // A double click on the selected row edits its colour.
        ASSERT_TRUE(ui::HasXInput());
        ASSERT_TRUE(ui::AwaitReachable(ColorList(frame)));
        {
            CDialogScript script;
            script.When(CColorDlg::kTemplate).Type(CColorDlg::IDC_DESCRIPTION, "edited").Press(IDOK);
            ui::XDoubleClickAt(CellPointOf(ColorList(frame), 1, 0));
            // The double click goes through the X server and arrives later, so the test waits
            // until the script has been used up. The check after it turns a dialog that did not
            // open into a clear failure.
            ui::PumpUntil([&] { return script.Pending() == 0u; });
            EXPECT_EQ(script.Pending(), 0u) << "the double click opened the colour dialog";
        }
        EXPECT_EQ(ColorList(frame)->GetModel().GetItemEntry(1)->m_nick, "edited");

        // Delete, then undo and redo it.
        frame->SelectRow(0);
        {
            CDialogScript script;
            // Deleting asks first; this is the answer to that question. Undo and redo below bring
            // no box of their own.
            script.Answers({IDYES});
            Menu(frame, ID_DELETE_COLOR);
        }
        EXPECT_EQ(Codes(frame), "N9 B2 A3 D4 E5 ");
        Menu(frame, ID_EDIT_UNDO);
        EXPECT_EQ(Codes(frame), "C1 N9 B2 A3 D4 E5 ");
        Menu(frame, ID_EDIT_REDO);
        EXPECT_EQ(Codes(frame), "N9 B2 A3 D4 E5 ");

        // A click on a column's header sorts by that column; a second one, well apart so that it is no double
        // click, turns the order round.
        ASSERT_TRUE(ui::AwaitReachable(ColorList(frame)));
        ui::XClickAt(HeaderPointOf(ColorList(frame), 0, 0.3));
        // The first click puts the highest code on top, N9 E5 D4 B2 A3, and the second gives the
        // exact reverse. The wait ends as soon as the rows match; the EXPECT after it reports the
        // real order if they did not.
        ui::PumpUntil([&] { return Codes(frame) == "N9 E5 D4 B2 A3 "; });
        EXPECT_EQ(Codes(frame), "N9 E5 D4 B2 A3 ");
        ui::XClickAt(HeaderPointOf(ColorList(frame), 0, 0.7));
        ui::PumpUntil([&] { return Codes(frame) == "A3 B2 D4 E5 N9 "; });
        EXPECT_EQ(Codes(frame), "A3 B2 D4 E5 N9 ");

        PumpEvents();
        // C1 is deleted, so N9, D4 and E5 are the marked ones and B2 and A3 are not: 3 of 5. The
        // colour added through the dialog therefore counts as marked.
        EXPECT_EQ(platform::FromWx(frame->GetStatusBar()->GetStatusText(1)), Cp("отмечено 3 из 5 цветов"));

        // Save: the file holds the change; the title loses its mark.
        frame->SelectRow(1);
        Menu(frame, ID_FILE_SAVE_PALETTE);
        EXPECT_EQ(Title(frame), Cp("Редактор палитры 1.3.09 - t.bpl"));
        tintarium::CColorSet read;
        CString error;
        ASSERT_TRUE(read.ReadPaletteFile(m_palette, error));
        ASSERT_EQ(read.GetColorCount(), 5);
        // Index 4 is the last colour in the file. N9 stands there because the sort by header
        // reorders the palette that is saved, and not just the view of it.
        EXPECT_EQ(read.m_colors[4].m_mfgCode, "N9");
        EXPECT_EQ(read.m_colors[4].m_nick, "edited");

        // The start-up options: reopen the last palette.
        {
            CDialogScript script;
            script.When(CStartupOpt::kTemplate).Tick(CStartupOpt::IDC_REOPEN).Press(IDOK);
            Menu(frame, ID_STARTUP_OPTIONS);
        }
        // The window is taken out of the maximized state before it is sized, so that 640 by 480 is
        // its normal size and the settings hold m_maximized 0 with a rectangle 640 wide.
        frame->Maximize(false);
        PumpEvents();
        frame->SetSize(30, 40, 640, 480);
        PumpEvents();
        frame->Close();
        // Close only starts the end of a wxWidgets frame; the object is deleted when events are
        // handled. Pumping here lets that happen while the CApp still exists.
        PumpEvents();
    }
    // The key path is shared by the whole process. It is switched to the editor's for the two
    // loads and set back before the first ASSERT, since a failing ASSERT leaves the test at once
    // and would leave the path switched. That is why the result of Load is kept in a variable.
    SetApplicationKeyPath(GetEditorKeyPath());
    CEditorSettings stored;
    const bool loaded = stored.Load();
    CRecentPaletteList recent;
    recent.Load();
    SetApplicationKeyPath(ProgramKeyPath);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(stored.m_lastPalette, m_palette);
    EXPECT_TRUE(stored.m_reopenLast);
    EXPECT_EQ(stored.m_maximized, 0);
    EXPECT_EQ(stored.m_windowRect.right - stored.m_windowRect.left, 640);
    EXPECT_EQ(stored.m_selectedRow, 1);
    // The palette was both opened and saved under this path, yet the list holds it once.
    EXPECT_EQ(recent.GetEntries(), std::vector<CString>{m_palette});

    // Started again without arguments: the same palette, the same row.
    CApp again;
    // No palette is named on this start; t.bpl can come only from the settings, through the reopen
    // option ticked in the first run.
    ASSERT_TRUE(again.InitInstance(Options()));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<tintarium::CMainFrame>();
    EXPECT_EQ(Title(frame), Cp("Редактор палитры 1.3.09 - t.bpl"));
    EXPECT_EQ(SelectedRow(ColorList(frame)), 1);
    EXPECT_EQ(frame->GetSize().GetWidth(), 640);
    frame->Close();
    PumpEvents();
}

// Plays the sending editor against a real receiving one. Both kinds of message insert into the
// open palette: the single colour X goes on top, the palette with Y follows it, and the five old
// rows stay below in their order.
TEST_F(Tintarium, ColoursAndPalettesArriveFromAnotherEditor) {
    CApp app;
    ASSERT_TRUE(app.InitInstance(Options({m_palette})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<tintarium::CMainFrame>();
    // The other editor, as it sends: it finds this one listening.
    const auto peer = platform::Link::Find(TintariumWndClass);
    ASSERT_TRUE(peer);
    std::vector<BYTE> buffer;
    ASSERT_TRUE(WriteColorToBuffer(Color(5, 5, 5, "X"), buffer));
    // The structure holds only a pointer and a byte count, so buffer has to stay alive and
    // unchanged until Send returns.
    const COPYDATASTRUCT color{LINK_COLOR, static_cast<DWORD>(buffer.size()), buffer.data()};
    EXPECT_EQ(platform::Link::Send(*peer, color), TRUE);
    PumpEvents();
    EXPECT_EQ(Codes(frame), "X C1 B2 A3 D4 E5 ");

    tintarium::CColorSet other;
    other.AddColor(Color(6, 6, 6, "Y"));
    CString path;
    ASSERT_TRUE(MakeUuidFileName(".bpl", path));
    ASSERT_TRUE(other.SaveFile(path));
    // The size is the path's length plus one, so the closing zero travels with the text. The
    // const_cast is there because the structure's data pointer is not const.
    const COPYDATASTRUCT file{LINK_PALETTE_FILE, static_cast<DWORD>(path.size() + 1), const_cast<char*>(path.c_str())};
    EXPECT_EQ(platform::Link::Send(*peer, file), TRUE);
    PumpEvents();
    EXPECT_EQ(Codes(frame), "X Y C1 B2 A3 D4 E5 ");
    // The receiver deletes the file once it has taken the colours in, so the sender may not count
    // on it after Send.
    EXPECT_FALSE(fs::exists(platform::ToOsPath(path)));
    EXPECT_EQ(Title(frame), Cp("Редактор палитры 1.3.09 - t.bpl ***"));
    {
        CDialogScript script;
        // The received colours are unsaved changes, so closing asks about them. No ends the test
        // without writing t.bpl.
        script.Answers({IDNO});
        frame->Close();
        PumpEvents();
    }
}

TEST_F(Tintarium, SendsTheSelectedColourAndThePaletteToAnotherEditor) {
    // The other editor, in this process.
    CPaletteWork otherWork(m_otherHost);
    // The receiving side starts empty, so the counts below are exactly what arrived.
    otherWork.ClearPalette();
    CEditorLink otherLink(otherWork);
    platform::Link::Endpoint other;
    // Messages go from the endpoint to otherLink and from there into the palette of otherWork. The
    // lambda holds otherLink by reference; other is declared last of the three and so is destroyed
    // first.
    ASSERT_TRUE(
        other.Open(TintariumWndClass, [&](DWORD, const COPYDATASTRUCT& data) { return otherLink.OnCopyData(data); }));
    CApp app;
    ASSERT_TRUE(app.InitInstance(Options({m_palette})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<tintarium::CMainFrame>();
    frame->SelectRow(3);
    Menu(frame, ID_COPY_COLOR_TO_INSTANCE);
    ASSERT_EQ(otherWork.GetPalette().GetColorCount(), 1);
    EXPECT_EQ(otherWork.GetPalette().m_colors[0].m_mfgCode, "D4");
    Menu(frame, ID_COPY_PALETTE_TO_INSTANCE);
    // The colour sent before stays and the five of the palette are added to it: 1 + 5 = 6. Sending
    // leaves the sender's palette unchanged, so its title carries no mark.
    EXPECT_EQ(otherWork.GetPalette().GetColorCount(), 6);
    EXPECT_EQ(Title(frame), Cp("Редактор палитры 1.3.09 - t.bpl"));
    frame->Close();
    PumpEvents();
}

TEST_F(Tintarium, APaletteHandedOverGoesBackWhenTheEditorCloses) {
    ::CColorSet handed;
    for (CPaletteColor c : {Color(1, 2, 3, "H1", 0), Color(4, 5, 6, "H2", 0)}) {
        // Color gives each colour the palette name "t"; the handed palette is to carry none.
        c.m_paletteName.clear();
        handed.AddColor(c);
    }
    // The vector has its full size before the stream is laid over its memory. Resizing it later
    // would leave the stream pointing at freed memory.
    std::vector<BYTE> image(handed.GetBinarySize());
    CMemoryStream stream(image.data(), static_cast<uint32_t>(image.size()));
    ASSERT_TRUE(handed.WriteBinary(stream));
    // Stitchora, in this process: it answers the start notice with the palette and takes it back at the end.
    std::vector<BYTE> returned;
    platform::Link::Endpoint stitchora;
    // Opened before the editor starts, because the notice comes during InitInstance. The palette
    // is sent from inside the handler of that notice, so image has to be complete by now.
    ASSERT_TRUE(stitchora.Open(StitchoraWndClass, [&](DWORD, const COPYDATASTRUCT& data) -> LRESULT {
        if (data.dwData == LINK_START_NOTICE) {
            if (const auto editor = platform::Link::Find(TintariumWndClass)) {
                const COPYDATASTRUCT over{LINK_HAND_OVER, static_cast<DWORD>(image.size()), image.data()};
                platform::Link::Send(*editor, over);
            }
        } else if (data.dwData == LINK_HAND_BACK) {
            const auto* bytes = static_cast<const BYTE*>(data.lpData);
            // The bytes are copied out, so the test can read them after the handler has returned
            // and the sender's buffer may be gone.
            returned.assign(bytes, bytes + data.cbData);
        }
        return TRUE;
    }));
    CApp app;
    ASSERT_TRUE(app.InitInstance(Options()));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<tintarium::CMainFrame>();
    EXPECT_TRUE(frame->IsHandOver());
    EXPECT_EQ(Title(frame), Cp("Редактор палитры 1.3.09 - <Палитра для Дравик и лорн с Kelvra. Для передачи палитры "
                               "просто закройте приложение без ее сохранения>"));
    EXPECT_EQ(Codes(frame), "H1 H2 ");
    for (UINT command : {22777u, 22772u, 22778u, 22779u, 22799u}) {
        CCmdUI ui(command);
        // The commands' state is asked for directly, without opening a menu. In hand-over mode
        // these five have to be off.
        ui.DoUpdate(frame->Commands(), FALSE);
        EXPECT_EQ(ui.Enabled(), std::optional<bool>(false)) << command;
    }
    // Nothing marked: the window stays.
    platform::uitest::CBoxesOnScreen boxes;
    frame->Close();
    PumpEvents();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, Cp("Необходимо отметить один или более цветов"));
    ASSERT_TRUE(returned.empty());
    // Both colours came with mark 0, which is what held the first close back. With all marked, the
    // second close goes through and the count of boxes stays at one.
    Menu(frame, ID_MARK_ALL);
    frame->Close();
    PumpEvents();
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    ::CColorSet back;
    CMemoryStream read(returned.data(), static_cast<uint32_t>(returned.size()));
    ASSERT_TRUE(back.ReadBinary(read));
    ASSERT_EQ(back.GetColorCount(), 2);
    EXPECT_EQ(back.m_colors[1].m_mfgCode, "H2");
    // H2 was sent with mark 0 and comes back with 1, so the bytes returned are the edited palette
    // and not an echo of the ones sent.
    EXPECT_EQ(back.m_colors[1].m_enabled, 1);
}

TEST_F(Tintarium, ShortcutKeysAreEditedStoredAndApplied) {
    CApp app;
    ASSERT_TRUE(app.InitInstance(Options()));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<tintarium::CMainFrame>();
    {
        CDialogScript script;
        script.When(CCustShortcutKeyDlg::kTemplate)
            .Then([](platform::uitest::IModalWindow& window) {
                auto* dialog = dynamic_cast<CCustShortcutKeyDlg*>(window.GetModalWindow());
                // An ASSERT inside the lambda returns from the lambda only, not from the test
                // body, so the checks after Menu still run.
                ASSERT_NE(dialog, nullptr);
                auto* tree = dynamic_cast<wxTreeListCtrl*>(dialog->GetDlgItem(CCustShortcutKeyDlg::IDC_TREE));
                ASSERT_NE(tree, nullptr);
                // Rows are found by the text of their command, so the test does not depend on the
                // order of the commands in a tab.
                const auto select = [tree](UINT command) {
                    return platform::uitest::XClickTreeListRow(tree, tintarium_uitest::CommandRowText(command));
                };
                const auto shownKey = [tree](UINT command) {
                    return platform::uitest::TreeListRowText(tree, tintarium_uitest::CommandRowText(command), 1);
                };
                // The first tab, "Файл": its commands without the mnemonic and tab parts.
                ASSERT_TRUE(select(ID_FILE_SAVE_PALETTE));
                EXPECT_TRUE(dialog->GetDlgItem(CCustShortcutKeyDlg::IDC_KEY)->IsEnabled());
                // The key goes to the selected row, so a selection has to come first. The first
                // argument is the modifier: 2 with 'S' shows as Ctrl+S, and 0 with 116 shows as
                // F5.
                dialog->TakeKey(2, 'S');
                EXPECT_EQ(shownKey(ID_FILE_SAVE_PALETTE), wxASCII_STR("Ctrl+S"));
                platform::uitest::SelectTab(dialog->GetDlgItem(CCustShortcutKeyDlg::IDC_TABS), 1);
                ASSERT_TRUE(select(ID_ADD_COLOR));
                dialog->TakeKey(0, 116);
                ASSERT_TRUE(select(ID_DELETE_COLOR));
                // The same key for a second command is refused with a message: Delete stays
                // without a key and Add keeps F5. That leaves two records, Ctrl+S and F5.
                dialog->TakeKey(0, 116);
                EXPECT_EQ(shownKey(ID_DELETE_COLOR), wxString());
                EXPECT_EQ(shownKey(ID_ADD_COLOR), wxASCII_STR("F5"));
            })
            .Answers({IDOK})
            .Press(IDOK);
        Menu(frame, ID_SHORTCUT_KEYS);
        ASSERT_EQ(script.Recorder().Boxes().size(), 1u);
        EXPECT_EQ(script.Recorder().Boxes()[0].text,
                  "This hot key already has been assigned to the command\n" + Cp("Удалить..."));
    }
    EXPECT_EQ(frame->GetShortcuts().GetRecords().size(), 2u);
    SetApplicationKeyPath(GetEditorKeyPath());
    CAcceleratorStore stored;
    // Read while the window is still open, so the keys must have been stored when the dialog was
    // confirmed, not at closing. As in the first test, the key path is set back before any check.
    const bool loaded = stored.LoadFromRegistry();
    SetApplicationKeyPath(ProgramKeyPath);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(stored.GetRecords(), frame->GetShortcuts().GetRecords());
    frame->Close();
    PumpEvents();
}

TEST_F(Tintarium, AboutBoxAndColumnChoice) {
    CApp app;
    ASSERT_TRUE(app.InitInstance(Options({m_palette})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<tintarium::CMainFrame>();
    {
        CString version;
        CDialogScript script;
        // Starts at -1, so a picture that was not found or could not be grabbed differs from one
        // that was grabbed and has no coloured pixels (0).
        int iconPixels = -1;
        bool linkFont = false;
        script.When(CAboutDlg::kTemplate)
            .Read(CAboutDlg::IDC_VERSION, version)
            .Then([&](platform::uitest::IModalWindow& window) {
                auto* dialog = dynamic_cast<CAboutDlg*>(window.GetModalWindow());
                ASSERT_NE(dialog, nullptr);
                PumpEvents();
                // The program's icon at the top left: its coloured squares on the screen.
                for (wxWindow* child : dialog->GetHostWindow()->GetChildren())
                    if (auto* picture = dynamic_cast<wxStaticBitmap*>(child)) {
                        std::vector<COLORREF> pixels;
                        const wxRect r = picture->GetScreenRect();
                        if (platform::uitest::PumpUntil([&] {
                                // Emptied on each try, so a repeated grab does not count the
                                // pixels of the one before.
                                pixels.clear();
                                // The right and bottom of a wxRect are its last pixels, while
                                // those of a CRect lie one beyond, hence the + 1: x 10 and width
                                // 32 give GetRight 41 and a CRect right of 42.
                                return platform::GrabScreenRect(CRect(r.x, r.y, r.GetRight() + 1, r.GetBottom() + 1),
                                                                pixels) &&
                                       (iconPixels = static_cast<int>(std::count_if(
                                            pixels.begin(), pixels.end(), [](COLORREF c) {
                                                // A pixel counts as coloured when its strongest and
                                                // weakest channels differ by more than 100: (200,
                                                // 10, 10) differs by 190 and counts, the grey (90,
                                                // 90, 90) by 0 and does not. A plain dialog
                                                // background therefore adds nothing.
                                                return std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) -
                                                           std::min({GetRValue(c), GetGValue(c), GetBValue(c)}) >
                                                       100;
                                            }))) > 100;
                            }))
                            break;
                    }
                // The font is read while the dialog is open and only the verdict is carried out in
                // linkFont, since the control belongs to the dialog.
                const wxFont font = dialog->GetDlgItem(CAboutDlg::IDC_LINK)->GetFont();
                linkFont = font.GetWeight() == wxFONTWEIGHT_BOLD && font.GetStyle() == wxFONTSTYLE_ITALIC &&
                           font.GetUnderlined();
            })
            .Press(IDOK);
        Menu(frame, ID_APP_ABOUT);
        EXPECT_EQ(version.rfind(Cp("Версия: ")), 0u);
        EXPECT_GT(iconPixels, 100) << "the program's icon beside the title";
        EXPECT_TRUE(linkFont) << "the web address in its bold, italic, underlined font";
    }
    {
        CDialogScript script;
        script.When(CSelectDisplayingColumnsDlg::kTemplate)
            .Then([](platform::uitest::IModalWindow& window) {
                auto* dialog = dynamic_cast<CSelectDisplayingColumnsDlg*>(window.GetModalWindow());
                ASSERT_NE(dialog, nullptr);
                // The swatch column (last of the others) to the end of the used ones; gloss out.
                dialog->DropColumn(CColumnChoice::OTHER, 18, CColumnChoice::USED, -1);
                dialog->DropColumn(CColumnChoice::USED, 2, CColumnChoice::OTHER, -1);
            })
            .Tick(CSelectDisplayingColumnsDlg::IDC_REMEMBER)
            .Press(IDOK);
        Menu(frame, ID_CHOOSE_COLUMNS);
    }
    const CColorListModel& list = ColorList(frame)->GetModel();
    // Five columns were in use. The swatch makes six, and taking out index 2 makes five again: the
    // article column moves up from index 3 to 2 and the swatch ends at 4.
    ASSERT_EQ(list.GetColumns().size(), 5u);
    EXPECT_EQ(list.GetColumns()[2].id, COLUMN_ARTICLE);
    EXPECT_EQ(list.GetColumns()[4].id, COLUMN_SWATCH);
    EXPECT_TRUE(list.GetRememberSelection());
    EXPECT_EQ(ColorList(frame)->GetColumnCount(), 5);
    EXPECT_EQ(ColorList(frame)->GetItemCount(), 5);
    frame->Close();
    PumpEvents();
}

// Every column the chooser offers, chosen, is there at the next start; the sorted column's header keeps its
// marker after the choice.
TEST_F(Tintarium, EveryChosenColumnComesBackAndTheSortedHeaderKeepsItsMarker) {
    const auto header = [](CMainFrame* frame, int column) {
        wxListItem item;
        // GetColumn fills in only the parts named in the mask; without the text bit the title
        // would come back empty.
        item.SetMask(wxLIST_MASK_TEXT);
        ColorList(frame)->GetColumn(column, item);
        return platform::FromWx(item.GetText());
    };
    {
        CApp app;
        ASSERT_TRUE(app.InitInstance(Options({m_palette})));
        PumpEvents();
        CMainFrame* frame = platform::uitest::ShownTopLevel<tintarium::CMainFrame>();
        CDialogScript script;
        script.When(CSelectDisplayingColumnsDlg::kTemplate)
            .Then([](platform::uitest::IModalWindow& window) {
                auto* dialog = dynamic_cast<CSelectDisplayingColumnsDlg*>(window.GetModalWindow());
                ASSERT_NE(dialog, nullptr);
                // Five columns are in use at first, so COLUMN_COUNT - 5 are left in the other
                // list. Each move takes index 0, because the list shrinks and the next column
                // slides into that place.
                for (int i = 0; i < COLUMN_COUNT - 5; ++i)
                    dialog->DropColumn(CColumnChoice::OTHER, 0, CColumnChoice::USED, -1);
            })
            .Press(IDOK);
        Menu(frame, ID_CHOOSE_COLUMNS);
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_EQ(ColorList(frame)->GetColumnCount(), COLUMN_COUNT);
        EXPECT_EQ(header(frame, 0), CColorListModel::GetColumnTitle(COLUMN_MFG) + " ^");
        EXPECT_EQ(Shown(frame, 0, 0), "A3") << "sorted by the code";
        frame->Close();
        PumpEvents();
    }
    CApp again;
    ASSERT_TRUE(again.InitInstance(Options({m_palette})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<tintarium::CMainFrame>();
    EXPECT_EQ(ColorList(frame)->GetModel().GetColumns().size(), static_cast<size_t>(COLUMN_COUNT));
    EXPECT_EQ(ColorList(frame)->GetColumnCount(), COLUMN_COUNT);
    frame->Close();
    PumpEvents();
}

// Save As proposes the palette's own file; an empty file is no palette and is refused as a damaged one.
TEST_F(Tintarium, SaveAsProposesTheFileAndAnEmptyFileIsRefused) {
    CApp app;
    ASSERT_TRUE(app.InitInstance(Options({m_palette})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<tintarium::CMainFrame>();
    platform::uitest::CScriptedCommonDialogs dialogs;
    platform::uitest::CBoxesOnScreen boxes;
    boxes.Answer(IDOK);
    // A cancelled dialog is still recorded as a request, so the proposed name and folder can be
    // checked without a file being written.
    dialogs.CancelFileDialog();
    frame->ExecuteCommand(ID_FILE_SAVE_PALETTE_AS);
    ASSERT_EQ(dialogs.FileRequests().size(), 1u);
    EXPECT_EQ(dialogs.FileRequests()[0].fileName, "t.bpl");
    // Joining an empty name gives the folder a closing separator. Paths with and without one do
    // not compare equal, so this form is needed to match the proposed folder.
    EXPECT_EQ(fs::path(platform::ToOsPath(dialogs.FileRequests()[0].folder)), m_dir / "");

    std::ofstream(m_dir / "empty.bpl", std::ios::binary).close();
    dialogs.ChooseFile((m_dir / "empty.bpl").string());
    frame->ExecuteCommand(ID_FILE_OPEN_PALETTE);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, Cp("Ошибка загрузки палитры\nФайл поврежден или не является файлом палитры."));
    // The refused file leaves the palette opened before as it was, title and rows alike.
    EXPECT_EQ(Title(frame), Cp("Редактор палитры 1.3.09 - t.bpl"));
    EXPECT_EQ(ColorList(frame)->GetItemCount(), 5);
    EXPECT_TRUE(dialogs.Done());
    frame->Close();
    PumpEvents();
}

TEST_F(Tintarium, OpenSaveAsCsvImportAndRecentPalettes) {
    CApp app;
    ASSERT_TRUE(app.InitInstance(Options()));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<tintarium::CMainFrame>();
    EXPECT_EQ(Title(frame), Cp("Редактор палитры 1.3.09 - Новая палитра"));
    platform::uitest::CScriptedCommonDialogs dialogs;
    platform::uitest::CBoxesOnScreen boxes;

    dialogs.ChooseFile((m_dir / "t.bpl").string());
    frame->ExecuteCommand(ID_FILE_OPEN_PALETTE);
    EXPECT_EQ(Title(frame), Cp("Редактор палитры 1.3.09 - t.bpl"));
    ASSERT_EQ(dialogs.FileRequests().size(), 1u);
    EXPECT_EQ(dialogs.FileRequests()[0].title, Cp("Выбрать файл палитры"));

    // Save as: the file and the title follow the chosen name; the colours take the new palette name.
    dialogs.ChooseFile((m_dir / "copy").string());
    // The answer to the question whether the colours should take the new palette name. It has to
    // be queued before the command, as has the file choice above it.
    boxes.Answer(IDYES);
    frame->ExecuteCommand(ID_FILE_SAVE_PALETTE_AS);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.rfind(Cp("Цвет <C1> связан с палитрой <t>.")), 0u);
    {
        tintarium::CColorSet written;
        CString error;
        // The name was chosen as "copy", without an extension; the file is written as copy.bpl,
        // and the colours' palette name is the bare "copy".
        ASSERT_TRUE(written.ReadPaletteFile(platform::FromOsPath((m_dir / "copy.bpl").string()), error));
        ASSERT_EQ(written.GetColorCount(), 5);
        EXPECT_EQ(written.m_colors[4].m_paletteName, "copy");
    }
    EXPECT_EQ(Title(frame), Cp("Редактор палитры 1.3.09 - copy.bpl"));
    EXPECT_TRUE(fs::exists(m_dir / "copy.bpl"));

    // A CSV file that breaks the form: the palette stays and the message says what the form is.
    std::ofstream(m_dir / "bad.csv") << "1;2;3;\n4;5\n";
    // The second line, "4;5", has two fields where the first has three and a closing semicolon.
    // The temporary stream is closed at the end of its statement, so the file is complete before
    // the import reads it.
    dialogs.ChooseFile((m_dir / "bad.csv").string());
    frame->ExecuteCommand(ID_FILE_IMPORT_CSV);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text.rfind(Cp("CSV файл не может быть преобразован в файл палитры.")), 0u);
    EXPECT_EQ(ColorList(frame)->GetItemCount(), 5);
    std::ofstream(m_dir / "good.csv") << "1;2;3;\n4;5;6;\n";
    dialogs.ChooseFile((m_dir / "good.csv").string());
    frame->ExecuteCommand(ID_FILE_IMPORT_CSV);
    // The import replaces the palette instead of adding to it: two rows, not seven. The result
    // belongs to no file yet, so the title names a new palette and carries the mark of unsaved
    // changes.
    EXPECT_EQ(ColorList(frame)->GetItemCount(), 2);
    EXPECT_EQ(Title(frame), Cp("Редактор палитры 1.3.09 - Новая палитра ***"));

    // The recent list in the Open button's menu: the latest first; a file that is gone leaves the list with a
    // message.
    EXPECT_EQ(RecentMenuTexts(frame), (std::vector<std::string>{(m_dir / "t.bpl").string()}));
    // The file goes while its entry is still in the list, so choosing the entry meets a missing
    // file.
    fs::remove(m_dir / "t.bpl");
    boxes.Answer(IDNO); // the imported palette is not saved
    frame->ExecuteCommand(ID_RECENT_PALETTE_FIRST);
    EXPECT_TRUE(RecentMenuTexts(frame).empty());
    EXPECT_EQ(boxes.Boxes().back().text, Cp("Файл\n") + m_palette + Cp("\nне существует"));
    EXPECT_TRUE(dialogs.Done());
    // The argument true means the close may not be refused, so the test ends whatever the state of
    // the palette.
    frame->Close(true);
    PumpEvents();
}

namespace {

// The codes as they stand on disk, in file order. A file that cannot be read gives an empty list,
// which fails a comparison with any expected codes.
std::vector<CString> CodesInFile(const CString& path) {
    tintarium::CColorSet read;
    CString error;
    std::vector<CString> codes;
    if (read.ReadPaletteFile(path, error))
        for (const CPaletteColor& c : read.m_colors)
            codes.push_back(c.m_mfgCode);
    return codes;
}

} // namespace

TEST_F(Tintarium, UndoNeverCarriesAnotherPalettesColoursIntoTheOpenedOne) {
    tintarium::CColorSet small;
    small.AddColor(Color(7, 7, 7, "S1"));
    const CString other = platform::FromOsPath((m_dir / "other.bpl").string());
    ASSERT_TRUE(small.SaveFile(other));

    CApp app;
    ASSERT_TRUE(app.InitInstance(Options({m_palette})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<tintarium::CMainFrame>();
    platform::uitest::CScriptedCommonDialogs dialogs;
    platform::uitest::CBoxesOnScreen boxes;

    // Two changes to the first palette: two steps to undo.
    for (int i = 0; i < 2; ++i) {
        // Row 0 is deleted twice, so C1 goes first and then B2, which has moved up. Each pass
        // queues its own Yes.
        frame->SelectRow(0);
        boxes.Answer(IDYES);
        Menu(frame, ID_DELETE_COLOR);
    }
    EXPECT_EQ(Codes(frame), "A3 D4 E5 ");

    // Another palette, its changes thrown away.
    boxes.Answer(IDNO);
    dialogs.ChooseFile((m_dir / "other.bpl").string());
    Menu(frame, ID_FILE_OPEN_PALETTE);
    EXPECT_EQ(Codes(frame), "S1 ");
    CCmdUI undo(ID_EDIT_UNDO);
    undo.DoUpdate(frame->Commands(), FALSE);
    EXPECT_EQ(undo.Enabled(), std::optional<bool>(false));
    // Undo is chosen as often as the first palette had steps. One step left over from it would put
    // its colours into this palette.
    Menu(frame, ID_EDIT_UNDO);
    Menu(frame, ID_EDIT_UNDO);
    EXPECT_EQ(Codes(frame), "S1 ");
    EXPECT_EQ(Title(frame), Cp("Редактор палитры 1.3.09 - other.bpl"));
    Menu(frame, ID_FILE_SAVE_PALETTE);
    EXPECT_EQ(CodesInFile(other), std::vector<CString>{"S1"});
    // The two deletions were thrown away when the other palette was opened, so the first file
    // still has all five colours.
    EXPECT_EQ(CodesInFile(m_palette), (std::vector<CString>{"C1", "B2", "A3", "D4", "E5"}));

    // A change to the opened palette is undone within it.
    frame->SelectRow(0);
    boxes.Answer(IDYES);
    Menu(frame, ID_DELETE_COLOR);
    EXPECT_EQ(Codes(frame), "");
    Menu(frame, ID_EDIT_UNDO);
    // There was one change, so the first undo brings S1 back and the second has to find nothing
    // further to undo.
    Menu(frame, ID_EDIT_UNDO);
    EXPECT_EQ(Codes(frame), "S1 ");

    // A new palette starts without history too.
    boxes.Answer(IDNO);
    Menu(frame, ID_FILE_NEW_PALETTE);
    undo.DoUpdate(frame->Commands(), FALSE);
    EXPECT_EQ(undo.Enabled(), std::optional<bool>(false));
    EXPECT_TRUE(dialogs.Done());
    frame->Close(true);
    PumpEvents();
}

TEST_F(Tintarium, ARenamedPaletteAsksAboutItsColoursOncePerSave) {
    const CString renamed = platform::FromOsPath((m_dir / "renamed.bpl").string());
    // The copy has a new file name while its colours still say palette "t". This difference is
    // what the save asks about.
    fs::copy_file(m_dir / "t.bpl", m_dir / "renamed.bpl");
    CApp app;
    ASSERT_TRUE(app.InitInstance(Options({renamed})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<tintarium::CMainFrame>();
    // Reads the file again on each call, so it shows what was saved and not what the window holds.
    // A file that cannot be read gives "".
    const auto names = [&] {
        CString s;
        tintarium::CColorSet read;
        CString error;
        if (read.ReadPaletteFile(renamed, error))
            for (const CPaletteColor& c : read.m_colors)
                s += c.m_paletteName + " ";
        return s;
    };

    // Edits ask nothing; the save asks once, and No keeps the colours' palette.
    {
        CDialogScript script;
        frame->SelectRow(1);
        script.When(CColorDlg::kTemplate).Type(CColorDlg::IDC_DESCRIPTION, "first").Press(IDOK);
        Menu(frame, ID_EDIT_COLOR);
        frame->SelectRow(2);
        script.When(CColorDlg::kTemplate).Type(CColorDlg::IDC_DESCRIPTION, "second").Press(IDOK);
        Menu(frame, ID_EDIT_COLOR);
        EXPECT_TRUE(script.Recorder().Boxes().empty());
        script.Answers({IDNO});
        Menu(frame, ID_FILE_SAVE_PALETTE);
        // C1, D4 and E5 still belong to "t", yet one question covers all three and names the first
        // of them.
        ASSERT_EQ(script.Recorder().Boxes().size(), 1u);
        EXPECT_EQ(script.Recorder().Boxes()[0].text.rfind(Cp("Цвет <C1> связан с палитрой <t>.")), 0u);
    }
    // The edited colours take the file's name as the colour dialog gives it.
    EXPECT_EQ(names(), "t renamed renamed t t ");
    EXPECT_EQ(Title(frame), Cp("Редактор палитры 1.3.09 - renamed.bpl"));

    // Yes renames every row, and the next save has nothing to ask, a colour added meanwhile included.
    {
        CDialogScript script;
        frame->SelectRow(0);
        script.When(CColorDlg::kTemplate).Type(CColorDlg::IDC_DESCRIPTION, "third").Press(IDOK);
        Menu(frame, ID_EDIT_COLOR);
        script.Answers({IDYES});
        Menu(frame, ID_FILE_SAVE_PALETTE);
        EXPECT_EQ(script.Recorder().Boxes().size(), 1u);
        EXPECT_EQ(names(), "renamed renamed renamed renamed renamed ");
        // The rows in the window are renamed along with the file, which is why the next save finds
        // no difference to ask about.
        EXPECT_EQ(ColorList(frame)->GetModel().GetItemEntry(3)->m_paletteName, "renamed");
        script.When(CColorDlg::kTemplate)
            .Type(CColorDlg::IDC_MFG, "N9")
            .Type(CColorDlg::IDC_RED, "7")
            .Press(IDOK);
        Menu(frame, ID_ADD_COLOR);
        Menu(frame, ID_FILE_SAVE_PALETTE);
        // The count is still the one from the save before: N9 took the file's name when it was
        // added, so this save asked nothing and wrote six equal names.
        EXPECT_EQ(script.Recorder().Boxes().size(), 1u);
        EXPECT_EQ(names(), "renamed renamed renamed renamed renamed renamed ");
    }
    frame->Close();
    PumpEvents();
}

// On a full disk the palette's undo snapshot cannot be written: the change still happens and the user hears that
// it cannot be undone; an undo that cannot keep the palette shown for redo is not made and says so. With room
// again, undo works as before.
TEST_F(Tintarium, AnUndoSnapshotThatCannotBeWrittenKeepsThePaletteAndSaysSo) {
    CApp app;
    ASSERT_TRUE(app.InitInstance(Options({"\"" + m_palette + "\""})));
    CMainFrame* frame = platform::uitest::ShownTopLevel<tintarium::CMainFrame>();
    PumpEvents();
    const auto deleteFirst = [frame](CDialogScript& script) {
        frame->SelectRow(0);
        // Yes is for the delete question. The OK is for the message about the snapshot, which
        // comes only when the disk is full; in the first use it is left over and goes with its
        // script.
        script.Answers({IDYES, IDOK});
        Menu(frame, ID_DELETE_COLOR);
    };
    {
        CDialogScript script;
        deleteFirst(script);
        EXPECT_EQ(script.Recorder().Boxes().size(), 1u) << "the question only";
    }
    EXPECT_EQ(Codes(frame), "B2 A3 D4 E5 ");
    {
        // The limit holds for this block only. Its end gives the room back before the last undo,
        // so the block's extent is part of the test.
        const platform::testing::ScopedFileSizeLimit full(16);
        CDialogScript script;
        deleteFirst(script);
        EXPECT_EQ(Codes(frame), "A3 D4 E5 ");
        Menu(frame, ID_EDIT_UNDO);
        EXPECT_EQ(Codes(frame), "A3 D4 E5 ");
        const auto& boxes = script.Recorder().Boxes();
        // One box for each event, in order: the delete question, the snapshot that failed, the
        // undo that was refused.
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[1].text, Cp("Не удалось записать копию палитры для отмены.\nПалитра цела, но это изменение "
                                    "нельзя будет отменить.\nФайл слишком велик"));
        EXPECT_EQ(boxes[2].text, Cp("Не удалось записать копию палитры для отмены.\nОтмена не выполнена, палитра "
                                    "осталась как была.\nФайл слишком велик"));
    }
    Menu(frame, ID_EDIT_UNDO);
    // A single undo brings back both colours. Deleting C1 left a snapshot of all five rows and
    // deleting B2 left none, so the only step in the history leads straight to the full palette.
    EXPECT_EQ(Codes(frame), "C1 B2 A3 D4 E5 ");
    frame->Close(true);
    PumpEvents();
}

// A damaged settings store is set aside at the start, and the editor says where it went over its window.
class TintariumOnDamagedSettings : public Tintarium {
protected:
    // SetUpFolders calls this after it has pointed the user's folders to the temporary place and
    // before the palette is saved. The parent folder is created here because nothing has used the
    // store yet, and a stream cannot create folders.
    void BeforeTheFirstSettings() override {
        const fs::path db = platform::SettingsStore::DefaultPath();
        fs::create_directories(db.parent_path());
        std::ofstream(db, std::ios::binary | std::ios::trunc) << std::string(5000, '\x5A');
    }
};

TEST_F(TintariumOnDamagedSettings, ADamagedSettingsStoreIsSetAsideAndTold) {
    const fs::path db = platform::SettingsStore::DefaultPath();
    // Made before the editor, because the message comes during its start and would otherwise wait
    // on the screen for a person.
    platform::uitest::CBoxesOnScreen boxes;
    CApp app;
    ASSERT_TRUE(app.InitInstance(Options()));
    PumpEvents();
    std::string aside;
    // Takes the name that begins with the prefix and ends in a digit: "settings.db.damaged-1"
    // fits, while one with a further ending such as "settings.db.damaged-1-wal" is passed over.
    for (const auto& entry : fs::directory_iterator(db.parent_path()))
        if (const std::string n = entry.path().filename().string();
            n.rfind("settings.db.damaged-", 0) == 0 && n.back() >= '0' && n.back() <= '9')
            aside = entry.path().string();
    ASSERT_FALSE(aside.empty());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The box holds CP1251 text, while the path found on disk and the literals here are UTF-8, so
    // the text is converted before it is searched.
    const std::string text = platform::Cp1251ToUtf8(boxes.Boxes()[0].text);
    EXPECT_EQ(text.rfind("Файл настроек программы повреждён", 0), 0u) << text;
    EXPECT_NE(text.find(aside), std::string::npos) << text;
    EXPECT_NE(text.find("перенесено значений: 0"), std::string::npos) << text;
    EXPECT_EQ(boxes.Boxes()[0].flags & MB_ICONMASK, MB_ICONEXCLAMATION);
    platform::uitest::ShownTopLevel<tintarium::CMainFrame>()->Close();
    PumpEvents();
}
