/*
 * Checks symbol sets, each a font description with a list of character codes, and the list that
 * keeps them in the registry. The first tests work on one set in memory: presets, the exchange
 * with LOGFONT, font height and the byte layout. The registry tests run on a settings store of
 * their own and go through the whole path of saving, sealing, storing and loading. Input that is
 * damaged, cut short or carries a negative count must fail the read, and a list loaded from such a
 * registry value falls back to the three presets.
 */
#include "palette/SymbolSet.h"

#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/SealedBlob.h"
#include "palette/tests/PaletteTestSupport.h"
#include "platform/SettingsStore.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

namespace {

// Must equal the value name CSymbolSetList saves under; otherwise StoredValue finds nothing and
// Store writes a value the list does not read.
const CString kValueName = "SymbolSet_03_March_2021";

// A std::set keeps one copy of equal codes, so the sizes agree only when no code repeats.
bool NoneTwice(const std::vector<int32_t>& codes) {
    return std::set<int32_t>(codes.begin(), codes.end()).size() == codes.size();
}

TEST(SymbolSet, Presets) {
    CSymbolSet set;
    // Nonzero values, so that the zeros checked after the first preset prove it resets these
    // fields.
    set.m_bold = 1;
    set.m_italic = 1;
    set.m_extra = 5;
    const struct {
        void (CSymbolSet::*init)();
        const char* name;
        BYTE charset;
        size_t count;
        std::vector<int32_t> first, last;
    } cases[] = {
        {&CSymbolSet::InitArialSet, "Arial", 204, 203, {65, 66, 67}, {252, 253, 254}},
        {&CSymbolSet::InitSymbolFontSet, "Symbol", 2, 133, {169, 168, 167}, {185, 186, 187}},
        {&CSymbolSet::InitWebdingsSet, "Webdings", 2, 101, {169, 168, 167}, {208, 184, 185}},
    };
    // One object goes through all the presets in turn, so each must replace the codes of the one
    // before and not append to them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (set.*c.init)();
        EXPECT_EQ(set.m_name, c.name);
        EXPECT_EQ(set.m_faceName, c.name);
        EXPECT_EQ(set.m_charset, c.charset);
        EXPECT_EQ(set.m_bold, 0);
        EXPECT_EQ(set.m_italic, 0);
        EXPECT_EQ(set.m_extra, 0);
        // For Arial, 48 to 254 are 207 codes; without the four blank ones checked below, 203
        // remain. The assert stops the test before the iterator arithmetic that needs at least
        // three codes.
        ASSERT_EQ(set.m_codes.size(), c.count);
        EXPECT_EQ(std::vector<int32_t>(set.m_codes.begin(), set.m_codes.begin() + 3), c.first);
        EXPECT_EQ(std::vector<int32_t>(set.m_codes.end() - 3, set.m_codes.end()), c.last);
        EXPECT_TRUE(NoneTwice(set.m_codes));
    }
    // Arial: capitals, digits, small letters, then the rest from 49 up; nothing below 48.
    set.InitArialSet();
    EXPECT_EQ(std::count(set.m_codes.begin(), set.m_codes.end(), 48), 1);
    EXPECT_EQ(set.m_codes[26], 48);
    EXPECT_EQ(set.m_codes[36], 'a');
    // Index 62 follows 26 capitals, 10 digits and 26 small letters. The first code from 49 up not
    // yet used is 58, just after the digit 9.
    EXPECT_EQ(set.m_codes[62], 58);
    EXPECT_EQ(*std::min_element(set.m_codes.begin(), set.m_codes.end()), 48);
    // A newly constructed set already holds the Arial codes.
    EXPECT_EQ(CSymbolSet().m_codes, set.m_codes);
    // No colour gets a code that puts no mark on the page.
    for (const int32_t blank : {0x7F, 0x98, 0xA0, 0xAD})
        EXPECT_EQ(std::count(set.m_codes.begin(), set.m_codes.end(), blank), 0) << blank;

    // Replaces the Arial codes with the full range 0 to 255, blank ones included.
    set.SetAllCodes();
    ASSERT_EQ(set.m_codes.size(), 256u);
    EXPECT_EQ(set.m_codes[0], 0);
    EXPECT_EQ(set.m_codes[255], 255);
}

