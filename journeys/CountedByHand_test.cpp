// Counted by hand: a new user's designs checked bead by bead against what the program writes. A peyote made in
// the wizard is painted in three colours, undone and redone, saved and opened again; its PDF's colour list and
// word chart are read back with pdftotext and compared with counts and lines worked out from where the beads lie.
// Bricks, sacred peyote, a loom read from its file and a star go out the same way: their lines are worked out from
// the beads, the star's five squares must name every bead of both its sides once. Then a picture imported, the
// palette replaced, the quit question answered each way, and Tintarium's edit, undo and save as.
#include "journeys/JourneySupport.h"
#include "journeys/MenuByMouse.h"
#include "journeys/WizardSteps.h"

#include "app/ui/MainFrame.h"
#include "controls/ui/DesignInfoList.h"
#include "design/DesignFile.h"
#include "design/PatternKind.h"
#include "design/StarCellMap.h"
#include "output/ui/PdfDataPage.h"
#include "output/ui/PdfSheet.h"
#include "output/ui/PromptPrintDlg.h"
#include "palette_editor/ui/ColorDlg.h"
#include "palette_editor/ui/MainFrame.h"
#include "palette_editor/ui/testing/ColorListWindow.h"
#include "palette_editor/ui/testing/EditorMenus.h"
#include "panels/ColorListPainting.h"
#include "panels/ui/ChangePaletteDlg.h"
#include "panels/ui/ColumnChooserDlg.h"
#include "panels/ui/EditColorGroupDlg.h"
#include "panels/ui/MultiColorList.h"
#include "picture_import/ui/ImportPhotoDlg.h"
#include "picture_import/ui/tests/ImportWindowSupport.h"
#include "resources/ids/QZ_RU.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/CtrlPaneRules.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/TabView.h"

#include "platform/CodePage.h"
#include "platform/testing/PdfReadBack.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/listctrl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <tuple>

namespace counted {

using namespace journey;
using platform::uitest::PumpEvents;

// The palette of these journeys: code, colour, beads per package and package price in hundredths.
struct PricedColor {
    const char* code;
    int r, g, b;
    int perPackage;
    int price;
};
constexpr PricedColor kPriced[] = {{"RD11", 200, 30, 30, 10, 250},
                                   {"GN22", 30, 160, 40, 25, 1000},
                                   {"BL33", 40, 60, 210, 7, 333},
                                   {"WH44", 250, 250, 250, 100, 50}};

bool WritePricedPalette(const fs::path& path) {
    std::ofstream text(path, std::ios::binary);
    text << "Priced\n";
    int index = 1;
    for (const PricedColor& c : kPriced)
        text << index++ << ' ' << c.r << ' ' << c.g << ' ' << c.b << " {" << c.code << "} (1) |" << c.perPackage
             << "| =" << c.price << "=\n";
    return static_cast<bool>(text);
}

std::vector<int> BeadColors(const CPattern& design) {
    std::vector<int> colors;
    const CDesignPart& part = design.GetPart(0);
    for (int bead = 0; bead < part.GetBeadCount(); ++bead)
        colors.push_back(part.GetBead(bead).GetColorIndex());
    return colors;
}

// The beads of the design's first part by column, left to right, each column from top to bottom.
std::vector<std::vector<int>> BeadColumns(const CPattern& design) {
    const CDesignPart& part = design.GetPart(0);
    std::map<long, std::vector<int>> byX;
    for (int bead = 0; bead < part.GetBeadCount(); ++bead)
        byX[std::lround(part.GetBead(bead).m_x * 100000)].push_back(bead);
    std::vector<std::vector<int>> columns;
    for (auto& [x, beads] : byX) {
        std::sort(beads.begin(), beads.end(), [&](int a, int b) { return part.GetBead(a).m_y < part.GetBead(b).m_y; });
        columns.push_back(beads);
    }
    return columns;
}

std::string PdfText(const fs::path& pdf) {
    const ToolRun text = RunTool({"pdftotext", "-raw", pdf.string(), "-"});
    EXPECT_EQ(text.status, 0);
    return text.output;
}

// The line of the text that holds `code` as a word, empty when none does.
std::string LineWith(const std::string& text, const std::string& code) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        for (std::string word; words >> word;)
            if (word == code)
                return line;
    }
    return {};
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The wizard from the menu to its end on the priced palette opened from its file: a flat design of `width` x
// `height` or, with `hole` given, a round one of `width` rows; filled with white.
void MakeInWizard(CStitchoraRun& run, const fs::path& palette, int kind, int width, int height,
                  const char* hole = nullptr, int colors = 4) {
    run.Command(ID_FILE_NEW);
    CWizardSheet* sheet = OpenedWizard(run.View());
    ASSERT_NE(sheet, nullptr);
    ChooseProjectType(sheet, hole != nullptr ? IDC_WIZ_TYPE_GEOMETRIC : IDC_WIZ_TYPE_CLASSIC);
    {
        platform::uitest::CScriptedCommonDialogs dialogs;
        dialogs.ChooseFile(palette.string());
        PressOnPage(sheet, IDC_OPEN_PALETTE);
        EXPECT_TRUE(dialogs.Done());
    }
    EXPECT_EQ(ShownPaletteColors(sheet), colors);
    PressNext(sheet);
    if (hole != nullptr)
        FillGeometricPage(sheet, kind, std::to_string(width).c_str(), hole, "Counted", 3);
    else
        FillClassicPage(sheet, "Counted", kind, width, height, 3);
    if (OpenedWizard(run.View()) != nullptr)
        PressNext(sheet);
    ASSERT_EQ(OpenedWizard(run.View()), nullptr);
    ASSERT_TRUE(run.View()->HasDesign());
    EXPECT_EQ(run.View()->m_pattern.m_kind, kind);
}

// Beads painted one by one with the pencil in the colour of a code, clicked through the X server where it takes
// faked input.
void Paint(CStitchoraRun& run, const char* code, const std::vector<int>& beads) {
    ChooseTool(run.Frame(), IDC_PANE_TOOL_PENCIL);
    ChooseColor(run.Frame(), code);
    CTabView* view = run.View();
    const CDesignPart& part = view->m_pattern.GetPart(0);
    for (int bead : beads) {
        if (!platform::uitest::HasXInput()) {
            ClickBead(view, bead);
            continue;
        }
        view->Update();
        PumpEvents();
        platform::uitest::XClickAt(platform::uitest::ScreenPoint(view, BeadCentre(view, bead)));
        const CString wanted = code;
        EXPECT_TRUE(platform::uitest::PumpUntil([&] {
            const CPaletteColor* color = part.m_palette.GetColor(part.GetBead(bead).GetColorIndex());
            return color != nullptr && color->m_mfgCode == wanted;
        })) << "bead "
            << bead << " clicked through the X server";
    }
}

