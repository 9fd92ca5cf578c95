// Symmetric drawing and the design tools in Stitchora's window through the real start-up: a design file written
// by the test, the frame's commands, mouse events sent to the design view and the modal windows run by a script.
#include "app/ui/App.h"
#include "app/ui/DesignPreferences.h"
#include "app/ui/MainFrame.h"
#include "app/ui/PreferenceCommands.h"
#include "app/ui/tests/ProgramFixture.h"
#include "controls/ResourceIcons.h"
#include "controls/ui/ButtonWindows.h"
#include "controls/ui/testing/PaintedPixels.h"
#include "design/DesignFile.h"
#include "design/Pattern.h"
#include "foundation/AppData.h"
#include "foundation/ui/RegisteredMessages.h"
#include "palette/ColorUsageStats.h"
#include "palette/SymbolSet.h"
#include "panels/ui/PalettePage.h"
#include "panels/ui/PanelsServices.h"
#include "platform/CodePage.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/ui/WxWindowHandle.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/BallTools.h"
#include "tools/BeadSelector.h"
#include "tools/BellTemplateDesign.h"
#include "tools/WizardData.h"
#include "tools/WizardParameterRules.h"
#include "tools/tests/ToolsTestSupport.h"
#include "tools/ui/AddRemoveGeomDlg.h"
#include "tools/ui/BallParamPage.h"
#include "tools/ui/BeadSelectorDlg.h"
#include "tools/ui/JungleBellDlg.h"
#include "tools/ui/PasswordDialogs.h"
#include "tools/ui/PropSheet.h"
#include "tools/ui/SymPaintDialogs.h"
#include "tools/ui/ToolDialogs.h"
#include "tools/ui/ToolsWindowServices.h"
#include "view/PatternImageOverlay.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/PlainColorList.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include <wx/listbox.h>
#include <wx/toplevel.h>

namespace fs = std::filesystem;
using platform::uitest::CDialogScript;
using platform::uitest::ClickButton;
using platform::uitest::PumpEvents;
using platform::uitest::SendMouse;

namespace {

using program_test::kColors;

constexpr int kPaintColor = 3; // no bead of the test designs has it

CColorSet ProgramPalette() {
    CColorSet palette;
    for (int i = 0; i < 4; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(kColors[i]), "C" + std::to_string(i)));
    return palette;
}

// A loom of flat squares without contour, the columns in colours 0, 1, 2 in turn.
CPattern Loom(int columns, int rows) {
    CPattern d = program_test::MakeColumnLoom(false);
    d.m_physicalWidth = 0.1 * columns;
    d.m_physicalHeight = 0.1 * rows;
    d.m_renderPixelBudget = 100 * columns * 100 * rows;
    CDesignPart& part = d.GetPart(0);
    part.m_beads.clear();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            CBeadCell bead((column + 0.5) / columns, (row + 0.5) / rows);
            CBeadSubCell s;
            s.m_colorIndex = column % 3;
            s.m_shown = 1;
            bead.m_subCells.push_back(s);
            part.m_beads.push_back(bead);
        }
    return d;
}

// A geometric design of the program's palette, every bead in colour 1.
CPattern Geometric(int kind, int rings) {
    CPattern d = tools_test::Geometric(kind, rings);
    d.GetPart(0).m_palette = ProgramPalette();
    for (CBeadCell& bead : d.GetPart(0).m_beads)
        for (CBeadSubCell& s : bead.m_subCells)
            s.m_colorIndex = 1;
    d.m_name = "Geo";
    d.m_withoutOriginal = 1;
    return d;
}

