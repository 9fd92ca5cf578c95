// Tintarium's smaller windows and the list around them, through the editor's real start-up: the colour dialog laid
// out whole with its number edits and its duplicate check, the palette kinds the Open dialog offers and opens, a
// damaged palette on the command line, the list's selection after numbering, saving and group actions, the
// package dialog's sort kept to itself, the capture readout and the hot-key chooser.
#include "journeys/JourneySupport.h"
#include "journeys/MenuByMouse.h"
#include "journeys/WizardSteps.h"

#include "controls/ui/ColorSelector.h"
#include "controls/ui/HotKeyEye.h"
#include "controls/ui/MyColorDialog.h"
#include "controls/ui/testing/ColorButtons.h"
#include "foundation/Texts.h"
#include "palette_editor/PaletteExportData.h"
#include "palette_editor/ui/ColorDlg.h"
#include "palette_editor/ui/ColorListCtrl.h"
#include "palette_editor/ui/EyeDropperDlg.h"
#include "palette_editor/ui/MainFrame.h"
#include "palette_editor/ui/testing/ColorListWindow.h"
#include "palette_editor/ui/testing/EditorMenus.h"
#include "palette_editor/ui/PaletteDialogs.h"
#include "palette_editor/ui/PdfLayoutDlg.h"
#include "palette_editor/ui/ShortcutDlg.h"
#include "palette_editor/ui/SmallDialogs.h"
#include "palette_editor/ui/testing/CommandRows.h"
#include "platform/CodePage.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/ChooserDriver.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/ChooserSpy.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/TreeRows.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/QZ_RU.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/treelist.h>

namespace {

using namespace journey;
using platform::uitest::CDialogScript;
using platform::uitest::PumpEvents;
using tintarium::CColorDlg;

std::string Utf8(const CString& text) {
    return platform::Cp1251ToUtf8(text);
}

// The colour the capture window shows for the pointer: the readout's left half, left of its lines.
COLORREF CapturedShown() {
    auto* eye = platform::uitest::ShownTopLevel<tintarium::CEyeDropperAreaDlg>();
    wxWindow* readout = eye != nullptr ? eye->GetDlgItem(tintarium::CEyeDropperAreaDlg::IDC_READOUT) : nullptr;
    return readout != nullptr ? platform::uitest::WindowPixel(readout, 0, readout->GetClientSize().y / 2) : CLR_INVALID;
}

// The colour column's cell of a row in the list's client coordinates, its bottom grid line left out; empty when
// the column is not shown.
wxRect SwatchCell(tintarium::CColorListCtrl* list, long item) {
    const int column = list->GetModel().GetSwatchColumnPosition();
    wxRect cell;
    if (column < 0 || !list->GetSubItemRect(item, column, cell, wxLIST_RECT_BOUNDS))
        return wxRect();
    cell.height = std::max(0, cell.height - 1);
    return cell;
}

// The journeys' palette in the user's palette folder, opened by a started editor.
class CEditorOnPalette {
public:
    explicit CEditorOnPalette(const CJourneyHome& home) {
        EXPECT_TRUE(WriteJourneyPalettes(home.Files() / "Journey.txt"));
        CString folder;
        EXPECT_TRUE(GetPaletteKindFolder(folder, 0));
        m_palette = folder + "/Kelvra.bpl";
        m_editor = StartTintariumOn(m_hooks, m_palette);
    }
    // An editor on a palette file of the journey's own.
    explicit CEditorOnPalette(const CString& palette) : m_palette(palette) {
        m_editor = StartTintariumOn(m_hooks, m_palette);
    }
    ~CEditorOnPalette() {
        if (m_editor != nullptr) {
            m_editor->Close(true);
            PumpEvents();
        }
        m_hooks.Clear();
        PumpEvents();
    }
    tintarium::CMainFrame* operator->() const { return m_editor; }
    tintarium::CMainFrame* Get() const { return m_editor; }
    const CString& Palette() const { return m_palette; }
    // The rows the list window highlights, each asked for its own state.
    int HighlightedRows() const {
        int rows = 0;
        for (long item = 0; item < tintarium_uitest::ColorList(m_editor)->GetItemCount(); ++item)
            rows += tintarium_uitest::ColorList(m_editor)->GetItemState(item, wxLIST_STATE_SELECTED) != 0 ? 1 : 0;
        return rows;
    }
    std::vector<std::string> Codes() const {
        std::vector<std::string> codes;
        for (const CPaletteColor& c : tintarium_uitest::ColorList(m_editor)->GetModel().GetColorsInListOrder())
            codes.push_back(c.m_mfgCode);
        return codes;
    }

private:
    platform::HookSet m_hooks;
    CString m_palette;
    tintarium::CMainFrame* m_editor = nullptr;
};

wxRect ScreenRectOf(platform::CDlgHost& host, UINT id) {
    wxWindow* window = host.GetDlgItem(id);
    return window != nullptr ? window->GetScreenRect() : wxRect();
}

// A typed character as the keyboard hands it to an edit: true when the edit swallowed it.
bool Swallowed(wxWindow* edit, int ch) {
    wxKeyEvent event(wxEVT_CHAR);
    event.SetEventObject(edit);
    event.m_keyCode = ch;
    event.m_uniChar = static_cast<wxChar>(ch);
    return edit->GetEventHandler()->ProcessEvent(event) && !event.GetSkipped();
}

TEST(Journeys, TintariumColourDialogIsWholeAndChecksWhatIsTyped) {
    CJourneyHome home("tintarium-colour-dialog");
    CStrictBoxes boxes;
    CScreenshots shots("tintarium-colour-dialog");
    CEditorOnPalette editor(home);
    ASSERT_NE(editor.Get(), nullptr);
    editor->SelectRow(1);
    {
        CDialogScript script;
        script.When(CColorDlg::kTemplate)
            .Then([&shots](platform::uitest::IModalWindow& window) {
                auto* dialog = dynamic_cast<CColorDlg*>(window.GetModalWindow());
                ASSERT_NE(dialog, nullptr);
                shots.Take("edit-colour");
                // The swatch lies in its group box, clear of every field above it.
                const wxRect swatch = ScreenRectOf(*dialog, CColorDlg::IDC_SWATCH);
                ASSERT_FALSE(swatch.IsEmpty());
                for (UINT id : {CColorDlg::IDC_MFG, CColorDlg::IDC_INDEX, CColorDlg::IDC_DESCRIPTION,
                                CColorDlg::IDC_MISC, CColorDlg::IDC_GRAMS, CColorDlg::IDC_RED, CColorDlg::IDC_BLUE})
                    EXPECT_FALSE(swatch.Intersects(ScreenRectOf(*dialog, id))) << "the swatch covers " << id;
                EXPECT_TRUE(dialog->GetScreenRect().Contains(swatch));
                // The number edits let through what their numbers hold, and nothing else.
                const struct {
                    UINT edit;
                    int ch;
                    bool swallowed;
                } keys[] = {{CColorDlg::IDC_RED, 'x', true},    {CColorDlg::IDC_RED, '5', false},
                            {CColorDlg::IDC_RED, '.', true},    {CColorDlg::IDC_INDEX, '-', true},
                            {CColorDlg::IDC_GRAMS, '.', false}, {CColorDlg::IDC_PRICE, 'a', true},
                            {CColorDlg::IDC_PRICE, '.', false}, {CColorDlg::IDC_BEADS, ',', true}};
                for (const auto& k : keys)
                    EXPECT_EQ(Swallowed(dialog->GetDlgItem(k.edit), k.ch), k.swallowed)
                        << "edit " << k.edit << " key " << char(k.ch);
            })
            // A colour number out of range: the framework's message under the program's title.
            .Type(CColorDlg::IDC_RED, "300")
            .Press(IDOK)
            // Another colour's code: the message names that colour's place, the list shows it meanwhile.
            .Type(CColorDlg::IDC_RED, "30")
            .Type(CColorDlg::IDC_MFG, "Y4")
            .Press(IDOK)
            .Press(IDCANCEL);
        script.Answers({IDOK, IDOK});
        tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_EDIT_COLOR);
        EXPECT_EQ(script.Pending(), 0u);
        const auto& shown = script.Recorder().Boxes();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(Utf8(shown[0].caption), "Редактор палитры 1.3.09");
        EXPECT_NE(Utf8(shown[0].text).find("255"), std::string::npos) << Utf8(shown[0].text);
        EXPECT_EQ(Utf8(shown[1].text), "Цвет с MFG кодом уже есть на позиции #4");
        EXPECT_EQ(shown[1].owner, editor.Get()) << "the editor's boxes stay above its window";
    }
    // The check gave the list back as it was: the edited row selected, and only it.
    EXPECT_EQ(tintarium_uitest::SelectedRow(tintarium_uitest::ColorList(editor.Get())), 1);
    EXPECT_EQ(editor.HighlightedRows(), 1);
}

