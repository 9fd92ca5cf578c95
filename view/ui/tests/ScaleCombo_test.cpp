// The zoom combo on a window that answers its messages: the list, typed zooms, the fit entry and what the
// owner tells it to show.

#include "foundation/ui/RegisteredMessages.h"
#include "platform/CodePage.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "view/ui/ScaleCombo.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <utility>
#include <vector>

namespace {

using namespace platform::uitest;

// Fixture in which a plain frame plays the combo's parent: it records each zoom request in asked
// and answers questions about the present zoom with current. Tests drive the combo with X input or
// messages, then compare its text and the recorded requests.
class ScaleCombo : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        ASSERT_TRUE(HasXInput());
        frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("zoom"));
        kMsgNewScaleAsked.SetHandler(frame, [this](WPARAM fit, LPARAM percent) -> LRESULT {
            asked.emplace_back(static_cast<int>(fit), static_cast<int>(percent));
            return 0;
        });
        kMsgGetCurScale.SetHandler(frame, [this](WPARAM, LPARAM) -> LRESULT { return current; });
        combo = new CScaleCombo(frame);
        frame->Show();
        PumpEvents();
    }
    void TearDown() override {
        // Destroying a frame only queues its deletion, so the events are pumped to let it and its
        // child combo go while the fixture its handlers capture still exists.
        frame->Destroy();
        PumpEvents();
        WithProgramStrings::TearDown();
    }
    // The shown text wiped with the keyboard, the text typed and Enter, then what that posted.
    void Type(const char* text) {
        XFocus(combo);
        XPressKey(WXK_END);
        // The length is read once, before the text starts to shrink; with the caret at the end,
        // "250%" takes four Backspaces.
        for (size_t i = combo->GetValue().length(); i > 0; --i)
            XPressKey(WXK_BACK);
        XType(text);
        XPressKey(WXK_RETURN);
        PumpEvents();
    }
    std::string Text() const { return combo->GetValue().utf8_string(); }

    wxFrame* frame = nullptr;
    CScaleCombo* combo = nullptr;
    // Requests in order of arrival, as fit flag and percent: {1, 0} is the fit entry, {0, 200} is
    // 200%.
    std::vector<std::pair<int, int>> asked;
    // No case types 250, so "250%" in the combo can only have come from the parent.
    LRESULT current = 250;
};

TEST_F(ScaleCombo, ListsTheZoomStepsWithOrWithoutFit) {
    combo->Init(false);
    ASSERT_EQ(combo->GetCount(), 14u);
    EXPECT_EQ(combo->GetSelection(), 4);
    EXPECT_EQ(combo->GetString(0), wxASCII_STR("10%"));
    EXPECT_EQ(combo->GetString(13), wxASCII_STR("1600%"));
    combo->Init(true);
    combo->AddToolTip();
    // A second Init rebuilds the list: 14 steps plus fit give 15, where appending would give 29.
    ASSERT_EQ(combo->GetCount(), 15u);
    EXPECT_EQ(combo->GetString(14).utf8_string(), "Вписать");
    int percent = 0;
    bool fit = false;
    ASSERT_TRUE(combo->GetSelectedScale(percent, fit));
    EXPECT_EQ(percent, 100);
    EXPECT_FALSE(fit);
    EXPECT_EQ(combo->GetToolTipText().utf8_string(), "Изменить масштаб просмотра дизайна");

    // Choosing an entry asks the parent for it; the fit entry asks for fit.
    ASSERT_TRUE(XPickListEntry(combo, 14));
    ASSERT_TRUE(XPickListEntry(combo, 7));
    PumpUntil([&] { return asked.size() >= 2; });
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 0}, {0, 200}}));
}

TEST_F(ScaleCombo, TypedZoomsOutsideTheRangeShowTheParentsZoom) {
    combo->Init(true);
    // 5 and 3000 are the accepted ends, 4 and 3001 the first values beyond them. "150abc" counts
    // as 150, while "abc" has no leading number and is refused.
    const struct Case {
        const char* typed;
        bool posted;
        int percent;
        const char* shown;
    } cases[] = {
        {"4", false, 0, "250%"},       {"3001", false, 0, "250%"}, {"abc", false, 0, "250%"},     {"5", true, 5, "5%"},
        {"3000", true, 3000, "3000%"}, {"75%", true, 75, "75%"},   {"150abc", true, 150, "150%"},
    };
    for (const Case& c : cases) {
        // Requests pile up across cases, so the previous one's must go before the exact
        // comparison.
        asked.clear();
        Type(c.typed);
        if (c.posted)
            EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, c.percent}})) << c.typed;
        else
            EXPECT_TRUE(asked.empty()) << c.typed;
        EXPECT_EQ(Text(), c.shown) << c.typed;
    }
    // A parent zoom outside the range is shown clamped.
    current = -1;
    // 1 is refused, so the combo turns to the parent, whose -1 shows as the upper end, 3000%.
    Type("1");
    EXPECT_EQ(Text(), "3000%");
}

TEST_F(ScaleCombo, ShowsWhatTheOwnerSetsUnlessItShowsItAlready) {
    combo->Init(true);
    combo->SetScaleText(125);
    EXPECT_EQ(Text(), "125%");
    // The caret is parked inside the text because rewriting it would move the caret; still at 2
    // afterwards, it shows that an equal zoom left the text alone.
    combo->SetInsertionPoint(2);
    EXPECT_EQ(kMsgSetScale.Send(combo, 0, 125), 1);
    EXPECT_EQ(Text(), "125%");
    EXPECT_EQ(combo->GetInsertionPoint(), 2);
    EXPECT_EQ(kMsgSetScale.Send(combo, 0, 400), 1);
    EXPECT_EQ(Text(), "400%");
    combo->ChangeValue(wxASCII_STR("zoom"));
    // Unlike Send, a posted message takes effect only once events are pumped.
    kMsgSetScale.Post(combo, 0, 50);
    PumpEvents();
    EXPECT_EQ(Text(), "50%");
}

} // namespace
