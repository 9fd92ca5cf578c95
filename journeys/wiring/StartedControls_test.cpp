// The started Stitchora's own controls: colour lists that take several rows, the
// display-only colours' list and save, the palette replacement's file list, the open dialog's design facts, the
// picture export's bead size, the bead-shape list's pictures, the star word-chart preview and the menu's
// shortcut texts after the keys page.
#include "journeys/wiring/WiringSupport.h"

#include "app/ui/AppPreferences.h"
#include "app/ui/DesignPreferences.h"
#include "app/ui/ShortcutPages.h"
#include "app/ui/testing/CommandRows.h"
#include "controls/FilePreviews.h"
#include "controls/MSOfficeMenu.h"
#include "controls/ResourceIcons.h"
#include "controls/ui/ButtonWindows.h"
#include "controls/ui/ColorSelector.h"
#include "controls/ui/ColorStatic3d.h"
#include "controls/ui/ListControls.h"
#include "controls/ui/StyleButtonWindows.h"
#include "controls/ui/testing/ColorButtons.h"
#include "controls/ui/testing/PaintedPixels.h"
#include "design/DesignInfo.h"
#include "foundation/AppData.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "output/ui/WordChartDialogs.h"
#include "output/ui/tests/StarPreviewPixels.h"
#include "palette/PaletteFiles.h"
#include "panels/ColorListPainting.h"
#include "panels/ui/ChangePaletteDlg.h"
#include "panels/ui/ColorListBoxParDlg.h"
#include "panels/ui/ColorListCtrl.h"
#include "panels/ui/ColorListCtrlEx.h"
#include "panels/ui/ColumnChooserDlg.h"
#include "panels/ui/CustomizeViewByMfgCodeDlg.h"
#include "panels/ui/HandPickColorDlg.h"
#include "panels/ui/PanePaletteList.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/dc/System.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/TreeRows.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/WizardSheetRules.h"
#include "tools/WizardSourceRules.h"
#include "tools/ui/PasswordDialogs.h"
#include "tools/ui/WizardPages.h"
#include "tools/ui/WizardSheet.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/DisplayOnlyColorsDialog.h"
#include "view/ui/PreviewStatics.h"
#include "view/ui/TabView.h"

#include <cstring>
#include <fstream>
#include <set>

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/stattext.h>

namespace wiring_started_controls_test {

using namespace journey;
using namespace wiring;
using platform::uitest::KeyState;
using platform::uitest::PumpEvents;
using platform::uitest::SendMouse;

// The button shows the library's icon, drawn at 16 x 16, among its pixels.
bool ShowsIconAt16(wxWindow* button, UINT iconId) {
    // The icon is loaded for this check alone and destroyed once the comparison is done. An icon
    // that cannot be loaded counts as not shown, so a wrong id fails the caller's expectation
    // instead of passing for want of anything to compare.
    HICON icon = LoadIconResource(iconId, 16);
    const bool shown = icon != nullptr && controls_uitest::ShowsIcon(platform::uitest::WindowPixels(button), icon);
    if (icon != nullptr)
        DestroyIcon(icon);
    return shown;
}

// A click on a row of a painted list, with the keys held.
void ClickRow(COwnerDrawList* list, int row, KeyState keys = {}) {
    // The assertion here ends only this helper, not the test that called it: a row without a
    // rectangle is reported as a failure with its number, no click is sent, and the test goes on
    // to its own checks.
    CRect rect;
    ASSERT_TRUE(list->GetItemRect(row, &rect)) << row;
    // The point lies 30 pixels in from the row's left edge and halfway down it: a row from y 20 to
    // y 38 is clicked at y 29. Press and release get the same point and the same keys, so the list
    // sees a click and not a drag.
    const CPoint at(rect.left + 30, (rect.top + rect.bottom) / 2);
    SendMouse(list, wxEVT_LEFT_DOWN, at, keys);
    SendMouse(list, wxEVT_LEFT_UP, at, keys);
    PumpEvents();
}

// The pointer moved with the left button held.
void DragOver(wxWindow* window, CPoint point) {
    // The event is put together by hand so that it carries the held left button, which is what
    // makes wx regard a motion as dragging. It goes straight through the window's handler chain,
    // so its handlers have run when this returns. The point is in the window's own coordinates and
    // may lie outside it, as it does for a drop on another list.
    wxMouseEvent event(wxEVT_MOTION);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.SetPosition(wxPoint(point.x, point.y));
    event.SetLeftDown(true);
    window->GetEventHandler()->ProcessEvent(event);
}

// The test follows the chosen rows from the list to the design: clicks choose rows, the rows' item
// data gives palette indices, and those are compared with the palette entries that still have
// their original colour in the view's pattern.
TEST(StartedControls, DisplayOnlyColoursTakeSeveralRowsAndSaveThePicture) {
    // The order of these objects matters in every test here. They are destroyed in reverse, so the
    // running program goes first, and the box watcher and the home folder are still there while it
    // shuts down.
    CJourneyHome home("w-only");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    stitchora.Command(ID_SHOWN_COLORS);
    PumpEvents();
    // The cast checks two things at once: a null pointer means either that the command opened no
    // window or that the window is of another class.
    auto* dialog = dynamic_cast<CDisplayOnlyColorsDialog*>(stitchora.View()->m_pDisplayOnlyColorsDlg);
    ASSERT_NE(dialog, nullptr);
    // The dialog's list is the colour list, not a bare list box.
    auto* list = platform::uitest::ChildOf<CColorListCtrl>(dialog);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 4);
    // The palette entries of the rows the list shows chosen.
    const auto chosenEntries = [list](std::vector<int>& entries) {
        // The vector is emptied first because the same one is reused after each click; otherwise
        // the entries of earlier selections would be counted again.
        entries.clear();
        // The search starts before the first row with -1, and each later step looks only below the
        // row just found, until -1 says none is left. What is collected is the item data, not the
        // row number, since the comparison below is made with palette indices.
        for (int row = list->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list->GetNextItem(row, LVNI_SELECTED))
            entries.push_back(static_cast<int>(list->GetItemData(row)));
    };

