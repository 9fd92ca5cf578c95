// Every topology the wizard offers: made, one bead painted, saved, opened again and exported as a picture, with
// no message box on the way; each picture shows beads (more than two colours). The bell is shaped in its
// template window after the wizard; the 3D ball, which the wizard does not offer, is folded from a triangle the
// wizard made.
#include "journeys/JourneySupport.h"
#include "journeys/WizardSteps.h"

#include "app/ui/MainFrame.h"
#include "design/PatternKind.h"
#include "output/ui/ExportDialogs.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/BellTemplateDesign.h"
#include "tools/ui/JungleBellDlg.h"
#include "tools/ui/ToolDialogs.h"
#include "view/CtrlPaneRules.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/TabView.h"

#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"

#include "platform/CodePage.h"
#include "platform/ui/testing/ModalDriver.h"
#include "platform/ui/testing/DialogScript.h"

#include <gtest/gtest.h>

namespace {

using namespace journey;
using platform::uitest::PumpEvents;

struct Topology {
    const char* name;
    int kind;
    bool geometric;
    const char* rows; // rows, or the width in beads of a flat design
    const char* hole; // hole or pod sides; empty where the field is greyed
    int made = -1;    // the kind the journey ends with, when another than the wizard's
};

// Test names and failure messages name the topology.
void PrintTo(const Topology& t, std::ostream* os) {
    *os << t.name;
}

const Topology kTopologies[] = {
    {"Brick", KIND_BRICK, false, "12", ""},
    {"Triangle", KIND_PEYOTE_TRIANGLE, true, "4", ""},
    {"Square", KIND_TWISTED_SQUARE, true, "4", ""},
    {"Pentagon", 23, true, "4", ""},
    {"Star", 40, true, "4", "0"},
    {"DoubleStar", 112, true, "4", "0"},
    {"Honeycomb", KIND_HONEYCOMB, true, "4", ""},
    {"Pod", KIND_POD, true, "4", "2"},
    {"Bell", KIND_BELL, true, "6", ""},
    {"Ball", KIND_PEYOTE_TRIANGLE, true, "3", "", KIND_3D_BALL},
};

// The image size warning, whenever the export shows it, answered with OK; any other modal window fails the
// journey, named by its caption.
class CAcceptSizeWarning : public platform::uitest::IModalDriver {
public:
    CAcceptSizeWarning() : m_installed(platform::uitest::InstallModalDriver(this)) {}
    void Drive(platform::uitest::IModalWindow& window) override {
        wxWindow* shown = window.GetModalWindow();
        if (window.GetModalTemplateId() != CWarnImageSizeDlg::IDD) {
            ADD_FAILURE() << "modal dialog " << window.GetModalTemplateId() << " \""
                          << (shown != nullptr ? shown->GetLabel().utf8_string() : "") << "\" was not expected";
            return;
        }
        platform::uitest::ClickButton(platform::uitest::ScriptControl(window, IDOK));
    }

private:
    platform::ScopedHook<platform::uitest::IModalDriver*> m_installed;
};

// The wizard from the menu to Finish with the journeys' palette "Kelvra".
void MakeDesign(CStitchoraRun& stitchora, const Topology& t) {
    stitchora.Command(ID_FILE_NEW);
    CWizardSheet* sheet = OpenedWizard(stitchora.View());
    ASSERT_NE(sheet, nullptr);
    ChooseProjectType(sheet, t.geometric ? IDC_WIZ_TYPE_GEOMETRIC : IDC_WIZ_TYPE_CLASSIC);
    auto* palettes = dynamic_cast<wxListCtrl*>(sheet->GetActivePage()->GetDlgItem(CWiz_2B_SelectPalette::IDC_PALETTES));
    ASSERT_NE(palettes, nullptr);
    palettes->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    PumpEvents();
    PressNext(sheet);
    if (t.geometric) {
        ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_GEOMETRIC);
        FillGeometricPage(sheet, t.kind, t.rows, t.hole, t.name, 4);
    } else {
        ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_CLASSIC);
        FillClassicPage(sheet, t.name, t.kind, std::atoi(t.rows), std::atoi(t.rows), 4);
    }
    // The bell finishes the wizard from its Apply; the others with Next.
    if (OpenedWizard(stitchora.View()) != nullptr)
        PressNext(sheet);
    PumpEvents();
    EXPECT_EQ(OpenedWizard(stitchora.View()), nullptr) << t.name;
}

