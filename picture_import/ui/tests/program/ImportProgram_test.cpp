// Picture import, colour adjustment and the design window as the user reaches them: the program's own start-up
// with the picture import's and the design tools' windows and the progress bars registered, a 40 x 40 loom in a red, blue and white
// palette opened from its file, and the frame's commands.
#include "app/RecentFiles.h"
#include "app/ui/App.h"
#include "app/ui/AppStatusBar.h"
#include "app/ui/MainFrame.h"
#include "app/ui/tests/ProgramFixture.h"
#include "controls/ui/ProgressWindows.h"
#include "design/DesignFile.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "imaging/tests/MetafileFixtures.h"
#include "picture_import/tests/PictureImportTestSupport.h"
#include "picture_import/ui/AdjustSheet.h"
#include "picture_import/ui/ImportPhotoDlg.h"
#include "picture_import/ui/PhotoDlg.h"
#include "picture_import/ui/PictureImportServicesImpl.h"
#include "picture_import/ui/tests/ImportWindowSupport.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "imaging/ui/DlgImageScrollView.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "platform/dc/DC.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/ui/ToolsWindowServices.h"
#include "view/UpperServices.h"
#include "view/ui/TabView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/bmpcbox.h>
#include <wx/eventfilter.h>
#include <wx/slider.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using import_test::Cp;
using import_test::IndicesOf;
using platform::uitest::ClickButton;
using platform::uitest::PumpEvents;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kSide = 40;

// Every bead white (index 2).
CPattern Loom() {
    CPattern design;
    // The palette's order gives the indices the tests compare: red 0, blue 1, white 2.
    design.Clear(import_test::PaletteOf({kRed, kBlue, kWhite}), true);
    design.m_kind = 0;
    design.m_name = "Loom";
    // 40 beads of 0.1 make a side of 4, so the beads cover the design exactly.
    design.m_physicalWidth = design.m_physicalHeight = kSide * 0.1;
    design.m_renderPixelBudget = 400 * 400;
    design.m_withoutOriginal = 1;
    design.ShowContour(false);
    CDesignPart& part = design.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column) {
            // Centres are fractions of the side: column 0 lies at 0.5 / 40 = 0.0125 and column 39
            // at 0.9875. Beads are added row by row, so a bead's index is row * 40 + column, on
            // which LeftAndRight relies.
            CBeadCell bead((column + 0.5) / kSide, (row + 0.5) / kSide);
            CBeadSubCell subCell;
            subCell.m_colorIndex = 2;
            subCell.m_shown = 1;
            subCell.m_effect = 1;
            bead.m_subCells.push_back(subCell);
            part.m_beads.push_back(bead);
        }
    return design;
}

// A window that is closed but not yet deleted by wxWidgets counts as gone; the first live match is
// returned, or null.
template <class Window> Window* FindTopWindow() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<Window*>(window); found != nullptr && !window->IsBeingDeleted())
            return found;
    return nullptr;
}

