// The editor's palette dialogs, find, group and capture windows and the PDF export through the real start-up.
#include "controls/ui/ListControls.h"
#include "controls/ui/testing/PaintedPixels.h"
#include "palette_editor/ColorListModel.h"
#include "palette_editor/ColorSet.h"
#include "palette_editor/ColumnChoice.h"
#include "palette_editor/PaletteExportData.h"
#include "palette_editor/ui/App.h"
#include "palette_editor/ui/ColorDlg.h"
#include "palette_editor/ui/ColorListCtrl.h"
#include "palette_editor/ui/EyeDropperDlg.h"
#include "palette_editor/ui/MainFrame.h"
#include "palette_editor/ui/PaletteDialogs.h"
#include "palette_editor/ui/PdfLayoutDlg.h"
#include "palette_editor/ui/PrvPalFileDlg.h"
#include "palette_editor/ui/SmallDialogs.h"
#include "palette_editor/ui/tests/TintariumTestSupport.h"

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/testing/Artifacts.h"
#include "platform/testing/PdfReadBack.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/QZ_RU.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sched.h>
#include <set>
#include <sstream>
#include <sys/mount.h>

#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

namespace fs = std::filesystem;
using namespace tintarium;
using platform::uitest::CDialogScript;
using platform::uitest::PumpEvents;

namespace {

using tintarium_test::Color;
using tintarium_test::Cp;
using tintarium_test::Menu;
using tintarium_uitest::ColorList;
using tintarium_uitest::SelectedRow;

// The palette line under the preview: the panel's label that tells a colour count.
CString PaletteLine(wxWindow* window) {
    if (auto* label = dynamic_cast<wxStaticText*>(window)) {
        const CString text = platform::FromWx(label->GetLabel());
        if (text.find(Cp("цветов")) != CString::npos)
            return text;
    }
    for (wxWindow* child : window->GetChildren())
        if (const CString text = PaletteLine(child); !text.empty())
            return text;
    return CString();
}

class TintariumDialogs : public tintarium_test::TintariumTest {
protected:
    void SetUp() override {
        SetUpFolders("tintarium-dialogs", {Color(200, 10, 10, "C1", 1), Color(10, 200, 10, "B2", 0),
                                           Color(10, 10, 200, "A3", 1), Color(90, 90, 90, "D4", 0)});
        ASSERT_TRUE(m_app.InitInstance(Options({"\"" + m_palette + "\""})));
        m_frame = platform::uitest::ShownTopLevel<tintarium::CMainFrame>();
        PumpEvents();
        ASSERT_EQ(ColorList(m_frame)->GetItemCount(), 4);
    }
    void TearDown() override {
        if (m_frame) {
            m_frame->Close(true);
            PumpEvents();
        }
        TintariumTest::TearDown();
    }
    CString Title() const { return platform::FromWx(m_frame->GetTitle()); }
    CPaletteColor& Row(int item) { return *ColorList(m_frame)->GetModel().GetItemEntry(item); }
    // The text the row that shows the code shows in the column of the id; "?" when no row shows the code.
    CString Cell(const char* code, int column) const {
        CColorListCtrl* list = ColorList(m_frame);
        const int codes = list->GetModel().FindColumnPosition(COLUMN_MFG);
        const int at = list->GetModel().FindColumnPosition(column);
        if (codes < 0 || at < 0)
            return "?";
        for (long row = 0; row < list->GetItemCount(); ++row)
            if (platform::FromWx(list->GetItemText(row, codes)) == code)
                return platform::FromWx(list->GetItemText(row, at));
        return "?";
    }

    CApp m_app;
    CMainFrame* m_frame = nullptr;
};

// A borderless window of one colour beside the eyedropper, drawn on the X screen the eyedropper reads.
class ColorPatch {
public:
    ColorPatch(const wxWindow& beside, COLORREF color) {
        const wxRect eye = beside.GetScreenRect();
        const int side = 120;
        const int x = eye.GetRight() + 40 + side < wxGetDisplaySize().x ? eye.GetRight() + 40 : eye.x - 40 - side;
        m_window = new wxFrame(nullptr, wxID_ANY, wxEmptyString, wxPoint(x, eye.y), wxSize(side, side),
                               wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR);
        m_window->SetBackgroundColour(wxColour(GetRValue(color), GetGValue(color), GetBValue(color)));
        m_window->Show();
        m_window->Raise();
    }
    ~ColorPatch() { m_window->Destroy(); }
    CPoint Centre() const {
        const wxRect r = m_window->GetScreenRect();
        return CPoint(r.x + r.width / 2, r.y + r.height / 2);
    }
    // The colour is on the screen round the centre.
    bool Shown(COLORREF color) const {
        return platform::uitest::PumpUntil([&] {
            const CPoint c = Centre();
            return platform::uitest::ScreenPixel(c) == color &&
                   platform::uitest::ScreenPixel(CPoint(c.x - 4, c.y - 4)) == color &&
                   platform::uitest::ScreenPixel(CPoint(c.x + 4, c.y + 4)) == color;
        });
    }

private:
    wxFrame* m_window = nullptr;
};

// The colour the capture window shows for the pointer: the readout's left half, left of its lines.
COLORREF CapturedShown() {
    auto* eye = platform::uitest::ShownTopLevel<CEyeDropperAreaDlg>();
    wxWindow* readout = eye != nullptr ? eye->GetDlgItem(CEyeDropperAreaDlg::IDC_READOUT) : nullptr;
    return readout != nullptr ? platform::uitest::WindowPixel(readout, 0, readout->GetClientSize().y / 2) : CLR_INVALID;
}

} // namespace

TEST_F(TintariumDialogs, OpenPreviewsThePaletteOfTheSelection) {
    platform::uitest::CScriptedCommonDialogs dialogs;
    CString line;
    dialogs.ChooseFiles({(m_dir / "t.bpl").string()}, 0, {(m_dir / "t.bpl").string()},
                        [&line](wxWindow* panel, const std::string&) { line = PaletteLine(panel); });
    m_frame->ExecuteCommand(ID_FILE_OPEN_PALETTE);
    EXPECT_TRUE(dialogs.Done());
    EXPECT_NE(line.find(Cp("Бисер, 4 цветов.")), CString::npos) << line;
    EXPECT_EQ(Title(), Cp("Редактор палитры 1.3.09 - t.bpl"));
}

// The first control of the kind under the window.
template <class T> T* FindUnder(wxWindow* window) {
    if (auto* found = dynamic_cast<T*>(window))
        return found;
    for (wxWindow* child : window->GetChildren())
        if (T* found = FindUnder<T>(child))
            return found;
    return nullptr;
}