// A small ".btc" palette of two colours, as Bead Tool writes one.
void WriteBtc(const fs::path& path) {
    std::string b = "btc@F" + std::string(14, '\0') + std::string("\0\0\0\2", 4) + "\5Brand" + std::string(1, '\0');
    for (int i = 1; i <= 2; ++i)
        b += std::string{char(10 * i), char(20 * i), char(30 * i), char(0xEE), char(0xEE)} + "\4BT0" + char('0' + i) +
             "\2n" + char('0' + i);
    std::ofstream(path, std::ios::binary) << b;
}

TEST(Journeys, TintariumOpensEveryPaletteKindItOffers) {
    CJourneyHome home("tintarium-open-kinds");
    CStrictBoxes boxes;
    CEditorOnPalette editor(home);
    ASSERT_NE(editor.Get(), nullptr);
    const fs::path btc = home.Files() / "tool.btc";
    WriteBtc(btc);
    const fs::path pal = home.Files() / "binary.pal";
    {
        tintarium::CColorSet palette;
        palette.AddColor(tintarium::MakeNewColor(CRgbColor(1, 2, 3), "P1", 1));
        ASSERT_TRUE(palette.SaveFile(CJourneyHome::Cp(pal)));
    }
    const struct {
        fs::path file;
        int colours;
        const char* firstCode;
    } kinds[] = {{btc, 2, "BT01"}, {pal, 1, "P1"}, {home.Files() / "Journey.txt", 5, "R1"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.file.string());
        platform::uitest::CScriptedCommonDialogs dialogs;
        dialogs.ChooseFile(kind.file.string());
        tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_FILE_OPEN_PALETTE);
        EXPECT_TRUE(dialogs.Done());
        ASSERT_EQ(dialogs.FileRequests().size(), 1u);
        // The kinds the suite reads, all of them at once first.
        const auto& filters = dialogs.FileRequests()[0].filters;
        ASSERT_EQ(filters.size(), 5u);
        std::string all;
        for (const CString& pattern : filters[0].patterns)
            all += pattern + ";";
        EXPECT_EQ(all, "*.bpl;*.npl;*.pal;*.btc;*.xml;");
        EXPECT_EQ(tintarium_uitest::ColorList(editor.Get())->GetItemCount(), kind.colours);
        ASSERT_FALSE(editor.Codes().empty());
        EXPECT_EQ(editor.Codes()[0], kind.firstCode);
    }
}

// A damaged palette named on the command line: its message is owned by the editor's window, so it stays above
// that window (a box without an owner opened behind the maximised window, which then looked frozen).
TEST(Journeys, TintariumSaysADamagedPaletteAboveItsWindow) {
    CJourneyHome home("tintarium-damaged");
    const fs::path bad = home.Files() / "damaged.bpl";
    std::ofstream(bad, std::ios::binary) << "Not a palette at all\nx\n";
    platform::uitest::CBoxesOnScreen boxes;
    boxes.Answer(IDOK);
    platform::HookSet hooks;
    tintarium::CMainFrame* editor = StartTintariumOn(hooks, CJourneyHome::Cp(bad));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(Utf8(boxes.Boxes()[0].text).rfind("Ошибка загрузки палитры", 0), 0u);
    EXPECT_EQ(boxes.Boxes()[0].owner, editor);
    EXPECT_EQ(Utf8(boxes.Boxes()[0].caption), "Редактор палитры 1.3.09");
    EXPECT_TRUE(editor->IsShown());
    EXPECT_EQ(tintarium_uitest::ColorList(editor)->GetItemCount(), 0);
    editor->Close();
    PumpEvents();
    hooks.Clear();
    PumpEvents();
}

TEST(Journeys, TintariumKeepsOneSelectedRowThroughNumberingSavingAndGroupActions) {
    CJourneyHome home("tintarium-selection");
    CStrictBoxes boxes;
    CScreenshots shots("tintarium-selection");
    CEditorOnPalette editor(home);
    ASSERT_NE(editor.Get(), nullptr);

    editor->SelectRow(2);
    tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_NUMBER_COLORS); // "Пронумеровать цвета"
    PumpEvents();
    EXPECT_EQ(tintarium_uitest::SelectedRow(tintarium_uitest::ColorList(editor.Get())), 2);
    EXPECT_EQ(editor.HighlightedRows(), 1);

    editor->SelectRow(3);
    tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_FILE_SAVE_PALETTE); // save
    PumpEvents();
    EXPECT_EQ(tintarium_uitest::SelectedRow(tintarium_uitest::ColorList(editor.Get())), 3);
    EXPECT_EQ(editor.HighlightedRows(), 1);

    // Group actions: several rows selected while the window is open, one highlighted row after it closes.
    tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_GROUP_ACTIONS);
    tintarium::CGroupActionDlg* group = platform::uitest::ShownTopLevel<tintarium::CGroupActionDlg>();
    ASSERT_NE(group, nullptr);
    for (int item = 0; item < 5; ++item)
        tintarium_uitest::ColorList(editor.Get())->GetModel().SelectItem(item);
    editor->ListChanged();
    PumpEvents();
    EXPECT_EQ(editor.HighlightedRows(), 5);
    shots.Take("group-open");
    platform::uitest::ClickButton(group->GetDlgItem(IDOK));
    PumpEvents();
    ASSERT_EQ(platform::uitest::ShownTopLevel<tintarium::CGroupActionDlg>(), nullptr);
    EXPECT_EQ(tintarium_uitest::ColorList(editor.Get())->GetModel().CountSelectedItems(), 1);
    EXPECT_EQ(editor.HighlightedRows(), 1);
    shots.Take("group-closed");
}

// A point of a column's header on the screen, halfway across: the header stands above the first row.
CPoint HeaderCentre(wxListCtrl* list, int column) {
    wxRect cell;
    EXPECT_TRUE(list->GetSubItemRect(0, column, cell, wxLIST_RECT_BOUNDS)) << column;
    const wxPoint at = list->ClientToScreen(wxPoint(cell.x + cell.width / 2, cell.y / 2));
    return CPoint(at.x, at.y);
}

// The right edge of a column's header on the screen, where a person grabs it to change the column's width.
CPoint HeaderEdge(wxListCtrl* list, int column) {
    wxRect cell;
    EXPECT_TRUE(list->GetSubItemRect(0, column, cell, wxLIST_RECT_BOUNDS)) << column;
    const wxPoint at = list->ClientToScreen(wxPoint(cell.x + cell.width, cell.y / 2));
    return CPoint(at.x, at.y);
}

