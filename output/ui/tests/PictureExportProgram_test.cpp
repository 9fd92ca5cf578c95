// The picture export's windows in the running program, started as the user starts it with a design file the
// test writes: the picture with its sheets and the layout window, the clipboard sizes, the palette workbook,
// the export error window and a 3D ball's triangle options.
#include "output/ui/3dBallSepTrigParamDlg.h"
#include "output/ui/ColorMapLayoutDlg.h"
#include "output/ui/ExportDialogs.h"
#include "output/ui/OutputServicesImpl.h"

#include "app/ui/App.h"
#include "app/ui/MainFrame.h"
#include "app/ui/tests/ProgramFixture.h"
#include "design/DesignFile.h"
#include "design/Pattern.h"
#include "design/PictureResolution.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "imaging/BmpByRows.h"
#include "imaging/Image.h"
#include "imaging/ImageType.h"
#include "output/tests/OutputTestSupport.h"
#include "palette/ColorListData.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/MemoryClipboard.h"
#include "platform/testing/RecordingOpener.h"
#include "platform/ui/testing/ChooserDriver.h"
#include "platform/ui/testing/ChooserSpy.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/OutputServices.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/PlainColorList.h"
#include "view/ui/TabView.h"
#include "platform/ui/testing/ChildWindows.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using platform::uitest::IModalWindow;
using platform::uitest::CDialogScript;
using platform::uitest::ClickButton;
using platform::uitest::PumpEvents;
using platform::uitest::ScriptControl;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A 4 x 3 loom of 0.1 inch beads, one colour per column, exported at 300 dpi as PNG in 2 x 2 sheets with
// margins, numbers and coloured marks, the colour map below.
CPattern MakeLoom() {
    CPattern d = program_test::MakeColumnLoom(false);
    CImageExportParam& p = d.m_imageExportParam;
    p.SetResolution(300);
    p.m_imageType = ImageTypeCode::Png;
    p.m_colorMapPosition = 0;
    p.m_splitIntoSheets = 1;
    p.m_sheetCount = CSize(2, 2);
    p.m_marginsOn = 1;
    p.m_marginLeft = p.m_marginTop = p.m_marginRight = p.m_marginBottom = 10;
    p.m_sheetNumbering = 1;
    p.m_marks = 1;
    p.m_markHeight = 40;
    return d;
}

// A 3D ball built from a peyote triangle of three rings.
CPattern MakeBall() {
    CPattern triangle;
    triangle.Clear(MakeLoom().GetPart(0).m_palette, true);
    triangle.m_kind = KIND_PEYOTE_TRIANGLE;
    triangle.m_ringCount = 3;
    triangle.m_areaWidth = triangle.m_physicalWidth = 2;
    triangle.m_areaHeight = triangle.m_physicalHeight = 1.5;
    triangle.m_name = "T";
    CDesignPart& part = triangle.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    for (int i = 0; i < 18; ++i) {
        CBeadCell bead(i / 18.0, i / 36.0);
        CBeadSubCell s;
        s.m_colorIndex = i % 4;
        s.m_shown = 1;
        bead.m_subCells.push_back(s);
        part.m_beads.push_back(bead);
    }
    CPattern ball;
    if (!triangle.Build3dBall(0.01, 0.02, 0.005, ball))
        ball = CPattern();
    // A resolution of its own: only 300 is fitted to the size limit on opening.
    ball.m_3dBallBlock.m_resolution = 100;
    return ball;
}

// A button of the window or its children whose label starts with the text (UTF-8).
wxButton* FindButton(wxWindow* window, const wxString& label) {
    if (auto* button = dynamic_cast<wxButton*>(window); button != nullptr && button->GetLabel().StartsWith(label))
        return button;
    for (wxWindow* child : window->GetChildren())
        if (wxButton* found = FindButton(child, label))
            return found;
    return nullptr;
}