    // A click takes one row, Ctrl+click adds another, Shift+click a range from the last one chosen.
    ClickRow(list, 0);
    ClickRow(list, 2, {.control = true});
    std::vector<int> chosen;
    chosenEntries(chosen);
    EXPECT_EQ(chosen.size(), 2u);
    PumpEvents();
    dialog->Refresh();
    const CColorSet& shown = stitchora.View()->m_pattern.GetPart(0).m_palette;
    std::vector<int> kept;
    // An entry counts as kept when the view's palette still holds the colour the design was
    // written with. The indices come out in ascending order, while the chosen ones come in the
    // list's row order, so those are sorted before the two are compared.
    for (int i = 0; i < 4; ++i)
        if (shown.GetColor(i)->m_color.GetColorRef() == program_test::kColors[i])
            kept.push_back(i);
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(kept, chosen) << "only the chosen colours keep their colour";
    CScreenshots("started-controls").Take("display-only-two-rows");
    // The range runs from row 2, the last one clicked, to row 3 and replaces the earlier choice.
    // Row 0 drops out, so two rows are expected and not three.
    ClickRow(list, 3, {.shift = true});
    chosenEntries(chosen);
    EXPECT_EQ(chosen.size(), 2u) << "rows 2 and 3";
    ClickRow(list, 1);
    chosenEntries(chosen);
    EXPECT_EQ(chosen.size(), 1u) << "a plain click leaves one row";

    // "Сохранить..." asks for the picture file.
    platform::uitest::CScriptedCommonDialogs files;
    // The answer has to be ready before the button is clicked, because the file dialog is asked
    // for while the click is handled. Afterwards Done tells that the answer was used up, and the
    // single request tells that the program asked just once.
    files.CancelFileDialog();
    platform::uitest::ClickButton(dialog->GetDlgItem(CDisplayOnlyColorsDialog::IDC_SAVE));
    PumpEvents();
    EXPECT_TRUE(files.Done());
    EXPECT_EQ(files.FileRequests().size(), 1u);
    dialog->CloseToolWindow();
    PumpEvents();
}

// The file dialog is cancelled, so no picture is written. What is checked is the bead size the
// command leaves in the pattern's export parameters even so.
TEST(StartedControls, PictureExportNamesTheBeadAsTheViewDrawsIt) {
    CJourneyHome home("w-export");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    CTabView* view = stitchora.View();
    // The expected size is read from the view before the command runs, so it cannot be affected by
    // the export. The casts cut off any fraction instead of rounding, so a width of 11.8 would be
    // expected as 11.
    const CSize onScreen(static_cast<int>(view->m_pattern.m_beadPixelWidth.Get()),
                         static_cast<int>(view->m_pattern.m_beadPixelHeight.Get()));
    // A bead at most one pixel wide would say little about the size handed to the export, so the
    // test stops here if the view has not worked out a real one.
    ASSERT_GT(onScreen.cx, 1);
    platform::uitest::CScriptedCommonDialogs files;
    files.CancelFileDialog();
    stitchora.Command(ID_EXPORT_PICTURE);
    PumpEvents();
    EXPECT_TRUE(files.Done());
    EXPECT_EQ(view->m_pattern.m_imageExportParam.m_beadSizeAtExport, onScreen);
}

// The facts are obtained twice from one file: once through the preview object, and once by loading
// the design directly and building the list from it. The two must agree row by row, so the test
// holds no captions or values of its own.
TEST(StartedControls, OpenDialogListsTheDesignFacts) {
    CJourneyHome home("w-open");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start());
    CPattern loom = Loom();
    loom.m_attr.m_author = "Ann";
    const CString file = WriteDesign(home, loom, "Facts.wvd");
    // The preview the program's open dialogs make.
    std::unique_ptr<IDesignPreview> preview = CreateDesignPreview();
    ASSERT_NE(preview, nullptr);
    CString error;
    ASSERT_TRUE(preview->Load(file, error)) << error;
    const auto rows = preview->GetInfoRows(file);
    CPattern read;
    CDesignLoadResult loaded;
    // This second reading is independent of the preview. Comparing with the pattern in memory
    // would not do, as the rows describe what was stored in the file.
    ASSERT_TRUE(LoadDesignFromFile(file, read, CSymbolSet(), loaded));
    // The rows name the file previewed: its own name and folder.
    read.SetFilePath(file);
    std::vector<CDesignInfoItem> expected;
    BuildDesignInfoList(read, read.GetPart(0).m_palette, expected, true, ".wvd", 0);
    // Without this check two empty lists would agree and the loop would compare nothing. The equal
    // sizes asserted next let one index serve both lists.
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].first, expected[i].m_caption) << i;
        EXPECT_EQ(rows[i].second, expected[i].m_value) << i;
    }
}

// The dialog is modal, so everything done in it is scripted before the command is sent. The
// handler only collects what it sees, and the expectations follow once the command has returned.
TEST(StartedControls, PaletteReplacementListsTheFilesByNameAndTriesTheChosenOne) {
    CJourneyHome home("w-replace");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    // Two palette files in the bead palettes' folder; "Broken" cannot be read.
    CString folder;
    ASSERT_TRUE(GetPaletteKindFolder(folder, 0));
    fs::create_directories(fs::path(platform::ToOsPath(folder)));
    // Both files get the same text, so neither is a palette. Row 0 therefore fails to load
    // whichever name the list puts first, and the order of the rows does not matter to the test.
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the program looks for them.
    for (const char* name : {"Broken.bpl", "Other.bpl"})
        std::ofstream(fs::path(platform::ToOsPath(folder)) / name) << "not a palette";
    platform::uitest::CDialogScript script;
    std::vector<CString> rows;
    bool painted = false;
    // The replacement cannot be undone: the program asks first.
    script.Answers({IDYES});
    // The steps run in the order written: the rows are read, the first one is chosen, the try
    // button is pressed, and only then is the dialog cancelled. Cancelling earlier would leave the
    // try untested.
    script.When(CChangePaletteDlg::IDD)
        .Then([&](platform::uitest::IModalWindow& w) {
            auto* list =
                dynamic_cast<CCheckBoxListCtrl*>(platform::uitest::ScriptControl(w, CChangePaletteDlg::IDC_PALETTES));
            painted = list != nullptr;
            // The loop condition also covers a control of the wrong class: rows then stays empty
            // and painted false, and both are reported after the dialog has closed instead of a
            // null pointer being used inside it.
            for (int i = 0; list != nullptr && i < list->GetItemCount(); ++i)
                rows.push_back(list->GetItemText(i, 0));
            CScreenshots("started-controls").Take("palette-replacement");
        })
        .Choose(CChangePaletteDlg::IDC_PALETTES, 0)
        .Press(CChangePaletteDlg::IDC_TRY)
        .Press(IDCANCEL);
    stitchora.Command(ID_REPLACE_PALETTE);
    PumpEvents();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(painted) << "the file list is the painted check-box list";
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<CString>{"Broken", "Other"})) << "the files by their bare names";
    // The row chosen is the palette tried: the unreadable one says so.
    const auto& shown = script.Recorder().Boxes();
    // Two boxes are expected in this order: index 0 is the question answered with Yes, index 1 the
    // message about the palette that failed to load. The size is asserted because index 1 is read
    // next.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, platform::Utf8ToCp1251("Ошибка загрузки палитры"));
}

