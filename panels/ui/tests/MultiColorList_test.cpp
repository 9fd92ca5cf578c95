// The colour lists of the colour windows under the X server: several rows chosen with Ctrl and Shift, rows
// checked by their boxes, and the bead finder searching such a list.

#include "palette/ColorSet.h"
#include "panels/ColorListModel.h"
#include "panels/ColorListRecord.h"
#include "panels/ui/MultiColorList.h"
#include "platform/SettingsStore.h"
#include "platform/dc/System.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/FindBeadDlg.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <wx/frame.h>
#include <wx/panel.h>

using platform::uitest::KeyState;
using platform::uitest::PressKey;
using platform::uitest::PumpEvents;
using platform::uitest::SendMouse;

namespace {

class ColourWindowLists : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_store.Add(platform::testing::OwnSettingsStore());
        top = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("colours"), wxDefaultPosition, wxSize(520, 360));
        panel = new wxPanel(top);
        for (int i = 0; i < 6; ++i) {
            CPaletteColor c(CRgbColor(static_cast<BYTE>(i * 40), 100, 200), ("M" + std::to_string(i)).c_str(),
                            static_cast<DWORD>(i + 1));
            palette.AddColor(c);
        }
    }
    void TearDown() override {
        top->Destroy();
        PumpEvents();
        m_store.Clear();
        WithProgramStrings::TearDown();
    }
    template <class List> List* Make() {
        auto* list = new List(panel, 1500, wxSize(500, 320), "TestColourWindowList", true, 0);
        list->SetPosition(wxPoint(0, 0));
        list->ApplyViewParameters();
        list->Fill(palette, LIST_MODE_STORED_ORDER, nullptr);
        top->Show();
        PumpEvents();
        return list;
    }
    // A left click on a row's left part (or at an x of its own), as the X server delivers it.
    static void ClickRow(CColorListCtrl* list, int row, KeyState keys = {}, int x = 60) {
        list->Update();
        CRect rect;
        ASSERT_TRUE(list->GetItemRect(row, &rect));
        SendMouse(list, wxEVT_LEFT_DOWN, CPoint(x, (rect.top + rect.bottom) / 2), keys);
        SendMouse(list, wxEVT_LEFT_UP, CPoint(x, (rect.top + rect.bottom) / 2), keys);
        PumpEvents();
    }

    platform::HookSet m_store;
    wxFrame* top = nullptr;
    wxPanel* panel = nullptr;
    CColorSet palette;
};

TEST_F(ColourWindowLists, CtrlAndShiftChooseSeveralRowsAndKeysOne) {
    auto* list = Make<CMultiColorList>();
    std::vector<int> told;
    list->SetSelectionHandler([&](int item) { told.push_back(item); });
    ClickRow(list, 1);
    EXPECT_EQ(list->GetSelectedIndices(), (std::vector<int>{1}));
    ClickRow(list, 3, {false, true});
    EXPECT_EQ(list->GetSelectedIndices(), (std::vector<int>{1, 3}));
    // Shift takes the run from the row clicked last.
    ClickRow(list, 5, {true, false});
    EXPECT_EQ(list->GetSelectedIndices(), (std::vector<int>{3, 4, 5}));
    // Ctrl on a chosen row takes it out.
    ClickRow(list, 4, {false, true});
    EXPECT_EQ(list->GetSelectedIndices(), (std::vector<int>{3, 5}));
    EXPECT_FALSE(told.empty());
    EXPECT_EQ(told.back(), 4);
    // A key moves to one row.
    PressKey(list, WXK_DOWN);
    PumpEvents();
    EXPECT_EQ(list->GetSelectedIndices(), (std::vector<int>{5}));
    // A plain click takes one row again.
    ClickRow(list, 0);
    EXPECT_EQ(list->GetSelectedIndices(), (std::vector<int>{0}));
}