TEST(Journeys, TintariumPackageDialogSortStaysInTheDialog) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    CJourneyHome home("tintarium-package-sort");
    CStrictBoxes boxes;
    CEditorOnPalette editor(home);
    ASSERT_NE(editor.Get(), nullptr);
    editor->SelectRow(0); // R1
    const std::vector<std::string> before = editor.Codes();
    {
        CDialogScript script;
        script.When(tintarium::CCustomizePaletteAttrDlg::kTemplate)
            .Then([](platform::uitest::IModalWindow& window) {
                auto* dialog = dynamic_cast<tintarium::CCustomizePaletteAttrDlg*>(window.GetModalWindow());
                ASSERT_NE(dialog, nullptr);
                // A click on the first column's header, as the mouse gives it.
                auto* list = dynamic_cast<tintarium::CColorListCtrl*>(
                    dialog->GetDlgItem(tintarium::CCustomizePaletteAttrDlg::IDC_LIST));
                ASSERT_NE(list, nullptr);
                // Filled sorted, the sorted column's header marked.
                int marked = 0;
                for (int column = 0; column < list->GetColumnCount(); ++column) {
                    wxListItem header;
                    header.SetMask(wxLIST_MASK_TEXT);
                    ASSERT_TRUE(list->GetColumn(column, header));
                    const std::string title = header.GetText().utf8_string();
                    marked += title.ends_with(" ^") || title.ends_with(" v") ? 1 : 0;
                }
                EXPECT_EQ(marked, 1) << "one header carries the sort mark";
                const auto firstTitle = [list] {
                    wxListItem header;
                    header.SetMask(wxLIST_MASK_TEXT);
                    list->GetColumn(0, header);
                    return header.GetText().utf8_string();
                };
                const std::string before = firstTitle();
                ASSERT_TRUE(platform::uitest::AwaitReachable(list));
                platform::uitest::XClickAt(HeaderCentre(list, 0));
                EXPECT_TRUE(platform::uitest::PumpUntil([&] { return firstTitle() != before; }))
                    << "the click sorted by the first column: " << before;
            })
            .Press(IDCANCEL);
        tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_PACKAGE_DATA);
        EXPECT_EQ(script.Pending(), 0u);
    }
    // The sort ordered the dialog's own list: Cancel leaves the editor's list and its selection as they were.
    EXPECT_EQ(editor.Codes(), before);
    EXPECT_EQ(tintarium_uitest::ColorList(editor.Get())->GetModel().GetSelectedMfgCode(), "R1");
    EXPECT_EQ(editor->GetTitle().utf8_string().find("***"), std::string::npos) << "the title shows no change";
}

TEST(Journeys, TintariumCaptureReadoutGoesWithTheCaptureWindow) {
    CJourneyHome home("tintarium-capture");
    CStrictBoxes boxes;
    CEditorOnPalette editor(home);
    ASSERT_NE(editor.Get(), nullptr);
    wxStatusBar* status = editor->GetStatusBar();
    ASSERT_NE(status, nullptr);
    // The toolbar tells the window when the pointer comes onto a button and leaves it, as GTK tells the bar.
    auto* toolbar = dynamic_cast<wxToolBar*>(editor->FindWindow(platform::WxCommandId(ID_VIEW_TOOLBAR)));
    ASSERT_NE(toolbar, nullptr);
    enum { kCommand, kWindow, kToolbarButton };
    for (int how : {kCommand, kWindow, kToolbarButton}) {
        SCOPED_TRACE(how == kWindow    ? "closed by the window"
                     : how == kCommand ? "switched off by the command"
                                       : "switched off by its toolbar button");
        tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_CAPTURE_COLOR);
        ASSERT_NE(platform::uitest::ShownTopLevel<tintarium::CEyeDropperAreaDlg>(), nullptr);
        editor->OnCaptureReadout(RGB(12, 34, 56), false);
        EXPECT_NE(status->GetStatusText(0).Find(wxString::FromUTF8("12")), wxNOT_FOUND);
        if (how == kWindow) {
            platform::uitest::ShownTopLevel<tintarium::CEyeDropperAreaDlg>()->DestroyWindow();
        } else if (how == kCommand) {
            tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_CAPTURE_COLOR);
        } else {
            // The pointer onto the button, a readout meanwhile, the click, and the pointer off the bar.
            platform::uitest::XMoveTo(ToolCentre(toolbar, ID_CAPTURE_COLOR));
            PumpEvents();
            editor->OnCaptureReadout(RGB(12, 34, 57), false);
            ClickTool(toolbar, ID_CAPTURE_COLOR);
            platform::uitest::XMoveTo(platform::uitest::ScreenPoint(tintarium_uitest::ColorList(editor.Get())));
        }
        PumpEvents();
        EXPECT_EQ(platform::uitest::ShownTopLevel<tintarium::CEyeDropperAreaDlg>(), nullptr);
        EXPECT_TRUE(status->GetStatusText(0).empty()) << status->GetStatusText(0).utf8_string();
    }
    // The capture's hot-key chooser carries its title.
    CHotKeyEye chooser(CHotKeyEye::CHotKey{256, 0, 0x70}, editor.Get());
    EXPECT_EQ(chooser.GetTitle().utf8_string(), "Горячая клавиша захвата среднего цвета");
}

// The colour column shows each row's colour over its whole cell, painted after the list painted itself.
TEST(Journeys, TintariumColourColumnIsPaintedInEachRowsColour) {
    CJourneyHome home("tintarium-colour-column");
    CStrictBoxes boxes;
    CScreenshots shots("tintarium-colour-column");
    CEditorOnPalette editor(home);
    ASSERT_NE(editor.Get(), nullptr);
    tintarium::CColorListModel& model = tintarium_uitest::ColorList(editor.Get())->GetModel();
    model.SetColumns(
        {{tintarium::COLUMN_MFG, -7}, {tintarium::COLUMN_SWATCH, -7}, {tintarium::COLUMN_DESCRIPTION, -7}});
    tintarium_uitest::ColorList(editor.Get())->ApplyViewParameters();
    editor->ListChanged();
    editor->SelectRow(0);
    const fs::path shot = shots.Take("colour-column");
    wxImage screen;
    ASSERT_TRUE(screen.LoadFile(wxString::FromUTF8(shot.string()), wxBITMAP_TYPE_PNG));
    const auto& colors = kJourneyColors;
    for (int item = 0; item < 5; ++item) {
        SCOPED_TRACE(item);
        const wxRect cell = SwatchCell(tintarium_uitest::ColorList(editor.Get()), item);
        ASSERT_FALSE(cell.IsEmpty());
        EXPECT_GT(cell.width, 40) << "the whole cell, not a small picture";
        // A point near each end of the cell, in screen pixels.
        for (int x : {cell.x + 3, cell.x + cell.width - 4}) {
            const wxPoint at = tintarium_uitest::ColorList(editor.Get())->ClientToScreen(wxPoint(x, cell.y + cell.height / 2));
            EXPECT_EQ(screen.GetRed(at.x, at.y), colors[item].r);
            EXPECT_EQ(screen.GetGreen(at.x, at.y), colors[item].g);
            EXPECT_EQ(screen.GetBlue(at.x, at.y), colors[item].b);
        }
    }
}

