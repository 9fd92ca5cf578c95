// The word-chart windows in the running program: command ID_WORD_CHART opens the window of the design's kind beside the
// frame and closes it again; a right click on a bead selects its row and the view shows the row's numbers.

#include "app/ui/App.h"
#include "app/ui/MainFrame.h"
#include "app/ui/tests/ProgramFixture.h"
#include "controls/ui/testing/ChooseMenuCommand.h"
#include "platform/ui/testing/ChildWindows.h"
#include "design/DesignFile.h"
#include "design/DesignParams.h"
#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "design/StarSquareWalker.h"
#include "output/WordChart.h"
#include "output/WordChartMarks.h"
#include "output/tests/WordChartTestDesigns.h"
#include "output/ui/OutputServicesImpl.h"
#include "output/ui/StaticWordChartPreview.h"
#include "output/ui/WordChartDialogs.h"
#include "output/ui/tests/SamplePixels.h"
#include "output/ui/tests/StarPreviewPixels.h"
#include "palette/SymbolSet.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/testing/MemoryClipboard.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/DesignRenderer.h"
#include "view/PatternImageOverlay.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>

#include <unistd.h>

namespace {

using platform::uitest::PumpEvents;
using platform::uitest::WindowPixels;

constexpr UINT kWordChart = ID_WORD_CHART;

// The pixels of the colour in the area of the window (each `step`-th along both sides), from one picture of what
// it shows: a settle for each pixel read costs minutes on a loaded machine.
int CountShown(wxWindow* window, const CRect& area, COLORREF color, int step = 1) {
    const wxImage pixels = WindowPixels(window);
    int n = 0;
    for (int y = std::max(0, int(area.top)); y < std::min(int(area.bottom), pixels.GetHeight()); y += step)
        for (int x = std::max(0, int(area.left)); x < std::min(int(area.right), pixels.GetWidth()); x += step)
            n += RGB(pixels.GetRed(x, y), pixels.GetGreen(x, y), pixels.GetBlue(x, y)) == color ? 1 : 0;
    return n;
}

CPattern Geometric(int kind, int rings, int hiddenRows, int podSides = 0) {
    CPattern design = wordchart_test::Geometric(kind, rings, hiddenRows, podSides);
    design.m_withoutOriginal = 1;
    design.m_renderPixelBudget = 600 * 600;
    design.m_name = "Ring";
    return design;
}

class WordChartWindows : public ::testing::Test {
protected:
    // Starts the program on the fixture's loom, or on `design` written beside it.
    void Start(const CPattern* design = nullptr) {
        ASSERT_TRUE(m_folders.Written());
        CString path = m_folders.DesignPath();
        if (design != nullptr) {
            path = path.substr(0, platform::FileNameStart(path)) + "Other.wvd";
            CPattern copy = *design;
            CDesignSaveResult result;
            ASSERT_TRUE(WriteDesignFile(copy, path, nullptr, result));
        }
        m_hooks.Add(InstallOutputServices());
        CApp::Options options;
        options.resourceLibrary = std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so";
        options.arguments = {path};
        options.screen = CSize(1280, 1024);
        ASSERT_TRUE(m_shell.InitInstance(options));
        PumpEvents();
        m_frame = platform::uitest::ShownTopLevel<CMainFrame>();
        ASSERT_NE(m_frame, nullptr);
        m_view = m_frame->GetTabView();
        ASSERT_TRUE(m_view->HasDesign());
        m_view->Update();
        PumpEvents();
    }
    void TearDown() override {
        if (m_frame != nullptr) {
            m_view->m_pattern.SetModified(false);
            m_frame->Close();
            PumpEvents();
        }
        m_hooks.Clear();
    }
    CRect BeadRect(int bead) const {
        return GetBeadWindowRect(m_view->m_pattern, m_view->GetPatternImageView()->GetDrawRect(), 0, bead);
    }
    // A right click on the bead with the pointer, brought over it first as a hand brings it. A window standing over
    // the bead is moved aside first, as a person would move it to reach the bead.
    void RightClick(int bead) {
        const CRect r = BeadRect(bead);
        const CPoint at = platform::uitest::ScreenPoint(m_view, CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        for (wxWindow* window : wxTopLevelWindows)
            if (window != m_frame && window->IsShown() && window->GetScreenRect().Contains(wxPoint(at.x, at.y))) {
                const wxRect place = window->GetScreenRect();
                const int right = at.x + 40;
                window->Move(right + place.width <= wxGetDisplaySize().x ? right : at.x - 40 - place.width, place.y);
                PumpEvents();
            }
        platform::uitest::XMoveTo(at);
        platform::uitest::XClickAt(at, 3);
        PumpEvents();
    }
    // Pixels of the colour in the middle half of the bead as the view shows it.
    int CountInBead(int bead, COLORREF color) const {
        const CRect r = BeadRect(bead);
        return CountShown(m_view,
                          CRect(r.left + r.Width() / 4, r.top + r.Height() / 4, r.right - r.Width() / 4,
                                r.bottom - r.Height() / 4),
                          color);
    }
    // The word chart's command chosen from the menu bar with the mouse.
    void Toggle() {
        ASSERT_TRUE(platform::uitest::HasXInput());
        auto* bar = platform::uitest::ChildOf<COfficeMenuBar>(m_frame);
        ASSERT_TRUE(bar != nullptr && m_frame->GetMainMenu() != nullptr);
        ASSERT_TRUE(controls_uitest::ChooseMenuCommand(bar, *m_frame->GetMainMenu(), kWordChart));
        PumpEvents();
    }

    program_test::CProgramFolders m_folders{"wordchart"};
    platform::uitest::CBoxesOnScreen m_boxes;
    platform::CMemoryClipboard m_clipboard;
    platform::HookSet m_hooks;
    CApp m_shell;
    CMainFrame* m_frame = nullptr;
    CTabView* m_view = nullptr;
};

TEST_F(WordChartWindows, FlatDesignNumbersTheRightClickedRowUntilClosed) {
    Start();
    Toggle();
    auto* dialog = dynamic_cast<CLegendDlgClassic*>(m_view->m_pLegendDlgClassic);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    // The lines as the chart walks them.
    const CWordChart chart(m_view->m_pattern, CWordChartOptions(m_view->m_pattern.m_pdfData));
    const CWordChartRowList& lines = chart.GetBeadLists();
    ASSERT_EQ(lines.size(), 3u); // a 4 x 3 loom: three lines
    EXPECT_EQ(dialog->GetList(CLegendDlgClassic::IDC_ROWS)->GetItemCount(), 3);

    // A bead of line 3: its item is selected and the view numbers the line's beads in their contrast colour.
    const std::vector<int> line = lines[2];
    ASSERT_EQ(line.size(), 4u);
    const int bead = line[1];
    const COLORREF ink = bead % 4 == 3 ? RGB(0, 0, 0) : RGB(255, 255, 255);
    EXPECT_EQ(CountInBead(bead, ink), 0);
    RightClick(bead);
    EXPECT_EQ(dialog->GetSelectedRow(CLegendDlgClassic::IDC_ROWS), 2);
    for (int b : line)
        EXPECT_GT(CountInBead(b, b % 4 == 3 ? RGB(0, 0, 0) : RGB(255, 255, 255)), 0) << b;
    // Beads of other lines stay without numbers.
    const int other = lines[0].front();
    EXPECT_EQ(CountInBead(other, other % 4 == 3 ? RGB(0, 0, 0) : RGB(255, 255, 255)), 0);

    // ID_WORD_CHART again closes the window and the numbers go.
    Toggle();
    EXPECT_EQ(m_view->m_pLegendDlgClassic, nullptr);
    m_view->Update();
    PumpEvents();
    EXPECT_EQ(CountInBead(bead, ink), 0);
    // A second ID_WORD_CHART opens a fresh window.
    Toggle();
    EXPECT_NE(m_view->m_pLegendDlgClassic, nullptr);
}

TEST_F(WordChartWindows, RingDirectionRebuildsTheRowsAndRightClickMovesTheSelection) {
    const CPattern ring = Geometric(22, 4, 0);
    Start(&ring);
    Toggle();
    auto* dialog = dynamic_cast<CLegendDlgCommon*>(m_view->m_pLegendDlgCommon);
    ASSERT_NE(dialog, nullptr);
    PumpEvents();
    // The design's factory direction is counter-clockwise.
    EXPECT_EQ(dialog->IsDlgButtonChecked(CLegendDlgCommon::IDC_COUNTER), 1u);
    // The rings as the chart walks them in each direction.
    const auto rings = [&](BYTE direction) {
        CWordChartRowList rows;
        EXPECT_TRUE(m_view->m_pattern.BuildRingWordChart(rows, direction));
        return rows;
    };
    const CWordChartRowList counter = rings(1);
    ASSERT_GE(counter.size(), 3u);
    EXPECT_EQ(dialog->GetList(CLegendDlgCommon::IDC_ROWS)->GetItemCount(), static_cast<int>(counter.size()));
    EXPECT_EQ(dialog->GetSelectedRow(CLegendDlgCommon::IDC_ROWS), 0);

    // The other direction walks each ring the other way round.
    dialog->CheckRadioButton(CLegendDlgCommon::IDC_CLOCKWISE, CLegendDlgCommon::IDC_COUNTER,
                             CLegendDlgCommon::IDC_CLOCKWISE);
    platform::uitest::ClickButton(dialog->GetDlgItem(CLegendDlgCommon::IDC_CLOCKWISE));
    PumpEvents();
    const CWordChartRowList clockwise = rings(0);
    ASSERT_EQ(counter.size(), clockwise.size());
    EXPECT_EQ(dialog->GetList(CLegendDlgCommon::IDC_ROWS)->GetItemCount(), static_cast<int>(clockwise.size()));
    EXPECT_NE(counter[2], clockwise[2]);
    std::vector<int> a = counter[2], b = clockwise[2];
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);