TEST_F(ColourWindowLists, SelectionFollowsTheColoursThroughASortAndARefill) {
    auto* list = Make<CMultiColorList>();
    list->SelectIndices({1, 4});
    list->OnColumnClick(1);
    list->OnColumnClick(1);
    // The rows that show colours 1 and 4 after the sort are the ones painted selected.
    const wxImage shown = platform::uitest::WindowPixels(list);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const auto highlighted = [&](int item) {
        CRect row;
        if (!list->GetItemRect(item, &row))
            return 0;
        int count = 0;
        for (int y = std::max(0, int(row.top)); y < std::min(int(row.bottom), shown.GetHeight()); ++y)
            for (int x = std::max(0, int(row.left)); x < std::min(int(row.right), shown.GetWidth()); ++x)
                count += RGB(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y)) == highlight ? 1 : 0;
        return count;
    };
    for (int item = 0; item < list->GetItemCount(); ++item) {
        const int index = list->GetIndexOfItem(item);
        if (index == 1 || index == 4)
            EXPECT_GT(highlighted(item), 40) << "colour " << index << " in row " << item;
        else
            EXPECT_EQ(highlighted(item), 0) << "colour " << index << " in row " << item;
    }
    EXPECT_EQ(list->GetSelectedIndices().size(), 2u);
    list->Fill(palette, LIST_MODE_STORED_ORDER, nullptr);
    EXPECT_EQ(list->GetSelectedIndices(), (std::vector<int>{1, 4}));
    // Refilled with fewer colours: the one no longer shown is no longer selected.
    CColorSet fewer;
    for (int i = 0; i < 3; ++i)
        fewer.AddColor(*palette.GetColor(i));
    list->Fill(fewer, LIST_MODE_STORED_ORDER, nullptr);
    EXPECT_EQ(list->GetSelectedIndices(), (std::vector<int>{1}));
    EXPECT_TRUE(list->SelectIndex(2, true));
    EXPECT_FALSE(list->SelectIndex(4, true)) << "no row shows index 4";
    EXPECT_EQ(list->GetSelectedIndices(), (std::vector<int>{1, 2}));
    list->DeselectAll();
    EXPECT_EQ(list->GetFirstSelectedIndex(), -1);
}

TEST_F(ColourWindowLists, BoxClicksCheckRowsAndChecksSurviveARefill) {
    auto* list = Make<CCheckColorList>();
    CRect row;
    ASSERT_TRUE(list->GetItemRect(2, &row));
    const CRect box = list->GetCheckBoxRect(row);
    ClickRow(list, 2, {}, (box.left + box.right) / 2);
    EXPECT_TRUE(list->IsItemChecked(2));
    // A click beside the box selects the row and leaves its check alone.
    ClickRow(list, 2, {}, box.right + 60);
    EXPECT_TRUE(list->IsItemChecked(2));
    ClickRow(list, 2, {}, (box.left + box.right) / 2);
    EXPECT_FALSE(list->IsItemChecked(2));
    // Space checks the selected row.
    ClickRow(list, 3, {}, box.right + 60);
    PressKey(list, WXK_SPACE);
    PumpEvents();
    EXPECT_EQ(list->GetCheckedIndices(), (std::vector<int>{3}));

    list->SetAllChecked(true);
    EXPECT_EQ(list->GetCheckedIndices().size(), 6u);
    list->SetItemChecked(0, false);
    list->Fill(palette, LIST_MODE_STORED_ORDER, nullptr);
    EXPECT_EQ(list->GetCheckedIndices(), (std::vector<int>{1, 2, 3, 4, 5}));
    list->SetAllChecked(false);
    EXPECT_TRUE(list->GetCheckedIndices().empty());
}

TEST_F(ColourWindowLists, TheFinderSearchesAListAndGoesWithIt) {
    auto* list = Make<CMultiColorList>();
    IFindBeadList* finder = GetColorListFinder(list);
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(GetColorListFinder(list), finder) << "one finder per list";
    EXPECT_EQ(finder->GetRowCount(), 6);
    // The mfg code's column among the shown ones.
    const std::vector<int> columns = finder->GetShownColumns();
    const auto code = std::find(columns.begin(), columns.end(), 0);
    ASSERT_NE(code, columns.end());
    CString text;
    ASSERT_TRUE(finder->GetRowText(3, static_cast<int>(code - columns.begin()), text));
    EXPECT_EQ(text, "M3");
    EXPECT_FALSE(finder->GetRowText(3, static_cast<int>(columns.size()), text));
    finder->SelectShowFocus(4);
    EXPECT_EQ(list->GetSelectedIndices(), (std::vector<int>{4}));
    EXPECT_EQ(finder->GetSelectedRow(), 4);

    CFindBeadDlg* dialog = ShowFindBeadDialog(finder);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ShowFindBeadDialog(finder), dialog) << "the open finder is raised";
    PumpEvents();
    // The list goes with its finder open: the finder goes first and still finds its list.
    list->Destroy();
    PumpEvents();
}

} // namespace
