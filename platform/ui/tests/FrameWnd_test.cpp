/*
 * Checks how a frame's command table drives its menu bar, tool bar and buttons, and how program
 * command ids travel through wx and come back. The fixture builds a live frame whose command
 * handlers append the id they receive to m_calls, while update handlers read m_canSave and
 * m_toolbarShown; a test changes a flag, calls UpdateCommandUI and looks at the widgets. The
 * CommandIds tests do without the fixture and check the id mapping itself and the accelerator
 * entries that carry mapped ids.
 */
#include "platform/ResourceFormat.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Messages.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

using namespace platform;

namespace {

constexpr UINT kNew = 32000;
constexpr UINT kSave = 32002;
// 57643 and 59392 do not fit in a signed 16-bit number, unlike the other ids here. The mapping
// test expects 57643 to land between wxID_AUTO_LOWEST and wxID_AUTO_HIGHEST, while 32000 passes
// through unchanged.
constexpr UINT kUndo = 57643;
constexpr UINT kToolbar = 59392;
// SetUp gives this id a menu item and a button but no handler; the greying and dropped-command
// checks rest on that.
constexpr UINT kNoHandler = 32086;

wxBitmap ToolPicture() {
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), 40, 90, 160);
    return wxBitmap(image);
}

// A frame with a plain menu bar and tool bar built from the mapped ids, as the programs' own bars are.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // wx frees a top-level window through Destroy, which TearDown calls, so m_frame has to
        // point at a live frame whenever a test ends.
        m_frame = new CFrameWnd(nullptr, "commands");
        auto* menu = new wxMenu;
        for (const UINT id : {kNew, kSave, kUndo, kNoHandler})
            menu->Append(WxCommandId(id), wxString::Format(wxASCII_STR("command %u"), id));
        menu->AppendCheckItem(WxCommandId(kToolbar), wxASCII_STR("toolbar"));
        auto* bar = new wxMenuBar;
        bar->Append(menu, wxASCII_STR("File"));
        m_frame->SetMenuBar(bar);

        m_toolbar = m_frame->CreateToolBar();
        for (const UINT id : {kNew, kSave, kUndo})
            m_toolbar->AddTool(WxCommandId(id), wxString::Format(wxASCII_STR("%u"), id), ToolPicture());
        m_toolbar->AddTool(WxCommandId(kToolbar), wxASCII_STR("toolbar"), ToolPicture(), wxString(), wxITEM_CHECK);
        // Tools added to a wx tool bar take effect only with Realize, so it follows the last
        // AddTool.
        m_toolbar->Realize();
        m_button = new wxButton(m_frame, WxCommandId(kNoHandler), wxASCII_STR("button"));

        CCommandTable& commands = m_frame->Commands();
        for (const UINT id : {kNew, kSave, kUndo, kToolbar})
            commands.OnCommand(id, [this](UINT got) { m_calls.push_back(got); });
        // A range handler is given the id that came, not the start of the range: posting 20003
        // records 20003.
        commands.OnCommandRange(20000, 20024, [this](UINT got) { m_calls.push_back(got); });
        // The flag is read at each update, not at registration, so changing m_canSave and updating
        // again is enough to enable Save.
        commands.OnUpdate(kSave, [this](CCmdUI* ui) { ui->Enable(m_canSave); });
        commands.OnUpdate(kToolbar, [this](CCmdUI* ui) { ui->SetCheck(m_toolbarShown); });
        // Checking a plain item is asked for by handlers shared between menu items and buttons; it must not trip wx.
        commands.OnUpdate(kUndo, [](CCmdUI* ui) { ui->SetCheck(1); });
        m_frame->Show();
        uitest::PumpEvents();
    }
    void TearDown() override {
        m_frame->Destroy();
        uitest::PumpEvents();
    }
    bool MenuEnabled(UINT id) const { return m_frame->GetMenuBar()->IsEnabled(WxCommandId(id)); }
    bool ToolEnabled(UINT id) const { return m_toolbar->GetToolEnabled(WxCommandId(id)); }

    CFrameWnd* m_frame = nullptr;
    wxToolBar* m_toolbar = nullptr;
    wxButton* m_button = nullptr;
    std::vector<UINT> m_calls;
    bool m_canSave = false;
    bool m_toolbarShown = true;
};

} // namespace

