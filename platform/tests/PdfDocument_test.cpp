// Documents written through the libharu writer and read back with poppler's tools.

#include "platform/CodePage.h"
#include "platform/pdf/PdfBmp.h"
#include "platform/pdf/PdfLib.h"
#include "platform/testing/PdfReadBack.h"
#include "platform/testing/PdfRecorder.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform::pdf {
namespace {

using platform::testing::Cp;
using platform::testing::PdfInfo;
using platform::testing::PdfText;
using platform::testing::RenderPdfPage;
using platform::testing::TempFolder;

// Gives each test its own folder and a library object with no document begun. Library calls report
// trouble through LastError rather than by throwing, so tests look there straight after the call
// they judge. Later calls that succeed are expected to clear it: some tests provoke an error on
// purpose and still pass NoError further on.
class PdfDocumentTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs with an empty folder
    // path.
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        m_pdf = CreatePdfLib();
    }
    // Opens the document before loading the font, as the font belongs to it. The ASSERT macros
    // leave this helper only, not the calling test. Option strings in the table and link tests say
    // font=0, which counts on this load coming first and being given handle 0.
    void Begin(const std::string& options = "") {
        ASSERT_EQ(m_pdf->begin_document(Path(), options), 1);
        m_font = m_pdf->load_font("Arial", "cp1251", "");
        ASSERT_GE(m_font, 0);
    }
    // Does not stop the test. The text is read only when an error exists, so a null pointer is not
    // followed.
    void NoError() const {
        const PdfError* e = m_pdf->LastError();
        EXPECT_EQ(e, nullptr) << (e ? e->text : "");
    }
    // A4 upright in points.
    void Page() { m_pdf->begin_page_ext(595, 842, ""); }
    // Ends the page before the document, since end_document with an open page is an error.
    // Checking after each call shows which of the two went wrong.
    void EndAll() {
        m_pdf->end_page_ext("");
        NoError();
        m_pdf->end_document("");
        NoError();
    }
    // Usable before begin_document too, which lets a test put an old file in the way first.
    std::string Path() const { return m_folder / "doc.pdf"; }

    // Declared before m_pdf and so destroyed after it: a library object that still has a document
    // open goes away while the folder object exists.
    TempFolder m_folder;
    std::unique_ptr<IPdfLib> m_pdf;
    // Stays -1 in tests that open the document themselves instead of through Begin.
    int m_font = -1;
};

// Covers text such as "page 1 of 3", which needs the page count before the first page is finished:
// all pages are begun and set aside, then reopened one by one, filled and ended.
TEST_F(PdfDocumentTest, SuspendedPagesResumeInOrderWithSizeRotationAndText) {
    Begin();
    // Leaves three empty pages suspended. The next page may begin because suspending closes the
    // current one without ending it.
    for (int i = 0; i < 3; ++i) {
        m_pdf->begin_page_ext(595, 842, "");
        m_pdf->suspend_page("");
        NoError();
    }
    for (int i = 1; i <= 3; ++i) {
        // Page numbers in the option count from 1, hence the shifted loop bounds compared with the
        // loop above.
        m_pdf->resume_page("pagenumber " + std::to_string(i));
        NoError();
        // A PDF page starts with fresh text state, so the font is chosen again after each resume.
        m_pdf->setfont(m_font, 12);
        m_pdf->show_xy(Cp("Страница ") + std::to_string(i) + Cp(" из 3"), 40, 40);
        // Turning just the middle page shows that the option reaches the page being ended and not
        // its neighbours.
        m_pdf->end_page_ext(i == 2 ? "rotate=90" : "");
        NoError();
    }
    m_pdf->end_document("");
    NoError();
    // Not const, because operator[] is used: a key the tool did not print reads as an empty string
    // and fails the comparison.
    auto info = PdfInfo(Path());
    EXPECT_EQ(info["Pages"], "3");
    EXPECT_NE(info["Page size"].find("595 x 842"), std::string::npos) << info["Page size"];
    // pdfinfo pads the page number to four places, which is why the key holds four blanks before
    // the 2.
    EXPECT_EQ(PdfInfo(Path(), "", 2)["Page    2 rot"], "90");
    EXPECT_NE(PdfText(Path(), 1).find("Страница 1 из 3"), std::string::npos);
    EXPECT_NE(PdfText(Path(), 3).find("Страница 3 из 3"), std::string::npos);
    // Arial was asked for, yet the file must carry LiberationSans, the face that stands in for it
    // here.
    const std::string fonts = platform::testing::RunTool({"pdffonts", Path()});
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("yes yes"), std::string::npos) << fonts; // embedded, subset
}