// The PDF with its colour list (count, packages and total cost shown) and its word chart in makers' codes,
// read back with pdftotext.
std::string ExportPdf(CStitchoraRun& run, const fs::path& pdf, bool viaPrint = false) {
    {
        platform::uitest::CDialogScript script;
        // Файл > Печать asks how to print: as a PDF document.
        if (viaPrint)
            script.When(CPromptPrintDlg::IDD).Tick(CPromptPrintDlg::IDC_TO_PDF).Press(IDOK);
        script.When(CPdfSheet::IDS_CAPTION)
            .Tick(CPdfDataPage::IDC_COLOR_LIST)
            .Tick(CPdfDataPage::IDC_WORD_CHART)
            .Choose(CPdfDataPage::IDC_CODING, 1)
            .Type(CPdfDataPage::IDC_TARGET, CJourneyHome::Cp(pdf))
            .Press(CPdfDataPage::IDC_COLUMNS)
            .Press(IDOK);
        // A star made in the wizard goes out with this one OK too: its squares' resolution is fitted to the
        // largest picture side, as a sample star's is; the squares' options, or any other window, fail the test.
        // The columns chooser: the count, the packages and the total cost dragged into the shown columns.
        script.When(CSelectDisplayingColumnsDlg::IDD)
            .Then([](platform::uitest::IModalWindow& w) {
                auto* chooser = dynamic_cast<CSelectDisplayingColumnsDlg*>(w.GetModalWindow());
                ASSERT_NE(chooser, nullptr);
                for (int id : {COLUMN_MFG_CODE, COLUMN_COUNT, COLUMN_TUBE_COUNT, COLUMN_TOTAL_PRICE}) {
                    // The column's row in the list of columns not shown, if it stands there.
                    wxListCtrl* other = chooser->GetList(CColumnChooserModel::OTHER);
                    const long found = other->FindItem(-1, static_cast<wxUIntPtr>(id));
                    if (found == wxNOT_FOUND)
                        continue;
                    chooser->BeginDrag(CColumnChooserModel::OTHER, static_cast<int>(found));
                    wxListCtrl* used = chooser->GetList(CColumnChooserModel::USED);
                    chooser->EndDragAt(used->ClientToScreen(wxPoint(5, used->GetClientSize().y - 3)));
                }
            })
            .Press(IDOK);
        if (viaPrint) {
            run.Command(ID_FILE_PRINT);
            PumpEvents();
        } else {
            run.Command(ID_EXPORT_PDF);
        }
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(script.Recorder().Boxes().empty());
    }
    EXPECT_TRUE(fs::exists(pdf));
    fs::copy_file(pdf, fs::path(STITCHORA_ARTIFACTS_DIR) / "journeys" / pdf.filename(),
                  fs::copy_options::overwrite_existing);
    return PdfText(pdf);
}

// One line of a word chart as a reader takes it: its header and the colour of every bead, runs spelled out.
struct ReadLine {
    std::string header;
    std::vector<std::string> beads;
};

// The word chart's lines in a PDF's text: each "Строка <label>, <direction>" header and the "n(CODE)" runs
// after it; page heads and footers between are skipped.
std::vector<ReadLine> ReadWordChart(const std::string& text) {
    std::vector<ReadLine> lines;
    std::istringstream in(text);
    for (std::string row; std::getline(in, row);) {
        size_t header = row.find("Строка ");
        if (header == std::string::npos)
            header = row.find("Столбец ");
        if (header != std::string::npos && row.find(',', header) != std::string::npos) {
            lines.push_back({row.substr(header), {}});
            while (!lines.back().header.empty() && std::isspace(static_cast<unsigned char>(lines.back().header.back())))
                lines.back().header.pop_back();
            continue;
        }
        if (lines.empty())
            continue;
        for (const std::string& word : Words(row)) {
            const size_t open = word.find('('), close = word.find(')');
            if (open == std::string::npos || open == 0 || close != word.size() - 1)
                continue;
            const std::string count = word.substr(0, open);
            if (count.find_first_not_of("0123456789") != std::string::npos)
                continue;
            for (int i = 0; i < std::stoi(count); ++i)
                lines.back().beads.push_back(word.substr(open + 1, close - open - 1));
        }
    }
    return lines;
}

// The codes of beads in order.
std::vector<std::string> Codes(const CDesignPart& part, const std::vector<int>& beads) {
    std::vector<std::string> codes;
    for (int bead : beads)
        codes.push_back(platform::Cp1251ToUtf8(part.m_palette.GetColor(part.GetBead(bead).GetColorIndex())->m_mfgCode));
    return codes;
}

// The codes of a row of beads read across: left to right, or right to left.
std::vector<std::string> Across(const CDesignPart& part, std::vector<int> beads, bool rightToLeft) {
    std::sort(beads.begin(), beads.end(), [&](int a, int b) {
        return rightToLeft ? part.GetBead(a).m_x > part.GetBead(b).m_x : part.GetBead(a).m_x < part.GetBead(b).m_x;
    });
    return Codes(part, beads);
}

// The word chart of a peyote-one design worked out from where its beads lie: depth 0 is the highest bead
// centre; "1 2" takes each column's first bead from right to left, then every deeper level is a line, the
// first left to right and turning at each.
std::vector<ReadLine> PeyoteChartByHand(const CPattern& design) {
    const CDesignPart& part = design.GetPart(0);
    std::map<long, std::vector<int>> byDepth;
    for (int bead = 0; bead < part.GetBeadCount(); ++bead)
        byDepth[std::lround(part.GetBead(bead).m_y * 100000)].push_back(bead);
    std::vector<std::vector<int>> depths;
    for (auto& [y, beads] : byDepth)
        depths.push_back(beads);
    std::vector<ReadLine> lines;
    if (depths.size() < 2)
        return lines;
    std::vector<int> first = depths[0];
    first.insert(first.end(), depths[1].begin(), depths[1].end());
    lines.push_back({"Строка 1 2, справа налево", Across(part, first, true)});
    for (size_t d = 2; d < depths.size(); ++d) {
        const bool rightToLeft = d % 2 == 1;
        lines.push_back({"Строка " + std::to_string(d + 1) + (rightToLeft ? ", справа налево" : ", слева направо"),
                         Across(part, depths[d], rightToLeft)});
    }
    return lines;
}

// The word chart of a brick design worked out from where its beads lie: its half-bead columns from the left,
// the first two read together from the top as "1 2", each later one a line of its own, turning at each and
// starting from the bottom.
std::vector<ReadLine> BrickChartByHand(const CPattern& design, bool reverse) {
    const CDesignPart& part = design.GetPart(0);
    // A reverse brick is read from its last row: its "top" is the bottom of the picture.
    const auto above = [&](int a, int b) {
        return reverse ? part.GetBead(a).m_y > part.GetBead(b).m_y : part.GetBead(a).m_y < part.GetBead(b).m_y;
    };
    std::vector<std::vector<int>> columns = BeadColumns(design);
    if (reverse)
        for (std::vector<int>& column : columns)
            std::reverse(column.begin(), column.end());
    std::vector<ReadLine> lines;
    if (columns.size() < 2)
        return lines;
    std::vector<int> first = columns[0];
    first.insert(first.end(), columns[1].begin(), columns[1].end());
    std::sort(first.begin(), first.end(), above);
    lines.push_back({"Столбец 1 2, сверху вниз", Codes(part, first)});
    for (size_t c = 2; c < columns.size(); ++c) {
        std::vector<int> beads = columns[c];
        const bool upwards = c % 2 == 0;
        if (upwards)
            std::reverse(beads.begin(), beads.end());
        lines.push_back(
            {"Столбец " + std::to_string(c + 1) + (upwards ? ", снизу вверх" : ", сверху вниз"), Codes(part, beads)});
    }
    return lines;
}

// The word chart of a loom worked out from where its beads lie: a line per row from the bottom row up, the
// first read left to right and turning at each.
std::vector<ReadLine> LoomChartByHand(const CPattern& design) {
    const CDesignPart& part = design.GetPart(0);
    std::map<long, std::vector<int>, std::greater<>> byRow;
    for (int bead = 0; bead < part.GetBeadCount(); ++bead)
        byRow[std::lround(part.GetBead(bead).m_y * 100000)].push_back(bead);
    std::vector<ReadLine> lines;
    for (auto& [y, beads] : byRow) {
        const bool rightToLeft = lines.size() % 2 == 1;
        lines.push_back(
            {"Строка " + std::to_string(lines.size() + 1) + (rightToLeft ? ", справа налево" : ", слева направо"),
             Across(part, beads, rightToLeft)});
    }
    return lines;
}

