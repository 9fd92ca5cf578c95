/*
 * Checks the rules behind the PDF layout controls: which CPdfData font each row edits, which
 * colour rows are fixed, how a width is split into columns, and how control values become a
 * COmitName rule. The tests call CPdfLayoutRules directly on local data while the fixture holds
 * its settings store hook.
 */
#include "output/PdfLayoutRules.h"

#include "design/PdfData.h"
#include "palette/OmitName.h"
#include "platform/SettingsStore.h"

#include "platform/DataExchangeRules.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

namespace {

class PdfLayoutRulesTest : public ::testing::Test {
protected:
    platform::HookSet m_store = platform::testing::OwnSettingsStore();
};

TEST_F(PdfLayoutRulesTest, RowsEditTheirSectionsFonts) {
    CPdfData data;
    const auto fonts = CPdfLayoutRules::FontRows(data);
    ASSERT_EQ(fonts.size(), 8u);
    // Addresses are compared, not values: a row has to point into the CPdfData passed in, or an
    // edit made through it would be lost.
    EXPECT_EQ(fonts[0].font, &data.titleFont);
    EXPECT_EQ(fonts[3].font, &data.pageNumberFont);
    EXPECT_EQ(fonts[6].font, &data.wordChartFont);
    EXPECT_EQ(fonts[6].label, 59097u);
    const auto sides = CPdfLayoutRules::OrientationRows(data);
    ASSERT_EQ(sides.size(), 6u);
    EXPECT_EQ(sides[1].font, &data.designImageFont);
    EXPECT_EQ(sides[3].font, &data.colorMapFont);
    EXPECT_EQ(sides[CPdfLayoutRules::kGridLinkOrientationRow].font, &data.colorListFont);
    EXPECT_EQ(fonts[CPdfLayoutRules::kGridLinkFontRow].font, &data.wordChartFont);
}

TEST_F(PdfLayoutRulesTest, FixedColourRows) {
    const bool fixed[] = {false, false, false, true, false, true, true, true, true};
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(CPdfLayoutRules::IsFixedColorRow(row), fixed[row]) << row;
    // The four widths add up to 400, one less than the 401 passed in.
    EXPECT_EQ(CPdfLayoutRules::FontColumnWidths(401), (std::vector<int>{208, 96, 56, 40}));
}

TEST_F(PdfLayoutRulesTest, ShorteningRuleFromTheControls) {
    COmitName rule(0, 2, 0);
    UINT message = 0;
    // An empty count is refused before anything is stored, so the rule keeps count 2 and mode 0.
    EXPECT_FALSE(CPdfLayoutRules::StoreRule(1, 1, "", rule, message));
    EXPECT_EQ(message, 61712u);
    EXPECT_EQ(rule.m_count, 2);
    EXPECT_EQ(rule.m_mode, 0);
    EXPECT_TRUE(CPdfLayoutRules::StoreRule(1, 2, "4", rule, message));
    EXPECT_EQ(rule.m_mode, 1);
    EXPECT_EQ(rule.m_side, 1);
    EXPECT_EQ(rule.m_count, 4);
    // The count keeps to 0..100: a refusal names the range and leaves the rule as it was.
    for (const char* text : {"-1", "101", "5000"}) {
        EXPECT_FALSE(CPdfLayoutRules::StoreRule(0, 0, text, rule, message)) << text;
        EXPECT_EQ(rule.m_count, 4);
        EXPECT_EQ(message, AFX_IDP_PARSE_INT_RANGE);
    }
    // The upper bound is inclusive: 100 is stored, while 101 was refused above.
    EXPECT_TRUE(CPdfLayoutRules::StoreRule(0, 0, "100", rule, message));
}

} // namespace
