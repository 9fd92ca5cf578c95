#include "journeys/layout/WalkDeepButtons.h"

#include "journeys/JourneySupport.h"
#include "journeys/WizardSteps.h"

#include "app/ui/MainFrame.h"
#include "controls/ui/BmToolbar.h"
#include "controls/ui/StyleButtonWindows.h"
#include "foundation/AppData.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/ProgramNames.h"
#include "palette_editor/ui/EyeDropperDlg.h"
#include "palette_editor/ui/MainFrame.h"
#include "panels/ui/ColorListCtrl.h"
#include "panels/ui/EyeDropperAreaDlg.h"
#include "panels/ui/HandPickColorDlg.h"
#include "panels/ui/PaletteCtrl.h"
#include "panels/ui/PanePaletteList.h"
#include "picture_import/ui/AdjustSheet.h"
#include "platform/CodePage.h"
#include "platform/Link.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DlgHost.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/QZ_RU.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/CtrlPaneRules.h"
#include "view/ToolWindows.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include <filesystem>
#include <iostream>

namespace layoutcheck {

namespace {

namespace fs = std::filesystem;
using platform::uitest::PumpEvents;

constexpr UINT kOpenButton = ID_FILE_OPEN;

// The shown window of a dialog template, or null.
platform::CDlgHost* ShownTemplate(unsigned id) {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* host = dynamic_cast<platform::CDlgHost*>(w);
            host != nullptr && w->IsShown() && host->GetTemplateId() == id)
            return host;
    return nullptr;
}

// The first shown button under `window` whose text (UTF-8, without the mnemonic) starts with `start`.
wxWindow* ButtonStartingWith(wxWindow* window, const std::string& start) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        if (dynamic_cast<wxButton*>(child) != nullptr &&
            wxControl::RemoveMnemonics(child->GetLabel()).utf8_string().rfind(start, 0) == 0)
            return child;
        if (wxWindow* found = ButtonStartingWith(child, start))
            return found;
    }
    return nullptr;
}

// A window the program runs modally with the toolkit's own loop (not one of its dialogs, which the check drives
// as they run), looked at under `name` while `open` runs it, then cancelled as its Cancel button does.
void InspectToolkitModal(CLayoutCheck& check, const std::string& name, const std::function<void()>& open) {
    wxTimer timer;
    bool seen = false;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (seen)
            return;
        for (wxWindow* w : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(w);
            if (dialog == nullptr || dynamic_cast<CDialog*>(w) != nullptr || !dialog->IsModal())
                continue;
            seen = true;
            timer.Stop();
            check.Inspect(dialog, name);
            if (dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
            return;
        }
    });
    timer.Start(50);
    open();
    PumpEvents();
    timer.Stop();
    EXPECT_TRUE(seen) << name << " did not open";
}

// The first message box answered Yes (as a person confirming the command), the next ones as the check answers.
class CConfirmOnce : public platform::IMessageBoxHandler {
public:
    explicit CConfirmOnce(platform::IMessageBoxHandler& after) : m_after(after) {}
    int Show(wxWindow* owner, const CString& text, const CString& caption, UINT flags) override {
        if (m_answered)
            return m_after.Show(owner, text, caption, flags);
        m_answered = true;
        std::cout << "[ message ] " << platform::Cp1251ToUtf8(caption) << ": " << platform::Cp1251ToUtf8(text)
                  << " - Yes\n";
        return (flags & 0xF) == MB_YESNO || (flags & 0xF) == MB_YESNOCANCEL ? IDYES : IDOK;
    }
    void Beep(UINT) override {}

private:
    platform::IMessageBoxHandler& m_after;
    bool m_answered = false;
};

