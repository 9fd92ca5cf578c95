/*
 * Turns a chain of script calls into lists of steps, one list for each expected modal window, and
 * plays a list when its window runs. When() starts a list, the calls after it append closures to
 * the newest one through Add(), and Drive() takes the oldest off the front and runs its closures
 * in order. Controls are looked up by id only as a step runs, so a step meets the page and the
 * values that earlier steps left. The calls that give input choose between two closures by the
 * mode fixed at construction. Failures are recorded without throwing, so the steps after a failed
 * one still run while the window does.
 */
#include "platform/ui/testing/DialogScript.h"

#include "platform/CodePage.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/XInput.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textentry.h>

namespace platform::uitest {

// Among a sheet's pages only the active one is asked, and it goes before the sheet itself, so an
// id present on both means the page's control. Null comes back when neither has the id or the
// window is no CDlgHost.
CDlgHost* ScriptHost(IModalWindow& window, UINT id) {
    if (auto* sheet = dynamic_cast<CPropertySheet*>(window.GetModalWindow())) {
        CPropertyPage* const page = sheet->GetActivePage();
        if (page != nullptr && page->GetDlgItem(id) != nullptr)
            return page;
    }
    auto* host = dynamic_cast<CDlgHost*>(window.GetModalWindow());
    return host != nullptr && host->GetDlgItem(id) != nullptr ? host : nullptr;
}

wxWindow* ScriptControl(IModalWindow& window, UINT id) {
    CDlgHost* const host = ScriptHost(window, id);
    return host != nullptr ? host->GetDlgItem(id) : nullptr;
}

namespace {

// The control, on the screen and able to take input; otherwise the test fails with what kept it.
bool Reachable(wxWindow* control, const char* what, UINT id) {
    if (control == nullptr) {
        ADD_FAILURE() << "no " << what << " " << id;
        return false;
    }
    if (!HasXInput()) {
        ADD_FAILURE() << "no X server with the XTest extension for " << what << " " << id;
        return false;
    }
    // The wait comes before the enabled test, so a control that the program enables while its
    // window is still coming up counts as usable.
    if (!AwaitReachable(control)) {
        ADD_FAILURE() << what << " " << id << " is not on the screen";
        return false;
    }
    if (!control->IsEnabled()) {
        ADD_FAILURE() << what << " " << id << " cannot be used (disabled)";
        return false;
    }
    return true;
}

// Gives 0 for null, so that ClickButton() can name the control in a message before Reachable() has
// tested the pointer. The negative ids wx hands out by itself come out as very large numbers.
UINT IdOf(wxWindow* control) {
    return control != nullptr ? UINT(control->GetId()) : 0;
}

// A made-up click, for a script of made-up events only: the button's click event handed to its handler.
void SendMadeUpClick(wxWindow* button) {
    // ProcessEvent() returns only after the handler has, so a modal window opened by the click
    // runs its whole course inside this call. As a command event it also climbs to the parent
    // windows, where a dialog's own handler can take it.
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

} // namespace

void ClickButton(wxWindow* button) {
    if (!Reachable(button, "button", IdOf(button)))
        return;
    // A window standing over the button (the program's other windows are free to) is put behind it as a
    // person does, by a click on the button's window's title bar.
    if (!IsTopmostAt(button, ScreenPoint(button)) && XFocusTopLevel(button))
        PumpUntil([button] { return IsTopmostAt(button, ScreenPoint(button)); });
    // Asked again because bringing the window forward can fail or the wait can run out; a click
    // sent then would land in the window on top.
    if (!IsTopmostAt(button, ScreenPoint(button))) {
        ADD_FAILURE() << "another window stands over button " << IdOf(button);
        return;
    }
    XClickButton(button);
}

CDialogScript::CDialogScript(Input input) : m_input(input), m_installed(InstallModalDriver(this)) {}

CDialogScript::~CDialogScript() {
    // The hook goes first, so no modal window is handed to this script while its members are being
    // destroyed. Drive() removes an entry as it starts on it, so what is left in the queue was
    // never played.
    m_installed.Restore();
    for (const Expected& e : m_expected)
        ADD_FAILURE() << "the script expected dialog " << e.templateId << ", which never showed";
}

CDialogScript& CDialogScript::When(UINT templateId) {
    // An entry serves one showing: a dialog that shows twice needs two When() calls with the same
    // id, each with its own steps.
    m_expected.push_back({templateId, {}});
    return *this;
}

CDialogScript& CDialogScript::Answers(std::initializer_list<int> results) {
    // The answers go straight to the message box queue and not into a step, so this may be called
    // before When(), and its place in the chain does not tie an answer to a window.
    for (const int result : results)
        m_boxes.Answer(result);
    return *this;
}

CDialogScript& CDialogScript::Add(Step step) {
    // back() on an empty queue is undefined, so the step is dropped and reported. The queue is
    // also empty while the last expected window runs, since Drive() has already taken its entry:
    // steps cannot be added to a window from within its own run.
    if (m_expected.empty()) {
        ADD_FAILURE() << "a script step before When()";
        return *this;
    }
    m_expected.back().steps.push_back(std::move(step));
    return *this;
}

CDialogScript& CDialogScript::Then(Step step) {
    return Add(std::move(step));
}

CDialogScript& CDialogScript::Type(UINT id, const CString& text) {
    if (MadeUp())
        return Add([id, text](IModalWindow& window) {
            auto* entry = dynamic_cast<wxTextEntry*>(ScriptControl(window, id));
            if (entry == nullptr) {
                ADD_FAILURE() << "no edit " << id;
                return;
            }
            // Text goes in one character at a time, so a handler of text changes sees each value
            // on the way: "12" passes through "1".
            entry->Clear();
            for (const wxUniChar c : ToWx(text))
                entry->WriteText(wxString(c));
        });
    return Add([id, text](IModalWindow& window) {
        wxWindow* const control = ScriptControl(window, id);
        // A missing control fails here too, as the cast of null is null, and a wrong id is
        // reported without waiting for the screen.
        if (dynamic_cast<wxTextEntry*>(control) == nullptr) {
            ADD_FAILURE() << "no edit " << id;
            return;
        }
        if (!Reachable(control, "edit", id))
            return;
        // What the edit held goes as a person clears it: all of it selected, then deleted.
        XFocus(control);
        // Keys go to whatever holds the focus, so this must follow XFocus().
        XPressKey('a', KeyState{.control = true});
        XPressKey(WXK_DELETE);
        // Each key ends once the program has taken it: what the edit holds then (cut at its limit, a number
        // clamped) is what the next step finds.
        XType(Cp1251ToUtf8(text));
    });
}

CDialogScript& CDialogScript::Tick(UINT id, UINT state) {
    if (MadeUp())
        return Add([id, state](IModalWindow& window) {
            wxWindow* const control = ScriptControl(window, id);
            if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
                // A box of two states has no third one to set: BST_INDETERMINATE leaves it
                // unchecked, as only BST_CHECKED compares true.
                if (box->Is3State())
                    box->Set3StateValue(state == BST_CHECKED         ? wxCHK_CHECKED
                                        : state == BST_INDETERMINATE ? wxCHK_UNDETERMINED
                                                                     : wxCHK_UNCHECKED);
                else
                    box->SetValue(state == BST_CHECKED);
                // Setting a value from code raises no wx event, so the handler learns of the
                // change only through this one.
                wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
                event.SetInt(static_cast<int>(state));
                event.SetEventObject(box);
                box->GetEventHandler()->ProcessEvent(event);
            } else if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
                // The state is not looked at for a radio button: it is checked even when
                // BST_UNCHECKED was asked for.
                radio->SetValue(true);
                wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
                event.SetInt(1);
                event.SetEventObject(radio);
                radio->GetEventHandler()->ProcessEvent(event);
            } else {
                ADD_FAILURE() << "no check box or radio button " << id;
            }
        });
    return Add([id, state](IModalWindow& window) {
        wxWindow* const control = ScriptControl(window, id);
        auto* box = dynamic_cast<wxCheckBox*>(control);
        auto* radio = dynamic_cast<wxRadioButton*>(control);
        if (box == nullptr && radio == nullptr) {
            ADD_FAILURE() << "no check box or radio button " << id;
            return;
        }
        if (!Reachable(control, "check box", id))
            return;
        const wxCheckBoxState wanted = state == BST_CHECKED         ? wxCHK_CHECKED
                                       : state == BST_INDETERMINATE ? wxCHK_UNDETERMINED
                                                                    : wxCHK_UNCHECKED;
        // Read afresh after each click. A two-state box asked for BST_INDETERMINATE never
        // satisfies this: from unchecked it goes checked, unchecked, checked, and the step then
        // fails.
        const auto done = [&] { return radio != nullptr ? radio->GetValue() : box->Get3StateValue() == wanted; };
        // A click turns a box to its next state (a box of three takes up to two clicks); a radio button is checked.
        for (int click = 0; click < 3 && !done(); ++click)
            XClickButton(control);
        if (!done())
            ADD_FAILURE() << "check box " << id << " did not come to state " << state;
    });
}

