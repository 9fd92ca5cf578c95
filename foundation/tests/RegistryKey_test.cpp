/*
 * Exercises the registry key classes on single values, against a settings store installed for each
 * test. A read key must find nothing until a write key has created the key. The more specialised
 * keys are then given raw bytes, or have their stored bytes read back, to pin down the layout of
 * their values: whether a terminating zero is needed, where a time stamp sits and how bytes are
 * offset.
 */
#include "foundation/RegistryKey.h"

#include "foundation/FormatKeys.h"
#include "foundation/ProgramNames.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RegistryKeys : public ::testing::Test {
protected:
    void SetUp() override { m_store.Add(platform::testing::OwnSettingsStore()); }
    void TearDown() override { m_store.Clear(); }
    platform::HookSet m_store;

    static void Store(const CString& name, const std::string& bytes, DWORD type = REG_BINARY) {
        CRegistryWriteKey key(ProgramKeyPath, HKEY_CURRENT_USER);
        ASSERT_TRUE(key.SetValue(name, bytes.data(), static_cast<DWORD>(bytes.size()), type));
    }
};

TEST_F(RegistryKeys, FirstRunReadsNothingAndTheFirstWriteCreatesTheKey) {
    {
        const CRegistryReadKey key(ProgramKeyPath, HKEY_CURRENT_USER);
        EXPECT_FALSE(key.IsOpen());
        DWORD size = 0;
        EXPECT_FALSE(key.GetValueSize("Anything", size));
        char buffer[4];
        EXPECT_FALSE(key.QueryValue("Anything", buffer, sizeof buffer));
    }
    {
        CRegistryWriteKey key(ProgramKeyPath, HKEY_CURRENT_USER);
        EXPECT_TRUE(key.IsOpen());
        EXPECT_TRUE(key.SetBinary("Value", "abc", 3));
    }
    const CRegistryReadKey key(ProgramKeyPath, HKEY_CURRENT_USER);
    ASSERT_TRUE(key.IsOpen());
    DWORD size = 0;
    ASSERT_TRUE(key.GetValueSize("Value", size));
    EXPECT_EQ(size, 3u);
    // Zeroed so that the 3 cannot be left over from the call before. A null buffer asks for the
    // size alone and counts as success.
    size = 0;
    EXPECT_TRUE(key.QueryValue("Value", nullptr, 0, &size));
    EXPECT_EQ(size, 3u);
    // Two bytes cannot hold the three stored, and the query has to fail rather than report a
    // cut-off value as good.
    char small[2];
    EXPECT_FALSE(key.QueryValue("Value", small, sizeof small));
    char buffer[8] = {};
    ASSERT_TRUE(key.QueryValue("Value", buffer, sizeof buffer, &size));
    EXPECT_EQ(std::string(buffer, size), "abc");
}

TEST_F(RegistryKeys, OtherRootsOpenNothing) {
    CRegistryWriteKey key(ProgramKeyPath, HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(key.IsOpen());
    EXPECT_FALSE(key.SetBinary("Value", "a", 1));
    EXPECT_FALSE(CRegistryReadKey(ProgramKeyPath, HKEY_CLASSES_ROOT).IsOpen());
}

TEST_F(RegistryKeys, LatestNonLoadedDesignRoundTrip) {
    CAppRegistryKey key;
    const time_t before = std::time(nullptr);
    ASSERT_TRUE(key.SetLatestNonLoadedDesign("/home/u/Design/a.wvd"));
    CString path;
    time_t stamp = 0;
    ASSERT_TRUE(key.GetLatestNonLoadedDesign(path, stamp));
    EXPECT_EQ(path, "/home/u/Design/a.wvd");
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, std::time(nullptr));
    DWORD size = 0;
    ASSERT_TRUE(key.GetValueSize("LatestNonLoadedDesign", size));
    // A 4-byte time stamp, the 20 characters of the path and its terminating zero. Clearing keeps
    // the value but shortens it to 5 bytes, a stamp and an empty path, which then counts as no
    // design.
    EXPECT_EQ(size, 4u + 20u + 1u);

    ASSERT_TRUE(key.ClearLatestNonLoadedDesign());
    ASSERT_TRUE(key.GetValueSize("LatestNonLoadedDesign", size));
    EXPECT_EQ(size, 5u);
    EXPECT_FALSE(key.GetLatestNonLoadedDesign(path, stamp));
}