// A file chooser with an extra panel: in GTK's chooser, the panel's button that starts with `button` is clicked, the
// windows it opens looked at; then the chooser is cancelled.
class CPanelButton : public platform::uitest::IChooserAnswers {
public:
    CPanelButton(CLayoutCheck& check, std::string button)
        : m_check(check), m_button(std::move(button)), m_installed(platform::uitest::AnswerChoosers(this)) {}
    void AnswerFile(wxFileDialog& chooser) override {
        if (wxWindow* panel = chooser.GetExtraControl(); panel != nullptr) {
            PumpEvents();
            if (wxWindow* button = ButtonStartingWith(panel, m_button); button != nullptr && button->IsEnabled()) {
                m_clicked = true;
                m_check.OpenAndInspect([button] { platform::uitest::ClickButton(button); });
            }
        }
        platform::uitest::CancelChooser(chooser);
    }
    void AnswerFolder(wxDirDialog& chooser) override { platform::uitest::CancelChooser(chooser); }
    bool Clicked() const { return m_clicked; }

private:
    CLayoutCheck& m_check;
    std::string m_button;
    bool m_clicked = false;
    platform::ScopedHook<platform::uitest::IChooserAnswers*> m_installed;
};

void CloseToolWindow(CToolWindow* window) {
    if (window != nullptr)
        window->CloseToolWindow();
    PumpEvents();
}

// The recent designs under the tool bar's Open button, as a click on its arrow shows them.
void RecentDesigns(CLayoutCheck& check, CMainFrame* frame, const std::string& design) {
    CBmToolbar* bar = frame->GetToolbar();
    wxWindow* open = bar != nullptr ? platform::uitest::ByCommand(bar, kOpenButton) : nullptr;
    ASSERT_NE(open, nullptr) << "the tool bar's Open button";
    const wxSize size = open->GetClientSize();
    check.SetRoute("the arrow of the tool bar's Open button on the " + design);
    check.OpenAndInspect(
        [&] { platform::uitest::XClickAt(platform::uitest::ScreenPoint(open, CPoint(size.x - 4, size.y / 2))); });
}

// The nearest colours of a bead, as a click on it with Ctrl held shows them.
void NearestColours(CLayoutCheck& check, CMainFrame* frame, const std::string& design) {
    CTabView* view = frame->GetTabView();
    check.SetRoute("Ctrl + click on a bead of the " + design);
    check.OpenAndInspect([&] {
        platform::uitest::XClickAt(platform::uitest::ScreenPoint(view, journey::BeadCentre(view, 0)), 1,
                                   {.control = true});
    });
}

// The palette replacement, its question answered Yes.
void PaletteReplacement(CLayoutCheck& check, CMainFrame* frame, const std::string& design) {
    CConfirmOnce confirm(check);
    check.SetRoute("command 32077 answered Yes on the " + design);
    check.OpenAndInspect([&] {
        const auto boxes = platform::InstallMessageBoxHandler(&confirm);
        platform::uitest::PostCommand(frame, ID_REPLACE_PALETTE);
    });
}

// The forbidden zone chosen from the colour adjustment sheet.
void ForbiddenZone(CLayoutCheck& check, CMainFrame* frame, const std::string& design) {
    CTabView* view = frame->GetTabView();
    platform::uitest::PostCommand(frame, ID_MATCH_COLORS);
    PumpEvents();
    auto* sheet = dynamic_cast<CAdjustSheet*>(view->m_pAdjustSheet);
    ASSERT_NE(sheet, nullptr) << "command 32076 opens the colour adjustment";
    wxWindow* select = sheet->GetDlgItem(CAdjustSheet::IDC_ZONE_SELECT);
    ASSERT_NE(select, nullptr);
    check.SetRoute("command 32076 - the zone's select button on the " + design);
    check.OpenAndInspect([select] { platform::uitest::ClickButton(select); });
    CloseToolWindow(view->m_pAdjustSheet);
}

// The hot key chooser of the colour capture, opened from the hand-picked colours: the capture opened from its
// button, the chooser from the capture's hot key button, then the capture closed by its button again.
void CaptureHotKey(CLayoutCheck& check, CMainFrame* frame, const std::string& design) {
    bool reached = false;
    check.BeforeButtons("925 Выбор цветов дизайна", [&check, &reached, design](wxWindow* window) {
        auto* pick = dynamic_cast<platform::CDlgHost*>(window);
        ASSERT_NE(pick, nullptr);
        platform::uitest::ClickButton(pick->GetDlgItem(CHandPickColorDlg::IDC_EYEDROPPER));
        PumpEvents();
        CEyeDropperAreaDlg* capture = GetOpenEyeDropper();
        ASSERT_NE(capture, nullptr) << "the capture button opens the colour capture";
        reached = true;
        InspectToolkitModal(check, design + " - Горячая клавиша захвата среднего цвета", [capture] {
            platform::uitest::ClickButton(capture->GetDlgItem(CEyeDropperAreaDlg::IDC_HOT_KEY));
        });
        platform::uitest::ClickButton(pick->GetDlgItem(CHandPickColorDlg::IDC_EYEDROPPER));
        PumpEvents();
    });
    check.SetRoute("command 32104 - the capture - its hot key button on the " + design);
    check.OpenAndInspect([frame] { platform::uitest::PostCommand(frame, ID_DESIGN_COLORS); });
    check.BeforeButtons("925 Выбор цветов дизайна", nullptr);
    EXPECT_TRUE(reached) << "command 32104 opens the hand-picked colours";
}

