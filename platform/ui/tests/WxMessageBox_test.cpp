/*
 * Runs real message boxes and checks their answers, looks and modality. A box blocks its caller
 * until it closes, so a timer set up beforehand finds the running dialog and presses a button,
 * closes it or sends Escape from inside the modal loop. The look of the dialog is checked on
 * objects that are built but never run.
 */
#include "platform/CodePage.h"
#include "platform/ui/WxMessageBox.h"
#include "platform/ui/WxString.h"

#include <gtest/gtest.h>

#include <functional>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/timer.h>

using namespace platform;

namespace {

// Calls `act` on the message dialog once it runs modally.
class CWhenShown {
public:
    // Must be constructed before the box is opened, since the call that opens it does not return
    // until the action has ended it.
    explicit CWhenShown(std::function<void(CMessageDialog&)> act) : m_act(std::move(act)) {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows) {
                if (auto* dialog = dynamic_cast<CMessageDialog*>(w); dialog && dialog->IsModal()) {
                    // Stopped before the action, so that a further tick cannot run it twice.
                    m_timer.Stop();
                    m_act(*dialog);
                    // The action may have closed the dialog, so the walk over the top-level
                    // windows ends here.
                    return;
                }
            }
        });
        m_timer.Start(20);
    }

private:
    std::function<void(CMessageDialog&)> m_act;
    wxTimer m_timer;
};

void Press(CMessageDialog& dialog, int wxId) {
    auto* button = dynamic_cast<wxButton*>(dialog.FindWindow(wxId));
    ASSERT_NE(button, nullptr) << wxId;
    // A command event travels up from the button to its parents, so the dialog handles it as it
    // would a real click.
    wxCommandEvent click(wxEVT_BUTTON, wxId);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

void PressEscape(CMessageDialog& dialog) {
    // The char hook event is the one wxWidgets offers a dialog before the focused control gets the
    // key.
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(key);
}

enum class Action { Ok, Cancel, Yes, No, Close, Escape };

} // namespace

// Closing and Escape give the same answer within each kind of box: Cancel where there is such a
// button, No for Yes/No, and OK where OK is the only button.
TEST(WxMessageBox, ButtonsAndClosingGiveTheirResults) {
    struct Case {
        UINT flags;
        Action action;
        int result;
    } cases[] = {
        {MB_OK, Action::Ok, IDOK},
        {MB_OK | MB_ICONHAND, Action::Close, IDOK},
        {MB_OK, Action::Escape, IDOK},
        {MB_OKCANCEL, Action::Ok, IDOK},
        {MB_OKCANCEL, Action::Cancel, IDCANCEL},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, Action::Close, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, Action::Yes, IDYES},
        {MB_YESNO, Action::No, IDNO},
        {MB_YESNO, Action::Close, IDNO},
        {MB_YESNO | MB_SYSTEMMODAL, Action::Escape, IDNO},
        {MB_YESNOCANCEL, Action::Yes, IDYES},
        {MB_YESNOCANCEL, Action::No, IDNO},
        {MB_YESNOCANCEL, Action::Cancel, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONASTERISK, Action::Close, IDCANCEL},
        {MB_YESNOCANCEL, Action::Escape, IDCANCEL},
    };
    CWxMessageBox handler;
    const auto installed = InstallMessageBoxHandler(&handler);
    for (const auto& c : cases) {
        // A new watcher for each case, as each acts on one dialog only.
        CWhenShown when([&](CMessageDialog& dialog) {
            switch (c.action) {
            case Action::Ok:
                Press(dialog, wxID_OK);
                break;
            case Action::Cancel:
                Press(dialog, wxID_CANCEL);
                break;
            case Action::Yes:
                Press(dialog, wxID_YES);
                break;
            case Action::No:
                Press(dialog, wxID_NO);
                break;
            case Action::Close:
                dialog.Close();
                break;
            case Action::Escape:
                PressEscape(dialog);
                break;
            }
        });
        EXPECT_EQ(MessageBox(nullptr, "text", "caption", c.flags), c.result)
            << "flags " << c.flags << " action " << static_cast<int>(c.action);
    }
}

TEST(WxMessageBox, TheDialogShowsTextCaptionDefaultAndModality) {
    // MB_DEFBUTTON2 picks the second button, No or Cancel here. A box with OK alone has no second
    // one, so OK stays the default.
    struct Case {
        UINT flags;
        int defaultId;
        bool onTop;
    } cases[] = {
        {MB_YESNOCANCEL | MB_ICONQUESTION | MB_SYSTEMMODAL, wxID_YES, true},
        {MB_YESNO | MB_DEFBUTTON2, wxID_NO, false},
        {MB_OKCANCEL | MB_DEFBUTTON2 | MB_SYSTEMMODAL, wxID_CANCEL, true},
        {MB_OK | MB_DEFBUTTON2, wxID_OK, false},
    };
    // Cyrillic letters, angle brackets and a line break have to survive the way into the wx
    // controls and back through FromWx.
    const CString text = Utf8ToCp1251("Нет модуля <папка>\nвторая строка");
    const CString caption = Utf8ToCp1251("Бисероплетение с Kelvra 3.34");
    for (const auto& c : cases) {
        CMessageDialog dialog(nullptr, text, caption, c.flags);
        EXPECT_EQ(FromWx(dialog.GetTitle()), caption);
        bool found = false;
        for (wxWindow* child : dialog.GetChildren()) {
            // The text may be in any of the dialog's static texts, so one match is enough.
            if (auto* label = dynamic_cast<wxStaticText*>(child))
                found |= FromWx(label->GetLabel()) == text;
        }
        EXPECT_TRUE(found);
        ASSERT_NE(dialog.GetDefaultItem(), nullptr);
        EXPECT_EQ(dialog.GetDefaultItem()->GetId(), c.defaultId) << c.flags;
        EXPECT_EQ(dialog.HasFlag(wxSTAY_ON_TOP), c.onTop) << c.flags;
    }
}

TEST(WxMessageBox, ModalOverEveryWindowOfTheProgram) {
    // GTK's modal grab keeps input from every other window of the program while the box runs.
    auto* other = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("other"));
    other->Show();
    CWxMessageBox handler;
    bool modal = false, onTop = false;
    CWhenShown when([&](CMessageDialog& dialog) {
        // Read while the box is running and kept in locals, because the dialog is out of reach
        // once Show has returned.
        modal = gtk_window_get_modal(GTK_WINDOW(dialog.GetHandle()));
        onTop = dialog.HasFlag(wxSTAY_ON_TOP);
        Press(dialog, wxID_OK);
    });
    EXPECT_EQ(handler.Show(other, "text", "caption", MB_OK | MB_SYSTEMMODAL), IDOK);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(onTop);
    other->Destroy();
}
