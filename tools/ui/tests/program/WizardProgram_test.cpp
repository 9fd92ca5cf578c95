// The new-design wizard as the user reaches it: the program's own start-up with the tools' windows registered,
// command ID_FILE_NEW from the frame, a palette in the user's folder, and the design view of the main window.
#include "app/ui/App.h"
#include "app/ui/MainFrame.h"
#include "app/ui/tests/ProgramFixture.h"
#include "design/DesignFile.h"
#include "design/PatternKind.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/ui/RegisteredMessages.h"
#include "palette/PaletteFiles.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/BallTools.h"
#include "tools/BellTemplateDesign.h"
#include "design/SymmetryAxes.h"
#include "tools/WizardData.h"
#include "tools/WizardParameterRules.h"
#include "tools/tests/ToolsTestSupport.h"
#include "tools/ui/JungleBellDlg.h"
#include "tools/ui/ToolsWindowServices.h"
#include "tools/ui/VisibleStarSideDlg.h"
#include "tools/ui/WizardColorList.h"
#include "tools/ui/WizardSheet.h"
#include "view/UpperServices.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/TabView.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/TreeRows.h"
#include "platform/ui/testing/XInput.h"
#include "app/ui/AppStatusBar.h"
#include "controls/ui/OfficeMenuBar.h"
#include "controls/ui/testing/ChooseMenuCommand.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/imaglist.h>
#include <wx/radiobut.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
namespace xi = platform::uitest;
using platform::uitest::PumpEvents;

