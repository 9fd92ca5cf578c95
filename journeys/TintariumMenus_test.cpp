// Tintarium's menu bar used with the mouse through the X server, a palette open: each menu greys only what needs a
// selected row or a second editor, and each command it offers, clicked, does something a person notices.
#include "journeys/MenuByMouse.h"
#include "journeys/wiring/WiringSupport.h"

#include "palette/PaletteFiles.h"
#include "palette_editor/ui/MainFrame.h"
#include "palette_editor/ui/testing/ColorListWindow.h"
#include "palette_editor/ui/testing/EditorMenus.h"
#include "platform/Files.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/QZ_RU.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <sstream>

namespace tintarium_menus_test {

using namespace journey;
namespace ui = platform::uitest;

// The editor started on the journeys' palette, and closed without asking.
class CEditor {
public:
    explicit CEditor(const CString& palette) : m_frame(StartTintariumOn(m_hooks, palette)) {}
    ~CEditor() {
        if (m_frame != nullptr) {
            m_frame->Close(true);
            ui::PumpEvents();
        }
        m_hooks.Clear();
        ui::PumpEvents();
    }
    tintarium::CMainFrame* Frame() const { return m_frame; }
    COfficeMenuBar* Bar() const { return wiring::FindChild<COfficeMenuBar>(m_frame); }

private:
    platform::HookSet m_hooks;
    tintarium::CMainFrame* m_frame = nullptr;
};

// A row of the list clicked with the mouse.
void ClickRow(tintarium::CMainFrame* frame, int row) {
    wxListCtrl* list = tintarium_uitest::ColorList(frame);
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(row, rect));
    ui::XClickAt(ui::ScreenPoint(list, CPoint(40, rect.y + rect.height / 2)));
    ASSERT_TRUE(ui::PumpUntil([&] { return list->GetItemState(row, wxLIST_STATE_SELECTED) != 0; }));
}

// What a person sees of the editor: its windows and bars, its title and the rows' texts.
std::string Seen(tintarium::CMainFrame* frame) {
    std::ostringstream seen;
    WriteShownWindows(frame, seen);
    seen << frame->GetTitle().utf8_string() << ' ';
    wxListCtrl* list = tintarium_uitest::ColorList(frame);
    seen << list->GetItemCount() << ' ';
    for (long row = 0; row < std::min(list->GetItemCount(), 40); ++row)
        for (int column = 0; column < list->GetColumnCount(); ++column)
            seen << list->GetItemText(row, column).utf8_string() << '|';
    return seen.str();
}

// The commands of an open level where the editor's menu (as it loads it) places them, offered or greyed as the
// pop-up drew them.
void ReadDrawnLevel(COfficeMenuPopup& popup, CMSOfficeMenu& menu, int title, int row, std::vector<MenuEntry>& entries) {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const CMSOfficeMenuItem* item = menu.GetItem(i);
        const UINT id = menu.GetMenuItemID(i);
        if (item == nullptr || item->IsSeparator() || id == 0 || id == UINT(-1) || menu.GetSubMenu(i) != nullptr)
            continue;
        const bool offered = !tintarium_uitest::DrawnGreyed(popup, i);
        entries.push_back({id, title, row < 0 ? i : row, row < 0 ? -1 : i, offered, false});
    }
}

// Every title's menu opened by a click, with the sub-menus its rows open: each command, and whether its menu drew
// it offered.
std::vector<MenuEntry> OpenEveryMenuAsDrawn(COfficeMenuBar* bar) {
    CMSOfficeMenu menus;
    EXPECT_TRUE(tintarium_uitest::LoadEditorMenus(menus));
    return OpenEveryMenu(bar, menus, ReadDrawnLevel);
}

// The journeys' palette, written into the user's palette folder.
CString JourneyPalette(const CJourneyHome& home) {
    EXPECT_TRUE(WriteJourneyPalettes(home.Files() / "Journey.txt"));
    CString folder;
    EXPECT_TRUE(GetPaletteKindFolder(folder, 0));
    return folder + "/Kelvra.bpl";
}

// The commands that need a selected row, and those that need a second editor.
const std::set<UINT> kNeedRow = {ID_EDIT_COLOR, ID_DELETE_COLOR};
const std::set<UINT> kNeedEditor = {ID_COPY_COLOR_TO_INSTANCE, ID_COPY_PALETTE_TO_INSTANCE};

TEST(TintariumMenus, EachMenuGreysOnlyWhatNeedsARowOrASecondEditor) {
    if (!ui::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    CJourneyHome home("tintarium-menus");
    CAskedCounter asked;
    CEditor editor(JourneyPalette(home));
    ASSERT_NE(editor.Frame(), nullptr);
    ASSERT_GT(tintarium_uitest::ColorList(editor.Frame())->GetItemCount(), 2);
    for (const bool row : {false, true}) {
        SCOPED_TRACE(row ? "a row selected" : "no row selected");
        if (row)
            ClickRow(editor.Frame(), 1);
        const std::vector<MenuEntry> entries = OpenEveryMenuAsDrawn(editor.Bar());
        for (const MenuEntry& entry : entries) {
            const bool offered = kNeedEditor.count(entry.id) == 0 && (row || kNeedRow.count(entry.id) == 0);
            EXPECT_EQ(entry.enabled, offered) << "command " << entry.id;
        }
    }
    EXPECT_EQ(asked.asked, 0) << "opening the menus asks nothing";
}

constexpr UINT kMarkAll = ID_MARK_ALL;

TEST(TintariumMenus, EachOfferedCommandClickedActs) {
    if (!ui::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    CJourneyHome home("tintarium-menus-chosen");
    const CString palette = JourneyPalette(home);
    const fs::path path(platform::ToOsPath(palette));
    CAskedCounter asked;
    auto editor = std::make_unique<CEditor>(palette);
    ASSERT_NE(editor->Frame(), nullptr);
    ClickRow(editor->Frame(), 1);
    const std::vector<MenuEntry> entries = OpenEveryMenuAsDrawn(editor->Bar());
    for (const MenuEntry& entry : entries) {
        // Quitting has its own tests; every colour of the journeys' palette is marked already.
        if (!entry.enabled || entry.id == ID_APP_EXIT || entry.id == kMarkAll)
            continue;
        SCOPED_TRACE(entry.id);
        fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
        const fs::file_time_type written = fs::last_write_time(path);
        const std::string before = Seen(editor->Frame());
        const int askedBefore = asked.asked;
        bool changed = false;
        {
            ui::CScriptedCommonDialogs files;
            files.CancelFileDialog();
            files.CancelFileDialog();
            ASSERT_TRUE(ChooseByMouse(editor->Bar(), entry)) << "the menu opened and closed";
            ui::PumpUntil([&] {
                return asked.asked != askedBefore || Seen(editor->Frame()) != before ||
                       !files.FileRequests().empty() || fs::last_write_time(path) != written;
            });
            changed = Seen(editor->Frame()) != before;
            EXPECT_TRUE(changed || asked.asked != askedBefore || !files.FileRequests().empty() ||
                        fs::last_write_time(path) != written)
                << "command " << entry.id << " clicked in its menu did nothing a person notices";
        }
        if (changed) {
            // Back to the palette as it was, its second row selected.
            editor.reset();
            editor = std::make_unique<CEditor>(palette);
            ASSERT_NE(editor->Frame(), nullptr);
            ClickRow(editor->Frame(), 1);
        }
    }
}

} // namespace tintarium_menus_test
