/*
 * Exercises CPdfExport over a recorder, which notes each writer call with its arguments, options
 * and page, and over the real writer, whose files are read back. The export holds pointers to the
 * fixture's design, data and colours, so a test can change a setting between two calls on one
 * export. FailOn makes a recorder call throw, RefuseOn makes it return failure and QueueAnswer
 * sets its reply. Pages are begun, suspended with a kind number and resumed in CloseAllPages,
 * which writes the footers; a test that builds a document by hand must keep that order before
 * end_document.
 */
#include "output/PdfExport.h"

#include "design/Pattern.h"
#include "design/PdfData.h"
#include "foundation/ProgramNames.h"
#include "output/tests/OutputTestSupport.h"
#include "output/tests/RecordedPages.h"
#include "palette/ColorListData.h"
#include "palette/PaletteColor.h"
#include "palette/SymbolSet.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/testing/PdfReadBack.h"
#include "platform/testing/PdfRecorder.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/tests/TestSupport.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using platform::pdf::PdfRecorder;
using platform::testing::TempFolder;

class PdfExportTest : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
        // The cleared design still has a part 0, which later tests use without creating one.
        m_design.Clear(CColorSet(), true);
        m_design.m_kind = 21;
        // A copy: the export works from m_data, so changing m_design.m_pdfData after this has no
        // effect on it.
        m_data = m_design.m_pdfData;
    }
    void TearDown() override {
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }
    // An export over a recorder the test keeps a pointer to.
    std::unique_ptr<CPdfExport> Make() {
        auto recorder = std::make_unique<PdfRecorder>();
        // The pointer is taken before the move, as the export then owns the recorder. It is valid
        // only while that export lives, and each further Make points it at the newest one.
        m_recorder = recorder.get();
        return std::make_unique<CPdfExport>(&m_design, &m_data, &m_colors, std::move(recorder));
    }
    // An export over the real writer, kept in m_real; the writer it hands back reaches the file.
    platform::pdf::IPdfLib* Real() {
        auto lib = platform::pdf::CreatePdfLib();
        platform::pdf::IPdfLib* writer = lib.get();
        // The returned writer belongs to m_real, so it must not be used after m_real is reset or
        // replaced.
        m_real = std::make_unique<CPdfExport>(&m_design, &m_data, &m_colors, std::move(lib));
        return writer;
    }

    platform::HookSet m_hooks;
    platform::CMessageBoxRecorder m_boxes;
    CPattern m_design;
    CPdfData m_data;
    std::vector<CPaletteColor> m_colors;
    PdfRecorder* m_recorder = nullptr;
    // Declared after the design, data and colours it points to, so it is destroyed before them;
    // its destructor still writes to the design.
    std::unique_ptr<CPdfExport> m_real;
    TempFolder m_folder;
};

TEST_F(PdfExportTest, PermissionOptions) {
    // Passwords alone give no options; a restriction must be set as well, as the first row shows.
    // An empty user password is left out. Backslashes and brackets inside a password each get a
    // backslash in front, so c\{ becomes c\\\{, and a blank needs only the surrounding brackets.
    struct Case {
        const char* master;
        const char* user;
        int noPrint, noModify, noCopy;
        const char* expected;
    } cases[] = {
        {"m", "u", 0, 0, 0, ""},
        {"m", "", 1, 0, 0, "masterpassword={m} permissions={noprint }"},
        {"m", "u", 1, 1, 1, "masterpassword={m} userpassword={u} permissions={noprint nomodify nocopy }"},
        {"a b}", "c\\{", 0, 0, 1, "masterpassword={a b\\}} userpassword={c\\\\\\{} permissions={nocopy }"},
    };
    for (const auto& c : cases) {
        m_data.masterPassword = c.master;
        m_data.userPassword = c.user;
        m_data.noPrint = c.noPrint, m_data.noModify = c.noModify, m_data.noCopy = c.noCopy;
        EXPECT_EQ(Make()->GetPermissionOptions(), c.expected);
    }
}

