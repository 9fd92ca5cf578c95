/*
 * Checks how the wizard's record is stored, loaded, reset and filled from an existing design. Save
 * writes the record scrambled into one registry value and Load reads it back, falling back to
 * defaults when the value is too short. The tests look at it from two ends: Stored fetches the raw
 * registry bytes, while Stream serialises an object in memory. Comparing two Stream results covers
 * every field that is written, including those a test does not name.
 */
#include "design/Pattern.h"
#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/Scramble.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"
#include "tools/WizardData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::SettingsStore;

class WizardData : public ::testing::Test {
protected:
    void SetUp() override { m_store.Add(platform::testing::OwnSettingsStore()); }
    void TearDown() override { m_store.Clear(); }
    platform::HookSet m_store;

    // Reads the value directly instead of through Load, so the bytes come back still scrambled.
    // The size is queried first so that the buffer fits the value exactly.
    static std::vector<BYTE> Stored() {
        const CRegistryReadKey key(ProgramKeyPath, HKEY_CURRENT_USER);
        DWORD size = 0;
        EXPECT_TRUE(key.GetValueSize(CWizardData::kValueName, size));
        std::vector<BYTE> bytes(size);
        EXPECT_TRUE(key.QueryValue(CWizardData::kValueName, bytes.data(), size));
        return bytes;
    }
};

std::vector<BYTE> Stream(const CWizardData& data) {
    // The buffer has exactly the announced size, so nothing remaining after the write shows that
    // GetStreamSize and WriteStream agree. A field added to one but not the other would fail here.
    std::vector<BYTE> bytes(data.GetStreamSize());
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(data.WriteStream(stream));
    EXPECT_EQ(stream.GetRemaining(), 0u);
    return bytes;
}

TEST_F(WizardData, StoredWithTheByteOffset) {
    CWizardData data;
    EXPECT_EQ(data.GetStreamSize(), 272u);
    const std::vector<BYTE> plain = Stream(data);
    ASSERT_TRUE(data.Save());
    std::vector<BYTE> stored = Stored();
    ASSERT_EQ(stored.size(), 272u);
    EXPECT_NE(stored, plain);
    // Works in place, which is why stored is not const and why it is compared with plain both
    // before and after.
    UnscrambleBytes(stored.data(), static_cast<uint32_t>(stored.size()));
    EXPECT_EQ(stored, plain);

    data.m_projectType = 0;
    data.m_palettePath = "/p/a.bpl";
    data.m_designName = "name";
    data.m_designParams.m_kind = 44;
    data.m_gridWithPicture.m_step = 6;
    data.m_heightInBeads = 120;
    ASSERT_TRUE(data.Save());
    CWizardData loaded;
    ASSERT_TRUE(loaded.Load());
    // Compares the whole record after the round trip, so the changed fields and the untouched ones
    // must all survive.
    EXPECT_EQ(Stream(loaded), Stream(data));
    EXPECT_EQ(loaded.m_palettePath, "/p/a.bpl");
}

TEST_F(WizardData, DefaultsKeepTypeNameAndGeometricColour) {
    CWizardData data;
    EXPECT_EQ(data.m_projectType, 1);
    // The fields are first moved away from their defaults, otherwise a kept value and a reset one
    // would look alike. The project type starts as 1, for example, so finding 2 after SetDefaults
    // proves it was left alone.
    data.m_projectType = 2;
    data.m_designName = "kept";
    data.m_geometricColor = 0x123456;
    data.m_designParams.m_kind = 3;
    data.m_designParams.m_beadWidth = 0.2;
    data.m_fillColor = 0;
    data.m_picturePath = "x";
    data.SetDefaults();
    EXPECT_EQ(data.m_designParams.m_kind, 21);
    EXPECT_EQ(data.m_designParams.m_ringCount, 7);
    EXPECT_EQ(data.m_designParams.m_beadWidth, 1.0);
    EXPECT_EQ(data.m_designParams.m_beadHeight, 1.0);
    EXPECT_EQ(data.m_fillColor, 0xFFFFFFu);
    EXPECT_EQ(data.m_picturePath, "");
    EXPECT_EQ(data.m_gridWithoutPicture.m_shown, 1);
    EXPECT_EQ(data.m_gridWithPicture.m_shown, 0);
    EXPECT_EQ(data.m_projectType, 2);
    EXPECT_EQ(data.m_designName, "kept");
    EXPECT_EQ(data.m_geometricColor, 0x123456u);
}