// The pane's list showing its rows last first.
class ReversedList : public CPlainColorList {
public:
    using CPlainColorList::CPlainColorList;
    void GetDisplayedEntries(std::vector<CPaletteColor>& entries) const override {
        CPlainColorList::GetDisplayedEntries(entries);
        std::reverse(entries.begin(), entries.end());
    }
};

class ReversedPanels : public IColorPanels {
public:
    std::unique_ptr<IPaneColorList> CreatePaneColorList(wxWindow* parent) override {
        return std::make_unique<ReversedList>(parent);
    }
};

class ProgramExport : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("stitchora-program-export-" + std::to_string(getpid()));
        program_test::UsePrivateFolders(m_dir, m_hooks);
        m_hooks.Add(InstallOutputServices());
        // Pictures of any size go on without the size warning.
        SetMaxImageSize(100000);
    }
    void TearDown() override {
        if (m_frame != nullptr) {
            m_view->m_pattern.SetModified(false);
            m_frame->Close();
            PumpEvents();
            m_app.ExitInstance();
        }
        m_hooks.Clear();
        fs::remove_all(m_dir);
    }
    // Writes the design beside the settings and starts the program on it.
    void Start(CPattern design) {
        const CString path = platform::FromOsPath((m_dir / "Rose.wvd").string());
        CDesignSaveResult result;
        ASSERT_TRUE(WriteDesignFile(design, path, nullptr, result));
        ASSERT_TRUE(m_app.InitInstance(program_test::ProgramOptions(path)));
        PumpEvents();
        m_frame = platform::uitest::ShownTopLevel<CMainFrame>();
        ASSERT_NE(m_frame, nullptr);
        m_view = m_frame->GetTabView();
        ASSERT_TRUE(m_view->HasDesign());
    }
    bool Enabled(UINT id) {
        CCmdUI ui(id);
        m_frame->Commands().Update(ui);
        return ui.Enabled().value_or(false);
    }
    CString Os(const fs::path& path) const { return platform::FromOsPath(path.string()); }

    fs::path m_dir;
    platform::HookSet m_hooks;
    platform::CMemoryClipboard m_clipboard;
    platform::uitest::CScriptedCommonDialogs m_files;
    CDialogScript m_script;
    // The desktop's opener as the program starts it, writing down what it was asked to open.
    platform::testing::RecordingOpener m_opener;
    CApp m_app;
    CMainFrame* m_frame = nullptr;
    CTabView* m_view = nullptr;
};

// GTK's own chooser, not a stand-in: it lays the export's panel out beside its file-type combo, in the room it
// gives the panel. Each of the panel's controls lies whole inside that room.
TEST_F(ProgramExport, PictureChooserShowsEveryControlOfItsPanelWhole) {
    Start(MakeLoom());
    platform::uitest::CChoosersLeftOpen realChooser;
    platform::uitest::CChooserSpy spy;
    bool looked = false;
    std::vector<std::string> outside;
    wxTimer driver;
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxFileDialog* chooser = spy.Chooser();
        wxWindow* panel = chooser != nullptr ? chooser->GetExtraControl() : nullptr;
        if (looked || panel == nullptr || !panel->IsShownOnScreen() || panel->GetSizer() == nullptr)
            return;
        looked = true;
        driver.Stop();
        // GTK settles the chooser's layout over a few passes: the room it gives is what the panel's window shows.
        const auto shown = [panel] { return gtk_widget_get_allocated_width(panel->GetHandle()); };
        platform::uitest::PumpUntil([&] { return shown() > 1; }, 5000);
        PumpEvents();
        const wxRect room(0, 0, shown(), gtk_widget_get_allocated_height(panel->GetHandle()));
        for (wxWindow* child : panel->GetChildren())
            if (child->IsShown() && !room.Contains(child->GetRect()))
                outside.push_back(child->GetLabel().utf8_string());
        chooser->EndModal(wxID_CANCEL);
    });
    driver.Start(100);
    m_frame->ExecuteCommand(ID_EXPORT_PICTURE);
    driver.Stop();
    ASSERT_TRUE(looked) << "the chooser never showed its panel";
    EXPECT_TRUE(outside.empty()) << ::testing::PrintToString(outside);
}