TEST_F(PdfExportTest, PageSizeAndBands) {
    // Points are inches times 72: 210 mm is 210 / 25.4 * 72 = 595.3. The size set next is A3, 297
    // by 420 mm.
    EXPECT_NEAR(CPdfExport::GetPageWidth(), 595.3, 0.05);
    EXPECT_NEAR(CPdfExport::GetPageHeight(), 841.9, 0.05);
    CPdfExport::SetPageSizeInches(297 / 25.4, 420 / 25.4);
    EXPECT_NEAR(CPdfExport::GetPageWidth(), 841.9, 0.05);
    EXPECT_NEAR(CPdfExport::GetPageHeight(), 1190.6, 0.05);
    // The page size is static and shared by all exports, so A4 is put back; otherwise later tests
    // that expect 595 by 842 would depend on the order of running.
    CPdfExport::SetPageSizeInches(210 / 25.4, 297 / 25.4);
    m_data.marginTop = 20, m_data.marginBottom = 16;
    m_data.titleFont.m_size = 12, m_data.headerFont.m_size = 10;
    m_data.pageNumberFont.m_size = 10, m_data.footerFont.m_size = 10;
    m_data.headerText.clear(), m_data.footerText.clear();
    auto exportObject = Make();
    // The margin of 20 and the title size of 12 make 32, and 8 more give 40. At the bottom 16 + 10
    // + 2 make 28.
    EXPECT_EQ(exportObject->GetTopBand(), 40);
    EXPECT_EQ(exportObject->GetBottomBand(), 28);
    m_data.headerText = "H", m_data.footerText = "F";
    // Each text adds its own font size of 10, so the bands grow to 50 and 38. The same export sees
    // the new texts through its pointer to m_data.
    EXPECT_EQ(exportObject->GetTopBand(), 50);
    EXPECT_EQ(exportObject->GetBottomBand(), 38);
}

TEST_F(PdfExportTest, ErrorTextNamesTheSectionAndTableOverflow) {
    // With all sections off the export runs straight to end_document, the call made to fail.
    m_data.exportProperties = m_data.exportDesignImage = m_data.exportColorList = m_data.exportColorMap = 0;
    m_data.exportWordChart = 0;
    auto exportObject = Make();
    m_recorder->FailOn("end_document", 1, 3424, "too high");
    EXPECT_FALSE(exportObject->Export(m_folder / "a.pdf"));
    EXPECT_EQ(exportObject->GetErrorNumber(), 3424);
    // For 3424 and 3425 the program's own text replaces the library's message; the section line
    // follows it in both cases.
    EXPECT_EQ(exportObject->GetErrorText(),
              platform::LoadResourceString(IDS_PDF_TABLE_TOO_HIGH) + "\nSection: End Document");
    // A new export brings a new recorder, so neither the scripted failure nor the kept error
    // carries over.
    exportObject = Make();
    m_recorder->FailOn("end_document", 1, 3425, "too wide");
    EXPECT_FALSE(exportObject->Export(m_folder / "a.pdf"));
    EXPECT_EQ(exportObject->GetErrorText(),
              platform::LoadResourceString(IDS_PDF_TABLE_TOO_WIDE) + "\nSection: End Document");
}