CDialogScript& CDialogScript::Choose(UINT id, int index) {
    if (MadeUp())
        return Add([id, index](IModalWindow& window) {
            wxWindow* const control = ScriptControl(window, id);
            auto* list = dynamic_cast<wxItemContainer*>(control);
            // With three entries, 0 to 2 pass while -1 and 3 fail; an empty list refuses every
            // index.
            if (list == nullptr || index < 0 || static_cast<unsigned>(index) >= list->GetCount()) {
                ADD_FAILURE() << "no item " << index << " in list " << id;
                return;
            }
            list->SetSelection(index);
            // Each kind of list reports a pick with its own event type, and a handler bound to one
            // type is not called for another.
            const wxEventType type = dynamic_cast<wxComboBox*>(control) != nullptr  ? wxEVT_COMBOBOX
                                     : dynamic_cast<wxListBox*>(control) != nullptr ? wxEVT_LISTBOX
                                                                                    : wxEVT_CHOICE;
            wxCommandEvent event(type, control->GetId());
            event.SetInt(index);
            event.SetEventObject(control);
            control->GetEventHandler()->ProcessEvent(event);
        });
    return Add([id, index](IModalWindow& window) {
        wxWindow* const control = ScriptControl(window, id);
        auto* list = dynamic_cast<wxItemContainer*>(control);
        if (list == nullptr || index < 0 || static_cast<unsigned>(index) >= list->GetCount()) {
            ADD_FAILURE() << "no item " << index << " in list " << id;
            return;
        }
        if (!Reachable(control, "list", id))
            return;
        // A drop list's entry is picked from its open list with the pointer; a list's row by the keys that walk it.
        if (dynamic_cast<wxChoice*>(control) != nullptr || dynamic_cast<wxComboBox*>(control) != nullptr) {
            if (!XPickListEntry(control, index))
                ADD_FAILURE() << "entry " << index << " of list " << id << " could not be picked";
            return;
        }
        XFocus(control);
        // Home gives a known start whatever row was selected before: index 3 is Home and three
        // Downs. The rows passed on the way can be selected in turn, so the program's handler may
        // run for them as well.
        XPressKey(WXK_HOME);
        for (int row = 0; row < index; ++row)
            XPressKey(WXK_DOWN);
        if (list->GetSelection() != index)
            ADD_FAILURE() << "row " << index << " of list " << id << " is not selected after the keys";
    });
}

