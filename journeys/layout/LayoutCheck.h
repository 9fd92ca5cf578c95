#pragma once
// The layout check: each window of a started program, as a person on a 1366 x 768 screen under a window manager
// sees it at its first size. A window fails when it is larger than the screen or leaves it, a control lies outside
// its parent's client area, two sibling controls overlap (group boxes aside), a control is narrower or lower than
// its text needs, a drop-down is as tall as a list, or GTK complains while the window opens. Every window looked at
// is saved as build/artifacts/windows/<program>/<window>.png.

#include "platform/Hook.h"
#include "platform/MessageBox.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ModalDriver.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class wxWindow;
class wxLog;
class wxTimer;
class CPropertySheet;

namespace layoutcheck {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;

// A private X display of the screen's size with openbox managing it, for this process: started before wx
// opens its display (from a static initialiser of the test), gone at exit. False when it could not start.
bool StartManagedDisplay();

// What was found wrong in the windows of one program, per window name.
class CLayoutCheck : public platform::IModalDriver,
                     public platform::IMessageBoxHandler,
                     public platform::ICommonDialogs {
public:
    // Installs itself as the modal driver, the message box and the common dialogs for its lifetime.
    explicit CLayoutCheck(std::string program);
    ~CLayoutCheck() override;
    CLayoutCheck(const CLayoutCheck&) = delete;
    CLayoutCheck& operator=(const CLayoutCheck&) = delete;

    // A window known to fail until it is mended: its findings are reported but do not fail the test; a marked
    // window that passes, or that was never opened, fails it (the mark is stale).
    void Known(const std::string& window, const std::string& why);

    // Looks at a shown top-level window (a sheet page by page) and its screenshot under `name`.
    void Inspect(wxWindow* window, const std::string& name);
    // Runs `open` (a command, a click); the windows it shows are looked at and closed: modal ones as they run,
    // modeless ones once it returns. A window is known by its template id and caption, after the design it
    // shows (SetDesign), and looked at once.
    void OpenAndInspect(const std::function<void()>& open);
    void SetDesign(std::string design) { m_design = std::move(design); }
    // Buttons whose text ends in "..." open further windows: clicked too, one level deep, unless listed here
    // by their text (UTF-8, without the mnemonic). A pop-up menu one opens is looked at and closed with Escape;
    // GTK's own choosers are cancelled.
    void SkipButtons(std::set<std::string> texts) { m_skipButtons = std::move(texts); }
    // A step a person takes in a window before its "..." buttons can act (a picture opened, a box ticked): run on
    // the window of that name (a sheet's page by its page name; without the design's prefix) before its buttons are
    // clicked. The windows it shows are looked at and left to the window that opened them.
    void BeforeButtons(const std::string& window, std::function<void(wxWindow*)> step) {
        m_beforeButtons[window] = std::move(step);
    }
    // The next file chooser answers with this file (UTF-8) instead of being cancelled.
    void AnswerNextFile(std::string path) { m_nextFile = std::move(path); }

    // Fails the test for every window with findings that is not marked, and for stale marks.
    void Report();

    const std::map<std::string, std::vector<std::string>>& Findings() const { return m_findings; }
    const std::set<std::string>& Seen() const { return m_seen; }

    // IModalDriver
    void Drive(platform::IModalWindow& window) override;
    // IMessageBoxHandler: recorded and closed without a button.
    int Show(wxWindow* owner, const CString& text, const CString& caption, UINT flags) override;
    void Beep(UINT) override {}
    // ICommonDialogs: cancelled; an extra panel is looked at in a stand-in of the chooser.
    platform::FileDialogAnswer RunFileDialog(wxWindow* owner, const platform::FileDialogRequest& request,
                                             CFileDialog& dialog) override;
    platform::FolderDialogAnswer RunFolderDialog(wxWindow*, const platform::FolderDialogRequest&) override {
        return {};
    }

private:
    std::string NameOf(wxWindow* window, unsigned templateId) const;
    void InspectOne(wxWindow* window, wxWindow* shot, const std::string& name);
    void InspectSheet(CPropertySheet* sheet, const std::string& name);
    void OpenSubWindows(wxWindow* host, const std::string& name);
    void CloseModeless(wxWindow* window);
    void Add(const std::string& window, const std::string& finding);
    void Screenshot(wxWindow* window, const std::string& name);

    std::string m_program;
    std::string m_folder;
    std::string m_design;
    int m_depth = 0;
    std::set<std::string> m_skipButtons;
    std::map<std::string, std::function<void(wxWindow*)>> m_beforeButtons;
    std::string m_nextFile;
    std::map<std::string, std::vector<std::string>> m_findings;
    std::map<std::string, std::string> m_known;
    std::set<std::string> m_seen;
    std::vector<std::string> m_gtkMessages;
    platform::ScopedHook<platform::IModalDriver*> m_driver;
    platform::ScopedHook<platform::IMessageBoxHandler*> m_boxes;
    platform::CCommonDialogsGuard m_dialogs;
    wxLog* m_previousLog = nullptr;
    std::unique_ptr<wxTimer> m_watchdog;
    wxWindow* m_foreignModal = nullptr;
    const void* m_openMenu = nullptr;
    void* m_foreignChooser = nullptr;
    std::string m_opening;
};

// The findings of one window laid out as it is shown: empty when it passes.
std::vector<std::string> CheckWindow(wxWindow* top);

} // namespace layoutcheck
