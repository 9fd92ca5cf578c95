// The bead selector: tool buttons and commands, the tool and tab kept for the run, the rubber drag and the
// forbidden-zone marking of picked beads.
#include "design/Pattern.h"
#include "design/tests/DesignFileTestSupport.h"
#include "tools/BeadSelector.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The view over a 400 x 300 picture of a 4 x 3 loom; records the figures it draws.
class FakeSelectorView : public IBeadSelectorView {
public:
    explicit FakeSelectorView(CPattern& design) : m_design(design) {}
    void DrawRubberLine(const CPoint& a, const CPoint& b) override { Draw("line", a, b); }
    void DrawRubberCircle(const CPoint& c, const CPoint& p) override { Draw("circle", c, p); }
    // A full repaint wipes whatever rubber figure was on screen, so the set is emptied along with
    // the count going up.
    void RedrawDesign() override {
        ++redraws;
        shown.clear();
    }
    // Maps the 400 x 300 picture to fractions of its size: (200, 150) gives (0.5, 0.5). The far
    // edges still count as inside, and a point outside leaves `cell` as it was.
    bool CellFromPoint(const CPoint& point, CDoublePoint& cell) override {
        if (point.x < 0 || point.y < 0 || point.x > 400 || point.y > 300)
            return false;
        cell = CDoublePoint(point.x / 400.0, point.y / 300.0);
        return true;
    }
    // The cell also goes to AddColorToGroup on the design under test, so a repaint call affects
    // the marks the tests read and is not merely counted.
    void RepaintCell(int part, int bead, int subCell) override {
        m_design.AddColorToGroup(part, bead, subCell);
        ++repaints;
    }
    // Figures drawn an odd number of times are on screen.
    void Draw(const std::string& kind, const CPoint& a, const CPoint& b) {
        const std::string key = kind + std::to_string(a.x) + "," + std::to_string(a.y) + "-" + std::to_string(b.x) +
                                "," + std::to_string(b.y);
        // Mimics inverting drawing: the first call puts the figure in, and a second one with the
        // same kind and points takes it out. An erase with other coordinates would leave two
        // entries.
        if (!shown.erase(key))
            shown.insert(key);
        ++drawings;
    }
    std::set<std::string> shown;
    int drawings = 0;
    int redraws = 0;
    int repaints = 0;

private:
    // A reference, so the design must outlive the view.
    CPattern& m_design;
};

class BeadSelectorRules : public design_test::WithStringsAndStore {
protected:
    void SetUp() override {
        // The base fixture goes first. The tool and the tab are static and outlast a selector, so
        // without this reset one test would start with what another had chosen.
        WithStringsAndStore::SetUp();
        CBeadSelector::SetCurrentTool(SELECTOR_TOOL_PENCIL);
        CForbiddenZoneSelector::SetCurrentTab(ZONE_TAB_MARK);
    }
    static CBeadHit Hit(int bead) {
        CBeadHit hit;
        hit.m_part = 0;
        hit.m_beadIndex = bead;
        hit.m_subCellIndex = 0;
        return hit;
    }
    // Looks at part 0 and sub-cell 0, the same place Hit points to.
    bool Marked(int bead) const { return design.IsColorInGroup(0, bead, 0); }
    // A pencil stroke: press on the first bead, then moves over the others.
    void Stroke(CForbiddenZoneSelector& selector, const std::vector<int>& beads) {
        // Reads beads[0] without a check, so the list must not be empty.
        selector.OnViewLButtonDown(true, Hit(beads[0]), MK_LBUTTON, CPoint());
        for (size_t i = 1; i < beads.size(); ++i)
            selector.OnViewMouseMove(true, Hit(beads[i]), MK_LBUTTON, CPoint());
        selector.OnViewLButtonUp(CPoint());
    }
    static constexpr UINT MK_LBUTTON = 1;
    CPattern design = design_file_test::Loom(4, 3);
    // Declared after the design because members are built in that order and the view binds to it.
    FakeSelectorView view{design};
};

