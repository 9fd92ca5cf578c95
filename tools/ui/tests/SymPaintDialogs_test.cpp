// The symmetric-drawing windows and the forbidden-zone selection over a real design view.
#include "controls/ui/ButtonWindows.h"
#include "design/Pattern.h"
#include "design/SymPaintData.h"
#include "design/tests/DesignFileTestSupport.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/ui/RegisteredMessages.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/ui/WxWindowHandle.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "tools/tests/ToolsTestSupport.h"
#include "tools/ui/BeadSelectorDlg.h"
#include "tools/ui/SymPaintDialogs.h"
#include "tools/ui/ToolsWindowServices.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

using platform::uitest::ClickButton;
using platform::uitest::PumpEvents;

// Gives the tools the design view and control pane they ask the main frame for. Both pointers are
// null until SetUp fills them and are not owned here: the wxFrame that is their parent destroys
// them.
struct CFakeFrame : IMainFrame {
    platform::WindowHandle GetStatusBar() override { return {}; }
    void ClearStatusInfo() override {}
    platform::WindowHandle GetDesignView() override { return platform::ToWindowHandle(view); }
    platform::WindowHandle GetControlPane() override { return platform::ToWindowHandle(pane); }
    void EnableClose(bool) override {}
    wxWindow* view = nullptr;
    wxWindow* pane = nullptr;
};

class SymPaintWindows : public design_test::WithStore {
protected:
    void SetUp() override {
        WithStore::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("view"), wxPoint(0, 0), wxSize(640, 480));
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        view = new CTabView(frame);
        sizer->Add(view, 1, wxEXPAND);
        // The fake frame is filled before it is installed, so whoever asks it for the view through
        // the interface gets a real window from the start.
        m_frame.view = view;
        m_frame.pane = new wxWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(100, 100));
        sizer->Add(m_frame.pane, 0, wxEXPAND);
        frame->SetSizer(sizer);
        // The hook set keeps both registrations until TearDown clears it. The interfaces hold the
        // address of m_frame, which therefore has to outlive them.
        m_hooks.Add(InstallMainFrameInterfaces(&m_frame, nullptr));
        m_hooks.Add(RegisterToolsServices(&GetToolsWindowServices()));
        frame->Show();
        PumpEvents();
    }
    void TearDown() override {
        // Destroying a top-level wx window is deferred to idle time. The events are pumped here so
        // that the windows go while the frame and tools services are still installed; only then
        // are the hooks and the store taken down.
        frame->Destroy();
        PumpEvents();
        m_hooks.Clear();
        WithStore::TearDown();
    }
    void Show(CPattern design) {
        // The topology maps belong to the beads just moved in and are rebuilt before drawing. The
        // undo history is emptied so that CanUndo later speaks only of the test's own steps.
        view->m_pattern = std::move(design);
        view->m_pattern.RebuildTopologyMaps();
        view->ResetUndo();
        // A failure here leaves Show, not the test that called it.
        ASSERT_TRUE(view->RenderPattern(nullptr, true, CString()));
        PumpEvents();
    }
    int Color(int bead) { return view->m_pattern.GetPart(0).GetBead(bead).GetColorIndex(); }

    platform::HookSet m_hooks;
    CFakeFrame m_frame;
    wxFrame* frame = nullptr;
    CTabView* view = nullptr;
};

