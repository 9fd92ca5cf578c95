/*
 * Checks that a design written as a byte stream reads back unchanged, and that damaged or unusual
 * streams are either refused or completed with defaults. Small builders make designs that fill
 * different blocks of the format; StreamOf turns one into bytes, the tests compare or patch those
 * bytes, and ReadBack parses them under a given format version into another design. Patches find
 * their place by searching for distinctive field values, so the values set in Marked and the byte
 * patterns declared after it have to agree. Several tests fill the target design beforehand to
 * show that a read replaces old contents.
 */
#include "design/Pattern.h"
#include "design/tests/DesignFileTestSupport.h"
#include "foundation/BuildDate.h"

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using design_file_test::Bead;
using design_file_test::Concat;
using design_file_test::FindOnce;
using design_file_test::Le32;
using design_file_test::Loom;
using design_file_test::ReadBack;
using design_file_test::Splice;
using design_file_test::StreamOf;

class PatternStream : public design_test::WithStore {};

// Gives the label block something to carry; the Cyrillic name also brings text beyond ASCII into
// the round trip.
CPattern LoomWithLabels() {
    CPattern d = Loom(4, 3);
    CTextLabel label;
    label.m_text = "AB";
    label.m_x = 12;
    d.m_textLabels.m_labels.push_back(label);
    d.m_name = design_test::Cp("Узор");
    d.m_attr.m_author = "author";
    return d;
}

// Fills the tag, wire and texture blocks, which a plain loom leaves at their defaults.
CPattern LoomWithExtras() {
    CPattern d = Loom(2, 2);
    CTag first;
    first.m_id = 7;
    first.m_data = {1, 2, 3};
    // A tag with an id but no data covers the zero-length payload next to one of three bytes.
    CTag empty;
    empty.m_id = 9;
    d.m_tags = {first, empty};
    CWireItem wire;
    wire.m_name = "Au";
    wire.m_thickness = 1.2f;
    wire.m_segments.push_back(CDoubleRect{CDoublePoint(0, 0), CDoublePoint(1, 0.5)});
    d.m_wires.m_items.push_back(wire);
    d.m_texture.m_tileSize = 12.5;
    d.m_texture.m_name = "linen";
    d.m_texture.m_strength = 100;
    return d;
}

// A round design of the kind whose part 0 holds beads seen from the front (1), the back (2) and both (3).
CPattern Round(int kind) {
    CPattern d = Loom(3, 2);
    d.m_kind = kind;
    d.m_ringCount = 3;
    int side = 0;
    // The side cycles through 1, 2, 3 in list order, so the six beads get 1, 2, 3, 1, 2, 3; the
    // test of the sides compares against exactly this sequence.
    for (CBeadCell& bead : d.m_parts[0].m_beads)
        bead.m_side = static_cast<BYTE>(side++ % 3 + 1);
    int rays = 0;
    // IsAnyStar reports the number of rays through its argument. For a kind that is no star, such
    // as the ball or the bell, the record keeps the ray count it had.
    if (d.IsAnyStar(&rays))
        d.m_starRecord.SetRayCount(rays);
    d.m_starRecord.m_resolution = 600;
    d.m_starMarks.m_arcColor = 0x123456;
    return d;
}

CPattern Ball() {
    CPattern d = Round(KIND_3D_BALL);
    d.m_3dBallBlock.m_triangles[4].id = "E";
    d.m_sheetWidth = 3.5;
    d.m_sheetHeight = 2.25;
    return d;
}

CPattern Bell() {
    CPattern d = Round(KIND_BELL);
    d.m_bellTemplate.m_columns = 4;
    d.m_bellTemplate.m_topRows = 2;
    d.m_bellTemplate.m_name = "bell";
    // The tables are reset once the columns and top rows are known, and before the single entry is
    // set, so that the reset cannot wipe the 3 again.
    d.m_bellTemplate.ResetEdgeTables();
    d.m_bellTemplate.m_topEdge[1] = 3;
    return d;
}

