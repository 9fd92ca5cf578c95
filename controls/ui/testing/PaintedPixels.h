#pragma once
// What a window shows, read back from its pixels as a person sees them and compared with what its painter draws:
// a preview frame with each text a test expects (or the cross), an icon among the pixels.

#include "controls/FilePreviews.h"
#include "platform/dc/DC.h"
#include "platform/dc/Icon.h"
#include "platform/dc/Surface.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <optional>
#include <vector>

#include <wx/image.h>
#include <wx/window.h>

namespace controls_uitest {

// A memory DC over a bitmap of its own, filled with one colour, to draw what a window should show.
class CMemoryPicture {
public:
    CMemoryPicture(int width, int height, COLORREF fill = RGB(255, 255, 255)) : m_width(width), m_height(height) {
        dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&dc, width, height);
        dc.SelectObject(&m_bitmap);
        dc.FillSolidRect(0, 0, width, height, fill);
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The pixel as the bitmap holds it.
    COLORREF At(int x, int y) const { return platform::ToColorRef(m_bitmap.GetSurface()->Row(y)[x]); }

    CDC dc;

private:
    CBitmap m_bitmap;
    int m_width, m_height;
};

inline bool SamePixels(const wxImage& shown, const CMemoryPicture& drawn) {
    if (!shown.IsOk() || shown.GetWidth() != drawn.Width() || shown.GetHeight() != drawn.Height())
        return false;
    for (int y = 0; y < drawn.Height(); ++y)
        for (int x = 0; x < drawn.Width(); ++x)
            if (RGB(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y)) != drawn.At(x, y))
                return false;
    return true;
}

// The frame with that text (null: the cross) at the window's size.
inline bool IsPreviewFrame(const wxImage& shown, const CString* text) {
    CMemoryPicture frame(shown.GetWidth(), shown.GetHeight());
    DrawPreviewFrame(&frame.dc, CRect(0, 0, shown.GetWidth(), shown.GetHeight()), text);
    return SamePixels(shown, frame);
}

// The text of the frame the window shows, among `texts`; an empty text for the cross; nullopt when the window shows
// neither (a picture, beads, an empty face).
inline std::optional<CString> ShownPreviewFrame(wxWindow* window, const std::vector<CString>& texts = {}) {
    const wxImage shown = platform::uitest::WindowPixels(window);
    if (IsPreviewFrame(shown, nullptr))
        return CString();
    for (const CString& text : texts)
        if (IsPreviewFrame(shown, &text))
            return text;
    return std::nullopt;
}

// A frame with some text in it: the frame's face and border as it draws them, yet neither the cross nor the frame
// without a text.
inline bool ShowsPreviewFrameWithText(wxWindow* window) {
    const wxImage shown = platform::uitest::WindowPixels(window);
    const int width = shown.GetWidth(), height = shown.GetHeight();
    if (width < 4 || height < 4 || IsPreviewFrame(shown, nullptr))
        return false;
    const CString none;
    CMemoryPicture empty(width, height);
    DrawPreviewFrame(&empty.dc, CRect(0, 0, width, height), &none);
    if (SamePixels(shown, empty))
        return false;
    const auto at = [&shown](int x, int y) { return RGB(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y)); };
    // The border and the face next to it, all round.
    for (const CPoint p : {CPoint(0, height / 2), CPoint(width / 2, 0), CPoint(width - 1, height / 2),
                           CPoint(width / 2, height - 1), CPoint(2, 2), CPoint(width - 3, height - 3)})
        if (at(p.x, p.y) != empty.At(p.x, p.y))
            return false;
    return true;
}

// The icon's opaque pixels, as an icon is drawn at its own size, somewhere in the picture.
inline bool ShowsIcon(const wxImage& shown, HICON icon) {
    if (icon == nullptr || !shown.IsOk())
        return false;
    const SIZE size = GetIconSize(icon);
    const uint32_t* pixels = GetIconPixels(icon);
    int opaque = 0;
    for (int i = 0; i < size.cx * size.cy; ++i)
        opaque += (pixels[i] >> 24) == 0xFF;
    if (opaque == 0)
        return false;
    for (int top = 0; top + size.cy <= shown.GetHeight(); ++top)
        for (int left = 0; left + size.cx <= shown.GetWidth(); ++left) {
            bool same = true;
            for (int y = 0; y < size.cy && same; ++y)
                for (int x = 0; x < size.cx && same; ++x) {
                    const uint32_t p = pixels[y * size.cx + x];
                    same = (p >> 24) != 0xFF ||
                           (shown.GetRed(left + x, top + y) == ((p >> 16) & 0xFF) &&
                            shown.GetGreen(left + x, top + y) == ((p >> 8) & 0xFF) &&
                            shown.GetBlue(left + x, top + y) == (p & 0xFF));
                }
            if (same)
                return true;
        }
    return false;
}

} // namespace controls_uitest
