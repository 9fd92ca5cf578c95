#include "platform/dc/Icon.h"
#include "platform/dc/System.h"
#include "platform/ui/DCImage.h"
#include "platform/dc/Icon.h"
#include "platform/ui/ScreenGrab.h"
#include "platform/ui/WindowDC.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <vector>

namespace {

void PumpAndYield() {
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

COLORREF At(platform::Surface& s, int x, int y) {
    return platform::ToColorRef(s.Row(y)[x]);
}

// The pixels of the window's client area on the screen that differ from its backing.
int ScreenPixelsUnlikeTheBacking(wxWindow* window) {
    platform::WindowBacking& backing = platform::WindowBacking::Of(window);
    const int width = backing.Pixels().Width(), height = backing.Pixels().Height();
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    std::vector<COLORREF> screen;
    if (!platform::GrabScreenRect(CRect(origin.x, origin.y, origin.x + width, origin.y + height), screen))
        return -1;
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (screen[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] !=
                At(backing.Pixels(), x, y))
                ++wrong;
    return wrong;
}

} // namespace

TEST(DcBridge, BitmapsRoundTripThroughWxImages) {
    CBitmap b;
    ASSERT_TRUE(b.CreateCompatibleBitmap(nullptr, 5, 3));
    b.GetSurface()->Row(1)[2] = platform::ToPixel(RGB(10, 20, 30));
    const wxImage image = platform::ToWxImage(b);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetRed(2, 1), 10);
    EXPECT_EQ(image.GetGreen(2, 1), 20);
    EXPECT_EQ(image.GetBlue(2, 1), 30);
    // Icons keep their alpha.
    const uint32_t argb[2] = {0x80FF0000u, 0u};
    HICON icon = CreateIconFromArgb(2, 1, argb);
    ASSERT_NE(icon, nullptr);
    const wxImage shown = platform::IconToWxImage(icon);
    EXPECT_EQ(shown.GetRed(0, 0), 255);
    EXPECT_EQ(shown.GetAlpha(0, 0), 128);
    EXPECT_EQ(shown.GetAlpha(1, 0), 0);
    DestroyIcon(icon);
}

TEST(DcBridge, WindowDcsDrawIntoTheBackingAndInvertingUndoesItself) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("dc"), wxDefaultPosition, wxSize(200, 160));
    auto* panel = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(120, 90));
    frame->Show();
    PumpAndYield();
    platform::WindowBacking& backing = platform::WindowBacking::Of(panel);
    platform::Surface& px = backing.Pixels();
    EXPECT_EQ(px.Width(), panel->GetClientSize().x);
    int painted = 0;
    backing.SetPainter([&] {
        ++painted;
        CPaintDC dc(panel);
        dc.FillSolidRect(0, 0, 500, 500, RGB(1, 2, 3));
    });
    backing.InvalidateAll();
    panel->Update();
    PumpAndYield();
    EXPECT_GE(painted, 1);
    EXPECT_EQ(At(px, 5, 5), RGB(1, 2, 3));
    EXPECT_TRUE(backing.InvalidRegion().IsEmpty());
    const int before = painted;
    auto invertMarks = [&] {
        CClientDC dc(panel);
        dc.SetROP2(R2_NOT);
        dc.MoveTo(0, 10);
        dc.LineTo(100, 10);
        CRect focus(20, 20, 60, 50);
        dc.DrawFocusRect(&focus);
    };
    invertMarks();
    EXPECT_EQ(At(px, 50, 10), RGB(254, 253, 252));
    panel->Update();
    PumpAndYield();
    EXPECT_EQ(painted, before); // showing what a window DC drew does not repaint the window
    invertMarks();
    EXPECT_EQ(At(px, 50, 10), RGB(1, 2, 3));
    EXPECT_EQ(At(px, 20, 20), RGB(1, 2, 3));
    // A paint DC only reaches the invalid region.
    backing.SetPainter([&] {
        CPaintDC dc(panel);
        EXPECT_EQ(CRect(dc.m_ps.rcPaint), CRect(10, 10, 20, 20));
        dc.FillSolidRect(0, 0, 500, 500, RGB(200, 0, 0));
    });
    backing.Invalidate(CRect(10, 10, 20, 20));
    panel->Update();
    PumpAndYield();
    EXPECT_EQ(At(px, 15, 15), RGB(200, 0, 0));
    EXPECT_EQ(At(px, 25, 25), RGB(1, 2, 3));
    frame->Destroy();
    PumpAndYield();
}

