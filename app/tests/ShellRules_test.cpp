/*
 * Checks the rules the main window follows for its command line, starting position, title, shape
 * menus and keyboard shortcuts. Most tests run a table of inputs and expected results through a
 * function that needs no window. Menu pruning works on a plain vector behind the menu interface,
 * and title updates go to a callback that records them. The shortcut tests work through a settings
 * store of their own, where records are saved and loaded again or raw bytes are planted for the
 * loader to refuse.
 */
#include "app/AcceleratorStore.h"
#include "app/ShellRules.h"

#include "foundation/AppData.h"
#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

namespace {

// The length includes the quotes: "a" in quotes is three characters and stays, "ab" in quotes is
// four and loses them. Only the outer pair goes, so a quote inside the text survives, and a quote
// on one side alone is left.
TEST(CommandLine, OnePairOfQuotesGoesFromTextsLongerThanThree) {
    struct Case {
        CString in, out;
    } cases[] = {
        {"\"/tmp/a b.wvd\"", "/tmp/a b.wvd"},
        {"\"\"", "\"\""},
        {"\"a\"", "\"a\""},
        {"\"ab\"", "ab"},
        {"\"a\"b\"", "a\"b"},
        {"plain.wvd", "plain.wvd"},
        {"\"open", "\"open"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The old content shows that the output is written in every case, also when there is
        // nothing to strip or the input is empty.
        CString out = "stale";
        UnquoteCommandLine(c.in, out);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

// The normal rectangle is where a maximised start goes when the user restores it.
TEST(StartPlacement, SmallRectanglesAreReplacedAndMaximisedTakesTheScreen) {
    // A stored rectangle is kept from 200 x 150 upwards, and anything smaller becomes (2, 2, 600,
    // 500). An inverted one has a negative width, 40 - 50 = -10, and fails the same test. When
    // maximised, the window takes the whole screen, while the size rule still applies to `normal`.
    struct Case {
        bool maximized;
        CRect stored;
        CRect expected;
        CRect normal;
    } cases[] = {
        {false, CRect(10, 10, 209, 400), CRect(2, 2, 600, 500), CRect(2, 2, 600, 500)},     // 199 wide
        {false, CRect(10, 10, 210, 160), CRect(10, 10, 210, 160), CRect(10, 10, 210, 160)}, // 200 x 150 stays
        {false, CRect(10, 10, 500, 159), CRect(2, 2, 600, 500), CRect(2, 2, 600, 500)},     // 149 high
        {false, CRect(50, 60, 40, 600), CRect(2, 2, 600, 500), CRect(2, 2, 600, 500)},      // inverted
        {true, CRect(10, 10, 20, 20), CRect(0, 0, 1920, 1080), CRect(2, 2, 600, 500)},
        {true, CRect(0, 0, 800, 600), CRect(0, 0, 1920, 1080), CRect(0, 0, 800, 600)}, // the first run's
    };
    for (const auto& c : cases) {
        CAppData data;
        data.bMaximized = c.maximized;
        data.rcWindow = c.stored;
        const CStartPlacement placement = GetStartPlacement(data, CSize(1920, 1080));
        EXPECT_EQ(placement.rect, c.expected) << c.stored.Width();
        EXPECT_EQ(placement.maximized, c.maximized);
        EXPECT_EQ(placement.normal, c.normal) << c.stored.Width();
    }
}

// Mode 1 takes the file name without folder and extension. Mode 0 prefers the design's name and
// falls back to the file name when that is empty. With nothing left to show, or with the first
// flag false, the title is "Untitled", and then the modified mark is left out too. Both kinds of
// slash end a folder.
TEST(FrameTitle, NameByModeAndModifiedMark) {
    struct Case {
        CTitleSource source;
        int mode;
        CString expected;
    } cases[] = {
        {{false, false, "Name", "/d/Rose.wvd"}, 0, "Untitled - App"},
        {{false, true, "Name", "/d/Rose.wvd"}, 1, "Untitled - App"},
        {{true, false, "Name", "/d/Rose.wvd"}, 1, "Rose - App"},
        {{true, true, "Name", "/d/Rose.wvd"}, 1, "Rose - App ***"},
        {{true, false, "Name", "/d/Rose.wvd"}, 0, "Name - App"},
        {{true, false, "", "C:\\d\\Rose.wvd"}, 0, "Rose - App"},
        {{true, false, "Name", ""}, 1, "Untitled - App"},
        {{true, false, "", ""}, 0, "Untitled - App"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeFrameTitle(c.source, c.mode, "Untitled", "App"), c.expected) << c.expected;
}

// The keeper compares with the last title alone, not with all earlier ones, so going back to "a"
// after "b" sets it again.
TEST(FrameTitle, SameTitleIsNotSetTwice) {
    CFrameTitleKeeper keeper;
    std::vector<CString> set;
    auto setTitle = [&](const CString& t) { set.push_back(t); };
    EXPECT_TRUE(keeper.Update("a", setTitle));
    EXPECT_FALSE(keeper.Update("a", setTitle));
    EXPECT_TRUE(keeper.Update("b", setTitle));
    EXPECT_TRUE(keeper.Update("a", setTitle));
    EXPECT_EQ(set, (std::vector<CString>{"a", "b", "a"}));
}

// A menu reduced to its item ids, with 0 as the separator.
struct VectorMenu : IPrunableMenu {
    std::vector<UINT> ids;
    int GetMenuItemCount() const override { return static_cast<int>(ids.size()); }
    UINT GetMenuItemID(int position) const override { return ids[position]; }
    // Later items move down one position, so a caller walking upwards would skip the item after
    // each removal.
    void RemoveMenu(int position) override { ids.erase(ids.begin() + position); }
};

// Unavailable items go first, then the separators they leave side by side: the second case drops
// left and right, and one of the two zeros goes with them. Of such a pair the first stays. A
// separator at the end goes only while more than two items are left. The ids 2048 and 1 are
// treated as separators as well.
TEST(PruneMenu, UnavailableShapesGoWithoutDoubledOrTrailingSeparators) {
    // 32004..32025 are shape commands; the predicate offers only those listed as available.
    struct Case {
        std::vector<UINT> ids;
        std::vector<UINT> available;
        std::vector<UINT> expected;
        // True after any removal, even when only a separator went, as in the last case.
        bool removed;
    } cases[] = {
        {{ID_SHAPE_BALL, 0, ID_SHAPE_BALL_LEFT, ID_SHAPE_BALL_RIGHT, 0, ID_SHAPE_CIRCLE},
         {ID_SHAPE_BALL, ID_SHAPE_BALL_LEFT, ID_SHAPE_BALL_RIGHT, ID_SHAPE_CIRCLE},
         {ID_SHAPE_BALL, 0, ID_SHAPE_BALL_LEFT, ID_SHAPE_BALL_RIGHT, 0, ID_SHAPE_CIRCLE},
         false},
        {{ID_SHAPE_BALL, 0, ID_SHAPE_BALL_LEFT, ID_SHAPE_BALL_RIGHT, 0, ID_SHAPE_CIRCLE},
         {ID_SHAPE_BALL, ID_SHAPE_CIRCLE},
         {ID_SHAPE_BALL, 0, ID_SHAPE_CIRCLE},
         true},
        {{ID_SHAPE_BALL, 0, ID_SHAPE_BALL_LEFT, 0, ID_SHAPE_BALL_RIGHT},
         {ID_SHAPE_BALL},
         {ID_SHAPE_BALL, 0},
         true}, // two items left: the separator stays
        {{ID_SHAPE_BALL, 0, ID_SHAPE_BALL_LEFT, 0, ID_SHAPE_BALL_RIGHT}, {}, {0}, true},
        {{ID_SHAPE_BALL, 2048, ID_SHAPE_BALL_LEFT, 1, ID_SHAPE_BALL_RIGHT},
         {ID_SHAPE_BALL},
         {ID_SHAPE_BALL, 2048},
         true},
        {{ID_SHAPE_BALL, ID_SHAPE_BALL_LEFT, 0},
         {ID_SHAPE_BALL, ID_SHAPE_BALL_LEFT},
         {ID_SHAPE_BALL, ID_SHAPE_BALL_LEFT},
         true},
        {{ID_SHAPE_BALL, ID_SHAPE_BALL_LEFT, ID_SHAPE_BALL_RIGHT, 0},
         {ID_SHAPE_BALL, ID_SHAPE_BALL_LEFT, ID_SHAPE_BALL_RIGHT},
         {ID_SHAPE_BALL, ID_SHAPE_BALL_LEFT, ID_SHAPE_BALL_RIGHT},
         true},
        {{ID_VIEW_BEAD_OUTLINE, 0, ID_SHAPE_BALL}, {}, {ID_VIEW_BEAD_OUTLINE, 0}, true},
        {{ID_VIEW_BEAD_OUTLINE, ID_SYMBOLS_ONLY_NO_COLOR, 0, ID_SHAPE_BALL, 0, ID_SHAPE_BALL_LEFT},
         {},
         {ID_VIEW_BEAD_OUTLINE, ID_SYMBOLS_ONLY_NO_COLOR},
         true},
        {{ID_VIEW_BEAD_OUTLINE, 0, 0, ID_SYMBOLS_ONLY_NO_COLOR},
         {},
         {ID_VIEW_BEAD_OUTLINE, 0, ID_SYMBOLS_ONLY_NO_COLOR},
         true},
    };
    for (const auto& c : cases) {
        VectorMenu menu;
        menu.ids = c.ids;
        auto isAvailable = [&](UINT id) {
            // Everything outside the shape range counts as available, separators included, so a
            // separator that disappears was removed by PruneMenu's own rule.
            if (id < ID_SHAPE_BALL || id > ID_SHAPE_OCTAGON)
                return true;
            return std::find(c.available.begin(), c.available.end(), id) != c.available.end();
        };
        EXPECT_EQ(PruneMenu(menu, isAvailable), c.removed);
        EXPECT_EQ(menu.ids, c.expected);
    }
}

class Accelerators : public ::testing::Test {
protected:
    void SetUp() override { m_store.Add(platform::testing::OwnSettingsStore()); }
    platform::HookSet m_store;
    // Writes raw bytes under the name the loader reads, going round Save, so a test can plant
    // values that Save would not produce.
    static void Store(const std::vector<BYTE>& bytes) {
        CRegistryWriteKey(ProgramKeyPath, HKEY_CURRENT_USER)
            .SetBinary(CAcceleratorStore::kValueName, bytes.data(), static_cast<DWORD>(bytes.size()));
    }
};

TEST_F(Accelerators, ShortcutTexts) {
    // The flags come in two forms. Small values use 1 for Shift, 2 for Ctrl and 4 for Alt, so 3 is
    // Ctrl+Shift. With 8 or 16 set they are read as Windows accelerator flags, where 1 and 2 are
    // no modifiers: 11 = 8 + 2 + 1 is Ctrl alone, and 19 = 16 + 2 + 1 is Alt alone.
    struct Case {
        BYTE flags;
        WORD key;
        CString text;
    } cases[] = {
        {3, 0x41, "Ctrl+Shift+A"}, {11, 0x70, "Ctrl+F1"},           {0, 0x61, "Num 1"},       {1, 0x2E, "Shift+Delete"},
        {19, 0x5A, "Alt+Z"},       {7, 0x87, "Ctrl+Shift+Alt+F24"}, {4, 0x21, "Alt+Page Up"}, {2, 0x6F, "Ctrl+Divide"},
        {0, 0x0D, "Return"},       {6, 0x31, "Ctrl+Alt+1"},
    };
    for (const auto& c : cases) {
        CAcceleratorStore store;
        store.SetShortcut({c.flags, c.key, ID_FILE_OPEN});
        CString text;
        ASSERT_TRUE(store.GetShortcutText(ID_FILE_OPEN, text));
        EXPECT_EQ(text, c.text) << int(c.flags) << " " << c.key;
        // A command without a record has no text, which is reported as false.
        EXPECT_FALSE(store.GetShortcutText(ID_FILE_SAVE, text));
    }
}

// A command has at most one record here. A new key for command 100 replaces the old one in its
// place, so the order stays.
TEST_F(Accelerators, SetShortcutReplacesRemovesOrAppends) {
    CAcceleratorStore store;
    store.SetShortcut({2, 0x41, 100});
    store.SetShortcut({2, 0x42, 200});
    store.SetShortcut({1, 0x43, 100}); // new key for 100
    EXPECT_EQ(store.GetRecords(), (std::vector<CShortcutRecord>{{1, 0x43, 100}, {2, 0x42, 200}}));
    // A key is taken only if another command holds it with the same modifiers. Command 200 may
    // keep its own key, and the same key with Shift instead of Ctrl is free.
    EXPECT_FALSE(store.IsKeyFree({2, 0x42, 300}));
    EXPECT_TRUE(store.IsKeyFree({2, 0x42, 200}));
    EXPECT_TRUE(store.IsKeyFree({1, 0x42, 300}));
    store.SetShortcut({0, 0, 100}); // key 0 removes
    EXPECT_EQ(store.GetRecords(), (std::vector<CShortcutRecord>{{2, 0x42, 200}}));
    store.SetShortcut({0, 0, 300}); // key 0 for a command without one appends
    EXPECT_EQ(store.GetRecords(), (std::vector<CShortcutRecord>{{2, 0x42, 200}, {0, 0, 300}}));
}

TEST_F(Accelerators, StoredRecordsRoundTripAndBecomeAccelEntries) {
    CAcceleratorStore store;
    // Nothing has been stored yet, and that counts as a failed load.
    EXPECT_FALSE(store.LoadFromRegistry());
    store.SetShortcut({3, 0x41, ID_FILE_OPEN});
    store.SetShortcut({4, 0x70, ID_EDIT_UNDO});
    ASSERT_TRUE(store.Save());
    CAcceleratorStore back;
    ASSERT_TRUE(back.LoadFromRegistry());
    EXPECT_EQ(back.GetRecords(), store.GetRecords());
    const auto entries = back.GetAccelEntries();
    ASSERT_EQ(entries.size(), 2u);
    // The stored 3 (Shift 1, Ctrl 2) has to be translated to Windows flags: 0x01 | 0x08 | 0x04 =
    // 0x0D. Copied unchanged, it would lose both modifiers.
    EXPECT_EQ(entries[0].fVirt, 0x01 | 0x08 | 0x04); // virtual key, Ctrl, Shift
    EXPECT_EQ(entries[0].key, 0x41);
    EXPECT_EQ(entries[1].fVirt, 0x01 | 0x10);
    EXPECT_EQ(entries[1].cmd, ID_EDIT_UNDO);

    CAcceleratorStore none;
    none.GetRecords().clear();
    ASSERT_TRUE(none.Save());
    // An empty list that was saved differs from a missing value: the load succeeds and replaces
    // the two records `back` still held.
    ASSERT_TRUE(back.LoadFromRegistry());
    EXPECT_TRUE(back.GetRecords().empty());
}

// The value is a four-byte count, lowest byte first, then six bytes a record: flags in two, key in
// two, command in two. The first case is one record, 4 + 6 = 10 bytes. A count of 2 would need 16.
// The count 0x7FFFFFFF times six overflows 32 bits, so a careless size check could let it through.
TEST_F(Accelerators, DamagedValuesAreRefused) {
    struct Case {
        std::vector<BYTE> bytes;
        bool ok;
        size_t kept;
    } cases[] = {
        {{1, 0, 0, 0, 2, 0, 0x41, 0, 1, 0}, true, 1},
        {{2, 0, 0, 0, 2, 0, 0x41, 0, 1, 0}, false, 0},             // count beyond the bytes: refused before reading
        {{0xFF, 0xFF, 0xFF, 0x7F, 2, 0, 0x41, 0, 1, 0}, false, 0}, // oversized count
        {{0xFF, 0xFF, 0xFF, 0xFF}, false, 0},                      // negative
        {{1, 0, 0}, false, 0},
    };
    for (const auto& c : cases) {
        Store(c.bytes);
        CAcceleratorStore store;
        EXPECT_EQ(store.LoadFromRegistry(), c.ok);
        EXPECT_EQ(store.GetRecords().size(), c.kept);
    }
}

} // namespace
