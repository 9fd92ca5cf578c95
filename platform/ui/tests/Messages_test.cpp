/*
 * Checks the message calls between windows: a registered name gives an id, SetMessageHandler ties
 * a function to a window and an id, SendMessage runs it at once and returns its result, and
 * PostMessage queues it. Posted messages arrive when a test calls DeliverPosted, so a test can
 * look at the state before and after delivery. The last test makes the same calls through
 * RegisteredMessage, which ties them to a name.
 */
#include "platform/CodePage.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Messages.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

using namespace platform;

namespace {

// Handling an event can queue another, so it goes round again while anything is pending; the limit
// of five ends it even if handlers keep posting.
void DeliverPosted() {
    for (int i = 0; i < 5 && wxTheApp->HasPendingEvents(); ++i)
        wxTheApp->ProcessPendingEvents();
}

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("messages"));
        // The panel is the frame's child and goes with it, so TearDown destroys only the frame.
        m_panel = new wxPanel(m_frame);
    }
    void TearDown() override {
        m_frame->Destroy();
        DeliverPosted();
    }
    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
};

} // namespace

TEST(RegisterWindowMessage, OneIdPerName) {
    const UINT color = RegisterWindowMessage("MsgColorChanged");
    const UINT soldering = RegisterWindowMessage("MsgPaintSoldering");
    const UINT solderingBlank = RegisterWindowMessage("MsgPaintSoldering ");
    const UINT cyrillic = RegisterWindowMessage(Utf8ToCp1251("СообщениеЁ"));
    // Windows gives registered messages ids from 0xC000 up, apart from the fixed system and
    // private ones.
    for (UINT id : {color, soldering, solderingBlank, cyrillic})
        EXPECT_GE(id, 0xC000u);
    EXPECT_NE(color, soldering);
    EXPECT_NE(soldering, solderingBlank);
    EXPECT_NE(cyrillic, color);

    struct Case {
        CString name;
        UINT id;
    } cases[] = {
        {"MsgColorChanged", color},
        {"MSGCOLORCHANGED", color},
        {"MsgPaintSoldering", soldering},
        {"MsgPaintSoldering ", solderingBlank},
        {Utf8ToCp1251("сообщениеё"), cyrillic},
        {"", 0},
    };
    // Letter case makes no difference, in Cyrillic either, but a trailing blank makes another
    // name, and an empty name gives 0 instead of an id.
    for (const auto& c : cases)
        EXPECT_EQ(RegisterWindowMessage(c.name), c.id) << c.name;
}

TEST_F(MessagesTest, SendReturnsTheHandlersResult) {
    const UINT add = RegisterWindowMessage("TestAdd");
    const UINT other = RegisterWindowMessage("TestOther");
    // The unsigned WPARAM is cast to the signed result type before adding, so 0 and -7 give -7.
    SetMessageHandler(m_panel, add, [](WPARAM w, LPARAM l) { return static_cast<LRESULT>(w) + l; });
    EXPECT_EQ(SendMessage(m_panel, add, 40, 2), 42);
    EXPECT_EQ(SendMessage(m_panel, add, 0, -7), -7);
    // 0 is also the answer when nothing handled the message, so a caller cannot tell that from a
    // handler returning 0.
    EXPECT_EQ(SendMessage(m_panel, other, 1, 1), 0) << "unhandled message";
    EXPECT_EQ(SendMessage(m_frame, add, 1, 1), 0) << "window without handlers";
    EXPECT_EQ(SendMessage(nullptr, add, 1, 1), 0);

    // A window has one handler per message: a second call replaces the first, and a null handler
    // removes it.
    SetMessageHandler(m_panel, add, [](WPARAM, LPARAM) { return LRESULT(5); });
    EXPECT_EQ(SendMessage(m_panel, add), 5) << "replaced";
    SetMessageHandler(m_panel, add, nullptr);
    EXPECT_EQ(SendMessage(m_panel, add), 0) << "removed";
}

TEST_F(MessagesTest, PostIsDeliveredAfterTheSenderReturnsInOrder) {
    const UINT first = RegisterWindowMessage("TestFirst");
    const UINT second = RegisterWindowMessage("TestSecond");
    std::vector<std::pair<WPARAM, LPARAM>> received;
    SetMessageHandler(m_panel, second, [&](WPARAM w, LPARAM l) {
        received.emplace_back(w, l);
        return LRESULT(0);
    });
    SetMessageHandler(m_panel, first, [&](WPARAM, LPARAM) {
        EXPECT_TRUE(PostMessage(m_panel, second, 1, 10));
        EXPECT_TRUE(PostMessage(m_panel, second, 2, 20));
        // Evaluated after both posts, so a result of 0 shows that neither was delivered while the
        // sender was still running.
        return LRESULT(received.size());
    });
    EXPECT_EQ(SendMessage(m_panel, first), 0);
    EXPECT_TRUE(received.empty());
    DeliverPosted();
    EXPECT_EQ(received, (std::vector<std::pair<WPARAM, LPARAM>>{{1, 10}, {2, 20}}));
    EXPECT_FALSE(PostMessage(nullptr, second));
}

