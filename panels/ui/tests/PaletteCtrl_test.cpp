// The palette control in a test dialog under the X server: 300 colours sorted by a header click, the corner
// button stepping report, list and tiles with rows and selection kept, Ctrl + right click, the column chooser's
// drags, and a greyed control passing only its right clicks on.

#include "controls/ui/StyleButtonWindows.h"
#include "controls/ui/testing/StyleButtonLook.h"
#include "foundation/StringResources.h"
#include "palette/ColorCellText.h"
#include "palette/ColorSet.h"
#include "panels/ColorListRecord.h"
#include "panels/ColorTilePainting.h"
#include "panels/ui/ColorListBox.h"
#include "panels/ui/ColorListBoxParDlg.h"
#include "foundation/ui/RegisteredMessages.h"
#include "panels/ui/ColorListCtrl.h"
#include "panels/ui/ColorListCtrlDrag.h"
#include "panels/ui/ColumnChooserDlg.h"
#include "panels/ui/PaletteCtrl.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/listctrl.h>

using platform::uitest::IModalWindow;
using platform::uitest::CDialogScript;
using platform::uitest::KeyState;
using platform::uitest::PumpEvents;
using platform::uitest::SendMouse;

namespace {

// More than 256, so the byte casts in Palette wrap round: colours 256 to 299 repeat the components
// of colours 0 to 43. The codes 1000 to 1299 stay distinct.
constexpr int kColours = 300;

// Every test starts with the control in its report view, filled in stored order, so row i shows
// palette index i with the code 1000 + i until something sorts or moves the rows. Tests that
// reorder rows compare palette indices, which stay with their colour, and use row positions only
// where the place itself matters.
class PaletteCtrlWindow : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_store.Add(platform::testing::OwnSettingsStore());
        CColorListData params(0);
        // The columns are saved under the control's name before it is constructed, so that it
        // opens with them. The widths matter to the clicks: at 100 pixels each, x = 150 falls on
        // the count's header and x = 20 in the code's column.
        params.m_columns = {{COLUMN_MFG_CODE, 100}, {COLUMN_COUNT, 100}, {COLUMN_NICK, 100}};
        params.m_keepSelection = 1;
        SaveColorListViewParams("TestPalette", params);
        dialog = new wxDialog(nullptr, wxID_ANY, wxASCII_STR("palette"), wxDefaultPosition, wxSize(560, 400));
        palette = std::make_unique<CPaletteCtrl>("TestPalette", true, 0);
        const CRect rect(5, 5, 505, 325);
        ASSERT_TRUE(palette->Create(dialog, 1338, rect));
        corner = palette->CreateCornerButtonAt(rect);
        dialog->Show();
        set = Palette();
        palette->SetColorSet(set, LIST_MODE_STORED_ORDER, nullptr);
        PumpEvents();
    }
    void TearDown() override {
        // The control goes before the dialog that holds its windows. Destroying a wxWidgets dialog
        // is put off until events are handled, hence the pump, and the store's hooks stay in place
        // until the windows are gone.
        palette.reset();
        dialog->Destroy();
        PumpEvents();
        m_store.Clear();
        WithProgramStrings::TearDown();
    }
    static CColorSet Palette() {
        CColorSet s;
        for (int i = 0; i < kColours; ++i) {
            // The count is (i * 37) % 101, which gives 0, 37, 74, 10 for the first four colours.
            // It takes 101 different values and then repeats, so stored order is not count order
            // and colours i and i + 101 tie.
            CPaletteColor c(CRgbColor(static_cast<BYTE>(i * 7), static_cast<BYTE>(255 - i % 256), static_cast<BYTE>(i)),
                            std::to_string(1000 + i).c_str(), static_cast<DWORD>((i * 37) % 101));
            c.m_index = i;
            s.AddColor(c);
        }
        return s;
    }
    // The palette index and the row of the selection, as the programs read it; -1 without one.
    int SelectedIndex() const {
        std::vector<int> indices;
        palette->GetSelectedIndices(indices);
        return indices.empty() ? -1 : indices.front();
    }
    // A row number, which changes when the rows are sorted or dragged, while SelectedIndex goes on
    // naming the same colour.
    int SelectedPosition() const {
        std::vector<int> positions;
        palette->GetSelectedPositions(positions);
        return positions.empty() ? -1 : positions.front();
    }
    // The palette indices of the shown rows, in order.
    std::vector<int> ShownIndices() const {
        std::vector<int> indices;
        for (int i = 0; i < palette->GetCount(); ++i)
            indices.push_back(palette->GetRowIndex(i));
        return indices;
    }
    // One press and release steps the view mode by one: 0 is the report, 1 the list, 2 the tiles,
    // then 0 again.
    void ClickCorner() {
        SendMouse(corner, wxEVT_LEFT_DOWN, CPoint(4, 4));
        SendMouse(corner, wxEVT_LEFT_UP, CPoint(4, 4));
        PumpEvents();
    }
    // The point lies in the first column, just under the row's top edge. The rectangle is asked
    // for at each call, so a test should take the point after whatever scrolls or moves the rows.
    CPoint RowPoint(int item) const {
        CRect rect;
        palette->GetColorListCtrl()->GetItemRect(item, &rect);
        return CPoint(20, rect.top + 2);
    }

    platform::HookSet m_store;
    wxDialog* dialog = nullptr;
    std::unique_ptr<CPaletteCtrl> palette;
    CStyleButton* corner = nullptr;
    CColorSet set;
};

} // namespace

