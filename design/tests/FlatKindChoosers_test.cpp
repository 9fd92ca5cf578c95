/*
 * Checks the lists behind the flat kind and sampling mode choosers, the way a stored value finds
 * its list item, and the area counts derived from bead size. Item positions and stored values
 * differ, so each lookup is tested against the list order.
 */
#include "design/FlatKindChoosers.h"
#include "design/Pattern.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(FlatKindChoosers, KindListOrderAndImages) {
    const auto items = GetFlatKindItems();
    ASSERT_EQ(items.size(), 12u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(items[i].m_value, i + 1);
        EXPECT_EQ(items[i].m_image, 6);
    }
    const CChooserItem tail[] = {{13, 8}, {10, 10}, {12, 4}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[9 + i].m_value, tail[i].m_value);
        EXPECT_EQ(items[9 + i].m_image, tail[i].m_image);
    }
}

TEST(FlatKindChoosers, KindAndModeSelectTheirItem) {
    // Kind 13 sits before 10 and 12 in the list; kinds without an item, such as 11 and 40, select
    // the first.
    const struct { int kind, item; } kinds[] = {{1, 0}, {9, 8}, {13, 9}, {10, 10}, {12, 11}, {11, 0}, {40, 0}};
    for (const auto& c : kinds)
        EXPECT_EQ(FindFlatKindItem(c.kind), c.item) << c.kind;

    const struct { int mode, item; } modes[] = {{0, 2}, {1, 3}, {2, 0}, {3, 1}, {7, 0}, {-1, 0}};
    for (const auto& c : modes)
        EXPECT_EQ(FindSamplingModeItem(c.mode), c.item) << c.mode;
    EXPECT_EQ(platform::Cp1251ToUtf8(GetSamplingModeItemText(FindSamplingModeItem(7))), "Контрастно");
    EXPECT_EQ(GetSamplingModeItems()[1].m_image, 11);
}

TEST(FlatKindChoosers, SelectedItemDataFallsBackToTheFirstItem) {
    const int data[] = {5, 6, 7};
    EXPECT_EQ(GetSelectedItemData(data, 2), 7);
    EXPECT_EQ(GetSelectedItemData(data, -1), 5);
    EXPECT_EQ(GetSelectedItemData({}, -1), -1);
}

TEST(FlatKindChoosers, AreaCountsRoundTheAreaByTheBead) {
    CPattern design;
    design.EnsurePart();
    design.m_areaWidth = 2.5;
    design.m_areaHeight = 1.0;
    design.GetPart(0).m_beadWidth = 0.1;
    design.GetPart(0).m_beadHeight = 0.3;
    // 2.5 / 0.1 gives 25 columns and 1.0 / 0.3 = 3.33 gives 3 rows.
    EXPECT_EQ(design.GetAreaColumnCount(0), 25);
    EXPECT_EQ(design.GetAreaRowCount(0), 3);
    design.GetPart(0).m_beadWidth = 0.3;
    EXPECT_EQ(design.GetAreaColumnCount(0), 8);
    // A zero bead width must yield no columns rather than a division by zero.
    design.GetPart(0).m_beadWidth = 0;
    EXPECT_EQ(design.GetAreaColumnCount(0), 0);
}

} // namespace
