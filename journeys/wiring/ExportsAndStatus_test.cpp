// What the started program does with a typed picture name, with the PDF settings it fills in itself, with the
// status bar after a message and with its web pages when there is no browser: read from the disk, the title and
// the status bar, as a person finds them.
#include "journeys/MenuByMouse.h"
#include "journeys/wiring/WiringSupport.h"

#include "app/ui/AppStatusBar.h"
#include "foundation/ProgramNames.h"
#include "output/ui/ExportDialogs.h"
#include "output/ui/PdfDataPage.h"
#include "output/ui/PdfSheet.h"
#include "platform/CodePage.h"
#include "platform/testing/MemoryClipboard.h"
#include "platform/testing/PdfReadBack.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/CtrlPaneRules.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace wiring_exports_status_test {

using namespace journey;
using namespace wiring;
using platform::uitest::PumpEvents;

std::string FileStart(const fs::path& file, size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    std::string start(bytes, '\0');
    in.read(start.data(), static_cast<std::streamsize>(bytes));
    start.resize(static_cast<size_t>(in.gcount()));
    return start;
}

std::string Title(CStitchoraRun& run) {
    return run.Frame()->GetTitle().utf8_string();
}

// A name typed with ".png" while the list says JPG: the program says which file it writes before it writes it;
// a name that agrees with the list goes through without a word.
TEST(Wiring, APictureNamedForAnotherTypeIsWrittenAsTheChosenTypeAfterSayingSo) {
    CJourneyHome home("w-picture-type");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    const fs::path typed = home.Files() / "bugmono.png", written = home.Files() / "bugmono.jpg";
    {
        boxes.Expect("Имя файла \"bugmono.png\" не соответствует типу файла", IDYES);
        platform::uitest::CScriptedCommonDialogs files;
        files.ChooseFiles({typed.string()}, 1);
        ChooseFromMenu(run.Frame(), ID_EXPORT_PICTURE);
        EXPECT_TRUE(files.Done());
    }
    EXPECT_TRUE(boxes.Done()) << "the user is told";
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_NE(boxes.Shown().back().find("\"bugmono.jpg\""), std::string::npos) << boxes.Shown().back();
    EXPECT_FALSE(fs::exists(typed));
    ASSERT_TRUE(fs::exists(written));
    EXPECT_EQ(FileStart(written, 3), "\xFF\xD8\xFF") << "a JPEG file";
    EXPECT_EQ(run.Opened(), std::vector<CString>{CJourneyHome::Cp(written)});

    const fs::path agreeing = home.Files() / "plain.jpg";
    {
        platform::uitest::CScriptedCommonDialogs files;
        files.ChooseFiles({agreeing.string()}, 1);
        ChooseFromMenu(run.Frame(), ID_EXPORT_PICTURE);
        EXPECT_TRUE(files.Done());
    }
    EXPECT_EQ(boxes.Shown().size(), 1u) << "nothing to say";
    EXPECT_EQ(FileStart(agreeing, 3), "\xFF\xD8\xFF");
}

// A sample opened and exported to PDF with the settings it has: what the sheet fills in itself (the target file it
// proposes, the picture resolution it fits, the widths it gives the colour list's columns) is no change of the
// design, which stays unchanged in its title and quits without a question.
TEST(Wiring, APdfOfAnUnchangedSampleLeavesItUnchanged) {
    CJourneyHome home("w-pdf-unchanged");
    CStrictBoxes boxes;
    const fs::path sample = home.Files() / "Жучок.wvd";
    fs::copy_file(fs::path(STITCHORA_BIN_DIR) / "Design" / "Samples" / "Жучок.wvd", sample);
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({CJourneyHome::Cp(sample)}));
    ASSERT_EQ(Title(run).find("***"), std::string::npos) << Title(run);
    CString target;
    {
        platform::uitest::CDialogScript script;
        script.When(CPdfSheet::IDS_CAPTION).Read(CPdfDataPage::IDC_TARGET, target).Press(IDOK);
        ChooseFromMenu(run.Frame(), ID_EXPORT_PDF);
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_FALSE(target.empty()) << "the sheet proposes a file";
    EXPECT_TRUE(fs::exists(fs::path(platform::ToOsPath(target)))) << platform::Cp1251ToUtf8(target);
    EXPECT_EQ(Title(run).find("***"), std::string::npos) << Title(run);
    EXPECT_FALSE(run.View()->m_pattern.IsModified());
    EXPECT_TRUE(run.Quit()) << "no question on the way out";
    EXPECT_TRUE(boxes.Shown().empty());
}

