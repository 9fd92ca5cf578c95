// A protected design: opened from its file, it asks for its passwords through the design tools' prompt the
// program installs, once per run; a wrong letter case keeps the prompt open and Cancel stops the command.
#include "journeys/JourneySupport.h"

#include "app/ui/MainFrame.h"
#include "app/ui/tests/ProgramFixture.h"
#include "design/DesignFile.h"
#include "design/DesignPasswordGate.h"
#include "platform/CodePage.h"
#include "platform/ui/testing/DialogScript.h"
#include "tools/ui/PasswordDialogs.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>

namespace {

using namespace journey;
using platform::uitest::CDialogScript;

TEST(Journeys, AProtectedDesignAsksItsPasswordsOncePerRun) {
    CJourneyHome home("protected-design");
    CStrictBoxes boxes;
    const fs::path path = home.Files() / "Iris.wvd";
    {
        CPattern design = program_test::MakeColumnLoom(false);
        design.m_editPassword = "Rose1";
        design.m_exportPassword = "Out";
        CDesignSaveResult result;
        ASSERT_TRUE(WriteDesignFile(design, CJourneyHome::Cp(path), nullptr, result));
    }
    CStitchoraRun stitchora;
    ASSERT_TRUE(stitchora.Start({CJourneyHome::Cp(path)}));
    ASSERT_EQ(stitchora.View()->m_pattern.m_editPassword, "Rose1");
    {
        CDialogScript script;
        script.When(CAskPasswordDlg::IDD)
            .Type(CAskPasswordDlg::IDC_PASSWORD, "rose1")
            .Press(IDOK)
            .ExpectMessage(platform::Utf8ToCp1251("Неверный пароль"))
            .Type(CAskPasswordDlg::IDC_PASSWORD, "Rose1")
            .Press(IDOK);
        EXPECT_TRUE(CheckDesignPassword(kEditPassword));
        EXPECT_EQ(script.Pending(), 0u);
    }
    {
        // Accepted once: not asked again. Cancel in the export prompt refuses the command.
        CDialogScript script;
        EXPECT_TRUE(CheckDesignPassword(kEditPassword));
        script.When(CAskPasswordDlg::IDD).Press(IDCANCEL);
        EXPECT_FALSE(CheckDesignPassword(kExportPassword));
        EXPECT_EQ(script.Pending(), 0u);
    }
    {
        // The refused export password is not remembered: the next export asks again.
        CDialogScript script;
        script.When(CAskPasswordDlg::IDD).Press(IDCANCEL);
        EXPECT_FALSE(CheckDesignPassword(kExportPassword));
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_TRUE(stitchora.Quit());
    EXPECT_TRUE(boxes.Done());
}

} // namespace
