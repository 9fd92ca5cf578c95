/*
 * Saves a small record with SaveRecordBlob, loads it back with LoadRecordBlob and inspects the
 * stored bytes in between through the registry key classes. The fixture's helpers share one value
 * name under the program key, so a test can save, damage the bytes and load again. A load that
 * fails has to return false and also leave the record at its defaults. The application key path
 * outlives a single test, so a test that changes it must put it back.
 */
#include "foundation/RecordBlob.h"

#include "foundation/FormatKeys.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/SealedBlob.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A small record as the settings records are made: fields, reserved zeros, defaults.
struct CSampleRecord {
    int32_t count = 0;
    CString name;
    double scale = 0;

    // Must count exactly what Write puts out, since Save hands this number over as the record's
    // size before Write runs. A Write that needs more room fails, and bytes it leaves unwritten
    // are stored as zeros.
    uint32_t GetSize() const { return 4 + CMemoryStream::SizeOfString(name) + 8 + kReserved; }
    bool Write(CMemoryStream& s) const {
        return s.WriteDword(count) && s.WriteString(name) && s.WriteDouble(scale) && s.WriteZeros(kReserved);
    }
    // The && chain stops at the first field that cannot be read, with the earlier fields already
    // overwritten. The defaults callback passed to LoadRecordBlob is what replaces such a
    // half-read record.
    bool Read(CMemoryStream& s) {
        return s.ReadDword(count) && s.ReadString(name) && s.ReadDouble(scale) && s.Skip(kReserved);
    }
    // These values differ from the member initialisers and from kRecord, so a test can tell
    // defaults that were set from a record left alone.
    void SetDefaults() { *this = CSampleRecord{7, "default", 1.5}; }
    bool operator==(const CSampleRecord&) const = default;

    static constexpr uint32_t kReserved = 8;
};

class RecordBlobs : public ::testing::Test {
protected:
    void SetUp() override { m_store.Add(platform::testing::OwnSettingsStore()); }
    void TearDown() override { m_store.Clear(); }
    platform::HookSet m_store;

    static bool Save(const CSampleRecord& record, EBlobForm form) {
        return SaveRecordBlob("Record_01_Jan_2025", form, record.GetSize(),
                              [&](CMemoryStream& s) { return record.Write(s); });
    }
    static bool Load(CSampleRecord& record, EBlobForm form) {
        return LoadRecordBlob(
            "Record_01_Jan_2025", form, [&](CMemoryStream& s) { return record.Read(s); },
            [&] { record.SetDefaults(); });
    }
    // Gives no value when the name is missing, but an empty vector when it exists with zero bytes.
    static std::optional<std::vector<BYTE>> Stored() {
        const CRegistryReadKey key(ProgramKeyPath, HKEY_CURRENT_USER);
        DWORD size = 0;
        if (!key.GetValueSize("Record_01_Jan_2025", size))
            return std::nullopt;
        std::vector<BYTE> bytes(size);
        key.QueryValue("Record_01_Jan_2025", bytes.data(), size);
        return bytes;
    }
    static void Store(const std::vector<BYTE>& bytes) {
        CRegistryWriteKey(ProgramKeyPath, HKEY_CURRENT_USER)
            .SetBinary("Record_01_Jan_2025", bytes.data(), static_cast<DWORD>(bytes.size()));
    }
};

const CSampleRecord kRecord{42, "Peyote", 0.25};

TEST_F(RecordBlobs, EveryFormRoundTrips) {
    struct Case {
        EBlobForm form;
        size_t overhead;
    } cases[] = {{EBlobForm::Plain, 0}, {EBlobForm::Offset, 0}, {EBlobForm::Sealed, 36}};
    // The forms share one value name, so each Save replaces what the previous form left. Sealed
    // adds 36 bytes: a 32-byte marker and a 4-byte CRC.
    for (const auto& c : cases) {
        ASSERT_TRUE(Save(kRecord, c.form));
        const auto stored = Stored();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->size(), kRecord.GetSize() + c.overhead);
        CSampleRecord back;
        EXPECT_TRUE(Load(back, c.form));
        EXPECT_EQ(back, kRecord);
    }
}

TEST_F(RecordBlobs, StoredBytesOfThePlainAndOffsetForms) {
    ASSERT_TRUE(Save(kRecord, EBlobForm::Plain));
    const std::vector<BYTE> plain = *Stored();
    // The count takes bytes 0 to 3, low byte first, and the text follows at byte 4 with no length
    // in front of it.
    EXPECT_EQ(plain[0], 42);
    EXPECT_EQ(CString(plain.begin() + 4, plain.begin() + 10), "Peyote");
    ASSERT_TRUE(Save(kRecord, EBlobForm::Offset));
    const std::vector<BYTE> offset = *Stored();
    ASSERT_EQ(offset.size(), plain.size());
    // The sum is cut back to a byte because it can wrap: with an offset of 3, 0xFE would be stored
    // as 0x01.
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(offset[i], BYTE(plain[i] + GetFormatKeys().byteOffset)) << i;
}

TEST_F(RecordBlobs, AnyChangedByteOfASealedValueGivesTheDefaults) {
    ASSERT_TRUE(Save(kRecord, EBlobForm::Sealed));
    const std::vector<BYTE> sealed = *Stored();
    for (size_t position = 0; position < sealed.size(); ++position) {
        std::vector<BYTE> bytes = sealed;
        bytes[position] ^= 0x10;
        Store(bytes);
        // Starts as the saved record, so the check below fails if a refused load leaves the old
        // fields in place.
        CSampleRecord back = kRecord;
        EXPECT_FALSE(Load(back, EBlobForm::Sealed)) << position;
        EXPECT_EQ(back, (CSampleRecord{7, "default", 1.5})) << position;
    }
}