TEST(Journeys, TintariumShortcutDialogTakesAKeyFromItsField) {
    CJourneyHome home("tintarium-shortcuts");
    CStrictBoxes boxes;
    CScreenshots shots("tintarium-shortcuts");
    CEditorOnPalette editor(home);
    ASSERT_NE(editor.Get(), nullptr);
    {
        CDialogScript script;
        script.When(tintarium::CCustShortcutKeyDlg::kTemplate)
            .Then([&shots](platform::uitest::IModalWindow& window) {
                auto* dialog = dynamic_cast<tintarium::CCustShortcutKeyDlg*>(window.GetModalWindow());
                ASSERT_NE(dialog, nullptr);
                auto* tree =
                    dynamic_cast<wxTreeListCtrl*>(dialog->GetDlgItem(tintarium::CCustShortcutKeyDlg::IDC_TREE));
                const wxString save = tintarium_uitest::CommandRowText(ID_FILE_SAVE_PALETTE);
                ASSERT_TRUE(platform::uitest::XClickTreeListRow(tree, save));
                EXPECT_FALSE(dialog->GetDlgItemText(tintarium::CCustShortcutKeyDlg::IDC_DESCRIPTION).empty());
                // Ctrl+S pressed and let go in the hot-key field.
                wxWindow* field = dialog->GetDlgItem(tintarium::CCustShortcutKeyDlg::IDC_KEY);
                ASSERT_NE(field, nullptr);
                platform::uitest::SendKey(field, wxEVT_KEY_DOWN, 'S', {false, true, false});
                platform::uitest::SendKey(field, wxEVT_KEY_UP, 'S', {false, true, false});
                EXPECT_EQ(platform::uitest::TreeListRowText(tree, save, 1), wxASCII_STR("Ctrl+S"));
                shots.Take("shortcut-taken");
                // Backspace alone empties the field: the command loses its key.
                platform::uitest::SendKey(field, wxEVT_KEY_DOWN, WXK_BACK);
                platform::uitest::SendKey(field, wxEVT_KEY_UP, WXK_BACK);
                EXPECT_EQ(platform::uitest::TreeListRowText(tree, save, 1), wxString());
                platform::uitest::SendKey(field, wxEVT_KEY_DOWN, 'S', {false, true, false});
                platform::uitest::SendKey(field, wxEVT_KEY_UP, 'S', {false, true, false});
            })
            .Press(IDOK);
        tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_SHORTCUT_KEYS);
        EXPECT_EQ(script.Pending(), 0u);
    }
    CString key;
    EXPECT_TRUE(editor->GetShortcuts().GetShortcutText(ID_FILE_SAVE_PALETTE, key));
    EXPECT_EQ(key, "Ctrl+S");
}

// A point inside a row of a report list, on the screen: where the pointer is over that row.
CPoint OverRow(wxListCtrl* list, int item) {
    wxRect row;
    EXPECT_TRUE(list->GetItemRect(item, row)) << item;
    const wxPoint at = list->ClientToScreen(wxPoint(row.x + 8, row.y + row.height / 2));
    return CPoint(at.x, at.y);
}

// The titles a report list shows, top down.
std::vector<std::string> RowTitles(wxListCtrl* list) {
    std::vector<std::string> titles;
    for (int item = 0; item < list->GetItemCount(); ++item)
        titles.push_back(list->GetItemText(item).utf8_string());
    return titles;
}

std::vector<std::string> ColumnTitles(std::initializer_list<int> ids) {
    std::vector<std::string> titles;
    for (int id : ids)
        titles.push_back(platform::Cp1251ToUtf8(tintarium::CColorListModel::GetColumnTitle(id)));
    return titles;
}

// A screen point inside a window of a dialog, by the control's id.
CPoint OverControl(platform::CDlgHost& host, UINT id) {
    const wxRect rect = ScreenRectOf(host, id);
    return CPoint(rect.x + std::min(rect.width / 2, 8), rect.y + rect.height / 2);
}

// With the group window open, the rows the user clicks, Shift- and Ctrl-clicks are the rows counted, drawn
// selected and changed or deleted: never the marked rows the window selected at its start.
TEST(Journeys, TintariumGroupActionsActOnTheRowsClicked) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    CJourneyHome home("tintarium-group-clicks");
    CStrictBoxes boxes;
    CScreenshots shots("tintarium-group-clicks");
    tintarium::CColorSet palette;
    for (int i = 1; i <= 12; ++i)
        palette.AddColor(tintarium::MakeNewColor(CRgbColor(20 * i, 100, 255 - 20 * i), FormatString("K%02d", i), i));
    const CString path = CJourneyHome::Cp(home.Files() / "Group.bpl");
    ASSERT_TRUE(palette.SaveFile(path));
    CEditorOnPalette editor(path);
    ASSERT_NE(editor.Get(), nullptr);
    tintarium::CColorListModel& model = tintarium_uitest::ColorList(editor.Get())->GetModel();
    ASSERT_EQ(model.CountMarkedRows(), 12);

    tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_GROUP_ACTIONS); // Правка > Групповые операции
    tintarium::CGroupActionDlg* group = platform::uitest::ShownTopLevel<tintarium::CGroupActionDlg>();
    ASSERT_NE(group, nullptr);
    // Beside the editor, so that the rows stay in sight.
    group->Move(editor->GetScreenRect().GetRight() + 10, editor->GetScreenRect().GetTop());
    Settle();
    wxListCtrl* list = tintarium_uitest::ColorList(editor.Get());
    const auto count = [&] { return Utf8(group->GetDlgItemText(tintarium::CGroupActionDlg::IDC_SELECTED)); };
    const auto selected = [&] {
        std::vector<std::string> codes;
        for (int item = 0; item < model.GetItemCount(); ++item)
            if (model.IsItemSelected(item))
                codes.push_back(model.GetItemEntry(item)->m_mfgCode);
        return codes;
    };
    const auto agree = [&](size_t rows) {
        return selected().size() == rows && editor.HighlightedRows() == static_cast<int>(rows) &&
               count() == std::to_string(rows) + " выделено";
    };
    EXPECT_TRUE(agree(12)) << count();

    const auto click = [&](int item, platform::uitest::KeyState keys, size_t rows) {
        platform::uitest::XClickAt(OverRow(list, item), 1, keys);
        EXPECT_TRUE(platform::uitest::PumpUntil([&] { return agree(rows); }))
            << "row " << item << ": " << count() << ", drawn " << editor.HighlightedRows() << ", acted on "
            << selected().size();
    };
    click(2, {}, 1);
    click(5, {.shift = true}, 4);
    click(3, {.control = true}, 3);
    EXPECT_EQ(selected(), (std::vector<std::string>{"K03", "K05", "K06"}));
    shots.Take("three-selected");

    group->SetDlgItemText(tintarium::CGroupActionDlg::IDC_TEXT, "Z");
    platform::uitest::XClickAt(OverControl(*group, tintarium::CGroupActionDlg::IDC_APPLY));
    ASSERT_TRUE(platform::uitest::PumpUntil([&] { return model.GetItemEntry(2)->m_nick == "Z"; }));
    std::vector<std::string> changed;
    for (const CPaletteColor& c : model.GetColorsInListOrder())
        if (c.m_nick == "Z")
            changed.push_back(c.m_mfgCode);
    EXPECT_EQ(changed, (std::vector<std::string>{"K03", "K05", "K06"}));
    EXPECT_TRUE(agree(3));

    click(9, {.control = true}, 4);
    boxes.Expect("Подтвердите удаление 4 цветов", IDYES);
    platform::uitest::XClickAt(OverControl(*group, tintarium::CGroupActionDlg::IDC_DELETE));
    ASSERT_TRUE(platform::uitest::PumpUntil([&] { return model.GetItemCount() == 8; }));
    EXPECT_TRUE(boxes.Done());
    std::vector<std::string> left;
    for (const CPaletteColor& c : model.GetColorsInListOrder())
        left.push_back(c.m_mfgCode);
    EXPECT_EQ(left, (std::vector<std::string>{"K01", "K02", "K04", "K07", "K08", "K09", "K11", "K12"}));

    // The check box off selects nothing, on again every marked row.
    platform::uitest::XClickAt(OverControl(*group, tintarium::CGroupActionDlg::IDC_SELECT_MARKED));
    EXPECT_TRUE(platform::uitest::PumpUntil([&] { return agree(0); })) << count();
    platform::uitest::XClickAt(OverControl(*group, tintarium::CGroupActionDlg::IDC_SELECT_MARKED));
    EXPECT_TRUE(platform::uitest::PumpUntil([&] { return agree(8); })) << count();
    click(0, {}, 1);
    shots.Take("one-selected");
    platform::uitest::XClickAt(OverControl(*group, IDCANCEL));
    ASSERT_TRUE(platform::uitest::PumpUntil(
        [&] { return platform::uitest::ShownTopLevel<tintarium::CGroupActionDlg>() == nullptr; }));
}

