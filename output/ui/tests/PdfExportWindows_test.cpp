// The PDF export through the program's real start-up with the output's own windows registered: the settings
// sheet writes the document the user chose and opens it, Cancel writes nothing, the print prompt leads to the
// sheet, the preferences' page size sizes the pages, a peyote design's word chart reads back, the symbols sheet
// lies on the way out of the sheet and back; the star and 3D-ball options open from the data page, a ring
// design's sample line follows the page's choices.
#include "app/ui/App.h"
#include "app/ui/MainFrame.h"
#include "app/ui/PreferenceCommands.h"
#include "app/ui/tests/ProgramFixture.h"

#include "design/DesignParams.h"
#include "design/FlatLayout.h"
#include "design/PdfData.h"
#include "foundation/AppData.h"
#include "foundation/Numbers.h"
#include "foundation/Texts.h"
#include "foundation/ui/RegisteredMessages.h"
#include "output/StarPdfParamRules.h"
#include "output/WordChartSample.h"
#include "output/tests/OutputTestSupport.h"
#include "output/ui/3dBallSepTrigParamDlg.h"
#include "output/ui/OutputServicesImpl.h"
#include "output/ui/PdfDataPage.h"
#include "output/ui/PdfLayoutPage.h"
#include "output/ui/PdfPageSizePage.h"
#include "output/ui/PdfSheet.h"
#include "output/ui/PromptPrintDlg.h"
#include "output/ui/StarPdfParamDlg.h"
#include "output/ui/StaticWordChartPreview.h"
#include "output/ui/tests/SamplePixels.h"
#include "panels/ui/ColorListCtrl.h"
#include "panels/ui/ColumnChooserDlg.h"
#include "panels/ui/PaletteSymbolsSheet.h"
#include "panels/ui/PanelsServices.h"
#include "platform/CodePage.h"
#include "platform/dc/System.h"
#include "platform/Files.h"
#include "platform/testing/PdfReadBack.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/RecordingOpener.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/TabViewCore.h"
#include "view/ui/TabView.h"
#include "platform/ui/testing/ChildWindows.h"

#include <gtest/gtest.h>

#include <functional>

#include <filesystem>

namespace fs = std::filesystem;
using platform::uitest::IModalWindow;
using platform::uitest::CDialogScript;
using platform::uitest::ClickButton;
using platform::uitest::PumpEvents;
using platform::uitest::WindowPixels;
using platform::uitest::ScriptControl;
using platform::uitest::ScriptHost;

namespace {

// The caller must know that the open modal window is a T. The result of the cast is dereferenced
// unchecked, so a step that uses this belongs under the When of that very window.
template <class T> T& SheetOf(IModalWindow& window) {
    return *dynamic_cast<T*>(window.GetModalWindow());
}

// Runs the program in-process on a design written to the test's own folders, with the output and
// panel services installed. A test queues its user actions in a CDialogScript, fires a menu
// command, and then looks at the design, at the opener's record and at the PDF read back from
// disk.
class PdfExportProgram : public ::testing::Test {
protected:
    // The services are hooked in before InitInstance, so the program finds them as it starts. An
    // ASSERT that fails here leaves SetUp at once; if that happens before the frame is found,
    // m_frame stays null and TearDown skips the part that closes the program.
    void SetUp() override {
        ASSERT_TRUE(m_folders.Written());
        m_hooks.Add(InstallOutputServices());
        m_hooks.Add(InstallPanelsServices());
        CApp::Options options;
        // The string and dialog resources come from the built library in the output folder, so
        // that library has to be built before these tests can start the program.
        options.resourceLibrary = std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so";
        options.arguments = {m_folders.DesignPath()};
        options.screen = CSize(1280, 1024);
        ASSERT_TRUE(m_app.InitInstance(options));
        PumpEvents();
        m_frame = platform::uitest::ShownTopLevel<CMainFrame>();
        ASSERT_NE(m_frame, nullptr);
        m_view = m_frame->GetTabView();
        ASSERT_TRUE(m_view->HasDesign());
        // The process id in the name keeps test processes that run at the same time from writing
        // over each other's document.
        m_target = platform::FromOsPath((fs::temp_directory_path() /
                                         ("stitchora-pdf-windows-" + std::to_string(getpid()) + ".pdf"))
                                            .string());
        // A file left by an earlier process with the same id would make TargetExists report a
        // document this test did not write.
        fs::remove(platform::ToOsPath(m_target));
    }
    // Runs after a failed SetUp too, so the program part depends on m_frame. The frame goes first,
    // then the application, and the hooks last, because the program may still use the services
    // while it closes.
    void TearDown() override {
        if (m_frame != nullptr) {
            // A successful export marks the design modified. The mark is dropped so that the frame
            // closes on a design with nothing to save.
            m_view->m_pattern.SetModified(false);
            m_frame->Close();
            // In wxWidgets closing a top-level window leaves its destruction to the event loop, so
            // events are pumped before the application is shut down.
            PumpEvents();
            m_app.ExitInstance();
        }
        m_hooks.Clear();
        fs::remove(platform::ToOsPath(m_target));
    }
    // This is the view's own design object, not a copy. What a test sets here is what the next
    // command exports, and after OpenDesignFile the same reference shows the newly opened design.
    CPattern& Design() { return m_view->m_pattern; }
    bool TargetExists() const { return fs::exists(platform::ToOsPath(m_target)); }
    std::string Target() const { return platform::ToOsPath(m_target); }