CDialogScript& CDialogScript::Press(UINT id) {
    if (MadeUp())
        return Add([id](IModalWindow& window) {
            wxWindow* const button = ScriptControl(window, id);
            // A made-up event would reach the handler of a hidden or disabled button just the
            // same, so both are ruled out here by hand.
            if (button == nullptr)
                ADD_FAILURE() << "no button " << id;
            else if (!button->IsShown() || !button->IsEnabled())
                ADD_FAILURE() << "button " << id << " cannot be pressed (hidden or disabled)";
            else
                SendMadeUpClick(button);
        });
    return Add([id](IModalWindow& window) {
        wxWindow* const button = ScriptControl(window, id);
        // Hidden is tested first so that it fails at once instead of after a wait; a missing
        // button goes on to Reachable(), which reports it.
        if (button != nullptr && !button->IsShown())
            ADD_FAILURE() << "button " << id << " cannot be pressed (hidden)";
        else if (Reachable(button, "button", id))
            XClickButton(button);
    });
}

CDialogScript& CDialogScript::Key(int keyCode) {
    if (MadeUp())
        return Add([keyCode](IModalWindow& window) {
            wxWindow* const target = window.GetModalWindow();
            if (target == nullptr) {
                ADD_FAILURE() << "no window for key " << keyCode;
                return;
            }
            // Only the hook event is sent, the one a dialog sees ahead of its focused control. A
            // key that no hook handler takes ends there and types nothing.
            wxKeyEvent key(wxEVT_CHAR_HOOK);
            key.m_keyCode = keyCode;
            key.SetEventObject(target);
            target->GetEventHandler()->ProcessEvent(key);
        });
    return Add([keyCode](IModalWindow& window) {
        wxWindow* const target = window.GetModalWindow();
        if (!Reachable(target, "window for key", UINT(keyCode)))
            return;
        // The window takes the keyboard as a click on its title bar gives it; the control focused inside keeps it.
        XFocusTopLevel(target);
        XPressKey(keyCode);
    });
}

