/*
 * Runs the print prompt against scripted answers and checks the command it returns and the choice
 * left in the application data. The fixture makes its own CAppData current, so each case sets the
 * stored choice there before the prompt opens and reads it back after it closes.
 */
#include "output/ui/PromptPrintDlg.h"

#include "foundation/AppData.h"
#include "platform/CodePage.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/ui/testing/DialogScript.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

namespace {

using platform::uitest::IModalWindow;
using platform::uitest::CDialogScript;
using platform::uitest::ScriptHost;

class PromptPrint : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_previous = GetAppData();
        SetAppData(&m_app);
    }
    void TearDown() override {
        // The former pointer goes back before m_app is destroyed with the fixture; otherwise the
        // program-wide pointer would dangle.
        SetAppData(m_previous);
        WithProgramStrings::TearDown();
    }
    CAppData m_app;
    CAppData* m_previous = nullptr;
};

TEST_F(PromptPrint, OpensOnTheStoredChoiceAndOkPostsItsExport) {
    // A stored 0 opens on the picture and 1 on PDF. In the last row the picture is ticked but
    // Cancel follows, so the command is 0 and the stored 1 stays.
    struct Case {
        int stored;
        UINT tick;
        int answer;
        UINT command;
        int after;
    } cases[] = {
        {0, CPromptPrintDlg::IDC_TO_PDF, IDOK, ID_EXPORT_PDF, 1},
        {1, CPromptPrintDlg::IDC_TO_PICTURE, IDOK, ID_EXPORT_PICTURE, 0},
        {1, CPromptPrintDlg::IDC_TO_PICTURE, IDCANCEL, 0, 1},
    };
    for (const auto& c : cases) {
        m_app.nPrintChoice = c.stored;
        // A fresh script for each case, filled before the prompt runs because the call blocks
        // until the window closes.
        CDialogScript script;
        CString caption;
        script.When(CPromptPrintDlg::IDD)
            .Then([&](IModalWindow& w) {
                const UINT expected = c.stored != 0 ? CPromptPrintDlg::IDC_TO_PDF : CPromptPrintDlg::IDC_TO_PICTURE;
                EXPECT_EQ(ScriptHost(w, CPromptPrintDlg::IDC_TO_PDF)
                              ->GetCheckedRadioButton(CPromptPrintDlg::IDC_TO_PICTURE, CPromptPrintDlg::IDC_TO_PDF),
                          expected);
            })
            .Read(CPromptPrintDlg::IDC_TO_PDF, caption)
            .Tick(c.tick)
            .Press(static_cast<UINT>(c.answer));
        EXPECT_EQ(RunPrintPrompt(nullptr), c.command) << c.stored << " " << c.answer;
        EXPECT_EQ(m_app.nPrintChoice, c.after);
        EXPECT_EQ(platform::Cp1251ToUtf8(caption), "экспортировать дизайн в PDF документ");
    }
}

} // namespace
