/*
 * Checks the arithmetic that turns a bead index into a ring, a sector and a place, and the
 * grouping of bead runs by CRunGroups. Ring r, counted from 0, holds r + 1 beads in each sector,
 * and the expected indices follow from that. Mirror and repeat are switches kept in the layout,
 * and they decide which images AddSectorImages gives. A CRunGroups object is fed one value at a
 * time, may then be closed with Finish, and is read last.
 */
#include "design/RingLayout.h"
#include "design/RunGroups.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(RingLayout, RingsAndSectorsOfATriangle) {
    const CRingLayout layout(21, 4);
    ASSERT_TRUE(layout.IsValid());
    EXPECT_EQ(layout.GetSectorCount(), 3);
    EXPECT_EQ(layout.GetRingCount(), 4);
    EXPECT_EQ(layout.GetTotalCells(), 30);
    // Ring ends 3, 9, 18, 30.
    struct Case {
        int index;
        int ring;
        int first;
        int sector;
        // Distance from the middle of the sector in half places: twice the place minus the ring.
        // Bead 17 is ring 2, sector 2, place 2, so 2 * 2 - 2 = 2; bead 9 at place 0 gives -2.
        int offset;
    } cases[] = {{0, 0, 0, 0, 0},  {2, 0, 0, 2, 0},  {3, 1, 3, 0, -1},   {8, 1, 3, 2, 1},  {9, 2, 9, 0, -2},
                 {10, 2, 9, 0, 0}, {17, 2, 9, 2, 2}, {18, 3, 18, 0, -3}, {29, 3, 18, 2, 3}};
    for (const Case& c : cases) {
        CRingCell cell;
        ASSERT_TRUE(layout.LocateCell(c.index, cell)) << c.index;
        EXPECT_EQ(cell.ring, c.ring) << c.index;
        EXPECT_EQ(cell.first, c.first) << c.index;
        EXPECT_EQ(cell.sector, c.sector) << c.index;
        CRingSectorPos pos;
        pos.index = c.index;
        ASSERT_TRUE(layout.GetSectorPosition(pos));
        EXPECT_EQ(pos.sector, c.sector);
        EXPECT_EQ(pos.ring, c.ring);
        EXPECT_EQ(pos.offset, c.offset) << c.index;
    }
    for (int index : {-1, 30, 31, 1 << 30}) {
        int ring = 7, first = 7;
        EXPECT_FALSE(layout.FindRing(index, ring, first)) << index;
        std::vector<int> images;
        layout.AddSectorImages(index, images);
        EXPECT_TRUE(images.empty());
        EXPECT_EQ(layout.GetMirrorImage(index), -1);
    }
}

TEST(RingLayout, EveryIndexOfALargeLayoutFindsItsRing) {
    const CRingLayout layout(30, 500); // 12 sectors
    ASSERT_EQ(layout.GetTotalCells(), 12 * 500 * 501 / 2);
    int expectedRing = 0;
    for (int index = 0; index < layout.GetTotalCells(); ++index) {
        // With 12 sectors the rings start at 0, 12, 36, 72 and so on, and the expected ring moves
        // on at each start. ASSERT ends the test at the first wrong index instead of reporting up
        // to 1,503,000 of them.
        if (index == layout.GetRingStart(expectedRing + 1))
            ++expectedRing;
        int ring = -1, first = -1;
        ASSERT_TRUE(layout.FindRing(index, ring, first));
        ASSERT_EQ(ring, expectedRing) << index;
        ASSERT_EQ(first, layout.GetRingStart(expectedRing));
    }
}

TEST(RingLayout, DegenerateLayouts) {
    // A ring count of zero or below makes a valid but empty layout. Kind 62 is not accepted, and
    // 65536 rings of 12 sectors would need about 25.8 billion cells, more than an int can count.
    struct Case {
        int kind;
        int rings;
        bool valid;
        int total;
    } cases[] = {{21, 0, true, 0}, {21, -3, true, 0}, {62, 5, false, 0}, {30, 1 << 16, false, 0}};
    for (const Case& c : cases) {
        const CRingLayout layout(c.kind, c.rings);
        EXPECT_EQ(layout.IsValid(), c.valid) << c.kind << " " << c.rings;
        EXPECT_EQ(layout.GetTotalCells(), c.total);
        CRingCell cell;
        EXPECT_FALSE(layout.LocateCell(0, cell));
    }
}