// After Файл > Буфер обмена > Копировать the status bar tells of the copy; the pointer going to another bead, or
// a change of the design, gives the bar back its usual fields.
TEST(Wiring, TheClipboardMessageGivesWayToTheStatusBarsFields) {
    CJourneyHome home("w-status-message");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    platform::CMemoryClipboard clipboard;
    CAppStatusBar* bar = run.Frame()->GetAppStatusBar();
    CTabView* view = run.View();
    const auto text = [&] { return platform::Cp1251ToUtf8(platform::FromWx(bar->GetStatusText(0))); };
    const auto copy = [&] {
        platform::uitest::CDialogScript script;
        script.When(CClipboardParamDlg::IDD).Press(IDOK);
        ChooseFromMenu(run.Frame(), ID_EXPORT_CLIPBOARD);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(clipboard.HasPicture());
        EXPECT_NE(text().find("Изображение дизайна помещено в буфер обмена"), std::string::npos) << text();
    };
    copy();
    // The pointer over one bead, then another.
    for (int bead : {0, 5}) {
        view->Update();
        platform::uitest::XMoveTo(platform::uitest::ScreenPoint(view, BeadCentre(view, bead)));
        platform::uitest::PumpUntil([&] { return text().empty(); });
    }
    EXPECT_EQ(text(), "") << "the pointer's bead is described again";
    EXPECT_NE(bar->FormatStatusText(1), CString()) << "the design's size and beads";

    copy();
    ChooseTool(run.Frame(), IDC_PANE_TOOL_PENCIL);
    ChooseColor(run.Frame(), "C0");
    ClickBead(view, 7);
    PumpEvents();
    EXPECT_TRUE(view->m_pattern.IsModified()) << "bead 7 painted";
    EXPECT_EQ(text(), "") << "a change of the design";
    view->m_pattern.SetModified(false);
}

// A double star's word chart in its PDF: each row's number stands apart from its first group, so "2" and "(4C0)"
// never read as one count ("2(4C0)"), nor the last row's number and its ". " ("4.").
TEST(Wiring, ADoubleStarsRowNumbersStandApartFromTheirGroups) {
    CJourneyHome home("w-double-star-chart");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Geometric(112, 4), "Double.wvd")}));
    ASSERT_TRUE(run.View()->m_pattern.IsDoubleStar());
    run.View()->m_pattern.m_starRecord.m_pictureSizeCode = 0;
    const fs::path pdf = home.Files() / "double.pdf";
    {
        platform::uitest::CDialogScript script;
        script.When(CPdfSheet::IDS_CAPTION)
            .Tick(CPdfDataPage::IDC_WORD_CHART)
            .Choose(CPdfDataPage::IDC_CODING, 1)
            .Type(CPdfDataPage::IDC_TARGET, CJourneyHome::Cp(pdf))
            .Press(IDOK);
        ChooseFromMenu(run.Frame(), ID_EXPORT_PDF);
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = RunTool({"pdftotext", "-layout", "-enc", "UTF-8", pdf.string(), "-"}).output;
    int rows = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, std::regex("^\\s*([0-9]+)(\\s*)([(.])")))
            continue;
        ++rows;
        EXPECT_GE(m[2].length(), 1) << "row " << m[1] << " glued to what follows it: " << line;
    }
    EXPECT_GE(rows, 4 * 5) << "the rows of every square\n" << text;
    run.View()->m_pattern.SetModified(false);
}