// Walks through four refused calls in one document. The order matters: each step uses the state
// that the refused call before it is expected to leave as it was.
TEST_F(PdfDocumentTest, PageCallsOutOfOrderRaise) {
    Begin();
    // No page exists yet, so there is nothing to resume.
    m_pdf->resume_page("pagenumber 1");
    ASSERT_NE(m_pdf->LastError(), nullptr);
    Page();
    // Page() has just opened a page, and a second one may not begin inside it.
    m_pdf->begin_page_ext(595, 842, "");
    ASSERT_NE(m_pdf->LastError(), nullptr);
    // PDF pages turn in steps of 90 degrees. The refused end is expected to leave the page open,
    // so that suspend_page below has a page to set aside.
    m_pdf->end_page_ext("rotate=45");
    ASSERT_NE(m_pdf->LastError(), nullptr);
    m_pdf->suspend_page("");
    m_pdf->end_document("");
    ASSERT_NE(m_pdf->LastError(), nullptr) << "a suspended page was never ended";
}

// Opens the document without Begin, so that no font is loaded before the cases run. A face string
// carries its styles after commas; an encoding may suit one face and not another, as "builtin"
// does with Symbol but not with Arial.
TEST_F(PdfDocumentTest, FontsLoadByFaceStyleAndEncoding) {
    ASSERT_EQ(m_pdf->begin_document(Path(), ""), 1);
    struct Case {
        const char* face;
        const char* encoding;
        bool loads;
    } cases[] = {
        {"Arial", "cp1251", true},   {"Arial,Bold", "cp1251", true}, {"Times New Roman,Bold,Italic", "cp1251", true},
        {"Arial", "winansi", true},  {"Arial", "macroman", true},    {"Symbol", "builtin", true},
        {"Arial", "builtin", false}, {"Arial", "ebcdic", false},     {"Arial", "cp932", false},
        {"Arial", "U+1251", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + c.encoding);
        const int font = m_pdf->load_font(c.face, c.encoding, "");
        // The handle's value is left open: zero or more means loaded, a negative one means
        // refused, and a refusal must leave an error as well.
        EXPECT_EQ(font >= 0, c.loads);
        if (!c.loads) {
            EXPECT_NE(m_pdf->LastError(), nullptr);
        }
    }
    // The style is part of what a handle stands for. If it were dropped while reading the face,
    // both calls could answer with the plain font.
    EXPECT_NE(m_pdf->load_font("Arial,Bold", "cp1251", ""), m_pdf->load_font("Arial", "cp1251", ""));
}

// Builds one table of 101 rows, then places it page after page until fit_table no longer answers
// "_boxfull". The table keeps its own position between calls, so every call passes the same box
// and options.
TEST_F(PdfDocumentTest, TableOverPagesRepeatsTheHeaderAndCountsRows) {
    Begin();
    int table = -1;
    // Handle -1 asks for a new table, and the returned handle goes into the next call. Column
    // comes before row, both counted from 1.
    table = m_pdf->add_table_cell(table, 1, 1, "Head", "colwidth=50% fittextline={font=0 fontsize=10}");
    table = m_pdf->add_table_cell(table, 2, 1, "Second", "colwidth=50% fittextline={font=0 fontsize=10}");
    // Row 1 is the header, so body rows start at 2: r = 0 puts "row1" in row 2, and r = 99 puts
    // "row100" in row 101.
    for (int r = 0; r < 100; ++r) {
        table =
            m_pdf->add_table_cell(table, 1, r + 2, "row" + std::to_string(r + 1), "fittextline={font=0 fontsize=10}");
        table = m_pdf->add_table_cell(table, 2, r + 2, "x", "fittextline={position=center font=0 fontsize=10}");
    }
    NoError();
    std::vector<std::string> answers;
    int rows = 0, pages = 0;
    // The limit of 50 keeps a table that makes no progress from looping for ever. The check on the
    // last answer would then fail.
    for (int guard = 0; guard < 50; ++guard) {
        Page();
        ++pages;
        answers.push_back(m_pdf->fit_table(table, 50, 100, 300, 400, "header=1 stroke={{line=other}}"));
        NoError();
        // Read after the fit and before the next one, as it tells the rows placed by the latest
        // call. The repeated header is not counted, so the sum must be 100, not 101 or more.
        rows += static_cast<int>(m_pdf->info_table(table, "rowcount"));
        m_pdf->end_page_ext("");
        if (answers.back() != "_boxfull")
            break;
    }
    m_pdf->delete_table(table, "");
    m_pdf->end_document("");
    NoError();
    // Three pages at least give one that is neither first nor last, so the header is also tested
    // in the middle of the table.
    ASSERT_GE(answers.size(), 3u);
    EXPECT_EQ(answers.back(), "_stop");
    for (size_t i = 0; i + 1 < answers.size(); ++i)
        EXPECT_EQ(answers[i], "_boxfull");
    EXPECT_EQ(rows, 100);
    // The header was added once, so finding it on the later pages shows that header=1 repeats it.
    for (int p = 1; p <= pages; ++p)
        EXPECT_NE(PdfText(Path(), p).find("Head"), std::string::npos) << "page " << p;
    EXPECT_NE(PdfText(Path(), pages).find("row100"), std::string::npos);
}

