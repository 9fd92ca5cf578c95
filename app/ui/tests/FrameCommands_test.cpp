// The frame's commands through the real start-up with a small loom design: bead shapes, contours, marks by the
// right button, the picture export through a test's export dialog (from the menu and from the show-only-colours
// window), the palette editor and the link.
#include "app/ui/App.h"
#include "app/ui/MainFrame.h"
#include "app/ui/tests/ProgramFixture.h"

#include "design/DesignFile.h"
#include "design/Pattern.h"
#include "foundation/AppData.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "imaging/Image.h"
#include "imaging/ImageType.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Link.h"
#include "platform/SettingsStore.h"
#include "platform/testing/MemoryClipboard.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/RecordingOpener.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/OutputServices.h"
#include "view/PatternImageOverlay.h"
#include "view/ToolWindows.h"
#include "view/ToolsServices.h"
#include "view/UpperServices.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/DisplayOnlyColorsDialog.h"
#include "view/ui/PlainColorList.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <wx/app.h>

namespace fs = std::filesystem;
using platform::uitest::PumpEvents;

namespace {

CPattern MakeExportLoom() {
    CColorSet palette;
    for (int i = 0; i < 4; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(RGB(50 * i, 200 - 40 * i, 30)), "C" + std::to_string(i)));
    CPattern d;
    d.Clear(palette, true);
    d.m_kind = 0;
    d.m_name = "Loom";
    d.m_physicalWidth = 0.4;
    d.m_physicalHeight = 0.3;
    d.m_renderPixelBudget = 400 * 300;
    d.m_withoutOriginal = 1;
    d.m_beadEffect = 12;
    d.ShowContour(false);
    CDesignPart& part = d.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            CBeadCell bead((column + 0.5) / 4, (row + 0.5) / 3);
            CBeadSubCell s;
            s.m_colorIndex = column;
            s.m_shown = 1;
            bead.m_subCells.push_back(s);
            part.m_beads.push_back(bead);
        }
    d.m_imageExportParam.SetResolution(100);
    d.m_imageExportParam.m_colorMapPosition = 2;
    d.m_imageExportParam.m_imageType = ImageTypeCode::Png;
    return d;
}

// A stand-in of the picture export's dialog, which lives above the frame: the frame's side of the export only.
class ExportDialog : public IOutputServices {
public:
    bool HasOutput(UINT command) const override { return command == ID_EXPORT_PICTURE; }
    bool ChooseExportFile(CPattern&, UINT, const CString&, const CString&, CString& chosen,
                          platform::WindowHandle) override {
        chosen = path;
        return true;
    }
    CString path;
};

class FrameCommands : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("stitchora-frame-commands-" + std::to_string(getpid()));
        program_test::UsePrivateFolders(m_dir, m_hooks);
        m_design = platform::FromOsPath((m_dir / "Loom.wvd").string());
        CDesignSaveResult result;
        CPattern design = MakeExportLoom();
        ASSERT_TRUE(WriteDesignFile(design, m_design, nullptr, result));
        ASSERT_TRUE(m_app.InitInstance(program_test::ProgramOptions(m_design)));
        PumpEvents();
        m_frame = m_app.GetMainFrame();
        ASSERT_NE(m_frame, nullptr);
        m_view = m_frame->GetTabView();
        ASSERT_TRUE(m_view->HasDesign());
    }
    void TearDown() override {
        if (m_frame != nullptr) {
            m_view->m_pattern.SetModified(false);
            m_frame->Close();
            PumpEvents();
            m_app.ExitInstance();
        }
        m_hooks.Clear();
        fs::remove_all(m_dir);
    }
    CCmdUI Update(UINT id) {
        CCmdUI ui(id);
        m_frame->Commands().Update(ui);
        return ui;
    }
    void RightClick(int bead, bool ctrl) {
        const CRect r = GetBeadWindowRect(m_view->m_pattern, m_view->GetPatternImageView()->GetDrawRect(), 0, bead);
        wxMouseEvent event(wxEVT_RIGHT_DOWN);
        event.SetPosition(wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        event.SetControlDown(ctrl);
        event.SetEventObject(m_view);
        m_view->GetEventHandler()->ProcessEvent(event);
    }

    fs::path m_dir;
    CString m_design;
    platform::HookSet m_hooks;
    platform::CMessageBoxRecorder m_boxes;
    platform::CMemoryClipboard m_clipboard;
    // The desktop's opener as the program starts it, writing down what it was asked to open.
    platform::testing::RecordingOpener m_opener;
    CApp m_app;
    CMainFrame* m_frame = nullptr;
    CTabView* m_view = nullptr;
};