// The bell's template window, which the wizard's Apply opened: a template of 5 columns, 4 rows above the gap of
// 2 and 3 below, the top two beads of its second column taken away, the bell made from it, the window closed.
void ShapeBell(CStitchoraRun& stitchora, CScreenshots& shots) {
    CTabView* view = stitchora.View();
    auto* bell = dynamic_cast<C3DJungleBellDlg*>(view->m_pBellDlg);
    ASSERT_NE(bell, nullptr) << "the wizard opens the bell's window";
    MakeBellTemplate(bell);
    ASSERT_EQ(view->m_pattern.m_kind, KIND_BELL_TEMPLATE);
    view->Update();
    PumpEvents();
    ClickBead(view, 2 * 5 + 1);
    EXPECT_FALSE(view->m_pattern.GetPart(0).GetBead(1).IsShown());
    EXPECT_TRUE(view->m_pattern.GetPart(0).GetBead(11).IsShown());
    shots.Take("bell-template");
    platform::uitest::ClickButton(bell->GetDlgItem(C3DJungleBellDlg::IDC_CREATE_BELL));
    PumpEvents();
    EXPECT_EQ(view->m_pattern.m_kind, KIND_BELL);
    platform::uitest::ClickButton(bell->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(view->m_pBellDlg, nullptr);
}

// The triangle folded into a 3D ball by its command, the spacers' window taken as it opens.
void FoldBall(CStitchoraRun& stitchora) {
    platform::uitest::CDialogScript script;
    script.When(C3dBallSpacers::IDD).Press(IDOK).Press(IDCANCEL);
    stitchora.Command(ID_BALL_3D);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(script.Recorder().Boxes().empty());
}

class EveryTopology : public ::testing::TestWithParam<Topology> {};

TEST_P(EveryTopology, MadePaintedSavedReopenedAndExported) {
    const Topology& t = GetParam();
    const int made = t.made >= 0 ? t.made : t.kind;
    CJourneyHome home(std::string("topology-") + t.name);
    CStrictBoxes boxes;
    CScreenshots shots(std::string("topology-") + t.name);
    ASSERT_TRUE(WriteJourneyPalettes(home.Files() / "Journey.txt"));
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start());
    stitchora.Frame()->SetSize(wxRect(0, 0, 1200, 900));
    {
        MakeDesign(stitchora, t);
        CTabView* view = stitchora.View();
        if (t.kind == KIND_BELL)
            ShapeBell(stitchora, shots);
        else if (made == KIND_3D_BALL)
            FoldBall(stitchora);
        ASSERT_TRUE(view->HasDesign());
        EXPECT_EQ(view->m_pattern.m_kind, made);

        // One bead painted red with the pencil.
        Click(stitchora.Frame()->GetCtrlPane()->GetControl(IDC_PANE_TOOL_PENCIL));
        ASSERT_TRUE(stitchora.Frame()->GetCtrlPane()->GetColorList()->SelectByMfgCode("R1"));
        ClickBead(view, 0);
        EXPECT_EQ(view->m_pattern.GetPart(0).GetBead(0).GetColorIndex(), 0);
        shots.Take("painted");

        // Saved, then opened again through the open dialog.
        const fs::path design = home.Files() / (std::string(t.name) + ".wvd");
        {
            platform::uitest::CScriptedCommonDialogs dialogs;
            dialogs.ChooseFile(design.string());
            stitchora.Command(ID_FILE_SAVE_AS);
            EXPECT_TRUE(dialogs.Done());
        }
        ASSERT_TRUE(fs::exists(design));
        {
            platform::uitest::CScriptedCommonDialogs dialogs;
            // The open dialog opens what its preview read: the file is selected first, then chosen.
            dialogs.ChooseFiles({design.string()}, 0, {design.string()});
            stitchora.Command(ID_FILE_OPEN);
            EXPECT_TRUE(dialogs.Done());
        }
        ASSERT_TRUE(view->HasDesign());
        EXPECT_EQ(view->m_pattern.m_kind, made);
        EXPECT_EQ(view->m_pattern.GetPart(0).GetBead(0).GetColorIndex(), 0);

        // Its picture, read back by netpbm: beads of more than two colours.
        const fs::path picture = home.Files() / (std::string(t.name) + ".png");
        {
            // The picture at the export's resolution is larger than the size the user allowed: the warning
            // shows, and OK takes its larger maximum.
            platform::uitest::CScriptedCommonDialogs dialogs;
            CAcceptSizeWarning warning;
            dialogs.ChooseFile(picture.string(), 2); // "PNG"
            stitchora.Command(ID_EXPORT_PICTURE);
            EXPECT_TRUE(dialogs.Done());
        }
        const DecodedPicture decoded = DecodePng(picture);
        ASSERT_TRUE(decoded.ok) << picture;
        EXPECT_GT(decoded.width, 50);
        EXPECT_GT(decoded.height, 50);
        EXPECT_GT(decoded.colors, 2u);
        fs::copy_file(picture,
                      fs::path(STITCHORA_ARTIFACTS_DIR) / "journeys" / ("topology-" + picture.filename().string()),
                      fs::copy_options::overwrite_existing);
    }
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(stitchora.Quit());
}

INSTANTIATE_TEST_SUITE_P(Journeys, EveryTopology, ::testing::ValuesIn(kTopologies),
                         [](const ::testing::TestParamInfo<Topology>& info) { return std::string(info.param.name); });

} // namespace
