/*
 * Drives CPdfExport's sections and whole exports on small generated designs. Many tests build the
 * exporter through the fixture's Make(), which gives it a PdfRecorder, and then check the recorded
 * calls with their arguments and option strings. Others write a real document and read its text,
 * pictures and fonts back. The fixture starts with the sections switched off, so a test turns on
 * those it wants before exporting. Where an export works on the design itself, byte streams taken
 * before and after show that nothing stored in it has changed.
 */
#include "output/PdfExport.h"
#include "output/PdfWordChart.h"

#include "design/Pattern.h"
#include "design/PdfData.h"
#include "design/StarMarkData.h"
#include "design/StarRecord.h"
#include "foundation/Numbers.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/MemoryStream.h"
#include "imaging/Image.h"
#include "palette/ColorListData.h"
#include "palette/PaletteColor.h"
#include "output/tests/OutputTestSupport.h"
#include "output/tests/RecordedPages.h"
#include "output/tests/WordChartTestDesigns.h"
#include "platform/CodePage.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/SettingsStore.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Surface.h"
#include "platform/dc/Text.h"
#include "platform/testing/PdfRecorder.h"
#include "platform/testing/Artifacts.h"
#include "platform/testing/PdfReadBack.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using platform::pdf::PdfRecorder;
using platform::testing::TempFolder;

// The option list's text after a key, up to the end of its value.
std::string OptionAfter(const std::string& options, const std::string& key) {
    // Returns everything from the end of the first match to the end of the string, so an exact
    // comparison holds only when the key is the last option. A missing key gives an empty string.
    const size_t at = options.find(key);
    return at == std::string::npos ? std::string() : options.substr(at + key.size());
}

// A loom of columns x rows beads, bead i of colour i % colours, at 0.1 inch a bead.
CPattern MakeFlatSquareLoom(int columns, int rows, int colours) {
    CPattern design;
    design.m_kind = KIND_LOOM;
    // Size follows from the bead count, so a 4 x 3 loom is 0.4 x 0.3 inch. The pixel sizes
    // expected by the tests are worked out from this.
    design.m_physicalWidth = columns * 0.1;
    design.m_physicalHeight = rows * 0.1;
    design.m_areaWidth = design.m_physicalWidth, design.m_areaHeight = design.m_physicalHeight;
    design.m_beadEffect = 38;
    design.m_withoutOriginal = 1;
    design.m_name = "Test";
    design.EnsurePart();
    CDesignPart& part = design.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    // Red rises and blue falls by 20 a step, so every colour has its own value. Both stay within a
    // byte up to colour 12; the largest palette used here ends at colour 11.
    for (int i = 0; i < colours; ++i)
        part.m_palette.AddColor(CPaletteColor(
            CRgbColor(static_cast<BYTE>(20 * i), 100, static_cast<BYTE>(255 - 20 * i)), "C" + std::to_string(i), 0, i));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Bead centres are fractions of the design, not inches: with 4 columns the first
            // stands at 0.125 and the last at 0.875.
            CBeadCell bead((c + 0.5) / columns, (r + 0.5) / rows);
            CBeadSubCell sub;
            // Colours run on across row ends: with 4 columns and 3 colours, row 1 starts with bead
            // 4, of colour 1.
            sub.m_colorIndex = (r * columns + c) % colours;
            sub.m_shown = 1;
            sub.m_effect = 13; // flat squares: every pixel of a bead in its colour
            sub.m_rgb = part.m_palette.GetColor(sub.m_colorIndex)->GetColorRef();
            bead.m_subCells.push_back(sub);
            part.m_beads.push_back(bead);
        }
    // The counts match the beads laid out above, the first colours taking the remainder: 20 beads
    // in 6 colours give 4, 4, 3, 3, 3, 3. They must agree because list rows and map titles print
    // m_count.
    for (int i = 0; i < colours; ++i)
        part.m_palette.GetColor(i)->m_count = static_cast<DWORD>((columns * rows + colours - 1 - i) / colours);
    // At 40 dots an inch a bead of 0.1 inch is 4 pixels wide, which keeps the rendered pictures
    // small.
    design.m_imageExportParam.SetResolution(40);
    design.m_imageExportParam.m_colorMapPosition = 0;
    design.m_imageExportParam.m_imageType = 4;
    return design;
}

// The loom taken as a star whose beads all stand on its face (beads shared by both sides move with the side).
void MakeStar(CPattern& design, int side) {
    design.m_kind = 40;
    for (CBeadCell& bead : design.GetPart(0).m_beads)
        bead.m_side = 1;
    design.SetVisibleStarSide(side);
}

// The star's square of the ray, its marks all shown: letters red, texts green, fold lines grey.
bool MarkedStarSquareOf(CPattern& star, int ray, CPattern& square) {
    // A reference into the star, so the star passed in keeps these marks and colours after the
    // call.
    CStarMarkData& marks = star.m_starMarks;
    marks.m_showLetters = marks.m_showNumbers = marks.m_showFoldLines = 1;
    marks.m_both.m_color = RGB(255, 0, 0);
    marks.m_front.m_color = RGB(0, 160, 0);
    marks.m_foldLine.m_color = RGB(80, 80, 80);
    int rings = 0;
    // The ray is cut out of the square in place, and only once the square has been made. Rays
    // count from 0: ray 2 is the square lettered C and D.
    if (!star.MakeStarSquare(square, rings, 1.0, 1.0) || !star.ExtractStarRay(square, ray))
        return false;
    // Copied last, so the square carries the marks set above whatever the two calls put there.
    square.m_starMarks = star.m_starMarks;
    return true;
}

// The design's stream: two designs with equal bytes are equal for every stored member.
std::vector<BYTE> StreamOf(CPattern& design) {
    std::vector<BYTE> bytes;
    // Chunks of up to 65536 bytes are joined in order. A failed write is reported but does not
    // stop the test, and the bytes gathered so far are returned.
    EXPECT_TRUE(design.WriteStreamInChunks(1u << 16, [&bytes](const BYTE* data, size_t n) {
        bytes.insert(bytes.end(), data, data + n);
        return true;
    }));
    return bytes;
}

// The first byte where two streams differ, -1 when equal.
int FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return static_cast<int>(i);
    // When one stream is the beginning of the other, the difference lies at the shorter length: 10
    // and 12 bytes with equal starts give 10.
    return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}

