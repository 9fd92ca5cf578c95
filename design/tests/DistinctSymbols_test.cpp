// Symbols handed out to a design's colours without being asked for: a weaver reads a chart by them, so no two
// colours of one design get glyphs that look alike, whether from the default set alone or over a design of every
// colour of the shipped Delica palette. Symbols a colour already holds are left as they are.

#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"
#include "palette/SymbolSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <utility>

namespace {

// Glyph pairs of code page 1251 that Arial draws alike or nearly so.
const std::pair<int, int> kLookAlikes[] = {
    {'A', 0xC0}, {'B', 0xC2}, {'C', 0xD1}, {'E', 0xC5}, {'H', 0xCD}, {'K', 0xCA}, {'M', 0xCC}, {'O', 0xCE},
    {'P', 0xD0}, {'T', 0xD2}, {'X', 0xD5}, {'a', 0xE0}, {'c', 0xF1}, {'e', 0xE5}, {'o', 0xEE}, {'p', 0xF0},
    {'x', 0xF5}, {'y', 0xF3}, {'J', 0xA3}, {'S', 0xBD}, {'I', 0xB2}, {'I', 'l'}, {'O', '0'}, {0x91, 0x92},
    {0x93, 0x94}, {0x96, 0x97}, {'-', 0x96}, {'\'', 0x92}, {'|', 'l'},
};

bool LookAlike(int a, int b) {
    for (const auto& [x, y] : kLookAlikes)
        if ((a == x && b == y) || (a == y && b == x))
            return true;
    return false;
}

std::string Show(int code) {
    return std::to_string(code) + " '" + platform::Cp1251ToUtf8(CString(1, static_cast<char>(code))) + "'";
}

TEST(DistinctSymbols, TheDefaultSetHandsOutNoTwoLookAlikes) {
    const CSymbolSet arial;
    const std::vector<int32_t> codes = arial.GetDistinctCodes();
    EXPECT_EQ(codes.front(), 'A');
    for (size_t i = 0; i < codes.size(); ++i)
        for (size_t j = i + 1; j < codes.size(); ++j)
            EXPECT_FALSE(LookAlike(codes[i], codes[j]) || codes[i] == codes[j])
                << Show(codes[i]) << " and " << Show(codes[j]);
    // What looks like nothing else stays on offer: the Latin capitals and the digits but zero, in the set's order.
    for (int code = 'A'; code <= 'Z'; ++code)
        EXPECT_EQ(codes[static_cast<size_t>(code - 'A')], code);
    for (int code = '1'; code <= '9'; ++code)
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << Show(code);
    EXPECT_GE(codes.size(), 160u);
    // A symbol font's codes draw pictures, not letters: all are kept.
    CSymbolSet symbol;
    symbol.InitSymbolFontSet();
    EXPECT_EQ(symbol.GetDistinctCodes(), symbol.m_codes);
}

class DistinctSymbolsOfADesign : public design_test::WithStringsAndStore {};

TEST_F(DistinctSymbolsOfADesign, EveryDelicaColourPaintedGetsNoLookAlikeOfAnother) {
    // The colours the shipped Delica palette is made of: code, name, "#rrggbb".
    CColorSet delica;
    std::ifstream table(STITCHORA_SOURCE_DIR "/resources/data/miyuki-delica-11.tsv");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        const size_t tab = line.find('\t'), hash = line.rfind('#');
        const unsigned rgb = hash == std::string::npos ? 0 : std::stoul(line.substr(hash + 1), nullptr, 16);
        delica.AddColor(CPaletteColor(CRgbColor(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8),
                                                static_cast<BYTE>(rgb)),
                                      line.substr(0, tab).c_str()));
    }
    ASSERT_GT(delica.GetColorCount(), 1000);
    CPattern design;
    design.EnsurePart();
    CDesignPart& part = design.GetPart(0);
    part.m_palette = delica;
    // One bead of every colour, the later colours on more beads, so the order of use differs from the palette's.
    for (int i = 0; i < delica.GetColorCount(); ++i) {
        for (int n = 0; n <= i % 3; ++n) {
            CBeadCell bead(0.5, 0.5);
            CBeadSubCell sub;
            sub.m_colorIndex = i;
            sub.m_shown = 1;
            bead.m_subCells.push_back(sub);
            part.m_beads.push_back(bead);
        }
    }
    part.m_palette.AssignSymbolsByUsage(design, 0);

    const CColorSet& palette = design.GetPart(0).m_palette;
    std::set<int> used;
    int clashes = 0;
    for (int i = 0; i < palette.GetColorCount(); ++i) {
        const int a = palette.GetColor(i)->m_symbolCode;
        used.insert(a);
        for (int j = i + 1; j < palette.GetColorCount() && clashes < 10; ++j) {
            const int b = palette.GetColor(j)->m_symbolCode;
            if (a != b && LookAlike(a, b)) {
                ++clashes;
                ADD_FAILURE() << palette.GetColor(i)->m_mfgCode << " " << Show(a) << " and "
                              << palette.GetColor(j)->m_mfgCode << " " << Show(b);
            }
        }
    }
    // More colours than glyphs: every glyph on offer is used, and each only by colours that share it.
    EXPECT_EQ(used.size(), part.m_symbolSet.GetDistinctCodes().size());
}

} // namespace
