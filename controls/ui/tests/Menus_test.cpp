// The program's menus on screen: context menus driven by keys, the owner's update handlers, and the menu bar.

#include "controls/ui/OfficeMenuBar.h"
#include "controls/ui/OfficeMenuPopup.h"
#include "controls/ui/testing/OpenMenuEntry.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Messages.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

namespace {

using platform::uitest::PumpEvents;

// Appends the low byte first, as the menu template is stored: 100 becomes the bytes 100 and 0.
void Word(std::vector<BYTE>& out, WORD w) {
    out.push_back(BYTE(w & 0xFF));
    out.push_back(BYTE(w >> 8));
}
// Writes one word for each UTF-16 unit and a closing zero word, so "Four" takes ten bytes.
void Text(std::vector<BYTE>& out, std::u16string_view text) {
    for (char16_t c : text)
        Word(out, c);
    Word(out, 0);
}
// &File: One, Three; &Edit: Four.
std::vector<BYTE> BarTemplate() {
    std::vector<BYTE> t;
    // The template's header: version 0 and no further header bytes before the first entry.
    Word(t, 0), Word(t, 0);
    // A pop-up entry has flags and text but no id, and its own entries follow at once. MF_END
    // marks the last entry of a level: on Three it closes File, on Edit the bar itself, on Four
    // the Edit menu.
    Word(t, MF_POPUP), Text(t, u"&File");
    Word(t, 0), Word(t, 100), Text(t, u"One\tCtrl+1");
    Word(t, MF_END), Word(t, 102), Text(t, u"Three");
    Word(t, MF_POPUP | MF_END), Text(t, u"&Edit");
    Word(t, MF_END), Word(t, 103), Text(t, u"Four");
    return t;
}

// Builds a frame whose command handlers note the chosen ids, an owner panel inside it, and a
// context menu to track. A test queues its input with CallAfter before it opens the menu, so that
// the input arrives while the menu's own loop runs. After the menu has closed the events are
// pumped, and only then are the chosen ids compared.
class Menus : public testing::Test {
protected:
    void SetUp() override {
        frame = new CFrameWnd(nullptr, "menus", wxPoint(50, 50), wxSize(400, 300));
        owner = new wxPanel(frame);
        for (UINT id : {100u, 101u, 102u, 103u})
            frame->Commands().OnCommand(id, [this](UINT id) { chosen.push_back(id); });
        // The update handlers grey Two and give Four its radio mark; the other entries have none.
        frame->Commands().OnUpdate(101, [](CCmdUI* ui) { ui->Enable(FALSE); });
        frame->Commands().OnUpdate(103, [](CCmdUI* ui) { ui->SetRadio(TRUE); });
        source.AppendItem(u"One", 0, 100);
        source.AppendItem(u"Two", 0, 101);
        // The separator counts as a row, so One, Two, Three and Four have the indexes 0, 1, 3 and
        // 4.
        source.AppendItem(u"", 0, 0);
        source.AppendItem(u"Three", 0, 102);
        source.AppendItem(u"Four", 0, 103);
        frame->Show();
        frame->Raise();
        PumpEvents();
    }
    void TearDown() override {
        frame->Destroy();
        PumpEvents();
    }
    // Keys as the keyboard gives them, once the menu is up.
    void PressLater(std::vector<int> keys) {
        // The keys are captured by value, because the caller's list is gone when this runs.
        wxTheApp->CallAfter([keys] {
            wxUIActionSimulator sim;
            for (int key : keys) {
                sim.Char(key);
                // Lets the menu handle one key before the next is sent.
                wxYield();
            }
        });
    }

    CFrameWnd* frame = nullptr;
    wxPanel* owner = nullptr;
    CMSOfficeMenu source;
    std::vector<UINT> chosen;
};

} // namespace

