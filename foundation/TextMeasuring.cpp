/*
 * Turns a text into the list of pixels it covers, and draws text with a raised look. Rasterizing
 * measures the text in one DC, draws it white on black in a bitmap held by a second DC, then scans
 * that bitmap; a bar follows the scan when the factory kept in the shared hook can make one. The
 * embossed drawing works straight on the caller's DC and puts back the font, colour and background
 * mode it changed.
 */
#include "foundation/TextMeasuring.h"

#include "foundation/MainFrameInterfaces.h"
#include "platform/dc/DC.h"

#include <algorithm>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

// Built on the first call, so a factory can be installed while other static objects are still
// being set up.
platform::Hook<CaptionedProgressFactory>& ProgressFactory() {
    static platform::Hook<CaptionedProgressFactory> factory;
    return factory;
}

// White text on black in a new bitmap of the given size, selected into the memory DC with its font.
bool DrawWhiteOnBlack(CDC& memory, CDC* like, CBitmap& bitmap, CSize bitmapSize, CPoint at, const CString& text) {
    if (!bitmap.CreateCompatibleBitmap(like, bitmapSize.cx, bitmapSize.cy))
        return false;
    memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, bitmapSize.cx, bitmapSize.cy, kBlack);
    memory.SetBkMode(TRANSPARENT);
    memory.SetTextColor(kWhite);
    return memory.TextOut(at.x, at.y, text) != FALSE;
}

} // namespace

platform::ScopedHook<CaptionedProgressFactory> InstallCaptionedProgressFactory(CaptionedProgressFactory factory) {
    return {ProgressFactory(), std::move(factory)};
}

std::unique_ptr<ICaptionedProgressBar> MakeCaptionedProgressBar(int range, const CString& caption) {
    IMainFrame* const frame = GetMainFrameInterface();
    const CaptionedProgressFactory& factory = ProgressFactory().Get();
    if (caption.empty() || frame == nullptr || !factory)
        return nullptr;
    return factory(*frame, range, caption);
}

bool RasterizeTextPixels(const CString& text, const LOGFONT& font, CSize& size, std::vector<CPoint>& points,
                         const CString& caption) {
    // The DCs are declared after the font and the bitmap, so they are destroyed first, before the
    // objects selected into them.
    CFont textFont;
    CBitmap bitmap;
    CDC screen;
    CDC memory;
    if (!screen.CreateCompatibleDC(nullptr) || !textFont.CreateFontIndirect(&font))
        return false;
    screen.SelectObject(&textFont);
    size = screen.GetTextExtent(text);
    if (size.cx <= 0 || size.cy <= 0) {
        // Nothing to draw: no pixels, and no columns to show progress over.
        points.clear();
        return true;
    }

    if (!memory.CreateCompatibleDC(&screen))
        return false;
    memory.SelectObject(&textFont);
    if (!DrawWhiteOnBlack(memory, &screen, bitmap, size, CPoint(0, 0), text))
        return false;

    points.clear();
    const std::unique_ptr<ICaptionedProgressBar> bar = MakeCaptionedProgressBar(size.cx, caption);
    const platform::Surface* surface = memory.GetSurface();
    for (int x = 0; x < size.cx; ++x) {
        if (bar)
            bar->SetPos(x);
        for (int y = 0; y < size.cy; ++y) {
            // Only full ink: edges that smoothing leaves grey are not the text.
            if (platform::ToColorRef(surface->Row(y)[x] & 0xFFFFFF) == kWhite)
                points.emplace_back(x, y);
        }
    }
    return true;
}

void DrawEmbossedText(CDC* dc, const CString& text, const LOGFONT& font, int clientWidth, COLORREF textColor,
                      COLORREF shadowColor, int y, int x, CRect* outRect) {
    CFont textFont;
    // When the font can't be created, the text comes out in the DC's current font and there is
    // nothing to put back at the end.
    CFont* const oldFont = textFont.CreateFontIndirect(&font) ? dc->SelectObject(&textFont) : nullptr;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const CSize extent = dc->GetTextExtent(text);
    const COLORREF oldColor = dc->SetTextColor(shadowColor);
    // A client width of 200 and a text 60 wide give x = 70; a text wider than the client area gets
    // a negative x.
    if (x == -1)
        x = (clientWidth - extent.cx) / 2;
    // Both shadows go first, so that the text drawn last covers them where they overlap.
    dc->TextOut(x + 1, y + 1, text);
    dc->TextOut(x - 1, y - 1, text);
    dc->SetTextColor(textColor);
    dc->TextOut(x, y, text);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    // The one-pixel shift of the shadows is not counted in this rectangle.
    if (outRect != nullptr)
        *outRect = CRect(x, y, x + extent.cx, y + extent.cy);
}
