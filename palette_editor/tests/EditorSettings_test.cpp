/*
 * Checks how CEditorSettings stores itself as a single sealed registry value and reads it back.
 * Save and Load work under the current application key path, and Load returns false and gives
 * defaults when the value is absent or damaged. StoredValue fetches the raw bytes for checks of
 * size and damage. The start rectangle for the window is tested apart from the store.
 */
#include "palette_editor/EditorSettings.h"

#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/SealedBlob.h"
#include "palette_editor/tests/EditorTestSupport.h"

using namespace editor_test;
using tintarium::CEditorSettings;

using EditorSettings = EditorTest;

namespace {

// Gives an empty vector when the value does not exist, which the last test uses as proof of
// absence.
std::vector<BYTE> StoredValue() {
    const CRegistryReadKey key(GetApplicationKeyPath(), HKEY_CURRENT_USER);
    DWORD size = 0;
    if (!key.GetValueSize(CEditorSettings::kValueName, size))
        return {};
    std::vector<BYTE> bytes(size);
    key.QueryValue(CEditorSettings::kValueName, bytes.data(), size);
    return bytes;
}

} // namespace

TEST_F(EditorSettings, FirstStartHasTheDefaults) {
    CEditorSettings s;
    // Set beforehand to show that a failed Load leaves the rectangle alone.
    s.m_windowRect = RECT{1, 2, 3, 4};
    EXPECT_FALSE(s.Load());
    EXPECT_TRUE(s.m_lastPalette.empty());
    EXPECT_EQ(s.m_reopenLast, false);
    EXPECT_EQ(s.m_selectedRow, -1);
    EXPECT_EQ(s.m_topRow, -1);
    EXPECT_EQ(s.m_recentLength, 3);
    EXPECT_EQ(s.m_captureZone, 1);
    EXPECT_EQ(s.m_showValues, 1);
    EXPECT_EQ(s.m_searchInPalette, 1);
    EXPECT_EQ(s.m_clipboardAsCode, 0);
    EXPECT_EQ(s.m_addWithoutDialog, 0);
    EXPECT_EQ(s.m_captureHotKey, 112);
    EXPECT_EQ(s.m_captureHotKeyModifiers, 0);
    EXPECT_EQ(s.m_maximized, 1);
    // The rectangle is not a default.
    EXPECT_EQ(s.m_windowRect.right, 3);
}

TEST_F(EditorSettings, StoredSizeGrowsWithThePath) {
    CEditorSettings s;
    ASSERT_TRUE(s.Save());
    // An empty path takes one byte, its terminator, on top of 302 fixed bytes. With 255 characters
    // it takes 256, so the value grows from 339 to 594 bytes.
    EXPECT_EQ(StoredValue().size(), 303u + CSealedBlob::GetSealOverhead());
    EXPECT_EQ(CSealedBlob::GetSealOverhead(), 36u);
    s.m_lastPalette = CString(255, 'p');
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(StoredValue().size(), 256u + 302u + 36u);
}

TEST_F(EditorSettings, RoundTripOfEveryField) {
    CEditorSettings s;
    // Eight characters plus 247 make 255. The other settings differ from their defaults too, so
    // one that was not stored would show up.
    s.m_lastPalette = "/home/u/" + CString(247, 'x');
    ASSERT_EQ(s.m_lastPalette.size(), 255u);
    s.m_reopenLast = true;
    s.m_selectedRow = 4;
    s.m_topRow = 2;
    s.m_recentLength = 16;
    s.m_captureZone = 15;
    s.m_showValues = 0;
    s.m_searchInPalette = 0;
    s.m_clipboardAsCode = 1;
    s.m_addWithoutDialog = 1;
    s.m_captureHotKey = 113;
    s.m_captureHotKeyModifiers = 2;
    s.m_maximized = 0;
    s.m_windowRect = RECT{10, 20, 710, 520};
    ASSERT_TRUE(s.Save());
    CEditorSettings r;
    ASSERT_TRUE(r.Load());
    EXPECT_EQ(r.m_lastPalette, s.m_lastPalette);
    EXPECT_TRUE(r.m_reopenLast);
    EXPECT_EQ(r.m_selectedRow, 4);
    EXPECT_EQ(r.m_topRow, 2);
    EXPECT_EQ(r.m_recentLength, 16);
    EXPECT_EQ(r.m_captureZone, 15);
    EXPECT_EQ(r.m_showValues, 0);
    EXPECT_EQ(r.m_searchInPalette, 0);
    EXPECT_EQ(r.m_clipboardAsCode, 1);
    EXPECT_EQ(r.m_addWithoutDialog, 1);
    EXPECT_EQ(r.m_captureHotKey, 113);
    EXPECT_EQ(r.m_captureHotKeyModifiers, 2);
    EXPECT_EQ(r.m_maximized, 0);
    EXPECT_EQ(r.m_windowRect.left, 10);
    EXPECT_EQ(r.m_windowRect.bottom, 520);
}

TEST_F(EditorSettings, ADamagedValueGivesTheDefaults) {
    CEditorSettings s;
    s.m_lastPalette = "/p/a.bpl";
    s.m_reopenLast = true;
    ASSERT_TRUE(s.Save());
    std::vector<BYTE> bytes = StoredValue();
    // XOR with a non-zero value is certain to change the byte, while the length stays right. Load
    // must then reject the whole record instead of filling some fields from it.
    bytes.back() ^= 0x5A;
    CRegistryWriteKey(GetApplicationKeyPath(), HKEY_CURRENT_USER)
        .SetBinary(CEditorSettings::kValueName, bytes.data(), static_cast<DWORD>(bytes.size()));
    CEditorSettings r;
    EXPECT_FALSE(r.Load());
    EXPECT_TRUE(r.m_lastPalette.empty());
    EXPECT_FALSE(r.m_reopenLast);
}

TEST_F(EditorSettings, StartRectangle) {
    // The smallest size accepted is 200 by 150. A width of 199 or a height of 149 gives the
    // standard rectangle, while {10, 10, 210, 160} is exactly at the limit and is kept.
    const struct {
        RECT remembered;
        RECT expected;
    } cases[] = {
        {{0, 0, 199, 400}, {2, 2, 600, 500}},
        {{0, 0, 400, 149}, {2, 2, 600, 500}},
        {{10, 10, 210, 160}, {10, 10, 210, 160}},
        {{0, 0, 0, 0}, {2, 2, 600, 500}},
    };
    for (const auto& c : cases) {
        const RECT r = tintarium::GetStartWindowRect(c.remembered);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

TEST_F(EditorSettings, TheEditorsKeyHoldsItsRecord) {
    SetApplicationKeyPath(tintarium::GetEditorKeyPath());
    CEditorSettings s;
    s.m_recentLength = 9;
    const bool saved = s.Save();
    // The key path is global, so it is put back before the assertion; a failed ASSERT leaves the
    // test at once and later tests would use the wrong key.
    SetApplicationKeyPath(ProgramKeyPath);
    ASSERT_TRUE(saved);
    // The program's own key must stay without a record, since the editor's belongs in the
    // Tintarium subkey.
    EXPECT_TRUE(StoredValue().empty());
    DWORD size = 0;
    EXPECT_TRUE(CRegistryReadKey(ProgramKeyPath + "\\Tintarium", HKEY_CURRENT_USER)
                    .GetValueSize(CEditorSettings::kValueName, size));
}
