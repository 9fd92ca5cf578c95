/*
 * Binds variables to stored values with CSerializeValue, whose constructor loads the variable and
 * whose destructor writes it back. A missing value, or one of the wrong size, gives the default.
 * The tests choose the moment of writing through scopes and compare the raw bytes under the
 * program key. A bound variable must outlive its binding, which still reads it while being
 * destroyed.
 */
#include "foundation/SerializeValue.h"

#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

enum EN_MODE { MODE_A, MODE_B, MODE_NEGATIVE = -2 };

class SerializeValues : public ::testing::Test {
protected:
    void SetUp() override { m_store.Add(platform::testing::OwnSettingsStore()); }
    void TearDown() override { m_store.Clear(); }
    platform::HookSet m_store;

    static void Store(const CString& name, const std::string& bytes) {
        ASSERT_TRUE(CRegistryWriteKey(ProgramKeyPath, HKEY_CURRENT_USER)
                        .SetBinary(name, bytes.data(), static_cast<DWORD>(bytes.size())));
    }
    static std::optional<std::string> Stored(const CString& name) {
        const CRegistryReadKey key(ProgramKeyPath, HKEY_CURRENT_USER);
        DWORD size = 0;
        if (!key.GetValueSize(name, size))
            return std::nullopt;
        std::string bytes(size, '\0');
        if (!key.QueryValue(name, bytes.data(), size))
            return std::nullopt;
        return bytes;
    }
};

// Loads T from "V" with the given stored bytes (none: missing), sets it to `next` and lets the binding go.
template <class T> T LoadThenStore(const T& defaultValue, const T& next) {
    // Declared outside the inner scope because the binding reads it once more in its destructor.
    T value{};
    {
        CSerializeValue<T> binding("V", &value, defaultValue);
        // Copied before value changes, so the caller gets what was loaded while the destructor
        // stores next.
        const T loaded = value;
        value = next;
        return loaded;
    }
}

TEST_F(SerializeValues, StoredSizesAreThoseOfThe32BitProgram) {
    static_assert(foundation_detail::StoredSize<bool>() == 1);
    static_assert(foundation_detail::StoredSize<int>() == 4);
    // Where unsigned long has 8 bytes, as on 64-bit Linux, the stored form still has 4, and 255 is
    // kept as FF 00 00 00.
    static_assert(foundation_detail::StoredSize<unsigned long>() == 4);
    static_assert(foundation_detail::StoredSize<EN_MODE>() == 4);
    static_assert(foundation_detail::StoredSize<CRect>() == 16);

    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"bool", std::string("\x01", 1)},
        {"int", std::string("\xFE\xFF\xFF\xFF", 4)},
        {"ulong", std::string("\xFF\x00\x00\x00", 4)},
        {"enum", std::string("\xFE\xFF\xFF\xFF", 4)},
        {"rect", std::string("\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\xFC\xFF\xFF\xFF", 16)},
    };
    {
        // Nothing is stored yet, so each binding puts its default in the variable and writes it at
        // the closing brace. Locals are destroyed in reverse order, so the bindings go before the
        // variables they point to.
        bool b = false;
        int i = 0;
        unsigned long ul = 0;
        EN_MODE mode = MODE_A;
        CRect rect;
        CSerializeValue<bool> vb("bool", &b, true);
        CSerializeValue<int> vi("int", &i, -2);
        CSerializeValue<unsigned long> vul("ulong", &ul, 255);
        CSerializeValue<EN_MODE> vmode("enum", &mode, MODE_NEGATIVE);
        CSerializeValue<CRect> vrect("rect", &rect, CRect(1, 2, 3, -4));
    }
    for (const auto& c : cases)
        EXPECT_EQ(Stored(c.name), c.expected) << c.name;

    // And they read back as stored.
    bool b = false;
    int i = 0;
    unsigned long ul = 0;
    EN_MODE mode = MODE_A;
    CRect rect;
    // These defaults differ from the stored values, so a load that fell back to them would show.
    CSerializeValue<bool> vb("bool", &b, false);
    CSerializeValue<int> vi("int", &i, 0);
    CSerializeValue<unsigned long> vul("ulong", &ul, 0);
    CSerializeValue<EN_MODE> vmode("enum", &mode, MODE_A);
    CSerializeValue<CRect> vrect("rect", &rect, CRect());
    EXPECT_TRUE(b);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(ul, 255u);
    EXPECT_EQ(mode, MODE_NEGATIVE);
    EXPECT_EQ(rect, CRect(1, 2, 3, -4));
}