namespace {

class WizardProgram : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("stitchora-wizard-program-" + std::to_string(getpid()));
        program_test::UsePrivateFolders(m_dir, m_hooks);
        m_hooks.Add(RegisterToolsServices(&GetToolsWindowServices()));
        CString folder;
        ASSERT_TRUE(GetPaletteKindFolder(folder, 0));
        fs::create_directories(platform::ToOsPath(folder));
        ASSERT_TRUE(tools_test::Palette().SaveFile(folder + "/Preciosa.bpl"));
        // The design open before the wizard, whose beads the Cancel must bring back.
        m_design = platform::FromOsPath((m_dir / "Before.wvd").string());
        CPattern before = StartDesign();
        CDesignSaveResult result;
        ASSERT_TRUE(WriteDesignFile(before, m_design, nullptr, result));
        ASSERT_TRUE(m_app.InitInstance(program_test::ProgramOptions(m_design)));
        PumpEvents();
        m_frame = platform::uitest::ShownTopLevel<CMainFrame>();
        ASSERT_NE(m_frame, nullptr);
        m_view = m_frame->GetTabView();
        ASSERT_TRUE(m_view->HasDesign());
    }
    void TearDown() override {
        if (m_frame != nullptr) {
            for (CToolWindow* window : {m_view->m_pVisibleStarSideDlg, m_view->m_pWizardSheet})
                if (window != nullptr)
                    window->CloseToolWindow();
            PumpEvents();
            m_view->m_pattern.SetModified(false);
            m_frame->Close();
            PumpEvents();
            m_app.ExitInstance();
        }
        m_hooks.Clear();
        fs::remove_all(m_dir);
    }

    // A small triangle.
    virtual CPattern StartDesign() const { return tools_test::Geometric(21, 3); }

    CWizardSheet* OpenWizard() {
        CCmdUI ui(ID_FILE_NEW);
        m_frame->Commands().Update(ui);
        EXPECT_TRUE(*ui.Enabled());
        m_frame->ExecuteCommand(ID_FILE_NEW);
        PumpEvents();
        return dynamic_cast<CWizardSheet*>(m_view->m_pWizardSheet);
    }

    static void Press(platform::CDlgHost& host, UINT id) {
        wxWindow* button = host.GetDlgItem(id);
        ASSERT_NE(button, nullptr) << id;
        platform::uitest::ClickButton(button);
        PumpEvents();
    }

    static void Choose(platform::CDlgHost& host, UINT radioId) {
        auto* radio = dynamic_cast<wxRadioButton*>(host.GetDlgItem(radioId));
        ASSERT_NE(radio, nullptr) << radioId;
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(event);
        PumpEvents();
    }

    // Project type → palette page → the type's parameters page.
    CPropertyPage* WalkToParameters(CWizardSheet* sheet, UINT typeRadio) {
        Choose(*sheet->GetPage(WIZ_PAGE_PROJECT_TYPE), typeRadio);
        Press(*sheet, ID_WIZNEXT);
        EXPECT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_PALETTE);
        Press(*sheet, ID_WIZNEXT);
        return sheet->GetActivePage();
    }

    static bool NextEnabled(CWizardSheet* sheet) { return sheet->GetDlgItem(ID_WIZNEXT)->IsEnabled(); }

    // Picks a palette entry in a parameters page's colour list.
    static void PickColor(platform::CDlgHost& page, int entry) {
        auto* colors = dynamic_cast<CWizardColorList*>(page.GetDlgItem(IDC_WIZ_COLORS));
        ASSERT_NE(colors, nullptr);
        // As the bead finder picks a row: selected, in sight and focused.
        int item = -1;
        for (int i = 0; i < colors->GetModel().GetItemCount() && item < 0; ++i)
            item = colors->GetModel().GetItemData(i) == entry ? i : -1;
        ASSERT_GE(item, 0) << entry;
        colors->SelectShowFocus(item);
    }

    CString FirstBoxText() const { return m_boxes.Boxes().empty() ? CString() : m_boxes.Boxes()[0].text; }

    // --- a person's hands: the menu, buttons, fields and lists used with the pointer and keys through X ---

    // A command of the menu bar chosen with the mouse.
    void ChooseFromMenu(UINT id) {
        auto* bar = xi::ChildOf<COfficeMenuBar>(m_frame);
        ASSERT_TRUE(bar != nullptr && m_frame->GetMainMenu() != nullptr);
        EXPECT_TRUE(controls_uitest::ChooseMenuCommand(bar, *m_frame->GetMainMenu(), id)) << id;
        PumpEvents();
    }
    // Файл > Новый: the wizard once it takes clicks.
    CWizardSheet* ChooseNew() {
        ChooseFromMenu(ID_FILE_NEW);
        xi::PumpUntil([this] { return m_view->m_pWizardSheet != nullptr; });
        auto* sheet = dynamic_cast<CWizardSheet*>(m_view->m_pWizardSheet);
        if (sheet != nullptr) {
            EXPECT_TRUE(xi::AwaitReachable(sheet->GetDlgItem(IDCANCEL)));
        }
        return sheet;
    }
    // A button of the sheet or of its page clicked.
    static void Click(platform::CDlgHost& host, UINT id) {
        wxWindow* button = host.GetDlgItem(id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(xi::AwaitReachable(button)) << id;
        ASSERT_TRUE(button->IsEnabled()) << id;
        xi::XClickButton(button);
        PumpEvents();
    }
    // A radio button clicked on its mark.
    static void ClickRadio(platform::CDlgHost& host, UINT id) {
        auto* radio = dynamic_cast<wxRadioButton*>(host.GetDlgItem(id));
        ASSERT_NE(radio, nullptr) << id;
        // A tool window kept off the design takes its place again once the design settles: a click that the
        // window moved away from is made again where the window now stands, as a person would.
        wxWindow* top = wxGetTopLevelParent(radio);
        for (int tries = 0; tries < 3 && !radio->GetValue(); ++tries) {
            ASSERT_TRUE(xi::AwaitReachable(radio)) << id;
            const wxPoint at = top->GetScreenPosition();
            xi::XClickAt(xi::ScreenPoint(radio, CPoint(8, radio->GetClientSize().y / 2)));
            xi::PumpUntil([&] { return radio->GetValue() || top->GetScreenPosition() != at; });
        }
        ASSERT_TRUE(xi::PumpUntil([radio] { return radio->GetValue(); })) << id;
        PumpEvents();
    }
    // A field's text selected and typed over, as a person replaces it.
    static void TypeInto(platform::CDlgHost& host, UINT id, const std::string& text) {
        wxWindow* field = host.GetDlgItem(id);
        ASSERT_NE(field, nullptr) << id;
        ASSERT_TRUE(xi::AwaitReachable(field)) << id;
        xi::XFocus(field);
        xi::XPressKey('a', platform::uitest::KeyState{.control = true});
        xi::XPressKey(WXK_DELETE);
        xi::XType(text);
        EXPECT_EQ(xi::ShownEditText(field), text) << id;
    }
    static std::string Shown(platform::CDlgHost& host, UINT id) { return xi::ShownEditText(host.GetDlgItem(id)); }
    // A kind of the geometric page's tree clicked by its text.
    static void ClickKind(platform::CDlgHost& page, const char* text) {
        auto* tree = dynamic_cast<wxTreeCtrl*>(page.GetDlgItem(IDC_WIZ_TREE));
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(xi::XClickTreeRow(tree, wxString::FromUTF8(text))) << text;
        PumpEvents();
    }
    // A palette entry's row of a parameters page's colour list clicked.
    static void ClickColour(platform::CDlgHost& page, int entry) {
        auto* colors = dynamic_cast<CWizardColorList*>(page.GetDlgItem(IDC_WIZ_COLORS));
        ASSERT_NE(colors, nullptr);
        int item = -1;
        for (int i = 0; i < colors->GetModel().GetItemCount() && item < 0; ++i)
            item = colors->GetModel().GetItemData(i) == entry ? i : -1;
        ASSERT_GE(item, 0) << entry;
        colors->EnsureVisible(item, false);
        ASSERT_TRUE(xi::AwaitReachable(colors));
        CRect row;
        ASSERT_TRUE(colors->GetItemRect(item, &row));
        xi::XClickAt(xi::ScreenPoint(colors, CPoint(row.left + row.Width() / 2, row.top + row.Height() / 2)));
        COLORREF color = 0;
        int index = -1;
        EXPECT_TRUE(xi::PumpUntil([&] { return colors->GetSelectedColor(color, index) && index == entry; }));
    }
    // Project type, Next to the palettes, Next to the type's parameters page.
    CPropertyPage* WalkByPointer(CWizardSheet* sheet, UINT typeRadio) {
        ClickRadio(*sheet->GetActivePage(), typeRadio);
        Click(*sheet, ID_WIZNEXT);
        EXPECT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_PALETTE);
        Click(*sheet, ID_WIZNEXT);
        return sheet->GetActivePage();
    }
    // The wizard's status line as it reads.
    static std::string StatusLine(CWizardSheet* sheet) {
        return sheet->GetDlgItem(IDC_WIZARD_STATUS)->GetLabel().utf8_string();
    }
    // The main window's "Реальный размер W x H см, N бусинок": W and H.
    std::pair<double, double> StatusBarSize() const {
        const std::string text = platform::Cp1251ToUtf8(m_frame->GetAppStatusBar()->FormatStatusText(1));
        double width = 0, height = 0;
        const size_t at = text.find("размер ");
        EXPECT_NE(at, std::string::npos) << text;
        if (at != std::string::npos) {
            EXPECT_EQ(std::sscanf(text.c_str() + at + std::strlen("размер "), "%lf x %lf", &width, &height), 2) << text;
        }
        return {width, height};
    }

    fs::path m_dir;
    CString m_design;
    platform::HookSet m_hooks;
    platform::uitest::CBoxesOnScreen m_boxes;
    CApp m_app;
    CMainFrame* m_frame = nullptr;
    CTabView* m_view = nullptr;
};

