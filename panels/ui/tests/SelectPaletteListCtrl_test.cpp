// The palette choice list under the X server.

#include "panels/ui/SelectPaletteListCtrl.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

using platform::uitest::PumpEvents;

TEST(SelectPaletteList, SelectsTheCurrentPalette) {
    auto* top = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("palettes"), wxDefaultPosition, wxSize(300, 200));
    auto* list = new CSelectPaletteListCtrl(top, wxPoint(0, 0), wxSize(280, 180));
    top->Show();
    PumpEvents();
    const std::vector<CString> paths{"/p/Bead/Czech.bpl", "/p/Bead/Preciosa.bpl", "/p/Bead/Toho.bpl"};
    list->SetPaths(paths, "preciosa");
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(2), wxASCII_STR("Toho"));
    CString path;
    ASSERT_TRUE(list->GetSelectedPath(paths, path));
    EXPECT_EQ(path, "/p/Bead/Preciosa.bpl");
    list->SetPaths(paths, "Miyuki");
    ASSERT_TRUE(list->GetSelectedPath(paths, path));
    EXPECT_EQ(path, "/p/Bead/Czech.bpl");
    list->SetPaths({}, "Miyuki");
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_FALSE(list->GetSelectedPath({}, path));
    top->Destroy();
    PumpEvents();
}