TEST_F(MessagesTest, ADestroyedWindowReceivesNothing) {
    const UINT message = RegisterWindowMessage("TestToTheDead");
    int calls = 0;
    SetMessageHandler(m_panel, message, [&](WPARAM, LPARAM) { return LRESULT(++calls); });
    EXPECT_TRUE(PostMessage(m_panel, message));
    // wx deletes a child window at once, with its message still queued. m_panel dangles from here
    // on and must not be used; TearDown touches only the frame.
    m_panel->Destroy();
    DeliverPosted();
    EXPECT_EQ(calls, 0);

    // A top-level window is deleted later; from Destroy on it is already gone for messages.
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("closing"));
    SetMessageHandler(frame, message, [&](WPARAM, LPARAM) { return LRESULT(++calls); });
    EXPECT_TRUE(PostMessage(frame, message));
    frame->Destroy();
    // No events are processed between Destroy and these two calls, so the pointer still refers to
    // an existing frame.
    EXPECT_EQ(SendMessage(frame, message), 0);
    EXPECT_FALSE(PostMessage(frame, message));
    DeliverPosted();
    EXPECT_EQ(calls, 0);
}

TEST_F(MessagesTest, CommandIdsReachTheMenuHandler) {
    std::vector<int> commands;
    // Menu events carry the wx id, so it is mapped back to the program's id before it is recorded.
    m_frame->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { commands.push_back(int(CommandIdOfWx(e.GetId()))); });
    EXPECT_EQ(SendMessage(m_frame, WM_COMMAND, 32086), 0);
    // MAKELONG puts 57664 in the low word and 1, the mark of an accelerator, in the high word,
    // 123200 in all; only the low word is the command.
    EXPECT_TRUE(PostMessage(m_frame, WM_COMMAND, MAKELONG(57664, 1)));
    // The sent command is already here while the posted one still waits.
    EXPECT_EQ(commands, std::vector<int>{32086});
    DeliverPosted();
    EXPECT_EQ(commands, (std::vector<int>{32086, 57664}));
}

TEST_F(MessagesTest, ARegisteredMessageSendsAndPostsByItsName) {
    static constexpr RegisteredMessage kTestSum{"TestSum"};
    static constexpr RegisteredMessage kTestSumOtherCase{"TESTSUM"};
    static constexpr RegisteredMessage kTestNote{"TestNote"};
    EXPECT_STREQ(kTestSum.Name(), "TestSum");
    EXPECT_EQ(kTestSum.Id(), RegisterWindowMessage("TestSum"));
    // Two constants whose names differ only in case stand for one message and share its handlers.
    EXPECT_EQ(kTestSumOtherCase.Id(), kTestSum.Id());
    EXPECT_NE(kTestNote.Id(), kTestSum.Id());

    std::vector<std::pair<WPARAM, LPARAM>> notes;
    kTestSum.SetHandler(m_panel, [](WPARAM w, LPARAM l) { return static_cast<LRESULT>(w) + l; });
    kTestNote.SetHandler(m_panel, [&](WPARAM w, LPARAM l) {
        notes.emplace_back(w, l);
        return LRESULT(1);
    });
    EXPECT_EQ(kTestSum.Send(m_panel, 40, 2), 42);
    // Id() is an ordinary message id, so the wrapper and the plain functions can be mixed on one
    // window.
    EXPECT_EQ(SendMessage(m_panel, kTestSum.Id(), 1, 1), 2) << "the same handler under the plain call";
    EXPECT_EQ(kTestSum.Send(m_frame, 1, 1), 0) << "window without handlers";
    EXPECT_TRUE(kTestNote.Post(m_panel, 7, -1));
    EXPECT_FALSE(kTestNote.Post(nullptr));
    EXPECT_TRUE(notes.empty());
    DeliverPosted();
    EXPECT_EQ(notes, (std::vector<std::pair<WPARAM, LPARAM>>{{7, -1}}));

    kTestSum.SetHandler(m_panel, nullptr);
    EXPECT_EQ(kTestSum.Send(m_panel, 40, 2), 0) << "removed";
}