TEST_F(WizardProgram, ClassicDesignFromTheFrameCommand) {
    CWizardSheet* sheet = OpenWizard();
    ASSERT_NE(sheet, nullptr);
    CPropertyPage* page = WalkToParameters(sheet, IDC_WIZ_TYPE_CLASSIC);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_CLASSIC);
    EXPECT_FALSE(NextEnabled(sheet));
    page->SetDlgItemText(IDC_WIZ_NAME, "Rose");
    Choose(*page, IDC_WIZ_SIZE_IN_BEADS);
    page->SetDlgItemText(IDC_WIZ_WIDTH_BEADS, "10");
    page->SetDlgItemText(IDC_WIZ_HEIGHT_BEADS, "10");
    PickColor(*page, 2);
    Press(*page, IDC_WIZ_APPLY);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << FirstBoxText();
    // The main window's view holds the 10 x 10 peyote, every bead of the chosen colour.
    const CPattern& design = m_view->m_pattern;
    EXPECT_TRUE(IsPeyoteKind(design.m_kind));
    EXPECT_EQ(design.GetColumnCount(), 10);
    EXPECT_EQ(sheet->GetWizardData().m_heightInBeads, 10);
    CPattern expected;
    CColorSet palette10 = tools_test::Palette();
    ASSERT_TRUE(BuildClassicDesign(expected, sheet->GetWizardData(), palette10, RGB(250, 0, 0), 2, 10, 10));
    EXPECT_EQ(design.GetBeadCount(), expected.GetBeadCount());
    const CColorSet& palette = design.GetPart(0).m_palette;
    for (const CBeadCell& bead : design.GetPart(0).m_beads)
        ASSERT_EQ(palette.GetColor(bead.GetColorIndex())->GetColorRef(), RGB(250, 0, 0));
    EXPECT_TRUE(NextEnabled(sheet));

    Press(*sheet, ID_WIZNEXT);
    EXPECT_EQ(m_view->m_pWizardSheet, nullptr);
    EXPECT_TRUE(m_view->m_pattern.IsModified());
    const CRegistryReadKey key(ProgramKeyPath, HKEY_CURRENT_USER);
    DWORD size = 0;
    EXPECT_TRUE(key.GetValueSize(CWizardData::kValueName, size) && size > 0);
}

