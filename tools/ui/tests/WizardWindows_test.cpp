/*
 * Drives three pieces of wizard UI through real wxWidgets windows and checks both what they show
 * and what they report back. Each test parents its windows to a frame that the fixture creates and
 * destroys. The star side and author tests send X pointer or keyboard input, so they first assert
 * that it is available. The chooser test instead fills its controls directly and reads their
 * state.
 */
#include "design/FlatKindChoosers.h"
#include "design/PatternKind.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "tools/tests/ToolsTestSupport.h"
#include "tools/ui/FlatKindChooserControls.h"
#include "tools/ui/SelectAutorDlg.h"
#include "tools/ui/VisibleStarSideDlg.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bmpcbox.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>

#include <string>
#include <vector>

namespace {

class WizardWindows : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("owner"));
    }
    void TearDown() override {
        // Destroy only schedules a top-level window for deletion. The idle pass carries it out, so
        // the frame and its children are gone before the base fixture tears down.
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        WithProgramStrings::TearDown();
    }
    wxFrame* m_frame = nullptr;
};

// Both callbacks append to one list, so a test can compare their relative order as well as their
// number.
class RecordingView : public IStarSideView {
public:
    void RedrawAndRefresh() override { m_calls.push_back("redraw"); }
    void PostToMainWindow(const char* name) override { m_calls.push_back(name); }
    std::vector<std::string> m_calls;
};

namespace xi = platform::uitest;

// A click on the radio button with the pointer.
void Click(wxWindow* radio) {
    auto* button = dynamic_cast<wxRadioButton*>(radio);
    // A fatal assertion in a helper returns from the helper only; the calling test carries on with
    // its next statement.
    ASSERT_NE(button, nullptr);
    // Aims 6 pixels in from the left edge at mid height, so a button 20 pixels high is clicked at
    // (6, 10).
    xi::XClickAt(xi::ScreenPoint(button, CPoint(6, button->GetClientSize().y / 2)));
    // The click comes back as an X event, so the button's value changes only once events have been
    // pumped.
    EXPECT_TRUE(xi::PumpUntil([button] { return button->GetValue(); }));
}

TEST_F(WizardWindows, StarSideSwitchesAndStaysOpen) {
    CPattern design = tools_test::Geometric(40, 7);
    design.m_visibleSide = 0;
    RecordingView view;
    auto* dialog = new CVisibleStarSide(&design, view, m_frame);
    ASSERT_TRUE(dialog->Create(CVisibleStarSide::IDD, m_frame));
    ASSERT_TRUE(xi::HasXInput());
    dialog->Show();
    xi::PumpEvents();
    EXPECT_EQ(dialog->IsDlgButtonChecked(IDC_STAR_FRONT_SIDE), BST_CHECKED);
    Click(dialog->GetDlgItem(IDC_STAR_BACK_SIDE));
    // Waits for both notifications, because the checks below read state that the click handler
    // changes.
    EXPECT_TRUE(xi::PumpUntil([&] { return view.m_calls.size() >= 2; }));
    EXPECT_EQ(design.m_visibleSide, 1);
    // Whole-vector equality fixes the order, redraw first, and also fails on a repeated or extra
    // call.
    EXPECT_EQ(view.m_calls, (std::vector<std::string>{"redraw", "StarVisibleSideChanged"}));
    // Enter and Escape leave it open.
    xi::XFocus(dialog->GetDlgItem(IDC_STAR_BACK_SIDE));
    xi::XPressKey(WXK_RETURN);
    xi::XPressKey(WXK_ESCAPE);
    xi::PumpEvents();
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(xi::IsOnScreen(dialog));
    // The dialog works on the local design and view, so it is destroyed here rather than left to
    // the frame, which outlives them both.
    dialog->DestroyWindow();
}

TEST_F(WizardWindows, BackSideShownForBothSides) {
    CPattern design = tools_test::Geometric(40, 7);
    // Side 2 must check the same button as side 1, whereas side 0 checks the front one.
    design.m_visibleSide = 2;
    RecordingView view;
    auto* dialog = new CVisibleStarSide(&design, view, m_frame);
    ASSERT_TRUE(dialog->Create(CVisibleStarSide::IDD, m_frame));
    EXPECT_EQ(dialog->IsDlgButtonChecked(IDC_STAR_BACK_SIDE), BST_CHECKED);
    dialog->DestroyWindow();
}