// The PNG and its four sheets decode; a gap over the limit typed into the layout window is refused there and
// again by the export window until a good one is typed.
TEST_F(ProgramExport, PictureWithSheetsAndTheLayoutWindowRefusingABadGap) {
    Start(MakeLoom());
    ASSERT_TRUE(Enabled(ID_EXPORT_PICTURE));
    const fs::path target = m_dir / "Rose.png";
    int layouts = 0;
    const auto openLayout = [&](wxWindow* panel, const std::string&) {
        wxButton* layout = FindButton(panel, wxString::FromUTF8("Оформление"));
        ASSERT_NE(layout, nullptr);
        ClickButton(layout);
        ++layouts;
    };
    m_files.ChooseFiles({target.string()}, 2, {target.string()}, openLayout);
    m_files.ChooseFiles({target.string()}, 2, {target.string()}, openLayout);
    m_script.When(CColorMapLayoutDlg::IDD).Type(CColorMapLayoutDlg::IDC_GAP_MAP, "900").Press(IDOK).Press(IDCANCEL);
    m_script.When(CColorMapLayoutDlg::IDD).Type(CColorMapLayoutDlg::IDC_GAP_MAP, "0.5").Press(IDOK);
    m_frame->ExecuteCommand(ID_EXPORT_PICTURE);
    EXPECT_EQ(layouts, 2);
    const CString badGap = Cp("Недопустимое значение зазора <%s>\nЗазор должен быть в диапазоне от 0 до 800");
    const auto& boxes = m_script.Recorder().Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, FormatString(badGap.c_str(), "900")) << "the layout window";
    EXPECT_EQ(boxes[1].text, FormatString(badGap.c_str(), "900.0")) << "the export window";
    EXPECT_FLOAT_EQ(m_view->m_pattern.m_imageExportParam.m_gapPictureToMap, 0.5f);
    ASSERT_EQ(m_opener.Targets(), std::vector<CString>{Os(target)});

    CImage whole;
    ASSERT_TRUE(whole.LoadWithKit(Os(target)));
    EXPECT_EQ(whole.GetWidth(), 120);
    EXPECT_GT(whole.GetHeight(), 90) << "the colour map lies below the beads";
    // The sheets cover the bead area only, in whole beads of 30 pixels (two of four across, two of three down),
    // with margins of 10 mm at 300 dpi round them.
    const struct {
        const char* name;
        int width, height;
    } sheets[] = {
        {"Rose_1_1.png", 60, 60}, {"Rose_2_1.png", 60, 60}, {"Rose_1_2.png", 60, 30}, {"Rose_2_2.png", 60, 30}};
    for (const auto& expected : sheets) {
        CImage sheet;
        ASSERT_TRUE(sheet.LoadWithKit(Os(m_dir / expected.name))) << expected.name;
        EXPECT_EQ(sheet.GetWidth(), expected.width + 2 * 118) << expected.name;
        EXPECT_EQ(sheet.GetHeight(), expected.height + 2 * 118) << expected.name;
    }
    // "Лист 1 из 4" in the first sheet's top margin.
    CImage first;
    ASSERT_TRUE(first.LoadWithKit(Os(m_dir / "Rose_1_1.png")));
    int dark = 0;
    for (int y = 0; y < 118; ++y)
        for (int x = 0; x < first.GetWidth(); ++x) {
            BYTE r = 0, g = 0, b = 0;
            first.GetPixelRGB(x, first.GetHeight() - 1 - y, r, g, b);
            dark += r < 64 && g < 64 && b < 64;
        }
    EXPECT_GT(dark, 10);
    for (const auto& entry : fs::recursive_directory_iterator(m_dir))
        EXPECT_NE(entry.path().extension(), ".bmp") << entry.path();
    // For a look by eye.
    fs::create_directories(STITCHORA_ARTIFACTS_DIR);
    for (const char* name : {"Rose.png", "Rose_1_1.png", "Rose_2_2.png"})
        fs::copy_file(m_dir / name, fs::path(STITCHORA_ARTIFACTS_DIR) / ("picture-export-" + std::string(name)),
                      fs::copy_options::overwrite_existing);
}

