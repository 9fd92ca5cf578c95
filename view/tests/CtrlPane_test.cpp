// The control pane's layout, caption bar, splitter, part combo texts and its state machine.

#include "platform/CodePage.h"
#include "platform/testing/ProgramStrings.h"
#include "view/CtrlPaneRules.h"
#include "view/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

using view_test::MakeLoom;

// Checks the pane's geometry functions by feeding them plain sizes and comparing the rectangles
// that come back, so no window is needed there. The later tests drive the pane's core through a
// subclass that answers its questions from preset fields and records what it posts, asks and
// refreshes. Those tests bind a design with SetDesign first, and several fill the part combo
// before choosing a part or view mode. The pane writes view modes and colour lists back into that
// same design object, so the checks read the design as well as the recorder.
TEST(CtrlPaneLayout, PartComboMovesLeftByWidth) {
    // The expected combo is 80 wide in each case, and a narrow pane pushes its left edge below
    // zero: at width 100 it runs from -20 to 60.
    const std::pair<int, CRect> cases[] = {
        {70, CRect(-10, 0, 70, 500)}, {100, CRect(-20, 0, 60, 500)}, {200, CRect(19, 0, 99, 500)}};
    for (const auto& [w, rect] : cases)
        EXPECT_EQ(CalcPartComboRect(w), rect) << w;
}

TEST(CtrlPaneLayout, ToolsListAndBeadShapePanel) {
    // One state object runs through the whole test and each step changes a few fields, so later
    // expectations depend on what earlier steps left set.
    CPaneLayoutState state;
    state.panelShown = true;
    CPaneLayout layout = CalcCtrlPaneLayout(280, 600, state);
    ASSERT_TRUE(layout.complete);
    // Id 1342 is missing from the row, so the positions are paired with the ids by index and
    // cannot be derived from the id. The spacing is uneven too: the tool at 55 ends at 75, exactly
    // where the next one starts.
    const UINT tools[] = {1339, 1340, 1341, 1343, 1344};
    const int x[] = {5, 30, 55, 75, 100};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(layout.rects[tools[i]], CRect(x[i], 18, x[i] + 20, 38)) << tools[i];
    EXPECT_EQ(layout.rects[IDC_PANE_SHAPE_LIST].Height(), 65);
    EXPECT_EQ(layout.rects[IDC_PANE_PALETTE_LIST].top, 101);
    EXPECT_EQ(layout.rects[IDC_PANE_SPLITTER].Height(), 7);
    EXPECT_FALSE(layout.expanded);
    EXPECT_EQ(layout.hidden.count(IDC_PANE_SHAPE_LIST), 0u);

    // A mode combo taller than the 24-pixel bar gets a bar that holds it; the shape list follows below.
    state.captionFieldHeight = 34;
    layout = CalcCtrlPaneLayout(280, 600, state);
    const CRect bar = layout.rects[IDC_PANE_CAPTION_BAR];
    EXPECT_EQ(bar.Height(), 36);
    EXPECT_EQ(layout.rects[IDC_PANE_SHAPE_LIST].top, bar.bottom + 4);
    EXPECT_EQ(layout.rects[IDC_PANE_SHAPE_LIST].bottom, 598);
    CCaptionBarLayout inside;
    ASSERT_TRUE(CalcCaptionBarLayout(bar.Width(), bar.Height(), inside));
    // The bar's own layout must agree with the pane's: with a field of 34 in a bar of 36, the
    // combo may start at most 2 pixels down.
    EXPECT_LE(inside.combo.top + state.captionFieldHeight, bar.Height());
    state.captionFieldHeight = 20;

    // A panel this low leaves nothing for the shape list, which must shrink to height 0 and not
    // turn into an inverted rectangle.
    state.panelHeight = 35;
    layout = CalcCtrlPaneLayout(280, 600, state);
    EXPECT_EQ(layout.rects[IDC_PANE_SHAPE_LIST].Height(), 0);

    state.panelShown = false;
    state.descriptionHidden = true;
    layout = CalcCtrlPaneLayout(280, 600, state);
    EXPECT_EQ(layout.rects[IDC_PANE_PALETTE_LIST].top, layout.paletteGroup.top + 44);
    EXPECT_EQ(layout.hidden.count(IDC_PANE_DESCRIPTION), 1u);
    EXPECT_EQ(layout.hidden.count(IDC_PANE_SHAPE_LIST), 1u);
    EXPECT_TRUE(layout.expanded);

    // The panel and the description are still hidden here. The palette list now starts 63 below
    // its group's top instead of 44, so at 58 + 63 = 121.
    state.originalShown = true;
    layout = CalcCtrlPaneLayout(280, 600, state);
    EXPECT_EQ(layout.paletteGroup.top, 58);
    EXPECT_EQ(layout.rects[IDC_PANE_PALETTE_LIST].top, 58 + 63);
    EXPECT_EQ(layout.hidden.count(IDC_PANE_ORIGINAL_GROUP), 1u);

    // A height of 1 cannot hold the controls, and the caller learns it from the complete flag.
    EXPECT_FALSE(CalcCtrlPaneLayout(280, 1, CPaneLayoutState()).complete);
}