    // A five-ray star of five rings, bead i painted in colour colourOf(i), written beside the design and opened.
    void OpenFiveRayStar(const char* name, const std::function<int(size_t)>& colourOf) {
        // The star is built apart from the view and goes through a design file, so the view gets
        // it the way it gets a user's file. The ASSERTs leave just this helper, hence the callers'
        // check of HasFatalFailure before they go on.
        CDesignParams params;
        params.m_kind = 40; // five rays
        params.m_ringCount = 5;
        params.m_beadWidth = params.m_beadHeight = 0.1;
        CFillSpec fill;
        fill.m_effect = 1;
        CPattern star;
        // The star borrows the palette of the design that is open at this moment, so colourOf has
        // to return indexes that exist in that palette.
        ASSERT_TRUE(star.CreateFromParams(params, Design().GetPart(0).m_palette, fill));
        CBeadCells& beads = star.GetPart(0).m_beads;
        // The sub-cells of one bead get the same colour, which makes a bead count once, in one
        // colour, whatever number of sub-cells it has.
        for (size_t i = 0; i < beads.size(); ++i)
            for (CBeadSubCell& sub : beads[i].m_subCells)
                sub.m_colorIndex = colourOf(i);
        // Symbols by the colours' use, as a design painted by hand gets them.
        star.GetPart(0).m_palette.AssignSymbolsByUsage(star, 0);
        const CString path = platform::FromOsPath((m_folders.Folder() / name).string());
        CDesignSaveResult saved;
        ASSERT_TRUE(WriteDesignFile(star, path, nullptr, saved));
        // From here on Design() is the star, and the design the program started with is no longer
        // in the view.
        ASSERT_TRUE(m_view->OpenDesignFile(path));
    }

    // The data page with every section chosen and the test's target.
    static void ChooseEverySection(CDialogScript& script, const CString& target) {
        // The steps join the window named by the script's latest When, so the caller calls When
        // first. Pressing OK is left to the caller, who may want more steps before it.
        for (UINT id : {CPdfDataPage::IDC_PROPERTIES, CPdfDataPage::IDC_IMAGE, CPdfDataPage::IDC_COLOR_LIST,
                        CPdfDataPage::IDC_WORD_CHART, CPdfDataPage::IDC_COLOR_MAP})
            script.Tick(id);
        script.Type(CPdfDataPage::IDC_TARGET, target);
    }