// The program started on the test's design with the tools' windows registered.
class ToolsProgram : public ::testing::Test {
protected:
    // `original`: the picture the design file carries as its original.
    void Start(CPattern design, const std::string& name, const CImage* original = nullptr) {
        m_folders = std::make_unique<program_test::CProgramFolders>(name, design, name + ".wvd");
        if (original != nullptr) {
            CDesignSaveResult result;
            ASSERT_TRUE(WriteDesignFile(design, m_folders->DesignPath(), original, result));
        } else {
            ASSERT_TRUE(m_folders->Written());
        }
        m_tools.Add(RegisterToolsServices(&GetToolsWindowServices()));
        m_tools.Add(InstallPreferenceServices());
        Launch();
    }
    // The program started (again) on the test's design file.
    void Launch() {
        m_shell = std::make_unique<CApp>();
        ASSERT_TRUE(m_shell->InitInstance(program_test::ProgramOptions(m_folders->DesignPath())));
        PumpEvents();
        m_frame = platform::uitest::ShownTopLevel<CMainFrame>();
        ASSERT_NE(m_frame, nullptr);
        m_view = m_frame->GetTabView();
        ASSERT_TRUE(m_view->HasDesign());
        m_view->Update();
        PumpEvents();
        m_started = true;
    }
    void Quit() {
        if (!m_started)
            return;
        // The designs are not saved by these tests.
        m_view->m_pattern.SetModified(false);
        m_frame->Close();
        PumpEvents();
        m_shell->ExitInstance();
        m_shell.reset();
        m_started = false;
    }
    void TearDown() override {
        Quit();
        m_tools.Clear();
        m_folders.reset();
    }
    void ChoosePencilAndColor(int color) {
        CCtrlPane* pane = m_frame->GetCtrlPane();
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(dynamic_cast<CPlainColorList*>(pane->GetColorList()), nullptr);
        auto* colors = dynamic_cast<wxListBox*>(pane->GetControl(IDC_PANE_PALETTE_LIST));
        ASSERT_NE(colors, nullptr);
        colors->SetSelection(color);
        // The pencil's button clicked, as a person chooses the tool.
        wxWindow* pencil = pane->GetControl(IDC_PANE_TOOL_PENCIL);
        ASSERT_NE(pencil, nullptr);
        platform::uitest::SendMouse(pencil, wxEVT_LEFT_DOWN, CPoint(5, 5));
        platform::uitest::SendMouse(pencil, wxEVT_LEFT_UP, CPoint(5, 5));
        platform::uitest::PumpEvents();
    }
    CPoint BeadCentre(int bead) const {
        const CRect r = GetBeadWindowRect(m_view->m_pattern, m_view->GetPatternImageView()->GetDrawRect(), 0, bead);
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void ClickBead(int bead) {
        const CPoint c = BeadCentre(bead);
        SendMouse(m_view, wxEVT_MOTION, c);
        SendMouse(m_view, wxEVT_LEFT_DOWN, c);
        SendMouse(m_view, wxEVT_LEFT_UP, c);
        PumpEvents();
    }
    int Color(int bead) const { return m_view->m_pattern.GetPart(0).GetBead(bead).GetColorIndex(); }
    bool Command(UINT id) {
        m_frame->UpdateCommandUI();
        const bool done = m_frame->ExecuteCommand(id) != FALSE;
        PumpEvents();
        return done;
    }
    template <typename T> static T* FindWindow() {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* found = dynamic_cast<T*>(window))
                return found;
        return nullptr;
    }
    std::set<fs::path> FilesNow() const {
        std::set<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_folders->Folder()))
            if (entry.is_regular_file() && entry.path().filename() != "settings.db" &&
                entry.path().filename().string().rfind("settings.db", 0) != 0)
                files.insert(entry.path());
        return files;
    }

    std::unique_ptr<program_test::CProgramFolders> m_folders;
    platform::HookSet m_tools;
    platform::uitest::CBoxesOnScreen m_boxes;
    std::unique_ptr<CApp> m_shell;
    CMainFrame* m_frame = nullptr;
    CTabView* m_view = nullptr;
    bool m_started = false;
};

