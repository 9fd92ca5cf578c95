/*
 * Tests the placement helpers on real windows: a ring of radio buttons, a control's rectangle
 * within a dialog, tool windows beside a pane, a file dialog's icon and the switch that refuses
 * closing. The fixture shows a frame holding one panel, then destroys it after each test,
 * delivering posted events both times. Screen positions are compared with those of the frame, the
 * panel or another dialog, since the window manager decides where the frame really lands.
 */
#include "foundation/Placement.h"
#include "foundation/ui/WindowPlacement.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/icon.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>

#include <memory>

namespace {

void DeliverPosted() {
    for (int i = 0; i < 5 && wxTheApp->HasPendingEvents(); ++i)
        wxTheApp->ProcessPendingEvents();
}

class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("placement"), wxPoint(50, 40), wxSize(640, 480));
        m_panel = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(600, 440));
        m_frame->Show();
        DeliverPosted();
    }
    void TearDown() override {
        m_frame->Destroy();
        DeliverPosted();
    }
    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
};

TEST_F(WindowPlacementTest, RingOfRadioButtonsAsComputed) {
    auto* box = new wxStaticBox(m_panel, wxID_ANY, wxString(), wxPoint(20, 30), wxSize(200, 160));
    std::vector<wxRadioButton*> buttons;
    CRect frameRect;
    // The box only lends its rectangle; the buttons become children of the panel, so their
    // positions and frameRect share the panel's coordinates.
    ASSERT_TRUE(CreateRadioButtonsInCircle(m_panel, box, 4, 700, buttons, &frameRect));
    CRect expectedFrame;
    GetCtrlRectInDialog(m_panel, box, expectedFrame);
    EXPECT_EQ(frameRect, expectedFrame);
    const std::vector<CRect> rects = ComputeRadioButtonsInCircle(frameRect, 4);
    ASSERT_EQ(buttons.size(), 4u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        // Centred on its cell, as large as GTK draws it.
        const wxRect r = buttons[i]->GetRect();
        // An odd width or height puts the middle on a half pixel while CenterPoint() is whole,
        // hence the tolerance of one pixel.
        EXPECT_NEAR(r.x + r.width / 2.0, rects[i].CenterPoint().x, 1.0);
        EXPECT_NEAR(r.y + r.height / 2.0, rects[i].CenterPoint().y, 1.0);
        EXPECT_GE(r.width, buttons[i]->GetBestSize().x);
        EXPECT_GE(r.height, buttons[i]->GetBestSize().y);
        EXPECT_EQ(buttons[i]->GetLabel(), wxString(static_cast<char>('A' + i)));
        // Ids count up from the 700 passed in: the third button is labelled C and has id 702.
        EXPECT_EQ(buttons[i]->GetId(), 700 + static_cast<int>(i));
        EXPECT_EQ(buttons[i]->GetParent(), m_panel);
    }
    // A at the top, B at the right, C at the bottom, D at the left.
    EXPECT_LT(rects[0].top, rects[1].top);
    EXPECT_GT(rects[1].left, rects[0].left);
    EXPECT_GT(rects[2].top, rects[1].top);
    EXPECT_LT(rects[3].left, rects[0].left);
    // Deleting a child window also takes it off its parent, so the panel does not delete it a
    // second time.
    for (wxRadioButton* b : buttons)
        delete b;
}

TEST_F(WindowPlacementTest, ControlRectangleInDialogCoordinates) {
    auto* inner = new wxPanel(m_panel, wxID_ANY, wxPoint(30, 40), wxSize(120, 80));
    auto* control = new wxPanel(inner, wxID_ANY, wxPoint(5, 7), wxSize(50, 20));
    CRect rect;
    GetCtrlRectInDialog(m_panel, control, rect);
    // The offsets of both levels add up: 30 + 5 = 35 and 40 + 7 = 47. The size of 50 by 20 then
    // gives 85 and 67.
    EXPECT_EQ(rect, CRect(35, 47, 85, 67));
}

TEST_F(WindowPlacementTest, PositionBesideKeepsTheWindowSizeAndOnScreen) {
    auto* dialog = new wxDialog(m_frame, wxID_ANY, wxASCII_STR("tool"), wxDefaultPosition, wxSize(150, 100));
    PositionWindowBeside(dialog, m_panel, true, 2);
    const wxRect r = dialog->GetScreenRect();
    EXPECT_EQ(r.GetSize(), wxSize(150, 100));
    const wxPoint client = m_panel->ClientToScreen(wxPoint(0, 0));
    EXPECT_EQ(r.x, client.x);
    EXPECT_GE(r.y, 0);
    dialog->Destroy();
}

TEST_F(WindowPlacementTest, ToolWindowsBesideThePaneKeepClearOfEachOtherAndOfTheTitleBar) {
    const auto tool = [this](const char* title) {
        auto* dialog = new wxDialog(m_frame, wxID_ANY, wxString::FromUTF8(title), wxDefaultPosition, wxSize(150, 100));
        PositionWindowBeside(dialog, m_panel, true, 2);
        // Shown before the next one is placed, since the second dialog must find the first already
        // standing there.
        dialog->Show();
        return dialog;
    };
    wxDialog* first = tool("first");
    wxDialog* second = tool("second");
    EXPECT_FALSE(first->GetScreenRect().Intersects(second->GetScreenRect()));
    // A tool window that went is in nobody's way.
    const wxPoint firstPlace = first->GetScreenPosition();
    first->Destroy();
    // Destroy() on a top-level window puts off the deletion, so posted events are delivered before
    // the freed place is tried again.
    DeliverPosted();
    wxDialog* third = tool("third");
    EXPECT_EQ(third->GetScreenPosition(), firstPlace);
    // Anchored near the pane's top, it stays below the main window's title bar and menus.
    auto* high = new wxDialog(m_frame, wxID_ANY, wxASCII_STR("high"), wxDefaultPosition, wxSize(100, 200));
    PositionWindowBeside(high, m_panel, false, 100);
    EXPECT_GE(high->GetScreenPosition().y, m_frame->ClientToScreen(wxPoint(0, 0)).y);
    for (wxDialog* d : {second, third, high})
        d->Destroy();
}

TEST_F(WindowPlacementTest, FileDialogIconNeedsAParent) {
    // The same empty icon goes into both calls, so the icon cannot be what makes their results
    // differ.
    const wxIcon icon;
    auto* orphan = new wxDialog(nullptr, wxID_ANY, wxASCII_STR("orphan"));
    EXPECT_FALSE(SetFileDialogIcon(orphan, icon));
    orphan->Destroy();
    auto* child = new wxPanel(m_frame);
    EXPECT_TRUE(SetFileDialogIcon(child, icon));
}

TEST_F(WindowPlacementTest, DisabledCloseCommandRefusesClosing) {
    bool closed = false;
    // The veto keeps the frame alive once closing is allowed again, so that TearDown() still has a
    // window to destroy.
    m_frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& e) {
        closed = true;
        e.Veto();
    });
    EnableCloseCommand(m_frame, false);
    EXPECT_FALSE(m_frame->Close(false));
    // The refusal must come before the test's own handler, although that one was bound earlier.
    EXPECT_FALSE(closed);
    EnableCloseCommand(m_frame, false); // twice binds once
    // Had the repeated disabling added a second refusal, this single call would leave one in force
    // and the handler below would not run.
    EnableCloseCommand(m_frame, true);
    m_frame->Close(false);
    EXPECT_TRUE(closed);
}

} // namespace