// One started program goes through three list styles in turn. For each, the list is refilled and
// then checked for its view, the size and number of its pictures, and the match between items and
// pictures.
TEST(StartedControls, TheShapeListShowsItsPicturesInEveryStyle) {
    CJourneyHome home("w-shapes");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    // Beads painted one by one: the pane shows its bead-shape panel.
    CPattern loom = Loom();
    loom.m_beadEffect = 38;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, loom, "Loom.wvd")}));
    CCtrlPane* pane = stitchora.Frame()->GetCtrlPane();
    wxListCtrl* shapes = dynamic_cast<wxListCtrl*>(pane->GetControl(IDC_PANE_SHAPE_LIST));
    ASSERT_NE(shapes, nullptr);
    // The command is sent only when the list is hidden, so a panel that is already up is left
    // alone.
    if (!shapes->IsShownOnScreen())
        stitchora.Command(ID_VIEW_SHAPE_PANE); // "Панель формы бисера"
    PumpEvents();
    EXPECT_TRUE(shapes->IsShownOnScreen());
    struct Style {
        int style;
        int size;
        bool report;
        const char* shot;
    };
    for (const Style& c : {Style{1, 24, false, "pane-shapes-large"}, Style{2, 16, false, "pane-shapes-small"},
                           Style{0, 16, true, "pane-shapes-table"}}) {
        // The style is stored in the application's data before the refill, because the refill
        // takes no style argument and has to find the new value there.
        GetAppData()->nBeadShapeListStyle = c.style;
        pane->FillBeadShapeList();
        PumpEvents();
        EXPECT_EQ(shapes->InReportView(), c.report) << c.style;
        // The pictures are looked up in the small image list for each of the three styles, even
        // the one with 24 pixel pictures. The size read from the list, not its kind, tells large
        // from small.
        wxImageList* images = shapes->GetImageList(wxIMAGE_LIST_SMALL);
        ASSERT_NE(images, nullptr);
        EXPECT_EQ(images->GetImageCount(), 22);
        int w = 0, h = 0;
        images->GetSize(0, w, h);
        EXPECT_EQ(w, c.size) << c.style;
        ASSERT_GT(shapes->GetItemCount(), 0);
        // Each item's picture is its shape's, and the picture is drawn, not blank.
        for (int i = 0; i < shapes->GetItemCount(); ++i) {
            // wx fills in only the fields named by the mask, and the id says which row is meant,
            // so both are set before the item is read. The item data is the shape's number, and
            // the picture index has to equal it.
            wxListItem item;
            item.SetId(i);
            item.SetMask(wxLIST_MASK_IMAGE);
            ASSERT_TRUE(shapes->GetItem(item));
            EXPECT_EQ(item.GetImage(), static_cast<int>(shapes->GetItemData(i))) << i;
        }
        // A pixel counts when the picture has no alpha channel or when its alpha is above zero.
        // The alpha is read only if the channel exists. A 16 by 16 picture without alpha thus
        // counts all 256 pixels, while a fully transparent one counts none and fails.
        int opaque = 0;
        const wxImage picture = images->GetBitmap(3).ConvertToImage();
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
                opaque += !picture.HasAlpha() || picture.GetAlpha(x, y) > 0 ? 1 : 0;
        EXPECT_GT(opaque, 30);
        CScreenshots("started-controls").Take(c.shot);
    }
}

// The share of the preview's inner pixels that are not the button face: the square is drawn there.
double DrawnShare(CLegendDlgStar* chart) {
    // Waiting paint events are handled first, so that the pixels read are those of the latest
    // choice and not of the state before it.
    PumpEvents();
    const wxImage pixels = platform::uitest::WindowPixels(wordchart_test::PreviewPanel(chart));
    const CRect preview = wordchart_test::FramedSquare(pixels);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    int drawn = 0, all = 0;
    // Three pixels are left out on each side to keep clear of the frame, and every second pixel is
    // sampled in both directions. In a square from 0 to 100 that gives x = 3, 5, up to 95, or 47
    // samples a line. The checks against the picture's size keep the reads inside it.
    for (int y = preview.top + 3; y < preview.bottom - 3 && y < pixels.GetHeight(); y += 2)
        for (int x = preview.left + 3; x < preview.right - 3 && x < pixels.GetWidth(); x += 2) {
            ++all;
            drawn += wxColour(pixels.GetRed(x, y), pixels.GetGreen(x, y), pixels.GetBlue(x, y)) != face ? 1 : 0;
        }
    // If no pixel was sampled, as with an empty frame rectangle, the share is 0 and no division
    // takes place.
    return all > 0 ? static_cast<double>(drawn) / all : 0.0;
}

