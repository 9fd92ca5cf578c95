// The preference windows through Stitchora's real start-up and the frame's own commands.
#include "app/ui/AboutDlg.h"
#include "app/ui/App.h"
#include "app/ui/AppPreferences.h"
#include "app/ui/BeadShapePanelDlg.h"
#include "app/ui/DesignPreferences.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ShortcutPages.h"
#include "app/ui/testing/CommandRows.h"
#include "design/DesignFile.h"
#include "design/Pattern.h"
#include "foundation/AppData.h"
#include "foundation/BuildDate.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/testing/HeldDatabase.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/TreeRows.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dataview.h>
#include <wx/listctrl.h>

namespace fs = std::filesystem;
using platform::uitest::IModalWindow;
using platform::uitest::CDialogScript;
using platform::uitest::PumpEvents;

namespace {

// Converts a UTF-8 literal of this source to code page 1251, the encoding in which the expected
// box texts are compared.
CString W(std::string_view utf8) {
    return platform::Utf8ToCp1251(utf8);
}

// Builds one row of three beads whose measures agree with each other: 3 beads of 0.1 make the
// width 0.3, one row makes the height 0.1, and the budget of 300 x 100 pixels keeps the same 3:1
// shape. Bead i takes palette colour i, so a change to the bead count must reach the palette loop
// and these sizes too.
CPattern MakeDesign() {
    CColorSet palette;
    for (int i = 0; i < 3; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(RGB(70 * i, 120, 200)), "C" + std::to_string(i)));
    CPattern d;
    d.Clear(palette, true);
    d.m_kind = 0;
    d.m_name = "Rose";
    d.m_physicalWidth = 0.3;
    d.m_physicalHeight = 0.1;
    d.m_renderPixelBudget = 300 * 100;
    d.m_withoutOriginal = 1;
    d.m_beadEffect = 12;
    CDesignPart& part = d.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    for (int i = 0; i < 3; ++i) {
        // Centres are fractions of the design's width and height: (i + 0.5) / 3 gives about 0.167,
        // 0.5 and 0.833, and 0.5 is the middle of the single row.
        CBeadCell bead((i + 0.5) / 3, 0.5);
        CBeadSubCell s;
        s.m_colorIndex = i;
        s.m_shown = 1;
        bead.m_subCells.push_back(s);
        part.m_beads.push_back(bead);
    }
    return d;
}

// Closes the program's frame and ends the application when the test ends, however it ends.
struct ClosedAtEnd {
    // Held by reference, so the guard must be declared after the CApp it ends; locals are
    // destroyed in reverse order, and the application is then still alive in the destructor.
    CApp& shell;
    // Runs on an early return from a failed ASSERT or a skip as well. The frame goes first and its
    // pending events are handled before ExitInstance; when start-up failed and no frame is shown,
    // ExitInstance is still called.
    ~ClosedAtEnd() {
        if (CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>()) {
            frame->Close();
            PumpEvents();
        }
        shell.ExitInstance();
    }
};

// Gives each test an emptied folder with a freshly written design. The environment and the
// settings hook are in place before a test body creates its CApp, so start-up already works with
// the test's own folders.
class PrefsShell : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("stitchora-prefs-" + std::to_string(getpid()));
        // The name depends on the process id alone, so tests run in one process share it, and a
        // run that was cut short may have left files there.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
        setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        // The hook stays in m_hooks for the whole test, and TearDown clears it before the folder
        // is deleted.
        m_hooks.Add(platform::testing::OwnSettingsStore());
        m_design = platform::FromOsPath((m_dir / "Rose.wvd").string());
        CDesignSaveResult result;
        CPattern design = MakeDesign();
        // A fatal failure here makes GoogleTest skip the test body but still call TearDown, so the
        // folder is removed either way.
        ASSERT_TRUE(WriteDesignFile(design, m_design, nullptr, result));
    }
    void TearDown() override {
        m_hooks.Clear();
        fs::remove_all(m_dir);
    }
    // Valid after SetUp has filled m_design. Passing the design as an argument makes the program
    // start with it open, which the design sheet and shape panel tests depend on.
    CApp::Options Options() {
        CApp::Options options;
        options.resourceLibrary = std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so";
        options.arguments = {m_design};
        options.screen = CSize(1280, 1024);
        return options;
    }

    fs::path m_dir;
    CString m_design;
    platform::HookSet m_hooks;
};

