// The colour list window under the X server: header clicks sort, Ctrl + right click rearranges, usage clicks.

#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "palette/ColorSet.h"
#include "panels/ColorListRecord.h"
#include "foundation/ui/RegisteredMessages.h"
#include "palette/ColorCellText.h"
#include "panels/ColorListPainting.h"
#include "panels/ui/ColorListCtrl.h"
#include "panels/ui/ColorListCtrlEx.h"
#include "platform/SettingsStore.h"
#include "platform/dc/DC.h"
#include "platform/dc/Icon.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

using platform::uitest::KeyState;
using platform::uitest::PumpEvents;
using platform::uitest::SendMouse;

namespace {

// The rows' background while the list is not shaded.
constexpr COLORREF kWhite = RGB(255, 255, 255);

class ColorListWindow : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_store.Add(platform::testing::OwnSettingsStore());
        top = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("colours"), wxDefaultPosition, wxSize(520, 360));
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

// The sideways scroll bar's thumb dragged to `left`, as the bar reports a drag.
void DragThumbTo(wxWindow* list, int left) {
    wxScrollWinEvent drag(wxEVT_SCROLLWIN_THUMBTRACK, left, wxHORIZONTAL);
    drag.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(drag);
}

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
    // The parent hears of the change by the message the list posts.
    int entry = -1, enabled = -1;
    kMsgColorPaletteUsageChanged.SetHandler(panel, [&](WPARAM w, LPARAM l) {
        entry = static_cast<int>(w), enabled = static_cast<int>(l);
        return 1;
    });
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

TEST_F(ColorListWindow, SidewaysScrollKeepsTheColumnsWhereTheRowsAre) {
    // 100 + 100 + 100 + 400: wider than the list, so it scrolls sideways.
    CColorListCtrl* list = MakeList({{COLUMN_MFG_CODE, 100}, {COLUMN_COLOR, 100}, {COLUMN_USAGE, 100}, {3, 400}});
    list->SetListMode(LIST_MODE_STORED_ORDER);
    const CColorSet palette = Palette(10);
    list->FillList(palette, nullptr);
    std::vector<std::pair<WPARAM, LPARAM>> notices;
    kMsgColorPaletteUsageChanged.SetHandler(panel, [&](WPARAM w, LPARAM l) {
        notices.emplace_back(w, l);
        return 1;
    });
    DragThumbTo(list, 150);
    EXPECT_EQ(list->GetScrollX(), 150);
    DragThumbTo(list, 100000);
    const int widest = list->GetColumnsWidth() - list->GetClientSize().x;
    EXPECT_EQ(list->GetScrollX(), widest) << "no further than the last column";
    DragThumbTo(list, 150);
    CRect row;
    list->GetItemRect(3, &row);
    EXPECT_EQ(row.left, -150);
    PumpEvents();
    // The colour column now runs from -50 to 50: its cell is painted there, in the row's colour.
    EXPECT_EQ(platform::uitest::WindowPixel(list, 20, row.top + row.Height() / 2),
              palette.m_colors[3].GetColorRef());

    // The usage column runs from 50 to 150 after the scroll: a click at 120 is in it, one at 20 is not.
    list->SelectItem(3);
    SendMouse(list, wxEVT_LEFT_DOWN, CPoint(20, row.top + 2));
    PumpEvents();
    EXPECT_TRUE(notices.empty());
    SendMouse(list, wxEVT_LEFT_DOWN, CPoint(120, row.top + 2));
    PumpEvents();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], (std::pair<WPARAM, LPARAM>{3, 0}));
    EXPECT_EQ(list->GetItemText(3, 2), "[  ]");

    // The header scrolls with the rows: x 200 is the count's header now.
    SendMouse(list, wxEVT_LEFT_DOWN, CPoint(200, 3));
    PumpEvents();
    EXPECT_EQ(list->GetViewParams().m_sortColumn, 3);
    EXPECT_EQ(list->GetScrollX(), 150) << "a sort keeps the sideways scroll";
}