// The first Down lands on One; the second passes the greyed Two and the separator and stops at
// Three, id 102.
TEST_F(Menus, DownDownEnterSkipsTheDisabledRow) {
    const UINT destroyed = RegisterWindowMessage("ControlsTestMenuGone");
    int gone = 0;
    platform::SetMessageHandler(owner, destroyed, [&](WPARAM, LPARAM) -> LRESULT {
        ++gone;
        return 0;
    });
    // The keys go to the owner's top-level, however the focus stands.
    wxTheApp->CallAfter([this] {
        for (int key : {WXK_DOWN, WXK_DOWN, WXK_RETURN})
            platform::uitest::SendKey(frame, wxEVT_CHAR_HOOK, key);
    });
    TrackOfficePopupMenu(&source, 120, 120, owner, destroyed);
    // Delivers what the closed menu left in the queue before the results are compared.
    PumpEvents();
    EXPECT_EQ(chosen, std::vector<UINT>{102});
    // The owner hears once that the menu is gone, in the message it named.
    EXPECT_EQ(gone, 1);
}

// The same path as above, but with simulated keyboard input instead of events handed to the frame.
TEST_F(Menus, KeysFromTheKeyboardReachTheMenu) {
    wxUIActionSimulator sim;
    sim.MouseMove(frame->GetScreenPosition() + wxPoint(200, 150));
    frame->SetFocus();
    PumpEvents();
    PressLater({WXK_DOWN, WXK_DOWN, WXK_RETURN});
    TrackOfficePopupMenu(&source, 120, 120, owner, 0);
    PumpEvents();
    EXPECT_EQ(chosen, std::vector<UINT>{102});
}

TEST_F(Menus, EscChoosesNothingAndAGoneOwnerGetsNoMessage) {
    wxTheApp->CallAfter([this] { platform::uitest::SendKey(frame, wxEVT_CHAR_HOOK, WXK_ESCAPE); });
    TrackOfficePopupMenu(&source, 120, 120, owner, RegisterWindowMessage("ControlsTestMenuGone"));
    PumpEvents();
    EXPECT_TRUE(chosen.empty());

    // The owner goes while its menu is up: the menu closes, nothing is chosen or posted.
    wxTheApp->CallAfter([this] { owner->Destroy(); });
    TrackOfficePopupMenu(&source, 120, 120, owner, RegisterWindowMessage("ControlsTestMenuGone"));
    PumpEvents();
    EXPECT_TRUE(chosen.empty());
}

TEST_F(Menus, UpdateHandlersFillTheEntries) {
    CMSOfficeMenu menu;
    menu.AppendItem(u"One", 0, 100);
    menu.AppendItem(u"Two", 0, 101);
    menu.AppendItem(u"Four", 0, 103);
    menu.AppendItem(u"None", 0, 555);
    // Runs the handlers on the menu without showing it.
    UpdateMenuFromHandlers(owner, menu);
    EXPECT_FALSE(menu.GetItem(0)->IsGrayed());
    EXPECT_TRUE(menu.GetItem(1)->IsGrayed());
    // One SetRadio call sets both the radio mark and the check.
    EXPECT_TRUE(menu.GetItem(2)->IsRadio());
    EXPECT_TRUE(menu.GetItem(2)->IsChecked());
    // Entries without a handler keep their state (a pop-up menu greys nothing by itself).
    EXPECT_FALSE(menu.GetItem(3)->IsGrayed());
}

TEST_F(Menus, ClickOutsideClosesAndClickOnARowChooses) {
    wxTheApp->CallAfter([this] {
        COfficeMenuTracker* tracker = COfficeMenuTracker::GetActive();
        ASSERT_NE(tracker, nullptr);
        COfficeMenuPopup* popup = tracker->GetLevelWindow(0);
        // Row 3 is Three, the separator included in the count.
        const wxRect row = popup->GetRowRect(3);
        // The tracker takes screen coordinates, so the row's place is converted from the pop-up's
        // own.
        const wxPoint at = popup->ClientToScreen(row.GetPosition() + wxPoint(5, 3));
        // The motion selects the row; releasing the button over it then chooses it.
        tracker->OnMouse(at, wxEVT_MOTION);
        EXPECT_EQ(tracker->GetSelection(0), 3);
        tracker->OnMouse(at, wxEVT_LEFT_UP);
    });
    TrackOfficePopupMenu(&source, 120, 120, owner, 0);
    PumpEvents();
    EXPECT_EQ(chosen, std::vector<UINT>{102});
    // The menu opens at 120, 120, so 5, 5 is outside it, and a press there closes it.
    wxTheApp->CallAfter([] { COfficeMenuTracker::GetActive()->OnMouse(wxPoint(5, 5), wxEVT_LEFT_DOWN); });
    TrackOfficePopupMenu(&source, 120, 120, owner, 0);
    PumpEvents();
    // Still the one choice from the first half.
    EXPECT_EQ(chosen.size(), 1u);
}

