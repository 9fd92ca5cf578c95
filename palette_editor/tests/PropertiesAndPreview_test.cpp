/*
 * Checks the rules that stand behind the palette dialogs without opening a window. Small palettes
 * built in memory go through the properties and package rules, and the tests read back both the
 * returned result and the changed palette. The preview tests write files to the test folder and
 * call Tick by hand, counting what reaches two callbacks. The last test paints one row into a
 * bitmap and reads single pixels.
 */
#include "controls/ListPainting.h"
#include "foundation/MemoryStream.h"
#include "foundation/Texts.h"
#include "palette/tests/PaletteFileSupport.h"
#include "palette_editor/PreviewRules.h"
#include "palette_editor/PropertyRules.h"
#include "palette_editor/tests/EditorTestSupport.h"
#include "platform/dc/DC.h"

using namespace editor_test;
using namespace tintarium;

namespace {

// Gives the colours the codes "1", "2" and so on in the order of the shapes, so a test can name a
// colour by its code. The kind is written to the palette and to each colour, because the two are
// stored apart and the properties rules change both.
tintarium::CColorSet PaletteOf(int kind, std::initializer_list<BYTE> shapes) {
    tintarium::CColorSet palette;
    palette.m_kind = kind;
    int n = 0;
    for (BYTE shape : shapes) {
        CPaletteColor c = Color(1, 2, 3, std::to_string(++n));
        c.m_beadShape = shape;
        c.m_kind = kind;
        palette.AddColor(c);
    }
    return palette;
}

} // namespace

using PaletteProperties = EditorTest;

// A shape shared by all colours is the one selected. Mixed shapes or an empty palette fall back on
// the kind: 0 gives item 0, while 1 gives -1, no selection.
TEST_F(PaletteProperties, InitialShape) {
    EXPECT_EQ(GetInitialShapeItem(PaletteOf(0, {4, 4})), 4);
    EXPECT_EQ(GetInitialShapeItem(PaletteOf(0, {1, 2})), 0);
    EXPECT_EQ(GetInitialShapeItem(PaletteOf(1, {1, 2})), -1);
    EXPECT_EQ(GetInitialShapeItem(PaletteOf(1, {5, 5})), 5);
    EXPECT_EQ(GetInitialShapeItem(PaletteOf(0, {})), 0);
    EXPECT_EQ(GetInitialShapeItem(PaletteOf(1, {})), -1);
    EXPECT_EQ(GetBeadShapeIcons().size(), static_cast<size_t>(kShapeItemCount));
}

// The steps build on one another: each call works on the palette the previous one left, so their
// order matters. The shape argument -1 means no selection and leaves every shape as it was.
TEST_F(PaletteProperties, OkMakesABeadPaletteAndMarksChanges) {
    tintarium::CColorSet palette = PaletteOf(1, {1, 2});
    palette.m_sources.assign(1, CSourcePalette("/p/floss.npl", 1, 2));
    CString name, file;
    GetPaletteNameTexts(palette, name, file);
    EXPECT_EQ(name, "floss");
    EXPECT_EQ(file, "/p/floss.npl");

    // A floss palette confirmed becomes beads, its colours too: a change, shapes kept without a selection.
    CPropertiesResult r = ApplyPaletteProperties(palette, "floss", -1);
    EXPECT_EQ(r.errorString, 0u);
    EXPECT_TRUE(r.modified);
    EXPECT_EQ(palette.m_colors[0].m_beadShape, 1);
    EXPECT_EQ(palette.m_kind, 0);
    EXPECT_EQ(palette.m_colors[1].m_kind, 0);
    // Confirmed again unchanged: nothing to save.
    EXPECT_FALSE(ApplyPaletteProperties(palette, "floss", -1).modified);

    // A new name alone counts as a change, and it is written to the first source's title, the
    // place the name was read from.
    EXPECT_TRUE(ApplyPaletteProperties(palette, "renamed", -1).modified);
    EXPECT_EQ(palette.m_sources[0].m_title, "renamed");
    EXPECT_TRUE(ApplyPaletteProperties(palette, "renamed", 3).modified);
    for (const CPaletteColor& c : palette.m_colors) {
        EXPECT_EQ(c.m_beadShape, 3);
        EXPECT_EQ(c.m_kind, 0);
    }
    EXPECT_EQ(palette.m_kind, 0);

    // An empty name is refused before anything is applied: shape 5 was asked for, yet the colour
    // still has 3.
    r = ApplyPaletteProperties(palette, "", 5);
    EXPECT_EQ(r.errorString, 377u);
    EXPECT_EQ(palette.m_colors[0].m_beadShape, 3);
}