TEST_F(ProgramExport, ColourMapListsTheCurrentPartAsThePaneShowsIt) {
    ReversedPanels panels;
    const auto registered = RegisterColorPanels(&panels);
    CPattern loom = MakeLoom();
    loom.m_imageExportParam.m_drawAsBead = 0;
    Start(loom);
    IOutputServices* output = GetOutputServices();
    ASSERT_NE(output, nullptr);
    CPattern& design = m_view->m_pattern;
    CSize map;
    ASSERT_TRUE(output->LayoutColorMap(design, 120, 90, 0, map));
    ASSERT_GT(map.cy, 0);
    const std::string path = (m_dir / "map.bmp").string();
    CBmpByRows file(CSize(120, 90 + map.cy));
    ASSERT_TRUE(file.Create(path.c_str(), nullptr, nullptr, nullptr, 255));
    ASSERT_TRUE(output->DrawColorMapToBmp(design, file, 120, 90, 0));
    file.Close();
    // The first swatch met from the map's top left is the first colour listed: the pane's last row.
    CBmpByRows read(CSize(0, 0));
    ASSERT_TRUE(read.OpenForReading(path.c_str()));
    const CColorSet& palette = design.GetPart(0).m_palette;
    int first = -1;
    for (int y = 90; y < read.GetHeight() && first < 0; ++y) {
        ASSERT_TRUE(read.ReadRow(read.GetHeight() - 1 - y, 0));
        const BYTE* p = read.GetRowBuffer().data();
        for (int x = 0; x < read.GetWidth() && first < 0; ++x, p += 3)
            for (int i = 0; i < palette.GetColorCount(); ++i)
                if (RGB(p[2], p[1], p[0]) == palette.GetColor(i)->GetColorRef())
                    first = i;
    }
    EXPECT_EQ(first, 3);
}

TEST_F(ProgramExport, ClipboardTakesTheChosenSize) {
    Start(MakeLoom());
    ASSERT_TRUE(Enabled(ID_EXPORT_CLIPBOARD));
    CString chosen;
    long resolution = 0;
    m_script.When(CClipboardParamDlg::IDD)
        .Then([&](IModalWindow& w) {
            auto* list = dynamic_cast<wxListCtrl*>(ScriptControl(w, CClipboardParamDlg::IDC_LIST));
            ASSERT_NE(list, nullptr);
            const long selected = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
            ASSERT_GE(selected, 0);
            chosen = platform::Utf8ToCp1251(list->GetItemText(selected).utf8_string());
            ASSERT_TRUE(list->GetItemText(selected, 1).ToLong(&resolution));
        })
        .Press(IDOK);
    m_frame->ExecuteCommand(ID_EXPORT_CLIPBOARD);
    std::vector<BYTE> dib, rgb;
    ASSERT_TRUE(m_clipboard.GetPicture(dib));
    int width = 0, height = 0;
    ASSERT_TRUE(platform::ReadPackedDib(dib, width, height, rgb));
    EXPECT_EQ(chosen, std::to_string(width) + " x " + std::to_string(height) + " ");
    // The picture carries the resolution the list showed for that size.
    ASSERT_GE(dib.size(), 28u);
    const int32_t pelsPerMetre = dib[24] | dib[25] << 8 | dib[26] << 16 | dib[27] << 24;
    EXPECT_NEAR(pelsPerMetre * 0.0254, resolution, 1);

    // Cancel leaves the clipboard alone.
    m_clipboard.SetText("kept");
    m_script.When(CClipboardParamDlg::IDD).Press(IDCANCEL);
    m_frame->ExecuteCommand(ID_EXPORT_CLIPBOARD);
    EXPECT_FALSE(m_clipboard.HasPicture());
}