TEST_F(PdfExportTest, ATargetThatCannotBeReplacedIsReportedAndKept) {
    const std::string target = m_folder / "taken.pdf";
    ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
    auto exportObject = Make();
    EXPECT_FALSE(exportObject->Export(target));
    // Zero, because the file system refused and not the PDF library. The check of begin_document
    // below shows that the target is dealt with before any writing.
    EXPECT_EQ(exportObject->GetErrorNumber(), 0);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text.rfind(Cp("Не могу удалить существующий файл\n") + target + "\n", 0), 0u);
    EXPECT_NE(exportObject->GetErrorText().find("\nSection: Delete Previous PDF File"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_TRUE(m_recorder->CallsNamed("begin_document").empty());
}

TEST_F(PdfExportTest, BeginRefusedReportsTheFile) {
    auto exportObject = Make();
    // Here the call returns failure instead of throwing, so the error text is recognised by the
    // file name and section it carries.
    m_recorder->RefuseOn("begin_document", 1);
    EXPECT_FALSE(exportObject->Export(m_folder / "a.pdf"));
    EXPECT_NE(exportObject->GetErrorText().find("File: " + (m_folder / "a.pdf")), std::string::npos);
    EXPECT_NE(exportObject->GetErrorText().find("\nSection: Begin Document"), std::string::npos);
}

TEST_F(PdfExportTest, CloseAllPagesWritesFootersWithLinksAndRotation) {
    m_data.exportProperties = 1;
    m_data.footerText.clear();
    m_data.marginBottom = 16, m_data.marginRight = 20, m_data.pageNumberFont.m_size = 10;
    auto exportObject = Make();
    // The kinds are deliberately out of order, so the options at closing must follow each page's
    // own kind and not its position.
    for (int kind : {0, 2, 1}) {
        m_recorder->begin_page_ext(595, 842, "");
        exportObject->SuspendPage(kind);
    }
    // Footers wait until now because each one states the total, known only when the last page has
    // been suspended.
    exportObject->CloseAllPages();
    const auto resumes = m_recorder->CallsNamed("resume_page");
    ASSERT_EQ(resumes.size(), 3u);
    EXPECT_EQ(resumes[0].options, "pagenumber 1");
    EXPECT_EQ(resumes[2].options, "pagenumber 3");
    const auto ends = m_recorder->CallsNamed("end_page_ext");
    EXPECT_EQ(ends[0].options, "");
    // Only kind 2 is rotated at closing. Kind 1 gets no option: a turned table, which has that
    // kind, begins its page with the sides already exchanged.
    EXPECT_EQ(ends[1].options, "rotate=90");
    EXPECT_EQ(ends[2].options, "");
    std::vector<std::string> pageTexts;
    // Footer lines are recognised by their matchbox option, and the text is the argument before
    // the first bar.
    for (const auto& c : m_recorder->CallsNamed("fit_textline"))
        if (c.options == "matchbox={name=StitchoraWeb}")
            pageTexts.push_back(c.args.substr(0, c.args.find('|')));
    ASSERT_EQ(pageTexts.size(), 3u);
    EXPECT_EQ(pageTexts[0], ProductWebAddress + Cp(" Страница 1 из 3"));
    EXPECT_EQ(pageTexts[2], ProductWebAddress + Cp(" Страница 3 из 3"));
    const auto links = m_recorder->CallsNamed("create_annotation");
    ASSERT_EQ(links.size(), 3u);
    // The link takes its rectangle from the named matchbox, so it covers the web address wherever
    // the footer text falls. Both names must stay the same.
    EXPECT_NE(links[0].options.find("usematchbox={StitchoraWeb}"), std::string::npos);
    EXPECT_EQ(m_recorder->CallsNamed("create_action")[0].options, "url={" + ProductWebAddress + "}");
}

TEST_F(PdfExportTest, AFailureInTheFooterIsKeptNotThrown) {
    auto exportObject = Make();
    m_recorder->begin_page_ext(595, 842, "");
    // The writer throws here, yet WritePageFooter must answer with false, so a caller that tests
    // the result needs no handler of its own.
    m_recorder->FailOn("fit_textline", 1, 2100, "boom");
    EXPECT_FALSE(exportObject->WritePageFooter(false, 1, 1));
    // A count of -1 refuses each load from now on, not just the next one.
    m_recorder->RefuseOn("load_font", -1);
    EXPECT_FALSE(exportObject->WriteSectionTitle("T", true, 0, -1));
}

TEST_F(PdfExportTest, SectionTitleShrinksALongNameAndMakesOneBookmark) {
    m_data.headerText.clear();
    m_data.titleFont.m_size = 20;
    m_data.marginLeft = 200, m_data.marginTop = 10;
    m_data.createBookmarks = 1;
    // The title is the name, a dash between blanks and T: 60 + 3 + 1 = 64 bytes. At 7 points it
    // would be 224 wide, over the 195 available; at 6 it is 192.
    m_design.m_name = std::string(60, 'x');
    auto exportObject = Make();
    m_recorder->begin_page_ext(595, 842, "");
    EXPECT_TRUE(exportObject->WriteSectionTitle("T", true, 0, -1));
    // The recorder's text is half an em a byte: 64 bytes fit 195 points from x = 200 only at 6 points.
    const auto sizes = m_recorder->CallsNamed("setfont");
    // The last setfont holds the size finally used; it stands after the bar in the arguments.
    EXPECT_EQ(sizes.back().args.substr(sizes.back().args.find('|') + 1), "6");
    EXPECT_EQ(m_recorder->CallsNamed("create_bookmark").size(), 1u);
    m_data.createBookmarks = 0;
    EXPECT_TRUE(exportObject->WriteSectionTitle("T", true, 0, -1));
    // The count stays at one from the first title, although this title was written with the same
    // bookmark arguments.
    EXPECT_EQ(m_recorder->CallsNamed("create_bookmark").size(), 1u);
}

TEST_F(PdfExportTest, SymbolFontsTryTheirEncodings) {
    CSymbolSet set;
    set.m_faceName = "Cross Stitch";
    set.m_charset = 2;
    auto exportObject = Make();
    // Only the first load is refused, so the second encoding succeeds. Its handle is 0, a valid
    // font; failure is -1.
    m_recorder->RefuseOn("load_font", 1);
    EXPECT_EQ(exportObject->LoadFontAnyEncoding(set), 0);
    const auto loads = m_recorder->CallsNamed("load_font");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].args, "Cross Stitch|winansi");
    EXPECT_EQ(loads[1].args, "Cross Stitch|builtin");
    exportObject = Make();
    m_recorder->RefuseOn("load_font", -1);
    EXPECT_EQ(exportObject->LoadFontAnyEncoding(set), -1);
    // Fourteen tries are made before giving up, so adding or removing an encoding changes this
    // number.
    EXPECT_EQ(m_recorder->CallsNamed("load_font").size(), 14u);
    set.m_charset = 204, set.m_bold = 1, set.m_italic = 1, set.m_faceName = "Arial";
    exportObject = Make();
    exportObject->LoadFontAnyEncoding(set);
    // Bold and italic are appended to the face name after commas, and m_charset 204 puts cp1251
    // first.
    EXPECT_EQ(m_recorder->CallsNamed("load_font")[0].args, "Arial,Bold,Italic|cp1251");
}

