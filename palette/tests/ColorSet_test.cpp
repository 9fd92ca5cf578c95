/*
 * Checks the colour set as a container and as a palette: access by position, lookups, copying and
 * moving, clearing, bulk edits, averages, stored list orders and the texts made from it. Most
 * tests start from the three colours A, B and C of ThreeColors and change fields directly, then
 * ask the set for its answer. FakeList stands in for a list control, handing over a kind and rows
 * of colour positions. The tests of localized texts use the ColorSetTexts fixture and compare
 * through Cp.
 */
#include "palette/ColorListRows.h"
#include "palette/ColorSet.h"
#include "palette/OmitName.h"
#include "palette/tests/PaletteTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using palette_test::Cp;
using palette_test::MakeColor;

class ColorSetTexts : public palette_test::WithStrings {};

CColorSet ThreeColors() {
    CColorSet set;
    set.AddColor(MakeColor(10, 0, 0, "A"));
    set.AddColor(MakeColor(0, 20, 0, "B"));
    set.AddColor(MakeColor(0, 0, 30, "C"));
    return set;
}

// A position past the end falls back to the first colour in GetColor, so 3 and 99 both give A; a
// negative one gives null, as does an empty set for all of them. GetColorCopy has no such
// fallback: it answers false and leaves the target alone.
TEST(ColorSet, ColorsByPosition) {
    CColorSet set = ThreeColors();
    const CColorSet empty;
    struct Case {
        int i;
        const char* get; // GetColor
        bool copied;     // GetColorCopy
    } cases[] = {
        {0, "A", true}, {2, "C", true}, {3, "A", false}, {99, "A", false}, {-1, nullptr, false}, {-7, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const CPaletteColor* got = set.GetColor(c.i);
        if (c.get) {
            ASSERT_TRUE(got);
            EXPECT_EQ(got->m_mfgCode, c.get);
        } else {
            EXPECT_EQ(got, nullptr);
        }
        CPaletteColor copy(CRgbColor(), "untouched");
        EXPECT_EQ(set.GetColorCopy(c.i, copy), c.copied);
        EXPECT_EQ(copy.m_mfgCode, c.copied ? set.GetColor(c.i)->m_mfgCode : "untouched");
        EXPECT_EQ(empty.GetColor(c.i), nullptr);
    }
    set.m_colors[1].m_beadShape = 45;
    set.m_colors[2].m_beadShape = 7;
    // The stored 45 reads as 0 while 7 comes back as it is; a position past the end gives 0 too.
    EXPECT_EQ(set.GetBeadShapeAt(1), 0);
    EXPECT_EQ(set.GetBeadShapeAt(2), 7);
    EXPECT_EQ(set.GetBeadShapeAt(3), 0);
}

TEST(ColorSet, LookupsFindTheFirstMatch) {
    CColorSet set;
    set.AddColor(MakeColor(1, 1, 1, "X"));
    set.AddColor(MakeColor(2, 2, 2, "D"));
    set.AddColor(MakeColor(3, 3, 3, "D"));
    set.AddColor(MakeColor(2, 2, 2, "E"));

    int index = -5;
    // The pointer leads into m_colors itself, so adding colours may leave it dangling. Of the two
    // colours with code D the earlier one is found.
    ASSERT_EQ(set.FindColorByMfg("D", &index), &set.m_colors[1]);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(set.FindColorIndexByMfg("D"), 1);

    index = -5;
    EXPECT_EQ(set.FindColorByMfg("d", &index), nullptr); // exact, case-sensitive
    // The index is written only on a match; after a miss it still holds what the caller put there.
    EXPECT_EQ(index, -5);
    EXPECT_EQ(set.FindColorIndexByMfg("Q"), -1);

    EXPECT_EQ(set.FindColorIndexByRgb(CRgbColor(2, 2, 2)), 1);
    EXPECT_EQ(set.FindColorIndexByRgb(CRgbColor(2, 2, 3)), -1); // exact equality, not nearest
}

// The file head means m_headText and m_formatCode. A new set built from another starts with an
// empty head, and an assigned one keeps the head it had, while the other fields checked here
// follow the source.
TEST(ColorSet, CopyAndMoveLeaveTheFileHeadAndAssignmentKeepsIt) {
    CColorSet source = ThreeColors();
    source.m_headText = "HEAD";
    source.m_formatCode = 104;
    source.m_brand = "brand";
    source.m_author = "author";
    source.m_kind = 1;
    source.m_sourceFormat = 3;
    source.m_path = "/p/a.bpl";
    source.m_versionBlock.m_loadedVersion = 11;
    source.m_versionBlock.SetVariantFlag(true);
    source.m_listOrderA = {2};
    source.m_listOrderB = {1, 0};
    source.m_listOrderC = {0};
    source.m_paletteText = "text";
    source.m_sources.emplace_back("/x/Bead.bpl", 0, 3);
    source.SetModified(true);

    // Shared by the copy and move cases, so a field added to the set needs a value in source and a
    // check here to be covered by all four.
    auto expectCopied = [&](const CColorSet& c) {
        EXPECT_EQ(c.GetColorCount(), 3);
        EXPECT_EQ(c.m_brand, "brand");
        EXPECT_EQ(c.m_author, "author");
        EXPECT_EQ(c.m_kind, 1);
        EXPECT_EQ(c.m_sourceFormat, 3);
        EXPECT_EQ(c.m_path, "/p/a.bpl");
        EXPECT_EQ(c.m_versionBlock.m_loadedVersion, 11);
        EXPECT_EQ(c.m_versionBlock.m_flags, 1);
        EXPECT_EQ(c.m_listOrderA, std::vector<int32_t>{2});
        EXPECT_EQ(c.m_listOrderB, (std::vector<int32_t>{1, 0}));
        EXPECT_EQ(c.m_listOrderC, std::vector<int32_t>{0});
        EXPECT_EQ(c.m_paletteText, "text");
        ASSERT_EQ(c.m_sources.size(), 1u);
        EXPECT_EQ(c.m_sources[0].m_title, "Bead");
        EXPECT_TRUE(c.IsModified());
    };

    const CColorSet copy(source);
    expectCopied(copy);
    EXPECT_EQ(copy.m_headText, "");
    EXPECT_EQ(copy.m_formatCode, 0);

    CColorSet assigned;
    assigned.m_headText = "MINE";
    assigned.m_formatCode = 105;
    assigned = source;
    expectCopied(assigned);
    EXPECT_EQ(assigned.m_headText, "MINE");
    EXPECT_EQ(assigned.m_formatCode, 105);

    CColorSet& self = assigned;
    // Self-assignment has to keep the colours, which clearing the target before copying would
    // lose.
    assigned = self;
    EXPECT_EQ(assigned.GetColorCount(), 3);

    // A move takes what a copy takes, the colours themselves rather than copies of them.
    CColorSet toMove(source);
    // A moved vector hands over its buffer, so an unchanged address proves that no colour was
    // copied.
    const CPaletteColor* colours = toMove.m_colors.data();
    const CColorSet moved(std::move(toMove));
    expectCopied(moved);
    EXPECT_EQ(moved.m_colors.data(), colours);
    EXPECT_EQ(moved.m_headText, "");
    EXPECT_EQ(moved.m_formatCode, 0);

    CColorSet toMoveAssign(source);
    colours = toMoveAssign.m_colors.data();
    CColorSet moveAssigned;
    moveAssigned.m_headText = "MINE";
    moveAssigned.m_formatCode = 105;
    moveAssigned = std::move(toMoveAssign);
    expectCopied(moveAssigned);
    EXPECT_EQ(moveAssigned.m_colors.data(), colours);
    EXPECT_EQ(moveAssigned.m_headText, "MINE");
    EXPECT_EQ(moveAssigned.m_formatCode, 105);
    CColorSet& same = moveAssigned;
    // Moving a vector onto itself may leave it empty, so the three colours must survive by the
    // set's own care.
    moveAssigned = std::move(same);
    EXPECT_EQ(moveAssigned.GetColorCount(), 3);
}

TEST(ColorSet, NewAndClearedPalettes) {
    CColorSet set;
    EXPECT_EQ(set.m_kind, 0);
    EXPECT_EQ(set.m_sourceFormat, 1);
    EXPECT_EQ(set.m_versionBlock.m_version, 12);
    EXPECT_FALSE(set.IsModified());
    // An empty palette counts as a needle palette, there being no colour to speak against it.
    EXPECT_TRUE(set.IsNeedlePalette());
    int shape = 5;
    // With no colours there is no common shape: the answer is false and the caller's 5 is
    // overwritten with -1.
    EXPECT_FALSE(set.GetCommonBeadShape(shape));
    EXPECT_EQ(shape, -1);
    // The result is the state before the call: false at first, then the true that this call has
    // set.
    EXPECT_FALSE(set.SetModified(true));
    EXPECT_TRUE(set.SetModified(false));

    set = ThreeColors();
    set.m_kind = 1;
    set.m_path = "p";
    set.m_listOrderC = {1};
    set.m_paletteText = "t";
    set.m_sources.emplace_back("a", 0, 0);
    // Clear drops the colours, the sources and the palette text, but keeps the kind, the path and
    // the list orders. A kept order can therefore name positions that no longer exist.
    set.Clear();
    EXPECT_EQ(set.GetColorCount(), 0);
    EXPECT_TRUE(set.m_sources.empty());
    EXPECT_EQ(set.m_paletteText, "");
    EXPECT_EQ(set.m_kind, 1);
    EXPECT_EQ(set.m_path, "p");
    EXPECT_EQ(set.m_listOrderC, std::vector<int32_t>{1});
}

// The title is what follows the last slash or backslash, less its extension. A dot in a folder
// name does not count, so /a.b/c gives c, and a name that is only an extension gives an empty
// title.
TEST(ColorSet, SourcePalettes) {
    struct Case {
        const char* path;
        const char* title;
    } cases[] = {{"/usr/share/Palettes/Bead/Toho 11.bpl", "Toho 11"},
                 {"C:\\Pal\\Miyuki.bpl", "Miyuki"},
                 {"plain", "plain"},
                 {"/a.b/c", "c"},
                 {"/a/.bpl", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(CSourcePalette(c.path, 0, 1).m_title, c.title);
    // Equality looks at the title and the second argument; folder, extension and third argument do
    // not matter, but the case of letters does.
    EXPECT_EQ(CSourcePalette("/a/T.bpl", 0, 1), CSourcePalette("/b/T.txt", 0, 99));
    EXPECT_FALSE(CSourcePalette("/a/T.bpl", 0, 1) == CSourcePalette("/a/T.bpl", 1, 1));
    EXPECT_FALSE(CSourcePalette("/a/T.bpl", 0, 1) == CSourcePalette("/a/t.bpl", 0, 1));
}

TEST(ColorSet, CountsAndEditing) {
    CColorSet set = ThreeColors();
    set.m_colors[0].m_count = 4;
    set.m_colors[2].m_count = 1;
    set.m_colors[1].m_enabled = 0;
    set.m_colors[2].m_enabled = 0;
    // Used means a count above 0, whether enabled or not: A with 4 and C with 1 make two, though C
    // is disabled.
    EXPECT_EQ(set.GetUsedColorCount(), 2);
    EXPECT_EQ(set.CountColorsInUse(), 2);
    EXPECT_EQ(set.GetEnabledColorCount(), 1);
    // The old entry shows that GetUsedColors replaces the contents of the vector.
    std::vector<CPaletteColor> used = {MakeColor(0, 0, 0, "old")};
    set.GetUsedColors(used);
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[0].m_mfgCode, "A");
    EXPECT_EQ(used[1].m_mfgCode, "C");

    // Only switches on: C is used and becomes enabled, while the unused B stays disabled.
    set.EnableUsedColors();
    EXPECT_EQ(set.m_colors[2].m_enabled, 1);
    EXPECT_EQ(set.m_colors[1].m_enabled, 0);
    set.EnableAllColors(0);
    EXPECT_EQ(set.GetEnabledColorCount(), 0);
    set.ResetCounts();
    EXPECT_EQ(set.GetUsedColorCount(), 0);

    set.m_colors[1].m_paletteName = "Kept";
    set.FillEmptyPaletteNames("Toho");
    EXPECT_EQ(set.m_colors[0].m_paletteName, "Toho");
    EXPECT_EQ(set.m_colors[1].m_paletteName, "Kept");
    set.SetAllPaletteNames("All");
    EXPECT_EQ(set.m_colors[1].m_paletteName, "All");

    int shape = -1;
    set.m_colors[1].m_beadShape = 3;
    // The shapes 0, 3, 0 have nothing in common, yet shape is overwritten with 0. The returned
    // flag, not the value, tells whether there is a common shape.
    EXPECT_FALSE(set.GetCommonBeadShape(shape));
    EXPECT_EQ(shape, 0);
    set.SetAllBeadShapes(9);
    EXPECT_TRUE(set.GetCommonBeadShape(shape));
    EXPECT_EQ(shape, 9);

    // Decided by the kinds of the colours; the kind of the set itself is not touched here.
    EXPECT_FALSE(set.IsNeedlePalette());
    for (CPaletteColor& c : set.m_colors)
        c.m_kind = 1;
    EXPECT_TRUE(set.IsNeedlePalette());
}

TEST(ColorSet, ApplyOmitNameGoesOnPastAnEmptyCode) {
    CColorSet set;
    set.AddColor(MakeColor(0, 0, 0, ""));
    set.AddColor(MakeColor(0, 0, 0, "ABCD"));
    // The empty code makes the result false, but ABCD after it still loses two characters.
    EXPECT_FALSE(set.ApplyOmitName(COmitName(0, 2, 1)));
    EXPECT_EQ(set.m_colors[1].m_mfgCode, "CD");
    set.m_colors[0].m_mfgCode = "XYZ";
    // Works on the codes as the first call left them, so CD becomes D.
    EXPECT_TRUE(set.ApplyOmitName(COmitName(1, 1, 0)));
    EXPECT_EQ(set.m_colors[0].m_mfgCode, "YZ");
    EXPECT_EQ(set.m_colors[1].m_mfgCode, "D");
}

TEST(ColorSet, AverageTubeInfo) {
    CColorSet set;
    for (DWORD beads : {2000u, 2000u, 1000u})
        set.AddColor(CPaletteColor(CRgbColor(), "T", 0, 0, beads, 300));
    set.m_colors[2].m_gramsTube = 4.0f;
    const CTubeInfo average = set.GetAverageTubeInfo();
    // 5000 beads in 3 tubes are 1666.67, cut to 1666. The weight is (10 + 10 + 4) / 3 = 8 g, and
    // the price of 300 hundredths reads as 3.0.
    EXPECT_EQ(average.m_beadsTube, 1666);
    EXPECT_DOUBLE_EQ(average.m_grams, 8.0);
    EXPECT_DOUBLE_EQ(average.m_price, 3.0);
    const CTubeInfo none = CColorSet().GetAverageTubeInfo();
    // An empty set gives zeros instead of dividing by its colour count.
    EXPECT_EQ(none.m_beadsTube, 0);
    EXPECT_EQ(none.m_grams, 0.0);
}

// Keeps its rows as plain numbers, where the item data of a row is the position of its colour in
// the set.
class FakeList : public IColorListRows {
public:
    FakeList(int kind, std::vector<LPARAM> rows) : m_kind(kind), m_rows(std::move(rows)) {}
    int GetListKind() const override { return m_kind; }
    int GetItemCount() const override { return static_cast<int>(m_rows.size()); }
    LPARAM GetItemData(int row) const override { return m_rows[row]; }

private:
    int m_kind;
    std::vector<LPARAM> m_rows;
};

TEST(ColorSet, StoreListOrderByListMode) {
    CColorSet set = ThreeColors();
    // Four entries each, longer than what is stored next, so leftovers of the old order would
    // show.
    set.m_listOrderA = set.m_listOrderB = set.m_listOrderC = {9, 9, 9, 9};
    // Kind 0 goes to order C and kind 1 to order B; the other kinds tried, 5 and -1, go to order
    // A. The rows are stored as listed, even when they cover only some of the colours.
    set.StoreListOrder(FakeList(0, {2, 1}));
    set.StoreListOrder(FakeList(1, {0, 2, 1}));
    set.StoreListOrder(FakeList(5, {1}));
    EXPECT_EQ(set.m_listOrderC, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(set.m_listOrderB, (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(set.m_listOrderA, (std::vector<int32_t>{1}));
    set.StoreListOrder(FakeList(-1, {}));
    EXPECT_TRUE(set.m_listOrderA.empty());
}

// One name shared by all the colours is the palette's name. A single difference, an empty name
// included, gives the title for a mixed palette, and no colours give an empty text in place of the
// stale one.
TEST_F(ColorSetTexts, PaletteName) {
    struct Case {
        std::vector<const char*> names;
        CString expected;
    } cases[] = {
        {{"A", "A", "B"}, Cp("Составная палитра")},
        {{"A", "A"}, "A"},
        {{"", "A"}, Cp("Составная палитра")},
        {{}, ""},
    };
    for (const Case& c : cases) {
        CColorSet set;
        for (const char* name : c.names) {
            set.AddColor(MakeColor(0, 0, 0, "M"));
            set.m_colors.back().m_paletteName = name;
        }
        CString name = "stale";
        set.GetPaletteName(name);
        EXPECT_EQ(name, c.expected);
    }
}

// Kind 1 is kept and the other values tried, 5 and -1, are treated as 0. The name is optional:
// without a pointer only the kind is answered.
TEST_F(ColorSetTexts, KindName) {
    for (auto [kind, expectedKind, text] :
         {std::tuple{0, 0, "Бисер"}, {1, 1, "Мулине"}, {5, 0, "Бисер"}, {-1, 0, "Бисер"}}) {
        CColorSet set;
        set.m_kind = kind;
        CString name;
        EXPECT_EQ(set.GetKindName(&name), expectedKind);
        EXPECT_EQ(name, Cp(text));
        EXPECT_EQ(set.GetKindName(), expectedKind);
    }
}

TEST_F(ColorSetTexts, TotalCost) {
    // Prices are in hundredths, so 123456 reads as 1 234 and 56. The last case adds up to
    // 8000000000, more than 32 bits hold, so the sum must be kept in a wider type.
    struct Case {
        std::vector<DWORD> tubePrices; // one bead of each colour: one tube each
        double total;
        const char* text;
    } cases[] = {
        {{123456}, 123456, "Общая стоимость бисера: 1 234 рублей 56 копеек"},
        {{100, 5}, 105, "Общая стоимость бисера: 1 рублей 05 копеек"},
        {{}, 0, "Общая стоимость бисера: 0 рублей 00 копеек"},
        {{4000000000u, 4000000000u}, 8000000000.0, "Общая стоимость бисера: 80 000 000 рублей 00 копеек"},
    };
    for (const Case& c : cases) {
        CColorSet set;
        for (DWORD price : c.tubePrices)
            set.AddColor(CPaletteColor(CRgbColor(), "P", 1, 0, 2000, price));
        CString text;
        EXPECT_EQ(set.GetTotalCostText(text), c.total);
        EXPECT_EQ(text, Cp(c.text));
    }
}

} // namespace