// Holds the design, the PDF settings and the colour list that exporters from Make() point to, so
// changes made to them before an export are seen by it. Each test gets a 4 x 3 loom in 3 colours,
// fixed margins and no sections switched on.
class PdfSectionsTest : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        // Added after the base class has set up and cleared before it is torn down.
        m_hooks.Add(platform::testing::OwnSettingsStore());
        m_design = MakeFlatSquareLoom(4, 3, 3);
        // A copy: the tests change m_data while the design keeps its own m_pdfData, which is why
        // stream comparisons are not disturbed by those changes.
        m_data = m_design.m_pdfData;
        m_data.headerText.clear(), m_data.footerText.clear();
        // Expected boxes and positions further down rest on these margins: a page 595 points wide
        // less 30 and 10 leaves 555.
        m_data.marginTop = 20, m_data.marginBottom = 16, m_data.marginLeft = 30, m_data.marginRight = 10;
        m_data.titleFont.m_size = 12, m_data.pageNumberFont.m_size = 10;
        m_data.createBookmarks = 1;
        m_data.exportProperties = m_data.exportDesignImage = m_data.exportColorList = 0;
        m_data.exportWordChart = m_data.exportColorMap = m_data.colorMarks = 0;
        // With nothing to omit, manufacturer codes such as "DB-1" reach the table whole.
        m_data.mfgCodeOmit = COmitName(0, 0, 0);
    }
    void TearDown() override {
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }
    std::unique_ptr<CPdfExport> Make() {
        auto recorder = std::make_unique<PdfRecorder>();
        // The pointer is taken before the recorder moves into the exporter, which owns it from
        // then on. m_recorder is therefore usable only while that exporter lives, and each further
        // Make() turns it to the newest one.
        m_recorder = recorder.get();
        return std::make_unique<CPdfExport>(&m_design, &m_data, &m_colors, std::move(recorder));
    }
    // The cells of one table row, in column order.
    std::vector<PdfRecorder::Call> Row(int row) const {
        std::vector<PdfRecorder::Call> cells;
        // Rows count from 1: the column titles are row 1 and the first colour or wire is row 2.
        for (const auto& c : m_recorder->CallsNamed("add_table_cell")) {
            // args: table|column|row|text
            const size_t a = c.args.find('|'), b = c.args.find('|', a + 1), d = c.args.find('|', b + 1);
            // The digits between the second and third bar are the row. std::stoi throws on
            // anything else, so a changed argument layout fails the test instead of matching
            // nothing.
            if (std::stoi(c.args.substr(b + 1, d - b - 1)) == row)
                cells.push_back(c);
        }
        return cells;
    }
    static std::string Text(const PdfRecorder::Call& cell) {
        const size_t a = cell.args.find('|'), b = cell.args.find('|', a + 1), d = cell.args.find('|', b + 1);
        (void)a;
        // Everything after the third bar is text, so a bar inside the text itself is kept.
        return cell.args.substr(d + 1);
    }

    platform::HookSet m_hooks;
    platform::CMessageBoxRecorder m_boxes;
    CPattern m_design;
    CPdfData m_data;
    std::vector<CPaletteColor> m_colors;
    PdfRecorder* m_recorder = nullptr;
    TempFolder m_folder;
};

// One colour through four kinds of column: the swatch lives in the cell's fill, the symbol in a
// larger font, and the code and count in aligned text.
TEST_F(PdfSectionsTest, ColourListRowsCarrySwatchSymbolAndAlignedTexts) {
    m_data.colorListColumns.m_columns = {{COLUMN_COLOR, kDefaultColumnWidth},
                                         {COLUMN_SYMBOL_ID, kDefaultColumnWidth},
                                         {COLUMN_MFG_CODE, kDefaultColumnWidth},
                                         {COLUMN_COUNT, kDefaultColumnWidth}};
    m_data.colorListFont.m_size = 10;
    CPaletteColor color(CRgbColor(128, 64, 255), "DB-1", 1234);
    color.m_symbolCode = 'A';
    m_colors = {color};
    auto exportObject = Make();
    ASSERT_TRUE(exportObject->WriteColorListTable(m_design.GetPart(0), m_data.colorListFont));
    const auto titles = Row(1);
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(Text(titles[0]), Cp("Вид цвета"));
    // PDFlib starts a new table when the handle is -1, so the first title cell has to carry it.
    EXPECT_EQ(titles[0].args.substr(0, 3), "-1|");
    EXPECT_NE(titles[0].options.find("colspan=1"), std::string::npos);
    const auto cells = Row(2);
    ASSERT_EQ(cells.size(), 4u);
    // The colour cell has no text; its fill is all it shows.
    EXPECT_EQ(Text(cells[0]), "");
    // Channels are written as fractions of 255 with one decimal: 128 gives 0.5, 64 gives 0.251 and
    // so 0.3, 255 gives 1.0.
    EXPECT_EQ(OptionAfter(cells[0].options, "matchbox="), "{fillcolor={rgb 0.5 0.3 1.0}}");
    // Four columns of equal default width share the table: 25% each.
    EXPECT_EQ(cells[0].options.substr(0, 13), "colwidth=25% ");
    EXPECT_EQ(Text(cells[1]), "A");
    EXPECT_NE(cells[1].options.find("fontsize=14}"), std::string::npos) << "symbols 4 points larger";
    // The space keeps left-aligned text off the cell's edge; right-aligned counts get theirs at
    // the end instead.
    EXPECT_EQ(Text(cells[2]), " DB-1");
    EXPECT_NE(cells[2].options.find("position={left center}"), std::string::npos);
    // 1234 is grouped in thousands with a space.
    EXPECT_EQ(Text(cells[3]), "1 234 ");
    EXPECT_NE(cells[3].options.find("position={right center}"), std::string::npos);
    EXPECT_EQ(OptionAfter(cells[3].options, "matchbox="), "{fillcolor={rgb 1.0 1.0 1.0}}");
    // The table handle is released exactly once after the table is placed.
    EXPECT_EQ(m_recorder->CallsNamed("delete_table").size(), 1u);
    const auto marks = m_recorder->CallsNamed("create_bookmark");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].args, m_design.GetPart(0).GetCaption(true));
}

TEST_F(PdfSectionsTest, ColourListBackgroundsForDeficitAndMarks) {
    m_data.colorListColumns.m_columns = {{COLUMN_MFG_CODE, kDefaultColumnWidth}};
    // The colour needs 50 beads, so 10 assigned is a deficit and 100 is not. A deficit turns the
    // cell yellow only with its flag on. With colour marks on in mode 2 the mark decides instead,
    // even over a deficit: 1 red, 2 blue, 0 grey. Mode 1 leaves the deficit's yellow in place.
    struct Case {
        int deficitFlag, colorMarks, markMode, mark;
        DWORD assigned;
        const char* fill;
    } cases[] = {
        {1, 0, 0, 0, 10, "{fillcolor={rgb 1.0 1.0 0.6}}"},  {0, 0, 0, 0, 10, "{fillcolor={rgb 1.0 1.0 1.0}}"},
        {1, 0, 0, 0, 100, "{fillcolor={rgb 1.0 1.0 1.0}}"}, {0, 1, 2, 1, 100, "{fillcolor={rgb 1.0 0.3 0.3}}"},
        {1, 1, 2, 2, 10, "{fillcolor={rgb 0.3 0.3 1.0}}"},  {0, 1, 2, 0, 100, "{fillcolor={rgb 0.8 0.8 0.8}}"},
        {1, 1, 1, 1, 10, "{fillcolor={rgb 1.0 1.0 0.6}}"},
    };
    for (const auto& c : cases) {
        m_data.colorListColumns.m_highlightDeficit = static_cast<BYTE>(c.deficitFlag);
        m_data.colorMarks = static_cast<BYTE>(c.colorMarks);
        m_data.colorMarkMode = c.markMode;
        CPaletteColor color(CRgbColor(1, 2, 3), "X", 50);
        color.m_assignedQty = c.assigned;
        // The mark under test is carried by the colour's symbol ink.
        color.m_symbolInk = static_cast<BYTE>(c.mark);
        m_colors = {color};
        // A fresh recorder for every case; otherwise row 2 would also hold the cells of earlier
        // cases.
        auto exportObject = Make();
        ASSERT_TRUE(exportObject->WriteColorListTable(m_design.GetPart(0), m_data.colorListFont));
        EXPECT_EQ(OptionAfter(Row(2).at(0).options, "matchbox="), c.fill) << c.deficitFlag << c.markMode << c.mark;
    }
}

