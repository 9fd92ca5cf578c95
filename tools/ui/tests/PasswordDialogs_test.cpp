/*
 * Scripts the password prompt and the protection window, both modal. Each script is set up before
 * the modal call, since that call returns only after a scripted button closes the window. The
 * tests cover the retry after a wrong password, the hidden typing, the mail link, the mask flag
 * shared between prompts, and the protection run, which asks for the present password before it
 * stores new ones.
 */
#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"
#include "platform/CodePage.h"
#include "platform/testing/RecordingOpener.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "tools/ui/PasswordDialogs.h"

#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using design_test::Cp;
using platform::uitest::CDialogScript;
using platform::uitest::ScriptControl;

class PasswordWindows : public design_test::WithStringsAndStore {};

// Makes a cleared design with a one-colour palette and the two given passwords. Author and address
// are filled in because the prompt shows both and its link writes to that address.
CPattern Protected(const char* edit, const char* exportPassword) {
    CPattern design;
    CColorSet palette;
    palette.AddColor(CPaletteColor(CRgbColor(RGB(1, 2, 3)), "C"));
    design.Clear(palette, true);
    design.m_editPassword = edit;
    design.m_exportPassword = exportPassword;
    design.m_attr.m_author = Cp("Анна");
    design.m_attr.m_email = "a@b";
    return design;
}

TEST_F(PasswordWindows, WrongPasswordKeepsThePromptOpen) {
    const CPattern design = Protected("pen", "");
    CDialogScript script;
    CString author, email;
    std::string shown;
    // One chain for one window: after the message the second password is typed without a new When,
    // so the prompt must have stayed open. The hidden text is read before the first OK, while the
    // edit holds just the three letters of "pan".
    script.When(CAskPasswordDlg::IDD)
        .Read(CAskPasswordDlg::IDC_AUTHOR, author)
        .Read(CAskPasswordDlg::IDC_EMAIL, email)
        .Type(CAskPasswordDlg::IDC_PASSWORD, "pan")
        .Then([&](platform::uitest::IModalWindow& window) {
            shown = platform::uitest::ShownEditText(ScriptControl(window, CAskPasswordDlg::IDC_PASSWORD));
        })
        .Press(IDOK)
        .ExpectMessage(Cp("Неверный пароль"))
        .Type(CAskPasswordDlg::IDC_PASSWORD, "pen")
        .Press(IDOK);
    CAskPasswordDlg dialog(design, PASSWORD_EDIT);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The password accepted last, not the rejected "pan".
    EXPECT_EQ(dialog.GetPassword(), "pen");
    EXPECT_EQ(author, Cp("Анна"));
    EXPECT_EQ(email, "a@b");
    EXPECT_EQ(shown, "***") << "the password is hidden as it is typed";
}

TEST_F(PasswordWindows, MailLinkIsAnUnderlinedLinkWithTheHandCursor) {
    const CPattern design = Protected("pen", "");
    CDialogScript script;
    bool label = false, underlined = false, hand = false;
    script.When(CAskPasswordDlg::IDD)
        .Then([&](platform::uitest::IModalWindow& window) {
            wxWindow* link = ScriptControl(window, CAskPasswordDlg::IDC_MAIL_LINK);
            label = dynamic_cast<wxStaticText*>(link) != nullptr;
            // At least bold, so a heavier font passes as well.
            underlined = link != nullptr && link->GetFont().GetUnderlined() && link->GetFont().GetWeight() >= wxFONTWEIGHT_BOLD;
            hand = link != nullptr && link->GetCursor().IsOk();
            // A click on it starts a letter to the design's author.
            platform::uitest::SendMouse(link, wxEVT_LEFT_DOWN, CPoint(3, 3));
            // Press and release at the same point together make the click.
            platform::uitest::SendMouse(link, wxEVT_LEFT_UP, CPoint(3, 3));
        })
        .Press(IDCANCEL);
    // Has to exist before DoModal, as the link is clicked while the dialog runs.
    platform::testing::RecordingOpener opener;
    CAskPasswordDlg dialog(design, PASSWORD_EDIT);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(label) << "a link, not a button";
    EXPECT_TRUE(underlined);
    EXPECT_TRUE(hand);
    // The link's target may arrive only after the dialog has closed, so events are pumped until it
    // is there.
    EXPECT_TRUE(platform::uitest::PumpUntil([&] { return !opener.Targets().empty(); }));
    EXPECT_EQ(opener.Targets(), std::vector<CString>{"mailto:a@b"});
}

