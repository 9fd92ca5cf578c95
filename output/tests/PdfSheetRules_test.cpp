/*
 * Checks the rules that accept or refuse a PDF export sheet, store its settings and detect changes
 * to a design. A fake set of pages stands in for the real dialog: its fields decide what each page
 * answers, and it records the page, message and focus it is asked to show. Most tests start from
 * settings the rules accept, spoil one thing, call the rules and then read the recordings back.
 * The fixture installs its hooks before each test and clears them afterwards, because some tests
 * store settings and load them again.
 */
#include "output/PdfSheetRules.h"

#include "output/PdfDataPageRules.h"

#include "design/Pattern.h"
#include "design/PdfFont.h"
#include "palette/ColorSet.h"
#include "palette/PaletteColor.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/pdf/PdfLib.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

namespace {

// Pages that answer from fields and record what the sheet asked of them.
class FakePages : public IPdfSheetPages {
public:
    void StoreListColumnWidths() override { log += "widths "; }
    bool StoreDataPage() override {
        log += "data ";
        return dataOk;
    }
    bool CheckPictureSizes() override { return picturesOk; }
    // Appends and never clears, so a caller that collects rows on two attempts into the same
    // vector would end up with duplicates.
    void CopyListColors(std::vector<CPaletteColor>& colors) override {
        colors.insert(colors.end(), rows.begin(), rows.end());
    }
    bool ValidateProtection() override { return protectionOk; }
    void StoreLayoutPage() override { log += "layout "; }
    void ShowPage(int page) override { shownPage = page; }
    void ShowError(UINT id) override { message = id; }
    void ShowErrorText(const CString& text) override { messageText = text; }
    void FocusControl(int id) override { focus = id; }

    bool dataOk = true, picturesOk = true, protectionOk = true;
    // The colours match the fixture's palette but the codes differ, so finding "A" and "B" in the
    // result proves that the rows came from the page and not from the palette.
    std::vector<CPaletteColor> rows = {CPaletteColor(CRgbColor(1, 2, 3), "A"), CPaletteColor(CRgbColor(4, 5, 6), "B")};
    std::string log;
    // Starts at -1 because 0 is a real page; a test can then tell "first page shown" from "no page
    // shown".
    int shownPage = -1;
    UINT message = 0;
    CString messageText;
    int focus = 0;
};

class PdfSheetRulesTest : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
        m_palette.AddColor(CPaletteColor(CRgbColor(1, 2, 3), "12345"));
        m_palette.AddColor(CPaletteColor(CRgbColor(4, 5, 6), "12399"));
        Reset();
    }
    // Restores a sheet that OnOK accepts: a target file is set and exactly one part, the colour
    // list, is exported. A test can therefore cause a refusal by changing one field. The palette
    // and m_colors are left alone, so rows gathered by an earlier OK() stay in m_colors.
    void Reset() {
        m_pages = FakePages();
        m_data = CPdfData();
        m_data.targetFile = "/tmp/x.pdf";
        m_data.exportProperties = m_data.exportDesignImage = m_data.exportWordChart = m_data.exportColorMap = 0;
        m_data.exportColorList = 1;
        m_data.mfgCodeOmit = COmitName(0, 0, 0);
    }
    void TearDown() override {
        // Hooks go before the base class tears down, the reverse of the order in SetUp.
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }
    bool OK() { return CPdfSheetRules::OnOK(m_pages, m_data, m_palette, m_colors, COmitName(0, 0, 0)); }

    platform::HookSet m_hooks;
    FakePages m_pages;
    CPdfData m_data;
    CColorSet m_palette;
    std::vector<CPaletteColor> m_colors;
};