// The preview is driven in two ways, by right clicks in the design and by a choice in the chart's
// list. Each time both the chart's own state and the pixels it painted are checked, so a preview
// that is set but never drawn would fail.
TEST(StartedControls, TheStarWordChartShowsThePickedOrRightClickedSquare) {
    CJourneyHome home("w-star");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Geometric(41, 5), "Star.wvd")}));
    CTabView* view = stitchora.View();
    stitchora.Command(ID_WORD_CHART);
    PumpEvents();
    auto* chart = dynamic_cast<CLegendDlgStar*>(view->m_pLegendDlgStar);
    ASSERT_NE(chart, nullptr);
    PumpEvents();
    // The frame has to be found before its inside is judged empty: with no frame DrawnShare
    // returns 0, and the check after this one would pass without having looked at anything.
    ASSERT_FALSE(wordchart_test::FramedSquare(platform::uitest::WindowPixels(wordchart_test::PreviewPanel(chart)))
                     .IsRectEmpty());
    EXPECT_LT(DrawnShare(chart), 0.05) << "empty before a square is chosen";

    // A right click on a bead of square 2, even one that starts no row, shows that square.
    for (int b = view->m_pattern.GetPart(0).GetBeadCount() - 1; b >= 0 && !chart->HasPreview(); --b)
        if (view->m_pattern.GetStarLegendRow(b) == 1 && view->m_pattern.GetPart(0).GetBead(b).IsShown()) {
            // Legend rows count from zero, so row 1 is square 2. Beads are tried from the last one
            // downwards, skipping those not shown, and the clicks stop as soon as the chart has a
            // preview. If no bead brings one, the assertion after the loop fails.
            RightClickBead(view, b);
            PumpEvents();
        }
    ASSERT_TRUE(chart->HasPreview());
    EXPECT_EQ(chart->GetSelectedRow(CLegendDlgStar::IDC_SQUARES), 1);
    EXPECT_GT(DrawnShare(chart), 0.5);
    // The copy and save buttons show their pictures.
    for (const auto& [id, icon] : {std::pair{CLegendDlgStar::IDC_COPY, 783u}, {CLegendDlgStar::IDC_SAVE, 784u}}) {
        auto* button = dynamic_cast<CSoftButton*>(chart->GetDlgItem(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(ShowsIconAt16(button, icon)) << id;
    }
    CScreenshots("started-controls").Take("star-word-chart");

    // Mode 1: a square picked in the list shows at once.
    chart->SetMode(1);
    PumpEvents();
    wxListCtrl* squares = chart->GetList(CLegendDlgStar::IDC_SQUARES);
    // The list counts from zero as well, so choosing row 3 must put square 4 in the caption.
    squares->SetItemState(3, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    PumpEvents();
    EXPECT_TRUE(chart->GetTitle().EndsWith(wxASCII_STR(" 4")))
        << "the caption names the square shown: " << chart->GetTitle().utf8_string();
    EXPECT_TRUE(chart->HasPreview());
    EXPECT_GT(DrawnShare(chart), 0.5);
    CScreenshots("started-controls").Take("star-word-chart-square");
    stitchora.Command(ID_WORD_CHART);
    PumpEvents();
}

// The shortcut is set the way a user does it: find the command in the tree, type the key, accept
// the sheet. The menu text is then read from the same running program, so the menu has to be
// brought up to date without a restart.
TEST(StartedControls, MenuTextsShowAShortcutSetOnTheKeysPage) {
    CJourneyHome home("w-keys");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    constexpr UINT kCommand = ID_DESIGN_WINDOW; // "Окно дизайна"
    platform::uitest::CDialogScript script;
    bool found = false;
    script.When(CCustParamApp::IDS_CAPTION)
        .Then([&](platform::uitest::IModalWindow& w) {
            auto& sheet = *dynamic_cast<CCustParamApp*>(w.GetModalWindow());
            sheet.SetActivePage(sheet.GetPageIndex(platform::uitest::PageOf<CCustShortcutKeyPage>(sheet)));
            CCustShortcutKeyPage& page = *platform::uitest::PageOf<CCustShortcutKeyPage>(sheet);
            auto* tree = dynamic_cast<wxDataViewCtrl*>(page.GetDlgItem(CCustShortcutKeyPage::IDC_TREE));
            // The command may stand under any of the tabs, so they are opened one after another
            // until its row has been clicked. The loop ends at the first hit, which leaves the
            // right tab and row active for the hot key field.
            for (int tab = 0; tab < page.GetTabCount() && !found; ++tab) {
                platform::uitest::SelectTab(page.GetDlgItem(CCustShortcutKeyPage::IDC_TABS), tab);
                found = platform::uitest::XClickDataViewRow(tree, app_uitest::CommandRowText(kCommand));
            }
            // Returning here skips only the typing. The scripted OK still closes the sheet, and
            // the missing row is reported by the assertion after the command.
            if (!found)
                return;
            // The press carries its modifiers as flags, and the release follows as it would from a
            // keyboard. Together they stand for Ctrl+Shift+J, the text looked for in the menu at
            // the end.
            dynamic_cast<CAccelHotKeyCtrl*>(page.GetDlgItem(CCustShortcutKeyPage::IDC_HOTKEY))
                ->OnKeyDownCode('J', wxMOD_CONTROL | wxMOD_SHIFT);
            dynamic_cast<CAccelHotKeyCtrl*>(page.GetDlgItem(CCustShortcutKeyPage::IDC_HOTKEY))->OnKeyUpCode();
        })
        .Press(IDOK);
    stitchora.Command(ID_APP_PREFERENCES);
    PumpEvents();
    ASSERT_TRUE(found);
    CMSOfficeMenu* owner = nullptr;
    int position = -1;
    // The search fills in the menu that holds the entry and the entry's position there, as the
    // command may sit in a sub-menu and not in the bar itself.
    ASSERT_TRUE(stitchora.Frame()->GetMainMenu()->FindCommand(kCommand, owner, position));
    const CString text = owner->GetItem(position)->GetTextA();
    EXPECT_NE(text.find("Ctrl+Shift+J"), CString::npos) << text;
}

TEST(StartedControls, ToolbarPageNamesEveryButton) {
    CJourneyHome home("w-toolbar");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    platform::uitest::CDialogScript script;
    std::vector<CString> rows;
    script.When(CCustParamApp::IDS_CAPTION)
        .Then([&](platform::uitest::IModalWindow& w) {
            auto& sheet = *dynamic_cast<CCustParamApp*>(w.GetModalWindow());
            // An assertion inside this handler leaves only the handler. The row list then stays
            // empty, and the count checked after the sheet has closed stops the test.
            ASSERT_NE(platform::uitest::PageOf<CCustTbBtnPage>(sheet), nullptr);
            sheet.SetActivePage(sheet.GetPageIndex(platform::uitest::PageOf<CCustTbBtnPage>(sheet)));
            PumpEvents();
            auto* list = dynamic_cast<wxListCtrl*>(
                platform::uitest::PageOf<CCustTbBtnPage>(sheet)->GetDlgItem(CCustTbBtnPage::IDC_ENTRIES));
            ASSERT_NE(list, nullptr);
            for (int row = 0; row < list->GetItemCount(); ++row)
                rows.push_back(platform::FromWx(list->GetItemText(row)));
            CScreenshots("started-controls").Take("toolbar-page");
        })
        .Press(IDCANCEL);
    stitchora.Command(ID_APP_PREFERENCES);
    PumpEvents();
    // Besides catching an empty or cut-off list, the count keeps the loop below from passing with
    // nothing to look at.
    ASSERT_GT(rows.size(), 20u);
    for (const CString& row : rows)
        EXPECT_NE(row, "...") << "every button row has its name";
}

TEST(StartedControls, TheDesignWindowOpensBesideThePaneWithItsCopyPicture) {
    CJourneyHome home("w-photo");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    // The windows open before the command are remembered, so the new one can be told apart without
    // knowing its class. The stored pointers are only compared, never followed, so one that has
    // been closed in the meantime does no harm.
    const std::set<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    stitchora.Command(ID_DESIGN_WINDOW);
    PumpEvents();
    wxWindow* window = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (before.count(w) == 0 && w->IsShown())
            window = w;
    ASSERT_NE(window, nullptr);
    auto* copy = FindChild<CSoftButton>(window);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(ShowsIconAt16(copy, 783)) << "the copy button shows its picture";
    // Placed by the control pane, not at the screen's corner: within the main window, over the pane's rows.
    wxWindow* pane = stitchora.Frame()->GetCtrlPane();
    const wxRect paneRect = pane->GetScreenRect();
    const wxRect frameRect = stitchora.Frame()->GetScreenRect();
    const wxRect rect = window->GetScreenRect();
    // All rectangles here are in screen coordinates, so they can be compared directly. Two pixels
    // of play are allowed at the main window's right edge, none at the pane's top.
    EXPECT_NE(rect.GetTopLeft(), wxPoint(0, 0));
    EXPECT_LE(rect.GetRight(), frameRect.GetRight() + 2);
    EXPECT_GT(rect.y, paneRect.y);
    CScreenshots("started-controls").Take("design-window");
    // The forced close cannot be refused by the window. wx deletes top-level windows later, from
    // the event loop, hence the pumping before the test ends.
    window->Close(true);
    PumpEvents();
}

TEST(StartedControls, PaletteToolWindowsOpenBesideThePaneNotOverTheDesign) {
    CJourneyHome home("w-beside-pane");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    wxWindow* pane = stitchora.Frame()->GetCtrlPane();
    // The symbols sheet, the colour replacement and the shapes by colour code.
    for (const UINT command : {32048u, 32071u, 32063u}) {
        // The set is taken afresh for each command, and each window is closed at the end of its
        // round, so a window from an earlier command cannot pass for the new one.
        const std::set<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
        stitchora.Command(command);
        PumpEvents();
        wxWindow* window = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (before.count(w) == 0 && w->IsShown())
                window = w;
        ASSERT_NE(window, nullptr) << command;
        // Two placements pass. With a pane from x 800 to 1099, a window 250 wide may start at 798
        // or further right. One 400 wide would have to start near 700, which puts its right edge
        // at 1099 too, within the 4 pixels allowed.
        const wxRect paneRect = pane->GetScreenRect(), rect = window->GetScreenRect();
        // In the pane's area (right-aligned in it when wider than the pane), the design's left edge left clear.
        EXPECT_TRUE(rect.x >= paneRect.x - 2 || std::abs(rect.GetRight() - paneRect.GetRight()) <= 4)
            << command << " opens at " << rect.x << "," << rect.y << ", the pane at " << paneRect.x;
        EXPECT_GT(rect.x, static_cast<wxWindow*>(stitchora.View())->GetScreenRect().x + 8) << command;
        CScreenshots("started-controls").Take("beside-pane-" + std::to_string(command));
        window->Close(true);
        PumpEvents();
    }
}

TEST(StartedControls, TheTilesLookWindowShowsItsControlsAndReachesTheTextChooser) {
    CJourneyHome home("w-tiles-look");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    CCtrlPane* pane = stitchora.Frame()->GetCtrlPane();
    auto* palette = dynamic_cast<CPanePaletteList*>(pane->GetColorList());
    ASSERT_NE(palette, nullptr);
    // The list is switched to its tiles first, because the columns button pressed later is
    // expected to open the tiles' look window in this mode. The last line of the test sets mode 0.
    palette->GetPaletteCtrl().SetViewMode(2);
    PumpEvents();
    using D = CColorListBoxParDlg;
    platform::uitest::CDialogScript script;
    // Two dialogs are scripted, the second opened from the first. Pressing the text chooser's
    // button brings up the attributes dialog, whose own script cancels it. Only then does the
    // first dialog get its cancel.
    script.When(D::IDD)
        .Then([](platform::uitest::IModalWindow& window) {
            for (const UINT id : {D::IDC_WIDTH, D::IDC_HEIGHT, D::IDC_SHOW_ICON, D::IDC_SHOW_TEXT, D::IDC_CHOOSE_TEXT,
                                  D::IDC_FONT, D::IDC_DOTTED, D::IDC_CROSSHAIR, D::IDC_BOLD, D::IDC_ITALIC,
                                  D::IDC_UNDERLINE}) {
                wxWindow* control = platform::uitest::ScriptControl(window, id);
                ASSERT_NE(control, nullptr) << id;
                EXPECT_TRUE(control->IsShownOnScreen()) << id;
                // A control with a containing sizer is placed by the layout. Being visible alone
                // would not show that, since a control left at a default position is visible too.
                EXPECT_NE(control->GetContainingSizer(), nullptr) << id;
            }
            CScreenshots("started-controls").Take("tiles-look");
        })
        .Press(D::IDC_CHOOSE_TEXT)
        .Press(IDCANCEL);
    script.When(CSelectDisplayingColumnsDlg::IDD_TEXT_ATTRIBUTES)
        .Then([](platform::uitest::IModalWindow&) { CScreenshots("started-controls").Take("tiles-text-attributes"); })
        .Press(IDCANCEL);
    // The pane's "Колонки..." button over the tiles.
    platform::uitest::ClickButton(pane->GetControl(IDC_PANE_COLUMNS));
    PumpEvents();
    // Nothing may be left in the script: a text chooser that never opened would leave its steps
    // waiting and be noticed only here.
    EXPECT_EQ(script.Pending(), 0u);
    palette->GetPaletteCtrl().SetViewMode(0);
}

TEST(StartedControls, ShapesByCodeListShowsShapesAndItsButtonsAct) {
    CJourneyHome home("w-bycode");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    CTabView* view = stitchora.View();
    stitchora.Command(ID_COLOR_CODE_SHAPES);
    PumpEvents();
    auto* dialog = dynamic_cast<CCustomizeViewByMfgCodeDlg*>(view->m_pViewByMfgCodeDlg);
    ASSERT_NE(dialog, nullptr);
    auto* list = platform::uitest::DlgItem<CColorListCtrlEx>(*dialog, CCustomizeViewByMfgCodeDlg::IDC_COLORS);
    ASSERT_NE(list, nullptr) << "the list with each colour's bead shape";
    // Rows 0 and 1 are both clicked further down, so the list needs at least two.
    ASSERT_GE(list->GetItemCount(), 2);
    {
        // Row 0's bead shape shows as its icon at the first column's end.
        CRect row;
        ASSERT_TRUE(list->GetItemRect(0, &row));
        const CRect icon = GetBeadIconRect(row, list->GetColumnWidth(0));
        const wxImage shown = platform::uitest::WindowPixels(list);
        std::set<COLORREF> colours;
        // The icon's rectangle is cut to the picture, so a part beyond the visible list is not
        // read: a left edge at -5 starts the scan at 0. The distinct colours are gathered because
        // a plain background, or a background with one flat colour on it, gives at most two, while
        // a drawn icon has to give more.
        for (int y = std::max(0, int(icon.top)); y < std::min(int(icon.bottom), shown.GetHeight()); ++y)
            for (int x = std::max(0, int(icon.left)); x < std::min(int(icon.right), shown.GetWidth()); ++x)
                colours.insert(RGB(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y)));
        EXPECT_GT(colours.size(), 2u) << "no bead-shape icon in row 0";
    }
    ClickRow(list, 0);
    ClickRow(list, 1, {.control = true});
    EXPECT_EQ(list->GetSelectedIndices().size(), 2u);
    for (UINT id : {CCustomizeViewByMfgCodeDlg::IDC_FIND, CCustomizeViewByMfgCodeDlg::IDC_COLUMNS,
                    CCustomizeViewByMfgCodeDlg::IDC_TRY})
        EXPECT_TRUE(dialog->GetDlgItem(id)->IsEnabled()) << id;
    CScreenshots("started-controls").Take("shapes-by-code");
    // "Попробовать..." shows the design in a window of its own.
    const std::set<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    platform::uitest::ClickButton(dialog->GetDlgItem(CCustomizeViewByMfgCodeDlg::IDC_TRY));
    PumpEvents();
    wxWindow* tried = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (before.count(w) == 0 && w->IsShown())
            tried = w;
    EXPECT_NE(tried, nullptr);
    // A window that did not open is reported without ending the test, so the dialog below is still
    // closed properly.
    if (tried != nullptr)
        tried->Close(true);
    dialog->CloseToolWindow();
    PumpEvents();
}

// The design named at the start is what puts an entry in the list of recent designs. The wizard is
// then taken from its first page to the page with that list, and the list is checked there.
TEST(StartedControls, WizardListsRecentDesignsUnderTheirColumnBelowAnEmbossedTitle) {
    CJourneyHome home("w-wizard");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    stitchora.Command(ID_FILE_NEW);
    PumpEvents();
    auto* sheet = dynamic_cast<CWizardSheet*>(stitchora.View()->m_pWizardSheet);
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->GetWindowStyleFlag() & wxSTAY_ON_TOP) << "above its main window only";
    CPropertyPage* page = sheet->GetActivePage();
    EXPECT_NE(dynamic_cast<C3dColorStatic*>(page->GetDlgItem(CWizardPage::IDC_TITLE)), nullptr);
    auto* radio = dynamic_cast<wxRadioButton*>(page->GetDlgItem(IDC_WIZ_TYPE_EXISTING));
    ASSERT_NE(radio, nullptr);
    // The choice of an existing design has to be made before Next is pressed, since it decides
    // which page follows. The page index checked after the click confirms that it was taken up.
    ASSERT_TRUE(ClickToShow(radio));
    platform::uitest::ClickButton(sheet->GetDlgItem(ID_WIZNEXT));
    PumpEvents();
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_EXISTING_DESIGN);
    // The page is asked for again because the sheet has moved on: the earlier pointer still names
    // the page with the type buttons, which has no such list.
    page = sheet->GetActivePage();
    auto* list = dynamic_cast<CListCtrlHigh*>(page->GetDlgItem(CWiz_2C_SelectExistedProjectPage::IDC_LIST));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->HasHeader());
    EXPECT_EQ(list->GetColumnHeading(0), LoadResString(IDS_RECENT_DESIGNS_COLUMN));
    ASSERT_GE(list->GetItemCount(), 1);
    EXPECT_NE(list->GetItemText(0, 0).find("Loom.wvd"), CString::npos);
    // "Применить" carries its small picture, whole beside its text.
    auto* apply = dynamic_cast<wxButton*>(page->GetDlgItem(CWiz_2C_SelectExistedProjectPage::IDC_APPLY));
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(apply->GetBitmap().GetSize(), wxSize(12, 12));
    // The button must be at least as wide as the best size wx works out from its text and picture
    // together; a narrower one would cut something off.
    EXPECT_GE(apply->GetSize().x, apply->GetBestSize().x);
    CScreenshots("started-controls").Take("wizard-existing-design");
    platform::uitest::ClickButton(sheet->GetDlgItem(IDCANCEL));
    PumpEvents();
}