// The word chart of a sacred peyote worked out from where its beads lie: depths counted from the top bead, each
// line takes every column's bead among three depths, the first left to right and turning at each.
std::vector<ReadLine> SacredChartByHand(const CPattern& design) {
    const CDesignPart& part = design.GetPart(0);
    std::map<long, int> depthOf;
    std::map<long, std::vector<int>> byX;
    for (int bead = 0; bead < part.GetBeadCount(); ++bead) {
        depthOf[std::lround(part.GetBead(bead).m_y * 100000)] = 0;
        byX[std::lround(part.GetBead(bead).m_x * 100000)].push_back(bead);
    }
    int depth = 0;
    for (auto& [y, d] : depthOf)
        d = depth++;
    std::vector<ReadLine> lines;
    for (int g = 0; 3 * g < depth; ++g) {
        std::vector<int> beads;
        for (const auto& [x, column] : byX)
            for (int bead : column) {
                const int d = depthOf.at(std::lround(part.GetBead(bead).m_y * 100000));
                if (d >= 3 * g && d < 3 * g + 3)
                    beads.push_back(bead);
            }
        if (beads.empty())
            continue;
        const bool rightToLeft = lines.size() % 2 == 1;
        if (rightToLeft)
            std::reverse(beads.begin(), beads.end());
        lines.push_back({"Строка " + std::to_string(3 * g + 1) + " " + std::to_string(3 * g + 2) + " " +
                             std::to_string(3 * g + 3) + (rightToLeft ? ", справа налево" : ", слева направо"),
                         Codes(part, beads)});
    }
    return lines;
}

// The colour list's row of a code in a PDF's text: the count, the packages and the total cost after the code.
void ExpectListedRow(const std::string& text, const PricedColor& color, int count) {
    const std::vector<std::string> words = Words(LineWith(text, color.code));
    const auto at = std::find(words.begin(), words.end(), color.code);
    ASSERT_NE(at, words.end()) << color.code << " is not listed:\n" << text;
    ASSERT_GE(words.end() - at, 4) << LineWith(text, color.code);
    const int packages = (count + color.perPackage - 1) / color.perPackage;
    char cost[32];
    std::snprintf(cost, sizeof cost, "%.2f", packages * color.price / 100.0);
    EXPECT_EQ(*(at + 1), std::to_string(count)) << color.code;
    EXPECT_EQ(*(at + 2), std::to_string(packages)) << color.code;
    EXPECT_EQ(*(at + 3), cost) << color.code;
}

TEST(Journeys, CountedByHandPeyote) {
    CJourneyHome home("counted-peyote");
    CStrictBoxes boxes;
    CScreenshots shots("counted-peyote");
    const fs::path palette = home.Files() / "Priced.txt";
    ASSERT_TRUE(WritePricedPalette(palette));
    const fs::path saved = home.Files() / "Counted.wvd";
    std::vector<int> painted;
    {
        CStitchoraRun stitchora;
        ASSERT_TRUE(stitchora.Start());
        CMainFrame* frame = stitchora.Frame();
        frame->SetSize(wxRect(40, 30, 1200, 860));

        MakeInWizard(stitchora, palette, 1, 20, 30);
        CTabView* view = stitchora.View();
        ASSERT_TRUE(view->HasDesign());
        CPattern& design = view->m_pattern;
        EXPECT_EQ(design.GetColumnCount(), 20);
        const int beads = design.GetPart(0).GetBeadCount();
        ASSERT_EQ(beads, 20 * 30 / 2);
        EXPECT_EQ(BeadColors(design), std::vector<int>(beads, 3)) << "the wizard's fill is white";
        if (view->m_pSymPaintClassicDlg != nullptr)
            stitchora.Command(ID_SYMMETRIC_DRAWING);

        // Red with the pencil on three beads, a green rectangle, blue with the pencil on four beads outside it.
        const std::vector<std::vector<int>> columns = BeadColumns(design);
        ASSERT_EQ(columns.size(), 20u);
        const std::vector<int> red{columns[0][0], columns[7][3], columns[19][14]};
        const std::vector<int> blue{columns[1][13], columns[10][10], columns[11][10], columns[18][0]};
        const int corner1 = columns[3][2], corner2 = columns[8][6];
        ChooseTool(frame, IDC_PANE_TOOL_PENCIL);
        ChooseColor(frame, "RD11");
        for (int bead : red)
            ClickBead(view, bead);
        ChooseTool(frame, IDC_PANE_TOOL_RECTANGLE);
        ChooseColor(frame, "GN22");
        DragBeads(view, corner1, corner2);
        ChooseTool(frame, IDC_PANE_TOOL_PENCIL);
        ChooseColor(frame, "BL33");
        for (int bead : blue)
            ClickBead(view, bead);
        shots.Take("painted");

        // Counted by place: the rectangle holds the beads whose centres lie between its corners' centres.
        const CDesignPart& part = design.GetPart(0);
        const double left = std::min(part.GetBead(corner1).m_x, part.GetBead(corner2).m_x) - 1e-6;
        const double right = std::max(part.GetBead(corner1).m_x, part.GetBead(corner2).m_x) + 1e-6;
        const double top = std::min(part.GetBead(corner1).m_y, part.GetBead(corner2).m_y) - 1e-6;
        const double bottom = std::max(part.GetBead(corner1).m_y, part.GetBead(corner2).m_y) + 1e-6;
        std::map<int, int> counts;
        for (int bead = 0; bead < beads; ++bead) {
            const double x = part.GetBead(bead).m_x, y = part.GetBead(bead).m_y;
            int expected = 3;
            if (std::count(blue.begin(), blue.end(), bead) != 0)
                expected = 2;
            else if (x >= left && x <= right && y >= top && y <= bottom)
                expected = 1;
            else if (std::count(red.begin(), red.end(), bead) != 0)
                expected = 0;
            EXPECT_EQ(part.GetBead(bead).GetColorIndex(), expected) << "bead " << bead;
            ++counts[expected];
        }
        // One red bead lies in the rectangle and is painted over; six columns of four beads are green.
        EXPECT_EQ(counts[0], 2);
        EXPECT_EQ(counts[1], 6 * 4);
        EXPECT_EQ(counts[2], 4);
        painted = BeadColors(design);

        // Each paint is undone in turn, and redone.
        std::vector<std::vector<int>> states{painted};
        for (int step = 0; step < 50 && stitchora.IsEnabled(ID_EDIT_UNDO); ++step) {
            stitchora.Command(ID_EDIT_UNDO);
            states.push_back(BeadColors(design));
        }
        EXPECT_EQ(states.back(), std::vector<int>(beads, 3)) << "every paint undone";
        while (stitchora.IsEnabled(ID_EDIT_REDO))
            stitchora.Command(ID_EDIT_REDO);
        EXPECT_EQ(BeadColors(design), painted);

        {
            platform::uitest::CScriptedCommonDialogs dialogs;
            dialogs.ChooseFile(saved.string());
            stitchora.Command(ID_FILE_SAVE_AS);
            EXPECT_TRUE(dialogs.Done());
        }
        ASSERT_TRUE(fs::exists(saved));
        fs::copy_file(saved, fs::path(STITCHORA_ARTIFACTS_DIR) / "journeys" / "counted-peyote.wvd",
                      fs::copy_options::overwrite_existing);
        EXPECT_TRUE(stitchora.Quit());
    }

    CStitchoraRun again;
    ASSERT_TRUE(again.Start());
    CTabView* view = again.View();
    ASSERT_TRUE(view->HasDesign());
    CPattern& design = view->m_pattern;
    EXPECT_EQ(BeadColors(design), painted);
    ASSERT_EQ(design.GetPart(0).m_palette.GetColorCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const CPaletteColor* color = design.GetPart(0).m_palette.GetColor(i);
        ASSERT_NE(color, nullptr);
        EXPECT_EQ(color->m_mfgCode, CString(kPriced[i].code));
        EXPECT_EQ(color->GetColorRef(), RGB(kPriced[i].r, kPriced[i].g, kPriced[i].b)) << kPriced[i].code;
    }

    const std::string text = ExportPdf(again, home.Files() / "counted-peyote.pdf");
    std::map<int, int> counts;
    for (int color : painted)
        ++counts[color];
    for (int i = 0; i < 4; ++i)
        ExpectListedRow(text, kPriced[i], counts[i]);
    const std::vector<ReadLine> read = ReadWordChart(text);
    const std::vector<ReadLine> byHand = PeyoteChartByHand(design);
    ASSERT_EQ(read.size(), byHand.size()) << text;
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].header, byHand[i].header);
        EXPECT_EQ(read[i].beads, byHand[i].beads) << byHand[i].header;
    }

    // The PDF settings are the design's: saved with it, they give the same document when it is opened again and
    // exported with a plain OK.
    EXPECT_TRUE(design.IsModified());
    again.Command(ID_FILE_SAVE);
    EXPECT_FALSE(design.IsModified());
    EXPECT_TRUE(again.Quit());
    CStitchoraRun third;
    ASSERT_TRUE(third.Start({CJourneyHome::Cp(saved)}));
    const fs::path second = home.Files() / "counted-peyote-again.pdf";
    {
        platform::uitest::CDialogScript script;
        script.When(CPdfSheet::IDS_CAPTION).Type(CPdfDataPage::IDC_TARGET, CJourneyHome::Cp(second)).Press(IDOK);
        third.Command(ID_EXPORT_PDF);
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_TRUE(fs::exists(second));
    const std::string repeated = PdfText(second);
    EXPECT_EQ(repeated, text);
    third.View()->m_pattern.SetModified(false);
    EXPECT_TRUE(third.Quit());
}

