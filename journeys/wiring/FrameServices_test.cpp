// The started Stitchora's commands that windows of other folders serve, chosen with the pointer in the menu bar,
// each window the program's own as its start-up installs it: the new-design wizard and its crop window, the
// picture export from the menu and from the show-only-colours window, the rotate and reflect window, the
// preferences' bead-size window, the design sheet's contour, ball and palette pages (its workbook), and the
// picture windows of the palette replacement and of the shapes by colour code.
#include "journeys/MenuByMouse.h"
#include "journeys/WizardSteps.h"
#include "journeys/wiring/WiringSupport.h"

#include "app/ui/AppPreferences.h"
#include "app/ui/DesignPreferences.h"
#include "foundation/AppData.h"
#include "imaging/ui/DlgImageScrollView.h"
#include "foundation/ProgramFolders.h"
#include "foundation/StringResources.h"
#include "imaging/Image.h"
#include "imaging/ImageType.h"
#include "palette/ColorListData.h"
#include "palette/PaletteFiles.h"
#include "panels/ui/BeadContourPage.h"
#include "panels/ui/ChangePaletteDlg.h"
#include "panels/ui/ColorListCtrl.h"
#include "panels/ui/CustomizeViewByMfgCodeDlg.h"
#include "panels/ui/PalettePage.h"
#include "picture_import/ui/CutOriginalDlg.h"
#include "picture_import/ui/PhotoDlg.h"
#include "platform/Files.h"
#include "platform/testing/FileRights.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/ui/BallParamPage.h"
#include "tools/ui/PropSheet.h"
#include "tools/ui/ToolDialogs.h"
#include "tools/ui/WizardPages.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/DisplayOnlyColorsDialog.h"
#include "view/ui/PlainColorList.h"
#include "view/ui/TabView.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace wiring_frame_services_test {

using namespace journey;
using namespace wiring;
namespace ui = platform::uitest;

class FrameServices : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ui::HasXInput())
            GTEST_SKIP() << "the display takes no XTest input";
    }
};

// The command's entry in the frame's menu bar, clicked as a person clicks it; false when no menu holds it or the
// menu did not open and close.
bool ChooseCommand(CStitchoraRun& run, UINT id) {
    CMSOfficeMenu& menus = *run.Frame()->GetMainMenu();
    UpdateMenuFromHandlers(run.Frame(), menus);
    for (int title = 0; title < menus.GetMenuItemCount(); ++title) {
        CMSOfficeMenu* menu = menus.GetSubMenu(title);
        for (int row = 0; menu != nullptr && row < menu->GetMenuItemCount(); ++row) {
            MenuEntry entry{id, title, row, -1, true, false};
            bool found = menu->GetSubMenu(row) == nullptr && menu->GetMenuItemID(row) == id;
            if (CMSOfficeMenu* sub = menu->GetSubMenu(row))
                for (int i = 0; i < sub->GetMenuItemCount() && !found; ++i)
                    if (sub->GetSubMenu(i) == nullptr && sub->GetMenuItemID(i) == id) {
                        entry.subRow = i;
                        found = true;
                    }
            if (found) {
                const bool chosen = ChooseByMouse(ui::ChildOf<COfficeMenuBar>(run.Frame()), entry);
                ui::PumpEvents();
                return chosen;
            }
        }
    }
    ADD_FAILURE() << "no menu holds command " << id;
    return false;
}

// A click of the pointer on a window's client point, with the keys held.
void ClickAt(wxWindow* window, CPoint point, int button = 1, ui::KeyState keys = {}) {
    ui::XClickAt(ui::ScreenPoint(window, point), button, keys);
    ui::PumpEvents();
}

// The window tests' loom exported at 100 dpi as PNG without its colour map: 40 x 30 pixels.
CPattern ExportLoom() {
    CPattern d = Loom();
    d.m_imageExportParam.SetResolution(100);
    d.m_imageExportParam.m_colorMapPosition = 2;
    d.m_imageExportParam.m_imageType = ImageTypeCode::Png;
    return d;
}

COLORREF Pixel(const fs::path& path, int x, int y) {
    CImage picture;
    COLORREF color = 0;
    EXPECT_TRUE(picture.LoadWithKit(CJourneyHome::Cp(path)) && picture.GetPixelColor(x, y, color)) << path;
    return color;
}