// A toolbar button's tooltip does not stay over a dialog that opens while the pointer rests on the button, nor
// come back over it.
TEST(Journeys, TintariumToolbarTipGoesWhenADialogOpens) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    CJourneyHome home("tintarium-toolbar-tip");
    CStrictBoxes boxes;
    CEditorOnPalette editor(home);
    ASSERT_NE(editor.Get(), nullptr);
    wxToolBar* toolbar = nullptr;
    for (wxWindow* child : editor->GetChildren())
        if (auto* bar = dynamic_cast<wxToolBar*>(child))
            toolbar = bar;
    ASSERT_NE(toolbar, nullptr);
    Settle();
    // The first button, "Новая".
    const CPoint onButton = platform::uitest::ScreenPoint(toolbar, CPoint(14, toolbar->GetClientSize().y / 2));
    platform::uitest::XFocus(editor.Get());
    platform::uitest::XMoveTo(CPoint(onButton.x + 3, onButton.y));
    platform::uitest::XMoveTo(onButton);
    ASSERT_TRUE(platform::uitest::PumpUntil([] { return platform::uitest::IsTooltipShown(); }))
        << "the pointer resting on the button shows its tip";
    bool tipOverDialog = true;
    {
        CDialogScript script;
        script.When(tintarium::CCustShortcutKeyDlg::kTemplate)
            .Then([&](platform::uitest::IModalWindow&) {
                // Nor does it come back with the pointer nudged on the button behind the dialog.
                tipOverDialog = !platform::uitest::PumpUntil([] { return !platform::uitest::IsTooltipShown(); }) ||
                                platform::uitest::TipShowsAfterANudge(onButton);
            })
            .Press(IDCANCEL);
        // Sent as its menu sends it, the pointer still on the button (a click on the menu would move it).
        platform::uitest::PostCommand(editor.Get(), ID_SHORTCUT_KEYS); // Настройки > Горячие клавиши...
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_FALSE(tipOverDialog) << "the dialog opened with the tip still over it";
}

// A column dragged in the column chooser with the mouse, through the X server as a person's slow drag, lands in
// front of the row it is let go over: from the other columns onto the second used one, and the first used one
// onto the fourth. The dialog shows each move, and after OK the colour list shows the chosen columns.
TEST(Journeys, TintariumColumnDroppedOnARowGoesInFrontOfIt) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    CJourneyHome home("tintarium-column-drop");
    CStrictBoxes boxes;
    CScreenshots shots("tintarium-column-drop");
    CEditorOnPalette editor(home);
    ASSERT_NE(editor.Get(), nullptr);
    using Dlg = tintarium::CSelectDisplayingColumnsDlg;
    const auto first = ColumnTitles({tintarium::COLUMN_MFG, tintarium::COLUMN_INDEX, tintarium::COLUMN_DESCRIPTION,
                                     tintarium::COLUMN_GLOSS, tintarium::COLUMN_ARTICLE, tintarium::COLUMN_MARK});
    const auto second = ColumnTitles({tintarium::COLUMN_INDEX, tintarium::COLUMN_DESCRIPTION, tintarium::COLUMN_MFG,
                                      tintarium::COLUMN_GLOSS, tintarium::COLUMN_ARTICLE, tintarium::COLUMN_MARK});
    std::vector<std::string> afterFirst, afterSecond;
    {
        CDialogScript script;
        script.When(Dlg::kTemplate)
            .Then([&](platform::uitest::IModalWindow& window) {
                auto* dialog = dynamic_cast<Dlg*>(window.GetModalWindow());
                ASSERT_NE(dialog, nullptr);
                Settle();
                auto* used = dynamic_cast<wxListCtrl*>(dialog->GetDlgItem(Dlg::IDC_USED));
                auto* other = dynamic_cast<wxListCtrl*>(dialog->GetDlgItem(Dlg::IDC_OTHER));
                ASSERT_TRUE(used != nullptr && other != nullptr);
                ASSERT_EQ(RowTitles(other).at(0), ColumnTitles({tintarium::COLUMN_INDEX}).at(0));
                // "Индекс" onto "Описание".
                platform::uitest::XDragTo(OverRow(other, 0), OverRow(used, 1));
                platform::uitest::PumpUntil([&] { return RowTitles(used) == first; });
                afterFirst = RowTitles(used);
                const std::vector<std::string> others = RowTitles(other);
                EXPECT_EQ(std::count(others.begin(), others.end(), first[1]), 0);
                shots.Take("index-used");
                // "MFG код" onto "Отблеск".
                platform::uitest::XDragTo(OverRow(used, 0), OverRow(used, 3));
                platform::uitest::PumpUntil([&] { return RowTitles(used) == second; });
                afterSecond = RowTitles(used);
                shots.Take("mfg-moved");
            })
            .Press(IDOK);
        tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_CHOOSE_COLUMNS);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(afterFirst, first);
    EXPECT_EQ(afterSecond, second);
    // The colour list's header, as the user reads it: the rows are sorted by the first column, which says so.
    std::vector<std::string> shownHeader = second;
    shownHeader[0] += " ^";
    std::vector<std::string> header;
    tintarium::CColorListCtrl* list = tintarium_uitest::ColorList(editor.Get());
    for (int i = 0; i < list->GetColumnCount(); ++i) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(i, column);
        header.push_back(column.GetText().utf8_string());
    }
    EXPECT_EQ(header, shownHeader);
}

// The override-redirect windows the X server shows over every other (pop-ups, tips, menus) and their places.
std::map<unsigned long, CRect> ShownPopUps() {
    GdkDisplay* gdk = gdk_display_get_default();
    Display* display = GDK_DISPLAY_XDISPLAY(gdk);
    std::map<unsigned long, CRect> shown;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XSync(display, False);
    gdk_x11_display_error_trap_push(gdk);
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) && children != nullptr)
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable && a.override_redirect)
                shown[children[i]] = CRect(a.x, a.y, a.x + a.width, a.y + a.height);
        }
    gdk_x11_display_error_trap_pop_ignored(gdk);
    if (children != nullptr)
        XFree(children);
    return shown;
}

// A column dragged in the chooser shows its title beside the pointer, and the list it came from stays scrolled
// where the user had it after the drop.
TEST(Journeys, TintariumColumnChooserShowsTheDraggedColumnAndKeepsItsScroll) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    CJourneyHome home("tintarium-column-drag-image");
    CStrictBoxes boxes;
    CEditorOnPalette editor(home);
    ASSERT_NE(editor.Get(), nullptr);
    using Dlg = tintarium::CSelectDisplayingColumnsDlg;
    bool imageSeen = false;
    long topBefore = -1, topAfter = -1;
    {
        CDialogScript script;
        script.When(Dlg::kTemplate)
            .Then([&](platform::uitest::IModalWindow& window) {
                auto* dialog = dynamic_cast<Dlg*>(window.GetModalWindow());
                ASSERT_NE(dialog, nullptr);
                Settle();
                auto* used = dynamic_cast<wxListCtrl*>(dialog->GetDlgItem(Dlg::IDC_USED));
                auto* other = dynamic_cast<wxListCtrl*>(dialog->GetDlgItem(Dlg::IDC_OTHER));
                ASSERT_TRUE(used != nullptr && other != nullptr);
                other->EnsureVisible(other->GetItemCount() - 1);
                Settle();
                topBefore = other->GetTopItem();
                ASSERT_GT(topBefore, 0) << "the other columns do not fill their list";
                // What the X server shows over every window before the drag: the title that follows the
                // pointer is a new one beside it.
                const std::map<unsigned long, CRect> before = ShownPopUps();
                const auto fresh = [&before] {
                    std::vector<CRect> shown;
                    for (const auto& [window, place] : ShownPopUps())
                        if (before.count(window) == 0)
                            shown.push_back(place);
                    return shown;
                };
                // Looked for at each step of the drag, each delivered to the program before the next.
                const auto look = [&] {
                    const wxPoint pointer = wxGetMousePosition();
                    for (const CRect& place : fresh())
                        imageSeen = imageSeen || (std::abs(place.left - pointer.x) < 80 &&
                                                  std::abs(place.top - pointer.y) < 80 && !place.IsRectEmpty());
                };
                const int count = other->GetItemCount();
                platform::uitest::XDragTo(OverRow(other, static_cast<int>(topBefore) + 1), OverRow(used, 1), 40, look);
                EXPECT_TRUE(platform::uitest::PumpUntil([&] { return other->GetItemCount() == count - 1; }))
                    << "the column never left the other list";
                Settle();
                topAfter = other->GetTopItem();
                EXPECT_TRUE(fresh().empty()) << "the title goes with the drop";
            })
            .Press(IDCANCEL);
        tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_CHOOSE_COLUMNS);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_TRUE(imageSeen) << "no title followed the pointer";
    EXPECT_GE(topAfter, topBefore - 1) << "the other list jumped back to its top";
}