TEST_F(PaletteCtrlWindow, HeaderClickSortsThreeHundredColours) {
    CColorListCtrl* list = palette->GetColorListCtrl();
    ASSERT_EQ(palette->GetCount(), kColours);
    // Code 1042 is palette index 42, with the count 1554 - 15 * 101 = 39. It is selected before
    // the sort so that the sort has to carry the selection along.
    palette->SelectMfg("1042");
    SendMouse(list, wxEVT_LEFT_DOWN, CPoint(150, 3)); // the count's header
    PumpEvents();
    // The click sorts by falling count. Equal neighbours are allowed, because counts repeat every
    // 101 colours.
    for (int i = 1; i < kColours; ++i)
        ASSERT_GE(palette->GetRow(i - 1)->m_count, palette->GetRow(i)->m_count) << i;
    // Every row still answers its own palette index, and the selected colour stays selected.
    for (int i = 0; i < kColours; ++i)
        ASSERT_EQ(palette->GetRow(i)->m_mfgCode, set.m_colors[static_cast<size_t>(palette->GetRowIndex(i))].m_mfgCode);
    EXPECT_EQ(SelectedIndex(), 42);
}

TEST_F(PaletteCtrlWindow, CornerButtonCyclesKeepingRowsAndSelection) {
    SendMouse(palette->GetColorListCtrl(), wxEVT_LEFT_DOWN, CPoint(150, 3)); // sorted by count first
    PumpEvents();
    palette->SelectMfg("1077");
    // Taken after the sort, so it differs from stored order. A view that refilled itself from the
    // palette instead of keeping the rows would fail the comparisons below.
    const std::vector<int> order = ShownIndices();
    ASSERT_EQ(palette->GetViewMode(), 0);

    ClickCorner();
    EXPECT_EQ(palette->GetViewMode(), 1);
    EXPECT_TRUE(controls_uitest::ShowsStyle(corner, 1));
    EXPECT_TRUE(palette->GetColorListCtrl()->IsShown());
    // Modes 0 and 1 use the same list control, so its item text can still be read here, with the
    // code in column 0.
    EXPECT_EQ(palette->GetColorListCtrl()->GetItemText(0, 0), palette->GetRow(0)->m_mfgCode);
    EXPECT_EQ(ShownIndices(), order);
    EXPECT_EQ(SelectedIndex(), 77);

    ClickCorner();
    EXPECT_EQ(palette->GetViewMode(), 2);
    EXPECT_TRUE(controls_uitest::ShowsStyle(corner, 2));
    EXPECT_TRUE(palette->GetListBox()->IsShown());
    EXPECT_FALSE(palette->GetColorListCtrl()->IsShown());
    // The list control still exists behind the tiles and GetColorListCtrl still returns it. This
    // call gives null while it is hidden.
    EXPECT_EQ(palette->GetListCtrlIfShown(), nullptr);
    EXPECT_EQ(ShownIndices(), order);
    EXPECT_EQ(SelectedIndex(), 77);

    // A tile clicked in the tile view is the selection the list shows afterwards.
    CColorListBox* box = palette->GetListBox();
    // Keeping colour 77 in view may have scrolled the box, so the tile is counted from the first
    // visible column. With first column 4 and 10 tiles per column this would be tile 41, the
    // second one in that column.
    const CRect tile = box->GetTileRect(box->GetFirstColumn() * box->GetTilesPerColumn() + 1);
    SendMouse(box, wxEVT_LEFT_DOWN, CPoint(tile.left + 3, tile.top + 3));
    PumpEvents();
    // Which colour lies under the tile depends on the layout, so it is read here and compared once
    // the report is back.
    const int chosen = SelectedIndex();
    ASSERT_GE(chosen, 0);

    ClickCorner();
    EXPECT_EQ(palette->GetViewMode(), 0);
    EXPECT_TRUE(controls_uitest::ShowsStyle(corner, 0));
    EXPECT_TRUE(palette->GetColorListCtrl()->IsShown());
    EXPECT_FALSE(box->IsShown());
    EXPECT_EQ(ShownIndices(), order);
    EXPECT_EQ(SelectedIndex(), chosen);
    EXPECT_EQ(palette->GetColorListCtrl()->GetItemText(0, 1), FormatColorCell(*palette->GetRow(0), COLUMN_COUNT));
}

