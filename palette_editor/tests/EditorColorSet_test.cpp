/*
 * Exercises the palette container through the EditorPalette alias: colour kinds, the file
 * extension, nearest-colour search, price and name texts, and insertion and deletion. Palettes are
 * built in memory with Color(), which marks a colour unless told otherwise, and results are read
 * straight from public fields such as m_colors and m_kind. No palette is shared between tests.
 */
#include "palette_editor/ColorSet.h"

#include "palette_editor/tests/EditorTestSupport.h"

using namespace editor_test;
using EditorPalette = tintarium::CColorSet;

using EditorColorSet = EditorTest;

TEST_F(EditorColorSet, KindsAsGivenOrClamped) {
    EditorPalette palette;
    palette.AddColor(Color(1, 2, 3, "a"));
    palette.AddColor(Color(4, 5, 6, "b"));
    // After SetKind(7) the palette and its second colour read 0, whereas SetKindOfAll(7) stores 7
    // as given in both.
    palette.SetKind(7);
    EXPECT_EQ(palette.m_kind, 0);
    EXPECT_EQ(palette.m_colors[1].m_kind, 0);
    palette.SetKindOfAll(7);
    EXPECT_EQ(palette.m_kind, 7);
    EXPECT_EQ(palette.m_colors[0].m_kind, 7);
    // Starting at -1 shows that both counters are written even when kind 7 belongs to neither.
    int beads = -1, floss = -1;
    palette.CountColorsByKind(beads, floss);
    EXPECT_EQ(beads, 0);
    EXPECT_EQ(floss, 0);
    // Only the colours change here; the palette's own kind is still 7, so the counts come from the
    // colours.
    palette.m_colors[0].m_kind = 1;
    palette.m_colors[1].m_kind = 0;
    palette.CountColorsByKind(beads, floss);
    EXPECT_EQ(beads, 1);
    EXPECT_EQ(floss, 1);
}

TEST_F(EditorColorSet, PaletteExtensionFollowsTheKind) {
    // An extension that already fits is kept in any letter case, a wrong one is replaced and a
    // missing one appended. The dot in "/p.d/name" belongs to the folder, and an empty path stays
    // empty.
    const struct {
        int kind;
        const char* path;
        const char* expected;
    } cases[] = {
        {0, "/p/a.BPL", "/p/a.BPL"},
        {1, "/p/a.txt", "/p/a.npl"},
        {0, "/p/a.npl", "/p/a.bpl"},
        {0, "/p.d/name", "/p.d/name.bpl"},
        {1, "", ""},
    };
    for (const auto& c : cases) {
        EditorPalette palette;
        palette.m_kind = c.kind;
        CString path = c.path;
        palette.SetPaletteExtension(path);
        EXPECT_EQ(path, c.expected) << c.path;
    }
}

TEST_F(EditorColorSet, NearestMarkedColour) {
    EditorPalette palette;
    int distance = 0;
    palette.AddColor(Color(0, 10, 0, "green"));
    palette.AddColor(Color(10, 0, 0, "red"));
    palette.AddColor(Color(0, 0, 0, "unmarked black", 0));
    // The unmarked black would match exactly but is skipped. Red wins although green comes first,
    // so green must count as farther than 10.
    EXPECT_EQ(palette.FindNearestColor(0, 0, 0, distance), 1);
    EXPECT_EQ(distance, 10);
    // Two at the same distance: the first.
    palette.AddColor(Color(10, 0, 0, "red again"));
    EXPECT_EQ(palette.FindNearestColorRef(RGB(0, 0, 0)), 1);
    for (CPaletteColor& c : palette.m_colors)
        c.m_enabled = 0;
    // Without a marked colour the index is -1 and the distance 100000, so callers must test the
    // index first.
    EXPECT_EQ(palette.FindNearestColor(0, 0, 0, distance), -1);
    EXPECT_EQ(distance, 100000);
}

TEST_F(EditorColorSet, XmlIsNotReadAndSaysNothing) {
    EditorPalette palette;
    CString error;
    EXPECT_FALSE(palette.ReadPaletteFile(Path("list.XML"), error));
    EXPECT_TRUE(error.empty());
}

TEST_F(EditorColorSet, PricesAndNames) {
    // Prices are in hundredths: 123456 becomes 1234.56 with a space between thousands, and 5 is
    // padded to 0.05.
    EXPECT_EQ(tintarium::FormatPackagePrice(14000), "140.00");
    EXPECT_EQ(tintarium::FormatPackagePrice(123456), "1 234.56");
    EXPECT_EQ(tintarium::FormatPackagePrice(5), "0.05");
    EXPECT_EQ(tintarium::GetBeadShapeName(0), Cp("Шар"));
    EXPECT_EQ(tintarium::GetBeadShapeName(11), Cp("Объемный Квадрат"));
    EXPECT_EQ(tintarium::GetBeadShapeName(12), Cp("Квадрат"));
    EXPECT_EQ(tintarium::GetBeadShapeName(6), Cp("Овал объемный  с правым наклоном"));
    EXPECT_EQ(tintarium::GetBeadShapeName(22), Cp("Шар"));
    EXPECT_EQ(tintarium::GetKindName(1), Cp("Мулине"));
    EXPECT_EQ(tintarium::GetKindName(5), Cp("Бисер"));
}

TEST_F(EditorColorSet, InsertDeleteAndReset) {
    EditorPalette palette;
    palette.AddColor(Color(1, 1, 1, "a"));
    // The order goes from a to b a, then b a c, then b a c b.
    palette.InsertColor(Color(2, 2, 2, "b"), 0);
    palette.InsertColor(Color(3, 3, 3, "c"), 2);
    palette.AddColor(Color(4, 4, 4, "b"));
    ASSERT_EQ(palette.GetColorCount(), 4);
    EXPECT_EQ(palette.m_colors[0].m_mfgCode, "b");
    EXPECT_EQ(palette.m_colors[2].m_mfgCode, "c");
    // The code is compared with case, and a failed deletion leaves the palette unmodified.
    EXPECT_FALSE(palette.DeleteColorByMfg("B"));
    EXPECT_FALSE(palette.IsModified());
    // Only the first "b" goes, leaving a c b.
    EXPECT_TRUE(palette.DeleteColorByMfg("b"));
    EXPECT_TRUE(palette.IsModified());
    EXPECT_EQ(palette.m_colors[0].m_mfgCode, "a");
    EXPECT_EQ(palette.m_colors[2].m_mfgCode, "b");
    palette.ResetAsNewPalette();
    EXPECT_EQ(palette.GetColorCount(), 0);
    ASSERT_EQ(palette.m_sources.size(), 1u);
    EXPECT_EQ(palette.m_sources[0].m_title, Cp("Новая палитра"));
    EXPECT_TRUE(palette.m_sources[0].m_path.empty());
}
