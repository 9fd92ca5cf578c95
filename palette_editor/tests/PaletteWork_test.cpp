/*
 * Tests the editor's work on a palette without a window: opening, importing, inserting, saving and
 * handing it over. CPaletteWork holds the palette and the list that shows it; many tests change
 * the palette directly and then call RefillList, so that the list has the same rows before the
 * next operation. Questions and errors go to a message box recorder, whose answer is set before
 * the call that asks, and the save path comes from the test host. Failure tests look at the
 * message and at what must stay as it was: the palette, its path or the old file.
 */
#include "palette_editor/PaletteWork.h"

#include "foundation/MemoryStream.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "palette_editor/tests/EditorTestSupport.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/PeakMemory.h"

#include <fstream>
#include <iterator>

using namespace editor_test;
using namespace tintarium;

namespace {

class PaletteWork : public EditorTest {
protected:
    // The base set-up comes first and the teardown runs the other way round, so the work object
    // does not outlive what EditorTest provides.
    void SetUp() override {
        EditorTest::SetUp();
        m_work = std::make_unique<CPaletteWork>(m_host);
        m_work->ClearPalette();
    }
    void TearDown() override {
        m_work.reset();
        EditorTest::TearDown();
    }
    // A palette file written by the test.
    CString WritePalette(const char* name, std::initializer_list<CPaletteColor> colors, int kind = 0) {
        // Both the global CColorSet and tintarium's name are used in these tests, so the class is
        // written with its namespace.
        tintarium::CColorSet palette;
        palette.m_kind = kind;
        for (const CPaletteColor& c : colors)
            palette.AddColor(c);
        const CString path = Path(name);
        // EXPECT and not ASSERT: a fatal check returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(palette.SaveFile(path));
        return path;
    }
    // Reads the palette and not the list, and puts a space after each code: "A B ". Order, gaps
    // and duplicates all show in one comparison.
    CString Codes() const {
        CString s;
        for (const CPaletteColor& c : m_work->GetPalette().m_colors)
            s += c.m_mfgCode + " ";
        return s;
    }

    // The recorder and the host are declared before m_work and so outlive it, as the work object
    // is given the host.
    platform::CMessageBoxRecorder m_boxes;
    CTestHost m_host;
    std::unique_ptr<CPaletteWork> m_work;
};

} // namespace

TEST_F(PaletteWork, CsvImport) {
    // A line holds three numbers, each closed by a semicolon, and text after the third is passed
    // over. 256 and -1 are both refused. An empty file is a success with no colours, so it empties
    // the palette.
    const struct {
        const char* text;
        bool ok;
        int colors;
    } cases[] = {
        {"1;2;3;\n4;5;6;extra\n", true, 2},
        {"", true, 0},
        {"1;2;3\n", false, 0},
        {"1;2;256;\n", false, 0},
        // Blank lines, the last one many programs write included, hold no colour.
        {"1;2;3;\n\n", true, 1},
        {"1;2;3;\n \r\n4;5;6;\n", true, 2},
        {"-1;2;3;\n", false, 0},
        {" 7; 8; 9;\r\n", true, 1},
    };
    for (const auto& c : cases) {
        m_work->ClearPalette();
        // A colour from before the import: a refused file has to leave exactly this one.
        m_work->GetPalette().AddColor(Color(9, 9, 9, "kept"));
        WriteText("in.csv", c.text);
        EXPECT_EQ(m_work->ImportCsv(Path("in.csv")), c.ok) << c.text;
        EXPECT_EQ(m_work->GetPalette().GetColorCount(), c.ok ? c.colors : 1) << c.text;
    }
    WriteText("in.csv", "1;2;3;\n4;5;6;\n");
    ASSERT_TRUE(m_work->ImportCsv(Path("in.csv")));
    const CPaletteColor& second = m_work->GetPalette().m_colors[1];
    // Codes and indices count up from 1 in the order of the lines. The file gives only the colour;
    // the tube's 2000 beads and its price of 14000 cents are filled in by the import.
    EXPECT_EQ(second.m_mfgCode, "2");
    EXPECT_EQ(second.m_index, 2);
    EXPECT_EQ(second.m_beadsTube, 2000u);
    EXPECT_EQ(second.m_tubePriceCent, 14000u);
    EXPECT_EQ(second.GetColorRef(), RGB(4, 5, 6));
    EXPECT_TRUE(m_work->IsModified());
    EXPECT_EQ(m_work->GetList().GetItemCount(), 2);
    // A file that cannot be read is a failure too, and keeps the palette.
    EXPECT_FALSE(m_work->ImportCsv(Path("missing.csv")));
    EXPECT_EQ(m_work->GetPalette().GetColorCount(), 2);
}

