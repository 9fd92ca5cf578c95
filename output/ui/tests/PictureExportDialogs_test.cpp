/*
 * Runs the picture export windows against small generated bead designs: the size warning, the
 * error report, the clipboard sizes, the colour map layout, the ball triangles and the export file
 * window. Each test presets the design's parameters, queues script steps or file choices, and then
 * calls DoModal, during which those steps run. Afterwards it compares what the dialog stored with
 * what was shown. The image size limit and the application data are shared by the whole program,
 * so the tests that depend on them set them first.
 */
#include "output/ui/3dBallSepTrigParamDlg.h"
#include "output/ui/ColorMapLayoutDlg.h"
#include "output/ui/ExportDialogs.h"
#include "output/ui/OpenExportBigBeadImageFileDlg.h"
#include "output/ui/OutputServicesImpl.h"

#include "design/ImageExportParam.h"
#include "design/Pattern.h"
#include "design/PictureResolution.h"
#include "foundation/AppData.h"
#include "foundation/StringResources.h"
#include "output/ImageSizeCheck.h"
#include "output/PictureExportRules.h"
#include "output/tests/OutputTestSupport.h"
#include "palette/PaletteColor.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/tests/TestSupport.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/OutputServices.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using platform::uitest::IModalWindow;
using platform::uitest::CDialogScript;
using platform::uitest::ClickButton;
using platform::uitest::PumpEvents;
using platform::uitest::ScriptControl;
using platform::uitest::ScriptHost;
using platform::testing::TempFolder;

// Reads the bytes as they are, since the report test looks for CR LF pairs. A file that can't be
// opened gives an empty string, which then fails the caller's comparison.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every drop list under `window` is as wide as its widest item with GTK's arrow beside it.
void ExpectDropListsShowTheirItems(wxWindow* window) {
    // Goes down through all children, so lists inside nested panels are measured too. A list
    // without items passes, as there is nothing to compare.
    for (wxWindow* child : window->GetChildren()) {
        if (auto* list = dynamic_cast<wxChoice*>(child))
            for (unsigned i = 0; i < list->GetCount(); ++i)
                EXPECT_GE(list->GetSize().x, list->GetTextExtent(list->GetString(i)).x + 36) << list->GetString(i);
        ExpectDropListsShowTheirItems(child);
    }
}

// A loom of columns x rows beads of 0.1 inch in `colours` colours.
CPattern MakeDesign(int columns, int rows, int colours) {
    CPattern design;
    design.m_kind = KIND_LOOM;
    // Ten beads make an inch: 40 columns by 30 rows give 4 by 3 inches, which at 300 dpi is a
    // picture of 1200 by 900 pixels.
    design.m_physicalWidth = columns * 0.1;
    design.m_physicalHeight = rows * 0.1;
    design.m_areaWidth = design.m_physicalWidth, design.m_areaHeight = design.m_physicalHeight;
    // Part 0 has to exist before the next line takes a reference to it.
    design.EnsurePart();
    CDesignPart& part = design.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    for (int i = 0; i < colours; ++i)
        part.m_palette.AddColor(CPaletteColor(CRgbColor(static_cast<BYTE>(40 * i), 100, 50), "C" + std::to_string(i), 0, i));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Beads are placed by their centres as fractions of the whole design. With 4 columns
            // the centres lie at 0.125, 0.375, 0.625 and 0.875.
            CBeadCell bead((c + 0.5) / columns, (r + 0.5) / rows);
            CBeadSubCell sub;
            // Colours repeat along the rows in turn: with 2 colours, bead 0 has colour 0, bead 1
            // colour 1, bead 2 colour 0. The number of colours must be above zero, or this divides
            // by zero.
            sub.m_colorIndex = (r * columns + c) % colours;
            sub.m_shown = 1;
            bead.m_subCells.push_back(sub);
            part.m_beads.push_back(bead);
        }
    design.m_imageExportParam.SetResolution(300);
    return design;
}

