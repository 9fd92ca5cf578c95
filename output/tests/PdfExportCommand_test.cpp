/*
 * Runs the whole export command on a design of four beads, with callbacks in place of the settings
 * sheet and of the viewer. The sheet callback edits the design, fills the colour list and gives an
 * answer; only after IDOK is a document written, and the opener then receives its path. The tests
 * check the return value, the design's modified mark, the recorded message boxes and what is left
 * at the target path. The failure cases put something at the target first and expect to find it
 * unchanged.
 */
#include "output/PdfExportCommand.h"

#include "design/Pattern.h"
#include "palette/PaletteColor.h"
#include "platform/CodePage.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/SettingsStore.h"
#include "platform/testing/Artifacts.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/PdfReadBack.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

class PdfExportCommandTest : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
        m_design.m_kind = 0;
        m_design.m_name = "Cmd";
        // A side of 0.2 with beads of 0.1 gives two beads each way, matching the four added below.
        m_design.m_physicalWidth = m_design.m_physicalHeight = 0.2;
        m_design.EnsurePart();
        CDesignPart& part = m_design.GetPart(0);
        part.m_beadWidth = part.m_beadHeight = 0.1;
        part.m_palette.AddColor(CPaletteColor(CRgbColor(200, 0, 0), "R1", 4));
        for (int i = 0; i < 4; ++i) {
            // Bead centres as fractions of the part: i = 0 lies at (0.25, 0.25) and i = 3 at
            // (0.75, 0.75). The integer i / 2 is the row.
            CBeadCell bead((i % 2 + 0.5) / 2, (i / 2 + 0.5) / 2);
            CBeadSubCell sub;
            sub.m_shown = 1;
            sub.m_effect = 13;
            bead.m_subCells.push_back(sub);
            part.m_beads.push_back(bead);
        }
        CPdfData& data = m_design.m_pdfData;
        // Two sections of one page each, which is why the first test looks for page 2 of 2. A test
        // that needs the word chart switches it on itself.
        data.exportProperties = data.exportColorList = 1;
        data.exportDesignImage = data.exportWordChart = data.exportColorMap = 0;
        data.targetFile = m_folder / "out.pdf";
    }
    void TearDown() override {
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }
    // A sheet that changes the layout's left margin and answers as told.
    PdfSheetRunner Sheet(int answer) {
        // The answer is captured by value, since the returned runner outlives this call.
        return [answer](CPattern& design, std::vector<CPaletteColor>& colors) {
            // The margin changes whatever the answer, so the cancel test starts from a sheet that
            // really touched the design.
            design.m_pdfData.marginLeft += 5;
            colors = {*design.GetPart(0).m_palette.GetColor(0)};
            return answer;
        };
    }

    platform::HookSet m_hooks;
    platform::CMessageBoxRecorder m_boxes;
    platform::testing::TempFolder m_folder;
    CPattern m_design;
};

TEST_F(PdfExportCommandTest, OkWritesAndOpensTheDocumentAndMarksTheDesign) {
    CString opened;
    EXPECT_TRUE(RunPdfExportCommand(m_design, Sheet(IDOK), [&](const CString& path) { opened = path; }));
    EXPECT_EQ(opened, m_folder / "out.pdf");
    EXPECT_TRUE(m_design.IsModified());
    // The text read back is UTF-8, so the Russian literals are compared without conversion.
    const std::string text = platform::testing::PdfText(m_folder / "out.pdf");
    EXPECT_NE(text.find("Cmd - Свойства"), std::string::npos);
    EXPECT_NE(text.find("R1"), std::string::npos);
    EXPECT_NE(text.find("Страница 2 из 2"), std::string::npos);
}

TEST_F(PdfExportCommandTest, CancelWritesNothingAndMarksNothing) {
    bool opened = false;
    EXPECT_FALSE(RunPdfExportCommand(m_design, Sheet(IDCANCEL), [&](const CString&) { opened = true; }));
    EXPECT_FALSE(opened);
    EXPECT_FALSE(m_design.IsModified()) << "a cancelled sheet is no change to the design";
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.pdf"));
    // The second half uses a sheet that changes nothing, and passes no opener because a cancelled
    // command has nothing to open.
    m_design.SetModified(false);
    EXPECT_FALSE(RunPdfExportCommand(
        m_design, [](CPattern&, std::vector<CPaletteColor>&) { return IDCANCEL; }, nullptr));
    EXPECT_FALSE(m_design.IsModified()) << "an untouched design stays unmodified";
}

TEST_F(PdfExportCommandTest, AFailureIsReportedAndTheOldDocumentStays) {
    const std::string target = m_folder / "out.pdf";
    // A directory at the target path cannot be replaced by a file, which makes the export fail
    // before any document begins.
    ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
    EXPECT_FALSE(RunPdfExportCommand(m_design, Sheet(IDOK), nullptr));
    // The export shows the first box itself; the second comes from the command and carries error
    // number 0, as the PDF library reported no error.
    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_NE(m_boxes.Boxes()[1].text.find(platform::Utf8ToCp1251("код ошибки PDF экспорта 0")), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(target));
}