// A box that can never take the table must answer "_error" with a number that tells width from
// height, unlike "_boxfull", which invites another page.
TEST_F(PdfDocumentTest, TableOverflowGivesItsNumbers) {
    Begin();
    Page();
    // Two columns of 300 need 600 points, and the box is 500 wide.
    int wide = m_pdf->add_table_cell(-1, 1, 1, "a", "colwidth=300 fittextline={font=0 fontsize=10}");
    wide = m_pdf->add_table_cell(wide, 2, 1, "b", "colwidth=300 fittextline={font=0 fontsize=10}");
    EXPECT_EQ(m_pdf->fit_table(wide, 0, 0, 500, 500, ""), "_error");
    ASSERT_NE(m_pdf->LastError(), nullptr);
    EXPECT_EQ(m_pdf->LastError()->number, 3425);
    // Two rows of 40 point text do not go into a box 60 points high. With the first row repeated
    // as header, a new page would not help either, since no body row would ever fit under it.
    int high = m_pdf->add_table_cell(-1, 1, 1, "head", "fittextline={font=0 fontsize=40}");
    high = m_pdf->add_table_cell(high, 1, 2, "body", "fittextline={font=0 fontsize=40}");
    EXPECT_EQ(m_pdf->fit_table(high, 0, 0, 500, 60, "header=1"), "_error");
    ASSERT_NE(m_pdf->LastError(), nullptr);
    EXPECT_EQ(m_pdf->LastError()->number, 3424);
}

// Puts three flows on one page and reads the answers first, then checks the finished file twice:
// through its text for what was written, and through its pixels for the colour.
TEST_F(PdfDocumentTest, TextFlowAnswersAndInlineColour) {
    Begin();
    Page();
    const std::string base = "fontname=Arial fontsize=12 encoding=cp1251 fillcolor={rgb 0 0 0} charref "
                             "underline=false alignment=left";
    // A box lower than one line places nothing; a word wider than its box is broken over lines inside it.
    int tf = m_pdf->add_textflow(-1, "Extraordinarily", base);
    // The box is 5 points high and the font 12. As nothing is placed, the same flow can be fitted
    // again from its start in the next call, where the box is 30 points wide and has height to
    // spare.
    EXPECT_EQ(m_pdf->fit_textflow(tf, 50, 795, 500, 800, ""), "_boxempty");
    EXPECT_EQ(m_pdf->fit_textflow(tf, 50, 700, 80, 800, ""), "_stop");
    // A long text fills one box and goes on in the next.
    std::string words;
    for (int i = 0; i < 200; ++i)
        words += "word" + std::to_string(i) + " ";
    tf = m_pdf->add_textflow(-1, words, base);
    // About 1500 characters cannot fit in 200 by 80 points. The following call, with the same
    // handle and a larger box, takes up the text where this one stopped.
    EXPECT_EQ(m_pdf->fit_textflow(tf, 50, 600, 250, 680, "verticalalign=justify linespreadlimit=120%"), "_boxfull");
    EXPECT_EQ(m_pdf->fit_textflow(tf, 50, 50, 545, 580, ""), "_stop");
    // Inline tags change the colour; a tag that does not read stays as text.
    tf = m_pdf->add_textflow(
        -1, "<fillcolor={rgb 1 0 0}>\xDB\xDB\xDB\xDB\xDB\xDB<fillcolor={rgb 0 0 0}> <bogus=1> a&#x44F;",
        "fontname=Arial fontsize=40 encoding=cp1251 charref");
    NoError();
    EXPECT_EQ(m_pdf->fit_textflow(tf, 50, 300, 545, 400, ""), "_stop");
    EndAll();
    // Read once the document has ended, because the tools work on the finished file.
    const std::string text = PdfText(Path());
    // The unknown tag must come out letter for letter, while the character reference beside it
    // turns into its letter: U+044F is "я".
    EXPECT_NE(text.find("<bogus=1> aя"), std::string::npos) << text;
    EXPECT_NE(text.find("word199"), std::string::npos);
    // Every letter of the broken word is there, over several lines.
    const std::string broken = text.substr(0, text.find("word"));
    std::string letters;
    for (char c : broken)
        if (std::isalpha(static_cast<unsigned char>(c)))
            letters += c;
    EXPECT_EQ(letters, "Extraordinarily") << text;
    EXPECT_GE(std::count(broken.begin(), broken.end(), '\n'), 3) << text;
    const auto raster = RenderPdfPage(Path(), 1);
    ASSERT_GT(raster.width, 0);
    int red = 0;
    // The region is the upper part of the third flow's box, where its first line stands.
    // Coordinates are points from the lower left corner, as in the fit calls.
    for (int x = 50; x < 200; ++x)
        for (int y = 340; y < 400; ++y) {
            const auto p = raster.At(x, y);
            // Each comparison adds 0 or 1. The loose limits leave room for the blended pixels at
            // the edges of letters, and the large font makes sure that enough full ones remain.
            red += p[0] > 200 && p[1] < 60 && p[2] < 60;
        }
    EXPECT_GT(red, 100);
}