// 100000 lies below the lower limit of 200 000, so Apply brings the refusal box and the sheet
// stays open for a second try. 1500000 lies inside the range, so OK closes the sheet and the value
// is found in the application data.
TEST_F(PrefsShell, ApplicationSheetRefusesAndThenStoresTheBeadCount) {
    CApp shell;
    ClosedAtEnd closing{shell};
    ASSERT_TRUE(shell.InitInstance(Options()));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    ASSERT_NE(frame, nullptr);
    // The steps are laid down before the command runs, because the preference sheet is modal:
    // ExecuteCommand comes back when the sheet has closed, and the script has to act in between.
    CDialogScript script;
    script.When(CCustParamApp::IDS_CAPTION)
        .Then([](IModalWindow& w) { dynamic_cast<CCustParamApp*>(w.GetModalWindow())->SetActivePage(0); })
        .Type(CStartupOptPage::IDC_MAX_BEADS, "100000")
        .Press(ID_APPLY_NOW)
        .ExpectMessage(W("Неверное значение максимального числа бусинок 100 000.\nВеличина должна быть в диапазоне "
                         "200 000 - 7 000 000"))
        .Type(CStartupOptPage::IDC_MAX_BEADS, "1500000")
        .Press(IDOK);
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->ExecuteCommand(ID_APP_PREFERENCES));
    EXPECT_EQ(GetAppData()->nMaxBeads, 1500000);
}

// Assigns Ctrl+Shift+K through the shortcut page, checks the text the frame reports for it, then
// sends the real keys through the X server and counts how often the command ran. The last part
// needs an X11 display with XTest and is skipped without one.
TEST_F(PrefsShell, ShortcutSetOnThePageRunsItsCommand) {
    CApp shell;
    ClosedAtEnd closing{shell};
    ASSERT_TRUE(shell.InitInstance(Options()));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    int runs = 0;
    // The frame's own handler makes way for the test's counter.
    frame->Commands().OnCommand(ID_VIEW_BEAD_OUTLINE, {});
    // The update handler is cleared as well, since the command's own one could disable it
    // according to the state of the view.
    frame->Commands().OnUpdate(ID_VIEW_BEAD_OUTLINE, {});
    frame->Commands().OnCommand(ID_VIEW_BEAD_OUTLINE, [&runs](UINT) { ++runs; });
    frame->Commands().OnUpdate(ID_VIEW_BEAD_OUTLINE, [](CCmdUI* ui) { ui->Enable(TRUE); });
    CDialogScript script;
    script.When(CCustParamApp::IDS_CAPTION)
        .Then([](IModalWindow& w) {
            auto& sheet = *dynamic_cast<CCustParamApp*>(w.GetModalWindow());
            // The index is looked up from the page's type, so the test does not depend on the
            // order of the pages in the sheet.
            sheet.SetActivePage(sheet.GetPageIndex(platform::uitest::PageOf<CCustShortcutKeyPage>(sheet)));
            CCustShortcutKeyPage& page = *platform::uitest::PageOf<CCustShortcutKeyPage>(sheet);
            auto* tree = dynamic_cast<wxDataViewCtrl*>(page.GetDlgItem(CCustShortcutKeyPage::IDC_TREE));
            bool found = false;
            // The command's tab is not fixed here, so the tabs are tried in turn. The loop stops
            // at the first hit, which leaves that tab and its clicked row selected for the key
            // entry below.
            for (int tab = 0; tab < page.GetTabCount() && !found; ++tab) {
                platform::uitest::SelectTab(page.GetDlgItem(CCustShortcutKeyPage::IDC_TABS), tab);
                found = platform::uitest::XClickDataViewRow(tree, app_uitest::CommandRowText(ID_VIEW_BEAD_OUTLINE));
            }
            // Inside the lambda a failed ASSERT leaves this step and not the test; the Apply and
            // OK steps after it still belong to the script.
            ASSERT_TRUE(found);
            // The control gets the key code with its modifiers directly, then the key-up, as one
            // complete key stroke.
            dynamic_cast<CAccelHotKeyCtrl*>(page.GetDlgItem(CCustShortcutKeyPage::IDC_HOTKEY))
                ->OnKeyDownCode('K', wxMOD_CONTROL | wxMOD_SHIFT);
            dynamic_cast<CAccelHotKeyCtrl*>(page.GetDlgItem(CCustShortcutKeyPage::IDC_HOTKEY))->OnKeyUpCode();
        })
        .Press(ID_APPLY_NOW)
        .Press(IDOK);
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->ExecuteCommand(ID_APP_PREFERENCES));
    CString text;
    ASSERT_TRUE(frame->GetShortcutText(ID_VIEW_BEAD_OUTLINE, text));
    EXPECT_EQ(text, "Ctrl+Shift+K");

    // The key pressed on the display reaches the frame's command.
    GdkDisplay* gdk = gdk_display_get_default();
    // Skipping returns from the test with the checks above already made, and the guard still
    // closes the program.
    if (gdk == nullptr || !GDK_IS_X11_DISPLAY(gdk))
        GTEST_SKIP() << "no X11 display";
    Display* display = GDK_DISPLAY_XDISPLAY(gdk);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        GTEST_SKIP() << "no XTest";
    frame->Raise();
    frame->GetTabView()->SetFocus();
    PumpEvents();
    // The server delivers XTest keys to the window that holds the input focus, so the frame's X
    // window is given it explicitly instead of relying on a window manager to follow Raise.
    XSetInputFocus(display, GDK_WINDOW_XID(gtk_widget_get_window(frame->GetHandle())), RevertToParent, CurrentTime);
    // XTest works with key codes, so the symbol is first mapped to the key that carries it on the
    // current keyboard layout.
    const auto press = [&](KeySym sym, bool down) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down ? True : False, CurrentTime);
        platform::uitest::InputSent();
    };
    // Both modifiers go down before K and come up after it, so K's press arrives with Ctrl and
    // Shift set. Releasing all three leaves no key held down on the display.
    press(XK_Control_L, true);
    press(XK_Shift_L, true);
    press(XK_k, true);
    press(XK_k, false);
    press(XK_Shift_L, false);
    press(XK_Control_L, false);
    // Xlib buffers requests; the flush makes sure the key events have left for the server before
    // the wait begins.
    XFlush(display);
    // Ends as soon as the counter moves; if the shortcut never arrives, the wait runs out and the
    // check below fails with 0.
    platform::uitest::PumpUntil([&] { return runs != 0; }, 20000);
    EXPECT_EQ(runs, 1);
}

