// The replace-palette window driven by a dialog script: a try, its undo, OK and Cancel, the previews and the
// picture windows of the design and of the try.

#include "panels/tests/PanelsTestSupport.h"
#include "panels/ui/ChangePaletteDlg.h"
#include "panels/ui/tests/FakePictureWindows.h"

#include "platform/tests/TestSupport.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/DialogScript.h"
#include "view/ui/PreviewStatics.h"

#include <gtest/gtest.h>

namespace {

using namespace panels_test;
using platform::uitest::IModalWindow;
using platform::testing::TempFolder;
using platform::uitest::CDialogScript;
using platform::uitest::ScriptHost;

class ChangePaletteWindow : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        CColorSet palette;
        palette.AddColor(MakeColor(RGB(250, 0, 0), "R"));
        palette.AddColor(MakeColor(RGB(0, 0, 250), "B"));
        palette.SetAllPaletteNames("Old");
        MakeLoom(host.design, {0, 1, 0}, palette);
        CColorSet other;
        other.AddColor(MakeColor(RGB(0, 0, 200), "b"));
        other.AddColor(MakeColor(RGB(200, 0, 0), "r"));
        other.SetAllPaletteNames("New");
        paths = {CString(folder / "New.bpl"), CString(folder / "Old.bpl")};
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
    ASSERT_EQ(script.Recorder().Boxes().size(), 1u);
    EXPECT_EQ(script.Recorder().Boxes()[0].text, Cp("Имена заменяемой и заменяющих палитр <Old> совпадают"));
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(host.design.IsModified());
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
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 1, 0}));
    EXPECT_FALSE(host.design.IsModified());
}

TEST_F(ChangePaletteWindow, PreviewsFollowTheTriesAndPictureWindowsShowDesignAndTry) {
    CFakePictureWindows fake;
    auto registered = RegisterPictureImportServices(&fake);
    CDialogScript script;
    CString title;
    script.When(CChangePaletteDlg::IDD)
        .Then([&](IModalWindow& w) {
            auto& dialog = dynamic_cast<CChangePaletteDlg&>(*w.GetModalWindow());
            auto* tried = dynamic_cast<CStaticPatternPreview*>(dialog.GetDlgItem(CChangePaletteDlg::IDC_PREVIEW_TRY));
            ASSERT_NE(tried, nullptr);
            EXPECT_TRUE(tried->HasImage());
            EXPECT_NE(dialog.ShowDesignWindow(false), nullptr);
        })
        .Choose(CChangePaletteDlg::IDC_PALETTES, 0)
        .Press(CChangePaletteDlg::IDC_TRY)
        .Then([&](IModalWindow& w) {
            auto& dialog = dynamic_cast<CChangePaletteDlg&>(*w.GetModalWindow());
            wxWindow* window = dialog.ShowDesignWindow(true);
            ASSERT_NE(window, nullptr);
            title = platform::FromWx(window->GetLabel());
        })
        .Press(IDCANCEL);
    CChangePaletteDlg dialog(nullptr, host, paths);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(fake.designs.size(), 2u);
    EXPECT_EQ(fake.designs[0].GetPart(0).m_palette.GetColor(0)->m_mfgCode, "R") << "the design first";
    EXPECT_EQ(fake.designs[1].GetPart(0).m_palette.GetColor(0)->m_mfgCode, "b") << "then the try";
    EXPECT_EQ(title, Cp("Дизайн новой палитрой"));
}

} // namespace