    // Members are destroyed from the bottom up: the application goes before the opener, the hooks
    // and the folders it worked with. Keep m_app below them.
    program_test::CProgramFolders m_folders{"pdf-windows"};
    platform::HookSet m_hooks;
    // The desktop's opener as the program starts it, writing down what it was asked to open.
    platform::testing::RecordingOpener m_opener;
    CApp m_app;
    // Null until SetUp has found the shown frame, which TearDown takes as the sign that there is a
    // program to close. The pointer does not own the window, and neither does m_view.
    CMainFrame* m_frame = nullptr;
    CTabView* m_view = nullptr;
    // Held as the text typed into the dialogs and stored in the design. File system calls need it
    // passed through ToOsPath, as Target() does.
    CString m_target;
};

// The sheet is modal, so the whole script is queued before the command runs. ExecuteCommand
// returns once the sheet has closed, and the checks after it see the finished result.
TEST_F(PdfExportProgram, OkWritesTheChosenSectionsInTheChosenFontAndOpensTheDocument) {
    // Asks for the command's state the way a menu does before it is shown: with a design open the
    // export must be enabled.
    CCmdUI ui(ID_EXPORT_PDF);
    m_frame->Commands().Update(ui);
    ASSERT_TRUE(*ui.Enabled());
    CDialogScript script;
    script.When(CPdfSheet::IDS_CAPTION);
    ChooseEverySection(script, m_target);
    // Page 0 holds the data, page 1 the layout and page 2 the protection. The layout page is
    // brought to the front before its controls are used.
    script.Then([](IModalWindow& w) { SheetOf<CPdfSheet>(w).SetActivePage(1); })
        .Then([](IModalWindow& w) {
            // The title's font row: another face.
            auto& layout = dynamic_cast<CPdfLayoutPage&>(*SheetOf<CPdfSheet>(w).GetPage(1));
            // The face list applies to the selected row, so the row is chosen first. Row 0 is the
            // title, which the check of titleFont.m_face below confirms.
            layout.SelectFontRow(0);
        })
        .Choose(CPdfLayoutPage::IDC_FACE, 2) // "Arial,Italic"
        .Press(IDOK);
    m_frame->ExecuteCommand(ID_EXPORT_PDF);
    // Zero pending steps proves that the sheet opened and the script ran to its end. Without this
    // check a sheet that never came up could pass unnoticed in tests that expect no document.
    EXPECT_EQ(script.Pending(), 0u);
    // Compares the whole list, so a second opening of the document would fail as well as a missing
    // one.
    ASSERT_EQ(m_opener.Targets(), std::vector<CString>{m_target});
    ASSERT_TRUE(TargetExists());
    // The export settings are part of the design, so an accepted sheet is a change to save. The
    // cancelled sheet in the next test expects the opposite.
    EXPECT_TRUE(Design().IsModified());
    EXPECT_EQ(Design().m_pdfData.titleFont.m_face, "Arial,Italic");
    EXPECT_EQ(Design().m_pdfData.targetFile, m_target);

    const auto info = platform::testing::PdfInfo(Target());
    ASSERT_FALSE(info.empty());
    EXPECT_GE(std::stoi(info.at("Pages")), 3);
    const std::string text = platform::testing::PdfText(Target());
    // The colour codes come from the design's palette; finding all four shows that the colour list
    // reached the document as text.
    for (const char* code : {"C0", "C1", "C2", "C3"})
        EXPECT_NE(text.find(code), std::string::npos) << code;
    EXPECT_NE(text.find("Rose"), std::string::npos);
    const std::string fonts = platform::testing::RunTool({"pdffonts", Target()});
    // No other text of the document is italic.
    EXPECT_NE(fonts.find("Italic"), std::string::npos) << fonts;
}

TEST_F(PdfExportProgram, CancelWritesNothingAndMarksNothingButKeepsWhatThePagesWroteAtOnce) {
    // The stored value is remembered so that the script can set the box to the opposite. A stored
    // 1 is unticked and must read 0 afterwards; a stored 0 is ticked and must no longer be 0.
    const BYTE image = Design().m_pdfData.exportDesignImage;
    CDialogScript script;
    script.When(CPdfSheet::IDS_CAPTION)
        .Tick(CPdfDataPage::IDC_IMAGE, image != 0 ? BST_UNCHECKED : BST_CHECKED)
        .Type(CPdfDataPage::IDC_TARGET, m_target)
        .Press(IDCANCEL);
    m_frame->ExecuteCommand(ID_EXPORT_PDF);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_FALSE(TargetExists());
    EXPECT_TRUE(m_opener.Targets().empty());
    // The data page writes this box into the design as it changes, and Cancel does not take it
    // back. Code that needs the old value after a Cancel has to keep its own copy.
    EXPECT_NE(Design().m_pdfData.exportDesignImage, image);
    EXPECT_FALSE(Design().IsModified()) << "a cancelled sheet is no change to save";
}

// Walks through two refusals in one sheet. The first OK meets no section, the second meets a
// section but no file name, and the third has both and writes the document. The sheet stays open
// after a refusal, so the steps go on in the same window.
TEST_F(PdfExportProgram, OkIsRefusedWithoutSectionsOrTargetAndThenGoesOn) {
    CDialogScript script;
    script.When(CPdfSheet::IDS_CAPTION);
    // The boxes are unticked one by one because their starting state comes from the design and may
    // leave some of them on.
    for (UINT id : {CPdfDataPage::IDC_PROPERTIES, CPdfDataPage::IDC_IMAGE, CPdfDataPage::IDC_COLOR_LIST,
                    CPdfDataPage::IDC_WORD_CHART, CPdfDataPage::IDC_COLOR_MAP})
        script.Tick(id, BST_UNCHECKED);
    script.Press(IDOK)
        .ExpectMessage(Cp("Нет экспортируемых данных"))
        .Tick(CPdfDataPage::IDC_COLOR_LIST)
        .Type(CPdfDataPage::IDC_TARGET, "")
        .Press(IDOK)
        .ExpectMessage(Cp("Необходимо выбрать имя PDF файла"))
        .Then([](IModalWindow& w) { EXPECT_EQ(SheetOf<CPdfSheet>(w).GetActiveIndex(), 0); })
        .Type(CPdfDataPage::IDC_TARGET, m_target)
        .Press(IDOK);
    m_frame->ExecuteCommand(ID_EXPORT_PDF);
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_TRUE(TargetExists());
    const std::string text = platform::testing::PdfText(Target());
    // A colour code in the text shows that the section ticked after the first refusal is the one
    // that was written.
    EXPECT_NE(text.find("C2"), std::string::npos);
}

TEST_F(PdfExportProgram, PrintPromptLeadsToTheSheet) {
    CDialogScript script;
    // The two When blocks name different windows. The prompt is recognised by its template and
    // closes with OK, after which the sheet is awaited under its caption.
    script.When(CPromptPrintDlg::IDD).Tick(CPromptPrintDlg::IDC_TO_PDF).Press(IDOK);
    script.When(CPdfSheet::IDS_CAPTION).Press(IDCANCEL);
    m_frame->ExecuteCommand(ID_FILE_PRINT);
    // The sheet need not open inside the print command itself, so events are pumped until the
    // script is through. The limit of 20 rounds turns a sheet that never comes into a failed
    // check, not an endless loop.
    for (int i = 0; i < 20 && script.Pending() > 0; ++i)
        PumpEvents();
    EXPECT_EQ(script.Pending(), 0u);
    // The choice made in the prompt is kept in the application data, where choosing PDF is stored
    // as 1.
    EXPECT_EQ(GetAppData()->nPrintChoice, 1);
    EXPECT_FALSE(TargetExists());
}

// The page size is a program preference, not part of the export sheet. It is set in one modal
// window and tested through the next export, so two scripts follow one another.
TEST_F(PdfExportProgram, PreferencesPageSizeSizesTheDocument) {
    CDialogScript script;
    script.When(IDS_APP_PREFERENCES_CAPTION)
        .Then([](IModalWindow& w) {
            auto& sheet = *dynamic_cast<CPropertySheet*>(w.GetModalWindow());
            // The PDF page is expected to be the last one of the preferences, and the template
            // check below catches another page taking that place. An ASSERT inside a step leaves
            // just that step; the remaining steps still run.
            ASSERT_TRUE(sheet.SetActivePage(sheet.GetPageCount() - 1));
            EXPECT_EQ(sheet.GetActivePage()->GetTemplateId(), CPDFPageSizePage::IDD);
        })
        .Choose(CPDFPageSizePage::IDC_SHEET, 1)
        .Press(IDOK);
    RunAppPreferences(*m_frame);
    EXPECT_EQ(script.Pending(), 0u);

    CDialogScript pdf;
    pdf.When(CPdfSheet::IDS_CAPTION);
    ChooseEverySection(pdf, m_target);
    pdf.Press(IDOK);
    m_frame->ExecuteCommand(ID_EXPORT_PDF);
    ASSERT_TRUE(TargetExists());
    const auto info = platform::testing::PdfInfo(Target());
    ASSERT_TRUE(info.count("Page size"));
    // The size is reported in points of 1/72 inch: 297 mm / 25.4 * 72 = 841.89 and 420 mm / 25.4 *
    // 72 = 1190.55, an upright A3 sheet. The 18 characters compared end with the first letter of
    // the unit, so the rest of the line may vary.
    EXPECT_EQ(info.at("Page size").substr(0, 18), "841.89 x 1190.55 p") << info.at("Page size");
}

TEST_F(PdfExportProgram, PeyoteWordChartReadsBackRowByRow) {
    // A small design of its own with known colours, in place of the one the program started with.
    // It borrows that design's palette, so the colour indexes below stay valid.
    CFlatDesignSize size;
    size.m_kind = 1;
    size.m_columns = 4;
    size.m_rows = 6;
    size.m_beadWidth = size.m_beadHeight = 0.1;
    CPattern peyote;
    ASSERT_TRUE(peyote.CreatePeyote(size, Design().GetPart(0).m_palette, 0, 1, 1));
    CBeadCells& beads = peyote.GetPart(0).m_beads;
    // The colours run 0, 1, 2, 0, 1, 2 through the cells, so neighbouring cells differ and the
    // chart has no long runs of one colour.
    for (size_t i = 0; i < beads.size(); ++i)
        beads[i].m_subCells[0].m_colorIndex = static_cast<int>(i % 3);
    const CString path = platform::FromOsPath((m_folders.Folder() / "Peyote.wvd").string());
    CDesignSaveResult saved;
    ASSERT_TRUE(WriteDesignFile(peyote, path, nullptr, saved));
    ASSERT_TRUE(m_view->OpenDesignFile(path));
    // The kind has to survive writing and reading the file; the chart below is expected in the
    // peyote wording.
    ASSERT_EQ(Design().m_kind, 1);

    CDialogScript script;
    script.When(CPdfSheet::IDS_CAPTION)
        .Tick(CPdfDataPage::IDC_WORD_CHART)
        .Type(CPdfDataPage::IDC_TARGET, m_target)
        .Press(IDOK);
    m_frame->ExecuteCommand(ID_EXPORT_PDF);
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_TRUE(TargetExists());
    const std::string text = platform::testing::PdfText(Target());
    // The first line of a peyote chart covers rows 1 and 2 together and is read from right to
    // left. The text read back is UTF-8, so it is compared with the literal directly, while the
    // message texts above need Cp().
    EXPECT_NE(text.find("Строка 1 2, справа налево"), std::string::npos) << text;
}

// A star's word chart holds the squares ticked in its options, without pictures when the picture is off.
TEST_F(PdfExportProgram, StarWordChartWritesTheSquaresChosenInItsOptions) {
    // Beads are coloured in pairs: beads 0 and 1 get colour 0, beads 2 and 3 colour 1, beads 4 and
    // 5 colour 2, and beads 6 and 7 colour 0 again.
    OpenFiveRayStar("Star.wvd", [](size_t i) { return static_cast<int>(i / 2 % 3); });
    // A failed ASSERT in the helper returns from the helper alone. Without this line the test
    // would go on with the design that was open before.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Design().m_kind, 40);

    CDialogScript script;
    script.When(CPdfSheet::IDS_CAPTION)
        .Tick(CPdfDataPage::IDC_WORD_CHART)
        .Type(CPdfDataPage::IDC_TARGET, m_target)
        .Press(CPdfDataPage::IDC_STAR_PARAMS)
        // The options open once the click is over, before the user can reach OK.
        .Then([](IModalWindow&) { PumpEvents(); })
        .Press(IDOK);
    // Clearing comes first, so the result does not depend on which squares the record had ticked.
    // The offsets count from 0 and the printed numbers from 1: offsets 0 and 2 are squares 1 and
    // 3.
    script.When(CStarPdfParamDlg::IDD)
        .Press(CStarPdfParamDlg::IDC_CLEAR_ALL)
        .Tick(IDC_STAR_RAY_FIRST + 0)
        .Tick(IDC_STAR_RAY_FIRST + 2)
        .Tick(CStarPdfParamDlg::IDC_PICTURE, BST_UNCHECKED)
        .Press(IDOK);
    m_frame->ExecuteCommand(ID_EXPORT_PDF);
    EXPECT_EQ(script.Pending(), 0u);
    // No message box came up on the way, so the OK was accepted without a complaint.
    EXPECT_TRUE(script.Recorder().Boxes().empty());
    ASSERT_TRUE(TargetExists());
    const std::string text = platform::testing::PdfText(Target());
    EXPECT_NE(text.find("для квадрата 1"), std::string::npos) << text;
    EXPECT_NE(text.find("для квадрата 3"), std::string::npos) << text;
    // The absence of square 2 is the real test of the options. The two finds above would also
    // succeed if the ticks were ignored and the whole star were written.
    EXPECT_EQ(text.find("для квадрата 2"), std::string::npos) << text;
    // Unticking the picture in the options is stored as size code 0; a code other than 0 means
    // pictures are drawn.
    EXPECT_EQ(Design().m_starRecord.m_pictureSizeCode, 0);
}

// The star samples as the program folder holds them: the word chart with its square pictures goes through with the
// sheet's first OK (their squares fit the largest picture side), without the squares' options in between.
TEST_F(PdfExportProgram, StarSamplesExportTheirSquarePicturesWithTheFirstOK) {
    for (const char* name : {"Звезда с отверстием", "Солнце как 6-ти конечная звезда"}) {
        SCOPED_TRACE(name);
        // Both samples are exported to the same path, so the first document is removed before the
        // second round can mistake it for its own.
        fs::remove(Target());
        const CString sample =
            platform::FromOsPath(std::string(STITCHORA_BIN_DIR) + "/Design/Samples/" + name + ".wvd");
        ASSERT_TRUE(m_view->OpenDesignFile(sample));
        ASSERT_TRUE(Design().IsStar());
        // With a size code of 0 no picture would be drawn, and the test would pass the size limit
        // without having tried it.
        ASSERT_NE(Design().m_starRecord.m_pictureSizeCode, 0);
        CDialogScript script; // any other window, the squares' options too, fails the test
        script.When(CPdfSheet::IDS_CAPTION)
            .Tick(CPdfDataPage::IDC_WORD_CHART)
            .Type(CPdfDataPage::IDC_TARGET, m_target)
            .Press(IDOK);
        m_frame->ExecuteCommand(ID_EXPORT_PDF);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(script.Recorder().Boxes().empty());
        ASSERT_TRUE(TargetExists());
        // The pictures are extracted into the test's folder under this prefix. One extracted
        // picture is enough to show that they were really embedded.
        EXPECT_FALSE(platform::testing::PdfImages(Target(), (m_folders.Folder() / "square").string()).empty());
        // The accepted export has marked the sample modified. The mark is cleared so that opening
        // the next sample does not meet unsaved changes.
        Design().SetModified(false);
    }
}

// A square picture past the largest side: the sheet's OK opens the squares' options, which say why they opened;
// with a resolution that fits, the sheet's next OK writes the document.
TEST_F(PdfExportProgram, OversizedStarSquaresOpenTheirOptionsSayingWhy) {
    OpenFiveRayStar("Oversized.wvd", [](size_t i) { return static_cast<int>(i % 2); });
    ASSERT_FALSE(HasFatalFailure());
    // The picture is switched on and the resolution raised directly in the open design, past what
    // the options would have to correct. The sheet reads this record when OK is pressed.
    Design().m_starRecord.m_pictureSizeCode = 1;
    Design().m_starRecord.m_resolution = 5000;
    CPattern square;
    int rings = 0;
    // Builds a square from the same record to learn its physical width, so the expected number
    // follows the geometry and is not typed in here.
    ASSERT_TRUE(Design().MakeStarSquare(square, rings, 1.0, 1.0));
    CString width;
    // Pixels are dots per inch times inches, rounded and grouped by spaces as the note prints
    // them. A square 1.2 inches wide would give 5000 * 1.2 = 6000, written as 6 000.
    FormatGroupedNumberTo(width, static_cast<DWORD>(RoundToInt(5000 * square.m_physicalWidth)), ' ');
    CString note;
    CDialogScript script;
    // The first OK is held back by the options dialog. The pumping step lets that dialog open and
    // run its own block of the script, and the second OK then meets a resolution that fits.
    script.When(CPdfSheet::IDS_CAPTION)
        .Tick(CPdfDataPage::IDC_WORD_CHART)
        .Type(CPdfDataPage::IDC_TARGET, m_target)
        .Press(IDOK)
        .Then([](IModalWindow&) { PumpEvents(); })
        .Press(IDOK);
    // The note is read while the dialog is open, since its control is gone afterwards. It is read
    // before the new resolution is typed, so it still speaks of 5000 DPI.
    script.When(CStarPdfParamDlg::IDD)
        .Read(CStarPdfParamDlg::IDC_OVERSIZE, note)
        .Type(CStarPdfParamDlg::IDC_DPI, "40")
        .Press(IDOK);
    m_frame->ExecuteCommand(ID_EXPORT_PDF);
    EXPECT_EQ(script.Pending(), 0u);
    // Window texts come in code page 1251 and the literals of this file are UTF-8, so the note is
    // converted before the searches.
    const std::string text = platform::Cp1251ToUtf8(note);
    EXPECT_NE(text.find("5000 DPI"), std::string::npos) << text;
    EXPECT_NE(text.find(platform::Cp1251ToUtf8(width) + " x "), std::string::npos) << text;
    EXPECT_NE(text.find("1 200"), std::string::npos) << text;
    EXPECT_TRUE(TargetExists());
    // The value typed in the options is kept in the star's record, so a later export starts from
    // 40 and not from 5000.
    EXPECT_EQ(Design().m_starRecord.m_resolution, 40);
}

// A star of four colours: the data page's colour list shows every colour in a whole row.
TEST_F(PdfExportProgram, StarColourListShowsEveryColourWhole) {
    OpenFiveRayStar("Star4.wvd", [](size_t i) { return static_cast<int>(i % 4); });
    ASSERT_FALSE(HasFatalFailure());

    // Both results are filled by the step while the sheet is open and checked after it has closed.
    // If the list is not found, rows stays 0 and the check for 4 fails.
    int rows = 0;
    std::vector<int> cutRows;
    CDialogScript script;
    script.When(CPdfSheet::IDS_CAPTION)
        .Then([&](IModalWindow& w) {
            auto* list = dynamic_cast<CColorListCtrl*>(ScriptControl(w, CPdfDataPage::IDC_LIST));
            ASSERT_NE(list, nullptr);
            rows = list->GetItemCount();
            const int bottom = list->GetClientSize().y;
            // A row counts as cut when it has no rectangle, starts above the client area or ends
            // below it. With a client height of 80, a row from 64 to 84 is cut.
            for (int item = 0; item < rows; ++item) {
                CRect r;
                if (!list->GetItemRect(item, &r) || r.top < 0 || r.bottom > bottom)
                    cutRows.push_back(item);
            }
        })
        .Press(IDCANCEL);
    m_frame->ExecuteCommand(ID_EXPORT_PDF);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(rows, 4);
    EXPECT_TRUE(cutRows.empty()) << "rows cut by the list's edge: " << ::testing::PrintToString(cutRows);
}

// A star's colour list on the data page shows each colour's symbol where the user reads it: the rows the page hands
// to the document carry the design's symbol of every colour, and the symbol cell beside the swatch has the letter
// drawn in it.
TEST_F(PdfExportProgram, StarColourListShowsEachColoursSymbol) {
    OpenFiveRayStar("Star4s.wvd", [](size_t i) { return static_cast<int>(i % 4); });
    ASSERT_FALSE(HasFatalFailure());

    // The list exists just while the sheet is open, so what it shows is copied into these rows and
    // judged after the command returns.
    struct Row {
        CString handed;     // the symbol of the row the page hands to the document
        CString design;     // the design's symbol of the row's colour
        int inked = 0;      // pixels of the symbol cell unlike its background
    };
    std::vector<Row> rows;
    // Stays at -1 when the list has no free room under its last row; the check at the end is then
    // left out.
    int emptyCellInk = -1;
    CDialogScript script;
    script.When(CPdfSheet::IDS_CAPTION)
        .Then([&](IModalWindow& w) {
            auto* list = dynamic_cast<CColorListCtrl*>(ScriptControl(w, CPdfDataPage::IDC_LIST));
            ASSERT_NE(list, nullptr);
            // The place of the symbol column is looked up in the view settings, because the
            // columns can be arranged differently. A negative position means that the column is
            // not shown.
            const int position = list->GetViewParams().FindColumn(COLUMN_SYMBOL_ID);
            ASSERT_GE(position, 0) << "the list shows its symbol column";
            int left = 0;
            for (int column = 0; column < position; ++column)
                left += list->GetColumnWidth(column);
            // The swatch stands in the first column, the letter right of it.
            if (position == 0)
                left += list->GetSwatchWidth() + 2;
            // Keeps the right edge on the column's own edge when the swatch has been skipped. For
            // a first column of 60 pixels with a swatch of 20, left is 22 and right is 22 + 60 -
            // 22 = 60.
            const int right = left + list->GetColumnWidth(position) - (position == 0 ? list->GetSwatchWidth() + 2 : 0);
            const wxImage pixels = WindowPixels(list);
            const auto inked = [&](const CRect& cell) {
                // The background colour is taken near the right end of the cell at half height,
                // where the letter is not expected to reach. The column may run past the window,
                // so the edge is limited to the width of the picture.
                const int backX = std::min(right, pixels.GetWidth()) - 2, backY = cell.top + cell.Height() / 2;
                int count = 0;
                // Counts the pixels that differ from the background in at least one colour
                // channel. The last pixel row and column of the cell stay out of the count.
                for (int y = cell.top; y < cell.bottom - 1; ++y)
                    for (int x = left; x < std::min(right, pixels.GetWidth()) - 1; ++x)
                        count += pixels.GetRed(x, y) != pixels.GetRed(backX, backY) ||
                                 pixels.GetGreen(x, y) != pixels.GetGreen(backX, backY) ||
                                 pixels.GetBlue(x, y) != pixels.GetBlue(backX, backY);
                return count;
            };
            const CColorSet& palette = Design().GetPart(0).m_palette;
            std::vector<CPaletteColor> handed;
            SheetOf<CPdfSheet>(w).DataPage().FillExportColorList(handed);
            // The loop below uses one index for the shown rows and for the rows handed on, so the
            // two counts must agree before it starts.
            ASSERT_EQ(handed.size(), static_cast<size_t>(list->GetItemCount())) << "a row handed on per row shown";
            CRect cell;
            for (int item = 0; item < list->GetItemCount(); ++item) {
                Row row;
                const CPaletteColor& entry = handed[static_cast<size_t>(item)];
                row.handed = CString(1, static_cast<char>(entry.m_symbolCode));
                // The palette entry is found by its code and not by the row number, because the
                // list need not be in palette order.
                const CPaletteColor* own = palette.FindColorByMfg(entry.m_mfgCode);
                ASSERT_NE(own, nullptr);
                row.design = CString(1, static_cast<char>(own->m_symbolCode));
                ASSERT_TRUE(list->GetItemRect(item, &cell));
                row.inked = inked(cell);
                rows.push_back(row);
            }
            // The same stretch of the list under its last row, when the list has room there.
            cell.OffsetRect(0, cell.Height());
            // The rectangle still holds the last row, moved down by one row height. It is measured
            // only if it lies wholly inside the picture, since pixels outside cannot be read.
            if (cell.bottom <= pixels.GetHeight())
                emptyCellInk = inked(cell);
        })
        .Press(IDCANCEL);
    m_frame->ExecuteCommand(ID_EXPORT_PDF);
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].handed, rows[i].design) << "the document gets the colour's symbol";
        // The character is compared as unsigned because letters of code page 1251 lie above 127
        // and would be negative in a signed char, and so seem smaller than a space.
        EXPECT_GT(static_cast<unsigned char>(rows[i].design[0]), ' ') << "every colour has a symbol to show";
        EXPECT_GT(rows[i].inked, 4) << "the symbol cell shows its letter";
    }
    if (emptyCellInk >= 0)
        EXPECT_EQ(emptyCellInk, 0) << "the stretch under the rows, where no symbol is drawn, is plain";
}