// The expected message is built from GetBuildDateText, so the test needs no change when the build
// date does.
TEST_F(PrefsShell, AboutCopiesTheVersionIdentifier) {
    CApp shell;
    ClosedAtEnd closing{shell};
    ASSERT_TRUE(shell.InitInstance(Options()));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    CString version;
    GetBuildDateText(version);
    CDialogScript script;
    script.When(CAboutDlg::IDD)
        .Then([](IModalWindow& w) {
            auto& dialog = *dynamic_cast<CAboutDlg*>(w.GetModalWindow());
            // The shipped picture gives the box its size (not the plain box's 420 x 380) and the data button.
            const CSize plain = AboutClientSize(CSize(420, 380));
            EXPECT_NE(dialog.GetClientSize(), wxSize(plain.cx, plain.cy));
            EXPECT_NE(dialog.GetDlgItem(CAboutDlg::IDC_DATA), nullptr);
            // Called directly instead of through a click. The message box it raises is answered by
            // the script's next step, and Escape then closes the dialog itself.
            dialog.OnCopyVersion();
        })
        .ExpectMessage(W("Идентификатор Вашей версии\n") + version + W("\nскопирован в буфер обмена"))
        .Key(WXK_ESCAPE);
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->ExecuteCommand(ID_APP_ABOUT));
}