TEST_F(RecordBlobs, DefaultsForMissingShortAndForeignValues) {
    // 35 bytes is one short of the seal alone, while 60 bytes are long enough and have to fail on
    // their contents. The three plain bytes end inside the 4-byte count.
    struct Case {
        const char* what;
        std::optional<std::vector<BYTE>> stored;
        EBlobForm form;
    } cases[] = {
        {"missing", std::nullopt, EBlobForm::Sealed},
        {"under 36 bytes", std::vector<BYTE>(35, 0), EBlobForm::Sealed},
        {"empty", std::vector<BYTE>(), EBlobForm::Sealed},
        {"too short for Read", std::vector<BYTE>{1, 2, 3}, EBlobForm::Plain},
        {"plain value read as sealed", std::vector<BYTE>(60, 1), EBlobForm::Sealed},
    };
    for (const auto& c : cases) {
        platform::testing::DeleteStoredValue(HKEY_CURRENT_USER, ProgramKeyPath, "Record_01_Jan_2025");
        if (c.stored)
            Store(*c.stored);
        CSampleRecord back = kRecord;
        EXPECT_FALSE(Load(back, c.form)) << c.what;
        EXPECT_EQ(back, (CSampleRecord{7, "default", 1.5})) << c.what;
    }
}

TEST_F(RecordBlobs, ValidSealButTooShortForReadGivesTheDefaults) {
    // A record of an older, shorter layout under the same name: the seal is fine, Read runs out.
    ASSERT_TRUE(SaveRecordBlob("Record_01_Jan_2025", EBlobForm::Sealed, 4,
                               [](CMemoryStream& s) { return s.WriteDword(int32_t(5)); }));
    // Reading gets as far as a count of 5 and then finds no text, so the 7 expected below shows
    // that the defaults replaced the partly read record.
    CSampleRecord back = kRecord;
    EXPECT_FALSE(Load(back, EBlobForm::Sealed));
    EXPECT_EQ(back, (CSampleRecord{7, "default", 1.5}));
}

TEST_F(RecordBlobs, ReadSeesZeroedRecordBytesAndNeverTheSeal) {
    // Write only 2 of 10 bytes; the rest is stored as zeros.
    ASSERT_TRUE(SaveRecordBlob("Record_01_Jan_2025", EBlobForm::Sealed, 10,
                               [](CMemoryStream& s) { return s.WriteWord(uint16_t(0xABCD)); }));
    std::vector<BYTE> seen;
    ASSERT_TRUE(LoadRecordBlob(
        "Record_01_Jan_2025", EBlobForm::Sealed,
        [&](CMemoryStream& s) {
            // The stream spans the 10 record bytes, not the 46 stored ones. The word 0xABCD lies
            // low byte first, as CD AB.
            seen.assign(s.GetBuffer(), s.GetBuffer() + s.GetSize());
            return true;
        },
        [] { FAIL(); }));
    EXPECT_EQ(seen, (std::vector<BYTE>{0xCD, 0xAB, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(RecordBlobs, FailedWriteStoresNothing) {
    ASSERT_TRUE(Save(kRecord, EBlobForm::Sealed));
    const std::vector<BYTE> before = *Stored();
    // A Write that wants more room than the record's size fails and leaves the old value.
    EXPECT_FALSE(SaveRecordBlob("Record_01_Jan_2025", EBlobForm::Sealed, 3,
                                [](CMemoryStream& s) { return s.WriteDword(int32_t(1)); }));
    EXPECT_EQ(*Stored(), before);
    EXPECT_FALSE(SaveRecordBlob("Other", EBlobForm::Plain, 0, [](CMemoryStream&) { return false; }));
    DWORD size = 0;
    EXPECT_FALSE(CRegistryReadKey(ProgramKeyPath, HKEY_CURRENT_USER).GetValueSize("Other", size));
}

} // namespace

// The key path in force at the time of the call decides where Save and Load go, while Stored keeps
// looking under ProgramKeyPath.
TEST_F(RecordBlobs, ProgramOfItsOwnKeepsRecordsUnderItsKey) {
    const CString editorKey = ProgramKeyPath + "\\Tintarium";
    SetApplicationKeyPath(editorKey);
    const bool saved = Save(CSampleRecord{3, "own", 2.0}, EBlobForm::Sealed);
    // Put back before the ASSERT, which leaves the test at once on failure and would keep the
    // changed path for later tests.
    SetApplicationKeyPath(ProgramKeyPath);
    ASSERT_TRUE(saved);
    DWORD size = 0;
    EXPECT_TRUE(CRegistryReadKey(editorKey, HKEY_CURRENT_USER).GetValueSize("Record_01_Jan_2025", size));
    EXPECT_FALSE(Stored().has_value());
    CSampleRecord record;
    // This also sets the record to its defaults, so the values checked at the end can only come
    // from the load under the other key.
    EXPECT_FALSE(Load(record, EBlobForm::Sealed));
    SetApplicationKeyPath(editorKey);
    EXPECT_TRUE(Load(record, EBlobForm::Sealed));
    SetApplicationKeyPath(ProgramKeyPath);
    EXPECT_EQ(record, (CSampleRecord{3, "own", 2.0}));
}