TEST_F(PdfSectionsTest, ColourListCaptionPictureFollowsTheTopMargin) {
    m_data.colorListColumns.m_columns = {{COLUMN_MFG_CODE, kDefaultColumnWidth}};
    m_colors = {CPaletteColor(CRgbColor(200, 10, 10), "C0", 5)};
    // The side grows with the margin but not in proportion: 4 gives 11 pixels, 20 gives 30, and 30
    // gives only 31.
    struct Case {
        int marginTop, side;
    } cases[] = {{4, 11}, {20, 30}, {30, 31}};
    for (const auto& c : cases) {
        m_data.marginTop = c.marginTop;
        auto exportObject = Make();
        ASSERT_TRUE(exportObject->WriteColorListTable(m_design.GetPart(0), m_data.colorListFont));
        ASSERT_EQ(m_recorder->LoadedImages().size(), 1u);
        // The swatch is a picture of the asked size, handed over from memory.
        const std::string file = m_folder / "bead.bmp";
        // The temporary stream is closed at the end of this statement, so the whole picture is on
        // disk before CImage opens it.
        std::ofstream(file, std::ios::binary) << m_recorder->LoadedImages()[0];
        bool ok = false;
        CImage bead(file, &ok);
        ASSERT_TRUE(ok) << c.marginTop;
        EXPECT_EQ(bead.GetWidth(), c.side);
        EXPECT_EQ(bead.GetHeight(), c.side);
        EXPECT_TRUE(m_recorder->CallsNamed("load_image").empty());
        ASSERT_EQ(m_recorder->CallsNamed("load_image_pixels").size(), 1u);
        const auto images = m_recorder->CallsNamed("fit_image");
        ASSERT_EQ(images.size(), 1u);
        // PDF heights count from the bottom of the page and an image is placed by its lower
        // corner. With margin 20 and side 30 the corner is 50 points below the top edge.
        const double y = CPdfExport::GetPageHeight() - c.side - c.marginTop;
        // The last argument of fit_image is y, hence the search from the end.
        EXPECT_NEAR(std::stod(images[0].args.substr(images[0].args.rfind('|') + 1)), y, 0.01);
    }
}

TEST_F(PdfSectionsTest, EmptyColourListWritesNoTableAndAFontFailureFails) {
    auto exportObject = Make();
    // An empty list is not a failure: the section succeeds without writing a cell.
    EXPECT_TRUE(exportObject->WriteColorListTable(m_design.GetPart(0), m_data.colorListFont));
    EXPECT_TRUE(m_recorder->CallsNamed("add_table_cell").empty());
    m_colors = {CPaletteColor(CRgbColor(1, 2, 3), "X", 5)};
    exportObject = Make();
    // Has to follow Make(), since the refusal is set on the new exporter's recorder. The list now
    // has a colour, so a font is needed and its refusal must stop the section before the first
    // cell.
    m_recorder->RefuseOn("load_font", 1);
    EXPECT_FALSE(exportObject->WriteColorListTable(m_design.GetPart(0), m_data.colorListFont));
    EXPECT_TRUE(m_recorder->CallsNamed("add_table_cell").empty());
}

TEST_F(PdfSectionsTest, TopColourBeadIsTheMostCountedColour) {
    CColorSet palette = m_design.GetPart(0).m_palette;
    // In the second case C2 and C1 tie at 9 and the earlier entry wins; C0 stands first with
    // fewer, so taking the head of the list would fail. White in the first case only marks an
    // empty list and is not the colour expected.
    struct Case {
        std::vector<CPaletteColor> list;
        COLORREF centre;
    } cases[] = {
        {{}, RGB(255, 255, 255)},
        {{CPaletteColor(CRgbColor(0, 100, 255), "C0", 5), CPaletteColor(CRgbColor(40, 100, 215), "C2", 9),
          CPaletteColor(CRgbColor(20, 100, 235), "C1", 9)},
         RGB(40, 100, 215)},
        // Unknown code: the palette colour of that value.
        {{CPaletteColor(CRgbColor(20, 100, 235), "zz", 3)}, RGB(20, 100, 235)},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CImage> picture;
        ASSERT_TRUE(RenderTopColorBead(c.list, palette, CSize(31, 31), 12, picture));
        ASSERT_TRUE(picture);
        BYTE r = 0, g = 0, b = 0;
        // Pixel 15 is the middle of a 31 pixel side, inside the bead and away from its rim.
        ASSERT_TRUE(picture->GetPixelRGB(15, 15, r, g, b));
        if (c.centre == RGB(255, 255, 255)) {
            // No counted colour and no white in the palette: a bead of the first colour.
            EXPECT_EQ(RGB(r, g, b), palette.GetColor(0)->GetColorRef());
        } else {
            EXPECT_EQ(RGB(r, g, b), c.centre);
        }
    }
}

// Wires use the same table form as colours, with the swatch as a fill, and their caption doubles
// as the bookmark's text.
TEST_F(PdfSectionsTest, WireListRowsAndCaption) {
    CWireItem wire;
    wire.m_color = RGB(255, 0, 0);
    wire.m_name = "Gold";
    wire.m_thickness = 0.3f;
    wire.m_length = 1.5;
    m_design.m_wires.m_items = {wire};
    auto exportObject = Make();
    ASSERT_TRUE(exportObject->WriteWireList(m_data.colorListFont));
    const auto titles = Row(1);
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(Text(titles[0]), Cp("Цвет"));
    EXPECT_EQ(Text(titles[3]), Cp("Длина м"));
    const auto cells = Row(2);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(OptionAfter(cells[0].options, "matchbox="), "{fillcolor={rgb 1.0 0.0 0.0}}");
    EXPECT_EQ(Text(cells[1]), "Gold");
    // Thickness and length are both written with two decimals, whatever their precision: 0.3f
    // reads 0.30 and 1.5 reads 1.50.
    EXPECT_EQ(Text(cells[2]), "0.30");
    EXPECT_EQ(Text(cells[3]), "1.50");
    const auto captions = m_recorder->CallsNamed("show_xy");
    ASSERT_FALSE(captions.empty());
    // The text of show_xy comes before the first bar. The caption is the first text the section
    // writes this way.
    EXPECT_EQ(captions[0].args.substr(0, captions[0].args.find('|')), Cp("Проволока (канитель)"));
    EXPECT_EQ(m_recorder->CallsNamed("create_bookmark").at(0).args, Cp("Проволока (канитель)"));
}

TEST_F(PdfSectionsTest, PropertiesListCaptionsValuesAndInfoRows) {
    m_design.m_attr.m_author = "Ann";
    m_design.m_attr.m_comments = "About";
    m_data.propertiesFont.m_size = 12;
    m_data.propertiesFont.m_face = "Times New Roman";
    // Supplies one extra row after the fixed properties. The name "Rows" comes out as "Rows:", so
    // the section adds the colon, and the source must give names without one.
    const auto guard = InstallPdfDesignInfoSource(
        [](const CPattern&, const CColorSet&, std::vector<std::pair<CString, CString>>& rows) {
            rows = {{"Rows", "3"}};
        });
    auto exportObject = Make();
    ASSERT_TRUE(exportObject->WriteProperties(m_data.propertiesFont));
    std::vector<std::string> texts;
    for (const auto& c : m_recorder->CallsNamed("show_xy"))
        texts.push_back(c.args.substr(0, c.args.find('|')));
    // Captions and values alternate: five fixed pairs fill places 0 to 9, and the row from the
    // info source takes 10 and 11. The comments are not among them, as they go into the text flow.
    ASSERT_EQ(texts.size(), 12u);
    EXPECT_EQ(texts[0], Cp("Автор:"));
    EXPECT_EQ(texts[1], "Ann");
    EXPECT_EQ(texts[8], Cp("Веб-сайт:"));
    // A property left empty still writes its caption and an empty value, which keeps the pairs in
    // step.
    EXPECT_EQ(texts[9], "");
    EXPECT_EQ(texts[10], "Rows:");
    EXPECT_EQ(texts[11], "3");
    const auto flow = m_recorder->CallsNamed("add_textflow");
    ASSERT_EQ(flow.size(), 1u);
    // The first 32 characters end inside the next option's name. A face name with spaces has to
    // stand in braces, or PDFlib would read its words as separate options.
    EXPECT_EQ(flow[0].options.substr(0, 32), "fontname={Times New Roman} fonts");
    EXPECT_EQ(pdf_test::RecordedPageKinds(*m_recorder), std::vector<int>{0});
    EXPECT_EQ(m_recorder->CallsNamed("create_bookmark").size(), 1u);
}