// A file that cannot be opened reads as an empty text, so comparing with a non-empty one also
// proves that the file exists.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(PdfExportCommandTest, ASectionThatCannotBeWrittenFailsTheExportAndKeepsTheOldDocument) {
    const std::string target = m_folder / "out.pdf";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // export starts.
    std::ofstream(target) << "old document";
    // A honeycomb's chart needs six equal triangles; four beads cannot make them.
    m_design.m_kind = 31;
    m_design.m_pdfData.exportWordChart = 1;
    EXPECT_FALSE(RunPdfExportCommand(m_design, Sheet(IDOK), nullptr));
    ASSERT_FALSE(m_boxes.Boxes().empty());
    // The last box carries the section line; the first must name the section too, so the user
    // learns it from either.
    const CString last = m_boxes.Boxes().back().text;
    EXPECT_NE(last.find("Section: Word Chart"), std::string::npos) << last;
    EXPECT_NE(m_boxes.Boxes().front().text.find("Word Chart"), std::string::npos);
    EXPECT_EQ(ReadAll(target), "old document");
}

// A document the disk refuses (a size limit stands for a full disk) is told once, in the user's words with the
// cause, and the old document stays as it was with nothing beside it.
TEST_F(PdfExportCommandTest, ADocumentTheDiskRefusesIsToldWithItsCause) {
    const std::string target = m_folder / "out.pdf";
    std::ofstream(target) << "old document";
    {
        // The inner scope lifts the limit before the checks, which then run under normal
        // conditions.
        const platform::testing::ScopedFileSizeLimit full(2000);
        EXPECT_FALSE(RunPdfExportCommand(m_design, Sheet(IDOK), nullptr));
    }
    // One box only, unlike the directory case above, where the command adds a second.
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(platform::Cp1251ToUtf8(m_boxes.Boxes()[0].text),
              "Не удалось записать файл PDF\n" + target + "\nФайл слишком велик");
    EXPECT_EQ(platform::Cp1251ToUtf8(m_boxes.Boxes()[0].caption), "Ошибка PDF экспорта");
    EXPECT_EQ(ReadAll(target), "old document");
    // The folder must hold the target alone, so a partly written document may not stay beside it.
    EXPECT_EQ(platform::testing::TempFolder::List(m_folder.Path()), std::vector<std::string>{"out.pdf"});
}

TEST_F(PdfExportCommandTest, DocumentPropertiesAndProtectionAreWritten) {
    CPdfData& data = m_design.m_pdfData;
    // Texts go in as cp1251 and come back from PdfInfo as UTF-8, so the checks below also cover
    // the conversion.
    data.docTitle = platform::Utf8ToCp1251("Браслет «Лето»");
    data.docAuthor = platform::Utf8ToCp1251("Мастер");
    data.docCreator = "Stitchora";
    data.docSubject = platform::Utf8ToCp1251("Схема");
    data.docKeywords = platform::Utf8ToCp1251("бисер, станок");
    // Without a user password the document still opens freely, so PdfInfo can read it although it
    // is encrypted.
    data.masterPassword = "owner";
    data.noCopy = data.noModify = 1;
    data.exportWordChart = 1;
    // This document goes to the artifacts folder and not to the test's temporary one, so it can be
    // looked at after the run.
    const std::string target = (platform::testing::ArtifactsFolder("pdf") / "design-properties.pdf").string();
    data.targetFile = target;
    ASSERT_TRUE(RunPdfExportCommand(m_design, Sheet(IDOK), nullptr)) << (m_boxes.Boxes().empty() ? "" : m_boxes.Boxes().back().text);
    const auto info = platform::testing::PdfInfo(target);
    EXPECT_EQ(info.at("Title"), "Браслет «Лето»");
    EXPECT_EQ(info.at("Author"), "Мастер");
    EXPECT_EQ(info.at("Creator"), "Stitchora");
    EXPECT_EQ(info.at("Subject"), "Схема");
    EXPECT_EQ(info.at("Keywords"), "бисер, станок");
    // Only the beginning is compared, because the tool lists the permissions after the yes.
    EXPECT_EQ(info.at("Encrypted").rfind("yes", 0), 0u) << info.at("Encrypted");
    // Starting at -1 makes the check fail if the tool sets no exit code.
    int code = -1;
    platform::testing::RunTool({"qpdf", "--check", target}, &code);
    EXPECT_EQ(code, 0);
}

TEST(PrintPrompt, ChoiceGivesTheExportCommand) {
    EXPECT_EQ(GetPrintChoiceCommand(1), 32065u);
    EXPECT_EQ(GetPrintChoiceCommand(0), 32066u);
    // Any choice but 1 that is tried here, such as 7, falls to the same command as 0.
    EXPECT_EQ(GetPrintChoiceCommand(7), 32066u);
}

} // namespace