TEST_F(PdfExportTest, ShortenedCodesAndStarSideComeBack) {
    m_design.m_kind = 40;
    m_design.m_visibleSide = 1;
    m_design.GetPart(0).m_palette.AddColor(CPaletteColor(CRgbColor(1, 2, 3), "DB-0123"));
    m_data.mfgCodeOmit = COmitName(1, 3, 0);
    {
        // Creating the export shortens the codes in the design's own palette, and destroying it
        // puts them back. The scope ends before the last checks for that reason.
        auto exportObject = Make();
        EXPECT_NE(m_design.GetPart(0).m_palette.GetColor(0)->m_mfgCode, "DB-0123") << "shortened for the export";
        // The side is changed while the export lives; its destructor must return to 1, the side
        // found at the start.
        m_design.SetVisibleStarSide(2);
    }
    EXPECT_EQ(m_design.m_visibleSide, 1);
    EXPECT_EQ(m_design.GetPart(0).m_palette.GetColor(0)->m_mfgCode, "DB-0123");
}

TEST_F(PdfExportTest, RealDocumentIsReplacedOnlyWhenComplete) {
    const std::string target = m_folder / "doc.pdf";
    platform::testing::WriteAll(target, "old");
    m_data.exportProperties = 1;
    {
        auto writer = Real();
        writer->begin_document(m_folder / "ignored.pdf", "");
        // Destroying the writer in the middle of a document must leave nothing behind: the listing
        // at the end shows no ignored.pdf.
        m_real.reset();
    }
    {
        // A page left open fails the document: the old file stays.
        auto writer = Real();
        EXPECT_EQ(writer->begin_document(target, ""), 1);
        writer->begin_page_ext(595, 842, "");
        writer->end_document("");
        // The real writer reports this failure through LastError, so the result has to be asked
        // for after end_document.
        EXPECT_NE(writer->LastError(), nullptr);
        m_real.reset();
    }
    EXPECT_EQ(platform::testing::ReadAll(target), "old");
    EXPECT_EQ(TempFolder::List(m_folder.Path()), std::vector<std::string>{"doc.pdf"});
}

