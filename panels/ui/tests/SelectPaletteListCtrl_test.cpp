// The palette choice list under the X server.

#include "panels/ui/SelectPaletteListCtrl.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

using platform::uitest::PumpEvents;

// Fills the palette list from file paths and checks the rows and the selection. Each SetPaths call
// replaces what the call before it put in, so one list serves all three rounds. An empty list of
// paths leaves neither a row nor a selection.
TEST(SelectPaletteList, SelectsTheCurrentPalette) {
    auto* top = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("palettes"), wxDefaultPosition, wxSize(300, 200));
    auto* list = new CSelectPaletteListCtrl(top, wxPoint(0, 0), wxSize(280, 180));
    top->Show();
    PumpEvents();
    const std::vector<CString> paths{"/p/Bead/Czech.bpl", "/p/Bead/Preciosa.bpl", "/p/Bead/Toho.bpl"};
    // The row text is the file name without folder and extension, and "preciosa" finds "Preciosa"
    // despite its case.
    list->SetPaths(paths, "preciosa");
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(2), wxASCII_STR("Toho"));
    // The row shown selected: the current palette's, else the first.
    const auto selected = [list] { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); };
    ASSERT_EQ(selected(), 1);
    EXPECT_EQ(list->GetItemText(1), wxASCII_STR("Preciosa"));
    list->SetPaths(paths, "Miyuki");
    ASSERT_EQ(selected(), 0);
    EXPECT_EQ(list->GetItemText(0), wxASCII_STR("Czech"));
    list->SetPaths({}, "Miyuki");
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(selected(), -1);
    top->Destroy();
    PumpEvents();
}
