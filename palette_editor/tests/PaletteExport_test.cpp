/*
 * Tests the PDF export of a palette, from the stored layout record to the finished document. Tests
 * that look at single library calls go through Fill, which loads the list, and Record, which runs
 * CPdfGen against a PdfRecorder; others let CPdfGen write a real file and read it back with PDF
 * tools. Fill has to come before the export, since the generator takes its rows and column widths
 * from the list. The rest cover the rules around the export: how the layout is stored, and what
 * the layout dialog accepts or refuses.
 */
#include "foundation/SerializeValue.h"
#include "foundation/StringResources.h"
#include "palette_editor/PaletteExportData.h"
#include "palette_editor/PdfGen.h"
#include "palette_editor/PdfLayoutRules.h"
#include "palette_editor/tests/EditorTestSupport.h"
#include "platform/pdf/PdfLib.h"
#include "platform/testing/PdfRecorder.h"
#include "platform/testing/Artifacts.h"
#include "platform/testing/PdfReadBack.h"

#include <fstream>
#include <set>
#include <sstream>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

using namespace editor_test;
using namespace tintarium;
using platform::pdf::PdfRecorder;

namespace {

// Members are destroyed in reverse order, so the generator goes before the list it was built on.
// The list is shared by the exports of one test, which may fill it again in between.
class PaletteExport : public EditorTest {
protected:
    // A list of `colours` rows with three columns of equal width.
    void Fill(int colours) {
        ::CColorSet palette;
        // The cast wraps the red part, so colour 256 has red 0 again. The code does not repeat: it
        // runs from K1000 for the first colour to K4999 for the 4000th.
        for (int i = 0; i < colours; ++i) {
            CPaletteColor c = Color(static_cast<BYTE>(i), 128, 0, "K" + std::to_string(1000 + i));
            c.m_nick = Cp("Описание");
            palette.AddColor(c);
        }
        m_list.SetColumns({{COLUMN_MFG, kSharedWidth}, {COLUMN_DESCRIPTION, kSharedWidth}, {COLUMN_GLOSS, 0}});
        m_list.RebuildColumns(300);
        // Set after the rebuild, so that the columns stand at 100 each whatever widths the rebuild
        // gave them; the third was declared with 0.
        for (int k = 0; k < 3; ++k)
            m_list.SetHeaderWidth(k, 100);
        m_list.SetColorSet(palette, false);
    }
    // Runs the export into a recorder; the recorder stays for the checks.
    bool Record(const CPaletteExportData& layout, const std::function<void(PdfRecorder&)>& setUp = {}) {
        // The raw pointer is taken before the recorder is moved into the generator, which owns it
        // from then on. Queued answers and failures have to be in place before Export runs.
        auto recorder = std::make_unique<PdfRecorder>();
        m_recorder = recorder.get();
        if (setUp)
            setUp(*recorder);
        // Replacing m_gen destroys the last generator together with its recorder, so the calls of
        // an earlier Record can no longer be asked for; Calls hands out copies.
        m_gen = std::make_unique<CPdfGen>(m_list, layout, "pal", std::move(recorder));
        m_gen->m_progress = nullptr;
        return m_gen->Export(Path("out.pdf"));
    }
    std::vector<PdfRecorder::Call> Calls(const char* name) const { return m_recorder->CallsNamed(name); }

