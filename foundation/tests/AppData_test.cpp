/*
 * Checks the settings record CAppData: its defaults, its byte layout, its way through a memory
 * stream and the settings store, and the bead-size lookups built on its table. Most stream tests
 * write one record, read it into a fresh one and compare. The last test covers the message boxes,
 * with a recorder answering in place of the user.
 */
#include "foundation/AppData.h"

#include "foundation/AppMessageBoxes.h"
#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/SealedBlob.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/testing/ProgramStrings.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// `size` must be at least the record's stream size, or Write fails and the expectation here
// reports it; bytes beyond the written ones stay zero.
std::vector<BYTE> Stream(const CAppData& data, uint32_t size) {
    std::vector<BYTE> bytes(size, 0);
    CMemoryStream s(bytes.data(), size);
    EXPECT_TRUE(data.Write(s));
    return bytes;
}

// Takes the bytes by value because the stream works on a writable buffer, so a caller's bytes can
// be used again.
bool ReadBack(CAppData& data, std::vector<BYTE> bytes) {
    CMemoryStream s(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return data.Read(s);
}

class AppData : public ::testing::Test {
protected:
    // The guard stays in m_store as long as the fixture, and each test gets a new fixture, so
    // stored records don't pass from one test to the next.
    void SetUp() override { m_store.Add(platform::testing::OwnSettingsStore()); }
    platform::HookSet m_store;
};

TEST_F(AppData, DefaultsStreamTo743BytesAndWriteFailsOneByteShort) {
    const CAppData data;
    EXPECT_EQ(data.GetStreamSize(), 743u);
    std::vector<BYTE> bytes(742);
    CMemoryStream s(bytes.data(), 742);
    EXPECT_FALSE(data.Write(s));
    // Offset 743 - 251 - 4 = 488 is the lowest byte of the four-byte field; the tail takes bytes
    // 492 to 742.
    const auto full = Stream(data, 743);
    // The last field before the tail is nImportSides = 1; the tail is zeros.
    EXPECT_EQ(full[743 - 251 - 4], 1);
    for (size_t i = 743 - 251; i < 743; ++i)
        ASSERT_EQ(full[i], 0) << i;
}

TEST_F(AppData, DefaultBeadSizeTable) {
    const CAppData data;
    ASSERT_EQ(data.beadSizes.size(), 21u);
    // Entry i is named i + 1 and measures 1 / (i + 1) inch, except the first, which is 0.5 like
    // the second.
    EXPECT_EQ(data.beadSizes[0], CBeadSize("1", 0.5f, 0.5f, 0));
    EXPECT_EQ(data.beadSizes[1], CBeadSize("2", 0.5f, 0.5f, 0));
    EXPECT_EQ(data.beadSizes[2], CBeadSize("3", 1.0f / 3, 1.0f / 3, 0));
    EXPECT_EQ(data.beadSizes[20], CBeadSize("21", 1.0f / 21, 1.0f / 21, 0));
    // These are 210 and 297 divided by 25.4. The widened float factor of Units.h would be off by
    // about 1.2e-7 and fail the 1e-9 tolerance.
    EXPECT_NEAR(data.dPageWidth, 8.267716535, 1e-9);
    EXPECT_NEAR(data.dPageHeight, 11.692913385, 1e-9);
    EXPECT_EQ(data.rcWindow, CRect(0, 0, 800, 600));
    EXPECT_TRUE(data.bMaximized);
}

TEST_F(AppData, ChangedRecordRoundTripsThroughTheStream) {
    CAppData data;
    // The values differ from plain ones on purpose: a number above INT_MAX, a negative list item
    // and window edge, an empty bead name.
    data.strLastDesign = "/home/u/Design/rose.wvd";
    data.bShowToolbar = false;
    data.nTitleMode = 1;
    data.nPaintMode = 3;
    data.nSimilarColors = 0xFFFFFFF0u;
    data.reservedList43 = {5, -6, 7};
    data.dPageZoom = 95.5;
    data.strPageWidth = "8.5";
    data.beadSizes = {CBeadSize("a", 0.25f, 0.125f, 1), CBeadSize("", 1.5f, 2.0f, 0)};
    data.rcWindow = CRect(-8, 10, 1200, 900);
    data.bMaximized = false;
    data.nImportSides = 2;

    const uint32_t size = data.GetStreamSize();
    CAppData back;
    ASSERT_TRUE(ReadBack(back, Stream(data, size)));
    // Comparing whole streams also covers the fields that have no expectation of their own below.
    EXPECT_EQ(Stream(back, size), Stream(data, size));
    EXPECT_EQ(back.strLastDesign, data.strLastDesign);
    EXPECT_EQ(back.beadSizes, data.beadSizes);
    EXPECT_EQ(back.rcWindow, data.rcWindow);
    EXPECT_EQ(back.reservedList43, data.reservedList43);
    EXPECT_EQ(back.nSimilarColors, data.nSimilarColors);
}

TEST_F(AppData, ReadingCorrectsPaintModeAndOriginalOnPane) {
    struct Case {
        int paintMode;
        // Modes 7 and -1 come back as 0, while 3 is kept; the pane flag comes back false whichever
        // value was stored.
        bool originalOnPane;
        int expectedMode;
    } cases[] = {{7, false, 0}, {3, true, 3}, {-1, true, 0}, {0, false, 0}};
    for (const auto& c : cases) {
        CAppData data;
        data.nPaintMode = c.paintMode;
        data.bShowOriginalOnPane = c.originalOnPane;
        CAppData back;
        ASSERT_TRUE(ReadBack(back, Stream(data, data.GetStreamSize())));
        EXPECT_EQ(back.nPaintMode, c.expectedMode) << c.paintMode;
        EXPECT_FALSE(back.bShowOriginalOnPane);
    }
}

TEST_F(AppData, StoredRecordLoadsAndAShortOneGivesAllDefaults) {
    CAppData data;
    data.rcWindow = CRect(1, 2, 300, 400);
    data.bMaximized = false;
    data.beadSizes.resize(3);
    data.strLastDesign = "x.wvd";
    ASSERT_TRUE(data.Save());
    CAppData loaded;
    // A rectangle unlike both the stored one and the default shows that Load really replaced it.
    loaded.rcWindow = CRect(9, 9, 9, 9);
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.rcWindow, data.rcWindow);
    EXPECT_EQ(loaded.beadSizes.size(), 3u);
    EXPECT_EQ(loaded.strLastDesign, "x.wvd");

    // A sealed record whose tail ends one byte short.
    const uint32_t size = data.GetStreamSize() - 1;
    // The buffer has room for the seal after the record. Write fails on the missing byte, and the
    // short record is sealed and stored all the same.
    std::vector<BYTE> bytes(size + CSealedBlob::GetSealOverhead(), 0);
    CMemoryStream record(bytes.data(), size);
    EXPECT_FALSE(data.Write(record));
    CSealedBlob blob(bytes.data(), static_cast<uint32_t>(bytes.size()), 1);
    ASSERT_TRUE(blob.Seal());
    CRegistryWriteKey(ProgramKeyPath, HKEY_CURRENT_USER)
        .SetBinary(CAppData::kValueName, bytes.data(), static_cast<DWORD>(bytes.size()));
    // `loaded` still holds the values of the first Load, so the expectations below show that a
    // failed one resets the fields instead of leaving old values.
    EXPECT_FALSE(loaded.Load());
    EXPECT_EQ(loaded.rcWindow, CRect(0, 0, 800, 600));
    EXPECT_EQ(loaded.beadSizes.size(), 21u);
    EXPECT_EQ(loaded.strLastDesign, "");
    EXPECT_TRUE(loaded.bMaximized);
}