// Runs each test against a started program. SetUp writes the loom and a two-coloured picture into
// a folder of its own, registers the services and starts the application on the loom's file;
// TearDown undoes this in the opposite direction, with the folder last.
class ImportProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        m_dir = fs::temp_directory_path() / ("stitchora-import-program-" + std::to_string(getpid()));
        program_test::UsePrivateFolders(m_dir, m_hooks);
        // The services are registered before InitInstance, so they are in place for the first
        // command the frame handles.
        m_hooks.Add(InstallPictureImportServices());
        m_hooks.Add(RegisterToolsServices(&GetToolsWindowServices()));
        // The reduction's bar over the status bar, as the program's start-up installs it.
        m_hooks.Add(InstallControlsProgressBars());
        m_design = platform::FromOsPath((m_dir / "Loom.wvd").string());
        CPattern design = Loom();
        CDesignSaveResult result;
        ASSERT_TRUE(WriteDesignFile(design, m_design, nullptr, result));
        m_picture = platform::FromOsPath((m_dir / "halves.png").string());
        // Left half red, right half blue: over 40 columns each column covers 5 of the 200 pixels,
        // and the colours meet between columns 19 and 20.
        ASSERT_TRUE(import_test::SplitPicture(200, 200, kRed, kBlue)->SaveAs(m_picture));
        ASSERT_TRUE(m_app.InitInstance(program_test::ProgramOptions(m_design)));
        PumpEvents();
        m_frame = platform::uitest::ShownTopLevel<CMainFrame>();
        ASSERT_NE(m_frame, nullptr);
        m_view = m_frame->GetTabView();
        ASSERT_TRUE(m_view->HasDesign());
        // Repeated paints with the events between them let the view's layout settle before a test
        // uses its drawing rectangle.
        for (int i = 0; i < 3; ++i) {
            m_view->Invalidate(false);
            m_view->Update();
            PumpEvents();
        }
    }
    void TearDown() override {
        // The frame is null when SetUp stopped early; then there is nothing to close, but the
        // hooks and the folder still have to go.
        if (m_frame != nullptr) {
            // Cleared so that the frame closes a design that counts as unchanged, whatever the
            // test did to it.
            m_view->m_pattern.SetModified(false);
            m_frame->Close();
            PumpEvents();
            m_app.ExitInstance();
        }
        m_hooks.Clear();
        fs::remove_all(m_dir);
    }

    // A command whose state no handler sets counts as disabled.
    bool Enabled(UINT id) {
        CCmdUI ui(id);
        m_frame->Commands().Update(ui);
        return ui.Enabled().value_or(false);
    }

    // "Открыть" of the import window, the picture chosen in the open dialog.
    void OpenPicture(CImportPhotoDlg& dialog, const CString& picture) {
        // The answer is laid ready before the click, because the click itself brings up the open
        // dialog. Done then tells that the answer was really used.
        platform::uitest::CScriptedCommonDialogs dialogs;
        dialogs.ChooseFile(picture);
        ClickButton(dialog.GetDlgItem(CImportPhotoDlg::IDC_OPEN));
        PumpEvents();
        EXPECT_TRUE(dialogs.Done());
    }

    // ID_PICTURE_COLORS, the picture chosen in the open dialog, laid over the design and imported.
    CImportPhotoDlg* OpenAndImport() {
        EXPECT_TRUE(Enabled(ID_PICTURE_COLORS));
        m_frame->ExecuteCommand(ID_PICTURE_COLORS);
        PumpEvents();
        auto* dialog = dynamic_cast<CImportPhotoDlg*>(m_view->m_pImportPhotoDlg);
        // GoogleTest's ASSERT macros need a function that returns void, so a window that did not
        // open is told by null and the caller asserts on it.
        if (dialog == nullptr)
            return nullptr;
        OpenPicture(*dialog, m_picture);
        // The beads take the colours lying over them, so the picture has to cover the drawn design
        // before the import button is pressed.
        import_test::LayPictureWindowOver(*dialog, *m_view);
        ClickButton(dialog->GetDlgItem(CImportPhotoDlg::IDC_IMPORT));
        PumpEvents();
        return dialog;
    }

    // Colours of two beads in row 20: index 802 is column 2 and index 837 is column 37. Both stand
    // clear of the edges, where the laid picture may be up to 2 pixels off, and well away from the
    // middle, where red meets blue.
    std::pair<int, int> LeftAndRight() const {
        const CDesignPart& part = m_view->m_pattern.GetPart(0);
        return {part.m_beads[kSide * 20 + 2].GetColorIndex(), part.m_beads[kSide * 20 + kSide - 3].GetColorIndex()};
    }

    fs::path m_dir;
    CString m_design;
    CString m_picture;
    // Members are destroyed in reverse order, so the application goes before the recorder of
    // message boxes and the hooks.
    platform::HookSet m_hooks;
    platform::uitest::CBoxesOnScreen m_boxes;
    CApp m_app;
    CMainFrame* m_frame = nullptr;
    CTabView* m_view = nullptr;
};