TEST(RingLayout, SectorImages) {
    CRingLayout layout(21, 4);
    EXPECT_TRUE(layout.IsMirrorOn());
    EXPECT_TRUE(layout.IsRepeatOn());
    // The order of the images matters: the mirror image first, then for each other sector the
    // repeat and its mirror. Bead 20 is ring 3, sector 0, place 2; its mirror is place 1, bead 19,
    // and sectors 1 and 2 add 24, 23 and 28, 27. The bead itself is not listed.
    struct Case {
        int index;
        bool mirror;
        bool repeat;
        std::vector<int> images;
    } cases[] = {
        // Bead 10 is the middle of ring 2's sector 0: no mirror image.
        {10, true, false, {}},
        {10, true, true, {13, 16}},
        // Bead 9 (ring 2, sector 0, place 0) mirrors onto place 2 and repeats with its mirror in sectors 1 and 2.
        {9, true, false, {11}},
        {9, false, true, {12, 15}},
        {9, true, true, {11, 12, 14, 15, 17}},
        {20, true, true, {19, 24, 23, 28, 27}},
        {0, true, true, {1, 2}},
        {4, false, false, {}},
    };
    for (const Case& c : cases) {
        layout.SetMirrorOn(c.mirror);
        layout.SetRepeatOn(c.repeat);
        std::vector<int> images;
        layout.AddSectorImages(c.index, images);
        EXPECT_EQ(images, c.images) << c.index;
    }
    // A bead off the middle of its sector gets 2 S - 1 images.
    layout.SetMirrorOn(true);
    layout.SetRepeatOn(true);
    for (int index : {3, 18, 29}) {
        std::vector<int> images;
        layout.AddSectorImages(index, images);
        EXPECT_EQ(images.size(), 5u) << index;
    }

    std::vector<int> list{9, 10};
    layout.AddSectorImagesToList(list);
    EXPECT_EQ(list, (std::vector<int>{9, 10, 11, 12, 14, 15, 17, 13, 16}));
}

TEST(RingLayout, MirrorImages) {
    const CRingLayout hexagon(24, 3);
    // The axis runs through sectors 0 and 3: sector s goes to (6 - s) % 6 and place p to ring - p.
    // Bead 21 is ring 2, sector 1, place 0, so its image is sector 5, place 2, or 18 + 5 * 3 + 2 =
    // 35.
    struct Case {
        int index;
        int image;
    } cases[] = {{0, 0}, {1, 5}, {3, 3}, {7, 6}, {6, 7}, {8, 17}, {17, 8}, {18, 20}, {20, 18}, {19, 19}, {21, 35}};
    for (const Case& c : cases)
        EXPECT_EQ(hexagon.GetMirrorImage(c.index), c.image) << c.index;
    // Mirroring twice gives the bead back.
    for (int i = 0; i < hexagon.GetTotalCells(); ++i)
        EXPECT_EQ(hexagon.GetMirrorImage(hexagon.GetMirrorImage(i)), i);

    // Bead 0 is its own image and is added a second time; 40 lies past the 36 beads of the layout
    // and adds nothing.
    std::vector<int> list{7, 0, 40};
    hexagon.AddMirrorImages(list);
    EXPECT_EQ(list, (std::vector<int>{7, 0, 40, 6, 0}));
}

TEST(RingLayout, HoldsTheSymmetricPaintingDefaults) {
    CRingLayout layout(22, 3);
    EXPECT_EQ(layout.GetSettings().m_otherSideMirrored, 0);
    EXPECT_EQ(layout.GetSettings().m_axisColor, 192u);
    EXPECT_EQ(layout.GetSettings().m_showAxes, 1);
}

std::vector<CRunGroup> Groups(int mode, int count, int length, const std::vector<int>& values, bool finish) {
    CRunGroups groups(mode, count, length);
    for (int value : values)
        groups.Add(value);
    if (finish)
        groups.Finish();
    // Starts with a leftover group, which GetGroups has to replace rather than add to.
    std::vector<CRunGroup> out{{{1, 1}}};
    groups.GetGroups(out);
    return out;
}

TEST(RunGroups, GroupsOfRuns) {
    // Each pair is a value and the length of its run. In the first row a group holds 2 beads, so 5
    // 5 5 7 7 7 splits into 5 5, 5 7 and 7 7. In mode 1 with count 3, the values 5 6 6 8 fill two
    // groups, 5 6 and 6 8, and Finish moves the 8 to the front.
    struct Case {
        int mode;
        int count;
        int length;
        std::vector<int> values;
        bool finish;
        std::vector<CRunGroup> groups;
    } cases[] = {
        {2, 3, 2, {5, 5, 5, 7, 7, 7}, true, {{{5, 2}}, {{5, 1}, {7, 1}}, {{7, 2}}}},
        // Every group full: the first group takes the rest.
        {2, 2, 1, {1, 2, 3, 3}, false, {{{1, 1}, {3, 2}}, {{2, 1}}}},
        {0, 3, 2, {4, 4, 6}, true, {{{4, 2}, {6, 1}}, {}, {}}},
        // Mode 1: one group fewer, and the last bead moves to a group of its own in front.
        {1, 3, 2, {5, 6, 6, 8}, true, {{{8, 1}}, {{5, 1}, {6, 1}}, {{6, 1}}}},
        {1, 3, 2, {5, 6, 6, 8, 8}, true, {{{8, 1}}, {{5, 1}, {6, 1}, {8, 1}}, {{6, 1}}}},
        {1, 3, 1, {5, 6}, true, {{{5, 1}}, {{6, 1}}}},
        // An empty last group: Finish changes nothing.
        {1, 3, 2, {5}, true, {{{5, 1}}, {}}},
        {1, 1, 2, {5}, true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Groups(c.mode, c.count, c.length, c.values, c.finish), c.groups) << c.mode << " " << c.count;
}

} // namespace
