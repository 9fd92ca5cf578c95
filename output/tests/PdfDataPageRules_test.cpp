/*
 * Calls the static functions of CPdfDataPageRules directly, with no dialog open, and checks how
 * stored settings become control numbers and how picked or typed values become settings. Several
 * functions take a setting by reference and repair it, so the tables hold the expected result
 * beside the value expected to remain. The last test also looks at the disk, in the user data
 * folder.
 */
#include "output/PdfDataPageRules.h"

#include "design/Pattern.h"
#include "design/PdfData.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class PdfDataPageRulesTest : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
    }
    void TearDown() override {
        // The hooks go before the base class tears down, the reverse of the order in SetUp.
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }
    platform::HookSet m_hooks;
};

TEST_F(PdfDataPageRulesTest, LayoutRadiosOfStoredLayouts) {
    // The after column is the variable once the call returns: 7 and 3 are no flat layouts, so they
    // select 1218 and are rewritten to 0.
    struct Case {
        int layout, radio, after;
    } flat[] = {{0, 1218, 0}, {1, 1217, 1}, {2, 1219, 2}, {7, 1218, 0}, {3, 1218, 0}};
    for (const auto& c : flat) {
        int layout = c.layout;
        EXPECT_EQ(CPdfDataPageRules::FlatLayoutRadio(layout), c.radio) << c.layout;
        EXPECT_EQ(layout, c.after) << c.layout;
    }
    // Layout 3 has its own radio, 1220, for kind 40. Kind 61 shows 1218 but keeps the stored 3,
    // while the unknown 9 is rewritten to 0.
    struct RoundCase {
        int layout, kind, radio, after;
    } round[] = {{3, 40, 1220, 3}, {3, 61, 1218, 3}, {1, 40, 1217, 1}, {9, 40, 1218, 0}};
    for (const auto& c : round) {
        int layout = c.layout;
        EXPECT_EQ(CPdfDataPageRules::RoundLayoutRadio(layout, c.kind), c.radio) << c.layout << " " << c.kind;
        EXPECT_EQ(layout, c.after);
    }
    // The second member is the layout to store, the inverse of the first table: 1217 gives 1 and
    // 1219 gives 2. A number of no radio, here 0, falls back to layout 0.
    EXPECT_EQ(CPdfDataPageRules::FlatLayoutOfRadio(1217), std::make_pair(1, 1));
    EXPECT_EQ(CPdfDataPageRules::FlatLayoutOfRadio(1219), std::make_pair(3, 2));
    EXPECT_EQ(CPdfDataPageRules::FlatLayoutOfRadio(0), std::make_pair(2, 0));
    EXPECT_EQ(CPdfDataPageRules::RoundLayoutOfRadio(1220), 3);
    EXPECT_EQ(CPdfDataPageRules::RoundLayoutOfRadio(1218), 0);
}

TEST_F(PdfDataPageRulesTest, FlatOrdersSelectTheirItems) {
    // Order and list position differ: order 2 sits at item 4, order 3 at item 2. Values outside 0
    // to 5 become order 3, so both 9 and -1 end at item 2.
    struct Case {
        int order, item, after;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 4, 2}, {3, 2, 3}, {4, 3, 4}, {5, 5, 5}, {9, 2, 3}, {-1, 2, 3}};
    for (const auto& c : cases) {
        int order = c.order;
        EXPECT_EQ(CPdfDataPageRules::FlatOrderItem(order), c.item) << c.order;
        EXPECT_EQ(order, c.after) << c.order;
    }
    const auto loom = CPdfDataPageRules::FlatOrderItems(true);
    ASSERT_EQ(loom.size(), 6u);
    // Position 4 carries order 2, which must agree with FlatOrderItem(2) giving 4 above.
    EXPECT_EQ(loom[4], std::make_pair(1726u, 2));
    EXPECT_EQ(CPdfDataPageRules::FlatOrderItems(false).size(), 5u);
}

TEST_F(PdfDataPageRulesTest, TypedValuesAndTheirReplacements) {
    // Resolutions from 2 to 70000 are kept and others become 300. The indent stops at 100: 101
    // gives 25, and so does 2, which is too small.
    struct Case {
        long long typed;
        int resolution, indent;
    } cases[] = {{1, 300, 25},   {2, 2, 25},         {7, 7, 7},       {100, 100, 100},
                 {101, 101, 25}, {70000, 70000, 25}, {70001, 300, 25}};
    for (const auto& c : cases) {
        EXPECT_EQ(CPdfDataPageRules::ResolutionOfTyped(c.typed), c.resolution) << c.typed;
        EXPECT_EQ(CPdfDataPageRules::IndentOfTyped(c.typed), c.indent) << c.typed;
    }
    EXPECT_EQ(CPdfDataPageRules::SeparatorOfTyped("abcd"), ", ");
    EXPECT_EQ(CPdfDataPageRules::SeparatorOfTyped(""), ", ");
    EXPECT_EQ(CPdfDataPageRules::SeparatorOfTyped("; "), "; ");
}

TEST_F(PdfDataPageRulesTest, WordChartOfKindsWithoutOne) {
    struct Case {
        int kind;
        bool locked;
    } cases[] = {{0, false}, {1, false}, {5, true}, {9, true}, {13, false}, {40, true}};
    for (const auto& c : cases) {
        // A fresh design and data for each case, because the call may clear exportWordChart.
        CPattern design;
        design.m_kind = c.kind;
        CPdfData data;
        data.exportWordChart = 1;
        EXPECT_EQ(CPdfDataPageRules::WordChartLockedOnFlatPage(design, data), c.locked) << c.kind;
        // Locking also drops the stored choice: kind 5 turns the 1 into 0, kind 13 leaves it.
        EXPECT_EQ(data.exportWordChart, c.locked ? 0 : 1) << c.kind;
    }
    EXPECT_EQ(CPdfDataPageRules::WordChartRefusal(15, true), 195u);
    EXPECT_EQ(CPdfDataPageRules::WordChartRefusal(15, false), 0u);
    EXPECT_EQ(CPdfDataPageRules::WordChartRefusal(21, true), 0u);
}

TEST_F(PdfDataPageRulesTest, PixelTextAndProposedFile) {
    CPattern design;
    design.m_kind = 0;
    design.m_physicalWidth = 10, design.m_physicalHeight = 15;
    design.EnsurePart();
    design.GetPart(0).m_beadWidth = design.GetPart(0).m_beadHeight = 0.1;
    const CString pattern = platform::Utf8ToCp1251("картинка %s x %s, бусинка %d x %d");
    // Sizes are multiplied by the resolution: 10 x 300 is 3 000 and a 0.1 bead is 30. The large
    // numbers are grouped by thousands, so the pattern takes them as %s.
    EXPECT_EQ(CPdfDataPageRules::PixelText(pattern, design, 300),
              platform::Utf8ToCp1251("картинка 3 000 x 4 500, бусинка 30 x 30"));
    design.m_name = "My: design";
    const CString file = CPdfDataPageRules::ProposeTargetFile(design);
    EXPECT_EQ(file.rfind(platform::GetUserDataFolder() + "/PDF Export/", 0), 0u) << file;
    EXPECT_EQ(file.substr(file.size() - 4), ".pdf");
    // The whole path is searched, so the colon of the design's name must be gone from the file
    // name.
    EXPECT_EQ(file.find(':'), CString::npos) << file;
    EXPECT_TRUE(std::filesystem::is_directory(platform::GetUserDataFolder() + "/PDF Export"));
}

} // namespace