TEST_F(FrameServices, TheWizardsFinishedDesignReachesThePaneAndTheTitle) {
    CJourneyHome home("w-services-wizard");
    CStrictBoxes boxes;
    ASSERT_TRUE(WriteJourneyPalettes(home.Files() / "Journey.txt"));
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    IPaneColorList* colors = run.Frame()->GetCtrlPane()->GetColorList();
    ASSERT_NE(colors, nullptr);
    EXPECT_FALSE(colors->SelectByMfgCode("Y4"));

    ASSERT_TRUE(ChooseCommand(run, ID_FILE_NEW));
    CWizardSheet* sheet = OpenedWizard(run.View());
    ASSERT_NE(sheet, nullptr);
    ChooseProjectType(sheet, IDC_WIZ_TYPE_CLASSIC);
    auto* palettes = dynamic_cast<wxListCtrl*>(sheet->GetActivePage()->GetDlgItem(CWiz_2B_SelectPalette::IDC_PALETTES));
    ASSERT_NE(palettes, nullptr);
    palettes->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    ui::PumpEvents();
    PressNext(sheet);
    FillClassicPage(sheet, "Fern", 1, 6, 5, 3);
    PressNext(sheet);
    ASSERT_EQ(OpenedWizard(run.View()), nullptr);
    // The pane lists the new design's colours, so they can be painted with; the title names it.
    EXPECT_TRUE(colors->SelectByMfgCode("Y4"));
    EXPECT_EQ(platform::FromWx(run.Frame()->GetTitle()).substr(0, 4), "Fern");
    run.View()->m_pattern.SetModified(false);
}

TEST_F(FrameServices, PictureExportWritesTheChosenFileAndOpensIt) {
    CJourneyHome home("w-services-export");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, ExportLoom(), "Loom.wvd")}));
    const fs::path png = home.Files() / "out.png";
    {
        ui::CScriptedCommonDialogs files;
        files.ChooseFile(png.string(), 2);
        ASSERT_TRUE(ChooseCommand(run, ID_EXPORT_PICTURE));
        ASSERT_TRUE(ui::PumpUntil([&] { return !run.Opened().empty(); }));
        EXPECT_TRUE(files.Done());
    }
    ASSERT_EQ(run.Opened(), std::vector<CString>{CJourneyHome::Cp(png)});
    CImage picture;
    ASSERT_TRUE(picture.LoadWithKit(CJourneyHome::Cp(png)));
    EXPECT_EQ(picture.GetWidth(), 40);
    EXPECT_EQ(picture.GetHeight(), 30);
    // The picture is drawn by row bands into a scratch file that does not stay.
    for (const auto& entry : fs::recursive_directory_iterator(home.Root()))
        EXPECT_NE(entry.path().extension(), ".bmp") << entry.path();
    EXPECT_TRUE(run.View()->HasDesign());
}

TEST_F(FrameServices, TheShowOnlyColoursWindowExportsTheWashedPicture) {
    CJourneyHome home("w-services-washed");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, ExportLoom(), "Loom.wvd")}));
    const fs::path plain = home.Files() / "plain.png";
    const fs::path washed = home.Files() / "washed.png";
    ui::CScriptedCommonDialogs files;
    files.ChooseFile(plain.string(), 2);
    ASSERT_TRUE(ChooseCommand(run, ID_EXPORT_PICTURE));
    ASSERT_TRUE(ui::PumpUntil([&] { return run.Opened().size() == 1; }));

    ASSERT_TRUE(ChooseCommand(run, ID_SHOWN_COLORS));
    auto* only = dynamic_cast<CDisplayOnlyColorsDialog*>(run.View()->m_pDisplayOnlyColorsDlg);
    ASSERT_NE(only, nullptr);
    ASSERT_TRUE(ui::PumpUntil([&] { return ui::IsOnScreen(only); }));
    auto* list = FindChild<CColorListCtrl>(only);
    ASSERT_NE(list, nullptr);
    CRect row;
    ASSERT_TRUE(list->GetItemRect(1, &row));
    ClickAt(list, CPoint(row.left + 30, (row.top + row.bottom) / 2));
    files.ChooseFile(washed.string(), 2);
    ClickAt(only->GetDlgItem(CDisplayOnlyColorsDialog::IDC_SAVE),
            CPoint(only->GetDlgItem(CDisplayOnlyColorsDialog::IDC_SAVE)->GetClientSize().x / 2,
                   only->GetDlgItem(CDisplayOnlyColorsDialog::IDC_SAVE)->GetClientSize().y / 2));
    ASSERT_TRUE(ui::PumpUntil([&] { return run.Opened().size() == 2; }));
    EXPECT_TRUE(files.Done());
    ASSERT_EQ(run.Opened(), (std::vector<CString>{CJourneyHome::Cp(plain), CJourneyHome::Cp(washed)}));
    // Column 1 holds the chosen colour; column 0 is washed out.
    EXPECT_EQ(Pixel(washed, 15, 15), Pixel(plain, 15, 15));
    EXPECT_NE(Pixel(washed, 5, 15), Pixel(plain, 5, 15));
    EXPECT_TRUE(only->IsShown()) << "the window stays open after the export";
    only->CloseToolWindow();
    ui::PumpEvents();
}