TEST(CtrlPaneLayout, DropDownsTakeTheRoomUpToTheirButtons) {
    // The buttons as wide as their pictures and captions need, the drop-downs beside them giving way; a width of 0
    // stands for a caption shorter than the plan's button.
    struct Case {
        int w, search, columns, clear;
    };
    // 56 equals the search button's minimum and 88 exceeds it, so both sides of the maximum are
    // covered, at a narrow and a wider pane.
    const Case cases[] = {{346, 0, 0, 0},  {420, 0, 0, 0},  {346, 56, 0, 0},
                          {346, 88, 0, 0}, {420, 88, 0, 0}, {420, 56, 80, 70}};
    for (const Case& k : cases) {
        CPaneLayoutState state;
        state.searchWidth = k.search;
        state.columnsWidth = k.columns;
        state.clearWidth = k.clear;
        CPaneLayout layout = CalcCtrlPaneLayout(k.w, 600, state);
        ASSERT_TRUE(layout.complete) << k.w;
        EXPECT_EQ(layout.rects[IDC_PANE_SEARCH].Width(), std::max(56, k.search)) << k.w;
        EXPECT_EQ(layout.rects[IDC_PANE_COLUMNS].Width(), std::max(58, k.columns)) << k.w;
        // The row is anchored at the right edge. For width 346 with no measured captions, the
        // columns button spans 286 to 344, the search button 228 to 284, and the view mode combo
        // must end between 220 and 228.
        EXPECT_EQ(layout.rects[IDC_PANE_COLUMNS].right, k.w - 2) << k.w;
        EXPECT_EQ(layout.rects[IDC_PANE_CLEAR_MARKS].Width(), std::max(51, k.clear)) << k.w;
        EXPECT_EQ(layout.rects[IDC_PANE_SEARCH].right, layout.rects[IDC_PANE_COLUMNS].left - 2) << k.w;
        const CRect rclick = layout.rects[IDC_PANE_RCLICK_MODE], mode = layout.rects[IDC_PANE_VIEW_MODE];
        EXPECT_LE(rclick.right, layout.rects[IDC_PANE_CLEAR_MARKS].left) << k.w;
        // The lower bound keeps a drop-down from passing merely by being too short: at most 8
        // pixels may stay unused before the button.
        EXPECT_GE(rclick.right, layout.rects[IDC_PANE_CLEAR_MARKS].left - 8) << k.w;
        EXPECT_LE(mode.right, layout.rects[IDC_PANE_SEARCH].left) << k.w;
        EXPECT_GE(mode.right, layout.rects[IDC_PANE_SEARCH].left - 8) << k.w;
    }
}