TEST_F(PdfSectionsTest, LongDescriptionGoesOnOverPages) {
    auto exportObject = Make();
    // The recorder plays PDFlib's answers in order: "_boxfull" means text is left over and calls
    // for another page, and "_stop" means all of it is placed. Two pages follow, but only one
    // bookmark.
    m_recorder->QueueAnswer("fit_textflow", "_boxfull");
    m_recorder->QueueAnswer("fit_textflow", "_stop");
    ASSERT_TRUE(exportObject->WriteProperties(m_data.propertiesFont));
    EXPECT_EQ(pdf_test::RecordedPageKinds(*m_recorder), (std::vector<int>{0, 0}));
    EXPECT_EQ(m_recorder->CallsNamed("create_bookmark").size(), 1u);
    exportObject = Make();
    // "_boxempty" means that no text fitted at all. Trying again with the same box could go on for
    // ever, so the section has to fail.
    m_recorder->QueueAnswer("fit_textflow", "_boxempty");
    EXPECT_FALSE(exportObject->WriteProperties(m_data.propertiesFont));
}

TEST_F(PdfSectionsTest, RealPropertiesPageWithATwoPageDescription) {
    std::string description;
    // 900 numbered words overflow one page, and the closing "last" lets the final check see that
    // the end of the text was not cut off.
    for (int i = 0; i < 900; ++i)
        description += "word" + std::to_string(i) + " ";
    m_design.m_attr.m_comments = description + "last";
    m_design.m_attr.m_company = Cp("Бисер");
    const std::string target = m_folder / "p.pdf";
    auto lib = platform::pdf::CreatePdfLib();
    // Kept because the exporter takes over the library on the next line, while the test still
    // opens and closes the document itself.
    platform::pdf::IPdfLib* writer = lib.get();
    CPdfExport exportObject(&m_design, &m_data, &m_colors, std::move(lib));
    // WriteProperties is called without Export, so the document has to be begun here first.
    ASSERT_EQ(writer->begin_document(target, ""), 1);
    ASSERT_TRUE(exportObject.WriteProperties(m_data.propertiesFont));
    // Pages must be closed before end_document, since PDFlib refuses to end a document with a page
    // still open.
    exportObject.CloseAllPages();
    writer->end_document("");
    ASSERT_EQ(writer->LastError(), nullptr);
    EXPECT_GE(std::stoi(platform::testing::PdfInfo(target)["Pages"]), 2);
    const std::string first = platform::testing::PdfText(target, 1);
    EXPECT_NE(first.find("Компания:"), std::string::npos);
    EXPECT_NE(first.find("Бисер"), std::string::npos);
    EXPECT_NE(first.find("Test - Свойства"), std::string::npos);
    EXPECT_NE(platform::testing::PdfText(target).find("last"), std::string::npos);
}

TEST_F(PdfSectionsTest, StarPreviewsFaceThenBackAndTheSideComesBack) {
    // Starts on side 0, while two preview sides are asked for, so the export has to switch sides
    // and later switch back.
    MakeStar(m_design, 0);
    m_data.exportDesignImage = 1;
    m_data.previewSides = 2;
    const std::vector<BYTE> before = StreamOf(m_design);
    {
        auto exportObject = Make();
        ASSERT_TRUE(exportObject->Export(m_folder / "star.pdf"));
        // While the exporter lives the design still shows side 2, the last one drawn. The old side
        // is back only after the closing brace destroys the exporter, so code that reads the
        // design must not do so too early.
        EXPECT_EQ(m_design.m_visibleSide, 2);
        std::vector<std::string> titles;
        for (const auto& c : m_recorder->CallsNamed("fit_textline"))
            titles.push_back(c.args.substr(0, c.args.find('|')));
        // Each preview page writes one line, its title; a footer would add more.
        ASSERT_EQ(titles.size(), 2u) << "previews only: no footers";
        EXPECT_EQ(titles[0], Cp("Test - лицевая сторона дизайна"));
        EXPECT_EQ(titles[1], Cp("Test - обратная сторона дизайна"));
        EXPECT_EQ(pdf_test::RecordedPageKinds(*m_recorder), (std::vector<int>{0, 0}));
        const auto fits = m_recorder->CallsNamed("fit_image");
        ASSERT_EQ(fits.size(), 2u);
        // The box is the page less its margins: 595 less 30 and 10 is 555 across. "meet" fits the
        // picture inside without distortion.
        EXPECT_EQ(fits[0].options, "boxsize={555 773} position={center} fitmethod=meet");
        // The colour map's position is also changed for the export's duration; the stream
        // comparison after the block shows it restored.
        EXPECT_EQ(m_design.m_imageExportParam.m_colorMapPosition, 2);
    }
    EXPECT_EQ(m_design.m_visibleSide, 0);
    EXPECT_EQ(FirstDifference(StreamOf(m_design), before), -1);
}

TEST_F(PdfSectionsTest, TurnedPreviewIsNarrowerAndRotated) {
    m_data.exportDesignImage = 1;
    m_data.designImageFont.m_orientation = 1;
    auto exportObject = Make();
    ASSERT_TRUE(exportObject->Export(m_folder / "p.pdf"));
    const auto fits = m_recorder->CallsNamed("fit_image");
    ASSERT_EQ(fits.size(), 1u);
    // The box is 50 narrower and 100 lower than the upright 555 x 773. The picture is laid on its
    // side with "orientate=west", and the page's own "rotate=90" turns the whole sheet for the
    // reader.
    EXPECT_EQ(fits[0].options, "boxsize={505 673} position={center} fitmethod=meet orientate=west");
    EXPECT_EQ(m_recorder->CallsNamed("end_page_ext").at(0).options, "rotate=90");
}

TEST_F(PdfSectionsTest, AnOversizePreviewReportsTheSize) {
    m_data.exportDesignImage = 1;
    // At 65535 dots an inch the 0.4 x 0.3 inch loom needs 26214 x 19660.5 pixels, rounded up to
    // 19661 in the message. The picture must be refused with a message naming that size.
    m_design.m_imageExportParam.SetResolution(65535);
    m_design.m_imageExportParam.m_previewBeadSize = CSize(12, 14);
    auto exportObject = Make();
    EXPECT_FALSE(exportObject->Export(m_folder / "big.pdf"));
    EXPECT_EQ(exportObject->GetErrorNumber(), 2);
    EXPECT_NE(exportObject->GetErrorText().find(Cp("размером 26 214 x 19 661 пикселей")), std::string::npos);
    EXPECT_NE(exportObject->GetErrorText().find(" 12 x 14\nSection: Preview pit to page, 12 x 14 pixels by bead"),
              std::string::npos);
}