// The six-ray sun star's PDF with its marks shown: each square's picture marks its first bead "1*" grown above
// and below to stand off it, and its second "1*" beside it; the two are as high, so the first covers no more of
// the beads round it than the second. Read from the first square's picture in the PDF, by the marks' colour
// (strokes only: the one-pixel frames round the marks are left out).
TEST(Wiring, AStarsSquarePictureDrawsItsNumberMarksOneSize) {
    CJourneyHome home("w-square-marks");
    CStrictBoxes boxes;
    const fs::path sample = home.Files() / "Солнце.wvd";
    fs::copy_file(fs::path(STITCHORA_BIN_DIR) / "Design" / "Samples" / "Солнце как 6-ти конечная звезда.wvd",
                  sample);
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({CJourneyHome::Cp(sample)}));
    if (Check(run.Frame(), ID_VIEW_STAR_MARKERS) != 1)
        ChooseFromMenu(run.Frame(), ID_VIEW_STAR_MARKERS);
    ASSERT_EQ(Check(run.Frame(), ID_VIEW_STAR_MARKERS), 1) << "Вид > Маркеры звезды отобразить";
    // The squares' "1*" are drawn in the back markers' colour.
    const COLORREF mark = run.View()->m_pattern.m_starMarks.m_back.m_color;
    const fs::path pdf = home.Files() / "sun.pdf";
    {
        platform::uitest::CDialogScript script;
        script.When(CPdfSheet::IDS_CAPTION)
            .Tick(CPdfDataPage::IDC_WORD_CHART)
            .Type(CPdfDataPage::IDC_TARGET, CJourneyHome::Cp(pdf))
            .Press(IDOK);
        ChooseFromMenu(run.Frame(), ID_EXPORT_PDF);
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_TRUE(fs::exists(pdf));
    fs::create_directories(home.Files() / "images");
    const auto images = platform::testing::PdfImages(pdf.string(), (home.Files() / "images" / "image").string());
    const auto square = std::find_if(images.begin(), images.end(), [](const auto& image) {
        return image.width == image.height && image.width > 200 && !image.rgb.empty();
    });
    ASSERT_NE(square, images.end()) << "the first square's picture";
    const int side = square->width;
    const auto marked = [&](int x, int y) {
        const size_t p = (static_cast<size_t>(y) * side + x) * 3;
        return std::abs(square->rgb[p] - GetRValue(mark)) < 40 && std::abs(square->rgb[p + 1] - GetGValue(mark)) < 40 &&
               std::abs(square->rgb[p + 2] - GetBValue(mark)) < 40;
    };
    // Mark pixels whose eight neighbours are mark pixels too, in a share of the picture.
    const auto strokes = [&](double left, double top, double right, double bottom) {
        int count = 0;
        for (int y = static_cast<int>(top * side) + 1; y < static_cast<int>(bottom * side) - 1; ++y)
            for (int x = static_cast<int>(left * side) + 1; x < static_cast<int>(right * side) - 1; ++x) {
                bool solid = true;
                for (int dy = -1; dy <= 1 && solid; ++dy)
                    for (int dx = -1; dx <= 1 && solid; ++dx)
                        solid = marked(x + dx, y + dy);
                count += solid ? 1 : 0;
            }
        return count;
    };
    // The square's first bead lies at the top, in the middle; its second on the right, half way down.
    const int first = strokes(0.3, 0.0, 0.7, 0.5);
    const int second = strokes(0.7, 0.3, 1.0, 0.7);
    ASSERT_GT(second, 0) << "the second bead's mark";
    EXPECT_LT(std::abs(first - second), second / 2) << first << " mark pixels at the first bead against " << second;
    run.View()->m_pattern.SetModified(false);
}

// Справка > "Сайт программы" and "Страница ВКонтакте" with no browser to open them: the user hears where the page
// is, instead of nothing.
TEST(Wiring, TheWebPagesWithoutABrowserSaySo) {
    CJourneyHome home("w-no-browser");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start());
    // The desktop's opener finds no program for a web address (xdg-open's 3), first on the path.
    const fs::path bin = home.Files() / "no-browser";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 3\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    for (const auto& [id, address] : {std::pair{UINT(ID_HELP_WEBSITE), ProductWebAddress},
                                      std::pair{UINT(ID_HELP_VK_PAGE), ProductSocialPageAddress}}) {
        boxes.Expect("Открыть страницу не удалось");
        ChooseFromMenu(run.Frame(), id);
        EXPECT_TRUE(platform::uitest::PumpUntil([&] { return boxes.Done(); })) << id;
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_NE(boxes.Shown().back().find(platform::Cp1251ToUtf8(address)), std::string::npos)
            << boxes.Shown().back();
    }
    setenv("PATH", path.c_str(), 1);
}

} // namespace wiring_exports_status_test