    // A right click selects the ring of the bead; closing keeps the direction in the design.
    RightClick(clockwise[2].front());
    EXPECT_EQ(dialog->GetSelectedRow(CLegendDlgCommon::IDC_ROWS), 2);
    Toggle();
    EXPECT_EQ(m_view->m_pLegendDlgCommon, nullptr);
    EXPECT_EQ(m_view->m_pattern.m_pdfData.counterClockwise, 0);
}

TEST_F(WordChartWindows, PodShowsItsSidesAndARightClickSelectsSideAndRow) {
    const CPattern pod = Geometric(KIND_POD, 4, 0, 3);
    Start(&pod);
    Toggle();
    auto* dialog = dynamic_cast<CLegendDlgPod*>(m_view->m_pLegendDlgPod);
    ASSERT_NE(dialog, nullptr);
    PumpEvents();
    EXPECT_TRUE(dialog->GetDlgItem(CLegendDlgPod::IDC_SIDE3)->IsShown());
    EXPECT_FALSE(dialog->GetDlgItem(CLegendDlgPod::IDC_SIDE4)->IsShown());
    // The rows as the chart walks them in the direction the window shows.
    const CPodSideRows sides = BuildPodSideRows(m_view->m_pattern, m_view->m_pattern.m_pdfData.counterClockwise != 0);
    ASSERT_EQ(sides.size(), 3u);
    ASSERT_GE(sides[1].size(), 2u);
    EXPECT_EQ(static_cast<size_t>(dialog->GetList(CLegendDlgPod::IDC_ROWS)->GetItemCount()), sides[1].size());
    const auto& row = sides[1][1];
    const int bead = row[row.size() / 2].bead;
    RightClick(bead);
    EXPECT_EQ(dialog->GetCheckedRadioButton(CLegendDlgPod::IDC_SIDE1, CLegendDlgPod::IDC_SIDE4),
              CLegendDlgPod::IDC_SIDE2);
    EXPECT_EQ(dialog->GetSelectedRow(CLegendDlgPod::IDC_ROWS), 1);
    Toggle();
    EXPECT_EQ(m_view->m_pLegendDlgPod, nullptr);
}

// The row of the list that holds the bead, -1 when none does.
int RowOf(const CWordChartRowList& rows, int bead) {
    for (size_t r = 0; r < rows.size(); ++r)
        if (std::find(rows[r].begin(), rows[r].end(), bead) != rows[r].end())
            return static_cast<int>(r);
    return -1;
}

TEST_F(WordChartWindows, BellRowsNameEachBeadOnceAndARightClickFindsItsPiece) {
    CPattern bell;
    CDesignLoadResult loaded;
    ASSERT_TRUE(LoadDesignFromFile(
        platform::Utf8ToCp1251(STITCHORA_BIN_DIR "/Design/Samples/Новогодний колокольчик от Ортинеллы.wvd"), bell,
        CSymbolSet(), loaded));
    bell.m_withoutOriginal = 1;
    bell.m_renderPixelBudget = 600 * 600;
    Start(&bell);
    Toggle();
    auto* dialog = dynamic_cast<CLegendDlgBell*>(m_view->m_pLegendDlgBell);
    ASSERT_NE(dialog, nullptr);
    PumpEvents();
    // The upper list's heading is empty, the lower one's "Number".
    for (const auto& [id, heading] : {std::pair<UINT, const char*>{CLegendDlgBell::IDC_UPPER, ""},
                                      std::pair<UINT, const char*>{CLegendDlgBell::IDC_LOWER, "Number"}}) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        ASSERT_TRUE(dialog->GetList(id)->GetColumn(0, column));
        EXPECT_EQ(column.GetText().utf8_string(), heading);
    }
    // The rows as the chart writes them in the direction the window shows; its lists hold one item a row.
    CWordChartRowList upper, lower;
    ASSERT_TRUE(m_view->m_pattern.BuildBellWordChart(upper, lower,
                                                     dialog->IsDlgButtonChecked(CLegendDlgBell::IDC_CLOCKWISE) != 0));
    ASSERT_GT(upper.size(), 3u);
    ASSERT_FALSE(lower.empty());
    EXPECT_EQ(static_cast<size_t>(dialog->GetList(CLegendDlgBell::IDC_UPPER)->GetItemCount()), upper.size());
    EXPECT_EQ(static_cast<size_t>(dialog->GetList(CLegendDlgBell::IDC_LOWER)->GetItemCount()), lower.size());
    // The rows of both pieces, as the chart writes them, hold every shown bead once and no hidden one.
    const CBeadCells& beads = m_view->m_pattern.GetPart(0).m_beads;
    std::vector<int> named(beads.size(), 0);
    for (const CWordChartRowList* rows : {&upper, &lower})
        for (const std::vector<int>& row : *rows)
            for (int b : row)
                ++named.at(static_cast<size_t>(b));
    int wrong = 0;
    for (size_t b = 0; b < beads.size(); ++b)
        wrong += named[b] != (beads[b].IsShown() ? 1 : 0) ? 1 : 0;
    EXPECT_EQ(wrong, 0);