// Each case passes the checks before its own, which fixes the order: price, beads, grams, then
// ticks. The second case has neither grams nor beads, and the beads are reported. The focus id
// names the field to return to; 0 stands for none, as a missing tick belongs to no field.
TEST_F(PaletteProperties, PackageChecksInOrder) {
    const struct {
        CTubeInfo info;
        bool ticked;
        const char* text;
        UINT focus;
    } cases[] = {
        {{10, 1000, 0}, true, "Неверная величина\nЦена упаковки", 1070},
        {{0, 0, 5}, true, "Неверная величина\nБусинок в упаковке", 1068},
        {{0, 10, 5}, true, "Неверная величина\nГрамм в упаковке", 1066},
        {{1, 10, 5}, false, "Отметьте галочкой в списке хотя бы один цвет", 0},
    };
    for (const auto& c : cases) {
        const auto refusal = CheckPackageValues(c.info, c.ticked);
        ASSERT_TRUE(refusal) << c.text;
        EXPECT_EQ(refusal->Text(), Cp(c.text));
        EXPECT_EQ(refusal->focusId, c.focus);
    }
    EXPECT_FALSE(CheckPackageValues({1, 10, 5}, true));
}

TEST_F(PaletteProperties, PackageAverageApplyAndTicks) {
    tintarium::CColorSet palette = PaletteOf(0, {0, 0, 0});
    palette.m_colors[0].SetTubeInfo({10, 1000, 100});
    palette.m_colors[1].SetTubeInfo({20, 3000, 300});
    // Leaves just the two colours that were given package values: (10 + 20) / 2 = 15 grams, (1000
    // + 3000) / 2 = 2000 beads and (100 + 300) / 2 = 200 for the price.
    palette.m_colors.pop_back();
    const CTubeInfo average = palette.GetAverageTubeInfo();
    EXPECT_EQ(FormatString("%.2f", average.m_grams), "15.00");
    EXPECT_EQ(average.m_beadsTube, 2000);
    EXPECT_EQ(FormatString("%.2f", average.m_price), "200.00");

    // The result counts the colours changed, so a code found in no colour adds nothing. The price
    // goes in as a decimal and is kept in hundredths: 12.34 becomes 1234, and the untouched first
    // colour still has 100 as 10000.
    EXPECT_EQ(ApplyPackageValues(palette, {"2", "missing"}, {5, 500, 12.34}), 1);
    EXPECT_EQ(palette.m_colors[1].m_tubePriceCent, 1234u);
    EXPECT_EQ(palette.m_colors[1].m_beadsTube, 500u);
    EXPECT_EQ(palette.m_colors[0].m_tubePriceCent, 10000u);

    CColorListModel list("PackageTest");
    list.SetColorSet(palette, false);
    CPackageTicks ticks;
    // Ticks are kept by row, so there must be one for each list row before any is set.
    ticks.Resize(list.GetItemCount());
    EXPECT_FALSE(ticks.Any());
    ticks.Set(1, true);
    const std::vector<CString> codes = ticks.TickedCodes(list);
    EXPECT_EQ(codes, std::vector<CString>{"2"});
    // A refill in another order keeps the tick on the colour.
    list.OnColumnClick(COLUMN_MFG); // the sorted column clicked: the other way round
    list.SetColorSet(palette, true);
    // A row number means nothing after the refill, so the codes taken before it find the colour
    // again: "2" was in row 1 and is now in row 0, and the tick moves with it.
    ticks.Retick(list, codes);
    EXPECT_EQ(list.GetItemEntry(0)->m_mfgCode, "2");
    EXPECT_TRUE(ticks.IsTicked(0));
    EXPECT_FALSE(ticks.IsTicked(1));
    ticks.SetAll(true);
    EXPECT_EQ(ticks.TickedCodes(list).size(), 2u);
}