TEST(StartedControls, HandPickListsHaveCornerButtonsAndDragTheirRows) {
    CJourneyHome home("w-handpick");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    platform::uitest::CDialogScript script;
    int corners = 0;
    int moved = 0;
    // Counts are collected inside the dialog and judged after it has closed. Both start at 0, so a
    // handler that never ran or broke off early fails the expectations at the end.
    script.When(CHandPickColorDlg::IDD)
        .Then([&](platform::uitest::IModalWindow& w) {
            for (UINT id : {CHandPickColorDlg::IDC_USED, CHandPickColorDlg::IDC_OTHER}) {
                auto* list = dynamic_cast<CColorListCtrl*>(platform::uitest::ScriptControl(w, id));
                ASSERT_NE(list, nullptr) << id;
                corners += list->GetCornerButton() != nullptr && list->GetCornerButton()->IsShown() ? 1 : 0;
            }
            CScreenshots("started-controls").Take("hand-pick");
            // A row dragged from the used list to the other one goes there, its picture following the pointer.
            auto* used = dynamic_cast<CColorListCtrl*>(platform::uitest::ScriptControl(w, CHandPickColorDlg::IDC_USED));
            auto* other = dynamic_cast<CColorListCtrl*>(platform::uitest::ScriptControl(w, CHandPickColorDlg::IDC_OTHER));
            CRect row;
            ASSERT_TRUE(used->GetItemRect(0, &row));
            const CPoint start(row.left + 20, (row.top + row.bottom) / 2);
            SendMouse(used, wxEVT_LEFT_DOWN, start);
            // This first short move with the button held is meant to turn the press into a drag
            // before the pointer goes on to the other list. It goes 30 pixels across and 10 down.
            DragOver(used, CPoint(start.x + 30, start.y + 10));
            // The list where the drag began keeps getting the mouse events, so the drop point in
            // the other list has to be expressed in its coordinates, by way of the screen. With
            // the used list at screen (100,100) and the other at (400,100), the point (30,60)
            // becomes (430,160) and then (330,60).
            const wxPoint drop = used->ScreenToClient(other->ClientToScreen(wxPoint(30, 60)));
            DragOver(used, CPoint(drop.x, drop.y));
            SendMouse(used, wxEVT_LEFT_UP, CPoint(drop.x, drop.y));
            PumpEvents();
            // The other list's whole count is taken, and 1 is expected: it must have been empty
            // before the drop.
            moved = other->GetItemCount();
        })
        .Press(IDCANCEL);
    // "Выбор цветов дизайна..." as the pane's display mode runs it.
    kMsgHandPickColor.Send(stitchora.Frame()->GetCtrlPane());
    PumpEvents();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(corners, 2);
    EXPECT_EQ(moved, 1);
}

