#pragma once
// Runs modal dialogs in tests without a person: the script says what to do with each modal window as it
// shows (by template id, in order), and answers the message boxes on the screen (CBoxesOnScreen). A modal window the script
// does not expect fails the test and is cancelled; so is one still open after its steps. The steps act through
// the X server as a person's pointer and keyboard do, once the window stands on the screen laid out.
//
//   CDialogScript script;
//   script.When(IDD_NAME).Type(IDC_NAME, "Ann").Tick(IDC_BOLD).Press(IDOK);
//   EXPECT_EQ(dialog.DoModal(), IDOK);
//
// Other modal windows (file dialogs) take part through Then(): a step gets the running window.

#include "platform/ui/DlgHost.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/ui/testing/ModalDriver.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

namespace platform::uitest {

class CDialogScript : public IModalDriver {
public:
    using Step = std::function<void(IModalWindow& window)>;

    // How the steps reach the window: through the X server as a person's pointer and keys, each step ending once
    // the program has taken its input; or, where no input of a person can reach the window, as made-up events
    // handed to the controls' handlers (a script of made-up events says on the line above it why).
    enum class Input { XServer, MadeUpEvents };

    // Installs itself as the modal driver, with its message box answerer, for its lifetime.
    explicit CDialogScript(Input input = Input::XServer);
    // Fails the test when an expected window never showed.
    ~CDialogScript() override;
    CDialogScript(const CDialogScript&) = delete;
    CDialogScript& operator=(const CDialogScript&) = delete;

    // The steps that follow act on the next modal window of template `templateId`.
    CDialogScript& When(UINT templateId);
    // Selects what the edit holds, deletes it and types the text (cp1251) key by key.
    CDialogScript& Type(UINT id, const CString& text);
    // Clicks a check box until it shows BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE; a radio button is clicked
    // unless it is checked.
    CDialogScript& Tick(UINT id, UINT state = BST_CHECKED);
    // Picks an entry of a combo box or drop-down list with the pointer; a row of a list by Home and Down.
    CDialogScript& Choose(UINT id, int index);
    // Clicks a button; a hidden or disabled button fails the test.
    CDialogScript& Press(UINT id);
    // Enter or Esc (WXK_RETURN, WXK_ESCAPE) pressed with the window holding the keyboard.
    CDialogScript& Key(int keyCode);
    // Copies a control's text into `text` (which must outlive the run).
    CDialogScript& Read(UINT id, CString& text);
    // The next message box shown (not yet expected) has this text.
    CDialogScript& ExpectMessage(const CString& text);
    // Any other step.
    CDialogScript& Then(Step step);

    // Queues the answers of the next message boxes (IDYES, IDNO, IDCANCEL, IDOK), in order, each clicked on its
    // box through the X server; a box with no answer left is closed with Escape.
    CDialogScript& Answers(std::initializer_list<int> results);
    // The boxes shown so far, as they read on the screen, with their answers.
    CBoxesOnScreen& Recorder() { return m_boxes; }
    // Windows expected and not yet shown.
    size_t Pending() const { return m_expected.size(); }

    void Drive(IModalWindow& window) override;

private:
    struct Expected {
        UINT templateId;
        std::vector<Step> steps;
    };
    CDialogScript& Add(Step step);

    bool MadeUp() const { return m_input == Input::MadeUpEvents; }

    Input m_input;
    CBoxesOnScreen m_boxes;
    ScopedHook<IModalDriver*> m_installed;
    std::deque<Expected> m_expected;
    size_t m_boxesExpected = 0;
};

// The controls a script step reaches on a window: a sheet's active page first, then the window itself.
CDlgHost* ScriptHost(IModalWindow& window, UINT id);
wxWindow* ScriptControl(IModalWindow& window, UINT id);

// Clicks the button (or another control) through the X server once it stands on the screen laid out; a control
// that does not come there, or is disabled, fails the test.
void ClickButton(wxWindow* button);

} // namespace platform::uitest