TEST(SymbolSet, LogFont) {
    CSymbolSet set;
    set.m_faceName = "Webdings";
    set.m_charset = 2;
    const struct {
        BYTE bold, italic;
        LONG weight;
        BYTE italicFlag;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 700, 0}, {0, 1, 0, 1}, {1, 1, 700, 1}};
    for (const auto& c : cases) {
        set.m_bold = c.bold;
        set.m_italic = c.italic;
        LOGFONT font;
        // The filler makes any field that GetLogFont leaves unwritten show up, such as the height
        // and quality expected to be 0.
        std::memset(&font, 0x55, sizeof font);
        set.GetLogFont(font);
        EXPECT_STREQ(font.lfFaceName, "Webdings");
        EXPECT_EQ(font.lfCharSet, 2);
        EXPECT_EQ(font.lfWeight, c.weight);
        EXPECT_EQ(font.lfItalic, c.italicFlag);
        EXPECT_EQ(font.lfHeight, 0);
        EXPECT_EQ(font.lfQuality, 0);
    }
    // The way back: a weight above 400 counts as bold, so 400 gives 0 and 401 gives 1. Any nonzero
    // italic byte is stored as 1, as the 7 shows.
    const struct {
        LONG weight;
        BYTE italic;
        BYTE bold, italicSet;
    } back[] = {{400, 0, 0, 0}, {401, 0, 1, 0}, {700, 7, 1, 1}, {0, 1, 0, 1}};
    for (const auto& b : back) {
        LOGFONT font{};
        std::strcpy(font.lfFaceName, "Symbol");
        font.lfCharSet = 2;
        font.lfWeight = b.weight;
        font.lfItalic = b.italic;
        CSymbolSet read;
        read.SetLogFont(font);
        EXPECT_EQ(read.m_faceName, "Symbol");
        EXPECT_EQ(read.m_charset, 2);
        EXPECT_EQ(read.m_bold, b.bold) << b.weight;
        EXPECT_EQ(read.m_italic, b.italicSet);
    }
}

// The height is the given percentage of the bead's shorter side, cut to a whole number: 20 x 80 /
// 100 = 16, and 11 x 50 / 100 = 5.5 gives 5. A bead of no width still yields a font, with height
// 0.
TEST(SymbolSet, FontHeightFollowsTheBead) {
    const struct {
        CRect bead;
        int percent;
        LONG height;
    } cases[] = {
        {CRect(0, 0, 30, 20), 80, 16},
        {CRect(0, 0, 7, 9), 100, 7},
        {CRect(5, 5, 16, 16), 50, 5},
        {CRect(0, 0, 0, 10), 100, 0},
    };
    CSymbolSet set;
    set.m_bold = 1;
    for (const auto& c : cases) {
        CFont font;
        ASSERT_TRUE(set.CreateSymbolFont(c.bead, font, c.percent));
        LOGFONT made{};
        ASSERT_TRUE(font.GetLogFont(&made));
        EXPECT_EQ(made.lfHeight, c.height);
        EXPECT_STREQ(made.lfFaceName, "Arial");
        EXPECT_EQ(made.lfCharSet, 204);
        EXPECT_EQ(made.lfWeight, 700);
    }
}

