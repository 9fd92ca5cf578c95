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
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/BellTemplateDesign.h"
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

#include <gtest/gtest.h>
#include <wx/imaglist.h>
#include <wx/radiobut.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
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
        // The design open before the wizard: a small triangle whose beads the Cancel must bring back.
        m_design = platform::FromOsPath((m_dir / "Before.wvd").string());
        CPattern before = tools_test::Geometric(21, 3);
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

    fs::path m_dir;
    CString m_design;
    platform::HookSet m_hooks;
    platform::CMessageBoxRecorder m_boxes;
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

} // namespace
