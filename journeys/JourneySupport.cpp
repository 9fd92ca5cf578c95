#include "journeys/JourneySupport.h"
#include "journeys/MenuByMouse.h"

#include "app/ui/MainFrame.h"
#include "palette_editor/ui/MainFrame.h"
#include "platform/CmdUI.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "programs/ProgramRoots.h"
#include "tools/ui/JungleBellDlg.h"
#include "view/PatternImageOverlay.h"
#include "view/TabViewCore.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/TabView.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/toplevel.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace journey {

using platform::uitest::PumpEvents;
using platform::uitest::SendMouse;

// --- message boxes ------------------------------------------------------------------------------------------

CStrictBoxes::CStrictBoxes() : m_installed(platform::InstallMessageBoxHandler(this)) {}

CStrictBoxes::~CStrictBoxes() {
    for (const Expected& e : m_expected)
        ADD_FAILURE() << "the message \"" << e.text << "\" was expected and never shown";
}

void CStrictBoxes::Expect(const std::string& text, int answer) {
    m_expected.push_back({text, answer});
}

int CStrictBoxes::Show(wxWindow*, const CString& text, const CString& caption, UINT flags) {
    const std::string shown = platform::Cp1251ToUtf8(text);
    m_shown.push_back(shown);
    if (m_expected.empty() || shown.rfind(m_expected.front().text, 0) != 0) {
        ADD_FAILURE() << "an unexpected message box \"" << platform::Cp1251ToUtf8(caption) << "\": " << shown;
        return platform::ClosedMessageBoxResult(flags);
    }
    const int answer = m_expected.front().answer;
    m_expected.pop_front();
    return answer;
}

// --- folders ------------------------------------------------------------------------------------------------

CJourneyHome::CJourneyHome(const std::string& name) {
    m_root = fs::temp_directory_path() / ("stitchora-journey-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(m_root);
    for (const char* sub : {"data", "config", "runtime", "files"})
        fs::create_directories(m_root / sub);
    fs::permissions(m_root / "runtime", fs::perms::owner_all);
    setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (m_root / "runtime").c_str(), 1);
    m_hooks.Add(platform::testing::OwnSettingsStore());
}

CJourneyHome::~CJourneyHome() {
    if (m_homeMoved) {
        if (m_savedHome)
            setenv("HOME", m_savedHome->c_str(), 1);
        else
            unsetenv("HOME");
    }
    m_hooks.Clear();
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

void CJourneyHome::MoveUserHome() {
    if (!m_homeMoved) {
        const char* home = std::getenv("HOME");
        m_savedHome = home != nullptr ? std::optional<std::string>(home) : std::nullopt;
        m_homeMoved = true;
    }
    fs::create_directories(m_root / "home");
    setenv("HOME", (m_root / "home").c_str(), 1);
}

CString CJourneyHome::Cp(const fs::path& path) {
    return platform::FromOsPath(path.string());
}

// A binary portable pixmap ("P6", width, height, maximum, one white space, samples of one byte up to 255 and
// of two, high byte first, above) as an RGB picture; an empty one when it is not one.
wxImage ReadPixmap(const std::string& pnm) {
    wxImage image;
    int width = 0, height = 0, maximum = 0, consumed = 0;
    if (std::sscanf(pnm.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &consumed) != 3 || maximum <= 0 ||
        maximum >= 65536 || width <= 0 || height <= 0)
        return image;
    const size_t sample = maximum > 255 ? 2 : 1;
    const size_t count = size_t(width) * height * 3;
    const char* samples = pnm.data() + consumed + 1;
    if (pnm.size() < size_t(consumed) + 1 + count * sample)
        return image;
    image.Create(width, height, false);
    unsigned char* rgb = image.GetData();
    for (size_t i = 0; i < count; ++i) {
        unsigned value = uint8_t(samples[i * sample]);
        if (sample == 2)
            value = value << 8 | uint8_t(samples[2 * i + 1]);
        rgb[i] = static_cast<unsigned char>(value * 255 / unsigned(maximum));
    }
    return image;
}

// --- screenshots --------------------------------------------------------------------------------------------

// Newly shown windows mapped, sized and painted as the X server and the window manager report them.
void Settle() {
    PumpEvents();
}

wxImage DumpWindow(const std::string& window, const fs::path& dump, std::string* why) {
    const ToolRun run = RunTool(window == "root" ? std::vector<std::string>{"xwd", "-root", "-silent"}
                                                 : std::vector<std::string>{"xwd", "-id", window, "-silent"});
    bool written = false;
    {
        std::ofstream out(dump, std::ios::binary);
        written = static_cast<bool>(out << run.output);
    }
    const ToolRun pnm = RunTool({"xwdtopnm", dump.string()});
    fs::remove(dump);
    wxImage picture = ReadPixmap(pnm.output);
    if (!picture.IsOk() && why != nullptr)
        *why = "xwd exited " + std::to_string(run.status) + " with " + std::to_string(run.output.size()) +
               " bytes" + (written ? "" : ", not written to " + dump.string()) + "; xwdtopnm exited " +
               std::to_string(pnm.status) + " with " + std::to_string(pnm.output.size()) + " bytes";
    return picture;
}

wxImage WindowOnScreen(wxWindow* window, const CJourneyHome& home) {
    Settle();
    std::string why;
    const wxImage screen = DumpWindow("root", home.Root() / "screen.xwd", &why);
    EXPECT_TRUE(screen.IsOk()) << why;
    if (!screen.IsOk())
        return wxImage();
    return screen.GetSubImage(wxRect(window->GetScreenPosition(), window->GetSize()));
}

bool SamePixels(const wxImage& a, const wxImage& b) {
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + size_t(a.GetWidth()) * a.GetHeight() * 3, b.GetData());
}