TEST_F(SymPaintWindows, FlatDesignPaintsFourBeadsAndPicksTheCentre) {
    Show(design_file_test::Loom(9, 9));
    ASSERT_TRUE(GetToolsServices()->CanToggleSymmetricPaint());
    ASSERT_TRUE(GetToolsServices()->ToggleSymmetricPaint());
    auto* dialog = dynamic_cast<CSymPaintClassicDlg*>(view->m_pSymPaintClassicDlg);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(view->GetSymmetricPaint(), dialog);
    // A bead's index is row * 9 + column, so the starting centre is bead 31.
    EXPECT_EQ(view->m_pattern.m_symmetrySetting, 3 * 9 + 4); // (4, 3)

    // Bead (1, 1) and its three reflections about (4, 3), in one undo step.
    const int painted = 10, reflections[] = {16, 46, 52};
    const int before = Color(painted);
    // Gives an index from 0 to 2 that differs from the old one, so the paint is sure to be
    // visible: 2 becomes 0, for instance.
    const int color = (before + 1) % 3;
    ASSERT_TRUE(view->PaintCells({CIntPair(0, painted)}, color));
    EXPECT_EQ(Color(painted), color);
    for (int bead : reflections)
        EXPECT_EQ(Color(bead), color) << bead;
    // A single undo has to bring back the painted bead and its three reflections together.
    view->Undo();
    EXPECT_FALSE(view->GetUndo().CanUndo()) << "one step";
    EXPECT_EQ(Color(painted), before);
    for (int bead : reflections)
        EXPECT_EQ(Color(bead), design_file_test::Loom(9, 9).GetPart(0).GetBead(bead).GetColorIndex()) << bead;

    // "Центр..." and a release over bead (3, 3): the centre moves, nothing is painted and the centre window goes.
    ClickButton(dialog->GetDlgItem(CSymPaintClassicDlg::IDC_CENTER));
    ASSERT_TRUE(
        platform::uitest::PumpUntil([] { return platform::uitest::ShownTopLevel<CSelectCenterDlg>() != nullptr; }));
    EXPECT_TRUE(dialog->IsPickingCenter());
    CBeadHit hit;
    hit.m_part = 0;
    // Bead 30, one column left of the old centre 31, so a centre that did not move would be
    // noticed.
    hit.m_beadIndex = 3 * 9 + 3;
    EXPECT_FALSE(dialog->OnViewLButtonUp(hit));
    EXPECT_EQ(view->m_pattern.m_symmetrySetting, 30);
    EXPECT_TRUE(
        platform::uitest::PumpUntil([] { return platform::uitest::ShownTopLevel<CSelectCenterDlg>() == nullptr; }));
    // No step was added: the undone paint still waits to be redone.
    EXPECT_FALSE(view->GetUndo().CanUndo());
    EXPECT_TRUE(view->GetUndo().CanRedo());

    // The command again closes the window and clears the view's pointers.
    ASSERT_TRUE(GetToolsServices()->ToggleSymmetricPaint());
    PumpEvents();
    EXPECT_EQ(view->m_pSymPaintClassicDlg, nullptr);
    EXPECT_EQ(view->GetSymmetricPaint(), nullptr);
}

TEST_F(SymPaintWindows, StarPaintsEveryRayAndReportsTheRay) {
    Show(tools_test::Geometric(41, 5));
    ASSERT_TRUE(GetToolsServices()->ToggleSymmetricPaint());
    auto* dialog = dynamic_cast<CSymPaintStarDlg*>(view->m_pSymPaintStarDlg);
    ASSERT_NE(dialog, nullptr);
    int bead = -1;
    // The first number of the location is the ray and the last the side, as the loop below uses
    // them. The lookup turns the cell into a bead index and fails if the design has no such cell.
    ASSERT_TRUE(view->m_pattern.m_starCellMap.FindCell(CStarCellLocation(2, 0, 0, -1, 0), bead));
    EXPECT_EQ(dialog->FindRayOfBead(0, bead), 2);
    ASSERT_TRUE(view->PaintCells({CIntPair(0, bead)}, 3));
    // Six rays with two sides each make twelve cells. One bead of ray 2, side 0 was painted, so
    // the other eleven can have the colour only by repetition and mirroring.
    for (int ray = 0; ray < 6; ++ray)
        for (int side : {0, 1}) {
            int other = -1;
            ASSERT_TRUE(view->m_pattern.m_starCellMap.FindCell(CStarCellLocation(ray, 0, 0, -1, side), other));
            EXPECT_EQ(Color(other), 3) << ray << " " << side;
        }
    dialog->CloseToolWindow();
    PumpEvents();
    EXPECT_EQ(view->m_pSymPaintStarDlg, nullptr);
}

