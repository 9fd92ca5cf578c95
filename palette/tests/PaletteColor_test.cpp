/*
 * Tests one palette colour on its own: the values it starts with, the package figures worked out
 * from bead count, tube size and price, and the texts for lists and legends. The figures follow
 * the current fields, so tests set fields directly and then ask the getters. Texts of amounts
 * build on the same figures, which is why the legend cases repeat the rounding of grams and tubes.
 */
#include "palette/OmitName.h"
#include "palette/PaletteColor.h"
#include "palette/tests/PaletteTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using palette_test::Cp;

// gtest wants one fixture class per suite name, so tests without WithStrings go under
// PaletteColorEntry instead.
class PaletteColor : public palette_test::WithStrings {};

TEST(PaletteColorEntry, ConstructorDefaults) {
    const CPaletteColor c(CRgbColor(1, 2, 3), "A1");
    EXPECT_EQ(c.m_color, CRgbColor(1, 2, 3));
    EXPECT_EQ(c.m_mfgCode, "A1");
    EXPECT_EQ(c.m_nick, "");
    EXPECT_EQ(c.m_beadShape, 0);
    EXPECT_EQ(c.m_symbolColor, CRgbColor(0, 0, 0));
    EXPECT_EQ(c.m_symbolSize, 100);
    EXPECT_EQ(c.m_contourWidthScreen, 1);
    EXPECT_EQ(c.m_contourWidthExport, 1);
    EXPECT_EQ(c.m_count, 0u);
    EXPECT_EQ(c.m_index, 0);
    EXPECT_EQ(c.m_enabled, 1);
    // The defaults below work out at 10 g / 2000 = 0.005 g a bead and 140.00 a tube; later tests
    // rely on both.
    EXPECT_EQ(c.m_beadsTube, 2000u);
    EXPECT_EQ(c.m_tubePriceCent, 14000u);
    EXPECT_EQ(c.m_gramsTube, 10.0f);
    EXPECT_EQ(c.m_reserved, 0.0f);
    EXPECT_EQ(c.m_symbolCode, 0);
    EXPECT_EQ(c.m_symbolInk, 0);
    EXPECT_EQ(c.m_kind, 0);
    EXPECT_EQ(c.m_contourColor, CRgbColor(1, 1, 1));
    EXPECT_EQ(c.m_registerQty, 0u);
    EXPECT_EQ(c.m_assignedQty, 0u);
    EXPECT_EQ(c.m_listPosition, -1);
    EXPECT_EQ(c.m_needleAmount, 0.0f);

    const CPaletteColor d(CRgbColor(1, 2, 3), "B", 7, 9, 500, 300);
    EXPECT_EQ(d.m_count, 7u);
    EXPECT_EQ(d.m_index, 9);
    EXPECT_EQ(d.m_beadsTube, 500u);
    EXPECT_EQ(d.m_tubePriceCent, 300u);
}