// Flows and table cells keep their own colours in one document: a flow continued after others starts again from
// its own options (not from another flow's, nor from an inline tag's), and cells alike but for their fill keep
// their fills.
TEST_F(PdfDocumentTest, FlowsAndCellsKeepTheirOwnColoursInOneDocument) {
    Begin();
    Page();
    const std::string look = "fontname=Arial fontsize=40 encoding=cp1251 fillcolor=";
    // The order of the next three calls is the point: the red flow is begun, another flow with an
    // inline tag comes between, and then the red one is continued.
    const int red = m_pdf->add_textflow(-1, "\xDB\xDB\xDB", look + "{rgb 1 0 0}");
    const int blue = m_pdf->add_textflow(-1, "\xDB\xDB\xDB<fillcolor={rgb 0 1 0}>\xDB\xDB\xDB", look + "{rgb 0 0 1}");
    // Passing an existing handle appends to that flow and returns the same handle. With empty
    // options the added letters must be red, neither blue nor the green of the tag before them.
    EXPECT_EQ(m_pdf->add_textflow(red, "\xDB\xDB\xDB", ""), red);
    EXPECT_EQ(m_pdf->fit_textflow(red, 50, 700, 545, 790, ""), "_stop");
    EXPECT_EQ(m_pdf->fit_textflow(blue, 50, 600, 545, 690, ""), "_stop");
    int table = -1;
    // Cells where row plus column is even are red: (1,1) and (2,2). The texts are empty, so colour
    // comes from the fills alone.
    for (int row = 1; row <= 2; ++row)
        for (int column = 1; column <= 2; ++column)
            table = m_pdf->add_table_cell(table, column, row, "",
                                          (row + column) % 2 == 0 ? "colwidth=50% matchbox={fillcolor={rgb 1 0 0}}"
                                                                  : "colwidth=50% matchbox={fillcolor={rgb 0 0 1}}");
    // The box is 200 points wide and each column takes half, so the columns run from 50 to 150 and
    // from 150 to 250.
    EXPECT_EQ(m_pdf->fit_table(table, 50, 300, 250, 500, ""), "_stop");
    NoError();
    EndAll();
    const auto raster = RenderPdfPage(Path(), 1);
    ASSERT_GT(raster.width, 0);
    // Pixels of pure red, green and blue in a region.
    const auto count = [&raster](int x0, int y0, int x1, int y1) {
        std::array<int, 3> n{};
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y) {
                const auto p = raster.At(x, y);
                for (int k = 0; k < 3; ++k)
                    n[k] += p[k] > 200 && p[(k + 1) % 3] < 60 && p[(k + 2) % 3] < 60;
            }
        return n;
    };
    const auto first = count(50, 700, 545, 790), second = count(50, 600, 545, 690);
    // The red flow may show no pure green or blue at all, while the second one must show both its
    // own blue and the green of its tag.
    EXPECT_GT(first[0], 100);
    EXPECT_EQ(first[1] + first[2], 0);
    EXPECT_GT(second[2], 100);
    EXPECT_GT(second[1], 100);
    EXPECT_EQ(second[0], 0);
    // The rows are 12 points high from the box's top: red and blue in turn, crosswise.
    EXPECT_EQ(count(60, 490, 140, 498)[0], 80 * 8);
    EXPECT_EQ(count(160, 490, 240, 498)[2], 80 * 8);
    EXPECT_EQ(count(60, 478, 140, 486)[2], 80 * 8);
    EXPECT_EQ(count(160, 478, 240, 486)[0], 80 * 8);
}