TEST_F(FrameServices, RotateAndReflectEmptiesTheUndoOnlyOnOk) {
    CJourneyHome home("w-services-rotate");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Geometric(41, 5), "Star.wvd")}));
    CTabView* view = run.View();
    // One bead painted with the pointer: a step to undo.
    ChooseColor(run.Frame(), "W0");
    ClickAt(view, BeadCentre(view, 0));
    ASSERT_TRUE(view->CanUndo());
    {
        ui::CDialogScript script;
        script.When(CRotateReflectDlg::IDD).Press(CRotateReflectDlg::IDC_CLOCKWISE).Key(WXK_ESCAPE);
        ASSERT_TRUE(ChooseCommand(run, ID_REFLECT_ROTATE));
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_TRUE(view->CanUndo()) << "closed without OK";
    {
        ui::CDialogScript script;
        script.When(CRotateReflectDlg::IDD).Press(CRotateReflectDlg::IDC_CLOCKWISE).Press(IDOK);
        ASSERT_TRUE(ChooseCommand(run, ID_REFLECT_ROTATE));
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_FALSE(view->CanUndo());
    view->m_pattern.SetModified(false);
}

// The preferences' bead-size page adds the row the bead-size window gives before the chosen one; a list emptied
// is refused on OK.
TEST_F(FrameServices, TheBeadSizeWindowsRowGoesBeforeTheChosenOneAndAnEmptyListIsRefused) {
    CJourneyHome home("w-services-bead-size");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    const size_t kept = GetAppData()->beadSizes.size();
    ASSERT_GT(kept, 5u);
    std::vector<CBeadSizeRow> rows;
    int selected = -1;
    const auto page = [](ui::IModalWindow& w) {
        auto* sheet = dynamic_cast<CCustParamApp*>(w.GetModalWindow());
        return sheet != nullptr ? ui::PageOf<CBeadSizePage>(*sheet) : nullptr;
    };
    ui::CDialogScript script;
    script.When(CCustParamApp::IDS_CAPTION)
        .Then([&](ui::IModalWindow& w) {
            ASSERT_NE(page(w), nullptr);
            auto* shown = dynamic_cast<CCustParamApp*>(w.GetModalWindow());
            shown->SetActivePage(shown->GetPageIndex(page(w)));
            page(w)->SelectRow(4);
        })
        .Press(CBeadSizePage::IDC_ADD)
        .Then([&](ui::IModalWindow& w) {
            rows = page(w)->GetRows();
            selected = page(w)->GetSelectedRow();
            while (!page(w)->GetRows().empty()) {
                page(w)->SelectRow(0);
                ui::ClickButton(ui::ScriptControl(w, CBeadSizePage::IDC_DELETE));
            }
        })
        .Press(IDOK)
        .ExpectMessage(platform::Utf8ToCp1251("Список бусинок пуст"))
        .Press(IDCANCEL);
    script.When(CBeadParamDlg::IDD)
        .Type(CBeadParamDlg::IDC_NAME, "new")
        .Type(CBeadParamDlg::IDC_WIDTH, "2.5")
        .Type(CBeadParamDlg::IDC_HEIGHT, "2")
        .Press(IDOK);
    ASSERT_TRUE(ChooseCommand(run, ID_APP_PREFERENCES));
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(rows.size(), kept + 1);
    EXPECT_EQ(rows[4].name, "new");
    EXPECT_EQ(rows[5].name, "5");
    EXPECT_EQ(selected, 4);
    EXPECT_EQ(GetAppData()->beadSizes.size(), kept) << "Cancel keeps the table";
}

// The design sheet opened from its menu, as the view shows it: null when it did not open.
CCustParamDesignSheet* OpenDesignSheet(CStitchoraRun& run) {
    if (!ChooseCommand(run, ID_DESIGN_SETTINGS))
        return nullptr;
    auto* sheet = dynamic_cast<CCustParamDesignSheet*>(run.View()->m_pDesignParamSheet);
    if (sheet != nullptr)
        ui::PumpUntil([&] { return ui::IsOnScreen(sheet); });
    return sheet;
}

// A right click on a bead of the view, as the pointer gives it; the window `over` is moved off the bead first, as
// a person would drag it away.
void RightClickOn(CTabView* view, int bead, wxWindow* over) {
    const CPoint at = ui::ScreenPoint(view, BeadCentre(view, bead));
    const wxRect covers = over->GetScreenRect();
    if (covers.Contains(wxPoint(at.x, at.y))) {
        const int right = at.x + 40;
        const int x = right + covers.width <= wxGetDisplaySize().x ? right : std::max(0, at.x - 40 - covers.width);
        over->Move(x, covers.y);
        EXPECT_TRUE(ui::PumpUntil([&] { return !over->GetScreenRect().Contains(wxPoint(at.x, at.y)); }));
        Settle();
    }
    ui::XClickAt(at, 3);
    ui::PumpEvents();
}

// The bead contour page picks the colour of the bead right-clicked in the view.
TEST_F(FrameServices, TheDesignSheetsContourPageTakesTheColourOfABeadRightClicked) {
    CJourneyHome home("w-services-contour");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    CCustParamDesignSheet* sheet = OpenDesignSheet(run);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(ui::PageOf<C3dBallParam>(*sheet), nullptr) << "a loom has no ball page";
    auto* contour = ui::PageOf<CBeadContourPage>(*sheet);
    ASSERT_NE(contour, nullptr);
    sheet->SetActivePage(sheet->GetPageIndex(contour));
    ui::PumpEvents();
    // Column i of the loom is in colour i.
    for (int column : {2, 1}) {
        RightClickOn(run.View(), column, sheet);
        EXPECT_TRUE(ui::PumpUntil([&] { return ui::DlgItem<CColorListCtrl>(*contour, CBeadContourPage::IDC_COLORS)->GetSelectedEntryIndex() == column; }))
            << "column " << column;
    }
    sheet->CloseToolWindow();
    ui::PumpEvents();
}

// A ball's sheet has the triangle sides page, which shows the triangle of the bead right-clicked in the view.
TEST_F(FrameServices, ABallsDesignSheetShowsTheTriangleOfABeadRightClicked) {
    CJourneyHome home("w-services-ball-page");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Ball(), "Ball.wvd")}));
    CCustParamDesignSheet* sheet = OpenDesignSheet(run);
    ASSERT_NE(sheet, nullptr);
    auto* sides = ui::PageOf<C3dBallParam>(*sheet);
    ASSERT_NE(sides, nullptr);
    sheet->SetActivePage(sheet->GetPageIndex(sides));
    ui::PumpEvents();
    const int perTriangle = run.View()->m_pattern.GetPart(0).GetBeadCount() / 20;
    ASSERT_GT(perTriangle, 0);
    for (int triangle : {7, 12}) {
        RightClickOn(run.View(), triangle * perTriangle + perTriangle / 2, sheet);
        EXPECT_TRUE(ui::PumpUntil([&] { return sides->GetListCurSel(C3dBallParam::IDC_TRIANGLE) == triangle; }))
            << "triangle " << triangle;
    }
    sheet->CloseToolWindow();
    ui::PumpEvents();
}