TEST_F(PdfSectionsTest, ColourMapPagePerUsedColourShowingItsOwnBeads) {
    // Twelve beads in twelve colours, one bead each, so bead number and colour number are the
    // same.
    m_design = MakeFlatSquareLoom(4, 3, 12);
    // A map that picked beads by m_index would mix colours 4 and 5; they must be told apart by
    // their place in the palette.
    m_design.GetPart(0).m_palette.GetColor(5)->m_index = 4; // shares colour 4's index value
    // A colour with a count of 0 gets no page. Its bead is handed to colour 10 below, which leaves
    // 11 pages for 12 colours.
    m_design.GetPart(0).m_palette.GetColor(11)->m_count = 0;
    for (CBeadCell& bead : m_design.GetPart(0).m_beads)
        if (bead.m_subCells[0].m_colorIndex == 11)
            bead.m_subCells[0].m_colorIndex = 10;
    m_data.exportColorMap = 1;
    m_data.colorMapFont.m_color = RGB(1, 2, 3);
    const std::vector<BYTE> before = StreamOf(m_design);
    {
        auto exportObject = Make();
        ASSERT_TRUE(exportObject->Export(m_folder / "map.pdf"));
        EXPECT_EQ(pdf_test::RecordedPageKinds(*m_recorder).size(), 11u);
        const auto& images = m_recorder->LoadedImages();
        ASSERT_EQ(images.size(), 11u);
        // These two pages belong to the colours with the same index value, where a mix-up would
        // show.
        for (int page : {4, 5}) {
            const std::string file = m_folder / "page.bmp";
            std::ofstream(file, std::ios::binary) << images[static_cast<size_t>(page)];
            bool ok = false;
            CImage picture(file, &ok);
            ASSERT_TRUE(ok);
            // Bead `page` sits in column `page` % 4, row `page` / 4; maps render at 128 dpi, 12.8 pixels a bead.
            const int x = (page % 4) * 128 / 10 + 6, y = (page / 4) * 128 / 10 + 6;
            BYTE r = 0, g = 0, b = 0;
            ASSERT_TRUE(picture.GetPixelRGB(x, y, r, g, b));
            EXPECT_EQ(RGB(r, g, b), m_design.GetPart(0).m_palette.GetColor(page)->GetColorRef()) << page;
            // Pixel 32 lies in column 2, whose beads are of colours 2, 6 and 10. None belongs to
            // either page, so the map's background must show there.
            ASSERT_TRUE(picture.GetPixelRGB(32, 6, r, g, b));
            EXPECT_EQ(RGB(r, g, b), RGB(1, 2, 3)) << "other beads hidden on the map's background";
        }
        std::vector<std::string> titles;
        // Titles are written without options and begin with the design's name; the filter drops
        // the other lines on the page.
        for (const auto& c : m_recorder->CallsNamed("fit_textline"))
            if (c.options.empty() && c.args.rfind("Test - ", 0) == 0)
                titles.push_back(c.args.substr(0, c.args.find('|')));
        ASSERT_EQ(titles.size(), 11u);
        EXPECT_NE(titles[5].find(Cp(", цвет C5, 1 бусин")), std::string::npos) << titles[5];
    }
    EXPECT_EQ(FirstDifference(StreamOf(m_design), before), -1);
}

TEST_F(PdfSectionsTest, AFailureInAnySectionLeavesTheDesignAsItWas) {
    MakeStar(m_design, 1);
    // 1 differs from the 2 that an export sets, so a restore that was skipped cannot go unnoticed.
    m_design.m_imageExportParam.m_colorMapPosition = 1;
    m_data.exportProperties = m_data.exportDesignImage = m_data.exportColorList = m_data.exportColorMap = 1;
    m_data.previewSides = 2;
    m_data.mfgCodeOmit = COmitName(1, 1, 0);
    m_data.colorListColumns.m_columns = {{COLUMN_MFG_CODE, kDefaultColumnWidth}};
    m_colors = {CPaletteColor(CRgbColor(1, 2, 3), "C0", 5)};
    const std::vector<BYTE> before = StreamOf(m_design);
    const COLORREF background = m_design.m_backgroundColor;
    // n is which call of that name fails. With two star previews and the colour list's one swatch
    // ahead of it, the fourth fit_image falls in the colour map, so the sections are broken one
    // after another.
    struct Case {
        const char* call;
        int n;
        bool fails; // a colour map page that cannot be written fails the export too
    } cases[] = {{"fit_textflow", 1, true}, {"fit_image", 2, true},    {"add_table_cell", 2, true},
                 {"fit_image", 4, true},    {"end_document", 1, true}, {"resume_page", 3, true}};
    for (const auto& c : cases) {
        {
            auto exportObject = Make();
            // Set after Make(), because each exporter brings a new recorder with no failures
            // planned.
            m_recorder->FailOn(c.call, c.n, 2100, "injected");
            EXPECT_EQ(exportObject->Export(m_folder / "f.pdf"), !c.fails) << c.call;
        }
        // Checked after the exporter is gone, since its end is the last point at which the design
        // is put back. The named members say what was left changed; the stream then covers the
        // rest of what is stored.
        EXPECT_EQ(m_design.m_visibleSide, 1) << c.call;
        EXPECT_EQ(m_design.m_backgroundColor, background) << c.call;
        EXPECT_EQ(m_design.m_imageExportParam.m_colorMapPosition, 1) << c.call;
        EXPECT_EQ(FirstDifference(StreamOf(m_design), before), -1) << c.call;
    }
}

} // namespace