// Cancel has to give back all 1600 white beads, not just the two sampled ones; OK has to keep the
// colours and mark the design as modified.
TEST_F(ImportProgram, PictureColoursImportedThenCancelledThenKept) {
    CImportPhotoDlg* dialog = OpenAndImport();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(LeftAndRight(), std::make_pair(0, 1));
    // rfind with position 0 matches only at the start, so this checks the beginning of the text
    // and leaves the counts after it open.
    EXPECT_EQ(platform::FromWx(static_cast<wxFrame*>(m_frame)->GetStatusBar()->GetStatusText(0))
                  .rfind(Cp("Режим видимая сторона, бусинок всего"), 0),
              0u);
    ClickButton(dialog->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(m_view->m_pImportPhotoDlg, nullptr);
    EXPECT_EQ(IndicesOf(m_view->m_pattern), std::vector<int>(kSide * kSide, 2));

    // Again with OK: the colours stay, the picture is the first recent one.
    m_view->m_pattern.SetModified(false);
    dialog = OpenAndImport();
    ASSERT_NE(dialog, nullptr);
    ClickButton(dialog->GetDlgItem(IDOK));
    PumpEvents();
    EXPECT_EQ(m_view->m_pImportPhotoDlg, nullptr);
    EXPECT_EQ(LeftAndRight(), std::make_pair(0, 1));
    EXPECT_TRUE(m_view->m_pattern.IsModified());
    // A separate list loaded afresh, so the check sees what the import window saved and not what
    // it holds in memory.
    CRecentFiles recent("RegValRecentFiles", CImportPhotoDlg::FIRST_RECENT, CImportPhotoDlg::RECENT_COUNT);
    ASSERT_TRUE(recent.Load());
    CString first;
    ASSERT_TRUE(recent.GetByCommandId(CImportPhotoDlg::FIRST_RECENT, first));
    EXPECT_EQ(first, m_picture);
}

// What the windows go through while the import runs: how often a top-level window was made insensitive (its
// controls greyed and laid out again) and re-enabled, as GTK reports it, how many progress bars over the status
// bar came and went, and the shortest time from a bar's first event (its placing, as it is made) or its previous
// paint to its next paint of a position inside its range.
class ImportWatch : public wxEventFilter {
public:
    // Only the top-level windows that exist now are watched for greying, so the watch has to be
    // made after the import window is up. The event filter has no such limit and also sees bars
    // created later.
    ImportWatch() {
        for (wxWindow* window : wxTopLevelWindows)
            if (GtkWidget* widget = window->GetHandle())
                m_signals.emplace_back(widget, g_signal_connect(widget, "state-flags-changed",
                                                                G_CALLBACK(&ImportWatch::FlagsChanged), this));
        wxEvtHandler::AddFilter(this);
    }
    // The watched widgets must still be alive here, which is why the watch's block ends before the
    // test closes the import window.
    ~ImportWatch() override {
        wxEvtHandler::RemoveFilter(this);
        for (const auto& [widget, handler] : m_signals)
            g_signal_handler_disconnect(widget, handler);
    }
    // Every path returns Event_Skip: the watch only looks on, and the events take their usual
    // course.
    int FilterEvent(wxEvent& event) override {
        auto* bar = dynamic_cast<CGradientProgressCtrl*>(event.GetEventObject());
        if (bar == nullptr)
            return Event_Skip;
        const auto now = std::chrono::steady_clock::now();
        if (event.GetEventType() == wxEVT_DESTROY) {
            ++bars;
            // Forgotten at once, since the next pass's bar may be created at the same address and
            // would otherwise inherit this one's time.
            m_last.erase(bar);
        } else if (!m_last.count(bar)) {
            // The first event only starts the bar's clock, even when it is a paint.
            m_last[bar] = now;
        } else if (event.GetEventType() == wxEVT_PAINT && bar->GetFilledWidth(bar->GetClientSize().x) > 0) {
            // Paints of a still empty bar do not count. With the first event at 0 ms and counted
            // paints at 35, 70 and 102 ms the pauses are 35, 35 and 32, and the shortest kept is
            // 32.
            ++barPaints;
            shortestPause = std::min(shortestPause, now - m_last[bar]);
            m_last[bar] = now;
        }
        return Event_Skip;
    }

    int disabled = 0;
    int bars = 0;
    int barPaints = 0;
    // Starts far above any real pause, so the first counted paint replaces it. If the work ends
    // before a bar is painted it stays at an hour, and the test's lower limit still holds.
    std::chrono::steady_clock::duration shortestPause = std::chrono::hours(1);

private:
    // Static because GTK calls it through a plain function pointer; self brings the object back.
    // GTK passes the flags from before the change, so only the step from sensitive to insensitive
    // is counted, and one greying with its re-enabling counts once.
    static void FlagsChanged(GtkWidget* widget, GtkStateFlags before, gpointer self) {
        const bool insensitive = (gtk_widget_get_state_flags(widget) & GTK_STATE_FLAG_INSENSITIVE) != 0;
        if (insensitive && (before & GTK_STATE_FLAG_INSENSITIVE) == 0)
            ++static_cast<ImportWatch*>(self)->disabled;
    }

    std::vector<std::pair<GtkWidget*, gulong>> m_signals;
    std::map<wxWindow*, std::chrono::steady_clock::time_point> m_last;
};

// The reduction steps its bars over the status bar bead by bead; no step greys and re-enables the program's windows.
TEST_F(ImportProgram, ProgressBarsStepWithoutDisablingTheWindows) {
    ASSERT_TRUE(Enabled(ID_PICTURE_COLORS));
    m_frame->ExecuteCommand(ID_PICTURE_COLORS);
    PumpEvents();
    auto* dialog = dynamic_cast<CImportPhotoDlg*>(m_view->m_pImportPhotoDlg);
    ASSERT_NE(dialog, nullptr);
    OpenPicture(*dialog, m_picture);
    import_test::LayPictureWindowOver(*dialog, *m_view);
    {
        // Made only now, so that whatever opening the dialogs did to the windows is left out of
        // the counts.
        ImportWatch watch;
        ClickButton(dialog->GetDlgItem(CImportPhotoDlg::IDC_IMPORT));
        PumpEvents();
        EXPECT_EQ(LeftAndRight(), std::make_pair(0, 1));
        // One a pass of the reduction.
        EXPECT_EQ(watch.bars, 2);
        EXPECT_EQ(watch.disabled, 0) << "windows greyed while the import ran";
        // Each pass steps its bar a hundred times; the bar is painted about 30 times a second at most, the first
        // time once the work has taken that long (a slower machine only lengthens the pauses).
        EXPECT_GE(watch.shortestPause, std::chrono::milliseconds(30))
            << watch.barPaints << " paints, the closest "
            << std::chrono::duration_cast<std::chrono::microseconds>(watch.shortestPause).count() << " us apart";
    }
    ClickButton(dialog->GetDlgItem(IDCANCEL));
    PumpEvents();
}

TEST_F(ImportProgram, AdjustmentWritesOneUndoStep) {
    // Red and blue columns, which full brightness turns white.
    for (size_t i = 0; i < m_view->m_pattern.GetPart(0).m_beads.size(); ++i)
        m_view->m_pattern.GetPart(0).m_beads[i].m_subCells[0].m_colorIndex = static_cast<int>(i % 2);
    // A row has 40 beads, an even number, so an even index is an even column in every row: bead 0
    // is red, bead 1 blue, bead 40 red again. This is the state the undo has to bring back.
    const std::vector<int> opened = IndicesOf(m_view->m_pattern);
    ASSERT_TRUE(Enabled(ID_MATCH_COLORS));
    m_frame->ExecuteCommand(ID_MATCH_COLORS);
    PumpEvents();
    auto* sheet = dynamic_cast<CAdjustSheet*>(m_view->m_pAdjustSheet);
    ASSERT_NE(sheet, nullptr);
    // The zone is chosen in the design tools' window, which this start-up has.
    EXPECT_TRUE(sheet->GetDlgItem(CAdjustSheet::IDC_ZONE_SELECT)->IsEnabled());
    EXPECT_NE(sheet->GetDlgItem(CAdjustSheet::IDC_PALETTE_VIEW), nullptr);
    sheet->SetActivePage(0);
    PumpEvents();
    auto* slider = dynamic_cast<wxSlider*>(sheet->GetPage(0)->GetDlgItem(1581));
    ASSERT_NE(slider, nullptr);
    // SetValue moves the slider without telling the page, so the scroll event that a user's drag
    // would cause is made by hand. 102 is the slider's far end.
    slider->SetValue(102);
    wxScrollEvent end(wxEVT_SCROLL_CHANGED, slider->GetId(), 102);
    end.SetEventObject(slider);
    slider->ProcessWindowEvent(end);
    PumpEvents();
    // Until OK is pressed the change lives in the sheet's working copy alone, and the view's
    // design still has its red and blue columns.
    EXPECT_EQ(IndicesOf(sheet->GetSession().GetWorkingCopy()), std::vector<int>(kSide * kSide, 2));
    EXPECT_EQ(IndicesOf(m_view->m_pattern), opened);
    ClickButton(sheet->GetDlgItem(IDOK));
    PumpEvents();
    EXPECT_EQ(m_view->m_pAdjustSheet, nullptr);
    EXPECT_TRUE(m_view->m_pattern.IsModified());
    EXPECT_EQ(IndicesOf(m_view->m_pattern), std::vector<int>(kSide * kSide, 2));
    // One undo must both restore the colours and leave nothing more to undo, which proves that the
    // sheet's writing made a single step.
    ASSERT_TRUE(m_view->CanUndo());
    m_frame->ExecuteCommand(ID_EDIT_UNDO);
    EXPECT_FALSE(m_view->CanUndo());
    EXPECT_EQ(IndicesOf(m_view->m_pattern), opened);
}

TEST_F(ImportProgram, SelectedColoursViewOnlyWithASelectedColourList) {
    for (bool selected : {false, true}) {
        // Fills the list with one entry, colour 1, in the second round and leaves it empty in the
        // first; the sheet then offers three views instead of two.
        m_view->m_pattern.GetPart(0).m_palette.m_listOrderA.assign(selected ? 1 : 0, 1);
        m_frame->ExecuteCommand(ID_MATCH_COLORS);
        PumpEvents();
        auto* sheet = dynamic_cast<CAdjustSheet*>(m_view->m_pAdjustSheet);
        ASSERT_NE(sheet, nullptr);
        auto* views = dynamic_cast<wxBitmapComboBox*>(sheet->GetDlgItem(CAdjustSheet::IDC_PALETTE_VIEW));
        ASSERT_NE(views, nullptr);
        EXPECT_EQ(views->GetCount(), selected ? 3u : 2u);
        ClickButton(sheet->GetDlgItem(IDCANCEL));
        PumpEvents();
        // The next round needs the view's pointer cleared, because no second sheet is opened while
        // one is recorded.
        ASSERT_EQ(m_view->m_pAdjustSheet, nullptr);
    }
}

TEST_F(ImportProgram, ZoneChosenWhileTheSheetStepsAside) {
    m_frame->ExecuteCommand(ID_MATCH_COLORS);
    PumpEvents();
    auto* sheet = dynamic_cast<CAdjustSheet*>(m_view->m_pAdjustSheet);
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->GetDlgItem(CAdjustSheet::IDC_ZONE_MODE)->IsEnabled());
    ClickButton(sheet->GetDlgItem(CAdjustSheet::IDC_ZONE_SELECT));
    PumpEvents();
    // The sheet is hidden, not destroyed, so the pointer can still be used after the selection
    // window has closed.
    EXPECT_FALSE(sheet->IsShown());
    ASSERT_NE(m_view->m_pSelectForbiddenDlg, nullptr);
    // The selection window closes: the sheet comes back.
    m_view->m_pSelectForbiddenDlg->CloseToolWindow();
    PumpEvents();
    EXPECT_TRUE(sheet->IsShown());
    ClickButton(sheet->GetDlgItem(IDCANCEL));
    PumpEvents();
}