// Long words early in a long flow are broken over several lines each, in a narrow box and on into the next one:
// every letter arrives once and in order, and so does every word after them.
TEST_F(PdfDocumentTest, TextFlowBreaksLongWordsEarlyInALongFlowInOrder) {
    Begin();
    Page();
    const std::string base = "fontname=Arial fontsize=12 encoding=cp1251 alignment=left";
    std::string words;
    // Four words of 42 letters: a capital, 40 small ones and a Z. The capital and the Z mark both
    // ends, so a lost or swapped piece shows up.
    for (const char c : std::string("ABCD"))
        words += std::string(1, c) + std::string(40, static_cast<char>(std::tolower(c))) + "Z ";
    // Numbers 7, 57, 107, 157, 207 and 257 are followed by a further long word, so breaking is
    // also needed well after the start.
    for (int i = 0; i < 300; ++i)
        words += "w" + std::to_string(i) + (i % 50 == 7 ? " Long" + std::string(30, 'q') + "End " : " ");
    const int tf = m_pdf->add_textflow(-1, words, base);
    // A box 80 points wide cannot hold one of the long words on a line. It has to fill up, so that
    // the flow goes on to the next page.
    EXPECT_EQ(m_pdf->fit_textflow(tf, 50, 400, 130, 800, ""), "_boxfull");
    m_pdf->end_page_ext("");
    Page();
    std::string answer;
    // Five boxes of 80 points stand side by side on a page, 90 apart, from x = 50 to 490. The
    // limit of 20 boxes ends the loop if the flow makes no progress.
    for (int box = 0; box < 20 && answer != "_stop"; ++box) {
        answer = m_pdf->fit_textflow(tf, 50 + 90 * (box % 5), 50, 130 + 90 * (box % 5), 800, "");
        // A new page is begun after the fifth box only while text is left; otherwise the current
        // page stays open for EndAll.
        if (box % 5 == 4 && answer != "_stop") {
            m_pdf->end_page_ext("");
            Page();
        }
    }
    EXPECT_EQ(answer, "_stop");
    EndAll();
    // Line and word breaks differ between source and page, so both sides are compared without
    // blanks. Comparing the whole strings catches letters lost, doubled or moved.
    std::string expected, read;
    for (char c : words)
        if (!std::isspace(static_cast<unsigned char>(c)))
            expected += c;
    for (char c : PdfText(Path()))
        if (!std::isspace(static_cast<unsigned char>(c)) && c != '\f')
            read += c;
    EXPECT_EQ(read, expected);
}

// Blanks that open a line after a line break stay, so numbers written "%2d" stand right-aligned; blanks at a
// wrap go as before.
TEST_F(PdfDocumentTest, TextFlowKeepsBlanksThatOpenALine) {
    Begin();
    Page();
    const std::string base = "fontname=Arial fontsize=20 encoding=cp1251 alignment=left";
    // One string holds the three situations: a blank at the very start, a line after a written
    // break, and a wrap with several blanks at it. The box is 120 points wide, so "zzz" has to
    // move to a new line.
    const int tf = m_pdf->add_textflow(-1, " 7x\n12y\nwrapped   zzz", base);
    EXPECT_EQ(m_pdf->fit_textflow(tf, 50, 500, 170, 800, ""), "_stop");
    EndAll();
    // Each word's left edge as poppler finds it.
    const std::string boxes = platform::testing::RunTool({"pdftotext", "-bbox", Path(), "-"});
    // Finds the word as element text, then goes back to the nearest xMin before it, which belongs
    // to the same element. The 6 skips the characters of xMin=" itself. A word that is missing
    // gives -1, which fails the checks near 50.
    auto left = [&boxes](const std::string& word) {
        const size_t at = boxes.find(">" + word + "<");
        const size_t x = boxes.rfind("xMin=\"", at);
        return at == std::string::npos || x == std::string::npos ? -1.0 : std::atof(boxes.c_str() + x + 6);
    };
    // A blank in this face is a little over a quarter of the font size, about 5.5 points at 20, so
    // a margin of 3 tells a kept blank from rounding.
    EXPECT_GT(left("7x"), left("12y") + 3) << boxes;
    EXPECT_NEAR(left("12y"), 50, 1);
    EXPECT_NEAR(left("zzz"), 50, 1) << "a wrapped line starts at the edge";
}