TEST_F(FrameCommands, ShapesAndContoursRenderOnlyOnAChange) {
    ASSERT_EQ(m_view->m_pattern.m_beadEffect, 12);
    EXPECT_EQ(Update(ID_SHAPE_FLAT_SQUARE).Check(), 1);
    EXPECT_EQ(Update(ID_SHAPE_SQUARE).Check(), 0);
    const IPatternImageView* before = m_view->GetPatternImageView();
    m_frame->ExecuteCommand(ID_SHAPE_SQUARE);
    EXPECT_EQ(m_view->m_pattern.m_beadEffect, 11);
    const IPatternImageView* once = m_view->GetPatternImageView();
    EXPECT_NE(once, before);
    m_frame->ExecuteCommand(ID_SHAPE_SQUARE);
    EXPECT_EQ(m_view->GetPatternImageView(), once);
    EXPECT_EQ(Update(ID_SHAPE_SQUARE).Check(), 1);

    m_frame->ExecuteCommand(ID_VIEW_BEAD_OUTLINE);
    EXPECT_TRUE(m_view->m_pattern.IsContourShown());
    EXPECT_EQ(Update(ID_VIEW_BEAD_OUTLINE).Check(), 1);
    m_frame->ExecuteCommand(ID_VIEW_BEAD_OUTLINE);
    EXPECT_FALSE(m_view->m_pattern.IsContourShown());
}

TEST_F(FrameCommands, CommandsWithoutTheirWindowsAreGreyed) {
    EXPECT_FALSE(*Update(ID_SYMBOLS_SETUP).Enabled()); // the palette symbols sheet
    EXPECT_FALSE(*Update(ID_REPLACE_COLOR).Enabled()); // the colour group window
    EXPECT_FALSE(*Update(ID_EXPORT_PICTURE).Enabled());
    EXPECT_TRUE(*Update(ID_VIEW_BEAD_OUTLINE).Enabled());
    EXPECT_TRUE(*Update(ID_PALETTE_EDITOR).Enabled());
    // The design tools' windows registered by the program itself are absent in this start-up.
    EXPECT_FALSE(*Update(ID_DESIGN_PROPERTIES).Enabled());
}

// A stand-in of the tools' wizard that makes its design at once and finishes as the real one does, through what
// the frame gave it: the frame's side only (the program's own wizard is driven in journeys/wiring).
class InstantWizard : public IToolsServices {
public:
    bool HasNewDesignWizard() const override { return true; }
    bool RunNewDesignWizard(CTabViewCore& view, CTabViewToolWindows&, const CNewDesignWizardFrame& frame) override {
        CPattern design = MakeExportLoom();
        design.m_name = "Fern";
        for (int i = 0; i < design.GetPart(0).m_palette.GetColorCount(); ++i)
            design.GetPart(0).m_palette.GetColor(i)->m_mfgCode = "N" + std::to_string(i);
        view.m_pattern = design;
        if (frame.updateToolbarForKind)
            frame.updateToolbarForKind();
        return true;
    }
};

TEST_F(FrameCommands, AStandInWizardsFinishedDesignReachesThePane) {
    InstantWizard wizard;
    const auto registered = RegisterToolsServices(&wizard);
    IPaneColorList* colors = m_frame->GetCtrlPane()->GetColorList();
    ASSERT_NE(colors, nullptr);
    EXPECT_FALSE(colors->SelectByMfgCode("N1"));
    m_frame->UpdateCommandUI();
    ASSERT_TRUE(m_frame->ExecuteCommand(ID_FILE_NEW));
    PumpEvents();
    // The pane lists the new design's colours, so they can be painted with; the title names it.
    EXPECT_TRUE(colors->SelectByMfgCode("N1"));
    EXPECT_EQ(platform::FromWx(m_frame->GetTitle()).substr(0, 4), "Fern");
}

TEST_F(FrameCommands, CtrlRightClickMarksAndUnmarks) {
    GetAppData()->nRightClickMode = 0;
    RightClick(5, true);
    EXPECT_TRUE(m_view->m_pattern.IsColorInGroup(0, 5, 0));
    RightClick(5, true);
    EXPECT_FALSE(m_view->m_pattern.IsColorInGroup(0, 5, 0));
    // A plain right click only picks the colour.
    RightClick(6, false);
    EXPECT_FALSE(m_view->m_pattern.HasColorGroups());
}

TEST_F(FrameCommands, PictureExportWritesWhatAStandInDialogAsks) {
    ExportDialog dialog;
    dialog.path = platform::FromOsPath((m_dir / "out.jpg").string());
    const auto registered = RegisterOutputServices(&dialog);
    EXPECT_TRUE(*Update(ID_EXPORT_PICTURE).Enabled());
    m_frame->ExecuteCommand(ID_EXPORT_PICTURE);
    const CString png = platform::FromOsPath((m_dir / "out.png").string());
    ASSERT_EQ(m_opener.Targets(), std::vector<CString>{png});
    CImage picture;
    ASSERT_TRUE(picture.LoadWithKit(png));
    EXPECT_EQ(picture.GetWidth(), 40);
    EXPECT_EQ(picture.GetHeight(), 30);
    for (const auto& entry : fs::recursive_directory_iterator(m_dir))
        EXPECT_NE(entry.path().extension(), ".bmp") << entry.path();
    EXPECT_TRUE(m_view->HasDesign());
}