// Runs the action once the bar shows the entry open (its menu loop is up), looking again whenever the program
// is idle (a closing menu loop ends first); a menu that never opens fails the test and is closed.
class CWhenOpen : public wxEvtHandler {
public:
    // Starts watching at once, so the object has to live until its action has run.
    CWhenOpen(COfficeMenuBar* bar, int index, std::function<void()> action)
        : m_bar(bar), m_index(index), m_action(std::move(action)) {
        wxTheApp->Bind(wxEVT_IDLE, &CWhenOpen::OnIdle, this);
    }
    ~CWhenOpen() override { Stop(); }

private:
    void Stop() {
        // Runs only once, so the destructor does not unbind again after the action has.
        if (!m_done)
            wxTheApp->Unbind(wxEVT_IDLE, &CWhenOpen::OnIdle, this);
        m_done = true;
    }
    void OnIdle(wxIdleEvent& event) {
        // Lets the program's other idle handlers run too.
        event.Skip();
        COfficeMenuTracker* tracker = COfficeMenuTracker::GetActive();
        const bool open = controls_uitest::OpenMenuEntry(*m_bar) == m_index && tracker != nullptr;
        // The 500th look that finds nothing ends the waiting.
        if (!open && --m_tries > 0) {
            // Asks for another idle event; otherwise none need come until new input arrives.
            event.RequestMore();
            return;
        }
        // Done before the action, which sends keys and may let idle events through: the action
        // must not start a second time.
        Stop();
        if (open) {
            m_action();
        } else {
            ADD_FAILURE() << "entry " << m_index << " did not open";
            // Ends the menu's loop, which would otherwise keep the test waiting.
            if (tracker != nullptr)
                tracker->Close(0);
        }
    }

    COfficeMenuBar* m_bar;
    int m_index;
    std::function<void()> m_action;
    int m_tries = 500;
    bool m_done = false;
};

TEST_F(Menus, MenuBarOpensWithF10MovesWithRightAndChooses) {
    CMSOfficeMenu menu;
    ASSERT_TRUE(menu.LoadMenu(BarTemplate()));
    auto* bar = new COfficeMenuBar(owner, menu);
    EXPECT_EQ(bar->HitTest(1), 0);
    // The mnemonic is found whatever its case: 'e' matches the E of Edit.
    EXPECT_EQ(bar->FindMnemonic('e'), 1);
    std::vector<int> seen;
    wxTheApp->CallAfter([&] { platform::uitest::SendKey(frame, wxEVT_CHAR_HOOK, WXK_F10); });
    // Declared outside the first action, because it has to live on after that action has returned.
    std::unique_ptr<CWhenOpen> second;
    CWhenOpen first(bar, 0, [&] {
        seen.push_back(0);
        platform::uitest::SendKey(frame, wxEVT_CHAR_HOOK, WXK_RIGHT);
        second = std::make_unique<CWhenOpen>(bar, 1, [&] {
            seen.push_back(1);
            platform::uitest::SendKey(frame, wxEVT_CHAR_HOOK, WXK_RETURN);
        });
    });
    PumpEvents();
    PumpEvents();
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(controls_uitest::OpenMenuEntry(*bar), -1);
    // Enter without a Down chooses Four, so the menu moved to has its first row selected already.
    EXPECT_EQ(chosen, std::vector<UINT>{103});

    // Alt with a mnemonic, then Esc: nothing chosen.
    wxTheApp->CallAfter([&] { platform::uitest::SendKey(frame, wxEVT_CHAR_HOOK, 'F', {false, false, true}); });
    CWhenOpen third(bar, 0, [&] {
        seen.push_back(0);
        platform::uitest::SendKey(frame, wxEVT_CHAR_HOOK, WXK_ESCAPE);
    });
    PumpEvents();
    PumpEvents();
    // The two openings from before and this one.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(controls_uitest::OpenMenuEntry(*bar), -1);
    EXPECT_EQ(chosen.size(), 1u);
}