TEST_F(ToolsProgram, FlatDesignPaintsItsReflectionsAndMovesTheCentre) {
    Start(Loom(9, 9), "loom");
    ChoosePencilAndColor(kPaintColor);
    ASSERT_TRUE(Command(ID_SYMMETRIC_DRAWING));
    auto* dialog = dynamic_cast<CSymPaintClassicDlg*>(m_view->m_pSymPaintClassicDlg);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    // Laid over the control pane, at one of its sides.
    const wxRect pane = m_frame->GetCtrlPane()->GetScreenRect(), placed = dialog->GetScreenRect();
    EXPECT_TRUE(placed.GetLeft() == pane.GetLeft() || placed.GetRight() == pane.GetRight() ||
                placed.GetRight() == wxGetDisplaySize().x - 1)
        << placed.GetLeft() << " " << placed.GetRight() << " / " << pane.GetLeft() << " " << pane.GetRight();

    // Bead (1, 1) and its reflections about the default centre (4, 3), undone in one step.
    const int painted = 10, reflections[] = {16, 46, 52};
    ClickBead(painted);
    EXPECT_EQ(Color(painted), kPaintColor);
    for (int bead : reflections)
        EXPECT_EQ(Color(bead), kPaintColor) << bead;
    ASSERT_TRUE(Command(ID_EDIT_UNDO));
    EXPECT_EQ(Color(painted), painted % 9 % 3);
    for (int bead : reflections)
        EXPECT_EQ(Color(bead), bead % 9 % 3) << bead;

    // "Центр..." and a click on bead (3, 3): the centre moves, nothing is painted, the centre window goes.
    ClickButton(dialog->GetDlgItem(CSymPaintClassicDlg::IDC_CENTER));
    ASSERT_TRUE(
        platform::uitest::PumpUntil([] { return platform::uitest::ShownTopLevel<CSelectCenterDlg>() != nullptr; }));
    ClickBead(3 * 9 + 3);
    EXPECT_TRUE(
        platform::uitest::PumpUntil([] { return platform::uitest::ShownTopLevel<CSelectCenterDlg>() == nullptr; }));
    EXPECT_EQ(m_view->m_pattern.m_symmetrySetting, 3 * 9 + 3);
    EXPECT_EQ(Color(3 * 9 + 3), 0);
    EXPECT_FALSE(m_view->CanUndo());

    // The command again closes the window and clears the view's pointer.
    ASSERT_TRUE(Command(ID_SYMMETRIC_DRAWING));
    EXPECT_EQ(m_view->m_pSymPaintClassicDlg, nullptr);
    EXPECT_EQ(m_view->GetSymmetricPaint(), nullptr);
}

TEST_F(ToolsProgram, StarPaintsEveryRayAndBothFacesAndReportsTheRay) {
    Start(Geometric(41, 5), "star");
    int rays = 0;
    ASSERT_TRUE(m_view->m_pattern.IsStar(&rays));
    ASSERT_EQ(rays, 6);
    ChoosePencilAndColor(kPaintColor);
    ASSERT_TRUE(Command(ID_SYMMETRIC_DRAWING));
    ASSERT_NE(dynamic_cast<CSymPaintStarDlg*>(m_view->m_pSymPaintStarDlg), nullptr);
    const CStarCellMap& map = m_view->m_pattern.m_starCellMap;
    const int side = m_view->m_pattern.m_visibleSide;
    int bead = -1;
    ASSERT_TRUE(map.FindCell(CStarCellLocation(2, 0, 0, -1, side), bead));
    ClickBead(bead);
    for (int ray = 0; ray < rays; ++ray)
        for (int face : {0, 1}) {
            int other = -1;
            ASSERT_TRUE(map.FindCell(CStarCellLocation(ray, 0, 0, -1, face), other));
            EXPECT_EQ(Color(other), kPaintColor) << ray << " " << face;
        }

    // Shift + right click asks for the ray menu over ray 2; the menu itself is not shown here.
    int menus = 0;
    kMsgPopupBead_SymPaintStarDlg.SetHandler(m_view, [&](WPARAM, LPARAM) -> LRESULT { return ++menus; });
    SendMouse(m_view, wxEVT_RIGHT_DOWN, BeadCentre(bead), {.shift = true});
    SendMouse(m_view, wxEVT_RIGHT_UP, BeadCentre(bead), {.shift = true});
    PumpEvents();
    EXPECT_EQ(m_view->m_menuRay, 2);
    EXPECT_EQ(menus, 1);
    ASSERT_TRUE(Command(ID_SYMMETRIC_DRAWING));
    EXPECT_EQ(m_view->m_pSymPaintStarDlg, nullptr);
}

