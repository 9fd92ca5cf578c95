/*
 * Tests the byte-level tools used on stored values: the CRC, the RC4 cipher, the keyed and the
 * offset scrambling, and the format keys that supply their parameters. The first tests compare
 * with published results or undo their own work. The settings tests write values into a test
 * store, call LoadFormatKeys and expect a setting to replace the built-in value only when its
 * type, length and form fit. They load again after a change, since keys returned earlier do not
 * follow the settings.
 */
#include "foundation/Crc32.h"
#include "foundation/FormatKeys.h"
#include "foundation/MemoryStream.h"
#include "foundation/Rc4Cipher.h"
#include "foundation/Scramble.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

Bytes BytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

TEST(Crc32, StandardCheckValues) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        uint32_t crc;
    };
    // Feeding the result of one call into the next continues the same checksum, so splitting the
    // text or adding empty pieces changes nothing.
    const Case cases[] = {
        {"check string", {"123456789"}, 0xCBF43926u},
        {"in two chunks", {"1234", "56789"}, 0xCBF43926u},
        {"nothing", {}, 0u},
        {"empty chunk", {"", "123456789", ""}, 0xCBF43926u},
        {"one zero byte", {std::string(1, '\0')}, 0xD202EF8Du},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t crc = 0;
        for (const std::string& chunk : c.chunks)
            crc = Crc32(crc, chunk.data(), chunk.size());
        EXPECT_EQ(crc, c.crc);
    }
    // A null pointer gives 0 whatever the seed and length. The empty strings above are not null
    // and so keep the running value.
    EXPECT_EQ(Crc32(0x12345678u, nullptr, 10), 0u);
}