TEST_F(BeadSelectorRules, ToolButtonsAndCommands) {
    for (int count : {1, 2, 3}) {
        const std::vector<CSelectorToolButton> buttons = GetSelectorToolButtons(count);
        ASSERT_EQ(buttons.size(), static_cast<size_t>(count));
        EXPECT_EQ(buttons[0].id, 1339u);
        EXPECT_EQ(buttons[0].tip, 421u);
        if (count > 1) {
            EXPECT_EQ(buttons[1].tool, SELECTOR_TOOL_RECTANGLE);
        }
    }
    CForbiddenZoneSelector selector(design, view);
    // An id outside the known tool commands is refused, and the pencil stays chosen.
    EXPECT_FALSE(selector.OnToolCommand(1342));
    EXPECT_EQ(CBeadSelector::GetCurrentTool(), SELECTOR_TOOL_PENCIL);
    // Accepted as a command, yet it leaves no tool selected, and that state maps back to button 0.
    EXPECT_TRUE(selector.OnToolCommand(1340));
    EXPECT_EQ(CBeadSelector::GetCurrentTool(), SELECTOR_TOOL_NONE);
    EXPECT_EQ(GetButtonOfTool(SELECTOR_TOOL_NONE), 0u);
    EXPECT_TRUE(selector.OnToolCommand(1343));
    // The next selector of the run starts with the tool chosen last.
    CForbiddenZoneSelector next(design, view);
    EXPECT_EQ(CBeadSelector::GetCurrentTool(), SELECTOR_TOOL_CIRCLE);
    EXPECT_EQ(GetButtonOfTool(CBeadSelector::GetCurrentTool()), 1343u);
}

TEST_F(BeadSelectorRules, PencilTabs) {
    CForbiddenZoneSelector selector(design, view);
    // Tab 0 over marked beads changes nothing.
    design.AddColorToGroup(0, 1, 0);
    Stroke(selector, {0, 1, 2});
    EXPECT_TRUE(Marked(0) && Marked(1) && Marked(2));
    // Two repaints for three beads: bead 1 was marked beforehand and is passed over.
    EXPECT_EQ(view.repaints, 2);
    // Tab 1 unmarks only marked beads.
    CForbiddenZoneSelector::SetCurrentTab(ZONE_TAB_UNMARK);
    // Bead 2 was marked by the stroke above and loses its mark; bead 3 never had one and must not
    // gain it.
    Stroke(selector, {2, 3});
    EXPECT_FALSE(Marked(2));
    EXPECT_FALSE(Marked(3));
    // Tab 2 toggles once per bead entered, not per move inside it.
    CForbiddenZoneSelector::SetCurrentTab(ZONE_TAB_TOGGLE);
    // Four entries or stays on bead 4 make just two visits, so it goes on and off again; bead 5 is
    // visited once and stays marked.
    Stroke(selector, {4, 4, 4, 5, 5, 4});
    EXPECT_FALSE(Marked(4)); // entered twice
    EXPECT_TRUE(Marked(5));
    // A move without the button, or over no bead, marks nothing.
    selector.OnViewMouseMove(true, Hit(7), 0, CPoint());
    // The button is down but no bead was hit, so the valid-looking index in the hit must be
    // ignored.
    selector.OnViewMouseMove(false, Hit(8), MK_LBUTTON, CPoint());
    EXPECT_FALSE(Marked(7) || Marked(8));
}

