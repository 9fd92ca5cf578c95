/*
 * Checks when a design's edit and export passwords are asked for, how typed text is compared and
 * what changing the passwords does. A list of accepted passwords is carried from call to call: a
 * prompt that succeeds adds to it, and later checks look there before asking. The scripted prompt
 * records the kind of every request, so the tests can tell a silent pass from a question. Mail
 * link targets are checked at the end.
 */
#include "tools/DesignPasswords.h"
#include "tools/tests/ToolsTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using design_test::Cp;

class DesignPasswords : public design_test::WithStore {};

// Answers with the scripted texts in turn (an empty script cancels) and counts the prompts.
class ScriptedPrompt : public IPasswordPrompt {
public:
    // The kind is recorded before the script is looked at, so a cancelled prompt counts as well.
    // The text is handed over unchecked.
    bool Ask(const CPattern&, int kind, CString& typed) override {
        kinds.push_back(kind);
        if (answers.empty())
            return false;
        typed = answers.front();
        answers.erase(answers.begin());
        return true;
    }
    std::vector<CString> answers;
    std::vector<int> kinds;
};

// Either password can be set alone; the palette and the rest are the same for all designs here.
CPattern Protected(const char* edit, const char* exportPassword) {
    CPattern design;
    design.Clear(tools_test::Palette(), true);
    design.m_editPassword = edit;
    design.m_exportPassword = exportPassword;
    return design;
}

TEST_F(DesignPasswords, PromptOnlyWhileNotAccepted) {
    CDesignPasswordList accepted;
    ScriptedPrompt prompt;
    const CPattern open = Protected("", "");
    EXPECT_TRUE(CheckDesignPassword(open, PASSWORD_EDIT, accepted, prompt));
    EXPECT_TRUE(CheckDesignPassword(open, PASSWORD_EXPORT, accepted, prompt));
    EXPECT_TRUE(prompt.kinds.empty());

    const CPattern design = Protected("pen", "out");
    // One answer for three checks: if the second or third asked again, the script would be empty
    // and the check would fail.
    prompt.answers = {"pen"};
    EXPECT_TRUE(CheckDesignPassword(design, PASSWORD_EDIT, accepted, prompt));
    EXPECT_TRUE(CheckDesignPassword(design, PASSWORD_EDIT, accepted, prompt));
    // Another design with the same edit password is not asked either.
    EXPECT_TRUE(CheckDesignPassword(Protected("pen", ""), PASSWORD_EDIT, accepted, prompt));
    EXPECT_EQ(prompt.kinds, (std::vector<int>{PASSWORD_EDIT}));
    // The export password is still asked; Cancel refuses.
    EXPECT_FALSE(CheckDesignPassword(design, PASSWORD_EXPORT, accepted, prompt));
    // The refused export prompt is in the list too.
    EXPECT_EQ(prompt.kinds, (std::vector<int>{PASSWORD_EDIT, PASSWORD_EXPORT}));
    // The edit password does not open the export.
    EXPECT_FALSE(accepted.IsAccepted(PASSWORD_EXPORT, "pen"));
}

TEST_F(DesignPasswords, WrongPasswordKeepsThePromptOpen) {
    const CPattern design = Protected("Pen", "");
    struct Case {
        const char* typed;
        bool accepted;
    };
    // The comparison is exact: another case, a missing last letter or a trailing blank is refused.
    for (const Case& c :
         {Case{"Pen", true}, Case{"pen", false}, Case{"Pe", false}, Case{"Pen ", false}, Case{"", false}}) {
        const size_t boxes = m_boxes.Boxes().size();
        EXPECT_EQ(AcceptTypedPassword(design, PASSWORD_EDIT, c.typed), c.accepted) << c.typed;
        // A wrong text brings exactly one message box, a right one none.
        ASSERT_EQ(m_boxes.Boxes().size(), boxes + (c.accepted ? 0 : 1)) << c.typed;
        if (!c.accepted) {
            EXPECT_EQ(m_boxes.Boxes().back().text, Cp("Неверный пароль"));
        }
    }
    EXPECT_TRUE(SamePasswordText("", ""));
    EXPECT_FALSE(SamePasswordText("a", ""));
    EXPECT_EQ(GetPasswordPromptTitleId(PASSWORD_EDIT), 633u);
    EXPECT_EQ(GetPasswordPromptTitleId(PASSWORD_EXPORT), 635u);
}

TEST_F(DesignPasswords, ProtectionDialogResult) {
    CPattern design = Protected("pen", "");
    design.SetModified(false);
    CDesignPasswordList accepted;
    // The same passwords as before are no change: the design stays unmodified and nothing is added
    // to the accepted list, not even the edit password.
    EXPECT_FALSE(ApplyDesignPasswords(design, "pen", "", accepted));
    EXPECT_FALSE(design.IsModified());
    EXPECT_FALSE(accepted.IsAccepted(PASSWORD_EDIT, "pen"));

    // Only the export password differs, yet both are recorded as accepted below.
    EXPECT_TRUE(ApplyDesignPasswords(design, "pen", "out", accepted));
    EXPECT_EQ(design.m_editPassword, "pen");
    EXPECT_EQ(design.m_exportPassword, "out");
    EXPECT_TRUE(design.IsModified());
    // The author is not asked for what was just set.
    EXPECT_TRUE(accepted.IsAccepted(PASSWORD_EDIT, "pen"));
    EXPECT_TRUE(accepted.IsAccepted(PASSWORD_EXPORT, "out"));

    // Removing the passwords counts as a change too.
    EXPECT_TRUE(ApplyDesignPasswords(design, "", "", accepted));
    EXPECT_TRUE(design.m_editPassword.empty());
}

TEST_F(DesignPasswords, MailLinkTarget) {
    struct Case {
        const char* address;
        const char* target;
    };
    // The prefix is looked for at the start only. "mailto::a@b" begins with it and stays as it is,
    // while "x mailto:a" has it further in and gets another one in front.
    for (const Case& c : {Case{"a@b", "mailto:a@b"}, Case{"mailto:a@b", "mailto:a@b"},
                          Case{"mailto::a@b", "mailto::a@b"}, Case{"x mailto:a", "mailto:x mailto:a"}})
        EXPECT_EQ(MakeMailLinkTarget(c.address), c.target) << c.address;
}

} // namespace