    // A bead of the lower piece numbers its row of the lower list; one of the upper piece goes back up.
    const std::vector<int>& lowerRow = lower[lower.size() / 2];
    const int lowerBead = lowerRow[lowerRow.size() / 2];
    RightClick(lowerBead);
    EXPECT_EQ(dialog->GetSelectedRow(CLegendDlgBell::IDC_LOWER), RowOf(lower, lowerBead));
    EXPECT_EQ(dialog->IsDlgButtonChecked(CLegendDlgBell::IDC_LOWER_NUMBERS), 1u);
    EXPECT_EQ(dialog->IsDlgButtonChecked(CLegendDlgBell::IDC_UPPER_NUMBERS), 0u);
    const int upperBead = upper[3][upper[3].size() / 2];
    RightClick(upperBead);
    EXPECT_EQ(dialog->GetSelectedRow(CLegendDlgBell::IDC_UPPER), 3);
    EXPECT_EQ(dialog->IsDlgButtonChecked(CLegendDlgBell::IDC_UPPER_NUMBERS), 1u);
    EXPECT_EQ(dialog->IsDlgButtonChecked(CLegendDlgBell::IDC_LOWER_NUMBERS), 0u);
    Toggle();
    EXPECT_EQ(m_view->m_pLegendDlgBell, nullptr);
}