TEST_F(FrameTest, UpdateHandlersGreyTheirMenuItemAndToolButton) {
    m_frame->UpdateCommandUI();
    EXPECT_FALSE(MenuEnabled(kSave));
    EXPECT_FALSE(ToolEnabled(kSave));
    for (const UINT id : {kNew, kUndo}) {
        // kNew has no update handler and the one for kUndo only sets a check, so having a command
        // handler is what keeps both enabled.
        EXPECT_TRUE(MenuEnabled(id)) << id;
        EXPECT_TRUE(ToolEnabled(id)) << id;
    }
    EXPECT_TRUE(m_frame->GetMenuBar()->IsChecked(WxCommandId(kToolbar)));
    EXPECT_TRUE(m_toolbar->GetToolState(WxCommandId(kToolbar)));
    // A menu item without any handler is greyed; a button is left as it is.
    EXPECT_FALSE(MenuEnabled(kNoHandler));
    EXPECT_TRUE(m_button->IsEnabled());

    m_canSave = true;
    m_toolbarShown = false;
    // The second pass shows that greying and check marks are undone as well as set.
    m_frame->UpdateCommandUI();
    EXPECT_TRUE(MenuEnabled(kSave));
    EXPECT_TRUE(ToolEnabled(kSave));
    EXPECT_FALSE(m_frame->GetMenuBar()->IsChecked(WxCommandId(kToolbar)));
    EXPECT_FALSE(m_toolbar->GetToolState(WxCommandId(kToolbar)));

    // Buttons follow update handlers too; the handler sees the program's id.
    UINT seen = 0;
    // Once its id has an update handler, the button is no longer left alone; the handler alone
    // disables and relabels it, with no command handler registered.
    m_frame->Commands().OnUpdate(kNoHandler, [&](CCmdUI* ui) {
        seen = ui->m_nID;
        ui->Enable(FALSE);
        ui->SetText("off");
    });
    m_frame->UpdateCommandUI();
    EXPECT_EQ(seen, kNoHandler);
    EXPECT_FALSE(m_button->IsEnabled());
    EXPECT_EQ(m_button->GetLabel(), wxASCII_STR("off"));
}

TEST_F(FrameTest, CommandsReachTheirHandlerWithTheProgramsId) {
    // Posted as menus and accelerators post them.
    for (const UINT id : {kNew, kUndo, kToolbar, 20003u, kNoHandler})
        uitest::PostCommand(m_frame, id);
    // kNoHandler was posted last and leaves no trace; the others arrive in the order posted, and
    // 57643 comes back as 57643 rather than as its wx id.
    EXPECT_EQ(m_calls, (std::vector<UINT>{kNew, kUndo, kToolbar, 20003u}));

    // Chosen from the menu, clicked on the tool bar and on a button.
    m_calls.clear();
    wxCommandEvent menu(wxEVT_MENU, WxCommandId(kUndo));
    menu.SetEventObject(m_frame->GetMenuBar()->GetMenu(0));
    // ProcessWindowEvent runs the handlers before it returns, so this part needs no pumping.
    m_frame->ProcessWindowEvent(menu);
    wxCommandEvent tool(wxEVT_TOOL, WxCommandId(kSave));
    tool.SetEventObject(m_toolbar);
    // Sent to the tool bar, not to the frame: wx command events climb from a window to its parents
    // until one handles them. The button's click below takes the same way.
    m_toolbar->ProcessWindowEvent(tool);
    m_frame->Commands().OnCommand(kNoHandler, [this](UINT got) { m_calls.push_back(got); });
    wxCommandEvent click(wxEVT_BUTTON, m_button->GetId());
    click.SetEventObject(m_button);
    m_button->ProcessWindowEvent(click);
    EXPECT_EQ(m_calls, (std::vector<UINT>{kUndo, kSave, kNoHandler}));

    // Nothing reaches a frame after it is destroyed.
    m_calls.clear();
    // kUndo has a handler that would record it, so an empty m_calls shows that the queued message
    // was dropped. Destroy has to come between the post and the pump.
    PostMessage(m_frame, WM_COMMAND, kUndo);
    m_frame->Destroy();
    uitest::PumpEvents();
    EXPECT_TRUE(m_calls.empty());
    // TearDown destroys m_frame, so a live frame takes the place of the destroyed one. m_toolbar
    // and m_button belonged to the old frame and must not be used from here on.
    m_frame = new CFrameWnd(nullptr, "again");
}