// Front beads of a star, farthest from its middle first: what a person clicks on, clear of the small side window
// that opens over the middle.
std::vector<int> OuterFrontBeads(const CPattern& design) {
    const CDesignPart& part = design.GetPart(0);
    std::vector<int> beads;
    for (const CStarCellLocation& cell : design.m_starCellMap.GetFrontList())
        if (cell.m_beadIndex >= 0 && cell.m_beadIndex < part.GetBeadCount() &&
            std::find(beads.begin(), beads.end(), cell.m_beadIndex) == beads.end())
            beads.push_back(cell.m_beadIndex);
    const auto far = [&](int bead) {
        const double dx = part.GetBead(bead).m_x - 0.5, dy = part.GetBead(bead).m_y - 0.5;
        return dx * dx + dy * dy;
    };
    std::stable_sort(beads.begin(), beads.end(), [&](int a, int b) { return far(a) > far(b); });
    return beads;
}

// The counts of a design's shown beads by colour index.
std::map<int, int> ShownCounts(const CPattern& design) {
    std::map<int, int> counts;
    const CDesignPart& part = design.GetPart(0);
    for (int bead = 0; bead < part.GetBeadCount(); ++bead)
        if (part.GetBead(bead).IsShown())
            ++counts[part.GetBead(bead).GetColorIndex()];
    return counts;
}

// The wizard's bricks, plain and reverse, and its sacred peyote, painted and read back from their PDFs.
constexpr int kBrickReverse = 12;

struct FlatCase {
    const char* name;
    int kind;
    int width, height;
};

// A fresh home with the priced palette and Stitchora started in the window size every counted journey uses.
struct CCountedJourney {
    explicit CCountedJourney(const std::string& name) : home("counted-" + name), shots("counted-" + name) {}
    // Writes the palette, starts the program and sizes its window; false when either fails.
    bool Start() {
        if (!WritePricedPalette(palette) || !stitchora.Start())
            return false;
        stitchora.Frame()->SetSize(wxRect(40, 30, 1200, 860));
        return true;
    }

    CJourneyHome home;
    CStrictBoxes boxes;
    CScreenshots shots;
    const fs::path palette = home.Files() / "Priced.txt";
    CStitchoraRun stitchora;
};

class CountedByHandFlat : public ::testing::TestWithParam<FlatCase> {};

TEST_P(CountedByHandFlat, PdfListAndWordChartMatchTheBeads) {
    const FlatCase& c = GetParam();
    CCountedJourney run(c.name);
    ASSERT_TRUE(run.Start());
    MakeInWizard(run.stitchora, run.palette, c.kind, c.width, c.height);
    CTabView* view = run.stitchora.View();
    const int beads = view->m_pattern.GetPart(0).GetBeadCount();
    ASSERT_GT(beads, 30);
    if (view->m_pSymPaintClassicDlg != nullptr)
        run.stitchora.Command(ID_SYMMETRIC_DRAWING);
    Paint(run.stitchora, "RD11", {0, 1, beads / 2});
    Paint(run.stitchora, "GN22", {2, 13, 14, 15, beads - 1});
    Paint(run.stitchora, "BL33", {5, beads - 3});
    run.shots.Take("painted");
    const std::map<int, int> counts = ShownCounts(view->m_pattern);
    EXPECT_EQ(counts.at(0), 3);
    EXPECT_EQ(counts.at(1), 5);
    EXPECT_EQ(counts.at(2), 2);

    const std::string text = ExportPdf(run.stitchora, run.home.Files() / (std::string("counted-") + c.name + ".pdf"));
    for (int i = 0; i < 4; ++i)
        ExpectListedRow(text, kPriced[i], counts.count(i) != 0 ? counts.at(i) : 0);
    const std::vector<ReadLine> read = ReadWordChart(text);
    const std::vector<ReadLine> byHand = c.kind == KIND_SACRED_PEYOTE
                                             ? SacredChartByHand(view->m_pattern)
                                             : BrickChartByHand(view->m_pattern, c.kind == kBrickReverse);
    ASSERT_FALSE(byHand.empty());
    ASSERT_EQ(read.size(), byHand.size()) << text;
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].header, byHand[i].header);
        EXPECT_EQ(read[i].beads, byHand[i].beads) << byHand[i].header;
    }
    view->m_pattern.SetModified(false);
    EXPECT_TRUE(run.stitchora.Quit());
}

