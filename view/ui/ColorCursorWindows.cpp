/*
 * Turns the picture that BuildColorCursorPicture draws for a colour into a wxCursor, and hands out
 * plain pointers from a static cache asked by colour and style.
 */
#include "view/ui/ColorCursorWindows.h"

#include "view/ColorCursor.h"

#include <wx/cursor.h>
#include <wx/image.h>

#include <memory>

namespace {

std::shared_ptr<wxCursor> BuildCursor(COLORREF color, int) {
    std::vector<COLORREF> pixels;
    COLORREF back = 0;
    BuildColorCursorPicture(color, pixels, back);
    wxImage image(kColorCursorSide, kColorCursorSide);
    if (!image.IsOk())
        return nullptr;
    for (int y = 0; y < kColorCursorSide; ++y)
        for (int x = 0; x < kColorCursorSide; ++x) {
            const COLORREF c = pixels[static_cast<size_t>(y) * kColorCursorSide + x];
            image.SetRGB(x, y, GetRValue(c), GetGValue(c), GetBValue(c));
        }
    // The background becomes transparent; the tip is the hotspot.
    image.SetMaskColour(GetRValue(back), GetGValue(back), GetBValue(back));
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 0);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 0);
    auto cursor = std::make_shared<wxCursor>(image);
    return cursor->IsOk() ? cursor : nullptr;
}

} // namespace

// The cache holds the cursors through shared pointers, so callers must not delete the result. The
// mask drops the top byte: 0x02FF0000 and 0x00FF0000 ask for the same colour.
const wxCursor* GetColorCursor(COLORREF color, int style) {
    static CColorCursorCache<std::shared_ptr<wxCursor>> cache;
    return cache.Get(color & 0xFFFFFF, style, BuildCursor).get();
}