TEST_F(PdfSheetRulesTest, OkRefusesOnTheRightPage) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; they reach
        // the fixture only through their arguments.
        void (*set)(FakePages&, CPdfData&);
        int page;
        UINT message;
        int focus;
    } cases[] = {
        {"data", [](FakePages& p, CPdfData&) { p.dataOk = false; }, 0, 0, 0},
        {"pictures", [](FakePages& p, CPdfData&) { p.picturesOk = false; }, 0, 0, 0},
        {"nothing", [](FakePages&, CPdfData& d) { d.exportColorList = 0; }, 0, 485, 0},
        {"no file", [](FakePages&, CPdfData& d) { d.targetFile.clear(); }, 0, 486, 0},
        {"protection", [](FakePages& p, CPdfData&) { p.protectionOk = false; }, 2, 0, 0},
        {"codes", [](FakePages&, CPdfData& d) { d.mfgCodeOmit = COmitName(0, 3, 0); }, 1, 169, IDC_PDF_OMIT_COUNT},
        {"face", [](FakePages&, CPdfData& d) { d.colorListFont.m_face = "NoSuchFace"; }, 1, 0, 0},
    };
    for (const auto& c : cases) {
        // Without this, a refusal set up by one case would carry over and decide the next one.
        Reset();
        c.set(m_pages, m_data);
        EXPECT_FALSE(OK()) << c.name;
        EXPECT_EQ(m_pages.shownPage, c.page) << c.name;
        // Zero means ShowError was not called. The "face" case expects zero too, since that
        // refusal is reported through ShowErrorText.
        EXPECT_EQ(m_pages.message, c.message) << c.name;
        EXPECT_EQ(m_pages.focus, c.focus) << c.name;
    }
}

// A face the writer cannot embed is refused by name, on the layout page, only where the document uses it.
TEST_F(PdfSheetRulesTest, FaceThatCannotBeEmbeddedIsRefusedWhereItIsUsed) {
    m_data.wordChartFont.m_face = "NoSuchFace"; // the chart is not exported
    EXPECT_TRUE(OK());
    Reset();
    m_data.exportWordChart = 1;
    m_data.removedBeadsFont.m_face = "NoSuchFace";
    EXPECT_FALSE(OK());
    EXPECT_EQ(m_pages.shownPage, 1);
    EXPECT_NE(m_pages.messageText.find("'NoSuchFace'"), CString::npos) << m_pages.messageText;
    // The message is held in code page 1251 while this literal is UTF-8, so it must be converted
    // before the search can match.
    EXPECT_NE(m_pages.messageText.find(platform::Utf8ToCp1251("Удаленные бусины")), CString::npos)
        << m_pages.messageText;
}

// Every face the layout page offers embeds into a document.
TEST(PdfFaces, EveryOfferedFaceCanBeEmbedded) {
    for (int i = 0; i < GetPdfFontNameCount(); ++i)
        EXPECT_TRUE(platform::pdf::CanEmbedFace(GetPdfFontName(i))) << GetPdfFontName(i);
    EXPECT_FALSE(platform::pdf::CanEmbedFace(""));
}

// Runs OK() twice on the same m_colors, first refused by protection, then accepted. Two rows, not
// four, must remain. The log shows that the refused pass got through widths and data but stopped
// before the layout page was stored.
TEST_F(PdfSheetRulesTest, RefusedThenAcceptedListsEachRowOnce) {
    m_pages.protectionOk = false;
    EXPECT_FALSE(OK());
    m_pages.protectionOk = true;
    EXPECT_TRUE(OK());
    // Asserted rather than expected, because the lines below index into the vector.
    ASSERT_EQ(m_colors.size(), 2u);
    EXPECT_EQ(m_colors[0].m_mfgCode, "A");
    EXPECT_EQ(m_colors[1].m_mfgCode, "B");
    EXPECT_EQ(m_pages.log, "widths data widths data layout ");
}