TEST_F(WizardWindows, ChoosersSelectTheirItems) {
    auto* list = new wxListCtrl(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    ASSERT_TRUE(FillFlatKindList(*list, 11));
    EXPECT_EQ(list->GetItemCount(), 12);
    EXPECT_EQ(GetSelectedItemData(*list), 1);
    ASSERT_TRUE(FillFlatKindList(*list, 12));
    // Item data is not the row number: row 9 carries 13. Selection is therefore compared through
    // the data, where 11 gives 1 and 12 gives 12.
    EXPECT_EQ(list->GetItemData(9), 13u);
    EXPECT_EQ(GetSelectedItemData(*list), 12);
    // Each kind shows its picture of the shared strip, drawn over the strip's grey.
    const wxImageList* pictures = list->GetImageList(wxIMAGE_LIST_SMALL);
    ASSERT_NE(pictures, nullptr);
    const auto items = GetFlatKindItems();
    for (long i = 0; i < list->GetItemCount(); ++i) {
        wxListItem item;
        item.SetId(i);
        item.SetMask(wxLIST_MASK_IMAGE);
        ASSERT_TRUE(list->GetItem(item));
        EXPECT_EQ(item.GetImage(), items[static_cast<size_t>(i)].m_image) << i;
        ASSERT_LT(item.GetImage(), pictures->GetImageCount()) << i;
        const wxImage picture = pictures->GetBitmap(item.GetImage()).ConvertToImage();
        // Counts pixels that are not fully transparent; a picture without alpha counts in full. A
        // solid 16 by 16 picture gives 256 and fails the upper bound, and a nearly empty one fails
        // the lower, so 41 to 255 passes.
        int drawn = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
                drawn += !picture.HasAlpha() || picture.GetAlpha(x, y) > 0;
        EXPECT_GT(drawn, 40) << i;
        EXPECT_LT(drawn, 16 * 16) << i;
    }

    auto* combo = new wxBitmapComboBox(m_frame, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                       wxCB_READONLY);
    // The argument is not the entry's index: 7 selects entry 0, and 0 selects entry 2.
    ASSERT_TRUE(FillSamplingModeCombo(*combo, 7));
    EXPECT_EQ(combo->GetCount(), 4u);
    EXPECT_EQ(combo->GetSelection(), 0);
    ASSERT_TRUE(FillSamplingModeCombo(*combo, 0));
    EXPECT_EQ(combo->GetSelection(), 2);
}

TEST_F(WizardWindows, AuthorFinderTakesTheTypedAuthor) {
    ASSERT_TRUE(xi::HasXInput());
    const std::vector<CString> folders{"/d/Animals", "/d/Landscapes"};
    // The result is an index into folders, or -1 for none. "LAND" finds "/d/Landscapes" at 1
    // despite its case, "an" occurs in both names and yields 0, and "x" matches nothing. Escape
    // gives -1 even though "land" would match.
    struct Case {
        const char* typed;
        int key;
        int result;
    } cases[] = {{"LAND", WXK_RETURN, 1}, {"an", WXK_RETURN, 0}, {"x", WXK_RETURN, -1}, {"land", WXK_ESCAPE, -1}};
    for (const Case& c : cases) {
        platform::uitest::CDialogScript script;
        wxRect placed;
        // Registered before DoModal, which blocks until the dialog closes. The step runs inside
        // that call, so the rectangle has to be captured here, while the window is still open.
        script.When(CSelectAutorDlg::IDD).Then([&](platform::uitest::IModalWindow& window) {
            placed = window.GetModalWindow()->GetScreenRect();
            // Typed into the find field and ended with the key, as a person does.
            xi::XFocus(platform::uitest::ScriptControl(window, CSelectAutorDlg::IDC_FIND));
            xi::XType(c.typed);
            xi::XPressKey(c.key);
        });
        // Far outside the display: the popup is moved back onto it.
        CSelectAutorDlg dialog(folders, CPoint(100000, 100000), 0, m_frame);
        dialog.DoModal();
        EXPECT_EQ(dialog.GetResult(), c.result) << c.typed;
        const wxRect screen = wxDisplay(0u).GetGeometry();
        EXPECT_LE(placed.GetRight(), screen.GetRight()) << c.typed;
        EXPECT_LE(placed.GetBottom(), screen.GetBottom()) << c.typed;
    }
}

} // namespace