TEST(PaletteColorEntry, PackageFigures) {
    struct Case {
        DWORD count, beadsTube, price, assigned;
        DWORD tubes, remainder, deficit, deficitTubes, total;
        int grams;
        const char* totalText;
    } cases[] = {
        {4001, 2000, 14000, 0, 3, 1999, 4001, 3, 42000, 21, "420.00"},
        {0, 2000, 14000, 0, 0, 0, 0, 0, 0, 0, "0.00"},
        {1, 2000, 14000, 0, 1, 1999, 1, 1, 14000, 1, "140.00"},     // 0.005 g rounds up to 1
        {4001, 0, 14000, 0, 3, 1999, 4001, 3, 42000, 21, "420.00"}, // 0 a tube: the figures of 2000
        {4001, 2000, 14000, 4001, 3, 1999, 0, 0, 42000, 21, "420.00"},
        {4001, 2000, 14000, 2000, 3, 1999, 2001, 2, 42000, 21, "420.00"},
        {2000, 2000, 99, 5000, 1, 0, 0, 0, 99, 10, "0.99"},
    };
    // For 4001 beads: 3 tubes hold 6000, so 1999 remain, the price is 3 * 14000 and 20.005 g
    // rounds up to 21. With 2000 assigned, 2001 are missing, which takes 2 tubes. Assigning 5000
    // to 2000 gives a deficit of 0; the unsigned difference must not wrap.
    for (const Case& c : cases) {
        CPaletteColor color(CRgbColor(0, 0, 0), "X", c.count, 0, c.beadsTube, c.price);
        color.m_assignedQty = c.assigned;
        SCOPED_TRACE(testing::Message() << c.count << " beads, " << c.beadsTube << " a tube");
        EXPECT_EQ(color.GetTubeCount(), c.tubes);
        EXPECT_EQ(color.GetTubeRemainder(), c.remainder);
        EXPECT_EQ(color.GetDeficit(), c.deficit);
        EXPECT_EQ(color.GetDeficitTubeCount(), c.deficitTubes);
        EXPECT_EQ(color.GetTotalPrice(), c.total);
        EXPECT_EQ(color.GetDeficitPrice(), c.deficitTubes * c.price);
        EXPECT_EQ(color.GetTotalGramsRoundedUp(), c.grams);
        EXPECT_EQ(color.FormatTotalPrice(), c.totalText);
    }
}

TEST(PaletteColorEntry, TubeInfo) {
    CPaletteColor color(CRgbColor(0, 0, 0), "X");
    CTubeInfo info;
    info.m_grams = 7.5;
    info.m_beadsTube = 1500;
    info.m_price = 0.125; // 12.5 cents, away from zero
    color.SetTubeInfo(info);
    EXPECT_EQ(color.m_tubePriceCent, 13u);
    EXPECT_EQ(color.m_beadsTube, 1500u);
    EXPECT_EQ(color.m_gramsTube, 7.5f);
    const CTubeInfo back = color.GetTubeInfo();
    EXPECT_EQ(back.m_grams, 7.5);
    EXPECT_EQ(back.m_beadsTube, 1500);
    // The price is held in whole cents, so 0.125 comes back as 0.13; 0.125 is exact in binary,
    // which makes 12.5 a true half.
    EXPECT_DOUBLE_EQ(back.m_price, 0.13);
}

TEST(PaletteColorEntry, FormatCents) {
    struct Case {
        DWORD cents;
        const char* text;
    } cases[] = {{14000, "140.00"}, {123456, "1 234.56"}, {5, "0.05"},
                 {0, "0.00"},       {100, "1.00"},        {4294967295u, "42 949 672.95"}};
    // Thousands are set apart by a space, and below one unit the zeros are filled in, as 5 gives
    // 0.05. The largest DWORD must not turn negative.
    for (const Case& c : cases)
        EXPECT_EQ(FormatCents(c.cents), c.text);
}

TEST(PaletteColorEntry, ColorFiguresAndTexts) {
    const CPaletteColor red(CRgbColor(255, 0, 0), "R");
    // The expected numbers fit 710 plus the own channel less the other two: 710 + 255 = 965 for
    // red in red, 710 - 255 - 255 = 200 for blue in yellow.
    EXPECT_EQ(red.GetRedDominance(), 965);
    EXPECT_EQ(red.GetGreenDominance(), 455);
    EXPECT_EQ(red.GetBlueDominance(), 455);
    EXPECT_EQ(red.FormatHue(), "360.00");
    EXPECT_EQ(red.FormatSaturation(), "1.00");
    EXPECT_EQ(red.FormatLightness(), "0.50");
    EXPECT_EQ(red.FormatRedChannel(), "255");
    EXPECT_EQ(red.FormatGreenDominance(), "455");
    EXPECT_EQ(CPaletteColor(CRgbColor(255, 255, 0), "Y").GetBlueDominance(), 200);

    CPaletteColor c(CRgbColor(10, 20, 30), "Z", 4001);
    EXPECT_EQ(c.FormatTubeRemainder(), "1999");
    EXPECT_FALSE(c.IsSymbolColorSameAsColor());
    c.SetSymbolColorToColor();
    EXPECT_TRUE(c.IsSymbolColorSameAsColor());
    c.SetContourColorToColor();
    EXPECT_TRUE(c.IsContourColorSameAsColor());
}

