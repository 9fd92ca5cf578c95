/*
 * Checks the list of recently used palettes, first in memory and then through the registry. The
 * newest path stands first, paths that differ only in letter case are one entry, and a maximum
 * limits the length.
 */
#include "palette_editor/RecentPalettes.h"

#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "palette_editor/tests/EditorTestSupport.h"

using namespace editor_test;
using tintarium::CRecentPaletteList;

using RecentPalettes = EditorTest;

TEST_F(RecentPalettes, FrontMaximumAndLetterCase) {
    CRecentPaletteList list;
    for (const char* p : {"/p/a.bpl", "/p/b.bpl", "/p/c.bpl"})
        list.Add(p);
    // Moves the existing entry to the front and takes over the new spelling; the list stays at
    // three.
    list.Add("/P/A.BPL");
    EXPECT_EQ(list.GetEntries(), (std::vector<CString>{"/P/A.BPL", "/p/c.bpl", "/p/b.bpl"}));
    CString path;
    EXPECT_TRUE(list.GetEntry(1, path));
    EXPECT_EQ(path, "/p/c.bpl");
    EXPECT_FALSE(list.GetEntry(3, path));
    // Lowering the maximum cuts the list at once, and 0 also keeps later paths out.
    list.SetMax(0);
    EXPECT_TRUE(list.GetEntries().empty());
    list.Add("/p/d.bpl");
    EXPECT_TRUE(list.GetEntries().empty());
}

TEST_F(RecentPalettes, StoredAndReadBack) {
    CRecentPaletteList list;
    list.Add("/p/a.bpl");
    list.Add("/p/b.bpl");
    ASSERT_TRUE(list.Save());
    CRecentPaletteList read;
    ASSERT_TRUE(read.Load());
    EXPECT_EQ(read.GetEntries(), list.GetEntries());
    // No Save follows: Remove stores the shorter list itself, as the next Load shows.
    read.Remove("/P/B.bpl");
    CRecentPaletteList again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetEntries(), std::vector<CString>{"/p/a.bpl"});
    // Bytes left over after the counted entries empty the list.
    const BYTE bad[] = {1, 0, 0, 0, 'x', 0, 'y'};
    // A count of 1 in four bytes, the text "x" with its closing zero, then one byte too many. The
    // list still holds an entry from the earlier Load, so the failed one has to clear it.
    CRegistryWriteKey(GetApplicationKeyPath(), HKEY_CURRENT_USER).SetBinary("RecentPalette", bad, sizeof bad);
    EXPECT_FALSE(again.Load());
    EXPECT_TRUE(again.GetEntries().empty());
}