// Base of the fixtures below. Besides a settings store of its own it installs the output services,
// and clearing the hook set takes both out again before the program strings go.
class PictureExportWindows : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
        m_hooks.Add(InstallOutputServices());
    }
    void TearDown() override {
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }
    platform::HookSet m_hooks;
};

// ---- image size warning ----

TEST_F(PictureExportWindows, SizeWarningGoesOnWithANewLimitOrGoesBack) {
    SetMaxImageSize(1200);
    // The small size lies exactly on the limit of 1200, which still counts as within it; the large
    // one is over it on both sides.
    const CSize small(1200, 1200), large(4000, 3000);
    CImageSizeCheck check;
    check.SetSize(&small);
    EXPECT_EQ(check.CheckSize(nullptr), 0) << "within the limit: no window";

    CString text;
    CDialogScript script;
    // Two answers for the same window, used up in order: the first warning is cancelled after its
    // text is read, the second gets a new limit and OK.
    script.When(CWarnImageSizeDlg::IDD).Read(CWarnImageSizeDlg::IDC_TEXT, text).Press(IDCANCEL);
    script.When(CWarnImageSizeDlg::IDD).Type(CWarnImageSizeDlg::IDC_MAXIMUM, "5000").Press(IDOK);
    check.SetSize(&large);
    // A result of 1 means go back, 0 means go on.
    EXPECT_EQ(check.CheckSize(nullptr), 1);
    EXPECT_NE(text.find("4 000 x 3 000"), CString::npos) << platform::Cp1251ToUtf8(text);
    EXPECT_NE(text.find("1 200"), CString::npos);
    EXPECT_EQ(GetMaxImageSize(), 1200) << "going back keeps the limit";
    // The same size is asked about again; this time the script enters 5000, which covers 4000 by
    // 3000, and that number becomes the new limit.
    EXPECT_EQ(check.CheckSize(nullptr), 0);
    EXPECT_EQ(GetMaxImageSize(), 5000);
    // Now within the limit: no window shows.
    EXPECT_EQ(check.CheckSize(nullptr), 0);
}

// ---- export error ----

TEST_F(PictureExportWindows, ErrorWindowSavesItsTextAndOpensIt) {
    TempFolder folder;
    // A stand-in opener records what the shell was asked to open.
    const std::string opener = folder / "xdg-open";
    {
        // The inner block closes the stream, so the whole script is on disk before anything tries
        // to run it. The script writes its first argument into the file "opened".
        std::ofstream script(opener);
        script << "#!/bin/sh\necho \"$1\" > \"" << (folder / "opened") << "\"\n";
    }
    // A newly written file isn't executable, and the search through PATH would pass it over.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // Copied into a string because the pointer from getenv may no longer hold once setenv changes
    // the variable.
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // The test's folder goes in front so that its xdg-open is found before an installed one; the
    // old path stays behind it for other programs.
    setenv("PATH", (folder.Path() + ":" + oldPath).c_str(), 1);

    CImageExportParam parameters;
    parameters.SetErrorText("CImageSheetsExport::Export");
    parameters.m_requestedSize = CSize(9000, 7000);
    CString advice;
    platform::uitest::CScriptedCommonDialogs files;
    // The name is chosen without an extension, yet the report is read back as report.txt: the
    // dialog has to add the .txt itself.
    files.ChooseFile(folder / "report");
    CDialogScript script;
    script.When(CErrorDesignExportDlg::IDD)
        .Read(CErrorDesignExportDlg::IDC_ADVICE, advice)
        .Press(CErrorDesignExportDlg::IDC_SAVE)
        .Press(IDOK);
    CErrorDesignExportDlg dialog(&parameters, nullptr, false);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Put back as soon as the dialog is done, before the checks, so that later tests find the
    // usual programs.
    setenv("PATH", oldPath.c_str(), 1);

    const std::string saved = ReadAll(folder / "report.txt");
    // Position 0 means that the error text opens the report, with its own line break after it.
    EXPECT_EQ(saved.find("CImageSheetsExport::Export\r\n"), 0u) << saved;
    // The advice shown in the window goes into the report as well; its first 20 characters are
    // enough to recognise it.
    EXPECT_NE(saved.find(advice.substr(0, 20)), std::string::npos);
    EXPECT_EQ(saved.find("\n"), saved.find("\r\n") + 1) << "every break is CR LF";
    // The opener received the path of the saved file, so saving also opens the report.
    EXPECT_NE(ReadAll(folder / "opened").find("report.txt"), std::string::npos);
}