    CColorListModel m_list{"ExportTestList"};
    std::unique_ptr<CPdfGen> m_gen;
    // Not owned: it points at the recorder held by the generator in m_gen, and is null until the
    // first Record.
    PdfRecorder* m_recorder = nullptr;
};

// Reads in binary, so that two states of a file can be compared byte for byte. A file that does
// not open gives an empty text.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST_F(PaletteExport, RecordRoundTripWithoutTheTarget) {
    CPaletteExportData data;
    data.m_elements[2] = {"Courier-Bold", 14, 1, RGB(1, 2, 3)};
    data.m_margin = 12;
    data.m_showTitle = 0;
    data.m_creator = Cp("Создатель");
    data.m_headerText = "head";
    data.m_targetPath = "/tmp/x.pdf";
    ASSERT_TRUE(data.Save());
    // A fresh record, so the values checked below come from the store and not from the fields set
    // above.
    CPaletteExportData back;
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.m_elements[2].m_face, "Courier-Bold");
    EXPECT_EQ(back.m_elements[2].m_size, 14);
    EXPECT_EQ(back.m_elements[2].m_orientation, 1);
    EXPECT_EQ(back.m_elements[2].m_color, RGB(1, 2, 3));
    // Element 0 was not changed before saving and comes back with the default face.
    EXPECT_EQ(back.m_elements[0].m_face, "Arial");
    EXPECT_EQ(back.m_margin, 12);
    EXPECT_EQ(back.m_showTitle, 0);
    EXPECT_EQ(back.m_creator, Cp("Создатель"));
    EXPECT_EQ(back.m_headerText, "head");
    EXPECT_TRUE(back.m_targetPath.empty());

    // Nine bytes that are no stored record. Load has to report the failure and also drop what the
    // earlier Load put in: margin 12 goes back to 30, and the creator is empty.
    const BYTE damaged[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    foundation_detail::StoreSerializedBytes(CPaletteExportData::kValueName, damaged, sizeof damaged);
    EXPECT_FALSE(back.Load());
    EXPECT_EQ(back.m_margin, 30);
    EXPECT_EQ(back.m_elements[2].m_face, "Arial");
    EXPECT_TRUE(back.m_creator.empty());
}

TEST_F(PaletteExport, BandsPagesAndTheTableBox) {
    CPaletteExportData layout;
    // With the default margin of 30 each band is 40 high; a header or footer text adds 9 to its
    // own side only.
    EXPECT_EQ(CPdfGen::TopBand(layout), 40);
    EXPECT_EQ(CPdfGen::BottomBand(layout), 40);
    layout.m_headerText = "h";
    EXPECT_EQ(CPdfGen::TopBand(layout), 49);
    EXPECT_EQ(CPdfGen::BottomBand(layout), 40);
    layout.m_footerText = "f";
    EXPECT_EQ(CPdfGen::BottomBand(layout), 49);

    Fill(2);
    ASSERT_TRUE(Record(CPaletteExportData{}));
    ASSERT_EQ(Calls("fit_table").size(), 1u);
    // The table box on the 595 x 842 page: 30 from the sides gives 30 and 565, 40 from the bottom
    // and top gives 40 and 802.
    EXPECT_EQ(Calls("fit_table")[0].args, "1|30|40|565|802");
    EXPECT_EQ(Calls("begin_page_ext")[0].options, "width=595.000000 height=842.000000");

    CPaletteExportData landscape;
    // The colour table's orientation decides for the page. Width and height change places, and the
    // upper right corner of the box becomes 842 - 30 = 812 and 595 - 40 = 555.
    landscape.m_elements[CPaletteExportData::ColorTable].m_orientation = 1;
    // "_boxfull" is the library's answer for a table that needs another box, so one queued answer
    // makes the export begin a second page.
    ASSERT_TRUE(Record(landscape, [](PdfRecorder& r) { r.QueueAnswer("fit_table", "_boxfull"); }));
    ASSERT_EQ(Calls("begin_page_ext").size(), 2u);
    for (const auto& call : Calls("begin_page_ext"))
        EXPECT_EQ(call.options, "width=842.000000 height=595.000000");
    EXPECT_EQ(Calls("fit_table")[0].args, "1|30|40|812|555");
    // The feet are written once the count is known.
    const auto resumes = Calls("resume_page");
    ASSERT_EQ(resumes.size(), 2u);
    EXPECT_EQ(resumes[1].options, "pagenumber 2");
    bool pageLine = false;
    for (const auto& call : Calls("fit_textline"))
        pageLine = pageLine || call.args.find(Cp("Страница 2 из 2")) != std::string::npos;
    EXPECT_TRUE(pageLine);
}

