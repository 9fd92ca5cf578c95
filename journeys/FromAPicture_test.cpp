// From a picture: the first journey's 30 x 40 peyote design opened in Stitchora takes a picture of two colour
// halves reduced to 4 colours, is brightened, its word chart window numbers a row; it goes out as a PDF that
// poppler reads back and as a PNG in 2 x 2 sheets that netpbm decodes, and the colour list's workbook reads back
// with xls2csv.
#include "journeys/JourneySupport.h"
#include "journeys/WizardSteps.h"

#include "app/ui/MainFrame.h"
#include "design/DesignFile.h"
#include "design/FlatLayout.h"
#include "output/WordChart.h"
#include "output/ui/OpenExportBigBeadImageFileDlg.h"
#include "output/ui/PdfDataPage.h"
#include "output/ui/PdfLayoutPage.h"
#include "output/ui/PdfSheet.h"
#include "output/ui/WordChartDialogs.h"
#include "palette/ColorListData.h"
#include "picture_import/ui/AdjustSheet.h"
#include "picture_import/ui/ImportPhotoDlg.h"
#include "picture_import/ui/tests/ImportWindowSupport.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/OutputServices.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/TabView.h"

#include "platform/CodePage.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/listctrl.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace {

using namespace journey;
using platform::uitest::ClickButton;
using platform::uitest::PumpEvents;

std::vector<int> ColorIndices(const CPattern& design) {
    std::vector<int> indices;
    const CDesignPart& part = design.GetPart(0);
    for (int bead = 0; bead < part.GetBeadCount(); ++bead)
        indices.push_back(part.GetBead(bead).GetColorIndex());
    return indices;
}

// The numbers in a text such as "картинка 1 200 x 900, бусинка 30 x 30", digit groups split by spaces joined.
std::vector<int> NumbersIn(const std::string& text) {
    std::vector<int> numbers;
    bool inNumber = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (!inNumber)
                numbers.push_back(0);
            numbers.back() = numbers.back() * 10 + (c - '0');
            inNumber = true;
        } else if (!(inNumber && c == ' ' && i + 1 < text.size() &&
                     std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            inNumber = false;
        }
    }
    return numbers;
}