TEST_F(AppData, EmptyBeadSizeTableReadsBackEmpty) {
    CAppData data;
    data.beadSizes.clear();
    CAppData back;
    // `back` starts with the 21 default entries; reading a count of 0 has to remove them.
    ASSERT_TRUE(ReadBack(back, Stream(data, data.GetStreamSize())));
    EXPECT_TRUE(back.beadSizes.empty());
}

TEST_F(AppData, HugeBeadSizeCountIsRefusedWithoutReserving) {
    // The bead-size count follows the reserved int 60, found by its marked value.
    CAppData marked;
    marked.beadSizes.clear();
    // Four equal bytes can be searched for without regard to byte order.
    marked.nReserved60 = 0x7A7A7A7A;
    auto bytes = Stream(marked, marked.GetStreamSize());
    size_t at = 0;
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        if (bytes[i] == 0x7A && bytes[i + 1] == 0x7A && bytes[i + 2] == 0x7A && bytes[i + 3] == 0x7A)
            at = i + 4;
    }
    // `at` stays 0 when the marker was not found; going on would overwrite the start of the
    // record.
    ASSERT_NE(at, 0u);
    // Lowest byte first, this makes the count 0x7FFFFFFF, the largest int, far more entries than
    // the stream can hold.
    bytes[at] = bytes[at + 1] = bytes[at + 2] = 0xFF;
    bytes[at + 3] = 0x7F;
    CAppData back;
    EXPECT_FALSE(ReadBack(back, bytes));
}