// "Повторить" of the sample repeat tiles the original picture as it tiles the design, every second copy turned;
// Cancel brings the opening picture back, OK keeps the tiled one.
TEST_F(ToolsProgram, TheSampleRepeatTilesTheOriginalPicture) {
    // Quadrants of 20 x 15: red, blue above green, yellow.
    constexpr COLORREF kRed = RGB(220, 0, 0), kBlue = RGB(0, 0, 220), kGreen = RGB(0, 200, 0),
                       kYellow = RGB(230, 230, 0);
    bool ok = false;
    CImage picture(40, 30, &ok, kRed);
    ASSERT_TRUE(ok);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            picture.SetPixelColorTopDown(x, y, y < 15 ? (x < 20 ? kRed : kBlue) : (x < 20 ? kGreen : kYellow));
    CPattern loom = Loom(4, 3);
    loom.m_withoutOriginal = 0;
    // The area the repeat lays its grid over, as the wizard leaves it.
    loom.m_areaWidth = loom.m_physicalWidth;
    loom.m_areaHeight = loom.m_physicalHeight;
    Start(loom, "tiled", &picture);
    ASSERT_NE(m_view->m_pOriginalImage, nullptr);
    ASSERT_EQ(m_view->m_pOriginalImage->GetWidth(), 40);

    // The quadrant colour at the centres of the quadrants of every 40 x 30 tile of the view's picture (the design
    // file keeps it as JPEG, so colours are near, not equal).
    const auto near = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) < 40 && std::abs(GetGValue(a) - GetGValue(b)) < 40 &&
               std::abs(GetBValue(a) - GetBValue(b)) < 40;
    };
    struct Sample {
        int x, y;
        COLORREF color;
    };
    const auto expectTiles = [&](const std::vector<Sample>& samples) {
        const CImage& shown = *m_view->m_pOriginalImage;
        for (const Sample& sample : samples) {
            COLORREF color = 0;
            ASSERT_TRUE(shown.GetPixelColorTopDown(sample.x, sample.y, color)) << sample.x << "," << sample.y;
            EXPECT_TRUE(near(color, sample.color)) << sample.x << "," << sample.y << " " << std::hex << color;
        }
    };
    // Second copy across turned left to right, second row of copies turned top to bottom.
    const std::vector<Sample> tiled = {
        {10, 7, kRed},     {30, 7, kBlue},    {50, 7, kBlue},    {70, 7, kRed},
        {10, 22, kGreen},  {30, 22, kYellow}, {50, 22, kYellow}, {70, 22, kGreen},
        {10, 37, kGreen},  {30, 37, kYellow}, {50, 37, kYellow}, {70, 37, kGreen},
        {10, 52, kRed},    {30, 52, kBlue},   {50, 52, kBlue},   {70, 52, kRed},
    };

    CDialogScript script;
    CSize whileOpen;
    int beadsWhileOpen = 0;
    script.When(CDesignBySampleDlg::IDD)
        .Type(CDesignBySample::IDC_ACROSS, "2")
        .Type(CDesignBySample::IDC_DOWN, "2")
        .Press(CDesignBySampleDlg::IDC_REPEAT)
        .Then([&](platform::uitest::IModalWindow&) {
            whileOpen = CSize(m_view->m_pOriginalImage->GetWidth(), m_view->m_pOriginalImage->GetHeight());
            beadsWhileOpen = m_view->m_pattern.GetPart(0).GetBeadCount();
            expectTiles(tiled);
        })
        .Press(IDCANCEL);
    ASSERT_TRUE(Command(ID_REPEAT_DESIGN));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(whileOpen, CSize(80, 60));
    EXPECT_EQ(beadsWhileOpen, 48);
    EXPECT_EQ(m_view->m_pOriginalImage->GetWidth(), 40);
    EXPECT_EQ(m_view->m_pOriginalImage->GetHeight(), 30);
    EXPECT_EQ(m_view->m_pattern.GetPart(0).GetBeadCount(), 12);

    script.When(CDesignBySampleDlg::IDD)
        .Type(CDesignBySample::IDC_ACROSS, "2")
        .Type(CDesignBySample::IDC_DOWN, "2")
        .Press(CDesignBySampleDlg::IDC_REPEAT)
        .Press(IDOK);
    ASSERT_TRUE(Command(ID_REPEAT_DESIGN));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(m_view->m_pattern.GetPart(0).GetBeadCount(), 48);
    ASSERT_EQ(m_view->m_pOriginalImage->GetWidth(), 80);
    ASSERT_EQ(m_view->m_pOriginalImage->GetHeight(), 60);
    expectTiles(tiled);
}