// A previewed palette's swatches take the whole frame, as wide as the list less its margin; with nothing to preview
// the crossed area comes back beside the list.
TEST_F(TintariumDialogs, OpenPreviewGivesTheSwatchesTheFrame) {
    platform::uitest::CScriptedCommonDialogs dialogs;
    // A folder's row highlighted: nothing to preview.
    const std::string palette = (m_dir / "t.bpl").string(), none = (m_dir / "none").string();
    std::filesystem::create_directories(none);
    std::vector<std::string> seen;
    dialogs.ChooseFiles({palette}, 0, {palette, none}, [&](wxWindow* panel, const std::string& selection) {
        auto* list = FindUnder<CListPal>(panel);
        auto* area = FindUnder<CPreviewArea>(panel);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(area, nullptr);
        if (selection == palette) {
            EXPECT_FALSE(area->IsShown());
            EXPECT_EQ(list->GetItemCount(), 4);
            EXPECT_EQ(list->GetColumnWidth(0), list->GetClientSize().x - 18);
            // The list reaches across to the frame's right side, where the area was.
            EXPECT_GT(list->GetRect().GetRight(), area->GetRect().GetLeft());
            seen.push_back("swatches");
        } else {
            EXPECT_TRUE(area->IsShown());
            EXPECT_EQ(controls_uitest::ShownPreviewFrame(area), CString());
            EXPECT_LT(list->GetRect().GetRight(), area->GetRect().GetLeft());
            EXPECT_EQ(list->GetColumnWidth(0), list->GetClientSize().x - 18);
            seen.push_back("cross");
        }
    });
    m_frame->ExecuteCommand(ID_FILE_OPEN_PALETTE);
    EXPECT_TRUE(dialogs.Done());
    EXPECT_EQ(seen, (std::vector<std::string>{"swatches", "cross"}));
}

TEST_F(TintariumDialogs, PropertiesGiveEveryRowTheShape) {
    CDialogScript script;
    script.When(CPalettePropDlg::kTemplate)
        .Then([](platform::uitest::IModalWindow& window) {
            auto* dialog = dynamic_cast<CPalettePropDlg*>(window.GetModalWindow());
            ASSERT_NE(dialog, nullptr);
            // Every shape's name whole beside its icon, inside the list's visible width.
            auto* shapes = dynamic_cast<wxListCtrl*>(dialog->GetDlgItem(CPalettePropDlg::IDC_SHAPES));
            ASSERT_NE(shapes, nullptr);
            ASSERT_EQ(shapes->GetItemCount(), 22);
            EXPECT_LE(shapes->GetColumnWidth(0), shapes->GetClientSize().x);
            for (long item = 0; item < shapes->GetItemCount(); ++item)
                EXPECT_LE(24 + shapes->GetTextExtent(shapes->GetItemText(item)).x, shapes->GetColumnWidth(0))
                    << shapes->GetItemText(item).utf8_string();
            dialog->SelectShape(3);
        })
        .Press(IDOK);
    Menu(m_frame, ID_PALETTE_PROPERTIES);
    EXPECT_EQ(script.Pending(), 0u);
    for (int item = 0; item < 4; ++item)
        EXPECT_EQ(Row(item).m_beadShape, 3) << item;
    EXPECT_NE(Title().find(" ***"), CString::npos);
}

TEST_F(TintariumDialogs, PackageDataChangesTheTickedColours) {
    CDialogScript script;
    script.When(CCustomizePaletteAttrDlg::kTemplate)
        .Then([](platform::uitest::IModalWindow& window) {
            auto* dialog = dynamic_cast<CCustomizePaletteAttrDlg*>(window.GetModalWindow());
            ASSERT_NE(dialog, nullptr);
            auto* list = dynamic_cast<CCheckedColorListCtrl*>(dialog->GetDlgItem(CCustomizePaletteAttrDlg::IDC_LIST));
            ASSERT_NE(list, nullptr);
            list->GetTicks().Set(0, true);
            list->GetTicks().Set(2, true);
        })
        .Type(CCustomizePaletteAttrDlg::IDC_PRICE, "12.34")
        .Press(CCustomizePaletteAttrDlg::IDC_CHANGE)
        .Press(IDOK);
    Menu(m_frame, ID_PACKAGE_DATA);
    EXPECT_EQ(script.Pending(), 0u);
    int changed = 0;
    for (const CPaletteColor& c : ColorList(m_frame)->GetModel().GetColorsInListOrder())
        changed += c.m_tubePriceCent == 1234 ? 1 : 0;
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(Title(), Cp("Редактор палитры 1.3.09 - t.bpl ***")) << "the title marks the change";
}

TEST_F(TintariumDialogs, FindSelectsTheRowOfACode) {
    Menu(m_frame, ID_FIND_COLOR);
    CFindBeadDlg* find = platform::uitest::ShownTopLevel<CFindBeadDlg>();
    ASSERT_NE(find, nullptr);
    find->SetDlgItemText(CFindBeadDlg::IDC_COLUMN, CString());
    find->SetListCurSel(CFindBeadDlg::IDC_COLUMN, 0);
    find->SetDlgItemText(CFindBeadDlg::IDC_TEXT, "a3");
    find->RunFind();
    EXPECT_EQ(SelectedRow(ColorList(m_frame)), 2);
    EXPECT_EQ(find->GetDlgItemText(CFindBeadDlg::IDC_RESULT), Cp("Всего цветов 1"));
    find->DestroyWindow();
    PumpEvents();
    EXPECT_EQ(platform::uitest::ShownTopLevel<CFindBeadDlg>(), nullptr);
}