// The colour map's layout from the picture export's chooser.
void ColourMapLayout(CLayoutCheck& check, CMainFrame* frame, const std::string& design) {
    CPanelButton panel(check, "Оформление");
    check.SetRoute("command 32066 - the chooser's layout button on the " + design);
    platform::uitest::PostCommand(frame, ID_EXPORT_PICTURE);
    PumpEvents();
    EXPECT_TRUE(panel.Clicked()) << "the picture export's chooser offers the colour map's layout";
}

// The windows a command opens in their small form, with the preference for small dialogs set.
void SmallDialogs(CLayoutCheck& check, CMainFrame* frame, const std::string& design) {
    CAppData* settings = GetAppData();
    ASSERT_NE(settings, nullptr);
    const bool small = settings->bSmallDialogs;
    settings->bSmallDialogs = true;
    for (const UINT command : {32071u, 32058u}) {
        check.SetRoute("command " + std::to_string(command) + " with small dialogs on the " + design);
        check.OpenAndInspect([frame, command] { platform::uitest::PostCommand(frame, command); });
    }
    settings->bSmallDialogs = small;
}

// The tiles' look of the pane's colour list: its corner button turned to the tiles, then "Колонки...".
void TilesLook(CLayoutCheck& check, CMainFrame* frame, const std::string& design) {
    CCtrlPane* pane = frame->GetCtrlPane();
    auto* palette = dynamic_cast<CPanePaletteList*>(pane->GetColorList());
    ASSERT_NE(palette, nullptr) << "the pane's colour list";
    for (int click = 0; click < 3 && palette->GetPaletteCtrl().GetViewMode() != 2; ++click) {
        CColorListCtrl* list = palette->GetPaletteCtrl().GetListCtrlIfShown();
        ASSERT_TRUE(list != nullptr && list->GetCornerButton() != nullptr) << "the list's corner button";
        platform::uitest::XClickAt(platform::uitest::ScreenPoint(list->GetCornerButton()));
        PumpEvents();
    }
    ASSERT_EQ(palette->GetPaletteCtrl().GetViewMode(), 2) << "the corner button turns the list to tiles";
    check.SetRoute("the pane's tiles - Колонки... on the " + design);
    check.OpenAndInspect([pane] { platform::uitest::ClickButton(pane->GetControl(IDC_PANE_COLUMNS)); });
}

// The new-design wizard from the main menu, its first page's choice made and Next pressed.
CWizardSheet* OpenWizard(CMainFrame* frame, UINT type) {
    CTabView* view = frame->GetTabView();
    view->m_pattern.SetModified(false);
    platform::uitest::PostCommand(frame, ID_FILE_NEW);
    PumpEvents();
    CWizardSheet* sheet = journey::OpenedWizard(view);
    EXPECT_NE(sheet, nullptr) << "command 32000 opens the wizard";
    if (sheet != nullptr) {
        journey::ChooseRadio(sheet->GetActivePage(), type);
        journey::PressNext(sheet);
    }
    return sheet;
}

