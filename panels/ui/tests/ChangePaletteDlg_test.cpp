// The replace-palette window driven by a dialog script: a try, its undo, OK and Cancel, and the try's preview
// (the picture windows of the design and of the try are the program's, in journeys/wiring).

#include "panels/tests/PanelsTestSupport.h"
#include "panels/ui/ChangePaletteDlg.h"

#include "platform/tests/TestSupport.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "view/ui/PreviewStatics.h"

#include <gtest/gtest.h>

namespace {

using namespace panels_test;
using platform::uitest::IModalWindow;
using platform::testing::TempFolder;
using platform::uitest::CDialogScript;
using platform::uitest::ScriptControl;
using platform::uitest::ScriptHost;

// Each test opens the window on a fresh two-colour design, with two palette files to choose from.
// The script is set up before the dialog, and its steps run inside DoModal, so the design and the
// host's counters are checked only after that call returns.
class ChangePaletteWindow : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        CColorSet palette;
        palette.AddColor(MakeColor(RGB(250, 0, 0), "R"));
        palette.AddColor(MakeColor(RGB(0, 0, 250), "B"));
        palette.SetAllPaletteNames("Old");
        // Beads red, blue, red, as indices into the old palette.
        MakeLoom(host.design, {0, 1, 0}, palette);
        CColorSet other;
        // New holds the same two hues in the reverse order and in darker shades, so a replacement
        // shows both in the bead indices and in the painted colours.
        other.AddColor(MakeColor(RGB(0, 0, 200), "b"));
        other.AddColor(MakeColor(RGB(200, 0, 0), "r"));
        other.SetAllPaletteNames("New");
        // The order counts: the scripts choose entry 0 for New, and entry 1 is the design's own
        // palette.
        paths = {CString(folder / "New.bpl"), CString(folder / "Old.bpl")};
        // The dialog is given only paths, so both files must exist first. A failed assertion here
        // keeps the test body from running.
        ASSERT_TRUE(other.SaveFile(paths[0]));
        ASSERT_TRUE(palette.SaveFile(paths[1]));
    }
    TempFolder folder;
    FakeHost host;
    std::vector<CString> paths;
};

TEST_F(ChangePaletteWindow, TryUndoTryAndOkRemapsPartZero) {
    CDialogScript script;
    CString caption;
    script.When(CChangePaletteDlg::IDD)
        .Then([&](IModalWindow& w) {
            auto* host = ScriptHost(w, CChangePaletteDlg::IDC_PALETTES);
            EXPECT_EQ(host->GetListCurSel(CChangePaletteDlg::IDC_PALETTES), 1);
            caption = host->GetWindowText();
            // Before the first try there is nothing to accept or take back.
            EXPECT_FALSE(host->GetDlgItem(IDOK)->IsEnabled());
            EXPECT_FALSE(host->GetDlgItem(CChangePaletteDlg::IDC_UNDO_TRY)->IsEnabled());
        })
        .Press(CChangePaletteDlg::IDC_TRY)
        .Choose(CChangePaletteDlg::IDC_PALETTES, 0)
        .Press(CChangePaletteDlg::IDC_TRY)
        .Press(CChangePaletteDlg::IDC_UNDO_TRY)
        .Press(CChangePaletteDlg::IDC_TRY)
        .Press(IDOK);
    CChangePaletteDlg dialog(nullptr, host, paths);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, Cp("Заменить палитру Old"));
    // Only the first try, made with Old still chosen, is refused. The two tries of New raise no
    // box.
    ASSERT_EQ(script.Recorder().Boxes().size(), 1u);
    EXPECT_EQ(script.Recorder().Boxes()[0].text, Cp("Имена заменяемой и заменяющих палитр <Old> совпадают"));
    // Red is entry 0 in Old but 1 in New, and blue goes from 1 to 0, so {0, 1, 0} becomes {1, 0,
    // 1}.
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(host.design.IsModified());
    // One reset for the whole run, although New was tried twice and undone once.
    EXPECT_EQ(host.undoResets, 1);
}

TEST_F(ChangePaletteWindow, CancelAfterATryLeavesTheDesign) {
    CDialogScript script;
    script.When(CChangePaletteDlg::IDD)
        .Choose(CChangePaletteDlg::IDC_PALETTES, 0)
        .Press(CChangePaletteDlg::IDC_TRY)
        .Press(IDCANCEL);
    CChangePaletteDlg dialog(nullptr, host, paths);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The try of New would have given {1, 0, 1}; after Cancel the old indices stand.
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 1, 0}));
    EXPECT_FALSE(host.design.IsModified());
}

TEST_F(ChangePaletteWindow, TheTryPreviewFollowsTheTries) {
    CDialogScript script;
    std::vector<std::vector<unsigned char>> shown;
    // A failed assertion in this step leaves only the lambda, and the script goes on with one
    // picture fewer in shown.
    const auto look = [&](IModalWindow& w) {
        auto* tried = dynamic_cast<CStaticPatternPreview*>(ScriptControl(w, CChangePaletteDlg::IDC_PREVIEW_TRY));
        ASSERT_NE(tried, nullptr);
        ASSERT_TRUE(tried->HasImage());
        const wxImage picture = platform::uitest::WindowPixels(tried);
        ASSERT_TRUE(picture.IsOk());
        // Three bytes a pixel, copied because the image ends with the step.
        shown.emplace_back(picture.GetData(), picture.GetData() + 3 * picture.GetWidth() * picture.GetHeight());
    };
    script.When(CChangePaletteDlg::IDD)
        .Then(look)
        .Choose(CChangePaletteDlg::IDC_PALETTES, 0)
        .Press(CChangePaletteDlg::IDC_TRY)
        .Then(look)
        .Press(CChangePaletteDlg::IDC_UNDO_TRY)
        .Then(look)
        .Press(IDCANCEL);
    CChangePaletteDlg dialog(nullptr, host, paths);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Guards the indexing below against a look that stopped early.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[1], shown[0]) << "the try in the new palette's colours";
    EXPECT_EQ(shown[2], shown[0]) << "the undone try shows the design again";
}

} // namespace