TEST_F(PatternStream, RoundTripsAreByteIdenticalAndEndInTheirZeroRun) {
    // Each row holds a maker instead of a finished design, together with the length of the zero
    // run that must close its stream. The star of kind 40 ends in 432 zeros, four fewer than the
    // other rows, including the double star of kind 110.
    const struct {
        const char* name;
        std::function<CPattern()> make;
        size_t closingZeros;
    } designs[] = {
        {"empty", [] { return CPattern(); }, 436},
        {"loom with labels", LoomWithLabels, 436},
        {"chunks, wires and texture", LoomWithExtras, 436},
        {"star", [] { return Round(40); }, 432},
        {"double star", [] { return Round(110); }, 436},
        {"ball", Ball, 436},
        {"bell", Bell, 436},
    };
    for (const auto& row : designs) {
        SCOPED_TRACE(row.name);
        CPattern design = row.make();
        // A non-zero value here marks where the run starts. Without it a longer run of zeros would
        // pass the check as well, and the expected length would only be a lower bound.
        design.m_storedFlag3 = 0x5A; // the last byte before the zero run
        const std::vector<BYTE> bytes = StreamOf(design);
        // Keeps the subtractions below inside the buffer: the marker byte in front of the run
        // needs one byte more than the run itself.
        ASSERT_GT(bytes.size(), row.closingZeros);
        EXPECT_TRUE(std::all_of(bytes.end() - static_cast<std::ptrdiff_t>(row.closingZeros), bytes.end(),
                                [](BYTE b) { return b == 0; }));
        EXPECT_EQ(bytes[bytes.size() - row.closingZeros - 1], 0x5A);

        CPattern read;
        ASSERT_TRUE(ReadBack(bytes, 22, read));
        EXPECT_EQ(read.m_kind, design.m_kind);
        EXPECT_EQ(read.GetPartCount(), design.GetPartCount());
        EXPECT_EQ(read.GetBeadCount(), design.GetBeadCount());
        EXPECT_EQ(read.m_tags.size(), design.m_tags.size());
        EXPECT_EQ(read.m_wires.m_items.size(), design.m_wires.m_items.size());
        EXPECT_EQ(read.m_textLabels.HasLabels(), design.m_textLabels.HasLabels());
        EXPECT_EQ(read.m_guid, design.m_guid);
        EXPECT_EQ(read.m_saveAsRequired, 0);
        // Writing the read design again and comparing the bytes also covers the fields that are
        // not compared one by one above.
        EXPECT_EQ(StreamOf(read), bytes);

        // Bytes after the zero run are ignored; a run cut short fails.
        EXPECT_TRUE(ReadBack(Concat(bytes, {1, 2, 3}), 22, read));
        // One missing byte is enough to fail, so the zero run has to be present in full although
        // it carries no values.
        EXPECT_FALSE(ReadBack(std::vector<BYTE>(bytes.begin(), bytes.end() - 1), 22, read));
    }
}

// The parts of a design read are moved into its list of parts as it grows, each palette's colours where they were
// read, not copied.
TEST_F(PatternStream, PartsAreMovedWithTheirPalettes) {
    // When a vector grows it moves its elements only if their move constructor cannot throw;
    // otherwise it copies copyable elements. A member whose move may throw would therefore bring
    // the copies back without any compile error elsewhere, which this assertion catches.
    static_assert(std::is_nothrow_move_constructible_v<CDesignPart>);
    std::vector<CDesignPart> parts;
    std::vector<const CPaletteColor*> colours;
    // Nine parts added without a reserve make the list grow while it already holds parts, so
    // earlier ones have to change place.
    for (int i = 0; i < 9; ++i) {
        CDesignPart part;
        for (int c = 0; c <= i; ++c)
            part.m_palette.AddColor(CPaletteColor(CRgbColor(static_cast<BYTE>(i), static_cast<BYTE>(c), 0), "code"));
        // The address is taken before the part is moved into the list. Moving hands the colour
        // buffer over, so the same address must be found afterwards; a copy would have a buffer of
        // its own.
        colours.push_back(part.m_palette.m_colors.data());
        parts.push_back(std::move(part));
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].m_palette.m_colors.data(), colours[i]);
        EXPECT_EQ(parts[i].m_palette.GetColorCount(), static_cast<int>(i) + 1);
    }
}