TEST_F(PaletteWork, CsvImportStopsAtTheColourLimitInBoundedMemory) {
    using namespace platform::testing;
    // Builds equal lines: "1;2;3;" filled up with x to the given width, plus the line break. Width
    // 6 is the bare colour, so the width must not be less.
    const auto lines = [](int count, size_t width) {
        std::string line = "1;2;3;";
        line.resize(width, 'x');
        line += "\n";
        std::string text;
        for (int i = 0; i < count; ++i)
            text += line;
        return text;
    };
    // The limit is put into the expected text, so a change of the constant needs no change here.
    const std::string tooMany = FormatString(LoadResString(393).c_str(), CPaletteWork::kMaxCsvColors);
    // The line of 1200 characters is read as pieces of 510, 510 and 180, yet the message has to
    // count the lines of the file: 3, not the number of a piece.
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        CString failure;
        int colors;
    } cases[] = {
        {"at the limit", lines(CPaletteWork::kMaxCsvColors, 6), true, "", CPaletteWork::kMaxCsvColors},
        {"one more", lines(CPaletteWork::kMaxCsvColors + 1, 6), false, tooMany, 1},
        // 510 characters and the line break are one line; the rest of a longer line is read as a piece of its
        // own, and the message names the file's line it stands in and says that line is too long.
        {"full pieces", lines(3, 510), true, "", 3},
        {"a first line too long", lines(1, 511), false,
         LoadResString(131) + "\n" + platform::Utf8ToCp1251("Ошибка в строке 1: строка длиннее 510 символов."), 1},
        {"a third line too long", lines(2, 6) + lines(1, 1200), false,
         LoadResString(131) + "\n" + platform::Utf8ToCp1251("Ошибка в строке 3: строка длиннее 510 символов."), 1},
        {"a bad line", lines(1, 6) + "1;2\n", false,
         LoadResString(131) + "\n" + platform::Utf8ToCp1251("Ошибка в строке 2."), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_work->ClearPalette();
        m_work->GetPalette().AddColor(Color(9, 9, 9, "kept"));
        WriteText("in.csv", c.text);
        CString failure;
        EXPECT_EQ(m_work->ImportCsv(Path("in.csv"), &failure), c.ok);
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(m_work->GetPalette().GetColorCount(), c.colors);
        // The count alone could not tell the old colour from one read out of the refused file.
        if (!c.ok)
            EXPECT_EQ(Codes(), "kept ");
    }

    // A million lines: refused after the limit, holding no more than a few megabytes at any time.
    WriteText("long.csv", lines(1000000, 6));
    m_work->ClearPalette();
    // The peak is reset after the file is written, so the seven megabytes of text built for it (a
    // million lines of 7 bytes) do not count against the import.
    if (!kPeakMemoryIsMeaningful || !ResetPeakMemory())
        GTEST_SKIP() << "no resettable peak memory figure";
    const int64_t before = PeakMemory();
    CString failure;
    EXPECT_FALSE(m_work->ImportCsv(Path("long.csv"), &failure));
    EXPECT_EQ(failure, tooMany);
    // 64 << 20 is 67,108,864 bytes, well above the few megabytes expected.
    EXPECT_LT(PeakMemory() - before, int64_t{64} << 20);
}

