// The toolbar window on a frame: the default layout's controls, commands from its buttons, typed zooms, and a
// command dragged from the customisation tree.

#include "controls/tests/FakeHost.h"
#include "controls/ui/BmToolbar.h"
#include "controls/ui/ButtonWindows.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/tests/DcTestUtil.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

#include <wx/bmpcbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>

namespace {

using platform::uitest::ByCommand;
using platform::uitest::PumpEvents;
using namespace platform::uitest;

// Where the bar shows its drop marker: x + 2 of the first two columns whose pixels (rows 3 to the height less 3)
// are the inverse of what the bar showed before; -1 without one.
int ShownDropMarker(const wxImage& before, wxWindow* bar) {
    const wxImage now = WindowPixels(bar);
    if (now.GetSize() != before.GetSize())
        return -1;
    const auto inverted = [&](int x, int y) {
        return now.GetRed(x, y) == 255 - before.GetRed(x, y) && now.GetGreen(x, y) == 255 - before.GetGreen(x, y) &&
               now.GetBlue(x, y) == 255 - before.GetBlue(x, y);
    };
    for (int x = 0; x + 1 < now.GetWidth(); ++x) {
        bool column = now.GetHeight() > 6;
        for (int y = 3; column && y < now.GetHeight() - 3; ++y)
            column = inverted(x, y) && inverted(x + 1, y);
        if (column)
            return x + 2;
    }
    return -1;
}

class ToolbarWindow : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(HasXInput());
        m_store.Add(platform::testing::OwnSettingsStore());
        frame = new CFrameWnd(nullptr, "toolbar", wxPoint(0, 0), wxSize(1400, 300));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        bar = new CBmToolbar(frame);
        sizer->Add(bar, 0, wxEXPAND);
        frame->SetSizer(sizer);
        ASSERT_TRUE(bar->Build());
        frame->Commands().OnCommand(ID_FILE_SAVE, [this](UINT id) { commands.push_back(id); });
        frame->Show();
        PumpEvents();
    }
    void TearDown() override {
        frame->Destroy();
        PumpEvents();
        m_store.Clear();
    }
    void Click(wxWindow* window, wxPoint at) {
        XClickAt(ScreenPoint(window, CPoint(at.x, at.y)));
        XMoveTo(ScreenPoint(frame, CPoint(700, 250)));
    }

    platform::HookSet m_store;
    CFakeHost host;
    CFrameWnd* frame = nullptr;
    CBmToolbar* bar = nullptr;
    std::vector<UINT> commands;
};

} // namespace

TEST_F(ToolbarWindow, DefaultLayoutMakesItsControlsAtTheirPlaces) {
    ASSERT_EQ(bar->GetLayout().size(), 33u);
    EXPECT_EQ(bar->GetChildren().GetCount(), 33u);
    const auto& placements = bar->GetPlacements();
    // Each control is made at its place, with its size, in the order of the layout (the order keyboard focus
    // moves in); the boxes measured for the layout are the bar's own.
    const wxWindowList& children = bar->GetChildren();
    size_t order = 0;
    for (const auto& p : placements) {
        ASSERT_LT(order, children.GetCount());
        wxWindow* const inOrder = children[order++];
        if (p.kind == 3)
            continue; // separators share one id
        wxWindow* window = ByCommand(bar, p.id);
        ASSERT_NE(window, nullptr) << p.id;
        EXPECT_EQ(inOrder, window) << p.id;
        EXPECT_EQ(window->GetPosition().x, p.rect.left) << p.id;
        if (p.kind == 1 || p.kind == 2) {
            EXPECT_EQ(window->GetPosition().y, p.rect.top) << p.id;
            EXPECT_EQ(window->GetSize(), wxSize(p.rect.Width(), p.rect.Height())) << p.id;
            EXPECT_EQ(window->GetMinSize(), wxSize(p.rect.Width(), p.rect.Height())) << p.id;
        }
    }
    auto* zoomBox = ByCommand<wxComboBox>(bar, CBmToolbar::kZoomBoxId);
    auto* modeBox = ByCommand<wxBitmapComboBox>(bar, CBmToolbar::kModeBoxId);
    ASSERT_NE(zoomBox, nullptr);
    ASSERT_NE(modeBox, nullptr);
    EXPECT_EQ(placements[0].rect.left, 2);
    EXPECT_EQ(placements[1].rect.left, 32);
    // Boxes are at least as wide as the toolkit draws them.
    EXPECT_GE(zoomBox->GetSize().x, 60);
    EXPECT_GE(bar->GetSize().y, 30);
    EXPECT_FALSE(modeBox->IsEnabled());
    EXPECT_EQ(modeBox->GetCount(), 3u);
    EXPECT_EQ(zoomBox->GetCount(), 15u);
    EXPECT_EQ(zoomBox->GetValue(), wxASCII_STR("100%"));
}