TEST_F(PictureExportWindows, ErrorWindowWithoutTextsHasNothingToSave) {
    CImageExportParam parameters;
    parameters.SetErrorText("");
    // Starts as true, so the last check fails if the script step never ran.
    bool saveEnabled = true;
    CDialogScript script;
    script.When(CErrorDesignExportDlg::IDD)
        .Then([&](IModalWindow& w) { saveEnabled = ScriptControl(w, CErrorDesignExportDlg::IDC_SAVE)->IsEnabled(); })
        .Press(IDOK);
    CErrorDesignExportDlg dialog(&parameters, nullptr, false);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(saveEnabled);
}

// ---- clipboard sizes ----

TEST_F(PictureExportWindows, ClipboardWindowCopiesTheChosenSize) {
    CPattern design = MakeDesign(40, 30, 2);
    // Records each call of the copy function, which stands in for the clipboard. Both dialogs of
    // this test share it.
    std::vector<std::pair<CSize, int>> copies;
    auto copy = [&](const CSize& size, int dpi) { copies.emplace_back(size, dpi); };
    long rows = 0;
    CString first;
    CDialogScript script;
    script.When(CClipboardParamDlg::IDD)
        .Then([&](IModalWindow& w) {
            auto* list = dynamic_cast<wxListCtrl*>(ScriptControl(w, CClipboardParamDlg::IDC_LIST));
            ASSERT_NE(list, nullptr);
            rows = list->GetItemCount();
            // The list holds wxWidgets text while the rest of the test compares code page 1251
            // strings, hence the conversion.
            first = platform::Utf8ToCp1251(list->GetItemText(0).utf8_string());
            const long selected = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
            ASSERT_GE(selected, 0) << "the nearest size is preselected";
            // The preselected row is released before row 0 is selected, so OK finds row 0 as the
            // one chosen size.
            list->SetItemState(selected, 0, wxLIST_STATE_SELECTED);
            list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        })
        .Press(IDOK);
    CClipboardParamDlg dialog(design, copy, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_GT(rows, 3);
    ASSERT_EQ(copies.size(), 1u);
    // The row's text is built again from the size that was copied, down to its trailing space,
    // which ties the row shown to the size handed over.
    EXPECT_EQ(first, std::to_string(copies[0].first.cx) + " x " + std::to_string(copies[0].first.cy) + " ");
    EXPECT_GT(copies[0].second, 0);

    // A design too thin for any size: nothing to choose, OK says so and copies nothing.
    CPattern thin = MakeDesign(1, 1, 1);
    // 100 by 0.01 inches is 10000 to 1, and the list comes up empty for it.
    thin.m_physicalWidth = 100, thin.m_physicalHeight = 0.01;
    CDialogScript empty;
    empty.When(CClipboardParamDlg::IDD)
        .Then([](IModalWindow& w) {
            EXPECT_EQ(dynamic_cast<wxListCtrl*>(ScriptControl(w, CClipboardParamDlg::IDC_LIST))->GetItemCount(), 0);
        })
        .Press(IDOK)
        .ExpectMessage(LoadResString(IDS_CHOOSE_COPY_SIZE))
        .Press(IDCANCEL);
    CClipboardParamDlg none(thin, copy, nullptr);
    EXPECT_EQ(none.DoModal(), IDCANCEL);
    // Still the one copy from the first window: OK on an empty list showed the message and never
    // called the copy function.
    EXPECT_EQ(copies.size(), 1u);
}

// ---- colour map layout ----

TEST_F(PictureExportWindows, LayoutOpensFromTheSettingsAndStoresOnOk) {
    CPattern design = MakeDesign(4, 4, 2);
    CImageExportParam& p = design.m_imageExportParam;
    // Position 2 stands for no map. The window has no such choice here, so it opens with "below"
    // marked.
    p.m_colorMapPosition = 2;
    p.m_swatchSizeMode = 1;
    p.m_colorClassMix = 0;
    // An empty face name is a font that was never set; the window has to show question marks for
    // it.
    p.m_descriptionFont.lfFaceName[0] = 0;
    CString descriptionFont;
    int consumption = 0;
    CDialogScript script;
    script.When(CColorMapLayoutDlg::IDD)
        .Then([&](IModalWindow& w) {
            platform::CDlgHost* host = ScriptHost(w, CColorMapLayoutDlg::IDC_BELOW);
            EXPECT_EQ(host->IsDlgButtonChecked(CColorMapLayoutDlg::IDC_BELOW), 1u) << "no map opens as below";
            // In swatch mode 1 the size follows the bead: 0.1 inch * 300 dpi = 30 pixels. The same
            // 30 is expected in the parameters after OK.
            EXPECT_EQ(host->GetDlgItemText(CColorMapLayoutDlg::IDC_SWATCH), "30") << "a bead of 0.1 inch at 300 dpi";
            consumption = host->GetListCount(CColorMapLayoutDlg::IDC_CONSUMPTION);
            ExpectDropListsShowTheirItems(host->GetHostWindow());
        })
        .Read(CColorMapLayoutDlg::IDC_DESCRIPTION_FONT, descriptionFont)
        .Press(IDOK);
    CColorMapLayoutDlg dialog(&design, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Nothing was clicked but OK, yet the position goes from 2 to 0: accepting stores what the
    // window shows, not what it was opened with.
    EXPECT_EQ(p.m_colorMapPosition, 0);
    EXPECT_EQ(p.m_swatchSize, 30);
    EXPECT_EQ(consumption, 4) << "bead colours only";
    EXPECT_NE(descriptionFont.find("???"), CString::npos);

    // Same design with the colour class mix on; the consumption list now offers three entries
    // where it had four.
    p.m_colorClassMix = 1;
    CDialogScript floss;
    floss.When(CColorMapLayoutDlg::IDD)
        .Then([&](IModalWindow& w) {
            consumption = ScriptHost(w, CColorMapLayoutDlg::IDC_CONSUMPTION)->GetListCount(CColorMapLayoutDlg::IDC_CONSUMPTION);
        })
        .Press(IDCANCEL);
    CColorMapLayoutDlg again(&design, nullptr);
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_EQ(consumption, 3);
}

TEST_F(PictureExportWindows, LayoutRefusesAGapOverTheLimit) {
    CPattern design = MakeDesign(4, 4, 2);
    CImageExportParam& p = design.m_imageExportParam;
    // Over the upper limit of 800, and already stored before the window opens. The window shows it
    // unchanged and objects only when OK is pressed.
    p.m_gapPictureToMap = 900;
    p.m_colorMapPosition = 1;
    CString shown;
    CDialogScript script;
    script.When(CColorMapLayoutDlg::IDD)
        .Read(CColorMapLayoutDlg::IDC_GAP_MAP, shown)
        .Press(IDOK)
        .ExpectMessage(Cp("Недопустимое значение зазора <900.0>\nЗазор должен быть в диапазоне от 0 до 800"))
        .Press(IDCANCEL);
    CColorMapLayoutDlg dialog(&design, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, "900.0");
    // After the refusal and the cancel the parameter still holds the old value; the window neither
    // clamps nor clears it.
    EXPECT_FLOAT_EQ(p.m_gapPictureToMap, 900);

    CDialogScript fixed;
    // A second window on the same parameters shows that the wrong stored value can be repaired by
    // typing a valid one.
    fixed.When(CColorMapLayoutDlg::IDD).Type(CColorMapLayoutDlg::IDC_GAP_MAP, "12.5").Press(IDOK);
    CColorMapLayoutDlg again(&design, nullptr);
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_FLOAT_EQ(p.m_gapPictureToMap, 12.5f);
    EXPECT_EQ(p.m_colorMapPosition, 1);
}

// ---- 3D ball triangles ----

class BallTriangles : public PictureExportWindows {
protected:
    void SetUp() override {
        PictureExportWindows::SetUp();
        // A low limit, so that the resolution fitted by the dialog gives a picture that sets off
        // the size warning.
        SetMaxImageSize(1200);
    }
    CPattern m_ball = MakeDesign(4, 4, 2);
};

TEST_F(BallTriangles, RowsStandInPlaceAndOkNeedsATriangle) {
    C3dBallBlock& block = m_ball.m_3dBallBlock;
    // 300 is the one value that the dialog replaces with a fitted resolution on opening; the test
    // below keeps 450 to show the other case.
    block.m_resolution = 300;
    // Works out the expected resolution from the 2 by 1 size that the dialog gets further down,
    // divided by 5.5 across and 2.5 down.
    const int fitted = GetMaxImageScale(2.0 / 5.5, 1.0 / 2.5);
    CDialogScript script;
    script.When(C3dBallSepTrigParamDlg::IDD)
        .Then([fitted](IModalWindow& w) {
            // Five groups to a row, the lower two rows further right; each group holds its check box and its
            // name edit apart, at GTK's own heights.
            const auto control = [&w](int id) { return ScriptControl(w, static_cast<UINT>(id)); };
            // The ids of the groups, check boxes and names each run on from a first one, so adding
            // the face's index from 0 to 19 finds its controls.
            const int groups = C3dBallSepTrigParamDlg::IDC_ROW_GROUP_FIRST;
            ASSERT_NE(control(groups + 12), nullptr);
            // Groups 5 and 10 begin the second and third rows; the next two checks hold group 12
            // to the same height as group 10 and to the right of group 11.
            EXPECT_GT(control(groups + 10)->GetPosition().x, control(groups + 5)->GetPosition().x);
            EXPECT_EQ(control(groups + 12)->GetPosition().y, control(groups + 10)->GetPosition().y);
            EXPECT_GT(control(groups + 12)->GetPosition().x, control(groups + 11)->GetRect().GetRight());
            for (int i = 0; i < C3dBallBlock::kFaces; ++i) {
                const wxRect group = control(groups + i)->GetRect();
                wxWindow* check = control(C3dBallSepTrigParamDlg::IDC_ROW_CHECK_FIRST + i);
                wxWindow* name = control(C3dBallSepTrigParamDlg::IDC_ROW_NAME_FIRST + i);
                // Rectangles are given relative to the parent window, so the comparison needs the
                // group and its two controls to have the same parent.
                EXPECT_TRUE(group.Contains(check->GetRect()) && group.Contains(name->GetRect())) << i;
                EXPECT_FALSE(check->GetRect().Intersects(name->GetRect())) << i;
                EXPECT_GE(name->GetSize().y, name->GetBestSize().y) << i;
                EXPECT_GE(check->GetSize().y, check->GetBestSize().y) << i;
            }
            platform::CDlgHost* host = ScriptHost(w, C3dBallSepTrigParamDlg::IDC_DPI);
            // Default names count from 1, so the last face, index 19, is called 20. It also starts
            // out marked.
            EXPECT_EQ(host->GetDlgItemText(C3dBallSepTrigParamDlg::IDC_ROW_NAME_FIRST + 19), "20");
            EXPECT_EQ(host->IsDlgButtonChecked(C3dBallSepTrigParamDlg::IDC_ROW_CHECK_FIRST + 19), 1u);
            EXPECT_EQ(host->GetDlgItemText(C3dBallSepTrigParamDlg::IDC_DPI), std::to_string(fitted));
        })
        .Press(C3dBallSepTrigParamDlg::IDC_CLEAR_ALL)
        .Press(IDOK)
        .ExpectMessage(LoadResString(IDS_MARK_ONE_TRIANGLE))
        .Tick(C3dBallSepTrigParamDlg::IDC_ROW_CHECK_FIRST + 2)
        .Type(C3dBallSepTrigParamDlg::IDC_ROW_NAME_FIRST + 2, Cp("Верх"))
        .Press(IDOK);
    // The fitted resolution gives a picture over the limit: the warning asks once, and going on raises it.
    script.When(CWarnImageSizeDlg::IDD).Type(CWarnImageSizeDlg::IDC_MAXIMUM, "100000").Press(IDOK);
    // The two points are the size of the picture and of a bead. The ball and its block belong to
    // the fixture, so the results can be read from them after the window closes.
    C3dBallSepTrigParamDlg dialog(&m_ball, CDoublePoint(2, 1), CDoublePoint(0.1, 0.1), nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(GetMaxImageSize(), 100000);
    // All marks were cleared, which made the first OK fail; the tick on index 2 is therefore the
    // only one left.
    EXPECT_EQ(block.CountSelected(), 1);
    EXPECT_EQ(block.m_triangles[2].id, Cp("Верх"));
    EXPECT_EQ(block.m_resolution, fitted);
}

TEST_F(BallTriangles, NoPictureDisablesItsControlsAndDefaultsComeBack) {
    C3dBallBlock& block = m_ball.m_3dBallBlock;
    // Size code 0 means no picture is wanted, so the window must open with the picture box clear
    // and its three controls disabled.
    block.m_pictureSizeCode = 0;
    block.m_resolution = 450;
    // One triangle gets an odd name and loses its mark, giving the defaults button something to
    // restore.
    block.m_triangles[4].id = "x";
    block.m_triangles[4].selected = 0;
    CString pixels;
    CDialogScript script;
    script.When(C3dBallSepTrigParamDlg::IDD)
        .Then([](IModalWindow& w) {
            platform::CDlgHost* host = ScriptHost(w, C3dBallSepTrigParamDlg::IDC_PICTURE);
            EXPECT_EQ(host->IsDlgButtonChecked(C3dBallSepTrigParamDlg::IDC_PICTURE), 0u);
            EXPECT_EQ(host->GetListCurSel(C3dBallSepTrigParamDlg::IDC_SIZE), 0);
            for (UINT id : {C3dBallSepTrigParamDlg::IDC_SIZE, C3dBallSepTrigParamDlg::IDC_SYMBOLS,
                            C3dBallSepTrigParamDlg::IDC_DPI})
                EXPECT_FALSE(ScriptControl(w, id)->IsEnabled()) << id;
            EXPECT_EQ(host->GetDlgItemText(C3dBallSepTrigParamDlg::IDC_DPI), "450") << "only 300 is refitted";
        })
        .Tick(C3dBallSepTrigParamDlg::IDC_PICTURE)
        .Type(C3dBallSepTrigParamDlg::IDC_DPI, "100")
        .Read(C3dBallSepTrigParamDlg::IDC_PIXELS, pixels)
        .Press(C3dBallSepTrigParamDlg::IDC_DEFAULTS)
        .Then([](IModalWindow& w) {
            platform::CDlgHost* host = ScriptHost(w, C3dBallSepTrigParamDlg::IDC_PICTURE);
            EXPECT_EQ(host->GetDlgItemText(C3dBallSepTrigParamDlg::IDC_ROW_NAME_FIRST + 4), "5");
            EXPECT_EQ(host->IsDlgButtonChecked(C3dBallSepTrigParamDlg::IDC_ROW_CHECK_FIRST + 4), 1u);
            // The defaults button resets the names and marks of the triangles but leaves the typed
            // resolution alone.
            EXPECT_EQ(host->GetDlgItemText(C3dBallSepTrigParamDlg::IDC_DPI), "100") << "the resolution stays shown";
        })
        .Press(IDOK);
    C3dBallSepTrigParamDlg dialog(&m_ball, CDoublePoint(2, 1), CDoublePoint(0.1, 0.1), nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // At 100 dpi the 2 by 1 picture is 200 by 100 pixels and a bead of 0.1 is 10 by 10. The text
    // is read after the typing, so it has followed the new number.
    EXPECT_EQ(pixels, Cp("размер в пикселях: изображение 200 x 100, бусинка 10 x 10"));
    EXPECT_EQ(block.m_resolution, 100);
    // Ticking the picture box turns the code from 0 into 1, the first size.
    EXPECT_EQ(block.m_pictureSizeCode, 1);
    EXPECT_EQ(block.CountSelected(), 20);
}

// ---- export file window ----

class ExportFileWindow : public PictureExportWindows {
protected:
    // Installs the fixture's own application data and lifts the size limit to 100000, so that no
    // size warning comes between the steps.
    void SetUp() override {
        PictureExportWindows::SetUp();
        SetAppData(&m_app);
        SetMaxImageSize(100000);
    }
    void TearDown() override {
        // Taken out before m_app is destroyed, so the program isn't left with a pointer to it.
        SetAppData(nullptr);
        PictureExportWindows::TearDown();
    }
    CAppData m_app;
    TempFolder m_folder;
    // Answers the file window in place of the user. The choices are queued before DoModal, and the
    // function given with a choice runs while the window's controls exist.
    platform::uitest::CScriptedCommonDialogs m_files;
    CPattern m_design = MakeDesign(40, 30, 2);
};

TEST_F(ExportFileWindow, OpensFromTheSettingsAndStoresOnAcceptance) {
    CImageExportParam& p = m_design.m_imageExportParam;
    // An out-of-range resolution and an unknown marks value are set on purpose; the window must
    // open with usable ones in their place, 300 and 1.
    p.SetResolution(9000);
    p.m_splitIntoSheets = 0;
    p.m_marginsOn = 1;
    p.m_colorMapPosition = 0;
    p.m_marks = 7;
    p.m_sheetCount = CSize(1, 1);
    COpenExportBigBeadImageFileDlg dialog(&m_design, nullptr, LoadResString(IDS_PICTURE_SAVE_FILTER).c_str(), nullptr,
                                          624);
    const std::string target = m_folder / "picture.png";
    // The number after the file list is the chosen filter. Here filter 2 gives image type 4; in
    // the tests below filter 1 gives type 1 and filter 3 gives type 0, so the type can't be read
    // straight off the filter's position.
    m_files.ChooseFiles({target}, 2, {target}, [&](wxWindow*, const std::string&) {
        using D = COpenExportBigBeadImageFileDlg;
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_RESOLUTION), "300");
        // 4 by 3 inches at 300 dpi are 1200 by 900 pixels, and a bead of 0.1 inch is 30.
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_SIZE_TEXT),
                  Cp("получим размер в пикселях: картинка 1 200 x 900, бусинка 30 x 30"));
        // Split off: the margin group is off whatever its own box says.
        for (UINT id : {D::IDC_LEFT, D::IDC_NUMBERING, D::IDC_FONT, D::IDC_MARKS, D::IDC_MARK_HEIGHT, D::IDC_ACROSS})
            EXPECT_FALSE(dialog.GetDlgItem(id)->IsEnabled()) << id;
        EXPECT_EQ(dialog.GetListItemData(D::IDC_MARKS, dialog.GetListCurSel(D::IDC_MARKS)), 1u)
            << "an unknown marks value opens as coloured";
        ClickButton(dialog.GetDlgItem(D::IDC_SPLIT));
        EXPECT_EQ(dialog.IsDlgButtonChecked(D::IDC_SPLIT), 1u);
        // The size text follows typing at the next tick.
        dialog.SetDlgItemText(D::IDC_RESOLUTION, "150");
        // Events have to be pumped because the text changes on a later tick, not in the call that
        // sets the number. The wait is bounded, and the check after it turns a missed update into
        // a failure.
        platform::uitest::PumpUntil(
            [&] { return dialog.GetDlgItemText(D::IDC_SIZE_TEXT).find("600 x 450") != CString::npos; }, 20000);
        EXPECT_NE(dialog.GetDlgItemText(D::IDC_SIZE_TEXT).find("600 x 450"), CString::npos);
        dialog.SetDlgItemText(D::IDC_ACROSS, "2");
        dialog.SetDlgItemText(D::IDC_DOWN, "2");
        dialog.CheckDlgButton(D::IDC_MIRROR, 1);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Acceptance copies everything from the controls: the numbers and the split go into the
    // design's parameters, while the mirror setting goes into the application data.
    EXPECT_EQ(dialog.GetPathName(), target);
    EXPECT_EQ(p.GetResolution(), 150);
    EXPECT_EQ(p.m_imageType, 4) << "the PNG filter";
    EXPECT_EQ(p.m_splitIntoSheets, 1);
    EXPECT_EQ(p.m_sheetCount, CSize(2, 2));
    EXPECT_EQ(p.m_marks, 1);
    EXPECT_TRUE(m_app.bMirrorBigImage);
}

TEST_F(ExportFileWindow, RefusesABadGapUntilTheMapIsOff) {
    CImageExportParam& p = m_design.m_imageExportParam;
    // The gap is over 800 and position 0 means a map below the picture, so the gap matters and the
    // first acceptance must fail.
    p.m_gapPictureToMap = 900;
    p.m_colorMapPosition = 0;
    COpenExportBigBeadImageFileDlg dialog(&m_design, nullptr, LoadResString(IDS_PICTURE_SAVE_FILTER).c_str(), nullptr,
                                          624);
    const std::string target = m_folder / "picture.jpg";
    // Two choices are queued for one DoModal: the first is refused because of the gap, the second
    // first turns the map off.
    m_files.ChooseFiles({target}, 1, {target}, {});
    m_files.ChooseFiles({target}, 1, {target}, [&](wxWindow*, const std::string&) {
        using D = COpenExportBigBeadImageFileDlg;
        EXPECT_TRUE(dialog.GetDlgItem(D::IDC_LAYOUT)->IsEnabled());
        dialog.SetListCurSel(D::IDC_LIST, 1);
        // Lets the window deal with the new selection before the file is accepted a second time.
        PumpEvents();
    });
    // Holds no steps; it is there to record the message boxes that come up.
    CDialogScript script;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Exactly one box: the refusal of the first choice. The second passes although the gap is
    // still 900, since without a map it isn't used.
    ASSERT_EQ(script.Recorder().Boxes().size(), 1u);
    EXPECT_EQ(script.Recorder().Boxes()[0].text,
              Cp("Недопустимое значение зазора <900.0>\nЗазор должен быть в диапазоне от 0 до 800"));
    // The list's order differs from the stored numbers: index 1 in the list is stored as position
    // 2.
    EXPECT_EQ(p.m_colorMapPosition, 2) << "the second list item: no map";
    EXPECT_EQ(p.m_imageType, 1);
}

TEST_F(ExportFileWindow, LayoutButtonOpensTheLayoutWindow) {
    CImageExportParam& p = m_design.m_imageExportParam;
    p.m_colorMapPosition = 0;
    COpenExportBigBeadImageFileDlg dialog(&m_design, nullptr, LoadResString(IDS_PICTURE_SAVE_FILTER).c_str(), nullptr,
                                          624);
    const std::string target = m_folder / "picture.bmp";
    CString before, after;
    m_files.ChooseFiles({target}, 3, {target}, [&](wxWindow*, const std::string&) {
        using D = COpenExportBigBeadImageFileDlg;
        // The button's caption names the present map position, so it is read before and after the
        // layout window to show that it is refreshed.
        before = dialog.GetDlgItemText(D::IDC_LAYOUT);
        // Opens the layout window on top of the file window. The script queued below answers it,
        // and the next line relies on it being closed again.
        ClickButton(dialog.GetDlgItem(D::IDC_LAYOUT));
        after = dialog.GetDlgItemText(D::IDC_LAYOUT);
    });
    CDialogScript script;
    script.When(CColorMapLayoutDlg::IDD).Tick(CColorMapLayoutDlg::IDC_RIGHT).Press(IDOK);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(before, Cp("Оформление (Снизу) ..."));
    EXPECT_EQ(after, Cp("Оформление (Справа) ..."));
    // The choice of "right" made in the nested window reaches the same parameters and is still
    // there after the file window has stored its own.
    EXPECT_EQ(p.m_colorMapPosition, 1);
    EXPECT_EQ(p.m_imageType, 0);
}

} // namespace