TEST_F(TintariumDialogs, GroupActionsApplyAndUndo) {
    // "Разное" is offered once its column is shown, as the column chooser's OK shows it.
    CColorListModel& model = ColorList(m_frame)->GetModel();
    std::vector<CColumnInfo> columns = model.GetColumns();
    if (std::none_of(columns.begin(), columns.end(), [](const CColumnInfo& c) { return c.id == COLUMN_MISC; })) {
        columns.push_back(CColumnInfo{COLUMN_MISC});
        model.SetColumns(columns);
        ColorList(m_frame)->ApplyViewParameters();
        model.FillList(true);
        PumpEvents();
    }
    Menu(m_frame, ID_GROUP_ACTIONS);
    CGroupActionDlg* group = platform::uitest::ShownTopLevel<CGroupActionDlg>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(ColorList(m_frame)->GetModel().CountSelectedItems(), 2);
    const int misc = [&] {
        for (int i = 0; i < group->GetListCount(CGroupActionDlg::IDC_ATTRIBUTE); ++i)
            if (group->GetListItemData(CGroupActionDlg::IDC_ATTRIBUTE, i) == COLUMN_MISC)
                return i;
        return -1;
    }();
    ASSERT_GE(misc, 0);
    group->SetListCurSel(CGroupActionDlg::IDC_ATTRIBUTE, misc);
    group->SetDlgItemText(CGroupActionDlg::IDC_TEXT, Cp("Разное"));
    platform::uitest::ClickButton(group->GetDlgItem(CGroupActionDlg::IDC_APPLY));
    EXPECT_EQ(Cell("C1", COLUMN_MISC), Cp("Разное"));
    EXPECT_EQ(Cell("B2", COLUMN_MISC), CString());
    platform::uitest::ClickButton(group->GetDlgItem(IDOK));
    PumpEvents();
    EXPECT_EQ(platform::uitest::ShownTopLevel<CGroupActionDlg>(), nullptr);
    EXPECT_FALSE(ColorList(m_frame)->GetModel().IsMultipleSelection());
    Menu(m_frame, ID_EDIT_UNDO);
    PumpEvents();
    EXPECT_EQ(Cell("C1", COLUMN_MISC), CString());
}

TEST_F(TintariumDialogs, PdfExportWritesTheCodes) {
    platform::uitest::CScriptedCommonDialogs dialogs;
    const fs::path target = m_dir / "out.pdf";
    dialogs.ChooseFile(target.string());
    // No target yet: the refusal, then the file choice opens; the second OK exports.
    CDialogScript script;
    script.When(CPdfLayoutDlg::kTemplate)
        .Then([](platform::uitest::IModalWindow& window) {
            // The painted colour button is laid out with room for its caption.
            wxWindow* const color = platform::uitest::ScriptControl(window, CPdfLayoutDlg::IDC_COLOR);
            ASSERT_NE(color, nullptr);
            EXPECT_TRUE(color->IsShownOnScreen());
            EXPECT_GT(color->GetSize().x, color->GetTextExtent(platform::ToWx(Cp("Цвет..."))).x);
            EXPECT_GT(color->GetSize().y, color->GetCharHeight());
        })
        .Press(IDOK)
        .ExpectMessage(Cp("Необходимо выбрать имя PDF файла"))
        .Then([](platform::uitest::IModalWindow&) { PumpEvents(); })
        .Press(IDOK);
    m_frame->ExecuteCommand(ID_PALETTE_PDF);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(dialogs.Done());
    ASSERT_TRUE(fs::exists(target));
    const std::string text = platform::testing::PdfText(target.string());
    for (const char* code : {"C1", "B2", "A3", "D4"})
        EXPECT_NE(text.find(code), std::string::npos) << code;
}

