/*
 * Checks how the symmetry paint settings are streamed, loaded and saved as one program value.
 * Values of several sizes are put in the store directly and loaded, then an object is saved and
 * loaded again, and the two streams are compared.
 */
#include "design/SymPaintData.h"
#include "design/tests/DesignTestSupport.h"
#include "foundation/ProgramNames.h"

#include <gtest/gtest.h>

namespace {

using design_test::ByteWriter;

class SymPaintData : public design_test::WithStringsAndStore {
protected:
    // Writes the value as REG_SZ although Save uses REG_BINARY, so the loads that succeed show
    // that the stored type does not matter. It returns void because ASSERT_EQ can only be used in
    // such a function.
    void Store(const std::vector<BYTE>& bytes) {
        platform::SettingsKey key;
        ASSERT_EQ(key.Create(HKEY_CURRENT_USER, ProgramKeyPath), ERROR_SUCCESS);
        ASSERT_EQ(key.SetValue(CSymPaintData::kValueName, REG_SZ, bytes.data(), static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }
};

std::vector<BYTE> Stream(const CSymPaintData& data) {
    std::vector<BYTE> bytes(CSymPaintData::GetStreamSize());
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(data.WriteStream(stream));
    return bytes;
}

TEST_F(SymPaintData, DefaultsStreamForm) {
    ByteWriter expected;
    // 3 bytes, 3 double words, 3 bytes and 12 zeros: 3 + 12 + 3 + 12 = 30.
    expected.Byte(1).Byte(1).Byte(1).Dword(0).Dword(0xC0).Dword(1).Byte(1).Byte(1).Byte(0).Zeros(12);
    EXPECT_EQ(Stream(CSymPaintData()), expected.Get());
}

TEST_F(SymPaintData, LoadAndSave) {
    CSymPaintData data;
    EXPECT_FALSE(data.Load());

    ByteWriter value;
    value.Byte(0).Byte(1).Byte(0).Dword(1).Dword(0x00FF00).Dword(3).Byte(0).Byte(1).Byte(1).Zeros(12);
    struct Case {
        size_t size;
        bool loads;
    } cases[] = {{29, false}, {30, true}, {40, true}, {0, false}};
    // The stream needs 30 bytes: 29 is refused, while at 40 the ten filler bytes of 0x55 after the
    // data are ignored.
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = value.Get();
        bytes.resize(c.size, 0x55);
        Store(bytes);
        CSymPaintData loaded;
        EXPECT_EQ(loaded.Load(), c.loads) << c.size;
        if (c.loads) {
            EXPECT_EQ(loaded.m_mirror, 0);
            EXPECT_EQ(loaded.m_axisColorType, 1);
            EXPECT_EQ(loaded.m_axisColor, 0x00FF00u);
            EXPECT_EQ(loaded.m_axisWidth, 3);
            EXPECT_EQ(loaded.m_otherSideMirrored, 1);
        }
    }

    data.m_showAxes = 0;
    data.m_axisWidth = 2;
    // The store still holds the empty REG_SZ value of the last case, so Save has to replace both
    // its type and its size.
    ASSERT_TRUE(data.Save());
    platform::SettingsKey key;
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, ProgramKeyPath), ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    ASSERT_EQ(key.QueryValue(CSymPaintData::kValueName, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 30u);
    CSymPaintData loaded;
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(Stream(loaded), Stream(data));
}

} // namespace