TEST(SymbolSet, SavedForm) {
    CSymbolSet set;
    set.m_name = "Mine";
    set.m_faceName = "Arial";
    set.m_bold = 1;
    set.m_extra = 9;
    set.m_codes = {65, 66};
    // In order: name and face name with their end zeros, then charset, bold and italic as a byte
    // each, the code count, two codes of four bytes, the extra byte and 15 zero bytes, 42 in all.
    ASSERT_EQ(set.GetSaveSize(), 5u + 6 + 3 + 4 + 8 + 1 + 15);
    std::vector<BYTE> bytes(set.GetSaveSize());
    CMemoryStream out(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(set.SaveTo(out));
    // GetSaveSize must match what SaveTo writes to the byte, since callers size their buffer by
    // it.
    EXPECT_EQ(out.GetRemaining(), 0u);
    const std::vector<BYTE> expected = {'M', 'i', 'n', 'e', 0,  'A', 'r', 'i', 'a', 'l', 0, 204, 1, 0,
                                        2,   0,   0,   0,   65, 0,   0,   0,   66,  0,   0, 0,   9, 0,
                                        0,   0,   0,   0,   0,  0,   0,   0,   0,   0,   0, 0,   0, 0};
    EXPECT_EQ(bytes, expected);

    CSymbolSet read;
    CMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(read.LoadFrom(in));
    EXPECT_EQ(read, set);

    // The cuts fall inside the name, right before the code count, inside the first code and in the
    // closing zero bytes. Even the loss of one closing byte must fail the read.
    for (size_t cut : {size_t{3}, size_t{14}, size_t{20}, bytes.size() - 1}) {
        CSymbolSet shortRead;
        CMemoryStream part(bytes.data(), static_cast<uint32_t>(cut));
        EXPECT_FALSE(shortRead.LoadFrom(part)) << cut;
    }

    // A negative code count fails the read instead of leaving the codes out and reading on.
    for (int32_t count : {-1, INT32_MIN}) {
        std::vector<BYTE> negative = bytes;
        // The code count starts at offset 14: 5 bytes of name, 6 of face name and 3 single bytes.
        std::memcpy(&negative[14], &count, sizeof count);
        CSymbolSet negativeRead;
        CMemoryStream in(negative.data(), static_cast<uint32_t>(negative.size()));
        EXPECT_FALSE(negativeRead.LoadFrom(in)) << count;
    }
}

TEST(SymbolSetList, NegativeSetCountIsRefused) {
    for (int32_t count : {-1, INT32_MIN}) {
        // The count comes first; the 64 zero bytes after it leave data to read, so the refusal
        // can't be put down to input that is too short.
        std::vector<BYTE> bytes(4 + 64, 0);
        std::memcpy(bytes.data(), &count, sizeof count);
        CSymbolSetList list;
        CMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_FALSE(list.LoadFrom(in)) << count;
    }
}

// Gives each registry test the program's strings and its own settings store, so values written by
// one test don't reach another. The store is added after the base is set up and cleared before the
// base is torn down.
class SymbolSetSettings : public palette_test::WithStrings {
protected:
    void SetUp() override {
        palette_test::WithStrings::SetUp();
        m_store.Add(platform::testing::OwnSettingsStore());
    }
    void TearDown() override {
        m_store.Clear();
        palette_test::WithStrings::TearDown();
    }
    // Returns the value as it lies in the registry, seal included, or an empty vector when there
    // is none. The size is asked first to make the buffer fit.
    std::vector<BYTE> StoredValue() {
        CRegistryReadKey key(ProgramKeyPath, HKEY_CURRENT_USER);
        DWORD size = 0;
        if (!key.GetValueSize(kValueName, size))
            return {};
        std::vector<BYTE> bytes(size);
        EXPECT_TRUE(key.QueryValue(kValueName, bytes.data(), size));
        return bytes;
    }
    // Writes the bytes as given, without sealing them, so tests can plant damaged values. A failed
    // ASSERT_TRUE leaves only this helper; the calling test carries on, marked as failed.
    void Store(const std::vector<BYTE>& bytes) {
        CRegistryWriteKey key(ProgramKeyPath, HKEY_CURRENT_USER);
        ASSERT_TRUE(key.SetBinary(kValueName, bytes.data(), static_cast<DWORD>(bytes.size())));
    }

    platform::HookSet m_store;
};

TEST_F(SymbolSetSettings, PresetsSaveAndLoadBack) {
    CSymbolSetList list;
    ASSERT_EQ(list.m_sets.size(), 3u);
    // Of this the Arial set takes 6 + 6 + 3 + 4 + 203 x 4 + 1 + 15 = 847 bytes, by the layout in
    // SavedForm. A change to a preset's names or code count changes this number.
    EXPECT_EQ(list.GetSaveSize(), 1897u);
    list.SaveToRegistry();
    // The stored value is 36 bytes longer than the saved list, which is the cost of the seal.
    EXPECT_EQ(StoredValue().size(), 1933u);

    CSymbolSetList changed;
    // Makes the list differ from the saved one in length and content, so the load has to replace
    // it.
    changed.m_sets.resize(1);
    changed.m_sets[0].m_name = "Other";
    changed.LoadFromRegistry();
    ASSERT_EQ(changed.m_sets.size(), 3u);
    EXPECT_EQ(changed.m_sets[0].m_name, "Arial");
    EXPECT_EQ(changed.m_sets[1].m_faceName, "Symbol");
    EXPECT_EQ(changed.m_sets[2].m_codes, list.m_sets[2].m_codes);
    EXPECT_EQ(changed.m_sets, list.m_sets);
}

TEST_F(SymbolSetSettings, UsersSetsAreKept) {
    CSymbolSetList list;
    list.m_sets[0].m_extra = 3;
    list.m_sets[0].m_italic = 1;
    CSymbolSet own;
    own.m_name = "Мой набор";
    own.m_faceName = "Symbol";
    own.m_codes = {200, 201, 202};
    // Placed in front because GetDefaultSet hands out the first set of the list; the order must
    // survive saving and loading too.
    list.m_sets.insert(list.m_sets.begin(), own);
    list.SaveToRegistry();
    CSymbolSetList read;
    read.LoadFromRegistry();
    EXPECT_EQ(read.m_sets, list.m_sets);
    CSymbolSet first;
    read.GetDefaultSet(first);
    EXPECT_EQ(first, own);
}

TEST_F(SymbolSetSettings, DamagedValuesGiveThePresets) {
    CSymbolSetList own;
    own.m_sets.resize(1);
    own.m_sets[0].m_name = "Own";
    own.SaveToRegistry();
    const std::vector<BYTE> good = StoredValue();
    std::vector<BYTE> broken = good;
    // Flips a single bit and leaves the length as it was, so only the seal can tell.
    broken[5] ^= 1;
    const struct {
        const char* what;
        std::vector<BYTE> value;
    } cases[] = {
        {"broken seal", broken},
        {"cut", std::vector<BYTE>(good.begin(), good.end() - 1)},
        {"empty", {}},
        {"unsealed", std::vector<BYTE>(good.size(), 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Store(c.value);
        CSymbolSetList list;
        // Emptied first, so the presets found afterwards must come from the load and not from the
        // constructor.
        list.m_sets.clear();
        list.LoadFromRegistry();
        EXPECT_EQ(list.m_sets, CSymbolSetList().m_sets);
    }
    // No value at all.
    const auto empty = platform::testing::OwnSettingsStore();
    CSymbolSetList list;
    list.m_sets.clear();
    list.LoadFromRegistry();
    EXPECT_EQ(list.m_sets.size(), 3u);
}

TEST_F(SymbolSetSettings, SealedListWithAShortSet) {
    // A list that says two sets but holds one, sealed properly, also gives the presets.
    CSymbolSetList one;
    one.m_sets.resize(1);
    // The blob works directly in this buffer, which needs room for the seal besides the list.
    std::vector<BYTE> bytes(one.GetSaveSize() + CSealedBlob::GetSealOverhead());
    CSealedBlob blob(bytes.data(), static_cast<uint32_t>(bytes.size()), 1);
    ASSERT_TRUE(one.SaveTo(blob));
    // Raises the low byte of the set count from 1 to 2. This has to happen after SaveTo, which
    // writes the count, and before Seal, so that the seal matches and only reading the second set
    // can fail.
    bytes[0] = 2;
    ASSERT_TRUE(blob.Seal());
    Store(bytes);
    CSymbolSetList list;
    list.LoadFromRegistry();
    EXPECT_EQ(list.m_sets, CSymbolSetList().m_sets);
}

// Asking an empty list for its default set first fills it with the three presets, then overwrites
// the caller's set with the first of them.
TEST(SymbolSetList, DefaultSetRefillsAnEmptyList) {
    CSymbolSetList list;
    list.m_sets.clear();
    CSymbolSet set;
    set.m_name = "x";
    list.GetDefaultSet(set);
    EXPECT_EQ(set.m_name, "Arial");
    EXPECT_EQ(list.m_sets.size(), 3u);
}

} // namespace