TEST_F(SymPaintWindows, ARingDesignMissingBeadsIsRefusedAndNothingIsStored) {
    CPattern triangle = tools_test::Geometric(KIND_PEYOTE_TRIANGLE, 4);
    // One bead too few for the kind's geometry. It is removed before Show so that the maps are
    // built from the damaged design.
    triangle.GetPart(0).m_beads.pop_back();
    Show(std::move(triangle));
    // The command reports success even though the design is refused. The refusal shows as a
    // message box and a cleared window pointer, for which up to five rounds of events are allowed.
    ASSERT_TRUE(GetToolsServices()->ToggleSymmetricPaint());
    for (int i = 0; i < 5 && view->m_pSymPaintAllDlg != nullptr; ++i)
        PumpEvents();
    EXPECT_EQ(view->m_pSymPaintAllDlg, nullptr);
    // Guards the call to back(), which is undefined on an empty list.
    ASSERT_FALSE(m_boxes.Boxes().empty());
    EXPECT_EQ(m_boxes.Boxes().back().text, design_test::Cp("Дизайн не имеет правильный геометрический формат.\n"
                                                           "Данная функция не доступна."));
    std::vector<BYTE> bytes;
    // A refused window must leave neither its data nor its main mode in the store, or the next
    // window would start from them.
    EXPECT_FALSE(design_test::ReadProgramValue(CSymPaintData::kValueName, bytes));
    EXPECT_FALSE(design_test::ReadProgramValue("SerializeSymPaintAllDlgMainMode", bytes));
}

TEST_F(SymPaintWindows, TheHoneycombRepeatsAndLeavesRepeatStored) {
    // A stored mode of 1 is in place before the window opens. The honeycomb has to open in repeat
    // in spite of it and to replace it with 0 on closing.
    const int32_t mirror = 1;
    ASSERT_TRUE(design_test::WriteProgramValue("SerializeSymPaintAllDlgMainMode", &mirror, sizeof mirror));
    Show(tools_test::Geometric(KIND_HONEYCOMB, 3));
    ASSERT_TRUE(GetToolsServices()->ToggleSymmetricPaint());
    auto* dialog = dynamic_cast<CSymPaintHexagonDlg*>(view->m_pSymPaintAllDlg);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetDlgItem(CSymPaintAllDlg::IDC_MIRROR), nullptr);
    EXPECT_TRUE(dialog->GetDlgItem(CSymPaintAllDlg::IDC_MIRROR)->IsEnabled()) << "repeat: the ring's choices are open";
    dialog->CloseToolWindow();
    PumpEvents();
    std::vector<BYTE> bytes;
    ASSERT_TRUE(design_test::ReadProgramValue("SerializeSymPaintAllDlgMainMode", bytes));
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0) << "the round window opens in repeat after a honeycomb";
}

TEST_F(SymPaintWindows, ForbiddenZoneMarksAndHandsTheZoneBackOnOk) {
    Show(design_file_test::Loom(4, 3));
    // Tool and tab are set on the classes, not on a window, so they outlast a dialog. Setting them
    // first keeps the test independent of what ran before.
    CBeadSelector::SetCurrentTool(SELECTOR_TOOL_PENCIL);
    CForbiddenZoneSelector::SetCurrentTab(ZONE_TAB_MARK);
    auto* owner = new wxWindow(frame, wxID_ANY);
    int completed = 0;
    // Each message raises the count, so the final check finds a missing message as well as a
    // doubled one.
    kMsgSelectForbiddenCompleted.SetHandler(owner, [&](WPARAM, LPARAM) -> LRESULT { return ++completed; });
    CColorGroups zone;
    // The zone is the caller's variable and is filled when OK is pressed, so it has to live longer
    // than the window, which is not modal.
    ASSERT_TRUE(GetToolsServices()->OpenSelectForbidden(zone, platform::ToWindowHandle(owner)));
    auto* dialog = dynamic_cast<CSelectForbiddenDlg*>(view->m_pSelectForbiddenDlg);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(platform::uitest::ChildrenOf<CToolbarButton>(dialog).size(), 3u);
    CBeadHit hit;
    hit.m_part = 0;
    hit.m_beadIndex = 5;
    hit.m_subCellIndex = 0;
    // The hit is handed straight to the dialog. The bead comes from the hit, so the point can stay
    // at its default.
    dialog->OnViewLButtonDown(true, hit, MK_LBUTTON, CPoint());
    EXPECT_EQ(dialog->GetDlgItemText(CSelectForbiddenDlg::IDC_COUNT), "1");
    ClickButton(dialog->GetDlgItem(IDOK));
    PumpEvents();
    // OK has to clear both the window pointer and the view's bead selector; one left behind would
    // refer to a closed window.
    EXPECT_EQ(view->m_pSelectForbiddenDlg, nullptr);
    EXPECT_EQ(view->GetBeadSelector(), nullptr);
    EXPECT_EQ(zone.size(), 1u);
    EXPECT_EQ(completed, 1);
}

} // namespace