namespace {

// Pixels of a colour inside a rectangle (rows from the top) of a picture file.
int CountColor(const std::string& path, const CRect& r, COLORREF color) {
    // A file that cannot be loaded counts as 0 pixels, the same as a picture without the colour.
    // Callers that expect 0 therefore rely on other checks to know that the file was there.
    bool ok = false;
    CImage picture(path, &ok);
    int n = 0;
    for (int y = r.top; ok && y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            BYTE red = 0, green = 0, blue = 0;
            // The picture counts its rows from the bottom line.
            if (picture.GetPixelRGB(x, picture.GetHeight() - 1 - y, red, green, blue) && RGB(red, green, blue) == color)
                ++n;
        }
    return n;
}

TEST_F(PdfSectionsTest, SectorPictureGetsCornerLettersFoldLineAndNumbers) {
    m_design = MakeFlatSquareLoom(2, 2, 2);
    CStarMarkData& marks = m_design.m_starMarks;
    marks.m_both.m_color = RGB(255, 0, 0);
    marks.m_front.m_color = RGB(0, 160, 0);
    marks.m_back.m_color = RGB(0, 0, 255);
    marks.m_foldLine.m_color = RGB(80, 80, 80);
    marks.m_foldLine.m_shape = 0;
    marks.m_foldLine.m_thickness = 3;
    const std::string file = m_folder / "square.bmp";
    CStarMarkerLabels labels;
    labels.origin = CPoint(30, 30);
    labels.size = CSize(160, 160);
    // Squares count from 0, so square 5 is the sixth and goes with the letters F and G.
    labels.square = 5;
    labels.firstLetter = "F";
    labels.secondLetter = "G";
    // One kind of mark at a time, so a colour found in the picture can be traced to the flag that
    // drew it.
    struct Case {
        int letters, numbers, lines;
    } cases[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    for (const auto& c : cases) {
        // MarkSectorPicture draws into the file itself, so each case needs a new white picture;
        // otherwise the marks of the case before would still be counted.
        CImage blank;
        ASSERT_TRUE(blank.CreateBlank(160, 160, RGB(255, 255, 255)));
        ASSERT_TRUE(blank.SaveAs(file, -1));
        marks.m_showLetters = static_cast<BYTE>(c.letters);
        marks.m_showNumbers = static_cast<BYTE>(c.numbers);
        marks.m_showFoldLines = static_cast<BYTE>(c.lines);
        ASSERT_TRUE(CPdfExport::MarkSectorPicture(file, labels, m_design, CRect(0, 0, 160, 160)));
        // Corners of 32 pixels are a fifth of the side. The middle square lies clear of them, so
        // only the fold line can reach it.
        const CRect topLeft(0, 0, 32, 32), bottomRight(128, 128, 160, 160), middle(60, 60, 100, 100);
        EXPECT_EQ(CountColor(file, middle, RGB(80, 80, 80)) > 0, c.lines != 0);
        EXPECT_EQ(CountColor(file, topLeft, RGB(255, 0, 0)) > 0, c.letters != 0);
        EXPECT_EQ(CountColor(file, bottomRight, RGB(255, 0, 0)) > 0, c.letters != 0);
        // Blue is the back's colour. It shows here both for the letters, through the corner's
        // "O*", and for the numbers, through marks on the beads.
        EXPECT_EQ(CountColor(file, CRect(128, 0, 160, 32), RGB(0, 0, 255)) > 0, c.letters != 0 || c.numbers != 0)
            << "'O*' top right, the symbols of the first beads";
        EXPECT_EQ(CountColor(file, CRect(0, 0, 160, 160), RGB(0, 160, 0)) > 0, c.letters != 0 || c.numbers != 0);
    }
    // A picture that cannot be opened is reported by the return value.
    EXPECT_FALSE(CPdfExport::MarkSectorPicture(m_folder / "missing.bmp", labels, m_design, CRect(0, 0, 160, 160)));
}

// The first bead's "1*" stands off its bead above and below, the second's to its right: both as high, so the
// first covers no more of the beads round it than the second does.
TEST_F(PdfSectionsTest, SectorPictureNumberMarksAreAllOneSize) {
    // 400 pixels for 8 beads make each bead 50 pixels wide, enough for the marks to have a
    // measurable size.
    m_design = MakeFlatSquareLoom(8, 8, 2);
    CStarMarkData& marks = m_design.m_starMarks;
    marks.m_back.m_color = RGB(0, 0, 255);
    marks.m_front.m_color = RGB(0, 160, 0);
    // With letters and fold lines off, all blue in the picture comes from number marks.
    marks.m_showLetters = marks.m_showFoldLines = 0;
    marks.m_showNumbers = 1;
    const std::string file = m_folder / "numbers.bmp";
    CImage blank;
    ASSERT_TRUE(blank.CreateBlank(400, 400, RGB(255, 255, 255)));
    ASSERT_TRUE(blank.SaveAs(file, -1));
    CStarMarkerLabels labels;
    labels.origin = CPoint(60, 60);
    labels.size = CSize(400, 400);
    labels.square = 0;
    ASSERT_TRUE(CPdfExport::MarkSectorPicture(file, labels, m_design, CRect(0, 0, 400, 400)));
    // Beads 0 and 1 are 50 pixels wide; the second mark moves 47 pixels right of its bead.
    const int first = CountColor(file, CRect(0, 0, 75, 200), RGB(0, 0, 255));
    const int second = CountColor(file, CRect(75, 0, 200, 200), RGB(0, 0, 255));
    ASSERT_GT(second, 0);
    // The areas may differ by less than a third of the second: for 300 pixels, by up to 99. Marks
    // of clearly different sizes fall outside that.
    EXPECT_LT(std::abs(first - second), second / 3) << first << " blue pixels against " << second;
}

// A star's square picture for the PDF: its letters, numbers and fold line when the star's marks are shown, none
// otherwise; the same square either way.
TEST_F(PdfSectionsTest, StarSquarePictureCarriesTheMarksWhenShown) {
    CPattern star = wordchart_test::Geometric(39, 5);
    CPattern square;
    ASSERT_TRUE(MarkedStarSquareOf(star, 2, square));
    // Counted from 0, so 2 stands for the square lettered C and D.
    const int index = 2;
    CPdfExport exporter(&star, &m_data, &m_colors);
    // The square's own marks are switched on in both rounds, so the unmarked round shows that the
    // mark argument alone can keep them out.
    for (const bool mark : {false, true}) {
        CWordChartPicture chartPicture;
        ASSERT_TRUE(exporter.MakeDesignPicture(square, chartPicture, 20, mark, &index));
        ASSERT_TRUE(chartPicture.m_bitmap);
        EXPECT_TRUE(chartPicture.m_path.empty()) << "no temporary file";
        // The exporter hands the picture over in memory; this file is written by the test only
        // because CountColor reads from a path.
        const CString path = m_folder / "square.bmp";
        ASSERT_TRUE(CImage(chartPicture.m_bitmap.get()).SaveAs(path, -1));
        const CImage picture(path, nullptr);
        const CRect whole(0, 0, picture.GetWidth(), picture.GetHeight());
        EXPECT_EQ(CountColor(path, whole, RGB(255, 0, 0)) > 0, mark) << "the letters C and D";
        EXPECT_EQ(CountColor(path, whole, RGB(80, 80, 80)) > 0, mark) << "the fold line";
        // A copy for looking at by eye; an earlier run's copy is replaced.
        if (mark)
            std::filesystem::copy_file(path, platform::testing::ArtifactsFolder("pdf") / "star-square-marked.bmp",
                                       std::filesystem::copy_options::overwrite_existing);
        ForceDeleteFile(path);
    }
}

} // namespace

namespace {

TEST_F(PdfSectionsTest, RealDocumentWithEverySectionReadsBack) {
    m_design = MakeFlatSquareLoom(3, 3, 3);
    m_data.exportProperties = m_data.exportDesignImage = m_data.exportColorList = m_data.exportColorMap = 1;
    m_data.colorListColumns.m_columns = {{COLUMN_COLOR, kDefaultColumnWidth}, {COLUMN_MFG_CODE, kDefaultColumnWidth}};
    for (int i = 0; i < 3; ++i)
        m_colors.push_back(*m_design.GetPart(0).m_palette.GetColor(i));
    const std::string target = m_folder / "all.pdf";
    {
        // The exporter is gone before the document is opened for reading.
        CPdfExport exportObject(&m_design, &m_data, &m_colors);
        ASSERT_TRUE(exportObject.Export(target)) << exportObject.GetErrorText();
    }
    // One page each for properties, preview and colour list, then one map page for each of the
    // three colours: 6 in all.
    EXPECT_EQ(platform::testing::PdfInfo(target)["Pages"], "6");
    EXPECT_NE(platform::testing::PdfText(target, 1).find("Test - Свойства"), std::string::npos);
    EXPECT_NE(platform::testing::PdfText(target, 2).find("Test - Изображение дизайна"), std::string::npos);
    EXPECT_NE(platform::testing::PdfText(target, 3).find("C2"), std::string::npos);
    // Nine beads in three colours give 3 beads a colour, and the last map page belongs to the last
    // colour, C2.
    EXPECT_NE(platform::testing::PdfText(target, 6).find(", цвет C2, 3 бусин"), std::string::npos);
    EXPECT_NE(platform::testing::PdfText(target, 6).find("Страница 6 из 6"), std::string::npos);
    // The preview fills its box: the middle bead, of colour 1, at the box's centre.
    const platform::testing::PdfRaster page = platform::testing::RenderPdfPage(target, 2);
    // 30 is the left margin, and 40 is both side margins together. The row below works the same
    // way from the top: 28 above the box and 40 below it.
    const int x = static_cast<int>(30 + (CPdfExport::GetPageWidth() - 40) / 2);
    const int y = static_cast<int>(28 + (CPdfExport::GetPageHeight() - 40 - 28) / 2);
    // The middle bead of a 3 x 3 loom is number 4, and 4 % 3 gives colour 1. Its flat square fills
    // the bead, so one pixel is enough to compare.
    const COLORREF middle = m_design.GetPart(0).m_palette.GetColor(1)->GetColorRef();
    EXPECT_EQ(page.At(x, y), (std::array<int, 3>{GetRValue(middle), GetGValue(middle), GetBValue(middle)}));
}

} // namespace

// The symbols are written in the family the symbols sheet's font chooser gave the part, an installed family
// outside the program's own faces too: "Serif" embeds the font fontconfig gives it, not the fallback face.
TEST_F(PdfSectionsTest, SymbolsEmbedTheInstalledFamilyChosen) {
    m_design = MakeFlatSquareLoom(3, 3, 3);
    m_design.GetPart(0).m_symbolSet.m_faceName = "Serif";
    m_data.exportColorList = 1;
    m_data.colorListColumns.m_columns = {{COLUMN_SYMBOL_ID, kDefaultColumnWidth},
                                         {COLUMN_MFG_CODE, kDefaultColumnWidth}};
    for (int i = 0; i < 3; ++i) {
        CPaletteColor color = *m_design.GetPart(0).m_palette.GetColor(i);
        // Gives the colours the symbols g, h and i, plain letters that can be found again in the
        // document's text.
        color.m_symbolCode = static_cast<BYTE>('g' + i);
        m_colors.push_back(color);
    }
    const std::string target = m_folder / "serif.pdf";
    {
        CPdfExport exportObject(&m_design, &m_data, &m_colors);
        ASSERT_TRUE(exportObject.Export(target)) << exportObject.GetErrorText();
    }
    std::string names;
    // Every font in the document has to be embedded, not just the symbols' one; a reader without
    // the font would otherwise show other shapes.
    for (const auto& [name, embedded] : platform::testing::PdfFontsEmbedded(target)) {
        names += name + " ";
        EXPECT_TRUE(embedded) << name;
    }
    // Checks the machine first: without DejaVu Serif installed, the name searched for below could
    // not appear and the failure would point at the wrong place.
    const std::string serif = platform::FontFileFor("DejaVu Serif");
    ASSERT_NE(serif.find("DejaVuSerif"), std::string::npos) << serif;
    EXPECT_NE(names.find("DejaVuSerif"), std::string::npos) << names;
    EXPECT_NE(platform::testing::PdfText(target).find("g"), std::string::npos);
}

// The colour map's pages are drawn over one bitmap from one working copy of the design and handed to the writer
// in memory. Read back from the written document, each page's picture has every pixel of that colour's page
// rendered afresh from its own copy of the design, as the pages were made one by one, and each page its title.
TEST_F(PdfSectionsTest, ColourMapPagesReadBackAsFreshRendersOfEachColour) {
    // Twenty beads in six colours: colours 0 and 1 have four beads, the others three.
    m_design = MakeFlatSquareLoom(5, 4, 6);
    for (CBeadCell& bead : m_design.GetPart(0).m_beads)
        bead.m_subCells[0].m_effect = 2; // tilted balls: shaded rings and a crescent
    // Bead 7 is of colour 1 and is hidden in the design. Its colour's page must leave it hidden
    // too, while m_count, and so the title, still says 4.
    m_design.GetPart(0).m_beads[7].m_subCells[0].m_shown = 0;
    m_data.exportColorMap = 1;
    m_data.colorMapFont.m_color = RGB(250, 240, 200);
    const CString path = m_folder / "map.pdf";
    {
        CPdfExport exporter(&m_design, &m_data, &m_colors);
        ASSERT_TRUE(exporter.Export(path)) << exporter.GetErrorText();
    }
    std::filesystem::copy_file(path, platform::testing::ArtifactsFolder("pdf") / "colour-map.pdf",
                               std::filesystem::copy_options::overwrite_existing);
    // Starts at -1 so that a tool that never ran cannot pass for a successful check.
    int code = -1;
    platform::testing::RunTool({"qpdf", "--check", path}, &code);
    EXPECT_EQ(code, 0);
    const auto images = platform::testing::PdfImages(path, m_folder / "page");
    const CDesignPart& part = m_design.GetPart(0);
    ASSERT_EQ(images.size(), 6u);
    for (int colour = 0; colour < 6; ++colour) {
        // A new copy for every colour, because the loop below hides beads and nothing turns them
        // back on. The export reuses one working copy, so beads left over from the previous colour
        // would show as wrong pixels.
        CPattern fresh(m_design);
        fresh.m_backgroundColor = m_data.colorMapFont.m_color;
        fresh.m_pictureBehind = 0;
        for (CBeadCell& bead : fresh.GetPart(0).m_beads)
            if (bead.m_subCells[0].m_colorIndex != colour)
                bead.m_subCells[0].m_shown = 0;
        // Must be the colour map's own resolution, or the sizes compared below would differ.
        fresh.m_imageExportParam.SetResolution(128);
        std::unique_ptr<CBitmap> bitmap;
        CSize size;
        ASSERT_TRUE(RenderDesignPicture(fresh, bitmap, size, false, nullptr));
        const platform::Surface* surface = bitmap->GetSurface();
        const auto& page = images[static_cast<size_t>(colour)];
        // The sizes are asserted first, since the pixel loop uses the page's width and height to
        // read the surface.
        ASSERT_EQ(page.width, surface->Width()) << colour;
        ASSERT_EQ(page.height, surface->Height()) << colour;
        int wrong = 0;
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x) {
                const COLORREF c = platform::ToColorRef(surface->Row(y)[x]);
                // Samples are packed three bytes a pixel with no padding between rows, so the
                // pixel at x, y starts at (y * width + x) * 3.
                const unsigned char* p = &page.rgb[(static_cast<size_t>(y) * page.width + x) * 3];
                wrong += RGB(p[0], p[1], p[2]) != c;
            }
        // No tolerance is allowed, so the pictures have to be stored in the document without loss.
        EXPECT_EQ(wrong, 0) << "colour " << colour;
        // Document pages count from 1 and colours from 0. With no other section switched on,
        // colour 0 is on page 1.
        const std::string text = platform::testing::PdfText(path, colour + 1);
        const std::string count = std::to_string(part.m_palette.GetColor(colour)->m_count);
        EXPECT_NE(text.find("C" + std::to_string(colour) + ", " + count), std::string::npos) << text;
    }
}