// Writing in pieces must give the same bytes as writing in one go, whatever the piece size, and
// must stop with a failure when the receiver refuses a piece.
TEST_F(PatternStream, PiecesCarryTheBytesOfTheWholeStream) {
    CPattern starFromBehind = Round(40);
    starFromBehind.m_visibleSide = 1; // its two-sided beads are written mirrored
    const std::vector<CPattern> designs = {LoomWithExtras(), starFromBehind, Ball(), Bell()};
    for (const CPattern& original : designs) {
        CPattern design = original;
        const std::vector<BYTE> whole = StreamOf(design);
        // 1 byte builds every larger record apart; 13 splits them at odd places.
        for (uint32_t chunk : {1u, 13u, 1u << 20}) {
            SCOPED_TRACE(chunk);
            std::vector<BYTE> joined;
            size_t calls = 0;
            EXPECT_TRUE(design.WriteStreamInChunks(chunk, [&](const BYTE* data, size_t n) {
                joined.insert(joined.end(), data, data + n);
                ++calls;
                return true;
            }));
            EXPECT_EQ(joined, whole);
            // A piece size of 1 << 20 may deliver the stream in a single call, while the small
            // sizes must split it into at least two.
            EXPECT_GE(calls, chunk == 1u << 20 ? 1u : 2u);
        }
        // A refused piece fails the write.
        int left = 3;
        EXPECT_FALSE(design.WriteStreamInChunks(13, [&](const BYTE*, size_t) { return --left > 0; }));
    }
}

