/*
 * Tests the rule that shortens a colour code by mode, count and side, in its three forms: applied
 * to a text, as four bytes in a stream, and as a stored setting. A rule built with three values
 * reads no setting, so the first two groups run without a store. The other tests use the
 * OmitNameStore fixture, whose own settings store must be in place before a rule is built without
 * values, because that constructor loads the stored one.
 */
#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "palette/OmitName.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::SettingsKey;
using platform::SettingsStore;

class OmitNameStore : public ::testing::Test {
protected:
    void SetUp() override { m_store.Add(platform::testing::OwnSettingsStore()); }
    void TearDown() override { m_store.Clear(); }
    platform::HookSet m_store;

    static void Store(const std::vector<BYTE>& bytes) {
        SettingsKey key;
        ASSERT_EQ(key.Create(HKEY_CURRENT_USER, ProgramKeyPath), ERROR_SUCCESS);
        ASSERT_EQ(key.SetValue(COmitName::kValueName, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }
    static bool IsStored() {
        SettingsKey key;
        DWORD size = 0;
        return key.Open(HKEY_CURRENT_USER, ProgramKeyPath) == ERROR_SUCCESS &&
               key.GetValueSize(COmitName::kValueName, &size) == ERROR_SUCCESS;
    }
};

TEST(OmitName, Apply) {
    // Mode 0 keeps count characters, mode 1 drops them; side 0 works at the start, 1 at the end.
    // When the count is not above 0 or not below the length, or mode or side is unknown, the code
    // stays whole: dropping 6 of 6 gives ABCDEF, not an empty text.
    struct Case {
        int mode, count, side;
        const char* code;
        const char* expected;
    } cases[] = {
        {0, 3, 0, "ABCDEF", "ABC"},    {0, 3, 1, "ABCDEF", "DEF"},
        {1, 2, 0, "ABCDEF", "CDEF"},   {1, 2, 1, "ABCDEF", "ABCD"},
        {1, 6, 0, "ABCDEF", "ABCDEF"}, {1, 7, 1, "ABCDEF", "ABCDEF"},
        {0, 6, 0, "ABCDEF", "ABCDEF"}, {0, 0, 0, "ABCDEF", "ABCDEF"},
        {1, 0, 1, "ABCDEF", "ABCDEF"}, {0, 9, 0, "ABC", "ABC"},
        {2, 1, 0, "ABC", "ABC"},       {0, 1, 2, "ABC", "ABC"},
        {0, -3, 0, "ABC", "ABC"},      {1, 1, 1, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(COmitName(c.mode, c.count, c.side).Apply(c.code), c.expected)
            << c.mode << " " << c.count << " " << c.side << " " << c.code;
}

TEST(OmitName, StreamForm) {
    BYTE bytes[4] = {9, 9, 9, 9};
    CMemoryStream out(bytes, 4);
    ASSERT_TRUE(COmitName(1, 4, 1).Write(out));
    EXPECT_EQ(std::vector<BYTE>(bytes, bytes + 4), (std::vector<BYTE>{1, 4, 1, 0}));
    // One byte short: the write fails and leaves the position at 0.
    CMemoryStream full(bytes, 3);
    EXPECT_FALSE(COmitName(1, 4, 1).Write(full));
    EXPECT_EQ(full.GetPosition(), 0u);

    struct Case {
        std::vector<BYTE> stored;
        bool ok;
        int mode, count, side;
    } cases[] = {
        {{7, 3, 1, 0}, true, 0, 3, 1}, {{1, 3, 2, 0}, true, 1, 3, 0}, {{0, 200, 0, 0xFF}, true, 0, 200, 0},
        {{1, 3, 1}, false, 1, 3, 1},   {{1}, false, 1, 0, 0},
    };
    // Unknown mode 7 and side 2 read as 0, and the fourth byte is not checked. A short stream
    // answers false but keeps what it did hold: {1, 3, 1} still gives 1, 3, 1.
    for (const Case& c : cases) {
        std::vector<BYTE> stored = c.stored;
        CMemoryStream in(stored.data(), static_cast<uint32_t>(stored.size()));
        COmitName rule(0, 0, 0);
        EXPECT_EQ(rule.Read(in), c.ok);
        EXPECT_FALSE(rule != COmitName(c.mode, c.count, c.side)) << int(c.stored[0]);
    }
}

TEST_F(OmitNameStore, BuildingCopyingAndDestroyingStoreNothing) {
    {
        COmitName rule;
        EXPECT_FALSE(rule != COmitName(0, 0, 0));
        rule.m_count = 3;
        COmitName copy(rule);
        COmitName assigned(0, 0, 0);
        assigned = copy;
    }
    EXPECT_FALSE(IsStored());
}

TEST_F(OmitNameStore, NewRuleStartsFromTheStoredOne) {
    ASSERT_TRUE(COmitName(1, 4, 1).SaveToRegistry());
    EXPECT_FALSE(COmitName() != COmitName(1, 4, 1));
    EXPECT_FALSE(COmitName(0, 2, 0) != COmitName(0, 2, 0)); // given values read nothing

    struct Case {
        std::vector<BYTE> stored;
        int mode, count, side;
    } cases[] = {
        {{1, 5, 1, 0, 7}, 1, 5, 1}, // longer values load
        {{1, 5, 1}, 0, 0, 0},       // shorter ones give the cleared rule
        {{}, 0, 0, 0},
        {{9, 5, 9, 0}, 0, 5, 0},
    };
    // A stored value that is too short keeps none of its bytes, unlike a short stream: {1, 5, 1}
    // gives 0, 0, 0.
    for (const Case& c : cases) {
        Store(c.stored);
        COmitName rule;
        EXPECT_FALSE(rule != COmitName(c.mode, c.count, c.side)) << c.stored.size();
    }
}

} // namespace
