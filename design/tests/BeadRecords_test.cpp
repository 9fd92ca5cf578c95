/*
 * Checks bead cells, design parts and older record forms through byte images and live edits. Small
 * builders assemble beads from chosen sub-cells, StreamImage or ByteWriter supplies the bytes, and
 * a CMemoryStream over that buffer feeds them to ReadStream. The same images are then cut short or
 * given impossible counts, and the reader has to return false. Tests on live beads cover applying,
 * painting, mirroring, copying and resizing the sub-cell list. The DesignParts fixture does the
 * same for whole parts, where beads, palette and symbol set are stored together and the viewing
 * side can change what is written.
 */
#include "design/BeadCell.h"
#include "design/DesignAppSettings.h"
#include "design/DesignPart.h"
#include "design/LegacyRecords.h"
#include "design/tests/DesignTestSupport.h"
#include "design/tests/SavedParts.h"

#include <cmath>
#include <cstring>
#include <unistd.h>

namespace {

using design_test::ByteWriter;
using design_test::Cp;
using design_test::StreamImage;

// Arguments run colour index, shown flag, effect, so StoredSubCell(4, 0, 30) is a hidden sub-cell
// of colour 4 with effect 30. The RGB comes last and defaults to 0, for tests in which it plays no
// part.
CBeadSubCell StoredSubCell(int colorIndex, BYTE shown, BYTE effect, COLORREF rgb = 0) {
    CBeadSubCell s;
    s.m_rgb = rgb;
    s.m_colorIndex = colorIndex;
    s.m_shown = shown;
    s.m_effect = effect;
    return s;
}

CBeadCell Bead(double x, double y, std::vector<CBeadSubCell> subCells) {
    CBeadCell bead(x, y);
    for (const CBeadSubCell& s : subCells)
        bead.m_subCells.push_back(s);
    return bead;
}

// Keeps the storage order, so a test can see both which sub-cells a paint removed and where the
// new one was put.
std::vector<int> Effects(const CBeadCell& bead) {
    std::vector<int> effects;
    for (const CBeadSubCell& s : bead.m_subCells)
        effects.push_back(s.m_effect);
    return effects;
}

CPaletteColor Color(BYTE r, BYTE g, BYTE b, const char* mfg) {
    return CPaletteColor(CRgbColor(r, g, b), mfg);
}

TEST(BeadSubCell, SeventeenBytesAndAnEmptyColourReadsBackAsZero) {
    // A sub-cell's record follows the bead's x, y and sub-cell count.
    const CBeadCell bead = Bead(0.5, 0.5, {StoredSubCell(NO_COLOR_INDEX, 0, 5, 0x00ABCDEF)});
    // The image is 46 bytes: 20 for x, y and the count, 17 for the one sub-cell and 9 for the bead
    // fields behind it.
    std::vector<BYTE> bytes = StreamImage(46, [&](CMemoryStream& m) { return bead.WriteStream(m); });
    // Within the record the RGB is at 0, the colour index at 4, the shown flag at 8, the effect at
    // 9 and the reserved bytes at 10 to 16. NO_COLOR_INDEX is written unchanged; the read is what
    // turns it into 0.
    EXPECT_EQ(
        std::vector<BYTE>(bytes.begin() + 20, bytes.begin() + 37),
        (ByteWriter().Dword(0x00ABCDEF).Dword(static_cast<uint32_t>(NO_COLOR_INDEX)).Byte(0).Byte(5).Zeros(7).Get()));
    bytes[20 + 12] = 0x55; // reserved bytes are skipped whatever they hold
    CMemoryStream in(bytes.data(), 46);
    CBeadCell read;
    ASSERT_TRUE(read.ReadStream(in));
    ASSERT_EQ(read.m_subCells.size(), 1u);
    EXPECT_EQ(read.m_subCells[0].m_colorIndex, 0);
    EXPECT_EQ(read.m_subCells[0].m_shown, 0);
    EXPECT_EQ(read.m_subCells[0].m_effect, 5);
    EXPECT_EQ(read.m_subCells[0].m_rgb, 0x00ABCDEFu);

    // 36 bytes hold the 20-byte head and 16 of the record's 17 bytes, so a missing reserved byte
    // is enough to fail the read.
    CMemoryStream shortStream(bytes.data(), 20 + 16);
    EXPECT_FALSE(CBeadCell().ReadStream(shortStream));
}

TEST(BeadSubCell, EffectCodesAndApplyModes) {
    // A stored effect of 30 gives code 29, one less, while a stored 0 gives 37 and not -1.
    EXPECT_EQ(StoredSubCell(0, 1, 0).GetEffectCode(), 37);
    EXPECT_EQ(StoredSubCell(0, 1, 30).GetEffectCode(), 29);

    // The return value and effectKept are separate answers. In mode 1, offering the colour already
    // set returns false yet raises effectKept, because that mode leaves the effect alone either
    // way.
    const struct {
        int mode;
        int colorIndex;
        BYTE effect, shown;
        bool changed;
        int colorAfter, effectAfter;
        bool kept; // effectKept starts false
    } cases[] = {
        {0, 4, 3, 1, true, 4, 3, false},                                    // colour and effect: the effect change wins
        {0, 4, 2, 1, true, 4, 2, true},                                     // colour only
        {0, 1, 3, 1, true, 1, 3, false},                                    // effect only
        {0, 1, 2, 1, false, 1, 2, false},                                   // nothing differs: effectKept as it was
        {0, 1, 2, 0, true, 1, 2, false},                                    // the shown flag alone
        {1, 4, 3, 1, true, 4, 2, true},                                     // colour index only
        {1, 1, 3, 1, false, 1, 2, true},  {2, 4, 3, 1, true, 1, 3, false},  // effect only
        {2, 4, 2, 1, false, 1, 2, true},  {5, 4, 3, 1, false, 1, 2, false}, // other modes: the shown flag only
    };
    for (const auto& c : cases) {
        // A fresh sub-cell for each case: colour 1, shown, effect 2. The expected columns are read
        // against these values, and no case inherits the result of the one before.
        CBeadSubCell s = StoredSubCell(1, 1, 2);
        bool kept = false;
        EXPECT_EQ(s.Apply(c.mode, c.colorIndex, c.effect, c.shown, kept), c.changed) << c.mode;
        EXPECT_EQ(s.m_colorIndex, c.colorAfter) << c.mode;
        EXPECT_EQ(s.m_effect, c.effectAfter) << c.mode;
        EXPECT_EQ(kept, c.kept) << c.mode << " " << c.colorIndex << " " << int(c.effect);
    }
}

TEST(BeadCell, StreamOfTwentyNinePlusSeventeenPerSubCell) {
    CBeadCell bead = Bead(0.25, 0.75, {StoredSubCell(3, 1, 1, 0x010203), StoredSubCell(4, 0, 30, 0x040506)});
    bead.m_alternation = 0;
    bead.m_side = 3;
    bead.m_value = -9;
    bead.m_angle = 1.5f;
    // 8 + 8 + 4 bytes stand before the sub-cells and 9 after them, for the alternation byte, the
    // value and the angle. Two sub-cells add 34, which makes 63.
    ASSERT_EQ(bead.GetStreamSize(), 29u + 2 * 17);
    std::vector<BYTE> bytes = StreamImage(63, [&](CMemoryStream& m) { return bead.WriteStream(m); });
    EXPECT_EQ(bytes[16], 2); // the sub-cell count follows x and y
    // Offset 54 is the first byte behind both sub-cell records and holds the alternation flag.
    EXPECT_EQ(bytes[20 + 34], 0);

    CMemoryStream in(bytes.data(), 63);
    // The target starts with three sub-cells, one more than the stream holds, so a read that
    // appended or left old entries behind would show up in the comparison.
    CBeadCell read = Bead(0, 0, {StoredSubCell(9, 1, 1), StoredSubCell(9, 1, 1), StoredSubCell(9, 1, 1)});
    ASSERT_TRUE(read.ReadStream(in));
    EXPECT_EQ(read.m_x, 0.25);
    EXPECT_EQ(read.m_y, 0.75);
    // This comparison leaves out the RGB, so the colour value needs its own check on the next
    // line.
    EXPECT_TRUE(read.HasSameSubCells(bead));
    EXPECT_EQ(read.m_subCells[1].m_rgb, 0x040506u);
    EXPECT_EQ(read.m_alternation, 0);
    EXPECT_EQ(read.m_value, -9);
    EXPECT_EQ(read.m_angle, 1.5f);
    EXPECT_EQ(read.m_side, 0); // the side is not in the bead's own form

    // A bead cut short, or claiming more sub-cells than the bytes hold, fails.
    for (uint32_t size : {62u, 40u, 19u}) {
        // 62 bytes lack the last byte of the angle or value, 40 end three bytes into the second
        // sub-cell, and 19 end inside the count itself.
        CMemoryStream cut(bytes.data(), size);
        EXPECT_FALSE(CBeadCell().ReadStream(cut)) << size;
    }
    // 0x7FFFFFFF times 17 does not fit in 32 bits, so a reader that compared a 32-bit product with
    // the remaining bytes could be misled by it.
    design_test::PutInt(bytes, 16, 0x7FFFFFFF);
    CMemoryStream huge(bytes.data(), 63);
    EXPECT_FALSE(CBeadCell().ReadStream(huge));
    design_test::PutInt(bytes, 16, -1);
    CMemoryStream negative(bytes.data(), 63);
    EXPECT_FALSE(CBeadCell().ReadStream(negative));
}

TEST(BeadCell, ShownHiddenEmptyAndGridSize) {
    CBeadCell bead = Bead(0, 0, {StoredSubCell(1, 0, 1), StoredSubCell(2, 0, 1)});
    EXPECT_FALSE(bead.IsShown());
    // One shown sub-cell is enough for IsShown, and one hidden sub-cell is enough for
    // HasHiddenSubCell, so a mixed bead answers true to both until SetShown makes its sub-cells
    // agree.
    bead.m_subCells[1].m_shown = 1;
    EXPECT_TRUE(bead.IsShown());
    EXPECT_TRUE(bead.HasHiddenSubCell());
    bead.SetShown(true);
    EXPECT_FALSE(bead.HasHiddenSubCell());

    bead.SetColorIndex(7);
    EXPECT_EQ(bead.GetColorIndex(), 7);

    // An empty bead still has one sub-cell, carrying NO_COLOR_INDEX, so code that looks at the
    // first sub-cell after a reset finds one.
    bead.ResetToEmpty();
    EXPECT_TRUE(bead.IsEmpty());
    EXPECT_EQ(bead.m_subCells.size(), 1);
    EXPECT_EQ(bead.GetColorIndex(), NO_COLOR_INDEX);
    // The RGB counts towards emptiness too: a nonzero value makes the bead non-empty even though
    // its index is still NO_COLOR_INDEX.
    bead.m_subCells[0].m_rgb = 1;
    EXPECT_FALSE(bead.IsEmpty());

    // A square count gives its root, and other counts fall back to 1. The 121 case shows that the
    // fallback also takes in the square of 11, while 100 still gives 10.
    const struct { int count, side; } grids[] = {{1, 1}, {3, 1}, {4, 2}, {9, 3}, {16, 4}, {50, 1}, {100, 10}, {121, 1}};
    for (const auto& g : grids) {
        CBeadCell cells;
        for (int i = 0; i < g.count; ++i)
            cells.m_subCells.push_back(StoredSubCell(i, 1, 1));
        EXPECT_EQ(cells.GetSubCellGridSize(), g.side) << g.count;
    }
}

TEST(BeadCell, EqualityAndValidity) {
    const CBeadCell a = Bead(0.1, 0.2, {StoredSubCell(1, 1, 2, 0x111111)});
    CBeadCell b = Bead(0.9, 0.9, {StoredSubCell(1, 1, 2, 0x222222)});
    EXPECT_TRUE(a.HasSameSubCells(b)); // neither RGB nor position compared
    b.m_subCells[0].m_colorIndex = 5;
    EXPECT_FALSE(a.HasSameSubCells(b));
    // IsSameLook tolerates a different colour index, here 1 against 5, but a different number of
    // sub-cells makes it false.
    EXPECT_TRUE(a.IsSameLook(b));
    b.m_subCells.push_back(StoredSubCell(1, 1, 2));
    EXPECT_FALSE(a.IsSameLook(b));

    // Both ends of the range 0 to 1 are valid, and the alternation flag may be 0 or 1. NAN needs a
    // case of its own because it compares false with everything, so a test such as x < 0 || x > 1
    // would let it through.
    const struct {
        double x, y;
        BYTE flag;
        bool valid;
    } cases[] = {{0, 0, 1, true},       {1, 1, 0, true},      {-0.01, 0.5, 1, false},
                 {0.5, 1.01, 1, false}, {0.5, 0.5, 2, false}, {NAN, 0.5, 1, false}};
    for (const auto& c : cases) {
        CBeadCell bead(c.x, c.y);
        bead.m_alternation = c.flag;
        EXPECT_EQ(bead.IsValid(), c.valid) << c.x << " " << c.y << " " << int(c.flag);
    }
}

TEST(BeadCell, MirrorsCarryTheSubCellGrid) {
    // 2 x 2 grid, row by row: 0 1 / 2 3.
    const auto grid = [] {
        return Bead(0.5, 0.5, {StoredSubCell(0, 1, 1), StoredSubCell(1, 1, 1), StoredSubCell(2, 1, 1), StoredSubCell(3, 1, 1)});
    };
    const auto indices = [](const CBeadCell& bead) {
        std::vector<int> out;
        for (const CBeadSubCell& s : bead.m_subCells)
            out.push_back(s.m_colorIndex);
        return out;
    };
    CBeadCell bead = grid();
    bead.m_angle = 0.25f;
    // The two rows change places while the order inside each row stays, so 0 1 / 2 3 becomes 2 3 /
    // 0 1. A mirrored bead turns the other way, hence the negated angle.
    bead.MirrorRows();
    EXPECT_EQ(indices(bead), (std::vector<int>{2, 3, 0, 1}));
    EXPECT_EQ(bead.m_angle, -0.25f);
}

TEST(BeadCell, PaintedStitchesReplaceWhatTheyOverlap) {
    CColorSet palette;
    palette.AddColor(Color(1, 2, 3, "A"));
    // Shape 0 covers the whole cell. It matters only for sub-cells with effect byte 0, which have
    // no stitch of their own to take a mask from.
    palette.m_colors[0].m_beadShape = 0;

    // A ball, then a quarter, a petite and a three-quarter stitch.
    CBeadCell bead = Bead(0.5, 0.5, {StoredSubCell(0, 1, 1)});
    bool same = true;
    // Arguments are sub-cell, mode, colour, effect, shown flag, palette and the output flag. The
    // quarter stitch 30 overlaps the ball 1, so the ball goes and the flag turns false.
    ASSERT_TRUE(bead.PaintSubCell(0, 0, 0, 30, 1, palette, same));
    EXPECT_EQ(Effects(bead), (std::vector<int>{30}));
    EXPECT_FALSE(same);
    // The petite stitch 33 overlaps nothing present, so it is appended and the flag comes back
    // true, although it went in false.
    ASSERT_TRUE(bead.PaintSubCell(0, 0, 0, 33, 1, palette, same));
    EXPECT_EQ(Effects(bead), (std::vector<int>{30, 33}));
    EXPECT_TRUE(same);
    // The three-quarter stitch 24 covers the quarter 30 but not the petite 33. Only the 30 is
    // removed, the 33 moves to the front, and the 24 is appended behind it.
    ASSERT_TRUE(bead.PaintSubCell(0, 0, 0, 24, 1, palette, same));
    EXPECT_EQ(Effects(bead), (std::vector<int>{33, 24}));
    EXPECT_FALSE(same);

    // Effect byte 0 takes its mask from the palette colour's shape: a whole-cell shape overlaps everything.
    CBeadCell byShape = Bead(0.5, 0.5, {StoredSubCell(0, 1, 0)});
    ASSERT_TRUE(byShape.PaintSubCell(0, 0, 0, 36, 1, palette, same));
    EXPECT_EQ(Effects(byShape), (std::vector<int>{36}));

    // Mode 1 recolours sub-cell i; mode 2 appends with the remembered colour.
    CBeadCell recolour = Bead(0.5, 0.5, {StoredSubCell(3, 0, 30), StoredSubCell(4, 1, 33)});
    // Sub-cell 1 takes colour 9 but stays shown, although the call passes 0 for the shown flag:
    // recolouring leaves that flag alone.
    ASSERT_TRUE(recolour.PaintSubCell(1, 1, 9, 2, 0, palette, same));
    EXPECT_EQ(recolour.m_subCells[1].m_colorIndex, 9);
    EXPECT_EQ(recolour.m_subCells[1].m_shown, 1);
    EXPECT_TRUE(same);
    // The colour passed is 9, yet the appended sub-cell gets 3, the colour sub-cell 0 had when the
    // call was made.
    ASSERT_TRUE(recolour.PaintSubCell(0, 2, 9, 31, 1, palette, same));
    EXPECT_EQ(recolour.m_subCells.size(), 3);
    EXPECT_EQ(recolour.m_subCells[2].m_colorIndex, 3);

    // No sub-cell i: nothing changes.
    CBeadCell one = Bead(0.5, 0.5, {StoredSubCell(0, 1, 1)});
    EXPECT_FALSE(one.PaintSubCell(1, 0, 0, 30, 1, palette, same));
    EXPECT_EQ(Effects(one), (std::vector<int>{1}));
}

TEST(BeadCell, ApplyToSubCellsAndTheApplicationPaintMode) {
    CBeadCell bead = Bead(0.5, 0.5, {StoredSubCell(1, 1, 2), StoredSubCell(1, 1, 3)});
    bool kept = false;
    // The first sub-cell goes from effect 2 to 3 and the second already has 3. Since the last
    // result wins, a false return does not mean that the bead is untouched.
    EXPECT_FALSE(bead.ApplyToSubCells(0, 1, 3, 1, kept)); // the last sub-cell's result: unchanged
    EXPECT_FALSE(kept);                                   // the first changed its effect
    // Now nothing differs, and Apply leaves the flag as it was in that case. It went in false and
    // comes out true, so ApplyToSubCells has to raise it itself before visiting the sub-cells.
    EXPECT_FALSE(bead.ApplyToSubCells(0, 1, 3, 1, kept));
    EXPECT_TRUE(kept);

    // Until the application installs its settings the paint mode is 0: colour and effect.
    EXPECT_TRUE(bead.ApplyWithAppMode(6, 4, 1, kept));
    EXPECT_EQ(bead.m_subCells[1].m_colorIndex, 6);
    EXPECT_EQ(bead.m_subCells[1].m_effect, 4);
}

TEST(BeadCell, SubCellsOfAColourAndCopies) {
    CBeadCell bead = Bead(0.5, 0.5, {StoredSubCell(2, 1, 1), StoredSubCell(3, 1, 1), StoredSubCell(2, 0, 1), StoredSubCell(2, 1, 1)});
    EXPECT_TRUE(bead.HasShownSubCellOfColor(3));
    EXPECT_FALSE(bead.HasShownSubCellOfColor(9));

    // Copies of beads with several sub-cells are deep; the one-sub-cell form reuses nothing of the source.
    CBeadCell copy = bead;
    copy.m_subCells[0].m_colorIndex = 40;
    EXPECT_EQ(bead.m_subCells[0].m_colorIndex, 2);
    CBeadCell single = Bead(0, 0, {StoredSubCell(5, 1, 1)});
    // Four sub-cells are replaced by one, so assignment has to shrink the list as well as copy
    // into it.
    copy = single;
    EXPECT_EQ(copy.m_subCells.size(), 1);
    EXPECT_EQ(copy.GetColorIndex(), 5);
    copy.CopySubCellsFrom(bead);
    EXPECT_TRUE(copy.HasSameSubCells(bead));
    CBeadCell moved = std::move(copy);
    EXPECT_TRUE(moved.HasSameSubCells(bead));
    // Both lists change owner whole: the four sub-cells go to the bead that had one, and the
    // single one comes back.
    moved.SwapSubCells(single);
    EXPECT_EQ(moved.GetColorIndex(), 5);
    EXPECT_EQ(single.m_subCells.size(), 4);
}

TEST(BeadCell, SubCellListsGrowShrinkAndCopyDeeply) {
    CBeadCell bead;
    for (int i = 0; i < 100; ++i)
        bead.m_subCells.push_back(StoredSubCell(i, 1, 1));
    ASSERT_EQ(bead.m_subCells.size(), 100);
    EXPECT_EQ(bead.GetSubCellGridSize(), 10);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(bead.m_subCells[i].m_colorIndex, i);

    // Erased down to one and grown again, the order holds.
    while (bead.m_subCells.size() > 1)
        bead.m_subCells.erase(0);
    // Erasing from the front leaves the last sub-cell pushed, number 99. Nine more then bring the
    // list to ten entries: 99, 0, 1 and so on up to 8.
    EXPECT_EQ(bead.GetColorIndex(), 99);
    for (int i = 0; i < 9; ++i)
        bead.m_subCells.push_back(StoredSubCell(i, 1, 1));
    EXPECT_EQ(bead.m_subCells[0].m_colorIndex, 99);
    EXPECT_EQ(bead.m_subCells[9].m_colorIndex, 8);

    // Copies into lists of every shape.
    for (int targetCount : {0, 1, 3, 40}) {
        // The targets are empty, hold one entry, hold fewer than the ten copied, or hold more,
        // since each start can take a different path through assignment.
        CBeadCell target;
        for (int i = 0; i < targetCount; ++i)
            target.m_subCells.push_back(StoredSubCell(-i, 0, 0));
        target = bead;
        EXPECT_TRUE(target.HasSameSubCells(bead)) << targetCount;
        // Entry 3 of the source is 2, because 99 stands in front of 0, 1, 2. It must stay 2 when
        // the copy changes, and the later push must give 11 whatever size the target had before.
        target.m_subCells[3].m_colorIndex = -5;
        EXPECT_EQ(bead.m_subCells[3].m_colorIndex, 2) << targetCount;
        target.m_subCells.push_back(StoredSubCell(7, 1, 1));
        EXPECT_EQ(target.m_subCells.size(), 11) << targetCount;
    }
    // With ten entries, index 10 is the first one out of range. A bad index ends the process with
    // a message instead of returning an error, so callers must check the range first.
    EXPECT_DEATH(bead.m_subCells[10], "sub-cell index 10");
    EXPECT_DEATH(bead.m_subCells.erase(-1), "sub-cell index -1");

    // A stream may claim no more sub-cells than a bead can hold, however many bytes follow.
    std::vector<BYTE> bytes(29 + 17 * (CSubCellList::kMaxCount + 1), 0);
    design_test::PutInt(bytes, 16, CSubCellList::kMaxCount + 1);
    CMemoryStream tooMany(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_FALSE(CBeadCell().ReadStream(tooMany));
    design_test::PutInt(bytes, 16, CSubCellList::kMaxCount);
    CMemoryStream most(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CBeadCell full;
    ASSERT_TRUE(full.ReadStream(most));
    EXPECT_EQ(full.m_subCells.size(), CSubCellList::kMaxCount);
}

TEST(BeadCell, LegacyRecordsInBothForms) {
    for (bool longForm : {false, true}) {
        ByteWriter bytes;
        // The doubles are first laid down as zeros and patched below through the writer's own
        // buffer. The short form takes 8 + 8 + 4 + 4 + 2 = 26 bytes, and the long form has 8 more
        // in front of the last two.
        bytes.Bytes(std::vector<BYTE>(8, 0)).Bytes(std::vector<BYTE>(8, 0)).Dword(0x00102030).Dword(12);
        double x = 0.5, y = 0.125;
        std::memcpy(bytes.Get().data(), &x, 8);
        std::memcpy(bytes.Get().data() + 8, &y, 8);
        if (longForm)
            bytes.Zeros(8);
        bytes.Byte(0xEE).Byte(0);
        ASSERT_EQ(bytes.Get().size(), GetLegacyBeadRecordSize(longForm));
        CBeadCell bead;
        // A value the record does not supply, set beforehand to show that loading resets it to 0.
        bead.m_value = 5;
        bead.FromLegacyBytes(bytes.Get().data(), longForm);
        EXPECT_EQ(bead.m_x, 0.5);
        EXPECT_EQ(bead.m_y, 0.125);
        EXPECT_EQ(bead.m_alternation, 0);
        EXPECT_EQ(bead.m_value, 0);
        ASSERT_EQ(bead.m_subCells.size(), 1);
        EXPECT_EQ(bead.m_subCells[0].m_rgb, 0x00102030u);
        EXPECT_EQ(bead.m_subCells[0].m_colorIndex, 12);
        EXPECT_EQ(bead.m_subCells[0].m_shown, 1);
        EXPECT_EQ(bead.m_subCells[0].m_effect, 0);
    }
}

TEST(Tag, RoundTripOfEmptyAndFilledChunksAndRefusedSizes) {
    for (size_t size : {size_t{0}, size_t{5}}) {
        CTag tag;
        tag.m_id = 77;
        tag.m_data.assign(size, 0xAB);
        std::vector<BYTE> bytes(tag.GetStreamSize());
        ASSERT_EQ(bytes.size(), 8 + size);
        CMemoryStream out(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_TRUE(tag.WriteStream(out));
        CMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
        CTag read;
        // Old content in the target has to be replaced, also by an empty chunk, where there are no
        // bytes to copy over it.
        read.m_data.assign(3, 1);
        ASSERT_TRUE(read.ReadStream(in));
        EXPECT_EQ(read.m_id, 77);
        EXPECT_EQ(read.m_data, tag.m_data);
    }
    // Five data bytes follow the head, so 6 is the smallest size that asks for too much. The other
    // two are a negative size and the largest positive one.
    for (int32_t size : {6, -1, 0x7FFFFFFF}) {
        std::vector<BYTE> bytes = ByteWriter().Dword(1).Dword(static_cast<uint32_t>(size)).Zeros(5).Get();
        CMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_FALSE(CTag().ReadStream(in)) << size;
    }
}

TEST(LegacyRecords, TheIntRecord) {
    // After the first value come two dwords of 2, then the values 10 and 20, then 32 trailing
    // bytes. The reader consumes those too: nothing remains after a full read, and a record one
    // byte short fails.
    std::vector<BYTE> bytes = ByteWriter().Dword(3).Dword(2).Dword(2).Dword(10).Dword(20).Zeros(32).Get();
    CMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CLegacyIntRecord record;
    ASSERT_TRUE(record.ReadStream(in));
    EXPECT_EQ(record.m_first, 3);
    EXPECT_EQ(record.m_values, (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(in.GetRemaining(), 0u);
    CMemoryStream cut(bytes.data(), static_cast<uint32_t>(bytes.size() - 1));
    EXPECT_FALSE(CLegacyIntRecord().ReadStream(cut));
}

class DesignParts : public design_test::WithStringsAndStore {
protected:
    // Three beads whose m_side values are 1, 2 and 3, the last being 1 and 2 together. Only that
    // middle bead has an angle, and it sits off centre, so mirroring it changes both x and angle.
    static CDesignPart MakePart() {
        CDesignPart part;
        part.m_beadWidth = 0.1;
        part.m_beadHeight = 0.2;
        part.m_spacingText = "0.5";
        part.m_unitCode = 2;
        part.m_palette.AddColor(Color(10, 20, 30, "P1"));
        part.m_palette.AddColor(Color(200, 100, 0, "P2"));
        part.m_palette.m_colors[0].m_paletteName = "P";
        part.m_palette.m_colors[1].m_paletteName = "P";
        part.m_symbolSet.InitWebdingsSet();
        part.m_percent = 70;
        CBeadCell front = Bead(0.25, 0.5, {StoredSubCell(0, 1, 1)});
        front.m_side = 1;
        CBeadCell both = Bead(0.25, 0.75, {StoredSubCell(1, 1, 2)});
        both.m_side = 3;
        both.m_angle = 0.5f;
        CBeadCell back = Bead(0.75, 0.5, {StoredSubCell(1, 0, 3)});
        back.m_side = 2;
        part.m_beads = {front, both, back};
        return part;
    }

    static std::vector<BYTE> Write(const CDesignPart& part, bool star, int side) {
        return design_test::PartImage(part, star, side);
    }

    // A successful read must also use up the stream, so a part that stops early is reported even
    // when its fields look right. After a failure the position is not checked.
    static bool Read(std::vector<BYTE>& bytes, CDesignPart& part) {
        CMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
        const bool ok = part.ReadStream(in);
        if (ok) {
            EXPECT_EQ(in.GetRemaining(), 0u);
        }
        return ok;
    }
};

TEST_F(DesignParts, RoundTripKeepsEveryStoredField) {
    const CDesignPart part = MakePart();
    for (int side : {0, 1}) {
        std::vector<BYTE> bytes = Write(part, false, side); // not a star: the side does not matter
        CDesignPart read;
        // Visibility is cleared first because reading has to set it to 1 again.
        read.m_visible = 0;
        ASSERT_TRUE(Read(bytes, read));
        // Writing the part again and comparing bytes covers the stored fields without naming them.
        // A field that neither side handles would not show here.
        EXPECT_EQ(Write(read, false, side), bytes);
        EXPECT_EQ(read.m_beads[1].m_x, 0.25);
        EXPECT_EQ(read.m_palette.GetColorCount(), 2);
        EXPECT_EQ(read.m_palette.m_colors[1].m_mfgCode, "P2");
        EXPECT_EQ(read.m_symbolSet, part.m_symbolSet);
        EXPECT_EQ(read.m_visible, 1);
    }
}

TEST_F(DesignParts, AStarSeenFromTheBackStoresItsFrontView) {
    const CDesignPart part = MakePart();
    // For a star seen from side 1 or 2, the bead on both sides is written with x as 1 - 0.25 =
    // 0.75 and angle 0.5 as -0.5. Side 0, or a part that is no star, leaves it as it is.
    const struct {
        bool star;
        int side;
        double bothX;
        float bothAngle;
    } cases[] = {{true, 0, 0.25, 0.5f}, {true, 1, 0.75, -0.5f}, {true, 2, 0.75, -0.5f}, {false, 1, 0.25, 0.5f}};
    for (const auto& c : cases) {
        std::vector<BYTE> bytes = Write(part, c.star, c.side);
        CDesignPart read;
        ASSERT_TRUE(Read(bytes, read));
        EXPECT_EQ(read.m_beads[0].m_x, 0.25); // front and back beads as they are
        EXPECT_EQ(read.m_beads[2].m_x, 0.75);
        EXPECT_EQ(read.m_beads[1].m_x, c.bothX) << c.star << c.side;
        EXPECT_EQ(read.m_beads[1].m_angle, c.bothAngle) << c.star << c.side;
    }
}

TEST_F(DesignParts, PercentOutsideItsRangeReadsAsFifty) {
    // The range is 10 to 90, ends included. Values outside are replaced and not clamped: 9 becomes
    // 50, not 10.
    const struct { BYTE stored, read; } cases[] = {{5, 50}, {9, 50}, {10, 10}, {90, 90}, {91, 50}, {95, 50}};
    for (const auto& c : cases) {
        CDesignPart part;
        part.m_percent = c.stored;
        std::vector<BYTE> bytes = Write(part, false, 0);
        CDesignPart read;
        ASSERT_TRUE(Read(bytes, read));
        EXPECT_EQ(read.m_percent, c.read) << int(c.stored);
        EXPECT_TRUE(read.m_beads.empty());
    }
}

TEST_F(DesignParts, DamagedStreamsFailWithoutLargeAllocations) {
    const CDesignPart part = MakePart();
    const std::vector<BYTE> good = Write(part, false, 0);
    // The bead count follows the two sizes, the spacing text "0.5" and the unit code.
    const size_t countAt = 8 + 8 + 4 + 4;
    // The count is at 24 and the first bead at 28, so that bead's own sub-cell count is at 28 + 16
    // = 44.
    const size_t firstBead = countAt + 4;

    std::vector<BYTE> huge = good;
    design_test::PutInt(huge, countAt, 0x7FFFFFFF);
    std::vector<BYTE> negative = good;
    design_test::PutInt(negative, countAt, -2);
    // Keeps the first bead's 46 bytes and 20 of the second: its x, y and count are there, but its
    // sub-cell is not.
    std::vector<BYTE> cutBead(good.begin(), good.begin() + firstBead + 29 + 17 + 20);
    std::vector<BYTE> subCellsTooMany = good;
    design_test::PutInt(subCellsTooMany, firstBead + 16, 0x7FFFFFFF);
    std::vector<BYTE> noReserve(good.begin(), good.end() - 1);
    for (std::vector<BYTE>* bytes : {&huge, &negative, &cutBead, &subCellsTooMany, &noReserve}) {
        CDesignPart read;
        EXPECT_FALSE(Read(*bytes, read));
        // Three is the true number of beads in the good part. A larger capacity would mean that
        // memory had been reserved from the claimed count before the bytes were looked at.
        EXPECT_LE(read.m_beads.capacity(), 3u);
    }
}

TEST_F(DesignParts, CaptionSizeLabelAndSpacing) {
    CDesignPart part = MakePart();
    EXPECT_EQ(part.GetCaption(false), "P");
    // The sizes are held in inches and shown in millimetres: 0.1 x 25.4 = 2.54 and 0.2 x 25.4 =
    // 5.08.
    EXPECT_EQ(part.GetCaption(true), Cp("P (2.54 x 5.08 мм)"));

    // Unit 1 divides by the mean bead size, 0.5 / ((0.2 + 0.3) / 2) = 2, and gives 0 when that
    // mean is 0. Units 2 and 3 convert centimetres and millimetres to inches. The long divisor is
    // 2.54 rounded to float, and a double 2.54 would miss EXPECT_DOUBLE_EQ. The unknown unit 7
    // acts like 0.
    const struct {
        const char* text;
        int unit;
        double width, height, spacing;
    } cases[] = {
        {"", 0, 1, 1, 0},
        {"0.5", 0, 1, 1, 0.5},
        {"0.5", 1, 0.2, 0.3, 2.0},
        {"0.5", 1, 0, 0, 0},
        {"2.54", 2, 1, 1, 2.54 / 2.5399999618530273},
        {"25.4", 3, 1, 1, 25.4 / 2.5399999618530273 / 10},
        {"0.5", 7, 1, 1, 0.5},
    };
    for (const auto& c : cases) {
        part.m_spacingText = c.text;
        part.m_unitCode = c.unit;
        part.m_beadWidth = c.width;
        part.m_beadHeight = c.height;
        EXPECT_DOUBLE_EQ(part.GetSpacing(), c.spacing) << c.text << " " << c.unit;
    }
}

TEST_F(DesignParts, RemapColorsTakesTheNearestColourOfThisPalette) {
    CDesignPart source;
    source.m_palette.AddColor(Color(250, 0, 0, "red"));
    source.m_palette.AddColor(Color(0, 0, 250, "blue"));
    source.m_beads = {Bead(0, 0, {StoredSubCell(1, 1, 1), StoredSubCell(0, 1, 1), StoredSubCell(-1, 1, 1)})};
    CDesignPart target;
    target.m_palette.AddColor(Color(0, 0, 200, "dark blue"));
    target.m_palette.AddColor(Color(200, 0, 0, "dark red"));
    target.m_beads = {Bead(0, 0, {StoredSubCell(5, 1, 1), StoredSubCell(5, 1, 1), StoredSubCell(5, 1, 1), StoredSubCell(5, 1, 1)})};
    // Source index 1 is blue, nearest to dark blue at 0 here, and index 0 is red, nearest to dark
    // red at 1. The index -1 has no colour to match, so it is carried over and the sub-cell is
    // hidden.
    target.RemapColors(source, 0, 0);
    // A reference into the target, so it also shows the state after the second RemapColors call.
    const CSubCellList& cells = target.m_beads[0].m_subCells;
    EXPECT_EQ(cells[0].m_colorIndex, 0);
    EXPECT_EQ(cells[1].m_colorIndex, 1);
    EXPECT_EQ(cells[2].m_colorIndex, -1);
    EXPECT_EQ(cells[2].m_shown, 0);
    EXPECT_EQ(cells[3].m_colorIndex, 5); // beyond the source's sub-cells
    target.RemapColors(source, 3, 0);    // no such source bead: nothing
    EXPECT_EQ(cells[0].m_colorIndex, 0);
}

} // namespace