// "Повторить" makes the copies and nothing else, across and down, on the shipped "Жучок" and on a design of each
// other flat kind the wizard makes (rows of odd and even length, staggered columns and rows): as the program counts
// them for the legend, the repeated design holds every colour exactly as many times over as there are copies, and
// every colour keeps the symbol its charts name it by.
TEST_F(ToolsProgram, TheSampleRepeatAddsNoBeadToTheCopies) {
    struct Case {
        std::string name;
        CPattern design;
    };
    std::vector<Case> cases;
    {
        CPattern bug;
        CDesignLoadResult result;
        ASSERT_TRUE(LoadDesignFromFile(platform::Utf8ToCp1251(STITCHORA_BIN_DIR "/Design/Samples/Жучок.wvd"), bug,
                                       CSymbolSet(), result));
        cases.push_back({"bug", std::move(bug)});
    }
    for (const int kind : {2, 3, 10, 12, 13}) {
        for (const int rows : {8, 9}) {
            CWizardData record;
            record.m_projectType = 0;
            record.m_designParams.m_kind = kind;
            record.m_designParams.m_beadWidth = record.m_designParams.m_beadHeight = 0.1;
            CColorSet palette = ProgramPalette();
            CPattern design;
            ASSERT_TRUE(BuildClassicDesign(design, record, palette, kColors[1], 1, 7, rows)) << kind;
            // Colours by position, so every copy and every turn shows in the counts.
            CBeadCells& beads = design.GetPart(0).m_beads;
            for (size_t i = 0; i < beads.size(); ++i)
                for (CBeadSubCell& s : beads[i].m_subCells)
                    s.m_colorIndex = static_cast<int>(i % 7 % 4);
            cases.push_back({"kind " + std::to_string(kind) + " rows " + std::to_string(rows), std::move(design)});
        }
    }
    // The colours' counts of a design as the legend takes them.
    const auto counted = [](CPattern& design) {
        CColorSet palette = design.GetPart(0).m_palette;
        CColorUsageStats stats(design);
        EXPECT_TRUE(palette.CountDesignUsage(stats));
        std::map<std::string, int> counts;
        for (const CPaletteColor& c : palette.m_colors)
            if (c.m_count != 0)
                counts[c.m_mfgCode] += static_cast<int>(c.m_count);
        return counts;
    };
    const auto symbols = [](const CPattern& design) {
        std::map<std::string, int> codes;
        for (const CPaletteColor& c : design.GetPart(0).m_palette.m_colors)
            codes[c.m_mfgCode] = c.m_symbolCode;
        return codes;
    };
    const auto times = [](std::map<std::string, int> counts, int n) {
        for (auto& [code, count] : counts)
            count *= n;
        return counts;
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.design.m_name = "Repeat";
        const std::map<std::string, int> once = counted(c.design);
        const int beads = c.design.GetPart(0).GetBeadCount();
        const std::map<std::string, int> named = symbols(c.design);
        Start(c.design, "repeat");
        std::map<std::string, int> across, down, namedAcross;
        int acrossBeads = 0, downBeads = 0;
        CDialogScript script;
        script.When(CDesignBySampleDlg::IDD)
            .Type(CDesignBySample::IDC_ACROSS, "2")
            .Press(CDesignBySampleDlg::IDC_REPEAT)
            .Then([&](platform::uitest::IModalWindow&) {
                across = counted(m_view->m_pattern);
                acrossBeads = m_view->m_pattern.GetPart(0).GetBeadCount();
                namedAcross = symbols(m_view->m_pattern);
            })
            .Type(CDesignBySample::IDC_ACROSS, "1")
            .Type(CDesignBySample::IDC_DOWN, "2")
            .Press(CDesignBySampleDlg::IDC_REPEAT)
            .Then([&](platform::uitest::IModalWindow&) {
                down = counted(m_view->m_pattern);
                downBeads = m_view->m_pattern.GetPart(0).GetBeadCount();
            })
            .Press(IDCANCEL);
        ASSERT_TRUE(Command(ID_REPEAT_DESIGN));
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(acrossBeads, 2 * beads);
        EXPECT_EQ(downBeads, 2 * beads);
        EXPECT_EQ(across, times(once, 2)) << "across";
        EXPECT_EQ(down, times(once, 2)) << "down";
        EXPECT_EQ(namedAcross, named) << "symbols";
        Quit();
        m_tools.Clear();
        m_folders.reset();
    }
}