// The pixels of a picture window's picture within a few steps of the colour.
int PixelsNear(CPhotoDlg* window, COLORREF color) {
    auto* view = FindChild<CDlgImageScrollView>(window);
    if (view == nullptr)
        return -1;
    const wxImage picture = ui::WindowPixels(view);
    int count = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            count += std::abs(picture.GetRed(x, y) - GetRValue(color)) < 8 &&
                     std::abs(picture.GetGreen(x, y) - GetGValue(color)) < 8 &&
                     std::abs(picture.GetBlue(x, y) - GetBValue(color)) < 8;
    return count;
}

// The picture window shown with the title (UTF-8); null when none is.
CPhotoDlg* PictureWindow(const std::string& title) {
    for (CPhotoDlg* window : ui::ShownTopLevels<CPhotoDlg>())
        if (window->GetLabel().utf8_string() == title)
            return window;
    return nullptr;
}

// The palette replacement's picture windows: the design in its own colours, the try in the tried palette's.
TEST_F(FrameServices, ThePaletteReplacementShowsTheDesignAndTheTryInPictureWindows) {
    CJourneyHome home("w-services-replace");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    const COLORREF cyan = RGB(10, 200, 200);
    CString folder;
    ASSERT_TRUE(GetPaletteKindFolder(folder, 0));
    fs::create_directories(fs::path(platform::ToOsPath(folder)));
    CColorSet other;
    other.AddColor(CPaletteColor(CRgbColor(cyan), "c"));
    other.SetAllPaletteNames("Cyan");
    ASSERT_TRUE(other.SaveFile(CJourneyHome::Cp(fs::path(platform::ToOsPath(folder)) / "Cyan.bpl")));
    const std::string tryTitle = "Дизайн новой палитрой";
    int designRed = -1, designCyan = -1, triedRed = -1, triedCyan = -1;
    ui::CDialogScript script;
    // The replacement cannot be undone: the program asks first.
    script.Answers({IDYES});
    script.When(CChangePaletteDlg::IDD)
        .Press(CChangePaletteDlg::IDC_SHOW_DESIGN)
        .Then([&](ui::IModalWindow&) {
            CPhotoDlg* design = ui::ShownTopLevel<CPhotoDlg>();
            ASSERT_NE(design, nullptr);
            ASSERT_TRUE(ui::PumpUntil([&] { return ui::IsOnScreen(design); }));
            designRed = PixelsNear(design, program_test::kColors[0]);
            designCyan = PixelsNear(design, cyan);
        })
        .Choose(CChangePaletteDlg::IDC_PALETTES, 0)
        .Press(CChangePaletteDlg::IDC_TRY)
        .Press(CChangePaletteDlg::IDC_SHOW_TRY)
        .Then([&](ui::IModalWindow&) {
            ASSERT_TRUE(ui::PumpUntil([&] { return PictureWindow(tryTitle) != nullptr; }));
            CPhotoDlg* tried = PictureWindow(tryTitle);
            ASSERT_TRUE(ui::PumpUntil([&] { return ui::IsOnScreen(tried); }));
            triedRed = PixelsNear(tried, program_test::kColors[0]);
            triedCyan = PixelsNear(tried, cyan);
        })
        .Press(IDCANCEL);
    ASSERT_TRUE(ChooseCommand(run, ID_REPLACE_PALETTE));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_GT(designRed, 0);
    EXPECT_EQ(designCyan, 0);
    EXPECT_EQ(triedRed, 0);
    EXPECT_GT(triedCyan, 0);
    EXPECT_EQ(script.Recorder().Boxes().size(), 1u) << "only the question before the window";
}