TEST(Rc4Cipher, PublishedVectorsAndSymmetry) {
    struct Case {
        std::string key;
        std::string plain;
        Bytes cipher;
    };
    const Case cases[] = {
        {"Key", "Plaintext", {0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3}},
        {"Wiki", "pedia", {0x10, 0x21, 0xBF, 0x04, 0x20}},
        {"Secret",
         "Attack at dawn",
         {0x45, 0xA0, 0x1F, 0x64, 0x5F, 0xC3, 0x5B, 0x38, 0x35, 0x52, 0x54, 0x4B, 0x9B, 0xF5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CRc4Cipher cipher;
        cipher.SetKey(reinterpret_cast<const BYTE*>(c.key.data()), c.key.size());
        Bytes data = BytesOf(c.plain);
        cipher.Apply(data.data(), data.size());
        EXPECT_EQ(data, c.cipher);
        // The key is not set again, so this undoes the first Apply only if each call starts the
        // keystream from its beginning. RC4 combines stream and data by XOR, so applying the same
        // stream twice cancels out.
        cipher.Apply(data.data(), data.size());
        EXPECT_EQ(data, BytesOf(c.plain));
    }
}

TEST(Scramble, KeyedScrambleRestartsItsKeystreamEachCall) {
    const Bytes plain = BytesOf("a settings record of some length");
    Bytes whole = plain;
    ScrambleWithKeyB(whole.data(), whole.size());
    EXPECT_NE(whole, plain);
    Bytes halves = plain;
    // The first 16 bytes come out as they do in whole. The other 16 meet stream bytes 0 to 15
    // instead of 16 to 31, so data has to be unscrambled in the same pieces it was scrambled in.
    ScrambleWithKeyB(halves.data(), 16);
    ScrambleWithKeyB(halves.data() + 16, halves.size() - 16);
    EXPECT_NE(halves, whole);
    ScrambleWithKeyB(whole.data(), whole.size());
    EXPECT_EQ(whole, plain);
}

TEST(Scramble, ByteOffsetRoundTripsEveryByte) {
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = BYTE(i);
    Bytes scrambled = all;
    ScrambleBytes(scrambled.data(), scrambled.size());
    const BYTE offset = GetFormatKeys().byteOffset;
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(scrambled[i], BYTE(i + offset));
    Bytes streamed = scrambled;
    CMemoryStream s(streamed.data(), static_cast<uint32_t>(streamed.size()));
    // Moves the read position off the start to show that Unscramble works on the whole buffer, not
    // just on what is left to read. The result appears in streamed itself, because the stream
    // works on the caller's bytes.
    ASSERT_TRUE(s.Skip(10));
    s.Unscramble();
    EXPECT_EQ(streamed, all);
    UnscrambleBytes(scrambled.data(), scrambled.size());
    EXPECT_EQ(scrambled, all);
}

TEST(FormatKeys, BuiltInValuesHaveTheirForms) {
    const CFormatKeys& keys = GetBuiltInFormatKeys();
    ASSERT_EQ(keys.scramblerKey.size(), 64u);
    int lowerLetters = 0;
    for (char c : keys.scramblerKey) {
        // The cast matters: isxdigit and islower have undefined behaviour for a negative char.
        // Letters of both cases pass isxdigit, so the lower-case ones are counted separately.
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << c;
        lowerLetters += std::islower(static_cast<unsigned char>(c)) ? 1 : 0;
    }
    EXPECT_EQ(lowerLetters, 4);
    EXPECT_NE(keys.byteOffset, 0);
    EXPECT_EQ(keys.sealMarker.size(), 32u);
    EXPECT_EQ(keys.trailerMarker.size(), 32u);
    EXPECT_NE(keys.sealMarker, keys.trailerMarker);

    // Palette keys: 32 hexadecimal digits, upper-case but for exactly two letters of key 2; key 3 in braces.
    auto lowerCase = [](const CString& text) {
        return std::count_if(text.begin(), text.end(),
                             [](char c) { return std::islower(static_cast<unsigned char>(c)); });
    };
    auto hexDigits = [](const CString& text) {
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    };
    // Sizes are checked with ASSERT because front, back and substr below need text of that length.
    ASSERT_EQ(keys.paletteKey1.size(), 32u);
    ASSERT_EQ(keys.paletteKey2.size(), 32u);
    ASSERT_EQ(keys.paletteKey3.size(), 34u);
    EXPECT_TRUE(hexDigits(keys.paletteKey1));
    EXPECT_TRUE(hexDigits(keys.paletteKey2));
    EXPECT_EQ(lowerCase(keys.paletteKey1), 0);
    EXPECT_EQ(lowerCase(keys.paletteKey2), 2);
    EXPECT_EQ(keys.paletteKey3.front(), '{');
    EXPECT_EQ(keys.paletteKey3.back(), '}');
    EXPECT_TRUE(hexDigits(keys.paletteKey3.substr(1, 32)));
    EXPECT_EQ(lowerCase(keys.paletteKey3), 0);
}

} // namespace

namespace {

// The key is created after the store is installed and closed before the store is removed, so the
// open key does not outlast the store. If the ASSERT in SetUp fails, gtest skips the test body but
// still calls TearDown.
class FormatKeysSettings : public ::testing::Test {
protected:
    void SetUp() override {
        m_store.Add(platform::testing::OwnSettingsStore());
        ASSERT_EQ(m_key.Create(HKEY_CURRENT_USER, FormatKeysPath()), ERROR_SUCCESS);
    }
    void TearDown() override {
        m_key.Close();
        m_store.Clear();
    }
    // Stores the text without a terminating zero, so a 64-character key takes exactly 64 bytes.
    void SetText(const char* name, const std::string& text) {
        ASSERT_EQ(m_key.SetValue(name, REG_SZ, text.data(), static_cast<DWORD>(text.size())), ERROR_SUCCESS);
    }
    void SetDword(const char* name, DWORD value) {
        ASSERT_EQ(m_key.SetValue(name, REG_DWORD, &value, sizeof value), ERROR_SUCCESS);
    }

    platform::HookSet m_store;
    platform::SettingsKey m_key;
};

TEST_F(FormatKeysSettings, SettingsOfTheRightFormOverrideTheBuiltInValues) {
    // 64 lower-case letters are accepted although the built-in key has just 4, so the number of
    // lower-case letters is not a condition for this setting.
    const std::string key(64, 'a');
    const std::string seal = "seal marker of thirty-two chars.";
    const std::string trailer = "trailer marker of 32 characters.";
    SetText("ScramblerKey", key);
    SetText("SealMarker", seal);
    SetText("TrailerMarker", trailer);
    SetDword("ByteOffset", 7);
    SetDword("SealCrcSeed", 0x01020304);
    const CFormatKeys keys = LoadFormatKeys();
    EXPECT_EQ(keys.scramblerKey, key);
    EXPECT_EQ(keys.sealMarker, seal);
    EXPECT_EQ(keys.trailerMarker, trailer);
    EXPECT_EQ(keys.byteOffset, 7);
    EXPECT_EQ(keys.sealCrcSeed, 0x01020304u);
}

TEST_F(FormatKeysSettings, PaletteKeysOfTheirFormOnly) {
    const CFormatKeys& builtIn = GetBuiltInFormatKeys();
    // The near misses for key 2 sit on both sides of its rule: "ab" passes where "a" and "abc" do
    // not. The member pointer lets one loop look at whichever key the case sets, and a refused
    // value must leave the built-in one.
    const struct {
        const char* name;
        std::string value;
        bool taken;
        CString CFormatKeys::*field;
    } cases[] = {
        {"PaletteKey1", std::string(32, 'A'), true, &CFormatKeys::paletteKey1},
        {"PaletteKey1", "0123456789ABCDEF0123456789ABCDEF", true, &CFormatKeys::paletteKey1},
        {"PaletteKey1", "0123456789aBCDEF0123456789ABCDEF", false, &CFormatKeys::paletteKey1},
        {"PaletteKey1", std::string(31, 'A'), false, &CFormatKeys::paletteKey1},
        {"PaletteKey1", std::string(31, 'A') + "G", false, &CFormatKeys::paletteKey1},
        {"PaletteKey2", "0123456789abCDEF0123456789ABCDEF", true, &CFormatKeys::paletteKey2},
        {"PaletteKey2", "0123456789aBCDEF0123456789ABCDEF", false, &CFormatKeys::paletteKey2},
        {"PaletteKey2", "0123456789abcDEF0123456789ABCDEF", false, &CFormatKeys::paletteKey2},
        {"PaletteKey3", "{" + std::string(32, 'F') + "}", true, &CFormatKeys::paletteKey3},
        {"PaletteKey3", "{" + std::string(32, 'f') + "}", false, &CFormatKeys::paletteKey3},
        {"PaletteKey3", "[" + std::string(32, 'F') + "]", false, &CFormatKeys::paletteKey3},
        {"PaletteKey3", std::string(32, 'F'), false, &CFormatKeys::paletteKey3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        SetText(c.name, c.value);
        const CFormatKeys keys = LoadFormatKeys();
        EXPECT_EQ(keys.*c.field, c.taken ? c.value : builtIn.*c.field);
        ASSERT_EQ(m_key.DeleteValue(c.name), ERROR_SUCCESS);
    }
    SetDword("PaletteChecksumSeed", 0xCAFEF00D);
    EXPECT_EQ(LoadFormatKeys().paletteChecksumSeed, 0xCAFEF00Du);
}

TEST_F(FormatKeysSettings, SettingsOfAnotherFormAreIgnored) {
    // Each setting misses in its own way: one wrong digit at the right length, too few characters,
    // the wrong type at the right length, a zero offset and a DWORD of only 2 bytes.
    SetText("ScramblerKey", std::string(63, 'a') + "g");
    SetText("SealMarker", "too short");
    ASSERT_EQ(m_key.SetValue("TrailerMarker", REG_BINARY, std::string(32, 'x').data(), 32), ERROR_SUCCESS);
    SetDword("ByteOffset", 0);
    ASSERT_EQ(m_key.SetValue("SealCrcSeed", REG_DWORD, "\1\2", 2), ERROR_SUCCESS);
    const CFormatKeys keys = LoadFormatKeys();
    const CFormatKeys& builtIn = GetBuiltInFormatKeys();
    EXPECT_EQ(keys.scramblerKey, builtIn.scramblerKey);
    EXPECT_EQ(keys.sealMarker, builtIn.sealMarker);
    EXPECT_EQ(keys.trailerMarker, builtIn.trailerMarker);
    EXPECT_EQ(keys.byteOffset, builtIn.byteOffset);
    EXPECT_EQ(keys.sealCrcSeed, builtIn.sealCrcSeed);
    // 256 does not fit in a byte and would be cut to 0, an offset that leaves data unchanged.
    SetDword("ByteOffset", 256);
    EXPECT_EQ(LoadFormatKeys().byteOffset, builtIn.byteOffset);
}

} // namespace
