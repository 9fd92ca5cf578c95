// The view shows what its design told it, once per event: a picture drawn before a change of look or a replacement
// is drawn again, the window repainted, the counts refilled and the window told.
#include "view/TabViewCore.h"
#include "view/tests/RenderTestSupport.h"
#include "view/tests/ViewTestWindow.h"

#include <gtest/gtest.h>

namespace view_design_changes_test {

using namespace view_test;

class DesignChangesShown : public design_test::WithStore {
protected:
    void SetUp() override {
        WithStore::SetUp();
        view.m_pattern = MakeLoom(4, 3, 100, 0.8);
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
        view.ShowDesignChanges();
        window.invalidations.clear();
        window.paletteUpdates.clear();
        window.shownChanges.clear();
        window.designChangePosts = 0;
    }
    RecordingWindow window{800, 600};
    CTabViewCore view{&window};
};

TEST_F(DesignChangesShown, ALookChangeIsDrawnAgainAndTheWindowFollowsOnce) {
    const IPatternImageView* drawn = view.GetPatternImageView();
    view.m_pattern.m_beadEffect = 3;
    view.m_pattern.NotifyLookChanged();
    view.m_pattern.SetModified(true);
    EXPECT_EQ(window.designChangePosts, 1) << "two changes of one event, shown once";
    EXPECT_EQ(view.GetPatternImageView(), drawn) << "nothing is shown before the event ends";

    view.ShowDesignChanges();
    EXPECT_NE(view.GetPatternImageView(), drawn) << "the picture is drawn again";
    EXPECT_FALSE(window.invalidations.empty()) << "and repainted";
    EXPECT_EQ(window.paletteUpdates.size(), 1u) << "the counts refilled";
    EXPECT_EQ(window.shownChanges, (std::vector<int>{kDesignLook | kDesignEdited}));

    // Shown already: nothing more.
    view.ShowDesignChanges();
    EXPECT_EQ(window.shownChanges.size(), 1u);
}

TEST_F(DesignChangesShown, AnEditKeepsThePictureItsToolRepaintedAndAReplacementIsDrawnAgain) {
    const IPatternImageView* drawn = view.GetPatternImageView();
    view.m_pattern.GetPart(0).GetBead(0).m_subCells[0].m_colorIndex = 1;
    view.m_pattern.SetModified(true);
    view.ShowDesignChanges();
    EXPECT_EQ(view.GetPatternImageView(), drawn) << "a bead edit is repainted by its tool, not drawn again";
    EXPECT_FALSE(window.invalidations.empty());
    EXPECT_EQ(window.paletteUpdates.size(), 1u);

    // A design put in its place without a render, as a tool that forgot it would: drawn at once.
    view.m_pattern = MakeLoom(2, 2, 100, 0.8);
    EXPECT_EQ(window.designChangePosts, 2);
    view.ShowDesignChanges();
    EXPECT_NE(view.GetPatternImageView(), drawn);
    EXPECT_EQ(window.shownChanges.back(), kDesignReplaced);

    // One that was rendered after the change is not drawn twice.
    view.m_pattern = MakeLoom(3, 2, 100, 0.8);
    ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
    drawn = view.GetPatternImageView();
    view.ShowDesignChanges();
    EXPECT_EQ(view.GetPatternImageView(), drawn);
}

} // namespace view_design_changes_test