TEST_F(ColorListWindow, ListViewShowsColumnsOfCodes) {
    CColorListCtrl* list = MakeList({{COLUMN_MFG_CODE, 100}, {3, 100}});
    list->SetListMode(LIST_MODE_STORED_ORDER);
    list->FillList(Palette(200), nullptr);
    list->SetViewMode(1);
    PumpEvents();
    ASSERT_TRUE(list->IsListLayout());
    EXPECT_EQ(list->GetHeaderHeight(), 0);
    const int perColumn = list->GetRowsPerColumn();
    ASSERT_GT(perColumn, 1);
    ASSERT_LT(perColumn, 200);
    EXPECT_EQ(list->GetItemText(perColumn + 1, 0), std::to_string(1000 + perColumn + 1)) << "the code alone";
    // The item after a full column starts the next column at the top.
    CRect first, next;
    list->GetItemRect(0, &first);
    list->GetItemRect(perColumn, &next);
    EXPECT_EQ(next.top, first.top);
    EXPECT_EQ(next.left, first.right);
    EXPECT_EQ(list->HitTest(CPoint(next.left + 3, next.top + 2)), perColumn);
    // The right arrow moves a column on; the list scrolls sideways to show the last column.
    list->SelectItem(2);
    platform::uitest::SendKey(list, wxEVT_KEY_DOWN, WXK_RIGHT);
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 2 + perColumn);
    platform::uitest::SendKey(list, wxEVT_KEY_DOWN, WXK_END);
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 199);
    CRect last;
    list->GetItemRect(199, &last);
    EXPECT_GE(last.left, 0);
    EXPECT_LE(last.right, list->GetClientSize().x);
    EXPECT_GT(list->GetScrollX(), 0);
    // Back to the report: rows under a header again.
    list->SetViewMode(0);
    EXPECT_FALSE(list->IsListLayout());
    EXPECT_GT(list->GetHeaderHeight(), 0);
    EXPECT_EQ(list->GetItemText(5, 1), FormatColorCell(*list->GetModel().GetItemEntry(5), COLUMN_COUNT));
}

TEST_F(ColorListWindow, BeadShapeIconsAtTheFirstColumnsEnd) {
    CColorListData params(0);
    params.m_columns = {{COLUMN_COUNT, 100}, {COLUMN_MFG_CODE, 100}};
    SaveColorListViewParams("TestListEx", params);
    auto* list = new CColorListCtrlEx(panel, 1339, wxPoint(0, 0), wxSize(500, 320), "TestListEx", true, 0);
    list->ApplyViewParameters();
    list->LoadBeadIcons();
    top->Show();
    CColorSet palette = Palette(4);
    for (CPaletteColor& color : palette.m_colors)
        color.m_count = 0; // an empty first column
    palette.m_colors[1].m_beadShape = 0;
    palette.m_colors[2].m_beadShape = 37;
    list->SetListMode(LIST_MODE_STORED_ORDER);
    list->FillList(palette, nullptr);
    PumpEvents();
    const auto iconPixels = [&](int item) {
        CRect row;
        list->GetItemRect(item, &row);
        const CRect square = GetBeadIconRect(row, list->GetColumnWidth(0));
        int painted = 0;
        for (int y = square.top; y < square.bottom; ++y)
            for (int x = square.left; x < square.right; ++x)
                painted += platform::uitest::WindowPixel(list, x, y) != kWhite; // an unshaded list's rows
        return painted;
    };
    EXPECT_GT(iconPixels(1), 0) << "shape 0 has its icon";
    EXPECT_EQ(iconPixels(2), 0) << "shape 37 has none";
}

