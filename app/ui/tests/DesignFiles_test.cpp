// Opening, saving and reopening designs through the real start-up and frame, with the user's folders in a
// temporary place, message boxes recorded and modal windows run by a script.
#include "app/ui/App.h"
#include "app/ui/AskPasswordDlg.h"
#include "app/ui/MainFrame.h"
#include "design/DesignFile.h"
#include "design/DesignPasswordGate.h"
#include "design/Pattern.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace fs = std::filesystem;
using platform::uitest::CDialogScript;
using platform::uitest::PumpEvents;

namespace {

// A 3 x 2 loom of flat squares, one colour per bead.
CPattern MakeDesign() {
    CColorSet palette;
    for (int i = 0; i < 6; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(RGB(40 * i, 200 - 30 * i, 90)), "C" + std::to_string(i)));
    CPattern d;
    d.Clear(palette, true);
    d.m_kind = 0;
    d.m_name = "Iris";
    d.m_physicalWidth = 0.3;
    d.m_physicalHeight = 0.2;
    d.m_renderPixelBudget = 300 * 200;
    d.m_withoutOriginal = 1;
    d.m_beadEffect = 12;
    CDesignPart& part = d.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            CBeadCell bead((column + 0.5) / 3, (row + 0.5) / 2);
            CBeadSubCell s;
            s.m_colorIndex = row * 3 + column;
            s.m_shown = 1;
            bead.m_subCells.push_back(s);
            part.m_beads.push_back(bead);
        }
    }
    return d;
}

class DesignFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("stitchora-files-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
        setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        m_hooks.Add(
            platform::InstallSettingsStore(platform::SettingsStore::OpenFile((m_dir / "config/settings.db").string())));
        m_design = platform::FromOsPath((m_dir / "Iris.wvd").string());
        CPattern design = MakeDesign();
        CDesignSaveResult result;
        ASSERT_TRUE(WriteDesignFile(design, m_design, nullptr, result));
    }
    void TearDown() override {
        m_hooks.Clear();
        fs::remove_all(m_dir);
    }

    CApp::Options Options(std::vector<CString> arguments = {}) {
        CApp::Options options;
        options.resourceLibrary = std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so";
        options.arguments = std::move(arguments);
        options.screen = CSize(1280, 1024);
        return options;
    }
    static void Close(CMainFrame* frame) {
        frame->Close();
        PumpEvents();
    }

    fs::path m_dir;
    CString m_design;
    platform::HookSet m_hooks;
};

TEST_F(DesignFiles, PasswordsAreAskedOncePerRunAndCancelStopsTheCommand) {
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options({m_design})));
    PumpEvents();
    CMainFrame* frame = shell.GetMainFrame();
    CPattern& design = frame->GetTabView()->m_pattern;
    // Without passwords nothing is asked.
    {
        CDialogScript script;
        EXPECT_TRUE(CheckDesignPassword(kEditPassword));
        EXPECT_TRUE(CheckDesignPassword(kExportPassword));
    }
    design.m_editPassword = "Rose1";
    design.m_exportPassword = "Out";
    {
        // A wrong letter case is refused and the prompt stays open; the right text passes.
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
        // Accepted once: no prompt this time. Cancel in the export prompt answers false.
        CDialogScript script;
        EXPECT_TRUE(CheckDesignPassword(kEditPassword));
        script.When(CAskPasswordDlg::IDD).Press(IDCANCEL);
        EXPECT_FALSE(CheckDesignPassword(kExportPassword));
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(frame->GetAcceptedPasswords().GetCount(), 1u);
    design.m_editPassword.clear();
    design.m_exportPassword.clear();
    design.SetModified(false);
    Close(frame);
    shell.ExitInstance();
    // The frame is gone and with it the gate.
    EXPECT_TRUE(CheckDesignPassword(kExportPassword));
}

} // namespace
