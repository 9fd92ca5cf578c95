// The started Stitchora's control pane: the edit mode that painting applies and keeps, the panel's set-up button,
// right clicks that select a bead's shape or mark its colour for the symbols sheet, the rulers' unit and the
// preferences that act on the design.
#include "journeys/wiring/WiringSupport.h"

#include "journeys/WizardSteps.h"

#include "app/PreferenceRules.h"
#include "app/ui/AppPreferences.h"
#include "app/ui/BeadShapePanelDlg.h"
#include "app/ui/DesignPreferences.h"
#include "controls/ui/OfficeMenuBar.h"
#include "controls/ui/StyleButtonWindows.h"
#include "controls/ui/testing/ChooseMenuCommand.h"
#include "design/PatternKind.h"
#include "foundation/AppData.h"
#include "foundation/ClipboardText.h"
#include "foundation/ui/RegisteredMessages.h"
#include "panels/ui/PaletteSymbolsSheet.h"
#include "panels/ui/PanePaletteList.h"
#include "picture_import/ui/ImportPhotoDlg.h"
#include "picture_import/ui/tests/ImportWindowSupport.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/GuiClipboard.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScreenImage.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/BellTemplateDesign.h"
#include "tools/ui/JungleBellDlg.h"
#include "view/ui/CaptionBeadShape.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/FindBeadDlg.h"
#include "view/ui/RulerBar.h"
#include "view/ui/SSGroupBox.h"
#include "view/ui/TabView.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/splitter.h>

