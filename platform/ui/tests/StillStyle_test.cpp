#include "platform/ui/StillStyle.h"
#include "platform/ui/tests/LoopHelpers.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <string>
#include <vector>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/panel.h>

using namespace platform;

namespace {

// Longer than the theme's transitions (a fifth of a second for buttons, a third for scroll bars).
constexpr long kPastTransitionsMs = 700;

// The widget as GTK draws it now, its styles worked out for this moment.
std::vector<unsigned char> Pixels(GtkWidget* widget) {
    const int width = gtk_widget_get_allocated_width(widget);
    const int height = gtk_widget_get_allocated_height(widget);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(widget, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> pixels(data, data + static_cast<size_t>(cairo_image_surface_get_stride(surface)) * height);
    cairo_surface_destroy(surface);
    return pixels;
}

// Equal pixels, or how many bytes differ.
::testing::AssertionResult SamePixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differ += a[i] != b[i] ? 1 : 0;
    if (differ == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " of " << a.size() << " bytes differ";
}

void CountDraw(GtkWidget*, cairo_t*, gpointer count) {
    ++*static_cast<int*>(count);
}

} // namespace

// A choice box enabled or disabled while shown: EnableStill gives at once the look that Enable reaches when its
// transition has played, and nothing changes after it; Enable starts from the old look, and so does the box's next
// change.
TEST(StillStyle, EnableStillTakesTheSettledLookAtOnce) {
    for (const bool enable : {true, false}) {
        SCOPED_TRACE(enable ? "enabling" : "disabling");
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("still"));
        auto* panel = new wxPanel(frame);
        const wxString items[] = {wxASCII_STR("Beads"), wxASCII_STR("Threads")};
        auto* plain = new wxChoice(panel, wxID_ANY, wxPoint(10, 10), wxSize(140, -1), 2, items);
        auto* still = new wxChoice(panel, wxID_ANY, wxPoint(10, 60), wxSize(140, -1), 2, items);
        for (wxChoice* box : {plain, still}) {
            box->SetSelection(0);
            box->Enable(!enable);
        }
        frame->SetSize(300, 200);
        frame->Show();
        ASSERT_TRUE(RunFramesFor(frame, kPastTransitionsMs));
        const std::vector<unsigned char> before = Pixels(plain->GetHandle());

        plain->Enable(enable);
        EnableStill(*still, enable);
        EXPECT_EQ(still->IsThisEnabled(), enable);
        const std::vector<unsigned char> plainAtOnce = Pixels(plain->GetHandle());
        const std::vector<unsigned char> stillAtOnce = Pixels(still->GetHandle());
        ASSERT_TRUE(RunFramesFor(frame, kPastTransitionsMs));
        const std::vector<unsigned char> plainSettled = Pixels(plain->GetHandle());
        const std::vector<unsigned char> stillSettled = Pixels(still->GetHandle());

        EXPECT_FALSE(SamePixels(plainSettled, before)) << "the two looks differ";
        EXPECT_TRUE(SamePixels(plainAtOnce, before)) << "GTK's transition starts from the old look";
        EXPECT_TRUE(SamePixels(stillAtOnce, plainSettled));
        EXPECT_TRUE(SamePixels(stillSettled, plainSettled));
        // Its later changes fade as GTK fades them.
        still->Enable(!enable);
        EXPECT_TRUE(SamePixels(Pixels(still->GetHandle()), stillSettled));
        frame->Destroy();
        FlushDeletions();
    }
}

// Two windows with scroll bars over more than they show: the one given ShowScrollBarsStill is drawn once when the
// frame is shown and not again, the other again and again while its scroll bars fade into their overlay look;
// settled, both look the same.
TEST(StillStyle, ScrollBarsTakeTheirOverlayLookAtOnce) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("still"));
    auto* panel = new wxPanel(frame);
    auto* plain = new wxWindow(panel, wxID_ANY, wxPoint(0, 0), wxSize(150, 200), wxVSCROLL | wxHSCROLL);
    auto* still = new wxWindow(panel, wxID_ANY, wxPoint(160, 0), wxSize(150, 200), wxVSCROLL | wxHSCROLL);
    ShowScrollBarsStill(*still);
    int draws[2] = {0, 0};
    int index = 0;
    for (wxWindow* window : {plain, still}) {
        window->SetBackgroundColour(*wxWHITE);
        window->SetScrollbar(wxVERTICAL, 0, 20, 100);
        ASSERT_TRUE(GTK_IS_SCROLLED_WINDOW(window->GetHandle()));
        g_signal_connect(window->GetHandle(), "draw", G_CALLBACK(CountDraw), &draws[index++]);
    }
    frame->SetSize(400, 300);
    frame->Show();
    ASSERT_TRUE(RunLoopUntil([&] { return draws[0] > 0 && draws[1] > 0; }));
    ASSERT_TRUE(RunFramesFor(frame, kPastTransitionsMs));

    EXPECT_EQ(draws[1], 1);
    EXPECT_GT(draws[0], 1) << "GTK fades the scroll bars it leaves alone";
    EXPECT_TRUE(SamePixels(Pixels(still->GetHandle()), Pixels(plain->GetHandle())));
    frame->Destroy();
    FlushDeletions();
}