// A face the writer cannot use stops the export before the document begins, by name; the old file stays.
TEST_F(PdfExportTest, AFaceThatCannotBeUsedIsRefusedBeforeTheDocumentBegins) {
    const std::string target = m_folder / "doc.pdf";
    platform::testing::WriteAll(target, "old");
    m_data.exportProperties = 1;
    // The face belongs to the properties section, which is switched on, so the export needs it.
    m_data.propertiesFont.m_face = "NoSuchFace";
    auto exportObject = Make();
    EXPECT_FALSE(exportObject->Export(target));
    EXPECT_TRUE(m_recorder->CallsNamed("begin_document").empty());
    EXPECT_NE(exportObject->GetErrorText().find("'NoSuchFace'"), CString::npos);
    EXPECT_EQ(m_boxes.Boxes().size(), 1u) << "the refusal is shown";
    EXPECT_EQ(platform::testing::ReadAll(target), "old");
}

TEST_F(PdfExportTest, PasswordWithBlankAndBracketOpensTheDocument) {
    const std::string target = m_folder / "p.pdf";
    m_data.masterPassword = "own er}";
    m_data.userPassword = "us er}";
    m_data.noPrint = 1, m_data.noCopy = 1, m_data.noModify = 0;
    auto writer = Real();
    CPdfExport& exportObject = *m_real;
    // Both passwords hold a blank and a closing bracket, which would end the option early if
    // GetPermissionOptions did not escape it.
    ASSERT_EQ(writer->begin_document(target, exportObject.GetPermissionOptions()), 1);
    writer->begin_page_ext(595, 842, "");
    // The page is begun on the writer directly, but suspending it through the export makes
    // CloseAllPages count it and write its footer.
    exportObject.SuspendPage(0);
    exportObject.CloseAllPages();
    writer->end_document("");
    ASSERT_EQ(writer->LastError(), nullptr);
    // Without a password nothing can be read, which gives an empty map; the user password then
    // opens the same file.
    EXPECT_TRUE(platform::testing::PdfInfo(target).empty());
    auto info = platform::testing::PdfInfo(target, "us er}");
    ASSERT_FALSE(info.empty());
    EXPECT_NE(info["Encrypted"].find("print:no"), std::string::npos);
    EXPECT_NE(platform::testing::PdfText(target, 1, "us er}").find("Страница 1 из 1"), std::string::npos);
}

TEST_F(PdfExportTest, ColumnPercentagesCountNarrowColumnsAsTen) {
    // In the second case 5 counts as 10, so the total is 60 and the shares are 33, 16 and 50.
    // Fractions are cut off, so a sum of 99 is normal. No columns give an empty list and no
    // division by zero.
    struct Case {
        std::vector<int> widths;
        std::vector<int> expected;
    } cases[] = {
        {{kDefaultColumnWidth, kDefaultColumnWidth, kDefaultColumnWidth}, {33, 33, 33}},
        {{20, 5, 30}, {33, 16, 50}},
        {{100}, {100}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::vector<CColumnInfo> columns;
        for (size_t i = 0; i < c.widths.size(); ++i)
            columns.emplace_back(static_cast<int>(i), c.widths[i]);
        EXPECT_EQ(CPdfExport::GetColumnPercentages(columns), c.expected);
    }
}

// Adds to the export fixture the layout and the table description that the table tests share.
// Margins, title and page number sizes give the bands of 40 and 28 worked out in PageSizeAndBands,
// and the left and right margins differ so that an exchange of the two would show in the
// positions.
class PdfTableTest : public PdfExportTest {
protected:
    void SetUp() override {
        PdfExportTest::SetUp();
        m_data.headerText.clear(), m_data.footerText.clear();
        m_data.marginTop = 20, m_data.marginBottom = 16, m_data.marginLeft = 30, m_data.marginRight = 10;
        m_data.titleFont.m_size = 12, m_data.pageNumberFont.m_size = 10;
        m_data.createBookmarks = 1;
        m_info.caption = "Rows";
        m_info.bookmarkText = "Mark";
        m_info.rowCount = 100;
    }
    CPdfTableInfo m_info;
};

TEST_F(PdfTableTest, TableOverThreePagesRepeatsCaptionAndBookmarksOnce) {
    auto exportObject = Make();
    // The answers decide the page count, not rowCount: _boxfull means rows are left and asks for
    // another page, _stop ends the table.
    for (const char* answer : {"_boxfull", "_boxfull", "_stop"})
        m_recorder->QueueAnswer("fit_table", answer);
    EXPECT_TRUE(exportObject->FitTable(7, m_info));
    const auto pages = m_recorder->CallsNamed("begin_page_ext");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].args, "0|0");
    EXPECT_EQ(pages[0].options, "width=595.275591 height=841.889764");
    const auto fits = m_recorder->CallsNamed("fit_table");
    ASSERT_EQ(fits.size(), 3u);
    // Between the margins, above the footer band (28) and below the caption band (40).
    EXPECT_EQ(fits[0].args, "7|30|28|585.276|801.89");
    // The header option repeats the first table row on each page, so FitTable expects that row to
    // hold the column titles.
    EXPECT_EQ(fits[0].options, "header=1 stroke={{line=other}}");
    const auto captions = m_recorder->CallsNamed("show_xy");
    ASSERT_EQ(captions.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(captions[static_cast<size_t>(i)].page, i + 1);
        // The caption is centred: 4 bytes at half of 12 points are 24 wide, and (595.276 - 24) / 2
        // is 285.638. Its height is 841.89 less the margin of 20 and the size of 12.
        EXPECT_EQ(captions[static_cast<size_t>(i)].args, "Rows|285.638|809.89");
    }
    const auto marks = m_recorder->CallsNamed("create_bookmark");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].args, "Mark");
    EXPECT_EQ(marks[0].page, 1);
    EXPECT_EQ(pdf_test::RecordedPageKinds(*m_recorder), (std::vector<int>{0, 0, 0}));
    // FitTable leaves each page suspended, not ended, so that CloseAllPages can add the footers
    // later.
    EXPECT_EQ(m_recorder->CallsNamed("suspend_page").size(), 3u);
}