TEST_F(WizardData, DamagedValuesGiveTheDefaults) {
    CWizardData saved;
    saved.m_fillColor = 0x00FF00;
    saved.m_widthInBeads = 50;
    ASSERT_TRUE(saved.Save());
    // A valid stored value is the source for every case, so the cases differ only in where it is
    // cut off. Losing a single byte, 271 instead of 272, is already enough to make Load fail.
    const std::vector<BYTE> stored = Stored();
    struct Case {
        size_t size;
        bool loads;
    } cases[] = {{272, true}, {271, false}, {200, false}, {0, false}};
    for (const Case& c : cases) {
        std::vector<BYTE> bytes(stored.begin(), stored.begin() + c.size);
        ASSERT_TRUE(CRegistryWriteKey(ProgramKeyPath, HKEY_CURRENT_USER)
                        .SetBinary(CWizardData::kValueName, bytes.data(), static_cast<DWORD>(bytes.size())));
        CWizardData loaded;
        // This colour is neither the saved 0x00FF00 nor the default 0xFFFFFF. A failing Load that
        // left the object as it was would therefore show up: it has to reset the fields as well as
        // return false.
        loaded.m_fillColor = 0x0000FF;
        EXPECT_EQ(loaded.Load(), c.loads) << c.size;
        EXPECT_EQ(loaded.m_fillColor, c.loads ? 0x00FF00u : 0xFFFFFFu) << c.size;
        EXPECT_EQ(loaded.m_widthInBeads, c.loads ? 50 : 0) << c.size;
    }
}

TEST_F(WizardData, CopyFromDesignTakesSizeBeadGridsAndBeadCounts) {
    CPattern design;
    design.m_areaWidth = 9.0; // the area is not the physical size
    design.m_areaHeight = 8.0;
    design.m_physicalWidth = 3.25;
    design.m_physicalHeight = 4.5;
    // Two parts with different bead sizes show which one is used: 0.11 by 0.07 comes from part 0,
    // and 0.5 by 0.6 must not appear.
    design.m_parts.resize(2);
    design.m_parts[0].m_beadWidth = 0.11;
    design.m_parts[0].m_beadHeight = 0.07;
    design.m_parts[1].m_beadWidth = 0.5;
    design.m_parts[1].m_beadHeight = 0.6;
    design.m_grid[0] = CGridPageData(4);
    design.m_grid[0].m_color = 0x010203;
    design.m_grid[1] = CGridPageData(9);
    design.m_grid[1].m_color = 0x040506;
    design.m_gridColumns = 31;
    design.m_gridRows = 62;

    CWizardData data;
    // These three values have no source in the copy and must come through it unchanged.
    data.m_designParams.m_spacing = 0.02;
    data.m_designParams.m_kind = 10;
    data.m_fillColor = 0x00FF00;
    data.CopyFromDesign(design);

    const std::vector<BYTE> copied = Stream(data);
    // Built by hand from the same defaults, with the three preset values and then only the fields
    // the copy may change. Any other field that CopyFromDesign touched would make the two streams
    // differ.
    CWizardData expected;
    expected.m_designParams.m_spacing = 0.02;
    expected.m_designParams.m_kind = 10;
    expected.m_fillColor = 0x00FF00;
    expected.m_designParams.m_areaWidth = 3.25;
    expected.m_designParams.m_areaHeight = 4.5;
    expected.m_designParams.m_beadWidth = 0.11;
    expected.m_designParams.m_beadHeight = 0.07;
    expected.m_gridWithoutPicture = design.m_grid[0];
    expected.m_gridWithPicture = design.m_grid[1];
    expected.m_widthInBeads = 31;
    expected.m_heightInBeads = 62;
    // Field by field first, so that a wrong one is named; then the whole record, so that nothing else moved.
    const struct {
        const char* name;
        // One type for all rows lets sizes, colours and counts share a table. Integers this small
        // convert to double exactly, so comparing with EXPECT_EQ is sound.
        double got, want;
    } values[] = {
        {"physical width", data.m_designParams.m_areaWidth, 3.25},
        {"physical height", data.m_designParams.m_areaHeight, 4.5},
        {"bead width", data.m_designParams.m_beadWidth, 0.11},
        {"bead height", data.m_designParams.m_beadHeight, 0.07},
        {"grid without picture", double(data.m_gridWithoutPicture.m_color), double(0x010203)},
        {"grid with picture", double(data.m_gridWithPicture.m_color), double(0x040506)},
        {"grid step without picture", double(data.m_gridWithoutPicture.m_step), 4},
        {"grid step with picture", double(data.m_gridWithPicture.m_step), 9},
        {"width in beads", double(data.m_widthInBeads), 31},
        {"height in beads", double(data.m_heightInBeads), 62},
        {"spacing kept", data.m_designParams.m_spacing, 0.02},
        {"kind kept", double(data.m_designParams.m_kind), 10},
    };
    for (const auto& v : values)
        EXPECT_EQ(v.got, v.want) << v.name;
    EXPECT_EQ(copied, Stream(expected));
}

TEST_F(WizardData, CopyFromDesignWithoutPartsKeepsTheBeadSize) {
    CPattern design;
    design.m_physicalWidth = 2.0;
    design.m_gridColumns = 5;
    CWizardData data;
    // With no part to read a bead size from, 0.2 and 0.3 must stay, while the physical width 2.0
    // and the 5 columns are still copied.
    data.m_designParams.m_beadWidth = 0.2;
    data.m_designParams.m_beadHeight = 0.3;
    data.CopyFromDesign(design);
    EXPECT_EQ(data.m_designParams.m_beadWidth, 0.2);
    EXPECT_EQ(data.m_designParams.m_beadHeight, 0.3);
    EXPECT_EQ(data.m_designParams.m_areaWidth, 2.0);
    EXPECT_EQ(data.m_widthInBeads, 5);
}

} // namespace