// A double star of 1.6 mm beads with its pieces' pictures chosen: one OK writes the document; the pieces are small
// enough for their pictures, so the options dialog does not step in.
TEST_F(PdfExportProgram, ADoubleStarOfSmallBeadsIsExportedByOneOk) {
    CDesignParams params;
    params.m_kind = 112; // ten rays
    params.m_ringCount = 7;
    // Bead sizes are given in inches, so millimetres are divided by 25.4: 1.6 mm is about 0.063
    // inch. The export turns it back, and the check at the end looks for 1.60 mm in the text.
    params.m_beadWidth = params.m_beadHeight = 1.6 / 25.4;
    CFillSpec fill;
    fill.m_effect = 1;
    CPattern star;
    ASSERT_TRUE(star.CreateFromParams(params, Design().GetPart(0).m_palette, fill));
    // The pictures are on by the creation defaults. If they were off, a single OK would prove
    // nothing about their size.
    ASSERT_NE(star.m_starRecord.m_pictureSizeCode, 0) << "the pieces' pictures are chosen";
    const CString path = platform::FromOsPath((m_folders.Folder() / "Double.wvd").string());
    CDesignSaveResult saved;
    ASSERT_TRUE(WriteDesignFile(star, path, nullptr, saved));
    ASSERT_TRUE(m_view->OpenDesignFile(path));
    ASSERT_EQ(Design().m_kind, 112);

    CDialogScript script;
    script.When(CPdfSheet::IDS_CAPTION)
        .Tick(CPdfDataPage::IDC_WORD_CHART)
        .Tick(CPdfDataPage::IDC_COLOR_LIST)
        .Type(CPdfDataPage::IDC_TARGET, m_target)
        .Press(IDOK);
    m_frame->ExecuteCommand(ID_EXPORT_PDF);
    EXPECT_EQ(script.Pending(), 0u);
    // The options dialog is not in the script, so the sheet's own steps have to be enough. This
    // check adds that no message box appeared either.
    EXPECT_TRUE(script.Recorder().Boxes().empty());
    ASSERT_TRUE(TargetExists()) << "written by the first OK";
    const std::string text = platform::testing::PdfText(Target());
    EXPECT_NE(text.find("x 1.60 мм)"), std::string::npos) << text;
}