// The desktop's opener replaced, first on PATH, by a script of the test's.
class COpenerFirstOnPath {
public:
    COpenerFirstOnPath(const fs::path& folder, const std::string& script) {
        fs::create_directories(folder);
        std::ofstream(folder / "xdg-open") << "#!/bin/sh\n" << script << "\n";
        fs::permissions(folder / "xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_saved = path != nullptr ? path : "";
        setenv("PATH", (folder.string() + ":" + m_saved).c_str(), 1);
    }
    ~COpenerFirstOnPath() { setenv("PATH", m_saved.c_str(), 1); }

private:
    std::string m_saved;
};

// The exported table and the manual without a program to show them: the user hears it also when the opener
// takes longer than its wait to say so; a viewer that showed the file and ended with an error is no missing
// program.
TEST_F(TintariumDialogs, APdfOrManualWithNoViewerIsToldAlsoWhenTheOpenerIsSlow) {
    const CString manual = platform::GetProgramFolder() + "/DOC/tintarium_ru.doc";
    fs::create_directories(fs::path(platform::ToOsPath(manual)).parent_path());
    std::ofstream(platform::ToOsPath(manual)) << "{\\rtf1 }\n";
    struct Case {
        const char* name;
        const char* opener;
        UINT command;
        const char* told; // nothing when null
    };
    const Case cases[] = {
        {"slow, no program for PDF", "sleep 4; exit 3", ID_PALETTE_PDF, "нет программы для просмотра PDF документов"},
        {"a viewer ended with an error", "exit 4", ID_PALETTE_PDF, nullptr},
        {"slow, no program for the manual", "sleep 4; exit 3", ID_HELP_MANUAL, "Необходимо установить приложение"},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COpenerFirstOnPath opener(m_dir / ("bin" + std::to_string(++run)), c.opener);
        const fs::path target = m_dir / ("table" + std::to_string(run) + ".pdf");
        platform::uitest::CScriptedCommonDialogs dialogs;
        CDialogScript script;
        if (c.command == ID_PALETTE_PDF)
            script.When(CPdfLayoutDlg::kTemplate)
                .Then([&](platform::uitest::IModalWindow&) { dialogs.ChooseFile(target.string()); })
                .Press(CPdfLayoutDlg::IDC_CHOOSE_FILE)
                .Press(IDOK);
        platform::uitest::PostCommand(m_frame, c.command);
        EXPECT_EQ(script.Pending(), 0u);
        const auto& boxes = script.Recorder().Boxes();
        if (c.told == nullptr) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_TRUE(platform::uitest::PumpUntil([&] { return !boxes.empty(); }, 30000)) << "nothing was said";
        const std::string text = platform::Cp1251ToUtf8(boxes[0].text);
        EXPECT_NE(text.find(c.told), std::string::npos) << text;
        const std::string file = c.command == ID_PALETTE_PDF ? target.string() : platform::ToOsPath(manual);
        EXPECT_NE(text.find(file), std::string::npos) << text;
        EXPECT_TRUE(c.command != ID_PALETTE_PDF || fs::exists(target)) << "the table is written either way";
    }
    fs::remove_all(fs::path(platform::ToOsPath(manual)).parent_path());
}

// A folder the user may not write to, as a read-only mount shows it even to the superuser the tests run as: a
// private mount namespace of this process binds the folder over itself read-only. Empty when the system does
// not let the test make one.
std::string ReadOnlyFolder(const fs::path& folder) {
    fs::create_directories(folder);
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string();
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return std::string();
    return folder.string();
}

// A PDF exported and the palette saved into a folder that cannot be written: the message names the file and says
// why in Russian, and nothing is written there.
TEST_F(TintariumDialogs, WritingIntoAReadOnlyFolderNamesTheFileAndTheReason) {
    const std::string folder = ReadOnlyFolder(m_dir / "read-only");
    if (folder.empty())
        GTEST_SKIP() << "no private read-only mount here";
    const struct {
        UINT command;
        const char* name;
        bool layoutDialog;
    } cases[] = {{ID_PALETTE_PDF, "palette.pdf", true}, {ID_FILE_SAVE_PALETTE_AS, "t.bpl", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = fs::path(folder) / c.name;
        platform::uitest::CScriptedCommonDialogs dialogs;
        CDialogScript script;
        if (c.layoutDialog)
            script.When(CPdfLayoutDlg::kTemplate)
                .Then([&](platform::uitest::IModalWindow&) { dialogs.ChooseFile(target.string()); })
                .Press(CPdfLayoutDlg::IDC_CHOOSE_FILE)
                .Press(IDOK);
        else
            dialogs.ChooseFile(target.string());
        platform::uitest::PostCommand(m_frame, c.command);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(dialogs.Done());
        EXPECT_FALSE(fs::exists(target));
        ASSERT_EQ(script.Recorder().Boxes().size(), 1u);
        const std::string text = platform::Cp1251ToUtf8(script.Recorder().Boxes()[0].text);
        EXPECT_NE(text.find(target.string()), std::string::npos) << text;
        EXPECT_NE(text.find("Папка находится на носителе только для чтения"), std::string::npos) << text;
    }
    umount2(folder.c_str(), MNT_DETACH);
}

TEST_F(TintariumDialogs, CaptureReadsThePointerAndTheHotKeyAddsAColour) {
    Menu(m_frame, ID_CAPTURE_COLOR);
    CEyeDropperAreaDlg* eye = platform::uitest::ShownTopLevel<CEyeDropperAreaDlg>();
    ASSERT_NE(eye, nullptr);
    // The window's own check box: a captured colour is added without the colour dialog.
    ASSERT_EQ(eye->IsDlgButtonChecked(CEyeDropperAreaDlg::IDC_ADD_AT_ONCE), 0u);
    platform::uitest::XClickButton(eye->GetDlgItem(CEyeDropperAreaDlg::IDC_ADD_AT_ONCE));
    ASSERT_TRUE(platform::uitest::PumpUntil(
        [&] { return eye->IsDlgButtonChecked(CEyeDropperAreaDlg::IDC_ADD_AT_ONCE) != 0; }));
    // The pointer over a red window: the window's timer reads the screen under it.
    const ColorPatch patch(*eye, RGB(200, 10, 10));
    ASSERT_TRUE(patch.Shown(RGB(200, 10, 10)));
    ASSERT_FALSE(eye->GetScreenRect().Contains(wxPoint(patch.Centre().x, patch.Centre().y)));
    platform::uitest::XMoveTo(patch.Centre());
    ASSERT_TRUE(platform::uitest::PumpUntil([&] { return CapturedShown() == RGB(200, 10, 10); }));
    PumpEvents();
    const CString status = platform::FromWx(m_frame->GetStatusBar()->GetStatusText(0));
    EXPECT_EQ(status.rfind(Cp("Цвет: красный")), 0u) << status;
    auto* readout = dynamic_cast<CCaptureReadout*>(eye->GetDlgItem(CEyeDropperAreaDlg::IDC_READOUT));
    ASSERT_NE(readout, nullptr);
    // The palette's half, right of the pointer's, is filled with the found colour beside its lines.
    const wxSize readoutSize = readout->GetClientSize();
    EXPECT_EQ(platform::uitest::WindowPixel(readout, readoutSize.x - 2, readoutSize.y / 2), RGB(200, 10, 10));
    const wxRect outside = eye->GetScreenRect();
    // The pointer over the window itself is not sampled.
    EXPECT_FALSE(eye->Sample(POINT{outside.x + outside.width / 2, outside.y + outside.height / 2}));

    // The hot key with "add at once": a row of the colour's numbers after the selected one.
    const int selected = SelectedRow(ColorList(m_frame));
    ASSERT_EQ(selected, 0);
    eye->OnHotKey();
    PumpEvents();
    EXPECT_EQ(Row(1).m_mfgCode, "200 - 10 - 10");
    EXPECT_EQ(ColorList(m_frame)->GetModel().GetItemCount(), 5);
    Menu(m_frame, ID_CAPTURE_COLOR);
    PumpEvents();
    EXPECT_EQ(platform::uitest::ShownTopLevel<CEyeDropperAreaDlg>(), nullptr);
}

TEST_F(TintariumDialogs, EveryButtonIsNamedAndTheCaptureHintShowsWithNothingMarked) {
    // Each toolbar button tells what it does, Undo and Redo too.
    wxToolBar* toolbar = nullptr;
    for (wxWindow* child : m_frame->GetChildren())
        if (auto* bar = dynamic_cast<wxToolBar*>(child))
            toolbar = bar;
    ASSERT_NE(toolbar, nullptr);
    int buttons = 0;
    for (size_t i = 0; i < toolbar->GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = toolbar->GetToolByPos(static_cast<int>(i));
        if (tool->IsSeparator())
            continue;
        ++buttons;
        EXPECT_FALSE(tool->GetShortHelp().empty()) << tool->GetId();
    }
    EXPECT_EQ(buttons, 15);
    EXPECT_EQ(platform::FromWx(toolbar->GetToolShortHelp(platform::WxCommandId(ID_EDIT_UNDO))), Cp("Отменить"));
    EXPECT_EQ(platform::FromWx(toolbar->GetToolShortHelp(platform::WxCommandId(ID_EDIT_REDO))), Cp("Повторить"));

    // In an empty palette the readout still says the colour is not in it and how to add it.
    Menu(m_frame, ID_FILE_NEW_PALETTE);
    ASSERT_EQ(ColorList(m_frame)->GetItemCount(), 0);
    Menu(m_frame, ID_CAPTURE_COLOR);
    CEyeDropperAreaDlg* eye = platform::uitest::ShownTopLevel<CEyeDropperAreaDlg>();
    ASSERT_NE(eye, nullptr);
    const ColorPatch patch(*eye, RGB(200, 10, 10));
    ASSERT_TRUE(patch.Shown(RGB(200, 10, 10)));
    platform::uitest::XMoveTo(patch.Centre());
    ASSERT_TRUE(platform::uitest::PumpUntil([&] { return CapturedShown() == RGB(200, 10, 10); }));
    PumpEvents();
    const CString status = platform::FromWx(m_frame->GetStatusBar()->GetStatusText(0));
    EXPECT_EQ(status.rfind(Cp("Цвет: красный 200, зеленый 10, синий 10 - не существует в палитре.")), 0u) << status;
    EXPECT_NE(status.find(Cp("Для добавления цвета нажмите клавишу")), CString::npos) << status;
    Menu(m_frame, ID_CAPTURE_COLOR);
    PumpEvents();
}

// The shipped Delica palette in ten list columns, Courier 12 on landscape pages: names and codes wider than their
// cells are broken inside them, so every one is read back whole from the document.
TEST_F(TintariumDialogs, PdfOfDelicaInTenColumnsHoldsEveryNameAndCode) {
    CPaletteExportData layout;
    layout.m_elements[CPaletteExportData::ColorTable].m_face = "Courier";
    layout.m_elements[CPaletteExportData::ColorTable].m_size = 12;
    layout.m_elements[CPaletteExportData::ColorTable].m_orientation = 1;
    ASSERT_TRUE(layout.Save());
    platform::uitest::CScriptedCommonDialogs dialogs;
    const fs::path delica = fs::path(STITCHORA_BIN_DIR) / "Palettes/Bead/Delica.bpl";
    dialogs.ChooseFile(delica.string());
    m_frame->ExecuteCommand(ID_FILE_OPEN_PALETTE);
    PumpEvents();
    const CColorListModel& list = ColorList(m_frame)->GetModel();
    ASSERT_GT(list.GetItemCount(), 1000);
    {
        CDialogScript script;
        script.When(CSelectDisplayingColumnsDlg::kTemplate)
            .Then([](platform::uitest::IModalWindow& window) {
                auto* dialog = dynamic_cast<CSelectDisplayingColumnsDlg*>(window.GetModalWindow());
                ASSERT_NE(dialog, nullptr);
                for (int k = 0; k < 5; ++k)
                    dialog->DropColumn(CColumnChoice::OTHER, 0, CColumnChoice::USED, -1);
            })
            .Press(IDOK);
        m_frame->ExecuteCommand(ID_CHOOSE_COLUMNS);
    }
    ASSERT_EQ(list.GetColumns().size(), 10u);
    int codeColumn = -1, nameColumn = -1;
    for (size_t k = 0; k < list.GetColumns().size(); ++k) {
        if (list.GetColumns()[k].id == COLUMN_MFG)
            codeColumn = static_cast<int>(k);
        if (list.GetColumns()[k].id == COLUMN_DESCRIPTION)
            nameColumn = static_cast<int>(k);
    }
    ASSERT_GE(codeColumn, 0);
    ASSERT_GE(nameColumn, 0);

    const fs::path target = m_dir / "delica.pdf";
    CDialogScript script;
    script.When(CPdfLayoutDlg::kTemplate)
        .Then([&](platform::uitest::IModalWindow&) { dialogs.ChooseFile(target.string()); })
        .Press(IDOK)
        .ExpectMessage(Cp("Необходимо выбрать имя PDF файла"))
        .Then([](platform::uitest::IModalWindow&) { PumpEvents(); })
        .Press(IDOK);
    m_frame->ExecuteCommand(ID_PALETTE_PDF);
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_TRUE(fs::exists(target));
    // Left for a look by eye.
    std::filesystem::copy_file(target, platform::testing::ArtifactsFolder("palette_editor") / "delica.pdf",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(platform::testing::PdfInfo(target.string())["Page size"].rfind("842 x 595"), 0u);
    // In the order the cells are drawn, each cell's lines follow each other: without blanks every text is whole.
    const std::string raw = platform::testing::RunTool({"pdftotext", "-raw", "-enc", "UTF-8", target.string(), "-"});
    std::string text = raw;
    std::erase_if(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    auto solid = [](CString cell) {
        std::string utf8 = platform::Cp1251ToUtf8(cell);
        std::erase_if(utf8, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
        return utf8;
    };
    int missing = 0;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        const CPaletteColor& color = *list.GetItemEntry(i);
        for (const int column : {codeColumn, nameColumn}) {
            const std::string cell = solid(list.FormatColorCell(color, column));
            if (!cell.empty() && text.find(cell) == std::string::npos && ++missing <= 5)
                ADD_FAILURE() << "row " << i << ": " << cell;
        }
    }
    EXPECT_EQ(missing, 0);
    // Every column title is there whole, none running into the next.
    std::vector<std::string> titles = {platform::Cp1251ToUtf8(Cp("Цвет"))};
    for (const CColumnInfo& column : list.GetColumns())
        titles.push_back(platform::Cp1251ToUtf8(CColorListModel::GetColumnTitle(column.id)));
    for (size_t k = 0; k < titles.size(); ++k) {
        EXPECT_NE(raw.find(titles[k]), std::string::npos) << titles[k];
        if (k + 1 < titles.size())
            EXPECT_EQ(raw.find(titles[k] + titles[k + 1]), std::string::npos) << titles[k];
    }
}

namespace {

// The centre of a cell of a report list on the screen.
CPoint OverCell(wxListCtrl* list, int item, int column) {
    wxRect cell;
    EXPECT_TRUE(list->GetSubItemRect(item, column, cell, wxLIST_RECT_BOUNDS)) << item << " " << column;
    const wxPoint at = list->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2);
    return CPoint(at.x, at.y);
}

// The centre of a column's header on the screen: the header stands above the first row.
CPoint OverHeader(wxListCtrl* list, int column) {
    wxRect cell;
    EXPECT_TRUE(list->GetSubItemRect(0, column, cell, wxLIST_RECT_BOUNDS)) << column;
    const wxPoint at = list->ClientToScreen(wxPoint(cell.x + cell.width / 2, cell.y / 2));
    return CPoint(at.x, at.y);
}

// What a report list shows in one column, top down.
std::vector<std::string> ColumnTexts(wxListCtrl* list, int column) {
    std::vector<std::string> texts;
    for (long item = 0; item < list->GetItemCount(); ++item)
        texts.push_back(list->GetItemText(item, column).utf8_string());
    return texts;
}

// A row double-clicked and its description typed in the colour dialog, as a person edits a colour.
void EditDescription(CMainFrame* frame, int item, const char* text) {
    CColorListCtrl* list = ColorList(frame);
    const int column = ColorList(frame)->GetModel().FindColumnPosition(COLUMN_DESCRIPTION);
    ASSERT_GE(column, 0);
    CDialogScript script;
    script.When(CColorDlg::kTemplate).Type(CColorDlg::IDC_DESCRIPTION, Cp(text)).Press(IDOK);
    platform::uitest::XDoubleClickAt(OverCell(list, item, 0));
    ASSERT_TRUE(platform::uitest::PumpUntil([&] { return list->GetItemText(item, column).utf8_string() == text; }))
        << list->GetItemText(item, column).utf8_string();
    EXPECT_EQ(script.Pending(), 0u);
}

} // namespace

// Edits made in the list and not yet saved stay whatever the package dialog does: a description typed in the
// colour dialog and a mark clicked in the list survive Cancel after a sort of the dialog's list, and OK after a
// change of the package values, into the saved file; the list keeps its order.
TEST_F(TintariumDialogs, PackageDialogKeepsTheListsUnsavedEdits) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    CColorListCtrl* list = ColorList(m_frame);
    const CColorListModel& model = ColorList(m_frame)->GetModel();
    const int description = model.FindColumnPosition(COLUMN_DESCRIPTION);
    const int mark = model.GetMarkColumnPosition();
    ASSERT_GE(description, 0);
    ASSERT_GE(mark, 0);
    const std::vector<std::string> order = ColumnTexts(list, 0);
    ASSERT_EQ(order, (std::vector<std::string>{"C1", "B2", "A3", "D4"}));

    ASSERT_NO_FATAL_FAILURE(EditDescription(m_frame, 0, "Новое описание"));
    // B2's mark clicked on: "[X]" in its row.
    platform::uitest::XClickAt(OverCell(list, 1, mark));
    ASSERT_TRUE(platform::uitest::PumpUntil([&] { return list->GetItemText(1, mark).utf8_string() == "[X]"; }));
    const auto editsShown = [&] {
        EXPECT_EQ(ColumnTexts(list, 0), order);
        EXPECT_EQ(list->GetItemText(0, description).utf8_string(), "Новое описание");
        EXPECT_EQ(list->GetItemText(1, mark).utf8_string(), "[X]");
        EXPECT_EQ(Title(), Cp("Редактор палитры 1.3.09 - t.bpl ***"));
    };

    {
        // A click on the code column's header sorts the dialog's list; then Cancel.
        CDialogScript script;
        script.When(CCustomizePaletteAttrDlg::kTemplate)
            .Then([](platform::uitest::IModalWindow& window) {
                auto* dialog = dynamic_cast<CCustomizePaletteAttrDlg*>(window.GetModalWindow());
                ASSERT_NE(dialog, nullptr);
                auto* codes = dynamic_cast<wxListCtrl*>(dialog->GetDlgItem(CCustomizePaletteAttrDlg::IDC_LIST));
                ASSERT_NE(codes, nullptr);
                const std::vector<std::string> before = ColumnTexts(codes, 0);
                platform::uitest::XClickAt(OverHeader(codes, 0));
                EXPECT_TRUE(platform::uitest::PumpUntil([&] { return ColumnTexts(codes, 0) != before; }));
            })
            .Press(IDCANCEL);
        Menu(m_frame, ID_PACKAGE_DATA);
        EXPECT_EQ(script.Pending(), 0u);
    }
    PumpEvents();
    editsShown();

    {
        // Every colour ticked and given a price; then OK.
        CDialogScript script;
        script.When(CCustomizePaletteAttrDlg::kTemplate)
            .Press(CCustomizePaletteAttrDlg::IDC_TICK_ALL)
            .Type(CCustomizePaletteAttrDlg::IDC_PRICE, "12.34")
            .Press(CCustomizePaletteAttrDlg::IDC_CHANGE)
            .Press(IDOK);
        Menu(m_frame, ID_PACKAGE_DATA);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(script.Recorder().Boxes().empty());
    }
    PumpEvents();
    editsShown();

    Menu(m_frame, ID_FILE_SAVE_PALETTE);
    EXPECT_EQ(Title(), Cp("Редактор палитры 1.3.09 - t.bpl"));
    tintarium::CColorSet saved;
    CString error;
    ASSERT_TRUE(saved.ReadPaletteFile(m_palette, error)) << error;
    ASSERT_EQ(saved.GetColorCount(), 4);
    EXPECT_EQ(saved.FindColorByMfg("C1")->m_nick, Cp("Новое описание"));
    EXPECT_EQ(saved.FindColorByMfg("B2")->m_enabled, 1);
    for (const CPaletteColor& c : saved.m_colors)
        EXPECT_EQ(c.m_tubePriceCent, 1234u) << c.m_mfgCode;
}

// The capture looks the colour up among the colours marked in the list: a mark just clicked off counts, not yet
// saved.
TEST_F(TintariumDialogs, CaptureLooksAmongTheMarksTheListShows) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    CColorListCtrl* list = ColorList(m_frame);
    const int mark = ColorList(m_frame)->GetModel().GetMarkColumnPosition();
    ASSERT_GE(mark, 0);
    ASSERT_EQ(list->GetItemText(0, 0).utf8_string(), "C1");
    platform::uitest::XClickAt(OverCell(list, 0, mark));
    ASSERT_TRUE(platform::uitest::PumpUntil([&] { return list->GetItemText(0, mark).utf8_string() == "[  ]"; }));

    Menu(m_frame, ID_CAPTURE_COLOR);
    CEyeDropperAreaDlg* eye = platform::uitest::ShownTopLevel<CEyeDropperAreaDlg>();
    ASSERT_NE(eye, nullptr);
    // The pointer over C1's red: among the marked colours the nearest is A3's blue, and the red is not in them.
    const ColorPatch patch(*eye, RGB(200, 10, 10));
    ASSERT_TRUE(patch.Shown(RGB(200, 10, 10)));
    platform::uitest::XMoveTo(patch.Centre());
    ASSERT_TRUE(platform::uitest::PumpUntil([&] { return CapturedShown() == RGB(200, 10, 10); }));
    auto* readout = dynamic_cast<CCaptureReadout*>(eye->GetDlgItem(CEyeDropperAreaDlg::IDC_READOUT));
    ASSERT_NE(readout, nullptr);
    const wxSize size = readout->GetClientSize();
    EXPECT_TRUE(platform::uitest::PumpUntil(
        [&] { return platform::uitest::WindowPixel(readout, size.x - 2, size.y / 2) == RGB(10, 10, 200); }));
    EXPECT_TRUE(platform::uitest::PumpUntil([&] {
        return platform::FromWx(m_frame->GetStatusBar()->GetStatusText(0)).find(Cp("не существует в палитре")) !=
               CString::npos;
    })) << platform::FromWx(m_frame->GetStatusBar()->GetStatusText(0));
    const long selected = SelectedRow(list);
    ASSERT_GE(selected, 0);
    EXPECT_EQ(list->GetItemText(selected, 0).utf8_string(), "A3");
    Menu(m_frame, ID_CAPTURE_COLOR);
    PumpEvents();
    EXPECT_EQ(platform::uitest::ShownTopLevel<CEyeDropperAreaDlg>(), nullptr);
}

// "Пронумеровать цвета" puts the palette's colours into the list's order and nothing else: the palette keeps the
// name and the file the properties show.
TEST_F(TintariumDialogs, NumberingKeepsThePalettesNameAndFile) {
    const auto properties = [this](CString& name, CString& file) {
        CDialogScript script;
        script.When(CPalettePropDlg::kTemplate)
            .Read(CPalettePropDlg::IDC_NAME, name)
            .Read(CPalettePropDlg::IDC_FILE, file)
            .Press(IDCANCEL);
        Menu(m_frame, ID_PALETTE_PROPERTIES);
        EXPECT_EQ(script.Pending(), 0u);
    };
    CString name, file;
    properties(name, file);
    ASSERT_EQ(name, "t");
    ASSERT_EQ(file, m_palette);
    Menu(m_frame, ID_NUMBER_COLORS);
    EXPECT_EQ(Title(), Cp("Редактор палитры 1.3.09 - t.bpl ***"));
    properties(name, file);
    EXPECT_EQ(name, "t");
    EXPECT_EQ(file, m_palette);
}

// A colour added after the dialog refused its code (the list showed the colour that has it) lands where a new
// colour lands with nothing selected: at the end.
TEST_F(TintariumDialogs, AColourAddedAfterARefusedCodeLandsAtTheEnd) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    ASSERT_EQ(SelectedRow(ColorList(m_frame)), -1);
    CDialogScript script;
    script.When(CColorDlg::kTemplate)
        .Type(CColorDlg::IDC_MFG, "B2")
        .Press(IDOK)
        .ExpectMessage(Cp("Цвет с MFG кодом уже есть на позиции #2"))
        .Type(CColorDlg::IDC_MFG, "NEW1")
        .Press(IDOK);
    Menu(m_frame, ID_ADD_COLOR);
    EXPECT_EQ(script.Pending(), 0u);
    PumpEvents();
    EXPECT_EQ(ColumnTexts(ColorList(m_frame), 0), (std::vector<std::string>{"C1", "B2", "A3", "D4", "NEW1"}));
    EXPECT_EQ(SelectedRow(ColorList(m_frame)), 4);
}

