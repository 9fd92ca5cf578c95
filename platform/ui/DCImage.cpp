/*
 * Copies the drawing layer's 32-bit pixels into wx pictures and answers screen metrics from wx. A
 * bitmap goes through its surface to a wxImage and on to a wxBitmap, with an invalid image
 * standing for missing pixels along the way. Surface and icon pixels are packed words with red in
 * bits 16 to 23, while resource pictures are bytes in R, G, B, A order. The surface path drops the
 * top byte; icons and resources keep their alpha.
 */
#include "platform/ui/DCImage.h"

#include "platform/dc/System.h"

#include <wx/display.h>
#include <wx/settings.h>

#include <vector>

namespace platform {

wxImage ToWxImage(const Surface& pixels, const CRect* part) {
    CRect box = pixels.Bounds();
    // Clipping to the bounds keeps the row reads inside the surface: with bounds (0, 0, 100, 50),
    // a part (90, 40, 120, 60) yields a 10 by 10 image.
    if (part)
        box &= *part;
    if (!pixels.IsValid() || box.IsRectEmpty())
        return wxImage();
    wxImage image(box.Width(), box.Height(), false);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < box.Height(); ++y) {
        const uint32_t* row = pixels.Row(box.top + y) + box.left;
        for (int x = 0; x < box.Width(); ++x) {
            *rgb++ = static_cast<unsigned char>(row[x] >> 16);
            *rgb++ = static_cast<unsigned char>(row[x] >> 8);
            *rgb++ = static_cast<unsigned char>(row[x]);
        }
    }
    return image;
}

wxImage ToWxImage(const CBitmap& bitmap) {
    const Surface* s = bitmap.GetSurface();
    return s ? ToWxImage(*s) : wxImage();
}

wxBitmap ToWxBitmap(const CBitmap& bitmap) {
    const wxImage image = ToWxImage(bitmap);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxImage IconToWxImage(HICON icon) {
    const SIZE size = GetIconSize(icon);
    const uint32_t* px = GetIconPixels(icon);
    if (px == nullptr)
        return wxImage();
    wxImage image(size.cx, size.cy, false);
    // Without an argument this allocates the alpha plane; GetAlpha would return null otherwise.
    image.SetAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int i = 0; i < size.cx * size.cy; ++i) {
        *rgb++ = static_cast<unsigned char>(px[i] >> 16);
        *rgb++ = static_cast<unsigned char>(px[i] >> 8);
        *rgb++ = static_cast<unsigned char>(px[i]);
        *alpha++ = static_cast<unsigned char>(px[i] >> 24);
    }
    return image;
}

namespace {
int DisplayMetric(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
        return wxSystemSettings::GetMetric(wxSYS_SCREEN_X);
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return wxSystemSettings::GetMetric(wxSYS_SCREEN_Y);
    case SM_CXFULLSCREEN:
        return wxDisplay(0u).GetClientArea().width;
    case SM_CYFULLSCREEN:
        // The caption comes off the height: a client area of 1040 and a caption of 23 give 1017.
        return wxDisplay(0u).GetClientArea().height - platform::DefaultSystemMetric(SM_CYCAPTION);
    case SM_CMONITORS:
        return static_cast<int>(wxDisplay::GetCount());
    default:
        return -1;
    }
}
} // namespace

ScopedHook<MetricsProvider> InstallDisplayMetrics() {
    return InstallSystemMetricsProvider(&DisplayMetric);
}

wxImage ToWxImage(const ResourceImage& image) {
    wxImage picture(image.width, image.height);
    picture.InitAlpha();
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // With a width of 16, pixel (3, 2) starts at byte (2 * 16 + 3) * 4 = 140.
            const BYTE* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            picture.SetRGB(x, y, p[0], p[1], p[2]);
            picture.SetAlpha(x, y, p[3]);
        }
    }
    return picture;
}

} // namespace platform
