// The accepted-password list and the program-wide gate in front of editing and export commands.
#include "design/DesignPasswordGate.h"
#include "design/DesignPasswordList.h"

#include <gtest/gtest.h>

namespace {

// A prompt that answers from a script and counts how often it was shown.
struct ScriptedPrompt {
    bool ok = true;
    CString typed;
    int shown = 0;
    // The returned function holds a pointer to this object, so the script must outlive it, and
    // later changes to its fields take effect at the next question.
    CDesignPasswordList::Prompt Get() {
        return [this](CString& text) {
            ++shown;
            text = typed;
            return ok;
        };
    }
};

TEST(DesignPasswords, EqualityIsExactAndCaseSensitive) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // In the last pair 0xE0 and 0xC0 are the small and capital form of one Cyrillic letter in code
    // page 1251, so case counts outside ASCII too.
    for (const Case& c :
         {Case{"", "", true}, Case{"rose", "rose", true}, Case{"rose", "Rose", false}, Case{"rose", "rose ", false},
          Case{"rose", "ros", false}, Case{"", "x", false}, Case{"a\xE0", "a\xC0", false}})
        EXPECT_EQ(SamePasswordText(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(DesignPasswords, EmptyPasswordPassesWithoutAsking) {
    CDesignPasswordList list;
    ScriptedPrompt prompt;
    EXPECT_TRUE(list.Check(kEditPassword, "", prompt.Get()));
    EXPECT_TRUE(list.Check(kExportPassword, "", prompt.Get()));
    EXPECT_EQ(prompt.shown, 0);
    EXPECT_FALSE(list.IsAccepted(kEditPassword, ""));
    EXPECT_FALSE(list.IsAccepted(kExportPassword, ""));
}

TEST(DesignPasswords, AcceptedOncePerRunAndPerKind) {
    CDesignPasswordList list;
    ScriptedPrompt prompt{true, "secret"};
    // The typed text matches, so this first check records the text under its kind; the later
    // checks are told apart by whether the counter moves.
    EXPECT_TRUE(list.Check(kExportPassword, "secret", prompt.Get()));
    EXPECT_EQ(prompt.shown, 1);
    // Another design with the same export password passes silently.
    EXPECT_TRUE(list.Check(kExportPassword, "secret", prompt.Get()));
    EXPECT_EQ(prompt.shown, 1);
    // The same text guarding editing is asked for again.
    EXPECT_TRUE(list.Check(kEditPassword, "secret", prompt.Get()));
    EXPECT_EQ(prompt.shown, 2);
    EXPECT_TRUE(list.IsAccepted(kEditPassword, "secret"));
    EXPECT_TRUE(list.IsAccepted(kExportPassword, "secret"));
}

TEST(DesignPasswords, CancelAnswersFalseAndRemembersNothing) {
    CDesignPasswordList list;
    // The typed text is the right one, so the refusal can come from the cancel alone.
    ScriptedPrompt prompt{false, "secret"};
    EXPECT_FALSE(list.Check(kEditPassword, "secret", prompt.Get()));
    EXPECT_FALSE(list.Check(kEditPassword, "secret", prompt.Get()));
    // Two questions for two checks: a cancelled one leaves no record that would spare the user the
    // second.
    EXPECT_EQ(prompt.shown, 2);
    EXPECT_FALSE(list.IsAccepted(kEditPassword, "secret"));
}

TEST(DesignPasswords, AcceptKeepsOnePairAndSkipsEmptyTexts) {
    CDesignPasswordList list;
    list.Accept(kEditPassword, "");
    list.Accept(kEditPassword, "a");
    list.Accept(kEditPassword, "a");
    // The same text under the other kind is a pair of its own and must be accepted separately.
    list.Accept(kExportPassword, "a");
    EXPECT_FALSE(list.IsAccepted(kEditPassword, ""));
    EXPECT_TRUE(list.IsAccepted(kEditPassword, "a"));
    EXPECT_TRUE(list.IsAccepted(kExportPassword, "a"));
    // Growing past the first reservation keeps every pair.
    for (int i = 0; i < 40; ++i)
        list.Accept(kEditPassword, "long password number " + std::to_string(i));
    // Looked up only after all 40 were added, so a pair lost in a later growth step shows up here.
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(list.IsAccepted(kEditPassword, "long password number " + std::to_string(i))) << i;
    EXPECT_TRUE(list.IsAccepted(kEditPassword, "a"));
    EXPECT_TRUE(list.IsAccepted(kExportPassword, "a"));
    list.Wipe();
    EXPECT_FALSE(list.IsAccepted(kEditPassword, "a"));
    EXPECT_FALSE(list.IsAccepted(kExportPassword, "a"));
    EXPECT_FALSE(list.IsAccepted(kEditPassword, "long password number 0"));
}

TEST(DesignPasswords, WipeOverwritesTheText) {
    CString text = "a password longer than the small buffer";
    // Pointer and length are taken before the wipe, because the text reports itself empty
    // afterwards; the old characters are then read through them.
    const char* data = text.data();
    const size_t size = text.size();
    WipeText(text);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(std::string(data, size), std::string(size, '\0'));
}

TEST(DesignPasswords, GateAsksTheInstalledCheckAndPassesWithoutOne) {
    EXPECT_TRUE(CheckDesignPassword(kEditPassword));
    // Declared outside the block because the check writes to it by reference and must not outlive
    // it.
    std::vector<int> asked;
    {
        // The check stays installed as long as the guard lives; dropping the result would remove
        // it before the first question.
        auto guard = InstallDesignPasswordCheck([&asked](int kind) {
            asked.push_back(kind);
            return kind == kEditPassword;
        });
        EXPECT_TRUE(CheckDesignPassword(kEditPassword));
        EXPECT_FALSE(CheckDesignPassword(kExportPassword));
    }
    // The check sees the kinds in call order, and their values are 0 for editing and 1 for export.
    EXPECT_EQ(asked, (std::vector<int>{0, 1}));
    // The kind refused inside the block passes again once the guard is gone.
    EXPECT_TRUE(CheckDesignPassword(kExportPassword));
}

} // namespace