// Save As into a folder that takes no file: the failure is told, the document keeps its name and path, and the
// next Save writes its own file.
TEST_F(TintariumDialogs, AFailedSaveAsKeepsTheDocumentsNameAndPath) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    const std::string folder = ReadOnlyFolder(m_dir / "read-only");
    if (folder.empty())
        GTEST_SKIP() << "no private read-only mount here";
    const std::shared_ptr<void> unmount(nullptr, [&folder](void*) { umount2(folder.c_str(), MNT_DETACH); });
    ASSERT_NO_FATAL_FAILURE(EditDescription(m_frame, 0, "Правка"));
    const CString title = Cp("Редактор палитры 1.3.09 - t.bpl ***");
    ASSERT_EQ(Title(), title);
    const fs::path target = fs::path(folder) / "copy.bpl";
    {
        // The colours are offered the new file's name, and take it; then the write fails.
        platform::uitest::CScriptedCommonDialogs dialogs;
        CDialogScript script;
        script.Answers({IDYES});
        dialogs.ChooseFile(target.string());
        Menu(m_frame, ID_FILE_SAVE_PALETTE_AS);
        EXPECT_TRUE(dialogs.Done());
        const auto& boxes = script.Recorder().Boxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].text.rfind(Cp("Цвет <C1> связан с палитрой <t>.")), 0u);
        EXPECT_NE(platform::Cp1251ToUtf8(boxes[1].text).find(target.string()), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(Title(), title);
    {
        CDialogScript script;
        Menu(m_frame, ID_FILE_SAVE_PALETTE);
        EXPECT_TRUE(script.Recorder().Boxes().empty());
    }
    EXPECT_EQ(Title(), Cp("Редактор палитры 1.3.09 - t.bpl"));
    tintarium::CColorSet saved;
    CString error;
    ASSERT_TRUE(saved.ReadPaletteFile(m_palette, error)) << error;
    EXPECT_EQ(saved.FindColorByMfg("C1")->m_nick, Cp("Правка"));
    // The colours kept their palette's name: nothing was asked on the way to its own file.
    EXPECT_EQ(saved.FindColorByMfg("C1")->m_paletteName, "t");
}