// The pod window's grid colour and width live in the settings store: written when the window goes, read by the
// window of the next run.
TEST_F(ToolsProgram, ThePodWindowsGridColourAndWidthOutliveARestart) {
    const CString colorName = "CSymPaint3DPodDlg_SerializeValueColGrid";
    const CString widthName = "CSymPaint3DPodDlg_SerializeValueGridWidth";
    const auto stored = [](const CString& name) {
        BYTE bytes[4] = {};
        EXPECT_TRUE(foundation_detail::LoadSerializedBytes(name, bytes, sizeof bytes)) << name;
        return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24;
    };
    Start(Geometric(KIND_POD, 4), "pod");
    ASSERT_TRUE(Command(ID_SYMMETRIC_DRAWING));
    auto* pod = dynamic_cast<CSymPaint3DPodDlg*>(m_view->m_pSymPaintPodDlg);
    ASSERT_NE(pod, nullptr);
    ASSERT_TRUE(Command(ID_SYMMETRIC_DRAWING));
    EXPECT_EQ(m_view->m_pSymPaintPodDlg, nullptr);
    EXPECT_EQ(stored(colorName), 255);
    EXPECT_EQ(stored(widthName), 1);

    // Other values in the store (as a later version would leave them), then the program started again.
    const BYTE blue[4] = {0, 128, 255, 0}, three[4] = {3, 0, 0, 0};
    foundation_detail::StoreSerializedBytes(colorName, blue, 4);
    foundation_detail::StoreSerializedBytes(widthName, three, 4);
    Quit();
    Launch();
    ASSERT_TRUE(Command(ID_SYMMETRIC_DRAWING));
    pod = dynamic_cast<CSymPaint3DPodDlg*>(m_view->m_pSymPaintPodDlg);
    ASSERT_NE(pod, nullptr);
    ASSERT_TRUE(Command(ID_SYMMETRIC_DRAWING));
    EXPECT_EQ(stored(colorName), static_cast<int>(RGB(0, 128, 255)));
    EXPECT_EQ(stored(widthName), 3);
}