// This sheet is modeless: the command returns while the sheet is still open, so the test drives
// its controls directly instead of through a script. The view's m_pDesignParamSheet tells whether
// a sheet is open.
TEST_F(PrefsShell, DesignSheetRefusesTooLittleMemoryAndClosesWithTheView) {
    CApp shell;
    ClosedAtEnd closing{shell};
    ASSERT_TRUE(shell.InitInstance(Options()));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    CTabView* view = frame->GetTabView();
    ASSERT_TRUE(view->HasDesign());
    frame->UpdateCommandUI();
    ASSERT_TRUE(frame->ExecuteCommand(ID_DESIGN_SETTINGS));
    PumpEvents();
    auto* sheet = dynamic_cast<CCustParamDesignSheet*>(view->m_pDesignParamSheet);
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->HasFlag(wxSTAY_ON_TOP)) << "above its main window only, not above every program's windows";
    EXPECT_EQ(wxGetTopLevelParent(sheet->GetParent()), frame);
    sheet->SetActivePage(sheet->GetPageIndex(platform::uitest::PageOf<CVirtualScreenSizePage>(*sheet)));
    // 2 is just under the lower limit of 3%, so Apply must answer with the range message.
    platform::uitest::PageOf<CVirtualScreenSizePage>(*sheet)->SetDlgItemText(CVirtualScreenSizePage::IDC_PERCENT, "2");
    // Created before the click, so that it is already in place when the refusal box appears.
    platform::uitest::CBoxesOnScreen boxes;
    platform::uitest::ClickButton(sheet->GetDlgItem(ID_APPLY_NOW));
    PumpEvents();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              W("Неверное значение использования памяти 2%.\nВеличина должна быть в диапазоне 3% - 4 000%"));
    // A second sheet is not opened while one is.
    frame->UpdateCommandUI();
    // Fails just when the command reports success and the view holds a different sheet; a refused
    // command and a command that keeps the present sheet both pass.
    EXPECT_FALSE(frame->ExecuteCommand(ID_DESIGN_SETTINGS) && view->m_pDesignParamSheet != sheet);
    platform::uitest::ClickButton(sheet->GetDlgItem(IDCANCEL));
    PumpEvents();
    // The view's pointer must be null again after Cancel, or it would go on naming a closed sheet.
    EXPECT_EQ(view->m_pDesignParamSheet, nullptr);
}

// Unchecks a shape in the dialog, cancels, and checks that neither the design's list nor its
// modified state has changed.
TEST_F(PrefsShell, ShapePanelCancelKeepsTheDesignsList) {
    CApp shell;
    ClosedAtEnd closing{shell};
    ASSERT_TRUE(shell.InitInstance(Options()));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    CTabView* view = frame->GetTabView();
    // A copy and not a reference, since a reference would follow a change and the comparison at
    // the end would hold regardless.
    const std::vector<int32_t> before = view->m_pattern.m_enabledEffects;
    CDialogScript script;
    script.When(CCustBeadShapePaneDlg::IDD)
        .Then([](IModalWindow& w) {
            auto& dialog = *dynamic_cast<CCustBeadShapePaneDlg*>(w.GetModalWindow());
            platform::uitest::DlgItem<wxListCtrl>(dialog, CCustBeadShapePaneDlg::IDC_LIST)->CheckItem(3, false);
            // Passes the change on to the dialog's own handler, so Cancel has an edit to discard.
            dialog.OnListNotify();
        })
        .Press(IDCANCEL);
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->ExecuteCommand(ID_SHAPE_PANEL_SETUP));
    EXPECT_EQ(view->m_pattern.m_enabledEffects, before);
    EXPECT_FALSE(view->m_pattern.IsModified());
}

} // namespace

namespace {

// Stitchora's settings record in the file, as a process of its own reads it there (hex; "-" when missing): what
// the next start finds.
std::string RecordInFile(const fs::path& db) {
    // The path travels as a program argument, and the connection waits up to 30 seconds for a
    // lock. Python binds its strings as TEXT, which SQLite never finds equal to a BLOB, hence the
    // casts in the comparison.
    const std::string command = "python3 -c \"import sqlite3, sys\n"
                                "c = sqlite3.connect(sys.argv[1], timeout=30)\n"
                                "r = c.execute('SELECT hex(v.data) FROM vals v JOIN keys k ON v.owner = k.id "
                                "WHERE k.fold = CAST(? AS BLOB) AND v.fold = CAST(? AS BLOB)', "
                                "('STITCHORA RU', 'APPDATA_09_APRIL_2025')).fetchone()\n"
                                "print(r[0] if r else '-')\" '" +
                                db.string() + "'";
    std::string said;
    // If the process cannot be started the result is an empty string, which differs from the "-"
    // of a missing record.
    if (FILE* out = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;)
            said.append(buffer, n);
        pclose(out);
    }
    // print ends its output with a line break, which would spoil the comparison with
    // RecordInProgram.
    while (!said.empty() && said.back() == '\n')
        said.pop_back();
    return said;
}

