/*
 * Checks that the colour macros pack and unpack bytes, and that the rectangle operations treat
 * right and bottom edges as exclusive.
 */
#include "platform/WinTypes.h"

#include <gtest/gtest.h>

TEST(WinTypes, ColorValueHoldsRedInTheLowByte) {
    const COLORREF c = RGB(0x12, 0x34, 0x56);
    EXPECT_EQ(c, 0x00563412u);
    EXPECT_EQ(GetRValue(c), 0x12);
    EXPECT_EQ(GetGValue(c), 0x34);
    EXPECT_EQ(GetBValue(c), 0x56);
}

TEST(WinTypes, RectangleSetOperations) {
    CRect r;
    EXPECT_TRUE(r.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
    EXPECT_EQ(r, CRect(5, 5, 10, 10));
    // The two only touch: left and right both come out as 10, so the result is empty and r must be
    // zeroed.
    EXPECT_FALSE(r.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));
    EXPECT_TRUE(r.IsRectNull());
    EXPECT_TRUE(r.UnionRect(CRect(0, 0, 0, 0), CRect(1, 2, 3, 4)));
    EXPECT_EQ(r, CRect(1, 2, 3, 4));
    EXPECT_EQ(CRect(0, 0, 4, 4) | CRect(2, 2, 8, 6), CRect(0, 0, 8, 6));
    EXPECT_TRUE(CRect(0, 0, 4, 4).PtInRect(CPoint(0, 3)));
    EXPECT_FALSE(CRect(0, 0, 4, 4).PtInRect(CPoint(4, 0)));
    CRect n(10, 10, 0, 0);
    n.NormalizeRect();
    EXPECT_EQ(n, CRect(0, 0, 10, 10));
}