INSTANTIATE_TEST_SUITE_P(Journeys, CountedByHandFlat,
                         ::testing::Values(FlatCase{"brick", KIND_BRICK, 12, 10},
                                           FlatCase{"brick-reverse", kBrickReverse, 12, 10},
                                           FlatCase{"sacred", KIND_SACRED_PEYOTE, 12, 12}),
                         [](const ::testing::TestParamInfo<FlatCase>& info) {
                             std::string name = info.param.name;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

TEST(Journeys, CountedByHandStar) {
    CCountedJourney run("star");
    ASSERT_TRUE(run.Start());
    MakeInWizard(run.stitchora, run.palette, 40, 4, 0, "0");
    CTabView* view = run.stitchora.View();
    const std::vector<int> outer = OuterFrontBeads(view->m_pattern);
    ASSERT_GT(outer.size(), 30u);
    // With the symmetric drawing window the new star opens with, one click paints the bead on every ray and
    // both sides; one undo takes all of them back.
    ASSERT_NE(view->m_pSymPaintStarDlg, nullptr);
    {
        const std::vector<int> white = BeadColors(view->m_pattern);
        Paint(run.stitchora, "BL33", {outer[7]});
        const std::vector<int> after = BeadColors(view->m_pattern);
        const long changed = std::count(after.begin(), after.end(), 2);
        EXPECT_GE(changed, 5) << "a bead on each of the five rays";
        run.stitchora.Command(ID_EDIT_UNDO);
        EXPECT_EQ(BeadColors(view->m_pattern), white) << "one undo";
        run.stitchora.Command(ID_EDIT_REDO);
        EXPECT_EQ(BeadColors(view->m_pattern), after) << "one redo";
        run.stitchora.Command(ID_EDIT_UNDO);
    }
    // One bead at a time: the symmetric drawing window is closed.
    if (view->m_pSymPaintStarDlg != nullptr)
        run.stitchora.Command(ID_SYMMETRIC_DRAWING);
    ASSERT_EQ(view->m_pSymPaintStarDlg, nullptr);
    Paint(run.stitchora, "RD11", {outer[0], outer[1], outer[20]});
    Paint(run.stitchora, "GN22", {outer[2], outer[13], outer[14], outer[15]});
    Paint(run.stitchora, "BL33", {outer[5], outer[25]});
    run.shots.Take("painted");
    // A star's beads are counted over both its sides, as they are woven.
    const int side = view->m_pattern.m_visibleSide;
    view->m_pattern.SetVisibleStarSide(2);
    const std::map<int, int> counts = ShownCounts(view->m_pattern);
    view->m_pattern.SetVisibleStarSide(side);

    const fs::path pdf = run.home.Files() / "counted-star.pdf";
    const std::string text = ExportPdf(run.stitchora, pdf);
    // Each of the five squares goes before its chart as a picture.
    fs::create_directories(run.home.Files() / "squares");
    EXPECT_GE(platform::testing::PdfImages(pdf.string(), (run.home.Files() / "squares" / "square").string()).size(), 5u);
    for (int i = 0; i < 4; ++i)
        if (counts.count(i) != 0)
            ExpectListedRow(text, kPriced[i], counts.at(i));
    // The word chart of the five squares names every bead once: "2WH44" is two beads, "Пропуск" none.
    const size_t chart = text.find("словесное описание");
    ASSERT_NE(chart, std::string::npos) << text;
    for (int i = 0; i < 4; ++i) {
        const std::string code = kPriced[i].code;
        int named = 0;
        for (size_t at = text.find(code, chart); at != std::string::npos; at = text.find(code, at + 1)) {
            size_t digits = at;
            while (digits > 0 && std::isdigit(static_cast<unsigned char>(text[digits - 1])))
                --digits;
            named += digits < at ? std::stoi(text.substr(digits, at - digits)) : 1;
        }
        EXPECT_EQ(named, counts.count(i) != 0 ? counts.at(i) : 0) << code;
    }
    view->m_pattern.SetModified(false);
    EXPECT_TRUE(run.stitchora.Quit());
}

// The number a text starts with, its digit groups apart by blanks ("1 100"); -1 when it starts with none.
int LeadingCount(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits += c;
        else if (c != ' ' || digits.empty())
            break;
    }
    return digits.empty() ? -1 : std::stoi(digits);
}

std::string ShownText(const CString& text) {
    return platform::Cp1251ToUtf8(text);
}
std::string ShownText(const wxString& text) {
    return text.utf8_string();
}

// The value of the "Число бусинок" row of a list of design facts (the open dialog's preview, the properties).
template <class List> std::string BeadCountRow(List* list) {
    for (long row = 0; list != nullptr && row < list->GetItemCount(); ++row)
        if (ShownText(list->GetItemText(row, 0)).rfind("Число бусинок", 0) == 0)
            return ShownText(list->GetItemText(row, 1));
    return {};
}

// A star with a hole, saved and opened again: the open dialog's preview counts the beads that are woven, both
// sides, as the properties and the PDF's colour list do; the cells of the hole are never counted.
TEST(Journeys, CountedByHandHoledStarOpened) {
    CCountedJourney run("holed-star");
    ASSERT_TRUE(run.Start());
    MakeInWizard(run.stitchora, run.palette, 40, 10, 0, "6");
    CTabView* view = run.stitchora.View();
    ASSERT_GT(view->m_pattern.m_starHiddenRows, 0) << "the wizard's hole hides rows";
    const fs::path saved = run.home.Files() / "Holed.wvd";
    {
        platform::uitest::CScriptedCommonDialogs dialogs;
        dialogs.ChooseFile(saved.string());
        ChooseFromMenu(run.stitchora.Frame(), ID_FILE_SAVE_AS);
        EXPECT_TRUE(dialogs.Done());
    }
    ASSERT_TRUE(fs::exists(saved));
    const int side = view->m_pattern.m_visibleSide;
    view->m_pattern.SetVisibleStarSide(2);
    const int woven = static_cast<int>(view->m_pattern.GetShownBeadCount());
    view->m_pattern.SetVisibleStarSide(side);
    ASSERT_LT(woven, view->m_pattern.GetPart(0).GetBeadCount()) << "the hole's cells are never woven";

    // Файл > Открыть: the file chosen in the chooser, its preview read before OK.
    std::string previewed;
    {
        platform::uitest::CScriptedCommonDialogs dialogs;
        dialogs.ChooseFiles({saved.string()}, 0, {saved.string()}, [&](wxWindow* panel, const std::string&) {
            previewed = BeadCountRow(platform::uitest::FindDescendant<CDesignInfoList>(panel));
            run.shots.Take("open-preview");
        });
        ChooseFromMenu(run.stitchora.Frame(), ID_FILE_OPEN);
        EXPECT_TRUE(dialogs.Done());
    }
    view = run.stitchora.View();
    ASSERT_TRUE(view->HasDesign());
    ASSERT_FALSE(previewed.empty()) << "the preview lists the bead count";
    EXPECT_EQ(LeadingCount(previewed), woven) << previewed;

    // The properties of the opened design say what the preview said.
    std::string properties;
    {
        platform::uitest::CDialogScript script;
        script.When(IDS_DESIGN_PROPERTIES_CAPTION)
            .Then([&](platform::uitest::IModalWindow& window) {
                properties = BeadCountRow(dynamic_cast<wxListCtrl*>(platform::uitest::ScriptControl(window, 1591)));
            })
            .Press(IDCANCEL);
        ChooseFromMenu(run.stitchora.Frame(), ID_DESIGN_PROPERTIES);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(properties, previewed);

    // The PDF's colour list: the wizard's white on every woven bead.
    const std::string text = ExportPdf(run.stitchora, run.home.Files() / "holed-star.pdf");
    ExpectListedRow(text, kPriced[3], woven);
    view->m_pattern.SetModified(false);
    EXPECT_TRUE(run.stitchora.Quit());
}

// A picture of two known colours, left red and right blue, imported into a new peyote laid over it: the beads
// over each half take its colour from the palette, and no other colour comes in.
TEST(Journeys, CountedByHandFromAPicture) {
    CCountedJourney run("picture");
    ASSERT_TRUE(run.Start());
    MakeInWizard(run.stitchora, run.palette, 1, 20, 30);
    CTabView* view = run.stitchora.View();
    if (view->m_pSymPaintClassicDlg != nullptr)
        run.stitchora.Command(ID_SYMMETRIC_DRAWING);
    view->Update();
    PumpEvents();

    // The picture, of the design's shape on the screen.
    const fs::path picture = run.home.Files() / "Halves.png";
    {
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        const CRect drawn = view->GetDrawRect();
        const int width = drawn.Width() / 2 * 2, height = drawn.Height();
        wxImage halves(width, height);
        halves.SetRGB(wxRect(0, 0, width / 2, height), kPriced[0].r, kPriced[0].g, kPriced[0].b);
        halves.SetRGB(wxRect(width / 2, 0, width / 2, height), kPriced[2].r, kPriced[2].g, kPriced[2].b);
        ASSERT_TRUE(halves.SaveFile(wxString::FromUTF8(picture.string()), wxBITMAP_TYPE_PNG));
    }

    // The picture opened in the colour import window, laid over the design and imported in as many colours
    // as the run.palette has.
    run.stitchora.Command(ID_PICTURE_COLORS);
    {
        auto* import = dynamic_cast<CImportPhotoDlg*>(view->m_pImportPhotoDlg);
        ASSERT_NE(import, nullptr);
        {
            platform::uitest::CScriptedCommonDialogs dialogs;
            dialogs.ChooseFile(picture.string());
            platform::uitest::ClickButton(import->GetDlgItem(CImportPhotoDlg::IDC_OPEN));
            PumpEvents();
            EXPECT_TRUE(dialogs.Done());
        }
        ASSERT_NE(import->GetPicture(), nullptr);
        import->SetDlgItemText(CImportPhotoDlg::IDC_COLOR_COUNT, "4");
        import_test::LayPictureWindowOver(*import, *view);
        platform::uitest::ClickButton(import->GetDlgItem(CImportPhotoDlg::IDC_IMPORT));
        PumpEvents();
        run.shots.Take("imported");
        platform::uitest::ClickButton(import->GetDlgItem(IDOK));
        PumpEvents();
    }
    EXPECT_EQ(view->m_pImportPhotoDlg, nullptr);
    const CPattern& design = view->m_pattern;
    const CDesignPart& part = design.GetPart(0);
    ASSERT_GT(part.GetBeadCount(), 0);
    std::map<std::string, int> codes;
    for (int bead = 0; bead < part.GetBeadCount(); ++bead) {
        const CBeadCell& cell = part.GetBead(bead);
        const CPaletteColor* color = part.m_palette.GetColor(cell.GetColorIndex());
        ASSERT_NE(color, nullptr) << bead;
        const std::string code = platform::Cp1251ToUtf8(color->m_mfgCode);
        ++codes[code];
        // Beads clear of the middle take the colour of their half.
        if (cell.m_x < 0.45 || cell.m_x > 0.55) {
            EXPECT_EQ(code, cell.m_x < 0.5 ? kPriced[0].code : kPriced[2].code)
                << "bead " << bead << " at " << cell.m_x;
        }
    }
    EXPECT_EQ(codes.size(), 2u) << "only the picture's two colours";
    view->m_pattern.SetModified(false);
    EXPECT_TRUE(run.stitchora.Quit());
}

// The colours of a design's beads as the eye sees them: the palette colour of each bead.
std::vector<COLORREF> SeenColors(const CPattern& design) {
    std::vector<COLORREF> seen;
    const CDesignPart& part = design.GetPart(0);
    for (int bead = 0; bead < part.GetBeadCount(); ++bead) {
        const CPaletteColor* color = part.m_palette.GetColor(part.GetBead(bead).GetColorIndex());
        seen.push_back(color != nullptr ? color->GetColorRef() : COLORREF(-1));
    }
    return seen;
}

// The palette replaced through its dialog: a try taken back leaves the design as it was, Cancel changes
// nothing, OK maps every bead to the nearest colour of the new palette and leaves no undo step behind.
TEST(Journeys, CountedByHandPaletteReplaced) {
    CCountedJourney run("palette");
    ASSERT_TRUE(WriteJourneyPalettes(run.home.Files() / "Journey.txt"));
    ASSERT_TRUE(run.Start());
    MakeInWizard(run.stitchora, run.palette, 1, 20, 30);
    CTabView* view = run.stitchora.View();
    if (view->m_pSymPaintClassicDlg != nullptr)
        run.stitchora.Command(ID_SYMMETRIC_DRAWING);
    Paint(run.stitchora, "RD11", {0, 1, 2});
    Paint(run.stitchora, "GN22", {10, 11});
    Paint(run.stitchora, "BL33", {20, 21, 22, 23});
    const std::vector<COLORREF> before = SeenColors(view->m_pattern);
    const std::vector<int> indices = BeadColors(view->m_pattern);

    // Tried and taken back, then cancelled: nothing changes.
    {
        platform::uitest::CDialogScript script;
        script.Answers({IDYES})
            .When(CChangePaletteDlg::IDD)
            .Choose(CChangePaletteDlg::IDC_PALETTES, 0)
            .Press(CChangePaletteDlg::IDC_TRY)
            .Press(CChangePaletteDlg::IDC_UNDO_TRY)
            .Press(IDCANCEL);
        run.stitchora.Command(ID_REPLACE_PALETTE);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(SeenColors(view->m_pattern), before);
    EXPECT_EQ(BeadColors(view->m_pattern), indices);
    EXPECT_EQ(view->m_pattern.GetPart(0).m_palette.GetColorCount(), 4);

    // Tried and kept: every bead takes the journeys' colour nearest to its own.
    {
        platform::uitest::CDialogScript script;
        script.Answers({IDYES})
            .When(CChangePaletteDlg::IDD)
            .Choose(CChangePaletteDlg::IDC_PALETTES, 0)
            .Press(CChangePaletteDlg::IDC_TRY)
            .Press(IDOK);
        run.stitchora.Command(ID_REPLACE_PALETTE);
        EXPECT_EQ(script.Pending(), 0u);
    }
    run.shots.Take("replaced");
    const std::map<COLORREF, COLORREF> nearest{{RGB(200, 30, 30), RGB(200, 30, 30)},
                                               {RGB(30, 160, 40), RGB(30, 160, 40)},
                                               {RGB(40, 60, 210), RGB(40, 60, 210)},
                                               {RGB(250, 250, 250), RGB(250, 250, 250)}};
    const std::vector<COLORREF> replaced = SeenColors(view->m_pattern);
    ASSERT_EQ(replaced.size(), before.size());
    for (size_t bead = 0; bead < before.size(); ++bead)
        EXPECT_EQ(replaced[bead], nearest.at(before[bead])) << bead;
    EXPECT_EQ(view->m_pattern.GetPart(0).m_palette.GetColorCount(), 5);

    // The question said a replacement cannot be undone: Edit > Undo offers nothing that would put the old
    // colour numbers back over the new run.palette.
    EXPECT_FALSE(run.stitchora.IsEnabled(ID_EDIT_UNDO));
    view->m_pattern.SetModified(false);
    EXPECT_TRUE(run.stitchora.Quit());
}

// Quitting with unsaved beads, answered each way: Yes saves them, No leaves the file as it was, Cancel keeps the
// program and the beads; with the word chart, navigation and symmetric drawing windows open it still ends.
TEST(Journeys, CountedByHandQuitQuestions) {
    CJourneyHome home("counted-quit");
    CStrictBoxes boxes;
    const fs::path palette = home.Files() / "Priced.txt";
    ASSERT_TRUE(WritePricedPalette(palette));
    const fs::path saved = home.Files() / "Kept.wvd";
    std::vector<int> first;
    {
        CStitchoraRun stitchora;
        ASSERT_TRUE(stitchora.Start());
        MakeInWizard(stitchora, palette, 1, 20, 30);
        if (stitchora.View()->m_pSymPaintClassicDlg != nullptr)
            stitchora.Command(ID_SYMMETRIC_DRAWING);
        Paint(stitchora, "RD11", {0, 1});
        first = BeadColors(stitchora.View()->m_pattern);
        // Yes on a design without a name asks where to save it.
        platform::uitest::CScriptedCommonDialogs dialogs;
        dialogs.ChooseFile(saved.string());
        boxes.Expect("Текущий дизайн был изменен", IDYES);
        EXPECT_TRUE(stitchora.Quit());
        EXPECT_TRUE(dialogs.Done());
        EXPECT_TRUE(boxes.Done());
    }
    ASSERT_TRUE(fs::exists(saved));
    {
        CStitchoraRun stitchora;
        ASSERT_TRUE(stitchora.Start({CJourneyHome::Cp(saved)}));
        ASSERT_EQ(BeadColors(stitchora.View()->m_pattern), first);
        Paint(stitchora, "BL33", {5});
        // Cancel: the program and the beads stay.
        boxes.Expect("Текущий дизайн был изменен", IDCANCEL);
        stitchora.Frame()->Close();
        PumpEvents();
        EXPECT_TRUE(boxes.Done());
        ASSERT_NE(stitchora.View(), nullptr);
        EXPECT_TRUE(stitchora.View()->m_pattern.IsModified());
        EXPECT_EQ(stitchora.View()->m_pattern.GetPart(0).GetBead(5).GetColorIndex(), 2);
        // No, with modeless windows open: the program ends and the file keeps the first beads.
        for (UINT id : {32044u, 32056u, 32075u})
            stitchora.Command(id);
        boxes.Expect("Текущий дизайн был изменен", IDNO);
        EXPECT_TRUE(stitchora.Exit());
        EXPECT_TRUE(boxes.Done());
    }
    CStitchoraRun again;
    ASSERT_TRUE(again.Start({CJourneyHome::Cp(saved)}));
    EXPECT_EQ(BeadColors(again.View()->m_pattern), first);
    EXPECT_TRUE(again.Quit());
}

// The colours of an editor's palette in list order: code and colour.
std::vector<std::pair<std::string, COLORREF>> EditorColors(tintarium::CMainFrame* editor) {
    std::vector<std::pair<std::string, COLORREF>> colors;
    for (const CPaletteColor& c : tintarium_uitest::ColorList(editor)->GetModel().GetColorsInListOrder())
        colors.emplace_back(platform::Cp1251ToUtf8(c.m_mfgCode), c.GetColorRef());
    return colors;
}

// Tintarium on a palette: a colour edited, undone, redone, the palette saved under a new name; a second edit is
// kept by Cancel at the close and dropped by No. Opened again the new file holds the first edit and every other
// colour as it was, and the file first opened is untouched.
TEST(Journeys, CountedByHandTintariumEditUndoSaveAs) {
    CJourneyHome home("counted-tintarium");
    CStrictBoxes boxes;
    CScreenshots shots("counted-tintarium");
    ASSERT_TRUE(WriteJourneyPalettes(home.Files() / "Journey.txt"));
    CString folder;
    ASSERT_TRUE(GetPaletteKindFolder(folder, 0));
    const CString palette = folder + "/Kelvra.bpl";
    const fs::path copy = home.Files() / "Edited.bpl";
    std::vector<std::pair<std::string, COLORREF>> original, edited;
    {
        platform::HookSet hooks;
        tintarium::CMainFrame* editor = StartTintariumOn(hooks, palette);
        ASSERT_NE(editor, nullptr);
        original = EditorColors(editor);
        ASSERT_EQ(original.size(), 5u);
        editor->SelectRow(1);
        {
            platform::uitest::CDialogScript script;
            script.When(tintarium::CColorDlg::kTemplate)
                .Type(tintarium::CColorDlg::IDC_MFG, "Q7")
                .Type(tintarium::CColorDlg::IDC_RED, "10")
                .Type(tintarium::CColorDlg::IDC_GREEN, "20")
                .Type(tintarium::CColorDlg::IDC_BLUE, "30")
                .Press(IDOK);
            tintarium_uitest::ChooseEditorMenu(editor, ID_EDIT_COLOR);
            EXPECT_EQ(script.Pending(), 0u);
        }
        edited = original;
        edited[1] = {"Q7", RGB(10, 20, 30)};
        EXPECT_EQ(EditorColors(editor), edited);
        shots.Take("edited");
        // Undo and redo are the toolbar's buttons.
        auto* toolbar = dynamic_cast<wxToolBar*>(editor->FindWindow(platform::WxCommandId(ID_VIEW_TOOLBAR)));
        ASSERT_NE(toolbar, nullptr);
        ClickTool(toolbar, ID_EDIT_UNDO);
        platform::uitest::PumpUntil([&] { return EditorColors(editor) == original; });
        EXPECT_EQ(EditorColors(editor), original) << "undo";
        ClickTool(toolbar, ID_EDIT_REDO);
        platform::uitest::PumpUntil([&] { return EditorColors(editor) == edited; });
        EXPECT_EQ(EditorColors(editor), edited) << "redo";
        {
            platform::uitest::CScriptedCommonDialogs dialogs;
            dialogs.ChooseFile(copy.string());
            // The colours name the palette they came from: Yes renames them after the new file.
            boxes.Expect("Цвет <R1> связан с палитрой <Kelvra>", IDYES);
            tintarium_uitest::ChooseEditorMenu(editor, ID_FILE_SAVE_PALETTE_AS);
            PumpEvents();
            EXPECT_TRUE(dialogs.Done());
            EXPECT_TRUE(boxes.Done());
        }
        ASSERT_TRUE(fs::exists(copy));
        EXPECT_EQ(editor->GetTitle().utf8_string().find("***"), std::string::npos)
            << "the title shows no change";

        // Another edit, then closing: Cancel keeps the window and the edit, No closes without saving it.
        editor->SelectRow(0);
        {
            platform::uitest::CDialogScript script;
            script.When(tintarium::CColorDlg::kTemplate).Type(tintarium::CColorDlg::IDC_MFG, "Z9").Press(IDOK);
            tintarium_uitest::ChooseEditorMenu(editor, ID_EDIT_COLOR);
            EXPECT_EQ(script.Pending(), 0u);
        }
        ASSERT_EQ(EditorColors(editor)[0].first, "Z9");
        wxWeakRef<wxWindow> alive(editor);
        boxes.Expect("Палитра была модифицирована", IDCANCEL);
        editor->Close();
        PumpEvents();
        EXPECT_TRUE(boxes.Done());
        ASSERT_TRUE(alive) << "Cancel keeps the editor";
        EXPECT_EQ(EditorColors(editor)[0].first, "Z9");
        boxes.Expect("Палитра была модифицирована", IDNO);
        editor->Close();
        PumpEvents();
        EXPECT_TRUE(boxes.Done());
        EXPECT_FALSE(alive) << "No closes the editor";
        hooks.Clear();
        PumpEvents();
    }
    // Started again on the first palette, which is untouched; the new file opened through Файл > Открыть.
    platform::HookSet hooks;
    tintarium::CMainFrame* editor = StartTintariumOn(hooks, palette);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(EditorColors(editor), original);
    {
        platform::uitest::CScriptedCommonDialogs dialogs;
        dialogs.ChooseFile(copy.string());
        tintarium_uitest::ChooseEditorMenu(editor, ID_FILE_OPEN_PALETTE);
        EXPECT_TRUE(dialogs.Done());
    }
    EXPECT_EQ(EditorColors(editor), edited);
    editor->Close();
    PumpEvents();
    hooks.Clear();
    PumpEvents();
}

// A loom read from its file (the wizard makes none) is printed as a PDF, its rows read from the bottom up.
TEST(Journeys, CountedByHandLoom) {
    CJourneyHome home("counted-loom");
    CStrictBoxes boxes;
    CScreenshots shots("counted-loom");
    const fs::path palette = home.Files() / "Priced.txt";
    ASSERT_TRUE(WritePricedPalette(palette));
    const fs::path file = home.Files() / "Loom.wvd";
    {
        CColorSet colors;
        CString error;
        ASSERT_TRUE(colors.ReadPaletteFile(CJourneyHome::Cp(palette), error)) << error;
        CDesignParams params;
        params.m_kind = 0;
        params.m_areaWidth = 1.2;
        params.m_areaHeight = 0.8;
        params.m_beadWidth = 0.1;
        params.m_beadHeight = 0.1;
        params.m_withoutOriginal = 1;
        params.m_clearFirst = 1;
        const CSize size(12, 8);
        CPattern loom;
        ASSERT_TRUE(loom.CreateLoom(params, colors, RGB(250, 250, 250), 1, &size));
        loom.m_name = "Loom";
        CDesignSaveResult result;
        ASSERT_TRUE(WriteDesignFile(loom, CJourneyHome::Cp(file), nullptr, result));
    }
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({CJourneyHome::Cp(file)}));
    stitchora.Frame()->SetSize(wxRect(40, 30, 1200, 860));
    CTabView* view = stitchora.View();
    ASSERT_TRUE(view->HasDesign());
    ASSERT_EQ(view->m_pattern.GetPart(0).GetBeadCount(), 96);
    Paint(stitchora, "RD11", {0, 1, 13});
    Paint(stitchora, "GN22", {11, 50});
    Paint(stitchora, "BL33", {95});
    shots.Take("painted");
    const std::map<int, int> counts = ShownCounts(view->m_pattern);
    const std::string text = ExportPdf(stitchora, home.Files() / "counted-loom.pdf", true);
    for (int i = 0; i < 4; ++i)
        ExpectListedRow(text, kPriced[i], counts.count(i) != 0 ? counts.at(i) : 0);
    const std::vector<ReadLine> read = ReadWordChart(text);
    const std::vector<ReadLine> byHand = LoomChartByHand(view->m_pattern);
    ASSERT_EQ(read.size(), 8u) << text;
    ASSERT_EQ(byHand.size(), 8u);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].header, byHand[i].header);
        EXPECT_EQ(read[i].beads, byHand[i].beads) << byHand[i].header;
    }
    view->m_pattern.SetModified(false);
    EXPECT_TRUE(stitchora.Quit());
}