TEST_F(PaletteWork, AFailedSaveSaysSoAndKeepsTheOldFile) {
    const CString path = WritePalette("kept.bpl", {Color(1, 2, 3, "A")});
    ASSERT_TRUE(m_work->OpenPaletteFile(path));
    CPaletteColor added = Color(4, 5, 6, "B");
    // Named like the file, so that no question about another palette's name adds a second box.
    added.m_paletteName = "kept";
    m_work->AddColorAfterSelection(added);
    ASSERT_TRUE(m_work->IsModified());
    // The file's bytes before the failed save, for the comparison below.
    std::ifstream in(platform::ToOsPath(path), std::ios::binary);
    const std::string old((std::istreambuf_iterator<char>(in)), {});
    {
        // The limit holds to the end of this block only. The first Save fails under it; the one at
        // the end of the test writes the same palette without it.
        platform::testing::ScopedFileSizeLimit full(64);
        EXPECT_FALSE(m_work->Save());
    }
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, FormatString(LoadResString(392).c_str(), path.c_str()) + "\n" +
                                           platform::Utf8ToCp1251("Файл слишком велик"));
    std::ifstream again(platform::ToOsPath(path), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), old);
    EXPECT_TRUE(m_work->IsModified());
    EXPECT_NE(m_work->GetDocumentTitle().find(" ***"), CString::npos);
    // Only kept.bpl is in the folder, so the failed save left no half-written file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 1);
    EXPECT_TRUE(m_work->Save());
    EXPECT_FALSE(m_work->IsModified());
}

TEST_F(PaletteWork, AFailedOpenKeepsThePalette) {
    const CString path = WritePalette("a.bpl", {Color(1, 2, 3, "A"), Color(4, 5, 6, "B")});
    ASSERT_TRUE(m_work->OpenPaletteFile(path));
    EXPECT_EQ(m_work->GetList().GetItemCount(), 2);
    EXPECT_FALSE(m_work->IsModified());
    EXPECT_EQ(m_work->GetPath(), path);
    EXPECT_FALSE(m_work->OpenPaletteFile(Path("missing.bpl")));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    // rfind from position 0 tests for a prefix; the reason after the first line is not fixed here.
    EXPECT_EQ(m_boxes.Boxes()[0].text.rfind(Cp("Ошибка загрузки палитры\n"), 0), 0u);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, Cp("Редактор палитры 1.3.09"));
    EXPECT_EQ(Codes(), "A B ");
    EXPECT_EQ(m_work->GetPath(), path);
}

TEST_F(PaletteWork, AFileThatIsNoPaletteIsToldPlainly) {
    const CString good = WritePalette("good.bpl", {Color(1, 2, 3, "A"), Color(4, 5, 6, "B")});
    std::vector<BYTE> bytes;
    ASSERT_TRUE(platform::ReadFileBytes(good, bytes));
    std::vector<BYTE> flipped = bytes;
    // A change in the last byte alone, which leaves the length and the beginning as they were, has
    // to be noticed.
    flipped[flipped.size() - 1] ^= 0x55;
    // The first half only: it begins like a good file and ends too early.
    const std::vector<BYTE> truncated(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    std::vector<BYTE> garbage(3000);
    // Bytes from a formula, the same in each run: 11, 48, 85 and so on, modulo 256.
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<BYTE>(i * 37 + 11);
    // The second line alone is longer than the 300 characters allowed below, so the message cannot
    // quote it whole.
    const std::string longLine = "header\n" + std::string(500, 'x') + "\n";
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        const char* shown; // the start of the reason under "Ошибка загрузки палитры"
    } cases[] = {
        {"flipped.bpl", flipped, "Файл поврежден или не является файлом палитры."},
        {"truncated.bpl", truncated, "Файл поврежден или не является файлом палитры."},
        {"garbage.bpl", garbage, "Файл поврежден или не является файлом палитры."},
        {"cellar.xml", {'<', 'x', '/', '>'}, "Формат BeadCellar (*.xml) не поддерживается."},
        {"long.pal", std::vector<BYTE>(longLine.begin(), longLine.end()), "Invalid line 2"},
    };
    for (const auto& c : cases) {
        const CString path = Path(c.name);
        ASSERT_TRUE(platform::WriteFileBytes(path, c.bytes.data(), c.bytes.size()));
        // The recorder keeps its boxes from case to case, so each case is measured against the
        // count before it.
        const size_t before = m_boxes.Boxes().size();
        EXPECT_FALSE(m_work->OpenPaletteFile(path)) << c.name;
        ASSERT_EQ(m_boxes.Boxes().size(), before + 1) << c.name;
        const CString text = m_boxes.Boxes().back().text;
        EXPECT_EQ(text.rfind(Cp("Ошибка загрузки палитры\n") + Cp(c.shown), 0), 0u) << platform::Cp1251ToUtf8(text);
        // Short enough to read: a few lines of a few dozen characters.
        EXPECT_LT(text.size(), 300u) << c.name;
    }
}