// Swatches are made as their rows are painted and the rest once the windows settle, yet each is the one the fill
// drew at once before: the first row of its colour (its symbol and shape), the fill's background. A refill and a
// background shade changed before the rest was made keep each fill's swatches as that fill drew them.
TEST_F(ColorListWindow, SwatchesMadeLaterAreThoseTheFillDrew) {
    auto* list = MakeList({{COLUMN_SYMBOL_ID, 120}, {COLUMN_MFG_CODE, 100}});
    list->SetListMode(LIST_MODE_STORED_ORDER);
    // Rows 256 on repeat the colours of rows 0 to 43 with other codes, symbols and bead shapes.
    CColorSet first = Palette(300);
    for (size_t i = 256; i < first.m_colors.size(); ++i)
        first.m_colors[i].m_beadShape = 2;
    CColorSet second = Palette(340);
    for (CPaletteColor& row : second.m_colors)
        row.m_symbolCode = (row.m_symbolCode + 11) % 101;
    struct Fill {
        const CColorSet* set;
        int shade;
        COLORREF back;
    };
    const Fill fills[] = {{&first, 0, RGB(0xF2, 0xF2, 0xF2)}, {&second, 2, RGB(255, 255, 255)}};

    CColorImageList drawnAtOnce(16, 16);
    const CSymbolSet symbols;
    for (const Fill& fill : fills) {
        list->SetBackgroundShade(fill.shade);
        list->FillList(*fill.set, nullptr);
        PumpEvents();
        // The list's rows are the fill's colours, as they were.
        const std::vector<CPaletteColor>& rows = list->GetModel().Rows();
        ASSERT_EQ(rows.size(), fill.set->m_colors.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const CPaletteColor& given = fill.set->m_colors[i];
            EXPECT_EQ(rows[i].m_mfgCode, given.m_mfgCode);
            EXPECT_EQ(rows[i].GetColorRef(), given.GetColorRef());
            EXPECT_EQ(rows[i].m_count, given.m_count);
            EXPECT_EQ(rows[i].m_symbolCode, given.m_symbolCode);
            EXPECT_EQ(rows[i].m_beadShape, given.m_beadShape);
        }
        // The rows on the screen show their swatches before the rest are made.
        CRect row;
        ASSERT_TRUE(list->GetItemRect(1, &row));
        int ink = 0;
        for (int x = row.left + 1; x < row.left + 17; ++x)
            for (int y = row.top; y < row.bottom - 1; ++y)
                ink += platform::uitest::WindowPixel(list, x, y) != fill.back;
        EXPECT_GT(ink, 20);
        drawnAtOnce.SetBackColor(fill.back);
        CDC screen;
        screen.CreateCompatibleDC(nullptr);
        for (const CPaletteColor& entry : fill.set->m_colors)
            if (drawnAtOnce.GetPaletteColorImageIndex(entry, symbols, entry.m_symbolCode, false, nullptr, &screen) < 0)
                drawnAtOnce.GetColorImageIndex(entry.GetColorRef());
    }

    const auto pixels = [](CColorImageList& images, COLORREF color) {
        std::vector<uint32_t> argb;
        const int image = images.FindImage(color);
        if (HICON icon = image >= 0 ? images.ExtractIcon(image) : nullptr) {
            const SIZE size = GetIconSize(icon);
            argb.assign(GetIconPixels(icon), GetIconPixels(icon) + size.cx * size.cy);
            DestroyIcon(icon);
        }
        return argb;
    };
    // What the list paints, page by page over the second fill's rows (they hold every colour of both fills): each
    // row's swatch as the fill that first listed its colour drew it.
    PumpEvents();
    int compared = 0;
    std::set<COLORREF> colors;
    const int rows = list->GetItemCount();
    ASSERT_EQ(rows, static_cast<int>(second.m_colors.size()));
    for (int page = 0; page < rows;) {
        list->EnsureVisible(std::min(rows - 1, page + std::max(1, list->GetCountPerPage()) - 1), false);
        list->EnsureVisible(page, false);
        list->Update();
        PumpEvents();
        const wxImage shown = platform::uitest::WindowPixels(list);
        const int top = list->GetTopIndex();
        ASSERT_LE(top, page);
        const int last = std::min(rows, top + list->GetCountPerPage());
        ASSERT_GT(last, page) << page;
        for (int item = page; item < last; ++item) {
            CRect row;
            ASSERT_TRUE(list->GetItemRect(item, &row)) << item;
            const CPaletteColor& entry = second.m_colors[static_cast<size_t>(item)];
            const std::vector<uint32_t> expected = pixels(drawnAtOnce, entry.GetColorRef());
            ASSERT_EQ(expected.size(), 256u) << entry.m_mfgCode;
            const int left = row.left + 1, y0 = row.top + (row.Height() - 16) / 2;
            std::vector<uint32_t> painted;
            for (int y = y0; y < y0 + 16; ++y)
                for (int x = left; x < left + 16; ++x)
                    painted.push_back(0xFF000000u | (uint32_t(shown.GetRed(x, y)) << 16) |
                                      (uint32_t(shown.GetGreen(x, y)) << 8) | shown.GetBlue(x, y));
            ASSERT_EQ(painted, expected) << entry.m_mfgCode << " in row " << item;
            colors.insert(entry.GetColorRef());
            ++compared;
        }
        page = last;
    }
    EXPECT_EQ(compared, 340);
    EXPECT_EQ(static_cast<int>(colors.size()), drawnAtOnce.GetImageCount()) << "a swatch for every colour listed";
}