TEST_F(SerializeValues, OnlyAValueOfExactlyTheRightSizeIsRead) {
    struct Case {
        std::optional<std::string> stored;
        bool loaded;
    } cases[] = {
        {std::nullopt, true}, // missing: the default
        {std::string("\x00", 1), false},
        {std::string("\x01", 1), true},
        {std::string("\x02", 1), true},             // any byte but 0 is true
        {std::string("\x00\x00\x00\x00", 4), true}, // wrong size: the default
        {std::string("\x01\x00\x00\x00", 4), true},
        {std::string(), true},
    };
    for (const auto& c : cases) {
        platform::testing::DeleteStoredValue(HKEY_CURRENT_USER, ProgramKeyPath, "V");
        if (c.stored)
            Store("V", *c.stored);
        // With true as the default, false can come only from a single stored zero byte; four zero
        // bytes have the wrong size and give true.
        EXPECT_EQ(LoadThenStore<bool>(true, false), c.loaded) << (c.stored ? c.stored->size() : 99);
        // Whatever was there, it is rewritten as one byte.
        EXPECT_EQ(Stored("V"), std::string("\x00", 1));
    }
}

TEST_F(SerializeValues, NoStoredRectangleGivesTheNoPositionDefault) {
    EXPECT_EQ(LoadThenStore<CRect>(CRect(-1, 0, 0, 0), CRect(-1, 0, 0, 0)), CRect(-1, 0, 0, 0));
    EXPECT_EQ(Stored("V"), std::string("\xFF\xFF\xFF\xFF", 4) + std::string(12, '\0'));
    // Eight bytes are half a rectangle, so the default is loaded. The binding then stores 5, 6, 7,
    // 8, which the last call reads back.
    Store("V", std::string(8, '\x01'));
    EXPECT_EQ(LoadThenStore<CRect>(CRect(-1, 0, 0, 0), CRect(5, 6, 7, 8)), CRect(-1, 0, 0, 0));
    EXPECT_EQ(LoadThenStore<CRect>(CRect(-1, 0, 0, 0), CRect()), CRect(5, 6, 7, 8));
}

TEST_F(SerializeValues, TwoBindingsOfOneNameTheLastDestroyedWins) {
    int first = 0;
    int second = 0;
    {
        // Both variables start at 7, as nothing is stored until a binding is destroyed. The
        // pointer lets the test end the outer binding at a chosen point, and its write replaces
        // the inner one's without regard to what is stored by then.
        auto outer = std::make_unique<CSerializeValue<int>>("Shared", &first, 7);
        {
            CSerializeValue<int> inner("Shared", &second, 7);
            first = 1;
            second = 2;
        }              // inner stores 2
        outer.reset(); // outer stores 1 last
    }
    int reread = 0;
    CSerializeValue<int> again("Shared", &reread, 0);
    EXPECT_EQ(reread, 1);
}

TEST_F(SerializeValues, FirstRunGivesTheDefaultAndCreatesTheKey) {
    EXPECT_FALSE(CRegistryReadKey(ProgramKeyPath, HKEY_CURRENT_USER).IsOpen());
    // The value loaded and the value set are both 255, so this also shows that a binding writes
    // when nothing has changed.
    EXPECT_EQ(LoadThenStore<unsigned long>(255, 255), 255u);
    EXPECT_TRUE(CRegistryReadKey(ProgramKeyPath, HKEY_CURRENT_USER).IsOpen());
    EXPECT_EQ(Stored("V"), std::string("\xFF\x00\x00\x00", 4));
}

} // namespace