TEST_F(PaletteWork, MixedMaterialsAskOnce) {
    CPaletteColor floss = Color(1, 1, 1, "F");
    // One colour of kind 1 in a palette of kind 0 makes it mixed.
    floss.m_kind = 1;
    const CString path = WritePalette("mixed.bpl", {Color(1, 1, 1, "A"), floss});
    // Yes gives the colour the palette's kind, which counts as a change; No leaves both the kind
    // and the modified flag alone. Yes does not touch the file, so the second open meets the same
    // mixture.
    m_boxes.Answer(IDYES);
    ASSERT_TRUE(m_work->OpenPaletteFile(path));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_NE(
        m_boxes.Boxes()[0].text.find(Cp("Загружена смешанная палитра,\nматериал по умолчанию <Бисер>,\n1 цветов")),
        CString::npos);
    EXPECT_EQ(m_work->GetPalette().m_colors[1].m_kind, 0);
    EXPECT_TRUE(m_work->IsModified());
    m_boxes.Answer(IDNO);
    ASSERT_TRUE(m_work->OpenPaletteFile(path));
    EXPECT_EQ(m_work->GetPalette().m_colors[1].m_kind, 1);
    EXPECT_FALSE(m_work->IsModified());
}

TEST_F(PaletteWork, CollectingAsksOnceAboutOtherPaletteNamesAndRenamesTheRows) {
    CPaletteColor a = Color(1, 1, 1, "A");
    CPaletteColor b = Color(1, 1, 1, "B");
    CPaletteColor c = Color(1, 1, 1, "C");
    CPaletteColor none = Color(1, 1, 1, "N");
    // The palette will be called own: two of these names are foreign, one differs in case only,
    // and the last is empty.
    a.m_paletteName = "other";
    b.m_paletteName = "OWN";
    c.m_paletteName = "third";
    none.m_paletteName.clear();
    for (CPaletteColor* x : {&a, &b, &c, &none})
        m_work->GetPalette().AddColor(*x);
    // The palette's name comes from the file name, without folder and extension. Collecting reads
    // the list, so the colours must be in it before the first call.
    m_work->GetPalette().SetNameText("/p/own.bpl");
    m_work->RefillList();
    const auto names = [&] {
        CString s;
        for (const CPaletteColor& color : m_work->GetPalette().m_colors)
            s += color.m_paletteName + " ";
        return s;
    };
    // An undo snapshot asks nothing and changes nothing.
    ASSERT_TRUE(m_work->CollectPaletteFromList());
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // The two spaces at the end come from the empty fourth name and its separator.
    EXPECT_EQ(names(), "other OWN third  ");
    // No: one question for all; only the colour of no palette takes this one's name.
    m_boxes.Answer(IDNO);
    ASSERT_TRUE(m_work->CollectPaletteFromList(true));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text.rfind(Cp("Цвет <A> связан с палитрой <other>.")), 0u);
    EXPECT_EQ(names(), "other OWN third own ");
    // Yes: every row renamed, in the list too, so the next collection has nothing to ask.
    m_boxes.Answer(IDYES);
    ASSERT_TRUE(m_work->CollectPaletteFromList(true));
    EXPECT_EQ(names(), "own own own own ");
    EXPECT_EQ(m_work->GetList().GetItemEntry(0)->m_paletteName, "own");
    ASSERT_TRUE(m_work->CollectPaletteFromList(true));
    // Two boxes in all, one for No and one for Yes: the last collection asked nothing.
    EXPECT_EQ(m_boxes.Boxes().size(), 2u);
}

TEST_F(PaletteWork, InsertingAnotherPaletteFile) {
    const CString extra = WritePalette("extra.bpl", {Color(1, 1, 1, "X"), Color(1, 1, 1, "Y")});
    for (const char* code : {"A", "B"})
        m_work->GetPalette().AddColor(Color(2, 2, 2, code));
    m_work->RefillList();
    // The number is the row the first new colour takes; 99 lies past the end and appends.
    m_work->InsertPaletteFile(extra, 1);
    EXPECT_EQ(Codes(), "A X Y B ");
    m_work->InsertPaletteFile(extra, 99);
    EXPECT_EQ(Codes(), "A X Y B X Y ");
    EXPECT_TRUE(m_work->IsModified());
    m_work->InsertPaletteFile(Path("missing.bpl"), 0);
    EXPECT_EQ(Codes(), "A X Y B X Y ");
    // The file that is not there gives the only box; the two inserts before it were silent.
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
}