// Columns that share the width fill the list as wide as the window is, and follow it, until the user sets a
// column's width.
TEST(Journeys, TintariumDefaultColumnsShareTheWindowsWidthHoldingTheirTexts) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    CJourneyHome home("tintarium-column-widths");
    CStrictBoxes boxes;
    CScreenshots shots("tintarium-column-widths");
    CEditorOnPalette editor(home);
    ASSERT_NE(editor.Get(), nullptr);
    tintarium::CColorListCtrl* list = tintarium_uitest::ColorList(editor.Get());
    const auto expectShared = [list](const char* when) {
        SCOPED_TRACE(when);
        Settle();
        const int rowsWidth = tintarium::ListRowsWindow(*list)->GetClientSize().x;
        // The columns fill the rows' width between them, each wide enough for its header and its cells.
        ASSERT_EQ(list->GetColumnCount(), 5);
        int total = 0;
        for (int i = 0; i < list->GetColumnCount(); ++i) {
            const int width = list->GetColumnWidth(i);
            total += width;
            wxListItem column;
            column.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(i, column);
            EXPECT_GE(width, list->GetTextExtent(column.GetText()).x + 12) << i;
            for (int item = 0; item < list->GetItemCount(); ++item)
                EXPECT_GE(width, list->GetTextExtent(list->GetItemText(item, i)).x + 8) << i << " " << item;
        }
        EXPECT_LE(total, rowsWidth);
        EXPECT_GT(total, rowsWidth - 5);
    };
    expectShared("as started");
    shots.Take("started");
    editor->SetSize(wxSize(700, 400));
    expectShared("made narrower");
    editor->SetSize(wxSize(1100, 600));
    expectShared("made wider");
    // A column the user widened by dragging its header's edge: every width stays as it is from then on.
    ASSERT_TRUE(platform::uitest::AwaitReachable(list));
    const int widened = list->GetColumnWidth(0) + 60;
    const CPoint edge = HeaderEdge(list, 0);
    platform::uitest::XDragTo(edge, CPoint(edge.x + 60, edge.y));
    ASSERT_TRUE(platform::uitest::PumpUntil([&] { return list->GetColumnWidth(0) == widened; }))
        << "the drag made the first column " << list->GetColumnWidth(0) << " wide";
    const int second = list->GetColumnWidth(1);
    editor->SetSize(wxSize(800, 500));
    Settle();
    EXPECT_EQ(list->GetColumnWidth(0), widened);
    EXPECT_EQ(list->GetColumnWidth(1), second);
}

// The Open dialog shows its own icon; the editor's window keeps its own.
TEST(Journeys, TintariumOpenDialogLeavesTheWindowsIcon) {
    CJourneyHome home("tintarium-open-icon");
    CStrictBoxes boxes;
    CEditorOnPalette editor(home);
    ASSERT_NE(editor.Get(), nullptr);
    const int windowIcon = IconWidth(editor.Get());
    ASSERT_EQ(windowIcon, 32);
    int chooserIcon = 0;
    platform::uitest::CScriptedCommonDialogs dialogs;
    const std::string palette = platform::Cp1251ToUtf8(editor.Palette());
    dialogs.ChooseFiles({palette}, 0, {palette}, [&chooserIcon](wxWindow* panel, const std::string&) {
        if (auto* chooser = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(panel)))
            chooserIcon = IconWidth(chooser);
    });
    tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_FILE_OPEN_PALETTE);
    EXPECT_TRUE(dialogs.Done());
    EXPECT_EQ(chooserIcon, 16);
    EXPECT_EQ(IconWidth(editor.Get()), windowIcon);
}

// The PDF layout's colour column shows each element's colour over the whole cell, and a colour chosen with
// "Цвет..." shows in the selected row's cell.
TEST(Journeys, TintariumPdfLayoutColourColumnShowsEachElementsColour) {
    CJourneyHome home("tintarium-pdf-layout-colours");
    CStrictBoxes boxes;
    CScreenshots shots("tintarium-pdf-layout-colours");
    CEditorOnPalette editor(home);
    ASSERT_NE(editor.Get(), nullptr);
    {
        tintarium::CPaletteExportData layout;
        layout.Load();
        for (int e = 0; e < tintarium::CPaletteExportData::ElementCount; ++e)
            layout.m_elements[static_cast<size_t>(e)].m_color = RGB(kJourneyColors[e].r, kJourneyColors[e].g,
                                                                    kJourneyColors[e].b);
        ASSERT_TRUE(layout.Save());
    }
    // Each row's colour cell as the screen shows it, near both of its ends.
    auto expectCells = [&shots](platform::uitest::IModalWindow& window, const std::vector<COLORREF>& colors,
                                const std::string& step) {
        auto* list = dynamic_cast<wxListCtrl*>(
            platform::uitest::ScriptControl(window, tintarium::CPdfLayoutDlg::IDC_ELEMENTS));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetItemCount(), static_cast<int>(colors.size()));
        // Each cell's sample points on the screen, with the colour they must show.
        std::vector<std::pair<wxPoint, COLORREF>> samples;
        for (int item = 0; item < list->GetItemCount(); ++item) {
            wxRect cell;
            ASSERT_TRUE(list->GetSubItemRect(item, 3, cell));
            EXPECT_GT(cell.width, 40) << "the whole cell, not a small picture";
            for (const wxPoint inside : {wxPoint(cell.x + 3, cell.y + 2), wxPoint(cell.GetRight() - 3, cell.y + 2),
                                         wxPoint(cell.x + cell.width / 2, cell.GetBottom() - 1)})
                samples.emplace_back(list->ClientToScreen(inside), colors[static_cast<size_t>(item)]);
        }
        // The colour dialog just closed over the list.
        ScreenShows(samples);
        wxImage screen;
        ASSERT_TRUE(screen.LoadFile(wxString::FromUTF8(shots.Take(step).string()), wxBITMAP_TYPE_PNG));
        for (size_t i = 0; i < samples.size(); ++i) {
            SCOPED_TRACE(step + " row " + std::to_string(i / 3));
            const wxPoint at = samples[i].first;
            EXPECT_EQ(RGB(screen.GetRed(at.x, at.y), screen.GetGreen(at.x, at.y), screen.GetBlue(at.x, at.y)),
                      samples[i].second);
        }
    };
    std::vector<COLORREF> colors;
    for (int e = 0; e < tintarium::CPaletteExportData::ElementCount; ++e)
        colors.push_back(RGB(kJourneyColors[e].r, kJourneyColors[e].g, kJourneyColors[e].b));
    COLORREF chosen = 0;
    CDialogScript script;
    script.When(tintarium::CPdfLayoutDlg::kTemplate)
        .Then([&](platform::uitest::IModalWindow& window) { expectCells(window, colors, "opened"); })
        .Press(tintarium::CPdfLayoutDlg::IDC_COLOR)
        .Then([&](platform::uitest::IModalWindow& window) {
            PumpEvents();
            colors[0] = chosen;
            expectCells(window, colors, "colour-chosen");
        })
        .Press(IDCANCEL);
    script.When(CMyColorDialog::kTemplateId)
        .Then([&](platform::uitest::IModalWindow& window) {
            auto* dialog = dynamic_cast<CMyColorDialog*>(window.GetModalWindow());
            ASSERT_NE(dialog, nullptr);
            CAsButton* button = controls_uitest::PaletteButton(window.GetModalWindow(), 5);
            ASSERT_NE(button, nullptr);
            chosen = controls_uitest::ShownButtonColor(button);
            ASSERT_TRUE(platform::uitest::HasXInput());
            platform::uitest::XClickAt(platform::uitest::ScreenPoint(button, CPoint(3, 3)));
            // The picker's sample shows the clicked colour.
            auto* sample = platform::uitest::ChildOf<CSampleColor>(window.GetModalWindow());
            ASSERT_NE(sample, nullptr);
            EXPECT_TRUE(platform::uitest::PumpUntil([&] { return sample->GetColor() == chosen; }));
        })
        .Press(IDOK);
    tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_PALETTE_PDF);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_NE(chosen, colors[1]);
}