TEST_F(WizardProgram, StarFinishedOpensItsSideWindow) {
    CWizardSheet* sheet = OpenWizard();
    ASSERT_NE(sheet, nullptr);
    CPropertyPage* page = WalkToParameters(sheet, IDC_WIZ_TYPE_GEOMETRIC);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_GEOMETRIC);
    auto* tree = dynamic_cast<wxTreeCtrl*>(page->GetDlgItem(IDC_WIZ_TREE));
    ASSERT_NE(tree, nullptr);
    // Every topology shows its picture, branches and their children alike.
    ASSERT_NE(tree->GetImageList(), nullptr);
    EXPECT_EQ(tree->GetImageList()->GetImageCount(), static_cast<int>(kTopologyTreeIcons.size()));
    std::vector<int> shown;
    std::function<void(wxTreeItemId)> walk = [&](wxTreeItemId parent) {
        wxTreeItemIdValue at;
        for (wxTreeItemId item = tree->GetFirstChild(parent, at); item.IsOk(); item = tree->GetNextChild(parent, at)) {
            shown.push_back(tree->GetItemImage(item));
            walk(item);
        }
    };
    walk(tree->GetRootItem());
    std::vector<int> expected;
    for (const CTopologyTreeItem& item : GetTopologyTreeItems())
        expected.push_back(GetTopologyTreeImage(item.m_icon));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), -1), 0);
    wxTreeItemIdValue cookie;
    tree->SelectItem(tree->GetFirstChild(tree->GetRootItem(), cookie)); // the five-ray star
    PumpEvents();
    page->SetDlgItemText(IDC_WIZ_WIDTH_BEADS, "4");
    page->SetDlgItemText(IDC_WIZ_HOLE, "0");
    page->SetDlgItemText(IDC_WIZ_NAME, "Star");
    PickColor(*page, 1);
    Press(*page, IDC_WIZ_APPLY);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << FirstBoxText();
    ASSERT_EQ(m_view->m_pattern.m_kind, 40);
    Press(*sheet, ID_WIZNEXT);
    EXPECT_EQ(m_view->m_pWizardSheet, nullptr);

    // The view hears that the wizard finished and opens the star-side window.
    auto* side = dynamic_cast<CVisibleStarSide*>(m_view->m_pVisibleStarSideDlg);
    ASSERT_NE(side, nullptr);
    // The main window hears of the switch once (counted in place of its own relay).
    int heard = 0;
    kMsgStarVisibleSideChanged.SetHandler(m_frame, [&heard](WPARAM, LPARAM) -> LRESULT {
        ++heard;
        return 1;
    });
    Choose(*side, IDC_STAR_BACK_SIDE);
    PumpEvents();
    EXPECT_EQ(m_view->m_pattern.m_visibleSide, 1);
    EXPECT_EQ(heard, 1);
    // Enter and Escape leave it open.
    platform::uitest::PostCommand(side, IDOK);
    platform::uitest::PostCommand(side, IDCANCEL);
    PumpEvents();
    EXPECT_EQ(dynamic_cast<CVisibleStarSide*>(m_view->m_pVisibleStarSideDlg), side);
    EXPECT_TRUE(side->IsShown());
}