TEST_F(WordChartWindows, DoubleStarRowCountLeavesOutTheHole) {
    const CPattern star = Geometric(112, 5, 1);
    Start(&star);
    Toggle();
    auto* dialog = dynamic_cast<CLegendDlg2DropStar*>(m_view->m_pLegendDlg2DropStar);
    ASSERT_NE(dialog, nullptr);
    PumpEvents();
    // The last row of square 2 has 15 places, the first of them and the eighth the hole's: the chart writes
    // those two as skips, and the window counts the 13 beads woven.
    const CDoubleStarCellMap& map = m_view->m_pattern.m_doubleStarCellMap;
    std::vector<int> row;
    ASSERT_TRUE(CStarRayRing(map).GetCell(4, 1, row));
    ASSERT_EQ(row.size(), 15u);
    EXPECT_TRUE(map.IsHidden(row[0]) && map.IsHidden(row[7]));
    RightClick(row[2]);
    EXPECT_EQ(dialog->GetSelectedRow(CLegendDlg2DropStar::IDC_SQUARES), 1);
    EXPECT_EQ(dialog->GetSelectedRow(CLegendDlg2DropStar::IDC_ROWS), 4);
    EXPECT_EQ(platform::Cp1251ToUtf8(dialog->GetDlgItemText(CLegendDlg2DropStar::IDC_COUNT)),
              "Всего бусин 13, лицо 6, обратно 6, общие 1");
    Toggle();
    EXPECT_EQ(m_view->m_pLegendDlg2DropStar, nullptr);
}