// "Пробовать" of the shapes by colour code shows the design in a picture window of its own.
TEST_F(FrameServices, TheShapesTryShowsTheDesignInAPictureWindow) {
    CJourneyHome home("w-services-shapes-try");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    ASSERT_TRUE(ChooseCommand(run, ID_COLOR_CODE_SHAPES));
    auto* shapes = dynamic_cast<CCustomizeViewByMfgCodeDlg*>(run.View()->m_pViewByMfgCodeDlg);
    ASSERT_NE(shapes, nullptr);
    ASSERT_TRUE(ui::PumpUntil([&] { return ui::IsOnScreen(shapes); }));
    EXPECT_TRUE(ui::ShownTopLevels<CPhotoDlg>().empty());
    wxWindow* tryButton = shapes->GetDlgItem(CCustomizeViewByMfgCodeDlg::IDC_TRY);
    ASSERT_TRUE(tryButton->IsEnabled());
    ClickAt(tryButton, CPoint(tryButton->GetClientSize().x / 2, tryButton->GetClientSize().y / 2));
    ASSERT_TRUE(ui::PumpUntil([] { return ui::ShownTopLevel<CPhotoDlg>() != nullptr; }));
    CPhotoDlg* picture = ui::ShownTopLevel<CPhotoDlg>();
    ASSERT_TRUE(ui::PumpUntil([&] { return ui::IsOnScreen(picture); }));
    for (COLORREF color : program_test::kColors)
        EXPECT_TRUE(ui::PumpUntil([&] { return PixelsNear(picture, color) > 0; }, 5000)) << color;
    shapes->CloseToolWindow();
    ui::PumpEvents();
}