// The bell is made in its own window: Apply on its tree item ends the wizard at once and opens that window.
TEST_F(WizardProgram, BellAppliedFinishesAndOpensTheBellWindow) {
    CWizardSheet* sheet = OpenWizard();
    ASSERT_NE(sheet, nullptr);
    CPropertyPage* page = WalkToParameters(sheet, IDC_WIZ_TYPE_GEOMETRIC);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_GEOMETRIC);
    auto* tree = dynamic_cast<wxTreeCtrl*>(page->GetDlgItem(IDC_WIZ_TREE));
    ASSERT_NE(tree, nullptr);
    wxString bellText;
    for (const CTopologyTreeItem& item : GetTopologyTreeItems())
        if (item.m_kind == KIND_BELL)
            bellText = platform::ToWx(GetTopologyTreeItemText(item));
    wxTreeItemIdValue cookie;
    wxTreeItemId bellItem;
    for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
         item = tree->GetNextChild(tree->GetRootItem(), cookie))
        if (tree->GetItemText(item) == bellText)
            bellItem = item;
    ASSERT_TRUE(bellItem.IsOk());
    tree->SelectItem(bellItem);
    PumpEvents();
    page->SetDlgItemText(IDC_WIZ_WIDTH_BEADS, "6");
    page->SetDlgItemText(IDC_WIZ_NAME, "Bell");
    page->SetListCurSel(IDC_WIZ_COLORS, 1);
    EXPECT_FALSE(NextEnabled(sheet)) << "Next waits for Apply";
    Press(*page, IDC_WIZ_APPLY);
    PumpEvents();
    EXPECT_TRUE(m_boxes.Boxes().empty()) << FirstBoxText();
    EXPECT_EQ(m_view->m_pWizardSheet, nullptr);
    auto* bell = dynamic_cast<C3DJungleBellDlg*>(m_view->m_pBellDlg);
    ASSERT_NE(bell, nullptr);

    // The bell made and the window closed: the pane lists the bell's colours to paint with.
    bell->SetDlgItemText(IDC_BELL_WIDTH, "5");
    bell->SetDlgItemText(IDC_BELL_TOP, "4");
    bell->SetDlgItemText(IDC_BELL_GAP, "2");
    bell->SetDlgItemText(IDC_BELL_BOTTOM, "3");
    Press(*bell, C3DJungleBellDlg::IDC_CREATE_TEMPLATE);
    Press(*bell, C3DJungleBellDlg::IDC_CREATE_BELL);
    ASSERT_EQ(m_view->m_pattern.m_kind, KIND_BELL);
    Press(*bell, IDCANCEL);
    PumpEvents();
    EXPECT_EQ(m_view->m_pBellDlg, nullptr);
    std::vector<CPaletteColor> listed;
    m_frame->GetCtrlPane()->GetColorList()->GetDisplayedEntries(listed);
    ASSERT_EQ(static_cast<int>(listed.size()), m_view->m_pattern.GetPart(0).m_palette.GetColorCount());
    // With the bell's counts, not those of the design open before.
    const CDesignPart& part = m_view->m_pattern.GetPart(0);
    DWORD counted = 0, shown = 0;
    for (const CPaletteColor& color : listed)
        counted += color.m_count;
    for (int bead = 0; bead < part.GetBeadCount(); ++bead)
        shown += part.GetBead(bead).IsShown() ? 1 : 0;
    EXPECT_EQ(counted, shown);
}

TEST_F(WizardProgram, CancelAfterApplyBringsTheDesignBack) {
    const CBeadCells before = m_view->m_pattern.GetPart(0).m_beads;
    const int kind = m_view->m_pattern.m_kind;
    CWizardSheet* sheet = OpenWizard();
    ASSERT_NE(sheet, nullptr);
    CPropertyPage* page = WalkToParameters(sheet, IDC_WIZ_TYPE_CLASSIC);
    page->SetDlgItemText(IDC_WIZ_NAME, "Rose");
    Choose(*page, IDC_WIZ_SIZE_IN_BEADS);
    page->SetDlgItemText(IDC_WIZ_WIDTH_BEADS, "10");
    page->SetDlgItemText(IDC_WIZ_HEIGHT_BEADS, "10");
    PickColor(*page, 0);
    Press(*page, IDC_WIZ_APPLY);
    ASSERT_NE(m_view->m_pattern.m_kind, kind);
    Press(*sheet, IDCANCEL);
    EXPECT_EQ(m_view->m_pWizardSheet, nullptr);
    EXPECT_EQ(m_view->m_pattern.m_kind, kind);
    const CBeadCells& after = m_view->m_pattern.GetPart(0).m_beads;
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(after[i].HasSameSubCells(before[i])) << i;
}