// The star chart's two lists are headed "Квадрат №" and "Ряд №", and their one column runs across the list.
TEST_F(WordChartWindows, StarListsAreHeadedAndTheirColumnFillsThem) {
    const CPattern star = Geometric(41, 5, 1);
    Start(&star);
    Toggle();
    auto* dialog = dynamic_cast<CLegendDlgStar*>(m_view->m_pLegendDlgStar);
    ASSERT_NE(dialog, nullptr);
    PumpEvents();
    const struct {
        UINT list;
        const char* heading;
    } lists[] = {{CLegendDlgStar::IDC_SQUARES, "Квадрат №"}, {CLegendDlgStar::IDC_ROWS, "Ряд №"}};
    for (const auto& c : lists) {
        wxListCtrl* list = dialog->GetList(c.list);
        ASSERT_NE(list, nullptr);
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        ASSERT_TRUE(list->GetColumn(0, column));
        EXPECT_EQ(column.GetText().utf8_string(), c.heading);
        EXPECT_GE(list->GetColumnWidth(0), list->GetClientSize().x - 4) << c.heading << ": an empty filler beside it";
    }
    Toggle();
}

TEST_F(WordChartWindows, StarPreviewCopiesAndSavesTheSquareWhileTheViewKeepsItsDesign) {
    const CPattern star = Geometric(41, 5, 1);
    Start(&star);
    const CString title = m_frame->GetTitle().utf8_string();
    const CString designPath = m_view->m_pattern.m_filePath;
    Toggle();
    auto* dialog = dynamic_cast<CLegendDlgStar*>(m_view->m_pLegendDlgStar);
    ASSERT_NE(dialog, nullptr);
    PumpEvents();
    // Without a preview neither button does anything.
    EXPECT_FALSE(dialog->CopyPreview());

    // A bead of square 2 that the square holds (the star's seam beads belong to the neighbouring square's piece).
    int tried = 0;
    int clicked = -1;
    for (int b = m_view->m_pattern.GetPart(0).GetBeadCount() - 1;
         b >= 0 && dialog->GetSelectedRow(CLegendDlgStar::IDC_ROWS) < 0; --b)
        if (m_view->m_pattern.GetStarLegendRow(b) == 1 && m_view->m_pattern.GetPart(0).GetBead(b).IsShown()) {
            RightClick(b);
            clicked = b;
            ++tried;
        }
    EXPECT_GT(tried, 0);
    ASSERT_TRUE(dialog->HasPreview());
    const int row = dialog->GetSelectedRow(CLegendDlgStar::IDC_ROWS);
    EXPECT_GE(row, 0);
    EXPECT_EQ(dialog->GetList(CLegendDlgStar::IDC_SQUARES)->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 1);
    // The preview is painted: not all of it is the button face.
    wxWindow* panel = wordchart_test::PreviewPanel(dialog);
    const CRect preview = wordchart_test::FramedSquare(WindowPixels(panel));
    ASSERT_FALSE(preview.IsRectEmpty());
    EXPECT_GT(CountShown(panel, preview, wordchart_test::kDark, 2), 20); // its dark beads

    // The same bead again keeps its square and row.
    RightClick(clicked);
    EXPECT_EQ(dialog->GetSelectedRow(CLegendDlgStar::IDC_SQUARES), 1);
    EXPECT_EQ(dialog->GetSelectedRow(CLegendDlgStar::IDC_ROWS), row);

    // 1535: the picture goes to the clipboard.
    ASSERT_TRUE(dialog->CopyPreview());
    EXPECT_TRUE(m_clipboard.HasPicture());

    // 1614: the square as a design of its own (kind 22); the view's design and title stay.
    const std::filesystem::path target =
        std::filesystem::temp_directory_path() / ("stitchora-square-" + std::to_string(getpid()) + ".wvd");
    platform::uitest::CScriptedCommonDialogs dialogs;
    dialogs.ChooseFile(target.string());
    platform::uitest::ClickButton(dialog->GetDlgItem(CLegendDlgStar::IDC_SAVE));
    PumpEvents();
    EXPECT_TRUE(dialogs.Done());
    CPattern saved;
    CDesignLoadResult loaded;
    ASSERT_TRUE(LoadDesignFromFile(platform::FromOsPath(target.string()), saved, CSymbolSet(), loaded));
    EXPECT_EQ(saved.m_kind, 22);
    EXPECT_EQ(m_view->m_pattern.m_kind, 41);
    EXPECT_EQ(m_view->m_pattern.m_filePath, designPath);
    EXPECT_EQ(CString(m_frame->GetTitle().utf8_string()), title);
    std::filesystem::remove(target);

    // Mode 2 numbers every bead with its square; the window closes with 32044.
    dialog->SetMode(2);
    PumpEvents();
    Toggle();
    EXPECT_EQ(m_view->m_pLegendDlgStar, nullptr);
}