TEST_F(PatternStream, SidesStarRecordAndMarksTravelWithStars) {
    CPattern star = Round(40);
    CPattern read;
    ASSERT_TRUE(ReadBack(StreamOf(star), 22, read));
    std::vector<int> sides;
    for (const CBeadCell& bead : read.m_parts[0].m_beads)
        sides.push_back(bead.m_side);
    EXPECT_EQ(sides, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(read.m_starRecord.m_resolution, 600);
    EXPECT_EQ(read.m_starMarks.m_arcColor, 0x123456u);

    // The ball marker is recomputed for the write.
    CPattern ball = Ball();
    // A wrong marker is planted in the design; the 1 read back can then only come from the
    // writing.
    ball.m_ballMarker = 0;
    ASSERT_TRUE(ReadBack(StreamOf(ball), 22, read));
    EXPECT_EQ(read.m_ballMarker, 1);
    EXPECT_EQ(read.m_3dBallBlock.m_triangles[4].id, "E");
    EXPECT_EQ(read.m_sheetWidth, 3.5);
}

// Makes a version 21 stream out of a version 22 one by cutting out the wire block, then reads it
// under the older version number.
TEST_F(PatternStream, TheSameStreamOfVersion21HasNoWireBlock) {
    CPattern design = LoomWithExtras();
    design.m_backgroundColor = RGB(0x11, 0x22, 0x33);
    std::vector<BYTE> bytes = StreamOf(design);
    // The marker byte 3 and the three colour bytes form the search pattern. The wire block ends
    // directly before it, so the block starts GetStreamSize bytes earlier.
    const size_t marker = FindOnce(bytes, {3, 0x11, 0x22, 0x33});
    const size_t wires = design.m_wires.GetStreamSize();
    Splice(bytes, marker - wires, wires, {});
    CPattern read;
    // The target already holds a wire, so an empty list after the read shows that a stream without
    // the block clears old wires and does not just leave them alone.
    read.m_wires = design.m_wires;
    ASSERT_TRUE(ReadBack(bytes, 21, read));
    EXPECT_TRUE(read.m_wires.m_items.empty());
    EXPECT_EQ(read.m_backgroundColor, RGB(0x11, 0x22, 0x33));
    // The two tags show that the remaining fields were still read at their right places after the
    // cut.
    EXPECT_EQ(read.m_tags.size(), 2u);
    // Written now, the design carries its wires again.
    ASSERT_TRUE(ReadBack(StreamOf(design), 22, read));
    EXPECT_EQ(read.m_wires.m_items.size(), 1u);
}

// A loom whose fields around the patched places hold recognisable values.
CPattern Marked() {
    CPattern d = Loom(3, 2);
    // These view values differ from the defaults of zoom 100, fit 1 and scroll (0, 0), so a
    // fallback to the defaults can be told from a plain read.
    d.m_viewState.m_zoom = 150;
    d.m_viewState.m_fit = 0;
    d.m_viewState.m_scroll = CPoint(7, 9);
    for (int i = 0; i < 16; ++i)
        d.m_guid[i] = static_cast<BYTE>(0xA0 + i);
    d.m_backgroundColor = RGB(0x11, 0x22, 0x33);
    d.m_ringCount = 5;
    d.m_enabledEffects = {5, 7};
    d.m_effectSettings = {11, 12, 13};
    d.m_storedColor = 0x00ABCDEF;
    d.m_ovalThickness = 60;
    d.m_symbolSize = 120;
    d.m_centerCross = CCenterCrossSettings{1, 3, 2, 0x00FEDCBA};
    d.m_grid[0].m_color = 0x00123457;
    d.m_grid[1].m_color = 0x00654321;
    d.m_outsideColor = 0x111111;
    d.m_storedInt2 = 77;
    d.m_rulerFlag = 0;
    return d;
}

// The leading 17 is the size of the record including the size field itself: 4 + 4 + 1 + 4 + 4
// bytes for size, zoom, fit and the two scroll values.
const std::vector<BYTE> kViewState = Concat(Le32(17), Concat(Le32(150), Concat({0}, Concat(Le32(7), Le32(9)))));
// Both lists are stored as a count followed by that many integers, so an empty list is a lone
// zero.
const std::vector<BYTE> kEffects = Concat(Le32(2), Concat(Le32(5), Le32(7)));
const std::vector<BYTE> kEffectSettings = Concat(Le32(3), Concat(Le32(11), Concat(Le32(12), Le32(13))));
const std::vector<BYTE> kStoredColor = Le32(0x00ABCDEF);
const std::vector<BYTE> kCrossColor = Le32(0x00FEDCBA);

// Overwrites one byte at a distance from the start of the pattern. The offset is signed because
// some fields lie in front of it: with kCrossColor, -1 reaches the cross width and 4 the flag
// behind the four colour bytes.
void SetByte(std::vector<BYTE>& bytes, const std::vector<BYTE>& needle, std::ptrdiff_t offset, BYTE value) {
    bytes[static_cast<size_t>(static_cast<std::ptrdiff_t>(FindOnce(bytes, needle)) + offset)] = value;
}

TEST_F(PatternStream, StoredValuesGetTheirDefaultsAndLimits) {
    using Patch = std::function<void(std::vector<BYTE>&)>;
    using Check = std::function<void(const CPattern&)>;
    // Each row patches a fresh stream of Marked, says whether the read must succeed, and checks
    // the resulting design. Rows that must fail have no check.
    const struct {
        const char* name;
        Patch patch;
        bool reads;
        Check check;
    } rows[] = {
        {"unchanged", [](std::vector<BYTE>&) {}, true,
         [](const CPattern& d) {
             EXPECT_EQ(d.m_viewState.m_zoom, 150);
             EXPECT_EQ(d.m_guid[0], 0xA0);
             EXPECT_EQ(d.m_enabledEffects, (std::vector<int32_t>{5, 7}));
             EXPECT_EQ(d.m_outsideColor, 0x111111u);
             EXPECT_EQ(d.m_rulerFlag, 0);
         }},
        {"view state size 0", [](auto& b) { SetByte(b, kViewState, 0, 0); }, true,
         [](const CPattern& d) {
             EXPECT_EQ(d.m_viewState.m_zoom, 100);
             EXPECT_EQ(d.m_viewState.m_fit, 1);
             EXPECT_EQ(d.m_viewState.m_scroll, CPoint(0, 0));
             EXPECT_EQ(d.m_storedColor, 0x00ABCDEFu); // what follows the 17 bytes still reads
         }},
        {"view state size 5", [](auto& b) { SetByte(b, kViewState, 0, 5); }, false, nullptr},
        {"zero identity",
         [](auto& b) {
             // Four bytes are enough to find the identity; the fill then clears its full 16 bytes.
             const size_t at = FindOnce(b, {0xA0, 0xA1, 0xA2, 0xA3});
             std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(at), 16, 0);
         },
         true,
         [](const CPattern& d) {
             EXPECT_NE(d.m_guid, platform::Uuid{});
             // A new random identity, not the one the file held (whose first byte alone a new one may share).
             EXPECT_FALSE(d.m_guid[0] == 0xA0 && d.m_guid[1] == 0xA1 && d.m_guid[2] == 0xA2 && d.m_guid[3] == 0xA3);
         }},
        {"colour marker 0",
         [](auto& b) {
             SetByte(b, {3, 0x11, 0x22, 0x33}, 0, 0);
         },
         true,
         [](const CPattern& d) {
             // Marker 0 selects the default colour, although the stream still holds 0x11, 0x22,
             // 0x33 behind it.
             EXPECT_EQ(d.m_backgroundColor, 0xCACACAu);
             EXPECT_EQ(d.m_ringCount, 5); // the three colour bytes were consumed
             EXPECT_EQ(d.m_kind, 0);
         }},
        {"colour marker 5",
         [](auto& b) {
             SetByte(b, {3, 0x11, 0x22, 0x33}, 0, 5);
         },
         false, nullptr},
        {"empty effect lists",
         [](auto& b) {
             Splice(b, FindOnce(b, kEffects), kEffects.size(), Le32(0));
             // The position is searched for anew, since replacing the first list by a four-byte
             // zero has already shortened the stream.
             Splice(b, FindOnce(b, kEffectSettings), kEffectSettings.size(), Le32(0));
         },
         true,
         [](const CPattern& d) {
             // An empty list stands for the full set: the codes 0 to 36, 37 entries. The size is
             // asserted first because the loop indexes the list.
             ASSERT_EQ(d.m_enabledEffects.size(), 37u);
             for (int32_t code = 0; code <= 36; ++code)
                 EXPECT_EQ(d.m_enabledEffects[code], code);
             ASSERT_EQ(d.m_effectSettings.size(), 37u);
             for (size_t code = 0; code < 37; ++code)
                 EXPECT_EQ(d.m_effectSettings[code], code == 5 || code == 6 ? 16 : 48) << code;
         }},
        {"stored colour 0", [](auto& b) { Splice(b, FindOnce(b, kStoredColor), 4, Le32(0)); }, true,
         [](const CPattern& d) { EXPECT_EQ(d.m_storedColor, 0xD4D4D4u); }},
        {"oval 49, symbols 39", [](auto& b) { SetByte(b, kStoredColor, 6, 49), SetByte(b, kStoredColor, 7, 39); }, true,
         [](const CPattern& d) {
             // An oval thickness outside its range is replaced by 90 and not moved to the nearest
             // limit. The next two rows test 99, which is also replaced, and 50, which stays; the
             // symbol size works alike, with 100 for 39 and 171 while 170 stays.
             EXPECT_EQ(d.m_ovalThickness, 90);
             EXPECT_EQ(d.m_symbolSize, 100);
         }},
        {"oval 99, symbols 171", [](auto& b) { SetByte(b, kStoredColor, 6, 99), SetByte(b, kStoredColor, 7, 171); },
         true,
         [](const CPattern& d) {
             EXPECT_EQ(d.m_ovalThickness, 90);
             EXPECT_EQ(d.m_symbolSize, 100);
         }},
        {"oval 50, symbols 170", [](auto& b) { SetByte(b, kStoredColor, 6, 50), SetByte(b, kStoredColor, 7, 170); },
         true,
         [](const CPattern& d) {
             EXPECT_EQ(d.m_ovalThickness, 50);
             EXPECT_EQ(d.m_symbolSize, 170);
         }},
        {"cross width 0, flag 0", [](auto& b) { SetByte(b, kCrossColor, -1, 0), SetByte(b, kCrossColor, 4, 0); }, true,
         [](const CPattern& d) {
             // The stream still says shown 1 and colour 0xFEDCBA, so the whole cross record falls
             // back to defaults, not just the two bytes that were cleared.
             EXPECT_EQ(d.m_centerCross.shown, 0);
             EXPECT_EQ(d.m_centerCross.width, 1);
             EXPECT_EQ(d.m_centerCross.color, 255u);
             EXPECT_EQ(d.m_centerCross.flag, 1);
         }},
        {"first grid off", [](auto& b) { SetByte(b, Le32(0x00123457), 4, 0); }, true,
         [](const CPattern& d) {
             // Without an original picture: the grid of step 1.
             EXPECT_EQ(d.m_grid[0].m_color, CGridPageData(1).m_color);
             EXPECT_EQ(d.m_grid[0].m_shown, 1);
             EXPECT_EQ(d.m_grid[0].m_step, 1);
             EXPECT_EQ(d.m_grid[1].m_color, 0x00654321u);
             // Fields beyond the first grid fall back too: the stream holds 0x111111, 77 and 0 for
             // these three, while the second grid above keeps its stored colour.
             EXPECT_EQ(d.m_outsideColor, 0xA4A4A4u);
             EXPECT_EQ(d.m_storedInt2, 0);
             EXPECT_EQ(d.m_rulerFlag, 1);
         }},
        {"negative retired point count",
         [](auto& b) {
             // The count follows the date text's zero byte and the flag after it: the first 0 int before the
             // inverted flag and the texture.
             CString date;
             GetBuildDateText(date);
             std::vector<BYTE> text(date.begin(), date.end());
             text.push_back(0);
             const size_t at = FindOnce(b, text) + text.size() + 1;
             // 0xFFFFFFFF is -1 as a signed count and must fail the read, not be taken as an empty
             // list.
             Splice(b, at, 4, Le32(0xFFFFFFFF));
         },
         false, nullptr},
        {"one retired point",
         [](auto& b) {
             CString date;
             GetBuildDateText(date);
             std::vector<BYTE> text(date.begin(), date.end());
             text.push_back(0);
             const size_t at = FindOnce(b, text) + text.size() + 1;
             // The four bytes of the count are replaced by a count of 1 and one point of 16 bytes,
             // so the reader has to step over the point to reach the fields behind it.
             Splice(b, at, 4, Concat(Le32(1), std::vector<BYTE>(16, 0x40)));
         },
         true, [](const CPattern& d) { EXPECT_EQ(d.m_backgroundColor, RGB(0x11, 0x22, 0x33)); }},
        {"parts 0x7FFFFFFF", [](auto& b) { Splice(b, 0, 4, Le32(0x7FFFFFFF)); }, false, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CPattern design = Marked();
        std::vector<BYTE> bytes = StreamOf(design);
        row.patch(bytes);
        CPattern read;
        // Caps the address space at 256 MB for the rest of this pass, so that a count such as
        // 0x7FFFFFFF parts cannot go by unnoticed through a huge allocation.
        design_file_test::AddressSpaceLimit limit(256u << 20);
        const bool ok = ReadBack(bytes, 22, read);
        EXPECT_EQ(ok, row.reads);
        // Calling an empty std::function throws, hence the test of the check before it is used.
        if (ok && row.check)
            row.check(read);
    }
}

TEST_F(PatternStream, FirstGridOffWithAnOriginalTakesTheFactoryGrid) {
    CPattern design = Marked();
    // With an original picture the replacement grid is the default one, hidden and of step 10,
    // where a design without an original gets the visible grid of step 1.
    design.m_withoutOriginal = 0;
    design.m_grid[1].m_flag2 = 1;
    std::vector<BYTE> bytes = StreamOf(design);
    CPattern read;
    ASSERT_TRUE(ReadBack(bytes, 22, read));
    // The second grid's flag is written as 1 but reads as 0 even before any byte is patched.
    EXPECT_EQ(read.m_grid[1].m_flag2, 0);
    SetByte(bytes, Le32(0x00123457), 8, 0); // the second enabling value
    ASSERT_TRUE(ReadBack(bytes, 22, read));
    EXPECT_EQ(read.m_grid[0].m_color, CGridPageData().m_color);
    EXPECT_EQ(read.m_grid[0].m_shown, 0);
    EXPECT_EQ(read.m_grid[0].m_step, 10);
    EXPECT_EQ(read.m_outsideColor, 0xA4A4A4u);
}

// Kind 3 gets its grid size filled in from the design of 4 by 3: the columns stay 4 and the rows
// double to 6. Kinds 0 and 10 keep the stored zeros.
TEST_F(PatternStream, ZeroGridSizeOfPeyoteComesFromColumnsAndRows) {
    for (int kind : {3, 0, 10}) {
        CPattern design = Loom(4, 3);
        design.m_kind = kind;
        CPattern read;
        ASSERT_TRUE(ReadBack(StreamOf(design), 22, read));
        const bool peyote = kind == 3;
        EXPECT_EQ(read.m_gridColumns, peyote ? 4 : 0) << kind;
        EXPECT_EQ(read.m_gridRows, peyote ? 6 : 0) << kind;
    }
}

TEST_F(PatternStream, LabelsFlagZeroEmptiesTheLabelsAndStarsClearFlag84) {
    CPattern star = Round(40);
    star.m_storedFlag2 = 1;
    star.m_storedFlag3 = 0x5A;
    std::vector<BYTE> bytes = StreamOf(star);
    CPattern read;
    ASSERT_TRUE(ReadBack(bytes, 22, read));
    EXPECT_EQ(read.m_storedFlag2, 0);

    CPattern loom = LoomWithLabels();
    loom.m_textLabels.m_labels.clear();
    bytes = StreamOf(loom);
    // The target holds a label before the read, so the test fails if the reader merely skips the
    // absent labels.
    read.m_textLabels = LoomWithLabels().m_textLabels;
    ASSERT_TRUE(ReadBack(bytes, 22, read));
    EXPECT_FALSE(read.m_textLabels.HasLabels());
}

// Cuts the stream at each length from 0 to one byte short of the whole, so the end falls inside
// every field once. A new target is used each time, and the assertion stops at the first length
// that is wrongly accepted.
TEST_F(PatternStream, EveryShortenedStreamFails) {
    CPattern design = LoomWithExtras();
    const std::vector<BYTE> bytes = StreamOf(design);
    for (size_t size = 0; size < bytes.size(); ++size) {
        CPattern read;
        ASSERT_FALSE(
            ReadBack(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)), 22, read))
            << size;
    }
}

// The bytes themselves are a valid version 22 stream, so the version number alone must cause the
// refusal, both just above the newest and below zero.
TEST_F(PatternStream, VersionsOutsideTheTableFail) {
    CPattern design = Loom(1, 1);
    const std::vector<BYTE> bytes = StreamOf(design);
    CPattern read;
    EXPECT_FALSE(ReadBack(bytes, 23, read));
    EXPECT_FALSE(ReadBack(bytes, -1, read));
}

} // namespace