namespace wiring_pane_test {

using namespace journey;
using namespace wiring;
using platform::uitest::PumpEvents;

// The edit mode as a person picks it in the caption's combo.
void ChooseEditMode(CCtrlPane* pane, int mode) {
    wxChoice* combo = dynamic_cast<CCaptionBeadShape*>(pane->GetControl(IDC_PANE_CAPTION_BAR))->GetModeCombo();
    combo->SetSelection(mode);
    wxCommandEvent event(wxEVT_CHOICE, combo->GetId());
    event.SetEventObject(combo);
    event.SetInt(mode);
    combo->GetEventHandler()->ProcessEvent(event);
    PumpEvents();
}

TEST(Wiring, TheEditModePaintsShapesAndIsKept) {
    CJourneyHome home("w-paint");
    CStrictBoxes boxes;
    const CString file = WriteDesign(home, Loom(), "Loom.wvd");
    constexpr int kCircle = 3;
    {
        CStitchoraRun stitchora;
        ASSERT_TRUE(stitchora.Start({file}));
        CCtrlPane* pane = stitchora.Frame()->GetCtrlPane();
        CTabView* view = stitchora.View();
        // Shapes are painted bead by bead: the program offers to show each bead's own shape.
        boxes.Expect("Для правки формы необходимо включить режим отображения бусин ИНДИВИДУАЛЬНО", IDYES);
        ChooseEditMode(pane, 0);
        EXPECT_TRUE(boxes.Done());
        EXPECT_EQ(GetAppData()->nPaintMode, 0);
        EXPECT_EQ(view->m_pattern.m_beadEffect, 38);
        pane->SelectBeadShapeItem(kCircle);
        ASSERT_EQ(pane->GetSelectedBeadShape(), kCircle);
        pane->GetColorList()->SelectRow(0);
        ClickBead(view, 5);
        const CBeadCell& bead = view->m_pattern.GetPart(0).GetBead(5);
        ASSERT_FALSE(bead.m_subCells.empty());
        EXPECT_EQ(bead.m_subCells[0].m_effect, kCircle + 1) << "the bead took the chosen shape";

        // Colour only leaves the shape of the next bead alone.
        ChooseEditMode(pane, 1);
        EXPECT_EQ(GetAppData()->nPaintMode, 1);
        const BYTE before = view->m_pattern.GetPart(0).GetBead(6).m_subCells[0].m_effect;
        ClickBead(view, 6);
        EXPECT_EQ(view->m_pattern.GetPart(0).GetBead(6).m_subCells[0].m_effect, before);
        ChooseEditMode(pane, 2);
        view->m_pattern.SetModified(false);
        ASSERT_TRUE(stitchora.Quit());
    }
    {
        CStitchoraRun again;
        ASSERT_TRUE(again.Start({file}));
        EXPECT_EQ(GetAppData()->nPaintMode, 2) << "the mode is kept with the settings";
        EXPECT_EQ(dynamic_cast<CCaptionBeadShape*>(again.Frame()->GetCtrlPane()->GetControl(IDC_PANE_CAPTION_BAR))
                      ->GetModeCombo()
                      ->GetSelection(),
                  2);
    }
}

TEST(Wiring, TheShapePanelSetUpOpensFromItsCaption) {
    CJourneyHome home("w-setup");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    CCaptionBeadShape* caption =
        dynamic_cast<CCaptionBeadShape*>(stitchora.Frame()->GetCtrlPane()->GetControl(IDC_PANE_CAPTION_BAR));
    // Button 780, the caption's only styled button.
    wxWindow* setup = nullptr;
    for (wxWindow* child : caption->GetChildren())
        if (dynamic_cast<CAsStyleButton*>(child) != nullptr)
            setup = child;
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->IsEnabled());
    CCtrlPane* pane = stitchora.Frame()->GetCtrlPane();
    wxListCtrl* shapes = dynamic_cast<wxListCtrl*>(pane->GetControl(IDC_PANE_SHAPE_LIST));
    ASSERT_NE(shapes, nullptr);
    ASSERT_GT(shapes->GetItemCount(), 1);
    const auto listed = [shapes] {
        std::vector<int> codes;
        for (int i = 0; i < shapes->GetItemCount(); ++i)
            codes.push_back(static_cast<int>(shapes->GetItemData(i)));
        return codes;
    };
    const std::vector<int> before = listed();
    const int dropped = before.front();
    // Large icons and one shape switched off, then OK: the pane follows without any other refill.
    platform::uitest::CDialogScript script;
    script.When(CCustBeadShapePaneDlg::IDD)
        .Tick(CCustBeadShapePaneDlg::IDC_LARGE)
        .Then([dropped](platform::uitest::IModalWindow& w) {
            auto& dialog = *dynamic_cast<CCustBeadShapePaneDlg*>(w.GetModalWindow());
            platform::uitest::DlgItem<wxListCtrl>(dialog, CCustBeadShapePaneDlg::IDC_LIST)->CheckItem(dropped, false);
            dialog.OnListNotify();
        })
        .Press(IDOK);
    // The shape panel starts closed, its caption with it: a person opens it from the View menu, then clicks the
    // caption's set-up button.
    ASSERT_TRUE(controls_uitest::ChooseMenuCommand(platform::uitest::ChildOf<COfficeMenuBar>(stitchora.Frame()),
                                                   *stitchora.Frame()->GetMainMenu(), ID_VIEW_SHAPE_PANE));
    ASSERT_TRUE(platform::uitest::AwaitReachable(setup)) << "the caption's set-up button is on the screen";
    platform::uitest::ClickButton(setup);
    PumpEvents();
    EXPECT_EQ(script.Pending(), 0u) << "the panel's set-up opened";
    std::vector<int> expected(before.begin() + 1, before.end());
    EXPECT_EQ(listed(), expected) << "the shape switched off is no longer offered";
    EXPECT_FALSE(shapes->InReportView());
    wxImageList* images = shapes->GetImageList(wxIMAGE_LIST_SMALL);
    ASSERT_NE(images, nullptr);
    int w = 0, h = 0;
    images->GetSize(0, w, h);
    EXPECT_EQ(w, 24) << "large icons";
}