TEST_F(PaletteCtrlWindow, CtrlRightClickBringsTheNearestColoursAlongside) {
    CColorListCtrl* list = palette->GetColorListCtrl();
    // A row in the middle leaves room for two neighbours on either side.
    palette->SelectPosition(150);
    std::vector<int> found;
    // The model is asked before the click, while the rows are still in stored order. Its item
    // numbers then equal palette indices and can be compared with GetRowIndex after the rows have
    // moved.
    list->GetModel().FindNearestItems(150, 4, found, 0);
    ASSERT_EQ(found.size(), 4u);
    SendMouse(list, wxEVT_RIGHT_DOWN, RowPoint(150), KeyState{false, true, false});
    PumpEvents();
    // The nearest colour goes directly below the clicked row, the second directly above, and the
    // next two one step further out in the same order. The clicked colour remains selected.
    EXPECT_EQ(palette->GetRowIndex(151), found[0]);
    EXPECT_EQ(palette->GetRowIndex(149), found[1]);
    EXPECT_EQ(palette->GetRowIndex(152), found[2]);
    EXPECT_EQ(palette->GetRowIndex(148), found[3]);
    EXPECT_EQ(SelectedIndex(), 150);
}

TEST_F(PaletteCtrlWindow, ColumnChooserTakesItsColumnsByDrags) {
    CColorListCtrl* list = palette->GetColorListCtrl();
    palette->SelectPosition(12);
    // A screen point over the entry (the list's own hit test decides), or below the last entry for -1.
    const auto screenOf = [](wxListCtrl* l, long item) {
        // The list is probed pixel by pixel from the top until the hit test names the entry, then
        // the point moves two pixels further in. For -1 the loop does not run at all and the point
        // near the bottom edge is used, as it also is when no pixel matches.
        for (int y = 0; item >= 0 && y < l->GetClientSize().y; ++y) {
            int flags = 0;
            if (l->HitTest(wxPoint(5, y), flags) == item)
                return l->ClientToScreen(wxPoint(5, y + 2));
        }
        return l->ClientToScreen(wxPoint(5, l->GetClientSize().y - 3));
    };
    // The script has to be complete before ChooseColumns, which returns only after the modal
    // window has closed.
    CDialogScript script;
    script.When(CSelectDisplayingColumnsDlg::IDD)
        .Then([&](IModalWindow& window) {
            auto* chooser = dynamic_cast<CSelectDisplayingColumnsDlg*>(window.GetModalWindow());
            ASSERT_NE(chooser, nullptr);
            wxListCtrl* used = chooser->GetList(CColumnChooserModel::USED);
            wxListCtrl* other = chooser->GetList(CColumnChooserModel::OTHER);
            ASSERT_EQ(used->GetItemCount(), 3);
            ASSERT_EQ(other->GetItemCount(), 37);
            PumpEvents(); // the lists lay their rows out when idle
            // The name column onto the first place: the two neighbours before it move down one by one.
            chooser->BeginDrag(CColumnChooserModel::USED, 2);
            // Dropped on entry 1, the name takes that place: code, count, name becomes code, name,
            // count. The later drags rely on this order.
            chooser->EndDragAt(screenOf(used, 1));
            EXPECT_EQ(used->GetItemData(1), COLUMN_NICK);
            // The hue column from the other list, below the last shown one.
            const long hue = other->FindItem(-1, static_cast<wxUIntPtr>(COLUMN_HUE));
            // The entries carry their column id as item data, so the hue is found by id wherever
            // it stands in the other list.
            chooser->BeginDrag(CColumnChooserModel::OTHER, static_cast<int>(hue));
            chooser->EndDragAt(screenOf(used, -1));
            EXPECT_EQ(used->GetItemCount(), 4);
            EXPECT_EQ(used->GetItemData(3), COLUMN_HUE);
            // The count column out to the other list; a drop outside both lists changes nothing.
            chooser->BeginDrag(CColumnChooserModel::USED, 2);
            // Entry 2 is the count by now, since the first drag moved it down. Taking it out
            // leaves code, name, hue.
            chooser->EndDragAt(screenOf(other, 0));
            chooser->BeginDrag(CColumnChooserModel::USED, 0);
            // A point in the dialog's own corner, over neither of the lists.
            chooser->EndDragAt(chooser->ClientToScreen(wxPoint(1, 1)));
            EXPECT_EQ(used->GetItemCount(), 3);
        })
        .Press(IDOK);
    list->ChooseColumns();
    PumpEvents();
    // Nothing left in the script means that the chooser did open and was answered. Without this
    // check, a chooser that never appeared would show only in the columns.
    EXPECT_EQ(script.Pending(), 0u);
    const std::vector<CColumnInfo>& columns = list->GetViewParams().m_columns;
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].m_id, COLUMN_MFG_CODE);
    EXPECT_EQ(columns[1].m_id, COLUMN_NICK);
    EXPECT_EQ(columns[2].m_id, COLUMN_HUE);
    EXPECT_EQ(list->GetColumnCount(), 3);
    EXPECT_EQ(palette->GetCount(), kColours);
    // Rebuilding the columns must lose neither the rows nor the selected one.
    EXPECT_EQ(SelectedPosition(), 12);
    EXPECT_EQ(list->GetItemText(12, 2), FormatColorCell(*palette->GetRow(12), COLUMN_HUE));
}