TEST_F(PdfTableTest, TurnedTableExchangesThePageSidesWithoutBookmarks) {
    m_data.createBookmarks = 0;
    m_info.orientation = 1;
    auto exportObject = Make();
    EXPECT_TRUE(exportObject->FitTable(3, m_info));
    EXPECT_EQ(m_recorder->CallsNamed("begin_page_ext")[0].options, "width=841.889764 height=595.275591");
    // The margins do not turn with the page: right is still 841.89 - 10 and top 595.276 - 40. With
    // no answer queued the recorder finishes the table on one page.
    EXPECT_EQ(m_recorder->CallsNamed("fit_table")[0].args, "3|30|28|831.89|555.276");
    EXPECT_TRUE(m_recorder->CallsNamed("create_bookmark").empty());
    EXPECT_EQ(pdf_test::RecordedPageKinds(*m_recorder), std::vector<int>{1});
}

TEST_F(PdfTableTest, AnIncompleteFitFails) {
    // An _error stops at once and leaves its page unsuspended, while after _boxempty the page is
    // suspended first and then the call fails.
    struct Case {
        const char* answer;
        size_t suspended;
    } cases[] = {{"_error", 0}, {"_boxempty", 1}};
    for (const auto& c : cases) {
        auto exportObject = Make();
        m_recorder->QueueAnswer("fit_table", c.answer);
        EXPECT_FALSE(exportObject->FitTable(1, m_info)) << c.answer;
        EXPECT_EQ(pdf_test::RecordedPageKinds(*m_recorder).size(), c.suspended) << c.answer;
    }
}

TEST_F(PdfTableTest, ATableErrorIsThrownToTheExport) {
    auto exportObject = Make();
    m_recorder->FailOn("fit_table", 1, 3424, "too high");
    // Unlike captions and footers, FitTable lets the library's exception pass, so direct callers
    // must be ready for it.
    EXPECT_THROW(exportObject->FitTable(1, m_info), CPdfLibException);
}