TEST(StartedControls, ThePaneListsSymbolsFollowASymbolChange) {
    CJourneyHome home("w-symbols");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    auto* list = FindChild<CColorListCtrl>(stitchora.Frame()->GetCtrlPane()->GetColorList()->GetWindow());
    ASSERT_NE(list, nullptr);
    // The left end of row 0, at most 40 pixels wide, is copied out of the painted list. Leaving
    // out the rest of the row keeps the comparison to the part where the swatch stands.
    const auto rowPicture = [&] {
        PumpEvents();
        CRect row;
        EXPECT_TRUE(list->GetItemRect(0, &row));
        const wxImage all = platform::uitest::WindowPixels(list);
        return all.GetSubImage(wxRect(row.left, row.top, std::min(row.Width(), 40), row.Height()));
    };
    const wxImage before = rowPicture();
    // The symbols sheet gives colour 0 another symbol; on OK the pane refills its list.
    CColorSet& palette = stitchora.View()->m_pattern.GetPart(0).m_palette;
    // The new symbol is picked so that it surely differs from the present one: Z becomes Q, and
    // anything else becomes Z. Setting it to a fixed letter could change nothing.
    palette.GetColor(0)->m_symbolCode = palette.GetColor(0)->m_symbolCode == 'Z' ? 'Q' : 'Z';
    // The palette entry was changed directly in the pattern, which tells no window about it. This
    // call is what makes the pane take up the change.
    stitchora.Frame()->UpdatePaletteList(true, 0);
    const wxImage after = rowPicture();
    // The sizes must agree first, as the comparison below reads the first picture's byte count,
    // three bytes a pixel, from both. For 40 by 18 pixels that is 2160 bytes.
    ASSERT_EQ(before.GetSize(), after.GetSize());
    EXPECT_NE(memcmp(before.GetData(), after.GetData(), static_cast<size_t>(before.GetWidth()) * before.GetHeight() * 3),
              0)
        << "the row's swatch shows the new symbol";
}