TEST(CtrlPaneLayout, CaptionBarCornerButtonsAndSplitter) {
    CCaptionBarLayout bar;
    ASSERT_TRUE(CalcCaptionBarLayout(277, 24, bar));
    EXPECT_EQ(bar.combo.right, 240);
    EXPECT_EQ(bar.close, CRect(260, 4, 276, 19));
    EXPECT_EQ(bar.setup, CRect(243, 4, 259, 19));
    // Between these limits the combo follows the bar's width: 17 pixels less bar, from 277 to 260,
    // moves its right edge from 240 to 223.
    ASSERT_TRUE(CalcCaptionBarLayout(260, 24, bar));
    EXPECT_EQ(bar.combo.right, 223);
    ASSERT_TRUE(CalcCaptionBarLayout(400, 24, bar));
    // At 400 the combo stops at 240 instead of growing on. Its bottom lies far below the 24-pixel
    // bar because a Win32 drop-down combo's height includes the opened list.
    EXPECT_EQ(bar.combo, CRect(18, 1, 240, 200));
    EXPECT_FALSE(CalcCaptionBarLayout(0, 24, bar));

    CRect expand, corner, eyedropper;
    CalcPaletteCornerButtons(200, expand, corner, eyedropper);
    // The corner buttons are laid out from the right: the first ends 2 pixels before the edge, and
    // the right edges of the next two follow in steps of 18, at 180 and 162.
    EXPECT_EQ(expand, CRect(182, 1, 198, 16));
    EXPECT_EQ(corner.right, 180);
    EXPECT_EQ(eyedropper.right, 162);

    EXPECT_EQ(ClampPanelHeight(10), 30);
    EXPECT_EQ(ClampPanelHeight(900), 500);
    // The expectations fit a new height of first + second - third that must stay within 30 to 500:
    // 170 is accepted, while 29 and 510 are refused.
    EXPECT_TRUE(IsSplitterMoveAllowed(100, 300, 230));
    EXPECT_FALSE(IsSplitterMoveAllowed(100, 300, 371));
    EXPECT_FALSE(IsSplitterMoveAllowed(490, 300, 280));
    // The values follow (31 - position) * 8, so the slider's start gives 248 and not 255, and
    // position 31 gives 0.
    const std::pair<int, int> opacity[] = {{0, 248}, {15, 128}, {28, 24}, {31, 0}};
    for (const auto& [position, alpha] : opacity)
        EXPECT_EQ(OpacityFromSlider(position), alpha) << position;
}

// Adds nothing to its base; it gives the tests whose texts come from the program's strings the
// set-up they need, which the pure layout tests do without.
class CtrlPaneLists : public WithProgramStrings {};

TEST_F(CtrlPaneLists, PartTextsInMillimetresAndTheAddEntry) {
    // Sizes go in as inches and come out as millimetres: 0.1 * 25.4 = 2.540 and 0.12 * 25.4 =
    // 3.048. Equal sides collapse to one number with the unit, while the two-number form ends in a
    // space.
    EXPECT_EQ(FormatPartSizeText(0.1, 0.12), "2.540 x 3.048 ");
    EXPECT_EQ(platform::Cp1251ToUtf8(FormatPartSizeText(0.1, 0.1)), "2.540 мм");
    CPattern design = MakeLoom(2, 2, 4);
    std::vector<std::pair<CString, int>> entries;
    GetPartSizeEntries(design, true, entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].second, 0);
    EXPECT_EQ(platform::Cp1251ToUtf8(entries[1].first), "Добавить...");
    // -1 marks the add entry, so it cannot be mistaken for a part index.
    EXPECT_EQ(entries[1].second, -1);
}

// The pane's state machine with its windows recorded.
class RecordingPane : public CCtrlPaneCore {
public:
    std::vector<UINT> posted;
    std::vector<UINT> asked;
    // Questions are declined unless a test sets another answer.
    int answer = IDNO;
    int handPicks = 0;
    bool handPickOk = false;
    std::vector<int> chosen;
    int updates = 0;
    int toolChanges = 0;
    int descriptions = 0;
    bool designShown = true;
    // What the window shows when told of a new description: the default text, or the tool's help text.
    bool shownDefault = true;
    UINT shownText = 0;
    // The mode the window's combo is set to as the list is refilled.
    int shownViewMode = -1;

protected:
    // Lets a test take the design away from the pane's view while the pointer given to SetDesign
    // stays in place.
    bool HasDesign() const override { return designShown && CCtrlPaneCore::HasDesign(); }
    void PostFrameCommand(UINT command) override { posted.push_back(command); }
    int AskYesNo(UINT text) override {
        asked.push_back(text);
        return answer;
    }
    bool RunHandPick(std::vector<int>& indices) override {
        ++handPicks;
        // The indices are filled in even when the pick is reported as cancelled, so a test can
        // show that the caller ignores them then.
        indices = chosen;
        return handPickOk;
    }
    void UpdatePaletteList(bool, bool, int) override {
        ++updates;
        // Copied at the moment of the call, so the pane must have settled its selection before it
        // refills the list.
        shownViewMode = m_viewModeSelection;
    }
    void OnDrawToolChanged(int) override { ++toolChanges; }
    void OnDescriptionChanged() override {
        ++descriptions;
        shownDefault = m_descriptionDefault;
        shownText = m_shownToolText;
    }
};