TEST_F(ToolbarWindow, AButtonClickIsItsCommand) {
    Click(ByCommand(bar, ID_FILE_SAVE), wxPoint(10, 10));
    EXPECT_TRUE(PumpUntil([&] { return !commands.empty(); }));
    EXPECT_EQ(commands, std::vector<UINT>{ID_FILE_SAVE});
    // The arrow part of open is told apart from its body.
    Click(ByCommand(bar, ID_FILE_OPEN), wxPoint(35, 10));
    CRect rect;
    EXPECT_TRUE(bar->GetDropDownRect(ID_FILE_OPEN, rect));
    EXPECT_EQ(rect.Width(), 40);
    EXPECT_FALSE(bar->GetDropDownRect(ID_FILE_OPEN, rect));
    EXPECT_FALSE(bar->GetDropDownRect(ID_FILE_SAVE, rect));
    EXPECT_FALSE(bar->GetButtonScreenRect(ID_FILE_SAVE_AS, rect));
}

TEST_F(ToolbarWindow, UpdateHandlersCheckAndGreyButtons) {
    frame->Commands().OnUpdate(ID_FILE_SAVE, [](CCmdUI* ui) { ui->Enable(FALSE); });
    frame->Commands().OnUpdate(ID_DESIGN_WINDOW, [](CCmdUI* ui) { ui->SetCheck(1); });
    auto* design = dynamic_cast<CTbBtn*>(ByCommand(bar, ID_DESIGN_WINDOW));
    ASSERT_NE(design, nullptr);
    // The button's look, as its paint draws it away from the pointer.
    const auto look = [&] {
        const wxSize size = design->GetClientSize();
        TestCanvas canvas(size.x, size.y);
        design->DrawItem(&canvas.dc, CRect(0, 0, size.x, size.y), 0, CString(), false);
        return canvas.Checksum();
    };
    const uint64_t unchecked = look();
    frame->UpdateCommandUI();
    EXPECT_FALSE(ByCommand(bar, ID_FILE_SAVE)->IsEnabled());
    EXPECT_NE(look(), unchecked) << "the checked button shows itself pressed";
    // Buttons without a handler keep their state.
    EXPECT_TRUE(ByCommand(bar, ID_FILE_NEW)->IsEnabled());
}

TEST_F(ToolbarWindow, TypedZoomIsRequestedAndShownWithItsPercentSign) {
    wxComboBox* zoom = ByCommand<wxComboBox>(bar, CBmToolbar::kZoomBoxId);
    // The box's text selected whole, a zoom typed over it and Enter pressed.
    const auto typeZoom = [&](const char* typed) {
        XFocus(zoom);
        zoom->SelectAll();
        XType(typed);
        XPressKey(WXK_RETURN);
    };
    typeZoom("250x");
    EXPECT_TRUE(PumpUntil([&] { return !host.m_calls.empty(); }));
    EXPECT_EQ(host.m_calls, (std::vector<std::string>{"scale 250", "pane", "focus"}));
    EXPECT_EQ(zoom->GetValue(), wxASCII_STR("250%"));
    host.m_calls.clear();
    typeZoom("4");
    EXPECT_TRUE(PumpUntil([&] { return zoom->GetValue() == wxASCII_STR("100%"); })) << zoom->GetValue();
    EXPECT_TRUE(host.m_calls.empty());
}

TEST_F(ToolbarWindow, ATreeDragInsertsAButton) {
    auto* tree = new CTbTreeCtrl(frame, bar);
    const wxTreeItemId root = tree->AppendCommand(wxTreeItemId(), wxASCII_STR("root"), -1);
    const wxTreeItemId save = tree->AppendCommand(root, wxASCII_STR("save"), ID_FILE_SAVE);
    const wxTreeItemId saveAs = tree->AppendCommand(root, wxASCII_STR("save as"), ID_FILE_SAVE_AS);
    tree->SetSize(0, 100, 300, 180);
    tree->ExpandAll();
    PumpEvents();
    const auto itemCentre = [tree](const wxTreeItemId& item) {
        wxRect rect;
        EXPECT_TRUE(tree->GetBoundingRect(item, rect, true));
        return ScreenPoint(tree, CPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    };
    const CPoint over = ScreenPoint(bar, CPoint(80, 10));
    const wxImage before = WindowPixels(bar).Copy();
    // A command the bar shows already, or the root, cannot be dragged.
    for (const wxTreeItemId& refused : {save, root}) {
        XDragTo(itemCentre(refused), over, 10, [&] { EXPECT_FALSE(tree->IsDragging()); });
        EXPECT_EQ(ShownDropMarker(before, bar), -1);
        EXPECT_EQ(bar->GetChildren().GetCount(), 33u);
    }
    host.m_calls.clear();
    int marker = -1;
    XDragTo(itemCentre(saveAs), over, 10, [&] { marker = ShownDropMarker(before, bar); });
    EXPECT_EQ(marker, 74) << "the drop place is marked while the command is held over the bar";
    ASSERT_TRUE(PumpUntil([&] { return bar->GetChildren().GetCount() == 34u; }));
    EXPECT_EQ(ShownDropMarker(before, bar), -1);
    EXPECT_EQ(bar->GetLayout()[2].id, ID_FILE_SAVE_AS);
    EXPECT_EQ(bar->GetChildren().GetCount(), 34u);
    ASSERT_NE(ByCommand(bar, ID_FILE_SAVE_AS), nullptr);
    EXPECT_EQ(ByCommand(bar, ID_FILE_SAVE_AS)->GetPosition().x, 74);
    EXPECT_EQ(host.m_calls, (std::vector<std::string>{"cursor 2", "cursor 0", "refill 2"}));
    PumpEvents();
    EXPECT_EQ(bar->GetChildren().GetCount(), 34u);
}
