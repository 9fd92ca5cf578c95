// The dialogs' image scroll view under the X server: background, picture, mouse reports and the right click.

#include "imaging/ui/DlgImageScrollView.h"
#include "platform/dc/System.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>

using platform::uitest::PumpEvents;
using platform::uitest::SendMouse;
using platform::uitest::WindowPixel;

namespace {

// Being an IImageScrollViewOwner, it is found by the view's cast of its parent; it keeps each
// reported point for the test to read.
class CHostDialog : public wxDialog, public IImageScrollViewOwner {
public:
    CHostDialog() : wxDialog(nullptr, wxID_ANY, wxASCII_STR("host"), wxDefaultPosition, wxSize(300, 240)) {}
    void OnViewMouseMove(int x, int y) override { points.emplace_back(x, y); }
    std::vector<CPoint> points;
};

class ImageScrollView : public testing::Test {
protected:
    void SetUp() override { dialog = new CHostDialog; }
    void TearDown() override {
        dialog->Destroy();
        // wx deletes a destroyed dialog later, from the event loop, so events are pumped to finish
        // it, together with its child view, before the next test.
        PumpEvents();
    }
    // Shows the dialog with the view made in it, as a dialog's initialisation makes it.
    CDlgImageScrollView* Make(const CRect& rect, const CSize& scroll) {
        auto* view = new CDlgImageScrollView;
        // EXPECT, since ASSERT returns without a value and this function returns a pointer.
        EXPECT_TRUE(view->CreateInDialog(dialog, 1000, rect, scroll));
        dialog->Show();
        PumpEvents();
        return view;
    }
    CHostDialog* dialog = nullptr;
};

} // namespace

TEST_F(ImageScrollView, WithoutAnImageViewOnlyTheBackground) {
    CDlgImageScrollView& view = *Make(CRect(10, 10, 110, 90), CSize(100, 80));
    EXPECT_EQ(dialog->FindWindow(platform::WxCommandId(1000)), &view);
    // -1: the default erasing.
    EXPECT_EQ(WindowPixel(&view, 5, 5), GetSysColor(COLOR_WINDOW));
    view.SetBackColor(RGB(0, 128, 0));
    // SetBackColor only stores the colour; the repaint has to be asked for.
    view.Invalidate(true);
    EXPECT_EQ(WindowPixel(&view, 5, 5), RGB(0, 128, 0));
    const CRect client = view.GetClientRect();
    // The right and bottom edges are exclusive, so the last pixel is one less.
    EXPECT_EQ(WindowPixel(&view, client.right - 1, client.bottom - 1), RGB(0, 128, 0));
}

TEST_F(ImageScrollView, AnEmptyRectangleTakesTheWholeClientArea) {
    CDlgImageScrollView& view = *Make(CRect(), CSize(10, 10));
    EXPECT_EQ(view.GetSize(), dialog->GetClientSize());
}

TEST_F(ImageScrollView, PaintsThePictureOverTheBackground) {
    CDlgImageScrollView& view = *Make(CRect(0, 0, 200, 160), CSize(40, 30));
    bool ok = false;
    CImage picture(40, 30, &ok, RGB(200, 30, 40));
    ASSERT_TRUE(ok);
    CImageView image(&view, picture, &ok);
    ASSERT_TRUE(ok);
    image.SetZoomPercent(100, false, false);
    view.SetImageView(&image);
    view.SetBackColor(RGB(0, 0, 255));
    view.Invalidate(true);
    // The picture at 100 %, centred; the background colour around it, also outside the picture.
    const CRect client = view.GetClientRect();
    EXPECT_EQ(WindowPixel(&view, client.Width() / 2, client.Height() / 2), RGB(200, 30, 40));
    // A 40 x 30 picture centred in a client of nearly 200 x 160 begins about 80 pixels in and 65
    // down, so this corner is background.
    EXPECT_EQ(WindowPixel(&view, 1, 1), RGB(0, 0, 255));
    // The image dies at the end of this test, before TearDown destroys the view, so the view must
    // let go of it first.
    view.SetImageView(nullptr);
}

TEST_F(ImageScrollView, MouseMovesGoToTheOwnerAndRightClicksToTheToggle) {
    CDlgImageScrollView& view = *Make(CRect(0, 0, 100, 100), CSize(10, 10));
    SendMouse(&view, wxEVT_MOTION, CPoint(12, 34));
    ASSERT_EQ(dialog->points.size(), 1u);
    EXPECT_EQ(dialog->points[0], CPoint(12, 34));
    // No toggle installed: nothing beyond the default handling.
    SendMouse(&view, wxEVT_RIGHT_DOWN, CPoint(5, 5));
    SendMouse(&view, wxEVT_RIGHT_UP, CPoint(5, 5));
    int toggles = 0;
    {
        // The named guard keeps the toggle installed until the block ends.
        const auto installed = InstallImageViewPickToggle([&] { ++toggles; });
        SendMouse(&view, wxEVT_RIGHT_DOWN, CPoint(5, 5));
        SendMouse(&view, wxEVT_RIGHT_UP, CPoint(5, 5));
    }
    // The press runs the toggle and the release does not, so one click counts 1.
    EXPECT_EQ(toggles, 1);
}