TEST_F(PaletteCtrlWindow, AGreyedControlPassesOnlyItsRightClickOn) {
    CColorListCtrl* list = palette->GetColorListCtrl();
    palette->SelectPosition(3);
    palette->Enable(false);
    // A position no click here produces, so it stays in place if no menu event reaches the dialog.
    wxPoint menuAt(-1, -1);
    dialog->Bind(wxEVT_CONTEXT_MENU, [&](wxContextMenuEvent& event) { menuAt = event.GetPosition(); });
    SendMouse(list, wxEVT_LEFT_DOWN, RowPoint(7));
    SendMouse(list, wxEVT_RIGHT_DOWN, RowPoint(9));
    PumpEvents();
    EXPECT_EQ(SelectedPosition(), 3);
    const CPoint at = RowPoint(9);
    // The menu event carries screen coordinates, so the clicked point is converted before
    // comparing.
    EXPECT_EQ(menuAt, list->ClientToScreen(wxPoint(at.x, at.y)));
    EXPECT_EQ(list->HitTest(CPoint(at.x, at.y)), 9);
    EXPECT_TRUE(list->IsEnabled()); // still sensitive for GTK

    // The tile view keeps the greyed state: a tile shows through the veil of the box's background laid over
    // every second pixel row.
    palette->SetViewMode(2);
    CColorListBox* tiles = palette->GetListBox();
    ASSERT_NE(tiles, nullptr);
    const CRect tile = tiles->GetTileRect(0);
    ASSERT_FALSE(tile.IsRectEmpty());
    int rows = 0, veiled = 0;
    // The veil lies on the even pixel rows counted from the top of the box, not of the tile. The
    // loop therefore starts at the first even row: a tile top of 5 gives 6, a top of 4 stays 4.
    for (int y = tile.top + (tile.top & 1); y < tile.bottom; y += 2, ++rows)
        veiled += platform::uitest::WindowPixel(tiles, tile.CenterPoint().x, y) == kTileBoxBackground ? 1 : 0;
    // Without this check an empty loop would pass, as 0 equals 0.
    EXPECT_GT(rows, 0);
    EXPECT_EQ(veiled, rows);
    // Enabled from the tile view, the hidden list must come back to life too: the left click on
    // row 7 that was ignored above now selects it.
    palette->Enable(true);
    palette->SetViewMode(0);
    SendMouse(list, wxEVT_LEFT_DOWN, RowPoint(7));
    PumpEvents();
    EXPECT_EQ(SelectedPosition(), 7);
}