TEST(Journeys, FromAPicture) {
    CJourneyHome home("picture");
    CStrictBoxes boxes;
    CScreenshots shots("picture");
    const fs::path textPalette = home.Files() / "Journey.txt";
    ASSERT_TRUE(WriteJourneyPalettes(textPalette));

    // The first journey's design: 30 columns of peyote, 40 half-bead rows, white, in the journeys' palette.
    const fs::path design = home.Files() / "Meadow.wvd";
    {
        CColorSet palette;
        CString error;
        ASSERT_TRUE(palette.ReadPaletteFile(CJourneyHome::Cp(textPalette), error)) << error;
        CFlatDesignSize size;
        size.m_kind = 1;
        size.m_columns = 30;
        size.m_rows = 40;
        size.m_beadWidth = size.m_beadHeight = 0.1;
        CPattern meadow;
        ASSERT_TRUE(meadow.CreatePeyote(size, palette, RGB(250, 250, 250), 4, 1));
        meadow.m_name = "Meadow";
        CDesignSaveResult result;
        ASSERT_TRUE(WriteDesignFile(meadow, CJourneyHome::Cp(design), nullptr, result));
    }
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start());
    stitchora.Frame()->SetSize(wxRect(0, 0, 1200, 900));
    {
        platform::uitest::CScriptedCommonDialogs dialogs;
        dialogs.ChooseFiles({design.string()}, 0, {design.string()});
        stitchora.Command(ID_FILE_OPEN);
        EXPECT_TRUE(dialogs.Done());
    }
    CTabView* view = stitchora.View();
    ASSERT_TRUE(view->HasDesign());
    ASSERT_EQ(view->m_pattern.m_kind, 1);
    const int beads = view->m_pattern.GetPart(0).GetBeadCount();
    ASSERT_EQ(beads, 30 * 40 / 2);
    view->Update();
    PumpEvents();
    shots.Take("opened");

    // The picture, of the design's shape on the screen: red on the left, blue on the right.
    const fs::path picture = home.Files() / "halves.png";
    {
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        const CRect drawn = view->GetDrawRect();
        const int width = drawn.Width() / 2 * 2, height = drawn.Height();
        wxImage halves(width, height);
        halves.SetRGB(wxRect(0, 0, width / 2, height), 200, 30, 30);
        halves.SetRGB(wxRect(width / 2, 0, width / 2, height), 40, 60, 210);
        ASSERT_TRUE(halves.SaveFile(wxString::FromUTF8(picture.string()), wxBITMAP_TYPE_PNG));
    }

    // The picture chosen in the import window, laid over the design, reduced to 4 colours and imported: the
    // left half of the beads takes the red, the right half the blue.
    stitchora.Command(ID_PICTURE_COLORS);
    {
        auto* import = dynamic_cast<CImportPhotoDlg*>(view->m_pImportPhotoDlg);
        ASSERT_NE(import, nullptr);
        {
            platform::uitest::CScriptedCommonDialogs dialogs;
            dialogs.ChooseFile(picture.string());
            ClickButton(import->GetDlgItem(CImportPhotoDlg::IDC_OPEN));
            PumpEvents();
            EXPECT_TRUE(dialogs.Done());
        }
        ASSERT_NE(import->GetPicture(), nullptr);
        import->SetDlgItemText(CImportPhotoDlg::IDC_COLOR_COUNT, "4");
        import_test::LayPictureWindowOver(*import, *view);
        ClickButton(import->GetDlgItem(CImportPhotoDlg::IDC_IMPORT));
        PumpEvents();
        shots.Take("imported");
        ClickButton(import->GetDlgItem(IDOK));
        PumpEvents();
    }
    EXPECT_EQ(view->m_pImportPhotoDlg, nullptr);
    const std::vector<int> imported = ColorIndices(view->m_pattern);
    {
        std::map<int, int> counts;
        for (int index : imported)
            ++counts[index];
        EXPECT_LE(counts.size(), 4u);
        EXPECT_GT(counts[0], beads * 2 / 5) << "red beads";
        EXPECT_GT(counts[2], beads * 2 / 5) << "blue beads";
        const CDesignPart& part = view->m_pattern.GetPart(0);
        for (int bead = 0; bead < beads; ++bead) {
            const double x = part.GetBead(bead).m_x;
            if (x < 0.4 || x > 0.6) {
                EXPECT_EQ(imported[static_cast<size_t>(bead)], x < 0.4 ? 0 : 2) << bead;
            }
        }
    }

    // Brightness raised in the colour adjustment: what its preview showed is what OK keeps, one undo step.
    stitchora.Command(ID_MATCH_COLORS);
    {
        auto* sheet = dynamic_cast<CAdjustSheet*>(view->m_pAdjustSheet);
        ASSERT_NE(sheet, nullptr);
        sheet->SetActivePage(0);
        PumpEvents();
        auto* brightness = dynamic_cast<wxSlider*>(sheet->GetPage(0)->GetDlgItem(1581));
        ASSERT_NE(brightness, nullptr);
        // Raised with the arrow key, as a person nudges it, one step at a time.
        platform::uitest::XFocus(brightness);
        for (int step = 0; step < 100 && brightness->GetValue() < 71; ++step) {
            const int before = brightness->GetValue();
            platform::uitest::XPressKey(WXK_RIGHT);
            platform::uitest::PumpUntil([&] { return brightness->GetValue() != before; });
        }
        ASSERT_EQ(brightness->GetValue(), 71);
        PumpEvents();
        const std::vector<int> previewed = ColorIndices(sheet->GetSession().GetWorkingCopy());
        EXPECT_NE(previewed, imported);
        EXPECT_EQ(ColorIndices(view->m_pattern), imported) << "nothing changes before OK";
        shots.Take("brightened");
        ClickButton(sheet->GetDlgItem(IDOK));
        PumpEvents();
        EXPECT_EQ(view->m_pAdjustSheet, nullptr);
        EXPECT_EQ(ColorIndices(view->m_pattern), previewed);
    }
    const std::vector<int> brightened = ColorIndices(view->m_pattern);
    stitchora.Command(ID_EDIT_UNDO);
    EXPECT_EQ(ColorIndices(view->m_pattern), imported);
    stitchora.Command(ID_EDIT_REDO);
    EXPECT_EQ(ColorIndices(view->m_pattern), brightened);

    // The word chart window lists the lines; a right click on a bead of the first selects it and the view
    // numbers its beads.
    stitchora.Command(ID_WORD_CHART);
    const CWordChart chart(view->m_pattern, CWordChartOptions(view->m_pattern.m_pdfData));
    ASSERT_FALSE(chart.GetRows().empty());
    {
        auto* words = dynamic_cast<CLegendDlgClassic*>(view->m_pLegendDlgClassic);
        ASSERT_NE(words, nullptr);
        // One item a line, the first standing for the chart's first line.
        wxListCtrl* lines = words->GetList(CLegendDlgClassic::IDC_ROWS);
        ASSERT_NE(lines, nullptr);
        ASSERT_EQ(static_cast<size_t>(lines->GetItemCount()), chart.GetBeadLists().size());
        EXPECT_EQ(lines->GetItemData(0), 0);
        const std::vector<int>& line = chart.GetBeadLists()[0];
        ASSERT_FALSE(line.empty());
        const CPoint centre = BeadCentre(view, line[0]);
        const wxRect around(centre.x - 6, centre.y - 6, 12, 12);
        view->Update();
        PumpEvents();
        const wxImage before = platform::uitest::WindowPixels(view).GetSubImage(around);
        RightClickBead(view, line[0]);
        view->Update();
        PumpEvents();
        EXPECT_EQ(words->GetSelectedRow(CLegendDlgClassic::IDC_ROWS), 0);
        const wxImage after = platform::uitest::WindowPixels(view).GetSubImage(around);
        EXPECT_NE(std::vector<unsigned char>(before.GetData(), before.GetData() + 12 * 12 * 3),
                  std::vector<unsigned char>(after.GetData(), after.GetData() + 12 * 12 * 3))
            << "the bead shows its number";
        shots.Take("word-chart");
    }
    stitchora.Command(ID_WORD_CHART);
    EXPECT_EQ(view->m_pLegendDlgClassic, nullptr);

    // The PDF: properties, picture, colour list and word chart, a footer typed on the layout page.
    const fs::path pdf = home.Files() / "Meadow.pdf";
    {
        platform::uitest::CDialogScript script;
        script.When(CPdfSheet::IDS_CAPTION);
        for (UINT id : {CPdfDataPage::IDC_PROPERTIES, CPdfDataPage::IDC_IMAGE, CPdfDataPage::IDC_COLOR_LIST,
                        CPdfDataPage::IDC_WORD_CHART})
            script.Tick(id);
        script.Type(CPdfDataPage::IDC_TARGET, CJourneyHome::Cp(pdf))
            .Then([](platform::uitest::IModalWindow& w) { dynamic_cast<CPdfSheet*>(w.GetModalWindow())->SetActivePage(1); })
            .Type(CPdfLayoutPage::IDC_FOOTER, "Meadow pattern")
            .Then([&shots](platform::uitest::IModalWindow&) { shots.Take("pdf-sheet"); })
            .Press(IDOK);
        stitchora.Command(ID_EXPORT_PDF);
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(stitchora.Opened(), std::vector<CString>{CJourneyHome::Cp(pdf)});
    {
        const ToolRun info = RunTool({"pdfinfo", pdf.string()});
        ASSERT_EQ(info.status, 0);
        const size_t at = info.output.find("Pages:");
        ASSERT_NE(at, std::string::npos) << info.output;
        const int pages = std::atoi(info.output.c_str() + at + 6);
        ASSERT_GE(pages, 2);
        const ToolRun text = RunTool({"pdftotext", "-layout", pdf.string(), "-"});
        ASSERT_EQ(text.status, 0);
        // The word chart's first line under its header.
        std::string header = platform::Cp1251ToUtf8(chart.GetRows()[0].GetHeader());
        header.erase(header.find_last_not_of('\n') + 1);
        EXPECT_NE(text.output.find(header), std::string::npos) << header << "\n" << text.output;
        // The colour list: every maker's code the beads use.
        std::set<int> used(brightened.begin(), brightened.end());
        for (int index : used)
            EXPECT_NE(text.output.find(kJourneyColors[index].code), std::string::npos) << kJourneyColors[index].code;
        // Every page closes with its number and the typed footer.
        size_t start = 0;
        for (int page = 1; page <= pages; ++page) {
            const size_t end = std::min(text.output.find('\f', start), text.output.size());
            const std::string onPage = text.output.substr(start, end - start);
            EXPECT_NE(onPage.find("Страница " + std::to_string(page) + " из " + std::to_string(pages)),
                      std::string::npos)
                << "page " << page << ":\n"
                << onPage;
            EXPECT_NE(onPage.find("Meadow pattern"), std::string::npos) << "page " << page;
            start = end + 1;
        }
    }

    // The picture as PNG in 2 x 2 sheets at 100 dots per inch, without the colour map: the whole picture and
    // its sheets decode at the size the export window announced.
    const fs::path png = home.Files() / "Meadow.png";
    std::vector<int> announced;
    // The export dialog's icon goes to the dialog; the main window keeps its own.
    const int frameIcon = IconWidth(stitchora.Frame());
    int chooserIcon = 0;
    {
        platform::uitest::CScriptedCommonDialogs dialogs;
        dialogs.ChooseFiles({png.string()}, 2, {}, [&](wxWindow* panel, const std::string&) {
            using platform::uitest::FieldAfterLabel;
            using platform::uitest::FindByLabel;
            if (auto* chooser = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(panel)))
                chooserIcon = IconWidth(chooser);
            const std::vector<wxChoice*> lists = platform::uitest::ChildrenOf<wxChoice>(panel);
            ASSERT_FALSE(lists.empty());
            lists.front()->SetSelection(1); // the colour list's second layout
            auto* split = dynamic_cast<wxCheckBox*>(FindByLabel(panel, "Разбить на листы"));
            auto* margins = dynamic_cast<wxCheckBox*>(FindByLabel(panel, "Поля (мм)"));
            auto* across = dynamic_cast<wxTextCtrl*>(FieldAfterLabel(panel, "по ширине"));
            auto* down = dynamic_cast<wxTextCtrl*>(FieldAfterLabel(panel, "по высоте"));
            auto* resolution = dynamic_cast<wxTextCtrl*>(FieldAfterLabel(panel, "Разрешение картинки"));
            wxWindow* sizeText = FindByLabel(panel, "получим размер");
            ASSERT_TRUE(split && margins && across && down && resolution && sizeText);
            ASSERT_TRUE(ClickToShow(split, true));
            across->SetValue(wxASCII_STR("2"));
            down->SetValue(wxASCII_STR("2"));
            margins->SetValue(false);
            resolution->SetValue(wxASCII_STR("100"));
            // The size text follows the resolution at the window's next tick.
            const auto shown = [&] { return NumbersIn(sizeText->GetLabel().utf8_string()); };
            platform::uitest::PumpUntil([&] { return shown().size() == 4 && shown()[2] == 10; }, 20000);
            announced = shown();
            shots.Take("png-export");
        });
        stitchora.Command(ID_EXPORT_PICTURE);
        EXPECT_TRUE(dialogs.Done());
    }
    EXPECT_GT(chooserIcon, 0);
    EXPECT_EQ(IconWidth(stitchora.Frame()), frameIcon);
    ASSERT_EQ(announced.size(), 4u) << "picture width and height, bead width and height";
    EXPECT_EQ(announced[2], 10);
    EXPECT_EQ(announced[0], 30 * 10);
    const DecodedPicture whole = DecodePng(png);
    ASSERT_TRUE(whole.ok);
    EXPECT_EQ(whole.width, announced[0]);
    EXPECT_EQ(whole.height, announced[1]);
    EXPECT_GT(whole.colors, 2u);
    DecodedPicture sheets[2][2];
    for (int across = 0; across < 2; ++across)
        for (int down = 0; down < 2; ++down) {
            const fs::path sheet =
                home.Files() / ("Meadow_" + std::to_string(across + 1) + "_" + std::to_string(down + 1) + ".png");
            sheets[across][down] = DecodePng(sheet);
            ASSERT_TRUE(sheets[across][down].ok) << sheet;
        }
    // Whole beads on every sheet: the columns and rows of sheets make up the picture.
    EXPECT_EQ(sheets[0][0].width + sheets[1][0].width, whole.width);
    EXPECT_EQ(sheets[0][0].height + sheets[0][1].height, whole.height);
    EXPECT_EQ(sheets[0][0].width % 10, 0);
    EXPECT_EQ(sheets[1][0].height, sheets[0][0].height);
    EXPECT_EQ(sheets[0][1].width, sheets[0][0].width);
    EXPECT_EQ(sheets[1][1].width, sheets[1][0].width);
    EXPECT_EQ(sheets[1][1].height, sheets[0][1].height);
    for (const char* name : {"Meadow.png", "Meadow_1_1.png"})
        fs::copy_file(home.Files() / name,
                      fs::path(STITCHORA_ARTIFACTS_DIR) / "journeys" / ("picture-" + std::string(name)),
                      fs::copy_options::overwrite_existing);

    // The colour list as the pane shows it, written as a workbook: xls2csv reads the codes and counts back.
    {
        std::vector<CPaletteColor> rows;
        stitchora.Frame()->GetCtrlPane()->GetColorList()->GetDisplayedEntries(rows);
        ASSERT_FALSE(rows.empty());
        IOutputServices* output = GetOutputServices();
        ASSERT_NE(output, nullptr);
        const fs::path workbook = home.Files() / "Meadow.xls";
        ASSERT_TRUE(output->ExportPaletteToExcel(rows, {{COLUMN_MFG_CODE, 50}, {COLUMN_COUNT, 50}},
                                                 CJourneyHome::Cp(workbook), true));
        const ToolRun csv = RunTool({"xls2csv", "-d", "utf-8", "-q", "1", workbook.string()});
        ASSERT_EQ(csv.status, 0);
        EXPECT_EQ(csv.output.find('"' + platform::Cp1251ToUtf8(GetColumnTitle(COLUMN_MFG_CODE)) + '"'), 0u)
            << csv.output;
        std::map<int, int> counts;
        for (int index : brightened)
            ++counts[index];
        for (const auto& [index, count] : counts)
            EXPECT_NE(
                csv.output.find(std::string("\n") + kJourneyColors[index].code + "," + std::to_string(count) + "\n"),
                std::string::npos)
                << kJourneyColors[index].code << " " << count << "\n"
                << csv.output;
    }

    view->m_pattern.SetModified(false);
    EXPECT_TRUE(stitchora.Quit());
}

} // namespace