TEST(StartedControls, TheDepthPageShowsTheBeadEffectPreview) {
    CJourneyHome home("w-depth");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    stitchora.Command(ID_DESIGN_SETTINGS);
    PumpEvents();
    auto* sheet = dynamic_cast<CCustParamDesignSheet*>(stitchora.View()->m_pDesignParamSheet);
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(sheet->GetPageIndex(platform::uitest::PageOf<CEffectDepthPage>(*sheet)));
    PumpEvents();
    CEffectDepthPage& page = *platform::uitest::PageOf<CEffectDepthPage>(*sheet);
    auto* preview = dynamic_cast<CBeadEffectStatic*>(page.GetDlgItem(CEffectDepthPage::IDC_PREVIEW));
    ASSERT_NE(preview, nullptr);
    // The shape is chosen on the page itself, and the expected picture further down is set to the
    // same effect number. If one is changed, the other has to follow.
    page.SelectShape(3);
    PumpEvents();
    // The preview shows the chosen shape: pixel for pixel the bead that shape paints.
    const wxSize size = preview->GetClientSize();
    const CPattern& design = stitchora.View()->m_pattern;
    CBeadEffectPreview shape(design, &design.GetPart(0).m_palette);
    ASSERT_TRUE(shape.SetEffect(3));
    // The expected picture is painted in memory at the preview's exact client size, with the same
    // design, palette and background colour. A difference in any of these would change pixels
    // although the right shape was shown.
    controls_uitest::CMemoryPicture expected(size.x, size.y);
    shape.Paint(&expected.dc, CRect(0, 0, size.x, size.y), GetSysColor(COLOR_BTNFACE));
    EXPECT_TRUE(controls_uitest::SamePixels(platform::uitest::WindowPixels(preview), expected));
    // The bead fills the square preview: its middle is not the button face.
    EXPECT_NE(platform::uitest::WindowPixel(preview, size.x / 2, size.y / 2), GetSysColor(COLOR_BTNFACE));
    CScreenshots("started-controls").Take("effect-depth-page");
    sheet->CloseToolWindow();
    PumpEvents();
}