TEST_F(PaletteCtrlWindow, TheTileViewAnswersTheForwardedCalls) {
    palette->SelectPosition(5);
    palette->SetViewMode(2);
    ASSERT_EQ(palette->GetCount(), kColours);
    EXPECT_EQ(SelectedIndex(), 5);
    ASSERT_TRUE(palette->SelectMfg("1010"));
    // Only a holder to be overwritten: CopySelectedEntry fills in the colour and its position.
    CPaletteColor entry{CRgbColor(), CString()};
    int position = -1;
    ASSERT_TRUE(palette->CopySelectedEntry(entry, &position));
    EXPECT_EQ(entry.m_mfgCode, "1010");
    EXPECT_EQ(palette->GetRowIndex(position), 10);
    std::vector<int> indices;
    palette->GetSelectedIndices(indices);
    EXPECT_EQ(indices, std::vector<int>{10});
    // A row past the end gives null and a negative one gives -1, so callers can test the result
    // instead of the range.
    EXPECT_EQ(palette->GetRow(kColours), nullptr);
    EXPECT_EQ(palette->GetRowIndex(-1), -1);
    // Colour 289 has the same components as colour 33, because 289 - 256 = 33 and the bytes wrap.
    // The expected answer is the lower index.
    EXPECT_EQ(palette->FindNearestColor(set.m_colors[33].GetColorRef(), &entry), 33);
    EXPECT_EQ(entry.m_mfgCode, "1033");

    // Without a selected tile the tiles answer tile 0's colour, the list none.
    palette->ClearSelection();
    // The return value is what tells that nothing is selected.
    EXPECT_FALSE(palette->CopySelectedEntry(entry, &position));
    EXPECT_EQ(SelectedIndex(), -1);
    // List modes other than used and stored order leave the tiles as they are.
    palette->SetColorSet(CColorSet(), LIST_MODE_ENABLED, nullptr);
    EXPECT_EQ(palette->GetCount(), kColours);
    // The set passed above was empty, yet the report also comes back with all its rows: the call
    // has not changed what the list will show.
    palette->SetViewMode(0);
    EXPECT_EQ(SelectedPosition(), -1);
    EXPECT_EQ(palette->GetCount(), kColours);

    palette->Clear();
    EXPECT_EQ(palette->GetCount(), 0);
    EXPECT_EQ(palette->GetRow(0), nullptr);
    EXPECT_EQ(SelectedIndex(), -1);
}