TEST_F(CtrlPaneLists, CurrentPartClampsAndAnswersFalse) {
    CPattern design = MakeLoom(2, 2, 4);
    design.m_parts.push_back(design.GetPart(0));
    design.m_parts.push_back(design.GetPart(0));
    RecordingPane pane;
    pane.SetDesign(&design);
    pane.FillPartCombo(true, 9);
    // Three parts and the add entry make positions 0 to 3, so the requested 9 lands on 3.
    EXPECT_EQ(pane.GetCurPartIndex(), -1); // clamped onto the add entry
    // An out-of-range index answers false but still moves the selection to the nearest part: -5
    // gives 0 and 7 gives 2, the last part and not an add entry.
    EXPECT_FALSE(pane.SetCurPartIndex(-5));
    EXPECT_EQ(pane.GetCurPartIndex(), 0);
    EXPECT_FALSE(pane.SetCurPartIndex(7));
    EXPECT_EQ(pane.GetCurPartIndex(), 2);
    EXPECT_TRUE(pane.SetCurPartIndex(1));
    EXPECT_EQ(pane.GetCurPartIndex(), 1);

    RecordingPane empty;
    EXPECT_FALSE(empty.SetCurPartIndex(0));
    // Without a design the current index reads 0, so it does not tell by itself that a part
    // exists.
    EXPECT_EQ(empty.GetCurPartIndex(), 0);
}

TEST_F(CtrlPaneLists, SameToolOrDescriptionTwiceChangesNothing) {
    RecordingPane pane;
    // Tool 0 is already selected in a new pane, so choosing it counts as no change.
    EXPECT_FALSE(pane.SelectDrawTool(0));
    EXPECT_TRUE(pane.SelectDrawTool(1));
    EXPECT_FALSE(pane.SelectDrawTool(1));
    EXPECT_EQ(pane.GetDrawTool(), 1);
    EXPECT_EQ(pane.toolChanges, 1);
    EXPECT_FALSE(pane.SelectDrawTool(9));

    EXPECT_TRUE(pane.ShowToolDescription(1341));
    EXPECT_FALSE(pane.ShowToolDescription(1341));
    EXPECT_FALSE(pane.ShowToolDescription(9999));
    EXPECT_FALSE(pane.shownDefault);
    EXPECT_EQ(pane.shownText, 425u);
    EXPECT_TRUE(pane.RestoreDefaultDescription());
    EXPECT_FALSE(pane.RestoreDefaultDescription());
    // Five calls give two notifications, one for the shown text and one for the return to the
    // default; the repeats and the unknown id 9999 give none.
    EXPECT_EQ(pane.descriptions, 2);
    EXPECT_TRUE(pane.shownDefault);
}

TEST_F(CtrlPaneLists, EditModes) {
    CPattern design = MakeLoom(2, 2, 4);
    RecordingPane pane;
    pane.SetDesign(&design);
    design.m_beadEffect = 12;

    pane.SetEditMode(3);
    // Mode 3 posts its command without asking and leaves the edit mode at 1. The mode is read
    // through a free function, not from the pane.
    EXPECT_EQ(GetDesignEditMode(), 1);
    EXPECT_EQ(pane.posted, std::vector<UINT>{ID_REPLACE_PALETTE});
    EXPECT_TRUE(pane.asked.empty());

    pane.posted.clear();
    pane.answer = IDYES;
    pane.SetEditMode(0);
    EXPECT_EQ(pane.asked, std::vector<UINT>{313});
    EXPECT_EQ(pane.posted, std::vector<UINT>{ID_SHAPE_INDIVIDUAL});

    pane.posted.clear();
    pane.asked.clear();
    pane.answer = IDNO;
    pane.SetEditMode(2);
    EXPECT_EQ(pane.asked.size(), 1u);
    EXPECT_TRUE(pane.posted.empty());

    // With effect 12, modes 0 and 2 both asked first; with effect 38 the same mode 0 goes through
    // without a question.
    design.m_beadEffect = 38;
    pane.asked.clear();
    pane.SetEditMode(0);
    EXPECT_TRUE(pane.asked.empty());
    pane.SetEditMode(1);
    EXPECT_TRUE(pane.asked.empty());
}

