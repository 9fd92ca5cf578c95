/*
 * Checks the password rules of the PDF protection page by pressing OK on good and bad input in a
 * scripted sheet. Run binds the page to the test's own CPdfData, so accepted edits can be read
 * from that object once the sheet has closed. A refused OK keeps the sheet open with the focus on
 * the field at fault, and the script carries on from there. The second test also covers masking
 * and the length limit of the password fields.
 */
#include "output/ui/PdfProtectPage.h"

#include "design/PdfData.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "output/tests/OutputTestSupport.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

namespace {

using platform::uitest::IModalWindow;
using platform::uitest::CDialogScript;
using platform::uitest::ScriptControl;


// Keeps the settings store apart for each test and offers Run and Focused to the scripts. The
// hooks are cleared while the base's program strings are still in place.
class PdfProtectPage : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
    }
    void TearDown() override {
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }
    // The page works on the caller's object, which therefore has to outlive this call. Returns
    // IDOK or IDCANCEL, as the script closed the sheet.
    int Run(CPdfData& data) {
        CPdfProtectPage page(&data);
        CPropertySheet sheet(kSheetCaption);
        sheet.AddPage(&page);
        return sheet.DoModal();
    }
    // Compares the window that holds the focus with the control of that id; meant for steps that
    // run while the sheet is open.
    static bool Focused(IModalWindow& w, UINT id) { return wxWindow::FindFocus() == ScriptControl(w, id); }
    platform::HookSet m_hooks;
};

TEST_F(PdfProtectPage, ARestrictionNeedsADistinctMasterPassword) {
    CPdfData data;
    // With no restriction and no password at the start, the tick on printing alone is what makes a
    // master password necessary.
    data.noPrint = data.noModify = data.noCopy = 0;
    data.masterPassword.clear(), data.userPassword.clear();
    CDialogScript script;
    script.When(kSheetCaption)
        .Tick(CPdfProtectPage::IDC_NO_PRINT)
        .Press(IDOK)
        .ExpectMessage(platform::Utf8ToCp1251("Мастер пароль пуст"))
        .Then([](IModalWindow& w) { EXPECT_TRUE(Focused(w, CPdfProtectPage::IDC_MASTER)); })
        .Type(CPdfProtectPage::IDC_MASTER, "same")
        .Type(CPdfProtectPage::IDC_USER, "same")
        .Press(IDOK)
        .ExpectMessage(platform::Utf8ToCp1251("Пользовательский и мастер пароли должны отличаться"))
        .Then([](IModalWindow& w) { EXPECT_TRUE(Focused(w, CPdfProtectPage::IDC_USER)); })
        .Type(CPdfProtectPage::IDC_USER, "other")
        .Type(CPdfProtectPage::IDC_TITLE, "Doc")
        .Press(IDOK);
    // OK is pressed three times: an empty master is refused, then two equal passwords, and the
    // third press with "same" and "other" closes the sheet. Text typed before a refusal stays, so
    // the master needs no second typing.
    EXPECT_EQ(Run(data), IDOK);
    EXPECT_EQ(data.noPrint, 1);
    EXPECT_EQ(data.masterPassword, "same");
    EXPECT_EQ(data.userPassword, "other");
    EXPECT_EQ(data.docTitle, "Doc");
}

TEST_F(PdfProtectPage, UserPasswordAloneIsAcceptedAndTheMaskSwitchesBothFields) {
    CPdfData data;
    data.noPrint = data.noModify = data.noCopy = 0;
    // A user password with no restriction set is the case that needs no master password. The
    // script empties the master field again just before OK to get there.
    data.userPassword = "u";
    data.masterPassword.clear();
    data.maskPasswords = 0;
    CString typed;
    CDialogScript script;
    script.When(kSheetCaption)
        .Type(CPdfProtectPage::IDC_MASTER, "m")
        .Then([](IModalWindow& w) {
            // Masking is still off here, so the field shows what was typed.
            EXPECT_EQ(platform::uitest::ShownEditText(ScriptControl(w, CPdfProtectPage::IDC_MASTER)), "m");
        })
        .Type(CPdfProtectPage::IDC_USER, CString(33, 'x'))
        .Read(CPdfProtectPage::IDC_USER, typed)
        .Type(CPdfProtectPage::IDC_USER, "u")
        .Tick(CPdfProtectPage::IDC_MASK)
        .Then([](IModalWindow& w) {
            // Both fields hold one character at this point, "m" and "u", so one star each is the
            // whole masked text. The tick acts at once on text already entered.
            for (UINT id : {CPdfProtectPage::IDC_MASTER, CPdfProtectPage::IDC_USER})
                EXPECT_EQ(platform::uitest::ShownEditText(ScriptControl(w, id)), "*") << id;
        })
        .Type(CPdfProtectPage::IDC_MASTER, "")
        .Press(IDOK);
    EXPECT_EQ(Run(data), IDOK);
    EXPECT_EQ(data.maskPasswords, 1);
    // The stored password is the real text; the mask changes only what is shown.
    EXPECT_EQ(data.userPassword, "u");
    // The script tries 33 characters, reads the field back, and then puts "u" in again so that the
    // long text doesn't reach the stored data.
    EXPECT_EQ(typed, CString(32, 'x')) << "a 33rd character cannot be typed";
}

} // namespace