// A CSV file whose first line runs past what a line may hold is refused saying so; the palette stays.
TEST_F(TintariumDialogs, ACsvLineTooLongIsRefusedSayingWhy) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    std::ofstream(m_dir / "long.csv") << "10;20;30;" << std::string(600, 'x') << "\n40;50;60;\n";
    platform::uitest::CScriptedCommonDialogs dialogs;
    dialogs.ChooseFile((m_dir / "long.csv").string());
    CDialogScript script;
    Menu(m_frame, ID_FILE_IMPORT_CSV);
    EXPECT_TRUE(dialogs.Done());
    ASSERT_EQ(script.Recorder().Boxes().size(), 1u);
    const std::string text = platform::Cp1251ToUtf8(script.Recorder().Boxes()[0].text);
    EXPECT_EQ(text.rfind("CSV файл не может быть преобразован в файл палитры.", 0), 0u) << text;
    EXPECT_TRUE(text.ends_with("\nОшибка в строке 1: строка длиннее 510 символов.")) << text;
    EXPECT_EQ(ColumnTexts(ColorList(m_frame), 0), (std::vector<std::string>{"C1", "B2", "A3", "D4"}));
    EXPECT_EQ(Title(), Cp("Редактор палитры 1.3.09 - t.bpl"));
}