// The list's view-style button stands in the palette group's top bar between the eyedropper and the expand
// button, off the list and its heading; a click on it there changes the list's look.
TEST(Wiring, TheListViewButtonStandsInThePaletteGroupsTopBar) {
    CJourneyHome home("w-corner");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    CCtrlPane* pane = stitchora.Frame()->GetCtrlPane();
    CSSGroupBox* group = dynamic_cast<CSSGroupBox*>(pane->GetControl(IDC_PANE_PALETTE_GROUP));
    ASSERT_NE(group, nullptr);
    auto* corner = static_cast<CStyleButton*>(nullptr);
    for (wxWindow* child : group->GetChildren())
        if (auto* button = dynamic_cast<CStyleButton*>(child))
            corner = button;
    ASSERT_NE(corner, nullptr) << "no view-style button in the palette group";
    const int g = group->GetClientSize().x;
    EXPECT_EQ(corner->GetRect(), wxRect(g - 36, 1, 16, 15));
    const wxRect list = pane->GetControl(IDC_PANE_PALETTE_LIST)->GetScreenRect();
    EXPECT_FALSE(list.Intersects(corner->GetScreenRect()));
    if (!platform::uitest::HasXInput())
        return;
    // The click changes the pictogram the button paints.
    const wxImage shown = platform::uitest::WindowPixels(corner).Copy();
    platform::uitest::XClickAt(platform::uitest::ScreenPoint(corner));
    EXPECT_TRUE(
        platform::uitest::PumpUntil([&] { return !SamePixels(platform::uitest::WindowPixels(corner), shown); }));
}

// The pane's "Выделить" box, clicked.
void TickLinkSelection(CCtrlPane* pane, bool on) {
    auto* box = dynamic_cast<wxCheckBox*>(pane->GetControl(IDC_PANE_LINK_SELECTION));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(ClickToShow(box, on));
}

TEST(Wiring, RightClicksSelectTheShapeOrMarkForTheSymbolsSheet) {
    CJourneyHome home("w-rclick");
    CStrictBoxes boxes;
    CPattern loom = Loom();
    loom.m_beadEffect = 38;
    for (int i = 0; i < 12; ++i)
        loom.GetPart(0).GetBead(i).m_subCells[0].m_effect = static_cast<BYTE>(i % 4 + 1);
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, loom, "Loom.wvd")}));
    CCtrlPane* pane = stitchora.Frame()->GetCtrlPane();
    CTabView* view = stitchora.View();

    // With "Выделить" ticked the shape list follows the bead's shape; without it, it stays.
    ASSERT_TRUE(GetAppData()->bRightClickSelect);
    RightClickBead(view, 2);
    EXPECT_EQ(pane->GetSelectedBeadShape(), 2);
    CPaletteColor colour{CRgbColor(), CString()};
    int index = -1;
    ASSERT_TRUE(pane->GetCurColor(colour, index));
    EXPECT_EQ(index, 2);
    TickLinkSelection(pane, false);
    EXPECT_FALSE(GetAppData()->bRightClickSelect);
    RightClickBead(view, 5);
    EXPECT_EQ(pane->GetSelectedBeadShape(), 2);
    ASSERT_TRUE(pane->GetCurColor(colour, index));
    EXPECT_EQ(index, 1) << "the colour still follows";
    TickLinkSelection(pane, true);
    RightClickBead(view, 7);
    EXPECT_EQ(pane->GetSelectedBeadShape(), 3) << "ticked again, the shape follows again";

    // The symbols sheet takes the click: the beads of the colour are marked, the pane's colour stays.
    stitchora.Command(ID_SYMBOLS_SETUP);
    auto* symbols = dynamic_cast<CPaletteSymbolsSheet*>(view->m_pPaletteSymbolsSheet);
    ASSERT_TRUE(symbols != nullptr && symbols->GetHostWindow() != nullptr);
    // In the test's small window the sheet opens over every bead of colour 2: its user moves it aside first (the
    // display has no window manager, so there is no title bar to drag it by), then right-clicks the bead.
    const wxRect design = view->wxWindow::GetScreenRect();
    symbols->GetHostWindow()->Move(design.GetRight() + 1, design.GetTop());
    const CPoint bead = platform::uitest::ScreenPoint(view, BeadCentre(view, 2));
    ASSERT_TRUE(platform::uitest::PumpUntil([&] { return platform::uitest::IsTopmostAt(view, bead); }))
        << "the sheet still stands over bead 2";
    RightClickBead(view, 2);
    for (int bead = 0; bead < 12; ++bead)
        EXPECT_EQ(view->m_pattern.IsColorInGroup(0, bead, 0), bead % 4 == 2) << bead;
    ASSERT_TRUE(pane->GetCurColor(colour, index));
    EXPECT_EQ(index, 3) << "the sheet took the click";
    view->m_pPaletteSymbolsSheet->CloseToolWindow();
    PumpEvents();
    view->m_pattern.SetModified(false);
}