// A colour captured with the hot key: the capture window hides for the colour dialog and shows again. Until the
// pointer moves on, the new row stays selected and the remembered colour stays the one that was added.
TEST(Journeys, TintariumCaptureShownAgainKeepsTheAddedRowAndTheColour) {
    CJourneyHome home("tintarium-capture-again");
    CStrictBoxes boxes;
    CScreenshots shots("tintarium-capture-again");
    CEditorOnPalette editor(home);
    ASSERT_NE(editor.Get(), nullptr);
    ASSERT_TRUE(platform::uitest::HasXInput());
    tintarium::CColorListModel& model = tintarium_uitest::ColorList(editor.Get())->GetModel();
    // The colour column first: the capture window stands over the list's right part.
    model.SetColumns(
        {{tintarium::COLUMN_SWATCH, -7}, {tintarium::COLUMN_MFG, -7}, {tintarium::COLUMN_DESCRIPTION, -7}});
    tintarium_uitest::ColorList(editor.Get())->ApplyViewParameters();
    editor->ListChanged();
    editor->SelectRow(0);
    PumpEvents();
    tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_CAPTURE_COLOR);
    ASSERT_NE(platform::uitest::ShownTopLevel<tintarium::CEyeDropperAreaDlg>(), nullptr);
    PumpEvents();
    // The pointer over the blue row's colour cell.
    const wxRect cell = SwatchCell(tintarium_uitest::ColorList(editor.Get()), 2);
    ASSERT_FALSE(cell.IsEmpty());
    const wxPoint at = tintarium_uitest::ColorList(editor.Get())->ClientToScreen(wxPoint(cell.x + 20, cell.y + cell.height / 2));
    ASSERT_FALSE(platform::uitest::ShownTopLevel<tintarium::CEyeDropperAreaDlg>()->GetScreenRect().Contains(at));
    const COLORREF blue = RGB(kJourneyColors[2].r, kJourneyColors[2].g, kJourneyColors[2].b);
    platform::uitest::XMoveTo(CPoint(at.x, at.y));
    EXPECT_TRUE(platform::uitest::PumpUntil([&] { return CapturedShown() == blue; }));
    EXPECT_EQ(model.GetSelectedMfgCode(), "B3");
    shots.Take("sampled");
    CDialogScript script;
    script.When(tintarium::CColorDlg::kTemplate)
        .Type(tintarium::CColorDlg::IDC_MFG, "N6")
        .Then([&](platform::uitest::IModalWindow& window) {
            shots.Take("dialog");
            // OK clicked with the mouse: the pointer is left where the button was.
            wxWindow* ok = platform::uitest::ScriptControl(window, IDOK);
            ASSERT_NE(ok, nullptr);
            platform::uitest::XClickAt(platform::uitest::ScreenPoint(ok));
            platform::uitest::PumpUntil([&] { return !window.IsModalRunning(); });
        });
    // The colour is the blue row's: the editor asks whether to add it all the same.
    script.Answers({IDYES});
    platform::uitest::XPressKey(WXK_F1);
    EXPECT_TRUE(platform::uitest::PumpUntil([&] { return model.GetItemCount() == 6; }));
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(script.Recorder().Boxes().size(), 1u);
    EXPECT_NE(Utf8(script.Recorder().Boxes()[0].text).find("<B3>"), std::string::npos);
    shots.Take("shown-again");
    EXPECT_EQ(model.GetSelectedItem(), 3);
    EXPECT_EQ(CapturedShown(), blue);
    tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_CAPTURE_COLOR);
    PumpEvents();
}

// The capture over the editor's own long list: the row pointed at has the colour of the first row, which is
// selected as the nearest, but the list stays where it is, so the pointer stays on the rows the user points at
// and the capture takes their colours.
TEST(Journeys, TintariumCaptureOverItsOwnListKeepsTheRowsUnderThePointer) {
    CJourneyHome home("tintarium-capture-own-list");
    CStrictBoxes boxes;
    ASSERT_TRUE(platform::uitest::HasXInput());
    constexpr int kRows = 200, kTwin = 150;
    const auto colorOf = [](int row) {
        const int r = row == kTwin ? 0 : row;
        return RGB(r, 255 - r, 128);
    };
    {
        tintarium::CColorSet palette;
        for (int row = 0; row < kRows; ++row) {
            const COLORREF color = colorOf(row);
            palette.AddColor(tintarium::MakeNewColor(CRgbColor(GetRValue(color), GetGValue(color), GetBValue(color)),
                                                     "C" + std::to_string(row), row + 1));
        }
        ASSERT_TRUE(palette.SaveFile(CJourneyHome::Cp(home.Files() / "Long.bpl")));
    }
    CEditorOnPalette editor(CJourneyHome::Cp(home.Files() / "Long.bpl"));
    ASSERT_NE(editor.Get(), nullptr);
    tintarium::CColorListModel& model = tintarium_uitest::ColorList(editor.Get())->GetModel();
    model.SetColumns(
        {{tintarium::COLUMN_SWATCH, -7}, {tintarium::COLUMN_MFG, -7}, {tintarium::COLUMN_DESCRIPTION, -7}});
    tintarium_uitest::ColorList(editor.Get())->ApplyViewParameters();
    editor->ListChanged();
    editor->ScrollRowToTop(kTwin - 3);
    PumpEvents();
    const long top = tintarium_uitest::ColorList(editor.Get())->GetTopItem();
    ASSERT_GT(top, 0);
    tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_CAPTURE_COLOR);
    ASSERT_NE(platform::uitest::ShownTopLevel<tintarium::CEyeDropperAreaDlg>(), nullptr);
    PumpEvents();
    // The middle of a row's colour cell on the screen.
    const auto pointAt = [&](int row) {
        const wxRect cell = SwatchCell(tintarium_uitest::ColorList(editor.Get()), row);
        return tintarium_uitest::ColorList(editor.Get())->ClientToScreen(wxPoint(cell.x + 20, cell.y + cell.height / 2));
    };
    const wxPoint twin = pointAt(kTwin), next = pointAt(kTwin + 1);
    ASSERT_FALSE(platform::uitest::ShownTopLevel<tintarium::CEyeDropperAreaDlg>()->GetScreenRect().Contains(twin));
    // Onto the twin row, then the row below it and back, as a hand moves over the list.
    for (const auto& [at, row] : {std::pair{twin, kTwin}, std::pair{next, kTwin + 1}, std::pair{twin, kTwin}}) {
        platform::uitest::XMoveTo(CPoint(at.x, at.y));
        EXPECT_TRUE(platform::uitest::PumpUntil([&] { return CapturedShown() == colorOf(row); }))
            << "row " << row << " pointed at, the capture took " << std::hex << CapturedShown();
        EXPECT_EQ(tintarium_uitest::ColorList(editor.Get())->GetTopItem(), top) << "the list scrolled under the pointer";
    }
    // The nearest palette colour is selected all the same: the first row's.
    EXPECT_EQ(model.GetSelectedMfgCode(), "C0");
    tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_CAPTURE_COLOR);
    PumpEvents();
}

} // namespace

