/*
 * Draws one text through two overloads, one taking a window and one taking a width, and expects
 * the same rectangle from both. An x of -1 asks for centring, and the last draw checks the centred
 * position by arithmetic on the frame's client width.
 */
#include "foundation/ui/EmbossedText.h"

#include "foundation/LogFont.h"
#include "platform/dc/DC.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace {

TEST(EmbossedTextInWindow, CentredInTheClientWidth) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("emboss"));
    frame->SetClientSize(300, 100);
    const int clientWidth = frame->GetClientSize().GetWidth();

    CBitmap bitmap;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 400, 60));
    dc.SelectObject(&bitmap);
    const CLogFont font("Arial", -20);
    // A null window must act like a width of 0. With x given as 7, the width of -1 must make no
    // difference.
    struct Case {
        wxWindow* window;
        int x;
        int width; // the width centred in
    } cases[] = {{frame, -1, clientWidth}, {nullptr, -1, 0}, {frame, 7, -1}};
    for (const auto& c : cases) {
        CRect inWindow, byWidth;
        DrawEmbossedText(&dc, "Kelvra", font, c.window, RGB(0, 0, 0), RGB(255, 255, 255), 5, c.x, &inWindow);
        DrawEmbossedText(&dc, "Kelvra", font, c.width, RGB(0, 0, 0), RGB(255, 255, 255), 5, c.x, &byWidth);
        EXPECT_EQ(inWindow, byWidth);
    }
    CRect rect;
    DrawEmbossedText(&dc, "Kelvra", font, frame, RGB(0, 0, 0), RGB(255, 255, 255), 5, -1, &rect);
    EXPECT_EQ(rect.left, (clientWidth - rect.Width()) / 2);
    EXPECT_GT(rect.left, 0);
    frame->Destroy();
}

} // namespace