TEST(Wiring, PreferencesActOnTheDesign) {
    CJourneyHome home("w-prefs");
    CStrictBoxes boxes;
    CPattern loom = Loom();
    DesignRulerUnit(loom) = 2;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, loom, "Loom.wvd")}));
    CMainFrame* frame = stitchora.Frame();
    CTabView* view = stitchora.View();
    CCtrlPane* pane = frame->GetCtrlPane();

    // A right click on the colour list marks the beads of its colour; with the preference on, the next colour's
    // marks replace the earlier ones.
    IPaneColorList* list = pane->GetColorList();
    for (const bool deselect : {false, true}) {
        platform::uitest::CDialogScript script;
        script.When(CCustParamApp::IDS_CAPTION)
            .Tick(CStartupOptPage::IDC_DESELECT, deselect ? BST_CHECKED : BST_UNCHECKED)
            .Press(IDOK);
        stitchora.Command(ID_APP_PREFERENCES);
        ASSERT_EQ(GetAppData()->bDeselectOnListClick, deselect);
        view->m_pattern.ClearColorGroups();
        for (int row : {0, 1}) {
            list->SelectRow(row);
            kMsgRClick.Send(pane);
        }
        EXPECT_EQ(view->m_pattern.IsColorInGroup(0, 0, 0), !deselect) << "deselect " << deselect;
        EXPECT_TRUE(view->m_pattern.IsColorInGroup(0, 1, 0)) << "deselect " << deselect;
    }

    // The rulers number the design in its own unit, and take the unit its settings page chooses at once.
    for (int orientation : {0, 1})
        EXPECT_EQ(view->GetRuler(orientation)->GetUnitMode(), 2);
    stitchora.Command(ID_DESIGN_SETTINGS);
    auto* sheet = dynamic_cast<CCustParamDesignSheet*>(view->m_pDesignParamSheet);
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(sheet->GetPageIndex(platform::uitest::PageOf<CRulerMetricsPage>(*sheet)));
    PumpEvents();
    CRulerMetricsPage& page = *platform::uitest::PageOf<CRulerMetricsPage>(*sheet);
    page.CheckRadioButton(CRulerMetricsPage::IDC_BEADS, CRulerMetricsPage::IDC_MM, CRulerMetricsPage::IDC_BEADS + 1);
    page.SetModified();
    platform::uitest::ClickButton(sheet->GetDlgItem(ID_APPLY_NOW));
    PumpEvents();
    EXPECT_EQ(DesignRulerUnit(view->m_pattern), 1);
    for (int orientation : {0, 1})
        EXPECT_EQ(view->GetRuler(orientation)->GetUnitMode(), 1);
    sheet->CloseToolWindow();
    PumpEvents();
    view->m_pattern.SetModified(false);
}

// The bead shape picked in the wizard page's shape list.
void ChooseWizardShape(CWizardSheet* sheet, int code) {
    auto* shapes = dynamic_cast<wxListCtrl*>(sheet->GetActivePage()->GetDlgItem(IDC_WIZ_SHAPES));
    ASSERT_NE(shapes, nullptr);
    const long item = shapes->FindItem(-1, static_cast<wxUIntPtr>(code));
    ASSERT_NE(item, -1);
    shapes->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    PumpEvents();
}

