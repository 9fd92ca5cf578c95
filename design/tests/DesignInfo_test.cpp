/*
 * Checks the rows that BuildDesignInfoList produces for a design: captions, their order, and
 * formatted values. Each test makes a two-colour palette, has Loom build a small bead design from
 * it, runs the builder on a local list and reads the result by index or by caption. The tests
 * differ in palette kind, file extension, bead counts, part index and design kind, so a failure
 * points to one formatting rule. Captions and Cyrillic values go through Cp before they are
 * compared.
 */
#include "design/DesignInfo.h"
#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"
#include "design/tests/PatternTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using design_test::Cp;

// Adds nothing to WithStore; it gives these tests their suite name and shared setup.
class DesignInfo : public design_test::WithStore {};

// Holds two colours because Loom refers to colour indices 0 and 1. Both carry the same kind and
// palette name.
CColorSet PaletteOfKind(int kind) {
    CColorSet palette;
    for (COLORREF rgb : {RGB(0, 0, 0), RGB(200, 10, 10)}) {
        CPaletteColor color(CRgbColor(rgb), "C");
        color.m_kind = kind;
        color.m_paletteName = Cp("Мулине");
        palette.AddColor(color);
    }
    return palette;
}

// A 4 x 3 loom design of 0.1-inch beads, grid stored as 4 x 3, `shown` of its beads shown.
CPattern Loom(const CColorSet& palette, int beads = 12, int shown = 12) {
    CPattern design;
    // Clear comes first: the later lines fill in fields and use part 0, which nothing here adds
    // explicitly.
    design.Clear(palette, true);
    design.m_kind = 0;
    design.m_physicalWidth = 0.4;
    design.m_physicalHeight = 0.3;
    design.m_gridColumns = 4;
    design.m_gridRows = 3;
    design.GetPart(0).m_beadWidth = 0.1;
    design.GetPart(0).m_beadHeight = 0.1;
    for (int i = 0; i < beads; ++i) {
        CBeadCell bead(0.5, 0.5);
        // Colours alternate 0, 1, 0, 1, and the first `shown` beads get flag 1, the rest 0. With
        // 12350 beads and 12345 shown, the last five are hidden.
        bead.m_subCells.push_back(design_test::SubCell(i % 2, i < shown ? 1 : 0));
        design.GetPart(0).m_beads.push_back(bead);
    }
    design.SetFilePath(Cp("/home/u/Design/Цветок.dl"));
    design.SetFileHeadText("HEAD 7");
    return design;
}

std::vector<CString> Captions(const std::vector<CDesignInfoItem>& list) {
    std::vector<CString> captions;
    for (const CDesignInfoItem& item : list)
        captions.push_back(item.m_caption);
    return captions;
}

// Returns the value of the first row with this caption, or null if there is none. The pointer
// refers into the list, so the list must outlive it and stay unmodified.
const CString* ValueOf(const std::vector<CDesignInfoItem>& list, const char* caption) {
    const CString text = Cp(caption);
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const CDesignInfoItem& item) { return item.m_caption == text; });
    return found == list.end() ? nullptr : &found->m_value;
}

TEST_F(DesignInfo, RowsOfANeedleDesignFromADlFile) {
    const CColorSet palette = PaletteOfKind(1);
    const CPattern design = Loom(palette);
    // The stale row must vanish: the caption comparison below would fail if the builder appended
    // to the list instead of replacing its contents.
    std::vector<CDesignInfoItem> list = {CDesignInfoItem(0, "old")};
    BuildDesignInfoList(design, palette, list, true, ".DL", 0);
    EXPECT_EQ(Captions(list),
              (std::vector<CString>{Cp("Размер дизайна"), Cp("Сетка"), Cp("Формат"), Cp("Число крестиков"),
                                    Cp("Размер бисера"), Cp("Палитра"), Cp("Файл"), Cp("Путь"), Cp("Создан программой"),
                                    Cp("Версия файла"), Cp("Дата сборки программы-создателя")}));
    // Sizes are stored in inches and shown in centimetres: 0.4 x 2.54 = 1.016 and 0.3 x 2.54 =
    // 0.762, with five decimals.
    EXPECT_EQ(list[0].m_value, Cp("1.01600 x 0.76200 см"));
    EXPECT_EQ(list[1].m_value, Cp("4 x 3 крестиков"));
    EXPECT_EQ(list[3].m_value, "12");
    // The same 0.1 inch bead appears in millimetres, 0.1 x 25.4 = 2.54, and in inches.
    EXPECT_EQ(list[4].m_value, Cp("мм: 2.54000 x 2.54000,   дюймы: 0.10000 x 0.10000;   номер 0"));
    EXPECT_EQ(list[5].m_value, Cp("Мулине"));
    // The stored path is split after its last slash: the name goes here, and the directory keeps
    // its trailing slash in the next row.
    EXPECT_EQ(list[6].m_value, Cp("Цветок.dl"));
    EXPECT_EQ(list[7].m_value, "/home/u/Design/");
    EXPECT_EQ(list[8].m_value, Cp("Бисер и мулине"));
    EXPECT_EQ(list[9].m_value, "HEAD 7");
}

