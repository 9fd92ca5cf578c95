/*
 * Pins the stored form of several small records by comparing their written bytes with arrays
 * spelled out here, then reads bytes back and compares fields. Input one byte too short must be
 * refused, and what remains in the object differs: view state and recent user data keep their
 * values, while the attributes lose all their texts. View state is also run against a fake view
 * that logs the calls made on it. The last test covers no stored bytes but the table from bead
 * codes to the quarters of a cell they fill.
 */
#include "design/BeadQuarters.h"
#include "design/EffectRecord.h"
#include "design/PatternAttr.h"
#include "design/RecentUserData.h"
#include "design/ViewState.h"
#include "design/tests/DesignTestSupport.h"
#include "platform/tests/TestSupport.h"

namespace {

using design_test::StreamImage;

TEST(ViewState, StreamImageOfDefaultsAndChangedValues) {
    CViewState state;
    // Little-endian and unpadded: zoom in bytes 0 to 3, the fit flag in byte 4, scroll x in 5 to
    // 8, scroll y in 9 to 12, then four zero bytes.
    EXPECT_EQ(StreamImage(17, [&](CMemoryStream& s) { return state.Write(s); }),
              (std::vector<BYTE>{100, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    state.m_zoom = 250;
    state.m_fit = 0;
    state.m_scroll = CPoint(-3, 70000);
    std::vector<BYTE> bytes = StreamImage(17, [&](CMemoryStream& s) { return state.Write(s); });
    // Scroll x of -3 is stored in two's complement as FD FF FF FF, and 70000 is 0x00011170, hence
    // 70 11 01 00. The values need the sign and more than 16 bits, so a narrower field would show
    // up.
    EXPECT_EQ(bytes, (std::vector<BYTE>{250, 0, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 1, 0, 0, 0, 0, 0}));

    // The four closing bytes are skipped whatever they hold; a read always consumes 17 bytes.
    bytes[16] = 9;
    // An eighteenth byte, so that position 17 proves the read stops at the end of its record and
    // not at the end of the stream.
    bytes.push_back(42);
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CViewState read;
    ASSERT_TRUE(read.Read(stream));
    EXPECT_EQ(stream.GetPosition(), 17u);
    EXPECT_EQ(read.m_zoom, 250);
    EXPECT_EQ(read.m_fit, 0);
    EXPECT_EQ(read.m_scroll, CPoint(-3, 70000));
}

TEST(ViewState, ShortStreamsFailWithoutConsuming) {
    std::vector<BYTE> bytes(16, 0);
    CMemoryStream stream(bytes.data(), 16);
    CViewState state;
    EXPECT_FALSE(state.Read(stream));
    EXPECT_EQ(stream.GetPosition(), 0u);
    // The stream's first four bytes are zero, so a partly applied read would have left a zoom of 0
    // here.
    EXPECT_EQ(state.m_zoom, 100);
    EXPECT_FALSE(state.Write(stream));
}

// Stands in for the window: the setters store the value and log their name, so both the outcome
// and the order of calls can be checked. The getters log nothing.
class FakeView : public IViewStateView {
public:
    bool HasDesignImageLayer() const override { return layer; }
    int GetLayerZoom() const override { return zoom; }
    bool GetLayerFit() const override { return fit; }
    void SetLayerFit(bool f) override {
        fit = f;
        calls.push_back("fit");
    }
    void SetLayerZoom(int z) override {
        zoom = z;
        calls.push_back("zoom");
    }
    CPoint GetScrollPosition() const override { return scroll; }
    void ScrollTo(const CPoint& p) override {
        scroll = p;
        calls.push_back("scroll");
    }

    bool layer = true;
    // Zoom and scroll differ from the defaults of CViewState, so a captured value cannot be
    // mistaken for one never touched.
    int zoom = 75;
    bool fit = true;
    CPoint scroll{5, 6};
    std::vector<std::string> calls;
};

TEST(ViewState, CaptureAndApplyNeedTheLayer) {
    struct Case {
        bool layer;
        BYTE fit;
        std::vector<std::string> calls;
        int zoomAfter;
    } cases[] = {
        {true, 1, {"fit", "scroll"}, 75},          // fitted: the layer keeps the zoom the fit gives
        {true, 0, {"fit", "zoom", "scroll"}, 400}, // not fitted: the stored zoom is set
        {false, 0, {}, 75},
    };
    for (const Case& c : cases) {
        FakeView view;
        view.layer = c.layer;
        CViewState state;
        state.m_zoom = 400;
        state.m_fit = c.fit;
        state.m_scroll = CPoint(30, 40);
        state.Apply(view);
        EXPECT_EQ(view.calls, c.calls);
        EXPECT_EQ(view.zoom, c.zoomAfter);
        // With no layer even the scroll position is left as the view had it.
        EXPECT_EQ(view.scroll, c.layer ? CPoint(30, 40) : CPoint(5, 6));
    }

    FakeView view;
    view.fit = false;
    CViewState state;
    state.Capture(view);
    EXPECT_EQ(state.m_zoom, 75);
    EXPECT_EQ(state.m_fit, 0);
    EXPECT_EQ(state.m_scroll, CPoint(5, 6));
    view.layer = false;
    view.zoom = 10;
    // Capturing without a layer keeps the earlier snapshot: the zoom stays 75 and does not become
    // 10.
    state.Capture(view);
    EXPECT_EQ(state.m_zoom, 75);
}

TEST(PatternAttr, EmptyAttributesTakeSeventyBytes) {
    CPatternAttr attr;
    // Six empty texts of one length byte each, plus 64 reserved bytes.
    EXPECT_EQ(attr.GetStreamSize(), 70u);
    EXPECT_EQ(StreamImage(70, [&](CMemoryStream& s) { return attr.Write(s); }), std::vector<BYTE>(70, 0));
}

TEST(PatternAttr, RoundTripAndFailedReadEmptiesAll) {
    CPatternAttr attr;
    attr.m_author = design_test::Cp("Мария");
    attr.m_company = "Co";
    attr.m_copyright = "(c)";
    attr.m_email = "a@b";
    attr.m_webSite = "w";
    attr.m_comments = "line1\r\nline2";
    const uint32_t size = attr.GetStreamSize();
    // The text lengths in bytes, 26 together, then six length bytes and 64 reserved ones: 96. The
    // author counts 5 because Cp gives one byte per Cyrillic letter, where UTF-8 would take 10;
    // the line break in the comments counts 2.
    EXPECT_EQ(size, 5u + 2 + 3 + 3 + 1 + 12 + 6 + 64);
    std::vector<BYTE> bytes = StreamImage(size, [&](CMemoryStream& s) { return attr.Write(s); });

    CPatternAttr read;
    CMemoryStream stream(bytes.data(), size);
    ASSERT_TRUE(read.Read(stream));
    EXPECT_EQ(read.m_author, attr.m_author);
    EXPECT_EQ(read.m_comments, attr.m_comments);

    // Cut inside the texts and inside the reserved bytes: all six texts end up empty.
    for (uint32_t cut : {3u, size - 1}) {
        // Starts with all texts filled, so that empty texts afterwards are the work of the failed
        // read. At size - 1 all six texts are still complete in the stream and just the last
        // reserved byte is lacking.
        CPatternAttr damaged = attr;
        CMemoryStream shortStream(bytes.data(), cut);
        EXPECT_FALSE(damaged.Read(shortStream)) << cut;
        for (const CString* text : {&damaged.m_author, &damaged.m_company, &damaged.m_copyright, &damaged.m_email,
                                    &damaged.m_webSite, &damaged.m_comments})
            EXPECT_EQ(*text, "") << cut;
    }
}

TEST(RecentUserData, FortyNineBytesInFieldOrder) {
    CRecentUserData data;
    BYTE bytes[49];
    data.ToBytes(bytes);
    std::vector<BYTE> expected(49, 0);
    expected[0] = 16; // record version
    expected[16] = 1; // the byte field
    expected[21] = 9;
    // An odd total: a plain struct with four-byte members would be padded to a multiple of four,
    // so the size and offsets here belong to the byte record, not to memory layout.
    EXPECT_EQ(std::vector<BYTE>(bytes, bytes + 49), expected);
    EXPECT_EQ(CRecentUserData::GetSize(), 49u);

    data.m_int2 = 2;
    data.m_float8 = 1.5f;
    data.m_float9 = 2.0f;
    data.m_int13 = 3;
    data.ToBytes(bytes);
    CRecentUserData read;
    ASSERT_TRUE(read.FromBytes(bytes, 49));
    EXPECT_EQ(read.m_int2, 2);
    EXPECT_EQ(read.m_float8, 1.5f);
    EXPECT_EQ(read.m_int13, 3);

    CRecentUserData untouched;
    EXPECT_FALSE(untouched.FromBytes(bytes, 48));
    // The buffer holds 2 for this field, so 0 shows that the length is refused before anything is
    // copied.
    EXPECT_EQ(untouched.m_int2, 0);
}

TEST(EffectRecord, StreamFileAndDefaults) {
    CEffectRecord record;
    // Captures the record by reference, so each call shows its state at that moment: first the
    // defaults, later the values after Reset.
    const auto image = [&record] { return StreamImage(12, [&](CMemoryStream& s) { return record.WriteStream(s); }); };
    // Three little-endian integers: 180, 50 and 50.
    const std::vector<BYTE> defaults{0xB4, 0, 0, 0, 0x32, 0, 0, 0, 0x32, 0, 0, 0};
    EXPECT_EQ(image(), defaults);
    EXPECT_FALSE(record.IsZero());

    std::vector<BYTE> bytes(12, 0);
    CMemoryStream stream(bytes.data(), 12);
    ASSERT_TRUE(record.ReadStream(stream));
    EXPECT_TRUE(record.IsZero());
    record.Reset();
    EXPECT_EQ(image(), defaults);
    CMemoryStream shortStream(bytes.data(), 11);
    EXPECT_FALSE(record.ReadStream(shortStream));
}

TEST(BeadQuarters, CornerOffsetsAndMasks) {
    struct Case {
        int code;
        std::vector<std::pair<double, double>> offsets;
    } cases[] = {
        {0, {{0, 0}, {0.5, 0}, {0, 0.5}, {0.5, 0.5}}},
        {22, {{0, 0}, {0.5, 0}, {0, 0.5}, {0.5, 0.5}}},
        {23, {{0, 0}, {0.5, 0}, {0, 0.5}}},
        {26, {{0.5, 0}, {0, 0.5}, {0.5, 0.5}}},
        {27, {{0, 0}, {0.5, 0.5}}},
        {28, {{0.5, 0}, {0, 0.5}}},
        {29, {{0, 0}}},
        {32, {{0.5, 0.5}}},
        {35, {{0, 0.5}}},
        {37, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        // The junk entry must be gone afterwards; for codes without quarters the list has to end
        // up empty.
        std::vector<CQuarterRect> quarters{{9, 9, 9, 9}};
        GetQuarterCornerOffsets(c.code, quarters);
        ASSERT_EQ(quarters.size(), c.offsets.size()) << c.code;
        for (size_t i = 0; i < quarters.size(); ++i) {
            EXPECT_EQ(quarters[i].x, c.offsets[i].first) << c.code;
            EXPECT_EQ(quarters[i].y, c.offsets[i].second) << c.code;
            EXPECT_EQ(quarters[i].width, 0.5);
            EXPECT_EQ(quarters[i].height, 0.5);
        }
    }
    EXPECT_TRUE(AreQuarterMasksDisjoint(29, 32));
    // Codes 23 and 29 both hold the quarter at (0, 0), whereas 27 and 28 split the cell between
    // them without overlap.
    EXPECT_FALSE(AreQuarterMasksDisjoint(23, 29));
    EXPECT_TRUE(AreQuarterMasksDisjoint(27, 28));
    EXPECT_FALSE(AreQuarterMasksDisjoint(22, 36));
    // Both ends of the range 22 to 36, each with its neighbour outside.
    for (int code : {21, 22, 36, 37})
        EXPECT_EQ(IsQuarterBeadIndex(code), code >= 22 && code <= 36) << code;
}

} // namespace