TEST(StartedControls, ThePasswordPromptShowsTheAuthorsMailAsALink) {
    CJourneyHome home("w-password");
    CStrictBoxes boxes;
    CStitchoraRun stitchora;
    // The design needs both parts: the edit password makes the program ask at all, and the
    // author's mail address gives the prompt something to show as a link.
    CPattern loom = Loom();
    loom.m_editPassword = "pen";
    loom.m_attr.m_author = "Ann";
    loom.m_attr.m_email = "ann@example.org";
    ASSERT_TRUE(stitchora.Start({WriteDesign(home, loom, "Loom.wvd")}));
    platform::uitest::CDialogScript script;
    bool link = false;
    script.When(CAskPasswordDlg::IDD)
        .Then([&](platform::uitest::IModalWindow& w) {
            wxWindow* label = platform::uitest::ScriptControl(w, CAskPasswordDlg::IDC_MAIL_LINK);
            // A link here means a static text whose font is underlined. The type is tested first,
            // so a control that is missing or of another kind gives false without its font being
            // read.
            link = dynamic_cast<wxStaticText*>(label) != nullptr && label->GetFont().GetUnderlined();
            CScreenshots("started-controls").Take("password-prompt");
        })
        .Press(IDCANCEL);
    // Editing asks for the design's edit password.
    EXPECT_FALSE(stitchora.Frame()->CheckDesignPassword(0));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(link);
}

// Own colours added on the design sheet's "Фон окна" page are kept whether the sheet closes by OK or by Cancel,
// and a started program shows them again: the other pages' colour selectors, built with the sheet, must not write
// their older copy of the colours over them.
TEST(StartedControls, OwnColoursAddedOnTheBackgroundPageSurviveOkCancelAndARestart) {
    namespace ui = platform::uitest;
    CJourneyHome home("w-own-colours");
    CStrictBoxes boxes;
    const CString design = WriteDesign(home, Loom(), "Loom.wvd");
    // The same steps are needed in both rounds and after the restart. A null result means that the
    // sheet did not open or that its page holds no colour palette, and each caller asserts against
    // it.
    const auto openPalette = [](CStitchoraRun& run) -> CBtnContainer* {
        run.Command(ID_DESIGN_SETTINGS);
        PumpEvents();
        auto* sheet = dynamic_cast<CCustParamDesignSheet*>(run.View()->m_pDesignParamSheet);
        if (sheet == nullptr)
            return nullptr;
        sheet->SetActivePage(sheet->GetPageIndex(platform::uitest::PageOf<CSelectColorPage>(*sheet)));
        PumpEvents();
        return FindChild<CBtnContainer>(platform::uitest::PageOf<CSelectColorPage>(*sheet)->GetHostWindow());
    };
    COLORREF added[2] = {};
    // Each round is a complete run of the program in the same home folder, so the second one
    // starts from what the first has stored. The round number picks the source colour, the slot
    // and the closing button.
    for (const int round : {0, 1}) {
        SCOPED_TRACE(round == 0 ? "closed by OK" : "closed by Cancel");
        CStitchoraRun run;
        ASSERT_TRUE(run.Start({design}));
        CBtnContainer* palette = openPalette(run);
        ASSERT_NE(palette, nullptr);
        // A standard colour becomes the picker's; the own page's next slot takes it by "Добавить".
        ui::XClickAt(ui::ScreenPoint(palette->FindWindow(CBtnContainer::kStandardRadioId)));
        // Round 0 copies standard button 5 into own slot 64, and round 1 copies button 6 into slot
        // 65. Since the slots differ, the second run adds a colour beside the first one's and does
        // not replace it.
        CAsButton* standard = controls_uitest::PaletteButton(palette, 5 + round);
        CAsButton* own = controls_uitest::PaletteButton(palette, 64 + round);
        ASSERT_TRUE(standard != nullptr && own != nullptr);
        // Clicks sent through the X server arrive some time later, so the test pumps events until
        // the button is on the screen. Reading its colour or clicking it sooner could miss the
        // change of page.
        ASSERT_TRUE(ui::PumpUntil([&] { return standard->IsShownOnScreen(); }));
        added[round] = controls_uitest::ShownButtonColor(standard);
        ui::XClickAt(ui::ScreenPoint(standard));
        ui::XClickAt(ui::ScreenPoint(palette->FindWindow(CBtnContainer::kOwnRadioId)));
        ASSERT_TRUE(ui::PumpUntil([&] { return own->IsShownOnScreen(); }));
        ui::XClickAt(ui::ScreenPoint(own));
        ui::XClickAt(ui::ScreenPoint(palette->FindWindow(CBtnContainer::kAddId)));
        // The sheet may be closed only after the slot shows the colour. Otherwise the closing
        // click could overtake the adding one, and the test would be looking for a colour that was
        // never added.
        ASSERT_TRUE(ui::PumpUntil([&] { return controls_uitest::ShownButtonColor(own) == added[round]; }));
        auto* sheet = dynamic_cast<CCustParamDesignSheet*>(run.View()->m_pDesignParamSheet);
        ASSERT_NE(sheet, nullptr);
        wxWindow* close = sheet->GetDlgItem(round == 0 ? IDOK : IDCANCEL);
        ASSERT_NE(close, nullptr);
        ui::XClickAt(ui::ScreenPoint(close));
        // The view's pointer going back to null is the sign that the sheet is really gone,
        // whichever button closed it.
        ASSERT_TRUE(ui::PumpUntil([&] { return run.View()->m_pDesignParamSheet == nullptr; }));
        // The design is marked as unchanged so that quitting has no unsaved work to ask about. The
        // quit must succeed, as the next run relies on what this one leaves behind.
        run.View()->m_pattern.SetModified(false);
        ASSERT_TRUE(run.Quit());
    }
    // If both rounds had taken the same colour, the checks after the restart could not tell the
    // two slots apart.
    EXPECT_NE(added[0], added[1]);
    CStitchoraRun again;
    ASSERT_TRUE(again.Start({design}));
    CBtnContainer* palette = openPalette(again);
    ASSERT_NE(palette, nullptr);
    // The own page shows what each run added.
    ui::XClickAt(ui::ScreenPoint(palette->FindWindow(CBtnContainer::kOwnRadioId)));
    CAsButton* first = controls_uitest::PaletteButton(palette, 64);
    CAsButton* second = controls_uitest::PaletteButton(palette, 65);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    // Both slots must be visible before their colours are read, because the page with the own
    // colours comes up only after the click has been handled.
    ASSERT_TRUE(ui::PumpUntil([&] { return first->IsShownOnScreen() && second->IsShownOnScreen(); }));
    EXPECT_EQ(controls_uitest::ShownButtonColor(first), added[0]) << "added before OK";
    EXPECT_EQ(controls_uitest::ShownButtonColor(second), added[1]) << "added before Cancel";
    again.View()->m_pDesignParamSheet->CloseToolWindow();
    PumpEvents();
}

} // namespace wiring_started_controls_test