TEST_F(DesignInfo, BeadPaletteCaptionsAndNoPaletteRow) {
    const CColorSet palette = PaletteOfKind(0);
    std::vector<CDesignInfoItem> list;
    BuildDesignInfoList(Loom(palette), palette, list, false, ".dl", 0);
    // ASSERT rather than EXPECT, since the next line dereferences the pointer.
    ASSERT_NE(ValueOf(list, "Сетка"), nullptr);
    EXPECT_EQ(*ValueOf(list, "Сетка"), Cp("4 x 3 бусинок"));
    EXPECT_NE(ValueOf(list, "Число бусинок"), nullptr);
    EXPECT_EQ(ValueOf(list, "Палитра"), nullptr);
}

TEST_F(DesignInfo, CreatorByExtension) {
    struct Case {
        const char* extension;
        const char* creator; // null: no row
    };
    // Matching ignores case, as .WvD shows, and needs the whole extension: .dlx does not count as
    // .dl.
    const Case cases[] = {
        {".wvd", "Бисероплетение с Kelvra "},
        {".WvD", "Бисероплетение с Kelvra "},
        {".sw", "Бисерная гладь"},
        {".dl", "Бисер и мулине"},
        {".pw", "Glasswright"},
        {".png", nullptr},
        {"", nullptr},
        {".dlx", nullptr},
    };
    const CColorSet palette = PaletteOfKind(0);
    for (const Case& c : cases) {
        std::vector<CDesignInfoItem> list;
        BuildDesignInfoList(Loom(palette), palette, list, false, c.extension, 0);
        const CString* creator = ValueOf(list, "Создан программой");
        if (c.creator == nullptr) {
            EXPECT_EQ(creator, nullptr) << c.extension;
            // Nine rows are the eleven of the needle design less the palette and creator rows, so
            // an unknown extension drops just the creator row.
            EXPECT_EQ(list.size(), 9u) << c.extension;
        } else {
            ASSERT_NE(creator, nullptr) << c.extension;
            EXPECT_EQ(*creator, Cp(c.creator)) << c.extension;
        }
    }
}

TEST_F(DesignInfo, CountsAreGroupedAndTheCurrentPartsCountFollows) {
    const CColorSet palette = PaletteOfKind(0);
    struct Case {
        int beads, shown, part;
        const char* value;
    };
    // The shown count comes first, with thousands separated by a space. The part's full count
    // follows in brackets when it differs, as in 12345 shown of 12350. Part 3 does not exist, so
    // its brackets are left out even though beads are hidden.
    const Case cases[] = {
        {12345, 12345, 0, "12 345"}, {12350, 12345, 0, "12 345(12 350)"}, {12350, 12345, 3, "12 345"}, // no such part
    };
    for (const Case& c : cases) {
        std::vector<CDesignInfoItem> list;
        BuildDesignInfoList(Loom(palette, c.beads, c.shown), palette, list, false, "", c.part);
        ASSERT_NE(ValueOf(list, "Число бусинок"), nullptr);
        EXPECT_EQ(*ValueOf(list, "Число бусинок"), c.value);
    }
}

TEST_F(DesignInfo, FormatOfRoundDesigns) {
    const CColorSet palette = PaletteOfKind(0);
    struct Case {
        int kind, rings, hidden;
        const char* value;
    };
    // Kind 0 adds nothing to the kind name. Kinds 21 and 110 report the ring count as it is, while
    // kind 40 turns 7 rings into 4 rows. The hole count is appended when it is nonzero.
    const Case cases[] = {
        {0, 0, 0, nullptr},
        {21, 5, 0, ", 5 рядов"},
        {40, 7, 0, ", 4 рядов"},
        {40, 7, 2, ", 4 рядов, отверстий 2"},
        {110, 6, 3, ", 6 рядов, отверстий 3"},
    };
    for (const Case& c : cases) {
        CPattern design = Loom(palette);
        design.m_kind = c.kind;
        design.m_ringCount = c.rings;
        design.m_starHiddenRows = c.hidden;
        std::vector<CDesignInfoItem> list;
        BuildDesignInfoList(design, palette, list, false, "", 0);
        // The kind name comes from GetKindName itself, so this test pins down the suffix and not
        // the wording of the name.
        const CString expected = GetKindName(c.kind) + (c.value ? Cp(c.value) : CString());
        EXPECT_EQ(*ValueOf(list, "Формат"), expected) << c.kind;
    }
}

} // namespace