// The maker's codes of a workbook's rows below its title row, as xls2csv reads them, and the title row.
std::vector<std::string> WorkbookCodes(const fs::path& path, std::string& titles) {
    const ToolRun read = RunTool({"xls2csv", "-d", "utf-8", "-q", "1", path.string()});
    EXPECT_EQ(read.status, 0) << read.output;
    std::vector<std::string> codes;
    std::istringstream lines(read.output);
    std::string line;
    std::getline(lines, titles);
    while (std::getline(lines, line))
        if (!line.empty() && line[0] != '\f') {
            std::string code = line.substr(0, line.find(','));
            if (code.size() >= 2 && code.front() == '"')
                code = code.substr(1, code.size() - 2);
            codes.push_back(code);
        }
    return codes;
}

// The design properties' palette page: its workbook takes the list's order and columns, and the desktop opens it;
// one that cannot be written is told and nothing is opened.
TEST_F(FrameServices, ThePalettePagesWorkbookFollowsTheListAndAFailedOneIsTold) {
    CJourneyHome home("w-services-workbook");
    CStrictBoxes boxes;
    // Colour 3 on five beads, 2 on three, 1 and 0 on two: sorted by the count, the list is not the palette.
    CPattern loom = Loom();
    const int colours[] = {3, 3, 3, 3, 3, 2, 2, 2, 1, 1, 0, 0};
    for (int bead = 0; bead < 12; ++bead)
        loom.GetPart(0).GetBead(bead).m_subCells[0].m_colorIndex = colours[bead];
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, loom, "Loom.wvd")}));
    const fs::path written = home.Files() / "palette.xls";
    // A folder the user may not write to: the writer fails for real.
    const fs::path nowhere = home.Files() / "locked" / "palette.xls";
    fs::create_directories(nowhere.parent_path());
    const platform::testing::WithoutOverridingRights asAUser;
    const platform::testing::ScopedReadOnlyFolder locked(nowhere.parent_path().string());
    ASSERT_TRUE(locked.Holds());
    std::vector<std::string> listed;
    size_t openedAfterFirst = 0;
    ui::CScriptedCommonDialogs files;
    files.ChooseFile(written.string());
    files.ChooseFile(nowhere.string());
    ui::CDialogScript script;
    const auto page = [](ui::IModalWindow& w) {
        auto* sheet = dynamic_cast<CPropertySheet*>(w.GetModalWindow());
        return sheet != nullptr ? ui::PageOf<CPalettePage>(*sheet) : nullptr;
    };
    script.When(CPropSheet::kCaption)
        .Then([&](ui::IModalWindow& w) {
            ASSERT_NE(page(w), nullptr);
            auto* shown = dynamic_cast<CPropertySheet*>(w.GetModalWindow());
            shown->SetActivePage(shown->GetPageIndex(page(w)));
            ui::PumpEvents();
            CColorListCtrl* list = ui::DlgItem<CColorListCtrl>(*page(w), CPalettePage::IDC_COLORS);
            ASSERT_NE(list, nullptr);
            list->SetColumns({{COLUMN_MFG_CODE, 80}, {COLUMN_COUNT, 60}});
            ASSERT_TRUE(ui::PumpUntil([&] { return ui::IsOnScreen(list); }));
            // The count's title clicked: largest first.
            ClickAt(list, CPoint(list->GetColumnWidth(0) + list->GetColumnWidth(1) / 2, list->GetHeaderHeight() / 2));
            for (const CPaletteColor& row : page(w)->GetListedColors())
                if (row.m_count != 0)
                    listed.push_back(row.m_mfgCode);
        })
        .Press(CPalettePage::IDC_EXPORT_EXCEL)
        .Then([&](ui::IModalWindow&) { openedAfterFirst = run.Opened().size(); })
        .Press(CPalettePage::IDC_EXPORT_EXCEL)
        .ExpectMessage(platform::Utf8ToCp1251("Ошибка экспорта в Excel"))
        .Press(IDCANCEL);
    ASSERT_TRUE(ChooseCommand(run, ID_DESIGN_PROPERTIES));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(files.Done());
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed.front(), "C3") << "the list was sorted by the count";
    EXPECT_EQ(openedAfterFirst, 1u);
    EXPECT_EQ(run.Opened(), std::vector<CString>{CJourneyHome::Cp(written)}) << "nothing more is opened";
    std::string titles;
    EXPECT_EQ(WorkbookCodes(written, titles), listed);
    titles.erase(std::remove(titles.begin(), titles.end(), '"'), titles.end());
    EXPECT_EQ(titles, platform::Cp1251ToUtf8(GetColumnTitle(COLUMN_MFG_CODE)) + "," +
                          platform::Cp1251ToUtf8(GetColumnTitle(COLUMN_COUNT)));
    EXPECT_FALSE(fs::exists(nowhere));
}