// One colour replaced by another in the colour replacement window: Apply, Undo and Redo move the beads between
// the two colours and no other bead or palette colour changes; Cancel gives back the design as it was opened,
// OK keeps the replacement and leaves Edit > Undo nothing to take back past it.
TEST(Journeys, CountedByHandColourReplaced) {
    CJourneyHome home("counted-replace");
    CStrictBoxes boxes;
    const fs::path palette = home.Files() / "Priced.txt";
    ASSERT_TRUE(WritePricedPalette(palette));
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start());
    stitchora.Frame()->SetSize(wxRect(40, 30, 1200, 860));
    MakeInWizard(stitchora, palette, 1, 20, 30);
    CTabView* view = stitchora.View();
    if (view->m_pSymPaintClassicDlg != nullptr)
        stitchora.Command(ID_SYMMETRIC_DRAWING);
    Paint(stitchora, "RD11", {0, 1, 2});
    Paint(stitchora, "GN22", {10, 11});
    const std::vector<int> painted = BeadColors(view->m_pattern);
    const std::vector<COLORREF> paletteBefore = [&] {
        std::vector<COLORREF> colors;
        const CColorSet& p = view->m_pattern.GetPart(0).m_palette;
        for (int i = 0; i < p.GetColorCount(); ++i)
            colors.push_back(p.GetColor(i)->GetColorRef());
        return colors;
    }();
    std::vector<int> replaced = painted;
    for (int& color : replaced)
        if (color == 0)
            color = 2;

    for (const UINT close : {IDCANCEL, IDOK}) {
        stitchora.Command(ID_REPLACE_COLOR);
        auto* dialog = dynamic_cast<CEditColorGroup*>(view->m_pColorGroupDlg);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(
            platform::uitest::DlgItem<CMultiColorList>(*dialog, CEditColorGroup::IDC_UPPER)->SelectIndex(0, false));
        ASSERT_TRUE(dialog->SelectTarget(2));
        platform::uitest::ClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_APPLY));
        PumpEvents();
        EXPECT_EQ(BeadColors(view->m_pattern), replaced) << "applied";
        platform::uitest::ClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_UNDO));
        PumpEvents();
        EXPECT_EQ(BeadColors(view->m_pattern), painted) << "undone";
        platform::uitest::ClickButton(dialog->GetDlgItem(CEditColorGroup::IDC_REDO));
        PumpEvents();
        EXPECT_EQ(BeadColors(view->m_pattern), replaced) << "redone";
        platform::uitest::ClickButton(dialog->GetDlgItem(close));
        PumpEvents();
        EXPECT_EQ(view->m_pColorGroupDlg, nullptr);
        EXPECT_EQ(BeadColors(view->m_pattern), close == IDOK ? replaced : painted) << close;
        const CColorSet& p = view->m_pattern.GetPart(0).m_palette;
        ASSERT_EQ(p.GetColorCount(), static_cast<int>(paletteBefore.size()));
        for (int i = 0; i < p.GetColorCount(); ++i)
            EXPECT_EQ(p.GetColor(i)->GetColorRef(), paletteBefore[static_cast<size_t>(i)]) << i;
    }
    EXPECT_FALSE(stitchora.IsEnabled(ID_EDIT_UNDO));
    view->m_pattern.SetModified(false);
    EXPECT_TRUE(stitchora.Quit());
}