TEST_F(RegistryKeys, LatestNonLoadedDesignAcceptsOnlyATerminatedPath) {
    // Read low byte first, these four bytes are 0x40302010. The strings below that hold zero bytes
    // are built with explicit lengths, because a plain literal would end at its first zero.
    const std::string time("\x10\x20\x30\x40", 4);
    struct Case {
        std::string bytes;
        bool found;
        CString path;
    } cases[] = {
        {time + std::string(1, '\0'), false, ""},
        {time + std::string("a\0", 2), true, "a"},
        {time + std::string("/x/y.wvd\0", 9), true, "/x/y.wvd"},
        {time + "ab", false, ""},
        {time, false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        Store("LatestNonLoadedDesign", c.bytes, REG_SZ);
        CString path = "untouched";
        time_t stamp = 0;
        EXPECT_EQ(CAppRegistryKey().GetLatestNonLoadedDesign(path, stamp), c.found) << c.bytes.size();
        if (c.found) {
            EXPECT_EQ(path, c.path);
            EXPECT_EQ(stamp, 0x40302010);
        }
    }
}

TEST_F(RegistryKeys, InstallPathWithOrWithoutTerminator) {
    // The path ends at the first zero byte or, without one, at the end of the value. A path that
    // comes out empty counts as not found, and the caller's string then keeps its old text.
    struct Case {
        std::string bytes;
        bool found;
        CString path;
    } cases[] = {
        {"/opt/stitchora", true, "/opt/stitchora"},
        {std::string("/opt/stitchora\0", 15), true, "/opt/stitchora"},
        {std::string("/opt\0junk", 9), true, "/opt"},
        {"", false, ""},
        {std::string("\0", 1), false, ""},
    };
    for (const auto& c : cases) {
        Store("InstallPath", c.bytes, REG_SZ);
        CString path = "untouched";
        EXPECT_EQ(CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).GetInstallPath(path), c.found) << c.bytes;
        EXPECT_EQ(path, c.found ? c.path : CString("untouched"));
    }
    platform::testing::DeleteStoredValue(HKEY_CURRENT_USER, ProgramKeyPath, "InstallPath");
    CString path;
    EXPECT_FALSE(CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).GetInstallPath(path));
}

TEST_F(RegistryKeys, DownloadPathIsEachByteRaisedByTheOffset) {
    // The 0xFF is there to wrap: with an offset of 3 it would be stored as 0x02. No terminating
    // zero is stored, so the size equals the length of the path.
    const CString folder = "/opt/Stitchora/Download\xC0\xFF";
    ASSERT_TRUE(CDownloadedImagesKey(DownloadedImagesKeyPath, HKEY_CURRENT_USER).SetPath(folder));
    const CRegistryReadKey key(DownloadedImagesKeyPath, HKEY_CURRENT_USER);
    char stored[64];
    DWORD size = 0;
    ASSERT_TRUE(key.QueryValue("Path", stored, sizeof stored, &size));
    ASSERT_EQ(size, folder.size());
    const BYTE offset = GetFormatKeys().byteOffset;
    for (size_t i = 0; i < folder.size(); ++i) {
        // char may be signed, so 0xFF can enter the sum as -1; the cast to BYTE gives the same
        // result either way.
        EXPECT_EQ(static_cast<BYTE>(stored[i]), static_cast<BYTE>(folder[i] + offset)) << i;
    }
    // Nothing of it lands under the program key.
    EXPECT_FALSE(CRegistryReadKey(ProgramKeyPath, HKEY_CURRENT_USER).IsOpen());
}

} // namespace