// The palette codes 12345 and 12399 agree in their first three characters and part at the fourth,
// 4 against 9. A count of 3 must be rejected as making them equal, while 4 must pass, as must 0.
// An accepted OK() also stores the count, which is loaded back here.
TEST_F(PdfSheetRulesTest, ShorteningThatKeepsCodesApartPassesAndIsRemembered) {
    EXPECT_FALSE(CPdfSheetRules::CodesStayDistinct(m_palette, COmitName(0, 3, 0)));
    EXPECT_TRUE(CPdfSheetRules::CodesStayDistinct(m_palette, COmitName(0, 4, 0)));
    EXPECT_TRUE(CPdfSheetRules::CodesStayDistinct(m_palette, COmitName(0, 0, 0)));
    m_data.mfgCodeOmit = COmitName(0, 4, 0);
    EXPECT_TRUE(OK());
    COmitName stored(0, 0, 0);
    ASSERT_TRUE(stored.LoadFromRegistry());
    EXPECT_EQ(stored.m_count, 4);
}

TEST_F(PdfSheetRulesTest, StoreAsDefaultIsReadBack) {
    // The list was the only part being exported, so clearing it leaves nothing to export.
    m_data.exportColorList = 0;
    EXPECT_FALSE(CPdfSheetRules::StoreAsDefault(m_pages, m_data));
    EXPECT_EQ(m_pages.message, 485u);
    m_data.exportColorList = 1;
    m_data.marginTop = 33;
    m_pages.protectionOk = false;
    EXPECT_FALSE(CPdfSheetRules::StoreAsDefault(m_pages, m_data));
    EXPECT_EQ(m_pages.shownPage, 2);
    m_pages.protectionOk = true;
    m_pages.dataOk = false; // the data page's refusal does not stop storing
    EXPECT_TRUE(CPdfSheetRules::StoreAsDefault(m_pages, m_data));
    CPdfData read;
    ASSERT_TRUE(read.LoadDefault());
    EXPECT_EQ(read.marginTop, 33);
}

// The snapshot is taken once and compared with altered copies of the design. Values the sheet
// fills in by itself must not count as changes, while edits to settings, widths or resolutions
// must.
TEST_F(PdfSheetRulesTest, SnapshotSeesChangesTheSheetMadeInPlace) {
    CPattern design;
    // Set before the snapshot is taken, so 50 is the baseline that the later change to 77 is
    // measured against; column 1 keeps its default.
    design.m_pdfData.colorListColumns.m_columns.at(0).m_width = 50;
    const CPdfSheetSnapshot before(design);
    EXPECT_FALSE(before.Changed(design));
    // What the sheet fills in itself is no change.
    const struct {
        const char* name;
        void (*fill)(CPattern&);
    } fills[] = {
        {"target proposed", [](CPattern& d) { d.m_pdfData.targetFile = CPdfDataPageRules::ProposedTargetFile(d); }},
        {"byte cleared", [](CPattern& d) { d.m_pdfData.spare1 = 0; }},
        {"resolution fitted", [](CPattern& d) { d.GetExportDpi(); }},
        {"default width laid out", [](CPattern& d) { d.m_pdfData.colorListColumns.m_columns.at(1).m_width = 172; }},
    };
    for (const auto& f : fills) {
        // A new copy for each entry, so that one fill cannot hide or cause the result of another.
        CPattern filled(design);
        f.fill(filled);
        EXPECT_FALSE(before.Changed(filled)) << f.name;
    }
    struct Case {
        const char* name;
        void (*change)(CPattern&);
    } cases[] = {
        {"settings", [](CPattern& d) { d.m_pdfData.marginLeft += 1; }},
        {"column width", [](CPattern& d) { d.m_pdfData.colorListColumns.m_columns.at(0).m_width = 77; }},
        {"resolution",
         [](CPattern& d) { d.m_imageExportParam.SetResolution(d.m_imageExportParam.GetResolution() + 1); }},
        {"star", [](CPattern& d) { d.m_starRecord.m_resolution += 1; }},
        {"triangles", [](CPattern& d) { d.m_3dBallBlock.m_resolution += 1; }},
    };
    for (const auto& c : cases) {
        CPattern changed(design);
        c.change(changed);
        EXPECT_TRUE(before.Changed(changed)) << c.name;
    }
}

} // namespace