TEST(Wiring, ANewDesignPaintsWithTheShapeItWasMadeWith) {
    constexpr int kRound = 3;
    for (const bool bell : {false, true}) {
        SCOPED_TRACE(bell ? "bell" : "classic");
        CJourneyHome home(bell ? "w-new-shape-bell" : "w-new-shape");
        CStrictBoxes boxes;
        const fs::path textPalette = home.Files() / "Journey.txt";
        ASSERT_TRUE(WriteJourneyPalettes(textPalette));
        CStitchoraRun stitchora;
        ASSERT_TRUE(stitchora.Start());
        CCtrlPane* pane = stitchora.Frame()->GetCtrlPane();
        CTabView* view = stitchora.View();
        // Shapes only, without a design to show them on: the offer to show each bead's shape is declined.
        boxes.Expect("Для правки формы необходимо включить режим отображения бусин ИНДИВИДУАЛЬНО", IDNO);
        ChooseEditMode(pane, 2);
        ASSERT_EQ(GetAppData()->nPaintMode, 2);
        pane->SetBeadViewMode(1);

        CWizardSheet* sheet =
            WizardOnParameters(stitchora, textPalette, bell ? IDC_WIZ_TYPE_GEOMETRIC : IDC_WIZ_TYPE_CLASSIC);
        ASSERT_NE(sheet, nullptr);
        ChooseWizardShape(sheet, kRound);
        if (!bell) {
            ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_CLASSIC);
            FillClassicPage(sheet, "Shapes", 1, 10, 10, 4);
            EXPECT_EQ(GetAppData()->nPaintMode, 0) << "the pane paints shapes again";
            EXPECT_EQ(pane->GetSelectedBeadShape(), kRound);
            PressNext(sheet);
            // Painting beads again: the colour list the view mode had greyed takes clicks.
            EXPECT_TRUE(pane->GetControl(IDC_PANE_PALETTE_LIST)->IsEnabled()) << "a new design starts painting beads";
        } else {
            // The bell's Apply ends the wizard and opens its template window, which makes the design.
            ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_GEOMETRIC);
            FillGeometricPage(sheet, KIND_BELL, "10", "", "Shapes", 4);
            PumpEvents();
            ASSERT_NE(view->m_pBellDlg, nullptr);
            EXPECT_EQ(GetAppData()->nPaintMode, 1) << "a geometric design starts with colours only";
            auto* window = dynamic_cast<C3DJungleBellDlg*>(view->m_pBellDlg);
            ASSERT_NE(window, nullptr);
            MakeBellTemplate(window);
            EXPECT_EQ(GetAppData()->nPaintMode, 0) << "the pane paints shapes again";
            EXPECT_EQ(pane->GetSelectedBeadShape(), kRound);
        }
        ASSERT_EQ(OpenedWizard(view), nullptr);

        // The next bead painted takes that shape.
        ASSERT_TRUE(view->HasDesign());
        pane->GetColorList()->SelectRow(0);
        ClickBead(view, 3);
        const CBeadCell& bead = view->m_pattern.GetPart(0).GetBead(3);
        ASSERT_FALSE(bead.m_subCells.empty());
        EXPECT_EQ(bead.m_subCells[0].m_effect, kRound + 1);
        if (bell)
            platform::uitest::ClickButton(dynamic_cast<C3DJungleBellDlg*>(view->m_pBellDlg)->GetDlgItem(IDCANCEL));
        PumpEvents();
        view->m_pattern.SetModified(false);
    }
}

