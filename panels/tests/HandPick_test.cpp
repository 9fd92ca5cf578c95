// The hand-pick dialog's rules: opening on the used colours, drops between and within the lists, capture
// through the eyedropper's calls, OK and Cancel.

#include "panels/HandPickModel.h"
#include "panels/tests/PanelsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace panels_test;

// Colours 1 and 3 are the used ones here, both by their palette counts and by the beads. The
// counts have to be set before MakeLoom hands the palette to the design.
class HandPickTest : public WithStoreAndBoxes {
protected:
    void SetUp() override {
        WithStoreAndBoxes::SetUp();
        CColorSet palette = MakePalette(5);
        // The design uses colours 1 and 3.
        palette.GetColor(1)->m_count = 4;
        palette.GetColor(3)->m_count = 2;
        MakeLoom(host.design, {1, 3, 1}, palette);
    }
    FakeHost host;
};

// Nothing has been picked yet, so the list is filled from the used colours and the rest go to the
// other list. This filling isn't an edit: IsChanged stays false.
TEST_F(HandPickTest, AnEmptyPickedListOpensAsTheUsedColours) {
    CHandPickModel model(host, 0);
    EXPECT_EQ(model.GetUsed(), (std::vector<int>{1, 3}));
    EXPECT_EQ(model.GetOther(), (std::vector<int>{0, 2, 4}));
    EXPECT_TRUE(model.IsOkEnabled());
    EXPECT_FALSE(model.IsChanged());
}

// The item numbers are rows in a list, not colours. In the first case row 1 of 0 2 4 is colour 2,
// dropped on row 1 of 1 3; it goes in before colour 3 and gives 1 2 3. A target row of -1 means
// below the last item. Dropping a used colour there, or moving within the other list, changes
// nothing.
TEST_F(HandPickTest, Drops) {
    struct Case {
        const char* name;
        int source, item, target, targetItem;
        bool changes;
        std::vector<int> used, other;
    } cases[] = {
        {"other onto a used item", HANDPICK_OTHER, 1, HANDPICK_USED, 1, true, {1, 2, 3}, {0, 4}},
        {"other below the last used", HANDPICK_OTHER, 0, HANDPICK_USED, -1, true, {1, 3, 0}, {2, 4}},
        {"used onto other", HANDPICK_USED, 0, HANDPICK_OTHER, 1, true, {3}, {0, 1, 2, 4}},
        {"used onto used", HANDPICK_USED, 0, HANDPICK_USED, 1, true, {3, 1}, {0, 2, 4}},
        {"used below the last used", HANDPICK_USED, 0, HANDPICK_USED, -1, false, {1, 3}, {0, 2, 4}},
        {"within other", HANDPICK_OTHER, 0, HANDPICK_OTHER, 2, false, {1, 3}, {0, 2, 4}},
        {"outside both", HANDPICK_OTHER, 0, HANDPICK_NONE, -1, false, {1, 3}, {0, 2, 4}},
    };
    for (const Case& c : cases) {
        // A drop writes the picked list into the design's palette at once. Without this line the
        // next case would open on the previous case's list instead of 1 3.
        host.design.GetPart(0).m_palette.m_listOrderA.clear();
        CHandPickModel model(host, 0);
        EXPECT_EQ(model.Drop(c.source, c.item, c.target, c.targetItem), c.changes) << c.name;
        EXPECT_EQ(model.GetUsed(), c.used) << c.name;
        EXPECT_EQ(model.GetOther(), c.other) << c.name;
        EXPECT_EQ(model.IsChanged(), c.changes) << c.name;
    }
}

TEST_F(HandPickTest, DraggingTheLastUsedColourOutDisablesOk) {
    CHandPickModel model(host, 0);
    ASSERT_TRUE(model.Drop(HANDPICK_USED, 0, HANDPICK_OTHER, -1));
    // Row 0 again, but now it is colour 3, since the first drop removed colour 1.
    ASSERT_TRUE(model.Drop(HANDPICK_USED, 0, HANDPICK_OTHER, -1));
    EXPECT_FALSE(model.IsOkEnabled());
    // An empty picked list is never accepted: even if OnOK is called, it answers as Cancel does.
    EXPECT_EQ(model.OnOK(), IDCANCEL);
    EXPECT_FALSE(host.design.IsModified());
}

TEST_F(HandPickTest, CaptureSelectsAUsedColourAndMovesAnOtherOneToTheTop) {
    CHandPickModel model(host, 0);
    const CColorSet& palette = host.design.GetPart(0).m_palette;
    EXPECT_EQ(model.ClassifyColor(*palette.GetColor(3)), HANDPICK_USED);
    EXPECT_EQ(model.m_usedSelection, 1);
    // The answer is 1 because the colour is already in the used list; classifying it has only
    // selected its row.
    EXPECT_EQ(model.OnNeedCaptureColor(), 1);
    EXPECT_FALSE(model.IsChanged());

    EXPECT_EQ(model.ClassifyColor(*palette.GetColor(4)), HANDPICK_OTHER);
    // The answer 7 is the one CEyeDropperTracker turns into the status that the colour is there.
    // Colour 4 moves to the top and its new row is selected.
    EXPECT_EQ(model.OnNeedCaptureColor(), 7);
    EXPECT_EQ(model.GetUsed(), (std::vector<int>{4, 1, 3}));
    EXPECT_EQ(model.m_usedSelection, 0);
    EXPECT_TRUE(model.IsChanged());
    // A second capture without a new classification takes nothing.
    EXPECT_EQ(model.OnNeedCaptureColor(), 1);

    CPaletteColor stranger = MakeColor(RGB(1, 1, 1), "ZZ");
    EXPECT_EQ(model.ClassifyColor(stranger), HANDPICK_NONE);
    EXPECT_EQ(model.OnNeedCaptureColor(), 1);

    EXPECT_EQ(model.OnOK(), IDOK);
    EXPECT_EQ(model.GetResult(), (std::vector<int>{4, 1, 3}));
    EXPECT_TRUE(host.design.IsModified());
}

// Part 0 has no picked list and part 1 starts with colour 2, so Cancel has to restore both kinds,
// and also in a part that isn't shown at that moment.
TEST_F(HandPickTest, CancelRestoresEveryPickedList) {
    CColorSet second = MakePalette(3);
    second.m_listOrderA = {2};
    AddPart(host.design, {2}, second);
    CHandPickModel model(host, 0);
    ASSERT_TRUE(model.Drop(HANDPICK_OTHER, 0, HANDPICK_USED, 0));
    model.ShowPart(1);
    EXPECT_EQ(model.GetUsed(), (std::vector<int>{2}));
    ASSERT_TRUE(model.Drop(HANDPICK_OTHER, 0, HANDPICK_USED, -1));
    EXPECT_EQ(host.design.GetPart(1).m_palette.m_listOrderA, (std::vector<int32_t>{2, 0}));
    model.ShowPart(0);
    EXPECT_EQ(model.GetUsed(), (std::vector<int>{0, 1, 3}));
    model.OnCancel();
    // The list must be empty again, not filled with 1 3, or the design would keep a picked list
    // nobody chose.
    EXPECT_TRUE(host.design.GetPart(0).m_palette.m_listOrderA.empty());
    EXPECT_EQ(host.design.GetPart(1).m_palette.m_listOrderA, (std::vector<int32_t>{2}));
}

} // namespace
