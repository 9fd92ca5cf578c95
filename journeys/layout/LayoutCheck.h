#pragma once
// The layout check: each window of a started program, as a person on a 1366 x 768 screen under a window manager
// sees it at its first size. A window fails when it is larger than the screen or leaves it, a control lies outside
// its parent's client area, two sibling controls overlap (group boxes aside), a control is narrower or lower than
// its text needs, a text runs under its group box's frame, a drop-down is as tall as a list, or GTK complains while
// the window opens. Every window looked at is saved as build/artifacts/windows/<program>/<window>.png.

#include "platform/Hook.h"
#include "platform/MessageBox.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/LayoutTrace.h"
#include "platform/ui/testing/ChooserDriver.h"
#include "platform/ui/testing/ModalDriver.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class wxDialog;
class wxWindow;
class wxLog;
class wxTimer;
class CPropertySheet;

namespace layoutcheck {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;

// How a person opens the window of a dialog template, or why no person can: one line of a program's table, which
// names every template of its dialogs.txt. A line with both a command and a reason is a template a person opens that
// the walk does not reach yet: reported, not failed, until the walk opens it (then the line is stale and fails).
struct TemplateRoute {
    unsigned id;
    const char* opens; // the command or button that opens it; null when no person can
    const char* why;   // why no person can open it, or why the walk does not reach it yet
};

// A private X display of the screen's size with openbox managing it, for this process: started before wx
// opens its display (from a static initialiser of the test), gone at exit. False when it could not start.
bool StartManagedDisplay();

// What was found wrong in the windows of one program, per window name.
class CLayoutCheck : public platform::uitest::IModalDriver,
                     public platform::IMessageBoxHandler,
                     public platform::uitest::IChooserAnswers,
                     public platform::ILayoutFaults {
public:
    // Installs itself as the modal driver, the message box and the answers to GTK's choosers for its lifetime.
    explicit CLayoutCheck(std::string program);
    ~CLayoutCheck() override;
    CLayoutCheck(const CLayoutCheck&) = delete;
    CLayoutCheck& operator=(const CLayoutCheck&) = delete;

    // A window known to fail until it is mended: its findings, and those of the windows named under it (a sheet's
    // pages), are reported but do not fail the test; a mark that covers no finding, or no window opened, fails it
    // (the mark is stale).
    void Known(const std::string& window, const std::string& why);

    // Looks at a shown top-level window (a sheet page by page) and its screenshot under `name`.
    void Inspect(wxWindow* window, const std::string& name);
    // Counts template `id` as opened: for a panel built from a template's texts inside a window looked at.
    void NoteTemplate(unsigned id);
    // Runs `open` (a command, a click); the windows it shows are looked at and closed: modal ones as they run,
    // modeless ones once it returns. A window is known by its template id and caption, after the design it
    // shows (SetDesign), and looked at once.
    void OpenAndInspect(const std::function<void()>& open);
    void SetDesign(std::string design) { m_design = std::move(design); }
    // What the person did to open the windows that come next (a menu command, a button), as the log names the
    // templates first seen.
    void SetRoute(std::string route) { m_route = std::move(route); }
    // Buttons whose text ends in "..." open further windows: clicked too, one level deep, unless listed here
    // by their text (UTF-8, without the mnemonic). A pop-up menu one opens is looked at and closed with Escape;
    // GTK's own choosers are cancelled.
    void SkipButtons(std::set<std::string> texts) { m_skipButtons = std::move(texts); }
    // A step a person takes in a window before its "..." buttons can act (a picture opened, a box ticked): run on
    // the window of that name (a sheet's page by its page name; without the design's prefix) before its buttons are
    // clicked. The windows it shows are looked at and left to the window that opened them. An empty step is none.
    void BeforeButtons(const std::string& window, std::function<void(wxWindow*)> step) {
        m_beforeButtons[window] = std::move(step);
    }
    // The next file chooser answers with this file (UTF-8) instead of being cancelled; `fill` is what the person
    // types into the chooser's extra panel first (the panel shown, the file picked).
    void AnswerNextFile(std::string path, std::function<void(wxWindow* panel)> fill = {}) {
        m_nextFile = std::move(path);
        m_fillPanel = std::move(fill);
    }
    // The next file chooser shows this file (UTF-8) picked, its extra panel showing it, and is then cancelled.
    void PickInNextChooser(std::string path) { m_pickedFile = std::move(path); }
    // A chooser's extra panel that shows no text of its template (a preview and an unlabelled list) is known by
    // its controls: `is` tells whether the panel shown is the one template `id` makes.
    void KnowPanel(unsigned id, std::function<bool(wxWindow* panel)> is) { m_textless[id] = std::move(is); }

    // Fails the test for every template of the resource folder's dialogs.txt that the table does not name, for
    // every template the table says a command opens that no window looked at showed, for every template the
    // table says no person can open that was shown, and for every group box a template names that its window
    // did not show.
    void CheckTemplates(const std::string& resourceFolder, const std::vector<TemplateRoute>& table);

    // Fails the test for every window with findings that is not marked, and for stale marks.
    void Report();

    const std::map<std::string, std::vector<std::string>>& Findings() const { return m_findings; }
    const std::set<std::string>& Seen() const { return m_seen; }
    // The dialog templates of the windows and pages looked at.
    const std::set<unsigned>& Templates() const { return m_templates; }

    // IModalDriver
    void Drive(platform::uitest::IModalWindow& window) override;
    // IMessageBoxHandler: recorded and closed without a button.
    int Show(wxWindow* owner, const CString& text, const CString& caption, UINT flags) override;
    void Beep(UINT) override {}
    // IChooserAnswers: cancelled unless answered; an extra panel is looked at in GTK's chooser, its template known
    // by the texts it shows.
    void AnswerFile(wxFileDialog& chooser) override;
    void AnswerFolder(wxDirDialog&) override {}
    // ILayoutFaults: kept for the window until it is looked at, then its findings.
    void Drawn(wxWindow* top, const std::string& fault) override;
    void Missing(const std::string& fault) override;
    void Gone(wxWindow* top) override;

private:
    std::string NameOf(wxWindow* window, unsigned templateId) const;
    void InspectOne(wxWindow* window, wxWindow* shot, const std::string& name);
    void InspectSheet(CPropertySheet* sheet, const std::string& name);
    void OpenSubWindows(wxWindow* host, const std::string& name);
    void CloseModeless(wxWindow* window);
    void Add(const std::string& window, const std::string& finding);
    void Screenshot(wxWindow* window, const std::string& name);
    void NoteTemplates(wxWindow* window);
    void TakeDrawnFindings(wxWindow* top, const std::string& name);
    void Forget(wxWindow* window);

    std::string m_program;
    std::string m_folder;
    std::string m_design;
    int m_depth = 0;
    std::set<std::string> m_skipButtons;
    std::map<std::string, std::function<void(wxWindow*)>> m_beforeButtons;
    std::string m_nextFile;
    std::string m_pickedFile;
    std::function<void(wxWindow*)> m_fillPanel;
    // Each chooser's extra panel: the texts it showed (its template is told by them), its group captions and the
    // route that opened it.
    struct ShownPanel {
        std::set<std::string> texts, groups;
        std::string route;
    };
    std::vector<ShownPanel> m_panels;
    std::map<unsigned, std::function<bool(wxWindow*)>> m_textless;
    std::map<std::string, std::vector<std::string>> m_findings;
    std::map<std::string, std::string> m_known;
    std::set<std::string> m_seen;
    std::vector<std::string> m_gtkMessages;
    platform::ScopedHook<platform::uitest::IModalDriver*> m_driver;
    platform::ScopedHook<platform::IMessageBoxHandler*> m_boxes;
    platform::ScopedHook<platform::uitest::IChooserAnswers*> m_dialogs;
    wxLog* m_previousLog = nullptr;
    std::unique_ptr<wxTimer> m_watchdog;
    wxWindow* m_foreignModal = nullptr;
    const void* m_openMenu = nullptr;
    void* m_foreignChooser = nullptr;
    std::string m_opening;
    std::set<unsigned> m_templates;
    // The group boxes' captions (without mnemonics and edge spaces) shown in the windows of each template.
    std::map<unsigned, std::set<std::string>> m_groupCaptions;
    std::string m_route;
    // What the layout trace tells of each paint, kept for the window it belongs to until it is looked at; after that
    // it goes straight to its findings. Pictures the resources lacked go to the next window looked at.
    std::map<wxWindow*, std::vector<std::string>> m_drawnCuts;
    std::map<wxWindow*, std::string> m_lookedAtAs;
    std::vector<std::string> m_missing;
    platform::HookSet m_trace;
};

// The findings of one window laid out as it is shown: empty when it passes.
std::vector<std::string> CheckWindow(wxWindow* top);

} // namespace layoutcheck