TEST_F(PaletteExport, ColumnsCellsAndColours) {
    // The first share is the swatch's, and the shares add up to 100: 7 + 3 x 31, or 6 + 2 x 47.
    // Widths that are all zero are shared out evenly, and without columns the swatch takes
    // everything.
    EXPECT_EQ(CPdfGen::ColumnPercents({100, 100, 100}), (std::vector<int>{7, 31, 31, 31}));
    EXPECT_EQ(CPdfGen::ColumnPercents({0, 0}), (std::vector<int>{6, 47, 47}));
    EXPECT_EQ(CPdfGen::ColumnPercents({}), std::vector<int>{100});
    // 128 / 255 is 0.502, which one decimal place turns into 0.5.
    EXPECT_EQ(FormatRgbComponents(RGB(255, 128, 0), 1), "1.0 0.5 0.0");
    // Style words after a hyphen become a comma list, with Oblique as Italic; a face already in
    // the comma form passes unchanged.
    EXPECT_EQ(CPdfGen::WriterFace("Courier-BoldOblique"), "Courier,Bold,Italic");
    EXPECT_EQ(CPdfGen::WriterFace("Helvetica-Oblique"), "Helvetica,Italic");
    EXPECT_EQ(CPdfGen::WriterFace("Arial,Bold"), "Arial,Bold");

    Fill(1);
    // Changed in the list after Fill and before the export, so the swatch cell below has to show
    // this colour and not the one Fill gave.
    m_list.GetItemEntry(0)->m_color = CRgbColor(255, 128, 0);
    ASSERT_TRUE(Record(CPaletteExportData{}));
    const auto cells = Calls("add_table_cell");
    // Header row of four cells, then the swatch and three text cells.
    ASSERT_EQ(cells.size(), 8u);
    // A handle of -1 asks the library for a new table; column, row and text follow.
    EXPECT_EQ(cells[0].args, "-1|1|1|" + Cp("Цвет"));
    EXPECT_EQ(cells[4].options, "colwidth=7% fittextline={font=0 fontsize=9} matchbox={fillcolor={rgb 1.0 0.5 0.0}}");
    EXPECT_NE(cells[5].options.find("colwidth=31%"), std::string::npos);
    EXPECT_EQ(Calls("add_textflow")[0].options, "font=0 fontsize=9 fillcolor={rgb 0.000000 0.000000 0.000000}");
}