// The author finder of the wizard's picture page, as a message of the picture collection's program shows it
// while the page is open (an author's folder in the collection).
void AuthorFinder(CLayoutCheck& check, CMainFrame* frame, const CString& file, const std::string& design) {
    CString download;
    ASSERT_TRUE(GetDownloadFolder(download));
    const fs::path author = fs::path(platform::ToOsPath(download)) / "Левитан";
    fs::create_directories(author);
    fs::copy_file(fs::path(STITCHORA_SOURCE_DIR) / "resources/Stitchora_RU/rcdata/34.IDB_ABOUT.jpg",
                  author / "Берёзовая роща.jpg", fs::copy_options::overwrite_existing);
    CWizardSheet* sheet = OpenWizard(frame, IDC_WIZ_TYPE_EXISTING);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_EXISTING_DESIGN);
    // The design opened as the page opens one, then Next to the picture.
    check.AnswerNextFile(platform::Cp1251ToUtf8(file));
    journey::PressOnPage(sheet, CWiz_2C_SelectExistedProjectPage::IDC_OPEN);
    journey::PressOnPage(sheet, CWiz_2C_SelectExistedProjectPage::IDC_APPLY);
    journey::PressNext(sheet);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_ORIGINAL_IMAGE);
    const std::optional<platform::Link::Peer> main = platform::Link::Find(StitchoraWndClass);
    ASSERT_TRUE(main.has_value()) << "the main window is found by its class";
    check.SetRoute("command 32000 - an existing design - the picture page told by another program on the " + design);
    check.OpenAndInspect([&] {
        COPYDATASTRUCT data{};
        data.dwData = 1000;
        platform::Link::Send(*main, data);
    });
    sheet->CloseToolWindow();
    PumpEvents();
}

// The visible side of a star, as the wizard shows it when it has made one.
void StarSide(CLayoutCheck& check, CMainFrame* frame, const std::string& design) {
    ASSERT_TRUE(journey::WriteJourneyPalettes(fs::path(STITCHORA_ARTIFACTS_DIR) / "layout-journey-palette.txt"));
    CWizardSheet* sheet = OpenWizard(frame, IDC_WIZ_TYPE_GEOMETRIC);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_PALETTE);
    auto* palettes = dynamic_cast<wxListCtrl*>(sheet->GetActivePage()->GetDlgItem(CWiz_2B_SelectPalette::IDC_PALETTES));
    ASSERT_TRUE(palettes != nullptr && palettes->GetItemCount() > 0) << "the wizard lists palettes";
    palettes->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    PumpEvents();
    journey::PressNext(sheet);
    ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_GEOMETRIC);
    journey::FillGeometricPage(sheet, 41, "5", "", "Звезда", 1);
    check.SetRoute("command 32000 - a star made - Next on the " + design);
    check.OpenAndInspect([sheet] { journey::PressNext(sheet); });
}

} // namespace

void WalkDeepStitchora(CLayoutCheck& check, CMainFrame* frame, const CString& file, const std::string& design) {
    ASSERT_TRUE(platform::uitest::HasXInput()) << "the display takes a person's clicks";
    check.SetDesign(design);
    // Clicks go where the window is once it is on the screen.
    EXPECT_TRUE(platform::uitest::PumpUntil([frame] { return frame->IsShownOnScreen(); }));
    journey::Settle();
    RecentDesigns(check, frame, design);
    NearestColours(check, frame, design);
    PaletteReplacement(check, frame, design);
    ForbiddenZone(check, frame, design);
    CaptureHotKey(check, frame, design);
    ColourMapLayout(check, frame, design);
    SmallDialogs(check, frame, design);
    TilesLook(check, frame, design);
    AuthorFinder(check, frame, file, design);
    StarSide(check, frame, design);
}

void WalkDeepTintarium(CLayoutCheck& check, tintarium::CMainFrame* frame) {
    constexpr UINT kCapture = ID_CAPTURE_COLOR;
    platform::uitest::PostCommand(frame, kCapture);
    PumpEvents();
    platform::CDlgHost* capture = ShownTemplate(tintarium::CEyeDropperAreaDlg::kTemplate);
    ASSERT_NE(capture, nullptr) << "command 22776 opens the colour capture";
    check.SetRoute("command 22776 - its hot key button");
    InspectToolkitModal(check, "Горячая клавиша захвата среднего цвета", [capture] {
        platform::uitest::ClickButton(capture->GetDlgItem(tintarium::CEyeDropperAreaDlg::IDC_HOT_KEY));
    });
    platform::uitest::PostCommand(frame, kCapture);
    PumpEvents();
}

} // namespace layoutcheck
