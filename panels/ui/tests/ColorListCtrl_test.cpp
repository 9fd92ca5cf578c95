// The colour list window under the X server: header clicks sort, Ctrl + right click rearranges, usage clicks.

#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "palette/ColorSet.h"
#include "panels/ColorListRecord.h"
#include "panels/ui/ColorListCtrl.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

using platform::uitest::KeyState;
using platform::uitest::PumpEvents;
using platform::uitest::SendMouse;

namespace {

class ColorListWindow : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_store.Add(platform::InstallSettingsStore(platform::SettingsStore::OpenMemory()));
        top = new wxFrame(nullptr, wxID_ANY, "colours", wxDefaultPosition, wxSize(520, 360));
        panel = new wxPanel(top);
    }
    void TearDown() override {
        top->Destroy();
        PumpEvents();
        m_store.Clear();
        WithProgramStrings::TearDown();
    }
    CColorListCtrl* MakeList(std::vector<CColumnInfo> columns) {
        CColorListData params(0);
        params.m_columns = std::move(columns);
        params.m_usageEditable = 1;
        params.m_keepSelection = 1;
        SaveColorListViewParams("TestList", params);
        auto* list = new CColorListCtrl(panel, 1338, wxPoint(0, 0), wxSize(500, 320), "TestList", true, 0);
        list->ApplyViewParameters();
        top->Show();
        PumpEvents();
        return list;
    }
    static CColorSet Palette(int n) {
        CColorSet set;
        for (int i = 0; i < n; ++i) {
            CPaletteColor c(CRgbColor(static_cast<BYTE>(i * 7), static_cast<BYTE>(255 - i), static_cast<BYTE>(i)),
                            std::to_string(1000 + i).c_str(), static_cast<DWORD>((i * 37) % 101));
            c.m_index = i;
            set.AddColor(c);
        }
        return set;
    }

    platform::HookSet m_store;
    wxFrame* top = nullptr;
    wxPanel* panel = nullptr;
};

} // namespace

TEST_F(ColorListWindow, HeaderClicksSortAndMark) {
    CColorListCtrl* list = MakeList({{0, 100}, {3, 100}, {17, 100}});
    list->SetListMode(LIST_MODE_STORED_ORDER);
    list->FillList(Palette(300), nullptr);
    ASSERT_EQ(list->GetItemCount(), 300);
    list->SelectItemByMfgCode("1005");

    SendMouse(list, wxEVT_LEFT_DOWN, CPoint(150, 3)); // the count's header
    PumpEvents();
    EXPECT_EQ(list->GetColumnHeading(1).substr(list->GetColumnHeading(1).size() - 2), " v");
    const CColorListModel& model = list->GetModel();
    for (int i = 1; i < list->GetItemCount(); ++i)
        ASSERT_GE(model.GetItemEntry(i - 1)->m_count, model.GetItemEntry(i)->m_count) << i;
    EXPECT_EQ(list->GetSelectedMfgCode(), "1005"); // kept across the sort

    SendMouse(list, wxEVT_LEFT_DOWN, CPoint(150, 3)); // again: the other way
    PumpEvents();
    EXPECT_EQ(list->GetColumnHeading(1).substr(list->GetColumnHeading(1).size() - 2), " ^");
    EXPECT_LE(model.GetItemEntry(0)->m_count, model.GetItemEntry(299)->m_count);

    SendMouse(list, wxEVT_LEFT_DOWN, CPoint(50, 3)); // the mfg code: the count's plain title comes back
    PumpEvents();
    EXPECT_EQ(list->GetColumnHeading(1), GetColumnTitle(COLUMN_COUNT));
    EXPECT_EQ(list->GetViewParams().m_sortColumn, 0);
    for (int item = 0; item < list->GetItemCount(); ++item)
        ASSERT_EQ(static_cast<int>(list->GetItemData(item)), model.GetItemData(item));
}

TEST_F(ColorListWindow, CtrlRightClickBringsNearestColours) {
    CColorListCtrl* list = MakeList({{0, 100}, {3, 100}});
    list->SetListMode(LIST_MODE_STORED_ORDER);
    list->FillList(Palette(40), nullptr);
    list->SelectItemByMfgCode("1020");
    std::vector<int> found;
    list->GetModel().FindNearestItems(20, 4, found, 0);
    CRect rect;
    list->GetItemRect(20, &rect);
    SendMouse(list, wxEVT_RIGHT_DOWN, CPoint(20, rect.top + 2), KeyState{false, true, false});
    PumpEvents();
    // The nearest colours stand below and above the selected one, in the order found.
    EXPECT_EQ(list->GetModel().GetItemData(21), found[0]);
    EXPECT_EQ(list->GetModel().GetItemData(19), found[1]);
    EXPECT_EQ(list->GetModel().GetItemData(22), found[2]);
    EXPECT_EQ(list->GetModel().GetItemData(18), found[3]);
    EXPECT_EQ(list->GetModel().GetItemData(20), 20);
    EXPECT_EQ(list->GetSelectedMfgCode(), "1020");
}

TEST_F(ColorListWindow, UsageClickTogglesAndTells) {
    CColorListCtrl* list = MakeList({{0, 100}, {17, 100}});
    list->SetListMode(LIST_MODE_STORED_ORDER);
    list->FillList(Palette(10), nullptr);
    int entry = -1, enabled = -1;
    list->SetUsageChangedHandler([&](int e, int v) { entry = e, enabled = v; });
    CRect rect;
    list->GetItemRect(3, &rect);
    SendMouse(list, wxEVT_LEFT_DOWN, CPoint(50, rect.top + 2)); // outside the usage column
    PumpEvents();
    EXPECT_EQ(entry, -1);
    SendMouse(list, wxEVT_LEFT_DOWN, CPoint(150, rect.top + 2));
    PumpEvents();
    EXPECT_EQ(entry, 3);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(list->GetItemText(3, 1), "[  ]");
}