// The selector's tool buttons show their pictures from the program's resources.
TEST_F(ToolsProgram, ForbiddenZoneToolButtonsShowTheirIcons) {
    Start(Loom(4, 3), "zone");
    CColorGroups zone;
    ASSERT_TRUE(GetToolsServices()->OpenSelectForbidden(zone, platform::ToWindowHandle(m_frame)));
    PumpEvents();
    auto* dialog = dynamic_cast<CSelectForbiddenDlg*>(m_view->m_pSelectForbiddenDlg);
    ASSERT_NE(dialog, nullptr);
    const std::vector<CToolbarButton*> tools = platform::uitest::ChildrenOf<CToolbarButton>(dialog);
    ASSERT_EQ(tools.size(), 3u);
    // Each tool button shows its tool's picture.
    const std::vector<CSelectorToolButton> made = GetSelectorToolButtons(3);
    ASSERT_EQ(made.size(), tools.size());
    for (size_t i = 0; i < tools.size(); ++i) {
        HICON icon = LoadIconResource(made[i].icon, 16);
        ASSERT_NE(icon, nullptr) << i;
        EXPECT_TRUE(controls_uitest::ShowsIcon(platform::uitest::WindowPixels(tools[i]), icon)) << i;
        DestroyIcon(icon);
    }
    ClickButton(dialog->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(m_view->m_pSelectForbiddenDlg, nullptr);
}

TEST_F(ToolsProgram, BallFromATriangle) {
    Start(Geometric(KIND_PEYOTE_TRIANGLE, 3), "triangle");
    CDialogScript script;
    // Once the ball is built the window moves off it, maybe under the pointer's way to Cancel: Esc closes it
    // wherever it stands.
    script.When(C3dBallSpacers::IDD).Press(IDOK).Key(WXK_ESCAPE);
    ASSERT_TRUE(Command(ID_BALL_3D));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(m_view->m_pattern.m_kind, 32);
    EXPECT_EQ(m_view->m_pattern.GetPart(0).GetBeadCount(), 360);
}

// The design settings sheet of a ball has the triangle sides page; a right click on a bead in the view while it
// is active picks the bead's triangle.
TEST_F(ToolsProgram, TheBallsSidesPageTakesTheViewsRightClick) {
    CPattern ball;
    ASSERT_TRUE(C3dBallCreation(Geometric(KIND_PEYOTE_TRIANGLE, 3)).Build(ball));
    Start(std::move(ball), "ball");
    ASSERT_EQ(m_view->m_pattern.m_kind, 32);
    ASSERT_TRUE(Command(ID_DESIGN_SETTINGS));
    auto* sheet = dynamic_cast<CCustParamDesignSheet*>(m_view->m_pDesignParamSheet);
    ASSERT_NE(sheet, nullptr);
    C3dBallParam* page = nullptr;
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (auto* sides = dynamic_cast<C3dBallParam*>(sheet->GetPage(i)))
            page = sides;
    ASSERT_NE(page, nullptr);
    sheet->SetActivePage(sheet->GetPageIndex(page));
    PumpEvents();
    EXPECT_EQ(m_view->m_pattern.m_storedFlags[1], 1);
    const int bead = 100; // in triangle 6 of 20 triangles of 18 beads
    SendMouse(m_view, wxEVT_RIGHT_DOWN, BeadCentre(bead));
    SendMouse(m_view, wxEVT_RIGHT_UP, BeadCentre(bead));
    PumpEvents();
    EXPECT_EQ(page->GetListCurSel(C3dBallParam::IDC_TRIANGLE), 5);
    sheet->CloseToolWindow();
    PumpEvents();
    EXPECT_EQ(m_view->m_pDesignParamSheet, nullptr);
}

// The properties sheet has the palette page, made by the frame over the view's design and the pane.
TEST_F(ToolsProgram, ThePropertiesSheetShowsThePalettePage) {
    auto panels = InstallPanelsServices();
    Start(Loom(4, 3), "properties");
    std::vector<CString> codes;
    CDialogScript script;
    script.When(CPropSheet::kCaption)
        .Then([&](platform::uitest::IModalWindow& window) {
            auto* sheet = dynamic_cast<CPropertySheet*>(window.GetModalWindow());
            ASSERT_NE(sheet, nullptr);
            ASSERT_EQ(sheet->GetPageCount(), 2);
            auto* page = dynamic_cast<CPalettePage*>(sheet->GetPage(1));
            ASSERT_NE(page, nullptr);
            sheet->SetActivePage(1);
            PumpEvents();
            for (const CPaletteColor& color : page->GetListedColors())
                codes.push_back(color.m_mfgCode);
        })
        .Press(IDOK);
    ASSERT_TRUE(Command(ID_DESIGN_PROPERTIES));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(codes, (std::vector<CString>{"C0", "C1", "C2", "C3"})) << "every colour of the current part";
}

TEST_F(ToolsProgram, AnEditPasswordSetHereIsNotAskedAgain) {
    Start(Loom(4, 3), "protected");
    CDialogScript script;
    script.When(CPatternProtection::IDD).Type(CPatternProtection::IDC_EDIT_PASSWORD, "abc").Press(IDOK);
    // No prompt (282) comes between: the sample dialog is the next window.
    script.When(CDesignBySampleDlg::IDD).Press(IDCANCEL);
    ASSERT_TRUE(Command(ID_DESIGN_PROTECTION));
    EXPECT_TRUE(m_view->m_pattern.IsModified());
    ASSERT_TRUE(Command(ID_REPEAT_DESIGN));
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(ToolsProgram, TurnsOfAStarAreUndoneByCancelWithoutAFile) {
    Start(Geometric(40, 5), "turned");
    int rays = 0;
    ASSERT_TRUE(m_view->m_pattern.IsStar(&rays));
    ASSERT_EQ(rays, 5);
    // One ray in its own colour, so that a turn shows.
    int bead = -1;
    ASSERT_TRUE(m_view->m_pattern.m_starCellMap.FindCell(CStarCellLocation(0, 0, 0, -1, 0), bead));
    m_view->m_pattern.GetPart(0).m_beads[bead].m_subCells[0].m_colorIndex = 2;
    const CPattern opened = m_view->m_pattern;
    const std::set<fs::path> files = FilesNow();
    const CString lastDesign = GetAppData()->strLastDesign;
    bool turned = false;
    CDialogScript script;
    script.When(CRotateReflectDlg::IDD)
        .Press(CRotateReflectDlg::IDC_CLOCKWISE)
        .Press(CRotateReflectDlg::IDC_CLOCKWISE)
        .Then([&](platform::uitest::IModalWindow&) { turned = !tools_test::SameBeads(m_view->m_pattern, opened); })
        .Key(WXK_ESCAPE); // the window has no Cancel button
    ASSERT_TRUE(Command(ID_REFLECT_ROTATE));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(turned);
    EXPECT_TRUE(tools_test::SameBeads(m_view->m_pattern, opened));
    EXPECT_EQ(FilesNow(), files);
    EXPECT_EQ(GetAppData()->strLastDesign, lastDesign);
}

TEST_F(ToolsProgram, RowsAppliedThenCancelledAreRestored) {
    Start(Geometric(40, 7), "rows");
    const CPattern opened = m_view->m_pattern;
    ASSERT_TRUE(Command(ID_ADD_REMOVE_ROWS));
    auto* dialog = FindWindow<CAddRemoveGeomDlg>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(m_view->m_pAddRemoveGeomDlg, nullptr);
    const int rows = opened.GetMiddleRing();
    dialog->SetDlgItemText(CAddRemoveGeomDlg::IDC_ROWS, std::to_string(rows + 2));
    ClickButton(dialog->GetDlgItem(CAddRemoveGeomDlg::IDC_APPLY));
    PumpEvents();
    EXPECT_EQ(m_view->m_pattern.GetMiddleRing(), rows + 2);
    ClickButton(dialog->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(m_view->m_pAddRemoveGeomDlg, nullptr);
    EXPECT_EQ(m_view->m_pattern.m_ringCount, opened.m_ringCount);
    EXPECT_TRUE(tools_test::SameBeads(m_view->m_pattern, opened));
}

// The wizard's bell: its start message opens the bell window over the view; a click on a template bead in the view
// shortens that column, the bell is made and "Завершить" tells the view the design is finished.
TEST_F(ToolsProgram, TheWizardsBellStartsTheBellWindow) {
    Start(Loom(4, 3), "bell");
    const CString palettePath = platform::FromOsPath((m_folders->Folder() / "beads.bpl").string());
    ASSERT_TRUE(ProgramPalette().CreateBinaryFile(palettePath));
    CWizardData wizard;
    wizard.m_palettePath = palettePath;
    wizard.m_designParams.m_beadWidth = 0.1;
    wizard.m_designParams.m_beadHeight = 0.1;
    wizard.m_fillColor = kColors[1];
    wizard.m_fillColorIndex = 1;
    wizard.m_beadShape = 1;
    ASSERT_TRUE(wizard.Save());

    kMsg3DBellDlgStart.Post(m_view);
    PumpEvents();
    auto* dialog = FindWindow<C3DJungleBellDlg>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(m_view->m_pBellDlg, nullptr);
    // A second start while it is open changes nothing.
    kMsg3DBellDlgStart.Post(m_view);
    PumpEvents();
    EXPECT_EQ(FindWindow<C3DJungleBellDlg>(), dialog);

    dialog->SetDlgItemText(IDC_BELL_WIDTH, "5");
    dialog->SetDlgItemText(IDC_BELL_TOP, "4");
    dialog->SetDlgItemText(IDC_BELL_GAP, "2");
    dialog->SetDlgItemText(IDC_BELL_BOTTOM, "3");
    ClickButton(dialog->GetDlgItem(C3DJungleBellDlg::IDC_CREATE_TEMPLATE));
    PumpEvents();
    ASSERT_EQ(m_view->m_pattern.m_kind, KIND_BELL_TEMPLATE);
    m_view->Update();
    PumpEvents();
    // Row 2 of column 1: rows 0 and 1 of that column go.
    ClickBead(2 * 5 + 1);
    EXPECT_FALSE(m_view->m_pattern.GetPart(0).GetBead(1).IsShown());
    EXPECT_FALSE(m_view->m_pattern.GetPart(0).GetBead(6).IsShown());
    EXPECT_TRUE(m_view->m_pattern.GetPart(0).GetBead(11).IsShown());

    ClickButton(dialog->GetDlgItem(C3DJungleBellDlg::IDC_CREATE_BELL));
    PumpEvents();
    EXPECT_EQ(m_view->m_pattern.m_kind, KIND_BELL);

    int finished = 0;
    kMsgNewDesignWizardFinished.SetHandler(m_view, [&](WPARAM, LPARAM) -> LRESULT { return ++finished; });
    ClickButton(dialog->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(m_view->m_pBellDlg, nullptr);
    EXPECT_EQ(m_view->GetBellWindow(), nullptr);
    EXPECT_EQ(FindWindow<C3DJungleBellDlg>(), nullptr);
}

} // namespace