// Windows and enhanced metafiles are opened and imported as any picture; a damaged one gets the open button's
// message.
TEST_F(ImportProgram, MetafilesAreOpenedAndImported) {
    const std::vector<BYTE> metafile = imaging_test::CWmfWriter::SplitPicture(200, 200, kRed, kBlue, true);
    const std::vector<BYTE> enhanced = imaging_test::CEmfWriter::SplitPicture(200, 200, kRed, kBlue);
    CImportPhotoDlg* dialog = nullptr;
    for (const auto& [name, bytes] : {std::pair{"halves.emf", enhanced}, std::pair{"halves.wmf", metafile}}) {
        // The command toggles, so with the window still open it would close it instead of opening
        // another. Cancelling also turns the beads white again, so the second format cannot pass
        // on the first one's colours.
        if (dialog != nullptr) {
            ClickButton(dialog->GetDlgItem(IDCANCEL));
            PumpEvents();
        }
        // OpenAndImport opens whatever m_picture names, so the fixture's own picture is replaced
        // here.
        m_picture = platform::FromOsPath((m_dir / name).string());
        ASSERT_TRUE(platform::WriteFileBytes(m_picture, bytes.data(), bytes.size()));
        dialog = OpenAndImport();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(m_boxes.Boxes().empty()) << name;
        EXPECT_EQ(LeftAndRight(), std::make_pair(0, 1)) << name;
    }

    const CString damaged = platform::FromOsPath((m_dir / "damaged.wmf").string());
    // Only the first 60 bytes are written, so the file breaks off early. The last round's dialog
    // is still open and takes it.
    ASSERT_TRUE(platform::WriteFileBytes(damaged, metafile.data(), 60));
    OpenPicture(*dialog, damaged);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes().back().text, Cp("Не могу открыть графический файл\n") + damaged);
    ClickButton(dialog->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(m_view->m_pImportPhotoDlg, nullptr);
}