// A star square's picture lettered in memory has the pixels of the picture rendered, written to a file and
// lettered there, as it was made before.
TEST_F(PdfSectionsTest, StarSquarePictureMarkedInMemoryMatchesTheMarkedFile) {
    CPattern star = wordchart_test::Geometric(39, 5);
    CPattern square;
    ASSERT_TRUE(MarkedStarSquareOf(star, 2, square));
    const int index = 2;
    CPdfExport exporter(&star, &m_data, &m_colors);
    CWordChartPicture marked;
    // Renders and letters in one go. The steps below repeat the work through a file at the same
    // resolution of 60, so that only the route differs.
    ASSERT_TRUE(exporter.MakeDesignPicture(square, marked, 60, true, &index));

    // A copy, so that the new resolution does not change the square the first picture was made
    // from.
    CPattern copy(square);
    copy.m_imageExportParam.SetResolution(60);
    std::unique_ptr<CBitmap> bitmap;
    CSize size;
    CPoint origin;
    // The renderer reports the origin along with the size, and the labels need both to find the
    // beads; a guessed origin would shift the marks.
    ASSERT_TRUE(RenderDesignPicture(copy, bitmap, size, false, &origin));
    const CString file = m_folder / "square.bmp";
    ASSERT_TRUE(CImage(bitmap.get()).SaveAs(file, -1));
    CStarMarkerLabels labels;
    labels.origin = origin;
    labels.size = size;
    labels.square = index;
    // MakeDesignPicture is given only the index and finds the letters itself; here they are
    // spelled out and must be those of square 2.
    labels.firstLetter = "C";
    labels.secondLetter = "D";
    ASSERT_TRUE(CPdfExport::MarkSectorPicture(file, labels, copy, CRect(0, 0, size.cx, size.cy)));
    bool loaded = false;
    const CImage fromFile(file, &loaded);
    ASSERT_TRUE(loaded);
    const CImage inMemory(marked.m_bitmap.get());
    ASSERT_EQ(inMemory.GetWidth(), fromFile.GetWidth());
    ASSERT_EQ(inMemory.GetHeight(), fromFile.GetHeight());
    // Red is counted as well because two pictures without any letters would also match.
    int wrong = 0, red = 0;
    for (int y = 0; y < inMemory.GetHeight(); ++y)
        for (int x = 0; x < inMemory.GetWidth(); ++x) {
            BYTE r = 0, g = 0, b = 0, r2 = 0, g2 = 0, b2 = 0;
            fromFile.GetPixelRGB(x, y, r, g, b);
            inMemory.GetPixelRGB(x, y, r2, g2, b2);
            wrong += RGB(r, g, b) != RGB(r2, g2, b2);
            red += RGB(r2, g2, b2) == RGB(255, 0, 0);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(red, 0) << "the letters are there";
}

// A star's word chart with its squares' pictures, written for real: a valid document with one picture per square
// at the size of the square rendered at the chart's resolution.
TEST_F(PdfSectionsTest, StarChartWithSquarePicturesIsAValidDocument) {
    m_design = wordchart_test::Geometric(39, 5);
    CStarRecord& record = m_design.m_starRecord;
    record.m_pictureSizeCode = 1;
    record.m_resolution = 40;
    // Flags every ray, so each square of the star gets its picture in the chart.
    std::fill(record.m_rayFlags.begin(), record.m_rayFlags.end(), BYTE{1});
    const int rays = static_cast<int>(record.m_rayFlags.size());
    // With a single ray, "one picture per square" could not be told from one picture for the whole
    // chart.
    ASSERT_GT(rays, 1);
    m_data.exportWordChart = 1;
    m_colors = {*m_design.GetPart(0).m_palette.GetColor(0), *m_design.GetPart(0).m_palette.GetColor(1)};
    const CString path = m_folder / "star.pdf";
    {
        CPdfExport exporter(&m_design, &m_data, &m_colors);
        ASSERT_TRUE(exporter.Export(path)) << exporter.GetErrorText();
    }
    std::filesystem::copy_file(path, platform::testing::ArtifactsFolder("pdf") / "star-square-pictures.pdf",
                               std::filesystem::copy_options::overwrite_existing);
    int code = -1;
    const std::string check = platform::testing::RunTool({"qpdf", "--check", path}, &code);
    EXPECT_EQ(code, 0) << check;
    const auto images = platform::testing::PdfImages(path, m_folder / "square");
    ASSERT_EQ(static_cast<int>(images.size()), rays);
    CPattern square;
    int rings = 0;
    ASSERT_TRUE(m_design.MakeStarSquare(square, rings, 1.0, 1.0));
    // The expected width comes from a square made apart from the export: its width in inches times
    // the record's resolution of 40.
    const int side = RoundToInt(square.m_physicalWidth * 40);
    for (const auto& image : images) {
        EXPECT_EQ(image.width, side);
        EXPECT_FALSE(image.rgb.empty());
    }
}

// The bounding box of the colour's pixels inside the area of a picture the document holds (empty when none).
CRect InkBox(const platform::testing::PdfImageSamples& image, const CRect& area, COLORREF color) {
    // Starts inside out, so the first matching pixel sets all four edges. Right and bottom lie one
    // past the last pixel: a single pixel at (5, 7) gives (5, 7, 6, 8). If nothing matches, left
    // stays greater than right and an empty rectangle is returned.
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    // The area is cut to the picture, so a rectangle reaching over the edge cannot read outside
    // the samples.
    for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, image.height); ++y)
        for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, image.width); ++x) {
            const unsigned char* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
            if (RGB(p[0], p[1], p[2]) == color)
                box = CRect(std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x + 1),
                            std::max<int>(box.bottom, y + 1));
        }
    return box.left > box.right ? CRect() : box;
}