// The colours of a star's front beads as the eye sees them, keyed by their place in the star.
std::map<std::tuple<int, int, int>, COLORREF> FrontColors(const CPattern& design) {
    std::map<std::tuple<int, int, int>, COLORREF> colors;
    const CDesignPart& part = design.GetPart(0);
    for (const CStarCellLocation& cell : design.m_starCellMap.GetFrontList())
        if (cell.m_beadIndex >= 0 && cell.m_beadIndex < part.GetBeadCount()) {
            const CPaletteColor* color = part.m_palette.GetColor(part.GetBead(cell.m_beadIndex).GetColorIndex());
            colors[{cell.m_ray, cell.m_position, cell.m_row}] = color != nullptr ? color->GetColorRef() : COLORREF(-1);
        }
    return colors;
}

// A star's side copied and pasted into a new star of the same kind made from another palette: every front bead
// takes the colour of the bead at its place in the first star, found in the new star's palette.
TEST(Journeys, CountedByHandStarSidePasted) {
    CCountedJourney run("star-side");
    ASSERT_TRUE(run.Start());
    MakeInWizard(run.stitchora, run.palette, 40, 4, 0, "0");
    CTabView* view = run.stitchora.View();
    if (view->m_pSymPaintStarDlg != nullptr)
        run.stitchora.Command(ID_SYMMETRIC_DRAWING);
    const std::vector<int> outer = OuterFrontBeads(view->m_pattern);
    ASSERT_GT(outer.size(), 30u);
    Paint(run.stitchora, "RD11", {outer[0], outer[1], outer[20]});
    Paint(run.stitchora, "GN22", {outer[2], outer[13], outer[14], outer[15]});
    Paint(run.stitchora, "BL33", {outer[5], outer[25]});
    const auto copied = FrontColors(view->m_pattern);
    ASSERT_FALSE(copied.empty());
    run.stitchora.Command(ID_COPY_STAR_SIDE);

    run.boxes.Expect("Текущий дизайн был изменен", IDNO);
    ASSERT_TRUE(WriteJourneyPalettes(run.home.Files() / "Journey.txt"));
    MakeInWizard(run.stitchora, run.home.Files() / "Journey.txt", 40, 4, 0, "0", 5);
    EXPECT_TRUE(run.boxes.Done());
    ASSERT_EQ(view->m_pattern.GetPart(0).m_palette.GetColorCount(), 5);
    if (view->m_pSymPaintStarDlg != nullptr)
        run.stitchora.Command(ID_SYMMETRIC_DRAWING);
    const auto fresh = FrontColors(view->m_pattern);
    EXPECT_NE(fresh, copied);
    run.stitchora.Command(ID_PASTE_STAR_SIDE);
    run.shots.Take("pasted");
    EXPECT_EQ(FrontColors(view->m_pattern), copied);
    EXPECT_TRUE(view->m_pattern.IsModified());
    view->m_pattern.SetModified(false);
    EXPECT_TRUE(run.stitchora.Quit());
}