TEST(Wiring, ThePictureWindowOfTheImportHidesThePaneUntilTheRulerButton) {
    CJourneyHome home("w-import-pane");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    CMainFrame* frame = stitchora.Frame();
    CTabView* view = stitchora.View();
    const fs::path picture = home.Files() / "red.png";
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxImage red(40, 30);
    red.SetRGB(wxRect(0, 0, 40, 30), 200, 30, 30);
    ASSERT_TRUE(red.SaveFile(wxString::FromUTF8(picture.string()), wxBITMAP_TYPE_PNG));

    // Closed by its own Cancel, then with the import window that owns it.
    for (const bool byImport : {false, true}) {
        SCOPED_TRACE(byImport ? "import closed" : "picture window closed");
        ASSERT_TRUE(platform::uitest::ChildOf<wxSplitterWindow>(frame)->IsSplit());
        const int paneWidth = frame->GetCtrlPane()->GetSize().x;
        stitchora.Command(ID_PICTURE_COLORS);
        auto* import = dynamic_cast<CImportPhotoDlg*>(view->m_pImportPhotoDlg);
        ASSERT_NE(import, nullptr);
        {
            platform::uitest::CScriptedCommonDialogs dialogs;
            dialogs.ChooseFile(picture.string());
            platform::uitest::ClickButton(import->GetDlgItem(CImportPhotoDlg::IDC_OPEN));
            PumpEvents();
        }
        CSelectImportAreaDlg* pictureWindow = import_test::ShownPictureWindow();
        ASSERT_NE(pictureWindow, nullptr);
        EXPECT_FALSE(platform::uitest::ChildOf<wxSplitterWindow>(frame)->IsSplit())
            << "the design view has the whole width";
        EXPECT_FALSE(frame->GetCtrlPane()->IsShown());
        if (byImport) {
            platform::uitest::ClickButton(import->GetDlgItem(IDCANCEL));
        } else {
            pictureWindow->Close(); // its close box
        }
        PumpEvents();
        EXPECT_EQ(import_test::ShownPictureWindow(), nullptr);
        EXPECT_FALSE(platform::uitest::ChildOf<wxSplitterWindow>(frame)->IsSplit())
            << "closing the picture window leaves the pane hidden";
        // The ruler's pane button gives it back; its first press after a hide by the button itself only hides.
        wxWindow* paneButton = nullptr;
        for (wxWindow* child : view->GetRuler(0)->GetChildren())
            if (dynamic_cast<CAdjustButton*>(child) != nullptr)
                paneButton = child;
        ASSERT_NE(paneButton, nullptr);
        for (int press = 0; press < 2 && !platform::uitest::ChildOf<wxSplitterWindow>(frame)->IsSplit(); ++press) {
            platform::uitest::ClickButton(paneButton);
            PumpEvents();
        }
        EXPECT_TRUE(platform::uitest::ChildOf<wxSplitterWindow>(frame)->IsSplit())
            << "the ruler's button brings the pane back";
        EXPECT_TRUE(frame->GetCtrlPane()->IsShown());
        EXPECT_GT(frame->GetCtrlPane()->GetSize().x, paneWidth / 2);
        if (!byImport) {
            platform::uitest::ClickButton(import->GetDlgItem(IDCANCEL));
            PumpEvents();
        }
        ASSERT_EQ(view->m_pImportPhotoDlg, nullptr);
    }
}

// The finder the pane's search button opened over its colour list.
CFindBeadDlg* OpenFinder(CCtrlPane* pane) {
    platform::uitest::ClickButton(pane->GetControl(IDC_PANE_SEARCH));
    PumpEvents();
    wxWindow* list = pane->GetColorList()->GetFindList()->GetListWindow();
    for (wxWindow* child : list->GetChildren())
        if (auto* finder = dynamic_cast<CFindBeadDlg*>(child))
            return finder;
    return nullptr;
}