TEST_F(PdfExportProgram, SymbolsButtonLeavesTheSheetAndTheSymbolsSheetLeadsBack) {
    CDialogScript script;
    // The sheet is closed by a posted Cancel, which the click's step sees through.
    script.When(CPdfSheet::IDS_CAPTION).Press(CPdfDataPage::IDC_SYMBOLS);
    m_frame->ExecuteCommand(ID_EXPORT_PDF);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_FALSE(TargetExists());
    PumpEvents();
    // The symbols sheet is not modal: the view keeps a pointer to it while it is open, and the
    // test finds it there after the events have run.
    auto* symbols = dynamic_cast<CPaletteSymbolsSheet*>(m_view->m_pPaletteSymbolsSheet);
    ASSERT_NE(symbols, nullptr) << "the symbols sheet opens once the PDF sheet has closed";

    // Closing it starts the PDF export again.
    CDialogScript back;
    // Queued before the click, because closing the symbols sheet starts a new modal export that
    // needs its answers ready.
    back.When(CPdfSheet::IDS_CAPTION).Press(IDCANCEL);
    ClickButton(symbols->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(back.Pending(), 0u);
    // The local pointer must not be used after the close. The view's own pointer is the one to
    // ask, and it is reset once the sheet has gone.
    EXPECT_EQ(m_view->m_pPaletteSymbolsSheet, nullptr);
}

// The sheet alone over designs made in memory.
class PdfSheetWindows : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
    }
    // Undoes SetUp in reverse: the hooks were added on top of the base class, so they go before
    // the base takes its strings down.
    void TearDown() override {
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }
    // The beads stay those of a column loom and just the kind is changed. That is enough to choose
    // templates and buttons by kind, but the geometry does not fit the kind, so these designs are
    // meant for the sheet and not for drawing.
    static CPattern Make(int kind) {
        CPattern d = program_test::MakeColumnLoom(false);
        d.m_kind = kind;
        return d;
    }
    platform::HookSet m_hooks;
};