namespace {

// The words of a PDF with their boxes' heights, as pdftotext -bbox gives them.
std::vector<std::pair<std::string, double>> PdfWordHeights(const std::string& path) {
    const std::string html = platform::testing::RunTool({"pdftotext", "-bbox", "-enc", "UTF-8", path, "-"});
    std::vector<std::pair<std::string, double>> words;
    for (size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
        const auto number = [&](const char* name) {
            const size_t p = html.find(name, at);
            return p == std::string::npos ? 0.0 : std::atof(html.c_str() + p + std::strlen(name));
        };
        const size_t open = html.find('>', at), close = html.find("</word>", at);
        if (open == std::string::npos || close == std::string::npos)
            break;
        words.emplace_back(html.substr(open + 1, close - open - 1), number("yMax=\"") - number("yMin=\""));
    }
    return words;
}

class TintariumPdf : public tintarium_test::TintariumTest {
protected:
    void SetUp() override {
        CPaletteColor dark = Color(20, 20, 30, "NEW1");
        dark.m_nick = "Opaque Luster Black";
        dark.m_shine = "Matte";
        dark.m_article = "ART-0788";
        CPaletteColor wine = Color(120, 20, 40, "DB0788");
        wine.m_nick = Cp("Вишнёвый прозрачный");
        wine.m_gramsTube = 10.5f;
        CPaletteColor light = Color(240, 230, 200, "C1", 0);
        light.m_miscInfo = "Ceylon";
        SetUpFolders("tintarium-pdf", {dark, wine, light});
        ASSERT_TRUE(m_app.InitInstance(Options({"\"" + m_palette + "\""})));
        m_frame = platform::uitest::ShownTopLevel<tintarium::CMainFrame>();
        PumpEvents();
        ASSERT_EQ(ColorList(m_frame)->GetItemCount(), 3);
    }
    void TearDown() override {
        if (m_frame) {
            m_frame->Close(true);
            PumpEvents();
        }
        TintariumTest::TearDown();
    }