TEST_F(PaletteWork, ADamagedPaletteGivesTheColoursReadBeforeTheDamage) {
    // A text palette whose third colour line is broken.
    WriteText("damaged.bpl", "Palette\n1 10 20 30 {P1} (x)\n2 40 50 60 {P2} (x)\n3 {P3} broken\n4 1 2 3 {P4} (x)\n");
    m_work->GetPalette().AddColor(Color(2, 2, 2, "A"));
    m_work->GetPalette().AddColor(Color(2, 2, 2, "B"));
    m_work->RefillList();
    // Dropped on row 0, the colours go in after that row. The fourth colour line is well formed
    // but comes after the damage, so P4 is lost, while P1 and P2 are kept.
    m_work->OnDropFile(Path("damaged.bpl"), 0);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u) << "the damage is told";
    EXPECT_EQ(Codes(), "A P1 P2 B ");
    EXPECT_EQ(m_work->GetList().GetItemCount(), 4);
    EXPECT_TRUE(m_work->IsModified());
}

TEST_F(PaletteWork, DroppedFiles) {
    // The extension is compared without regard to case, and .bplx counts too. Floss palettes are
    // saved as .npl, but that extension cannot be dropped.
    const struct {
        const char* name;
        bool taken;
    } cases[] = {{"u.BPL", true}, {"v.bplx", true}, {"w.bp", false}, {"x.npl", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(CPaletteWork::IsDroppablePalette(c.name), c.taken) << c.name;
        WritePalette(c.name, {Color(1, 1, 1, c.name)});
    }
    m_work->GetPalette().AddColor(Color(2, 2, 2, "A"));
    m_work->RefillList();
    // Below the last row: at the top.
    m_work->OnDropFile(Path("u.BPL"), -1);
    // The first drop moved A down to row 1, so this file lands after A, at the end.
    m_work->OnDropFile(Path("v.bplx"), 1);
    EXPECT_EQ(Codes(), "u.BPL A v.bplx ");
    m_work->OnDropFile(Path("w.bp"), 0);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, Cp("Возможно сбросить только файл палитры,\nкоторый имеет расширение .bpl"));
    // The name would do, but there is no such file: the drop is passed over without a box.
    m_work->OnDropFile(Path("gone.bpl"), 0);
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
}

TEST_F(PaletteWork, AFlossSaveTakesItsExtensionAndNumbersTheColours) {
    m_work->GetPalette().m_kind = 1;
    // Indices out of order, so that keeping them and numbering afresh give different results.
    for (int i : {7, 3, 9}) {
        CPaletteColor c = Color(1, 1, 1, std::to_string(i));
        c.m_index = i;
        c.m_kind = 1;
        m_work->GetPalette().AddColor(c);
    }
    m_work->RefillList();
    m_work->SetModified(true);
    // No path is set yet, so Save asks the host. It answers with saved.txt, and the extension for
    // kind 1 replaces .txt.
    m_host.m_savePath = Path("saved.txt");
    ASSERT_TRUE(m_work->Save());
    EXPECT_EQ(m_host.m_askedTitle, 297u);
    EXPECT_EQ(m_work->GetPath(), Path("saved.npl"));
    EXPECT_TRUE(std::filesystem::exists(m_folder / "saved.npl"));
    EXPECT_FALSE(m_work->IsModified());
    // After the save the rows are numbered 1, 2, 3 in their order, in the palette and in the list
    // alike. A later save would therefore write these numbers.
    const auto& colors = m_work->GetPalette().m_colors;
    EXPECT_EQ(colors[0].m_index, 1);
    EXPECT_EQ(colors[2].m_index, 3);
    EXPECT_EQ(m_work->GetList().GetItemEntry(2)->m_index, 3);
    // The file keeps the indices it was written with.
    tintarium::CColorSet read;
    CString error;
    ASSERT_TRUE(read.ReadPaletteFile(Path("saved.npl"), error));
    EXPECT_EQ(read.m_colors[0].m_index, 7);
}