// What a paint puts on the screen is the backing pixel for pixel: each channel in its place, no row or column
// shifted, also where only part of the window was invalid.
TEST(DcBridge, APaintShowsTheBackingOnTheScreenAsItIs) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("dc"), wxDefaultPosition, wxSize(200, 160));
    auto* panel = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(120, 90));
    frame->Show();
    PumpAndYield();
    platform::WindowBacking& backing = platform::WindowBacking::Of(panel);
    const auto pattern = [](int x, int y, int shade) { return RGB(x * 2, y * 2 + shade, (x * 7 + y * 3) & 0xFF); };
    int shade = 0;
    backing.SetPainter([&] {
        CPaintDC dc(panel);
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x)
                dc.SetPixelV(x, y, pattern(x, y, shade));
    });
    backing.InvalidateAll();
    panel->Update();
    PumpAndYield();
    ASSERT_TRUE(backing.InvalidRegion().IsEmpty());
    EXPECT_EQ(At(backing.Pixels(), 7, 5), pattern(7, 5, 0));
    EXPECT_EQ(ScreenPixelsUnlikeTheBacking(panel), 0) << "whole";
    shade = 40;
    backing.Invalidate(CRect(30, 20, 70, 50));
    panel->Update();
    PumpAndYield();
    EXPECT_EQ(At(backing.Pixels(), 40, 30), pattern(40, 30, 40));
    EXPECT_EQ(At(backing.Pixels(), 10, 10), pattern(10, 10, 0));
    EXPECT_EQ(ScreenPixelsUnlikeTheBacking(panel), 0) << "part";
    frame->Destroy();
    PumpAndYield();
}

// A kept picture goes to the screen as fills of its one-colour blocks and pictures of the rest: the pieces cover
// the box once, a solid piece is of its one colour, and blocks alike merge into few pieces.
TEST(DcBridge, APictureIsCutIntoOneColourFillsAndPicturesThatCoverItOnce) {
    platform::Surface s;
    ASSERT_TRUE(s.Allocate(150, 100));
    const uint32_t grey = 0xA0A0A0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x)
            s.Row(y)[x] = grey;
    const struct {
        const char* what;
        void (*draw)(platform::Surface&);
        CRect box;
        size_t most; // pieces at most
    } cases[] = {
        {"one colour", [](platform::Surface&) {}, CRect(0, 0, 150, 100), 1},
        {"one colour, odd box", [](platform::Surface&) {}, CRect(7, 3, 141, 99), 1},
        {"a line down",
         [](platform::Surface& p) {
             for (int y = 0; y < 100; ++y)
                 p.Row(y)[70] = 0x102030;
         },
         CRect(0, 0, 150, 100), 3},
        {"a block of another colour",
         [](platform::Surface& p) {
             for (int y = 32; y < 64; ++y)
                 for (int x = 64; x < 96; ++x)
                     p.Row(y)[x] = 0xFFFFFF;
         },
         CRect(0, 0, 150, 100), 5},
        {"a pixel in the corner, the top byte aside",
         [](platform::Surface& p) {
             p.Row(99)[149] = 0x000001;
             p.Row(0)[0] = 0xFF000000u | 0xA0A0A0;
         },
         CRect(0, 0, 150, 100), 4},
        {"scattered pixels",
         [](platform::Surface& p) {
             for (int i = 0; i < 300; ++i)
                 p.Row((i * 37) % 100)[(i * 53) % 150] = (uint32_t(i) * 2654435761u) & 0xFFFFFF;
         },
         CRect(5, 5, 145, 95), 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.draw(s);
        const std::vector<platform::PresentPiece> pieces = platform::SplitForPresent(s, c.box);
        std::vector<int> covered(150 * 100, 0);
        for (const platform::PresentPiece& piece : pieces) {
            ASSERT_FALSE(piece.rect.IsRectEmpty());
            ASSERT_EQ(piece.rect & c.box, piece.rect);
            for (int y = piece.rect.top; y < piece.rect.bottom; ++y)
                for (int x = piece.rect.left; x < piece.rect.right; ++x) {
                    ++covered[static_cast<size_t>(y) * 150 + static_cast<size_t>(x)];
                    if (piece.solid)
                        ASSERT_EQ(s.Row(y)[x] & 0xFFFFFF, piece.colour) << x << "," << y;
                }
        }
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 150; ++x)
                ASSERT_EQ(covered[static_cast<size_t>(y) * 150 + static_cast<size_t>(x)],
                          c.box.PtInRect(CPoint(x, y)) ? 1 : 0)
                    << x << "," << y;
        EXPECT_LE(pieces.size(), c.most);
        // Back to one colour for the next case.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 150; ++x)
                s.Row(y)[x] = grey;
    }
}

// A picture whose one-colour blocks lie scattered among busy ones (a checkerboard of blocks) goes as one picture
// rather than as a request for each block.
TEST(DcBridge, APictureOfScatteredOneColourBlocksIsOnePiece) {
    platform::Surface s;
    ASSERT_TRUE(s.Allocate(640, 480));
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            s.Row(y)[x] = (x / 32 + y / 32) % 2 == 0 ? 0xA0A0A0u : (uint32_t(x * 7 + y * 13) & 0xFFFFFF);
    const CRect box(3, 2, 637, 479);
    const std::vector<platform::PresentPiece> pieces = platform::SplitForPresent(s, box);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].rect, box);
    EXPECT_FALSE(pieces[0].solid);
}