TEST_F(FrameCommands, TheShowOnlyColoursWindowExportsTheWashedPictureThroughAStandInDialog) {
    ExportDialog dialog;
    const auto registered = RegisterOutputServices(&dialog);
    const auto exportTo = [&](const char* name) {
        dialog.path = platform::FromOsPath((m_dir / name).string());
        return dialog.path;
    };
    const auto pixel = [](const CString& path, int x, int y) {
        CImage picture;
        COLORREF color = 0;
        EXPECT_TRUE(picture.LoadWithKit(path) && picture.GetPixelColor(x, y, color)) << path;
        return color;
    };
    const CString plain = exportTo("plain.png");
    m_frame->ExecuteCommand(ID_EXPORT_PICTURE);

    CDisplayOnlyColorsDialog* only = OpenDisplayOnlyColorsDialog(m_view, m_frame);
    ASSERT_NE(only, nullptr);
    PumpEvents();
    only->GetColorList()->SelectRow(1);
    only->Refresh();
    const CString washed = exportTo("washed.png");
    platform::uitest::ClickButton(only->GetDlgItem(CDisplayOnlyColorsDialog::IDC_SAVE));
    PumpEvents();
    ASSERT_EQ(m_opener.Targets(), (std::vector<CString>{plain, washed}));
    // Column 1 holds the chosen colour; column 0 is washed out.
    EXPECT_EQ(pixel(washed, 15, 15), pixel(plain, 15, 15));
    EXPECT_NE(pixel(washed, 5, 15), pixel(plain, 5, 15));
    EXPECT_TRUE(only->IsShown()) << "the window stays open after the export";
    only->CloseToolWindow();
    PumpEvents();
}

// A stand-in of the tools' rotate and reflect dialog: the frame's side only.
class RotateDialog : public IToolsServices {
public:
    bool HasTool(UINT command) const override { return command == ID_REFLECT_ROTATE; }
    int RunRotateReflect(CToolsCall&) override {
        ++runs;
        return answer;
    }
    int answer = IDCANCEL;
    int runs = 0;
};

TEST_F(FrameCommands, RotateAndReflectEmptiesTheUndoOnlyOnAStandInDialogsOk) {
    RotateDialog dialog;
    const auto registered = RegisterToolsServices(&dialog);
    const CPattern before(m_view->m_pattern);
    m_view->m_pattern.GetPart(0).GetBead(0).m_subCells[0].m_colorIndex = 3;
    m_view->AddUndoStepByDiff(before, 0);
    ASSERT_TRUE(m_view->CanUndo());
    m_frame->ExecuteCommand(ID_REFLECT_ROTATE);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_TRUE(m_view->CanUndo());
    dialog.answer = IDOK;
    m_frame->ExecuteCommand(ID_REFLECT_ROTATE);
    EXPECT_FALSE(m_view->CanUndo());
    // Nothing for a pod.
    m_view->m_pattern.m_kind = KIND_POD;
    m_frame->ExecuteCommand(ID_REFLECT_ROTATE);
    EXPECT_EQ(dialog.runs, 2);
}

class ToolWindow : public CToolWindow {
public:
    void CloseToolWindow() override { ++closes; }
    int closes = 0;
};

TEST_F(FrameCommands, ClearLeavesNoDesignAndNoWindowOfIt) {
    ToolWindow window;
    m_view->m_pNearestColorsDlg = &window;
    EXPECT_FALSE(*Update(ID_FILE_CLEAR).Enabled()); // a busy window is open
    m_view->m_pNearestColorsDlg = nullptr;
    m_view->m_pSymPaintClassicDlg = &window;
    m_view->m_pLegendDlgClassic = nullptr;
    ASSERT_TRUE(*Update(ID_FILE_CLEAR).Enabled());
    m_frame->ExecuteCommand(ID_FILE_CLEAR);
    PumpEvents();
    EXPECT_FALSE(m_view->HasDesign());
    EXPECT_FALSE(m_view->m_pattern.HasParts());
    EXPECT_EQ(m_view->m_pSymPaintClassicDlg, nullptr);
    EXPECT_EQ(window.closes, 1);
    EXPECT_FALSE(*Update(ID_VIEW_BEAD_OUTLINE).Enabled());
}

TEST_F(FrameCommands, TheMissingPaletteEditorIsReportedAndNothingStarts) {
    m_frame->ExecuteCommand(ID_PALETTE_EDITOR);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text.rfind(platform::Utf8ToCp1251("Нет файла\n"), 0), 0u);
    EXPECT_NE(m_boxes.Boxes()[0].text.find("Tintarium"), CString::npos);
}

TEST_F(FrameCommands, TheLinkRaisesTheWindow) {
    const auto peer = platform::Link::Find(StitchoraWndClass);
    ASSERT_TRUE(peer.has_value());
    // Sent from the window's own thread: the sender serves its own windows while it waits, as the real
    // programs do, so no second thread races the frame for the request.
    char payload[] = "x";
    COPYDATASTRUCT data{102, sizeof payload, payload};
    EXPECT_EQ(platform::Link::Send(*peer, data), 1);
    PumpEvents();
    EXPECT_EQ(m_frame->GetRaiseCount(), 1);
}

} // namespace
