// The colour dialogs' host over a view without a window and a recording pane.

#include "panels/TabViewPanelsHost.h"
#include "panels/tests/PanelsTestSupport.h"

#include "view/TabViewCore.h"

#include <gtest/gtest.h>

namespace {

using namespace panels_test;

// Stands in for the colour pane. It reports no current colour (index -1) and fixed tool, view mode
// and effect values, and it records each palette refill, so the test can check what the host asked
// for without a window.
class RecordingPane : public IViewToolHost {
public:
    bool GetCurColor(CPaletteColor&, int& index) const override {
        index = -1;
        return false;
    }
    int GetDrawTool() const override { return TOOL_PENCIL; }
    int GetBeadViewMode() const override { return BEAD_VIEW_PAINT; }
    int GetCurEffect() const override { return 0; }
    int GetCurPartIndex() const override { return part; }
    // Keeps the part as well as the call, so this pane's GetCurPartIndex afterwards answers with
    // the part it was last given.
    void UpdatePaletteList(bool keep, int p) override {
        part = p;
        updates.emplace_back(keep, p);
    }
    void SelectPartColor(int, const CString&) override {}
    void ShowStatusText(const CString&, int) override {}
    void ShowBeadInfo(const CBeadHit*) override {}
    bool IsToolDialogOpen() const override { return false; }

    int part = 0;
    std::vector<std::pair<bool, int>> updates;
};

TEST(TabViewPanelsHost, ReachesTheViewsDesignAndThePane) {
    CTabViewCore view;
    MakeLoom(view.m_pattern, {0, 1}, MakePalette(2));
    AddPart(view.m_pattern, {1}, MakePalette(2));
    RecordingPane pane;
    CTabViewPanelsHost host(view, &pane);
    EXPECT_EQ(&host.GetDesign(), &view.m_pattern);

    host.SetCurPartIndex(1);
    EXPECT_EQ(host.GetCurPartIndex(), 1);
    host.FillColorList();
    // SetCurPartIndex(1) and FillColorList account for one refill each, both keeping the selection
    // flag true and naming part 1.
    EXPECT_EQ(pane.updates, (std::vector<std::pair<bool, int>>{{true, 1}, {true, 1}}));

    // A group has to exist first, or the check after DimColors would pass without proving
    // anything.
    view.m_pattern.AddColorToGroup(0, 1, 0);
    host.DimColors();
    EXPECT_FALSE(view.m_pattern.HasColorGroups());

    // Without a pane: part 0 and nothing to refill.
    CTabViewPanelsHost bare(view, nullptr);
    EXPECT_EQ(bare.GetCurPartIndex(), 0);
    bare.SetCurPartIndex(1);
    bare.UpdatePaletteList(true, 1);
    bare.ResetUndo();
    EXPECT_FALSE(view.CanUndo());
}

} // namespace
