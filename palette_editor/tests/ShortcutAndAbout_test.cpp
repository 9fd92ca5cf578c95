/*
 * Checks the rules for shortcut keys and for the about box. Shortcuts go through a
 * CAcceleratorStore, first in memory and then saved to the registry and loaded into a second
 * store. The about tests cover the version text and title, then draw the spirals on a surface
 * whose pixels live in a map, so each write can be looked up.
 */
#include "palette_editor/AboutRules.h"
#include "palette_editor/ShortcutRules.h"

#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "palette_editor/EditorSettings.h"
#include "palette_editor/tests/EditorTestSupport.h"
#include "resources/ids/QZ_RU.h"

#include <map>

using namespace editor_test;
using namespace tintarium;

using ShortcutRules = EditorTest;
using AboutRules = EditorTest;

// A single & is dropped and a pair is kept as a pair, so "A&&&B" loses just one. Text from a tab
// on is cut, but a tab at the very start leaves the text whole, and a closing & with no letter
// after it stays.
TEST_F(ShortcutRules, MenuTextsAreCleaned) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"&Open...\tCtrl+O", "Open..."},
        {"Save && Go", "Save && Go"},
        {"End&", "End&"},
        {"\tTab first", "\tTab first"},
        {"A&&&B", "A&&B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripMenuText(c.text), c.expected) << c.text;
}

TEST_F(ShortcutRules, KeysAndTabs) {
    // An index outside the range goes to the first tab, not to the nearest: 5 of 5 tabs gives 0.
    EXPECT_EQ(ClampTabIndex(5, 5), 0);
    EXPECT_EQ(ClampTabIndex(4, 5), 4);
    EXPECT_EQ(ClampTabIndex(-1, 5), 0);
    CAcceleratorStore store;
    constexpr WORD F5 = 116;
    ASSERT_TRUE(TakeShortcutKey(store, {0, F5, ID_ADD_COLOR}));
    // A plain key of another command is refused as well.
    EXPECT_FALSE(TakeShortcutKey(store, {0, F5, ID_DELETE_COLOR}));
    // The first refusal left the store as it was, so asking again gives the same answer.
    EXPECT_FALSE(TakeShortcutKey(store, {0, F5, ID_DELETE_COLOR}));
    // The same key again for its own command.
    EXPECT_TRUE(TakeShortcutKey(store, {0, F5, ID_ADD_COLOR}));
    ASSERT_TRUE(TakeShortcutKey(store, {2, 'S', ID_FILE_SAVE_PALETTE}));
    // One record for each of the two commands: giving a command the key it already had added no
    // second one.
    EXPECT_EQ(store.GetRecords().size(), 2u);
    // Key 0 removes.
    EXPECT_TRUE(TakeShortcutKey(store, {0, 0, ID_ADD_COLOR}));
    EXPECT_EQ(store.GetRecords().size(), 1u);
    EXPECT_EQ(MakeKeyTakenText("Open"), "This hot key already has been assigned to the command\nOpen");
    EXPECT_EQ(GetCommandDescription(ID_FILE_SAVE_PALETTE), Cp("Сохранить палитру"));
    EXPECT_EQ(GetCommandDescription(1), "");
}

// The store saves under whichever application key path is set at that moment, so the test switches
// to the editor's key and back.
TEST_F(ShortcutRules, OkStoresTheTableUnderTheEditorsKey) {
    SetApplicationKeyPath(GetEditorKeyPath());
    CAcceleratorStore store;
    TakeShortcutKey(store, {2, 'S', ID_FILE_SAVE_PALETTE});
    TakeShortcutKey(store, {0, 116, ID_ADD_COLOR});
    const bool saved = store.Save();
    DWORD size = 0;
    const bool found =
        CRegistryReadKey(GetEditorKeyPath(), HKEY_CURRENT_USER).GetValueSize(CAcceleratorStore::kValueName, size);
    CAcceleratorStore read;
    const bool loaded = read.LoadFromRegistry();
    // The path is global to the program. It is put back before the first ASSERT, since a failing
    // ASSERT leaves the function at once and later tests would run under the editor's key.
    SetApplicationKeyPath(ProgramKeyPath);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(found);
    // Four bytes in front and six for each of the two records: 16.
    EXPECT_EQ(size, 4u + 6u * 2u);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(read.GetRecords(), store.GetRecords());
    EXPECT_FALSE(CRegistryReadKey(ProgramKeyPath, HKEY_CURRENT_USER).GetValueSize(CAcceleratorStore::kValueName, size));
}

TEST_F(AboutRules, VersionAndTitleLines) {
    EXPECT_EQ(FormatVersionText("Sep 22 2026"), Cp("Версия: 22 Сен 2026"));
    // An unknown month name leaves the date in the order it came, instead of moving the day to the
    // front.
    EXPECT_EQ(FormatVersionText("Foo 22 2026"), Cp("Версия: Foo 22 2026"));
    EXPECT_EQ(FormatAboutTitle(Cp("Редактор палитры (%s)")),
              Cp("Редактор палитры (Бисероплетение с Kelvra версия 3.34)"));
}

TEST_F(AboutRules, SpiralRowsBlendTowardFadingGrey) {
    // These two values return below as pixels of the first row: 166 at x = 150 and 106 at x = 350.
    EXPECT_EQ(BlendSpiralChannel(128, 0, 7, 3), 166);
    EXPECT_EQ(BlendSpiralChannel(128, 50, 7, 3), 106);
    std::map<std::pair<int, int>, COLORREF> written;
    CSpiralSurface surface;
    surface.width = 400;
    surface.height = 300;
    // Pixels not written yet read as mid grey, the others as last written, so drawing blends over
    // its own earlier output as on a real surface.
    surface.get = [&](int x, int y) {
        const auto it = written.find({x, y});
        return it == written.end() ? RGB(128, 128, 128) : it->second;
    };
    surface.set = [&](int x, int y, COLORREF c) { written[{x, y}] = c; };
    KAffine transform;
    DrawSpiral(surface, 200, 200, 7, 3, transform);
    // The first row lies on the x axis from the origin (100, 100) outward.
    EXPECT_EQ(GetRValue(written.at({150, 100})), 166);
    // The at() call throws for a pixel that was never written, so this also proves that the row
    // reached that far.
    EXPECT_EQ(GetRValue(written.at({350, 100})), 106);
    for (const auto& [point, c] : written) {
        EXPECT_GE(point.first, 0);
        EXPECT_LT(point.first, 400);
        EXPECT_GE(point.second, 0);
        EXPECT_LT(point.second, 300);
    }
    // A tiny surface still runs every row and writes nothing outside.
    CSpiralSurface tiny = surface;
    tiny.width = 2;
    tiny.height = 2;
    // The copied surface still has the callbacks of the first, which write to this same map; the
    // old points would fail the check below.
    written.clear();
    DrawAboutSpirals(tiny);
    for (const auto& [point, c] : written)
        EXPECT_TRUE(point.first < 2 && point.second < 2);
}