// The bounding box of the colour's pixels in the area of a picture (empty when none).
CRect ShownInkBox(const wxImage& pixels, const CRect& area, COLORREF color) {
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = std::max(0, int(area.top)); y < std::min(int(area.bottom), pixels.GetHeight()); ++y)
        for (int x = std::max(0, int(area.left)); x < std::min(int(area.right), pixels.GetWidth()); ++x)
            if (RGB(pixels.GetRed(x, y), pixels.GetGreen(x, y), pixels.GetBlue(x, y)) == color)
                box = CRect(std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x + 1),
                            std::max<int>(box.bottom, y + 1));
    return box.left > box.right ? CRect() : box;
}

// The holed star sample, a bead of it right-clicked in the view through the X server: the square's preview numbers
// the bead's row on the square's own beads (the clicked one in red on its bead, not every number in the preview's
// corner), and with "Маркеры" ticked the square's corner marks are the size of a bead cell.
TEST_F(WordChartWindows, StarPreviewNumbersTheClickedRowOnTheSquareAndLettersItsCorners) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    CPattern star;
    CDesignLoadResult loaded;
    const CString sample =
        platform::FromOsPath(std::string(STITCHORA_BIN_DIR) + "/Design/Samples/Звезда с отверстием.wvd");
    ASSERT_TRUE(LoadDesignFromFile(sample, star, CSymbolSet(), loaded));
    star.m_storedFlags[0] = 0; // markers off until ticked below
    Start(&star);
    Toggle();
    auto* dialog = dynamic_cast<CLegendDlgStar*>(m_view->m_pLegendDlgStar);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(platform::uitest::PumpUntil([&] { return platform::uitest::IsOnScreen(dialog); }));

    // A shown bead of square 1 that lies clear of the window, right-clicked where the user sees it.
    const CPattern& design = m_view->m_pattern;
    const wxRect covered = dialog->GetScreenRect();
    int bead = -1;
    CPoint at;
    for (int b = 0; b < design.GetPart(0).GetBeadCount() && bead < 0; ++b) {
        if (design.GetStarLegendRow(b) != 0 || !design.GetPart(0).GetBead(b).IsShown())
            continue;
        const CRect r = BeadRect(b);
        at = platform::uitest::ScreenPoint(m_view, r.CenterPoint());
        if (!covered.Contains(wxPoint(at.x, at.y)) && r.Width() > 6)
            bead = b;
    }
    ASSERT_GE(bead, 0);
    platform::uitest::XClickAt(at, 3);
    ASSERT_TRUE(platform::uitest::PumpUntil([&] { return dialog->GetSelectedRow(CLegendDlgStar::IDC_ROWS) >= 0; }));
    PumpEvents();

    // Where the clicked bead lies in the preview: the square as the dialog built it, the bead through a walker of
    // the star's own.
    CPattern both = design;
    both.SetVisibleStarSide(2);
    CStarSquareWalker walker(both);
    CPattern square;
    ASSERT_TRUE(walker.BuildSquare(0, square));
    const int squareBead = walker.StarToSquare(bead);
    ASSERT_GE(squareBead, 0);
    wxWindow* panel = wordchart_test::PreviewPanel(dialog);
    const wxImage shown = WindowPixels(panel);
    const CRect preview = wordchart_test::FramedSquare(shown);
    ASSERT_FALSE(preview.IsRectEmpty());
    CRect designRect = GetDesignRectInBitmap(square, preview.Width(), preview.Height());
    designRect.OffsetRect(preview.left, preview.top);
    const CRect clicked = square.GetBeadRect(square.GetPart(0).GetBead(squareBead), designRect, 0);
    EXPECT_GT(CountShown(panel, clicked, RGB(255, 0, 0)), 3) << "the clicked bead's red number";
    const CRect corner(preview.left, preview.top, preview.left + clicked.Width(), preview.top + clicked.Height());
    EXPECT_TRUE(ShownInkBox(shown, corner, RGB(255, 0, 0)).IsRectEmpty()) << "no numbers piled in the corner";

    // "Маркеры": the square's corner symbol 'O*' (the back's colour) at the top right, a bead cell or more.
    platform::uitest::XClickAt(platform::uitest::ScreenPoint(dialog->GetDlgItem(CLegendDlgStar::IDC_MARKERS)));
    ASSERT_TRUE(platform::uitest::PumpUntil([&] { return dialog->IsDlgButtonChecked(CLegendDlgStar::IDC_MARKERS); }));
    PumpEvents();
    const COLORREF back = design.m_starMarks.m_back.m_color;
    const CRect topRight(preview.CenterPoint().x, preview.top, preview.right, preview.CenterPoint().y);
    const CRect ink = ShownInkBox(WindowPixels(panel), topRight, back);
    EXPECT_GE(ink.Height(), clicked.Height()) << "the corner mark, not a dot";
    Toggle();
}

TEST(WordChartSamplePreview, RepaintsWithTheChosenBrackets) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("sample"));
    CPdfData data;
    auto* preview = new CStaticWordChartPreview(frame, data, wxSize(300, 40));
    frame->Show();
    PumpEvents();
    auto count = [&](COLORREF color) {
        const wxSize size = preview->GetClientSize();
        return CountShown(preview, CRect(0, 0, size.x, size.y), color);
    };
    EXPECT_GT(count(RGB(0, 0, 0)), 10);
    EXPECT_EQ(count(RGB(0, 192, 0)), 0);
    EXPECT_EQ(wordchart_test::PixelsUnlikeSample(preview, data), 0);
    // Square code brackets and coloured codes: the settings shown change and the panel paints them.
    data.codeBrackets = 2;
    data.symbolStyle = 2;
    preview->Update(data);
    PumpEvents();
    EXPECT_EQ(wordchart_test::PixelsUnlikeSample(preview, data), 0);
    EXPECT_GT(count(RGB(0, 192, 0)), 10);
    frame->Destroy();
    PumpEvents();
}

} // namespace
