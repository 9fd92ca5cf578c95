// The magnifier over a window of known pixels and the bead finder over a plain colour list.

#include "design/Pattern.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "view/ui/FindBeadDlg.h"
#include "view/ui/MirrorImage.h"
#include "view/ui/PlainColorList.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/panel.h>

namespace {

using platform::uitest::PumpEvents;

class PaneWindows : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_store.Add(platform::InstallSettingsStore(platform::SettingsStore::OpenMemory()));
    }
    void TearDown() override {
        m_store.Clear();
        WithProgramStrings::TearDown();
    }
    platform::HookSet m_store;
};

TEST_F(PaneWindows, MagnifierShowsTheScreenAroundThePoint) {
    auto* target = new wxFrame(nullptr, wxID_ANY, "target", wxPoint(100, 100), wxSize(200, 200), wxBORDER_NONE);
    auto* fill = new wxPanel(target);
    fill->SetBackgroundColour(wxColour(200, 40, 90));
    target->Show();
    auto* host = new wxFrame(nullptr, wxID_ANY, "loupe", wxPoint(500, 100), wxSize(300, 300));
    const CMirrorSettings settings;
    auto* loupe =
        new CMirrorImage(host, 1, wxPoint(0, 0), wxSize(GetMagnifiedSide(settings), GetMagnifiedSide(settings)));
    host->Show();
    PumpEvents();
    target->Update();
    wxMilliSleep(100);
    PumpEvents();

    const wxPoint centre = fill->ClientToScreen(wxPoint(100, 100));
    COLORREF color = 0;
    loupe->SetSource(centre.x, centre.y, color);
    EXPECT_EQ(color, RGB(200, 40, 90));
    EXPECT_EQ(platform::uitest::WindowPixel(loupe, 3, 3), RGB(200, 40, 90));
    EXPECT_EQ(platform::uitest::WindowPixel(loupe, 7, 3), RGB(255, 255, 255));

    // Off the screen: the blocks stay grid colour, the centre is invalid.
    loupe->SetSource(20000, 5, color);
    EXPECT_EQ(color, CLR_INVALID);
    EXPECT_EQ(platform::uitest::WindowPixel(loupe, 3, 3), RGB(255, 255, 255));
    host->Destroy();
    target->Destroy();
    PumpEvents();
}

TEST_F(PaneWindows, FinderSearchesTheListAndKeepsItsHistory) {
    CColorSet palette;
    for (const char* code : {"A10", "C2", "B7", "C22"})
        palette.AddColor(CPaletteColor(CRgbColor(10, 20, 30), code));
    CPattern design;
    design.Clear(palette, true);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(200, 300), wxSize(300, 300));
    CPlainColorList list(frame);
    list.Fill(design, 0, 0);
    frame->Show();
    PumpEvents();

    CFindBeadDlg* finder = ShowFindBeadDialog(&list);
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(ShowFindBeadDialog(&list), finder);
    PumpEvents();
    // Above the list, right edges together.
    EXPECT_LE(finder->GetScreenRect().GetBottom(), list.GetListBox()->GetScreenRect().y);

    auto* text = dynamic_cast<wxComboBox*>(finder->GetDlgItem(CFindBeadDlg::IDC_SEARCH_TEXT));
    ASSERT_NE(text, nullptr);
    text->SetValue("c2");
    CFindBeadResult result = finder->Search(ID_FIND_FIRST);
    EXPECT_EQ(list.GetSelectedRow(), 1);
    EXPECT_EQ(platform::Cp1251ToUtf8(result.text), "Всего цветов 2");
    result = finder->Search(ID_FIND_NEXT);
    EXPECT_EQ(list.GetSelectedRow(), 3);
    result = finder->Search(ID_FIND_NEXT);
    EXPECT_EQ(result.status, IDS_FIND_NO_MORE);
    text->SetValue("zz");
    EXPECT_EQ(finder->Search(ID_FIND_FIRST).status, IDS_FIND_NOT_FOUND);
    EXPECT_EQ(finder->GetHistory(), (std::vector<CString>{"zz", "c2"}));

    finder->Close();
    PumpEvents();
    EXPECT_EQ(LoadFindHistory(10), (std::vector<CString>{"zz", "c2"}));
    frame->Destroy();
    PumpEvents();
}

} // namespace
