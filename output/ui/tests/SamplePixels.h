#pragma once
// The PDF data page's word chart sample as a person reads it: the panel's pixels against the sample line the
// settings draw off-screen on the same white.

#include "design/PdfData.h"
#include "output/WordChartSample.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <wx/image.h>
#include <wx/window.h>

namespace wordchart_test {

// Pixels of the window that differ from the sample of `data` drawn off-screen at the window's size; -1 when the
// window shows nothing yet.
inline int PixelsUnlikeSample(wxWindow* window, const CPdfData& data) {
    const wxImage shown = platform::uitest::WindowPixels(window);
    if (!shown.IsOk() || shown.GetWidth() == 0 || shown.GetHeight() == 0)
        return -1;
    const int w = shown.GetWidth(), h = shown.GetHeight();
    CScreenDC screen;
    CDC dc;
    CBitmap bitmap;
    if (!dc.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, w, h))
        return -1;
    dc.SelectObject(&bitmap);
    const CRect all(0, 0, w, h);
    dc.FillSolidRect(&all, RGB(255, 255, 255));
    DrawWordChartSample(&dc, all, data);
    int different = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            different += dc.GetPixel(x, y) != RGB(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y));
    return different;
}

} // namespace wordchart_test