// A bead size typed before the kind is chosen and a colour picked before a look back at the palettes are what the
// design is made of: the main window's status bar gives the size of a star of 2 mm beads.
TEST_F(WizardProgram, TypedBeadSizeAndPickedColourMakeTheDesign) {
    ASSERT_TRUE(xi::HasXInput());
    CWizardSheet* sheet = ChooseNew();
    ASSERT_NE(sheet, nullptr);
    CPropertyPage* page = WalkByPointer(sheet, IDC_WIZ_TYPE_GEOMETRIC);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_GEOMETRIC);
    TypeInto(*page, IDC_WIZ_BEAD_HEIGHT, "2");
    ClickKind(*page, "Обычная звезда"); // five rays
    EXPECT_EQ(Shown(*page, IDC_WIZ_BEAD_HEIGHT), "2");
    EXPECT_EQ(Shown(*page, IDC_WIZ_BEAD_WIDTH), "2.90617");
    TypeInto(*page, IDC_WIZ_WIDTH_BEADS, "4");
    TypeInto(*page, IDC_WIZ_HOLE, "0");
    TypeInto(*page, IDC_WIZ_NAME, "Star");
    ClickColour(*page, 2);
    // A look at the palettes and back leaves the page as the user left it.
    Click(*sheet, ID_WIZBACK);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_PALETTE);
    Click(*sheet, ID_WIZNEXT);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_GEOMETRIC);
    EXPECT_EQ(Shown(*page, IDC_WIZ_BEAD_HEIGHT), "2");
    Click(*page, IDC_WIZ_APPLY);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << FirstBoxText();
    const CPattern& design = m_view->m_pattern;
    ASSERT_EQ(design.m_kind, 40);
    EXPECT_NEAR(design.GetPart(0).m_beadHeight * 25.4, 2.0, 1e-4);
    const CColorSet& palette = design.GetPart(0).m_palette;
    int red = 0;
    for (const CBeadCell& bead : design.GetPart(0).m_beads)
        red += palette.GetColor(bead.GetColorIndex())->GetColorRef() == RGB(250, 0, 0) ? 1 : 0;
    EXPECT_EQ(red, design.GetBeadCount()) << "every bead of the colour picked";
    Click(*sheet, ID_WIZNEXT);
    ASSERT_EQ(m_view->m_pWizardSheet, nullptr);

    // The same star built straight from 2 mm beads.
    CDesignParams params;
    params.m_kind = 40;
    params.m_ringCount = 7;
    params.m_beadHeight = 2.0 / 25.4;
    params.m_beadWidth = StarWidthFromHeight(40, params.m_beadHeight);
    CFillSpec fill;
    fill.m_effect = 1;
    CPattern expected;
    ASSERT_TRUE(expected.CreateFromParams(params, tools_test::Palette(), fill));
    double width = 0, height = 0;
    expected.GetPhysicalSize(width, height);
    const auto [shownWidth, shownHeight] = StatusBarSize();
    EXPECT_NEAR(shownWidth, width * 2.54, 0.011);
    EXPECT_NEAR(shownHeight, height * 2.54, 0.011);
}

// With a 3D ball open the classic page starts from the classic size typed last, not from the ball's; the status
// line the classic page wrote is not shown by the page that comes up next.
class WizardOnABall : public WizardProgram {
protected:
    CPattern StartDesign() const override {
        C3dBallCreation creation(tools_test::Geometric(21, 7));
        creation.SetDefaults();
        CPattern ball;
        EXPECT_TRUE(creation.Build(ball));
        return ball;
    }
};