TEST_F(PdfTableTest, CaptionShrinksToStartRightOfThePicture) {
    m_data.titleFont.m_size = 20;
    m_data.headerText = "Head", m_data.headerFont.m_size = 10;
    // At 16 points the caption is 480 wide and would start at 57.6, within the 63 points taken by
    // the margin and the picture. At 15 it is 450 wide and starts at 72.6.
    m_info.caption = std::string(60, 'c');
    m_info.picture = 4;
    m_info.pictureSize = CSize(31, 31);
    auto exportObject = Make();
    m_recorder->begin_page_ext(595, 842, "");
    // The false argument suppresses the bookmark although createBookmarks is on, as the last check
    // confirms.
    EXPECT_TRUE(exportObject->WriteTableCaption(m_info, false));
    // Half an em a byte: 60 bytes must leave more than 30 + 33 points each side of 595.3, so 15 points.
    const auto sizes = m_recorder->CallsNamed("setfont");
    EXPECT_EQ(sizes.back().args.substr(sizes.back().args.find('|') + 1), "15");
    const auto texts = m_recorder->CallsNamed("show_xy");
    ASSERT_EQ(texts.size(), 2u);
    // The header comes first, at 841.89 - 20 - 10, and is centred by its own width of 20.
    EXPECT_EQ(texts[0].args, "Head|287.638|811.89");
    // Lowered by the header, placed at the title size, not the chosen one.
    EXPECT_EQ(texts[1].args, std::string(60, 'c') + "|72.6378|791.89");
    const auto images = m_recorder->CallsNamed("fit_image");
    ASSERT_EQ(images.size(), 1u);
    // The picture is placed by its lower left corner: 841.89 - 20 - 31 puts its top edge at the
    // top margin.
    EXPECT_EQ(images[0].args, "4|30|790.89");
    EXPECT_TRUE(m_recorder->CallsNamed("create_bookmark").empty());
}

TEST_F(PdfTableTest, CaptionFontFailuresAreKeptNotThrown) {
    auto exportObject = Make();
    m_recorder->RefuseOn("load_font", 1);
    EXPECT_FALSE(exportObject->WriteTableCaption(m_info, true));
    // The refused load above was a single one, so this call gets as far as the text, where the
    // exception is caught and its number kept.
    m_recorder->FailOn("show_xy", 1, 2100, "bad text");
    EXPECT_FALSE(exportObject->WriteTableCaption(m_info, true));
    EXPECT_EQ(exportObject->GetErrorNumber(), 2100);
}

TEST_F(PdfTableTest, RealTableReadsBackWithTitleRowOnEveryPage) {
    const std::string target = m_folder / "table.pdf";
    m_info.caption = Cp("Бисер (2.00 x 2.00 мм)");
    auto writer = Real();
    CPdfExport& exportObject = *m_real;
    ASSERT_EQ(writer->begin_document(target, ""), 1);
    const int font = exportObject.LoadFace(m_data.colorListFont.m_face);
    ASSERT_GE(font, 0);
    const CString title = "fittextline={position=center font=" + std::to_string(font) + " fontsize=10} colspan=1";
    // A table handle of -1 starts a new table; each call returns the handle that the next one
    // needs.
    int table = writer->add_table_cell(-1, 1, 1, Cp("Число"), title);
    table = writer->add_table_cell(table, 2, 1, Cp("Вид цвета"), title);
    // Row 1 holds the titles, so table rows 2 to 101 carry the texts Row 1 to Row 100.
    for (int row = 2; row <= 101; ++row) {
        const CString cell = "colwidth=50% fittextline={font=" + std::to_string(font) +
                             " fontsize=10} matchbox={fillcolor={rgb 1.0 1.0 0.6}}";
        table = writer->add_table_cell(table, 1, row, "Row " + std::to_string(row - 1), cell);
        table = writer->add_table_cell(table, 2, row, "", cell);
    }
    ASSERT_TRUE(exportObject.FitTable(table, m_info));
    writer->delete_table(table, "");
    // The suspended pages must be closed before end_document, since a page left open fails the
    // document.
    exportObject.CloseAllPages();
    writer->end_document("");
    ASSERT_EQ(writer->LastError(), nullptr);
    const int pages = std::stoi(platform::testing::PdfInfo(target)["Pages"]);
    // At least two pages are required, or the loop below would prove nothing about repetition.
    ASSERT_GE(pages, 2);
    const std::string all = platform::testing::PdfText(target);
    // The line break keeps Row 10 or Row 100 from passing for Row 1.
    EXPECT_NE(all.find("Row 1\n"), std::string::npos);
    EXPECT_NE(all.find("Row 100"), std::string::npos);
    for (int page = 1; page <= pages; ++page) {
        const std::string text = platform::testing::PdfText(target, page);
        EXPECT_NE(text.find("Бисер (2.00 x 2.00 мм)"), std::string::npos) << page;
        EXPECT_NE(text.find("Число"), std::string::npos) << page;
    }
}

} // namespace