// The import's summary of the beads it changed reads whole in the main window's status bar, the design and
// palette items beside it giving way where the bar has no room for all three.
TEST_F(ImportProgram, TheImportSummaryReadsWholeInTheStatusBar) {
    for (const int width : {1366, 1000}) {
        SCOPED_TRACE(width);
        m_frame->SetSize(0, 0, width, 700);
        // The window gets its new size in the X server's own time, so the test waits for it before
        // the status bar's room is put to use.
        ASSERT_TRUE(platform::uitest::PumpUntil([&] { return m_frame->GetSize().x == width; }));
        m_frame->ExecuteCommand(ID_PICTURE_COLORS);
        PumpEvents();
        auto* dialog = dynamic_cast<CImportPhotoDlg*>(m_view->m_pImportPhotoDlg);
        ASSERT_NE(dialog, nullptr);
        OpenPicture(*dialog, m_picture);
        import_test::LayPictureWindowOver(*dialog, *m_view);
        std::vector<platform::DrawnMark> summaries;
        {
            // Collects each drawn text that begins like the summary. The guard ends with the
            // block, so nothing drawn after the wait is added.
            const auto drawn = platform::InstallDrawnMarkReporter([&](const platform::DrawnMark& mark) {
                if (mark.kind == platform::DrawnMark::Kind::Text && mark.utf8.rfind("Режим ", 0) == 0)
                    summaries.push_back(mark);
            });
            // This click goes through the X server and lands on whatever window is on top, so the
            // import window is first raised above the picture laid over the view.
            ASSERT_TRUE(platform::uitest::XFocusTopLevel(dialog));
            platform::uitest::XClickButton(dialog->GetDlgItem(CImportPhotoDlg::IDC_IMPORT));
            ASSERT_TRUE(platform::uitest::PumpUntil([&] {
                // Forces a paint on every turn of the wait, as the reporter hears only of text
                // that is actually drawn.
                m_frame->GetAppStatusBar()->Update();
                return !summaries.empty();
            })) << "the status bar never showed the import's summary";
        }
        // The last drawing counts, since the bar may have been painted several times while its
        // items were being placed. Equal rectangles mean that no part of the text was cut off.
        const platform::DrawnMark& shown = summaries.back();
        EXPECT_THAT(shown.utf8, ::testing::HasSubstr(", поменяли "));
        EXPECT_EQ(shown.shown, shown.ink) << shown.utf8 << ": only " << shown.shown.Width() << " of its "
                                          << shown.ink.Width() << " pixels show";
        ClickButton(dialog->GetDlgItem(IDCANCEL));
        PumpEvents();
        ASSERT_EQ(m_view->m_pImportPhotoDlg, nullptr);
    }
}

