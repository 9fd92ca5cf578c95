// Counted by hand: a new user's designs checked bead by bead against what the program writes. A loom made in the
// wizard is painted in three colours, undone and redone, saved and opened again; its PDF's colour list and word
// chart are read back with pdftotext and compared with counts and rows taken from the design's own beads.
#include "journeys/JourneySupport.h"
#include "journeys/WizardSteps.h"

#include "app/ui/MainFrame.h"
#include "design/PatternKind.h"
#include "output/ui/PdfDataPage.h"
#include "output/ui/PdfSheet.h"
#include "panels/ColorListPainting.h"
#include "panels/ui/ColumnChooserDlg.h"
#include "view/CtrlPaneRules.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/TabView.h"

#include "platform/CodePage.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <gtest/gtest.h>

#include <wx/listctrl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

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

void ChooseColor(CMainFrame* frame, const char* code) {
    IPaneColorList* list = frame->GetCtrlPane()->GetColorList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->SelectByMfgCode(code)) << code;
    PumpEvents();
}

void ChooseTool(CMainFrame* frame, UINT button) {
    Click(frame->GetCtrlPane()->GetControl(button));
}

// The beads of part 0 by column, left to right, each column from top to bottom.
std::vector<std::vector<int>> BeadColumns(const CPattern& design) {
    const CDesignPart& part = design.GetPart(0);
    std::map<long, std::vector<int>> byX;
    for (int bead = 0; bead < part.GetBeadCount(); ++bead)
        byX[std::lround(part.GetBead(bead).m_x * 100000)].push_back(bead);
    std::vector<std::vector<int>> columns;
    for (auto& [x, beads] : byX) {
        std::sort(beads.begin(), beads.end(),
                  [&](int a, int b) { return part.GetBead(a).m_y < part.GetBead(b).m_y; });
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
        const size_t header = row.find("Строка ");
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

// The word chart of a peyote-one design worked out from where its beads lie: depth 0 is the highest bead
// centre; "1 2" takes each column's first bead from right to left, then every deeper level is a line, the
// first left to right and turning at each.
std::vector<ReadLine> PeyoteChartByHand(const CPattern& design) {
    const CDesignPart& part = design.GetPart(0);
    std::map<long, std::vector<int>> byDepth;
    for (int bead = 0; bead < part.GetBeadCount(); ++bead)
        byDepth[std::lround(part.GetBead(bead).m_y * 100000)].push_back(bead);
    auto byX = [&](std::vector<int> beads, bool rightToLeft) {
        std::sort(beads.begin(), beads.end(), [&](int a, int b) {
            return rightToLeft ? part.GetBead(a).m_x > part.GetBead(b).m_x : part.GetBead(a).m_x < part.GetBead(b).m_x;
        });
        std::vector<std::string> codes;
        for (int bead : beads)
            codes.push_back(platform::Cp1251ToUtf8(
                part.m_palette.GetColor(part.GetBead(bead).GetColorIndex())->m_mfgCode));
        return codes;
    };
    std::vector<std::vector<int>> depths;
    for (auto& [y, beads] : byDepth)
        depths.push_back(beads);
    std::vector<ReadLine> lines;
    if (depths.size() < 2)
        return lines;
    std::vector<int> first = depths[0];
    first.insert(first.end(), depths[1].begin(), depths[1].end());
    lines.push_back({"Строка 1 2, справа налево", byX(first, true)});
    for (size_t d = 2; d < depths.size(); ++d) {
        const bool rightToLeft = d % 2 == 1;
        lines.push_back({"Строка " + std::to_string(d + 1) + (rightToLeft ? ", справа налево" : ", слева направо"),
                         byX(depths[d], rightToLeft)});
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

        stitchora.Command(32000);
        CWizardSheet* sheet = OpenedWizard(stitchora.View());
        ASSERT_NE(sheet, nullptr);
        ChooseProjectType(sheet, IDC_WIZ_TYPE_CLASSIC);
        {
            platform::uitest::CScriptedCommonDialogs dialogs;
            dialogs.ChooseFile(palette.string());
            PressOnPage(sheet, IDC_OPEN_PALETTE);
            EXPECT_TRUE(dialogs.Done());
        }
        EXPECT_EQ(ShownPaletteColors(sheet), 4);
        PressNext(sheet);
        ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_CLASSIC);
        FillClassicPage(sheet, "Counted", 1, 20, 30, 3);
        PressNext(sheet);
        ASSERT_EQ(OpenedWizard(stitchora.View()), nullptr);
        CTabView* view = stitchora.View();
        ASSERT_TRUE(view->HasDesign());
        CPattern& design = view->m_pattern;
        EXPECT_EQ(design.m_kind, 1);
        EXPECT_EQ(design.GetColumnCount(), 20);
        const int beads = design.GetPart(0).GetBeadCount();
        ASSERT_EQ(beads, 20 * 30 / 2);
        EXPECT_EQ(BeadColors(design), std::vector<int>(beads, 3)) << "the wizard's fill is white";
        if (view->m_pSymPaintClassicDlg != nullptr)
            stitchora.Command(32075);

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
        for (int step = 0; step < 50 && stitchora.IsEnabled(57643); ++step) {
            stitchora.Command(57643);
            states.push_back(BeadColors(design));
        }
        EXPECT_EQ(states.back(), std::vector<int>(beads, 3)) << "every paint undone";
        while (stitchora.IsEnabled(57644))
            stitchora.Command(57644);
        EXPECT_EQ(BeadColors(design), painted);

        {
            platform::uitest::CScriptedCommonDialogs dialogs;
            dialogs.ChooseFile(saved.string());
            stitchora.Command(32003);
            EXPECT_TRUE(dialogs.Done());
        }
        ASSERT_TRUE(fs::exists(saved));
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

    // The PDF with its colour list (the total cost column added) and the word chart in makers' codes.
    const fs::path pdf = home.Files() / "Counted.pdf";
    {
        platform::uitest::CDialogScript script;
        script.When(CPdfSheet::IDS_CAPTION);
        for (UINT id : {CPdfDataPage::IDC_COLOR_LIST, CPdfDataPage::IDC_WORD_CHART})
            script.Tick(id);
        script.Choose(CPdfDataPage::IDC_CODING, 1)
            .Type(CPdfDataPage::IDC_TARGET, CJourneyHome::Cp(pdf))
            .Press(CPdfDataPage::IDC_COLUMNS)
            .Press(IDOK);
        // The columns chooser: the count, the packages and the total cost dragged into the shown columns.
        script.When(CSelectDisplayingColumnsDlg::IDD)
            .Then([](platform::IModalWindow& w) {
                auto* chooser = dynamic_cast<CSelectDisplayingColumnsDlg*>(w.GetModalWindow());
                ASSERT_NE(chooser, nullptr);
                for (int id : {COLUMN_MFG_CODE, COLUMN_COUNT, COLUMN_TUBE_COUNT, COLUMN_TOTAL_PRICE}) {
                    const auto& other = chooser->GetModel().Other();
                    auto found =
                        std::find_if(other.begin(), other.end(), [id](const CColumnInfo& c) { return c.m_id == id; });
                    if (found == other.end())
                        continue;
                    chooser->BeginDrag(CColumnChooserModel::OTHER, static_cast<int>(found - other.begin()));
                    wxListCtrl* used = chooser->GetList(CColumnChooserModel::USED);
                    chooser->EndDragAt(used->ClientToScreen(wxPoint(5, used->GetClientSize().y - 3)));
                }
            })
            .Press(IDOK);
        again.Command(32065);
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = PdfText(pdf);
    fs::copy_file(pdf, fs::path(STITCHORA_ARTIFACTS_DIR) / "journeys" / "counted-peyote.pdf",
                  fs::copy_options::overwrite_existing);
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

    // The PDF settings are the design's: quitting asks to keep them.
    boxes.Expect("Текущий дизайн был изменен", IDNO);
    EXPECT_TRUE(again.Quit());
    EXPECT_TRUE(boxes.Done());
}

} // namespace counted