// The wizard's picture page crops the chosen picture in the picture import's crop window and keeps the part marked there beside the
// other pictures; nothing chosen, the page asks for a picture first.
TEST_F(FrameServices, TheWizardsCroppedPictureIsKeptBesideTheOthers) {
    CJourneyHome home("w-services-crop");
    CStrictBoxes boxes;
    const fs::path source = home.Files() / "Meadow.png";
    {
        bool ok = false;
        fs::create_directories(home.Files());
        ASSERT_TRUE(CImage(100, 50, &ok, RGB(0, 90, 0)).SaveAs(CJourneyHome::Cp(source)));
    }
    CStitchoraRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(ChooseCommand(run, ID_FILE_NEW));
    CWizardSheet* sheet = OpenedWizard(run.View());
    ASSERT_NE(sheet, nullptr);
    // The started wizard does not offer the picture-based design; its picture page is gone to directly.
    ASSERT_TRUE(sheet->SetActivePage(WIZ_PAGE_ORIGINAL_IMAGE));
    ui::PumpEvents();
    using Page = CWiz_2A_SelectOriginalImage;
    CPropertyPage* page = sheet->GetActivePage();
    const auto press = [&](UINT id) {
        wxWindow* button = page->GetDlgItem(id);
        ASSERT_TRUE(button != nullptr && button->IsEnabled()) << id;
        ClickAt(button, CPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2));
    };
    {
        ui::CScriptedCommonDialogs files;
        files.ChooseFile(source.string());
        press(Page::IDC_OPEN);
        EXPECT_TRUE(files.Done());
    }
    ASSERT_GE(page->GetListCount(Page::IDC_LIST), 1);
    const int listed = page->GetListCount(Page::IDC_LIST);

    // Nothing selected: the picture is asked for.
    page->SetListCurSel(Page::IDC_LIST, -1);
    boxes.Expect(platform::Cp1251ToUtf8(LoadResString(IDS_NO_PICTURE)));
    press(Page::IDC_CROP);
    EXPECT_TRUE(boxes.Done());

    // Cancel in the crop window keeps the list.
    page->SetListCurSel(Page::IDC_LIST, 0);
    {
        ui::CDialogScript script;
        script.When(CCutOriginalDlg::IDD).Press(IDCANCEL);
        press(Page::IDC_CROP);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(page->GetListCount(Page::IDC_LIST), listed);

    // OK: the window's marked part at first, the middle 80 x 40.
    {
        ui::CDialogScript script;
        script.When(CCutOriginalDlg::IDD).Press(IDOK);
        press(Page::IDC_CROP);
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_EQ(page->GetListCount(Page::IDC_LIST), listed + 1);
    EXPECT_EQ(page->GetListCurSel(Page::IDC_LIST), 0);
    CString folder;
    ASSERT_TRUE(GetOriginalImageFolder(folder));
    const CString saved = folder + page->GetListItemText(Page::IDC_LIST, 0) + ".png"; // the folder ends in "/"
    bool ok = false;
    CImage cropped(saved, &ok);
    ASSERT_TRUE(ok) << saved;
    EXPECT_EQ(cropped.GetWidth(), 80);
    EXPECT_EQ(cropped.GetHeight(), 40);
    EXPECT_TRUE(boxes.Shown().size() == 1u) << "only the ask for a picture";
}

} // namespace wiring_frame_services_test