TEST(Wiring, AClipboardSearchShowsTheFoundColour) {
    CJourneyHome home("w-find-clip");
    CStrictBoxes boxes;
    CPattern loom = Loom();
    CColorSet& palette = loom.GetPart(0).m_palette;
    for (int i = 0; i < 150; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(i, 255 - i, (i * 7) % 256), "M" + std::to_string(1000 + i)));
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, loom, "Loom.wvd")}));
    // The system's clipboard, as the program's own start installs it on a desktop.
    const auto clipboard = platform::InstallGuiClipboard();
    CCtrlPane* pane = stitchora.Frame()->GetCtrlPane();
    IFindBeadList* rows = pane->GetColorList()->GetFindList();
    ASSERT_GT(rows->GetRowCount(), 100);
    pane->GetColorList()->SelectRow(0);

    // The person ticks "insert" and "search at once" and closes the finder.
    CFindBeadDlg* finder = OpenFinder(pane);
    ASSERT_NE(finder, nullptr);
    EXPECT_FALSE(finder->GetIcons().IsEmpty()) << "the finder's own small icon";
    for (UINT box : {CFindBeadDlg::IDC_FROM_CLIPBOARD, CFindBeadDlg::IDC_RUN_FROM_CLIPBOARD})
        EXPECT_TRUE(ClickToShow(finder->GetDlgItem(box))) << box;
    finder->Close();
    PumpEvents();

    // A code copied elsewhere, the finder opened again: the colour far down the list is selected and in sight,
    // in the list and in the tiles alike.
    for (const int viewMode : {0, 2}) {
        SCOPED_TRACE(viewMode == 0 ? "list" : "tiles");
        auto* palette = dynamic_cast<CPanePaletteList*>(pane->GetColorList());
        ASSERT_NE(palette, nullptr);
        palette->GetPaletteCtrl().SetViewMode(viewMode);
        PumpEvents();
        pane->GetColorList()->SelectRow(0);
        ASSERT_TRUE(SetClipboardText("M1140"));
        finder = OpenFinder(pane);
        ASSERT_NE(finder, nullptr);
        PumpEvents();
        const int row = rows->GetSelectedRow();
        ASSERT_GT(row, 100);
        CPaletteColor colour{CRgbColor(), CString()};
        int index = -1;
        ASSERT_TRUE(pane->GetCurColor(colour, index));
        EXPECT_EQ(colour.m_mfgCode, "M1140");
        const wxRect shown = rows->GetListWindow()->GetScreenRect();
        const CRect found = rows->GetRowScreenRect(row);
        EXPECT_TRUE(shown.Contains(wxPoint(found.left + 1, found.top + 1)) &&
                    shown.Contains(wxPoint(found.right - 1, found.bottom - 1)))
            << "row at " << found.left << "," << found.top << ".." << found.right << "," << found.bottom << ", list "
            << shown.x << "," << shown.y << ".." << shown.GetRight() << "," << shown.GetBottom();
        // The finder moved beside the found colour: just under its row, or just over it near the screen's bottom.
        const wxRect placed = finder->GetRect();
        EXPECT_TRUE(placed.y == found.bottom + 7 || placed.y + placed.height == found.top - 7)
            << "finder at " << placed.y << ".." << placed.y + placed.height << ", row " << found.top << ".."
            << found.bottom;
        EXPECT_TRUE(finder->GetDlgItem(CFindBeadDlg::IDC_STATUS)->IsShown());
        EXPECT_FALSE(finder->GetDlgItemText(CFindBeadDlg::IDC_STATUS).empty());
        EXPECT_EQ(finder->GetDlgItem(CFindBeadDlg::IDC_STATUS)->GetForegroundColour(),
                  wxColour(GetRValue(kFindFoundColor), GetGValue(kFindFoundColor), GetBValue(kFindFoundColor)))
            << "it counts the found colours";
        finder->Close();
        PumpEvents();
    }
}

TEST(Wiring, ClearingTheDesignEmptiesThePanesColourList) {
    CJourneyHome home("wiring-pane-clear");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    IPaneColorList* list = stitchora.Frame()->GetCtrlPane()->GetColorList();
    std::vector<CPaletteColor> rows;
    list->GetDisplayedEntries(rows);
    ASSERT_FALSE(rows.empty()) << "the loom's colours are listed";
    // Файл -> Очистить.
    stitchora.Command(ID_FILE_CLEAR);
    ASSERT_FALSE(stitchora.View()->HasDesign());
    list->GetDisplayedEntries(rows);
    EXPECT_TRUE(rows.empty()) << rows.size() << " colours of the cleared design are still listed";
}