TEST_F(PaletteCtrlWindow, TileLookDialogChecksAppliesAndCancels) {
    palette->SetViewMode(2);
    CColorListBox* box = palette->GetListBox();
    // The client width is the upper limit for a tile's width, and the refusal messages quote it.
    const int largest = box->GetClientSize().x;
    // A copy, because Apply changes the box's own parameters while the dialog is still open.
    const CColorListBoxParam opening = box->GetViewParams();
    const int height = opening.m_tileHeight;
    using D = CColorListBoxParDlg;
    CDialogScript script;
    // The widths are tried on both sides of the limits: 29 and largest + 1 are refused, 30 is
    // accepted here and largest itself in the second dialog. Each refusal leaves the dialog open
    // for the next entry, and a height of 97 is refused even beside a valid width.
    script.When(D::IDD)
        .Type(D::IDC_WIDTH, "29")
        .Press(D::IDC_APPLY)
        .ExpectMessage(FormatTileSizeRefusal(IDS_TILE_WIDTH_INVALID, "29", largest))
        .Type(D::IDC_WIDTH, std::to_string(largest + 1))
        .Press(D::IDC_APPLY)
        .ExpectMessage(FormatTileSizeRefusal(IDS_TILE_WIDTH_INVALID, std::to_string(largest + 1), largest))
        .Type(D::IDC_WIDTH, "30")
        .Type(D::IDC_HEIGHT, "97")
        .Press(D::IDC_APPLY)
        .ExpectMessage(FormatTileSizeRefusal(IDS_TILE_HEIGHT_INVALID, "97", largest))
        .Type(D::IDC_HEIGHT, std::to_string(height + 4))
        .Tick(D::IDC_CROSSHAIR)
        .Press(D::IDC_APPLY)
        .ExpectMessage(LoadResString(IDS_TILE_HEIGHT_AFTER_RESTART))
        .Then([&](platform::uitest::IModalWindow&) {
            // Read while the dialog is still open, so these values come from Apply alone.
            EXPECT_EQ(box->GetViewParams().m_tileWidth, 30);
            EXPECT_EQ(box->GetViewParams().m_tileHeight, height + 4);
            EXPECT_EQ(box->GetViewParams().m_markCrosshair, 1);
        })
        .Press(IDCANCEL);
    CColorListBoxParDlg look(*box, largest, dialog);
    look.DoModal();
    EXPECT_EQ(script.Pending(), 0u);
    // Cancel gives back the look of the opening moment.
    EXPECT_TRUE(box->GetViewParams() == opening);

    // The finished script takes a new entry for the second run, which ends with OK and so keeps
    // its values.
    script.When(D::IDD).Type(D::IDC_WIDTH, std::to_string(largest)).Tick(D::IDC_SHOW_TEXT, BST_UNCHECKED).Press(IDOK);
    CColorListBoxParDlg again(*box, largest, dialog);
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(box->GetViewParams().m_tileWidth, largest);
    EXPECT_EQ(box->GetViewParams().m_showText, 0);
}

TEST_F(PaletteCtrlWindow, TileLookDialogShowsEveryControlInsideItsGroup) {
    palette->SetViewMode(2);
    CColorListBox* box = palette->GetListBox();
    using D = CColorListBoxParDlg;
    // Each group box with its controls laid out inside it, apart from each other.
    const std::vector<std::pair<UINT, std::vector<UINT>>> groups = {
        {3001, {D::IDC_WIDTH, D::IDC_WIDTH_RANGE, D::IDC_HEIGHT, D::IDC_HEIGHT_RANGE}},
        {3002, {D::IDC_SHOW_ICON, D::IDC_SHOW_TEXT}},
        {3003, {D::IDC_CHOOSE_TEXT, D::IDC_FONT}},
        {3004, {D::IDC_DOTTED, D::IDC_CROSSHAIR, D::IDC_BOLD, D::IDC_ITALIC, D::IDC_UNDERLINE}},
    };
    CDialogScript script;
    // The positions exist only while the dialog is on the screen, so everything is measured in a
    // step of the script.
    script.When(D::IDD)
        .Then([&](platform::uitest::IModalWindow& window) {
            for (const auto& [groupId, ids] : groups) {
                wxWindow* const group = platform::uitest::ScriptControl(window, groupId);
                // A fatal assertion leaves only this lambda. The script still goes on to press its
                // buttons, so the modal dialog is closed either way.
                ASSERT_NE(group, nullptr) << groupId;
                const wxRect room = group->GetScreenRect();
                // Each control is compared with those before it in its group, which covers every
                // pair once: four controls make six comparisons. Controls of different groups are
                // not compared.
                std::vector<wxRect> taken;
                for (const UINT id : ids) {
                    wxWindow* const control = platform::uitest::ScriptControl(window, id);
                    ASSERT_NE(control, nullptr) << id;
                    EXPECT_TRUE(control->IsShownOnScreen()) << id;
                    EXPECT_NE(control->GetContainingSizer(), nullptr) << id << " is laid out by no sizer";
                    const wxRect rect = control->GetScreenRect();
                    EXPECT_TRUE(room.Contains(rect)) << id << " lies outside group " << groupId;
                    for (const wxRect& other : taken)
                        EXPECT_FALSE(rect.Intersects(other)) << id << " covers another control of " << groupId;
                    taken.push_back(rect);
                }
            }
        })
        .Press(D::IDC_CHOOSE_TEXT)
        .Press(IDCANCEL);
    // The text-attribute chooser is reached from the dialog.
    script.When(CSelectDisplayingColumnsDlg::IDD_TEXT_ATTRIBUTES).Press(IDCANCEL);
    // Both answers must be waiting before DoModal, because the second dialog opens from inside the
    // first one's button press.
    CColorListBoxParDlg look(*box, box->GetClientSize().x, dialog);
    look.DoModal();
    EXPECT_EQ(script.Pending(), 0u);
}