TEST_F(PdfSheetWindows, OptionsButtonOpensTheStarOrTheBallDialog) {
    struct Case {
        int kind;
        UINT dialog;
    } cases[] = {{47, CStarPdfParamDlg::IDD}, {32, C3dBallSepTrigParamDlg::IDD}};
    // Kind 47 must lead to the star's options and kind 32 to the ball's. A fresh design, script
    // and sheet per round keep the first case from influencing the second.
    for (const Case& c : cases) {
        CPattern design = Make(c.kind);
        std::vector<CPaletteColor> colors;
        CDialogScript script;
        script.When(CPdfSheet::IDS_CAPTION)
            .Then([](IModalWindow& w) { EXPECT_TRUE(ScriptControl(w, CPdfDataPage::IDC_STAR_PARAMS)->IsShown()); })
            .Tick(CPdfDataPage::IDC_WORD_CHART)
            .Press(CPdfDataPage::IDC_STAR_PARAMS)
            .Press(IDCANCEL);
        script.When(c.dialog).Press(IDCANCEL);
        // The data page's template depends on the kind of the design, so the caller chooses it
        // before the sheet is built. The sheet works on the design and the colour table passed in,
        // which must outlive it.
        CPdfSheet sheet(design, design.GetPart(0).m_palette, colors, CPdfDataPage::TemplateFor(design, false),
                        nullptr);
        EXPECT_EQ(sheet.DoModal(), IDCANCEL) << c.kind;
    }
    // Flat designs have no options button.
    CPattern loom = Make(0);
    std::vector<CPaletteColor> colors;
    CDialogScript script;
    script.When(CPdfSheet::IDS_CAPTION)
        .Then([](IModalWindow& w) { EXPECT_FALSE(ScriptControl(w, CPdfDataPage::IDC_STAR_PARAMS)->IsShown()); })
        .Press(IDCANCEL);
    CPdfSheet sheet(loom, loom.GetPart(0).m_palette, colors, CPdfDataPage::IDD_FLAT, nullptr);
    sheet.DoModal();
}