TEST_F(WizardOnABall, PagesShowTheirOwnState) {
    ASSERT_TRUE(xi::HasXInput());
    ASSERT_EQ(m_view->m_pattern.m_kind, KIND_3D_BALL);
    CWizardSheet* sheet = ChooseNew();
    ASSERT_NE(sheet, nullptr);
    CPropertyPage* classic = WalkByPointer(sheet, IDC_WIZ_TYPE_CLASSIC);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_CLASSIC);
    // A first run: no size at all, none of the ball's.
    EXPECT_EQ(Shown(*classic, IDC_WIZ_WIDTH), "");
    EXPECT_EQ(Shown(*classic, IDC_WIZ_HEIGHT), "");
    ClickRadio(*classic, IDC_WIZ_SIZE_IN_BEADS);
    TypeInto(*classic, IDC_WIZ_WIDTH_BEADS, "15");
    TypeInto(*classic, IDC_WIZ_HEIGHT_BEADS, "40");
    TypeInto(*classic, IDC_WIZ_NAME, "Rose");
    Click(*classic, IDC_WIZ_APPLY);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << FirstBoxText();
    ASSERT_TRUE(IsPeyoteKind(m_view->m_pattern.m_kind));
    EXPECT_NE(StatusLine(sheet).find("(15 x "), std::string::npos) << StatusLine(sheet);
    Click(*sheet, IDCANCEL);
    ASSERT_EQ(m_view->m_pWizardSheet, nullptr);
    ASSERT_EQ(m_view->m_pattern.m_kind, KIND_3D_BALL);

    // The next wizard over the ball: the classic page shows the 15 x 40 beads typed before.
    sheet = ChooseNew();
    ASSERT_NE(sheet, nullptr);
    classic = WalkByPointer(sheet, IDC_WIZ_TYPE_CLASSIC);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_CLASSIC);
    EXPECT_EQ(StatusLine(sheet), "");
    EXPECT_EQ(Shown(*classic, IDC_WIZ_WIDTH_BEADS), "15");
    EXPECT_EQ(Shown(*classic, IDC_WIZ_HEIGHT_BEADS), "40");
    Click(*classic, IDC_WIZ_APPLY);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << FirstBoxText();
    const std::string built = StatusLine(sheet);
    EXPECT_NE(built.find("(15 x "), std::string::npos) << built;
    EXPECT_EQ(m_view->m_pattern.m_gridColumns, 15);
    EXPECT_EQ(m_view->m_pattern.m_gridRows, 40);

    // Back to the first page and on to the geometric one: it comes up without the classic page's line.
    Click(*sheet, ID_WIZBACK);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_PALETTE);
    EXPECT_EQ(StatusLine(sheet), "");
    Click(*sheet, ID_WIZBACK);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_PROJECT_TYPE);
    WalkByPointer(sheet, IDC_WIZ_TYPE_GEOMETRIC);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_GEOMETRIC);
    EXPECT_EQ(StatusLine(sheet), "");
    // And back to the classic page: the design it built is in the view, its line is written again by its Apply.
    Click(*sheet, ID_WIZBACK);
    Click(*sheet, ID_WIZBACK);
    classic = WalkByPointer(sheet, IDC_WIZ_TYPE_CLASSIC);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_CLASSIC);
    EXPECT_EQ(StatusLine(sheet), "");
    Click(*classic, IDC_WIZ_APPLY);
    EXPECT_EQ(StatusLine(sheet), built);
}

// A star's windows: the side the user chose and symmetric drawing.
class WizardOnAStar : public WizardProgram {
protected:
    CPattern StartDesign() const override {
        CDesignParams params;
        params.m_kind = 40;
        params.m_ringCount = 7;
        params.m_beadHeight = 0.1;
        params.m_beadWidth = StarWidthFromHeight(40, 0.1);
        CFillSpec fill;
        fill.m_fillColor = RGB(0, 250, 0);
        fill.m_colorIndex = 3;
        fill.m_effect = 1;
        CPattern star;
        EXPECT_TRUE(star.CreateFromParams(params, tools_test::Palette(), fill));
        return star;
    }
    std::vector<wxWindow*> StarWindows() const {
        return {dynamic_cast<wxWindow*>(m_view->m_pVisibleStarSideDlg),
                dynamic_cast<wxWindow*>(m_view->m_pSymPaintStarDlg)};
    }
    bool AllShown() const {
        for (wxWindow* window : StarWindows())
            if (window == nullptr || !xi::IsOnScreen(window))
                return false;
        return true;
    }
};