TEST_F(PaletteWork, SavePromptAndTitle) {
    EXPECT_TRUE(m_work->AskSaveChanges());
    EXPECT_EQ(m_work->GetDocumentTitle(), Cp("Новая палитра"));
    m_work->SetPath("/p/t.bpl");
    m_work->SetModified(true);
    EXPECT_EQ(m_work->GetDocumentTitle(), "t.bpl ***");
    // Cancel gives false, so the caller has to stop; No gives true, as an unmodified palette does.
    m_boxes.Answer(IDCANCEL);
    EXPECT_FALSE(m_work->AskSaveChanges());
    m_boxes.Answer(IDNO);
    EXPECT_TRUE(m_work->AskSaveChanges());
    EXPECT_EQ(m_boxes.Boxes()[0].text, Cp("Палитра была модифицирована.\nСохранить изменения:"));
}

TEST_F(PaletteWork, ColourOperations) {
    for (const char* code : {"A", "B", "C"})
        m_work->GetPalette().AddColor(Color(1, 1, 1, code));
    m_work->RefillList();
    // Nothing is selected yet, so the colour goes to the top and becomes the selected one. That is
    // why the next colour lands at row 1.
    m_work->AddColorAfterSelection(Color(5, 5, 5, "first"));
    EXPECT_EQ(Codes(), "first A B C ");
    EXPECT_EQ(m_work->GetSelectedIndex(), 0);
    m_work->AddColorAfterSelection(Color(5, 5, 5, "second"));
    EXPECT_EQ(Codes(), "first second A B C ");
    // Takes the code and the row; after the two additions A stands at row 2.
    m_work->DeleteColor("A", 2);
    EXPECT_EQ(Codes(), "first second B C ");
    EXPECT_EQ(m_work->GetList().GetItemCount(), 4);
    EXPECT_EQ(m_work->NextColorIndex(), 1);
    // m_enabled is the mark the status text counts: two of four cleared leave two.
    m_work->GetList().GetItemEntry(0)->m_enabled = 0;
    m_work->GetList().GetItemEntry(1)->m_enabled = 0;
    EXPECT_EQ(m_work->GetStatusText(), Cp("отмечено 2 из 4 цветов"));
    // Cleared to tell the two ways of marking apart: ChangeMarks leaves the modified flag alone,
    // SetAllMarks sets it.
    m_work->SetModified(false);
    m_work->ChangeMarks(2);
    EXPECT_EQ(m_work->GetStatusText(), Cp("отмечено 2 из 4 цветов"));
    m_work->ChangeMarks(0);
    EXPECT_EQ(m_work->GetStatusText(), Cp("отмечено 4 из 4 цветов"));
    EXPECT_FALSE(m_work->IsModified());
    EXPECT_TRUE(m_work->SetAllMarks(0));
    EXPECT_TRUE(m_work->IsModified());
}

TEST_F(PaletteWork, HandingThePaletteBack) {
    // Collects the first code of each palette handed over, so the test sees both whether and how
    // often the callback ran. Returning true reports success.
    std::vector<CString> sent;
    m_work->m_sendToMain = [&](const tintarium::CColorSet& p) {
        sent.push_back(p.m_colors[0].m_mfgCode);
        return true;
    };
    ::CColorSet handed;
    // The last argument leaves the colour unmarked, which is what the first SaveModified is
    // refused for.
    handed.AddColor(Color(1, 1, 1, "H", 0));
    // The buffer gets its full size beforehand, because the stream is laid over its memory and
    // length.
    std::vector<BYTE> image(handed.GetBinarySize());
    CMemoryStream stream(image.data(), static_cast<uint32_t>(image.size()));
    ASSERT_TRUE(handed.WriteBinary(stream));
    // Loading from memory switches to the hand-over, in which SaveModified gives the palette to
    // the callback.
    ASSERT_TRUE(m_work->LoadPaletteFromBuffer(image.data(), image.size()));
    EXPECT_TRUE(m_work->IsHandOver());
    EXPECT_EQ(m_work->GetPath(), Cp("<Палитра для Дравик и лорн с Kelvra. Для передачи палитры просто закройте "
                                    "приложение без ее сохранения>"));
    // Nothing marked: refused, the window stays.
    EXPECT_FALSE(m_work->SaveModified());
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, Cp("Необходимо отметить один или более цветов"));
    EXPECT_TRUE(sent.empty());
    m_work->SetAllMarks(1);
    // With the colour marked, the same call sends the palette once and leaves it unmodified.
    EXPECT_TRUE(m_work->SaveModified());
    EXPECT_EQ(sent, std::vector<CString>{"H"});
    EXPECT_FALSE(m_work->IsModified());
}