// The first half stores the page without leaving the sheet and checks the record. The second half
// presses OK twice, with a refusal between, and checks the colour table the caller receives.
TEST_F(PdfSheetWindows, DataPageStoresWhatItShowsAndTheListBecomesTheColourTable) {
    CPattern design = Make(0);
    design.m_pdfData.exportWordChart = 1;
    std::vector<CPaletteColor> colors;
    CString pixels;
    CDialogScript script;
    script.When(CPdfSheet::IDS_CAPTION)
        .Type(CPdfDataPage::IDC_RESOLUTION, "70001")
        .Read(CPdfDataPage::IDC_PIXELS, pixels)
        .Tick(CPdfDataPage::IDC_COLOR_LIST)
        .Tick(1219)
        .Type(CPdfDataPage::IDC_TARGET, "/tmp/never-written.pdf")
        .Then([](IModalWindow& w) {
            // Store first, check the record, then cancel: the store is what OK does first.
            EXPECT_TRUE(SheetOf<CPdfSheet>(w).DataPage().SaveToData());
        })
        .Press(IDCANCEL);
    CPdfSheet sheet(design, design.GetPart(0).m_palette, colors, CPdfDataPage::IDD_FLAT, nullptr);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The typed 70001 is not taken over: the record holds 300 after the store.
    EXPECT_EQ(design.m_imageExportParam.GetResolution(), 300);
    EXPECT_EQ(design.m_pdfData.wordChartColumns, 3);
    EXPECT_EQ(design.m_pdfData.wordChartLayout, 2);
    EXPECT_EQ(design.m_pdfData.targetFile, "/tmp/never-written.pdf");
    // A find result of 0 means that the text begins with these words; the numbers after them are
    // left open.
    EXPECT_EQ(platform::Cp1251ToUtf8(pixels).find("получим размер в пикселях: картинка "), 0u)
        << platform::Cp1251ToUtf8(pixels);

    // OK hands the list's rows over once each, even after a refusal.
    std::vector<CPaletteColor> table;
    CPattern again = Make(0);
    // A print restriction with equal user and master passwords makes the first OK fail and brings
    // up the protection page. Changing the master password to b there lets the second OK through.
    again.m_pdfData.noPrint = 1;
    again.m_pdfData.userPassword = "a";
    again.m_pdfData.masterPassword = "a";
    CDialogScript ok;
    ok.When(CPdfSheet::IDS_CAPTION)
        .Tick(CPdfDataPage::IDC_COLOR_LIST)
        .Type(CPdfDataPage::IDC_TARGET, "/tmp/never-written.pdf")
        .Press(IDOK)
        .Then([](IModalWindow& w) {
            EXPECT_EQ(SheetOf<CPdfSheet>(w).GetActiveIndex(), 2);
            dynamic_cast<CPdfProtectPage&>(*SheetOf<CPdfSheet>(w).GetPage(2))
                .SetDlgItemText(CPdfProtectPage::IDC_MASTER, "b");
        })
        .Press(IDOK);
    CPdfSheet second(again, again.GetPart(0).m_palette, table, CPdfDataPage::IDD_FLAT, nullptr);
    EXPECT_EQ(second.DoModal(), IDOK);
    // The palette has four colours and OK was pressed twice. If both presses had added their rows,
    // the table would hold eight.
    ASSERT_EQ(table.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(table[static_cast<size_t>(i)].m_mfgCode, "C" + std::to_string(i));
}

TEST_F(PdfSheetWindows, LinksOpenTheLayoutPageOnTheirRows) {
    CPattern design = Make(0);
    std::vector<CPaletteColor> colors;
    CDialogScript script;
    script.When(CPdfSheet::IDS_CAPTION)
        .Then([](IModalWindow& w) {
            auto& sheet = SheetOf<CPdfSheet>(w);
            // Sends the message to the data page's window directly, in place of a click on the
            // link, so the test needs no mouse position.
            kMsgLinkGridFont.Send(sheet.DataPage().GetHostWindow());
            PumpEvents();
            EXPECT_EQ(sheet.GetActiveIndex(), 1);
            auto& layout = dynamic_cast<CPdfLayoutPage&>(*sheet.GetPage(1));
            // This link does more than change the page: it also selects the font row and the
            // orientation row it belongs to.
            EXPECT_EQ(layout.GetSelectedFontRow(), 6);
            EXPECT_EQ(layout.GetSelectedOrientationRow(), 2);
            // The font link only leads to the page.
            sheet.SetActivePage(0);
            // The sheet was put back on page 0 first; otherwise the check for page 1 would pass
            // without the second link doing anything.
            kMsgLinkFontSize.Send(sheet.DataPage().GetHostWindow());
            PumpEvents();
            EXPECT_EQ(sheet.GetActiveIndex(), 1);
        })
        .Press(IDCANCEL);
    CPdfSheet sheet(design, design.GetPart(0).m_palette, colors, CPdfDataPage::IDD_FLAT, nullptr);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(script.Pending(), 0u);
}

// Each step changes a control on the page and makes the same change in a separate settings record.
// The line built from that record and the pixels drawn from it are then compared with what the
// page's sample shows.
TEST_F(PdfSheetWindows, RingSampleLineFollowsTheBracketsSeparatorAndSingleCounts) {
    CPattern design = Make(24);
    design.m_pdfData.exportWordChart = 1;
    // Single counts start out written, so the first line reads 1B and 1C, and the later tick has
    // something to remove.
    design.m_pdfData.skipSingleCount = 0;
    std::vector<CPaletteColor> colors;
    // Found in the first step and used again by the later ones. It points to a control of the
    // sheet and is valid just until the sheet closes.
    CStaticWordChartPreview* sample = nullptr;
    // The settings the sample should show, as the page's controls change them.
    CPdfData shown = design.m_pdfData;
    wxImage before;
    CDialogScript script;
    script.When(CPdfSheet::IDS_CAPTION)
        .Then([&](IModalWindow& w) {
            sample = dynamic_cast<CStaticWordChartPreview*>(ScriptControl(w, 2001));
            ASSERT_NE(sample, nullptr);
            PumpEvents();
            ASSERT_EQ(BuildWordChartSampleLine(shown), "(2A),  1B,  1C");
            EXPECT_EQ(wordchart_test::PixelsUnlikeSample(sample, shown), 0);
            // A wxImage shares its pixel data when it is assigned, so a real copy is kept for the
            // comparison with the later picture.
            before = WindowPixels(sample).Copy();
        })
        .Choose(CPdfDataPage::IDC_CORNER_BRACKETS, 1) // "[ ]"
        .Then([&](IModalWindow&) {
            PumpEvents();
            // The list entry with index 1 is stored as 2, so the index and the stored value must
            // not be mixed up.
            shown.cornerBrackets = 2; // "[ ]"
            ASSERT_EQ(BuildWordChartSampleLine(shown), "[2A],  1B,  1C");
            EXPECT_EQ(wordchart_test::PixelsUnlikeSample(sample, shown), 0);
            const wxImage after = WindowPixels(sample).Copy();
            // The byte count below is taken from the later picture, so equal sizes are required
            // before memory is compared. A picture of 100 x 20 pixels has 100 * 20 * 3 = 6000
            // bytes.
            ASSERT_EQ(after.GetSize(), before.GetSize());
            EXPECT_NE(memcmp(after.GetData(), before.GetData(), static_cast<size_t>(after.GetWidth()) *
                                                                  static_cast<size_t>(after.GetHeight()) * 3),
                      0)
                << "the sample is painted again";
        })
        .Tick(CPdfDataPage::IDC_SKIP_SINGLE)
        .Type(CPdfDataPage::IDC_SEPARATOR, ";")
        .Then([&](IModalWindow&) {
            // A count of one loses its digit while a count of two keeps it, so 1B becomes B but 2A
            // stays in its brackets. The separator changes in the same step.
            shown.skipSingleCount = 1;
            shown.colorSeparator = ";";
            ASSERT_EQ(BuildWordChartSampleLine(shown), "[2A]; B; C");
            EXPECT_EQ(wordchart_test::PixelsUnlikeSample(sample, shown), 0);
        })
        .Press(IDCANCEL);
    CPdfSheet sheet(design, design.GetPart(0).m_palette, colors, CPdfDataPage::TemplateFor(design, false), nullptr);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(script.Pending(), 0u);
    // What the sample showed stays stored, Cancel or not.
    EXPECT_EQ(design.m_pdfData.cornerBrackets, 2);
    EXPECT_EQ(design.m_pdfData.skipSingleCount, 1);
}

TEST_F(PdfSheetWindows, ColumnsButtonFollowsTheListSwitchAndOpensTheChooser) {
    CPattern design = Make(0);
    // The list starts switched off so that the button is seen disabled first. The tick has to
    // enable it at once, or the press that follows could not open the chooser.
    design.m_pdfData.exportColorList = 0;
    std::vector<CPaletteColor> colors;
    CDialogScript script;
    script.When(CPdfSheet::IDS_CAPTION)
        .Then([](IModalWindow& w) { EXPECT_FALSE(ScriptControl(w, CPdfDataPage::IDC_COLUMNS)->IsEnabled()); })
        .Tick(CPdfDataPage::IDC_COLOR_LIST)
        .Press(CPdfDataPage::IDC_COLUMNS)
        .Press(IDCANCEL);
    // The chooser opens on top of the sheet and has a block of its own. Its Cancel closes just the
    // chooser, after which the sheet's remaining step runs.
    script.When(CSelectDisplayingColumnsDlg::IDD).Press(IDCANCEL);
    CPdfSheet sheet(design, design.GetPart(0).m_palette, colors, CPdfDataPage::IDD_FLAT, nullptr);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(script.Pending(), 0u);
}

} // namespace