// Columns give way before a text is cut, as the recorder's widths (half a point per character and point of size)
// show it: a wide column gets its need and the others the rest; columns too wide together get a smaller type, down
// to three quarters; beyond that further tables, each led by the swatch and the code column.
TEST_F(PaletteExport, ColumnsGiveWayBeforeATextIsCut) {
    // Reads a length from an option list, either in points or as a percentage of room: 7% of 535
    // is 37.45. An absent key gives -1, which fails the comparisons below.
    const auto width = [](const std::string& options, const char* key, double room) {
        const size_t at = options.find(key);
        if (at == std::string::npos)
            return -1.0;
        const std::string value = options.substr(at + std::strlen(key), options.find(' ', at) - at - std::strlen(key));
        return value.ends_with("%") ? room * std::atof(value.c_str()) / 100 : std::atof(value.c_str());
    };
    // The numbers follow from 535 points of table width, 9 point type and 4 points added to each
    // text. Thirty characters need 30 x 4.5 + 4 = 139 points, and four such columns, 556, are too
    // wide; at 8.2 points they need 127 each, 508 together, and the swatch still fits. A text of
    // 55 characters needs 251.5, so beside the swatch (22) and a code of 10 characters (49) there
    // is room for only one, which makes three tables.
    const struct {
        const char* name;
        size_t code, others; // characters of the code and of the three other texts
        int tables;
        double size;
    } cases[] = {
        {"in proportion", 5, 5, 1, 9},
        {"one wide column", 50, 5, 1, 9},
        {"a smaller type", 30, 30, 1, 8.2},
        {"more tables", 10, 55, 3, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(1);
        m_list.SetColumns({{COLUMN_MFG, kSharedWidth},
                           {COLUMN_DESCRIPTION, kSharedWidth},
                           {COLUMN_GLOSS, kSharedWidth},
                           {COLUMN_ARTICLE, kSharedWidth}});
        m_list.RebuildColumns(400);
        for (int k = 0; k < 4; ++k)
            m_list.SetHeaderWidth(k, 100);
        CPaletteColor& color = *m_list.GetItemEntry(0);
        color.m_mfgCode = std::string(c.code, 'K');
        color.m_nick = color.m_shine = color.m_article = std::string(c.others, 'x');
        ASSERT_TRUE(Record(CPaletteExportData{}));
        const auto flows = Calls("add_textflow");
        size_t flow = 0;
        int tables = 0;
        for (const auto& cell : Calls("add_table_cell")) {
            // The swatch's title in column 1, row 1 stands once in each table, so counting it
            // counts the tables.
            if (cell.args.ends_with("|1|1|" + Cp("Цвет")))
                ++tables;
            const double size = std::atof(cell.options.substr(cell.options.find("fontsize=") + 9).c_str());
            if (cell.options.find("matchbox") != std::string::npos) {
                EXPECT_NEAR(size, c.size, 0.1);
                // 535 is the page width of 595 less two margins of 30. The swatch column must hold
                // its four-letter title: 4 x 9 x 0.5 + 4 = 22 points.
                EXPECT_GE(width(cell.options, "colwidth=", 535), 4 * size * 0.5 + 4);
            }
            if (cell.options.find("textflow=") == std::string::npos)
                continue;
            // Flows and the cells that use them are recorded in the same order, so the next flow
            // belongs to this cell. Skipping three characters drops the "-1|" before the text. The
            // texts are in code page 1251, one byte to a character, so the size is the number of
            // characters.
            ASSERT_LT(flow, flows.size());
            const std::string text = flows[flow++].args.substr(3);
            const double flowSize =
                std::atof(flows[flow - 1].options.substr(flows[flow - 1].options.find("fontsize=") + 9).c_str());
            EXPECT_GE(width(cell.options, "colwidth=", 535), text.size() * flowSize * 0.5 + 4) << text;
        }
        EXPECT_EQ(tables, c.tables);
        // No flow may be left over: each text made was also put into a cell.
        EXPECT_EQ(flow, flows.size());
        // Each table begins with the code after the swatch.
        for (const auto& cell : Calls("add_table_cell"))
            if (cell.args.find("|2|1|") != std::string::npos)
                EXPECT_TRUE(cell.args.ends_with(Cp("MFG код"))) << cell.args;
    }
}

TEST_F(PaletteExport, EmptyPaletteAndDocumentInformation) {
    Fill(0);
    CPaletteExportData layout;
    layout.m_author = "me";
    ASSERT_TRUE(Record(layout));
    EXPECT_EQ(m_recorder->PageCount(), 1);
    // Without colours the header row is still written: the swatch's title and three others.
    EXPECT_EQ(Calls("add_table_cell").size(), 4u);
    const auto info = Calls("set_info");
    ASSERT_EQ(info.size(), 1u);
    // Only the author was set; the fields left empty are not passed on.
    EXPECT_EQ(info[0].args, "Author|me");
    EXPECT_TRUE(m_recorder->DocumentEnded());
}

TEST_F(PaletteExport, FailuresWriteNothingAndTellTheirText) {
    Fill(3);
    EXPECT_FALSE(Record(CPaletteExportData{}, [](PdfRecorder& r) { r.FailOn("fit_table", 1, 3424, "too high"); }));
    EXPECT_EQ(m_gen->GetErrorNumber(), 3424);
    // For this number the message is made of the code and string 327, not of the library's own
    // words.
    EXPECT_EQ(FormatPdfExportError(m_gen->GetErrorNumber(), m_gen->GetErrorText()),
              Cp("Код ошибки PDF экспорта 3424\n") + LoadResString(327));
    // The document was not closed as if it were whole.
    EXPECT_FALSE(m_recorder->DocumentEnded());

    EXPECT_FALSE(Record(CPaletteExportData{}, [](PdfRecorder& r) { r.FailOn("add_textflow", 2, 2100, "flow"); }));
    EXPECT_EQ(m_gen->GetErrorNumber(), 2100);
    EXPECT_EQ(m_gen->GetErrorText(), "flow");
    EXPECT_FALSE(m_recorder->DocumentEnded());
    // A refused table font is a failure without a library error.
    EXPECT_FALSE(Record(CPaletteExportData{}, [](PdfRecorder& r) { r.RefuseOn("load_font", 1); }));
    EXPECT_EQ(m_gen->GetErrorNumber(), 0);
    // Number 0 comes with an empty error text, so the message is the code line alone.
    EXPECT_EQ(FormatPdfExportError(0, m_gen->GetErrorText()), Cp("Код ошибки PDF экспорта 0\n"));
    // "_error" comes back as an ordinary answer and not as a library failure, so the export has to
    // look at the word itself.
    EXPECT_FALSE(Record(CPaletteExportData{}, [](PdfRecorder& r) { r.QueueAnswer("fit_table", "_error"); }));
    EXPECT_FALSE(m_recorder->DocumentEnded());
}

TEST_F(PaletteExport, RealDocumentHeadersOnEveryPageAndOldFileKeptOnFailure) {
    // Enough rows for more than one page, as the check on the page count makes sure; on a single
    // page a repeated header could not be seen.
    Fill(150);
    CPaletteExportData layout;
    layout.m_headerText = "Head";
    CPdfGen gen(m_list, layout, "pal");
    gen.m_progress = nullptr;
    const CString target = Path("real.pdf");
    ASSERT_TRUE(gen.Export(target)) << gen.GetErrorNumber() << " " << gen.GetErrorText();
    const int pages = std::stoi(platform::testing::PdfInfo(target)["Pages"]);
    ASSERT_GT(pages, 1);
    for (int d = 1; d <= pages; ++d) {
        const std::string text = platform::testing::PdfText(target, d);
        EXPECT_NE(text.find("Цвет"), std::string::npos) << d;
        EXPECT_NE(text.find("Страница " + std::to_string(d) + " из " + std::to_string(pages)), std::string::npos) << d;
        EXPECT_NE(text.find("Head"), std::string::npos) << d;
    }
    // The last row's code: 1000 + 149.
    EXPECT_NE(platform::testing::PdfText(target).find("K1149"), std::string::npos);
    // Left for a look by eye.
    std::filesystem::copy_file(m_folder / "real.pdf",
                               platform::testing::ArtifactsFolder("palette_editor") / "palette.pdf",
                               std::filesystem::copy_options::overwrite_existing);

    // Taken before the failing export, which aims at the same path.
    const std::string before = ReadFile(m_folder / "real.pdf");
    // Margins that leave a box lower than one row: the table cannot be placed.
    layout.m_margin = 410;
    CPdfGen failing(m_list, layout, "pal");
    failing.m_progress = nullptr;
    EXPECT_FALSE(failing.Export(target));
    EXPECT_EQ(ReadFile(m_folder / "real.pdf"), before);

    // A folder that is not there: the file and the system's reason, in words.
    const CPaletteExportData defaults;
    CPdfGen nowhere(m_list, defaults, "pal");
    nowhere.m_progress = nullptr;
    EXPECT_FALSE(nowhere.Export(Path("no such folder/x.pdf")));
    // Turned into UTF-8 to be compared with the literals here. Only the start is fixed, the
    // sentence and the path on the next line; the reason after them is the system's.
    const std::string told =
        platform::Cp1251ToUtf8(FormatPdfExportError(nowhere.GetErrorNumber(), nowhere.GetErrorText()));
    EXPECT_EQ(told.rfind("Не удалось создать файл PDF\n" + platform::Cp1251ToUtf8(Path("no such folder/x.pdf")) + "\n", 0),
              0u)
        << told;
    EXPECT_GT(told.size(), std::string("Не удалось создать файл PDF\n").size() + 20) << told;
}

TEST_F(PaletteExport, AFullDiskIsToldWithItsReason) {
    // A disk of 64 KB of its own, seen by this test process only.
    const auto disk = m_folder / "disk";
    std::filesystem::create_directories(disk);
    // unshare gives the process a mount table of its own, and making the root private keeps the
    // new disk from spreading to the rest of the system, so the order of the three calls matters.
    // They need rights a test run may lack; the test is then skipped.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no private mount of a small disk here";
    // A thousand rows make a document larger than 64 KB, so the file can be created but not
    // written to its end. That is why the message below speaks of writing, where a folder that is
    // not there gives one about creating.
    Fill(1000);
    const CPaletteExportData defaults;
    CPdfGen gen(m_list, defaults, "pal");
    gen.m_progress = nullptr;
    const CString target = platform::FromOsPath((disk / "full.pdf").string());
    EXPECT_FALSE(gen.Export(target));
    const std::string told = platform::Cp1251ToUtf8(FormatPdfExportError(gen.GetErrorNumber(), gen.GetErrorText()));
    // Unmounted as soon as the message is taken, because a folder that is still a mount point
    // cannot be removed.
    umount(disk.c_str());
    EXPECT_EQ(told.rfind("Не удалось записать файл PDF\n" + (disk / "full.pdf").string() + "\n", 0), 0u) << told;
    EXPECT_NE(told.find("На диске нет свободного места"), std::string::npos) << told;
}

// The document properties set with the layout are written (they once failed every palette PDF), and column
// titles wider than their columns are made smaller, never run into each other.
TEST_F(PaletteExport, RealDocumentWithPropertiesAndNarrowColumns) {
    Fill(12);
    m_list.SetColumns({{COLUMN_DESCRIPTION, kSharedWidth},
                       {COLUMN_BEADS_PACKAGE, kSharedWidth},
                       {COLUMN_GLOSS, kSharedWidth},
                       {COLUMN_PACKAGE_PRICE, kSharedWidth}});
    m_list.RebuildColumns(300);
    for (int k = 0; k < 4; ++k)
        m_list.SetHeaderWidth(k, 10);
    CPaletteExportData layout;
    layout.m_title = Cp("Палитра «Лето»");
    layout.m_author = Cp("Мастер");
    layout.m_creator = "Tintarium";
    for (CPdfTextStyle& style : layout.m_elements)
        style.m_face = "Century";
    const CString target = (platform::testing::ArtifactsFolder("pdf") / "palette.pdf").string();
    for (int run = 0; run < 2; ++run) {
        // The stored layout is used again by the next export: it must work twice.
        CPdfGen gen(m_list, layout, "pal");
        gen.m_progress = nullptr;
        ASSERT_TRUE(gen.Export(target)) << run << ": " << gen.GetErrorNumber() << " " << gen.GetErrorText();
    }
    auto info = platform::testing::PdfInfo(target);
    EXPECT_EQ(info["Title"], "Палитра «Лето»");
    EXPECT_EQ(info["Author"], "Мастер");
    EXPECT_EQ(info["Creator"], "Tintarium");
    // Starts at -1, so that a tool that did not run is not taken for a success. qpdf gives 0 for a
    // file without errors or warnings.
    int code = -1;
    platform::testing::RunTool({"qpdf", "--check", target}, &code);
    EXPECT_EQ(code, 0);
    for (const auto& [name, embedded] : platform::testing::PdfFontsEmbedded(target))
        EXPECT_TRUE(embedded) << name;
    const std::string text = platform::testing::PdfText(target, 1);
    // Each title stands apart: none runs into the next.
    EXPECT_EQ(text.find("ОписаБусинок"), std::string::npos) << text;
    EXPECT_NE(text.find("Описание"), std::string::npos) << text;
    EXPECT_NE(text.find("2000"), std::string::npos);
    // Rows as high as their text: each colour's description on a line of its own.
    size_t lines = 0;
    for (size_t at = text.find("Описание"); at != std::string::npos; at = text.find("Описание", at + 1))
        ++lines;
    // Twelve rows and the column's title, which is the same word.
    EXPECT_EQ(lines, 13u) << text;
}

// A palette of 4,000 colours is written whole: every row's code and description read back from the document, the
// header on every page.
TEST_F(PaletteExport, FourThousandColoursReadBackWhole) {
    constexpr int kColours = 4000;
    Fill(kColours);
    const CPaletteExportData defaults;
    CPdfGen gen(m_list, defaults, "pal");
    gen.m_progress = nullptr;
    const CString target = Path("large.pdf");
    ASSERT_TRUE(gen.Export(target)) << gen.GetErrorNumber() << " " << gen.GetErrorText();
    const int pages = std::stoi(platform::testing::PdfInfo(target)["Pages"]);
    // -raw gives the text in the order of the page's content instead of rebuilding the layout,
    // which is enough for counting words.
    const std::string text = platform::testing::RunTool({"pdftotext", "-raw", "-enc", "UTF-8", target, "-"});
    // The set drops repeats, so its size shows that each code is there at least once. A row
    // written twice would show in descriptions, which counts repeats.
    std::set<std::string> codes;
    size_t descriptions = 0, titles = 0;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        // Sizes are in bytes: a code is K and four digits.
        if (word.size() == 5 && word[0] == 'K')
            codes.insert(word);
        descriptions += word == "Описание" ? 1 : 0;
        titles += word == "Цвет" ? 1 : 0;
    }
    EXPECT_EQ(codes.size(), static_cast<size_t>(kColours));
    EXPECT_EQ(codes.count("K1000") + codes.count("K4999"), 2u);
    // The description column's title is the same word: once a page beside the rows.
    EXPECT_EQ(descriptions, static_cast<size_t>(kColours + pages));
    EXPECT_EQ(titles, static_cast<size_t>(pages));
}