// The import's own chooser, the one the program shows: the file's name typed into it and Return pressed through the
// X server, as a person does it. The list shows the imported colours at once, with no mouse moved over it.
TEST(Journeys, TintariumImportsACsvNamedAndConfirmedWithReturnInTheChooser) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    CJourneyHome home("tintarium-csv-return");
    CStrictBoxes boxes;
    CEditorOnPalette editor(home);
    ASSERT_NE(editor.Get(), nullptr);
    const PaletteEntry imported[] = {{"1", 10, 120, 250}, {"2", 250, 120, 10}, {"3", 90, 200, 90}};
    const fs::path csv = home.Files() / "imported.csv";
    {
        std::ofstream file(csv, std::ios::binary);
        for (const PaletteEntry& e : imported)
            file << int(e.r) << ';' << int(e.g) << ';' << int(e.b) << ";\n";
    }
    tintarium::CColorListModel& model = tintarium_uitest::ColorList(editor.Get())->GetModel();
    model.SetColumns(
        {{tintarium::COLUMN_MFG, -7}, {tintarium::COLUMN_SWATCH, -7}, {tintarium::COLUMN_DESCRIPTION, -7}});
    tintarium_uitest::ColorList(editor.Get())->ApplyViewParameters();
    editor->ListChanged();
    Settle();
    // The program started from the user's files: the chooser opens there, among files. (A chooser opened on an
    // empty folder did not take the typed path.)
    const fs::path started = fs::current_path();
    fs::current_path(home.Files());
    const std::shared_ptr<void> back(nullptr, [&started](void*) { fs::current_path(started); });

    // The chooser GTK shows: the path typed into its location and Return pressed, as a person names a file.
    struct CTypedAndConfirmed : platform::uitest::IChooserAnswers {
        std::string path;
        bool typed = false;
        void AnswerFile(wxFileDialog& chooser) override {
            typed = platform::uitest::TypeIntoChooser(chooser, path);
            if (!typed)
                return;
            platform::uitest::XPressKey(WXK_RETURN);
            platform::uitest::PumpUntil([&chooser] { return !chooser.IsModal(); }, 20000);
        }
        void AnswerFolder(wxDirDialog&) override { ADD_FAILURE() << "a folder chooser"; }
    } answers;
    answers.path = csv.string();
    const auto answering = platform::uitest::AnswerChoosers(&answers);
    tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_FILE_IMPORT_CSV);
    ASSERT_TRUE(answers.typed) << "the chooser never took the typed name";
    ASSERT_EQ(tintarium_uitest::ColorList(editor.Get())->GetItemCount(), 3) << "the chooser did not take the typed name";
    // Each cell's middle on the screen, with its colour: the chooser just closed over the list.
    std::vector<std::pair<wxPoint, COLORREF>> samples;
    for (int item = 0; item < 3; ++item) {
        const wxRect cell = SwatchCell(tintarium_uitest::ColorList(editor.Get()), item);
        ASSERT_FALSE(cell.IsEmpty());
        samples.emplace_back(tintarium_uitest::ColorList(editor.Get())->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2),
                             RGB(imported[item].r, imported[item].g, imported[item].b));
    }
    ScreenShows(samples);
    const wxImage list = WindowOnScreen(tintarium_uitest::ColorList(editor.Get()), home);
    ASSERT_TRUE(list.IsOk());
    for (int item = 0; item < 3; ++item) {
        SCOPED_TRACE(item);
        // The list window's own picture: its client area starts at its border.
        const wxPoint at = samples[static_cast<size_t>(item)].first - tintarium_uitest::ColorList(editor.Get())->GetScreenPosition();
        EXPECT_EQ(list.GetRed(at.x, at.y), imported[item].r);
        EXPECT_EQ(list.GetGreen(at.x, at.y), imported[item].g);
        EXPECT_EQ(list.GetBlue(at.x, at.y), imported[item].b);
    }
}

// The line under the palette chooser's preview that tells the selected palette's kind, count and head.
wxStaticText* PreviewLine(wxWindow* window) {
    if (auto* label = dynamic_cast<wxStaticText*>(window);
        label != nullptr && label->GetLabel().utf8_string().find("цветов") != std::string::npos)
        return label;
    for (wxWindow* child : window->GetChildren())
        if (wxStaticText* label = PreviewLine(child))
            return label;
    return nullptr;
}

// The palette chooser the program shows, a long palette selected in it with the keyboard: the line under its
// preview shows its whole text, on as many lines as it needs.
TEST(Journeys, TintariumOpenPreviewLineShowsItsWholeText) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    CJourneyHome home("tintarium-open-preview");
    CStrictBoxes boxes;
    CScreenshots shots("tintarium-open-preview");
    CEditorOnPalette editor(home);
    ASSERT_NE(editor.Get(), nullptr);
    // Beside the opened palette, where the chooser starts, and first in its list.
    const std::string folder = Utf8(editor.Palette().substr(0, editor.Palette().rfind('/')));
    fs::copy_file(fs::path(STITCHORA_BIN_DIR) / "Palettes/Bead/Delica.bpl", fs::path(folder) / "Delica.bpl");
    platform::uitest::CChoosersLeftOpen realChooser;
    platform::uitest::CChooserSpy spy;
    std::string line;
    bool whole = false;
    int lines = 0;
    bool done = false;
    wxTimer driver;
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxFileDialog* chooser = spy.Chooser();
        if (done || chooser == nullptr || !chooser->IsShown())
            return;
        done = true;
        driver.Stop();
        if (GdkWindow* gdk = gtk_widget_get_window(chooser->GetHandle()))
            XSetInputFocus(GDK_WINDOW_XDISPLAY(gdk), GDK_WINDOW_XID(gdk), RevertToParent, CurrentTime);
        Settle();
        wxWindow* panel = chooser->GetExtraControl();
        wxStaticText* label = nullptr;
        for (int key = 0; key < 6 && line.find("1103") == std::string::npos; ++key) {
            platform::uitest::XPressKey(key == 0 ? WXK_HOME : WXK_DOWN);
            platform::uitest::PumpUntil([&] {
                label = panel != nullptr ? PreviewLine(panel) : nullptr;
                line = label != nullptr ? label->GetLabel().utf8_string() : std::string();
                return line.find("1103") != std::string::npos;
            }, 1000);
        }
        if (label != nullptr) {
            Settle();
            shots.Take("delica-selected");
            // Every line of the label fits its width, and the label is as high as its lines.
            whole = true;
            const wxString text = label->GetLabel();
            wxArrayString parts = wxSplit(text, '\n', '\0');
            lines = static_cast<int>(parts.size());
            for (const wxString& part : parts)
                whole = whole && label->GetTextExtent(part).x <= label->GetClientSize().x;
            whole = whole && lines * label->GetCharHeight() <= label->GetClientSize().y;
            whole = whole && panel->GetScreenRect().Contains(label->GetScreenRect());
        }
        platform::uitest::XPressKey(WXK_ESCAPE);
    });
    wxTimer rescue;
    rescue.Bind(wxEVT_TIMER, [&spy](wxTimerEvent&) {
        if (wxFileDialog* chooser = spy.Chooser())
            chooser->EndModal(wxID_CANCEL);
    });
    driver.Start(300);
    rescue.StartOnce(30000);
    tintarium_uitest::ChooseEditorMenu(editor.Get(), ID_FILE_OPEN_PALETTE);
    rescue.Stop();
    ASSERT_TRUE(done) << "the chooser never showed";
    // The head text of the palette, up to its version, the line's breaks read as the spaces they stand for.
    std::replace(line.begin(), line.end(), '\n', ' ');
    EXPECT_NE(line.find("Mireli and spool palette. 5.01. 22 Jule 2012"), std::string::npos) << line;
    EXPECT_TRUE(whole) << lines << " lines: " << line;
}
