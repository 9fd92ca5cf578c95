/*
 * Writes designs in older stream layouts, reads them back and checks what each version number does
 * to the stored values. An OldStream holds the contents, its Bytes method lays them out for a
 * given version, and ReadBack turns those bytes into a design. The tables write the same contents
 * under several versions, so a differing result comes from the version alone.
 */
#include "design/LegacyRecords.h"
#include "design/Pattern.h"
#include "design/tests/DesignFileTestSupport.h"
#include "design/tests/OldDesignFiles.h"

namespace {

using design_file_test::Bead;
using design_file_test::OldStream;
using design_file_test::ReadBack;

class OldLayout : public design_test::WithStore {};

OldStream WithEffects() {
    OldStream old;
    // Bytes chosen to show each outcome of the renumbering: 26 and 27 change differently by
    // version, 4 becomes 5 in each tested version, and 3 stays 3.
    for (BYTE effect : {26, 27, 4, 3})
        old.beads.push_back(Bead(0.25, 0.1, 1, 1, effect));
    return old;
}

// Takes the first sub-cell of each bead, so a bead without sub-cells must not reach it.
std::vector<int> EffectsOf(const CPattern& d) {
    std::vector<int> effects;
    for (const CBeadCell& bead : d.m_parts[0].m_beads)
        effects.push_back(bead.m_subCells[0].m_effect);
    return effects;
}

TEST_F(OldLayout, EffectBytesAreRenumbered) {
    // The rule changes between versions 11 and 12: byte 26 is read as 38 up to version 11 and as
    // 27 from version 12 on.
    const struct {
        int version;
        std::vector<int> effects;
        int beadEffect;
    } rows[] = {
        {11, {38, 39, 5, 3}, 37},
        {8, {38, 39, 5, 3}, 37},
        {12, {27, 28, 5, 3}, 26},
        {18, {27, 28, 5, 3}, 26},
    };
    for (const auto& row : rows) {
        CPattern read;
        ASSERT_TRUE(ReadBack(WithEffects().Bytes(row.version), row.version, read)) << row.version;
        EXPECT_EQ(EffectsOf(read), row.effects) << row.version;
        EXPECT_EQ(read.m_beadEffect, row.beadEffect) << row.version;
    }
}

TEST_F(OldLayout, RowsAreTurnedOverByVersion) {
    OldStream old;
    old.beads.push_back(Bead(0.5, 0.25, 0));
    for (int version : {6, 8, 9, 12, 13, 16, 17, 18}) {
        CPattern read;
        ASSERT_TRUE(ReadBack(old.Bytes(version), version, read)) << version;
        // The list holds versions on both sides of each limit, 8 and 9 as well as 16 and 17.
        // Inside the range a stored 0.25 is read as 1 - 0.25 = 0.75.
        const bool once = version >= 9 && version <= 16;
        EXPECT_EQ(read.m_parts[0].m_beads[0].m_y, once ? 0.75 : 0.25) << version;
    }
}

TEST_F(OldLayout, TheSinglePartAndTheSettingsAroundIt) {
    OldStream old = WithEffects();
    CPattern read;
    read.m_sheetWidth = 9; // what the old layout lacks keeps its value
    ASSERT_TRUE(ReadBack(old.Bytes(17), 17, read));
    // Must hold before the next line takes a reference to the first part.
    ASSERT_EQ(read.GetPartCount(), 1);
    const CDesignPart& part = read.m_parts[0];
    EXPECT_EQ(part.m_beadWidth, 0.1);
    EXPECT_EQ(part.m_unitCode, 2); // the unit and spacing after the retired points
    EXPECT_EQ(part.m_spacingText, "0.5");
    EXPECT_EQ(read.m_kind, 3);
    EXPECT_EQ(read.m_physicalWidth, 0.3);
    EXPECT_EQ(read.m_withoutOriginal, 1);
    EXPECT_EQ(read.m_guid[0], 1);
    EXPECT_EQ(read.m_editPassword, "edit");
    EXPECT_EQ(read.m_storedByte, 4);
    EXPECT_EQ(read.m_text1, "one");
    EXPECT_EQ(read.m_text2, "two");
    EXPECT_EQ(read.m_storedInt, 21);
    EXPECT_EQ(read.m_name, "name");
    EXPECT_EQ(read.m_exportPassword, "export");
    EXPECT_EQ(read.m_pictureBehind, 1);
    EXPECT_EQ(read.m_pictureBehindHidden, 0);
    EXPECT_EQ(read.m_grid[0].m_step, 5);
    EXPECT_EQ(read.m_grid[1].m_step, 7);
    EXPECT_EQ(read.m_outsideColor, 0x112233u);
    EXPECT_EQ(read.m_backgroundColor, 0xCACACAu);
    EXPECT_EQ(read.m_renderPixelBudget, 16 * 1920 * 1080);
    EXPECT_EQ(read.m_extraText, "extra");
    EXPECT_EQ(read.m_viewState.m_zoom, 150);
    EXPECT_EQ(read.m_writerDateText, "date");
    EXPECT_EQ(read.m_storedFlags2[0], 1);
    EXPECT_EQ(read.m_storedFlags2[1], 0);
    EXPECT_EQ(read.m_starHiddenRows, 6);
    EXPECT_EQ(read.m_symbolMode, 2);
    EXPECT_EQ(read.m_podFlag, 1); // 9 is outside 1 to 4
    EXPECT_EQ(read.m_frontFill, 1);
    EXPECT_EQ(read.m_sheetWidth, 9);
    // Peyote without a grid size: twice the columns, the rows.
    EXPECT_EQ(read.m_gridColumns, 2 * read.GetColumnCount());
    EXPECT_EQ(read.m_gridRows, read.GetRowCount());
}

TEST_F(OldLayout, EarlyVersionsEndAfterTheSkippedExportFields) {
    OldStream old = WithEffects();
    std::vector<BYTE> bytes = old.Bytes(12);
    CPattern read;
    // Values the stream does not supply, set so that a reset can be seen. Reading version 12 must
    // clear the text and restore the default swatch size, not keep what was there.
    read.m_writerDateText = "old";
    read.m_imageExportParam.m_swatchSize = 1234;
    ASSERT_TRUE(ReadBack(bytes, 12, read));
    EXPECT_EQ(read.m_writerDateText, "");
    EXPECT_EQ(read.m_imageExportParam.m_swatchSize, CImageExportParam().m_swatchSize);
    EXPECT_EQ(read.m_grid[1].m_step, 7);
    // One byte less must make the read fail, which shows that the last byte of this layout is
    // really needed.
    bytes.pop_back();
    EXPECT_FALSE(ReadBack(bytes, 12, read));
    // Before version 11 there is one grid record; the second is set hidden with step 10.
    ASSERT_TRUE(ReadBack(old.Bytes(10), 10, read));
    EXPECT_EQ(read.m_grid[1].m_shown, 0);
    EXPECT_EQ(read.m_grid[1].m_step, 10);
}

TEST_F(OldLayout, ChunksHiddenBeadsAndRingRecords) {
    OldStream old;
    old.beads = {Bead(0.1, 0.1, 0), Bead(0.2, 0.1, 1, 0), Bead(0.3, 0.1, 2)};
    CTag tag;
    tag.m_id = 5;
    tag.m_data = {9, 9};
    old.chunks = {tag};
    // The chunk comes back from version 9 on. The bead built with a final 0 is dropped up to
    // version 15 and kept from version 16, hence two beads and then three.
    const struct {
        int version;
        size_t chunks;
        int beads;
    } rows[] = {{8, 0, 2}, {9, 1, 2}, {15, 1, 2}, {16, 1, 3}, {18, 1, 3}};
    for (const auto& row : rows) {
        CPattern read;
        // A copy for each row, so that chunkBytes set for one version does not carry over to the
        // next.
        OldStream file = old;
        file.chunkBytes = row.version > 8;
        ASSERT_TRUE(ReadBack(file.Bytes(row.version), row.version, read)) << row.version;
        EXPECT_EQ(read.m_tags.size(), row.chunks) << row.version;
        EXPECT_EQ(read.GetBeadCount(), row.beads) << row.version;
    }
    old.ringRecords = 2;
    CPattern read;
    EXPECT_TRUE(ReadBack(old.Bytes(15), 15, read));
    std::vector<BYTE> bytes = old.Bytes(15);
    // Overwrites the first four bytes with the largest 32-bit signed value, a number far beyond
    // what the remaining bytes could hold.
    design_test::PutInt(bytes, 0, 0x7FFFFFFF);
    // Caps memory at 256 MiB for the rest of the test, so a reader that reserved space for the
    // claimed number would run into the limit.
    design_file_test::AddressSpaceLimit limit(256u << 20);
    EXPECT_FALSE(ReadBack(bytes, 15, read));
}

TEST_F(OldLayout, ViewStateSizesOtherThan17AreNotRead) {
    OldStream old = WithEffects();
    CPattern read;
    // Either size must leave the zoom at 100, although the same contents with the usual size give
    // 150. The design is reused, so the second pass reads over the result of the first.
    for (int32_t size : {0, 5}) {
        old.viewStateSize = size;
        ASSERT_TRUE(ReadBack(old.Bytes(17), 17, read)) << size;
        EXPECT_EQ(read.m_viewState.m_zoom, 100) << size;
    }
}

} // namespace