// The shape list's table shows its grid, and is greyed while the caption's edit mode leaves shapes alone (colour
// only, the mode a first run starts in); the mode chosen by its key, the list takes the look of one to pick from.
TEST(Wiring, TheShapeTableShowsItsGridAndLooksGreyedWhileShapesAreLeftAlone) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    CJourneyHome home("w-shape-table");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    CCtrlPane* pane = stitchora.Frame()->GetCtrlPane();
    auto* shapes = dynamic_cast<wxListCtrl*>(pane->GetControl(IDC_PANE_SHAPE_LIST));
    ASSERT_NE(shapes, nullptr);
    ASSERT_TRUE(shapes->InReportView()) << "the table style";
    ASSERT_GT(shapes->GetItemCount(), 3);
    // Вид > "Форма бусин(правая панель)": the panel comes up below the colours.
    if (!shapes->IsShownOnScreen())
        stitchora.Command(ID_VIEW_SHAPE_PANE);
    ASSERT_TRUE(platform::uitest::AwaitReachable(shapes)) << "the shape panel shown";
    const auto rgb = [](const wxImage& image, int x, int y) {
        return RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    // The names' room: right of the rows' 16-pixel pictures, left of the strip past the column.
    const auto count = [&](const wxImage& image, COLORREF colour) {
        int n = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 24; x < image.GetWidth() - 18; ++x)
                n += rgb(image, x, y) == colour;
        return n;
    };
    const auto colour = [](wxSystemColour c) {
        const wxColour w = wxSystemSettings::GetColour(c);
        return RGB(w.Red(), w.Green(), w.Blue());
    };
    // Right of the table's one column, past the rows' pictures and texts: the list's own face and its row rules.
    const auto strip = [&](const wxImage& image) {
        std::vector<COLORREF> column;
        for (int y = 0; y < image.GetHeight(); ++y)
            column.push_back(rgb(image, image.GetWidth() - 6, y));
        return column;
    };

    wxImage greyed = platform::uitest::ScreenImage(shapes);
    ASSERT_TRUE(greyed.IsOk());
    EXPECT_FALSE(shapes->IsEnabled()) << "colour only: no shape to pick";
    EXPECT_EQ(strip(greyed)[greyed.GetHeight() / 2], colour(wxSYS_COLOUR_BTNFACE)) << "greyed, on the button face";
    EXPECT_GT(count(greyed, colour(wxSYS_COLOUR_GRAYTEXT)), 20) << "the shapes' names in grey";
    EXPECT_EQ(count(greyed, colour(wxSYS_COLOUR_LISTBOXTEXT)), 0) << "no name in the ink of a list to pick from";

    // Down in the caption's combo: shapes painted with the colour.
    wxChoice* combo = dynamic_cast<CCaptionBeadShape*>(pane->GetControl(IDC_PANE_CAPTION_BAR))->GetModeCombo();
    boxes.Expect("Для правки формы необходимо включить режим отображения бусин ИНДИВИДУАЛЬНО", IDYES);
    platform::uitest::XFocus(combo);
    platform::uitest::XPressKey(WXK_DOWN);
    ASSERT_TRUE(platform::uitest::PumpUntil([&] { return shapes->IsEnabled(); })) << "the key chose another mode";
    PumpEvents();
    const wxImage shown = platform::uitest::ScreenImage(shapes);
    ASSERT_TRUE(shown.IsOk());
    const COLORREF face = colour(wxSYS_COLOUR_LISTBOX);
    EXPECT_GT(count(shown, colour(wxSYS_COLOUR_LISTBOXTEXT)), 20) << "the names in the list's ink";
    // A rule under every row: lines across the strip, one row of pixels each, off the list's face.
    int rules = 0;
    const std::vector<COLORREF> column = strip(shown);
    for (size_t y = 1; y < column.size(); ++y)
        rules += column[y] != face && column[y - 1] == face;
    EXPECT_GE(rules, std::max(1, std::min(shapes->GetItemCount(), shapes->GetCountPerPage()) - 1))
        << "grid lines between the rows in sight";
    EXPECT_TRUE(boxes.Done());
}

} // namespace wiring_pane_test