bool ScreenShows(const std::vector<std::pair<wxPoint, COLORREF>>& samples) {
    return platform::uitest::PumpUntil([&samples] {
        return std::all_of(samples.begin(), samples.end(), [](const std::pair<wxPoint, COLORREF>& sample) {
            return platform::uitest::ScreenPixel(CPoint(sample.first.x, sample.first.y)) == sample.second;
        });
    });
}

// A window shown over Stitchora's main window is painted (its own picture, read by id, is whole) yet shows black
// in the picture of the screen read from the root: this X server without a window manager does not bring such a
// window's contents to the screen. The screenshot lays the picture of each of this process's shown windows over
// the screen's, bottom to top, as a window manager would show them.
void LayWindowsOver(wxImage& screen, const fs::path& dump) {
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    if (display == nullptr)
        return;
    std::map<Window, wxWindow*> ours;
    for (wxWindow* window : wxTopLevelWindows) {
        if (!window->IsShown() || window->GetHandle() == nullptr)
            continue;
        GdkWindow* gdkWindow = gtk_widget_get_window(window->GetHandle());
        if (gdkWindow != nullptr && GDK_IS_X11_WINDOW(gdkWindow))
            ours[GDK_WINDOW_XID(gdkWindow)] = window;
    }
    Window root = DefaultRootWindow(display), parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count) == 0)
        return;
    // Bottom first.
    for (unsigned i = 0; i < count; ++i) {
        if (ours.count(children[i]) == 0)
            continue;
        int x = 0, y = 0;
        Window child = 0;
        if (!XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &child))
            continue;
        const wxImage picture = DumpWindow(std::to_string(children[i]), dump);
        if (picture.IsOk())
            screen.Paste(picture, x, y);
    }
    XFree(children);
}

fs::path CScreenshots::Take(const std::string& step) {
    // Without a window manager nothing keeps the tool windows above the frame that owns them.
    for (wxWindow* window : wxTopLevelWindows)
        if (window->IsShown() && window != wxTheApp->GetTopWindow())
            window->Raise();
    Settle();
    const fs::path folder = fs::path(STITCHORA_ARTIFACTS_DIR) / "journeys";
    fs::create_directories(folder);
    char number[16];
    std::snprintf(number, sizeof number, "%02d", ++m_count);
    const fs::path file = folder / (m_journey + "-" + number + "-" + step + ".png");
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    // The X server's own picture of the screen, as a person sees it, with this process's windows on it.
    // The scratch file is the process's own: journeys of one name may run side by side.
    const fs::path dump = fs::temp_directory_path() / (m_journey + ".xwd");
    std::string why;
    wxImage image = DumpWindow("root", dump, &why);
    EXPECT_TRUE(image.IsOk()) << "no screenshot for " << step << ": " << why;
    if (image.IsOk()) {
        LayWindowsOver(image, dump);
        EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG)) << file;
    }
    // The design view as its own backing holds it: what the program painted, whatever reached the display.
    if (auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()); frame != nullptr && frame->GetTabView()) {
        fs::path view = file;
        view.replace_extension(".view.png");
        platform::uitest::WindowPixels(frame->GetTabView())
            .SaveFile(wxString::FromUTF8(view.string()), wxBITMAP_TYPE_PNG);
    }
    return file;
}

// --- Stitchora ----------------------------------------------------------------------------------------------