// Replaces the preview's two outputs with records: a count of empty pictures and the text of each
// palette shown. A test can thus tell a redraw from a tick that did nothing.
class PalettePreview : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        m_preview.m_drawEmpty = [this] { ++m_empties; };
        m_preview.m_show = [this](const tintarium::CColorSet& p) { m_lines.push_back(FormatPreviewLine(p)); };
    }
    // Writes a binary palette file with the given number of colours and returns its path. Calling
    // it again with the same name replaces the file, which is how the tests change a file under a
    // running preview.
    CString WriteHead101(const char* name, int colours) {
        ::CColorSet set;
        for (int i = 0; i < colours; ++i)
            set.AddColor(Color(static_cast<BYTE>(i), 0, 0, std::to_string(i)));
        // The stream writes straight into this buffer, so it must have the full size beforehand
        // and outlive the stream.
        palette_test::ByteVector image(set.GetBinarySize());
        CMemoryStream stream(image.data(), static_cast<uint32_t>(image.size()));
        EXPECT_TRUE(set.WriteBinary(stream));
        const palette_test::ByteVector file = palette_test::BinaryPaletteFile(4, image);
        WriteText(name, std::string(file.begin(), file.end()));
        return Path(name);
    }
    CPalettePreview m_preview;
    int m_empties = 0;
    std::vector<CString> m_lines;
};

TEST_F(PalettePreview, MissingAndFailingFiles) {
    m_preview.Tick(Path("none.bpl"));
    m_preview.Tick(Path("none.bpl"));
    // A folder is treated like a missing file. The empty picture is already up from the first
    // tick, so three ticks draw it once.
    m_preview.Tick(platform::FromOsPath(m_folder.string()));
    EXPECT_EQ(m_empties, 1);

    WriteText("bad.bpl", "title\n1 2 3 {B} (x)\n");
    for (int i = 0; i < 3; ++i)
        m_preview.Tick(Path("bad.bpl"));
    EXPECT_EQ(m_empties, 1);
    EXPECT_TRUE(m_lines.empty()) << "the empty picture stays: a bad file shows no line";
    // A bad file is read again at every tick: mended while selected, it shows at the next.
    WriteHead101("bad.bpl", 2);
    m_preview.Tick(Path("bad.bpl"));
    ASSERT_EQ(m_lines.size(), 1u);
    // rfind with position 0 matches at the start only, so this compares the beginning of the line
    // and leaves the rest open.
    EXPECT_EQ(m_lines[0].rfind(Cp("Бисер, 2 цветов."), 0), 0u);
}

TEST_F(PalettePreview, LineOfEachFileShownAndNoRereads) {
    const CString binary = WriteHead101("kelvra.bpl", 3);
    WriteText("text.pal", "title\n5 255 0 10 {A12} (x)\n1 2 3 4 {B} (y)\n");
    m_preview.Tick(binary);
    // Changed on disk while it stays selected: not read again, so its line is not shown anew.
    WriteHead101("kelvra.bpl", 5);
    m_preview.Tick(binary);
    EXPECT_EQ(m_lines.size(), 1u);
    // Back to three colours, so that the line shown after the next change of selection can be
    // compared with the first one.
    WriteHead101("kelvra.bpl", 3);
    m_preview.Tick(Path("text.pal"));
    // Selecting another file in between makes this one count as new, so it is read and shown
    // again: three lines from four ticks.
    m_preview.Tick(binary);
    ASSERT_EQ(m_lines.size(), 3u);
    EXPECT_EQ(m_lines[0], Cp("Бисер, 3 цветов. BiserKelvra Palette File 0001, #12"));
    // A text palette after a binary one tells its own (empty) head and version.
    EXPECT_EQ(m_lines[1], Cp("Бисер, 2 цветов. , #0"));
    EXPECT_EQ(m_lines[2], m_lines[0]);
    EXPECT_EQ(m_empties, 0) << "each file's line stays shown, never the empty picture";
}

// The row covers x 0 to 39 and y 2 to 17, as right and bottom are exclusive. With a colour width
// of 30 the colour ends at x 28 and y 16, leaving one silver pixel at its right and bottom edges
// before the silver remainder.
TEST(PreviewRow, SilverWithTheColourOnePixelShort) {
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(40, 20, 1, 32, nullptr));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    DrawPaletteRow(&dc, CRect(0, 2, 40, 18), 30, RGB(200, 10, 10));
    EXPECT_EQ(dc.GetPixel(0, 2), RGB(200, 10, 10));
    EXPECT_EQ(dc.GetPixel(28, 16), RGB(200, 10, 10));
    EXPECT_EQ(dc.GetPixel(29, 16), RGB(192, 192, 192));
    EXPECT_EQ(dc.GetPixel(28, 17), RGB(192, 192, 192));
    EXPECT_EQ(dc.GetPixel(39, 2), RGB(192, 192, 192));
    // GDI does not delete a bitmap while it is selected into a DC, so the old one goes back before
    // both objects are destroyed.
    dc.SelectObject(old);
}