// The export itself refuses a face it cannot use before the document begins; the old file stays.
TEST_F(PaletteExport, AFaceThatCannotBeUsedStopsTheExportBeforeItBegins) {
    Fill(3);
    CPaletteExportData layout;
    layout.m_elements[CPaletteExportData::ColorTable].m_face = "NoSuchFace";
    const CString target = Path("refused.pdf");
    {
        // The end of the scope closes the stream, so the old contents are in the file before the
        // export runs.
        std::ofstream old(target);
        old << "old";
    }
    CPdfGen gen(m_list, layout, "pal");
    gen.m_progress = nullptr;
    EXPECT_FALSE(gen.Export(target));
    EXPECT_NE(gen.GetErrorText().find("'NoSuchFace'"), CString::npos);
    EXPECT_EQ(ReadFile(target), "old");
}

TEST_F(PaletteExport, LayoutDialogRules) {
    EXPECT_EQ(GetPdfFontNames().size(), 22u);
    // The second argument is the row to fall back on. Upper and lower case count, so the face in
    // small letters is not found and gives 3.
    EXPECT_EQ(FindLayoutFace("Tahoma,Bold", 3), 17);
    EXPECT_EQ(FindLayoutFace("tahoma,bold", 3), 3);
    EXPECT_EQ(GetLayoutElementName(4), Cp("Список цветов палитры"));
    // 114 + 114 + 58 + 114 = 400: the columns use up the whole width.
    EXPECT_EQ(GetLayoutColumnWidths(400), (std::array<int, 4>{114, 114, 58, 114}));

    CPaletteExportData data;
    data.m_elements[1].m_orientation = 1;
    // Without a target path the layout is refused, and the record has to stay as it was, with
    // margin 30 and not 20.
    CLayoutOk ok = AcceptLayout(data, 20, false);
    EXPECT_FALSE(ok.accepted);
    EXPECT_EQ(ok.refusal, 344u);
    EXPECT_EQ(data.m_margin, 30);
    data.m_targetPath = "/t.pdf";
    // The last argument is true for portrait: false sets the colour table's orientation to 1, true
    // sets it to 0. Element 1 keeps its own orientation either way.
    ok = AcceptLayout(data, 20, false);
    EXPECT_TRUE(ok.accepted);
    EXPECT_EQ(data.m_margin, 20);
    EXPECT_EQ(data.m_elements[4].m_orientation, 1);
    EXPECT_EQ(data.m_elements[1].m_orientation, 1);
    AcceptLayout(data, 20, true);
    EXPECT_EQ(data.m_elements[4].m_orientation, 0);
    EXPECT_EQ(data.m_elements[1].m_orientation, 1);

    // Every offered face embeds; a face that cannot be used is refused by name, the file choice not reopened.
    for (const CString& face : GetPdfFontNames())
        EXPECT_TRUE(platform::pdf::CanEmbedFace(CPdfGen::WriterFace(face))) << face;
    data.m_elements[CPaletteExportData::ColorTable].m_face = "NoSuchFace";
    ok = AcceptLayout(data, 20, true);
    EXPECT_FALSE(ok.accepted);
    // With number 0 the reason stands in refusalText, which names both the face and the element
    // that uses it.
    EXPECT_EQ(ok.refusal, 0u);
    EXPECT_NE(ok.refusalText.find("'NoSuchFace'"), CString::npos) << ok.refusalText;
    EXPECT_NE(ok.refusalText.find(Cp("Список цветов палитры")), CString::npos) << ok.refusalText;
    data.m_elements[CPaletteExportData::HeaderText].m_face = "NoSuchFace"; // no header text: not written
    data.m_elements[CPaletteExportData::ColorTable].m_face = "Arial";
    EXPECT_TRUE(AcceptLayout(data, 20, true).accepted);

    SetRememberedLayoutRow(3);
    EXPECT_EQ(GetRememberedLayoutRow(), 3);
    // The remembered row outlives this test, so it is put back to 0.
    SetRememberedLayoutRow(0);
}