// The same record as the program reads it.
std::string RecordInProgram() {
    // A key or value that cannot be read gives "-", the same mark RecordInFile uses, so the two
    // results can be compared directly.
    platform::SettingsKey key;
    DWORD size = 0;
    if (key.Open(HKEY_CURRENT_USER, "SoftWare\\Emil Vardomirski\\Stitchora RU") != ERROR_SUCCESS ||
        key.GetValueSize(CAppData::kValueName, &size) != ERROR_SUCCESS)
        return "-";
    std::string data(size, '\0');
    if (key.QueryValue(CAppData::kValueName, nullptr, data.data(), &size) != ERROR_SUCCESS)
        return "-";
    std::string hex;
    // Unsigned, so that bytes from 0x80 up do not shift to a negative index: 0xAF gives
    // kDigits[10] and kDigits[15], that is "AF". The capitals match those of SQLite's hex().
    for (const unsigned char c : data) {
        static const char kDigits[] = "0123456789ABCDEF";
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

// Sets the count through the preference sheet as a user would. The number has to lie between 200
// 000 and 7 000 000, because the script has no step for the refusal box.
void SetBeadCount(CMainFrame* frame, int beads) {
    CDialogScript script;
    script.When(CCustParamApp::IDS_CAPTION)
        .Then([](IModalWindow& w) { dynamic_cast<CCustParamApp*>(w.GetModalWindow())->SetActivePage(0); })
        .Type(CStartupOptPage::IDC_MAX_BEADS, std::to_string(beads))
        .Press(IDOK);
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->ExecuteCommand(ID_APP_PREFERENCES));
}

} // namespace

// Another program holds the settings while the user sets the bead count: nothing is lost and nothing is told.
// Freed while the program runs, the file gets the value; held past the program's end, the next start finds it.
TEST_F(PrefsShell, TheBeadCountSetWhileAnotherProgramHoldsTheSettingsIsKept) {
    const fs::path db = platform::SettingsStore::DefaultPath();
    int told = 0;
    // Counts the failure notices over both rounds; the count must still be 0 at the end.
    const auto notice = platform::InstallSettingsFailureNotice([&told] { ++told; });
    // The store an earlier start made: reading makes none, and the other program holds what is there.
    {
        platform::SettingsKey made;
        ASSERT_EQ(made.Create(HKEY_CURRENT_USER, "SoftWare\\Emil Vardomirski\\Stitchora RU"), ERROR_SUCCESS);
    }
    ASSERT_TRUE(fs::exists(db));
    // The first count covers a store freed while the program runs, the second a store held until
    // after the program has ended. The values differ, so the last check can tell which round's
    // value survived.
    for (const int beads : {1500000, 1700000}) {
        SCOPED_TRACE(beads);
        // Declared before the CApp, so it is destroyed after it: in the second round the hold
        // outlasts the whole program.
        platform::testing::HeldDatabase other(db.string());
        ASSERT_TRUE(other.Held());
        CApp shell;
        ASSERT_TRUE(shell.InitInstance(Options()));
        PumpEvents();
        CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
        ASSERT_NE(frame, nullptr);
        SetBeadCount(frame, beads);
        // Closing the window stores the program's settings record.
        frame->Close();
        PumpEvents();
        // Loading gives the new count although the file is held, while the record in the file is
        // still a different one. The program reads its own waiting value.
        CAppData read;
        ASSERT_TRUE(read.Load());
        EXPECT_EQ(read.nMaxBeads, beads);
        EXPECT_NE(RecordInFile(db), RecordInProgram());
        if (beads == 1500000) {
            other.Release();
            // The write happens while events are pumped, so the file is polled until both views
            // agree. Each poll starts a process of its own to read it.
            EXPECT_TRUE(platform::uitest::PumpUntil([&] { return RecordInFile(db) == RecordInProgram(); }, 60000));
        }
        shell.ExitInstance(); // with the second count, while the other program still holds the file
    }
    EXPECT_EQ(told, 0);

    // The next start's opening takes in what waited beside the file.
    ASSERT_TRUE(platform::SettingsStore::OpenFile(db.string()));
    CAppData read;
    ASSERT_TRUE(read.Load());
    EXPECT_EQ(read.nMaxBeads, 1700000);
    // Program and file agree again, and the side file that carried the waiting value is gone.
    EXPECT_EQ(RecordInFile(db), RecordInProgram());
    EXPECT_FALSE(fs::exists(db.string() + ".unwritten"));
}