// Файл > Новый and then Cancel leaves the star's windows open where they stood, the side window showing the side
// the user chose, whether the wizard built a design meanwhile or not.
TEST_F(WizardOnAStar, CancelLeavesTheStarsWindowsAsTheyWere) {
    ASSERT_TRUE(xi::HasXInput());
    ASSERT_TRUE(xi::PumpUntil([this] { return m_view->m_pVisibleStarSideDlg != nullptr; }));
    auto* side = dynamic_cast<CVisibleStarSide*>(m_view->m_pVisibleStarSideDlg);
    ASSERT_NE(side, nullptr);
    ClickRadio(*side, IDC_STAR_BACK_SIDE);
    ASSERT_EQ(m_view->m_pattern.m_visibleSide, 1);
    ChooseFromMenu(ID_SYMMETRIC_DRAWING);
    ASSERT_TRUE(xi::PumpUntil([this] { return AllShown(); }));
    // Symmetric drawing where the user put it.
    wxWindow* symmetric = StarWindows()[1];
    const wxPoint put = symmetric->GetPosition() + wxPoint(-40, 60);
    symmetric->Move(put);
    ASSERT_TRUE(xi::PumpUntil([&] { return symmetric->GetPosition() == put; }));
    for (const bool applied : {false, true}) {
        SCOPED_TRACE(applied ? "after Apply" : "nothing applied");
        std::vector<wxPoint> before;
        for (wxWindow* window : StarWindows())
            before.push_back(window->GetPosition());
        CWizardSheet* sheet = ChooseNew();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(m_view->m_pVisibleStarSideDlg, nullptr);
        if (applied) {
            CPropertyPage* page = WalkByPointer(sheet, IDC_WIZ_TYPE_GEOMETRIC);
            ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_GEOMETRIC);
            ClickKind(*page, "Треугольник мозаики");
            TypeInto(*page, IDC_WIZ_NAME, "Triangle");
            Click(*page, IDC_WIZ_APPLY);
            ASSERT_EQ(m_view->m_pattern.m_kind, 21);
        }
        Click(*sheet, IDCANCEL);
        ASSERT_EQ(m_view->m_pWizardSheet, nullptr);
        EXPECT_EQ(m_view->m_pattern.m_kind, 40);
        ASSERT_TRUE(xi::PumpUntil([this] { return AllShown(); })) << "a window of the star stays closed";
        // Symmetric drawing where it stood; the side window takes its own place beside the
        // pane, clear of it, a moment after it opens.
        std::vector<wxPoint> after;
        xi::PumpUntil([&] {
            after.clear();
            for (wxWindow* window : StarWindows())
                after.push_back(window->GetPosition());
            return std::equal(after.begin() + 1, after.end(), before.begin() + 1);
        });
        for (size_t i = 1; i < before.size(); ++i)
            EXPECT_EQ(after[i], before[i]) << "window " << i << " at " << after[i].x << ", " << after[i].y;
        side = dynamic_cast<CVisibleStarSide*>(m_view->m_pVisibleStarSideDlg);
        ASSERT_NE(side, nullptr);
        EXPECT_TRUE(dynamic_cast<wxRadioButton*>(side->GetDlgItem(IDC_STAR_BACK_SIDE))->GetValue());
        EXPECT_EQ(m_view->m_pattern.m_visibleSide, 1);
    }
    EXPECT_TRUE(m_boxes.Boxes().empty()) << FirstBoxText();
}


// The window's frame as the X server holds it: where the user sees it and aims a click.
wxRect FrameOnScreen(wxWindow* window) {
    GdkWindow* made = window->GetHandle() != nullptr ? gtk_widget_get_window(window->GetHandle()) : nullptr;
    GdkRectangle frame{};
    if (made != nullptr)
        gdk_window_get_frame_extents(made, &frame);
    return wxRect(frame.x, frame.y, frame.width, frame.height);
}

// The side window comes up where it stays, as the program starts on the star and again after Файл > Новый and
// Cancel: from its first mapping on its frame does not move while the star settles in the view, so a click aimed
// at it lands on it. The frame is watched for as long as the window placed late would take to move.
TEST_F(WizardOnAStar, TheSideWindowComesUpWhereItStays) {
    ASSERT_TRUE(xi::HasXInput());
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "after the wizard's Cancel" : "at start");
        if (reopened) {
            CWizardSheet* sheet = ChooseNew();
            ASSERT_NE(sheet, nullptr);
            Click(*sheet, IDCANCEL);
            ASSERT_EQ(m_view->m_pWizardSheet, nullptr);
        }
        wxWindow* side = nullptr;
        ASSERT_TRUE(xi::PumpUntil([&] {
            side = dynamic_cast<wxWindow*>(m_view->m_pVisibleStarSideDlg);
            return side != nullptr && xi::IsOnScreen(side);
        }));
        const wxRect first = FrameOnScreen(side);
        wxRect now = first;
        xi::PumpUntil([&] { return (now = FrameOnScreen(side)).GetPosition() != first.GetPosition(); }, 3000);
        EXPECT_EQ(now.GetPosition(), first.GetPosition())
            << "mapped at " << first.x << ", " << first.y << ", then moved to " << now.x << ", " << now.y;
    }
}

} // namespace