TEST_F(PdfDocumentTest, BmpPlacedCentredInItsBox) {
    // A 4 x 2 blue BMP, 24 bits, bottom-up.
    std::string bmp(54 + 16 * 2, '\0');
    // BMP headers store numbers with the low byte first.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = static_cast<char>(v >> (8 * i));
    };
    bmp[0] = 'B', bmp[1] = 'M';
    put32(2, static_cast<uint32_t>(bmp.size()));
    // The pixels start after the 14-byte file header and the 40-byte information header, the
    // length of the latter being written next: 14 + 40 = 54.
    put32(10, 54);
    put32(14, 40);
    put32(18, 4);
    // A positive height means that the rows are stored from the bottom up.
    put32(22, 2);
    bmp[26] = 1, bmp[28] = 24;
    for (size_t i = 54; i < bmp.size(); i += 3)
        if ((i - 54) % 16 < 12)
            bmp[i] = static_cast<char>(255);
    platform::testing::WriteAll(m_folder / "pic.bmp", bmp);
    Begin();
    Page();
    const int image = m_pdf->load_image("auto", m_folder / "pic.bmp", "");
    ASSERT_GE(image, 0);
    // "meet" scales by the largest factor that keeps the whole picture inside: min(400 / 4, 400 /
    // 2) = 100, which makes it 400 by 200. Centring leaves 100 points free above and below it in
    // the box.
    m_pdf->fit_image(image, 100, 100, "boxsize={400 400} position={center} fitmethod=meet");
    NoError();
    // A file that cannot be found gives -1 and must not spoil the document, which EndAll goes on
    // to finish without an error.
    EXPECT_EQ(m_pdf->load_image("auto", m_folder / "missing.bmp", ""), -1);
    EndAll();
    const auto raster = RenderPdfPage(Path(), 1);
    ASSERT_GT(raster.width, 0);
    // 400 x 200 points centred in the box: y 200..400.
    EXPECT_EQ(raster.At(300, 300), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(raster.At(110, 210), (std::array<int, 3>{0, 0, 255}));
    // This point and the next lie inside the box but outside the picture, so the free strips must
    // show the white page.
    EXPECT_EQ(raster.At(300, 150), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(raster.At(300, 450), (std::array<int, 3>{255, 255, 255}));
}

// Pictures handed over as pixels keep every pixel and their natural size: pictures of few colours (stored with
// their palette in 2, 4 or 8 bits a pixel), one of more than 256 colours, rows stored bottom-up, in an encrypted document, and a BMP file read
// through the same path.
TEST_F(PdfDocumentTest, PicturesFromMemoryKeepEveryPixel) {
    struct Case {
        int colours; // distinct colours in the picture
        bool bottomUp, encrypted, file;
    };
    const Case cases[] = {{5, false, false, false},
                          {3, false, false, false},
                          {100, false, false, false},
                          {1000, false, false, false},
                          {2, true, false, false},
                          {300, false, true, false},
                          {7, false, true, false},
                          {600, false, false, true}};
    // An odd width makes rows end inside a byte when packed: 37 pixels take 74 bits at 2 bits each
    // and 148 at 4. The 37 * 29 = 1073 pixels are enough for all 1000 colours of the largest case.
    const int w = 37, h = 29;
    for (const Case& k : cases) {
        std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
        for (int i = 0; i < w * h; ++i) {
            const uint32_t c = static_cast<uint32_t>(i % k.colours);
            // Multiplying by an odd number is one-to-one in the low 24 bits, so different values
            // of c give different colours and the picture holds exactly as many as the case asks
            // for.
            pixels[static_cast<size_t>(i)] = (c * 2654435761u) & 0xFFFFFFu;
        }
        // A fresh library object per case, as each one writes a document of its own to the same
        // path.
        m_pdf = CreatePdfLib();
        Begin(k.encrypted ? "masterpassword={m} userpassword={u}" : "");
        Page();
        int image = -1;
        if (k.file) {
            // The same picture as a 24-bit BMP file.
            const std::string bmp = EncodeBmp24(pixels.data(), w, h, w, 0);
            platform::testing::WriteAll(m_folder / "pic.bmp", bmp);
            image = m_pdf->load_image("auto", m_folder / "pic.bmp", "");
        } else if (k.bottomUp) {
            // The rows are laid out in reverse, and the call gets a pointer to the last row in
            // memory with a negative stride. The picture's top row thus starts at index 28 * 37 =
            // 1036 and the next one at 999.
            std::vector<uint32_t> flipped(pixels.size());
            for (int y = 0; y < h; ++y)
                std::copy_n(&pixels[static_cast<size_t>(y * w)], w, &flipped[static_cast<size_t>((h - 1 - y) * w)]);
            image = m_pdf->load_image_pixels(&flipped[static_cast<size_t>((h - 1) * w)], w, h, -w, 0, "");
        } else {
            // Here the resolution is given as 72, while the two other ways pass 0; the expected
            // width further down depends on that.
            image = m_pdf->load_image_pixels(pixels.data(), w, h, w, 72, "");
        }
        ASSERT_GE(image, 0) << k.colours;
        m_pdf->fit_image(image, 100, 100, "");
        EndAll();
        int code = -1;
        const std::string check =
            platform::testing::RunTool({"qpdf", "--check", k.encrypted ? "--password=u" : "--", Path()}, &code);
        EXPECT_EQ(code, 0) << check;
        // Takes away the picture extracted for the case before, so that a failed extraction cannot
        // be hidden by an old file.
        std::remove((m_folder / "img-000.ppm").c_str());
        const auto images = platform::testing::PdfImages(Path(), m_folder / "img", k.encrypted ? "u" : "");
        ASSERT_EQ(images.size(), 1u) << k.colours;
        ASSERT_EQ(images[0].width, w);
        ASSERT_EQ(images[0].height, h);
        // Counting the differences gives one message per picture instead of one for every wrong
        // pixel.
        int wrong = 0;
        for (int i = 0; i < w * h; ++i) {
            const uint32_t c = pixels[static_cast<size_t>(i)];
            // The extracted bytes come as red, green, blue, and the source value holds red in its
            // highest byte of the three.
            const unsigned char* p = &images[0].rgb[static_cast<size_t>(i) * 3];
            wrong += p[0] != ((c >> 16) & 0xFF) || p[1] != ((c >> 8) & 0xFF) || p[2] != (c & 0xFF);
        }
        EXPECT_EQ(wrong, 0) << k.colours << " colours";
        // Natural size: 72 dpi is a point a pixel, the BMP's and the unset 96 dpi three quarters of one.
        if (k.encrypted)
            continue;
        // RenderPdfPage gets no password here, which is why encrypted cases have moved on before
        // this point.
        const auto raster = RenderPdfPage(Path(), 1);
        // At 96 dpi the width is 37 * 3 / 4 = 27 in whole numbers (27.75 in truth), at 72 dpi it
        // is 37. Looking 2 points to either side of the edge leaves room for that rounding.
        const int drawn = k.bottomUp || k.file ? w * 3 / 4 : w;
        EXPECT_NE(raster.At(100 + drawn - 2, 102), raster.At(100 + drawn + 2, 102)) << k.colours;
        EXPECT_EQ(raster.At(100 + drawn + 2, 102), (std::array<int, 3>{255, 255, 255})) << k.colours;
    }
}

// set_info has to work with no document open and keep its values until one begins. The file is
// read back to show that they arrived and that the Cyrillic texts survived.
TEST_F(PdfDocumentTest, InformationGivenBeforeTheDocumentBeginsIsWritten) {
    m_pdf->set_info("Title", Cp("Схема «Лето»"));
    m_pdf->set_info("Author", Cp("Мастер"));
    m_pdf->set_info("Creator", "Stitchora");
    NoError();
    Begin();
    Page();
    EndAll();
    auto info = PdfInfo(Path());
    EXPECT_EQ(info["Title"], "Схема «Лето»");
    EXPECT_EQ(info["Author"], "Мастер");
    EXPECT_EQ(info["Creator"], "Stitchora");
}

// Every face the PDF settings offer (the serif ones too, whose outlines are OpenType on this system) is embedded
// and writes Russian text that reads back.
TEST_F(PdfDocumentTest, EveryOfferedFaceEmbedsAndWritesRussian) {
    // The lines are 30 points apart from y = 800 down, so the 19 faces end at y = 260, still on
    // the page. A much longer list would run off it.
    const char* faces[] = {"Arial",   "Arial,Bold",   "Arial,Italic",   "Arial,Bold,Italic",   "Calibri",
                           "Calibri,Bold", "Calibri,Italic", "Calibri,Bold,Italic", "Century", "Century,Bold",
                           "Century,Italic", "Century,Bold,Italic", "Courier", "Courier,Bold", "Helvetica,Italic",
                           "Tahoma",  "Tahoma,Bold",  "Verdana",        "Verdana,Bold,Italic"};
    ASSERT_EQ(m_pdf->begin_document(Path(), ""), 1);
    Page();
    double y = 800;
    for (const char* face : faces) {
        SCOPED_TRACE(face);
        const int font = m_pdf->load_font(face, "cp1251", "");
        ASSERT_GE(font, 0) << (m_pdf->LastError() ? m_pdf->LastError()->text : "");
        m_pdf->setfont(font, 12);
        // The face's own name opens its line, so that each can be searched for alone. The blank
        // after the name keeps "Arial" from matching the "Arial,Bold" line.
        m_pdf->show_xy(std::string(face) + Cp(" Бусины"), 40, y);
        NoError();
        y -= 30;
    }
    EndAll();
    int code = -1;
    platform::testing::RunTool({"qpdf", "--check", Path()}, &code);
    EXPECT_EQ(code, 0);
    const auto fonts = platform::testing::PdfFontsEmbedded(Path());
    // Without this check an empty list would let the loop below pass with nothing tested.
    EXPECT_FALSE(fonts.empty());
    for (const auto& [name, embedded] : fonts)
        EXPECT_TRUE(embedded) << name;
    const std::string text = PdfText(Path());
    for (const char* face : faces)
        EXPECT_NE(text.find(std::string(face) + " Бусины"), std::string::npos) << face << "\n" << text;
}

TEST_F(PdfDocumentTest, LinkBookmarkAndInformation) {
    Begin();
    m_pdf->set_info("Title", Cp("Дизайн «Звезда»"));
    m_pdf->set_info("Creator", "Stitchora");
    // The producer is not for the caller to set. The error is checked at once, and the following
    // calls are expected to clear it.
    m_pdf->set_info("Producer", "x");
    EXPECT_NE(m_pdf->LastError(), nullptr);
    Page();
    m_pdf->create_bookmark(Cp("Схема"), "");
    NoError();
    // The link is built in three steps that need this order: the text leaves a named matchbox, the
    // action gives a number, and the annotation joins both. Its own rectangle is all zeros because
    // usematchbox supplies the place.
    m_pdf->fit_textline("www.example.org", 100, 50, "font=0 fontsize=10 matchbox={name=StitchoraWeb}");
    const int action = m_pdf->create_action("URI", "url={http://www.example.org/}");
    m_pdf->create_annotation(
        0, 0, 0, 0, "Link", "action={activate " + std::to_string(action) + " } linewidth=0 usematchbox={StitchoraWeb}");
    NoError();
    EndAll();
    auto info = PdfInfo(Path());
    EXPECT_EQ(info["Title"], "Дизайн «Звезда»");
    EXPECT_EQ(info["Creator"], "Stitchora");
    const std::string raw = platform::testing::ReadAll(Path());
    // Read in the raw bytes, where the slashes of the address stand as octal escapes: 057 is "/".
    EXPECT_NE(raw.find("/URI (http:\\057\\057www.example.org\\057)"), std::string::npos);
    // The bookmark's title in UTF-16BE: "Схема".
    EXPECT_NE(raw.find("<FEFF042104450435043C0430>"), std::string::npos);
    EXPECT_NE(PdfText(Path()).find("www.example.org"), std::string::npos);
}

TEST_F(PdfDocumentTest, ProtectionNeedsThePasswordAndDeniesPrintAndCopy) {
    // After C++ has read the literal, the master password is written as {ma ster\}}. The backslash
    // keeps the inner brace from closing the value, so the password is "ma ster}". Both passwords
    // hold a blank to test that braces keep it.
    Begin("masterpassword={ma ster\\}} userpassword={us er} permissions={noprint nocopy }");
    Page();
    m_pdf->setfont(m_font, 12);
    m_pdf->show_xy("secret", 50, 50);
    EndAll();
    EXPECT_TRUE(PdfInfo(Path()).empty()) << "opened without a password";
    // The user password opens the document but leaves printing and copying denied, which pdfinfo
    // shows in its "Encrypted" entry.
    auto info = PdfInfo(Path(), "us er");
    ASSERT_FALSE(info.empty());
    EXPECT_NE(info["Encrypted"].find("print:no"), std::string::npos) << info["Encrypted"];
    EXPECT_NE(info["Encrypted"].find("copy:no"), std::string::npos) << info["Encrypted"];
    EXPECT_NE(PdfText(Path(), 0, "us er").find("secret"), std::string::npos);
    int code = -1;
    platform::testing::RunTool({"pdfinfo", "-opw", "ma ster}", Path()}, &code);
    EXPECT_EQ(code, 0) << "the master password opens it too";
}

// The target is to be replaced only by a document that was finished. A failure part way must leave
// the earlier file as it was, with nothing else in the folder.
TEST_F(PdfDocumentTest, AFailedDocumentLeavesTheOldFileAndNoTemporary) {
    platform::testing::WriteAll(Path(), "old content");
    Begin();
    Page();
    m_pdf->end_document(""); // the page is still open
    EXPECT_NE(m_pdf->LastError(), nullptr);
    // Destroying the object comes before the folder is listed, so whatever it clears away at its
    // end is gone by then.
    m_pdf.reset();
    EXPECT_EQ(platform::testing::ReadAll(Path()), "old content");
    EXPECT_EQ(TempFolder::List(m_folder.Path()), std::vector<std::string>{"doc.pdf"});
    m_pdf = CreatePdfLib();
    // A folder that does not exist makes begin_document answer -1 instead of 1.
    EXPECT_EQ(m_pdf->begin_document(m_folder / "no/such/folder/x.pdf", ""), -1);
}

} // namespace
} // namespace platform::pdf