bool CStitchoraRun::Start(std::vector<CString> arguments) {
    return Run(std::move(arguments), std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so");
}

bool CStitchoraRun::StartFromProgramFolder() {
    return Run({}, CString());
}

bool CStitchoraRun::Run(std::vector<CString> arguments, CString resourceLibrary) {
    ProgramStartOptions start;
    start.arguments = std::move(arguments);
    start.resourceLibrary = std::move(resourceLibrary);
    start.screen = CSize(1280, 1000);
    start.systemWindowHooks = false;
    const bool started = StartStitchoraWith(m_hooks, start);
    PumpEvents();
    m_frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
    m_frameAlive = m_frame;
    if (started && m_frame != nullptr) {
        m_frame->Raise();
        PumpEvents();
    }
    return started && m_frame != nullptr;
}

bool CStitchoraRun::Quit() {
    if (m_frame == nullptr)
        return true;
    if (m_frameAlive && !m_frameAlive->IsBeingDeleted() && !wxTheApp->IsScheduledForDestruction(m_frameAlive.get()))
        m_frame->Close();
    PumpEvents();
    wxTheApp->ProcessIdle();
    PumpEvents();
    const bool gone = !m_frameAlive;
    m_frame = nullptr;
    // The program's hooks go as its main loop would end: the application's exit steps run.
    m_hooks.Clear();
    PumpEvents();
    return gone;
}

bool CStitchoraRun::Exit() {
    if (m_frame == nullptr || !m_frameAlive)
        return Quit();
    ChooseFromMenu(m_frame, ID_APP_EXIT);
    wxTheApp->ProcessIdle();
    PumpEvents();
    return Quit();
}

CStitchoraRun::~CStitchoraRun() {
    if (m_frame != nullptr && !m_frameAlive)
        m_frame = nullptr;
    if (m_frame != nullptr) {
        if (CTabView* view = View())
            view->m_pattern.SetModified(false);
        Quit();
    }
    m_hooks.Clear();
}

CTabView* CStitchoraRun::View() const {
    return m_frame == nullptr ? nullptr : m_frame->GetTabView();
}

bool CStitchoraRun::IsEnabled(UINT id) {
    CCmdUI ui(id);
    m_frame->Commands().Update(ui);
    return ui.Enabled().value_or(true);
}

void CStitchoraRun::Command(UINT id) {
    ASSERT_NE(m_frame, nullptr);
    m_frame->UpdateCommandUI();
    ASSERT_TRUE(IsEnabled(id)) << "command " << id << " is greyed";
    ChooseFromMenu(m_frame, id);
}

// --- controls through the X server ---------------------------------------------------------------------------

namespace {
std::optional<bool> ShownValue(wxWindow* control) {
    if (auto* box = dynamic_cast<wxCheckBox*>(control))
        return box->GetValue();
    if (auto* radio = dynamic_cast<wxRadioButton*>(control))
        return radio->GetValue();
    return std::nullopt;
}
} // namespace

bool ClickToShow(wxWindow* control, bool on) {
    if (control == nullptr || !ShownValue(control))
        return false;
    if (*ShownValue(control) != on) {
        // On the box or circle, left of the label.
        platform::uitest::XClickAt(platform::uitest::ScreenPoint(control, CPoint(8, control->GetClientSize().y / 2)));
        platform::uitest::PumpUntil([&] { return *ShownValue(control) == on; });
    }
    PumpEvents();
    return *ShownValue(control) == on;
}


bool StepSpinTo(wxWindow* window, int value) {
    auto* spin = dynamic_cast<wxSpinButton*>(window);
    if (spin == nullptr)
        return false;
    platform::uitest::XFocus(spin);
    for (int step = 0; step < 200 && spin->GetValue() != value; ++step) {
        const int before = spin->GetValue();
        platform::uitest::XPressKey(before < value ? WXK_UP : WXK_DOWN);
        if (!platform::uitest::PumpUntil([&] { return spin->GetValue() != before; }, 8000))
            break;
    }
    PumpEvents();
    return spin->GetValue() == value;
}

// --- the mouse on the design --------------------------------------------------------------------------------

CPoint BeadCentre(CTabView* view, int bead) {
    const CRect r = GetBeadWindowRect(view->m_pattern, view->GetPatternImageView()->GetDrawRect(), 0, bead);
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

namespace {
namespace ui = platform::uitest;

// The point of the screen where a bead of the view stands, once the view is on the screen, the bead inside the
// part it shows and no other window over it: there a click through the X server reaches the view.
std::optional<CPoint> BeadOnScreen(CTabView* view, int bead) {
    if (!ui::AwaitReachable(view)) {
        ADD_FAILURE() << "the design is not on the screen";
        return std::nullopt;
    }
    const CPoint c = BeadCentre(view, bead);
    const wxSize size = view->GetClientSize();
    if (c.x < 0 || c.y < 0 || c.x >= size.x || c.y >= size.y) {
        ADD_FAILURE() << "bead " << bead << " lies outside the part of the design shown";
        return std::nullopt;
    }
    const CPoint at = ui::ScreenPoint(view, c);
    if (!ui::IsTopmostAt(view, at)) {
        ADD_FAILURE() << "another window stands over bead " << bead;
        return std::nullopt;
    }
    return at;
}

// Sends the input through the X server and runs the loop until the view has had the button's release, then
// paints at once what the input changed: the bead painted as the person sees it.
void ThroughTheView(CTabView* view, const wxEventTypeTag<wxMouseEvent>& release, const std::function<void()>& input) {
    bool released = false;
    const auto seen = [&released](wxMouseEvent& event) {
        released = true;
        event.Skip();
    };
    view->Bind(release, seen);
    input();
    EXPECT_TRUE(ui::PumpUntil([&] { return released; })) << "the view never had the button let go";
    view->Unbind(release, seen);
    view->Update();
    PumpEvents();
}

void PressOnBead(CTabView* view, int bead, int button) {
    if (const auto at = BeadOnScreen(view, bead))
        ThroughTheView(view, button == 1 ? wxEVT_LEFT_UP : wxEVT_RIGHT_UP, [&] { ui::XClickAt(*at, button); });
}
} // namespace

void ClickBead(CTabView* view, int bead) {
    PressOnBead(view, bead, 1);
}

void RightClickBead(CTabView* view, int bead) {
    PressOnBead(view, bead, 3);
}

void DragBeads(CTabView* view, int from, int to) {
    const auto a = BeadOnScreen(view, from), b = BeadOnScreen(view, to);
    if (a && b)
        ThroughTheView(view, wxEVT_LEFT_UP, [&] { ui::XDragTo(*a, *b, 4); });
}

void Click(wxWindow* window) {
    ASSERT_NE(window, nullptr);
    ui::ClickButton(window);
}

void ChooseColor(CMainFrame* frame, const char* code) {
    IPaneColorList* list = frame->GetCtrlPane()->GetColorList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->SelectByMfgCode(code)) << code;
    PumpEvents();
}

void ChooseTool(CMainFrame* frame, UINT button) {
    Click(frame->GetCtrlPane()->GetControl(button));
}

// --- outside readers ----------------------------------------------------------------------------------------

ToolRun RunTool(const std::vector<std::string>& argv) {
    ToolRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned == 0) {
        std::array<char, 65536> buffer;
        ssize_t n;
        // A signal meant for the program under test must not cut the tool's output short.
        while ((n = read(pipeEnds[0], buffer.data(), buffer.size())) > 0 || (n < 0 && errno == EINTR))
            if (n > 0)
                run.output.append(buffer.data(), static_cast<size_t>(n));
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(pipeEnds[0]);
    return run;
}

DecodedPicture DecodePng(const fs::path& path) {
    DecodedPicture picture;
    const ToolRun run = RunTool({"pngtopnm", path.string()});
    const wxImage image = run.status == 0 ? ReadPixmap(run.output) : wxImage();
    if (!image.IsOk())
        return picture;
    picture.width = image.GetWidth();
    picture.height = image.GetHeight();
    std::set<uint32_t> colors;
    const unsigned char* rgb = image.GetData();
    for (size_t i = 0; i < size_t(picture.width) * picture.height * 3; i += 3)
        colors.insert(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    picture.colors = colors.size();
    picture.ok = true;
    return picture;
}

tintarium::CMainFrame* StartTintariumOn(platform::HookSet& hooks, const CString& palette) {
    ProgramStartOptions start;
    start.arguments = {"\"" + palette + "\""};
    start.resourceLibrary = std::string(STITCHORA_BIN_DIR) + "/libQZ_RU.so";
    start.screen = CSize(1280, 1000);
    start.systemWindowHooks = false;
    std::set<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    if (!StartTintariumWith(hooks, start))
        return nullptr;
    platform::uitest::PumpEvents();
    // Another editor may run already: the new one is the frame that was not there before.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<tintarium::CMainFrame*>(window); frame != nullptr && before.count(window) == 0)
            return frame;
    return nullptr;
}

int IconWidth(const wxTopLevelWindow* window) {
    const wxIconBundle& icons = window->GetIcons();
    return icons.GetIconCount() > 0 ? icons.GetIconByIndex(0).GetWidth() : 0;
}

void MakeBellTemplate(C3DJungleBellDlg* bell) {
    bell->SetDlgItemText(IDC_BELL_WIDTH, "5");
    bell->SetDlgItemText(IDC_BELL_TOP, "4");
    bell->SetDlgItemText(IDC_BELL_GAP, "2");
    bell->SetDlgItemText(IDC_BELL_BOTTOM, "3");
    platform::uitest::ClickButton(bell->GetDlgItem(C3DJungleBellDlg::IDC_CREATE_TEMPLATE));
    platform::uitest::PumpEvents();
}

} // namespace journey