// A picture mostly of one colour, with blocks, lines and single pixels of others, also in colours a step apart,
// is on the screen as it is, whole and after an invalid part at odd places.
TEST(DcBridge, APictureOfOneColourAreasIsOnTheScreenAsItIs) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("dc"), wxDefaultPosition, wxSize(300, 240));
    auto* panel = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(230, 170));
    frame->Show();
    PumpAndYield();
    platform::WindowBacking& backing = platform::WindowBacking::Of(panel);
    int step = 0;
    backing.SetPainter([&] {
        CPaintDC dc(panel);
        dc.FillSolidRect(0, 0, 230, 170, RGB(164, 164, 164));
        dc.FillSolidRect(40 + step, 10, 50, 50, RGB(255, 255, 255));
        dc.FillSolidRect(100, 64, 64, 32, RGB(164, 164, 165)); // a step from the ground
        dc.FillSolidRect(0, 120, 230, 1, RGB(0, 0, 0));
        dc.FillSolidRect(171, 0, 1, 170, RGB(1, 2, 3));
        for (int i = 0; i < 40; ++i)
            dc.SetPixelV((i * 53 + step) % 230, (i * 31) % 170, RGB(i * 6, 255 - i * 6, i));
        dc.SetPixelV(229, 169, RGB(9, 8, 7));
    });
    backing.InvalidateAll();
    panel->Update();
    PumpAndYield();
    ASSERT_TRUE(backing.InvalidRegion().IsEmpty());
    EXPECT_EQ(At(backing.Pixels(), 120, 80), RGB(164, 164, 165));
    EXPECT_EQ(ScreenPixelsUnlikeTheBacking(panel), 0) << "whole";
    step = 13;
    backing.Invalidate(CRect(33, 7, 101, 131));
    panel->Update();
    PumpAndYield();
    EXPECT_EQ(At(backing.Pixels(), 53, 9), RGB(164, 164, 164));
    EXPECT_EQ(ScreenPixelsUnlikeTheBacking(panel), 0) << "part";
    frame->Destroy();
    PumpAndYield();
}

// A window's kept picture starts in its background colour and keeps what was drawn when the window grows, the
// rest in the background again; the same for a small window and for one whose picture is on pages of its own.
TEST(DcBridge, AKeptPictureStartsInTheBackgroundAndKeepsItsDrawingWhenTheWindowGrows) {
    const struct {
        wxSize first;
        wxSize grown;
    } cases[] = {
        {wxSize(120, 90), wxSize(150, 100)},
        {wxSize(700, 500), wxSize(760, 540)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.x);
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("dc"), wxDefaultPosition, wxSize(900, 700));
        auto* room = new wxWindow(frame, wxID_ANY); // fills the frame; the panel keeps its own size in it
        auto* panel = new wxWindow(room, wxID_ANY, wxPoint(0, 0), c.first);
        panel->SetBackgroundColour(wxColour(10, 20, 30));
        frame->Show();
        PumpAndYield();
        platform::WindowBacking& backing = platform::WindowBacking::Of(panel);
        const auto wrongPixels = [&](const CRect& area, COLORREF colour) {
            int wrong = 0;
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x)
                    wrong += At(backing.Pixels(), x, y) != colour;
            return wrong;
        };
        ASSERT_EQ(backing.Pixels().Width(), c.first.x);
        ASSERT_EQ(backing.Pixels().Height(), c.first.y);
        EXPECT_EQ(wrongPixels(CRect(0, 0, c.first.x, c.first.y), RGB(10, 20, 30)), 0);
        {
            CClientDC dc(panel);
            dc.FillSolidRect(0, 0, c.first.x, c.first.y, RGB(200, 100, 50));
        }
        panel->SetSize(c.grown);
        PumpAndYield();
        ASSERT_EQ(backing.Pixels().Width(), c.grown.x);
        ASSERT_EQ(backing.Pixels().Height(), c.grown.y);
        EXPECT_EQ(wrongPixels(CRect(0, 0, c.first.x, c.first.y), RGB(200, 100, 50)), 0);
        EXPECT_EQ(wrongPixels(CRect(c.first.x, 0, c.grown.x, c.grown.y), RGB(10, 20, 30)), 0);
        EXPECT_EQ(wrongPixels(CRect(0, c.first.y, c.first.x, c.grown.y), RGB(10, 20, 30)), 0);
        frame->Destroy();
        PumpAndYield();
    }
}

TEST(DcBridge, DisplayMetricsComeFromTheDisplay) {
    {
        const auto display = platform::InstallDisplayMetrics();
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), wxSystemSettings::GetMetric(wxSYS_SCREEN_X));
        EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 19); // the rest stay as headless
    }
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
}