TEST_F(ImportProgram, DesignWindowZoomsAndEscapeDestroysIt) {
    ASSERT_TRUE(Enabled(ID_DESIGN_WINDOW));
    m_frame->ExecuteCommand(ID_DESIGN_WINDOW);
    PumpEvents();
    // The command hands back no pointer, so the window is looked up among the top-level ones.
    auto* window = FindTopWindow<CPhotoDlg>();
    ASSERT_NE(window, nullptr);
    kMsgNewScaleAsked.Send(window, 0, 200);
    // Twice the zoom makes the picture the view scrolls over twice as wide.
    PumpEvents();
    auto* view = platform::uitest::ChildOf<CDlgImageScrollView>(window);
    ASSERT_NE(view, nullptr);
    const int at200 = view->GetScrollRange(wxHORIZONTAL);
    EXPECT_GT(at200, view->GetScrollThumb(wxHORIZONTAL));
    kMsgNewScaleAsked.Send(window, 0, 400);
    PumpEvents();
    // The 4 pixels leave room for rounding: a range of 800 at 200 percent may become 1596 to 1604
    // at 400.
    EXPECT_NEAR(view->GetScrollRange(wxHORIZONTAL), 2 * at200, 4);
    platform::uitest::SendKey(window, wxEVT_CHAR_HOOK, WXK_ESCAPE);
    PumpEvents();
    // wxWidgets deletes a destroyed top-level window in idle time, so one idle round is run before
    // looking for it.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(FindTopWindow<CPhotoDlg>(), nullptr);
}

} // namespace