TEST_F(AppData, NearestBeadSize) {
    CAppData data;
    // Widths don't count: 0.3 by 0.1 picks index 9, whose height is 1/10, and 0.05 by 0.2 picks
    // index 4, whose height is 1/5.
    struct Case {
        float width, height;
        int expected;
    } cases[] = {
        {0.1f, 0.1f, 9},     // entry "10"
        {0.3f, 0.1f, 9},     // heights only: entry "10"
        {0.5f, 0.5f, 0},     // "1" and "2" both 0.5: the first wins
        {0.34f, 0.34f, 2},   // "3"
        {500.0f, 500.0f, 1}, // nothing nearer than 77777
        {0.05f, 0.2f, 4},    // heights only: "5"
    };
    for (const auto& c : cases)
        EXPECT_EQ(data.FindNearestBeadSize(c.width, c.height), c.expected) << c.width << " " << c.height;
    data.beadSizes.clear();
    // An empty table also answers 1, so the result is not by itself a valid index.
    EXPECT_EQ(data.FindNearestBeadSize(0.1f, 0.1f), 1);
}

// Stands in for the dialog's combo box. It hands back whatever selection a test puts in, even one
// outside the list.
struct FakeCombo : IBeadSizeCombo {
    std::vector<CString> items;
    int selection = -1;
    void ResetContent() override {
        items.clear();
        selection = -1;
    }
    int AddString(const CString& text) override {
        items.push_back(text);
        return static_cast<int>(items.size()) - 1;
    }
    void SetCurSel(int index) override { selection = index; }
    int GetCurSel() const override { return selection; }
};

TEST_F(AppData, BeadSizeCombo) {
    CAppData data;
    FakeCombo combo;
    data.FillBeadSizeCombo(combo);
    EXPECT_EQ(combo.items.size(), 21u);
    // Index 10 is selected when the table is long enough; with four entries the selection falls on
    // the last one, index 3.
    EXPECT_EQ(combo.selection, 10);
    struct Case {
        int selection;
        float expected;
    } cases[] = {{-1, 0.5f}, {2, 1.0f / 3}, {99, 1.0f / 21}};
    // No selection gives 0.5, the size of the first entry, and an index past the end gives the
    // last entry, 1/21.
    for (const auto& c : cases) {
        combo.selection = c.selection;
        float width = 0, height = 0;
        data.GetBeadSizeOfCombo(combo, width, height);
        EXPECT_FLOAT_EQ(width, c.expected) << c.selection;
        EXPECT_FLOAT_EQ(height, c.expected) << c.selection;
    }
    data.beadSizes.resize(4);
    data.FillBeadSizeCombo(combo);
    EXPECT_EQ(combo.selection, 3);

    data.beadSizes.clear();
    data.FillBeadSizeCombo(combo);
    EXPECT_TRUE(combo.items.empty());
    EXPECT_EQ(combo.selection, -1);
    // With no entries there is no size to give, so the caller's own values must survive.
    float width = 7, height = 8;
    data.GetBeadSizeOfCombo(combo, width, height);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 8);
}

class AppMessageBoxes : public WithProgramStrings {};

TEST_F(AppMessageBoxes, CaptionIsTheApplicationTitleAndBoxesAreSystemModal) {
    platform::CMessageBoxRecorder recorder;
    // Only the first box gets this answer; the two after it return IDOK.
    recorder.Answer(IDNO);
    EXPECT_EQ(MessageBoxById(IDS_SAVE_MODIFIED_DESIGN, MB_YESNOCANCEL | MB_ICONQUESTION, -1), IDNO);
    EXPECT_EQ(MessageBoxText("plain", MB_ICONHAND), IDOK);
    // No text is found for this id, yet the box is shown, with an empty text.
    EXPECT_EQ(MessageBoxById(1, MB_OK), IDOK);
    const CString title = platform::Utf8ToCp1251("Бисероплетение с Kelvra 3.34");
    ASSERT_EQ(recorder.Boxes().size(), 3u);
    EXPECT_EQ(recorder.Boxes()[0].text, platform::Utf8ToCp1251("Текущий дизайн был изменен.\nСохранить изменения?"));
    EXPECT_EQ(recorder.Boxes()[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION | MB_SYSTEMMODAL);
    EXPECT_EQ(recorder.Boxes()[1].text, "plain");
    EXPECT_EQ(recorder.Boxes()[1].flags, MB_ICONHAND | MB_SYSTEMMODAL);
    EXPECT_EQ(recorder.Boxes()[2].text, "");
    for (const auto& box : recorder.Boxes())
        EXPECT_EQ(box.caption, title);
}

} // namespace