TEST_F(ProgramExport, PaletteWorkbookReadsBack) {
    Start(MakeLoom());
    IOutputServices* output = GetOutputServices();
    ASSERT_NE(output, nullptr);
    const CColorSet& palette = m_view->m_pattern.GetPart(0).m_palette;
    std::vector<CPaletteColor> rows;
    for (int i = 0; i < palette.GetColorCount(); ++i)
        rows.push_back(*palette.GetColor(i));
    const std::vector<CColumnInfo> columns = {{COLUMN_MFG_CODE, 50}, {COLUMN_COUNT, 50}};
    const fs::path path = m_dir / "palette.xls";
    ASSERT_TRUE(output->ExportPaletteToExcel(rows, columns, Os(path), true));
    std::string csv;
    if (FILE* pipe = popen(("xls2csv -d utf-8 -q 1 '" + path.string() + "' 2>&1").c_str(), "r")) {
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            csv.append(buffer.data(), n);
        pclose(pipe);
    }
    EXPECT_EQ(csv.find('"' + platform::Cp1251ToUtf8(GetColumnTitle(COLUMN_MFG_CODE)) + '"'), 0u) << csv;
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(csv.find("\nC" + std::to_string(i) + ",3\n"), std::string::npos) << csv;
}

TEST_F(ProgramExport, FailedExportShowsTheErrorWindowThatSavesItsText) {
    Start(MakeLoom());
    // A stand-in opener records what the shell was asked to open.
    const fs::path opener = m_dir / "xdg-open";
    {
        std::ofstream script(opener);
        script << "#!/bin/sh\necho \"$1\" > \"" << (m_dir / "opened").string() << "\"\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (m_dir.string() + ":" + oldPath).c_str(), 1);

    // A disk with room for 64 KiB and a picture of 400 x 300 pixels and more at 1000 dpi.
    m_view->m_pattern.m_imageExportParam.SetResolution(1000);
    const fs::path target = m_dir / "Rose.png";
    m_files.ChooseFile(target.string(), 2);
    m_files.ChooseFile((m_dir / "report").string());
    CString location;
    m_script.When(CErrorDesignExportDlg::IDD)
        .Read(CErrorDesignExportDlg::IDC_LOCATION, location)
        .Press(CErrorDesignExportDlg::IDC_SAVE)
        .Press(IDOK);
    {
        const platform::testing::ScopedFileSizeLimit full(64 << 10);
        m_frame->ExecuteCommand(ID_EXPORT_PICTURE);
    }
    setenv("PATH", oldPath.c_str(), 1);

    EXPECT_TRUE(m_opener.Targets().empty());
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(location.empty());
    const std::string saved = ReadAll(m_dir / "report.txt");
    EXPECT_EQ(saved.find(location), 0u) << saved;
    EXPECT_NE(ReadAll(m_dir / "opened").find("report.txt"), std::string::npos);
}

TEST_F(ProgramExport, TriangleOptionsOfALoadedBall) {
    const CPattern ball = MakeBall();
    ASSERT_TRUE(ball.Is3dBall());
    Start(ball);
    m_script.When(C3dBallSepTrigParamDlg::IDD)
        .Press(C3dBallSepTrigParamDlg::IDC_CLEAR_ALL)
        .Press(IDOK)
        .ExpectMessage(LoadResString(IDS_MARK_ONE_TRIANGLE))
        .Tick(C3dBallSepTrigParamDlg::IDC_ROW_CHECK_FIRST + 2)
        .Type(C3dBallSepTrigParamDlg::IDC_ROW_NAME_FIRST + 2, Cp("Верх"))
        .Press(IDOK);
    EXPECT_EQ(Run3dBallSepTrigParamDlg(m_view->m_pattern, m_frame), IDOK);
    const C3dBallBlock& block = m_view->m_pattern.m_3dBallBlock;
    EXPECT_EQ(block.CountSelected(), 1);
    EXPECT_EQ(block.m_triangles[2].id, Cp("Верх"));
}

} // namespace