// With the star's marks shown, every square's picture in the document has its four corner marks the size of a bead
// cell or more (letters red, "O" green, the back's 'O*' blue), measured from the corner the renderer reports: not
// shrunk to single pixels.
TEST_F(PdfSectionsTest, StarSquarePicturesInTheDocumentCarryWholeCornerMarks) {
    m_design = wordchart_test::Geometric(39, 5);
    CStarMarkData& marks = m_design.m_starMarks;
    marks.m_showLetters = 1;
    // Number marks use the same green and blue as the corner signs and would spoil the measured
    // boxes, so only the letters are shown.
    marks.m_showNumbers = marks.m_showFoldLines = 0;
    marks.m_both.m_color = RGB(255, 0, 0);
    marks.m_front.m_color = RGB(0, 160, 0);
    marks.m_back.m_color = RGB(0, 0, 255);
    // Set in the PDF settings in addition to the design's own mark flags above.
    m_data.starMarksShown = 1;
    CStarRecord& record = m_design.m_starRecord;
    record.m_pictureSizeCode = 1;
    record.m_resolution = 40;
    std::fill(record.m_rayFlags.begin(), record.m_rayFlags.end(), BYTE{1});
    m_data.exportWordChart = 1;
    m_colors = {*m_design.GetPart(0).m_palette.GetColor(0), *m_design.GetPart(0).m_palette.GetColor(1)};
    const CString path = m_folder / "marked-star.pdf";
    {
        CPdfExport exporter(&m_design, &m_data, &m_colors);
        ASSERT_TRUE(exporter.Export(path)) << exporter.GetErrorText();
    }
    std::filesystem::copy_file(path, platform::testing::ArtifactsFolder("pdf") / "star-square-corner-marks.pdf",
                               std::filesystem::copy_options::overwrite_existing);
    const auto images = platform::testing::PdfImages(path, m_folder / "marked");
    ASSERT_EQ(images.size(), record.m_rayFlags.size());
    CPattern square;
    int rings = 0;
    ASSERT_TRUE(m_design.MakeStarSquare(square, rings, 1.0, 1.0));
    const int side = RoundToInt(square.m_physicalWidth * 40);
    // One bead's cell in pixels, taken from a square of the same side as the pictures, is the
    // yardstick for the marks.
    const CSize bead = square.GetBeadRect(square.GetPart(0).GetBead(0), CRect(0, 0, side, side), 0).Size();
    // If the cells were only a few pixels high, a shrunken mark could still pass the comparison
    // below.
    ASSERT_GT(bead.cy, 8);
    for (size_t i = 0; i < images.size(); ++i) {
        const auto& image = images[i];
        ASSERT_EQ(image.width, side);
        // Each corner's quarter of the picture.
        const int w = image.width, h = image.height;
        // Four marks, four quarters: the two letters share red but lie in opposite corners, so
        // each quarter holds at most one mark of the colour looked for. The rows run from the top
        // here.
        const struct {
            CRect area;
            COLORREF color;
            const char* mark;
        } corners[] = {{CRect(0, 0, w / 2, h / 2), RGB(255, 0, 0), "first letter"},
                       {CRect(0, h / 2, w / 2, h), RGB(0, 160, 0), "O"},
                       {CRect(w / 2, 0, w, h / 2), RGB(0, 0, 255), "O*"},
                       {CRect(w / 2, h / 2, w, h), RGB(255, 0, 0), "second letter"}};
        for (const auto& c : corners) {
            const CRect ink = InkBox(image, c.area, c.color);
            // A missing mark gives an empty box of height 0 and fails here as well, so no separate
            // check for its presence is needed.
            EXPECT_GE(ink.Height(), bead.cy) << "square " << i + 1 << ", " << c.mark;
            EXPECT_GE(ink.Width(), bead.cx) << "square " << i + 1 << ", " << c.mark;
        }
    }
}
