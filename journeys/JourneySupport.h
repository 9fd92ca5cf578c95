#pragma once
// What every journey stands on: the user's folders in a temporary place, the programs' real start-ups run in
// the test process, message boxes that fail the journey at once unless a step expects them, screenshots of the
// screen for a reviewer, and the outside readers that check the files the programs write.

#include "platform/Hook.h"
#include "platform/MessageBox.h"
#include "platform/WinTypes.h"
#include "platform/testing/RecordingOpener.h"

#include <gtest/gtest.h>

#include <wx/weakref.h>
#include <wx/window.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class wxTopLevelWindow;

class CMainFrame;
class CTabView;
class wxWindow;
class wxImage;
namespace tintarium {
class CMainFrame;
}

class C3DJungleBellDlg;

namespace journey {

namespace fs = std::filesystem;

// Message boxes as a journey sees them: one a step announced is answered and recorded; any other fails the
// journey at once, naming its caption and text, and is closed without a button.
class CStrictBoxes : public platform::IMessageBoxHandler {
public:
    CStrictBoxes();
    ~CStrictBoxes() override;
    CStrictBoxes(const CStrictBoxes&) = delete;
    CStrictBoxes& operator=(const CStrictBoxes&) = delete;

    // The next box shown is expected to say `text` (UTF-8; a prefix is enough) and is answered with `answer`.
    void Expect(const std::string& text, int answer = IDOK);
    // Every announced box has shown.
    bool Done() const { return m_expected.empty(); }
    // Texts (UTF-8) of every box shown, in order.
    const std::vector<std::string>& Shown() const { return m_shown; }

    int Show(wxWindow* owner, const CString& text, const CString& caption, UINT flags) override;
    void Beep(UINT) override {}

private:
    struct Expected {
        std::string text;
        int answer;
    };
    platform::ScopedHook<platform::IMessageBoxHandler*> m_installed;
    std::deque<Expected> m_expected;
    std::vector<std::string> m_shown;
};

// A temporary home for one journey: data, settings and runtime folders set in the environment, a settings
// store of its own, and the folder the journey's own files go to.
class CJourneyHome {
public:
    explicit CJourneyHome(const std::string& name);
    ~CJourneyHome();
    CJourneyHome(const CJourneyHome&) = delete;
    CJourneyHome& operator=(const CJourneyHome&) = delete;

    const fs::path& Root() const { return m_root; }
    // Makes the folder "home" below the root the user's home (HOME) until the journey home goes, as a set-up
    // puts its desktop link there.
    void MoveUserHome();
    fs::path Files() const { return m_root / "files"; }
    fs::path Data() const { return m_root / "data"; }
    // The path as the programs hold it (cp1251).
    static CString Cp(const fs::path& path);

private:
    fs::path m_root;
    platform::HookSet m_hooks;
    bool m_homeMoved = false;
    std::optional<std::string> m_savedHome; // HOME before MoveUserHome; none when it was not set
};

// Runs the event loop until what was shown is mapped, sized and painted on the display.
void Settle();

// The picture of an X window ("root" for the screen) as xwd reads it, through the scratch file `dump`; an
// empty one when it cannot be read, and then what the tools gave in *why.
wxImage DumpWindow(const std::string& window, const fs::path& dump, std::string* why = nullptr);

// What the X server shows of a window once the loop settled, cut from the screen's picture (a failed expectation
// and an empty picture when the screen cannot be read).
wxImage WindowOnScreen(wxWindow* window, const CJourneyHome& home);

// Two pictures of one size with the same pixels (never two empty ones).
bool SamePixels(const wxImage& a, const wxImage& b);

// Runs the loop until the screen shows each colour at its screen point: a window that just closed over them is
// repainted when the server asks for it, some time after the window went. False when it never does.
bool ScreenShows(const std::vector<std::pair<wxPoint, COLORREF>>& samples);

// Screenshots of one journey, numbered in order, under build/artifacts/journeys/.
class CScreenshots {
public:
    explicit CScreenshots(std::string journey) : m_journey(std::move(journey)) {}
    // Paints what is pending and saves the screen as "<journey>-<nn>-<step>.png"; the path saved.
    fs::path Take(const std::string& step);

private:
    std::string m_journey;
    int m_count = 0;
};

// Stitchora through its real start-up, with the test answering message boxes and the clipboard.
class CStitchoraRun {
public:
    // False when the start-up refused to start (its message was shown through the installed box handler).
    bool Start(std::vector<CString> arguments = {});
    // As the installed program starts: the resource library looked for beside the running program.
    bool StartFromProgramFolder();
    // Closes the main window as its user does and lets the program end; true when the window went.
    bool Quit();
    // Файл -> Выход chosen with the mouse; true when the main window went.
    bool Exit();
    ~CStitchoraRun();

    CMainFrame* Frame() const { return m_frame; }
    CTabView* View() const;
    // A command chosen from the menu bar with the mouse; fails the journey when the menu shows it greyed.
    void Command(UINT id);
    bool IsEnabled(UINT id);
    // What the program handed the desktop's opener (exported files, the manual), in order.
    std::vector<CString> Opened() const { return m_opener.Targets(); }

private:
    bool Run(std::vector<CString> arguments, CString resourceLibrary);
    // The desktop's opener replaced for the whole run, so nothing comes up on the test's screen.
    platform::testing::RecordingOpener m_opener;
    platform::HookSet m_hooks;
    CMainFrame* m_frame = nullptr;
    // Whether the frame still lives: a command may have closed it.
    wxWeakRef<wxWindow> m_frameAlive;
};

// Tintarium through its real start-up on a palette file, as the palette association starts it; its main window,
// null when it did not start. The program lives as long as the hooks.
tintarium::CMainFrame* StartTintariumOn(platform::HookSet& hooks, const CString& palette);

// The centre of a bead of part 0 in the view's client coordinates.
CPoint BeadCentre(CTabView* view, int bead);
// A click of the left button on a bead, and a drag from one bead to another, through the X server; each returns
// once the view has had the button let go and has painted what the input changed. A bead outside the part shown,
// or under another window, fails the test.
void ClickBead(CTabView* view, int bead);
void DragBeads(CTabView* view, int from, int to);
// A click of the right button on a bead.
void RightClickBead(CTabView* view, int bead);
// A click on a window through the X server, once it stands on the screen.
void Click(wxWindow* window);
// A check box or radio button clicked through the X server, when it does not show `on` already; true once it
// shows `on`.
bool ClickToShow(wxWindow* control, bool on = true);
// A spin button's value set with the arrow keys, as a person steps it; true when it shows the value.
bool StepSpinTo(wxWindow* spin, int value);
// Chooses a colour in the control pane's list by its maker's code, as a click on its row does.
void ChooseColor(CMainFrame* frame, const char* code);
// A click on the control pane's tool button.
void ChooseTool(CMainFrame* frame, UINT button);

// Runs a program with an argument vector (no shell) and collects its standard output; status -1 when it could
// not be started.
struct ToolRun {
    int status = -1;
    std::string output;
};
ToolRun RunTool(const std::vector<std::string>& argv);

// A PNG decoded by netpbm's reader: its size and the number of different colours in it.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    size_t colors = 0;
    bool ok = false;
};
DecodedPicture DecodePng(const fs::path& path);

// The width of a window's first icon; 0 when it has none.
int IconWidth(const wxTopLevelWindow* window);

// The bell's template window makes the template the journeys shape: 5 columns, 4 rows above a gap of 2, 3 below.
void MakeBellTemplate(C3DJungleBellDlg* bell);

} // namespace journey