// Quitting with one more window open, each as its command opens it over an unsaved design: the question is
// answered No and the program ends.
TEST(Journeys, CountedByHandQuitWithAToolWindowOpen) {
    const struct {
        UINT command;
        const char* window;
    } cases[] = {{ID_FILE_NEW, "the new-design wizard"},     {ID_PICTURE_COLORS, "the picture colour import"},
                 {ID_MATCH_COLORS, "the colour adjustment"}, {ID_REPLACE_COLOR, "the colour replacement"},
                 {ID_SYMBOLS_SETUP, "the symbol settings"},  {ID_SHOWN_COLORS, "the show-only-colours window"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        CJourneyHome home("counted-quit-open");
        CStrictBoxes boxes;
        const fs::path palette = home.Files() / "Priced.txt";
        ASSERT_TRUE(WritePricedPalette(palette));
        CStitchoraRun stitchora;
        ASSERT_TRUE(stitchora.Start());
        MakeInWizard(stitchora, palette, 1, 20, 30);
        if (stitchora.View()->m_pSymPaintClassicDlg != nullptr)
            stitchora.Command(ID_SYMMETRIC_DRAWING);
        Paint(stitchora, "RD11", {0});
        // The wizard asks first whether to keep the design it replaces: No, and the design stays unsaved.
        if (c.command == ID_FILE_NEW)
            boxes.Expect("Текущий дизайн был изменен", IDNO);
        stitchora.Command(c.command);
        PumpEvents();
        EXPECT_TRUE(boxes.Done());
        const auto shown = [&] {
            int windows = 0;
            for (wxWindow* top : wxTopLevelWindows)
                windows += top != stitchora.Frame() && top->IsShown() ? 1 : 0;
            return windows;
        };
        EXPECT_GT(shown(), 0) << "the window opened";
        if (stitchora.View()->m_pattern.IsModified())
            boxes.Expect("Текущий дизайн был изменен", IDNO);
        EXPECT_TRUE(stitchora.Exit());
        EXPECT_TRUE(boxes.Done());
    }
}

} // namespace counted