TEST_F(PaletteColor, LegendTextsByStyleAndMode) {
    CPaletteColor c(CRgbColor(0, 0, 0), "AB-123", 12345); // 7 tubes, 61.7 g -> 62
    const COmitName keepTwo(0, 2, 0);
    // Style 0 shows the shortened code, 1 the position counted from 1, so 4 gives 5, and 2 the
    // amount alone. Mode picks grams, beads, tubes or no amount. Beads get a space between
    // thousands in styles 0 and 1 but not in 2. Another style leaves the list empty.
    struct Case {
        int style, mode;
        std::vector<CString> texts;
    } cases[] = {
        {0, 0, {"AB", "(62)"}},
        {0, 1, {"AB", "(12 345)"}},
        {0, 2, {"AB", "(7)"}},
        {0, 3, {"AB"}},
        {1, 0, {"5", "(62)"}},
        {1, 1, {"5", "(12 345)"}},
        {1, 2, {"5", "(7)"}},
        {1, 3, {"5"}},
        {2, 0, {"(62)"}},
        {2, 1, {"(12345)"}},
        {2, 2, {"(7)"}},
        {2, 3, {}},
        {3, 0, {}},
        {-1, 1, {}},
    };
    for (const Case& k : cases) {
        // The list must be replaced, not added to.
        std::vector<CString> texts = {"stale"};
        c.GetLegendTexts(k.style, k.mode, 4, keepTwo, texts);
        EXPECT_EQ(texts, k.texts) << "style " << k.style << " mode " << k.mode;
    }
    // A needle colour shows its needle amount in style 0 only; nothing writes it, so it reads 0.00.
    c.m_kind = 1;
    std::vector<CString> texts;
    c.GetLegendTexts(0, 0, 0, COmitName(0, 0, 0), texts);
    EXPECT_EQ(texts, (std::vector<CString>{"AB-123", "(0.00)"}));
    c.GetLegendTexts(1, 0, 0, COmitName(0, 0, 0), texts);
    EXPECT_EQ(texts, (std::vector<CString>{"1", "(62)"}));
    CPaletteColor none(CRgbColor(0, 0, 0), "N", 0);
    none.GetLegendTexts(2, 0, 0, COmitName(0, 0, 0), texts);
    EXPECT_EQ(texts, (std::vector<CString>{"(0)"}));
}

TEST_F(PaletteColor, ShapeAndKindNames) {
    struct Case {
        int shapeByte;
        int shape;
        const char* name;
    } cases[] = {
        {0, 0, "Шар"},
        {11, 11, "Объемный Квадрат"},
        {12, 12, "Квадрат"},
        {13, 13, "Объемный Ромб"},
        {14, 14, "Ромб"},
        {21, 21, "Восьмиугольник"},
        {30, 30, "Шар"},
        {39, 39, "Шар"},
        {40, 0, "Шар"},
        {255, 0, "Шар"},
        {9, 9, "Горизонтальный Цилиндр"},
    };
    // The limit lies between 39 and 40: 30 and 39 keep their number though they are named like
    // shape 0, while 40 and 255 become 0.
    for (const Case& c : cases) {
        CPaletteColor color(CRgbColor(), "S");
        color.m_beadShape = static_cast<BYTE>(c.shapeByte);
        EXPECT_EQ(color.GetBeadShape(), c.shape);
        EXPECT_EQ(color.GetBeadShapeText(), Cp(c.name)) << c.shapeByte;
    }
    EXPECT_EQ(GetBeadShapeName(-1), Cp("Шар"));
    // A kind other than 1 is named as kind 0, negative ones included.
    for (auto [kind, name] : {std::pair{0, "Бисер"}, {1, "Мулине"}, {2, "Бисер"}, {-1, "Бисер"}}) {
        CPaletteColor color(CRgbColor(), "K");
        color.m_kind = kind;
        EXPECT_EQ(color.GetKindName(), Cp(name)) << kind;
    }
}

} // namespace