namespace {

// The pointer moved with the left button held.
void DragTo(wxWindow* window, CPoint point) {
    wxMouseEvent event(wxEVT_MOTION);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.SetPosition(wxPoint(point.x, point.y));
    // The event is built by hand, so the held button has to be stated; otherwise it would describe
    // a plain pointer move.
    event.SetLeftDown(true);
    // Processed at once, not queued, so the caller can check the mouse capture on the next line.
    window->GetEventHandler()->ProcessEvent(event);
}

} // namespace

TEST_F(PaletteCtrlWindow, RowsAreReorderedByDragging) {
    auto* list = dynamic_cast<CColorListCtrlDrag*>(palette->GetColorListCtrl());
    ASSERT_NE(list, nullptr) << "the palette control's list is the dragging one";
    wxWindow notify(dialog, wxID_ANY);
    int sortsEnded = 0;
    // Counts how often the control reports a finished reordering, so a drop that changes nothing
    // can be told from one that does.
    kMsgNotifySortEnded.SetHandler(&notify, [&](WPARAM, LPARAM) { return ++sortsEnded; });
    palette->SetNotifyWindow(&notify);
    const auto drag = [&](CPoint from, CPoint to) {
        SendMouse(list, wxEVT_LEFT_DOWN, from);
        // A drag holds the pointer from its start to its drop.
        DragTo(list, CPoint(from.x, from.y + 1)); // within the drag threshold: no drag yet
        EXPECT_FALSE(list->HasCapture());
        // Ten pixels sideways is past the threshold and starts the drag, which shows as mouse
        // capture. The move to the drop point is a separate step.
        DragTo(list, CPoint(from.x + 10, (from.y + to.y) / 2));
        EXPECT_TRUE(list->HasCapture());
        DragTo(list, to);
        SendMouse(list, wxEVT_LEFT_UP, to);
        PumpEvents();
        EXPECT_FALSE(list->HasCapture());
    };
    // The expected order is kept by hand and changed along with each drag, so every step builds on
    // the one before.
    std::vector<int> order = ShownIndices();

    // The second row onto the first: the two exchange, and the owner hears of the new order.
    drag(RowPoint(1), RowPoint(0));
    std::swap(order[0], order[1]);
    EXPECT_EQ(ShownIndices(), order);
    EXPECT_EQ(SelectedPosition(), 0);
    EXPECT_EQ(sortsEnded, 1);

    // Dropped on its own place: nothing moves, nobody is told.
    drag(RowPoint(4), CPoint(RowPoint(4).x + 30, RowPoint(4).y));
    EXPECT_EQ(ShownIndices(), order);
    EXPECT_EQ(sortsEnded, 1);

    // Dropped where no row is (below the rows): to the first place.
    drag(RowPoint(3), CPoint(20, list->GetClientSize().y + 40));
    const int moved = order[3];
    order.erase(order.begin() + 3);
    order.insert(order.begin(), moved);
    // With the first two rows already exchanged, the order opened 1, 0, 2, 3, 4. Moving row 3 to
    // the front makes it 3, 1, 0, 2, 4, and the rest stays as it was.
    EXPECT_EQ(ShownIndices(), order);
    EXPECT_EQ(sortsEnded, 2);
}