CDialogScript& CDialogScript::Read(UINT id, CString& text) {
    // The text is fetched at this step's turn, so it shows what the steps before it did; when the
    // control is missing, `text` keeps its old value.
    return Add([id, &text](IModalWindow& window) {
        CDlgHost* const host = ScriptHost(window, id);
        if (host == nullptr)
            ADD_FAILURE() << "no control " << id;
        else
            text = host->GetDlgItemText(id);
    });
}

CDialogScript& CDialogScript::ExpectMessage(const CString& text) {
    return Add([this, text](IModalWindow&) {
        // m_boxesExpected counts the boxes already matched over the whole script, which makes it
        // the index of the next one: after two matches the step waits for a third box and compares
        // boxes[2].
        const auto& boxes = m_boxes.Boxes();
        // A box the program posts behind the input comes a moment later on a busy machine.
        PumpUntil([&] { return m_boxesExpected < boxes.size(); }, 10000);
        if (m_boxesExpected >= boxes.size()) {
            ADD_FAILURE() << "no message box \"" << Cp1251ToUtf8(text) << "\" was shown";
            return;
        }
        EXPECT_EQ(Cp1251ToUtf8(boxes[m_boxesExpected].text), Cp1251ToUtf8(text));
        // Moves on even when the texts differ, so one wrong message does not shift the later
        // expectations onto the wrong boxes.
        ++m_boxesExpected;
    });
}

void CDialogScript::Drive(IModalWindow& window) {
    const UINT id = window.GetModalTemplateId();
    // Only the front entry is compared. With 10 and 20 expected, a 20 that shows first fails the
    // test, and both entries stay queued.
    if (m_expected.empty() || m_expected.front().templateId != id) {
        wxWindow* shown = window.GetModalWindow();
        ADD_FAILURE() << "modal dialog " << id << " \"" << (shown != nullptr ? shown->GetLabel().utf8_string() : "")
                      << "\" showed, which the script did not expect";
        return;
    }
    // The entry leaves the queue before its steps run because a step may open another modal
    // window, whose own Drive() call is nested in this one and must find its entry at the front.
    // The local copy keeps the steps alive meanwhile.
    const Expected expected = std::move(m_expected.front());
    m_expected.pop_front();
    for (size_t i = 0; i < expected.steps.size(); ++i) {
        // Asked before each step, as the one before may have closed the window. In Type,
        // Press(IDOK), Read, the dialog ends at the second, and the failure says it ended before
        // step 3 of 3.
        if (!window.IsModalRunning()) {
            ADD_FAILURE() << "dialog " << id << " ended before step " << i + 1 << " of " << expected.steps.size();
            return;
        }
        expected.steps[i](window);
    }
    // The last step has to end the window; a When() with no steps fails here too if its window is
    // still running.
    if (window.IsModalRunning())
        ADD_FAILURE() << "dialog " << id << " is still open after its script";
}

} // namespace platform::uitest