TEST_F(PasswordWindows, MaskFlagIsKeptForTheNextPrompt) {
    const CPattern design = Protected("", "out");
    // The flag is static and so shared by all prompts: the test sets its own starting state here
    // and puts true back at its end for the tests after it.
    CAskPasswordDlg::s_mask = true;
    {
        // The scope ends the first script and dialog before another script is set for the same
        // dialog, so the two cannot mix.
        CDialogScript script;
        script.When(CAskPasswordDlg::IDD).Tick(CAskPasswordDlg::IDC_MASK, BST_UNCHECKED).Press(IDCANCEL);
        CAskPasswordDlg dialog(design, PASSWORD_EXPORT);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    // Cancel keeps the unticked box too; the flag does not depend on an accepted password.
    EXPECT_FALSE(CAskPasswordDlg::s_mask);
    std::string shown;
    CDialogScript script;
    script.When(CAskPasswordDlg::IDD)
        .Type(CAskPasswordDlg::IDC_PASSWORD, "out")
        .Then([&](platform::uitest::IModalWindow& window) {
            shown = platform::uitest::ShownEditText(ScriptControl(window, CAskPasswordDlg::IDC_PASSWORD));
        })
        .Press(IDCANCEL);
    CAskPasswordPrompt prompt;
    CString typed;
    // The prompt was cancelled, so Ask returns false, yet the script has already read the text,
    // plain this time because the mask is off.
    EXPECT_FALSE(prompt.Ask(design, PASSWORD_EXPORT, typed));
    EXPECT_EQ(shown, "out");
    CAskPasswordDlg::s_mask = true;
}

TEST_F(PasswordWindows, ProtectionAsksBothThenStoresBoth) {
    CPattern design = Protected("pen", "");
    // Cleared so that the modified state checked below can only come from the protection run.
    design.SetModified(false);
    CDesignPasswordList accepted;
    CAskPasswordPrompt prompt;
    CDialogScript script;
    // The design already has the edit password "pen", so the prompt comes first and the protection
    // window after it. Only the export password is typed there, and the edit password must come
    // through unchanged.
    script.When(CAskPasswordDlg::IDD)
        .Type(CAskPasswordDlg::IDC_PASSWORD, "pen")
        .Press(IDOK)
        .When(CPatternProtection::IDD)
        .Type(CPatternProtection::IDC_EXPORT_PASSWORD, "out")
        .Press(IDOK);
    EXPECT_TRUE(RunPatternProtection(design, accepted, prompt));
    EXPECT_EQ(design.m_editPassword, "pen");
    EXPECT_EQ(design.m_exportPassword, "out");
    EXPECT_TRUE(design.IsModified());
    // A newly set password counts as accepted at once, so its author is not asked for it.
    EXPECT_TRUE(accepted.IsAccepted(PASSWORD_EXPORT, "out"));

    // 33 characters cannot be typed: the edit keeps 32.
    CDialogScript longer;
    // No step answers the password prompt this time: "pen" was accepted in the first run and "out"
    // when it was set, so the protection window opens directly.
    longer.When(CPatternProtection::IDD).Type(CPatternProtection::IDC_EDIT_PASSWORD, CString(33, 'x')).Press(IDOK);
    EXPECT_TRUE(RunPatternProtection(design, accepted, prompt));
    EXPECT_EQ(design.m_editPassword, CString(32, 'x'));
}

} // namespace