TEST_F(PaletteCtrlWindow, TilesTakeSeveralSelectedWithTheMultiSelectFlag) {
    // The last argument turns multiple selection on. The control has a settings name of its own,
    // so it shares no saved view with the fixture's.
    CPaletteCtrl multi("TestPaletteMulti", true, 0, true);
    ASSERT_TRUE(multi.Create(dialog, 1339, CRect(5, 5, 505, 325)));
    multi.SetColorSet(set, LIST_MODE_STORED_ORDER, nullptr);
    multi.SetViewMode(2);
    // Both controls are created over the same rectangle, so the fixture's window is hidden to
    // leave the new one in view.
    palette->GetShownWindow()->Hide();
    PumpEvents();
    CColorListBox* box = multi.GetListBox();
    const auto click = [&](int tile, KeyState keys) {
        const CRect rect = box->GetTileRect(tile);
        SendMouse(box, wxEVT_LEFT_DOWN, CPoint(rect.left + 3, rect.top + 3), keys);
        PumpEvents();
    };
    click(1, {});
    click(3, KeyState{false, true, false});
    click(6, KeyState{false, true, false});
    std::vector<int> positions, indices;
    multi.GetSelectedPositions(positions);
    multi.GetSelectedIndices(indices);
    EXPECT_EQ(positions, (std::vector<int>{1, 3, 6}));
    EXPECT_EQ(indices, (std::vector<int>{multi.GetRowIndex(1), multi.GetRowIndex(3), multi.GetRowIndex(6)}));
    // Ctrl on a selected tile takes it out, leaving 1 and 6.
    click(3, KeyState{false, true, false});
    multi.GetSelectedPositions(positions);
    EXPECT_EQ(positions, (std::vector<int>{1, 6}));
    // Shift selects a run and drops the rest, here tile 1. The run starts at 6, the last tile
    // added, and not at 3, which was clicked later but only to take it out; that would have given
    // 3 to 8.
    click(8, KeyState{true, false, false});
    multi.GetSelectedPositions(positions);
    EXPECT_EQ(positions, (std::vector<int>{6, 7, 8}));

    // Without the flag the tiles keep one selected tile, Ctrl or not.
    palette->SetViewMode(2);
    CColorListBox* single = palette->GetListBox();
    // The other control still shows its tiles in the same place, so this box is brought to the
    // front.
    single->Raise();
    for (int tile : {2, 4}) {
        const CRect rect = single->GetTileRect(tile);
        SendMouse(single, wxEVT_LEFT_DOWN, CPoint(rect.left + 3, rect.top + 3), KeyState{false, true, false});
    }
    // Ctrl on tile 4 replaces tile 2 instead of joining it.
    palette->GetSelectedPositions(positions);
    EXPECT_EQ(positions, std::vector<int>{4});
}

TEST_F(PaletteCtrlWindow, ColumnsOpenTheShownWindowsChooser) {
    CDialogScript script;
    // Both dialogs are answered in advance, so the number still pending after each call tells how
    // many have opened.
    script.When(CSelectDisplayingColumnsDlg::IDD).Press(IDCANCEL);
    script.When(CColorListBoxParDlg::IDD).Press(IDCANCEL);
    palette->ChooseColumns(dialog);
    EXPECT_EQ(script.Pending(), 1u) << "the report's column chooser first";
    palette->SetViewMode(2);
    palette->ChooseColumns(dialog);
    EXPECT_EQ(script.Pending(), 0u) << "then the tiles' look";
    // Cancelling the tiles' dialog leaves the tile view on.
    EXPECT_EQ(palette->GetViewMode(), 2);
}