TEST(CommandIds, MappedIdsStayTheSameAndMapBack) {
    const int undo = WxCommandId(kUndo);
    EXPECT_EQ(WxCommandId(kUndo), undo);
    EXPECT_EQ(CommandIdOfWx(undo), kUndo);
    EXPECT_GE(undo, wxID_AUTO_LOWEST);
    EXPECT_LE(undo, wxID_AUTO_HIGHEST);
    EXPECT_EQ(WxCommandId(kNew), int(kNew));
    EXPECT_EQ(WxCommandId(0), 0);
    // A window may carry a mapped id like any other.
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("ids"));
    // wx itself hands out ids of this range to windows created with wxID_ANY; here one is given
    // explicitly and must still map back to 57643.
    auto* button = new wxButton(frame, undo, wxASCII_STR("undo"));
    EXPECT_EQ(CommandIdOfWx(button->GetId()), kUndo);
    frame->Destroy();
    uitest::PumpEvents();
    // -1 is wxID_ANY, which stands for no command and so gives 0.
    EXPECT_EQ(CommandIdOfWx(-1), 0u);
    EXPECT_EQ(CommandIdOfWx(wxID_OK), UINT(wxID_OK)) << "direct ids stay what they are";
}

TEST(CommandIds, AcceleratorsCarryTheMappedIds) {
    const std::vector<ACCEL> accelerators = {
        {kAccelVirtKey | kAccelControl, 'Z', WORD(kUndo)}, // Ctrl+Z, a virtual key
        {kAccelVirtKey | kAccelShift, 0x74, WORD(kNew)},   // Shift+F5
        {kAccelVirtKey, 0x2E, WORD(kSave)},                // Del
        {kAccelVirtKey | kAccelAlt, 0x61, WORD(kSave)},    // Alt+Num1
        {0, '+', WORD(kToolbar)},                          // a character
        {kAccelVirtKey, 0xE5, WORD(kSave)},                // a key wx has no code for
        {kAccelVirtKey, 'Q', 0},                           // no command
    };
    const std::vector<wxAcceleratorEntry> entries = WxAcceleratorEntries(accelerators);
    // Seven entries go in and five come out: the key without a wx code and the entry with command
    // 0 are dropped, and the rest keep their order. It is an ASSERT because the loop below indexes
    // expected, which has five elements, by the size of entries.
    ASSERT_EQ(entries.size(), 5u);
    struct Expected {
        int flags;
        int key;
        UINT command;
    };
    const Expected expected[] = {
        {wxACCEL_CTRL, 'Z', kUndo},        {wxACCEL_SHIFT, WXK_F5, kNew},   {wxACCEL_NORMAL, WXK_DELETE, kSave},
        {wxACCEL_ALT, WXK_NUMPAD1, kSave}, {wxACCEL_NORMAL, '+', kToolbar},
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].GetFlags(), expected[i].flags) << i;
        EXPECT_EQ(entries[i].GetKeyCode(), expected[i].key) << i;
        // The entry holds the wx id, so it is mapped back before comparing; for kUndo the two
        // numbers differ.
        EXPECT_EQ(CommandIdOfWx(entries[i].GetCommand()), expected[i].command) << i;
    }
    EXPECT_TRUE(WxAcceleratorTable(accelerators).IsOk());
}