TEST_F(CtrlPaneLists, SelectedColoursWithoutAListAskForAHandPick) {
    CPattern design = MakeLoom(2, 2, 4);
    RecordingPane pane;
    pane.SetDesign(&design);
    pane.FillPartCombo(false, 0);

    struct Case {
        int previous;
        bool ok;
        int mode;
    } cases[] = {{0, false, 0}, {1, false, 1}, {3, false, 1}, {0, true, 2}};
    for (const Case& k : cases) {
        design.m_viewMode = k.previous;
        // The pick is offered only while the part has no list, so each round starts with an empty
        // one.
        design.GetPart(0).m_palette.m_listOrderA.clear();
        pane.handPickOk = k.ok;
        pane.chosen = {4, 1};
        const int picks = pane.handPicks;
        pane.OnSelChangeViewMode(2);
        EXPECT_EQ(pane.handPicks, picks + 1);
        EXPECT_EQ(design.m_viewMode, k.mode) << k.previous << " " << k.ok;
        EXPECT_EQ(pane.shownViewMode, k.mode);
        if (k.ok)
            EXPECT_EQ(design.GetPart(0).m_palette.m_listOrderA, (std::vector<int32_t>{4, 1}));
        else
            EXPECT_TRUE(design.GetPart(0).m_palette.m_listOrderA.empty());
    }
    // With a list, mode 2 shows it.
    const int picks = pane.handPicks;
    // The last case left the list {4, 1} in the palette, which is why this call needs no pick.
    pane.OnSelChangeViewMode(2);
    EXPECT_EQ(pane.handPicks, picks);
    EXPECT_EQ(design.m_viewMode, 2);

    // Without a design, "choose by hand" falls back to all colours.
    pane.designShown = false;
    pane.OnSelChangeViewMode(3);
    EXPECT_EQ(design.m_viewMode, 0);
    EXPECT_EQ(pane.handPicks, picks);

    CPattern bare;
    bare.m_viewMode = 1;
    RecordingPane other;
    other.SetDesign(&bare);
    other.SyncViewMode();
    // The correction reaches the design itself and not just the combo: a design built without any
    // content loses its mode 1.
    EXPECT_EQ(bare.m_viewMode, 0);
}

TEST_F(CtrlPaneLists, BeadShapeItemsFollowStyleAndEnabledEffects) {
    CPattern design = MakeLoom(1, 1, 4);
    // Deliberately unsorted: the items come back in ascending order as 0, 3, 12, and 40 gets no
    // item.
    design.m_enabledEffects = {12, 0, 40, 3};
    std::vector<std::pair<CString, int>> items;
    GetBeadShapeItems(design, 0, true, items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].second, 0);
    EXPECT_EQ(items[1].second, 3);
    EXPECT_EQ(items[2].second, 12);
    EXPECT_FALSE(items[0].first.empty());
    GetBeadShapeItems(design, 1, true, items);
    // Style 1 gives items without text, while styles 0 and 2 carry one; the effect number in
    // second is what identifies an item in any case.
    EXPECT_TRUE(items[0].first.empty());
    GetBeadShapeItems(design, 2, false, items);
    EXPECT_FALSE(items[0].first.empty());
    design.m_enabledEffects.clear();
    GetBeadShapeItems(design, 0, false, items);
    // The same vector still held items from the call before, so this also shows that the function
    // replaces its contents instead of appending.
    EXPECT_TRUE(items.empty());
}

} // namespace