TEST_F(BeadSelectorRules, RectangleAndCircleDrags) {
    CForbiddenZoneSelector selector(design, view);
    struct Case {
        UINT command;
        CPoint from, to;
    };
    for (const Case& c :
         {Case{1341, CPoint(40, 40), CPoint(260, 160)}, Case{1343, CPoint(150, 150), CPoint(250, 150)}}) {
        // Drops the marks of the previous case, which would otherwise spoil the count compared
        // below.
        design.ClearColorGroups();
        ASSERT_TRUE(selector.OnToolCommand(c.command));
        selector.OnViewLButtonDown(false, CBeadHit(), MK_LBUTTON, c.from);
        // An intermediate point, so the next move has an old band to erase before it draws the new
        // one.
        selector.OnViewMouseMove(false, CBeadHit(), MK_LBUTTON, CPoint(100, 100));
        EXPECT_EQ(view.shown.size(), 1u);
        selector.OnViewMouseMove(false, CBeadHit(), MK_LBUTTON, c.to);
        // Still one figure: the band to (100, 100) was erased with the very points it was drawn
        // with.
        EXPECT_EQ(view.shown.size(), 1u);
        selector.OnViewLButtonUp(c.to);
        EXPECT_TRUE(view.shown.empty()) << "the band is erased";
        EXPECT_FALSE(selector.IsDragStarted());

        std::vector<CIntPair> expected;
        // The same scaling as CellFromPoint: the rectangle runs from (0.1, 0.133) to (0.65,
        // 0.533), and the circle's centre is (0.375, 0.5).
        const CDoublePoint a(c.from.x / 400.0, c.from.y / 300.0), b(c.to.x / 400.0, c.to.y / 300.0);
        if (c.command == 1341)
            design.CollectBeadsInRect(a, b, expected, true, CString());
        else
            design.CollectBeadsInCircle(a, a.DistanceTo(b, 1.0), expected, true, CString());
        // With nothing expected, the comparisons below would pass on a drag that marked nothing.
        ASSERT_FALSE(expected.empty());
        // Equal counts together with the loop below rule out extra marks as well as missing ones.
        EXPECT_EQ(design.m_colorGroups.size(), expected.size());
        for (const CIntPair& bead : expected)
            EXPECT_TRUE(Marked(bead.m_second)) << bead.m_second;
    }
}

TEST_F(BeadSelectorRules, ChangingTheToolDuringADragRemovesTheBand) {
    CForbiddenZoneSelector selector(design, view);
    selector.OnToolCommand(1341);
    selector.OnViewLButtonDown(false, CBeadHit(), MK_LBUTTON, CPoint(10, 10));
    selector.OnViewMouseMove(false, CBeadHit(), MK_LBUTTON, CPoint(90, 90));
    ASSERT_FALSE(view.shown.empty()) << "the band is drawn";
    // The tool changes with the button still down. The band goes through one full redraw, and both
    // drag points return to (-1, -1), the value for no drag.
    selector.OnToolCommand(1343);
    EXPECT_EQ(view.redraws, 1);
    EXPECT_TRUE(view.shown.empty());
    EXPECT_EQ(selector.GetDragStart(), CPoint(-1, -1));
    EXPECT_EQ(selector.GetDragEnd(), CPoint(-1, -1));
    // Without a band the design is not redrawn.
    selector.OnToolCommand(1339);
    EXPECT_EQ(view.redraws, 1);
}

TEST_F(BeadSelectorRules, SwitchOffAllAndTheCount) {
    CForbiddenZoneSelector selector(design, view);
    // Nothing is marked yet, so there is nothing to switch off and the result is false.
    EXPECT_FALSE(selector.SwitchOffAll());
    EXPECT_EQ(selector.GetCountText(), "0");
    selector.ApplyToBead(0, 3, 0);
    EXPECT_EQ(selector.GetCountText(), "1");
    EXPECT_TRUE(selector.SwitchOffAll());
    EXPECT_FALSE(design.HasColorGroups());

    // 50 x 30 = 1500 beads leave room for the 1234 marks, a number long enough to need a thousands
    // separator.
    CPattern large = design_file_test::Loom(50, 30);
    FakeSelectorView largeView(large);
    CForbiddenZoneSelector many(large, largeView);
    for (int bead = 0; bead < 1234; ++bead)
        many.ApplyToBead(0, bead, 0);
    EXPECT_EQ(many.GetCountText(), "1 234");
}

} // namespace