    CApp m_app;
    CMainFrame* m_frame = nullptr;
};

} // namespace

// Every column chosen, the palette's PDF on portrait pages with the table font at 9 points, read back as a user reads
// it: no number, code or word is split over two lines, the headings are as large as the texts under them, and the
// swatch column stands once, with no empty column of the same heading beside it.
TEST_F(TintariumPdf, EveryColumnChosenKeepsEachNumberCodeAndHeadingWhole) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    {
        // Each column the list does not show yet dragged onto one of those it shows.
        using Dlg = CSelectDisplayingColumnsDlg;
        CDialogScript script;
        script.When(Dlg::kTemplate)
            .Then([](platform::uitest::IModalWindow& window) {
                auto* dialog = dynamic_cast<Dlg*>(window.GetModalWindow());
                ASSERT_NE(dialog, nullptr);
                auto* used = dynamic_cast<wxListCtrl*>(dialog->GetDlgItem(Dlg::IDC_USED));
                auto* other = dynamic_cast<wxListCtrl*>(dialog->GetDlgItem(Dlg::IDC_OTHER));
                ASSERT_TRUE(used != nullptr && other != nullptr);
                // Presses one after the other at the same place would make a double click: the rows alternate.
                for (int drag = 0; other->GetItemCount() > 0; ++drag) {
                    const int left = other->GetItemCount();
                    const int row = std::min(drag % 2, left - 1);
                    platform::uitest::XDragTo(OverCell(other, row, 0), OverCell(used, drag % 2, 0));
                    ASSERT_TRUE(platform::uitest::PumpUntil([&] { return other->GetItemCount() < left; })) << left;
                }
            })
            .Press(IDOK);
        Menu(m_frame, ID_CHOOSE_COLUMNS);
        EXPECT_EQ(script.Pending(), 0u);
    }
    const CColorListModel& list = ColorList(m_frame)->GetModel();
    ASSERT_EQ(list.GetColumns().size(), static_cast<size_t>(COLUMN_COUNT));

    const fs::path target = m_dir / "palette.pdf";
    {
        // A viewer that shows the document and ends.
        const COpenerFirstOnPath opener(m_dir / "bin", "exit 0");
        platform::uitest::CScriptedCommonDialogs dialogs;
        CDialogScript script;
        script.When(CPdfLayoutDlg::kTemplate)
            .Then([&](platform::uitest::IModalWindow&) { dialogs.ChooseFile(target.string()); })
            .Press(CPdfLayoutDlg::IDC_CHOOSE_FILE)
            .Press(IDOK);
        Menu(m_frame, ID_PALETTE_PDF);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(script.Recorder().Boxes().empty());
    }
    ASSERT_TRUE(fs::exists(target));
    fs::copy_file(target, platform::testing::ArtifactsFolder("palette_editor") / "every-column.pdf",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(platform::testing::PdfInfo(target.string())["Page size"].rfind("595 x 842"), 0u);

    std::multiset<std::string> words;
    {
        std::istringstream text(
            platform::testing::RunTool({"pdftotext", "-raw", "-enc", "UTF-8", target.string(), "-"}));
        for (std::string word; text >> word;)
            words.insert(word);
    }
    // Every cell's text is found whole: a text with blanks word by word.
    for (int item = 0; item < list.GetItemCount(); ++item)
        for (size_t k = 0; k < list.GetColumns().size(); ++k) {
            std::istringstream cell(platform::Cp1251ToUtf8(list.FormatColorCell(*list.GetItemEntry(item), int(k))));
            for (std::string word; cell >> word;)
                EXPECT_GT(words.count(word), 0u)
                    << "row " << item << ", column " << list.GetColumns()[k].id << ": " << word;
        }
    for (const char* whole : {"2000", "140.00", "NEW1", "DB0788", "ART-0788", "10.5"})
        EXPECT_GT(words.count(whole), 0u) << whole;
    // One swatch column a table, under one heading "Цвет" on each page.
    const int pages = std::stoi(platform::testing::PdfInfo(target.string())["Pages"]);
    EXPECT_EQ(words.count("Цвет"), static_cast<size_t>(pages));

    // The headings as large as the body's texts.
    const std::vector<std::pair<std::string, double>> boxes = PdfWordHeights(target.string());
    double body = 0;
    for (const auto& [word, height] : boxes)
        if (word == "NEW1")
            body = std::max(body, height);
    ASSERT_GT(body, 0);
    std::set<std::string> headingWords = {"Цвет"};
    for (const CColumnInfo& column : list.GetColumns()) {
        std::istringstream title(platform::Cp1251ToUtf8(CColorListModel::GetColumnTitle(column.id)));
        for (std::string word; title >> word;)
            headingWords.insert(word);
    }
    for (const std::string& heading : headingWords) {
        int found = 0;
        for (const auto& [word, height] : boxes)
            if (word == heading) {
                ++found;
                EXPECT_GE(height, body * 0.95) << heading;
            }
        EXPECT_GT(found, 0) << heading;
    }
}
